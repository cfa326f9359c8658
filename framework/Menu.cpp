// CMenu, written once over the backend's menu (framework/backend/Backend.h).
#include "framework/Menu.h"

#include "framework/backend/Backend.h"

// Without a menu behind the handle, the && stops before Append is called and the result is false.
bool CMenu::AppendMenu(unsigned flags, unsigned id, const std::string& text) {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  return menu != nullptr && menu->Append(flags, id, text);
}

// -1 tells a missing menu from an empty one, which gives 0. A loop from 0 up to the count runs no
// step in either case.
int CMenu::GetMenuItemCount() const {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  return menu != nullptr ? menu->ItemCount() : -1;
}

unsigned CMenu::GetMenuItemID(int position) const {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  // The result is unsigned, so the failure value is the largest unsigned number, and a test for a
  // negative id would never catch it. With three items, positions 0 to 2 pass.
  if (menu == nullptr || position < 0 || position >= menu->ItemCount()) return static_cast<unsigned>(-1);
  return menu->ItemId(position);
}

// A bad position gives a default-constructed CMenu, so the caller gets an object in every case and
// must check it before relying on it.
CMenu CMenu::GetSubMenu(int position) const {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  if (menu == nullptr || position < 0 || position >= menu->ItemCount()) return CMenu();
  return CMenu(menu->SubMenu(position));
}

std::string CMenu::GetMenuString(int position) const {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  if (menu == nullptr || position < 0 || position >= menu->ItemCount()) return {};
  return menu->ItemText(position);
}

// The order of the tests matters: the backend is asked only once the menu exists and the position
// is in range. False therefore also covers a missing item.
bool CMenu::IsItemEnabled(int position) const {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  return menu != nullptr && position >= 0 && position < menu->ItemCount() && menu->IsItemEnabled(position);
}

bool CMenu::EnableMenuItem(int position, bool enable) {
  backend::Menu* menu = backend::MenuOf(m_hMenu);
  return menu != nullptr && position >= 0 && position < menu->ItemCount() && menu->EnableItem(position, enable);
}

// The program tracks no context menu of its own: the text boxes' menus are their own.
MenuHandle GetTrackingMenu() { return nullptr; }
