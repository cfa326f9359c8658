#include "framework/text/TextBoxController.h"

#include <algorithm>

#include "res/resource.h"

namespace textbox {
namespace {

bool Has(unsigned modifiers, unsigned bit) { return (modifiers & bit) != 0; }

// What a key does, decided in one place for TakesKey and AddKey.
struct Action {
  enum Kind { None, Move, Backspace, Delete, Run, Type } kind = None;
  textbox::Motion motion = textbox::Motion::CharLeft;
  bool word = false;  // Ctrl+Backspace, Ctrl+Delete: to the word's edge
  Command command = Command::None;
  std::string_view text;
};

Action Do(Action::Kind kind, bool word = false) {
  Action action;
  action.kind = kind;
  action.word = word;
  return action;
}
Action MoveBy(textbox::Motion motion) {
  Action action = Do(Action::Move);
  action.motion = motion;
  return action;
}
Action Run(Command command) {
  Action action = Do(Action::Run);
  action.command = command;
  return action;
}
Action TypeText(std::string_view text) {
  Action action = Do(Action::Type);
  action.text = text;
  return action;
}

// The keys of an edit on Windows, which the program's users know: the arrows, Home,
// End and the page keys move the caret (with Shift extending the selection, with Ctrl
// by words or to the text's ends); Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z (Shift
// held or not, as the edit reads them from their control characters), and Ctrl+Insert,
// Shift+Insert and Shift+Delete. With Alt a key is the menu bar's.
Action ActionOf(Key key, unsigned modifiers, bool readOnly, bool wantReturn) {
  using M = textbox::Motion;
  const bool ctrl = Has(modifiers, kCtrl);
  const bool shift = Has(modifiers, kShift);
  if (Has(modifiers, kAlt)) return {};
  switch (key) {
    case Key::Left: return MoveBy(ctrl ? M::WordLeft : M::CharLeft);
    case Key::Right: return MoveBy(ctrl ? M::WordRight : M::CharRight);
    case Key::Up: return MoveBy(M::LineUp);
    case Key::Down: return MoveBy(M::LineDown);
    case Key::PageUp: return MoveBy(M::PageUp);
    case Key::PageDown: return MoveBy(M::PageDown);
    case Key::Home: return MoveBy(ctrl ? M::TextStart : M::LineStart);
    case Key::End: return MoveBy(ctrl ? M::TextEnd : M::LineEnd);
    case Key::Backspace: return Do(Action::Backspace, ctrl);
    case Key::Delete:
      if (shift && !ctrl) return Run(Command::Cut);
      return Do(Action::Delete, ctrl);
    case Key::Insert:
      if (ctrl) return Run(Command::Copy);
      if (shift) return Run(Command::Paste);
      return {};
    case Key::Enter:
      // Without ES_WANTRETURN, Enter is the dialog's default button; Ctrl+Enter breaks
      // the line.
      if (readOnly || (!wantReturn && !ctrl)) return {};
      return TypeText("\r\n");
    case Key::Tab:
      // Tab goes to the next control; Ctrl+Tab types a tab.
      if (readOnly || !ctrl) return {};
      return TypeText("\t");
    case Key::A: return ctrl ? Run(Command::SelectAll) : Action{};
    case Key::C: return ctrl ? Run(Command::Copy) : Action{};
    case Key::V: return ctrl ? Run(Command::Paste) : Action{};
    case Key::X: return ctrl ? Run(Command::Cut) : Action{};
    case Key::Z: return ctrl ? Run(Command::Undo) : Action{};
  }
  return {};
}

// Control characters are keys (Backspace, Enter, Tab, the shortcuts), which come as
// keys, and type nothing as text. GBK's trail bytes are never below 0x40 nor 0x7F, so
// the bytes can be looked at one by one.
bool IsTypable(std::string_view gbk) {
  return !gbk.empty() && std::all_of(gbk.begin(), gbk.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
  });
}

Response NotTaken() {
  Response response;
  response.taken = false;
  return response;
}

}  // namespace

std::vector<MenuItem> EditMenu(const EditState& state) {
  const bool editable = !state.readOnly;
  return {
      {Command::Undo, IDS_EDIT_MENU_UNDO, editable && state.canUndo},
      {},
      {Command::Cut, IDS_EDIT_MENU_CUT, editable && state.selected},
      {Command::Copy, IDS_EDIT_MENU_COPY, state.selected},
      {Command::Paste, IDS_EDIT_MENU_PASTE, editable && state.clipboardHasText},
      {Command::Delete, IDS_EDIT_MENU_DELETE, editable && state.selected},
      {},
      {Command::SelectAll, IDS_EDIT_MENU_SELECT_ALL, !state.empty},
  };
}

Notice NoticeOf(Refusal refusal, Source source) {
  switch (refusal) {
    case Refusal::None: return {};
    case Refusal::Limit:
      if (source == Source::Key) return {true, 0};
      return {false, IDS_TEXT_BOX_LIMIT};
    case Refusal::TooLarge: return {false, IDS_TEXT_BOX_TOO_LARGE};
  }
  return {};
}

bool ChangesNothing(const Update& update) {
  return !update.textChanged && !update.caretMoved && !update.scrolled && !update.linesChanged &&
         !update.marksChanged && update.refused == Refusal::None && update.firstLine >= update.endLine;
}

