// CDialog on the dialog manager: templates from the compiled resources, modal runs by
// DialogBoxParamW, child pages by CreateDialogParamW, and one dialog procedure that
// hands WM_COMMAND, WM_NOTIFY and the routed window messages to the message maps.
#include "framework/win32/Win32.h"

#include "framework/backend/Backend.h"
#include "framework/Dialog.h"
#include "framework/testing/Hooks.h"
#include "framework/WinApp.h"
#include "framework/win32/DialogManager.h"
#include "framework/win32/TextBox.h"
#include "framework/win32/Window.h"

namespace win32 {

namespace {

// Posted to a dialog whose modal run a test drives: the hook then runs inside the
// dialog's own modal loop, as a person's input would.
constexpr UINT kRunModalHook = WM_APP + 0x7A1;

bool RouteNotify(CDialog& dialog, HWND hwnd, const NMHDR& header) {
  LResult result = 0;
  if (!dialog.RouteNotify(static_cast<int>(header.idFrom), header.code, &result)) return false;
  ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  return true;
}

void RunModalHook(HWND hwnd, WindowState& state) {
  hooks::ModalHook hook = std::move(state.modalHook);
  state.modalHook = nullptr;
  auto& dialog = static_cast<CDialog&>(*state.wnd);
  // The modal loop shows a dialog whose template is not visible once it has nothing
  // else to do; the person the hook stands for sees it first.
  if (!::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_SHOWNORMAL);
  dialog.RunModalHook(hook);
}

// A key for a control of a page goes to the page's dialog manager first (Tab and the
// arrows move within the page, its radio groups choose), then, where the page does
// not take it, to the modal dialog's. Dialog managers ask the thread's message filter
// before they look at a message; the filter asks the page's.
thread_local bool t_askingPage = false;

HWND PageOf(HWND hwnd) {
  for (HWND window = hwnd; window != nullptr; window = ::GetParent(window)) {
    if ((::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
    const WindowState* state = StateOf(window);
    if (state != nullptr && state->dialog) return window;
  }
  return nullptr;
}

LRESULT CALLBACK DialogMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && !t_askingPage) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (TakeDialogKey(*message)) return TRUE;
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
      if (HWND page = PageOf(message->hwnd)) {
        t_askingPage = true;
        const BOOL taken = ::IsDialogMessageW(page, message);
        t_askingPage = false;
        if (taken) return TRUE;
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void FilterDialogMessages() {
  thread_local const HHOOK hook =
      ::SetWindowsHookExW(WH_MSGFILTER, &DialogMessageFilter, nullptr, ::GetCurrentThreadId());
  (void)hook;
}

// An edit takes a text of any length unless the program limits it: the system's
// default limit (32,767 characters) would cut a long paste short without a word.
BOOL CALLBACK TakeAnyLength(HWND child, LPARAM) {
  wchar_t className[16] = {};
  ::GetClassNameW(child, className, 16);
  if (::lstrcmpiW(className, L"Edit") == 0) ::SendMessageW(child, EM_LIMITTEXT, 0, 0);
  return TRUE;
}

// What DoModal and Create hand to the dialog procedure for WM_INITDIALOG.
struct DialogStart {
  CDialog* dialog = nullptr;
  bool modal = false;
  hooks::ModalHook modalHook;  // a modal run's test hook, if any
};

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto& start = *reinterpret_cast<DialogStart*>(lParam);
    WindowState* state = Attach(hwnd, start.dialog);
    if (state == nullptr) return TRUE;
    state->dialog = true;
    state->modalHook = std::move(start.modalHook);
    CurrentMessage current(*state, message, wParam, lParam);
    ::EnumChildWindows(hwnd, &TakeAnyLength, 0);
    const bool focusDefault = start.modal ? start.dialog->InitDialog() : start.dialog->OnInitDialog();
    // The hook runs once the modal loop has started, unless OnInitDialog ended the run.
    WindowState* after = StateOf(hwnd);
    if (after != nullptr && after->modalHook && !after->ended) {
      ::PostMessageW(hwnd, kRunModalHook, 0, 0);
    }
    return focusDefault ? TRUE : FALSE;
  }

  WindowState* state = StateOf(hwnd);
  if (state != nullptr && message == WM_NCDESTROY) {
    // Its state goes with it, whether or not its object let it go first.
    Detach(hwnd);
    // Its controls are gone before it, and with them the framework's objects of them.
    ForgetGoneWindows();
    return FALSE;
  }
  if (state == nullptr || state->wnd == nullptr) return FALSE;
  if (state->defaulting != 0 && state->defaulting == message) {
    state->defaulting = 0;
    return FALSE;
  }
  auto& dialog = static_cast<CDialog&>(*state->wnd);
  CurrentMessage current(*state, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE && HoldBackChange(reinterpret_cast<HWND>(lParam))) {
        return TRUE;
      }
      return dialog.RouteCommand(LOWORD(wParam), HIWORD(wParam), lParam != 0) ? TRUE : FALSE;
    case WM_NOTIFY:
      return RouteNotify(dialog, hwnd, *reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case kRunModalHook:
      RunModalHook(hwnd, *state);
      return TRUE;
    case kResumeRedraw:
      ResumeRedraw(reinterpret_cast<HWND>(wParam));
      return TRUE;
    default: {
      LRESULT result = 0;
      if (!RouteWindowMessage(dialog, message, wParam, lParam, result)) return FALSE;
      // A few messages take their result straight from the dialog procedure.
      if (message == WM_QUERYDRAGICON) return static_cast<INT_PTR>(result);
      ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
      return TRUE;
    }
  }
}

}  // namespace

}  // namespace win32

using namespace win32;

CDialog::CDialog(unsigned templateId, CWnd* parent)
    : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // A modeless dialog still on the screen goes with its object; nothing of it may
  // reach the object while it goes.
  HWND hwnd = Hwnd(m_hWnd);
  WindowState* state = StateOf(hwnd);
  if (state == nullptr || state->wnd != this) return;
  state->wnd = nullptr;
  m_hWnd = nullptr;
  ::DestroyWindow(hwnd);
}

int CDialog::DoModal() {
  FilterDialogMessages();
  RegisterTextBoxClass();
  DialogStart start;
  start.dialog = this;
  start.modal = true;
  start.modalHook = hooks::CurrentModalHook();
  const INT_PTR result =
      ::DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(m_templateId),
                        ModalOwner(m_pParentWnd), &DialogProc, reinterpret_cast<LPARAM>(&start));
  return static_cast<int>(result);
}

bool CDialog::Create(unsigned templateId, CWnd* parent) {
  m_templateId = templateId;
  m_pParentWnd = parent;
  RegisterTextBoxClass();
  DialogStart start;
  start.dialog = this;
  HWND owner = parent != nullptr ? Hwnd(parent->m_hWnd) : nullptr;
  HWND hwnd = ::CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(templateId), owner,
                                   &DialogProc, reinterpret_cast<LPARAM>(&start));
  return hwnd != nullptr;
}

void CDialog::EndDialog(int result) {
  HWND hwnd = Hwnd(m_hWnd);
  if (WindowState* state = StateOf(hwnd)) state->ended = true;
  ::EndDialog(hwnd, result);
}

bool backend::ModalRunEnded(WindowHandle dialog) {
  const WindowState* state = StateOf(Hwnd(dialog));
  return state == nullptr || state->ended;
}
