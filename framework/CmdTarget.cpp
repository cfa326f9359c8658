// Message routing through a class's message map.
#include "framework/File.h"
#include "framework/Wnd.h"

bool CCmdTarget::Dispatch(RoutedMessage& message) {
  const MessageMapBase* map = GetMessageMap();
  if (map == nullptr) return false;
  try {
    return map->Dispatch(*this, message);
  } catch (const CFileException& error) {
    // As the framework's message handling reports a failed command: the file error in
    // a message box, after which the program goes on.
    AfxMessageBox(error.GetErrorMessage(), MB_ICONWARNING);
    return true;
  }
}

bool CCmdTarget::HasHandler(const RoutedMessage& message) const {
  const MessageMapBase* map = GetMessageMap();
  return map != nullptr && map->Handles(message);
}
