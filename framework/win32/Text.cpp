// Text at the boundary between the program (GBK bytes) and Windows (UTF-16), through
// the system's own converters with code page 936 named explicitly, so the program
// reads and writes GBK on a Windows of any locale. A character GBK lacks is held as
// its four-byte code (engine/program_text.h), which the engine's GB18030 tables read
// and write, both ways: nothing typed, pasted or loaded becomes "?".
#include "framework/win32/Win32.h"

#include <algorithm>
#include <optional>

#include "engine/program_text.h"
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

std::string Utf8From(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // UTF-8 can hold every character; a lone surrogate becomes U+FFFD.
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// The GBK bytes of `wide` as Windows' converter makes them, without a "best fit" (a
// character GBK lacks is not made a similar one); nothing when the converter had to
// put "?" for a character.
std::optional<std::string> GbkByWindows(std::wstring_view wide) {
  const int size = static_cast<int>(wide.size());
  constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
  BOOL replaced = FALSE;
  const int length = ::WideCharToMultiByte(kTextCodePage, kFlags, wide.data(), size, nullptr, 0, "?", &replaced);
  if (replaced) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(kTextCodePage, kFlags, wide.data(), size, bytes.data(), length, "?", nullptr);
  return bytes;
}

// The program's text of `wide` a character at a time, on the engine's tables (the
// same GBK as Windows' code page 936, checked code for code, and GB18030's four-byte
// codes for the rest); a surrogate alone becomes "?".
std::string ProgramTextByCharacter(std::wstring_view wide) {
  std::string bytes;
  bytes.reserve(2 * wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t ch = static_cast<char16_t>(wide[i]);
    if (gbk::IsSurrogatePair(wide, i)) {
      ch = 0x10000 + ((ch - 0xD800) << 10 | (static_cast<char16_t>(wide[i + 1]) - 0xDC00));
      ++i;
    }
    unsigned char out[kMaxCharBytes];
    const std::size_t n = WriteProgramChar(ch, out);
    if (n == 0) {
      bytes += '?';
    } else {
      bytes.append(reinterpret_cast<const char*>(out), n);
    }
  }
  return bytes;
}

}  // namespace

std::wstring WideFromGbk(std::string_view gbk) {
  // Windows' converter would take the byte after a lead byte whatever it is. So the
  // text goes to it in the pieces between lead bytes without their trail bytes: each
  // four-byte character is read with the engine's tables, and each broken character
  // shows as U+FFFD, one unit, as on the Qt backend (framework/text/Gbk.h).
  std::size_t unpaired = gbk::FindUnpairedLead(gbk);
  if (unpaired == std::string_view::npos) return WideFrom(kTextCodePage, gbk);
  std::wstring wide;
  std::size_t at = 0;
  for (;;) {
    AppendWide(kTextCodePage, gbk.substr(at, unpaired - at), wide);
    if (unpaired == std::string_view::npos) return wide;
    if (gbk::IsFourByteChar(gbk, unpaired)) {
      const char32_t ch = ReadProgramChar(reinterpret_cast<const unsigned char*>(gbk.data()) + unpaired, 4).ch;
      if (ch >= 0x10000) {
        wide += static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10));
        wide += static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
      } else {
        wide += static_cast<wchar_t>(ch);
      }
      at = unpaired + 4;
    } else {
      wide += L'\uFFFD';
      at = unpaired + 1;
    }
    unpaired = gbk::FindUnpairedLead(gbk, at);
  }
}

std::string GbkFromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  if (std::optional<std::string> bytes = GbkByWindows(wide)) return std::move(*bytes);
  return ProgramTextByCharacter(wide);
}
std::wstring WideFromUtf8(std::string_view utf8) { return WideFrom(CP_UTF8, utf8); }
std::string Utf8FromWide(std::wstring_view wide) { return Utf8From(wide); }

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

bool SystemTextIsUtf8() { return ::GetACP() == CP_UTF8; }
