// The test driver on the null backend: what a person does, handed to the framework as
// the input events a toolkit would hand it (framework/DialogManager.h), the edits'
// keys to their model. A key goes where a dialog's key goes: the dialog's own keys
// first (Tab, Ctrl+Tab, the arrows of a radio group or a row of tabs), then the control
// with the focus, then the dialog (Enter, Escape, Space on a button).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/DialogManager.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/null/Backend.h"
#include "framework/testing/Controls.h"
#include "framework/testing/Driver.h"
#include "framework/text/Gbk.h"
#include "framework/text/TextBoxController.h"

using nullbackend::Window;
using nullbackend::WindowKind;
namespace dm = dialogmanager;

namespace {

// The cast is unchecked and relies on the backend's windows all being of this class. Null stays
// null.
Window* Native(backend::Window* window) { return static_cast<Window*>(window); }

Window* Reachable(const CWnd& dialog, int id, const char* action) {
  return Native(ReachableControl(dialog, id, action));
}

// The keys of the driver in the dialog manager's terms, where they are a dialog's.
std::optional<std::pair<dm::Key, unsigned>> DialogKeyOf(Key key) {
  switch (key) {
    case Key::Tab: return {{dm::Key::Tab, 0}};
    case Key::ShiftTab: return {{dm::Key::Tab, dm::kShift}};
    case Key::CtrlTab: return {{dm::Key::Tab, dm::kCtrl}};
    case Key::CtrlShiftTab: return {{dm::Key::Tab, dm::kCtrl | dm::kShift}};
    case Key::CtrlPageDown: return {{dm::Key::PageDown, dm::kCtrl}};
    case Key::CtrlPageUp: return {{dm::Key::PageUp, dm::kCtrl}};
    case Key::Left: return {{dm::Key::Left, 0}};
    case Key::Right: return {{dm::Key::Right, 0}};
    case Key::Up: return {{dm::Key::Up, 0}};
    case Key::Down: return {{dm::Key::Down, 0}};
    case Key::Enter: return {{dm::Key::Enter, 0}};
    case Key::Escape: return {{dm::Key::Escape, 0}};
    case Key::Space: return {{dm::Key::Space, 0}};
    // Keys such as Backspace or Copy mean nothing to a dialog, so PressOn offers them to the
    // control alone.
    default: return std::nullopt;
  }
}

// The driver's keys as an edit's controller takes them (Space types its text).
std::optional<std::pair<textbox::Key, unsigned>> EditKeyOf(Key key) {
  using textbox::kCtrl;
  using textbox::kShift;
  using K = textbox::Key;
  // Tab and its variants are here too, because PressOn hands them to the edit when the dialog does
  // not take them.
  switch (key) {
    case Key::Enter: return {{K::Enter, 0}};
    case Key::Backspace: return {{K::Backspace, 0}};
    case Key::Delete: return {{K::Delete, 0}};
    case Key::Home: return {{K::Home, 0}};
    case Key::End: return {{K::End, 0}};
    case Key::Left: return {{K::Left, 0}};
    case Key::Right: return {{K::Right, 0}};
    case Key::Up: return {{K::Up, 0}};
    case Key::Down: return {{K::Down, 0}};
    case Key::ShiftHome: return {{K::Home, kShift}};
    case Key::ShiftEnd: return {{K::End, kShift}};
    case Key::ShiftLeft: return {{K::Left, kShift}};
    case Key::ShiftRight: return {{K::Right, kShift}};
    case Key::Tab: return {{K::Tab, 0}};
    case Key::ShiftTab: return {{K::Tab, kShift}};
    case Key::CtrlTab: return {{K::Tab, kCtrl}};
    case Key::CtrlShiftTab: return {{K::Tab, kCtrl | kShift}};
    case Key::CtrlPageDown: return {{K::PageDown, kCtrl}};
    case Key::CtrlPageUp: return {{K::PageUp, kCtrl}};
    case Key::SelectAll: return {{K::A, kCtrl}};
    case Key::Copy: return {{K::C, kCtrl}};
    case Key::Cut: return {{K::X, kCtrl}};
    case Key::Paste: return {{K::V, kCtrl}};
    case Key::Undo: return {{K::Z, kCtrl}};
    default: return std::nullopt;
  }
}

// An edit's key, as its controller takes it; false for a key it leaves to its dialog.
bool EditKey(nullbackend::Edit& edit, Key key) {
  textbox::Response response;
  // Space goes in as typed text, since it has no entry in EditKeyOf.
  if (key == Key::Space) {
    response = edit.Controller().AddText(" ", textbox::Source::Key);
  } else if (const auto editKey = EditKeyOf(key)) {
    response = edit.Controller().AddKey(editKey->first, editKey->second);
  } else {
    return false;
  }
  // A key that was not taken has no response to carry out. The false result lets PressOn offer
  // Enter, Escape or Space to the dialog.
  if (response.taken) edit.Do(response);
  return response.taken;
}

// A notifying static with an object of the program's attached takes the keys that
// its WM_KEYDOWN handler takes (the link: Enter and Space).
bool StaticKey(Window& control, Key key) {
  // 0 marks a key that is not passed on.
  const unsigned virtualKey = key == Key::Enter ? VK_RETURN : key == Key::Space ? VK_SPACE : 0;
  // Without an attached object there is no handler to ask.
  if (virtualKey == 0 || control.Attached() == nullptr) return false;
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = WindowMessage::KeyDown;
  message.key = virtualKey;
  // The result says whether the key was taken; if so, PressOn keeps it from the dialog, and Enter
  // on a link does not also act as the dialog's Enter.
  return RouteOwnMessage(control, message);
}

// Tab, the page keys and the arrows may go to the dialog before the control; Enter, Escape and
// Space go to it only after the control has declined them. Either way the queues are drained
// before returning, so the caller sees the key's full effect.
void PressOn(Window& focus, Key key) {
  const std::optional<std::pair<dm::Key, unsigned>> dialogKey = DialogKeyOf(key);
  // True for dialog keys other than the three that the control gets first.
  const bool seenFirst = dialogKey && dialogKey->first != dm::Key::Enter && dialogKey->first != dm::Key::Escape &&
                         dialogKey->first != dm::Key::Space;
  // The range test relies on the four arrows standing together in dm::Key, from Left to Down. An
  // arrow with a modifier does not count.
  const bool arrow = dialogKey && dialogKey->second == 0 && dialogKey->first >= dm::Key::Left &&
                     dialogKey->first <= dm::Key::Down;
  // Radio buttons and tabs leave their arrows to the dialog, which moves within the group or row.
  // Other controls keep them.
  const bool controlTakesArrows = focus.Kind() != WindowKind::RadioButton && focus.Kind() != WindowKind::Tab;
  // Down on a radio button goes to the dialog here. Down in an edit fails the arrow test and
  // reaches EditKey, which moves the caret. Tab in an edit is tried here and goes on to the edit
  // only if the dialog declines it.
  if (seenFirst && !(arrow && controlTakesArrows) && dm::AddKeyEvent(focus, dialogKey->first, dialogKey->second)) {
    nullbackend::ProcessEvents();
    return;
  }
  auto* edit = dynamic_cast<nullbackend::Edit*>(&focus);
  const bool taken = edit != nullptr ? EditKey(*edit, key) : StaticKey(focus, key);
  // The seenFirst test prevents a second offer: a Tab the dialog declined above, or an arrow that
  // belongs to the control, must not come back to it.
  if (!taken && dialogKey && !seenFirst) dm::AddKeyEvent(focus, dialogKey->first, dialogKey->second);
  nullbackend::ProcessEvents();
}

void RouteMouse(Window& control, unsigned code, const std::function<void()>& defaultProcessing = {}) {
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = code;
  message.flags = code == WindowMessage::LButtonDown ? MK_LBUTTON : 0;
  const CRect client = control.ClientRect();
  // The middle of the client area, in its own coordinates: a control 75 by 23 pixels gets the
  // point (37, 11).
  message.point = CPoint{(client.Width() - 1) / 2, (client.Height() - 1) / 2};
  RouteOwnMessage(control, message, defaultProcessing);
}

// For the other kinds Click leaves the focus where it was, so the control that has it hears no
// KillFocus.
bool TakesFocusOnClick(const Window& control) {
  switch (control.Kind()) {
    case WindowKind::PushButton:
    case WindowKind::RadioButton:
    case WindowKind::CheckBox:
    case WindowKind::Edit:
    case WindowKind::Tab:
    case WindowKind::List: return true;
    default: return false;
  }
}

// Where a command sits in a menu: the pull-down menus on the way, each with its place in
// its parent, and the item.
bool FindCommand(nullbackend::Menu& menu, unsigned id, std::vector<std::pair<nullbackend::Menu*, int>>& path,
                 nullbackend::Menu::Item*& found) {
  // A depth-first search. A pull-down goes onto the path before it is searched and comes off if
  // the command is not in it, so on success the path holds exactly the menus to open, outermost
  // first. A command directly in the bar leaves it empty.
  for (std::size_t i = 0; i < menu.m_items.size(); ++i) {
    nullbackend::Menu::Item& item = menu.m_items[i];
    if (item.popup) {
      // The position counts separators too, as it is the index among all the parent's items.
      path.emplace_back(item.popup.get(), static_cast<int>(i));
      if (FindCommand(*item.popup, id, path, found)) return true;
      path.pop_back();
    } else if (!item.separator && item.id == id) {
      // Points into the menu's own vector, so it holds only while no items are added to or removed
      // from that menu.
      found = &item;
      return true;
    }
  }
  return false;
}

// Null when the outermost window is not a dialog window. The call with :: takes a backend window,
// not a CWnd, and so is a different overload from this one.
nullbackend::DialogWindow* RootOf(const CWnd& dialog) {
  return dynamic_cast<nullbackend::DialogWindow*>(Native(::RootOf(backend::WindowOf(dialog.m_hWnd))));
}

}  // namespace

