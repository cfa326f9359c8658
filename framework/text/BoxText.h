// The character rules of a text box, for the model and the views alike, over a text that
// is not held in one piece (the box's storage). A box holds the program's text
// (framework/text/Gbk.h): GBK, with GB18030's four-byte codes for the characters GBK
// lacks, so that it holds any Unicode character. It keeps every byte it is given: a
// byte that is no character is a broken character of one byte, shown as a placeholder.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "framework/text/Gbk.h"

namespace textbox {

// The rules read through `byteAt(i)` for i below `size`, beside gbk::CharLengthAt and
// gbk::CharStartBeforeAt: each copies the few bytes it looks at and asks the rules of
// Gbk.h, so they stand in one place.
inline constexpr std::size_t kLongestChar = 4;

// Where the bytes before `pos` that may make one character with the bytes after it
// begin (a lead byte, or the first two or three bytes of a four-byte character), so
// that the characters from there on are read again after a change at `pos`; `pos`
// where none may. The three bytes before `pos` are copied.
template <class ByteAt>
std::size_t JoinableStartBeforeAt(const ByteAt& byteAt, std::size_t pos) {
  const std::size_t low = pos >= 3 ? pos - 3 : 0;
  char bytes[3];
  for (std::size_t i = low; i < pos; ++i) bytes[i - low] = static_cast<char>(byteAt(i));
  return low + gbk::JoinableStartBefore(std::string_view(bytes, pos - low), pos - low);
}

// How many UTF-16 units a toolkit shows the character of `length` bytes that begins
// with `first` as: one, or a surrogate pair for a character beyond U+FFFF, a four-byte
// character from 0x90 on (GB18030 gives the characters below U+10000 the four-byte
// codes 81 30 81 30 to 84 31 A4 39, and those above 90 30 81 30 and on).
constexpr std::size_t UnitsOf(std::size_t length, unsigned char first) { return length == 4 && first >= 0x90 ? 2 : 1; }

}  // namespace textbox
