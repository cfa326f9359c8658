/*
 * Fills numbered placeholders in a pattern in one pass from left to right. The functions taking a
 * string id load the pattern first, and all of them end in the overload that takes a list.
 */
#include "framework/FormatString.h"

#include "framework/WinApp.h"

std::string FormatText(std::string_view pattern, std::string_view first,
                       std::string_view second) {
  return FormatText(pattern, {first, second});
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> texts) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // "%1" gives '1' - '1' = 0, the first text. A character below '1' wraps to a huge number, and
    // a final '%' gets texts.size(), so both fail the test below and stay as written.
    const auto n = i + 1 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - '1') : texts.size();
    if (pattern[i] == '%' && n < texts.size()) {
      text += texts.begin()[n];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string AfxFormatString1(unsigned id, std::string_view first) {
  return FormatText(LoadResourceString(id), first);
}

std::string AfxFormatString2(unsigned id, std::string_view first, std::string_view second) {
  return FormatText(LoadResourceString(id), first, second);
}

std::string AfxFormatString(unsigned id, std::initializer_list<std::string_view> inserts) {
  return FormatText(LoadResourceString(id), inserts);
}
