// What CFileDialog is the same on every backend: its settings, and the test's answer
// in place of the platform's dialog.
#include "framework/FileDialog.h"

#include <utility>

#include "framework/testing/Hooks.h"
#include "framework/Types.h"

// A null pointer becomes an empty string here, because building a std::string from null is
// undefined behaviour. The header's defaults rely on this.
CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         unsigned flags, const char* filter, CWnd* parent)
    : m_openFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension != nullptr ? defaultExtension : ""),
      m_fileName(fileName != nullptr ? fileName : ""),
      m_flags(flags),
      m_filter(filter != nullptr ? filter : ""),
      m_pParentWnd(parent) {}

void CFileDialog::SetChoices(std::string label, std::vector<std::string> items, int chosen) {
  m_choiceLabel = std::move(label);
  m_choices = std::move(items);
  // An index outside the list falls back to the first item: with three items, 3 or -1 gives 0. An
  // empty list also gives 0, so m_choice is then no index into m_choices.
  m_choice = chosen >= 0 && chosen < static_cast<int>(m_choices.size()) ? chosen : 0;
}

std::optional<int> CFileDialog::AnswerFromHook() {
  // An empty hook converts to false, and the nullopt below then says that no test answered.
  if (const hooks::FileDialogHook& hook = hooks::CurrentFileDialogHook()) {
    const std::optional<hooks::FileDialogAnswer> answer = hook(hooks::FileDialogRequest{
        m_openFileDialog, m_defaultExtension, m_fileName, m_filter, m_flags, m_choiceLabel, m_choices, m_choice});
    if (!answer) return IDCANCEL;
    m_path = answer->file;
    // An index outside the offered list is ignored, so the choice set beforehand stands.
    if (answer->choice >= 0 && answer->choice < static_cast<int>(m_choices.size())) m_choice = answer->choice;
    return IDOK;
  }
  return std::nullopt;
}
