/*
 * Edits a multi-line text kept as GBK bytes in m_text, with positions as byte offsets and m_starts
 * holding the offset where each visual line begins. A user's change goes from a key, the input
 * method or the menu to ReplaceSelection, which checks the size and records the undo; Replace then
 * changes the bytes, Rewrap mends m_starts, and MoveCaret scrolls and repaints. The program's
 * SetText shares the wrapping but leaves nothing to undo. Wrapping adds up cached character
 * widths, while QTextLayout objects are built for single lines when painting, hit-testing or
 * placing the caret needs them. They are cached by line number, so they must be dropped whenever
 * text or lines change.
 */
#include "framework/qt/QtMultiLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

#include "framework/WinApp.h"
#include "framework/qt/QtTextBoxAccessible.h"
#include "framework/text/Gbk.h"
#include "res/resource.h"

namespace qtbackend {
namespace {

namespace st = rc::style;

// ES_NOHIDESEL: the selection shows while the edit has no focus.
constexpr std::uint32_t kEsNoHideSel = 0x100;

constexpr int kMargin = 2;  // pixels left and right of the text
constexpr int kFixed = 64;  // advances are kept in 1/64 pixel, as Qt lays text out

// How the view shows a line-end byte that is not part of a "\r\n" pair.
constexpr char16_t kLoneLineFeed = u'\u240A';        // ␊
constexpr char16_t kLoneCarriageReturn = u'\u240D';  // ␍

// How many bytes two texts share at their start, and at their end (of at most `n`
// bytes each); compared a block at a time.
std::size_t CommonPrefix(const char* a, const char* b, std::size_t n) {
  constexpr std::size_t kBlock = 256;
  // Whole blocks are skipped while they match, then single bytes find the exact place. With 300
  // equal bytes out of 600, the first block passes, the second fails, and the byte loop walks from
  // 256 to 300.
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Takes pointers just past the last byte of each text and walks backwards; `n` must not exceed
// what either text holds before its end.
std::size_t CommonSuffix(const char* aEnd, const char* bEnd, std::size_t n) {
  constexpr std::size_t kBlock = 256;
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(aEnd - i - kBlock, bEnd - i - kBlock, kBlock) == 0) i += kBlock;
  while (i < n && aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

// Every byte from 0x80 up counts as part of a word, so a run of two-byte characters is one word,
// together with ASCII letters and digits touching it. Callers pass the first byte of a character.
// The parameter is unsigned because isalnum does not accept negative values.
bool IsWordByte(unsigned char b) {
  return b >= 0x80 || std::isalnum(b) != 0 || b == '_';
}

// An item of the edit's context menu: a text of the string table.
QString MenuText(unsigned id) { return FromGbk(LoadResourceString(id)); }

}  // namespace

// The horizontal scroll style decides the wrap: with it lines run on to the right, without it they
// break at the box's width. m_starts begins with one line at offset 0, so that LineOf has a line
// to give even before a text is set.
MultiLineEdit::MultiLineEdit(const rc::ControlTemplate& t, QWidget* parent)
    : QAbstractScrollArea(parent),
      EditControl(this),
      m_wantReturn((t.style & st::EsWantReturn) != 0),
      m_wrap((t.style & st::HScroll) == 0),
      m_hideSelection((t.style & kEsNoHideSel) == 0),
      m_starts{0} {
  m_id = t.id;
  m_style = t.style;
  m_exStyle = t.exStyle;
  // The bars are fixed on or off, not shown as needed: a bar that came and went would change the
  // width the text is wrapped to, and TextAreaWidth counts a bar's width by this policy.
  setVerticalScrollBarPolicy((t.style & st::VScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy((t.style & st::HScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if ((t.style & st::Border) == 0) setFrameShape(QFrame::NoFrame);
  if ((t.style & st::EsReadOnly) != 0) {
    // A read-only edit takes the window's colour as its paper; the viewport fills itself with the
    // Base role set below.
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
  }
  setFocusPolicy((t.style & st::TabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  setAttribute(Qt::WA_InputMethodEnabled, (t.style & st::EsReadOnly) == 0);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  // The font's advances are measured when the edit first needs them, in the font the
  // dialog gives it.
}

MultiLineEdit::~MultiLineEdit() = default;

// ---- the text and its characters --------------------------------------------------

int MultiLineEdit::CharEnd(int pos) const {
  // `pos` must be on a character boundary. A "\r\n" pair is one character, and so is a lead byte
  // with the byte after it, so the caret can stop inside neither. In "a\r\nb" the ends are 1, 3
  // and 4. A lead byte that is the last byte of the text counts alone.
  const int n = static_cast<int>(m_text.size());
  if (pos >= n) return n;
  const auto b = static_cast<unsigned char>(m_text[static_cast<std::size_t>(pos)]);
  if (b == '\r' && pos + 1 < n && m_text[static_cast<std::size_t>(pos) + 1] == '\n') return pos + 2;
  if (gbk::IsLeadByte(b) && pos + 1 < n) return pos + 2;
  return pos + 1;
}

// GBK cannot be read backwards, since a second byte may look like a first byte or an ASCII letter,
// so the line is walked forward. LineOf gets `pos - 1` so that a line's start leads into the line
// before: in "ab\r\ncd", position 4 walks 0, 1, 2, 4 and gives 2, the start of the break.
int MultiLineEdit::CharStartBefore(int pos) const {
  if (pos <= 0) return 0;
  // A visual line starts on a character boundary: walk from there.
  int p = m_starts[static_cast<std::size_t>(LineOf(pos - 1))];
  int previous = p;
  while (p < pos) {
    previous = p;
    p = CharEnd(p);
  }
  return previous;
}

// Rounds up: an offset inside a character becomes that character's end. In "\r\nx" offset 1
// becomes 2. Offsets outside the text are brought to its nearer end.
int MultiLineEdit::SnapToBoundary(int byteOffset) const {
  const int n = static_cast<int>(m_text.size());
  if (byteOffset <= 0) return 0;
  if (byteOffset >= n) return n;
  int p = m_starts[static_cast<std::size_t>(LineOf(byteOffset))];
  while (p < byteOffset) p = CharEnd(p);
  return p;
}

// Goes back over what is no word, then over the word itself. In "foo, bar" position 5 passes the
// space and the comma and ends at 0.
int MultiLineEdit::WordStartBefore(int pos) const {
  int p = CharStartBefore(pos);
  while (p > 0 && !IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(p)]))) {
    p = CharStartBefore(p);
  }
  while (p > 0) {
    const int before = CharStartBefore(p);
    if (!IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(before)]))) break;
    p = before;
  }
  return p;
}

// Takes the word first and the gap after it second, so it stops where the next word begins: in
// "foo, bar" position 0 goes to 3, then to 5. Ctrl+Delete therefore removes the gap together with
// the word.
int MultiLineEdit::WordEndAfter(int pos) const {
  const int n = static_cast<int>(m_text.size());
  int p = pos;
  while (p < n && IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(p)]))) p = CharEnd(p);
  while (p < n && !IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(p)]))) p = CharEnd(p);
  return p;
}

