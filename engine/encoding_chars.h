// The characters of each encoding as inline templates, for the conversion loops of the
// engine (engine/code_writers.cpp, engine/code_reader.cpp), which are instantiated once
// per encoding. engine/encoding.h has the same functions behind a run-time choice.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/encoding.h"
#include "engine/encoding_tables.h"

namespace encoding_chars {

// The code of every BMP code point in a double-byte encoding (0 for none; a code below
// 0x100 is one byte), made once from the generated tables on first use.
using BmpCodes = std::array<std::uint16_t, 0x10000>;
const BmpCodes& GbkCodes();
const BmpCodes& Big5Codes();
// The GB18030 two-byte codes of BMP code points; the others have four bytes.
const BmpCodes& Gb18030PairCodes();

// The code point of a GB18030 four-byte code's pointer in the BMP (below kBmpPointers),
// and the pointer of a BMP code point without a two-byte code.
char32_t Gb18030FourByteChar(std::uint32_t pointer);
std::uint32_t Gb18030FourBytePointer(char32_t ch);

inline constexpr CharRead kChar1(char32_t ch) { return {ReadStatus::kChar, 1, ch}; }
inline constexpr CharRead kBad(std::uint8_t length) { return {ReadStatus::kNotAChar, length, 0}; }
inline constexpr CharRead kIncomplete = {ReadStatus::kIncomplete, 0, 0};

// The index of a GBK or GB18030 trail byte (0x40-0x7E, 0x80-0xFE), or -1.
inline int GbTrailIndex(unsigned t) {
  if (t < 0x40 || t == 0x7F || t == 0xFF) return -1;
  return static_cast<int>(t < 0x7F ? t - 0x40 : t - 0x41);
}

inline int Big5TrailIndex(unsigned t) {
  if (t >= 0x40 && t <= 0x7E) return static_cast<int>(t - 0x40);
  if (t >= 0xA1 && t <= 0xFE) return static_cast<int>(t - 0xA1 + 63);
  return -1;
}

// A lead byte whose trail is no trail: an ASCII trail is a character of its own, so
// only the lead is bad; otherwise both are.
inline CharRead BadPair(unsigned trail) { return kBad(trail < 0x80 ? 1 : 2); }

template <Encoding E>
CharRead Read(const unsigned char* p, std::size_t n);

template <>
inline CharRead Read<Encoding::kGbk>(const unsigned char* p, std::size_t n) {
  const unsigned b = p[0];
  if (b < 0x80) return kChar1(b);
  if (b == 0x80) return kChar1(0x20AC);
  if (b == 0xFF) return kBad(1);
  if (n < 2) return kIncomplete;
  const int t = GbTrailIndex(p[1]);
  const char32_t ch = t < 0 ? 0 : encoding_tables::kGbkPairs[(b - 0x81) * encoding_tables::kGbTrails + t];
  return ch != 0 ? CharRead{ReadStatus::kChar, 2, ch} : BadPair(p[1]);
}

template <>
inline CharRead Read<Encoding::kBig5>(const unsigned char* p, std::size_t n) {
  const unsigned b = p[0];
  if (b <= 0x80) return kChar1(b);
  if (b == 0xFF) return kBad(1);
  if (n < 2) return kIncomplete;
  const int t = Big5TrailIndex(p[1]);
  const char32_t ch = t < 0 ? 0 : encoding_tables::kBig5Pairs[(b - 0x81) * encoding_tables::kBig5Trails + t];
  return ch != 0 ? CharRead{ReadStatus::kChar, 2, ch} : BadPair(p[1]);
}

inline bool IsGbDigit(unsigned b) { return b >= 0x30 && b <= 0x39; }
inline bool IsGbLead(unsigned b) { return b >= 0x81 && b <= 0xFE; }

// The first four-byte code of the planes above the BMP, 90 30 81 30, as a pointer.
inline constexpr std::uint32_t kSupplementaryPointer = 189000;

template <>
inline CharRead Read<Encoding::kGb18030>(const unsigned char* p, std::size_t n) {
  const unsigned b = p[0];
  if (b < 0x80) return kChar1(b);
  if (!IsGbLead(b)) return kBad(1);
  if (n < 2) return kIncomplete;
  if (!IsGbDigit(p[1])) {
    const int t = GbTrailIndex(p[1]);
    const char32_t ch = t < 0 ? 0 : encoding_tables::kGb18030Pairs[(b - 0x81) * encoding_tables::kGbTrails + t];
    return ch != 0 ? CharRead{ReadStatus::kChar, 2, ch} : BadPair(p[1]);
  }
  // Four bytes: lead, digit, lead, digit. A third or fourth byte that does not fit
  // leaves the lead bad alone: the digit after it is a character.
  if (n < 3) return kIncomplete;
  if (!IsGbLead(p[2])) return kBad(1);
  if (n < 4) return kIncomplete;
  if (!IsGbDigit(p[3])) return kBad(1);
  const std::uint32_t pointer = (b - 0x81) * 12600 + (p[1] - 0x30) * 1260 + (p[2] - 0x81) * 10 + (p[3] - 0x30);
  if (pointer < encoding_tables::kBmpPointers) return {ReadStatus::kChar, 4, Gb18030FourByteChar(pointer)};
  if (pointer >= kSupplementaryPointer && pointer - kSupplementaryPointer < 0x100000)
    return {ReadStatus::kChar, 4, 0x10000 + (pointer - kSupplementaryPointer)};
  return kBad(4);
}

template <>
inline CharRead Read<Encoding::kUtf8>(const unsigned char* p, std::size_t n) {
  const unsigned b = p[0];
  if (b < 0x80) return kChar1(b);
  // The length of the sequence and the range of its second byte, which excludes the
  // overlong forms, the surrogates and the values above U+10FFFF.
  unsigned length;
  unsigned low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return kBad(1);
  }
  char32_t ch = b & (0x7F >> length);
  for (unsigned k = 1; k < length; ++k) {
    if (k >= n) return kIncomplete;
    const unsigned c = p[k];
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return kBad(static_cast<std::uint8_t>(k));
    ch = ch << 6 | (c & 0x3F);
  }
  return {ReadStatus::kChar, static_cast<std::uint8_t>(length), ch};
}

