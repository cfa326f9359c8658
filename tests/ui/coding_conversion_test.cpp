// The coding page's conversion without a window (ui/CodingConversion.h): the program's
// text to codes and codes back to it in every encoding and style, what it leaves out and
// says, a change converted again by blocks as the whole would be, and the link between
// each character and its codes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/program_text.h"
#include "ui/CodingConversion.h"

namespace {

// Texts in the program's own form: GBK, and GB18030's four bytes for what GBK lacks.
const std::string kZhong = "\xD6\xD0";             // 中
const std::string kWen = "\xCE\xC4";               // 文
const std::string kSmile = "\x94\x39\xFC\x36";     // 😀, U+1F600
const std::string kCjkB = "\x95\x32\x82\x36";      // 𠀀, U+20000
const std::string kEuro = "\x80";                  // €

CodingSettings Settings(Encoding encoding, CodeStyle style = CodeStyle::kPlain, int radix = 16, bool perByte = false,
                        std::string separator = ",") {
  return CodingSettings{encoding, style, radix, perByte, std::move(separator)};
}

struct TextCase {
  const char* name;
  std::string text;
  CodingSettings settings;
  std::string codes;
  std::uint64_t problems;
};

const TextCase kTextCases[] = {
    {"gbk, the page's own codes", kZhong + "A", Settings(Encoding::kGbk), "d6d0,41,", 0},
    {"utf-8", kZhong + "A", Settings(Encoding::kUtf8), "e4b8ad,41,", 0},
    {"utf-16le", kZhong + "A", Settings(Encoding::kUtf16Le), "2d4e,4100,", 0},
    {"utf-16be beyond U+FFFF", kSmile, Settings(Encoding::kUtf16Be), "d83dde00,", 0},
    {"gb18030's four bytes", kSmile + kCjkB, Settings(Encoding::kGb18030), "9439fc36,95328236,", 0},
    {"unicode", kSmile + kZhong, Settings(Encoding::kUnicode), "1f600,4e2d,", 0},
    {"big5", kZhong, Settings(Encoding::kBig5), "a4a4,", 0},
    {"the euro sign", kEuro, Settings(Encoding::kUtf8), "e282ac,", 0},
    {"decimal with a separator of the program's", "AB", Settings(Encoding::kGbk, CodeStyle::kPlain, 10, false, " - "),
     "65 - 66 - ", 0},
    {"one code a byte", kZhong + "A", Settings(Encoding::kUtf8, CodeStyle::kPlain, 16, true), "e4,b8,ad,41,", 0},
    {"c style, a byte a code", kZhong + "A", Settings(Encoding::kGbk, CodeStyle::kC, 16, true),
     "0xd6, 0xd0, 0x41, ", 0},
    {"c style, a character a code", kZhong + "A", Settings(Encoding::kGbk, CodeStyle::kC, 16, false),
     "0xd6d0, 0x41, ", 0},
    {"url", kZhong, Settings(Encoding::kUtf8, CodeStyle::kUrl, 16, true), "%E4%B8%AD", 0},
    {"u+ writes code points whatever the encoding", kZhong + "A", Settings(Encoding::kGbk, CodeStyle::kUPlus),
     "U+4E2D U+0041 ", 0},
    {"java, two units beyond U+FFFF", kSmile, Settings(Encoding::kGbk, CodeStyle::kJava), "\\ud83d\\ude00", 0},
    {"html", kZhong, Settings(Encoding::kGbk, CodeStyle::kHtml), "&#x4e2d;", 0},
    {"gbk cannot hold 😀: left out", "a" + kSmile + "b", Settings(Encoding::kGbk), "61,62,", 1},
    {"big5 holds 文 but not 😀", kWen + kSmile + kSmile, Settings(Encoding::kBig5), "a4e5,", 2},
    {"a broken byte is no character", "\x81 A", Settings(Encoding::kUtf8), "20,41,", 1},
};

TEST(CodingConversion, TextToCodes) {
  for (const TextCase& c : kTextCases) {
    CodingConversion conversion;
    std::string codes;
    conversion.ConvertText(c.text, c.settings, codes);
    EXPECT_EQ(codes, c.codes) << c.name;
    EXPECT_EQ(conversion.ProblemCount(), c.problems) << c.name;
    EXPECT_EQ(conversion.TextSize(), c.text.size()) << c.name;
    EXPECT_EQ(conversion.CodesSize(), codes.size()) << c.name;
  }
}

TEST(CodingConversion, WhatTextToCodesLeavesOutIsNamedAndMarked) {
  CodingConversion conversion;
  std::string codes;
  const std::string text = "ab" + kSmile + "c" + kCjkB + "\x81";
  conversion.ConvertText(text, Settings(Encoding::kGbk), codes);
  EXPECT_EQ(codes, "61,62,63,");
  EXPECT_EQ(conversion.ProblemCount(), 3u);
  const std::optional<CodingProblem> first = conversion.FirstProblem(text, codes);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->kind, CodingProblem::kCannotHold);
  EXPECT_EQ(first->index, 3u) << "the third character";
  EXPECT_EQ(first->offset, 2u);
  EXPECT_EQ(first->length, 4u);
  EXPECT_EQ(first->ch, U'😀');
  EXPECT_EQ(conversion.Marks(), (std::vector<std::pair<int, int>>{{2, 6}, {7, 11}, {11, 12}}));

