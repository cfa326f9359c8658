// The conversion settings and the character-code conversion.

#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/common_ends.h"
#include "base/simd.h"
#include "engine/string_resize.h"
#include "engine/text_buffer.h"

std::string g_sharedText;
std::uint64_t g_sharedTextVersion = 0;
std::string g_separator = ",";
std::uint8_t g_codeRadix = 3;
std::uint8_t g_caseMode = 2;

namespace {

// Room for the longest radix text: a 32-bit value in binary.
constexpr std::size_t kMaxDigits = 32;

// Writes `value` in `radix` into [first, last), which the callers size for the value,
// and returns the end. Writes nothing for a radix outside 2 to 36, which std::to_chars
// does not take.
char* WriteRadixDigits(char* first, char* last, std::uint32_t value, int radix) {
  if (radix < 2 || radix > 36) return first;
  return std::to_chars(first, last, value, radix).ptr;
}

// The radix g_codeRadix names. The radio buttons set only 0 to 3; any other value
// names no radix, and its codes are written without digits.
int CodeRadix(std::uint8_t setting) {
  switch (setting) {
    case 0: return 2;
    case 1: return 8;
    case 2: return 10;
    case 3: return 16;
    default: return 0;
  }
}

// ---- Double-byte codes ---------------------------------------------------------------
//
// A double-byte code starts with a byte of 0x80 or above, so it lies in 0x8000..0xFFFF,
// where all codes have the same number of digits in a radix. That makes them cheap to
// write from a table: the code splits into a high part, code / Split, and a low part,
// code % Split, with Split a power of the radix. One compile-time table holds the texts
// of 0 to Split - 1 padded with zeros; the low part's text is its whole entry, the high
// part's the last HighDigits of its entry.

constexpr char kDigitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";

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

constexpr std::size_t kSlot = 16;
constexpr std::size_t kSlack = kSlot;
static_assert(kSlack <= TextBuffer::kSlack);
// The longest single-byte code (7 binary digits) and a short separator fit in one slot.
constexpr std::size_t kMaxShortSeparator = kSlot - 8;
constexpr unsigned kSingleByteCodes = 0x80;
constexpr unsigned kSeparatorSlot = kSingleByteCodes;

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
constexpr auto kDigitSteps = [] {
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
constexpr auto kBitBytes = [] {
  std::array<std::uint64_t, 256> bytes{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned k = 0; k < 8; ++k)
      if ((bits >> k & 1) != 0) bytes[bits] |= std::uint64_t{0xFF} << (8 * k);
  return bytes;
}();

// The number of bits set in 16 bits, from a table: x86 has no instruction for it that
// both builds may assume.
constexpr auto kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned bits = 0; bits < 256; ++bits) counts[bits] = static_cast<std::uint8_t>(std::popcount(bits));
  return counts;
}();

constexpr unsigned BitCount16(unsigned bits) { return kBitCounts[bits & 0xFF] + kBitCounts[bits >> 8 & 0xFF]; }

