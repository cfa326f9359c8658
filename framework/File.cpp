// What the file layer is the same on every system: the user's texts for file errors
// (one table, from the kind of error to its string), the write loop with its fault
// hook, the names of the program's new files, reading a text file in blocks and saving
// a file's content safely. The system calls themselves belong to each system's CFile
// (posix/File.cpp, windows/File.cpp).
#include "framework/File.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <new>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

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
  if (!m_note.empty()) {
    std::string note = m_note;
    EndAsSentence(note);
    reason += note;
  }
  if (m_fileName.empty()) return AfxFormatString1(IDS_FILE_ERROR_NO_NAME, reason);
  return AfxFormatString2(IDS_FILE_ERROR, FileNameText(m_fileName), reason);
}

// ---- Writing and new files ----------------------------------------------------------

void CFile::Write(const void* buffer, unsigned count) {
  // Nothing to write is no write at all, even to a file that did not open.
  if (count == 0) return;
  if (!IsOpen()) throw CFileException(FileError::notOpen, m_path);
  // A write may take fewer bytes than asked; the rest is written again until every
  // byte is stored or the system says why it cannot be.
  const auto* bytes = static_cast<const char*>(buffer);
  const filefaults::WriteHook& hook = filefaults::CurrentWriteHook();
  while (count > 0) {
    unsigned asked = count;
    if (hook) {
      const unsigned taken = hook(m_position, asked);
      if (taken == 0) throw CFileException(FileError::diskFull, m_path);
      asked = std::min(asked, taken);
    }
    const unsigned written = WriteSome(bytes, asked);
    if (written == 0) throw CFileException(FileError::incompleteWrite, m_path);
    bytes += written;
    count -= written;
    m_position += written;
  }
}

void CFile::OpenNewIn(const std::filesystem::path& folder, NewFileKind kind,
                      const std::filesystem::path& file) {
  CloseQuietly();
  const std::filesystem::path in = folder.empty() ? std::filesystem::path(".") : folder;
  const std::string_view ending = kind == NewFileKind::copy ? ".bak" : ".tmp";
  // A name no other file has: CreateNew refuses one that exists, and another is tried.
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32] = ".tarvik-00000000";
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(random()), 16).ptr;
    std::copy(digits, end, name + 16 - (end - digits));
    std::copy(ending.begin(), ending.end(), name + 16);
    const std::filesystem::path path = in / name;
    if (CreateNew(path, kind == NewFileKind::copy, file)) {
      m_path = path;
      m_length = 0;
      m_position = 0;
      return;
    }
  }
  throw CFileException(FileError::other, file);
}

// ---- Reading -----------------------------------------------------------------------

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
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

  // Each block is read straight onto the end of the text, so the text is built in one
  // pass and a character across two blocks arrives whole.
  std::uint64_t done = 0;
  for (;;) {
    const std::size_t start = text.size();
    text.resize(start + blockSize);
    const unsigned got = file.Read(text.data() + start, blockSize);
    text.resize(start + got);
    if (got == 0) break;
    done += got;
    if (progress && !progress(done, std::max(size, done))) return std::nullopt;
  }
  return text;
}

// ---- Saving ------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// Writes all of `bytes` to `file`: CFile takes a count that fits an unsigned, so a
// larger text goes in pieces.
void WriteAll(CFile& file, std::string_view bytes) {
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t count = std::min(kPiece, bytes.size() - at);
    file.Write(bytes.data() + at, static_cast<unsigned>(count));
  }
}

// Makes the open file `to` hold what the open file `from` holds from where it is read
// next, ends it there, and puts it on the disk. Throws CFileException.
void CopyContent(CFile& from, CFile& to) {
  std::string block(kReadBlockSize, '\0');
  std::uint64_t copied = 0;
  while (const unsigned got = from.Read(block.data(), kReadBlockSize)) {
    to.Write(block.data(), got);
    copied += got;
  }
  to.SetLength(copied);
  to.Flush();
}

// Throws a new file in `folder` away: closes it and removes it.
void Discard(CFile& file) noexcept {
  file.CloseQuietly();
  CFile::Remove(file.GetFilePath());
}

