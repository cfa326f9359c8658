// CTabCtrl: the tab control of the main window.
#pragma once

#include <string>

#include "framework/Wnd.h"

class CImageList;

class CTabCtrl : public CWnd {
 public:
  using CWnd::CWnd;

  CImageList* SetImageList(CImageList* images);
  // Inserts a tab with text and image index; returns its index or -1.
  int InsertItem(int item, const std::string& text, int image);
  int GetItemCount() const;
  // The selected tab, or -1.
  int GetCurSel() const;
  // Selects a tab without raising TCN_SELCHANGE; returns the previous selection.
  int SetCurSel(int item);
  std::string GetItemText(int item) const;

 private:
  CImageList* m_images = nullptr;
};
