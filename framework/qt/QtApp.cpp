// The application's start on Qt.
#include <QApplication>

#include "framework/WinApp.h"

// Runs the application object: its InitInstance, then (only when that returns true)
// Qt's event loop. Tarvik's InitInstance runs its main window modally and returns
// false, so the program ends when the window closes.
int AfxWinMain(int argc, char** argv) {
  QApplication application(argc, argv);
  CWinApp* app = AfxGetApp();
  if (app == nullptr || !app->InitInstance()) return 0;
  return QApplication::exec();
}
