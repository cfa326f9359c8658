// The Win32 view of the text-box model: the window, its painting through GDI, the
// keyboard, the mouse, the scroll bar, the input method and the edit's menu. The text,
// its lines, the caret, the selection, the scrolling and the editing rules are the
// model's (framework/text/TextBoxModel.h), what the keys, the mouse and the menu do
// its controller's (TextBoxController.h); a box measures the characters in its font
// (GlyphAdvances.h), paints the lines that show, turns the user's input into the
// controller's calls, does what they ask and reports what changed as an edit does.
// The system's single-line edits of the same class get the controller's limit rules
// and menu (the end of this file).
//
// Positions are the model's byte offsets inside the backend. Messages that speak
// characters (EM_SETSEL, EM_GETSEL, EM_LINEINDEX, WM_GETTEXT, ...) count UTF-16 units,
// as for any Unicode window: a character of the box's text is one unit (a GBK
// character, a broken one as U+FFFD), or two for one beyond U+FFFF; the model's index
// of units answers them without counting the text from its start.
#include "framework/win32/TextBox.h"

#include <imm.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/program_text.h"
#include "framework/WinApp.h"
#include "framework/text/Gbk.h"
#include "framework/text/TextBoxController.h"
#include "framework/text/TextBoxModel.h"
#include "framework/win32/DialogManager.h"
#include "framework/win32/Accessibility.h"
#include "framework/win32/GlyphAdvances.h"
#include "framework/win32/Window.h"
#include "res/resource.h"

namespace win32 {

namespace {

// The system's edit class, which our class is made from.
struct SystemEdit {
  WNDPROC proc = nullptr;
  // The system edit's own window bytes; the box's pointer follows, then a single-line
  // edit's limit in bytes.
  int extraBytes = 0;
  int BoxSlot() const { return extraBytes; }
  int LimitSlot() const { return extraBytes + static_cast<int>(sizeof(LONG_PTR)); }
};

SystemEdit g_systemEdit;

constexpr int kMargin = 2;  // pixels left and right of the text
// A code that is no character: red text, underlined.
constexpr COLORREF kErrorColour = RGB(0xC0, 0x00, 0x00);

// `a` laid over `b` at `percent` of its strength.
COLORREF Blend(COLORREF a, COLORREF b, int percent) {
  auto mix = [percent](int x, int y) { return static_cast<BYTE>((x * percent + y * (100 - percent)) / 100); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}
constexpr UINT_PTR kDragScrollTimer = 1;  // the controller's drag timer
// The rest of a long text is wrapped a piece at a time while the box's thread has
// nothing else to do (a timer's messages come only then): a piece is a fraction of a
// millisecond's work, so that a key or a click hardly waits for it.
constexpr UINT_PTR kWrapTimer = 2;
constexpr int kWrapPiece = 64 * 1024;

bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// A key in the controller's terms; a key it has no use for is none.
std::optional<textbox::Key> BoxKeyOf(WPARAM vk) {
  using textbox::Key;
  switch (vk) {
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    case VK_BACK: return Key::Backspace;
    case VK_DELETE: return Key::Delete;
    case VK_INSERT: return Key::Insert;
    case VK_RETURN: return Key::Enter;
    case VK_TAB: return Key::Tab;
    case 'A': return Key::A;
    case 'C': return Key::C;
    case 'V': return Key::V;
    case 'X': return Key::X;
    case 'Z': return Key::Z;
    default: return std::nullopt;
  }
}

// The edit's context menu at `screen`: the command chosen, or none.
textbox::Command RunEditMenu(HWND owner, POINT screen, const std::vector<textbox::MenuItem>& items) {
  HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return textbox::Command::None;
  for (const textbox::MenuItem& item : items) {
    if (item.command == textbox::Command::None) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    ::AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(item.command),
                  WideFromGbk(LoadResourceString(item.textId)).c_str());
  }
  const auto chosen = static_cast<int>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, owner, nullptr));
  ::DestroyMenu(menu);
  return static_cast<textbox::Command>(chosen);
}

// The menu's place for WM_CONTEXTMENU's point: from the keyboard (-1, -1), under the
// caret of `edit`, which has the focus.
POINT MenuPlace(HWND edit, POINT screen, int lineHeight) {
  if (screen.x != -1 || screen.y != -1) return screen;
  POINT caret{};
  ::GetCaretPos(&caret);
  caret.y += lineHeight;
  ::ClientToScreen(edit, &caret);
  return caret;
}

