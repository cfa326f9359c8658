// Tarvik's conversion engine: the conversion settings the pages share and every
// conversion and input check behind them. Platform-free, standard library only.
//
// Text is std::string holding bytes of the ANSI code page (GBK): a byte of 0x80 or
// above begins a double-byte character. A text never holds a zero byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TextBuffer;  // engine/text_buffer.h

// ---- Conversion settings -------------------------------------------------------
// Process-wide, start from these defaults at every run, never saved.

// The input text common to the two text pages.
extern std::string g_sharedText;   // ""
// Counts the program's changes of g_sharedText (a text page's, New's), so that a text
// page can tell whether it still holds the input that the page last converted.
extern std::uint64_t g_sharedTextVersion;  // 0
// Appended after every code by CharsToCodes; any text, the empty text included.
extern std::string g_separator;    // ","
// Radix of the character-code page: 0 binary, 1 octal, 2 decimal, 3 hexadecimal.
extern std::uint8_t g_codeRadix;   // 3
// Mode of the letter-case page: 0 LowerLetters, 1 UpperLetters, 2 SwapLetters.
extern std::uint8_t g_caseMode;    // 2

// ---- Character codes -------------------------------------------------------------

// `value` in `radix` (2 to 36) with the digits 0-9 then a-z, most significant first,
// no sign, prefix or leading zeros ("0" for zero). Any other radix gives "".
std::string RadixText(std::uint32_t value, int radix);

// One code in the radix g_codeRadix names. Only the low 8 bits of `code` count for a
// single byte, the low 16 bits for a double-byte character.
std::string FormatCode(int code, bool doubleByte);

// The codes of all characters of `input`, each followed by g_separator. A byte of
// 0x80 or above is paired with the byte after it into one 16-bit code (with 0 when it
// is the last byte).
std::string CharsToCodes(const std::string& input);

// ---- Letter case -----------------------------------------------------------------
// Only the ASCII letters change; bytes of 0x80 or above never do, and the byte after
// one is tested like any other.

std::string LowerLetters(std::string input);
std::string UpperLetters(std::string input);
std::string SwapLetters(std::string input);

// ---- Conversions into storage the caller keeps ---------------------------------------
// The same results as above, for the pages, which reconvert texts of megabytes on every
// keystroke: written into a result the caller keeps from one conversion to the next, so
// that its storage is reused and never filled before it is written.

// The largest result a conversion makes. A longer one is refused before anything is
// allocated, and the caller's result is left as it was.
inline constexpr std::size_t kMaxResultSize = std::size_t{1} << 30;

class ResultTooLong : public std::length_error {
 public:
  ResultTooLong();
};

// The size of CharsToCodes(input), computed without converting. Throws ResultTooLong
// when it passes kMaxResultSize.
std::size_t CodesSize(std::string_view input);
// CharsToCodes(input) into `codes`, which keeps its storage when it has room (it may
// get more room than the codes take); `input` is not in `codes`' own storage. Throws
// ResultTooLong as CodesSize does, leaving `codes` as it was.
void CharsToCodes(std::string_view input, std::string& codes);
void CharsToCodes(std::string_view input, TextBuffer& codes);

// CharsToCodes with the radix and the separator given instead of g_codeRadix and
// g_separator: `radix` 2, 8, 10 or 16 (any other writes the separators alone, as a
// g_codeRadix outside 0 to 3 does). By value, into a kept `codes` as above (neither
// `input` nor `separator` in its storage), and the size alone; each throws
// ResultTooLong past kMaxResultSize, leaving `codes` as it was.
std::string CharsToCodes(std::string_view input, int radix, std::string_view separator);
void CharsToCodes(std::string_view input, int radix, std::string_view separator,
                  std::string& codes);
std::size_t CodesSize(std::string_view input, int radix, std::string_view separator);

// ---- Reconverting after a change of the input --------------------------------------
// A keystroke changes a few bytes of a text of megabytes. Only the codes of the
// characters around the change are made again: from the character boundary before it
// until the pairing of lead and trail bytes lines up with the old text again, which
// after a byte below 0x80 it always does. The result is byte for byte the conversion of
// the whole new text.

// One change of a text: the bytes [at, at + removed) of the old text became the bytes
// [at, at + inserted) of the new one; the bytes before and after are the same in both.
struct TextChange {
  std::size_t at = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
};