// ---- the wrap ---------------------------------------------------------------------

void MultiLineEdit::EnsureMetrics() {
  // Whatever divides by m_lineHeight or reads the width tables needs this to have run, which is
  // why the key, mouse, paint and resize handlers call it first.
  if (!m_metricsReady) SetUpMetrics();
}

// Measures for the present font and forgets all widths and layouts of the one before. changeEvent
// clears m_metricsReady when the font changes, and the next EnsureMetrics comes back here.
void MultiLineEdit::SetUpMetrics() {
  m_metricsReady = true;
  m_font = font();
  // Without kerning the advance of a run is the sum of its characters' advances,
  // which is what the wrap adds up.
  m_font.setKerning(false);
  const QFontMetricsF metrics(m_font);
  // Rounded up to whole pixels so that lines do not overlap, and at least 1 because positions are
  // divided by it.
  m_lineHeight = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  // Widths are integers, so their sums do not drift along a line: an advance of 7.3 pixels is
  // 467.2 sixty-fourths and is kept as 467.
  auto fixed = [](qreal advance) { return static_cast<int>(std::lround(advance * kFixed)); };
  // The control characters, the signs of a lone line break and the single bytes 0x80
  // and 0xFF are measured when a text first holds them: fonts rarely have them, and
  // looking for one that does goes through the fonts of the system, which would hold
  // up the edit's first paint.
  for (int c = 0; c < 128; ++c) m_ascii[c] = c < 0x20 || c == 0x7F ? -1 : fixed(metrics.horizontalAdvance(QChar(static_cast<char16_t>(c))));
  m_single80 = -1;
  m_singleFF = -1;
  // Windows' tab stops: every 32 dialog units, that is eight average characters.
  m_tabStop = std::max(kFixed, fixed(8 * metrics.averageCharWidth()));
  // One entry for each pair of bytes, with -1 for a width not measured yet. The index is the first
  // byte times 256 plus the second, so no two-byte code falls outside the table.
  m_wide.assign(65536, -1);
  m_layouts.clear();
}

// `c` must be below 128. A lone line feed or carriage return is measured as the sign Layout puts
// in its place, so that the wrap and the painted line agree.
int MultiLineEdit::AsciiAdvance(unsigned char c) {
  int& advance = m_ascii[c];
  if (advance < 0) {
    QChar shown(static_cast<char16_t>(c));
    if (c == '\n') shown = QChar(kLoneLineFeed);
    if (c == '\r') shown = QChar(kLoneCarriageReturn);
    advance = static_cast<int>(std::lround(QFontMetricsF(m_font).horizontalAdvance(shown) * kFixed));
  }
  return advance;
}

// `code` holds the first byte in its upper eight bits. A character is converted and measured once
// for each font, then read from the table.
int MultiLineEdit::WideAdvance(unsigned code) {
  int& advance = m_wide[code];
  if (advance < 0) {
    const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    advance = static_cast<int>(
        std::lround(QFontMetricsF(m_font).horizontalAdvance(FromGbk(std::string_view(pair, 2))) * kFixed));
  }
  return advance;
}

// Gives the width of the character at `pos` in 1/64 pixel and its length in bytes. `x`, the
// distance from the line's start, matters only to a tab, which reaches to the next stop: with
// stops every 3584, a tab at 1000 is 2584 wide, and one at 3584 is a full 3584.
int MultiLineEdit::AdvanceOf(int pos, int x, int* length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data());
  const unsigned char b = bytes[pos];
  *length = 1;
  if (b < 0x80) return b == '\t' ? m_tabStop - x % m_tabStop : AsciiAdvance(b);
  if (b == 0x80 || b == 0xFF) {
    // Measured when first needed too: 0xFF reads as a character of the private use area.
    int& advance = b == 0x80 ? m_single80 : m_singleFF;
    if (advance < 0) {
      const char single = static_cast<char>(b);
      advance = static_cast<int>(std::lround(
          QFontMetricsF(m_font).horizontalAdvance(FromGbk(std::string_view(&single, 1))) * kFixed));
    }
    return advance;
  }
  // A first byte with nothing after it has no pair to look up, so it gets the width of '?', which
  // SetUpMetrics has already measured.
  if (static_cast<std::size_t>(pos) + 1 >= m_text.size()) return m_ascii[static_cast<unsigned char>('?')];
  *length = 2;
  return WideAdvance(static_cast<unsigned>(b) << 8 | bytes[pos + 1]);
}

