// UI latency and memory of the text pages on long texts on the Win32 backend, run under
// Wine: the real main window, driven through the test driver with real key and mouse
// messages, each figure measured until the window has dispatched everything that the
// action posted and the output box has painted (layout included).
//
//   win32_ui_bench [--runs N] [--system-edit-runs N] [--quick] [--system-edit] [--big-only]
//
// Runs the same scenarios twice in one process: first with the program's own text
// box, then with the system's EDIT control (Wine's) as the multi-line edits, which is
// what the dialogs get once the program's class is unregistered. Prints, for inputs of
// 1 KB, 10 KB, 100 KB and 1 MB, the median of N runs of one keystroke at the end of the
// character-code page's input and of the case page's input, to the output converted
// and painted; then Open (File menu) of a 10 MB file and Paste (Edit menu) of 10 MB on
// the character-code page (medians of 3), a keystroke at the end, in the middle and at
// the start of those 10 MB on each page (medians of N), and the process's memory with
// the 10 MB loaded. The system EDIT lays a long line out in a time that grows with the
// square of its length: a size on which it would take longer than `kSystemEditCap` by
// that growth is not measured, nor are 10 MB. --quick leaves out 10 MB, --system-edit
// measures the system EDIT alone, --big-only the program's box on 10 MB alone.
#include "framework/win32/Win32.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/report.h"
#include "bench/sample_text.h"
#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Hooks.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "framework/win32/TextBox.h"
#include "res/resource.h"
#include "ui/MainDlg.h"

namespace {

using bench::Median;
using bench::Ms;
using bench::Row;

// A table with its title above it.
void PrintTable(const char* title, const std::vector<std::string>& heads, const std::vector<Row>& rows) {
  std::printf("\n%s\n\n", title);
  bench::PrintTable(heads, rows);
}

using Clock = std::chrono::steady_clock;

constexpr int kCharCodeTab = 0;
constexpr int kCaseTab = 1;
constexpr std::size_t kKilobyte = 1024;
// The longest a keystroke of the system EDIT may be expected to take on a size that
// is measured.
constexpr double kSystemEditCap = 20000;  // ms

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The output boxes of the text pages: what a keystroke must have repainted.
std::vector<HWND> g_outputs;

// Delivers what the action posted, as the modal loop would, then has every output box
// that shows paint what changed (UpdateWindow paints at once what is invalid).
void Painted() {
  Driver::ProcessEvents();
  for (HWND output : g_outputs) {
    if (::IsWindowVisible(output)) ::UpdateWindow(output);
  }
  ::GdiFlush();
}

double TimeIt(const std::function<void()>& action) {
  Painted();
  const auto start = Clock::now();
  action();
  Painted();
  return Milliseconds(Clock::now() - start);
}

std::string Mb(SIZE_T bytes) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return buffer;
}

// Puts `text` into the showing character-code page as the shared text (not timed).
void Load(Driver& main, const std::string& text) {
  g_sharedText = text;
  main.ClickTab(IDC_TAB, kCaseTab);
  main.ClickTab(IDC_TAB, kCharCodeTab);
  Painted();
}

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "win32_ui_bench: %s\n", what);
  return ok;
}

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

struct Options {
  int runs = 7;
  int systemEditRuns = 3;
  bool quick = false;
  bool systemEditOnly = false;
  bool bigOnly = false;
};

