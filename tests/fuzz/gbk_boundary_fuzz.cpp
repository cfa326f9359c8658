// The byte rules of the program's text (framework/text/Gbk.h), and the Qt backend's
// text boundary (framework/qt/Text.cpp) checked against them.
//
// Input: any bytes (zero bytes dropped, as in every text).
// Properties:
// - the character boundaries are those of a plain walk written here from the rules (a
//   lead byte 0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE is one character; a
//   lead byte, a digit, a lead byte and a digit are one where GB18030 gives them a
//   code point, in the BMP's range of four-byte codes or in that of the planes above
//   it; any other byte one), and each walk of the rules agrees with it: the count, each
//   character's byte offset and back, the offset inside a character rounding up, the
//   start before a boundary from the text's start and from any boundary before it,
//   the whole characters within a byte count;
// - the search for lead bytes without their trail bytes finds, one after another
//   from each one's character end, exactly the four-byte characters and the lead bytes
//   that the walk makes characters of one byte (the broken ones);
// - the boundary through Qt's codec agrees: any text shows with one UTF-16 unit per
//   character (two for a four-byte one beyond the BMP), a broken one as U+FFFD, and
//   reads back from there with each broken character U+FFFD's four-byte code; a text
//   that came back once comes back unchanged, so reading a control again never
//   drifts; a valid text built from the input comes back byte for byte, by way of
//   Qt's Unicode and of UTF-8;
// - the backend's selection mapping (character index <-> byte offset) agrees with the
//   rules.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Text.h"
#include "framework/qt/Controls.h"
#include "framework/text/Gbk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool Lead(std::uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool Digit(std::uint8_t b) { return b >= 0x30 && b <= 0x39; }

// Whether the four bytes at `p` are a four-byte character: their number in the order
// of GB18030's four-byte codes is in the BMP's range (39420 codes from 81 30 81 30) or
// in that of the planes above (0x100000 codes from 90 30 81 30).
bool FourByteAt(const std::string& text, std::size_t p) {
  if (p + 4 > text.size()) return false;
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[p + i]); };
  if (!Lead(at(0)) || !Digit(at(1)) || !Lead(at(2)) || !Digit(at(3))) return false;
  const std::uint32_t n = (at(0) - 0x81u) * 12600 + (at(1) - 0x30u) * 1260 + (at(2) - 0x81u) * 10 + (at(3) - 0x30u);
  return n < 39420 || (n >= 189000 && n < 189000 + 0x100000);
}

// The boundaries, from the rules as the comment above states them.
std::vector<std::size_t> PlainBoundaries(const std::string& text) {
  std::vector<std::size_t> at{0};
  std::size_t p = 0;
  while (p < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[p]);
    const auto next = p + 1 < text.size() ? static_cast<std::uint8_t>(text[p + 1]) : 0;
    const bool trail = p + 1 < text.size() && next >= 0x40 && next <= 0xFE && next != 0x7F;
    p += Lead(b) && trail ? 2 : FourByteAt(text, p) ? 4 : 1;
    at.push_back(p);
  }
  return at;
}

// Turns the fuzz bytes into a valid text of about the same length: each byte below
// 0x80 stays, a byte 0x81-0xFE starts a pair whose trail byte is made valid from the
// next input byte, or, when that byte is below 0x20, a four-byte character made from
// the two after it; 0x80 and 0xFF stay single.
std::string ValidTextFrom(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x81 || b == 0xFF) {
      text.push_back(static_cast<char>(b));
      continue;
    }
    const auto next = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[++i]) : 0;
    if (next < 0x20) {
      // A code of the BMP's range or of the planes'.
      std::uint32_t n = (static_cast<std::uint32_t>(b) << 8 | (i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[++i]) : 0));
      n = (next & 1) != 0 ? n % 39420 : 189000 + n * 16 % 0x100000;
      text.push_back(static_cast<char>(0x81 + n / 12600));
      text.push_back(static_cast<char>(0x30 + n / 1260 % 10));
      text.push_back(static_cast<char>(0x81 + n / 10 % 126));
      text.push_back(static_cast<char>(0x30 + n % 10));
      continue;
    }
    text.push_back(static_cast<char>(b));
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

