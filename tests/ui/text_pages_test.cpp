// Scenarios of the character-code and letter-case pages on the real main window:
// conversion as the user types, the radio buttons, the shared input text, Clear and
// Copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

// Adds nothing to UiScenario: the reset settings, the empty clipboard and the hooks come from
// there, and each test drives a page inside OnMainWindow.
class TextPagesTest : public UiScenario {};

// Indexes for ClickTab. Tests of the character-code page that click no tab rely on it being the
// page a new window opens with.
constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;

// Every tab other than kCharCodeTab gives the case page. The reference points into `dlg`, which
// lives only as long as one OnMainWindow call, so it must not be kept beyond the scenario.
CTextPage& PageOfTab(CMainDlg& dlg, int tab) {
  if (tab == kCharCodeTab) return dlg.m_charCodePage;
  return dlg.m_casePage;
}

TEST_F(TextPagesTest, CharCodePageConvertsAsTheUserTypes) {
  struct Case {
    const char* name;
    std::string typed;   // "\n" is the Enter key
    std::string input;   // what the input box then holds
    std::string output;  // hexadecimal, default separator
  };
  // Each code is followed by the separator, the last one too, and is written without leading
  // zeros: Enter becomes the bytes 0d 0a and so "d,a,". A double-byte character joins its two
  // bytes into one code, d6 and d0 into "d6d0,".
  const Case cases[] = {
      {"one letter", "A", "A", "41,"},
      {"each key adds its code", "AB", "AB", "41,42,"},
      {"space and digits are characters too", "1 2", "1 2", "31,20,32,"},
      {"Enter is a line break of two codes", "a\nb", "a\r\nb", "61,d,a,62,"},
      {"a GBK character is one 16-bit code", Gbk("中"), Gbk("中"), "d6d0,"},
      {"single and double bytes mixed", Gbk("A中b"), Gbk("A中b"), "41,d6d0,62,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are globals that outlast the window. Without this, g_sharedText would still
    // hold the text of the case before when the next window opens.
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver&) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, c.typed);
      EXPECT_EQ(page.Text(IDC_INPUT), c.input);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.output);
      EXPECT_EQ(g_sharedText, c.input);
    });
  }
}

TEST_F(TextPagesTest, RadixButtonsReconvertAtOnce) {
  struct Case {
    int button;
    std::uint8_t radix;
    std::string output;  // of "A中"
  };
  // In this order each click changes the radix; hexadecimal comes back last.
  const Case cases[] = {
      {IDC_RADIO_BINARY, 0, "1000001,1101011011010000,"},
      {IDC_RADIO_OCTAL, 1, "101,153320,"},
      {IDC_RADIO_DECIMAL, 2, "65,54992,"},
      {IDC_RADIO_HEX, 3, "41,d6d0,"},
  };
  // SetUp left the radix at 3, so the first click, on binary, is already a change. The text is
  // typed only once: each new output has to come from the click alone. In decimal the second
  // character is 0xd6 * 256 + 0xd0 = 214 * 256 + 208 = 54992.
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, Gbk("A中"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.output);
      page.Click(c.button);
      EXPECT_EQ(g_codeRadix, c.radix);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.output);
      // Going through all four buttons also shows that the one chosen before has been released.
      for (const Case& other : cases) {
        EXPECT_EQ(page.IsChecked(other.button), other.button == c.button) << other.button;
      }
    }
  });
}

TEST_F(TextPagesTest, RadixChoiceStaysAcrossTabSwitches) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "A");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41,");
    page.Click(IDC_RADIO_BINARY);
    EXPECT_EQ(page.Text(IDC_OUTPUT), "1000001,");

    // Leaving the page and coming back must restore both the choice and the conversion made with
    // it, so the radix is moved away from its start-up value first.
    main.ClickTab(IDC_TAB, kCaseTab);
    // The case page has a choice of its own.
    EXPECT_TRUE(Driver(dlg.m_casePage).IsChecked(IDC_RADIO_SWAP));
    main.ClickTab(IDC_TAB, kCharCodeTab);

    EXPECT_TRUE(page.IsChecked(IDC_RADIO_BINARY));
    EXPECT_FALSE(page.IsChecked(IDC_RADIO_HEX));
    // The input is still there after the switch, and the output is binary again: 41 in hexadecimal
    // is 1000001.
    EXPECT_EQ(page.Text(IDC_INPUT), "A");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "1000001,");
  });
}

