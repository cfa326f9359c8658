#include "framework/qt/QtMultiLineEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace qtbackend {
namespace {

namespace st = rc::style;

// How the view shows a line-end byte that is not part of a "\r\n" pair.
constexpr char16_t kLoneLineFeed = u'\u240A';        // ␊
constexpr char16_t kLoneCarriageReturn = u'\u240D';  // ␍

}  // namespace

MultiLineEdit::MultiLineEdit(const rc::ControlTemplate& t, QWidget* parent)
    : QPlainTextEdit(parent), EditControl(this), m_wantReturn((t.style & st::EsWantReturn) != 0) {
  id = t.id;
  windowStyle = t.style;
  windowExStyle = t.exStyle;
  // Lines wrap at the edge, at any character: a line of codes has no spaces, and this
  // wrap lays it out in time linear in its length.
  setLineWrapMode((t.style & st::HScroll) != 0 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAnywhere);
  setVerticalScrollBarPolicy((t.style & st::VScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy((t.style & st::HScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  if ((t.style & st::Border) == 0) setFrameShape(QFrame::NoFrame);
  if ((t.style & st::EsReadOnly) != 0) {
    setReadOnly(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
  }
  setFocusPolicy((t.style & st::TabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_settingText) NotifyParent(Notification::EditChange);
  });
}

QString MultiLineEdit::Shown(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      shown += u'\n';
      ++i;
    } else if (c == u'\n') {
      shown += kLoneLineFeed;
    } else if (c == u'\r') {
      shown += kLoneCarriageReturn;
    } else {
      shown += c;
    }
  }
  return shown;
}

QString MultiLineEdit::FromShown(const QString& shown) {
  QString text;
  text.reserve(shown.size() + shown.size() / 16);
  for (const QChar c : shown) {
    if (c == u'\n') {
      text += u"\r\n";
    } else if (c == kLoneLineFeed) {
      text += u'\n';
    } else if (c == kLoneCarriageReturn) {
      text += u'\r';
    } else {
      text += c;
    }
  }
  return text;
}

std::string MultiLineEdit::Text() const { return ToGbk(FromShown(toPlainText())); }

void MultiLineEdit::SetText(const std::string& gbk) {
  m_settingText = true;
  setPlainText(Shown(FromGbk(gbk)));
  m_settingText = false;
}

int MultiLineEdit::PositionOfByte(int byteOffset) const {
  const QString shown = toPlainText();
  const QString text = FromShown(shown);
  const int index = CharIndexOfByte(text, byteOffset);
  // Back from the text's positions to the view's: each "\r\n" is one position there.
  int position = 0;
  for (int i = 0; i < index && i < text.size(); ++i, ++position) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return position;
}

int MultiLineEdit::ByteOfPosition(int position) const {
  const QString shown = toPlainText();
  return ByteOffsetOfChar(FromShown(shown), static_cast<int>(FromShown(shown.left(position)).size()));
}

void MultiLineEdit::SetSel(int start, int end, bool noScroll) {
  QTextCursor cursor = textCursor();
  if (start < 0) {
    cursor.clearSelection();
    setTextCursor(cursor);
    return;
  }
  const int last = static_cast<int>(toPlainText().size());
  cursor.setPosition(std::min(PositionOfByte(start), last));
  cursor.setPosition(end < 0 ? last : std::min(PositionOfByte(end), last), QTextCursor::KeepAnchor);
  const int scroll = verticalScrollBar()->value();
  setTextCursor(cursor);
  if (noScroll) verticalScrollBar()->setValue(scroll);
}

std::pair<int, int> MultiLineEdit::GetSel() const {
  const QTextCursor cursor = textCursor();
  return {ByteOfPosition(cursor.selectionStart()), ByteOfPosition(cursor.selectionEnd())};
}

bool MultiLineEdit::CanUndo() const { return document()->isUndoAvailable(); }

bool MultiLineEdit::Undo() {
  if (!CanUndo()) return false;
  undo();
  return true;
}

void MultiLineEdit::MoveCaretToEnd() {
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
}

bool MultiLineEdit::WouldExceedLimit(const QString& inserted) const {
  if (m_limit <= 0) return false;
  const QTextCursor cursor = textCursor();
  const int kept = static_cast<int>(Text().size()) -
                   (ByteOfPosition(cursor.selectionEnd()) - ByteOfPosition(cursor.selectionStart()));
  return kept + static_cast<int>(ToGbk(FromShown(inserted)).size()) > m_limit;
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !m_wantReturn && (event->modifiers() & Qt::ControlModifier) == 0) {
    // Without ES_WANTRETURN, Enter is the dialog's default button; Ctrl+Enter breaks
    // the line.
    event->ignore();
    return;
  }
  if (isReadOnly() && enter) {
    event->ignore();
    return;
  }
  const QString typed = enter ? QStringLiteral("\n") : event->text();
  if (!typed.isEmpty() && typed[0].isPrint() && WouldExceedLimit(typed)) return;
  if (enter && !typed.isEmpty() && WouldExceedLimit(typed)) return;
  QPlainTextEdit::keyPressEvent(event);
}

void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  // Pasted text lands as the program's own text would: "\r\n" is one line break.
  const QString shown = Shown(source->text());
  if (WouldExceedLimit(shown)) return;
  textCursor().insertText(shown);
  ensureCursorVisible();
}

QMimeData* MultiLineEdit::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(FromShown(textCursor().selection().toPlainText()));
  return data;
}

QWidget* CreateMultiLineEdit(const rc::ControlTemplate& t, QWidget* parent) { return new MultiLineEdit(t, parent); }

}  // namespace qtbackend
