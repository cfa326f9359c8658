// UI latency of the text pages on long texts: the real main window on the Qt backend
// (offscreen platform), driven through the test driver with real key and mouse
// events, each figure measured until the window has painted what changed and the
// output box is painted (layout included). Before the keystrokes, the boxes are let
// finish the wrap of the lines that do not show, as they do while the window waits.
//
//   ui_bench [--runs N] [--quick] [--big-only] [--ten-mb]
//   ui_bench --open-memory MB [--case]
//
// Prints, for inputs of 1 KB, 100 KB, 1 MB and 10 MB of lines of Latin words and
// Chinese characters mixed, the median of N runs (at most 3 on 10 MB) of:
//   - one keystroke at the end, in the middle and at the start of the character-code
//     page's input, to the output converted and painted;
//   - the same on the case page;
//   - the same in 文字 of the coding page, its codes in UTF-8; and a code typed at the
//     end of its 代码, which is read into 文字 again;
//   - turning to each text page with that text as the shared text;
// then Open of a 10 MB file and Paste (Edit menu) of 10 MB on the character-code page,
// and the user's own Ctrl+V of 10 MB into its input box. --quick leaves out 10 MB;
// --big-only measures only Open (of the text, and of the same text as a UTF-8 file),
// Paste and Ctrl+V of 10 MB, --ten-mb only the keystrokes and the turns on 10 MB, with
// all N runs (to profile them).
//
// --open-memory opens a file of MB megabytes of that text on the character-code page
// (with --case, the case page) and prints the process's peak resident memory (VmHWM)
// before and after, and the growth as a multiple of the file's size. Run it once per
// page: the peak is the process's (reset before the Open).
#include <QAbstractScrollArea>
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/report.h"
#include "bench/sample_text.h"
#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/qt/Backend.h"
#include "framework/qt/TextBox.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "ui/CodingConversion.h"
#include "ui/MainDlg.h"

namespace {

using bench::Median;
using bench::Ms;
using bench::PrintTable;
using bench::Row;

using Clock = std::chrono::steady_clock;

constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;
constexpr int kCodingTab = 3;
constexpr std::size_t kKilobyte = 1024;

QWidget* WidgetOf(CWnd& wnd) {
  qtbackend::Window* window = qtbackend::Window::From(wnd.m_hWnd);
  return window != nullptr ? window->widget() : nullptr;
}

// Counts the paints of the widgets it watches.
class PaintWatch final : public QObject {
 public:
  void Watch(QWidget* w) {
    if (w != nullptr) w->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) m_painted.insert(watched);
    return false;
  }
  void Reset() { m_painted.clear(); }
  bool Painted(QWidget* w) const { return m_painted.count(w) != 0; }

 private:
  std::set<QObject*> m_painted;
};

PaintWatch g_watch;

// The viewports of the output boxes: what a keystroke must have repainted.
std::vector<QWidget*> g_outputs;

// Delivers what the action posted, as the event loop would: the window paints what
// changed. An output box that did not get painted that way is painted now, so that
// every figure includes the layout and paint of the output as it shows.
void Painted(CWnd&) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  for (QWidget* w : g_outputs) {
    if (w->isVisible() && !g_watch.Painted(w)) w->repaint();
  }
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double TimeIt(CWnd& mainWindow, const std::function<void()>& action) {
  Painted(mainWindow);
  g_watch.Reset();
  const auto start = Clock::now();
  action();
  Painted(mainWindow);
  return Milliseconds(Clock::now() - start);
}

// Puts `text` into the showing character-code page as the shared text (not timed).
// The text boxes of both pages.
std::vector<qtbackend::MultiLineEdit*> g_boxes;

// Lets the event loop run until the boxes have wrapped all of their texts, as they do
// while the window waits for input, so that no figure after it carries that work.
void Settle() {
  const auto pending = [] {
    return std::any_of(g_boxes.begin(), g_boxes.end(),
                       [](const qtbackend::MultiLineEdit* box) { return box->Model().WrapPending(); });
  };
  while (pending()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Load(CMainDlg& dlg, Driver& main, const std::string& text) {
  g_sharedText = text;
  main.ClickTab(IDC_TAB, kCaseTab);
  main.ClickTab(IDC_TAB, kCharCodeTab);
  Painted(dlg);
  Settle();
}

// VmHWM of this process, in bytes (0 where /proc does not say).
double PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024;
  }
  return 0;
}

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "ui_bench: %s\n", what);
  return ok;
}

