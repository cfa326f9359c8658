// The menu keys on Qt: Alt with a letter sent as the keyboard sends it (QTest offers
// it to the shortcuts first, as Qt does with a real key), then the popup that shows.
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "framework/testing/MenuKeys.h"

using qtbackend::DialogWindow;
using qtbackend::Window;

// Returns the title of the menu that opened, or an empty string when none did. `letter` must be a
// lower-case a to z, because the key is counted from 'a': 'f' is Key_A + 5, which is Key_F.
std::string MenuOpenedByAltKey(CWnd& dialog, int id, char letter) {
  auto* window = dynamic_cast<DialogWindow*>(Window::From(dialog.m_hWnd));
  Window* control = window != nullptr ? window->Control(id) : nullptr;
  if (control == nullptr || !control->widget()->isVisible()) {
    ADD_FAILURE() << "MenuOpenedByAltKey(" << id << "): no such control showing";
    return {};
  }
  QWidget* widget = control->widget();
  QApplication::setActiveWindow(widget->window());
  widget->setFocus(Qt::OtherFocusReason);
  const auto key = static_cast<Qt::Key>(Qt::Key_A + (letter - 'a'));
  QTest::keyClick(widget, key, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return {};
  const std::string title = qtbackend::ToGbk(menu->title());
  // The title is read before closing. A popup left open would still be the active one at the next
  // call and be taken for its result.
  menu->close();
  return title;
}

std::string MenuOpenedByF10(CWnd& dialog, int id) {
  auto* window = dynamic_cast<DialogWindow*>(Window::From(dialog.m_hWnd));
  Window* control = window != nullptr ? window->Control(id) : nullptr;
  if (control == nullptr || !control->widget()->isVisible()) {
    ADD_FAILURE() << "MenuOpenedByF10(" << id << "): no such control showing";
    return {};
  }
  QWidget* widget = control->widget();
  QApplication::setActiveWindow(widget->window());
  widget->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(widget, Qt::Key_F10);
  // F10 may only move the focus to the menu bar without opening a menu; Down then opens it. That
  // key goes to the widget that has the focus now, no longer to the control.
  if (QApplication::activePopupWidget() == nullptr && QApplication::focusWidget() != nullptr) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  }
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return {};
  const std::string title = qtbackend::ToGbk(menu->title());
  menu->close();
  return title;
}
