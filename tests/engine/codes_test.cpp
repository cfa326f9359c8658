// Codes in every encoding, both ways: the styles, the options, the reader's rules and
// its reports, blocks split anywhere, and the round trip.

#include "engine/codes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace {

// "中A😀" in each encoding.
const std::string kUtf8Text = "\xE4\xB8\xAD" "A" "\xF0\x9F\x98\x80";

// Hands the whole text over as one last block, so nothing is left waiting for more input. A bad
// character fails the test without ending it: ASSERT_ cannot be used in a function that returns a
// value, and the codes written up to there still go to the caller's comparison.
std::string CodesOf(std::string_view text, Encoding from, const CodeFormat& format) {
  TextToCodes convert(from, format);
  std::string codes;
  const CodesProgress p = convert.Append(text, true, codes);
  EXPECT_FALSE(p.bad) << "at " << (p.bad ? p.bad->offset : 0);
  return codes;
}

// Fills four fields and leaves prefix, upper and pad as CodeFormat sets them. The separator
// follows each code, the last included, which is why the expected strings end in one: 中A in gbk
// gives "d6d0,41,".
CodeFormat Format(Encoding e, int radix = 16, std::string separator = ",", CodeUnit unit = CodeUnit::kChar) {
  CodeFormat f;
  f.encoding = e;
  f.radix = radix;
  f.separator = std::move(separator);
  f.unit = unit;
  return f;
}

// ---- Text to codes --------------------------------------------------------------------

struct CodesCase {
  const char* name;
  std::string utf8;  // the text, in utf-8
  CodeFormat format;
  std::string codes;
  // GoogleTest finds this by argument-dependent lookup and prints a failing row by its name
  // instead of dumping the bytes of the struct.
  friend void PrintTo(const CodesCase& row, std::ostream* os) { *os << row.name; }
};

// Changes one option inside an initializer, where no statement can stand. The format comes in by
// value, so the change stays in that row, and a lambda without captures converts to the plain
// function pointer.
CodeFormat With(CodeFormat f, void (*change)(CodeFormat&)) {
  change(f);
  return f;
}

// A code is the character's bytes read as one number, first byte highest: 中 is e4 b8 ad in utf-8,
// and 0xE4 * 65536 + 0xB8 * 256 + 0xAD = 14989485. Padding goes by how many bytes the code has,
// not by the widest code of the text: in decimal one byte takes three digits (065), in binary
// three bytes take 24. Unicode codes are padded to four digits at least, so 1f600 keeps its five.
const CodesCase kCodesCases[] = {
    {"GbkIsTheCharacterCodePagesForm", "中A", Format(Encoding::kGbk), "d6d0,41,"},
    {"Utf8ZhongIsOneCode", "中", Format(Encoding::kUtf8), "e4b8ad,"},
    {"Utf16LeZhongIsItsBytesInOrder", "中", Format(Encoding::kUtf16Le), "2d4e,"},
    {"Utf16BeZhong", "中", Format(Encoding::kUtf16Be), "4e2d,"},
    {"Utf16BeEmojiIsOneCodeOfFourBytes", "😀", Format(Encoding::kUtf16Be), "d83dde00,"},
    {"UnicodeIsTheCodePoint", "中A😀", Format(Encoding::kUnicode), "4e2d,41,1f600,"},
    {"Gb18030EmojiIsFourBytes", "😀", Format(Encoding::kGb18030), "9439fc36,"},
    {"Big5Zhong", "中", Format(Encoding::kBig5), "a4a4,"},
    {"DecimalUtf8", "中A", Format(Encoding::kUtf8, 10), "14989485,65,"},
    {"BinaryGbkA", "A", Format(Encoding::kGbk, 2), "1000001,"},
    {"OctalGbkZhong", "中", Format(Encoding::kGbk, 8), "153320,"},
    {"PerByteUtf8", "中A", Format(Encoding::kUtf8, 16, " ", CodeUnit::kByte), "e4 b8 ad 41 "},
    {"PerByteUnicodeIsUtf32Be", "A", Format(Encoding::kUnicode, 16, ",", CodeUnit::kByte), "0,0,0,41,"},
    {"PerUnitUtf16BeEmojiIsTwoUnits", "😀", Format(Encoding::kUtf16Be, 16, ",", CodeUnit::kUnit), "d83d,de00,"},
    {"PerUnitUtf8IsPerByte", "中", Format(Encoding::kUtf8, 16, ",", CodeUnit::kUnit), "e4,b8,ad,"},
    {"UpperCase", "中", With(Format(Encoding::kGbk), [](CodeFormat& f) { f.upper = true; }), "D6D0,"},
    {"PrefixBeforeEveryCode", "中A", With(Format(Encoding::kGbk), [](CodeFormat& f) { f.prefix = "0x"; }), "0xd6d0,0x41,"},
    {"PadToTheCodesWidthHexadecimal", "A\n中", With(Format(Encoding::kGbk), [](CodeFormat& f) { f.pad = true; }),
     "41,0a,d6d0,"},
    {"PadDecimal", "A中", With(Format(Encoding::kGbk, 10), [](CodeFormat& f) { f.pad = true; }), "065,54992,"},
    {"PadBinaryUtf8ThreeBytes", "中", With(Format(Encoding::kUtf8, 2), [](CodeFormat& f) { f.pad = true; }),
     "111001001011100010101101,"},
    {"PadOctalByte", "\n", With(Format(Encoding::kUtf8, 8), [](CodeFormat& f) { f.pad = true; }), "012,"},
    {"PadUnicodeToFourDigits", "A😀", With(Format(Encoding::kUnicode), [](CodeFormat& f) { f.pad = true; }),
     "0041,1f600,"},
    {"GbkEuroIsOneByteAmongPairsWithTrail80", "€丂€亐€A€", Format(Encoding::kGbk), "80,8140,80,8180,80,41,80,"},
    {"EmptySeparator", "AB", Format(Encoding::kGbk, 10, ""), "6566"},
    {"LongSeparator", "AB", Format(Encoding::kGbk, 10, " - "), "65 - 66 - "},
    {"EmptyTextHasNoCodes", "", Format(Encoding::kUtf8), ""},
    {"NulIsCodeZero", std::string("A\0B", 3), Format(Encoding::kUtf8), "41,0,42,"},
    // The styles, exactly these for "中A" in gbk.
    {"StyleC", "中A", StyleFormat(CodeStyle::kC, Encoding::kGbk), "0xd6, 0xd0, 0x41, "},
    {"StyleEscape", "中A", StyleFormat(CodeStyle::kEscape, Encoding::kGbk), "\\xd6\\xd0\\x41"},
    {"StyleUrl", "中A", StyleFormat(CodeStyle::kUrl, Encoding::kGbk), "%D6%D0%41"},
    {"StyleUPlus", "中A", StyleFormat(CodeStyle::kUPlus, Encoding::kGbk), "U+4E2D U+0041 "},
    {"StyleJava", "中A", StyleFormat(CodeStyle::kJava, Encoding::kGbk), "\\u4e2d\\u0041"},
    {"StyleHtml", "中A", StyleFormat(CodeStyle::kHtml, Encoding::kGbk), "&#x4e2d;&#x41;"},
    {"StylePlain", "中A", StyleFormat(CodeStyle::kPlain, Encoding::kGbk), "d6d0,41,"},
    {"StyleJavaEmojiIsTwoUnits", "😀", StyleFormat(CodeStyle::kJava, Encoding::kGbk), "\\ud83d\\ude00"},
    {"StyleUPlusEmojiHasFiveDigits", "😀", StyleFormat(CodeStyle::kUPlus, Encoding::kUtf8), "U+1F600 "},
    {"StyleHtmlDecimal", "中A", StyleFormat(CodeStyle::kHtml, Encoding::kGbk, 10), "&#20013;&#65;"},
    {"StyleUrlOfUtf8", "中", StyleFormat(CodeStyle::kUrl, Encoding::kUtf8), "%E4%B8%AD"},
    {"StyleCNewlineIsPadded", "\n", StyleFormat(CodeStyle::kC, Encoding::kUtf8), "0x0a, "},
};

