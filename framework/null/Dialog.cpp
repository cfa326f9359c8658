// The null backend's dialogs: built from their templates with their controls and menu
// bar, run modally by a test's modal hook (there is no person to run them otherwise),
// and its menus and message boxes.
#include <algorithm>
#include <unordered_set>

#include "framework/backend/Backend.h"
#include "framework/Dialog.h"
#include "framework/DialogManager.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/null/Backend.h"

namespace nullbackend {
namespace {

// Menu's constructor and destructor keep this set, so a handle can be checked by address before
// anything reads through it.
std::unordered_set<const Menu*>& LiveMenus() {
  static std::unordered_set<const Menu*> menus;
  return menus;
}

// Recurses into each pop-up, so the whole tree is built in template order. An item marked as a
// pop-up gets a Menu even when it has no entries, and SubMenu then gives a handle rather than
// null.
void AddItems(Menu& menu, const std::vector<rc::MenuItem>& items) {
  for (const rc::MenuItem& item : items) {
    Menu::Item made;
    made.text = GbkFromUtf8(item.text);
    made.id = item.id;
    made.separator = item.separator;
    made.enabled = !item.grayed && !item.inactive;
    if (item.popup) {
      made.popup = std::make_unique<Menu>();
      AddItems(*made.popup, item.items);
    }
    menu.m_items.push_back(std::move(made));
  }
}

// Kinds without a class of their own become a plain Window, which keeps the common state only.
std::unique_ptr<Window> MakeControl(const rc::ControlTemplate& t, Window* dialog) {
  const WindowKind kind = KindOfControl(t.className, t.style);
  switch (kind) {
    case WindowKind::Edit: return std::make_unique<Edit>(dialog, t);
    case WindowKind::Tab: return std::make_unique<Tabs>(kind, dialog, &t);
    case WindowKind::List: return std::make_unique<List>(kind, dialog, &t);
    case WindowKind::ComboBox: return std::make_unique<ComboBox>(kind, dialog, &t);
    case WindowKind::PushButton:
    case WindowKind::RadioButton:
    case WindowKind::CheckBox: return std::make_unique<Button>(kind, dialog, &t);
    default: return std::make_unique<Window>(kind, dialog, &t);
  }
}

}  // namespace

Menu::Menu() { LiveMenus().insert(this); }

Menu::~Menu() { LiveMenus().erase(this); }

// The handle is only compared, not dereferenced, until it is found in the set; null or a destroyed
// menu's handle gives null.
Menu* Menu::From(MenuHandle handle) {
  auto* menu = reinterpret_cast<Menu*>(handle);
  return LiveMenus().count(menu) != 0 ? menu : nullptr;
}

bool Menu::Append(unsigned flags, unsigned id, const std::string& text) {
  Item item;
  item.separator = (flags & MF_SEPARATOR) != 0;
  if (!item.separator) {
    item.text = text;
    item.id = id;
  }
  m_items.push_back(std::move(item));
  return true;
}

// A pop-up has no command id and gives -1 as unsigned, even if its template set one. The position
// is not checked: it must be from 0 to ItemCount() - 1.
unsigned Menu::ItemId(int position) const {
  const Item& item = m_items[Index(position)];
  if (item.popup) return static_cast<unsigned>(-1);
  return item.separator ? 0 : item.id;
}

MenuHandle Menu::SubMenu(int position) const {
  const Item& item = m_items[Index(position)];
  return item.popup ? item.popup->Handle() : nullptr;
}

bool Menu::EnableItem(int position, bool enable) {
  m_items[Index(position)].enabled = enable;
  return true;
}

DialogWindow::DialogWindow(CDialog* owner, const rc::DialogTemplate& dialog, Window* parent)
    : Window(WindowKind::Dialog, parent, nullptr) {
  Attach(owner);
  // Shown once made (a page) or once its modal run starts, as its template says.
  SetStyle(dialog.style & ~WS_VISIBLE, true);
  m_text = GbkFromUtf8(dialog.caption);
  // CRect holds edges, not sizes: a place of 20, 30 and a size of 200 by 100 give m_rect 20, 30,
  // 220, 130 and m_client 0, 0, 200, 100.
  const rc::PixelRect r = rc::ToPixels(kBaseUnits, dialog.x, dialog.y, dialog.cx, dialog.cy);
  m_rect = CRect{r.x, r.y, r.x + r.width, r.y + r.height};
  m_client = CRect{0, 0, r.width, r.height};
  for (const rc::ControlTemplate& control : dialog.controls) m_controls.push_back(MakeControl(control, this));
  // Only a dialog without a parent window gets a menu bar. If the script lacks the menu, m_menuBar
  // stays null and MenuBar() reports none.
  if (dialog.menuId && parent == nullptr) {
    if (const rc::MenuTemplate* menu = Script().FindMenu(*dialog.menuId)) {
      m_menuBar = std::make_unique<Menu>();
      AddItems(*m_menuBar, menu->items);
    }
  }
  if (auto* page = dynamic_cast<DialogWindow*>(parent)) page->m_pages.push_back(this);
}

// The loop ends because each page's destructor erases that page from this m_pages through
// Parent(). Without that erase, the loop would delete the same page again.
DialogWindow::~DialogWindow() {
  // Its pages go with it, as child windows do.
  while (!m_pages.empty()) delete m_pages.back();
  if (auto* parent = dynamic_cast<DialogWindow*>(static_cast<Window*>(Parent()))) {
    std::erase(parent->m_pages, this);
  }
  std::erase(ModalStack(), this);
}

// Template controls come first, then pages in the order they were made. The pointers are borrowed
// from the dialog.
std::vector<backend::Window*> DialogWindow::Controls() const {
  std::vector<backend::Window*> controls;
  for (const std::unique_ptr<Window>& control : m_controls) controls.push_back(control.get());
  controls.insert(controls.end(), m_pages.begin(), m_pages.end());
  return controls;
}

bool DialogWindow::OpenMenuBar() {
  if (m_menuBar == nullptr || m_menuBar->m_items.empty()) return false;
  m_menuBarOpen = true;
  return true;
}

std::vector<DialogWindow*>& ModalStack() {
  static std::vector<DialogWindow*> stack;
  return stack;
}

}  // namespace nullbackend

