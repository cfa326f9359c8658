// The multi-line text box's model (framework/text/TextBoxModel.h) on its own: the
// wrap and the re-wrap, the user's edits and what they report, undo, the limit,
// read-only, the caret, and the program's writes of the whole text and of a part.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "framework/text/Gbk.h"
#include "framework/text/TextBoxModel.h"

namespace {

using textbox::Model;
using textbox::Motion;
using textbox::Refusal;
using textbox::Update;

// Every character 1 unit wide but "W" (2), the double-byte ones (2) and the others
// from U+1100 on (2); tab stops every 4 units. Counts what it is asked.
class TestMetrics final : public textbox::Metrics {
 public:
  // A lead byte with no partner is measured here too, as a character of one unit.
  int SingleAdvance(unsigned char b) override { return b == 'W' ? 2 : 1; }
  int DoubleAdvance(unsigned) override {
    // The count shows when the model measures again and when it uses a width it already has.
    ++doubleAsks;
    return 2;
  }
  // Four-byte characters are asked for here by code point, after the model has decoded their
  // bytes; 0x1100 and above take two units.
  int UnicodeAdvance(char32_t ch) override {
    ++unicodeAsks;
    lastUnicode = ch;
    return ch >= 0x1100 ? 2 : 1;  // the wide scripts and beyond: two units
  }
  int TabStop() override { return 4; }
  int doubleAsks = 0;
  int unicodeAsks = 0;
  char32_t lastUnicode = 0;
};

// A model of `width` units and 3 visible lines holding `text`.
struct Box {
  // Metrics and view size are set before the text, so the text's first wrap already has its
  // advances and its width. The default width of 6 units keeps the expected line starts small
  // enough to work out by hand.
  explicit Box(const std::string& text = "", int width = 6, bool wrap = true) : model(wrap) {
    model.SetMetrics(&metrics);
    model.SetViewSize(width, 3);
    model.SetText(text);
  }
  std::vector<int> Starts() const {
    std::vector<int> starts;
    // LineCount() is read again on each turn, so lines that a pending wrap adds meanwhile are
    // included.
    for (int line = 0; line < model.LineCount(); ++line) starts.push_back(model.LineStart(line));
    return starts;
  }
  // Declared before the model, which is given its address, so it is built first and destroyed
  // last.
  TestMetrics metrics;
  Model model;
};

// The trail byte 0xD0 also lies in the lead byte range 0x81 to 0xFE. Text cut or inserted between
// the two bytes can therefore make 0xD0 pair with whatever follows it, which many cases below
// depend on.
const std::string kZhong = "\xD6\xD0";  // 中
// The four bytes go lead, digit, lead, digit. The digit 0x39 lies below 0x40, the lowest trail
// byte, so the first two bytes cannot be read as an ordinary pair.
const std::string kGrin = "\x94\x39\xFC\x36";  // 😀, a character GBK lacks

TEST(TextBoxModel, WrapsAtAnyCharacterAndAtLineBreaks) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    // Byte offsets at which the lines start; the first is 0 even for an empty text, which has one
    // line.
    std::vector<int> starts;
  };
  // Three traces at 6 units. In "a\tbcd" the tab runs from 1 to 4, b and c fill 5 and 6, and d
  // starts a line at byte 4. In "abcde\tf" the tab would run from 5 to 8, so it moves down and is
  // 4 wide there. In "abc", four-byte, "d", four-byte, the widths 3 + 2 + 1 fill the line, and the
  // next line starts at byte 3 + 4 + 1 = 8.
  const Case cases[] = {
      {"empty", "", 6, {0}},
      {"fits", "abcdef", 6, {0}},
      {"one past the edge", "abcdefg", 6, {0, 6}},
      {"line breaks", "ab\r\ncd\r\n", 6, {0, 4, 8}},
      {"a lone \\n and a lone \\r break the line", "ab\ncd\ref", 6, {0, 3, 6}},
      {"\\n\\r is two line breaks, \\r\\r\\n two", "a\n\rb\r\r\nc", 6, {0, 2, 3, 5, 7}},
      {"a line break at the end starts a line", "ab\n", 6, {0, 3}},
      {"a broken lead byte is a character of one unit", "abcde\xB0" "\x20" "f", 6, {0, 6}},
      {"a lead byte pairs with the byte after it when it can", "abcde\xB0" "Af", 6, {0, 5}},
      {"a double-byte character does not split", "abcde" + kZhong + "x", 6, {0, 5}},
      {"a four-byte character is one, two units wide", "abc" + kGrin + "d" + kGrin, 6, {0, 8}},
      {"a four-byte character does not split", "abcde" + kGrin, 6, {0, 5}},
      {"a lead byte and a digit that are no character are two", "abcd\xFE" "9" "\xFE" "9", 6, {0, 6}},
      {"wide letters", "WWWW", 6, {0, 3}},
      {"a character wider than the line stays on it", "WWW", 1, {0, 1, 2}},
      {"a tab reaches the next stop", "a\tbcd", 6, {0, 4}},
      {"a tab that wraps is a whole stop wide", "abcde\tf", 6, {0, 5}},
      {"break right at the edge", "abcdef\r\ngh", 6, {0, 8}},
  };
  for (const Case& c : cases) {
    Box box(c.text, c.width);
    EXPECT_EQ(box.Starts(), c.starts) << c.name;
  }
  // With wrapping off the width of 6 has no effect: only the line break starts a line, at byte 12,
  // and the widest line is the ten letters before it.
  Box unwrapped("abcdefghij\r\nab", 6, false);
  EXPECT_EQ(unwrapped.Starts(), (std::vector<int>{0, 12}));
  EXPECT_EQ(unwrapped.model.WidestLine(), 10);
}

TEST(TextBoxModel, AdvancesAreAskedForOncePerCharacter) {
  // Three equal pairs and two equal four-byte characters, so a width asked for per occurrence
  // would give counts of 3 and 2 in place of 1 and 1.
  Box box(kZhong + kZhong + kZhong + kGrin + kGrin, 3);
  EXPECT_EQ(box.metrics.doubleAsks, 1);
  EXPECT_EQ(box.metrics.unicodeAsks, 1);
  EXPECT_EQ(box.metrics.lastUnicode, U'\U0001F600') << "the view measures the character itself";
  // A new width wraps the text again, but from the advances already known, so the count stays at
  // 1.
  box.model.SetViewSize(4, 3);
  EXPECT_EQ(box.metrics.doubleAsks, 1);
  // After a change of font the known advances no longer hold. MetricsChanged() has to drop them
  // and wrap again at once, because the counts are read with no other call in between.
  box.model.MetricsChanged();
  EXPECT_EQ(box.metrics.doubleAsks, 2);
  EXPECT_EQ(box.metrics.unicodeAsks, 2);
}

