// The bad-input campaign: what no person types but a clipboard, a file or a stuck key
// brings — texts of megabytes, a large binary file, malformed GBK, fields thousands of
// characters long, every byte value, files that cannot be written or have gone — run
// on the real main window. Each ends with the program's own message or its documented
// result, the window still converting, and the user's text kept wherever the
// operation could not be done.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "tests/ui/file_scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/AsciiTableDlg.h"
#include "ui/MainDlg.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;
constexpr int kRadixTab = 2;

constexpr std::size_t kMegabyte = 1024 * 1024;

// `size` bytes of lines of text as people write it: ASCII words, digits, GBK
// characters, line breaks every few dozen bytes.
std::string LinesOfText(std::size_t size) {
  const std::string pieces[] = {
      "Tarvik ", "converts ", "1234567890 ", Gbk("中文字符 "), Gbk("大小写转换，"), "ABC xyz ", "\r\n",
  };
  std::string text;
  text.reserve(size + 32);
  std::minstd_rand random(7);
  while (text.size() < size) text += pieces[random() % std::size(pieces)];
  text.resize(size);
  // Never end on half a GBK character.
  while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) text.pop_back();
  return text;
}

// `size` random bytes, zeros included, as a binary file holds them.
std::string RandomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::mt19937 random(42);
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

class BadInputTest : public FileScenario {
 public:
  // The one message box shown is the program's file error, naming the file.
  void ExpectFileErrorReported(const fs::path& file) const {
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    const hooks::MessageBoxRequest& box = m_messageBoxes.front();
    EXPECT_NE(box.text.find(PathText(file)), std::string::npos) << Utf8FromGbk(box.text);
    EXPECT_NE(box.text.find(Gbk("时出错：")), std::string::npos) << Utf8FromGbk(box.text);
    EXPECT_NE(box.type & 0xF0u, 0u) << "a file error shows an icon";
  }

  // The window still answers the user: New empties the showing text page, and a key
  // typed then is converted at once.
  static void ExpectStillConverting(CMainDlg& dlg, Driver& main, int tab) {
    main.ChooseMenu(ID_FILE_NEW);
    Driver page(PageOfTab(dlg, tab));
    page.Type(IDC_INPUT, "Ab");
    EXPECT_EQ(page.Text(IDC_INPUT), "Ab");
    EXPECT_EQ(page.Text(IDC_OUTPUT), ConversionOf(tab, "Ab"));
  }

  // How long `step` took, kept with the test's result (--gtest_output=xml).
  static void Timed(const std::string& what, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ::testing::Test::RecordProperty(
        what + "_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  }

  static std::string ConversionOf(int tab, const std::string& input) {
    return tab == kCharCodeTab ? CharsToCodes(input) : SwapLetters(input);
  }

  static CTextPage& PageOfTab(CMainDlg& dlg, int tab) {
    if (tab == kCharCodeTab) return dlg.m_charCodePage;
    return dlg.m_casePage;
  }

  void ExpectArrivesWhole(const std::string& text, bool paste, int tab, const std::string& timing);
};

// ---- Texts of megabytes ------------------------------------------------------------

// Pastes (by the Edit menu) or opens `text` on the text page of `tab`: the whole text
// arrives and is converted, no message is shown, and the window goes on working.
void BadInputTest::ExpectArrivesWhole(const std::string& text, bool paste, int tab,
                                      const std::string& timing) {
  m_messageBoxes.clear();
  ResetSettings();
  Choose(FileWith("large.txt", text));
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, tab);
    Driver page(PageOfTab(dlg, tab));
    page.Type(IDC_INPUT, "before");
    Timed(timing, [&] {
      if (paste) {
        Driver::SetClipboardText(text);
        main.ChooseMenu(ID_EDIT_PASTE);
      } else {
        main.ChooseMenu(ID_FILE_OPEN);
      }
    });
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), text));
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), ConversionOf(tab, text)));
    EXPECT_TRUE(SameText(g_sharedText, text));
    ExpectStillConverting(dlg, main, tab);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(BadInputTest, TenMegabytesPastedOrOpened) {
  struct Case {
    const char* name;
    bool paste;
    int tab;
  };
  // On the character-code page the codes of 10 MB are 30 MB without a line break: one
  // line of the output box.
  const Case cases[] = {
      {"pasted_on_the_case_page", true, kCaseTab},
      {"opened_on_the_case_page", false, kCaseTab},
      {"pasted_on_the_character_code_page", true, kCharCodeTab},
      {"opened_on_the_character_code_page", false, kCharCodeTab},
  };
  const std::string text = LinesOfText(10 * kMegabyte);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectArrivesWhole(text, c.paste, c.tab, c.name);
  }
}