class CodesTest : public testing::TestWithParam<CodesCase> {};

// The text is given in utf-8 and converted to the codes' encoding first where that can
// hold it, so that gbk to gbk takes its own path too.
TEST_P(CodesTest, WritesTheCodes) {
  const CodesCase& row = GetParam();
  EXPECT_EQ(CodesOf(row.utf8, Encoding::kUtf8, row.format), row.codes);
  std::string same;
  // Taken from the finished format, since a style may settle on another encoding than the one it
  // was asked for: StyleJava is given gbk and still writes 4e2d, not d6d0.
  const Encoding e = row.format.encoding;
  // From gbk to gbk the page's rule pairs the euro's 0x80 with the byte after it.
  if (e == Encoding::kGbk && row.utf8.find("€") != std::string::npos) return;
  // A row whose text this encoding cannot hold is checked from utf-8 alone. For the others the
  // same codes must come out when no conversion between two encodings is needed.
  if (!TextConverter(Encoding::kUtf8, e).Append(row.utf8, true, same).bad) {
    EXPECT_EQ(CodesOf(same, e, row.format), row.codes) << "from " << EncodingName(e);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CodesTest, testing::ValuesIn(kCodesCases), RowName());

// From gbk to gbk the codes are the character-code page's, byte for byte, in every
// radix and for any bytes: a lead byte pairs with whatever follows, 0 at the end.
TEST(TextToCodes, GbkToGbkIsCharsToCodes) {
  // Declared ahead of the loops because they write the globals g_codeRadix and g_separator.
  // CharsToCodes is given nothing but the text, so the globals have to agree with the format
  // passed to CodesOf.
  ScopedSettings settings;
  // The first literal is split before the A because a hexadecimal escape swallows every
  // hexadecimal digit after it, and "\xD0A" would be one escape. The third needs its length, as a
  // plain C string would end at its first zero byte. The second holds pairs that are no gbk
  // characters, such as 81 20, and ends in a lone A1.
  const std::string texts[] = {"\xD6\xD0" "A\xB0", "\xFF\xFF\x81\x20\x80\x44\xA1", std::string("\0\x80\0", 3), ""};
  for (std::uint8_t setting : {kBinary, kOctal, kDecimal, kHexadecimal}) {
    g_codeRadix = setting;
    for (const char* separator : {",", "", " - "}) {
      g_separator = separator;
      const int radix = setting == kBinary ? 2 : setting == kOctal ? 8 : setting == kDecimal ? 10 : 16;
      for (const std::string& text : texts) {
        EXPECT_EQ(CodesOf(text, Encoding::kGbk, Format(Encoding::kGbk, radix, separator)), CharsToCodes(text));
        // The scalar loop, which upper case takes (the separators here hold no letter).
        CodeFormat upper = Format(Encoding::kGbk, radix, separator);
        upper.upper = true;
        std::string scalar = CodesOf(text, Encoding::kGbk, upper);
        // Folds the digits A to F back to compare with the lower-case output; in radix 2, 8 and 10
        // it changes nothing. The cast is needed because tolower is undefined for a negative char.
        for (char& c : scalar) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(scalar, CharsToCodes(text));
      }
    }
  }
}

TEST(TextToCodes, StopsAtWhatTheEncodingsCannotTakeWithTheCodesBefore) {
  TextToCodes emoji(Encoding::kUtf8, Format(Encoding::kGbk));
  std::string codes;
  // A is written as "41,", then the emoji at byte 1 has no gbk code and the conversion stops
  // there. The B behind it must leave no code.
  CodesProgress p = emoji.Append("A\xF0\x9F\x98\x80" "B", true, codes);
  EXPECT_EQ(codes, "41,");
  ASSERT_TRUE(p.bad);
  EXPECT_EQ(p.bad->kind, BadText::kCannotHold);
  EXPECT_EQ(p.bad->offset, 1u);
  EXPECT_EQ(p.bad->ch, 0x1F600u);

  TextToCodes badUtf8(Encoding::kUtf8, Format(Encoding::kUtf8));
  codes.clear();
  // This block is read in full, so the next call gets new bytes only. The bad offset counts from
  // the start of the whole text: A, B and C take 0 to 2 and FF is at 3, though it is byte 1 of its
  // own block. Append adds to codes and does not clear it.
  badUtf8.Append("AB", false, codes);
  p = badUtf8.Append("C\xFF", true, codes);
  EXPECT_EQ(codes, "41,42,43,");
  ASSERT_TRUE(p.bad);
  EXPECT_EQ(p.bad->kind, BadText::kNotAChar);
  EXPECT_EQ(p.bad->offset, 3u);

  TextToCodes cut(Encoding::kGb18030, Format(Encoding::kUtf8));
  codes.clear();
  // These are the first three bytes of a four-byte gb18030 code. Since the block is marked as the
  // last, the missing byte makes the character incomplete instead of something to wait for.
  p = cut.Append("\x81\x30\x81", true, codes);
  ASSERT_TRUE(p.bad);
  EXPECT_EQ(p.bad->kind, BadText::kIncomplete);
}

// Where each character's codes start, for a page that links the two, in blocks too.
TEST(TextToCodes, SaysWhereEachCharactersCodesStart) {
  struct Case {
    const char* name;
    std::string text;
    Encoding from;
    CodeFormat format;
    std::vector<CodeStart> starts;
  };
  // Each pair is an offset in the text, then an offset in the codes. The first row writes
  // "e4b8ad,41,f09f9880,", so A is byte 3 of the text and its code starts at 7. In the second, the
  // lone B0 is paired with 0 and starts at 8. In the per-byte row each byte has an entry of its
  // own, even D0 inside 中, and "0xd6, " puts the entries six apart.
  const Case cases[] = {
      {"Utf8Codes", kUtf8Text, Encoding::kUtf8, Format(Encoding::kUtf8), {{0, 0}, {3, 7}, {4, 10}}},
      {"GbkPagesForm", "\xD6\xD0" "A\xB0", Encoding::kGbk, Format(Encoding::kGbk), {{0, 0}, {2, 5}, {3, 8}}},
      {"PerByteStyleC", "\xD6\xD0" "A", Encoding::kGbk, StyleFormat(CodeStyle::kC, Encoding::kGbk),
       {{0, 0}, {1, 6}, {2, 12}}},
      {"Utf8IntoGbk", "\xE4\xB8\xAD" "A", Encoding::kUtf8, Format(Encoding::kGbk), {{0, 0}, {3, 5}}},
  };
  for (const Case& c : cases) {
    // The sizes are spelled as std::size_t so that the braced list has a single element type to
    // deduce.
    for (std::size_t blockSize : {std::size_t{1}, std::size_t{2}, c.text.size()}) {
      TextToCodes convert(c.from, c.format);
      std::string codes, pending;
      std::vector<CodeStart> starts;
      for (std::size_t at = 0; at < c.text.size();) {
        const std::size_t n = std::min(blockSize, c.text.size() - at);
        pending.append(c.text, at, n);
        at += n;
        // Append may leave the start of a character unread. Only what it read is dropped, and the
        // rest is offered again in front of the next block. The starts still have to count from
        // the beginning of the text, not from the beginning of pending.
        pending.erase(0, convert.Append(pending, at == c.text.size(), codes, &starts).read);
      }
      EXPECT_EQ(starts, c.starts) << c.name << " in blocks of " << blockSize;
      EXPECT_EQ(codes, CodesOf(c.text, c.from, c.format)) << c.name;
    }
  }
}

// ---- Codes to text ----------------------------------------------------------------------

struct ReadResult {
  std::string text;
  std::vector<BadCode> bad;
};

ReadResult Read(std::string_view codes, const CodeReading& reading, Encoding to,
                OnBadCode onBad = OnBadCode::kStop) {
  CodesToText reader(reading, to, onBad);
  ReadResult r;
  const std::size_t taken = reader.Append(codes, true, r.text, r.bad);
  // With the last block given, the reader may leave codes untaken only if it stopped at a bad one.
  // When it replaces or skips, it has to take everything.
  EXPECT_TRUE(taken == codes.size() || reader.Stopped());
  return r;
}

// The braces fill the fields in the order they are declared, separator before unit, while the
// parameters here have the unit first.
CodeReading Reading(Encoding e, int radix = 16, CodeUnit unit = CodeUnit::kChar, std::string separator = "") {
  return {e, radix, std::move(separator), unit};
}

struct TextCase {
  const char* name;
  std::string codes;
  CodeReading reading;
  std::string utf8;
  friend void PrintTo(const TextCase& row, std::ostream* os) { *os << row.name; }
};

// Characters that are no digits merely divide the codes, so braces, commas, "U+" and "&#x" need no
// option. With one code a byte, a run of digits is cut into pairs: d6d0cec4 is four bytes. A given
// separator is looked for even among digits: with "01", 41014101 is 41 twice. With the separator
// x, the 0 of "0x41x" is a code of its own and not part of a prefix. In utf-16be 41 stands for
// 0041, whereas utf-16le has the low byte first and needs 4100.
const TextCase kTextCases[] = {
    {"SerialLog", "D6 D0 CE C4", Reading(Encoding::kGbk, 16, CodeUnit::kByte), "中文"},
    {"CharacterCodePageOutput", "d6d0,cec4,", Reading(Encoding::kGbk), "中文"},
    {"CArray", "{0xd6, 0xd0, 0x41}", Reading(Encoding::kGbk, 16, CodeUnit::kByte), "中A"},
    {"UrlEscapes", "%E4%B8%AD", Reading(Encoding::kUtf8, 16, CodeUnit::kByte), "中"},
    {"BackslashX", "\\xd6\\xd0", Reading(Encoding::kGbk, 16, CodeUnit::kByte), "中"},
    {"UPlus", "U+4E2D U+0041", Reading(Encoding::kUnicode), "中A"},
    {"HtmlHex", "&#x4e2d;&#x41;", Reading(Encoding::kUnicode), "中A"},
    {"HtmlDecimal", "&#20013;&#65;", Reading(Encoding::kUnicode, 10), "中A"},
    {"JavaUnitsWithASurrogatePair", "\\u4e2d\\ud83d\\ude00", Reading(Encoding::kUtf16Be, 16, CodeUnit::kUnit), "中😀"},
    {"JavaPairAsCharacterCodes", "\\ud83d\\ude00", Reading(Encoding::kUtf16Be), "😀"},
    {"HexRunTwoDigitsAByte", "d6d0cec4", Reading(Encoding::kGbk, 16, CodeUnit::kByte), "中文"},
    {"XxdLines", "e4b8ad41\ne4b8ad\n", Reading(Encoding::kUtf8, 16, CodeUnit::kByte), "中A中"},
    {"OneDigitByte", "a,41", Reading(Encoding::kUtf8, 16, CodeUnit::kByte), "\nA"},
    {"UpperAndLowerDigits", "D6d0", Reading(Encoding::kGbk), "中"},
    {"Utf8OneCode", "e4b8ad", Reading(Encoding::kUtf8), "中"},
    {"Utf16LeCode", "2d4e", Reading(Encoding::kUtf16Le), "中"},
    {"Utf16BeAsciiWithoutLeadingZeros", "41", Reading(Encoding::kUtf16Be), "A"},
    {"Utf16LeAscii", "4100", Reading(Encoding::kUtf16Le), "A"},
    {"Gb18030FourByte", "9439fc36", Reading(Encoding::kGb18030), "😀"},
    {"Big5", "a4a4", Reading(Encoding::kBig5), "中"},
    {"Decimal", "54992,65", Reading(Encoding::kGbk, 10), "中A"},
    {"Binary", "1000001 1000010", Reading(Encoding::kGbk, 2), "AB"},
    {"Octal", "153320", Reading(Encoding::kGbk, 8), "中"},
    {"LeadingZeros", "00000041", Reading(Encoding::kUtf8), "A"},
    {"ZeroIsNul", "0,41", Reading(Encoding::kGbk), std::string("\0A", 2)},
    {"ZeroXBeforeNoDigitIsACode", "0x", Reading(Encoding::kGbk), std::string("\0", 1)},
    {"SeparatorWithDigitsSplits", "41014101", Reading(Encoding::kGbk, 16, CodeUnit::kChar, "01"), "AA"},
    {"SeparatorXKeepsZeroACode", "0x41x", Reading(Encoding::kGbk, 16, CodeUnit::kChar, "x"), std::string("\0A", 2)},
    {"NoCodes", " , ;", Reading(Encoding::kGbk), ""},
    {"Empty", "", Reading(Encoding::kUtf8), ""},
};

class TextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextTest, ReadsTheText) {
  const TextCase& row = GetParam();
  // Reads with the default of stopping at a bad code, so a row that fails shows a text cut short
  // there as well as the code's index.
  const ReadResult r = Read(row.codes, row.reading, Encoding::kUtf8);
  EXPECT_EQ(r.text, row.utf8);
  EXPECT_TRUE(r.bad.empty()) << "code " << (r.bad.empty() ? 0 : r.bad[0].index);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextTest, testing::ValuesIn(kTextCases), RowName());