// One pass over every figure, with the multi-line edits the dialogs get now.
bool MeasureAll(const char* title, bool systemEdit, const Options& options,
                const std::string& big) {
  const int runs = systemEdit ? options.systemEditRuns : options.runs;
  bool ok = true;
  CMainDlg dlg;
  AfxGetApp()->m_pMainWnd = &dlg;
  RunModal(dlg, [&] {
    g_outputs.clear();
    for (CTextPage* page : {static_cast<CTextPage*>(&dlg.m_charCodePage), static_cast<CTextPage*>(&dlg.m_casePage)}) {
      HWND output = win32::Hwnd(page->GetDlgItem(IDC_OUTPUT));
      ok &= Check(win32::IsTextBox(output) != systemEdit, "the output box is not the one to measure");
      g_outputs.push_back(output);
    }
    Driver main(dlg);
    Driver codes(dlg.m_charCodePage);
    Driver cases(dlg.m_casePage);
    const std::size_t sizes[] = {kKilobyte, 10 * kKilobyte, 100 * kKilobyte, kKilobyte * kKilobyte};
    std::vector<Row> rows = {{"keystroke at the end, character-code page", {}}, {"keystroke at the end, case page", {}}};
    bool capped = false;
    double lastTime = 0;
    std::size_t lastSize = 0;
    for (std::size_t size : sizes) {
      if (options.bigOnly) break;
      // The system EDIT's time grows with the square of the text's length: a size
      // it would take longer than the cap on is not measured.
      const double scale = lastSize > 0 ? static_cast<double>(size) / static_cast<double>(lastSize) : 1;
      const double expected = lastTime * scale * scale;
      if (systemEdit && (capped || expected > kSystemEditCap)) {
        capped = true;
        char cell[64];
        std::snprintf(cell, sizeof cell, "not measured (about %.0f s by its growth)", expected / 1000);
        for (Row& r : rows) r.cells.push_back(cell);
        lastTime = expected;
        lastSize = size;
        continue;
      }
      const std::string text = bench::SampleText(size);
      Load(main, text);
      ok &= Check(codes.Text(IDC_INPUT) == text, "the input is not the loaded text");

      std::vector<double> times;
      codes.MoveCaretToEnd(IDC_INPUT);
      for (int r = 0; r < runs; ++r) times.push_back(TimeIt([&] { codes.Type(IDC_INPUT, "x"); }));
      ok &= Check(codes.Text(IDC_OUTPUT) == CharsToCodes(g_sharedText), "typing did not convert");
      rows[0].cells.push_back(Ms(Median(times)));
      lastTime = Median(times);
      lastSize = size;

      main.ClickTab(IDC_TAB, kCaseTab);
      Painted();
      times.clear();
      cases.MoveCaretToEnd(IDC_INPUT);
      for (int r = 0; r < runs; ++r) times.push_back(TimeIt([&] { cases.Type(IDC_INPUT, "x"); }));
      ok &= Check(cases.Text(IDC_OUTPUT) == SwapLetters(g_sharedText), "typing on the case page did not convert");
      rows[1].cells.push_back(Ms(Median(times)));
      main.ClickTab(IDC_TAB, kCharCodeTab);
      std::fprintf(stderr, "win32_ui_bench: %s: %zu bytes done\n", title, size);
    }
    if (!options.bigOnly) PrintTable(title, {"1 KB", "10 KB", "100 KB", "1 MB"}, rows);

    if (options.quick || capped) return;
    const int bigRuns = std::max(1, std::min(runs, 3));
    std::vector<double> open;
    std::vector<double> paste;
    const std::string bigCodes = CharsToCodes(big);
    PROCESS_MEMORY_COUNTERS loaded{};
    for (int r = 0; r < bigRuns; ++r) {
      Load(main, "");
      open.push_back(TimeIt([&] { main.ChooseMenu(ID_FILE_OPEN); }));
      ok &= Check(g_sharedText == big && codes.Text(IDC_OUTPUT) == bigCodes, "Open did not show the file");

      Load(main, "");
      Driver::SetClipboardText(big);
      paste.push_back(TimeIt([&] { main.ChooseMenu(ID_EDIT_PASTE); }));
      Driver::SetClipboardText("");
      ok &= Check(g_sharedText == big && codes.Text(IDC_OUTPUT) == bigCodes, "Paste did not show the text");
      loaded = Memory();
      std::fprintf(stderr, "win32_ui_bench: %s: 10 MB run %d done\n", title, r + 1);
    }
    // Keystrokes on the 10 MB just pasted, at the end, in the middle and at the start of
    // each page's input.
    std::vector<Row> keys;
    struct Page {
      const char* name;
      CTextPage* page;
      Driver* driver;
      int tab;
      std::string (*convert)(const std::string&);
    };
    const Page pages[] = {
        {"character-code page", &dlg.m_charCodePage, &codes, kCharCodeTab, [](const std::string& t) { return CharsToCodes(t); }},
        {"case page", &dlg.m_casePage, &cases, kCaseTab, [](const std::string& t) { return SwapLetters(t); }},
    };
    for (const Page& p : pages) {
      main.ClickTab(IDC_TAB, p.tab);
      Painted();
      // The boxes wrap the rest of a long text while the window waits for input: that
      // is done first (the line count is an exact answer), as it would be between two
      // keystrokes of a user.
      for (int id : {IDC_INPUT, IDC_OUTPUT}) ::SendMessageW(win32::Hwnd(p.page->GetDlgItem(id)), EM_GETLINECOUNT, 0, 0);
      const std::string place[] = {"at the end", "in the middle", "at the start"};
      for (const std::string& where : place) {
        if (where == place[0]) {
          p.driver->MoveCaretToEnd(IDC_INPUT);
        } else {
          const auto at = where == place[1] ? static_cast<int>(bench::MiddleBoundary(g_sharedText)) : 0;
          CEdit(p.page->GetDlgItem(IDC_INPUT)).SetSel(at, at);
        }
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) times.push_back(TimeIt([&] { p.driver->Type(IDC_INPUT, "x"); }));
        keys.push_back({"keystroke " + where + " of 10 MB, " + p.name, {Ms(Median(times))}});
      }
      ok &= Check(p.driver->Text(IDC_OUTPUT) == p.convert(g_sharedText), "typing on 10 MB did not convert");
    }
    main.ClickTab(IDC_TAB, kCharCodeTab);
    std::vector<Row> big10 = {{"Open (File menu) of a 10 MB file, character-code page", {Ms(Median(open))}},
                              {"Paste (Edit menu) of 10 MB, character-code page", {Ms(Median(paste))}}};
    big10.insert(big10.end(), keys.begin(), keys.end());
    big10.push_back({"memory (working set) with the 10 MB pasted", {Mb(loaded.WorkingSetSize)}});
    big10.push_back({"peak memory (working set) so far", {Mb(loaded.PeakWorkingSetSize)}});
    PrintTable(title, {"10 MB"}, big10);
    Load(main, "");
  });
  AfxGetApp()->m_pMainWnd = nullptr;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) options.runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--system-edit-runs") == 0 && i + 1 < argc) {
      options.systemEditRuns = std::max(1, std::atoi(argv[++i]));
    }
    if (std::strcmp(argv[i], "--quick") == 0) options.quick = true;
    if (std::strcmp(argv[i], "--system-edit") == 0) options.systemEditOnly = true;
    if (std::strcmp(argv[i], "--big-only") == 0) options.bigOnly = true;
  }
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&controls);
  CWinApp app;

  const std::filesystem::path bigFile = std::filesystem::temp_directory_path() / "tarvik-ui-bench-10mb.txt";
  const std::string big = bench::SampleText(10 * kKilobyte * kKilobyte);
  {
    std::ofstream out(bigFile, std::ios::binary);
    out.write(big.data(), static_cast<std::streamsize>(big.size()));
  }
  hooks::SetMessageBoxHook([](const hooks::MessageBoxRequest& r) {
    std::fprintf(stderr, "win32_ui_bench: unexpected message box: %s\n", Utf8FromGbk(r.text).c_str());
    return IDOK;
  });
  hooks::SetFileDialogHook([&](const hooks::FileDialogRequest&) -> std::optional<std::filesystem::path> {
    return bigFile;
  });

  std::printf("memory (working set) at the start: %s\n", Mb(Memory().WorkingSetSize).c_str());
  bool ok = options.systemEditOnly || MeasureAll("the program's text box", false, options, big);
  // Without the program's class, the dialogs' multi-line edits are the system's.
  if (!options.bigOnly) {
    ::UnregisterClassW(L"Edit", win32::ResourceInstance());
    ok &= MeasureAll("the system's EDIT control", true, options, big);
  }
  std::filesystem::remove(bigFile);
  return ok ? 0 : 1;
}
