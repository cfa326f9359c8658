// On the real template of the coding page: a combo box's items and choice (the user's
// choice raises CBN_SELCHANGE, the program's nothing), the marks a program puts over a
// multi-line box's text (they move with the user's edits and never move the caret),
// and EN_SELCHANGE, which the user's moves of the caret raise and the program's do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ComboBox.h"
#include "framework/Edit.h"
#include "tests/framework/test_dialogs.h"

namespace {

using Marks = std::vector<std::pair<int, int>>;

// The coding page's template, recording the choice and caret notifications.
class ChoicesPage : public RecordingPage {
 public:
  ChoicesPage() : RecordingPage(IDD_CODING_PAGE) {}
  std::vector<int> m_choices;     // the encoding list's choice at each CBN_SELCHANGE
  std::vector<std::pair<int, int>> m_moves;  // the box's selection at each EN_SELCHANGE
  int m_changes = 0;              // EN_CHANGE of the box

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<ChoicesPage> map{
        CbnSelChange(IDC_ENCODING, &ChoicesPage::OnChoice),
        EnSelChange(IDC_INPUT, &ChoicesPage::OnMove),
        EnChange(IDC_INPUT, &ChoicesPage::OnChange),
    };
    return &map;
  }

 private:
  void OnChoice() { m_choices.push_back(CComboBox(GetDlgItem(IDC_ENCODING)).GetCurSel()); }
  void OnMove() {
    int start = 0;
    int end = 0;
    CEdit(GetDlgItem(IDC_INPUT)).GetSel(start, end);
    m_moves.emplace_back(start, end);
  }
  // The move that follows a change is told after it.
  void OnChange() {
    ++m_changes;
    m_moves.emplace_back(-1, -1);
  }
};

TEST(ComboBox, ItemsAndTheChoice) {
  ChoicesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CComboBox list(page.GetDlgItem(IDC_ENCODING));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), -1) << "nothing is chosen at first";
    for (const char* item : {"GBK", "UTF-8", "Big5"}) list.AddString(item);
    EXPECT_EQ(list.AddString("Unicode"), 3);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetLBText(1), "UTF-8");
    EXPECT_EQ(list.GetLBText(9), "");

    // The program's choice raises nothing; its text is the item's.
    EXPECT_EQ(list.SetCurSel(2), 2);
    EXPECT_EQ(list.SetCurSel(7), -1) << "no such item";
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(driver.Text(IDC_ENCODING), "Big5");
    EXPECT_TRUE(page.m_choices.empty());

    // The user's, by the keys, raises CBN_SELCHANGE with the new choice made.
    driver.ChooseItem(IDC_ENCODING, 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    ASSERT_FALSE(page.m_choices.empty());
    EXPECT_EQ(page.m_choices.back(), 1);
    EXPECT_EQ(driver.Text(IDC_ENCODING), "UTF-8");
    EXPECT_TRUE(driver.HasFocus(IDC_ENCODING));
  });
}

TEST(TextBoxMarks, MarksMoveWithTheTextAndLeaveTheCaret) {
  ChoicesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit box(page.GetDlgItem(IDC_INPUT));
    driver.Type(IDC_INPUT, "0123456789");
    box.SetMarks(textbox::MarkKind::Error, {{1, 3}, {6, 8}});
    box.SetMarks(textbox::MarkKind::Linked, {{4, 5}});
    EXPECT_EQ(box.GetMarks(textbox::MarkKind::Error), (Marks{{1, 3}, {6, 8}}));
    EXPECT_EQ(driver.Selection(IDC_INPUT), (std::pair<int, int>{10, 10})) << "the caret stays";
    EXPECT_EQ(driver.Text(IDC_INPUT), "0123456789");

    // A key typed before a mark moves it; one typed inside takes it away.
    driver.Press(IDC_INPUT, Key::Home);
    driver.Type(IDC_INPUT, "ab");
    EXPECT_EQ(box.GetMarks(textbox::MarkKind::Error), (Marks{{3, 5}, {8, 10}}));
    EXPECT_EQ(box.GetMarks(textbox::MarkKind::Linked), (Marks{{6, 7}}));
    box.ReplaceMarks(textbox::MarkKind::Error, 0, 6, {{0, 1}});
    EXPECT_EQ(box.GetMarks(textbox::MarkKind::Error), (Marks{{0, 1}, {8, 10}}));

    // A control that is no multi-line box has none.
    CEdit other(page.GetDlgItem(IDC_ENCODING));
    EXPECT_TRUE(other.GetMarks(textbox::MarkKind::Error).empty());
  });
}

TEST(TextBoxMarks, TheUsersMovesOfTheCaretAreTold) {
  ChoicesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit box(page.GetDlgItem(IDC_INPUT));
    driver.Type(IDC_INPUT, "ab");
    // Each typed key: its change, then the caret's move.
    EXPECT_EQ(page.m_moves, (std::vector<std::pair<int, int>>{{-1, -1}, {1, 1}, {-1, -1}, {2, 2}}));
    page.m_moves.clear();
    driver.Press(IDC_INPUT, Key::Left);
    driver.Press(IDC_INPUT, Key::ShiftHome);
    EXPECT_EQ(page.m_moves, (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}}));
    // The program's moves and writes tell nothing.
    page.m_moves.clear();
    box.SetSel(0, 2);
    box.ReplaceText(0, 1, "x");
    EXPECT_TRUE(page.m_moves.empty());
    EXPECT_EQ(page.m_changes, 2);
  });
}

}  // namespace
