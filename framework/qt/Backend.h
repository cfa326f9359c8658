// Inside the Qt backend: the windows it makes, how a framework handle maps to them,
// the text boundary and the embedded resources. Only framework/qt includes this.
//
// Every window the backend makes (a dialog, a control) is a Qt widget that also
// derives from Window, which knows the window's control id, style bits and the CWnd
// whose message map gets its messages. A WindowHandle is the widget's address; a
// handle is looked up in the set of live windows before use, so a stale handle is a
// null one, as a destroyed window's handle is on Windows.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/backend/Backend.h"
#include "framework/MessageMap.h"
#include "framework/Types.h"
#include "framework/rc/DialogUnits.h"
#include "framework/rc/ResourceScript.h"

class CWnd;
class CDialog;
class QAction;
class QIcon;
class QApplication;
class QKeyEvent;
class QMenuBar;

namespace qtbackend {

// ---- text -------------------------------------------------------------------------

// The one place where the program's GBK bytes meet Qt's Unicode. A character GBK
// cannot hold becomes "?".
QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);
// A control's text as it shows and is read out: "&x" underlines x on Windows and "&&"
// is one "&"; without keyboard cues the "&" simply goes (AccessibleName.h's rule).
QString ReadOut(const QString& withMnemonics);
// GBK bytes up to the first zero byte, as a Windows text ends there.
std::string_view UpToZero(std::string_view text);

// ---- resources --------------------------------------------------------------------

// The embedded res/tarvik.rc, read once. A script that cannot be read ends the
// program with the reader's message.
const rc::ResourceScript& Script();
// Icon `id` of the script, loaded once; null when there is none.
QIcon* ResourceIcon(unsigned id);

// ---- windows ----------------------------------------------------------------------

using backend::WindowKind;

// The framework's window (framework/backend/Backend.h) on a widget: the widget's own state, and
// what Windows keeps beside it that Qt has not (the control id, the style bits, the
// attached CWnd).
class Window : public backend::Window {
 public:
  Window(QWidget* self, WindowKind kind);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  QWidget* widget() const { return m_self; }
  WindowHandle handle() const { return reinterpret_cast<WindowHandle>(m_self); }
  WindowKind kind() const { return m_kind; }

  // The live window of a handle or widget, or null.
  static Window* From(WindowHandle handle);
  static Window* From(const QWidget* widget);

  // backend::Window.
  WindowHandle Handle() const override { return handle(); }
  WindowKind Kind() const override { return m_kind; }
  int Id() const override { return m_id; }
  std::uint32_t Style() const override;
  void SetTabStop(bool tabStop) override;
  backend::Window* Parent() const override;
  std::vector<backend::Window*> Controls() const override { return {}; }
  std::string Text() const override;
  void SetText(const std::string& gbk) override;
  bool IsVisible() const override { return m_self->isVisible(); }
  void Show(int showCommand) override;
  void Enable(bool enable) override { m_self->setEnabled(enable); }
  void Focus() override { m_self->setFocus(Qt::OtherFocusReason); }
  // Qt's edit selects its text when the focus comes by Tab.
  void TabInto() override { m_self->setFocus(Qt::TabFocusReason); }
  void BringToTop() override;
  void Invalidate() override { m_self->update(); }
  // Linux desktops give a program no minimised window to paint.
  bool IsIconic() const override { return false; }
  CRect ClientRect() const override;
  bool GetPlacement(backend::Window* alternateOwner, backend::Placement& placement) const override;
  void MoveTo(int x, int y) override { m_self->move(x, y); }
  void SetIcon(IconHandle icon, bool bigIcon) override;
  MenuHandle MenuBar() const override { return nullptr; }
  // Linux has no window menu that a program can extend.
  MenuHandle SystemMenu(bool) const override { return nullptr; }
  bool OpenMenuBar() override { return false; }
  CWnd* Attached() const override { return m_attached; }
  bool Attach(CWnd* wnd) override;
  void Detach() override { m_attached = nullptr; }
  LResult Default() override;
  void EraseIconBackground(CPaintDC& dc) override;
  void PostCommand(int commandId) override;
  void AcceptFiles(bool accept) override;

  // The client area in the widget's coordinates: a dialog's lies below its menu bar
  // and inside its border.
  virtual QRect ClientArea() const { return m_self->rect(); }
  // The dialog this control belongs to (its parent), or null.
  class DialogWindow* Dialog() const;
  // Sends a notification (BN_CLICKED, EN_CHANGE, ...) to the parent dialog's map.
  void NotifyParent(unsigned code) const;

