// Files dropped on a window (CWnd::DragAcceptFiles, Window::AcceptFiles) on Qt: a drag of files from the
// desktop is taken by the window that accepts files, wherever over it the files are
// let go, also over an edit, which would otherwise take their names as text; the
// files reach the window's message map as WM_DROPFILES.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <vector>

#include "framework/Wnd.h"
#include "framework/qt/Backend.h"

namespace qtbackend {
namespace {

constexpr const char* kAcceptsFiles = "tarvikAcceptsFiles";

// The local files of a drag; none for a drag of text or of remote addresses.
std::vector<std::filesystem::path> LocalFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    // The file system's own bytes for the name, as the file dialog gives them.
    files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

// The window that accepts files dropped on `widget`, or null.
Window* AcceptingWindow(QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  QWidget* top = static_cast<QWidget*>(object)->window();
  if (!top->property(kAcceptsFiles).toBool()) return nullptr;
  return Window::From(top);
}

class DropFiles final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    Window* window = AcceptingWindow(watched);
    auto* drop = static_cast<QDropEvent*>(event);
    if (window == nullptr) return false;
    const std::vector<std::filesystem::path> files = LocalFiles(drop->mimeData());
    if (files.empty()) return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop && window->m_attached != nullptr) {
      RoutedMessage message;
      message.kind = RouteKind::Message;
      message.code = WindowMessage::DropFiles;
      message.files = &files;
      window->m_attached->Dispatch(message);
    }
    return true;
  }
};

}  // namespace
}  // namespace qtbackend

void qtbackend::Window::AcceptFiles(bool accept) {
  static auto* filter = [] {
    auto* dropFiles = new qtbackend::DropFiles(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(dropFiles);
    return dropFiles;
  }();
  (void)filter;
  m_self->setProperty(qtbackend::kAcceptsFiles, accept);
  m_self->setAcceptDrops(accept);
}