TEST_F(TextPagesTest, CaseButtonsChangeTheLetters) {
  struct Case {
    int button;
    std::uint8_t mode;
    std::string output;  // of "ABC def"
  };
  // The page starts swapping; each click in this order changes the mode.
  const Case cases[] = {
      {IDC_RADIO_LOWER, 0, "abc def"},
      {IDC_RADIO_UPPER, 1, "ABC DEF"},
      {IDC_RADIO_SWAP, 2, "abc DEF"},
  };
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver page(dlg.m_casePage);
    page.Type(IDC_INPUT, "ABC def");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "abc DEF");
    // Each mode has to start from the untouched input and not from the output before it. Swapping
    // "ABC DEF", the result of the upper-case step, would give "abc def", while swapping the input
    // "ABC def" gives the expected "abc DEF".
    for (const Case& c : cases) {
      SCOPED_TRACE(c.output);
      page.Click(c.button);
      EXPECT_EQ(g_caseMode, c.mode);
      EXPECT_EQ(page.Text(IDC_INPUT), "ABC def");
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.output);
      for (const Case& other : cases) {
        EXPECT_EQ(page.IsChecked(other.button), other.button == c.button) << other.button;
      }
    }
  });
}

TEST_F(TextPagesTest, CaseModeAppliesToWhatIsTypedNext) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    main.ClickTab(IDC_TAB, kCaseTab);
    Driver page(dlg.m_casePage);
    // The mode is chosen while the input is still empty, so the click has nothing to convert and
    // only what it left in g_caseMode can affect the typing that follows.
    page.Click(IDC_RADIO_UPPER);
    page.Type(IDC_INPUT, Gbk("x中y"));
    EXPECT_EQ(page.Text(IDC_OUTPUT), Gbk("X中Y"));
  });
}

TEST_F(TextPagesTest, ClearEmptiesBothBoxesAndKeepsTheSharedText) {
  // Both pages are tested because each has its own boxes while g_sharedText is common to them.
  for (int tab : {kCharCodeTab, kCaseTab}) {
    SCOPED_TRACE(tab);
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      const int otherTab = tab == kCharCodeTab ? kCaseTab : kCharCodeTab;
      main.ClickTab(IDC_TAB, tab);
      Driver page(PageOfTab(dlg, tab));
      page.Type(IDC_INPUT, "Ab");
      page.Click(IDC_CLEAR);
      EXPECT_EQ(page.Text(IDC_INPUT), "");
      EXPECT_EQ(page.Text(IDC_OUTPUT), "");
      // Clear empties the boxes but not the shared text, which is why a tab switch can bring "Ab"
      // back below.
      EXPECT_EQ(g_sharedText, "Ab");

      // The other page and this one again show the last text typed.
      main.ClickTab(IDC_TAB, otherTab);
      EXPECT_EQ(Driver(PageOfTab(dlg, otherTab)).Text(IDC_INPUT), "Ab");
      main.ClickTab(IDC_TAB, tab);
      EXPECT_EQ(page.Text(IDC_INPUT), "Ab");
      // The restored input is converted anew by the page's own rule: "Ab" gives the codes 41 and
      // 62 on one page and the swapped "aB" on the other.
      EXPECT_EQ(page.Text(IDC_OUTPUT), tab == kCharCodeTab ? "41,62," : "aB");
    });
  }
}

TEST_F(TextPagesTest, CopyPutsTheConvertedOutputOnTheClipboard) {
  struct Case {
    const char* name;
    int tab;
    std::string typed;
    std::string copied;
  };
  const Case cases[] = {
      {"codes, not the input", kCharCodeTab, "Ab", "41,62,"},
      {"changed case", kCaseTab, "Ab", "aB"},
      {"line breaks and GBK as they are", kCaseTab, Gbk("a\nb中"), Gbk("A\r\nB中")},
  };
  // ResetSettings leaves the clipboard alone, so a case starts with what the previous one copied.
  // The expected texts all differ, and a Copy that did nothing would therefore be noticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, c.tab);
      Driver page(PageOfTab(dlg, c.tab));
      page.Type(IDC_INPUT, c.typed);
      // What the user types into the output box is not what Copy copies.
      page.MoveCaretToEnd(IDC_OUTPUT);
      page.Type(IDC_OUTPUT, "zz");
      page.Click(IDC_COPY);
      EXPECT_EQ(Driver::ClipboardText(), c.copied);
      // Copy also puts the converted text back into the output box, so the typed "zz" is gone from
      // there too.
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.copied);
    });
  }
}

