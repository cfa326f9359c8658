// CFile on Windows' file API: CreateFileW, ReadFile, WriteFile, and ReplaceFileW for a
// safe save (of the file a link leads to, named by GetFinalPathNameByHandleW). A
// failure becomes a CFileException of the kind the system's error code names (the
// texts are the framework's, framework/File.cpp), or with the system's own text for
// the rest. The write loop and the names of new files are the framework's too; here
// are the system calls under them. The system's, not the window toolkit's: nothing
// here is of the Win32 backend's windows.
#include <windows.h>

#include <optional>
#include <string>

#include "framework/File.h"
#include "framework/Text.h"

namespace {

struct ErrorKind {
  DWORD error;
  FileError kind;
};

constexpr ErrorKind kKinds[] = {
    {ERROR_FILE_NOT_FOUND, FileError::fileNotFound},
    {ERROR_PATH_NOT_FOUND, FileError::folderNotFound},
    {ERROR_INVALID_NAME, FileError::badPath},
    {ERROR_BAD_PATHNAME, FileError::badPath},
    {ERROR_DIRECTORY, FileError::badPath},
    {ERROR_INVALID_DRIVE, FileError::badPath},
    {ERROR_FILENAME_EXCED_RANGE, FileError::nameTooLong},
    {ERROR_ACCESS_DENIED, FileError::accessDenied},
    {ERROR_WRITE_PROTECT, FileError::readOnlyDisk},
    {ERROR_SHARING_VIOLATION, FileError::inUse},
    {ERROR_LOCK_VIOLATION, FileError::inUse},
    {ERROR_DISK_FULL, FileError::diskFull},
    {ERROR_HANDLE_DISK_FULL, FileError::diskFull},
    {ERROR_HANDLE_EOF, FileError::endOfFile},
    {ERROR_PIPE_BUSY, FileError::notRegularFile},
};

bool IsDirectory(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The system's own text for `error`, in the system's language.
std::string SystemReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string utf8;
  if (length > 0) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
  }
  if (text != nullptr) ::LocalFree(text);
  return GbkFromUtf8(utf8);
}

CFileException ExceptionFor(DWORD error, const std::filesystem::path& path) {
  // A folder cannot be opened as a file: the system says only that access is denied.
  if (error == ERROR_ACCESS_DENIED && IsDirectory(path)) {
    return CFileException(FileError::isDirectory, path);
  }
  for (const ErrorKind& known : kKinds) {
    if (known.error == error) return CFileException(known.kind, path);
  }
  return CFileException(FileError::other, path, SystemReason(error));
}

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Whether `handle` is a file on a disk, not a device (NUL, CON, a serial port) or a pipe.
bool IsDiskFile(HANDLE handle) { return ::GetFileType(handle) == FILE_TYPE_DISK; }

// The full name of the open file `handle`, after every link on the way to it; nothing
// (and the system's error code) where the file system cannot tell it.
std::optional<std::filesystem::path> FinalPath(HANDLE handle) {
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), kFlags);
    if (length == 0) return std::nullopt;
    // Too small: the length asked for counts the terminating zero.
    if (length >= name.size()) {
      name.resize(length);
      continue;
    }
    name.resize(length);
    return std::filesystem::path(name);
  }
}

}  // namespace

CFile::~CFile() { CloseQuietly(); }

bool CFile::Open(const std::filesystem::path& path, unsigned flags, CFileException* error) {
  CloseQuietly();
  m_path = path;
  DWORD access = GENERIC_READ;
  if ((flags & modeReadWrite) != 0) {
    access = GENERIC_READ | GENERIC_WRITE;
  } else if ((flags & modeWrite) != 0) {
    access = GENERIC_WRITE;
  }
  const DWORD creation = (flags & modeCreate) != 0 ? CREATE_ALWAYS : OPEN_EXISTING;
  HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = ExceptionFor(::GetLastError(), path);
    return false;
  }
  LARGE_INTEGER size{};
  if (!IsDiskFile(handle) || !::GetFileSizeEx(handle, &size)) {
    ::CloseHandle(handle);
    if (error != nullptr) *error = CFileException(FileError::notRegularFile, path);
    return false;
  }
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  m_length = static_cast<std::uint64_t>(size.QuadPart);
  m_position = 0;
  return true;
}

bool CFile::IsOpen() const { return HandleOf(m_handle) != INVALID_HANDLE_VALUE; }

unsigned CFile::Read(void* buffer, unsigned count) {
  if (!IsOpen()) throw CFileException(FileError::notOpen, m_path);
  if (count == 0) return 0;
  DWORD read = 0;
  if (!::ReadFile(HandleOf(m_handle), buffer, count, &read, nullptr)) {
    throw ExceptionFor(::GetLastError(), m_path);
  }
  m_position += read;
  return read;
}

unsigned CFile::WriteSome(const char* bytes, unsigned count) {
  DWORD written = 0;
  if (!::WriteFile(HandleOf(m_handle), bytes, count, &written, nullptr)) {
    throw ExceptionFor(::GetLastError(), m_path);
  }
  return written;
}

