// The menu keys on Win32: Alt with a letter, or F10, posted as the keyboard delivers
// it (WM_SYSKEYDOWN, with the Alt bit for Alt, which translation turns into WM_SYSCHAR), through
// the dialog manager as the modal loop runs it. The menu the key opens runs a modal
// loop of its own: a hook notes the pull-down menu offered to the window, and a
// message filter of the menu's loop ends it again.
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "framework/Wnd.h"
#include "framework/testing/Driver.h"
#include "framework/testing/MenuKeys.h"

using namespace win32;

namespace {

HMENU t_opened = nullptr;
int t_menuMessages = 0;

// The pull-down menu offered to the window as it opens (WM_INITMENUPOPUP).
LRESULT CALLBACK MenuOpening(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_INITMENUPOPUP && HIWORD(call->lParam) == 0 &&
      t_opened == nullptr) {
    t_opened = reinterpret_cast<HMENU>(call->wParam);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The menu's own loop: once the pull-down menu has opened (or the loop has gone on
// long enough without one), it is ended, as Escape would. A timer keeps messages
// coming to the loop, which would otherwise wait for input.
LRESULT CALLBACK MenuLoopFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MENU && (t_opened != nullptr || ++t_menuMessages > 50)) ::EndMenu();
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The menu bar taken by F10 shows its first menu's title highlighted: Down opens it,
// once, as the user's next key.
HWND t_downTo = nullptr;
LRESULT CALLBACK MenuBarFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MENU && t_downTo != nullptr) {
    ::PostMessageW(std::exchange(t_downTo, nullptr), WM_KEYDOWN, VK_DOWN, 1 | (LPARAM{1} << 24));
  }
  return MenuLoopFilter(code, wParam, lParam);
}

// lParam of a key with Alt held: repeat count 1, the scan code, the context bit; for
// a release also the previous-state and transition bits.
LPARAM AltKeyParam(UINT vk, bool release) {
  LPARAM param = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xFF) << 16) |
                 (LPARAM{1} << 29);
  if (release) param |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return param;
}

// The title of the pull-down menu `popup` in the menu bar of `window`.
std::string TitleOf(HWND window, HMENU popup) {
  HMENU bar = ::GetMenu(window);
  for (int i = 0; bar != nullptr && i < ::GetMenuItemCount(bar); ++i) {
    if (::GetSubMenu(bar, i) != popup) continue;
    wchar_t title[128] = {};
    const int length = ::GetMenuStringW(bar, static_cast<UINT>(i), title, 128, MF_BYPOSITION);
    return GbkFromWide(std::wstring_view(title, static_cast<std::size_t>(std::max(length, 0))));
  }
  return popup != nullptr ? "(a menu not of the menu bar)" : "";
}

// Posts `keys` to `control` with the hooks that note and end the menu they open, and
// returns the title of the pull-down menu that opened.
template <class PostKeys>
std::string OpenedMenu(HWND control, HOOKPROC filterProc, const PostKeys& postKeys) {
  HHOOK filter = ::SetWindowsHookExW(WH_MSGFILTER, filterProc, nullptr, ::GetCurrentThreadId());
  HHOOK opening = ::SetWindowsHookExW(WH_CALLWNDPROC, &MenuOpening, nullptr, ::GetCurrentThreadId());
  t_opened = nullptr;
  t_menuMessages = 0;
  postKeys();
  ::UnhookWindowsHookEx(opening);
  ::UnhookWindowsHookEx(filter);
  return TitleOf(::GetAncestor(control, GA_ROOT), std::exchange(t_opened, nullptr));
}

HWND ShowingControl(CWnd& dialog, int id, const char* action) {
  HWND control = ::GetDlgItem(Hwnd(dialog.m_hWnd), id);
  if (control == nullptr || !::IsWindowVisible(control)) {
    ADD_FAILURE() << action << "(" << id << "): no such control showing";
    return nullptr;
  }
  ::SetFocus(control);
  Driver::ProcessEvents();
  return control;
}

}  // namespace

std::string MenuOpenedByF10(CWnd& dialog, int id) {
  HWND control = ShowingControl(dialog, id, "MenuOpenedByF10");
  if (control == nullptr) return {};
  return OpenedMenu(control, &MenuBarFilter, [control] {
    t_downTo = control;
    const LPARAM down = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(VK_F10, MAPVK_VK_TO_VSC) & 0xFF) << 16);
    ::PostMessageW(control, WM_SYSKEYDOWN, VK_F10, down);
    ::PostMessageW(control, WM_SYSKEYUP, VK_F10, down | (LPARAM{1} << 30) | (LPARAM{1} << 31));
    const UINT_PTR ticks = ::SetTimer(nullptr, 0, 10, nullptr);
    Driver::ProcessEvents();
    ::KillTimer(nullptr, ticks);
    t_downTo = nullptr;
  });
}

std::string MenuOpenedByAltKey(CWnd& dialog, int id, char letter) {
  HWND control = ShowingControl(dialog, id, "MenuOpenedByAltKey");
  if (control == nullptr) return {};
  return OpenedMenu(control, &MenuLoopFilter, [control, letter] {
    BYTE saved[256] = {};
    ::GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    held[VK_MENU] = held[VK_LMENU] = 0x80;
    ::SetKeyboardState(held);
    const UINT vk = static_cast<UINT>('A' + (letter - 'a'));
    ::PostMessageW(control, WM_SYSKEYDOWN, VK_MENU, AltKeyParam(VK_MENU, false));
    ::PostMessageW(control, WM_SYSKEYDOWN, vk, AltKeyParam(vk, false));
    ::PostMessageW(control, WM_SYSKEYUP, vk, AltKeyParam(vk, true));
    const UINT_PTR ticks = ::SetTimer(nullptr, 0, 10, nullptr);
    Driver::ProcessEvents();
    ::KillTimer(nullptr, ticks);
    ::SetKeyboardState(saved);
    ::PostMessageW(control, WM_KEYUP, VK_MENU, AltKeyParam(VK_MENU, true) & ~(LPARAM{1} << 29));
    Driver::ProcessEvents();
  });
}
