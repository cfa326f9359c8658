// What the code writers share: the scalar writer with the conversions' API
// (char_codes.cpp) and the SIMD writers (char_codes_simd.cpp). The digit tables of the
// double-byte codes, the slots of the single-byte codes with the separator, and the
// bit tricks that find the characters of a block of 16 bytes. Internal to the engine.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/simd.h"
#include "engine/text_buffer.h"

namespace char_codes {

// Writes `value` in `radix` into [first, last), which the callers size for the value,
// and returns the end. Writes nothing for a radix outside 2 to 36, which std::to_chars
// does not take.
inline char* WriteRadixDigits(char* first, char* last, std::uint32_t value, int radix) {
  if (radix < 2 || radix > 36) return first;
  return std::to_chars(first, last, value, radix).ptr;
}

// ---- Double-byte codes ---------------------------------------------------------------
//
// A double-byte code starts with a byte of 0x80 or above, so it lies in 0x8000..0xFFFF,
// where all codes have the same number of digits in a radix. That makes them cheap to
// write from a table: the code splits into a high part, code / Split, and a low part,
// code % Split, with Split a power of the radix. One compile-time table holds the texts
// of 0 to Split - 1 padded with zeros; the low part's text is its whole entry, the high
// part's the last HighDigits of its entry.

inline constexpr char kDigitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr unsigned DigitCountOf(unsigned value, unsigned radix) {
  unsigned count = 1;
  for (; value >= radix; value /= radix) ++count;
  return count;
}

template <unsigned Radix, unsigned Split, unsigned HighDigits>
class PairDigits {
 public:
  static constexpr int kRadix = Radix;
  static constexpr unsigned kLowDigits = DigitCountOf(Split - 1, Radix);
  static constexpr unsigned kDigits = HighDigits + kLowDigits;

  // `code` lies in 0x8000..0xFFFF.
  static char* Put(char* out, std::uint32_t code) {
    std::memcpy(out, kTable[code / Split].data() + kLowDigits - HighDigits, HighDigits);
    std::memcpy(out + HighDigits, kTable[code % Split].data(), kLowDigits);
    return out + kDigits;
  }

 private:
  // Split is a power of the radix (only then has Split one digit more than Split - 1),
  // and the high part of every code from 0x8000 to 0xFFFF has HighDigits digits.
  static_assert(DigitCountOf(Split, Radix) == kLowDigits + 1);
  static_assert(DigitCountOf(0x8000 / Split, Radix) == HighDigits &&
                DigitCountOf(0xFFFF / Split, Radix) == HighDigits && HighDigits <= kLowDigits);

  using Entry = std::array<char, kLowDigits>;
  static constexpr std::array<Entry, Split> kTable = [] {
    std::array<Entry, Split> table{};
    for (unsigned value = 0; value < Split; ++value) {
      unsigned rest = value;
      for (unsigned i = kLowDigits; i-- > 0; rest /= Radix)
        table[value][i] = kDigitChars[rest % Radix];
    }
    return table;
  }();
};

using BinaryPairs = PairDigits<2, 256, 8>;         // 16 digits: lead byte, trail byte
using OctalPairs = PairDigits<8, 512, 3>;          // 6 digits
using DecimalPairs = PairDigits<10, 1000, 2>;      // 5 digits
using HexadecimalPairs = PairDigits<16, 256, 2>;   // 4 digits: lead byte, trail byte

// For a g_codeRadix that names no radix.
struct NoDigits {
  static constexpr int kRadix = 0;
  static constexpr unsigned kDigits = 0;
  static char* Put(char* out, std::uint32_t) { return out; }
};

// ---- Single-byte codes and the separator ---------------------------------------------
//
// Most codes are single bytes. So the texts of the 128 single-byte codes, with a short
// separator already after them, are made once per conversion, each in a fixed slot: the
// loop copies a whole slot, which compiles to one wide store instead of a call to
// memcpy, and advances by the text's real length. Those copies run past the end of the
// text written so far, which is why every output keeps kSlack spare bytes.

inline constexpr std::size_t kSlot = 16;
inline constexpr std::size_t kSlack = kSlot;
static_assert(kSlack <= TextBuffer::kSlack);
// The longest single-byte code (7 binary digits) and a short separator fit in one slot.
inline constexpr std::size_t kMaxShortSeparator = kSlot - 8;
inline constexpr unsigned kSingleByteCodes = 0x80;
inline constexpr unsigned kSeparatorSlot = kSingleByteCodes;

class SingleByteCodes {
 public:
  SingleByteCodes(int radix, std::string_view separator)
      : separator_(separator), shortSeparator_(separator.size() <= kMaxShortSeparator) {
    if (shortSeparator_) std::copy(separator.begin(), separator.end(), slots_[kSeparatorSlot].begin());
    for (unsigned code = 0; code < kSingleByteCodes; ++code) {
      auto& slot = slots_[code];
      char* end = WriteRadixDigits(slot.data(), slot.data() + slot.size(), code, radix);
      digits_[code] = static_cast<std::uint8_t>(end - slot.data());
      if (shortSeparator_) end = std::copy(separator.begin(), separator.end(), end);
      sizes_[code] = static_cast<std::uint8_t>(end - slot.data());
    }
  }

