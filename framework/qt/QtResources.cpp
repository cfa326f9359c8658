// The resources: res/tarvik.rc with the header it includes and its icons, embedded in
// the program (Qt's resource system, under ":/tarvik/") and read once at start-up.
#include <QFile>
#include <QIcon>
#include <QtGlobal>

#include <map>
#include <memory>

#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/qt/QtBackend.h"

// Outside any namespace: the macro declares the resources' initialiser where it stands.
static void InitEmbeddedResources() { Q_INIT_RESOURCE(tarvik_resources); }

namespace {

std::optional<std::string> ReadEmbedded(const std::string& name) {
  QFile file(QStringLiteral(":/tarvik/") + QString::fromStdString(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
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
  auto icon = std::make_unique<QIcon>(QStringLiteral(":/tarvik/") + QString::fromStdString(file->second));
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
