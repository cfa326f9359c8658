// Data exchange and the edit notification rules on real controls of real templates:
// a write-back sets only what differs (1); a single-line edit reports a program's
// change inside the write (2), a multi-line edit does not (3); each change the user
// makes is reported once (4).
#include <gtest/gtest.h>

#include "framework/Button.h"
#include "framework/Edit.h"
#include "framework/Text.h"
#include "tests/framework/test_dialogs.h"

namespace {

TEST(NotificationRules, WriteBackSetsOnlyWhatDiffers) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_seen.clear();
    page.m_input = "12";
    page.WriteBack();
    // The input changed and reported inside the write; the binary output, unchanged
    // (empty), was not touched.
    EXPECT_EQ(page.m_seen, (std::vector<Seen>{{IDC_NUMBER, "12", true}}));
    page.m_seen.clear();
    page.WriteBack();
    EXPECT_TRUE(page.m_seen.empty());
    // A long text is compared whole, as a short one is.
    page.m_binary = std::string(5000, '1');
    page.WriteBack();
    page.m_seen.clear();
    page.WriteBack();
    EXPECT_TRUE(page.m_seen.empty());
    EXPECT_EQ(driver.Text(IDC_BINARY), std::string(5000, '1'));
  });
}

TEST(NotificationRules, ProgramChangesOfSingleAndMultiLineEdits) {
  struct Case {
    const char* what;
    int id;
    bool reported;  // inside the write
  };
  const Case cases[] = {
      {"single-line input", IDC_NUMBER, true},
      {"single-line read-only output", IDC_BINARY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberPage page;
    OnPage(page, [&](MainHost&, Driver&) {
      page.m_seen.clear();
      page.m_writing = true;
      CWnd(page.GetDlgItem(c.id)).SetWindowText("34");
      page.m_writing = false;
      EXPECT_EQ(page.m_seen, (std::vector<Seen>{{c.id, "34", true}}));
    });
  }
  CodesPage codes;
  OnPage(codes, [&](MainHost&, Driver& driver) {
    codes.m_seen.clear();
    CWnd(codes.GetDlgItem(IDC_INPUT)).SetWindowText("a\r\nb");
    codes.m_input = "a\r\nb";
    codes.m_output = "61,d,a,62,";
    codes.WriteBack();
    Driver::ProcessEvents();
    EXPECT_TRUE(codes.m_seen.empty());
    EXPECT_EQ(driver.Text(IDC_INPUT), "a\r\nb");
    EXPECT_EQ(driver.Text(IDC_OUTPUT), "61,d,a,62,");
  });
}

// A handler that writes its own single-line edit again is run again inside that write,
// however deep the writes nest (deeper than Windows lets window procedures nest): the
// number-base page deletes a refused byte this way.
TEST(NotificationRules, AHandlersOwnWriteRunsItAgainInside) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_seen.clear();
    page.m_rewrites = 100;
    page.m_writing = true;
    CWnd(page.GetDlgItem(IDC_NUMBER)).SetWindowText("x");
    page.m_writing = false;
    const std::string last = "x" + std::string(100, '!');
    ASSERT_EQ(page.m_seen.size(), 101u);
    EXPECT_EQ(page.m_seen.front(), (Seen{IDC_NUMBER, "x", true}));
    EXPECT_EQ(page.m_seen.back(), (Seen{IDC_NUMBER, last, true}));
    EXPECT_EQ(driver.Text(IDC_NUMBER), last);
  });
}

