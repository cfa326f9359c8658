// The clipboard as other programs use it, on Qt: every change of the clipboard that
// Qt reports, and a text put there as Unicode.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/qt/Backend.h"
#include "framework/testing/ClipboardWatch.h"

std::vector<std::string> ClipboardTextsSeenDuring(const std::function<void()>& action) {
  std::vector<std::string> seen;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMetaObject::Connection watch = QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
    const QMimeData* data = clipboard->mimeData();
    seen.push_back(data != nullptr && data->hasText() ? qtbackend::ToGbk(data->text()) : std::string());
  });
  action();
  QObject::disconnect(watch);
  return seen;
}

void SetClipboardUnicodeText(std::u16string_view text) {
  auto* data = new QMimeData;
  data->setText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}
