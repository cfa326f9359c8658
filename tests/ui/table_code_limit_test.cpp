// The ASCII table's code field holds three bytes. A key typed past them is refused
// with a beep only, as Windows' edit does, and the field goes on taking keys; a paste
// that would make it longer is refused whole with a message, and the field and the
// table stay as they were; a paste that fits is taken whole, and the table's own check
// answers it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/Dialog.h"
#include "framework/testing/Hooks.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/AsciiTableDlg.h"
#include "ui/MainDlg.h"

namespace {

class TableCodeLimitTest : public UiScenario {};

TEST_F(TableCodeLimitTest, WhatWouldPassTheFieldsLengthIsRefused) {
  struct Case {
    const char* name;
    const char* typed;    // typed into the empty field first
    bool selectAll;       // the paste replaces the whole field, else goes at its end
    std::string pasted;
    const char* field;    // what the field holds at the end
    int filter;           // the rows listed at the end
    unsigned message;     // the one message shown, 0 for none
  };
  const Case cases[] = {
      // A key past the length only beeps: no message (nothing is pasted after it).
      {"a fourth digit typed", "1245", false, "", "124", 124, 0},
      {"four digits into the empty field", "", false, "1234", "", 0, IDS_TEXT_BOX_LIMIT},
      {"two digits after two", "12", false, "34", "12", 12, IDS_TEXT_BOX_LIMIT},
      {"four digits over a selected code", "100", true, "1000", "100", 100, IDS_TEXT_BOX_LIMIT},
      // Two characters, four bytes: the limit counts bytes, as the code page has them.
      {"two GBK characters", "", false, Gbk("中文"), "", 0, IDS_TEXT_BOX_LIMIT},
      {"a long paste", "7", false, std::string(10000, '1'), "7", 7, IDS_TEXT_BOX_LIMIT},
      {"the third digit", "12", false, "7", "127", 127, 0},
      {"a code over a selected one", "3", true, "65", "65", 65, 0},
      // It fits, so the table's check answers it: out of the table, the field emptied.
      {"three digits out of the table", "", false, "999", "", 0, IDS_NOT_A_CODE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    int runs = 0;
    OnMainWindow([&](CMainDlg& dlg, Driver&) {
      hooks::SetModalHook([&](CDialog& dialog) {
        ++runs;
        auto& table = static_cast<CAsciiTableDlg&>(dialog);
        Driver filter(dialog);
        filter.Type(IDC_CODE, c.typed);
        Driver::SetClipboardText(c.pasted);
        if (c.selectAll) filter.Press(IDC_CODE, Key::SelectAll);
        filter.Press(IDC_CODE, Key::Paste);
        EXPECT_EQ(filter.Text(IDC_CODE), c.field);
        EXPECT_EQ(table.m_list.GetItemCount(), static_cast<int>(TableRows(c.filter).size()));
        EXPECT_EQ(table.m_list.GetItemText(0, 3), TableRow(c.filter)[3]);
        // The field goes on taking keys.
        filter.Press(IDC_CODE, Key::SelectAll);
        filter.Type(IDC_CODE, "9");
        EXPECT_EQ(filter.Text(IDC_CODE), "9");
        dialog.EndDialog(IDCANCEL);
      });
      Driver(dlg.m_charCodePage).Click(IDC_ASCII_TABLE);
      hooks::SetModalHook({});
    });
    EXPECT_EQ(runs, 1);
    if (c.message == 0) {
      EXPECT_TRUE(m_messageBoxes.empty());
    } else {
      ASSERT_EQ(m_messageBoxes.size(), 1u);
      EXPECT_EQ(m_messageBoxes[0].text, LoadResourceString(c.message));
    }
  }
}

}  // namespace
