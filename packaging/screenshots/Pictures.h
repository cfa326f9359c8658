// What the screenshot tool asks of the backend it runs on: a picture of a window as
// it shows, and the input method's part of typing Chinese.
#pragma once

#include <filesystem>
#include <string_view>

class CWnd;

namespace pictures {

// The backend's name in the pictures' file names: "qt" or "windows".
extern const char* const kBackend;

// Saves the top-level window of `window` as it shows now into `stem` with the
// backend's picture extension (.png on Qt; .bmp on Windows, which scripts/screenshots
// turns into PNG). Returns whether it was written.
bool Save(const CWnd& window, const std::filesystem::path& stem);

// Sends the box with the focus what an input method sends while the user is
// composing: `pinyin` (ASCII), shown at the caret and not yet typed. Returns whether
// it was taken.
bool Compose(const CWnd& box, std::string_view pinyin);

}  // namespace pictures
