// Files dropped on Win32: WM_DROPFILES with a drop handle made as the shell makes it
// (DROPFILES and the wide names, each ended by a zero, the list by another), sent to
// the window that accepts files where the control is (WS_EX_ACCEPTFILES on it or on
// the nearest window it is part of), as the shell finds it.
#include "framework/win32/Win32.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/Wnd.h"
#include "framework/testing/DropFiles.h"
#include "framework/testing/Driver.h"

using namespace win32;

void DropFilesOn(CWnd& dialog, int id, const std::vector<std::filesystem::path>& files) {
  HWND control = ::GetDlgItem(Hwnd(dialog.m_hWnd), id);
  if (control == nullptr || !::IsWindowVisible(control)) {
    ADD_FAILURE() << "DropFilesOn(" << id << "): no such control showing";
    return;
  }
  HWND target = control;
  while (target != nullptr && (::GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
    target = (::GetWindowLongW(target, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(target) : nullptr;
  }
  if (target == nullptr) return;  // no window there takes files

  std::wstring names;
  for (const std::filesystem::path& file : files) {
    names += file.wstring();
    names += L'\0';
  }
  names += L'\0';
  const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  RECT rect{};
  ::GetWindowRect(control, &rect);
  POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ::ScreenToClient(target, &at);
  drop->pt = at;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
  ::GlobalUnlock(block);
  ::PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
  Driver::ProcessEvents();
}