// ---- Bad codes and their places -----------------------------------------------------------

struct BadCodeCase {
  const char* name;
  std::string codes;
  CodeReading reading;
  Encoding to;
  BadCode::Kind kind;
  // index counts codes from 1, while offset and length count chars of the codes string from 0. In
  // "41,ff,42" the bad ff has index 2, offset 3 and length 2.
  std::uint64_t index, offset, length;
  std::string before;  // the text written before the bad code, in `to`
  friend void PrintTo(const BadCodeCase& row, std::ostream* os) { *os << row.name; }
};

// With one code a character, each code must be exactly one whole character, so in "d6,41" the d6
// is bad alone and 41 is not tried as its trail. With one code a byte, the bytes are joined: "e4
// b8" is reported as one fault, from its first code, with length 5 because the space between
// counts. In "41 d6d0c" the pairs d6 and d0 are codes 2 and 3, and the c left over is code 4 at
// offset 7. kAboveAByte also covers a unit's limit, as 12345 does not fit 16 bits.
const BadCodeCase kBadCodeCases[] = {
    {"SecondCodeIsNoUtf8Character", "41,ff,42", Reading(Encoding::kUtf8), Encoding::kUtf8, BadCode::kNotAChar, 2, 3, 2, "A"},
    {"GbkLeadWithoutTrail", "d6,41", Reading(Encoding::kGbk), Encoding::kGbk, BadCode::kNotAChar, 1, 0, 2, ""},
    {"CodeOfThreeBytesInGbk", "41 e4b8ad", Reading(Encoding::kGbk), Encoding::kGbk, BadCode::kNotAChar, 2, 3, 6, "A"},
    {"Utf8CodeOfTwoCharacters", "4142", Reading(Encoding::kUtf8), Encoding::kUtf8, BadCode::kNotAChar, 1, 0, 4, ""},
    {"Utf8IncompleteCode", "e4b8", Reading(Encoding::kUtf8), Encoding::kUtf8, BadCode::kNotAChar, 1, 0, 4, ""},
    {"CodeBeyond32Bits", "41 123456789", Reading(Encoding::kUtf8), Encoding::kUtf8, BadCode::kNotAChar, 2, 3, 9, "A"},
    {"UnicodeSurrogate", "d800", Reading(Encoding::kUnicode), Encoding::kUtf8, BadCode::kNotAChar, 1, 0, 4, ""},
    {"UnicodeAbove10FFFF", "110000", Reading(Encoding::kUnicode), Encoding::kUtf8, BadCode::kNotAChar, 1, 0, 6, ""},
    {"PerByteCodeAboveAByte", "65 256", Reading(Encoding::kUtf8, 10, CodeUnit::kByte), Encoding::kUtf8,
     BadCode::kAboveAByte, 2, 3, 3, "A"},
    {"OddDigitRunNamesTheDigitLeftOver", "41 d6d0c", Reading(Encoding::kGbk, 16, CodeUnit::kByte), Encoding::kGbk,
     BadCode::kOddDigits, 4, 7, 1,
     "A\xD6\xD0"},
    {"BytesThatAreNoCharacterNameTheirFirstCode", "41 e4 b8 41", Reading(Encoding::kUtf8, 16, CodeUnit::kByte),
     Encoding::kUtf8, BadCode::kNotAChar, 2, 3, 5, "A"},
    {"CodesEndInsideACharacter", "41 e4 b8", Reading(Encoding::kUtf8, 16, CodeUnit::kByte), Encoding::kUtf8,
     BadCode::kIncomplete, 2, 3, 5, "A"},
    {"LoneHighSurrogate", "d83d 41", Reading(Encoding::kUtf16Be), Encoding::kUtf8, BadCode::kNotAChar, 1, 0, 4, ""},
    {"EmojiGbkCannotHold", "41 1f600", Reading(Encoding::kUnicode), Encoding::kGbk, BadCode::kCannotHold, 2, 3, 5, "A"},
    {"Gb18030ThreeByteCode", "813081", Reading(Encoding::kGb18030), Encoding::kUtf8, BadCode::kNotAChar, 1, 0, 6, ""},
    {"PerUnitAboveAUnit", "12345", Reading(Encoding::kUtf16Le, 16, CodeUnit::kUnit), Encoding::kUtf8,
     BadCode::kAboveAByte, 1, 0, 5, ""},
};

