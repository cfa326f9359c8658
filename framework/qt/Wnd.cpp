// The framework's window on a widget (backend::Window): each method a call on the
// widget; message boxes, cursors, metrics and colours.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QScreen>

#include "framework/backend/Backend.h"
#include "framework/Button.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"

namespace qtbackend {

namespace {
CRect RectOf(const QRect& r) { return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
}  // namespace

std::uint32_t Window::Style() const {
  // Shown and enabled as the widget is by itself, as a window's WS_VISIBLE and
  // WS_DISABLED say.
  std::uint32_t style = m_style & ~(rc::style::Visible | rc::style::Disabled);
  if (!m_self->isHidden()) style |= rc::style::Visible;
  if (m_self->testAttribute(Qt::WA_ForceDisabled)) style |= rc::style::Disabled;
  return style;
}

void Window::SetTabStop(bool tabStop) {
  m_style = tabStop ? m_style | rc::style::TabStop : m_style & ~rc::style::TabStop;
  // A control without WS_TABSTOP is left out of Tab's round but takes a click.
  if (m_self->focusPolicy() != Qt::NoFocus) m_self->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

backend::Window* Window::Parent() const {
  // A top-level window's parent widget is its owner, not a window it is part of.
  return m_self->isWindow() ? nullptr : From(m_self->parentWidget());
}

void Window::Show(int showCommand) {
  if (showCommand == SW_HIDE) {
    m_self->hide();
  } else if (showCommand == SW_SHOWMAXIMIZED && m_self->isWindow()) {
    m_self->showMaximized();
  } else {
    m_self->show();
  }
}

void Window::BringToTop() {
  m_self->raise();
  if (m_self->isWindow()) m_self->activateWindow();
}

CRect Window::ClientRect() const {
  const QRect area = ClientArea();
  return CRect{0, 0, area.width(), area.height()};
}

bool Window::GetPlacement(backend::Window* alternateOwner, backend::Placement& placement) const {
  auto* alternate = static_cast<Window*>(alternateOwner);
  if (!m_self->isWindow()) {
    // A child is centred in its parent's client area, or over the alternate owner's
    // where that is another window of the same top-level window.
    QWidget* parent = m_self->parentWidget();
    Window* parentWindow = From(parent);
    if (parent == nullptr) return false;
    const QRect parentArea = parentWindow != nullptr ? parentWindow->ClientArea() : parent->rect();
    placement.frame = RectOf(m_self->geometry());
    placement.bounds = RectOf(parentArea);
    placement.over = placement.bounds;
    QWidget* top = parent->window();
    if (alternate != nullptr && alternate->widget() != parent && alternate->widget()->window() == top) {
      const QRect area = alternate->ClientArea();
      const QPoint origin = alternate->widget()->mapTo(top, area.topLeft()) - parent->mapTo(top, QPoint(0, 0));
      placement.over = RectOf(QRect(origin, area.size()));
    }
    return true;
  }
  QScreen* screen = m_self->screen();
  if (screen == nullptr) return false;
  placement.frame = RectOf(m_self->frameGeometry());
  placement.bounds = RectOf(screen->availableGeometry());
  QWidget* over = alternate != nullptr ? alternate->widget() : m_self->parentWidget();
  placement.over = over != nullptr && over->window()->isVisible() ? RectOf(over->window()->frameGeometry())
                                                                  : placement.bounds;
  return true;
}

void Window::SetIcon(IconHandle icon, bool) { m_self->setWindowIcon(*reinterpret_cast<QIcon*>(icon)); }

bool Window::Attach(CWnd* wnd) {
  if (m_attached != nullptr) return false;
  m_attached = wnd;
  return true;
}

LResult Window::Default() {
  RunDefaultProcessing(*this);
  return 0;
}

QWidget* CurrentMessageWidget() {
  auto* window = static_cast<Window*>(CurrentMessageWindow());
  return window != nullptr ? window->widget() : nullptr;
}

void Window::EraseIconBackground(CPaintDC& dc) {
  if (auto* painter = static_cast<QPainter*>(dc.m_native)) painter->fillRect(m_self->rect(), m_self->palette().window());
}

MenuHandle DialogWindow::MenuBar() const {
  return m_menuBar != nullptr ? reinterpret_cast<MenuHandle>(static_cast<QWidget*>(m_menuBar)) : nullptr;
}

// As a desktop's menu bar takes F10: its first menu opens, and the arrows and the
// mnemonics go on through the menus from there.
bool DialogWindow::OpenMenuBar() {
  if (m_menuBar == nullptr || m_menuBar->actions().isEmpty()) return false;
  m_menuBar->setActiveAction(m_menuBar->actions().first());
  return true;
}

// The template's controls in its order, then the pages made in the dialog, as the
// child windows of a Windows dialog come.
std::vector<backend::Window*> DialogWindow::Controls() const {
  std::vector<backend::Window*> controls;
  controls.reserve(m_controls.size());
  for (const QPointer<QWidget>& control : m_controls) {
    if (Window* window = control != nullptr ? From(control.data()) : nullptr) controls.push_back(window);
  }
  for (QObject* child : widget()->children()) {
    auto* page = child->isWidgetType() ? dynamic_cast<DialogWindow*>(From(static_cast<QWidget*>(child))) : nullptr;
    if (page != nullptr && !page->widget()->isWindow()) controls.push_back(page);
  }
  return controls;
}

}  // namespace qtbackend

backend::Window* backend::WindowOf(WindowHandle handle) { return qtbackend::Window::From(handle); }

WindowHandle backend::FocusedWindow() {
  // A control's focus may sit on a part of it (the tab control's row of tabs); the
  // focus in another top-level window (one of Qt's own dialogs) is none of ours.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (qtbackend::Window* window = qtbackend::Window::From(w)) return window->handle();
  }
  return nullptr;
}

// ---- message boxes ----------------------------------------------------------------

int backend::RunMessageBox(WindowHandle ownerWindow, const MessageBoxContent& content) {
  qtbackend::Window* ownerWin = qtbackend::Window::From(ownerWindow);
  QWidget* owner = ownerWin != nullptr ? ownerWin->widget() : nullptr;
  static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                                 QMessageBox::Question, QMessageBox::Warning,
                                                 QMessageBox::Information};
  QMessageBox box(kIcons[static_cast<int>(content.icon)], qtbackend::FromGbk(content.caption),
                  qtbackend::FromGbk(content.text), QMessageBox::NoButton, owner);
  // Qt's standard buttons of the same meaning, which its style places as a dialog of
  // the desktop has them, with the program's labels.
  const auto standardButton = [](int result) {
    switch (result) {
      case IDCANCEL: return QMessageBox::Cancel;
      case IDABORT: return QMessageBox::Abort;
      case IDRETRY: return QMessageBox::Retry;
      case IDIGNORE: return QMessageBox::Ignore;
      case IDYES: return QMessageBox::Yes;
      case IDNO: return QMessageBox::No;
      default: return QMessageBox::Ok;
    }
  };
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const MessageButton& button : content.buttons) {
    QPushButton* made = box.addButton(standardButton(button.result));
    made->setText(qtbackend::FromGbk(button.label));
    if (button.result == content.escapeResult) box.setEscapeButton(made);
    buttons.emplace_back(made, button.result);
  }
  box.exec();
  for (const auto& [button, result] : buttons) {
    if (button == box.clickedButton()) return result;
  }
  return content.escapeResult != 0 ? content.escapeResult : IDCANCEL;
}