template <bool BigEndian>
inline CharRead ReadUtf16(const unsigned char* p, std::size_t n) {
  if (n < 2) return kIncomplete;
  const auto unit = [&](std::size_t i) -> char32_t {
    return BigEndian ? char32_t{p[i]} << 8 | p[i + 1] : char32_t{p[i + 1]} << 8 | p[i];
  };
  const char32_t first = unit(0);
  if (first < 0xD800 || first >= 0xE000) return {ReadStatus::kChar, 2, first};
  if (first >= 0xDC00) return kBad(2);
  if (n < 4) return kIncomplete;
  const char32_t second = unit(2);
  if (second < 0xDC00 || second >= 0xE000) return kBad(2);
  return {ReadStatus::kChar, 4, 0x10000 + ((first - 0xD800) << 10 | (second - 0xDC00))};
}

template <>
inline CharRead Read<Encoding::kUtf16Le>(const unsigned char* p, std::size_t n) { return ReadUtf16<false>(p, n); }
template <>
inline CharRead Read<Encoding::kUtf16Be>(const unsigned char* p, std::size_t n) { return ReadUtf16<true>(p, n); }

template <>
inline CharRead Read<Encoding::kUnicode>(const unsigned char* p, std::size_t n) {
  if (n < 4) return kIncomplete;
  const char32_t ch = char32_t{p[0]} << 24 | char32_t{p[1]} << 16 | char32_t{p[2]} << 8 | p[3];
  return IsScalarValue(ch) ? CharRead{ReadStatus::kChar, 4, ch} : kBad(4);
}

inline std::size_t PutCode(std::uint16_t code, unsigned char* out) {
  if (code < 0x100) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  out[0] = static_cast<unsigned char>(code >> 8);
  out[1] = static_cast<unsigned char>(code);
  return 2;
}

template <Encoding E>
std::size_t Write(char32_t ch, unsigned char* out);

template <>
inline std::size_t Write<Encoding::kGbk>(char32_t ch, unsigned char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<unsigned char>(ch);
    return 1;
  }
  const std::uint16_t code = ch < 0x10000 ? GbkCodes()[ch] : 0;
  return code == 0 ? 0 : PutCode(code, out);
}

