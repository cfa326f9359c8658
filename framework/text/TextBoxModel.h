// The multi-line text box without a toolkit: its text, its lines, its caret and
// selection, its editing and its undo, in standard C++. A view (Qt, Win32) measures
// characters and paints what the model lays out, and feeds keys, mouse and input-method
// text in; each operation tells the view what changed.
//
// The text is the program's: GBK bytes, with GB18030's four-byte codes for the
// characters GBK lacks (framework/text/Gbk.h, BoxText.h), every byte kept as it came,
// whichever way it came. A
// line ends at "\r\n" (Enter makes one), and at a lone "\n" or "\r" just as well,
// which stays the byte it is. A broken character (a GBK lead byte that begins no
// character) is a character of one byte, which the view
// shows as a placeholder. Positions are byte offsets, always on a character boundary;
// "\r\n" is one character to the caret.
//
// Lines wrap at the view's width at any character (a line of codes has no spaces), or
// only at line breaks when the box does not wrap (WS_HSCROLL). The wrap adds up the
// advances the view measures, each kept after it is first asked for, so wrapping is
// one pass over the bytes; a change re-wraps from the line before the one where it
// starts until a line start lines up with an old one again. A long text is wrapped
// only as far as the lines that show and a little more; the rest is wrapped when a
// line there is asked for, or a piece at a time by WrapMore while the view waits for
// input. Every question about the lines has its exact answer either way.
//
// The notification rules of an edit: an operation by the user that changes the text
// reports it (the view raises one EN_CHANGE); a program write (SetText, ReplaceRange)
// reports none. Undo is one level, and undoing again takes the undo back (EM_UNDO);
// keys of one kind typed one after another are one change to undo.
//
// Marks are ranges of the text with a kind (a code that is no character, the codes of
// the characters selected in another box, ...), which the view draws over the text
// without touching the caret or the selection. They move with the text: an edit
// shifts the marks after it and drops those it touches.
//
// A limit (EM_LIMITTEXT) counts bytes; an edit by the user that would pass it, or that
// the text could not hold, is refused whole and reported, never cut to fit. A box
// without a limit takes any text that fits in memory.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/text/BoxText.h"
#include "framework/text/GapBuffer.h"
#include "framework/text/UnitIndex.h"

namespace textbox {

// What the view measures, in layout units of its own choice (the Qt view uses 1/64
// pixel, the Win32 view pixels). Each advance is asked for once, when a text first
// holds its character, and kept until the view calls Model::MetricsChanged.
class Metrics {
 public:
  virtual ~Metrics() = default;
  // The advance of a single-byte character: below 0x80 (never "\t", "\r" or "\n",
  // which are no glyphs), 0x80 and 0xFF; and of a lead byte 0x81-0xFE that is a
  // broken character, as the placeholder the view shows for it.
  virtual int SingleAdvance(unsigned char byte) = 0;
  // The advance of the double-byte character lead << 8 | trail.
  virtual int DoubleAdvance(unsigned code) = 0;
  // The advance of a four-byte character (one GBK lacks), by its code point.
  virtual int UnicodeAdvance(char32_t ch) = 0;
  // The distance between tab stops (more than 0); a tab reaches the next one.
  virtual int TabStop() = 0;
};

// Why a user's edit was refused.
enum class Refusal {
  None,
  Limit,     // the text would pass the box's limit (EM_LIMITTEXT)
  TooLarge,  // the text would not fit in memory (or past 2 GB, what offsets count)
};

// What an operation changed, for the view to show and report.
struct Update {
  bool textChanged = false;  // the text was edited (a paste of the selection itself too)
  bool byUser = false;       // ... by a user's operation: raise one EN_CHANGE
  bool caretMoved = false;   // the caret or the selection moved
  bool movedByUser = false;  // ... by a user's operation (a key, the mouse, an edit):
                             // raise EN_SELCHANGE
  bool scrolled = false;     // the first line shown or the horizontal offset changed
  bool linesChanged = false; // the number of lines or the widest line changed
  bool marksChanged = false; // marks came or went: the lines that show are drawn again
  Refusal refused = Refusal::None;
  // The lines whose content changed: [firstLine, endLine); endLine is kToEnd when
  // every line from firstLine on may have moved. Empty when firstLine == endLine.
  int firstLine = 0;
  int endLine = 0;
  static constexpr int kToEnd = INT_MAX;

