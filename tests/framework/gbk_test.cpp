// The byte rules of the program's text (framework/text/Gbk.h): where characters start
// and end, GBK pairs and four-byte characters, broken characters, offsets and
// character indexes, and the UTF-16 side's positions.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/simd.h"
#include "framework/text/Gbk.h"

namespace {

// The boundaries of a text, found one character at a time.
std::vector<std::size_t> Boundaries(std::string_view text) {
  std::vector<std::size_t> at{0};
  for (std::size_t p = 0; p < text.size(); p = gbk::CharEnd(text, p)) at.push_back(gbk::CharEnd(text, p));
  return at;
}

struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> boundaries;  // from 0 to the end
  std::vector<std::size_t> broken;      // where the broken characters are
};

const TextCase kTexts[] = {
    {"empty", "", {0}, {}},
    {"ascii", "AB\r\n", {0, 1, 2, 3, 4}, {}},
    {"pair", "\xD6\xD0", {0, 2}, {}},
    {"pair whose trail byte is ascii", "\x81\x41" "a", {0, 2, 3}, {}},
    {"lowest and highest trail bytes", "\x81\x40\xFE\xFE", {0, 2, 4}, {}},
    {"euro sign and 0xFF stand alone", "\x80\xFF\x41", {0, 1, 2, 3}, {}},
    {"lead byte at the end", "A\xD6", {0, 1, 2}, {1}},
    {"lead byte before 0x7F", "\xD6\x7F", {0, 1, 2}, {0}},
    {"lead byte before a control byte", "\xD6\n\xD6\xD0", {0, 1, 2, 4}, {0}},
    {"lead byte before 0xFF", "\x81\xFF", {0, 1, 2}, {0}},
    {"lead byte before a digit", "\x81" "0", {0, 1, 2}, {0}},
    // A lead byte is a trail byte too: the pairs are taken from the left.
    {"run of lead bytes", "\xB0\xA1\xB0", {0, 2, 3}, {2}},
    {"odd run of lead bytes, an ascii trail byte after it", "\xB0\xA1\xB0" "A", {0, 2, 4}, {}},
    {"the euro sign as a trail byte", "\x81\x80", {0, 2}, {}},
    {"zero ends the text", std::string("A\0B", 3), {0, 1, 2, 3}, {}},
    {"long ascii then a pair", "abcdefghijklmnop\xD6\xD0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18},
     {}},
    {"the issue's bytes", "\x41\x81\x20\x42\xFF\xFF\x43\x80\x44\xA1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 9}},
    // Four-byte characters: lead, digit, lead, digit where GB18030 has a character.
    {"a four-byte character", "\x94\x39\xFC\x36", {0, 4}, {}},
    {"the first four-byte code, then ascii", "\x81\x30\x81\x30" "A", {0, 4, 5}, {}},
    {"pairs around a four-byte character", "\xD6\xD0\x94\x39\xFC\x36\xD6\xD0", {0, 2, 6, 8}, {}},
    {"a pair of lead bytes, then a four-byte character", "\xB0\xA1\x81\x30\x81\x30", {0, 2, 6}, {}},
    {"four-byte characters one after another", "\x95\x32\x82\x36\x94\x39\xFC\x36", {0, 4, 8}, {}},
    {"digits after a four-byte character", "\x94\x39\xFC\x36" "12", {0, 4, 5, 6}, {}},
    {"a lead byte, a digit and a pair", "\x81\x30\x81\x41", {0, 1, 2, 4}, {0}},
    {"a four-byte shape that is no character", "\xFE\x39\xFE\x39", {0, 1, 2, 3, 4}, {0, 2}},
    {"a four-byte character cut short", "\x94\x39\xFC", {0, 1, 2, 3}, {0, 2}},
};

TEST(Gbk, CharactersAndBrokenCharacters) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Boundaries(c.text), c.boundaries);
    EXPECT_EQ(gbk::CharCount(c.text), c.boundaries.size() - 1);
    // Each lead byte without its trail in turn, searching on from the character after
    // it: a four-byte character or a broken one.
    std::vector<std::size_t> found;
    for (std::size_t at = gbk::FindUnpairedLead(c.text); at != std::string_view::npos;
         at = gbk::FindUnpairedLead(c.text, gbk::CharEnd(c.text, at))) {
      EXPECT_NE(gbk::IsFourByteChar(c.text, at), gbk::IsBrokenChar(c.text, at)) << at;
      if (gbk::IsBrokenChar(c.text, at)) found.push_back(at);
    }
    EXPECT_EQ(found, c.broken);
  }
}

