// The edits of the Win32 backend: a window class of the program's own.
//
// The class is registered in the executable under the name "Edit", made from the
// system's edit class (a superclass), so the dialog manager creates the edits of the
// compiled templates from it: an edit with ES_MULTILINE becomes one of our boxes, a
// view of the text-box model and its controller (framework/text); any other edit stays
// the system's, its messages going to the system's edit procedure, but for what the
// framework decides for every edit (textbox::Controller's rules): EM_LIMITTEXT counts
// the bytes of the code-page text, a typed key past it beeps and a paste past it is
// refused whole with the message; and the context menu is the framework's. The
// resource script stays as it is, and a box is an "Edit" to everything that asks (the
// dialog manager, the framework, the test driver), answering the edit messages that
// the program and the framework send.
//
// The framework reaches a box's text and selection in the program's own GBK bytes
// through the functions below, without the UTF-16 round trip that a window message
// costs on a text of megabytes.
#pragma once

#include "framework/win32/Win32.h"

#include <optional>
#include <string>
#include <string_view>

#include "framework/text/TextBoxModel.h"

namespace win32 {

// Registers the class once; the dialogs call it before they create their controls.
void RegisterTextBoxClass();

// Whether `hwnd` is one of our multi-line boxes.
bool IsTextBox(HWND hwnd);

// Each of these does nothing and returns false (or nothing) when `hwnd` is no box.
// The box's text, as the program reads it back, in one piece (valid until it changes).
std::optional<std::string_view> TextBoxText(HWND hwnd);
// Its length, and bytes [from, to) of it (clamped), without joining its two pieces
// (CEdit::TextPart).
std::optional<std::size_t> TextBoxSize(HWND hwnd);
std::optional<std::string_view> TextBoxPart(HWND hwnd, std::size_t from, std::size_t to, std::string& copy);
// The program's write: no EN_CHANGE, the caret at the start, nothing to undo. A text
// that cannot be held throws std::bad_alloc, as any allocation of the program's does.
bool SetTextBoxText(HWND hwnd, std::string_view gbk);
// The same write of a text that the box keeps instead of a copy; `gbk` is taken only
// when `hwnd` is a box.
bool AdoptTextBoxText(HWND hwnd, std::string&& gbk);
// The program's write of a part: bytes [from, to) (clamped to the text, in either
// order) replaced by `gbk`, as SetTextBoxText of the whole result would leave the box,
// but laying out only the lines the part touches.
bool ReplaceTextBoxRange(HWND hwnd, int from, int to, std::string_view gbk);
// What changed in the text since the last call (CEdit::TakeChange).
bool TakeTextBoxChange(HWND hwnd, int& at, int& removed, int& inserted);
// The selection in byte offsets, as CEdit speaks it (-1 as end: to the end).
bool SetTextBoxSel(HWND hwnd, int start, int end, bool noScroll);
bool GetTextBoxSel(HWND hwnd, int& start, int& end);
// Its marks, and the line of `pos` scrolled into view (CEdit's).
bool SetTextBoxMarks(HWND hwnd, textbox::MarkKind kind, textbox::MarkRanges ranges);
bool ReplaceTextBoxMarks(HWND hwnd, textbox::MarkKind kind, int from, int to, textbox::MarkRanges ranges);
bool ScrollTextBoxToShow(HWND hwnd, int pos);
bool TextBoxMarks(HWND hwnd, textbox::MarkKind kind, textbox::MarkRanges& marks);

}  // namespace win32
