// The Qt application's start, shared by the program and the in-process tests.
#pragma once

class QCoreApplication;

namespace qtbackend {

// Qt's own texts (the standard dialogs, message-box buttons, the line edits' context
// menus) in Simplified Chinese, as the program's own, whatever the system's
// language: Qt's translations of Debian's qt6-translations-l10n and the Chinese
// locale for what Qt formats (dates and sizes in the file dialog).
void UseChineseQtTexts(QCoreApplication& application);

}  // namespace qtbackend
