// The program's entry point on Windows: the wide command line as UTF-8, so that a file
// name of any language reaches the file system unchanged, then the framework's
// AfxWinMain.
#include "framework/win32/Win32.h"

#include <string>
#include <vector>

#include "framework/WinApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::string> arguments;
  for (int i = 0; wide != nullptr && i < argc; ++i) arguments.push_back(win32::Utf8FromWide(wide[i]));
  if (wide != nullptr) ::LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return AfxWinMain(static_cast<int>(arguments.size()), argv.data());
}