class BadCodeTest : public testing::TestWithParam<BadCodeCase> {};

TEST_P(BadCodeTest, StopsThereWithItsPlace) {
  const BadCodeCase& row = GetParam();
  const ReadResult r = Read(row.codes, row.reading, row.to);
  // Must be fatal, since the lines below read r.bad[0].
  ASSERT_EQ(r.bad.size(), 1u);
  EXPECT_EQ(r.bad[0].kind, row.kind);
  EXPECT_EQ(r.bad[0].index, row.index);
  EXPECT_EQ(r.bad[0].offset, row.offset);
  EXPECT_EQ(r.bad[0].length, row.length);
  EXPECT_EQ(r.text, row.before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCodeTest, testing::ValuesIn(kBadCodeCases), RowName());

TEST(CodesToText, ReplacesOrSkipsEveryBadCodeAndReportsEach) {
  // The five codes start at 0, 3, 6, 9 and 12, so 80 is code 4 at offset 9. ff and 80 cannot stand
  // alone in utf-8, and each becomes U+FFFD, whose bytes are EF BF BD.
  ReadResult r = Read("41,ff,42,80,43", Reading(Encoding::kUtf8), Encoding::kUtf8, OnBadCode::kReplace);
  EXPECT_EQ(r.text, "A\xEF\xBF\xBD" "B\xEF\xBF\xBD" "C");
  ASSERT_EQ(r.bad.size(), 2u);
  EXPECT_EQ(r.bad[0].index, 2u);
  EXPECT_EQ(r.bad[1].index, 4u);
  EXPECT_EQ(r.bad[1].offset, 9u);

  // Skipping writes nothing for a bad code but must still report it.
  r = Read("41,ff,42,80,43", Reading(Encoding::kUtf8), Encoding::kUtf8, OnBadCode::kSkip);
  EXPECT_EQ(r.text, "ABC");
  EXPECT_EQ(r.bad.size(), 2u);

  // In gbk the replacement is "?"; a character gbk cannot hold is replaced too.
  r = Read("4e2d 1f600 41", Reading(Encoding::kUnicode), Encoding::kGbk, OnBadCode::kReplace);
  EXPECT_EQ(r.text, "\xD6\xD0?A");
  ASSERT_EQ(r.bad.size(), 1u);
  EXPECT_EQ(r.bad[0].kind, BadCode::kCannotHold);
  EXPECT_EQ(r.bad[0].ch, 0x1F600u);
}

// Where each character and its first code start, read whole and in blocks; a
// replacement character stands at its bad code.
TEST(CodesToText, SaysWhereEachCharactersCodesStart) {
  const std::string codes = "e4b8ad,41,ff,f0 9f 98 80";
  // The text offsets count the bytes written: 中 takes 3, A takes 1, and the replacement for ff
  // takes 3 more from byte 4, so the next character starts at 7. On the codes' side, ff starts at
  // 10 and f0 at 13.
  const std::vector<CodeStart> expected = {{0, 0}, {3, 7}, {4, 10}, {7, 13}};
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{3}, codes.size()}) {
    CodesToText reader(Reading(Encoding::kUtf8), Encoding::kUtf8, OnBadCode::kReplace);
    std::string text, pending;
    std::vector<BadCode> bad;
    std::vector<CodeStart> starts;
    for (std::size_t at = 0;;) {
      const std::size_t n = std::min(blockSize, codes.size() - at);
      pending.append(codes, at, n);
      at += n;
      // A number that reaches the end of a block may go on in the next, so the reader has to be
      // told when no more follows. Otherwise the final 80 could not be settled.
      const bool last = at == codes.size();
      pending.erase(0, reader.Append(pending, last, text, bad, &starts));
      if (last) break;
    }
    // The last codes are four, one a character: "f0", "9f", "98", "80" are no
    // characters each, and each is replaced.
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(std::vector<CodeStart>(starts.begin(), starts.begin() + 3),
              std::vector<CodeStart>(expected.begin(), expected.begin() + 3)) << "blocks of " << blockSize;
    EXPECT_EQ(starts.size(), 3u + 4u);
  }
  // One code a byte: a character starts at its first byte's code.
  CodesToText bytes(Reading(Encoding::kUtf8, 16, CodeUnit::kByte), Encoding::kUtf8, OnBadCode::kStop);
  std::string text;
  std::vector<BadCode> bad;
  std::vector<CodeStart> starts;
  // A and 中 take the codes at 0 and from 3 on. D6 then opens a two-byte utf-8 character that D0
  // cannot continue, so the reader stops and no third start is recorded.
  bytes.Append("41 e4 b8 ad d6d0", true, text, bad, &starts);
  EXPECT_EQ(starts, (std::vector<CodeStart>{{0, 0}, {1, 3}}));
}