  bool ShortSeparator() const { return shortSeparator_; }
  std::string_view Separator() const { return separator_; }
  std::size_t SeparatorSize() const { return separator_.size(); }
  // The number of digits of `code` (below 0x80).
  unsigned Digits(unsigned code) const { return digits_[code]; }
  // The slot of `code`: its digits, then the separator when it is short; the slot
  // kSeparatorSlot holds the short separator alone.
  const char* Slot(unsigned code) const { return slots_[code].data(); }
  // The length of the text in the slot of `code` (below 0x80).
  unsigned SlotSize(unsigned code) const { return sizes_[code]; }

  // The code of `code` (below 0x80) and its separator.
  char* PutCode(char* out, unsigned code) const {
    std::memcpy(out, slots_[code].data(), kSlot);
    out += sizes_[code];
    return shortSeparator_ ? out : PutLongSeparator(out);
  }

  char* PutSeparator(char* out) const {
    if (!shortSeparator_) return PutLongSeparator(out);
    std::memcpy(out, slots_[kSeparatorSlot].data(), kSlot);
    return out + separator_.size();
  }

 private:
  char* PutLongSeparator(char* out) const {
    std::memcpy(out, separator_.data(), separator_.size());
    return out + separator_.size();
  }

  std::string_view separator_;
  bool shortSeparator_;
  std::array<std::array<char, kSlot>, kSingleByteCodes + 1> slots_{};
  std::array<std::uint8_t, kSingleByteCodes> digits_{};
  std::array<std::uint8_t, kSingleByteCodes> sizes_{};
};

// The values below 0x80 at which a single-byte code gains a digit: radix^k - 1. A
// byte's digit count is 1 plus the number of these it lies above, which SSE2 counts for
// 16 bytes at once with one compare per entry.
template <unsigned Radix>
inline constexpr auto kDigitSteps = [] {
  std::array<std::uint8_t, 8> steps{};
  std::size_t count = 0;
  for (unsigned power = Radix; Radix >= 2 && power < kSingleByteCodes; power *= Radix)
    steps[count++] = static_cast<std::uint8_t>(power - 1);
  return std::pair{steps, count};
}();

// Where the characters of a block of 16 bytes lie. The block starts on a character
// boundary; bit k of `leads` is set where a lead byte stands at k, bit k of `trails`
// where the byte after a lead does (bit 16 for the trail of a lead at 15, the byte after
// the block). A byte of 0x80 or above that is no trail is a lead, so within a run of
// such bytes that starts on a boundary leads and trails alternate, and a run of odd
// length takes the byte after it as a trail too. One subtraction finds the alternation
// in all runs at once: (runs << 1 | odd bits) - runs, xor the odd bits, has its bits set
// at the leads and at the trails; the leads are those inside the runs.
struct BlockLayout {
  unsigned leads;
  unsigned trails;
};

constexpr BlockLayout LayoutOf(unsigned high) {
  constexpr unsigned kOddBits = 0xAAAAAAAAu;
  const unsigned starts = (((high << 1) | kOddBits) - high) ^ kOddBits;
  return {starts & high, starts ^ high};
}

static_assert(LayoutOf(0b0111).leads == 0b0101 && LayoutOf(0b0111).trails == 0b1010);
static_assert(LayoutOf(0b0110).leads == 0b0010 && LayoutOf(0b0110).trails == 0b0100);
static_assert(LayoutOf(0x8000).leads == 0x8000 && LayoutOf(0x8000).trails == 0x10000);

// The layout of a block whose first byte is the trail of a lead before it when
// `carriedTrail` is 1: the rest of the block then starts on a boundary at its second
// byte. Both layouts are made and one is picked without a branch, so that only the pick
// waits for the block before.
constexpr BlockLayout LayoutAfter(unsigned high, unsigned carriedTrail) {
  const BlockLayout onBoundary = LayoutOf(high);
  const BlockLayout afterTrail = LayoutOf(high & ~1u);
  const unsigned pick = 0u - carriedTrail;
  return {(afterTrail.leads & pick) | (onBoundary.leads & ~pick),
          ((afterTrail.trails | 1u) & pick) | (onBoundary.trails & ~pick)};
}

static_assert(LayoutAfter(0b0111, 1).leads == 0b0010 && LayoutAfter(0b0111, 1).trails == 0b0101);
static_assert(LayoutAfter(0b0110, 1).leads == 0b0010 && LayoutAfter(0b0110, 1).trails == 0b0101);
static_assert(LayoutAfter(0b0111, 0).leads == LayoutOf(0b0111).leads);

// Eight bytes, 0xFF where the bit of the same place in the index is set.
inline constexpr auto kBitBytes = [] {
  std::array<std::uint64_t, 256> bytes{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned k = 0; k < 8; ++k)
      if ((bits >> k & 1) != 0) bytes[bits] |= std::uint64_t{0xFF} << (8 * k);
  return bytes;
}();

// The number of bits set in 16 bits, from a table: x86 has no instruction for it that
// both builds may assume.
inline constexpr auto kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned bits = 0; bits < 256; ++bits) counts[bits] = static_cast<std::uint8_t>(std::popcount(bits));
  return counts;
}();

