// What the main of the in-process tests installs on every backend: before each test,
// hooks that answer what nobody would, so that a forgotten answer fails the test
// instead of waiting for a person (or starting a browser). A test's own hooks take
// their place.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "framework/Dialog.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"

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
