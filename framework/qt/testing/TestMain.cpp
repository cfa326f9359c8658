// The main of in-process tests on Qt: the offscreen platform unless another is given
// (no display needed), one QApplication for all tests, and GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

#include "framework/Dialog.h"
#include "framework/Hooks.h"
#include "framework/Text.h"

namespace {

// Before each test: hooks that answer what nobody would, so a forgotten answer fails
// the test instead of waiting for a person (or starting a browser). A test's own
// hooks take their place.
class UnansweredRequestsFail final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    hooks::SetMessageBoxHook([](const hooks::MessageBoxRequest& request) {
      ADD_FAILURE() << "a message box that the test does not answer: " << Utf8FromGbk(request.text);
      return IDOK;
    });
    hooks::SetFileDialogHook([](const hooks::FileDialogRequest&) -> std::optional<std::filesystem::path> {
      ADD_FAILURE() << "a file dialog that the test does not answer";
      return std::nullopt;
    });
    hooks::SetOpenUrlHook([](const hooks::OpenUrlRequest& request) {
      ADD_FAILURE() << "a web address opened with no hook to catch it: " << request.url;
    });
    hooks::SetModalHook([](CDialog& dialog) {
      ADD_FAILURE() << "modal dialog " << dialog.GetTemplateId() << " run outside RunModal with no hook";
    });
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool platformGiven = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) platformGiven = true;
  }
  if (!platformGiven) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredRequestsFail);
  return RUN_ALL_TESTS();
}
