// CMenu over a menu handle: menu bars, their pull-down menus and the system menu.
#include "framework/win32/Win32.h"

#include "framework/Menu.h"

using namespace win32;

bool CMenu::AppendMenu(unsigned flags, unsigned id, const std::string& text) {
  if ((flags & MF_SEPARATOR) != 0) {
    // A separator shows no text, so the given text is ignored.
    return ::AppendMenuW(Hmenu(m_hMenu), flags, id, nullptr) != FALSE;
  }
  const std::wstring wide = WideFromGbk(text);
  return ::AppendMenuW(Hmenu(m_hMenu), flags, id, wide.c_str()) != FALSE;
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(Hmenu(m_hMenu)); }

unsigned CMenu::GetMenuItemID(int position) const {
  // Windows answers -1, here the largest unsigned value, for an item that opens a submenu.
  return ::GetMenuItemID(Hmenu(m_hMenu), position);
}

CMenu CMenu::GetSubMenu(int position) const {
  // Wraps a null handle when the item opens no submenu.
  return CMenu(Handle(::GetSubMenu(Hmenu(m_hMenu), position)));
}

std::string CMenu::GetMenuString(int position) const {
  HMENU menu = Hmenu(m_hMenu);
  // Asks for the length first, which leaves out the terminating zero. For "Open" it is 4, so the
  // buffer gets 5 units and is trimmed back to 4 afterwards.
  const int length = ::GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetMenuStringW(menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
  text.resize(static_cast<std::size_t>(length));
  return GbkFromWide(text);
}

bool CMenu::IsItemEnabled(int position) const {
  const UINT state = ::GetMenuState(Hmenu(m_hMenu), static_cast<UINT>(position), MF_BYPOSITION);
  // A position that does not exist gives -1 and counts as not enabled.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool CMenu::EnableMenuItem(int position, bool enable) {
  // Windows returns the item's former state, or -1 if there is no such item, so true means the
  // item was found, not that its state changed.
  return ::EnableMenuItem(Hmenu(m_hMenu), static_cast<UINT>(position),
                          MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED)) != -1;
}

// The program tracks no context menu of its own.
MenuHandle GetTrackingMenu() { return nullptr; }
