#include "framework/text/TextBoxModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <stdexcept>

#include "base/common_ends.h"
#include "engine/program_text.h"
#include "framework/text/BoxText.h"

namespace textbox {
namespace {

constexpr std::size_t kMaxSize = INT_MAX;  // what byte offsets (int) count

// How far a long text is wrapped before it shows: the lines that show and this many
// more, and at least this many bytes (a text shorter than twice that is wrapped whole).
// A piece of the rest is as long when a line there is asked for.
constexpr std::size_t kLinesAhead = 64;
constexpr int kEagerBytes = 64 * 1024;

bool IsWordByte(unsigned char b) { return b >= 0x80 || std::isalnum(b) != 0 || b == '_'; }

// A single-byte character whose advance is all the wrap needs of it: not a tab (it
// reaches the next tab stop), not a "\r" or "\n" (a line break), not a byte that may
// begin a character of more (a lead byte).
bool IsPlainSingle(unsigned char b) {
  return b != '\t' && b != '\r' && b != '\n' && !gbk::IsLeadByte(b);
}

// The wrap's inner loop over `count` bytes that lie in one piece: the characters whose
// advances are known (`plain` by byte, -1 for none; `doubles` by code) while they fit
// within `limit`, adding them to `x`. Returns how many bytes it passed: it stops at the
// end, at a character to take the full path, or at one that does not fit. A lead byte
// is looked up with the byte after it: the advance of a lead byte and a byte that
// cannot be its trail is never measured (-1), so a broken character takes the full
// path, and the loop needs no test of its own for it. A lead byte that is the piece's
// last byte takes the full path too, which reads its trail byte beyond the piece.
int PlainRun(const unsigned char* bytes, int count, const int* plain, const int* doubles, int limit, int& x) {
  int lineX = x;
  int pos = 0;
  while (pos < count) {
    const unsigned char b = bytes[pos];
    int advance;
    int length = 1;
    if (!gbk::IsLeadByte(b)) {
      advance = plain[b];
    } else if (pos + 1 < count) {
      advance = doubles[static_cast<unsigned>(b) << 8 | bytes[pos + 1]];
      length = 2;
    } else {
      break;
    }
    if (advance < 0 || lineX + advance > limit) break;
    lineX += advance;
    pos += length;
  }
  x = lineX;
  return pos;
}

}  // namespace

std::string WithRangeReplaced(std::string_view text, int from, int to, std::string_view part) {
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), kMaxSize));
  const std::size_t start = static_cast<std::size_t>(std::clamp(std::min(from, to), 0, size));
  const std::size_t end = static_cast<std::size_t>(std::clamp(std::max(from, to), 0, size));
  std::string whole;
  whole.reserve(text.size() - (end - start) + part.size());
  whole.append(text.substr(0, start)).append(part).append(text.substr(end));
  return whole;
}

Update& Update::operator|=(const Update& other) {
  if (other.firstLine < other.endLine) {
    if (firstLine < endLine) {
      firstLine = std::min(firstLine, other.firstLine);
      endLine = std::max(endLine, other.endLine);
    } else {
      firstLine = other.firstLine;
      endLine = other.endLine;
    }
  }
  textChanged = textChanged || other.textChanged;
  byUser = byUser || other.byUser;
  caretMoved = caretMoved || other.caretMoved;
  movedByUser = movedByUser || other.movedByUser;
  marksChanged = marksChanged || other.marksChanged;
  scrolled = scrolled || other.scrolled;
  linesChanged = linesChanged || other.linesChanged;
  if (other.refused != Refusal::None) refused = other.refused;
  return *this;
}

Model::Model(bool wrap) : m_wrap(wrap) { ResetAdvances(); }

// ---- what the view supplies -------------------------------------------------------

void Model::SetMetrics(Metrics* metrics) {
  m_metrics = metrics;
  MetricsChanged();
}

Update Model::MetricsChanged() {
  ResetAdvances();
  return WrapAll();
}

Update Model::SetViewSize(int width, int visibleLines) {
  Update update;
  m_width = std::max(1, width);
  if (std::max(1, visibleLines) != m_visibleLines) {
    m_visibleLines = std::max(1, visibleLines);
    update.linesChanged = true;
  }
  if (WrapWidth() != m_wrappedTo) update |= WrapAll();
  const int top = ClampTop(m_top);
  if (top != m_top) update |= ScrollTo(top);
  return update;
}

// ---- characters -------------------------------------------------------------------

unsigned char Model::At(int pos) const { return m_text.ByteAt(static_cast<std::size_t>(pos)); }

int Model::LengthAt(int pos) const {
  return static_cast<int>(gbk::CharLengthAt(m_text, static_cast<std::size_t>(pos), m_text.size()));
}

int Model::StartBefore(int pos, int from) const {
  return static_cast<int>(gbk::CharStartBeforeAt(m_text, static_cast<std::size_t>(pos), m_text.size(),
                                            static_cast<std::size_t>(from)));
}

int Model::JoinableStart(int pos) const {
  return static_cast<int>(JoinableStartBeforeAt(m_text, static_cast<std::size_t>(pos)));
}

int Model::CharEnd(int pos) const {
  const int n = Size();
  if (pos >= n) return n;
  if (At(pos) == '\r' && pos + 1 < n && At(pos + 1) == '\n') return pos + 2;
  return pos + LengthAt(pos);
}


int Model::CharStartBefore(int pos) const {
  if (pos <= 0) return 0;
  pos = std::min(pos, Size());
  // A line starts on a boundary, and never between "\r" and "\n".
  const int lineStart = LineStart(LineOf(pos - 1));
  const int before = StartBefore(pos, lineStart);
  if (before > lineStart && At(before) == '\n' && At(before - 1) == '\r') return before - 1;
  return before;
}

