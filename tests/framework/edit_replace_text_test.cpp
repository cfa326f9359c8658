// CEdit::ReplaceText, the program's write of a part of an edit's text: the same as a
// write of the whole result, in the text, the caret and undo, and in the notification
// rules (none from a multi-line edit, one at once from a single-line edit).
#include <gtest/gtest.h>

#include <string>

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
    {"a lead byte at the end reads back as \"?\"", 6, 6, "\xB0", GbkFromUtf8("ab中cd?")},
};

TEST(EditReplaceText, AMultiLineEditTakesThePartWithoutAChange) {
  for (const PartCase& c : kParts) {
    SCOPED_TRACE(c.name);
    CodesPage page;
    OnPage(page, [&](MainHost&, Driver& driver) {
      page.m_output = kBefore;
      page.WriteBack();
      driver.Type(IDC_OUTPUT, "z");  // something to undo
      CEdit edit(page.GetDlgItem(IDC_OUTPUT));
      edit.SetSel(1, 1);
      edit.Undo();
      page.m_seen.clear();
      edit.ReplaceText(c.from, c.to, c.part);
      Driver::ProcessEvents();
      EXPECT_TRUE(page.m_seen.empty());
      EXPECT_EQ(driver.Text(IDC_OUTPUT), c.after);
      EXPECT_EQ(driver.Selection(IDC_OUTPUT), (std::pair<int, int>{0, 0})) << "as after a write of the whole";
      EXPECT_FALSE(edit.CanUndo());
    });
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

}  // namespace
