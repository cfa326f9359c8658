// The windows of the Qt backend: the registry of live windows, the routing of a
// window's own messages to its CWnd, and dialogs built from their templates, which
// hand Escape, Enter and the close box to the dialog manager.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>

#include "framework/backend/Backend.h"
#include "framework/Dialog.h"
#include "framework/DialogManager.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/qt/Accessibility.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"

namespace qtbackend {
namespace {

QHash<const QWidget*, Window*>& Registry() {
  static QHash<const QWidget*, Window*> windows;
  return windows;
}

// The 52 letters whose average width is the horizontal dialog base unit.
const QString kBaseUnitLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// The system's icon size (SM_CXICON), which an SS_ICON control takes.
constexpr int kIconSize = 32;

}  // namespace

// ---- Window -----------------------------------------------------------------------

Window::Window(QWidget* self, WindowKind kind) : m_self(self), m_kind(kind) { Registry().insert(self, this); }

Window::~Window() {
  Registry().remove(m_self);
  // The rest of the widget goes after this: none of its signals may reach the handlers
  // that reach this part of it.
  QObject::disconnect(m_self, nullptr, nullptr, nullptr);
  // As on Windows, the object that was attached to a destroyed window lets go of it.
  if (m_attached != nullptr && m_attached->m_hWnd == handle()) m_attached->m_hWnd = nullptr;
}

Window* Window::From(WindowHandle handle) {
  return Registry().value(reinterpret_cast<const QWidget*>(handle), nullptr);
}

Window* Window::From(const QWidget* widget) { return Registry().value(widget, nullptr); }

std::string Window::Text() const { return {}; }

void Window::SetText(const std::string&) {}

DialogWindow* Window::Dialog() const {
  return m_self->parentWidget() != nullptr ? dynamic_cast<DialogWindow*>(From(m_self->parentWidget()))
                                           : nullptr;
}

void Window::NotifyParent(unsigned code) const { NotifyDialog(*this, code); }


// ---- dialogs ----------------------------------------------------------------------

QFont DialogFont(const rc::DialogTemplate& tmpl) {
  QStringList families;
  if (tmpl.font && !tmpl.font->face.empty()) families << QString::fromStdString(tmpl.font->face);
  families << QStringLiteral("SimSun") << QStringLiteral("Noto Serif CJK SC")
           << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("WenQuanYi Micro Hei");
  QFont font;
  font.setFamilies(families);
  // A template's point size at the 96 pixels an inch that dialog layouts assume.
  const int points = tmpl.font ? tmpl.font->pointSize : 8;
  font.setPixelSize(std::max(1, rc::MulDiv(points, 96, 72)));
  if (tmpl.font && tmpl.font->weight > 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp(tmpl.font->weight, 100, 900)));
  }
  if (tmpl.font) font.setItalic(tmpl.font->italic);
  return font;
}

DialogWindow::DialogWindow(QWidget* self, CDialog* owner, const rc::DialogTemplate& tmpl)
    : Window(self, WindowKind::Dialog), m_template(tmpl) {
  m_attached = owner;
  m_style = tmpl.style;
  m_exStyle = tmpl.exStyle;
}

