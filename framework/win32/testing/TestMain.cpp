// The main of the in-process tests on Win32: the common controls registered as the
// program's AfxWinMain does, then GoogleTest. A crash is reported by GoogleTest as a
// failed test instead of waiting for someone to close a dialog about it, and so is a
// request that the test does not answer.
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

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
  return RUN_ALL_TESTS();
}
