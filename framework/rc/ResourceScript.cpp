// The statements of a resource script, on top of the preprocessor's tokens.
#include "framework/rc/ResourceScript.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "framework/rc/Preprocessor.h"

namespace rc {

// Reads the text of a resource script into a ResourceScript and looks up entries in the result.
// ReadResourceScript builds a Parser, whose Read takes one statement after another from the
// preprocessor's tokens. Statement picks a method by the resource type; that method consumes the
// whole resource and stores it in m_out. All of them share one token stream, so each must stop at
// the first token that is not its own. A LANGUAGE statement between resources sets m_language, the
// language that later dialogs and menus start from. A syntax error leaves through Fail, so no
// partial result is returned.
ScriptError::ScriptError(std::string file, int line, const std::string& what)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + what),
      m_file(std::move(file)),
      m_line(line) {}

// Searches in script order, so the first control wins where several share an id. The pointer
// refers into `controls` and lasts no longer than that element; null means there is no such id.
const ControlTemplate* DialogTemplate::FindControl(int controlId) const {
  for (const ControlTemplate& c : controls) {
    if (c.id == controlId) return &c;
  }
  return nullptr;
}

// The pointer refers to the entry inside `dialogs`, so it must not outlive the script; null means
// the id is not there.
const DialogTemplate* ResourceScript::FindDialog(unsigned id) const {
  const auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

const MenuTemplate* ResourceScript::FindMenu(unsigned id) const {
  const auto it = menus.find(id);
  return it == menus.end() ? nullptr : &it->second;
}

namespace {

using detail::Preprocessor;
using detail::Token;
using detail::TokenKind;

// The menu's own item list is depth 0, so POPUPs may nest 16 deep and the 17th is an error. This
// bounds the recursion of MenuItems.
constexpr int kMaxMenuDepth = 16;

// The sizes are compared first because std::equal gets no end for `b` and would read past it if
// `a` were longer.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // toupper is undefined for negative values other than EOF, which a plain char above
           // 0x7F can be; hence the casts.
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A control statement other than CONTROL: its window class and the style Windows gives
// it before the script's own style is added.
struct ControlStatement {
  // Must be in capitals: Control compares it exactly with the statement's name after Upper.
  std::string_view keyword;
  std::string_view className;
  // Control adds Child and Visible to this, then applies the script's style, whose NOT terms can
  // clear any of these bits.
  std::uint32_t defaultStyle;
  // False for EDITTEXT and COMBOBOX, whose first argument is the control id.
  bool hasText;
  bool iconText;  // the text is an icon's resource id, and the size may be left out
};

constexpr std::uint32_t kGroup = style::Group;
constexpr std::uint32_t kTabStop = style::TabStop;

// Control looks statements up here, so a further one of the same argument order needs just a row.
// CONTROL is absent because its arguments come in another order.
constexpr ControlStatement kControlStatements[] = {
    {"LTEXT", "Static", style::SsLeft | kGroup, true, false},
    {"CTEXT", "Static", style::SsCenter | kGroup, true, false},
    {"RTEXT", "Static", style::SsRight | kGroup, true, false},
    {"ICON", "Static", style::SsIcon, true, true},
    {"PUSHBUTTON", "Button", style::BsPushButton | kTabStop, true, false},
    {"DEFPUSHBUTTON", "Button", style::BsDefPushButton | kTabStop, true, false},
    {"GROUPBOX", "Button", style::BsGroupBox, true, false},
    {"CHECKBOX", "Button", style::BsCheckBox | kTabStop, true, false},
    {"AUTOCHECKBOX", "Button", style::BsAutoCheckBox | kTabStop, true, false},
    {"RADIOBUTTON", "Button", style::BsRadioButton | kTabStop, true, false},
    {"AUTORADIOBUTTON", "Button", style::BsAutoRadioButton | kTabStop, true, false},
    {"EDITTEXT", "Edit", 0x0 /* ES_LEFT */ | style::Border | kTabStop, false, false},
    {"COMBOBOX", "ComboBox", 0x1 /* CBS_SIMPLE */ | kTabStop, false, false},
};

// The window classes a CONTROL statement may name, in the spelling Windows uses.
constexpr std::string_view kKnownClasses[] = {
    "Button", "ComboBox", "Edit", "ListBox", "ScrollBar", "Static", "SysListView32", "SysTabControl32",
};

// Accepted between a resource's type and its content, and dropped by SkipMemoryFlags.
constexpr std::string_view kMemoryFlags[] = {
    "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE", "DISCARDABLE", "SHARED", "NONSHARED",
};

// A recursive-descent parser for one script. Methods named Peek look at the next token, those
// named Accept consume it if it matches, and those named Expect fail if it does not.
class Parser {
 public:
  Parser(std::string_view text, const std::string& fileName, const IncludeReader& includes)
      : m_in(text, fileName, includes) {}

  ResourceScript Read() {
    while (m_in.Peek().kind != TokenKind::End) Statement();
    // Moves the result out, so Read can be called once per Parser.
    return std::move(m_out);
  }

 private:
  // ---- tokens --------------------------------------------------------------------

  bool PeekKeyword(std::string_view keyword) {
    // Keywords match in any case, but a quoted string with the same letters does not, since its
    // kind is String.
    const Token& t = m_in.Peek();
    return t.kind == TokenKind::Identifier && EqualsNoCase(t.text, keyword);
  }
  // Consumes the token on a match and leaves it otherwise, which lets callers try one keyword
  // after another in an if chain.
  bool AcceptKeyword(std::string_view keyword) {
    if (!PeekKeyword(keyword)) return false;
    m_in.Next();
    return true;
  }
  bool PeekPunct(std::string_view p) { return m_in.Peek().IsPunct(p); }
  bool AcceptPunct(std::string_view p) {
    if (!PeekPunct(p)) return false;
    m_in.Next();
    return true;
  }
  void ExpectComma(const char* after) {
    // Peeking consumes nothing, so the error points at the very token that stands where the comma
    // should be.
    if (!AcceptPunct(",")) Fail(m_in.Peek(), std::string("',' expected after ") + after + ", found " + Describe(m_in.Peek()));
  }
  [[noreturn]] void Fail(const Token& at, const std::string& what) { m_in.Fail(at, what); }
  // A string needs its own case because its content is in `string`; the other kinds carry their
  // spelling in `text`.
  static std::string Describe(const Token& t) {
    switch (t.kind) {
      case TokenKind::End: return "the end of the file";
      case TokenKind::String: return "the string \"" + t.string + "\"";
      default: return "'" + t.text + "'";
    }
  }

  // m_in is both the evaluator and the source of tokens here. With `preprocessing` false, an
  // unknown name is an error instead of 0.
  std::int64_t Number() { return m_in.Expression(m_in, false); }
  int Int(const char* what) {
    const Token at = m_in.Peek();  // a copy: reading the number moves past it
    const std::int64_t v = Number();
    // The range covers signed and unsigned 32-bit spellings alike: both -1 and 0xFFFFFFFF pass and
    // give -1, while 0x100000000 fails.
    if (v < -0x80000000LL || v > 0xFFFFFFFFLL) Fail(at, std::string("the ") + what + " is out of range");
    return static_cast<int>(static_cast<std::uint32_t>(v));
  }
  // Keeps the low 32 bits with no range check, unlike Int: -1 becomes 0xFFFFFFFF.
  std::uint32_t Unsigned32() { return static_cast<std::uint32_t>(Number()); }

  std::string String(const char* what) {
    const Token t = m_in.Next();
    if (t.kind != TokenKind::String) Fail(t, std::string("a string was expected for ") + what + ", found " + Describe(t));
    return t.string;
  }

  // A style: terms joined by '|', each a number expression or NOT and one, which
  // clears its bits. Starts from `value`, the style the statement gives by itself.
  std::uint32_t Style(std::uint32_t value) {
    // A made-up '|' token, used just to ask for that operator's precedence.
    Token orOperator;
    orOperator.kind = TokenKind::Punct;
    orOperator.text = "|";
    // One above '|', so that Expression stops before it. Otherwise it would take "A | B" as one
    // number, and this loop would not get to see a NOT after the bar.
    const int aboveOr = Preprocessor::Precedence(orOperator) + 1;
    do {
      const bool clear = AcceptKeyword("NOT");
      const auto bits = static_cast<std::uint32_t>(m_in.Expression(m_in, false, aboveOr));
      // Terms apply from left to right: starting from 0x5, "NOT 0x1 | 0x8" gives 0x4 and then 0xC.
      // A NOT clears bits set so far, and a later term can set them again.
      value = clear ? (value & ~bits) : (value | bits);
    } while (AcceptPunct("|"));
    return value;
  }

  // A resource's name: a number, or a name #defined as one.
  unsigned ResourceId(const Token& t) {
    // The caller has already taken the token from the stream, so its value is used directly.
    if (t.kind == TokenKind::Number) return static_cast<unsigned>(t.number);
    if (t.kind != TokenKind::Identifier) Fail(t, "a resource name was expected, found " + Describe(t));
    // An identifier is evaluated through a one-token list, which keeps the expression from running
    // on into the script, where the resource type follows. ListSource refers to this vector, so it
    // must live until Expression returns.
    std::vector<Token> one{t};
    // The end token is a copy of the name, so an error reported at it still carries the name's
    // file and line.
    Token end = t;
    end.kind = TokenKind::End;
    detail::ListSource in(one, end);
    return static_cast<unsigned>(m_in.Expression(in, false));
  }

  // Packs a Windows language id: the primary language in the low 10 bits, the sublanguage in the 6
  // above. "LANGUAGE 9, 1" gives (1 << 10) | 9 = 0x409.
  unsigned Language() {
    const unsigned primary = static_cast<unsigned>(Number()) & 0x3FF;
    ExpectComma("the primary language");
    const unsigned sub = static_cast<unsigned>(Number()) & 0x3F;
    return (sub << 10) | primary;
  }

  // Starts over at the first flag after each match, so flags may come in any order and number; a
  // pass without a match ends it.
  void SkipMemoryFlags() {
    for (bool more = true; more;) {
      more = false;
      for (std::string_view flag : kMemoryFlags) {
        if (AcceptKeyword(flag)) {
          more = true;
          break;
        }
      }
    }
  }

  // LANGUAGE, CHARACTERISTICS and VERSION, which a resource may give before BEGIN.
  bool CommonOption(unsigned& language) {
    if (AcceptKeyword("LANGUAGE")) {
      language = Language();
      return true;
    }
    if (AcceptKeyword("CHARACTERISTICS") || AcceptKeyword("VERSION")) {
      // The value must be a valid number expression but is not kept.
      Number();
      return true;
    }
    return false;
  }

  // Braces are accepted in place of BEGIN and END, and AcceptEnd does not check that the closing
  // form matches the opening one.
  void ExpectBegin(const char* what) {
    if (!AcceptKeyword("BEGIN") && !AcceptPunct("{")) {
      Fail(m_in.Peek(), std::string("BEGIN expected to open ") + what + ", found " + Describe(m_in.Peek()));
    }
  }
  bool AcceptEnd() { return AcceptKeyword("END") || AcceptPunct("}"); }
  // The block loops call this before AcceptEnd, so a script that stops early is reported as an
  // unclosed block and not as some unexpected token.
  void CheckNotAtEnd(const char* what) {
    if (m_in.Peek().kind == TokenKind::End) Fail(m_in.Peek(), std::string("END missing: ") + what + " is not closed");
  }

  // ---- statements ----------------------------------------------------------------

  void Statement() {
    // LANGUAGE and STRINGTABLE have no resource name in front, so they are tested before the token
    // is read as one.
    const Token first = m_in.Next();
    if (first.kind == TokenKind::Identifier) {
      if (EqualsNoCase(first.text, "LANGUAGE")) {
        m_language = Language();
        return;
      }
      if (EqualsNoCase(first.text, "STRINGTABLE")) {
        StringTable();
        return;
      }
    }
    const unsigned id = ResourceId(first);
    const Token type = m_in.Next();
    if (type.kind != TokenKind::Identifier) Fail(type, "a resource type was expected after the name, found " + Describe(type));
    const std::string kind = Upper(type.text);
    // The flags stand right after the type, before anything the resource's own method reads.
    SkipMemoryFlags();
    if (kind == "DIALOGEX") {
      Dialog(id, first);
    } else if (kind == "MENU") {
      Menu(id, first);
    } else if (kind == "ICON") {
      Icon(id, first);
    } else if (kind == "VERSIONINFO") {
      Version(first);
    } else {
      Fail(type, "unsupported resource type " + type.text);
    }
  }

  void StringTable() {
    SkipMemoryFlags();
    // A copy, so a LANGUAGE inside the table leaves m_language as it is for later resources.
    unsigned language = m_language;
    while (CommonOption(language)) {
    }
    ExpectBegin("the string table");
    for (;;) {
      CheckNotAtEnd("STRINGTABLE");
      if (AcceptEnd()) return;
      const Token at = m_in.Peek();
      // The id is cut to 16 bits before the duplicate check, so 65537 and 1 count as the same
      // string.
      const auto id = static_cast<unsigned>(Number()) & 0xFFFF;
      // The comma is optional: a string token cannot continue a number expression, so the id ends
      // there anyway.
      AcceptPunct(",");
      std::string text = String("a string-table entry");
      // emplace does not replace an existing entry, and its false result reveals the duplicate.
      // All string tables of the script share this one set of ids.
      if (!m_out.strings.emplace(id, std::move(text)).second) {
        Fail(at, "string " + std::to_string(id) + " is defined twice");
      }
    }
  }

  void Icon(unsigned id, const Token& at) {
    std::string file = String("the icon's file name");
    if (!m_out.icons.emplace(id, std::move(file)).second) Fail(at, "icon " + std::to_string(id) + " is defined twice");
  }

  void Dialog(unsigned id, const Token& at) {
    DialogTemplate d;
    d.id = id;
    d.line = at.line;
    // The current language is the default; a LANGUAGE among the dialog's options overrides it for
    // this dialog alone.
    d.language = m_language;
    d.x = Int("dialog's x");
    ExpectComma("the dialog's x");
    d.y = Int("dialog's y");
    ExpectComma("the dialog's y");
    d.cx = Int("dialog's width");
    ExpectComma("the dialog's width");
    d.cy = Int("dialog's height");
    if (AcceptPunct(",")) Number();  // help id

    // Kept apart from the value, since "STYLE 0" is a given style and must not bring in the
    // defaults.
    bool hasStyle = false;
    bool hasCaption = false;
    std::uint32_t dialogStyle = 0;
    for (;;) {
      if (CommonOption(d.language)) continue;
      if (AcceptKeyword("STYLE")) {
        // Starts from 0 and assigns, so a second STYLE replaces the first one.
        dialogStyle = Style(0);
        hasStyle = true;
      } else if (AcceptKeyword("EXSTYLE")) {
        d.exStyle = Style(0);
      } else if (AcceptKeyword("CAPTION")) {
        d.caption = String("the caption");
        hasCaption = true;
      } else if (AcceptKeyword("MENU")) {
        d.menuId = ResourceId(m_in.Next());
      } else if (AcceptKeyword("FONT")) {
        DialogFont f;
        f.pointSize = Int("font size");
        ExpectComma("the font size");
        f.face = String("the font's face name");
        // Weight, italic and character set are optional from the right: each can be given just
        // when the one before it is.
        if (AcceptPunct(",")) {
          f.weight = Int("font weight");
          if (AcceptPunct(",")) {
            f.italic = Number() != 0;
            if (AcceptPunct(",")) f.charSet = Int("character set");
          }
        }
        d.font = std::move(f);
      } else if (PeekKeyword("CLASS")) {
        Fail(m_in.Peek(), "CLASS is not supported in a dialog");
      } else {
        // The token that is no option stays unread, for ExpectBegin to accept or report.
        break;
      }
    }
    // The resource compiler's defaults: a popup with a border and a window menu when
    // no style is given; a caption and the set-font style follow from their statements.
    d.style = hasStyle ? dialogStyle : (style::Popup | style::Border | style::SysMenu);
    // Added after the loop, so CAPTION works the same before or after STYLE, and a NOT in STYLE
    // cannot remove this bit.
    if (hasCaption) d.style |= style::Caption;
    if (d.font) d.style |= style::DsSetFont;

    ExpectBegin("the dialog's controls");
    for (;;) {
      CheckNotAtEnd("DIALOGEX");
      if (AcceptEnd()) break;
      d.controls.push_back(Control());
    }
    if (!m_out.dialogs.emplace(id, std::move(d)).second) Fail(at, "dialog " + std::to_string(id) + " is defined twice");
  }

  // CONTROL has its class and style before the rectangle, and the style is required. The other
  // statements take the class from the table and have an optional style after the rectangle.
  ControlTemplate Control() {
    const Token keyword = m_in.Next();
    if (keyword.kind != TokenKind::Identifier) Fail(keyword, "a control statement was expected, found " + Describe(keyword));
    ControlTemplate c;
    c.statement = Upper(keyword.text);
    c.line = keyword.line;
    if (c.statement == "CONTROL") {
      Text(c, true);
      ExpectComma("the control's text");
      c.id = Int("control id");
      ExpectComma("the control id");
      c.className = ClassName();
      ExpectComma("the control's class");
      // The script's terms work on top of these two bits, so "NOT" with the visible style makes a
      // control that starts hidden.
      c.style = Style(style::Child | style::Visible);
      ExpectComma("the control's style");
      Rectangle(c, false);
      if (AcceptPunct(",")) {
        c.exStyle = Style(0);
        if (AcceptPunct(",")) c.helpId = Unsigned32();
      }
      return c;
    }
    const auto* kind = std::find_if(std::begin(kControlStatements), std::end(kControlStatements),
                                    [&](const ControlStatement& k) { return k.keyword == c.statement; });
    if (kind == std::end(kControlStatements)) Fail(keyword, "unsupported control statement " + keyword.text);
    c.className = kind->className;
    if (kind->hasText) {
      Text(c, kind->iconText);
      ExpectComma("the control's text");
    }
    c.id = Int("control id");
    ExpectComma("the control id");
    // False just when an icon's size was left out. The statement then ends after y, as a comma
    // there would have begun the width.
    const bool sized = Rectangle(c, kind->iconText);
    c.style = kind->defaultStyle | style::Child | style::Visible;
    if (sized && AcceptPunct(",")) {
      // Starts from the defaults, so the script's style adds to them, and a push button loses its
      // tab stop by "NOT" with that style.
      c.style = Style(c.style);
      if (AcceptPunct(",")) {
        c.exStyle = Style(0);
        if (AcceptPunct(",")) c.helpId = Unsigned32();
      }
    }
    return c;
  }

  // A string goes to `text`, a number to `textId`. CONTROL and ICON allow the number; for other
  // statements it is an error.
  void Text(ControlTemplate& c, bool idAllowed) {
    if (m_in.Peek().kind == TokenKind::String) {
      c.text = m_in.Next().string;
    } else if (idAllowed) {
      c.textId = Int("control's resource id");
    } else {
      Fail(m_in.Peek(), "the control's text was expected, found " + Describe(m_in.Peek()));
    }
  }

  // x, y, width, height; the size may be left out where `sizeOptional` (an icon sizes
  // itself). Returns whether the size was given.
  bool Rectangle(ControlTemplate& c, bool sizeOptional) {
    c.x = Int("control's x");
    ExpectComma("the control's x");
    c.y = Int("control's y");
    // A comma after y commits to a size: both width and height must then follow.
    if (sizeOptional && !PeekPunct(",")) return false;
    ExpectComma("the control's y");
    c.cx = Int("control's width");
    ExpectComma("the control's width");
    c.cy = Int("control's height");
    return true;
  }

  // The name may be quoted or bare. A known class is returned in the table's spelling, so
  // SYSLISTVIEW32 becomes SysListView32; another name is kept as written.
  std::string ClassName() {
    const Token t = m_in.Next();
    std::string name;
    if (t.kind == TokenKind::String) {
      name = t.string;
    } else if (t.kind == TokenKind::Identifier) {
      name = t.text;  // BUTTON, EDIT, STATIC, ...
    } else {
      Fail(t, "a window class was expected, found " + Describe(t));
    }
    for (std::string_view known : kKnownClasses) {
      if (EqualsNoCase(known, name)) return std::string(known);
    }
    if (name.empty()) Fail(t, "the window class is empty");
    return name;
  }

  // Options such as LANGUAGE come before BEGIN; the items are then read recursively, and the menu
  // is stored once its block is closed.
  void Menu(unsigned id, const Token& at) {
    MenuTemplate m;
    m.id = id;
    m.language = m_language;
    while (CommonOption(m.language)) {
    }
    MenuItems(m.items, 0);
    if (!m_out.menus.emplace(id, std::move(m)).second) Fail(at, "menu " + std::to_string(id) + " is defined twice");
  }

  void MenuItems(std::vector<MenuItem>& items, int depth) {
    // Checked before the block is opened, so the recursion stops at the limit whatever the script
    // holds.
    if (depth > kMaxMenuDepth) Fail(m_in.Peek(), "menus are nested too deeply");
    ExpectBegin("the menu's items");
    for (;;) {
      CheckNotAtEnd("MENU");
      if (AcceptEnd()) return;
      const Token keyword = m_in.Next();
      MenuItem item;
      if (keyword.kind == TokenKind::Identifier && EqualsNoCase(keyword.text, "MENUITEM")) {
        if (AcceptKeyword("SEPARATOR")) {
          item.separator = true;
        } else {
          item.text = String("the menu item's text");
          ExpectComma("the menu item's text");
          // Menu ids are cut to 16 bits, so 0x10001 becomes 1.
          item.id = static_cast<unsigned>(Number()) & 0xFFFF;
          MenuOptions(item);
        }
      } else if (keyword.kind == TokenKind::Identifier && EqualsNoCase(keyword.text, "POPUP")) {
        item.popup = true;
        item.text = String("the pull-down menu's text");
        // A POPUP has no id: its options follow the text directly, and then its own block of
        // items.
        MenuOptions(item);
        MenuItems(item.items, depth + 1);
      } else {
        Fail(keyword, "MENUITEM or POPUP expected, found " + Describe(keyword));
      }
      items.push_back(std::move(item));
    }
  }

  // Commas between options may be left out, but one that is there must be followed by an option.
  // Without a comma, the first token that is no option ends the list and stays unread.
  void MenuOptions(MenuItem& item) {
    for (;;) {
      const bool comma = AcceptPunct(",");
      if (AcceptKeyword("CHECKED")) {
        item.checked = true;
      } else if (AcceptKeyword("GRAYED")) {
        item.grayed = true;
      } else if (AcceptKeyword("INACTIVE")) {
        // The three keywords of the next branch are accepted and have no effect on the item.
        item.inactive = true;
      } else if (AcceptKeyword("HELP") || AcceptKeyword("MENUBARBREAK") || AcceptKeyword("MENUBREAK")) {
      } else if (comma) {
        Fail(m_in.Peek(), "a menu option was expected after ',', found " + Describe(m_in.Peek()));
      } else {
        return;
      }
    }
  }

  // Reads the fixed fields, in any order, and then the blocks. The resource's name is not kept;
  // `at` serves to place the error for a second VERSIONINFO.
  void Version(const Token& at) {
    if (m_out.version) Fail(at, "a second VERSIONINFO");
    VersionInfo v;
    for (;;) {
      if (AcceptKeyword("FILEVERSION")) {
        VersionNumbers(v.fileVersion);
      } else if (AcceptKeyword("PRODUCTVERSION")) {
        VersionNumbers(v.productVersion);
      } else if (AcceptKeyword("FILEFLAGSMASK")) {
        v.fileFlagsMask = Unsigned32();
      } else if (AcceptKeyword("FILEFLAGS")) {
        v.fileFlags = Unsigned32();
      } else if (AcceptKeyword("FILEOS")) {
        v.fileOs = Unsigned32();
      } else if (AcceptKeyword("FILETYPE")) {
        v.fileType = Unsigned32();
      } else if (AcceptKeyword("FILESUBTYPE")) {
        v.fileSubtype = Unsigned32();
      } else {
        break;
      }
    }
    ExpectBegin("the version block");
    for (;;) {
      CheckNotAtEnd("VERSIONINFO");
      if (AcceptEnd()) break;
      const Token block = m_in.Next();
      if (!(block.kind == TokenKind::Identifier && EqualsNoCase(block.text, "BLOCK"))) {
        Fail(block, "BLOCK expected in VERSIONINFO, found " + Describe(block));
      }
      const Token name = m_in.Peek();
      const std::string blockName = String("the block's name");
      // Block names are strings and compared exactly, unlike keywords, which match in any case.
      if (blockName == "StringFileInfo") {
        StringFileInfo(v);
      } else if (blockName == "VarFileInfo") {
        VarFileInfo(v);
      } else {
        Fail(name, "unknown version block \"" + blockName + "\"");
      }
    }
    m_out.version = std::move(v);
  }

  void VersionNumbers(std::array<std::uint16_t, 4>& parts) {
    // Clears what an earlier statement of the same kind left, so missing parts are 0: "FILEVERSION
    // 1,2" gives 1, 2, 0, 0.
    parts = {};
    parts[0] = static_cast<std::uint16_t>(Number());
    for (std::size_t i = 1; i < parts.size() && AcceptPunct(","); ++i) {
      parts[i] = static_cast<std::uint16_t>(Number());
    }
  }

  void StringFileInfo(VersionInfo& v) {
    ExpectBegin("StringFileInfo");
    for (;;) {
      CheckNotAtEnd("StringFileInfo");
      if (AcceptEnd()) return;
      const Token block = m_in.Next();
      if (!(block.kind == TokenKind::Identifier && EqualsNoCase(block.text, "BLOCK"))) {
        Fail(block, "BLOCK expected in StringFileInfo, found " + Describe(block));
      }
      // The block's name is the key. A second block of the same name adds to the first one's
      // values.
      auto& values = v.strings[String("the language block's name")];
      ExpectBegin("a language block");
      for (;;) {
        CheckNotAtEnd("a language block");
        if (AcceptEnd()) break;
        const Token value = m_in.Next();
        if (!(value.kind == TokenKind::Identifier && EqualsNoCase(value.text, "VALUE"))) {
          Fail(value, "VALUE expected, found " + Describe(value));
        }
        std::string key = String("the value's name");
        ExpectComma("the value's name");
        // A repeated name replaces the earlier value without an error, unlike a repeated id in a
        // string table.
        values[std::move(key)] = String("the value");
      }
    }
  }

  void VarFileInfo(VersionInfo& v) {
    ExpectBegin("VarFileInfo");
    for (;;) {
      CheckNotAtEnd("VarFileInfo");
      if (AcceptEnd()) return;
      const Token value = m_in.Next();
      if (!(value.kind == TokenKind::Identifier && EqualsNoCase(value.text, "VALUE"))) {
        Fail(value, "VALUE expected, found " + Describe(value));
      }
      const Token name = m_in.Peek();
      // The name is peeked first, so the error can point at it after String has consumed it.
      if (String("the value's name") != "Translation") Fail(name, "VarFileInfo holds only \"Translation\"");
      // Each number has a comma before it, the first one included, so at least one is required.
      // They are stored flat in script order: "Translation", 0x409, 1200 appends 0x409 and then
      // 1200.
      do {
        ExpectComma("a translation entry");
        v.translations.push_back(Unsigned32());
      } while (PeekPunct(","));
    }
  }

  // Keeps `includes` as a reference, so the reader passed in must outlive the Parser.
  Preprocessor m_in;
  ResourceScript m_out;
  // Stays 0 until the script's first LANGUAGE statement.
  unsigned m_language = 0;
};

}  // namespace

ResourceScript ReadResourceScript(std::string_view text, const std::string& fileName,
                                  const IncludeReader& includes) {
  // The Parser is a temporary that lives until Read has returned, and the result is moved out of
  // it before it goes.
  return Parser(text, fileName, includes).Read();
}

}  // namespace rc
