#include "framework/qt/TextBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "engine/program_text.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/qt/TextBoxAccessible.h"
#include "res/resource.h"

namespace qtbackend {
namespace {

namespace st = rc::style;
using textbox::Motion;
using textbox::Update;

// ES_NOHIDESEL: the selection shows while the edit has no focus.
constexpr std::uint32_t kEsNoHideSel = 0x100;

constexpr int kMargin = 2;  // pixels left and right of the text
constexpr int kFixed = 64;  // the model's layout unit: 1/64 pixel, as Qt lays text out

// How much of a long text is wrapped at a time while the event loop is idle: a fraction
// of a millisecond's work, so that a key or a click hardly waits for it.
constexpr int kWrapPiece = 64 * 1024;

// A key in the controller's terms; a key it has no use for is none.
std::optional<textbox::Key> BoxKeyOf(const QKeyEvent& event) {
  using textbox::Key;
  switch (event.key()) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_A: return Key::A;
    case Qt::Key_C: return Key::C;
    case Qt::Key_V: return Key::V;
    case Qt::Key_X: return Key::X;
    case Qt::Key_Z: return Key::Z;
    default: return std::nullopt;
  }
}

int Fixed(qreal advance) { return static_cast<int>(std::lround(advance * kFixed)); }

}  // namespace

// ---- the font's measures ----------------------------------------------------------

void MultiLineEdit::FontMetrics::SetFont(const QFont& font) {
  m_font = font;
  // Without kerning the advance of a run is the sum of its characters' advances,
  // which is what the wrap adds up.
  m_font.setKerning(false);
  // Windows' tab stops: every 32 dialog units, that is eight average characters.
  m_tabStop = std::max(kFixed, Fixed(8 * QFontMetricsF(m_font).averageCharWidth()));
}

int MultiLineEdit::FontMetrics::SingleAdvance(unsigned char byte) {
  // A lead byte alone is a broken character: its placeholder, as the line shows it.
  const char one = static_cast<char>(byte);
  return Fixed(QFontMetricsF(m_font).horizontalAdvance(FromGbk(std::string_view(&one, 1))));
}

int MultiLineEdit::FontMetrics::DoubleAdvance(unsigned code) {
  const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  return Fixed(QFontMetricsF(m_font).horizontalAdvance(FromGbk(std::string_view(pair, 2))));
}

int MultiLineEdit::FontMetrics::UnicodeAdvance(char32_t ch) {
  return Fixed(QFontMetricsF(m_font).horizontalAdvance(QString::fromUcs4(&ch, 1)));
}

// ---- the edit ---------------------------------------------------------------------

