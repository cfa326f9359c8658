// CEdit, CTabCtrl, CListCtrl and CImageList on the backend's control widgets.
#include <QIcon>

#include <vector>

#include "framework/Edit.h"
#include "framework/ImageList.h"
#include "framework/ListCtrl.h"
#include "framework/TabCtrl.h"
#include "framework/qt/QtBackend.h"
#include "framework/qt/QtControls.h"
#include "framework/qt/QtMultiLineEdit.h"

using qtbackend::Window;

namespace {

// Window::From looks the handle up among the live windows, so a handle that is null or stale, or
// that belongs to another kind of control, ends as null here. The methods below test for that null
// and answer with a neutral value (0, -1, false or empty text).
template <class Control>
Control* As(const CWnd* wnd) {
  return dynamic_cast<Control*>(Window::From(wnd->m_hWnd));
}

// What a CImageList's handle points to.
struct ImageList {
  int width = 16;
  int height = 16;
  // A position here is the image number: Add returns it, and a tab item names its picture by it.
  std::vector<QIcon> icons;
};

ImageList* ListOf(ImageListHandle handle) { return reinterpret_cast<ImageList*>(handle); }

}  // namespace

// ---- CEdit ------------------------------------------------------------------------

void CEdit::SetSel(int start, int end, bool noScroll) {
  // In a single-line edit the positions are GBK byte offsets, a negative start clears the
  // selection, a negative end reaches to the end of the text, and noScroll has no effect.
  if (auto* edit = As<qtbackend::EditControl>(this)) edit->SetSel(start, end, noScroll);
}

void CEdit::GetSel(int& start, int& end) const {
  // Both are set first, so that the caller gets an empty selection at 0 when there is no live
  // edit.
  start = end = 0;
  if (auto* edit = As<qtbackend::EditControl>(this)) std::tie(start, end) = edit->GetSel();
}

void CEdit::ScrollCaret() {
  if (auto* edit = As<qtbackend::EditControl>(this)) edit->ScrollCaret();
}

void CEdit::LimitText(int maxChars) {
  // A single-line edit counts GBK bytes, not characters: a limit of 8 holds four two-byte Chinese
  // characters. Zero or less lifts the limit.
  if (auto* edit = As<qtbackend::EditControl>(this)) edit->LimitText(maxChars);
}

bool CEdit::CanUndo() const {
  auto* edit = As<qtbackend::EditControl>(this);
  return edit != nullptr && edit->CanUndo();
}

bool CEdit::Undo() {
  auto* edit = As<qtbackend::EditControl>(this);
  return edit != nullptr && edit->Undo();
}

void CEdit::ReplaceText(int from, int to, const std::string& text) {
  // EditControl's own ReplaceRange writes the whole text anew through SetText, which in a
  // single-line edit puts the caret at the start and notifies the dialog.
  if (auto* edit = As<qtbackend::EditControl>(this)) edit->ReplaceRange(from, to, text);
}

void CEdit::AdoptText(std::string&& text) {
  if (auto* box = As<qtbackend::MultiLineEdit>(this)) {
    box->AdoptText(std::move(text));
  } else {
    SetWindowText(text);
  }
}

// An empty result means that this is no live multi-line box, not that nothing changed.
std::optional<CEdit::Change> CEdit::TakeChange() {
  auto* box = As<qtbackend::MultiLineEdit>(this);
  if (box == nullptr) return std::nullopt;
  const textbox::Model::Change change = box->TakeChange();
  return Change{change.at, change.removed, change.inserted};
}

// The view points into the box's model or into `copy`, which is filled only for other controls. So
// `copy` must outlive the view, and the view should not be kept across a change of the text.
std::string_view CEdit::TextView(std::string& copy) const {
  if (const auto* box = As<qtbackend::MultiLineEdit>(this)) return box->Model().Text();
  copy = GetWindowText();
  return copy;
}

// ---- CImageList -------------------------------------------------------------------

CImageList::~CImageList() { delete ListOf(m_hImageList); }

bool CImageList::Create(int cx, int cy, unsigned, int, int) {
  // A second Create drops the earlier icons, and image numbers start from 0 again.
  delete ListOf(m_hImageList);
  auto* list = new ImageList;
  list->width = cx;
  list->height = cy;
  m_hImageList = reinterpret_cast<ImageListHandle>(list);
  return true;
}

int CImageList::Add(IconHandle icon) {
  ImageList* list = ListOf(m_hImageList);
  if (list == nullptr || icon == nullptr) return -1;
  // The list holds its own QIcon, so it does not depend on the handle's icon afterwards.
  list->icons.push_back(*reinterpret_cast<QIcon*>(icon));
  return static_cast<int>(list->icons.size()) - 1;
}

