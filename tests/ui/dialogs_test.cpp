// Scenarios of the ASCII table, separator and About dialogs and of the link label,
// each opened the way a user opens it from the real main window.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/Gdi.h"
#include "framework/testing/Hooks.h"
#include "framework/MessageMap.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "ui/AsciiTableDlg.h"
#include "ui/MainDlg.h"
#include "ui/WebLink.h"

namespace {

// Each scenario runs inside the main window's run, which UiScenario's OnMainWindow provides, and
// opens a dialog by a real click, menu choice or command. Since the dialog is modal, the test
// can't simply carry on after opening it: AnswerDialog installs a hook that works the dialog from
// inside while the opening call is still running. Settings, recorded message boxes and opened
// addresses outlive one window run, so tests that loop over cases reset or clear what they depend
// on.
class DialogsTest : public UiScenario {
 protected:
  // Does `open` inside the main window's run and answers the modal dialog it opens
  // with `answer`; fails unless exactly one dialog of `templateId` opened.
  static void AnswerDialog(unsigned templateId, const std::function<void()>& open,
                           const std::function<void(CDialog&, Driver&)>& answer) {
    // Counted by the hook and checked after `open` returns: 0 means no dialog came up, 2 that
    // another opened as well.
    int runs = 0;
    // The hook in place is kept and put back, so that dialogs opened later do not meet this one.
    // The new hook refers to locals of this call and must not outlive it.
    const hooks::ModalHook outer = hooks::CurrentModalHook();
    hooks::SetModalHook([&](CDialog& dialog) {
      ++runs;
      // A failed assertion leaves only the hook, not the function: `answer` is skipped for a wrong
      // dialog, but the old hook is still restored below.
      ASSERT_EQ(dialog.GetTemplateId(), templateId);
      Driver driver(dialog);
      answer(dialog, driver);
    });
    open();
    hooks::SetModalHook(outer);
    EXPECT_EQ(runs, 1);
  }

