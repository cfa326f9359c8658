// The main of the engine tests on Windows: GoogleTest's, and an end that leaves no
// thread of GoogleTest's behind (WatcherThreads.h).
#include <gtest/gtest.h>

#include "framework/win32/testing/WatcherThreads.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  EndTestProgram(RUN_ALL_TESTS());
}
