// The framework's window over a window handle (win32::Window), the attachment of CWnd
// objects to windows, and the routing of window messages to message maps.
#include "framework/win32/Win32.h"

#include <memory>
#include <unordered_map>

#include "framework/backend/Backend.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/win32/Accessibility.h"
#include "framework/win32/TextBox.h"
#include "framework/win32/Window.h"

namespace win32 {

namespace {

// Marks a control whose drawing HoldRedrawUntilIdle has stopped.
constexpr wchar_t kHeld[] = L"Tarvik.RedrawHeld";

// The edits whose text the program is setting, innermost first.
struct ProgramWrite {
  HWND control;
  ProgramWrite* outer;
};
thread_local ProgramWrite* t_write = nullptr;

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* state = StateOf(hwnd);
  if (state == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  const WNDPROC previous = state->previous;
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    Detach(hwnd);
    return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
  }
  // A control that screen readers read as more than its class says (the link).
  if (LRESULT object = 0; message == WM_GETOBJECT && AnswerLinkObject(hwnd, wParam, lParam, object)) return object;
  if (state->wnd != nullptr) {
    CurrentMessage current(*state, message, wParam, lParam);
    LRESULT result = 0;
    if (RouteWindowMessage(*state->wnd, message, wParam, lParam, result)) return result;
  }
  return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

}  // namespace

bool HoldBackChange(HWND control) { return t_write != nullptr && t_write->control == control; }

void HoldRedrawUntilIdle(HWND control) {
  HWND dialog = ::GetParent(control);
  const WindowState* parent = StateOf(dialog);
  if (parent == nullptr || !parent->dialog || ::GetPropW(control, kHeld) != nullptr) return;
  if (!::PostMessageW(dialog, kResumeRedraw, reinterpret_cast<WPARAM>(control), 0)) return;
  ::SetPropW(control, kHeld, control);
  ::SendMessageW(control, WM_SETREDRAW, FALSE, 0);
}

void ResumeRedraw(HWND control) {
  if (!::IsWindow(control) || ::RemovePropW(control, kHeld) == nullptr) return;
  ::SendMessageW(control, WM_SETREDRAW, TRUE, 0);
  ::RedrawWindow(control, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The state of each window the framework has attached to, by handle. Kept in the
// process rather than as a window property: every message to a subclassed window asks
// for it, and under Wine a window property is a round trip to its server each time.
std::unordered_map<HWND, WindowState*>& States() {
  static std::unordered_map<HWND, WindowState*> states;
  return states;
}

WindowState* StateOf(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  const auto found = States().find(hwnd);
  return found != States().end() ? found->second : nullptr;
}

WindowState* Attach(HWND hwnd, CWnd* wnd) {
  if (hwnd == nullptr || StateOf(hwnd) != nullptr) return nullptr;
  auto state = std::make_unique<WindowState>();
  state->wnd = wnd;
  States().emplace(hwnd, state.get());  // may throw: nothing is attached then
  wnd->m_hWnd = Handle(hwnd);
  return state.release();
}

void Detach(HWND hwnd) {
  WindowState* state = StateOf(hwnd);
  if (state == nullptr) return;
  States().erase(hwnd);
  if (state->wnd != nullptr && state->wnd->m_hWnd == Handle(hwnd)) state->wnd->m_hWnd = nullptr;
  delete state;
}

CurrentMessage::CurrentMessage(WindowState& state, UINT message, WPARAM wParam, LPARAM lParam)
    : m_state(state), m_message(state.message), m_wParam(state.wParam), m_lParam(state.lParam) {
  state.message = message;
  state.wParam = wParam;
  state.lParam = lParam;
}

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
      routed.point = CPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      break;
    case WM_KEYDOWN:
      routed.key = static_cast<unsigned>(wParam);
      break;
    case WM_GETDLGCODE: {
      // The dialog manager asks with the message it is about to handle, if any.
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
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
  if (!wnd.Dispatch(routed)) return false;
  result = routed.result;
  return true;
}

std::wstring WindowTextW(HWND hwnd) {
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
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

// ---- the window object ----------------------------------------------------------

namespace {

backend::WindowKind KindOf(HWND hwnd) {
  return KindOfControl(Utf8FromWide(ClassName(hwnd)), static_cast<std::uint32_t>(::GetWindowLongW(hwnd, GWL_STYLE)));
}

CRect RectOf(const RECT& r) { return CRect{r.left, r.top, r.right, r.bottom}; }

// One object for each window the framework has asked about, while the window lives.
std::unordered_map<HWND, std::unique_ptr<Window>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  return windows;
}

}  // namespace

Window::Window(HWND hwnd, ATOM windowClass) : m_hwnd(hwnd), m_class(windowClass), m_kind(KindOf(hwnd)) {}

Window* WindowOf(HWND hwnd) {
  if (hwnd == nullptr || !::IsWindow(hwnd)) return nullptr;
  // A handle of a window that is gone may come back for another window.
  const auto windowClass = static_cast<ATOM>(::GetClassLongW(hwnd, GCW_ATOM));
  std::unique_ptr<Window>& window = Windows()[hwnd];
  if (window == nullptr || window->windowClass() != windowClass) window = std::make_unique<Window>(hwnd, windowClass);
  return window.get();
}

void ForgetGoneWindows() {
  std::erase_if(Windows(), [](const auto& entry) { return !::IsWindow(entry.first); });
  // A window destroyed without its last message reaching the framework leaves no state
  // behind for another window that comes to have its handle.
  std::erase_if(States(), [](const auto& entry) {
    if (::IsWindow(entry.first)) return false;
    delete entry.second;
    return true;
  });
}

void Window::SetTabStop(bool tabStop) {
  const LONG style = ::GetWindowLongW(m_hwnd, GWL_STYLE);
  ::SetWindowLongW(m_hwnd, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

backend::Window* Window::Parent() const {
  // A top-level window's parent is its owner, not a window it is part of.
  return (Style() & WS_CHILD) != 0 ? WindowOf(::GetParent(m_hwnd)) : nullptr;
}

backend::Window* Window::Control(int id) const {
  // One question to the window manager, rather than one for each control.
  HWND child = ::GetDlgItem(m_hwnd, id);
  return child != nullptr && ::GetParent(child) == m_hwnd ? WindowOf(child) : nullptr;
}

std::vector<backend::Window*> Window::Controls() const {
  std::vector<backend::Window*> controls;
  for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (Window* control = WindowOf(child)) controls.push_back(control);
  }
  return controls;
}

// A multi-line box holds the program's bytes: no UTF-16 round trip.
std::string Window::Text() const {
  if (const std::optional<std::string_view> text = TextBoxText(m_hwnd)) return std::string(*text);
  return GbkFromWide(WindowTextW(m_hwnd));
}

void Window::SetText(const std::string& text) {
  if (SetTextBoxText(m_hwnd, text)) return;
  const std::wstring wide = WideFromGbk(text);
  // The edit's own EN_CHANGE of the program's write is held back: the framework
  // reports the change itself, one call deeper instead of two window procedures
  // deeper (see HoldBackChange).
  ProgramWrite write{m_hwnd, t_write};
  t_write = &write;
  ::SetWindowTextW(m_hwnd, wide.c_str());
  t_write = write.outer;
}

// As the dialog manager moves the focus: an edit's text is selected, the default
// button follows.
void Window::TabInto() {
  HWND dialog = ::GetParent(m_hwnd);
  if (dialog != nullptr && (Style() & WS_CHILD) != 0) {
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hwnd), TRUE);
  } else {
    ::SetFocus(m_hwnd);
  }
}

// As F10 and Alt take the menu bar: its first menu highlighted, for the arrows and
// the mnemonics.
bool Window::OpenMenuBar() {
  if (::GetMenu(m_hwnd) == nullptr) return false;
  ::PostMessageW(m_hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return true;
}

CRect Window::ClientRect() const {
  RECT rect{};
  ::GetClientRect(m_hwnd, &rect);
  return RectOf(rect);
}

// A child window is centred in its parent's client area (over `alternateOwner` when
// given), a top-level window over its owner, or else on the work area.
bool Window::GetPlacement(backend::Window* alternateOwner, backend::Placement& placement) const {
  HWND center = alternateOwner != nullptr ? static_cast<Window*>(alternateOwner)->hwnd() : nullptr;
  RECT area{};
  RECT over{};
  if ((Style() & WS_CHILD) != 0) {
    HWND parent = ::GetParent(m_hwnd);
    ::GetClientRect(parent, &area);
    if (center == nullptr) center = parent;
    ::GetClientRect(center, &over);
    ::MapWindowPoints(center, parent, reinterpret_cast<POINT*>(&over), 2);
  } else {
    if (center == nullptr) center = ::GetWindow(m_hwnd, GW_OWNER);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    if (center != nullptr && ::IsWindowVisible(center) && !::IsIconic(center)) {
      ::GetWindowRect(center, &over);
    } else {
      over = area;
    }
  }
  RECT self{};
  ::GetWindowRect(m_hwnd, &self);
  placement.frame = RectOf(self);
  placement.over = RectOf(over);
  placement.bounds = RectOf(area);
  return true;
}

void Window::MoveTo(int x, int y) {
  ::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::SetIcon(IconHandle icon, bool bigIcon) {
  ::SendMessageW(m_hwnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(Hicon(icon)));
}

CWnd* Window::Attached() const {
  WindowState* state = StateOf(m_hwnd);
  return state != nullptr ? state->wnd : nullptr;
}

bool Window::Attach(CWnd* wnd) {
  WindowState* state = win32::Attach(m_hwnd, wnd);
  if (state == nullptr) return false;
  state->previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  return true;
}

// A control subclassed by the object goes back to its own procedure; a window of the
// object's own (a dialog) is destroyed with it.
void Window::Detach() {
  WindowState* state = StateOf(m_hwnd);
  if (state == nullptr) return;
  CWnd* wnd = state->wnd;
  state->wnd = nullptr;
  if (state->dialog) {
    ::DestroyWindow(m_hwnd);
  } else {
    ::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->previous));
    win32::Detach(m_hwnd);
  }
  if (wnd != nullptr && wnd->m_hWnd == Handle()) wnd->m_hWnd = nullptr;
}

LResult Window::Default() {
  WindowState* state = StateOf(m_hwnd);
  if (state == nullptr || state->message == 0) return 0;
  if (state->dialog) {
    state->defaulting = state->message;
    const LRESULT result = ::DefDlgProcW(m_hwnd, state->message, state->wParam, state->lParam);
    state->defaulting = 0;
    return result;
  }
  return ::CallWindowProcW(state->previous, m_hwnd, state->message, state->wParam, state->lParam);
}

void Window::EraseIconBackground(CPaintDC& dc) {
  ::SendMessageW(m_hwnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(DeviceContextOf(dc)), 0);
}

void Window::PostCommand(int commandId) { ::PostMessageW(m_hwnd, WM_COMMAND, MAKEWPARAM(commandId, 0), 0); }

void Window::AcceptFiles(bool accept) { ::DragAcceptFiles(m_hwnd, accept ? TRUE : FALSE); }

}  // namespace win32

using namespace win32;

backend::Window* backend::WindowOf(WindowHandle handle) { return win32::WindowOf(Hwnd(handle)); }

WindowHandle backend::FocusedWindow() { return Handle(::GetFocus()); }

WindowHandle backend::ActiveWindow() { return Handle(::GetActiveWindow()); }

// Windows' own box, with the buttons its type names, labelled in the system's language.
int backend::RunMessageBox(WindowHandle owner, const MessageBoxContent& box) {
  return ::MessageBoxW(Hwnd(owner), WideFromGbk(box.text).c_str(), WideFromGbk(box.caption).c_str(), box.type);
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
