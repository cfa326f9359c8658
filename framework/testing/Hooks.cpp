// The hooks a test sets, kept for the backends to consult.
#include "framework/testing/Hooks.h"

#include <utility>

namespace hooks {
namespace {

// Keeps one hook of each kind for the whole process in function-local statics, built empty on
// first use, whatever the order of static initialisation. A hook stays until the next Set call
// replaces it.
MessageBoxHook& MessageBoxSlot() {
  static MessageBoxHook hook;
  return hook;
}
FileDialogHook& FileDialogSlot() {
  static FileDialogHook hook;
  return hook;
}
OpenUrlHook& OpenUrlSlot() {
  static OpenUrlHook hook;
  return hook;
}
ModalHook& ModalSlot() {
  static ModalHook hook;
  return hook;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { MessageBoxSlot() = std::move(hook); }
void SetFileDialogHook(FileDialogHook hook) { FileDialogSlot() = std::move(hook); }
void SetOpenUrlHook(OpenUrlHook hook) { OpenUrlSlot() = std::move(hook); }
void SetModalHook(ModalHook hook) { ModalSlot() = std::move(hook); }

// The reference is to the slot itself, so a later Set call changes it; copy the hook to restore it
// afterwards, as RunModal does.
const MessageBoxHook& CurrentMessageBoxHook() { return MessageBoxSlot(); }
const FileDialogHook& CurrentFileDialogHook() { return FileDialogSlot(); }
const OpenUrlHook& CurrentOpenUrlHook() { return OpenUrlSlot(); }
const ModalHook& CurrentModalHook() { return ModalSlot(); }

}  // namespace hooks
