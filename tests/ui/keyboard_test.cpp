// Scenarios of the keyboard, as in a Windows property sheet: Tab visits the showing
// page's controls and then the window's own, Ctrl+Tab and Ctrl+PageDown turn the tabs
// from anywhere, the arrows turn them on the row of tabs, and the link is a tab stop
// that Enter or Space opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"
#include "ui/WebLink.h"

namespace {

class KeyboardTest : public UiScenario {};

// Which of the four pages are visible, in tab order.
std::string VisiblePages(CMainDlg& dlg) {
  std::string shown;
  for (CWnd* page : {static_cast<CWnd*>(&dlg.m_charCodePage), static_cast<CWnd*>(&dlg.m_casePage),
                     static_cast<CWnd*>(&dlg.m_radixPage), static_cast<CWnd*>(&dlg.m_codingPage)}) {
    shown += page->IsWindowVisible() ? '1' : '0';
  }
  return shown;
}

CWnd& PageOf(CMainDlg& dlg, int tab) {
  switch (tab) {
    case 0: return dlg.m_charCodePage;
    case 1: return dlg.m_casePage;
    case 2: return dlg.m_radixPage;
    default: return dlg.m_codingPage;
  }
}

// The main window's tab stops, in template order; they follow those of the page.
const std::vector<int> kWindowStops = {IDC_TAB, IDC_SET_SEPARATOR, IDC_EXIT, IDC_LINK};

TEST_F(KeyboardTest, TabVisitsThePageInTemplateOrderThenTheWindow) {
  struct Case {
    const char* name;
    int tab;
    std::vector<int> pageStops;  // a radio group's stop is its checked button
  };
  const Case cases[] = {
      {"character-code page", 0,
       {IDC_RADIO_HEX, IDC_CLEAR, IDC_INPUT, IDC_OUTPUT, IDC_COPY, IDC_ASCII_TABLE}},
      {"case page", 1, {IDC_RADIO_SWAP, IDC_CLEAR, IDC_INPUT, IDC_OUTPUT, IDC_COPY}},
      {"number-base page", 2,
       {IDC_NUMBER, IDC_BINARY, IDC_OCTAL, IDC_HEX, IDC_CUSTOM, IDC_RADIX, IDC_COPY_BINARY,
        IDC_COPY_OCTAL, IDC_COPY_HEX, IDC_COPY_CUSTOM, IDC_CLEAR}},
      {"coding page", 3,
       {IDC_INPUT, IDC_OUTPUT, IDC_ENCODING, IDC_CODE_STYLE, IDC_PER_BYTE, IDC_RADIO_HEX, IDC_COPY, IDC_CLEAR}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, c.tab);
      Driver page(PageOf(dlg, c.tab));
      // The round from the tabs: the window's other stops, the page's, and the tabs
      // again.
      struct Stop {
        Driver* driver;
        int id;
      };
      std::vector<Stop> round;
      for (int id : kWindowStops) {
        if (id != IDC_TAB) round.push_back({&main, id});
      }
      for (int id : c.pageStops) round.push_back({&page, id});
      round.push_back({&main, IDC_TAB});

      main.Press(IDC_TAB, Key::Tab);
      for (const Stop& stop : round) {
        SCOPED_TRACE(stop.id);
        EXPECT_TRUE(stop.driver->HasFocus(stop.id));
        if (!stop.driver->HasFocus(stop.id)) return;
        if (stop.id != IDC_TAB) main.PressOnFocus(Key::Tab);
      }
      // Shift+Tab goes the same round backwards.
      for (auto it = round.rbegin() + 1; it != round.rend(); ++it) {
        SCOPED_TRACE(it->id);
        main.PressOnFocus(Key::ShiftTab);
        EXPECT_TRUE(it->driver->HasFocus(it->id));
        if (!it->driver->HasFocus(it->id)) return;
      }
      EXPECT_EQ(dlg.m_tab.GetCurSel(), c.tab);
    });
  }
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysTurnTheTabsFromAnywhere) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver charCodes(dlg.m_charCodePage);
    Driver letterCase(dlg.m_casePage);
    Driver radix(dlg.m_radixPage);
    charCodes.Type(IDC_INPUT, "Ab");

    // From inside a text box: the box keeps its text (no tab is typed) and the focus,
    // which went with the hidden page, goes to the tabs.
    charCodes.Press(IDC_INPUT, Key::CtrlTab);
    EXPECT_EQ(dlg.m_tab.GetCurSel(), 1);
    EXPECT_EQ(VisiblePages(dlg), "0100");
    EXPECT_EQ(g_sharedText, "Ab");
    EXPECT_EQ(letterCase.Text(IDC_INPUT), "Ab");
    EXPECT_EQ(letterCase.Text(IDC_OUTPUT), "aB");
    EXPECT_TRUE(main.HasFocus(IDC_TAB));

    struct Step {
      const char* name;
      Key key;
      int tab;
      const char* visible;
    };
    const Step steps[] = {
        {"Ctrl+Tab on the tabs", Key::CtrlTab, 2, "0010"},
        {"Ctrl+Tab reaches the coding page", Key::CtrlTab, 3, "0001"},
        {"Ctrl+Tab from the last tab wraps", Key::CtrlTab, 0, "1000"},
        {"Ctrl+Shift+Tab from the first tab wraps", Key::CtrlShiftTab, 3, "0001"},
        {"Ctrl+PageUp", Key::CtrlPageUp, 2, "0010"},
        {"Ctrl+PageDown", Key::CtrlPageDown, 3, "0001"},
        {"Ctrl+PageDown from the last tab wraps", Key::CtrlPageDown, 0, "1000"},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      main.PressOnFocus(step.key);
      EXPECT_EQ(dlg.m_tab.GetCurSel(), step.tab);
      EXPECT_EQ(VisiblePages(dlg), step.visible);
    }
    EXPECT_EQ(charCodes.Text(IDC_INPUT), "Ab");
    EXPECT_EQ(charCodes.Text(IDC_OUTPUT), "41,62,");

    // From a button of the window, which keeps the focus.
    main.Press(IDC_EXIT, Key::CtrlShiftTab);
    EXPECT_EQ(dlg.m_tab.GetCurSel(), 3);
    main.Press(IDC_EXIT, Key::CtrlShiftTab);
    EXPECT_EQ(dlg.m_tab.GetCurSel(), 2);
    EXPECT_TRUE(main.HasFocus(IDC_EXIT));

    // From the number field of the number-base page, which keeps what it holds.
    radix.Type(IDC_NUMBER, "12");
    radix.Press(IDC_NUMBER, Key::CtrlPageUp);
    EXPECT_EQ(dlg.m_tab.GetCurSel(), 1);
    EXPECT_EQ(radix.Text(IDC_NUMBER), "12");
    EXPECT_EQ(radix.Text(IDC_BINARY), "1100");
  });
}

