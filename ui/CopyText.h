// Puts a text on the clipboard as plain text, unchanged (no line-end translation).
#pragma once

#include <string>

class CWnd;

void CopyTextToClipboard(CWnd* owner, const std::string& text);