int MultiLineEdit::TextAreaWidth() const {
  // Before the first resize event after a change of size the viewport still has its
  // old size: then the scroll bar's and the frame's widths are taken off by hand.
  int width = viewport()->width();
  // m_laidOutSize is the size at the last resize event. A box 200 wide with a 1-pixel frame and a
  // 16-pixel bar gives 182 here, and 178 between the margins.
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

// Only whole lines count: 100 pixels at 18 a line are 5. It is at least 1, so that the page keys
// still move the caret in a very low box.
int MultiLineEdit::VisibleLines() const { return std::max(1, TextAreaHeight() / m_lineHeight); }

// With a single old start left there is nothing for Rewrap to line up with, so it goes through the
// whole text. Only here does m_widestLine begin again at 0; Rewrap can only raise it. A wrap width
// of 0 means that lines are not wrapped.
void MultiLineEdit::WrapAll() {
  EnsureMetrics();
  m_starts.assign(1, 0);
  m_widestLine = 0;
  m_wrapWidth = m_wrap ? TextAreaWidth() * kFixed : 0;
  Rewrap(0, static_cast<int>(m_text.size()), static_cast<int>(m_text.size()));
}

// Called when m_text is already changed and m_starts is not: the bytes from `from` to `oldEnd`
// have become those from `from` to `newEnd`. Take "ab\r\ncd\r\nef" with starts 0, 4, 8 and an "x"
// put in at 5, so that `delta` is 1. The walk begins at 0 and finds 4, then 9, which is the old 8
// moved by 1; there it stops, and the starts are 0, 4, 9.
void MultiLineEdit::Rewrap(int from, int oldEnd, int newEnd) {
  EnsureMetrics();
  const int delta = newEnd - oldEnd;
  // The line before the one where the change begins may now take more characters.
  std::size_t first = static_cast<std::size_t>(LineOf(from));
  if (first > 0) --first;
  const int begin = m_starts[first];
  const int n = static_cast<int>(m_text.size());
  const int width = m_wrapWidth;

  std::vector<int> starts;
  std::size_t old = first + 1;     // the old starts after the change, to line up with
  std::size_t alignedAt = m_starts.size();
  // A new start at or after the change that is an old start moved by `delta` is
  // followed by the same bytes as before, so the old lines from there on stand.
  auto take = [&](int start) {
    // A start before `newEnd` still has changed bytes after it, so it is taken as new even if an
    // old start has the same number.
    if (start >= newEnd) {
      const int before = start - delta;
      while (old < m_starts.size() && m_starts[old] < before) ++old;
      if (old < m_starts.size() && m_starts[old] == before) {
        alignedAt = old;
        return false;
      }
    }
    starts.push_back(start);
    return true;
  };

  const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data());
  int x = 0;
  int lineStart = begin;
  int pos = begin;
  bool more = true;
  while (more && pos < n) {
    const unsigned char b = bytes[pos];
    // The pair belongs to the line it ends and has no width. A text that ends in a break gets an
    // empty last line: "a\r\n" has the starts 0 and 3.
    if (b == '\r' && pos + 1 < n && bytes[pos + 1] == '\n') {
      m_widestLine = std::max(m_widestLine, x / kFixed + 1);
      pos += 2;
      x = 0;
      lineStart = pos;
      more = take(pos);
      continue;
    }
    int length = 1;
    // This runs for every character of the stretch, so ASCII widths already measured are read
    // straight from the table. The rest go to AdvanceOf, which also sets `length`.
    int advance = b < 0x80 && b != '\t' && m_ascii[b] >= 0 ? m_ascii[b] : AdvanceOf(pos, x, &length);
    // The wrap breaks between any two characters, not at words. With a width of 640 and `x` at
    // 600, an advance of 40 still fits and one of 48 starts a new line. A character wider than the
    // box stays on the line it begins; without the check on `lineStart` the same start would be
    // taken twice.
    if (width > 0 && x + advance > width && pos > lineStart) {
      m_widestLine = std::max(m_widestLine, x / kFixed + 1);
      lineStart = pos;
      x = 0;
      // The tab was measured from the end of the old line; at the start of the new one it reaches
      // the first full stop.
      if (b == '\t') advance = m_tabStop;
      if (!take(pos)) break;
    }
    x += advance;
    pos += length;
  }
  // The last line has no break or wrap after it at which its width would have been counted.
  if (more) m_widestLine = std::max(m_widestLine, x / kFixed + 1);

  // Splice: the lines up to `first`, the new ones, then the old ones that stand.
  std::vector<int> kept;
  if (alignedAt < m_starts.size()) {
    kept.assign(m_starts.begin() + static_cast<std::ptrdiff_t>(alignedAt), m_starts.end());
    for (int& s : kept) s += delta;
  }
  // `kept` had to be copied out before this, because the resize drops the old starts it comes
  // from.
  m_starts.resize(first + 1);
  m_starts.insert(m_starts.end(), starts.begin(), starts.end());
  m_starts.insert(m_starts.end(), kept.begin(), kept.end());
  UpdateScrollBars();
}

int MultiLineEdit::LineOf(int pos) const {
  const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
  return static_cast<int>(it - m_starts.begin()) - 1;
}

// Tells a line ended by "\r\n" from one that was only wrapped. The last line has no line after it
// and so never ends in a break.
bool MultiLineEdit::EndsInBreak(int line) const {
  const std::size_t next = static_cast<std::size_t>(line) + 1;
  if (next >= m_starts.size()) return false;
  const int end = m_starts[next];
  return end >= 2 && m_text[static_cast<std::size_t>(end) - 2] == '\r' && m_text[static_cast<std::size_t>(end) - 1] == '\n';
}

int MultiLineEdit::LineContentEnd(int line) const {
  const std::size_t next = static_cast<std::size_t>(line) + 1;
  const int end = next < m_starts.size() ? m_starts[next] : static_cast<int>(m_text.size());
  return EndsInBreak(line) ? end - 2 : end;
}

// The vertical bar counts lines and the horizontal one pixels. With 30 lines and 8 visible the
// range is 0 to 22, the value being the top line. When the text shrinks, setRange also pulls a
// value that is now too large back into range.
void MultiLineEdit::UpdateScrollBars() {
  const int visible = VisibleLines();
  QScrollBar* vertical = verticalScrollBar();
  vertical->setPageStep(visible);
  vertical->setSingleStep(1);
  vertical->setRange(0, std::max(0, LineCount() - visible));
  if (!m_wrap) {
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = TextAreaWidth();
    horizontal->setPageStep(width);
    horizontal->setSingleStep(std::max(1, m_ascii[static_cast<unsigned char>('x')] / kFixed));
    horizontal->setRange(0, std::max(0, m_widestLine - width));
  }
}

// Must follow the update of m_starts. An edit can renumber the lines below it, so the whole cache
// goes, not one line of it.
void MultiLineEdit::Changed() {
  m_layouts.clear();
  viewport()->update();
  TextBoxChanged(this);
}

