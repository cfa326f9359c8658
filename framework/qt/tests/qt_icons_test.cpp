// The program's icons as the Qt backend reads them itself (without Qt's icon-file
// plugin, which is slow to load at start-up): every bitmap of every icon the same,
// pixel for pixel, as Qt's own reader makes it.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QString>

#include "framework/qt/Backend.h"
#include "res/resource.h"

namespace {

TEST(ResourceIcons, BitmapsAreReadAsQtReadsThem) {
  for (const unsigned id : {IDR_MAINFRAME, IDI_TAB_CHARCODE, IDI_TAB_CASE, IDI_TAB_RADIX}) {
    const QIcon* ours = qtbackend::ResourceIcon(id);
    ASSERT_NE(ours, nullptr) << "icon " << id;
    const QIcon qts(QStringLiteral(":/tarvik/") +
                    QString::fromStdString(qtbackend::Script().icons.at(id)));
    for (const int size : {16, 32, 48, 64}) {
      const QImage expected = qts.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
      const QImage image = ours->pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
      EXPECT_EQ(image.size(), expected.size()) << "icon " << id << ", " << size << " pixels";
      EXPECT_TRUE(image == expected) << "icon " << id << ", " << size << " pixels";
    }
  }
}

}  // namespace
