// The encodings a text box holds, and the character rules of each, for the model and
// the views alike. The program's text is GBK (framework/text/Gbk.h): the three pages
// that came first and every single-line edit hold it. A box the program sets to UTF-8
// (framework/text/Utf8.h) holds any Unicode character: the page that turns codes of
// every encoding back into text shows its text there.
//
// Either way a box keeps every byte it is given: bytes that are no character of its
// encoding are broken characters of one byte, shown as a placeholder.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/text/Gbk.h"
#include "framework/text/Utf8.h"

namespace textbox {

enum class TextEncoding : std::uint8_t { kGbk, kUtf8 };

inline std::size_t CharLength(TextEncoding encoding, std::string_view text, std::size_t pos) {
  return encoding == TextEncoding::kUtf8 ? utf8::CharLength(text, pos) : gbk::CharLength(text, pos);
}

inline std::size_t CharEnd(TextEncoding encoding, std::string_view text, std::size_t pos) {
  return encoding == TextEncoding::kUtf8 ? utf8::CharEnd(text, pos) : gbk::CharEnd(text, pos);
}

inline bool IsBrokenChar(TextEncoding encoding, std::string_view text, std::size_t pos) {
  return encoding == TextEncoding::kUtf8 ? utf8::IsBrokenChar(text, pos) : gbk::IsBrokenChar(text, pos);
}

inline std::size_t CharStartBefore(TextEncoding encoding, std::string_view text, std::size_t pos,
                                   std::size_t from = 0) {
  return encoding == TextEncoding::kUtf8 ? utf8::CharStartBefore(text, pos, from)
                                         : gbk::CharStartBefore(text, pos, from);
}

inline std::size_t SnapToBoundary(TextEncoding encoding, std::string_view text, std::size_t offset,
                                  std::size_t from = 0) {
  return encoding == TextEncoding::kUtf8 ? utf8::SnapToBoundary(text, offset, from)
                                         : gbk::SnapToBoundary(text, offset, from);
}

inline std::size_t CharCount(TextEncoding encoding, std::string_view text) {
  return encoding == TextEncoding::kUtf8 ? utf8::CharCount(text) : gbk::CharCount(text);
}

inline std::size_t ByteOffsetOfChar(TextEncoding encoding, std::string_view text, std::size_t charIndex) {
  return encoding == TextEncoding::kUtf8 ? utf8::ByteOffsetOfChar(text, charIndex)
                                         : gbk::ByteOffsetOfChar(text, charIndex);
}

inline std::size_t CharIndexOfByte(TextEncoding encoding, std::string_view text, std::size_t byteOffset) {
  return encoding == TextEncoding::kUtf8 ? utf8::CharIndexOfByte(text, byteOffset)
                                         : gbk::CharIndexOfByte(text, byteOffset);
}

// Whether the byte `b` may begin a character of more than one byte: a GBK lead byte,
// a UTF-8 byte of 0x80 or above.
inline bool MayJoinAfter(TextEncoding encoding, unsigned char b) {
  return encoding == TextEncoding::kUtf8 ? b >= 0x80 : gbk::IsLeadByte(b);
}

// Where the bytes before `pos` that may make one character with the bytes after it
// begin, so that the characters from there on are read again after a change at `pos`;
// `pos` where none may. In GBK a lead byte, or the first two or three bytes of a
// four-byte character; in UTF-8 up to the three bytes before, when the last is of 0x80
// or above.
inline std::size_t JoinableStartBefore(TextEncoding encoding, std::string_view text, std::size_t pos) {
  if (encoding == TextEncoding::kGbk) return gbk::JoinableStartBefore(text, pos);
  if (pos == 0 || pos > text.size() || static_cast<unsigned char>(text[pos - 1]) < 0x80) return pos;
  return pos >= 3 ? pos - 3 : 0;
}

// The rules of a character over a text that is not held in one piece (the text box's
// storage), read through `byteAt(i)` for i below `size`. Each copies the few bytes it
// looks at and asks the rules above, so they stand in one place; only GBK's walk back
// over a run of lead bytes, which has no bound, reads the text as it goes (Gbk.h).
inline constexpr std::size_t kLongestChar = 4;

template <class ByteAt>
std::size_t CharLengthAt(TextEncoding encoding, const ByteAt& byteAt, std::size_t pos, std::size_t size) {
  char bytes[kLongestChar];
  const std::size_t n = std::min(kLongestChar, size - pos);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(byteAt(pos + i));
  return CharLength(encoding, std::string_view(bytes, n), 0);
}

// The last boundary before `pos` (from < pos <= size), walking from the boundary `from`.
template <class ByteAt>
std::size_t CharStartBeforeAt(TextEncoding encoding, const ByteAt& byteAt, std::size_t pos, std::size_t size,
                              std::size_t from) {
  if (encoding == TextEncoding::kGbk) return gbk::CharStartBeforeAt(byteAt, pos, size, from);
  // UTF-8 is read back at most four bytes, and each of those forward as far.
  const std::size_t low = std::max(from, pos >= kLongestChar ? pos - kLongestChar : 0);
  const std::size_t high = std::min(size, pos + kLongestChar);
  char bytes[2 * kLongestChar];
  for (std::size_t i = low; i < high; ++i) bytes[i - low] = static_cast<char>(byteAt(i));
  return low + utf8::CharStartBefore(std::string_view(bytes, high - low), pos - low, 0);
}

// The code point of the UTF-8 character at `pos`.
template <class ByteAt>
char32_t CodePointAt(const ByteAt& byteAt, std::size_t pos, std::size_t size) {
  char bytes[kLongestChar];
  const std::size_t n = std::min(kLongestChar, size - pos);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(byteAt(pos + i));
  return utf8::CodePointAt(std::string_view(bytes, n), 0);
}

// JoinableStartBefore over a reader of bytes: the three bytes before `pos` are copied.
template <class ByteAt>
std::size_t JoinableStartBeforeAt(TextEncoding encoding, const ByteAt& byteAt, std::size_t pos) {
  const std::size_t low = pos >= 3 ? pos - 3 : 0;
  char bytes[3];
  for (std::size_t i = low; i < pos; ++i) bytes[i - low] = static_cast<char>(byteAt(i));
  return low + JoinableStartBefore(encoding, std::string_view(bytes, pos - low), pos - low);
}

// How many UTF-16 units a toolkit shows the character of `length` bytes that begins
// with `first` as: one, or a surrogate pair for a character beyond U+FFFF: a UTF-8
// character of four bytes, or a GBK box's four-byte character from 0x90 on (GB18030
// gives the characters below U+10000 the four-byte codes 81 30 81 30 to 84 31 A4 39,
// and those above 90 30 81 30 and on).
constexpr std::size_t UnitsOf(TextEncoding encoding, std::size_t length, unsigned char first) {
  return length == 4 && (encoding == TextEncoding::kUtf8 || first >= 0x90) ? 2 : 1;
}

}  // namespace textbox
