// The text box's controller (framework/text/TextBoxController.h) without a window: what
// each key does and which keys it leaves to the dialog, typed and committed text, the
// limit told by a beep or a message, the context menu's items and rules, and the
// mouse's click, drag, double click and the drag timer's scrolling.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/text/TextBoxController.h"
#include "framework/text/TextBoxModel.h"
#include "res/resource.h"

namespace {

using textbox::Command;
using textbox::Controller;
using textbox::Key;
using textbox::MenuItem;
using textbox::Notice;
using textbox::Refusal;
using textbox::Response;
using textbox::Source;
using textbox::Timer;

constexpr unsigned kNone = 0;
constexpr unsigned kShift = textbox::kShift;
constexpr unsigned kCtrl = textbox::kCtrl;
constexpr unsigned kAlt = textbox::kAlt;

// One character of two bytes. Positions and the limit count bytes, so typing it moves the caret by
// 2 and uses up 2 of the limit.
const std::string kZhong = "\xD6\xD0";  // 中

// A box of `width` units (each character 1 unit wide) with `rows` lines showing.
struct Box {
  explicit Box(const std::string& text, int width = 20, int rows = 3, bool wrap = true)
      : model(wrap), controller(model) {
    model.SetViewSize(width, rows);
    model.SetText(text);
  }
  // The model must be declared before the controller: members are initialised in the order of
  // declaration, and the controller is built on the model. Both work on the same text, so the
  // tests set up and inspect box.model while they act through box.controller.
  textbox::Model model;
  Controller controller;
};

// The remainder keeps the digit one character wide, so a line takes 7 bytes with its line break
// and line n starts at 7n. The drag test computes its positions from this.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line" + std::to_string(i % 10) + "\r\n";
  return text;
}

