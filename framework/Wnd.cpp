// What CWnd does the same on every backend: attaching an object to a control,
// centring a window, the message box's caption and the test's answer in place of a
// person, the colour a link is drawn in.
#include "framework/Wnd.h"

#include <algorithm>
#include <cmath>

#include "framework/Backend.h"
#include "framework/Hooks.h"
#include "framework/WinApp.h"
#include "res/resource.h"

// A control has at most one object of the program's attached; attaching the same one
// again changes nothing.
bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  if (parent == nullptr) return false;
  const WindowHandle control = parent->GetDlgItem(id);
  if (control == nullptr) return false;
  if (const CWnd* attached = backend::AttachedWnd(control)) return attached == this && m_hWnd == control;
  if (!backend::AttachWnd(control, this)) return false;
  m_hWnd = control;
  return true;
}

// Centred over the rectangle it belongs to, then pushed back inside the bounds where
// it would reach beyond them (its top-left corner first, as Windows keeps a title bar
// in reach).
void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (m_hWnd == nullptr) return;
  backend::Placement place;
  if (!backend::GetPlacement(m_hWnd, alternateOwner != nullptr ? alternateOwner->m_hWnd : nullptr, place)) {
    return;
  }
  const int width = place.frame.Width();
  const int height = place.frame.Height();
  int x = (place.over.left + place.over.right) / 2 - width / 2;
  int y = (place.over.top + place.over.bottom) / 2 - height / 2;
  if (x + width > place.bounds.right) x = place.bounds.right - width;
  if (x < place.bounds.left) x = place.bounds.left;
  if (y + height > place.bounds.bottom) y = place.bounds.bottom - height;
  if (y < place.bounds.top) y = place.bounds.top;
  backend::MoveWindowTo(m_hWnd, x, y);
}

int CWnd::MessageBox(const std::string& text, const char* caption, unsigned type) {
  const std::string title = caption != nullptr ? std::string(caption) : AfxGetAppName();
  // Copied: the hook may set another one while it runs.
  if (const hooks::MessageBoxHook hook = hooks::CurrentMessageBoxHook()) {
    return hook(hooks::MessageBoxRequest{text, title, type});
  }
  return backend::RunMessageBox(ModalOwnerFor(m_hWnd), MessageBoxContentOf(text, title, type));
}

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

WindowHandle ModalOwnerFor(WindowHandle window) {
  if (window == nullptr) {
    const CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd != nullptr) window = app->m_pMainWnd->m_hWnd;
  }
  const WindowHandle root = window != nullptr ? backend::RootWindow(window) : nullptr;
  return root != nullptr ? root : backend::ActiveWindow();
}

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(ColorRef color) {
  const auto channel = [](unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
         0.0722 * channel((color >> 16) & 0xFF);
}

double Contrast(ColorRef a, ColorRef b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

ColorRef ReadableLinkColor(ColorRef link, ColorRef background) {
  constexpr double kTextContrast = 4.5;
  if (Contrast(link, background) >= kTextContrast) return link;
  constexpr ColorRef kLinkBlue = MakeRgb(0, 0, 255);
  constexpr ColorRef kLightLinkBlue = MakeRgb(153, 204, 255);
  return Contrast(kLinkBlue, background) >= Contrast(kLightLinkBlue, background) ? kLinkBlue
                                                                                 : kLightLinkBlue;
}
