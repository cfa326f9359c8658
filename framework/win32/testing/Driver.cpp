// The test driver on Win32: key and mouse messages posted to the real controls and
// delivered by a message pump that works as a dialog's modal loop does (the dialog
// manager first, then translation and dispatch), so every notification is the
// control's own.
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <vector>

#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/testing/Controls.h"
#include "framework/testing/Driver.h"
#include "framework/win32/TextBox.h"
#include "framework/win32/Window.h"
#include "framework/win32/testing/ClipboardAccess.h"

using namespace win32;

namespace {

HWND DialogWindow(const CWnd& dialog) { return Hwnd(dialog.m_hWnd); }

HWND HwndOf(const CWnd& dialog, int id, const char* action) {
  auto* control = static_cast<win32::Window*>(::ControlOf(dialog, id, action));
  return control != nullptr ? control->hwnd() : nullptr;
}

// A control the user can reach: there and visible.
HWND Reachable(const CWnd& dialog, int id, const char* action) {
  auto* control = static_cast<win32::Window*>(ReachableControl(dialog, id, action));
  return control != nullptr ? control->hwnd() : nullptr;
}

// The control that the mouse was last moved over, and the cursor it showed.
HWND g_hovered = nullptr;
HCURSOR g_cursorOverHovered = nullptr;

bool IsDialogWindow(HWND hwnd) { return ClassName(hwnd) == L"#32770"; }

// The middle pixel of the client area.
POINT CentreOf(HWND hwnd) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  return POINT{(client.left + client.right - 1) / 2, (client.top + client.bottom - 1) / 2};
}

LPARAM PointParam(POINT point) { return MAKELPARAM(point.x, point.y); }

// The key message's lParam as the keyboard gives it: repeat count 1, the scan code,
// the extended-key bit, and for a release the previous-state and transition bits.
LPARAM KeyParam(UINT vk, bool release) {
  const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  LPARAM param = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
  switch (vk) {
    case VK_DELETE: case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN:
      param |= LPARAM{1} << 24;
      break;
    default:
      break;
  }
  if (release) param |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return param;
}

// A key pressed and released on `control`; the pump's translation makes the
// character messages that the key has (Backspace, Enter, Tab, Escape, ...).
void PostKey(HWND control, UINT vk) {
  ::PostMessageW(control, WM_KEYDOWN, vk, KeyParam(vk, false));
  ::PostMessageW(control, WM_KEYUP, vk, KeyParam(vk, true));
}

// Ctrl (and Shift) held down around a key, as the keyboard state the control, the
// dialog manager and the translation read.
void PostControlKey(HWND control, UINT vk, bool shift = false) {
  BYTE saved[256] = {};
  ::GetKeyboardState(saved);
  BYTE held[256];
  std::copy(std::begin(saved), std::end(saved), std::begin(held));
  held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
  if (shift) held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
  ::SetKeyboardState(held);
  ::PostMessageW(control, WM_KEYDOWN, VK_CONTROL, KeyParam(VK_CONTROL, false));
  if (shift) ::PostMessageW(control, WM_KEYDOWN, VK_SHIFT, KeyParam(VK_SHIFT, false));
  PostKey(control, vk);
  Driver::ProcessEvents();
  ::SetKeyboardState(saved);
  // The key-ups go where the focus is now: the keys may have moved it.
  HWND focus = ::GetFocus() != nullptr ? ::GetFocus() : control;
  if (shift) ::PostMessageW(focus, WM_KEYUP, VK_SHIFT, KeyParam(VK_SHIFT, true));
  ::PostMessageW(focus, WM_KEYUP, VK_CONTROL, KeyParam(VK_CONTROL, true));
  Driver::ProcessEvents();
}