// After each edit the lines are those of the edited text wrapped from scratch.
TEST(TextBoxModel, RewrapAgreesWithAWholeWrap) {
  // Offsets in the cases count these bytes: 0 to 11 are the first line and its break, 12 to 29 the
  // second, and 30 to 48 the double-byte characters mixed with letters.
  const std::string text = "abcdefghij\r\nklmnopqrstuvwxyz\r\n" + kZhong + "abc" + kZhong + kZhong + "defghijklm";
  struct Case {
    const char* name;
    // Both offsets must lie between characters. SetSel() would move an offset inside one, and the
    // model would then edit another range than the plain string below.
    int from, to;
    std::string inserted;
  };
  // In the last case 0xB0 goes in before two double-byte characters, D6 D0 D6 D0, and the letter
  // d. The bytes now pair as B0 D6, D0 D6 and D0 d, so the wrap cannot take up the old lines again
  // before the pairing is back in step.
  const Case cases[] = {
      {"type at the start", 0, 0, "x"},
      {"type in a middle line", 14, 14, "xyz"},
      {"delete a line break", 10, 12, ""},
      {"insert a line break", 3, 3, "\r\n"},
      {"delete across lines", 2, 20, ""},
      {"a wide character pushes the next line's start on", 32, 32, "W"},
      {"delete at the end", 40, 46, ""},
      {"replace everything", 0, 46, "short"},
      {"a lone \\n in a line", 4, 4, "\n"},
      {"a lone \\r before a line break", 10, 10, "\r"},
      {"a lone \\n after a line break", 12, 12, "\n"},
      {"a lead byte that re-pairs the double-byte characters after it", 35, 35, "\xB0"},
  };
  for (const Case& c : cases) {
    Box box(text);
    box.model.SetSel(c.from, c.to);
    // Paste() replaces the selection, so this one call covers insertion, deletion (an empty
    // string) and replacement.
    const Update update = box.model.Paste(c.inserted);
    std::string expected = text;
    expected.replace(static_cast<std::size_t>(c.from), static_cast<std::size_t>(c.to - c.from), c.inserted);
    EXPECT_EQ(box.model.Text(), expected) << c.name;
    // The fresh box wraps the edited text from its first byte, with nothing left over from the old
    // lines, and so gives the lines to compare with.
    Box fresh(expected);
    EXPECT_EQ(box.Starts(), fresh.Starts()) << c.name;
    EXPECT_TRUE(update.textChanged && update.byUser) << c.name;
    // The first changed line may come before the edited one. When a wide character that did not
    // fit on the line above is deleted from a line's start, the character after it may fit up
    // there. A later first line would leave the view showing old text.
    EXPECT_LE(update.firstLine, box.model.LineOf(c.from)) << c.name;
  }
}

// The line starts of `text` in a box of `width` units with TestMetrics' advances,
// one character at a time.
std::vector<int> WrapStarts(const std::string& text, int width) {
  std::vector<int> starts{0};
  int x = 0;
  std::size_t lineStart = 0;
  for (std::size_t p = 0; p < text.size();) {
    const auto b = static_cast<unsigned char>(text[p]);
    if (b == '\r' || b == '\n') {
      // The test for "\r\n" decides between 2 and 1: that pair is one break of two bytes, while a
      // "\r" or "\n" by itself is one byte.
      p += b == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1;
      starts.push_back(static_cast<int>(p));
      x = 0;
      lineStart = p;
      continue;
    }
    // At the end of the text the next byte counts as 0, which is no trail byte, so a final lead
    // byte stays a single character.
    const auto next = p + 1 < text.size() ? static_cast<unsigned char>(text[p + 1]) : 0;
    // Trail bytes run from 0x40 to 0xFE without 0x7F. A space (0x20) or a digit is below that and
    // leaves the lead byte broken.
    const bool trail = next >= 0x40 && next <= 0xFE && next != 0x7F;
    const std::size_t length = b >= 0x81 && b <= 0xFE && trail ? 2 : 1;
    // A tab's width depends on where it starts: at x = 5 it is 4 - 1 = 3 units, at x = 4 a whole
    // 4.
    int advance = b == '\t' ? 4 - x % 4 : length == 2 || b == 'W' ? 2 : 1;
    // The second condition keeps the first character of a line on it even when it is too wide,
    // such as "W" in a width of 1. Without it, an empty line would be added there.
    if (x + advance > width && p > lineStart) {
      starts.push_back(static_cast<int>(p));
      x = 0;
      lineStart = p;
      // Moved to the start of a new line, the tab is measured again from x = 0. The other advances
      // do not depend on x and stay as they are.
      if (b == '\t') advance = 4;
    }
    x += advance;
    p += length;
  }
  return starts;
}

// A long text is wrapped only as far as the lines that show, and the rest when asked
// for; edits made before the rest is wrapped, before and past where the wrap stands,
// leave the lines a wrap of the whole new text has.
TEST(TextBoxModel, ALongTextWrapsWhenAskedAndAgreesWithAWholeWrap) {
  std::string big;
  // The loop runs until the text has 300 KB, long enough for the wrap to be left pending after
  // SetText(). The mix puts both kinds of lone break, "\r\n", pairs, wide letters, tabs and broken
  // lead bytes among the plain words.
  for (int i = 0; big.size() < 300 * 1024; ++i) {
    big += i % 7 == 0   ? "ab\r\n"
           : i % 5 == 0 ? kZhong + "W\t"
           : i % 11 == 0 ? "c\nd\r"
           : i % 13 == 0 ? "\xB0 "
                         : "abcdefghij";
  }
  const int size = static_cast<int>(big.size());
  // The start of a Latin word at or after `offset`: a character boundary.
  const auto word = [&big](int offset) { return static_cast<int>(big.find("abc", static_cast<std::size_t>(offset))); };
  struct Case {
    const char* name;
    int from, to;
    std::string inserted;
    bool byUser;
  };
  const Case cases[] = {
      {"type near the start", word(3), word(3), "x", true},
      {"type far past the lines wrapped", word(size - 100), word(size - 100), "xy", true},
      {"delete a long stretch from near the start", word(10), word(size / 2), "", true},
      {"paste a long text near the start", word(4), word(4), big.substr(0, 200 * 1024), true},
      {"the program replaces a part far in", word(size / 2), word(size / 2) + 3, kZhong, false},
      {"the program replaces everything", 0, size, big.substr(4), false},
  };
  for (const Case& c : cases) {
    Box box(big);
    // Without a pending wrap the edits below would meet a finished set of lines, and the case
    // would test nothing new.
    EXPECT_TRUE(box.model.WrapPending()) << c.name;
    if (c.byUser) {
      box.model.SetSel(c.from, c.to);
      box.model.Paste(c.inserted);
    } else {
      // The program's cases set no selection first, so the caret is still at 0 when the far part
      // is replaced.
      box.model.ReplaceRange(c.from, c.to, c.inserted);
    }
    std::string expected = big;
    expected.replace(static_cast<std::size_t>(c.from), static_cast<std::size_t>(c.to - c.from), c.inserted);
    // Comparing inside ASSERT_TRUE keeps a mismatch from printing both long texts. The check stops
    // the test because the line starts mean nothing if the text is wrong.
    ASSERT_TRUE(box.model.Text() == expected) << c.name;
    const std::vector<int> starts = WrapStarts(expected, 6);
    // Questions about single lines first, each wrapping only as far as it needs.
    const int middle = static_cast<int>(starts.size() / 2);
    // Asking for a line in the middle has to carry the wrap that far and give its final start,
    // although the rest may still be pending.
    EXPECT_EQ(box.model.LineStart(middle), starts[static_cast<std::size_t>(middle)]) << c.name;
    EXPECT_EQ(box.model.LineOf(starts.back()), static_cast<int>(starts.size()) - 1) << c.name;
    // Line numbers start at 0, so this is one past the last. The answer "no" is certain only once
    // the wrap has reached the end of the text.
    EXPECT_FALSE(box.model.HasLine(static_cast<int>(starts.size()))) << c.name;
    EXPECT_EQ(box.Starts(), starts) << c.name;
    EXPECT_FALSE(box.model.WrapPending()) << c.name;
  }

  // Scrolling to the end and the wrap a piece at a time, as the view does it.
  Box box(big);
  box.model.ScrollTo(INT_MAX);
  // The last top line is the line count less the 3 visible lines. To know it, the model has to
  // finish the wrap before it limits INT_MAX.
  EXPECT_EQ(box.model.TopLine(), static_cast<int>(WrapStarts(big, 6).size()) - 3);
  // The loop below ends only if the calls to WrapMore() keep moving the wrap on. The places where
  // one piece stops and the next begins must not show in the line starts.
  Box pieces(big);
  while (pieces.model.WrapPending()) pieces.model.WrapMore(1000);
  EXPECT_EQ(pieces.Starts(), WrapStarts(big, 6));
}