int CImageList::GetImageCount() const {
  const ImageList* list = ListOf(m_hImageList);
  return list != nullptr ? static_cast<int>(list->icons.size()) : 0;
}

// ---- CTabCtrl ---------------------------------------------------------------------

CImageList* CTabCtrl::SetImageList(CImageList* images) {
  CImageList* previous = m_images;
  m_images = images;
  if (auto* tab = As<qtbackend::TabControl>(this)) {
    const ImageList* list = images != nullptr ? ListOf(images->m_hImageList) : nullptr;
    // The tab control copies the icons. One added to the list later reaches the tabs only through
    // another SetImageList.
    tab->SetImages(list != nullptr ? &list->icons : nullptr);
  }
  return previous;
}

int CTabCtrl::InsertItem(int item, const std::string& text, int image) {
  auto* tab = As<qtbackend::TabControl>(this);
  // A negative position is refused here because the control clamps: with three tabs, 9 would go in
  // at 3, but -1 would become 0.
  return tab != nullptr && item >= 0 ? tab->InsertItem(item, text, image) : -1;
}

int CTabCtrl::GetItemCount() const {
  auto* tab = As<qtbackend::TabControl>(this);
  return tab != nullptr ? tab->count() : 0;
}

int CTabCtrl::GetCurSel() const {
  auto* tab = As<qtbackend::TabControl>(this);
  return tab != nullptr ? tab->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int item) {
  auto* tab = As<qtbackend::TabControl>(this);
  // Returns the tab selected before, or -1 for a position out of range. The dialog gets no
  // selection notification for a change made this way.
  return tab != nullptr ? tab->SetCurSel(item) : -1;
}

std::string CTabCtrl::GetItemText(int item) const {
  auto* tab = As<qtbackend::TabControl>(this);
  if (tab == nullptr || item < 0 || item >= tab->count()) return {};
  return qtbackend::ToGbk(tab->tabText(item));
}

// ---- CListCtrl --------------------------------------------------------------------

int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
  auto* list = As<qtbackend::ListView>(this);
  // The result is the position really used: with two columns, asking for 5 gives 2.
  return list != nullptr && column >= 0 ? list->InsertColumn(column, heading, format, width) : -1;
}

int CListCtrl::GetColumnCount() const {
  auto* list = As<qtbackend::ListView>(this);
  return list != nullptr ? list->ColumnCount() : 0;
}

std::string CListCtrl::GetColumnHeading(int column) const {
  auto* list = As<qtbackend::ListView>(this);
  if (list == nullptr || column < 0 || column >= list->ColumnCount()) return {};
  return qtbackend::ToGbk(list->headerItem()->text(column));
}

int CListCtrl::GetColumnWidth(int column) const {
  auto* list = As<qtbackend::ListView>(this);
  if (list == nullptr || column < 0 || column >= list->ColumnCount()) return 0;
  return list->columnWidth(column);
}

int CListCtrl::GetColumnFormat(int column) const {
  auto* list = As<qtbackend::ListView>(this);
  // This is the format given to InsertColumn, even for column 0, which is drawn left-aligned
  // whatever its format.
  return list != nullptr ? list->ColumnFormat(column) : 0;
}

bool CListCtrl::DeleteAllItems() {
  auto* list = As<qtbackend::ListView>(this);
  if (list == nullptr) return false;
  // Removes the rows only; the columns and their headings stay.
  list->clear();
  return true;
}

int CListCtrl::InsertItem(int item, const std::string& text) {
  auto* list = As<qtbackend::ListView>(this);
  return list != nullptr && item >= 0 ? list->InsertItem(item, text) : -1;
}

bool CListCtrl::SetItemText(int item, int subItem, const std::string& text) {
  auto* list = As<qtbackend::ListView>(this);
  // The row must exist already. Column 0 is accepted even before any column has been inserted.
  return list != nullptr && list->SetItemText(item, subItem, text);
}

int CListCtrl::GetItemCount() const {
  auto* list = As<qtbackend::ListView>(this);
  return list != nullptr ? list->topLevelItemCount() : 0;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  auto* list = As<qtbackend::ListView>(this);
  // topLevelItem gives null for a row out of range, so only the column needs a test of its own.
  QTreeWidgetItem* row = list != nullptr ? list->topLevelItem(item) : nullptr;
  if (row == nullptr || subItem < 0) return {};
  return qtbackend::ToGbk(row->text(subItem));
}
