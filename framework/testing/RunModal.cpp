// RunModal: a scenario inside a dialog's modal run, through the framework's modal hook.
#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/testing/Hooks.h"
#include "framework/testing/Driver.h"

int RunModal(CDialog& dialog, const std::function<void()>& scenario) {
  const hooks::ModalHook previous = hooks::CurrentModalHook();
  bool started = false;
  hooks::SetModalHook([&](CDialog& running) {
    if (&running == &dialog && !started) {
      started = true;
      scenario();
      return;
    }
    // A dialog the scenario opened without setting a hook of its own for it: nobody
    // would answer it, so it ends at once with IDCANCEL.
    ADD_FAILURE() << "modal dialog " << running.GetTemplateId()
                  << " opened inside RunModal with no hook to answer it";
  });
  const int result = dialog.DoModal();
  hooks::SetModalHook(previous);
  return result;
}
