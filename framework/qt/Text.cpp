// The text boundary: the program's text and Qt's Unicode. GBK characters as Qt's own
// GBK codec (ICU) converts them; a character GBK lacks as its four-byte code
// (engine/program_text.h), both ways, so that nothing typed, pasted or loaded becomes
// "?"; a broken character (a lead byte that begins no character) shows as U+FFFD, one
// unit, so that a box's text and what Qt shows of it have the same characters; a lone
// surrogate becomes "?". The byte rules are the shared ones (framework/text/Gbk.h).
//
// Texts of megabytes cross here (Paste, Copy), and the codec takes about 7 ns a
// character. So the conversions run here, on tables that hold what the codec gives for
// each character, filled from the codec itself a part at a time when a text first has a
// character of that part: the same bytes and characters, for every text, at the cost of
// a table look-up. Runs of ASCII, which the codec keeps as they are, are copied 8 or
// 16 at a time. What a table cannot hold goes its own way: a character GBK lacks and a
// surrogate pair through the engine's GB18030 tables, and any character the codec would
// not make one piece of through the codec in its context.
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/simd.h"
#include "engine/program_text.h"
#include "framework/Text.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"
#include "framework/text/Gbk.h"

namespace qtbackend {
namespace {

constexpr auto kStateless = QStringConverter::Flag::Stateless;

QStringDecoder& GbkDecoder() {
  static QStringDecoder decoder("GBK", kStateless);
  return decoder;
}

QStringEncoder& GbkEncoder() {
  static QStringEncoder encoder("GBK", kStateless);
  return encoder;
}

QByteArray EncodedByCodec(const char16_t* units, std::size_t count) {
  return GbkEncoder().encode(QStringView(units, static_cast<qsizetype>(count)));
}

QString DecodedByCodec(std::string_view gbk) {
  return GbkDecoder().decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

std::u16string_view UnitsOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// What a broken character shows as: the replacement character, which GBK cannot hold
// (it goes back as "?"). The box keeps the byte itself.
constexpr char16_t kBrokenCharUnit = u'\uFFFD';

// What the codec makes of each 16-bit character, as a code: below 0x100 that one byte
// (ASCII is itself), 0x8100 or above a lead byte and its trail byte (the first byte
// first), or one of the marks between, which leave the character to the slower path.
// A page of 256 characters is filled on the first look-up of one of them, from one
// call of the codec on the page's characters, each followed by a line feed (which no
// GBK character's bytes hold) that tells the pieces apart.
class GbkCodes {
 public:
  static constexpr std::uint16_t kByCodec = 0x101;    // not one piece of 1 or 2 bytes
  static constexpr std::uint16_t kSurrogate = 0x102;  // goes with its neighbours
  static constexpr std::uint16_t kNotFilled = 0x103;
  static constexpr std::uint16_t kEnd = 0x104;        // a zero byte: the text ends
  // GBK lacks it (the codec puts "?" for it, or leaves it out): its four-byte code
  static constexpr std::uint16_t kNotInGbk = 0x105;

  // Whether a code is one or two bytes to copy, not a mark (one comparison, so that a
  // loop over mixed text has no branch that is hard to guess).
  static constexpr bool IsBytes(std::uint16_t code) { return static_cast<std::uint16_t>(code - 0x100) >= 0x8000; }

  std::uint16_t operator[](char16_t unit) const { return m_codes[unit] ^ kNotFilled; }

  // Fills the page of `unit`, which is not filled yet.
  void Fill(char16_t unit) {
    const unsigned page = unit >> 8;
    if (page >= 0xD8 && page <= 0xDF) {
      for (unsigned low = 0; low < 256; ++low) Set(page << 8 | low, kSurrogate);
      return;
    }
    // Page 0 holds the line feed itself; its ASCII is known.
    const unsigned first = page == 0 ? 0x80 : 0;
    if (page == 0) {
      Set(0, kEnd);
      for (unsigned c = 1; c < 0x80; ++c) Set(c, static_cast<std::uint16_t>(c));
    }
    std::u16string probe;
    probe.reserve(2 * (256 - first));
    for (unsigned low = first; low < 256; ++low) {
      probe += static_cast<char16_t>(page << 8 | low);
      probe += u'\n';
    }
    const QByteArray bytes = EncodedByCodec(probe.data(), probe.size());
    std::array<std::uint16_t, 256> codes{};
    unsigned low = first;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '\n') continue;
      if (low < 256) {
        codes[low] = CodeOf(QByteArrayView(bytes.constData() + start, i - start));
        // The codec's "?" for a character it cannot hold.
        if (codes[low] == '?' && (page << 8 | low) != '?') codes[low] = kNotInGbk;
      }
      ++low;
      start = i + 1;
    }
    const bool whole = low == 256 && start == bytes.size();
    for (unsigned c = first; c < 256; ++c) Set(page << 8 | c, whole ? codes[c] : kByCodec);
  }

