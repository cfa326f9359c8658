// The README's pictures of Tarvik: the real main window and ASCII table, run in-process
// on Qt's offscreen platform and driven by the test driver as a user would drive them,
// then painted into PNG files of the folder that TARVIK_SCREENSHOT_DIR names
// (scripts/screenshots sets it to docs/screenshots).
//
//   charcode.png     tab 0 with "Hello, 中文" typed, in hexadecimal
//   case.png         tab 1 with the same text, upper and lower case swapped
//   radix.png        tab 2 with 255 typed
//   ascii-table.png  the ASCII table, opened by the character-code page's button
//
// Each picture is taken only after the window shows the expected result, so a picture
// never shows a program that does not work.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "framework/Dialog.h"
#include "framework/Hooks.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "ui/MainDlg.h"

namespace {

// The Qt backend's window handle is the window's QWidget.
QWidget* WidgetOf(const CWnd& window) {
  return reinterpret_cast<QWidget*>(window.GetSafeHwnd());
}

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

  // Paints the top-level window of `window` as it shows now into NAME.png.
  void Save(const CWnd& window, const char* name) {
    Driver::ProcessEvents();
    QWidget* widget = WidgetOf(window);
    ASSERT_NE(widget, nullptr);
    const QImage image = widget->window()->grab().toImage();
    ASSERT_FALSE(image.isNull()) << name;
    const std::filesystem::path path = m_dir / (std::string(name) + ".png");
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG")) << path;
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

}  // namespace
