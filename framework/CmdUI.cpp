// The update state of a menu item while its pull-down menu opens.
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
