// The multi-line text box's model (framework/text/TextBoxModel.h) under random edit
// sequences, against a plain reference: a std::string edited as the operation says,
// characters (GBK pairs and four-byte characters) found by a walk written here from
// the byte rules, and a naive wrap of the whole text.
//
// Input: the box's width, whether it wraps and its limit, then operations (typing,
// Enter, Backspace and Delete by character or word, Cut, Paste, select all, undo,
// EM_SETSEL, caret motions, clicks and drags, the program's SetText, AdoptText and
// ReplaceRange, a new width, read-only on and off, scrolling), each with its bytes
// from the input.
// Properties, after every operation:
// - the text is the reference's: an edit replaces the selection (or the character
//   before or after the caret) with its bytes up to a zero, every byte kept, broken
//   characters too; a refused or read-only edit, and a motion, leave the text alone;
//   an edit passing the limit is refused whole; ReplaceRange gives what SetText of its
//   result gives;
// - undo after a paste, cut or delete of the selection brings the text before it
//   back, and undoing twice comes back to where it was;
// - the text has no zero byte; the caret and the anchor are on character boundaries
//   (a broken character is one of one byte), never between "\r" and "\n";
// - the line starts are those of the naive wrap of the whole text, which breaks the
//   line at "\r\n", at a lone "\n" and at a lone "\r";
// - an operation reports a change when the text changed, and only then or for a
//   user's edit that put the same bytes back; raised by the user for the user's
//   edits, never for the program's writes;
// - the first line shown is in range, and an edit leaves the caret's line in view;
// - at each scroll and at the end, a copy of the text made at the last such point,
//   brought up to date with what TakeChange reports, is the text;
// - the marks (set at each scroll) are in order, apart and inside the text, and each
//   mark after an operation was a mark before it, over the same bytes, where it was or
//   moved by as much as the text grew;
// - the index of UTF-16 units counts as a walk from the start does, and the changes
//   kept for a screen reader (when the input asks for them), applied to the characters
//   of the text as it was, give the characters of the text.
// The text is read by range, which leaves the storage's gap where the last edit put
// it, and now and then whole, which closes it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/program_text.h"
#include "framework/text/TextBoxModel.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using textbox::Model;
using textbox::Motion;
using textbox::Refusal;
using textbox::Update;

constexpr int kTabStop = 4;
int SingleWidth(unsigned char b) { return b % 3 + 1; }
int DoubleWidth(unsigned code) { return static_cast<int>(code % 4) + 1; }
int UnicodeWidth(char32_t c) { return static_cast<int>(c % 5) + 1; }

class FuzzMetrics final : public textbox::Metrics {
 public:
  int SingleAdvance(unsigned char b) override { return SingleWidth(b); }
  int DoubleAdvance(unsigned code) override { return DoubleWidth(code); }
  int UnicodeAdvance(char32_t c) override { return UnicodeWidth(c); }
  int TabStop() override { return kTabStop; }
};

bool Lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool Trail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
bool Digit(unsigned char b) { return b >= 0x30 && b <= 0x39; }
unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Whether the four bytes at `p` are a four-byte character: lead, digit, lead, digit,
// whose number in the order of GB18030's four-byte codes is in the BMP's range or in
// that of the planes above it.
bool FourByteAt(const std::string& s, std::size_t p) {
  if (p + 4 > s.size() || !Lead(At(s, p)) || !Digit(At(s, p + 1)) || !Lead(At(s, p + 2)) || !Digit(At(s, p + 3))) {
    return false;
  }
  const unsigned n = (At(s, p) - 0x81u) * 12600 + (At(s, p + 1) - 0x30u) * 1260 + (At(s, p + 2) - 0x81u) * 10 +
                     (At(s, p + 3) - 0x30u);
  return n < 39420 || (n >= 189000 && n < 189000 + 0x100000);
}

// The length of the character at `p`, without "\r\n" as one.
std::size_t GbkLength(const std::string& s, std::size_t p) {
  if (Lead(At(s, p)) && p + 1 < s.size() && Trail(At(s, p + 1))) return 2;
  return FourByteAt(s, p) ? 4 : 1;
}

std::size_t CharLength(const std::string& s, std::size_t p) { return GbkLength(s, p); }

