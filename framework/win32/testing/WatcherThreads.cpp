// The end of a test program on Windows, once GoogleTest's watcher threads have ended
// (WatcherThreads.h).
#include "framework/win32/testing/WatcherThreads.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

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

// The other threads of this process that began in its own code. The program and its
// tests start none but the one that ends the program, so these are GoogleTest's.
std::vector<DWORD> WatcherThreads() {
  std::vector<DWORD> ids;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId() && entry.th32ThreadID != ::GetCurrentThreadId() &&
        StartedHere(entry.th32ThreadID)) {
      ids.push_back(entry.th32ThreadID);
    }
  }
  ::CloseHandle(snapshot);
  return ids;
}

struct Ending {
  HANDLE mainThread;
  int result;
};

// Waits for the main thread to end and for the watchers to see it, then ends the
// process, which has no other thread of its own left to stop.
DWORD WINAPI EndWhenAlone(void* parameter) {
  const Ending ending = *static_cast<Ending*>(parameter);
  delete static_cast<Ending*>(parameter);
  ::WaitForSingleObject(ending.mainThread, INFINITE);
  ::CloseHandle(ending.mainThread);
  // A watcher that does not end in time is left to the process's end, as before.
  constexpr DWORD kPatience = 10000;  // milliseconds
  for (DWORD id : WatcherThreads()) {
    if (HANDLE watcher = ::OpenThread(SYNCHRONIZE, FALSE, id)) {
      ::WaitForSingleObject(watcher, kPatience);
      ::CloseHandle(watcher);
    }
  }
  ::ExitProcess(static_cast<UINT>(ending.result));
}

}  // namespace

void EndTestProgram(int result) {
  std::fflush(nullptr);
  HANDLE self = ::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId());
  HANDLE ender = self != nullptr ? ::CreateThread(nullptr, 0, &EndWhenAlone, new Ending{self, result}, 0, nullptr)
                                 : nullptr;
  if (ender == nullptr) ::ExitProcess(static_cast<UINT>(result));
  ::CloseHandle(ender);
  ::ExitThread(static_cast<DWORD>(result));
}
