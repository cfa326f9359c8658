// The README's pictures of Tarvik: the real main window and ASCII table, run in-process
// and driven by the test driver as a user would drive them, then saved into the folder
// that TARVIK_SCREENSHOT_DIR names (scripts/screenshots sets it to docs/screenshots):
// on Qt's offscreen platform, painted by Qt; on Windows (under Wine), as the screen
// shows the window. The pictures of the text boxes are taken on both backends; the
// others on Qt.
//
//   charcode.png     tab 0 with "Hello, 中文" typed, in hexadecimal
//   case.png         tab 1 with the same text, upper and lower case swapped
//   radix.png        tab 2 with 255 typed
//   ascii-table.png  the ASCII table, opened by the character-code page's button
//   textbox-qt.png, textbox-windows.png
//                    a long text typed on tab 0, wrapping in both boxes, part of it
//                    selected
//   composition-qt.png, composition-windows.png
//                    the same text with pinyin being composed at the caret, as an input
//                    method sends it
//   coding-qt.png, coding-windows.png
//                    tab 3 with UTF-8 codes typed, one of them no character (marked and
//                    named), and two codes selected, whose characters 文字 marks
//
// Each picture is taken only after the window shows the expected result, so a picture
// never shows a program that does not work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "packaging/screenshots/Pictures.h"
#include "res/resource.h"
#include "ui/MainDlg.h"

namespace {

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TARVIK_SCREENSHOT_DIR");
    ASSERT_TRUE(dir && *dir) << "TARVIK_SCREENSHOT_DIR names no folder";
    m_dir = dir;
    std::filesystem::create_directories(m_dir);
    g_sharedText.clear();
    g_separator = ",";
    g_codeRadix = 3;
    g_caseMode = 2;
    Driver::SetClipboardText("");
  }
  void TearDown() override { hooks::SetModalHook({}); }

  // Saves the top-level window of `window` as it shows now into NAME's picture.
  void Save(const CWnd& window, const std::string& name) {
    Driver::ProcessEvents();
    ASSERT_TRUE(pictures::Save(window, m_dir / name)) << name;
  }

  // The application object, as the program has one: the main window's icons come from it.
  CWinApp m_app;
  std::filesystem::path m_dir;
};

TEST_F(Screenshots, EachTabAndTheAsciiTable) {
  const std::string sample = GbkFromUtf8("Hello, 中文");
  CMainDlg dlg;
  m_app.m_pMainWnd = &dlg;
  RunModal(dlg, [&] {
    Driver main(dlg);

    Driver charCodes(dlg.m_charCodePage);
    charCodes.Type(IDC_INPUT, sample);
    ASSERT_EQ(charCodes.Text(IDC_OUTPUT), "48,65,6c,6c,6f,2c,20,d6d0,cec4,");
    Save(dlg, "charcode");

    int tables = 0;
    hooks::SetModalHook([&](CDialog& table) {
      ++tables;
      ASSERT_EQ(table.GetTemplateId(), static_cast<unsigned>(IDD_ASCII_TABLE));
      Save(table, "ascii-table");
    });
    charCodes.Click(IDC_ASCII_TABLE);
    hooks::SetModalHook({});
    ASSERT_EQ(tables, 1);

    main.ClickTab(IDC_TAB, 1);
    Driver letterCase(dlg.m_casePage);
    ASSERT_EQ(letterCase.Text(IDC_INPUT), sample);
    ASSERT_EQ(letterCase.Text(IDC_OUTPUT), GbkFromUtf8("hELLO, 中文"));
    Save(dlg, "case");

    main.ClickTab(IDC_TAB, 2);
    Driver radix(dlg.m_radixPage);
    radix.Type(IDC_NUMBER, "255");
    ASSERT_EQ(radix.Text(IDC_BINARY), "11111111");
    ASSERT_EQ(radix.Text(IDC_OCTAL), "377");
    ASSERT_EQ(radix.Text(IDC_HEX), "ff");
    ASSERT_EQ(radix.Text(IDC_CUSTOM), "1103");
    Save(dlg, "radix");
  });
  m_app.m_pMainWnd = nullptr;
}

