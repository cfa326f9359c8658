// CMenu (a view of a menu or pull-down menu) and CCmdUI (a command's update state).
#pragma once

#include <string>

#include "framework/Types.h"

class CCmdTarget;
class CWnd;

class CMenu {
 public:
  CMenu() = default;
  explicit CMenu(MenuHandle hMenu) : m_hMenu(hMenu) {}
  explicit operator bool() const { return m_hMenu != nullptr; }

  // flags: MF_STRING or MF_SEPARATOR.
  bool AppendMenu(unsigned flags, unsigned id = 0, const std::string& text = {});
  int GetMenuItemCount() const;
  // The command id at `position`: 0 for a separator, -1 (as unsigned) for an item
  // that opens a pull-down menu.
  unsigned GetMenuItemID(int position) const;
  // The pull-down menu opened by the item at `position`, or an empty CMenu.
  CMenu GetSubMenu(int position) const;
  std::string GetMenuString(int position) const;
  bool IsItemEnabled(int position) const;
  bool EnableMenuItem(int position, bool enable);

  MenuHandle m_hMenu = nullptr;
};

// The update state of one menu item while its pull-down menu opens: offered to the
// command target's update handlers, which may enable or disable it.
class CCmdUI {
 public:
  void Enable(bool on = true);
  // Offers the item to `target`; when no handler answers and `disableIfNoHandler`
  // is set, disables it. (No update handlers are declared: nothing answers.)
  void DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

  unsigned m_nID = 0;
  int m_nIndex = 0;
  int m_nIndexMax = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CMenu* m_pParentMenu = nullptr;
  bool m_bEnableChanged = false;
};

// The menu being tracked by the thread (a context menu), if any.
MenuHandle GetTrackingMenu();

// Offers every item of `popup`, a pull-down menu of `window` that is opening, to the
// window's command-update routing, as a frame window does for its menus (a dialog
// calls it from its WM_INITMENUPOPUP handler). A plain command keeps its state when
// no handler answers; an item that opens a nested menu is routed by that menu's first
// command and disabled when nothing handles it.
void UpdateMenuCommands(CWnd& window, CMenu& popup);
