// The reference for startup_bench: a bare Qt dialog of the main window's size with the
// fonts the main window uses ("宋体" 10 and 9 point, which fontconfig resolves to the
// installed CJK font), a tab control with the three tab labels and a few Chinese texts.
// Nothing of Tarvik: no resource script, no icons, no conversion.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QString::fromUtf8("Tarvik 3.0版"));
  dialog.setFont(QFont(QString::fromUtf8("宋体"), 10));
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
  link->setFont(QFont(QString::fromUtf8("宋体"), 9));
  layout->addWidget(link);
  dialog.show();
  return application.exec();
}
