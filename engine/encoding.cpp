// The encodings: names, and characters read and written behind a run-time choice.

#include "engine/encoding.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/encoding_chars.h"
#include "engine/encoding_tables.h"

namespace encoding_chars {

namespace {

// Turns a decoding table into an encoding one. `pairs` has a row for each lead byte from 0x81 on
// with `trails` cells in it, and a cell of 0 holds no character. For lead 0x81 and trail 0x80,
// GbTrailIndex gives 63, so cell 63 names the character whose code becomes 0x8180. Leads and
// trails go upwards, so the first code stored for a character is its lowest.
BmpCodes InverseOf(const std::uint16_t* pairs, unsigned trails, int (*trailIndex)(unsigned)) {
  BmpCodes codes{};
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const int t = trailIndex(trail);
      if (t < 0) continue;
      const std::uint16_t ch = pairs[(lead - 0x81) * trails + static_cast<unsigned>(t)];
      // Of two codes of one character, the lower one, unless a table says otherwise.
      if (ch != 0 && codes[ch] == 0) codes[ch] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
  }
  return codes;
}

// Binary search in ranges that must ascend by the member `key` points to. With keys 0, 10 and 20
// and the value 10, upper_bound stops at 20 and the range before it, 10, is the result; a value
// past the last key gives the last range.
template <class Range>
const Range& LastAtOrBelow(const Range* ranges, unsigned count, std::uint32_t Range::*key, std::uint32_t value) {
  // The first range starts at 0 in both orders, so there is always one.
  const Range* after = std::upper_bound(ranges, ranges + count, value,
                                        [key](std::uint32_t v, const Range& r) { return v < r.*key; });
  return after[-1];
}

}  // namespace

const BmpCodes& GbkCodes() {
  static const BmpCodes codes = [] {
    BmpCodes c = InverseOf(encoding_tables::kGbkPairs, encoding_tables::kGbTrails, GbTrailIndex);
    // The loop in InverseOf starts at lead 0x81, so it cannot produce this one-byte code. PutCode
    // writes a code below 0x100 as a single byte, which Read for gbk turns back into U+20AC.
    c[0x20AC] = 0x80;
    return c;
  }();
  return codes;
}

const BmpCodes& Big5Codes() {
  static const BmpCodes codes = [] {
    BmpCodes c = InverseOf(encoding_tables::kBig5Pairs, encoding_tables::kBig5Trails, Big5TrailIndex);
    c[0x80] = 0x80;
    // Has to run after InverseOf, because these entries replace the lowest code chosen there.
    for (unsigned i = 0; i < encoding_tables::kBig5PreferredCount; ++i)
      c[encoding_tables::kBig5Preferred[i].codePoint] = encoding_tables::kBig5Preferred[i].code;
    return c;
  }();
  return codes;
}

// A 0 here does not mean that the character cannot be written: Write for gb18030 then takes the
// four-byte code from Gb18030FourBytePointer.
const BmpCodes& Gb18030PairCodes() {
  static const BmpCodes codes =
      InverseOf(encoding_tables::kGb18030Pairs, encoding_tables::kGbTrails, GbTrailIndex);
  return codes;
}

// Inside a range, pointers and code points rise in step: if a range starts at pointer 100 and
// U+0500, pointer 103 is U+0503. The upper limit is not checked here; Read compares the pointer
// with kBmpPointers first.
char32_t Gb18030FourByteChar(std::uint32_t pointer) {
  using encoding_tables::FourByteRange;
  const FourByteRange& r = LastAtOrBelow(encoding_tables::kGb18030FourByPointer,
                                         encoding_tables::kGb18030FourByPointerCount, &FourByteRange::pointer, pointer);
  return r.codePoint + (pointer - r.pointer);
}

// The same mapping backwards, over a table sorted by code point. Write looks in the pair table
// first, so only characters without a two-byte code get here.
std::uint32_t Gb18030FourBytePointer(char32_t ch) {
  using encoding_tables::FourByteRange;
  const FourByteRange& r =
      LastAtOrBelow(encoding_tables::kGb18030FourByCodePoint, encoding_tables::kGb18030FourByCodePointCount,
                    &FourByteRange::codePoint, static_cast<std::uint32_t>(ch));
  return r.pointer + (static_cast<std::uint32_t>(ch) - r.codePoint);
}

}  // namespace encoding_chars

namespace {

struct NamedEncoding {
  const char* name;
  Encoding encoding;
};

// Names as FindEncoding compares them: lower case, without "-" and "_".
constexpr NamedEncoding kNames[] = {
    {"gbk", Encoding::kGbk},           {"cp936", Encoding::kGbk},         {"936", Encoding::kGbk},
    {"ms936", Encoding::kGbk},         {"windows936", Encoding::kGbk},    {"gb18030", Encoding::kGb18030},
    {"big5", Encoding::kBig5},         {"cp950", Encoding::kBig5},        {"950", Encoding::kBig5},
    {"ms950", Encoding::kBig5},        {"windows950", Encoding::kBig5},   {"utf8", Encoding::kUtf8},
    {"utf16le", Encoding::kUtf16Le},   {"utf16be", Encoding::kUtf16Be},   {"unicode", Encoding::kUnicode},
    {"utf32be", Encoding::kUnicode},   {"ucs4", Encoding::kUnicode},
};

}  // namespace

std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kGbk: return "gbk";
    case Encoding::kGb18030: return "gb18030";
    case Encoding::kBig5: return "big5";
    case Encoding::kUtf8: return "utf-8";
    case Encoding::kUtf16Le: return "utf-16le";
    case Encoding::kUtf16Be: return "utf-16be";
    // Leaves the switch so that the return below it also serves a value outside the enumeration.
    case Encoding::kUnicode: break;
  }
  return "unicode";
}

