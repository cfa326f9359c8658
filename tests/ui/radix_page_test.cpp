// Scenarios of the number-base page (tab 2), run on the real main window.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

// binary, octal, hexadecimal, custom: what the four output boxes show.
using Outputs = std::array<std::string, 4>;

const Outputs kNoOutputs{"", "", "", ""};
const Outputs kOutputsOf255{"11111111", "377", "ff", "1103"};
const Outputs kOutputsOf4294967295{"11111111111111111111111111111111", "37777777777",
                                   "ffffffff", "1550104015503"};

Outputs ShownOutputs(const Driver& page) {
  return {page.Text(IDC_BINARY), page.Text(IDC_OCTAL), page.Text(IDC_HEX),
          page.Text(IDC_CUSTOM)};
}

// Replaces the whole text of `id` with `text` in one user change, as a paste over a
// selection does.
void PasteOver(Driver& page, int id, const std::string& text) {
  Driver::SetClipboardText(text);
  page.Press(id, Key::SelectAll);
  page.Press(id, Key::Paste);
}

class RadixPageTest : public UiScenario {
 protected:
  // Runs the main window with tab 2 chosen and `scenario` acting on its page.
  void OnRadixPage(const std::function<void(CMainDlg&, Driver&)>& scenario) {
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      main.ClickTab(IDC_TAB, 2);
      Driver page(dlg.m_radixPage);
      scenario(dlg, page);
    });
  }

  // Exactly `count` messages were shown, each saying `textUtf8` under the program's
  // name.
  void ExpectMessages(const std::string& textUtf8, std::size_t count) const {
    ASSERT_EQ(m_messageBoxes.size(), count);
    for (const auto& message : m_messageBoxes) {
      EXPECT_EQ(message.text, Gbk(textUtf8));
      EXPECT_EQ(message.caption, AfxGetAppName());
    }
  }
};

TEST_F(RadixPageTest, OpensWithDefaultRadixAndEmptyBoxes) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    EXPECT_TRUE(page.IsVisible(IDC_NUMBER));
    EXPECT_EQ(page.Text(IDC_RADIX), "6");
    EXPECT_EQ(page.Text(IDC_NUMBER), "");
    EXPECT_EQ(ShownOutputs(page), kNoOutputs);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(RadixPageTest, ConvertsOnEveryKey) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    page.Type(IDC_NUMBER, "2");
    EXPECT_EQ(ShownOutputs(page), (Outputs{"10", "2", "2", "2"}));
    page.Type(IDC_NUMBER, "5");
    EXPECT_EQ(ShownOutputs(page), (Outputs{"11001", "31", "19", "41"}));
    page.Type(IDC_NUMBER, "5");
    EXPECT_EQ(ShownOutputs(page), kOutputsOf255);
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

// An input worth 0 (empty, "0", "000") has nothing to show: the boxes keep what
// they showed before.
TEST_F(RadixPageTest, ZeroOrEmptyInputLeavesOutputs) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    page.Type(IDC_NUMBER, "000");
    EXPECT_EQ(ShownOutputs(page), kNoOutputs);
    PasteOver(page, IDC_NUMBER, "");
    page.Type(IDC_NUMBER, "12");
    page.Press(IDC_NUMBER, Key::Backspace);
    page.Press(IDC_NUMBER, Key::Backspace);
    EXPECT_EQ(page.Text(IDC_NUMBER), "");
    EXPECT_EQ(ShownOutputs(page), (Outputs{"1", "1", "1", "1"}));
    page.Type(IDC_NUMBER, "0");
    EXPECT_EQ(ShownOutputs(page), (Outputs{"1", "1", "1", "1"}));
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

// A refused byte is reported, removed, and the whole input is left selected, so the
// next key replaces it.
TEST_F(RadixPageTest, NonDigitIsReportedAndRemoved) {
  struct Case {
    const char* name;
    const char* typed;
    const char* input;     // what the input box holds at the end
    bool selected;         // the whole input is selected at the end
    std::size_t messages;
    Outputs outputs;
  };
  const Case cases[] = {
      {"letter after digits", "12x", "12", true, 1, {"1100", "14", "c", "20"}},
      {"refused first key", "-", "", true, 1, kNoOutputs},
      {"space", "7 ", "7", true, 1, {"111", "7", "7", "11"}},
      // After the "." is removed "4" is selected and the "5" typed next replaces it.
      {"key after a refusal replaces the input", "4.5", "5", false, 1,
       {"101", "5", "5", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    OnRadixPage([&](CMainDlg&, Driver& page) {
      page.Type(IDC_NUMBER, c.typed);
      EXPECT_EQ(page.Text(IDC_NUMBER), c.input);
      const int length = static_cast<int>(std::string(c.input).size());
      if (c.selected) {
        EXPECT_EQ(page.Selection(IDC_NUMBER), std::make_pair(0, length));
      }
      EXPECT_EQ(ShownOutputs(page), c.outputs);
    });
    ExpectMessages("请输入一个正整数!", c.messages);
  }
}

// A pasted text loses all its bad bytes at once, with one message: the removal writes
// the shorter text back, which runs the check again on it and converts it.
TEST_F(RadixPageTest, PastedTextLosesEveryBadByteWithOneMessage) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    Driver::SetClipboardText("1a2b3");
    page.Press(IDC_NUMBER, Key::Paste);
    EXPECT_EQ(page.Text(IDC_NUMBER), "123");
    EXPECT_EQ(page.Selection(IDC_NUMBER), std::make_pair(0, 3));
    EXPECT_EQ(ShownOutputs(page), (Outputs{"1111011", "173", "7b", "323"}));
  });
  ExpectMessages("请输入一个正整数!", 1);
}

