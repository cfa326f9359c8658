// Dialog units to pixels: the arithmetic that turns a template's positions into the
// pixels of its font (the Qt backend lays its dialogs out with it; Windows' dialog
// manager does the same sums).
#include <gtest/gtest.h>

#include <vector>

#include "framework/rc/DialogUnits.h"

namespace {

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, result;
  };
  const Case cases[] = {
      {352, 8, 4, 704}, {270, 19, 8, 641},  // 641.25
      {204, 19, 8, 485},                    // 484.5 rounds up
      {-204, 19, 8, -485},                  // and down below zero
      {1, 1, 2, 1},       {1, 1, 3, 0},     {5, 7, -2, -18},  {0, 7, 3, 0},
      {7, 3, 0, -1},  // Windows' answer for a zero divisor
      {2000000000, 2, 4, 1000000000},  // no overflow in between
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rc::MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(DialogUnits, BaseUnitsFromTheLetters) {
  struct Case {
    int width, height;
    rc::DialogBaseUnits units;
  };
  // MS Sans Serif 8 (6 x 13), SimSun 9 (6 x 12) and 10 (7 x 14), and a wide font.
  const Case cases[] = {{286, 13, {6, 13}}, {312, 12, {6, 12}}, {364, 14, {7, 14}}, {424, 19, {8, 19}}};
  for (const Case& c : cases) {
    const rc::DialogBaseUnits units = rc::BaseUnitsOf(c.width, c.height);
    EXPECT_EQ(units.x, c.units.x) << c.width;
    EXPECT_EQ(units.y, c.units.y) << c.height;
  }
  const rc::PixelRect r = rc::ToPixels({7, 14}, 5, 35, 316, 45);
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{9, 61, 553, 79}));
}

}  // namespace
