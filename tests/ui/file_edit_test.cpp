// Scenarios of the File and Edit menus on the real main window: New, Open and Save with
// real files in a folder of the test's own, and Undo, Cut, Copy and Paste through the
// real clipboard. The file dialog is answered through the framework's hook, which also
// records what it was asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "framework/testing/Hooks.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "tests/ui/file_scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/MainDlg.h"

namespace {

namespace fs = std::filesystem;

// Tab positions as passed to ClickTab, left to right from 0. Only the first two belong to text
// pages that PageOfTab can return; the number-base page has other controls and needs a branch of
// its own in a test.
constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;
constexpr int kRadixTab = 2;

// On Linux the reasons in file messages are the program's own words; the Windows
// backend gives the system's.
#ifdef _WIN32
constexpr bool kReasonsAreOurs = false;
#else
// Decides whether ExpectFileErrorReported compares the reason as well. The file name and the icon
// are checked on both platforms.
constexpr bool kReasonsAreOurs = true;
#endif

// `count` printable bytes in which neighbouring runs differ, so that a lost, doubled
// or moved block shows.
std::string Printable(std::size_t count) {
  std::string text;
  text.reserve(count);
  // The remainder is 0 to 93, so the bytes run from '!' to '~', with no space, zero or line break.
  // As 7 and 94 share no factor, each run of 94 holds every one of these characters once, and i /
  // 94 moves the next run on by one. Bytes 255 apart also differ: offset 0 gives '!', offset 255
  // gives (1785 + 2) % 94 = 1, which is '"'.
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('!' + (i * 7 + i / 94) % 94);
  return text;
}

// `text` with zero bytes put in before the given offsets of the result.
std::string WithZerosAt(std::string text, std::initializer_list<std::size_t> offsets) {
  // Each insertion moves the bytes behind it, so the offsets must ascend to be true of the result.
  // An offset may equal the length reached so far, which appends, but not exceed it, or insert
  // throws: 600 bytes with four zeros put in are 604 long, so offset 604 adds the last byte.
  for (std::size_t offset : offsets) text.insert(offset, 1, '\0');
  return text;
}

// Declared ahead because the two types need each other: RunFailure takes a FailureCase, and a
// FailureCase holds a function that takes the fixture.
struct FailureCase;

// Adds to the file scenario what the failure tests need: files and folders closed by permissions
// and reopened at the end, and one shared run-and-check for a failing command. Members are public
// because free functions and lambdas outside the class build the failing paths through them.
class FileEditTest : public FileScenario {
 public:
  // Permissions go back before the base class deletes the folder. A locked folder cannot be
  // listed, so the deletion would fail and, its error being ignored, leave the folder behind in
  // the temporary directory.
  void TearDown() override {
    std::error_code ignored;
    for (const fs::path& locked : m_locked) {
      // The error code form does not throw, so one path that cannot be changed does not stop the
      // others or the base class's clean-up.
      fs::permissions(locked, fs::perms::owner_all, ignored);
    }
    FileScenario::TearDown();
  }

  // Takes every permission from `path` (given back when the test ends).
  void LockAway(const fs::path& path) {
    // This form throws if the permissions cannot be changed, and the path is then not recorded.
    fs::permissions(path, fs::perms::none);
    m_locked.push_back(path);
  }

  // Whether a file without permissions is closed to this process: not for root, nor on
  // a system whose files have no such permissions.
  bool PermissionsDeny() {
    // Finds out by trying: a file is made, locked and opened for reading. Asking for the user or
    // the system instead would miss cases such as a file system that ignores permissions.
    const fs::path probe = FileWith("probe.txt", "x");
    LockAway(probe);
    // The stream is a temporary, so a file that did open is closed again at the end of this
    // statement.
    const bool denied = !std::ifstream(probe);
    // The probe stays in m_locked as well; TearDown giving the permissions back a second time does
    // no harm.
    fs::permissions(probe, fs::perms::owner_all);
    return denied;
  }

