// CFile on Linux: a POSIX file descriptor, raw bytes with no translation. Every failure
// becomes a CFileException that names the file and says why in the program's language.
#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>

#include "framework/File.h"
#include "framework/Text.h"

namespace {

constexpr std::intptr_t kNoFile = -1;

// The user's reason for `error` (code-page text): our own words for the failures a
// user can do something about, the system's text for the rest.
std::string ReasonText(int error, bool creating) {
  switch (error) {
    case ENOENT:
      // Creating a file fails this way only when a folder on its path is missing.
      return GbkFromUtf8(creating ? "文件夹不存在" : "文件不存在");
    case EACCES:
    case EPERM: return GbkFromUtf8("没有访问权限");
    case EISDIR: return GbkFromUtf8("这是一个文件夹，不是文件");
    case ENOSPC:
    case EDQUOT: return GbkFromUtf8("磁盘空间不足");
    case EROFS: return GbkFromUtf8("磁盘是只读的");
    case ENOTDIR: return GbkFromUtf8("路径不正确");
    case ENAMETOOLONG: return GbkFromUtf8("文件名太长");
    default:
      // strerror speaks the locale's language in its character set.
      return GbkFromUtf8(QString::fromLocal8Bit(std::strerror(error)).toStdString());
  }
}

CFileException::Cause CauseOf(int error) {
  switch (error) {
    case ENOENT: return CFileException::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return CFileException::accessDenied;
    case EISDIR: return CFileException::isDirectory;
    case ENOSPC:
    case EDQUOT: return CFileException::diskFull;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    default: return CFileException::generic;
  }
}

CFileException ErrorFor(int error, const std::filesystem::path& file, bool creating = false) {
  return CFileException(CauseOf(error), file, ReasonText(error, creating));
}

int OpenMode(unsigned flags) {
  int mode = O_CLOEXEC;
  if (flags & CFile::modeReadWrite) {
    mode |= O_RDWR;
  } else if (flags & CFile::modeWrite) {
    mode |= O_WRONLY;
  } else {
    mode |= O_RDONLY;
  }
  if (flags & CFile::modeCreate) mode |= O_CREAT | O_TRUNC;
  // typeBinary: POSIX files are always raw bytes.
  return mode;
}

}  // namespace

CFile::~CFile() {
  if (m_handle != kNoFile) ::close(static_cast<int>(m_handle));
}

bool CFile::Open(const std::filesystem::path& path, unsigned flags, CFileException* error) {
  if (m_handle != kNoFile) Close();
  int fd;
  do {
    fd = ::open(path.c_str(), OpenMode(flags), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int openError = errno;
    if (error) *error = ErrorFor(openError, path, (flags & modeCreate) != 0);
    return false;
  }
  m_handle = fd;
  m_path = path;
  return true;
}

bool CFile::IsOpen() const { return m_handle != kNoFile; }

unsigned CFile::Read(void* buffer, unsigned count) {
  if (m_handle == kNoFile) {
    throw CFileException(CFileException::generic, m_path, GbkFromUtf8("文件没有打开"));
  }
  // Fills the buffer unless the file ends first, so a short count means the end.
  auto* bytes = static_cast<char*>(buffer);
  unsigned done = 0;
  while (done < count) {
    const ssize_t n = ::read(static_cast<int>(m_handle), bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErrorFor(errno, m_path);
    }
    if (n == 0) break;
    done += static_cast<unsigned>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, unsigned count) {
  if (m_handle == kNoFile) {
    throw CFileException(CFileException::generic, m_path, GbkFromUtf8("文件没有打开"));
  }
  // A write may take fewer bytes than asked; the rest is written again until every
  // byte is on disk or the system says why it cannot be.
  const auto* bytes = static_cast<const char*>(buffer);
  unsigned done = 0;
  while (done < count) {
    const ssize_t n = ::write(static_cast<int>(m_handle), bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErrorFor(errno, m_path);
    }
    if (n == 0) {
      throw CFileException(CFileException::generic, m_path, GbkFromUtf8("文件没有写完整"));
    }
    done += static_cast<unsigned>(n);
  }
}

void CFile::Close() {
  if (m_handle == kNoFile) return;
  const int fd = static_cast<int>(m_handle);
  m_handle = kNoFile;
  // The system may report here a write it could not complete (a full disk, a network
  // file system); such a failure is the file's, not to be ignored. EINTR leaves the
  // descriptor closed on Linux, so it is not retried.
  if (::close(fd) != 0 && errno != EINTR) throw ErrorFor(errno, m_path);
}
