// A field's length is never cut short without a word: the toolkits' default limit of
// 32,767 characters is lifted, so a field with no limit of the program's takes a text
// of any length.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "framework/testing/Hooks.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

// Not under Wine: its edit control takes minutes to lay out a line of 40,000
// characters.
#ifndef _WIN32

class FieldLimitTest : public UiScenario {};

TEST_F(FieldLimitTest, FieldsTakeTextsBeyondTheToolkitsDefaultLimit) {
  // 40,000 characters, one of them a GBK character: beyond 32,767.
  const std::string separator = std::string(19999, '-') + Gbk("分") + std::string(20000, '|');
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "A");
    hooks::SetModalHook([&](CDialog& dialog) {
      Driver separatorDlg(dialog);
      Driver::SetClipboardText(separator);
      separatorDlg.Press(IDC_SEPARATOR, Key::SelectAll);
      separatorDlg.Press(IDC_SEPARATOR, Key::Paste);
      separatorDlg.Click(IDOK);
    });
    main.Click(IDC_SET_SEPARATOR);
    hooks::SetModalHook({});
    EXPECT_EQ(g_separator, separator);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41" + separator);

    // The number field: 40,000 digits, taken whole (and shown as 4294967295).
    main.ClickTab(IDC_TAB, 2);
    Driver radix(dlg.m_radixPage);
    const std::string digits(40000, '9');
    Driver::SetClipboardText(digits);
    radix.Press(IDC_NUMBER, Key::Paste);
    EXPECT_EQ(radix.Text(IDC_NUMBER), digits);
    EXPECT_EQ(radix.Text(IDC_HEX), "ffffffff");
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

#endif  // !_WIN32

}  // namespace