MultiLineEdit::MultiLineEdit(const rc::ControlTemplate& t, QWidget* parent)
    : QAbstractScrollArea(parent),
      EditControl(this),
      m_wrap((t.style & st::HScroll) == 0),
      m_hideSelection((t.style & kEsNoHideSel) == 0),
      m_model(m_wrap) {
  m_id = t.id;
  m_style = t.style;
  m_exStyle = t.exStyle;
  m_controller.SetWantReturn((t.style & st::EsWantReturn) != 0);
  const bool readOnly = (t.style & st::EsReadOnly) != 0;
  m_model.SetReadOnly(readOnly);
  setVerticalScrollBarPolicy((t.style & st::VScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy((t.style & st::HScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if ((t.style & st::Border) == 0) setFrameShape(QFrame::NoFrame);
  if (readOnly) {
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
  }
  setFocusPolicy((t.style & st::TabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  // The font's advances are measured when the edit first needs them, in the font the
  // dialog gives it.
}

MultiLineEdit::~MultiLineEdit() = default;

// ---- the model's measures and size ------------------------------------------------

void MultiLineEdit::EnsureMetrics() {
  if (!m_metricsReady) SetUpMetrics();
}

void MultiLineEdit::SetUpMetrics() {
  m_metricsReady = true;
  m_metrics.SetFont(font());
  m_lineHeight = std::max(1, static_cast<int>(std::ceil(QFontMetricsF(m_metrics.Font()).lineSpacing())));
  m_layouts.clear();
  m_model.SetMetrics(&m_metrics);
  SyncViewSize();
}

int MultiLineEdit::TextAreaWidth() const {
  // Before the first resize event after a change of size the viewport still has its
  // old size: then the scroll bar's and the frame's widths are taken off by hand.
  int width = viewport()->width();
  if (size() != m_laidOutSize) {
    width = this->width() - 2 * frameWidth();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) width -= verticalScrollBar()->sizeHint().width();
  }
  return std::max(1, width - 2 * kMargin);
}

int MultiLineEdit::TextAreaHeight() const {
  int height = viewport()->height();
  if (size() != m_laidOutSize) {
    height = this->height() - 2 * frameWidth();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) height -= horizontalScrollBar()->sizeHint().height();
  }
  return std::max(1, height);
}

void MultiLineEdit::SyncViewSize() {
  EnsureMetrics();
  const Update update = m_model.SetViewSize(TextAreaWidth() * kFixed, TextAreaHeight() / m_lineHeight);
  if (update.firstLine < update.endLine) m_layouts.clear();
  if (update.linesChanged || update.scrolled) UpdateScrollBars();
}

// ---- showing what the model changed -----------------------------------------------

void MultiLineEdit::Show(const Update& update) {
  if (update.firstLine < update.endLine || update.textChanged) m_layouts.clear();
  // The caret's line shows the input method's text being composed.
  if (update.caretMoved && !m_composition.text.isEmpty()) m_layouts.clear();
  UpdateScrollBars();
  if (update.caretMoved) KeepCaretBlinking();
  viewport()->update();
  TextBoxChanged(this);
  if (m_listener) m_listener(update);
  if (update.byUser) NotifyParent(Notification::EditChange);
  if (update.movedByUser) NotifyParent(Notification::EditSelChange);
}

void MultiLineEdit::UpdateScrollBars() {
  // Setting a scroll bar's value scrolls the view, which asks the model to scroll to
  // where it already is.
  m_syncingScrollBars = true;
  QScrollBar* vertical = verticalScrollBar();
  vertical->setPageStep(m_model.VisibleLines());
  vertical->setSingleStep(1);
  // While the lines of a long text are still being wrapped the range is estimated;
  // the rest is wrapped a piece at a time while the event loop has nothing else to do.
  vertical->setRange(0, m_model.EstimatedMaxTopLine());
  vertical->setValue(m_model.TopLine());
  if (m_model.WrapPending() && !m_wrapping.isActive()) m_wrapping.start(0, this);
  if (!m_wrap) {
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = TextAreaWidth();
    horizontal->setPageStep(width);
    horizontal->setSingleStep(std::max(1, m_metrics.SingleAdvance('x') / kFixed));
    horizontal->setRange(0, std::max(0, m_model.WidestLine() / kFixed + 1 - width));
    horizontal->setValue(m_model.ScrollX() / kFixed);
  }
  m_syncingScrollBars = false;
}

void MultiLineEdit::Do(const textbox::Response& response) {
  RespondToEdit(*this, m_controller, response, [this](const Update& update) { Show(update); });
  if (response.timer == textbox::Timer::Start) m_dragScroll.start(textbox::kDragInterval, this);
  if (response.timer == textbox::Timer::Stop) m_dragScroll.stop();
}

// ---- the program's text -----------------------------------------------------------

void MultiLineEdit::SetText(const std::string& gbk) {
  SyncViewSize();
  EndComposition();
  Show(m_model.SetText(gbk));
}

void MultiLineEdit::ReplaceText(int from, int to, const std::string& gbk) {
  SyncViewSize();
  EndComposition();
  Show(m_model.ReplaceRange(from, to, gbk));
}

void MultiLineEdit::AdoptText(std::string&& gbk) {
  SyncViewSize();
  EndComposition();
  Show(m_model.AdoptText(std::move(gbk)));
}

// The program's write replaces what was being composed: the input method is told to
// start afresh, so that it does not go on composing text that no longer shows.
void MultiLineEdit::EndComposition() {
  if (m_composition.text.isEmpty()) return;
  m_composition = Composition{};
  m_layouts.clear();
  if (hasFocus()) QGuiApplication::inputMethod()->reset();
}

void MultiLineEdit::SetSel(int start, int end, bool noScroll) {
  SyncViewSize();
  Show(m_model.SetSel(start, end, noScroll));
}

void MultiLineEdit::ScrollCaret() {
  SyncViewSize();
  Show(m_model.ScrollCaretIntoView());
}

bool MultiLineEdit::Undo() {
  SyncViewSize();
  const Update update = m_model.Undo();
  Show(update);
  return update.textChanged;
}

void MultiLineEdit::MoveCaretToEnd() {
  SyncViewSize();
  Show(m_model.Move(Motion::TextEnd, false));
}

void MultiLineEdit::SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges) {
  Show(m_model.SetMarks(kind, std::move(ranges)));
}

void MultiLineEdit::ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges) {
  Show(m_model.ReplaceMarks(kind, from, to, std::move(ranges)));
}

void MultiLineEdit::ScrollToShow(int pos) {
  SyncViewSize();
  Show(m_model.ScrollToShow(pos));
}

// ---- laying out the lines that show -----------------------------------------------

MultiLineEdit::LineLayout& MultiLineEdit::Layout(int line) const {
  auto found = m_layouts.find(line);
  if (found != m_layouts.end()) return found->second;
  if (m_layouts.size() > 256) m_layouts.clear();

  LineLayout l;
  const int start = m_model.LineStart(line);
  const int end = m_model.LineEnd(line);
  // Each character of the line is one UTF-16 unit, a broken one too (its placeholder),
  // but a four-byte character beyond the 16-bit range, a surrogate pair: its second
  // unit stands one byte into it, where no position of the text ever is. The line
  // break that ends the line is not part of it.
  std::string copy;
  const std::string_view text = m_model.TextPart(start, end, copy);
  m_model.ForEachCell(line, [&](const textbox::Cell& cell) {
    l.byteOfChar.push_back(cell.pos);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + (cell.pos - start);
    if (cell.length == 4 && ReadProgramChar(bytes, 4).ch >= 0x10000) l.byteOfChar.push_back(cell.pos + 1);
  });
  l.byteOfChar.push_back(end);
  const QString shown = FromGbk(text);
  l.layout = std::make_unique<QTextLayout>(shown, m_metrics.Font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(static_cast<qreal>(m_metrics.TabStopDistance()) / kFixed);
  l.layout->setTextOption(option);
  l.layout->setCacheEnabled(true);
  const bool composing = !m_composition.text.isEmpty() && line == m_model.CaretLine();
  if (composing) {
    // The composition goes in at the caret, in the formats the input method gave it;
    // in a box that wraps, its line wraps too, onto rows of its own below.
    l.compositionAt = CharIndexIn(l, m_model.Caret());
    l.compositionLength = static_cast<int>(m_composition.text.size());
    l.layout->setPreeditArea(l.compositionAt, m_composition.text);
    QList<QTextLayout::FormatRange> formats = m_composition.formats;
    for (QTextLayout::FormatRange& range : formats) range.start += l.compositionAt;
    l.layout->setFormats(formats);
    if (m_wrap) option.setWrapMode(QTextOption::WrapAnywhere);
    l.layout->setTextOption(option);
  }
  l.layout->beginLayout();
  for (int row = 0;; ++row) {
    QTextLine textLine = l.layout->createLine();
    if (!textLine.isValid()) break;
    if (composing && m_wrap) textLine.setLineWidth(TextAreaWidth());
    textLine.setPosition(QPointF(0, row * m_lineHeight));
    if (!composing) break;
  }
  l.layout->endLayout();
  return m_layouts.emplace(line, std::move(l)).first->second;
}

int MultiLineEdit::CharIndexIn(const LineLayout& l, int pos) const {
  const auto it = std::lower_bound(l.byteOfChar.begin(), l.byteOfChar.end(), pos);
  return static_cast<int>(it - l.byteOfChar.begin());
}

int MultiLineEdit::LayoutIndex(const LineLayout& l, int pos, bool end) const {
  const int index = CharIndexIn(l, pos);
  if (l.compositionAt < 0) return index;
  const bool after = end ? index > l.compositionAt : index >= l.compositionAt;
  return after ? index + l.compositionLength : index;
}

int MultiLineEdit::CompositionRows() const {
  if (m_composition.text.isEmpty()) return 0;
  return std::max(0, Layout(m_model.CaretLine()).layout->lineCount() - 1);
}

int MultiLineEdit::RowAt(int y) const {
  return y >= 0 ? y / m_lineHeight : -((-y + m_lineHeight - 1) / m_lineHeight);
}

int MultiLineEdit::XInTextArea(int x) const { return (x - kMargin) * kFixed; }

QRect MultiLineEdit::CaretRect() const {
  int x = (m_model.CaretX() - m_model.ScrollX()) / kFixed + kMargin;
  int y = (m_model.CaretLine() - m_model.TopLine()) * m_lineHeight;
  if (!m_composition.text.isEmpty()) {
    // The composition's own caret, on whichever of its rows it is.
    const LineLayout& l = Layout(m_model.CaretLine());
    const int index = l.compositionAt + m_composition.caret;
    const QTextLine row = l.layout->lineForTextPosition(index);
    if (row.isValid()) {
      x = static_cast<int>(row.cursorToX(index)) + kMargin - m_model.ScrollX() / kFixed;
      y += static_cast<int>(row.y());
    }
  }
  return QRect(x - 1, y, 3, m_lineHeight);
}

void MultiLineEdit::KeepCaretBlinking() {
  m_caretOn = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    m_blink.start(flash / 2, this);
  } else {
    m_blink.stop();
  }
}

// ---- events -----------------------------------------------------------------------

bool MultiLineEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The box's own keys come to it before any shortcut of the window, and so does
    // every key that types.
    const auto& key = *static_cast<QKeyEvent*>(event);
    const std::optional<textbox::Key> boxKey = BoxKeyOf(key);
    const bool types = (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && !key.text().isEmpty() &&
                       key.text()[0].isPrint();
    if (types || (boxKey && m_controller.TakesKey(*boxKey, ModifiersOf(key.modifiers())))) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
  SyncViewSize();
  textbox::Response response;
  if (const std::optional<textbox::Key> key = BoxKeyOf(*event)) {
    response = m_controller.AddKey(*key, ModifiersOf(event->modifiers()));
  } else {
    response.taken = false;
  }
  // A key the box does not take as a key may type its text; with Ctrl or Alt it is a
  // shortcut of someone else's.
  if (!response.taken && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    response = m_controller.AddText(ToGbk(event->text()), textbox::Source::Key);
  }
  if (!response.taken) {
    event->ignore();
    return;
  }
  Do(response);
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  SyncViewSize();
  if (m_model.ReadOnly()) {
    event->ignore();
    return;
  }
  textbox::Response committed;
  if (!event->commitString().isEmpty()) {
    committed = m_controller.AddText(ToGbk(event->commitString()), textbox::Source::Other);
  }
  Composition composition;
  composition.text = event->preeditString();
  const int length = static_cast<int>(composition.text.size());
  composition.caret = length;
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      composition.caret = std::clamp(attribute.start, 0, length);
      composition.caretShown = attribute.length != 0;
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
      const int from = std::clamp(attribute.start, 0, length);
      const int to = std::clamp(attribute.start + attribute.length, from, length);
      if (format.isValid() && from < to) composition.formats.append({from, to - from, format});
    }
  }
  m_composition = std::move(composition);
  m_layouts.clear();
  KeepCaretBlinking();
  Do(committed);
  event->accept();
}

