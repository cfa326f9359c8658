// CWnd on Qt: each method is a call on the widget behind the handle, when it is alive.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QScreen>

#include "framework/Backend.h"
#include "framework/Button.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/qt/QtBackend.h"
#include "framework/qt/QtControls.h"

using qtbackend::DialogWindow;
using qtbackend::Window;

namespace {

QWidget* WidgetOf(const CWnd* wnd) {
  Window* window = Window::From(wnd->m_hWnd);
  return window != nullptr ? window->widget() : nullptr;
}

// Null for a window that is gone and for one that is not a dialog, so callers need one test.
DialogWindow* DialogOf(const CWnd* wnd) { return dynamic_cast<DialogWindow*>(Window::From(wnd->m_hWnd)); }

// The client area of a window in its own coordinates: a dialog's lies below its menu
// bar and inside its border.
QRect ClientArea(QWidget* widget) {
  if (auto* dialog = dynamic_cast<DialogWindow*>(Window::From(widget))) {
    return QRect(dialog->clientOrigin(), dialog->clientSize());
  }
  return widget->rect();
}

}  // namespace

CWnd::~CWnd() {
  // Several CWnd objects can hold the same handle, so only the attached one clears the link. Left
  // in place, it would point to a dead object. The window itself stays.
  if (Window* window = Window::From(m_hWnd); window != nullptr && window->m_attached == this) {
    window->m_attached = nullptr;
  }
}

WindowHandle CWnd::GetDlgItem(int id) const {
  DialogWindow* dialog = DialogOf(this);
  Window* control = dialog != nullptr ? dialog->Control(id) : nullptr;
  return control != nullptr ? control->handle() : nullptr;
}

int CWnd::GetDlgCtrlID() const {
  Window* window = Window::From(m_hWnd);
  return window != nullptr ? window->m_id : 0;
}

WindowHandle CWnd::GetParent() const {
  QWidget* widget = WidgetOf(this);
  // Only the immediate Qt parent is asked; unlike GetFocus, this does not climb past a widget that
  // has no Window of its own.
  Window* parent = widget != nullptr ? Window::From(widget->parentWidget()) : nullptr;
  return parent != nullptr ? parent->handle() : nullptr;
}

std::string CWnd::GetWindowText() const {
  Window* window = Window::From(m_hWnd);
  return window != nullptr ? window->Text() : std::string();
}

void CWnd::SetWindowText(const std::string& text) {
  Window* window = Window::From(m_hWnd);
  if (window == nullptr) return;
  // A text of megabytes is handed on as it is; only one with a zero byte is cut.
  const std::string_view shown = qtbackend::UpToZero(text);
  if (shown.size() == text.size()) {
    window->SetText(text);
  } else {
    window->SetText(std::string(shown));
  }
}

bool CWnd::ShowWindow(int showCommand) {
  QWidget* widget = WidgetOf(this);
  if (widget == nullptr) return false;
  // Whether the widget itself was hidden, whatever its parents are. IsWindowVisible differs: it is
  // false for a shown control in a hidden dialog.
  const bool wasVisible = !widget->isHidden();
  if (showCommand == SW_HIDE) {
    widget->hide();
  } else if (showCommand == SW_SHOWMAXIMIZED && widget->isWindow()) {
    // Only a top-level window is maximised; a child given that command is just shown, as for any
    // command other than SW_HIDE.
    widget->showMaximized();
  } else {
    widget->show();
  }
  return wasVisible;
}

bool CWnd::IsWindowVisible() const {
  QWidget* widget = WidgetOf(this);
  return widget != nullptr && widget->isVisible();
}

// Linux desktops give a program no minimised window to paint.
bool CWnd::IsIconic() const { return false; }

