// LowerLetters, UpperLetters and SwapLetters.

#include <string>
#include <string_view>

#include "tests/engine/engine_test_support.h"

namespace {

struct LetterCaseCase {
  const char* name;
  std::string input;
  std::string lower, upper, swapped;
  friend void PrintTo(const LetterCaseCase& row, std::ostream* os) { *os << row.name; }
};

const LetterCaseCase kLetterCaseCases[] = {
    {"EmptyText", "", "", "", ""},
    {"SentenceWithPunctuationAndDigit", "Hello, World 1", "hello, world 1", "HELLO, WORLD 1",
     "hELLO, wORLD 1"},
    {"EndsOfLetterRanges", "AZaz", "azaz", "AZAZ", "azAZ"},
    {"BytesNextToLetterRangesStay", "@[`{", "@[`{", "@[`{", "@[`{"},
    {"ControlBytesAndDigitsStay", "\t\r\n\x01\x7F" "09~", "\t\r\n\x01\x7F" "09~",
     "\t\r\n\x01\x7F" "09~", "\t\r\n\x01\x7F" "09~"},
    // "中文"
    {"GbkTextStays", "\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4",
     "\xD6\xD0\xCE\xC4"},
    // "丄" is 81 41: its trail byte is an "A".
    {"UpperCaseTrailByteChanges", "\x81\x41", "\x81\x61", "\x81\x41", "\x81\x61"},
    {"LowerCaseTrailByteChanges", "\x81\x61", "\x81\x61", "\x81\x41", "\x81\x41"},
    // Full-width "Ａ" (A3 C1) and "é" (A8 A6).
    {"FullWidthAndAccentedLettersStay", "\xA3\xC1\xA8\xA6", "\xA3\xC1\xA8\xA6",
     "\xA3\xC1\xA8\xA6", "\xA3\xC1\xA8\xA6"},
    // Letters with the top bit set: a conversion that drops that bit would change them.
    {"HighBytesOverLetterCodesStay", "\xC1\xDA\xE1\xFA", "\xC1\xDA\xE1\xFA",
     "\xC1\xDA\xE1\xFA", "\xC1\xDA\xE1\xFA"},
};

class LetterCaseTest : public testing::TestWithParam<LetterCaseCase> {};

TEST_P(LetterCaseTest, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(LowerLetters(GetParam().input), GetParam().lower);
  EXPECT_EQ(UpperLetters(GetParam().input), GetParam().upper);
  EXPECT_EQ(SwapLetters(GetParam().input), GetParam().swapped);
}

INSTANTIATE_TEST_SUITE_P(Cases, LetterCaseTest, testing::ValuesIn(kLetterCaseCases), RowName());

// Every byte value at many positions of a text long enough for the wide loops the
// compiler makes of the conversions, with an odd length for their tails.
TEST(LetterCaseAllBytes, EachByteFollowsItsRange) {
  std::string input;
  for (int round = 0; round < 3; ++round)
    for (int b = 1; b < 256; ++b) input += static_cast<char>(b);

  std::string lower = input, upper = input, swapped = input;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c >= 'A' && c <= 'Z') lower[i] = swapped[i] = static_cast<char>(c + 0x20);
    if (c >= 'a' && c <= 'z') upper[i] = swapped[i] = static_cast<char>(c - 0x20);
  }
  EXPECT_EQ(LowerLetters(input), lower);
  EXPECT_EQ(UpperLetters(input), upper);
  EXPECT_EQ(SwapLetters(input), swapped);
}

// The page's form into a result it keeps: the same bytes as the conversions above, for
// every length around the 16-byte blocks, into a result that held a longer and then a
// shorter text before.
TEST(LetterCaseKeptResult, MatchesConversionsByValue) {
  std::string text;
  for (int b = 1; b < 256; ++b) text += static_cast<char>(b);
  const struct {
    std::uint8_t mode;
    std::string (*convert)(std::string);
  } modes[] = {{0, LowerLetters}, {1, UpperLetters}, {2, SwapLetters}, {7, SwapLetters}};
  for (const auto& mode : modes) {
    std::string kept(300, 'x');
    for (std::size_t length = 0; length <= 70; ++length) {
      const std::string input = text.substr(length * 3 % 200, length);
      ChangeLetterCase(input, mode.mode, kept);
      EXPECT_EQ(kept, mode.convert(input)) << "mode " << int{mode.mode} << ", length " << length;
    }
  }
}

// The input may be a part of the kept result itself, which the result is then made from.
TEST(LetterCaseKeptResult, InputInsideTheResult) {
  std::string kept = "abcDEFghi";
  ChangeLetterCase(std::string_view(kept).substr(2, 5), 2, kept);
  EXPECT_EQ(kept, "CdefG");
}

// Each SIMD path this processor has (SSE2, AVX2) gives what the table code alone gives,
// on every byte at every place of the blocks of 16 and 32 bytes and in the bytes after
// the last whole block.
TEST(LetterCasePaths, EveryPathMatchesTheTableCode) {
  std::string text;
  for (int b = 1; b < 256; ++b) text += static_cast<char>(b);
  for (const Path path : SimdPaths()) {
    for (std::uint8_t mode = 0; mode < 3; ++mode) {
      for (std::size_t offset = 0; offset < 32; ++offset) {
        std::string input = text.substr(offset);
        std::string table = input;
        {
          TableCodeOnly tableOnly;
          ChangeLetterCase(mode, table.data(), table.size());
        }
        PathsUpTo upTo(path);
        ChangeLetterCase(mode, input.data(), input.size());
        std::string kept;
        ChangeLetterCase(text.substr(offset), mode, kept);
        EXPECT_TRUE(input == table && kept == table) << NameOf(path) << ", mode " << int{mode} << ", offset " << offset;
      }
    }
  }
}

}  // namespace
