/*
 * Reads and replaces the clipboard's Unicode text for tests. Reader and writer both open the
 * clipboard through one retry loop, return early if that fails, and otherwise close it before
 * returning.
 */
#include "framework/win32/testing/ClipboardAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace win32 {

namespace {

HGLOBAL BlockWith(const void* data, std::size_t size) {
  // Clipboard data has to be in movable memory, so the bytes can only be reached between lock and
  // unlock.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  if (void* bytes = ::GlobalLock(block)) {
    std::memcpy(bytes, data, size);
    ::GlobalUnlock(block);
  }
  return block;
}

}  // namespace

bool OpenClipboardPatiently() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::OpenClipboard(nullptr)) return true;
    ::Sleep(10);
  }
  ADD_FAILURE() << "the clipboard could not be opened";
  return false;
}

std::string ReadClipboardText() {
  if (!OpenClipboardPatiently()) return {};
  std::string text;
  if (HGLOBAL block = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(block))) {
      // The length stops at the block's end even without a null: 6 bytes give at most 3 units. The
      // conversion reads the block itself, so it comes before the unlock.
      text = GbkFromWide(std::wstring_view(wide, wcsnlen(wide, ::GlobalSize(block) / sizeof(wchar_t))));
      ::GlobalUnlock(block);
    }
  }
  ::CloseClipboard();
  return text;
}

void PutClipboardUnicodeText(std::wstring_view text, LCID locale) {
  if (!OpenClipboardPatiently()) return;
  ::EmptyClipboard();
  // A view need not end in a null, but this copy does; the + 1 below includes it, so two units
  // fill 6 bytes.
  const std::wstring terminated(text);
  ::SetClipboardData(CF_UNICODETEXT, BlockWith(terminated.c_str(), (terminated.size() + 1) * sizeof(wchar_t)));
  ::SetClipboardData(CF_LOCALE, BlockWith(&locale, sizeof locale));
  ::CloseClipboard();
}

}  // namespace win32