// The bar's value is the only record of how far the text is scrolled.
int MultiLineEdit::FirstVisibleLine() const { return verticalScrollBar()->value(); }

int MultiLineEdit::CaretLine() const {
  const int line = LineOf(m_caret);
  // The end of a wrapped line and the start of the next are one offset; End and a
  // click past a line's end mean the former.
  if (m_caretAfterWrap && line > 0 && m_starts[static_cast<std::size_t>(line)] == m_caret && !EndsInBreak(line - 1)) {
    return line - 1;
  }
  return line;
}

// ---- laying out the lines that show -----------------------------------------------

MultiLineEdit::LineLayout& MultiLineEdit::Layout(int line) const {
  // The caret's line shows the input method's text being composed; the layouts are
  // dropped whenever that text or the caret changes.
  const bool withPreedit = !m_preedit.isEmpty() && line == CaretLine();
  auto found = m_layouts.find(line);
  if (found != m_layouts.end()) return found->second;
  // Keeps a long scroll from piling up layouts. Emptying the map ends any reference returned
  // earlier, so a caller must be done with one line's layout before it asks for another.
  if (m_layouts.size() > 256) m_layouts.clear();

  LineLayout l;
  l.start = m_starts[static_cast<std::size_t>(line)];
  l.end = LineContentEnd(line);
  const std::string_view bytes(m_text.data() + l.start, static_cast<std::size_t>(l.end - l.start));
  QString shown = FromGbk(bytes);
  // Each GBK character is one UTF-16 unit: the map is byte offsets by index.
  l.byteOfChar.reserve(static_cast<std::size_t>(shown.size()) + 1);
  for (int p = l.start; p < l.end; p = CharEnd(p)) l.byteOfChar.push_back(p);
  // The extra entry gives the place after the last character an index too. A letter, a two-byte
  // character and a letter starting at 0 give 0, 1, 3, 4.
  l.byteOfChar.push_back(l.end);
  if (static_cast<qsizetype>(l.byteOfChar.size()) != shown.size() + 1) {
    // Not one unit a character after all: decode them one by one.
    shown.clear();
    for (std::size_t i = 0; i + 1 < l.byteOfChar.size(); ++i) {
      const QString one = FromGbk(std::string_view(m_text.data() + l.byteOfChar[i],
                                                   static_cast<std::size_t>(l.byteOfChar[i + 1] - l.byteOfChar[i])));
      // Exactly one unit for each character, whatever the conversion gave, or the indexes into
      // `byteOfChar` would no longer match the shown text.
      shown += one.isEmpty() ? QString(QChar(u'?')) : one.left(1);
    }
  }
  for (QChar& c : shown) {
    if (c == u'\n') c = QChar(kLoneLineFeed);
    if (c == u'\r') c = QChar(kLoneCarriageReturn);
  }
  l.layout = std::make_unique<QTextLayout>(shown, m_font);
  QTextOption option;
  // m_starts has already settled where lines break, so Qt must lay this one out as a single line,
  // with the same tab stops the wrap counted with.
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(static_cast<qreal>(m_tabStop) / kFixed);
  l.layout->setTextOption(option);
  l.layout->setCacheEnabled(true);
  // The composed text is only in the layout, not in m_text, so it has no entry in `byteOfChar`.
  if (withPreedit) l.layout->setPreeditArea(CharIndexIn(l, m_caret), m_preedit);
  l.layout->beginLayout();
  QTextLine textLine = l.layout->createLine();
  if (textLine.isValid()) textLine.setPosition(QPointF(0, 0));
  l.layout->endLayout();
  return m_layouts.emplace(line, std::move(l)).first->second;
}

// The reverse of `byteOfChar`: with offsets 0, 1, 3, 4, position 3 is index 2. A position beyond
// the line's end would give an index past the map, so callers keep it within the line.
int MultiLineEdit::CharIndexIn(const LineLayout& l, int pos) const {
  const auto it = std::lower_bound(l.byteOfChar.begin(), l.byteOfChar.end(), pos);
  return static_cast<int>(it - l.byteOfChar.begin());
}

// `x` is in pixels from the left edge of the text, without margin or scrolling, and goes to the
// nearest gap between characters. The index is clamped because composed text can make the layout
// longer than the map.
int MultiLineEdit::PositionInLine(int line, int x) const {
  LineLayout& l = Layout(line);
  const QTextLine textLine = l.layout->lineAt(0);
  if (!textLine.isValid()) return l.start;
  const int index = textLine.xToCursor(x, QTextLine::CursorBetweenCharacters);
  const int clamped = std::clamp(index, 0, static_cast<int>(l.byteOfChar.size()) - 1);
  return l.byteOfChar[static_cast<std::size_t>(clamped)];
}

int MultiLineEdit::HitTest(QPoint at) const {
  const int line = std::clamp(FirstVisibleLine() + at.y() / m_lineHeight, 0, LineCount() - 1);
  const int x = at.x() - kMargin + (m_wrap ? 0 : horizontalScrollBar()->value());
  return PositionInLine(line, x);
}

int MultiLineEdit::XOfCaret() const {
  const int line = CaretLine();
  LineLayout& l = Layout(line);
  const QTextLine textLine = l.layout->lineAt(0);
  if (!textLine.isValid()) return 0;
  return static_cast<int>(textLine.cursorToX(CharIndexIn(l, m_caret)));
}

QRect MultiLineEdit::CaretRect() const {
  const int x = XOfCaret() + kMargin - (m_wrap ? 0 : horizontalScrollBar()->value());
  const int y = (CaretLine() - FirstVisibleLine()) * m_lineHeight;
  // In the viewport's coordinates, and one pixel wider on each side than the caret drawn, so that
  // a blink repaints all of it.
  return QRect(x - 1, y, 3, m_lineHeight);
}

// ---- the caret and the selection --------------------------------------------------

