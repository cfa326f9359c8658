// The text boxes on a text of a megabyte, as a user who pasted one goes on working in
// it: line breaks and the Enter key, the scroll bar and the automatic scrolling, the
// selection in bytes, the user's own copy, cut, paste and select-all keys, Undo from
// the Edit menu, typing into the output box, and the program's own writes, which raise
// no change notification.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/MainDlg.h"

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

// A megabyte of numbered lines of ASCII words and GBK characters, each ended by "\r\n".
std::string MegabyteOfLines() {
  std::string text;
  text.reserve(kMegabyte + 128);
  for (int line = 0; text.size() < kMegabyte; ++line) {
    text += Gbk("第") + std::to_string(line) + Gbk("行：Tarvik 把字符转换成代码, letters and 0x7f;") + "\r\n";
  }
  return text;
}

class LargeTextTest : public UiScenario {
 protected:
  // Runs `scenario` on the character-code page with the megabyte pasted by the Edit
  // menu; the clipboard is empty again when it starts.
  void WithMegabyte(const std::function<void(CMainDlg&, Driver& main, Driver& page)>& scenario) {
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver page(dlg.m_charCodePage);
      Driver::SetClipboardText(m_text);
      main.ChooseMenu(ID_EDIT_PASTE);
      Driver::SetClipboardText("");
      ASSERT_TRUE(SameText(page.Text(IDC_INPUT), m_text));
      scenario(dlg, main, page);
    });
  }

  // The byte offset of the first GBK character at or after `from`.
  std::size_t GbkCharacterAfter(std::size_t from) const { return m_text.find(Gbk("行"), from); }

  const std::string m_text = MegabyteOfLines();
};

TEST_F(LargeTextTest, EnterInsertsALineBreakWhereTheCaretIs) {
  WithMegabyte([&](CMainDlg& dlg, Driver& main, Driver& page) {
    // At the end, after the last line's own break.
    page.MoveCaretToEnd(IDC_INPUT);
    page.Type(IDC_INPUT, "a\nb");
    std::string expected = m_text + "a\r\nb";
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(expected)));
    EXPECT_EQ(page.Text(IDC_OUTPUT).substr(page.Text(IDC_OUTPUT).size() - 10), "61,d,a,62,");

    // In the middle, just before a GBK character.
    const std::size_t middle = GbkCharacterAfter(m_text.size() / 2);
    CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).SetSel(static_cast<int>(middle), static_cast<int>(middle));
    page.Press(IDC_INPUT, Key::Enter);
    expected.insert(middle, "\r\n");
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
    EXPECT_TRUE(SameText(g_sharedText, expected));
    EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(static_cast<int>(middle) + 2, static_cast<int>(middle) + 2)));

    // The line break is one character: Backspace takes both bytes.
    page.Press(IDC_INPUT, Key::Backspace);
    expected.erase(middle, 2);
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
    EXPECT_TRUE(main.IsVisible(IDC_TAB)) << "Enter ended the window";
  });
}

TEST_F(LargeTextTest, LongTextsShowOnManyLinesWithAScrollBar) {
  WithMegabyte([&](CMainDlg&, Driver&, Driver& page) {
    const Driver::EditView input = page.View(IDC_INPUT);
    const Driver::EditView output = page.View(IDC_OUTPUT);
    // Every "\r\n" starts a line of the input; the codes, one line of text, wrap.
    std::size_t breaks = 0;
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at + 2)) ++breaks;
    EXPECT_GE(static_cast<std::size_t>(input.lines), breaks + 1);
    EXPECT_GT(output.lines, 10000);
    for (const Driver::EditView& view : {input, output}) {
      EXPECT_TRUE(view.scrollBar);
      EXPECT_GT(view.visibleLines, 1);
      EXPECT_LT(view.visibleLines, view.lines);
      // The program's own write shows the text from its start.
      EXPECT_EQ(view.firstVisible, 0);
      EXPECT_EQ(view.caretLine, 0);
    }
  });
}