struct EditCase {
  const char* name;
  std::string text;
  // Passed to SetSel() in this order. The anchor may lie after the caret, as in a selection made
  // backwards from 3 to 1.
  int anchor, caret;
  // Takes the model by reference and returns the Update of the one call under test, so that its
  // flags can be checked as well as the text.
  std::function<Update(Model&)> edit;
  std::string after;
  int caretAfter;
};

TEST(TextBoxModel, UserEditsChangeTheTextByCharacters) {
  // A caret left inside a newly formed character moves past it. Pasting 0x81 at 1 into "ab" makes
  // 0x81 and b a pair at bytes 1 and 2; the caret would stand at 2, between them, and goes to 3.
  // In the same way the last byte of a four-byte character completes the three broken bytes before
  // it, and the caret ends at 4.
  const EditCase cases[] = {
      {"typing at the caret", "ac", 1, 1, [](Model& m) { return m.Type("b"); }, "abc", 2},
      {"typing replaces the selection", "abcd", 1, 3, [](Model& m) { return m.Type(kZhong); }, "a" + kZhong + "d", 3},
      {"Enter is \\r\\n", "ab", 1, 1, [](Model& m) { return m.Enter(); }, "a\r\nb", 3},
      {"Backspace takes a double-byte character whole", "a" + kZhong, 3, 3, [](Model& m) { return m.Backspace(); },
       "a", 1},
      {"Backspace takes a line break whole", "a\r\nb", 3, 3, [](Model& m) { return m.Backspace(); }, "ab", 1},
      {"Delete takes a double-byte character whole", kZhong + "b", 0, 0, [](Model& m) { return m.Delete(); }, "b",
       0},
      {"Delete takes a line break whole", "a\r\nb", 1, 1, [](Model& m) { return m.Delete(); }, "ab", 1},
      {"Backspace with a selection takes it", "abcd", 3, 1, [](Model& m) { return m.Backspace(); }, "ad", 1},
      {"Ctrl+Backspace to the word's start", "ab cd", 5, 5, [](Model& m) { return m.Backspace(true); }, "ab ", 3},
      {"Ctrl+Delete to the next word", "ab cd", 0, 0, [](Model& m) { return m.Delete(true); }, "cd", 0},
      {"paste in place of the selection", "abcd", 1, 3, [](Model& m) { return m.Paste("x\r\ny"); }, "ax\r\nyd", 5},
      {"a broken character typed in is kept", "", 0, 0, [](Model& m) { return m.Type("a\xD6"); }, "a\xD6", 2},
      {"a pasted lead byte pairs with the byte after it: the caret goes past the pair", "ab", 1, 1,
       [](Model& m) { return m.Paste("\x81"); }, "a\x81" "b", 3},
      {"a pasted trail byte pairs with a broken lead byte before it", "a\x81", 2, 2,
       [](Model& m) { return m.Paste("b"); }, "a\x81" "b", 3},
      {"Backspace takes a broken lead byte", "a\xB0", 2, 2, [](Model& m) { return m.Backspace(); }, "a", 1},
      {"Backspace takes a four-byte character whole", "a" + kGrin, 5, 5, [](Model& m) { return m.Backspace(); },
       "a", 1},
      {"Delete takes a four-byte character whole", kGrin + "b", 0, 0, [](Model& m) { return m.Delete(); }, "b", 0},
      {"the last byte of a four-byte character pasted after the first three: past it", "\x94\x39\xFC", 3, 3,
       [](Model& m) { return m.Paste("6"); }, kGrin, 4},
      {"a pasted four-byte character", "ab", 1, 1, [](Model& m) { return m.Paste(kGrin); }, "a" + kGrin + "b", 5},
      {"Backspace takes a lone \\n whole", "a\nb", 2, 2, [](Model& m) { return m.Backspace(); }, "ab", 1},
      {"Delete takes a lone \\r", "a\rb", 1, 1, [](Model& m) { return m.Delete(); }, "ab", 1},
      {"the context menu's Delete", "abcd", 0, 2, [](Model& m) { return m.DeleteSelection(); }, "cd", 0},
  };
  for (const EditCase& c : cases) {
    Box box(c.text);
    box.model.SetSel(c.anchor, c.caret);
    const Update update = c.edit(box.model);
    EXPECT_EQ(box.model.Text(), c.after) << c.name;
    EXPECT_EQ(box.model.Caret(), c.caretAfter) << c.name;
    // Anchor and caret agree, so an edit leaves nothing selected.
    EXPECT_EQ(box.model.Anchor(), c.caretAfter) << c.name;
    EXPECT_TRUE(update.textChanged && update.byUser) << c.name;
  }
}

