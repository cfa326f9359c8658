// CFileDialog on the common dialogs GetOpenFileNameW and GetSaveFileNameW; a test
// answers it through its hook instead.
#include "framework/win32/Win32.h"

#include <algorithm>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/testing/Hooks.h"

using namespace win32;

int CFileDialog::DoModal() {
  if (const std::optional<int> answer = AnswerFromHook()) return *answer;

  // "name|pattern|...||" becomes the platform's list of zero-terminated strings.
  std::wstring filter = WideFromGbk(m_filter);
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0');
  const std::wstring extension = WideFromGbk(m_defaultExtension);
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = WideFromGbk(m_fileName);
  std::copy_n(initial.begin(), std::min(initial.size(), file.size() - 1), file.begin());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ModalOwner(m_pParentWnd);
  dialog.lpstrFilter = m_filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = m_flags | OFN_EXPLORER | OFN_ENABLESIZING;
  const BOOL chosen = m_openFileDialog ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
  if (!chosen) return IDCANCEL;
  m_path = std::filesystem::path(std::wstring(file.data()));
  return IDOK;
}
