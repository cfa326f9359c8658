// What every scenario on the real main window starts from: the conversion settings at
// their start-up values, an empty clipboard, and hooks that answer message boxes and
// file dialogs and catch web addresses, so that nothing waits for a person or starts a
// browser. What they were asked is kept for the test to look at.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/Types.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "ui/MainDlg.h"

class UiScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    Driver::SetClipboardText("");
    hooks::SetMessageBoxHook([this](const hooks::MessageBoxRequest& request) {
      m_messageBoxes.push_back(request);
      return IDOK;
    });
    hooks::SetFileDialogHook([this](const hooks::FileDialogRequest& request) {
      m_fileDialogs.push_back(request);
      return std::nullopt;  // Cancel, unless a test answers otherwise
    });
    hooks::SetOpenUrlHook(
        [this](const hooks::OpenUrlRequest& request) { m_openedUrls.push_back(request); });
  }

  void TearDown() override {
    hooks::SetMessageBoxHook({});
    hooks::SetFileDialogHook({});
    hooks::SetOpenUrlHook({});
    hooks::SetModalHook({});
    ResetSettings();
  }

  // The conversion settings as the program starts with them.
  static void ResetSettings() {
    g_sharedText.clear();
    g_separator = ",";
    g_codeRadix = 3;
    g_caseMode = 2;
  }

  // Runs a fresh main window with `scenario` inside its modal run, as the program's
  // start-up runs it; `main` drives the window itself (tabs, menu, its buttons).
  // Returns how the run ended.
  int OnMainWindow(const std::function<void(CMainDlg& dlg, Driver& main)>& scenario) {
    CMainDlg dlg;
    m_app.m_pMainWnd = &dlg;
    const int result = RunModal(dlg, [&] {
      Driver main(dlg);
      scenario(dlg, main);
    });
    m_app.m_pMainWnd = nullptr;
    return result;
  }

  // The application object, as the program has one for its whole run: the main
  // window's icons come from it.
  CWinApp m_app;

  std::vector<hooks::MessageBoxRequest> m_messageBoxes;
  std::vector<hooks::FileDialogRequest> m_fileDialogs;
  std::vector<hooks::OpenUrlRequest> m_openedUrls;
};

// The program's text (GBK bytes) of a UTF-8 literal.
inline std::string Gbk(std::string_view utf8) { return GbkFromUtf8(utf8); }
