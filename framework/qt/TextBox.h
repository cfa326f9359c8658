// The multi-line edit (ES_MULTILINE) on Qt: a view of the shared text-box model
// (framework/text/TextBoxModel.h), made for texts of megabytes.
//
// The model keeps the program's text (GBK bytes), its lines, caret, selection, edits
// and undo; this view measures the characters in the edit's font for it (in 1/64
// pixel, as Qt lays text out, without kerning so that a run is the sum of its
// characters), paints the lines that show, keeps the scroll bars, the caret's blink and
// the input method's composition, and turns keys, the mouse, the clipboard and the
// context menu into the calls of the box's controller (framework/text/
// TextBoxController.h), which decides what they do, and does what it asks (the
// clipboard, a beep or a message, the drag timer). Only the lines that show are laid
// out by Qt, when they are painted; a broken character shows as U+FFFD's glyph. The
// lines of a long text beyond those that show are wrapped by the model a piece at a
// time while the event loop is idle.
//
// Setting the text raises no EN_CHANGE; each change the user makes raises one. An edit
// the box cannot take (past its limit, or past what memory holds) is refused whole,
// and told as the controller says.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/qt/Controls.h"
#include "framework/text/TextBoxController.h"
#include "framework/text/TextBoxModel.h"

namespace qtbackend {

class MultiLineEdit final : public QAbstractScrollArea, public EditControl {
 public:
  MultiLineEdit(const rc::ControlTemplate& t, QWidget* parent);
  ~MultiLineEdit() override;

  std::string Text() const override { return std::string(m_model.Text()); }
  void SetText(const std::string& gbk) override;
  void ReplaceText(int from, int to, const std::string& gbk) override;
  // The program's write of a text it hands over (CEdit::AdoptText).
  void AdoptText(std::string&& gbk) override;
  // The program's bytes, without a copy; CEdit::TakeChange.
  std::string_view TextView(std::string&) const override { return m_model.Text(); }
  std::size_t TextSize() const override { return static_cast<std::size_t>(m_model.Size()); }
  std::string_view TextPart(std::size_t from, std::size_t to, std::string& copy) const override {
    return m_model.TextPart(static_cast<int>(std::min<std::size_t>(from, INT_MAX)),
                            static_cast<int>(std::min<std::size_t>(to, INT_MAX)), copy);
  }
  std::optional<Change> TakeChange() override {
    const textbox::Model::Change change = m_model.TakeChange();
    return Change{change.at, change.removed, change.inserted};
  }

