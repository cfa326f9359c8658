// Opening a web address: the shell's "open" verb hands it to the user's browser;
// the system's beep.
#include "framework/win32/Win32.h"

#include "framework/backend/Backend.h"

using namespace win32;

bool backend::OpenInBrowser(WindowHandle owner, const std::string& url, int showCommand) {
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      Hwnd(owner), L"open", WideFromGbk(url).c_str(), nullptr, nullptr, showCommand));
  return result > 32;
}

void backend::Beep() { ::MessageBeep(MB_OK); }
