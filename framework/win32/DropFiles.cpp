// Files dropped on a window (CWnd::DragAcceptFiles, win32::Window::AcceptFiles) on Win32: the shell's WM_DROPFILES,
// its files read from the drop's handle and handed to the window's message map.
#include "framework/win32/Win32.h"

#include <filesystem>
#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "framework/win32/Window.h"

namespace win32 {

bool RouteDroppedFiles(CWnd& wnd, HDROP drop, LRESULT& result) {
  std::vector<std::filesystem::path> files;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    const UINT copied = ::DragQueryFileW(drop, i, name.data(), length + 1);
    name.resize(copied);
    if (!name.empty()) files.emplace_back(name);
  }
  // The drop's memory is the receiver's to free, whatever the map does with it.
  ::DragFinish(drop);
  RoutedMessage routed;
  routed.kind = RouteKind::Message;
  routed.code = WindowMessage::DropFiles;
  routed.files = &files;
  if (!wnd.Dispatch(routed)) return false;
  result = 0;
  return true;
}

}  // namespace win32
