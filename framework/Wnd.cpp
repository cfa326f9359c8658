// CWnd, written once over the backend's window (framework/backend/Backend.h): each method asks
// the window of the handle, and does nothing on a handle of a window that is gone. The
// notification rules of a program's write, attaching an object to a control, centring
// a window, the message box's caption, buttons and the test's answer in place of a
// person, the colour a link is drawn in.
#include "framework/Wnd.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/backend/Backend.h"
#include "framework/testing/Hooks.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "framework/text/Gbk.h"
#include "res/resource.h"

namespace {

// The handle is looked up afresh on each call and the result is not kept: the backend owns the
// Window, and it can be gone by the next call. Callers must test for null.
backend::Window* Native(const CWnd* wnd) { return backend::WindowOf(wnd->m_hWnd); }

// ES_MULTILINE is the one bit that decides; an edit without it counts as single-line.
bool IsSingleLineEdit(const backend::Window& window) {
  return window.Kind() == backend::WindowKind::Edit && (window.Style() & ES_MULTILINE) == 0;
}

}  // namespace

// Several CWnd objects can hold the same handle, since copying a view copies the handle. The
// comparison with Attached() matters for that reason: without it, destroying a temporary view
// would detach the object that really receives the control's messages.
CWnd::~CWnd() {
  // A control subclassed by this object goes back to its own processing.
  if (backend::Window* window = Native(this); window != nullptr && window->Attached() == this) window->Detach();
}

WindowHandle CWnd::GetDlgItem(int id) const {
  backend::Window* window = Native(this);
  backend::Window* control = window != nullptr ? window->Control(id) : nullptr;
  return control != nullptr ? control->Handle() : nullptr;
}

// A result of 0 is ambiguous: a dialog's own id is 0 too, so it does not prove that the window is
// gone.
int CWnd::GetDlgCtrlID() const {
  backend::Window* window = Native(this);
  return window != nullptr ? window->Id() : 0;
}

WindowHandle CWnd::GetParent() const {
  backend::Window* window = Native(this);
  backend::Window* parent = window != nullptr ? window->Parent() : nullptr;
  return parent != nullptr ? parent->Handle() : nullptr;
}

std::string CWnd::GetWindowText() const {
  backend::Window* window = Native(this);
  return window != nullptr ? window->Text() : std::string();
}

// A text ends at its first zero byte, as a window's does on Windows. A single-line
// edit reports the program's change at once, inside the write (the number-base page
// and the table's filter rely on it); a multi-line edit reports none.
void CWnd::SetWindowText(const std::string& text) {
  backend::Window* window = Native(this);
  if (window == nullptr) return;
  // A text of megabytes is handed on as it is; only one with a zero byte is cut.
  const std::string_view shown = gbk::UpToZero(text);
  if (shown.size() == text.size()) {
    window->SetText(text);
  } else {
    // For example, the 7 bytes "abc", zero, "def" give a view of 3 bytes, and "abc" is what gets
    // written.
    window->SetText(std::string(shown));
  }
  // The backend's SetText raises nothing, so the change is reported here, after the text is in
  // place. The dialog's handler therefore runs before this method returns and already reads the
  // new text.
  if (IsSingleLineEdit(*window)) NotifyDialog(*window, Notification::EditChange);
}

// Returns the state before the call, not success, so the style has to be read before Show changes
// it. The bit is the window's own: a shown control in a hidden dialog gives true here, while
// IsWindowVisible gives false.
bool CWnd::ShowWindow(int showCommand) {
  backend::Window* window = Native(this);
  if (window == nullptr) return false;
  const bool wasVisible = (window->Style() & WS_VISIBLE) != 0;
  window->Show(showCommand);
  return wasVisible;
}

bool CWnd::IsWindowVisible() const {
  backend::Window* window = Native(this);
  return window != nullptr && window->IsVisible();
}

bool CWnd::IsIconic() const {
  backend::Window* window = Native(this);
  return window != nullptr && window->IsIconic();
}

void CWnd::BringWindowToTop() {
  if (backend::Window* window = Native(this)) window->BringToTop();
}

// The answer is whether the window was disabled before: enabling a disabled window returns true,
// enabling an enabled one returns false. A window that is gone also gives false.
bool CWnd::EnableWindow(bool enable) {
  backend::Window* window = Native(this);
  if (window == nullptr) return false;
  const bool wasDisabled = (window->Style() & WS_DISABLED) != 0;
  window->Enable(enable);
  return wasDisabled;
}

bool CWnd::IsWindowEnabled() const {
  backend::Window* window = Native(this);
  return window != nullptr && (window->Style() & WS_DISABLED) == 0;
}

