// The Qt backend's file dialog as the user meets it, with no test hook in its place: a
// typed name is used exactly as typed, and a name with a quote, which Qt's dialog would
// read as a list of other names, is refused with the program's message while the
// dialog stays open for another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/Hooks.h"
#include "framework/Text.h"
#include "framework/Types.h"

namespace {

namespace fs = std::filesystem;

class QtFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("tarvik-file-dialog-" + std::to_string(std::random_device{}()));
    fs::create_directories(m_folder);
    hooks::SetFileDialogHook({});  // the real dialog
    hooks::SetMessageBoxHook([this](const hooks::MessageBoxRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
  }
  void TearDown() override {
    hooks::SetMessageBoxHook({});
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // Runs `dialog`, typing each of `names` in turn into its file-name box and pressing
  // its Save or Open button, until the dialog closes.
  int Run(CFileDialog& dialog, std::vector<std::string> names) {
    std::size_t next = 0;
    QTimer typist;
    typist.setInterval(10);
    QObject::connect(&typist, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (shown == nullptr || next >= names.size()) return;
      shown->setDirectory(QString::fromStdString(m_folder.string()));
      auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(names[next++]));
      QMetaObject::invokeMethod(shown, "accept", Qt::DirectConnection);  // the Save or Open button
      m_stillOpenAfter.push_back(shown->isVisible());
    });
    typist.start();
    return dialog.DoModal();
  }

  fs::path m_folder;
  std::vector<std::string> m_messages;
  std::vector<bool> m_stillOpenAfter;
};

TEST_F(QtFileDialogTest, ATypedNameIsUsedAsTypedOrRefused) {
  struct Case {
    const char* name;
    bool save;
  };
  for (const Case c : {Case{"Save", true}, Case{"Open", false}}) {
    SCOPED_TRACE(c.name);
    m_messages.clear();
    m_stillOpenAfter.clear();
    if (!c.save) std::ofstream(m_folder / "plain name.txt") << "x";
    CFileDialog dialog(!c.save, "txt", nullptr,
                       c.save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT
                              : OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "*.txt|*.txt||");
    ASSERT_EQ(Run(dialog, {R"(say "hi" there.txt)", "\"plain name.txt\"", "plain name.txt"}),
              IDOK);
    EXPECT_EQ(dialog.GetPathName(), m_folder / "plain name.txt");
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages.front().find(GbkFromUtf8("文件名不能含有引号")), std::string::npos)
        << Utf8FromGbk(m_messages.front());
    EXPECT_EQ(m_stillOpenAfter, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(fs::exists(m_folder / "hi.txt"));
  }
}

}  // namespace
