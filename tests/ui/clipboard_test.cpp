// The clipboard as other programs share it: Paste takes a Unicode program's text
// whatever the system's language, and Copy replaces the clipboard's text in one step,
// so a program watching the clipboard never finds it empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/ClipboardWatch.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

class ClipboardTest : public UiScenario {};

TEST_F(ClipboardTest, PasteOfAUnicodeProgramsTextOnASystemOfAnotherLanguage) {
  struct Case {
    const char* name;
    std::u16string clipboard;
    const char* codes;  // the character codes the page shows for the pasted text
  };
  const Case cases[] = {
      {"Chinese", u"中文", "d6d0,cec4,"},
      {"Chinese among ASCII, line break kept", u"A中\r\nb", "41,d6d0,d,a,62,"},
      {"a character GBK lacks is its GB18030 four-byte code, as typed", u"a\u0E01b", "61,8132,ce39,62,"},
      {"a character beyond 16 bits too", u"x\U0001F600", "78,9439,fc36,"},
      {"the first character of Extension B", u"\U00020000", "9532,8236,"},
      {"Chinese punctuation", u"\uFF0C\u3002", "a3ac,a1a3,"},
  };
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SetClipboardUnicodeText(c.clipboard);
      main.ChooseMenu(ID_EDIT_PASTE);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.codes);
    }
  });
}

TEST_F(ClipboardTest, CopyNeverLeavesTheClipboardEmpty) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "AB");
    struct Way {
      const char* name;
      std::function<void()> copy;
    };
    const Way ways[] = {
        {"Edit -> 复制", [&] { main.ChooseMenu(ID_EDIT_COPY); }},
        {"the page's 复制 button", [&] { page.Click(IDC_COPY); }},
        {"Edit -> 剪切", [&] { main.ChooseMenu(ID_EDIT_CUT); }},
    };
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      Driver::SetClipboardText(Gbk("旧的"));
      if (page.Text(IDC_INPUT).empty()) page.Type(IDC_INPUT, "AB");
      const std::vector<std::string> seen = ClipboardTextsSeenDuring(way.copy);
      ASSERT_FALSE(seen.empty());
      for (const std::string& text : seen) EXPECT_EQ(text, "41,42,");
      EXPECT_EQ(Driver::ClipboardText(), "41,42,");
    }
  });
}

}  // namespace