bool ClipboardHasText() {
  return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

// A part of what the input method composes (GCS_COMPSTR, GCS_RESULTSTR).
std::wstring CompositionPart(HIMC context, DWORD part) {
  const LONG size = ::ImmGetCompositionStringW(context, part, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(std::max<LONG>(0, size)) / sizeof(wchar_t), L'\0');
  if (!text.empty()) ::ImmGetCompositionStringW(context, part, text.data(), static_cast<DWORD>(size));
  return text;
}

// Tells the user of an edit's refused change as the controller decides.
void TellRefusal(HWND edit, const textbox::Notice& notice) {
  if (const Window* window = WindowOf(edit)) ::TellRefusal(*window, notice);
}

// A character from the keyboard, one UTF-16 unit at a time: the high half of a pair
// waits for its low half.
class TypedUnits {
 public:
  // The GBK bytes of what `unit` completes; empty while a pair is half typed.
  std::string Take(wchar_t unit) {
    if (IS_HIGH_SURROGATE(unit)) {
      m_high = unit;
      return {};
    }
    std::wstring whole;
    if (m_high != 0 && IS_LOW_SURROGATE(unit)) whole += m_high;
    m_high = 0;
    whole += unit;
    return GbkFromWide(whole);
  }

 private:
  wchar_t m_high = 0;
};

// The model's measures: the font's advances in pixels.
class FontMetrics final : public textbox::Metrics {
 public:
  explicit FontMetrics(GlyphAdvances& advances) : m_advances(&advances) {}
  void Use(GlyphAdvances& advances) { m_advances = &advances; }
  int SingleAdvance(unsigned char byte) override { return m_advances->Single(byte); }
  int DoubleAdvance(unsigned code) override { return m_advances->Double(code); }
  int UnicodeAdvance(char32_t ch) override { return m_advances->Unicode(ch); }
  int TabStop() override { return m_advances->TabStop(); }

 private:
  GlyphAdvances* m_advances;
};

LRESULT CALLBACK TextBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

// ---- the box ------------------------------------------------------------------------

class TextBox {
 public:
  TextBox(HWND hwnd, DWORD style);
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  std::string_view Text() const { return m_model.Text(); }
  const textbox::Model& Model() const { return m_model; }
  // The program's writes: no change reported, and the text counts as not modified;
  // what the input method was composing ends.
  void SetText(std::string_view gbk) {
    EndComposition();
    Show(m_model.SetText(gbk));
    m_modified = false;
  }
  void AdoptText(std::string&& gbk) {
    EndComposition();
    Show(m_model.AdoptText(std::move(gbk)));
    m_modified = false;
  }
  void ReplaceRange(int from, int to, std::string_view gbk) {
    EndComposition();
    Show(m_model.ReplaceRange(from, to, gbk));
    m_modified = false;
  }
  textbox::Model::Change TakeChange() { return m_model.TakeChange(); }
  void SetSel(int start, int end, bool noScroll) { Show(m_model.SetSel(start, end, noScroll)); }
  std::pair<int, int> GetSel() const { return m_model.Selection(); }
  void LimitText(int bytes) { m_model.SetLimit(bytes); }
  void SetMarks(textbox::MarkKind kind, textbox::MarkRanges ranges) { Show(m_model.SetMarks(kind, std::move(ranges))); }
  void ReplaceMarks(textbox::MarkKind kind, int from, int to, textbox::MarkRanges ranges) {
    Show(m_model.ReplaceMarks(kind, from, to, std::move(ranges)));
  }
  void ScrollToShow(int pos) { Show(m_model.ScrollToShow(pos)); }
  const textbox::MarkRanges& Marks(textbox::MarkKind kind) const { return m_model.Marks(kind); }

 private:
  // One visual line as it shows: its characters' units, where each starts and where
  // ExtTextOutW places each.
  struct ShownLine {
    std::wstring units;
    std::vector<int> pos;  // the byte offset of each unit
    std::vector<int> left;
    std::vector<INT> advance;
    std::vector<int> broken;  // the units that are broken characters
  };

  // What a scroll bar was last set to show.
  struct ScrollBarState {
    int max = -1;  // none set yet
    int page = 0;
    int pos = 0;
    bool operator==(const ScrollBarState&) const = default;
  };

  // ---- the view
  void UseFont(HFONT font);
  void Resize();
  ShownLine Shown(int line) const;
  // Paints the rows of `area` (client coordinates) through an off-screen bitmap.
  void Paint(HDC target, const RECT& area);
  // Shows what an operation changed and reports it.
  void Show(const textbox::Update& update);
  // Does what the controller's response asks (RespondToEdit), and runs the drag timer.
  void Do(const textbox::Response& response);
  // Marks the rows of lines [first, end) for painting, as far as they show.
  void InvalidateLines(int first, int end);
  void UpdateScrollBars();
  void SetScrollBar(int which, ScrollBarState& shown, const ScrollBarState& wanted);
  void PlaceCaret();
  int LineHeight() const { return m_advances->LineHeight(); }
  // The model's line and x under a point of the client area.
  int LineAt(int y) const { return m_model.TopLine() + RowAt(y); }
  int XAt(int x) const { return XInTextArea(x) + m_model.ScrollX(); }
  // The point as the controller takes it: the row from the first line shown, and x
  // from the text's left edge.
  int RowAt(int y) const;
  int XInTextArea(int x) const { return x - kMargin; }

  // ---- the user's input
  void OnKeyDown(WPARAM vk);
  void OnChar(wchar_t unit);
  void OnMouseDown(POINT point);
  void OnScroll(int bar, int request);
  void OnWheel(int delta);
  void OnContextMenu(POINT screen);
  void OnImeStart();
  void OnImeComposition(LPARAM parts);
  void PlaceCompositionWindow(int x, int y);
  // Where the caret stands in the client area (above it when its line does not show).
  POINT CaretPlace() const;
  // The input method's text being composed shows at the caret, over the text after
  // it, underlined, going on at the rows below where it passes the box's right edge:
  // where each of its characters goes, in client coordinates, and one past its end.
  std::vector<POINT> CompositionPlaces() const;
  int CompositionAdvance(wchar_t unit) const;
  // Into `dc`, which holds the client area's rows from `rowsTop` on.
  void PaintComposition(HDC dc, int rowsTop) const;
  // A write of the program's ends the composition: the input method drops it.
  void EndComposition();

  bool ReadOnly() const { return (::GetWindowLongW(m_hwnd, GWL_STYLE) & ES_READONLY) != 0; }
  bool InDialog() const;
  void Notify(WORD code) const;

  HWND m_hwnd;
  bool m_wantReturn;
  bool m_hideSelection;
  HFONT m_font = nullptr;  // the font the dialog gave, for WM_GETFONT
  GlyphAdvances* m_advances;
  FontMetrics m_metrics;
  textbox::Model m_model;
  textbox::Controller m_controller{m_model};
  int m_wheel = 0;  // wheel movement not yet a whole notch
  bool m_modified = false;
  bool m_hasCaret = false;
  bool m_composing = false;  // between WM_IME_STARTCOMPOSITION and WM_IME_ENDCOMPOSITION
  TypedUnits m_typed;
  ScrollBarState m_vertBar;
  ScrollBarState m_horzBar;
  std::pair<int, int> m_shownSelection{0, 0};  // the selection the painting was told of
  std::wstring m_composition;  // what the input method is composing, not yet the text
  int m_compositionCaret = 0;  // its caret, a unit index into it
};

TextBox::TextBox(HWND hwnd, DWORD style)
    : m_hwnd(hwnd),
      m_wantReturn((style & ES_WANTRETURN) != 0),
      m_hideSelection((style & ES_NOHIDESEL) == 0),
      m_advances(&GlyphAdvances::For(nullptr)),
      m_metrics(*m_advances),
      m_model((style & WS_HSCROLL) == 0) {
  m_model.SetMetrics(&m_metrics);
  m_model.SetReadOnly((style & ES_READONLY) != 0);
  m_controller.SetWantReturn(m_wantReturn);
}

// ---- the view -----------------------------------------------------------------------

void TextBox::UseFont(HFONT font) {
  m_font = font;
  m_advances = &GlyphAdvances::For(font);
  m_metrics.Use(*m_advances);
  Show(m_model.MetricsChanged());
  Resize();
  if (m_hasCaret) {
    ::DestroyCaret();
    m_hasCaret = ::CreateCaret(m_hwnd, nullptr, 1, LineHeight()) != FALSE;
    if (m_hasCaret) ::ShowCaret(m_hwnd);
    PlaceCaret();
  }
}

// The text area is the client area less the margins, in whole lines.
void TextBox::Resize() {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  const int width = std::max<int>(1, client.right - 2 * kMargin);
  const int lines = std::max<int>(1, client.bottom / LineHeight());
  Show(m_model.SetViewSize(width, lines));
  UpdateScrollBars();
}

int TextBox::RowAt(int y) const {
  const int height = LineHeight();
  return y >= 0 ? y / height : -1 - (-y - 1) / height;
}

TextBox::ShownLine TextBox::Shown(int line) const {
  ShownLine shown;
  const int start = m_model.LineStart(line);
  std::string copy;
  const std::string_view text = m_model.TextPart(start, m_model.LineEnd(line), copy);
  m_model.ForEachCell(line, [&](const textbox::Cell& cell) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + (cell.pos - start);
    if (cell.length == 4) {
      // A character GBK lacks: one unit, or a surrogate pair whose second unit stands
      // at the character's right edge and takes no room.
      const std::wstring units = UnitsOf(ReadProgramChar(bytes, 4).ch);
      for (std::size_t k = 0; k < units.size(); ++k) {
        shown.units += units[k];
        shown.pos.push_back(cell.pos + static_cast<int>(k));
        shown.left.push_back(cell.x + (k == 0 ? 0 : cell.advance));
        shown.advance.push_back(k == 0 ? cell.advance : 0);
      }
      return;
    }
    wchar_t unit = L' ';  // a tab shows as the space up to its tab stop
    if (cell.length == 2) {
      unit = ShownUnit(static_cast<unsigned>(bytes[0]) << 8 | bytes[1]);
    } else if (bytes[0] != '\t') {
      unit = ShownUnit(bytes[0]);
    }
    if (cell.length == 1 && gbk::IsLeadByte(bytes[0])) shown.broken.push_back(static_cast<int>(shown.units.size()));
    shown.units += unit;
    shown.pos.push_back(cell.pos);
    shown.left.push_back(cell.x);
    shown.advance.push_back(cell.advance);
  });
  return shown;
}

