// The GBK byte rules (framework/text/Gbk.h), and the Qt backend's text boundary
// (framework/qt/Text.cpp) checked against them.
//
// Input: any bytes (zero bytes dropped, as in every text).
// Properties:
// - the character boundaries are those of a plain walk written here from the rules (a
//   lead byte 0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE is one character,
//   any other byte one), and each walk of the rules agrees with it: the count, each
//   character's byte offset and back, the offset inside a character rounding up, the
//   start before a boundary from the text's start and from any boundary before it,
//   the whole characters within a byte count;
// - the search for broken characters finds, one after another, exactly the lead
//   bytes that the walk makes characters of one byte;
// - the boundary through Qt's codec agrees: any text shows with one UTF-16 unit per
//   character, a broken one as U+FFFD, and reads back from there with each broken
//   character "?" (what GBK makes of U+FFFD), a text that came back once comes back
//   unchanged, so reading a control again never drifts; a valid GBK text built from
//   the input comes back byte for byte, by way of Qt's Unicode and of UTF-8;
// - the backend's selection mapping (UTF-16 index <-> byte offset) agrees with the
//   rules.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Text.h"
#include "framework/qt/QtControls.h"
#include "framework/text/Gbk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The boundaries, from the rules as the comment above states them.
std::vector<std::size_t> PlainBoundaries(const std::string& text) {
  std::vector<std::size_t> at{0};
  std::size_t p = 0;
  while (p < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[p]);
    const bool lead = b >= 0x81 && b <= 0xFE;
    const auto next = p + 1 < text.size() ? static_cast<std::uint8_t>(text[p + 1]) : 0;
    const bool trail = p + 1 < text.size() && next >= 0x40 && next <= 0xFE && next != 0x7F;
    p += lead && trail ? 2 : 1;
    at.push_back(p);
  }
  return at;
}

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

void CheckWalks(const std::string& text, const std::vector<std::size_t>& at) {
  const std::size_t chars = at.size() - 1;
  FUZZ_CHECK(gbk::CharCount(text) == chars);
  FUZZ_CHECK(gbk::ByteOffsetOfChar(text, chars + 1) == text.size());
  // Each walk starts at the text's start: the offsets near both ends are checked.
  constexpr std::size_t kEnds = 160;
  std::size_t index = 0;  // of the first boundary at or after the offset
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    if (offset == kEnds && text.size() > 3 * kEnds) offset = text.size() - kEnds;
    while (at[index] < offset) ++index;
    const bool boundary = at[index] == offset;
    FUZZ_CHECK(gbk::SnapToBoundary(text, offset) == at[index]);
    FUZZ_CHECK(gbk::CharIndexOfByte(text, offset) == index);
    FUZZ_CHECK(gbk::CharsWithinBytes(text, offset) == (boundary ? index : index - 1));
    if (boundary) {
      FUZZ_CHECK(gbk::ByteOffsetOfChar(text, index) == offset);
      if (index > 0) {
        FUZZ_CHECK(gbk::CharStartBefore(text, offset) == at[index - 1]);
        // From any boundary before the character, the same start.
        const std::size_t from = at[(index - 1) / 2];
        FUZZ_CHECK(gbk::CharStartBefore(text, offset, from) == at[index - 1]);
      }
      if (offset < text.size()) FUZZ_CHECK(gbk::CharEnd(text, offset) == at[index + 1]);
    }
  }
}

// The broken characters: the lead bytes that the walk makes characters of one byte.
std::vector<std::size_t> PlainBrokenChars(const std::string& text, const std::vector<std::size_t>& at) {
  std::vector<std::size_t> broken;
  for (std::size_t i = 0; i + 1 < at.size(); ++i) {
    if (at[i + 1] - at[i] == 1 && gbk::IsLeadByte(static_cast<std::uint8_t>(text[at[i]]))) broken.push_back(at[i]);
  }
  return broken;
}

void CheckBrokenChars(const std::string& text, const std::vector<std::size_t>& broken) {
  std::vector<std::size_t> found;
  for (std::size_t p = gbk::FindBrokenChar(text); p != std::string::npos; p = gbk::FindBrokenChar(text, p + 1)) {
    found.push_back(p);
  }
  FUZZ_CHECK(found == broken);
}

void CheckQtBoundary(const std::string& text, const std::vector<std::size_t>& at,
                     const std::vector<std::size_t>& broken) {
  const QString shown = qtbackend::FromGbk(text);
  FUZZ_CHECK(static_cast<std::size_t>(shown.size()) == at.size() - 1);
  std::string expected = text;
  std::size_t index = 0;  // of the character
  for (const std::size_t p : broken) {
    while (at[index] < p) ++index;
    FUZZ_CHECK(shown[static_cast<qsizetype>(index)] == QChar(u'\uFFFD'));
    expected[p] = '?';
  }
  const std::string once = qtbackend::ToGbk(shown);
  FUZZ_CHECK(once == expected);
  FUZZ_CHECK(qtbackend::ToGbk(qtbackend::FromGbk(once)) == once);

  // "?" in place of a broken character keeps the boundaries.
  FUZZ_CHECK(PlainBoundaries(once) == at);

  // The selection mapping: the n-th UTF-16 unit is the n-th character. It converts the
  // text on each call, so only the first characters are checked.
  for (std::size_t i = 0; i < at.size() && i <= 48; ++i) {
    FUZZ_CHECK(qtbackend::ByteOffsetOfChar(shown, static_cast<int>(i)) == static_cast<int>(at[i]));
    FUZZ_CHECK(qtbackend::CharIndexOfByte(shown, static_cast<int>(at[i])) == static_cast<int>(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::TextOf(data, size);
  const std::vector<std::size_t> at = PlainBoundaries(text);
  const std::vector<std::size_t> broken = PlainBrokenChars(text, at);
  CheckWalks(text, at);
  CheckBrokenChars(text, broken);
  CheckQtBoundary(text, at, broken);

  const std::string valid = ValidGbkFrom(text);
  FUZZ_CHECK(gbk::FindBrokenChar(valid) == std::string::npos);
  FUZZ_CHECK(qtbackend::ToGbk(qtbackend::FromGbk(valid)) == valid);
  FUZZ_CHECK(GbkFromUtf8(Utf8FromGbk(valid)) == valid);
  return 0;
}