// What changes nothing reports nothing for the view to raise.
TEST(TextBoxModel, WhatChangesNothingReportsNoChange) {
  const EditCase cases[] = {
      {"Backspace at the start", "ab", 0, 0, [](Model& m) { return m.Backspace(); }, "ab", 0},
      {"Delete at the end", "ab", 2, 2, [](Model& m) { return m.Delete(); }, "ab", 2},
      {"pasting nothing", "ab", 1, 1, [](Model& m) { return m.Paste(""); }, "ab", 1},
      {"deleting no selection", "ab", 1, 1, [](Model& m) { return m.DeleteSelection(); }, "ab", 1},
      {"moving the caret", "ab", 0, 0, [](Model& m) { return m.Move(Motion::CharRight, false); }, "ab", 1},
      {"selecting all", "ab", 0, 0, [](Model& m) { return m.SelectAll(); }, "ab", 2},
      {"undo with nothing to undo", "ab", 0, 0, [](Model& m) { return m.Undo(); }, "ab", 0},
  };
  for (const EditCase& c : cases) {
    Box box(c.text);
    box.model.SetSel(c.anchor, c.caret);
    const Update update = c.edit(box.model);
    EXPECT_EQ(box.model.Text(), c.after) << c.name;
    EXPECT_EQ(box.model.Caret(), c.caretAfter) << c.name;
    // Moving the caret and selecting all come from the user too, yet byUser stays false: it goes
    // with a change of the text, not with who made the call.
    EXPECT_FALSE(update.textChanged || update.byUser) << c.name;
  }
}

TEST(TextBoxModel, ProgramWritesReportNoChangeAndResetTheBox) {
  // Both ways of writing have to reset the box alike, even when ReplaceRange() changes only the
  // first three bytes.
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "SetText" : "ReplaceRange");
    Box b("abc\r\ndef\r\nghi\r\njkl\r\nmno");
    // Offset 20 is the start of the fifth line. Showing it in a view of 3 lines scrolls the box,
    // and the key typed there gives it something to undo.
    b.model.SetSel(20, 20);
    b.model.Type("x");
    // These two conditions must hold first; otherwise the checks after the write would pass on a
    // box that had nothing to reset.
    ASSERT_TRUE(b.model.CanUndo());
    ASSERT_GT(b.model.TopLine(), 0);
    const Update update = whole ? b.model.SetText("new") : b.model.ReplaceRange(0, 3, "new");
    EXPECT_TRUE(update.textChanged);
    EXPECT_FALSE(update.byUser);
    EXPECT_FALSE(b.model.CanUndo());
    EXPECT_EQ(b.model.Selection(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(b.model.TopLine(), 0);
  }
  Box box("abc");
  // The length is given because a string made from the bare literal would end at the zero byte
  // itself and never bring it to the model.
  EXPECT_EQ(box.model.SetText(std::string("ab\0cd", 5)).textChanged, true);
  EXPECT_EQ(box.model.Text(), "ab") << "the text ends at a zero byte";
  EXPECT_EQ(box.model.SetText("ab").textChanged, false) << "the same text changes nothing";
}

// ReplaceRange gives what SetText of the whole result gives, whatever the part.
TEST(TextBoxModel, ReplaceRangeIsSetTextOfTheResult) {
  // The offsets in the cases count these 14 bytes: "ab" 0 to 1, a pair 2 to 3, "cd" 4 to 5, the
  // break 6 to 7, two pairs 8 to 11, "ef" 12 to 13.
  const std::string text = "ab" + kZhong + "cd\r\n" + kZhong + kZhong + "ef";
  struct Case {
    const char* name;
    int from, to;
    std::string part;
  };
  // Two traces. "x" put in at 3 splits the pair D6 D0: D6 now pairs with x, and D0 with the c
  // after it. Taking out byte 9 leaves D6 D6 D0 e f, read as D6 D6, D0 e and f, so the characters
  // change beyond the part that was replaced.
  const Case cases[] = {
      {"a part of whole characters", 2, 4, "xyz"},
      {"an insertion at the end", 14, 14, "\r\ngh"},
      {"offsets in the wrong order", 6, 2, ""},
      {"offsets past the end", 12, 99, "!"},
      {"a part inside a pair: the halves pair anew", 3, 3, "x"},
      {"a lead byte before a trail byte pairs with it", 0, 2, "\xB0"},
      {"a lead byte left broken", 14, 14, "\xB0"},
      {"a lead byte that re-pairs the double-byte characters after it", 8, 8, "\xB0"},
      {"a zero byte ends the text", 2, 2, std::string("x\0y", 3)},
      {"a long part whose last lead byte pairs with the text after it", 12, 12, "xy\xB0"},
      {"a long part with a broken lead byte inside", 4, 6, "x\xB0!y"},
      {"a long part of pairs inside a pair", 9, 9, kZhong + kZhong + "z"},
      {"the \\r of a line break taken out: a lone \\n", 6, 7, ""},
      {"the \\n of a line break taken out: a lone \\r", 7, 8, ""},
      {"a \\n between the \\r and the \\n of a line break", 7, 7, "\n"},
      {"a trail byte taken out: its lead byte pairs with the next byte", 3, 4, ""},
      {"a trail byte taken out: the characters after it pair anew", 9, 10, ""},
      {"everything", 0, 14, "new"},
  };
  for (const Case& c : cases) {
    Box box(text);
    box.model.ReplaceRange(c.from, c.to, c.part);
    // The plain string needs its offsets ordered and held to the 14 bytes, as ReplaceRange() does
    // for itself: 6 and 2 become 2 to 6, and 12 and 99 become 12 to 14.
    const int from = std::min(std::min(c.from, c.to), 14);
    const int to = std::min(std::max(c.from, c.to), 14);
    std::string whole = text;
    whole.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), c.part);
    // The expected text goes through SetText() as well, so a zero byte cuts it at the same place.
    Box expected(whole);
    EXPECT_EQ(box.model.Text(), expected.model.Text()) << c.name;
    EXPECT_EQ(box.Starts(), expected.Starts()) << c.name;
  }
}

// AdoptText keeps the string it is given and leaves the box as SetText of it does.
TEST(TextBoxModel, AdoptTextIsSetTextOfTheText) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"whole characters and line breaks", "ab" + kZhong + "\r\ncd"},
      {"a zero byte ends the text", std::string("ab\0cd", 5)},
      {"a broken lead byte is kept", "a\xB0!" + kZhong + "\xB0"},
      {"the empty text", ""},
      {"the text the box holds", "abc\r\ndef\r\nghi\r\njkl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box adopted("abc\r\ndef\r\nghi\r\njkl");
    Box written("abc\r\ndef\r\nghi\r\njkl");
    // Both boxes get the same history. Typing over "gh" and undoing it gives back the first text
    // but leaves undo state and a moved selection behind, so a reset is visible even in the case
    // that writes the text the box already holds.
    for (Box* box : {&adopted, &written}) {
      box->model.SetSel(10, 12);
      box->model.Type("x");
      box->model.Undo();
    }
    // A temporary copy is handed over for the model to keep, and the case's own string is still
    // whole for SetText() on the next line.
    const Update update = adopted.model.AdoptText(std::string(c.text));
    const Update expected = written.model.SetText(c.text);
    EXPECT_EQ(adopted.model.Text(), written.model.Text());
    EXPECT_EQ(adopted.Starts(), written.Starts());
    // Compared with SetText() rather than with true, because for the text the box already holds
    // SetText() reports no change.
    EXPECT_EQ(update.textChanged, expected.textChanged);
    EXPECT_FALSE(update.byUser);
    EXPECT_EQ(adopted.model.Selection(), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(adopted.model.CanUndo());
  }
}

