// The images of an icon file (.ico) that are 32-bit bitmaps, the kind the program's
// icons hold (res/icons/make-icons), read without a toolkit. Other images (a PNG one)
// are passed over, as is an entry that the file does not hold whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct IconBitmap {
  int width = 0;
  int height = 0;
  // Four bytes a pixel as the file holds them (blue, green, red, alpha), a row of
  // 4 * width bytes after another, the top row first.
  std::string pixels;
};

// The 32-bit bitmaps of the icon file `ico`, in its order; none for what is not an
// icon file.
std::vector<IconBitmap> BitmapsOfIcon(std::string_view ico);

}  // namespace rc
