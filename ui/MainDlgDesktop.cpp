// Files that reach the main window from the desktop rather than through File -> 打开:
// the one named on the command line and files dropped on the window. Each opens as a
// chosen file does, with the same messages when it cannot be read.
#include <utility>

#include "ui/MainDlg.h"

void CMainDlg::OnOpenGivenFile() {
  // Once only, and forgotten before it is read: a failure is reported once.
  const std::filesystem::path path = std::exchange(m_fileToOpen, {});
  if (!path.empty()) OpenTextFile(path);
}

void CMainDlg::OnDropFiles(const std::vector<std::filesystem::path>& files) {
  // The page holds one text: of several files, the first one dropped.
  if (!files.empty()) OpenTextFile(files.front());
}
