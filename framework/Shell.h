// Opening a web address in the user's browser.
#pragma once

#include <string>
#include <string_view>

class CWnd;

// Whether `url` is a web address that may go to the desktop: the http or https scheme
// (in any case), a host, and only the characters a web address is written with (no
// spaces, quotes, control characters or bytes beyond ASCII). The desktop hands an
// address to the browser's registered command line, where anything else could be
// read as more than the address: a file to open, an option, a second argument.
bool IsWebAddress(std::string_view url);

// Opens `url` with the desktop's handler for web addresses (ShellExecute with "open"),
// shown with `showCommand` (SW_SHOWMAXIMIZED). Only a web address (IsWebAddress) is
// opened, and never through a command shell. Returns whether it was handed over.
// A test sees the request through hooks::SetOpenUrlHook.
bool OpenUrl(CWnd* owner, const std::string& url, int showCommand);
