// The menu keys: Alt with the letter of a menu of the menu bar (文件(&F), 编辑(&E),
// 关于(&A)) opens that menu from whichever control has the focus, the text boxes and
// single-line edits included, and types nothing into the control; F10 takes the menu
// bar as Alt does.
#include <gtest/gtest.h>

#include <string>

#include "framework/testing/Driver.h"
#include "framework/testing/MenuKeys.h"
#include "res/resource.h"
#include "tests/ui/control_places.h"
#include "tests/ui/scenario.h"
#include "ui/MainDlg.h"

namespace {

class MenuKeysTest : public UiScenario {};

TEST_F(MenuKeysTest, AltAndAMenusLetterOpensItFromEveryKindOfControl) {
  // The rows name the tab to choose, the dialog that holds the control and the control's id. The
  // dialog is needed because ids repeat: IDC_INPUT is on tab 0 and on tab 1.
  const ControlPlace places[] = {
      {"the tab bar", 0, MainWindowOf, IDC_TAB},
      {"the main window's button", 0, MainWindowOf, IDC_SET_SEPARATOR},
      {"the character-code input box", 0, CharCodePageOf, IDC_INPUT},
      {"the character-code output box", 0, CharCodePageOf, IDC_OUTPUT},
      {"a radio button", 0, CharCodePageOf, IDC_RADIO_BINARY},
      {"a page's button", 0, CharCodePageOf, IDC_COPY},
      {"the case page's input box", 1, CasePageOf, IDC_INPUT},
      {"the case page's output box", 1, CasePageOf, IDC_OUTPUT},
      {"the number field", 2, RadixPageOf, IDC_NUMBER},
      {"the radix field", 2, RadixPageOf, IDC_RADIX},
      {"a read-only output field", 2, RadixPageOf, IDC_HEX},
  };
  struct Menu {
    char letter;
    const char* title;
  };
  const Menu menus[] = {{'f', "文件(&F)"}, {'e', "编辑(&E)"}, {'a', "关于(&A)"}};

  OnMainWindow([&](CMainDlg& dlg, Driver& window) {
    for (const ControlPlace& place : places) {
      SCOPED_TRACE(place.name);
      window.ClickTab(IDC_TAB, place.tab);
      CWnd& dialog = place.window(dlg);
      Driver controls(dialog);
      // Taken once before the three keys and compared after them, so a letter left behind by any
      // of the menus shows.
      const std::string before = controls.Text(place.control);
      for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.title);
        EXPECT_EQ(MenuOpenedByAltKey(dialog, place.control, menu.letter), Gbk(menu.title));
      }
      EXPECT_EQ(controls.Text(place.control), before) << "the keys typed into the control";
    }
  });
  // The number and radix fields remove a refused letter again, so an "f" that reached them would
  // leave the text as it was. The message box reporting the refusal would still give it away.
  EXPECT_TRUE(m_messageBoxes.empty());
}

// F10 takes the menu bar, as Alt does: its first menu opens from every kind of control,
// and nothing is typed into the control.
TEST_F(MenuKeysTest, F10TakesTheMenuBarFromEveryKindOfControl) {
  const ControlPlace places[] = {
      {"the tab bar", 0, MainWindowOf, IDC_TAB},
      {"the character-code input box", 0, CharCodePageOf, IDC_INPUT},
      {"a radio button", 0, CharCodePageOf, IDC_RADIO_BINARY},
      {"the number field", 2, RadixPageOf, IDC_NUMBER},
  };
  OnMainWindow([&](CMainDlg& dlg, Driver& window) {
    for (const ControlPlace& place : places) {
      SCOPED_TRACE(place.name);
      window.ClickTab(IDC_TAB, place.tab);
      CWnd& dialog = place.window(dlg);
      const std::string before = Driver(dialog).Text(place.control);
      EXPECT_EQ(MenuOpenedByF10(dialog, place.control), Gbk("文件(&F)"));
      EXPECT_EQ(Driver(dialog).Text(place.control), before);
    }
  });
}

TEST_F(MenuKeysTest, AltWithALetterOfNoMenuTypesNothing) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    Driver page(dlg.m_charCodePage);
    page.Type(IDC_INPUT, "A");
    // An empty title means that no menu opened. Had the x been typed, the box would hold "Ax" and
    // the output "41,78,".
    EXPECT_EQ(MenuOpenedByAltKey(dlg.m_charCodePage, IDC_INPUT, 'x'), "");
    EXPECT_EQ(page.Text(IDC_INPUT), "A");
    EXPECT_EQ(page.Text(IDC_OUTPUT), "41,");
  });
}

}  // namespace
