// The test driver on Qt: real key and mouse events sent to the real widgets through
// the application (QTest), so every notification is the toolkit's own.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"
#include "framework/qt/TextBox.h"
#include "framework/testing/Controls.h"
#include "framework/testing/Driver.h"

using qtbackend::DialogWindow;
using qtbackend::Window;

namespace {

// Null when the dialog's window is of another kind, so a caller tests the result before it uses
// it.
DialogWindow* DialogOf(const CWnd& dialog) {
  return dynamic_cast<DialogWindow*>(Window::From(dialog.m_hWnd));
}

// Null when there is no such control. The cast is unchecked: it relies on every control of this
// backend being a Window. The queries below come through here and not through Reachable, because a
// question such as IsVisible must have an answer for a hidden control too.
Window* QtControlOf(const CWnd& dialog, int id, const char* action) {
  return static_cast<Window*>(::ControlOf(dialog, id, action));
}

// A control the user can reach: there and visible.
QWidget* Reachable(const CWnd& dialog, int id, const char* action) {
  auto* control = static_cast<Window*>(ReachableControl(dialog, id, action));
  return control != nullptr ? control->widget() : nullptr;
}

// The window is made active first, because Qt only notes a focus set in an inactive window and
// gives it later. The mouse is named as the reason because a Qt line edit reached by Tab selects
// all its text, and the next key typed would replace it.
void GiveFocus(QWidget* widget) {
  QApplication::setActiveWindow(widget->window());
  widget->setFocus(Qt::MouseFocusReason);
}

// Sends the press and the release. Key and text go separately because a widget acts on the one and
// inserts the other: a character without a key code of its own can still be typed by its text.
void KeyClick(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

// The key that types `character`: Qt's key codes of printable ASCII are their
// upper-case character codes; other characters come as text alone.
Qt::Key KeyOf(QStringView character) {
  // For example "a" (0x61) becomes 0x41, which is Qt::Key_A, and "7" stays 0x37. The bounds leave
  // out the space, handled below, and DEL. A surrogate pair has size 2 and so ends as Key_unknown.
  if (character.size() == 1 && character[0].unicode() > 0x20 && character[0].unicode() < 0x7F) {
    return static_cast<Qt::Key>(QChar(character[0]).toUpper().unicode());
  }
  if (character == u" ") return Qt::Key_Space;
  return Qt::Key_unknown;
}

// `button` is the one that caused the event and `buttons` are those held down during it; a plain
// move has neither. The event is handled before this returns.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Searches depth first. When it returns true, `path` holds the menus to open from the outermost to
// the innermost, without the menu bar itself: an item in a submenu of the first menu gives two
// entries. When it returns false, `path` is as it was before the call.
bool FindAction(QWidget* menu, unsigned commandId, std::vector<QMenu*>& path, QAction*& found) {
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) {
      path.push_back(sub);
      if (FindAction(sub, commandId, path, found)) return true;
      path.pop_back();
    } else if (!action->isSeparator() && static_cast<unsigned>(action->data().toInt()) == commandId) {
      found = action;
      return true;
    }
  }
  return false;
}

}  // namespace

Driver::Driver(CWnd& dialog) : m_dialog(dialog) {}

// The text is turned into UTF-16 first, so that a two-byte GBK character is typed as one key. Each
// branch moves `i` on by what it used. The focus is set once and every key goes to this widget,
// even after a Tab.
void Driver::Type(int id, std::string_view text) {
  QWidget* widget = Reachable(m_dialog, id, "Type");
  if (widget == nullptr) return;
  GiveFocus(widget);
  const QString typed = qtbackend::FromGbk(text);
  for (qsizetype i = 0; i < typed.size();) {
    const QChar c = typed[i];
    // Only the "\r" is skipped here; the "\n" after it sends the Enter on the next round. A "\r"
    // alone sends its own.
    if (c == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n') {
      ++i;  // "\r\n" is one Enter
      continue;
    }
    if (c == u'\n' || c == u'\r') {
      KeyClick(widget, Qt::Key_Return, QStringLiteral("\r"));
      ++i;
      continue;
    }
    if (c == u'\t') {
      KeyClick(widget, Qt::Key_Tab, QStringLiteral("\t"));
      ++i;
      continue;
    }
    // A character beyond U+FFFF takes two QChars and must arrive in one event, or the control
    // would get two broken halves.
    const qsizetype length = c.isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
    const QString character = typed.mid(i, length);
    const Qt::Key key = KeyOf(character);
    // Shift goes only with the capitals A to Z. Other shifted characters, such as "!", come
    // without it, their text already being the right one.
    const bool shifted = character.size() == 1 && character[0].isUpper() && character[0].unicode() < 0x80;
    KeyClick(widget, key, character, shifted ? Qt::ShiftModifier : Qt::NoModifier);
    i += length;
  }
}

