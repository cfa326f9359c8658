// Faster paths of the codes in other encodings (codes.h) than their scalar loops, for the
// forms where a block of bytes can be taken at once; each gives byte for byte what the
// scalar loop gives, for as much of the text as it takes, and leaves the rest to it.
// Internal to the engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codes.h"

namespace fast_codes {

// Appends to `codes` the codes of the characters at the start of the UTF-8 `text`, one
// code a character, in `radix` with `separator` after each (no prefix, padding or upper
// case), and returns how many bytes of `text` they took: a character boundary, before
// the first character that is not valid UTF-8 at the latest, and before a character
// `text` ends inside. Only radix 16 and 2, in which a character's code is its bytes'
// codes one after the other, and a separator of at most 8 bytes, with SSSE3 or AVX2;
// else 0 and nothing appended.
std::size_t AppendUtf8Codes(std::string_view text, int radix, std::string_view separator, std::string& codes);

// Appends to `codes` the codes of the characters at the start of the GB18030 `text`,
// one code a character, in `radix` (2, 8, 10 or 16) with `separator` (at most 64 bytes)
// after each, and returns how many bytes of `text` they took: a character boundary,
// before the first bytes that are no character and before a character that `text` ends
// inside at the latest. Else 0 and nothing appended.
std::size_t AppendGb18030Codes(std::string_view text, int radix, std::string_view separator, std::string& codes);

// The same for UTF-8 `text`, the codes being those of its characters in GB18030, made in
// `scratch` a piece at a time (its storage is kept for the next call): stops before the
// first character that is not valid UTF-8 at the latest, and takes only blocks it has
// checked whole, so that the last bytes of `text` are left. With SSSE3 only.
std::size_t AppendGb18030CodesOfUtf8(std::string_view text, int radix, std::string_view separator,
                                     std::string& codes, std::string& scratch);

// Appends to `gbk` the characters at the start of the UTF-8 `text` in gbk, and returns
// how many bytes of `text` they took: a character boundary, before the first character
// that is not valid UTF-8 or that gbk does not have at the latest, and with the last
// bytes of `text` left, as above. With SSSE3 only.
std::size_t AppendGbkText(std::string_view text, std::string& gbk);

// What ReadHexChars read: how much of the block (up to just after the separator of the
// last code taken), how many codes, and where the first code it left to the scalar
// reader begins, or kNoProblem when it stopped only because the block's last bytes are
// fewer than it takes at once.
inline constexpr std::size_t kNoProblem = static_cast<std::size_t>(-1);
struct HexCharsRead {
  std::size_t taken;
  std::size_t codes;
  std::size_t problem;
};

// Appends to `text`, in `to`, the characters of the hexadecimal codes at the start of
// `block`, one code a character of `from`, read between codes, with nothing but digits
// and separators that hold none: as CodesToText reads them (codes.h), for as long as
// every code is one character that `to` has, has at most eight digits and has no 0x
// prefix. With `starts`, where each character and its code start is appended to it,
// counted from `textStart` (the text's size before this call, in the whole text) and
// from `blockOffset` (the block's offset in the whole codes text). Only gbk, gb18030,
// big5 and utf-8, with SSE2; else nothing is read.
HexCharsRead ReadHexChars(std::string_view block, Encoding from, Encoding to, std::uint64_t blockOffset,
                          std::string& text, std::vector<CodeStart>* starts, std::uint64_t textStart);

}  // namespace fast_codes