  int m_id = 0;
  std::uint32_t m_style = 0;  // WS_*, with the class's own bits (ES_*, BS_*, ...)
  std::uint32_t m_exStyle = 0;
  // The CWnd whose message map gets this window's own messages: a dialog's CDialog,
  // or the object that subclassed a control (SubclassDlgItem).
  CWnd* m_attached = nullptr;

 private:
  QWidget* m_self;
  WindowKind m_kind;
};

// The widget whose own message is being handled now (RouteOwnMessage), or null.
QWidget* CurrentMessageWidget();

class DialogWindow : public Window {
 public:
  DialogWindow(QWidget* self, CDialog* owner, const rc::DialogTemplate& tmpl);
  ~DialogWindow() override;

  CDialog* owner() const;
  const rc::DialogTemplate& dialogTemplate() const { return m_template; }
  rc::DialogBaseUnits baseUnits() const { return m_units; }
  // Where the client area starts inside the widget (below the menu bar, inside a border).
  QPoint clientOrigin() const { return m_clientOrigin; }
  QSize clientSize() const { return m_clientSize; }
  QMenuBar* menuBar() const { return m_menuBar; }
  QRect ClientArea() const override { return QRect(m_clientOrigin, m_clientSize); }
  MenuHandle MenuBar() const override;
  bool OpenMenuBar() override;

  // The controls in template order (tab order, the order DDX_Radio walks).
  const std::vector<QPointer<QWidget>>& controls() const { return m_controls; }
  std::vector<backend::Window*> Controls() const override;
  Window* Control(int controlId) const;

  std::string Text() const override;
  void SetText(const std::string& gbk) override;

  // A command (menu, Escape, Enter) or a button's click reaching the dialog
  // (CDialog::RouteCommand).
  void RouteCommand(int commandId, bool fromButton);

  // The modal run: `m_inExec` while Qt's own modal loop runs it (not a test's hook),
  // and the result EndDialog gave it.
  bool m_inExec = false;
  std::optional<int> m_modalResult;

 protected:
  void Build();
  void PaintBorder(QWidget* self);

 private:
  void BuildMenuBar();
  void CreateControls();

  CDialog* m_owner;
  const rc::DialogTemplate& m_template;
  rc::DialogBaseUnits m_units{};
  QPoint m_clientOrigin;
  QSize m_clientSize;
  QMenuBar* m_menuBar = nullptr;
  std::vector<QPointer<QWidget>> m_controls;
};

// The font a template asks for, with the fallbacks of a Linux desktop: "宋体" and
// "SimSun" exist on few, so a CJK serif (Noto Serif CJK SC) and sans stand in.
QFont DialogFont(const rc::DialogTemplate& tmpl);

// Makes the window for `tmpl`: a top-level dialog, or for a child template a child of
// `parent`. Returns the widget; the DialogWindow is the widget itself.
DialogWindow* CreateDialogWindow(CDialog* owner, const rc::DialogTemplate& tmpl, QWidget* parent,
                                 bool child);

// Menus (a QMenuBar or QMenu) that are alive, as a MenuHandle may outlive its window.
void RegisterMenu(QWidget* menu);

// The dialog manager's keys (framework/DialogManager.h): `event`, a key pressed in
// `window` or a widget of it, handed over when it is one of them. Returns whether the
// dialog manager took it. TakeDialogKeysFirst installs, once, what hands over the keys
// that a dialog sees before its controls (Tab, Ctrl+Tab, the arrows of a radio group
// or a row of tabs, F10).
bool TakeDialogKey(Window& window, const QKeyEvent& event);
void TakeDialogKeysFirst(QApplication& application);
// The modifier keys held, in the framework's terms (framework/text/Modifiers.h).
unsigned ModifiersOf(Qt::KeyboardModifiers held);

// Connects a menu item made after the menu bar (CMenu::AppendMenu) to the dialog that
// owns `menu`.
void AttachMenuCommand(QAction* action, QWidget* menu, int commandId);

// The widget of ModalOwnerFor(wnd): the top-level window that owns a modal window
// opened for `wnd` (null: for the program).
QWidget* ModalOwnerWidget(const CWnd* wnd);

// Modal dialogs running now, innermost last.
std::vector<DialogWindow*>& ModalStack();

}  // namespace qtbackend
