// The console on a POSIX system: a terminal reads UTF-8.
#include <cstdio>
#include <string>

#include "framework/CommandLine.h"
#include "framework/Text.h"

void AfxWriteConsoleText(const std::string& text, bool toStandardError) {
  const std::string utf8 = Utf8FromGbk(text);
  std::FILE* stream = toStandardError ? stderr : stdout;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}
