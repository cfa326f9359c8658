// The main of the in-process tests on Win32: the common controls registered as the
// program's AfxWinMain does, then GoogleTest. A crash is reported by GoogleTest as a
// failed test instead of waiting for someone to close a dialog about it, and so is a
// request that the test does not answer. At the end no thread of GoogleTest's is left
// for the process's end to stop (WatcherThreads.h).
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/testing/UnansweredRequests.h"
#include "framework/win32/testing/WatcherThreads.h"

int main(int argc, char** argv) {
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&controls);
  // The display's pointer waits in a corner, away from the windows the tests open, so
  // that only the driver moves the mouse over them.
  ::SetCursorPos(0, 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredRequestsFail);
  EndTestProgram(RUN_ALL_TESTS());
}
