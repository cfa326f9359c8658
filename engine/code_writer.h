// The character-code writer of every radix and separator, and what a reconversion
// after a change needs of the text's characters: shared by the API (char_codes.cpp) and
// the index of where the codes of a text's blocks begin (codes_index.cpp). Internal to
// the engine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/simd.h"
#include "engine/code_tables.h"
#include "engine/engine.h"
#include "engine/string_resize.h"
#include "engine/text_buffer.h"

namespace char_codes {

// The radix g_codeRadix names. The radio buttons set only 0 to 3; any other value
// names no radix, and its codes are written without digits.
inline int CodeRadix(std::uint8_t setting) {
  switch (setting) {
    case 0: return 2;
    case 1: return 8;
    case 2: return 10;
    case 3: return 16;
    default: return 0;
  }
}

// ---- The writer ----------------------------------------------------------------------
//
// The size of the result is computed first, in a pass of its own over the input: a
// result beyond kMaxResultSize is refused before anything is allocated, and the output
// is then written in place without growing. Both passes hand the input's whole blocks
// to the newest SIMD writer the processor has (AVX2, SSSE3, SSE2: code_tables.h), which
// gives byte for byte what the table code here gives for the rest.

template <class Pairs>
class CodeWriter {
 public:
  static constexpr unsigned kRadix = Pairs::kRadix;
  static constexpr unsigned kSingleDigitsMax = kRadix == 0 ? 0 : DigitCountOf(0x7F, kRadix);

  explicit CodeWriter(std::string_view separator) : singles_(kRadix, separator) {}

  // The most output that characters starting in `count` input bytes can make: a lead
  // byte at the very end pairs with no byte of the input. Past kMaxResultSize, any
  // size above it.
  std::size_t Bound(std::size_t count) const {
    const std::size_t perByte =
        std::max<std::size_t>(kSingleDigitsMax, (Pairs::kDigits + 1) / 2) + singles_.SeparatorSize();
    const std::size_t fixed = Pairs::kDigits + singles_.SeparatorSize();
    if (fixed > kMaxResultSize || (perByte != 0 && count > (kMaxResultSize - fixed) / perByte))
      return kMaxResultSize + 1;
    return count * perByte + fixed;
  }

  // Room for the codes of `text`: the bound, which costs nothing to know; the exact
  // size, a pass over the text, only where the bound passes kMaxResultSize, to refuse
  // the text when its codes do too (ResultTooLong).
  std::size_t RoomFor(std::string_view text) const {
    const std::size_t bound = Bound(text.size());
    return bound <= kMaxResultSize ? bound : SizeOf(text, 0, text.size());
  }

  // The size of the codes of the characters that start in [from, to) of `text`, `from`
  // being a character boundary. Throws ResultTooLong beyond kMaxResultSize.
  std::size_t SizeOf(std::string_view text, std::size_t from, std::size_t to) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::uint64_t codes = 0;
    std::uint64_t digits = 0;
    std::size_t i = from;
#if defined(TARVIK_HAS_SSE2_PATH)
    if (simd::HasAvx2()) {
      CountBlocksAvx2<Pairs>(bytes, i, to, codes, digits);
    } else if (simd::HasSse2()) {
      CountBlocksSse2<Pairs>(bytes, i, to, codes, digits);
    }
#endif
    for (; i < to; ++i, ++codes) {
      if (bytes[i] < 0x80) {
        digits += singles_.Digits(bytes[i]);
      } else {
        digits += Pairs::kDigits;
        ++i;
      }
    }
    // codes * separator size can pass what 64 bits hold (a separator of megabytes on a
    // text of megabytes): compared by division.
    const std::uint64_t separatorSize = singles_.SeparatorSize();
    if (digits > kMaxResultSize) throw ResultTooLong();
    if (separatorSize != 0 && codes > (kMaxResultSize - digits) / separatorSize)
      throw ResultTooLong();
    return static_cast<std::size_t>(digits + codes * separatorSize);
  }

  // Writes the codes of the characters that start in [i, to) of `text` at `out`, which
  // has room for them and kSlack bytes more; `i` is a character boundary and ends past
  // the last character written, one byte past `to` when a lead byte stood at to - 1.
  //
  // The loops work on a copy of the place: a char store may change any object, so a
  // place they reached through a reference would be stored and read back after every
  // byte they write.
  char* Write(std::string_view text, std::size_t& place, std::size_t to, char* out) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = place;
#if defined(TARVIK_HAS_SSE2_PATH)
    if (singles_.ShortSeparator()) {
      Progress progress{i, out};
      if constexpr (kRadix != 0) {
        if (simd::HasAvx2()) {
          progress = WriteBlocksAvx2<Pairs>(singles_, bytes, i, to, text.size(), out);
        } else if (simd::HasSsse3()) {
          progress = WriteBlocksSsse3<Pairs>(singles_, bytes, i, to, text.size(), out);
        }
      }
      if (progress.out == out && simd::HasSse2())
        progress = WriteBlocksSse2<Pairs>(singles_, bytes, i, to, text.size(), out);
      i = progress.i;
      out = progress.out;
    }
#endif
    while (i < to) out = PutCharacter(bytes, text.size(), i, out);
    place = i;
    return out;
  }

 private:
  char* PutCharacter(const unsigned char* bytes, std::size_t size, std::size_t& i,
                     char* out) const {
    const unsigned b = bytes[i++];
    if (b < 0x80) return singles_.PutCode(out, b);
    // A lead byte takes the byte after it, whatever that is: there is no check that
    // the pair is a character of the code page. A lead byte at the very end pairs with
    // the terminating zero, so its code is lead * 256.
    const unsigned trail = i < size ? bytes[i++] : 0;
    out = Pairs::Put(out, b << 8 | trail);
    return singles_.PutSeparator(out);
  }

  SingleByteCodes singles_;
};

