// The text box's storage (framework/text/GapBuffer.h) and its index of UTF-16 units
// (framework/text/UnitIndex.h), each against a plain reference: a std::string edited as
// the edit says, and the characters counted by a walk from the start (Gbk.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "framework/text/GapBuffer.h"
#include "framework/text/Gbk.h"
#include "framework/text/UnitIndex.h"

namespace {

using textbox::UnitIndex;
using textbox::GapBuffer;

// One replacement: `count` bytes at byte offset `at` give way to `bytes`. A zero `count` is an
// insertion, empty `bytes` a deletion. In a list of edits, each offset refers to the text as the
// edits before it left it: "abcdef" with {3, 0, "x"}, {4, 0, "y"} becomes "abcxydef".
struct Edit {
  std::size_t at;
  std::size_t count;
  std::string bytes;
};

// Reads the same text through each of the buffer's accessors in turn, since each has its own way
// around the gap. A failed ASSERT here leaves only this helper; the calling test goes on.
void ExpectSameText(const GapBuffer& buffer, const std::string& expected) {
  ASSERT_EQ(buffer.size(), expected.size());
  EXPECT_TRUE(buffer.Equals(expected));
  std::string read;
  // The step is the length of the run just read, so the loop ends only if a run that begins before
  // the end is never empty.
  for (std::size_t pos = 0; pos < buffer.size(); pos += buffer.RunFrom(pos).size()) read += buffer.RunFrom(pos);
  EXPECT_EQ(read, expected) << "the runs, one after another";
  for (std::size_t pos = 0; pos < expected.size(); ++pos) ASSERT_EQ(buffer[pos], expected[pos]) << pos;
  // `Copy` takes a begin and an end, `substr` a start and a length: for "abcdef" both sides are
  // "bcde", from Copy(1, 5) and substr(1, 4). Two bytes are the least for which this range is
  // valid, and it is then empty.
  if (expected.size() >= 2) {
    EXPECT_EQ(buffer.Copy(1, expected.size() - 1), expected.substr(1, expected.size() - 2));
  }
  std::string copy;
  EXPECT_EQ(buffer.Part(0, expected.size(), copy), expected);
  EXPECT_EQ(buffer.Whole(), expected);
}

TEST(GapBuffer, EditsAsAStringIsEdited) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<Edit> edits;
  };
  const std::string big(100000, 'b');
  // Offsets are worked out by hand against the growing text. In the large paste, 100000 bytes
  // become 120002 after three insertions, so the last edit replaces bytes 119999 and 120000 and
  // leaves one byte behind it. The strings with zero bytes are given their lengths, as a plain
  // literal would end at the first zero.
  const Case cases[] = {
      {"typing on at one place", "abcdef", {{3, 0, "x"}, {4, 0, "y"}, {5, 0, "z"}}},
      {"typing at the start, the end and the middle", "abcdef", {{0, 0, "<"}, {7, 0, ">"}, {4, 0, "|"}}},
      {"Backspace after typing", "abcdef", {{3, 0, "xyz"}, {5, 1, ""}, {4, 1, ""}}},
      {"a delete before the gap and one after it", "abcdefgh", {{6, 0, "x"}, {1, 2, ""}, {5, 2, ""}}},
      {"replacing across the gap", "abcdefgh", {{4, 0, "xy"}, {2, 6, "--"}}},
      {"everything deleted, then typed", "abc", {{0, 3, ""}, {0, 0, "new"}}},
      {"an empty text grows", "", {{0, 0, "a"}, {1, 0, std::string(10000, 'c')}, {5000, 0, "d"}}},
      {"a paste larger than the room, in the middle of a long text", big,
       {{50000, 0, "x"}, {50001, 0, std::string(20000, 'p')}, {10, 0, "y"}, {119999, 2, "zz"}}},
      {"zero bytes are bytes", std::string("a\0b", 3), {{1, 0, std::string("\0", 1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer buffer;
    buffer.Adopt(std::string(c.start));
    std::string expected = c.start;
    ExpectSameText(buffer, expected);
    for (const Edit& e : c.edits) {
      buffer.Replace(e.at, e.count, e.bytes);
      expected.replace(e.at, e.count, e.bytes);
      // Checked after each edit, not just at the end, because the gap's place after one edit is
      // the starting point of the next.
      ExpectSameText(buffer, expected);
    }
  }
}

TEST(GapBuffer, PartsLieInPlaceOnEachSideOfTheGap) {
  GapBuffer buffer;
  buffer.Adopt("abcdefgh");
  // The text is now "abcdXYefgh" with the gap at offset 6. A range ending at 6 or starting there
  // lies on one side; 5 to 7 takes a byte from each.
  buffer.Replace(4, 0, "XY");  // the gap follows "Y"
  std::string copy;
  const std::string_view before = buffer.Part(1, 6, copy);
  EXPECT_EQ(before, "bcdXY");
  EXPECT_TRUE(copy.empty()) << "before the gap: the storage itself";
  const std::string_view after = buffer.Part(6, 10, copy);
  EXPECT_EQ(after, "efgh");
  EXPECT_TRUE(copy.empty()) << "after the gap: the storage itself";
  // This comes after the two checks that `copy` is empty, because it is the call that fills it.
  EXPECT_EQ(buffer.Part(5, 7, copy), "Ye");
  EXPECT_EQ(copy, "Ye") << "across the gap: a copy";
  EXPECT_EQ(buffer.Part(8, 99, copy), "gh") << "clamped";
  EXPECT_EQ(buffer.RunFrom(3), "dXY");
  EXPECT_EQ(buffer.RunFrom(6), "efgh");
  EXPECT_EQ(buffer.RunFrom(10), "");
}

TEST(GapBuffer, AnAdoptedStringsRoomIsTheGap) {
  std::string text = "abc";
  // Room for 1000 bytes puts the string on the heap, so that moving it can hand over the
  // allocation with its address unchanged. A string as short as "abc" could otherwise lie inside
  // the string object itself.
  text.reserve(1000);
  const char* storage = text.data();
  GapBuffer buffer;
  buffer.Adopt(std::move(text));
  // Appending at offset 3 needs 503 bytes of the 1000, so no growth is called for, and the text
  // still starts at the front of the storage.
  buffer.Replace(3, 0, std::string(500, 'x'));
  EXPECT_EQ(buffer.Whole().data(), storage) << "typed into the string's own room, without a copy";
  EXPECT_EQ(buffer.size(), 503u);
}

TEST(GapBuffer, RandomEditsAgreeWithAString) {
  // A fixed seed gives the same edits on each run, so the number printed with a failure leads back
  // to the same edit.
  std::mt19937 random(26);
  GapBuffer buffer;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t at = expected.empty() ? 0 : random() % (expected.size() + 1);
    // Mostly zero to three bytes, as in typing, and about once in forty up to 4999. The cap at
    // `expected.size() - at` keeps the range inside the text.
    const std::size_t count = std::min<std::size_t>(random() % 40 == 0 ? random() % 5000 : random() % 4,
                                                    expected.size() - at);
    std::string bytes(random() % 50 == 0 ? random() % 9000 : random() % 3, 'a' + static_cast<char>(i % 26));
    buffer.Replace(at, count, bytes);
    expected.replace(at, count, bytes);
    ASSERT_TRUE(buffer.Equals(expected)) << "after edit " << i;
  }
  EXPECT_EQ(buffer.Whole(), expected);
}

// ---- the index of units ---------------------------------------------------------------

// Bytes that make every kind of character: ASCII, line breaks, GBK pairs, lead bytes
// that find no trail, 0x80 and 0xFF, long runs of 0xB0, each of which is a GBK lead
// byte and trail byte alike, so that an edit before them pairs all that follow
// differently, UTF-8 characters of two to four bytes, GB18030's four-byte ones, and
// their pieces.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
  static const unsigned char kSome[] = {'a', 'b', ' ', '\r', '\n', 0xD6, 0xD0, 0x81, 0x40, 0x7F, 0x80, 0xFF, 0xB0,
                                        0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98};
  // UTF-8 characters, and GB18030's four-byte codes of one beyond U+FFFF (😀) and one
  // below (U+0080).
  static const char* const kWhole[] = {"\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC3\xA9", "\x94\x39\xFC\x36",
                                       "\x81\x30\x81\x30"};
  std::string bytes;
  while (bytes.size() < size) {
    if (random() % 200 == 0) {
      bytes.append(random() % 9000, '\xB0');
      continue;
    }
    if (random() % 4 == 0) {
      bytes += kWhole[random() % std::size(kWhole)];
      continue;
    }
    bytes.push_back(static_cast<char>(kSome[random() % sizeof kSome]));
  }
  // A run or a whole character may overshoot `size`. The cut can leave a character's first bytes
  // at the end, which is one more kind of broken text.
  bytes.resize(size);
  return bytes;
}

// The reference: a walk from the start by the byte rules. A surrogate pair beyond
// U+FFFF: the four-byte codes from 0x90 on.
std::size_t UnitsBefore(const std::string& text, std::size_t pos) {
  // A character counts in full once its first byte lies before `pos`. For "a" and then 94 39 FC
  // 36, `pos` 2 gives 3 units: one for "a" and two for the character that `pos` falls into.
  std::size_t units = 0;
  for (std::size_t p = 0; p < pos && p < text.size();) {
    const std::size_t length = gbk::CharLength(text, p);
    const bool pair = length == 4 && static_cast<unsigned char>(text[p]) >= 0x90;
    units += pair ? 2 : 1;
    p += length;
  }
  return units;
}

void ExpectIndexAgrees(const UnitIndex& index, const GapBuffer& buffer, const std::string& text,
                       const std::vector<std::size_t>& places) {
  ASSERT_EQ(index.UnitCount(), UnitsBefore(text, text.size()));
  for (std::size_t pos : places) {
    // Callers pass fixed places whatever the text's length; those beyond the end become the end.
    pos = std::min(pos, text.size());
    const std::size_t units = UnitsBefore(text, pos);
    ASSERT_EQ(index.UnitsBefore(buffer, pos), units) << "byte " << pos;
    // The boundary at or after `pos` is where the character at those units starts.
    std::size_t boundary = 0;
    while (boundary < pos) boundary += gbk::CharLength(text, boundary);
    ASSERT_EQ(index.PosOfUnit(buffer, units), boundary) << "unit " << units;
  }
  // A unit past the last one must give the end of the text.
  ASSERT_EQ(index.PosOfUnit(buffer, index.UnitCount() + 3), text.size());
}

TEST(UnitIndex, AnswersAsAWalkFromTheStartAfterEveryEdit) {
  {
    std::mt19937 random(2026);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5000}, std::size_t{40000}}) {
      SCOPED_TRACE(testing::Message() << size);
      std::string text = RandomBytes(random, size);
      GapBuffer buffer;
      buffer.Adopt(std::string(text));
      UnitIndex index;
      index.Build(buffer);
      ExpectIndexAgrees(index, buffer, text, {0, 1, 4095, 4096, 4097, 8191, 8192, size / 2, size});
      for (int i = 0; i < 300; ++i) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        // One edit in ten may delete up to 19999 bytes, one may insert as many, and one replaces
        // everything to the end. The others touch at most two bytes each way.
        const int kind = static_cast<int>(random() % 10);
        std::size_t count = std::min<std::size_t>(kind == 0 ? random() % 20000 : random() % 3, text.size() - at);
        std::string bytes = RandomBytes(random, kind == 1 ? random() % 20000 : random() % 3);
        if (kind == 2) count = text.size() - at;  // to the end
        buffer.Replace(at, count, bytes);
        text.replace(at, count, bytes);
        // `Update` gets the buffer as already edited, so the removed bytes can be described only
        // by their count.
        index.Update(buffer, at, count, bytes.size());
        // The places next to both ends of the edit, where characters may have been joined or
        // split. At 0, `at - 1` would wrap to a huge number and be clamped to the end.
        std::vector<std::size_t> places = {0, at == 0 ? 0 : at - 1, at, at + 1, at + bytes.size(),
                                           at + bytes.size() + 1, text.size()};
        for (int k = 0; k < 6; ++k) places.push_back(random() % (text.size() + 1));
        ExpectIndexAgrees(index, buffer, text, places);
        // An ASSERT in the helper returns only from the helper, so the test has to stop here
        // itself, naming the edit that broke the agreement.
        if (HasFatalFailure()) {
          ADD_FAILURE() << "after edit " << i << " at " << at << " of " << count << " bytes by " << bytes.size();
          return;
        }
      }
      // Built again, the index answers the same.
      UnitIndex fresh;
      fresh.Build(buffer);
      ExpectIndexAgrees(fresh, buffer, text, {0, text.size() / 3, text.size()});
    }
  }
}

