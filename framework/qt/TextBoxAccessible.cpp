#include "framework/qt/TextBoxAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"
#include "framework/qt/TextBox.h"
#include "framework/text/Gbk.h"

namespace qtbackend {
namespace {

namespace st = rc::style;

// How far around an offset a word or a sentence is looked for: a screen reader reads
// by range, and a text of megabytes is not read whole for a word in it.
constexpr int kAround = 2048;

// A change is told in pieces of about this many bytes of the box's text at most, told in
// turn at their places, which amount to the change: the bus to screen readers carries no
// message over 128 MiB (a bridge that sent one would be cut off it), and a new text of
// megabytes is not made into one string of UTF-16 for its event.
constexpr std::size_t kTellPiece = std::size_t{1} << 20;

// Where the piece of `bytes` that starts at `from` ends: after the last byte below '0'
// (a character of its own in either encoding: no lead, trail or digit byte of a longer
// one) within kTellPiece of `from`, or after the first one past it; the end when the rest
// is no longer than a piece or has none.
std::size_t PieceEnd(std::string_view bytes, std::size_t from) {
  if (bytes.size() - from <= kTellPiece) return bytes.size();
  const auto single = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) < 0x30; };
  for (std::size_t i = from + kTellPiece; i > from; --i) {
    if (single(i - 1)) return i;
  }
  for (std::size_t i = from + kTellPiece; i < bytes.size(); ++i) {
    if (single(i)) return i + 1;
  }
  return bytes.size();
}

