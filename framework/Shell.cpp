// Which web addresses the program opens, and the test's hook in place of the desktop.
#include "framework/Shell.h"

#include <algorithm>

#include "framework/backend/Backend.h"
#include "framework/testing/Hooks.h"
#include "framework/Wnd.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  return text.size() >= lowerPrefix.size() &&
         std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(), [](char lower, char c) {
           return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
         });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters of a written web address (RFC 3986: unreserved, reserved and the "%"
// of an escape). Space, '"', '<', '>', '\\', '^', '`', '{', '|', '}', control
// characters and bytes beyond ASCII are not among them.
bool IsAddressCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c)) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// Every "%" starts an escape of two hex digits.
bool EscapesAreWhole(std::string_view url) {
  for (std::size_t at = url.find('%'); at != std::string_view::npos; at = url.find('%', at + 1)) {
    if (at + 2 >= url.size() || !IsHexDigit(url[at + 1]) || !IsHexDigit(url[at + 2])) return false;
  }
  return true;
}

// The authority ("user@host:port") names a host, and a port when there is one is digits.
bool NamesHost(std::string_view authority) {
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    // An IPv6 address in brackets, then perhaps a port.
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    authority.remove_prefix(close + 1);
    if (authority.empty()) return true;
    if (authority.front() != ':') return false;
    authority.remove_prefix(1);
    return std::all_of(authority.begin(), authority.end(), IsDigit);
  }
  const std::size_t colon = host.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (!std::all_of(port.begin(), port.end(), IsDigit)) return false;
    host = host.substr(0, colon);
  }
  return !host.empty() && host.find_first_of("[]") == std::string_view::npos;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  std::size_t authorityStart = 0;
  if (StartsWithNoCase(url, "http://")) {
    authorityStart = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    authorityStart = 8;
  } else {
    return false;
  }
  if (!std::all_of(url.begin(), url.end(), IsAddressCharacter) || !EscapesAreWhole(url)) return false;
  const std::string_view rest = url.substr(authorityStart);
  return NamesHost(rest.substr(0, rest.find_first_of("/?#")));
}

bool OpenUrl(CWnd* owner, const std::string& url, int showCommand) {
  if (!IsWebAddress(url)) return false;
  const WindowHandle ownerWindow = owner != nullptr ? owner->m_hWnd : nullptr;
  // Copied: the hook may set another one while it runs.
  if (const hooks::OpenUrlHook hook = hooks::CurrentOpenUrlHook()) {
    hook(hooks::OpenUrlRequest{url, showCommand, ownerWindow != nullptr});
    return true;
  }
  return backend::OpenInBrowser(ownerWindow, url, showCommand);
}
