// Save never loses the file it replaces: the new content is written beside it and takes
// its place in one step, so a disk that fills up or fails anywhere in the file, a file
// system too small for the new content, or the program killed in the middle leaves the
// old file as it was (or, once the step is done, the new one), and the user is told.
// Where a new file could not be all the old one is (a folder that may not be written,
// a file of several names or of another user), the file itself is written, its old
// content copied aside first and put back should the write fail.
// Write faults come from the framework's file seam (filefaults::SetWriteHook), so these
// cases run everywhere; the small file system and the kill are the real thing, where
// the machine allows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
extern char** environ;
#endif

#include "engine/engine.h"
#include "framework/File.h"
#include "framework/testing/Hooks.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/file_scenario.h"
#include "tests/ui/scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/MainDlg.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCaseTab = 1;

// `count` letters and digits in lines, different at every offset that matters here.
std::string Lines(std::size_t count, char first) {
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    text += (i % 64 == 63) ? '\n' : static_cast<char>(first + (i * 7 + i / 64) % 26);
  }
  return text;
}

#ifdef _WIN32
// Under Wine a link is one of the system below, as a user of the program there has
// them, and only that system's own commands make and remove one: Wine's
// CreateSymbolicLinkW says it made a link but makes nothing, and its DeleteFileW
// removes the file a link leads to, not the link. False where this is not Wine or the
// command fails.
bool RunBelowWine(std::vector<std::string> argv) {
  using UnixSpawn = LONG(WINAPI*)(char* const*, int);
  const auto spawn = reinterpret_cast<UnixSpawn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  if (spawn == nullptr) return false;
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  return spawn(args.data(), 1) == 0;
}

// The name of `path` in the system below Wine; empty where there is none.
std::string BelowWine(const fs::path& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unixName != nullptr ? unixName(path.c_str()) : nullptr;
  std::string text = name != nullptr ? name : "";
  if (name != nullptr) ::HeapFree(::GetProcessHeap(), 0, name);
  return text;
}
#endif

