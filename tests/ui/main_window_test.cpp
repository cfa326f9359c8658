// Scenarios of the main window: how it opens, its tabs and their pages, the shared
// text between the two text pages, the menu's update walk and the ways it closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "framework/Menu.h"
#include "framework/MessageMap.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

// Drives the real main window and checks what it shows. Each scenario hands OnMainWindow a
// callback, which receives the dialog and a Driver for the main window itself; a page's controls
// need a second Driver built on that page, because both text pages use the same ids, such as
// IDC_INPUT. The callback acts through the Drivers, then compares control texts, dialog members
// and g_sharedText with literal values. Where the way of closing matters, the value OnMainWindow
// returns is checked after the run.
class MainWindowTest : public UiScenario {};

// These indices are also the character positions in the string from VisiblePages, so tab 1 alone
// reads "0100".
constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;
constexpr int kRadixTab = 2;
constexpr int kCodingTab = 3;

// Which of the four pages are visible, in tab order.
std::string VisiblePages(CMainDlg& dlg) {
  std::string shown;
  // The pages have different classes, and a braced list in a range-for needs one element type,
  // hence the casts to CWnd*.
  for (CWnd* page : {static_cast<CWnd*>(&dlg.m_charCodePage), static_cast<CWnd*>(&dlg.m_casePage),
                     static_cast<CWnd*>(&dlg.m_radixPage), static_cast<CWnd*>(&dlg.m_codingPage)}) {
    shown += page->IsWindowVisible() ? '1' : '0';
  }
  return shown;
}

TEST_F(MainWindowTest, OpensOnTheCharacterCodePageWithEmptyBoxes) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    EXPECT_EQ(dlg.GetWindowText(), Gbk("Tarvik 2013版"));
    EXPECT_EQ(dlg.m_tab.GetCurSel(), kCharCodeTab);
    EXPECT_EQ(VisiblePages(dlg), "1000");

    Driver charCodes(dlg.m_charCodePage);
    EXPECT_EQ(charCodes.Text(IDC_INPUT), "");
    EXPECT_EQ(charCodes.Text(IDC_OUTPUT), "");
    // Hexadecimal is the starting radix, which is why later scenarios expect "41," for "A" without
    // choosing a radix.
    EXPECT_TRUE(charCodes.IsChecked(IDC_RADIO_HEX));
    for (int other : {IDC_RADIO_BINARY, IDC_RADIO_OCTAL, IDC_RADIO_DECIMAL}) {
      EXPECT_FALSE(charCodes.IsChecked(other)) << other;
    }

    Driver letterCase(dlg.m_casePage);
    EXPECT_EQ(letterCase.Text(IDC_INPUT), "");
    EXPECT_EQ(letterCase.Text(IDC_OUTPUT), "");
    EXPECT_TRUE(letterCase.IsChecked(IDC_RADIO_SWAP));
    EXPECT_FALSE(letterCase.IsChecked(IDC_RADIO_LOWER));
    EXPECT_FALSE(letterCase.IsChecked(IDC_RADIO_UPPER));
  });
}

TEST_F(MainWindowTest, TabsAndIconsAreThePrograms) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    // An assertion that stops the callback, so a missing tab is reported here and the titles below
    // are not read by a bad index.
    ASSERT_EQ(dlg.m_tab.GetItemCount(), 4);
    EXPECT_EQ(dlg.m_tab.GetItemText(kCharCodeTab), Gbk("ASCII转换"));
    EXPECT_EQ(dlg.m_tab.GetItemText(kCaseTab), Gbk("大小写转换"));
    EXPECT_EQ(dlg.m_tab.GetItemText(kRadixTab), Gbk("进制转换"));
    EXPECT_EQ(dlg.m_tab.GetItemText(kCodingTab), Gbk("编码转换"));
    EXPECT_EQ(dlg.m_imageList.GetImageCount(), 4);

    // The program's icon is also what dragging the minimised window shows.
    EXPECT_NE(dlg.m_hIcon, nullptr);
    // The message is dispatched directly, and the handler's answer comes back as an integer in
    // `result`, to be cast to a handle before comparing.
    RoutedMessage query;
    query.kind = RouteKind::Message;
    query.code = WindowMessage::QueryDragIcon;
    EXPECT_TRUE(dlg.Dispatch(query));
    EXPECT_EQ(reinterpret_cast<IconHandle>(query.result), dlg.m_hIcon);
  });
}

TEST_F(MainWindowTest, EachTabShowsItsPageAlone) {
  struct Case {
    int tab;
    const char* visible;  // character-code, case, number-base, coding page
  };
  // From tab 0, through every other tab and back.
  const Case cases[] = {
      {kCaseTab, "0100"}, {kRadixTab, "0010"}, {kCodingTab, "0001"}, {kCharCodeTab, "1000"},
      {kCodingTab, "0001"}, {kRadixTab, "0010"}, {kCaseTab, "0100"}, {kCharCodeTab, "1000"},
  };
  // All cases share one run, so each click starts from the page the previous case left and must
  // hide that one too.
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tab);
      main.ClickTab(IDC_TAB, c.tab);
      EXPECT_EQ(dlg.m_tab.GetCurSel(), c.tab);
      EXPECT_EQ(VisiblePages(dlg), c.visible);
    }
  });
}

