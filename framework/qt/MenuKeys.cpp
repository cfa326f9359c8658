// The menu keys: Alt with a letter is the menu bar's, from whichever control has the
// focus, as Windows' dialog manager sends it to the menu. Qt first offers a key to the
// control with the focus (ShortcutOverride), and an edit takes every printable key
// for typing; this filter answers that offer for Alt+letter in our windows, so the
// menu bar's mnemonics (文件(&F), 编辑(&E), 关于(&A)) work from the text boxes too.
#include <QApplication>
#include <QKeyEvent>

#include "framework/qt/WinApp.h"
#include "framework/qt/Backend.h"

namespace qtbackend {
namespace {

class MenuKeys final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::AltModifier || key->text().isEmpty() || !key->text()[0].isPrint()) return false;
    // Only the windows built from our templates: Qt's own dialogs keep their keys.
    auto* window = dynamic_cast<DialogWindow*>(Window::From(static_cast<QWidget*>(watched)->window()));
    if (window == nullptr || window->menuBar() == nullptr) return false;
    // Not the control's: the key goes on to the window's shortcuts, the menu bar's
    // mnemonics among them.
    event->ignore();
    return true;
  }
};

}  // namespace

void SendMenuKeysToTheMenuBar(QApplication& application) {
  application.installEventFilter(new MenuKeys(&application));
}

}  // namespace qtbackend