// Each case starts from "ab-" that the program wrote, with the caret at its end; a
// selection that a case needs is the program's. (What Ctrl+A and Undo report is the
// Qt backend's own test: on Windows the system's edit control decides, and Wine's, on
// which the Windows tests run, reports more than Windows' does.)
TEST(NotificationRules, EachUserChangeIsReportedOnce) {
  struct Case {
    const char* what;
    std::function<void(Driver&, CEdit&, int id)> act;
    std::vector<std::string> seen;  // the edit's text at each report
  };
  const Case cases[] = {
      {"typing, key by key", [](Driver& d, CEdit&, int id) { d.Type(id, "xy"); }, {"ab-x", "ab-xy"}},
      {"a GBK character is one change",
       [](Driver& d, CEdit&, int id) { d.Type(id, GbkFromUtf8("中")); }, {GbkFromUtf8("ab-中")}},
      {"backspace", [](Driver& d, CEdit&, int id) { d.Press(id, Key::Backspace); }, {"ab"}},
      {"typing over a selection",
       [](Driver& d, CEdit& edit, int id) {
         edit.SetSel(1, 2);
         d.Type(id, "X");
       },
       {"aX-"}},
      {"a paste over the whole text",
       [](Driver& d, CEdit& edit, int id) {
         Driver::SetClipboardText("xyz");
         edit.SetSel(0, -1);
         d.Press(id, Key::Paste);
       },
       {"xyz"}},
      {"cut", [](Driver& d, CEdit& edit, int id) {
         edit.SetSel(0, -1);
         d.Press(id, Key::Cut);
       }, {""}},
      {"keys that change nothing", [](Driver& d, CEdit& edit, int id) {
         d.Press(id, Key::Home);
         d.Press(id, Key::Right);
         d.Press(id, Key::End);
         edit.SetSel(0, -1);
         d.Press(id, Key::Copy);
       }, {}},
  };
  auto texts = [](const std::vector<Seen>& seen) {
    std::vector<std::string> out;
    for (const Seen& s : seen) {
      EXPECT_FALSE(s.insideWrite);
      out.push_back(s.text);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberPage single;
    OnPage(single, [&](MainHost&, Driver& driver) {
      single.m_input = "ab-";
      single.WriteBack();
      driver.MoveCaretToEnd(IDC_NUMBER);
      single.m_seen.clear();
      CEdit edit(single.GetDlgItem(IDC_NUMBER));
      c.act(driver, edit, IDC_NUMBER);
      EXPECT_EQ(texts(single.m_seen), c.seen) << "single-line";
    });
    CodesPage multi;
    OnPage(multi, [&](MainHost&, Driver& driver) {
      multi.m_input = "ab-";
      multi.WriteBack();
      driver.MoveCaretToEnd(IDC_INPUT);
      multi.m_seen.clear();
      CEdit edit(multi.GetDlgItem(IDC_INPUT));
      c.act(driver, edit, IDC_INPUT);
      EXPECT_EQ(texts(multi.m_seen), c.seen) << "multi-line";
    });
  }
}

// Enter in a multi-line edit with ES_WANTRETURN breaks the line, as Windows' "\r\n",
// and ends no dialog.
TEST(NotificationRules, EnterInAMultiLineEditBreaksTheLine) {
  CodesPage page;
  const int result = OnPage(page, [&](MainHost& host, Driver& driver) {
    driver.Type(IDC_INPUT, "a\nb");
    EXPECT_EQ(driver.Text(IDC_INPUT), "a\r\nb");
    EXPECT_EQ(page.m_seen.size(), 3u);
    EXPECT_TRUE(host.IsWindowVisible());
  });
  EXPECT_EQ(result, IDCANCEL);  // ended by RunModal, not by the Enter key
}

// A line-end byte that the program puts in without its partner stays what it is.
TEST(NotificationRules, MultiLineEditKeepsTheProgramsLineEnds) {
  const std::string texts[] = {"a\nb", "a\rb", "a\r\nb", "\n\n\r", "a\r\n\r\nb\n", GbkFromUtf8("中\r\n文")};
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    for (const std::string& text : texts) {
      page.m_output = text;
      page.WriteBack();
      EXPECT_EQ(driver.Text(IDC_OUTPUT), text);
      page.UpdateData(true);
      EXPECT_EQ(page.m_output, text);
    }
  });
}