// ---- Blocks split anywhere ------------------------------------------------------------------

// A text read in blocks of every small size gives what it gives whole, bad codes and
// their places included: the reader keeps what a block ends inside.
TEST(CodesToText, BlocksOfAnySizeReadAsTheWhole) {
  struct Input {
    std::string codes;
    CodeReading reading;
  };
  // Each input has places where a cut leaves the meaning open: between 0 and x, inside the
  // separator ", ", in the middle of a digit run, or between the two halves of a surrogate pair.
  // In the last one, the 0 before 2 could begin the separator "01" until the next char is seen,
  // and "410241" then proves to be one code.
  const Input inputs[] = {
      {"0xd6, 0xd0, 0x41, d6d0cec4 ff e4b8ad 0x 0x0", Reading(Encoding::kGbk, 16, CodeUnit::kByte, ", ")},
      {"d6d0cec4e4b8 41 d6d0c 9 00 0x41", Reading(Encoding::kGbk, 16, CodeUnit::kByte)},
      {"U+4E2D U+0041 U+1F600 d800 123456789 0", Reading(Encoding::kUnicode)},
      {"\\ud83d\\ude00\\u0041\\ud83d,41", Reading(Encoding::kUtf16Be)},
      {"65x66xx0x67x0", Reading(Encoding::kGbk, 10, CodeUnit::kChar, "x")},
      {"4101410241", Reading(Encoding::kGbk, 16, CodeUnit::kChar, "01")},
  };
  for (const Input& input : inputs) {
    // Replacing keeps the reader going after a bad code, so the comparison reaches the end of the
    // input and covers several faults, not just the first.
    const ReadResult whole = Read(input.codes, input.reading, Encoding::kUtf8, OnBadCode::kReplace);
    for (std::size_t blockSize = 1; blockSize <= 8; ++blockSize) {
      CodesToText reader(input.reading, Encoding::kUtf8, OnBadCode::kReplace);
      ReadResult pieces;
      std::string pending;
      std::size_t at = 0;
      while (true) {
        const std::size_t n = std::min(blockSize, input.codes.size() - at);
        pending.append(input.codes, at, n);
        at += n;
        const bool last = at == input.codes.size();
        const std::size_t taken = reader.Append(pending, last, pieces.text, pieces.bad);
        // What the reader did not take stays in front of the next block. Dropping the whole of
        // pending would lose a prefix or number cut in two, and keeping what was taken would read
        // it twice.
        pending.erase(0, taken);
        if (last) break;
      }
      EXPECT_EQ(pieces.text, whole.text) << input.codes << " in blocks of " << blockSize;
      // Fatal, because the loop below indexes both lists by the length of the whole reading's
      // list.
      ASSERT_EQ(pieces.bad.size(), whole.bad.size()) << input.codes << " in blocks of " << blockSize;
      for (std::size_t k = 0; k < whole.bad.size(); ++k) {
        EXPECT_EQ(pieces.bad[k].index, whole.bad[k].index);
        EXPECT_EQ(pieces.bad[k].offset, whole.bad[k].offset);
        EXPECT_EQ(pieces.bad[k].length, whole.bad[k].length);
      }
    }
  }
}

