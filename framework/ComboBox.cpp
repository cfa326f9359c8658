// CComboBox, written once over the backend's combo box (framework/Backend.h).
#include "framework/ComboBox.h"

#include "framework/backend/Backend.h"

namespace {

// Null when the handle has no window or the window is no combo box. Each method looks it up afresh
// and has its own answer for null.
backend::ComboBox* ComboOf(const CWnd* wnd) {
  backend::Window* window = backend::WindowOf(wnd->m_hWnd);
  return window != nullptr ? window->AsComboBox() : nullptr;
}

}  // namespace

int CComboBox::AddString(const std::string& text) {
  backend::ComboBox* combo = ComboOf(this);
  return combo != nullptr ? combo->AddString(text) : -1;
}

int CComboBox::GetCount() const {
  backend::ComboBox* combo = ComboOf(this);
  return combo != nullptr ? combo->Count() : 0;
}

int CComboBox::GetCurSel() const {
  backend::ComboBox* combo = ComboOf(this);
  return combo != nullptr ? combo->CurSel() : -1;
}

int CComboBox::SetCurSel(int item) {
  backend::ComboBox* combo = ComboOf(this);
  // The null test must come first, as Count() is called through the pointer. With 3 items, -1 to 2
  // reach the backend and 3 is refused; clearing the choice returns -1 just as failure does.
  if (combo == nullptr || item < -1 || item >= combo->Count() || !combo->SetCurSel(item)) return -1;
  return item;
}

std::string CComboBox::GetLBText(int item) const {
  backend::ComboBox* combo = ComboOf(this);
  if (combo == nullptr || item < 0 || item >= combo->Count()) return {};
  return combo->ItemText(item);
}
