// The application's start on Qt.
#include <QApplication>

#include "framework/WinApp.h"
#include "framework/qt/QtBackend.h"

// Runs the application object: its InitInstance, then (only when that returns true)
// Qt's event loop. Tarvik's InitInstance runs its main window modally and returns
// false, so the program ends when the window closes.
int AfxWinMain(int argc, char** argv) {
  QApplication application(argc, argv);
  // The desktop entry's name, so that task bars match the window to its menu entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("tarvik"));
  // The embedded resources are read now, so that a script that cannot be read stops
  // the program before any window opens.
  qtbackend::Script();
  CWinApp* app = AfxGetApp();
  if (app == nullptr || !app->InitInstance()) return 0;
  return QApplication::exec();
}
