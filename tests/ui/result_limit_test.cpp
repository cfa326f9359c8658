// A result too long to make and memory that runs out: the program says so in its own
// words and goes on, and no text the user has is lost.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/engine.h"
#include "framework/Dialog.h"
#include "framework/MessageMap.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

class ResultLimitTest : public UiScenario {};

// The separator as long as its field holds (32,767 bytes) after every code of 33,000
// bytes of text (lines of letters, then Chinese) would make a result of 1.08 GB, more than the program makes (a
// megabyte of text would make 34 GB, refused the same way): the conversion is refused
// with a message, the text stays in the input box and in the shared text, and the
// output box is empty. The case page, whose result is as long as the text, converts
// it; with a short separator again the page converts as before.
TEST_F(ResultLimitTest, HugeSeparatorWithLongTextIsRefusedAndTheTextKept) {
  // Lines of 64 bytes: a long line would take Wine's edit control minutes to lay out.
  std::string text;
  while (text.size() < 33000) text += std::string(64, 'a') + "\r\n";
  text += Gbk("中文");
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "x");
    g_separator.assign(32767, '-');
    Driver::SetClipboardText(text);
    main.ChooseMenu(ID_EDIT_PASTE);

    ASSERT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_messageBoxes[0].text, LoadResourceString(IDS_RESULT_TOO_LONG));
    EXPECT_NE(m_messageBoxes[0].type & 0xF0u, 0u) << "the refusal shows an icon";
    EXPECT_EQ(page.Text(IDC_INPUT), text);
    EXPECT_EQ(g_sharedText, text);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
    std::string storage;
    EXPECT_EQ(dlg.m_charCodePage.ConvertedOutput(storage), "") << "nothing to copy or save";

    main.ClickTab(IDC_TAB, 1);
    EXPECT_EQ(Driver(dlg.m_casePage).Text(IDC_OUTPUT), SwapLetters(text));
    EXPECT_EQ(m_messageBoxes.size(), 1u);

    g_separator = ",";
    main.ChooseMenu(ID_FILE_NEW);
    main.ClickTab(IDC_TAB, 0);
    page.Type(IDC_INPUT, "ab");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "61,62,");
    EXPECT_EQ(m_messageBoxes.size(), 1u);
  });
}

// A dialog whose command runs out of memory.
class OutOfMemoryDialog : public CDialog {
 public:
  OutOfMemoryDialog() : CDialog(IDD_ABOUTBOX) {}
  int m_tries = 0;

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<OutOfMemoryDialog> map(
        {BnClicked(IDOK, &OutOfMemoryDialog::OnRunOutOfMemory)}, CDialog::GetMessageMap());
    return &map;
  }

 private:
  void OnRunOutOfMemory() {
    ++m_tries;
    throw std::bad_alloc();
  }
};

// Out of memory in a command is caught where the command is dispatched: one message in
// the program's words for each time, and the dialog stays and answers the next click.
TEST_F(ResultLimitTest, OutOfMemoryInACommandIsReportedAndTheDialogGoesOn) {
  OutOfMemoryDialog dlg;
  RunModal(dlg, [&] {
    Driver driver(dlg);
    driver.Click(IDOK);
    driver.Click(IDOK);
  });
  EXPECT_EQ(dlg.m_tries, 2);
  ASSERT_EQ(m_messageBoxes.size(), 2u);
  EXPECT_EQ(m_messageBoxes[0].text, LoadResourceString(IDS_OUT_OF_MEMORY));
  EXPECT_NE(m_messageBoxes[0].text, "");
}

}  // namespace