// Makes `folder` immutable, or no longer: no name is made in it or removed from it,
// whoever asks, root too (on Linux's ext4 and the like). False where the file system
// or the system keeps no such flag.
bool SetImmutable(const fs::path& folder, bool immutable) {
#ifdef _WIN32
  const std::string name = BelowWine(folder);
  return !name.empty() && RunBelowWine({"chattr", immutable ? "+i" : "-i", name});
#else
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (set) {
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return set;
#endif
}

// Whether `folder` takes a new file of this process's.
bool TakesNewFiles(const fs::path& folder) {
  CFile probe;
  try {
    probe.OpenNewIn(folder, CFile::NewFileKind::content, folder);
  } catch (const CFileException&) {
    return false;
  }
  probe.CloseQuietly();
  CFile::Remove(probe.GetFilePath());
  return true;
}

// Names the user's temporary folder for this process: TMPDIR on POSIX, TMP on
// Windows, which the system asks (GetTempPathW) before TEMP.
void SetTemporaryFolder(const std::optional<fs::path>& folder) {
#ifdef _WIN32
  ::SetEnvironmentVariableW(L"TMP", folder ? folder->c_str() : nullptr);
#else
  if (folder) {
    ::setenv("TMPDIR", folder->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
#endif
}

std::optional<fs::path> TemporaryFolderVariable() {
#ifdef _WIN32
  wchar_t value[32768];
  const DWORD length = ::GetEnvironmentVariableW(L"TMP", value, 32768);
  if (length == 0 || length >= 32768) return std::nullopt;
  return fs::path(std::wstring(value, length));
#else
  const char* value = std::getenv("TMPDIR");
  if (value == nullptr) return std::nullopt;
  return fs::path(value);
#endif
}

class SafeSaveTest : public FileScenario {
 public:
  // The user's temporary folder is one of the test's own, where a copy left behind
  // shows.
  void SetUp() override {
    FileScenario::SetUp();
    m_savedTemporaryFolder = TemporaryFolderVariable();
    m_temporaryFolder = m_folder;
    m_temporaryFolder += "-temporary";
    fs::create_directories(m_temporaryFolder);
    SetTemporaryFolder(m_temporaryFolder);
  }

  void TearDown() override {
    filefaults::SetWriteHook({});
    SetTemporaryFolder(m_savedTemporaryFolder);
    std::error_code ignored;
    for (const fs::path& folder : m_immutableFolders) SetImmutable(folder, false);
    for (const fs::path& folder : m_lockedFolders) {
      fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    fs::remove_all(m_temporaryFolder, ignored);
    FileScenario::TearDown();
  }

  // Makes `folder` one that takes no new file, as long as the test runs: without write
  // permission, and where that does not stop this process (root), immutable. False
  // where neither stops it.
  bool LockFolder(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    m_lockedFolders.push_back(folder);
    if (!TakesNewFiles(folder)) return true;
    if (SetImmutable(folder, true)) m_immutableFolders.push_back(folder);
    return !TakesNewFiles(folder);
  }

  // What the user does to save a text: pastes it on the case page and saves that page's
  // output (the text with its letters swapped) as `file`. The page keeps its text
  // whatever became of the file.
  void SaveCaseOf(const std::string& text, const fs::path& file) {
    Choose(file);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kCaseTab);
      Driver::SetClipboardText(text);
      main.ChooseMenu(ID_EDIT_PASTE);
      main.ChooseMenu(ID_FILE_SAVE);
      EXPECT_TRUE(SameText(Driver(dlg.m_casePage).Text(IDC_INPUT), text));
      EXPECT_TRUE(SameText(g_sharedText, text));
    });
  }

  // The one message shown names the file and gives `reasonUtf8` as the reason.
  void ExpectReported(const fs::path& file, const char* reasonUtf8) const {
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    const std::string& text = m_messageBoxes.front().text;
    EXPECT_NE(text.find(PathText(file)), std::string::npos) << Utf8FromGbk(text);
    EXPECT_NE(text.find(Gbk(reasonUtf8)), std::string::npos) << Utf8FromGbk(text);
  }

  // The names in the test's folder: a temporary file left behind shows here.
  std::vector<std::string> FolderNames(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::optional<fs::path> m_savedTemporaryFolder;
  fs::path m_temporaryFolder;
  std::vector<fs::path> m_lockedFolders;
  std::vector<fs::path> m_immutableFolders;
};

// A disk that takes `limit` bytes of the file and no more, `piece` bytes at most per
// write.
filefaults::WriteHook DiskThatTakes(std::uint64_t limit, unsigned piece) {
  return [limit, piece](std::uint64_t offset, unsigned count) -> unsigned {
    if (offset >= limit) return 0;
    return static_cast<unsigned>(std::min<std::uint64_t>({count, piece, limit - offset}));
  };
}

constexpr unsigned kWhole = ~0u;
constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

// A disk that takes, of each file written in turn, as many bytes as `limits` says and
// no more: a write at the start of a file begins the next; the files past the list get
// all they ask for.
filefaults::WriteHook DiskTakingOfEachFile(std::vector<std::uint64_t> limits) {
  auto file = std::make_shared<std::size_t>(0);
  return [limits, file](std::uint64_t offset, unsigned count) -> unsigned {
    if (offset == 0) ++*file;
    const std::uint64_t limit = *file <= limits.size() ? limits[*file - 1] : kAll;
    if (offset >= limit) return 0;
    return static_cast<unsigned>(std::min<std::uint64_t>(count, limit - offset));
  };
}

TEST_F(SafeSaveTest, WriteFaultsAnywhereKeepTheOldFile) {
  // Small enough for Wine's edit control to take at once.
  const std::string text = Lines(6 * 1024, 'a');
  const std::size_t size = text.size();
  const std::string old = Lines(18 * 1024, 'K');
  struct Case {
    const char* name;
    std::uint64_t limit;  // bytes the disk takes
    unsigned piece;       // bytes per write at most
    bool saved;
  };
  const Case cases[] = {
      {"the disk is full from the first byte", 0, kWhole, false},
      {"the disk fills in the middle", size / 2, kWhole, false},
      {"the disk fills one byte before the end", size - 1, kWhole, false},
      {"short writes, then the disk fills one byte before the end", size - 1, 1021, false},
      {"every write is short, and all of it fits", size, 777, true},
      {"the disk has just the room", size, kWhole, true},
  };
  for (const bool overExisting : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (overExisting ? ", over a file" : ", a new file"));
      m_messageBoxes.clear();
      const fs::path file = m_folder / "saved.txt";
      std::error_code ignored;
      fs::remove(file, ignored);
      if (overExisting) WriteBytes(file, old);

      filefaults::SetWriteHook(DiskThatTakes(c.limit, c.piece));
      SaveCaseOf(text, file);
      filefaults::SetWriteHook({});

      if (c.saved) {
        EXPECT_TRUE(m_messageBoxes.empty());
        EXPECT_TRUE(SameText(ReadBytes(file), SwapLetters(text)));
      } else {
        ExpectReported(file, "磁盘空间不足");
        EXPECT_EQ(fs::exists(file), overExisting);
        if (overExisting) {
          EXPECT_TRUE(SameText(ReadBytes(file), old));
        }
      }
      // Nothing is left beside it.
      const bool fileThere = overExisting || c.saved;
      EXPECT_EQ(FolderNames(m_folder),
                fileThere ? std::vector<std::string>{"saved.txt"} : std::vector<std::string>{});
    }
  }
}

