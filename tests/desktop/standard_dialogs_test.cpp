// Qt's own dialogs as the program opens them speak its language: the buttons and
// labels of the file dialog and of a message box are Simplified Chinese, from Qt's
// translations, whatever the system's language. (The program's own dialogs are in
// Chinese from the resource script.)
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "framework/FileDialog.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/Types.h"
#include "framework/Wnd.h"

namespace {

// Whether a text of Qt's is Chinese: at least one Chinese character and no Latin
// letter but the mnemonic of a "(&X)".
bool IsChinese(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  bool chinese = false;
  for (const QChar c : text) {
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) chinese = true;
    if (c.isLetter() && c.unicode() < 0x80) return false;
  }
  return chinese;
}

// Runs `open`, which opens a modal dialog of Qt's; `look` gets the dialog once it
// shows, and then the dialog is closed.
void WhileShowing(const std::function<void()>& open, const std::function<void(QWidget&)>& look) {
  bool looked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible() || looked) return;
    looked = true;
    look(*dialog);
    dialog->close();
  });
  poll.start(10);
  open();
  EXPECT_TRUE(looked) << "the dialog did not show";
}

class StandardDialogsTest : public ::testing::Test {
 protected:
  // The real dialogs, not a test's answers.
  void SetUp() override {
    hooks::SetMessageBoxHook({});
    hooks::SetFileDialogHook({});
  }
};

TEST_F(StandardDialogsTest, MessageBoxButtonsAreChinese) {
  WhileShowing(
      [] {
        CWnd noOwner;
        noOwner.MessageBox(GbkFromUtf8("文件不存在"), nullptr, 3u /* MB_YESNOCANCEL */ | MB_ICONWARNING);
      },
      [](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->buttons().size(), 3);
        for (QAbstractButton* button : box->buttons()) {
          EXPECT_TRUE(IsChinese(button->text())) << button->text().toStdString();
        }
      });
  WhileShowing([] { CWnd().MessageBox(GbkFromUtf8("好"), nullptr, MB_OK); },
               [](QWidget& dialog) {
                 auto* box = qobject_cast<QMessageBox*>(&dialog);
                 ASSERT_NE(box, nullptr);
                 ASSERT_EQ(box->buttons().size(), 1);
                 EXPECT_EQ(box->buttons().front()->text().toStdString(), "确定");
               });
}

TEST_F(StandardDialogsTest, FileDialogsSpeakChinese) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "Open" : "Save");
    WhileShowing(
        [open] {
          CFileDialog dialog(open, "txt", nullptr, 0, "*.txt|*.txt||");
          dialog.DoModal();
        },
        [](QWidget& dialog) {
          ASSERT_NE(qobject_cast<QFileDialog*>(&dialog), nullptr);
          const auto* buttons = dialog.findChild<QDialogButtonBox*>();
          ASSERT_NE(buttons, nullptr);
          ASSERT_FALSE(buttons->buttons().isEmpty());
          for (QAbstractButton* button : buttons->buttons()) {
            EXPECT_TRUE(IsChinese(button->text())) << button->text().toStdString();
          }
          // "File name", "Files of type" and "Look in".
          int labels = 0;
          for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(&dialog)) continue;
            EXPECT_TRUE(IsChinese(label->text())) << label->text().toStdString();
            ++labels;
          }
          EXPECT_GE(labels, 3);
        });
  }
}

}  // namespace