// The box's text as screen readers have it, in UTF-16 units, which the box's model
// counts in both directions without a pass over the text (textbox::Model::UnitIndexOf,
// PosOfUnit). Nothing of the text is kept here: it is read from the box when asked, by
// range, and each change is told as the box kept it (textbox::Model::TakeEdits), as
// text removed and inserted at its place.
class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface,
                                public QAccessibleValueInterface {
 public:
  // Qt makes the interface of a widget that takes the focus whether or not anyone
  // listens: the box keeps its changes, and counts its characters, only once someone
  // does (TextBoxChanged).
  explicit TextBoxAccessible(MultiLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText), m_box(box) {
    if (!QAccessible::isActive()) return;
    m_box->KeepEdits(true);
    RememberCaret();
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return ReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
      case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
      default: return QAccessibleWidget::interface_cast(type);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.readOnly = ReadOnly();
    s.editable = !ReadOnly();
    return s;
  }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return widget()->accessibleName();
      case QAccessible::Value: return Units(0, Model().Size());
      default: return QAccessibleWidget::text(t);
    }
  }

  // ---- text
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    const auto [from, to] = Model().Selection();
    if (selectionIndex != 0 || from == to) return;
    *startOffset = Model().UnitIndexOf(from);
    *endOffset = Model().UnitIndexOf(to);
  }
  int selectionCount() const override {
    const auto [from, to] = Model().Selection();
    return from != to ? 1 : 0;
  }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) setCursorPosition(cursorPosition());
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    m_box->SetSel(Model().PosOfUnit(startOffset), Model().PosOfUnit(endOffset), false);
  }
  int cursorPosition() const override { return Model().UnitIndexOf(Model().Caret()); }
  void setCursorPosition(int position) override {
    const int byte = Model().PosOfUnit(position);
    m_box->SetSel(byte, byte, false);
  }
  QString text(int startOffset, int endOffset) const override {
    const int from = Model().PosOfUnit(std::max(startOffset, 0));
    const int to = endOffset < 0 ? Model().Size() : Model().PosOfUnit(std::max(endOffset, startOffset));
    return Units(from, to);
  }
  int characterCount() const override { return Model().UnitCount(); }
  // Where characters stand on the screen is the box's layout, which it does not
  // share: no rectangle and no offset at a point.
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int startIndex, int endIndex) override {
    setSelection(0, startIndex, endIndex);
    m_box->ScrollCaret();
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    (void)offset;
    return QString();
  }

  // The character, word, sentence, line or paragraph at an offset, and those before
  // and after it, each read from the text around the offset alone.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                       int* endOffset) const override {
    const Piece piece = PieceAt(std::clamp(offset, 0, characterCount()), type);
    *startOffset = piece.start;
    *endOffset = piece.end;
    return text(piece.start, piece.end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override {
    const Piece at = PieceAt(std::clamp(offset, 0, characterCount()), type);
    *startOffset = *endOffset = at.start;
    if (at.start <= 0) return QString();
    const Piece before = PieceAt(at.start - 1, type);
    *startOffset = before.start;
    *endOffset = before.end;
    return text(before.start, before.end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override {
    const Piece at = PieceAt(std::clamp(offset, 0, characterCount()), type);
    *startOffset = *endOffset = at.end;
    if (at.end >= characterCount()) return QString();
    const Piece after = PieceAt(at.end, type);
    *startOffset = after.start;
    *endOffset = after.end;
    return text(after.start, after.end);
  }

  // ---- editable text: the user's input at the place given
  void deleteText(int startOffset, int endOffset) override {
    if (ReadOnly() || startOffset >= endOffset) return;
    setSelection(0, startOffset, endOffset);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(widget(), &release);
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (ReadOnly()) return;
    setSelection(0, startOffset, endOffset);
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(widget(), &typed);
  }

  // ---- value: the whole text
  QVariant currentValue() const override { return text(QAccessible::Value); }
  void setCurrentValue(const QVariant& value) override { replaceText(0, characterCount(), value.toString()); }
  QVariant maximumValue() const override { return QVariant(); }
  QVariant minimumValue() const override { return QVariant(); }
  QVariant minimumStepSize() const override { return QVariant(); }

  // Someone listens from now on: the caret and the selection as they are now are
  // what was last told.
  void Listened() {
    m_box->TakeEdits();
    RememberCaret();
  }

  // What changed since the box last told: the text as the box kept its changes, the
  // caret and the selection as they are now.
  void Changed() {
    const textbox::Model::Edits edits = m_box->TakeEdits();
    if (edits.whole) {
      // As Qt's own text edits tell a new text: what went, as many spaces (the box no
      // longer has it), and the text that came (just adopted whole: no gap to close).
      for (int left = edits.removedUnits; left > 0;) {
        const int piece = std::min(left, static_cast<int>(kTellPiece));
        QAccessibleTextRemoveEvent event(widget(), 0, QString(piece, QLatin1Char(' ')));
        QAccessible::updateAccessibility(&event);
        left -= piece;
      }
      TellInserted(0, Model().Text());
    }
    for (const textbox::Model::CharEdit& edit : edits.ranged) {
      TellRemoved(edit.at, edit.removed);
      TellInserted(edit.at, edit.inserted);
    }
    const int caret = cursorPosition();
    int selStart = 0;
    int selEnd = 0;
    selection(0, &selStart, &selEnd);
    if (caret != m_caret) {
      QAccessibleTextCursorEvent moved(widget(), caret);
      QAccessible::updateAccessibility(&moved);
    }
    if (selStart != m_selStart || selEnd != m_selEnd) {
      QAccessibleTextSelectionEvent selected(widget(), selStart, selEnd);
      QAccessible::updateAccessibility(&selected);
    }
    m_caret = caret;
    m_selStart = selStart;
    m_selEnd = selEnd;
  }

 private:
  // A stretch of characters [start, end).
  struct Piece {
    int start = 0;
    int end = 0;
  };

  const textbox::Model& Model() const { return m_box->Model(); }

  bool ReadOnly() const { return (m_box->m_style & st::EsReadOnly) != 0; }

  // Bytes of the box's text in UTF-16 units, as the box shows them: each character one
  // unit (or a pair), a broken one U+FFFD.
  static QString Shown(std::string_view bytes) { return FromGbk(bytes); }
  // Bytes [from, to) of the box's text so.
  QString Units(int from, int to) const {
    std::string copy;
    return Shown(Model().TextPart(from, to, copy));
  }

  void RememberCaret() {
    m_caret = cursorPosition();
    selection(0, &m_selStart, &m_selEnd);
  }

  // The box's bytes `removed` went from `at`: told piece by piece, each at `at`.
  void TellRemoved(int at, std::string_view removed) {
    for (std::size_t from = 0, end = 0; from < removed.size(); from = end) {
      end = PieceEnd(removed, from);
      QAccessibleTextRemoveEvent event(widget(), at, Shown(removed.substr(from, end - from)));
      QAccessible::updateAccessibility(&event);
    }
  }
  // The box's bytes `inserted` came at `at`: told piece by piece, each after the last.
  void TellInserted(int at, std::string_view inserted) {
    for (std::size_t from = 0, end = 0; from < inserted.size(); from = end) {
      end = PieceEnd(inserted, from);
      const QString piece = Shown(inserted.substr(from, end - from));
      QAccessibleTextInsertEvent event(widget(), at, piece);
      QAccessible::updateAccessibility(&event);
      at += static_cast<int>(piece.size());
    }
  }

  // The stretch of `type` that holds the character at `offset` (or ends at the end).
  Piece PieceAt(int offset, QAccessible::TextBoundaryType type) const {
    const int count = characterCount();
    switch (type) {
      case QAccessible::CharBoundary: return {std::min(offset, count), std::min(offset + 1, count)};
      case QAccessible::LineBoundary: {
        // The line as the box shows it, with the line break that ends it.
        const textbox::Model& model = Model();
        const int line = model.LineOf(model.PosOfUnit(offset));
        const int end = model.HasLine(line + 1) ? model.LineStart(line + 1) : model.Size();
        return {model.UnitIndexOf(model.LineStart(line)), model.UnitIndexOf(end)};
      }
      case QAccessible::ParagraphBoundary: return Paragraph(offset);
      case QAccessible::NoBoundary: return {0, count};
      case QAccessible::WordBoundary:
      case QAccessible::SentenceBoundary: break;
    }
    // A word or a sentence, found in the text around the offset (its paragraph, at most
    // kAround characters each way).
    const Piece paragraph = Paragraph(offset);
    const int from = std::max(paragraph.start, offset - kAround);
    const int to = std::min(paragraph.end, offset + kAround);
    const QString around = text(from, to);
    const auto kind = type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(kind, around);
    const int at = std::clamp(offset - from, 0, static_cast<int>(around.size()));
    finder.setPosition(at);
    const int start = finder.isAtBoundary() ? at : static_cast<int>(std::max<qsizetype>(finder.toPreviousBoundary(), 0));
    finder.setPosition(at);
    const qsizetype next = finder.toNextBoundary();
    const int end = next < 0 ? static_cast<int>(around.size()) : static_cast<int>(next);
    return {from + start, from + std::max(end, start)};
  }

  // The characters between the line breaks around `offset`, the break that ends them
  // included ("\r\n" whole), found by looking outward from the offset a run at a time.
  Piece Paragraph(int offset) const {
    constexpr int kRun = 4096;
    const textbox::Model& model = Model();
    const int size = model.Size();
    std::string copy;
    int pos = model.PosOfUnit(offset);
    // The "\n" of a "\r\n" ends the paragraph its "\r" ends.
    if (pos > 0 && pos < size && model.TextPart(pos - 1, pos + 1, copy) == "\r\n") --pos;
    int start = pos;
    while (start > 0) {
      const int from = std::max(0, start - kRun);
      const std::string_view run = model.TextPart(from, start, copy);
      const std::size_t brk = run.find_last_of("\r\n");
      if (brk != std::string_view::npos) {
        start = from + static_cast<int>(brk) + 1;
        break;
      }
      start = from;
    }
    int end = pos;
    while (end < size) {
      const int to = std::min(size, end + kRun);
      const std::string_view run = model.TextPart(end, to, copy);
      const std::size_t brk = run.find_first_of("\r\n");
      if (brk == std::string_view::npos) {
        end = to;
        continue;
      }
      const bool crlf = run[brk] == '\r' && end + static_cast<int>(brk) + 1 < size &&
                        model.TextPart(end + static_cast<int>(brk) + 1, end + static_cast<int>(brk) + 2, copy) == "\n";
      end += static_cast<int>(brk) + (crlf ? 2 : 1);
      break;
    }
    return {model.UnitIndexOf(start), model.UnitIndexOf(end)};
  }

  MultiLineEdit* m_box;
  // The caret and the selection as last told, in characters.
  int m_caret = 0;
  int m_selStart = 0;
  int m_selEnd = 0;
};

// Every box keeps its changes while the accessibility bridge is active, from the moment
// it becomes so: the first change after a screen reader connects is told too.
class ListenersWatch final : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
      if (auto* box = dynamic_cast<MultiLineEdit*>(Window::From(widget))) box->KeepEdits(active);
    }
  }
};