// The advance the box must give the character of `length` bytes at `p`.
int AdvanceOf(const std::string& s, std::size_t p, std::size_t length) {
  if (length == 4) return UnicodeWidth(ReadProgramChar(reinterpret_cast<const unsigned char*>(s.data()) + p, 4).ch);
  return length == 2 ? DoubleWidth(At(s, p) << 8 | At(s, p + 1)) : SingleWidth(At(s, p));
}

// The characters of a text, each as its bytes.
std::vector<std::string> CharsOf(const std::string& s) {
  std::vector<std::string> chars;
  for (std::size_t p = 0; p < s.size();) {
    const std::size_t length = CharLength(s, p);
    chars.push_back(s.substr(p, length));
    p += length;
  }
  return chars;
}

// The UTF-16 units of a character of `length` bytes that begins with `first`: a
// surrogate pair beyond U+FFFF (a four-byte character from 0x90 on, whose number in
// GB18030's order is 189000 or more).
int UnitsOfChar(std::size_t length, unsigned char first) { return length == 4 && first >= 0x90 ? 2 : 1; }

// The UTF-16 units of the characters before `pos`.
int UnitsBefore(const std::string& s, int pos) {
  int units = 0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(pos);) {
    const std::size_t length = CharLength(s, p);
    units += UnitsOfChar(length, At(s, p));
    p += length;
  }
  return units;
}

// The text as a range of it, which moves nothing in the storage.
std::string TextOf(const Model& m) { return m.TextRange(0, m.Size()); }

// The caret's boundaries: GBK characters, and "\r\n" as one.
std::vector<int> CaretBoundaries(const std::string& s) {
  std::vector<int> at{0};
  std::size_t p = 0;
  while (p < s.size()) {
    p += s[p] == '\r' && p + 1 < s.size() && s[p + 1] == '\n' ? 2 : CharLength(s, p);
    at.push_back(static_cast<int>(p));
  }
  return at;
}

// What a text reads back as: up to its zero byte.
std::string UpToZero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

std::vector<int> NaiveWrap(const std::string& s, int width) {
  std::vector<int> starts{0};
  int x = 0;
  std::size_t lineStart = 0;
  for (std::size_t p = 0; p < s.size();) {
    if (s[p] == '\r' || s[p] == '\n') {
      p += s[p] == '\r' && p + 1 < s.size() && s[p + 1] == '\n' ? 2 : 1;
      starts.push_back(static_cast<int>(p));
      lineStart = p;
      x = 0;
      continue;
    }
    const std::size_t length = CharLength(s, p);
    int advance = s[p] == '\t' ? kTabStop - x % kTabStop : AdvanceOf(s, p, length);
    if (width > 0 && x + advance > width && p > lineStart) {
      starts.push_back(static_cast<int>(p));
      lineStart = p;
      x = 0;
      if (s[p] == '\t') advance = kTabStop;
    }
    x += advance;
    p += length;
  }
  return starts;
}

std::vector<int> StartsOf(const Model& m) {
  std::vector<int> starts;
  for (int line = 0; line < m.LineCount(); ++line) starts.push_back(m.LineStart(line));
  return starts;
}

