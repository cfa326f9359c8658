// CodingConversion: the coding page's two texts, the program's text (文字) and its
// codes (代码) in an encoding the user chooses, made one from the other in either
// direction, and where the codes of each character are. Standard C++, no windows.
//
// Text to codes: each character of the text (the program's text, engine/program_text.h)
// becomes its codes in the chosen encoding, style and radix. A character the encoding
// cannot hold, and a byte that is no character, is left out, and counted as a problem.
// Codes to text: the codes are read as users paste them (engine/codes.h); every code
// that is no character of the encoding is left out, and is a problem.
//
// The pair is kept in blocks of about 4 KB of the text that was converted (the text or
// the codes), each starting at a character (or, in codes, at a place where the reading
// of codes begins afresh), with the sizes of both sides. So a change of a text of
// megabytes converts again only the blocks it touches, and the link between a
// character and its codes is found by converting again the one block that holds it:
// nothing ever takes a pass over the whole text but a whole conversion.
//
//   CodingConversion conversion;
//   conversion.ConvertText(text, settings, codes);           // 文字 -> 代码
//   conversion.ReconvertText(text, newText, change, piece);   // a keystroke in 文字
//   conversion.ReadCodes(codes, settings, text);               // 代码 -> 文字
//   auto [from, to] = conversion.CodesOfText(text, codes, 3, 5);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/codes.h"
#include "engine/engine.h"

// What the page's choices say: the encoding, the style ("普通" writes the program's
// separator after every code, a named style its own), the radix and whether each byte
// is a code of its own (the style's own unit until the user says otherwise).
struct CodingSettings {
  Encoding encoding = Encoding::kGbk;
  CodeStyle style = CodeStyle::kPlain;
  int radix = 16;
  bool perByte = false;
  std::string separator = ",";  // the program's (设置分隔符), for the plain style

  CodeFormat Format() const;
  CodeReading Reading() const;
  friend bool operator==(const CodingSettings&, const CodingSettings&) = default;
};

// Whether the style writes one code a byte by itself (c, escape, url).
bool StyleIsPerByte(CodeStyle style);

// Something the page's status line names, and marks where it is.
struct CodingProblem {
  enum Kind : std::uint8_t {
    kBrokenChar,   // text to codes: bytes of the text that are no character
    kCannotHold,   // text to codes: a character the encoding cannot hold (`ch`)
    kNotAChar,     // codes to text: the code (or the codes from it) is no character
    kAboveAByte,   // codes to text: one code a byte, and the code is larger than one
    kOddDigits,    // codes to text: a run of digits read two a byte has one left over
    kIncomplete,   // codes to text: the codes end inside a character
  };
  Kind kind;
  std::uint64_t index;   // which character (text to codes) or code (codes to text), from 1
  std::uint64_t offset;  // in the text or the codes
  std::uint64_t length;
  char32_t ch;           // kCannotHold
};

class CodingConversion {
 public:
  // Which of the two the other was made from.
  enum class Source { kText, kCodes };

  // The codes of the whole `text` by `settings`, into `codes`. Throws ResultTooLong
  // (engine/engine.h) for codes past kMaxResultSize; the conversion then answers for
  // the empty pair.
  void ConvertText(std::string_view text, const CodingSettings& settings, std::string& codes);
  // After `change` turned `oldText`, whose codes it answers for (ConvertText), into
  // `newText`: the new codes that replace the returned range of the old codes, in
  // `piece`, byte for byte what ConvertText of `newText` gives; only the blocks the
  // change touches are converted again. Throws ResultTooLong as ConvertText does.
  CodesChange ReconvertText(std::string_view oldText, std::string_view newText, const TextChange& change,
                            std::string& piece);
  // The same where the new text, `newSize` bytes long, is read by parts: `part(from,
  // to, copy)` gives its bytes [from, to), in place or in `copy`. Only the part around
  // the change is read.
  using TextPart = std::function<std::string_view(std::size_t from, std::size_t to, std::string& copy)>;
  CodesChange ReconvertText(std::string_view oldText, std::size_t newSize, const TextPart& part,
                            const TextChange& change, std::string& piece);
  // The text that the whole `codes` read by `settings` give, into `text` (the program's
  // text).
  void ReadCodes(std::string_view codes, const CodingSettings& settings, std::string& text);