// What cannot take a text file's place is refused, and stays as it was.
TEST_F(SafeSaveTest, WhatIsNoFileIsRefusedAndKept) {
  const fs::path folder = m_folder / "文件夹.txt";
  fs::create_directories(folder / "inside");
  struct Case {
    const char* name;
    fs::path target;
    const char* reasonUtf8;
  };
  std::vector<Case> cases = {{"a folder", folder, "这是一个文件夹，不是文件"}};
#ifndef _WIN32
  const fs::path pipe = m_folder / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  cases.push_back({"a named pipe", pipe, "这不是一个普通文件"});
  if (fs::exists("/dev/full")) cases.push_back({"a device", "/dev/full", "这不是一个普通文件"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    const fs::file_type before = fs::status(c.target).type();
    SaveCaseOf("Ab", c.target);
    ExpectReported(c.target, c.reasonUtf8);
    EXPECT_EQ(fs::status(c.target).type(), before);
  }
  EXPECT_TRUE(fs::exists(folder / "inside"));
}

// ---- Saved in place ------------------------------------------------------------------

// A file of two names keeps both: Save writes the file itself, and each name reads the
// new content. Nothing is left beside it or in the temporary folder.
TEST_F(SafeSaveTest, AFileOfTwoNamesKeepsBoth) {
  const fs::path file = FileWith("notes.txt", "old");
  const fs::path other = m_folder / "other name.txt";
  std::error_code error;
  fs::create_hard_link(file, other, error);
  if (error) GTEST_SKIP() << "this file system makes no second name: " << error.message();
  for (const fs::path& name : {file, other}) {
    SCOPED_TRACE(name.filename().string());
    const std::string text = "Saved as " + name.filename().string();
    SaveCaseOf(text, name);
    EXPECT_TRUE(m_messageBoxes.empty());
    EXPECT_EQ(ReadBytes(file), SwapLetters(text));
    EXPECT_EQ(ReadBytes(other), SwapLetters(text));
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"notes.txt", "other name.txt"}));
    EXPECT_TRUE(fs::is_empty(m_temporaryFolder));
  }
}

