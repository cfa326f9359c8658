// The boundaries to the platform: text, clipboard, web addresses and the link colour.
#include <gtest/gtest.h>

#include "framework/Clipboard.h"
#include "framework/testing/Hooks.h"
#include "framework/Shell.h"
#include "framework/Text.h"
#include "framework/Types.h"
#include "framework/Wnd.h"
#include "framework/testing/Driver.h"

namespace {

TEST(TextBoundary, GbkAndUtf8) {
  struct Case {
    const char* utf8;
    const char* gbk;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09 ,\r\n", "AZaz09 ,\r\n"},
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"，。", "\xA3\xAC\xA1\xA3"},
      {"€", "\x80"},  // code page 936's euro sign
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkFromUtf8(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8) << c.utf8;
  }
  // A character GBK lacks is its GB18030 four-byte code, both ways.
  EXPECT_EQ(GbkFromUtf8("a😀b\u0E01"), "a\x94\x39\xFC\x36" "b\x81\x32\xCE\x39");
  EXPECT_EQ(Utf8FromGbk("a\x94\x39\xFC\x36" "b\x81\x32\xCE\x39"), "a😀b\u0E01");
  // A byte that is no character, a lead byte without its trail byte at the end
  // included, goes out as the replacement character, U+FFFD, which comes back as that
  // character (its four-byte code).
  const std::string replacement = "\x84\x31\xA4\x37";
  const std::pair<std::string, std::string> bytes[] = {
      {"ab\x81", "ab" + replacement},
      {"\xD6", replacement},
      {"\xD6\xD0\xC4", "\xD6\xD0" + replacement},
      {"\x81\x30", replacement + "0"},
      {"\xD6\xD0", "\xD6\xD0"},
  };
  for (const auto& [in, out] : bytes) EXPECT_EQ(GbkFromUtf8(Utf8FromGbk(in)), out) << in;
}

TEST(Clipboard, PlainTextInGbk) {
  {
    CClipboard clipboard(nullptr);
    ASSERT_TRUE(clipboard.IsOpen());
    EXPECT_TRUE(clipboard.Empty());
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
    EXPECT_TRUE(clipboard.SetText(GbkFromUtf8("中\r\nA")));
  }
  EXPECT_EQ(Driver::ClipboardText(), GbkFromUtf8("中\r\nA"));
  Driver::SetClipboardText("xyz");
  EXPECT_EQ(CClipboard(nullptr).GetText(), "xyz");
  // What another program puts there in Unicode reaches the program as GBK bytes.
  Driver::SetClipboardText(GbkFromUtf8("粘贴"));
  EXPECT_EQ(CClipboard(nullptr).GetText(), GbkFromUtf8("粘贴"));
  Driver::SetClipboardImage();
  EXPECT_EQ(CClipboard(nullptr).GetText(), std::nullopt);
  EXPECT_EQ(Driver::ClipboardText(), "");
}

// Only web addresses are handed to the desktop; anything else is refused before.
TEST(OpenUrl, OnlyHttpAndHttpsAddresses) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://tarvik.example.org/", true},
      {"http://example.org/a?b=c", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"https://", false},
      {"example.org", false},
      {"", false},
      {"--help", false},
      {"https://exa mple.org/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<hooks::OpenUrlRequest> requests;
    hooks::SetOpenUrlHook([&](const hooks::OpenUrlRequest& r) { requests.push_back(r); });
    EXPECT_EQ(OpenUrl(nullptr, c.url, SW_SHOWMAXIMIZED), c.opened);
    ASSERT_EQ(requests.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(requests[0].url, c.url);
      EXPECT_EQ(requests[0].showCommand, SW_SHOWMAXIMIZED);
      EXPECT_FALSE(requests[0].hasOwner);
    }
  }
  hooks::SetOpenUrlHook({});
}

// The desktop's link colour is kept where it reads as text on the face colour; a pale
// one (Wine's light theme gives COLOR_HOTLIGHT as 224,224,224 on 245,245,245) gives
// way to a blue that does, light on a dark face.
TEST(LinkColor, TheDesktopsUnlessItWouldNotStandOut) {
  struct Case {
    ColorRef link, face, drawn;
  };
  const Case cases[] = {
      {MakeRgb(0, 102, 204), MakeRgb(240, 240, 240), MakeRgb(0, 102, 204)},
      {MakeRgb(0, 0, 200), MakeRgb(212, 208, 200), MakeRgb(0, 0, 200)},
      {MakeRgb(224, 224, 224), MakeRgb(245, 245, 245), MakeRgb(0, 0, 255)},
      {MakeRgb(245, 245, 245), MakeRgb(245, 245, 245), MakeRgb(0, 0, 255)},
      {MakeRgb(153, 204, 255), MakeRgb(32, 32, 32), MakeRgb(153, 204, 255)},
      {MakeRgb(0, 0, 128), MakeRgb(32, 32, 32), MakeRgb(153, 204, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.link << " on " << c.face);
    EXPECT_EQ(ReadableLinkColor(c.link, c.face), c.drawn);
  }
}

}  // namespace
