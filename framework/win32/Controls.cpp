// The controls' state (backend::Button, Edit, Tabs, List) of the framework's window:
// each method is one message to the control. Edit positions are characters (UTF-16
// units) in Win32 and code-page bytes in the framework, so the edit's methods convert
// them.
#include "framework/win32/Win32.h"

#include <algorithm>

#include "framework/ImageList.h"
#include "framework/text/TextBoxModel.h"
#include "framework/win32/TextBox.h"
#include "framework/win32/Window.h"

namespace win32 {

// ---- edits ---------------------------------------------------------------------

void Window::SetSel(int start, int end, bool noScroll) {
  HWND hwnd = m_hwnd;
  // A true answer means the box has taken the byte offsets as they are, with noScroll handed
  // along, so the conversion and the scroll below serve only the system's edit.
  if (SetTextBoxSel(hwnd, start, end, noScroll)) return;
  const std::wstring text = WindowTextW(hwnd);
  // Negative values skip the conversion because EM_SETSEL gives -1 a meaning of its own: as the
  // end it selects to the end of the text, as the start it drops the selection. Others are counted
  // over the text: in a text of one two-byte character and "a", bytes 2 to 3 become characters 1
  // to 2.
  const int startChar = start < 0 ? start : CharOffsetFromByteOffset(text, start);
  const int endChar = end < 0 ? end : CharOffsetFromByteOffset(text, end);
  ::SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(startChar), static_cast<LPARAM>(endChar));
  // EM_SETSEL moves the caret without bringing it into view.
  if (!noScroll) ScrollCaret();
}

std::pair<int, int> Window::Selection() const {
  std::pair<int, int> selection;
  if (GetTextBoxSel(m_hwnd, selection.first, selection.second)) return selection;
  // The positions are taken through pointers because the message's return value packs both into 16
  // bits each, which cannot hold a position above 65,535.
  DWORD startChar = 0;
  DWORD endChar = 0;
  ::SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&startChar), reinterpret_cast<LPARAM>(&endChar));
  const std::wstring text = WindowTextW(m_hwnd);
  return {ByteOffsetFromCharOffset(text, static_cast<int>(startChar)),
          ByteOffsetFromCharOffset(text, static_cast<int>(endChar))};
}

void Window::ScrollCaret() { ::SendMessageW(m_hwnd, EM_SCROLLCARET, 0, 0); }

// The limit counts the bytes of the code-page text, in the multi-line box and in the
// system's single-line edit alike: the program's edit class takes EM_LIMITTEXT so
// (TextBox.h).
void Window::LimitText(int maxBytes) {
  ::SendMessageW(m_hwnd, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, maxBytes)), 0);
}

bool Window::CanUndo() const { return ::SendMessageW(m_hwnd, EM_CANUNDO, 0, 0) != 0; }

bool Window::Undo() { return ::SendMessageW(m_hwnd, EM_UNDO, 0, 0) != 0; }

// A multi-line box takes the part itself; the system's edit takes a whole text.
void Window::ReplaceText(int from, int to, const std::string& text) {
  if (ReplaceTextBoxRange(m_hwnd, from, to, text)) return;
  SetText(textbox::WithRangeReplaced(Text(), from, to, text));
}

void Window::AdoptText(std::string&& text) {
  // The move is only a cast, so the fallback below still has its text as long as AdoptTextBoxText
  // leaves the string untouched when it answers false.
  if (AdoptTextBoxText(m_hwnd, std::move(text))) return;
  SetText(text);
}

std::optional<backend::Edit::Change> Window::TakeChange() {
  Change change;
  if (!TakeTextBoxChange(m_hwnd, change.at, change.removed, change.inserted)) return std::nullopt;
  return change;
}

void Window::SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges) {
  SetTextBoxMarks(m_hwnd, kind, std::move(ranges));
}

void Window::ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges) {
  ReplaceTextBoxMarks(m_hwnd, kind, from, to, std::move(ranges));
}

void Window::ScrollToShow(int pos) { ScrollTextBoxToShow(m_hwnd, pos); }

std::vector<std::pair<int, int>> Window::Marks(textbox::MarkKind kind) const {
  textbox::MarkRanges marks;
  TextBoxMarks(m_hwnd, kind, marks);
  return marks;
}

std::string_view Window::TextView(std::string& copy) const {
  // The view points either at text the caller does not own or into `copy`, which this path leaves
  // unfilled. Callers must read the returned view, not `copy`, and keep `copy` alive and unchanged
  // while they use it.
  if (const std::optional<std::string_view> text = TextBoxText(m_hwnd)) return *text;
  copy = Text();
  return copy;
}

