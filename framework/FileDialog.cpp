// What CFileDialog is the same on every backend: its settings, and the test's answer
// in place of the platform's dialog.
#include "framework/FileDialog.h"

#include "framework/testing/Hooks.h"
#include "framework/Types.h"

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         unsigned flags, const char* filter, CWnd* parent)
    : m_openFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension != nullptr ? defaultExtension : ""),
      m_fileName(fileName != nullptr ? fileName : ""),
      m_flags(flags),
      m_filter(filter != nullptr ? filter : ""),
      m_pParentWnd(parent) {}

std::optional<int> CFileDialog::AnswerFromHook() {
  if (const hooks::FileDialogHook& hook = hooks::CurrentFileDialogHook()) {
    const std::optional<std::filesystem::path> chosen = hook(hooks::FileDialogRequest{
        m_openFileDialog, m_defaultExtension, m_fileName, m_filter, m_flags});
    if (!chosen) return IDCANCEL;
    m_path = *chosen;
    return IDOK;
  }
  return std::nullopt;
}