// "UTF-16_LE" becomes "utf16le" before the comparison. Spaces are kept, so a name with one matches
// nothing, and neither does an empty name.
std::optional<Encoding> FindEncoding(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const NamedEncoding& n : kNames)
    if (key == n.name) return n.encoding;
  return std::nullopt;
}

CharRead ReadChar(Encoding encoding, const unsigned char* bytes, std::size_t size) {
  // `e` is an integral_constant, so its value can be a template argument although the encoding is
  // known only at run time.
  return encoding_chars::WithEncoding(encoding, [&](auto e) { return encoding_chars::Read<e.value>(bytes, size); });
}

std::size_t WriteChar(Encoding encoding, char32_t ch, unsigned char* out) {
  return encoding_chars::WithEncoding(encoding, [&](auto e) { return encoding_chars::Write<e.value>(ch, out); });
}

char32_t ReplacementChar(Encoding encoding) {
  return encoding == Encoding::kGbk || encoding == Encoding::kBig5 ? U'?' : U'\uFFFD';
}

namespace {

// Converts from the start of `block` until its end or the first character it cannot take. What was
// converted before that point stays in `out`, and the returned count ends just before that
// character.
template <Encoding From, Encoding To>
TextProgress ConvertBlock(std::string_view block, bool last, std::uint64_t offset, std::string& out) {
  // `block` must not view `out`: the resize below may move the string's storage while `bytes`
  // still points to the old place.
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  const std::size_t start = out.size();
  // Room for the longest result; cut to what was written at the end.
  out.resize(start + size * kMaxCharBytes);
  auto* to = reinterpret_cast<unsigned char*>(out.data() + start);
  std::size_t i = 0;
  std::optional<BadText> bad;
  // UTF-8 text into a code page, the command line's most common conversion: the
  // three-byte characters of Chinese text are read and looked up in place; any other
  // character takes the general step.
  constexpr bool kUtf8ToCodePage = From == Encoding::kUtf8 && (To == Encoding::kGbk || To == Encoding::kBig5);
  const encoding_chars::BmpCodes* codes = nullptr;
  // Fetched once before the loop, so that the fast path indexes the table directly.
  if constexpr (kUtf8ToCodePage)
    codes = To == Encoding::kGbk ? &encoding_chars::GbkCodes() : &encoding_chars::Big5Codes();
  // `i` is at the start of a character on each turn, so in these encodings a byte below 0x80 there
  // is a whole ASCII character, never a trail byte. In the UTF-16 and four-byte forms it is only
  // part of a unit.
  constexpr bool kAsciiAsIs = From != Encoding::kUtf16Le && From != Encoding::kUtf16Be &&
                              From != Encoding::kUnicode && To != Encoding::kUtf16Le &&
                              To != Encoding::kUtf16Be && To != Encoding::kUnicode;
  while (i < size) {
    if (kAsciiAsIs && bytes[i] < 0x80) {
      *to++ = bytes[i++];
      continue;
    }
    if constexpr (kUtf8ToCodePage) {
      if (i + 3 <= size) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        // E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = U+4E2D. The value means something only once the
        // test below has accepted the three bytes; it is at most 0xFFFF, so it stays inside the
        // table.
        const char32_t ch = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
        // Overlong forms and surrogates are left to the general step, which refuses them.
        if ((b0 & 0xF0) == 0xE0 && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && ch >= 0x800 &&
            (ch < 0xD800 || ch >= 0xE000)) {
          // Without a code the character goes on to the general step, where Write returns 0 and
          // the failure is reported.
          if (const std::uint16_t code = (*codes)[ch]; code != 0) {
            to += encoding_chars::PutCode(code, to);
            i += 3;
            continue;
          }
        }
      }
    }
    const CharRead r = encoding_chars::Read<From>(bytes + i, size - i);
    if (r.status == ReadStatus::kIncomplete) {
      // An incomplete character has at most three bytes here, so the length fits. When more text
      // is to come this is no error, and the bytes are simply not counted as read.
      if (last) bad = BadText{BadText::kIncomplete, offset + i, static_cast<std::uint8_t>(size - i), 0};
      break;
    }
    if (r.status == ReadStatus::kNotAChar) {
      bad = BadText{BadText::kNotAChar, offset + i, r.length, 0};
      break;
    }
    const std::size_t n = encoding_chars::Write<To>(r.ch, to);
    if (n == 0) {
      bad = BadText{BadText::kCannotHold, offset + i, r.length, r.ch};
      break;
    }
    to += n;
    i += r.length;
  }
  // The difference is taken from the start of the string, so it includes what `out` held before
  // the call.
  out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(to) - out.data()));
  return {i, bad};
}

}  // namespace

TextProgress TextConverter::Append(std::string_view block, bool last, std::string& out) {
  // The two nested choices pick one ConvertBlock instantiation for the pair of encodings, once for
  // each block instead of for each character.
  const TextProgress progress = encoding_chars::WithEncoding(from_, [&](auto from) {
    return encoding_chars::WithEncoding(
        to_, [&](auto to) { return ConvertBlock<from.value, to.value>(block, last, offset_, out); });
  });
  // Counts only the bytes taken. If a block of 10 bytes ends with 2 bytes of an unfinished
  // character, 8 are added, and the next block must begin with those 2 for the reported offsets to
  // stay right.
  offset_ += progress.read;
  return progress;
}