// What TakeChange reports brings a copy of the text up to date, whatever changed the
// text since: edits, undo and the program's writes, one or many between two calls.
TEST(TextBoxModel, TakeChangeBringsACopyUpToDate) {
  // Byte offsets: "ab" 0 to 1, a pair 2 to 3, "cd" 4 to 5, a break 6 to 7, "ef" 8 to 9, a pair 10
  // to 11, "gh" 12 to 13, a break 14 to 15, "ij" 16 to 17.
  const std::string start = "ab" + kZhong + "cd\r\nef" + kZhong + "gh\r\nij";
  using Step = std::function<void(Model&)>;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Step typeAt5 = [](Model& m) { m.SetSel(5, 5); m.Type("xy"); };
  const Step backspaceAt4 = [](Model& m) { m.SetSel(4, 4); m.Backspace(); };
  // Neither offset lies between characters: 7 is inside the break and moves to 8, 11 is inside a
  // pair and moves to 12. What goes is "ef" and the pair after it.
  const Step deleteSelection = [](Model& m) { m.SetSel(7, 11); m.DeleteSelection(); };
  const Step typeAtStart = [](Model& m) { m.SetSel(0, 0); m.Type(kZhong); };
  const Step typeAtEnd = [](Model& m) { m.SetSel(-1, -1); m.Enter(); };
  const Step undo = [](Model& m) { m.Undo(); };
  const Step replacePart = [](Model& m) { m.ReplaceRange(2, 3, "z"); };  // splits 中
  const Step setText = [](Model& m) { m.SetText("ab" + kZhong + "?d"); };
  const Step adoptText = [](Model& m) { m.AdoptText(std::string("new")); };
  const Case cases[] = {
      {"nothing", {}},
      {"a key", {typeAt5}},
      {"a key, then one before it", {typeAt5, backspaceAt4}},
      {"keys far apart", {typeAtStart, typeAtEnd}},
      {"a key after a deleted selection", {deleteSelection, typeAt5}},
      {"a key and its undo", {typeAt5, undo}},
      {"the program's part that splits a character", {typeAtEnd, replacePart}},
      {"the program's whole text", {typeAt5, setText}},
      {"an adopted text, then a key", {adoptText, typeAtEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box(start);
    // Takes the change left by the constructor's own SetText(), so that the next call tells only
    // of the steps and the copy can begin from the same text.
    box.model.TakeChange();
    for (const Step& step : c.steps) step(box.model);
    std::string copy = start;
    // However many steps were taken, one range covers them. After "xy" typed at 5 and a Backspace
    // at 4, "ab", a pair, "cd" has become "abcxyd": the smallest range starts at 2, with 3 old
    // bytes (the pair and c) giving way to the 3 new bytes "cxy".
    const Model::Change change = box.model.TakeChange();
    // The removed length counts bytes of the old copy, the inserted length bytes of the present
    // text. Both begin at the same offset, so the new bytes can be taken straight from the model.
    copy.replace(static_cast<std::size_t>(change.at), static_cast<std::size_t>(change.removed),
                 box.model.Text(), static_cast<std::size_t>(change.at), static_cast<std::size_t>(change.inserted));
    EXPECT_EQ(copy, box.model.Text());
    const Model::Change again = box.model.TakeChange();
    EXPECT_EQ(again.removed + again.inserted, 0) << "each change is told once";
  }
}

// What a screen reader is told of each change: whole characters of the text before and
// after it, from the first character the change reads differently to where the
// characters line up again, and the index of units the same as a count from the start.
TEST(TextBoxModel, EachChangeIsKeptAsWholeCharacters) {
  using Step = std::function<void(Model&)>;
  struct Told {
    // The position is in bytes but the removed length is in units: a double-byte character counts
    // as 1.
    int at, removedUnits;
    std::string removed, inserted;
  };
  struct Case {
    const char* name;
    std::string text;
    Step step;
    std::vector<Told> told;  // none: the whole text
  };
  // In the case of the split character the program replaces only the byte D6, but D0 then pairs
  // with c. The change told is therefore the old pair and c, 2 units, giving way to z and the new
  // pair D0 c. When a trail byte is typed after a lone lead byte, the change starts at that lead
  // byte, before the caret, since it now reads differently.
  const Case cases[] = {
      {"a key", "abc", [](Model& m) { m.SetSel(1, 1); m.Type("x"); }, {{1, 0, "", "x"}}},
      {"Backspace over a double-byte character", "a" + kZhong + "b",
       [](Model& m) { m.SetSel(3, 3); m.Backspace(); }, {{1, 1, kZhong, ""}}},
      {"a lead byte typed before a trail byte pairs with it", "xA",
       [](Model& m) { m.SetSel(1, 1); m.Type("\x81"); }, {{1, 1, "A", "\x81" "A"}}},
      {"a trail byte typed after a lone lead byte pairs with it", "x\x81",
       [](Model& m) { m.Move(Motion::TextEnd, false); m.Type("A"); }, {{1, 1, "\x81", "\x81" "A"}}},
      {"the program's part that splits a character", "ab" + kZhong + "cd",
       [](Model& m) { m.ReplaceRange(2, 3, "z"); }, {{2, 2, kZhong + "c", "z\xD0" "c"}}},
      {"keys in two places, in their order", "abcdef",
       [](Model& m) { m.SetSel(5, 5); m.Type("x"); m.SetSel(1, 1); m.Delete(); },
       {{5, 0, "", "x"}, {1, 1, "b", ""}}},
      {"the program's whole text", "ab" + kZhong, [](Model& m) { m.AdoptText("new"); }, {}},
      {"a key after the whole text is part of it", "abc",
       [](Model& m) { m.AdoptText("new"); m.SetSel(1, 1); m.Type("x"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box(c.text);
    // Turned on after the constructor has set the text; otherwise that first write could be kept
    // as well, and be told as a change of the whole text.
    box.model.KeepEdits(true);
    // Counted before the step, because a change of the whole text is told by how many units the
    // old text had, and the model no longer holds that text afterwards.
    const int unitsBefore = box.model.UnitCount();
    c.step(box.model);
    const Model::Edits edits = box.model.TakeEdits();
    if (c.told.empty()) {
      EXPECT_TRUE(edits.whole);
      EXPECT_EQ(edits.removedUnits, unitsBefore);
      // Once the whole text is reported as new, a later key is already part of it. A range of its
      // own would make the listener apply that key twice.
      EXPECT_TRUE(edits.ranged.empty());
    } else {
      EXPECT_FALSE(edits.whole);
      ASSERT_EQ(edits.ranged.size(), c.told.size());
      // Changes come in the order they were made, not by position: the key at 5 is told before the
      // deletion at 1.
      for (std::size_t i = 0; i < c.told.size(); ++i) {
        EXPECT_EQ(edits.ranged[i].at, c.told[i].at);
        EXPECT_EQ(edits.ranged[i].removedUnits, c.told[i].removedUnits);
        EXPECT_EQ(edits.ranged[i].removed, c.told[i].removed);
        EXPECT_EQ(edits.ranged[i].inserted, c.told[i].inserted);
      }
    }
    const std::string_view text = box.model.Text();
    EXPECT_EQ(box.model.UnitCount(), static_cast<int>(gbk::CharCount(text)));
    // Runs through the offset at the very end and those inside characters too. The model's index
    // must agree with a plain count at each of them, also after an edit that made the bytes pair
    // anew.
    for (int pos = 0; pos <= box.model.Size(); ++pos) {
      EXPECT_EQ(box.model.UnitIndexOf(pos), static_cast<int>(gbk::CharIndexOfByte(text, static_cast<std::size_t>(pos))));
    }
    EXPECT_TRUE(box.model.TakeEdits().ranged.empty()) << "each change is told once";
  }
}

TEST(TextBoxModel, UndoTakesBackOneChangeAndThenItself) {
  Box box("ab");
  box.model.SetSel(2, 2);
  for (const char* key : {"c", "d", "e"}) box.model.Type(key);
  ASSERT_EQ(box.model.Text(), "abcde");
  Update update = box.model.Undo();
  EXPECT_EQ(box.model.Text(), "ab") << "keys typed one after another are one change";
  EXPECT_TRUE(update.byUser);
  // The undo is itself a change that can be undone, so a second call brings "cde" back; there is
  // no separate redo.
  box.model.Undo();
  EXPECT_EQ(box.model.Text(), "abcde") << "undoing again takes the undo back";
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>{2, 5})) << "what came back is selected";

  // Drops the selection that the undo left on "cde"; otherwise the first Backspace would delete
  // those three characters at once.
  box.model.SetSel(5, 5);
  box.model.Backspace();
  box.model.Backspace();
  box.model.Undo();
  EXPECT_EQ(box.model.Text(), "abcde") << "Backspaces one after another are one change";

  box.model.SetSel(0, 0);
  box.model.Delete();
  box.model.Delete();
  box.model.Undo();
  EXPECT_EQ(box.model.Text(), "abcde") << "Deletes one after another are one change";

  box.model.SetSel(5, 5);
  box.model.Type("x");
  box.model.SetSel(0, 0);
  // The caret was moved in between, so this key does not join the one before. The text is now
  // "yabcdex", and undo takes back the y alone.
  box.model.Type("y");
  box.model.Undo();
  EXPECT_EQ(box.model.Text(), "abcdex") << "typing elsewhere is a change of its own";
}

TEST(TextBoxModel, ALimitRefusesWhatPassesItWhole) {
  Box box("abc");
  box.model.SetLimit(5);
  box.model.SetSel(3, 3);
  // The limit counts bytes: 3 + 3 = 6 is more than 5, so nothing is inserted. The two bytes typed
  // next reach exactly 5 and are taken.
  Update update = box.model.Paste("xyz");
  EXPECT_EQ(update.refused, Refusal::Limit);
  EXPECT_FALSE(update.textChanged);
  EXPECT_EQ(box.model.Text(), "abc") << "not cut to fit";
  EXPECT_EQ(box.model.Type("xy").refused, Refusal::None);
  EXPECT_EQ(box.model.Text(), "abcxy");
  EXPECT_EQ(box.model.Type(kZhong).refused, Refusal::Limit) << "a character that does not fit whole";

  box.model.SetText("abcdefgh");  // the program's write passes the limit
  EXPECT_EQ(box.model.Text(), "abcdefgh");
  box.model.SetSel(8, 8);
  // The text goes from 8 bytes to 7, still over the limit of 5. An edit that makes the text
  // shorter has to be let through, or the user could not bring an overlong text down.
  EXPECT_EQ(box.model.Backspace().refused, Refusal::None) << "a text past the limit may lose bytes";
  box.model.SetSel(0, 2);
  // Replacing two bytes with one gives 7 - 2 + 1 = 6, over the limit but shorter than before. The
  // next key would bring it back to 7 and is refused.
  EXPECT_EQ(box.model.Type("x").refused, Refusal::None) << "nor grow";
  EXPECT_EQ(box.model.Type("y").refused, Refusal::Limit);
}

TEST(TextBoxModel, AReadOnlyBoxIsNotEditedButCopied) {
  Box box("abcd");
  box.model.SetReadOnly(true);
  box.model.SetSel(1, 3);
  std::string cut;
  EXPECT_FALSE(box.model.Cut(cut).textChanged);
  // Cut() fills the string even though it may not delete, so on a read-only box it works as a
  // copy.
  EXPECT_EQ(cut, "bc");
  // The six calls run in the order written, before the loop body checks the first result. None may
  // change the text, even with a selection to delete.
  for (Update update : {box.model.Type("x"), box.model.Paste("x"), box.model.Backspace(), box.model.Delete(),
                        box.model.Enter(), box.model.DeleteSelection()}) {
    EXPECT_FALSE(update.textChanged);
  }
  EXPECT_EQ(box.model.Text(), "abcd");
  box.model.SetReadOnly(false);
  // The selection from 1 to 3 has survived the refused edits, so the same Cut() now removes "bc".
  EXPECT_TRUE(box.model.Cut(cut).byUser);
  EXPECT_EQ(box.model.Text(), "ad");
}

TEST(TextBoxModel, SetSelSnapsToCharacters) {
  // Byte offsets: a at 0, a pair 1 to 2, the break 3 to 4, b at 5, the four-byte character 6 to 9,
  // and the end at 10.
  const std::string text = "a" + kZhong + "\r\nb" + kGrin;
  struct Case {
    const char* name;
    int start, end;
    std::pair<int, int> selection;
  };
  // The selection is compared as start and end in ascending order, whichever was passed first: 4
  // and 1 give 1 to 5, with the 4 moved past the break.
  const Case cases[] = {
      {"inside a pair: past it", 2, 2, {3, 3}},
      {"inside a four-byte character: past it", 7, 8, {10, 10}},
      {"between \\r and \\n: past the break", 4, 1, {1, 5}},
      {"end -1 is the end of the text", 0, -1, {0, 10}},
      {"past the end", 11, 99, {10, 10}},
  };
  for (const Case& c : cases) {
    Box box(text);
    box.model.SetSel(c.start, c.end);
    EXPECT_EQ(box.model.Selection(), c.selection) << c.name;
  }
  Box box(text);
  box.model.SetSel(1, 3);
  // With a start of -1 the end offset 0 is not used; the caret remains at 3, where the line before
  // put it.
  box.model.SetSel(-1, 0);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>{3, 3})) << "start -1: nothing selected, the caret stays";
}

TEST(TextBoxModel, CaretMovesByCharactersLinesAndWords) {
  // Lines of 6 units: "abcdef" "ghij" + break, "kl" + 中 "mn".
  const std::string text = "abcdefghij\r\nkl" + kZhong + "mn";
  struct Case {
    const char* name;
    int caret;
    Motion motion;
    int after;
    int caretLine;
  };
  // Offset 6 is both the end of the first line and the start of the second, because the wrap puts
  // no byte between them. End from 1 and Home from 8 both give 6, and only the caret's line, 0 or
  // 1, tells them apart. From 5, moving down meets a line of four units and stops at its end, 10.
  const Case cases[] = {
      {"right over a line break", 10, Motion::CharRight, 12, 2},
      {"left over a double-byte character", 16, Motion::CharLeft, 14, 2},
      {"down keeps the column", 2, Motion::LineDown, 8, 1},
      {"down to a shorter line: its end", 5, Motion::LineDown, 10, 1},
      {"up from the first line stays", 3, Motion::LineUp, 3, 0},
      {"End of a wrapped line stays on it", 1, Motion::LineEnd, 6, 0},
      {"Home of the caret's line", 8, Motion::LineStart, 6, 1},
      {"a word to the right", 0, Motion::WordRight, 12, 2},
      {"Ctrl+End", 0, Motion::TextEnd, 18, 2},
      {"page down by the lines shown, to the last", 1, Motion::PageDown, 13, 2},
  };
  for (const Case& c : cases) {
    Box box(text);
    // The expected offsets and lines hold only for this wrap, so another one ends the test here.
    ASSERT_EQ(box.Starts(), (std::vector<int>{0, 6, 12})) << c.name;
    box.model.SetSel(c.caret, c.caret);
    box.model.Move(c.motion, false);
    EXPECT_EQ(box.model.Caret(), c.after) << c.name;
    EXPECT_EQ(box.model.CaretLine(), c.caretLine) << c.name;
  }
  Box box(text);
  box.model.SetSel(1, 3);
  box.model.Move(Motion::CharLeft, false);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>{1, 1})) << "Left without Shift: the selection's start";
  // The anchor stays at 1 while the caret moves to 2; without the Shift flag both would move.
  box.model.Move(Motion::CharRight, true);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>{1, 2})) << "Shift extends";
}