Refusal CheckLimit(int limit, std::size_t bytes) {
  return limit > 0 && bytes > static_cast<std::size_t>(limit) ? Refusal::Limit : Refusal::None;
}

// ---- the keyboard -----------------------------------------------------------------

bool Controller::TakesKey(Key key, unsigned modifiers) const {
  return ActionOf(key, modifiers, m_model->ReadOnly(), m_wantReturn).kind != Action::None;
}

Response Controller::AddKey(Key key, unsigned modifiers) {
  const Action action = ActionOf(key, modifiers, m_model->ReadOnly(), m_wantReturn);
  switch (action.kind) {
    case Action::None: return NotTaken();
    case Action::Move: {
      Response response;
      response.update = m_model->Move(action.motion, Has(modifiers, kShift));
      return response;
    }
    case Action::Backspace: return Edit(m_model->Backspace(action.word), Source::Key);
    case Action::Delete: return Edit(m_model->Delete(action.word), Source::Key);
    case Action::Run: return Choose(action.command);
    case Action::Type: return Edit(m_model->Type(action.text), Source::Key);
  }
  return NotTaken();
}

Response Controller::AddText(std::string_view gbk, Source source) {
  if (m_model->ReadOnly() || !IsTypable(gbk)) return NotTaken();
  return Edit(m_model->Type(gbk), source);
}

Response Controller::Edit(const Update& update, Source source) const {
  Response response;
  response.update = update;
  response.notice = NoticeOf(update.refused, source);
  return response;
}

// ---- the clipboard ----------------------------------------------------------------

Response Controller::Paste(std::string_view gbk) { return Edit(m_model->Paste(gbk), Source::Other); }

Response Controller::PasteTooLarge() {
  Update refused;
  refused.refused = Refusal::TooLarge;
  return Edit(refused, Source::Other);
}

Response Controller::Copy() const {
  Response response;
  std::string selected = m_model->SelectedText();
  if (!selected.empty()) response.copy = std::move(selected);
  return response;
}

Response Controller::Cut() {
  std::string cut;
  Response response = Edit(m_model->Cut(cut), Source::Other);
  if (!cut.empty()) response.copy = std::move(cut);
  return response;
}

Response Controller::AskToPaste() const {
  Response response;
  response.paste = !m_model->ReadOnly();
  return response;
}

Response Controller::Undo() {
  // The user's Undo; the program's (EM_UNDO) is the model's own and works on any box.
  if (m_model->ReadOnly()) return {};
  return Edit(m_model->Undo(), Source::Other);
}

// ---- the mouse --------------------------------------------------------------------

Response Controller::AddMousePress(int row, int x, unsigned modifiers) {
  Response response;
  response.update = m_model->ClickAt(m_model->TopLine() + row, x + m_model->ScrollX(), Has(modifiers, kShift));
  m_dragging = true;
  m_dragRow = row;
  m_dragX = x;
  return response;
}

Response Controller::AddDoubleClick(int row, int x) {
  Response response = AddMouseRelease();
  response.update = m_model->SelectWordAt(m_model->TopLine() + row, x + m_model->ScrollX());
  return response;
}

Response Controller::AddMouseMove(int row, int x) {
  if (!m_dragging) return {};
  m_dragRow = row;
  m_dragX = x;
  const int rows = std::max(1, m_model->VisibleLines());
  const bool outside = row < 0 || row >= rows;
  // The selection goes to the edge of the box; the timer scrolls it on from there.
  Response response = DragTo(std::clamp(row, 0, rows - 1), x);
  if (outside != m_timerRunning) {
    m_timerRunning = outside;
    response.timer = outside ? Timer::Start : Timer::Stop;
  }
  return response;
}

Response Controller::AddDragTimer() {
  const int rows = std::max(1, m_model->VisibleLines());
  if (!m_dragging || (m_dragRow >= 0 && m_dragRow < rows)) {
    Response response;
    m_timerRunning = false;
    response.timer = Timer::Stop;
    return response;
  }
  // One line beyond the box each time: the model scrolls by that line and selects to
  // the edge.
  return DragTo(m_dragRow < 0 ? -1 : rows, m_dragX);
}

Response Controller::AddMouseRelease() {
  Response response;
  m_dragging = false;
  if (m_timerRunning) {
    m_timerRunning = false;
    response.timer = Timer::Stop;
  }
  return response;
}

Response Controller::DragTo(int row, int x) {
  Response response;
  response.update = m_model->DragTo(m_model->TopLine() + row, x + m_model->ScrollX());
  return response;
}

// ---- the context menu -------------------------------------------------------------

std::vector<MenuItem> Controller::ContextMenu(bool clipboardHasText) const {
  const auto [from, to] = m_model->Selection();
  EditState state;
  state.readOnly = m_model->ReadOnly();
  state.canUndo = m_model->CanUndo();
  state.selected = from != to;
  state.empty = m_model->Size() == 0;
  state.clipboardHasText = clipboardHasText;
  return EditMenu(state);
}

Response Controller::Choose(Command command) {
  switch (command) {
    case Command::None: return NotTaken();
    case Command::Undo: return Undo();
    case Command::Cut: return Cut();
    case Command::Copy: return Copy();
    case Command::Paste: return AskToPaste();
    case Command::Delete: return Edit(m_model->DeleteSelection(), Source::Other);
    case Command::SelectAll: {
      Response response;
      response.update = m_model->SelectAll();
      return response;
    }
  }
  return NotTaken();
}

}  // namespace textbox
