// Paste keeps every character of the clipboard's text but zero characters, as Open
// keeps every byte of a file but zero bytes. (On Windows a clipboard text ends at its
// zero by its format, so this is the Linux clipboard's case.)
#include <gtest/gtest.h>

#include <string>

#include "framework/testing/ClipboardWatch.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

class PasteZerosTest : public UiScenario {};

TEST_F(PasteZerosTest, PasteDropsOnlyTheZeros) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    SetClipboardUnicodeText(std::u16string(u"a\0b\0\0中", 6));
    main.ChooseMenu(ID_EDIT_PASTE);
    EXPECT_EQ(page.Text(IDC_INPUT), Gbk("ab中"));
    EXPECT_EQ(page.Text(IDC_OUTPUT), "61,62,d6d0,");
    EXPECT_EQ(g_sharedText, Gbk("ab中"));
  });
}

}  // namespace