// Saves `bytes` as `target` by putting a new file in its place. Returns false, having
// changed nothing, where that new file could not be all the old one is: a folder that
// takes no new file, a file of several names, one whose owner or permissions a new file
// of this user's cannot have. A new file is always made so.
bool SaveByReplacing(const fs::path& target, std::string_view bytes) {
  std::error_code ignored;
  const bool replacing = fs::exists(target, ignored);
  // Another name would keep the old content.
  if (replacing && CFile::LinkCount(target) > 1) return false;
  CFile temporary;
  try {
    temporary.OpenNewIn(target.parent_path(), CFile::NewFileKind::content, target);
  } catch (const CFileException& error) {
    if (replacing && error.m_error == FileError::accessDenied) return false;
    throw;
  }
  try {
    if (replacing && !temporary.TakeOwnerAndPermissionsOf(target)) {
      Discard(temporary);
      return false;
    }
    WriteAll(temporary, bytes);
    temporary.Flush();
    temporary.Close();
    CFile::Replace(temporary.GetFilePath(), target);
  } catch (...) {
    Discard(temporary);
    throw;
  }
  return true;
}

// Copies the content of `file` into a new file only the user may read, beside it or,
// where that cannot be (a folder that may not be written, or full), in the user's
// temporary folder, and puts the copy on the disk. Returns the copy's name. When no
// copy can be made, throws CFileException with the last place's reason, noting that
// the file stays as it was.
fs::path CopyAside(const fs::path& file) {
  std::vector<fs::path> folders = {file.parent_path()};
  std::error_code noTemporaryFolder;
  const fs::path temporaryFolder = fs::temp_directory_path(noTemporaryFolder);
  if (!noTemporaryFolder) folders.push_back(temporaryFolder);
  CFileException failure(FileError::other, file);
  for (const fs::path& folder : folders) {
    CFile old;
    if (!old.Open(file, CFile::modeRead, &failure)) break;
    CFile copy;
    try {
      copy.OpenNewIn(folder, CFile::NewFileKind::copy, file);
      CopyContent(old, copy);
      copy.Close();
      return copy.GetFilePath();
    } catch (const CFileException& error) {
      Discard(copy);
      failure = error;
    }
  }
  failure.m_note = LoadResourceString(IDS_SAVE_NO_COPY);
  throw failure;
}

// Puts the content of `copy` back into `file`. Returns whether all of it is there.
bool PutBack(const fs::path& copy, const fs::path& file) noexcept {
  try {
    CFile from;
    CFile to;
    if (!from.Open(copy, CFile::modeRead) || !to.Open(file, CFile::modeWrite)) return false;
    CopyContent(from, to);
    to.Close();
    return true;
  } catch (...) {
    return false;
  }
}

// Saves `bytes` as `target` by writing the file itself, which keeps its names, owner
// and permissions, with its old content copied aside meanwhile.
void SaveInPlace(const fs::path& target, std::string_view bytes) {
  const fs::path copy = CopyAside(target);
  CFile file;
  CFileException refused;
  if (!file.Open(target, CFile::modeWrite, &refused)) {
    CFile::Remove(copy);
    throw refused;
  }
  try {
    // Written over the old bytes and ended after the new ones: the blocks the file has
    // are written again before any new one is asked of the disk.
    WriteAll(file, bytes);
    file.SetLength(bytes.size());
    file.Flush();
    file.Close();
  } catch (CFileException& error) {
    file.CloseQuietly();
    if (PutBack(copy, target)) {
      CFile::Remove(copy);
    } else {
      error.m_note = AfxFormatString1(IDS_SAVE_COPY_KEPT, FileNameText(copy));
    }
    throw;
  }
  CFile::Remove(copy);
}

}  // namespace

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  try {
    const std::filesystem::path target = CFile::ReplacementTarget(path);
    if (!SaveByReplacing(target, bytes)) SaveInPlace(target, bytes);
  } catch (CFileException& error) {
    // The program's own files are its business; the user hears of the file chosen.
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
