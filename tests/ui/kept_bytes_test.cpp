// The text boxes keep every byte the user loads and break the lines as the text has
// them: a byte that is no GBK character (a lead byte without its trail byte) stays
// the byte it is through Open, the keys, Copy, Cut, Paste and Undo, and takes the byte
// after it into its code; a lone "\n" and a lone "\r" end a line as "\r\n" does, for
// the caret and the keys, and stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/file_scenario.h"
#include "ui/MainDlg.h"

namespace {

class KeptBytesTest : public FileScenario {};

// Lines: "ab" ended by "\n", "c" and a broken lead byte ended by "\r", "X" ended by
// "\r\n", and "end".
const std::string kText = "ab\nc\xB0\rX\r\nend";

TEST_F(KeptBytesTest, BrokenBytesStayThroughTheClipboardAndUndo) {
  Choose(FileWith("bytes.txt", kText));
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ChooseMenu(ID_FILE_OPEN);
    Driver page(dlg.m_charCodePage);
    EXPECT_EQ(page.Text(IDC_INPUT), kText);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "61,62,a,63,b00d,58,d,a,65,6e,64,");

    // Ctrl+A and Ctrl+C, then Ctrl+V at the end: the bytes come back as they went.
    page.Press(IDC_INPUT, Key::SelectAll);
    page.Press(IDC_INPUT, Key::Copy);
    page.MoveCaretToEnd(IDC_INPUT);
    page.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(page.Text(IDC_INPUT), kText + kText);
    EXPECT_EQ(page.Text(IDC_OUTPUT), CharsToCodes(kText + kText));
    page.Press(IDC_INPUT, Key::Undo);
    EXPECT_EQ(page.Text(IDC_INPUT), kText);

    // The broken byte cut out with its neighbours and pasted at the start; then the
    // Edit menu's Paste, which takes the whole input.
    CEdit input(dlg.m_charCodePage.GetDlgItem(IDC_INPUT));
    input.SetSel(3, 6);
    page.Press(IDC_INPUT, Key::Cut);
    EXPECT_EQ(page.Text(IDC_INPUT), "ab\nX\r\nend");
    input.SetSel(0, 0);
    page.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(page.Text(IDC_INPUT), "c\xB0\rab\nX\r\nend");
    page.Press(IDC_INPUT, Key::Undo);
    EXPECT_EQ(page.Text(IDC_INPUT), "ab\nX\r\nend");
    main.ChooseMenu(ID_EDIT_PASTE);
    EXPECT_EQ(page.Text(IDC_INPUT), "c\xB0\r");
    EXPECT_EQ(g_sharedText, "c\xB0\r");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "63,b00d,");
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(KeptBytesTest, LoneLineFeedsAndCarriageReturnsBreakTheLines) {
  Choose(FileWith("lines.txt", kText));
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ChooseMenu(ID_FILE_OPEN);
    Driver page(dlg.m_charCodePage);
    EXPECT_EQ(page.View(IDC_INPUT).lines, 4);

    struct Step {
      const char* name;
      Key key;
      std::pair<int, int> selection;  // after the key
      int line;                       // of the caret
    };
    // From the start of the text, one key after another.
    const Step steps[] = {
        {"End: before the lone \\n", Key::End, {2, 2}, 0},
        {"Right: over it to the next line", Key::Right, {3, 3}, 1},
        {"End: before the lone \\r, after the broken byte", Key::End, {5, 5}, 1},
        {"Home", Key::Home, {3, 3}, 1},
        {"Down: the third line", Key::Down, {6, 6}, 2},
        {"Down: the last line", Key::Down, {9, 9}, 3},
        {"End", Key::End, {12, 12}, 3},
        {"Up: the end of the shorter third line", Key::Up, {7, 7}, 2},
        {"Left", Key::Left, {6, 6}, 2},
        {"Left: over the lone \\r", Key::Left, {5, 5}, 1},
        {"Left: over the broken byte, one character", Key::Left, {4, 4}, 1},
        {"Backspace: the c", Key::Backspace, {3, 3}, 1},
        {"Backspace: the lone \\n", Key::Backspace, {2, 2}, 0},
    };
    CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).SetSel(0, 0);
    for (const Step& step : steps) {
      page.Press(IDC_INPUT, step.key);
      EXPECT_EQ(page.Selection(IDC_INPUT), step.selection) << step.name;
      EXPECT_EQ(page.View(IDC_INPUT).caretLine, step.line) << step.name;
    }
    EXPECT_EQ(page.Text(IDC_INPUT), "ab\xB0\rX\r\nend");
    EXPECT_EQ(page.View(IDC_INPUT).lines, 3);

    // Enter types "\r\n", whatever breaks the other lines.
    page.Type(IDC_INPUT, "\n");
    EXPECT_EQ(page.Text(IDC_INPUT), "ab\r\n\xB0\rX\r\nend");
    EXPECT_EQ(page.Text(IDC_OUTPUT), CharsToCodes("ab\r\n\xB0\rX\r\nend"));
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

}  // namespace
