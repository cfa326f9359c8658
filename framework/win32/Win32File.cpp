// CFile on the Win32 file API: CreateFileW, ReadFile, WriteFile. A failure becomes a
// CFileException whose cause and reason come from the system's error code.
#include "framework/win32/Win32.h"

#include "framework/File.h"
#include "framework/Text.h"

using namespace win32;

namespace {

// What the user is told: our own words for the failures a user can do something
// about (the same as on the other platform), the system's text for the rest.
struct ErrorMeaning {
  DWORD error;
  CFileException::Cause cause;
  const char* reasonUtf8;
};

constexpr ErrorMeaning kMeanings[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound, "文件不存在"},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath, "文件夹不存在"},
    {ERROR_INVALID_NAME, CFileException::badPath, "路径不正确"},
    {ERROR_BAD_PATHNAME, CFileException::badPath, "路径不正确"},
    {ERROR_DIRECTORY, CFileException::badPath, "路径不正确"},
    {ERROR_INVALID_DRIVE, CFileException::badPath, "路径不正确"},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath, "文件名太长"},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied, "没有访问权限"},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied, "磁盘是只读的"},
    {ERROR_SHARING_VIOLATION, CFileException::accessDenied, "文件正被另一个程序使用"},
    {ERROR_LOCK_VIOLATION, CFileException::accessDenied, "文件正被另一个程序使用"},
    {ERROR_DISK_FULL, CFileException::diskFull, "磁盘空间不足"},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull, "磁盘空间不足"},
    {ERROR_HANDLE_EOF, CFileException::endOfFile, "已到文件末尾"},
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
  std::string reason = length > 0 ? GbkFromWide(std::wstring_view(text, length)) : std::string();
  if (text != nullptr) ::LocalFree(text);
  return reason;
}

CFileException ExceptionFor(DWORD error, const std::filesystem::path& path) {
  if (error == ERROR_ACCESS_DENIED && IsDirectory(path)) {
    return CFileException(CFileException::isDirectory, path, GbkFromUtf8("这是一个文件夹，不是文件"));
  }
  for (const ErrorMeaning& meaning : kMeanings) {
    if (meaning.error == error) {
      return CFileException(meaning.cause, path, GbkFromUtf8(meaning.reasonUtf8));
    }
  }
  return CFileException(CFileException::generic, path, SystemReason(error));
}

CFileException NotOpen(const std::filesystem::path& path) {
  return CFileException(CFileException::generic, path, GbkFromUtf8("文件没有打开"));
}

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

CFile::~CFile() { Close(); }

bool CFile::Open(const std::filesystem::path& path, unsigned flags, CFileException* error) {
  Close();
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
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool CFile::IsOpen() const { return HandleOf(m_handle) != INVALID_HANDLE_VALUE; }

unsigned CFile::Read(void* buffer, unsigned count) {
  if (!IsOpen()) throw NotOpen(m_path);
  if (count == 0) return 0;
  DWORD read = 0;
  if (!::ReadFile(HandleOf(m_handle), buffer, count, &read, nullptr)) {
    throw ExceptionFor(::GetLastError(), m_path);
  }
  return read;
}

void CFile::Write(const void* buffer, unsigned count) {
  // Nothing to write is no write at all, even to a file that did not open.
  if (count == 0) return;
  if (!IsOpen()) throw NotOpen(m_path);
  const auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    DWORD written = 0;
    if (!::WriteFile(HandleOf(m_handle), bytes, count, &written, nullptr)) {
      throw ExceptionFor(::GetLastError(), m_path);
    }
    if (written == 0) {
      throw CFileException(CFileException::generic, m_path, GbkFromUtf8("文件没有写完整"));
    }
    bytes += written;
    count -= written;
  }
}

void CFile::Close() {
  if (!IsOpen()) return;
  ::CloseHandle(HandleOf(m_handle));
  m_handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}
