// What tarvik-cli needs of its platform: files and standard input read in blocks,
// standard output and error written as bytes (no line-end translation on Windows), and
// the encoding of the user's locale.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/encoding.h"

namespace cli {

// Puts the standard streams into binary mode (Windows writes CR LF for LF otherwise).
void UseBinaryStreams();

// A file or standard input ("-"), read in blocks.
class Input {
 public:
  // Opens `name`; on failure, Error() says why.
  explicit Input(const std::string& name);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // The name as messages give it: "standard input" for "-".
  const std::string& Name() const { return shown_; }
  // Appends up to `size` bytes to `buffer`; returns how many, 0 at the end or on an
  // error (then Error() is not empty).
  std::size_t Read(std::string& buffer, std::size_t size);
  const std::string& Error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  bool standardInput_ = false;
  std::string shown_;
  std::string error_;
};

// Writes `bytes` to standard output; false when it cannot (a full disk, a closed pipe).
bool WriteOut(std::string_view bytes);
bool FlushOut();
void WriteError(std::string_view line);

// The encoding of the user's locale: nl_langinfo(CODESET) on Linux (a C or POSIX
// locale counts as UTF-8), the ANSI code page (GetACP) on Windows. nullopt for an
// encoding tarvik-cli does not know; `name` then says which it is.
std::optional<Encoding> LocaleEncoding(std::string& name);

}  // namespace cli