// Written in place (here a file of two names), a write that fails puts the old content
// back from the copy made first; when that fails too, the copy stays and the message
// says where. When no copy can be made, the file is not touched.
TEST_F(SafeSaveTest, WriteFaultsInPlaceKeepTheOldContent) {
  const std::string text = Lines(6 * 1024, 'a');
  const std::string old = Lines(18 * 1024, 'K');
  const std::uint64_t half = text.size() / 2;
  struct Case {
    const char* name;
    std::vector<std::uint64_t> limits;  // of the copy (beside, then in the temporary
                                        // folder), the file, the putting back
    bool saved;
    const char* noteUtf8;  // what the message says after the reason; none: saved or
                           // the old content back
    bool copyKept;
  };
  const Case cases[] = {
      {"the disk fills as the file is written: the old content goes back", {kAll, half}, false, nullptr, false},
      {"the disk fills as the file is written and as the old content goes back", {kAll, half, 100}, false,
       "原来的内容没能放回文件，它的副本在", true},
      {"no room for a copy, beside nor in the temporary folder", {0, 0}, false, "没能先为原来的内容留一份副本，文件保持不变", false},
      {"no room for a copy beside, but in the temporary folder", {0}, true, nullptr, false},
      {"every write is short, and all of it fits", {}, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    const fs::path file = m_folder / "saved.txt";
    const fs::path other = m_folder / "other.txt";
    std::error_code error;
    fs::remove(other, error);
    WriteBytes(file, old);
    fs::create_hard_link(file, other, error);
    if (error) GTEST_SKIP() << "this file system makes no second name: " << error.message();

    filefaults::WriteHook disk = DiskTakingOfEachFile(c.limits);
    if (c.limits.empty()) disk = DiskThatTakes(kAll, 777);
    filefaults::SetWriteHook(disk);
    SaveCaseOf(text, file);
    filefaults::SetWriteHook({});

    std::vector<std::string> names = {"other.txt", "saved.txt"};
    if (c.saved) {
      EXPECT_TRUE(m_messageBoxes.empty());
      EXPECT_TRUE(SameText(ReadBytes(other), SwapLetters(text)));
    } else {
      ExpectReported(file, "磁盘空间不足");
      const std::string& message = m_messageBoxes.front().text;
      if (c.noteUtf8 != nullptr) {
        EXPECT_NE(message.find(Gbk(c.noteUtf8)), std::string::npos) << Utf8FromGbk(message);
      } else {
        EXPECT_EQ(message.find(Gbk("副本")), std::string::npos) << Utf8FromGbk(message);
      }
      if (c.copyKept) {
        // The copy beside the file, named in the message, holds the old content.
        std::vector<std::string> now = FolderNames(m_folder);
        const auto copy = std::find_if(now.begin(), now.end(), [](const std::string& n) {
          return n.ends_with(".bak");
        });
        ASSERT_NE(copy, now.end());
        const fs::path copyPath = m_folder / *copy;
        EXPECT_NE(message.find(PathText(copyPath)), std::string::npos) << Utf8FromGbk(message);
        EXPECT_TRUE(SameText(ReadBytes(copyPath), old));
        names.insert(names.begin(), *copy);
        fs::remove(copyPath);
      } else {
        EXPECT_TRUE(SameText(ReadBytes(other), old));
      }
    }
    if (!c.copyKept) {
      EXPECT_EQ(FolderNames(m_folder), names);
    }
    EXPECT_TRUE(fs::is_empty(m_temporaryFolder));
  }
}

// A file that may be written in a folder that may not: Save writes the file itself,
// with the copy of its old content in the user's temporary folder meanwhile, and a
// copy that cannot be put back is named there. Root may write every folder: for root
// the folder is made immutable where the file system allows it.
TEST_F(SafeSaveTest, AFolderThatMayNotBeWrittenIsSavedInPlace) {
  const fs::path folder = m_folder / "locked";
  fs::create_directories(folder);
  const fs::path file = folder / "notes.txt";
  WriteBytes(file, "old");
#ifndef _WIN32
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  const fs::perms permissions = fs::status(file).permissions();
  if (!LockFolder(folder)) GTEST_SKIP() << "no folder here refuses new files to this process";

  SaveCaseOf("Ab", file);
  EXPECT_TRUE(m_messageBoxes.empty());
  EXPECT_EQ(ReadBytes(file), "aB");
  EXPECT_EQ(fs::status(file).permissions(), permissions);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(fs::is_empty(m_temporaryFolder));

  // The copy, the file, the putting back: the last two fail.
  filefaults::SetWriteHook(DiskTakingOfEachFile({kAll, 1, 0}));
  SaveCaseOf("Longer than before", file);
  filefaults::SetWriteHook({});
  ExpectReported(file, "磁盘空间不足");
  const std::vector<std::string> copies = FolderNames(m_temporaryFolder);
  ASSERT_EQ(copies.size(), 1u);
  const fs::path copy = m_temporaryFolder / copies.front();
  EXPECT_EQ(ReadBytes(copy), "aB");
#ifndef _WIN32
  // Others may read the temporary folder; the copy is the user's alone.
  EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_NE(m_messageBoxes.front().text.find(PathText(copy)), std::string::npos)
      << Utf8FromGbk(m_messageBoxes.front().text);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"notes.txt"});
}