// The change from `oldText` to `newText`: what lies between their longest common start
// and their longest common end (which do not overlap).
TextChange ChangeBetween(std::string_view oldText, std::string_view newText);

// Which codes a reconversion replaces: the bytes [from, from + removed) of the old codes.
struct CodesChange {
  std::size_t from = 0;
  std::size_t removed = 0;
};

// After `change` turned `oldText`, whose codes are `oldCodesSize` bytes long, into
// `newText`: writes into `codes` the new codes that replace the returned range of the
// old codes (with the current g_codeRadix and g_separator, which made the old codes
// too). Throws ResultTooLong when the new codes in all would pass kMaxResultSize.
CodesChange ReconvertCodes(std::string_view oldText, std::string_view newText,
                           const TextChange& change, std::size_t oldCodesSize,
                           std::string& codes);

// ---- Sums over the blocks of a text -------------------------------------------------
// A text cut into blocks, each with its size in the text and the size of what a
// conversion made of it (its codes, say), and the sums of both over the blocks before
// each block, kept in two Fenwick trees: finding the block that holds a place of the
// text or of the result, and changing one block's sizes, take O(log blocks); putting
// blocks in the place of others, O(blocks). Blocks keep sizes, not places, so that a
// change of one moves nothing after it.

class BlockSums {
 public:
  struct Block {
    std::size_t text = 0;
    std::size_t result = 0;
  };
  // Where a block lies: its index, and where it starts in the text and in the result.
  struct Place {
    std::size_t block = 0;
    std::size_t text = 0;
    std::size_t result = 0;
  };

  void Assign(std::vector<Block> blocks);
  void Clear() { Assign({}); }

  std::size_t Count() const { return blocks_.size(); }
  const Block& operator[](std::size_t block) const { return blocks_[block]; }
  std::size_t TextSize() const { return textSize_; }
  std::size_t ResultSize() const { return resultSize_; }

  // The block that holds the text's byte `at`, or the result's: the last block where
  // `at` is the end or beyond it; {0, 0, 0} where there are no blocks. Of blocks that
  // start at the same place (one of them empty) the last.
  Place HoldingText(std::size_t at) const { return Holding(at, textTree_, resultTree_, false); }
  Place HoldingResult(std::size_t at) const { return Holding(at, resultTree_, textTree_, true); }

  // Adds `text` and `result` to the sizes of block `block`, each modulo 2^N, so that
  // either may be a negative number.
  void Add(std::size_t block, std::size_t text, std::size_t result);

  // `blocks` in the place of the `count` blocks from `first`.
  void Replace(std::size_t first, std::size_t count, const std::vector<Block>& blocks);

 private:
  Place Holding(std::size_t at, const std::vector<std::size_t>& by, const std::vector<std::size_t>& other,
                bool byResult) const;

  std::vector<Block> blocks_;
  // Element k sums the blocks (k - (k & -k), k], k from 1.
  std::vector<std::size_t> textTree_{0};
  std::vector<std::size_t> resultTree_{0};
  std::size_t textSize_ = 0;
  std::size_t resultSize_ = 0;
};

// ---- Where the codes of a text's blocks begin ------------------------------------------
// ReconvertCodes must learn where in the codes the change's characters begin, and counts
// the codes before it: on a text of megabytes that pass, not the change, is what a
// keystroke costs. A CodesIndex made with the codes keeps, for blocks of about 4 KB of
// the text, each starting at a character boundary, how many bytes of text and of codes
// each holds (BlockSums); it finds a change's block and the codes before it in
// O(log blocks), and after the change replaces only the blocks the change touched,
// splitting one that grew past 8 KB and joining one that shrank below 1 KB with the
// next. A keystroke anywhere then costs what it changes, and the block around it.

class CodesIndex {
 public:
  // CharsToCodes(input, radix, separator, codes), and the index of those codes, which
  // then answers for `input` and converts with that radix and separator from then on.
  // The form without them takes g_codeRadix and g_separator. Throws ResultTooLong as
  // CharsToCodes does, leaving the index and `codes` as they were.
  void Convert(std::string_view input, int radix, std::string_view separator, std::string& codes);
  void Convert(std::string_view input, std::string& codes);

