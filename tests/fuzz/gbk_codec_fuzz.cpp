// The Qt backend's conversions of long texts (framework/qt/Text.cpp), which go
// through tables filled from Qt's GBK codec, and the search for lead bytes without
// their trail bytes (framework/text/Gbk.h), which looks at blocks of bytes at a time.
//
// Input: any bytes, read twice: as GBK bytes (zero bytes kept), and as UTF-16 units,
// a byte below 0x80 being one ASCII unit and any other byte with the byte after it one
// unit of any value (so that ASCII runs, Chinese, other scripts and surrogates mix).
// Properties, with the SSE2 paths and without them:
// - FromGbk gives what the codec gives for the pieces of the text (up to its first
//   zero byte) between its lead bytes without trail bytes, each four-byte character
//   the character the engine reads (engine/program_text.h), each broken character
//   U+FFFD;
// - ToGbk gives what the codec gives for each character of the text, up to its first
//   zero byte, but a character it cannot hold (it gives "?" or nothing) is its
//   four-byte code, and a surrogate alone "?";
// - FindUnpairedLead answers as a plain walk of the GBK pairs one byte at a time, from
//   the start and from the byte after the first one it finds.

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/simd.h"
#include "engine/program_text.h"
#include "framework/qt/Backend.h"
#include "framework/text/Gbk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr auto kStateless = QStringConverter::Flag::Stateless;

// The first lead byte without its trail at or after the boundary `from`.
std::size_t FindUnpairedLeadByWalk(std::string_view text, std::size_t from = 0) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  for (std::size_t p = from; p < text.size(); ++p) {
    if (at(p) < 0x81 || at(p) > 0xFE) continue;
    if (p + 1 == text.size() || at(p + 1) < 0x40 || at(p + 1) == 0x7F || at(p + 1) == 0xFF) return p;
    ++p;
  }
  return std::string_view::npos;
}

// What the codec reads from the pieces between lead bytes without trail bytes; each
// of these the four-byte character it begins, or U+FFFD.
QString CodecChars(std::string_view text) {
  QStringDecoder decoder("GBK", kStateless);
  QString chars;
  std::size_t at = 0;
  for (;;) {
    const std::size_t unpaired = FindUnpairedLeadByWalk(text, at);
    const std::string_view piece = text.substr(at, unpaired - at);
    chars += decoder.decode(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    if (unpaired == std::string_view::npos) return chars;
    const CharRead four = ReadProgramChar(reinterpret_cast<const unsigned char*>(text.data()) + unpaired,
                                          text.size() - unpaired);
    if (four.status == ReadStatus::kChar && four.length == 4) {
      chars += QString::fromUcs4(&four.ch, 1);
      at = unpaired + 4;
    } else {
      chars += QChar(u'\uFFFD');
      at = unpaired + 1;
    }
  }
}

// What the codec makes of each character, up to the first zero: a character it cannot
// hold is its four-byte code, a surrogate alone "?".
std::string CodecBytes(const QString& units) {
  QStringEncoder encoder("GBK", kStateless);
  std::string bytes;
  for (qsizetype i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i].unicode();
    if (unit == 0) break;
    char32_t ch = unit;
    if (QChar::isHighSurrogate(unit) && i + 1 < units.size() && QChar::isLowSurrogate(units[i + 1].unicode())) {
      ch = QChar::surrogateToUcs4(unit, units[++i].unicode());
    } else if (QChar::isSurrogate(unit)) {
      bytes += '?';
      continue;
    } else {
      const QByteArray one = encoder.encode(QStringView(&units.constData()[i], 1));
      if (!one.isEmpty() && (one != "?" || unit == u'?')) {
        bytes.append(one.constData(), static_cast<std::size_t>(one.size()));
        continue;
      }
    }
    unsigned char four[kMaxCharBytes];
    bytes.append(reinterpret_cast<const char*>(four), WriteProgramChar(ch, four));
  }
  return bytes;
}

QString UnitsFrom(const std::uint8_t* data, std::size_t size) {
  QString units;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0x80 || i + 1 == size) {
      units += QChar(static_cast<char16_t>(data[i]));
    } else {
      units += QChar(static_cast<char16_t>(data[i] << 8 | data[i + 1]));
      ++i;
    }
  }
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view text = gbk::UpToZero(bytes);
  const QString chars = CodecChars(text);
  const std::size_t first = FindUnpairedLeadByWalk(bytes);

  const QString units = UnitsFrom(data, size);
  const std::string codes = CodecBytes(units);

  for (const bool sse2 : {true, false}) {
    simd::g_sse2PathsAllowed = sse2;
    FUZZ_CHECK(qtbackend::FromGbk(bytes) == chars);
    FUZZ_CHECK(qtbackend::ToGbk(units) == codes);
    FUZZ_CHECK(gbk::FindUnpairedLead(bytes) == first);
    if (first != std::string_view::npos) {
      FUZZ_CHECK(gbk::FindUnpairedLead(bytes, first + 1) == FindUnpairedLeadByWalk(bytes, first + 1));
    }
  }
  simd::g_sse2PathsAllowed = true;
  return 0;
}