using nullbackend::DialogWindow;

CDialog::CDialog(unsigned templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // From gives null if the window has already gone, as a page's does when its parent dialog is
  // destroyed first, so it is not deleted twice.
  if (auto* window = dynamic_cast<DialogWindow*>(nullbackend::Window::From(m_hWnd))) {
    window->Detach();
    delete window;
  }
  m_hWnd = nullptr;
}

// With no person to run it, a modal dialog runs only as a test's modal hook runs it;
// without one it ends at once with IDCANCEL.
int CDialog::DoModal() {
  const rc::DialogTemplate* tmpl = nullbackend::Script().FindDialog(m_templateId);
  if (tmpl == nullptr || m_hWnd != nullptr) return -1;
  auto window = std::make_unique<DialogWindow>(this, *tmpl, nullptr);
  // Set before InitDialog, because EndDialog finds the window through m_hWnd and may be called
  // during initialisation. In that case focus, showing and the hook are all skipped.
  m_hWnd = window->Handle();
  nullbackend::ModalStack().push_back(window.get());
  if (InitDialog() && !window->m_modalResult) dialogmanager::FocusFirstTabStop(*window);
  if (!window->m_modalResult) {
    window->Show(SW_SHOW);
    // Copied: the hook may set another one while it runs.
    if (const hooks::ModalHook hook = hooks::CurrentModalHook()) RunModalHook(hook);
  }
  // Read before the window is destroyed. The optional keeps EndDialog(0) apart from a run nobody
  // ended: the first returns 0, the second IDCANCEL.
  const int result = window->m_modalResult.value_or(IDCANCEL);
  window->Detach();
  window.reset();
  m_hWnd = nullptr;
  return result;
}

// Makes a modeless dialog or a page. A null parent keeps the one given to the constructor. The
// window outlives this call and is deleted by ~CDialog or, for a page, by its parent dialog's
// window.
bool CDialog::Create(unsigned templateId, CWnd* parent) {
  m_templateId = templateId;
  if (parent != nullptr) m_pParentWnd = parent;
  const rc::DialogTemplate* tmpl = nullbackend::Script().FindDialog(templateId);
  if (tmpl == nullptr || m_hWnd != nullptr) return false;
  const bool child = (tmpl->style & WS_CHILD) != 0;
  nullbackend::Window* parentWindow =
      m_pParentWnd != nullptr ? nullbackend::Window::From(m_pParentWnd->m_hWnd) : nullptr;
  if (child && parentWindow == nullptr) return false;
  // Without WS_CHILD the window is top-level even when a parent was given, so it is not listed
  // among the parent's pages.
  auto* window = new DialogWindow(this, *tmpl, child ? parentWindow : nullptr);
  m_hWnd = window->Handle();
  if (OnInitDialog()) dialogmanager::FocusFirstTabStop(*window);
  // The constructor held back WS_VISIBLE; it is applied here, after OnInitDialog has run.
  if (m_hWnd != nullptr) window->Show((tmpl->style & WS_VISIBLE) != 0 ? SW_SHOW : SW_HIDE);
  return true;
}

// Only records the result and hides the window. DoModal still owns it and destroys it once the
// hook returns; a second call before then replaces the result.
void CDialog::EndDialog(int result) {
  auto* window = dynamic_cast<DialogWindow*>(nullbackend::Window::From(m_hWnd));
  if (window == nullptr) return;
  window->m_modalResult = result;
  window->Show(SW_HIDE);
}

// A window that no longer exists counts as ended, so a caller waiting on the run does not wait for
// a dialog that is gone.
bool backend::ModalRunEnded(WindowHandle dialog) {
  auto* window = dynamic_cast<DialogWindow*>(nullbackend::Window::From(dialog));
  return window == nullptr || window->m_modalResult.has_value();
}

backend::Menu* backend::MenuOf(MenuHandle handle) { return nullbackend::Menu::From(handle); }

// No person answers: the box gives what Escape would, or Cancel.
int backend::RunMessageBox(WindowHandle, const MessageBoxContent& box) {
  return box.escapeResult != 0 ? box.escapeResult : IDCANCEL;
}
