// The main of in-process tests on the null backend: GoogleTest, with the hooks that
// make a request nobody answers fail the test.
#include <gtest/gtest.h>

#include "framework/testing/UnansweredRequests.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredRequestsFail);
  return RUN_ALL_TESTS();
}
