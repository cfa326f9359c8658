// Putting a text on the clipboard, shared by every Copy button and the Copy command.
#include "ui/CopyText.h"

#include "framework/Clipboard.h"

void CopyTextToClipboard(CWnd* owner, std::string_view text) {
  // In one step: the clipboard is never left empty, and when it cannot be opened it
  // keeps what it held.
  CClipboard::ReplaceWithText(owner, text);
}