TEST_F(MainWindowTest, TextTypedOnOneTextPageShowsOnTheOther) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver charCodes(dlg.m_charCodePage);
    Driver letterCase(dlg.m_casePage);
    charCodes.Type(IDC_INPUT, "Ab");

    main.ClickTab(IDC_TAB, kCaseTab);
    EXPECT_EQ(letterCase.Text(IDC_INPUT), "Ab");
    EXPECT_EQ(letterCase.Text(IDC_OUTPUT), "aB");

    // Fixes where the next key lands, so "C" is appended to "Ab" wherever the tab change left the
    // caret.
    letterCase.MoveCaretToEnd(IDC_INPUT);
    letterCase.Type(IDC_INPUT, "C");
    EXPECT_EQ(letterCase.Text(IDC_OUTPUT), "aBc");
    // The shared text is the input as typed, not the converted output: "AbC" here, while the
    // output box shows "aBc".
    EXPECT_EQ(g_sharedText, "AbC");

    main.ClickTab(IDC_TAB, kCharCodeTab);
    EXPECT_EQ(charCodes.Text(IDC_INPUT), "AbC");
    // Each byte gives its hexadecimal code and then the separator, the last one included: A is 41,
    // b is 62, C is 43.
    EXPECT_EQ(charCodes.Text(IDC_OUTPUT), "41,62,43,");
  });
}

TEST_F(MainWindowTest, ReturningFromTheNumberBasePageReconvertsTheText) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver charCodes(dlg.m_charCodePage);
    charCodes.Type(IDC_INPUT, "AB");
    // Something typed into the output box shows that the page converts again.
    charCodes.MoveCaretToEnd(IDC_OUTPUT);
    charCodes.Type(IDC_OUTPUT, "xyz");

    main.ClickTab(IDC_TAB, kRadixTab);
    // The output box now ends in "xyz", yet the shared text still follows the input box alone.
    EXPECT_EQ(g_sharedText, "AB");
    main.ClickTab(IDC_TAB, kCharCodeTab);

    EXPECT_EQ(charCodes.Text(IDC_INPUT), "AB");
    EXPECT_EQ(charCodes.Text(IDC_OUTPUT), "41,42,");
  });
}

TEST_F(MainWindowTest, EveryWayOutEndsTheRun) {
  struct Case {
    const char* name;
    std::function<void(Driver& main)> leave;
    int result;
  };
  const Case cases[] = {
      {"Exit button", [](Driver& main) { main.Click(IDC_EXIT); }, IDOK},
      {"File menu Exit", [](Driver& main) { main.ChooseMenu(ID_FILE_EXIT); }, IDOK},
      {"Escape", [](Driver& main) { main.Press(IDC_TAB, Key::Escape); }, IDCANCEL},
      {"close box", [](Driver& main) { main.CloseBox(); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaving ends the run, so each case opens a window of its own; the returned value tells the
    // Exit commands (IDOK) from Escape and the close box (IDCANCEL).
    const int result = OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver(dlg.m_charCodePage).Type(IDC_INPUT, "A");
      c.leave(main);
      // The run has ended: the window is gone from the screen.
      EXPECT_FALSE(dlg.IsWindowVisible());
    });
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(MainWindowTest, EnterInASingleLineFieldKeepsTheWindowAndTheText) {
  const int result = OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kRadixTab);
    Driver radix(dlg.m_radixPage);
    radix.Type(IDC_NUMBER, "255");
    radix.Press(IDC_NUMBER, Key::Enter);
    // Must be checked before Exit is clicked: had Enter closed the window with IDOK, the result
    // below would look the same.
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(radix.Text(IDC_NUMBER), "255");
    EXPECT_EQ(radix.Text(IDC_HEX), "ff");
    main.Click(IDC_EXIT);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(MainWindowTest, OpeningAPullDownMenuKeepsEveryItemsState) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    CMenu menuBar = dlg.GetMenu();
    ASSERT_TRUE(menuBar);
    ASSERT_EQ(menuBar.GetMenuItemCount(), 3);
    for (int position = 0; position < menuBar.GetMenuItemCount(); ++position) {
      SCOPED_TRACE(position);
      CMenu popup = menuBar.GetSubMenu(position);
      ASSERT_TRUE(popup);
      // No command has an update handler: an enabled item stays enabled, and one
      // disabled beforehand stays disabled.
      popup.EnableMenuItem(0, false);

      RoutedMessage opening;
      opening.kind = RouteKind::Message;
      opening.code = WindowMessage::InitMenuPopup;
      opening.popup = &popup;
      opening.index = static_cast<unsigned>(position);
      EXPECT_TRUE(dlg.Dispatch(opening));

      EXPECT_FALSE(popup.IsItemEnabled(0));
      // Starts at 1 because item 0 was disabled on purpose above.
      for (int item = 1; item < popup.GetMenuItemCount(); ++item) {
        if (popup.GetMenuItemID(item) == 0) continue;  // separator
        EXPECT_TRUE(popup.IsItemEnabled(item)) << item;
      }
      // Undoes the change made for the check, so the menu is left with its first item enabled.
      popup.EnableMenuItem(0, true);
    }
  });
}

}  // namespace
