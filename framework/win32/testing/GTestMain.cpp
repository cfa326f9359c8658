// The main of the engine tests on Windows: GoogleTest's, and an end that leaves no
// thread of GoogleTest's behind (WatcherThreads.h).
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/win32/testing/WatcherThreads.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  EndGoogleTestWatcherThreads();
  return result;
}