TEST_F(LargeTextTest, TheBoxScrollsToKeepTheCaretInView) {
  WithMegabyte([&](CMainDlg& dlg, Driver&, Driver& page) {
    auto caretShows = [](const Driver::EditView& v) {
      return v.caretLine >= v.firstVisible && v.caretLine < v.firstVisible + v.visibleLines;
    };
    page.MoveCaretToEnd(IDC_INPUT);
    Driver::EditView view = page.View(IDC_INPUT);
    EXPECT_EQ(view.caretLine, view.lines - 1);
    EXPECT_TRUE(caretShows(view));

    // Down past the last line that shows scrolls one line at a time.
    CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).SetSel(0, 0);
    EXPECT_EQ(page.View(IDC_INPUT).firstVisible, 0);
    const int visible = page.View(IDC_INPUT).visibleLines;
    for (int i = 0; i < visible + 2; ++i) page.Press(IDC_INPUT, Key::Down);
    view = page.View(IDC_INPUT);
    EXPECT_EQ(view.caretLine, visible + 2);
    EXPECT_EQ(view.firstVisible, 3);
    EXPECT_TRUE(caretShows(view));

    // Typing far down the text, after a selection that scrolled nothing.
    const int middle = static_cast<int>(GbkCharacterAfter(m_text.size() / 2));
    CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).SetSel(middle, middle, true);
    EXPECT_EQ(page.View(IDC_INPUT).firstVisible, 3);
    page.Type(IDC_INPUT, "x");
    view = page.View(IDC_INPUT);
    EXPECT_GT(view.firstVisible, 1000);
    EXPECT_TRUE(caretShows(view));
    // EM_SCROLLCARET brings the caret into view after a selection that did not.
    CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).SetSel(0, 0, true);
    EXPECT_GT(page.View(IDC_INPUT).firstVisible, 1000);
    CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).ScrollCaret();
    EXPECT_EQ(page.View(IDC_INPUT).firstVisible, 0);
  });
}

TEST_F(LargeTextTest, SelectionSpeaksGbkBytes) {
  WithMegabyte([&](CMainDlg& dlg, Driver&, Driver& page) {
    CEdit input(dlg.m_charCodePage.GetDlgItem(IDC_INPUT));
    const int size = static_cast<int>(m_text.size());
    const int gbk = static_cast<int>(GbkCharacterAfter(m_text.size() / 2));  // "行": two bytes
    const int lineBreak = static_cast<int>(m_text.find("\r\n", m_text.size() / 2));
    struct Case {
      const char* name;
      int start, end;
      std::pair<int, int> selection;
    };
    const Case cases[] = {
        {"all of it", 0, -1, {0, size}},
        {"a GBK character in the middle", gbk, gbk + 2, {gbk, gbk + 2}},
        {"inside a GBK character: to the end of it", gbk + 1, gbk + 1, {gbk + 2, gbk + 2}},
        {"inside a line break: after it", lineBreak + 1, lineBreak + 1, {lineBreak + 2, lineBreak + 2}},
        {"backwards", gbk + 2, gbk, {gbk, gbk + 2}},
        {"past the end", size + 5, size + 9, {size, size}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      input.SetSel(c.start, c.end);
      EXPECT_EQ(page.Selection(IDC_INPUT), c.selection);
    }
    // The arrows step over a GBK character and over a line break whole.
    input.SetSel(gbk + 2, gbk + 2);
    page.Press(IDC_INPUT, Key::Left);
    EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(gbk, gbk)));
    input.SetSel(lineBreak, lineBreak);
    page.Press(IDC_INPUT, Key::Right);
    EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(lineBreak + 2, lineBreak + 2)));
    // A selection gives way to the caret at its start or end.
    input.SetSel(gbk, gbk + 2);
    page.Press(IDC_INPUT, Key::Right);
    EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(gbk + 2, gbk + 2)));
    page.Press(IDC_INPUT, Key::SelectAll);
    EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(0, size)));
  });
}

TEST_F(LargeTextTest, TheUsersCopyCutAndPasteKeys) {
  WithMegabyte([&](CMainDlg& dlg, Driver&, Driver& page) {
    CEdit input(dlg.m_charCodePage.GetDlgItem(IDC_INPUT));
    // Select-all and copy take the whole megabyte, GBK characters and line breaks.
    page.Press(IDC_INPUT, Key::SelectAll);
    page.Press(IDC_INPUT, Key::Copy);
    EXPECT_TRUE(SameText(Driver::ClipboardText(), m_text));

    // Cut of a piece from the middle: one change, converted at once.
    const int from = static_cast<int>(GbkCharacterAfter(m_text.size() / 2));
    const int to = static_cast<int>(m_text.find("\r\n", static_cast<std::size_t>(from)) + 2);
    const std::string piece = m_text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    input.SetSel(from, to);
    page.Press(IDC_INPUT, Key::Cut);
    EXPECT_EQ(Driver::ClipboardText(), piece);
    std::string expected = m_text;
    expected.erase(static_cast<std::size_t>(from), piece.size());
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
    EXPECT_TRUE(SameText(g_sharedText, expected));
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(expected)));

    // Pasted back at the start.
    input.SetSel(0, 0);
    page.Press(IDC_INPUT, Key::Paste);
    expected.insert(0, piece);
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(expected)));
    EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(static_cast<int>(piece.size()), static_cast<int>(piece.size()))));

    // A character GBK lacks arrives as its four-byte code.
    Driver::SetClipboardText(Gbk("中") + GbkFromUtf8("\xF0\x9F\x98\x80"));
    page.MoveCaretToEnd(IDC_INPUT);
    page.Press(IDC_INPUT, Key::Paste);
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected + Gbk("中") + "\x94\x39\xFC\x36"));

    // Select-all and paste replace the whole megabyte.
    Driver::SetClipboardText("xyz");
    page.Press(IDC_INPUT, Key::SelectAll);
    page.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(page.Text(IDC_INPUT), "xyz");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "78,79,7a,");
  });
}

