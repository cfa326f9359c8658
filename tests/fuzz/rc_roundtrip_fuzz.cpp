// The resource-script reader on valid scripts that this target writes itself.
//
// From the fuzzer's bytes it makes dialog templates (position, size, style, extended
// style, an optional caption and font, controls of any class with any text, id,
// rectangle and styles) and a string table, with texts that hold what a script must
// escape (quotes, backslashes, line breaks, tabs), Chinese characters and words of the
// language itself; writes them as a script, and reads it back.
// Property: reading succeeds and gives back exactly what was written, with the
// resource compiler's own additions (a control is a visible child; a caption and a
// font add their styles to the dialog).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/rc/ResourceScript.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Pieces a text is made of (UTF-8).
constexpr const char* kPieces[] = {
    "a", "Z", "0", "9", " ", "\"", "\\", "\n", "\t", "&", "&&", ",", "(", ")", "%1",
    "中", "文", "…", "“", "”", "BEGIN", "END", "//", "/*", "#define", "0x1F",
};

// Each name goes into the script in quotes and is compared exactly after reading, so a reader that
// changed its spelling or case would fail the check.
constexpr const char* kClasses[] = {
    "Button", "Edit", "Static", "ListBox", "SysTabControl32", "SysListView32",
    "msctls_progress32", "Tarvik_Custom",
};

// Joins whole pieces, so a multi-byte character is not cut and the result stays valid UTF-8.
// `maxPieces` counts pieces, not bytes, and zero pieces give an empty text.
std::string Text(FuzzedDataProvider& in, std::size_t maxPieces) {
  std::string text;
  const std::size_t pieces = in.ConsumeIntegralInRange<std::size_t>(0, maxPieces);
  for (std::size_t i = 0; i < pieces; ++i) {
    text += kPieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
  }
  return text;
}

// `text` as a script's string literal.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  // One pass over the source bytes, so a backslash added here is not escaped again. The bytes of a
  // Chinese character in UTF-8 are all 0x80 or above and match no case, so they are copied as they
  // are.
  for (char c : text) {
    switch (c) {
      // A quote is doubled rather than given a backslash: a"b is written as "a""b".
      case '"': quoted += "\"\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\t': quoted += "\\t"; break;
      default: quoted += c;
    }
  }
  return quoted + '"';
}

std::string Hex(std::uint32_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  // Takes four bits at a time from the top, which gives eight digits with leading zeros: 31
  // becomes 0x0000001F.
  for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
  return text;
}

int Coordinate(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int>(0, 32767); }

rc::ControlTemplate MakeControl(FuzzedDataProvider& in) {
  rc::ControlTemplate c;
  c.statement = "CONTROL";
  c.text = Text(in, 6);
  // The range starts at -1, so the reader must also take an id with a minus sign.
  c.id = in.ConsumeIntegralInRange<int>(-1, 65535);
  c.className = kClasses[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kClasses) - 1)];
  c.style = in.ConsumeIntegral<std::uint32_t>();
  c.x = Coordinate(in);
  c.y = Coordinate(in);
  c.cx = Coordinate(in);
  c.cy = Coordinate(in);
  c.exStyle = in.ConsumeIntegral<std::uint32_t>();
  return c;
}

// `id` must differ from that of the other dialogs, because the check finds a dialog again by its
// id.
rc::DialogTemplate MakeDialog(FuzzedDataProvider& in, unsigned id) {
  rc::DialogTemplate d;
  d.id = id;
  d.x = Coordinate(in);
  d.y = Coordinate(in);
  d.cx = Coordinate(in);
  d.cy = Coordinate(in);
  d.style = in.ConsumeIntegral<std::uint32_t>();
  d.exStyle = in.ConsumeIntegral<std::uint32_t>();
  // Without this draw the caption stays empty, yet the caller may still have it written, as
  // CAPTION "".
  if (in.ConsumeBool()) d.caption = Text(in, 8);
  // With no font drawn, `d.font` stays empty: the script gets no FONT line and the check expects
  // no font style.
  if (in.ConsumeBool()) {
    rc::DialogFont font;
    font.pointSize = in.ConsumeIntegralInRange<int>(1, 72);
    font.face = Text(in, 4);
    font.weight = in.ConsumeIntegralInRange<int>(0, 1000);
    font.italic = in.ConsumeBool();
    font.charSet = in.ConsumeIntegralInRange<int>(0, 255);
    d.font = font;
  }
  const std::size_t controls = in.ConsumeIntegralInRange<std::size_t>(0, 12);
  for (std::size_t i = 0; i < controls; ++i) d.controls.push_back(MakeControl(in));
  return d;
}

