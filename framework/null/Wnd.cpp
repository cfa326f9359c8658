// The null backend's windows: each one's state, the registry of live windows, the
// routing of a window's own messages to its CWnd, the focus, painting and posted
// commands, and the controls' kinds.
#include <algorithm>
#include <deque>
#include <unordered_set>
#include <utility>

#include "framework/Dialog.h"
#include "framework/Wnd.h"
#include "framework/null/Backend.h"
#include "framework/Text.h"

namespace nullbackend {
namespace {

// Built on first use, so a window constructed during static initialisation already finds it.
// Window::From tests handles against this set.
std::unordered_set<const Window*>& Live() {
  static std::unordered_set<const Window*> windows;
  return windows;
}

// Holds handles, not pointers, so a window destroyed before its turn is skipped by ProcessEvents.
// Invalidate keeps each handle in here at most once.
std::vector<WindowHandle>& PendingPaints() {
  static std::vector<WindowHandle> paints;
  return paints;
}

struct PostedCommand {
  WindowHandle window;
  int id;
};

// First in, first out. The window is looked up only when its command is taken out, not when it is
// posted.
std::deque<PostedCommand>& PostedCommands() {
  static std::deque<PostedCommand> posted;
  return posted;
}

// Null is accepted because Focus has no previous window when nothing had the focus.
void RouteFocusChange(Window* window, unsigned code) {
  if (window == nullptr) return;
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = code;
  RouteOwnMessage(*window, message);
}

}  // namespace

Window::Window(WindowKind kind, Window* parent, const rc::ControlTemplate* control) : m_kind(kind), m_parent(parent) {
  // Comes before the early return, so a window without a template is registered too.
  Live().insert(this);
  if (control == nullptr) return;
  m_id = control->id;
  m_style = control->style;
  m_text = GbkFromUtf8(control->text);
  // The template measures in dialog units, which the base units turn into pixels; right and bottom
  // are then left plus width and top plus height.
  const rc::PixelRect r = rc::ToPixels(kBaseUnits, control->x, control->y, control->cx, control->cy);
  m_rect = CRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

Window::~Window() {
  Live().erase(this);
  // Without this the focus would point at freed memory. No KillFocus is routed to the dying
  // window.
  if (FocusWindow() == this) FocusWindow() = nullptr;
  // As on Windows, the object that was attached to a destroyed window lets go of it.
  if (m_attached != nullptr && m_attached->m_hWnd == Handle()) m_attached->m_hWnd = nullptr;
}

// The cast pointer is only compared until the set confirms it, so a handle to a destroyed window
// gives null instead of being followed. Null is not in the set either.
Window* Window::From(WindowHandle handle) {
  auto* window = reinterpret_cast<Window*>(handle);
  return Live().count(window) != 0 ? window : nullptr;
}

std::vector<backend::Window*> Window::Controls() const { return {}; }

bool Window::IsVisible() const {
  // One hidden ancestor is enough: a control with WS_VISIBLE in a page without it is not visible.
  for (const Window* w = this; w != nullptr; w = w->m_parent) {
    if ((w->m_style & WS_VISIBLE) == 0) return false;
  }
  return true;
}

void Window::Focus() {
  Window* previous = FocusWindow();
  if (previous == this) return;
  // Stored before either message is routed, so a handler that asks for the focus already sees the
  // new window. The old window hears its loss before the new one hears its gain.
  FocusWindow() = this;
  RouteFocusChange(previous, WindowMessage::KillFocus);
  RouteFocusChange(this, WindowMessage::SetFocus);
}

// A single-line edit's text is selected when Tab brings the focus to it.
void Window::TabInto() {
  Focus();
  if (auto* edit = dynamic_cast<Edit*>(this); edit != nullptr && !edit->IsMultiLine()) edit->SetSel(0, -1, false);
}

// Three calls before the next ProcessEvents lead to one paint. A call made while that window is
// being painted queues another, since the list being painted was taken out first.
void Window::Invalidate() {
  std::vector<WindowHandle>& paints = PendingPaints();
  if (std::find(paints.begin(), paints.end(), Handle()) == paints.end()) paints.push_back(Handle());
}

bool Window::GetPlacement(backend::Window* alternateOwner, backend::Placement& placement) const {
  placement.frame = m_rect;
  const auto* over = static_cast<const Window*>(alternateOwner);
  if (m_parent != nullptr) {
    // In its parent's client area; over another window of the same parent where asked.
    placement.bounds = m_parent->ClientRect();
    // Only a sibling's rectangle will do, as it is measured in the same parent's coordinates as
    // m_rect.
    placement.over = over != nullptr && over->m_parent == m_parent ? over->m_rect : placement.bounds;
    return true;
  }
  placement.bounds = kScreen;
  // With no owner named, a top-level window goes over the topmost modal one, unless that is the
  // window itself. A hidden owner counts for nothing, and the screen is used.
  if (over == nullptr && !ModalStack().empty() && ModalStack().back() != this) over = ModalStack().back();
  placement.over = over != nullptr && over->IsVisible() ? over->m_rect : kScreen;
  return true;
}

void Window::MoveTo(int x, int y) { m_rect = CRect{x, y, x + m_rect.Width(), y + m_rect.Height()}; }

// The first object keeps the window: a second attach is refused, even with the same object.
bool Window::Attach(CWnd* wnd) {
  if (m_attached != nullptr) return false;
  m_attached = wnd;
  return true;
}

LResult Window::Default() {
  RunDefaultProcessing(*this);
  return 0;
}

void Window::PostCommand(int commandId) { PostedCommands().push_back({Handle(), commandId}); }

// Returns a reference so that it can be assigned. Assigning directly sends no messages;
// Window::Focus does.
Window*& FocusWindow() {
  static Window* focus = nullptr;
  return focus;
}

// Each round paints everything pending, then runs one command. If commands A and B are waiting and
// A invalidates a window, that window is painted before B runs. It returns only when both queues
// are empty.
void ProcessEvents() {
  while (!PendingPaints().empty() || !PostedCommands().empty()) {
    // The list is emptied before the loop because a paint handler may call Invalidate, and growing
    // the vector under iteration would break it.
    const std::vector<WindowHandle> paints = std::exchange(PendingPaints(), {});
    for (WindowHandle handle : paints) {
      if (Window* window = Window::From(handle)) {
        RoutedMessage paint;
        paint.kind = RouteKind::Message;
        paint.code = WindowMessage::Paint;
        RouteOwnMessage(*window, paint);
      }
    }
    if (PostedCommands().empty()) continue;
    // Copied and removed before it runs, so a command that calls ProcessEvents again does not find
    // itself still in the queue.
    const PostedCommand posted = PostedCommands().front();
    PostedCommands().pop_front();
    // A command whose window is gone, or is no dialog, is dropped.
    if (auto* dialog = dynamic_cast<DialogWindow*>(Window::From(posted.window))) RouteCommand(*dialog, posted.id);
  }
}

void RouteCommand(DialogWindow& dialog, int id) {
  // With no CDialog attached, the command has no effect.
  if (auto* owner = dynamic_cast<CDialog*>(dialog.Attached())) owner->RouteCommand(id, BN_CLICKED, false);
}

// ---- edits --------------------------------------------------------------------------

Edit::Edit(Window* parent, const rc::ControlTemplate& control)
    : Window(WindowKind::Edit, parent, &control), m_model((control.style & WS_HSCROLL) == 0) {
  m_model.SetReadOnly((control.style & ES_READONLY) != 0);
  // A character is a unit wide, as the model measures without a view: the box holds
  // as many as eight pixels of its width, and a line sixteen of its height.
  m_model.SetViewSize(std::max(1, m_rect.Width() / 8), std::max(1, m_rect.Height() / 16));
  // The base constructor has already put the template's text, converted to GBK, into m_text.
  m_model.SetText(m_text);
  m_controller.SetWantReturn((control.style & ES_WANTRETURN) != 0);
}

bool Edit::Undo() {
  // Show tells the dialog about the change where the model marks it as the user's.
  Show(m_model.Undo());
  return true;
}

std::optional<backend::Edit::Change> Edit::TakeChange() {
  // A single-line edit leaves the model's change untaken.
  if (!IsMultiLine()) return std::nullopt;
  const textbox::Model::Change change = m_model.TakeChange();
  return Change{change.at, change.removed, change.inserted};
}

void Edit::Do(const textbox::Response& response) {
  RespondToEdit(*this, m_controller, response, [this](const textbox::Update& update) { Show(update); });
}

void Edit::Show(const textbox::Update& update) {
  // Changes not marked as the user's notify nobody. When text and caret both changed, the text is
  // reported first.
  if (update.byUser) NotifyDialog(*this, Notification::EditChange);
  if (update.movedByUser && IsMultiLine()) NotifyDialog(*this, Notification::EditSelChange);
}

// ---- tab controls and list views --------------------------------------------------------

int Tabs::InsertItem(int item, const std::string& text, int) {
  // An index out of range is pulled in: with three tabs, 7 appends at 3 and -1 inserts at 0.
  const int at = std::clamp(item, 0, Count());
  m_items.insert(m_items.begin() + at, text);
  // The selected tab stays the same tab; the first one is selected as it comes.
  if (m_selected < 0) {
    m_selected = 0;
  } else if (at <= m_selected) {
    // With tab 1 selected, inserting at 1 makes the selection 2, while inserting at 2 leaves it at
    // 1.
    ++m_selected;
  }
  return at;
}

// Returns the previous selection. It neither checks the index nor notifies the dialog.
int Tabs::Select(int item) { return std::exchange(m_selected, item); }

int ComboBox::AddString(const std::string& text) {
  m_items.push_back(text);
  return static_cast<int>(m_items.size()) - 1;
}

bool ComboBox::SetCurSel(int item) {
  // -1 clears the selection. With three items, -1 to 2 are accepted; anything else leaves the
  // selection as it was.
  if (item < -1 || item >= Count()) return false;
  m_selected = item;
  return true;
}

int List::InsertColumn(int column, const std::string& heading, int format, int width) {
  const int at = std::clamp(column, 0, ColumnCount());
  m_columns.insert(m_columns.begin() + at, Column{heading, format, width});
  // The cells from the column on move right with their columns.
  for (std::vector<std::string>& row : m_rows) {
    // Rows hold only the cells set so far. A row of one cell needs nothing for a column inserted
    // at 1, because ItemText reads a missing cell as empty.
    if (row.size() > Index(at)) row.insert(row.begin() + at, std::string());
  }
  return at;
}

int List::InsertItem(int item, const std::string& text) {
  const int at = std::clamp(item, 0, ItemCount());
  m_rows.insert(m_rows.begin() + at, std::vector<std::string>{text});
  return at;
}

bool List::SetItemText(int item, int subItem, const std::string& text) {
  // The item must exist: the row index is not checked.
  std::vector<std::string>& row = m_rows[Index(item)];
  // Setting cell 3 of a one-cell row grows it to four, with cells 1 and 2 empty.
  if (row.size() <= Index(subItem)) row.resize(Index(subItem) + 1);
  row[Index(subItem)] = text;
  return true;
}

std::string List::ItemText(int item, int subItem) const {
  const std::vector<std::string>& row = m_rows[Index(item)];
  return Index(subItem) < row.size() ? row[Index(subItem)] : std::string();
}

}  // namespace nullbackend

backend::Window* backend::WindowOf(WindowHandle handle) { return nullbackend::Window::From(handle); }

WindowHandle backend::FocusedWindow() {
  nullbackend::Window* focus = nullbackend::FocusWindow();
  return focus != nullptr ? focus->Handle() : nullptr;
}

WindowHandle backend::ActiveWindow() {
  // Only windows on the modal stack count as active, the last one pushed first.
  return nullbackend::ModalStack().empty() ? nullptr : nullbackend::ModalStack().back()->Handle();
}