void CWnd::SetFocus() {
  if (backend::Window* window = Native(this)) window->Focus();
}

WindowHandle CWnd::GetFocus() { return backend::FocusedWindow(); }

void CWnd::Invalidate() {
  if (backend::Window* window = Native(this)) window->Invalidate();
}

CRect CWnd::GetClientRect() const {
  backend::Window* window = Native(this);
  return window != nullptr ? window->ClientRect() : CRect{};
}

void CWnd::SetIcon(IconHandle icon, bool bigIcon) {
  backend::Window* window = Native(this);
  // A null icon is dropped here, so passing null cannot be used to remove an icon.
  if (window != nullptr && icon != nullptr) window->SetIcon(icon, bigIcon);
}

CMenu CWnd::GetSystemMenu(bool revert) const {
  backend::Window* window = Native(this);
  return CMenu(window != nullptr ? window->SystemMenu(revert) : nullptr);
}

CMenu CWnd::GetMenu() const {
  backend::Window* window = Native(this);
  return CMenu(window != nullptr ? window->MenuBar() : nullptr);
}

void CWnd::DragAcceptFiles(bool accept) {
  if (backend::Window* window = Native(this)) window->AcceptFiles(accept);
}

void CWnd::PostCommand(int commandId) {
  if (backend::Window* window = Native(this)) window->PostCommand(commandId);
}

LResult CWnd::Default() {
  backend::Window* window = Native(this);
  return window != nullptr ? window->Default() : 0;
}

void CWnd::SendIconEraseBackground(CPaintDC& dc) {
  if (backend::Window* window = Native(this)) window->EraseIconBackground(dc);
}

// A control has at most one object of the program's attached; attaching the same one
// again changes nothing.
bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  if (parent == nullptr) return false;
  backend::Window* control = backend::WindowOf(parent->GetDlgItem(id));
  if (control == nullptr) return false;
  // With something already attached, success means that it is this very object and that its handle
  // still names this control. Another object's attachment is left in place and the call fails.
  if (const CWnd* attached = control->Attached()) return attached == this && m_hWnd == control->Handle();
  if (!control->Attach(this)) return false;
  // The handle is taken over only after Attach has succeeded, so a failed call leaves the object
  // as it was.
  m_hWnd = control->Handle();
  return true;
}

// Centred over the rectangle it belongs to, then pushed back inside the bounds where
// it would reach beyond them (its top-left corner first, as Windows keeps a title bar
// in reach).
void CWnd::CenterWindow(CWnd* alternateOwner) {
  backend::Window* window = Native(this);
  if (window == nullptr) return;
  backend::Placement place;
  // An alternate owner whose window is gone turns into null here, which asks the backend for the
  // ordinary owner, parent or work area.
  if (!window->GetPlacement(alternateOwner != nullptr ? Native(alternateOwner) : nullptr, place)) return;
  const int width = place.frame.Width();
  const int height = place.frame.Height();
  // Over a rectangle from 700 to 1100, a window 300 wide starts at 900 - 150 = 750. With bounds
  // from 0 to 1024 it would end at 1050, so the next step moves it to 724.
  int x = (place.over.left + place.over.right) / 2 - width / 2;
  int y = (place.over.top + place.over.bottom) / 2 - height / 2;
  if (x + width > place.bounds.right) x = place.bounds.right - width;
  // The left edge is tested after the right one so that it wins when the window is wider than the
  // bounds: 1200 wide in 0 to 1024 gives -176 first, then 0. The top edge is treated the same way
  // below.
  if (x < place.bounds.left) x = place.bounds.left;
  if (y + height > place.bounds.bottom) y = place.bounds.bottom - height;
  if (y < place.bounds.top) y = place.bounds.top;
  window->MoveTo(x, y);
}

int CWnd::MessageBox(const std::string& text, const char* caption, unsigned type) {
  // Only a null caption is replaced by the application's name; an empty one is kept.
  const std::string title = caption != nullptr ? std::string(caption) : AfxGetAppName();
  // Copied: the hook may set another one while it runs.
  if (const hooks::MessageBoxHook hook = hooks::CurrentMessageBoxHook()) {
    // The hook's answer is returned as the person's, and no box is built or shown.
    return hook(hooks::MessageBoxRequest{text, title, type});
  }
  return backend::RunMessageBox(ModalOwnerFor(m_hWnd), MessageBoxContentOf(text, title, type));
}

