// The application's resources and its start: icons, cursors and strings from the
// executable's resources, the command line, and AfxWinMain, which the entry point calls.
#include "framework/win32/Win32.h"

#include <string>
#include <vector>

#include "framework/CommandLine.h"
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

// A program of the GUI subsystem has no console of its own: the text goes to the
// console of the command prompt that started it, or to where its output was
// redirected.
void AfxWriteConsoleText(const std::string& text, bool toStandardError) {
  const DWORD which = toStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  HANDLE out = ::GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    out = ::GetStdHandle(which);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  }
  const std::wstring wide = WideFromGbk(text);
  DWORD written = 0;
  if (::GetFileType(out) == FILE_TYPE_CHAR &&
      ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
    return;
  }
  const std::string utf8 = Utf8FromWide(wide);
  ::WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// The common controls are registered, then the application runs. An application
// whose InitInstance returns false (Tarvik's: its main window is a modal dialog) ends
// there; another gets a message loop until WM_QUIT.
int AfxWinMain(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  if (const std::optional<int> status = AfxAnswerCommandLine(ParseCommandLineArguments(arguments))) {
    return *status;
  }

  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&controls);

  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 0;
  app->m_arguments = arguments;
  if (!app->InitInstance()) return 0;
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
