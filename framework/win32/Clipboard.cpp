// The clipboard: plain text goes out as CF_TEXT, the GBK bytes as they are, marked
// with the Chinese (Simplified) locale so that Windows derives the Unicode text of
// other programs with code page 936 on a system of any language. A text that holds a
// character GBK lacks (a four-byte code, which code page 936 cannot read) goes out as
// CF_UNICODETEXT too, made at the program's own boundary. Coming in, a CF_TEXT
// that a program put there as such in code page 936 (ours, from any box) is taken as
// the bytes it holds, so that Copy and Paste keep every byte, a broken character's
// too, which the Unicode text cannot hold. Any other text comes as the Unicode text,
// converted with code page 936 as typed text is: the CF_TEXT that Windows would derive
// for a Unicode program's text uses the code page of that text's locale, which on a
// system of another language cannot hold Chinese.
#include "framework/win32/Win32.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "framework/Clipboard.h"
#include "framework/Wnd.h"
#include "framework/text/Gbk.h"

using namespace win32;

namespace {

constexpr LCID kTextLocale = MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);

// A shareable block holding `size` bytes from `data` and `zeros` zero bytes after
// them, or null.
HGLOBAL BlockWith(const void* data, std::size_t size, std::size_t zeros = 0) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size + zeros);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(::GlobalLock(block));
  if (bytes == nullptr) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, data, size);
  std::memset(bytes + size, 0, zeros);
  ::GlobalUnlock(block);
  return block;
}

// A shareable block holding `text` and its terminating zero, or null.
HGLOBAL TextBlock(std::string_view text) { return BlockWith(text.data(), text.size(), 1); }

// The Unicode text of `text` with its terminating zero, when it holds a character
// that Windows could not derive from the bytes; else null, and no need of one.
HGLOBAL UnicodeBlockIfNeeded(std::string_view text, bool& failed) {
  failed = false;
  bool fourBytes = false;
  for (std::size_t at = gbk::FindUnpairedLead(text); at != std::string_view::npos;
       at = gbk::FindUnpairedLead(text, at + 1)) {
    if (gbk::IsFourByteChar(text, at)) {
      fourBytes = true;
      break;
    }
  }
  if (!fourBytes) return nullptr;
  const std::wstring wide = WideFromGbk(text);
  HGLOBAL block = BlockWith(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t));
  failed = block == nullptr;
  return block;
}

// Hands `block` to the clipboard, which owns it from then on; frees it on failure.
bool Put(UINT format, HGLOBAL block) {
  if (block == nullptr) return false;
  if (::SetClipboardData(format, block) != nullptr) return true;
  ::GlobalFree(block);
  return false;
}

}  // namespace

CClipboard::CClipboard(CWnd* owner)
    : m_open(::OpenClipboard(owner != nullptr ? Hwnd(owner->m_hWnd) : nullptr) != FALSE) {}

CClipboard::~CClipboard() {
  if (m_open) ::CloseClipboard();
}

bool CClipboard::Empty() { return m_open && ::EmptyClipboard() != FALSE; }

bool CClipboard::ReplaceWithText(CWnd* owner, std::string_view text) {
  // The text with its terminating zero, and its locale, made while the clipboard
  // still holds what it held.
  HGLOBAL bytes = TextBlock(text);
  HGLOBAL locale = BlockWith(&kTextLocale, sizeof kTextLocale);
  bool unicodeFailed = false;
  HGLOBAL unicode = UnicodeBlockIfNeeded(text, unicodeFailed);
  const auto freeBlocks = [&] {
    if (bytes != nullptr) ::GlobalFree(bytes);
    if (locale != nullptr) ::GlobalFree(locale);
    if (unicode != nullptr) ::GlobalFree(unicode);
  };
  if (bytes == nullptr || locale == nullptr || unicodeFailed) {
    freeBlocks();
    return false;
  }
  CClipboard clipboard(owner);
  if (!clipboard.IsOpen() || !clipboard.Empty()) {
    freeBlocks();
    return false;
  }
  // From here the clipboard owns each block it takes; Put frees one it refuses. The
  // bytes go first: Paste takes them back when they are listed before the Unicode text.
  const bool put = Put(CF_TEXT, std::exchange(bytes, nullptr));
  if (put) Put(CF_LOCALE, std::exchange(locale, nullptr));
  if (put && unicode != nullptr) Put(CF_UNICODETEXT, std::exchange(unicode, nullptr));
  freeBlocks();
  return put;
}

