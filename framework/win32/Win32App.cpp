// The application's resources and its start: icons, cursors and strings from the
// executable's resources, and AfxWinMain, which the entry point calls.
#include "framework/win32/Win32.h"

#include "framework/WinApp.h"

using namespace win32;

// The icon at the system's icon size, shared: Windows frees it with the program.
IconHandle CWinApp::LoadIcon(unsigned id) const {
  return Handle(static_cast<HICON>(::LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(id),
                                                IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED)));
}

CursorHandle CWinApp::LoadStandardCursor(StandardCursor cursor) const {
  const wchar_t* id = cursor == StandardCursor::Hand ? IDC_HAND : IDC_ARROW;
  return CursorHandleOf(::LoadCursorW(nullptr, id));
}

std::string LoadResourceString(unsigned id) {
  // With no buffer, LoadStringW gives the string in place in the resources.
  const wchar_t* text = nullptr;
  const int length =
      ::LoadStringW(ResourceInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) return {};
  return GbkFromWide(std::wstring_view(text, static_cast<std::size_t>(length)));
}

// The common controls are registered, then the application runs. An application
// whose InitInstance returns false (Tarvik's: its main window is a modal dialog) ends
// there; another gets a message loop until WM_QUIT.
int AfxWinMain(int, char**) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&controls);

  CWinApp* app = AfxGetApp();
  if (app == nullptr || !app->InitInstance()) return 0;
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
