// What a backend of the dialog framework writes: the few things that only its toolkit
// can do. Everything else (data exchange, routing of commands and notifications, CWnd
// and the controls' classes, the dialog manager's keys, the message boxes' buttons,
// the test hooks, which web addresses may be opened) is written once, in standard C++,
// in framework/*.cpp on top of this.
//
// A backend provides:
//
// 1. Its windows as backend::Window objects: a dialog and each of its controls, with
//    the state of its kind (a button's check, an edit's text and selection, a tab
//    control's tabs, a list view's rows) behind backend::Button, Edit, Tabs and List.
//    WindowOf finds the object of a handle, MenuOf that of a menu. CWnd, CEdit,
//    CButton, CTabCtrl, CListCtrl and CMenu are written once over these.
//
// 2. The functions of namespace `backend` below. The shared framework calls them; the
//    program never does.
//
// 3. The member functions of the framework's classes that only a toolkit can have:
//      Dialog.h    CDialog: the constructor and destructor, DoModal (which runs the
//                  test's modal hook in place of the person), Create, EndDialog
//      Gdi.h, ImageList.h, Wnd.h (SetCursor, GetSystemMetrics, GetSysColor)
//      WinApp.h    CWinApp::LoadIcon, LoadStandardCursor, LoadResourceString,
//                  AfxWinMain
//      File.h, FileDialog.h (DoModal), Clipboard.h, Text.h, ProgressDlg.h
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

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/MessageMap.h"
#include "framework/Types.h"
#include "framework/text/TextBoxModel.h"

class CDialog;
class CPaintDC;
class CWnd;

namespace textbox {
class Controller;
struct Notice;
struct Response;
struct Update;
}  // namespace textbox

namespace backend {

// ---- windows --------------------------------------------------------------------------

// What CenterWindow needs to know, in one system of coordinates: the parent's client
// coordinates for a child window, the screen's for a top-level one.
struct Placement {
  CRect frame;   // the window's outer rectangle
  CRect over;    // what to centre it over: the alternate owner, its owner or parent
  CRect bounds;  // what it must stay inside: the parent's client area, the work area
};

// The kinds of window the framework's rules tell apart.
enum class WindowKind { Dialog, Edit, PushButton, RadioButton, CheckBox, GroupBox, Static, Icon, Tab, List, ComboBox, Other };

class Button;
class ComboBox;
class Edit;
class Tabs;
class List;

// A window of the backend's: a dialog of the program's, or one of its controls. The
// backend keeps it while the window lives; the framework holds it no longer than a
// call.
class Window {
 public:
  virtual WindowHandle Handle() const = 0;
  virtual WindowKind Kind() const = 0;
  // The control id of its template (a dialog's: 0).
  virtual int Id() const = 0;
  // Its style as Windows keeps it: WS_* with its class's own bits (BS_*, ES_*, SS_*,
  // ...); WS_VISIBLE and WS_DISABLED as the window is now, by its own state.
  virtual std::uint32_t Style() const = 0;
  // Gives the window WS_TABSTOP or takes it away (a radio group's tab stop moves to
  // the button that is checked).
  virtual void SetTabStop(bool tabStop) = 0;
  // The window it is a child of: a control's dialog, a page's window; null for a
  // top-level window.
  virtual Window* Parent() const = 0;
  // A dialog's controls in template order (the tab order, the order radio groups run
  // in); none for a control.
  virtual std::vector<Window*> Controls() const = 0;
  // The first of them with the control id `id`; null for none. A backend whose window
  // manager finds it in one question answers so.
  virtual Window* Control(int id) const {
    for (Window* control : Controls()) {
      if (control->Id() == id) return control;
    }
    return nullptr;
  }

  // The text as Windows keeps it (with its "&" mnemonics), in code-page bytes; a
  // character that the code page cannot hold reads as "?". SetText raises nothing:
  // the framework reports a single-line edit's change itself.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;

