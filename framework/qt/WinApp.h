// The Qt application's start, shared by the program and the in-process tests.
#pragma once

class QApplication;
class QCoreApplication;

namespace qtbackend {

// What the program and its in-process tests set up on Qt's application object alike:
// Qt's texts in Chinese and the menu keys.
void SetUpApplication(QApplication& application);

// Qt's own texts (the standard dialogs, message-box buttons, the line edits' context
// menus) in Simplified Chinese, as the program's own, whatever the system's
// language: Qt's translations of Debian's qt6-translations-l10n and the Chinese
// locale for what Qt formats (dates and sizes in the file dialog).
void UseChineseQtTexts(QCoreApplication& application);

// Alt with a letter reaches the menu bar from every control of a window with a menu,
// the edits included (qt/MenuKeys.cpp).
void SendMenuKeysToTheMenuBar(QApplication& application);

}  // namespace qtbackend
