// CFileDialog on Qt's QFileDialog; a test answers it through its hook instead.
//
// Qt's own dialog, made to take what is typed into its name box as the Windows dialog
// does, which the program's users know:
// - a name of a file that exists is that file, as typed; Open adds the default
//   extension only to a name without one of which no file exists (Save to any name
//   without one, as both dialogs do); a folder's name goes into the folder;
// - a name with "*" or "?" ("*", "*.*", "*.log", "*.txt;*.log") that names no file
//   becomes the list's filter ("*.*" lists every file, as on Windows), and the dialog
//   stays open;
// - a name is never read as a list: Qt's dialog reads 'say "hi" there.txt' as the
//   name "hi", but a Linux file name may hold quotes, and Save saves under exactly the
//   name typed. Open takes a name in quotes that names no file as the name inside,
//   as Windows does;
// - besides the program's filters the list offers every file (IDS_FILE_DIALOG_ALL_FILES);
// - the list says what each entry is in Chinese, as Windows does (a folder, a text
//   document, a "LOG" file), and its size, type and date columns are as wide as what
//   they show;
// - the program's list beside the file's name (CFileDialog::SetChoices: the text's
//   encoding) is a row of its own below the file type, a label and a drop-down list,
//   as Windows' dialogs show theirs.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeView>

#include <string>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/testing/Hooks.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "res/resource.h"

namespace {

// The patterns of one filter as Qt writes them: "*.txt;*.log" -> "*.txt *.log". A
// Windows "*.*" matches every file, which in Qt is "*".
QStringList QtPatternList(const QString& patterns) {
  QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
  for (QString& pattern : list) {
    pattern = pattern.trimmed();
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
  }
  list.removeAll(QString());
  return list;
}

// "name|patterns|name|patterns||" as Windows writes a filter list, in Qt's form:
// "*.txt|*.txt||" -> "*.txt (*.txt)".
QStringList QtFilters(const std::string& filter) {
  const QStringList parts = qtbackend::FromGbk(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;  // the "||" that ends the list
    filters << parts[i] + QStringLiteral(" (") + QtPatternList(parts[i + 1]).join(u' ') + u')';
  }
  return filters;
}

QString Text(unsigned id) { return qtbackend::FromGbk(LoadResourceString(id)); }

// The filter that lists every file. Qt reads the patterns from the parentheses, where
// "*.*" would want a dot in the name; the list shows "(*.*)" as Windows writes it, and
// the dialog puts "*" in its place when the filter is chosen.
QString AllFilesFilter() { return Text(IDS_FILE_DIALOG_ALL_FILES); }

bool IsPattern(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// What each entry of the list is, in the words of a Chinese Windows.
class ChineseTypes final : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return Text(IDS_FILE_TYPE_FOLDER);
    const QString suffix = info.suffix();
    if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) return Text(IDS_FILE_TYPE_TEXT);
    if (suffix.isEmpty()) return Text(IDS_FILE_TYPE_FILE);
    return Text(IDS_FILE_TYPE_OF_EXTENSION).arg(suffix.toUpper());
  }
};

