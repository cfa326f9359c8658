// The letter-case conversions.
//
// Each byte is tested by itself against an ASCII letter range. A byte of 0x80 or above
// lies outside every range, so the bytes of a double-byte character that are 0x80 or
// above never change; a trail byte below 0x80 that falls in a range (GBK "丄" is
// 81 41) changes like a letter. The pages reconvert texts of megabytes on every
// keystroke: 32 bytes at a time with AVX2 or 16 with SSE2 where the processor has them,
// else a branch-free loop that the compiler vectorises as it can.

#include "engine/engine.h"

#include <cstddef>
#include <functional>
#include <utility>

#include "base/simd.h"
#include "engine/string_resize.h"

namespace {

constexpr unsigned char kCaseBit = 0x20;  // the only bit in which 'A' and 'a' differ

enum class Change { Lower, Upper, Swap };

constexpr Change ChangeOf(std::uint8_t caseMode) {
  return caseMode == 0 ? Change::Lower : caseMode == 1 ? Change::Upper : Change::Swap;
}

constexpr bool IsUpper(unsigned char c) {
  return static_cast<unsigned char>(c - 'A') <= 'Z' - 'A';
}

constexpr bool IsLower(unsigned char c) {
  return static_cast<unsigned char>(c - 'a') <= 'z' - 'a';
}

template <Change kChange>
constexpr unsigned char Changed(unsigned char c) {
  if constexpr (kChange == Change::Lower) return IsUpper(c) ? c | kCaseBit : c;
  if constexpr (kChange == Change::Upper) return IsLower(c) ? c & ~kCaseBit : c;
  return IsUpper(c) || IsLower(c) ? c ^ kCaseBit : c;
}

#if defined(TARVIK_HAS_SSE2_PATH)
// The case bit of every letter of the block that the change flips. A byte lies in a
// range of 26 when, moved down by the range's start and taken as signed, it lies below
// -128 + 26: moving by start + 128 maps the range onto -128..-103, and every other
// byte, those of 0x80 or above included, above it.
TARVIK_SSE2 inline __m128i InLetterRange(__m128i block, char start) {
  const __m128i moved = _mm_sub_epi8(block, _mm_set1_epi8(static_cast<char>(start + 128)));
  return _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(-128 + 26)), moved);
}

template <Change kChange>
TARVIK_SSE2 __m128i CaseBitsToFlip(__m128i block) {
  __m128i letters;
  if constexpr (kChange == Change::Lower) {
    letters = InLetterRange(block, 'A');
  } else if constexpr (kChange == Change::Upper) {
    letters = InLetterRange(block, 'a');
  } else {
    letters = _mm_or_si128(InLetterRange(block, 'A'), InLetterRange(block, 'a'));
  }
  return _mm_and_si128(letters, _mm_set1_epi8(static_cast<char>(kCaseBit)));
}

template <Change kChange>
TARVIK_SSE2 std::size_t ChangeBlocksSse2(const unsigned char* in, unsigned char* out,
                                         std::size_t size) {
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_xor_si128(block, CaseBitsToFlip<kChange>(block)));
  }
  return i;
}

// The same 32 bytes at a time.
TARVIK_AVX2 inline __m256i InLetterRangeAvx2(__m256i block, char start) {
  const __m256i moved = _mm256_sub_epi8(block, _mm256_set1_epi8(static_cast<char>(start + 128)));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + 26)), moved);
}

template <Change kChange>
TARVIK_AVX2 std::size_t ChangeBlocksAvx2(const unsigned char* in, unsigned char* out,
                                         std::size_t size) {
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    __m256i letters;
    if constexpr (kChange == Change::Lower) {
      letters = InLetterRangeAvx2(block, 'A');
    } else if constexpr (kChange == Change::Upper) {
      letters = InLetterRangeAvx2(block, 'a');
    } else {
      letters = _mm256_or_si256(InLetterRangeAvx2(block, 'A'), InLetterRangeAvx2(block, 'a'));
    }
    const __m256i flip = _mm256_and_si256(letters, _mm256_set1_epi8(static_cast<char>(kCaseBit)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(block, flip));
  }
  return i;
}
#endif

// Writes the changed bytes of in[0, size) to out (which may be in itself).
template <Change kChange>
void ChangeBytes(const unsigned char* in, unsigned char* out, std::size_t size) {
  std::size_t i = 0;
#if defined(TARVIK_HAS_SSE2_PATH)
  if (simd::HasAvx2()) {
    i = ChangeBlocksAvx2<kChange>(in, out, size);
  } else if (simd::HasSse2()) {
    i = ChangeBlocksSse2<kChange>(in, out, size);
  }
#endif
  for (; i < size; ++i) out[i] = Changed<kChange>(in[i]);
}

void ChangeBytes(Change change, const char* in, char* out, std::size_t size) {
  const auto* from = reinterpret_cast<const unsigned char*>(in);
  auto* to = reinterpret_cast<unsigned char*>(out);
  switch (change) {
    case Change::Lower: return ChangeBytes<Change::Lower>(from, to, size);
    case Change::Upper: return ChangeBytes<Change::Upper>(from, to, size);
    case Change::Swap: return ChangeBytes<Change::Swap>(from, to, size);
  }
}

std::string ChangedText(Change change, std::string text) {
  ChangeBytes(change, text.data(), text.data(), text.size());
  return text;
}

}  // namespace

std::string LowerLetters(std::string input) { return ChangedText(Change::Lower, std::move(input)); }
std::string UpperLetters(std::string input) { return ChangedText(Change::Upper, std::move(input)); }
std::string SwapLetters(std::string input) { return ChangedText(Change::Swap, std::move(input)); }

void ChangeLetterCase(std::string_view input, std::uint8_t caseMode, std::string& result) {
  const std::less<const char*> before;
  const char* storage = result.data();
  if (!before(input.data(), storage) && before(input.data(), storage + result.size())) {
    // The input lies in the result's own storage, where clearing and sizing the result
    // would write terminating zeros into it: assign copies it safely, and the change
    // then runs in place.
    result.assign(input);
    ChangeLetterCase(caseMode, result.data(), result.size());
    return;
  }
  // The changed bytes are written straight into the result, sized without being filled
  // first: one pass over the text.
  result.clear();
  ResizeForOverwrite(result, input.size());
  ChangeBytes(ChangeOf(caseMode), input.data(), result.data(), input.size());
}

void ChangeLetterCase(std::uint8_t caseMode, char* text, std::size_t size) {
  ChangeBytes(ChangeOf(caseMode), text, text, size);
}
