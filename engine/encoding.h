// The encodings Tarvik reads and writes: characters to bytes and bytes to characters.
//
// Every encoding here is stateless, and its characters are Unicode scalar values
// (U+0000 to U+10FFFF without the surrogates). The double-byte tables are generated
// (engine/tables/make-encoding-tables), the same on every build:
//
//   gbk       code page 936 exactly as Windows has it: one byte below 0x80, 0x80 is "€",
//             two bytes from a lead 0x81-0xFE; the user-defined areas are private use
//   gb18030   GB 18030-2022: one, two or four bytes a character; every scalar value has
//             a code (private-use ones included)
//   big5      code page 950 exactly as Windows has it: 0x80 is U+0080, two bytes from a
//             lead 0x81-0xFE
//   utf-8, utf-16le, utf-16be
//   unicode   the code point itself; as bytes (a text in this encoding, or its codes
//             one byte at a time) the four bytes of UTF-32BE
//
// Only gbk is the program's own text (engine/engine.h); the others are for converting
// to and from codes (engine/codes.h) and for the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Encoding : std::uint8_t { kGbk, kGb18030, kBig5, kUtf8, kUtf16Le, kUtf16Be, kUnicode };

inline constexpr Encoding kEncodings[] = {Encoding::kGbk,     Encoding::kGb18030, Encoding::kBig5,
                                          Encoding::kUtf8,    Encoding::kUtf16Le, Encoding::kUtf16Be,
                                          Encoding::kUnicode};

// The name a user writes: "gbk", "gb18030", "big5", "utf-8", "utf-16le", "utf-16be",
// "unicode".
std::string_view EncodingName(Encoding encoding);

// The encoding a name stands for: the names above and the usual others ("cp936",
// "936", "cp950", "utf8", "utf-16-le", "ucs4", ...), in any case, with "-" and "_" taken
// alike; nullopt for any other name.
std::optional<Encoding> FindEncoding(std::string_view name);

// The most bytes one character takes in any encoding.
inline constexpr std::size_t kMaxCharBytes = 4;

constexpr bool IsScalarValue(char32_t c) { return c < 0xD800 || (c >= 0xE000 && c <= 0x10FFFF); }

// What the bytes at a place of a text hold.
enum class ReadStatus : std::uint8_t {
  kChar,        // a character: `ch`, in `length` bytes
  kNotAChar,    // the `length` bytes there (at least one) are no character: skip them
  kIncomplete,  // the bytes there begin a character, but end before it does
};

struct CharRead {
  ReadStatus status;
  std::uint8_t length;
  char32_t ch;
};

// The character at the start of the `size` bytes at `bytes` (size at least 1).
//
// A byte sequence that is no character is as short as the encodings' usual decoders
// make it, so that what follows it is read as it would be on its own: a lead byte
// followed by an ASCII byte is bad alone (the ASCII character stays), an ill-formed
// UTF-8 sequence is bad up to its longest valid beginning.
CharRead ReadChar(Encoding encoding, const unsigned char* bytes, std::size_t size);

// Writes the bytes of `ch` in `encoding` to `out` (room for kMaxCharBytes) and returns
// how many, or 0 when the encoding has no such character (a surrogate or a value above
// U+10FFFF never is one).
std::size_t WriteChar(Encoding encoding, char32_t ch, unsigned char* out);

// The character that stands for one that an encoding cannot hold or a code that is no
// character: U+FFFD where the encoding has it, "?" in gbk and big5.
char32_t ReplacementChar(Encoding encoding);

// ---- Texts from one encoding to another -------------------------------------------------

// A place of a text that its conversion cannot take.
struct BadText {
  enum Kind : std::uint8_t {
    kNotAChar,    // the bytes there are no character of the text's encoding
    kIncomplete,  // the text ends inside a character
    kCannotHold,  // `ch` has no code in the encoding converted to
  };
  Kind kind;
  std::uint64_t offset;  // in bytes, from the start of the whole text
  std::uint8_t length;   // in bytes
  char32_t ch;           // for kCannotHold
};

struct TextProgress {
  std::size_t read = 0;        // bytes of the block taken: whole characters only
  std::optional<BadText> bad;  // where the conversion stopped, when it did
};

// Converts a text from one encoding to another, block by block.
class TextConverter {
 public:
  TextConverter(Encoding from, Encoding to) : from_(from), to_(to) {}

  // Appends to `out` the characters of `block`, the next part of the text, and returns
  // how much of it they took: a character that the block ends inside is left for the
  // next block, unless `last` says the text ends here. Stops at the first character
  // that `from` does not have or `to` cannot hold.
  TextProgress Append(std::string_view block, bool last, std::string& out);

 private:
  Encoding from_;
  Encoding to_;
  std::uint64_t offset_ = 0;
};

// ---- Letter case in any encoding ---------------------------------------------------------

// Changes, in place, the ASCII letters of `text` (in `encoding`) that are characters of
// their own: LowerLetters, UpperLetters or SwapLetters as `caseMode` names them (0, 1,
// any other value 2). A byte of a double-byte or four-byte character never changes,
// whatever its value (in gbk a byte of 0x80 or above pairs with the next, as on the
// character-code page), and bytes that are no character stay as they are. Returns how
// many bytes it went through: all, or all but a character that `text` ends inside,
// which waits for the next block unless `last` says the text ends there.
std::size_t ChangeLetterCaseIn(Encoding encoding, std::uint8_t caseMode, char* text, std::size_t size, bool last);