  // The first of them far into a long text is counted from the text's start.
  const std::string longText = std::string(20000, 'x') + kZhong + kSmile;
  conversion.ConvertText(longText, Settings(Encoding::kBig5), codes);
  ASSERT_EQ(conversion.ProblemCount(), 1u);
  EXPECT_EQ(conversion.FirstProblem(longText, codes)->index, 20002u);
  EXPECT_EQ(conversion.FirstProblem(longText, codes)->offset, 20002u);
}

struct CodesCase {
  const char* name;
  std::string codes;
  CodingSettings settings;
  std::string text;
  std::vector<CodingProblem::Kind> problems;
};

const CodesCase kCodesCases[] = {
    {"gbk codes as the page writes them", "d6d0,41,", Settings(Encoding::kGbk), kZhong + "A", {}},
    {"utf-8 codes of 𠀀 and 😀", "f0a08080 f09f9880", Settings(Encoding::kUtf8), kCjkB + kSmile, {}},
    {"gb18030's four bytes", "95328236,9439fc36", Settings(Encoding::kGb18030), kCjkB + kSmile, {}},
    {"a hex dump read two digits a byte", "d6d0cec4", Settings(Encoding::kGbk, CodeStyle::kPlain, 16, true),
     kZhong + kWen, {}},
    {"escapes of any style are read", "\\xe4\\xb8\\xad", Settings(Encoding::kUtf8, CodeStyle::kEscape, 16, true),
     kZhong, {}},
    {"ff is no utf-8 character", "41,ff,42", Settings(Encoding::kUtf8), "AB", {CodingProblem::kNotAChar}},
    {"a run of digits read two a byte with one left over", "41f", Settings(Encoding::kGbk, CodeStyle::kPlain, 16, true),
     "A", {CodingProblem::kOddDigits}},
    {"a byte's code above a byte", "65 256", Settings(Encoding::kGbk, CodeStyle::kPlain, 10, true), "A",
     {CodingProblem::kAboveAByte}},
    {"decimal code points", "20013 65", Settings(Encoding::kUnicode, CodeStyle::kPlain, 10), kZhong + "A", {}},
    {"codes that end inside a character", "e4,b8", Settings(Encoding::kUtf8, CodeStyle::kPlain, 16, true), "",
     {CodingProblem::kIncomplete}},
};

TEST(CodingConversion, CodesToText) {
  for (const CodesCase& c : kCodesCases) {
    CodingConversion conversion;
    std::string text;
    conversion.ReadCodes(c.codes, c.settings, text);
    EXPECT_EQ(text, c.text) << c.name;
    ASSERT_EQ(conversion.ProblemCount(), c.problems.size()) << c.name;
    if (!c.problems.empty()) {
      EXPECT_EQ(conversion.FirstProblem(text, c.codes)->kind, c.problems[0]) << c.name;
    }
  }
  // The first bad code, named by its number and marked where it is.
  CodingConversion conversion;
  std::string text;
  const std::string codes = "41 ff 42 fe";
  conversion.ReadCodes(codes, Settings(Encoding::kUtf8), text);
  const std::optional<CodingProblem> first = conversion.FirstProblem(text, codes);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->index, 2u);
  EXPECT_EQ(first->offset, 3u);
  EXPECT_EQ(first->length, 2u);
  EXPECT_EQ(conversion.Marks(), (std::vector<std::pair<int, int>>{{3, 5}, {9, 11}}));
}