int Model::SnapToBoundary(int offset) const {
  if (offset <= 0) return 0;
  if (offset >= Size()) return Size();
  const int before = CharStartBefore(offset);
  const int end = CharEnd(before);
  return end >= offset ? end : offset;
}

bool Model::IsWordAt(int pos) const {
  return pos < Size() && IsWordByte(At(pos));
}

int Model::WordStartBefore(int pos) const {
  int p = CharStartBefore(pos);
  while (p > 0 && !IsWordAt(p)) p = CharStartBefore(p);
  while (p > 0) {
    const int before = CharStartBefore(p);
    if (!IsWordAt(before)) break;
    p = before;
  }
  return p;
}

int Model::WordEndAfter(int pos) const {
  const int n = Size();
  int p = pos;
  while (p < n && IsWordAt(p)) p = CharEnd(p);
  while (p < n && !IsWordAt(p)) p = CharEnd(p);
  return p;
}

// ---- advances ---------------------------------------------------------------------

void Model::ResetAdvances() {
  // Each advance is asked for when a text first holds its character: a font rarely
  // has the control characters, 0x80 or 0xFF, and looking for one that does would
  // hold up the box's first paint.
  std::fill(std::begin(m_single), std::end(m_single), -1);
  m_single[static_cast<unsigned char>('\t')] = 0;  // reaches the next tab stop
  m_tabStop = m_metrics != nullptr ? std::max(1, m_metrics->TabStop()) : 8;
  if (!m_double.empty()) std::fill(m_double.begin(), m_double.end(), -1);
  m_byCodePoint.clear();
}

int Model::Single(unsigned char byte) const {
  int& advance = m_single[byte];
  if (advance < 0) advance = m_metrics != nullptr ? std::max(0, m_metrics->SingleAdvance(byte)) : 1;
  return advance;
}

int Model::Double(unsigned code) const {
  if (m_double.empty()) m_double.assign(65536, -1);
  int& advance = m_double[code];
  if (advance < 0) {
    advance = m_metrics == nullptr ? 1 : std::max(0, m_metrics->DoubleAdvance(code));
  }
  return advance;
}

int Model::Unicode(char32_t ch) const {
  const auto [it, added] = m_byCodePoint.try_emplace(ch, 1);
  if (added && m_metrics != nullptr) it->second = std::max(0, m_metrics->UnicodeAdvance(ch));
  return it->second;
}

int Model::Advance(int pos, int x, int* length) const {
  const unsigned char b = At(pos);
  *length = 1;
  if (b == '\t') return m_tabStop - x % m_tabStop;
  *length = LengthAt(pos);
  if (*length == 2) return Double(static_cast<unsigned>(b) << 8 | At(pos + 1));
  if (*length == 4) {
    // A character GBK lacks, in its GB18030 four-byte code.
    const unsigned char bytes[4] = {b, At(pos + 1), At(pos + 2), At(pos + 3)};
    return Unicode(ReadProgramChar(bytes, 4).ch);
  }
  // A lead byte that begins no character is a character of one byte, as a single byte is.
  return Single(b);
}

// ---- the wrap ---------------------------------------------------------------------

Update Model::WrapAll() {
  m_starts.assign(1, 0);
  m_widestLine = 0;
  m_pending = -1;
  m_wrappedTo = WrapWidth();
  Update update = Rewrap(0, Size(), Size());
  update.firstLine = 0;
  update.endLine = Update::kToEnd;
  update.linesChanged = true;
  return update;
}

template <class Take>
bool Model::WrapLines(std::size_t first, Take take, int& widest) const {
  const int n = Size();
  const int width = m_wrappedTo;
  // The advances of the characters that need nothing but their advance, for the loop
  // over runs of them (PlainRun): a single-byte character other than a tab or the "\r"
  // that may start a line break, measured already; -1 sends a byte through the full
  // path, which measures it. A double-byte character's is in m_double.
  int plain[256];
  for (int b = 0; b < 256; ++b) plain[b] = IsPlainSingle(static_cast<unsigned char>(b)) ? m_single[b] : -1;
  if (m_double.empty()) m_double.assign(65536, -1);
  const int limit = width > 0 ? width : INT_MAX;

  int x = 0;
  int lineStart = m_starts[first];
  int pos = lineStart;
  while (pos < n) {
    // The run of bytes from here that lies in one piece of the storage.
    const std::string_view run = m_text.RunFrom(static_cast<std::size_t>(pos));
    pos += PlainRun(reinterpret_cast<const unsigned char*>(run.data()), static_cast<int>(run.size()), plain,
                    m_double.data(), limit, x);
    if (pos >= n) break;
    const unsigned char b = At(pos);
    if (b == '\r' || b == '\n') {
      // "\r\n", or a lone "\n" or "\r": each ends the line.
      widest = std::max(widest, x);
      pos += b == '\r' && pos + 1 < n && At(pos + 1) == '\n' ? 2 : 1;
      x = 0;
      lineStart = pos;
      if (!take(pos)) return false;
      continue;
    }
    int length = 1;
    int advance = Advance(pos, x, &length);
    if (IsPlainSingle(b)) plain[b] = advance;
    if (width > 0 && x + advance > width && pos > lineStart) {
      widest = std::max(widest, x);
      lineStart = pos;
      x = 0;
      if (b == '\t') advance = m_tabStop;
      if (!take(pos)) return false;
    }
    x += advance;
    pos += length;
  }
  widest = std::max(widest, x);
  return true;
}