void TextBox::Paint(HDC target, const RECT& area) {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  // Only the rows asked for, in whole lines; the bitmap holds them from `rowsTop` on.
  const int height = LineHeight();
  const int top = m_model.TopLine();
  const int firstRow = std::max<int>(0, area.top) / height;
  const int endRow = std::min<int>(client.bottom, area.bottom);
  const int rowsTop = firstRow * height;
  if (endRow <= rowsTop || client.right <= 0) return;
  const int rowsHeight = endRow - rowsTop;
  // Drawn off the screen, then put there in one piece: no flicker while typing.
  HDC dc = ::CreateCompatibleDC(target);
  HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.right, rowsHeight);
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  HGDIOBJ oldFont = ::SelectObject(dc, m_advances->Font());

  // The dialog chooses the colours, as for any edit; a read-only or disabled box asks
  // as a static control does.
  const bool enabled = ::IsWindowEnabled(m_hwnd) != FALSE;
  const bool asStatic = ReadOnly() || !enabled;
  const int background = asStatic ? COLOR_BTNFACE : COLOR_WINDOW;
  ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  ::SetBkColor(dc, ::GetSysColor(background));
  auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_hwnd),
                                                       asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd)));
  if (brush == nullptr) brush = ::GetSysColorBrush(background);
  const RECT rows{0, 0, client.right, rowsHeight};
  ::FillRect(dc, &rows, brush);
  const COLORREF textColor = enabled ? ::GetTextColor(dc) : ::GetSysColor(COLOR_GRAYTEXT);
  ::SetBkMode(dc, TRANSPARENT);

  const auto [selFrom, selTo] = m_model.Selection();
  const bool showSelection = selFrom != selTo && (::GetFocus() == m_hwnd || !m_hideSelection);
  const int last = std::min(m_model.LineCount() - 1, top + (endRow - 1) / height);
  const int dx = kMargin - m_model.ScrollX();
  for (int line = top + firstRow; line <= last; ++line) {
    const ShownLine shown = Shown(line);
    const int y = (line - top) * height - rowsTop;
    const int count = static_cast<int>(shown.units.size());
    // The units before, inside and after the selection.
    auto indexOf = [&](int pos) {
      return static_cast<int>(std::lower_bound(shown.pos.begin(), shown.pos.end(), pos) - shown.pos.begin());
    };
    const int a = showSelection ? indexOf(selFrom) : count;
    const int b = showSelection ? std::max(a, indexOf(selTo)) : count;
    // The marks' bands beneath the text; a code that is no character is drawn again
    // in red over it, and underlined.
    const int lineStart = m_model.LineStart(line);
    const int lineEnd = m_model.LineEnd(line);
    std::vector<std::pair<int, int>> errors;
    m_model.ForEachMark(lineStart, lineEnd, [&](const textbox::Mark& mark) {
      const int from = indexOf(std::max(mark.from, lineStart));
      const int to = indexOf(std::min(mark.to, lineEnd));
      if (from >= to) return;
      if (mark.kind == textbox::MarkKind::Error) {
        errors.emplace_back(from, to);
        return;
      }
      const auto last = static_cast<std::size_t>(to - 1);
      RECT band{dx + shown.left[static_cast<std::size_t>(from)], y, dx + shown.left[last] + shown.advance[last],
                y + height};
      const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
      const COLORREF paper = ::GetSysColor(background);
      HBRUSH tint = ::CreateSolidBrush(Blend(highlight, paper, mark.kind == textbox::MarkKind::Linked ? 45 : 18));
      ::FillRect(dc, &band, tint);
      ::DeleteObject(tint);
    });
    auto draw = [&](int from, int to, bool selected) {
      if (from >= to) return;
      const int left = dx + shown.left[static_cast<std::size_t>(from)];
      if (selected) {
        const int right = dx + shown.left[static_cast<std::size_t>(to - 1)] + shown.advance[static_cast<std::size_t>(to - 1)];
        RECT band{left, y, right, y + height};
        ::FillRect(dc, &band, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        ::SetTextColor(dc, textColor);
      }
      // A character beyond U+FFFF, a surrogate pair, is drawn on its own with the
      // font's advances, as its cell was measured: one glyph, or where the font lacks
      // it the units' two boxes, inside the cell and not over the next character.
      int run = from;
      auto drawRun = [&](int end) {
        if (run >= end) return;
        ::ExtTextOutW(dc, dx + shown.left[static_cast<std::size_t>(run)], y, 0, nullptr, shown.units.data() + run,
                      static_cast<UINT>(end - run), shown.advance.data() + run);
      };
      for (int i = from; i + 1 < to; ++i) {
        if (!IS_SURROGATE_PAIR(shown.units[static_cast<std::size_t>(i)], shown.units[static_cast<std::size_t>(i) + 1])) {
          continue;
        }
        drawRun(i);
        ::ExtTextOutW(dc, dx + shown.left[static_cast<std::size_t>(i)], y, 0, nullptr, shown.units.data() + i, 2, nullptr);
        run = ++i + 1;
      }
      drawRun(to);
    };
    draw(0, a, false);
    draw(a, b, true);
    draw(b, count, false);
    for (const auto& [from, to] : errors) {
      const auto last = static_cast<std::size_t>(to - 1);
      const int left = dx + shown.left[static_cast<std::size_t>(from)];
      const int right = dx + shown.left[last] + shown.advance[last];
      for (int i = from; i < to; ++i) {
        if (i >= a && i < b) continue;  // the selection's colours stand
        ::SetTextColor(dc, kErrorColour);
        ::ExtTextOutW(dc, dx + shown.left[static_cast<std::size_t>(i)], y, 0, nullptr,
                      shown.units.data() + i, 1, shown.advance.data() + i);
      }
      HBRUSH red = ::CreateSolidBrush(kErrorColour);
      RECT underline{left, y + height - 2, right, y + height - 1};
      ::FillRect(dc, &underline, red);
      ::DeleteObject(red);
    }
    // A broken character, a byte that is no character, shows as a "?" marked out from
    // the text: in the text's colour, on a cell of the background's.
    for (const int i : shown.broken) {
      const auto at = static_cast<std::size_t>(i);
      const int left = dx + shown.left[at];
      const bool selected = i >= a && i < b;
      RECT cell{left, y + 1, left + shown.advance[at], y + height - 1};
      ::FillRect(dc, &cell, selected ? ::GetSysColorBrush(COLOR_HIGHLIGHTTEXT) : ::GetSysColorBrush(COLOR_GRAYTEXT));
      ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : background));
      ::ExtTextOutW(dc, left + 1, y, 0, nullptr, L"?", 1, nullptr);
    }
  }

  PaintComposition(dc, rowsTop);

  ::BitBlt(target, 0, rowsTop, client.right, rowsHeight, dc, 0, 0, SRCCOPY);
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