constexpr unsigned BitCount16(unsigned bits) { return kBitCounts[bits & 0xFF] + kBitCounts[bits >> 8 & 0xFF]; }

// How far a writer got: the next byte of the input and the end of the output.
struct Progress {
  std::size_t i;
  char* out;
};

#if defined(TARVIK_HAS_SSE2_PATH)
// ---- The SIMD writers (char_codes_simd.cpp), for each kind of Pairs ------------------

// Counts the codes and the digits of the characters that start in the blocks of 16
// bytes from `i` (a character boundary) on, up to `to`, adding them to `codes` and
// `digits`; `i` ends where the blocks end, past the trail of a lead at the last block's
// end.
template <class Pairs>
void CountBlocksSse2(const unsigned char* bytes, std::size_t& i, std::size_t to,
                     std::uint64_t& codes, std::uint64_t& digits);

// Writes the codes of the characters that start in the blocks of 16 bytes from `i` on,
// up to `to`, of a text of `size` bytes, at `out`, as the scalar writer does. The
// separator of `singles` is short.
template <class Pairs>
Progress WriteBlocksSse2(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                         std::size_t to, std::size_t size, char* out);

// The same with SSSE3's byte shuffle (char_codes_ssse3.cpp) and with AVX2's, 32 bytes at
// a time (char_codes_avx2.cpp), for the radices with digits and a separator of at most 8
// bytes; where a lead byte ends the last block, the progress stops before it. The size
// count with AVX2 as CountBlocksSse2.
template <class Pairs>
Progress WriteBlocksSsse3(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                          std::size_t to, std::size_t size, char* out);
template <class Pairs>
Progress WriteBlocksAvx2(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                         std::size_t to, std::size_t size, char* out);
template <class Pairs>
void CountBlocksAvx2(const unsigned char* bytes, std::size_t& i, std::size_t to,
                     std::uint64_t& codes, std::uint64_t& digits);

// UTF-8 text's codes, one code a character, in hexadecimal or binary (Pairs), whose
// codes of a character are its bytes' one after the other: the blocks from `i` on, up to
// `to`, which must be valid UTF-8 up to there (ValidUtf8Blocks* says how far), of a text
// of `size` bytes; the progress stops before a character the blocks' end splits.
template <class Pairs>
Progress WriteUtf8BlocksSsse3(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                              std::size_t to, std::size_t size, char* out);
template <class Pairs>
Progress WriteUtf8BlocksAvx2(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                             std::size_t to, std::size_t size, char* out);
// The end of the blocks of 16 or 32 bytes from `i` (a character boundary) on, up to
// `to`, whose characters are all valid UTF-8.
std::size_t ValidUtf8BlocksSsse3(const unsigned char* bytes, std::size_t i, std::size_t to);
std::size_t ValidUtf8BlocksAvx2(const unsigned char* bytes, std::size_t i, std::size_t to);

// The same through the widest path the processor has.
inline std::size_t ValidUtf8BlocksWidest(const unsigned char* bytes, std::size_t i, std::size_t to) {
  return simd::HasAvx2() ? ValidUtf8BlocksAvx2(bytes, i, to) : ValidUtf8BlocksSsse3(bytes, i, to);
}
template <class Pairs>
Progress WriteUtf8BlocksWidest(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i,
                         std::size_t to, std::size_t size, char* out) {
  return simd::HasAvx2() ? WriteUtf8BlocksAvx2<Pairs>(singles, bytes, i, to, size, out)
                         : WriteUtf8BlocksSsse3<Pairs>(singles, bytes, i, to, size, out);
}
#endif

}  // namespace char_codes
