// The reference for startup_bench: a bare Qt dialog of the main window's size with the
// fonts the main window uses (the dialog template's "宋体" 10 and 9 point with the
// families the Qt backend names after it, at 96 pixels an inch), a tab control with the
// three tab labels and a few Chinese texts. Nothing of Tarvik: no resource script, no
// icons, no menu, no conversion.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QFont DialogFont(int points) {
  QFont font;
  font.setFamilies({QString::fromUtf8("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(points * 96 / 72);
  return font;
}

}  // namespace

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
