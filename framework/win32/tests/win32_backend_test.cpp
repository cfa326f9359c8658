// What only the Win32 backend has, on real windows under the program's manifest: the
// modal loop's owner and its own message loop, the system menu and the default
// processing, the clipboard's formats as other programs see them, edit positions in
// characters against the program's bytes, the file API's failures, the common file
// dialog with the program's list, and the common controls of the manifest. What both
// backends do is tested by tests/framework.
#include "framework/win32/Win32.h"

#include <dlgs.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/Clipboard.h"
#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/File.h"
#include "framework/FileDialog.h"
#include "framework/testing/Hooks.h"
#include "framework/Menu.h"
#include "framework/MessageMap.h"
#include "framework/Text.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/framework/test_dialogs.h"

namespace {

// The separator dialog's template: a popup whose template is not visible by itself.
class SmallDialog : public CDialog {
 public:
  SmallDialog() : CDialog(IDD_SEPARATOR) {}
};

// The main window's template, recording the system commands that reach its map and
// passing them on to the default processing as the program does.
class MainWindow : public CDialog {
 public:
  MainWindow() : CDialog(IDD_MAIN_DIALOG) {}
  std::vector<unsigned> m_systemCommands;

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<MainWindow> map{WmSysCommand(&MainWindow::OnSysCommand)};
    return &map;
  }

 private:
  void OnSysCommand(unsigned id, std::intptr_t) {
    m_systemCommands.push_back(id);
    if (id != IDM_ABOUTBOX) Default();
  }
};

// Windows' own modal loop: the dialog is owned by the window it was opened from, which
// is disabled while it runs, and the run's loop delivers what is posted to the dialog.
TEST(ModalLoop, AnOwnedDialogWithItsOwnLoop) {
  MainWindow main;
  const int result = RunModal(main, [&] {
    SmallDialog inner;
    bool ran = false;
    hooks::SetModalHook([&](CDialog& dialog) {
      ran = true;
      HWND hwnd = win32::Hwnd(dialog.m_hWnd);
      EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), win32::Hwnd(main.m_hWnd));
      EXPECT_FALSE(main.IsWindowEnabled());
      ::PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      Driver::ProcessEvents();
      EXPECT_FALSE(dialog.IsWindowVisible());
    });
    const int innerResult = inner.DoModal();
    hooks::SetModalHook({});
    EXPECT_TRUE(ran);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_TRUE(main.IsWindowEnabled());
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST(SystemMenu, AnAppendedItemAndTheDefaultProcessing) {
  MainWindow main;
  const int result = RunModal(main, [&] {
    CMenu menu = main.GetSystemMenu(false);
    ASSERT_TRUE(menu);
    const int count = menu.GetMenuItemCount();
    EXPECT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, IDM_ABOUTBOX, GbkFromUtf8("关于 Tarvik(&A)...")));
    ASSERT_EQ(menu.GetMenuItemCount(), count + 2);
    EXPECT_EQ(menu.GetMenuItemID(count + 1), static_cast<unsigned>(IDM_ABOUTBOX));
    EXPECT_EQ(menu.GetMenuString(count + 1), GbkFromUtf8("关于 Tarvik(&A)..."));

    Driver driver(main);
    driver.ChooseMenu(IDM_ABOUTBOX);
    EXPECT_TRUE(main.IsWindowVisible());
    // The close box's command goes through the handler to the default processing,
    // which closes the window: IDCANCEL.
    driver.CloseBox();
    EXPECT_FALSE(main.IsWindowVisible());
    EXPECT_EQ(main.m_systemCommands, (std::vector<unsigned>{IDM_ABOUTBOX, SC_CLOSE}));
  });
  EXPECT_EQ(result, IDCANCEL);
}

// A fresh painting context has Windows' default font, System, whatever the window's
// font (the link label draws in it, underlined).
TEST(Paint, AFreshContextHasTheSystemFont) {
  MainHost host;
  Label label;
  RunModal(host, [&] {
    ASSERT_TRUE(label.SubclassDlgItem(IDC_LINK, &host));
    label.Invalidate();
    Driver::ProcessEvents();
    ASSERT_GE(label.m_paints, 1);
    EXPECT_EQ(label.m_font.faceName, "System");
    EXPECT_EQ(label.m_font.height, 16);
  });
}

