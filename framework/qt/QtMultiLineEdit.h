// The multi-line edit (ES_MULTILINE), in one class of its own so that a view made for
// very long texts can take its place.
//
// Its text is Windows' text: line breaks are "\r\n" (Enter makes one), and a lone "\n"
// or "\r" that the program puts in stays what it is, shown as a sign of its own.
// Setting the text raises no EN_CHANGE; each change the user makes raises one.
#pragma once

#include <QPlainTextEdit>

#include "framework/qt/QtControls.h"

namespace qtbackend {

class MultiLineEdit final : public QPlainTextEdit, public EditControl {
 public:
  MultiLineEdit(const rc::ControlTemplate& t, QWidget* parent);

  std::string Text() const override;
  void SetText(const std::string& gbk) override;

  bool IsMultiLine() const override { return true; }
  void SetSel(int start, int end, bool noScroll) override;
  std::pair<int, int> GetSel() const override;
  void ScrollCaret() override { ensureCursorVisible(); }
  void LimitText(int maxBytes) override { m_limit = maxBytes; }
  bool CanUndo() const override;
  bool Undo() override;
  void MoveCaretToEnd() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // The program's text and what the view shows of it.
  static QString Shown(const QString& text);
  static QString FromShown(const QString& shown);
  // Byte offsets in the GBK text and positions in the shown text.
  int PositionOfByte(int byteOffset) const;
  int ByteOfPosition(int position) const;
  bool WouldExceedLimit(const QString& inserted) const;

  bool m_settingText = false;
  bool m_wantReturn;
  int m_limit = 0;  // bytes; 0 for none
};

}  // namespace qtbackend
