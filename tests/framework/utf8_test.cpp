// The byte rules of a UTF-8 box (framework/text/Utf8.h): where characters start and
// end, broken characters kept as one byte each, offsets and character indexes, and
// the UTF-16 form a toolkit shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/text/Utf8.h"

namespace {

// Walks forward with `CharEnd`, which must move past `p` or the loop would not end. A text of n
// characters gives n + 1 offsets, and an empty one just 0.
std::vector<std::size_t> Boundaries(std::string_view text) {
  std::vector<std::size_t> at{0};
  for (std::size_t p = 0; p < text.size(); p = utf8::CharEnd(text, p)) at.push_back(utf8::CharEnd(text, p));
  return at;
}

struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> boundaries;  // from 0 to the end
  std::u16string units;                 // as a toolkit shows it
};

// Each broken byte has a boundary of its own and shows as one U+FFFD. Units and characters can
// differ in number: 😀 is one character of four bytes but two units. Literals are split before "A"
// and "b", which a hex escape would otherwise swallow.
const TextCase kTexts[] = {
    {"empty", "", {0}, u""},
    {"ascii and a line break", "A\r\n", {0, 1, 2, 3}, u"A\r\n"},
    {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0, 2, 5, 9}, u"é中😀"},
    {"the first of four bytes, U+10000", "\xF0\x90\x80\x80", {0, 4}, u"\U00010000"},
    {"the last character, U+10FFFF", "\xF4\x8F\xBF\xBF", {0, 4}, u"\U0010FFFF"},
    {"a lone continuation byte is broken", "a\x80" "b", {0, 1, 2, 3}, u"a\uFFFDb"},
    {"a lead byte at the end is broken", "a\xE4\xB8", {0, 1, 2, 3}, u"a\uFFFD\uFFFD"},
    {"an overlong form is broken byte by byte", "\xC0\xAF", {0, 1, 2}, u"\uFFFD\uFFFD"},
    {"E0 needs A0 or above", "\xE0\x80\x80", {0, 1, 2, 3}, u"\uFFFD\uFFFD\uFFFD"},
    {"a surrogate's bytes are broken", "\xED\xA0\x80", {0, 1, 2, 3}, u"\uFFFD\uFFFD\uFFFD"},
    {"ED 9F is U+D7FF", "\xED\x9F\xBF", {0, 3}, u"\uD7FF"},
    {"above U+10FFFF is broken", "\xF4\x90\x80\x80", {0, 1, 2, 3, 4}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"F5 and FF are never leads", "\xF5\xFF", {0, 1, 2}, u"\uFFFD\uFFFD"},
    {"a lead cut short by ascii", "\xE4\xB8" "A", {0, 1, 2, 3}, u"\uFFFD\uFFFDA"},
    {"a lead before a lead", "\xE4\xE4\xB8\xAD", {0, 1, 4}, u"\uFFFD中"},
    {"GBK's 中 is two broken bytes", "\xD6\xD0", {0, 1, 2}, u"\uFFFD\uFFFD"},
};

TEST(Utf8, CharactersAndBrokenBytes) {
  for (const TextCase& c : kTexts) {
    EXPECT_EQ(Boundaries(c.text), c.boundaries) << c.name;
    EXPECT_EQ(utf8::ToUtf16(c.text), c.units) << c.name;
    EXPECT_EQ(utf8::CharCount(c.text), c.boundaries.size() - 1) << c.name;
    // Read backwards from every boundary, the characters are the same.
    for (std::size_t i = 1; i < c.boundaries.size(); ++i) {
      EXPECT_EQ(utf8::CharStartBefore(c.text, c.boundaries[i]), c.boundaries[i - 1]) << c.name << " at " << i;
    }
    // Every offset snaps to the next boundary, and indexes map back and forth.
    for (std::size_t offset = 0; offset <= c.text.size(); ++offset) {
      const std::size_t snapped = utf8::SnapToBoundary(c.text, offset);
      // The last boundary is the text's size, so `lower_bound` finds one for each offset tried. In
      // "é中😀" offset 3 lies inside 中 and snaps to 5, while 5 stays 5.
      EXPECT_EQ(snapped, *std::lower_bound(c.boundaries.begin(), c.boundaries.end(), offset)) << c.name;
    }
    // The index one past the last character is included and maps to the text's size, and back.
    for (std::size_t i = 0; i < c.boundaries.size(); ++i) {
      EXPECT_EQ(utf8::ByteOffsetOfChar(c.text, i), c.boundaries[i]) << c.name;
      EXPECT_EQ(utf8::CharIndexOfByte(c.text, c.boundaries[i]), i) << c.name;
    }
  }
}

TEST(Utf8, CodePointsAndTheWayBackFromUtf16) {
  EXPECT_EQ(utf8::CodePointAt("\xE4\xB8\xAD", 0), U'中');
  EXPECT_EQ(utf8::CodePointAt("\xF0\x9F\x98\x80", 0), U'😀');
  EXPECT_EQ(utf8::CodePointAt("\x80", 0), U'\uFFFD');
  EXPECT_EQ(utf8::FromUtf16(u"é中😀\r\n"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\r\n");
  EXPECT_EQ(utf8::FromUtf16(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b")
      << "a lone surrogate is U+FFFD";
  // The length 5 puts the zero and "cd" into the string. Without it the constructor would stop at
  // the zero, and the check would pass whatever `FromUtf16` did with one.
  EXPECT_EQ(utf8::FromUtf16(std::u16string(u"ab\0cd", 5)), "ab") << "the text ends at a zero";
}

}  // namespace