DialogWindow::~DialogWindow() {
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

CDialog* DialogWindow::owner() const { return static_cast<CDialog*>(m_attached); }

Window* DialogWindow::Control(int controlId) const {
  for (const QPointer<QWidget>& control : m_controls) {
    if (control == nullptr) continue;
    Window* window = Window::From(control.data());
    if (window != nullptr && window->m_id == controlId) return window;
  }
  return nullptr;
}

std::string DialogWindow::Text() const { return ToGbk(widget()->windowTitle()); }

void DialogWindow::SetText(const std::string& gbk) { widget()->setWindowTitle(FromGbk(gbk)); }

void DialogWindow::Build() {
  QWidget* self = widget();
  const rc::DialogTemplate& t = m_template;
  const QFont font = DialogFont(t);
  self->setFont(font);
  const QFontMetrics metrics(font);
  m_units = rc::BaseUnitsOf(metrics.horizontalAdvance(kBaseUnitLetters), metrics.height());
  m_clientSize = QSize(rc::MulDiv(t.cx, m_units.x, 4), rc::MulDiv(t.cy, m_units.y, 8));

  const bool child = (t.style & rc::style::Child) != 0;
  // A child window's border is outside its client area, as the frame of a popup is.
  const int border = child && (t.style & rc::style::Border) != 0 ? 1 : 0;
  int menuHeight = 0;
  if (t.menuId && !child) {
    BuildMenuBar();
    if (m_menuBar != nullptr) {
      menuHeight = m_menuBar->sizeHint().height();
      m_menuBar->setGeometry(0, 0, m_clientSize.width() + 2 * border, menuHeight);
    }
  }
  m_clientOrigin = QPoint(border, border + menuHeight);
  self->setFixedSize(m_clientSize.width() + 2 * border, m_clientSize.height() + 2 * border + menuHeight);
  if (!child) self->setWindowTitle(QString::fromStdString(t.caption));
  CreateControls();
}

void DialogWindow::CreateControls() {
  InstallAccessibleInterfaces();
  QWidget* self = widget();
  std::vector<QWidget*> edges;
  for (const rc::ControlTemplate& c : m_template.controls) {
    QWidget* control = CreateControl(c, self);
    const rc::PixelRect r = rc::ToPixels(m_units, c.x, c.y, c.cx, c.cy);
    QRect rect(r.x + m_clientOrigin.x(), r.y + m_clientOrigin.y(), r.width, r.height);
    if (Window::From(control)->kind() == WindowKind::Icon) rect.setSize(QSize(kIconSize, kIconSize));
    // A drop-down combo box is as high as its font makes it; the template's height is
    // its list's.
    if (Window::From(control)->kind() == WindowKind::ComboBox) rect.setHeight(control->sizeHint().height());
    QWidget* edge = nullptr;
    if ((c.exStyle & rc::style::ExClientEdge) != 0) {
      edge = new ClientEdge(control, rect);
      rect.adjust(2, 2, -2, -2);
    }
    control->setGeometry(rect);
    control->setEnabled((c.style & rc::style::Disabled) == 0);
    control->setVisible((c.style & rc::style::Visible) != 0);
    m_controls.emplace_back(control);
    edges.push_back(edge);
  }
  // A group box frames the controls placed over it: it is painted beneath them
  // whatever its place in the template, which stays the tab order.
  for (std::size_t i = m_controls.size(); i-- > 0;) {
    if (Window::From(m_controls[i].data())->kind() != WindowKind::GroupBox) continue;
    m_controls[i]->lower();
    if (edges[i] != nullptr) edges[i]->lower();
  }
  NameControls(*this);
}

namespace {

void ConnectCommand(QAction* action, DialogWindow* dialog, int commandId) {
  QObject::connect(action, &QAction::triggered, dialog->widget(),
                   [dialog, commandId] { dialog->RouteCommand(commandId, false); });
}

void ConnectPopup(QMenu* menu, DialogWindow* dialog, unsigned index) {
  QObject::connect(menu, &QMenu::aboutToShow, dialog->widget(), [dialog, menu, index] {
    CDialog* owner = dialog->owner();
    if (owner == nullptr) return;
    CMenu popup(reinterpret_cast<MenuHandle>(static_cast<QWidget*>(menu)));
    RoutedMessage message;
    message.kind = RouteKind::Message;
    message.code = WindowMessage::InitMenuPopup;
    message.popup = &popup;
    message.index = index;
    message.systemMenu = false;
    owner->Dispatch(message);
  });
}

void AddMenuItems(QWidget* menu, const std::vector<rc::MenuItem>& items, DialogWindow* dialog) {
  unsigned position = 0;
  for (const rc::MenuItem& item : items) {
    const QString text = QString::fromStdString(item.text);
    if (item.separator) {
      auto* separator = new QAction(menu);
      separator->setSeparator(true);
      menu->addAction(separator);
    } else if (item.popup) {
      auto* popup = new QMenu(text, menu);
      RegisterMenu(popup);
      menu->addAction(popup->menuAction());
      AddMenuItems(popup, item.items, dialog);
      ConnectPopup(popup, dialog, position);
    } else {
      auto* action = new QAction(text, menu);
      action->setData(static_cast<int>(item.id));
      action->setEnabled(!item.grayed && !item.inactive);
      if (item.checked) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      menu->addAction(action);
      ConnectCommand(action, dialog, static_cast<int>(item.id));
    }
    ++position;
  }
}

}  // namespace

void DialogWindow::BuildMenuBar() {
  const rc::MenuTemplate* menu = Script().FindMenu(*m_template.menuId);
  if (menu == nullptr) return;
  m_menuBar = new QMenuBar(widget());
  RegisterMenu(m_menuBar);
  // The menu belongs to the window, also where the desktop has a menu bar of its own.
  m_menuBar->setNativeMenuBar(false);
  AddMenuItems(m_menuBar, menu->items, this);
}

void AttachMenuCommand(QAction* action, QWidget* menu, int commandId) {
  for (QWidget* w = menu; w != nullptr; w = w->parentWidget()) {
    if (auto* dialog = dynamic_cast<DialogWindow*>(Window::From(w))) {
      ConnectCommand(action, dialog, commandId);
      return;
    }
  }
}

void DialogWindow::RouteCommand(int commandId, bool fromButton) {
  if (CDialog* dialog = owner()) dialog->RouteCommand(commandId, Notification::ButtonClicked, fromButton);
}

void DialogWindow::PaintBorder(QWidget* self) {
  if ((m_style & rc::style::Child) == 0 || (m_style & rc::style::Border) == 0) return;
  // Four strips a pixel wide, not a pen's outline: at a fractional device pixel ratio
  // a pen's line is centred on the widget's edge, and its top and left lines fell
  // outside the widget, where they were clipped away.
  QPainter painter(self);
  const QColor color = self->palette().color(QPalette::WindowText);
  const QRect r = self->rect();
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

namespace {

// A dialog window on a Qt widget: QDialog for a top-level dialog, QWidget for a page.
template <class Base>
class DialogWidget final : public Base, public DialogWindow {
 public:
  DialogWidget(CDialog* owner, const rc::DialogTemplate& tmpl, QWidget* parent, bool child)
      : Base(parent), DialogWindow(this, owner, tmpl) {
    if (child) {
      this->setWindowFlags(Qt::Widget);
      // A page covers what lies beneath it (the tab control) with its own face.
      this->setAutoFillBackground(true);
    } else {
      Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if ((tmpl.style & rc::style::SysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      }
      if ((tmpl.style & rc::style::MinimizeBox) != 0 && (tmpl.style & rc::style::SysMenu) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
      }
      this->setWindowFlags(flags);
    }
    Build();
  }

 protected:
  // Enter and Escape that the control with the focus left to its dialog.
  void keyPressEvent(QKeyEvent* event) override {
    if (TakeDialogKey(*this, *event)) {
      event->accept();
      return;
    }
    event->ignore();
  }

  void closeEvent(QCloseEvent* event) override {
    // The close box asks; the dialog decides (OnCancel ends it).
    event->ignore();
    dialogmanager::AddCloseEvent(*this);
  }

  void paintEvent(QPaintEvent* event) override {
    RoutedMessage message;
    message.kind = RouteKind::Message;
    message.code = WindowMessage::Paint;
    RouteOwnMessage(*this, message, [&] { Base::paintEvent(event); });
    PaintBorder(this);
  }
};

}  // namespace

DialogWindow* CreateDialogWindow(CDialog* owner, const rc::DialogTemplate& tmpl, QWidget* parent,
                                 bool child) {
  if (child) return new DialogWidget<QWidget>(owner, tmpl, parent, true);
  return new DialogWidget<QDialog>(owner, tmpl, parent, false);
}

std::vector<DialogWindow*>& ModalStack() {
  static std::vector<DialogWindow*> stack;
  return stack;
}

QWidget* ModalOwnerWidget(const CWnd* wnd) {
  Window* owner = Window::From(ModalOwnerFor(wnd != nullptr ? wnd->m_hWnd : nullptr));
  return owner != nullptr ? owner->widget() : nullptr;
}

}  // namespace qtbackend

WindowHandle backend::ActiveWindow() {
  if (!qtbackend::ModalStack().empty()) return qtbackend::ModalStack().back()->handle();
  qtbackend::Window* active = qtbackend::Window::From(QApplication::activeWindow());
  return active != nullptr ? active->handle() : nullptr;
}