 private:
  void Set(unsigned unit, std::uint16_t code) { m_codes[unit] = code ^ kNotFilled; }

  static std::uint16_t CodeOf(QByteArrayView piece) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(piece[i]); };
    if (piece.empty()) return kNotInGbk;
    if (piece.size() == 1) return byte(0) == 0 ? kEnd : byte(0);
    if (piece.size() == 2 && byte(0) >= 0x81) return static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
    return kByCodec;
  }

  // Held as code ^ kNotFilled, so that the table starts out all zero and costs
  // nothing (no memory either) until a page of it is filled.
  std::array<std::uint16_t, 65536> m_codes{};
};

// What the codec makes of each GBK character that is not ASCII: a lead byte and a trail
// byte at (lead << 8 | trail), the euro sign 0x80 and 0xFF at their own byte; zero
// where the codec would not make one UTF-16 unit of it. Filled a lead byte's 190 pairs
// at a time (0x80 and 0xFF with lead 0), as the codes above.
class GbkChars {
 public:
  char16_t Of(unsigned code) {
    const unsigned lead = code >> 8;
    if (!m_filled[lead]) Fill(lead);
    return m_units[code];
  }

 private:
  void Fill(unsigned lead) {
    std::string probe;
    std::array<unsigned, 191> codes{};
    std::size_t count = 0;
    const auto add = [&](unsigned code) {
      if (code > 0xFF) probe += static_cast<char>(code >> 8);
      probe += static_cast<char>(code & 0xFF);
      probe += '\n';
      codes[count++] = code;
    };
    if (lead == 0) {
      add(0x80);
      add(0xFF);
    } else {
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (gbk::IsTrailByte(static_cast<unsigned char>(trail))) add(lead << 8 | trail);
      }
    }
    const QString units = DecodedByCodec(probe);
    std::array<char16_t, 191> pieces{};
    std::size_t piece = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < units.size(); ++i) {
      if (units[i] != u'\n') continue;
      if (piece < count && i - start == 1) pieces[piece] = units[start].unicode();
      ++piece;
      start = i + 1;
    }
    const bool whole = piece == count && start == units.size();
    for (std::size_t i = 0; i < count; ++i) m_units[codes[i]] = whole ? pieces[i] : char16_t{0};
    m_filled[lead] = true;
  }

  std::array<char16_t, 65536> m_units{};
  std::array<bool, 256> m_filled{};
};

// The tables live as long as the program; the boundary is used on its one thread.
GbkCodes& Codes() {
  static GbkCodes codes;
  return codes;
}

GbkChars& Chars() {
  static GbkChars chars;
  return chars;
}

// ---- ASCII runs -----------------------------------------------------------------------

#if defined(TARVIK_HAS_SSE2_PATH)
// Copies the ASCII bytes at the start of `bytes` sixteen at a time, while sixteen are
// left of `count`, to `to`, which has room for `count`; returns how many it copied,
// stopping at the first byte of 0x80 or above.
TARVIK_SSE2 std::size_t CopyAsciiBytesSse2(const char* bytes, std::size_t count, char16_t* to) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi8(v, zero));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(high));
  }
  return i;
}
#endif

// Copies the ASCII bytes at the start of `bytes` (which hold no zero), at most
// `count`, as UTF-16 units to `to`, which has room for `count`; returns how many.
std::size_t CopyAsciiBytes(const char* bytes, std::size_t count, char16_t* to) {
  std::size_t i = 0;
#if defined(TARVIK_HAS_SSE2_PATH)
  if (simd::HasSse2()) {
    i = CopyAsciiBytesSse2(bytes, count, to);
    if (i + 16 <= count) return i;  // it stopped at a byte of 0x80 or above
  }
#endif
  for (; i < count && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) to[i] = static_cast<char16_t>(bytes[i]);
  return i;
}

