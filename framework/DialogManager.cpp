// The dialog manager's rules over the backend's windows (framework/backend/Backend.h).
#include "framework/DialogManager.h"

#include <algorithm>
#include <vector>

#include "framework/backend/Backend.h"
#include "framework/Dialog.h"

namespace dialogmanager {
namespace {

using backend::Window;
using backend::WindowKind;

bool IsShown(const Window& window) { return (window.Style() & WS_VISIBLE) != 0; }
bool IsEnabled(const Window& window) { return (window.Style() & WS_DISABLED) == 0; }

// A control the user can reach: a tab stop that shows and is enabled.
bool IsReachableTabStop(const Window& control) {
  return (control.Style() & WS_TABSTOP) != 0 && control.IsVisible() && IsEnabled(control);
}

bool IsAutoRadio(const Window& window) {
  return window.Kind() == WindowKind::RadioButton && (window.Style() & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// The tab control of the top-level window that the user can turn, if it has one.
Window* TabControlOf(Window& root) {
  for (Window* control : root.Controls()) {
    if (control->Kind() == WindowKind::Tab && control->IsVisible() && IsEnabled(*control)) return control;
  }
  return nullptr;
}

bool IsPage(const Window& window) { return window.Kind() == WindowKind::Dialog; }

// Turns `tabs` by `step` tabs, round from either end when `wrap`, as the user's choice
// of the tab; the focus stays where it was unless it went with the page that was
// hidden: then it goes to the tabs, which a screen reader reads out.
void Turn(Window& tabs, int step, bool wrap) {
  backend::Tabs* state = tabs.AsTabs();
  const int count = state->Count();
  if (count < 2) return;
  const int current = std::max(0, state->Selected());
  int next = current + step;
  if (wrap) {
    next = (next + count) % count;
  } else if (next < 0 || next >= count) {
    return;
  }
  const WindowHandle focus = backend::FocusedWindow();
  if (!AddTabChoiceEvent(tabs, next)) return;
  Window* focused = backend::WindowOf(focus);
  if (focused == nullptr || !focused->IsVisible()) {
    tabs.TabInto();
  } else if (backend::FocusedWindow() != focus) {
    focused->Focus();
  }
}

// +1 for the next tab, -1 for the one before, 0 for a key that turns none.
int TabStepOf(Key key, unsigned modifiers) {
  if ((modifiers & kAlt) != 0 || (modifiers & kCtrl) == 0) return 0;
  const bool shift = (modifiers & kShift) != 0;
  switch (key) {
    case Key::Tab: return shift ? -1 : 1;
    case Key::PageDown: return shift ? 0 : 1;
    case Key::PageUp: return shift ? 0 : -1;
    default: return 0;
  }
}

bool MoveFocusByTab(Window& focus, bool back) {
  Window* root = RootOf(&focus);
  const std::vector<Window*> cycle = TabCycle(*root);
  if (cycle.empty()) return false;
  // The control with the focus, or the dialog it is part of.
  auto at = cycle.end();
  for (Window* w = &focus; w != nullptr && at == cycle.end(); w = w->Parent()) {
    at = std::find(cycle.begin(), cycle.end(), w);
  }
  std::size_t next = back ? cycle.size() - 1 : 0;
  if (at != cycle.end()) {
    const auto index = static_cast<std::size_t>(at - cycle.begin());
    next = back ? (index + cycle.size() - 1) % cycle.size() : (index + 1) % cycle.size();
  }
  cycle[next]->TabInto();
  return true;
}

// The arrows in a radio group: the next or previous button that can take the focus,
// round from either end; an automatic one is chosen as the focus comes to it.
bool MoveInRadioGroup(Window& radio, bool back) {
  std::vector<Window*> group = RadioGroupOf(radio);
  group.erase(std::remove_if(group.begin(), group.end(),
                             [&](Window* r) { return r != &radio && (!r->IsVisible() || !IsEnabled(*r)); }),
              group.end());
  const auto self = std::find(group.begin(), group.end(), &radio);
  if (group.size() < 2 || self == group.end()) return true;
  const auto at = static_cast<std::size_t>(self - group.begin());
  Window* next = group[(at + (back ? group.size() - 1 : 1)) % group.size()];
  next->TabInto();
  if (IsAutoRadio(*next)) AddClickEvent(*next);
  return true;
}

// The push button that Enter clicks in the top-level window `root`: the one with the
// focus, else the default button; null for none.
Window* EnterButton(Window& root, Window& focus) {
  if (focus.Kind() == WindowKind::PushButton) return &focus;
  for (Window* control : root.Controls()) {
    if (control->Kind() == WindowKind::PushButton && (control->Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      return control;
    }
  }
  return nullptr;
}

void RouteCommand(Window& dialog, int id, bool fromControl) {
  if (auto* owner = dynamic_cast<CDialog*>(dialog.Attached())) owner->RouteCommand(id, BN_CLICKED, fromControl);
}

}  // namespace

std::vector<Window*> TabCycle(Window& root) {
  std::vector<Window*> pages;
  std::vector<Window*> own;
  for (Window* child : root.Controls()) {
    if (IsPage(*child)) {
      if (!child->IsVisible()) continue;
      for (Window* control : child->Controls()) {
        if (IsReachableTabStop(*control)) pages.push_back(control);
      }
    } else if (IsReachableTabStop(*child)) {
      own.push_back(child);
    }
  }
  pages.insert(pages.end(), own.begin(), own.end());
  return pages;
}

std::vector<Window*> RadioGroupOf(Window& radio) {
  std::vector<Window*> group;
  Window* dialog = radio.Parent();
  if (dialog == nullptr) return group;
  const std::vector<Window*> controls = dialog->Controls();
  const auto self = std::find(controls.begin(), controls.end(), &radio);
  if (self == controls.end()) return group;
  auto startsGroup = [](const Window* control) { return (control->Style() & WS_GROUP) != 0; };
  auto first = self;
  while (first != controls.begin() && !startsGroup(*first)) --first;
  auto last = self + 1;
  while (last != controls.end() && !startsGroup(*last)) ++last;
  for (auto it = first; it != last; ++it) {
    if ((*it)->Kind() == WindowKind::RadioButton) group.push_back(*it);
  }
  return group;
}

void MoveRadioTabStop(Window& radio) {
  const std::vector<Window*> group = RadioGroupOf(radio);
  const auto checked = std::find_if(group.begin(), group.end(), [](Window* r) { return r->AsButton()->Check() != 0; });
  if (checked == group.end()) return;
  for (Window* button : group) button->SetTabStop(button == *checked);
}

bool AddKeyEvent(Window& focus, Key key, unsigned modifiers) {
  Window* root = RootOf(&focus);
  if (root == nullptr) return false;
  if (const int step = TabStepOf(key, modifiers)) {
    Window* tabs = TabControlOf(*root);
    if (tabs == nullptr) return false;
    Turn(*tabs, step, true);
    return true;
  }
  if ((modifiers & (kCtrl | kAlt)) != 0) return false;
  const bool plain = modifiers == 0;
  switch (key) {
    case Key::Tab: return MoveFocusByTab(focus, (modifiers & kShift) != 0);
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      if (!plain) return false;
      const bool back = key == Key::Left || key == Key::Up;
      if (focus.Kind() == WindowKind::RadioButton) return MoveInRadioGroup(focus, back);
      if (focus.Kind() == WindowKind::Tab && (key == Key::Left || key == Key::Right)) {
        Turn(focus, back ? -1 : 1, false);
        return true;
      }
      return false;
    }
    case Key::Enter: {
      Window* button = EnterButton(*root, focus);
      if (button == nullptr) {
        RouteCommand(*root, IDOK, false);
      } else if (IsEnabled(*button)) {
        AddClickEvent(*button);
      }
      return true;
    }
    case Key::Escape:
      if (!plain) return false;
      // Escape belongs to the top-level dialog, also when the focus is on a page.
      RouteCommand(*root, IDCANCEL, false);
      return true;
    case Key::Space:
      if (!plain || !IsEnabled(focus)) return false;
      switch (focus.Kind()) {
        case WindowKind::PushButton:
        case WindowKind::RadioButton:
        case WindowKind::CheckBox: AddClickEvent(focus); return true;
        default: return false;
      }
    case Key::F10: return plain && root->OpenMenuBar();
    default: return false;
  }
}

void AddClickEvent(Window& control) {
  if (backend::Button* button = control.AsButton()) {
    const std::uint32_t type = control.Style() & BS_TYPEMASK;
    if (type == BS_AUTORADIOBUTTON) {
      for (Window* other : RadioGroupOf(control)) {
        if (other != &control) other->AsButton()->SetCheck(0);
      }
      button->SetCheck(1);
      MoveRadioTabStop(control);
    } else if (type == BS_AUTOCHECKBOX) {
      button->SetCheck(button->Check() != 0 ? 0 : 1);
    }
  } else if (control.Kind() != WindowKind::Static || (control.Style() & SS_NOTIFY) == 0) {
    return;
  }
  // A notifying static's click (STN_CLICKED) reaches the dialog as a button's does.
  if (Window* dialog = control.Parent()) RouteCommand(*dialog, control.Id(), true);
}

bool AddTabChoiceEvent(Window& tabs, int index) {
  backend::Tabs* state = tabs.AsTabs();
  if (state == nullptr || index < 0 || index >= state->Count() || index == state->Selected()) return false;
  if (NotifyDialog(tabs, Notification::TabSelChanging) != 0) return false;  // the dialog refused
  state->Select(index);
  NotifyDialog(tabs, Notification::TabSelChange);
  return true;
}

void AddCloseEvent(Window& dialog) { RouteCommand(dialog, IDCANCEL, false); }

void FocusFirstTabStop(Window& dialog) {
  for (Window* control : dialog.Controls()) {
    // Shown by its own state: the dialog itself may not show yet.
    if ((control->Style() & WS_TABSTOP) != 0 && IsShown(*control) && IsEnabled(*control)) {
      control->TabInto();
      return;
    }
  }
}

}  // namespace dialogmanager
