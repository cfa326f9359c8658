// The framework's menu (backend::Menu) on Qt: a QMenuBar or a QMenu, whose items are
// its actions. Each menu the backend makes is registered, so that a handle of a menu
// that is gone reads as none.
#include <QAction>
#include <QHash>
#include <QMenu>

#include <memory>

#include "framework/backend/Backend.h"
#include "framework/Menu.h"
#include "framework/qt/Backend.h"

namespace qtbackend {
namespace {

// Keeps no items of its own: each query reads the widget's current actions, so a position is an
// index into that list, separators included.
class Menu final : public backend::Menu {
 public:
  explicit Menu(QWidget* menu) : m_menu(menu) {}

  bool Append(unsigned flags, unsigned id, const std::string& text) override {
    // The menu widget is the action's parent and deletes it.
    auto* action = new QAction(m_menu);
    if ((flags & MF_SEPARATOR) != 0) {
      action->setSeparator(true);
    } else {
      action->setText(FromGbk(text));
      action->setData(static_cast<int>(id));
      AttachMenuCommand(action, m_menu, static_cast<int>(id));
    }
    m_menu->addAction(action);
    return true;
  }
  int ItemCount() const override { return static_cast<int>(m_menu->actions().size()); }
  unsigned ItemId(int position) const override {
    QAction* action = At(position);
    // Submenus are told apart first and answer -1, separators 0, as GetMenuItemID does on Windows.
    if (action->menu() != nullptr) return static_cast<unsigned>(-1);
    if (action->isSeparator()) return 0;
    return static_cast<unsigned>(action->data().toInt());
  }
  MenuHandle SubMenu(int position) const override {
    QMenu* sub = At(position)->menu();
    // Cast to QWidget* first, because MenuOf turns the handle back into exactly that type.
    return sub != nullptr ? reinterpret_cast<MenuHandle>(static_cast<QWidget*>(sub)) : nullptr;
  }
  std::string ItemText(int position) const override { return ToGbk(At(position)->text()); }
  bool IsItemEnabled(int position) const override { return At(position)->isEnabled(); }
  bool EnableItem(int position, bool enable) override {
    At(position)->setEnabled(enable);
    return true;
  }

 private:
  // The position must be from 0 to ItemCount() - 1.
  QAction* At(int position) const { return m_menu->actions()[position]; }
  QWidget* m_menu;
};

QHash<const QWidget*, std::shared_ptr<Menu>>& LiveMenus() {
  static QHash<const QWidget*, std::shared_ptr<Menu>> menus;
  return menus;
}

}  // namespace

void RegisterMenu(QWidget* menu) {
  LiveMenus().insert(menu, std::make_shared<Menu>(menu));
  // By the time this signal comes the widget is half destroyed, so its address serves only as the
  // key.
  QObject::connect(menu, &QObject::destroyed, [menu] { LiveMenus().remove(menu); });
}

}  // namespace qtbackend

backend::Menu* backend::MenuOf(MenuHandle handle) {
  // The handle is only looked up, not dereferenced, so a stale or null one yields null. The
  // registry keeps its own reference, so the raw pointer stays good until the menu widget is
  // destroyed.
  return qtbackend::LiveMenus().value(reinterpret_cast<const QWidget*>(handle)).get();
}
