// Dialog units to pixels, the way Windows lays out a dialog template: from the dialog
// font's average width of the 52 Latin letters and its height (the dialog base units).
#pragma once

#include <cstdint>

namespace rc {

struct DialogBaseUnits {
  int x = 0;  // horizontal: 4 dialog units are this many pixels
  int y = 0;  // vertical: 8 dialog units are this many pixels
};

// a * b / c rounded to the nearest integer, halves away from zero (Windows' MulDiv).
int MulDiv(int a, int b, int c);

// The base units of a font whose "A".."Z" "a".."z" are `widthOf52Letters` pixels wide
// in all and whose cell is `height` pixels high, rounded as Windows rounds them.
DialogBaseUnits BaseUnitsOf(int widthOf52Letters, int height);

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A template rectangle in pixels: each of position and size is converted on its own.
PixelRect ToPixels(DialogBaseUnits units, int x, int y, int cx, int cy);

}  // namespace rc