TEST(TextToCodes, BlocksOfAnySizeWriteTheWholesCodes) {
  const std::string text = kUtf8Text + "\xE6\x96\x87 x\xE4\xB8\xAD";
  for (Encoding e : kEncodings) {
    if (e == Encoding::kGbk || e == Encoding::kBig5) continue;  // no emoji there
    const CodeFormat format = Format(e);
    const std::string whole = CodesOf(text, Encoding::kUtf8, format);
    // At size 1 even the four bytes of the emoji arrive one by one. Append may then read nothing
    // for several calls while pending grows, and must write no code until the character is
    // complete.
    for (std::size_t blockSize = 1; blockSize <= 5; ++blockSize) {
      TextToCodes convert(Encoding::kUtf8, format);
      std::string codes, pending;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = std::min(blockSize, text.size() - at);
        pending.append(text, at, n);
        at += n;
        const CodesProgress p = convert.Append(pending, at == text.size(), codes);
        pending.erase(0, p.read);
      }
      EXPECT_EQ(codes, whole) << EncodingName(e) << " in blocks of " << blockSize;
    }
  }
}

// The fast loop for hexadecimal dumps gives what the scalar loop gives, in blocks of
// any size, into the codes' own encoding and into UTF-8: bytes, bad codes and places
// alike.
TEST(CodesToText, FastLoopReadsAsTheScalarLoop) {
  // A fixed seed gives the same texts on each run. The numbers are reduced with % and not by a
  // standard distribution, whose results may differ between libraries.
  std::mt19937 random(26);
  // The single digits shift the pairing of all digits after them in the same run, the marks break
  // runs, and 0 may land before an x. 81 and 30 can build gb18030's four-byte codes.
  const char* pieces[] = {"d6d0", "cec4", "41", "a", "0", ",", " ", "\n", "0x41", "0X", "ff", "e4b8ad", "D6D0",
                          "c", "%", "\\x", "81", "30", "{", "}"};
  std::vector<std::string> texts;
  for (int k = 0; k < 60; ++k) {
    std::string t;
    const int count = 1 + static_cast<int>(random() % 400);
    for (int n = 0; n < count; ++n) t += pieces[random() % std::size(pieces)];
    texts.push_back(t);
  }
  // Long runs, as xxd -p and hexadecimal without line ends give them.
  std::string run;
  // The 41 before every six two-byte pairs moves the following characters between even and odd
  // byte positions, so wide steps cannot count on one alignment. The run has 11142 digits, an even
  // number, so the c appended below is a digit left over.
  for (int n = 0; n < 3000; ++n) run += (n % 7 == 0) ? "41" : "d6d0";
  texts.push_back(run);
  texts.push_back(run + "c");
  // 61 digits is an odd count, so after the line end the ff and the whole run behind it are paired
  // one digit out of step.
  texts.push_back(run.substr(0, 1000) + "\n" + run.substr(0, 61) + "ff" + run);
  for (const std::string& codes : texts) {
    for (Encoding e : {Encoding::kGbk, Encoding::kUtf8, Encoding::kGb18030, Encoding::kBig5}) {
      for (Encoding to : {e, Encoding::kUtf8}) {
        // The separator x, which a 0x prefix's x may begin.
        for (const char* separator : {"", "x"}) {
          for (OnBadCode onBad : {OnBadCode::kStop, OnBadCode::kReplace}) {
            for (std::size_t blockSize : {std::size_t{5}, std::size_t{70}, std::size_t{1000}, codes.size()}) {
              ReadResult results[2];
              // Runs the scalar loop first, into results[0], and the fast one into results[1], the
              // bool serving as the index.
              for (bool fast : {false, true}) {
                codes_paths::g_fastPathsAllowed = fast;
                CodesToText reader(Reading(e, 16, CodeUnit::kByte, separator), to, onBad);
                ReadResult& r = results[fast];
                std::string pending;
                for (std::size_t at = 0;;) {
                  const std::size_t n = std::min(blockSize, codes.size() - at);
                  pending.append(codes, at, n);
                  at += n;
                  const bool last = at == codes.size();
                  pending.erase(0, reader.Append(pending, last, r.text, r.bad));
                  // When stopping at bad codes the reader takes no more after the first, so
                  // feeding it the remaining blocks would serve nothing.
                  if (last || reader.Stopped()) break;
                }
              }
              // The switch is global and a failed ASSERT_ below returns at once, so it has to be
              // true again before the first of them, for the sake of later tests.
              codes_paths::g_fastPathsAllowed = true;
              ASSERT_EQ(results[1].text, results[0].text)
                  << EncodingName(e) << " into " << EncodingName(to) << ", blocks of " << blockSize << ": " << codes;
              ASSERT_EQ(results[1].bad.size(), results[0].bad.size());
              for (std::size_t k = 0; k < results[0].bad.size(); ++k) {
                EXPECT_EQ(results[1].bad[k].kind, results[0].bad[k].kind);
                EXPECT_EQ(results[1].bad[k].index, results[0].bad[k].index);
                EXPECT_EQ(results[1].bad[k].offset, results[0].bad[k].offset);
                EXPECT_EQ(results[1].bad[k].length, results[0].bad[k].length);
              }
            }
          }
        }
      }
    }
  }
}