TEST_F(RadixPageTest, InputsBeyond32BitsSaturate) {
  const char* const inputs[] = {"4294967295", "4294967296", "18446744073709551616",
                                "9223372036854775807"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    OnRadixPage([&](CMainDlg&, Driver& page) {
      page.Type(IDC_NUMBER, input);
      EXPECT_EQ(ShownOutputs(page), kOutputsOf4294967295);
    });
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

// The radix field takes only the digits 2 to 9. Each case starts from "255" in radix
// 8, so a refusal shows by the custom output going back to radix 6.
TEST_F(RadixPageTest, RadixFieldChecksEveryChange) {
  struct Case {
    const char* name;
    const char* radix;   // pasted over the whole field
    const char* field;   // what the field holds afterwards
    const char* custom;  // 255 in the radix taken
    bool refused;
  };
  const Case cases[] = {
      {"ends in a 1", "61", "6", "1103", true},
      {"ten", "10", "6", "1103", true},
      {"twelve: refused at its first byte", "12", "6", "1103", true},
      {"one", "1", "6", "1103", true},
      {"letter", "2a", "6", "1103", true},
      {"two digits of 2 to 9", "23", "23", "b2", false},
      {"thirty-six", "36", "36", "73", false},
      {"binary", "2", "2", "11111111", false},
      // Above 36 no digits are defined: the custom output is empty.
      {"beyond the digits", "99", "99", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messageBoxes.clear();
    OnRadixPage([&](CMainDlg&, Driver& page) {
      page.Type(IDC_NUMBER, "255");
      PasteOver(page, IDC_RADIX, "8");
      ASSERT_EQ(page.Text(IDC_CUSTOM), "377");
      PasteOver(page, IDC_RADIX, c.radix);
      EXPECT_EQ(page.Text(IDC_RADIX), c.field);
      EXPECT_EQ(page.Text(IDC_CUSTOM), c.custom);
      EXPECT_EQ(page.Text(IDC_OCTAL), "377");
    });
    ExpectMessages("请输入一个大于1的正整数!", c.refused ? 1 : 0);
  }
}

TEST_F(RadixPageTest, TypingAfterTheDefaultRadixIsRefused) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    page.Type(IDC_NUMBER, "255");
    page.MoveCaretToEnd(IDC_RADIX);
    page.Type(IDC_RADIX, "1");
    EXPECT_EQ(page.Text(IDC_RADIX), "6");
    EXPECT_EQ(ShownOutputs(page), kOutputsOf255);
  });
  ExpectMessages("请输入一个大于1的正整数!", 1);
}

TEST_F(RadixPageTest, RadixEightMakesCustomEqualOctal) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    page.Type(IDC_NUMBER, "4095");
    PasteOver(page, IDC_RADIX, "8");
    EXPECT_EQ(page.Text(IDC_CUSTOM), "7777");
    EXPECT_EQ(page.Text(IDC_CUSTOM), page.Text(IDC_OCTAL));
  });
}

// Emptying the radix field recomputes nothing; the next change of the input converts
// with no radix, which shows an empty custom output.
TEST_F(RadixPageTest, EmptyRadixEmptiesCustomOutputAtNextInput) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    page.Type(IDC_NUMBER, "255");
    PasteOver(page, IDC_RADIX, "");
    EXPECT_EQ(page.Text(IDC_RADIX), "");
    EXPECT_EQ(ShownOutputs(page), kOutputsOf255);
    page.Press(IDC_NUMBER, Key::Backspace);
    EXPECT_EQ(ShownOutputs(page), (Outputs{"11001", "31", "19", ""}));
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(RadixPageTest, ClearEmptiesEverythingButTheRadix) {
  OnRadixPage([&](CMainDlg&, Driver& page) {
    PasteOver(page, IDC_RADIX, "8");
    page.Type(IDC_NUMBER, "255");
    page.Click(IDC_CLEAR);
    EXPECT_EQ(page.Text(IDC_NUMBER), "");
    EXPECT_EQ(ShownOutputs(page), kNoOutputs);
    EXPECT_EQ(page.Text(IDC_RADIX), "8");
    page.Type(IDC_NUMBER, "9");
    EXPECT_EQ(ShownOutputs(page), (Outputs{"1001", "11", "9", "11"}));
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(RadixPageTest, EachCopyButtonCopiesItsOutput) {
  struct Case {
    int button;
    const char* copied;
  };
  const Case cases[] = {
      {IDC_COPY_BINARY, "11111111"},
      {IDC_COPY_OCTAL, "377"},
      {IDC_COPY_HEX, "ff"},
      {IDC_COPY_CUSTOM, "1103"},
  };
  OnRadixPage([&](CMainDlg&, Driver& page) {
    page.Type(IDC_NUMBER, "255");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.copied);
      Driver::SetClipboardText("before");
      page.Click(c.button);
      EXPECT_EQ(Driver::ClipboardText(), c.copied);
    }
  });
}

// The page does not take part in the shared text and keeps its fields while other
// tabs show.
TEST_F(RadixPageTest, KeepsItsFieldsAcrossTabs) {
  OnRadixPage([&](CMainDlg& dlg, Driver& page) {
    page.Type(IDC_NUMBER, "255");
    Driver main(dlg);
    main.ClickTab(IDC_TAB, 0);
    EXPECT_FALSE(page.IsVisible(IDC_NUMBER));
    EXPECT_EQ(g_sharedText, "");
    main.ClickTab(IDC_TAB, 2);
    EXPECT_EQ(page.Text(IDC_NUMBER), "255");
    EXPECT_EQ(ShownOutputs(page), kOutputsOf255);
  });
}

}  // namespace