Update Model::Rewrap(int from, int oldEnd, int newEnd) {
  if (WrapWidth() != m_wrappedTo) return WrapAll();
  const int delta = newEnd - oldEnd;
  // A "\r" just before the change may have become, or stopped being, the start of a
  // line break, and the bytes there (up to three) the first bytes of a character of
  // more: the line it ends may now end elsewhere, and so the one before it.
  if (from > 0) {
    if (At(from - 1) == '\r') {
      --from;
    } else {
      from = JoinableStart(from);
    }
  }
  // A change past the lines wrapped so far (and past the first character of the line
  // they end at, which decides where the line before ends) leaves them as they are.
  if (m_pending >= 0 && from > m_pending + 1) return Update{};
  const std::size_t oldCount = m_starts.size();
  const int oldWidest = m_widestLine;
  const bool wasPending = m_pending >= 0;
  // The line before the one where the change begins may now take more characters.
  std::size_t first = LineOfKnown(from);
  if (first > 0) --first;
  const int n = Size();
  const int wrapBegin = m_starts[first];
  // How far a long text is wrapped now: the lines that show and a few more, and at
  // least kEagerBytes; the rest waits until asked for.
  const std::size_t wanted = static_cast<std::size_t>(std::max(m_top, 0) + m_visibleLines) + kLinesAhead;

  std::vector<int> starts;  // the new line starts after `first`
  std::size_t old = first + 1;  // the old starts after the change, to line up with
  std::size_t alignedAt = m_starts.size();
  bool stoppedEarly = false;
  // A new start at or after the change that is an old start moved by `delta` is
  // followed by the same bytes as before, so the old lines from there on stand.
  auto take = [&](int start) {
    if (start >= newEnd) {
      const int before = start - delta;
      while (old < m_starts.size() && m_starts[old] < before) ++old;
      if (old < m_starts.size() && m_starts[old] == before) {
        alignedAt = old;
        return false;
      }
    }
    starts.push_back(start);
    if (first + 1 + starts.size() > wanted && start - wrapBegin >= kEagerBytes && n - start >= kEagerBytes) {
      // The rest of the text is wrapped later; no old line after this one stands.
      stoppedEarly = true;
      alignedAt = m_starts.size();
      return false;
    }
    return true;
  };
  int widest = m_widestLine;
  const bool toEnd = WrapLines(first, take, widest);

  // Splice: the lines up to `first`, the new ones, then the old ones that stand,
  // moved by `delta`. The room is made first, so that nothing changes when it cannot
  // be had.
  const std::size_t tail = m_starts.size() - alignedAt;
  m_starts.reserve(first + 1 + starts.size() + tail);
  for (std::size_t i = alignedAt; i < m_starts.size(); ++i) m_starts[i] += delta;
  const auto at = m_starts.begin() + static_cast<std::ptrdiff_t>(first) + 1;
  m_starts.erase(at, m_starts.begin() + static_cast<std::ptrdiff_t>(alignedAt));
  m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(first) + 1, starts.begin(), starts.end());
  m_widestLine = widest;
  // What is still to wrap: from where this pass stopped early; nothing after a pass to
  // the end; after lines that stand, what was still to wrap before, moved with them.
  if (stoppedEarly) {
    m_pending = m_starts.back();
  } else if (toEnd || !wasPending) {
    m_pending = -1;
  } else {
    m_pending = m_starts.back();
  }

  Update update;
  update.firstLine = static_cast<int>(first);
  const bool sameCount = m_starts.size() == oldCount && !stoppedEarly;
  update.endLine = sameCount && tail > 0 ? static_cast<int>(first + 1 + starts.size()) : Update::kToEnd;
  update.linesChanged = !sameCount || m_widestLine != oldWidest;
  const int top = ClampTop(m_top);
  if (top != m_top) {
    m_top = top;
    update.scrolled = true;
  }
  return update;
}

void Model::WrapMore(int bytes) const {
  if (m_pending < 0) return;
  const int begin = m_pending;
  const std::size_t first = m_starts.size() - 1;
  bool stopped = false;
  auto take = [&](int start) {
    m_starts.push_back(start);
    if (start - begin >= bytes) {
      stopped = true;
      return false;
    }
    return true;
  };
  WrapLines(first, take, m_widestLine);
  m_pending = stopped ? m_starts.back() : -1;
}

void Model::WrapUntil(std::size_t lines, int pos) const {
  while (m_pending >= 0 && (m_starts.size() <= lines || m_pending <= pos)) WrapMore(kEagerBytes);
}

std::size_t Model::LineOfKnown(int pos) const {
  const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
  return static_cast<std::size_t>(it - m_starts.begin()) - 1;
}

int Model::LineCount() const {
  WrapUntil(SIZE_MAX, INT_MAX);
  return static_cast<int>(m_starts.size());
}

int Model::LineStart(int line) const {
  WrapUntil(static_cast<std::size_t>(line), -1);
  return m_starts[static_cast<std::size_t>(line)];
}

bool Model::HasLine(int line) const {
  if (line < 0) return false;
  WrapUntil(static_cast<std::size_t>(line), -1);
  return static_cast<std::size_t>(line) < m_starts.size();
}

int Model::ClampLine(int line) const {
  if (line <= 0) return 0;
  WrapUntil(static_cast<std::size_t>(line), -1);
  return std::min(line, static_cast<int>(m_starts.size()) - 1);
}

int Model::WidestLine() const {
  WrapUntil(SIZE_MAX, INT_MAX);
  return m_widestLine;
}

int Model::LineOf(int pos) const {
  WrapUntil(0, pos);
  return static_cast<int>(LineOfKnown(pos));
}

int Model::BreakBefore(int end) const {
  // A line wraps only before a character, and never before a line break: a line start
  // after "\r" or "\n" follows the break that ended the line before.
  if (end <= 0) return 0;
  const unsigned char last = At(end - 1);
  if (last == '\n') return end >= 2 && At(end - 2) == '\r' ? 2 : 1;
  return last == '\r' ? 1 : 0;
}

bool Model::EndsInBreak(int line) const {
  const std::size_t next = static_cast<std::size_t>(line) + 1;
  WrapUntil(next, -1);
  return next < m_starts.size() && BreakBefore(m_starts[next]) > 0;
}

