// Scenarios of the coding page (tab 3, "编码转换") on the real window: typing and pasting
// both ways in every encoding, the styles, radix and per-byte choices, what is left out
// and named in the status line and marked, the shared text, File and Edit on the page,
// and each character linked to its codes as the caret moves and characters are
// selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/file_scenario.h"
#include "ui/MainDlg.h"

namespace {

using Marks = std::vector<std::pair<int, int>>;

constexpr int kCodingTab = 3;

// The lists' items, as CCodingPage has them.
enum EncodingItem { kGbk, kGb18030, kBig5, kUtf8, kUtf16Le, kUtf16Be, kUnicode };
enum StyleItem { kPlain, kC, kEscape, kUrl, kUPlus, kJava, kHtml };

class CodingPageTest : public FileScenario {
 protected:
  // Runs `scenario` on the coding page, turned to.
  void OnCodingPage(const std::function<void(CMainDlg&, Driver& main, Driver& page)>& scenario) {
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kCodingTab);
      Driver page(dlg.m_codingPage);
      scenario(dlg, main, page);
    });
  }
  static Marks MarksOf(CMainDlg& dlg, int box, textbox::MarkKind kind) {
    return CEdit(dlg.m_codingPage.GetDlgItem(box)).GetMarks(kind);
  }
  static std::string Status(Driver& page) { return page.Text(IDC_STATUS); }
};

TEST_F(CodingPageTest, OpensWithGbkPlainHexAndEmptyBoxes) {
  OnCodingPage([&](CMainDlg& dlg, Driver&, Driver& page) {
    EXPECT_TRUE(page.IsVisible(IDC_INPUT));
    EXPECT_EQ(page.Text(IDC_INPUT), "");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
    EXPECT_EQ(page.Text(IDC_ENCODING), "GBK");
    EXPECT_EQ(page.Text(IDC_CODE_STYLE), Gbk("普通"));
    EXPECT_TRUE(page.IsChecked(IDC_RADIO_HEX));
    EXPECT_FALSE(page.IsChecked(IDC_PER_BYTE));
    EXPECT_EQ(Status(page), "");
    EXPECT_EQ(dlg.m_codingPage.Settings().encoding, Encoding::kGbk);
  });
}

// Typing into 文字 writes its codes in each encoding the list offers.
TEST_F(CodingPageTest, TypingTextWritesItsCodesInEveryEncoding) {
  struct Case {
    EncodingItem item;
    const char* name;
    const char* codes;  // of "中A😀"
    const char* status;
  };
  const Case cases[] = {
      {kGbk, "GBK", "d6d0,41,", "1 个字符没有转换：第 3 个字符“😀”(U+1F600) GBK 里没有"},
      {kGb18030, "GB18030", "d6d0,41,9439fc36,", ""},
      {kBig5, "Big5", "a4a4,41,", "1 个字符没有转换：第 3 个字符“😀”(U+1F600) Big5 里没有"},
      {kUtf8, "UTF-8", "e4b8ad,41,f09f9880,", ""},
      {kUtf16Le, "UTF-16LE", "2d4e,4100,3dd800de,", ""},
      {kUtf16Be, "UTF-16BE", "4e2d,41,d83dde00,", ""},
      {kUnicode, "Unicode", "4e2d,41,1f600,", ""},
  };
  OnCodingPage([&](CMainDlg& dlg, Driver&, Driver& page) {
    page.Type(IDC_INPUT, Gbk("中A😀"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      page.ChooseItem(IDC_ENCODING, c.item);
      EXPECT_EQ(page.Text(IDC_ENCODING), c.name);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.codes);
      EXPECT_EQ(Status(page), Gbk(c.status));
      // What the encoding cannot hold is marked where it is.
      EXPECT_EQ(MarksOf(dlg, IDC_INPUT, textbox::MarkKind::Error), *c.status ? (Marks{{3, 7}}) : Marks{});
    }
    EXPECT_EQ(page.Text(IDC_INPUT), Gbk("中A😀")) << "the text stays as typed";
  });
}

