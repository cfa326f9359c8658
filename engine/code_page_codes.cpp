// Codes in the code pages faster than the scalar loop: UTF-8 text made GBK or GB18030 a
// block at a time, and the codes of GB18030 text, one code a character, with the
// character-code page's writer.
//
// GB18030 text of one- and two-byte characters is what that writer takes: a byte below
// 0x80 is a character, a byte of 0x80 or above and the byte after it are one. A
// four-byte character (lead, digit, lead, digit) it would write as two pairs, so the
// text is cut there: a scan, 16 bytes at a time, finds where the pairs stop being
// two-byte characters (a pair whose second byte is a digit, or bytes that are no
// character); the writer takes the run before, and the character there is read and
// written on its own.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/simd.h"
#include "engine/code_tables.h"
#include "engine/code_writer.h"
#include "engine/encoding_chars.h"
#include "engine/encoding_tables.h"
#include "engine/fast_codes.h"
#include "engine/string_resize.h"

namespace fast_codes {
namespace {

using namespace char_codes;

// The text is taken this much at a time: what the codes' storage grows by before it is
// cut to their size, and what the made text of a block of UTF-8 takes, stay small.
constexpr std::size_t kPiece = std::size_t{64} << 10;

// The radices the page's writer has digits for, and separators short enough that the
// room for a piece's codes stays small; the scalar loop takes the others.
constexpr std::size_t kLongestSeparator = 64;
bool WriterTakes(int radix, std::string_view separator) {
  return (radix == 2 || radix == 8 || radix == 10 || radix == 16) && separator.size() <= kLongestSeparator;
}

#if defined(TARVIK_HAS_SSE2_PATH)

// ---- GB18030 text's codes -----------------------------------------------------------

// The end of the run of two-byte characters and bytes below 0x80 from `i` (a character
// boundary) on, in blocks of 16 bytes up to `to`: the lead of the first pair that is no
// two-byte character (a lead 0x80 or 0xFF, or a second byte below 0x40, 0x7F or 0xFF,
// which is where a four-byte character's digit stands), or the end of the last block,
// before a lead there whose second byte the blocks do not hold. The pairs are found as
// the page's writer finds them (LayoutAfter in code_tables.h); every GB18030 pair of a
// lead 0x81-0xFE and a second byte 0x40-0x7E or 0x80-0xFE is a character.
TARVIK_SSE2 std::size_t TwoByteRun(const unsigned char* bytes, std::size_t i, std::size_t to) {
  const __m128i lowest = _mm_set1_epi8(0x3F);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i ff = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i x80 = _mm_set1_epi8(static_cast<char>(0x80));
  unsigned carry = 0;  // 1: the block's first byte is the second of a pair
  for (; i + 16 <= to; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const BlockLayout layout = LayoutAfter(static_cast<unsigned>(_mm_movemask_epi8(x)), carry);
    const __m128i isFf = _mm_cmpeq_epi8(x, ff);
    const auto badSecond = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, lowest), x), _mm_cmpeq_epi8(x, del)), isFf)));
    const auto badLead = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, x80), isFf)));
    const unsigned seconds = layout.trails & 0xFFFF;
    const unsigned bad = (badSecond & seconds) | (badLead & layout.leads);
    if (bad != 0) {
      // A bad second byte stands one after its lead: at -1 for the block's first.
      const unsigned leads = (badLead & layout.leads) << 1 | (badSecond & seconds);
      return i + static_cast<std::size_t>(std::countr_zero(leads)) - 1;
    }
    carry = layout.trails >> 16 & 1;
  }
  return i - carry;
}

// Whether the four bytes at `bytes` are a GB18030 character (as encoding_chars::Read
// finds, without looking the character up): lead, digit, lead, digit, of a pointer in
// the BMP's codes or in those of the planes above it.
bool IsFourByteChar(const unsigned char* bytes) {
  using encoding_chars::IsGbDigit;
  using encoding_chars::IsGbLead;
  if (!IsGbLead(bytes[0]) || !IsGbDigit(bytes[1]) || !IsGbLead(bytes[2]) || !IsGbDigit(bytes[3])) return false;
  const std::uint32_t pointer =
      (bytes[0] - 0x81u) * 12600 + (bytes[1] - 0x30u) * 1260 + (bytes[2] - 0x81u) * 10 + (bytes[3] - 0x30u);
  return pointer < encoding_tables::kBmpPointers ||
         pointer - encoding_chars::kSupplementaryPointer < std::uint32_t{0x110000 - 0x10000};
}

