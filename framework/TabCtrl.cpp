// CTabCtrl, written once over the backend's tab control (framework/backend/Backend.h).
#include "framework/TabCtrl.h"

#include "framework/backend/Backend.h"
#include "framework/ImageList.h"

namespace {

// Forwards tab operations to the backend control, which is looked up from the window handle on
// each call. Without a window, or with one that is not a tab control, calls fall back to -1, 0 or
// empty text.
backend::Tabs* TabsOf(const CWnd* wnd) {
  backend::Window* window = backend::WindowOf(wnd->m_hWnd);
  return window != nullptr ? window->AsTabs() : nullptr;
}

}  // namespace

// Keeps only the pointer, so the caller still owns both lists; null clears the images.
CImageList* CTabCtrl::SetImageList(CImageList* images) {
  CImageList* previous = m_images;
  m_images = images;
  if (backend::Tabs* tabs = TabsOf(this)) tabs->SetImages(images != nullptr ? images->m_hImageList : nullptr);
  return previous;
}

// Only a negative index is refused here; the upper bound is left to the backend.
int CTabCtrl::InsertItem(int item, const std::string& text, int image) {
  backend::Tabs* tabs = TabsOf(this);
  return tabs != nullptr && item >= 0 ? tabs->InsertItem(item, text, image) : -1;
}

int CTabCtrl::GetItemCount() const {
  backend::Tabs* tabs = TabsOf(this);
  return tabs != nullptr ? tabs->Count() : 0;
}

int CTabCtrl::GetCurSel() const {
  backend::Tabs* tabs = TabsOf(this);
  return tabs != nullptr ? tabs->Selected() : -1;
}

// With three tabs, 0 to 2 are accepted; 3 returns -1 and leaves the selection alone.
int CTabCtrl::SetCurSel(int item) {
  backend::Tabs* tabs = TabsOf(this);
  if (tabs == nullptr || item < 0 || item >= tabs->Count()) return -1;
  return tabs->Select(item);
}

// An index out of range reads the same as a tab without text.
std::string CTabCtrl::GetItemText(int item) const {
  backend::Tabs* tabs = TabsOf(this);
  if (tabs == nullptr || item < 0 || item >= tabs->Count()) return {};
  return tabs->ItemText(item);
}
