// Hexadecimal codes, one code a character, back to the text, 64 bytes of codes at a
// time: the character-code page's own form ("d6d0,41,") and any other with separators
// that hold no digit.
//
// Each 16 bytes are sorted into digits and the rest with SSE2, which also gives every
// digit's value; the masks of four of them then give each run of digits, a code, with a
// count of trailing zeros, and its value from its digits' values with a few shifts
// instead of a loop. A code's bytes are checked to be one character as the scalar
// reader checks them. Whatever the scalar reader would treat otherwise (a bad code, a
// 0x prefix, a run of more than eight digits, a character the text's encoding lacks)
// ends the run of codes taken, and the scalar reader reads it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/simd.h"
#include "engine/encoding_chars.h"
#include "engine/fast_codes.h"
#include "engine/string_resize.h"

namespace fast_codes {
namespace {

#if defined(TARVIK_HAS_SSE2_PATH)

constexpr std::size_t kWindow = 64;
constexpr std::size_t kPiece = std::size_t{1} << 20;

// One window of the codes: which bytes are digits and which are x or X (a prefix's
// second letter), bit by bit, and each digit's value (0 for the other bytes), with room
// for the eight bytes read after the last.
struct Window {
  std::uint64_t digits;
  std::uint64_t exes;
  unsigned char values[kWindow + 8] = {};
};

TARVIK_SSE2 void Classify(const unsigned char* bytes, Window& window) {
  window.digits = 0;
  window.exes = 0;
  const __m128i zero = _mm_set1_epi8('0' - 1);
  const __m128i nine = _mm_set1_epi8('9' + 1);
  const __m128i a = _mm_set1_epi8('a' - 1);
  const __m128i f = _mm_set1_epi8('f' + 1);
  const __m128i lowerCase = _mm_set1_epi8(0x20);
  const __m128i x = _mm_set1_epi8('x');
  for (unsigned k = 0; k < kWindow; k += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
    // Signed comparisons: the bytes of 0x80 and above are below '0' and 'a' alike.
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(c, zero), _mm_cmplt_epi8(c, nine));
    const __m128i lower = _mm_or_si128(c, lowerCase);
    const __m128i isLetter = _mm_and_si128(_mm_cmpgt_epi8(lower, a), _mm_cmplt_epi8(lower, f));
    const __m128i digitValue = _mm_and_si128(isDigit, _mm_sub_epi8(c, _mm_set1_epi8('0')));
    const __m128i letterValue = _mm_and_si128(isLetter, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(window.values + k), _mm_or_si128(digitValue, letterValue));
    const auto digitBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)));
    const auto exBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(lower, x)));
    window.digits |= std::uint64_t{digitBits} << k;
    window.exes |= std::uint64_t{exBits} << k;
  }
}

// The value of the `length` (1 to 8) digits whose values start at `values`.
inline std::uint32_t CodeValue(const unsigned char* values, unsigned length) {
  std::uint64_t v;
  std::memcpy(&v, values, 8);  // the first digit in the lowest byte (x86 is little-endian)
  v = __builtin_bswap64(v) >> (8 * (8 - length));  // the last digit in the lowest byte
  v = (v | v >> 4) & 0x00FF00FF00FF00FFu;
  v = (v | v >> 8) & 0x0000FFFF0000FFFFu;
  return static_cast<std::uint32_t>(v | v >> 16);
}

