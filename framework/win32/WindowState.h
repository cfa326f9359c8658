// What the backend keeps for each window attached to a CWnd: a dialog of ours or a
// control subclassed by SubclassDlgItem. Stored in a window property of the window
// and freed when the window goes (WM_NCDESTROY).
#pragma once

#include "framework/win32/Win32.h"

#include "framework/Hooks.h"

namespace win32 {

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
// (DragFinish) either way (Win32DropFiles.cpp).
bool RouteDroppedFiles(CWnd& wnd, HDROP drop, LRESULT& result);

}  // namespace win32
