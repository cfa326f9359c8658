// The clipboard: plain text as CF_TEXT, the GBK bytes as they are, marked with the
// Chinese (Simplified) locale so that Windows derives the Unicode text of other
// programs with code page 936 on a system of any language.
#include "framework/win32/Win32.h"

#include <cstring>

#include "framework/Clipboard.h"
#include "framework/Wnd.h"

using namespace win32;

namespace {

constexpr LCID kTextLocale = MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);

// A shareable block holding `size` bytes from `data`, or null.
HGLOBAL BlockWith(const void* data, std::size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (block == nullptr) return nullptr;
  void* bytes = ::GlobalLock(block);
  if (bytes == nullptr) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, data, size);
  ::GlobalUnlock(block);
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

bool CClipboard::SetText(const std::string& text) {
  if (!m_open) return false;
  // The text with its terminating zero.
  if (!Put(CF_TEXT, BlockWith(text.c_str(), text.size() + 1))) return false;
  Put(CF_LOCALE, BlockWith(&kTextLocale, sizeof kTextLocale));
  return true;
}

std::optional<std::string> CClipboard::GetText() const {
  if (!m_open || !::IsClipboardFormatAvailable(CF_TEXT)) return std::nullopt;
  HGLOBAL block = ::GetClipboardData(CF_TEXT);
  if (block == nullptr) return std::nullopt;
  const auto* bytes = static_cast<const char*>(::GlobalLock(block));
  if (bytes == nullptr) return std::nullopt;
  // The text ends at its zero, or at the end of a block that lacks one.
  const std::size_t size = ::GlobalSize(block);
  std::string text(bytes, strnlen(bytes, size));
  ::GlobalUnlock(block);
  return text;
}
