// The update state of a menu item while its pull-down menu opens, and the walk that
// offers each item of an opening menu to a window's update routing.
#include "framework/Menu.h"

#include "framework/Wnd.h"

void CCmdUI::Enable(bool on) {
  if (m_pMenu != nullptr) {
    // An item that opens a nested menu is routed by that menu's first command but
    // enabled or disabled at its own position.
    m_pMenu->EnableMenuItem(m_nIndex, on);
  }
  m_bEnableChanged = true;
}

void CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler) {
  // The message maps have no update handlers, so none answers and the item keeps its
  // state; where that is asked for, an item with no command handler is disabled.
  m_bEnableChanged = false;
  if (!disableIfNoHandler) return;
  RoutedMessage command;
  command.kind = RouteKind::Command;
  command.id = static_cast<int>(m_nID);
  Enable(target != nullptr && target->HasHandler(command));
}

void UpdateMenuCommands(CWnd& window, CMenu& popup) {
  CCmdUI state;
  state.m_pMenu = &popup;

  // The menu that contains `popup`: the popup itself for a tracked context menu,
  // otherwise the menu bar when one of its items opens `popup`.
  CMenu menuBar = window.GetMenu();
  if (GetTrackingMenu() == popup.m_hMenu) {
    state.m_pParentMenu = &popup;
  } else if (menuBar) {
    const int barItems = menuBar.GetMenuItemCount();
    for (int i = 0; i < barItems; ++i) {
      if (menuBar.GetSubMenu(i).m_hMenu == popup.m_hMenu) {
        state.m_pParentMenu = &menuBar;
        break;
      }
    }
  }

  constexpr unsigned kOpensSubMenu = static_cast<unsigned>(-1);
  CMenu subMenu;
  state.m_nIndexMax = popup.GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = popup.GetMenuItemID(state.m_nIndex);
    if (state.m_nID == 0) continue;  // a separator

    if (state.m_nID == kOpensSubMenu) {
      // A nested menu is routed by its first item; with no handler it is disabled.
      subMenu = popup.GetSubMenu(state.m_nIndex);
      if (!subMenu) continue;
      state.m_nID = subMenu.GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == kOpensSubMenu) continue;
      state.m_pSubMenu = &subMenu;
      state.DoUpdate(&window, true);
    } else {
      // A plain command keeps its state when no handler answers.
      state.m_pSubMenu = nullptr;
      state.DoUpdate(&window, false);
    }

    // An update handler may have removed items: step back over the removed ones and
    // on past items of the same command.
    const int count = popup.GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      state.m_nIndex -= state.m_nIndexMax - count;
      while (state.m_nIndex < count && popup.GetMenuItemID(state.m_nIndex) == state.m_nID) {
        ++state.m_nIndex;
      }
    }
    state.m_nIndexMax = count;
  }
}