void MultiLineEdit::MoveCaret(int pos, bool extend, bool afterWrap) {
  // `pos` is clamped to the text but not moved to a character boundary, so callers must pass one.
  // Unless `extend` is set the anchor comes along, which ends the selection.
  m_caret = std::clamp(pos, 0, static_cast<int>(m_text.size()));
  if (!extend) m_anchor = m_caret;
  m_caretAfterWrap = afterWrap;
  // A cached layout still shows the composed text where the caret was.
  if (!m_preedit.isEmpty()) m_layouts.clear();
  EnsureCaretVisible();
  KeepCaretBlinking();
  viewport()->update();
  TextBoxChanged(this);
}

void MultiLineEdit::EnsureCaretVisible() {
  const int line = CaretLine();
  const int top = FirstVisibleLine();
  const int visible = VisibleLines();
  if (line < top) {
    verticalScrollBar()->setValue(line);
  } else if (line >= top + visible) {
    verticalScrollBar()->setValue(line - visible + 1);
  }
  if (!m_wrap) {
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = XOfCaret();
    const int width = TextAreaWidth();
    // Sideways the view jumps, leaving the caret a quarter of the width from the edge it crossed,
    // so that not every key scrolls. With a width of 400 and the caret at 450, the bar goes to 150
    // and the caret stands at 300.
    if (x < horizontal->value()) horizontal->setValue(std::max(0, x - width / 4));
    if (x > horizontal->value() + width - 1) horizontal->setValue(x - width * 3 / 4);
  }
}

// Each move lights the caret and restarts the timer, so it stays visible while it travels. The
// flash time is a full cycle, on and off, so 1000 ms means a change every 500. With a flash time
// of 0 or less the caret stays lit.
void MultiLineEdit::KeepCaretBlinking() {
  m_caretOn = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    m_blink.start(flash / 2, this);
  } else {
    m_blink.stop();
  }
}

void MultiLineEdit::SetSel(int start, int end, bool noScroll) {
  if (start < 0) {
    // EM_SETSEL with -1: no selection, the caret stays.
    m_anchor = m_caret;
    viewport()->update();
    return;
  }
  // Offsets from the program may fall inside a character. `start` becomes the anchor and `end` the
  // caret; a negative `end` means the end of the text, so 0 and -1 select everything.
  m_anchor = SnapToBoundary(start);
  m_caret = end < 0 ? static_cast<int>(m_text.size()) : SnapToBoundary(end);
  m_caretAfterWrap = false;
  if (!noScroll) EnsureCaretVisible();
  viewport()->update();
  TextBoxChanged(this);
}

// The caret may stand before the anchor; callers get the two in order.
std::pair<int, int> MultiLineEdit::GetSel() const { return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)}; }

void MultiLineEdit::MoveCaretToEnd() { MoveCaret(static_cast<int>(m_text.size()), false); }

// ---- the program's text -----------------------------------------------------------

void MultiLineEdit::SetText(const std::string& gbk) {
  std::string text = gbk::WithBrokenCharsMarked(gbk);
  // An equal text needs no new wrap, but the caret, the undo and the scrolling below are reset all
  // the same.
  if (text != m_text) {
    // Only what differs is wrapped again: the common start and end of the old and
    // the new text keep their lines.
    const std::size_t shorter = std::min(text.size(), m_text.size());
    const std::size_t prefix = CommonPrefix(text.data(), m_text.data(), shorter);
    // The suffix may use only what the prefix left, or the two could overlap. From "aa" to "aaa"
    // the prefix is 2 and the suffix 0, which is one byte put in at 2. Either may end inside a
    // character; Rewrap walks from a line's start, so that does no harm.
    const std::size_t suffix = CommonSuffix(text.data() + text.size(), m_text.data() + m_text.size(), shorter - prefix);
    const int oldEnd = static_cast<int>(m_text.size() - suffix);
    const int newEnd = static_cast<int>(text.size() - suffix);
    m_text = std::move(text);
    const int wrapWidth = m_wrap ? TextAreaWidth() * kFixed : 0;
    // Lines wrapped for another width cannot be kept, not even where the text is the same.
    if (wrapWidth != m_wrapWidth) {
      WrapAll();
    } else {
      Rewrap(static_cast<int>(prefix), oldEnd, newEnd);
    }
  }
  // As Windows' WM_SETTEXT: the caret at the start, nothing selected, nothing to undo.
  m_undo.reset();
  m_preedit.clear();
  m_anchor = m_caret = 0;
  m_caretAfterWrap = false;
  m_wantedX = -1;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  Changed();
}

// ---- changes by the user ----------------------------------------------------------

void MultiLineEdit::Replace(int from, int to, const std::string& bytes, int caret) {
  // `from` and `to` are offsets in the old text, `caret` is one in the new. The order matters:
  // bytes, line starts, layouts, and the caret last, since MoveCaret measures on the new lines.
  // The size limit, the undo record and the notification are the callers' work.
  m_text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), bytes);
  const int wrapWidth = m_wrap ? TextAreaWidth() * kFixed : 0;
  if (wrapWidth != m_wrapWidth) {
    WrapAll();
  } else {
    Rewrap(from, to, from + static_cast<int>(bytes.size()));
  }
  m_preedit.clear();
  m_wantedX = -1;
  Changed();
  MoveCaret(caret, false);
}

