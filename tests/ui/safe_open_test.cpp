// Open never hangs on what it is given and never changes anything the user did not
// ask for: what is not a regular file (a pipe, a device, a link to one) is refused at
// once with the program's message; a long read shows its progress with 取消, and
// cancelling it leaves the text, the other page and the shared text as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "engine/engine.h"
#include "framework/testing/Hooks.h"
#include "framework/ProgressDlg.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/file_scenario.h"
#include "tests/ui/scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/MainDlg.h"

// AddressSanitizer ends the program on an allocation beyond its largest, where the
// system's allocator refuses it.
#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kCaseTab = 1;

class SafeOpenTest : public FileScenario {
 public:
  void TearDown() override {
    hooks::SetProgressHook({});
    FileScenario::TearDown();
  }

  // Opens `file` on the case page showing "Keep Me"; runs `check` on the window after.
  void OpenOverKeepMe(const fs::path& file, const std::function<void(CMainDlg&)>& check = {}) {
    Choose(file);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kCaseTab);
      Driver page(dlg.m_casePage);
      page.Type(IDC_INPUT, "Keep Me");
      main.ChooseMenu(ID_FILE_OPEN);
      if (check) check(dlg);
    });
  }

  static void ExpectKeptKeepMe(CMainDlg& dlg) {
    Driver page(dlg.m_casePage);
    EXPECT_EQ(page.Text(IDC_INPUT), "Keep Me");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "kEEP mE");
    EXPECT_EQ(g_sharedText, "Keep Me");
  }
};

// ---- What is not a regular file ------------------------------------------------------

TEST_F(SafeOpenTest, WhatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    fs::path file;
  };
  std::vector<Case> cases;
#ifdef _WIN32
  cases.push_back({"the null device", L"\\\\.\\NUL"});
  // A pipe that a server of the test's own offers.
  const wchar_t* pipeName = L"\\\\.\\pipe\\tarvik-open-test";
  HANDLE server = ::CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 4096, 4096,
                                     0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  cases.push_back({"a named pipe", pipeName});
#else
  const fs::path pipe = m_folder / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  cases.push_back({"a named pipe with no writer", pipe});
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
    if (!fs::exists(device)) continue;
    const fs::path link = m_folder / (fs::path(device).filename().string() + ".txt");
    fs::create_symlink(device, link);
    cases.push_back({device, link});
  }
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    m_messageBoxes.clear();
    OpenOverKeepMe(c.file, ExpectKeptKeepMe);
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    const std::string& text = m_messageBoxes.front().text;
    EXPECT_NE(text.find(PathText(c.file)), std::string::npos) << Utf8FromGbk(text);
    EXPECT_NE(text.find(Gbk("这不是一个普通文件")), std::string::npos) << Utf8FromGbk(text);
  }
#ifdef _WIN32
  ::CloseHandle(server);
#endif
}

// A file larger than the memory can hold (a file of holes, which takes no disk: 5 GiB
// for a 32-bit program, 8 TiB for a 64-bit one) is refused before anything is read.
TEST_F(SafeOpenTest, AFileTooLargeForTheMemoryIsRefused) {
#ifdef TARVIK_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer's allocator ends the program instead of refusing";
#endif
  const fs::path file = FileWith("huge.txt", "");
  std::error_code error;
  const std::uintmax_t size = sizeof(void*) == 4 ? std::uintmax_t{5} << 30 : std::uintmax_t{8} << 40;
  fs::resize_file(file, size, error);
  if (error) GTEST_SKIP() << "this file system holds no file of " << size << " bytes: " << error.message();
  OpenOverKeepMe(file, ExpectKeptKeepMe);
  ASSERT_EQ(m_messageBoxes.size(), 1u);
  const std::string& text = m_messageBoxes.front().text;
  EXPECT_NE(text.find(PathText(file)), std::string::npos) << Utf8FromGbk(text);
  EXPECT_NE(text.find(Gbk("文件太大")), std::string::npos) << Utf8FromGbk(text);
}

// ---- Progress and Cancel -------------------------------------------------------------

// A file of several blocks: a read that tells its progress more than once.
std::string SeveralBlocks() {
  std::string text;
  for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

TEST_F(SafeOpenTest, ProgressShowsInChineseAndCancelKeepsEverything) {
  struct Case {
    const char* name;
    std::function<void(Driver& progress)> cancel;
  };
  const Case cases[] = {
      {"the 取消 button", [](Driver& progress) { progress.Click(IDCANCEL); }},
      {"Escape", [](Driver& progress) { progress.Press(IDCANCEL, Key::Escape); }},
      {"the close box", [](Driver& progress) { progress.CloseBox(); }},
  };
  const fs::path file = FileWith("long.txt", SeveralBlocks());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    m_messageBoxes.clear();
    int shown = 0;
    hooks::SetProgressHook([&](CProgressDlg& dialog) {
      ++shown;
      Driver progress(dialog);
      EXPECT_EQ(progress.Text(IDCANCEL), Gbk("取消"));
      EXPECT_EQ(progress.Text(IDC_PROGRESS_TEXT), Gbk("正在读取文件“long.txt”……"));
      c.cancel(progress);
    });
    OpenOverKeepMe(file, [&](CMainDlg& dlg) {
      ExpectKeptKeepMe(dlg);
      EXPECT_TRUE(dlg.IsWindowEnabled()) << "the window takes input again";
    });
    hooks::SetProgressHook({});
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(m_messageBoxes.empty());
  }
}

// A read that is not cancelled brings the whole file. (One block is enough: with the
// test's hook the dialog shows at the first progress.)
TEST_F(SafeOpenTest, ProgressThatIsNotCancelledBringsTheWholeFile) {
  const std::string text = Gbk("一块：") + "Line 1\r\nLine 2\r\n";
  const fs::path file = FileWith("long.txt", text);
  std::vector<std::string> percents;
  hooks::SetProgressHook([&](CProgressDlg& dialog) {
    percents.push_back(Driver(dialog).Text(IDC_PROGRESS_PERCENT));
  });
  Choose(file);
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    main.ChooseMenu(ID_FILE_OPEN);
    Driver page(dlg.m_casePage);
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), text));
    EXPECT_TRUE(SameText(g_sharedText, text));
    EXPECT_TRUE(dlg.IsWindowEnabled());
  });
  ASSERT_EQ(percents.size(), 1u);
  EXPECT_NE(percents.front().find(Gbk("已读取")), std::string::npos) << Utf8FromGbk(percents.front());
  EXPECT_TRUE(m_messageBoxes.empty());
}

}  // namespace
