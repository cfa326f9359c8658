// Message routing through a class's message map.
#include <new>
#include <stdexcept>

#include "framework/File.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "res/resource.h"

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
  } catch (const std::bad_alloc&) {
    // Out of memory anywhere in a command, or a text longer than a string can hold:
    // the command stops where it was, the user is told, and the program goes on with
    // the texts it has.
    AfxMessageBox(LoadResourceString(IDS_OUT_OF_MEMORY), MB_ICONWARNING);
    return true;
  } catch (const std::length_error&) {
    AfxMessageBox(LoadResourceString(IDS_OUT_OF_MEMORY), MB_ICONWARNING);
    return true;
  }
}

bool CCmdTarget::HasHandler(const RoutedMessage& message) const {
  const MessageMapBase* map = GetMessageMap();
  return map != nullptr && map->Handles(message);
}
