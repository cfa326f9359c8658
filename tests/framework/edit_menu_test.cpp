// Every edit shows the framework's one context menu (textbox::EditMenu), the text boxes
// and the single-line fields alike, on every backend: not Qt's line-edit menu (with 重做
// and shortcut texts), not the system edit's. Its items are enabled by the same rules
// and do what they say; a paste from it past a field's limit is refused whole with the
// message. A text box past its limit is told alike, however the paste came: a typed
// key only beeps (no message), anything larger gets the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/testing/Hooks.h"
#include "framework/text/TextBoxController.h"
#include "tests/framework/test_dialogs.h"

namespace {

std::vector<std::string> Texts(const std::vector<Driver::MenuItem>& menu) {
  std::vector<std::string> texts;
  for (const Driver::MenuItem& item : menu) texts.push_back(item.text);
  return texts;
}

// Which items can be chosen ("+"), which not ("-"); a separator is "|".
std::string Enabled(const std::vector<Driver::MenuItem>& menu) {
  std::string flags;
  for (const Driver::MenuItem& item : menu) flags += item.text.empty() ? '|' : item.enabled ? '+' : '-';
  return flags;
}

// 撤消(&U) | 剪切(&T) 复制(&C) 粘贴(&P) 删除(&D) | 全选(&A).
std::vector<std::string> TheFrameworksMenu() {
  std::vector<std::string> texts;
  for (const textbox::MenuItem& item : textbox::EditMenu({})) {
    texts.push_back(item.textId != 0 ? LoadResourceString(item.textId) : std::string());
  }
  return texts;
}

TEST(EditMenu, TheTextBoxShowsTheFrameworksMenu) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    driver.Type(IDC_INPUT, "abc");
    driver.Press(IDC_INPUT, Key::Left);
    Driver::SetClipboardImage();
    const std::vector<Driver::MenuItem> menu = driver.ContextMenu(IDC_INPUT);
    EXPECT_EQ(Texts(menu), TheFrameworksMenu());
    EXPECT_EQ(Enabled(menu), "+|----|+") << "nothing selected, no text to paste";

    driver.Press(IDC_INPUT, Key::SelectAll);
    Driver::SetClipboardText("x");
    EXPECT_EQ(Enabled(driver.ContextMenu(IDC_INPUT, IDS_EDIT_MENU_DELETE)), "+|++++|+");
    EXPECT_EQ(driver.Text(IDC_INPUT), "");
    driver.ContextMenu(IDC_INPUT, IDS_EDIT_MENU_PASTE);
    EXPECT_EQ(driver.Text(IDC_INPUT), "x");
    driver.ContextMenu(IDC_INPUT, IDS_EDIT_MENU_UNDO);
    EXPECT_EQ(driver.Text(IDC_INPUT), "");
    EXPECT_EQ(page.m_seen.size(), 6u) << "each change the user made reported once";
  });
}

TEST(EditMenu, SingleLineFieldsShowTheSameMenu) {
  std::vector<std::string> asked;
  hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
    asked.push_back(request.text);
    return IDOK;
  });
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit(page.GetDlgItem(IDC_NUMBER)).LimitText(3);
    driver.Type(IDC_NUMBER, "12");
    driver.Press(IDC_NUMBER, Key::Left);
    Driver::SetClipboardImage();
    const std::vector<Driver::MenuItem> menu = driver.ContextMenu(IDC_NUMBER);
    EXPECT_EQ(Texts(menu), TheFrameworksMenu());
    EXPECT_EQ(Enabled(menu), "+|----|+");

    Driver::SetClipboardText("34");
    EXPECT_EQ(Enabled(driver.ContextMenu(IDC_NUMBER, IDS_EDIT_MENU_PASTE)), "+|--+-|+");
    EXPECT_EQ(driver.Text(IDC_NUMBER), "12") << "refused whole, not cut to fit";
    EXPECT_EQ(asked, (std::vector<std::string>{LoadResourceString(IDS_TEXT_BOX_LIMIT)}));
    driver.ContextMenu(IDC_NUMBER, IDS_EDIT_MENU_SELECT_ALL);
    EXPECT_EQ(driver.Selection(IDC_NUMBER), std::make_pair(0, 2));
    EXPECT_EQ(Enabled(driver.ContextMenu(IDC_NUMBER, IDS_EDIT_MENU_CUT)), "+|++++|+");
    EXPECT_EQ(driver.Text(IDC_NUMBER), "");
    EXPECT_EQ(Driver::ClipboardText(), "12");

    // A read-only field: copy and select all only.
    CWnd(page.GetDlgItem(IDC_BINARY)).SetWindowText("101");
    CEdit(page.GetDlgItem(IDC_BINARY)).SetSel(0, -1);
    EXPECT_EQ(Enabled(driver.ContextMenu(IDC_BINARY)), "-|-+--|+");
  });
  hooks::SetMessageBoxHook({});
  EXPECT_EQ(asked.size(), 1u);
}

TEST(EditMenu, ATextBoxPastItsLimitTellsAPasteAndNotAKey) {
  std::vector<std::string> asked;
  hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
    asked.push_back(request.text);
    return IDOK;
  });
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit(page.GetDlgItem(IDC_INPUT)).LimitText(3);
    driver.Type(IDC_INPUT, "1234");
    EXPECT_EQ(driver.Text(IDC_INPUT), "123");
    EXPECT_TRUE(asked.empty()) << "a typed key past the limit only beeps";
    driver.Press(IDC_INPUT, Key::Backspace);
    Driver::SetClipboardText("45");
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), "12") << "refused whole, not cut to fit";
    driver.ContextMenu(IDC_INPUT, IDS_EDIT_MENU_PASTE);
    EXPECT_EQ(driver.Text(IDC_INPUT), "12");
    const std::string limit = LoadResourceString(IDS_TEXT_BOX_LIMIT);
    EXPECT_EQ(asked, (std::vector<std::string>{limit, limit})) << "by key and by the menu";
    Driver::SetClipboardText("4");
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), "124");
  });
  hooks::SetMessageBoxHook({});
}

}  // namespace