// Typing codes into 代码 writes the text they stand for; GB18030 and UTF-8 codes of
// characters beyond GBK show them.
TEST_F(CodingPageTest, TypingCodesWritesTheirText) {
  struct Case {
    const char* name;
    EncodingItem item;
    const char* codes;
    const char* text;
  };
  const Case cases[] = {
      {"gbk, as the character-code page writes them", kGbk, "d6d0,cec4,", "中文"},
      {"utf-8 of 𠀀 and 😀", kUtf8, "f0a08080 f09f9880", "𠀀😀"},
      {"gb18030 of 𠀀 and 😀", kGb18030, "95328236,9439fc36", "𠀀😀"},
      {"code points, any separator", kUnicode, "4e2d; 6587; 41", "中文A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    OnCodingPage([&](CMainDlg& dlg, Driver&, Driver& page) {
      page.ChooseItem(IDC_ENCODING, c.item);
      page.Type(IDC_OUTPUT, c.codes);
      EXPECT_EQ(page.Text(IDC_INPUT), Gbk(c.text));
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.codes) << "the codes stay as typed";
      EXPECT_EQ(Status(page), "");
      EXPECT_EQ(g_sharedText, Gbk(c.text)) << "文字 is the shared text";
      EXPECT_TRUE(MarksOf(dlg, IDC_OUTPUT, textbox::MarkKind::Error).empty());
    });
  }
}

// Every bad code is marked, the caret stays where the user typed, and the first is
// named; the text is what the good codes give.
TEST_F(CodingPageTest, BadCodesAreMarkedAndTheFirstIsNamed) {
  OnCodingPage([&](CMainDlg& dlg, Driver&, Driver& page) {
    page.ChooseItem(IDC_ENCODING, kUtf8);
    page.Type(IDC_OUTPUT, "41,ff,42");
    EXPECT_EQ(page.Text(IDC_INPUT), "AB");
    EXPECT_EQ(Status(page), Gbk("第 2 个代码 ff 不是 UTF-8 字符"));
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, textbox::MarkKind::Error), (Marks{{3, 5}}));
    EXPECT_EQ(page.Selection(IDC_OUTPUT), (std::pair<int, int>{8, 8})) << "the caret stays at the end";

    page.Type(IDC_OUTPUT, ",fe,");
    EXPECT_EQ(Status(page), Gbk("第 2 个代码 ff 不是 UTF-8 字符（共 2 个错误代码）"));
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, textbox::MarkKind::Error), (Marks{{3, 5}, {9, 11}}));

    // Mended, the marks and the status go.
    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Type(IDC_OUTPUT, "41 42");
    EXPECT_EQ(Status(page), "");
    EXPECT_TRUE(MarksOf(dlg, IDC_OUTPUT, textbox::MarkKind::Error).empty());

    // The choices read the same codes again: in GBK, "ff" alone is no character either.
    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Type(IDC_OUTPUT, "e4b8ad");
    EXPECT_EQ(page.Text(IDC_INPUT), Gbk("中"));
    page.ChooseItem(IDC_ENCODING, kGbk);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "e4b8ad") << "the user's codes stay; they are read again";
    EXPECT_EQ(Status(page), Gbk("第 1 个代码 e4b8ad 不是 GBK 字符"));
  });
}

TEST_F(CodingPageTest, StylesRadixAndPerByte) {
  struct Step {
    const char* name;
    std::function<void(Driver&)> act;
    const char* codes;  // of "中A" in GBK
    bool perByte;
  };
  const Step steps[] = {
      {"decimal", [](Driver& p) { p.Click(IDC_RADIO_DECIMAL); }, "54992,65,", false},
      {"binary", [](Driver& p) { p.Click(IDC_RADIO_BINARY); }, "1101011011010000,1000001,", false},
      {"hexadecimal again", [](Driver& p) { p.Click(IDC_RADIO_HEX); }, "d6d0,41,", false},
      {"a code a byte", [](Driver& p) { p.Click(IDC_PER_BYTE); }, "d6,d0,41,", true},
      {"the c style says it writes a code a byte", [](Driver& p) { p.ChooseItem(IDC_CODE_STYLE, kC); },
       "0xd6, 0xd0, 0x41, ", true},
      {"c style, a code a character", [](Driver& p) { p.Click(IDC_PER_BYTE); }, "0xd6d0, 0x41, ", false},
      {"url", [](Driver& p) { p.ChooseItem(IDC_CODE_STYLE, kUrl); }, "%D6%D0%41", true},
      {"u+ writes code points", [](Driver& p) { p.ChooseItem(IDC_CODE_STYLE, kUPlus); }, "U+4E2D U+0041 ", false},
      {"html", [](Driver& p) { p.ChooseItem(IDC_CODE_STYLE, kHtml); }, "&#x4e2d;&#x41;", false},
      {"html in decimal", [](Driver& p) { p.Click(IDC_RADIO_DECIMAL); }, "&#20013;&#65;", false},
  };
  OnCodingPage([&](CMainDlg&, Driver&, Driver& page) {
    page.Type(IDC_INPUT, Gbk("中A"));
    EXPECT_EQ(page.Text(IDC_OUTPUT), "d6d0,41,");
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.act(page);
      EXPECT_EQ(page.Text(IDC_OUTPUT), step.codes);
      EXPECT_EQ(page.IsChecked(IDC_PER_BYTE), step.perByte);
    }
  });
}

