// The AVX2 code writer and size count: code_kernels.inc on 32 bytes at a time, for
// processors with AVX2.
//
// The 32-bit Windows build runs this too where the processor has AVX2: its stack is
// aligned to 4 bytes only, and the compiler realigns the frame of each function here
// that keeps a 32-byte register on the stack (the tests run it under Wine).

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

#define TARVIK_KERNEL TARVIK_AVX2

// 32 bytes in an AVX register: two halves of 16 for the byte shuffles, unpacks and packs.
struct V {
  using R = __m256i;
  static constexpr std::size_t kBytes = 32;
  static constexpr unsigned kLanes = 2;
  static constexpr std::uint64_t kAllBits = 0xFFFFFFFF;

  TARVIK_KERNEL static R Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  TARVIK_KERNEL static void Store(void* p, R v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  // 16 bytes, in each 16-byte half.
  TARVIK_KERNEL static R LaneBytes(const void* p) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(p)));
  }
  TARVIK_KERNEL static __m128i Lane(R v, unsigned lane) {
    return lane == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
  }
  TARVIK_KERNEL static std::uint64_t Mask(R v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
  // 0xFF in the bytes whose bit of `bits` is set.
  TARVIK_KERNEL static R FromBits(std::uint64_t bits) {
    const R spread = _mm256_shuffle_epi8(
        _mm256_set1_epi32(static_cast<int>(bits & 0xFFFFFFFF)),
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const R bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
  }
  TARVIK_KERNEL static R Zero() { return _mm256_setzero_si256(); }
  TARVIK_KERNEL static R Set1(char c) { return _mm256_set1_epi8(c); }
  TARVIK_KERNEL static R Set1x16(std::uint16_t w) { return _mm256_set1_epi16(static_cast<short>(w)); }
  TARVIK_KERNEL static R Set1x32(std::uint32_t w) { return _mm256_set1_epi32(static_cast<int>(w)); }
  TARVIK_KERNEL static R And(R a, R b) { return _mm256_and_si256(a, b); }
  TARVIK_KERNEL static R Or(R a, R b) { return _mm256_or_si256(a, b); }
  // ~a & b
  TARVIK_KERNEL static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
  TARVIK_KERNEL static R Add8(R a, R b) { return _mm256_add_epi8(a, b); }
  TARVIK_KERNEL static R Sub8(R a, R b) { return _mm256_sub_epi8(a, b); }
  // a - b, 0 where b is larger, unsigned.
  TARVIK_KERNEL static R SubsU8(R a, R b) { return _mm256_subs_epu8(a, b); }
  TARVIK_KERNEL static R Xor(R a, R b) { return _mm256_xor_si256(a, b); }
  TARVIK_KERNEL static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
  TARVIK_KERNEL static R Add64(R a, R b) { return _mm256_add_epi64(a, b); }
  TARVIK_KERNEL static R CmpGt8(R a, R b) { return _mm256_cmpgt_epi8(a, b); }
  TARVIK_KERNEL static R CmpEq8(R a, R b) { return _mm256_cmpeq_epi8(a, b); }
  template <int kBits>
  TARVIK_KERNEL static R Srli16(R v) { return _mm256_srli_epi16(v, kBits); }
  template <int kBits>
  TARVIK_KERNEL static R Slli16(R v) { return _mm256_slli_epi16(v, kBits); }
  TARVIK_KERNEL static R MulHi16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
  TARVIK_KERNEL static R MulLo16(R a, R b) { return _mm256_mullo_epi16(a, b); }
  TARVIK_KERNEL static R Maddubs(R a, R b) { return _mm256_maddubs_epi16(a, b); }
  TARVIK_KERNEL static R Madd(R a, R b) { return _mm256_madd_epi16(a, b); }
  TARVIK_KERNEL static R Shuffle(R table, R index) { return _mm256_shuffle_epi8(table, index); }
  TARVIK_KERNEL static R PackUs16(R a, R b) { return _mm256_packus_epi16(a, b); }
  TARVIK_KERNEL static R UnpackLo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
  TARVIK_KERNEL static R UnpackHi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
  TARVIK_KERNEL static R UnpackLo16(R a, R b) { return _mm256_unpacklo_epi16(a, b); }
  TARVIK_KERNEL static R UnpackHi16(R a, R b) { return _mm256_unpackhi_epi16(a, b); }
  TARVIK_KERNEL static R UnpackLo32(R a, R b) { return _mm256_unpacklo_epi32(a, b); }
  TARVIK_KERNEL static R UnpackHi32(R a, R b) { return _mm256_unpackhi_epi32(a, b); }
  TARVIK_KERNEL static R UnpackLo64(R a, R b) { return _mm256_unpacklo_epi64(a, b); }
  TARVIK_KERNEL static R UnpackHi64(R a, R b) { return _mm256_unpackhi_epi64(a, b); }
  // Each byte's predecessor: the last byte of `previous` before the first. The halves'
  // byte shift works in each half alone: the first half takes the byte before it from
  // `previous`, the second from the first half.
  TARVIK_KERNEL static R BytesBefore(R v, R previous) { return BytesBefore<1>(v, previous); }
  // Each byte's `kBack`-th predecessor (1 to 16), as BytesBefore.
  template <int kBack>
  TARVIK_KERNEL static R BytesBefore(R v, R previous) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(previous, v, 0x21), 16 - kBack);
  }
  // The bytes moved `kBytes` places up in each 16-byte half, zeros coming in.
  template <int kBytes>
  TARVIK_KERNEL static R ShiftBytesUp(R v) { return _mm256_slli_si256(v, kBytes); }
  // The sums of each 8 bytes, in 64-bit words.
  TARVIK_KERNEL static R SumBytes(R v) { return _mm256_sad_epu8(v, _mm256_setzero_si256()); }
  TARVIK_KERNEL static std::uint64_t Total64(R v) {
    std::uint64_t words[4];
    Store(words, v);
    return words[0] + words[1] + words[2] + words[3];
  }
};

#include "engine/code_kernels.inc"

#undef TARVIK_KERNEL

}  // namespace

template <class Pairs>
Progress WriteBlocksAvx2(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                         std::size_t to, std::size_t size, char* out) {
  return WriteBlocks<Pairs>(singles, bytes, i, to, size, out);
}

template <class Pairs>
void CountBlocksAvx2(const unsigned char* bytes, std::size_t& i, std::size_t to, std::uint64_t& codes,
                     std::uint64_t& digits) {
  CountBlocks<Pairs>(bytes, i, to, codes, digits);
}

template <class Pairs>
Progress WriteUtf8BlocksAvx2(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                          std::size_t to, std::size_t size, char* out) {
  return WriteBlocks<Pairs, Utf8Layout>(singles, bytes, i, to, size, out);
}

std::size_t ValidUtf8BlocksAvx2(const unsigned char* bytes, std::size_t i, std::size_t to) {
  return ValidUtf8Blocks(bytes, i, to);
}

template Progress WriteUtf8BlocksAvx2<BinaryPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteUtf8BlocksAvx2<HexadecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksAvx2<BinaryPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksAvx2<OctalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksAvx2<DecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksAvx2<HexadecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template void CountBlocksAvx2<BinaryPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksAvx2<OctalPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksAvx2<DecimalPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksAvx2<HexadecimalPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksAvx2<NoDigits>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);

}  // namespace char_codes

#endif
