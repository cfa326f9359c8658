// CEdit's own writes and reads of an edit's text: ReplaceText, the program's write of
// a part, and AdoptText, that of a whole text the edit keeps, are the same as a write
// of the whole result, in the text, the caret and undo, and in the notification rules
// (none from a multi-line edit, one at once from a single-line edit); TextView reads
// the text as GetWindowText does, and TakeChange tells what changed in it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Edit.h"
#include "framework/Text.h"
#include "tests/framework/test_dialogs.h"

namespace {

struct PartCase {
  const char* name;
  int from, to;
  std::string part;
  std::string after;
};

// On "ab中cd": a (0), b (1), 中 (2-3), c (4), d (5).
const std::string kBefore = GbkFromUtf8("ab中cd");
const PartCase kParts[] = {
    {"a part in the middle", 2, 4, "xy", "abxycd"},
    {"an insertion at the end", 6, 6, "\r\nef", GbkFromUtf8("ab中cd\r\nef")},
    {"offsets in either order", 4, 2, "", "abcd"},
    {"offsets past the end", 5, 99, "!", GbkFromUtf8("ab中c!")},
    {"the whole text", 0, 6, "new", "new"},
    {"a lead byte at the end is kept", 6, 6, "\xB0", GbkFromUtf8("ab中cd") + "\xB0"},
    {"a lead byte before a trail byte pairs with it", 4, 4, "\x81", GbkFromUtf8("ab中") + "\x81" "cd"},
};

// The output box holds kBefore, with an undo to take back and the caret inside; then
// `write`, the program's write, must leave it holding `after` as a write does: no
// notification, the caret at the start, nothing to undo, the text read as it shows.
void ExpectProgramWrite(const std::function<void(CEdit&)>& write, const std::string& after) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_output = kBefore;
    page.WriteBack();
    driver.Type(IDC_OUTPUT, "z");  // something to undo
    CEdit edit(page.GetDlgItem(IDC_OUTPUT));
    edit.SetSel(1, 1);
    edit.Undo();
    page.m_seen.clear();
    write(edit);
    Driver::ProcessEvents();
    EXPECT_TRUE(page.m_seen.empty());
    EXPECT_EQ(driver.Text(IDC_OUTPUT), after);
    std::string copy;
    EXPECT_EQ(edit.TextView(copy), after);
    EXPECT_EQ(driver.Selection(IDC_OUTPUT), (std::pair<int, int>{0, 0})) << "as after a write of the whole";
    EXPECT_FALSE(edit.CanUndo());
  });
}

TEST(EditReplaceText, AMultiLineEditTakesThePartWithoutAChange) {
  for (const PartCase& c : kParts) {
    SCOPED_TRACE(c.name);
    ExpectProgramWrite([&](CEdit& edit) { edit.ReplaceText(c.from, c.to, c.part); }, c.after);
  }
}

TEST(EditReplaceText, ASingleLineEditReportsThePartAtOnce) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_input = "1234";
    page.WriteBack();
    page.m_seen.clear();
    page.m_writing = true;
    CEdit(page.GetDlgItem(IDC_NUMBER)).ReplaceText(1, 3, "9");
    page.m_writing = false;
    EXPECT_EQ(page.m_seen, (std::vector<Seen>{{IDC_NUMBER, "194", true}}));
    EXPECT_EQ(driver.Text(IDC_NUMBER), "194");
  });
}

TEST(EditAdoptText, AMultiLineEditKeepsTheTextAsAWriteLeavesIt) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"whole characters", GbkFromUtf8("新的\r\n文字"), GbkFromUtf8("新的\r\n文字")},
      {"a zero byte ends the text", std::string("ab\0cd", 5), "ab"},
      {"a broken lead byte is kept", "a\xB0\r\n", "a\xB0\r\n"},
      {"the text the box holds", kBefore, kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectProgramWrite([&](CEdit& edit) { edit.AdoptText(std::string(c.text)); }, c.shown);
  }
}

TEST(EditAdoptText, ASingleLineEditTakesItAsAWriteAndReportsIt) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_seen.clear();
    page.m_writing = true;
    CEdit edit(page.GetDlgItem(IDC_NUMBER));
    edit.AdoptText("56");
    page.m_writing = false;
    EXPECT_EQ(page.m_seen, (std::vector<Seen>{{IDC_NUMBER, "56", true}}));
    std::string copy;
    EXPECT_EQ(edit.TextView(copy), "56");
    EXPECT_EQ(copy, "56") << "a single-line edit's text is read as a copy";
    EXPECT_FALSE(edit.TakeChange().has_value()) << "a single-line edit does not keep its changes";
    EXPECT_EQ(driver.Text(IDC_NUMBER), "56");
  });
}

// A copy of a box's text made at one TakeChange is brought up to date by the next,
// whatever the user and the program changed in between.
TEST(EditTakeChange, BringsACopyOfTheTextUpToDate) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_input = kBefore;
    page.WriteBack();
    CEdit edit(page.GetDlgItem(IDC_INPUT));
    ASSERT_TRUE(edit.TakeChange().has_value());
    std::string copy = kBefore;
    const auto update = [&] {
      const std::optional<CEdit::Change> change = edit.TakeChange();
      ASSERT_TRUE(change.has_value());
      copy.replace(static_cast<std::size_t>(change->at), static_cast<std::size_t>(change->removed),
                   driver.Text(IDC_INPUT), static_cast<std::size_t>(change->at),
                   static_cast<std::size_t>(change->inserted));
      EXPECT_EQ(copy, driver.Text(IDC_INPUT));
    };
    edit.SetSel(4, 4);
    driver.Type(IDC_INPUT, GbkFromUtf8("字"));
    update();
    edit.SetSel(1, 1);
    driver.Press(IDC_INPUT, Key::Delete);
    driver.MoveCaretToEnd(IDC_INPUT);
    driver.Type(IDC_INPUT, "\nend");
    update();
    edit.ReplaceText(0, 1, "new");
    driver.Type(IDC_INPUT, "u");
    edit.Undo();
    update();
    edit.AdoptText(std::string("all new"));
    update();
  });
}

}  // namespace