// The program's separator (设置分隔符) follows every code of the plain style.
TEST_F(CodingPageTest, TheSeparatorIsTheProgramsOwn) {
  OnCodingPage([&](CMainDlg&, Driver& main, Driver& page) {
    page.Type(IDC_INPUT, "AB");
    hooks::SetModalHook([](CDialog& separator) {
      Driver d(separator);
      d.Press(IDC_SEPARATOR, Key::SelectAll);
      d.Type(IDC_SEPARATOR, " ");
      d.Click(IDOK);
    });
    main.Click(IDC_SET_SEPARATOR);
    hooks::SetModalHook({});
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41 42 ");
    // Codes with it read back.
    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Type(IDC_OUTPUT, "43 44 ");
    EXPECT_EQ(page.Text(IDC_INPUT), "CD");
  });
}

// 文字 is the shared text of the text pages, whichever box the user wrote.
TEST_F(CodingPageTest, TheTextIsTheSharedText) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver charCodes(dlg.m_charCodePage);
    Driver page(dlg.m_codingPage);
    charCodes.Type(IDC_INPUT, "Ab");
    main.ClickTab(IDC_TAB, kCodingTab);
    EXPECT_EQ(page.Text(IDC_INPUT), "Ab");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41,62,");

    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Type(IDC_OUTPUT, "43 44");
    main.ClickTab(IDC_TAB, 0);
    EXPECT_EQ(charCodes.Text(IDC_INPUT), "CD");
    EXPECT_EQ(charCodes.Text(IDC_OUTPUT), "43,44,");

    // Turning back, the user's codes are still there: the shared text is what they gave.
    main.ClickTab(IDC_TAB, kCodingTab);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "43 44");
    // Changed on another page, 文字 takes it and its codes are made again.
    main.ClickTab(IDC_TAB, 1);
    Driver(dlg.m_casePage).Type(IDC_INPUT, "e");
    main.ClickTab(IDC_TAB, kCodingTab);
    EXPECT_EQ(page.Text(IDC_INPUT), g_sharedText);
    EXPECT_EQ(page.Text(IDC_OUTPUT), CharsToCodes(g_sharedText));

    // New empties both boxes; Clear empties them but keeps the shared text.
    page.Type(IDC_INPUT, "x");
    page.Click(IDC_CLEAR);
    EXPECT_EQ(page.Text(IDC_INPUT), "");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
    EXPECT_NE(g_sharedText, "");
    main.ChooseMenu(ID_FILE_NEW);
    EXPECT_EQ(g_sharedText, "");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
  });
}

// File and Edit act on the page as on the text pages: Open and Paste give 文字, Save and
// Copy take what 代码 shows.
TEST_F(CodingPageTest, FileAndEditActOnThePage) {
  const std::filesystem::path in = FileWith("in.txt", Gbk("中文"));
  OnCodingPage([&](CMainDlg&, Driver& main, Driver& page) {
    page.ChooseItem(IDC_ENCODING, kUtf8);
    Choose(in);
    main.ChooseMenu(ID_FILE_OPEN);
    EXPECT_EQ(page.Text(IDC_INPUT), Gbk("中文"));
    EXPECT_EQ(page.Text(IDC_OUTPUT), "e4b8ad,e69687,");

    main.ChooseMenu(ID_EDIT_COPY);
    EXPECT_EQ(Driver::ClipboardText(), "e4b8ad,e69687,");

    // The user's codes are what the page shows, and what Save and Copy take.
    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Type(IDC_OUTPUT, "f0 9f 98 80");
    const std::filesystem::path out = m_folder / "out.txt";
    Choose(out);
    main.ChooseMenu(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(out), "f0 9f 98 80");
    page.Click(IDC_COPY);
    EXPECT_EQ(Driver::ClipboardText(), "f0 9f 98 80");

    // A paste of 😀 from another program keeps it.
    Driver::SetClipboardText(Gbk("😀!"));
    main.ChooseMenu(ID_EDIT_PASTE);
    EXPECT_EQ(page.Text(IDC_INPUT), Gbk("😀!"));
    EXPECT_EQ(page.Text(IDC_OUTPUT), "f09f9880,21,");

    // Cut takes the codes and empties the page.
    main.ChooseMenu(ID_EDIT_CUT);
    EXPECT_EQ(Driver::ClipboardText(), "f09f9880,21,");
    EXPECT_EQ(page.Text(IDC_INPUT), "");
  });
}