template <>
inline std::size_t Write<Encoding::kBig5>(char32_t ch, unsigned char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<unsigned char>(ch);
    return 1;
  }
  const std::uint16_t code = ch < 0x10000 ? Big5Codes()[ch] : 0;
  return code == 0 ? 0 : PutCode(code, out);
}

inline std::size_t PutFourBytes(std::uint32_t pointer, unsigned char* out) {
  out[3] = static_cast<unsigned char>(0x30 + pointer % 10);
  out[2] = static_cast<unsigned char>(0x81 + pointer / 10 % 126);
  out[1] = static_cast<unsigned char>(0x30 + pointer / 1260 % 10);
  out[0] = static_cast<unsigned char>(0x81 + pointer / 12600);
  return 4;
}

template <>
inline std::size_t Write<Encoding::kGb18030>(char32_t ch, unsigned char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<unsigned char>(ch);
    return 1;
  }
  if (!IsScalarValue(ch)) return 0;
  if (ch >= 0x10000) return PutFourBytes(kSupplementaryPointer + (ch - 0x10000), out);
  const std::uint16_t code = Gb18030PairCodes()[ch];
  return code != 0 ? PutCode(code, out) : PutFourBytes(Gb18030FourBytePointer(ch), out);
}

template <>
inline std::size_t Write<Encoding::kUtf8>(char32_t ch, unsigned char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<unsigned char>(ch);
    return 1;
  }
  if (!IsScalarValue(ch)) return 0;
  if (ch < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | ch >> 6);
    out[1] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | ch >> 12);
    out[1] = static_cast<unsigned char>(0x80 | (ch >> 6 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | ch >> 18);
  out[1] = static_cast<unsigned char>(0x80 | (ch >> 12 & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (ch >> 6 & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
  return 4;
}

template <bool BigEndian>
inline void PutUnit(char32_t unit, unsigned char* out) {
  out[BigEndian ? 0 : 1] = static_cast<unsigned char>(unit >> 8);
  out[BigEndian ? 1 : 0] = static_cast<unsigned char>(unit);
}

template <bool BigEndian>
inline std::size_t WriteUtf16(char32_t ch, unsigned char* out) {
  if (!IsScalarValue(ch)) return 0;
  if (ch < 0x10000) {
    PutUnit<BigEndian>(ch, out);
    return 2;
  }
  PutUnit<BigEndian>(0xD800 + ((ch - 0x10000) >> 10), out);
  PutUnit<BigEndian>(0xDC00 + ((ch - 0x10000) & 0x3FF), out + 2);
  return 4;
}

template <>
inline std::size_t Write<Encoding::kUtf16Le>(char32_t ch, unsigned char* out) { return WriteUtf16<false>(ch, out); }
template <>
inline std::size_t Write<Encoding::kUtf16Be>(char32_t ch, unsigned char* out) { return WriteUtf16<true>(ch, out); }

template <>
inline std::size_t Write<Encoding::kUnicode>(char32_t ch, unsigned char* out) {
  if (!IsScalarValue(ch)) return 0;
  out[0] = 0;
  out[1] = static_cast<unsigned char>(ch >> 16);
  out[2] = static_cast<unsigned char>(ch >> 8);
  out[3] = static_cast<unsigned char>(ch);
  return 4;
}

// Calls `f` with std::integral_constant<Encoding, encoding>: one instantiation of a
// loop per encoding, chosen once.
template <class F>
decltype(auto) WithEncoding(Encoding encoding, F&& f) {
  switch (encoding) {
    case Encoding::kGbk: return f(std::integral_constant<Encoding, Encoding::kGbk>{});
    case Encoding::kGb18030: return f(std::integral_constant<Encoding, Encoding::kGb18030>{});
    case Encoding::kBig5: return f(std::integral_constant<Encoding, Encoding::kBig5>{});
    case Encoding::kUtf8: return f(std::integral_constant<Encoding, Encoding::kUtf8>{});
    case Encoding::kUtf16Le: return f(std::integral_constant<Encoding, Encoding::kUtf16Le>{});
    case Encoding::kUtf16Be: return f(std::integral_constant<Encoding, Encoding::kUtf16Be>{});
    case Encoding::kUnicode: break;
  }
  return f(std::integral_constant<Encoding, Encoding::kUnicode>{});
}

}  // namespace encoding_chars
