// CListCtrl, written once over the backend's list view (framework/backend/Backend.h): indices
// outside the columns and rows are refused here, as the list view refuses them.
#include "framework/ListCtrl.h"

#include <algorithm>

#include "framework/backend/Backend.h"

namespace {

// Looks the window up anew on each call and gives null when the handle has no window or the window
// is no list. Callers must test the result before using it.
backend::List* ListOf(const CWnd* wnd) {
  backend::Window* window = backend::WindowOf(wnd->m_hWnd);
  return window != nullptr ? window->AsList() : nullptr;
}

bool HasColumn(const backend::List& list, int column) { return column >= 0 && column < list.ColumnCount(); }

}  // namespace

// Only a negative index is refused here; one past the last column goes on to the backend, whose
// result is returned.
int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
  backend::List* list = ListOf(this);
  return list != nullptr && column >= 0 ? list->InsertColumn(column, heading, format, width) : -1;
}

int CListCtrl::GetColumnCount() const {
  backend::List* list = ListOf(this);
  return list != nullptr ? list->ColumnCount() : 0;
}

std::string CListCtrl::GetColumnHeading(int column) const {
  backend::List* list = ListOf(this);
  return list != nullptr && HasColumn(*list, column) ? list->ColumnHeading(column) : std::string();
}

// A width of 0 can also mean that there is no list or no such column.
int CListCtrl::GetColumnWidth(int column) const {
  backend::List* list = ListOf(this);
  return list != nullptr && HasColumn(*list, column) ? list->ColumnWidth(column) : 0;
}

// Failure is -1 and not 0, since 0 is LVCFMT_LEFT, a valid format.
int CListCtrl::GetColumnFormat(int column) const {
  backend::List* list = ListOf(this);
  return list != nullptr && HasColumn(*list, column) ? list->ColumnFormat(column) : -1;
}

// False means only that there is no list; emptying a list that has no rows still returns true.
bool CListCtrl::DeleteAllItems() {
  backend::List* list = ListOf(this);
  if (list == nullptr) return false;
  list->DeleteAllItems();
  return true;
}

// As with columns, the upper end is left to the backend, so the returned index is the one to use
// for later calls on the row.
int CListCtrl::InsertItem(int item, const std::string& text) {
  backend::List* list = ListOf(this);
  return list != nullptr && item >= 0 ? list->InsertItem(item, text) : -1;
}

// A row's cells are its first column (the item's own text) and one for each column
// after it.
bool CListCtrl::SetItemText(int item, int subItem, const std::string& text) {
  backend::List* list = ListOf(this);
  if (list == nullptr || item < 0 || item >= list->ItemCount()) return false;
  // The max keeps cell 0 reachable in a list without columns, where a row still has its own text.
  // With three columns, 0 to 2 pass and 3 is refused.
  if (subItem < 0 || subItem >= std::max(1, list->ColumnCount())) return false;
  return list->SetItemText(item, subItem, text);
}

int CListCtrl::GetItemCount() const {
  backend::List* list = ListOf(this);
  return list != nullptr ? list->ItemCount() : 0;
}

// Applies the same bounds as SetItemText. An empty result may be an empty cell, a bad index or a
// missing list.
std::string CListCtrl::GetItemText(int item, int subItem) const {
  backend::List* list = ListOf(this);
  if (list == nullptr || item < 0 || item >= list->ItemCount()) return {};
  if (subItem < 0 || subItem >= std::max(1, list->ColumnCount())) return {};
  return list->ItemText(item, subItem);
}