// A lone "\n" and a lone "\r" end a line as "\r\n" does, for the caret, the lines,
// the cells painted and the edits, and stay the bytes they are.
TEST(TextBoxModel, LoneLineFeedsAndCarriageReturnsBreakLinesAsCrLfDoes) {
  for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(lineBreak == "\r\n" ? "\\r\\n" : lineBreak == "\n" ? "\\n" : "\\r");
    // 4 for "\r\n" and 3 for a lone break; the offsets below are built on it, so one set of steps
    // serves all three breaks.
    const int after = 2 + static_cast<int>(lineBreak.size());  // where "cd" starts
    const std::string text = "ab" + lineBreak + "cd" + kZhong;
    Box box(text);
    EXPECT_EQ(box.Starts(), (std::vector<int>{0, after}));
    // A line's end comes before its break, so it is 2 whichever break follows.
    EXPECT_EQ(box.model.LineEnd(0), 2);
    EXPECT_TRUE(box.model.EndsInBreak(0));
    EXPECT_EQ(box.model.LineEnd(1), after + 4);
    int cells = 0;
    box.model.ForEachCell(0, [&](const textbox::Cell&) { ++cells; });
    EXPECT_EQ(cells, 2) << "the break is no cell";

    struct Step {
      const char* name;
      int caret;
      Motion motion;
      int to;
      int line;
    };
    const Step steps[] = {
        {"Right over the break", 2, Motion::CharRight, after, 1},
        {"Left over the break", after, Motion::CharLeft, 2, 0},
        {"End of the first line: before the break", 0, Motion::LineEnd, 2, 0},
        {"Home of the second line", after + 2, Motion::LineStart, after, 1},
        {"Down keeps the column", 1, Motion::LineDown, after + 1, 1},
        {"Up keeps the column", after + 2, Motion::LineUp, 2, 0},
    };
    for (const Step& step : steps) {
      // The steps share one box; setting the caret anew keeps one step's result out of the next.
      box.model.SetSel(step.caret, step.caret);
      box.model.Move(step.motion, false);
      EXPECT_EQ(box.model.Caret(), step.to) << step.name;
      EXPECT_EQ(box.model.CaretLine(), step.line) << step.name;
    }
    box.model.SetSel(1, after + 1);
    // The break is copied with its own bytes, not turned into "\r\n".
    EXPECT_EQ(box.model.SelectedText(), "b" + lineBreak + "c");
    box.model.SetSel(after, after);
    box.model.Backspace();
    EXPECT_EQ(box.model.Text(), "abcd" + kZhong) << "Backspace takes the break whole";
    box.model.Undo();
    // Undo has to put back the very break that was deleted, so a lone "\n" must not return as
    // "\r\n".
    EXPECT_EQ(box.model.Text(), text);
    EXPECT_EQ(box.Starts(), (std::vector<int>{0, after}));
    // The undo does not leave the caret at the end of the text, where Enter is to add its line.
    box.model.Move(Motion::TextEnd, false);
    box.model.Enter();
    EXPECT_EQ(box.model.Text(), text + "\r\n") << "Enter types \\r\\n";
    EXPECT_EQ(box.model.CaretLine(), 2);
  }
}