  // Both updates' changes.
  Update& operator|=(const Update& other);
};

// A character of a line as the view paints it: its bytes and where it stands.
struct Cell {
  int pos = 0;      // byte offset
  int length = 0;   // 1, 2 or 4 bytes
  int x = 0;        // from the line's start, in layout units
  int advance = 0;  // its width (a tab's reaches the next tab stop)
};

// Where the caret goes.
enum class Motion {
  CharLeft, CharRight,   // by a character; with a selection and no Shift, to its edge
  WordLeft, WordRight,   // Ctrl+Left, Ctrl+Right
  LineUp, LineDown,      // keeping the column the caret had
  PageUp, PageDown,      // by the lines the view shows, scrolling as far
  LineStart, LineEnd,    // Home, End of the visual line
  TextStart, TextEnd,    // Ctrl+Home, Ctrl+End
};

// What a mark shows.
enum class MarkKind : std::uint8_t {
  Error,    // a code that is no character: underlined in red
  Linked,   // the codes of the characters selected in the other box, or the other way
            // round: drawn as a selection that has not the focus
  AtCaret,  // what belongs to the character at the other box's caret: a light tint
};
inline constexpr int kMarkKinds = 3;

// A marked range [from, to) of the text.
struct Mark {
  int from = 0;
  int to = 0;
  MarkKind kind = MarkKind::Error;
};
using MarkRanges = std::vector<std::pair<int, int>>;

// The text that ReplaceRange makes of `text`: bytes [from, to), clamped to it and in
// either order, replaced by `part`. For edits that take only a whole text.
std::string WithRangeReplaced(std::string_view text, int from, int to, std::string_view part);

class Model {
 public:
  // `wrap`: lines wrap at the width (an edit without WS_HSCROLL).
  explicit Model(bool wrap = true);

  // ---- what the view supplies

  // The view's measures (not owned; null measures each character as 1 unit and tab
  // stops every 8). The model wraps again.
  void SetMetrics(Metrics* metrics);
  // The font changed: the kept advances are dropped and the lines wrapped again.
  Update MetricsChanged();
  // The width of the text area in layout units, and how many whole lines show. The
  // lines are wrapped again when the wrap width changed.
  Update SetViewSize(int width, int visibleLines);
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  bool ReadOnly() const { return m_readOnly; }
  // EM_LIMITTEXT, in bytes; 0 for none. A text already longer stays as it is.
  void SetLimit(int maxBytes) { m_limit = maxBytes > 0 ? maxBytes : 0; }
  int Limit() const { return m_limit; }

  // ---- the text

  // The whole text in one piece, valid until the next change. The model keeps its text
  // with a gap where the last edit was (framework/text/GapBuffer.h), which this closes:
  // a pass over the text the first time after an edit, for a whole text's reader (Copy,
  // Save). A keystroke's reader takes a range.
  std::string_view Text() const { return m_text.Whole(); }
  int Size() const { return static_cast<int>(m_text.size()); }
  // Bytes [from, to) of the text (clamped), as a copy; or in place where they lie in one
  // piece, else copied into `copy` (valid until the next change).
  std::string TextRange(int from, int to) const;
  std::string_view TextPart(int from, int to, std::string& copy) const;
  // The program's write (WM_SETTEXT): the text up to its first zero byte; then the
  // caret at the start, nothing selected, nothing to undo, the first line at the top.
  // Raises no change. Throws std::bad_alloc for a text past what offsets count (2 GB).
  Update SetText(std::string_view gbk);
  // The same write of a text that the model keeps instead of a copy, cut at its first
  // zero byte. The old text is freed before the new one is wrapped; every line is
  // wrapped again, as far as the lines that show.
  Update AdoptText(std::string&& gbk);
  // The program's write of a part: the same as SetText of the text with bytes [from,
  // to) replaced by `gbk` (offsets clamped to the text, in any order), caret, undo and
  // scrolling included, but it costs only the part and the lines it touches. Raises no
  // change.
  Update ReplaceRange(int from, int to, std::string_view gbk);

  // What changed in the text since the last call (or since the model was made), every
  // change counted, the program's writes too: bytes [at, at + removed) of the text as
  // it was then are [at, at + inserted) now. All zero when nothing changed. Lets the
  // program that keeps a copy of the text bring it up to date without comparing them.
  struct Change {
    int at = 0;
    int removed = 0;
    int inserted = 0;
  };
  Change TakeChange();