// Returns false if nothing was changed. A change that would be too long is refused whole, with a
// beep, not cut to fit.
bool MultiLineEdit::ReplaceSelection(const std::string& bytes, EditKind kind) {
  const auto [from, to] = GetSel();
  if (from == to && bytes.empty()) return false;
  // Counted in 64 bits so that the sum cannot overflow; the result must still fit the int offsets
  // used here. With a limit of 10 and 9 bytes of text, a two-byte character may replace one
  // selected letter but not be added. A limit of 0 or less sets none.
  const long long after = static_cast<long long>(m_text.size()) - (to - from) + static_cast<long long>(bytes.size());
  if ((m_limit > 0 && after > m_limit) || after > 0x7FFFFFFF) {
    QApplication::beep();
    return false;
  }
  // Keys of one kind typed one after another are one change to undo.
  const bool continues =
      m_undo && m_undo->kind == kind && from == to &&
      ((kind == EditKind::Typing && from == m_undo->position + static_cast<int>(m_undo->inserted.size())) ||
       (kind == EditKind::Backspace && m_undo->inserted.empty() && to == m_undo->position) ||
       (kind == EditKind::Delete && m_undo->inserted.empty() && from == m_undo->position));
  // Read before Replace overwrites these bytes.
  const std::string removed = m_text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  if (continues && kind == EditKind::Typing) {
    // Typing joins the record only where the last typing ended: after "ab" typed at 5 the next key
    // must come at 7. Enter counts as typing too, so a line break does not start a new record.
    m_undo->inserted += bytes;
  } else if (continues && kind == EditKind::Backspace) {
    m_undo->removed.insert(0, removed);
    m_undo->position = from;
  } else if (continues && kind == EditKind::Delete) {
    m_undo->removed += removed;
  } else {
    // There is a single record, so a new one ends the chance to undo the change before it.
    m_undo = UndoRecord{from, removed, bytes, kind};
  }
  Replace(from, to, bytes, from + static_cast<int>(bytes.size()));
  // The parent hears of the user's changes this way; SetText sends no such notice.
  NotifyParent(Notification::EditChange);
  return true;
}

// The record says what stands at `position` now and what stood there before. If "xy" replaced
// "abc" at 4, undoing puts "abc" in place of 4 to 6; the swapped record then puts "xy" in place of
// 4 to 7 the next time.
bool MultiLineEdit::Undo() {
  if (!m_undo) return false;
  UndoRecord& u = *m_undo;
  const int from = u.position;
  const int to = from + static_cast<int>(u.inserted.size());
  if (to > static_cast<int>(m_text.size())) {
    m_undo.reset();
    return false;
  }
  // Copied before the swap below moves it into `inserted`.
  const std::string restored = u.removed;
  // Undoing again takes this undo back.
  std::swap(u.removed, u.inserted);
  // Keeps later typing from being joined to an undone change.
  u.kind = EditKind::Other;
  Replace(from, to, restored, from + static_cast<int>(restored.size()));
  // Replace has ended the selection; moving the anchor back selects the restored text.
  m_anchor = from;
  viewport()->update();
  NotifyParent(Notification::EditChange);
  return true;
}

// Without a selection the clipboard keeps what it has.
void MultiLineEdit::CopySelection() const {
  const auto [from, to] = GetSel();
  if (from == to) return;
  QGuiApplication::clipboard()->setText(
      FromGbk(std::string_view(m_text.data() + from, static_cast<std::size_t>(to - from))));
}

void MultiLineEdit::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return;
  // The text lands as it is: "\r\n" is a line break, a lone "\n" stays one.
  const std::string bytes = ToGbk(data->text());
  if (bytes.empty() && GetSel().first == GetSel().second) return;
  ReplaceSelection(bytes, EditKind::Other);
}

void MultiLineEdit::Cut() {
  const auto [from, to] = GetSel();
  if (from == to) return;
  CopySelection();
  ReplaceSelection(std::string(), EditKind::Other);
}

// With nothing selected it first selects what is to go, by moving the anchor back, and then
// deletes as for any selection. CharStartBefore takes "\r\n" as one character, so one key removes
// the whole break.
void MultiLineEdit::Backspace(bool word) {
  if (m_anchor == m_caret) {
    if (m_caret == 0) return;
    m_anchor = word ? WordStartBefore(m_caret) : CharStartBefore(m_caret);
    ReplaceSelection(std::string(), word ? EditKind::Other : EditKind::Backspace);
    return;
  }
  ReplaceSelection(std::string(), EditKind::Other);
}

void MultiLineEdit::DeleteForward(bool word) {
  if (m_anchor == m_caret) {
    if (m_caret >= static_cast<int>(m_text.size())) return;
    m_anchor = word ? WordEndAfter(m_caret) : CharEnd(m_caret);
    // The caret now stands at the far end of the stretch; GetSel puts the two in order, and
    // Replace sets the caret where the stretch began.
    std::swap(m_anchor, m_caret);
    ReplaceSelection(std::string(), word ? EditKind::Other : EditKind::Delete);
    return;
  }
  ReplaceSelection(std::string(), EditKind::Other);
}

// ---- events -----------------------------------------------------------------------