// The code of a GB18030 four-byte character, as the scalar loop writes it, at `out`: in
// hexadecimal and binary the digits of its two halves, each a pair's code (0x8130 and
// above), one after the other.
template <class Pairs>
char* PutFourByteCode(const SingleByteCodes& singles, const unsigned char* bytes, char* out) {
  const std::uint32_t high = std::uint32_t{bytes[0]} << 8 | bytes[1];
  const std::uint32_t low = std::uint32_t{bytes[2]} << 8 | bytes[3];
  if constexpr (Pairs::kRadix == 16 || Pairs::kRadix == 2) {
    out = Pairs::Put(Pairs::Put(out, high), low);
  } else {
    out = std::to_chars(out, out + 32, high << 16 | low, Pairs::kRadix).ptr;
  }
  return singles.PutSeparator(out);
}

// Runs shorter than this are written here, character by character as the page's writer
// writes them, without the set-up of its SIMD loops: in text where every few characters
// have four bytes.
constexpr std::size_t kShortRun = 64;

template <class Pairs>
char* PutShortRun(const SingleByteCodes& singles, const unsigned char* bytes, std::size_t i, std::size_t to,
                  char* out) {
  while (i < to) {
    const unsigned b = bytes[i];
    if (b < 0x80) {
      out = singles.PutCode(out, b);
      ++i;
    } else {
      out = singles.PutSeparator(Pairs::Put(out, b << 8 | bytes[i + 1]));
      i += 2;
    }
  }
  return out;
}

template <class Pairs>
std::size_t AppendGb18030CodesWith(const CodeWriter<Pairs>& writer, std::string_view text,
                                   std::string_view separator, std::string& codes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const SingleByteCodes singles(Pairs::kRadix, separator);
  std::size_t i = 0;
  while (i < size) {
    const std::size_t pieceEnd = std::min(size, i + kPiece);
    // A character that starts in the piece ends at most 3 bytes after it.
    const std::size_t start = codes.size();
    ResizeForOverwrite(codes, start + writer.Bound(pieceEnd - i + kMaxCharBytes) + kSlack);
    char* const first = codes.data() + start;
    char* out = first;
    bool stopped = false;
    while (i < pieceEnd) {
      const std::size_t run = TwoByteRun(bytes, i, pieceEnd);
      if (run - i < kShortRun) {
        out = PutShortRun<Pairs>(singles, bytes, i, run, out);
        i = run;
      } else {
        out = writer.Write(text, i, run, out);
      }
      if (i >= pieceEnd) break;
      // A four-byte character, a character the piece's last bytes hold, or no character.
      if (size - i >= 4 && IsFourByteChar(bytes + i)) {
        out = PutFourByteCode<Pairs>(singles, bytes + i, out);
        i += 4;
        continue;
      }
      const CharRead r = encoding_chars::Read<Encoding::kGb18030>(bytes + i, size - i);
      if (r.status != ReadStatus::kChar) {
        stopped = true;
        break;
      }
      out = PutShortRun<Pairs>(singles, bytes, i, i + r.length, out);
      i += r.length;
    }
    codes.resize(start + static_cast<std::size_t>(out - first));
    if (stopped) break;
  }
  return i;
}

// ---- UTF-8 text made GBK or GB18030 ---------------------------------------------------

// The GB18030 four-byte code of every BMP character that has no two-byte one, as its
// pointer (all below 39420), 0 for the others; made on first use.
const std::array<std::uint16_t, 0x10000>& FourBytePointers() {
  static const auto pointers = [] {
    std::array<std::uint16_t, 0x10000> table{};
    const encoding_chars::BmpCodes& pairs = encoding_chars::Gb18030PairCodes();
    for (char32_t ch = 0x80; ch < 0x10000; ++ch) {
      if (pairs[ch] == 0 && IsScalarValue(ch))
        table[ch] = static_cast<std::uint16_t>(encoding_chars::Gb18030FourBytePointer(ch));
    }
    return table;
  }();
  return pointers;
}

