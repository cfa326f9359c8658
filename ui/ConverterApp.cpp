// The application object and its start-up: the main window runs modally, and the
// program ends when it closes.
#include "ui/ConverterApp.h"

#include "ui/MainDlg.h"

namespace {
// The framework's help command (ID_HELP).
constexpr int kHelpCommand = 57670;
}  // namespace

CConverterApp theApp;

CConverterApp::CConverterApp() = default;

const MessageMapBase* CConverterApp::GetMessageMap() const {
  static const MessageMap<CConverterApp> map(
      {
          OnCommand<CConverterApp>(kHelpCommand, &CWinApp::OnHelp),
      },
      CWinApp::GetMessageMap());
  return &map;
}

bool CConverterApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControls();

  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);

  CMainDlg dlg;
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen) dlg.m_fileToOpen = commandLine.m_strFileName;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The window is gone with `dlg`; nothing may reach it through the application.
  m_pMainWnd = nullptr;

  // No message loop of our own: the application ends here.
  return false;
}
