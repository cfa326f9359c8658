// The byte rules of the program's text: GBK (code page 936), with GB18030's four-byte
// codes for the characters GBK lacks (engine/program_text.h); standard C++ only, the
// same for every backend.
//
// A byte 0x81-0xFE is a lead byte: with the trail byte after it (0x40-0xFE but 0x7F)
// it makes one double-byte character. A lead byte, a digit (0x30-0x39), a lead byte and
// a digit make one four-byte character where GB18030 has a character there (a character
// GBK lacks, 😀 as 94 39 fc 36); GBK has no character of that form, so a GBK text reads
// as it always did. Every other byte is a character of its own: ASCII, 0x80 (the euro
// sign) and 0xFF. A lead byte that begins neither (at the end of the text, or before a
// byte that cannot follow it) is a broken character: it takes one byte and counts as
// one character. It is no character of GBK, but the text keeps it as the byte it is: a
// toolkit shows it as the replacement character U+FFFD, one UTF-16 unit. A character
// of one or two bytes is one UTF-16 unit at the toolkits' boundaries, and a four-byte
// one is one unit or a surrogate pair, which the positions below count as one
// character: so "the n-th character" is the same on both sides of the boundary.
//
// Offsets are byte offsets into the text; a boundary is an offset where a character
// starts (or the end of the text). The text is a program's text: it holds no zero byte
// (UpToZero cuts a text at one, as a window's text ends there).
#pragma once

#include <cstddef>
#include <string_view>

namespace gbk {

constexpr bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
// The second and fourth bytes of a four-byte character.
constexpr bool IsDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// The length of the character that starts at `pos` (before the end): 2 for a lead
// byte and its trail byte, 4 for a four-byte character, 1 for a single-byte or a
// broken character.
std::size_t CharLength(std::string_view text, std::size_t pos);
// The same over a text that is not held in one piece (the text box's storage), read
// through `byteAt(i)` for i below `size`: the few bytes the rule looks at are copied.
template <class ByteAt>
std::size_t CharLengthAt(const ByteAt& byteAt, std::size_t pos, std::size_t size) {
  char bytes[4];
  const std::size_t n = size - pos < 4 ? size - pos : 4;
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(byteAt(pos + i));
  return CharLength(std::string_view(bytes, n), 0);
}
// The boundary after the character at `pos`; the end of the text from there on.
std::size_t CharEnd(std::string_view text, std::size_t pos);
// Whether the byte at `pos` is a lead byte that begins no character.
bool IsBrokenChar(std::string_view text, std::size_t pos);
// Whether the bytes at `pos` are a four-byte character.
bool IsFourByteChar(std::string_view text, std::size_t pos);

// The last boundary before `pos` (0 for 0). `from` is a boundary at or before `pos`
// that the caller knows (the start of a line, say), so that the walk starts there
// rather than at the start of the text.
std::size_t CharStartBefore(std::string_view text, std::size_t pos, std::size_t from = 0);
// The same over a reader of bytes, as CharLengthAt (0 < pos <= size).
template <class ByteAt>
std::size_t CharStartBeforeAt(const ByteAt& byteAt, std::size_t pos, std::size_t size, std::size_t from) {
  // A byte that is neither a lead byte nor a digit ends a character: it is one of its
  // own, or the trail byte of a pair. So does a digit before a byte that is no lead
  // byte: the digit that is a four-byte character's second byte comes before its third,
  // a lead byte. So the walk can start after the last such byte before the character
  // wanted, which is rarely far back.
  std::size_t start = from;
  for (std::size_t i = pos - 1; i > from; --i) {
    const unsigned char b = byteAt(i - 1);
    if (!IsLeadByte(b) && (!IsDigitByte(b) || !IsLeadByte(byteAt(i)))) {
      start = i;
      break;
    }
  }
  std::size_t previous = start;
  for (std::size_t p = start; p < pos; p += CharLengthAt(byteAt, p, size)) previous = p;
  return previous;
}
// The first boundary at or after `offset` (an offset inside a double-byte character
// moves past it); the end for an offset past the end. `from` as above.
// An edit at `pos` can join the bytes before it with those after it into one character
// (a lead byte with a trail, or the first bytes of a four-byte character with the
// rest): the first offset from which bytes before `pos` could be part of a character
// that goes on past it; `pos` where none could.
std::size_t JoinableStartBefore(std::string_view text, std::size_t pos);
std::size_t SnapToBoundary(std::string_view text, std::size_t offset, std::size_t from = 0);

// Characters and byte offsets.
std::size_t CharCount(std::string_view text);
// Where the character with index `charIndex` starts; the end of the text for an index
// past the last character.
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t charIndex);
// How many characters start before `byteOffset`: the index of the character there, or
// of the next one for an offset inside a character.
std::size_t CharIndexOfByte(std::string_view text, std::size_t byteOffset);
// How many whole characters the first `byteCount` bytes hold.
std::size_t CharsWithinBytes(std::string_view text, std::size_t byteCount);

// The text up to its first zero byte.
std::string_view UpToZero(std::string_view text);
// Where the first lead byte without its trail byte at or after the boundary `from` is
// (a broken character, or the start of a four-byte one); npos when there is none. For
// a converter that takes the byte after a lead byte whatever it is (Windows' code page
// 936): the text goes to it in the pieces between such bytes, which are no pairs.
std::size_t FindUnpairedLead(std::string_view text, std::size_t from = 0);

// The same positions in the UTF-16 form of a text (Unit: a 16-bit character type),
// where a surrogate pair is one character. Each returns the end (or the count) for a
// position past it.
template <class Unit>
constexpr bool IsSurrogatePair(std::basic_string_view<Unit> units, std::size_t i) {
  return i + 1 < units.size() && units[i] >= 0xD800 && units[i] <= 0xDBFF && units[i + 1] >= 0xDC00 &&
         units[i + 1] <= 0xDFFF;
}

// Where the character with index `charIndex` starts, in UTF-16 units.
template <class Unit>
constexpr std::size_t UnitIndexOfChar(std::basic_string_view<Unit> units, std::size_t charIndex) {
  std::size_t i = 0;
  for (std::size_t c = 0; c < charIndex && i < units.size(); ++c) i += IsSurrogatePair(units, i) ? 2 : 1;
  return i;
}

// How many characters start before the UTF-16 index `unitIndex`.
template <class Unit>
constexpr std::size_t CharIndexOfUnit(std::basic_string_view<Unit> units, std::size_t unitIndex) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < unitIndex && i < units.size(); ++chars) i += IsSurrogatePair(units, i) ? 2 : 1;
  return chars;
}

}  // namespace gbk
