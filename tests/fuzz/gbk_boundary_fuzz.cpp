// The GBK boundary of the Qt backend, through the backend's own text functions
// (framework/qt/QtText.cpp): FromGbk and ToGbk, which every control's text passes,
// GbkFromUtf8 and Utf8FromGbk, and the byte/position mapping of the edits' selections.
//
// Input: any bytes (zero bytes dropped, as in every text).
// Properties:
// - any text decodes and encodes again without a crash, and comes back without zero
//   bytes and exactly as long as it was: each byte that starts no GBK character comes
//   back as one "?", none vanishes and none is added (a lead byte at the very end
//   included);
// - one pass through the boundary is final: a text that came back once comes back
//   unchanged the next time, so reading a control again never drifts;
// - a valid GBK text, built from the input (ASCII, 0x80, 0xFF, and pairs of a lead byte
//   0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE), comes back byte for byte, by
//   way of Qt's Unicode and by way of UTF-8;
// - the selection mapping agrees with the encoding: the byte offset after the last
//   character is the length of the encoded text, and mapping a character's byte offset
//   back gives that character.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

#include "framework/Text.h"
#include "framework/qt/QtControls.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Turns the fuzz bytes into a valid GBK text of about the same length: each byte below
// 0x80 stays, a byte 0x81-0xFE starts a pair whose trail byte is made valid from the
// next input byte, 0x80 and 0xFF stay single.
std::string ValidGbkFrom(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    text.push_back(static_cast<char>(b));
    if (b < 0x81 || b == 0xFF) continue;
    const auto next = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[++i]) : 0;
    // 190 valid trail bytes: 0x40-0x7E (63) and 0x80-0xFE (127).
    const int k = next % 190;
    text.push_back(static_cast<char>(k < 63 ? 0x40 + k : 0x80 + (k - 63)));
  }
  return text;
}

void CheckSelectionMapping(const QString& text, const std::string& gbk) {
  const int size = static_cast<int>(text.size());
  FUZZ_CHECK(qtbackend::ByteOffsetOfChar(text, size) == static_cast<int>(gbk.size()));
  int previous = -1;
  for (int i = 0; i <= size; ++i) {
    // A surrogate pair is one character: its second half has no byte offset of its own.
    if (i > 0 && i < size && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) continue;
    const int offset = qtbackend::ByteOffsetOfChar(text, i);
    FUZZ_CHECK(offset > previous);
    FUZZ_CHECK(qtbackend::CharIndexOfByte(text, offset) == i);
    previous = offset;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::TextOf(data, size);

  const QString shown = qtbackend::FromGbk(text);
  const std::string once = qtbackend::ToGbk(shown);
  FUZZ_CHECK(once.find('\0') == std::string::npos);
  FUZZ_CHECK(once.size() == text.size());
  FUZZ_CHECK(qtbackend::ToGbk(qtbackend::FromGbk(once)) == once);
  // The mapping works on what a control holds: text that came through the boundary.
  // Each mapping walks the text from its start, so only the first bytes are checked.
  const std::string head = qtbackend::ToGbk(qtbackend::FromGbk(once.substr(0, 48)));
  CheckSelectionMapping(qtbackend::FromGbk(head), head);

  const std::string valid = ValidGbkFrom(text);
  FUZZ_CHECK(qtbackend::ToGbk(qtbackend::FromGbk(valid)) == valid);
  FUZZ_CHECK(GbkFromUtf8(Utf8FromGbk(valid)) == valid);
  return 0;
}
