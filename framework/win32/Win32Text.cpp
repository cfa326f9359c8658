// Text at the boundary between the program (GBK bytes) and Windows (UTF-16), through
// the system's own converters with code page 936 named explicitly, so the program
// reads and writes GBK on a Windows of any locale.
#include "framework/win32/Win32.h"

#include <algorithm>

#include "framework/Text.h"

namespace win32 {

namespace {

std::wstring WideFrom(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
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

// How many GBK bytes the character starting at `text[i]` takes, and how many UTF-16
// units it spans.
void MeasureChar(std::wstring_view text, std::size_t i, int& bytes, int& units) {
  units = (IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]))
              ? 2
              : 1;
  // ASCII, and a character beyond the 16-bit range, which GBK holds as one "?".
  if (text[i] < 0x80 || units == 2) {
    bytes = 1;
    return;
  }
  bytes = ::WideCharToMultiByte(kTextCodePage, 0, text.data() + i, units, nullptr, 0, "?",
                                nullptr);
}

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// The bytes with every lead byte that has no trail byte (at the end, or before a byte
// that cannot follow it) turned into "?". Windows' converter would take the next byte
// with a lead byte whatever it is.
std::string WithBadBytesMarked(std::string_view gbk) {
  std::string bytes;
  bytes.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (IsLeadByte(byte) && i + 1 < gbk.size() &&
        IsTrailByte(static_cast<unsigned char>(gbk[i + 1]))) {
      bytes += gbk[i];
      bytes += gbk[++i];
    } else if (IsLeadByte(byte)) {
      bytes += '?';
    } else {
      bytes += gbk[i];
    }
  }
  return bytes;
}

bool HasBadBytes(std::string_view gbk) {
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (!IsLeadByte(byte)) continue;  // ASCII, 0x80 (the euro sign) and 0xFF stand alone
    if (i + 1 >= gbk.size() || !IsTrailByte(static_cast<unsigned char>(gbk[i + 1]))) return true;
    ++i;
  }
  return false;
}

// A character beyond the 16-bit range (two UTF-16 units) is one character, and one
// "?" in GBK; Windows' converter would make a "?" of each unit.
std::wstring WithPairsAsOneUnit(std::wstring_view wide) {
  std::wstring units;
  units.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1])) {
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
  if (HasBadBytes(gbk)) return WideFrom(kTextCodePage, WithBadBytesMarked(gbk));
  return WideFrom(kTextCodePage, gbk);
}

std::string GbkFromWide(std::wstring_view wide) {
  if (HasPairs(wide)) return BytesFrom(kTextCodePage, WithPairsAsOneUnit(wide));
  return BytesFrom(kTextCodePage, wide);
}
std::wstring WideFromUtf8(std::string_view utf8) { return WideFrom(CP_UTF8, utf8); }
std::string Utf8FromWide(std::wstring_view wide) { return BytesFrom(CP_UTF8, wide); }

int ByteOffsetFromCharOffset(std::wstring_view text, int charOffset) {
  int bytes = 0;
  std::size_t i = 0;
  while (i < text.size() && static_cast<int>(i) < charOffset) {
    int charBytes = 0;
    int units = 0;
    MeasureChar(text, i, charBytes, units);
    bytes += charBytes;
    i += static_cast<std::size_t>(units);
  }
  return bytes;
}

int UnitsWithinBytes(std::wstring_view text, int byteCount) {
  int bytes = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    int charBytes = 0;
    int units = 0;
    MeasureChar(text, i, charBytes, units);
    if (bytes + charBytes > byteCount) break;
    bytes += charBytes;
    i += static_cast<std::size_t>(units);
  }
  return static_cast<int>(i);
}

int CharOffsetFromByteOffset(std::wstring_view text, int byteOffset) {
  int bytes = 0;
  std::size_t i = 0;
  while (i < text.size() && bytes < byteOffset) {
    int charBytes = 0;
    int units = 0;
    MeasureChar(text, i, charBytes, units);
    bytes += charBytes;
    i += static_cast<std::size_t>(units);
  }
  return static_cast<int>(i);
}

}  // namespace win32

std::string GbkFromUtf8(std::string_view utf8) {
  return win32::GbkFromWide(win32::WideFromUtf8(utf8));
}

std::string Utf8FromGbk(std::string_view gbk) {
  return win32::Utf8FromWide(win32::WideFromGbk(gbk));
}