  // Whether the window shows: it and every window it is part of.
  virtual bool IsVisible() const = 0;
  // SW_SHOW, SW_HIDE, SW_SHOWMAXIMIZED.
  virtual void Show(int showCommand) = 0;
  virtual void Enable(bool enable) = 0;
  virtual void Focus() = 0;
  // The focus as Tab brings it to a control: an edit's text is selected, the default
  // button follows a push button, as the platform has it.
  virtual void TabInto() = 0;
  virtual void BringToTop() = 0;
  virtual void Invalidate() = 0;
  virtual bool IsIconic() const = 0;
  // The client area, in its own coordinates (left and top 0).
  virtual CRect ClientRect() const = 0;
  // The placement of the window centred over `alternateOwner` (null: over its owner
  // or parent, or else the work area); false when it has nowhere to go.
  virtual bool GetPlacement(Window* alternateOwner, Placement& placement) const = 0;
  // Moves the outer top-left corner to (x, y), in the placement's coordinates, keeping
  // its size, its place among its siblings and the focus where they are.
  virtual void MoveTo(int x, int y) = 0;
  virtual void SetIcon(IconHandle icon, bool bigIcon) = 0;
  // The menu bar, and the window menu (system menu) where the platform has one the
  // program can extend; null for none.
  virtual MenuHandle MenuBar() const = 0;
  virtual MenuHandle SystemMenu(bool revert) const = 0;
  // A top-level window's menu bar taken by the keyboard (F10, Alt): its first menu
  // highlighted, the arrows and the mnemonics then go through its menus. False when
  // the window has no menu bar.
  virtual bool OpenMenuBar() = 0;

  // The CWnd whose message map gets the window's own messages: a dialog's CDialog, or
  // the object that subclassed a control; null for none.
  virtual CWnd* Attached() const = 0;
  // Subclasses a dialog's control: its own messages (WM_PAINT, the mouse, keys) go to
  // `wnd`'s map from now on, the rest to its own processing. The backend lets go of it
  // when Detach runs or the control goes (and then clears wnd->m_hWnd). Returns false
  // when it cannot.
  virtual bool Attach(CWnd* wnd) = 0;
  // The attached object goes (~CWnd): the control gets its own processing back.
  virtual void Detach() = 0;
  // The default processing of the message the attached object is handling.
  virtual LResult Default() = 0;
  // WM_ICONERASEBKGND: the background under a minimised window's icon.
  virtual void EraseIconBackground(CPaintDC& dc) = 0;
  // Sends command `commandId` to the window once the messages waiting now are handled.
  virtual void PostCommand(int commandId) = 0;
  // Whether files dragged from the desktop may be dropped on the window.
  virtual void AcceptFiles(bool accept) = 0;

  // The state of its kind, or null for another kind.
  virtual Button* AsButton() { return nullptr; }
  virtual Edit* AsEdit() { return nullptr; }
  virtual Tabs* AsTabs() { return nullptr; }
  virtual List* AsList() { return nullptr; }
  virtual ComboBox* AsComboBox() { return nullptr; }

 protected:
  ~Window() = default;
};

// A push button, check box or radio button.
class Button {
 public:
  // BST_UNCHECKED 0, BST_CHECKED 1. Setting it sends nothing and leaves the group's
  // other buttons as they are.
  virtual int Check() const = 0;
  virtual void SetCheck(int check) = 0;

 protected:
  ~Button() = default;
};

// An edit control, single-line or multi-line. Positions are byte offsets in the
// code-page text; an end of -1 is the end of the text. The program's writes raise
// nothing (CEdit's contract is in framework/Edit.h).
class Edit {
 public:
  virtual void SetSel(int start, int end, bool noScroll) = 0;
  virtual std::pair<int, int> Selection() const = 0;
  virtual void ScrollCaret() = 0;
  // The most bytes the user may make the text; 0 for no limit.
  virtual void LimitText(int maxBytes) = 0;
  virtual bool CanUndo() const = 0;
  virtual bool Undo() = 0;
  // The program's write of bytes [from, to), as a write of the whole result would be.
  virtual void ReplaceText(int from, int to, const std::string& text) = 0;
  // The program's write of a whole text that a box of the program's keeps.
  virtual void AdoptText(std::string&& text) = 0;
  // The text without a copy where the edit keeps the program's bytes, else a copy in
  // `copy`.
  virtual std::string_view TextView(std::string& copy) const = 0;
  // The length of the text in bytes, and bytes [from, to) of it (clamped): in place
  // where the edit keeps them in one piece, else a copy in `copy`. A box whose text is
  // not in one piece answers both without joining it; any other edit reads its text.
  virtual std::size_t TextSize() const {
    std::string copy;
    return TextView(copy).size();
  }
  virtual std::string_view TextPart(std::size_t from, std::size_t to, std::string& copy) const {
    std::string whole;
    const std::string_view text = TextView(whole);
    to = std::min(to, text.size());
    copy = std::string(text.substr(std::min(from, to), to - std::min(from, to)));
    return copy;
  }
  // What changed since the last call, where the edit keeps that (CEdit::TakeChange).
  struct Change {
    int at = 0;
    int removed = 0;
    int inserted = 0;
  };
  virtual std::optional<Change> TakeChange() = 0;