// Splits `type` into two independent fields, icon and button set, by masking each out. MB_YESNO |
// MB_ICONWARNING gives the warning icon, the buttons Yes and No in that order, and an escapeResult
// of 0, because neither button is Cancel and there are two of them.
backend::MessageBoxContent MessageBoxContentOf(const std::string& text, const std::string& caption,
                                               unsigned type) {
  backend::MessageBoxContent box{text, caption, type, backend::MessageIcon::None, {}, 0};
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.icon = backend::MessageIcon::Error; break;
    case MB_ICONQUESTION: box.icon = backend::MessageIcon::Question; break;
    case MB_ICONWARNING: box.icon = backend::MessageIcon::Warning; break;
    case MB_ICONINFORMATION: box.icon = backend::MessageIcon::Information; break;
    default: break;
  }
  struct Button {
    int result;
    unsigned label;
  };
  const Button ok{IDOK, IDS_MSGBOX_OK}, cancel{IDCANCEL, IDS_MSGBOX_CANCEL};
  const Button yes{IDYES, IDS_MSGBOX_YES}, no{IDNO, IDS_MSGBOX_NO};
  const Button abort{IDABORT, IDS_MSGBOX_ABORT}, retry{IDRETRY, IDS_MSGBOX_RETRY};
  const Button ignore{IDIGNORE, IDS_MSGBOX_IGNORE};
  std::vector<Button> buttons;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: buttons = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: buttons = {yes, no, cancel}; break;
    case MB_YESNO: buttons = {yes, no}; break;
    case MB_RETRYCANCEL: buttons = {retry, cancel}; break;
    // MB_OK and any button set not listed above end up with the single OK button, so a box has at
    // least one button.
    default: buttons = {ok}; break;
  }
  for (const Button& button : buttons) {
    box.buttons.push_back(backend::MessageButton{button.result, LoadResourceString(button.label)});
    if (button.result == IDCANCEL) box.escapeResult = IDCANCEL;
  }
  // Escape answers Cancel, or OK in a box that has only OK.
  if (buttons.size() == 1) box.escapeResult = buttons.front().result;
  return box;
}

namespace {

// The four-iterator std::equal makes names of different lengths unequal instead of reading past
// the shorter one. The casts are needed because std::tolower is undefined for negative values,
// which a plain char above 127 can have.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

}  // namespace

// Each class compares only the type bits of `style`, since the same word also carries WS_* and
// other flags that would spoil a direct comparison. A class name that matches nothing falls
// through to Other.
backend::WindowKind KindOfControl(std::string_view className, std::uint32_t style) {
  using backend::WindowKind;
  if (SameName(className, "Edit")) return WindowKind::Edit;
  if (SameName(className, "SysTabControl32")) return WindowKind::Tab;
  if (SameName(className, "#32770")) return WindowKind::Dialog;
  if (SameName(className, "SysListView32")) {
    // Only report view counts as a List, because backend::List models columns and rows.
    return (style & LVS_TYPEMASK) == LVS_REPORT ? WindowKind::List : WindowKind::Other;
  }
  // A combo box with a drop-down list; the other kinds (an edit of its own) are not
  // the program's.
  if (SameName(className, "ComboBox")) {
    return (style & 0x3) == CBS_DROPDOWNLIST ? WindowKind::ComboBox : WindowKind::Other;
  }
  if (SameName(className, "Button")) {
    // The plain and the automatic variants of a radio button or check box give the same kind;
    // whether the control checks itself is not visible in the result.
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: return WindowKind::PushButton;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return WindowKind::RadioButton;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: return WindowKind::CheckBox;
      case BS_GROUPBOX: return WindowKind::GroupBox;
      default: return WindowKind::Other;
    }
  }
  if (SameName(className, "Static")) {
    switch (style & SS_TYPEMASK) {
      case SS_ICON: return WindowKind::Icon;
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
      case SS_LEFTNOWORDWRAP:
      case SS_SIMPLE: return WindowKind::Static;
      default: return WindowKind::Other;
    }
  }
  return WindowKind::Other;
}

// Climbs the Parent() links until a window has none; null in gives null out.
backend::Window* RootOf(backend::Window* window) {
  while (window != nullptr && window->Parent() != nullptr) window = window->Parent();
  return window;
}

CDialog* DialogOf(const backend::Window& control) {
  backend::Window* parent = control.Parent();
  // The parent may have nothing attached, or a CWnd that is no dialog; dynamic_cast gives null in
  // both cases.
  return parent != nullptr ? dynamic_cast<CDialog*>(parent->Attached()) : nullptr;
}

// The answer stays 0 when the control has no dialog or the handler leaves it unset, so a caller
// cannot tell these from a handler that answered 0.
LResult NotifyDialog(const backend::Window& control, unsigned code) {
  LResult result = 0;
  if (CDialog* dialog = DialogOf(control)) dialog->RouteNotify(control.Id(), code, &result);
  return result;
}