  // Opens the ASCII table from the character-code page's button and runs `scenario`
  // on it.
  void OnAsciiTable(const std::function<void(CAsciiTableDlg&, Driver&)>& scenario) {
    OnMainWindow([&](CMainDlg& dlg, Driver&) {
      AnswerDialog(
          IDD_ASCII_TABLE, [&] { Driver(dlg.m_charCodePage).Click(IDC_ASCII_TABLE); },
          [&](CDialog& dialog, Driver& table) {
            // The cast relies on AnswerDialog having checked the template's identifier before it
            // calls the answer.
            scenario(static_cast<CAsciiTableDlg&>(dialog), table);
          });
    });
  }
};

// ---- ASCII table ---------------------------------------------------------------

std::vector<TableRowTexts> ListedRows(const CListCtrl& list) {
  // Reads the list cell by cell as it is displayed, so a whole table can be compared with
  // TableRows in one expectation, covering row count, order and texts. An empty list gives an
  // empty vector.
  std::vector<TableRowTexts> rows(static_cast<std::size_t>(list.GetItemCount()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t column = 0; column < 5; ++column) {
      rows[r][column] = list.GetItemText(static_cast<int>(r), static_cast<int>(column));
    }
  }
  return rows;
}

// The character, then its code in binary, octal, decimal and hexadecimal: 65 is 64 + 1, so
// 1000001, 101 and 41.
const TableRowTexts kRowOf65{"A", "1000001", "101", "65", "41"};

TEST_F(DialogsTest, AsciiTableOpensWithAllCodes) {
  OnAsciiTable([&](CAsciiTableDlg& dlg, Driver& table) {
    EXPECT_EQ(dlg.GetWindowText(), Gbk("ASCII字符表"));
    EXPECT_EQ(table.Text(IDC_CODE), "");
    const std::vector<TableRowTexts> rows = ListedRows(dlg.m_list);
    ASSERT_EQ(rows.size(), 128u);
    // With the whole table listed, a row's index is its code. Code 0 has an empty character cell,
    // while 127 holds the raw byte 0x7f.
    EXPECT_EQ(rows[0], (TableRowTexts{"", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[65], kRowOf65);
    EXPECT_EQ(rows[127], (TableRowTexts{"\x7f", "1111111", "177", "127", "7f"}));
    // Filter 0 stands for the whole table, as with an empty field.
    EXPECT_EQ(rows, TableRows(0));
  });
}

TEST_F(DialogsTest, AsciiTableColumns) {
  struct Column {
    const char* headingUtf8;
    int width;
  };
  // In the order of the texts in TableRowTexts, so each heading stands over its own number base.
  const Column expected[] = {
      {"字符", 80}, {"二进制", 90}, {"八进制", 90}, {"十进制", 90}, {"十六进制", 100},
  };
  OnAsciiTable([&](CAsciiTableDlg& dlg, Driver&) {
    ASSERT_EQ(dlg.m_list.GetColumnCount(), 5);
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(dlg.m_list.GetColumnHeading(c), Gbk(expected[c].headingUtf8));
      EXPECT_EQ(dlg.m_list.GetColumnWidth(c), expected[c].width);
      EXPECT_EQ(dlg.m_list.GetColumnFormat(c), LVCFMT_CENTER);
    }
  });
}

TEST_F(DialogsTest, AsciiTableFollowsTheFieldAsItIsTyped) {
  OnAsciiTable([&](CAsciiTableDlg& dlg, Driver& table) {
    // Every keystroke refilters the list with no button pressed: "6", then "65", then back through
    // "6" to the empty field, which lists everything again without a message.
    table.Type(IDC_CODE, "6");
    EXPECT_EQ(ListedRows(dlg.m_list), TableRows(6));
    table.Type(IDC_CODE, "5");
    EXPECT_EQ(ListedRows(dlg.m_list), std::vector<TableRowTexts>{kRowOf65});
    table.Press(IDC_CODE, Key::Backspace);
    EXPECT_EQ(ListedRows(dlg.m_list), TableRows(6));
    table.Press(IDC_CODE, Key::Backspace);
    EXPECT_EQ(ListedRows(dlg.m_list), TableRows(0));
  });
  EXPECT_TRUE(m_messageBoxes.empty());
}

// A refused field is reported, emptied, and the emptied field lists the whole table.
TEST_F(DialogsTest, AsciiTableRefusesCodesOutsideTheTable) {
  struct Case {
    const char* name;
    const char* typed;
    std::size_t refusals;
    const char* field;  // what the field holds at the end
    int filter;         // the rows listed at the end
  };
  // The check runs after each keystroke, not on the finished text. "200" passes as 2 and 20 and is
  // refused at 200; "00" passes as 0 and is refused at the second zero. In "-5" the sign is
  // refused and the field emptied, so the 5 lands in an empty field and is accepted. A leading
  // zero before another digit is allowed: "012" is read as decimal 12.
  const Case cases[] = {
      {"above 127", "200", 1, "", 0},
      {"letter", "a", 1, "", 0},
      {"zero written twice", "00", 1, "", 0},
      {"a lone sign, then a digit", "-5", 1, "5", 5},
      {"the reading stops at a letter", "12a", 0, "12a", 12},
      // The field is three characters long: the "7" is not taken.
      {"fourth character", "0127", 0, "012", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded boxes add up over window runs; without this a case would count the refusals of
    // the cases before it.
    m_messageBoxes.clear();
    OnAsciiTable([&](CAsciiTableDlg& dlg, Driver& table) {
      table.Type(IDC_CODE, c.typed);
      EXPECT_EQ(table.Text(IDC_CODE), c.field);
      EXPECT_EQ(ListedRows(dlg.m_list), TableRows(c.filter));
    });
    ASSERT_EQ(m_messageBoxes.size(), c.refusals);
    for (const auto& message : m_messageBoxes) {
      EXPECT_EQ(message.text, Gbk("请填入一个0和127之间的整数！"));
      EXPECT_EQ(message.caption, AfxGetAppName() + Gbk("3.0版"));
    }
  }
}

// Steps through "200" one key at a time, so that the lists for 2 and 20 are seen before the third
// key empties the field.
TEST_F(DialogsTest, AsciiTableListsEachPrefixBeforeTheRefusal) {
  OnAsciiTable([&](CAsciiTableDlg& dlg, Driver& table) {
    table.Type(IDC_CODE, "2");
    EXPECT_EQ(ListedRows(dlg.m_list), TableRows(2));
    table.Type(IDC_CODE, "0");
    EXPECT_EQ(ListedRows(dlg.m_list), TableRows(20));
    EXPECT_TRUE(m_messageBoxes.empty());
    table.Type(IDC_CODE, "0");
    EXPECT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(table.Text(IDC_CODE), "");
    EXPECT_EQ(dlg.m_list.GetItemCount(), 128);
  });
}

// ---- Separator -------------------------------------------------------------------

enum class Ending { Ok, CloseBox, Escape };

TEST_F(DialogsTest, SeparatorDialogEndingDecidesTheSeparator) {
  struct Case {
    const char* name;
    const char* typed;  // over the whole field
    Ending ending;
    const char* separator;  // afterwards
    const char* output;     // of "AB" in decimal, afterwards
  };
  // The separator follows every code, the last one included, hence "65; 66; " with its trailing
  // blank. In the two cancelled cases the field already holds the new text when the dialog closes,
  // yet the comma stays.
  const Case cases[] = {
      {"space", " ", Ending::Ok, " ", "65 66 "},
      {"empty: the codes run together", "", Ending::Ok, "", "6566"},
      {"several characters", "; ", Ending::Ok, "; ", "65; 66; "},
      {"close box keeps the old one", " ", Ending::CloseBox, ",", "65,66,"},
      {"Escape keeps the old one", " ", Ending::Escape, ",", "65,66,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted separator survives the window, so without the reset the next case would not
    // start from "65,66,".
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver page(dlg.m_charCodePage);
      page.Click(IDC_RADIO_DECIMAL);
      page.Type(IDC_INPUT, "AB");
      ASSERT_EQ(page.Text(IDC_OUTPUT), "65,66,");
      AnswerDialog(
          IDD_SEPARATOR, [&] { main.Click(IDC_SET_SEPARATOR); },
          [&](CDialog&, Driver& separator) {
            EXPECT_EQ(separator.Text(IDC_SEPARATOR), ",");
            separator.Press(IDC_SEPARATOR, Key::SelectAll);
            // Typing replaces a selection, but the empty case types nothing; only the explicit
            // delete clears the field there.
            separator.Press(IDC_SEPARATOR, Key::Delete);
            separator.Type(IDC_SEPARATOR, c.typed);
            switch (c.ending) {
              case Ending::Ok: separator.Click(IDOK); break;
              case Ending::CloseBox: separator.CloseBox(); break;
              case Ending::Escape: separator.Press(IDC_SEPARATOR, Key::Escape); break;
            }
          });
      EXPECT_EQ(g_separator, c.separator);
      // The output is converted anew as soon as the dialog is accepted, with no further typing in
      // the input.
      EXPECT_EQ(page.Text(IDC_OUTPUT), c.output);
    });
  }
}

TEST_F(DialogsTest, SeparatorDialogOpensWithTheCurrentSeparator) {
  OnMainWindow([&](CMainDlg&, Driver& main) {
    const auto setSeparator = [&](const char* typed) {
      AnswerDialog(
          IDD_SEPARATOR, [&] { main.Click(IDC_SET_SEPARATOR); },
          [&](CDialog&, Driver& separator) {
            separator.Press(IDC_SEPARATOR, Key::SelectAll);
            separator.Type(IDC_SEPARATOR, typed);
            separator.Click(IDOK);
          });
    };
    setSeparator("-");
    // Copied out while the dialog is up, because its driver exists only during the answer.
    std::string shown;
    AnswerDialog(
        IDD_SEPARATOR, [&] { main.Click(IDC_SET_SEPARATOR); },
        [&](CDialog& dialog, Driver& separator) {
          EXPECT_EQ(dialog.GetWindowText(), Gbk("设置"));
          shown = separator.Text(IDC_SEPARATOR);
        });
    EXPECT_EQ(shown, "-");
  });
}

// The case page does not use the separator; the character-code page takes the new
// one when it is shown again.
TEST_F(DialogsTest, SeparatorSetWhileCasePageShows) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    Driver codes(dlg.m_charCodePage);
    Driver letters(dlg.m_casePage);
    codes.Click(IDC_RADIO_DECIMAL);
    codes.Type(IDC_INPUT, "AB");
    main.ClickTab(IDC_TAB, 1);
    // The input typed on the first page is carried over to this one when the tab changes.
    ASSERT_EQ(letters.Text(IDC_OUTPUT), "ab");
    AnswerDialog(
        IDD_SEPARATOR, [&] { main.Click(IDC_SET_SEPARATOR); },
        [&](CDialog&, Driver& separator) {
          separator.Press(IDC_SEPARATOR, Key::SelectAll);
          separator.Type(IDC_SEPARATOR, " ");
          separator.Click(IDOK);
        });
    EXPECT_EQ(letters.Text(IDC_INPUT), "AB");
    EXPECT_EQ(letters.Text(IDC_OUTPUT), "ab");
    main.ClickTab(IDC_TAB, 0);
    // Nothing was retyped on this page: showing it again is enough to bring its output up to the
    // new separator.
    EXPECT_EQ(codes.Text(IDC_OUTPUT), "65 66 ");
  });
}

