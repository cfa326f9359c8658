/*
 * Reads one box's caret or selection as a byte range, and marks in the other box the range its
 * caller derives from that, with separate mark kinds for carets and selections.
 */
#include "ui/CodesLink.h"

#include "framework/text/TextBoxModel.h"

namespace {

// Boxes hold less than 1 GiB, so their offsets fit the edit's.
int Offset(std::size_t offset) { return static_cast<int>(offset); }

void ClearMarks(CEdit box) {
  box.SetMarks(textbox::MarkKind::Linked, {});
  box.SetMarks(textbox::MarkKind::AtCaret, {});
}

}  // namespace

LinkSource LinkSourceOf(CEdit box, std::size_t size) {
  int start = 0;
  int end = 0;
  box.GetSel(start, end);
  LinkSource source{static_cast<std::size_t>(start), static_cast<std::size_t>(end), start == end};
  if (source.to < source.from) source.to = source.from;
  // No character follows a caret at the end: with size 5 and caret 5, `from` becomes 4 while `to`
  // stays 5.
  if (source.atCaret && source.from == size && size > 0) source.from = size - 1;
  return source;
}

void ShowLink(CEdit box, CEdit other, bool atCaret, std::size_t from, std::size_t to) {
  ClearMarks(box);
  const textbox::MarkKind kind = atCaret ? textbox::MarkKind::AtCaret : textbox::MarkKind::Linked;
  // Each kind is set separately, so the unused one is emptied or an earlier link would stay
  // visible.
  other.SetMarks(atCaret ? textbox::MarkKind::Linked : textbox::MarkKind::AtCaret, {});
  if (from < to) {
    other.SetMarks(kind, {{Offset(from), Offset(to)}});
    other.ScrollToShow(Offset(from));
  } else {
    other.SetMarks(kind, {});
  }
}

void ClearLink(CEdit box, CEdit other) {
  ClearMarks(box);
  ClearMarks(other);
}
