// The application's start on Qt: the command line, Qt's own texts in Chinese, the
// desktop's name for the program, the style's icons made when first drawn, and commands
// posted to a window.
#include "framework/qt/WinApp.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QTranslator>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "framework/CommandLine.h"
#include "framework/WinApp.h"
#include "framework/qt/Backend.h"

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

// The options Qt's application, its X11 platform and its style take from the command
// line when it starts (the "Command Line Options" of QGuiApplication and QApplication).
constexpr CToolkitOption kQtOptions[] = {
    {"platform", true},       {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},         {"qwindowgeometry", true},    {"geometry", true},
    {"qwindowicon", true},    {"icon", true},               {"qwindowtitle", true},
    {"title", true},          {"session", true},            {"display", true},
    {"name", true},           {"visual", true},             {"style", true, true},
    {"stylesheet", true, true}, {"qmljsdebugger", false, true}, {"reverse"},
    {"testability"},          {"widgetcount"},              {"nograb"},
    {"dograb"},
};

// A standard icon of the style, asked of it only when the icon is first drawn or
// measured. The style makes its icons from image files, and Qt's first read of an image
// file loads every image-format plug-in it has, to ask each whether it reads the file:
// a few milliseconds of the start-up for an icon that may never show.
class StyleIconWhenDrawn : public QIconEngine {
 public:
  StyleIconWhenDrawn(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  // `size` is in device pixels in both: asked of the style's icon at a ratio of 1.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }
  QIconEngine* clone() const override { return new StyleIconWhenDrawn(*this); }

 private:
  const QIcon& Icon() {
    if (!m_made) {
      // The style the icon was asked of, or the application's if that one has gone.
      QStyle* style = m_style != nullptr ? m_style.data() : QApplication::style();
      m_icon = style->standardIcon(m_which);
      m_made = true;
    }
    return m_icon;
  }

  QPointer<QStyle> m_style;
  QStyle::StandardPixmap m_which;
  QIcon m_icon;
  bool m_made = false;
};

// The application's style, with the icons of the extension buttons of menu and tool bars
// made when first drawn. Every menu bar makes one such button when it is built, and our
// windows, wide enough for their menus, never show it; everything else is the style's.
class StyleWithIconsWhenDrawn : public QProxyStyle {
 public:
  explicit StyleWithIconsWhenDrawn(QStyle* style) : QProxyStyle(style) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
      return QIcon(new StyleIconWhenDrawn(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

// The application's style at a fractional device pixel ratio (a scale factor of 1.25,
// 1.5, ...). Qt's styles draw their one-pixel lines with a pen along the rectangle's
// pixels; at a whole ratio such a line covers the pixels right of and below its
// coordinates, but at a fractional one it is centred on them, and the outer lines of a
// frame fell half outside the widget, where they were clipped away, or under the child
// that fills the rest: the text boxes lost their frames and the scroll bars the edges of
// their tracks. Moved half a pixel, each line covers its own pixels at any ratio. The
// frames and the scroll bars are drawn so; everything else as the style draws it.
class StyleWithWholePixelLines : public QProxyStyle {
 public:
  explicit StyleWithWholePixelLines(QStyle* style) : QProxyStyle(style) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element != CE_ShapedFrame || !AtFractionalRatio(*painter)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    painter->save();
    painter->translate(0.5, 0.5);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control != CC_ScrollBar || !AtFractionalRatio(*painter)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->save();
    painter->translate(0.5, 0.5);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->restore();
  }

 private:
  // The ratio of the device the painter paints on at last (the screen's, or that of
  // the image a widget is rendered into), as its transformation scales.
  static bool AtFractionalRatio(const QPainter& painter) {
    const qreal ratio = painter.deviceTransform().m11();
    return ratio != std::floor(ratio);
  }
};

}  // namespace

namespace qtbackend {

void UseChineseQtTexts(QCoreApplication& application) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  auto* translator = new QTranslator(&application);
  if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    // Without the translations the program still runs; Qt's texts stay English.
    delete translator;
  }
}

void SetUpApplication(QApplication& application) {
  // Our menu bars belong to their windows (see BuildMenuBar). Without this, the first
  // menu bar built asks the session bus whether the desktop shows menus of its own, a
  // round trip the window waits for before it first shows.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  UseChineseQtTexts(application);
  // Around the style Qt chose (its default, or the one -style names); each proxy owns
  // the style it is around.
  QApplication::setStyle(
      new StyleWithWholePixelLines(new StyleWithIconsWhenDrawn(QApplication::style())));
  SendMenuKeysToTheMenuBar(application);
  TakeDialogKeysFirst(application);
}

}  // namespace qtbackend

void qtbackend::Window::PostCommand(int commandId) {
  QPointer<QWidget> widget = m_self;
  QMetaObject::invokeMethod(
      widget,
      [widget, commandId] {
        if (auto* dialog = dynamic_cast<qtbackend::DialogWindow*>(qtbackend::Window::From(widget.data()))) {
          dialog->RouteCommand(commandId, false);
        }
      },
      Qt::QueuedConnection);
}

// Runs the application object: its InitInstance, then (only when that returns true)
// Qt's event loop. Tarvik's InitInstance runs its main window modally and returns
// false, so the program ends when the window closes.
int AfxWinMain(int argc, char** argv) {
  // The command line is judged before Qt starts, so that what needs no window needs no
  // display: help, the version and a refused argument are answered here, Qt's own
  // options passed over.
  if (const std::optional<int> status =
          AfxAnswerCommandLine(ParseCommandLineArguments(ArgumentsOf(argc, argv), kQtOptions))) {
    return *status;
  }

  QApplication application(argc, argv);
  // The desktop entry's name (its AppStream id), so that task bars match the window to
  // its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvik.Tarvik"));
  qtbackend::SetUpApplication(application);
  // The embedded resources are read now, so that a script that cannot be read stops
  // the program before any window opens.
  qtbackend::Script();

  // What is left once Qt has taken its own options: one that Qt takes only on some
  // platforms (-geometry on X11) is refused here on the others.
  const std::vector<std::string> arguments = ArgumentsOf(argc, argv);
  if (const std::optional<int> status = AfxAnswerCommandLine(ParseCommandLineArguments(arguments))) {
    return *status;
  }
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 0;
  app->m_arguments = arguments;
  if (!app->InitInstance()) return 0;
  return QApplication::exec();
}
