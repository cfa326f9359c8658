// The platform side of tarvik-cli: C streams in binary mode, and the locale's encoding.

#include "cli/cli_io.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#endif

namespace cli {

void UseBinaryStreams() {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

Input::Input(const std::string& name) {
  if (name == "-") {
    file_ = stdin;
    standardInput_ = true;
    shown_ = "standard input";
    return;
  }
  shown_ = name;
  errno = 0;
  file_ = std::fopen(name.c_str(), "rb");
  if (file_ == nullptr) error_ = std::strerror(errno != 0 ? errno : ENOENT);
}

Input::~Input() {
  if (file_ != nullptr && !standardInput_) std::fclose(file_);
}

std::size_t Input::Read(std::string& buffer, std::size_t size) {
  const std::size_t start = buffer.size();
  buffer.resize(start + size);
  errno = 0;
  const std::size_t n = std::fread(buffer.data() + start, 1, size, file_);
  buffer.resize(start + n);
  // A folder opens on Linux and fails only when read.
  if (n == 0 && std::ferror(file_)) error_ = std::strerror(errno != 0 ? errno : EIO);
  return n;
}

bool WriteOut(std::string_view bytes) {
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

bool FlushOut() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void WriteError(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

std::optional<Encoding> LocaleEncoding(std::string& name) {
#if defined(_WIN32)
  const UINT codePage = GetACP();
  name = "code page " + std::to_string(codePage);
  switch (codePage) {
    case 936: return Encoding::kGbk;
    case 950: return Encoding::kBig5;
    case 54936: return Encoding::kGb18030;
    case 65001: return Encoding::kUtf8;
    default: return std::nullopt;
  }
#else
  std::setlocale(LC_CTYPE, "");
  name = nl_langinfo(CODESET);
  // A C or POSIX locale names ASCII: it counts as UTF-8, which holds it. GB2312 is a
  // part of GBK.
  if (name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") return Encoding::kUtf8;
  if (name == "GB2312" || name == "EUC-CN") return Encoding::kGbk;
  return FindEncoding(name);
#endif
}

}  // namespace cli