// Opens a file of `megabytes` of sample text on one text page and prints the peak
// resident memory before and after.
int MeasureOpenMemory(const std::filesystem::path& file, std::size_t megabytes, bool casePage) {
  const std::size_t size = megabytes * kKilobyte * kKilobyte;
  {
    const std::string text = bench::SampleText(size);
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  hooks::SetFileDialogHook([&](const hooks::FileDialogRequest&) -> std::optional<std::filesystem::path> {
    return file;
  });
  bool ok = true;
  CMainDlg dlg;
  AfxGetApp()->m_pMainWnd = &dlg;
  RunModal(dlg, [&] {
    Driver main(dlg);
    main.ClickTab(IDC_TAB, casePage ? kCaseTab : kCharCodeTab);
    Painted(dlg);
    // The sample text made above is gone: the peak starts again from what is resident.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = PeakResident();
    main.ChooseMenu(ID_FILE_OPEN);
    Painted(dlg);
    const double after = PeakResident();
    ok = Check(g_sharedText.size() == size, "Open did not take the file");
    constexpr double kMegabyte = 1024.0 * 1024.0;
    std::printf("Open of %zu MB on the %s: peak resident %.0f MB before, %.0f MB after: %.2f times the file\n",
                megabytes, casePage ? "case page" : "character-code page", before / kMegabyte,
                after / kMegabyte, (after - before) / static_cast<double>(size));
  });
  AfxGetApp()->m_pMainWnd = nullptr;
  std::filesystem::remove(file);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  bool quick = false;
  bool bigOnly = false;
  bool tenOnly = false;
  int memoryMegabytes = 0;
  bool casePage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    if (std::strcmp(argv[i], "--big-only") == 0) bigOnly = true;
    if (std::strcmp(argv[i], "--ten-mb") == 0) tenOnly = true;
    if (std::strcmp(argv[i], "--open-memory") == 0 && i + 1 < argc) memoryMegabytes = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--case") == 0) casePage = true;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  CWinApp app;

  hooks::SetMessageBoxHook([](const hooks::MessageBoxRequest& r) {
    std::fprintf(stderr, "ui_bench: unexpected message box: %s\n", Utf8FromGbk(r.text).c_str());
    return IDOK;
  });
  const std::filesystem::path bigFile = std::filesystem::temp_directory_path() / "tarvik-ui-bench-10mb.txt";
  if (memoryMegabytes > 0) return MeasureOpenMemory(bigFile, static_cast<std::size_t>(memoryMegabytes), casePage);
  const std::string big = bench::SampleText(10 * kKilobyte * kKilobyte);
  {
    std::ofstream out(bigFile, std::ios::binary);
    out.write(big.data(), static_cast<std::streamsize>(big.size()));
  }
  // The same text as a UTF-8 file, which Open recognises and reads into the program's
  // GBK text.
  const std::filesystem::path bigUtf8File = std::filesystem::temp_directory_path() / "tarvik-ui-bench-10mb-utf8.txt";
  {
    const std::string utf8 = Utf8FromGbk(big);
    std::ofstream out(bigUtf8File, std::ios::binary);
    out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
  }
  const std::filesystem::path* chosenFile = &bigFile;
  hooks::SetFileDialogHook([&](const hooks::FileDialogRequest&) -> std::optional<std::filesystem::path> {
    return *chosenFile;
  });

  bool ok = true;
  CMainDlg dlg;
  app.m_pMainWnd = &dlg;
  RunModal(dlg, [&] {
    for (CDialog* page : {static_cast<CDialog*>(&dlg.m_charCodePage), static_cast<CDialog*>(&dlg.m_casePage),
                          static_cast<CDialog*>(&dlg.m_codingPage)}) {
      CWnd output(page->GetDlgItem(IDC_OUTPUT));
      if (auto* area = qobject_cast<QAbstractScrollArea*>(WidgetOf(output))) {
        g_outputs.push_back(area->viewport());
        g_watch.Watch(area->viewport());
      }
      for (int id : {IDC_INPUT, IDC_OUTPUT}) {
        CWnd box(page->GetDlgItem(id));
        if (auto* edit = dynamic_cast<qtbackend::MultiLineEdit*>(WidgetOf(box))) g_boxes.push_back(edit);
      }
    }
    Driver main(dlg);
    Driver codes(dlg.m_charCodePage);
    Driver cases(dlg.m_casePage);
    Driver coding(dlg.m_codingPage);
    const std::size_t sizes[] = {kKilobyte, 100 * kKilobyte, kKilobyte * kKilobyte,
                                 10 * kKilobyte * kKilobyte};
    const char* const places[] = {"at the end", "in the middle", "at the start"};
    std::vector<Row> rows;
    for (const char* page : {"character-code page", "case page"})
      for (const char* place : places) rows.push_back({std::string("keystroke ") + place + ", " + page, {}});
    rows.push_back({"turning to the character-code page", {}});
    rows.push_back({"turning to the case page", {}});
    const std::size_t codingRows = rows.size();
    for (const char* place : places) rows.push_back({std::string("keystroke ") + place + ", coding page, 文字", {}});
    rows.push_back({"a code typed at the end of the coding page's 代码", {}});

    // Types "x" `runs` times at each place of the showing page's input, and checks that
    // the output is the conversion of the whole input.
    const auto typeAtEachPlace = [&](CDialog& page, Driver& driver, std::size_t firstRow, int keyRuns,
                                     const std::function<std::string(const std::string&)>& convert) {
      for (std::size_t place = 0; place < std::size(places); ++place) {
        CEdit input(page.GetDlgItem(IDC_INPUT));
        const int at = place == 0 ? -1 : place == 1 ? static_cast<int>(bench::MiddleBoundary(g_sharedText)) : 0;
        if (at < 0) {
          driver.MoveCaretToEnd(IDC_INPUT);
        } else {
          input.SetSel(at, at);
        }
        std::vector<double> times;
        for (int r = 0; r < keyRuns; ++r) times.push_back(TimeIt(dlg, [&] { driver.Type(IDC_INPUT, "x"); }));
        ok &= Check(driver.Text(IDC_OUTPUT) == convert(g_sharedText), "typing did not convert");
        rows[firstRow + place].cells.push_back(Ms(Median(times)));
      }
    };
    for (std::size_t size : sizes) {
      if (bigOnly || (quick && size > kKilobyte * kKilobyte)) break;
      if (tenOnly && size < 10 * kKilobyte * kKilobyte) continue;
      const int keyRuns = size > kKilobyte * kKilobyte && !tenOnly ? std::min(runs, 3) : runs;
      const std::string text = bench::SampleText(size);
      Load(dlg, main, text);
      ok &= Check(codes.Text(IDC_INPUT) == text, "the input is not the loaded text");
      ok &= Check(codes.Text(IDC_OUTPUT) == CharsToCodes(text), "the output is not the text's codes");

      typeAtEachPlace(dlg.m_charCodePage, codes, 0, keyRuns,
                      [](const std::string& t) { return CharsToCodes(t); });

      std::vector<double> toCase;
      std::vector<double> toCodes;
      for (int r = 0; r < keyRuns; ++r) {
        toCase.push_back(TimeIt(dlg, [&] { main.ClickTab(IDC_TAB, kCaseTab); }));
        toCodes.push_back(TimeIt(dlg, [&] { main.ClickTab(IDC_TAB, kCharCodeTab); }));
      }
      rows[6].cells.push_back(Ms(Median(toCodes)));
      rows[7].cells.push_back(Ms(Median(toCase)));

      main.ClickTab(IDC_TAB, kCaseTab);
      Painted(dlg);
      Settle();
      typeAtEachPlace(dlg.m_casePage, cases, 3, keyRuns,
                      [](const std::string& t) { return SwapLetters(t); });
      // The coding page, its codes in UTF-8: the same keystrokes in 文字, then a code
      // typed into 代码.
      main.ClickTab(IDC_TAB, kCodingTab);
      coding.ChooseItem(IDC_ENCODING, 3);
      Painted(dlg);
      Settle();
      const auto utf8Codes = [&](const std::string& t) {
        CodingConversion whole;
        std::string wholeCodes;
        whole.ConvertText(t, dlg.m_codingPage.Settings(), wholeCodes);
        return wholeCodes;
      };
      typeAtEachPlace(dlg.m_codingPage, coding, codingRows, keyRuns, utf8Codes);
      {
        coding.MoveCaretToEnd(IDC_OUTPUT);
        std::vector<double> times;
        for (int r = 0; r < keyRuns; ++r) times.push_back(TimeIt(dlg, [&] { coding.Type(IDC_OUTPUT, "41,"); }));
        ok &= Check(coding.Text(IDC_INPUT) == g_sharedText && g_sharedText.back() == 'A', "a code typed gave no text");
        rows[codingRows + 3].cells.push_back(Ms(Median(times)));
      }
      main.ClickTab(IDC_TAB, kCharCodeTab);
      std::fprintf(stderr, "ui_bench: %zu bytes done\n", size);
    }
    if (quick) {
      PrintTable({"1 KB", "100 KB", "1 MB"}, rows);
    } else if (tenOnly) {
      PrintTable({"10 MB"}, rows);
      return;
    } else if (!bigOnly) {
      PrintTable({"1 KB", "100 KB", "1 MB", "10 MB"}, rows);
    }
    {
      Settle();
      std::vector<double> alone;
      for (int r = 0; r < runs; ++r) alone.push_back(TimeIt(dlg, [] {}));
      std::printf("(an action that changes nothing: %.2f ms)\n", Median(alone));
    }

    if (quick) return;
    const int bigRuns = std::max(1, std::min(runs, 3));
    std::vector<Row> bigRows = {{"Open (File menu) of a 10 MB file, character-code page", {}},
                                {"Paste (Edit menu) of 10 MB, character-code page", {}},
                                {"Ctrl+V of 10 MB into the empty input box", {}},
                                {"Open of the same text as a UTF-8 file, character-code page", {}}};
    std::vector<double> open;
    std::vector<double> openUtf8;
    std::vector<double> paste;
    std::vector<double> keys;
    const std::string bigCodes = CharsToCodes(big);
    for (int r = 0; r < bigRuns; ++r) {
      Load(dlg, main, "");
      open.push_back(TimeIt(dlg, [&] { main.ChooseMenu(ID_FILE_OPEN); }));
      ok &= Check(g_sharedText == big && codes.Text(IDC_OUTPUT) == bigCodes, "Open did not show the file");

      Load(dlg, main, "");
      Driver::SetClipboardText(big);
      paste.push_back(TimeIt(dlg, [&] { main.ChooseMenu(ID_EDIT_PASTE); }));
      ok &= Check(g_sharedText == big && codes.Text(IDC_OUTPUT) == bigCodes, "Paste did not show the text");

      Load(dlg, main, "");
      keys.push_back(TimeIt(dlg, [&] { codes.Press(IDC_INPUT, Key::Paste); }));
      ok &= Check(g_sharedText == big && codes.Text(IDC_OUTPUT) == bigCodes, "Ctrl+V did not paste the text");

      std::fprintf(stderr, "ui_bench: 10 MB run %d done\n", r + 1);
    }
    bigRows[0].cells.push_back(Ms(Median(open)));
    bigRows[1].cells.push_back(Ms(Median(paste)));
    // The UTF-8 file after the others, which it leaves as they were.
    chosenFile = &bigUtf8File;
    for (int r = 0; r < bigRuns; ++r) {
      Load(dlg, main, "");
      openUtf8.push_back(TimeIt(dlg, [&] { main.ChooseMenu(ID_FILE_OPEN); }));
      ok &= Check(g_sharedText == big && codes.Text(IDC_OUTPUT) == bigCodes, "Open did not read the UTF-8 file");
    }
    chosenFile = &bigFile;
    bigRows[2].cells.push_back(Ms(Median(keys)));
    bigRows[3].cells.push_back(Ms(Median(openUtf8)));
    std::printf("\n");
    PrintTable({"10 MB"}, bigRows);
  });
  app.m_pMainWnd = nullptr;
  std::filesystem::remove(bigFile);
  std::filesystem::remove(bigUtf8File);
  return ok ? 0 : 1;
}