Driver::Driver(CWnd& dialog) : m_dialog(dialog) {}

void Driver::Type(int id, std::string_view text) {
  Window* control = Reachable(m_dialog, id, "Type");
  if (control == nullptr) return;
  // Focus rather than TabInto, so typing does not begin by selecting the text of a single-line
  // edit and replacing it.
  control->Focus();
  for (std::size_t at = 0; at < text.size();) {
    // A GBK character may take two bytes, which must reach the edit together.
    const std::size_t length = gbk::CharLength(text, at);
    const std::string_view character = text.substr(at, length);
    at += length;
    // In "a\r\nb" the \r is skipped and the \n presses Enter once. A lone \r still counts as
    // Enter.
    if (character == "\r" && at < text.size() && text[at] == '\n') continue;  // "\r\n" is one Enter
    // Asked again for each character because Tab or Enter may move the focus. Typing "ab\tcd" can
    // thus fill two fields, and stops if nothing has the focus any more.
    Window* focus = nullbackend::FocusWindow();
    if (focus == nullptr) return;
    if (character == "\r" || character == "\n") {
      PressOn(*focus, Key::Enter);
    } else if (character == "\t") {
      PressOn(*focus, Key::Tab);
    } else if (character == " ") {
      // Through PressOn, so that Space also works a button or a link when one of those has the
      // focus.
      PressOn(*focus, Key::Space);
    } else if (auto* edit = dynamic_cast<nullbackend::Edit*>(focus)) {
      // Marked as coming from a key. On a control that is no edit, an ordinary character is
      // ignored.
      edit->Do(edit->Controller().AddText(character, textbox::Source::Key));
    }
  }
  // Ordinary characters do not pass through PressOn, so what they queued is still waiting here.
  ProcessEvents();
}