// Where the first lead byte without its trail is, by a plain walk of the GBK pairs one
// byte at a time: what the block-wise search must find.
std::size_t FindUnpairedLeadByWalk(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (at(p) < 0x81 || at(p) > 0xFE) continue;
    const bool trail = p + 1 < text.size() && at(p + 1) >= 0x40 && at(p + 1) <= 0xFE && at(p + 1) != 0x7F;
    if (!trail) return p;
    ++p;
  }
  return std::string_view::npos;
}

// The search looks at 32 bytes at a time (where the processor allows) and carries how
// a run of lead bytes pairs up from one block to the next: each piece is put at every
// offset across two block edges, after a run of ASCII or of lead bytes of every length
// (which shifts the pairing), and before nothing, ASCII or more lead bytes.
TEST(Gbk, UnpairedLeadBytesFoundAtEveryOffset) {
  struct Piece {
    const char* name;
    std::string bytes;
  };
  const Piece pieces[] = {
      {"a lone lead byte", "\xD6"},
      {"the euro sign", "\x80"},
      {"0xFF", "\xFF"},
      {"a trail byte below 0x40", "\xD6\x3F"},
      {"0x7F after a lead byte", "\xD6\x7F"},
      {"0xFF after a lead byte", "\xD6\xFF"},
      {"the lowest trail byte", "\x81\x40"},
      {"the euro sign as a trail byte", "\x81\x80"},
      {"a lead byte before a control byte", "\xB0\r\n"},
      {"a pair before a control byte", "\xB0\xA1\r\n"},
      {"an odd run of lead bytes, an ascii trail byte after it", "\xB0\xA1\xB0" "A"},
      {"a run of 33 lead bytes before a digit", std::string(33, '\xB0') + "0"},
      {"a run of 32 lead bytes before a digit", std::string(32, '\xB0') + "0"},
  };
  const char fillers[] = {'a', '\xB0'};
  bool sawBroken = false;
  bool sawWhole = false;
  for (const bool sse2 : {true, false}) {
    simd::g_sse2PathsAllowed = sse2;
    for (const Piece& piece : pieces) {
      for (const char before : fillers) {
        for (std::size_t offset = 0; offset <= 40; ++offset) {
          for (const char after : fillers) {
            for (const std::size_t tail : {0, 1, 17}) {
              const std::string text = std::string(offset, before) + piece.bytes + std::string(tail, after);
              const std::size_t broken = FindUnpairedLeadByWalk(text);
              (broken != std::string_view::npos ? sawBroken : sawWhole) = true;
              ASSERT_EQ(gbk::FindUnpairedLead(text), broken)
                  << piece.name << " after " << offset << " x " << int(before) << ", then " << tail << " x "
                  << int(after) << (sse2 ? "" : " (without SSE2)");
            }
          }
        }
      }
    }
  }
  simd::g_sse2PathsAllowed = true;
  EXPECT_TRUE(sawBroken && sawWhole);
}

