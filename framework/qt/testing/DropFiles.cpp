// Files dropped on Qt: the drag's events as Qt delivers them to the widget under the
// pointer, with the files as a file manager offers them (their URLs).
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "framework/testing/DropFiles.h"

using qtbackend::DialogWindow;
using qtbackend::Window;

void DropFilesOn(CWnd& dialog, int id, const std::vector<std::filesystem::path>& files) {
  auto* window = dynamic_cast<DialogWindow*>(Window::From(dialog.m_hWnd));
  Window* control = window != nullptr ? window->Control(id) : nullptr;
  if (control == nullptr || !control->widget()->isVisible()) {
    ADD_FAILURE() << "DropFilesOn(" << id << "): no such control showing";
    return;
  }
  QWidget* widget = control->widget();
  QMimeData data;
  QList<QUrl> urls;
  for (const std::filesystem::path& file : files) {
    urls << QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file.string())));
  }
  data.setUrls(urls);
  // A file manager offers the names as text too, which an edit would take.
  data.setText(urls.isEmpty() ? QString() : urls.front().toLocalFile());
  const QPointF at = widget->rect().center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) return;
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
}