  // Answers for the empty pair.
  void Clear();

  Source source() const { return m_source; }
  const CodingSettings& settings() const { return m_settings; }
  // The sizes of the text and the codes it answers for.
  std::size_t TextSize() const { return m_textStarts.back(); }
  std::size_t CodesSize() const { return m_codesStarts.back(); }

  // ---- problems
  std::uint64_t ProblemCount() const { return m_problems; }
  // The first of them; `text` and `codes` are the pair it answers for.
  std::optional<CodingProblem> FirstProblem(std::string_view text, std::string_view codes) const;
  // Where the problems are in the part of the source (the text, or the codes) that the
  // last conversion made again, [MarksFrom(), MarksTo()): the ranges to mark there.
  const std::vector<std::pair<int, int>>& Marks() const { return m_marks; }
  std::size_t MarksFrom() const { return m_marksFrom; }
  std::size_t MarksTo() const { return m_marksTo; }

  // ---- the link between characters and codes
  // The codes of the characters in [from, to) of the text (from == to: of the character
  // there), without the separator after the last: an empty range where they have none.
  // Where the codes were made from the text, `codes` is not read (the page need not
  // read its box whole), nor by FirstProblem.
  std::pair<std::size_t, std::size_t> CodesOfText(std::string_view text, std::string_view codes, std::size_t from,
                                                  std::size_t to) const;
  // The characters whose codes lie in, or reach into, [from, to) of the codes (from ==
  // to: the character whose codes hold that place).
  std::pair<std::size_t, std::size_t> TextOfCodes(std::string_view text, std::string_view codes, std::size_t from,
                                                  std::size_t to) const;

 private:
  struct Block {
    std::size_t text = 0;   // bytes of the text
    std::size_t codes = 0;  // bytes of the codes
    std::uint64_t items = 0;     // characters (text to codes) or codes (codes to text)
    std::uint64_t problems = 0;
  };
  // A character of a converted block: where it starts in the text and where its codes
  // start (no codes: a character left out, or a code that gave none).
  struct Place {
    std::size_t text;
    std::size_t codes;
  };
  struct Converted;

  void SetBlocks(std::vector<Block> blocks);
  void ReplaceBlocks(std::size_t first, std::size_t end, const std::vector<Block>& blocks);
  // The sums of the blocks from `first` on.
  void SumFrom(std::size_t first);
  std::size_t BlockOfText(std::size_t offset) const;
  std::size_t BlockOfCodes(std::size_t offset) const;
  // Block `block` converted again, with the places of its characters and its problems.
  Converted ConvertBlock(std::string_view text, std::string_view codes, std::size_t block) const;
  // The places of the character that holds `from` and of the one after the character
  // that holds the last byte of [from, to), in the text (`byText`) or the codes; text
  // to codes, the codes of the block that holds the last, from `lastCodesStart`.
  struct Span {
    Place first;
    Place after;
    std::string lastCodes;
    std::size_t lastCodesStart = 0;
  };
  Span LinkedSpan(std::string_view text, std::string_view codes, std::size_t from, std::size_t to,
                  bool byText) const;

  Source m_source = Source::kText;
  CodingSettings m_settings;
  std::vector<Block> m_blocks;
  // Where each block starts, one past the last too; and the items and problems before
  // each.
  std::vector<std::size_t> m_textStarts{0};
  std::vector<std::size_t> m_codesStarts{0};
  std::vector<std::uint64_t> m_itemsBefore{0};
  std::vector<std::uint64_t> m_problemsBefore{0};
  std::uint64_t m_problems = 0;
  // Codes to text: every problem, as the whole reading found them.
  std::vector<CodingProblem> m_codeProblems;
  std::vector<std::pair<int, int>> m_marks;
  std::size_t m_marksFrom = 0;
  std::size_t m_marksTo = 0;
};
