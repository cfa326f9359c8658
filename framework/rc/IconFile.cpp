#include "framework/rc/IconFile.h"

#include <cstddef>
#include <cstdint>

namespace rc {
namespace {

// A little-endian number of `bytes` bytes at `at` of `data`, which holds them.
std::uint32_t LittleEndian(std::string_view data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(data[at + i]);
  return value;
}

}  // namespace

std::vector<IconBitmap> BitmapsOfIcon(std::string_view ico) {
  std::vector<IconBitmap> bitmaps;
  // ICONDIR: reserved 0, type 1 (an icon), the number of entries of 16 bytes that follow.
  if (ico.size() < 6 || LittleEndian(ico, 0, 2) != 0 || LittleEndian(ico, 2, 2) != 1) return bitmaps;
  const std::uint32_t count = LittleEndian(ico, 4, 2);
  for (std::uint32_t i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t size = LittleEndian(ico, entry + 8, 4);
    const std::uint32_t offset = LittleEndian(ico, entry + 12, 4);
    if (offset > ico.size() || size > ico.size() - offset || size < 40) continue;
    // BITMAPINFOHEADER: its size 40, width, twice the height (image and mask), 32 bits
    // a pixel, no compression; then the rows of BGRA pixels, the bottom one first.
    const int width = static_cast<int>(LittleEndian(ico, offset + 4, 4));
    const int height = static_cast<int>(LittleEndian(ico, offset + 8, 4)) / 2;
    if (LittleEndian(ico, offset, 4) != 40 || LittleEndian(ico, offset + 14, 2) != 32 ||
        LittleEndian(ico, offset + 16, 4) != 0 || width <= 0 || width > 256 || height <= 0 || height > 256)
      continue;
    const std::size_t row = 4 * static_cast<std::size_t>(width);
    if (40 + row * static_cast<std::size_t>(height) > size) continue;
    IconBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.reserve(row * static_cast<std::size_t>(height));
    for (int y = height; y-- > 0;) bitmap.pixels.append(ico.substr(offset + 40 + row * static_cast<std::size_t>(y), row));
    bitmaps.push_back(std::move(bitmap));
  }
  return bitmaps;
}

}  // namespace rc
