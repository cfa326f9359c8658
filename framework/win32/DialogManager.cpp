#include "framework/win32/DialogManager.h"

#include "framework/Dialog.h"
#include "framework/DialogManager.h"
#include "framework/win32/Window.h"

namespace win32 {
namespace {

// Whether the window the key is for belongs to a dialog of the program's (not a
// message box or one of the system's dialogs, whose keys are Windows' alone).
bool InProgramDialog(backend::Window& window) {
  backend::Window* root = RootOf(&window);
  return root != nullptr && dynamic_cast<CDialog*>(root->Attached()) != nullptr;
}

bool Held(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

unsigned HeldModifiers() {
  unsigned modifiers = 0;
  if (Held(VK_SHIFT)) modifiers |= input::kShift;
  if (Held(VK_CONTROL)) modifiers |= input::kCtrl;
  if (Held(VK_MENU)) modifiers |= input::kAlt;
  return modifiers;
}

bool TakeDialogKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const unsigned modifiers = HeldModifiers();
  dialogmanager::Key key;
  switch (message.wParam) {
    case VK_TAB: {
      key = dialogmanager::Key::Tab;
      if ((modifiers & dialogmanager::kCtrl) != 0) break;
      // A control that takes Tab itself keeps it.
      MSG asked = message;
      if ((::SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&asked)) &
           DLGC_WANTTAB) != 0) {
        return false;
      }
      break;
    }
    case VK_NEXT: key = dialogmanager::Key::PageDown; break;
    case VK_PRIOR: key = dialogmanager::Key::PageUp; break;
    case VK_LEFT: key = dialogmanager::Key::Left; break;
    case VK_RIGHT: key = dialogmanager::Key::Right; break;
    default: return false;
  }
  backend::Window* focus = WindowOf(::GetFocus());
  if (focus == nullptr) focus = WindowOf(message.hwnd);
  if (focus == nullptr || !InProgramDialog(*focus)) return false;
  const bool arrow = key == dialogmanager::Key::Left || key == dialogmanager::Key::Right;
  if (arrow) {
    // On the row of tabs: the tab control's own turn does not wait for the dialog's
    // answer under every Windows (Wine's turns all the same).
    if (focus->Kind() != backend::WindowKind::Tab) return false;
  } else if (key != dialogmanager::Key::Tab && (modifiers & dialogmanager::kCtrl) == 0) {
    return false;
  }
  return dialogmanager::AddKeyEvent(*focus, key, modifiers);
}

}  // namespace win32
