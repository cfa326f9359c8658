// The text pages reconvert only around a change of the input: what they show must be,
// after every kind of change, the conversion of the whole input, whatever came before
// it (Clear, another setting, the other page, typing into the output box).
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

class ReconversionTest : public UiScenario {
 protected:
  // Puts the caret at byte `at` of the input box.
  static void CaretAt(CDialog& page, std::size_t at) {
    CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(static_cast<int>(at), static_cast<int>(at));
  }
};

TEST_F(ReconversionTest, EveryChangeShowsTheConversionOfTheWholeInput) {
  const std::string start = Gbk("第1行：Tarvik 把字符转换成代码") + "\r\n" + Gbk("中文 and ASCII");
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    CDialog& codes = dlg.m_charCodePage;
    Driver page(codes);
    const auto expectConverted = [&](const char* step) {
      EXPECT_EQ(page.Text(IDC_OUTPUT), CharsToCodes(page.Text(IDC_INPUT))) << step;
      std::string storage;
      EXPECT_EQ(dlg.m_charCodePage.ConvertedOutput(storage), CharsToCodes(g_sharedText)) << step;
    };
    Driver::SetClipboardText(start);
    main.ChooseMenu(ID_EDIT_PASTE);
    expectConverted("paste");

    page.MoveCaretToEnd(IDC_INPUT);
    page.Type(IDC_INPUT, "xyz");
    expectConverted("typing at the end");
    CaretAt(codes, 0);
    page.Type(IDC_INPUT, "A");
    expectConverted("typing at the start");
    CaretAt(codes, 9);  // just after a GBK character
    page.Press(IDC_INPUT, Key::Backspace);
    expectConverted("deleting a GBK character");
    page.Press(IDC_INPUT, Key::Enter);
    expectConverted("a line break in the middle");

    page.Click(IDC_RADIO_BINARY);
    page.Type(IDC_INPUT, "b");
    expectConverted("typing after another radix");

    g_separator = " - ";
    page.Type(IDC_INPUT, "c");
    expectConverted("typing after another separator");

    page.Type(IDC_OUTPUT, "typed into the output");
    page.Type(IDC_INPUT, "d");
    expectConverted("typing after typing into the output box");

    page.Click(IDC_CLEAR);
    page.Type(IDC_INPUT, "e");
    expectConverted("typing after Clear");

    // The other page changes the shared text; back here, the page shows its conversion.
    main.ClickTab(IDC_TAB, 1);
    Driver(dlg.m_casePage).Type(IDC_INPUT, Gbk("再"));
    main.ClickTab(IDC_TAB, 0);
    expectConverted("back from the other page");
    page.Type(IDC_INPUT, "f");
    expectConverted("typing after turning back");
  });
}

TEST_F(ReconversionTest, CasePageShowsTheConversionOfTheWholeInput) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, 1);
    CDialog& cases = dlg.m_casePage;
    Driver page(cases);
    page.Type(IDC_INPUT, "Hello " + Gbk("中文") + " World");
    CaretAt(cases, 6);
    page.Type(IDC_INPUT, "Big ");
    EXPECT_EQ(page.Text(IDC_OUTPUT), SwapLetters(page.Text(IDC_INPUT)));
    page.Click(IDC_RADIO_UPPER);
    page.Press(IDC_INPUT, Key::Backspace);
    EXPECT_EQ(page.Text(IDC_OUTPUT), UpperLetters(page.Text(IDC_INPUT)));
    page.Click(IDC_CLEAR);
    page.Type(IDC_INPUT, "x");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "X");
  });
}

}  // namespace
