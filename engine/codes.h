// Character codes in every encoding, both ways: a text to its codes, and a text of codes,
// as users paste it, back to the text.
//
// A character's code is its bytes in the encoding, in order, read as one big-endian
// number: 中 is d6d0 in gbk, e4b8ad in utf-8, 2d4e in utf-16le, 4e2d in unicode, and 😀
// is 9439fc36 in gb18030. One code a byte instead writes each byte as a code of its own.
//
// Both directions work on blocks of a text of any size, in turn: a block may end
// anywhere, a character or a code that it splits is finished by the next block, and
// each place reported is counted from the start of the whole text. So the command line
// converts in constant memory, and a page can convert a whole text in one call.
//
// CharsToCodes (engine/engine.h) is the character-code page's own form of the gbk rule
// on raw bytes, which pairs every byte of 0x80 or above with the next whatever it is;
// AppendCodes from gbk to gbk gives the same codes for the same settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/encoding.h"

// What one code stands for.
enum class CodeUnit : std::uint8_t {
  kChar,  // a character
  kByte,  // a byte
  kUnit,  // a code unit: 16 bits in utf-16le and utf-16be, a byte in the others, a
          // character in unicode
};

// How codes are written.
struct CodeFormat {
  Encoding encoding = Encoding::kGbk;
  int radix = 16;                // 2, 8, 10 or 16
  std::string separator = ",";   // after every code, the last included
  CodeUnit unit = CodeUnit::kChar;
  bool upper = false;            // A-F instead of a-f
  std::string prefix;            // before every code
  // Zeros before the digits up to the code's full width: the width of the largest
  // number of as many bytes (a gbk pair: 4 hexadecimal digits, 5 decimal ones; one
  // byte: 2 and 3). In unicode the width is that of U+FFFF at least (U+0041, U+1F600).
  bool pad = false;
};

// The common forms, by name. "中A" in gbk:
//   plain    d6d0,41,            the character-code page's
//   c        0xd6, 0xd0, 0x41,   one a byte, padded
//   escape   \xd6\xd0\x41        one a byte, padded
//   url      %D6%D0%41           one a byte, padded, upper case
//   u+       U+4E2D U+0041       code points, padded to four digits, upper case
//   java     \u4e2d\u0041        UTF-16 units (two for a character beyond U+FFFF)
//   html     &#x4e2d;&#x41;      code points; "&#" and decimal digits in radix 10
enum class CodeStyle : std::uint8_t { kPlain, kC, kEscape, kUrl, kUPlus, kJava, kHtml };

inline constexpr CodeStyle kCodeStyles[] = {CodeStyle::kPlain, CodeStyle::kC,     CodeStyle::kEscape,
                                            CodeStyle::kUrl,   CodeStyle::kUPlus, CodeStyle::kJava,
                                            CodeStyle::kHtml};

std::string_view CodeStyleName(CodeStyle style);
std::optional<CodeStyle> FindCodeStyle(std::string_view name);

// The format of `style` for codes of `encoding` in `radix`. u+ and html write code
// points and java UTF-16BE units whatever `encoding` is; the other styles keep it.
CodeFormat StyleFormat(CodeStyle style, Encoding encoding, int radix = 16);

// ---- Text to codes -------------------------------------------------------------------

using CodesProgress = TextProgress;

// Where a character and its codes start: bytes from the start of the text, and of the
// codes.
struct CodeStart {
  std::uint64_t text;
  std::uint64_t codes;
  friend bool operator==(const CodeStart&, const CodeStart&) = default;
};

// Turns a text in the encoding `from` into codes.
class TextToCodes {
 public:
  TextToCodes(Encoding from, CodeFormat format);

  // Appends to `codes` the codes of the characters of `block`, the next part of the
  // text, and returns how much of it they took. A character that the block ends
  // inside is left for the next block, unless `last` says the text ends here. Stops at
  // the first character that `from` does not have or the codes' encoding cannot hold,
  // with the codes of the characters before it written. From gbk to gbk every byte of
  // 0x80 or above is paired with the next, as on the character-code page, so that
  // nothing is bad but a lead byte at the very end, which pairs with 0.
  //
  // With `starts`, each character's place in the text and the place of its first code
  // in the codes (both from the start of the whole of each) are appended to it, as a
  // page needs to link characters and codes; ask for them for the range it shows.
  CodesProgress Append(std::string_view block, bool last, std::string& codes,
                       std::vector<CodeStart>* starts = nullptr);

  const CodeFormat& Format() const { return format_; }

 private:
  CodesProgress AppendBlock(std::string_view block, bool last, std::string& codes, std::vector<CodeStart>* starts);
  void AppendGbkCharacters(std::string_view gbk, std::string& codes);

  Encoding from_;
  CodeFormat format_;
  std::uint64_t offset_ = 0;  // of the next block in the whole text
  std::uint64_t codesWritten_ = 0;
  std::string gbkText_;  // the text made gbk or gb18030 for the page's writer
};

// The conversions' fast loops give exactly what their scalar loops give; the tests turn
// them off to compare the two.
namespace codes_paths {
extern bool g_fastPathsAllowed;  // true
}

// ---- Codes to text ---------------------------------------------------------------------

