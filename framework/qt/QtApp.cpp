// The application's start on Qt: the command line, Qt's own texts in Chinese, the
// desktop's name for the program, and commands posted to a window.
#include "framework/qt/QtApp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/CommandLine.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/qt/QtBackend.h"

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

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
  UseChineseQtTexts(application);
  SendMenuKeysToTheMenuBar(application);
}

}  // namespace qtbackend

void AfxWriteConsoleText(const std::string& text, bool toStandardError) {
  const std::string utf8 = Utf8FromGbk(text);
  std::FILE* stream = toStandardError ? stderr : stdout;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

void CWnd::PostCommand(int commandId) {
  qtbackend::Window* window = qtbackend::Window::From(m_hWnd);
  if (window == nullptr) return;
  QPointer<QWidget> widget = window->widget();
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
  // What needs no window is answered before Qt starts, so that it needs no display:
  // help and the version when they come before any option of Qt's own (-platform,
  // -style, ...), and any command line that has no option Qt could take.
  const std::vector<std::string> given = ArgumentsOf(argc, argv);
  const CCommandLineInfo early = ParseCommandLineArguments(given);
  const bool mayHoldQtOptions = std::any_of(given.begin(), given.end(), [](const std::string& a) {
    return a.size() > 1 && a.front() == '-' && a != "--";
  });
  if (early.m_nShellCommand == CCommandLineInfo::AppHelp ||
      early.m_nShellCommand == CCommandLineInfo::AppVersion || !mayHoldQtOptions) {
    if (const std::optional<int> status = AfxAnswerCommandLine(early)) return *status;
  }

  QApplication application(argc, argv);
  // The desktop entry's name (its AppStream id), so that task bars match the window to
  // its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvik.Tarvik"));
  qtbackend::SetUpApplication(application);
  // The embedded resources are read now, so that a script that cannot be read stops
  // the program before any window opens.
  qtbackend::Script();

  // What is left once Qt has taken its own options.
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