  // What only the program's multi-line box (framework/text/TextBoxModel.h) does; an
  // edit of the toolkit's own has no marks.
  // The marks of `kind` become `ranges` (textbox::Model::SetMarks); those that lie in
  // or overlap [from, to) become `ranges` (ReplaceMarks).
  virtual void SetMarks(textbox::MarkKind /*kind*/, std::vector<std::pair<int, int>> /*ranges*/) {}
  virtual void ReplaceMarks(textbox::MarkKind /*kind*/, int /*from*/, int /*to*/,
                            std::vector<std::pair<int, int>> /*ranges*/) {}
  virtual std::vector<std::pair<int, int>> Marks(textbox::MarkKind /*kind*/) const { return {}; }
  // The line of `pos` scrolled into view, the caret left where it is.
  virtual void ScrollToShow(int /*pos*/) {}

 protected:
  ~Edit() = default;
};

// A combo box with a drop-down list (CBS_DROPDOWNLIST): its items, and the one chosen.
// Only the user's choice is reported (CBN_SELCHANGE); the program's raises nothing.
class ComboBox {
 public:
  // Appends an item; returns its index, or -1.
  virtual int AddString(const std::string& text) = 0;
  virtual int Count() const = 0;
  // The chosen item, or -1 for none.
  virtual int CurSel() const = 0;
  // Chooses item `item` (-1: none); false for an index outside the items.
  virtual bool SetCurSel(int item) = 0;
  virtual std::string ItemText(int item) const = 0;

 protected:
  ~ComboBox() = default;
};

// A tab control. Only the user's change of tab is reported (TCN_SELCHANGING, then
// TCN_SELCHANGE); the program's raises nothing.
class Tabs {
 public:
  virtual void SetImages(ImageListHandle images) = 0;
  // Inserts a tab at `item` (clamped to the tabs); returns its index or -1.
  virtual int InsertItem(int item, const std::string& text, int image) = 0;
  virtual int Count() const = 0;
  // The selected tab, or -1.
  virtual int Selected() const = 0;
  // Selects tab `item` (0 to Count() - 1); returns the previous selection.
  virtual int Select(int item) = 0;
  virtual std::string ItemText(int item) const = 0;

 protected:
  ~Tabs() = default;
};

// A list view in report view: columns with a heading, a format (LVCFMT_*) and a width
// in pixels; rows of texts. Indices are checked by the framework.
class List {
 public:
  // Inserts a column at `column` (clamped); returns its index or -1.
  virtual int InsertColumn(int column, const std::string& heading, int format, int width) = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string ColumnHeading(int column) const = 0;
  virtual int ColumnWidth(int column) const = 0;
  virtual int ColumnFormat(int column) const = 0;
  virtual void DeleteAllItems() = 0;
  // Inserts a row whose first column is `text` at `item` (clamped); returns its index.
  virtual int InsertItem(int item, const std::string& text) = 0;
  virtual bool SetItemText(int item, int subItem, const std::string& text) = 0;
  virtual int ItemCount() const = 0;
  virtual std::string ItemText(int item, int subItem) const = 0;