int Model::LineEnd(int line) const {
  const std::size_t next = static_cast<std::size_t>(line) + 1;
  WrapUntil(next, -1);
  if (next >= m_starts.size()) return Size();
  return m_starts[next] - BreakBefore(m_starts[next]);
}

int Model::CaretLine() const {
  const int line = LineOf(m_caret);
  if (m_caretAfterWrap && line > 0 && LineStart(line) == m_caret && !EndsInBreak(line - 1)) return line - 1;
  return line;
}

bool Model::AfterWrapAt(int line, int pos) const {
  return pos == LineEnd(line) && HasLine(line + 1) && !EndsInBreak(line);
}

void Model::ForEachCell(int line, const std::function<void(const Cell&)>& visit) const {
  const int end = LineEnd(line);
  int x = 0;
  for (int p = LineStart(line); p < end;) {
    int length = 1;
    const int advance = Advance(p, x, &length);
    visit(Cell{p, length, x, advance});
    x += advance;
    p += length;
  }
}

int Model::XOf(int line, int pos) const {
  const int end = std::min(pos, LineEnd(line));
  int x = 0;
  for (int p = LineStart(line); p < end;) {
    int length = 1;
    x += Advance(p, x, &length);
    p += length;
  }
  return x;
}

int Model::PositionAt(int line, int x) const {
  line = ClampLine(line);
  const int end = LineEnd(line);
  int left = 0;
  for (int p = LineStart(line); p < end;) {
    int length = 1;
    const int advance = Advance(p, left, &length);
    // The nearer edge of the character under x.
    if (x < left + (advance + 1) / 2) return p;
    left += advance;
    p += length;
  }
  return end;
}

// ---- marks ------------------------------------------------------------------------

namespace {

// `ranges` clamped to [0, size], without empty ones, in order, overlapping ones joined
// (ranges that only touch stay two marks).
void Tidy(MarkRanges& ranges, int size) {
  for (auto& [from, to] : ranges) {
    if (from > to) std::swap(from, to);
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);
  }
  std::erase_if(ranges, [](const std::pair<int, int>& r) { return r.first >= r.second; });
  if (!std::is_sorted(ranges.begin(), ranges.end())) std::sort(ranges.begin(), ranges.end());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (kept > 0 && ranges[i].first < ranges[kept - 1].second) {
      ranges[kept - 1].second = std::max(ranges[kept - 1].second, ranges[i].second);
    } else {
      ranges[kept++] = ranges[i];
    }
  }
  ranges.resize(kept);
}

// The first of the ordered, disjoint `ranges` that ends after `pos`.
template <class Ranges>
auto FirstEndingAfter(Ranges& ranges, int pos) {
  return std::upper_bound(ranges.begin(), ranges.end(), pos,
                          [](int p, const std::pair<int, int>& r) { return p < r.second; });
}

}  // namespace

Update Model::MarksUpdate() const {
  Update update;
  update.marksChanged = true;
  return update;
}

Update Model::SetMarks(MarkKind kind, MarkRanges ranges) {
  Tidy(ranges, Size());
  MarkRanges& marks = m_marks[static_cast<int>(kind)];
  if (ranges == marks) return {};
  marks = std::move(ranges);
  return MarksUpdate();
}

Update Model::ReplaceMarks(MarkKind kind, int from, int to, MarkRanges ranges) {
  Tidy(ranges, Size());
  MarkRanges& marks = m_marks[static_cast<int>(kind)];
  // Those that overlap [from, to): from the first that ends after `from` to the first
  // that starts at `to` or later; an empty range takes the marks that hold it.
  const auto first = FirstEndingAfter(marks, from);
  auto last = first;
  while (last != marks.end() && (last->first < to || (from == to && last->first <= from))) ++last;
  if (ranges.empty() && first == last) return {};
  const auto at = marks.erase(first, last);
  // The new ones go where the old ones were; any that would overlap a mark beside them
  // is joined with it.
  marks.insert(at, ranges.begin(), ranges.end());
  if (!ranges.empty()) Tidy(marks, Size());
  return MarksUpdate();
}

void Model::ForEachMark(int from, int to, const std::function<void(const Mark&)>& visit) const {
  for (int k = 0; k < kMarkKinds; ++k) {
    const MarkRanges& marks = m_marks[k];
    for (auto it = FirstEndingAfter(marks, from); it != marks.end() && it->first < to; ++it) {
      visit(Mark{it->first, it->second, static_cast<MarkKind>(k)});
    }
  }
}

void Model::MoveMarks(int from, int to, int inserted) {
  const int delta = inserted - (to - from);
  for (MarkRanges& marks : m_marks) {
    if (marks.empty()) continue;
    // Marks that end at or before the change stay; those that the change touches (or
    // an insertion splits: with from == to, one that starts before it) go; those after
    // it move with the text.
    const auto first = FirstEndingAfter(marks, from);
    auto after = first;
    while (after != marks.end() && after->first < to) ++after;
    for (auto it = after; it != marks.end(); ++it) {
      it->first += delta;
      it->second += delta;
    }
    marks.erase(first, after);
  }
}

// ---- scrolling --------------------------------------------------------------------

Update Model::ScrollToShow(int pos) {
  const int line = LineOf(std::clamp(pos, 0, Size()));
  if (line < m_top) return ScrollTo(line);
  if (line >= m_top + m_visibleLines) return ScrollTo(line - m_visibleLines + 1);
  return {};
}

int Model::MaxTopLine() const { return std::max(0, LineCount() - m_visibleLines); }

int Model::EstimatedMaxTopLine() const {
  if (m_pending <= 0) return MaxTopLine();
  // The lines wrapped so far, and as many again for each as many bytes still to wrap.
  const double known = static_cast<double>(m_starts.size() - 1);
  const double rest = static_cast<double>(Size() - m_pending) * known / m_pending;
  const double lines = std::min(known + 1 + std::ceil(rest), static_cast<double>(INT_MAX));
  return std::max(0, static_cast<int>(lines) - m_visibleLines);
}