  // The one message box shown names the file (and, where the words are ours, why).
  void ExpectFileErrorReported(const fs::path& file, const char* reasonUtf8) {
    // Stops this method when no box was shown, since front() of an empty vector is undefined. It
    // does not stop the calling test.
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    const hooks::MessageBoxRequest& box = m_messageBoxes.front();
    EXPECT_NE(box.text.find(PathText(file)), std::string::npos) << Utf8FromGbk(box.text);
    // The box holds GBK text, so the expected reason is converted before the search. A null reason
    // leaves this check out.
    if (kReasonsAreOurs && reasonUtf8 != nullptr) {
      EXPECT_NE(box.text.find(Gbk(reasonUtf8)), std::string::npos) << Utf8FromGbk(box.text);
    }
    // In a Windows message box type these four bits hold the icon, so any nonzero value means that
    // some icon was asked for, whichever it is.
    EXPECT_NE(box.type & 0xF0u, 0u) << "a file error shows an icon";
  }

  // Defined further down, after FailureCase, because the body needs its members.
  void RunFailure(const FailureCase& c);

  // Any tab but the first gives the case page, so kRadixTab must not be passed: it would quietly
  // return the wrong page. The callers pass the first two tabs only.
  static CTextPage& PageOfTab(CMainDlg& dlg, int tab) {
    if (tab == kCharCodeTab) return dlg.m_charCodePage;
    return dlg.m_casePage;
  }

  // Paths to reopen in TearDown. One path may stand here more than once.
  std::vector<fs::path> m_locked;
};

// ---- Open ------------------------------------------------------------------------

TEST_F(FileEditTest, OpenShowsTheFileOnTheCharacterCodePageAndShares) {
  Choose(FileWith("hello.txt", "Hello"));
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ChooseMenu(ID_FILE_OPEN);
    Driver page(dlg.m_charCodePage);
    EXPECT_EQ(page.Text(IDC_INPUT), "Hello");
    // Each byte becomes its hexadecimal code followed by a comma, the last one too: 'H' is 48, 'o'
    // is 6f.
    EXPECT_EQ(page.Text(IDC_OUTPUT), "48,65,6c,6c,6f,");
    EXPECT_EQ(g_sharedText, "Hello");

    // The file was opened on the other page, so the case page can have this text only by way of
    // the shared text.
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver letterCase(dlg.m_casePage);
    EXPECT_EQ(letterCase.Text(IDC_INPUT), "Hello");
    EXPECT_EQ(letterCase.Text(IDC_OUTPUT), "hELLO");
  });
  // Must be an ASSERT: the next line takes the first request, which has to exist.
  ASSERT_EQ(m_fileDialogs.size(), 1u);
  const hooks::FileDialogRequest& asked = m_fileDialogs.front();
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(asked.defaultExtension, "txt");
  EXPECT_EQ(asked.fileName, "");
  EXPECT_EQ(asked.filter, "*.txt|*.txt||");
  // Compared as a whole, so an extra flag fails the test as a missing one does.
  EXPECT_EQ(asked.flags, static_cast<unsigned>(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST));
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(FileEditTest, OpenOnTheCasePageReplacesItsText) {
  Choose(FileWith("hello.txt", "Hello"));
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver page(dlg.m_casePage);
    // Text already in the box tells replacing from inserting: an insertion would leave "abc"
    // beside "Hello".
    page.Type(IDC_INPUT, "abc");
    main.ChooseMenu(ID_FILE_OPEN);
    EXPECT_EQ(page.Text(IDC_INPUT), "Hello");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "hELLO");
    EXPECT_EQ(g_sharedText, "Hello");
  });
}

