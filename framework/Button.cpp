// CButton, written once over the backend's button (framework/backend/Backend.h).
#include "framework/Button.h"

#include "framework/backend/Backend.h"
#include "framework/DialogManager.h"

namespace {

backend::Button* ButtonOf(const CWnd* wnd) {
  backend::Window* window = backend::WindowOf(wnd->m_hWnd);
  return window != nullptr ? window->AsButton() : nullptr;
}

}  // namespace

int CButton::GetCheck() const {
  backend::Button* button = ButtonOf(this);
  return button != nullptr ? button->Check() : 0;
}

// A radio button that is checked becomes its group's tab stop, as Windows' radio
// buttons move it.
void CButton::SetCheck(int check) {
  backend::Window* window = backend::WindowOf(m_hWnd);
  backend::Button* button = window != nullptr ? window->AsButton() : nullptr;
  if (button == nullptr) return;
  button->SetCheck(check);
  if (window->Kind() == backend::WindowKind::RadioButton) dialogmanager::MoveRadioTabStop(*window);
}