template <Encoding E, Encoding T>
HexCharsRead Read(std::string_view block, std::uint64_t blockOffset, std::string& text,
                  std::vector<CodeStart>* starts, std::uint64_t textStart) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  HexCharsRead read{0, 0, kNoProblem};
  if (size < kWindow) return read;
  const std::size_t origin = text.size();
  Window window;
  std::size_t at = 0;  // the window's start in the block
  // A piece of the codes at a time, which bounds what the text's storage grows by
  // before it is cut to the text's size.
  while (at + kWindow <= size && read.problem == kNoProblem) {
    const std::size_t pieceEnd = std::min(size, at + kPiece);
    const std::size_t base = text.size();
    // A code and its separator are at least two bytes, and make at most four bytes of
    // the text, as many as they have when they are two or three bytes long: "80," is
    // three bytes of UTF-8, €. The piece's last window reads up to a window past its end.
    ResizeForOverwrite(text, base + (pieceEnd - at) + kWindow + 8);
    auto* const first = reinterpret_cast<unsigned char*>(text.data()) + base;
    unsigned char* out = first;
    const std::uint64_t textAt = textStart + (base - origin);
    while (at + kWindow <= size && at < pieceEnd) {
      Classify(bytes + at, window);
      const std::uint64_t digits = window.digits;
      std::uint64_t ahead = digits;  // the digits not yet read
      std::size_t next = at + kWindow;
      while (ahead != 0) {
        const auto start = static_cast<unsigned>(__builtin_ctzll(ahead));
        const std::uint64_t after = ~digits & (~std::uint64_t{0} << start);
        if (after == 0) {
          // The run goes on past the window: the next window starts with it.
          next = at + start;
          break;
        }
        const auto end = static_cast<unsigned>(__builtin_ctzll(after));
        const unsigned length = end - start;
        // More than eight digits, or a 0x prefix: the scalar reader's.
        if (length > 8 || (length == 1 && window.values[start] == 0 && (window.exes >> end & 1) != 0)) {
          read.problem = at + start;
          break;
        }
        const std::uint32_t value = CodeValue(window.values + start, length);
        // The code's bytes, as few as hold its value, as many as the encoding's
        // characters have.
        unsigned count = value > 0xFFFFFF ? 4 : value > 0xFFFF ? 3 : value > 0xFF ? 2 : 1;
        if (E == Encoding::kGb18030 && count == 3) count = 4;
        unsigned char code[4];
        const std::uint32_t bigEndian = __builtin_bswap32(value) >> (8 * (4 - count));
        std::memcpy(code, &bigEndian, 4);
        const CharRead r = encoding_chars::Read<E>(code, count);
        if (r.status != ReadStatus::kChar || r.length != count) {
          read.problem = at + start;
          break;
        }
        std::size_t written = count;
        if constexpr (E == T) {
          std::memcpy(out, code, 4);
        } else {
          written = encoding_chars::Write<T>(r.ch, out);
          if (written == 0) {
            read.problem = at + start;
            break;
          }
        }
        if (starts != nullptr) {
          starts->push_back({textAt + static_cast<std::uint64_t>(out - first), blockOffset + at + start});
        }
        out += written;
        ++read.codes;
        // After the code's first separator: the reader is between codes.
        read.taken = at + end + 1;
        ahead = digits & (~std::uint64_t{0} << end);
      }
      if (read.problem != kNoProblem) break;
      if (next == at) {
        read.problem = at;  // a run of 64 digits or more
        break;
      }
      at = next;
    }
    text.resize(base + static_cast<std::size_t>(out - first));
  }
  return read;
}

#endif

}  // namespace

HexCharsRead ReadHexChars(std::string_view block, Encoding from, Encoding to, std::uint64_t blockOffset,
                          std::string& text, std::vector<CodeStart>* starts, std::uint64_t textStart) {
#if defined(TARVIK_HAS_SSE2_PATH)
  const auto byteEncoding = [](Encoding e) {
    return e == Encoding::kGbk || e == Encoding::kGb18030 || e == Encoding::kBig5 || e == Encoding::kUtf8;
  };
  if (simd::HasSse2() && byteEncoding(from) && byteEncoding(to)) {
    return encoding_chars::WithEncoding(from, [&](auto f) {
      return encoding_chars::WithEncoding(to, [&](auto t) -> HexCharsRead {
        if constexpr (f.value == Encoding::kUtf16Le || f.value == Encoding::kUtf16Be ||
                      f.value == Encoding::kUnicode || t.value == Encoding::kUtf16Le ||
                      t.value == Encoding::kUtf16Be || t.value == Encoding::kUnicode) {
          return {0, 0, kNoProblem};
        } else {
          return Read<f.value, t.value>(block, blockOffset, text, starts, textStart);
        }
      });
    });
  }
#endif
  return {0, 0, kNoProblem};
}

}  // namespace fast_codes
