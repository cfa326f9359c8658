// What the Qt program paints, read from its pixels as a user sees them: the frames of
// the text boxes, their scroll bars' tracks, the page's border and the table's frame at
// every scale a desktop offers (a ratio of 1.5 is the default on many laptops), and the
// ASCII table's control codes, which all look alike.
//
// The windows are rendered into an image of the ratio asked for, as the screen's
// backing store paints them at that scale factor (QT_SCALE_FACTOR).
#include <QAbstractScrollArea>
#include <QImage>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/Dialog.h"
#include "framework/ListCtrl.h"
#include "framework/qt/Backend.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"

namespace {

QWidget& WidgetOf(WindowHandle handle) {
  qtbackend::Window* window = qtbackend::Window::From(handle);
  EXPECT_NE(window, nullptr);
  return *window->widget();
}

// `top` and its children as the screen shows them at `ratio`.
QImage Rendered(QWidget& top, double ratio) {
  QImage image(QSize(static_cast<int>(std::ceil(top.width() * ratio)),
                     static_cast<int>(std::ceil(top.height() * ratio))),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::magenta);
  top.render(&image);
  return image;
}

enum Side { kTop, kBottom, kLeft, kRight };
constexpr const char* kSideNames[] = {"top", "bottom", "left", "right"};

// Whether `image` (of `top` at `ratio`) shows a line along `side` of `widget`, on its
// outermost pixel: at nine in ten places along the side, a device pixel of that logical
// pixel is darker than what lies two pixels inside and outside of it. The ends of the
// side are left out, where frames meet their corners.
bool ShowsLine(const QImage& image, const QWidget& top, const QWidget& widget, Side side, double ratio) {
  const QRect r(widget.mapTo(&top, QPoint(0, 0)), widget.size());
  const bool horizontal = side == kTop || side == kBottom;
  // The logical coordinate of the side's outermost pixel, and the way inwards.
  const int edge = side == kTop ? r.top() : side == kBottom ? r.bottom() : side == kLeft ? r.left() : r.right();
  const int inwards = side == kTop || side == kLeft ? 1 : -1;
  const int from = (horizontal ? r.left() : r.top()) + 6;
  const int to = (horizontal ? r.right() : r.bottom()) - 6;
  const auto grey = [&](double along, double across) {
    const double x = horizontal ? along : across, y = horizontal ? across : along;
    const int px = std::clamp(static_cast<int>(x * ratio), 0, image.width() - 1);
    const int py = std::clamp(static_cast<int>(y * ratio), 0, image.height() - 1);
    return qGray(image.pixel(px, py));
  };
  int places = 0, shown = 0;
  for (int along = from; along <= to; ++along, ++places) {
    const double at = along + 0.5;
    const int inside = grey(at, edge + 0.5 + 2 * inwards);
    const int outside = grey(at, edge + 0.5 - 2 * inwards);
    // Every device pixel of the logical one.
    const int first = static_cast<int>(std::floor(edge * ratio));
    const int last = static_cast<int>(std::ceil((edge + 1) * ratio)) - 1;
    int darkest = 255;
    for (int d = first; d <= last; ++d) darkest = std::min(darkest, grey(at, (d + 0.5) / ratio));
    if (darkest + 16 <= std::min(inside, outside)) ++shown;
  }
  return shown * 10 >= places * 9;
}

void ExpectFramed(const QImage& image, const QWidget& top, const QWidget& widget, double ratio,
                  std::initializer_list<Side> sides = {kTop, kBottom, kLeft, kRight}) {
  for (const Side side : sides) {
    EXPECT_TRUE(ShowsLine(image, top, widget, side, ratio))
        << widget.metaObject()->className() << ": no line at its " << kSideNames[side];
  }
}

constexpr double kRatios[] = {1, 1.25, 1.5, 1.75, 2};

class PaintingTest : public UiScenario {};

// At a fractional ratio Qt strokes a one-pixel line centred on the pixel's edge, so a
// frame's outer lines fell half outside the widget and were clipped away, and the
// scroll bar's track lost its edge.
TEST_F(PaintingTest, FramesShowAtEveryScale) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    Driver::ProcessEvents();
    QWidget& top = WidgetOf(dlg.GetSafeHwnd());
    QWidget& page = WidgetOf(dlg.m_charCodePage.GetSafeHwnd());
    for (const double ratio : kRatios) {
      SCOPED_TRACE(testing::Message() << "at a ratio of " << ratio);
      const QImage image = Rendered(top, ratio);
      ExpectFramed(image, top, page, ratio);
      for (const int box : {IDC_INPUT, IDC_OUTPUT}) {
        SCOPED_TRACE(box);
        auto& area = dynamic_cast<QAbstractScrollArea&>(WidgetOf(dlg.m_charCodePage.GetDlgItem(box)));
        ExpectFramed(image, top, area, ratio);
        ExpectFramed(image, top, *area.verticalScrollBar(), ratio, {kLeft});
      }
    }
  });
}

TEST_F(PaintingTest, TheTablesFrameShowsAtEveryScale) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    int tables = 0;
    hooks::SetModalHook([&](CDialog& table) {
      ++tables;
      Driver::ProcessEvents();
      QWidget& top = WidgetOf(table.GetSafeHwnd());
      for (const double ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "at a ratio of " << ratio);
        ExpectFramed(Rendered(top, ratio), top, WidgetOf(table.GetDlgItem(IDC_TABLE_LIST)), ratio);
      }
    });
    Driver(dlg.m_charCodePage).Click(IDC_ASCII_TABLE);
    EXPECT_EQ(tables, 1);
  });
}

// Every control code shows as the font shows one it has no glyph for, in the table as
// in a list view on Windows: the line feed was "…", and the tab, form feed and carriage
// return showed nothing. The list's texts stay the codes' own bytes.
TEST_F(PaintingTest, EveryControlCodeOfTheTableShowsAlike) {
  OnMainWindow([&](CMainDlg& dlg, Driver&) {
    int tables = 0;
    hooks::SetModalHook([&](CDialog& table) {
      ++tables;
      Driver::ProcessEvents();
      CListCtrl list(table.GetDlgItem(IDC_TABLE_LIST));
      auto& view = dynamic_cast<QTreeWidget&>(WidgetOf(table.GetDlgItem(IDC_TABLE_LIST)));
      const auto cell = [&](int code) {
        return view.viewport()->grab(view.visualRect(view.model()->index(code, 0))).toImage();
      };
      const QImage other = cell(11);
      for (const int code : {1, 9, 10, 12, 13, 14}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(list.GetItemText(code, 0), std::string(1, static_cast<char>(code)));
        EXPECT_TRUE(cell(code) == other) << "drawn unlike code 11";
      }
    });
    Driver(dlg.m_charCodePage).Click(IDC_ASCII_TABLE);
    EXPECT_EQ(tables, 1);
  });
}

}  // namespace
