// The system's encoding on a POSIX system: the character set of the locale the
// environment names (the toolkit sets it at start-up, as Qt's application does).
#include <langinfo.h>

#include <string_view>

#include "framework/Text.h"

bool SystemTextIsUtf8() {
  const std::string_view codeset = ::nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "utf8" || codeset == "UTF8";
}
