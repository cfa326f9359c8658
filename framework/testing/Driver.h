// The test driver: acts on real dialogs as a user would, through the platform's own
// input events, so that every notification a control raises is the toolkit's own.
// The same scenario sources build against every backend.
//
//   CMainDlg dlg;
//   RunModal(dlg, [&] {
//     Driver page(dlg.m_charCodePage);
//     page.Type(IDC_INPUT, "AB");
//     EXPECT_EQ(page.Text(IDC_OUTPUT), "41,42,");
//   });
//
// A modal dialog that the scenario opens (the separator dialog, the table) is
// answered by a modal hook that the scenario sets itself before it opens the dialog:
//
//   hooks::SetModalHook([&](CDialog& separator) {
//     Driver(separator).Type(IDC_SEPARATOR, " ");
//     Driver(separator).Click(IDOK);
//   });
//   main.Click(IDC_SET_SEPARATOR);
//   hooks::SetModalHook({});
//
// A dialog opened inside RunModal with no hook of the scenario's to answer it ends at
// once with IDCANCEL, and the test fails. Acting on a control that the dialog does not
// have, or typing into or clicking one that is not visible (no user could), fails the
// test too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDialog;
class CWnd;

enum class Key {
  Enter, Escape, Backspace, Delete, Home, End, Left, Right, Up, Down, Tab,
  SelectAll, Copy, Cut, Paste, Undo,  // the platform's shortcut keys
  Space, ShiftTab, CtrlTab, CtrlShiftTab, CtrlPageDown, CtrlPageUp,
  ShiftLeft, ShiftRight, ShiftHome, ShiftEnd,  // extending the selection
};

class Driver {
 public:
  // Acts on the controls of `dialog` (found by id among its children).
  explicit Driver(CWnd& dialog);

  // Gives the control the focus and types `text` (code-page bytes) key by key at
  // its caret; "\n" is the Enter key.
  void Type(int id, std::string_view text);
  void Press(int id, Key key);
  // A key typed to whatever has the focus in the dialog's window, as the next key a
  // person types (the focus is not moved first).
  void PressOnFocus(Key key);
  // The context menu of the control with this id, opened from the keyboard (the menu
  // key) as it shows: each item's text ("" for a separator) and whether it can be
  // chosen. With `choose` (a string id), the item with that text is then chosen as the
  // user chooses it; else the menu is closed.
  struct MenuItem {
    std::string text;
    bool enabled = false;
  };
  std::vector<MenuItem> ContextMenu(int id, unsigned choose = 0);
  // Whether the dialog's control with this id has the keyboard focus.
  bool HasFocus(int id) const;
  // Puts the caret at the end of the control's text (as a click there would).
  void MoveCaretToEnd(int id);
  // Clicks a push button, radio button or the label with this id.
  void Click(int id);
  // Moves the mouse over the control with this id.
  void Hover(int id);
  // Whether the mouse cursor over the control is the hand (after Hover).
  bool HandCursorOver(int id) const;
  // Clicks tab `index` of the tab control `tabId`.
  void ClickTab(int tabId, int index);
  // Chooses item `index` of the combo box with this id by the keys (Home, then Down as
  // often as it takes), as a person does without opening its list.
  void ChooseItem(int id, int index);
  // Runs a menu command of the dialog's menu as if the user chose it.
  void ChooseMenu(unsigned commandId);
  // The close box of the dialog's window.
  void CloseBox();

  std::string Text(int id) const;
  bool IsChecked(int id) const;
  bool IsVisible(int id) const;
  std::pair<int, int> Selection(int id) const;  // byte offsets: start, end

  // How a multi-line edit shows its text: the lines it wraps into, the first one
  // showing, how many show at once, the line of the caret, and whether it has a
  // vertical scroll bar that can move (EM_GETLINECOUNT, EM_GETFIRSTVISIBLELINE,
  // EM_LINEFROMCHAR).
  struct EditView {
    int lines = 0;
    int firstVisible = 0;
    int visibleLines = 0;
    int caretLine = 0;
    bool scrollBar = false;
  };
  EditView View(int id) const;

  // Delivers pending events (paints, posted messages).
  static void ProcessEvents();

  // The clipboard, as another program would see it.
  static std::string ClipboardText();
  static void SetClipboardText(const std::string& text);
  static void SetClipboardImage();  // a picture and no text

 private:
  CWnd& m_dialog;
};

// Runs `dialog` modally with `scenario` inside its modal run, then ends the run
// (IDCANCEL) if the scenario did not. Returns the run's result.
int RunModal(CDialog& dialog, const std::function<void()>& scenario);