// ---- the two directions ---------------------------------------------------------------

// Writes the bytes of one unit whose code is bytes (IsBytes): a code's two bytes are
// written in any case and `at` moves on by one or two, which keeps a loop over mixed
// text free of branches that are hard to guess.
inline void PutCode(std::uint16_t code, char* to, std::size_t& at) {
  const unsigned pair = code >> 15;  // 1 for a lead and a trail byte, 0 for one byte
  to[at] = static_cast<char>(code >> (8 * pair));
  to[at + 1] = static_cast<char>(code);
  at += 1 + pair;
}

// Copies the codes of `units` that are bytes, at most `count`, to `to`, which has room
// for two bytes a unit and 16 more; returns how many units it copied and moves `at`
// past their bytes.
std::size_t CopyCodesOneByOne(const GbkCodes& codes, const char16_t* units, std::size_t count, char* to,
                              std::size_t& at) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t code = codes[units[i]];
    if (!GbkCodes::IsBytes(code)) return i;
    PutCode(code, to, at);
  }
  return count;
}

#if defined(TARVIK_HAS_SSE2_PATH)
// The same, eight units at a time: eight of ASCII (but U+0000) are stored at once,
// any other eight one by one. (Taking only the ASCII at the start of each eight makes
// every step wait for the one before.)
TARVIK_SSE2 std::size_t CopyCodesSse2(const GbkCodes& codes, const char16_t* units, std::size_t count, char* to,
                                      std::size_t& at) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, zero), _mm_cmpeq_epi16(_mm_and_si128(v, high), zero));
    if (_mm_movemask_epi8(plain) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to + at), _mm_packus_epi16(v, v));
      at += 8;
      continue;
    }
    const std::size_t copied = CopyCodesOneByOne(codes, units + i, 8, to, at);
    if (copied < 8) return i + copied;
  }
  return i + CopyCodesOneByOne(codes, units + i, count - i, to, at);
}
#endif

std::size_t CopyCodes(const GbkCodes& codes, const char16_t* units, std::size_t count, char* to, std::size_t& at) {
#if defined(TARVIK_HAS_SSE2_PATH)
  if (simd::HasSse2()) return CopyCodesSse2(codes, units, count, to, at);
#endif
  return CopyCodesOneByOne(codes, units, count, to, at);
}

// The GBK bytes of `units` up to the first zero byte, as the codec gives them.
std::string Encode(std::u16string_view units) {
  const std::size_t n = units.size();
  // ASCII takes one byte, any other character mostly two (a surrogate pair two units
  // and four bytes), unless the codec gives more for one or GBK lacks it. The storage for that is taken
  // at once, but written (and so made memory) only a part at a time, ahead of the
  // conversion: what the text does not need is never touched, and no pass counts it
  // first.
  constexpr std::size_t kPart = 16384;
  constexpr std::size_t kSpare = 16;  // CopyCodes stores up to 8 bytes at a time
  std::string out;
  out.reserve(2 * n + kSpare);
  std::size_t at = 0;
  const auto make_room = [&](std::size_t bytes) {
    if (out.size() < at + bytes + kSpare) out.resize(at + bytes + kSpare);
  };
  // Appends what the codec makes of some units in their context; false where it gave a
  // zero byte.
  const auto append = [&](std::u16string_view piece) {
    const QByteArray encoded = EncodedByCodec(piece.data(), piece.size());
    const std::string_view bytes =
        gbk::UpToZero(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
    make_room(bytes.size());
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += bytes.size();
    return bytes.size() == static_cast<std::size_t>(encoded.size());
  };
  // Appends the four-byte code of a character GBK lacks.
  const auto appendFourBytes = [&](char32_t ch) {
    make_room(kMaxCharBytes);
    at += WriteProgramChar(ch, reinterpret_cast<unsigned char*>(out.data()) + at);
  };
  GbkCodes& codes = Codes();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t part = std::min(n - i, kPart);
    make_room(2 * part);
    const std::size_t copied = CopyCodes(codes, units.data() + i, part, out.data(), at);
    i += copied;
    if (copied == part) continue;
    const char16_t unit = units[i];
    const std::uint16_t code = codes[unit];
    if (code == GbkCodes::kEnd) break;
    if (code == GbkCodes::kNotFilled) {
      codes.Fill(unit);
    } else if (code == GbkCodes::kSurrogate) {
      // A pair is a character beyond the 16-bit range, which GBK lacks; a surrogate
      // alone is no character.
      if (IsHighSurrogate(unit) && i + 1 < n && IsLowSurrogate(units[i + 1])) {
        appendFourBytes(0x10000 + ((char32_t{unit} - 0xD800) << 10 | (char32_t{units[i + 1]} - 0xDC00)));
        i += 2;
      } else {
        make_room(1);
        out[at++] = '?';
        ++i;
      }
    } else if (code == GbkCodes::kNotInGbk) {
      appendFourBytes(unit);
      ++i;
    } else {  // kByCodec
      if (!append(units.substr(i, 1))) break;
      ++i;
    }
  }
  out.resize(at);
  return out;
}