TEST(DataExchange, RadioGroupRunsToTheNextGroup) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    const int buttons[] = {IDC_RADIO_BINARY, IDC_RADIO_OCTAL, IDC_RADIO_DECIMAL, IDC_RADIO_HEX};
    for (int value : {2, 0, 3, -1}) {
      SCOPED_TRACE(value);
      page.m_choice = value;
      page.UpdateData(false);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(driver.IsChecked(buttons[i]), i == value) << buttons[i];
      page.m_choice = 99;
      page.UpdateData(true);
      EXPECT_EQ(page.m_choice, value);
    }
    // A click checks the button, clears the rest of its group, and is reported.
    page.m_clicks.clear();
    driver.Click(IDC_RADIO_OCTAL);
    driver.Click(IDC_RADIO_HEX);
    driver.Click(IDC_RADIO_HEX);
    EXPECT_EQ(page.m_clicks, (std::vector<int>{IDC_RADIO_OCTAL, IDC_RADIO_HEX, IDC_RADIO_HEX}));
    page.UpdateData(true);
    EXPECT_EQ(page.m_choice, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(driver.IsChecked(buttons[i]));
    // Setting a check is no click. (Whether it clears the rest of the group is the
    // platform's: Windows' automatic radio buttons do, the Qt backend's do not; data
    // exchange sets every button of the group.)
    CButton(page.GetDlgItem(IDC_RADIO_BINARY)).SetCheck(1);
    EXPECT_TRUE(driver.IsChecked(IDC_RADIO_BINARY));
    EXPECT_EQ(page.m_clicks.size(), 3u);
    driver.Click(IDC_RADIO_HEX);
    EXPECT_FALSE(driver.IsChecked(IDC_RADIO_BINARY));
    // The arrows move through the group, from its end round to its start, and choose.
    driver.Press(IDC_RADIO_HEX, Key::Right);
    EXPECT_TRUE(driver.IsChecked(IDC_RADIO_BINARY));
    EXPECT_FALSE(driver.IsChecked(IDC_RADIO_HEX));
    EXPECT_EQ(page.m_clicks.back(), IDC_RADIO_BINARY);
    driver.Press(IDC_RADIO_BINARY, Key::Right);
    EXPECT_TRUE(driver.IsChecked(IDC_RADIO_OCTAL));
    EXPECT_EQ(page.m_clicks.back(), IDC_RADIO_OCTAL);
    driver.Press(IDC_RADIO_OCTAL, Key::Left);
    EXPECT_TRUE(driver.IsChecked(IDC_RADIO_BINARY));
    EXPECT_FALSE(driver.IsChecked(IDC_RADIO_OCTAL));
    EXPECT_EQ(page.m_clicks.back(), IDC_RADIO_BINARY);
  });
}

TEST(DataExchange, ControlIsAttachedOnce) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver&) {
    CWnd first;
    CWnd second;
    CDataExchange dx(&page, false);
    DDX_Control(&dx, IDC_NUMBER, first);
    const WindowHandle attached = first.GetSafeHwnd();
    EXPECT_EQ(attached, page.GetDlgItem(IDC_NUMBER));
    DDX_Control(&dx, IDC_NUMBER, first);
    EXPECT_EQ(first.GetSafeHwnd(), attached);
    // Another object cannot take a control that is attached already.
    EXPECT_FALSE(second.SubclassDlgItem(IDC_NUMBER, &page));
    EXPECT_FALSE(second.SubclassDlgItem(4711, &page));
  });
}

// Selections are byte offsets in the GBK text.
TEST(EditControl, SelectionInBytes) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    page.m_input = GbkFromUtf8("1中2文3");  // bytes: 1, 2, 1, 2, 1
    page.WriteBack();
    CEdit edit(page.GetDlgItem(IDC_NUMBER));
    const std::pair<int, int> cases[][2] = {
        {{0, -1}, {0, 7}}, {{1, 3}, {1, 3}}, {{3, 4}, {3, 4}}, {{0, 0}, {0, 0}}, {{7, 7}, {7, 7}},
    };
    for (const auto& c : cases) {
      edit.SetSel(c[0].first, c[0].second);
      EXPECT_EQ(driver.Selection(IDC_NUMBER), c[1]) << c[0].first << "," << c[0].second;
    }
  });
}

TEST(EditControl, LimitCountsBytesAndOnlyTheUsersKeys) {
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit(page.GetDlgItem(IDC_NUMBER)).LimitText(3);
    driver.Type(IDC_NUMBER, "1234");
    EXPECT_EQ(driver.Text(IDC_NUMBER), "123");
    page.m_input = "45678";
    page.WriteBack();
    EXPECT_EQ(driver.Text(IDC_NUMBER), "45678");
    page.m_input = "";
    page.WriteBack();
    driver.Type(IDC_NUMBER, GbkFromUtf8("中文"));
    EXPECT_EQ(driver.Text(IDC_NUMBER), GbkFromUtf8("中"));
  });
}

TEST(EditControl, UndoOfTheUsersChange) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit edit(page.GetDlgItem(IDC_INPUT));
    EXPECT_FALSE(edit.CanUndo());
    driver.Type(IDC_INPUT, "x");
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(driver.Text(IDC_INPUT), "");
    // The program's own write leaves nothing to undo.
    page.m_input = "abc";
    page.WriteBack();
    EXPECT_FALSE(edit.CanUndo());
  });
}

}  // namespace