  // ---- UTF-16 units, for those who count in them (a screen reader, the Win32 messages
  // that speak characters): one for each character, two for a four-byte character
  // beyond U+FFFF. Each answer costs a walk of a few kilobytes once an index of the text's
  // characters is made (framework/text/UnitIndex.h), a pass over the text when it is
  // first asked for after a whole write.

  int UnitCount() const;
  // The units of the characters before the byte offset `pos` (clamped): the unit index
  // of the character there, or of the next one for an offset inside a character.
  int UnitIndexOf(int pos) const;
  // Where the character at unit `index` starts; the end past the last.
  int PosOfUnit(int index) const;

  // The changes of the text as a screen reader is told them: each as whole characters
  // of the text before and after it, from the first character it changed to where the
  // characters line up again.
  struct CharEdit {
    int at = 0;            // the units before it, the same in both texts
    int removedUnits = 0;  // of the characters that went
    std::string removed;   // their bytes
    std::string inserted;  // the bytes of the characters that came (whole characters)
  };
  struct Edits {
    // The whole text was replaced (a program's write of a whole text, or more edits
    // than are kept): characters of `removedUnits` units went, the text as it is now
    // came, and `ranged` is empty.
    bool whole = false;
    int removedUnits = 0;
    std::vector<CharEdit> ranged;  // in the order they were made
  };
  // Starts or stops keeping the changes for TakeEdits (a screen reader listens).
  void KeepEdits(bool keep);
  bool KeepsEdits() const { return m_keepEdits; }
  // The changes since the last call (or since KeepEdits), each counted in the text as
  // it was then. Nothing while the changes are not kept.
  Edits TakeEdits();

  // ---- the user's edits (each that changes the text reports one change)

  // Typed or committed text (an input method's), or Ctrl+Tab's "\t", in place of the
  // selection. The caret goes after it, or past the character its last byte makes
  // with the text after it.
  Update Type(std::string_view gbk);
  // Enter: a line break "\r\n".
  Update Enter() { return Type("\r\n"); }
  // Backspace and Delete: the selection, else the character (or, with `word`, to the
  // word's start or the next word's start) before or after the caret.
  Update Backspace(bool word = false);
  Update Delete(bool word = false);
  // The selected bytes (for Copy); empty with nothing selected.
  std::string SelectedText() const;
  // Cut: the selection out, into `cut` (for the clipboard). In a read-only box it is
  // only copied.
  Update Cut(std::string& cut);
  // Paste: the text (GBK, its bytes and line breaks as they come) in place of the
  // selection.
  Update Paste(std::string_view gbk);
  // The context menu's Delete: the selection out.
  Update DeleteSelection();
  Update SelectAll();
  bool CanUndo() const { return m_undo.has_value(); }
  // EM_UNDO: takes back the last change, or the last undo; reports a change.
  Update Undo();

  // ---- the caret and the selection

  int Caret() const { return m_caret; }
  int Anchor() const { return m_anchor; }
  // The selection's start and end (start <= end).
  std::pair<int, int> Selection() const;
  // EM_SETSEL: a start below 0 leaves nothing selected, the caret where it is; an end
  // below 0 is the end of the text. Offsets inside a character move past it. Scrolls
  // the caret into view unless `noScroll`.
  Update SetSel(int start, int end, bool noScroll = false);
  Update Move(Motion motion, bool extend);
  // A press at (line, x): the caret there, the selection extended with Shift.
  Update ClickAt(int line, int x, bool extend);
  // Dragging with the button down: the selection extended to (line, x); a line outside
  // the view scrolls it by one line (the view calls again while the button is held).
  Update DragTo(int line, int x);
  // Double-click: the word at (line, x), or the caret there between words.
  Update SelectWordAt(int line, int x);
  // EM_SCROLLCARET.
  Update ScrollCaretIntoView();

  // ---- the lines