// ---- About -------------------------------------------------------------------------

// The About box opens from the "关于" menu item and from the window menu's item, whose
// command may carry flags in its low four bits. (On Linux the window has no window
// menu to extend; the command is sent the way Windows would send it.)
TEST_F(DialogsTest, AboutOpensFromTheMenuAndTheWindowMenu) {
  // Hands the command straight to the window's message dispatch, without a menu to click.
  const auto systemCommand = [](CMainDlg& dlg, unsigned command) {
    RoutedMessage message;
    message.kind = RouteKind::Message;
    message.code = WindowMessage::SysCommand;
    message.command = command;
    dlg.Dispatch(message);
  };
  struct Case {
    const char* name;
    std::function<void(CMainDlg&, Driver&)> open;
  };
  // The last case sets the two lowest bits, so the handler has to ignore the low four bits before
  // comparing with IDM_ABOUTBOX.
  const Case cases[] = {
      {"menu item", [](CMainDlg&, Driver& main) { main.ChooseMenu(ID_HELP_ABOUT); }},
      {"window menu item", [&](CMainDlg& dlg, Driver&) { systemCommand(dlg, IDM_ABOUTBOX); }},
      {"window menu item with flags",
       [&](CMainDlg& dlg, Driver&) { systemCommand(dlg, IDM_ABOUTBOX | 0x3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      AnswerDialog(
          IDD_ABOUTBOX, [&] { c.open(dlg, main); },
          [&](CDialog& dialog, Driver& about) {
            EXPECT_EQ(dialog.GetWindowText(), Gbk("关于"));
            about.Click(IDOK);
          });
    });
  }
}

// ---- Link label --------------------------------------------------------------------

TEST_F(DialogsTest, LinkLabelCarriesTheProgramsAddressAndText) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    EXPECT_EQ(dlg.m_link.GetLinkUrl(), kWebAddress);
    EXPECT_EQ(dlg.m_link.GetLinkText(), Gbk("Tarvik 主页 - 小巧实用"));
  });
}

