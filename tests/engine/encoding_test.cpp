// The encodings: every range's first and last character, what is no character, and the
// places where the sources disagree (engine/tables/make-encoding-tables lists them).

#include "engine/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/engine_test_support.h"

namespace {

// The string is built byte by byte with its own length, so a zero byte is kept: Bytes({0x00})
// holds one byte, where a plain literal would end at it. The list holds unsigned values because
// those from 0x80 up would not fit a signed char in braces.
std::string Bytes(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// ---- Characters and their bytes, both ways --------------------------------------------

struct CharCase {
  const char* name;
  Encoding encoding;
  // Both the input of ReadChar and the expected output of WriteChar, so a row here must be the
  // very code the writing side picks. A character that is only written, or a code that is not the
  // one written, does not belong in this table.
  std::string bytes;
  char32_t ch;
  friend void PrintTo(const CharCase& row, std::ostream* os) { *os << row.name; }
};

// Many rows sit on the edge of a range, where an error of one shows. The private-use rows check
// the arithmetic of their areas: in gbk, AAA1 is U+E000, and the six leads AA to AF have 94 codes
// each, so F8A1 is U+E000 + 564 = U+E234. Seven more leads, F8 to FE, add 658, which puts A140 at
// U+E4C6. Its area has 96 trails for each lead, since 7F is left out, so A7A0 ends it at U+E765.
const CharCase kCharCases[] = {
    // gbk: code page 936.
    {"GbkNulIsAByte", Encoding::kGbk, Bytes({0x00}), 0x0000},
    {"GbkLastAsciiByte", Encoding::kGbk, Bytes({0x7F}), 0x007F},
    {"GbkByte80IsTheEuroSign", Encoding::kGbk, Bytes({0x80}), 0x20AC},
    {"GbkZhong", Encoding::kGbk, Bytes({0xD6, 0xD0}), 0x4E2D},
    {"GbkFirstCode", Encoding::kGbk, Bytes({0x81, 0x40}), 0x4E02},
    {"GbkShangTrailIsALetterByte", Encoding::kGbk, Bytes({0x81, 0x41}), 0x4E04},
    {"GbkLastCodeBeforeTrail7F", Encoding::kGbk, Bytes({0x81, 0x7E}), 0x4E8A},
    {"GbkFirstCodeAfterTrail7F", Encoding::kGbk, Bytes({0x81, 0x80}), 0x4E90},
    {"GbkLastGb2312Hanzi", Encoding::kGbk, Bytes({0xF7, 0xFE}), 0x9F44},
    {"GbkLastCode", Encoding::kGbk, Bytes({0xFE, 0x4F}), 0xFA29},
    {"GbkIdeographicSpace", Encoding::kGbk, Bytes({0xA1, 0xA1}), 0x3000},
    {"GbkMiddleDot", Encoding::kGbk, Bytes({0xA1, 0xA4}), 0x00B7},
    {"GbkEmDash", Encoding::kGbk, Bytes({0xA1, 0xAA}), 0x2014},
    {"GbkUserAreaAAA1IsE000", Encoding::kGbk, Bytes({0xAA, 0xA1}), 0xE000},
    {"GbkUserAreaF8A1", Encoding::kGbk, Bytes({0xF8, 0xA1}), 0xE234},
    {"GbkUserAreaA140", Encoding::kGbk, Bytes({0xA1, 0x40}), 0xE4C6},
    {"GbkUserAreaLast", Encoding::kGbk, Bytes({0xA7, 0xA0}), 0xE765},
    {"GbkPrivateUseA2E3WhereGb18030HasTheEuro", Encoding::kGbk, Bytes({0xA2, 0xE3}), 0xE76C},
    {"GbkPrivateUseA6D9", Encoding::kGbk, Bytes({0xA6, 0xD9}), 0xE78D},
    {"GbkPrivateUseFEA0IsTheLast", Encoding::kGbk, Bytes({0xFE, 0xA0}), 0xE864},
    // gb18030: 2022.
    {"Gb18030Zhong", Encoding::kGb18030, Bytes({0xD6, 0xD0}), 0x4E2D},
    {"Gb18030EuroIsA2E3", Encoding::kGb18030, Bytes({0xA2, 0xE3}), 0x20AC},
    {"Gb18030A8BCSince2005", Encoding::kGb18030, Bytes({0xA8, 0xBC}), 0x1E3F},
    {"Gb18030A6D9Since2022", Encoding::kGb18030, Bytes({0xA6, 0xD9}), 0xFE10},
    {"Gb18030A6DAIsFE12", Encoding::kGb18030, Bytes({0xA6, 0xDA}), 0xFE12},
    {"Gb18030FE59Since2022", Encoding::kGb18030, Bytes({0xFE, 0x59}), 0x9FB4},
    {"Gb18030FE51StaysPrivateUse", Encoding::kGb18030, Bytes({0xFE, 0x51}), 0xE816},
    {"Gb18030A3A0IsPrivateUse", Encoding::kGb18030, Bytes({0xA3, 0xA0}), 0xE5E5},
    {"Gb18030UserAreaAAA1", Encoding::kGb18030, Bytes({0xAA, 0xA1}), 0xE000},
    {"Gb18030FirstFourByteCode", Encoding::kGb18030, Bytes({0x81, 0x30, 0x81, 0x30}), 0x0080},
    {"Gb18030FourByteE7C7Since2005", Encoding::kGb18030, Bytes({0x81, 0x35, 0xF4, 0x37}), 0xE7C7},
    {"Gb18030FourByteOfFE10IsPrivateUseSince2022", Encoding::kGb18030, Bytes({0x84, 0x31, 0x82, 0x36}), 0xE78D},
    {"Gb18030FourByteOf9FB4IsPrivateUseSince2022", Encoding::kGb18030, Bytes({0x82, 0x35, 0x90, 0x37}), 0xE81E},
    {"Gb18030FourByteOfExtensionB", Encoding::kGb18030, Bytes({0x95, 0x32, 0x90, 0x31}), 0x20087},
    {"Gb18030ReplacementCharacter", Encoding::kGb18030, Bytes({0x84, 0x31, 0xA4, 0x37}), 0xFFFD},
    {"Gb18030ByteOrderMark", Encoding::kGb18030, Bytes({0x84, 0x31, 0x95, 0x33}), 0xFEFF},
    {"Gb18030LastOfTheBmp", Encoding::kGb18030, Bytes({0x84, 0x31, 0xA4, 0x39}), 0xFFFF},
    {"Gb18030FirstAboveTheBmp", Encoding::kGb18030, Bytes({0x90, 0x30, 0x81, 0x30}), 0x10000},
    {"Gb18030Emoji", Encoding::kGb18030, Bytes({0x94, 0x39, 0xFC, 0x36}), 0x1F600},
    {"Gb18030LastCodePoint", Encoding::kGb18030, Bytes({0xE3, 0x32, 0x9A, 0x35}), 0x10FFFF},
    // big5: code page 950.
    {"Big5Byte80IsU0080", Encoding::kBig5, Bytes({0x80}), 0x0080},
    {"Big5FirstCode", Encoding::kBig5, Bytes({0xA1, 0x40}), 0x3000},
    {"Big5Zhong", Encoding::kBig5, Bytes({0xA4, 0xA4}), 0x4E2D},
    {"Big5LastCommonHanzi", Encoding::kBig5, Bytes({0xF9, 0xD5}), 0x9F98},
    {"Big5EtenBoxDrawing", Encoding::kBig5, Bytes({0xF9, 0xF9}), 0x2550},
    {"Big5FirstEtenHanzi", Encoding::kBig5, Bytes({0xF9, 0xD6}), 0x7881},
    {"Big5LastCode", Encoding::kBig5, Bytes({0xF9, 0xFE}), 0x2593},
    {"Big5UserAreaFA40IsE000", Encoding::kBig5, Bytes({0xFA, 0x40}), 0xE000},
    {"Big5UserAreaC6A1WherePythonHasKana", Encoding::kBig5, Bytes({0xC6, 0xA1}), 0xF6B1},
    {"Big5UserAreaLast", Encoding::kBig5, Bytes({0xC8, 0xFE}), 0xF848},
    {"Big5UserArea8140", Encoding::kBig5, Bytes({0x81, 0x40}), 0xEEB8},
    // utf-8.
    {"Utf8Ascii", Encoding::kUtf8, "A", U'A'},
    {"Utf8FirstTwoByte", Encoding::kUtf8, Bytes({0xC2, 0x80}), 0x80},
    {"Utf8LastTwoByte", Encoding::kUtf8, Bytes({0xDF, 0xBF}), 0x7FF},
    {"Utf8FirstThreeByte", Encoding::kUtf8, Bytes({0xE0, 0xA0, 0x80}), 0x800},
    {"Utf8Zhong", Encoding::kUtf8, Bytes({0xE4, 0xB8, 0xAD}), 0x4E2D},
    {"Utf8LastBeforeSurrogates", Encoding::kUtf8, Bytes({0xED, 0x9F, 0xBF}), 0xD7FF},
    {"Utf8FirstAfterSurrogates", Encoding::kUtf8, Bytes({0xEE, 0x80, 0x80}), 0xE000},
    {"Utf8Bom", Encoding::kUtf8, Bytes({0xEF, 0xBB, 0xBF}), 0xFEFF},
    {"Utf8FirstFourByte", Encoding::kUtf8, Bytes({0xF0, 0x90, 0x80, 0x80}), 0x10000},
    {"Utf8LastCodePoint", Encoding::kUtf8, Bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0x10FFFF},
    // utf-16.
    {"Utf16LeZhong", Encoding::kUtf16Le, Bytes({0x2D, 0x4E}), 0x4E2D},
    {"Utf16BeZhong", Encoding::kUtf16Be, Bytes({0x4E, 0x2D}), 0x4E2D},
    {"Utf16LeBom", Encoding::kUtf16Le, Bytes({0xFF, 0xFE}), 0xFEFF},
    {"Utf16BeBom", Encoding::kUtf16Be, Bytes({0xFE, 0xFF}), 0xFEFF},
    {"Utf16BeLastBeforeSurrogates", Encoding::kUtf16Be, Bytes({0xD7, 0xFF}), 0xD7FF},
    {"Utf16LeEmojiIsAPair", Encoding::kUtf16Le, Bytes({0x3D, 0xD8, 0x00, 0xDE}), 0x1F600},
    {"Utf16BeFirstPair", Encoding::kUtf16Be, Bytes({0xD8, 0x00, 0xDC, 0x00}), 0x10000},
    {"Utf16BeLastPair", Encoding::kUtf16Be, Bytes({0xDB, 0xFF, 0xDF, 0xFF}), 0x10FFFF},
    // unicode: UTF-32BE as bytes.
    {"UnicodeZhong", Encoding::kUnicode, Bytes({0, 0, 0x4E, 0x2D}), 0x4E2D},
    {"UnicodeLastCodePoint", Encoding::kUnicode, Bytes({0, 0x10, 0xFF, 0xFF}), 0x10FFFF},
};

// The fixture has no state of its own; it only hands each test its row.
class CharTest : public testing::TestWithParam<CharCase> {};

// Three checks on one row: the code read alone, the code read with text behind it, and the
// character written back to the same bytes.
TEST_P(CharTest, ReadsAndWritesTheCharacter) {
  const CharCase& row = GetParam();
  const auto* bytes = reinterpret_cast<const unsigned char*>(row.bytes.data());
  // The size is exactly that of the code, so a reader that wants to see one byte more before it
  // decides would answer kIncomplete here.
  const CharRead r = ReadChar(row.encoding, bytes, row.bytes.size());
  EXPECT_EQ(r.status, ReadStatus::kChar);
  EXPECT_EQ(r.length, row.bytes.size());
  EXPECT_EQ(r.ch, row.ch);
  // Followed by more bytes, the character is the same.
  const std::string longer = row.bytes + "AB";
  // A and B are 0x41 and 0x42, which are also valid trail bytes in gbk and big5. A single byte
  // such as gbk's 0x80 must therefore still be read with length 1 and not be joined to the A.
  const CharRead followed = ReadChar(row.encoding, reinterpret_cast<const unsigned char*>(longer.data()), longer.size());
  EXPECT_EQ(followed.length, row.bytes.size());
  EXPECT_EQ(followed.ch, row.ch);
  // WriteChar is given no size, so the buffer must have room for the longest code of all the
  // encodings.
  unsigned char out[kMaxCharBytes] = {};
  const std::size_t n = WriteChar(row.encoding, row.ch, out);
  // The string is made with the length n, so the zero bytes of a utf-16 or unicode code are
  // compared too, and a wrong length fails even when the first bytes agree.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), row.bytes);
}

// The row names become parts of test names, so they may hold only letters, digits and underscores,
// and no two rows of a table may share one; GoogleTest refuses the suite otherwise.
INSTANTIATE_TEST_SUITE_P(Cases, CharTest, testing::ValuesIn(kCharCases), RowName());

// ---- Characters written with another code than the one read -----------------------------

struct WriteCase {
  const char* name;
  Encoding encoding;
  char32_t ch;
  std::string bytes;  // empty: no such character
  friend void PrintTo(const WriteCase& row, std::ostream* os) { *os << row.name; }
};

// These rows go one way only. Those with empty bytes have nothing to read back, and the others fix
// which code is chosen: gbk reads A2E3 as the private-use U+E76C, so the euro sign must go to the
// single byte 80. U+110000 is the first value past the last code point, and U+D800 and U+DFFF are
// the two ends of the surrogates.
const WriteCase kWriteCases[] = {
    {"Big5BoxDrawingWithItsSecondCodeAsWindows", Encoding::kBig5, 0x2550, Bytes({0xF9, 0xF9})},
    {"Big5ShiWithItsSecondCodeAsWindows", Encoding::kBig5, 0x5341, Bytes({0xA4, 0x51})},
    {"Big5HasNoCentSignWherePythonWritesALookAlike", Encoding::kBig5, 0x00A2, ""},
    {"GbkEuroIs80NotItsPrivateUseCode", Encoding::kGbk, 0x20AC, Bytes({0x80})},
    {"GbkHasNoEmoji", Encoding::kGbk, 0x1F600, ""},
    {"GbkHasNoReplacementCharacter", Encoding::kGbk, 0xFFFD, ""},
    {"Big5Wen", Encoding::kBig5, 0x6587, Bytes({0xA4, 0xE5})},
    {"Big5HasNoSimplifiedDong", Encoding::kBig5, 0x4E1C, ""},
    {"Gb18030PrivateUseE5E5IsA3A0", Encoding::kGb18030, 0xE5E5, Bytes({0xA3, 0xA0})},
    {"Gb18030FE10IsTwoBytesSince2022", Encoding::kGb18030, 0xFE10, Bytes({0xA6, 0xD9})},
    {"Gb18030ExtensionBOfFE51IsFourBytes", Encoding::kGb18030, 0x20087, Bytes({0x95, 0x32, 0x90, 0x31})},
    {"Gb18030HasNoSurrogate", Encoding::kGb18030, 0xD800, ""},
    {"Utf8HasNoSurrogate", Encoding::kUtf8, 0xDFFF, ""},
    {"Utf16HasNoSurrogate", Encoding::kUtf16Be, 0xD800, ""},
    {"Utf8HasNothingAbove10FFFF", Encoding::kUtf8, 0x110000, ""},
    {"UnicodeHasNothingAbove10FFFF", Encoding::kUnicode, 0x110000, ""},
};

class WriteTest : public testing::TestWithParam<WriteCase> {};

// No special case is needed for a character without a code: WriteChar returns 0, the string made
// from no bytes is empty, and so is the row's.
TEST_P(WriteTest, WritesTheCodeOrNone) {
  const WriteCase& row = GetParam();
  unsigned char out[kMaxCharBytes] = {};
  const std::size_t n = WriteChar(row.encoding, row.ch, out);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteTest, testing::ValuesIn(kWriteCases), RowName());

// ---- What is no character ----------------------------------------------------------------

struct BadCase {
  const char* name;
  Encoding encoding;
  std::string bytes;
  // kIncomplete means that more bytes could still make a character of these; kNotAChar means that
  // none could, whatever follows.
  ReadStatus status;
  // How many bytes the reader gives up as bad; the bytes after them are read afresh. Rows with
  // kIncomplete have 0 here, and it is not compared.
  unsigned length;  // for kNotAChar
  friend void PrintTo(const BadCase& row, std::ostream* os) { *os << row.name; }
};

// The lengths show where reading resumes. After gbk D6 30 only the lead is dropped, so the digit 0
// survives, while 81 FF goes as a whole because FF is not ASCII. A four-byte code of the right
// form with no character goes as a whole too: 84 31 A5 30 is one past U+FFFF's code. In utf-8 the
// longest valid start is dropped: two bytes of E4 B8 41, but one of E0 9F BF, since 9F cannot
// follow E0.
const BadCase kBadCases[] = {
    {"GbkByteFF", Encoding::kGbk, Bytes({0xFF}), ReadStatus::kNotAChar, 1},
    {"GbkLeadAlone", Encoding::kGbk, Bytes({0xD6}), ReadStatus::kIncomplete, 0},
    {"GbkLeadBeforeAsciiLeavesTheAscii", Encoding::kGbk, Bytes({0xD6, 0x30}), ReadStatus::kNotAChar, 1},
    {"GbkTrail7F", Encoding::kGbk, Bytes({0x81, 0x7F}), ReadStatus::kNotAChar, 1},
    {"GbkTrailFF", Encoding::kGbk, Bytes({0x81, 0xFF}), ReadStatus::kNotAChar, 2},
    {"Gb18030Byte80", Encoding::kGb18030, Bytes({0x80}), ReadStatus::kNotAChar, 1},
    {"Gb18030ByteFF", Encoding::kGb18030, Bytes({0xFF}), ReadStatus::kNotAChar, 1},
    {"Gb18030FourByteCutAfterTwo", Encoding::kGb18030, Bytes({0x81, 0x30}), ReadStatus::kIncomplete, 0},
    {"Gb18030FourByteCutAfterThree", Encoding::kGb18030, Bytes({0x81, 0x30, 0x81}), ReadStatus::kIncomplete, 0},
    {"Gb18030FourByteWithoutLeadThird", Encoding::kGb18030, Bytes({0x81, 0x30, 0x41, 0x30}), ReadStatus::kNotAChar, 1},
    {"Gb18030FourByteWithoutDigitFourth", Encoding::kGb18030, Bytes({0x81, 0x30, 0x81, 0x41}), ReadStatus::kNotAChar, 1},
    {"Gb18030FourByteAfterTheBmp", Encoding::kGb18030, Bytes({0x84, 0x31, 0xA5, 0x30}), ReadStatus::kNotAChar, 4},
    {"Gb18030FourByteAfter10FFFF", Encoding::kGb18030, Bytes({0xE3, 0x32, 0x9A, 0x36}), ReadStatus::kNotAChar, 4},
    {"Gb18030FourByteLastCode", Encoding::kGb18030, Bytes({0xFE, 0x39, 0xFE, 0x39}), ReadStatus::kNotAChar, 4},
    {"Big5ByteFF", Encoding::kBig5, Bytes({0xFF}), ReadStatus::kNotAChar, 1},
    {"Big5Trail80", Encoding::kBig5, Bytes({0xA4, 0x80}), ReadStatus::kNotAChar, 2},
    {"Big5TrailA0", Encoding::kBig5, Bytes({0xA4, 0xA0}), ReadStatus::kNotAChar, 2},
    {"Utf8LoneTrail", Encoding::kUtf8, Bytes({0x80}), ReadStatus::kNotAChar, 1},
    {"Utf8OverlongC0", Encoding::kUtf8, Bytes({0xC0, 0x80}), ReadStatus::kNotAChar, 1},
    {"Utf8OverlongE0", Encoding::kUtf8, Bytes({0xE0, 0x9F, 0xBF}), ReadStatus::kNotAChar, 1},
    {"Utf8Surrogate", Encoding::kUtf8, Bytes({0xED, 0xA0, 0x80}), ReadStatus::kNotAChar, 1},
    {"Utf8Above10FFFF", Encoding::kUtf8, Bytes({0xF4, 0x90, 0x80, 0x80}), ReadStatus::kNotAChar, 1},
    {"Utf8ByteF5", Encoding::kUtf8, Bytes({0xF5}), ReadStatus::kNotAChar, 1},
    {"Utf8CutBadAtItsLongestStart", Encoding::kUtf8, Bytes({0xE4, 0xB8, 0x41}), ReadStatus::kNotAChar, 2},
    {"Utf8Cut", Encoding::kUtf8, Bytes({0xE4, 0xB8}), ReadStatus::kIncomplete, 0},
    {"Utf16OddByte", Encoding::kUtf16Le, Bytes({0x41}), ReadStatus::kIncomplete, 0},
    {"Utf16LoneLowSurrogate", Encoding::kUtf16Be, Bytes({0xDC, 0x00}), ReadStatus::kNotAChar, 2},
    {"Utf16HighSurrogateBeforeOther", Encoding::kUtf16Be, Bytes({0xD8, 0x00, 0x00, 0x41}), ReadStatus::kNotAChar, 2},
    {"Utf16HighSurrogateAtEnd", Encoding::kUtf16Le, Bytes({0x00, 0xD8}), ReadStatus::kIncomplete, 0},
    {"UnicodeSurrogate", Encoding::kUnicode, Bytes({0, 0, 0xD8, 0}), ReadStatus::kNotAChar, 4},
    {"UnicodeAbove10FFFF", Encoding::kUnicode, Bytes({0, 0x11, 0, 0}), ReadStatus::kNotAChar, 4},
};

class BadBytesTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadBytesTest, IsNoCharacter) {
  const BadCase& row = GetParam();
  // The exact size matters to the cut rows: E4 B8 is incomplete only because the input ends there,
  // and with 41 behind it the same start is bad.
  const CharRead r = ReadChar(row.encoding, reinterpret_cast<const unsigned char*>(row.bytes.data()), row.bytes.size());
  EXPECT_EQ(r.status, row.status);
  if (row.status == ReadStatus::kNotAChar) {
    EXPECT_EQ(r.length, row.length);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBytesTest, testing::ValuesIn(kBadCases), RowName());

// ---- Whole tables ------------------------------------------------------------------------

// Every character of the double-byte encodings reads back from its bytes: each code
// page's codes are one character each, and the writing side picks one of them.
TEST(EncodingTables, EveryCharacterReadsBackFromItsBytes) {
  for (Encoding e : {Encoding::kGbk, Encoding::kGb18030, Encoding::kBig5}) {
    unsigned chars = 0;
    // The loop also passes through the surrogates, which no encoding here may write; one that
    // slipped through would fail the reading or raise the count.
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
      unsigned char out[kMaxCharBytes];
      const std::size_t n = WriteChar(e, ch, out);
      // Characters without a code are passed over here and not reported. The count at the end is
      // what catches one that is missing.
      if (n == 0) continue;
      ++chars;
      const CharRead r = ReadChar(e, out, n);
      // An assertion that ends the test at the first failure, since a broken table could otherwise
      // report up to a million characters.
      ASSERT_EQ(r.status, ReadStatus::kChar) << EncodingName(e) << " U+" << std::hex << static_cast<std::uint32_t>(ch);
      ASSERT_EQ(r.length, n);
      ASSERT_EQ(r.ch, ch) << EncodingName(e);
    }
    // gbk: 128 ASCII, the euro sign, 23940 pairs; gb18030 every scalar value; big5:
    // 129 single bytes and its pairs less the ten characters that have two.
    const unsigned expected = e == Encoding::kGbk ? 128 + 1 + 23940 : e == Encoding::kBig5 ? 19849 - 10 : 0x110000 - 0x800;
    // The 23940 pairs of gbk are 126 leads, 81 to FE, times 190 trails, 40 to FE without 7F. With
    // the 129 single bytes that makes 24069 characters. For gb18030 the count is 1114112 code
    // points less 2048 surrogates, 1112064.
    EXPECT_EQ(chars, expected) << EncodingName(e);
  }
}

// Every code of two bytes or four reads as a character that writes back to it, or as
// no character; in gb18030 every four-byte code of the BMP is a character.
TEST(EncodingTables, EveryCodeIsOneCharacterOrNone) {
  for (Encoding e : {Encoding::kGbk, Encoding::kGb18030, Encoding::kBig5}) {
    // Starting at lead 81 keeps single-byte characters out: 80 is a character by itself in gbk and
    // big5, and would be read with length 1. So each character found below is known to have come
    // from two bytes.
    for (unsigned code = 0x8100; code <= 0xFFFF; ++code) {
      const unsigned char bytes[2] = {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
      // A digit as second byte begins a four-byte code, so these two bytes alone are only
      // incomplete. The loop over pointers below covers such codes.
      if (e == Encoding::kGb18030 && bytes[1] >= 0x30 && bytes[1] <= 0x39) continue;
      const CharRead r = ReadChar(e, bytes, 2);
      // Pairs that are no character are accepted without a check of which they are; the counts in
      // the test above fix how many characters there must be.
      if (r.status != ReadStatus::kChar) continue;
      unsigned char out[kMaxCharBytes];
      const std::size_t n = WriteChar(e, r.ch, out);
      // Big5's ten characters with two codes write one of them.
      if (e == Encoding::kBig5 && (n != 2 || out[0] != bytes[0] || out[1] != bytes[1])) {
        // The other code may differ but must mean the same character: a second code of U+2550 is
        // written as F9F9, and F9F9 must read as U+2550.
        const CharRead back = ReadChar(e, out, n);
        EXPECT_EQ(back.ch, r.ch);
        continue;
      }
      // For gbk this also shows that no pair reads as the euro sign, which would be written as one
      // byte.
      ASSERT_EQ(n, 2u) << std::hex << code;
      ASSERT_EQ(out[0], bytes[0]);
      ASSERT_EQ(out[1], bytes[1]);
    }
  }
  // A pointer is the running number of a four-byte code. The BMP has 39420 of them, which with the
  // 23940 pairs make the 63360 characters above ASCII that are not surrogates. The last pointer,
  // 39419, is 84 31 A4 39, or U+FFFF.
  for (std::uint32_t pointer = 0; pointer < 39420; ++pointer) {
    // The bytes are digits of a mixed base: the last counts 10, the third 126, the second 10, so a
    // step of the first is worth 12600. Pointer 39417 gives 3, 1, 35 and 7, hence 84 31 A4 37,
    // which is U+FFFD as in the table of characters.
    const unsigned char bytes[4] = {static_cast<unsigned char>(0x81 + pointer / 12600),
                                    static_cast<unsigned char>(0x30 + pointer / 1260 % 10),
                                    static_cast<unsigned char>(0x81 + pointer / 10 % 126),
                                    static_cast<unsigned char>(0x30 + pointer % 10)};
    const CharRead r = ReadChar(Encoding::kGb18030, bytes, 4);
    ASSERT_EQ(r.status, ReadStatus::kChar) << pointer;
    unsigned char out[kMaxCharBytes];
    // Four bytes written back mean that the character has no shorter code. If a pair were moved to
    // a character without its four-byte code being given another one, this would fail.
    ASSERT_EQ(WriteChar(Encoding::kGb18030, r.ch, out), 4u);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string(reinterpret_cast<const char*>(bytes), 4));
  }
}

// ---- Names ---------------------------------------------------------------------------------

TEST(EncodingNames, FindsNamesAndAliasesInAnyCase) {
  // The names the engine itself gives out must be found again, for each encoding in kEncodings.
  for (Encoding e : kEncodings) EXPECT_EQ(FindEncoding(EncodingName(e)), e);
  EXPECT_EQ(FindEncoding("CP936"), Encoding::kGbk);
  EXPECT_EQ(FindEncoding("GB18030"), Encoding::kGb18030);
  EXPECT_EQ(FindEncoding("cp950"), Encoding::kBig5);
  EXPECT_EQ(FindEncoding("UTF8"), Encoding::kUtf8);
  // Underscores are taken in place of hyphens, even between utf and 16 and before the byte order.
  EXPECT_EQ(FindEncoding("utf_16_le"), Encoding::kUtf16Le);
  EXPECT_EQ(FindEncoding("UTF-16BE"), Encoding::kUtf16Be);
  // Without a byte order the name fits both utf-16 encodings, so none is chosen.
  EXPECT_EQ(FindEncoding("utf-16"), std::nullopt);
  EXPECT_EQ(FindEncoding("latin1"), std::nullopt);
  EXPECT_EQ(FindEncoding(""), std::nullopt);
}

// ---- Texts from one encoding to another ------------------------------------------------

TEST(TextConverter, ConvertsBlockByBlockAndStopsAtWhatItCannotTake) {
  TextConverter utf8ToGbk(Encoding::kUtf8, Encoding::kGbk);
  std::string out;
  // "中文" split inside its second character: the rest waits for the next block.
  const std::string text = "A\xE4\xB8\xAD\xE6\x96\x87";
  // The first five bytes are A, the three of 中 and the first of 文. The converter takes four and
  // leaves the fifth to the caller, who must pass it again at the head of the next block; that is
  // why the second call starts at 4.
  TextProgress p = utf8ToGbk.Append(std::string_view(text).substr(0, 5), false, out);
  EXPECT_EQ(p.read, 4u);
  // A character cut by the end of a block is no error as long as the block is not the last.
  EXPECT_FALSE(p.bad);
  p = utf8ToGbk.Append(std::string_view(text).substr(4), true, out);
  EXPECT_EQ(p.read, 3u);
  // Append adds to out and does not replace it, so the text of both calls is there.
  EXPECT_EQ(out, "A\xD6\xD0\xCE\xC4");

  // An emoji has no gbk code: the conversion stops there, its place counted from the
  // start of the whole text.
  TextConverter emoji(Encoding::kUtf8, Encoding::kGbk);
  // A new converter counts from zero, but out still holds the text of the one before.
  out.clear();
  emoji.Append("AB", false, out);
  // The literal is split before the D because D is a hexadecimal digit and would otherwise be
  // taken into the escape \x80.
  p = emoji.Append("C\xF0\x9F\x98\x80" "D", true, out);
  EXPECT_EQ(out, "ABC");
  // This must end the test on failure, as the lines below read through p.bad.
  ASSERT_TRUE(p.bad);
  EXPECT_EQ(p.bad->kind, BadText::kCannotHold);
  // Two bytes came with the first block and the C is one more, so the emoji is at 3, though it is
  // at 1 in its own block. The D behind it is not converted.
  EXPECT_EQ(p.bad->offset, 3u);
  EXPECT_EQ(p.bad->ch, 0x1F600u);

  TextConverter cut(Encoding::kUtf8, Encoding::kUtf16Le);
  out.clear();
  // With the last flag set there is nothing left to wait for, so the same kind of cut that was
  // held over above is now reported as bad.
  p = cut.Append("\xE4\xB8", true, out);
  ASSERT_TRUE(p.bad);
  EXPECT_EQ(p.bad->kind, BadText::kIncomplete);
}

}  // namespace