// Shift held down around a key.
void PostShiftKey(HWND control, UINT vk) {
  BYTE saved[256] = {};
  ::GetKeyboardState(saved);
  BYTE held[256];
  std::copy(std::begin(saved), std::end(saved), std::begin(held));
  held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
  ::SetKeyboardState(held);
  ::PostMessageW(control, WM_KEYDOWN, VK_SHIFT, KeyParam(VK_SHIFT, false));
  PostKey(control, vk);
  Driver::ProcessEvents();
  ::SetKeyboardState(saved);
  HWND focus = ::GetFocus() != nullptr ? ::GetFocus() : control;
  ::PostMessageW(focus, WM_KEYUP, VK_SHIFT, KeyParam(VK_SHIFT, true));
  Driver::ProcessEvents();
}

// One key of the driver's, typed to `control`.
void PostStroke(HWND control, Key key) {
  switch (key) {
    case Key::Enter: PostKey(control, VK_RETURN); break;
    case Key::Escape: PostKey(control, VK_ESCAPE); break;
    case Key::Backspace: PostKey(control, VK_BACK); break;
    case Key::Delete: PostKey(control, VK_DELETE); break;
    case Key::Home: PostKey(control, VK_HOME); break;
    case Key::End: PostKey(control, VK_END); break;
    case Key::Left: PostKey(control, VK_LEFT); break;
    case Key::Right: PostKey(control, VK_RIGHT); break;
    case Key::Up: PostKey(control, VK_UP); break;
    case Key::Down: PostKey(control, VK_DOWN); break;
    case Key::Tab: PostKey(control, VK_TAB); break;
    case Key::Space: PostKey(control, VK_SPACE); break;
    case Key::SelectAll: PostControlKey(control, 'A'); return;
    case Key::Copy: PostControlKey(control, 'C'); return;
    case Key::Cut: PostControlKey(control, 'X'); return;
    case Key::Paste: PostControlKey(control, 'V'); return;
    case Key::Undo: PostControlKey(control, 'Z'); return;
    case Key::ShiftTab: PostShiftKey(control, VK_TAB); return;
    case Key::CtrlTab: PostControlKey(control, VK_TAB); return;
    case Key::CtrlShiftTab: PostControlKey(control, VK_TAB, true); return;
    case Key::CtrlPageDown: PostControlKey(control, VK_NEXT); return;
    case Key::CtrlPageUp: PostControlKey(control, VK_PRIOR); return;
    case Key::ShiftLeft: PostShiftKey(control, VK_LEFT); return;
    case Key::ShiftRight: PostShiftKey(control, VK_RIGHT); return;
    case Key::ShiftHome: PostShiftKey(control, VK_HOME); return;
    case Key::ShiftEnd: PostShiftKey(control, VK_END); return;
  }
  Driver::ProcessEvents();
}

void PostClick(HWND control, POINT point) {
  ::PostMessageW(control, WM_MOUSEMOVE, 0, PointParam(point));
  ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(point));
  ::PostMessageW(control, WM_LBUTTONUP, 0, PointParam(point));
}

// Where a command sits in a menu: the pull-down menu holding it and that menu's
// position in its parent.
struct MenuPlace {
  HMENU popup = nullptr;
  int position = 0;
};

bool FindCommand(HMENU menu, UINT command, MenuPlace& place) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(menu, i);
    if (sub == nullptr) continue;
    const int subCount = ::GetMenuItemCount(sub);
    for (int j = 0; j < subCount; ++j) {
      if (::GetMenuItemID(sub, j) == command) {
        place = MenuPlace{sub, i};
        return true;
      }
    }
    if (FindCommand(sub, command, place)) return true;
  }
  return false;
}

bool HasCommand(HMENU menu, UINT command) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (::GetMenuItemID(menu, i) == command) return true;
  }
  return false;
}

