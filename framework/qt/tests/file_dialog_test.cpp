// The Qt backend's file dialog as the user meets it, with no test hook in its place,
// taking what is typed into its name box as the Windows dialog does: a name of a file
// that exists is that file, the default extension is added only where no file has the
// name typed (Open), a name with "*" or "?" becomes the list's filter, Save takes a
// name with quotes as it is, and the list offers every file besides the text files and
// says what its entries are in Chinese, in columns wide enough for what they show; the
// program's list beside the name is a row of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/Types.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kOpenFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
constexpr unsigned kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The shown dialog's parts, found by the names Qt gives them.
QFileSystemModel* ModelOf(QFileDialog& dialog) {
  return dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
}

QLineEdit* NameBoxOf(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

class QtFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("tarvik-file-dialog-" + std::to_string(std::random_device{}()));
    fs::create_directories(m_folder);
    hooks::SetFileDialogHook({});  // the real dialog
    hooks::SetMessageBoxHook([this](const hooks::MessageBoxRequest& request) {
      m_messages.push_back(Utf8FromGbk(request.text));
      return m_answer;
    });
  }
  void TearDown() override {
    hooks::SetMessageBoxHook({});
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  void File(const std::string& name) { std::ofstream(m_folder / name) << "x"; }

  // Runs `dialog` in the test's folder; each step acts on it once it shows, and after
  // each the dialog's being open is noted, until the dialog closes or the steps end
  // (then it is cancelled).
  using Step = std::function<void(QFileDialog&)>;
  int Run(CFileDialog& dialog, std::vector<Step> steps) {
    std::size_t next = 0;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (shown == nullptr) return;
      if (next == 0) shown->setDirectory(QString::fromStdString(m_folder.string()));
      if (next >= steps.size()) {
        shown->reject();
        return;
      }
      steps[next++](*shown);
      m_stillOpenAfter.push_back(shown->isVisible());
    });
    driver.start();
    return dialog.DoModal();
  }

  // Types `name` into the name box and presses Enter there, as the user does.
  static Step Enter(const std::string& name) {
    return [name](QFileDialog& dialog) {
      QLineEdit* box = NameBoxOf(dialog);
      ASSERT_NE(box, nullptr);
      box->setFocus();
      box->setText(QString::fromStdString(name));
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(box, &release);
    };
  }

  // Types `name` and clicks the Open or Save button, which is on whenever a name is
  // typed, as on Windows.
  static Step Click(const std::string& name) {
    return [name](QFileDialog& dialog) {
      QLineEdit* box = NameBoxOf(dialog);
      ASSERT_NE(box, nullptr);
      box->setText(QString::fromStdString(name));
      const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_NE(buttons, nullptr);
      QPushButton* button = buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                             : QDialogButtonBox::Save);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isEnabled()) << name;
      button->click();
    };
  }

  fs::path m_folder;
  std::vector<std::string> m_messages;
  std::vector<bool> m_stillOpenAfter;
  int m_answer = IDOK;
};

