// The framework's window (backend::Window) on a window handle, and what the backend
// keeps for each window attached to a CWnd: a dialog of ours or a control subclassed
// by SubclassDlgItem, stored in a window property of the window and freed when the
// window goes (WM_NCDESTROY).
#pragma once

#include "framework/win32/Win32.h"

#include "framework/backend/Backend.h"
#include "framework/testing/Hooks.h"

namespace win32 {

// A window as the framework sees it: each method one call or message to the window.
// It keeps nothing of its own but the handle and what kind of window that is, so that
// one object serves every control class the program's templates use.
class Window final : public backend::Window,
                     public backend::Button,
                     public backend::Edit,
                     public backend::Tabs,
                     public backend::List,
                     public backend::ComboBox {
 public:
  Window(HWND hwnd, ATOM windowClass);
  HWND hwnd() const { return m_hwnd; }
  ATOM windowClass() const { return m_class; }

  // backend::Window.
  WindowHandle Handle() const override { return win32::Handle(m_hwnd); }
  backend::WindowKind Kind() const override { return m_kind; }
  int Id() const override { return ::GetDlgCtrlID(m_hwnd); }
  std::uint32_t Style() const override { return static_cast<std::uint32_t>(::GetWindowLongW(m_hwnd, GWL_STYLE)); }
  void SetTabStop(bool tabStop) override;
  backend::Window* Parent() const override;
  std::vector<backend::Window*> Controls() const override;
  backend::Window* Control(int id) const override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool IsVisible() const override { return ::IsWindowVisible(m_hwnd) != 0; }
  void Show(int showCommand) override { ::ShowWindow(m_hwnd, showCommand); }
  void Enable(bool enable) override { ::EnableWindow(m_hwnd, enable); }
  void Focus() override { ::SetFocus(m_hwnd); }
  void TabInto() override;
  void BringToTop() override { ::BringWindowToTop(m_hwnd); }
  void Invalidate() override { ::InvalidateRect(m_hwnd, nullptr, TRUE); }
  bool IsIconic() const override { return ::IsIconic(m_hwnd) != 0; }
  CRect ClientRect() const override;
  bool GetPlacement(backend::Window* alternateOwner, backend::Placement& placement) const override;
  void MoveTo(int x, int y) override;
  void SetIcon(IconHandle icon, bool bigIcon) override;
  MenuHandle MenuBar() const override { return win32::Handle(::GetMenu(m_hwnd)); }
  MenuHandle SystemMenu(bool revert) const override { return win32::Handle(::GetSystemMenu(m_hwnd, revert)); }
  bool OpenMenuBar() override;
  CWnd* Attached() const override;
  bool Attach(CWnd* wnd) override;
  void Detach() override;
  LResult Default() override;
  void EraseIconBackground(CPaintDC& dc) override;
  void PostCommand(int commandId) override;
  void AcceptFiles(bool accept) override;
  backend::Button* AsButton() override { return IsButton() ? this : nullptr; }
  backend::Edit* AsEdit() override { return m_kind == backend::WindowKind::Edit ? this : nullptr; }
  backend::Tabs* AsTabs() override { return m_kind == backend::WindowKind::Tab ? this : nullptr; }
  backend::List* AsList() override { return m_kind == backend::WindowKind::List ? this : nullptr; }
  backend::ComboBox* AsComboBox() override { return m_kind == backend::WindowKind::ComboBox ? this : nullptr; }

  // backend::Button.
  int Check() const override;
  void SetCheck(int check) override;

  // backend::Edit: the system's edit, or one of our boxes (TextBox.h).
  void SetSel(int start, int end, bool noScroll) override;
  std::pair<int, int> Selection() const override;
  void ScrollCaret() override;
  void LimitText(int maxBytes) override;
  bool CanUndo() const override;
  bool Undo() override;
  void ReplaceText(int from, int to, const std::string& text) override;
  void AdoptText(std::string&& text) override;
  std::string_view TextView(std::string& copy) const override;
  std::size_t TextSize() const override;
  std::string_view TextPart(std::size_t from, std::size_t to, std::string& copy) const override;
  std::optional<backend::Edit::Change> TakeChange() override;
  void SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges) override;
  void ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges) override;
  void ScrollToShow(int pos) override;
  std::vector<std::pair<int, int>> Marks(textbox::MarkKind kind) const override;

  // backend::Tabs, and backend::ComboBox (Count and ItemText are either's, by kind).
  void SetImages(ImageListHandle images) override;
  int InsertItem(int item, const std::string& text, int image) override;
  int Count() const override;
  int Selected() const override;
  int Select(int item) override;
  std::string ItemText(int item) const override;
  int AddString(const std::string& text) override;
  int CurSel() const override;
  bool SetCurSel(int item) override;

  // backend::List.
  int InsertColumn(int column, const std::string& heading, int format, int width) override;
  int ColumnCount() const override;
  std::string ColumnHeading(int column) const override;
  int ColumnWidth(int column) const override;
  int ColumnFormat(int column) const override;
  void DeleteAllItems() override;
  int InsertItem(int item, const std::string& text) override;
  bool SetItemText(int item, int subItem, const std::string& text) override;
  int ItemCount() const override;
  std::string ItemText(int item, int subItem) const override;

 private:
  bool IsButton() const;

  HWND m_hwnd;
  ATOM m_class;
  backend::WindowKind m_kind;
};