// The UTF-16 form of `gbk` (which holds no zero byte) as the codec gives it, each
// four-byte character as its one unit or surrogate pair, each broken character as
// U+FFFD.
QString Decode(std::string_view gbk) {
  const std::size_t n = gbk.size();
  // A character of one or two bytes is one unit and one of four at most two, so this
  // is enough unless the codec gives more for one.
  QString out(static_cast<qsizetype>(n), Qt::Uninitialized);
  std::size_t at = 0;
  GbkChars& chars = Chars();
  std::size_t i = 0;
  while (i < n) {
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const std::size_t run = CopyAsciiBytes(gbk.data() + i, n - i, to + at);
    i += run;
    at += run;
    if (i == n) break;
    const auto byte = static_cast<unsigned char>(gbk[i]);
    const bool lead = gbk::IsLeadByte(byte);
    const bool pair = lead && i + 1 < n && gbk::IsTrailByte(static_cast<unsigned char>(gbk[i + 1]));
    if (lead && !pair && gbk::IsFourByteChar(gbk, i)) {
      const char32_t ch = ReadProgramChar(reinterpret_cast<const unsigned char*>(gbk.data()) + i, 4).ch;
      if (ch >= 0x10000) {
        to[at++] = static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
        to[at++] = static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
      } else {
        to[at++] = static_cast<char16_t>(ch);
      }
      i += 4;
      continue;
    }
    const std::size_t length = pair ? 2 : 1;
    const unsigned code = pair ? byte << 8 | static_cast<unsigned char>(gbk[i + 1]) : byte;
    const char16_t unit = lead && !pair ? kBrokenCharUnit : chars.Of(code);
    if (unit != 0) {
      to[at++] = unit;
    } else {
      const QString piece = DecodedByCodec(gbk.substr(i, length));
      if (static_cast<std::size_t>(piece.size()) > length) {
        out.resize(out.size() + piece.size() - static_cast<qsizetype>(length));
      }
      std::copy(piece.begin(), piece.end(), out.begin() + static_cast<qsizetype>(at));
      at += static_cast<std::size_t>(piece.size());
    }
    i += length;
  }
  out.resize(static_cast<qsizetype>(at));
  // Where pairs made the text shorter, the storage is given back (in place, for a
  // block of this size).
  if (at < n) out.squeeze();
  return out;
}

}  // namespace

QString FromGbk(std::string_view gbk) { return Decode(gbk::UpToZero(gbk)); }

std::string ToGbk(const QString& text) { return Encode(UnitsOf(text)); }

std::string_view UpToZero(std::string_view text) { return gbk::UpToZero(text); }

int CharIndexOfByte(const QString& text, int byteOffset) {
  if (byteOffset <= 0) return 0;
  const std::size_t chars = gbk::CharIndexOfByte(ToGbk(text), static_cast<std::size_t>(byteOffset));
  return static_cast<int>(gbk::UnitIndexOfChar(UnitsOf(text), chars));
}

int ByteOffsetOfChar(const QString& text, int charIndex) {
  if (charIndex <= 0) return 0;
  const std::size_t chars = gbk::CharIndexOfUnit(UnitsOf(text), static_cast<std::size_t>(charIndex));
  return static_cast<int>(gbk::ByteOffsetOfChar(ToGbk(text), chars));
}

}  // namespace qtbackend

std::string GbkFromUtf8(std::string_view utf8) {
  return qtbackend::ToGbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Utf8FromGbk(std::string_view gbk) {
  return qtbackend::FromGbk(gbk).toStdString();
}
