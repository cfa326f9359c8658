// CFileDialog: the platform's dialog for choosing a file to open or to save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class CWnd;

class CFileDialog {
 public:
  // filter: "name|pattern|...||" as Windows' MFC writes it, e.g. "*.txt|*.txt||".
  // flags: OFN_HIDEREADONLY, OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT.
  CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr,
              const char* fileName = nullptr, unsigned flags = 0, const char* filter = nullptr,
              CWnd* parent = nullptr);

  // IDOK when a file was chosen, IDCANCEL otherwise. A test answers it through
  // hooks::SetFileDialogHook.
  int DoModal();
  const std::filesystem::path& GetPathName() const { return m_path; }

  bool m_openFileDialog;
  std::string m_defaultExtension;
  std::string m_fileName;
  unsigned m_flags;
  std::string m_filter;
  CWnd* m_pParentWnd;

 private:
  // With a test's hook in force: its answer (IDOK with the chosen file, or IDCANCEL).
  std::optional<int> AnswerFromHook();

  std::filesystem::path m_path;
};
