// Text files in the encodings users have, on the real main window: Open recognises a
// file's encoding (or reads it in the one chosen in its dialog), the GBK pages hold
// what GBK lacks as GB18030's four-byte codes, and Save writes the text back in the
// encoding it came in, the system's, or the one chosen, refusing with a message what
// that encoding cannot hold. Every file is checked byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Text.h"
#include "framework/testing/ClipboardWatch.h"
#include "framework/testing/Driver.h"
#include "framework/testing/DropFiles.h"
#include "res/resource.h"
#include "tests/ui/file_scenario.h"
#include "ui/MainDlg.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;
constexpr int kCodingTab = 3;

// "中文😀𠀀a" in each encoding: two characters GBK has, two it lacks (😀 beyond the
// BMP, 𠀀 the first of Extension B), and a letter that no case change touches.
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80\xF0\xA0\x80\x80" "a";
const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16Le = std::string("\xFF\xFE\x2D\x4E\x87\x65\x3D\xD8\x00\xDE\x40\xD8\x00\xDC\x61\x00", 16);
const std::string kUtf16Be = std::string("\xFE\xFF\x4E\x2D\x65\x87\xD8\x3D\xDE\x00\xD8\x40\xDC\x00\x00\x61", 16);
// As the program holds it: GBK, and the four-byte codes of GB18030 for the other two.
const std::string kText = "\xD6\xD0\xCE\xC4\x94\x39\xFC\x36\x95\x32\x82\x36" "a";
const char* const kCodes = "d6d0,cec4,9439,fc36,9532,8236,61,";

// The item of a file dialog's list that names `name`.
int ChoiceNamed(const hooks::FileDialogRequest& request, const std::string& name) {
  const auto found = std::find(request.choices.begin(), request.choices.end(), Gbk(name));
  EXPECT_NE(found, request.choices.end()) << name;
  return static_cast<int>(found - request.choices.begin());
}

class FileEncodingsTest : public FileScenario {
 protected:
  // The file dialog chooses `file` and, in its list, the item named `encoding` ("" for
  // the one it shows first, 自动).
  void ChooseIn(const fs::path& file, const std::string& encoding) {
    hooks::SetFileDialogHook([this, file, encoding](const hooks::FileDialogRequest& request) {
      m_fileDialogs.push_back(request);
      return std::optional<hooks::FileDialogAnswer>(
          hooks::FileDialogAnswer(file, encoding.empty() ? -1 : ChoiceNamed(request, encoding)));
    });
  }

  // Opens `file` on the case page (lower case, which leaves the texts as they are) and
  // saves it to `saved`, in the item `saveAs` of Save's list.
  void OpenAndSaveOnTheCasePage(const fs::path& file, const std::string& openAs, const fs::path& saved,
                                const std::string& saveAs) {
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kCaseTab);
      Driver(dlg.m_casePage).Click(IDC_RADIO_LOWER);
      ChooseIn(file, openAs);
      main.ChooseMenu(ID_FILE_OPEN);
      ChooseIn(saved, saveAs);
      main.ChooseMenu(ID_FILE_SAVE);
    });
  }
};

