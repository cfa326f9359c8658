// The Qt view of the multi-line text box: a limit (EM_LIMITTEXT) refuses a paste that
// would pass it whole and says so, and a key that would pass it is not taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Hooks.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "tests/framework/test_dialogs.h"

namespace {

TEST(QtTextBox, ALimitRefusesAPasteWholeWithAMessage) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    std::vector<std::string> asked;
    hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
      asked.push_back(request.text);
      return IDOK;
    });
    CEdit(page.GetDlgItem(IDC_INPUT)).LimitText(6);
    driver.Type(IDC_INPUT, "abcd");
    page.m_seen.clear();

    Driver::SetClipboardText("xyz");
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), "abcd") << "not cut to what fits";
    EXPECT_EQ(asked, (std::vector<std::string>{LoadResourceString(IDS_TEXT_BOX_LIMIT)}));
    EXPECT_TRUE(page.m_seen.empty());

    asked.clear();
    driver.Type(IDC_INPUT, "efg");
    EXPECT_EQ(driver.Text(IDC_INPUT), "abcdef") << "the keys that fit are taken";
    EXPECT_TRUE(asked.empty()) << "a key past the limit only beeps";

    driver.Press(IDC_INPUT, Key::SelectAll);
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), "xyz") << "in place of a selection it fits";
  });
}

}  // namespace