TEST_F(FileEditTest, OpenKeepsEveryByteInOrderButZeros) {
  struct Case {
    const char* name;
    std::string file;
  };
  const std::string gbkChar = Gbk("中");
  // The sizes lie around 255 bytes and 64 KiB, where reading in blocks could lose or double
  // something. In the case with an early zero, 253 bytes and one zero make 254, so the two bytes
  // of the GBK character are at offsets 254 and 255, on either side of the boundary.
  const Case cases[] = {
      {"an empty file", ""},
      {"exactly 255 bytes", Printable(255)},
      {"256 bytes", Printable(256)},
      {"many small blocks' worth", Printable(255 * 4 + 17)},
      {"zeros at 0, 254, 255, 256 and the end",
       WithZerosAt(Printable(600), {0, 254, 255, 256, 604})},
      {"zeros only", std::string(300, '\0')},
      {"a GBK character across the 255-byte boundary",
       Printable(254) + gbkChar + Printable(10)},
      {"a zero early in a 255-byte block, a GBK character across its end",
       WithZerosAt(Printable(253), {100}) + gbkChar + "x"},
      {"zeros around 64 KiB boundaries",
       WithZerosAt(Printable(3 * 65536 + 11), {65535, 65537, 131072, 131074, 196611})},
      {"Windows line breaks", "one\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    // Every round writes the same file name anew, so a round sees its own content and nothing of
    // the one before.
    Choose(FileWith("text.txt", c.file));
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ChooseMenu(ID_FILE_OPEN);
      // The expected text is the file without its zero bytes, so a file of 300 zeros must open as
      // an empty text, not as an error.
      const std::string expected = WithoutZeros(c.file);
      Driver page(dlg.m_charCodePage);
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
      EXPECT_TRUE(SameText(g_sharedText, expected));
      EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(expected)));
    });
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

// ---- Save ------------------------------------------------------------------------

TEST_F(FileEditTest, SaveWritesTheShowingPagesConvertedOutput) {
  struct Case {
    const char* name;
    int tab;
    std::string typed;
    std::string before;  // the file's content before, "" for a new file
    std::string saved;
  };
  // In the case of the longer file, ten bytes are there before and "41," is saved. Writing over
  // the start without cutting the file would leave "41,3456789". The number-base cases have no
  // converted text to save, yet the file must be created or emptied.
  const Case cases[] = {
      {"the codes, not the input", kCharCodeTab, "AB", "", "41,42,"},
      {"the changed case", kCaseTab, "Ab", "", "aB"},
      {"an empty file from the number-base page", kRadixTab, "", "", ""},
      {"a longer file is cut to the output", kCharCodeTab, "A", "0123456789", "41,"},
      {"the number-base page empties an existing file", kRadixTab, "", "old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    // The record grows over the whole test, and each round expects exactly one request in it.
    m_fileDialogs.clear();
    const fs::path file = m_folder / "saved.txt";
    std::error_code ignored;
    // Takes away the file of the previous round, so that a case with an empty `before` really
    // starts without one.
    fs::remove(file, ignored);
    if (!c.before.empty()) WriteBytes(file, c.before);
    Choose(file);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      if (c.tab != kRadixTab) {
        main.ClickTab(IDC_TAB, c.tab);
        Driver page(PageOfTab(dlg, c.tab));
        page.Type(IDC_INPUT, c.typed);
        // What the user types into the output box is not what is saved.
        page.MoveCaretToEnd(IDC_OUTPUT);
        page.Type(IDC_OUTPUT, "zz");
      } else {
        // Gives the first page an output of "41,42," before the tab is turned, so a Save that took
        // a hidden page's output would show in the file.
        Driver(dlg.m_charCodePage).Type(IDC_INPUT, "AB");
        main.ClickTab(IDC_TAB, kRadixTab);
      }
      main.ChooseMenu(ID_FILE_SAVE);
    });
    // Checked before reading, because even an empty output must leave a file behind.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadBytes(file), c.saved);
    ASSERT_EQ(m_fileDialogs.size(), 1u);
    const hooks::FileDialogRequest& asked = m_fileDialogs.front();
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.defaultExtension, "txt");
    EXPECT_EQ(asked.fileName, "");
    EXPECT_EQ(asked.filter, "*.txt|*.txt||");
    // Save has the overwrite question where Open demands an existing file.
    EXPECT_EQ(asked.flags, static_cast<unsigned>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

// Save takes the output as last converted and reads and writes no control: what the
// user typed into the output box stays there, and after Clear there is no output.
TEST_F(FileEditTest, SaveLeavesWhatTheUserTypedIntoTheOutputBox) {
  const fs::path file = m_folder / "saved.txt";
  Choose(file);
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "AB");
    page.MoveCaretToEnd(IDC_OUTPUT);
    page.Type(IDC_OUTPUT, "zz");
    main.ChooseMenu(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(file), "41,42,");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41,42,zz");

    // The file still holds the six bytes of the first Save, so the empty result below also shows
    // that the second one cut it.
    page.Click(IDC_CLEAR);
    page.Type(IDC_OUTPUT, "typed");
    main.ChooseMenu(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "typed");
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(FileEditTest, OpenedTextSavesBackByteForByte) {
  // Every printable ASCII byte, line breaks, tabs and GBK characters; the case page
  // changes only the letters.
  std::string text = Gbk("中文：全角，") + "\r\n\t";
  // Ends at '~', which is 126, so the counter does not overflow even where char is signed.
  for (char c = ' '; c <= '~'; ++c) text += c;
  text += Gbk("结束");
  const fs::path opened = FileWith("opened.txt", text);
  const fs::path saved = m_folder / "saved.txt";
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    // The answer is set before each command: a new Choose replaces the last one, so Open gets one
    // file and Save the other.
    Choose(opened);
    main.ChooseMenu(ID_FILE_OPEN);
    EXPECT_EQ(Driver(dlg.m_casePage).Text(IDC_INPUT), text);
    Choose(saved);
    main.ChooseMenu(ID_FILE_SAVE);
  });
  EXPECT_EQ(ReadBytes(saved), SwapLetters(text));
  EXPECT_TRUE(m_messageBoxes.empty());
}