std::size_t Window::TextSize() const {
  if (const std::optional<std::size_t> size = TextBoxSize(m_hwnd)) return *size;
  return backend::Edit::TextSize();
}

std::string_view Window::TextPart(std::size_t from, std::size_t to, std::string& copy) const {
  // Both paths are given `copy` and may build the part there, so the view must not outlive it.
  if (const std::optional<std::string_view> part = TextBoxPart(m_hwnd, from, to, copy)) return *part;
  return backend::Edit::TextPart(from, to, copy);
}

// ---- buttons -------------------------------------------------------------------

bool Window::IsButton() const {
  switch (m_kind) {
    case backend::WindowKind::PushButton:
    case backend::WindowKind::RadioButton:
    case backend::WindowKind::CheckBox: return true;
    default: return false;
  }
}

int Window::Check() const { return static_cast<int>(::SendMessageW(m_hwnd, BM_GETCHECK, 0, 0)); }

void Window::SetCheck(int check) { ::SendMessageW(m_hwnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }

// ---- tab controls --------------------------------------------------------------

void Window::SetImages(ImageListHandle images) { TabCtrl_SetImageList(m_hwnd, Himagelist(images)); }

int Window::InsertItem(int item, const std::string& text, int image) {
  // A named, writable string, since pszText is not const and must stay valid until the message
  // returns.
  std::wstring wide = WideFromGbk(text);
  TCITEMW tab{};
  tab.mask = TCIF_TEXT | TCIF_IMAGE;
  tab.pszText = wide.data();
  tab.iImage = image;
  return static_cast<int>(
      ::SendMessageW(m_hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&tab)));
}

int Window::Count() const {
  // Every kind but the combo box falls through to the tab message, so this is meant for those two
  // controls only.
  if (m_kind == backend::WindowKind::ComboBox) return static_cast<int>(::SendMessageW(m_hwnd, CB_GETCOUNT, 0, 0));
  return TabCtrl_GetItemCount(m_hwnd);
}

int Window::Selected() const { return TabCtrl_GetCurSel(m_hwnd); }

// Answers the tab that was selected before, or -1, not the new one. The control sends no
// TCN_SELCHANGE for it, so the caller must switch the page itself.
int Window::Select(int item) { return TabCtrl_SetCurSel(m_hwnd, item); }

std::string Window::ItemText(int item) const {
  if (m_kind == backend::WindowKind::ComboBox) {
    const LRESULT length = ::SendMessageW(m_hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (length == CB_ERR) return {};
    // One unit more than the length, for the zero that CB_GETLBTEXT writes: a text of 5 units gets
    // a buffer of 6, and the resize below to the 5 copied drops the zero.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        ::SendMessageW(m_hwnd, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
    // CB_ERR is -1 and would turn into an enormous size if it were cast.
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return GbkFromWide(text);
  }
  wchar_t buffer[256] = {};
  TCITEMW tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = buffer;
  tab.cchTextMax = 256;
  if (!::SendMessageW(m_hwnd, TCM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&tab))) {
    return {};
  }
  // Read through tab.pszText rather than `buffer`, because the control may point it at text of its
  // own instead of filling the buffer.
  return GbkFromWide(tab.pszText);
}

// ---- combo boxes ----------------------------------------------------------------

int Window::AddString(const std::string& text) {
  const std::wstring wide = WideFromGbk(text);
  const LRESULT index = ::SendMessageW(m_hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  // CB_ERR (-1) and CB_ERRSPACE (-2) both come out as -1.
  return index < 0 ? -1 : static_cast<int>(index);
}

int Window::CurSel() const { return static_cast<int>(::SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0)); }

