// What the user's input does to an edit, written once for every view of the program's
// text box (Qt, Win32, the headless one) and, where they apply, for the single-line
// edits too: the keys and their shortcuts, the mouse (a click, a drag, a double click,
// the selection going on and the box scrolling while the button is held outside it),
// the edit's context menu and the rules that enable its items, and how an edit that
// was refused is told. Standard C++, no toolkit.
//
// A view turns its toolkit's events into these calls, in the manner of an
// immediate-mode GUI's input events, and does what the Response asks of it: shows the
// model's Update, beeps, shows a message, puts a text on the clipboard or hands the
// clipboard's text back to Paste, starts or stops the drag timer. Whatever the view
// does not hand in (painting, scroll bars, the wheel, the input method's composition,
// the focus) stays the view's.
//
// The edit limit (EM_LIMITTEXT) counts the bytes of the code-page text, as the ANSI
// edit the program was made for counts them. A change that would pass it is refused
// whole, never cut to fit: a key the user types only beeps, as Windows' edit does
// (the user sees that nothing came); anything larger (a paste by key, menu or mouse,
// the text an input method commits) is told in a message, so that the user knows why
// nothing came. A text that memory cannot hold is told in a message, however it came.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/Modifiers.h"
#include "framework/text/TextBoxModel.h"

namespace textbox {

// The keys an edit may take, as the view hands them in. A key that types a character
// comes as its text (Controller::AddText), not as a key; A, C, V, X and Z are here for
// their shortcuts with Ctrl.
enum class Key {
  Left, Right, Up, Down, PageUp, PageDown, Home, End,
  Backspace, Delete, Insert, Enter, Tab,
  A, C, V, X, Z,
};

// Modifier bits held with a key or a click.
using input::Modifier;
using input::kAlt;
using input::kCtrl;
using input::kShift;

// What an edit's own command does, from its context menu, a shortcut key or a message
// (WM_CUT, ...). None stands for a separator in a menu.
enum class Command { None, Undo, Cut, Copy, Paste, Delete, SelectAll };

// An item of the edit's context menu: the command it gives, its text (a string id of
// the program's, with its "&" mnemonic), and whether it can be chosen now.
struct MenuItem {
  Command command = Command::None;
  unsigned textId = 0;
  bool enabled = false;
  bool operator==(const MenuItem&) const = default;
};

// What the context menu's rules need to know of an edit, of whatever kind.
struct EditState {
  bool readOnly = false;
  bool canUndo = false;
  bool selected = false;          // something is selected
  bool empty = true;              // the edit holds no text
  bool clipboardHasText = false;  // the clipboard holds text to paste
};

// The edit's context menu, the same for every edit of the program on every platform:
// 撤消(U), then 剪切(T) 复制(C) 粘贴(P) 删除(D), then 全选(A), with separators between.
std::vector<MenuItem> EditMenu(const EditState& state);

// Where a change the user made came from: a key that typed it, or anything else (a
// paste, the menu, an input method's committed text).
enum class Source { Key, Other };

// How a refused change is told: a beep, or a message (a string id of the program's),
// or neither when nothing was refused.
struct Notice {
  bool beep = false;
  unsigned message = 0;
  bool operator==(const Notice&) const = default;
};
Notice NoticeOf(Refusal refusal, Source source);

// The limit of an edit that keeps its text itself (a single-line edit): whether the
// text it would hold after a change, `bytes` long, is refused. `limit` 0 is none.
Refusal CheckLimit(int limit, std::size_t bytes);

// What the view does with the drag timer, which it runs at kDragInterval and hands
// on to Controller::AddDragTimer while it runs.
enum class Timer { Keep, Start, Stop };
constexpr int kDragInterval = 50;  // milliseconds

// Whether an update leaves everything as it shows (a copy, a key at the text's end
// that goes nowhere): the view need not show it.
bool ChangesNothing(const Update& update);

// What an input did, and what it asks of the view.
struct Response {
  Update update;       // what the model changed: show it (and report a change by the user)
  bool taken = true;   // the edit's input; false: the view hands it on (to the dialog)
  Notice notice;       // a refusal to tell
  // A text to put on the clipboard in place of what it holds (Copy, Cut).
  std::optional<std::string> copy;
  // A paste: the view reads the clipboard's text and hands it to Controller::Paste
  // (nothing, when it holds no text).
  bool paste = false;
  Timer timer = Timer::Keep;
};

// The controller of one text box: its model (not owned) and the state of a drag.
class Controller {
 public:
  explicit Controller(Model& model) : m_model(&model) {}

  // ES_WANTRETURN: Enter breaks the line; without it Enter is the dialog's (its
  // default button) and Ctrl+Enter breaks the line. A box outside a dialog wants it.
  void SetWantReturn(bool wantReturn) { m_wantReturn = wantReturn; }

  // ---- the keyboard

  // Whether AddKey takes the key, without doing anything: for a toolkit that offers a
  // key to the control before the window's shortcuts.
  bool TakesKey(Key key, unsigned modifiers) const;
  Response AddKey(Key key, unsigned modifiers);
  // Text the user typed (a key's characters, with `source` Key) or an input method
  // committed (Other), in code-page bytes, in place of the selection. A text with a
  // control character (a tab too: Ctrl+Tab types one) types nothing and is not taken;
  // a read-only box takes nothing.
  Response AddText(std::string_view gbk, Source source);

  // ---- the clipboard

  // The clipboard's text, after a Response asked for a paste.
  Response Paste(std::string_view gbk);
  // A paste whose text the view could not read into memory: refused with the message.
  Response PasteTooLarge();

  // ---- the mouse
  // A point is given in the text area: `row` counts whole lines from the first line
  // that shows (negative above it, VisibleLines() and on below the box), `x` is in the
  // model's layout units from the text area's left edge, not counting the horizontal
  // scroll.

  // The left button goes down: the caret there, the selection extended with Shift; a
  // drag begins.
  Response AddMousePress(int row, int x, unsigned modifiers);
  Response AddDoubleClick(int row, int x);
  // The mouse moves with the button held: the selection follows it; outside the box it
  // goes to the box's edge and the drag timer scrolls on, a line at each tick.
  Response AddMouseMove(int row, int x);
  Response AddDragTimer();
  // The button goes up, or the view lost the mouse.
  Response AddMouseRelease();
  bool Dragging() const { return m_dragging; }

  // ---- the context menu

  // The menu, with the box's state and whether the clipboard holds text.
  std::vector<MenuItem> ContextMenu(bool clipboardHasText) const;
  // A command of the edit: chosen in the menu, by a shortcut, or sent as a message.
  Response Choose(Command command);

 private:
  Response Edit(const Update& update, Source source) const;
  Response Copy() const;
  Response Cut();
  Response AskToPaste() const;
  Response Undo();
  Response DragTo(int row, int x);

  Model* m_model;
  bool m_wantReturn = false;
  bool m_dragging = false;
  bool m_timerRunning = false;
  int m_dragRow = 0;  // where the mouse is while dragging
  int m_dragX = 0;
};

}  // namespace textbox
