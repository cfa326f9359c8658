// What the File and Edit menus ask of the page that is showing when it takes a text:
// the two text pages (CTextPage) and the coding page (CCodingPage).
#pragma once

#include <string>
#include <string_view>

class CDialog;
class CWnd;

class TextPageCommands {
 public:
  // The page shows the shared text (it is turned to, or New emptied it).
  virtual void ReloadFromSharedText() = 0;
  // Open and Paste: `text` becomes the page's whole input, converted whole.
  virtual void SetInputText(std::string text) = 0;
  // What Save writes: the page's output as it is to be kept, valid until its box
  // changes, or a copy in `storage`.
  virtual std::string_view SavedOutput(std::string& storage) const = 0;
  // Copy: that output on the clipboard, with `owner` as the clipboard's owner.
  virtual void CopyOutput(CWnd* owner) = 0;
  // The page itself, whose boxes (1009 and 1010) Undo reaches.
  virtual CDialog& Page() = 0;

 protected:
  ~TextPageCommands() = default;
};
