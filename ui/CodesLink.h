// The link between characters and their codes as a page's two boxes show it (the
// character-code page, the coding page): the user moved the caret or the selection in
// one box, and the other marks what belongs to it.
#pragma once

#include <cstddef>

#include "framework/Edit.h"

// What a link starts from in `box`, `size` bytes long: its selection [from, to), or for
// a caret (`atCaret`) the place of the character after it (from == to); at the end, the
// last byte of the one before.
struct LinkSource {
  std::size_t from = 0;
  std::size_t to = 0;
  bool atCaret = true;
};
LinkSource LinkSourceOf(CEdit box, std::size_t size);

// `box`, where the user moved, shows no link; `other` marks [from, to): what belongs to
// the character at the caret (a light tint) or to the selection (the lighter selection
// colour), scrolled into view. An empty range marks nothing.
void ShowLink(CEdit box, CEdit other, bool atCaret, std::size_t from, std::size_t to);
// Neither box shows a link.
void ClearLink(CEdit box, CEdit other);
