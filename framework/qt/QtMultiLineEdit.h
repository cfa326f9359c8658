// The multi-line edit (ES_MULTILINE): a view made for texts of megabytes.
//
// It keeps the program's own text, GBK bytes, and nothing else: reading it costs no
// conversion, and its positions are the byte offsets that EM_SETSEL and EM_GETSEL
// speak. The text is Windows' text: line breaks are "\r\n" (Enter makes one), and a
// lone "\n" or "\r" that the program puts in stays what it is, shown as a sign of its
// own. A character typed or pasted that GBK cannot hold becomes "?" as it arrives.
//
// Lines wrap at the edge at any character (a line of codes has no spaces; with
// WS_HSCROLL they do not wrap). The wrap is computed from the advance of each
// character in the edit's font, measured once per character and kept, so that it is
// one pass over the bytes; a change re-wraps from the line where it starts until the
// old line starts line up again. Only the lines that show are laid out by Qt, when
// they are painted.
//
// Setting the text raises no EN_CHANGE; each change the user makes raises one. Undo is
// the edit's: one level, and undoing again takes the undo back (EM_UNDO).
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/qt/QtControls.h"

class QTextLayout;

namespace qtbackend {

class MultiLineEdit final : public QAbstractScrollArea, public EditControl {
 public:
  MultiLineEdit(const rc::ControlTemplate& t, QWidget* parent);
  ~MultiLineEdit() override;

  std::string Text() const override { return m_text; }
  void SetText(const std::string& gbk) override;

  bool IsMultiLine() const override { return true; }
  void SetSel(int start, int end, bool noScroll) override;
  std::pair<int, int> GetSel() const override;
  void ScrollCaret() override { EnsureCaretVisible(); }
  void LimitText(int maxBytes) override { m_limit = maxBytes; }
  bool CanUndo() const override { return m_undo.has_value(); }
  bool Undo() override;
  void MoveCaretToEnd() override;

  // The visual lines the text wraps into (at least one).
  int LineCount() const { return static_cast<int>(m_starts.size()); }
  // The first visual line showing.
  int FirstVisibleLine() const;
  // The visual line the caret is on.
  int CaretLine() const;
  int LineHeight() const { return m_lineHeight; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // One visual line laid out by Qt for painting and hit testing.
  struct LineLayout {
    int start = 0;  // byte offsets of its characters, without a closing "\r\n"
    int end = 0;
    std::unique_ptr<QTextLayout> layout;
    std::vector<int> byteOfChar;  // UTF-16 index -> byte offset, one past the end too
  };
  enum class EditKind { Typing, Backspace, Delete, Other };
  struct UndoRecord {
    int position = 0;
    std::string removed;
    std::string inserted;
    EditKind kind = EditKind::Other;
  };

  // ---- the text and its characters
  int CharEnd(int pos) const;         // the boundary after the character at `pos`
  int CharStartBefore(int pos) const;  // the boundary before `pos`
  int SnapToBoundary(int byteOffset) const;  // up to the next boundary
  int WordStartBefore(int pos) const;
  int WordEndAfter(int pos) const;

  // ---- the wrap
  void EnsureMetrics();
  void SetUpMetrics();
  int AdvanceOf(int pos, int x, int* length);  // in 1/64 pixel
  int AsciiAdvance(unsigned char c);  // measured when first needed for a control byte
  int WideAdvance(unsigned code);
  int TextAreaWidth() const;
  int TextAreaHeight() const;
  int VisibleLines() const;
  void WrapAll();
  // The text changed from byte `from` on: bytes [from, oldEnd) became [from, newEnd).
  void Rewrap(int from, int oldEnd, int newEnd);
  int LineOf(int pos) const;
  int LineContentEnd(int line) const;
  bool EndsInBreak(int line) const;
  void UpdateScrollBars();
  void Changed();  // drops what was laid out for painting

  // ---- laying out the lines that show
  LineLayout& Layout(int line) const;
  int CharIndexIn(const LineLayout& l, int pos) const;
  int HitTest(QPoint at) const;  // viewport coordinates -> byte offset
  int XOfCaret() const;
  int PositionInLine(int line, int x) const;
  QRect CaretRect() const;

  // ---- the caret and the selection
  void MoveCaret(int pos, bool extend, bool afterWrap = false);
  void EnsureCaretVisible();
  void KeepCaretBlinking();

  // ---- changes by the user (each raises one EN_CHANGE)
  bool ReplaceSelection(const std::string& bytes, EditKind kind);
  void Replace(int from, int to, const std::string& bytes, int caret);
  void CopySelection() const;
  void Paste();
  void Cut();
  void Backspace(bool word);
  void DeleteForward(bool word);

  bool m_wantReturn;
  bool m_wrap;
  bool m_hideSelection;
  int m_limit = 0;  // bytes; 0 for none

  std::string m_text;         // GBK, as the program reads it
  std::vector<int> m_starts;  // byte offset where each visual line starts
  int m_wrapWidth = 0;        // in 1/64 pixel, what m_starts was wrapped to
  int m_widestLine = 0;       // in pixels, without wrap

  bool m_metricsReady = false;
  QFont m_font;
  int m_lineHeight = 1;
  int m_ascii[128] = {};  // advances of the single-byte characters, 1/64 pixel; -1 not yet measured
  int m_single80 = 0;
  int m_singleFF = 0;
  int m_tabStop = 64;
  std::vector<int> m_wide;  // advances of the double-byte characters, -1 not yet measured

  int m_anchor = 0;
  int m_caret = 0;
  bool m_caretAfterWrap = false;  // at the end of a wrapped line, not the start of the next
  int m_wantedX = -1;             // for Up and Down
  bool m_caretOn = true;
  QString m_preedit;

  std::optional<UndoRecord> m_undo;

  QBasicTimer m_blink;
  QBasicTimer m_dragScroll;
  bool m_dragging = false;
  QPoint m_dragAt;
  QSize m_laidOutSize;

  mutable std::unordered_map<int, LineLayout> m_layouts;  // by visual line
};

}  // namespace qtbackend