// Bytes that are no GBK text are kept too: a UTF-8 file and a file of random bytes
// opened on the case page, turned to upper case and saved come back byte for byte but
// for the letters the conversion changes: each byte from "a" to "z", taken by itself
// (the second byte of a double-byte character too, as the letter-case rules have it).
TEST_F(FileEditTest, OpenCaseChangeAndSaveKeepEveryOtherByte) {
  std::string random(64 * 1024, '\0');
  std::mt19937 generator(22);
  for (char& b : random) b = static_cast<char>(generator() % 255 + 1);  // no zeros
  struct Case {
    const char* name;
    std::string file;
    std::string input;  // what the input box shows
    std::string saved;  // "" to check it byte by byte only
  };
  const Case cases[] = {
      // "你好，世界 Hello" in UTF-8 is read as UTF-8, shown as its characters, and saved
      // in UTF-8 again.
      {"a UTF-8 file", "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c Hello",
       GbkFromUtf8("你好，世界 Hello"), "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96\xe7\x95\x8c HELLO"},
      // Bytes that are not UTF-8 are GBK, every one kept as it came.
      {"random bytes", random, random, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    const fs::path opened = FileWith("opened.txt", c.file);
    const fs::path saved = m_folder / "saved.txt";
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kCaseTab);
      Driver page(dlg.m_casePage);
      page.Click(IDC_RADIO_UPPER);
      Choose(opened);
      main.ChooseMenu(ID_FILE_OPEN);
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), c.input));
      Choose(saved);
      main.ChooseMenu(ID_FILE_SAVE);
    });
    const std::string bytes = ReadBytes(saved);
    if (!c.saved.empty()) {
      EXPECT_EQ(bytes, c.saved);
    }
    ASSERT_EQ(bytes.size(), c.file.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char byte = c.file[i];
      ASSERT_EQ(bytes[i], byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte) << "at " << i;
    }
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

// ---- Files that cannot be opened, read, created or written ------------------------

// One failing command: which, on which page, and the file chosen for it.
struct FailureCase {
  const char* name;
  unsigned command;  // ID_FILE_OPEN or ID_FILE_SAVE
  int tab;           // the number-base page saves the empty text
  // A function rather than a path, because the test's folder has its name only once the test runs,
  // and because the failing state is built just before the command.
  std::function<fs::path(FileEditTest& test)> chosen;
  const char* reasonUtf8;  // how the message says why (on Linux, in our words)
};

