// The controls of a dialog template as Qt widgets: one small class per kind.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

#include "framework/qt/Backend.h"
#include "framework/text/TextBoxController.h"

class QValidator;

namespace qtbackend {

// An edit control, single-line or multi-line: the framework's edit (backend::Edit).
class EditControl : public Window, public backend::Edit {
 public:
  explicit EditControl(QWidget* self) : Window(self, WindowKind::Edit) {}

  backend::Edit* AsEdit() override { return this; }
  virtual bool IsMultiLine() const = 0;
  virtual void MoveCaretToEnd() = 0;

  // A single-line edit takes a whole text as the program's write does; it keeps no
  // account of its changes.
  void ReplaceText(int from, int to, const std::string& gbk) override;
  void AdoptText(std::string&& gbk) override { SetText(gbk); }
  std::string_view TextView(std::string& copy) const override {
    copy = Text();
    return copy;
  }
  std::optional<Change> TakeChange() override { return std::nullopt; }
};

// The edit's context menu (textbox::EditMenu), the same for every edit of the program:
// shown at `globalPos` over `owner`, it returns the command chosen, or none.
textbox::Command RunEditMenu(QWidget* owner, const QPoint& globalPos, const std::vector<textbox::MenuItem>& items);
// Whether the clipboard holds text that a paste would take.
bool ClipboardHasText();

// A single-line edit: Qt's line edit, with the framework's context menu and limit.
// Each change the user makes raises EN_CHANGE; the program's write raises none here
// (the framework reports it). A limit (LimitText) refuses a change past it whole.
class LineEdit final : public QLineEdit, public EditControl {
 public:
  LineEdit(const rc::ControlTemplate& t, QWidget* parent);

  std::string Text() const override;
  void SetText(const std::string& gbk) override;

  bool IsMultiLine() const override { return false; }
  void SetSel(int start, int end, bool noScroll) override;
  std::pair<int, int> Selection() const override;
  void ScrollCaret() override {}
  void LimitText(int maxBytes) override;
  bool CanUndo() const override { return isUndoAvailable(); }
  bool Undo() override;
  void MoveCaretToEnd() override { end(false); }

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Refused();

  bool m_settingText = false;
  QValidator* m_limit = nullptr;
  bool m_refused = false;  // the limit refused a change the user made
  int m_eventDepth = 0;    // the edit's events being handled, one inside another
};

// The multi-line edit is its own class (TextBox.h), so that it can be replaced
// by one built for very long texts.
QWidget* CreateMultiLineEdit(const rc::ControlTemplate& t, QWidget* parent);

// A button's check (backend::Button) on a QAbstractButton.
class ButtonCheck : public backend::Button {
 public:
  explicit ButtonCheck(QAbstractButton* button) : m_button(button) {}
  int Check() const override { return m_button->isChecked() ? 1 : 0; }
  void SetCheck(int check) override { m_button->setChecked(check != 0); }

 private:
  QAbstractButton* m_button;
};

class PushButton final : public QPushButton, public Window, public ButtonCheck {
 public:
  PushButton(const rc::ControlTemplate& t, QWidget* parent);
  backend::Button* AsButton() override { return this; }
  std::string Text() const override;
  void SetText(const std::string& gbk) override;
};

// A radio button of a group that starts at a WS_GROUP control and runs up to the next
// one, in template order (dialogmanager::RadioGroupOf).
class RadioButton final : public QRadioButton, public Window, public ButtonCheck {
 public:
  RadioButton(const rc::ControlTemplate& t, QWidget* parent);
  backend::Button* AsButton() override { return this; }
  std::string Text() const override;
  void SetText(const std::string& gbk) override;

 protected:
  // What a click checks is the dialog manager's.
  void nextCheckState() override {}
  // The whole control takes the click, as on Windows, not only its circle and text.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class CheckBox final : public QCheckBox, public Window, public ButtonCheck {
 public:
  CheckBox(const rc::ControlTemplate& t, QWidget* parent);
  backend::Button* AsButton() override { return this; }
  std::string Text() const override;
  void SetText(const std::string& gbk) override;

