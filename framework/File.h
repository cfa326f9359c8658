// CFile (a file of raw bytes), CFileException (what a failed file operation throws),
// and the two whole-file operations the program's File menu is built on: reading a
// regular file in blocks and replacing a file's content in one step. What the bytes
// mean (their encoding) is the program's to say (engine/program_text.h).
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What went wrong with a file, as the user is told it. Each kind has one text in the
// string table; a backend only says which kind its system's error code is.
enum class FileError {
  fileNotFound,     // "文件不存在"
  folderNotFound,   // "文件夹不存在": creating a file in a folder that is not there
  badPath,          // "路径不正确"
  nameTooLong,      // "文件名太长"
  accessDenied,     // "没有访问权限"
  readOnlyDisk,     // "磁盘是只读的"
  inUse,            // "文件正被另一个程序使用"
  isDirectory,      // "这是一个文件夹，不是文件"
  notRegularFile,   // a device, a pipe, a socket: nothing a text file can be read from
  tooLarge,         // more than the memory can hold as a text
  diskFull,         // "磁盘空间不足"
  endOfFile,        // "已到文件末尾"
  notOpen,          // "文件没有打开"
  incompleteWrite,  // "文件没有写完整": the system took fewer bytes and gave no reason
  other,            // none of these: the system's own text is the reason
};

class CFileException : public std::exception {
 public:
  enum Cause {
    none, generic, fileNotFound, badPath, accessDenied, isDirectory, diskFull, endOfFile,
  };

  CFileException() = default;
  // The program's reason for `error`; with FileError::other, `systemReason` (the
  // system's own text, code-page bytes) is the reason.
  CFileException(FileError error, std::filesystem::path file, std::string systemReason = {});

  // The message the user sees (code-page text, in the program's language): which
  // file, why, and what became of it when the note says.
  std::string GetErrorMessage() const;
  const char* what() const noexcept override { return "file error"; }

  Cause m_cause = none;
  FileError m_error = FileError::other;
  std::filesystem::path m_fileName;
  std::string m_reason;  // the reason the message gives, code-page text
  std::string m_note;    // a sentence after the reason, or nothing; code-page text
};

// The cause a kind of file error belongs to.
CFileException::Cause CauseOf(FileError error);

