// Start-up time and resident memory of the real program on a virtual X display.
//
//   startup_bench [--runs N] [--program PATH] [--no-paste] [--megabytes N] [--against PATH]
//
// Starts its own Xvfb (black root window), then for each run starts the program and
// measures the time from just before the start to the main window mapped and to its
// first paint (a pixel of the window that is no longer the black of the root). After
// the first run it reads the resident memory (VmRSS) at rest, then puts 10 MB of text
// on the clipboard, clicks into the character-code page's input box, presses Ctrl+V
// and reads the memory again once the program has finished working (and its peak,
// VmHWM). Prints medians as a table. PATH defaults to the build's ui/tarvik;
// --no-paste measures the start only (for another program, say a bare Qt dialog);
// --megabytes N pastes N MB instead of 10 (the program's text, in GBK bytes).
// --against PATH starts that program in turn with the first, run for run, and prints
// its medians beside and the ratios (bench/bare_dialog is the bare dialog with the
// main window's fonts).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& display) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A field of /proc/PID/status in kilobytes ("VmRSS", "VmHWM").
long StatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return -1;
}

// User and system time the process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

// Waits for an X event up to `timeoutMs`; false on timeout.
bool NextEvent(Display* display, XEvent* event, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (XPending(display) == 0) {
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, std::min(left, 5));
  }
  XNextEvent(display, event);
  return true;
}

// Whether `event` maps a program's main window: a top-level window that the window
// manager may manage, or an unmanaged one the size of a window (Wine, set up without
// a window manager, makes its top-level windows override-redirect; the small ones it
// maps at start are its own).
bool MapsMainWindow(Display* display, Window root, const XEvent& event) {
  if (event.type != MapNotify || event.xmap.event != root) return false;
  if (!event.xmap.override_redirect) return true;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, event.xmap.window, &attributes) != 0 && attributes.width >= 200 &&
         attributes.height >= 200;
}

bool Painted(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  const int points[][2] = {{attributes.width / 2, attributes.height / 2}, {attributes.width / 4, attributes.height / 3},
                           {attributes.width * 3 / 4, attributes.height * 2 / 3}};
  for (const auto& p : points) {
    XImage* image = XGetImage(display, window, p[0], p[1], 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) continue;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    if ((pixel & 0xFFFFFF) != 0) return true;
  }
  return false;
}

// The clipboard owner: hands `text` (UTF-8) to whoever asks, in one property (the
// server's big requests take it whole) or, when it is larger, in INCR pieces.
class ClipboardOwner {
 public:
  ClipboardOwner(Display* display, std::string text) : m_display(display), m_text(std::move(text)) {
    m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    m_clipboard = XInternAtom(display, "CLIPBOARD", False);
    m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    m_targets = XInternAtom(display, "TARGETS", False);
    m_incr = XInternAtom(display, "INCR", False);
    XSetSelectionOwner(display, m_clipboard, m_window, CurrentTime);
    XFlush(display);
  }

