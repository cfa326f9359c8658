// The clipboard as other programs use it, on Win32: a window registered as a
// clipboard format listener reads the clipboard at each WM_CLIPBOARDUPDATE, and a text
// put there as a Unicode program of another language puts it.
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

#include "framework/testing/ClipboardWatch.h"
#include "framework/testing/Driver.h"
#include "framework/win32/testing/ClipboardAccess.h"

using namespace win32;

namespace {

std::vector<std::string>* t_seen = nullptr;

LRESULT CALLBACK WatcherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLIPBOARDUPDATE && t_seen != nullptr) {
    t_seen->push_back(ReadClipboardText());
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWatcher() {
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
  Driver::ProcessEvents();
  t_seen = nullptr;
  ::RemoveClipboardFormatListener(watcher);
  ::DestroyWindow(watcher);
  return seen;
}

// As a Unicode program on an English system puts it.
void SetClipboardUnicodeText(std::u16string_view text) {
  // UTF-16 units either way: wchar_t is 16 bits on Windows.
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  PutClipboardUnicodeText(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()),
                          MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
}