// ---- The round trip ---------------------------------------------------------------------------

// Random texts of the characters an encoding has.
std::u32string RandomText(std::mt19937& random, std::size_t length) {
  std::u32string text;
  for (std::size_t k = 0; k < length; ++k) {
    char32_t ch;
    // The ranges are ASCII, 4E00 to 9FFF, the two-byte characters of utf-8 (80 to 7FF), everything
    // above FFFF, E000 to FFFF, and any 16-bit value. Picking evenly from all code points would
    // seldom give the small ones.
    switch (random() % 6) {
      case 0: ch = random() % 0x80; break;
      case 1: ch = 0x4E00 + random() % 0x5200; break;
      case 2: ch = 0x80 + random() % 0x780; break;
      case 3: ch = 0x10000 + random() % 0x100000; break;
      case 4: ch = 0xE000 + random() % 0x2000; break;
      default: ch = random() % 0x10000; break;
    }
    // The last case can draw a surrogate, which is no character. It is dropped without another
    // draw, so the text may be shorter than length, or even empty.
    if (IsScalarValue(ch)) text.push_back(ch);
  }
  return text;
}

// The characters of `text` that `e` holds, as utf-8.
std::string Utf8Of(const std::u32string& text, Encoding e) {
  std::string out;
  for (char32_t ch : text) {
    unsigned char bytes[kMaxCharBytes];
    if (WriteChar(e, ch, bytes) == 0) continue;
    // The buffer is used again: this call overwrites the bytes of `e` with the utf-8 ones. append
    // copies only after both arguments are evaluated, so it sees the new bytes.
    out.append(reinterpret_cast<const char*>(bytes), WriteChar(Encoding::kUtf8, ch, bytes));
  }
  return out;
}