int Model::ClampTop(int top) const {
  if (top <= 0) return 0;
  // With lines still to wrap past the last one that would show, `top` is no further
  // than the last line at the bottom.
  WrapUntil(static_cast<std::size_t>(top) + static_cast<std::size_t>(m_visibleLines), -1);
  return m_pending >= 0 ? top : std::min(top, MaxTopLine());
}

Update Model::ScrollTo(int topLine) {
  Update update;
  const int top = ClampTop(topLine);
  if (top != m_top) {
    m_top = top;
    update.scrolled = true;
  }
  return update;
}

Update Model::ScrollXTo(int x) {
  Update update;
  const int scrollX = m_wrap ? 0 : std::clamp(x, 0, std::max(0, WidestLine() - m_width));
  if (scrollX != m_scrollX) {
    m_scrollX = scrollX;
    update.scrolled = true;
  }
  return update;
}

Update Model::KeepCaretVisible() {
  Update update;
  const int line = CaretLine();
  if (line < m_top) {
    update |= ScrollTo(line);
  } else if (line >= m_top + m_visibleLines) {
    update |= ScrollTo(line - m_visibleLines + 1);
  }
  if (!m_wrap) {
    const int x = CaretX();
    if (x < m_scrollX) {
      m_scrollX = std::max(0, x - m_width / 4);
      update.scrolled = true;
    } else if (x > m_scrollX + m_width - 1) {
      m_scrollX = x - m_width * 3 / 4;
      update.scrolled = true;
    }
  }
  return update;
}

Update Model::ScrollCaretIntoView() { return KeepCaretVisible(); }

// ---- the caret and the selection --------------------------------------------------

std::pair<int, int> Model::Selection() const { return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)}; }

int Model::PastLineBreak(int pos) const {
  return pos > 0 && pos < Size() && At(pos - 1) == '\r' && At(pos) == '\n' ? pos + 1 : pos;
}

int Model::PastJoinedCharacter(int pos) const {
  if (pos <= 0 || pos >= Size()) return pos;
  // After bytes that can begin no character of more (and no "\r") a character starts.
  if (JoinableStart(pos) == pos && At(pos - 1) != '\r') {
    return pos;
  }
  return SnapToBoundary(pos);
}

Update Model::MoveCaretTo(int pos, bool extend, bool afterWrap) {
  Update update;
  m_caret = PastLineBreak(std::clamp(pos, 0, Size()));
  if (!extend) m_anchor = m_caret;
  m_caretAfterWrap = afterWrap;
  m_wantedX = -1;
  update.caretMoved = true;
  update.movedByUser = true;
  update |= KeepCaretVisible();
  return update;
}

Update Model::SetSel(int start, int end, bool noScroll) {
  Update update;
  update.caretMoved = true;
  if (start < 0) {
    m_anchor = m_caret;
    return update;
  }
  m_anchor = SnapToBoundary(start);
  m_caret = end < 0 ? Size() : SnapToBoundary(end);
  m_caretAfterWrap = false;
  m_wantedX = -1;
  if (!noScroll) update |= KeepCaretVisible();
  return update;
}

Update Model::Move(Motion motion, bool extend) {
  const int line = CaretLine();
  const bool selected = m_anchor != m_caret;
  switch (motion) {
    case Motion::CharLeft:
    case Motion::WordLeft:
      if (!extend && selected) return MoveCaretTo(std::min(m_anchor, m_caret), false, false);
      return MoveCaretTo(motion == Motion::WordLeft ? WordStartBefore(m_caret) : CharStartBefore(m_caret), extend,
                         false);
    case Motion::CharRight:
    case Motion::WordRight:
      if (!extend && selected) return MoveCaretTo(std::max(m_anchor, m_caret), false, false);
      return MoveCaretTo(motion == Motion::WordRight ? WordEndAfter(m_caret) : CharEnd(m_caret), extend, false);
    case Motion::LineUp:
    case Motion::LineDown:
    case Motion::PageUp:
    case Motion::PageDown: {
      const bool byLine = motion == Motion::LineUp || motion == Motion::LineDown;
      const int step = byLine ? 1 : m_visibleLines;
      const int target = motion == Motion::LineUp || motion == Motion::PageUp ? line - step : line + step;
      const int wanted = m_wantedX >= 0 ? m_wantedX : CaretX();
      // Above the first line and below the last the caret stays where it is.
      const int clamped = ClampLine(target);
      const int pos = clamped == line && target != line ? m_caret : PositionAt(clamped, wanted);
      Update update;
      if (!byLine) update |= ScrollTo(m_top + (clamped - line));
      update |= MoveCaretTo(pos, extend, AfterWrapAt(clamped, pos));
      m_wantedX = wanted;
      return update;
    }
    case Motion::LineStart: return MoveCaretTo(LineStart(line), extend, false);
    case Motion::LineEnd: {
      const int end = LineEnd(line);
      return MoveCaretTo(end, extend, AfterWrapAt(line, end));
    }
    case Motion::TextStart: return MoveCaretTo(0, extend, false);
    case Motion::TextEnd: return MoveCaretTo(Size(), extend, false);
  }
  return {};
}

Update Model::ClickAt(int line, int x, bool extend) {
  line = ClampLine(line);
  const int pos = PositionAt(line, x);
  return MoveCaretTo(pos, extend, AfterWrapAt(line, pos));
}

Update Model::DragTo(int line, int x) {
  Update update;
  const int bottom = m_top + m_visibleLines - 1;
  if (line < m_top) {
    update |= ScrollTo(m_top - 1);
    line = m_top;
  } else if (line > bottom) {
    update |= ScrollTo(m_top + 1);
    line = ClampLine(m_top + m_visibleLines - 1);
  }
  line = ClampLine(line);
  const int pos = PositionAt(line, x);
  update |= MoveCaretTo(pos, true, AfterWrapAt(line, pos));
  return update;
}

