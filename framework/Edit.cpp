// CEdit, written once over the backend's edit (framework/backend/Backend.h). A single-line
// edit takes the program's writes as SetWindowText does, with its change reported at
// once; a multi-line edit, the program's own box, takes a part or a whole text without
// a copy and reports nothing.
#include "framework/Edit.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/Clipboard.h"
#include "framework/WinApp.h"
#include "framework/backend/Backend.h"
#include "framework/text/TextBoxController.h"
#include "framework/text/TextBoxModel.h"

namespace {

backend::Window* Native(const CWnd* wnd) { return backend::WindowOf(wnd->m_hWnd); }

backend::Edit* EditOf(const CWnd* wnd) {
  backend::Window* window = Native(wnd);
  return window != nullptr ? window->AsEdit() : nullptr;
}

// The program's box, which keeps the program's bytes: a multi-line edit.
backend::Edit* BoxOf(const CWnd* wnd) {
  backend::Window* window = Native(wnd);
  return window != nullptr && (window->Style() & ES_MULTILINE) != 0 ? window->AsEdit() : nullptr;
}

}  // namespace

void CEdit::SetSel(int start, int end, bool noScroll) {
  if (backend::Edit* edit = EditOf(this)) edit->SetSel(start, end, noScroll);
}

void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (backend::Edit* edit = EditOf(this)) std::tie(start, end) = edit->Selection();
}

void CEdit::ScrollCaret() {
  if (backend::Edit* edit = EditOf(this)) edit->ScrollCaret();
}

void CEdit::LimitText(int maxChars) {
  if (backend::Edit* edit = EditOf(this)) edit->LimitText(maxChars);
}

bool CEdit::CanUndo() const {
  backend::Edit* edit = EditOf(this);
  return edit != nullptr && edit->CanUndo();
}

bool CEdit::Undo() {
  backend::Edit* edit = EditOf(this);
  return edit != nullptr && edit->Undo();
}

void CEdit::ReplaceText(int from, int to, const std::string& text) {
  if (backend::Edit* box = BoxOf(this)) {
    box->ReplaceText(from, to, text);
  } else if (EditOf(this) != nullptr) {
    SetWindowText(textbox::WithRangeReplaced(GetWindowText(), from, to, text));
  }
}

void CEdit::AdoptText(std::string&& text) {
  if (backend::Edit* box = BoxOf(this)) {
    box->AdoptText(std::move(text));
  } else {
    SetWindowText(text);
  }
}

std::string_view CEdit::TextView(std::string& copy) const {
  if (backend::Edit* edit = EditOf(this)) return edit->TextView(copy);
  copy = GetWindowText();
  return copy;
}

std::size_t CEdit::TextSize() const {
  if (backend::Edit* edit = EditOf(this)) return edit->TextSize();
  return GetWindowText().size();
}

std::string_view CEdit::TextPart(std::size_t from, std::size_t to, std::string& copy) const {
  if (backend::Edit* edit = EditOf(this)) return edit->TextPart(from, to, copy);
  copy = GetWindowText();
  to = std::min(to, copy.size());
  from = std::min(from, to);
  copy = copy.substr(from, to - from);
  return copy;
}

std::optional<CEdit::Change> CEdit::TakeChange() {
  backend::Edit* edit = EditOf(this);
  const std::optional<backend::Edit::Change> change = edit != nullptr ? edit->TakeChange() : std::nullopt;
  if (!change) return std::nullopt;
  return Change{change->at, change->removed, change->inserted};
}

void CEdit::SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges) {
  if (backend::Edit* box = BoxOf(this)) box->SetMarks(kind, std::move(ranges));
}

void CEdit::ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges) {
  if (backend::Edit* box = BoxOf(this)) box->ReplaceMarks(kind, from, to, std::move(ranges));
}

std::vector<std::pair<int, int>> CEdit::GetMarks(textbox::MarkKind kind) const {
  backend::Edit* box = BoxOf(this);
  return box != nullptr ? box->Marks(kind) : std::vector<std::pair<int, int>>();
}

void CEdit::ScrollToShow(int pos) {
  if (backend::Edit* box = BoxOf(this)) box->ScrollToShow(pos);
}

// ---- what every edit's view does with the user's input ---------------------------------

void TellRefusal(const backend::Window& edit, const textbox::Notice& notice) {
  if (notice.beep) backend::Beep();
  if (notice.message != 0) {
    CWnd(edit.Handle()).MessageBox(LoadResourceString(notice.message), nullptr, MB_OK | MB_ICONWARNING);
  }
}

void RespondToEdit(const backend::Window& edit, textbox::Controller& controller, const textbox::Response& response,
                   const std::function<void(const textbox::Update&)>& show) {
  // The clipboard as the framework has it (framework/Clipboard.h): the box's bytes go
  // out exactly, beside the text other programs read, and come back so.
  if (response.copy) CClipboard::ReplaceWithText(nullptr, *response.copy);
  if (!textbox::ChangesNothing(response.update)) show(response.update);
  TellRefusal(edit, response.notice);
  if (!response.paste) return;
  // The clipboard's text lands as it is, its line breaks and bytes as they come;
  // nothing, when it holds no text.
  textbox::Response pasted;
  try {
    std::optional<std::string> text;
    {
      CClipboard clipboard(nullptr);
      if (clipboard.IsOpen()) text = clipboard.GetText();
    }
    if (!text) return;
    pasted = controller.Paste(*text);
  } catch (const std::bad_alloc&) {
    pasted = controller.PasteTooLarge();
  }
  RespondToEdit(edit, controller, pasted, show);
}