void TextBox::Notify(WORD code) const {
  ::SendMessageW(::GetParent(m_hwnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hwnd), code),
                 reinterpret_cast<LPARAM>(m_hwnd));
}

void TextBox::InvalidateLines(int first, int end) {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  const int height = LineHeight();
  const int top = m_model.TopLine();
  // The line at the bottom that shows in part counts too.
  const int shownEnd = top + static_cast<int>(client.bottom) / height + 1;
  first = std::max(first, top);
  end = std::min(end, shownEnd);
  if (first >= end) return;
  RECT rows{0, (first - top) * height, client.right, (end - top) * height};
  ::InvalidateRect(m_hwnd, &rows, FALSE);
}

// Shows what an operation of the model changed, and reports it as an edit does. Only
// the lines that changed are painted again: a keystroke repaints its own line (and
// those it re-wrapped), not the box, and a change below what shows repaints nothing.
void TextBox::Show(const textbox::Update& update) {
  if (update.refused != textbox::Refusal::None) {
    Notify(update.refused == textbox::Refusal::Limit ? EN_MAXTEXT : EN_ERRSPACE);
  }
  if (update.textChanged || update.linesChanged || update.scrolled) UpdateScrollBars();
  const std::pair<int, int> selection = m_model.Selection();
  if (update.scrolled) {
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
  } else {
    if (update.firstLine < update.endLine) InvalidateLines(update.firstLine, update.endLine);
    // The lines of the old and of the new selection show it, or stop showing it.
    const bool wasSelected = m_shownSelection.first != m_shownSelection.second;
    if (selection != m_shownSelection && wasSelected && update.textChanged) {
      // The old selection's offsets are the old text's.
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
    } else if (selection != m_shownSelection) {
      int start = INT_MAX;
      int stop = -1;
      for (const auto& [from, to] : {m_shownSelection, selection}) {
        if (from == to) continue;
        start = std::min(start, from);
        stop = std::max(stop, to);
      }
      if (stop >= 0) InvalidateLines(m_model.LineOf(start), m_model.LineOf(stop) + 1);
    }
  }
  m_shownSelection = selection;
  if (update.textChanged || update.caretMoved || update.scrolled || update.linesChanged) PlaceCaret();
  // Screen readers hear of every change of the text, the program's writes too, by
  // whichever way they came.
  if (update.textChanged) NotifyTextBoxEvents(m_hwnd, WM_SETTEXT, 0);
  if (update.marksChanged) ::InvalidateRect(m_hwnd, nullptr, FALSE);
  if (update.textChanged && update.byUser) {
    m_modified = true;
    Notify(EN_CHANGE);
  }
  if (update.movedByUser) Notify(EN_SELCHANGE);
  if (update.scrolled) Notify(EN_VSCROLL);
}

// A bar is set only when what it shows changed: setting one redraws it at once, which
// costs several milliseconds under Wine, more than the rest of a keystroke.
void TextBox::SetScrollBar(int which, ScrollBarState& shown, const ScrollBarState& wanted) {
  if (shown == wanted) return;
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  // The bars stay, disabled while everything shows: the wrap width never changes.
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  bar.nMax = wanted.max;
  bar.nPage = static_cast<UINT>(wanted.page);
  bar.nPos = wanted.pos;
  ::SetScrollInfo(m_hwnd, which, &bar, TRUE);
  shown = wanted;
}

void TextBox::UpdateScrollBars() {
  const LONG style = ::GetWindowLongW(m_hwnd, GWL_STYLE);
  if ((style & WS_VSCROLL) != 0) {
    // While the lines of a long text are still being wrapped the range is estimated;
    // Wine draws a bar again each time it is set, so the estimate goes to the bar only
    // when it moves by more than a sixteenth, or once the wrap is done.
    const bool pending = m_model.WrapPending();
    const int lines = pending ? m_model.EstimatedMaxTopLine() + m_model.VisibleLines() : m_model.LineCount();
    ScrollBarState wanted{std::max(0, lines - 1), m_model.VisibleLines(), m_model.TopLine()};
    if (pending && m_vertBar.max >= 0 && wanted.page == m_vertBar.page && wanted.pos == m_vertBar.pos &&
        std::abs(wanted.max - m_vertBar.max) <= m_vertBar.max / 16) {
      wanted.max = m_vertBar.max;
    }
    SetScrollBar(SB_VERT, m_vertBar, wanted);
    if (pending) ::SetTimer(m_hwnd, kWrapTimer, USER_TIMER_MINIMUM, nullptr);
  }
  if ((style & WS_HSCROLL) != 0) {
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    SetScrollBar(SB_HORZ, m_horzBar,
                 {std::max(0, m_model.WidestLine()), std::max<int>(1, client.right - 2 * kMargin), m_model.ScrollX()});
  }
}

POINT TextBox::CaretPlace() const {
  const int line = m_model.CaretLine();
  const int top = m_model.TopLine();
  // Out of view, the caret waits above the box.
  const bool shows = line >= top && line <= top + m_model.VisibleLines();
  return POINT{kMargin + m_model.CaretX() - m_model.ScrollX(), shows ? (line - top) * LineHeight() : -2 * LineHeight()};
}

void TextBox::PlaceCaret() {
  if (!m_hasCaret) return;
  const POINT at = CaretPlace();
  if (!m_composition.empty() && at.y >= 0) {
    const POINT composing = CompositionPlaces()[static_cast<std::size_t>(m_compositionCaret)];
    ::SetCaretPos(composing.x, composing.y);
  } else {
    ::SetCaretPos(at.x, at.y);
  }
  // The input method opens its candidates from where the composition starts. It is
  // told while a composition goes on, and when the box takes the focus or one begins,
  // not at every move of the caret: under Wine each telling reads the keyboard layouts'
  // input methods from the registry again, dozens of round trips to its server.
  if (m_composing) PlaceCompositionWindow(at.x, at.y);
}

// ---- what the controller asks --------------------------------------------------------

void TextBox::Do(const textbox::Response& response) {
  if (const Window* window = WindowOf(m_hwnd)) {
    RespondToEdit(*window, m_controller, response, [this](const textbox::Update& update) { Show(update); });
  }
  if (response.timer == textbox::Timer::Start) ::SetTimer(m_hwnd, kDragScrollTimer, textbox::kDragInterval, nullptr);
  if (response.timer == textbox::Timer::Stop) ::KillTimer(m_hwnd, kDragScrollTimer);
}

