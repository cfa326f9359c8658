// What a backend of the dialog framework writes: the few things that only its toolkit
// can do. Everything else (data exchange, routing of commands and notifications, the
// default caption of a message box, the test hooks, which web addresses may be opened)
// is written once, in standard C++, in framework/*.cpp on top of this.
//
// A backend provides two things:
//
// 1. The functions of namespace `backend` below. The shared framework calls them; the
//    program never does.
//
// 2. The member functions of the framework's classes that are each a call or two on
//    the toolkit's own object, defined in the backend's own files:
//      Wnd.h       CWnd: GetDlgItem, GetDlgCtrlID, GetParent, GetWindowText,
//                  SetWindowText (with the notification rules 2 and 3 of the design),
//                  ShowWindow, IsWindowVisible, IsIconic, BringWindowToTop,
//                  EnableWindow, IsWindowEnabled, SetFocus, Invalidate, GetClientRect,
//                  SetIcon, GetSystemMenu, GetMenu, Default, SendIconEraseBackground,
//                  ~CWnd; SetCursor, GetSystemMetrics, GetSysColor
//      Dialog.h    CDialog: the constructor and destructor, DoModal (which runs the
//                  test's modal hook in place of the person), Create, EndDialog
//      Button.h, Edit.h, TabCtrl.h, ListCtrl.h, ImageList.h, Menu.h (CMenu), Gdi.h
//                  each control's and object's methods
//      WinApp.h    CWinApp::LoadIcon, LoadStandardCursor, LoadResourceString,
//                  AfxWinMain
//      File.h, FileDialog.h (DoModal), Clipboard.h, Text.h
//
// And it hands on what happens, in the framework's terms:
//   - a dialog's WM_COMMAND (a click, a menu item, Enter, Escape, the close box) to
//     CDialog::RouteCommand, a control's other notifications to CDialog::RouteNotify;
//   - the window messages a map can bind (WM_PAINT, WM_MOUSEMOVE, WM_INITMENUPOPUP, ...)
//     as a RoutedMessage to the attached CWnd's CCmdTarget::Dispatch;
//   - a dialog whose windows it has made to CDialog::OnInitDialog, giving the focus to
//     the first tab stop when that returns true.
//
// A handle (WindowHandle, ...) is the backend's own object, reinterpreted; a handle of a
// window that is gone must read as no window, as a destroyed window's handle does on
// Windows.
//
// Names in a backend are as in the framework: a class's data members are m_name, a
// plain struct's fields have plain names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Types.h"

class CWnd;

namespace backend {

// ---- dialogs a person answers -------------------------------------------------------

// A message box as the framework has decided it: its texts (code-page bytes), its icon
// and its buttons in order, each with what choosing it returns (IDOK, IDYES, ...) and
// its label (the string table's, "确定", "是(&Y)", ...). `type` is how Windows numbers
// the same box (MB_YESNO | MB_ICONWARNING), for a backend whose platform shows it.
enum class MessageIcon { None, Error, Question, Warning, Information };
struct MessageButton {
  int result = IDOK;
  std::string label;
};
struct MessageBoxContent {
  std::string text;
  std::string caption;
  unsigned type = MB_OK;
  MessageIcon icon = MessageIcon::None;
  std::vector<MessageButton> buttons;
  // What Escape and the close box answer: Cancel's, or the one button's of a box
  // with one; none (0) when the box has no such answer.
  int escapeResult = 0;
};

// Shows a modal message box and returns what the button chosen returns; `owner` is
// the top-level window that owns it (ModalOwnerFor), or null for none. The caption is
// decided and a test's hook asked before.
int RunMessageBox(WindowHandle owner, const MessageBoxContent& box);

// ---- the desktop -------------------------------------------------------------------

// Hands a web address to the desktop's browser, as one argument and never through a
// command shell; `showCommand` (SW_SHOWMAXIMIZED) is how its window opens, where the
// desktop lets the program say. The address has been checked (IsWebAddress) and a
// test's hook asked before. Returns whether the desktop took it.
bool OpenInBrowser(WindowHandle owner, const std::string& url, int showCommand);

// ---- a dialog's controls -----------------------------------------------------------

// The control that follows `control` in its dialog, in template order (the tab order,
// the order radio groups run in); null after the last one.
WindowHandle NextControl(WindowHandle control);
// The window's style bits: WS_* (rc::style) with its class's own (BS_*, ES_*, ...).
std::uint32_t WindowStyle(WindowHandle window);
// Whether the window is a radio button (auto or not).
bool IsRadioButton(WindowHandle window);

// ---- modal runs ---------------------------------------------------------------------

// Whether EndDialog has ended the modal run of `dialog`.
bool ModalRunEnded(WindowHandle dialog);

// ---- placing a window --------------------------------------------------------------

// What CenterWindow needs to know, in one system of coordinates: the parent's client
// coordinates for a child window, the screen's for a top-level one.
struct Placement {
  CRect frame;   // the window's outer rectangle
  CRect over;    // what to centre it over: the alternate owner, its owner or parent
  CRect bounds;  // what it must stay inside: the parent's client area, the work area
};
// The placement of `window` centred over `alternateOwner` (null: over its owner or
// parent, or else the work area); false when it has nowhere to go.
bool GetPlacement(WindowHandle window, WindowHandle alternateOwner, Placement& placement);
// Moves the window's outer top-left corner to (x, y), in the placement's coordinates,
// keeping its size, its place among its siblings and the focus where they are.
void MoveWindowTo(WindowHandle window, int x, int y);

// ---- windows and the objects attached to them --------------------------------------

// The top-level window that `window` is part of (itself for a top-level window).
WindowHandle RootWindow(WindowHandle window);
// The top-level window the user is working in: the innermost modal dialog, or else
// the window that is active; null for none.
WindowHandle ActiveWindow();
// The CWnd whose message map gets the window's messages: a dialog's CDialog, or the
// object that subclassed a control; null for none.
CWnd* AttachedWnd(WindowHandle window);
// Subclasses a dialog's control: its own messages (WM_PAINT, the mouse, keys) go to
// `wnd`'s map from now on, the rest to its own processing. The backend lets go of it
// when ~CWnd runs or the control goes (and then clears wnd->m_hWnd). Returns false
// when it cannot.
bool AttachWnd(WindowHandle control, CWnd* wnd);

}  // namespace backend

// ---- what the framework gives a backend ---------------------------------------------

// The message box that `type` (MB_OK, MB_YESNO, ... with MB_ICONERROR, ...) asks for,
// with `text` and `caption`: its icon and buttons, labelled from the string table.
backend::MessageBoxContent MessageBoxContentOf(const std::string& text, const std::string& caption,
                                               unsigned type);

// The owner of a modal window (a dialog, a message box, a file dialog) opened on
// behalf of `window`: its top-level window; for none, the main window's, or else the
// window the user is working in (backend::ActiveWindow). Null when there is none.
WindowHandle ModalOwnerFor(WindowHandle window);
