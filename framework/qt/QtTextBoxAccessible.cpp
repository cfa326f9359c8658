/*
 * Presents a multi-line text box to screen readers through Qt's accessibility interfaces. Queries
 * are answered from one snapshot, in which the box's GBK bytes and byte selection have become
 * UTF-16 text and offsets. Requests to select or edit go the other way: offsets become bytes, the
 * selection is set, and an edit then reaches the widget as a key or input-method event. The
 * snapshot is reused while accessibility is active, so the box has to report its changes:
 * TextBoxChanged has the old snapshot compared with a new one and the differences sent as events.
 */
#include "framework/qt/QtTextBoxAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <string>
#include <string_view>

#include "base/common_ends.h"
#include "framework/qt/Backend.h"
#include "framework/qt/QtControls.h"
#include "framework/text/Gbk.h"

namespace qtbackend {
namespace {

namespace st = rc::style;

std::u16string_view UnitsOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Where a byte offset of the box's text `gbk` is in its UTF-16 form `text`, which
// screen readers count in, and back: the n-th character is the n-th on both sides (a
// broken character is one byte and one U+FFFD).
int UnitIndexOfByte(const std::string& gbk, const QString& text, int byteOffset) {
  // In "a中b" byte 3, the b, has two characters before it, so it is unit 2. A negative offset
  // counts as 0.
  const std::size_t chars = gbk::CharIndexOfByte(gbk, static_cast<std::size_t>(std::max(byteOffset, 0)));
  return static_cast<int>(gbk::UnitIndexOfChar(UnitsOf(text), chars));
}

int ByteOfUnitIndex(const std::string& gbk, const QString& text, int unitIndex) {
  const std::size_t chars = gbk::CharIndexOfUnit(UnitsOf(text), static_cast<std::size_t>(std::max(unitIndex, 0)));
  return static_cast<int>(gbk::ByteOffsetOfChar(gbk, chars));
}

class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface,
                                public QAccessibleValueInterface {
 public:
  TextBoxAccessible(QWidget* box, EditControl* edit)
      : QAccessibleWidget(box, QAccessible::EditableText), m_edit(edit) {
    Sync();
  }

  // Each case casts to the interface asked for before the pointer becomes void*: the bases lie at
  // different addresses within the object, and the caller casts straight back to that interface. A
  // read-only box offers no editable text.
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
      case QAccessible::Value: return Sync().text;
      default: return QAccessibleWidget::text(t);
    }
  }

