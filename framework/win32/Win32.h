// The Win32 backend's one way into the platform: <windows.h> and the common controls,
// dialogs and shell headers, then the framework's own headers, then the backend's
// helpers. Every file of framework/win32 includes this first.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

// The A/W macros that would rename the framework's own members.
#undef AppendMenu
#undef CreateFontIndirect
#undef GetMenuString
#undef GetObject
#undef GetWindowText
#undef LoadIcon
#undef LoadString
#undef MessageBox
#undef ReplaceText
#undef SetWindowText
#undef TextOut

#include <string>
#include <string_view>

#include "framework/Types.h"

class CPaintDC;
class CWnd;

namespace win32 {

// Handles: the framework's opaque handles are the platform's, reinterpreted.
inline HWND Hwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
inline WindowHandle Handle(HWND h) { return reinterpret_cast<WindowHandle>(h); }
inline HICON Hicon(IconHandle h) { return reinterpret_cast<HICON>(h); }
inline IconHandle Handle(HICON h) { return reinterpret_cast<IconHandle>(h); }
inline HCURSOR Hcursor(CursorHandle h) { return reinterpret_cast<HCURSOR>(h); }
inline CursorHandle CursorHandleOf(HCURSOR h) { return reinterpret_cast<CursorHandle>(h); }
inline HMENU Hmenu(MenuHandle h) { return reinterpret_cast<HMENU>(h); }
inline MenuHandle Handle(HMENU h) { return reinterpret_cast<MenuHandle>(h); }
inline HIMAGELIST Himagelist(ImageListHandle h) { return reinterpret_cast<HIMAGELIST>(h); }
inline ImageListHandle Handle(HIMAGELIST h) { return reinterpret_cast<ImageListHandle>(h); }
inline HFONT Hfont(FontHandle h) { return reinterpret_cast<HFONT>(h); }
inline FontHandle Handle(HFONT h) { return reinterpret_cast<FontHandle>(h); }

// The code page of the program's text: GBK.
inline constexpr UINT kTextCodePage = 936;

// Text at the boundary. Code-page (GBK) bytes and UTF-16; a character that GBK cannot
// hold becomes "?".
std::wstring WideFromGbk(std::string_view gbk);
std::string GbkFromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// Positions in a text: UTF-16 code units (what the controls count) and code-page bytes
// (what the framework counts). Positions past the end clamp to the end.
int ByteOffsetFromCharOffset(std::wstring_view text, int charOffset);
int CharOffsetFromByteOffset(std::wstring_view text, int byteOffset);

// A window's text in UTF-16.
std::wstring WindowTextW(HWND hwnd);
// The window's class name, e.g. L"Edit", L"Button", L"#32770".
std::wstring ClassName(HWND hwnd);

// The painting context of a CPaintDC.
HDC DeviceContextOf(const CPaintDC& dc);

// The module whose resources the program uses (the executable).
HINSTANCE ResourceInstance();

// ModalOwnerFor (framework/backend/Backend.h) of a CWnd, which may be null.
HWND ModalOwner(const CWnd* wnd);

}  // namespace win32
