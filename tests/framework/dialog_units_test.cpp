// Dialog units to pixels: the arithmetic, and the dialogs as the backend lays them out
// from their fonts' metrics.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "framework/qt/QtBackend.h"
#include "framework/rc/DialogUnits.h"
#include "tests/framework/test_dialogs.h"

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

// Every control of every template sits where its dialog units put it, in the base
// units of the dialog's own font; the client area is the template's size.
TEST(DialogUnits, DialogsAreLaidOutFromTheirTemplates) {
  for (const auto& entry : qtbackend::Script().dialogs) {
    // Named copies, not structured bindings: the lambda below captures them.
    const unsigned id = entry.first;
    const auto& tmpl = entry.second;
    SCOPED_TRACE(id);
    const QFontMetrics metrics(qtbackend::DialogFont(tmpl));
    const rc::DialogBaseUnits units = rc::BaseUnitsOf(
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
        metrics.height());
    CDialog dialog(id);
    MainHost parent;
    RunModal(parent, [&] {
      if ((tmpl.style & rc::style::Child) != 0) {
        ASSERT_TRUE(dialog.Create(id, &parent));
      } else {
        ASSERT_TRUE(dialog.Create(id, nullptr));
      }
      const CRect client = dialog.GetClientRect();
      EXPECT_EQ(client.Width(), rc::MulDiv(tmpl.cx, units.x, 4));
      EXPECT_EQ(client.Height(), rc::MulDiv(tmpl.cy, units.y, 8));
      auto* window = dynamic_cast<qtbackend::DialogWindow*>(qtbackend::Window::From(dialog.GetSafeHwnd()));
      ASSERT_NE(window, nullptr);
      // The window keeps its controls in template order.
      ASSERT_EQ(window->controls().size(), tmpl.controls.size());
      for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const rc::ControlTemplate& c = tmpl.controls[i];
        SCOPED_TRACE(testing::Message() << "control at line " << c.line);
        const rc::PixelRect r = rc::ToPixels(units, c.x, c.y, c.cx, c.cy);
        QRect expected(window->clientOrigin() + QPoint(r.x, r.y), QSize(r.width, r.height));
        if (c.className == "Static" && (c.style & rc::style::SsTypeMask) == rc::style::SsIcon) {
          expected.setSize(QSize(32, 32));  // an icon takes the system's icon size
        }
        if ((c.exStyle & rc::style::ExClientEdge) != 0) expected.adjust(2, 2, -2, -2);
        const QWidget* control = window->controls()[i].data();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(qtbackend::Window::From(control)->id, c.id);
        EXPECT_EQ(control->geometry(), expected);
      }
    });
  }
}

}  // namespace