// A 50 MB binary file: every byte but the zeros reaches the input as it is, those that
// are no GBK character too.
TEST_F(BadInputTest, FiftyMegabyteBinaryFileOpened) {
  const std::string bytes = RandomBytes(50 * kMegabyte);
  Choose(FileWith("binary.bin", bytes));
  const std::string expected = WithoutZeros(bytes);
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Timed("open", [&] { main.ChooseMenu(ID_FILE_OPEN); });
    Driver page(dlg.m_casePage);
    EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
    EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), SwapLetters(expected)));
    EXPECT_TRUE(SameText(g_sharedText, expected));
    ExpectStillConverting(dlg, main, kCaseTab);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

// ---- Malformed GBK -----------------------------------------------------------------

// Files that are no valid GBK open without a message, every byte kept as it is: a
// byte that starts no GBK character is a character of its own to the box and takes
// the byte after it into its code, as the character-code rules have it.
TEST_F(BadInputTest, FilesWithInvalidGbkOpen) {
  struct Case {
    const char* name;
    std::string file;
    std::string codes;  // what the output box then holds
  };
  const Case cases[] = {
      {"a lead byte at the very end", "AB\xb0", "41,42,b000,"},
      {"lead bytes before bytes that cannot follow them, 0xFF, the euro sign",
       "\x41\x81\x20\x42\xff\xff\x43\x80\x44\xa1", "41,8120,42,ffff,43,8044,a100,"},
      {"lead bytes before a space, a digit, a line break", std::string("a\x81 b\xfe") + "0c\x90\r\n",
       "61,8120,62,fe30,63,900d,a,"},
      {"the euro sign 0x80 takes the byte after it into its code", "x\x80y", "78,8079,"},
      {"only a lead byte", "\xd6", "d600,"},
      {"a valid character, then a lead byte at the end", Gbk("中") + "\xd6", "d6d0,d600,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    Choose(FileWith("bad.txt", c.file));
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ChooseMenu(ID_FILE_OPEN);
      Driver page(dlg.m_charCodePage);
      EXPECT_EQ(page.Text(IDC_INPUT), c.file);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.codes);
      EXPECT_EQ(g_sharedText, c.file);
      ExpectStillConverting(dlg, main, kCharCodeTab);
    });
    EXPECT_TRUE(m_messageBoxes.empty());
  }
}

// ---- The number-base page ----------------------------------------------------------

// Replaces the whole text of `id` with `text` in one user change, as a paste over a
// selection does.
void PasteOver(Driver& page, int id, const std::string& text) {
  Driver::SetClipboardText(text);
  page.Press(id, Key::SelectAll);
  page.Press(id, Key::Paste);
}

TEST_F(BadInputTest, TenThousandDigitsSaturate) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kRadixTab);
    Driver page(dlg.m_radixPage);
    const std::string digits = "1" + std::string(9999, '7');
    Timed("paste", [&] { PasteOver(page, IDC_NUMBER, digits); });
    EXPECT_EQ(page.Text(IDC_NUMBER), digits);
    EXPECT_EQ(page.Text(IDC_BINARY), std::string(32, '1'));
    EXPECT_EQ(page.Text(IDC_OCTAL), "37777777777");
    EXPECT_EQ(page.Text(IDC_HEX), "ffffffff");
    EXPECT_EQ(page.Text(IDC_CUSTOM), "1550104015503");
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

// The page refuses the bad bytes a change brings with one message and removes them
// all, however many a paste brings; the box keeps the digits among them. (Before, each
// removal of one byte came back as a change of its own: one message per byte, an
// hour and more of boxes for a long paste.) The hook answers every message at once.
TEST_F(BadInputTest, PastedNonDigitsAreRefusedWithOneMessage) {
  struct Case {
    const char* name;
    std::string pasted;
    std::string input;  // what the box holds at the end
  };
  const Case cases[] = {
      {"ten thousand letters", std::string(10000, 'x'), ""},
      {"a hundred thousand letters, digits between", std::string(50000, 'y') + "42" +
                                                         std::string(50000, 'z'), "42"},
      {"a thousand signs and spaces", std::string(500, '-') + std::string(500, ' '), ""},
      {"GBK characters: two bytes each", Gbk("中文"), ""},
      {"digits kept among refused bytes", "1a2b3c", "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kRadixTab);
      Driver page(dlg.m_radixPage);
      Timed(c.name, [&] { PasteOver(page, IDC_NUMBER, c.pasted); });
      EXPECT_EQ(page.Text(IDC_NUMBER), c.input);
      // Still working: a number typed now is converted.
      PasteOver(page, IDC_NUMBER, "");
      page.Type(IDC_NUMBER, "255");
      EXPECT_EQ(page.Text(IDC_HEX), "ff");
    });
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_messageBoxes.front().text, Gbk("请输入一个正整数!"));
  }
}

