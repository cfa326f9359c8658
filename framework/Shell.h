// Opening a web address in the user's browser.
#pragma once

#include <string>

class CWnd;

// Opens `url` with the desktop's handler for web addresses (ShellExecute with "open"),
// shown with `showCommand` (SW_SHOWMAXIMIZED). Only http and https addresses are
// opened, and never through a command shell. Returns whether it was handed over.
// A test sees the request through hooks::SetOpenUrlHook.
bool OpenUrl(CWnd* owner, const std::string& url, int showCommand);