  // The number of lines (wrapping all of the text that is still to wrap).
  int LineCount() const;
  int LineStart(int line) const;
  // Whether the text has the line `line`, and `line` clamped to the text's lines: each
  // wraps only as far as that line.
  bool HasLine(int line) const;
  int ClampLine(int line) const;
  // Whether part of the text is still to wrap; WrapMore wraps about `bytes` more of it.
  bool WrapPending() const { return m_pending >= 0; }
  void WrapMore(int bytes) const;
  // MaxTopLine, estimated from the lines wrapped so far while the wrap is pending (for
  // the scroll bar); exact when it is not.
  int EstimatedMaxTopLine() const;
  // Where the line's characters end, before the "\r\n", "\n" or "\r" that ends it.
  int LineEnd(int line) const;
  bool EndsInBreak(int line) const;
  // The line that the character at `pos` is on (for the end of a wrapped line, the
  // next line).
  int LineOf(int pos) const;
  // The line the caret shows on: the end of a wrapped line and the start of the next
  // are one offset, and End or a click past a line's end mean the former.
  int CaretLine() const;
  // The x of the boundary `pos` on `line`, and the boundary on `line` nearest to `x`.
  int XOf(int line, int pos) const;
  int PositionAt(int line, int x) const;
  int CaretX() const { return XOf(CaretLine(), m_caret); }
  // The characters of a line, left to right, without its line break.
  void ForEachCell(int line, const std::function<void(const Cell&)>& visit) const;
  // The widest line, in layout units (for the horizontal scroll bar of a box that
  // does not wrap).
  int WidestLine() const;

  // ---- marks

  // The marks of `kind` become `ranges` (clamped to the text; empty ones dropped,
  // overlapping ones joined, in any order).
  Update SetMarks(MarkKind kind, MarkRanges ranges);
  // The marks of `kind` that lie in [from, to), or overlap it, become `ranges` (which
  // should lie in it): a change of one part of a long text re-marks only that part.
  Update ReplaceMarks(MarkKind kind, int from, int to, MarkRanges ranges);
  // The marks of `kind`, in order.
  const MarkRanges& Marks(MarkKind kind) const { return m_marks[static_cast<int>(kind)]; }
  // The marks of every kind that overlap [from, to), each kind in order.
  void ForEachMark(int from, int to, const std::function<void(const Mark&)>& visit) const;

  // ---- scrolling

  // Scrolls the line of `pos` into view (a mark the program points the user to),
  // leaving the caret where it is.
  Update ScrollToShow(int pos);

  int TopLine() const { return m_top; }
  int VisibleLines() const { return m_visibleLines; }
  // The largest first line: the last line at the bottom.
  int MaxTopLine() const;
  Update ScrollTo(int topLine);
  // The horizontal offset of a box that does not wrap, in layout units.
  int ScrollX() const { return m_scrollX; }
  Update ScrollXTo(int x);

 private:
  enum class EditKind { Typing, Backspace, Delete, Other };
  struct UndoRecord {
    int position = 0;
    std::string removed;
    std::string inserted;
    EditKind kind = EditKind::Other;
  };

  // Bytes, and the characters (without "\r\n" as one): the length of
  // the one at `pos`, the last boundary before `pos` walking from the boundary `from`.
  unsigned char At(int pos) const;
  int LengthAt(int pos) const;
  int StartBefore(int pos, int from) const;
  // Where the bytes before `pos` that may make one character with those after it begin
  // (JoinableStartBefore in BoxText.h).
  int JoinableStart(int pos) const;
  // Characters, with "\r\n" as one.
  int CharEnd(int pos) const;
  int CharStartBefore(int pos) const;
  int SnapToBoundary(int offset) const;
  int WordStartBefore(int pos) const;
  int WordEndAfter(int pos) const;
  bool IsWordAt(int pos) const;

  // Advances.
  int Advance(int pos, int x, int* length) const;
  int Single(unsigned char byte) const;
  int Double(unsigned code) const;
  int Unicode(char32_t ch) const;
  void ResetAdvances();

  // The wrap.
  int WrapWidth() const { return m_wrap ? m_width : 0; }
  Update WrapAll();
  // Bytes [from, oldEnd) of the old text are [from, newEnd) now.
  Update Rewrap(int from, int oldEnd, int newEnd);
  // The wrap's pass from the start of the known line `first`: each new line start goes
  // to `take`, which returns false to end the pass. Returns whether the pass reached
  // the end of the text, and in `widest` the widest line it ended.
  template <class Take>
  bool WrapLines(std::size_t first, Take take, int& widest) const;
  // Wraps until more than `lines` lines are known and the known lines end past `pos`,
  // or the whole text is wrapped.
  void WrapUntil(std::size_t lines, int pos) const;
  // LineOf among the lines known, wrapping nothing.
  std::size_t LineOfKnown(int pos) const;
  // `top` as a first line: at most MaxTopLine, wrapping only as far as it needs.
  int ClampTop(int top) const;

