// The Qt backend's conversions of long texts (framework/qt/Text.cpp), which go
// through tables filled from Qt's GBK codec, and the search for broken characters
// (framework/text/Gbk.h), which looks at blocks of bytes at a time.
//
// Input: any bytes, read twice: as GBK bytes (zero bytes kept), and as UTF-16 units,
// a byte below 0x80 being one ASCII unit and any other byte with the byte after it one
// unit of any value (so that ASCII runs, Chinese, other scripts and surrogates mix).
// Properties, with the SSE2 paths and without them:
// - FromGbk gives what the codec gives for the pieces of the text (up to its first
//   zero byte) between its broken characters, each broken character U+FFFD;
// - ToGbk gives what the codec gives for the whole text, up to its first zero byte;
// - FindBrokenChar answers as a plain walk of the rules one byte at a time, from the
//   start and from the character after the first broken one.

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/simd.h"
#include "framework/qt/Backend.h"
#include "framework/text/Gbk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr auto kStateless = QStringConverter::Flag::Stateless;

// The first broken character at or after the boundary `from`.
std::size_t FindBrokenCharByWalk(std::string_view text, std::size_t from = 0) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  for (std::size_t p = from; p < text.size(); ++p) {
    if (at(p) < 0x81 || at(p) > 0xFE) continue;
    if (p + 1 == text.size() || at(p + 1) < 0x40 || at(p + 1) == 0x7F || at(p + 1) == 0xFF) return p;
    ++p;
  }
  return std::string_view::npos;
}

// What the codec reads from the pieces between broken characters, each of these
// U+FFFD.
QString CodecChars(std::string_view text) {
  QStringDecoder decoder("GBK", kStateless);
  QString chars;
  std::size_t at = 0;
  for (;;) {
    const std::size_t broken = FindBrokenCharByWalk(text, at);
    const std::string_view piece = text.substr(at, broken - at);
    chars += decoder.decode(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    if (broken == std::string_view::npos) return chars;
    chars += QChar(u'\uFFFD');
    at = broken + 1;
  }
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
  const std::size_t first = FindBrokenCharByWalk(bytes);

  const QString units = UnitsFrom(data, size);
  QStringEncoder encoder("GBK", kStateless);
  const QByteArray encoded = encoder.encode(units);
  const std::string_view codes =
      gbk::UpToZero(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));

  for (const bool sse2 : {true, false}) {
    simd::g_sse2PathsAllowed = sse2;
    FUZZ_CHECK(qtbackend::FromGbk(bytes) == chars);
    FUZZ_CHECK(qtbackend::ToGbk(units) == codes);
    FUZZ_CHECK(gbk::FindBrokenChar(bytes) == first);
    if (first != std::string_view::npos) {
      FUZZ_CHECK(gbk::FindBrokenChar(bytes, first + 1) == FindBrokenCharByWalk(bytes, first + 1));
    }
  }
  simd::g_sse2PathsAllowed = true;
  return 0;
}
