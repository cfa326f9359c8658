// The reference for startup_bench: a bare Qt dialog of 530 by 440 pixels (the main
// window is larger: its dialog units in the font's pixels) with the fonts the main
// window uses (the dialog template's "宋体" 10 and 9 point, see bare_dialog.h), a tab
// control with the three tab labels and a few Chinese texts. Nothing of Tarvik: no
// resource script, no icons, no menu, no conversion.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bare_dialog.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QString::fromUtf8("Tarvik 3.0版"));
  dialog.setFont(DialogFont(10));
  dialog.resize(530, 440);
  auto* layout = new QVBoxLayout(&dialog);
  auto* tabs = new QTabWidget(&dialog);
  for (const char* label : {"ASCII转换", "大小写转换", "进制转换"}) {
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(new QLabel(QString::fromUtf8("输入转换的字符"), page));
    pageLayout->addWidget(new QPushButton(QString::fromUtf8("清空"), page));
    tabs->addTab(page, QString::fromUtf8(label));
  }
  layout->addWidget(tabs);
  auto* link = new QLabel(QString::fromUtf8("Tarvik 主页 - 小巧实用"), &dialog);
  link->setFont(DialogFont(9));
  layout->addWidget(link);
  dialog.show();
  return application.exec();
}