bool MultiLineEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The edit's own keys come to it before any shortcut of the window.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
        key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Undo) ||
        key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Home ||
        key->key() == Qt::Key_End || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
        key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
        (!key->text().isEmpty() && key->text()[0].isPrint() && (key->modifiers() & Qt::ControlModifier) == 0)) {
      // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent
      // then handles.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

// Keys left with ignore() go on to the parent widget, which is how the dialog gets its Enter and
// Escape. Read-only is checked here for each change, because the editing methods do not look at
// it.
void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
  EnsureMetrics();
  const bool readOnly = (m_style & st::EsReadOnly) != 0;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  const bool control = (modifiers & Qt::ControlModifier) != 0;
  const int key = event->key();

  // The key sequences come before the single keys below, since a combination such as Shift+Delete
  // can stand for Cut and would otherwise be taken as a plain Delete.
  if (event->matches(QKeySequence::SelectAll)) {
    m_anchor = 0;
    // Set directly, not through MoveCaret, so that the view does not jump to the end of the text.
    m_caret = static_cast<int>(m_text.size());
    m_caretAfterWrap = false;
    viewport()->update();
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    if (readOnly) {
      CopySelection();
    } else {
      Cut();
    }
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    if (!readOnly) Paste();
    return;
  }
  if (event->matches(QKeySequence::Undo)) {
    if (!readOnly) Undo();
    return;
  }

  const int line = CaretLine();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without ES_WANTRETURN, Enter is the dialog's default button; Ctrl+Enter breaks
      // the line.
      if (readOnly || (!m_wantReturn && !control)) {
        event->ignore();
        return;
      }
      ReplaceSelection("\r\n", EditKind::Typing);
      return;
    case Qt::Key_Backspace:
      if (!readOnly) Backspace(control);
      return;
    case Qt::Key_Delete:
      if (!readOnly) DeleteForward(control);
      return;
    case Qt::Key_Left:
      if (!shift && m_anchor != m_caret) {
        // With a selection the first press only ends it, at the side the arrow points to.
        MoveCaret(std::min(m_anchor, m_caret), false);
      } else {
        MoveCaret(control ? WordStartBefore(m_caret) : CharStartBefore(m_caret), shift);
      }
      return;
    case Qt::Key_Right:
      if (!shift && m_anchor != m_caret) {
        MoveCaret(std::max(m_anchor, m_caret), false);
      } else {
        MoveCaret(control ? WordEndAfter(m_caret) : CharEnd(m_caret), shift);
      }
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const int step = key == Qt::Key_Up || key == Qt::Key_Down ? 1 : VisibleLines();
      const int target = key == Qt::Key_Up || key == Qt::Key_PageUp ? line - step : line + step;
      // The column aimed for is kept apart from the caret's own: going down from x = 200 through a
      // line only 50 wide, the caret enters the line after it at 200 again.
      if (m_wantedX < 0) m_wantedX = XOfCaret();
      const int wanted = m_wantedX;
      // Above the first line and below the last the caret stays where it is.
      const int clamped = std::clamp(target, 0, LineCount() - 1);
      const int pos = clamped == line && target != line ? m_caret : PositionInLine(clamped, wanted);
      // The end of a wrapped line is also the start of the next; without this flag the caret would
      // show one line too low. A mouse press works it out the same way.
      const bool afterWrap = pos == LineContentEnd(clamped) && clamped + 1 < LineCount() && !EndsInBreak(clamped);
      if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // The view moves by as many lines as the caret, so the caret keeps its height in the box
        // where the bar's range allows.
        QScrollBar* vertical = verticalScrollBar();
        vertical->setValue(vertical->value() + (clamped - line));
      }
      MoveCaret(pos, shift, afterWrap);
      m_wantedX = wanted;
      return;
    }
    case Qt::Key_Home:
      // The start of the visual line, which in a wrapped paragraph need not be the paragraph's
      // start.
      MoveCaret(control ? 0 : m_starts[static_cast<std::size_t>(line)], shift);
      return;
    case Qt::Key_End: {
      if (control) {
        MoveCaret(static_cast<int>(m_text.size()), shift);
        return;
      }
      const int end = LineContentEnd(line);
      MoveCaret(end, shift, line + 1 < LineCount() && !EndsInBreak(line));
      return;
    }
    default: break;
  }

  QString typed = event->text();
  // Plain Tab is left to move the focus, so Ctrl+Tab types the character. In a dialog with a
  // visible, enabled tab control, the filter of QtKeyboard.cpp takes Ctrl+Tab first once it is
  // installed.
  if (key == Qt::Key_Tab && control) typed = QStringLiteral("\t");
  const bool printable = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
    return c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7F);
  });
  // Control characters such as Escape (0x1B) and combinations with Alt or Ctrl are passed on and
  // never enter the text.
  if (!printable || readOnly || (control && key != Qt::Key_Tab) || (modifiers & Qt::AltModifier) != 0) {
    event->ignore();
    return;
  }
  ReplaceSelection(ToGbk(typed), EditKind::Typing);
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  EnsureMetrics();
  if ((m_style & st::EsReadOnly) != 0) {
    event->ignore();
    return;
  }
  if (!event->commitString().isEmpty()) {
    ReplaceSelection(ToGbk(event->commitString()), EditKind::Typing);
  }
  // Set after the commit, because ReplaceSelection clears m_preedit on its way through Replace;
  // the other way round, newly composed text would be lost.
  m_preedit = event->preeditString();
  m_layouts.clear();
  viewport()->update();
  event->accept();
}

QVariant MultiLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return (m_style & st::EsReadOnly) == 0;
    // CaretRect is in the viewport's coordinates, while the input method asks for the widget's.
    case Qt::ImCursorRectangle: return QRectF(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont: return m_font;
    // The input method is shown the caret's visual line as if it were the whole text: this index,
    // the anchor's and the surrounding text all refer to that line. An anchor on another line is
    // therefore clamped to this one's ends.
    case Qt::ImCursorPosition: {
      LineLayout& l = Layout(CaretLine());
      return CharIndexIn(l, m_caret);
    }
    case Qt::ImAnchorPosition: {
      LineLayout& l = Layout(CaretLine());
      return CharIndexIn(l, std::clamp(m_anchor, l.start, l.end));
    }
    case Qt::ImSurroundingText: return Layout(CaretLine()).layout->text();
    case Qt::ImCurrentSelection: {
      const auto [from, to] = GetSel();
      return FromGbk(std::string_view(m_text.data() + from, static_cast<std::size_t>(to - from)));
    }
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void MultiLineEdit::mousePressEvent(QMouseEvent* event) {
  EnsureMetrics();
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPoint at = event->position().toPoint();
  const int pos = HitTest(at);
  const int line = std::clamp(FirstVisibleLine() + at.y() / m_lineHeight, 0, LineCount() - 1);
  const bool afterWrap = pos == LineContentEnd(line) && line + 1 < LineCount() && !EndsInBreak(line);
  MoveCaret(pos, (event->modifiers() & Qt::ShiftModifier) != 0, afterWrap);
  m_dragging = true;
}

void MultiLineEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging || (event->buttons() & Qt::LeftButton) == 0) return;
  // Kept for timerEvent, which goes on selecting towards this point while the mouse is held still.
  m_dragAt = event->position().toPoint();
  const QRect area = viewport()->rect();
  if (m_dragAt.y() < 0 || m_dragAt.y() >= area.height()) {
    // Outside the box the selection goes on, scrolling, while the button is held.
    if (!m_dragScroll.isActive()) m_dragScroll.start(50, this);
  } else {
    m_dragScroll.stop();
  }
  // A pointer above or below the box counts as being on its first or last row of pixels; the
  // scrolling itself is left to the timer.
  MoveCaret(HitTest(QPoint(m_dragAt.x(), std::clamp(m_dragAt.y(), 0, area.height() - 1))), true);
}

void MultiLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_dragging = false;
  m_dragScroll.stop();
}

void MultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  EnsureMetrics();
  if (event->button() != Qt::LeftButton) return;
  const int pos = HitTest(event->position().toPoint());
  int from = pos;
  int to = pos;
  // On a word the selection grows both ways to its edges, without the gap after it: in "foo, bar"
  // position 6 selects 5 to 8. Elsewhere nothing is selected and the caret is just placed.
  if (pos < static_cast<int>(m_text.size()) && IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(pos)]))) {
    to = CharEnd(pos);
    while (to < static_cast<int>(m_text.size()) && IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(to)]))) {
      to = CharEnd(to);
    }
    while (from > 0) {
      const int before = CharStartBefore(from);
      if (!IsWordByte(static_cast<unsigned char>(m_text[static_cast<std::size_t>(before)]))) break;
      from = before;
    }
  }
  // Set first, because MoveCaret with `extend` leaves the anchor alone.
  m_anchor = from;
  MoveCaret(to, true);
}

void MultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The commands run from this menu do not check for read-only themselves, so disabling their
  // items is what keeps such a text unchanged.
  const bool readOnly = (m_style & st::EsReadOnly) != 0;
  const auto [from, to] = GetSel();
  const bool selected = from != to;
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  QMenu menu(this);
  // The edit's own menu, as Windows shows it.
  menu.addAction(MenuText(IDS_EDIT_MENU_UNDO), this, [this] { Undo(); })->setEnabled(!readOnly && CanUndo());
  menu.addSeparator();
  menu.addAction(MenuText(IDS_EDIT_MENU_CUT), this, [this] { Cut(); })->setEnabled(!readOnly && selected);
  menu.addAction(MenuText(IDS_EDIT_MENU_COPY), this, [this] { CopySelection(); })->setEnabled(selected);
  menu.addAction(MenuText(IDS_EDIT_MENU_PASTE), this, [this] { Paste(); })
      ->setEnabled(!readOnly && clip != nullptr && clip->hasText());
  menu.addAction(MenuText(IDS_EDIT_MENU_DELETE), this, [this] { ReplaceSelection(std::string(), EditKind::Other); })
      ->setEnabled(!readOnly && selected);
  menu.addSeparator();
  menu.addAction(MenuText(IDS_EDIT_MENU_SELECT_ALL), this, [this] {
        m_anchor = 0;
        m_caret = static_cast<int>(m_text.size());
        viewport()->update();
      })->setEnabled(!m_text.empty());
  menu.exec(event->globalPos());
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
  EnsureMetrics();
  QPainter painter(viewport());
  const QPalette& pal = palette();
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(pal.color(group, QPalette::Text));
  const auto [selFrom, selTo] = GetSel();
  const bool showSelection = selFrom != selTo && (hasFocus() || !m_hideSelection);
  const bool showCaret = hasFocus() && m_caretOn && (m_style & st::EsReadOnly) == 0;
  const int top = FirstVisibleLine();
  const int caretLine = CaretLine();
  const int dx = kMargin - (m_wrap ? 0 : horizontalScrollBar()->value());
  const QRect dirty = event->rect();
  for (int line = std::max(top, top + dirty.top() / m_lineHeight); line < LineCount(); ++line) {
    const int y = (line - top) * m_lineHeight;
    if (y > dirty.bottom()) break;
    LineLayout& l = Layout(line);
    QList<QTextLayout::FormatRange> selections;
    if (showSelection && selFrom < l.end && selTo > l.start) {
      QTextLayout::FormatRange range;
      // The selection is cut to this line: one from 5 to 20 on a line from 8 to 15 marks the whole
      // line.
      range.start = CharIndexIn(l, std::max(selFrom, l.start));
      range.length = CharIndexIn(l, std::min(selTo, l.end)) - range.start;
      range.format.setBackground(pal.brush(group, QPalette::Highlight));
      range.format.setForeground(pal.brush(group, QPalette::HighlightedText));
      selections.append(range);
    }
    const QPointF at(dx, y);
    l.layout->draw(&painter, at, selections);
    if (showCaret && line == caretLine) {
      int index = CharIndexIn(l, m_caret);
      // The composed text sits in the layout at the caret's index, so the caret is drawn behind
      // it.
      if (!m_preedit.isEmpty()) index += static_cast<int>(m_preedit.size());
      l.layout->drawCursor(&painter, at, index, 1);
    }
  }
}

void MultiLineEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Set before the width is asked for: from here on TextAreaWidth trusts the viewport's own size.
  m_laidOutSize = size();
  EnsureMetrics();
  const int wrapWidth = m_wrap ? TextAreaWidth() * kFixed : 0;
  // A change of height alone, or any change when lines are not wrapped, leaves the line starts
  // valid and only alters the bars' ranges.
  if (wrapWidth != m_wrapWidth) {
    WrapAll();
    Changed();
  } else {
    UpdateScrollBars();
  }
}

void MultiLineEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  KeepCaretBlinking();
  viewport()->update();
}

void MultiLineEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  m_blink.stop();
  // The whole view is repainted, because a selection may be hidden while the focus is elsewhere.
  viewport()->update();
}

void MultiLineEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_blink.timerId()) {
    m_caretOn = !m_caretOn;
    viewport()->update(CaretRect());
    return;
  }
  if (event->timerId() == m_dragScroll.timerId()) {
    QScrollBar* vertical = verticalScrollBar();
    const int height = viewport()->height();
    // One line for each tick of 50 ms. HitTest then reads the new scroll position, so the
    // selection reaches the line that has just come into view.
    vertical->setValue(vertical->value() + (m_dragAt.y() < 0 ? -1 : 1));
    MoveCaret(HitTest(QPoint(m_dragAt.x(), m_dragAt.y() < 0 ? 0 : height - 1)), true);
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void MultiLineEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The widths belong to the old font. WrapAll measures the new one; an empty text can wait,
    // since its single start at 0 is right in any font.
    m_metricsReady = false;
    if (!m_text.empty()) WrapAll();
    Changed();
  }
}

// Painting and hit-testing read the bars' values directly, so a scroll needs no pixels moved, only
// a repaint.
void MultiLineEdit::scrollContentsBy(int, int) { viewport()->update(); }

QWidget* CreateMultiLineEdit(const rc::ControlTemplate& t, QWidget* parent) { return new MultiLineEdit(t, parent); }

}  // namespace qtbackend
