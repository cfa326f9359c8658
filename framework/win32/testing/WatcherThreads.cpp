// GoogleTest's watcher threads, ended before a test program ends (WatcherThreads.h).
#include "framework/win32/testing/WatcherThreads.h"

#include <windows.h>
#include <tlhelp32.h>

namespace {

// Whether thread `id` of this process began in this program's own code, not in a
// system library's.
bool StartedHere(DWORD id) {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  constexpr int kStartAddress = 9;  // ThreadQuerySetWin32StartAddress
  const auto query = reinterpret_cast<QueryThread>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
  HANDLE thread = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
  if (query == nullptr || thread == nullptr) {
    if (thread != nullptr) ::CloseHandle(thread);
    return false;
  }
  void* start = nullptr;
  const bool known = query(thread, kStartAddress, &start, sizeof start, nullptr) == 0;
  ::CloseHandle(thread);
  HMODULE module = nullptr;
  return known &&
         ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(start), &module) &&
         module == ::GetModuleHandleW(nullptr);
}

}  // namespace

void EndGoogleTestWatcherThreads() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != ::GetCurrentProcessId() || entry.th32ThreadID == ::GetCurrentThreadId() ||
        !StartedHere(entry.th32ThreadID)) {
      continue;
    }
    if (HANDLE thread = ::OpenThread(THREAD_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ThreadID)) {
      if (::TerminateThread(thread, 0)) ::WaitForSingleObject(thread, 5000);
      ::CloseHandle(thread);
    }
  }
  ::CloseHandle(snapshot);
}

