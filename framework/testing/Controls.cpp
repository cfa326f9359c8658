// The test drivers' way to a dialog's control.
#include "framework/testing/Controls.h"

#include <gtest/gtest.h>

#include "framework/backend/Backend.h"
#include "framework/Wnd.h"

// Finds a control by id through the dialog's window handle and reports a failed lookup as a
// non-fatal gtest failure, so the test runs on and callers must check for null.
backend::Window* ControlOf(const CWnd& dialog, int id, const char* action) {
  if (backend::WindowOf(dialog.m_hWnd) == nullptr) {
    ADD_FAILURE() << action << "(" << id << "): the dialog has no window";
    return nullptr;
  }
  backend::Window* control = backend::WindowOf(dialog.GetDlgItem(id));
  if (control == nullptr) ADD_FAILURE() << action << "(" << id << "): the dialog has no such control";
  return control;
}

// ControlOf has already reported a missing control, so its null is passed on without a second
// failure.
backend::Window* ReachableControl(const CWnd& dialog, int id, const char* action) {
  backend::Window* control = ControlOf(dialog, id, action);
  if (control == nullptr) return nullptr;
  if (!control->IsVisible()) {
    ADD_FAILURE() << action << "(" << id << "): the control is not visible";
    return nullptr;
  }
  return control;
}