namespace {

// One key of the driver's, typed to `widget`.
void SendStroke(QWidget* widget, Key key) {
  struct Stroke {
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
  };
  // Built at the first call and indexed by the value of Key. The size assumes that ShiftEnd is the
  // last enumerator: one added after it needs a new size here, and each new key needs its own row,
  // or it is sent as key 0 without text.
  static const auto kStrokes = [] {
    std::vector<Stroke> s(static_cast<std::size_t>(Key::ShiftEnd) + 1);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    s[static_cast<std::size_t>(Key::Enter)] = {Qt::Key_Return, "\r", none};
    s[static_cast<std::size_t>(Key::Escape)] = {Qt::Key_Escape, "\x1b", none};
    s[static_cast<std::size_t>(Key::Backspace)] = {Qt::Key_Backspace, "\b", none};
    s[static_cast<std::size_t>(Key::Delete)] = {Qt::Key_Delete, "\x7f", none};
    s[static_cast<std::size_t>(Key::Home)] = {Qt::Key_Home, "", none};
    s[static_cast<std::size_t>(Key::End)] = {Qt::Key_End, "", none};
    s[static_cast<std::size_t>(Key::Left)] = {Qt::Key_Left, "", none};
    s[static_cast<std::size_t>(Key::Right)] = {Qt::Key_Right, "", none};
    s[static_cast<std::size_t>(Key::Up)] = {Qt::Key_Up, "", none};
    s[static_cast<std::size_t>(Key::Down)] = {Qt::Key_Down, "", none};
    s[static_cast<std::size_t>(Key::Tab)] = {Qt::Key_Tab, "\t", none};
    // With Ctrl a letter's text is its control character, the letter's place in the alphabet: A is
    // 1, C is 3, X is 24 (0x18).
    s[static_cast<std::size_t>(Key::SelectAll)] = {Qt::Key_A, "\x01", ctrl};
    s[static_cast<std::size_t>(Key::Copy)] = {Qt::Key_C, "\x03", ctrl};
    s[static_cast<std::size_t>(Key::Cut)] = {Qt::Key_X, "\x18", ctrl};
    s[static_cast<std::size_t>(Key::Paste)] = {Qt::Key_V, "\x16", ctrl};
    s[static_cast<std::size_t>(Key::Undo)] = {Qt::Key_Z, "\x1a", ctrl};
    s[static_cast<std::size_t>(Key::Space)] = {Qt::Key_Space, " ", none};
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, and not as Key_Tab with Shift.
    s[static_cast<std::size_t>(Key::ShiftTab)] = {Qt::Key_Backtab, "", Qt::ShiftModifier};
    s[static_cast<std::size_t>(Key::CtrlTab)] = {Qt::Key_Tab, "", ctrl};
    s[static_cast<std::size_t>(Key::CtrlShiftTab)] = {Qt::Key_Backtab, "", ctrl | Qt::ShiftModifier};
    s[static_cast<std::size_t>(Key::CtrlPageDown)] = {Qt::Key_PageDown, "", ctrl};
    s[static_cast<std::size_t>(Key::CtrlPageUp)] = {Qt::Key_PageUp, "", ctrl};
    s[static_cast<std::size_t>(Key::ShiftLeft)] = {Qt::Key_Left, "", Qt::ShiftModifier};
    s[static_cast<std::size_t>(Key::ShiftRight)] = {Qt::Key_Right, "", Qt::ShiftModifier};
    s[static_cast<std::size_t>(Key::ShiftHome)] = {Qt::Key_Home, "", Qt::ShiftModifier};
    s[static_cast<std::size_t>(Key::ShiftEnd)] = {Qt::Key_End, "", Qt::ShiftModifier};
    return s;
  }();
  const Stroke& stroke = kStrokes[static_cast<std::size_t>(key)];
  KeyClick(widget, stroke.key, QString::fromLatin1(stroke.text), stroke.modifiers);
}

}  // namespace

void Driver::Press(int id, Key key) {
  QWidget* widget = Reachable(m_dialog, id, "Press");
  if (widget == nullptr) return;
  GiveFocus(widget);
  // The key goes where the focus went: a control may keep it on a part of itself (the
  // tab control on its row of tabs).
  QWidget* focus = QApplication::focusWidget();
  // If the focus went outside the control, or the control refused it, the key still goes to the
  // control itself.
  SendStroke(focus != nullptr && widget->isAncestorOf(focus) ? focus : widget, key);
}