// The text goes on the clipboard as the program's bytes (CF_TEXT) marked Chinese, so a
// Unicode program sees the right characters whatever the system's own code page.
TEST(Clipboard, OtherProgramsSeeTheChineseText) {
  const std::string text = GbkFromUtf8("中文，ABC\r\n");
  {
    CClipboard clipboard(nullptr);
    ASSERT_TRUE(clipboard.IsOpen());
    clipboard.Empty();
    ASSERT_TRUE(clipboard.SetText(text));
  }
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HGLOBAL locale = ::GetClipboardData(CF_LOCALE);
  ASSERT_NE(locale, nullptr);
  EXPECT_EQ(*static_cast<const LCID*>(::GlobalLock(locale)), LCID{0x0804});
  ::GlobalUnlock(locale);
  HGLOBAL bytes = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(::GlobalLock(bytes))), text);
  ::GlobalUnlock(bytes);
  ::CloseClipboard();
}

// A text holding a character GBK lacks (its four-byte code, which code page 936 cannot
// read) goes out as Unicode too, after the bytes: other programs see the character,
// and a paste into the program takes the bytes back.
TEST(Clipboard, ACharacterGbkLacksGoesOutAsUnicodeToo) {
  const std::string text = GbkFromUtf8("中😀");
  ASSERT_TRUE(CClipboard::ReplaceWithText(nullptr, text));
  ASSERT_TRUE(::OpenClipboard(nullptr));
  UINT first = 0;
  for (UINT format = 0; (format = ::EnumClipboardFormats(format)) != 0;) {
    if (first == 0 && (format == CF_TEXT || format == CF_UNICODETEXT)) first = format;
  }
  EXPECT_EQ(first, static_cast<UINT>(CF_TEXT)) << "the bytes are listed first";
  HGLOBAL unicode = ::GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(unicode, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(::GlobalLock(unicode))), L"\u4E2D\U0001F600");
  ::GlobalUnlock(unicode);
  ::CloseClipboard();
  EXPECT_EQ(CClipboard(nullptr).GetText(), text);
}

// Positions in an edit are UTF-16 units to Windows, as in any Unicode window, and bytes
// to the program: a GBK character is two bytes and one unit, and a character GBK lacks
// four bytes, its GB18030 code, and one unit or (beyond U+FFFF) two. The text's length
// is counted so too, so that a buffer of that many units takes the whole text.
TEST(EditPositions, BytesOfTheCodePageText) {
  struct Case {
    const char* name;
    const wchar_t* text;
    int start, end;  // bytes, as set
    int startChars, endChars;
    int endRead;  // bytes, as read back
  };
  const Case cases[] = {
      {"ASCII", L"abcdef", 1, 4, 1, 4, 4},
      {"around a GBK character", L"a\u4E2Db", 1, 3, 1, 2, 3},
      {"to the end", L"a\u4E2Db", 0, -1, 0, 3, 4},
      {"past the end", L"ab", 1, 9, 1, 2, 2},
      // The box holds the program's text: the character is its four-byte code.
      {"after a character beyond U+FFFF: two units", L"a\U0001F600b", 5, 6, 3, 4, 6},
  };
  CodesPage page;
  SmallDialog host;
  RunModal(host, [&] {
    ASSERT_TRUE(page.Create(IDD_CHARCODE_PAGE, &host));
    CEdit edit(page.GetDlgItem(IDC_OUTPUT));
    HWND hwnd = win32::Hwnd(edit.m_hWnd);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ::SetWindowTextW(hwnd, c.text);
      edit.SetSel(c.start, c.end);
      DWORD startChars = 0;
      DWORD endChars = 0;
      ::SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&startChars),
                     reinterpret_cast<LPARAM>(&endChars));
      EXPECT_EQ(static_cast<int>(startChars), c.startChars);
      EXPECT_EQ(static_cast<int>(endChars), c.endChars);
      EXPECT_EQ(::GetWindowTextLengthW(hwnd), static_cast<int>(std::wcslen(c.text)));
      int start = 0;
      int end = 0;
      edit.GetSel(start, end);
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.endRead);
    }
  });
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("tarvik-file-test-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  std::filesystem::path m_folder;
};

