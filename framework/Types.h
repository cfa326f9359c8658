// Basic types of the dialog framework, shared by both backends.
//
// Handles are opaque pointers: a backend turns its own objects (a QWidget*, an
// HWND, ...) into these and back, so no header outside framework/qt and
// framework/win32 needs Qt or <windows.h>.
#pragma once

#include <cstdint>

// The values with the meaning and number Windows gives them (IDOK, MB_*, WS_*, ...).
#include "framework/WindowsNumbers.h"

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

struct CSize {
  int cx = 0;
  int cy = 0;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const CRect&) const = default;
};