// A random text of the program's characters: ASCII, line breaks, GBK pairs, four-byte
// characters and broken bytes.
std::string RandomText(std::mt19937& random, std::size_t chars) {
  static const std::string kPieces[] = {"a", "Z", " ", "\r\n", "\n", kZhong, kWen, kSmile, kCjkB, kEuro, "\x81", "0"};
  std::string text;
  for (std::size_t i = 0; i < chars; ++i) text += kPieces[random() % std::size(kPieces)];
  return text;
}

// Text to codes and back gives the text, but for what was left out.
TEST(CodingConversion, CodesReadBackGiveTheText) {
  std::mt19937 random(7);
  const std::string text = RandomText(random, 3000);
  for (Encoding encoding : kEncodings) {
    for (CodeStyle style : kCodeStyles) {
      for (int radix : {2, 10, 16}) {
        const CodingSettings settings = Settings(encoding, style, radix, StyleIsPerByte(style));
        CodingConversion conversion;
        std::string codes;
        conversion.ConvertText(text, settings, codes);
        // What the encoding holds of the text.
        std::string kept;
        std::size_t cut = 0;
        for (const auto& [from, to] : conversion.Marks()) {
          kept.append(text, cut, static_cast<std::size_t>(from) - cut);
          cut = static_cast<std::size_t>(to);
        }
        kept.append(text, cut);
        std::string back;
        CodingConversion reading;
        reading.ReadCodes(codes, settings, back);
        EXPECT_EQ(back, kept) << EncodingName(encoding) << " " << CodeStyleName(style) << " " << radix;
        EXPECT_EQ(reading.ProblemCount(), 0u) << EncodingName(encoding) << " " << CodeStyleName(style);
      }
    }
  }
}

// A change converted again by blocks leaves the codes, the problems and the blocks as a
// whole conversion of the new text does: at the start, the end, across block ends,
// joining bytes into four-byte characters and breaking them.
TEST(CodingConversion, AChangeIsConvertedAgainAsTheWhole) {
  std::mt19937 random(11);
  for (Encoding encoding : {Encoding::kGbk, Encoding::kUtf8, Encoding::kBig5}) {
    const CodingSettings settings = Settings(encoding);
    std::string text = RandomText(random, 9000);
    CodingConversion conversion;
    std::string codes;
    conversion.ConvertText(text, settings, codes);
    for (int round = 0; round < 300; ++round) {
      TextChange change;
      change.at = random() % (text.size() + 1);
      if (round % 10 == 0) change.at = round % 20 == 0 ? 0 : text.size();
      change.removed = std::min<std::size_t>(random() % 6, text.size() - change.at);
      static const std::string kBytes[] = {"x", "\x81", "0", "\x39", "\xFC", kZhong, kSmile, "\r", "\n", ""};
      std::string inserted;
      for (int n = static_cast<int>(random() % 3); n > 0; --n) inserted += kBytes[random() % std::size(kBytes)];
      change.inserted = inserted.size();
      std::string newText = text;
      newText.replace(change.at, change.removed, inserted);

      std::string piece;
      const CodesChange replaced = conversion.ReconvertText(text, newText, change, piece);
      codes.replace(replaced.from, replaced.removed, piece);
      CodingConversion whole;
      std::string wholeCodes;
      whole.ConvertText(newText, settings, wholeCodes);
      ASSERT_EQ(codes, wholeCodes) << EncodingName(encoding) << " round " << round << " at " << change.at;
      ASSERT_EQ(conversion.ProblemCount(), whole.ProblemCount()) << round;
      ASSERT_EQ(conversion.TextSize(), newText.size());
      // The marks of the part made again are those of the whole there.
      std::vector<std::pair<int, int>> expected;
      for (const auto& mark : whole.Marks()) {
        if (mark.first >= static_cast<int>(conversion.MarksFrom()) && mark.second <= static_cast<int>(conversion.MarksTo())) {
          expected.push_back(mark);
        }
      }
      ASSERT_EQ(conversion.Marks(), expected) << round;
      if (whole.ProblemCount() > 0) {
        ASSERT_EQ(conversion.FirstProblem(newText, codes)->index, whole.FirstProblem(newText, wholeCodes)->index);
      }
      text = std::move(newText);
    }
  }
}

