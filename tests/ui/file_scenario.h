// A main-window scenario with a temporary folder of its own for real files, and a
// file dialog that chooses a given file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "tests/ui/scenario.h"
#include "tests/ui/test_texts.h"

class FileScenario : public UiScenario {
 public:
  void SetUp() override {
    UiScenario::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder = std::filesystem::temp_directory_path() /
               (std::string("tarvik-") + test->name() + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m_folder);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    UiScenario::TearDown();
  }

  // A file of the test's folder holding `bytes`.
  std::filesystem::path FileWith(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = m_folder / name;
    WriteBytes(file, bytes);
    return file;
  }

  // The file dialog chooses `file` from now on; `afterChoosing` runs once the choice is
  // made and before the program acts on it (the file vanishes in between, ...).
  void Choose(const std::filesystem::path& file, std::function<void()> afterChoosing = {}) {
    hooks::SetFileDialogHook([this, file, afterChoosing](const hooks::FileDialogRequest& request) {
      m_fileDialogs.push_back(request);
      if (afterChoosing) afterChoosing();
      return std::optional<std::filesystem::path>(file);
    });
  }

  std::filesystem::path m_folder;
};
