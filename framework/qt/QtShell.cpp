// Opening a web address with the desktop's handler (xdg-open behind
// QDesktopServices), which gets the address as one argument, never through a shell.
#include <QDesktopServices>
#include <QUrl>

#include "framework/Hooks.h"
#include "framework/Shell.h"
#include "framework/Wnd.h"
#include "framework/qt/QtBackend.h"

bool OpenUrl(CWnd* owner, const std::string& url, int showCommand) {
  const QUrl address(qtbackend::FromGbk(url), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty()) return false;
  if (const hooks::OpenUrlHook hook = hooks::CurrentOpenUrlHook()) {
    hook(hooks::OpenUrlRequest{url, showCommand, owner != nullptr && owner->m_hWnd != nullptr});
    return true;
  }
  // How the browser's window opens (maximised) is the browser's to decide here.
  return QDesktopServices::openUrl(address);
}