TEST(TextBoxController, KeysAndTheirShortcuts) {
  struct Case {
    const char* name;
    Key key;
    unsigned modifiers;
    bool taken;
    std::string text;                  // after the key
    std::pair<int, int> selection;     // after the key
    std::optional<std::string> copy;   // put on the clipboard
    // Ctrl+V changes no text by itself. The response only asks for the clipboard's text, which the
    // caller then hands to Paste().
    bool paste = false;                // the clipboard asked for
    bool readOnly = false;
    bool wantReturn = false;
  };
  // Each starts from "one two" with "ne" (1, 3) selected, caret at 3.
  const Case cases[] = {
      {"Ctrl+A selects all", Key::A, kCtrl, true, "one two", {0, 7}, {}},
      {"Ctrl+Shift+A too, as the edit reads its control character", Key::A, kCtrl | kShift, true, "one two", {0, 7}, {}},
      {"A alone is typed text, not a key", Key::A, kNone, false, "one two", {1, 3}, {}},
      {"Ctrl+C copies", Key::C, kCtrl, true, "one two", {1, 3}, "ne"},
      {"Ctrl+Insert copies", Key::Insert, kCtrl, true, "one two", {1, 3}, "ne"},
      {"Insert alone is nobody's", Key::Insert, kNone, false, "one two", {1, 3}, {}},
      {"Ctrl+X cuts", Key::X, kCtrl, true, "o two", {1, 1}, "ne"},
      {"Shift+Delete cuts", Key::Delete, kShift, true, "o two", {1, 1}, "ne"},
      {"Cut in a read-only box only copies", Key::X, kCtrl, true, "one two", {1, 3}, "ne", false, true},
      {"Ctrl+V asks for the clipboard", Key::V, kCtrl, true, "one two", {1, 3}, {}, true},
      {"Shift+Insert asks for it too", Key::Insert, kShift, true, "one two", {1, 3}, {}, true},
      {"a read-only box pastes nothing", Key::V, kCtrl, true, "one two", {1, 3}, {}, false, true},
      {"Backspace takes the selection", Key::Backspace, kNone, true, "o two", {1, 1}, {}},
      {"Delete takes the selection", Key::Delete, kNone, true, "o two", {1, 1}, {}},
      {"Backspace in a read-only box changes nothing", Key::Backspace, kNone, true, "one two", {1, 3}, {}, false, true},
      {"Shift+Right extends", Key::Right, kShift, true, "one two", {1, 4}, {}},
      {"Right goes to the selection's end", Key::Right, kNone, true, "one two", {3, 3}, {}},
      {"Ctrl+Shift+Right extends by a word", Key::Right, kCtrl | kShift, true, "one two", {1, 4}, {}},
      {"Ctrl+Shift+End selects to the end", Key::End, kCtrl | kShift, true, "one two", {1, 7}, {}},
      {"Home goes to the line's start", Key::Home, kNone, true, "one two", {0, 0}, {}},
      {"Alt with an arrow is the menu bar's", Key::Left, kAlt, false, "one two", {1, 3}, {}},
      {"Alt+A too", Key::A, kAlt, false, "one two", {1, 3}, {}},
      {"Enter is the dialog's without ES_WANTRETURN", Key::Enter, kNone, false, "one two", {1, 3}, {}},
      {"Ctrl+Enter breaks the line", Key::Enter, kCtrl, true, "o\r\n two", {3, 3}, {}},
      {"Enter with ES_WANTRETURN breaks it", Key::Enter, kNone, true, "o\r\n two", {3, 3}, {}, false, false, true},
      {"Enter in a read-only box is the dialog's", Key::Enter, kCtrl, false, "one two", {1, 3}, {}, false, true, true},
      {"Tab goes to the next control", Key::Tab, kNone, false, "one two", {1, 3}, {}},
      {"Ctrl+Tab types a tab", Key::Tab, kCtrl, true, "o\t two", {2, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box("one two");
    box.model.SetReadOnly(c.readOnly);
    box.controller.SetWantReturn(c.wantReturn);
    // The anchor is 1 and the caret 3, which explains the results: Shift+Right moves the caret
    // alone, to 4, while Right without Shift drops the selection at its end, 3. Ctrl+Enter puts
    // two bytes in place of "ne", so the caret lands on 1 + 2 = 3.
    box.model.SetSel(1, 3);
    // Asked before the key is added, while the box is still in the state the key will meet. The
    // answer must agree with the taken flag of the response, or a key could be claimed and then
    // left unused, or the reverse.
    EXPECT_EQ(box.controller.TakesKey(c.key, c.modifiers), c.taken);
    const Response response = box.controller.AddKey(c.key, c.modifiers);
    EXPECT_EQ(response.taken, c.taken);
    EXPECT_EQ(box.model.Text(), c.text);
    EXPECT_EQ(box.model.Selection(), c.selection);
    EXPECT_EQ(response.copy, c.copy);
    EXPECT_EQ(response.paste, c.paste);
    // These keys are all silent, including the ones a read-only box takes without acting on them.
    EXPECT_EQ(response.notice, Notice{});
    // Copying and moving the caret must not count as a change by the user; the flag follows the
    // text alone.
    EXPECT_EQ(response.update.byUser, box.model.Text() != "one two") << "a change by the user is reported";
  }
}

TEST(TextBoxController, UndoByKeyAndMenuButNotInAReadOnlyBox) {
  Box box("ab");
  box.model.SetSel(2, 2);
  box.controller.AddText("c", Source::Key);
  box.controller.AddKey(Key::Z, kCtrl);
  EXPECT_EQ(box.model.Text(), "ab");
  // The menu command and the key share one undo state: the key took "c" away, and undoing once
  // more brings it back.
  box.controller.Choose(Command::Undo);
  EXPECT_EQ(box.model.Text(), "abc") << "undoing again takes the undo back";
  box.model.SetReadOnly(true);
  const Response response = box.controller.AddKey(Key::Z, kCtrl);
  // The key still counts as taken, so it does not go on to the dialog, although nothing is undone.
  // Had the undo run, the text would be "ab" again.
  EXPECT_TRUE(response.taken);
  EXPECT_EQ(box.model.Text(), "abc");
}

TEST(TextBoxController, TypedAndCommittedText) {
  struct Case {
    const char* name;
    std::string text;
    Source source;
    bool readOnly;
    bool taken;
    std::string after;
  };
  // A text with a control character in it is refused whole, so "x" followed by a backspace
  // character adds nothing, not even the "x". Tab and the line break come in through AddKey
  // instead. A read-only box does not take typed text, unlike Backspace, which it takes and
  // ignores.
  const Case cases[] = {
      {"a letter", "x", Source::Key, false, true, "abx"},
      {"a GBK character", kZhong, Source::Key, false, true, "ab" + kZhong},
      {"an input method's text", kZhong + kZhong, Source::Other, false, true, "ab" + kZhong + kZhong},
      {"a control character types nothing", "\x01", Source::Key, false, false, "ab"},
      {"a tab's is Tab's, a key's", "\t", Source::Key, false, false, "ab"},
      {"nor does DEL", "\x7F", Source::Key, false, false, "ab"},
      {"nor a text with one inside", "x\x08", Source::Other, false, false, "ab"},
      {"nothing is nothing", "", Source::Key, false, false, "ab"},
      {"a read-only box leaves the key to the dialog", "x", Source::Key, true, false, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box("ab");
    box.model.SetReadOnly(c.readOnly);
    box.model.SetSel(2, 2);
    const Response response = box.controller.AddText(c.text, c.source);
    EXPECT_EQ(response.taken, c.taken);
    EXPECT_EQ(box.model.Text(), c.after);
  }
}

// The ASCII table's code field holds three bytes: a fourth typed key only beeps; a
// paste or an input method's text that would pass it is refused whole and told.
TEST(TextBoxController, ALimitBeepsForAKeyAndTellsAnythingLarger) {
  // The first value asks for a beep, the second is the string id of a message to show, with 0 for
  // none. The tables expect one or the other, and Notice{} for neither.
  const Notice beep{true, 0};
  const Notice told{false, IDS_TEXT_BOX_LIMIT};
  struct Case {
    const char* name;
    std::string text;  // in the box before, caret at its end
    // The action is a function, so one table can send typed keys, pastes and committed text
    // through the same checks.
    std::function<Response(Controller&)> act;
    std::string after;
    Notice notice;
  };
  // The limit is 3 bytes. "12" and the two-byte character make 4 and are refused, and so is the
  // line break of Ctrl+Enter, which also has two bytes; a tab makes exactly 3 and fits. A paste of
  // "234" after "1" is not cut to "123" but leaves the box as it was.
  const Case cases[] = {
      {"the third digit fits", "12", [](Controller& c) { return c.AddText("4", Source::Key); }, "124", {}},
      {"a fourth typed digit beeps", "124", [](Controller& c) { return c.AddText("5", Source::Key); }, "124", beep},
      {"a typed character of two bytes past it beeps", "12", [](Controller& c) { return c.AddText(kZhong, Source::Key); }, "12", beep},
      {"Ctrl+Enter past it beeps", "12", [](Controller& c) { return c.AddKey(Key::Enter, kCtrl); }, "12", beep},
      {"Ctrl+Tab fits", "12", [](Controller& c) { return c.AddKey(Key::Tab, kCtrl); }, "12\t", {}},
      {"a paste past it is told", "1", [](Controller& c) { return c.Paste("234"); }, "1", told},
      {"a paste that fits is taken whole", "1", [](Controller& c) { return c.Paste("23"); }, "123", {}},
      {"committed text past it is told", "12", [](Controller& c) { return c.AddText(kZhong, Source::Other); }, "12", told},
      {"a clipboard text memory cannot hold", "1", [](Controller& c) { return c.PasteTooLarge(); }, "1",
       Notice{false, IDS_TEXT_BOX_TOO_LARGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box(c.text);
    box.model.SetLimit(3);
    // The caret goes to the end with nothing selected, so the new text replaces nothing and its
    // full length counts against the limit.
    box.model.SetSel(box.model.Size(), box.model.Size());
    const Response response = c.act(box.controller);
    EXPECT_EQ(box.model.Text(), c.after);
    EXPECT_EQ(response.notice, c.notice);
    // Refused input must not be reported as a change by the user.
    EXPECT_EQ(response.update.byUser, c.after != c.text);
  }
}

TEST(TextBoxController, RefusalsAndTheLimitOfAnEditThatKeepsItsText) {
  EXPECT_EQ(textbox::NoticeOf(Refusal::None, Source::Other), Notice{});
  EXPECT_EQ(textbox::NoticeOf(Refusal::Limit, Source::Key), (Notice{true, 0}));
  EXPECT_EQ(textbox::NoticeOf(Refusal::Limit, Source::Other), (Notice{false, IDS_TEXT_BOX_LIMIT}));
  EXPECT_EQ(textbox::NoticeOf(Refusal::TooLarge, Source::Key), (Notice{false, IDS_TEXT_BOX_TOO_LARGE}))
      << "memory running out is told however the text came";
  // A size equal to the limit still fits; one byte more is refused.
  EXPECT_EQ(textbox::CheckLimit(3, 3), Refusal::None);
  EXPECT_EQ(textbox::CheckLimit(3, 4), Refusal::Limit);
  EXPECT_EQ(textbox::CheckLimit(0, 1u << 30), Refusal::None) << "0 is no limit";
}

TEST(TextBoxController, TheContextMenuAndItsRules) {
  // Turns a menu into one character for an item: a bar for a separator, + for enabled and - for
  // disabled. The eight items then compare as a single string.
  auto enabled = [](const std::vector<MenuItem>& menu) {
    std::string flags;
    for (const MenuItem& item : menu) flags += item.command == Command::None ? '|' : item.enabled ? '+' : '-';
    return flags;
  };
  struct Case {
    const char* name;
    textbox::EditState state;
    const char* flags;  // undo | cut copy paste delete | select all
  };
  // The state's flags stand in this order: read-only, can undo, has a selection, is empty, can
  // paste. The last row has undo, selection and paste all set, yet read-only leaves just copy and
  // select all enabled.
  const Case cases[] = {
      {"an empty edit, nothing to paste", {false, false, false, true, false}, "-|----|-"},
      {"text, nothing selected", {false, false, false, false, false}, "-|----|+"},
      {"a selection", {false, false, true, false, false}, "-|++-+|+"},
      {"something to undo and to paste", {false, true, false, false, true}, "+|--+-|+"},
      {"read-only with a selection: copy and select all only", {true, true, true, false, true}, "-|-+--|+"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enabled(textbox::EditMenu(c.state)), c.flags) << c.name;
  }
  const std::vector<MenuItem> menu = textbox::EditMenu({});
  std::vector<unsigned> texts;
  for (const MenuItem& item : menu) texts.push_back(item.textId);
  EXPECT_EQ(texts, (std::vector<unsigned>{IDS_EDIT_MENU_UNDO, 0, IDS_EDIT_MENU_CUT, IDS_EDIT_MENU_COPY,
                                          IDS_EDIT_MENU_PASTE, IDS_EDIT_MENU_DELETE, 0, IDS_EDIT_MENU_SELECT_ALL}));

  // A box's menu is the table with the box's state; its commands do what the keys do.
  Box box("abc");
  box.model.SetSel(0, 1);
  // The argument says whether the clipboard has something to paste. Undo is disabled because the
  // text was set by the program and nothing has been edited yet.
  EXPECT_EQ(enabled(box.controller.ContextMenu(true)), "-|++++|+");
  const Response copied = box.controller.Choose(Command::Copy);
  EXPECT_EQ(copied.copy, "a");
  EXPECT_TRUE(textbox::ChangesNothing(copied.update)) << "nothing for the view to show";
  EXPECT_TRUE(box.controller.Choose(Command::Paste).paste);
  box.controller.Choose(Command::Delete);
  EXPECT_EQ(box.model.Text(), "bc");
  // The deletion can be undone, so undo is now enabled. It also left no selection, which disables
  // cut, copy and delete, and the false argument disables paste.
  EXPECT_EQ(enabled(box.controller.ContextMenu(false)), "+|----|+");
  EXPECT_FALSE(textbox::ChangesNothing(box.controller.Choose(Command::SelectAll).update));
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(0, 2)));
}

TEST(TextBoxController, ClickDragAndDoubleClick) {
  Box box("one two\r\nthree four");
  box.controller.AddMousePress(0, 1, kNone);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(1, 1)));
  box.controller.AddMouseMove(1, 3);
  // The second line starts at 9, after seven characters and the two bytes of the line break, so
  // column 3 there is position 12. The press set the anchor at 1.
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(1, 12)));
  box.controller.AddMouseRelease();
  box.controller.AddMouseMove(0, 0);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(1, 12))) << "no drag without the button";
  box.controller.AddMousePress(0, 6, kShift);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(1, 6))) << "Shift extends from the anchor";
  box.controller.AddMouseRelease();
  box.controller.AddDoubleClick(1, 7);
  // Column 7 of the second line is position 16, inside "four", which runs from 15 to 19.
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(15, 19)));
  box.controller.AddMouseMove(0, 0);
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(15, 19))) << "a double click ends the drag";

  // The horizontal scroll of a box that does not wrap counts.
  Box wide("abcdefghijklmnopqrstuvwxyz", 5, 3, false);
  wide.model.ScrollXTo(10);
  wide.controller.AddMousePress(0, 2, kNone);
  // The click's 2 units are added to the 10 scrolled off to the left.
  EXPECT_EQ(wide.model.Caret(), 12);
}