bool IsCommandEnabled(HMENU menu, UINT command) {
  return (::GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace

Driver::Driver(CWnd& dialog) : m_dialog(dialog) {}

void Driver::Type(int id, std::string_view text) {
  HWND control = Reachable(m_dialog, id, "Type");
  if (control == nullptr) return;
  ::SetFocus(control);
  // Characters come as an input method delivers them, one WM_CHAR per UTF-16 unit;
  // a line break ("\n", "\r\n" or "\r") is the Enter key and a tab the Tab key.
  const std::wstring typed = WideFromGbk(text);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const wchar_t unit = typed[i];
    if (unit == L'\r' && i + 1 < typed.size() && typed[i + 1] == L'\n') continue;
    if (unit == L'\n' || unit == L'\r') {
      PostKey(control, VK_RETURN);
    } else if (unit == L'\t') {
      PostKey(control, VK_TAB);
    } else {
      ::PostMessageW(control, WM_CHAR, unit, 1);
    }
    ProcessEvents();
  }
}

void Driver::Press(int id, Key key) {
  HWND control = Reachable(m_dialog, id, "Press");
  if (control == nullptr) return;
  ::SetFocus(control);
  PostStroke(control, key);
}

void Driver::ChooseItem(int id, int index) {
  HWND control = Reachable(m_dialog, id, "ChooseItem");
  if (control == nullptr) return;
  if (::lstrcmpiW(ClassName(control).c_str(), L"ComboBox") != 0) {
    ADD_FAILURE() << "ChooseItem(" << id << "): not a combo box";
    return;
  }
  ::SetFocus(control);
  PostKey(control, VK_HOME);
  for (int i = 0; i < index; ++i) PostKey(control, VK_DOWN);
  ProcessEvents();
}

void Driver::PressOnFocus(Key key) {
  HWND focus = ::GetFocus();
  HWND root = DialogWindow(m_dialog) != nullptr ? ::GetAncestor(DialogWindow(m_dialog), GA_ROOT) : nullptr;
  if (focus == nullptr || root == nullptr || ::GetAncestor(focus, GA_ROOT) != root) {
    ADD_FAILURE() << "PressOnFocus: nothing in the dialog's window has the focus";
    return;
  }
  PostStroke(focus, key);
}

namespace {

// The context menu that shows, read from its window while the menu's own loop runs,
// then answered: an item chosen by its mnemonic as the user types it, or the menu
// closed.
struct ShownMenu {
  std::vector<Driver::MenuItem> items;
  bool read = false;
  wchar_t mnemonic = 0;
};
ShownMenu g_shownMenu;

void CALLBACK ReadTheMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND window = ::FindWindowW(L"#32768", nullptr);
  if (window == nullptr || !::IsWindowVisible(window)) return;
  ::KillTimer(nullptr, timer);
  auto* menu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 128;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    g_shownMenu.items.push_back({separator ? std::string() : GbkFromWide(text), (info.fState & MFS_GRAYED) == 0});
  }
  g_shownMenu.read = true;
  if (g_shownMenu.mnemonic != 0) {
    ::PostMessageW(window, WM_CHAR, g_shownMenu.mnemonic, 0);
  } else {
    ::EndMenu();
  }
}

}  // namespace

std::vector<Driver::MenuItem> Driver::ContextMenu(int id, unsigned choose) {
  HWND control = Reachable(m_dialog, id, "ContextMenu");
  if (control == nullptr) return {};
  ::SetFocus(control);
  g_shownMenu = ShownMenu{};
  if (choose != 0) {
    const std::wstring text = WideFromGbk(LoadResourceString(choose));
    const std::size_t amp = text.find(L'&');
    if (amp + 1 < text.size()) g_shownMenu.mnemonic = static_cast<wchar_t>(::towlower(text[amp + 1]));
  }
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &ReadTheMenu);
  // From the keyboard: the point (-1, -1).
  ::SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), static_cast<LPARAM>(-1));
  if (!g_shownMenu.read) {
    ::KillTimer(nullptr, timer);
    ADD_FAILURE() << "ContextMenu(" << id << "): no menu showed";
  }
  ProcessEvents();
  return std::move(g_shownMenu.items);
}

bool Driver::HasFocus(int id) const {
  HWND control = DialogWindow(m_dialog) != nullptr ? ::GetDlgItem(DialogWindow(m_dialog), id) : nullptr;
  return control != nullptr && ::GetFocus() == control;
}