namespace {

// The record of one message being dispatched. It lives in RouteOwnMessage's stack frame and points
// at that call's arguments, so it must not be kept after the call returns.
struct MessageContext {
  backend::Window* window;
  unsigned code;
  const std::function<void()>* defaultProcessing;
  bool defaultDone;
};

// A stack, because a handler can cause another message to be dispatched before it returns; the
// innermost one is at the back.
std::vector<MessageContext*>& Contexts() {
  static std::vector<MessageContext*> contexts;
  return contexts;
}

}  // namespace

// Lets the attached object handle the message while a context on the stack tells
// RunDefaultProcessing what the default is. With nothing attached the default runs directly and no
// context is pushed, so CurrentMessageWindow goes on naming the outer message, if there is one.
bool RouteOwnMessage(backend::Window& window, RoutedMessage& message, const std::function<void()>& defaultProcessing) {
  CWnd* attached = window.Attached();
  if (attached == nullptr) {
    if (defaultProcessing) defaultProcessing();
    return false;
  }
  MessageContext context{&window, message.code, &defaultProcessing, false};
  Contexts().push_back(&context);
  // Popping in a destructor keeps the stack balanced when an exception leaves the handler. It also
  // keeps the context in place during the default processing below.
  struct Pop {
    ~Pop() { Contexts().pop_back(); }
  } pop;
  const bool handled = attached->Dispatch(message);
  // A handler that ran has decided about the default itself, by calling Default() or not. Without
  // a handler the default runs here, unless it has already been done.
  if (!handled && !context.defaultDone) {
    context.defaultDone = true;
    if (defaultProcessing) defaultProcessing();
  }
  return handled;
}

// Acts on the innermost message only, and only for the window that message belongs to. If a
// handler calls Default() twice, the first call runs the processing and the second returns at the
// defaultDone test.
void RunDefaultProcessing(const backend::Window& window) {
  if (Contexts().empty()) return;
  MessageContext& context = *Contexts().back();
  if (context.window != &window || context.defaultDone) return;
  // Set before the call, so that a Default() reached from within the default processing does not
  // start it again.
  context.defaultDone = true;
  if (*context.defaultProcessing) (*context.defaultProcessing)();
}

backend::Window* CurrentMessageWindow() { return Contexts().empty() ? nullptr : Contexts().back()->window; }

unsigned CurrentMessageCode() { return Contexts().empty() ? 0 : Contexts().back()->code; }

// A null handle is first replaced by the main window's. A handle of a window that is gone is not
// null, so it skips that step and goes on to the active window, as does a main window without a
// live window of its own.
WindowHandle ModalOwnerFor(WindowHandle window) {
  if (window == nullptr) {
    const CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd != nullptr) window = app->m_pMainWnd->m_hWnd;
  }
  const backend::Window* root = RootOf(backend::WindowOf(window));
  return root != nullptr ? root->Handle() : backend::ActiveWindow();
}

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(ColorRef color) {
  // Undoes the sRGB gamma for one channel: values up to 10 (10 / 255 = 0.039) take the linear
  // part, larger ones the power curve, so 128 becomes about 0.216 and not 0.5.
  const auto channel = [](unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // A ColorRef holds red in its lowest byte, then green, then blue; swapping the shifts would give
  // the wrong weights. The weights add up to 1, and pure blue comes to just 0.0722.
  return 0.2126 * channel(color & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
         0.0722 * channel((color >> 16) & 0xFF);
}

// Symmetric in its arguments. The result runs from 1 for equal luminance to 1.05 / 0.05 = 21 for
// black against white; the 0.05 also keeps black from causing a division by zero.
double Contrast(ColorRef a, ColorRef b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// A grey of 200, 200, 200 on white reaches only about 1.7, so it is replaced. Of the two
// substitutes, the plain blue has about 8.6 on white against 1.7 for the light one; on black it is
// about 2.4 against 12.4, and the light blue is taken.
ColorRef ReadableLinkColor(ColorRef link, ColorRef background) {
  constexpr double kTextContrast = 4.5;
  if (Contrast(link, background) >= kTextContrast) return link;
  constexpr ColorRef kLinkBlue = MakeRgb(0, 0, 255);
  constexpr ColorRef kLightLinkBlue = MakeRgb(153, 204, 255);
  // On a tie the plain blue is chosen.
  return Contrast(kLinkBlue, background) >= Contrast(kLightLinkBlue, background) ? kLinkBlue
                                                                                 : kLightLinkBlue;
}