// Every offset of each text maps to the boundary at or after it, and back.
TEST(Gbk, OffsetsAndCharacterIndexes) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.name);
    const std::string_view text = c.text;
    const auto& at = c.boundaries;
    for (std::size_t i = 0; i < at.size(); ++i) {
      EXPECT_EQ(gbk::ByteOffsetOfChar(text, i), at[i]);
      EXPECT_EQ(gbk::CharIndexOfByte(text, at[i]), i);
      if (i > 0) {
        EXPECT_EQ(gbk::CharStartBefore(text, at[i]), at[i - 1]);
      }
    }
    EXPECT_EQ(gbk::ByteOffsetOfChar(text, at.size() + 5), text.size());
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      std::size_t next = 0;  // the index of the first boundary at or after the offset
      while (next + 1 < at.size() && at[next] < offset) ++next;
      EXPECT_EQ(gbk::SnapToBoundary(text, offset), at[next]) << offset;
      EXPECT_EQ(gbk::CharIndexOfByte(text, offset), next) << offset;
    }
  }
}

TEST(Gbk, WalkBackFromAKnownBoundary) {
  // Lead-range bytes all the way: only a walk from a boundary tells the pairs apart.
  const std::string text = "\xB0\xA1\xB0\xA1\xB0\xA1" "a\xB0\xA1";
  struct Case {
    const char* name;
    std::size_t pos, from, start;
  };
  const Case cases[] = {
      {"from the start of the text", 6, 0, 4},
      {"from a boundary inside", 6, 2, 4},
      {"inside a pair: the pair's start", 5, 0, 4},
      {"after an ascii byte", 9, 0, 7},
      {"the ascii byte itself", 7, 0, 6},
      {"past the end: the last character", 40, 0, 7},
      {"at the start", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gbk::CharStartBefore(text, c.pos, c.from), c.start) << c.name;
  }
}

// An edit can join the bytes before it with those after it into one character: the
// rewrap and the caret start from the first of them.
TEST(Gbk, BytesAnEditCanJoinWithWhatFollows) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t start;  // for the end of the text
  };
  const Case cases[] = {
      {"after ascii, none", "ab", 2},
      {"a lead byte", "a\xD6", 1},
      {"a lead byte and a digit", "a\x94\x39", 1},
      {"a lead byte, a digit and a lead byte", "a\x94\x39\xFC", 1},
      {"a lead byte and a digit, though they end a four-byte character", "\x94\x39\xFC\x36", 2},
      {"a digit alone, none", "a1", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(gbk::JoinableStartBefore(c.text, c.text.size()), c.start) << c.name;
}

TEST(Gbk, WholeCharactersWithinALimit) {
  const std::string text = "a\xD6\xD0" "b\xD6\xD0";
  struct Case {
    std::size_t bytes, chars;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1} /* half of the pair */, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {99, 4}};
  for (const Case& c : cases) EXPECT_EQ(gbk::CharsWithinBytes(text, c.bytes), c.chars) << c.bytes;
  const std::string four = "a\x94\x39\xFC\x36";
  for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{4, 1}, Case{5, 2}}) {
    EXPECT_EQ(gbk::CharsWithinBytes(four, c.bytes), c.chars) << "four-byte, " << c.bytes;
  }
}

TEST(Gbk, Utf16PositionsCountASurrogatePairAsOneCharacter) {
  // "a", U+1F600 (a pair), "中", a lone high surrogate, "b".
  const std::u16string units = u"a\U0001F600\u4E2D\xD800" u"b";
  struct Case {
    const char* name;
    std::size_t chars, unit;
  };
  const Case cases[] = {
      {"start", 0, 0}, {"after a", 1, 1}, {"after the pair", 2, 3},
      {"a lone surrogate is a character", 3, 4}, {"last", 4, 5}, {"end", 5, 6},
  };
  const std::u16string_view view = units;
  for (const Case& c : cases) {
    EXPECT_EQ(gbk::UnitIndexOfChar(view, c.chars), c.unit) << c.name;
    EXPECT_EQ(gbk::CharIndexOfUnit(view, c.unit), c.chars) << c.name;
  }
  EXPECT_EQ(gbk::CharIndexOfUnit(view, 2), 2u) << "inside the pair: the next character";
  EXPECT_EQ(gbk::UnitIndexOfChar(view, 99), units.size());
}

}  // namespace
