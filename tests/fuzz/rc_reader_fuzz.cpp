// The resource-script reader on any script text.
//
// `#include "resource.h"` gives the program's own resource.h, `#include "self.rc"`
// the script itself (an include cycle), and any other name no file.
// Properties:
// - reading ends, in time bounded by the fuzzer's time-out, with a script or a
//   ScriptError, never another exception or a crash;
// - a ScriptError names a file and a line that exist: "fuzz.rc", "resource.h" or
//   "self.rc", a line from 1 to the number of lines of that text (one past the last for
//   an unexpected end), and its message begins with "file:line: ";
// - reading the same text twice gives the same result;
// - what is read is consistent: each template is filed under its own id and found by
//   it, and each control is found by its id.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "framework/rc/ResourceScript.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* kScriptName = "fuzz.rc";

const std::string& ResourceHeader() {
  static const std::string text = [] {
    std::ifstream file(TARVIK_RESOURCE_HEADER, std::ios::binary);
    FUZZ_CHECK(file);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  return text;
}

int LineCount(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

// "dialogs:menus:strings:icons:version" and the error, for comparing two readings.
std::string Outline(const std::string& script) {
  const rc::IncludeReader includes = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "resource.h") return ResourceHeader();
    if (name == "self.rc") return script;
    return std::nullopt;
  };
  try {
    const rc::ResourceScript read = rc::ReadResourceScript(script, kScriptName, includes);
    std::ostringstream outline;
    for (const auto& [id, dialog] : read.dialogs) {
      FUZZ_CHECK(dialog.id == id);
      FUZZ_CHECK(read.FindDialog(id) == &dialog);
      for (const rc::ControlTemplate& control : dialog.controls) {
        FUZZ_CHECK(dialog.FindControl(control.id) != nullptr);
        FUZZ_CHECK(dialog.FindControl(control.id)->id == control.id);
      }
      outline << id << '/' << dialog.controls.size() << ' ';
    }
    for (const auto& [id, menu] : read.menus) {
      FUZZ_CHECK(menu.id == id);
      FUZZ_CHECK(read.FindMenu(id) == &menu);
      outline << id << '/' << menu.items.size() << ' ';
    }
    outline << ':' << read.strings.size() << ':' << read.icons.size() << ':'
            << read.version.has_value();
    return outline.str();
  } catch (const rc::ScriptError& error) {
    const std::string& file = error.file();
    FUZZ_CHECK(file == kScriptName || file == "resource.h" || file == "self.rc");
    const int lines = LineCount(file == "resource.h" ? std::string_view(ResourceHeader())
                                                     : std::string_view(script));
    FUZZ_CHECK(error.line() >= 1 && error.line() <= lines + 1);
    const std::string prefix = file + ':' + std::to_string(error.line()) + ": ";
    FUZZ_CHECK(std::string_view(error.what()).substr(0, prefix.size()) == prefix);
    return std::string("error ") + error.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const std::string first = Outline(script);
  FUZZ_CHECK(Outline(script) == first);
  return 0;
}