QVariant MultiLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return !m_model.ReadOnly();
    case Qt::ImCursorRectangle: return QRectF(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont: return m_metrics.Font();
    case Qt::ImCursorPosition: {
      LineLayout& l = Layout(m_model.CaretLine());
      return CharIndexIn(l, m_model.Caret());
    }
    case Qt::ImAnchorPosition: {
      LineLayout& l = Layout(m_model.CaretLine());
      return CharIndexIn(l, std::clamp(m_model.Anchor(), l.byteOfChar.front(), l.byteOfChar.back()));
    }
    case Qt::ImSurroundingText: return Layout(m_model.CaretLine()).layout->text();
    case Qt::ImCurrentSelection: return FromGbk(m_model.SelectedText());
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void MultiLineEdit::mousePressEvent(QMouseEvent* event) {
  SyncViewSize();
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // A click ends the composition as the input method has it, before the caret moves.
  if (!m_composition.text.isEmpty()) QGuiApplication::inputMethod()->commit();
  const QPoint at = event->position().toPoint();
  Do(m_controller.AddMousePress(RowAt(at.y()), XInTextArea(at.x()), ModifiersOf(event->modifiers())));
}

void MultiLineEdit::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) == 0 || !m_controller.Dragging()) return;
  const QPoint at = event->position().toPoint();
  Do(m_controller.AddMouseMove(RowAt(at.y()), XInTextArea(at.x())));
}

void MultiLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Do(m_controller.AddMouseRelease());
}

void MultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  SyncViewSize();
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  Do(m_controller.AddDoubleClick(RowAt(at.y()), XInTextArea(at.x())));
}

void MultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  const textbox::Command chosen = RunEditMenu(this, event->globalPos(), m_controller.ContextMenu(ClipboardHasText()));
  Do(m_controller.Choose(chosen));
}

void MultiLineEdit::MarkFormat(textbox::MarkKind kind, const QPalette& pal, QTextCharFormat& format) {
  switch (kind) {
    case textbox::MarkKind::Error:
      // A code that is no character: red, with the wavy line of a spelling mistake.
      format.setForeground(QColor(0xC0, 0x00, 0x00));
      format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      format.setUnderlineColor(QColor(0xE0, 0x00, 0x00));
      break;
    case textbox::MarkKind::Linked: {
      // What belongs to the selection in the other box: the selection's colour, lighter.
      QColor linked = pal.color(QPalette::Active, QPalette::Highlight);
      linked.setAlpha(110);
      format.setBackground(linked);
      break;
    }
    case textbox::MarkKind::AtCaret: {
      QColor tint = pal.color(QPalette::Active, QPalette::Highlight);
      tint.setAlpha(45);
      format.setBackground(tint);
      break;
    }
  }
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
  EnsureMetrics();
  QPainter painter(viewport());
  const QPalette& pal = palette();
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(pal.color(group, QPalette::Text));
  const auto [selFrom, selTo] = m_model.Selection();
  const bool showSelection = selFrom != selTo && (hasFocus() || !m_hideSelection);
  const bool showCaret = hasFocus() && m_caretOn && !m_model.ReadOnly();
  const int top = m_model.TopLine();
  const int caretLine = m_model.CaretLine();
  const int dx = kMargin - m_model.ScrollX() / kFixed;
  const QRect dirty = event->rect();
  // The lines below a composition that wraps show that many rows lower.
  const int compositionRows = caretLine >= top ? CompositionRows() : 0;
  const int firstDirty = compositionRows > 0 ? top : top + dirty.top() / m_lineHeight;
  for (int line = std::max(top, firstDirty); m_model.HasLine(line); ++line) {
    const int y = (line - top + (line > caretLine ? compositionRows : 0)) * m_lineHeight;
    if (y > dirty.bottom()) break;
    LineLayout& l = Layout(line);
    const int start = l.byteOfChar.front();
    const int end = l.byteOfChar.back();
    QList<QTextLayout::FormatRange> selections;
    // The marks first: the selection is drawn over them.
    m_model.ForEachMark(start, end, [&](const textbox::Mark& mark) {
      QTextLayout::FormatRange range;
      range.start = LayoutIndex(l, std::max(mark.from, start), false);
      range.length = LayoutIndex(l, std::min(mark.to, end), true) - range.start;
      MarkFormat(mark.kind, pal, range.format);
      selections.append(range);
    });
    if (showSelection && selFrom < end && selTo > start) {
      QTextLayout::FormatRange range;
      range.start = LayoutIndex(l, std::max(selFrom, start), false);
      range.length = LayoutIndex(l, std::min(selTo, end), true) - range.start;
      range.format.setBackground(pal.brush(group, QPalette::Highlight));
      range.format.setForeground(pal.brush(group, QPalette::HighlightedText));
      selections.append(range);
    }
    const QPointF at(dx, y);
    l.layout->draw(&painter, at, selections);
    if (showCaret && line == caretLine) {
      if (l.compositionAt < 0) {
        l.layout->drawCursor(&painter, at, CharIndexIn(l, m_model.Caret()), 1);
      } else if (m_composition.caretShown) {
        l.layout->drawCursor(&painter, at, l.compositionAt + m_composition.caret, 1);
      }
    }
  }
}

void MultiLineEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  m_laidOutSize = size();
  SyncViewSize();
  UpdateScrollBars();
  viewport()->update();
}

void MultiLineEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  KeepCaretBlinking();
  viewport()->update();
}

void MultiLineEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  m_blink.stop();
  viewport()->update();
}

void MultiLineEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_blink.timerId()) {
    m_caretOn = !m_caretOn;
    viewport()->update(CaretRect());
    return;
  }
  if (event->timerId() == m_wrapping.timerId()) {
    m_model.WrapMore(kWrapPiece);
    if (!m_model.WrapPending()) m_wrapping.stop();
    UpdateScrollBars();
    return;
  }
  if (event->timerId() == m_dragScroll.timerId()) {
    Do(m_controller.AddDragTimer());
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void MultiLineEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange && m_metricsReady) {
    m_metrics.SetFont(font());
    m_lineHeight = std::max(1, static_cast<int>(std::ceil(QFontMetricsF(m_metrics.Font()).lineSpacing())));
    m_layouts.clear();
    m_model.MetricsChanged();
    SyncViewSize();
    UpdateScrollBars();
    viewport()->update();
  }
}

void MultiLineEdit::scrollContentsBy(int, int) {
  // The user moved a scroll bar (or the view set it to the model's place).
  if (!m_syncingScrollBars) {
    m_model.ScrollTo(verticalScrollBar()->value());
    if (!m_wrap) m_model.ScrollXTo(horizontalScrollBar()->value() * kFixed);
    if (m_listener) m_listener(Update{});
  }
  viewport()->update();
}

QWidget* CreateMultiLineEdit(const rc::ControlTemplate& t, QWidget* parent) { return new MultiLineEdit(t, parent); }

}  // namespace qtbackend