// Makes `link` a symbolic link to `target` (relative to the link's folder, or absolute);
// false where this system makes none here. Under Wine the program sees a plain file.
bool MakeLink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  // Windows needs a privilege or its developer mode for a link of an unprivileged user.
  constexpr DWORD kUnprivileged = 0x2;
  if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), kUnprivileged)) {
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return true;
    }
  }
  const std::string to = target.is_absolute() ? BelowWine(target) : target.generic_string();
  const std::string from = BelowWine(link);
  return !to.empty() && !from.empty() && RunBelowWine({"ln", "-s", to, from});
#else
  fs::create_symlink(target, link);
  return true;
#endif
}

// Removes the link `link` made by MakeLink, not the file it leads to.
void RemoveLink(const fs::path& link) {
#ifdef _WIN32
  const std::string name = BelowWine(link);
  if (!name.empty() && RunBelowWine({"rm", "-f", name})) return;
#endif
  std::error_code ignored;
  fs::remove(link, ignored);
}

// Save through a symbolic link gives the new content to the file the link leads to
// and leaves the link a link, wherever the link and its file are; the new file is
// made beside the file, and nothing is left behind.
TEST_F(SafeSaveTest, SaveThroughALinkReplacesTheFileItLeadsTo) {
  const fs::path files = m_folder / "files";
  const fs::path elsewhere = m_folder / "elsewhere";
  fs::create_directories(files);
  fs::create_directories(elsewhere);
  const fs::path file = files / "old.txt";
  struct Case {
    const char* name;
    fs::path link;
    fs::path target;  // as the link holds it
  };
  const Case cases[] = {
      {"a link beside its file", files / "link.txt", "old.txt"},
      {"a link to a link", files / "chain.txt", "link.txt"},
      {"a link in another folder, to the file's full name", elsewhere / "far.txt", file},
  };
  WriteBytes(file, "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!MakeLink(c.target, c.link)) GTEST_SKIP() << "this system makes no symbolic link here";
    ASSERT_EQ(ReadBytes(c.link), "old");
  }
  const bool linksShow = fs::is_symlink(fs::symlink_status(cases[0].link));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    const std::string text = "Saved through " + c.link.filename().string();
    SaveCaseOf(text, c.link);
    EXPECT_TRUE(m_messageBoxes.empty());
    // A link replaced by a file would leave the file as it was.
    EXPECT_EQ(ReadBytes(file), SwapLetters(text));
    EXPECT_EQ(ReadBytes(c.link), SwapLetters(text));
    if (linksShow) {
      for (const Case& each : cases) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(each.link))) << each.name;
    }
    EXPECT_EQ(FolderNames(files), (std::vector<std::string>{"chain.txt", "link.txt", "old.txt"}));
    EXPECT_EQ(FolderNames(elsewhere), std::vector<std::string>{"far.txt"});
  }
}