Update Model::SelectWordAt(int line, int x) {
  line = ClampLine(line);
  const int pos = PositionAt(line, x);
  int from = pos;
  int to = pos;
  if (IsWordAt(pos)) {
    to = CharEnd(pos);
    while (IsWordAt(to)) to = CharEnd(to);
    while (from > 0 && IsWordAt(CharStartBefore(from))) from = CharStartBefore(from);
  }
  Update update = MoveCaretTo(to, false, false);
  m_anchor = from;
  return update;
}

Update Model::SelectAll() {
  Update update;
  m_anchor = 0;
  m_caret = Size();
  m_caretAfterWrap = false;
  m_wantedX = -1;
  update.caretMoved = true;
  update.movedByUser = true;
  return update;
}

// ---- the text ---------------------------------------------------------------------

Refusal Model::CheckFits(std::size_t removed, std::size_t inserted) const {
  const std::size_t after = m_text.size() - removed + inserted;  // no more than 2 GB: no overflow
  if (after > kMaxSize) return Refusal::TooLarge;
  // A text longer than the limit (the program's) may still lose bytes.
  if (m_limit > 0 && inserted > removed && after > static_cast<std::size_t>(m_limit)) return Refusal::Limit;
  return Refusal::None;
}

bool Model::ReplaceBytes(int from, int to, std::string_view bytes, std::string_view removed, Update& update) {
  const std::size_t at = static_cast<std::size_t>(from);
  const std::size_t count = static_cast<std::size_t>(to - from);
  try {
    m_text.Replace(at, count, bytes);
  } catch (const std::exception&) {  // std::bad_alloc, std::length_error
    return false;
  }
  try {
    update |= Rewrap(from, to, from + static_cast<int>(bytes.size()));
  } catch (const std::bad_alloc&) {
    // The old bytes go back where they were; the room is there.
    m_text.Replace(at, bytes.size(), removed);
    return false;
  }
  TextReplaced(from, to - from, removed, static_cast<int>(bytes.size()));
  update.textChanged = true;
  return true;
}

void Model::TextReplaced(int at, int count, std::string_view removed, int inserted) {
  NoteChange(at, at + count, inserted);
  try {
    if (m_units.IsBuilt()) {
      m_units.Update(m_text, static_cast<std::size_t>(at), static_cast<std::size_t>(count),
                     static_cast<std::size_t>(inserted));
    }
    if (m_keepEdits) KeepEdit(EditAsCharacters(at, removed, inserted));
  } catch (const std::bad_alloc&) {
    // Both are made again when next asked for: the index whole, the edits as one.
    m_units.Drop();
    KeepWholeEdit();
  }
}

void Model::NoteChange(int from, int to, int inserted) {
  MoveMarks(from, to, inserted);
  const int delta = inserted - (to - from);
  if (m_changeStart < 0) {
    m_changeStart = from;
    m_changeEnd = from + inserted;
    return;
  }
  // The range now spans both changes: what lay after this one has moved by `delta`.
  m_changeEnd = std::max(m_changeEnd, to) + delta;
  m_changeStart = std::min(m_changeStart, from);
}

Model::Change Model::TakeChange() {
  Change change;
  if (m_changeStart >= 0) {
    change.at = m_changeStart;
    change.inserted = m_changeEnd - m_changeStart;
    change.removed = m_sizeAtTake - (Size() - m_changeEnd) - m_changeStart;
  }
  m_changeStart = -1;
  m_sizeAtTake = Size();
  return change;
}

void Model::ResetForProgramWrite(Update& update) {
  // As Windows' WM_SETTEXT: the caret at the start, nothing selected, nothing to undo.
  m_undo.reset();
  m_anchor = m_caret = 0;
  m_caretAfterWrap = false;
  m_wantedX = -1;
  update.caretMoved = true;
  update |= ScrollTo(0);
  update |= ScrollXTo(0);
}

Update Model::SetText(std::string_view gbk) {
  gbk = gbk::UpToZero(gbk);
  if (gbk.size() > kMaxSize) throw std::bad_alloc();
  return SetWholeText(gbk);
}

Update Model::SetWholeText(std::string_view text) {
  Update update;
  if (!m_text.Equals(text)) {
    // Only what differs is replaced and wrapped again: the common start and end of the
    // old and the new text keep their bytes and their lines, and the text keeps its
    // storage when it has room, so a new text of megabytes costs one copy.
    const auto [prefix, suffix] = base::CommonEndsOf(text, m_text.Whole());
    const int oldEnd = static_cast<int>(m_text.size() - suffix);
    const int newEnd = static_cast<int>(text.size() - suffix);
    // What goes is kept only for the screen reader's account of the change.
    const std::string removed = m_keepEdits ? m_text.Copy(prefix, static_cast<std::size_t>(oldEnd)) : std::string();
    m_text.Replace(prefix, static_cast<std::size_t>(oldEnd) - prefix, text.substr(prefix, newEnd - prefix));
    TextReplaced(static_cast<int>(prefix), oldEnd - static_cast<int>(prefix), removed, newEnd - static_cast<int>(prefix));
    try {
      update |= Rewrap(static_cast<int>(prefix), oldEnd, newEnd);
    } catch (const std::bad_alloc&) {
      // Rather than keep a copy of the old text for this, the box is left empty.
      EmptyAfterFailedWrite(update);
      throw;
    }
    update.textChanged = true;
  }
  ResetForProgramWrite(update);
  return update;
}

Update Model::AdoptText(std::string&& gbk) {
  gbk.resize(gbk::UpToZero(gbk).size());
  if (gbk.size() > kMaxSize) throw std::bad_alloc();
  Update update;
  if (!m_text.Equals(gbk)) {
    NoteChange(0, Size(), static_cast<int>(gbk.size()));
    WholeTextReplaced();
    m_text.Adopt(std::move(gbk));
    try {
      update |= WrapAll();
    } catch (const std::bad_alloc&) {
      EmptyAfterFailedWrite(update);
      throw;
    }
    update.textChanged = true;
  }
  ResetForProgramWrite(update);
  return update;
}