// Five three-byte UTF-8 characters at the start of `x` (the 15 bytes are known to be
// valid UTF-8 and their leads 0xE0-0xEF), their code points in the 16-bit words 0 to 4:
// (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F).
TARVIK_SSSE3 inline __m128i FiveCodePoints(__m128i x) {
  const __m128i leadsAndSeconds = _mm_shuffle_epi8(x, _mm_setr_epi8(1, 0, 4, 3, 7, 6, 10, 9, 13, 12, -1, -1, -1, -1, -1, -1));
  const __m128i thirds = _mm_shuffle_epi8(x, _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1));
  const __m128i high = _mm_slli_epi16(_mm_and_si128(leadsAndSeconds, _mm_set1_epi16(0x0F00)), 4);
  const __m128i middle = _mm_slli_epi16(_mm_and_si128(leadsAndSeconds, _mm_set1_epi16(0x003F)), 6);
  return _mm_or_si128(_mm_or_si128(high, middle), _mm_and_si128(thirds, _mm_set1_epi16(0x003F)));
}

// Writes the characters of the valid UTF-8 text that start in [i, to) in `To` at `out`,
// which has room for twice as many bytes and 16 more, and returns the end; `i` ends past
// the last character written. Runs of ASCII are copied 16 bytes at a time, and up to
// five three-byte characters (most of Chinese text) made code points at once, each then
// looked up in the table of the code page's codes, as any other character is. Stops
// before a character that gbk does not have (every character has a GB18030 code).
template <Encoding To>
TARVIK_SSSE3 unsigned char* MakeCodePageText(const unsigned char* bytes, std::size_t& place, std::size_t to,
                                             unsigned char* out) {
  const encoding_chars::BmpCodes& table =
      To == Encoding::kGbk ? encoding_chars::GbkCodes() : encoding_chars::Gb18030PairCodes();
  const __m128i highNibbles = _mm_set1_epi8(static_cast<char>(0xF0));
  const __m128i threeByteLeads = _mm_set1_epi8(static_cast<char>(0xE0));
  // The codes' bytes in the order they are written: high byte first.
  const __m128i bigEndian = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  std::size_t i = place;
  while (i < to) {
    const unsigned b = bytes[i];
    if (b < 0x80) {
      if (i + 16 <= to) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
        const std::size_t ascii = high == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(high));
        out += ascii;
        i += ascii;
        continue;
      }
      *out++ = static_cast<unsigned char>(b);
      ++i;
      continue;
    }
    if ((b & 0xF0) == 0xE0 && i + 16 <= to) {
      // The three-byte characters at the start of the 16 bytes, one to five: their leads
      // stand every third byte.
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      const auto leads =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(x, highNibbles), threeByteLeads)));
      const unsigned chars3 = std::min(static_cast<unsigned>(std::countr_one(leads | ~0x1249u)) / 3, 5u);
      // Their code points, and those of what follows in the other words, which are not
      // written but looked up all the same: every one lies in the table.
      const __m128i chars = FiveCodePoints(x);
      __m128i codes = _mm_cvtsi32_si128(table[static_cast<unsigned>(_mm_extract_epi16(chars, 0))]);
      codes = _mm_insert_epi16(codes, table[static_cast<unsigned>(_mm_extract_epi16(chars, 1))], 1);
      codes = _mm_insert_epi16(codes, table[static_cast<unsigned>(_mm_extract_epi16(chars, 2))], 2);
      codes = _mm_insert_epi16(codes, table[static_cast<unsigned>(_mm_extract_epi16(chars, 3))], 3);
      codes = _mm_insert_epi16(codes, table[static_cast<unsigned>(_mm_extract_epi16(chars, 4))], 4);
      // Each a code of two bytes (not none, nor gbk's euro, 0x80): a high byte. (Only
      // the leads, which the bytes alone give, decide how far the next window is: a
      // count made from the codes would make each window wait for the loads of the
      // one before.)
      const auto oneByte = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(codes, 8), _mm_setzero_si128())));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(codes, bigEndian));
      if ((oneByte & ((1u << 2 * chars3) - 1)) == 0) [[likely]] {
        out += 2 * chars3;
        i += 3 * chars3;
        continue;
      }
      // The characters before the first without a code of two bytes.
      const unsigned count = static_cast<unsigned>(std::countr_zero(oneByte)) / 2;
      out += 2 * count;
      i += 3 * count;
      if (count != 0) continue;
    }
    char32_t ch;
    unsigned length;
    if (b >= 0xE0) {
      if (b >= 0xF0) {
        if constexpr (To == Encoding::kGbk) break;
        ch = (b & 0x07) << 18 | (bytes[i + 1] & 0x3F) << 12 | (bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
        out += encoding_chars::PutFourBytes(encoding_chars::kSupplementaryPointer + (ch - 0x10000), out);
        i += 4;
        continue;
      }
      ch = (b & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
      length = 3;
    } else {
      ch = (b & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
      length = 2;
    }
    const std::uint16_t code = table[ch];
    if (code != 0) {
      out += encoding_chars::PutCode(code, out);
    } else if constexpr (To == Encoding::kGb18030) {
      out += encoding_chars::PutFourBytes(FourBytePointers()[ch], out);
    } else {
      break;
    }
    i += length;
  }
  place = i;
  return out;
}

// Appends to `out` the piece of the UTF-8 text from `i` on made `To` text: as far as its
// blocks are valid UTF-8, and before a character gbk does not have (`stopped`). Returns
// how far it got, a character boundary.
template <Encoding To>
std::size_t AppendPiece(const unsigned char* bytes, std::size_t i, std::size_t size, std::string& out,
                        bool& stopped) {
  const std::size_t valid = ValidUtf8BlocksWidest(bytes, i, std::min(size, i + kPiece));
  stopped = valid == i;
  if (stopped) return i;
  const std::size_t start = out.size();
  ResizeForOverwrite(out, start + 2 * (valid - i) + 16);
  auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
  std::size_t end = i;
  out.resize(start + static_cast<std::size_t>(MakeCodePageText<To>(bytes, end, valid, first) - first));
  stopped = end < valid;
  return end;
}

#endif

}  // namespace

