// Text at the boundary between the program (GBK bytes) and Windows (UTF-16), through
// the system's own converters with code page 936 named explicitly, so the program
// reads and writes GBK on a Windows of any locale.
#include "framework/win32/Win32.h"

#include <algorithm>

#include "framework/Text.h"
#include "framework/text/Gbk.h"

namespace win32 {

namespace {

// Appends what `codePage` makes of `bytes` to `wide`.
void AppendWide(UINT codePage, std::string_view bytes, std::wstring& wide) {
  if (bytes.empty()) return;
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  const std::size_t at = wide.size();
  wide.resize(at + static_cast<std::size_t>(length));
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data() + at, length);
}

std::wstring WideFrom(UINT codePage, std::string_view bytes) {
  std::wstring wide;
  AppendWide(codePage, bytes, wide);
  return wide;
}

std::string BytesFrom(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // UTF-8 can hold every character (a lone surrogate becomes U+FFFD); GBK puts "?" for
  // what it cannot hold.
  const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
  const int length =
      ::WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, fallback, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, fallback, nullptr);
  return bytes;
}

// A character beyond the 16-bit range (two UTF-16 units) is one character, and one
// "?" in GBK; Windows' converter would make a "?" of each unit.
std::wstring WithPairsAsOneUnit(std::wstring_view wide) {
  std::wstring units;
  units.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (gbk::IsSurrogatePair(wide, i)) {
      units += L'?';
      ++i;
    } else {
      units += wide[i];
    }
  }
  return units;
}

bool HasPairs(std::wstring_view wide) {
  return std::any_of(wide.begin(), wide.end(), [](wchar_t unit) { return IS_HIGH_SURROGATE(unit); });
}

}  // namespace

std::wstring WideFromGbk(std::string_view gbk) {
  // Windows' converter would take the byte after a lead byte whatever it is. So the
  // text goes to it in the pieces between broken characters, and each broken
  // character shows as U+FFFD, one unit, as on the Qt backend (framework/text/Gbk.h).
  std::size_t broken = gbk::FindBrokenChar(gbk);
  if (broken == std::string_view::npos) return WideFrom(kTextCodePage, gbk);
  std::wstring wide;
  std::size_t at = 0;
  for (;;) {
    AppendWide(kTextCodePage, gbk.substr(at, broken - at), wide);
    if (broken == std::string_view::npos) return wide;
    wide += L'\uFFFD';
    at = broken + 1;
    broken = gbk::FindBrokenChar(gbk, at);
  }
}

std::string GbkFromWide(std::wstring_view wide) {
  if (HasPairs(wide)) return BytesFrom(kTextCodePage, WithPairsAsOneUnit(wide));
  return BytesFrom(kTextCodePage, wide);
}
std::wstring WideFromUtf8(std::string_view utf8) { return WideFrom(CP_UTF8, utf8); }
std::string Utf8FromWide(std::wstring_view wide) { return BytesFrom(CP_UTF8, wide); }

// The n-th character of a UTF-16 text is the n-th character of its GBK text.
int ByteOffsetFromCharOffset(std::wstring_view text, int charOffset) {
  if (charOffset <= 0) return 0;
  const std::size_t chars = gbk::CharIndexOfUnit(text, static_cast<std::size_t>(charOffset));
  return static_cast<int>(gbk::ByteOffsetOfChar(GbkFromWide(text), chars));
}

int CharOffsetFromByteOffset(std::wstring_view text, int byteOffset) {
  if (byteOffset <= 0) return 0;
  const std::size_t chars = gbk::CharIndexOfByte(GbkFromWide(text), static_cast<std::size_t>(byteOffset));
  return static_cast<int>(gbk::UnitIndexOfChar(text, chars));
}

}  // namespace win32

std::string GbkFromUtf8(std::string_view utf8) {
  return win32::GbkFromWide(win32::WideFromUtf8(utf8));
}

std::string Utf8FromGbk(std::string_view gbk) {
  return win32::Utf8FromWide(win32::WideFromGbk(gbk));
}