void Model::EmptyAfterFailedWrite(Update& update) {
  NoteChange(0, Size(), 0);
  WholeTextReplaced();
  m_text.Clear();
  m_starts.assign(1, 0);
  m_widestLine = 0;
  m_pending = -1;
  m_top = 0;
  ResetForProgramWrite(update);
}

void Model::WholeTextReplaced() {
  // The index is made again when next asked for.
  m_units.Drop();
  KeepWholeEdit();
}

Update Model::ReplaceRange(int from, int to, std::string_view gbk) {
  if (from > to) std::swap(from, to);
  from = std::clamp(from, 0, Size());
  to = std::clamp(to, 0, Size());
  // The whole text replaced is a whole write, which only moves the new text in.
  if (from == 0 && to == Size()) return SetText(gbk);
  if (gbk.find('\0') != std::string_view::npos) {
    // The text ends at the zero, as a window's text would.
    std::string whole = m_text.Copy(0, static_cast<std::size_t>(from));
    whole += gbk::UpToZero(gbk);
    return SetText(whole);
  }
  if (m_text.size() - static_cast<std::size_t>(to - from) + gbk.size() > kMaxSize) throw std::bad_alloc();
  // The bytes go in as they are; where the part's bytes pair with the text around it
  // differently than before, the re-wrap finds it, as it goes on until the lines line
  // up with the old ones again.
  const std::string removed = TextRange(from, to);
  Update update;
  if (gbk != removed && !ReplaceBytes(from, to, gbk, removed, update)) throw std::bad_alloc();
  ResetForProgramWrite(update);
  return update;
}

// ---- reading the text -------------------------------------------------------------

std::string Model::TextRange(int from, int to) const {
  return m_text.Copy(static_cast<std::size_t>(std::max(from, 0)), static_cast<std::size_t>(std::max(to, 0)));
}

std::string_view Model::TextPart(int from, int to, std::string& copy) const {
  return m_text.Part(static_cast<std::size_t>(std::max(from, 0)), static_cast<std::size_t>(std::max(to, 0)), copy);
}

// ---- UTF-16 units, for those who count in them -----------------------------------

void Model::EnsureUnitIndex() const {
  if (!m_units.IsBuilt()) m_units.Build(m_text);
}

int Model::UnitCount() const {
  EnsureUnitIndex();
  return static_cast<int>(m_units.UnitCount());
}

int Model::UnitIndexOf(int pos) const {
  // The start needs no index (a dialog selects a box's text whole as it takes the focus).
  if (pos <= 0) return 0;
  EnsureUnitIndex();
  return static_cast<int>(m_units.UnitsBefore(m_text, static_cast<std::size_t>(std::clamp(pos, 0, Size()))));
}

int Model::PosOfUnit(int index) const {
  if (index <= 0) return 0;
  EnsureUnitIndex();
  return static_cast<int>(m_units.PosOfUnit(m_text, static_cast<std::size_t>(std::max(index, 0))));
}

void Model::KeepEdits(bool keep) {
  if (keep == m_keepEdits) return;
  m_keepEdits = keep;
  m_edits.clear();
  m_editsWhole = false;
  if (keep) m_editsBaseUnits = UnitCount();
}

Model::Edits Model::TakeEdits() {
  Edits edits;
  if (!m_keepEdits) return edits;
  edits.whole = m_editsWhole;
  edits.removedUnits = m_editsWhole ? m_editsBaseUnits : 0;
  edits.ranged.swap(m_edits);
  m_editsWhole = false;
  m_editsBaseUnits = UnitCount();
  return edits;
}

void Model::KeepWholeEdit() {
  if (!m_keepEdits) return;
  m_edits.clear();
  m_editsWhole = true;
}

void Model::KeepEdit(CharEdit edit) {
  // Once the whole text has gone, what follows is part of the text as it is now.
  if (m_editsWhole) return;
  // Edits nobody takes are not kept without end: then all of them count as one.
  if (m_edits.size() >= 64) return KeepWholeEdit();
  m_edits.push_back(std::move(edit));
}

Model::CharEdit Model::EditAsCharacters(int at, std::string_view removed, int inserted) const {
  // Bytes [at, at + removed) of the old text are [at, at + inserted) now. The old
  // text's bytes, read from the new one but for those that went.
  const int gone = static_cast<int>(removed.size());
  const int delta = inserted - gone;
  const int oldSize = Size() - delta;
  const auto oldAt = [&](std::size_t i) -> unsigned char {
    const int x = static_cast<int>(i);
    if (x < at) return At(x);
    if (x < at + gone) return static_cast<unsigned char>(removed[static_cast<std::size_t>(x - at)]);
    return At(x + delta);
  };
  const auto oldLength = [&](int x) {
    return static_cast<int>(
        gbk::CharLengthAt(oldAt, static_cast<std::size_t>(x), static_cast<std::size_t>(oldSize)));
  };
  const int oldRest = at + gone;
  const int newRest = at + inserted;
  // A boundary of both texts before which no character of either reaches the bytes that
  // changed: the start of the character that holds the first byte that may join with
  // what follows it (the bytes before the change are the same in both).
  const int joinable = JoinableStart(at);
  // The walk back starts at the line that holds it: a line start before the change is a
  // boundary of both texts (their bytes before it are the same), and a text of
  // double-byte characters only has no other place to start from but its beginning.
  int from = joinable < at ? StartBefore(joinable + 1, m_starts[LineOfKnown(joinable)]) : at;
  // The first character the texts read differently, or that reaches the change.
  while (from < at) {
    const int length = oldLength(from);
    if (from + length > at || length != LengthAt(from)) break;
    from += length;
  }
  // Each text from there, character by character, until they line up again at the same
  // distance into the bytes after the change.
  int oldEnd = from;
  int newEnd = from;
  int oldUnits = 0;
  const auto oldStep = [&] {
    const int length = oldLength(oldEnd);
    const unsigned char first = oldAt(static_cast<std::size_t>(oldEnd));
    oldUnits += static_cast<int>(UnitsOf(static_cast<std::size_t>(length), first));
    oldEnd += length;
  };
  while (oldEnd < oldRest) oldStep();
  while (newEnd < newRest) newEnd += LengthAt(newEnd);
  while (oldEnd - oldRest != newEnd - newRest) {
    if (oldEnd - oldRest < newEnd - newRest) {
      oldStep();
    } else {
      newEnd += LengthAt(newEnd);
    }
  }
  CharEdit edit;
  edit.at = UnitIndexOf(from);
  edit.removedUnits = oldUnits;
  edit.removed.reserve(static_cast<std::size_t>(oldEnd - from));
  for (int x = from; x < oldEnd; ++x) edit.removed.push_back(static_cast<char>(oldAt(static_cast<std::size_t>(x))));
  edit.inserted = TextRange(from, newEnd);
  return edit;
}

