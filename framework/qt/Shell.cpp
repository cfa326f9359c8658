// Opening a web address with the desktop's handler (xdg-open behind
// QDesktopServices), which gets the address as one argument, never through a shell;
// the desktop's beep.
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "framework/backend/Backend.h"
#include "framework/qt/Backend.h"

// How the browser's window opens (maximised) is the browser's to decide here.
bool backend::OpenInBrowser(WindowHandle, const std::string& url, int) {
  const QUrl address(qtbackend::FromGbk(url), QUrl::StrictMode);
  return address.isValid() && QDesktopServices::openUrl(address);
}

void backend::Beep() { QApplication::beep(); }
