// The byte rules of a text box that holds UTF-8 (a page's text in any Unicode
// character), standard C++ only, the same for every backend, beside the GBK rules of
// the program's own text (framework/text/Gbk.h).
//
// A character is a well-formed UTF-8 sequence of one to four bytes (no surrogates, no
// overlong forms, nothing above U+10FFFF). Every other byte is a broken character of
// one byte: the text keeps it as the byte it is, and a toolkit shows it as the
// replacement character U+FFFD, one UTF-16 unit, so that "the n-th character" is the
// same on both sides of the boundary (a character beyond U+FFFF is a surrogate pair,
// which the UTF-16 walks of Gbk.h count as one character).
//
// Offsets are byte offsets; a boundary is an offset where a character starts (or the
// end). The text holds no zero byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

constexpr bool IsContinuationByte(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the character that starts at `pos` (before the end): 1 to 4 for a
// well-formed sequence, 1 for a broken character.
std::size_t CharLength(std::string_view text, std::size_t pos);
std::size_t CharEnd(std::string_view text, std::size_t pos);
bool IsBrokenChar(std::string_view text, std::size_t pos);
// The code point of the character at `pos`; U+FFFD for a broken character.
char32_t CodePointAt(std::string_view text, std::size_t pos);

// The last boundary before `pos` (0 for 0), never before `from`, a boundary the caller
// knows. A UTF-8 text is read backwards from any place: at most four bytes are looked
// at.
std::size_t CharStartBefore(std::string_view text, std::size_t pos, std::size_t from = 0);
// The first boundary at or after `offset`.
std::size_t SnapToBoundary(std::string_view text, std::size_t offset, std::size_t from = 0);

std::size_t CharCount(std::string_view text);
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t charIndex);
std::size_t CharIndexOfByte(std::string_view text, std::size_t byteOffset);

// The UTF-16 form, as a toolkit shows the text: a broken character is U+FFFD.
std::u16string ToUtf16(std::string_view text);
// A toolkit's UTF-16 text as UTF-8: a lone surrogate becomes U+FFFD; the text ends at
// a zero unit.
std::string FromUtf16(std::u16string_view units);
// The bytes of one code point (U+FFFD for one that is no scalar value), appended.
void AppendCodePoint(char32_t c, std::string& out);

}  // namespace utf8