// The page shows "AB" when the command runs; afterwards the boxes and the shared text
// are as they were, and one message box names the file and the reason.
void FileEditTest::RunFailure(const FailureCase& c) {
  ResetSettings();
  // ExpectFileErrorReported wants exactly one box, so those of earlier cases must go first.
  m_messageBoxes.clear();
  // Runs before the window opens, so the folder or lock is in place when the command comes.
  const fs::path file = c.chosen(*this);
  Choose(file);
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "AB");
    main.ClickTab(IDC_TAB, c.tab);
    main.ChooseMenu(c.command);
    // Back to the first page, whatever tab the command ran on, to see that neither its boxes nor
    // the text it shares with the case page have changed.
    main.ClickTab(IDC_TAB, kCharCodeTab);
    EXPECT_EQ(page.Text(IDC_INPUT), "AB");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41,42,");
    EXPECT_EQ(g_sharedText, "AB");
  });
  ExpectFileErrorReported(file, c.reasonUtf8);
}

fs::path FolderNamedAsFile(FileEditTest& test) {
  const fs::path folder = test.m_folder / "文件夹.txt";
  // An existing folder is no error here, so several cases of one test can use this.
  fs::create_directories(folder);
  return folder;
}

fs::path InMissingFolder(FileEditTest& test) {
  // Creates nothing: the missing parent folder is what makes the command fail.
  return test.m_folder / "没有这个文件夹" / "saved.txt";
}

TEST_F(FileEditTest, FileErrorsAreReportedAndChangeNothing) {
  // The cases that save nothing are there because a Save with no bytes to write could skip the
  // file altogether and so hide the error.
  const FailureCase cases[] = {
      {"Open of a folder chosen as a file", ID_FILE_OPEN, kCharCodeTab, FolderNamedAsFile,
       "这是一个文件夹，不是文件"},
      {"Open of a file gone after it was chosen", ID_FILE_OPEN, kCharCodeTab,
       [](FileEditTest& test) { return test.m_folder / "不见了.txt"; }, "文件不存在"},
      {"Open of a folder on the case page", ID_FILE_OPEN, kCaseTab, FolderNamedAsFile,
       "这是一个文件夹，不是文件"},
      {"Save into a folder that does not exist", ID_FILE_SAVE, kCharCodeTab, InMissingFolder,
       "文件夹不存在"},
      {"Save of nothing into a folder that does not exist", ID_FILE_SAVE, kRadixTab,
       InMissingFolder, "文件夹不存在"},
      {"Save of nothing onto a folder", ID_FILE_SAVE, kRadixTab, FolderNamedAsFile,
       "这是一个文件夹，不是文件"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunFailure(c);
  }
}

TEST_F(FileEditTest, FilesAndFoldersWithoutPermissionAreReported) {
  // Without this check the locked files would open as usual and every case below would fail for
  // want of a message box.
  if (!PermissionsDeny()) GTEST_SKIP() << "permissions deny nothing here (running as root?)";
  const auto lockedFile = [](FileEditTest& test) {
    const fs::path file = test.FileWith("locked.txt", "secret");
    // Locked only after the content is written, as the file could not be written afterwards.
    test.LockAway(file);
    return file;
  };
  const auto inLockedFolder = [](FileEditTest& test) {
    const fs::path folder = test.m_folder / "locked";
    // Two cases use this folder. The second finds it there and already locked, which
    // create_directories accepts.
    fs::create_directories(folder);
    test.LockAway(folder);
    return folder / "saved.txt";
  };
  const FailureCase cases[] = {
      {"Open of a file without read permission", ID_FILE_OPEN, kCharCodeTab, lockedFile,
       "没有访问权限"},
      {"Save into a folder that cannot be written", ID_FILE_SAVE, kCharCodeTab, inLockedFolder,
       "没有访问权限"},
      {"Save of nothing into a folder that cannot be written", ID_FILE_SAVE, kRadixTab,
       inLockedFolder, "没有访问权限"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunFailure(c);
  }
}

TEST_F(FileEditTest, CancellingAFileDialogChangesNothing) {
  // Choose is not called in this test, so the fixture's own answer stays in force.
  for (unsigned command : {ID_FILE_OPEN, ID_FILE_SAVE}) {
    SCOPED_TRACE(command);
    ResetSettings();
    m_fileDialogs.clear();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "AB");
      main.ChooseMenu(command);  // the fixture's file dialog answers Cancel
      EXPECT_EQ(page.Text(IDC_INPUT), "AB");
      EXPECT_EQ(page.Text(IDC_OUTPUT), "41,42,");
      EXPECT_EQ(g_sharedText, "AB");
    });
    EXPECT_EQ(m_fileDialogs.size(), 1u);
  }
  // The test itself puts no file here, so anything found would come from a Save that went on after
  // Cancel.
  EXPECT_TRUE(fs::is_empty(m_folder));
  EXPECT_TRUE(m_messageBoxes.empty());
}

