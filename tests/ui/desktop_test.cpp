// Files from the desktop: the command line, the file named on it and files dropped on
// the window, which open as File -> 打开 opens a chosen file, with the same messages
// when they cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/CommandLine.h"
#include "framework/testing/Driver.h"
#include "framework/testing/DropFiles.h"
#include "res/resource.h"
#include "tests/ui/control_places.h"
#include "tests/ui/file_scenario.h"
#include "ui/MainDlg.h"

namespace {

namespace fs = std::filesystem;

// Runs argument lists through the parser alone, then real main windows that are given a file at
// their start or by a drop. For files that cannot be read, the expected message is not written
// out: the test first chooses the same path through File -> 打开, records the message box, and
// requires the other route to give the same text and type. The outcome of opening is read from the
// page's input box and from g_sharedText, which must agree.
TEST(CommandLineTest, EachArgumentIsReadAsAUserMeansIt) {
  using Info = CCommandLineInfo;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Info::ShellCommand command;
    const char* file;         // the file to open, as UTF-8
    const char* badArgument;  // the argument refused
  };
  // Arguments are judged from left to right and the first decisive one ends the reading, so the
  // order within a case matters. Where help or a refusal wins, the expected file is empty even
  // though "a.txt" was already read. After "--" a leading dash means nothing: in {"--", "a.txt",
  // "-b"} the "-b" counts as a second file, not as an unknown option.
  const Case cases[] = {
      {"nothing: the window as always", {}, Info::FileNew, "", ""},
      {"one file", {"notes.txt"}, Info::FileOpen, "notes.txt", ""},
      {"a Chinese file name", {"中文/笔记.txt"}, Info::FileOpen, "中文/笔记.txt", ""},
      {"--help", {"--help"}, Info::AppHelp, "", ""},
      {"-h", {"-h"}, Info::AppHelp, "", ""},
      {"--version", {"--version"}, Info::AppVersion, "", ""},
      {"help after a file still helps", {"a.txt", "--help"}, Info::AppHelp, "", ""},
      {"an unknown long option", {"--bogus"}, Info::UnknownOption, "", "--bogus"},
      {"an unknown short option", {"-x", "a.txt"}, Info::UnknownOption, "", "-x"},
      {"the first decisive argument wins", {"--bogus", "--help"}, Info::UnknownOption, "", "--bogus"},
      {"two files", {"a.txt", "b.txt"}, Info::TooManyFiles, "", "b.txt"},
      {"after --, a name that looks like an option", {"--", "--help"}, Info::FileOpen, "--help", ""},
      {"after --, still one file only", {"--", "a.txt", "-b"}, Info::TooManyFiles, "", "-b"},
      {"a lone - is a file name", {"-"}, Info::FileOpen, "-", ""},
      {"an empty argument names nothing", {"", "a.txt", ""}, Info::FileOpen, "a.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Info info = ParseCommandLineArguments(c.arguments);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    // The char8_t string tells fs::path that the bytes are UTF-8; from a plain char string Windows
    // would read the Chinese name in the system's code page. An empty `file` gives an empty path,
    // so this line also checks that no name is left behind.
    EXPECT_EQ(info.m_strFileName, fs::path(std::u8string(reinterpret_cast<const char8_t*>(c.file))));
    EXPECT_EQ(info.m_strBadArgument, c.badArgument);
  }
}

// The toolkit's own options, with their values, are neither files nor refused, as
// the toolkit reads them: one dash or two, a value after them or joined by "=".
TEST(CommandLineTest, TheToolkitsOwnOptionsArePassedOver) {
  using Info = CCommandLineInfo;
  constexpr CToolkitOption kOptions[] = {{"platform", true}, {"style", true, true}, {"reverse"}};
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Info::ShellCommand command;
    const char* file;
    const char* badArgument;
  };
  const Case cases[] = {
      {"an option and its value", {"-platform", "offscreen"}, Info::FileNew, "", ""},
      {"two dashes, then a file", {"--platform", "xcb", "a.txt"}, Info::FileOpen, "a.txt", ""},
      {"a value that looks like an option", {"-platform", "-x", "a.txt"}, Info::FileOpen, "a.txt", ""},
      {"a joined value", {"-style=fusion", "--version"}, Info::AppVersion, "", ""},
      {"no joined value where the option takes none", {"-reverse=1"}, Info::UnknownOption, "", "-reverse=1"},
      {"a name that only begins like one", {"-styles"}, Info::UnknownOption, "", "-styles"},
      {"an unknown option after one", {"-reverse", "--bogus"}, Info::UnknownOption, "", "--bogus"},
      {"after --, still the toolkit's", {"--", "-reverse", "a.txt"}, Info::FileOpen, "a.txt", ""},
      {"its value missing at the end", {"a.txt", "-platform"}, Info::FileOpen, "a.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Info info = ParseCommandLineArguments(c.arguments, kOptions);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, fs::path(c.file));
    EXPECT_EQ(info.m_strBadArgument, c.badArgument);
  }
  // Without them, the same arguments are the program's to judge.
  EXPECT_EQ(ParseCommandLineArguments({"-platform", "offscreen"}).m_nShellCommand, Info::UnknownOption);
}

TEST(CommandLineTest, TheTextsItPrintsAreTheStringTables) {
  // The version printed is the program's own.
  EXPECT_EQ(LoadResourceString(IDS_COMMAND_LINE_VERSION), "Tarvik 2013.0.0.0\n");
  const std::string help = LoadResourceString(IDS_COMMAND_LINE_HELP);
  for (const char* option : {"--help", "--version", "[FILE]"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // Both complaints must keep their "%1" placeholder; the rest of the wording may change without
  // touching this test.
  for (unsigned complaint : {IDS_COMMAND_LINE_UNKNOWN_OPTION, IDS_COMMAND_LINE_EXTRA_FILE}) {
    EXPECT_NE(LoadResourceString(complaint).find("%1"), std::string::npos) << complaint;
  }
}

class GivenFileTest : public FileScenario {
 protected:
  // The main window started with `file` on the command line; `scenario` runs once the
  // window's messages waiting at its start are handled.
  void StartedWith(const fs::path& file, const std::function<void(CMainDlg& dlg, Driver& main)>& scenario) {
    CMainDlg dlg;
    // Set before RunModal, because the window has to know the file when it starts.
    dlg.m_fileToOpen = file;
    m_app.m_pMainWnd = &dlg;
    RunModal(dlg, [&] {
      // A scenario looks at the page at once, so what the start has queued must be handled first.
      Driver::ProcessEvents();
      Driver main(dlg);
      scenario(dlg, main);
    });
    // `dlg` is a local, so the application's pointer to it is cleared before it is destroyed.
    m_app.m_pMainWnd = nullptr;
  }
};

TEST_F(GivenFileTest, TheFileOnTheCommandLineOpensOnTheShowingPage) {
  StartedWith(FileWith("中文.txt", Gbk("中文") + std::string("\xB0\nA\0B", 5)), [&](CMainDlg& dlg, Driver&) {
    Driver page(dlg.m_charCodePage);
    // Every byte but the zero, a lead byte without its trail byte too, converted, as
    // Open gives it; the lone line feed breaks the line.
    EXPECT_EQ(page.Text(IDC_INPUT), Gbk("中文") + "\xB0\nAB");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "d6d0,cec4,b00a,41,42,");
    EXPECT_EQ(g_sharedText, Gbk("中文") + "\xB0\nAB");
    EXPECT_EQ(page.View(IDC_INPUT).lines, 2);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(GivenFileTest, AFileThatCannotBeReadGivesOpensMessageOnceAndChangesNothing) {
  struct Case {
    const char* name;
    fs::path (*file)(GivenFileTest& test);
  };
  const Case cases[] = {
      {"a file that does not exist", [](GivenFileTest& t) { return t.m_folder / "没有.txt"; }},
      {"a folder", [](GivenFileTest& t) { return t.m_folder; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = c.file(*this);

    // What File -> 打开 says when the same file is chosen.
    m_messageBoxes.clear();
    // The choice is set up before the menu command, which needs the path as soon as it asks for a
    // file.
    Choose(file);
    OnMainWindow([&](CMainDlg&, Driver& main) { main.ChooseMenu(ID_FILE_OPEN); });
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    // A copy, since the list it comes from is cleared before the second run.
    const hooks::MessageBoxRequest byOpen = m_messageBoxes.front();

    m_messageBoxes.clear();
    StartedWith(file, [&](CMainDlg& dlg, Driver&) {
      Driver page(dlg.m_charCodePage);
      EXPECT_EQ(page.Text(IDC_INPUT), "");
      EXPECT_EQ(g_sharedText, "");
      // Once: nothing is left to retry it.
      Driver::ProcessEvents();
    });
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_messageBoxes.front().text, byOpen.text);
    EXPECT_EQ(m_messageBoxes.front().type, byOpen.type);
    // Equal texts alone would also pass if both routes left the path out, so the path is looked
    // for separately.
    EXPECT_NE(m_messageBoxes.front().text.find(PathText(file)), std::string::npos);
  }
}

class DroppedFilesTest : public FileScenario {};

TEST_F(DroppedFilesTest, AFileDroppedAnywhereOnTheWindowOpensOnTheShowingPage) {
  const fs::path file = FileWith("拖放.txt", Gbk("中文") + std::string("\xB0\rA\0", 4));
  const ControlPlace places[] = {
      {"the input box", 0, CharCodePageOf, IDC_INPUT},
      {"the output box", 0, CharCodePageOf, IDC_OUTPUT},
      {"the tab bar", 0, MainWindowOf, IDC_TAB},
      {"a button of the page", 0, CharCodePageOf, IDC_COPY},
      {"the case page's input box", 1, CasePageOf, IDC_INPUT},
  };
  OnMainWindow([&](CMainDlg& dlg, Driver& window) {
    for (const ControlPlace& place : places) {
      SCOPED_TRACE(place.name);
      window.ChooseMenu(ID_FILE_NEW);
      window.ClickTab(IDC_TAB, place.tab);
      DropFilesOn(place.window(dlg), place.control, {file});
      Driver page(place.tab == 0 ? static_cast<CWnd&>(dlg.m_charCodePage) : dlg.m_casePage);
      // Every byte but the zero, as Open gives it; not the file's name as text.
      EXPECT_EQ(page.Text(IDC_INPUT), Gbk("中文") + "\xB0\rA");
      EXPECT_EQ(g_sharedText, Gbk("中文") + "\xB0\rA");
    }
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(DroppedFilesTest, OfSeveralFilesTheFirstOpens) {
  // The contents differ, so the input box shows which file was opened, and joined contents would
  // fail too.
  const fs::path first = FileWith("first.txt", "1st");
  const fs::path second = FileWith("second.txt", "2nd");
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    DropFilesOn(dlg.m_charCodePage, IDC_INPUT, {first, second});
    EXPECT_EQ(Driver(dlg.m_charCodePage).Text(IDC_INPUT), "1st");
  });
}

TEST_F(DroppedFilesTest, ADroppedFileThatCannotBeReadGivesOpensMessageAndChangesNothing) {
  const fs::path missing = m_folder / "没有.txt";
  Choose(missing);
  OnMainWindow([&](CMainDlg&, Driver& main) { main.ChooseMenu(ID_FILE_OPEN); });
  ASSERT_EQ(m_messageBoxes.size(), 1u);
  const hooks::MessageBoxRequest byOpen = m_messageBoxes.front();
  m_messageBoxes.clear();

  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    Driver page(dlg.m_charCodePage);
    // Typed text makes "changes nothing" visible: on an empty page, a drop that cleared the input
    // would look the same as one that left it alone.
    page.Type(IDC_INPUT, "kept");
    DropFilesOn(dlg.m_charCodePage, IDC_INPUT, {missing});
    EXPECT_EQ(page.Text(IDC_INPUT), "kept");
    EXPECT_EQ(g_sharedText, "kept");
  });
  ASSERT_EQ(m_messageBoxes.size(), 1u);
  EXPECT_EQ(m_messageBoxes.front().text, byOpen.text);
  EXPECT_EQ(m_messageBoxes.front().type, byOpen.type);
}

}  // namespace