  bool IsMultiLine() const override { return true; }
  void SetSel(int start, int end, bool noScroll) override;
  std::pair<int, int> Selection() const override { return m_model.Selection(); }
  void ScrollCaret() override;
  void LimitText(int maxBytes) override { m_model.SetLimit(maxBytes); }
  bool CanUndo() const override { return m_model.CanUndo(); }
  bool Undo() override;
  void MoveCaretToEnd() override;
  void SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges) override;
  void ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges) override;
  void ScrollToShow(int pos) override;
  std::vector<std::pair<int, int>> Marks(textbox::MarkKind kind) const override { return m_model.Marks(kind); }

  // What the box shows, for accessibility and tests: the caret's byte offset (the
  // selection's moving end), whether the user may edit, the model itself.
  int Caret() const { return m_model.Caret(); }
  bool IsReadOnly() const { return m_model.ReadOnly(); }
  const textbox::Model& Model() const { return m_model; }
  // The changes of the text as a screen reader is told them (textbox::Model::KeepEdits),
  // kept while one listens.
  void KeepEdits(bool keep) { m_model.KeepEdits(keep); }
  bool KeepsEdits() const { return m_model.KeepsEdits(); }
  textbox::Model::Edits TakeEdits() { return m_model.TakeEdits(); }
  // The visual lines the text wraps into (at least one).
  int LineCount() const { return m_model.LineCount(); }
  // The first visual line showing.
  int FirstVisibleLine() const { return m_model.TopLine(); }
  // The visual line the caret is on.
  int CaretLine() const { return m_model.CaretLine(); }
  int LineHeight() const { return m_lineHeight; }
  // Called after each change of the text, the caret or the selection has been shown
  // (the user's and the program's), with what changed.
  using Listener = std::function<void(const textbox::Update&)>;
  void SetListener(Listener listener) { m_listener = std::move(listener); }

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
  // The advances of the characters in the edit's font, for the model.
  class FontMetrics final : public textbox::Metrics {
   public:
    void SetFont(const QFont& font);
    int SingleAdvance(unsigned char byte) override;
    int DoubleAdvance(unsigned code) override;
    int UnicodeAdvance(char32_t ch) override;
    int TabStop() override { return m_tabStop; }
    int TabStopDistance() const { return m_tabStop; }
    const QFont& Font() const { return m_font; }

   private:
    QFont m_font;
    int m_tabStop = 64;
  };

  // One visual line laid out by Qt for painting.
  struct LineLayout {
    std::unique_ptr<QTextLayout> layout;
    std::vector<int> byteOfChar;  // UTF-16 index -> byte offset, one past the end too
    int compositionAt = -1;       // where the composition sits in the line, if it does
    int compositionLength = 0;
  };

  // ---- the model's measures and size
  void EnsureMetrics();
  void SetUpMetrics();
  int TextAreaWidth() const;
  int TextAreaHeight() const;
  // Tells the model the size of the text area, as the widget has it now.
  void SyncViewSize();

  // ---- showing what the model changed
  // Repaints, keeps the scroll bars, raises EN_CHANGE for the user's change, tells the
  // listener.
  void Show(const textbox::Update& update);
  void UpdateScrollBars();
  // Does what the controller's response asks (RespondToEdit), and runs the drag timer.
  void Do(const textbox::Response& response);

  // How a mark of `kind` shows.
  static void MarkFormat(textbox::MarkKind kind, const QPalette& pal, QTextCharFormat& format);

  // ---- laying out the lines that show
  LineLayout& Layout(int line) const;
  int CharIndexIn(const LineLayout& l, int pos) const;
  // A viewport point as the controller takes it: the row from the first line shown
  // (negative above it), and x from the text's left edge in 1/64 pixel.
  int RowAt(int y) const;
  int XInTextArea(int x) const;
  QRect CaretRect() const;
  // While composing: the rows below the caret's line that the composition's line
  // takes (it wraps there, so that nothing of it or after it runs off the box).
  int CompositionRows() const;
  // A character index of the caret's line in its layout, where the composition sits
  // among the line's own characters (`end` of a range stops before it).
  int LayoutIndex(const LineLayout& l, int pos, bool end) const;
  void EndComposition();
  void KeepCaretBlinking();

  bool m_wrap;
  bool m_hideSelection;

  textbox::Model m_model;
  textbox::Controller m_controller{m_model};
  FontMetrics m_metrics;
  bool m_metricsReady = false;
  int m_lineHeight = 1;

  bool m_caretOn = true;

  // The input method's text being composed, shown at the caret and not yet the box's:
  // its own caret (a UTF-16 index into it, hidden when the input method says so) and
  // the formats it asks for (its underlines), in the preedit's indices.
  struct Composition {
    QString text;
    int caret = 0;
    bool caretShown = true;
    QList<QTextLayout::FormatRange> formats;
  };
  Composition m_composition;

  QBasicTimer m_blink;
  QBasicTimer m_dragScroll;  // the controller's drag timer
  QBasicTimer m_wrapping;    // wraps the rest of a long text while the loop is idle
  QSize m_laidOutSize;
  bool m_syncingScrollBars = false;

  Listener m_listener;
  mutable std::unordered_map<int, LineLayout> m_layouts;  // by visual line
};

}  // namespace qtbackend