void Driver::Press(int id, Key key) {
  Window* control = Reachable(m_dialog, id, "Press");
  if (control == nullptr) return;
  control->Focus();
  PressOn(*control, key);
}

void Driver::PressOnFocus(Key key) {
  Window* focus = nullbackend::FocusWindow();
  // The focus is one for the whole program, so it may lie in another window, such as a message box
  // over the dialog. Comparing the outermost windows also accepts a control in a page within the
  // same window.
  if (focus == nullptr || ::RootOf(focus) != ::RootOf(backend::WindowOf(m_dialog.m_hWnd))) {
    ADD_FAILURE() << "PressOnFocus: nothing in the dialog's window has the focus";
    return;
  }
  PressOn(*focus, key);
}

// The edit's menu is the controller's table; the item chosen is the controller's
// command, its change reported as the user's.
std::vector<Driver::MenuItem> Driver::ContextMenu(int id, unsigned choose) {
  // Filled with every item, enabled or not, so a test can check the menu without choosing
  // anything.
  std::vector<MenuItem> shown;
  auto* edit = dynamic_cast<nullbackend::Edit*>(Reachable(m_dialog, id, "ContextMenu"));
  if (edit == nullptr) {
    ADD_FAILURE() << "ContextMenu(" << id << "): no edit to show a menu";
    return shown;
  }
  edit->Focus();
  textbox::Controller& controller = edit->Controller();
  textbox::Command chosen = textbox::Command::None;
  // The controller is told whether the clipboard holds text; an image alone does not count.
  for (const textbox::MenuItem& item : controller.ContextMenu(nullbackend::TheClipboard().text.has_value())) {
    shown.push_back({item.textId != 0 ? LoadResourceString(item.textId) : std::string(), item.enabled});
    // 0 chooses nothing. A disabled item may be asked for but is not carried out, just as clicking
    // it would do nothing.
    if (choose != 0 && item.textId == choose && item.enabled) chosen = item.command;
  }
  // Also called with Command::None, so a menu closed without a choice takes the same path.
  edit->Do(controller.Choose(chosen));
  ProcessEvents();
  return shown;
}