// ---- The conversion ------------------------------------------------------------------
//
// The size of the result is computed first, in a pass of its own over the input: a
// result beyond kMaxResultSize is refused before anything is allocated, and the output
// is then written in place without growing. Both passes take 16 bytes at a time with
// SSE2 where none of them is a lead byte, which is most of most texts; a block holding
// a byte of 0x80 or above goes through the table code, character by character.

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
    if (simd::HasSse2()) CountRunsSse2(bytes, i, to, codes, digits);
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
    if (singles_.ShortSeparator() && simd::HasSse2()) {
      const Progress progress = WriteRunsSse2(bytes, i, to, text.size(), out);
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

#if defined(TARVIK_HAS_SSE2_PATH)
  // Which bytes of a block are single-byte codes, lead bytes and trail bytes: 0xFF in
  // the bytes of that kind, 0 in the others.
  struct Kinds {
    __m128i single, lead, trail;
  };
  TARVIK_SSE2 static Kinds KindsOf(__m128i block, const BlockLayout& layout) {
    const __m128i trail = _mm_set_epi64x(static_cast<long long>(kBitBytes[layout.trails >> 8 & 0xFF]),
                                         static_cast<long long>(kBitBytes[layout.trails & 0xFF]));
    const __m128i high = _mm_cmplt_epi8(block, _mm_setzero_si128());
    return {_mm_andnot_si128(_mm_or_si128(high, trail), _mm_set1_epi8(-1)),
            _mm_andnot_si128(trail, high), trail};
  }

  // The 16 bytes of a register, to be read one by one: taken into four 32-bit words
  // rather than stored and loaded again, which compilers turn into a store of the whole
  // register for every byte read.
  class Lanes {
   public:
    TARVIK_SSE2 explicit Lanes(__m128i v)
        : words_{static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)),
                 static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 4))),
                 static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8))),
                 static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 12)))} {}
    unsigned operator[](int k) const { return words_[k >> 2] >> (8 * (k & 3)) & 0xFF; }

   private:
    std::uint32_t words_[4];
  };

  // The digit counts of 16 bytes below 0x80, each also holding `base`.
  TARVIK_SSE2 static __m128i DigitCounts(__m128i block, int base) {
    __m128i counts = _mm_set1_epi8(static_cast<char>(base));
    const auto& [steps, count] = kDigitSteps<kRadix>;
    for (std::size_t s = 0; s < count; ++s)
      counts = _mm_sub_epi8(counts, _mm_cmpgt_epi8(block, _mm_set1_epi8(static_cast<char>(steps[s]))));
    return counts;
  }

  // Counts the codes and digits of the blocks of 16 bytes from `i` on. The blocks lie 16
  // bytes apart whatever they hold, and what one passes to the next is a bit, whether
  // its first byte is the trail of a lead at the end of the one before: so each block's
  // loads and layout need not wait for the block before, as they would if every block
  // started at the boundary after it, and the bit is only chosen between two layouts.
  // Four blocks without a byte of 0x80 or above are counted from their digit counts
  // alone; where any of them holds one, all four are counted from their layouts, so
  // that mixed text does not switch between the two at every block.
  TARVIK_SSE2 void CountRunsSse2(const unsigned char* bytes, std::size_t& i, std::size_t to,
                                 std::uint64_t& codes, std::uint64_t& digits) const {
    BlockCount count{_mm_setzero_si128(), 0, 0};
    std::size_t at = i;
    for (; at + 64 <= to; at += 64) {
      __m128i blocks[4];
      for (int k = 0; k < 4; ++k)
        blocks[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16 * k));
      const __m128i any = _mm_or_si128(_mm_or_si128(blocks[0], blocks[1]), _mm_or_si128(blocks[2], blocks[3]));
      if ((static_cast<unsigned>(_mm_movemask_epi8(any)) | count.carriedTrail) == 0) {
        for (const __m128i& block : blocks) CountSingles(block, count);
      } else {
        for (const __m128i& block : blocks) CountMixed(block, count);
      }
    }
    for (; at + 16 <= to; at += 16)
      CountMixed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), count);
    // A trail byte carried out of the last block was counted with its lead.
    i = at + count.carriedTrail;
    codes += count.codes;
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), count.digits);
    digits += halves[0] + halves[1];
  }

  struct BlockCount {
    __m128i digits;
    std::uint64_t codes;
    unsigned carriedTrail;
  };

  // A block of 16 bytes below 0x80 that starts on a boundary.
  TARVIK_SSE2 static void CountSingles(__m128i block, BlockCount& count) {
    count.digits = _mm_add_epi64(
        count.digits, _mm_sad_epu8(DigitCounts(block, kRadix == 0 ? 0 : 1), _mm_setzero_si128()));
    count.codes += 16;
  }

  TARVIK_SSE2 static void CountMixed(__m128i block, BlockCount& count) {
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
    const BlockLayout layout = LayoutAfter(high, count.carriedTrail);
    const Kinds kinds = KindsOf(block, layout);
    const __m128i blockDigits =
        _mm_or_si128(_mm_and_si128(kinds.single, DigitCounts(block, kRadix == 0 ? 0 : 1)),
                     _mm_and_si128(kinds.lead, _mm_set1_epi8(static_cast<char>(Pairs::kDigits))));
    count.digits = _mm_add_epi64(count.digits, _mm_sad_epu8(blockDigits, _mm_setzero_si128()));
    count.codes += 16 - BitCount16(layout.trails & 0xFFFF);
    count.carriedTrail = layout.trails >> 16;
  }

  // 16 codes of two hexadecimal digits each (bytes 0x10 to 0x7F), each followed by a
  // separator of at most one byte, computed in the registers: the high and the low
  // digits of all 16 bytes, interleaved into pairs, with the separator byte after each
  // pair. Three-byte codes are packed two to a 64-bit lane and stored 6 bytes apart.
  TARVIK_SSE2 static __m128i HexadecimalDigits(__m128i values) {
    // '0' + value, and 'a' - '0' - 10 more for the values above 9.
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(9)),
                                          _mm_set1_epi8('a' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')), letters);
  }

  TARVIK_SSE2 static char* PutHexadecimalRun(__m128i block, std::string_view separator,
                                             char* out) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = HexadecimalDigits(_mm_and_si128(_mm_srli_epi16(block, 4), nibble));
    const __m128i low = HexadecimalDigits(_mm_and_si128(block, nibble));
    const __m128i pairs[2] = {_mm_unpacklo_epi8(high, low), _mm_unpackhi_epi8(high, low)};
    if (separator.empty()) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pairs[0]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), pairs[1]);
      return out + 32;
    }
    const __m128i separatorBytes = _mm_set1_epi16(static_cast<unsigned char>(separator[0]));
    const __m128i lowCode = _mm_set1_epi64x(0x0000000000FFFFFF);
    const __m128i highCode = _mm_set1_epi64x(0x0000FFFFFF000000);
    for (const __m128i& eight : pairs) {
      // Four codes in 32-bit lanes: digit, digit, separator, zero.
      const __m128i lanes[2] = {_mm_unpacklo_epi16(eight, separatorBytes),
                                _mm_unpackhi_epi16(eight, separatorBytes)};
      for (const __m128i& four : lanes) {
        const __m128i packed = _mm_or_si128(_mm_and_si128(four, lowCode),
                                            _mm_and_si128(_mm_srli_epi64(four, 8), highCode));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        _mm_storeh_pd(reinterpret_cast<double*>(out + 6), _mm_castsi128_pd(packed));
        out += 12;
      }
    }
    return out;
  }

  // The codes of the blocks of 16 bytes 0x10 to 0x7F from `i` on, in hexadecimal with a
  // separator of one byte, with SSSE3's byte shuffle: the digits looked up 16 at a time,
  // and each 16 output bytes picked from the digit pairs in one shuffle, the separator's
  // places left zero for it. Stops at the first block that holds another byte.
  //
  // It cannot be inlined into the SSE2 code that calls it, so it takes and returns its
  // place by value: a place whose address a call took would have to be kept in memory
  // and read back after every byte the caller's character loop writes.
  struct Progress {
    std::size_t i;
    char* out;
  };
  TARVIK_SSSE3 static Progress PutHexadecimalRunsSsse3(const unsigned char* bytes, std::size_t i,
                                                       std::size_t to, char separator, char* out) {
    constexpr char Z = static_cast<char>(0x80);  // a shuffle index that gives zero
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                         'a', 'b', 'c', 'd', 'e', 'f');
    // Output bytes 0-15, 16-31 and 32-47 as the digit pairs of bytes 0-7 (`low`) and
    // 8-15 (`high`) give them: pair k is at 2k, 2k + 1.
    const __m128i first = _mm_setr_epi8(0, 1, Z, 2, 3, Z, 4, 5, Z, 6, 7, Z, 8, 9, Z, 10);
    const __m128i secondLow = _mm_setr_epi8(11, Z, 12, 13, Z, 14, 15, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m128i secondHigh = _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, 0, 1, Z, 2, 3, Z, 4, 5);
    const __m128i third = _mm_setr_epi8(Z, 6, 7, Z, 8, 9, Z, 10, 11, Z, 12, 13, Z, 14, 15, Z);
    const __m128i s = _mm_set1_epi8(separator);
    const __m128i firstSeparators =
        _mm_and_si128(s, _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0));
    const __m128i secondSeparators =
        _mm_and_si128(s, _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0));
    const __m128i thirdSeparators =
        _mm_and_si128(s, _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    for (; i + 16 <= to; i += 16, out += 48) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      if (_mm_movemask_epi8(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x0F))) != 0xFFFF) break;
      const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(block, 4), nibble));
      const __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(block, nibble));
      const __m128i pairsLow = _mm_unpacklo_epi8(high, low);
      const __m128i pairsHigh = _mm_unpackhi_epi8(high, low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       _mm_or_si128(_mm_shuffle_epi8(pairsLow, first), firstSeparators));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                       _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(pairsLow, secondLow),
                                                 _mm_shuffle_epi8(pairsHigh, secondHigh)),
                                    secondSeparators));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32),
                       _mm_or_si128(_mm_shuffle_epi8(pairsHigh, third), thirdSeparators));
    }
    return {i, out};
  }

  // Copies the slots of the 16 places of a block, `slots` holding the number of each
  // one's, to offsets that are the prefix sums of `sizes`, the lengths of their texts.
  // The offsets are known before any copy, so the 16 copies do not wait for each other;
  // the bytes each copies past its text are overwritten by the next one, those of the
  // last fall into the slack. Returns the offsets and the end of the texts.
  struct Placed {
    Lanes starts;
    char* end;
  };
  TARVIK_SSE2 Placed PutSlots(__m128i slots, __m128i sizes, char* out) const {
    __m128i ends = _mm_add_epi8(sizes, _mm_slli_si128(sizes, 1));
    ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 2));
    ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 4));
    ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 8));
    const Lanes starts(_mm_sub_epi8(ends, sizes));
    const Lanes numbers(slots);
    for (int k = 0; k < 16; ++k) std::memcpy(out + starts[k], singles_.Slot(numbers[k]), kSlot);
    return {starts, out + (static_cast<unsigned>(_mm_extract_epi16(ends, 7)) >> 8)};
  }

  // 16 codes of bytes below 0x80 in any radix, each with its short separator.
  TARVIK_SSE2 char* PutRun(__m128i block, char* out) const {
    const int base = (kRadix == 0 ? 0 : 1) + static_cast<int>(singles_.SeparatorSize());
    return PutSlots(block, DigitCounts(block, base), out).end;
  }

  // From this many lead bytes on, a block goes through the character loop.
  static constexpr unsigned kMostlyPairs = 6;

  TARVIK_SSE2 Progress WriteRunsSse2(const unsigned char* bytes, std::size_t i, std::size_t to,
                                     std::size_t size, char* out) const {
    const std::string_view separator = singles_.Separator();
    const bool hexadecimalPairs = kRadix == 16 && separator.size() <= 1;
    const bool shuffles = kRadix == 16 && separator.size() == 1 && simd::HasSsse3();
    while (i + 16 <= to) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      // Signed, a byte of 0x80 or above is below 0x10 too: all 16 above 0x0F are 16
      // bytes 0x10 to 0x7F.
      if (hexadecimalPairs &&
          _mm_movemask_epi8(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x0F))) == 0xFFFF) {
        if (shuffles) {
          // This block and those after it that are such runs too.
          const Progress progress = PutHexadecimalRunsSsse3(bytes, i, to, separator[0], out);
          i = progress.i;
          out = progress.out;
        } else {
          out = PutHexadecimalRun(block, separator, out);
          i += 16;
        }
      } else if (const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block)); high == 0) {
        out = PutRun(block, out);
        i += 16;
      } else if (const BlockLayout layout = LayoutOf(high);
                 BitCount16(layout.leads) < kMostlyPairs) {
        out = PutMixedRun(bytes, size, i, block, layout, out);
      } else {
        out = PutPairBlocks(bytes, size, i, to, out);
      }
    }
    return {i, out};
  }

  // Blocks of mostly double-byte characters, as in Chinese text, go through the
  // character loop: there it predicts its branches well and does less than the mixed
  // blocks' slot copies. It makes three small stores a character, and written straight
  // into a result of megabytes each new cache line of them would wait to be fetched
  // before the stores after it can go on. So the loop writes a run of such blocks (as
  // long as each holds a byte of 0x80 or above, at most kStagedBlocks) into a buffer
  // that stays in the cache, and the run is copied to the result in one go.
  static constexpr std::size_t kStagedBlocks = 16;
  // A byte's code with a short separator takes at most kSlot bytes, a pair's at most
  // 2 * kSlot; the run may end in a pair with the byte after it.
  static constexpr std::size_t kStagedRoom = (kStagedBlocks * 16 + 1) * kSlot + kSlack;

  TARVIK_SSE2 char* PutPairBlocks(const unsigned char* bytes, std::size_t size, std::size_t& place,
                                  std::size_t to, char* out) const {
    char staged[kStagedRoom];
    char* end = staged;
    std::size_t blocks = 0;
    std::size_t i = place;
    // The separator is short here; its slot is kept in a register.
    const __m128i separator = _mm_loadu_si128(reinterpret_cast<const __m128i*>(singles_.Slot(kSeparatorSlot)));
    const std::size_t separatorSize = singles_.SeparatorSize();
    do {
      for (const std::size_t blockEnd = i + 16; i < blockEnd;) {
        const unsigned b = bytes[i];
        if (b < 0x80) {
          std::memcpy(end, singles_.Slot(b), kSlot);
          end += singles_.SlotSize(b);
          ++i;
          continue;
        }
        const unsigned trail = i + 1 < size ? bytes[i + 1] : 0;
        end = Pairs::Put(end, b << 8 | trail);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(end), separator);
        end += separatorSize;
        i += 2;
      }
    } while (++blocks < kStagedBlocks && i + 16 <= to &&
             _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i))) != 0);
    place = i;
    const auto length = static_cast<std::size_t>(end - staged);
    std::memcpy(out, staged, length);
    return out + length;
  }

  // The codes of the characters that start in the 16 bytes from `i`, which hold lead
  // bytes, each with its short separator; `i` moves past them, one byte further when
  // the last is a lead. As in PutRun, the offset of every code is a prefix sum of the
  // lengths, and every place of the block copies a slot of 16 bytes to its offset: a
  // single byte its code and separator, a trail byte the separator, a lead byte any
  // slot, whose bytes the next places overwrite. Then the digits of each pair are
  // written over its place, exactly as many as it has, so that nothing after them
  // changes. The separator after a lead at the block's end is written last.
  TARVIK_SSE2 char* PutMixedRun(const unsigned char* bytes, std::size_t size, std::size_t& i,
                                __m128i block, const BlockLayout& layout, char* out) const {
    const Kinds kinds = KindsOf(block, layout);
    const int separatorSize = static_cast<int>(singles_.SeparatorSize());
    const __m128i singleSizes = DigitCounts(block, (kRadix == 0 ? 0 : 1) + separatorSize);
    const __m128i sizes = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(kinds.single, singleSizes),
                     _mm_and_si128(kinds.lead, _mm_set1_epi8(static_cast<char>(Pairs::kDigits)))),
        _mm_and_si128(kinds.trail, _mm_set1_epi8(static_cast<char>(separatorSize))));
    // The slot of every place: its byte's for a single byte, the separator's for a trail
    // byte, that of the byte's low 7 bits for a lead byte.
    const __m128i slots =
        _mm_or_si128(_mm_andnot_si128(kinds.trail, _mm_and_si128(block, _mm_set1_epi8(0x7F))),
                     _mm_and_si128(kinds.trail, _mm_set1_epi8(static_cast<char>(kSeparatorSlot))));
    const Placed placed = PutSlots(slots, sizes, out);
    const unsigned char* in = bytes + i;
    for (unsigned leads = layout.leads; leads != 0; leads &= leads - 1) {
      const int k = std::countr_zero(leads);
      // A lead byte at the very end pairs with the terminating zero.
      const unsigned trail = k < 15 || i + 16 < size ? in[k + 1] : 0;
      Pairs::Put(out + placed.starts[k], unsigned{in[k]} << 8 | trail);
    }
    out = placed.end;
    i += 16;
    if ((layout.trails >> 16) != 0) {
      ++i;
      out = singles_.PutSeparator(out);
    }
    return out;
  }