TEST_F(KeyboardTest, ArrowKeysOnTheTabsTurnThemUpToTheEnds) {
  struct Step {
    Key key;
    int tab;
    const char* visible;
  };
  const Step steps[] = {
      {Key::Right, 1, "0100"}, {Key::Right, 2, "0010"}, {Key::Right, 3, "0001"},
      {Key::Right, 3, "0001"},  // the last tab stays
      {Key::Left, 2, "0010"},  {Key::Left, 1, "0100"},  {Key::Left, 0, "1000"},
      {Key::Left, 0, "1000"},  // so does the first
  };
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.Press(IDC_TAB, Key::Right);
    EXPECT_EQ(dlg.m_tab.GetCurSel(), 1);
    main.Press(IDC_TAB, Key::Left);
    EXPECT_EQ(dlg.m_tab.GetCurSel(), 0);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.tab);
      main.PressOnFocus(step.key);
      EXPECT_EQ(dlg.m_tab.GetCurSel(), step.tab);
      EXPECT_EQ(VisiblePages(dlg), step.visible);
      EXPECT_TRUE(main.HasFocus(IDC_TAB));
    }
  });
}

TEST_F(KeyboardTest, EnterOrSpaceOnTheLinkOpensItAndLeavesTheWindowOpen) {
  const int result = OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    // The link comes after the Exit button.
    main.Press(IDC_EXIT, Key::Tab);
    ASSERT_TRUE(main.HasFocus(IDC_LINK));
    main.PressOnFocus(Key::Enter);
    main.PressOnFocus(Key::Space);
    EXPECT_TRUE(main.HasFocus(IDC_LINK));
    EXPECT_TRUE(dlg.IsWindowVisible());
  });
  // Enter on the link is the link's, not the dialog's OK: the run ended only when the
  // scenario did.
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(m_openedUrls.size(), 2u);
  for (const auto& opened : m_openedUrls) {
    EXPECT_EQ(opened.url, kWebAddress);
    EXPECT_EQ(opened.showCommand, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(opened.hasOwner);
  }
}

}  // namespace
