// The conversion settings, RadixText, FormatCode and CharsToCodes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text_buffer.h"
#include "tests/engine/engine_test_support.h"

namespace {

// GBK "中" and "丄" as bytes.
#define ZHONG "\xD6\xD0"
#define SHANG "\x81\x41"

TEST(ConversionSettings, StartWithTheirDefaults) {
  EXPECT_EQ(g_sharedText, "");
  EXPECT_EQ(g_separator, ",");
  EXPECT_EQ(g_codeRadix, kHexadecimal);
  EXPECT_EQ(g_caseMode, 2);
}

// ---- RadixText ---------------------------------------------------------------------

struct RadixTextCase {
  const char* name;
  std::uint32_t value;
  int radix;
  std::string expected;
  friend void PrintTo(const RadixTextCase& row, std::ostream* os) { *os << row.name; }
};

const RadixTextCase kRadixTextCases[] = {
    {"ZeroIsOneDigitInBinary", 0, 2, "0"},
    {"ZeroIsOneDigitInRadix36", 0, 36, "0"},
    {"Byte255InBinary", 255, 2, "11111111"},
    {"Byte255InOctal", 255, 8, "377"},
    {"Byte255InHexadecimalIsLowerCase", 255, 16, "ff"},
    {"Byte255InRadix6", 255, 6, "1103"},
    {"Byte255InRadix36", 255, 36, "73"},
    {"LastDigitOfRadix36IsLowerCaseZ", 35, 36, "z"},
    {"RadixItselfIsOneZero", 36, 36, "10"},
    {"Largest32BitValueInBinary", 0xFFFFFFFF, 2, std::string(32, '1')},
    {"Largest32BitValueInDecimalIsUnsigned", 0xFFFFFFFF, 10, "4294967295"},
    {"Largest32BitValueInRadix6", 0xFFFFFFFF, 6, "1550104015503"},
    {"Largest32BitValueInRadix36", 0xFFFFFFFF, 36, "1z141z3"},
    {"Radix1WritesNothing", 255, 1, ""},
    {"Radix0WritesNothing", 255, 0, ""},
    {"NegativeRadixWritesNothing", 255, -16, ""},
    {"Radix37WritesNothing", 255, 37, ""},
    {"LargestIntRadixWritesNothing", 255, 2147483647, ""},
};

class RadixTextTest : public testing::TestWithParam<RadixTextCase> {};

TEST_P(RadixTextTest, WritesValueInRadix) {
  EXPECT_EQ(RadixText(GetParam().value, GetParam().radix), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadixTextTest, testing::ValuesIn(kRadixTextCases), RowName());

// ---- FormatCode --------------------------------------------------------------------

struct FormatCodeCase {
  const char* name;
  std::uint8_t codeRadix;
  int code;
  bool doubleByte;
  std::string expected;
  friend void PrintTo(const FormatCodeCase& row, std::ostream* os) { *os << row.name; }
};

const FormatCodeCase kFormatCodeCases[] = {
    {"LetterAInBinary", kBinary, 'A', false, "1000001"},
    {"LetterAInOctal", kOctal, 'A', false, "101"},
    {"LetterAInDecimal", kDecimal, 'A', false, "65"},
    {"LetterAInHexadecimal", kHexadecimal, 'A', false, "41"},
    {"ZeroInBinary", kBinary, 0, false, "0"},
    {"ZeroDoubleByteInOctal", kOctal, 0, true, "0"},
    {"SingleByteKeepsLow8Bits", kHexadecimal, 0x141, false, "41"},
    {"SingleByteAbove7F", kHexadecimal, 0xB0, false, "b0"},
    {"NegativeSingleByteIsFF", kHexadecimal, -1, false, "ff"},
    {"DoubleByteKeepsLow16Bits", kHexadecimal, 0x1D6D0, true, "d6d0"},
    {"NegativeDoubleByteIsFFFF", kDecimal, -1, true, "65535"},
    {"DoubleByteHasNoLeadingZeros", kHexadecimal, 0x41, true, "41"},
    {"DoubleByteInOctal", kOctal, 0xD6D0, true, "153320"},
    {"DoubleByteInBinary", kBinary, 0xD6D0, true, "1101011011010000"},
};

class FormatCodeTest : public testing::TestWithParam<FormatCodeCase> {
  ScopedSettings settings_;
};

TEST_P(FormatCodeTest, WritesCodeInRadixOfSetting) {
  g_codeRadix = GetParam().codeRadix;
  EXPECT_EQ(FormatCode(GetParam().code, GetParam().doubleByte), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatCodeTest, testing::ValuesIn(kFormatCodeCases), RowName());

// ---- CharsToCodes ------------------------------------------------------------------

struct CharsToCodesCase {
  const char* name;
  std::uint8_t codeRadix;
  std::string separator;
  std::string input;
  std::string expected;
  friend void PrintTo(const CharsToCodesCase& row, std::ostream* os) { *os << row.name; }
};

const CharsToCodesCase kCharsToCodesCases[] = {
    {"EmptyInputGivesNoLoneSeparator", kHexadecimal, ",", "", ""},
    {"SeparatorFollowsLastCode", kHexadecimal, ",", "AB", "41,42,"},
    {"EmptySeparatorJoinsCodes", kDecimal, "", "AB", "6566"},
    {"ThreeByteSeparator", kDecimal, " - ", "AB", "65 - 66 - "},
    {"LetterAInBinary", kBinary, ",", "A", "1000001,"},
    {"LetterAInOctal", kOctal, ",", "A", "101,"},
    {"GbkCharIsOneCodeInHexadecimal", kHexadecimal, ",", ZHONG, "d6d0,"},
    {"GbkCharIsOneCodeInDecimal", kDecimal, ",", ZHONG, "54992,"},
    {"GbkCharIsOneCodeInOctal", kOctal, ",", ZHONG, "153320,"},
    {"GbkCharIsOneCodeInBinary", kBinary, ",", ZHONG, "1101011011010000,"},
    {"LeadByteAtEndPairsWithZero", kHexadecimal, ",", "\xB0", "b000,"},
    {"LeadByteAtEndAfterLetter", kHexadecimal, ",", "A\xB0", "41,b000,"},
    {"LeadBytePairsWithLetter", kHexadecimal, ",", SHANG "B", "8141,42,"},
    {"LeadBytePairsWithLineFeed", kHexadecimal, ",", "\xB0\nA", "b00a,41,"},
    {"LeadBytePairsWithLeadByte", kHexadecimal, ",", "\xB0\xB0\xB0", "b0b0,b000,"},
    {"HighestPairInHexadecimal", kHexadecimal, ",", "\xFF\xFF", "ffff,"},
    {"HighestPairInBinary", kBinary, ",", "\xFF\xFF", std::string(16, '1') + ","},
    {"HighestPairInOctal", kOctal, ",", "\xFF\xFF", "177777,"},
    {"HighestPairInDecimal", kDecimal, ",", "\xFF\xFF", "65535,"},
    {"PairWithLowTrailByteInBinary", kBinary, ",", "\x80\x01", "1000000000000001,"},
    {"TabInHexadecimal", kHexadecimal, ",", "\t", "9,"},
    {"TabInBinary", kBinary, ",", "\t", "1001,"},
    {"CarriageReturnAndLineFeed", kDecimal, ",", "\r\n", "13,10,"},
    {"ControlByteHasNoLeadingZeros", kBinary, ",", "\x01", "1,"},
    {"HighestSingleByteInBinary", kBinary, ",", "\x7F", "1111111,"},
    {"HexadecimalDigitsAreLowerCase", kHexadecimal, ",", "\x7F\xAB\xCD", "7f,abcd,"},
    // The radio buttons set only 0 to 3; another value names no radix and writes no digits.
    {"UnknownRadixSettingWritesSeparatorsOnly", 4, ",", "A" ZHONG, ",,"},
    {"SeparatorOfGbkBytesIsCopiedAsIs", kHexadecimal, "\xA1\xA2", "AB", "41\xA1\xA2" "42\xA1\xA2"},
    // Separators up to 8 bytes ride along with the single-byte code texts; longer ones
    // are written on their own.
    {"EightByteSeparatorAfterLongestCodes", kBinary, "[------]", "\x7F\xFF\xFF",
     "1111111[------]1111111111111111[------]"},
    {"NineByteSeparator", kBinary, "[-------]", "A" ZHONG,
     "1000001[-------]1101011011010000[-------]"},
    {"LongSeparator", kHexadecimal, "<--------------------->", "A" ZHONG "\xB0",
     "41<--------------------->d6d0<--------------------->b000<--------------------->"},
};

class CharsToCodesTest : public testing::TestWithParam<CharsToCodesCase> {
  ScopedSettings settings_;
};

TEST_P(CharsToCodesTest, WritesEveryCodeWithSeparator) {
  g_codeRadix = GetParam().codeRadix;
  g_separator = GetParam().separator;
  EXPECT_EQ(CharsToCodes(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharsToCodesTest, testing::ValuesIn(kCharsToCodesCases),
                         RowName());

// The conversion the way it is described, one FormatCode at a time: the reference for
// the fast conversion on many bytes at once.
std::string CodesOneByOne(const std::string& input) {
  std::string result;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto b = static_cast<unsigned char>(input[i]);
    if (b >= 0x80) {
      const auto trail = i + 1 < input.size() ? static_cast<unsigned char>(input[i + 1]) : 0;
      result += FormatCode(b * 256 + trail, true);
      ++i;
    } else {
      result += FormatCode(b, false);
    }
    result += g_separator;
  }
  return result;
}

// Every single-byte code, every double-byte code (each lead byte with each trail byte)
// and a lead byte at the end; in every radix, with separators of every size the SIMD
// writers' cells take and longer, on every path this processor has.
TEST(CharsToCodesAllBytes, MatchesCodesOneByOne) {
  std::string input;
  for (int b = 1; b < 0x80; ++b) input += static_cast<char>(b);
  for (int lead = 0x80; lead < 0x100; ++lead)
    for (int trail = 1; trail < 0x100; ++trail) {
      input += static_cast<char>(lead);
      input += static_cast<char>(trail);
    }
  input += "\xFE";

  ScopedSettings settings;
  std::vector<Path> paths = SimdPaths();
  paths.insert(paths.begin(), Path::kTable);
  for (const std::uint8_t radix : {kBinary, kOctal, kDecimal, kHexadecimal}) {
    for (const char* separator : {"", ",", "ab", "abc", "abcd", "abcde", "12345678", "123456789",
                                  "a much longer separator"}) {
      g_codeRadix = radix;
      g_separator = separator;
      const std::string expected = CodesOneByOne(input);
      for (const Path path : paths) {
        PathsUpTo upTo(path);
        EXPECT_TRUE(CharsToCodes(input) == expected)
            << NameOf(path) << ", radix setting " << int{radix} << ", separator \"" << separator << "\"";
      }
    }
  }
}

// The longest result per input byte: lead bytes only, in binary, with a lead byte at the
// end that takes no trail byte.
TEST(CharsToCodesAllBytes, LongestCodesFillTheirResult) {
  ScopedSettings settings;
  g_codeRadix = kBinary;
  g_separator = "";
  const std::string input(1001, '\xFF');
  EXPECT_EQ(CharsToCodes(input), std::string(500 * 16 + 8, '1') + std::string(8, '0'));
}

// The pages reconvert at once when a setting changes, so nothing of one conversion may
// be kept for the next.
TEST(CharsToCodesSettings, NextConversionUsesNewSettings) {
  ScopedSettings settings;
  g_codeRadix = kHexadecimal;
  g_separator = ",";
  const std::string before = CharsToCodes("AB");

  g_codeRadix = kDecimal;
  g_separator = "; ";
  EXPECT_EQ(before, "41,42,");
  EXPECT_EQ(CharsToCodes("AB"), "65; 66; ");
}

// ---- The forms into kept results, the 16-byte runs and the size limit ---------------

// A small fixed-seed generator, so every run converts the same texts.
class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 17;
};

// Runs of single bytes of every length around the 16-byte blocks, some only of bytes
// 0x10 to 0x7F (two hexadecimal digits each), some with control bytes, between lead
// bytes whose trail is anything, a letter or another lead byte included; every other
// text ends in a lead byte.
std::vector<std::string> MixedTexts() {
  Random random;
  std::vector<std::string> texts;
  for (int t = 0; t < 60; ++t) {
    std::string text;
    while (text.size() < 400) {
      const std::uint32_t run = random.Next(40);
      const bool twoHexDigits = random.Next(2) == 0;
      for (std::uint32_t k = 0; k < run; ++k)
        text += static_cast<char>(twoHexDigits ? 0x10 + random.Next(0x70) : 1 + random.Next(0x7F));
      for (std::uint32_t k = random.Next(4); k > 0; --k) {
        text += static_cast<char>(0x80 + random.Next(0x80));
        text += static_cast<char>(1 + random.Next(0xFF));
      }
    }
    if (t % 2 == 1) text += '\xC4';
    texts.push_back(text);
  }
  return texts;
}

// Every form gives the codes one by one would, on texts whose runs of single bytes start
// and end anywhere in the 16-byte blocks: by value, into a kept std::string and into a
// kept TextBuffer (each reused from text to text, so growing and shrinking), and
// CodesSize gives their size.
TEST(CharsToCodesForms, AllMatchCodesOneByOne) {
  const std::vector<std::string> texts = MixedTexts();
  ScopedSettings settings;
  for (const std::uint8_t radix : {kBinary, kOctal, kDecimal, kHexadecimal, std::uint8_t{4}}) {
    for (const char* separator : {"", ",", "ab", "12345678", "123456789"}) {
      g_codeRadix = radix;
      g_separator = separator;
      std::string keptString;
      TextBuffer keptBuffer;
      for (std::size_t t = 0; t < texts.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "radix setting " << int{radix} << ", separator \""
                                        << separator << "\", text " << t);
        const std::string& text = texts[t];
        const std::string expected = CodesOneByOne(text);
        EXPECT_EQ(CharsToCodes(text), expected);
        CharsToCodes(text, keptString);
        EXPECT_EQ(keptString, expected);
        CharsToCodes(text, keptBuffer);
        EXPECT_EQ(keptBuffer.View(), expected);
        EXPECT_EQ(CodesSize(text), expected.size());
      }
    }
  }
}

// Runs of lead bytes that start and end at every place of the blocks of 16 and of 32
// bytes: n bytes 0xB0 after p single bytes, then the end of the text or single bytes
// again. So the run's last lead byte stands at every place of a block, its last
// included, and pairs with the next block's first byte, with a single byte or, at the
// end, with nothing; odd and even runs shift the pairing of what follows differently.
std::vector<std::string> LeadRunTexts() {
  std::vector<std::string> texts;
  for (int before = 0; before < 34; ++before)
    for (int run = 1; run < 68; ++run) {
      const std::string text = std::string(before, 'x') + std::string(run, '\xB0');
      texts.push_back(text);
      texts.push_back(text + "A" + std::string(20, '\x05') + "\x7F");
    }
  return texts;
}

// Chinese and ASCII mixed as in real text: double-byte characters (their trail bytes
// from 0x40 up, letters included) among words, digits, control bytes and line breaks,
// of every length up to a few hundred bytes, and one of 60 KB, whose codes the
// by-value form makes in several pieces.
std::vector<std::string> ChineseAndAsciiTexts() {
  Random random;
  std::vector<std::string> texts;
  for (int t = 0; t < 150; ++t) {
    const std::uint32_t size = t < 149 ? random.Next(300) : 60000;
    std::string text;
    while (text.size() < size) {
      if (random.Next(5) < 2) {
        text += static_cast<char>(0x81 + random.Next(0x7E));
        text += static_cast<char>(0x40 + random.Next(0xBF));
      } else {
        text += static_cast<char>(1 + random.Next(0x7F));
      }
    }
    texts.push_back(text);
  }
  return texts;
}

// Chinese text, double-byte characters with an ASCII byte now and then, in runs around
// the 256 bytes the character loop takes at a time and beyond, after 0 to 17 single
// bytes so that the runs start at every place of a block; some end in a lone lead byte.
std::vector<std::string> MostlyChineseTexts() {
  Random random;
  std::vector<std::string> texts;
  for (int before = 0; before < 18; ++before)
    for (const std::size_t run : {200, 255, 256, 257, 530}) {
      std::string text(before, 'x');
      while (text.size() < before + run) {
        if (random.Next(12) == 0) {
          text += static_cast<char>(0x20 + random.Next(0x60));
        } else {
          text += static_cast<char>(0xB0 + random.Next(0x48));
          text += static_cast<char>(0x40 + random.Next(0xBF));
        }
      }
      if (random.Next(3) == 0) text += '\xD6';
      texts.push_back(text + std::string(random.Next(40), 'y'));
    }
  return texts;
}

// Each SIMD path this processor has (SSE2, SSSE3, AVX2, each without the newer ones)
// gives byte for byte what the table code alone gives, in every form and every radix,
// with separators of every size the SSSE3 and AVX2 writers' cells take and longer: on
// runs of lead bytes at every place of their blocks and at the end of the text, on
// mixed texts and on Chinese ones; CodesSize too.
TEST(CharsToCodesPaths, EveryPathMatchesTheTableCode) {
  std::vector<std::string> texts = MixedTexts();
  for (std::vector<std::string> more : {LeadRunTexts(), ChineseAndAsciiTexts(), MostlyChineseTexts()})
    texts.insert(texts.end(), more.begin(), more.end());
  const std::vector<Path> paths = SimdPaths();
  ScopedSettings settings;
  for (const std::uint8_t radix : {kBinary, kOctal, kDecimal, kHexadecimal, std::uint8_t{4}}) {
    for (const char* separator : {"", ",", "ab", "abc", "abcd", "abcde", "abcdefg", "12345678", "123456789"}) {
      g_codeRadix = radix;
      g_separator = separator;
      std::vector<std::string> tables(texts.size());
      std::vector<std::size_t> tableSizes(texts.size());
      {
        TableCodeOnly tableOnly;
        for (std::size_t t = 0; t < texts.size(); ++t) {
          tables[t] = CharsToCodes(texts[t]);
          tableSizes[t] = CodesSize(texts[t]);
        }
      }
      for (const Path path : paths) {
        PathsUpTo upTo(path);
        TextBuffer keptBuffer;
        std::string keptString;
        for (std::size_t t = 0; t < texts.size(); ++t) {
          const std::string& text = texts[t];
          CharsToCodes(text, keptBuffer);
          CharsToCodes(text, keptString);
          // One assertion for all, so that a fault reports one text, not thousands.
          ASSERT_TRUE(CharsToCodes(text) == tables[t] && keptBuffer.View() == tables[t] &&
                      keptString == tables[t] && CodesSize(text) == tableSizes[t] &&
                      tableSizes[t] == tables[t].size())
              << NameOf(path) << ", radix setting " << int{radix} << ", separator \"" << separator
              << "\", text " << t;
        }
      }
    }
  }
}

// The forms that take the radix and the separator give what the settings' forms give
// with the same values, whatever the settings hold; a radix other than 2, 8, 10 and 16
// writes the separators alone.
TEST(CharsToCodesForms, GivenRadixAndSeparatorMatchTheSettings) {
  std::vector<std::string> texts = MixedTexts();
  texts.resize(10);
  for (std::vector<std::string> more : {LeadRunTexts(), MostlyChineseTexts()})
    texts.insert(texts.end(), more.begin(), more.begin() + 10);
  const struct {
    int radix;
    std::uint8_t setting;
  } radices[] = {{2, kBinary}, {8, kOctal}, {10, kDecimal}, {16, kHexadecimal}, {6, 4}, {0, 4}};
  ScopedSettings settings;
  for (const auto& [radix, setting] : radices) {
    for (const char* separator : {"", ",", "12345678", "123456789"}) {
      std::string kept = "left over";
      for (std::size_t t = 0; t < texts.size(); ++t) {
        g_codeRadix = setting;
        g_separator = separator;
        const std::string expected = CharsToCodes(texts[t]);
        // Settings the given forms must not read.
        g_codeRadix = setting == kBinary ? kHexadecimal : kBinary;
        g_separator = ";;";
        CharsToCodes(texts[t], radix, separator, kept);
        ASSERT_TRUE(CharsToCodes(texts[t], radix, separator) == expected && kept == expected &&
                    CodesSize(texts[t], radix, separator) == expected.size())
            << "radix " << radix << ", separator \"" << separator << "\", text " << t;
      }
    }
  }
}

// A separator of kilobytes goes through the by-value form's piece by piece copy one code
// at a time.
TEST(CharsToCodesForms, SeparatorLongerThanAPiece) {
  ScopedSettings settings;
  g_codeRadix = kDecimal;
  g_separator = std::string(40000, '-');
  const std::string input = "A" ZHONG "\xB0";
  EXPECT_EQ(CharsToCodes(input), CodesOneByOne(input));
}

// A result of more than kMaxResultSize bytes is refused before anything is allocated,
// and the kept results stay as they were; one of exactly that size is not refused.
TEST(CharsToCodesLimit, LongerResultIsRefusedAndKeptResultsStay) {
  ScopedSettings settings;
  g_codeRadix = kHexadecimal;
  // 1024 codes of two digits and a separator of 2^20 - 2 bytes: 2^30 bytes in all.
  g_separator = std::string((1 << 20) - 2, ';');
  const std::string atLimit(1024, 'A');
  EXPECT_EQ(CodesSize(atLimit), kMaxResultSize);

  const std::string overLimit = atLimit + "B";
  EXPECT_THROW(CodesSize(overLimit), ResultTooLong);
  EXPECT_THROW(CharsToCodes(overLimit), ResultTooLong);
  std::string keptString = "41,";
  TextBuffer keptBuffer;
  g_separator = ",";
  CharsToCodes("A", keptBuffer);
  g_separator = std::string((1 << 20) - 2, ';');
  EXPECT_THROW(CharsToCodes(overLimit, keptString), ResultTooLong);
  EXPECT_THROW(CharsToCodes(overLimit, keptBuffer), ResultTooLong);
  EXPECT_EQ(keptString, "41,");
  EXPECT_EQ(keptBuffer.View(), "41,");
}

// Where a separator of megabytes meets a text of megabytes the size passes what 32 and
// 64 bits can hold; the size check must not wrap around to a small size.
TEST(CharsToCodesLimit, SizeThatPassesAWordIsRefused) {
  ScopedSettings settings;
  g_codeRadix = kBinary;
  g_separator = std::string(std::size_t{1} << 22, ',');
  EXPECT_THROW(CodesSize(std::string(std::size_t{1} << 22, 'A')), ResultTooLong);
}

// ---- Reconverting after a change ---------------------------------------------------

// The old codes with the reconverted range put in, as a page does with its output.
std::string Reconverted(const std::string& oldText, const std::string& newText) {
  const std::string oldCodes = CharsToCodes(oldText);
  std::string piece;
  const CodesChange replaced =
      ReconvertCodes(oldText, newText, ChangeBetween(oldText, newText), oldCodes.size(), piece);
  return std::string(oldCodes).replace(replaced.from, replaced.removed, piece);
}

struct ReconvertCase {
  const char* name;
  std::string oldText;
  std::string newText;
  // What is made again: the old codes replaced and the new codes that replace them.
  std::string removedCodes;
  std::string newCodes;
  friend void PrintTo(const ReconvertCase& row, std::ostream* os) { *os << row.name; }
};

const ReconvertCase kReconvertCases[] = {
    {"TypingAtTheEndMakesOnlyTheNewCode", "AB", "ABC", "", "43,"},
    {"TypingInTheMiddleMakesOnlyTheNewCode", "AC", "ABC", "", "42,"},
    {"DeletingALetter", "ABC", "AC", "42,", ""},
    {"TypingAfterAGbkCharacter", ZHONG "A", ZHONG "BA", "", "42,"},
    {"ReplacingAGbkCharacterByItsOwnBytes", ZHONG "A", ZHONG "A", "", ""},
    // Deleting the trail byte joins the lead with the next byte; the pairing lines up
    // again after that letter.
    {"DeletingATrailByteJoinsItsLeadWithTheNextByte", ZHONG "AB", "\xD6" "AB", "d6d0,41,", "d641,"},
    // A lead byte put in before a run of lead bytes moves the pairing of the whole run,
    // up to the first byte below 0x80, which it takes as a trail.
    {"LeadByteShiftsThePairingOfARun", "\xB0\xA1\xB0\xA1" "AB", "\xC4\xB0\xA1\xB0\xA1" "AB",
     "b0a1,b0a1,41,", "c4b0,a1b0,a141,"},
    {"DeletingALeadByteShiftsThePairingBack", "\xC4\xB0\xA1\xB0\xA1" "AB",
     "\xB0\xA1\xB0\xA1" "AB", "c4b0,a1b0,a141,", "b0a1,b0a1,41,"},
    // A change inside a run of lead bytes starts at the boundary before it.
    {"ChangeInsideARunStartsAtTheBoundaryBefore", "\xB0\xA1\xB0\xA1\xB0\xA1", "\xB0\xA1\xB0\xB0\xA1",
     "b0a1,b0a1,", "b0b0,a100,"},
    {"LeadByteAtTheEndTakesTheNewByte", "A\xB0", "A\xB0" "B", "b000,", "b042,"},
    {"EverythingReplaced", "AB", ZHONG, "41,42,", "d6d0,"},
    {"EmptiedText", "AB", "", "41,42,", ""},
};

class ReconvertCodesTest : public testing::TestWithParam<ReconvertCase> {
  ScopedSettings settings_;
};

TEST_P(ReconvertCodesTest, MakesOnlyTheCodesAroundTheChange) {
  const ReconvertCase& row = GetParam();
  const std::string oldCodes = CharsToCodes(row.oldText);
  std::string piece = "left over";
  const CodesChange replaced = ReconvertCodes(row.oldText, row.newText,
                                              ChangeBetween(row.oldText, row.newText),
                                              oldCodes.size(), piece);
  EXPECT_EQ(oldCodes.substr(replaced.from, replaced.removed), row.removedCodes);
  EXPECT_EQ(piece, row.newCodes);
  EXPECT_EQ(Reconverted(row.oldText, row.newText), CharsToCodes(row.newText));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReconvertCodesTest, testing::ValuesIn(kReconvertCases),
                         RowName());

// Random edit sequences, kept up by reconverting only around each edit, give after
// every edit exactly the conversion of the whole text: edits anywhere (inside a
// double-byte character too), inserting and deleting lead bytes, trail bytes below 0x80
// and letters, which split and join characters and shift the pairing of what follows.
TEST(ReconvertCodesProperty, EditSequencesMatchWholeConversions) {
  static const char kBytes[] = "Aa0 \r\n\x40\x7E\x81\xA1\xB0\xD6\xD0\xFE\xFF";
  ScopedSettings settings;
  Random random;
  for (const std::uint8_t radix : {kBinary, kDecimal, kHexadecimal}) {
    for (const char* separator : {",", "", "12345678", "123456789"}) {
      g_codeRadix = radix;
      g_separator = separator;
      std::string text = MixedTexts()[radix];
      std::string codes = CharsToCodes(text);
      std::string piece;
      for (int edit = 0; edit < 300; ++edit) {
        const std::size_t at = random.Next(static_cast<std::uint32_t>(text.size() + 1));
        const std::size_t removed = std::min<std::size_t>(random.Next(4), text.size() - at);
        std::string inserted;
        for (std::uint32_t k = random.Next(4); k > 0; --k)
          inserted += kBytes[random.Next(sizeof kBytes - 1)];
        // Now and then a long run of lead bytes, which moves the pairing far.
        if (edit % 50 == 49) inserted.append(random.Next(40), '\xB0');

        std::string newText = text;
        newText.replace(at, removed, inserted);
        const CodesChange replaced =
            ReconvertCodes(text, newText, ChangeBetween(text, newText), codes.size(), piece);
        {
          // The table code alone replaces the same range by the same codes.
          TableCodeOnly tableOnly;
          std::string tablePiece;
          const CodesChange tableReplaced = ReconvertCodes(
              text, newText, ChangeBetween(text, newText), codes.size(), tablePiece);
          ASSERT_TRUE(tableReplaced.from == replaced.from &&
                      tableReplaced.removed == replaced.removed && tablePiece == piece)
              << "radix setting " << int{radix} << ", separator \"" << separator << "\", edit " << edit;
        }
        codes.replace(replaced.from, replaced.removed, piece);
        text = newText;
        ASSERT_EQ(codes, CharsToCodes(text))
            << "radix setting " << int{radix} << ", separator \"" << separator << "\", edit " << edit;
      }
    }
  }
}

// The change between two texts is what lies between their common start and end, which
// do not overlap where the texts repeat a byte.
TEST(ChangeBetweenTexts, FindsTheChangedBytes) {
  const struct {
    const char* name;
    std::string oldText, newText;
    std::size_t at, removed, inserted;
  } rows[] = {
      {"SameText", "abc", "abc", 3, 0, 0},
      {"TypedAtTheEnd", "abc", "abcd", 3, 0, 1},
      {"TypedAtTheStart", "abc", "xabc", 0, 0, 1},
      {"RepeatedByteTypedAgain", "aaaa", "aaaaa", 4, 0, 1},
      {"ReplacedInTheMiddle", std::string(40, 'x') + "ab" + std::string(40, 'y'),
       std::string(40, 'x') + "c" + std::string(40, 'y'), 40, 2, 1},
      {"Emptied", "abc", "", 0, 3, 0},
  };
  for (const auto& row : rows) {
    const TextChange change = ChangeBetween(row.oldText, row.newText);
    EXPECT_EQ(change.at, row.at) << row.name;
    EXPECT_EQ(change.removed, row.removed) << row.name;
    EXPECT_EQ(change.inserted, row.inserted) << row.name;
  }
}

// A change whose new codes in all would pass the limit is refused.
TEST(ReconvertCodesLimit, LongerResultIsRefused) {
  ScopedSettings settings;
  g_codeRadix = kHexadecimal;
  g_separator = std::string((1 << 20) - 2, ';');
  const std::string oldText(1024, 'A');
  const std::string newText = oldText + "B";
  std::string piece;
  EXPECT_THROW(ReconvertCodes(oldText, newText, ChangeBetween(oldText, newText), kMaxResultSize,
                              piece),
               ResultTooLong);
}

}  // namespace
