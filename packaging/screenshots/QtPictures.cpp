// The screenshot tool on Qt: a window painted into a PNG file by Qt itself (no display
// is needed), and the composition sent as the input method's event.
#include "packaging/screenshots/Pictures.h"

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>
#include <QWidget>

#include "framework/Wnd.h"

namespace pictures {

namespace {

// The Qt backend's window handle is the window's QWidget.
QWidget* WidgetOf(const CWnd& window) { return reinterpret_cast<QWidget*>(window.GetSafeHwnd()); }

}  // namespace

const char* const kBackend = "qt";

bool Save(const CWnd& window, const std::filesystem::path& stem) {
  QWidget* widget = WidgetOf(window);
  if (widget == nullptr) return false;
  const QImage image = widget->window()->grab().toImage();
  std::filesystem::path path = stem;
  path += ".png";
  return !image.isNull() && image.save(QString::fromStdString(path.string()), "PNG");
}

// The pinyin typed so far, underlined, with the input method's caret at its end.
bool Compose(const CWnd& box, std::string_view pinyin) {
  const QString preedit = QString::fromLatin1(pinyin.data(), static_cast<qsizetype>(pinyin.size()));
  QTextCharFormat underlined;
  underlined.setFontUnderline(true);
  const QList<QInputMethodEvent::Attribute> attributes{
      {QInputMethodEvent::TextFormat, 0, static_cast<int>(preedit.size()), underlined},
      {QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()},
  };
  QInputMethodEvent event(preedit, attributes);
  QCoreApplication::sendEvent(WidgetOf(box), &event);
  return true;
}

}  // namespace pictures