  // ---- text
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    const Snapshot& s = Sync();
    *startOffset = *endOffset = 0;
    // An empty selection is reported as 0 to 0, not as the caret's place.
    if (selectionIndex != 0 || s.selStart == s.selEnd) return;
    *startOffset = s.selStart;
    *endOffset = s.selEnd;
  }
  int selectionCount() const override { return Sync().selStart != Sync().selEnd ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  // The caret is the selection's end, so a selection of 2 to 5 becomes a caret at 5.
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) setCursorPosition(cursorPosition());
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    m_edit->SetSel(ByteOf(startOffset), ByteOf(endOffset), false);
    // The report makes the snapshot stale; without it, later queries could still answer with the
    // old selection.
    TextBoxChanged(widget());
  }
  int cursorPosition() const override { return Sync().caret; }
  void setCursorPosition(int position) override {
    const int byte = ByteOf(position);
    m_edit->SetSel(byte, byte, false);
    TextBoxChanged(widget());
  }
  QString text(int startOffset, int endOffset) const override {
    const QString& all = Sync().text;
    const int from = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    // A negative end means the end of the text. The end is held at or above `from`, so a reversed
    // range is empty: 3 to 1 in five units becomes 3 to 3.
    const int to = endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, from, static_cast<int>(all.size()));
    return all.mid(from, to - from);
  }
  int characterCount() const override { return static_cast<int>(Sync().text.size()); }
  // Where characters stand on the screen is the box's layout, which it does not
  // share: no rectangle and no offset at a point.
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  // Brings the text into view by selecting it, so the user's own selection is replaced.
  void scrollToSubstring(int startIndex, int endIndex) override {
    setSelection(0, startIndex, endIndex);
    m_edit->ScrollCaret();
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    (void)offset;
    // No attributes over the whole text: a reader that walks from run to run is done after one.
    return QString();
  }

  // ---- editable text: the user's input at the place given
  void deleteText(int startOffset, int endOffset) override {
    // An empty range has to stop here: with nothing selected, the Delete key would take the
    // character after the caret.
    if (ReadOnly() || startOffset >= endOffset) return;
    setSelection(0, startOffset, endOffset);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(widget(), &release);
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // The commit string takes the place of the selection just set; an empty range, as insertText
  // gives, makes it a plain insertion. sendEvent returns after the box has handled the event.
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (ReadOnly()) return;
    setSelection(0, startOffset, endOffset);
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(widget(), &typed);
  }

  // ---- value: the whole text
  QVariant currentValue() const override { return Sync().text; }
  void setCurrentValue(const QVariant& value) override {
    replaceText(0, characterCount(), value.toString());
  }
  QVariant maximumValue() const override { return QVariant(); }
  QVariant minimumValue() const override { return QVariant(); }
  QVariant minimumStepSize() const override { return QVariant(); }

  // What changed since the box was last read, told as events to the screen readers.
  // A box is read when its interface is made, so the first change has a before.
  void Changed() {
    // A copy, because Sync() overwrites m_snapshot in place and a reference would be compared with
    // itself.
    const Snapshot before = m_snapshot;
    m_fresh = false;
    const Snapshot& now = Sync();
    // Text changes are told before the caret and the selection, whose offsets count in the new
    // text.
    if (now.bytes != before.bytes) TellTextChange(before.text, now.text);
    if (now.caret != before.caret) {
      QAccessibleTextCursorEvent moved(widget(), now.caret);
      QAccessible::updateAccessibility(&moved);
    }
    if (now.selStart != before.selStart || now.selEnd != before.selEnd) {
      QAccessibleTextSelectionEvent selected(widget(), now.selStart, now.selEnd);
      QAccessible::updateAccessibility(&selected);
    }
  }

 private:
  struct Snapshot {
    std::string bytes;  // the box's GBK text
    QString text;
    int caret = 0;  // in UTF-16 units of `text`
    int selStart = 0;
    int selEnd = 0;
  };

  // Looked up in the style at each call, so a box that changes to read-only or back is answered
  // for as it is now.
  bool ReadOnly() const {
    const Window* window = Window::From(widget());
    return window != nullptr && (window->m_style & st::EsReadOnly) != 0;
  }

  // The box as it is now; converted again only when its bytes changed.
  const Snapshot& Sync() const {
    if (m_fresh) return m_snapshot;
    std::string bytes = m_edit->Text();
    if (bytes != m_snapshot.bytes || m_snapshot.text.isEmpty()) {
      // Converted before `bytes` is moved away.
      m_snapshot.text = FromGbk(bytes);
      m_snapshot.bytes = std::move(bytes);
    }
    const auto [from, to] = m_edit->Selection();
    m_snapshot.selStart = UnitIndexOfByte(m_snapshot.bytes, m_snapshot.text, from);
    m_snapshot.selEnd = from == to ? m_snapshot.selStart : UnitIndexOfByte(m_snapshot.bytes, m_snapshot.text, to);
    // The selection is read as two ends without a direction, so its end stands for the caret.
    m_snapshot.caret = m_snapshot.selEnd;
    // While accessibility is inactive TextBoxChanged returns at once and nothing would mark the
    // snapshot stale, so it is then read anew at each query.
    m_fresh = QAccessible::isActive();
    return m_snapshot;
  }

  int ByteOf(int charIndex) const {
    const Snapshot& s = Sync();
    return ByteOfUnitIndex(s.bytes, s.text, charIndex);
  }

  // The part that differs between the two texts, as removed and inserted text.
  void TellTextChange(const QString& before, const QString& after) {
    const auto units = [](const QString& text) {
      return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    };
    // From "hello" to "help" the common start is 3 units and the common end 0, so "lo" is removed
    // and "p" inserted, both at 3. The two ends must not overlap in the shorter text, or the
    // lengths below would go negative.
    const auto [start, end] = base::CommonEndsOf(units(before), units(after));
    const auto prefix = static_cast<qsizetype>(start);
    const auto suffix = static_cast<qsizetype>(end);
    const QString removed = before.mid(prefix, before.size() - prefix - suffix);
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    // A replacement is told as two events at the same offset, the removal first, so that the
    // insertion fits the text that remains.
    if (!removed.isEmpty()) {
      QAccessibleTextRemoveEvent event(widget(), static_cast<int>(prefix), removed);
      QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
      QAccessibleTextInsertEvent event(widget(), static_cast<int>(prefix), inserted);
      QAccessible::updateAccessibility(&event);
    }
  }

  // Not owned: the interface uses the control but does not delete it.
  EditControl* m_edit;
  // Mutable, because the const queries bring the snapshot up to date through Sync().
  mutable Snapshot m_snapshot;
  mutable bool m_fresh = false;
};

}  // namespace

QAccessibleInterface* CreateTextBoxAccessible(QWidget* box) {
  auto* edit = dynamic_cast<EditControl*>(Window::From(box));
  // The cast gives null both for a widget without a Window and for a control of another kind.
  if (edit == nullptr || !edit->IsMultiLine()) return nullptr;
  return new TextBoxAccessible(box, edit);
}

void TextBoxChanged(QWidget* box) {
  if (!QAccessible::isActive()) return;
  // The query may make the interface only now. Its constructor then reads the box as already
  // changed, and Changed() finds no difference to tell.
  if (auto* accessible = dynamic_cast<TextBoxAccessible*>(QAccessible::queryAccessibleInterface(box))) {
    accessible->Changed();
  }
}

}  // namespace qtbackend
