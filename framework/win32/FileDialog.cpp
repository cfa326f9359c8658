// CFileDialog on the common dialogs GetOpenFileNameW and GetSaveFileNameW; a test
// answers it through its hook instead. The program's list beside the file's name (the
// text's encoding) is a child dialog of the common dialog's own, as Windows lets a
// program add one: a label and a drop-down list below the file type, in a template
// made in memory with the program's font.
#include "framework/win32/Win32.h"

#include <dlgs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/testing/Hooks.h"

using namespace win32;

namespace {

constexpr WORD kChoiceLabelId = 1300;
constexpr WORD kChoiceListId = 1301;

// What the hook procedure fills the list from and reads the choice back into.
struct Choices {
  std::vector<std::wstring> items;
  int chosen = 0;
};

// A dialog template in memory: DLGTEMPLATE and its items, WORD after WORD, each item
// on a DWORD boundary.
class ChoicesTemplate {
 public:
  explicit ChoicesTemplate(const std::wstring& label) {
    // The child dialog: its controls in a row below the common dialog's own.
    Dword(DS_SETFONT | DS_3DLOOK | DS_CONTROL | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    Dword(0);
    m_words.push_back(2);  // items
    Box(0, 0, 260, 20);
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the dialog class
    m_words.push_back(0);  // no title
    m_words.push_back(9);  // the program's font: 9 points, "宋体"
    Text(L"\u5B8B\u4F53");
    Item(WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 6, 48, 8, kChoiceLabelId, 0x0082, label);
    Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 58, 4, 120, 120, kChoiceListId, 0x0085,
         L"");
  }

  // A copy in fixed global memory, whose handle is its address, as the common dialog
  // takes a template's (freed by the caller).
  HGLOBAL Make() const {
    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, m_words.size() * sizeof(WORD));
    if (block != nullptr) std::copy(m_words.begin(), m_words.end(), static_cast<WORD*>(block));
    return block;
  }

 private:
  void Dword(DWORD value) {
    m_words.push_back(LOWORD(value));
    m_words.push_back(HIWORD(value));
  }
  void Box(short x, short y, short cx, short cy) {
    for (const short v : {x, y, cx, cy}) m_words.push_back(static_cast<WORD>(v));
  }
  void Text(const std::wstring& text) {
    for (const wchar_t c : text) m_words.push_back(static_cast<WORD>(c));
    m_words.push_back(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass, const std::wstring& text) {
    if (m_words.size() % 2 != 0) m_words.push_back(0);
    Dword(style);
    Dword(0);
    Box(x, y, cx, cy);
    m_words.push_back(id);
    m_words.push_back(0xFFFF);
    m_words.push_back(windowClass);
    Text(text);
    m_words.push_back(0);  // no creation data
  }

  std::vector<WORD> m_words;
};

// The rectangle of `window` in the client coordinates of `in`.
RECT RectIn(HWND window, HWND in) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, in, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Puts the label and the list in the columns of the file type's label and list above
// them, once the common dialog has laid its own controls out.
void AlignWithTheFileType(HWND child) {
  HWND dialog = ::GetParent(child);
  HWND typeLabel = ::GetDlgItem(dialog, stc2);
  HWND typeList = ::GetDlgItem(dialog, cmb1);
  if (typeLabel == nullptr || typeList == nullptr) return;
  HWND label = ::GetDlgItem(child, kChoiceLabelId);
  HWND list = ::GetDlgItem(child, kChoiceListId);
  const RECT labelColumn = RectIn(typeLabel, child);
  const RECT listColumn = RectIn(typeList, child);
  const RECT labelAt = RectIn(label, child);
  RECT dropped{};  // the list with its drop-down part, which SetWindowPos sizes
  ::SendMessageW(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  const RECT listAt = RectIn(list, child);
  ::SetWindowPos(label, nullptr, labelColumn.left, labelAt.top, labelColumn.right - labelColumn.left,
                 labelAt.bottom - labelAt.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(list, nullptr, listColumn.left, listAt.top, listColumn.right - listColumn.left,
                 dropped.bottom - dropped.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK ChoicesHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* choices = reinterpret_cast<Choices*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
    ::SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(choices));
    HWND list = ::GetDlgItem(child, kChoiceListId);
    for (const std::wstring& item : choices->items) {
      ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(choices->chosen), 0);
    // The focus stays where the common dialog puts it, in the file's name.
    return FALSE;
  }
  if (message != WM_NOTIFY) return 0;
  const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
  if (code == CDN_INITDONE) AlignWithTheFileType(child);
  if (code == CDN_FILEOK) {
    auto* choices = reinterpret_cast<Choices*>(::GetWindowLongPtrW(child, GWLP_USERDATA));
    const LRESULT chosen = ::SendDlgItemMessageW(child, kChoiceListId, CB_GETCURSEL, 0, 0);
    if (choices != nullptr && chosen != CB_ERR) choices->chosen = static_cast<int>(chosen);
  }
  return 0;
}

}  // namespace

int CFileDialog::DoModal() {
  if (const std::optional<int> answer = AnswerFromHook()) return *answer;

  // "name|pattern|...||" becomes the platform's list of zero-terminated strings.
  std::wstring filter = WideFromGbk(m_filter);
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0');
  const std::wstring extension = WideFromGbk(m_defaultExtension);
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = WideFromGbk(m_fileName);
  std::copy_n(initial.begin(), std::min(initial.size(), file.size() - 1), file.begin());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ModalOwner(m_pParentWnd);
  dialog.lpstrFilter = m_filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = m_flags | OFN_EXPLORER | OFN_ENABLESIZING;

  Choices choices{{}, m_choice};
  HGLOBAL choicesTemplate = nullptr;
  if (!m_choices.empty()) {
    for (const std::string& item : m_choices) choices.items.push_back(WideFromGbk(item));
    choicesTemplate = ChoicesTemplate(WideFromGbk(m_choiceLabel)).Make();
  }
  if (choicesTemplate != nullptr) {
    dialog.Flags |= OFN_ENABLETEMPLATEHANDLE | OFN_ENABLEHOOK;
    dialog.hInstance = static_cast<HINSTANCE>(choicesTemplate);
    dialog.lpfnHook = ChoicesHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&choices);
  }
  const BOOL chosen = m_openFileDialog ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
  if (choicesTemplate != nullptr) ::GlobalFree(choicesTemplate);
  if (!chosen) return IDCANCEL;
  m_choice = choices.chosen;
  m_path = std::filesystem::path(std::wstring(file.data()));
  return IDOK;
}
