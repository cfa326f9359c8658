// What a screen reader is told about a window beyond what its kind of control says.
#pragma once

#include <string>

class CWnd;

// Tells screen readers that `wnd`, a notifying static text that draws itself, is a
// link: it is read as a link with `text` (code-page bytes) as its name and `url` as
// its description, and its action is a click.
void SetAccessibleLink(CWnd& wnd, const std::string& text, const std::string& url);
