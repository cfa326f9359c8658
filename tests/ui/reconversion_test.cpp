// The text pages reconvert only around a change of the input: what they show must be,
// after every kind of change, the conversion of the whole input, whatever came before
// it (Clear, another setting, the other page, typing into the output box).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

class ReconversionTest : public UiScenario {
 protected:
  // Puts the caret at byte `at` of the input box, or selects up to `end`.
  static void CaretAt(CDialog& page, std::size_t at, std::size_t end = SIZE_MAX) {
    const std::size_t to = end == SIZE_MAX ? at : end;
    CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(static_cast<int>(at), static_cast<int>(to));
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

// Turning to a page shows the shared text as its input box holds it and the whole
// conversion of that, however the shared text changed while the page was hidden: by
// the other page (the boxes then take only the part that changed, which may split a
// double-byte character), by New, or as a program text that the box holds otherwise.
// With nothing changed nothing is written again (the output box keeps its selection);
// and the next key on the page converts from what the page showed.
TEST_F(ReconversionTest, TurningToAPageShowsTheSharedTextAsTheBoxHoldsIt) {
  const std::string start = Gbk("a中b") + "\r\n" + Gbk("文字") + "xyz";
  struct Change {
    const char* name;
    std::function<void(Driver& main, CTextPage& otherPage, Driver& other)> make;
    std::string shown;
  };
  const Change changes[] = {
      {"nothing", [](Driver&, CTextPage&, Driver&) {}, start},
      {"a key at the end on the other page",
       [](Driver&, CTextPage&, Driver& other) {
         other.MoveCaretToEnd(IDC_INPUT);
         other.Type(IDC_INPUT, "Q");
       },
       start + "Q"},
      {"a double-byte character replaced by one with the same lead byte",
       [](Driver&, CTextPage& otherPage, Driver& other) {
         CaretAt(otherPage, 1, 3);
         other.Type(IDC_INPUT, Gbk("主"));
       },
       Gbk("a主b") + "\r\n" + Gbk("文字") + "xyz"},
      {"a double-byte character deleted before another",
       [](Driver&, CTextPage& otherPage, Driver& other) {
         CaretAt(otherPage, 6, 8);
         other.Press(IDC_INPUT, Key::Delete);
       },
       Gbk("a中b") + "\r\n" + Gbk("字") + "xyz"},
      {"New on the other page", [](Driver& main, CTextPage&, Driver&) { main.ChooseMenu(ID_FILE_NEW); }, ""},
      {"a program text with a broken character",
       [&](Driver&, CTextPage&, Driver&) { g_sharedText = start + "\xB0\r\n"; }, start + "\xB0\r\n"},
      {"a program text with a zero byte",
       [&](Driver&, CTextPage&, Driver&) { g_sharedText = start + std::string("!\0rest", 6); }, start + "!"},
  };
  struct PageCase {
    const char* name;
    int tab;
    std::string (*convert)(const std::string&);
  };
  const PageCase pages[] = {
      {"character-code page", 0, [](const std::string& t) { return CharsToCodes(t); }},
      {"case page", 1, [](const std::string& t) { return SwapLetters(t); }},
  };
  for (const PageCase& p : pages) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(p.name) + ": " + c.name);
      ResetSettings();
      OnMainWindow([&](CMainDlg& dlg, Driver& main) {
        CTextPage& shown = p.tab == 0 ? static_cast<CTextPage&>(dlg.m_charCodePage) : dlg.m_casePage;
        CTextPage& hidden = p.tab == 0 ? static_cast<CTextPage&>(dlg.m_casePage) : dlg.m_charCodePage;
        Driver page(shown);
        Driver other(hidden);
        main.ClickTab(IDC_TAB, p.tab);
        page.Type(IDC_INPUT, start);
        CEdit(shown.GetDlgItem(IDC_OUTPUT)).SetSel(1, 3);
        main.ClickTab(IDC_TAB, 1 - p.tab);
        c.make(main, hidden, other);
        main.ClickTab(IDC_TAB, p.tab);
        EXPECT_EQ(page.Text(IDC_INPUT), c.shown);
        EXPECT_EQ(page.Text(IDC_OUTPUT), p.convert(c.shown));
        EXPECT_EQ(g_sharedText, c.shown);
        if (c.shown == start) {
          EXPECT_EQ(page.Selection(IDC_OUTPUT), (std::pair<int, int>{1, 3}));
        }
        page.MoveCaretToEnd(IDC_INPUT);
        page.Type(IDC_INPUT, "Z");
        EXPECT_EQ(page.Text(IDC_OUTPUT), p.convert(c.shown + "Z"));
        EXPECT_EQ(g_sharedText, c.shown + "Z");
      });
    }
  }
}

}  // namespace
