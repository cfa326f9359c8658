// ResizeForOverwrite: a std::string resized as resize does, the bytes it gains left for
// the caller to write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/string_resize.h"
#include "tests/engine/engine_test_support.h"

namespace {

struct ResizeCase {
  const char* name;
  std::size_t from;
  std::size_t to;
  friend void PrintTo(const ResizeCase& row, std::ostream* os) { *os << row.name; }
};

// libstdc++ keeps up to 15 bytes inside the string object and moves to allocated storage
// from 16 on; growing within a capacity allocates nothing.
const ResizeCase kResizeCases[] = {
    {"EmptyStaysEmpty", 0, 0},
    {"EmptyToOneByte", 0, 1},
    {"EmptyToLargestInsideTheObject", 0, 15},
    {"InsideTheObjectToAllocated", 15, 16},
    {"EmptyToAllocated", 0, 17},
    {"AllocatedGrowsPastItsCapacity", 40, 5000},
    {"MegabytesFromEmpty", 0, std::size_t{3} << 20},
    {"SameSize", 40, 40},
    {"ShortensAllocated", 5000, 3},
    {"ShortensToEmpty", 16, 0},
};

class ResizeForOverwriteTest : public testing::TestWithParam<ResizeCase> {};

// The bytes it had stay, its size is the new one with the terminating zero after it, and
// once the caller has written the new bytes the string is an ordinary one of that size.
TEST_P(ResizeForOverwriteTest, KeepsWhatItHadAndEndsInAZero) {
  const auto [name, from, to] = GetParam();
  std::string expected(from, 'k');
  for (std::size_t i = 0; i < from; ++i) expected[i] = static_cast<char>('a' + i % 26);
  std::string text = expected;

  ResizeForOverwrite(text, to);
  ASSERT_EQ(text.size(), to);
  EXPECT_GE(text.capacity(), to);
  EXPECT_EQ(text.c_str()[to], '\0');
  EXPECT_EQ(text.compare(0, std::min(from, to), expected, 0, std::min(from, to)), 0);

  expected.resize(to, 'w');
  for (std::size_t i = from; i < to; ++i) text[i] = 'w';
  EXPECT_EQ(text, expected);
  text += "end";
  EXPECT_EQ(text, expected + "end");
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeForOverwriteTest, testing::ValuesIn(kResizeCases),
                         RowName());

// The kept results rely on it: within the capacity the storage stays where it is.
TEST(ResizeForOverwriteStorage, GrowingWithinTheCapacityKeepsTheStorage) {
  std::string text;
  text.reserve(1000);
  const char* storage = text.data();
  ResizeForOverwrite(text, 1000);
  EXPECT_EQ(text.data(), storage);
  ResizeForOverwrite(text, 10);
  ResizeForOverwrite(text, 999);
  EXPECT_EQ(text.data(), storage);
}

// Beyond max_size() it throws as resize does and the text stays as it was.
TEST(ResizeForOverwriteStorage, TooLongIsRefusedAndTheTextStays) {
  std::string text = "kept";
  EXPECT_THROW(ResizeForOverwrite(text, text.max_size() + 1), std::length_error);
  EXPECT_EQ(text, "kept");
}

}  // namespace
