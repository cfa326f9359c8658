// The common start and end of two texts.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/common_ends.h"

namespace {

TEST(CommonEnds, FindWhatLiesBetween) {
  const struct {
    const char* name;
    std::string a, b;
    std::size_t start, end;
  } rows[] = {
      {"BothEmpty", "", "", 0, 0},
      {"SameText", "abc", "abc", 3, 0},
      {"OneEmpty", "abc", "", 0, 0},
      {"TypedAtTheEnd", "abc", "abcd", 3, 0},
      {"TypedAtTheStart", "abc", "xabc", 0, 3},
      // The start is taken first, and the end only from what is left after it.
      {"RepeatedByteTypedAgain", "aaaa", "aaaaa", 4, 0},
      {"RepeatedByteDeleted", "aaaaa", "aaaa", 4, 0},
      {"ReplacedInTheMiddle", std::string(300, 'x') + "ab" + std::string(300, 'y'),
       std::string(300, 'x') + "c" + std::string(300, 'y'), 300, 300},
      {"ZeroBytesAreCompared", std::string("a\0b", 3), std::string("a\0c", 3), 2, 0},
      {"BytesAbove0x7F", "\xD6\xD0\xD6\xD0", "\xD6\xD1\xD6\xD0", 1, 2},
  };
  for (const auto& row : rows) {
    const base::CommonEnds ends = base::CommonEndsOf(row.a, row.b);
    EXPECT_EQ(ends.start, row.start) << row.name;
    EXPECT_EQ(ends.end, row.end) << row.name;
  }
}

// The one changed byte of two long texts at every place around the blocks and words
// the scan compares at once, and in texts of every length around them: the start and
// the end stop exactly at it.
TEST(CommonEnds, StopAtTheChangedByteWherever) {
  for (const std::size_t size : {1u, 7u, 8u, 9u, 255u, 256u, 257u, 600u}) {
    const std::string a(size, 'q');
    for (std::size_t at = 0; at < size; ++at) {
      std::string b = a;
      b[at] = 'r';
      const base::CommonEnds ends = base::CommonEndsOf(a, b);
      ASSERT_TRUE(ends.start == at && ends.end == size - at - 1) << "size " << size << ", at " << at;
    }
  }
}

// Texts of UTF-16 units, as the accessible text is, compare whole units.
TEST(CommonEnds, CompareWideUnitsWhole) {
  const std::u16string a = u"中文 text 中文";
  std::u16string b = a;
  b[1] = u'\u6687';  // the low byte of "文" (U+6587), another high byte
  const base::CommonEnds ends = base::CommonEndsOf<char16_t>(a, b);
  EXPECT_EQ(ends.start, 1u);
  EXPECT_EQ(ends.end, a.size() - 2);
}

}  // namespace
