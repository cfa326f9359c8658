// The icon files' 32-bit bitmaps, as the Qt backend draws the program's icons from them:
// the real icons of res/icons, and files that hold less than they say.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/rc/IconFile.h"

namespace {

std::string ReadResource(const std::string& name) {
  std::ifstream file(std::string(TARVIK_RES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void PutLittleEndian(std::string& to, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to += static_cast<char>(value >> (8 * i) & 0xFF);
}

// An icon file of one 2 x 2 bitmap whose pixels are 0x01..0x10 from the bottom row up,
// with `bitCount` bits a pixel; `sizeSaid` is the entry's size (the real one when 0).
std::string TwoByTwoIcon(std::uint32_t bitCount = 32, std::uint32_t sizeSaid = 0) {
  std::string image;
  PutLittleEndian(image, 40, 4);  // BITMAPINFOHEADER
  PutLittleEndian(image, 2, 4);
  PutLittleEndian(image, 4, 4);  // twice the height: image and mask
  PutLittleEndian(image, 1, 2);
  PutLittleEndian(image, bitCount, 2);
  PutLittleEndian(image, 0, 4);  // no compression
  image.append(20, '\0');
  for (int byte = 1; byte <= 16; ++byte) image += static_cast<char>(byte);
  std::string ico;
  PutLittleEndian(ico, 0, 2);
  PutLittleEndian(ico, 1, 2);
  PutLittleEndian(ico, 1, 2);
  ico += std::string{2, 2, 0, 0};
  PutLittleEndian(ico, 1, 2);
  PutLittleEndian(ico, 32, 2);
  PutLittleEndian(ico, sizeSaid != 0 ? sizeSaid : static_cast<std::uint32_t>(image.size()), 4);
  PutLittleEndian(ico, 22, 4);
  return ico + image;
}

TEST(IconFile, TheProgramsIconsHoldTheirBitmapsTopRowFirst) {
  for (const char* name : {"icons/tarvik.ico", "icons/tab-charcode.ico", "icons/tab-case.ico", "icons/tab-radix.ico"}) {
    const std::string ico = ReadResource(name);
    ASSERT_FALSE(ico.empty()) << name;
    const std::vector<rc::IconBitmap> bitmaps = rc::BitmapsOfIcon(ico);
    // 16, 32, 48 and 64 pixels; the PNG image of 128 is passed over.
    ASSERT_EQ(bitmaps.size(), 4u) << name;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
      const int size = 16 * static_cast<int>(i + 1);
      EXPECT_EQ(bitmaps[i].width, size) << name;
      EXPECT_EQ(bitmaps[i].height, size) << name;
      EXPECT_EQ(bitmaps[i].pixels.size(), static_cast<std::size_t>(4 * size * size)) << name;
    }
  }
}

TEST(IconFile, RowsAreTurnedTopFirst) {
  const std::vector<rc::IconBitmap> bitmaps = rc::BitmapsOfIcon(TwoByTwoIcon());
  ASSERT_EQ(bitmaps.size(), 1u);
  const std::string top = "\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10";
  const std::string bottom = "\x01\x02\x03\x04\x05\x06\x07\x08";
  EXPECT_EQ(bitmaps[0].pixels, top + bottom);
}

TEST(IconFile, WhatIsNotAWhole32BitBitmapIsPassedOver) {
  const std::string good = TwoByTwoIcon();
  struct Case {
    const char* what;
    std::string ico;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a cursor file (type 2)", std::string("\0\0\2\0\1\0", 6) + good.substr(6)},
      {"cut in its directory", good.substr(0, 12)},
      {"cut in its image", good.substr(0, good.size() - 1)},
      {"an entry said larger than the file", TwoByTwoIcon(32, 1000)},
      {"an entry too small for a header", TwoByTwoIcon(32, 39)},
      {"24 bits a pixel", TwoByTwoIcon(24)},
      {"a PNG image", good.substr(0, 22) + "\x89PNG\r\n\x1a\n" + good.substr(30)},
  };
  for (const Case& c : cases) EXPECT_TRUE(rc::BitmapsOfIcon(c.ico).empty()) << c.what;
}

}  // namespace
