// The File menu of the main window: New, Open and Save, acting on the text page that
// is showing. A file that cannot be opened, read, created or written raises a
// CFileException out of the command; the framework shows its message (which file,
// and why) in a message box.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "framework/File.h"
#include "framework/FileDialog.h"
#include "framework/FormatString.h"
#include "framework/ProgressDlg.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/MainDlg.h"
#include "ui/TextConversion.h"

namespace {

constexpr const char* kDefaultExtension = "txt";

}  // namespace

void CMainDlg::OnFileNew() {
  TextConversion::ClearSharedText();
  // At most one of them is visible; it shows the empty text at once.
  if (m_charCodePage.IsWindowVisible()) m_charCodePage.ReloadFromSharedText();
  if (m_casePage.IsWindowVisible()) m_casePage.ReloadFromSharedText();
  if (m_codingPage.IsWindowVisible()) m_codingPage.ReloadFromSharedText();
}

void CMainDlg::OnFileOpen() {
  CFileDialog dialog(true, kDefaultExtension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     LoadResourceString(IDS_TEXT_FILE_FILTER).c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  OpenTextFile(dialog.GetPathName());
}

void CMainDlg::OpenTextFile(const std::filesystem::path& path) {
  // The file is read whole before anything changes: when it cannot be read, or the
  // user cancels a long read, the boxes and the shared text stay as they were. A long
  // read shows its progress and keeps the windows drawn meanwhile.
  std::optional<std::string> text;
  {
    CProgressDlg progress(this, AfxFormatString1(IDS_OPEN_PROGRESS, FileNameText(path.filename())));
    text = ReadTextFile(path, [&progress](std::uint64_t done, std::uint64_t total) {
      return progress.SetProgress(done, total);
    });
  }
  if (!text) return;

  TextPageCommands* page = ShowingTextPage();
  if (page == nullptr) return;
  page->SetInputText(std::move(*text));
}

void CMainDlg::OnFileSave() {
  CFileDialog dialog(false, kDefaultExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     LoadResourceString(IDS_TEXT_FILE_FILTER).c_str(), this);
  if (dialog.DoModal() != IDOK) return;

  // The converted output as the page last made it (not what the user may have typed
  // into the output box since; on the coding page, what 代码 shows); an empty file when
  // no text page is showing.
  TextPageCommands* page = ShowingTextPage();
  std::string storage;
  const std::string_view content = page != nullptr ? page->SavedOutput(storage) : std::string_view();

  // The old file stays whole until the new content is all on the disk.
  WriteWholeFile(dialog.GetPathName(), content);
}