TEST_F(TextPagesTest, TextTypedIntoTheOutputBoxIsDiscarded) {
  struct Case {
    const char* name;
    std::function<void(Driver& page)> then;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"by the next key in the input",
       [](Driver& page) {
         // The caret is put at the end so that "c" follows "Ab". The whole output is then right
         // again, "41,62,63,", with no "xyz" left between the codes.
         page.MoveCaretToEnd(IDC_INPUT);
         page.Type(IDC_INPUT, "c");
       },
       "Abc", "41,62,63,"},
      {"by Copy", [](Driver& page) { page.Click(IDC_COPY); }, "Ab", "41,62,"},
      {"by Clear", [](Driver& page) { page.Click(IDC_CLEAR); }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver&) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "Ab");
      page.MoveCaretToEnd(IDC_OUTPUT);
      page.Type(IDC_OUTPUT, "xyz");
      // Typing into the output box converts nothing and leaves the shared text.
      EXPECT_EQ(page.Text(IDC_OUTPUT), "41,62,xyz");
      EXPECT_EQ(g_sharedText, "Ab");
      c.then(page);
      EXPECT_EQ(page.Text(IDC_INPUT), c.input);
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.output);
    });
  }
}

// Each character is linked to its code: the caret's character marks its code (a
// four-byte character its two), a selection marks the codes of its characters, and the
// way back marks whole characters of the input; nothing once the user typed into the
// output box.
TEST_F(TextPagesTest, CharCodePageLinksEachCharacterToItsCodes) {
  using textbox::MarkKind;
  using Marks = std::vector<std::pair<int, int>>;
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    const auto marks = [&](int box, MarkKind kind) { return CEdit(dlg.m_charCodePage.GetDlgItem(box)).GetMarks(kind); };
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, Gbk("中A😀"));  // 中 0-2, A 2-3, 😀 3-7 (two pairs)
    ASSERT_EQ(page.Text(IDC_OUTPUT), "d6d0,41,9439,fc36,");
    EXPECT_EQ(marks(IDC_OUTPUT, MarkKind::AtCaret), (Marks{{8, 17}})) << "the caret at the end: 😀";

    page.Press(IDC_INPUT, Key::Home);
    EXPECT_EQ(marks(IDC_OUTPUT, MarkKind::AtCaret), (Marks{{0, 4}}));
    page.Press(IDC_INPUT, Key::Right);
    EXPECT_EQ(marks(IDC_OUTPUT, MarkKind::AtCaret), (Marks{{5, 7}}));
    page.Press(IDC_INPUT, Key::ShiftRight);
    EXPECT_EQ(marks(IDC_OUTPUT, MarkKind::Linked), (Marks{{5, 7}}));
    page.Press(IDC_INPUT, Key::ShiftRight);
    EXPECT_EQ(marks(IDC_OUTPUT, MarkKind::Linked), (Marks{{5, 17}}));
    EXPECT_TRUE(marks(IDC_OUTPUT, MarkKind::AtCaret).empty());

    // From the codes to the characters; the marks in the output go.
    page.Press(IDC_OUTPUT, Key::Home);
    EXPECT_EQ(marks(IDC_INPUT, MarkKind::AtCaret), (Marks{{0, 2}}));
    EXPECT_TRUE(marks(IDC_OUTPUT, MarkKind::Linked).empty());
    for (int i = 0; i < 6; ++i) page.Press(IDC_OUTPUT, Key::ShiftRight);
    EXPECT_EQ(marks(IDC_INPUT, MarkKind::Linked), (Marks{{0, 3}})) << "d6d0,4";
    page.Press(IDC_OUTPUT, Key::End);
    EXPECT_EQ(marks(IDC_INPUT, MarkKind::AtCaret), (Marks{{3, 7}})) << "fc36, is half of 😀";

    // The output the user typed into is no one's codes.
    page.Type(IDC_OUTPUT, "x");
    EXPECT_TRUE(marks(IDC_INPUT, MarkKind::AtCaret).empty());
    page.Press(IDC_INPUT, Key::Home);
    EXPECT_TRUE(marks(IDC_OUTPUT, MarkKind::AtCaret).empty());
    // Until the input converts again.
    page.Type(IDC_INPUT, "B");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "42,d6d0,41,9439,fc36,");
    EXPECT_EQ(marks(IDC_OUTPUT, MarkKind::AtCaret), (Marks{{3, 7}})) << "the caret before 中";
  });
}

}  // namespace
