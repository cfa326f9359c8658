// What the Qt program paints, read from its pixels as a user sees them: the ASCII
// table's control codes, which all look alike.
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "framework/Dialog.h"
#include "framework/ListCtrl.h"
#include "framework/qt/QtBackend.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"

namespace {

QWidget& WidgetOf(WindowHandle handle) {
  qtbackend::Window* window = qtbackend::Window::From(handle);
  EXPECT_NE(window, nullptr);
  return *window->widget();
}

class PaintingTest : public UiScenario {};

// Every control code shows as the font shows one it has no glyph for, in the table as
// in a list view on Windows: the line feed was "…", and the tab, form feed and carriage
// return showed nothing. The list's texts stay the codes' own bytes.
TEST_F(PaintingTest, EveryControlCodeOfTheTableShowsAlike) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    int tables = 0;
    hooks::SetModalHook([&](CDialog& table) {
      ++tables;
      Driver::ProcessEvents();
      CListCtrl list(table.GetDlgItem(IDC_TABLE_LIST));
      auto& view = dynamic_cast<QTreeWidget&>(WidgetOf(table.GetDlgItem(IDC_TABLE_LIST)));
      const auto cell = [&](int code) {
        return view.viewport()->grab(view.visualRect(view.model()->index(code, 0))).toImage();
      };
      const QImage other = cell(11);
      for (const int code : {1, 9, 10, 12, 13, 14}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(list.GetItemText(code, 0), std::string(1, static_cast<char>(code)));
        EXPECT_TRUE(cell(code) == other) << "drawn unlike code 11";
      }
    });
    Driver(dlg.m_charCodePage).Click(IDC_ASCII_TABLE);
    EXPECT_EQ(tables, 1);
  });
}

}  // namespace