TEST(TextBoxModel, ClicksHitTheNearerEdgeOfACharacter) {
  // "a" (0-1), 中 (1-3), "W" (3-5), then a tab to 8 and "b".
  Box box("a" + kZhong + "W\tb", 20);
  struct Case {
    int x, pos;
  };
  // A click goes to the edge it is nearer to, and from the exact middle to the far edge. The
  // double-byte character spans 1 to 3, so x = 2 gives offset 3, behind it. The tab spans 5 to 8
  // with its middle at 6.5, so 6 gives offset 4 and 7 gives 5. An x outside the line gives its
  // start or its end.
  const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {7, 5}, {8, 5}, {50, 6}};
  for (const Case& c : cases) {
    box.model.ClickAt(0, c.x, false);
    EXPECT_EQ(box.model.Caret(), c.pos) << "x " << c.x;
  }
  EXPECT_EQ(box.model.XOf(0, 4), 5);
  EXPECT_EQ(box.model.XOf(0, 5), 8) << "the tab reaches the stop";

  Box words("ab" + kZhong + " cd", 20);
  words.model.SelectWordAt(0, 1);
  EXPECT_EQ(words.model.Selection(), (std::pair<int, int>{0, 4})) << "a double-click takes the word";
  // The plain click drops the word selection and sets the anchor at 0, from which the Shift+click
  // then extends.
  words.model.ClickAt(0, 0, false);
  words.model.ClickAt(0, 6, true);
  EXPECT_EQ(words.model.Selection(), (std::pair<int, int>{0, 6})) << "Shift+click extends";
}