bool Driver::HasFocus(int id) const {
  Window* control = Native(ControlOf(m_dialog, id, "HasFocus"));
  return control != nullptr && nullbackend::FocusWindow() == control;
}

void Driver::MoveCaretToEnd(int id) {
  auto* edit = dynamic_cast<nullbackend::Edit*>(Reachable(m_dialog, id, "MoveCaretToEnd"));
  if (edit == nullptr) {
    ADD_FAILURE() << "MoveCaretToEnd(" << id << "): not an edit control";
    return;
  }
  edit->Focus();
  // Moves the caret in the model directly, past the controller and Edit::Show, so the dialog gets
  // no notification from it.
  edit->Model().Move(textbox::Motion::TextEnd, false);
}

void Driver::Click(int id) {
  Window* control = Reachable(m_dialog, id, "Click");
  // A disabled control ignores the click without failing the test.
  if (control == nullptr || (control->Style() & WS_DISABLED) != 0) return;
  // The mouse comes to the control first, as it would under a hand.
  RouteMouse(*control, WindowMessage::MouseMove);
  // The focus moves before the button goes down, so the control that loses it handles KillFocus
  // before the click takes effect.
  if (TakesFocusOnClick(*control)) control->Focus();
  // The click itself is handed over as the default processing of the button message, not called
  // directly, which leaves an attached object's handler its place in front of it.
  RouteMouse(*control, WindowMessage::LButtonDown, [control] { dm::AddClickEvent(*control); });
  ProcessEvents();
}

void Driver::Hover(int id) {
  // Does not drain the queues: repaints the handler asks for wait for the next ProcessEvents.
  if (Window* control = Reachable(m_dialog, id, "Hover")) RouteMouse(*control, WindowMessage::MouseMove);
}

bool Driver::HandCursorOver(int id) const {
  Window* control = Native(ControlOf(m_dialog, id, "HandCursorOver"));
  const CWinApp* app = AfxGetApp();
  // Compares cursor handles, so it relies on the program returning the same handle each time it
  // loads the hand.
  return control != nullptr && app != nullptr && control->m_cursor == app->LoadStandardCursor(StandardCursor::Hand);
}

void Driver::ClickTab(int tabId, int index) {
  Window* tab = Reachable(m_dialog, tabId, "ClickTab");
  if (tab == nullptr || tab->AsTabs() == nullptr) return;
  // Checked here because Tabs::Select accepts any index.
  if (index < 0 || index >= tab->AsTabs()->Count()) {
    ADD_FAILURE() << "ClickTab(" << tabId << ", " << index << "): no such tab";
    return;
  }
  tab->Focus();
  // Sent as an event because Tabs::Select alone would change the tab without telling the dialog.
  dm::AddTabChoiceEvent(*tab, index);
  ProcessEvents();
}

// Home, then Down: each key that chooses another item raises CBN_SELCHANGE.
void Driver::ChooseItem(int id, int index) {
  Window* control = Reachable(m_dialog, id, "ChooseItem");
  if (control == nullptr) return;
  backend::ComboBox* combo = control->AsComboBox();
  if (combo == nullptr) {
    ADD_FAILURE() << "ChooseItem(" << id << "): not a combo box";
    return;
  }
  control->Focus();
  for (int step = 0; step <= index; ++step) {
    // From no selection, index 2 of four items goes through 0, 1 and 2 and notifies three times.
    // The current item is read again at each step, as a handler may have changed it. Past the end,
    // it stays on the last item.
    const int item = step == 0 ? 0 : std::min(combo->CurSel() + 1, combo->Count() - 1);
    // A key that leaves the selection where it is sends nothing: with item 0 already chosen, Home
    // is silent.
    if (item == combo->CurSel() || item < 0) continue;
    combo->SetCurSel(item);
    NotifyDialog(*control, Notification::ComboSelChange);
  }
  ProcessEvents();
}