// Calls `convert` with the code writer of `radix` and `separator`.
template <class Convert>
decltype(auto) WithCodeWriter(int radix, std::string_view separator, Convert convert) {
  switch (radix) {
    case 2: return convert(CodeWriter<BinaryPairs>(separator));
    case 8: return convert(CodeWriter<OctalPairs>(separator));
    case 10: return convert(CodeWriter<DecimalPairs>(separator));
    case 16: return convert(CodeWriter<HexadecimalPairs>(separator));
    default: return convert(CodeWriter<NoDigits>(separator));
  }
}

// The same with the writer of g_codeRadix and g_separator.
template <class Convert>
decltype(auto) WithCodeWriter(Convert convert) {
  return WithCodeWriter(CodeRadix(g_codeRadix), g_separator, convert);
}

// ---- Reconverting after a change -----------------------------------------------------

// The helpers below take a text as anything with size() and [] of bytes: a string_view,
// or a text that a change makes of another without its being made in one piece.

// The boundary after the character that starts at the boundary `p` of `text`.
template <class Text>
std::size_t NextBoundary(const Text& text, std::size_t p) {
  return static_cast<unsigned char>(text[p]) < 0x80 ? p + 1 : std::min(p + 2, text.size());
}

// The last character boundary of `text` at or before `at`, `floor` being a boundary at
// or before it. After a byte below 0x80 a character always starts, whether that byte
// was a character or a trail byte; from the nearest such place, or from `floor`, every
// byte up to `at` is 0x80 or above, so they pair up in turn, lead and trail. A floor
// near `at` keeps the scan short in text without single bytes, such as Chinese in
// double-byte punctuation.
template <class Text>
std::size_t BoundaryBefore(const Text& text, std::size_t at, std::size_t floor = 0) {
  std::size_t start = at;
  while (start > floor && static_cast<unsigned char>(text[start - 1]) >= 0x80) --start;
  return start + ((at - start) & ~std::size_t{1});
}

// Where the pairing of the new text lines up with that of the old one again after
// `change`: walking both texts character by character from their common boundary
// `from`, the first boundaries of the two that lie at the same distance into the
// unchanged rest. Returns them, in the old text and in the new one. At the latest that
// is the end of both.
template <class NewText>
std::pair<std::size_t, std::size_t> PairingLinesUp(std::string_view oldText, const NewText& newText,
                                                   const TextChange& change, std::size_t from) {
  const std::size_t oldRest = change.at + change.removed;
  const std::size_t newRest = change.at + change.inserted;
  // Each walk may start at the boundary before the rest, found without walking the
  // changed bytes (a paste of megabytes) one by one.
  std::size_t oldPos = BoundaryBefore(oldText, oldRest, from);
  std::size_t newPos = BoundaryBefore(newText, newRest, from);
  while (oldPos < oldRest) oldPos = NextBoundary(oldText, oldPos);
  while (newPos < newRest) newPos = NextBoundary(newText, newPos);
  while (oldPos - oldRest != newPos - newRest) {
    if (oldPos - oldRest < newPos - newRest) {
      oldPos = NextBoundary(oldText, oldPos);
    } else {
      newPos = NextBoundary(newText, newPos);
    }
  }
  return {oldPos, newPos};
}

// Writes the codes of the characters that start in [from, to) of `input`, `size` bytes
// as SizeOf counted them, into `codes` in place of what it held. Its storage is sized
// once, with kSlack bytes more for the wide stores that run past the codes written so
// far, and is not filled before the codes are written into it; then the slack is cut.
template <class Writer>
void WriteCodes(const Writer& writer, std::string_view input, std::size_t from, std::size_t to,
                std::size_t size, std::string& codes) {
  codes.clear();
  ResizeForOverwrite(codes, size + kSlack);
  AdviseHugePages(codes.data(), codes.size());
  char* const out = codes.data();
  std::size_t i = from;
  codes.resize(static_cast<std::size_t>(writer.Write(input, i, to, out) - out));
}

}  // namespace char_codes