TEST_F(FileEncodingsTest, OpenRecognisesTheEncodingAndSaveWritesTheFileBackAsItWas) {
  struct Case {
    const char* name;
    std::string file;
    const char* automatic;  // what Save's 自动 says it writes
  };
  const Case cases[] = {
      {"UTF-8 without a mark: valid UTF-8 that is not ASCII", kUtf8, "自动（UTF-8）"},
      {"UTF-8 with its mark", kUtf8Mark + kUtf8, "自动（带 BOM 的 UTF-8）"},
      {"UTF-16LE by its mark", kUtf16Le, "自动（UTF-16LE）"},
      {"UTF-16BE by its mark", kUtf16Be, "自动（UTF-16BE）"},
      {"GBK, with GB18030's four-byte codes in it, byte for byte", kText, "自动（GBK）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_fileDialogs.clear();
    const fs::path opened = FileWith("opened.txt", c.file);
    const fs::path saved = m_folder / "saved.txt";
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver codes(dlg.m_charCodePage);
      Choose(opened);
      main.ChooseMenu(ID_FILE_OPEN);
      EXPECT_EQ(codes.Text(IDC_INPUT), kText);
      EXPECT_EQ(codes.Text(IDC_OUTPUT), kCodes);

      main.ClickTab(IDC_TAB, kCaseTab);
      Driver(dlg.m_casePage).Click(IDC_RADIO_LOWER);
      Choose(saved);
      main.ChooseMenu(ID_FILE_SAVE);
    });
    EXPECT_EQ(ReadBytes(saved), c.file);
    ASSERT_EQ(m_fileDialogs.size(), 2u);
    EXPECT_EQ(m_fileDialogs[0].choiceLabel, Gbk("编码(&E)："));
    EXPECT_EQ(m_fileDialogs[0].choices,
              (std::vector<std::string>{Gbk("自动"), "GBK", "GB18030", "Big5", "UTF-8", "UTF-16LE", "UTF-16BE"}));
    EXPECT_EQ(m_fileDialogs[1].choices,
              (std::vector<std::string>{Gbk(c.automatic), "GBK", "GB18030", "Big5", "UTF-8", Gbk("带 BOM 的 UTF-8"),
                                        "UTF-16LE", "UTF-16BE"}));
    EXPECT_EQ(m_fileDialogs[1].choice, 0);
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(FileEncodingsTest, ASavedFileIsWrittenInTheEncodingChosen) {
  struct Case {
    const char* encoding;
    std::string bytes;
  };
  const Case cases[] = {
      {"GBK", kText},
      {"GB18030", kText},
      {"UTF-8", kUtf8},
      {"带 BOM 的 UTF-8", kUtf8Mark + kUtf8},
      {"UTF-16LE", kUtf16Le},
      {"UTF-16BE", kUtf16Be},
  };
  const fs::path opened = FileWith("opened.txt", kUtf16Le);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    const fs::path saved = m_folder / "saved.txt";
    OpenAndSaveOnTheCasePage(opened, "", saved, c.encoding);
    EXPECT_EQ(ReadBytes(saved), c.bytes);
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(FileEncodingsTest, OpenReadsAFileInTheEncodingChosen) {
  struct Case {
    const char* name;
    std::string file;
    const char* encoding;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8 bytes chosen as GBK are GBK bytes", kUtf8, "GBK", kUtf8},
      {"GB18030: its four-byte codes, and a code GBK reads otherwise", "\x94\x39\xFC\x36\xA6\xD9", "GB18030",
       "\x94\x39\xFC\x36\x84\x31\x82\x36"},
      {"Big5", "\xA4\xA4\xA4\xE5", "Big5", Gbk("中文")},
      {"UTF-16LE without a mark", std::string(kUtf16Le, 2), "UTF-16LE", kText},
      {"UTF-8 chosen for a file that has its mark", kUtf8Mark + kUtf8, "UTF-8", kText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path opened = FileWith("opened.txt", c.file);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      ChooseIn(opened, c.encoding);
      main.ChooseMenu(ID_FILE_OPEN);
      EXPECT_EQ(Driver(dlg.m_charCodePage).Text(IDC_INPUT), c.text);
    });
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(FileEncodingsTest, AFileThatIsNotTextOfItsEncodingIsRefusedAndNothingChanges) {
  struct Case {
    const char* name;
    std::string file;
    const char* encoding;  // "" for 自动
    const char* message;
  };
  const Case cases[] = {
      {"GBK chosen as UTF-8", "AB\xD6\xD0", "UTF-8",
       "“bad.txt”不是 UTF-8 文本：从第 3 个字节起不是 UTF-8 字符。"},
      {"a UTF-16LE mark before a lone surrogate", std::string("\xFF\xFE\x41\x00\x00\xDC", 6), "",
       "“bad.txt”不是 UTF-16LE 文本：从第 5 个字节起不是 UTF-16LE 字符。"},
      {"a UTF-8 mark before bytes that are not UTF-8", kUtf8Mark + "\xD6\xD0", "",
       "“bad.txt”不是 UTF-8 文本：从第 4 个字节起不是 UTF-8 字符。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    m_messageBoxes.clear();
    const fs::path bad = FileWith("bad.txt", c.file);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver codes(dlg.m_charCodePage);
      codes.Type(IDC_INPUT, "kept");
      ChooseIn(bad, c.encoding);
      main.ChooseMenu(ID_FILE_OPEN);
      EXPECT_EQ(codes.Text(IDC_INPUT), "kept");
      EXPECT_EQ(g_sharedText, "kept");
    });
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_messageBoxes[0].text.rfind(Gbk(c.message), 0), 0u) << Utf8FromGbk(m_messageBoxes[0].text);
    EXPECT_NE(m_messageBoxes[0].text.find(Gbk("文件没有打开")), std::string::npos);
  }
}

TEST_F(FileEncodingsTest, SaveTellsWhichCharacterTheEncodingCannotHoldAndWritesNothing) {
  struct Case {
    const char* name;
    std::string file;  // opened as GBK
    const char* encoding;
    const char* message;
  };
  const Case cases[] = {
      {"Big5 has no 😀", Gbk("中文😀"), "Big5", "Big5 容纳不了第 3 个字符“😀”（U+1F600）。"},
      {"GB18030 holds every character, but not a byte that is none", "a\xB0 b", "GB18030",
       "第 2 个字符是字节 B0，它不是字符，不能以 GB18030 保存。"},
      {"nor does UTF-16", "\xB0", "UTF-16LE", "第 1 个字符是字节 B0，它不是字符，不能以 UTF-16LE 保存。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    m_messageBoxes.clear();
    const fs::path saved = m_folder / "unsaved.txt";
    OpenAndSaveOnTheCasePage(FileWith("opened.txt", c.file), "GBK", saved, c.encoding);
    EXPECT_FALSE(fs::exists(saved));
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_messageBoxes[0].text.rfind(Gbk(c.message), 0), 0u) << Utf8FromGbk(m_messageBoxes[0].text);
    EXPECT_NE(m_messageBoxes[0].text.find(Gbk("文件没有保存")), std::string::npos);
  }
}

// A character GBK lacks, typed, pasted from another program's Unicode text or opened
// from a file, is one character of its GB18030 bytes, with their codes, and Save gives
// it back in the encoding chosen, or as it came.
TEST_F(FileEncodingsTest, CharactersGbkLacksComeBackFromPasteOpenAndSave) {
  const fs::path gbkFile = m_folder / "gbk.txt";
  const fs::path utf8File = m_folder / "utf8.txt";
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver codes(dlg.m_charCodePage);
    // Typed key by key, as the user's keyboard gives them.
    codes.Type(IDC_INPUT, "\x94\x39\xFC\x36");
    EXPECT_EQ(codes.Text(IDC_OUTPUT), "9439,fc36,");
    SetClipboardUnicodeText(u"\U0001F600\U00020000");
    main.ChooseMenu(ID_EDIT_PASTE);
    EXPECT_EQ(codes.Text(IDC_INPUT), "\x94\x39\xFC\x36\x95\x32\x82\x36");
    EXPECT_EQ(codes.Text(IDC_OUTPUT), "9439,fc36,9532,8236,");

    main.ClickTab(IDC_TAB, kCaseTab);
    Driver(dlg.m_casePage).Click(IDC_RADIO_LOWER);
    ChooseIn(gbkFile, "GBK");
    main.ChooseMenu(ID_FILE_SAVE);
    ChooseIn(utf8File, "UTF-8");
    main.ChooseMenu(ID_FILE_SAVE);

    // Read back, each is the two characters again.
    main.ClickTab(IDC_TAB, kCharCodeTab);
    for (const fs::path& file : {gbkFile, utf8File}) {
      main.ChooseMenu(ID_FILE_NEW);
      Choose(file);
      main.ChooseMenu(ID_FILE_OPEN);
      EXPECT_EQ(codes.Text(IDC_OUTPUT), "9439,fc36,9532,8236,") << file.filename();
    }
    // Copied out, another program gets the characters themselves.
    codes.Press(IDC_INPUT, Key::SelectAll);
    codes.Press(IDC_INPUT, Key::Copy);
    EXPECT_EQ(Utf8FromGbk(Driver::ClipboardText()), "\xF0\x9F\x98\x80\xF0\xA0\x80\x80");
  });
  EXPECT_EQ(ReadBytes(gbkFile), "\x94\x39\xFC\x36\x95\x32\x82\x36");
  EXPECT_EQ(ReadBytes(utf8File), "\xF0\x9F\x98\x80\xF0\xA0\x80\x80");
  EXPECT_TRUE(m_messageBoxes.empty());
}

