// The SSE2 code writer and size count: 16 bytes of the input at a time, for processors
// with SSE2 but not SSSE3 (chosen at run time, base/simd.h), and for the rest the newer
// writers leave (a text shorter than their blocks, the codes without digits). Each gives
// byte for byte what the scalar writer in char_codes.cpp gives.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/simd.h"
#include "engine/code_tables.h"

#if defined(TARVIK_HAS_SSE2_PATH)

namespace char_codes {
namespace {

template <class Pairs>
class Sse2Codes {
 public:
  static constexpr unsigned kRadix = Pairs::kRadix;

  explicit Sse2Codes(const SingleByteCodes& singles) : singles_(singles) {}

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
  TARVIK_SSE2 static void CountRunsSse2(const unsigned char* bytes, std::size_t& i, std::size_t to,
                                        std::uint64_t& codes, std::uint64_t& digits) {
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
    while (i + 16 <= to) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      // Signed, a byte of 0x80 or above is below 0x10 too: all 16 above 0x0F are 16
      // bytes 0x10 to 0x7F.
      if (hexadecimalPairs &&
          _mm_movemask_epi8(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x0F))) == 0xFFFF) {
        out = PutHexadecimalRun(block, separator, out);
        i += 16;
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

  const SingleByteCodes& singles_;
};

}  // namespace

template <class Pairs>
TARVIK_SSE2 void CountBlocksSse2(const unsigned char* bytes, std::size_t& i, std::size_t to,
                                 std::uint64_t& codes, std::uint64_t& digits) {
  Sse2Codes<Pairs>::CountRunsSse2(bytes, i, to, codes, digits);
}

template <class Pairs>
TARVIK_SSE2 Progress WriteBlocksSse2(const SingleByteCodes& singles, const unsigned char* bytes,
                                     std::size_t i, std::size_t to, std::size_t size, char* out) {
  return Sse2Codes<Pairs>(singles).WriteRunsSse2(bytes, i, to, size, out);
}

template void CountBlocksSse2<BinaryPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksSse2<OctalPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksSse2<DecimalPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksSse2<HexadecimalPairs>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template void CountBlocksSse2<NoDigits>(const unsigned char*, std::size_t&, std::size_t, std::uint64_t&, std::uint64_t&);
template Progress WriteBlocksSse2<BinaryPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSse2<OctalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSse2<DecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSse2<HexadecimalPairs>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);
template Progress WriteBlocksSse2<NoDigits>(const SingleByteCodes&, const unsigned char*, std::size_t, std::size_t, std::size_t, char*);

}  // namespace char_codes

#endif
