// The fonts of the reference programs of startup_bench: the dialog template's "宋体"
// with the families the Qt backend names after it, at 96 pixels an inch.
#pragma once

#include <QFont>
#include <QString>

inline QFont DialogFont(int points) {
  QFont font;
  font.setFamilies({QString::fromUtf8("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(points * 96 / 72);
  return font;
}
