// Code pages 936 and 950 as Windows has them: the engine's gbk and big5, code for code
// and character for character, against MultiByteToWideChar and WideCharToMultiByte
// (under Wine on our machines). Built for Windows only.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/encoding.h"

namespace {

struct CodePage {
  UINT number;
  Encoding encoding;
  // The private-use character Windows writes as 0xFF, a byte it reads as that
  // character only when not asked for valid characters (MB_ERR_INVALID_CHARS): no
  // character, as in Tarvik, Python and glibc; Tarvik writes no code for it.
  char32_t byteFF;
};

constexpr CodePage kCodePages[] = {{936, Encoding::kGbk, 0xF8F5}, {950, Encoding::kBig5, 0xF8F8}};

// The character Windows reads from `bytes`, or 0 when they are no one character.
char32_t WindowsChar(UINT codePage, const char* bytes, int size) {
  wchar_t wide[4];
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, wide, 4);
  return n == 1 ? wide[0] : 0;
}

TEST(WindowsCodePages, EveryCodeReadsAsWindowsReadsIt) {
  for (const CodePage& page : kCodePages) {
    unsigned differences = 0;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
      const bool pair = code > 0xFF;
      if (pair && (code >> 8) < 0x81) continue;
      const char bytes[2] = {static_cast<char>(pair ? code >> 8 : code), static_cast<char>(code)};
      const int size = pair ? 2 : 1;
      const char32_t windows = WindowsChar(page.number, bytes, size);
      const CharRead r = ReadChar(page.encoding, reinterpret_cast<const unsigned char*>(bytes), size);
      const char32_t ours = r.status == ReadStatus::kChar && r.length == size ? r.ch : 0;
      // Windows reads the zero byte as U+0000, which its check cannot tell from none.
      if (code == 0) continue;
      if (ours != windows && ++differences <= 10) {
        ADD_FAILURE() << "code page " << page.number << " code " << std::hex << code << ": Windows U+"
                      << static_cast<unsigned>(windows) << ", Tarvik U+" << static_cast<unsigned>(ours);
      }
    }
    EXPECT_EQ(differences, 0u) << "code page " << page.number;
  }
}

TEST(WindowsCodePages, EveryCharacterIsWrittenAsWindowsWritesIt) {
  for (const CodePage& page : kCodePages) {
    unsigned differences = 0;
    for (char32_t ch = 1; ch <= 0xFFFF; ++ch) {
      if ((ch >= 0xD800 && ch < 0xE000) || ch == page.byteFF) continue;
      const wchar_t wide[1] = {static_cast<wchar_t>(ch)};
      char bytes[4];
      BOOL usedDefault = FALSE;
      int n = WideCharToMultiByte(page.number, WC_NO_BEST_FIT_CHARS, wide, 1, bytes, 4, nullptr, &usedDefault);
      if (usedDefault) n = 0;
      unsigned char ours[kMaxCharBytes];
      const std::size_t m = WriteChar(page.encoding, ch, ours);
      const std::string windowsBytes(bytes, static_cast<std::size_t>(n > 0 ? n : 0));
      const std::string ourBytes(reinterpret_cast<const char*>(ours), m);
      if (windowsBytes != ourBytes && ++differences <= 10) {
        ADD_FAILURE() << "code page " << page.number << " U+" << std::hex << static_cast<unsigned>(ch)
                      << ": Windows writes " << windowsBytes.size() << " bytes, Tarvik " << ourBytes.size();
      }
    }
    EXPECT_EQ(differences, 0u) << "code page " << page.number;
  }
}

}  // namespace
