// The SSSE3 code writer: code_kernels.inc on 16 bytes at a time, for processors with
// SSSE3's byte shuffle and without AVX2.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/simd.h"
#include "engine/code_tables.h"
#include "engine/code_units.h"

#if defined(TARVIK_HAS_SSE2_PATH)

namespace char_codes {
namespace {

// Builds the block writers and the UTF-8 check for one 16-byte register. The struct below supplies
// the register type, its sizes and its operations; the kernels are then included as text inside
// the unnamed namespace, so this translation unit gets its own copy of them, and the functions
// after it forward to that copy. The macro and the struct have to stand before the include, and
// the macro is undefined right after it.
#define TARVIK_KERNEL TARVIK_SSSE3

// 16 bytes in an SSE register.
struct V {
  using R = __m128i;
  static constexpr std::size_t kBytes = 16;
  // One 128-bit lane, which is why Lane can ignore its index.
  static constexpr unsigned kLanes = 1;
  // What Mask gives when the top bit of all 16 bytes is set: one bit a byte.
  static constexpr std::uint64_t kAllBits = 0xFFFF;

  // `p` needs no alignment, but 16 bytes must be readable there.
  TARVIK_KERNEL static R Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  TARVIK_KERNEL static void Store(void* p, R v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  // 16 bytes, in each 16-byte half.
  TARVIK_KERNEL static R LaneBytes(const void* p) { return Load(p); }
  TARVIK_KERNEL static __m128i Lane(R v, unsigned) { return v; }
  TARVIK_KERNEL static std::uint64_t Mask(R v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
  // 0xFF in the bytes whose bit of `bits` is set.
  TARVIK_KERNEL static R FromBits(std::uint64_t bits) {
    // Bits 0 to 7 are copied to each of the bytes 0 to 7, bits 8 to 15 to each of the bytes 8 to
    // 15.
    const R spread = _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFF)),
                                      _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1));
    // Byte k of each half holds only bit k: 0x01 in the first, 0x80 in the eighth.
    const R bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    // Comparing with `bit` rather than with zero gives 0xFF where the bit is set. For 0x0201, byte
    // 0 keeps 0x01 and byte 9 keeps 0x02, so these two become 0xFF and the others 0.
    return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
  }
  TARVIK_KERNEL static R Zero() { return _mm_setzero_si128(); }
  TARVIK_KERNEL static R Set1(char c) { return _mm_set1_epi8(c); }
  TARVIK_KERNEL static R Set1x16(std::uint16_t w) { return _mm_set1_epi16(static_cast<short>(w)); }
  TARVIK_KERNEL static R Set1x32(std::uint32_t w) { return _mm_set1_epi32(static_cast<int>(w)); }
  TARVIK_KERNEL static R And(R a, R b) { return _mm_and_si128(a, b); }
  TARVIK_KERNEL static R Or(R a, R b) { return _mm_or_si128(a, b); }
  // ~a & b
  TARVIK_KERNEL static R AndNot(R a, R b) { return _mm_andnot_si128(a, b); }
  TARVIK_KERNEL static R Add8(R a, R b) { return _mm_add_epi8(a, b); }
  TARVIK_KERNEL static R Sub8(R a, R b) { return _mm_sub_epi8(a, b); }
  // a - b, 0 where b is larger, unsigned.
  TARVIK_KERNEL static R SubsU8(R a, R b) { return _mm_subs_epu8(a, b); }
  TARVIK_KERNEL static R Xor(R a, R b) { return _mm_xor_si128(a, b); }
  TARVIK_KERNEL static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
  TARVIK_KERNEL static R Add64(R a, R b) { return _mm_add_epi64(a, b); }
  // Signed: a byte of 0x80 or above counts as negative, below 0x00.
  TARVIK_KERNEL static R CmpGt8(R a, R b) { return _mm_cmpgt_epi8(a, b); }
  TARVIK_KERNEL static R CmpEq8(R a, R b) { return _mm_cmpeq_epi8(a, b); }
  // SSE has no shift of single bytes, so bits cross within a word: 0x1234 shifted by 4 is 0x0123,
  // whose low byte took the 2 from the high one. Mask the result where bytes matter.
  template <int kBits>
  TARVIK_KERNEL static R Srli16(R v) { return _mm_srli_epi16(v, kBits); }
  template <int kBits>
  TARVIK_KERNEL static R Slli16(R v) { return _mm_slli_epi16(v, kBits); }
  TARVIK_KERNEL static R MulHi16(R a, R b) { return _mm_mulhi_epu16(a, b); }
  TARVIK_KERNEL static R MulLo16(R a, R b) { return _mm_mullo_epi16(a, b); }
  // The operands are not interchangeable: `a` is read as unsigned bytes, `b` as signed ones, and
  // the sum of two neighbouring products saturates. Bytes 4, 2 by 10, 1 give the word 42.
  TARVIK_KERNEL static R Maddubs(R a, R b) { return _mm_maddubs_epi16(a, b); }
  // Signed words, neighbouring products added into 32 bits: 12, 34 by 100, 1 give 1234.
  TARVIK_KERNEL static R Madd(R a, R b) { return _mm_madd_epi16(a, b); }
  // An index byte with its top bit set gives 0; otherwise its low 4 bits choose the table byte.
  TARVIK_KERNEL static R Shuffle(R table, R index) { return _mm_shuffle_epi8(table, index); }
  // Words are read as signed and clamped: 0x0100 becomes 0xFF, 0xFFFF becomes 0. Those of `a` fill
  // the low 8 bytes.
  TARVIK_KERNEL static R PackUs16(R a, R b) { return _mm_packus_epi16(a, b); }
  TARVIK_KERNEL static R UnpackLo8(R a, R b) { return _mm_unpacklo_epi8(a, b); }
  TARVIK_KERNEL static R UnpackHi8(R a, R b) { return _mm_unpackhi_epi8(a, b); }
  TARVIK_KERNEL static R UnpackLo16(R a, R b) { return _mm_unpacklo_epi16(a, b); }
  TARVIK_KERNEL static R UnpackHi16(R a, R b) { return _mm_unpackhi_epi16(a, b); }
  TARVIK_KERNEL static R UnpackLo32(R a, R b) { return _mm_unpacklo_epi32(a, b); }
  TARVIK_KERNEL static R UnpackHi32(R a, R b) { return _mm_unpackhi_epi32(a, b); }
  TARVIK_KERNEL static R UnpackLo64(R a, R b) { return _mm_unpacklo_epi64(a, b); }
  TARVIK_KERNEL static R UnpackHi64(R a, R b) { return _mm_unpackhi_epi64(a, b); }
  // Each byte's predecessor: the last byte of `previous` before the first.
  TARVIK_KERNEL static R BytesBefore(R v, R previous) { return BytesBefore<1>(v, previous); }
  // Each byte's `kBack`-th predecessor (1 to 16), as BytesBefore.
  template <int kBack>
  TARVIK_KERNEL static R BytesBefore(R v, R previous) { return _mm_alignr_epi8(v, previous, 16 - kBack); }
  // The bytes moved `kBytes` places up in each 16-byte half, zeros coming in.
  template <int kBytes>
  TARVIK_KERNEL static R ShiftBytesUp(R v) { return _mm_slli_si128(v, kBytes); }
  // The sums of each 8 bytes, in 64-bit words.
  TARVIK_KERNEL static R SumBytes(R v) { return _mm_sad_epu8(v, _mm_setzero_si128()); }
  TARVIK_KERNEL static std::uint64_t Total64(R v) {
    std::uint64_t words[2];
    Store(words, v);
    return words[0] + words[1];
  }
};

#include "engine/code_kernels.inc"

#undef TARVIK_KERNEL

}  // namespace

template <class Pairs>
Progress WriteBlocksSsse3(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                          std::size_t to, std::size_t size, char* out) {
  // `i` is a copy here, so how far the writing got is known only from the returned Progress.
  return WriteBlocks<Pairs>(singles, bytes, i, to, size, out);
}

template <class Pairs>
Progress WriteUtf8BlocksSsse3(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                          std::size_t to, std::size_t size, char* out) {
  return WriteBlocks<Pairs, Utf8Layout>(singles, bytes, i, to, size, out);
}

std::size_t ValidUtf8BlocksSsse3(const unsigned char* bytes, std::size_t i, std::size_t to) {
  return ValidUtf8Blocks(bytes, i, to);
}

// The template bodies are in this file alone, so other files can link only to the instantiations
// listed here; UTF-8 has them for binary and hexadecimal.
template Progress WriteUtf8BlocksSsse3<BinaryPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteUtf8BlocksSsse3<HexadecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSsse3<BinaryPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSsse3<OctalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSsse3<DecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSsse3<HexadecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);

}  // namespace char_codes

#endif
