// CFileDialog on Qt's QFileDialog; a test answers it through its hook instead.
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

#include "framework/FileDialog.h"
#include "framework/Hooks.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/qt/QtBackend.h"
#include "res/resource.h"

namespace {

// The patterns of one filter as Qt writes them: "*.txt;*.log" -> "*.txt *.log". A
// Windows "*.*" matches every file, which in Qt is "*".
QString QtPatterns(const QString& patterns) {
  QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
  for (QString& pattern : list) {
    pattern = pattern.trimmed();
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
  }
  return list.join(u' ');
}

// "name|patterns|name|patterns||" as Windows writes a filter list, in Qt's form:
// "*.txt|*.txt||" -> "*.txt (*.txt)".
QString QtFilters(const std::string& filter) {
  const QStringList parts = qtbackend::FromGbk(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;  // the "||" that ends the list
    filters << parts[i] + QStringLiteral(" (") + QtPatterns(parts[i + 1]) + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

// Qt's own file dialog reads a typed name with quotes as a list of names
// ('say "hi" there.txt' chooses "hi.txt"), so a name with a quote would choose another
// file than the one typed. Such a name is refused with the program's message, and the
// dialog stays open for another; Windows takes no quote in a file name either. (A
// dialog of the desktop's own takes the name as typed and never gets here.)
class FileDialog final : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name != nullptr && name->text().contains(u'"')) {
      AfxMessageBox(LoadResourceString(IDS_FILE_NAME_QUOTE), MB_ICONWARNING);
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

int CFileDialog::DoModal() {
  if (const std::optional<int> answer = AnswerFromHook()) return *answer;

  // The titles the Windows dialogs have in a Chinese system.
  FileDialog dialog(qtbackend::ModalOwnerWidget(m_pParentWnd),
                     qtbackend::FromGbk(LoadResourceString(m_openFileDialog ? IDS_FILE_DIALOG_OPEN : IDS_FILE_DIALOG_SAVE_AS)));
  // Qt's own dialog, which speaks the program's language: a desktop's dialog (GTK's,
  // the portal's) would speak the system's.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(m_openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (m_openFileDialog) {
    dialog.setFileMode((m_flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before replacing a file unless told not to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_flags & OFN_OVERWRITEPROMPT) == 0);
  }
  // OFN_HIDEREADONLY hides the "open as read-only" box, which Qt's dialog never has.
  if (!m_filter.empty()) dialog.setNameFilter(QtFilters(m_filter));
  if (!m_defaultExtension.empty()) dialog.setDefaultSuffix(qtbackend::FromGbk(m_defaultExtension));
  if (!m_fileName.empty()) dialog.selectFile(qtbackend::FromGbk(m_fileName));

  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return IDCANCEL;
  // The file system's own bytes for the name (the locale's encoding, UTF-8 as a rule).
  m_path = std::filesystem::path(QFile::encodeName(chosen.front()).toStdString());
  return IDOK;
}