TEST(UnitIndex, AnEditChangesTheCharactersOfWhatFollows) {
  struct Case {
    const char* name;
    std::string text;
    Edit edit;
  };
  const std::string run(20000, '\xB0');  // ten thousand pairs, over several blocks
  // In the first case the total stays at 10002 units, since the last 0xB0 now pairs with the
  // closing "a"; only the places inside the run show the shift. The literal before "b" is split
  // because "b" would be read as part of the hex escape.
  const Case cases[] = {
      {"a lead byte before a run of pairs makes the run pair the other way", "a" + run + "a", {1, 0, "\x81"}},
      {"taking it out pairs them back", "a\x81" + run + "a", {1, 1, ""}},
      {"a lead byte alone pairs with a trail byte typed after it", "ab\x81", {3, 0, "A"}},
      {"a trail byte typed before a lone lead byte", std::string("ab\x81 "), {3, 0, "\x40"}},
      {"the run's end moves by one", run, {20000, 0, "\xB0"}},
      {"four-byte characters over a block's end", std::string(4095, 'a') + "\x94\x39\xFC\x36\x94\x39\xFC\x36",
       {4095, 1, ""}},
      {"GB18030's last byte makes a four-byte character: a pair of units", "a\x94\x39\xFC", {4, 0, "\x36"}},
      {"taking its second byte out breaks it into pieces", "a\x94\x39\xFC\x36" "b", {2, 1, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GapBuffer buffer;
    buffer.Adopt(std::string(c.text));
    UnitIndex index;
    index.Build(buffer);
    buffer.Replace(c.edit.at, c.edit.count, c.edit.bytes);
    std::string text = c.text;
    text.replace(c.edit.at, c.edit.count, c.edit.bytes);
    index.Update(buffer, c.edit.at, c.edit.count, c.edit.bytes.size());
    // The large places fall inside the long run; for the short texts they are clamped to the end.
    ExpectIndexAgrees(index, buffer, text, {0, 1, 2, 3, 4, 4095, 4097, 10001, 19999, 20001, text.size()});
  }
}

}  // namespace
