/*
 * Turns font measurements into base units and scales dialog coordinates by them, with MulDiv as
 * the one place where pixels are rounded.
 */
#include "framework/rc/DialogUnits.h"

namespace rc {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  // Half the divisor goes onto the magnitude before the truncating division: MulDiv(-5, 3, 2)
  // takes 15 + 1 = 16, halves it and returns -8.
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (product < 0 ? -product : product) + half;
  const std::int64_t quotient = magnitude / (c < 0 ? -static_cast<std::int64_t>(c) : c);
  return static_cast<int>(negative ? -quotient : quotient);
}

DialogBaseUnits BaseUnitsOf(int widthOf52Letters, int height) {
  // The average over 26 letter pairs, halved with rounding up.
  return {(widthOf52Letters / 26 + 1) / 2, height};
}

PixelRect ToPixels(DialogBaseUnits units, int x, int y, int cx, int cy) {
  return {MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(cx, units.x, 4),
          MulDiv(cy, units.y, 8)};
}

}  // namespace rc