// ---- the user's input ---------------------------------------------------------------

bool TextBox::InDialog() const {
  HWND parent = ::GetParent(m_hwnd);
  return parent != nullptr && ClassName(parent) == L"#32770";
}

void TextBox::OnKeyDown(WPARAM vk) {
  if (const std::optional<textbox::Key> key = BoxKeyOf(vk)) {
    const textbox::Response response = m_controller.AddKey(*key, HeldModifiers());
    if (response.taken) return Do(response);
  }
  // Tab and Shift+Tab go to the dialog's next and previous control (the box wants
  // every key from the dialog manager).
  if (vk == VK_TAB && InDialog()) ::SendMessageW(::GetParent(m_hwnd), WM_NEXTDLGCTL, KeyDown(VK_SHIFT) ? 1 : 0, 0);
}

void TextBox::OnChar(wchar_t unit) {
  if (unit == 0x1B) {
    // Escape closes the dialog the box is in, as in any multi-line edit.
    if (InDialog()) ::PostMessageW(::GetParent(m_hwnd), WM_CLOSE, 0, 0);
    return;
  }
  // Backspace, Enter, Tab and the shortcut keys came as keys; the characters that
  // follow them type nothing.
  if (unit < 0x20 || unit == 0x7F) return;
  const std::string typed = m_typed.Take(unit);
  if (!typed.empty()) Do(m_controller.AddText(typed, textbox::Source::Key));
}

void TextBox::OnMouseDown(POINT point) {
  if (::GetFocus() != m_hwnd) ::SetFocus(m_hwnd);
  ::SetCapture(m_hwnd);
  Do(m_controller.AddMousePress(RowAt(point.y), XInTextArea(point.x), HeldModifiers()));
}

void TextBox::OnScroll(int bar, int request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hwnd, bar, &info);
  if (bar == SB_HORZ) {
    const int step = std::max(1, m_advances->Single('x'));
    int x = m_model.ScrollX();
    switch (request) {
      case SB_LINELEFT: x -= step; break;
      case SB_LINERIGHT: x += step; break;
      case SB_PAGELEFT: x -= static_cast<int>(info.nPage); break;
      case SB_PAGERIGHT: x += static_cast<int>(info.nPage); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: x = info.nTrackPos; break;
      default: return;
    }
    return Show(m_model.ScrollXTo(x));
  }
  const int top = m_model.TopLine();
  const int page = m_model.VisibleLines();
  switch (request) {
    case SB_LINEUP: return Show(m_model.ScrollTo(top - 1));
    case SB_LINEDOWN: return Show(m_model.ScrollTo(top + 1));
    case SB_PAGEUP: return Show(m_model.ScrollTo(top - page));
    case SB_PAGEDOWN: return Show(m_model.ScrollTo(top + page));
    case SB_TOP: return Show(m_model.ScrollTo(0));
    case SB_BOTTOM: return Show(m_model.ScrollTo(m_model.MaxTopLine()));
    // The 32-bit position: a text of more than 65535 lines scrolls all the way.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return Show(m_model.ScrollTo(info.nTrackPos));
    default: return;
  }
}

void TextBox::OnWheel(int delta) {
  UINT perNotch = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  const int lines = perNotch == WHEEL_PAGESCROLL ? m_model.VisibleLines() : static_cast<int>(perNotch);
  m_wheel += delta;
  const int notches = m_wheel / WHEEL_DELTA;
  m_wheel -= notches * WHEEL_DELTA;
  if (notches != 0) Show(m_model.ScrollTo(m_model.TopLine() - notches * lines));
}

void TextBox::OnContextMenu(POINT screen) {
  if (::GetFocus() != m_hwnd) ::SetFocus(m_hwnd);
  const POINT at = MenuPlace(m_hwnd, screen, LineHeight());
  const textbox::Command chosen = RunEditMenu(m_hwnd, at, m_controller.ContextMenu(ClipboardHasText()));
  Do(m_controller.Choose(chosen));
}

// The input method's windows (its candidates) open at the caret, in the box's font.
void TextBox::PlaceCompositionWindow(int x, int y) {
  if (::GetFocus() != m_hwnd) return;
  HIMC context = ::ImmGetContext(m_hwnd);
  if (context == nullptr) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = POINT{x, y};
  ::ImmSetCompositionWindow(context, &form);
  ::ImmReleaseContext(m_hwnd, context);
}

void TextBox::OnImeStart() {
  HIMC context = ::ImmGetContext(m_hwnd);
  if (context == nullptr) return;
  LOGFONTW font{};
  if (::GetObjectW(m_advances->Font(), sizeof font, &font) != 0) ::ImmSetCompositionFontW(context, &font);
  ::ImmReleaseContext(m_hwnd, context);
  PlaceCaret();
}

// The committed text arrives whole, turned into GBK, as one typed change; the text
// being composed is shown by the box until then, and is not its text.
void TextBox::OnImeComposition(LPARAM parts) {
  HIMC context = ::ImmGetContext(m_hwnd);
  if (context == nullptr) return;
  auto read = [&](DWORD part) { return CompositionPart(context, part); };
  const std::wstring result = (parts & GCS_RESULTSTR) != 0 ? read(GCS_RESULTSTR) : std::wstring();
  // A message may bring only some of the parts: the caret alone, say.
  if ((parts & GCS_COMPSTR) != 0) {
    m_composition = read(GCS_COMPSTR);
    m_compositionCaret = static_cast<int>(m_composition.size());
  } else if ((parts & GCS_RESULTSTR) != 0) {
    m_composition.clear();
  }
  if ((parts & GCS_CURSORPOS) != 0) m_compositionCaret = ::ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
  m_compositionCaret = std::clamp<int>(m_compositionCaret, 0, static_cast<int>(m_composition.size()));
  ::ImmReleaseContext(m_hwnd, context);
  if (!result.empty()) Do(m_controller.AddText(GbkFromWide(result), textbox::Source::Other));
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
  PlaceCaret();
}

void TextBox::EndComposition() {
  if (m_composition.empty()) return;
  m_composition.clear();
  m_compositionCaret = 0;
  if (HIMC context = ::ImmGetContext(m_hwnd)) {
    ::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    ::ImmReleaseContext(m_hwnd, context);
  }
}

int TextBox::CompositionAdvance(wchar_t unit) const {
  const std::string gbk = GbkFromWide(std::wstring_view(&unit, 1));
  const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
  if (gbk.size() == 2) return m_advances->Double(static_cast<unsigned>(bytes[0]) << 8 | bytes[1]);
  return m_advances->Single(gbk.empty() ? '?' : bytes[0]);
}