 protected:
  // What a click toggles is the dialog manager's.
  void nextCheckState() override {}
};

// A group box drawn as Windows draws one: an etched frame whose top line runs
// through the middle of the title.
class GroupBox final : public QGroupBox, public Window {
 public:
  GroupBox(const rc::ControlTemplate& t, QWidget* parent);
  std::string Text() const override;
  void SetText(const std::string& gbk) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A static text. With SS_NOTIFY it receives the mouse, and a CWnd that subclasses it
// gets its mouse moves, left-button presses and paints through its message map.
class StaticText final : public QLabel, public Window {
 public:
  StaticText(const rc::ControlTemplate& t, QWidget* parent);
  std::string Text() const override;
  void SetText(const std::string& gbk) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // With WS_TABSTOP a notifying static takes the focus; its keys and focus changes
  // reach the CWnd that subclassed it.
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool RouteFocusChange(unsigned message);
  QString m_raw;  // with its "&" as the template has it
};

// SS_ICON: the icon at the system's icon size; the template's size does not count.
class IconStatic final : public QLabel, public Window {
 public:
  IconStatic(const rc::ControlTemplate& t, QWidget* parent);
};

// SysTabControl32. Tab changes by the user raise TCN_SELCHANGE; Select does not.
class TabControl final : public QTabWidget, public Window, public backend::Tabs {
 public:
  TabControl(const rc::ControlTemplate& t, QWidget* parent);
  ~TabControl() override;

  std::string Text() const override { return m_text; }
  void SetText(const std::string& gbk) override { m_text = gbk; }
  backend::Tabs* AsTabs() override { return this; }

  void SetImages(ImageListHandle images) override;
  int InsertItem(int item, const std::string& gbk, int image) override;
  int Count() const override { return count(); }
  int Selected() const override { return currentIndex(); }
  int Select(int item) override;
  std::string ItemText(int item) const override { return ToGbk(tabText(item)); }
  QRect TabRect(int index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string m_text;
  std::vector<int> m_imageIndex;
  std::vector<QIcon> m_images;
  bool m_programmatic = false;
};

// SysListView32 in report view: columns with a heading, a format and a width; rows of
// texts.
class ListView final : public QTreeWidget, public Window, public backend::List {
 public:
  ListView(const rc::ControlTemplate& t, QWidget* parent);

  std::string Text() const override { return m_text; }
  void SetText(const std::string& gbk) override { m_text = gbk; }
  backend::List* AsList() override { return this; }

  int InsertColumn(int column, const std::string& heading, int format, int width) override;
  int ColumnCount() const override { return static_cast<int>(m_formats.size()); }
  std::string ColumnHeading(int column) const override { return ToGbk(headerItem()->text(column)); }
  int ColumnWidth(int column) const override { return columnWidth(column); }
  int ColumnFormat(int column) const override { return m_formats[static_cast<std::size_t>(column)]; }
  void DeleteAllItems() override { clear(); }
  int InsertItem(int item, const std::string& text) override;
  bool SetItemText(int item, int subItem, const std::string& text) override;
  int ItemCount() const override { return topLevelItemCount(); }
  std::string ItemText(int item, int subItem) const override { return ToGbk(topLevelItem(item)->text(subItem)); }

 private:
  Qt::Alignment AlignmentOf(int column) const;
  std::string m_text;
  std::vector<int> m_formats;
};

// A combo box with a drop-down list (CBS_DROPDOWNLIST). The user's choice raises
// CBN_SELCHANGE; the program's raises none. Its height is the font's, as Windows makes
// it: the template's height is that of the list that drops down.
class ComboBox final : public QComboBox, public Window, public backend::ComboBox {
 public:
  ComboBox(const rc::ControlTemplate& t, QWidget* parent);

  std::string Text() const override { return ToGbk(currentText()); }
  void SetText(const std::string&) override {}
  backend::ComboBox* AsComboBox() override { return this; }

  int AddString(const std::string& gbk) override;
  int Count() const override { return count(); }
  int CurSel() const override { return currentIndex(); }
  bool SetCurSel(int item) override;
  std::string ItemText(int item) const override { return ToGbk(itemText(item)); }

 private:
  bool m_programmatic = false;
};

// The icons of a CImageList's handle.
std::vector<QIcon>* IconsOf(ImageListHandle images);

// WS_EX_CLIENTEDGE: the sunken edge around a control, drawn by a frame just beneath
// it that follows it as it moves, hides and shows.
class ClientEdge final : public QFrame {
 public:
  ClientEdge(QWidget* control, const QRect& outer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_control;
};

// Makes the widget for one control of a template, or throws when its kind is not one
// the backend has.
QWidget* CreateControl(const rc::ControlTemplate& t, QWidget* parent);

// Byte offsets in the GBK form of `text` and positions (UTF-16 units) in `text`.
int CharIndexOfByte(const QString& text, int byteOffset);
int ByteOffsetOfChar(const QString& text, int charIndex);

}  // namespace qtbackend
