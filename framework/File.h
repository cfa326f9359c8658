// CFile (a file of raw bytes) and CFileException (what a failed file operation throws).
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

class CFileException : public std::exception {
 public:
  enum Cause {
    none, generic, fileNotFound, badPath, accessDenied, isDirectory, diskFull, endOfFile,
  };

  CFileException() = default;
  CFileException(Cause cause, std::filesystem::path file, std::string reason);

  // The message the user sees (code-page text, in the program's language): which
  // file, and the system's reason.
  std::string GetErrorMessage() const;
  const char* what() const noexcept override { return "file error"; }

  Cause m_cause = none;
  std::filesystem::path m_fileName;
  std::string m_reason;  // the system's reason, code-page text
};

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
  ~CFile();  // closes the file
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens (or with modeCreate creates or truncates) the file. On failure returns false
  // and, when given, fills `error`.
  bool Open(const std::filesystem::path& path, unsigned flags, CFileException* error = nullptr);
  bool IsOpen() const;
  // Reads up to `count` bytes; returns how many (0 at the end). Throws CFileException
  // when the file is not open or the read fails.
  unsigned Read(void* buffer, unsigned count);
  // Writes all `count` bytes or throws CFileException.
  void Write(const void* buffer, unsigned count);
  // Closes the file. Throws CFileException when the system reports on closing that
  // written data could not be stored; the destructor closes without reporting.
  void Close();

  const std::filesystem::path& GetFilePath() const { return m_path; }

 private:
  std::filesystem::path m_path;
  std::intptr_t m_handle = -1;  // the backend's file handle
};