namespace {
// The right and bottom edges lie just past the last pixel: left 10 and width 5 give right 15,
// where QRect::right() would give 14.
CRect RectOf(const QRect& r) { return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
}  // namespace

// Fills in the window's frame, the area it should stay in and the area to centre it over. A
// child's rectangles are in its parent's coordinates, a top-level window's in the screen's. False,
// when the window, a child's parent or the screen is missing, means the placement is not to be
// used.
bool backend::GetPlacement(WindowHandle window, WindowHandle alternateOwner, Placement& placement) {
  Window* self = Window::From(window);
  if (self == nullptr) return false;
  QWidget* widget = self->widget();
  Window* alternate = Window::From(alternateOwner);
  if (!widget->isWindow()) {
    // A child is centred in its parent's client area, or over the alternate owner's
    // where that is another window of the same top-level window.
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return false;
    placement.frame = RectOf(widget->geometry());
    placement.bounds = RectOf(ClientArea(parent));
    placement.over = placement.bounds;
    QWidget* top = parent->window();
    // Sharing a top-level window is what lets both places be measured from `top`, since mapTo
    // needs an ancestor.
    if (alternate != nullptr && alternate->widget() != parent && alternate->widget()->window() == top) {
      const QRect area = ClientArea(alternate->widget());
      // With the owner's client area at (120, 80) in `top` and the parent at (20, 30), the origin
      // is (100, 50) in the parent's coordinates.
      const QPoint origin = alternate->widget()->mapTo(top, area.topLeft()) - parent->mapTo(top, QPoint(0, 0));
      placement.over = RectOf(QRect(origin, area.size()));
    }
    return true;
  }
  QScreen* screen = widget->screen();
  if (screen == nullptr) return false;
  placement.frame = RectOf(widget->frameGeometry());
  placement.bounds = RectOf(screen->availableGeometry());
  // The alternate owner goes before the Qt parent. Whichever it is, its whole top-level window
  // counts, with its frame; without a visible one the screen's free area is used.
  QWidget* over = alternate != nullptr ? alternate->widget() : widget->parentWidget();
  placement.over = over != nullptr && over->window()->isVisible() ? RectOf(over->window()->frameGeometry())
                                                                  : placement.bounds;
  return true;
}

// Takes x and y in the coordinates of the frame that GetPlacement gives, which for a top-level
// window includes the title bar.
void backend::MoveWindowTo(WindowHandle window, int x, int y) {
  if (Window* self = Window::From(window)) self->widget()->move(x, y);
}

void CWnd::BringWindowToTop() {
  QWidget* widget = WidgetOf(this);
  if (widget == nullptr) return;
  widget->raise();
  // raise() changes only the stacking order; a top-level window is also asked to become the active
  // one.
  if (widget->isWindow()) widget->activateWindow();
}

bool CWnd::EnableWindow(bool enable) {
  QWidget* widget = WidgetOf(this);
  if (widget == nullptr) return false;
  // The result tells of the state before the call, true for disabled. A control in a disabled
  // parent counts as disabled too.
  const bool wasDisabled = !widget->isEnabled();
  widget->setEnabled(enable);
  return wasDisabled;
}

bool CWnd::IsWindowEnabled() const {
  QWidget* widget = WidgetOf(this);
  return widget != nullptr && widget->isEnabled();
}

void CWnd::SetFocus() {
  if (QWidget* widget = WidgetOf(this)) widget->setFocus(Qt::OtherFocusReason);
}

WindowHandle CWnd::GetFocus() {
  QWidget* focus = QApplication::focusWidget();
  // A control's focus may sit on a part of it (the tab control's row of tabs).
  for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
    if (qtbackend::Window* window = qtbackend::Window::From(w)) return window->handle();
  }
  return nullptr;
}

void CWnd::Invalidate() {
  // update() asks for a paint later from the event loop; several requests before then may become
  // one paint.
  if (QWidget* widget = WidgetOf(this)) widget->update();
}

CRect CWnd::GetClientRect() const {
  QWidget* widget = WidgetOf(this);
  if (widget == nullptr) return {};
  const QRect area = ClientArea(widget);
  // The area's place in the widget is dropped: client coordinates start at 0, 0 even where a menu
  // bar lies above.
  return CRect{0, 0, area.width(), area.height()};
}

