#include "framework/win32/Win32Keyboard.h"

#include <algorithm>
#include <vector>

namespace win32 {
namespace {

bool Held(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// +1 for the next tab, -1 for the one before, 0 for a key that turns none.
int TabStepOf(const MSG& message) {
  if (message.message != WM_KEYDOWN || !Held(VK_CONTROL) || Held(VK_MENU)) return 0;
  switch (message.wParam) {
    case VK_TAB: return Held(VK_SHIFT) ? -1 : 1;
    case VK_NEXT: return Held(VK_SHIFT) ? 0 : 1;
    case VK_PRIOR: return Held(VK_SHIFT) ? 0 : -1;
    default: return 0;
  }
}

// The first tab control among the window's own children that the user can use.
HWND TabControlOf(HWND window) {
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    ::GetClassNameW(child, name, 32);
    if (::lstrcmpiW(name, WC_TABCONTROLW) == 0 && ::IsWindowVisible(child) && ::IsWindowEnabled(child)) {
      return child;
    }
  }
  return nullptr;
}

// As the user's click on a tab does: TCN_SELCHANGING (which may refuse), the new
// selection, TCN_SELCHANGE.
void Notify(HWND tab, UINT code, LRESULT* result) {
  NMHDR header{};
  header.hwndFrom = tab;
  header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(tab));
  header.code = code;
  const LRESULT answer = ::SendMessageW(::GetParent(tab), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  if (result != nullptr) *result = answer;
}

void Turn(HWND tab, int step) {
  const int count = static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
  if (count < 2) return;
  const int current = std::max(0, static_cast<int>(::SendMessageW(tab, TCM_GETCURSEL, 0, 0)));
  HWND focus = ::GetFocus();
  LRESULT refused = FALSE;
  Notify(tab, TCN_SELCHANGING, &refused);
  if (refused != FALSE) return;
  ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>((current + step + count) % count), 0);
  Notify(tab, TCN_SELCHANGE, nullptr);
  // The focus stays where it was unless it went with the page that was hidden; then
  // it goes to the tabs, which a screen reader reads out.
  if (focus == nullptr || !::IsWindowVisible(focus)) ::SetFocus(tab);
}

bool IsPage(HWND window) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  return (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0 && ::lstrcmpW(name, L"#32770") == 0;
}

bool IsTabStop(HWND window) {
  const LONG style = ::GetWindowLongW(window, GWL_STYLE);
  return (style & WS_TABSTOP) != 0 && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

// The window's tab stops in the order Tab visits them: the showing pages' controls,
// then the window's own controls, each in template (z) order.
std::vector<HWND> TabCycleOf(HWND root, bool& hasPages) {
  std::vector<HWND> own;
  std::vector<HWND> pages;
  hasPages = false;
  for (HWND child = ::GetWindow(root, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (IsPage(child)) {
      hasPages = true;
      if (!::IsWindowVisible(child)) continue;
      for (HWND c = ::GetWindow(child, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (IsTabStop(c)) pages.push_back(c);
      }
    } else if (IsTabStop(child)) {
      own.push_back(child);
    }
  }
  pages.insert(pages.end(), own.begin(), own.end());
  return pages;
}

}  // namespace

bool MoveFocusByTab(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || Held(VK_CONTROL) || Held(VK_MENU)) {
    return false;
  }
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  if (root == nullptr) return false;
  // A control that takes Tab itself keeps it.
  MSG asked = message;
  if ((::SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&asked)) &
       DLGC_WANTTAB) != 0) {
    return false;
  }
  bool hasPages = false;
  const std::vector<HWND> cycle = TabCycleOf(root, hasPages);
  if (!hasPages || cycle.empty()) return false;
  HWND focus = ::GetFocus();
  // The control with the focus, or the one it is part of (a combo box's edit).
  auto at = cycle.end();
  for (HWND w = focus; w != nullptr && w != root && at == cycle.end(); w = ::GetParent(w)) {
    at = std::find(cycle.begin(), cycle.end(), w);
  }
  const bool back = Held(VK_SHIFT);
  std::size_t next = 0;
  if (at == cycle.end()) {
    next = back ? cycle.size() - 1 : 0;
  } else {
    const auto index = static_cast<std::size_t>(at - cycle.begin());
    next = back ? (index + cycle.size() - 1) % cycle.size() : (index + 1) % cycle.size();
  }
  // As the dialog manager moves the focus: an edit's text is selected, the default
  // button follows.
  HWND target = cycle[next];
  ::SendMessageW(::GetParent(target), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
  return true;
}

bool TurnTabsByKey(const MSG& message) {
  const int step = TabStepOf(message);
  if (step == 0) return false;
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  HWND tab = root != nullptr ? TabControlOf(root) : nullptr;
  if (tab == nullptr) return false;
  Turn(tab, step);
  return true;
}

}  // namespace win32