// The caret shows the codes of the character at it; a selection, the codes of its
// characters; and the other way round from 代码.
TEST_F(CodingPageTest, EachCharacterIsLinkedToItsCodes) {
  using textbox::MarkKind;
  OnCodingPage([&](CMainDlg& dlg, Driver&, Driver& page) {
    page.ChooseItem(IDC_ENCODING, kUtf8);
    page.Type(IDC_INPUT, Gbk("中A😀"));  // 中 0-2, A 2-3, 😀 3-7
    ASSERT_EQ(page.Text(IDC_OUTPUT), "e4b8ad,41,f09f9880,");
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, MarkKind::AtCaret), (Marks{{10, 18}})) << "the caret at the end: 😀";

    page.Press(IDC_INPUT, Key::Home);
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, MarkKind::AtCaret), (Marks{{0, 6}}));
    page.Press(IDC_INPUT, Key::Right);
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, MarkKind::AtCaret), (Marks{{7, 9}}));

    page.Press(IDC_INPUT, Key::ShiftRight);
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, MarkKind::Linked), (Marks{{7, 9}}));
    page.Press(IDC_INPUT, Key::ShiftRight);
    EXPECT_EQ(MarksOf(dlg, IDC_OUTPUT, MarkKind::Linked), (Marks{{7, 18}}));
    EXPECT_TRUE(MarksOf(dlg, IDC_OUTPUT, MarkKind::AtCaret).empty());

    // From 代码 to 文字; the marks in 代码 go.
    page.Press(IDC_OUTPUT, Key::Home);
    EXPECT_EQ(MarksOf(dlg, IDC_INPUT, MarkKind::AtCaret), (Marks{{0, 2}}));
    EXPECT_TRUE(MarksOf(dlg, IDC_OUTPUT, MarkKind::Linked).empty());
    for (int i = 0; i < 7; ++i) page.Press(IDC_OUTPUT, Key::ShiftRight);
    EXPECT_EQ(MarksOf(dlg, IDC_INPUT, MarkKind::Linked), (Marks{{0, 2}})) << "e4b8ad,";
    page.Press(IDC_OUTPUT, Key::ShiftRight);
    EXPECT_EQ(MarksOf(dlg, IDC_INPUT, MarkKind::Linked), (Marks{{0, 3}})) << "e4b8ad,4";
    page.Press(IDC_OUTPUT, Key::ShiftEnd);
    EXPECT_EQ(MarksOf(dlg, IDC_INPUT, MarkKind::Linked), (Marks{{0, 7}}));

    // Codes the user typed are linked to what they gave, a bad code to nothing.
    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Type(IDC_OUTPUT, "41 ff 42");
    page.Press(IDC_OUTPUT, Key::Home);
    page.Press(IDC_OUTPUT, Key::Right);
    EXPECT_EQ(MarksOf(dlg, IDC_INPUT, MarkKind::AtCaret), (Marks{{0, 1}}));
    for (int i = 0; i < 3; ++i) page.Press(IDC_OUTPUT, Key::Right);
    EXPECT_TRUE(MarksOf(dlg, IDC_INPUT, MarkKind::AtCaret).empty()) << "ff gave no character";
    page.Press(IDC_OUTPUT, Key::End);
    EXPECT_EQ(MarksOf(dlg, IDC_INPUT, MarkKind::AtCaret), (Marks{{1, 2}}));
  });
}

}  // namespace