  // ReconvertCodes with the index: after `change` turned `oldText`, the text the index
  // answers for, into `newText`, writes into `codes` the new codes that replace the
  // returned range of the old codes, byte for byte what ReconvertCodes gives; the index
  // then answers for `newText`. Throws ResultTooLong as ReconvertCodes does, and
  // std::logic_error where `oldText` is not as long as the text the index answers for;
  // either leaves the index as it was. After any other exception (std::bad_alloc) the
  // index answers for the empty text (TextSize() is 0): Convert again.
  CodesChange Reconvert(std::string_view oldText, std::string_view newText, const TextChange& change,
                        std::string& codes);
  // The same where the new text is `oldText` with its bytes [at, at + removed) replaced
  // by `inserted` (change.inserted bytes), for a caller that does not hold the new text
  // in one piece: only the new text around the change is made, as far as the pairing
  // lines up again and the touched blocks reach. Throws std::logic_error also where the
  // change does not fit `oldText` or `inserted`.
  CodesChange Reconvert(std::string_view oldText, const TextChange& change, std::string_view inserted,
                        std::string& codes);

  // Where in the codes those of the character that starts at `boundary` begin: a
  // character boundary of `text`, the text the index answers for, or its end.
  std::size_t CodesAt(std::string_view text, std::size_t boundary) const;
  // The way back: the character boundary of `text` where the character whose codes hold
  // the codes' byte `codesOffset` starts; the text's end for the codes' end or beyond.
  std::size_t TextAt(std::string_view text, std::size_t codesOffset) const;
  // Where the character that holds the byte `pos` of `text` starts (`pos` itself at a
  // boundary); the text's end for its end or beyond. O(log n + a block): a place the
  // program's box gives (a caret) may lie inside a character of the page's pairing.
  std::size_t CharStart(std::string_view text, std::size_t pos) const;
  // Where that character ends; the text's end for its end or beyond.
  std::size_t CharEnd(std::string_view text, std::size_t pos) const;

  // The sizes of the text the index answers for and of its codes.
  std::size_t TextSize() const { return blocks_.TextSize(); }
  std::size_t CodesSize() const { return blocks_.ResultSize(); }

  // Answers for the empty text.
  void Clear() { blocks_.Clear(); }

 private:
  template <class NewText, class Window>
  CodesChange ReconvertIn(std::string_view oldText, const TextChange& change, const NewText& newText,
                          Window window, std::string& codes);

  int radix_ = 16;
  std::string separator_ = ",";
  BlockSums blocks_;
};

// LowerLetters, UpperLetters or SwapLetters of `input` as `caseMode` names them (0, 1,
// any other value 2, as on the page), into `result`.
void ChangeLetterCase(std::string_view input, std::uint8_t caseMode, std::string& result);
// The same conversion of `text` in place.
void ChangeLetterCase(std::uint8_t caseMode, char* text, std::size_t size);

// ---- Number bases ----------------------------------------------------------------

// Index of the first byte outside "0" to "9", or -1 when there is none.
int FirstNonDigit(const std::string& input);

// The value of an all-digit input: 4294967295 for anything that does not fit in
// 32 bits; 0 for the empty text.
std::uint32_t InputValue(const std::string& input);

// The radix the custom output uses: 1 for an empty field, else the field read as a
// C `atoi` reads it (saturating at the limits of int).
int CustomRadix(const std::string& radixField);

struct BaseTexts {
  std::string binary, octal, hexadecimal, custom;
};
// `value` in radices 2, 8, 16 and `customRadix` (the last "" outside 2 to 36).
BaseTexts BaseOutputs(std::uint32_t value, int customRadix);

// Index of the first byte outside "2" to "9", or -1 when there is none.
int FirstBadRadixByte(const std::string& radixField);

// What the radix field holds when the number-base page starts.
inline constexpr const char* kDefaultRadixText = "6";

// ---- ASCII table -----------------------------------------------------------------

// The character, binary, octal, decimal and hexadecimal texts of one code.
using TableRowTexts = std::array<std::string, 5>;
TableRowTexts TableRow(int c);

// Filter 0: the rows of the codes 0 to 127, row index = code. Filter 1 to 127: the one
// row of that code. Any other filter: no rows.
std::vector<TableRowTexts> TableRows(int filter);

// The filter a typed text stands for, or nullopt when it is refused: read as `atoi`
// does, it must lie in 0 to 127, and it may read as 0 only when it is "0" or "".
std::optional<int> CheckCodeFilter(const std::string& t);