bool Window::SetCurSel(int item) {
  // Choosing none answers CB_ERR too; the program's choice sends no CBN_SELCHANGE.
  const LRESULT chosen = ::SendMessageW(m_hwnd, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  // An index past the end fails: item 7 of 3 answers CB_ERR, which is not 7.
  return item < 0 || chosen == item;
}

// ---- list views -----------------------------------------------------------------

namespace {

// An item's text through a buffer that grows until the text fits.
std::wstring ListItemText(HWND hwnd, int item, int subItem) {
  std::wstring buffer(64, L'\0');
  for (;;) {
    LVITEMW lv{};
    lv.iSubItem = subItem;
    lv.pszText = buffer.data();
    lv.cchTextMax = static_cast<int>(buffer.size());
    const int length = static_cast<int>(::SendMessageW(
        hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv)));
    // The length leaves out the zero, so a length of size - 1 may mean a text cut short. With 64
    // units, a text of 62 is returned at once; one of 63 is read again with 128.
    if (length < static_cast<int>(buffer.size()) - 1) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

bool GetColumn(HWND hwnd, int column, LVCOLUMNW& info) {
  return ::SendMessageW(hwnd, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                        reinterpret_cast<LPARAM>(&info)) != 0;
}

}  // namespace

int Window::InsertColumn(int column, const std::string& heading, int format, int width) {
  std::wstring wide = WideFromGbk(heading);
  LVCOLUMNW info{};
  info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  info.fmt = format;
  info.cx = width;
  info.pszText = wide.data();
  // Ties the column to the subitem of the same number, the one SetItemText fills.
  info.iSubItem = column;
  return static_cast<int>(
      ::SendMessageW(m_hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

int Window::ColumnCount() const {
  HWND header = ListView_GetHeader(m_hwnd);
  return header != nullptr ? Header_GetItemCount(header) : 0;
}

std::string Window::ColumnHeading(int column) const {
  wchar_t buffer[256] = {};
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT;
  info.pszText = buffer;
  info.cchTextMax = 256;
  if (!GetColumn(m_hwnd, column, info)) return {};
  return GbkFromWide(info.pszText);
}

int Window::ColumnWidth(int column) const { return ListView_GetColumnWidth(m_hwnd, column); }

int Window::ColumnFormat(int column) const {
  LVCOLUMNW info{};
  info.mask = LVCF_FMT;
  if (!GetColumn(m_hwnd, column, info)) return -1;
  // Keeps the alignment alone, without flags such as LVCFMT_IMAGE. The result is never negative,
  // so -1 stays free to mean failure.
  return info.fmt & LVCFMT_JUSTIFYMASK;
}

void Window::DeleteAllItems() {
  // Comes before the change, as in InsertItem and SetItemText, so that filling a list row by row
  // does not repaint it each time. The dialog procedure calls ResumeRedraw when kResumeRedraw
  // arrives.
  HoldRedrawUntilIdle(m_hwnd);
  ListView_DeleteAllItems(m_hwnd);
}

int Window::InsertItem(int item, const std::string& text) {
  HoldRedrawUntilIdle(m_hwnd);
  std::wstring wide = WideFromGbk(text);
  LVITEMW lv{};
  lv.mask = LVIF_TEXT;
  lv.iItem = item;
  lv.pszText = wide.data();
  // Answers the index the row really got, or -1. A sorting list may place it elsewhere than
  // `item`, so use this index for SetItemText.
  return static_cast<int>(::SendMessageW(m_hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lv)));
}

bool Window::SetItemText(int item, int subItem, const std::string& text) {
  HoldRedrawUntilIdle(m_hwnd);
  std::wstring wide = WideFromGbk(text);
  LVITEMW lv{};
  // With only the text in the mask, the item's image and state stay as they are.
  lv.mask = LVIF_TEXT;
  lv.iItem = item;
  lv.iSubItem = subItem;
  lv.pszText = wide.data();
  return ::SendMessageW(m_hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&lv)) != 0;
}

int Window::ItemCount() const { return ListView_GetItemCount(m_hwnd); }

std::string Window::ItemText(int item, int subItem) const { return GbkFromWide(ListItemText(m_hwnd, item, subItem)); }

}  // namespace win32

using namespace win32;

// ---- CImageList ----------------------------------------------------------------

CImageList::~CImageList() {
  // A tab control given this list by SetImages does not own it, so this object must outlive that
  // use.
  if (m_hImageList != nullptr) ImageList_Destroy(Himagelist(m_hImageList));
}

bool CImageList::Create(int cx, int cy, unsigned flags, int initial, int grow) {
  // A second Create is refused, since it would overwrite the only handle to the first list. After
  // a failed one the handle is still null, and Create may be tried again.
  if (m_hImageList != nullptr) return false;
  m_hImageList = Handle(ImageList_Create(cx, cy, flags, initial, grow));
  return m_hImageList != nullptr;
}

int CImageList::Add(IconHandle icon) {
  // Index -1 appends. The list keeps its own copy of the picture, and the index answered is what a
  // tab's InsertItem takes as `image`.
  return ImageList_ReplaceIcon(Himagelist(m_hImageList), -1, Hicon(icon));
}

int CImageList::GetImageCount() const {
  return ImageList_GetImageCount(Himagelist(m_hImageList));
}