void Driver::MoveCaretToEnd(int id) {
  HWND control = Reachable(m_dialog, id, "MoveCaretToEnd");
  if (control == nullptr) return;
  if (ClassName(control) != L"Edit") {
    ADD_FAILURE() << "MoveCaretToEnd(" << id << "): not an edit control";
    return;
  }
  ::SetFocus(control);
  const int end = ::GetWindowTextLengthW(control);
  ::SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(end), end);
  // A click shows where it put the caret.
  ::SendMessageW(control, EM_SCROLLCARET, 0, 0);
  ProcessEvents();
}

void Driver::Click(int id) {
  HWND control = Reachable(m_dialog, id, "Click");
  if (control == nullptr) return;
  if (ClassName(control) == L"Button") {
    // BM_CLICK presses and releases the button with the mouse, as a user does.
    ::PostMessageW(control, BM_CLICK, 0, 0);
  } else {
    PostClick(control, CentreOf(control));
  }
  ProcessEvents();
}

// As the system moves the mouse: WM_SETCURSOR, whose default processing shows the
// window class's cursor, then WM_MOUSEMOVE. The cursor is taken as the control left
// it, before the display's own pointer events can move in between.
void Driver::Hover(int id) {
  HWND control = Reachable(m_dialog, id, "Hover");
  if (control == nullptr) return;
  ProcessEvents();
  ::SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  ::SendMessageW(control, WM_MOUSEMOVE, 0, PointParam(CentreOf(control)));
  g_hovered = control;
  g_cursorOverHovered = ::GetCursor();
  ProcessEvents();
}

bool Driver::HandCursorOver(int id) const {
  HWND control = HwndOf(m_dialog, id, "HandCursorOver");
  return control != nullptr && control == g_hovered &&
         g_cursorOverHovered == ::LoadCursorW(nullptr, IDC_HAND);
}

void Driver::ClickTab(int tabId, int index) {
  HWND tab = Reachable(m_dialog, tabId, "ClickTab");
  if (tab == nullptr) return;
  RECT item{};
  if (!TabCtrl_GetItemRect(tab, index, &item)) {
    ADD_FAILURE() << "ClickTab(" << tabId << ", " << index << "): no such tab";
    return;
  }
  PostClick(tab, POINT{(item.left + item.right - 1) / 2, (item.top + item.bottom - 1) / 2});
  ProcessEvents();
}