std::size_t AppendGb18030Codes(std::string_view text, int radix, std::string_view separator, std::string& codes) {
#if defined(TARVIK_HAS_SSE2_PATH)
  if (!simd::HasSse2() || !WriterTakes(radix, separator)) return 0;
  return WithCodeWriter(radix, separator, [&](const auto& writer) {
    return AppendGb18030CodesWith(writer, text, separator, codes);
  });
#else
  (void)text, (void)radix, (void)separator, (void)codes;
  return 0;
#endif
}

std::size_t AppendGbkText(std::string_view utf8, std::string& gbk) {
#if defined(TARVIK_HAS_SSE2_PATH)
  if (!simd::HasSsse3()) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t i = 0;
  for (bool stopped = false; !stopped && i < utf8.size();)
    i = AppendPiece<Encoding::kGbk>(bytes, i, utf8.size(), gbk, stopped);
  return i;
#else
  (void)utf8, (void)gbk;
  return 0;
#endif
}

std::size_t AppendGb18030CodesOfUtf8(std::string_view utf8, int radix, std::string_view separator,
                                     std::string& codes, std::string& scratch) {
#if defined(TARVIK_HAS_SSE2_PATH)
  if (!simd::HasSsse3() || !WriterTakes(radix, separator)) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  return WithCodeWriter(radix, separator, [&](const auto& writer) {
    std::size_t i = 0;
    for (bool stopped = false; !stopped && i < utf8.size();) {
      scratch.clear();
      i = AppendPiece<Encoding::kGb18030>(bytes, i, utf8.size(), scratch, stopped);
      // Whole characters, every one GB18030's: the codes take them all.
      AppendGb18030CodesWith(writer, scratch, separator, codes);
    }
    return i;
  });
#else
  (void)utf8, (void)radix, (void)separator, (void)codes, (void)scratch;
  return 0;
#endif
}

}  // namespace fast_codes
