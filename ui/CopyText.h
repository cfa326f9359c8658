// Puts a text on the clipboard as plain text, unchanged (no line-end translation).
#pragma once

#include <string_view>

class CWnd;

void CopyTextToClipboard(CWnd* owner, std::string_view text);