// Home goes to the first item and each Down one further, so index 2 is Home, Down, Down. The items
// passed on the way are selected in turn, with their notifications.
void Driver::ChooseItem(int id, int index) {
  QWidget* widget = Reachable(m_dialog, id, "ChooseItem");
  if (widget == nullptr) return;
  if (dynamic_cast<qtbackend::ComboBox*>(widget) == nullptr) {
    ADD_FAILURE() << "ChooseItem(" << id << "): not a combo box";
    return;
  }
  GiveFocus(widget);
  KeyClick(widget, Qt::Key_Home, QString());
  for (int i = 0; i < index; ++i) KeyClick(widget, Qt::Key_Down, QString());
}

// Leaves the focus where it is, unlike Press. The top-level windows are compared, so the focus may
// also be outside the dialog when the dialog is only a part of a larger window.
void Driver::PressOnFocus(Key key) {
  DialogWindow* dialog = DialogOf(m_dialog);
  QWidget* focus = QApplication::focusWidget();
  if (dialog == nullptr || focus == nullptr || focus->window() != dialog->widget()->window()) {
    ADD_FAILURE() << "PressOnFocus: nothing in the dialog's window has the focus";
    return;
  }
  SendStroke(focus, key);
}

// The timer is set before the event is sent, because sendEvent does not return until the menu is
// closed. With `choose` 0 the menu is only read and then closed.
std::vector<Driver::MenuItem> Driver::ContextMenu(int id, unsigned choose) {
  std::vector<MenuItem> shown;
  QWidget* widget = Reachable(m_dialog, id, "ContextMenu");
  if (widget == nullptr) return shown;
  GiveFocus(widget);
  bool read = false;
  // The menu runs a loop of its own: it is read and answered from inside it.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    read = true;
    // `choose` is the number of a string resource, and the item is found by that text. It must
    // equal the item's text exactly, mnemonic included.
    const QString chosen = choose != 0 ? qtbackend::FromGbk(LoadResourceString(choose)) : QString();
    for (QAction* action : menu->actions()) {
      // A separator is listed with an empty text, so the positions in `shown` are those in the
      // menu.
      shown.push_back({action->isSeparator() ? std::string() : qtbackend::ToGbk(action->text()), action->isEnabled()});
      if (!chosen.isEmpty() && action->text() == chosen) menu->setActiveAction(action);
    }
    if (chosen.isEmpty()) {
      menu->close();
    } else {
      // Return chooses the item made active above, and that also ends the menu's loop.
      KeyClick(menu, Qt::Key_Return, QStringLiteral("\r"));
    }
  });
  const QPoint at(2, 2);
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
  if (!read) ADD_FAILURE() << "ContextMenu(" << id << "): no menu showed";
  return shown;
}

bool Driver::HasFocus(int id) const {
  Window* control = QtControlOf(m_dialog, id, "HasFocus");
  if (control == nullptr) return false;
  // A control's focus may sit on a part of it (the tab control's row of tabs).
  QWidget* focus = QApplication::focusWidget();
  // The comparison is needed because isAncestorOf does not count a widget as its own ancestor.
  return focus != nullptr && (focus == control->widget() || control->widget()->isAncestorOf(focus));
}

void Driver::MoveCaretToEnd(int id) {
  QWidget* widget = Reachable(m_dialog, id, "MoveCaretToEnd");
  auto* edit = dynamic_cast<qtbackend::EditControl*>(Window::From(widget));
  if (edit == nullptr) {
    // A control that is missing or hidden has already been dealt with by Reachable; only one of
    // the wrong kind is reported here.
    if (widget != nullptr) ADD_FAILURE() << "MoveCaretToEnd(" << id << "): not an edit control";
    return;
  }
  GiveFocus(widget);
  edit->MoveCaretToEnd();
}

// The focus is not set here: whether the click moves it is up to the control's own focus policy.
void Driver::Click(int id) {
  QWidget* widget = Reachable(m_dialog, id, "Click");
  if (widget == nullptr) return;
  const QPoint centre = widget->rect().center();
  // The mouse comes to the control first, as it would under a hand.
  SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, centre);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

void Driver::Hover(int id) {
  QWidget* widget = Reachable(m_dialog, id, "Hover");
  if (widget == nullptr) return;
  SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, widget->rect().center());
}

bool Driver::HandCursorOver(int id) const {
  Window* control = QtControlOf(m_dialog, id, "HandCursorOver");
  return control != nullptr && control->widget()->cursor().shape() == Qt::PointingHandCursor;
}

