#include "framework/qt/QtKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>

#include "framework/qt/QtBackend.h"
#include "framework/qt/QtControls.h"

namespace qtbackend {
namespace {

// +1 for the next tab, -1 for the one before, 0 for a key that turns none.
int TabStepOf(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  const Qt::KeyboardModifiers shiftCtrl = Qt::ControlModifier | Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_Tab:
      if (modifiers == Qt::ControlModifier) return 1;
      return modifiers == shiftCtrl ? -1 : 0;
    case Qt::Key_Backtab: return modifiers == shiftCtrl ? -1 : 0;
    case Qt::Key_PageDown: return modifiers == Qt::ControlModifier ? 1 : 0;
    case Qt::Key_PageUp: return modifiers == Qt::ControlModifier ? -1 : 0;
    default: return 0;
  }
}

// The tab control of the dialog that is `widget`'s window, if it has one to turn.
TabControl* TabControlOf(QWidget* widget) {
  auto* dialog = dynamic_cast<DialogWindow*>(Window::From(widget->window()));
  if (dialog == nullptr) return nullptr;
  for (const QPointer<QWidget>& control : dialog->controls()) {
    auto* tab = dynamic_cast<TabControl*>(control.data());
    if (tab != nullptr && tab->isVisible() && tab->isEnabled()) return tab;
  }
  return nullptr;
}

void Turn(TabControl& tab, int step) {
  const int count = tab.count();
  if (count < 2) return;
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const int current = std::max(0, tab.currentIndex());
  // A user's change of tab: the dialog hears TCN_SELCHANGE and shows the page.
  tab.setCurrentIndex((current + step + count) % count);
  // The focus stays where it was unless it went with the page that was hidden; then
  // it goes to the tabs, which a screen reader reads out.
  if (focus == nullptr || !focus->isVisible()) {
    tab.tabBar()->setFocus(Qt::TabFocusReason);
  } else if (QApplication::focusWidget() != focus) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}

// Sees every key before the control with the focus does, as a property sheet's
// message loop does.
class TabTurner final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType()) return false;
    const int step = TabStepOf(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    TabControl* tab = TabControlOf(static_cast<QWidget*>(watched));
    if (tab == nullptr) return false;
    // Claimed before any shortcut or control can take it; turned on the press.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    Turn(*tab, step);
    return true;
  }
};

}  // namespace

void TurnTabsFromAnywhere() {
  // One per application object; it goes with the application.
  static QPointer<TabTurner> turner;
  QCoreApplication* app = QCoreApplication::instance();
  if (turner != nullptr || app == nullptr) return;
  turner = new TabTurner(app);
  app->installEventFilter(turner);
}

}  // namespace qtbackend