// ---- the user's edits -------------------------------------------------------------

Update Model::Replace(int from, int to, std::string_view bytes, EditKind kind, bool fromCaret) {
  Update update;
  if (m_readOnly || (from == to && bytes.empty())) return update;
  update.refused = CheckFits(static_cast<std::size_t>(to - from), bytes.size());
  if (update.refused != Refusal::None) return update;

  // Keys of one kind pressed one after another at the caret are one change to undo.
  const bool continues =
      m_undo && m_undo->kind == kind && fromCaret &&
      ((kind == EditKind::Typing && from == to && from == m_undo->position + static_cast<int>(m_undo->inserted.size())) ||
       (kind == EditKind::Backspace && m_undo->inserted.empty() && to == m_undo->position) ||
       (kind == EditKind::Delete && m_undo->inserted.empty() && from == m_undo->position));
  std::optional<UndoRecord> record;
  std::string removed;
  try {
    removed = TextRange(from, to);
    if (continues) {
      // The room for what the record takes on, so that it cannot fail afterwards.
      m_undo->inserted.reserve(m_undo->inserted.size() + bytes.size());
      m_undo->removed.reserve(m_undo->removed.size() + removed.size());
    } else {
      record = UndoRecord{from, removed, std::string(bytes), kind};
    }
  } catch (const std::exception&) {
    update.refused = Refusal::TooLarge;
    return update;
  }
  if (!ReplaceBytes(from, to, bytes, removed, update)) {
    update.refused = Refusal::TooLarge;
    return update;
  }
  if (!continues) {
    m_undo = std::move(record);
  } else if (kind == EditKind::Typing) {
    m_undo->inserted += bytes;
  } else if (kind == EditKind::Backspace) {
    m_undo->removed.insert(0, removed);
    m_undo->position = from;
  } else {
    m_undo->removed += removed;
  }
  update |= MoveCaretTo(PastJoinedCharacter(from + static_cast<int>(bytes.size())), false, false);
  update.byUser = true;
  return update;
}

Update Model::Replace(std::string_view bytes, EditKind kind) {
  const auto [from, to] = Selection();
  return Replace(from, to, bytes, kind, from == to);
}

Update Model::Type(std::string_view gbk) { return Replace(gbk::UpToZero(gbk), EditKind::Typing); }

Update Model::Paste(std::string_view gbk) { return Replace(gbk::UpToZero(gbk), EditKind::Other); }

Update Model::Backspace(bool word) {
  if (m_anchor != m_caret) return Replace(std::string_view(), EditKind::Other);
  if (m_caret == 0) return {};
  const int from = word ? WordStartBefore(m_caret) : CharStartBefore(m_caret);
  return Replace(from, m_caret, std::string_view(), word ? EditKind::Other : EditKind::Backspace, true);
}

Update Model::Delete(bool word) {
  if (m_anchor != m_caret) return Replace(std::string_view(), EditKind::Other);
  if (m_caret >= Size()) return {};
  const int to = word ? WordEndAfter(m_caret) : CharEnd(m_caret);
  return Replace(m_caret, to, std::string_view(), word ? EditKind::Other : EditKind::Delete, true);
}

std::string Model::SelectedText() const {
  const auto [from, to] = Selection();
  return TextRange(from, to);
}

Update Model::Cut(std::string& cut) {
  cut = SelectedText();
  if (cut.empty() || m_readOnly) return {};
  return Replace(std::string_view(), EditKind::Other);
}

Update Model::DeleteSelection() {
  if (m_anchor == m_caret) return {};
  return Replace(std::string_view(), EditKind::Other);
}

Update Model::Undo() {
  Update update;
  if (!m_undo) return update;
  UndoRecord& u = *m_undo;
  const int from = u.position;
  const int to = from + static_cast<int>(u.inserted.size());
  if (to > Size()) {
    m_undo.reset();
    return update;
  }
  if (CheckFits(u.inserted.size(), u.removed.size()) == Refusal::TooLarge) {
    update.refused = Refusal::TooLarge;
    return update;
  }
  if (!ReplaceBytes(from, to, u.removed, u.inserted, update)) {
    update.refused = Refusal::TooLarge;
    return update;
  }
  // Undoing again takes this undo back; the text it brought back is selected.
  std::swap(u.removed, u.inserted);
  u.kind = EditKind::Other;
  update |= MoveCaretTo(PastJoinedCharacter(from + static_cast<int>(u.inserted.size())), false, false);
  m_anchor = PastJoinedCharacter(from);
  update.byUser = true;
  return update;
}

}  // namespace textbox