void Driver::ClickTab(int tabId, int index) {
  auto* tab = dynamic_cast<qtbackend::TabControl*>(Window::From(Reachable(m_dialog, tabId, "ClickTab")));
  if (tab == nullptr) return;
  if (index < 0 || index >= tab->count()) {
    ADD_FAILURE() << "ClickTab(" << tabId << ", " << index << "): no such tab";
    return;
  }
  // The row of tabs is a child widget, and tabRect is in its coordinates, so the click must go to
  // it and not to the tab control.
  QTabBar* bar = tab->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void Driver::ChooseMenu(unsigned commandId) {
  // The menu bar belongs to the top-level window, which need not be the dialog itself.
  QWidget* dialog = DialogOf(m_dialog) != nullptr ? DialogOf(m_dialog)->widget()->window() : nullptr;
  auto* top = dynamic_cast<DialogWindow*>(Window::From(dialog));
  if (top == nullptr || top->menuBar() == nullptr) {
    ADD_FAILURE() << "ChooseMenu(" << commandId << "): the window has no menu";
    return;
  }
  std::vector<QMenu*> path;
  QAction* action = nullptr;
  if (!FindAction(top->menuBar(), commandId, path, action)) {
    ADD_FAILURE() << "ChooseMenu(" << commandId << "): the menu has no such command";
    return;
  }
  // The user opens each pull-down menu on the way, then chooses the item.
  for (QMenu* menu : path) Q_EMIT menu->aboutToShow();
  // Asked only now, since a handler of aboutToShow may enable or disable the item. A disabled item
  // does nothing and is no failure, as for a user.
  if (action->isEnabled()) action->trigger();
  // The menus close from the innermost outwards. None was really shown: only the signals are sent,
  // so no menu loop runs.
  for (auto it = path.rbegin(); it != path.rend(); ++it) Q_EMIT (*it)->aboutToHide();
}

void Driver::CloseBox() {
  DialogWindow* dialog = DialogOf(m_dialog);
  if (dialog == nullptr) {
    ADD_FAILURE() << "CloseBox: the dialog has no window";
    return;
  }
  // The window gets a close event, which it may refuse, so the dialog can still be open
  // afterwards.
  dialog->widget()->window()->close();
}

std::string Driver::Text(int id) const {
  Window* control = QtControlOf(m_dialog, id, "Text");
  return control != nullptr ? control->Text() : std::string();
}

bool Driver::IsChecked(int id) const {
  Window* control = QtControlOf(m_dialog, id, "IsChecked");
  auto* button = control != nullptr ? dynamic_cast<QAbstractButton*>(control->widget()) : nullptr;
  // Covers check boxes, radio buttons and push buttons alike; a control of another kind counts as
  // not checked.
  return button != nullptr && button->isChecked();
}

// False as well while a parent of the control is hidden or its window is not shown.
bool Driver::IsVisible(int id) const {
  Window* control = QtControlOf(m_dialog, id, "IsVisible");
  return control != nullptr && control->widget()->isVisible();
}

// An edit with its caret at the start and no selection also gives {0, 0}, so that answer does not
// prove the control is an edit.
std::pair<int, int> Driver::Selection(int id) const {
  auto* edit = dynamic_cast<qtbackend::EditControl*>(QtControlOf(m_dialog, id, "Selection"));
  return edit != nullptr ? edit->Selection() : std::pair<int, int>{0, 0};
}

Driver::EditView Driver::View(int id) const {
  auto* edit = dynamic_cast<qtbackend::MultiLineEdit*>(QtControlOf(m_dialog, id, "View"));
  if (edit == nullptr) {
    ADD_FAILURE() << "View(" << id << "): not a multi-line edit";
    return {};
  }
  const QScrollBar* bar = edit->verticalScrollBar();
  // Counts whole lines only: a height of 100 with lines of 16 gives 6. The inner max prevents a
  // division by zero, the outer one reports at least one line in a very low box.
  const int visible = std::max(1, edit->viewport()->height() / std::max(1, edit->LineHeight()));
  return EditView{edit->LineCount(), edit->FirstVisibleLine(), visible, edit->CaretLine(),
                  edit->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->maximum() > 0};
}

// Handling an event may post others, so there are several rounds; their fixed number keeps events
// that go on posting from holding up the test.
void Driver::ProcessEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// Empty both for an empty text and for a clipboard without text, such as one holding only an
// image.
std::string Driver::ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText() ? qtbackend::ToGbk(data->text()) : std::string();
}

void Driver::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(qtbackend::FromGbk(text));
}

void Driver::SetClipboardImage() {
  QImage picture(8, 8, QImage::Format_RGB32);
  // A new QImage has undefined pixels until it is filled.
  picture.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(picture);
}
