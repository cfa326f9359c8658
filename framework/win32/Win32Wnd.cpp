// CWnd over a window handle, the attachment of CWnd objects to windows, and the
// routing of window messages to message maps.
#include "framework/win32/Win32.h"

#include "framework/Backend.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/win32/Win32Accessible.h"
#include "framework/win32/Win32TextBox.h"
#include "framework/win32/WindowState.h"

namespace win32 {

namespace {

// Ties CWnd objects to window handles through a WindowState kept as a window property, while the
// plain CWnd calls go straight to Win32. AttachWnd stores the state and puts SubclassProc in front
// of the control's own procedure. Messages are then recorded in the state, offered to the message
// map by RouteWindowMessage and, if no handler takes them, passed to the previous procedure. A
// handler calling Default reads the recorded message back from the same state. The tie ends at
// WM_NCDESTROY or in ~CWnd, whichever comes first.
constexpr wchar_t kStateProperty[] = L"Tarvik.WindowState";
// Marks a control whose drawing HoldRedrawUntilIdle has stopped.
constexpr wchar_t kHeld[] = L"Tarvik.RedrawHeld";

// The edits whose text the program is setting, innermost first.
struct ProgramWrite {
  HWND control;
  bool changed;
  ProgramWrite* outer;
};
// Points into the stack frame of the SetWindowText call in progress, so it must be put back before
// that frame returns. Each thread has its own chain.
thread_local ProgramWrite* t_write = nullptr;

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* state = StateOf(hwnd);
  if (state == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  // Copied out first because Detach frees the state, and the last message still has to reach this
  // procedure.
  const WNDPROC previous = state->previous;
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    Detach(hwnd);
    return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
  }
  // A control that screen readers read as more than its class says (the link).
  if (LRESULT object = 0; message == WM_GETOBJECT && AnswerLinkObject(hwnd, wParam, lParam, object)) return object;
  // ~CWnd clears this pointer, after which messages go past the map directly to the control's own
  // procedure.
  if (state->wnd != nullptr) {
    CurrentMessage current(*state, message, wParam, lParam);
    LRESULT result = 0;
    if (RouteWindowMessage(*state->wnd, message, wParam, lParam, result)) return result;
  }
  return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

}  // namespace

// Compares with the innermost write only: while a write to B runs inside a write to A, a change
// reported by A is not held back.
bool HoldBackChange(HWND control) {
  if (t_write == nullptr || t_write->control != control) return false;
  t_write->changed = true;
  return true;
}

void HoldRedrawUntilIdle(HWND control) {
  HWND dialog = ::GetParent(control);
  const WindowState* parent = StateOf(dialog);
  if (parent == nullptr || !parent->dialog || ::GetPropW(control, kHeld) != nullptr) return;
  // Posted before drawing stops: if the post fails, the control just keeps drawing, whereas the
  // other order could leave it frozen. The kHeld mark makes repeated calls cost one post, so 500
  // calls in one handler still give one redraw.
  if (!::PostMessageW(dialog, kResumeRedraw, reinterpret_cast<WPARAM>(control), 0)) return;
  ::SetPropW(control, kHeld, control);
  ::SendMessageW(control, WM_SETREDRAW, FALSE, 0);
}

void ResumeRedraw(HWND control) {
  // The control may have been destroyed while the message waited in the queue. Removing the mark
  // also tests it, so a control that is not held is left alone. WM_SETREDRAW alone repaints
  // nothing, hence the full invalidation afterwards.
  if (!::IsWindow(control) || ::RemovePropW(control, kHeld) == nullptr) return;
  ::SendMessageW(control, WM_SETREDRAW, TRUE, 0);
  ::RedrawWindow(control, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

WindowState* StateOf(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<WindowState*>(::GetPropW(hwnd, kStateProperty));
}

// Also null when the property cannot be stored; `wnd` is then unchanged, since its handle is set
// last. `wnd` must not be null, and a control's `previous` is still for the caller to fill in.
WindowState* Attach(HWND hwnd, CWnd* wnd) {
  if (hwnd == nullptr || StateOf(hwnd) != nullptr) return nullptr;
  auto* state = new WindowState;
  state->wnd = wnd;
  if (!::SetPropW(hwnd, kStateProperty, state)) {
    delete state;
    return nullptr;
  }
  wnd->m_hWnd = Handle(hwnd);
  return state;
}

void Detach(HWND hwnd) {
  WindowState* state = StateOf(hwnd);
  if (state == nullptr) return;
  ::RemovePropW(hwnd, kStateProperty);
  // The object's handle is cleared only if it still names this window. ~CWnd sets `wnd` to null
  // beforehand, so this step is skipped there.
  if (state->wnd != nullptr && state->wnd->m_hWnd == Handle(hwnd)) state->wnd->m_hWnd = nullptr;
  delete state;
}

// The initializers save the outer message before the body overwrites it. If a WM_PAINT handler
// causes a WM_KEYDOWN to the same window, Default sees WM_KEYDOWN inside and WM_PAINT again
// afterwards.
CurrentMessage::CurrentMessage(WindowState& state, UINT message, WPARAM wParam, LPARAM lParam)
    : m_state(state), m_message(state.message), m_wParam(state.wParam), m_lParam(state.lParam) {
  state.message = message;
  state.wParam = wParam;
  state.lParam = lParam;
}

// The outermost object puts back message 0, which Default takes to mean that nothing is being
// handled.
CurrentMessage::~CurrentMessage() {
  m_state.message = m_message;
  m_state.wParam = m_wParam;
  m_state.lParam = m_lParam;
}

bool RouteWindowMessage(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
  RoutedMessage routed;
  routed.kind = RouteKind::Message;
  routed.code = message;
  // Declared outside the switch because `routed` holds a pointer to it until Dispatch returns.
  CMenu popup;
  switch (message) {
    case WM_PAINT:
    case WM_QUERYDRAGICON:
      break;
    case WM_SYSCOMMAND:
      routed.command = static_cast<unsigned>(wParam);
      routed.param = lParam;
      break;
    case WM_INITMENUPOPUP:
      popup.m_hMenu = Handle(reinterpret_cast<HMENU>(wParam));
      routed.popup = &popup;
      routed.index = LOWORD(lParam);
      routed.systemMenu = HIWORD(lParam) != 0;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
      routed.flags = static_cast<unsigned>(wParam);
      // The macros keep the sign: a low word of 0xFFFF gives x = -1, not 65535, as happens when a
      // captured mouse leaves the window to the left.
      routed.point = CPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      break;
    case WM_KEYDOWN:
      routed.key = static_cast<unsigned>(wParam);
      break;
    case WM_GETDLGCODE: {
      // The dialog manager asks with the message it is about to handle, if any.
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
      // Key 0 stands for a general question, or one about a message other than a key press.
      routed.key = asked != nullptr && asked->message == WM_KEYDOWN ? static_cast<unsigned>(asked->wParam) : 0;
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      break;
    case WM_DROPFILES:
      return RouteDroppedFiles(wnd, reinterpret_cast<HDROP>(wParam), result);
    default:
      return false;
  }
  // On false `result` is untouched and the caller goes on to the default processing.
  if (!wnd.Dispatch(routed)) return false;
  result = routed.result;
  return true;
}

std::wstring WindowTextW(HWND hwnd) {
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  // One extra character for the terminator, which the resize drops: "abc" has length 3, a buffer
  // of 4 and 3 copied. The reported length may exceed the real one, so the copied count decides.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[64] = {};
  const int length = ::GetClassNameW(hwnd, name, 64);
  return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

HINSTANCE ResourceInstance() { return ::GetModuleHandleW(nullptr); }

HWND ModalOwner(const CWnd* wnd) { return Hwnd(ModalOwnerFor(wnd != nullptr ? wnd->m_hWnd : nullptr)); }

}  // namespace win32

using namespace win32;

WindowHandle backend::RootWindow(WindowHandle window) {
  return Handle(::GetAncestor(Hwnd(window), GA_ROOT));
}

WindowHandle backend::ActiveWindow() { return Handle(::GetActiveWindow()); }

CWnd* backend::AttachedWnd(WindowHandle window) {
  WindowState* state = StateOf(Hwnd(window));
  return state != nullptr ? state->wnd : nullptr;
}

CWnd::~CWnd() {
  // A control subclassed by this object goes back to its own procedure; a window
  // of this object's own (a dialog) is destroyed with it.
  HWND hwnd = Hwnd(m_hWnd);
  WindowState* state = StateOf(hwnd);
  if (state == nullptr || state->wnd != this) return;
  // Cleared before the window is touched, so that messages sent during its destruction are not
  // routed to an object already being destroyed. A dialog's state is left to be freed with its
  // window; a control's is freed here, once its procedure is back.
  state->wnd = nullptr;
  if (state->dialog) {
    ::DestroyWindow(hwnd);
  } else {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->previous));
    Detach(hwnd);
  }
  m_hWnd = nullptr;
}

WindowHandle CWnd::GetDlgItem(int id) const { return Handle(::GetDlgItem(Hwnd(m_hWnd), id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(Hwnd(m_hWnd)); }

WindowHandle CWnd::GetParent() const { return Handle(::GetParent(Hwnd(m_hWnd))); }

// A multi-line box holds the program's bytes: no UTF-16 round trip.
std::string CWnd::GetWindowText() const {
  // An empty box still gives a non-null pointer, so only windows that are no box reach the
  // conversion.
  if (const std::string* text = TextBoxText(Hwnd(m_hWnd))) return *text;
  return GbkFromWide(WindowTextW(Hwnd(m_hWnd)));
}

void CWnd::SetWindowText(const std::string& text) {
  HWND hwnd = Hwnd(m_hWnd);
  if (SetTextBoxText(hwnd, text)) return;
  const std::wstring wide = WideFromGbk(text);
  WindowState* parent = StateOf(::GetParent(hwnd));
  // Only an edit inside a dialog attached to a CWnd needs its notification held back; any other
  // window gets a plain write.
  if (parent == nullptr || !parent->dialog || parent->wnd == nullptr || ClassName(hwnd) != L"Edit") {
    ::SetWindowTextW(hwnd, wide.c_str());
    return;
  }
  // Whether the edit reports the change is the edit's to decide (a single-line edit
  // does, a multi-line edit does not); the report reaches the map from here.
  ProgramWrite write{hwnd, false, t_write};
  // From here HoldBackChange finds this record, and an EN_CHANGE for `hwnd` sets `write.changed`.
  t_write = &write;
  ::SetWindowTextW(hwnd, wide.c_str());
  // Taken off the chain before the handler runs, so a handler that writes the same field again
  // starts a record of its own.
  t_write = write.outer;
  if (!write.changed) return;
  if (auto* dialog = dynamic_cast<CDialog*>(parent->wnd)) {
    dialog->RouteNotify(::GetDlgCtrlID(hwnd), Notification::EditChange);
  }
}

// The result tells whether the window was visible before the call, not whether the call succeeded.
bool CWnd::ShowWindow(int showCommand) { return ::ShowWindow(Hwnd(m_hWnd), showCommand) != 0; }

bool CWnd::IsWindowVisible() const { return ::IsWindowVisible(Hwnd(m_hWnd)) != 0; }

bool CWnd::IsIconic() const { return ::IsIconic(Hwnd(m_hWnd)) != 0; }

namespace {
CRect RectOf(const RECT& r) { return CRect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

// A child window is centred in its parent's client area (over `alternateOwner` when
// given), a top-level window over its owner, or else on the work area.
bool backend::GetPlacement(WindowHandle window, WindowHandle alternateOwner, Placement& placement) {
  HWND hwnd = Hwnd(window);
  // On false `placement` is left as it was.
  if (!::IsWindow(hwnd)) return false;
  HWND center = Hwnd(alternateOwner);
  RECT area{};
  RECT over{};
  if ((::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0) {
    HWND parent = ::GetParent(hwnd);
    ::GetClientRect(parent, &area);
    // Both rectangles end up in the parent's client coordinates. If the parent itself is the
    // centre, the mapping changes nothing and `over` equals `area`.
    if (center == nullptr) center = parent;
    ::GetClientRect(center, &over);
    ::MapWindowPoints(center, parent, reinterpret_cast<POINT*>(&over), 2);
  } else {
    if (center == nullptr) center = ::GetWindow(hwnd, GW_OWNER);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // A hidden or minimized owner has no useful place on the screen, so the work area stands in
    // for it.
    if (center != nullptr && ::IsWindowVisible(center) && !::IsIconic(center)) {
      ::GetWindowRect(center, &over);
    } else {
      over = area;
    }
  }
  RECT self{};
  ::GetWindowRect(hwnd, &self);
  // The frame is in screen coordinates even for a child, whose other two rectangles are relative
  // to the parent; there only its size can be compared with them.
  placement.frame = RectOf(self);
  placement.over = RectOf(over);
  placement.bounds = RectOf(area);
  return true;
}

void backend::MoveWindowTo(WindowHandle window, int x, int y) {
  ::SetWindowPos(Hwnd(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(Hwnd(m_hWnd)); }

// True means that the window was disabled before the call.
bool CWnd::EnableWindow(bool enable) { return ::EnableWindow(Hwnd(m_hWnd), enable) != 0; }

bool CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(Hwnd(m_hWnd)) != 0; }

void CWnd::SetFocus() { ::SetFocus(Hwnd(m_hWnd)); }

WindowHandle CWnd::GetFocus() { return Handle(::GetFocus()); }

void CWnd::Invalidate() { ::InvalidateRect(Hwnd(m_hWnd), nullptr, TRUE); }

CRect CWnd::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(Hwnd(m_hWnd), &rect);
  return CRect{rect.left, rect.top, rect.right, rect.bottom};
}

void CWnd::SetIcon(IconHandle icon, bool bigIcon) {
  ::SendMessageW(Hwnd(m_hWnd), WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(Hicon(icon)));
}

CMenu CWnd::GetSystemMenu(bool revert) const {
  return CMenu(Handle(::GetSystemMenu(Hwnd(m_hWnd), revert)));
}

CMenu CWnd::GetMenu() const { return CMenu(Handle(::GetMenu(Hwnd(m_hWnd)))); }

// Windows' own box, with the buttons its type names, labelled in the system's language.
int backend::RunMessageBox(WindowHandle owner, const MessageBoxContent& box) {
  return ::MessageBoxW(Hwnd(owner), WideFromGbk(box.text).c_str(), WideFromGbk(box.caption).c_str(), box.type);
}

bool backend::AttachWnd(WindowHandle control, CWnd* wnd) {
  HWND hwnd = Hwnd(control);
  // The state goes in before the procedure is swapped, because SubclassProc without a state
  // answers through DefWindowProcW and would bypass the control's own procedure.
  WindowState* state = Attach(hwnd, wnd);
  if (state == nullptr) return false;
  state->previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  return true;
}

LResult CWnd::Default() {
  HWND hwnd = Hwnd(m_hWnd);
  WindowState* state = StateOf(hwnd);
  // Outside a message there is nothing to hand on, and the result is 0.
  if (state == nullptr || state->message == 0) return 0;
  if (state->dialog) {
    // Marks the message for the dialog procedure, which DefDlgProcW calls again; the mark is
    // dropped as soon as that call returns.
    state->defaulting = state->message;
    const LRESULT result = ::DefDlgProcW(hwnd, state->message, state->wParam, state->lParam);
    state->defaulting = 0;
    return result;
  }
  // Calls the earlier procedure directly, so the message does not pass through SubclassProc and
  // the map a second time.
  return ::CallWindowProcW(state->previous, hwnd, state->message, state->wParam, state->lParam);
}

void CWnd::SendIconEraseBackground(CPaintDC& dc) {
  ::SendMessageW(Hwnd(m_hWnd), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(DeviceContextOf(dc)),
                 0);
}

CursorHandle SetCursor(CursorHandle cursor) {
  return CursorHandleOf(::SetCursor(Hcursor(cursor)));
}

int GetSystemMetrics(SystemMetric metric) {
  switch (metric) {
    case SystemMetric::IconWidth: return ::GetSystemMetrics(SM_CXICON);
    case SystemMetric::IconHeight: return ::GetSystemMetrics(SM_CYICON);
  }
  return 0;
}

ColorRef GetSysColor(SysColor color) {
  switch (color) {
    case SysColor::ButtonFace: return ::GetSysColor(COLOR_BTNFACE);
    case SysColor::WindowText: return ::GetSysColor(COLOR_WINDOWTEXT);
    case SysColor::HotLight: return ::GetSysColor(COLOR_HOTLIGHT);
  }
  return 0;
}