std::vector<POINT> TextBox::CompositionPlaces() const {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  const int height = LineHeight();
  const int right = std::max<int>(kMargin + 1, client.right - kMargin);
  POINT at{kMargin + m_model.CaretX() - m_model.ScrollX(), (m_model.CaretLine() - m_model.TopLine()) * height};
  std::vector<POINT> places;
  for (const wchar_t unit : m_composition) {
    const int advance = CompositionAdvance(unit);
    if (at.x + advance > right && at.x > kMargin) at = POINT{kMargin, at.y + height};
    places.push_back(at);
    at.x += advance;
  }
  places.push_back(at);
  return places;
}

void TextBox::PaintComposition(HDC dc, int rowsTop) const {
  if (m_composition.empty()) return;
  const std::vector<POINT> places = CompositionPlaces();
  const int height = LineHeight();
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  // A row at a time: the window's background over the text it covers, its
  // characters, the underline.
  for (std::size_t from = 0; from < m_composition.size();) {
    std::size_t to = from + 1;
    while (to < m_composition.size() && places[to].y == places[from].y) ++to;
    std::vector<INT> advances;
    for (std::size_t i = from; i < to; ++i) advances.push_back(CompositionAdvance(m_composition[i]));
    const POINT start{places[from].x, places[from].y - rowsTop};
    int end = start.x;
    for (const INT advance : advances) end += advance;
    RECT band{start.x, start.y, end, start.y + height};
    ::FillRect(dc, &band, ::GetSysColorBrush(COLOR_WINDOW));
    ::ExtTextOutW(dc, start.x, start.y, 0, nullptr, m_composition.data() + from, static_cast<UINT>(to - from),
                  advances.data());
    ::MoveToEx(dc, start.x, start.y + height - 1, nullptr);
    ::LineTo(dc, end, start.y + height - 1);
    from = to;
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

// ---- the messages -------------------------------------------------------------------

LRESULT TextBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Outside a dialog nobody else wants Enter.
      if (!InDialog()) m_controller.SetWantReturn(true);
      Resize();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(m_hwnd, &paint);
      Paint(dc, paint.rcPaint);
      ::EndPaint(m_hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      ::GetClientRect(m_hwnd, &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the painting fills everything
    case WM_SIZE:
      Resize();
      return 0;
    case WM_SETFONT:
      UseFont(reinterpret_cast<HFONT>(wParam));
      if (LOWORD(lParam) != 0) ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return 0;

    // The text, in UTF-16 for whoever asks by message.
    case WM_SETTEXT:
      SetText(lParam != 0 ? GbkFromWide(reinterpret_cast<const wchar_t*>(lParam)) : std::string());
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(m_model.UnitCount());
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      const int bytes = m_model.PosOfUnit(static_cast<int>(std::min<WPARAM>(wParam - 1, INT_MAX)));
      std::string copy;
      const std::wstring wide = WideFromGbk(m_model.TextPart(0, bytes, copy));
      const std::size_t copied = std::min<std::size_t>(wide.size(), static_cast<std::size_t>(wParam) - 1);
      std::copy_n(wide.data(), copied, buffer);
      buffer[copied] = L'\0';
      return static_cast<LRESULT>(copied);
    }

    // The selection and the lines, in characters.
    case EM_SETSEL: {
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      auto byteOf = [&](int index) { return index < 0 ? -1 : m_model.PosOfUnit(index); };
      Show(m_model.SetSel(byteOf(start), byteOf(end), true));
      return 0;
    }
    case EM_GETSEL: {
      const auto [from, to] = m_model.Selection();
      const auto start = static_cast<DWORD>(m_model.UnitIndexOf(from));
      const auto end = static_cast<DWORD>(m_model.UnitIndexOf(to));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SCROLLCARET:
      Show(m_model.ScrollCaretIntoView());
      return TRUE;
    case EM_GETLINECOUNT:
      return m_model.LineCount();
    case EM_GETFIRSTVISIBLELINE:
      return m_model.TopLine();
    case EM_LINEFROMCHAR: {
      const auto index = static_cast<int>(wParam);
      if (index < 0) return m_model.CaretLine();
      return m_model.LineOf(m_model.PosOfUnit(index));
    }
    case EM_LINEINDEX: {
      const int line = static_cast<int>(wParam) < 0 ? m_model.CaretLine() : static_cast<int>(wParam);
      if (!m_model.HasLine(line)) return -1;
      return static_cast<LRESULT>(m_model.UnitIndexOf(m_model.LineStart(line)));
    }
    case EM_LINELENGTH: {
      const auto index = static_cast<int>(wParam);
      const int pos = index < 0 ? m_model.Caret() : m_model.PosOfUnit(index);
      const int line = m_model.LineOf(pos);
      return static_cast<LRESULT>(m_model.UnitIndexOf(m_model.LineEnd(line)) -
                                  m_model.UnitIndexOf(m_model.LineStart(line)));
    }
    case EM_POSFROMCHAR: {
      if (wParam > static_cast<WPARAM>(m_model.UnitCount())) return -1;
      const int pos = m_model.PosOfUnit(static_cast<int>(wParam));
      const int line = m_model.LineOf(pos);
      const int x = kMargin + m_model.XOf(line, pos) - m_model.ScrollX();
      const int y = (line - m_model.TopLine()) * LineHeight();
      return MAKELRESULT(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
    }
    case EM_CHARFROMPOS: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int line = std::clamp(LineAt(at.y), 0, m_model.LineCount() - 1);
      const int pos = m_model.PositionAt(line, XAt(at.x));
      const auto index = static_cast<std::size_t>(m_model.UnitIndexOf(pos));
      return MAKELRESULT(static_cast<WORD>(std::min<std::size_t>(index, 0xFFFF)),
                         static_cast<WORD>(std::min(line, 0xFFFF)));
    }
    case EM_LINESCROLL:
      Show(m_model.ScrollTo(m_model.TopLine() + static_cast<int>(lParam)));
      return TRUE;
    case EM_SCROLL:
      OnScroll(SB_VERT, static_cast<int>(wParam));
      return TRUE;
    case EM_GETRECT: {
      RECT area{};
      ::GetClientRect(m_hwnd, &area);
      area.left += kMargin;
      area.right = std::max(area.left, area.right - kMargin);
      *reinterpret_cast<RECT*>(lParam) = area;
      return 0;
    }
    case EM_LIMITTEXT:  // EM_SETLIMITTEXT too: bytes of the code-page text
      m_model.SetLimit(static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
      return 0;
    case EM_GETLIMITTEXT:
      return m_model.Limit() > 0 ? m_model.Limit() : INT_MAX;
    case EM_GETMODIFY:
      return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      m_modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      const LONG style = ::GetWindowLongW(m_hwnd, GWL_STYLE);
      ::SetWindowLongW(m_hwnd, GWL_STYLE, wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY);
      m_model.SetReadOnly(wParam != 0);
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return TRUE;
    }

    // Editing.
    case EM_CANUNDO:
      return m_model.CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: {
      const textbox::Update update = m_model.Undo();
      Show(update);
      return update.textChanged ? TRUE : FALSE;
    }
    case EM_EMPTYUNDOBUFFER:
      // What the model keeps for Undo goes with a program write of the same text.
      return 0;
    case EM_REPLACESEL:
      if (lParam != 0) Do(m_controller.Paste(GbkFromWide(reinterpret_cast<const wchar_t*>(lParam))));
      return 0;
    case WM_CUT: Do(m_controller.Choose(textbox::Command::Cut)); return 0;
    case WM_COPY: Do(m_controller.Choose(textbox::Command::Copy)); return 0;
    case WM_PASTE: Do(m_controller.Choose(textbox::Command::Paste)); return 0;
    case WM_CLEAR: Do(m_controller.Choose(textbox::Command::Delete)); return 0;

    // The keyboard.
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
      // Without ES_WANTRETURN, Enter is the dialog's default button.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (!m_wantReturn && key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN &&
          !KeyDown(VK_CONTROL)) {
        code &= ~DLGC_WANTALLKEYS;
      }
      return code;
    }
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_CHAR:
      OnChar(static_cast<wchar_t>(wParam));
      return 0;
    case WM_SETFOCUS: {
      m_hasCaret = ::CreateCaret(m_hwnd, nullptr, 1, LineHeight()) != FALSE;
      PlaceCaret();
      const POINT at = CaretPlace();
      PlaceCompositionWindow(at.x, at.y);
      if (m_hasCaret) ::ShowCaret(m_hwnd);
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      NotifyTextBoxEvents(m_hwnd, WM_SETFOCUS, 0);
      Notify(EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      if (m_hasCaret) ::DestroyCaret();
      m_hasCaret = false;
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      Notify(EN_KILLFOCUS);
      return 0;

    // The input method.
    // The box shows the composition itself: the input method opens no window of its
    // own for it (its candidates it still shows).
    case WM_IME_SETCONTEXT:
      return ::DefWindowProcW(m_hwnd, message, wParam, lParam & ~static_cast<LPARAM>(ISC_SHOWUICOMPOSITIONWINDOW));
    case WM_IME_STARTCOMPOSITION:
      m_composing = true;
      OnImeStart();
      return 0;
    case WM_IME_COMPOSITION:
      OnImeComposition(lParam);
      return 0;
    case WM_IME_ENDCOMPOSITION:
      m_composition.clear();
      m_compositionCaret = 0;
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      PlaceCaret();
      m_composing = false;
      break;

    // The mouse and the scroll bars.
    case WM_LBUTTONDOWN:
      OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONDBLCLK:
      Do(m_controller.AddDoubleClick(RowAt(GET_Y_LPARAM(lParam)), XInTextArea(GET_X_LPARAM(lParam))));
      return 0;
    case WM_MOUSEMOVE:
      if (m_controller.Dragging()) {
        Do(m_controller.AddMouseMove(RowAt(GET_Y_LPARAM(lParam)), XInTextArea(GET_X_LPARAM(lParam))));
      }
      return 0;
    case WM_LBUTTONUP:
      Do(m_controller.AddMouseRelease());
      if (::GetCapture() == m_hwnd) ::ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      Do(m_controller.AddMouseRelease());
      return 0;
    case WM_TIMER:
      if (wParam == kDragScrollTimer) Do(m_controller.AddDragTimer());
      if (wParam == kWrapTimer) {
        m_model.WrapMore(kWrapPiece);
        if (!m_model.WrapPending()) ::KillTimer(m_hwnd, kWrapTimer);
        UpdateScrollBars();
      }
      return 0;
    case WM_VSCROLL:
      OnScroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      OnScroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// ---- the system's single-line edits -------------------------------------------------

namespace {

int GbkLength(std::wstring_view text) { return ByteOffsetFromCharOffset(text, static_cast<int>(text.size())); }

// Whether `insert` in place of the edit's selection would pass its limit of `limit`
// bytes.
textbox::Refusal CheckInsert(HWND edit, std::wstring_view insert, int limit) {
  const std::wstring text = WindowTextW(edit);
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring_view whole(text);
  const std::size_t after = std::min<std::size_t>(end, whole.size());
  const std::size_t kept = static_cast<std::size_t>(GbkLength(whole.substr(0, std::min<std::size_t>(start, after)))) +
                           static_cast<std::size_t>(GbkLength(whole.substr(after)));
  return textbox::CheckLimit(limit, kept + static_cast<std::size_t>(GbkLength(insert)));
}

std::wstring ClipboardUnicodeText(HWND owner) {
  std::wstring text;
  if (!::OpenClipboard(owner)) return text;
  if (HGLOBAL block = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(block))) {
      text.assign(wide, wcsnlen(wide, ::GlobalSize(block) / sizeof(wchar_t)));
      ::GlobalUnlock(block);
    }
  }
  ::CloseClipboard();
  return text;
}

// The text the input method commits, while WM_IME_COMPOSITION brings it.
std::wstring CommittedText(HWND edit) {
  std::wstring text;
  HIMC context = ::ImmGetContext(edit);
  if (context == nullptr) return text;
  text = CompositionPart(context, GCS_RESULTSTR);
  ::ImmReleaseContext(edit, context);
  return text;
}

bool ReadOnlyEdit(HWND edit) { return (::GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0; }

void OnLineEditMenu(HWND edit, POINT screen) {
  if (::GetFocus() != edit) ::SetFocus(edit);
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  textbox::EditState state;
  state.readOnly = ReadOnlyEdit(edit);
  state.canUndo = ::SendMessageW(edit, EM_CANUNDO, 0, 0) != 0;
  state.selected = start != end;
  state.empty = ::GetWindowTextLengthW(edit) == 0;
  state.clipboardHasText = ClipboardHasText();
  RECT client{};
  ::GetClientRect(edit, &client);
  const POINT at = MenuPlace(edit, screen, client.bottom);
  // Each command is the message the system's edit answers; a paste comes back here.
  switch (RunEditMenu(edit, at, textbox::EditMenu(state))) {
    case textbox::Command::Undo: ::SendMessageW(edit, WM_UNDO, 0, 0); break;
    case textbox::Command::Cut: ::SendMessageW(edit, WM_CUT, 0, 0); break;
    case textbox::Command::Copy: ::SendMessageW(edit, WM_COPY, 0, 0); break;
    case textbox::Command::Paste: ::SendMessageW(edit, WM_PASTE, 0, 0); break;
    case textbox::Command::Delete: ::SendMessageW(edit, WM_CLEAR, 0, 0); break;
    case textbox::Command::SelectAll: ::SendMessageW(edit, EM_SETSEL, 0, -1); break;
    case textbox::Command::None: break;
  }
}

// A single-line edit: the system's edit, with the framework's menu and, once the
// program limits it, its limit in bytes. The system's own limit (in UTF-16 units) is
// set to as many as the bytes, which no text of that many bytes exceeds; the bytes are
// counted on the way in. Without a limit every key and paste is the system's.
LRESULT LineEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto limit = static_cast<int>(::GetWindowLongPtrW(hwnd, g_systemEdit.LimitSlot()));
  switch (message) {
    case EM_LIMITTEXT:  // EM_SETLIMITTEXT too
      ::SetWindowLongPtrW(hwnd, g_systemEdit.LimitSlot(), static_cast<LONG_PTR>(std::min<WPARAM>(wParam, INT_MAX)));
      break;
    case WM_CHAR: {
      const auto unit = static_cast<wchar_t>(wParam);
      // Control characters are keys (Backspace, the shortcuts); the low half of a
      // pair follows its high half, which was measured for both.
      if (limit == 0 || unit < 0x20 || unit == 0x7F || IS_LOW_SURROGATE(unit)) break;
      const textbox::Refusal refusal = CheckInsert(hwnd, std::wstring_view(&unit, 1), limit);
      if (refusal != textbox::Refusal::None) {
        TellRefusal(hwnd, textbox::NoticeOf(refusal, textbox::Source::Key));
        return 0;
      }
      break;
    }
    case WM_PASTE: {
      if (limit == 0 || ReadOnlyEdit(hwnd)) break;
      const std::wstring pasted = ClipboardUnicodeText(hwnd);
      const textbox::Refusal refusal = CheckInsert(hwnd, pasted, limit);
      if (refusal != textbox::Refusal::None) {
        TellRefusal(hwnd, textbox::NoticeOf(refusal, textbox::Source::Other));
        return 0;
      }
      ::SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
      return 0;
    }
    case WM_IME_COMPOSITION: {
      // What an input method commits is taken whole or refused whole, with the
      // message, as a paste is; the edit would take it a character at a time.
      if (limit == 0 || (lParam & GCS_RESULTSTR) == 0) break;
      const textbox::Refusal refusal = CheckInsert(hwnd, CommittedText(hwnd), limit);
      if (refusal != textbox::Refusal::None) {
        TellRefusal(hwnd, textbox::NoticeOf(refusal, textbox::Source::Other));
        return 0;
      }
      break;
    }
    case WM_CONTEXTMENU:
      OnLineEditMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    default:
      break;
  }
  return ::CallWindowProcW(g_systemEdit.proc, hwnd, message, wParam, lParam);
}

}  // namespace

// ---- the class ----------------------------------------------------------------------

namespace {

TextBox* BoxOf(HWND hwnd) {
  if (hwnd == nullptr || g_systemEdit.proc == nullptr) return nullptr;
  if (::GetClassLongPtrW(hwnd, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&TextBoxProc)) return nullptr;
  return reinterpret_cast<TextBox*>(::GetWindowLongPtrW(hwnd, g_systemEdit.BoxSlot()));
}

void ReportNoSpace(HWND hwnd) {
  ::MessageBeep(MB_ICONHAND);
  ::SendMessageW(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), EN_ERRSPACE),
                 reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK TextBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<TextBox*>(::GetWindowLongPtrW(hwnd, g_systemEdit.BoxSlot()));
  if (message == WM_NCCREATE && box == nullptr) {
    const auto& create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if ((create.style & ES_MULTILINE) != 0) {
      box = new (std::nothrow) TextBox(hwnd, static_cast<DWORD>(create.style));
      if (box == nullptr) return FALSE;
      ::SetWindowLongPtrW(hwnd, g_systemEdit.BoxSlot(), reinterpret_cast<LONG_PTR>(box));
    }
  }
  if (box == nullptr) return LineEditProc(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, g_systemEdit.BoxSlot(), 0);
    delete box;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // Screen readers read the box through an object of its own.
  LRESULT answer = 0;
  if (message == WM_GETOBJECT && AnswerTextBoxObject(hwnd, wParam, lParam, answer)) return answer;
  // A text that cannot be held is refused and the box keeps what it had: nothing may
  // leave a window procedure as an exception.
  try {
    answer = box->OnMessage(message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    ReportNoSpace(hwnd);
  } catch (const std::length_error&) {
    ReportNoSpace(hwnd);
  }
  return answer;
}

}  // namespace

void RegisterTextBoxClass() {
  static const bool registered = [] {
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof edit;
    if (!::GetClassInfoExW(nullptr, L"Edit", &edit)) return false;
    g_systemEdit.proc = edit.lpfnWndProc;
    g_systemEdit.extraBytes = edit.cbWndExtra;
    edit.lpfnWndProc = &TextBoxProc;
    edit.hInstance = ResourceInstance();
    edit.cbWndExtra += static_cast<int>(2 * sizeof(LONG_PTR));
    // A class of the executable's own: the edits of other modules (the common
    // dialogs') stay the system's. Double clicks select words.
    edit.style = (edit.style & ~CS_GLOBALCLASS) | CS_DBLCLKS;
    edit.lpszClassName = L"Edit";
    return ::RegisterClassExW(&edit) != 0;
  }();
  (void)registered;
}

bool IsTextBox(HWND hwnd) { return BoxOf(hwnd) != nullptr; }

std::optional<std::string_view> TextBoxText(HWND hwnd) {
  const TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return std::nullopt;
  return box->Text();
}

std::optional<std::size_t> TextBoxSize(HWND hwnd) {
  const TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return std::nullopt;
  return static_cast<std::size_t>(box->Model().Size());
}

std::optional<std::string_view> TextBoxPart(HWND hwnd, std::size_t from, std::size_t to, std::string& copy) {
  const TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return std::nullopt;
  return box->Model().TextPart(static_cast<int>(std::min<std::size_t>(from, INT_MAX)),
                               static_cast<int>(std::min<std::size_t>(to, INT_MAX)), copy);
}

bool SetTextBoxText(HWND hwnd, std::string_view gbk) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->SetText(gbk);
  return true;
}

bool AdoptTextBoxText(HWND hwnd, std::string&& gbk) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->AdoptText(std::move(gbk));
  return true;
}

