// The clipboard as other programs use it, on Win32: a window registered as a
// clipboard format listener reads the clipboard at each WM_CLIPBOARDUPDATE, and a text
// put there as a Unicode program of another language puts it.
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/testing/ClipboardWatch.h"
#include "framework/testing/Driver.h"

using namespace win32;

namespace {

// Collects the clipboard's text at each change made during an action, and puts Unicode text there
// for tests to read. ClipboardTextsSeenDuring points t_seen at its own local vector while the
// action and the message processing run, and WatcherProc appends to it through ReadText. Outside
// that span t_seen is null and updates get the default processing.
std::vector<std::string>* t_seen = nullptr;

// The clipboard's Unicode text as another program reads it; "" when it holds none.
std::string ReadText() {
  // Another program may hold the clipboard open for a moment, so this tries for about half a
  // second (50 times 10 ms).
  for (int attempt = 0; attempt < 50 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(10);
  std::string text;
  if (HGLOBAL block = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(block))) {
      // The block's size bounds the search for the zero: 12 bytes allow at most 6 units, even when
      // none is zero.
      text = GbkFromWide(std::wstring_view(wide, wcsnlen(wide, ::GlobalSize(block) / sizeof(wchar_t))));
      ::GlobalUnlock(block);
    }
  }
  ::CloseClipboard();
  return text;
}

LRESULT CALLBACK WatcherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLIPBOARDUPDATE && t_seen != nullptr) {
    t_seen->push_back(ReadText());
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWatcher() {
  // Registered at the first call only, since a second registration of the same name would fail.
  static const ATOM kind = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WatcherProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Tarvik.ClipboardWatcher";
    return ::RegisterClassW(&windowClass);
  }();
  (void)kind;
  return ::CreateWindowExW(0, L"Tarvik.ClipboardWatcher", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

// SetClipboardData needs a movable block and owns it once it succeeds, so the block is not freed
// here.
HGLOBAL BlockWith(const void* data, std::size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  if (void* bytes = ::GlobalLock(block)) {
    std::memcpy(bytes, data, size);
    ::GlobalUnlock(block);
  }
  return block;
}

}  // namespace

std::vector<std::string> ClipboardTextsSeenDuring(const std::function<void()>& action) {
  std::vector<std::string> seen;
  HWND watcher = MakeWatcher();
  if (watcher == nullptr || !::AddClipboardFormatListener(watcher)) {
    ADD_FAILURE() << "no clipboard format listener";
    if (watcher != nullptr) ::DestroyWindow(watcher);
    return seen;
  }
  t_seen = &seen;
  action();
  // WM_CLIPBOARDUPDATE is posted, not sent, so it is delivered here, while t_seen is still set.
  Driver::ProcessEvents();
  t_seen = nullptr;
  ::RemoveClipboardFormatListener(watcher);
  ::DestroyWindow(watcher);
  return seen;
}

void SetClipboardUnicodeText(std::u16string_view text) {
  for (int attempt = 0; attempt < 50 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(10);
  ::EmptyClipboard();
  // A view need not end in a zero, which CF_UNICODETEXT requires: "ab" goes out as 3 units, 6
  // bytes.
  std::u16string terminated(text);
  terminated.push_back(u'\0');
  ::SetClipboardData(CF_UNICODETEXT, BlockWith(terminated.data(), terminated.size() * sizeof(char16_t)));
  // Windows picks the code page from CF_LOCALE when it converts this text for a reader of CF_TEXT.
  const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
  ::SetClipboardData(CF_LOCALE, BlockWith(&english, sizeof english));
  ::CloseClipboard();
}