// `captionWritten` runs parallel to `dialogs` and needs at least as many entries. The optional
// lines stand between EXSTYLE and BEGIN.
std::string Script(const std::vector<rc::DialogTemplate>& dialogs,
                   const std::map<unsigned, std::string>& strings, bool captionWritten[]) {
  std::string script = "#include \"resource.h\"\n\n";
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    const rc::DialogTemplate& d = dialogs[i];
    script += std::to_string(d.id) + " DIALOGEX " + std::to_string(d.x) + ", " +
              std::to_string(d.y) + ", " + std::to_string(d.cx) + ", " + std::to_string(d.cy) +
              "\nSTYLE " + Hex(d.style) + "\nEXSTYLE " + Hex(d.exStyle) + "\n";
    // The flag decides, not whether the caption is empty, so an empty caption can be written too
    // and must still add its style.
    if (captionWritten[i]) script += "CAPTION " + Quoted(d.caption) + "\n";
    if (d.font) {
      script += "FONT " + std::to_string(d.font->pointSize) + ", " + Quoted(d.font->face) + ", " +
                std::to_string(d.font->weight) + ", " + (d.font->italic ? "1" : "0") + ", " +
                std::to_string(d.font->charSet) + "\n";
    }
    script += "BEGIN\n";
    for (const rc::ControlTemplate& c : d.controls) {
      // Extended style comes last, after the rectangle, and the id is in decimal while both styles
      // are in hexadecimal.
      script += "    CONTROL " + Quoted(c.text) + ", " + std::to_string(c.id) + ", " +
                Quoted(c.className) + ", " + Hex(c.style) + ", " + std::to_string(c.x) + ", " +
                std::to_string(c.y) + ", " + std::to_string(c.cx) + ", " + std::to_string(c.cy) +
                ", " + Hex(c.exStyle) + "\n";
    }
    script += "END\n\n";
  }
  if (!strings.empty()) {
    script += "STRINGTABLE\nBEGIN\n";
    for (const auto& [id, text] : strings) script += "    " + std::to_string(id) + " " + Quoted(text) + "\n";
    script += "END\n";
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<rc::DialogTemplate> dialogs;
  // One flag for each possible dialog: the size must keep up with the upper limit of
  // `dialogCount`.
  bool captionWritten[4] = {};
  std::set<unsigned> ids;
  const std::size_t dialogCount = in.ConsumeIntegralInRange<std::size_t>(0, 4);
  for (std::size_t i = 0; i < dialogCount; ++i) {
    const unsigned id = in.ConsumeIntegralInRange<unsigned>(1, 65535);
    // A repeated id is dropped before its flag is stored, so flags and dialogs stay in step: ids
    // 5, 5, 9 give two dialogs, with flags at 0 and 1.
    if (!ids.insert(id).second) continue;
    // The size before the push is the index the new dialog will get; after the push the same slot
    // is size() - 1.
    captionWritten[dialogs.size()] = in.ConsumeBool();
    dialogs.push_back(MakeDialog(in, id));
    // A caption left out of the script cannot be read back, so the expected one is emptied as
    // well.
    if (!captionWritten[dialogs.size() - 1]) dialogs.back().caption.clear();
  }
  std::map<unsigned, std::string> strings;
  const std::size_t stringCount = in.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t i = 0; i < stringCount; ++i) {
    std::string text = Text(in, 10);
    if (text.empty()) text = "x";
    // A repeated id replaces the earlier text here, before the script is written, so the table has
    // one line for each id.
    strings[in.ConsumeIntegralInRange<unsigned>(1, 65535)] = text;
  }

  const std::string script = Script(dialogs, strings, captionWritten);
  // Serves the one header the script includes; for other names it returns no content.
  const rc::IncludeReader includes = [](const std::string& name) -> std::optional<std::string> {
    if (name == "resource.h") return std::string("#define IDC_STATIC (-1)\n");
    return std::nullopt;
  };
  rc::ResourceScript read;
  try {
    read = rc::ReadResourceScript(script, "roundtrip.rc", includes);
  } catch (const rc::ScriptError& error) {
    // The script is printed before the abort because the fuzzer's saved input holds just the raw
    // bytes it was built from.
    std::fprintf(stderr, "a valid script was refused: %s\n%s", error.what(), script.c_str());
    std::abort();
  }

  // The loop below looks up just the written dialogs, so an extra one in the result would show up
  // here alone.
  FUZZ_CHECK(read.dialogs.size() == dialogs.size());
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    const rc::DialogTemplate& w = dialogs[i];
    const rc::DialogTemplate* r = read.FindDialog(w.id);
    FUZZ_CHECK(r != nullptr);
    FUZZ_CHECK(r->x == w.x && r->y == w.y && r->cx == w.cx && r->cy == w.cy);
    std::uint32_t style = w.style;
    // The drawn style may already hold this bit, and OR leaves it set, so both cases give the same
    // expected value.
    if (captionWritten[i]) style |= rc::style::Caption;
    if (w.font) style |= rc::style::DsSetFont;
    FUZZ_CHECK(r->style == style);
    FUZZ_CHECK(r->exStyle == w.exStyle);
    FUZZ_CHECK(r->caption == w.caption);
    // Must come before the fields are compared, since `r->font` is dereferenced whenever a font
    // was written.
    FUZZ_CHECK(r->font.has_value() == w.font.has_value());
    if (w.font) {
      FUZZ_CHECK(r->font->pointSize == w.font->pointSize && r->font->face == w.font->face &&
                 r->font->weight == w.font->weight && r->font->italic == w.font->italic &&
                 r->font->charSet == w.font->charSet);
    }
    // Equal counts make the index `k` valid in both lists, and controls are compared in the order
    // they were written.
    FUZZ_CHECK(r->controls.size() == w.controls.size());
    for (std::size_t k = 0; k < w.controls.size(); ++k) {
      const rc::ControlTemplate& wc = w.controls[k];
      const rc::ControlTemplate& rcontrol = r->controls[k];
      // A quoted text made of digits, such as "09", must come back as text and not as a numeric
      // id.
      FUZZ_CHECK(rcontrol.text == wc.text && !rcontrol.textId);
      FUZZ_CHECK(rcontrol.id == wc.id && rcontrol.className == wc.className);
      FUZZ_CHECK(rcontrol.x == wc.x && rcontrol.y == wc.y && rcontrol.cx == wc.cx &&
                 rcontrol.cy == wc.cy);
      FUZZ_CHECK(rcontrol.style == (wc.style | rc::style::Child | rc::style::Visible));
      FUZZ_CHECK(rcontrol.exStyle == wc.exStyle);
    }
  }
  // Compares ids and texts together; with no strings written, the table read must be empty too.
  FUZZ_CHECK(read.strings == strings);
  return 0;
}
