// The GBK boundary of the Qt backend: program text (GBK bytes) becomes a control's
// Unicode text through QStringDecoder("GBK") and comes back through
// QStringEncoder("GBK"), the calls the backend makes.
//
// Input: any bytes (zero bytes dropped, as in every text).
// Properties:
// - decoding any text and encoding the result ends, and gives a text without zero
//   bytes and no longer than the text itself;
// - one pass through the boundary is final: a text that came back once comes back
//   unchanged the next time (so re-reading a control never drifts);
// - a valid GBK text, built from the input (ASCII, 0x80, 0xFF, and pairs of a lead byte
//   0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE), decodes without error and
//   comes back byte for byte.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"

namespace {

struct Passage {
  QByteArray bytes;
  bool decodeError = false;
};

Passage ThroughBoundary(const QByteArray& text) {
  QStringDecoder decoder("GBK");
  FUZZ_CHECK(decoder.isValid());
  const QString unicode = decoder.decode(text);
  QStringEncoder encoder("GBK");
  return {encoder.encode(unicode), decoder.hasError()};
}

// Turns the fuzz bytes into a valid GBK text of about the same length: each byte below
// 0x80 stays, a byte 0x81-0xFE starts a pair whose trail byte is made valid from the
// next input byte, 0x80 and 0xFF stay single.
QByteArray ValidGbkFrom(const std::string& bytes) {
  QByteArray text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    text.append(static_cast<char>(b));
    if (b < 0x81 || b == 0xFF) continue;
    const auto next = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[++i]) : 0;
    // 190 valid trail bytes: 0x40-0x7E (63) and 0x80-0xFE (127).
    const int k = next % 190;
    text.append(static_cast<char>(k < 63 ? 0x40 + k : 0x80 + (k - 63)));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::TextOf(data, size);
  const QByteArray text(bytes.data(), static_cast<qsizetype>(bytes.size()));

  const Passage once = ThroughBoundary(text);
  FUZZ_CHECK(!once.bytes.contains('\0'));
  FUZZ_CHECK(once.bytes.size() <= text.size());
  const Passage twice = ThroughBoundary(once.bytes);
  FUZZ_CHECK(twice.bytes == once.bytes);

  const QByteArray valid = ValidGbkFrom(bytes);
  const Passage validPassage = ThroughBoundary(valid);
  FUZZ_CHECK(!validPassage.decodeError);
  FUZZ_CHECK(validPassage.bytes == valid);
  return 0;
}
