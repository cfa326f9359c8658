// What the file layer is the same on every backend: the user's texts for file errors
// (one table, from the kind of error to its string), reading a text file in blocks and
// replacing a file's content safely. The system calls themselves belong to each
// backend's CFile (qt/QtFile.cpp, win32/Win32File.cpp).
#include "framework/File.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "framework/FormatString.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace {

struct ErrorText {
  FileError error;
  CFileException::Cause cause;
  unsigned stringId;
};

constexpr ErrorText kErrorTexts[] = {
    {FileError::fileNotFound, CFileException::fileNotFound, IDS_FILE_NOT_FOUND},
    {FileError::folderNotFound, CFileException::badPath, IDS_FOLDER_NOT_FOUND},
    {FileError::badPath, CFileException::badPath, IDS_BAD_PATH},
    {FileError::nameTooLong, CFileException::badPath, IDS_NAME_TOO_LONG},
    {FileError::accessDenied, CFileException::accessDenied, IDS_ACCESS_DENIED},
    {FileError::readOnlyDisk, CFileException::accessDenied, IDS_READ_ONLY_DISK},
    {FileError::inUse, CFileException::accessDenied, IDS_FILE_IN_USE},
    {FileError::isDirectory, CFileException::isDirectory, IDS_IS_DIRECTORY},
    {FileError::notRegularFile, CFileException::accessDenied, IDS_NOT_REGULAR_FILE},
    {FileError::tooLarge, CFileException::generic, IDS_FILE_TOO_LARGE},
    {FileError::diskFull, CFileException::diskFull, IDS_DISK_FULL},
    {FileError::endOfFile, CFileException::endOfFile, IDS_END_OF_FILE},
    {FileError::notOpen, CFileException::generic, IDS_FILE_NOT_OPEN},
    {FileError::incompleteWrite, CFileException::generic, IDS_INCOMPLETE_WRITE},
    {FileError::other, CFileException::generic, IDS_UNKNOWN_FILE_ERROR},
};

const ErrorText& TextOf(FileError error) {
  for (const ErrorText& text : kErrorTexts) {
    if (text.error == error) return text;
  }
  return kErrorTexts[std::size(kErrorTexts) - 1];
}

// Ends `reason` with one full stop: system texts come with their own (and often a line
// break after it), the string table's without.
void EndAsSentence(std::string& reason) {
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' ||
                             reason.back() == ' ')) {
    reason.pop_back();
  }
  const std::string fullStop = GbkFromUtf8("。");
  if (reason.ends_with(fullStop) || reason.ends_with('.')) return;
  reason += fullStop;
}

}  // namespace

CFileException::Cause CauseOf(FileError error) { return TextOf(error).cause; }

// Paths are held as the platform keeps them (UTF-8 bytes on Linux, UTF-16 on Windows);
// u8string() gives UTF-8 on both.
std::string FileNameText(const std::filesystem::path& file) {
  const std::u8string utf8 = file.u8string();
  return GbkFromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

CFileException::CFileException(FileError error, std::filesystem::path file,
                               std::string systemReason)
    : m_cause(CauseOf(error)), m_error(error), m_fileName(std::move(file)) {
  m_reason = error == FileError::other && !systemReason.empty()
                 ? std::move(systemReason)
                 : LoadResourceString(TextOf(error).stringId);
}

std::string CFileException::GetErrorMessage() const {
  std::string reason =
      m_reason.empty() ? LoadResourceString(TextOf(FileError::other).stringId) : m_reason;
  EndAsSentence(reason);
  if (m_fileName.empty()) return AfxFormatString1(IDS_FILE_ERROR_NO_NAME, reason);
  return AfxFormatString2(IDS_FILE_ERROR, FileNameText(m_fileName), reason);
}

// ---- Reading -----------------------------------------------------------------------

std::optional<std::string> ReadTextFile(const std::filesystem::path& path,
                                        const ReadProgress& progress, unsigned blockSize) {
  if (blockSize == 0) blockSize = kReadBlockSize;
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead, &error)) throw error;

  // The size when opened is only a guess at what the reads will bring (the file may
  // grow or shrink meanwhile), but it spares the text its regrowing.
  const std::uint64_t size = file.GetLength();
  // A file larger than the memory can hold is refused before anything is read.
  std::string text;
  if (size > text.max_size() - blockSize) throw CFileException(FileError::tooLarge, path);
  try {
    text.reserve(static_cast<std::size_t>(size) + blockSize);
  } catch (const std::bad_alloc&) {
    throw CFileException(FileError::tooLarge, path);
  }

  // Each block is read straight onto the end of the text and its zero bytes are
  // squeezed out in place, so the text is built in one pass and a GBK character across
  // two blocks arrives whole.
  std::uint64_t done = 0;
  for (;;) {
    const std::size_t start = text.size();
    text.resize(start + blockSize);
    const unsigned got = file.Read(text.data() + start, blockSize);
    const auto blockBegin = text.begin() + static_cast<std::ptrdiff_t>(start);
    const auto kept = std::remove(blockBegin, blockBegin + got, '\0');
    text.resize(static_cast<std::size_t>(kept - text.begin()));
    if (got == 0) break;
    done += got;
    if (progress && !progress(done, std::max(size, done))) return std::nullopt;
  }
  return text;
}

// ---- Writing -----------------------------------------------------------------------

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  try {
    const std::filesystem::path target = CFile::ReplacementTarget(path);
    CFile temporary;
    temporary.OpenTemporaryBeside(target);
    try {
      // CFile takes a count that fits an unsigned; a larger text goes in pieces.
      constexpr std::size_t kPiece = std::size_t{1} << 30;
      for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t count = std::min(kPiece, bytes.size() - at);
        temporary.Write(bytes.data() + at, static_cast<unsigned>(count));
      }
      temporary.Flush();
      temporary.Close();
      CFile::Replace(temporary.GetFilePath(), target);
    } catch (...) {
      temporary.CloseQuietly();
      CFile::Remove(temporary.GetFilePath());
      throw;
    }
  } catch (CFileException& error) {
    // The temporary file is the program's business; the user hears of the file chosen.
    error.m_fileName = path;
    throw;
  }
}

// ---- The test's seam ---------------------------------------------------------------

namespace filefaults {
namespace {
WriteHook& Hook() {
  static WriteHook hook;
  return hook;
}
}  // namespace

void SetWriteHook(WriteHook hook) { Hook() = std::move(hook); }
const WriteHook& CurrentWriteHook() { return Hook(); }
}  // namespace filefaults