// The window object of `hwnd`, made when first asked for; null for no window.
Window* WindowOf(HWND hwnd);
// Lets go of the objects of windows that are gone (a dialog has gone with its
// controls).
void ForgetGoneWindows();

struct WindowState {
  CWnd* wnd = nullptr;
  // A subclassed control's own window procedure, which its unhandled messages and
  // Default() go to.
  WNDPROC previous = nullptr;
  bool dialog = false;

  // Whether EndDialog has ended the dialog's run, and the test hook that drives a
  // modal run from inside its modal loop, if one was set when it started.
  bool ended = false;
  hooks::ModalHook modalHook;

  // The message being handled, which Default() hands to the default processing.
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // A dialog's Default() runs DefDlgProc, which calls the dialog procedure again
  // first: it must leave this message to the default processing.
  UINT defaulting = 0;
};

WindowState* StateOf(HWND hwnd);
// Attaches `wnd` to `hwnd`; null when `hwnd` already has a CWnd.
WindowState* Attach(HWND hwnd, CWnd* wnd);
// Forgets `hwnd`'s CWnd (its m_hWnd becomes null) and frees the state.
void Detach(HWND hwnd);

// Records the message being handled for Default(), for the lifetime of this object.
class CurrentMessage {
 public:
  CurrentMessage(WindowState& state, UINT message, WPARAM wParam, LPARAM lParam);
  ~CurrentMessage();
  CurrentMessage(const CurrentMessage&) = delete;
  CurrentMessage& operator=(const CurrentMessage&) = delete;

 private:
  WindowState& m_state;
  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
};

// While the program sets an edit's text, the edit's EN_CHANGE is held back and handed
// to the dialog's map by SetWindowText itself, once the text is set: still inside the
// write, but one call deeper instead of two window procedures deeper. Handlers that
// write the field again (the number-base page removing bad bytes one at a time) nest
// once per write, and window procedures may not nest without bound (Wine stops them
// at 64). Returns whether `control`'s notification was held back.
bool HoldBackChange(HWND control);

// Posted to a dialog to let a control of it (wParam) draw again once the handler that
// changed it has returned; see HoldRedrawUntilIdle.
constexpr UINT kResumeRedraw = WM_APP + 0x7A2;

// A control that the program changes many times in one handler (a list view refilled
// row by row) stops drawing itself until the dialog's message loop gets back to it,
// then draws once. Wine's list view otherwise updates its scroll bars at each row.
void HoldRedrawUntilIdle(HWND control);
void ResumeRedraw(HWND control);

// Hands the window messages that message maps can bind (WM_PAINT, WM_SYSCOMMAND,
// WM_QUERYDRAGICON, WM_INITMENUPOPUP, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_KEYDOWN,
// WM_GETDLGCODE, WM_SETFOCUS, WM_KILLFOCUS, WM_DROPFILES) to `wnd`'s map.
// Returns whether a handler ran, with its result.
bool RouteWindowMessage(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// WM_DROPFILES: the dropped files to the map's WmDropFiles entry; the drop is finished
// (DragFinish) either way (win32/DropFiles.cpp).
bool RouteDroppedFiles(CWnd& wnd, HDROP drop, LRESULT& result);

}  // namespace win32
