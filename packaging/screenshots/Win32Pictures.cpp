// The screenshot tool on Windows: a window as the screen shows it, saved as a 24-bit
// BMP file; the composition set through the box's input context.
#include "packaging/screenshots/Pictures.h"

#include "framework/win32/Win32.h"

#include <imm.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/Wnd.h"

namespace pictures {

const char* const kBackend = "windows";

// Copies pixels from the screen, not from the window, so whatever covers the window lands in the
// picture and pending painting must be finished before the call.
bool Save(const CWnd& window, const std::filesystem::path& stem) {
  HWND top = ::GetAncestor(win32::Hwnd(window.GetSafeHwnd()), GA_ROOT);
  RECT frame{};
  if (top == nullptr || !::GetWindowRect(top, &frame)) return false;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  if (width <= 0 || height <= 0) return false;

  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ before = ::SelectObject(dc, bitmap);
  const bool copied = ::BitBlt(dc, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY) != FALSE;
  ::SelectObject(dc, before);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up, as a BMP file keeps its rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
  // 3) / 4 * 4 = 16.
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  // GetDIBits needs the bitmap selected into no device context, hence the earlier SelectObject; it
  // returns the number of rows copied, so anything but the full height is a failure.
  const bool read = copied && ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                          reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  // Checked only after the GDI objects are released, so a failed copy leaks none of them.
  if (!read) return false;

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow both headers directly: 14 + 40 = 54 bytes in.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::filesystem::path path = stem;
  path += ".bmp";
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  // Flushing first makes a failed open or a late write error show in the result.
  return static_cast<bool>(out.flush());
}

// As an input method sets it: the composition of the box's input context.
bool Compose(const CWnd& box, std::string_view pinyin) {
  HWND hwnd = win32::Hwnd(box.GetSafeHwnd());
  HIMC context = ::ImmGetContext(hwnd);
  if (context == nullptr) return false;
  // Widens byte by byte, which is right only for ASCII; the call below takes the length in bytes,
  // so "zhong'wen" passes 18.
  std::wstring composing(pinyin.begin(), pinyin.end());
  const bool set = ::ImmSetCompositionStringW(context, SCS_SETSTR, composing.data(),
                                              static_cast<DWORD>(composing.size() * sizeof(wchar_t)), nullptr, 0) != FALSE;
  ::ImmReleaseContext(hwnd, context);
  return set;
}

}  // namespace pictures