// The user opens each pull-down menu on the way (the window hears WM_INITMENUPOPUP),
// then chooses the item, unless it is disabled.
void Driver::ChooseMenu(unsigned commandId) {
  nullbackend::DialogWindow* root = RootOf(m_dialog);
  std::vector<std::pair<nullbackend::Menu*, int>> path;
  nullbackend::Menu::Item* item = nullptr;
  if (root == nullptr || root->menuBar() == nullptr || !FindCommand(*root->menuBar(), commandId, path, item)) {
    ADD_FAILURE() << "ChooseMenu(" << commandId << "): no menu of the window has this command";
    return;
  }
  // Outermost first, the order in which a user opens them. Each handler runs before the next menu
  // is opened.
  for (const auto& [menu, position] : path) {
    // A temporary wrapper around the menu's handle; the message points to it, so handlers may use
    // it only during the call.
    CMenu popup(menu->Handle());
    RoutedMessage message;
    message.kind = RouteKind::Message;
    message.code = WindowMessage::InitMenuPopup;
    message.popup = &popup;
    message.index = static_cast<unsigned>(position);
    RouteOwnMessage(*root, message);
  }
  root->m_menuBarOpen = false;
  // Read only now, after the handlers ran, because a WM_INITMENUPOPUP handler is where a program
  // enables or disables its items.
  if (item->enabled) nullbackend::RouteCommand(*root, static_cast<int>(commandId));
  ProcessEvents();
}

void Driver::CloseBox() {
  nullbackend::DialogWindow* root = RootOf(m_dialog);
  if (root == nullptr) {
    ADD_FAILURE() << "CloseBox: the dialog has no window";
    return;
  }
  // Goes to the outermost window, even if the driver was made for a page inside it.
  dm::AddCloseEvent(*root);
  ProcessEvents();
}

std::string Driver::Text(int id) const {
  backend::Window* control = ControlOf(m_dialog, id, "Text");
  return control != nullptr ? control->Text() : std::string();
}

bool Driver::IsChecked(int id) const {
  backend::Window* control = ControlOf(m_dialog, id, "IsChecked");
  // Only 1 counts: a check box in the third, undetermined state is reported as not checked.
  return control != nullptr && control->AsButton() != nullptr && control->AsButton()->Check() == 1;
}

bool Driver::IsVisible(int id) const {
  backend::Window* control = ControlOf(m_dialog, id, "IsVisible");
  return control != nullptr && control->IsVisible();
}

std::pair<int, int> Driver::Selection(int id) const {
  backend::Window* control = ControlOf(m_dialog, id, "Selection");
  // A missing control or one that is no edit gives (0, 0), the same as a caret at the start of the
  // text.
  return control != nullptr && control->AsEdit() != nullptr ? control->AsEdit()->Selection() : std::pair<int, int>{};
}

Driver::EditView Driver::View(int id) const {
  auto* edit = dynamic_cast<nullbackend::Edit*>(Native(ControlOf(m_dialog, id, "View")));
  if (edit == nullptr || !edit->IsMultiLine()) {
    ADD_FAILURE() << "View(" << id << "): not a multi-line edit";
    return {};
  }
  // The figures come from the model, whose view size the Edit constructor derived from the
  // control's rectangle.
  const textbox::Model& model = edit->Model();
  return EditView{model.LineCount(), model.TopLine(), model.VisibleLines(), model.CaretLine(),
                  (edit->Style() & WS_VSCROLL) != 0 && model.MaxTopLine() > 0};
}

// The qualifier is needed: without it the function would call itself.
void Driver::ProcessEvents() { nullbackend::ProcessEvents(); }

std::string Driver::ClipboardText() { return nullbackend::TheClipboard().text.value_or(std::string()); }

// Replaces the whole clipboard, so setting text also removes an image, and setting an image
// removes the text.
void Driver::SetClipboardText(const std::string& text) { nullbackend::TheClipboard() = {text, false}; }

void Driver::SetClipboardImage() { nullbackend::TheClipboard() = {std::nullopt, true}; }