TEST(TextBoxModel, TheCaretStaysInView) {
  Box box("1\r\n2\r\n3\r\n4\r\n5\r\n6");
  // Six lines less the three visible ones.
  EXPECT_EQ(box.model.MaxTopLine(), 3);
  box.model.Move(Motion::TextEnd, false);
  EXPECT_EQ(box.model.TopLine(), 3);
  box.model.SetSel(3, 3);
  EXPECT_EQ(box.model.TopLine(), 1);
  box.model.SetSel(0, 0, true);
  EXPECT_EQ(box.model.TopLine(), 1) << "noScroll";
  box.model.ScrollTo(99);
  EXPECT_EQ(box.model.TopLine(), 3);
  box.model.DragTo(-1, 0);
  EXPECT_EQ(box.model.TopLine(), 2) << "dragging above the box scrolls a line";
  EXPECT_EQ(box.model.CaretLine(), 2);
  box.model.SetText("");
  EXPECT_EQ(box.model.TopLine(), 0);
}

// Marks are ranges with a kind; they move with the text and are dropped where an edit
// touches them, and never move the caret.
TEST(TextBoxModel, MarksMoveWithTheTextAndGoWhereItChanges) {
  using textbox::MarkKind;
  using textbox::MarkRanges;
  Box box("0123456789", 20);
  box.model.SetSel(4, 4);
  // The ranges come unordered: 1 to 3 and 2 to 4 overlap and join, 9 to 30 is cut at the text's
  // end, 10, and 5 to 5 is empty.
  const Update set = box.model.SetMarks(MarkKind::Error, {{6, 8}, {1, 3}, {2, 4}, {9, 30}, {5, 5}});
  EXPECT_TRUE(set.marksChanged);
  EXPECT_FALSE(set.caretMoved);
  EXPECT_EQ(box.model.Marks(MarkKind::Error), (MarkRanges{{1, 4}, {6, 8}, {9, 10}}))
      << "in order, joined, clamped, empty ones dropped";
  // Setting the marks already there reports no change, so the view has nothing to repaint.
  EXPECT_FALSE(box.model.SetMarks(MarkKind::Error, {{1, 4}, {6, 8}, {9, 10}}).marksChanged);

  struct EditCase {
    const char* name;
    int from, to;
    std::string bytes;
    MarkRanges marks;
  };
  // A mark goes when the edit reaches inside it; typing exactly at one of its edges leaves it
  // whole. Marks behind the edit move by the difference in length: replacing 3 to 7 with one byte
  // drops the marks 1 to 4 and 6 to 8 and moves 9 to 10 back by 3, to 6 to 7.
  const EditCase edits[] = {
      {"typed between marks: those after move", 5, 5, "ab", {{1, 4}, {8, 10}, {11, 12}}},
      {"typed at a mark's end: it stays", 4, 4, "x", {{1, 4}, {7, 9}, {10, 11}}},
      {"typed at a mark's start: it moves", 6, 6, "x", {{1, 4}, {7, 9}, {10, 11}}},
      {"typed inside a mark: it goes", 7, 7, "x", {{1, 4}, {10, 11}}},
      {"a deletion over a mark: it goes", 5, 9, "", {{1, 4}, {5, 6}}},
      {"a replacement touching two", 3, 7, "-", {{6, 7}}},
  };
  for (const EditCase& c : edits) {
    // A new box for each case, since an edit moves or drops the marks the next case starts from.
    Box edited("0123456789", 20);
    edited.model.SetMarks(MarkKind::Error, {{1, 4}, {6, 8}, {9, 10}});
    edited.model.SetSel(c.from, c.to);
    if (c.bytes.empty()) {
      edited.model.DeleteSelection();
    } else {
      edited.model.Type(c.bytes);
    }
    EXPECT_EQ(edited.model.Marks(MarkKind::Error), c.marks) << c.name;
  }

  // A part re-marked; the other kinds are marks of their own.
  box.model.SetMarks(MarkKind::AtCaret, {{0, 1}});
  // Takes out the marks from 5 to 10 and puts in the one given; the mark from 1 to 4 lies outside
  // the range and stays.
  box.model.ReplaceMarks(MarkKind::Error, 5, 10, {{7, 8}});
  EXPECT_EQ(box.model.Marks(MarkKind::Error), (MarkRanges{{1, 4}, {7, 8}}));
  box.model.ReplaceMarks(MarkKind::Error, 3, 3, {});
  EXPECT_EQ(box.model.Marks(MarkKind::Error), (MarkRanges{{7, 8}})) << "an empty range takes the mark that holds it";
  std::vector<std::pair<int, MarkKind>> seen;
  box.model.ForEachMark(0, 8, [&](const textbox::Mark& m) { seen.emplace_back(m.from, m.kind); });
  // Marks come grouped by kind, not by position, so the Error mark at 7 is seen before the AtCaret
  // mark at 0.
  EXPECT_EQ(seen, (std::vector<std::pair<int, MarkKind>>{{7, MarkKind::Error}, {0, MarkKind::AtCaret}}));
  EXPECT_EQ(box.model.Caret(), 4);

  // A program write drops the marks where the text differs.
  box.model.SetText("0123456789!");
  EXPECT_EQ(box.model.Marks(MarkKind::Error), (MarkRanges{{7, 8}}));
  box.model.SetText("abc");
  EXPECT_TRUE(box.model.Marks(MarkKind::Error).empty());
  EXPECT_TRUE(box.model.Marks(MarkKind::AtCaret).empty());
}

TEST(TextBoxModel, ScrollToShowLeavesTheCaret) {
  Box box("1\r\n2\r\n3\r\n4\r\n5\r\n6");
  // Offset 15 is on the sixth line, so the view moves down just until that line is its last: 5 - 2
  // = 3.
  box.model.ScrollToShow(15);
  EXPECT_EQ(box.model.TopLine(), 3);
  EXPECT_EQ(box.model.Caret(), 0);
  box.model.ScrollToShow(3);
  EXPECT_EQ(box.model.TopLine(), 1);
  box.model.ScrollToShow(5);
  EXPECT_EQ(box.model.TopLine(), 1) << "a line in view stays where it is";
}

}  // namespace