#endif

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

// The boundary after the character that starts at the boundary `p` of `text`.
std::size_t NextBoundary(std::string_view text, std::size_t p) {
  return static_cast<unsigned char>(text[p]) < 0x80 ? p + 1 : std::min(p + 2, text.size());
}

// The last character boundary of `text` at or before `at`. After a byte below 0x80 a
// character always starts, whether that byte was a character or a trail byte; from
// the nearest such place every byte up to `at` is 0x80 or above, so they pair up in
// turn, lead and trail.
std::size_t BoundaryBefore(std::string_view text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && static_cast<unsigned char>(text[start - 1]) >= 0x80) --start;
  return start + ((at - start) & ~std::size_t{1});
}

// Where the pairing of the new text lines up with that of the old one again after
// `change`: walking both texts character by character from their common boundary
// `from`, the first boundaries of the two that lie at the same distance into the
// unchanged rest. Returns them, in the old text and in the new one. At the latest that
// is the end of both.
std::pair<std::size_t, std::size_t> PairingLinesUp(std::string_view oldText,
                                                   std::string_view newText,
                                                   const TextChange& change,
                                                   std::size_t from) {
  const std::size_t oldRest = change.at + change.removed;
  const std::size_t newRest = change.at + change.inserted;
  // Each walk may start at the boundary before the rest, found without walking the
  // changed bytes (a paste of megabytes) one by one.
  std::size_t oldPos = std::max(from, BoundaryBefore(oldText, oldRest));
  std::size_t newPos = std::max(from, BoundaryBefore(newText, newRest));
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

}  // namespace