// How a text of codes is read.
//
// Codes are runs of digits of the radix (either case); anything else between them
// separates them, and so does `separator` wherever it stands (it matters only when it
// holds digits). A prefix 0x before a digit is dropped (unless the separator starts at
// its x); the others users write (\x, %, U+, \u, &#x, &#, braces) are not digits and
// separate anyway.
//
// One code a character: the code's bytes, as in text to codes, must be one character
// (in utf-16, a high surrogate's code and the low one's after it are one). One code a
// byte (or unit): each code is one byte (unit), and the bytes in turn must be
// characters; in radix 16 a run of more than two digits is read two digits a byte
// (d6d0cec4 is 中文), and must have an even number of them.
struct CodeReading {
  Encoding encoding = Encoding::kGbk;
  int radix = 16;
  std::string separator;
  CodeUnit unit = CodeUnit::kChar;
};

// What a reader does with a code that is no character, or a character that the text's
// encoding cannot hold.
enum class OnBadCode : std::uint8_t {
  kStop,     // ends the reading there
  kReplace,  // writes ReplacementChar of the text's encoding instead
  kSkip,     // leaves it out
};

struct BadCode {
  enum Kind : std::uint8_t {
    kNotAChar,     // the code (or the bytes of the codes from it) is no character
    kAboveAByte,   // one code a byte (unit), and the code is larger than one
    kOddDigits,    // a run of hexadecimal digits read two a byte has an odd count: the
                   // code is the digit left over
    kIncomplete,   // the codes end inside a character
    kCannotHold,   // `ch` is a character that the text's encoding does not have
  };
  Kind kind;
  std::uint64_t index;   // which code, from 1
  std::uint64_t offset;  // of its first digit in the whole codes text
  std::uint64_t length;  // to the end of its last digit (of the last code of the bytes)
  char32_t ch;           // for kCannotHold
};

// Reads a text of codes into a text in the encoding `to`.
class CodesToText {
 public:
  CodesToText(CodeReading reading, Encoding to, OnBadCode onBad);

  // Appends to `text` the characters of the codes in `block`, the next part of the
  // codes text, and returns how much of the block was taken: all of it when `last`
  // says the codes end there, else all but a tail (what may begin a code, a prefix or a
  // separator, or the codes since the last separator where the bytes read so far are
  // whole characters), which the caller gives again at the start of the next block,
  // with more after it. Every bad
  // code goes to `bad`; with kStop the first ends the reading (Stopped()), and nothing
  // after it is read or written.
  //
  // With `starts`, each character's place in the text and the place of its first code
  // in the codes text (both from the start of the whole of each) are appended to it; a
  // replacement character's is the bad code's.
  std::size_t Append(std::string_view block, bool last, std::string& text, std::vector<BadCode>& bad,
                     std::vector<CodeStart>* starts = nullptr);

  bool Stopped() const { return stopped_; }

  const CodeReading& Reading() const { return reading_; }

 private:
  struct Pending {  // a byte of a character that later codes finish, and its code
    unsigned char byte;
    std::uint64_t index;
    std::uint64_t offset;
    std::uint64_t end;
  };

  std::size_t AppendBlock(std::string_view block, bool last, std::string& text, std::vector<BadCode>& bad);
  std::size_t AppendScalar(std::string_view block, bool last, std::string& text, std::vector<BadCode>& bad);
  void NoteStart(std::uint64_t codesOffset, const std::string& text);
  template <Encoding E>
  std::size_t AppendHexBytes(std::string_view block, std::string& text);
  void Code(std::uint64_t value, bool tooLarge, std::uint64_t offset, std::uint64_t length, std::string& text,
            std::vector<BadCode>& bad);
  void Byte(unsigned value, std::uint64_t index, std::uint64_t offset, std::uint64_t end, std::string& text,
            std::vector<BadCode>& bad);
  void DecodePending(bool last, std::string& text, std::vector<BadCode>& bad,
                     BadCode::Kind unfinished = BadCode::kIncomplete);
  void BreakPending(std::string& text, std::vector<BadCode>& bad);
  void Put(char32_t ch, const unsigned char* bytes, std::size_t size, const BadCode& place, std::string& text,
           std::vector<BadCode>& bad);
  void Bad(BadCode code, std::string& text, std::vector<BadCode>& bad);

  CodeReading reading_;
  Encoding to_;
  OnBadCode onBad_;
  bool stopped_ = false;
  bool separatorHasDigits_;
  std::uint64_t offset_ = 0;  // of the next block in the whole codes text
  std::uint64_t codes_ = 0;   // codes read so far
  // The run of digits that the last block ended in.
  bool inRun_ = false;
  std::uint64_t runValue_ = 0;
  bool runTooLarge_ = false;
  std::uint64_t runStart_ = 0;
  std::uint64_t runDigits_ = 0;
  unsigned pairValue_ = 0;  // the first pair of a run read two digits a byte
  // One code a byte: the bytes of a character not yet complete.
  std::vector<Pending> pending_;
  // utf-16, one code a character: a high surrogate's code.
  std::optional<Pending> highSurrogate_;
  std::uint64_t highSurrogateLength_ = 0;
  std::uint16_t highSurrogateUnit_ = 0;
  std::string scratch_;  // the fast loop's bytes before they are known to be whole
  // Where characters start, when the caller asks: the text written by earlier calls,
  // and where this call's text begins in the caller's string.
  std::vector<CodeStart>* starts_ = nullptr;
  std::uint64_t textWritten_ = 0;
  std::size_t textBase_ = 0;
};
