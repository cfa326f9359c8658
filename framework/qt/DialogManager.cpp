// The dialog manager's keys on Qt: a key event in one of the program's windows, in the
// dialog manager's terms (framework/DialogManager.h). Enter and Escape reach it from the
// dialog, once the control with the focus has left them; the keys a Windows dialog sees
// before its controls (Tab, Ctrl+Tab and Ctrl+PageDown, the arrows of a radio group or a
// row of tabs, F10) from a filter that sees every key first.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <optional>

#include "framework/DialogManager.h"
#include "framework/qt/Backend.h"

namespace qtbackend {
namespace {

using dialogmanager::Key;

std::optional<Key> KeyOf(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_F10: return Key::F10;
    default: return std::nullopt;
  }
}

unsigned ModifiersOf(const QKeyEvent& event) {
  // Qt reports Shift+Tab as Backtab, with or without the Shift it took.
  const unsigned modifiers = qtbackend::ModifiersOf(event.modifiers());
  return event.key() == Qt::Key_Backtab ? modifiers | dialogmanager::kShift : modifiers;
}

// The window of ours that `widget` is or is part of, within its own top-level window
// (Qt's own dialogs, whose owner is one of ours, keep their keys).
Window* WindowAt(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (Window* window = Window::From(w)) return window;
  }
  return nullptr;
}

bool TurnsTabs(const QKeyEvent& event) {
  const unsigned modifiers = ModifiersOf(event) & ~dialogmanager::kShift;
  const int key = event.key();
  return modifiers == dialogmanager::kCtrl &&
         (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown);
}

// The keys of a dialog, before the control with the focus sees them.
bool IsSeenFirst(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F10: return true;
    default: return TurnsTabs(event);
  }
}

class DialogKeysFirst final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType()) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!IsSeenFirst(key)) return false;
    Window* window = WindowAt(static_cast<QWidget*>(watched));
    if (window == nullptr) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Ctrl+Tab and its kin are claimed before any shortcut can take them, and
      // handled on the press.
      if (!TurnsTabs(key)) return false;
      event->accept();
      return true;
    }
    return TakeDialogKey(*window, key);
  }
};

}  // namespace

unsigned ModifiersOf(Qt::KeyboardModifiers held) {
  unsigned modifiers = 0;
  if ((held & Qt::ShiftModifier) != 0) modifiers |= input::kShift;
  if ((held & Qt::ControlModifier) != 0) modifiers |= input::kCtrl;
  if ((held & Qt::AltModifier) != 0) modifiers |= input::kAlt;
  return modifiers;
}

bool TakeDialogKey(Window& window, const QKeyEvent& event) {
  const std::optional<Key> key = KeyOf(event.key());
  if (!key) return false;
  Window* focus = WindowAt(QApplication::focusWidget());
  if (focus == nullptr || RootOf(focus) != RootOf(&window)) focus = &window;
  return dialogmanager::AddKeyEvent(*focus, *key, ModifiersOf(event));
}

void TakeDialogKeysFirst(QApplication& application) {
  // One per application object; it goes with the application.
  static QPointer<DialogKeysFirst> filter;
  if (filter != nullptr) return;
  filter = new DialogKeysFirst(&application);
  application.installEventFilter(filter);
}

}  // namespace qtbackend