TEST_F(QtFileDialogTest, OpenTakesATypedNameAsItIsAndAddsTheExtensionOnlyWhereNoFileHasIt) {
  File("notes");
  File("memo.txt");
  File("both");
  File("both.txt");
  File(R"(say "hi".txt)");
  File("plain name.txt");
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // one after another, the last one opens
    std::string opened;
    std::vector<std::string> messages;  // before it, UTF-8 (Qt's words, from its translation)
  };
  const Case cases[] = {
      {"a file without an extension", {"notes"}, "notes", {}},
      {"a name of which only the .txt file exists", {"memo"}, "memo.txt", {}},
      {"a name that is a file as typed and with .txt", {"both"}, "both", {}},
      {"a name with quotes", {R"(say "hi".txt)"}, R"(say "hi".txt)", {}},
      {"a name in quotes, no file as typed", {"\"plain name.txt\""}, "plain name.txt", {}},
      {"no such file: the message, and the dialog stays open",
       {"missing", "memo.txt"},
       "memo.txt",
       {"missing.txt\n文件未找到。\n请检查指定的文件名是否正确。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.clear();
    m_stillOpenAfter.clear();
    CFileDialog dialog(true, "txt", nullptr, kOpenFlags, "*.txt|*.txt||");
    std::vector<Step> steps;
    for (const std::string& name : c.typed) steps.push_back(steps.size() % 2 == 0 ? Click(name) : Enter(name));
    ASSERT_EQ(Run(dialog, steps), IDOK);
    EXPECT_EQ(dialog.GetPathName(), m_folder / c.opened);
    std::vector<bool> open(c.typed.size(), true);
    open.back() = false;
    EXPECT_EQ(m_stillOpenAfter, open);
    const std::vector<std::string>& messages = c.messages;
    EXPECT_EQ(m_messages, messages);
  }
}

TEST_F(QtFileDialogTest, SaveTakesANameWithQuotesExactly) {
  File("old.txt");
  struct Case {
    const char* name;
    std::string typed;
    std::string saved;
    int answer;  // to the question whether to replace a file
    std::size_t asked;
  };
  const Case cases[] = {
      {"quotes in the name", R"(say "hi" there.txt)", R"(say "hi" there.txt)", IDOK, 0},
      {"a name in quotes", "\"plain name.txt\"", "\"plain name.txt\"", IDOK, 0},
      {"quotes and no extension: .txt added", R"(say "hi")", R"(say "hi".txt)", IDOK, 0},
      {"a file that exists, replaced when the user says so", "old", "old.txt", IDYES, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.clear();
    m_answer = c.answer;
    CFileDialog dialog(false, "txt", nullptr, kSaveFlags, "*.txt|*.txt||");
    ASSERT_EQ(Run(dialog, {Enter(c.typed)}), IDOK);
    EXPECT_EQ(dialog.GetPathName(), m_folder / c.saved);
    EXPECT_EQ(m_messages.size(), c.asked);
  }
  // "No" to replacing keeps the dialog open.
  m_answer = IDNO;
  m_stillOpenAfter.clear();
  CFileDialog dialog(false, "txt", nullptr, kSaveFlags, "*.txt|*.txt||");
  EXPECT_EQ(Run(dialog, {Enter("old.txt")}), IDCANCEL);
  EXPECT_EQ(m_stillOpenAfter, std::vector<bool>{true});
}

// "*", "*.*" and "*.log" typed are the list's filter; the filters offered are the
// program's *.txt and every file, which lists files without an extension too.
TEST_F(QtFileDialogTest, TypedPatternsAndTheFiltersChooseWhatTheListShows) {
  struct Case {
    const char* typed;
    QStringList filter;
  };
  const Case cases[] = {
      {"*.log", {QStringLiteral("*.log")}},
      {"*", {QStringLiteral("*")}},
      {"*.*", {QStringLiteral("*")}},
      {"*.txt;*.log", {QStringLiteral("*.txt"), QStringLiteral("*.log")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m_messages.clear();
    m_stillOpenAfter.clear();
    QStringList filter;
    CFileDialog dialog(true, "txt", nullptr, kOpenFlags, "*.txt|*.txt||");
    EXPECT_EQ(Run(dialog, {Click(c.typed), [&](QFileDialog& shown) { filter = ModelOf(shown)->nameFilters(); }}),
              IDCANCEL);
    EXPECT_EQ(filter, c.filter);
    EXPECT_EQ(m_stillOpenAfter, (std::vector<bool>{true, true}));
    EXPECT_TRUE(m_messages.empty());
  }

  QStringList offered;
  QStringList allFiles;
  CFileDialog dialog(true, "txt", nullptr, kOpenFlags, "*.txt|*.txt||");
  Run(dialog, {[&](QFileDialog& shown) {
    offered = shown.nameFilters();
    shown.selectNameFilter(offered.back());
    emit shown.filterSelected(offered.back());
    allFiles = ModelOf(shown)->nameFilters();
  }});
  EXPECT_EQ(offered, (QStringList{QStringLiteral("*.txt (*.txt)"), Utf8("所有文件 (*.*)")}));
  EXPECT_EQ(allFiles, QStringList{QStringLiteral("*")});
}

// The list says what each entry is as a Chinese Windows does, and its size, type and
// date columns show their texts whole.
TEST_F(QtFileDialogTest, TheListSaysWhatEachEntryIsInColumnsWideEnough) {
  fs::create_directories(m_folder / "文件夹");
  File("a.txt");
  File("a.log");
  File("noextension");
  std::ofstream(m_folder / "big.txt") << std::string(123456, 'x');
  QStringList types;
  std::vector<int> shortBy;  // of each column, how much narrower than its texts
  CFileDialog dialog(true, "txt", nullptr, kOpenFlags, "*.txt|*.txt||");
  Run(dialog, {Enter("*"), [&](QFileDialog& shown) {
    const QAbstractFileIconProvider* provider = shown.iconProvider();
    ASSERT_NE(provider, nullptr);
    for (const char* name : {"文件夹", "a.txt", "a.log", "noextension"}) {
      types << provider->type(QFileInfo(QString::fromStdString((m_folder / name).string())));
    }
    // The folder is read in the background: wait until its five entries are listed.
    QFileSystemModel* model = ModelOf(shown);
    const QModelIndex root = model->index(QString::fromStdString(m_folder.string()));
    for (int i = 0; i < 500 && model->rowCount(root) < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(model->rowCount(root), 5);
    auto* list = shown.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    list->resize(700, 300);
    QApplication::processEvents();
    for (int column = 1; column <= 3; ++column) {
      shortBy.push_back(std::max(0, static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column) - list->header()->sectionSize(column)));
    }
  }});
  EXPECT_EQ(types, (QStringList{Utf8("文件夹"), Utf8("文本文档"), Utf8("LOG 文件"), Utf8("文件")}));
  EXPECT_EQ(shortBy, (std::vector<int>{0, 0, 0})) << "size, type, date";
}

// The program's list beside the name (the text's encoding) is a row below the file
// type in Open's and in Save's dialog: its label leads to it with its mnemonic, Tab
// reaches it after the file type, it shows the item it was given first, and the item
// the user leaves chosen is the dialog's choice; Cancel keeps the one given.
TEST_F(QtFileDialogTest, TheListBesideTheNameIsARowOfItsOwnWhoseChoiceIsKept) {
  File("memo.txt");
  const std::vector<std::string> items = {GbkFromUtf8("自动"), "GBK", "UTF-8", "UTF-16LE"};
  const auto choose = [](int given, int chosen) {
    return [given, chosen](QFileDialog& shown) {
      auto* list = shown.findChild<QComboBox*>(QStringLiteral("tarvikChoices"));
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 4);
      EXPECT_EQ(list->itemText(0), Utf8("自动"));
      EXPECT_EQ(list->currentIndex(), given);
      QLabel* label = nullptr;
      for (QLabel* candidate : shown.findChildren<QLabel*>()) {
        if (candidate->buddy() == list) label = candidate;
      }
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), Utf8("编码(&E)："));
      // Below the file type's row, and next after it in the Tab order.
      auto* types = shown.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      EXPECT_GT(list->mapTo(&shown, QPoint(0, 0)).y(), types->mapTo(&shown, QPoint(0, 0)).y());
      QWidget* next = types->nextInFocusChain();
      while (next != nullptr && next != types && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
      EXPECT_EQ(next, list);
      list->setCurrentIndex(chosen);
    };
  };

  CFileDialog open(true, "txt", nullptr, kOpenFlags, "*.txt|*.txt||");
  open.SetChoices(GbkFromUtf8("编码(&E)："), items, 1);
  ASSERT_EQ(Run(open, {choose(1, 2), Click("memo.txt")}), IDOK);
  EXPECT_EQ(open.GetChoice(), 2);

  CFileDialog save(false, "txt", nullptr, kSaveFlags, "*.txt|*.txt||");
  save.SetChoices(GbkFromUtf8("编码(&E)："), items, 0);
  ASSERT_EQ(Run(save, {choose(0, 3), Click("new.txt")}), IDOK);
  EXPECT_EQ(save.GetChoice(), 3);
  EXPECT_EQ(fs::path(save.GetPathName()).filename(), "new.txt");

  CFileDialog cancelled(true, "txt", nullptr, kOpenFlags, "*.txt|*.txt||");
  cancelled.SetChoices(GbkFromUtf8("编码(&E)："), items, 3);
  EXPECT_EQ(Run(cancelled, {}), IDCANCEL);
  EXPECT_EQ(cancelled.GetChoice(), 3);
}

}  // namespace