ResultTooLong::ResultTooLong() : std::length_error("conversion result too long") {}

std::string RadixText(std::uint32_t value, int radix) {
  char digits[kMaxDigits];
  return std::string(digits, WriteRadixDigits(digits, digits + kMaxDigits, value, radix));
}

std::string FormatCode(int code, bool doubleByte) {
  const std::uint32_t value = static_cast<std::uint32_t>(code) & (doubleByte ? 0xFFFFu : 0xFFu);
  return RadixText(value, CodeRadix(g_codeRadix));
}

std::size_t CodesSize(std::string_view input) {
  return CodesSize(input, CodeRadix(g_codeRadix), g_separator);
}

std::size_t CodesSize(std::string_view input, int radix, std::string_view separator) {
  return WithCodeWriter(radix, separator,
                        [&](const auto& writer) { return writer.SizeOf(input, 0, input.size()); });
}

std::string CharsToCodes(const std::string& input) {
  return CharsToCodes(input, CodeRadix(g_codeRadix), g_separator);
}

std::string CharsToCodes(std::string_view input, int radix, std::string_view separator) {
  std::string codes;
  CharsToCodes(input, radix, separator, codes);
  return codes;
}

void CharsToCodes(std::string_view input, std::string& codes) {
  CharsToCodes(input, CodeRadix(g_codeRadix), g_separator, codes);
}

