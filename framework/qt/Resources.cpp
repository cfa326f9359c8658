// The resources: res/tarvik.rc with the header it includes and its icons, embedded in
// the program (Qt's resource system, under ":/tarvik/") and read once at start-up.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/qt/Backend.h"

// Outside any namespace: the macro declares the resources' initialiser where it stands.
static void InitEmbeddedResources() { Q_INIT_RESOURCE(tarvik_resources); }

namespace {

// The bytes as the program holds them (the resources are stored uncompressed, so
// uncompressedData() copies nothing), copied once.
std::optional<std::string> ReadEmbedded(const std::string& name) {
  const QResource resource(QStringLiteral(":/tarvik/") + QString::fromStdString(name));
  if (!resource.isValid()) return std::nullopt;
  const QByteArray bytes = resource.uncompressedData();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

rc::ResourceScript ReadScript() {
  InitEmbeddedResources();
  const std::optional<std::string> text = ReadEmbedded("tarvik.rc");
  if (!text) qFatal("the program's resources are missing (tarvik.rc)");
  try {
    return rc::ReadResourceScript(*text, "tarvik.rc", ReadEmbedded);
  } catch (const rc::ScriptError& error) {
    qFatal("%s", error.what());
  }
}

// A little-endian number of `bytes` bytes at `at` of `data`, which holds them.
std::uint32_t LittleEndian(const std::string& data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(data[at + i]);
  return value;
}

// The images of an icon file that are 32-bit bitmaps, the kind the program's icons hold
// (res/icons/make-icons): read here, because Qt's own reader of icon files is a plugin
// whose loading, with the look through all image plugins it starts, takes longer than
// everything else the window does before it first paints. Other images (the PNG one of
// 128 pixels) are left out; an icon with none of these images is left to Qt.
QIcon IconOfBitmaps(const std::string& ico) {
  QIcon icon;
  if (ico.size() < 6 || LittleEndian(ico, 0, 2) != 0 || LittleEndian(ico, 2, 2) != 1) return icon;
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
        LittleEndian(ico, offset + 16, 4) != 0 || width <= 0 || width > 256 || height <= 0 ||
        height > 256)
      continue;
    const std::size_t row = 4 * static_cast<std::size_t>(width);
    if (40 + row * static_cast<std::size_t>(height) > size) continue;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
      std::memcpy(image.scanLine(height - 1 - y), ico.data() + offset + 40 + row * static_cast<std::size_t>(y), row);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

namespace qtbackend {

const rc::ResourceScript& Script() {
  static const rc::ResourceScript script = ReadScript();
  return script;
}

QIcon* ResourceIcon(unsigned id) {
  static std::map<unsigned, std::unique_ptr<QIcon>> loaded;
  if (auto it = loaded.find(id); it != loaded.end()) return it->second.get();
  const auto file = Script().icons.find(id);
  if (file == Script().icons.end()) return nullptr;
  const std::optional<std::string> bytes = ReadEmbedded(file->second);
  auto icon = std::make_unique<QIcon>(bytes ? IconOfBitmaps(*bytes) : QIcon());
  if (icon->isNull())
    *icon = QIcon(QStringLiteral(":/tarvik/") + QString::fromStdString(file->second));
  if (icon->isNull()) return nullptr;
  return loaded.emplace(id, std::move(icon)).first->second.get();
}

}  // namespace qtbackend

std::string LoadResourceString(unsigned id) {
  const auto& strings = qtbackend::Script().strings;
  const auto it = strings.find(id);
  return it == strings.end() ? std::string() : GbkFromUtf8(it->second);
}

IconHandle CWinApp::LoadIcon(unsigned id) const {
  return reinterpret_cast<IconHandle>(qtbackend::ResourceIcon(id));
}
