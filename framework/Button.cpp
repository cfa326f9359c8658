// CButton, written once over the backend's button (framework/Backend.h).
#include "framework/Button.h"

#include "framework/Backend.h"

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

void CButton::SetCheck(int check) {
  if (backend::Button* button = ButtonOf(this)) button->SetCheck(check);
}
