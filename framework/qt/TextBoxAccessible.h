// The multi-line text boxes as screen readers read them on Linux (Qt's accessibility,
// bridged to AT-SPI): the role "editable text", named by their group box or label, with
// the text, editable-text and value interfaces, and the events of each change.
//
// The box needs only to say when its text, caret or selection may have changed
// (TextBoxChanged). The interface keeps nothing of the text: it reads the box's model
// by range when asked, counts characters with the model's index of them, tells each
// change as the model kept it (the text removed and inserted at its place), and edits
// the box through the user's own input, so that each edit is checked and reported as a
// user's edit is. A keystroke costs no pass over the text, listened to or not.
#pragma once

class QAccessibleInterface;
class QWidget;

namespace qtbackend {

class EditControl;

// The interface of `box` (a multi-line edit control); null for any other widget.
QAccessibleInterface* CreateTextBoxAccessible(QWidget* box);

// Called by the box after anything that may have changed its text, caret or selection.
// Tells screen readers what did (text removed and inserted, the caret moved, the
// selection changed); while no screen reader listens, the box keeps no changes.
void TextBoxChanged(QWidget* box);

}  // namespace qtbackend
