// Opening a web address: the shell's "open" verb hands it to the user's browser.
#include "framework/win32/Win32.h"

#include <algorithm>

#include "framework/Hooks.h"
#include "framework/Shell.h"
#include "framework/Wnd.h"

using namespace win32;

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower;
         });
}

// A web address of the http or https scheme, written as a browser expects it: no
// spaces, quotes or control characters, which a browser's registered command line
// could take for something else.
bool IsWebAddress(std::string_view url) {
  std::size_t host = 0;
  if (StartsWithNoCase(url, "http://")) {
    host = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    host = 8;
  } else {
    return false;
  }
  if (host >= url.size() || url[host] == '/') return false;  // no host
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || c == '"';
  });
}

}  // namespace

bool OpenUrl(CWnd* owner, const std::string& url, int showCommand) {
  if (!IsWebAddress(url)) return false;
  if (const hooks::OpenUrlHook& hook = hooks::CurrentOpenUrlHook()) {
    hook(hooks::OpenUrlRequest{url, showCommand, owner != nullptr && owner->m_hWnd != nullptr});
    return true;
  }
  HWND hwnd = owner != nullptr ? Hwnd(owner->m_hWnd) : nullptr;
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      hwnd, L"open", WideFromGbk(url).c_str(), nullptr, nullptr, showCommand));
  return result > 32;
}
