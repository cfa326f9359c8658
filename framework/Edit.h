// CEdit: an edit control (single-line or multi-line, as its template says).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/Wnd.h"
#include "framework/text/TextBoxModel.h"

class CEdit : public CWnd {
 public:
  using CWnd::CWnd;

  // Selects from `start` to `end` (byte offsets in the code-page text); -1 as end
  // selects to the end of the text (EM_SETSEL).
  void SetSel(int start, int end, bool noScroll = false);
  // Start and end of the selection (EM_GETSEL).
  void GetSel(int& start, int& end) const;
  // Scrolls the caret into view (EM_SCROLLCARET).
  void ScrollCaret();
  // Limits what the user can type to `maxChars` characters (EM_LIMITTEXT).
  void LimitText(int maxChars);
  // EM_CANUNDO and EM_UNDO.
  bool CanUndo() const;
  bool Undo();
  // The program's write of a part of the text: the same as SetWindowText of the text
  // with bytes [from, to) (clamped to it, in either order) replaced by `text` - the
  // caret at the start, nothing to undo, no EN_CHANGE from a multi-line edit, one at
  // once from a single-line edit - but a multi-line edit lays out only the lines the
  // part touches. A conversion that changed only a part of its result hands it over
  // this way.
  void ReplaceText(int from, int to, const std::string& text);
  // The program's write of a whole text that it hands over: the same as SetWindowText
  // of it, but a multi-line edit keeps the string itself instead of a copy (a text of
  // megabytes is then held once). A conversion's new output goes to its box this way.
  void AdoptText(std::string&& text);
  // The edit's text, as GetWindowText reads it: the program's multi-line box gives its
  // own, without a copy, valid until its text changes; any other edit's is copied into
  // `copy`, and valid while that is.
  std::string_view TextView(std::string& copy) const;
  // The length of the text in bytes, and bytes [from, to) of it (clamped). The
  // program's box answers without a pass over its text: it keeps it in two pieces
  // around the place of the last edit, which TextView joins. The part is in place
  // where it lies in one piece (valid until the box changes), else copied into `copy`.
  std::size_t TextSize() const;
  std::string_view TextPart(std::size_t from, std::size_t to, std::string& copy) const;
  // What changed in the program's multi-line box since the last call, the program's
  // writes too: bytes [at, at + removed) of its text as it was then are [at, at +
  // inserted) now (all zero: nothing). A copy of the text is brought up to date with
  // it, without comparing the two. None for any other edit, which does not keep it.
  struct Change {
    int at = 0;
    int removed = 0;
    int inserted = 0;
  };
  std::optional<Change> TakeChange();

  // The program's multi-line box only (any other edit ignores these):
  // Marks over its text (framework/text/TextBoxModel.h), drawn by their kind without
  // touching the caret, the selection or the text: those of `kind` become `ranges`
  // (byte offsets), or those that lie in or overlap [from, to) become `ranges`.
  void SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges);
  void ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges);
  std::vector<std::pair<int, int>> GetMarks(textbox::MarkKind kind) const;
  // Scrolls the line of `pos` into view (where a mark is), the caret left where it is.
  void ScrollToShow(int pos);
};