TEST_F(LargeTextTest, UndoFromTheEditMenu) {
  WithMegabyte([&](CMainDlg& dlg, Driver& main, Driver& page) {
    CEdit input(dlg.m_charCodePage.GetDlgItem(IDC_INPUT));
    // The pasted text was the program's write: nothing to undo.
    EXPECT_FALSE(input.CanUndo());
    main.ChooseMenu(ID_EDIT_UNDO);
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), m_text));

    struct Case {
      const char* name;
      std::function<void()> act;
    };
    const int middle = static_cast<int>(GbkCharacterAfter(m_text.size() / 2));
    const Case cases[] = {
        {"typing at the end", [&] {
           page.MoveCaretToEnd(IDC_INPUT);
           page.Type(IDC_INPUT, Gbk("再见") + "!");
         }},
        {"typing in the middle", [&] {
           input.SetSel(middle, middle);
           page.Type(IDC_INPUT, "abc");
         }},
        {"deleting a GBK character in the middle", [&] {
           input.SetSel(middle, middle);
           page.Press(IDC_INPUT, Key::Delete);
         }},
        {"cutting everything", [&] {
           page.Press(IDC_INPUT, Key::SelectAll);
           page.Press(IDC_INPUT, Key::Cut);
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      c.act();
      const std::string changed = page.Text(IDC_INPUT);
      EXPECT_NE(changed, m_text);
      EXPECT_TRUE(input.CanUndo());
      main.ChooseMenu(ID_EDIT_UNDO);
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), m_text));
      EXPECT_TRUE(SameText(g_sharedText, m_text));
      EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(m_text)));
      // EM_UNDO once more takes the undo back.
      ASSERT_TRUE(input.CanUndo());
      EXPECT_TRUE(input.Undo());
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), changed));
      EXPECT_TRUE(input.Undo());
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), m_text));
    }
  });
}

TEST_F(LargeTextTest, TheOutputBoxTakesTypingUntilTheNextConversion) {
  WithMegabyte([&](CMainDlg&, Driver& main, Driver& page) {
    const std::string codes = CharsToCodes(m_text);
    page.MoveCaretToEnd(IDC_OUTPUT);
    page.Type(IDC_OUTPUT, "zz\n");
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), codes + "zz\r\n"));
    // Only the input is converted and shared.
    EXPECT_TRUE(SameText(g_sharedText, m_text));
    main.ChooseMenu(ID_EDIT_UNDO);
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), codes));

    page.Type(IDC_OUTPUT, "q");
    page.Press(IDC_OUTPUT, Key::SelectAll);
    page.Press(IDC_OUTPUT, Key::Backspace);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
    // The next keystroke in the input converts it again.
    page.MoveCaretToEnd(IDC_INPUT);
    page.Type(IDC_INPUT, "A");
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), codes + "41,"));
  });
}

// The program's own writes of the boxes raise no EN_CHANGE: Clear empties both boxes
// and keeps the shared text, which a change of the input would have replaced.
TEST_F(LargeTextTest, TheProgramsWritesRaiseNoChange) {
  struct Case {
    const char* name;
    int tab;
    CTextPage& (*page)(CMainDlg&);
  };
  const Case cases[] = {
      {"character-code page", 0, [](CMainDlg& d) -> CTextPage& { return d.m_charCodePage; }},
      {"case page", 1, [](CMainDlg& d) -> CTextPage& { return d.m_casePage; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    g_sharedText = m_text;
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, c.tab);
      Driver page(c.page(dlg));
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), m_text));
      page.Click(IDC_CLEAR);
      EXPECT_EQ(page.Text(IDC_INPUT), "");
      EXPECT_EQ(page.Text(IDC_OUTPUT), "");
      EXPECT_TRUE(SameText(g_sharedText, m_text));
      // Turning away and back writes the megabyte again, and converts it once.
      main.ClickTab(IDC_TAB, 1 - c.tab);
      main.ClickTab(IDC_TAB, c.tab);
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), m_text));
      EXPECT_FALSE(CEdit(c.page(dlg).GetDlgItem(IDC_INPUT)).CanUndo());
    });
  }
}

}  // namespace
