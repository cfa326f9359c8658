// CDialog on Qt and dialog data exchange: a QDialog (or, for a page, a child widget)
// built from the dialog's template, run by QDialog::exec or by a test's modal hook.
#include <QDialog>
#include <QEventLoop>

#include <algorithm>
#include <memory>

#include "framework/backend/Backend.h"
#include "framework/Dialog.h"
#include "framework/DialogManager.h"
#include "framework/testing/Hooks.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"

using qtbackend::DialogWindow;
using qtbackend::Window;

namespace {

DialogWindow* DialogOf(const CWnd* wnd) {
  return wnd != nullptr ? dynamic_cast<DialogWindow*>(Window::From(wnd->m_hWnd)) : nullptr;
}

}  // namespace

CDialog::CDialog(unsigned templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  if (Window* window = Window::From(m_hWnd)) {
    window->m_attached = nullptr;
    delete window->widget();
  }
  m_hWnd = nullptr;
}

int CDialog::DoModal() {
  const rc::DialogTemplate* tmpl = qtbackend::Script().FindDialog(m_templateId);
  if (tmpl == nullptr || m_hWnd != nullptr) return -1;

  DialogWindow* window = qtbackend::CreateDialogWindow(this, *tmpl, qtbackend::ModalOwnerWidget(m_pParentWnd), false);
  std::unique_ptr<QWidget> destroyAtEnd(window->widget());
  // A dialog that no window owns (the main window) is a window of its own, as an
  // unowned dialog is on Windows: of the normal type, in the task bar, and modal to
  // nothing. The dialogs it opens are modal and transient for it.
  const bool ownWindow = window->widget()->parentWidget() == nullptr;
  if (ownWindow) {
    QWidget* widget = window->widget();
    widget->setWindowFlags((widget->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
  }
  m_hWnd = window->handle();
  qtbackend::ModalStack().push_back(window);

  const bool defaultFocus = InitDialog();
  if (!window->m_modalResult) {
    if (defaultFocus) dialogmanager::FocusFirstTabStop(*window);
    // Copied: the hook may set another one while it runs.
    const hooks::ModalHook hook = hooks::CurrentModalHook();
    if (hook) {
      if (!ownWindow) window->widget()->setWindowModality(Qt::ApplicationModal);
      window->widget()->show();
      RunModalHook(hook);
    } else {
      window->m_inExec = true;
      auto* dialog = static_cast<QDialog*>(window->widget());
      if (ownWindow) {
        // Qt's exec would make the window application-modal.
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog->show();
        // A window manager activates a new window; without one (a bare X server)
        // nothing would, and the window would take no keys until clicked.
        dialog->activateWindow();
        loop.exec(QEventLoop::DialogExec);
      } else {
        dialog->exec();
      }
      window->m_inExec = false;
    }
  }
  const int result = window->m_modalResult.value_or(IDCANCEL);
  destroyAtEnd.reset();
  m_hWnd = nullptr;
  return result;
}

bool CDialog::Create(unsigned templateId, CWnd* parent) {
  m_templateId = templateId;
  if (parent != nullptr) m_pParentWnd = parent;
  const rc::DialogTemplate* tmpl = qtbackend::Script().FindDialog(templateId);
  if (tmpl == nullptr || m_hWnd != nullptr) return false;
  const bool child = (tmpl->style & rc::style::Child) != 0;
  QWidget* parentWidget = nullptr;
  if (m_pParentWnd != nullptr) {
    if (Window* p = Window::From(m_pParentWnd->m_hWnd)) parentWidget = p->widget();
  }
  if (child && parentWidget == nullptr) return false;

  DialogWindow* window = qtbackend::CreateDialogWindow(this, *tmpl, parentWidget, child);
  m_hWnd = window->handle();
  if (child) {
    // At the template's place in the parent's client area, in its own dialog units.
    QPoint origin;
    if (auto* parentDialog = dynamic_cast<DialogWindow*>(Window::From(parentWidget))) {
      origin = parentDialog->clientOrigin();
    }
    const rc::PixelRect r = rc::ToPixels(window->baseUnits(), tmpl->x, tmpl->y, 0, 0);
    window->widget()->move(origin + QPoint(r.x, r.y));
  }
  if (OnInitDialog()) dialogmanager::FocusFirstTabStop(*window);
  if (m_hWnd != nullptr) window->widget()->setVisible((tmpl->style & rc::style::Visible) != 0);
  return true;
}

void CDialog::EndDialog(int result) {
  DialogWindow* window = DialogOf(this);
  if (window == nullptr) return;
  window->m_modalResult = result;
  if (window->m_inExec) {
    static_cast<QDialog*>(window->widget())->done(result);
  } else {
    window->widget()->hide();
  }
}

bool backend::ModalRunEnded(WindowHandle dialog) {
  auto* window = dynamic_cast<DialogWindow*>(qtbackend::Window::From(dialog));
  return window == nullptr || window->m_modalResult.has_value();
}