// What only Windows refuses: a name with "?"; and writing nothing is no write, as in
// the framework the program was made on.
TEST_F(FileTest, WhatOnlyWindowsRefuses) {
  const std::filesystem::path path = m_folder / "a?b.txt";
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path, CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  EXPECT_EQ(error.m_reason, GbkFromUtf8("路径不正确"));
  EXPECT_EQ(error.m_fileName, path);

  char buffer[8];
  EXPECT_NO_THROW(file.Write(buffer, 0));
}

// The common dialog with the program's list beside the name (the text's encoding): a
// label and a drop-down list in a child dialog, which shows the item given first, and
// whose item chosen when the user presses Open is the dialog's choice.
BOOL CALLBACK FindTheList(HWND child, LPARAM found) {
  if (::GetDlgCtrlID(child) != 1301) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// The thread's file dialog: a visible dialog window of its own.
BOOL CALLBACK FindTheDialog(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  if (!::IsWindowVisible(window) || std::wstring(name) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

class RealFileDialog {
 public:
  static RealFileDialog* running;
  std::vector<std::wstring> items;
  int shown = -1;
  bool focusInTheList = true;

  // Finds the common dialog of this thread that holds the list, reads it, chooses item
  // `choose` and opens `file`.
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    RealFileDialog& self = *running;
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindTheDialog, reinterpret_cast<LPARAM>(&dialog));
    HWND list = nullptr;
    if (dialog != nullptr) ::EnumChildWindows(dialog, FindTheList, reinterpret_cast<LPARAM>(&list));
    if (list == nullptr) {
      // Without its list after 10 s, the dialog is cancelled and the test fails.
      if (++self.ticks < 200) return;
      ::KillTimer(nullptr, timer);
      if (dialog != nullptr) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    ::KillTimer(nullptr, timer);
    const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t item[64] = {};
      ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      self.items.push_back(item);
    }
    self.shown = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    self.focusInTheList = ::GetFocus() == list;
    ::SendMessageW(list, CB_SETCURSEL, 2, 0);
    ::SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(self.file.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }

  std::wstring file;
  int ticks = 0;
};
RealFileDialog* RealFileDialog::running = nullptr;

TEST(FileDialog, TheListBesideTheNameIsTheProgramsChoice) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvik-file-dialog.txt";
  { std::ofstream(file) << "x"; }
  RealFileDialog real;
  real.file = file.wstring();
  RealFileDialog::running = &real;
  hooks::SetFileDialogHook({});
  CFileDialog dialog(true, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "*.txt|*.txt||");
  dialog.SetChoices(GbkFromUtf8("编码(&E)："), {GbkFromUtf8("自动"), "GBK", "UTF-8"}, 1);
  ::SetTimer(nullptr, 0, 50, RealFileDialog::OnTimer);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  RealFileDialog::running = nullptr;
  EXPECT_EQ(real.items, (std::vector<std::wstring>{L"\u81EA\u52A8", L"GBK", L"UTF-8"}));
  EXPECT_EQ(real.shown, 1);
  EXPECT_FALSE(real.focusInTheList) << "the focus is in the file's name, as always";
  EXPECT_EQ(dialog.GetChoice(), 2);
  EXPECT_EQ(dialog.GetPathName(), file);
  std::filesystem::remove(file);
}

// The program's manifest brings the common controls of version 6: the module that the
// program's controls come from is that assembly's.
TEST(Manifest, CommonControlsSix) {
  HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(controls, path, MAX_PATH);
  std::wstring file(path);
  for (wchar_t& c : file) c = static_cast<wchar_t>(::towlower(c));
  EXPECT_NE(file.find(L"microsoft.windows.common-controls"), std::wstring::npos) << Utf8FromGbk(win32::GbkFromWide(file));
  EXPECT_NE(file.find(L"_6.0."), std::wstring::npos) << Utf8FromGbk(win32::GbkFromWide(file));
}

}  // namespace