// A file's name as the user knows it, in code-page text.
std::string FileNameText(const std::filesystem::path& file);

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,
    typeBinary = 0x8000,
  };

  CFile() = default;
  ~CFile();  // closes the file without reporting
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens (or with modeCreate creates or truncates) a regular file. Anything else (a
  // folder, a device, a pipe) is refused without waiting on it. On failure returns
  // false and, when given, fills `error`.
  bool Open(const std::filesystem::path& path, unsigned flags, CFileException* error = nullptr);
  bool IsOpen() const;
  // The file's size in bytes when it was opened.
  std::uint64_t GetLength() const { return m_length; }
  // Reads up to `count` bytes; returns how many (0 at the end). Throws CFileException
  // when the file is not open or the read fails.
  unsigned Read(void* buffer, unsigned count);
  // Writes all `count` bytes or throws CFileException: a write the system takes only
  // part of is carried on, and one it refuses is an error, wherever in the file.
  void Write(const void* buffer, unsigned count);
  // Ends the file after its first `length` bytes; where it reads or writes next stays.
  void SetLength(std::uint64_t length);
  // Has the system put everything written on the disk (fsync, FlushFileBuffers).
  void Flush();
  // Closes the file. Throws CFileException when the system reports on closing that
  // written data could not be stored; the destructor closes without reporting.
  void Close();
  // Closes the file without reporting anything.
  void CloseQuietly() noexcept;

  const std::filesystem::path& GetFilePath() const { return m_path; }

  // The steps of a safe save, for WriteWholeFile. Those that can fail throw
  // CFileException.
  //
  // The file whose content a save to `target` replaces: `target` itself, or the file a
  // symbolic link leads to. Refuses a folder, a device or pipe and a file this process
  // may not write.
  static std::filesystem::path ReplacementTarget(const std::filesystem::path& target);
  // How many names (hard links) the file has; 1 where the system cannot tell.
  static unsigned LinkCount(const std::filesystem::path& file);
  // What a new file of this program's in a folder is for: the new content of a file,
  // or a copy of the old content that only the user may read.
  enum class NewFileKind { content, copy };
  // Creates and opens for writing a new file of a name of its own in `folder`:
  // ".tarvik-" and eight hexadecimal digits, then ".tmp" (".bak" for a copy), hidden
  // where names beginning with a dot are. A failure is reported as one with `file`,
  // the file the new one is for.
  void OpenNewIn(const std::filesystem::path& folder, NewFileKind kind,
                 const std::filesystem::path& file);
  // Gives this new file what the file `like` has that the system gives no new file:
  // its owner and group and its permissions (its extended attributes, ACLs among
  // them, on Linux). False when some of it cannot be given (another user's file), so
  // that the new file cannot take `like`'s place without changing it.
  bool TakeOwnerAndPermissionsOf(const std::filesystem::path& like);
  // Puts the closed file `from` in the place of `to` in one step: a reader sees the
  // old content or the new, never a part.
  static void Replace(const std::filesystem::path& from, const std::filesystem::path& to);
  // Removes `path`, if it is there; says nothing either way.
  static void Remove(const std::filesystem::path& path) noexcept;

 private:
  // The two calls of the system that Write and OpenNewIn are written over, in each
  // system's file (posix/File.cpp, windows/File.cpp).
  //
  // One write of the system's, of up to `count` bytes: returns how many it took (0
  // when it took none and gave no reason) or throws CFileException.
  unsigned WriteSome(const char* bytes, unsigned count);
  // Creates and opens for writing a file of the name `path`, which no file may have
  // yet; `onlyTheUser` makes it one only the user may read and write. False when a
  // file has that name; any other failure throws, as one with `file`.
  bool CreateNew(const std::filesystem::path& path, bool onlyTheUser,
                 const std::filesystem::path& file);

  std::filesystem::path m_path;
  std::intptr_t m_handle = -1;  // the backend's file handle
  std::uint64_t m_length = 0;
  std::uint64_t m_position = 0;  // where the next read or write starts
};

// Reads a whole regular file in blocks, every byte as it is (zero bytes too: a UTF-16
// file holds them). `progress` is called after each block with the bytes read so far
// and the file's size; it returns false to stop reading, and then nothing is returned.
// Throws CFileException when the file cannot be opened or read.
// `blockSize` is how many bytes are asked of the file at a time.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;
// By default a block is large enough that a file of megabytes takes a few hundred
// reads, and small enough that progress is told often.
inline constexpr unsigned kReadBlockSize = 256 * 1024;
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         const ReadProgress& progress = {},
                                         unsigned blockSize = kReadBlockSize);

// Makes `bytes` the whole content of `path`, or changes nothing, as careful editors
// save:
// - Where the folder takes a new file and the new file can be all the old one is (one
//   name, its owner and permissions), the bytes go to a new file beside it, are put on
//   the disk, and that file then takes the old one's place in one step.
// - Otherwise (a folder that may not be written, a file of several names or of another
//   user) the old content is first copied aside, beside the file or else in the user's
//   temporary folder, and put on the disk; then the file itself is written, and the
//   copy removed once all of it is on the disk. When that write fails, the old content
//   is put back from the copy; should that fail too, the copy stays and the message
//   says where it is.
// On any failure the CFileException thrown names `path`, and the old file is as it was
// unless its note says otherwise.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// A test's say in the writes of CFile, to show what a full or failing disk does
// wherever in a file it happens. Before each write the system is asked for, the hook
// is told where in the file it starts and how many bytes it asks for; it answers how
// many of them the system takes (fewer makes a short write; 0 fails it as a full disk
// does). No hook: the system alone answers.
namespace filefaults {
using WriteHook = std::function<unsigned(std::uint64_t offset, unsigned count)>;
void SetWriteHook(WriteHook hook);
const WriteHook& CurrentWriteHook();
}  // namespace filefaults
