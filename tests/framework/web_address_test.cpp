// Which addresses the program hands to the desktop's browser: one rule for every
// backend, checked before a test's hook or the desktop sees the address.
#include <gtest/gtest.h>

#include "framework/Shell.h"

namespace {

// The rule works as a list of what may pass: a known scheme, a host that is not empty, and address
// characters throughout. One failing part refuses the whole address, and nothing is repaired or
// cut off.
TEST(WebAddress, OnlyHttpAndHttpsWithAHostAndAddressCharacters) {
  struct Case {
    const char* name;
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https with a path", "https://tarvik.example.org/", true},
      {"http with a query and a fragment", "http://example.org/a?b=c&d=e#f", true},
      {"scheme in capitals", "HTTPS://EXAMPLE.ORG", true},
      {"port", "http://example.org:8080/", true},
      {"user before the host", "https://user@example.org/", true},
      {"bracketed IPv6 host and port", "http://[::1]:80/", true},
      {"whole escapes", "https://example.org/%E4%B8%AD", true},
      {"file scheme", "file:///etc/passwd", false},
      {"script scheme", "javascript:alert(1)", false},
      {"other scheme", "ftp://example.org/", false},
      {"scheme without slashes", "http:example.org", false},
      {"no scheme", "example.org", false},
      {"empty", "", false},
      {"an option", "--help", false},
      {"no host", "https://", false},
      {"path but no host", "https:///etc/passwd", false},
      {"query but no host", "https://?a=b", false},
      {"port but no host", "https://:80/", false},
      {"port that is not digits", "https://example.org:x/", false},
      {"empty brackets", "http://[]/", false},
      {"space", "https://exa mple.org/", false},
      {"quote that would end an argument", "https://example.org/\" --x", false},
      {"tab", "https://example.org/\t", false},
      {"line break", "https://example.org/\r\nx", false},
      {"angle brackets", "https://example.org/<x>", false},
      {"backslash", "https://example.org\\..\\x", false},
      {"pipe", "https://example.org/|x", false},
      {"byte beyond ASCII", "https://example.org/\xD6\xD0", false},
      {"escape cut short at the end", "https://example.org/%4", false},
      {"escape of no hex digits", "https://example.org/%zz", false},
  };
  // The case name is printed on failure, since the bare true or false would not tell which address
  // was judged wrongly.
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.accepted) << c.name;
}

}  // namespace
