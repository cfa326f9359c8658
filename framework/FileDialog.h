// CFileDialog: the platform's dialog for choosing a file to open or to save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CWnd;

class CFileDialog {
 public:
  // filter: "name|pattern|...||" as Windows' MFC writes it, e.g. "*.txt|*.txt||".
  // flags: OFN_HIDEREADONLY, OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT.
  CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr,
              const char* fileName = nullptr, unsigned flags = 0, const char* filter = nullptr,
              CWnd* parent = nullptr);

  // A list to choose from beside the file's name (the text's encoding): its label
  // ("编码(&E)：") and its items (code-page text), of which `chosen` shows first.
  void SetChoices(std::string label, std::vector<std::string> items, int chosen = 0);

  // IDOK when a file was chosen, IDCANCEL otherwise. A test answers it through
  // hooks::SetFileDialogHook.
  int DoModal();
  const std::filesystem::path& GetPathName() const { return m_path; }
  // The item of the list the user left chosen; the one shown first without a list.
  int GetChoice() const { return m_choice; }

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
  std::string m_choiceLabel;
  std::vector<std::string> m_choices;
  int m_choice = 0;
};