bool CClipboard::SetText(std::string_view text) {
  if (!m_open) return false;
  bool unicodeFailed = false;
  HGLOBAL unicode = UnicodeBlockIfNeeded(text, unicodeFailed);
  if (unicodeFailed || !Put(CF_TEXT, TextBlock(text))) {
    if (unicode != nullptr) ::GlobalFree(unicode);
    return false;
  }
  Put(CF_LOCALE, BlockWith(&kTextLocale, sizeof kTextLocale));
  if (unicode != nullptr) Put(CF_UNICODETEXT, unicode);
  return true;
}

namespace {

// The Unicode text up to its zero, or up to the end of a block that lacks one.
std::optional<std::string> UnicodeText() {
  HGLOBAL block = ::GetClipboardData(CF_UNICODETEXT);
  if (block == nullptr) return std::nullopt;
  const auto* units = static_cast<const wchar_t*>(::GlobalLock(block));
  if (units == nullptr) return std::nullopt;
  const std::size_t size = ::GlobalSize(block) / sizeof(wchar_t);
  std::string text = GbkFromWide(std::wstring_view(units, wcsnlen(units, size)));
  ::GlobalUnlock(block);
  return text;
}

// The code-page text up to its zero, or up to the end of a block that lacks one.
std::optional<std::string> CodePageText() {
  HGLOBAL block = ::GetClipboardData(CF_TEXT);
  if (block == nullptr) return std::nullopt;
  const auto* bytes = static_cast<const char*>(::GlobalLock(block));
  if (bytes == nullptr) return std::nullopt;
  std::string text(bytes, strnlen(bytes, ::GlobalSize(block)));
  ::GlobalUnlock(block);
  return text;
}

// Whether the clipboard's CF_TEXT holds what a program put there as code page 936
// bytes. Windows lists the formats in the order they were put, and the ones it derives
// from them after those, so a CF_TEXT listed before CF_UNICODETEXT was put as such;
// its locale (CF_LOCALE, put with it, or derived from the keyboard's then) names its
// code page.
bool HoldsGbkBytes() {
  UINT format = 0;
  while ((format = ::EnumClipboardFormats(format)) != 0 && format != CF_TEXT) {
    if (format == CF_UNICODETEXT) return false;
  }
  if (format != CF_TEXT) return false;
  HGLOBAL block = ::GetClipboardData(CF_LOCALE);
  if (block == nullptr || ::GlobalSize(block) < sizeof(LCID)) return false;
  const auto* locale = static_cast<const LCID*>(::GlobalLock(block));
  if (locale == nullptr) return false;
  DWORD codePage = 0;
  const bool known = ::GetLocaleInfoW(*locale, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                      reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) != 0;
  ::GlobalUnlock(block);
  return known && codePage == kTextCodePage;
}

}  // namespace

std::optional<std::string> CClipboard::GetText() const {
  if (!m_open) return std::nullopt;
  if (HoldsGbkBytes()) {
    if (std::optional<std::string> text = CodePageText()) return text;
  }
  // Windows offers the Unicode text for any text on the clipboard, derived from a
  // CF_TEXT by its locale where a program put only that.
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    if (std::optional<std::string> text = UnicodeText()) return text;
  }
  if (::IsClipboardFormatAvailable(CF_TEXT)) return CodePageText();
  return std::nullopt;
}
