// What CWnd does the same on every backend: the message box's caption and the test's
// answer in place of a person.
#include "framework/Wnd.h"

#include "framework/Backend.h"
#include "framework/Hooks.h"
#include "framework/WinApp.h"

int CWnd::MessageBox(const std::string& text, const char* caption, unsigned type) {
  const std::string title = caption != nullptr ? std::string(caption) : AfxGetAppName();
  // Copied: the hook may set another one while it runs.
  if (const hooks::MessageBoxHook hook = hooks::CurrentMessageBoxHook()) {
    return hook(hooks::MessageBoxRequest{text, title, type});
  }
  return backend::RunMessageBox(m_hWnd, text, title, type);
}