// A link to a file that is not there: Save makes that file and the link stays a link
// to it. A link into a folder that is not there is refused with the reason and left
// as it is: once the folder is there, the same Save makes the file in it. Under Wine
// such a link is no name at all to the program, yet it must not be replaced.
TEST_F(SafeSaveTest, SaveThroughALinkToNoFileMakesTheFileItLeadsTo) {
  const fs::path link = m_folder / "link.txt";
  if (!MakeLink("new.txt", link)) GTEST_SKIP() << "this system makes no symbolic link here";
  SaveCaseOf("Ab", link);
  EXPECT_TRUE(m_messageBoxes.empty());
  EXPECT_EQ(ReadBytes(m_folder / "new.txt"), "aB");
  EXPECT_EQ(ReadBytes(link), "aB");

  const fs::path intoFolder = m_folder / "into.txt";
  ASSERT_TRUE(MakeLink("later/new.txt", intoFolder));
  m_messageBoxes.clear();
  SaveCaseOf("Cd", intoFolder);
  ExpectReported(intoFolder, "文件夹不存在");
  fs::create_directory(m_folder / "later");
  m_messageBoxes.clear();
  SaveCaseOf("Ef", intoFolder);
  EXPECT_TRUE(m_messageBoxes.empty());
  EXPECT_EQ(ReadBytes(m_folder / "later" / "new.txt"), "eF");
  EXPECT_EQ(FolderNames(m_folder / "later"), std::vector<std::string>{"new.txt"});
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(intoFolder));
#endif
  // The links go before the files they lead to, which Wine could not remove after.
  RemoveLink(link);
  RemoveLink(intoFolder);
}

#ifndef _WIN32

// The new content keeps what the old file was: its permissions, and a link stays a
// link to the file that gets the content. A new file has the user's usual permissions.
TEST_F(SafeSaveTest, SaveKeepsPermissionsAndLinks) {
  const fs::path file = FileWith("old.txt", "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  SaveCaseOf("Ab", file);
  EXPECT_EQ(ReadBytes(file), "aB");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const fs::path link = m_folder / "link.txt";
  fs::create_symlink("old.txt", link);
  SaveCaseOf("Cd", link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(file), "cD");

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const fs::path fresh = m_folder / "new.txt";
  SaveCaseOf("Ef", fresh);
  EXPECT_EQ(ReadBytes(fresh), "eF");
  EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~mask);
  EXPECT_TRUE(m_messageBoxes.empty());
}

// Another user's file that this user may write keeps its owner, group and permissions:
// root gives them to the new file that takes its place; another user cannot, and
// writes the file itself. As root the file is one of "nobody"'s; as another user it is
// the one test-unprivileged makes for it (root's, that all may write, in a folder that
// all may write), named by TARVIK_TEST_FOREIGN_FILE.
TEST_F(SafeSaveTest, AnotherUsersFileKeepsItsOwner) {
  fs::path file;
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody here";
    file = FileWith("nobody's.txt", "old");
    ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  } else if (const char* given = std::getenv("TARVIK_TEST_FOREIGN_FILE")) {
    file = given;
  } else {
    GTEST_SKIP() << "needs root, or the file test-unprivileged makes";
  }
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_NE(before.st_uid, ::geteuid());
  const std::vector<std::string> names = FolderNames(file.parent_path());

  SaveCaseOf("Ab", file);
  EXPECT_TRUE(m_messageBoxes.empty());
  EXPECT_EQ(ReadBytes(file), "aB");
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(FolderNames(file.parent_path()), names);
  EXPECT_TRUE(fs::is_empty(m_temporaryFolder));
}