void WatchListeners() {
  // Installed once and never removed: the observer is an object of the program's own
  // lifetime (not a heap object Qt would never free), destroyed after the application
  // object, when nothing tells observers any more.
  static ListenersWatch watch;
  static const bool watching = [] {
    QAccessible::installActivationObserver(&watch);
    return true;
  }();
  (void)watching;
}

}  // namespace

QAccessibleInterface* CreateTextBoxAccessible(QWidget* box) {
  auto* edit = dynamic_cast<MultiLineEdit*>(Window::From(box));
  if (edit == nullptr) return nullptr;
  return new TextBoxAccessible(edit);
}

void TextBoxChanged(QWidget* box) {
  auto* edit = dynamic_cast<MultiLineEdit*>(Window::From(box));
  if (edit == nullptr) return;
  WatchListeners();
  if (!QAccessible::isActive()) {
    // Nobody listens: the box keeps no changes for anyone.
    edit->KeepEdits(false);
    return;
  }
  auto* accessible = dynamic_cast<TextBoxAccessible*>(QAccessible::queryAccessibleInterface(box));
  if (accessible == nullptr) return;
  if (!edit->KeepsEdits()) {
    // A box made while a screen reader listens: from now on it keeps its changes; what
    // it holds now, a screen reader reads when it asks.
    edit->KeepEdits(true);
    accessible->Listened();
    return;
  }
  accessible->Changed();
}

}  // namespace qtbackend