void CFile::SetLength(std::uint64_t length) {
  if (!IsOpen()) throw CFileException(FileError::notOpen, m_path);
  // The end is set where the file pointer is, which then goes back where it was.
  HANDLE handle = HandleOf(m_handle);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  LARGE_INTEGER was{};
  if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &was, FILE_CURRENT) ||
      !::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(handle, was, nullptr, FILE_BEGIN);
    throw ExceptionFor(error, m_path);
  }
  ::SetFilePointerEx(handle, was, nullptr, FILE_BEGIN);
}

void CFile::Flush() {
  if (!IsOpen()) throw CFileException(FileError::notOpen, m_path);
  if (!::FlushFileBuffers(HandleOf(m_handle))) throw ExceptionFor(::GetLastError(), m_path);
}

void CFile::Close() {
  if (!IsOpen()) return;
  HANDLE handle = HandleOf(m_handle);
  m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  if (!::CloseHandle(handle)) throw ExceptionFor(::GetLastError(), m_path);
}

void CFile::CloseQuietly() noexcept {
  if (!IsOpen()) return;
  ::CloseHandle(HandleOf(m_handle));
  m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

// ---- Safe replacement ----------------------------------------------------------------

namespace {

// The name a new file of the name `target` gets: `target` itself, or, where `target`
// is a symbolic link to a file that is not there, the file the link leads to, so that
// the link stays a link. Such a link does not show under Wine (a link of the system
// below, to nothing, is neither a file nor a name to the Win32 calls), so the name is
// asked by making the file: an empty file is made where the name leads, named by the
// handle, and removed again. A name that cannot be made (a folder that may not be
// written, a link into a folder that is not there) is refused with the reason.
std::filesystem::path NewFileName(const std::filesystem::path& target) {
  HANDLE handle = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Making a file finds no file by definition: what is not there is a folder on
    // the way (Wine says "file" for a link into a folder that is not there).
    throw ExceptionFor(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error, target);
  }
  const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
  const bool disk = IsDiskFile(handle);
  const std::optional<std::filesystem::path> file = FinalPath(handle);
  ::CloseHandle(handle);
  // The file is removed by its own name, never by the link's, which would remove the
  // link.
  if (made && file) ::DeleteFileW(file->c_str());
  if (!disk) throw CFileException(FileError::notRegularFile, target);
  return file ? *file : target;
}

}  // namespace

std::filesystem::path CFile::ReplacementTarget(const std::filesystem::path& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return NewFileName(target);
    // A folder that is not there is reported on making the new file.
    if (error == ERROR_PATH_NOT_FOUND) return target;
    throw ExceptionFor(error, target);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw CFileException(FileError::isDirectory, target);
  }
  // The old file must be one this process may write (not read-only, not held by a
  // program that shares no writing) and a file on a disk. Opening it follows a
  // symbolic link to the file it leads to.
  HANDLE handle = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A link whose file is not there: that file is made.
    if (error == ERROR_FILE_NOT_FOUND && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return NewFileName(target);
    }
    throw ExceptionFor(error, target);
  }
  if (!IsDiskFile(handle)) {
    ::CloseHandle(handle);
    throw CFileException(FileError::notRegularFile, target);
  }
  // The link stays a link: the file it leads to gets the new content, and the new
  // file is made beside that one. A link of the system under Wine shows as a plain
  // file, so the name is asked of every file, not only of those marked as links.
  const std::optional<std::filesystem::path> file = FinalPath(handle);
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (file) return *file;
  // Where the file system cannot name the file, a plain file is its own name; a
  // link is not replaced by a file.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) throw ExceptionFor(error, target);
  return target;
}

unsigned CFile::LinkCount(const std::filesystem::path& file) {
  HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 1;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  ::CloseHandle(handle);
  return known && information.nNumberOfLinks > 0 ? information.nNumberOfLinks : 1;
}

// A copy that only the user may read asks for nothing more here: one in the user's
// temporary folder is the user's alone by that folder's permissions, and one beside
// the file has the permissions of its folder, as the file had, for as long as the
// save lasts.
bool CFile::CreateNew(const std::filesystem::path& path, bool /*onlyTheUser*/,
                      const std::filesystem::path& file) {
  // CREATE_NEW refuses a name that exists.
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw ExceptionFor(error, file);
  }
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

// ReplaceFileW gives the new content the old file's attributes and permissions when it
// takes the old file's place; nothing is to be given before.
bool CFile::TakeOwnerAndPermissionsOf(const std::filesystem::path&) { return IsOpen(); }

void CFile::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  constexpr DWORD kMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::GetFileAttributesW(to.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (!::MoveFileExW(from.c_str(), to.c_str(), kMoveFlags)) {
      throw ExceptionFor(::GetLastError(), to);
    }
    return;
  }
  // ReplaceFileW gives the new content the old file's attributes and permissions.
  if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr)) {
    return;
  }
  const DWORD error = ::GetLastError();
  // The old file was taken away but the new one not put in its place: it is moved
  // there now, so the name is never left without content.
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
      ::MoveFileExW(from.c_str(), to.c_str(), kMoveFlags)) {
    return;
  }
  throw ExceptionFor(error, to);
}

void CFile::Remove(const std::filesystem::path& path) noexcept {
  if (!path.empty()) ::DeleteFileW(path.c_str());
}