// A file the user may not write is not replaced, though its folder would let a new
// file take its place. Root may write any file, so this runs for other users only.
TEST_F(SafeSaveTest, AFileWithoutWritePermissionIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
  const fs::path file = FileWith("read-only.txt", "keep");
  fs::permissions(file, fs::perms::owner_read);
  SaveCaseOf("Ab", file);
  ExpectReported(file, "没有访问权限");
  EXPECT_EQ(ReadBytes(file), "keep");
  EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"read-only.txt"});
}

// A real file system too small for the new content: a 64 KiB tmpfs holding an 18 KB
// file. Making one needs root; elsewhere the fault seam above covers the case.
TEST_F(SafeSaveTest, SaveOnAFullSmallFileSystemKeepsTheOldFile) {
  const fs::path small = m_folder / "small";
  fs::create_directories(small);
  if (::mount("tarvik-test", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here (not root?)";
  }
  const fs::path file = small / "saved.txt";
  const std::string old = Lines(18 * 1024, 'K');
  WriteBytes(file, old);
  SaveCaseOf(Lines(100 * 1024, 'a'), file);
  const std::string after = ReadBytes(file);
  const std::vector<std::string> names = FolderNames(small);
  ::umount2(small.c_str(), MNT_DETACH);
  ExpectReported(file, "磁盘空间不足");
  EXPECT_TRUE(SameText(after, old));
  EXPECT_EQ(names, std::vector<std::string>{"saved.txt"});
}

// ---- Killed while saving -------------------------------------------------------------

constexpr const char* kWriterVariable = "TARVIK_TEST_SAVE_UNTIL_KILLED";

std::string Content(int which) { return Lines((3 + which * 2) * 1024 * 1024, which ? 'A' : 'a'); }

// The writer the test below starts and kills: it saves two contents in turn into the
// file named by the environment, for as long as it lives.
TEST(SafeSaveWriter, SavesUntilKilled) {
  const char* file = std::getenv(kWriterVariable);
  if (file == nullptr) GTEST_SKIP() << "the writer of KillDuringSaveLeavesTheOldOrTheNewFile";
  const std::string contents[] = {Content(0), Content(1)};
  for (int i = 0;; i = 1 - i) WriteWholeFile(file, contents[i]);
}

// The time a file last changed, in nanoseconds.
std::int64_t ChangeTime(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
}

TEST_F(SafeSaveTest, KillDuringSaveLeavesTheOldOrTheNewFile) {
  const fs::path file = m_folder / "saved.txt";
  const std::string old = Lines(4 * 1024 * 1024, '0');
  const std::string contents[] = {Content(0), Content(1)};
  std::mt19937 random(1234);
  int sawNew = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    WriteBytes(file, old);
    const std::int64_t written = ChangeTime(file);

    const std::string variable = std::string(kWriterVariable) + "=" + file.string();
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    char filter[] = "--gtest_filter=SafeSaveWriter.SavesUntilKilled";
    char self[] = "/proc/self/exe";
    char* arguments[] = {self, filter, nullptr};
    // The writer's own test report would only clutter this one's.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t writer = 0;
    const int spawned =
        ::posix_spawn(&writer, "/proc/self/exe", &quiet, nullptr, arguments, environment.data());
    ::posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    // Killed once it has replaced the file at least once, at a moment of chance in one
    // of the saves that follow.
    for (int wait = 0; wait < 2000 && ChangeTime(file) == written; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";

    const std::string after = ReadBytes(file);
    const bool isNew = after == contents[0] || after == contents[1];
    EXPECT_TRUE(isNew || after == old) << "a file of " << after.size() << " bytes";
    if (isNew) ++sawNew;
  }
  // The writer got to replace the file: the kills hit it at work, not before it began.
  EXPECT_GT(sawNew, 0);
}

#endif  // !_WIN32

}  // namespace