// Each character's codes, found both ways, by one block: the character at a place and
// its codes without the separator after them.
TEST(CodingConversion, EachCharacterIsLinkedToItsCodes) {
  using Range = std::pair<std::size_t, std::size_t>;
  CodingConversion conversion;
  std::string codes;
  const std::string text = kZhong + "A" + kSmile;  // 中 0-2, A 2-3, 😀 3-7
  conversion.ConvertText(text, Settings(Encoding::kUtf8), codes);
  ASSERT_EQ(codes, "e4b8ad,41,f09f9880,");
  EXPECT_EQ(conversion.CodesOfText(text, codes, 0, 0), (Range{0, 6})) << "the character at the caret";
  EXPECT_EQ(conversion.CodesOfText(text, codes, 2, 2), (Range{7, 9}));
  EXPECT_EQ(conversion.CodesOfText(text, codes, 0, 3), (Range{0, 9})) << "a selection";
  EXPECT_EQ(conversion.CodesOfText(text, codes, 7, 7), (Range{19, 19})) << "past the last character";
  EXPECT_EQ(conversion.TextOfCodes(text, codes, 4, 4), (Range{0, 2}));
  EXPECT_EQ(conversion.TextOfCodes(text, codes, 6, 6), (Range{0, 2})) << "its separator is the character's";
  EXPECT_EQ(conversion.TextOfCodes(text, codes, 8, 12), (Range{2, 7}));

  // A character left out has no codes.
  const std::string gbkText = "a" + kSmile + "b";
  conversion.ConvertText(gbkText, Settings(Encoding::kGbk), codes);
  EXPECT_EQ(conversion.CodesOfText(gbkText, codes, 1, 1), (Range{3, 3}));
  EXPECT_EQ(conversion.TextOfCodes(gbkText, codes, 3, 3), (Range{5, 6}));

  // Codes read into text: each character's codes are the ones it was read from.
  std::string read;
  const std::string typed = "e4 b8 ad ; 41 ff 42";
  conversion.ReadCodes(typed, Settings(Encoding::kUtf8, CodeStyle::kPlain, 16, true), read);
  ASSERT_EQ(read, kZhong + "AB");
  EXPECT_EQ(conversion.CodesOfText(read, typed, 0, 0), (Range{0, 8}));
  EXPECT_EQ(conversion.CodesOfText(read, typed, 2, 2), (Range{11, 13}));
  EXPECT_EQ(conversion.TextOfCodes(read, typed, 6, 6), (Range{0, 2}));
  EXPECT_EQ(conversion.TextOfCodes(read, typed, 17, 17), (Range{3, 4}));

  // In a long text, across blocks, both ways agree for every character.
  std::mt19937 random(3);
  const std::string longText = RandomText(random, 6000);
  conversion.ConvertText(longText, Settings(Encoding::kGb18030), codes);
  for (std::size_t at = 0; at < longText.size();) {
    const CharRead c = ReadProgramChar(reinterpret_cast<const unsigned char*>(longText.data()) + at,
                                       longText.size() - at);
    const std::size_t length = c.status == ReadStatus::kChar ? c.length : 1;
    const Range codesOf = conversion.CodesOfText(longText, codes, at, at);
    if (codesOf.first < codesOf.second) {
      ASSERT_EQ(conversion.TextOfCodes(longText, codes, codesOf.first, codesOf.first), (Range{at, at + length})) << at;
    }
    at += length;
  }
}

}  // namespace
