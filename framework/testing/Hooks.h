// Hooks through which a test answers what would otherwise wait for a person: message
// boxes, file dialogs, opening a web address and modal dialogs. With no hook set, the
// platform's own dialogs run. Nothing else in the framework is replaced for tests.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CDialog;

namespace hooks {

struct MessageBoxRequest {
  std::string text;     // code-page bytes
  std::string caption;  // code-page bytes
  unsigned type = 0;    // MB_OK, MB_ICONERROR, ...
};

struct FileDialogRequest {
  bool open = true;
  std::string defaultExtension;
  std::string fileName;
  std::string filter;
  unsigned flags = 0;
  // The list beside the file's name, when the dialog has one (CFileDialog::SetChoices):
  // its label, its items and the one it shows first (code-page bytes).
  std::string choiceLabel;
  std::vector<std::string> choices;
  int choice = 0;
};

// A test's answer to a file dialog: the file chosen and, where the dialog has a list,
// the item chosen in it (-1 leaves the one it showed first).
struct FileDialogAnswer {
  FileDialogAnswer(std::filesystem::path chosenFile, int chosenItem = -1)
      : file(std::move(chosenFile)), choice(chosenItem) {}
  std::filesystem::path file;
  int choice;
};

struct OpenUrlRequest {
  std::string url;
  int showCommand = 0;
  bool hasOwner = false;
};

// Returns the button pressed (IDOK).
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
// Returns the chosen file (a path will do), or nothing for Cancel.
using FileDialogHook = std::function<std::optional<FileDialogAnswer>(const FileDialogRequest&)>;
using OpenUrlHook = std::function<void(const OpenUrlRequest&)>;
// Called when a dialog's modal run starts, after its OnInitDialog. It drives the
// dialog and ends it with EndDialog; if it returns without ending it, the run ends
// with IDCANCEL. Nested modal dialogs call it again.
using ModalHook = std::function<void(CDialog&)>;

void SetMessageBoxHook(MessageBoxHook hook);
void SetFileDialogHook(FileDialogHook hook);
void SetOpenUrlHook(OpenUrlHook hook);
void SetModalHook(ModalHook hook);

// For the backends: the hook in force, or an empty function.
const MessageBoxHook& CurrentMessageBoxHook();
const FileDialogHook& CurrentFileDialogHook();
const OpenUrlHook& CurrentOpenUrlHook();
const ModalHook& CurrentModalHook();

}  // namespace hooks