class FileDialog final : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const QString& caption, bool open, const QString& defaultExtension)
      : QFileDialog(parent, caption), m_open(open), m_defaultExtension(defaultExtension) {
    // Qt's own dialog, which speaks the program's language: a desktop's dialog (GTK's,
    // the portal's) would speak the system's.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setIconProvider(&m_types);
    if (auto* list = findChild<QTreeView*>(QStringLiteral("treeView"))) {
      QHeaderView* header = list->header();
      header->setSectionResizeMode(0, QHeaderView::Stretch);
      for (int column = 1; column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
      }
    }
    // Qt's dialog turns its Open or Save button off while the name names no file that
    // it would take as it reads names; this dialog reads them as above, so the button
    // is on whenever a name is typed: after Qt's own answer to each change of the name
    // (this connection is made after Qt's), and whenever Qt turns it off otherwise.
    if (QAbstractButton* button = AcceptButton()) button->installEventFilter(this);
    if (QLineEdit* name = NameEdit()) connect(name, &QLineEdit::textChanged, this, [this] { KeepAcceptButtonOn(); });
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& chosen) {
      if (chosen == AllFilesFilter()) SetListFilter({QStringLiteral("*")});
    });
  }

  // The file chosen when the dialog was accepted.
  const QString& Chosen() const { return m_chosen; }

  // The list beside the file's name: a row below the file type, its label's mnemonic
  // leading to it.
  void AddChoices(const std::string& label, const std::vector<std::string>& items, int chosen) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr || items.empty()) return;
    auto* caption = new QLabel(qtbackend::FromGbk(label), this);
    m_choices = new QComboBox(this);
    m_choices->setObjectName(QStringLiteral("tarvikChoices"));
    for (const std::string& item : items) m_choices->addItem(qtbackend::FromGbk(item));
    m_choices->setCurrentIndex(chosen);
    caption->setBuddy(m_choices);
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(m_choices, row, 1);
    // After the file type in the Tab order.
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) setTabOrder(types, m_choices);
  }
  // The item chosen in the list; `otherwise` without one.
  int Choice(int otherwise) const { return m_choices != nullptr ? m_choices->currentIndex() : otherwise; }

  void accept() override {
    const QLineEdit* edit = NameEdit();
    const QString typed = edit != nullptr ? edit->text() : QString();
    if (typed.trimmed().isEmpty()) return QFileDialog::accept();
    const QString path = PathOf(typed);
    const QFileInfo info(path);
    if (info.isDir()) {
      setDirectory(info.absoluteFilePath());
      if (QLineEdit* name = NameEdit()) name->clear();
      return;
    }
    if (info.exists()) return Choose(path);
    if (IsPattern(typed)) return FilterBy(typed);
    if (!m_open) return Choose(WithDefaultExtension(path));
    // Open: a name in quotes is the name inside, without the default extension.
    const QString name = typed.trimmed();
    if (name.size() > 2 && name.startsWith(u'"') && name.endsWith(u'"') && name.count(u'"') == 2) {
      const QString inside = PathOf(name.mid(1, name.size() - 2));
      if (QFileInfo(inside).isFile()) return Choose(inside);
      return NotFound(inside);
    }
    const QString extended = WithDefaultExtension(path);
    if (QFileInfo(extended).isFile()) return Choose(extended);
    NotFound(extended);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && watched == AcceptButton()) KeepAcceptButtonOn();
    return QFileDialog::eventFilter(watched, event);
  }

 private:
  void KeepAcceptButtonOn() {
    QAbstractButton* button = AcceptButton();
    const QLineEdit* edit = NameEdit();
    if (button != nullptr && !button->isEnabled() && edit != nullptr && !edit->text().trimmed().isEmpty()) {
      button->setEnabled(true);
    }
  }

  QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

  QAbstractButton* AcceptButton() const {
    const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr) return nullptr;
    return buttons->button(m_open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
  }

  // A typed name as a path: in the folder showing unless it is absolute; "~" is the
  // home folder.
  QString PathOf(const QString& typed) const {
    QString name = typed;
    if (name == u'~' || name.startsWith(QLatin1String("~/"))) name.replace(0, 1, QDir::homePath());
    return QDir::isAbsolutePath(name) ? name : directory().filePath(name);
  }

  QString WithDefaultExtension(const QString& path) const {
    if (m_defaultExtension.isEmpty() || QFileInfo(path).fileName().contains(u'.')) return path;
    return path + u'.' + m_defaultExtension;
  }

  // The patterns typed, in the folder they name (if any), as the list's filter; the
  // filters offered stay as they are.
  void FilterBy(const QString& typed) {
    const qsizetype slash = typed.lastIndexOf(u'/');
    if (slash >= 0) {
      const QFileInfo folder(PathOf(typed.left(slash + 1)));
      if (folder.isDir()) setDirectory(folder.absoluteFilePath());
    }
    SetListFilter(QtPatternList(typed.mid(slash + 1)));
  }

  void SetListFilter(const QStringList& patterns) {
    if (auto* model = findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"))) {
      model->setNameFilters(patterns);
    }
  }

  void NotFound(const QString& path) {
    // Qt's own words, in the program's language from Qt's translations.
    const QString message = tr("%1\nFile not found.\nPlease verify the correct file name was given.");
    AfxMessageBox(qtbackend::ToGbk(message.arg(QFileInfo(path).fileName())), MB_ICONWARNING);
  }

  void Choose(const QString& path) {
    if (!m_open && !testOption(QFileDialog::DontConfirmOverwrite) && QFileInfo::exists(path)) {
      const QString question = tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
      if (AfxMessageBox(qtbackend::ToGbk(question), MB_YESNO | MB_ICONWARNING) != IDYES) return;
    }
    m_chosen = path;
    QDialog::accept();
  }

  bool m_open;
  QString m_defaultExtension;
  ChineseTypes m_types;
  QString m_chosen;
  QComboBox* m_choices = nullptr;
};

}  // namespace

int CFileDialog::DoModal() {
  if (const std::optional<int> answer = AnswerFromHook()) return *answer;

  // The titles the Windows dialogs have in a Chinese system.
  FileDialog dialog(qtbackend::ModalOwnerWidget(m_pParentWnd),
                    qtbackend::FromGbk(LoadResourceString(m_openFileDialog ? IDS_FILE_DIALOG_OPEN : IDS_FILE_DIALOG_SAVE_AS)),
                    m_openFileDialog, qtbackend::FromGbk(m_defaultExtension));
  if (m_openFileDialog) {
    dialog.setFileMode((m_flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before replacing a file unless told not to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_flags & OFN_OVERWRITEPROMPT) == 0);
  }
  // OFN_HIDEREADONLY hides the "open as read-only" box, which Qt's dialog never has.
  QStringList filters = QtFilters(m_filter);
  filters << AllFilesFilter();
  dialog.setNameFilters(filters);
  if (!m_fileName.empty()) dialog.selectFile(qtbackend::FromGbk(m_fileName));
  if (!m_choices.empty()) dialog.AddChoices(m_choiceLabel, m_choices, m_choice);

  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  m_choice = dialog.Choice(m_choice);
  QString chosen = dialog.Chosen();
  if (chosen.isEmpty()) {
    const QStringList selected = dialog.selectedFiles();
    if (selected.isEmpty()) return IDCANCEL;
    chosen = selected.front();
  }
  // The file system's own bytes for the name (the locale's encoding, UTF-8 as a rule).
  m_path = std::filesystem::path(QFile::encodeName(chosen).toStdString());
  return IDOK;
}
