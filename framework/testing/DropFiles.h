// Files dragged from the desktop and let go over a control, for the tests.
#pragma once

#include <filesystem>
#include <vector>

class CWnd;

// Drops `files` on control `id` of `dialog` as a file manager's drag does: the window
// that accepts files there (the control's own, or the one it is part of) gets them.
void DropFilesOn(CWnd& dialog, int id, const std::vector<std::filesystem::path>& files);