// ---- New and the Edit commands -----------------------------------------------------

TEST_F(FileEditTest, NewEmptiesTheShowingPageAndTheOther) {
  for (int tab : {kCharCodeTab, kCaseTab}) {
    SCOPED_TRACE(tab);
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, tab);
      Driver page(PageOfTab(dlg, tab));
      page.Type(IDC_INPUT, "AB");
      main.ChooseMenu(ID_FILE_NEW);
      EXPECT_EQ(page.Text(IDC_INPUT), "");
      EXPECT_EQ(page.Text(IDC_OUTPUT), "");
      EXPECT_EQ(g_sharedText, "");

      // The other page is looked at after its tab is shown, so text left over from before New
      // would appear here.
      const int otherTab = tab == kCharCodeTab ? kCaseTab : kCharCodeTab;
      main.ClickTab(IDC_TAB, otherTab);
      Driver other(PageOfTab(dlg, otherTab));
      EXPECT_EQ(other.Text(IDC_INPUT), "");
      EXPECT_EQ(other.Text(IDC_OUTPUT), "");
    });
  }
}

TEST_F(FileEditTest, CopyPutsTheWholeConvertedOutputOnTheClipboard) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "AB");
    page.MoveCaretToEnd(IDC_OUTPUT);
    page.Type(IDC_OUTPUT, "zz");
    main.ChooseMenu(ID_EDIT_COPY);
    // The typed "zz" is not copied. Unlike Save, Copy also writes the output box again, which
    // removes it there.
    EXPECT_EQ(Driver::ClipboardText(), "41,42,");
    // The output box shows the converted output again; the input is untouched.
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41,42,");
    EXPECT_EQ(page.Text(IDC_INPUT), "AB");
  });
}

TEST_F(FileEditTest, CutCopiesTheOutputThenEmptiesBothPages) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver page(dlg.m_casePage);
    page.Type(IDC_INPUT, Gbk("Ab中"));
    main.ChooseMenu(ID_EDIT_CUT);
    // The clipboard has the output with its letters swapped, not the input, so the copy must be
    // made before the boxes are emptied. The GBK character passes unchanged.
    EXPECT_EQ(Driver::ClipboardText(), Gbk("aB中"));
    EXPECT_EQ(page.Text(IDC_INPUT), "");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
    EXPECT_EQ(g_sharedText, "");

    main.ClickTab(IDC_TAB, kCharCodeTab);
    Driver charCodes(dlg.m_charCodePage);
    EXPECT_EQ(charCodes.Text(IDC_INPUT), "");
    EXPECT_EQ(charCodes.Text(IDC_OUTPUT), "");
  });
}

TEST_F(FileEditTest, PasteReplacesTheWholeInputAndConverts) {
  struct Case {
    const char* name;
    // Runs after "abc" is typed and before the paste.
    std::function<void(Driver& page)> before;  // where the caret is, what is selected
    std::string clipboard;
    std::string output;
  };
  const auto caretAtEnd = [](Driver& page) { page.MoveCaretToEnd(IDC_INPUT); };
  // The first three differ only in caret and selection and must end alike; a plain paste at the
  // caret would give "abcxyz" or "xyzabc". In the output a GBK character is one code of four
  // digits, d6d0, and small codes have no leading zero: a line break is d,a.
  const Case cases[] = {
      {"caret at the end", caretAtEnd, "xyz", "78,79,7a,"},
      {"caret at the start", [](Driver& page) { page.Press(IDC_INPUT, Key::Home); }, "xyz",
       "78,79,7a,"},
      {"everything selected", [](Driver& page) { page.Press(IDC_INPUT, Key::SelectAll); },
       "xyz", "78,79,7a,"},
      {"a GBK character", caretAtEnd, Gbk("中"), "d6d0,"},
      {"several lines", caretAtEnd, "a\r\nb", "61,d,a,62,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "abc");
      c.before(page);
      Driver::SetClipboardText(c.clipboard);
      main.ChooseMenu(ID_EDIT_PASTE);
      EXPECT_EQ(page.Text(IDC_INPUT), c.clipboard);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.output);
      EXPECT_EQ(g_sharedText, c.clipboard);
    });
  }
}

