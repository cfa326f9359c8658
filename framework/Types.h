// Basic types of the dialog framework, shared by both backends.
//
// Handles are opaque pointers: a backend turns its own objects (a QWidget*, an
// HWND, ...) into these and back, so no header outside framework/qt and
// framework/win32 needs Qt or <windows.h>.
#pragma once

#include <cstdint>

struct NativeWindow;
struct NativeIcon;
struct NativeCursor;
struct NativeMenu;
struct NativeImageList;
struct NativeFont;

using WindowHandle = NativeWindow*;
using IconHandle = NativeIcon*;
using CursorHandle = NativeCursor*;
using MenuHandle = NativeMenu*;
using ImageListHandle = NativeImageList*;
using FontHandle = NativeFont*;

// A message handler's result, as a window procedure returns it.
using LResult = std::intptr_t;

// A colour as 0x00BBGGRR, the way Windows stores it.
using ColorRef = std::uint32_t;
constexpr ColorRef MakeRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return ColorRef{r} | (ColorRef{g} << 8) | (ColorRef{b} << 16);
}

struct CPoint {
  int x = 0;
  int y = 0;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Values with the meaning and number Windows gives them. They are macros so that a
// Win32 backend file, which includes <windows.h> first, sees the same names.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef MB_OK
#define MB_OK 0x00000000
#endif
#ifndef MB_ICONERROR
#define MB_ICONERROR 0x00000010
#endif
#ifndef MB_ICONWARNING
#define MB_ICONWARNING 0x00000030
#endif
#ifndef MB_ICONINFORMATION
#define MB_ICONINFORMATION 0x00000040
#endif
#ifndef SW_HIDE
#define SW_HIDE 0
#endif
#ifndef SW_SHOWMAXIMIZED
#define SW_SHOWMAXIMIZED 3
#endif
#ifndef SW_SHOW
#define SW_SHOW 5
#endif
#ifndef WS_CHILD
#define WS_CHILD 0x40000000L
#endif
#ifndef WS_GROUP
#define WS_GROUP 0x00020000L
#endif
#ifndef MF_STRING
#define MF_STRING 0x00000000
#endif
#ifndef MF_SEPARATOR
#define MF_SEPARATOR 0x00000800
#endif
#ifndef LVCFMT_LEFT
#define LVCFMT_LEFT 0x0000
#endif
#ifndef LVCFMT_CENTER
#define LVCFMT_CENTER 0x0002
#endif
#ifndef ILC_COLOR16
#define ILC_COLOR16 0x00000010
#endif
#ifndef OFN_OVERWRITEPROMPT
#define OFN_OVERWRITEPROMPT 0x00000002
#endif
#ifndef OFN_HIDEREADONLY
#define OFN_HIDEREADONLY 0x00000004
#endif
#ifndef OFN_FILEMUSTEXIST
#define OFN_FILEMUSTEXIST 0x00001000
#endif
#ifndef VK_RETURN
#define VK_RETURN 0x0D
#endif
#ifndef VK_SPACE
#define VK_SPACE 0x20
#endif
#ifndef DLGC_WANTMESSAGE
#define DLGC_WANTMESSAGE 0x0004
#endif