// The label and "版本更新" open the same address, maximised; only the label passes
// its window as owner.
TEST_F(DialogsTest, LinkAndVersionUpdateOpenTheWebAddress) {
  struct Case {
    const char* name;
    std::function<void(Driver&)> act;
    bool hasOwner;
  };
  const Case cases[] = {
      {"click on the label", [](Driver& main) { main.Click(IDC_LINK); }, true},
      {"版本更新", [](Driver& main) { main.ChooseMenu(ID_HELP_UPDATE); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings();
    // Cleared for each case so that the count below proves one act opens one address.
    m_openedUrls.clear();
    OnMainWindow([&](CMainDlg& dlg, Driver& main) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "A");
      c.act(main);
      // Opening the address must leave the page as it was: "A" is still shown as hexadecimal 41
      // with the default comma.
      EXPECT_EQ(page.Text(IDC_OUTPUT), "41,");
      EXPECT_TRUE(page.IsVisible(IDC_INPUT));
    });
    ASSERT_EQ(m_openedUrls.size(), 1u);
    EXPECT_EQ(m_openedUrls[0].url, kWebAddress);
    EXPECT_EQ(m_openedUrls[0].showCommand, SW_SHOWMAXIMIZED);
    EXPECT_EQ(m_openedUrls[0].hasOwner, c.hasOwner);
  }
  EXPECT_TRUE(m_messageBoxes.empty());
}

TEST_F(DialogsTest, HandCursorOverTheLabelOnly) {
  OnMainWindow([&](CMainDlg&, Driver& main) {
    // Before the pointer has been over the label, the hand must not be set yet.
    EXPECT_FALSE(main.HandCursorOver(IDC_LINK));
    main.Hover(IDC_LINK);
    EXPECT_TRUE(main.HandCursorOver(IDC_LINK));
    for (int other : {IDC_SET_SEPARATOR, IDC_EXIT, IDC_TAB}) {
      SCOPED_TRACE(other);
      main.Hover(other);
      EXPECT_FALSE(main.HandCursorOver(other));
    }
  });
}

TEST_F(DialogsTest, LinkFontIsMadeOnceAndUnderlined) {
  OnMainWindow([&](CMainDlg& dlg, Driver& main) {
    // Handles the messages waiting from the window's start before the font is fetched for
    // comparison.
    Driver::ProcessEvents();
    const CFont* font = dlg.m_link.GetLinkFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetDescription().underline);
    // Repeated repainting and hovering must keep handing back the same font object; a label that
    // made a new one on each paint would be caught by the pointer comparison.
    for (int i = 0; i < 20; ++i) {
      dlg.m_link.Invalidate();
      main.Hover(IDC_LINK);
      Driver::ProcessEvents();
      EXPECT_EQ(dlg.m_link.GetLinkFont(), font);
    }
  });
}

}  // namespace