TEST(TextBoxController, DraggingOutsideScrollsOnATimer) {
  Box box(Lines(20), 20, 3);
  EXPECT_EQ(box.controller.AddMousePress(1, 0, kNone).timer, Timer::Keep);
  Response response = box.controller.AddMouseMove(5, 2);
  EXPECT_EQ(response.timer, Timer::Start);
  EXPECT_EQ(box.model.TopLine(), 0) << "the move selects to the edge; the timer scrolls";
  // The press on row 1 set the anchor at 7. Row 5 lies below the three rows that show, so the
  // caret is held on the last of them, row 2, at 2 * 7 + 2 = 16.
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(7, 16)));
  EXPECT_EQ(box.controller.AddMouseMove(6, 2).timer, Timer::Keep) << "the timer runs already";
  for (int tick = 1; tick <= 4; ++tick) {
    // A tick scrolls by one line and carries the selection along to the pointer's last place, so
    // no further mouse move is needed. After four ticks the top line is 4 and the last one showing
    // is 6.
    response = box.controller.AddDragTimer();
    EXPECT_EQ(response.timer, Timer::Keep);
    EXPECT_TRUE(response.update.scrolled);
    EXPECT_EQ(box.model.TopLine(), tick) << "a line at each tick";
  }
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(7, 6 * 7 + 2))) << "to the last line that shows";
  // Back inside the box the timer stops, and a tick that comes late does nothing.
  EXPECT_EQ(box.controller.AddMouseMove(0, 0).timer, Timer::Stop);
  response = box.controller.AddDragTimer();
  // The answer is Stop and not Keep, so a timer that is still running ends even if the earlier
  // Stop came too late for this tick.
  EXPECT_EQ(response.timer, Timer::Stop);
  EXPECT_EQ(box.model.TopLine(), 4);
  // Above the box it scrolls back up; the button going up stops it.
  EXPECT_EQ(box.controller.AddMouseMove(-1, 0).timer, Timer::Start);
  box.controller.AddDragTimer();
  EXPECT_EQ(box.model.TopLine(), 3);
  // Above the box the caret goes to the first line that shows: the top line is now 3, so it stands
  // at 21.
  EXPECT_EQ(box.model.Selection(), (std::pair<int, int>(7, 3 * 7)));
  EXPECT_EQ(box.controller.AddMouseRelease().timer, Timer::Stop);
  // Stop is given only when a drag's timer was running; a release with no drag under way leaves
  // the timer alone.
  EXPECT_EQ(box.controller.AddMouseRelease().timer, Timer::Keep);
  EXPECT_FALSE(box.controller.Dragging());
}

}  // namespace