// The four-byte characters the walk finds.
std::vector<std::size_t> PlainFourByteChars(const std::vector<std::size_t>& at) {
  std::vector<std::size_t> four;
  for (std::size_t i = 0; i + 1 < at.size(); ++i) {
    if (at[i + 1] - at[i] == 4) four.push_back(at[i]);
  }
  return four;
}

void CheckUnpairedLeads(const std::string& text, const std::vector<std::size_t>& broken,
                        const std::vector<std::size_t>& four) {
  std::vector<std::size_t> foundBroken;
  std::vector<std::size_t> foundFour;
  for (std::size_t p = gbk::FindUnpairedLead(text); p != std::string::npos;
       p = gbk::FindUnpairedLead(text, gbk::CharEnd(text, p))) {
    (gbk::IsFourByteChar(text, p) ? foundFour : foundBroken).push_back(p);
  }
  FUZZ_CHECK(foundBroken == broken);
  FUZZ_CHECK(foundFour == four);
}

const std::string& ReplacementCode() {
  static const std::string code = "\x84\x31\xA4\x37";  // U+FFFD
  return code;
}

void CheckQtBoundary(const std::string& text, const std::vector<std::size_t>& at,
                     const std::vector<std::size_t>& broken, const std::vector<std::size_t>& four) {
  const QString shown = qtbackend::FromGbk(text);
  std::size_t beyondBmp = 0;
  for (const std::size_t p : four) beyondBmp += static_cast<std::uint8_t>(text[p]) >= 0x90 ? 1 : 0;
  FUZZ_CHECK(static_cast<std::size_t>(shown.size()) == at.size() - 1 + beyondBmp);
  const std::u16string_view units(reinterpret_cast<const char16_t*>(shown.utf16()),
                                  static_cast<std::size_t>(shown.size()));
  std::string expected;
  std::size_t from = 0;
  std::size_t index = 0;  // of the character
  for (const std::size_t p : broken) {
    while (at[index] < p) ++index;
    FUZZ_CHECK(units[gbk::UnitIndexOfChar(units, index)] == u'\uFFFD');
    expected.append(text, from, p - from);
    expected += ReplacementCode();
    from = p + 1;
  }
  expected.append(text, from);
  const std::string once = qtbackend::ToGbk(shown);
  FUZZ_CHECK(once == expected);
  FUZZ_CHECK(qtbackend::ToGbk(qtbackend::FromGbk(once)) == once);

  // The selection mapping of the text shown (whose bytes are `once`): the n-th
  // character starts at the n-th UTF-16 unit, or surrogate pair. It converts the text
  // on each call, so only the first characters are checked.
  const std::vector<std::size_t> onceAt = PlainBoundaries(once);
  for (std::size_t i = 0; i < onceAt.size() && i <= 48; ++i) {
    const int unit = static_cast<int>(gbk::UnitIndexOfChar(units, i));
    FUZZ_CHECK(qtbackend::ByteOffsetOfChar(shown, unit) == static_cast<int>(onceAt[i]));
    FUZZ_CHECK(qtbackend::CharIndexOfByte(shown, static_cast<int>(onceAt[i])) == unit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::TextOf(data, size);
  const std::vector<std::size_t> at = PlainBoundaries(text);
  const std::vector<std::size_t> broken = PlainBrokenChars(text, at);
  const std::vector<std::size_t> four = PlainFourByteChars(at);
  CheckWalks(text, at);
  CheckUnpairedLeads(text, broken, four);
  CheckQtBoundary(text, at, broken, four);

  const std::string valid = ValidTextFrom(text);
  FUZZ_CHECK(PlainBrokenChars(valid, PlainBoundaries(valid)).empty());
  FUZZ_CHECK(qtbackend::ToGbk(qtbackend::FromGbk(valid)) == valid);
  FUZZ_CHECK(GbkFromUtf8(Utf8FromGbk(valid)) == valid);
  return 0;
}