void CharsToCodes(std::string_view input, int radix, std::string_view separator,
                  std::string& codes) {
  WithCodeWriter(radix, separator, [&](const auto& writer) {
    WriteCodes(writer, input, 0, input.size(), writer.SizeOf(input, 0, input.size()), codes);
  });
}

void CharsToCodes(std::string_view input, TextBuffer& codes) {
  WithCodeWriter([&](const auto& writer) {
    char* out = codes.Reserve(writer.RoomFor(input), 0);
    std::size_t i = 0;
    codes.SetSize(static_cast<std::size_t>(writer.Write(input, i, input.size(), out) - out));
  });
}

TextChange ChangeBetween(std::string_view oldText, std::string_view newText) {
  const auto [start, end] = base::CommonEndsOf(oldText, newText);
  return {start, oldText.size() - start - end, newText.size() - start - end};
}

CodesChange ReconvertCodes(std::string_view oldText, std::string_view newText,
                           const TextChange& change, std::size_t oldCodesSize,
                           std::string& codes) {
  return WithCodeWriter([&](const auto& writer) {
    const std::size_t from = BoundaryBefore(newText, change.at);
    const auto [oldEnd, newEnd] = PairingLinesUp(oldText, newText, change, from);
    // The codes before `from` are the same in both texts: their size is counted from
    // whichever end of the old text is nearer.
    const std::size_t codesFrom = from <= oldText.size() - from
                                      ? writer.SizeOf(oldText, 0, from)
                                      : oldCodesSize - writer.SizeOf(oldText, from, oldText.size());
    const std::size_t removed = writer.SizeOf(oldText, from, oldEnd);
    const std::size_t size = writer.SizeOf(newText, from, newEnd);
    if (size > kMaxResultSize - (oldCodesSize - removed)) throw ResultTooLong();
    WriteCodes(writer, newText, from, newEnd, size, codes);
    return CodesChange{codesFrom, removed};
  });
}