// The menu bar's command, after the menu has offered its pull-down menu to the window
// (WM_INITMENU, WM_INITMENUPOPUP); a command of the window menu (the system menu)
// arrives as WM_SYSCOMMAND. A disabled item sends nothing.
void Driver::ChooseMenu(unsigned commandId) {
  HWND dialog = DialogWindow(m_dialog) != nullptr ? ::GetAncestor(DialogWindow(m_dialog), GA_ROOT)
                                                  : nullptr;
  HMENU bar = ::GetMenu(dialog);
  MenuPlace place;
  if (bar != nullptr && FindCommand(bar, commandId, place)) {
    ::SendMessageW(dialog, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    ::SendMessageW(dialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(place.popup),
                   MAKELPARAM(place.position, FALSE));
    if (!IsCommandEnabled(place.popup, commandId)) return;
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
    ProcessEvents();
    return;
  }
  HMENU system = ::GetSystemMenu(dialog, FALSE);
  if (system != nullptr && HasCommand(system, commandId)) {
    ::SendMessageW(dialog, WM_INITMENU, reinterpret_cast<WPARAM>(system), 0);
    ::SendMessageW(dialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
    if (!IsCommandEnabled(system, commandId)) return;
    ::PostMessageW(dialog, WM_SYSCOMMAND, commandId, 0);
    ProcessEvents();
    return;
  }
  ADD_FAILURE() << "ChooseMenu(" << commandId << "): no menu of the window has this command";
}

void Driver::CloseBox() {
  if (DialogWindow(m_dialog) == nullptr) {
    ADD_FAILURE() << "CloseBox: the dialog has no window";
    return;
  }
  ::PostMessageW(::GetAncestor(DialogWindow(m_dialog), GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
  ProcessEvents();
}

// A multi-line box's text is its bytes, as the program reads them (a broken
// character's byte, which UTF-16 cannot hold, too); any other control's is its window
// text.
std::string Driver::Text(int id) const {
  HWND control = HwndOf(m_dialog, id, "Text");
  if (control == nullptr) return std::string();
  if (const std::optional<std::string_view> bytes = TextBoxText(control)) return std::string(*bytes);
  return GbkFromWide(WindowTextW(control));
}

bool Driver::IsChecked(int id) const {
  HWND control = HwndOf(m_dialog, id, "IsChecked");
  return control != nullptr && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Driver::IsVisible(int id) const {
  HWND control = HwndOf(m_dialog, id, "IsVisible");
  return control != nullptr && ::IsWindowVisible(control);
}

std::pair<int, int> Driver::Selection(int id) const {
  HWND control = HwndOf(m_dialog, id, "Selection");
  if (control == nullptr) return {0, 0};
  int from = 0;
  int to = 0;
  if (GetTextBoxSel(control, from, to)) return {from, to};
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  const std::wstring text = WindowTextW(control);
  return {ByteOffsetFromCharOffset(text, static_cast<int>(start)),
          ByteOffsetFromCharOffset(text, static_cast<int>(end))};
}

// The edit's own answers, and as many lines as its formatting rectangle holds in the
// height of its font's lines.
Driver::EditView Driver::View(int id) const {
  HWND edit = HwndOf(m_dialog, id, "View");
  if (edit == nullptr) return {};
  if (ClassName(edit) != L"Edit" || (::GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE) == 0) {
    ADD_FAILURE() << "View(" << id << "): not a multi-line edit";
    return {};
  }
  EditView view;
  view.lines = static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  view.firstVisible = static_cast<int>(::SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  view.caretLine = static_cast<int>(::SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
  RECT format{};
  ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  HDC dc = ::GetDC(edit);
  HGDIOBJ before = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, before);
  ::ReleaseDC(edit, dc);
  view.visibleLines = std::max<int>(1, (format.bottom - format.top) / std::max<int>(1, metrics.tmHeight));
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  view.scrollBar = (::GetWindowLongW(edit, GWL_STYLE) & WS_VSCROLL) != 0 &&
                   ::GetScrollInfo(edit, SB_VERT, &bar) &&
                   bar.nMax - std::max<int>(static_cast<int>(bar.nPage) - 1, 0) > bar.nMin;
  return view;
}

// As a modal loop delivers them: a dialog's keyboard input goes through the dialog
// manager (Tab, Enter, Escape, mnemonics), which translates and dispatches the rest.
void Driver::ProcessEvents() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    HWND root = message.hwnd != nullptr ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsDialogWindow(root) && ::IsDialogMessageW(root, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// What another program sees: the Unicode text, which Windows derives from the
// program's CF_TEXT by its CF_LOCALE.
std::string Driver::ClipboardText() { return ReadClipboardText(); }

// As a Unicode program on a Chinese system puts it.
void Driver::SetClipboardText(const std::string& text) {
  PutClipboardUnicodeText(WideFromGbk(text),
                          MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
}

void Driver::SetClipboardImage() {
  if (!OpenClipboardPatiently()) return;
  ::EmptyClipboard();
  // 8 x 8 pixels of one bit, each row a word.
  const std::vector<WORD> pixels(8, 0x5555);
  HBITMAP picture = ::CreateBitmap(8, 8, 1, 1, pixels.data());
  if (picture != nullptr && ::SetClipboardData(CF_BITMAP, picture) == nullptr) {
    ::DeleteObject(picture);
  }
  ::CloseClipboard();
}
