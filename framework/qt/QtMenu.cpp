// CMenu on Qt: a view of a QMenuBar or a QMenu, whose items are its actions.
#include <QAction>
#include <QMenu>

#include "framework/Menu.h"
#include "framework/qt/QtBackend.h"

namespace {

// Each call looks up the live widget behind m_hMenu and works on its list of actions, so no second
// item list has to be kept in step. Methods that take a position go through ActionAt, which gives
// null for a missing menu or a position out of range, and each turns that into its own failure
// value. Separators and submenus count as positions too.
QAction* ActionAt(MenuHandle handle, int position) {
  QWidget* menu = qtbackend::LiveMenu(handle);
  if (menu == nullptr || position < 0) return nullptr;
  const QList<QAction*> actions = menu->actions();
  return position < actions.size() ? actions[position] : nullptr;
}

}  // namespace

bool CMenu::AppendMenu(unsigned flags, unsigned id, const std::string& text) {
  QWidget* menu = qtbackend::LiveMenu(m_hMenu);
  if (menu == nullptr) return false;
  // The menu is the action's parent and deletes it along with itself.
  auto* action = new QAction(menu);
  if ((flags & MF_SEPARATOR) != 0) {
    action->setSeparator(true);
  } else {
    action->setText(qtbackend::FromGbk(text));
    // GetMenuItemID reads the id back from here.
    action->setData(static_cast<int>(id));
    qtbackend::AttachMenuCommand(action, menu, static_cast<int>(id));
  }
  menu->addAction(action);
  return true;
}

int CMenu::GetMenuItemCount() const {
  QWidget* menu = qtbackend::LiveMenu(m_hMenu);
  // -1 tells a missing menu from an empty one, which gives 0.
  return menu != nullptr ? static_cast<int>(menu->actions().size()) : -1;
}

unsigned CMenu::GetMenuItemID(int position) const {
  QAction* action = ActionAt(m_hMenu, position);
  // A submenu has no command id, so it answers the same as a missing item.
  if (action == nullptr || action->menu() != nullptr) return static_cast<unsigned>(-1);
  if (action->isSeparator()) return 0;
  return static_cast<unsigned>(action->data().toInt());
}

CMenu CMenu::GetSubMenu(int position) const {
  QAction* action = ActionAt(m_hMenu, position);
  QMenu* sub = action != nullptr ? action->menu() : nullptr;
  // The cast to QWidget* comes first because handles are read back as QWidget pointers and
  // reinterpret_cast adjusts no address.
  return sub != nullptr ? CMenu(reinterpret_cast<MenuHandle>(static_cast<QWidget*>(sub))) : CMenu();
}

std::string CMenu::GetMenuString(int position) const {
  QAction* action = ActionAt(m_hMenu, position);
  return action != nullptr ? qtbackend::ToGbk(action->text()) : std::string();
}

bool CMenu::IsItemEnabled(int position) const {
  QAction* action = ActionAt(m_hMenu, position);
  return action != nullptr && action->isEnabled();
}

bool CMenu::EnableMenuItem(int position, bool enable) {
  QAction* action = ActionAt(m_hMenu, position);
  if (action == nullptr) return false;
  action->setEnabled(enable);
  return true;
}

// The program tracks no context menus of its own.
MenuHandle GetTrackingMenu() { return nullptr; }