// 3,000 characters pasted into the radix field: digits 2 to 9 pass and name a radix far
// beyond 36, for which the custom output is empty; any other byte resets the field.
TEST_F(BadInputTest, RadixFieldOfThreeThousandCharacters) {
  struct Case {
    const char* name;
    std::string pasted;
    std::string radix;  // the field at the end
    std::string custom;
    std::size_t messages;
  };
  const Case cases[] = {
      {"digits 2 to 9", std::string(3000, '9'), std::string(3000, '9'), "", 0},
      {"letters", std::string(3000, 'z'), "6", "1103", 1},
      {"digits with one bad byte at the end", std::string(2999, '3') + "0", "6", "1103", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, kRadixTab);
      Driver page(dlg.m_radixPage);
      page.Type(IDC_NUMBER, "255");
      PasteOver(page, IDC_RADIX, c.pasted);
      EXPECT_EQ(page.Text(IDC_RADIX), c.radix);
      EXPECT_EQ(page.Text(IDC_CUSTOM), c.custom);
      EXPECT_EQ(page.Text(IDC_HEX), "ff");
    });
    ASSERT_EQ(m_messageBoxes.size(), c.messages);
    for (const auto& box : m_messageBoxes) EXPECT_EQ(box.text, Gbk("请输入一个大于1的正整数!"));
  }
}

// ---- The separator -----------------------------------------------------------------

TEST_F(BadInputTest, SeparatorOfTenThousandCharacters) {
  // 10,000 characters, one of them a GBK character.
  const std::string separator = std::string(4999, '-') + Gbk("分") + std::string(5000, '|');
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, Gbk("A中"));
    int runs = 0;
    hooks::SetModalHook([&](CDialog& dialog) {
      ++runs;
      ASSERT_EQ(dialog.GetTemplateId(), static_cast<unsigned>(IDD_SEPARATOR));
      Driver separatorDlg(dialog);
      PasteOver(separatorDlg, IDC_SEPARATOR, separator);
      separatorDlg.Click(IDOK);
    });
    main.Click(IDC_SET_SEPARATOR);
    hooks::SetModalHook({});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(g_separator, separator);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41" + separator + "d6d0" + separator);
    ExpectStillConverting(dlg, main, kCharCodeTab);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

// ---- The ASCII table's filter ------------------------------------------------------

// What typing byte `b` into the filter field types: a byte of 0x81 to 0xFE starts a GBK
// character, so it goes with the trail byte 0xA1; the other bytes go as they are.
std::string TypedFor(int b) {
  std::string typed(1, static_cast<char>(b));
  if (b >= 0x81 && b <= 0xFE) typed += '\xA1';
  return typed;
}

