// The multi-line text boxes as screen readers read them on Linux (Qt's accessibility,
// bridged to AT-SPI): the role "editable text", named by their group box or label, with
// the text, editable-text and value interfaces, and the events of each change.
//
// The box needs only to say when its text, caret or selection may have changed
// (TextBoxChanged); the interface reads the box through what the program reads of an
// edit (its GBK text and selection, in bytes) and edits it through the user's own
// input, so that each edit is checked and reported as a user's edit is.
#pragma once

class QAccessibleInterface;
class QWidget;

namespace qtbackend {

class EditControl;

// The interface of `box` (a multi-line edit control); null for any other widget.
QAccessibleInterface* CreateTextBoxAccessible(QWidget* box);

// Called by the box after anything that may have changed its text, caret or selection.
// Tells screen readers what did (text removed and inserted, the caret moved, the
// selection changed); costs nothing while no screen reader listens.
void TextBoxChanged(QWidget* box);

}  // namespace qtbackend
