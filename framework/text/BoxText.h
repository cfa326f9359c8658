// The encodings a text box holds, and the character rules of each, for the model and
// the views alike. The program's text is GBK (framework/text/Gbk.h): the three pages
// that came first and every single-line edit hold it. A box the program sets to UTF-8
// (framework/text/Utf8.h) holds any Unicode character: the page that turns codes of
// every encoding back into text shows its text there.
//
// Either way a box keeps every byte it is given: bytes that are no character of its
// encoding are broken characters of one byte, shown as a placeholder.
#pragma once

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

}  // namespace textbox
