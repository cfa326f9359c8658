// Accessibility on Win32: the standard controls are read as Windows makes them
// accessible. The link label is a static text there, read by its window text.
#include "framework/win32/Win32.h"

#include "framework/Accessibility.h"

void SetAccessibleLink(CWnd&, const std::string&, const std::string&) {}
