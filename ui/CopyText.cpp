// Putting a text on the clipboard, shared by every Copy button and the Copy command.
#include "ui/CopyText.h"

#include "framework/Clipboard.h"

void CopyTextToClipboard(CWnd* owner, const std::string& text) {
  // The clipboard is open for the lifetime of `clipboard` and closed again however
  // this returns.
  CClipboard clipboard(owner);
  if (!clipboard.IsOpen()) return;
  clipboard.Empty();
  clipboard.SetText(text);
}
