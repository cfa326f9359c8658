// A long task's progress dialog on Qt: an application-modal window (a disabled owner
// would disable its child windows too), and the event loop's waiting events.
#include <QCoreApplication>
#include <QWidget>

#include "framework/ProgressDlg.h"
#include "framework/qt/Backend.h"

bool AfxShowBlockingOthers(CDialog& dialog, CWnd*) {
  qtbackend::Window* window = qtbackend::Window::From(dialog.GetSafeHwnd());
  if (window == nullptr) return false;
  window->widget()->setWindowModality(Qt::ApplicationModal);
  window->widget()->show();
  return false;
}

void AfxPumpWaitingMessages(CDialog*, bool userInput) {
  QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