// Decoding the codes of any text gives the text back: every encoding, radix, unit and
// style, and separators without digits of the radix.
TEST(RoundTrip, TheCodesOfAnyTextReadBackToIt) {
  std::mt19937 random(23);
  const char* separators[] = {",", " ", ", ", ";", "\n", "|x|", "中"};
  for (int round = 0; round < 40; ++round) {
    const std::u32string chars = RandomText(random, 1 + random() % 60);
    for (Encoding e : kEncodings) {
      // Characters the encoding lacks are taken out first, because CodesOf fails on them. What is
      // left may be empty, and then no codes must read back as no text.
      const std::string text = Utf8Of(chars, e);
      for (int radix : {2, 8, 10, 16}) {
        for (CodeUnit unit : {CodeUnit::kChar, CodeUnit::kByte, CodeUnit::kUnit}) {
          CodeFormat format = Format(e, radix, separators[random() % std::size(separators)], unit);
          format.upper = random() % 2 != 0;
          format.pad = random() % 2 != 0;
          // The prefix is not passed on to the reader, which has to get past it by itself. "0x" is
          // used with radix 16 only.
          if (random() % 3 == 0) format.prefix = radix == 16 ? "0x" : "&#";
          const std::string codes = CodesOf(text, Encoding::kUtf8, format);
          const ReadResult back = Read(codes, Reading(e, radix, unit, format.separator), Encoding::kUtf8);
          ASSERT_EQ(back.text, text) << EncodingName(e) << " radix " << radix << " codes " << codes;
          ASSERT_TRUE(back.bad.empty());
        }
      }
      for (CodeStyle style : kCodeStyles) {
        for (int radix : {10, 16}) {
          const CodeFormat format = StyleFormat(style, e, radix);
          const std::string codes = CodesOf(text, Encoding::kUtf8, format);
          // Encoding and unit come from the format, since the style may have chosen them. No
          // separator is given: the ", ", ";" or space a style writes must divide the codes merely
          // by holding no digit.
          const ReadResult back = Read(codes, Reading(format.encoding, radix, format.unit), Encoding::kUtf8);
          ASSERT_EQ(back.text, text) << CodeStyleName(style) << " " << EncodingName(e) << " codes " << codes;
        }
      }
    }
  }
}

TEST(CodeStyles, FindsEachByName) {
  // This also proves the names distinct: if two styles shared one, the lookup could return only
  // one of them and the other would fail.
  for (CodeStyle style : kCodeStyles) EXPECT_EQ(FindCodeStyle(CodeStyleName(style)), style);
  EXPECT_EQ(FindCodeStyle("U+"), std::nullopt);
  EXPECT_EQ(FindCodeStyle("python"), std::nullopt);
}

}  // namespace