  // Answers a selection request; returns whether the event was one.
  bool Handle(const XEvent& event) {
    if (event.type == PropertyNotify && m_incrWindow != 0 && event.xproperty.window == m_incrWindow &&
        event.xproperty.atom == m_incrProperty && event.xproperty.state == PropertyDelete) {
      const std::size_t chunk = std::min<std::size_t>(kIncrChunk, m_text.size() - m_incrSent);
      XChangeProperty(m_display, m_incrWindow, m_incrProperty, m_utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(m_text.data() + m_incrSent), static_cast<int>(chunk));
      m_incrSent += chunk;
      if (chunk == 0) m_incrWindow = 0;
      XFlush(m_display);
      return true;
    }
    if (event.type != SelectionRequest) return false;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property != None ? request.property : request.target;
    if (request.target == m_targets) {
      const Atom targets[] = {m_targets, m_utf8};
      XChangeProperty(m_display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets), 2);
    } else if (request.target == m_utf8) {
      const std::size_t maxBytes = static_cast<std::size_t>(XExtendedMaxRequestSize(m_display)) * 4 - 1024;
      if (m_text.size() < maxBytes) {
        XChangeProperty(m_display, request.requestor, reply.property, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
      } else {
        const long size = static_cast<long>(m_text.size());
        XSelectInput(m_display, request.requestor, PropertyChangeMask);
        XChangeProperty(m_display, request.requestor, reply.property, m_incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        m_incrWindow = request.requestor;
        m_incrProperty = reply.property;
        m_incrSent = 0;
      }
    } else {
      reply.property = None;
    }
    XSendEvent(m_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
    return true;
  }

 private:
  static constexpr std::size_t kIncrChunk = 256 * 1024;
  Display* m_display;
  std::string m_text;
  Window m_window;
  Atom m_clipboard, m_utf8, m_targets, m_incr;
  Window m_incrWindow = 0;
  Atom m_incrProperty = None;
  std::size_t m_incrSent = 0;
};

void SendKey(Display* display, Window window, KeySym keysym, unsigned state) {
  XKeyEvent key{};
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  key.same_screen = True;
  key.state = state;
  key.keycode = XKeysymToKeycode(display, keysym);
  for (int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
  }
  XFlush(display);
}

void SendClick(Display* display, Window window, int x, int y) {
  XButtonEvent button{};
  button.display = display;
  button.window = window;
  button.root = DefaultRootWindow(display);
  button.same_screen = True;
  button.button = Button1;
  button.x = x;
  button.y = y;
  for (int type : {ButtonPress, ButtonRelease}) {
    button.type = type;
    button.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               reinterpret_cast<XEvent*>(&button));
  }
  XFlush(display);
}

// About `gbkBytes` bytes in GBK of lines of ASCII words and Chinese characters, as UTF-8.
std::string SampleTextUtf8(std::size_t gbkBytes) {
  const char* words[] = {"Tarvik", "converts", "text", "字符", "and", "numbers", "转换", "0x7f,", "ASCII", "大小写"};
  std::string text;
  std::size_t gbk = 0;
  std::size_t line = 0;
  for (std::size_t i = 0; gbk < gbkBytes; ++i) {
    const std::string w = words[(i * 7) % std::size(words)];
    text += w;
    std::size_t wordGbk = 0;
    for (std::size_t k = 0; k < w.size();) {
      const bool multi = static_cast<unsigned char>(w[k]) >= 0x80;
      wordGbk += multi ? 2 : 1;
      k += multi ? 3 : 1;
    }
    gbk += wordGbk + 1;
    line += wordGbk + 1;
    if (line > 64) {
      text += "\r\n";
      ++gbk;
      line = 0;
    } else {
      text += ' ';
    }
  }
  return text;
}

std::string DefaultProgram(const char* self) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) exe = self;
  return (exe.parent_path().parent_path() / "ui" / "tarvik").string();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  bool paste = true;
  std::size_t megabytes = 10;
  std::string program = DefaultProgram(argv[0]);
  std::string against;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) program = argv[++i];
    if (std::strcmp(argv[i], "--no-paste") == 0) paste = false;
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc) megabytes = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) against = argv[++i];
  }
  if (!std::filesystem::exists(program)) {
    std::fprintf(stderr, "startup_bench: no program at %s\n", program.c_str());
    return 2;
  }

  std::string display;
  for (int n = 150; n < 200 && display.empty(); ++n) {
    if (!std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) display = ":" + std::to_string(n);
  }
  const pid_t xvfb = Spawn({"Xvfb", display, "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-br"}, "");
  Display* x = nullptr;
  for (int i = 0; i < 100 && x == nullptr; ++i) {
    usleep(50000);
    x = XOpenDisplay(display.c_str());
  }
  if (x == nullptr) {
    std::fprintf(stderr, "startup_bench: Xvfb did not start on %s\n", display.c_str());
    Stop(xvfb);
    return 2;
  }
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, SubstructureNotifyMask);

  std::vector<double> mapped;
  std::vector<double> painted;
  long restKb = -1;
  long loadedKb = -1;
  long peakKb = -1;
  double pasteMs = -1;
  bool ok = true;
  std::vector<double> againstMapped;
  std::vector<double> againstPainted;
  // One start of `path` to its window mapped and painted; the window stays for `then`.
  const auto startOnce = [&](const std::string& path, std::vector<double>& mappedTimes,
                             std::vector<double>& paintedTimes, Window& window) -> pid_t {
    XSync(x, True);
    const auto start = Clock::now();
    const pid_t child = Spawn({path}, display);
    window = 0;
    XEvent event;
    while (window == 0 && NextEvent(x, &event, 10000)) {
      if (MapsMainWindow(x, root, event)) window = event.xmap.window;
    }
    if (window == 0) {
      std::fprintf(stderr, "startup_bench: no window of %s within 10 s\n", path.c_str());
      Stop(child);
      return -1;
    }
    mappedTimes.push_back(Ms(Clock::now() - start));
    while (!Painted(x, window) && Clock::now() - start < std::chrono::seconds(10)) usleep(200);
    paintedTimes.push_back(Ms(Clock::now() - start));
    return child;
  };
  for (int run = 0; run < runs && ok; ++run) {
    if (!against.empty()) {
      Window other = 0;
      const pid_t child = startOnce(against, againstMapped, againstPainted, other);
      ok = child > 0;
      Stop(child);
      if (!ok) break;
    }
    XSync(x, True);
    const auto start = Clock::now();
    const pid_t tarvik = Spawn({program}, display);
    Window window = 0;
    XEvent event;
    while (window == 0 && NextEvent(x, &event, 10000)) {
      if (MapsMainWindow(x, root, event)) window = event.xmap.window;
    }
    if (window == 0) {
      std::fprintf(stderr, "startup_bench: no window within 10 s\n");
      ok = false;
      Stop(tarvik);
      break;
    }
    mapped.push_back(Ms(Clock::now() - start));
    while (!Painted(x, window) && Clock::now() - start < std::chrono::seconds(10)) usleep(200);
    painted.push_back(Ms(Clock::now() - start));

    if (run == 0 && paste) {
      usleep(1500 * 1000);
      restKb = StatusKb(tarvik, "VmRSS");
      ClipboardOwner clipboard(x, SampleTextUtf8(megabytes * 1024 * 1024));
      XWindowAttributes attributes;
      XGetWindowAttributes(x, window, &attributes);
      XSetInputFocus(x, window, RevertToParent, CurrentTime);
      // The input box of the character-code page lies at this place of the window.
      SendClick(x, window, attributes.width * 45 / 100, attributes.height * 36 / 100);
      usleep(100 * 1000);
      const long before = CpuTicks(tarvik);
      const auto pasteStart = Clock::now();
      SendKey(x, window, XK_v, ControlMask);
      // Working until its processor time stands still for half a second.
      long last = before;
      auto still = Clock::now();
      auto lastChange = pasteStart;
      while (Clock::now() - still < std::chrono::milliseconds(500) && Clock::now() - pasteStart < std::chrono::seconds(60)) {
        if (NextEvent(x, &event, 10)) clipboard.Handle(event);
        const long now = CpuTicks(tarvik);
        if (now != last) {
          last = now;
          still = Clock::now();
          lastChange = still;
        }
      }
      pasteMs = Ms(lastChange - pasteStart);
      loadedKb = StatusKb(tarvik, "VmRSS");
      peakKb = StatusKb(tarvik, "VmHWM");
      if (loadedKb - restKb < 20 * 1024) {
        std::fprintf(stderr, "startup_bench: the paste did not arrive (memory grew by %ld kB only)\n", loadedKb - restKb);
        ok = false;
      }
    }
    Stop(tarvik);
  }
  XCloseDisplay(x);
  Stop(xvfb);
  if (mapped.empty()) return 1;

  std::printf("| what | figure |\n|---|---|\n");
  std::printf("| start to the main window mapped (median of %zu) | %.0f ms |\n", mapped.size(), Median(mapped));
  std::printf("| start to the main window painted (median of %zu) | %.0f ms |\n", painted.size(), Median(painted));
  if (!againstMapped.empty()) {
    std::printf("| %s, start to its window mapped (median of %zu, in turn with the above) | %.0f ms |\n",
                std::filesystem::path(against).filename().c_str(), againstMapped.size(), Median(againstMapped));
    std::printf("| %s, start to its window painted | %.0f ms |\n",
                std::filesystem::path(against).filename().c_str(), Median(againstPainted));
    std::printf("| ratio mapped / ratio painted | %.2f / %.2f |\n", Median(mapped) / Median(againstMapped),
                Median(painted) / Median(againstPainted));
  }
  if (!paste) return ok ? 0 : 1;
  std::printf("| resident memory at rest | %.1f MB |\n", restKb / 1024.0);
  std::printf("| resident memory with %zu MB pasted (Ctrl+V) | %.1f MB |\n", megabytes, loadedKb / 1024.0);
  std::printf("| peak resident memory | %.1f MB |\n", peakKb / 1024.0);
  std::printf("| Ctrl+V of %zu MB, until the program is idle (less 0.5 s of stillness, includes the X transfer) | %.0f ms |\n",
              megabytes, pasteMs);
  return ok ? 0 : 1;
}
