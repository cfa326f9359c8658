// A second reference for startup_bench: the main window's content made of stock Qt
// widgets, to tell what the window itself costs a plain Qt program from what Tarvik
// adds. The fonts of bare_dialog; the main window's size in dialog units, turned into
// pixels from the font as the Qt backend does; its menu bar and menus; the tab control
// with the three pages and their controls at their template places with their texts
// (stock edits: QPlainTextEdit for the multi-line boxes, QLineEdit for the fields).
// No icons (a plain program would load them through Qt's image plug-ins), no resource
// script, no conversion.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <initializer_list>

#include "bare_dialog.h"

namespace {

// Dialog units of the dialog font: a quarter of the average letter width, an eighth
// of the height.
struct Units {
  int x;
  int y;
};

Units UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

template <class W>
W* Place(W* widget, const Units& u, int x, int y, int cx, int cy) {
  widget->setGeometry(x * u.x / 4, y * u.y / 8, cx * u.x / 4, cy * u.y / 8);
  return widget;
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void AddMenus(QMenuBar* bar) {
  const std::initializer_list<std::initializer_list<const char*>> menus = {
      {"文件(&F)", "新建", "打开", "保存", "", "退出"},
      {"编辑(&E)", "撤销", "", "剪切", "复制", "粘贴"},
      {"关于(&A)", "版本更新", "关于"}};
  for (const auto& items : menus) {
    QMenu* menu = bar->addMenu(Text(*items.begin()));
    for (auto item = items.begin() + 1; item != items.end(); ++item) {
      if (**item == '\0') {
        menu->addSeparator();
      } else {
        menu->addAction(Text(*item));
      }
    }
  }
}

// The two text pages: the input and output boxes in their group boxes, the radio
// buttons and the buttons below.
QWidget* TextPage(const Units& u, std::initializer_list<const char*> radios, bool tableButton) {
  auto* page = new QWidget;
  Place(new QGroupBox(Text("输入转换的字符"), page), u, 3, 25, 324, 62)->setAlignment(Qt::AlignHCenter);
  Place(new QGroupBox(Text("转换后"), page), u, 2, 91, 324, 84)->setAlignment(Qt::AlignHCenter);
  for (auto* box : {Place(new QPlainTextEdit(page), u, 5, 35, 316, 45), Place(new QPlainTextEdit(page), u, 6, 100, 316, 69)}) {
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  int x = tableButton ? 50 : 4;
  if (tableButton) {
    Place(new QLabel(Text("进制表示："), page), u, 5, 186, 38, 8);
    Place(new QPushButton(Text("ASCII码表"), page), u, 279, 7, 48, 14);
  }
  for (const char* radio : radios) {
    Place(new QRadioButton(Text(radio), page), u, x, 185, 45, 10);
    x += tableButton ? 45 : 75;
  }
  Place(new QPushButton(Text("复制"), page), u, 253, 182, 33, 14);
  Place(new QPushButton(Text("清空"), page), u, 293, 182, 33, 14);
  return page;
}

QWidget* RadixPage(const Units& u) {
  auto* page = new QWidget;
  Place(new QGroupBox(page), u, 17, 24, 298, 161);
  int y = 41;
  for (const char* label : {"输入：", "二进制：", "八进制：", "十六进制：", "进制："}) {
    Place(new QLabel(Text(label), page), u, 44, y + 6, 38, 8);
    Place(new QLineEdit(page), u, 91, y, 139, 14);
    Place(new QPushButton(Text(y == 41 ? "清空" : "复制"), page), u, 239, y, 35, 14);
    y += 22;
  }
  Place(new QLineEdit(page), u, 43, 133, 14, 12);
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(Text("Tarvik 2013版"));
  dialog.setFont(DialogFont(10));
  const Units u = UnitsOf(dialog.font());

  auto* menuBar = new QMenuBar(&dialog);
  menuBar->setNativeMenuBar(false);
  AddMenus(menuBar);
  const int menuHeight = menuBar->sizeHint().height();
  menuBar->setGeometry(0, 0, 352 * u.x / 4, menuHeight);

  auto* client = new QWidget(&dialog);
  client->setGeometry(0, menuHeight, 352 * u.x / 4, 270 * u.y / 8);
  auto* tabs = Place(new QTabWidget(client), u, 7, 13, 338, 227);
  tabs->addTab(TextPage(u, {"二进制", "八进制", "十进制", "十六进制"}, true), Text("ASCII转换"));
  tabs->addTab(TextPage(u, {"大写--->小写", "小写--->大写", "大小写互转"}, false), Text("大小写转换"));
  tabs->addTab(RadixPage(u), Text("进制转换"));
  Place(new QPushButton(Text("设置分隔符"), client), u, 7, 245, 65, 17);
  Place(new QPushButton(Text("退出"), client), u, 280, 245, 65, 17);
  Place(new QLabel(Text("Tarvik 主页 - 小巧实用"), client), u, 130, 251, 104, 10);

  dialog.setFixedSize(352 * u.x / 4, menuHeight + 270 * u.y / 8);
  dialog.show();
  return application.exec();
}