bool TakeTextBoxChange(HWND hwnd, int& at, int& removed, int& inserted) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  const textbox::Model::Change change = box->TakeChange();
  at = change.at;
  removed = change.removed;
  inserted = change.inserted;
  return true;
}

bool ReplaceTextBoxRange(HWND hwnd, int from, int to, std::string_view gbk) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->ReplaceRange(from, to, gbk);
  return true;
}

bool SetTextBoxSel(HWND hwnd, int start, int end, bool noScroll) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->SetSel(start, end, noScroll);
  return true;
}

bool GetTextBoxSel(HWND hwnd, int& start, int& end) {
  const TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  std::tie(start, end) = box->GetSel();
  return true;
}

bool SetTextBoxMarks(HWND hwnd, textbox::MarkKind kind, textbox::MarkRanges ranges) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->SetMarks(kind, std::move(ranges));
  return true;
}

bool ReplaceTextBoxMarks(HWND hwnd, textbox::MarkKind kind, int from, int to, textbox::MarkRanges ranges) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->ReplaceMarks(kind, from, to, std::move(ranges));
  return true;
}

bool TextBoxMarks(HWND hwnd, textbox::MarkKind kind, textbox::MarkRanges& marks) {
  const TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  marks = box->Marks(kind);
  return true;
}

bool ScrollTextBoxToShow(HWND hwnd, int pos) {
  TextBox* box = BoxOf(hwnd);
  if (box == nullptr) return false;
  box->ScrollToShow(pos);
  return true;
}

}  // namespace win32
