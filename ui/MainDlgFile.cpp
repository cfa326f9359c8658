// The File menu of the main window: New, Open and Save, acting on the text page that
// is showing. A file that cannot be opened, read, created or written raises a
// CFileException out of the command; the framework shows its message (which file,
// and why) in a message box.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/engine.h"
#include "framework/File.h"
#include "framework/FileDialog.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/MainDlg.h"

namespace {

constexpr const char* kDefaultExtension = "txt";

// Bytes asked of the file at a time: large enough that a file of megabytes takes a
// few hundred reads.
constexpr unsigned kReadBlock = 64 * 1024;

// The whole file as a text: every byte in order, except zero bytes, which a text
// cannot hold. Throws CFileException when the file cannot be opened or read.
std::string ReadTextFile(const std::filesystem::path& path) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead, &error)) throw error;

  std::string text;
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError) text.reserve(static_cast<std::size_t>(size) + kReadBlock);

  // Each block is read straight onto the end of the text and its zero bytes are
  // squeezed out in place, so the text is built in one pass.
  for (;;) {
    const std::size_t start = text.size();
    text.resize(start + kReadBlock);
    const unsigned got = file.Read(text.data() + start, kReadBlock);
    const auto blockBegin = text.begin() + static_cast<std::ptrdiff_t>(start);
    const auto kept = std::remove(blockBegin, blockBegin + got, '\0');
    text.resize(static_cast<std::size_t>(kept - text.begin()));
    if (got == 0) break;
  }
  return text;
}

}  // namespace

void CMainDlg::OnFileNew() {
  g_sharedText.clear();
  // At most one of the two is visible; each shows the empty text at once.
  if (m_charCodePage.IsWindowVisible()) m_charCodePage.ReloadFromSharedText();
  if (m_casePage.IsWindowVisible()) m_casePage.ReloadFromSharedText();
}

void CMainDlg::OnFileOpen() {
  CFileDialog dialog(true, kDefaultExtension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     LoadResourceString(IDS_TEXT_FILE_FILTER).c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  OpenTextFile(dialog.GetPathName());
}

void CMainDlg::OpenTextFile(const std::filesystem::path& path) {
  // The file is read whole before anything changes: when it cannot be read, the boxes
  // and the shared text stay as they were.
  const std::string text = ReadTextFile(path);

  CTextPage* page = ShowingTextPage();
  if (page == nullptr) return;
  page->m_input = text;
  page->UpdateData(false);
  page->OnInputChange();
}

void CMainDlg::OnFileSave() {
  CFileDialog dialog(false, kDefaultExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     LoadResourceString(IDS_TEXT_FILE_FILTER).c_str(), this);
  if (dialog.DoModal() != IDOK) return;

  // The converted output as the page last made it (not what the user may have typed
  // into the output box since); an empty file when no text page is showing.
  CTextPage* page = ShowingTextPage();
  const std::string content = page != nullptr ? page->m_output : std::string();

  CFile file;
  CFileException error;
  if (!file.Open(dialog.GetPathName(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
                 &error)) {
    throw error;
  }
  file.Write(content.data(), static_cast<unsigned>(content.size()));
  // Closing may still report a write the system could not finish.
  file.Close();
}