// ---- cursors, metrics, colours ----------------------------------------------------

namespace {
CursorHandle g_cursor = nullptr;
}

CursorHandle CWinApp::LoadStandardCursor(StandardCursor cursor) const {
  static QCursor arrow(Qt::ArrowCursor);
  static QCursor hand(Qt::PointingHandCursor);
  return reinterpret_cast<CursorHandle>(cursor == StandardCursor::Hand ? &hand : &arrow);
}

CursorHandle SetCursor(CursorHandle cursor) {
  const CursorHandle previous = g_cursor;
  g_cursor = cursor;
  // The shape shows while the mouse is over the window whose message is being
  // handled, and there only.
  if (QWidget* widget = qtbackend::CurrentMessageWidget(); widget != nullptr && cursor != nullptr) {
    widget->setCursor(*reinterpret_cast<QCursor*>(cursor));
  }
  return previous;
}

int GetSystemMetrics(SystemMetric metric) {
  switch (metric) {
    case SystemMetric::IconWidth:
    case SystemMetric::IconHeight: return 32;
  }
  return 0;
}

ColorRef GetSysColor(SysColor color) {
  const QPalette palette = QApplication::palette();
  const QPalette::ColorRole role = color == SysColor::ButtonFace ? QPalette::Button
                                   : color == SysColor::HotLight ? QPalette::Link
                                                                 : QPalette::WindowText;
  const QColor c = palette.color(role);
  return MakeRgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                 static_cast<std::uint8_t>(c.blue()));
}
