// CListCtrl: a list view in report view.
#pragma once

#include <string>

#include "framework/Wnd.h"

class CListCtrl : public CWnd {
 public:
  using CWnd::CWnd;

  // format: LVCFMT_LEFT, LVCFMT_CENTER; width in pixels. Returns the index or -1.
  int InsertColumn(int column, const std::string& heading, int format, int width);
  int GetColumnCount() const;
  std::string GetColumnHeading(int column) const;
  int GetColumnWidth(int column) const;
  int GetColumnFormat(int column) const;

  bool DeleteAllItems();
  // Inserts an item whose text (column 0) is `text`; returns its index or -1.
  int InsertItem(int item, const std::string& text);
  bool SetItemText(int item, int subItem, const std::string& text);
  int GetItemCount() const;
  std::string GetItemText(int item, int subItem) const;
};