// The character-code page and the coding page write codes: ASCII, in the encoding of
// the file they opened where that writes ASCII as ASCII, so that a separator of Chinese
// is as the file has its text; else as the system's texts are.
TEST_F(FileEncodingsTest, CodesAreSavedAsTextOfTheFilesEncodingButNeverAsUtf16) {
  struct Case {
    const char* name;
    std::string file;
    std::string saved;
  };
  const Case cases[] = {
      {"a UTF-8 file: the separator in UTF-8", "\xE4\xB8\xAD", std::string("d6d0\xEF\xBC\x8C")},
      {"a GBK file: the separator in GBK", "\xD6\xD0", "d6d0" + Gbk("，")},
      {"a UTF-16 file: the system's encoding", std::string("\xFF\xFE\x2D\x4E", 4),
       "d6d0" + (SystemTextIsUtf8() ? std::string("\xEF\xBC\x8C") : Gbk("，"))},
  };
  for (const int tab : {kCharCodeTab, kCodingTab}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(tab == kCodingTab ? "the coding page" : "the character-code page");
      ResetSettings();
      g_separator = Gbk("，");
      const fs::path opened = FileWith("opened.txt", c.file);
      const fs::path saved = m_folder / "codes.txt";
      OnMainWindow([&](CMainDlg&, Driver& main) {
        main.ClickTab(IDC_TAB, tab);
        Choose(opened);
        main.ChooseMenu(ID_FILE_OPEN);
        Choose(saved);
        main.ChooseMenu(ID_FILE_SAVE);
      });
      EXPECT_EQ(ReadBytes(saved), c.saved);
    }
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

// Text that no file gave is saved in the system's encoding: UTF-8 under a UTF-8
// locale, GBK otherwise (on Windows, code page 936, as the program always wrote). On
// Linux the locale is changed for the test; Windows' code page is the system's.
TEST_F(FileEncodingsTest, TextNotFromAFileIsSavedInTheSystemsEncoding) {
  std::vector<const char*> locales = {nullptr};
#if !defined(_WIN32)
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  locales = {"C.UTF-8", "C"};
#endif
  for (const char* locale : locales) {
    if (locale != nullptr) {
      ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
    }
    SCOPED_TRACE(locale != nullptr ? locale : "the system's code page");
    const fs::path saved = m_folder / "typed.txt";
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kCaseTab);
      Driver(dlg.m_casePage).Click(IDC_RADIO_LOWER);
      Driver::SetClipboardText(Gbk("中文"));
      main.ChooseMenu(ID_EDIT_PASTE);
      // New forgets the file's encoding too.
      Choose(FileWith("utf16.txt", kUtf16Le));
      main.ChooseMenu(ID_FILE_OPEN);
      main.ChooseMenu(ID_FILE_NEW);
      main.ChooseMenu(ID_EDIT_PASTE);
      Choose(saved);
      main.ChooseMenu(ID_FILE_SAVE);
    });
    EXPECT_EQ(ReadBytes(saved), SystemTextIsUtf8() ? "\xE4\xB8\xAD\xE6\x96\x87" : Gbk("中文"));
  }
#if !defined(_WIN32)
  std::setlocale(LC_CTYPE, before.c_str());
#endif
  EXPECT_TRUE(m_messageBoxes.empty());
}

// A file dropped on the window or named on the command line is recognised as one
// chosen with 自动.
TEST_F(FileEncodingsTest, ADroppedFileIsRecognisedToo) {
  const fs::path file = FileWith("utf16.txt", kUtf16Be);
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    DropFilesOn(dlg.m_charCodePage, IDC_INPUT, {file});
    EXPECT_EQ(Driver(dlg.m_charCodePage).Text(IDC_OUTPUT), kCodes);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

}  // namespace