TEST_F(Screenshots, ALongTextWithASelectionAndAComposition) {
  const std::string sample = GbkFromUtf8(
      "Tarvik 把文本的每个字符变成它的编码：二进制、八进制、十进制或十六进制，"
      "一个中文字符是一个 16 位的 GBK 编码，一个英文字母是一个字节。"
      "长的文本在框里自动换行，不会被截断；选中的部分以高亮显示，"
      "输入法正在拼写的文字显示在光标处，加下划线，选好以后才成为文本。"
      "复制按钮把转换后的编码放到剪贴板上，文件菜单把它保存到磁盘上。");
  const std::string selected = GbkFromUtf8("二进制、八进制、十进制或十六进制");
  const std::string before = GbkFromUtf8("一个");
  CMainDlg dlg;
  m_app.m_pMainWnd = &dlg;
  RunModal(dlg, [&] {
    Driver charCodes(dlg.m_charCodePage);
    charCodes.Type(IDC_INPUT, sample);
    ASSERT_EQ(charCodes.Text(IDC_OUTPUT).substr(0, 21), "54,61,72,76,69,6b,20,");
    ASSERT_GT(charCodes.View(IDC_OUTPUT).lines, charCodes.View(IDC_OUTPUT).visibleLines);
    ASSERT_GT(charCodes.View(IDC_INPUT).lines, 1);

    // The selection made as the user makes it (Shift+Right over its 16 characters), so
    // that the output box lights up the selection's codes.
    const auto from = static_cast<int>(sample.find(selected));
    CEdit input(dlg.m_charCodePage.GetDlgItem(IDC_INPUT));
    input.SetSel(from, from);
    for (int i = 0; i < 16; ++i) charCodes.Press(IDC_INPUT, Key::ShiftRight);
    ASSERT_EQ(charCodes.Selection(IDC_INPUT),
              (std::pair<int, int>{from, from + static_cast<int>(selected.size())}));
    ASSERT_TRUE(charCodes.HasFocus(IDC_INPUT));
    Save(dlg, std::string("textbox-") + pictures::kBackend);

    // The caret before the second sentence's first word, composing "中文".
    const auto at = static_cast<int>(sample.find(before, sample.find(selected)));
    // Put there by the arrow keys, so that the link follows the caret as it does for
    // the user.
    input.SetSel(at, at);
    charCodes.Press(IDC_INPUT, Key::Right);
    charCodes.Press(IDC_INPUT, Key::Left);
    ASSERT_EQ(charCodes.Selection(IDC_INPUT), (std::pair<int, int>{at, at}));
    ASSERT_TRUE(pictures::Compose(input, "zhong'wen"));
    ASSERT_EQ(charCodes.Text(IDC_INPUT), sample) << "nothing is typed while composing";
    Save(dlg, std::string("composition-") + pictures::kBackend);
  });
  m_app.m_pMainWnd = nullptr;
}

TEST_F(Screenshots, TheCodingPageWithABadCodeAndALink) {
  const std::string codes = "e4b8ad,e69687,ff,f09f9880,41,";
  CMainDlg dlg;
  m_app.m_pMainWnd = &dlg;
  RunModal(dlg, [&] {
    Driver main(dlg);
    main.ClickTab(IDC_TAB, 3);
    Driver coding(dlg.m_codingPage);
    coding.ChooseItem(IDC_ENCODING, 3);
    ASSERT_EQ(coding.Text(IDC_ENCODING), "UTF-8");
    coding.Type(IDC_OUTPUT, codes);
    ASSERT_EQ(coding.Text(IDC_INPUT), GbkFromUtf8("中文😀A"));
    ASSERT_EQ(coding.Text(IDC_STATUS), GbkFromUtf8("第 3 个代码 ff 不是 UTF-8 字符"));
    // The first two codes selected: 中文 is marked in 文字.
    coding.Press(IDC_OUTPUT, Key::Home);
    for (int i = 0; i < 13; ++i) coding.Press(IDC_OUTPUT, Key::ShiftRight);
    ASSERT_EQ(coding.Selection(IDC_OUTPUT), (std::pair<int, int>{0, 13}));
    Save(dlg, std::string("coding-") + pictures::kBackend);
  });
  m_app.m_pMainWnd = nullptr;
}

}  // namespace