TEST_F(FileEditTest, PasteOfAPictureEmptiesTheInput) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver page(dlg.m_casePage);
    page.Type(IDC_INPUT, "abc");
    // A picture offers no text, and the paste then acts as one of an empty text: "abc" does not
    // stay.
    Driver::SetClipboardImage();
    main.ChooseMenu(ID_EDIT_PASTE);
    EXPECT_EQ(page.Text(IDC_INPUT), "");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "");
    EXPECT_EQ(g_sharedText, "");
  });
}

TEST_F(FileEditTest, UndoTakesBackTheUsersLastTyping) {
  struct Case {
    const char* name;
    int box;  // where the user types after opening "Hello"
    std::string typed;
  };
  // Both cases must end in the state just after Open. Undo takes back the two typed characters
  // together, and does not go on to take back the opened file.
  const Case cases[] = {
      {"typing in the input box", IDC_INPUT, "!?"},
      {"typing in the output box", IDC_OUTPUT, "zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    Choose(FileWith("hello.txt", "Hello"));
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ChooseMenu(ID_FILE_OPEN);
      Driver page(dlg.m_charCodePage);
      page.MoveCaretToEnd(c.box);
      page.Type(c.box, c.typed);
      main.ChooseMenu(ID_EDIT_UNDO);
      EXPECT_EQ(page.Text(IDC_INPUT), "Hello");
      EXPECT_EQ(page.Text(IDC_OUTPUT), "48,65,6c,6c,6f,");
      EXPECT_EQ(g_sharedText, "Hello");
    });
  }
}

TEST_F(FileEditTest, CommandsLeaveThePagesAloneOnTheNumberBasePage) {
  struct Case {
    const char* name;
    unsigned command;
    std::string sharedAfter;  // New empties the shared text, and only that
  };
  // Save is not among these, since on this page it does act: it writes an empty file.
  const Case cases[] = {
      {"New", ID_FILE_NEW, ""},        {"Open", ID_FILE_OPEN, "AB"},
      {"Undo", ID_EDIT_UNDO, "AB"},    {"Cut", ID_EDIT_CUT, "AB"},
      {"Copy", ID_EDIT_COPY, "AB"},    {"Paste", ID_EDIT_PASTE, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    // With a file ready to be chosen, an Open that wrongly went ahead would show "Hello" in the
    // shared text.
    Choose(FileWith("hello.txt", "Hello"));
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver(dlg.m_charCodePage).Type(IDC_INPUT, "AB");
      main.ClickTab(IDC_TAB, kRadixTab);
      Driver radix(dlg.m_radixPage);
      radix.Type(IDC_NUMBER, "255");
      // Catches two faults at once: Cut or Copy would replace this text, and Paste would bring it
      // into a box.
      Driver::SetClipboardText("on the clipboard");

      main.ChooseMenu(c.command);
      EXPECT_EQ(radix.Text(IDC_NUMBER), "255");
      EXPECT_EQ(radix.Text(IDC_BINARY), "11111111");
      EXPECT_EQ(radix.Text(IDC_HEX), "ff");
      EXPECT_EQ(Driver::ClipboardText(), "on the clipboard");
      EXPECT_EQ(g_sharedText, c.sharedAfter);

      // The first page is read after its tab is shown again. It must agree with the shared text:
      // still "AB", or empty after New.
      main.ClickTab(IDC_TAB, kCharCodeTab);
      EXPECT_EQ(Driver(dlg.m_charCodePage).Text(IDC_INPUT), c.sharedAfter);
    });
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

}  // namespace
