// The framework's menu (backend::Menu) over a menu handle: menu bars, their pull-down
// menus and the system menu. Like the window object it keeps only the handle.
#include "framework/win32/Win32.h"

#include <memory>
#include <unordered_map>

#include "framework/backend/Backend.h"

namespace win32 {
namespace {

class Menu final : public backend::Menu {
 public:
  explicit Menu(HMENU menu) : m_menu(menu) {}

  bool Append(unsigned flags, unsigned id, const std::string& text) override {
    if ((flags & MF_SEPARATOR) != 0) return ::AppendMenuW(m_menu, flags, id, nullptr) != FALSE;
    return ::AppendMenuW(m_menu, flags, id, WideFromGbk(text).c_str()) != FALSE;
  }
  int ItemCount() const override { return ::GetMenuItemCount(m_menu); }
  unsigned ItemId(int position) const override { return ::GetMenuItemID(m_menu, position); }
  MenuHandle SubMenu(int position) const override { return Handle(::GetSubMenu(m_menu, position)); }
  std::string ItemText(int position) const override {
    const int length = ::GetMenuStringW(m_menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetMenuStringW(m_menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
    text.resize(static_cast<std::size_t>(length));
    return GbkFromWide(text);
  }
  bool IsItemEnabled(int position) const override {
    const UINT state = ::GetMenuState(m_menu, static_cast<UINT>(position), MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
  }
  bool EnableItem(int position, bool enable) override {
    return ::EnableMenuItem(m_menu, static_cast<UINT>(position), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED)) != -1;
  }

 private:
  HMENU m_menu;
};

}  // namespace
}  // namespace win32

backend::Menu* backend::MenuOf(MenuHandle handle) {
  HMENU menu = win32::Hmenu(handle);
  if (menu == nullptr || !::IsMenu(menu)) return nullptr;
  // One object for each menu asked about; those of menus that are gone go when the
  // next menu is first asked about.
  static std::unordered_map<HMENU, std::unique_ptr<win32::Menu>> menus;
  std::unique_ptr<win32::Menu>& made = menus[menu];
  if (made == nullptr) {
    std::erase_if(menus, [](const auto& entry) { return entry.second != nullptr && !::IsMenu(entry.first); });
    menus[menu] = std::make_unique<win32::Menu>(menu);
    return menus[menu].get();
  }
  return made.get();
}
