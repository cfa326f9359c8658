// The main of in-process tests on Qt: the offscreen platform unless another is given
// (no display needed), one QApplication for all tests, and GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

#include "framework/Dialog.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/qt/WinApp.h"
#include "framework/testing/UnansweredRequests.h"

int main(int argc, char** argv) {
  bool platformGiven = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) platformGiven = true;
  }
  if (!platformGiven) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  // Qt's own texts and the menu keys as the program has them.
  qtbackend::SetUpApplication(application);
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredRequestsFail);
  return RUN_ALL_TESTS();
}
