// TableRow, TableRows and CheckCodeFilter.

#include <optional>
#include <string>

#include "tests/engine/engine_test_support.h"

namespace {

// ---- TableRow ----------------------------------------------------------------------

struct TableRowCase {
  const char* name;
  int code;
  TableRowTexts expected;
  // GoogleTest finds this friend by argument-dependent lookup and prints the row by its name.
  // Without it, a failure message would dump the struct's raw bytes.
  friend void PrintTo(const TableRowCase& row, std::ostream* os) { *os << row.name; }
};

// The columns are the character, then the code in binary, octal, decimal and hexadecimal, without
// leading zeros and with lower-case digits. Code 122 is 64+32+16+8+2, so 1111010; 1*64+7*8+2 gives
// octal 172, and 7*16+10 gives 7a.
const TableRowCase kTableRowCases[] = {
    {"CodeZeroHasNoCharacter", 0, {"", "0", "0", "0", "0"}},
    {"ControlByteIsItsRawByte", 1, {"\x01", "1", "1", "1", "1"}},
    {"Tab", 9, {"\t", "1001", "11", "9", "9"}},
    {"Space", 32, {" ", "100000", "40", "32", "20"}},
    {"LetterA", 65, {"A", "1000001", "101", "65", "41"}},
    {"LetterZ", 122, {"z", "1111010", "172", "122", "7a"}},
    {"Delete", 127, {"\x7F", "1111111", "177", "127", "7f"}},
};

class TableRowTest : public testing::TestWithParam<TableRowCase> {};

TEST_P(TableRowTest, WritesFiveColumns) {
  EXPECT_EQ(TableRow(GetParam().code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRowTest, testing::ValuesIn(kTableRowCases), RowName());

// ---- TableRows ---------------------------------------------------------------------

TEST(TableRows, FilterZeroListsEveryCodeInOrder) {
  const auto rows = TableRows(0);
  // ASSERT rather than EXPECT: a shorter result must end the test here, before the loop indexes
  // past its end.
  ASSERT_EQ(rows.size(), 128u);
  // This checks only that both functions agree; the texts themselves are pinned by the cases
  // above.
  for (int c = 0; c < 128; ++c) EXPECT_EQ(rows[c], TableRow(c)) << "row " << c;
}

TEST(TableRows, OtherFilterListsItsCodeAlone) {
  // Starts at 1 because filter 0 selects the whole table, so code 0 has no filter that lists it
  // alone.
  for (int c = 1; c < 128; ++c) {
    const auto rows = TableRows(c);
    // Guards rows[0] below against an empty result.
    ASSERT_EQ(rows.size(), 1u) << "filter " << c;
    EXPECT_EQ(rows[0], TableRow(c)) << "filter " << c;
  }
}

// -1 and 128 are the nearest neighbours of the valid range 0 to 127.
TEST(TableRows, FilterOutsideTableListsNothing) {
  for (const int filter : {-1, 128, 1000}) EXPECT_TRUE(TableRows(filter).empty()) << filter;
}

// ---- CheckCodeFilter ---------------------------------------------------------------

struct CheckCodeFilterCase {
  const char* name;
  std::string text;
  std::optional<int> expected;  // nullopt: refused
  friend void PrintTo(const CheckCodeFilterCase& row, std::ostream* os) { *os << row.name; }
};

// A positive number may follow white space or a plus sign and may have other text after it, so
// "12a" gives 12. Zero is stricter: "0" is accepted, but "00", " 0", "-0" and "+0" are refused.
const CheckCodeFilterCase kCheckCodeFilterCases[] = {
    {"EmptyTextIsWholeTable", "", 0},
    {"ZeroIsWholeTable", "0", 0},
    {"LetterA", "65", 65},
    {"HighestCode", "127", 127},
    {"ReadingStopsAtLetter", "12a", 12},
    {"ReadingStopsAtSpace", "1 2", 1},
    {"LeadingSpace", " 7", 7},
    {"LeadingWhiteSpaceOfEveryKind", "\t\n\v\f\r65", 65},
    {"PlusSign", "+65", 65},
    {"AboveTableRefused", "128", std::nullopt},
    {"ThreeNinesRefused", "999", std::nullopt},
    {"NegativeRefused", "-5", std::nullopt},
    {"TwoZerosRefused", "00", std::nullopt},
    {"LetterRefused", "a", std::nullopt},
    {"SpaceBeforeZeroRefused", " 0", std::nullopt},
    {"SignedZeroRefused", "-0", std::nullopt},
    {"PlusZeroRefused", "+0", std::nullopt},
    {"ElevenNinesRefused", "99999999999", std::nullopt},
    {"ElevenNinesNegativeRefused", "-99999999999", std::nullopt},
    // Numbers that a reading wrapping modulo 2^32 or 2^64 would take as 0 or 65.
    {"TwoTo32Refused", "4294967296", std::nullopt},
    {"TwoTo32Plus65Refused", "4294967361", std::nullopt},
    {"MinusTwoTo32Plus65Refused", "-4294967231", std::nullopt},
    {"TwoTo64Plus65Refused", "18446744073709551681", std::nullopt},
};

class CheckCodeFilterTest : public testing::TestWithParam<CheckCodeFilterCase> {};

TEST_P(CheckCodeFilterTest, AcceptsCodeOrRefuses) {
  // Compares optionals, so an accepted 0 and a refusal stay distinct.
  EXPECT_EQ(CheckCodeFilter(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckCodeFilterTest, testing::ValuesIn(kCheckCodeFilterCases),
                         RowName());

}  // namespace