void CWnd::SetIcon(IconHandle icon, bool) {
  QWidget* widget = WidgetOf(this);
  // The handle must be the address of a QIcon, as LoadIcon returns it. The widget keeps its own
  // copy, and a null handle leaves the present icon.
  if (widget != nullptr && icon != nullptr) widget->setWindowIcon(*reinterpret_cast<QIcon*>(icon));
}

// Linux has no window menu that a program can extend.
CMenu CWnd::GetSystemMenu(bool) const { return CMenu(); }

CMenu CWnd::GetMenu() const {
  DialogWindow* dialog = DialogOf(this);
  if (dialog == nullptr || dialog->menuBar() == nullptr) return CMenu();
  // The menu bar becomes a QWidget* before it becomes a handle, so code that turns the handle back
  // must read it as a QWidget* first.
  return CMenu(reinterpret_cast<MenuHandle>(static_cast<QWidget*>(dialog->menuBar())));
}

bool backend::AttachWnd(WindowHandle control, CWnd* wnd) {
  Window* window = Window::From(control);
  // A window has at most one attached object. A second attach fails, even with the same object,
  // until the first one's destructor clears the link.
  if (window == nullptr || window->m_attached != nullptr) return false;
  window->m_attached = wnd;
  return true;
}

LResult CWnd::Default() {
  // The result is 0 whatever the default processing did.
  qtbackend::RunDefaultProcessing();
  return 0;
}

void CWnd::SendIconEraseBackground(CPaintDC& dc) {
  auto* painter = static_cast<QPainter*>(dc.m_native);
  QWidget* widget = WidgetOf(this);
  // Covers the whole widget with the palette's window colour, so an icon drawn next stands on a
  // clean background.
  if (painter != nullptr && widget != nullptr) painter->fillRect(widget->rect(), widget->palette().window());
}

// ---- message boxes ----------------------------------------------------------------

int backend::RunMessageBox(WindowHandle ownerWindow, const MessageBoxContent& content) {
  Window* ownerWin = Window::From(ownerWindow);
  QWidget* owner = ownerWin != nullptr ? ownerWin->widget() : nullptr;
  // Indexed by the value of content.icon, so the order here must follow that enumeration.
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
    // The button that the Escape key stands for; when no button has that result, Qt is left to
    // choose.
    if (button.result == content.escapeResult) box.setEscapeButton(made);
    buttons.emplace_back(made, button.result);
  }
  // exec() runs its own event loop until the box closes. Its return value is not used: the clicked
  // button is looked up by address, which gives the program's own number for it.
  box.exec();
  for (const auto& [button, result] : buttons) {
    if (button == box.clickedButton()) return result;
  }
  // No listed button was clicked, so the box counts as escaped, or as cancelled where the content
  // names no escape result.
  return content.escapeResult != 0 ? content.escapeResult : IDCANCEL;
}

// ---- buttons ----------------------------------------------------------------------

int CButton::GetCheck() const {
  auto* button = dynamic_cast<QAbstractButton*>(WidgetOf(this));
  return button != nullptr && button->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int check) {
  // Setting the state sends no BN_CLICKED, and leaves the group's other buttons as
  // they are.
  if (auto* button = dynamic_cast<QAbstractButton*>(WidgetOf(this))) button->setChecked(check != 0);
}

// ---- cursors, metrics, colours ----------------------------------------------------

namespace {
// Kept so that SetCursor can return the cursor set before; null until the first call.
CursorHandle g_cursor = nullptr;
}

CursorHandle CWinApp::LoadStandardCursor(StandardCursor cursor) const {
  // Static, so the handles stay valid until the program ends and nobody has to free them. Any
  // cursor but Hand gives the arrow.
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
  // Read at each call, so a changed desktop theme shows in the next colour asked for. A colour
  // without a role of its own here gets the window text's, and transparency is dropped.
  const QPalette palette = QApplication::palette();
  const QPalette::ColorRole role = color == SysColor::ButtonFace ? QPalette::Button
                                   : color == SysColor::HotLight ? QPalette::Link
                                                                 : QPalette::WindowText;
  const QColor c = palette.color(role);
  return MakeRgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                 static_cast<std::uint8_t>(c.blue()));
}
