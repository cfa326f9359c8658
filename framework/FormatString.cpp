/*
 * Both Afx functions load a string by its id and hand it to FormatText, which builds the result in
 * one left-to-right pass.
 */
#include "framework/FormatString.h"

#include "framework/WinApp.h"

std::string FormatText(std::string_view pattern, std::string_view first,
                       std::string_view second) {
  std::string text;
  text.reserve(pattern.size() + first.size() + second.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' before anything else, or at the end, is copied: "%%1" with "x" gives "%x".
    if (pattern[i] == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      text += pattern[i + 1] == '1' ? first : second;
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
