// The number-base page's rules: FirstNonDigit, InputValue, CustomRadix, BaseOutputs and
// FirstBadRadixByte.

#include <climits>
#include <string>

#include "tests/engine/engine_test_support.h"

namespace {

// ---- FirstNonDigit -----------------------------------------------------------------

struct FirstNonDigitCase {
  const char* name;
  std::string input;
  // Byte offset of the first byte that is not an ASCII digit, or -1 when there is none.
  int expected;
  friend void PrintTo(const FirstNonDigitCase& row, std::ostream* os) { *os << row.name; }
};

// The bytes just outside the digit range are here on purpose: "/" is 2F, right before "0", and ":"
// is 3A, right after "9". Signs and spaces count as non-digits too, and a two-byte character is
// reported at its lead byte.
const FirstNonDigitCase kFirstNonDigitCases[] = {
    {"EmptyTextHasNone", "", -1},
    {"AllDigitsHaveNone", "0123456789", -1},
    {"LetterInside", "12a4", 2},
    {"FirstOfSeveral", "1x2y", 1},
    {"MinusSign", "-5", 0},
    {"PlusSign", "+5", 0},
    {"LeadingSpace", " 5", 0},
    {"TrailingSpace", "5 ", 1},
    {"SlashBeforeZero", "/0", 0},
    {"ColonAfterNine", "9:", 1},
    {"FullWidthDigit", "\xA3\xB1", 0},  // "１"
};

class FirstNonDigitTest : public testing::TestWithParam<FirstNonDigitCase> {};

TEST_P(FirstNonDigitTest, FindsFirstByteOutsideDigits) {
  EXPECT_EQ(FirstNonDigit(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstNonDigitTest, testing::ValuesIn(kFirstNonDigitCases),
                         RowName());

// ---- InputValue --------------------------------------------------------------------

struct InputValueCase {
  const char* name;
  std::string input;
  std::uint32_t expected;
  friend void PrintTo(const InputValueCase& row, std::ostream* os) { *os << row.name; }
};

// The large values tell saturation apart from wrapping. Cut to 32 bits, 4294967296 would read as
// 0, and 18446744073709551617, which is 2^64 + 1, would read as 1 in a 64-bit accumulator. The
// rows with leading zeros are longer than any 32-bit number, so a limit on the length of the text
// instead of its value would fail them.
const InputValueCase kInputValueCases[] = {
    {"EmptyTextIsZero", "", 0},
    {"Zero", "0", 0},
    {"SeveralZeros", "000", 0},
    {"Number255", "255", 255},
    {"LeadingZerosDoNotCount", "000000000000000000012", 12},
    {"ManyLeadingZerosBeforeLargeValue", "00000000000000000000000000004294967294", 4294967294},
    {"Largest32BitValue", "4294967295", 4294967295},
    {"TwoTo32Saturates", "4294967296", 4294967295},
    {"Largest64BitSignedSaturates", "9223372036854775807", 4294967295},
    {"TwoTo63Saturates", "9223372036854775808", 4294967295},
    {"TwoTo64PlusOneSaturates", "18446744073709551617", 4294967295},
    {"ThirtyNinesSaturate", "999999999999999999999999999999", 4294967295},
};

class InputValueTest : public testing::TestWithParam<InputValueCase> {};

TEST_P(InputValueTest, ReadsDecimalSaturating) {
  EXPECT_EQ(InputValue(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputValueTest, testing::ValuesIn(kInputValueCases), RowName());

// ---- CustomRadix -------------------------------------------------------------------

struct CustomRadixCase {
  const char* name;
  std::string field;
  // Signed, since the field may hold a minus sign; a negative or oversized radix is passed on as
  // it is and not replaced by a default.
  int expected;
  friend void PrintTo(const CustomRadixCase& row, std::ostream* os) { *os << row.name; }
};

// An empty field is the one departure from atoi, giving 1 where a field of spaces or letters gives
// 0. Otherwise white space is skipped, one sign is taken and digits are read up to the first other
// byte, so "12a" is 12 while "- 8" and "+-8" are 0. Values outside int stop at INT_MAX or INT_MIN.
const CustomRadixCase kCustomRadixCases[] = {
    {"EmptyFieldIsOne", "", 1},
    {"DefaultText", kDefaultRadixText, 6},
    {"TwoDigits", "23", 23},
    {"RadixAbove36", "99", 99},
    {"Zero", "0", 0},
    {"LeadingZeros", "0000000000000000000000023", 23},
    {"LeadingWhiteSpace", "\t\n\v\f\r 7", 7},
    {"PlusSign", "+8", 8},
    {"MinusSign", "-8", -8},
    {"SpaceAfterSign", "- 8", 0},
    {"TwoSigns", "+-8", 0},
    {"ReadingStopsAtNonDigit", "12a", 12},
    {"NoDigits", "a", 0},
    {"OnlySpaces", "  ", 0},
    {"LargestInt", "2147483647", INT_MAX},
    {"AboveLargestIntSaturates", "2147483648", INT_MAX},
    {"ElevenDigitsSaturate", "99999999999", INT_MAX},
    {"BeyondSixtyFourBitsSaturates", "99999999999999999999999", INT_MAX},
    {"SmallestInt", "-2147483648", INT_MIN},
    {"BelowSmallestIntSaturates", "-2147483649", INT_MIN},
    {"FarBelowSaturates", "-99999999999999999999999", INT_MIN},
};

class CustomRadixTest : public testing::TestWithParam<CustomRadixCase> {};

TEST_P(CustomRadixTest, ReadsFieldLikeAtoi) {
  EXPECT_EQ(CustomRadix(GetParam().field), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomRadixTest, testing::ValuesIn(kCustomRadixCases),
                         RowName());

// ---- BaseOutputs -------------------------------------------------------------------

struct BaseOutputsCase {
  const char* name;
  std::uint32_t value;
  // Any int may come here, as CustomRadix returns them; only 2 to 36 produce a text.
  int customRadix;
  // The rows fill this by position: binary, octal, hexadecimal, custom.
  BaseTexts expected;
  friend void PrintTo(const BaseOutputsCase& row, std::ostream* os) { *os << row.name; }
};

// Worked values: 255 in radix 6 is 1*216 + 1*36 + 0*6 + 3, so "1103"; 100 in radix 23 is 4*23 + 8,
// so "48"; 255 in radix 36 is 7*36 + 3, so "73". Digits above 9 are lower-case letters. A radix
// outside 2 to 36 empties the custom text alone, and the three fixed ones are still written.
const BaseOutputsCase kBaseOutputsCases[] = {
    {"Value255InRadix6", 255, 6, {"11111111", "377", "ff", "1103"}},
    {"Value100InRadix23", 100, 23, {"1100100", "144", "64", "48"}},
    {"Largest32BitValueInRadix6", 4294967295, 6,
     {std::string(32, '1'), "37777777777", "ffffffff", "1550104015503"}},
    {"ValueOneEverywhere", 1, 2, {"1", "1", "1", "1"}},
    {"Radix16", 255, 16, {"11111111", "377", "ff", "ff"}},
    {"Radix36", 255, 36, {"11111111", "377", "ff", "73"}},
    {"Radix1OfEmptyFieldShowsNothing", 255, 1, {"11111111", "377", "ff", ""}},
    {"Radix0ShowsNothing", 255, 0, {"11111111", "377", "ff", ""}},
    {"Radix37ShowsNothing", 255, 37, {"11111111", "377", "ff", ""}},
    {"Radix99ShowsNothing", 255, 99, {"11111111", "377", "ff", ""}},
    {"SaturatedRadixShowsNothing", 255, INT_MAX, {"11111111", "377", "ff", ""}},
    {"NegativeRadixShowsNothing", 255, -8, {"11111111", "377", "ff", ""}},
};

class BaseOutputsTest : public testing::TestWithParam<BaseOutputsCase> {};

// The texts are compared one by one, so a failure shows which radix went wrong.
TEST_P(BaseOutputsTest, WritesFourRadices) {
  const BaseTexts texts = BaseOutputs(GetParam().value, GetParam().customRadix);
  EXPECT_EQ(texts.binary, GetParam().expected.binary);
  EXPECT_EQ(texts.octal, GetParam().expected.octal);
  EXPECT_EQ(texts.hexadecimal, GetParam().expected.hexadecimal);
  EXPECT_EQ(texts.custom, GetParam().expected.custom);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseOutputsTest, testing::ValuesIn(kBaseOutputsCases),
                         RowName());

// ---- FirstBadRadixByte -------------------------------------------------------------

struct FirstBadRadixByteCase {
  const char* name;
  std::string field;
  // Byte offset of the first refused byte, or -1 when the field passes.
  int expected;
  friend void PrintTo(const FirstBadRadixByteCase& row, std::ostream* os) { *os << row.name; }
};

// The check looks at single bytes, not at the number they form: "16" is refused at its "1"
// although BaseOutputs can write radix 16, and "99" passes although BaseOutputs writes nothing for
// it. An empty field passes as well; CustomRadix then reads it as 1, which also shows nothing.
const FirstBadRadixByteCase kFirstBadRadixByteCases[] = {
    {"EmptyFieldPasses", "", -1},
    {"DefaultTextPasses", kDefaultRadixText, -1},
    {"TwoDigitRadixPasses", "23", -1},
    {"NinesPass", "99", -1},
    {"SixteenRefusedAtOne", "16", 0},
    {"TenRefusedAtOne", "10", 0},
    {"ZeroRefused", "0", 0},
    {"OneRefused", "1", 0},
    {"LaterOneRefused", "21", 1},
    {"LaterZeroRefused", "20", 1},
    {"LetterRefused", "2a", 1},
    {"LeadingSpaceRefused", " 6", 0},
    {"SignRefused", "-6", 0},
};

class FirstBadRadixByteTest : public testing::TestWithParam<FirstBadRadixByteCase> {};

TEST_P(FirstBadRadixByteTest, AcceptsOnlyTwoToNine) {
  EXPECT_EQ(FirstBadRadixByte(GetParam().field), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstBadRadixByteTest,
                         testing::ValuesIn(kFirstBadRadixByteCases), RowName());

}  // namespace