  // The text.
  // Replaces bytes [from, to) of the text, a copy of which is `removed`, with `bytes`
  // (whole characters without a zero byte) and wraps again; false, with nothing
  // changed, when the text could not hold them.
  bool ReplaceBytes(int from, int to, std::string_view bytes, std::string_view removed, Update& update);
  // The user's replacement of bytes [from, to), or of the selection, with its undo
  // record; `fromCaret`: a key at the caret, not a selection.
  Update Replace(int from, int to, std::string_view bytes, EditKind kind, bool fromCaret);
  Update Replace(std::string_view bytes, EditKind kind);
  Refusal CheckFits(std::size_t removed, std::size_t inserted) const;
  // Adds to what TakeChange reports: bytes [from, to) of the text before a change are
  // `inserted` bytes from `from` now.
  void NoteChange(int from, int to, int inserted);
  // After bytes [at, at + count) (`removed`, where the edits are kept) became `inserted`
  // bytes: what TakeChange reports, the marks, the index of units and the kept edits
  // follow.
  void TextReplaced(int at, int count, std::string_view removed, int inserted);
  // After a write of the whole text (or its loss).
  void WholeTextReplaced();
  void EnsureUnitIndex() const;
  CharEdit EditAsCharacters(int at, std::string_view removed, int inserted) const;
  void KeepEdit(CharEdit edit);
  void KeepWholeEdit();
  // SetText of a text without zero bytes.
  Update SetWholeText(std::string_view text);
  // After a program write whose lines could not be made: the box is left empty, which
  // it can always show (the program still has its text).
  void EmptyAfterFailedWrite(Update& update);
  void ResetForProgramWrite(Update& update);

  // The caret.
  // An edit can join a lone "\r" and a lone "\n" into a line break, or a lead byte
  // and the byte after it into a character: a position between them moves past it.
  int PastLineBreak(int pos) const;
  int PastJoinedCharacter(int pos) const;
  // The length of the line break that ends just before `end` (a line's start): 2 for
  // "\r\n", 1 for a lone "\n" or "\r", 0 for none.
  int BreakBefore(int end) const;
  Update MoveCaretTo(int pos, bool extend, bool afterWrap);
  bool AfterWrapAt(int line, int pos) const;
  Update KeepCaretVisible();

  // Marks after an edit: bytes [from, to) became `inserted` bytes.
  void MoveMarks(int from, int to, int inserted);
  Update MarksUpdate() const;

  bool m_wrap;
  bool m_readOnly = false;
  int m_limit = 0;

  GapBuffer m_text;
  // Where each character starts in UTF-16 units, made when first asked for (hence
  // mutable).
  mutable UnitIndex m_units;
  // Where each visual line starts, as far as the text is wrapped; the wrap goes on
  // when a line beyond is asked for, in the questions about lines, hence mutable.
  mutable std::vector<int> m_starts{0};
  int m_wrappedTo = 0;               // the wrap width that m_starts was made for
  mutable int m_widestLine = 0;      // of the lines known
  // The start of the first line not wrapped yet (then the last of m_starts), or -1
  // when every line is known.
  mutable int m_pending = -1;

  Metrics* m_metrics = nullptr;
  mutable int m_single[256] = {};     // by byte, -1 not yet asked for
  mutable std::vector<int> m_double;  // by code, -1 not yet asked for
  // The four-byte characters, by code point.
  mutable std::unordered_map<char32_t, int> m_byCodePoint;
  int m_tabStop = 8;

  int m_width = 0;
  int m_visibleLines = 1;
  int m_top = 0;
  int m_scrollX = 0;

  int m_anchor = 0;
  int m_caret = 0;
  bool m_caretAfterWrap = false;
  int m_wantedX = -1;  // the column kept by Up and Down

  std::optional<UndoRecord> m_undo;

  // What changed since TakeChange last ran: [m_changeStart, m_changeEnd) of the text
  // now, which was m_sizeAtTake bytes long then; nothing when m_changeStart < 0.
  int m_changeStart = -1;
  int m_changeEnd = 0;
  int m_sizeAtTake = 0;

  MarkRanges m_marks[kMarkKinds];

  // The edits kept for TakeEdits: ranged ones, or the whole text replaced since the
  // text had m_editsBaseUnits units.
  bool m_keepEdits = false;
  bool m_editsWhole = false;
  int m_editsBaseUnits = 0;
  std::vector<CharEdit> m_edits;
};

}  // namespace textbox