// Reads the fuzz input a byte at a time; zeros once it runs out.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool More() const { return m_at < m_size; }
  unsigned Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  int Offset(int size) { return static_cast<int>(Byte() % static_cast<unsigned>(size + 3)) - 1; }
  // Up to 15 bytes, tilted toward line breaks, tabs, GBK lead and trail bytes and the
  // bytes of four-byte characters.
  std::string Bytes() {
    const unsigned length = Byte() % 16;
    std::string bytes;
    for (unsigned i = 0; i < length; ++i) {
      const unsigned b = Byte();
      static const char kSome[] = {'\r',   '\n',   '\t',   'a',    ' ',    '\xD6', '\xD0', '\x81',
                                   '\x40', '\x7F', '\x80', '\xFF', '\x94', '\x39', '\xFC', '\x36'};
      bytes.push_back(b < 96 ? kSome[b % sizeof kSome] : static_cast<char>(b));
    }
    return bytes;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

// The marks must be in order, apart and inside the text; each mark after an operation
// was one before it, over the same bytes, in its place or moved by `delta`.
void CheckMarks(const textbox::MarkRanges& before, const std::string& oldText, const textbox::MarkRanges& after,
                const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int delta = size - static_cast<int>(oldText.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    const auto [from, to] = after[i];
    FUZZ_CHECK(0 <= from && from < to && to <= size);
    if (i > 0) FUZZ_CHECK(after[i - 1].second <= from);
    const std::string bytes = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    bool found = false;
    for (int shift : {0, delta}) {
      const std::pair<int, int> was{from - shift, to - shift};
      if (std::binary_search(before.begin(), before.end(), was) &&
          oldText.compare(static_cast<std::size_t>(was.first), bytes.size(), bytes) == 0) {
        found = true;
      }
    }
    FUZZ_CHECK(found);
  }
}

struct Checker {
  Model& model;
  int width;

  void Invariants() const {
    const std::string text = TextOf(model);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    const std::vector<int> boundaries = CaretBoundaries(text);
    FUZZ_CHECK(std::binary_search(boundaries.begin(), boundaries.end(), model.Caret()));
    FUZZ_CHECK(std::binary_search(boundaries.begin(), boundaries.end(), model.Anchor()));
    FUZZ_CHECK(StartsOf(model) == NaiveWrap(text, width));
    FUZZ_CHECK(model.TopLine() >= 0 && model.TopLine() <= model.MaxTopLine());
    const int line = model.CaretLine();
    FUZZ_CHECK(line >= 0 && line < model.LineCount());
    FUZZ_CHECK(model.LineStart(line) <= model.Caret() && model.Caret() <= model.LineEnd(line) + 2);
    // The index of units, at the caret, the anchor and the ends.
    FUZZ_CHECK(model.UnitCount() == UnitsBefore(text, static_cast<int>(text.size())));
    for (int pos : {0, model.Caret(), model.Anchor(), model.Size()}) {
      const int units = UnitsBefore(text, pos);
      FUZZ_CHECK(model.UnitIndexOf(pos) == units);
      FUZZ_CHECK(model.PosOfUnit(units) == pos);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const unsigned setup = in.Byte();
  const bool wrap = (setup & 1) == 0;
  int width = static_cast<int>(setup >> 1) % 24 + 1;
  const int limit = (setup & 0x80) != 0 ? static_cast<int>(in.Byte() % 64) : 0;

  FuzzMetrics metrics;
  Model model(wrap);
  model.SetMetrics(&metrics);
  model.SetViewSize(width, 3);
  model.SetLimit(limit);
  Checker check{model, wrap ? width : 0};

  // The characters as a screen reader is told them.
  const bool keepEdits = (setup & 0x40) != 0;
  model.KeepEdits(keepEdits);
  std::vector<std::string> toldChars;
  const auto takeEdits = [&] {
    if (!keepEdits) return;
    Model::Edits edits = model.TakeEdits();
    const auto unitsOf = [](const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
      int units = 0;
      for (std::size_t i = from; i < to; ++i) units += UnitsOfChar(chars[i].size(), At(chars[i], 0));
      return units;
    };
    if (edits.whole) {
      FUZZ_CHECK(edits.removedUnits == unitsOf(toldChars, 0, toldChars.size()) && edits.ranged.empty());
      toldChars = CharsOf(TextOf(model));
      return;
    }
    for (const Model::CharEdit& edit : edits.ranged) {
      // The edit's place, in units, is a character of the text as told so far.
      std::size_t first = 0;
      int units = 0;
      while (first < toldChars.size() && units < edit.at) units += unitsOf(toldChars, first, first + 1), ++first;
      FUZZ_CHECK(units == edit.at);
      std::string removed;
      std::size_t last = first;
      while (last < toldChars.size() && removed.size() < edit.removed.size()) removed += toldChars[last++];
      FUZZ_CHECK(removed == edit.removed);
      FUZZ_CHECK(unitsOf(toldChars, first, last) == edit.removedUnits);
      const std::vector<std::string> inserted = CharsOf(edit.inserted);
      toldChars.erase(toldChars.begin() + static_cast<std::ptrdiff_t>(first),
                      toldChars.begin() + static_cast<std::ptrdiff_t>(last));
      toldChars.insert(toldChars.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(), inserted.end());
    }
    FUZZ_CHECK(toldChars == CharsOf(TextOf(model)));
  };

  // The text as the last TakeChange left it, brought up to date by the next.
  std::string copy = TextOf(model);
  model.TakeChange();
  const auto takeChange = [&] {
    const Model::Change change = model.TakeChange();
    FUZZ_CHECK(change.at >= 0 && change.removed >= 0 && change.inserted >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(change.at + change.removed) <= copy.size());
    FUZZ_CHECK(change.at + change.inserted <= model.Size());
    copy.replace(static_cast<std::size_t>(change.at), static_cast<std::size_t>(change.removed),
                 model.TextRange(change.at, change.at + change.inserted));
    FUZZ_CHECK(copy == model.Text());
  };

  int ops = 0;
  while (in.More() && ++ops < 200) {
    const std::string before = TextOf(model);
    const textbox::MarkRanges marksBefore = model.Marks(textbox::MarkKind::Error);
    bool marked = false;  // the marks were set anew
    const auto [from, to] = model.Selection();
    const int caret = model.Caret();
    const unsigned op = in.Byte() % 20;
    std::string expected = before;  // what the text becomes
    bool userEdit = true;           // an edit by the user (or a motion)
    bool keepsCaretInView = true;
    bool undoable = false;          // a change that undo takes back whole
    bool edits = true;              // an edit that a read-only box refuses
    bool limited = false;           // an edit that the limit refuses
    Update update;

    // The reference of replacing the selection by `bytes` (as the box reads them).
    auto replaced = [&](int a, int b, const std::string& bytes) {
      std::string s = before;
      s.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), UpToZero(bytes));
      return s;
    };
    const std::vector<int> boundaries = CaretBoundaries(before);
    const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), caret);

    switch (op) {
      case 0:
      case 1: {
        const std::string bytes = in.Bytes();
        update = model.Type(bytes);
        expected = replaced(from, to, bytes);
        limited = true;
        break;
      }
      case 2:
        update = model.Enter();
        expected = replaced(from, to, "\r\n");
        limited = true;
        break;
      case 3:
        update = model.Backspace();
        if (from != to) {
          expected = replaced(from, to, "");
        } else if (caret > 0) {
          expected = replaced(*(at - 1), caret, "");
        }
        break;
      case 4:
        update = model.Delete();
        if (from != to) {
          expected = replaced(from, to, "");
        } else if (caret < static_cast<int>(before.size())) {
          expected = replaced(caret, *(at + 1), "");
        }
        break;
      case 5: {
        // By word: only the text outside the deleted stretch is checked.
        const bool back = (in.Byte() & 1) != 0;
        update = back ? model.Backspace(true) : model.Delete(true);
        expected = TextOf(model);
        if (from != to) {
          expected = replaced(from, to, "");
        } else if (update.textChanged) {
          const std::size_t removed = before.size() - expected.size();
          const std::size_t start = back ? static_cast<std::size_t>(caret) - removed : static_cast<std::size_t>(caret);
          FUZZ_CHECK(expected == replaced(static_cast<int>(start), static_cast<int>(start + removed), ""));
        }
        break;
      }
      case 6: {
        std::string cut;
        update = model.Cut(cut);
        FUZZ_CHECK(cut == before.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
        expected = replaced(from, to, "");
        undoable = true;
        break;
      }
      case 7: {
        const std::string bytes = in.Bytes();
        update = model.Paste(bytes);
        expected = replaced(from, to, bytes);
        undoable = true;
        limited = true;
        break;
      }
      case 8:
        update = model.DeleteSelection();
        expected = replaced(from, to, "");
        undoable = true;
        break;
      case 9: {
        update = model.SelectAll();
        FUZZ_CHECK(model.Selection() == std::make_pair(0, static_cast<int>(before.size())));
        keepsCaretInView = false;
        break;
      }
      case 10: {
        const bool could = model.CanUndo();
        update = model.Undo();
        expected = TextOf(model);
        edits = false;  // EM_UNDO is the program's too
        if (could && update.textChanged) {
          // Undoing twice comes back here.
          const Update again = model.Undo();
          FUZZ_CHECK(again.textChanged && TextOf(model) == before);
          model.Undo();
          FUZZ_CHECK(TextOf(model) == expected);
        }
        break;
      }
      case 11: {
        const int a = in.Offset(static_cast<int>(before.size()));
        const int b = in.Offset(static_cast<int>(before.size()));
        update = model.SetSel(a, b, (in.Byte() & 1) != 0);
        keepsCaretInView = false;
        break;
      }
      case 12:
      case 13: {
        const unsigned m = in.Byte();
        update = model.Move(static_cast<Motion>(m % 12), (m & 0x80) != 0);
        break;
      }
      case 14: {
        const int line = static_cast<int>(in.Byte() % 8) - 2;
        const int x = static_cast<int>(in.Byte() % 40) - 4;
        const unsigned how = in.Byte() % 3;
        update = how == 0 ? model.ClickAt(line, x, false) : how == 1 ? model.DragTo(line, x) : model.SelectWordAt(line, x);
        break;
      }
      case 15: {
        const std::string bytes = in.Bytes() + in.Bytes();
        // AdoptText is the same write of a text that the model keeps.
        update = bytes.size() % 2 == 0 ? model.SetText(bytes) : model.AdoptText(std::string(bytes));
        expected = UpToZero(bytes);
        userEdit = false;
        break;
      }
      case 16: {
        const int a = in.Offset(static_cast<int>(before.size()));
        const int b = in.Offset(static_cast<int>(before.size()));
        const std::string bytes = in.Bytes();
        update = model.ReplaceRange(a, b, bytes);
        const int n = static_cast<int>(before.size());
        const int lo = std::clamp(std::min(a, b), 0, n);
        const int hi = std::clamp(std::max(a, b), 0, n);
        std::string whole = before;
        whole.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), bytes);
        Model reference(wrap);
        reference.SetMetrics(&metrics);
        reference.SetViewSize(width, 3);
        reference.SetText(whole);
        expected = std::string(reference.Text());
        FUZZ_CHECK(model.Selection() == std::make_pair(0, 0) && !model.CanUndo());
        userEdit = false;
        break;
      }
      case 17:
        width = static_cast<int>(in.Byte() % 24) + 1;
        check.width = wrap ? width : 0;
        update = model.SetViewSize(width, 3);
        keepsCaretInView = false;
        break;
      case 18:
        model.SetReadOnly(!model.ReadOnly());
        keepsCaretInView = false;
        break;
      default: {
        update = model.ScrollTo(static_cast<int>(in.Byte() % 16));
        keepsCaretInView = false;
        takeChange();
        // New marks, some overlapping and some outside the text.
        textbox::MarkRanges marks;
        const unsigned count = in.Byte() % 6;
        for (unsigned i = 0; i < count; ++i) {
          const int a = in.Offset(static_cast<int>(before.size()));
          marks.emplace_back(a, a + static_cast<int>(in.Byte() % 5));
        }
        model.SetMarks(textbox::MarkKind::Error, marks);
        marked = true;
        break;
      }
    }

    // A refused or read-only edit leaves the text as it was.
    const bool grows = expected.size() > before.size();
    const bool passesLimit = limited && limit > 0 && grows && static_cast<int>(expected.size()) > limit;
    const std::string now = TextOf(model);
    if (userEdit && ((edits && model.ReadOnly()) || passesLimit)) {
      FUZZ_CHECK(now == before);
      if (passesLimit && !model.ReadOnly() && expected != before) FUZZ_CHECK(update.refused == Refusal::Limit);
    } else {
      FUZZ_CHECK(now == expected);
      FUZZ_CHECK(update.refused == Refusal::None);
    }
    // A user's edit may put back the same bytes (a paste of the selection itself):
    // that is an edit too.
    FUZZ_CHECK(update.textChanged == (now != before) || (userEdit && update.textChanged));
    FUZZ_CHECK(update.byUser == (userEdit && update.textChanged));
    if (undoable && update.textChanged) {
      model.Undo();
      FUZZ_CHECK(TextOf(model) == before);
      model.Undo();
      FUZZ_CHECK(TextOf(model) == now);
    }
    takeEdits();
    check.Invariants();
    if (!marked) CheckMarks(marksBefore, before, model.Marks(textbox::MarkKind::Error), now);
    // Now and then the whole text, which closes the storage's gap.
    if (ops % 7 == 0) FUZZ_CHECK(model.Text() == now);
    if (keepsCaretInView && update.caretMoved) {
      const int line = model.CaretLine();
      FUZZ_CHECK(line >= model.TopLine() && line < model.TopLine() + model.VisibleLines());
    }
  }
  takeChange();
  takeEdits();
  return 0;
}
