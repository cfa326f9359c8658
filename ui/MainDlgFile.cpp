// The File menu of the main window: New, Open and Save, acting on the text page that
// is showing. A file that cannot be opened, read, created or written raises a
// CFileException out of the command; the framework shows its message (which file,
// and why) in a message box. Files are read and written in the encodings users have
// (ui/FileEncodings.h), which the file dialogs let them choose.
#include <charconv>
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
#include "framework/text/Gbk.h"
#include "res/resource.h"
#include "ui/FileEncodings.h"
#include "ui/MainDlg.h"
#include "ui/TextConversion.h"

namespace {

constexpr const char* kDefaultExtension = "txt";

std::string Number(std::uint64_t value, int base = 10) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  std::string text(digits, end);
  for (char& c : text) c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

}  // namespace

void CMainDlg::OnFileNew() {
  // A new text is no file's.
  m_openedEncoding.reset();
  TextConversion::ClearSharedText();
  // At most one of them is visible; it shows the empty text at once.
  if (m_charCodePage.IsWindowVisible()) m_charCodePage.ReloadFromSharedText();
  if (m_casePage.IsWindowVisible()) m_casePage.ReloadFromSharedText();
  if (m_codingPage.IsWindowVisible()) m_codingPage.ReloadFromSharedText();
}

void CMainDlg::OnFileOpen() {
  CFileDialog dialog(true, kDefaultExtension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     LoadResourceString(IDS_TEXT_FILE_FILTER).c_str(), this);
  dialog.SetChoices(LoadResourceString(IDS_FILE_ENCODING_LABEL),
                    EncodingChoices(OpenEncodings(), LoadResourceString(IDS_ENCODING_AUTOMATIC)));
  if (dialog.DoModal() != IDOK) return;
  OpenTextFile(dialog.GetPathName(), ChosenEncoding(OpenEncodings(), dialog.GetChoice()));
}

void CMainDlg::OpenTextFile(const std::filesystem::path& path, std::optional<TextFileEncoding> encoding) {
  // The file is read whole before anything changes: when it cannot be read, or the
  // user cancels a long read, the boxes and the shared text stay as they were. A long
  // read shows its progress and keeps the windows drawn meanwhile.
  std::optional<std::string> bytes;
  {
    CProgressDlg progress(this, AfxFormatString1(IDS_OPEN_PROGRESS, FileNameText(path.filename())));
    bytes = ReadWholeFile(path, [&progress](std::uint64_t done, std::uint64_t total) {
      return progress.SetProgress(done, total);
    });
  }
  if (!bytes) return;
  ReadText read = ReadTextFileBytes(std::move(*bytes), encoding);
  if (read.bad) {
    const std::string name = FileEncodingName(TextFileEncoding{read.encoding.encoding, false});
    AfxMessageBox(AfxFormatString(IDS_OPEN_NOT_IN_ENCODING,
                                  {FileNameText(path.filename()), name, Number(read.bad->offset + 1)}),
                  MB_ICONWARNING);
    return;
  }

  TextPageCommands* page = ShowingTextPage();
  if (page == nullptr) return;
  m_openedEncoding = read.encoding;
  page->SetInputText(std::move(read.text));
}

TextFileEncoding CMainDlg::AutomaticSaveEncoding() const {
  if (!m_openedEncoding) return SystemTextEncoding();
  // The character-code page and the coding page write codes: in the file's encoding
  // where ASCII is ASCII, and a separator of Chinese is in it as the file had it; else
  // as the system's texts are.
  const bool codes = m_charCodePage.IsWindowVisible() || m_codingPage.IsWindowVisible();
  const bool utf16 = m_openedEncoding->encoding == Encoding::kUtf16Le || m_openedEncoding->encoding == Encoding::kUtf16Be;
  return codes && utf16 ? SystemTextEncoding() : *m_openedEncoding;
}

void CMainDlg::OnFileSave() {
  CFileDialog dialog(false, kDefaultExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     LoadResourceString(IDS_TEXT_FILE_FILTER).c_str(), this);
  // 自动 says what it will write.
  const TextFileEncoding automatic = AutomaticSaveEncoding();
  dialog.SetChoices(LoadResourceString(IDS_FILE_ENCODING_LABEL),
                    EncodingChoices(SaveEncodings(), AfxFormatString1(IDS_ENCODING_AUTOMATIC_AS,
                                                                      FileEncodingName(automatic))));
  if (dialog.DoModal() != IDOK) return;
  const TextFileEncoding encoding = ChosenEncoding(SaveEncodings(), dialog.GetChoice()).value_or(automatic);

  // The converted output as the page last made it (not what the user may have typed
  // into the output box since; on the coding page, what 代码 shows); an empty file when
  // no text page is showing.
  TextPageCommands* page = ShowingTextPage();
  std::string storage;
  const std::string_view content = page != nullptr ? page->SavedOutput(storage) : std::string_view();

  // Nothing is written in place of a character the encoding cannot hold.
  const WrittenText written = WriteTextFileBytes(content, page != nullptr ? encoding : TextFileEncoding{});
  if (written.bad) return ReportUnsavable(content, *written.bad, encoding);

  // The old file stays whole until the new content is all on the disk.
  WriteWholeFile(dialog.GetPathName(), written.bytes);
}

void CMainDlg::ReportUnsavable(std::string_view content, const BadText& bad, TextFileEncoding encoding) {
  const std::string index = Number(gbk::CharIndexOfByte(content, bad.offset) + 1);
  const std::string name = FileEncodingName(encoding);
  if (bad.kind == BadText::kCannotHold) {
    const std::string character(content.substr(bad.offset, bad.length));
    AfxMessageBox(AfxFormatString(IDS_SAVE_CANNOT_HOLD, {name, index, character, Number(bad.ch, 16)}),
                  MB_ICONWARNING);
  } else {
    const std::string byte = Number(static_cast<unsigned char>(content[bad.offset]), 16);
    AfxMessageBox(AfxFormatString(IDS_SAVE_NOT_A_CHARACTER, {index, byte, name}), MB_ICONWARNING);
  }
}
