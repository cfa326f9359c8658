#include "framework/win32/Win32Keyboard.h"

#include <algorithm>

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

}  // namespace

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