 protected:
  ~List() = default;
};

// The window of a handle, or null for none (a window that is gone, one not of the
// program's dialogs).
Window* WindowOf(WindowHandle handle);
// The window with the keyboard focus, as a handle (a control's focus may sit on a part
// of it: the control's own handle), or null.
WindowHandle FocusedWindow();

// A menu bar, a pull-down menu or a window menu. Positions count from 0.
class Menu {
 public:
  // flags: MF_STRING or MF_SEPARATOR.
  virtual bool Append(unsigned flags, unsigned id, const std::string& text) = 0;
  virtual int ItemCount() const = 0;
  // 0 for a separator, -1 (as unsigned) for an item that opens a pull-down menu.
  virtual unsigned ItemId(int position) const = 0;
  virtual MenuHandle SubMenu(int position) const = 0;
  virtual std::string ItemText(int position) const = 0;
  virtual bool IsItemEnabled(int position) const = 0;
  virtual bool EnableItem(int position, bool enable) = 0;

 protected:
  ~Menu() = default;
};

// The menu of a handle, or null for none.
Menu* MenuOf(MenuHandle handle);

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

// The platform's short sound for an input refused (MessageBeep(MB_OK)): a key typed
// past an edit's limit.
void Beep();

// Hands a web address to the desktop's browser, as one argument and never through a
// command shell; `showCommand` (SW_SHOWMAXIMIZED) is how its window opens, where the
// desktop lets the program say. The address has been checked (IsWebAddress) and a
// test's hook asked before. Returns whether the desktop took it.
bool OpenInBrowser(WindowHandle owner, const std::string& url, int showCommand);

// ---- modal runs ---------------------------------------------------------------------

// Whether EndDialog has ended the modal run of `dialog`.
bool ModalRunEnded(WindowHandle dialog);

// The top-level window the user is working in: the innermost modal dialog, or else
// the window that is active; null for none.
WindowHandle ActiveWindow();

}  // namespace backend

// ---- what the framework gives a backend ---------------------------------------------

// The message box that `type` (MB_OK, MB_YESNO, ... with MB_ICONERROR, ...) asks for,
// with `text` and `caption`: its icon and buttons, labelled from the string table.
backend::MessageBoxContent MessageBoxContentOf(const std::string& text, const std::string& caption,
                                               unsigned type);

// The kind of window that a control of window class `className` ("Edit", "Button",
// "Static", "SysTabControl32", "SysListView32", "#32770" in any case) with `style` is;
// Other for a class or style the program's templates do not use.
backend::WindowKind KindOfControl(std::string_view className, std::uint32_t style);
// The top-level window that `window` is part of (itself for a top-level window).
backend::Window* RootOf(backend::Window* window);
// The dialog whose map gets a control's notifications: the CDialog attached to the
// control's parent, or null.
CDialog* DialogOf(const backend::Window& control);
// Sends a control's notification (EN_CHANGE, TCN_SELCHANGE, ...) to its dialog's map, as
// the control's WM_COMMAND or WM_NOTIFY would; returns the handler's answer (0 for none).
LResult NotifyDialog(const backend::Window& control, unsigned code);

// A window's own message (WM_PAINT, the mouse, keys, the focus) to its attached CWnd,
// for a backend whose toolkit has no window procedure of its own to go on to: the
// handler's Default(), or no handler, runs `defaultProcessing`, once. Returns whether a
// handler ran. A backend's Window::Default() calls RunDefaultProcessing.
bool RouteOwnMessage(backend::Window& window, RoutedMessage& message,
                     const std::function<void()>& defaultProcessing = {});
void RunDefaultProcessing(const backend::Window& window);
// The window whose own message is being handled now, and that message's code; null
// and 0 for none.
backend::Window* CurrentMessageWindow();
unsigned CurrentMessageCode();

// How an edit's refused change is told (textbox::NoticeOf): a beep, or the message in
// a message box over the edit.
void TellRefusal(const backend::Window& edit, const textbox::Notice& notice);
// What a view of the program's text box does with its controller's response, but for
// what is the view's own: the text that Copy and Cut give goes to the clipboard, the
// update is shown by `show` (unless it changes nothing), a refusal is told, and for a
// paste the clipboard's text is read and handed to the controller, whose response is
// done the same way. The drag timer (Response::timer) stays the view's.
void RespondToEdit(const backend::Window& edit, textbox::Controller& controller, const textbox::Response& response,
                   const std::function<void(const textbox::Update&)>& show);

// The owner of a modal window (a dialog, a message box, a file dialog) opened on
// behalf of `window`: its top-level window; for none, the main window's, or else the
// window the user is working in (backend::ActiveWindow). Null when there is none.
WindowHandle ModalOwnerFor(WindowHandle window);
