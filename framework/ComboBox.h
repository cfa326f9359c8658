// CComboBox: a combo box with a drop-down list of texts (CBS_DROPDOWNLIST), one of
// which is chosen. The user's choice raises CBN_SELCHANGE; the program's raises nothing.
#pragma once

#include <string>

#include "framework/Wnd.h"

class CComboBox : public CWnd {
 public:
  using CWnd::CWnd;

  // Appends an item (CB_ADDSTRING); returns its index, or -1 (CB_ERR).
  int AddString(const std::string& text);
  int GetCount() const;
  // The chosen item, or -1 for none (CB_GETCURSEL).
  int GetCurSel() const;
  // Chooses item `item` (-1: none); returns it, or -1 for an index outside the items.
  int SetCurSel(int item);
  // The text of item `item` ("" outside the items).
  std::string GetLBText(int item) const;
};
