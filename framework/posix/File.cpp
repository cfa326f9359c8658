// CFile on a POSIX system (Linux): a file descriptor, raw bytes with no translation.
// Every failure becomes a CFileException of the kind its errno names (the texts are the
// framework's, framework/File.cpp), or with the system's own text for the rest. The
// write loop and the names of new files are the framework's too; here are the system
// calls under them.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "framework/File.h"
#include "framework/Text.h"

namespace {

constexpr std::intptr_t kNoFile = -1;

// The kind of error `error` is; FileError::other for what the user is told in the
// system's words.
FileError KindOf(int error, bool creating) {
  switch (error) {
    // Creating a file fails this way only when a folder on its path is missing.
    case ENOENT: return creating ? FileError::folderNotFound : FileError::fileNotFound;
    case EACCES:
    case EPERM: return FileError::accessDenied;
    case EISDIR: return FileError::isDirectory;
    case ENOSPC:
    case EDQUOT: return FileError::diskFull;
    case EROFS: return FileError::readOnlyDisk;
    case ENOTDIR: return FileError::badPath;
    case ENAMETOOLONG: return FileError::nameTooLong;
    case ETXTBSY: return FileError::inUse;
    // A pipe with no reader, a device with nothing behind it.
    case ENXIO: return FileError::notRegularFile;
    default: return FileError::other;
  }
}

// The system's own text for `error`, in code-page text. strerror speaks the locale's
// language in the locale's character set, which iconv turns into UTF-8.
std::string SystemReason(int error) {
  const std::string text = std::strerror(error);
  const char* charset = ::nl_langinfo(CODESET);
  if (std::strcmp(charset, "UTF-8") == 0) return GbkFromUtf8(text);
  const iconv_t converter = ::iconv_open("UTF-8", charset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return GbkFromUtf8(text);
  std::string utf8(text.size() * 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = utf8.data();
  std::size_t outLeft = utf8.size();
  const bool converted = ::iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  if (!converted) return GbkFromUtf8(text);
  utf8.resize(utf8.size() - outLeft);
  return GbkFromUtf8(utf8);
}

CFileException ErrorFor(int error, const std::filesystem::path& file, bool creating = false) {
  const FileError kind = KindOf(error, creating);
  if (kind != FileError::other) return CFileException(kind, file);
  return CFileException(kind, file, SystemReason(error));
}

// The kind of error for a file of type `mode` that is not a regular file; none for a
// regular file.
std::optional<FileError> NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return FileError::isDirectory;
  return FileError::notRegularFile;
}

// O_NONBLOCK: opening a pipe or a device must not wait for its other end; the
// descriptor is checked and made blocking again before any read or write.
int OpenMode(unsigned flags) {
  int mode = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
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

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

CFile::~CFile() { CloseQuietly(); }

bool CFile::Open(const std::filesystem::path& path, unsigned flags, CFileException* error) {
  CloseQuietly();
  const auto fail = [&](const CFileException& exception) {
    if (error) *error = exception;
    return false;
  };
  int fd;
  do {
    fd = ::open(path.c_str(), OpenMode(flags), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(ErrorFor(errno, path, (flags & modeCreate) != 0));

  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int statError = errno;
    ::close(fd);
    return fail(ErrorFor(statError, path));
  }
  if (const std::optional<FileError> refused = NotARegularFile(status.st_mode)) {
    ::close(fd);
    return fail(CFileException(*refused, path));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  m_handle = fd;
  m_path = path;
  m_length = static_cast<std::uint64_t>(status.st_size);
  m_position = 0;
  return true;
}

bool CFile::IsOpen() const { return m_handle != kNoFile; }

unsigned CFile::Read(void* buffer, unsigned count) {
  if (m_handle == kNoFile) throw CFileException(FileError::notOpen, m_path);
  // Fills the buffer unless the file ends first, so a short count means the end.
  auto* bytes = static_cast<char*>(buffer);
  unsigned done = 0;
  while (done < count) {
    const ssize_t n = ::read(Descriptor(m_handle), bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErrorFor(errno, m_path);
    }
    if (n == 0) break;
    done += static_cast<unsigned>(n);
  }
  m_position += done;
  return done;
}

unsigned CFile::WriteSome(const char* bytes, unsigned count) {
  for (;;) {
    const ssize_t n = ::write(Descriptor(m_handle), bytes, count);
    if (n >= 0) return static_cast<unsigned>(n);
    if (errno != EINTR) throw ErrorFor(errno, m_path);
  }
}

void CFile::SetLength(std::uint64_t length) {
  if (m_handle == kNoFile) throw CFileException(FileError::notOpen, m_path);
  while (::ftruncate(Descriptor(m_handle), static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) throw ErrorFor(errno, m_path);
  }
}

void CFile::Flush() {
  if (m_handle == kNoFile) throw CFileException(FileError::notOpen, m_path);
  // A file system that keeps nothing to flush (EINVAL) has nothing to report.
  if (::fsync(Descriptor(m_handle)) != 0 && errno != EINVAL) throw ErrorFor(errno, m_path);
}

void CFile::Close() {
  if (m_handle == kNoFile) return;
  const int fd = Descriptor(m_handle);
  m_handle = kNoFile;
  // The system may report here a write it could not complete (a full disk, a network
  // file system); such a failure is the file's, not to be ignored. EINTR leaves the
  // descriptor closed on Linux, so it is not retried.
  if (::close(fd) != 0 && errno != EINTR) throw ErrorFor(errno, m_path);
}

void CFile::CloseQuietly() noexcept {
  if (m_handle == kNoFile) return;
  ::close(Descriptor(m_handle));
  m_handle = kNoFile;
}

// ---- Safe replacement ----------------------------------------------------------------

std::filesystem::path CFile::ReplacementTarget(const std::filesystem::path& target) {
  std::filesystem::path file = target;
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) {
    if (errno == ENOENT) return file;  // a new file; its folder is checked on creating
    throw ErrorFor(errno, target, true);
  }
  if (S_ISLNK(status.st_mode)) {
    // The link stays a link: the file it leads to gets the new content.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(file, error);
    if (error) {
      // A link to a file not there yet: that file is created.
      resolved = std::filesystem::read_symlink(file, error);
      if (error) throw ErrorFor(error.value(), target);
      if (resolved.is_relative()) resolved = file.parent_path() / resolved;
      return resolved;
    }
    file = resolved;
    if (::stat(file.c_str(), &status) != 0) throw ErrorFor(errno, target);
  }
  if (const std::optional<FileError> refused = NotARegularFile(status.st_mode)) {
    throw CFileException(*refused, target);
  }
  // A file the user may not write stays as it is, though its folder would let a new
  // file take its place.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) throw ErrorFor(errno, target);
  return file;
}

unsigned CFile::LinkCount(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return 1;
  return static_cast<unsigned>(status.st_nlink);
}

bool CFile::CreateNew(const std::filesystem::path& path, bool onlyTheUser,
                      const std::filesystem::path& file) {
  // O_EXCL refuses a name that exists. The mode goes through the user's umask, as for
  // any new file.
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, onlyTheUser ? 0600 : 0666);
    if (fd >= 0) {
      m_handle = fd;
      return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EINTR) throw ErrorFor(errno, file, true);
  }
}

namespace {

// The names of the extended attributes of `file` (its ACLs among them); nothing where
// it has none or the file system keeps none.
std::vector<std::string> AttributeNames(const std::filesystem::path& file) {
  for (;;) {
    const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
    if (size <= 0) return {};
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::listxattr(file.c_str(), names.data(), names.size());
    if (got < 0) {
      if (errno == ERANGE) continue;  // more names meanwhile
      return {};
    }
    std::vector<std::string> list;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const std::size_t end = names.find('\0', at);
      list.push_back(names.substr(at, end - at));
      at = end + 1;
    }
    return list;
  }
}

// Gives the open file `fd` the extended attribute `name` of `file`. False when it
// cannot be given.
bool CopyAttribute(const std::filesystem::path& file, const std::string& name, int fd) {
  for (;;) {
    const ssize_t size = ::getxattr(file.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return errno == ENODATA;  // gone meanwhile: nothing to give
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0) {
      if (errno == ERANGE) continue;
      return errno == ENODATA;
    }
    return ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) == 0;
  }
}

}  // namespace

bool CFile::TakeOwnerAndPermissionsOf(const std::filesystem::path& like) {
  if (m_handle == kNoFile) return false;
  struct stat old {};
  if (::stat(like.c_str(), &old) != 0) return false;
  const int fd = Descriptor(m_handle);
  // Owner first: a change of owner clears the set-id bits, which the mode then gives.
  // Only root may give a file away, and a user a group only of their own.
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
  for (const std::string& name : AttributeNames(like)) {
    if (!CopyAttribute(like, name, fd)) return false;
  }
  return true;
}

void CFile::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw ErrorFor(errno, to);
  // The folder's entry is flushed too, so that after a crash the name leads to the
  // new content. A failure here changes nothing the user could act on.
  std::filesystem::path folder = to.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void CFile::Remove(const std::filesystem::path& path) noexcept {
  if (!path.empty()) ::unlink(path.c_str());
}