// Every byte value typed alone into the emptied filter field. A digit is taken (1 to 9
// list their one row, 0 the whole table); Enter ends the dialog, as it ends any dialog;
// any other character the field takes is refused with one message and the field
// emptied, which lists the whole table again; a byte that types no character (a
// control byte, a private-use character) leaves the field as it was.
TEST_F(BadInputTest, EveryByteValueTypedIntoTheTableFilter) {
  struct Outcome {
    std::string field;
    int rows = -1;
    std::size_t messages = 0;
    bool closed = false;
  };
  std::vector<Outcome> outcomes(256);
  int next = 1;
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    hooks::SetModalHook([&](CDialog& dialog) {
      auto& table = static_cast<CAsciiTableDlg&>(dialog);
      Driver filter(dialog);
      for (; next <= 255; ++next) {
        m_messageBoxes.clear();
        PasteOver(filter, IDC_CODE, "");
        filter.Type(IDC_CODE, TypedFor(next));
        Outcome& outcome = outcomes[static_cast<std::size_t>(next)];
        outcome.messages = m_messageBoxes.size();
        for (const auto& box : m_messageBoxes) {
          EXPECT_EQ(box.text, Gbk("请填入一个0和127之间的整数！"));
        }
        if (!dialog.IsWindowVisible()) {
          outcome.closed = true;
          ++next;
          return;  // the next byte goes to a table opened anew
        }
        outcome.field = filter.Text(IDC_CODE);
        outcome.rows = table.m_list.GetItemCount();
      }
      dialog.EndDialog(IDCANCEL);
    });
    while (next <= 255) Driver(dlg.m_charCodePage).Click(IDC_ASCII_TABLE);
    hooks::SetModalHook({});
  });

  int refused = 0;
  std::string notTaken;  // the bytes that typed nothing
  for (int b = 1; b <= 255; ++b) {
    SCOPED_TRACE(b);
    const Outcome& outcome = outcomes[static_cast<std::size_t>(b)];
    if (b == '\n' || b == '\r') {
      EXPECT_TRUE(outcome.closed);
      EXPECT_EQ(outcome.messages, 0u);
      continue;
    }
    ASSERT_FALSE(outcome.closed);
    if (b >= '1' && b <= '9') {
      EXPECT_EQ(outcome.field, TypedFor(b));
      EXPECT_EQ(outcome.rows, 1);
      EXPECT_EQ(outcome.messages, 0u);
    } else if (b == '0') {
      EXPECT_EQ(outcome.field, "0");
      EXPECT_EQ(outcome.rows, 128);
      EXPECT_EQ(outcome.messages, 0u);
    } else {
      EXPECT_EQ(outcome.field, "");
      EXPECT_EQ(outcome.rows, 128);
      EXPECT_LE(outcome.messages, 1u);
      // Every printable ASCII character reaches the field, and is refused.
      if (b >= 0x20 && b < 0x7F) {
        EXPECT_EQ(outcome.messages, 1u);
      }
      if (outcome.messages == 1) {
        ++refused;
      } else {
        notTaken += (notTaken.empty() ? "" : " ") + std::to_string(b);
      }
    }
  }
  RecordProperty("refused", refused);
  RecordProperty("not_taken", notTaken);
}

// ---- Files that cannot be written or have gone -------------------------------------

// Save onto a path the system refuses: the program's file message names the file, the
// page keeps its texts, and no file appears.
TEST_F(BadInputTest, SaveThatCannotCreateTheFileIsReported) {
  const fs::path aFile = FileWith("plain.txt", "x");
  const fs::path vanishing = m_folder / "vanishing";
  struct Case {
    const char* name;
    fs::path target;
    std::function<void()> afterChoosing;
  };
  const Case cases[] = {
      {"a folder under a file (not a folder)", aFile / "out.txt", {}},
      {"a folder the system keeps read-only", "/proc/tarvik-out.txt", {}},
      {"a folder that vanished after it was chosen", vanishing / "out.txt",
       [&] { fs::remove_all(vanishing); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    m_messageBoxes.clear();
    fs::create_directories(vanishing);
    Choose(c.target, c.afterChoosing);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "keep me");
      main.ChooseMenu(ID_FILE_SAVE);
      EXPECT_EQ(page.Text(IDC_INPUT), "keep me");
      EXPECT_EQ(page.Text(IDC_OUTPUT), CharsToCodes("keep me"));
      EXPECT_EQ(g_sharedText, "keep me");
      ExpectStillConverting(dlg, main, kCharCodeTab);
    });
    ExpectFileErrorReported(c.target);
    std::error_code ignored;
    EXPECT_FALSE(fs::exists(c.target, ignored));
  }
}

// Open of a file that was deleted after it was chosen: reported, nothing changes.
TEST_F(BadInputTest, OpenOfAFileDeletedAfterItWasChosen) {
  const fs::path file = FileWith("gone.txt", "never shown");
  Choose(file, [&] { fs::remove(file); });
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver page(dlg.m_casePage);
    page.Type(IDC_INPUT, "Keep Me");
    main.ChooseMenu(ID_FILE_OPEN);
    EXPECT_EQ(page.Text(IDC_INPUT), "Keep Me");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "kEEP mE");
    EXPECT_EQ(g_sharedText, "Keep Me");
    ExpectStillConverting(dlg, main, kCaseTab);
  });
  ExpectFileErrorReported(file);
}

}  // namespace
