// The Edit menu of the main window: Undo, Cut, Copy and Paste on the text page that is
// showing. They work on whole texts: Copy and Cut take the page's whole output, Paste
// replaces its whole input, whatever is selected in the boxes.
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "framework/Clipboard.h"
#include "framework/Edit.h"
#include "res/resource.h"
#include "ui/MainDlg.h"

void CMainDlg::OnEditUndo() {
  TextPageCommands* page = ShowingTextPage();
  if (page == nullptr) return;
  for (int id : {IDC_INPUT, IDC_OUTPUT}) {
    CEdit edit(page->Page().GetDlgItem(id));
    if (edit.CanUndo()) edit.Undo();
  }
}

void CMainDlg::OnEditCut() {
  // With the number-base page showing there is nothing to cut, and the shared text
  // is kept: emptying it would throw away text that went nowhere.
  if (ShowingTextPage() == nullptr) return;
  OnEditCopy();
  OnFileNew();
}

void CMainDlg::OnEditCopy() {
  TextPageCommands* page = ShowingTextPage();
  if (page == nullptr) return;
  page->CopyOutput(this);
}

void CMainDlg::OnEditPaste() {
  TextPageCommands* page = ShowingTextPage();
  if (page == nullptr) return;
  std::string text;
  {
    // Open only while the text is taken; closed again however this block is left.
    CClipboard clipboard(this);
    if (!clipboard.IsOpen()) return;
    // A clipboard with no text (a picture) empties the input.
    if (std::optional<std::string> pasted = clipboard.GetText()) text = std::move(*pasted);
  }
  page->SetInputText(std::move(text));
}
