// The resources: res/tarvik.rc with the header it includes and its icons, embedded in
// the program (Qt's resource system, under ":/tarvik/") and read once at start-up.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtGlobal>

#include <map>
#include <memory>

#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/qt/Backend.h"
#include "framework/rc/IconFile.h"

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

// The program's icons as Qt's icon of their 32-bit bitmaps (rc::BitmapsOfIcon): read
// so, because Qt's own reader of icon files is a plugin whose loading, with the look
// through all image plugins it starts, takes longer than everything else the window does
// before it first paints. An icon with none of these images is left to Qt.
QIcon IconOfBitmaps(const std::string& ico) {
  QIcon icon;
  for (const rc::IconBitmap& bitmap : rc::BitmapsOfIcon(ico)) {
    // ARGB32 holds a pixel as a 32-bit number, which on this little-endian machine is
    // blue, green, red and alpha in memory, as the file holds them.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                       4 * bitmap.width, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image.copy()));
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
