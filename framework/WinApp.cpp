// The application object and what hangs off it, the same on every backend.
#include "framework/WinApp.h"

#include <filesystem>
#include <system_error>

namespace {

CWinApp* g_app = nullptr;

// The framework's string id of the application's name.
constexpr unsigned kAppTitleString = 0xE000;  // AFX_IDS_APP_TITLE

// The running program's file name without its extension, where the platform tells it.
std::string ProgramName() {
#if defined(__linux__)
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return exe.stem().string();
#endif
  return {};
}

std::string DefaultAppName() {
  std::string name = LoadResourceString(kAppTitleString);
  if (name.empty()) name = ProgramName();
  return name;
}

}  // namespace

CWinApp::CWinApp(const char* appName) {
  if (appName != nullptr) m_appName = appName;
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

bool CWinApp::InitInstance() { return true; }

const std::string& CWinApp::GetAppName() const {
  if (m_appName.empty()) m_appName = DefaultAppName();
  return m_appName;
}

void CWinApp::OnHelp() {}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const { info = ParseCommandLineArguments(m_arguments); }

CWinApp* AfxGetApp() { return g_app; }

const std::string& AfxGetAppName() {
  if (g_app != nullptr) return g_app->GetAppName();
  // Tests run the dialogs with no application object; the name is the same.
  static const std::string name = DefaultAppName();
  return name;
}

void AfxEnableControlContainer() {}

bool Enable3dControls() { return true; }

int AfxMessageBox(const std::string& text, unsigned type) {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd != nullptr) return app->m_pMainWnd->MessageBox(text, nullptr, type);
  CWnd noOwner;
  return noOwner.MessageBox(text, nullptr, type);
}
