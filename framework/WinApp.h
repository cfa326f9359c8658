// CWinApp: the application object. The program defines one global instance; the
// backend's entry point calls its InitInstance.
#pragma once

#include <string>
#include <vector>

#include "framework/CommandLine.h"
#include "framework/Wnd.h"

enum class StandardCursor { Arrow, Hand };

class CWinApp : public CCmdTarget {
 public:
  // With no name, the application's name is string IDS_APP_TITLE (57344) of the
  // resources, or else the program file's name without its extension.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Runs the application. Returning false ends it without a message loop.
  virtual bool InitInstance();

  IconHandle LoadIcon(unsigned id) const;
  CursorHandle LoadStandardCursor(StandardCursor cursor) const;
  const std::string& GetAppName() const;

  // The framework's help command (ID_HELP, 57670): nothing to show.
  void OnHelp();

  // What the command line asks for: the file to open, if any.
  void ParseCommandLine(CCommandLineInfo& info) const;

  CWnd* m_pMainWnd = nullptr;
  // The arguments after the program's name, as AfxWinMain received them (on Qt
  // without the toolkit's own options such as -platform).
  std::vector<std::string> m_arguments;

 private:
  mutable std::string m_appName;
};

CWinApp* AfxGetApp();
const std::string& AfxGetAppName();

// The controls are always hosted and drawn in the platform's own look; these keep the
// start-up steps of an application readable and do nothing else.
void AfxEnableControlContainer();
bool Enable3dControls();

// String `id` of the string table, or the empty text.
std::string LoadResourceString(unsigned id);

// Runs the application object: the backend's main() / WinMain calls this. `argv`
// holds the platform's own bytes (see ParseCommandLineArguments). A command line
// that asks for help or the version, or that the program refuses, is answered
// without opening a window.
int AfxWinMain(int argc, char** argv);
