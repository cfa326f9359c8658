// The reader of our resource script (res/tarvik.rc): the subset of the Windows
// resource-script language the program uses, read into typed templates. The Qt backend
// embeds the script and reads it at start-up; the Win32 build compiles the same script
// with the resource compiler instead.
//
// Understood: `#include "file"` (through an IncludeReader; <system> headers and the
// usual Windows ones are skipped, their constants are built in), `#define` without
// parameters, `#undef`, `#if/#ifdef/#ifndef/#elif/#else/#endif`, `#pragma code_page`
// (65001 only: the script is UTF-8), and the statements LANGUAGE, DIALOGEX, MENU,
// STRINGTABLE, ICON and VERSIONINFO. Anything else is reported as a ScriptError with
// the file and line. Reading takes time linear in the input, whatever it holds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

// One control of a dialog template. Positions and sizes are dialog units.
struct ControlTemplate {
  std::string statement;  // what made it: "LTEXT", "EDITTEXT", "CONTROL", ...
  std::string className;  // "Button", "Edit", "Static", "SysTabControl32", ...
  std::string text;       // UTF-8; empty when the text is a resource id
  std::optional<int> textId;  // an ICON control's icon (or a CONTROL's numeric text)
  int id = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::uint32_t style = 0;  // with the defaults of its statement applied
  std::uint32_t exStyle = 0;
  std::uint32_t helpId = 0;
  int line = 0;  // where it stands in the script
};

struct DialogFont {
  int pointSize = 0;
  std::string face;  // UTF-8
  int weight = 0;
  bool italic = false;
  int charSet = 1;
};

struct DialogTemplate {
  unsigned id = 0;
  unsigned language = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::string caption;  // UTF-8
  std::optional<unsigned> menuId;
  std::optional<DialogFont> font;
  std::vector<ControlTemplate> controls;  // in template order (tab and z-order)
  int line = 0;

  const ControlTemplate* FindControl(int controlId) const;
};

struct MenuItem {
  std::string text;  // UTF-8, with its "&" mnemonic as written
  unsigned id = 0;   // the command; 0 for a separator or a pull-down
  bool separator = false;
  bool popup = false;  // opens the pull-down menu `items`
  bool grayed = false;
  bool inactive = false;
  bool checked = false;
  std::vector<MenuItem> items;
};

struct MenuTemplate {
  unsigned id = 0;
  unsigned language = 0;
  std::vector<MenuItem> items;  // the menu bar's pull-down menus
};

struct VersionInfo {
  std::array<std::uint16_t, 4> fileVersion{};
  std::array<std::uint16_t, 4> productVersion{};
  std::uint32_t fileFlagsMask = 0;
  std::uint32_t fileFlags = 0;
  std::uint32_t fileOs = 0;
  std::uint32_t fileType = 0;
  std::uint32_t fileSubtype = 0;
  // StringFileInfo: language block ("080404b0") -> name -> value (UTF-8).
  std::map<std::string, std::map<std::string, std::string>> strings;
  // VarFileInfo "Translation": language and code-page pairs.
  std::vector<std::uint32_t> translations;
};

struct ResourceScript {
  std::map<unsigned, DialogTemplate> dialogs;
  std::map<unsigned, MenuTemplate> menus;
  std::map<unsigned, std::string> strings;  // UTF-8
  std::map<unsigned, std::string> icons;    // file names as written, relative to the script
  std::optional<VersionInfo> version;

  const DialogTemplate* FindDialog(unsigned id) const;
  const MenuTemplate* FindMenu(unsigned id) const;
};

// "file:line: what".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(std::string file, int line, const std::string& what);
  const std::string& file() const { return m_file; }
  int line() const { return m_line; }

 private:
  std::string m_file;
  int m_line;
};

// The text of an included file, or nothing when there is none by that name.
using IncludeReader = std::function<std::optional<std::string>(const std::string& name)>;

// Reads a whole script. Throws ScriptError.
ResourceScript ReadResourceScript(std::string_view text, const std::string& fileName,
                                  const IncludeReader& includes = {});

// The value of a constant of <windows.h> or <commctrl.h> that scripts use (WS_CHILD,
// ES_MULTILINE, IDOK, LANG_CHINESE, ...), or nothing.
std::optional<std::int64_t> WindowsConstant(std::string_view name);

// Window style bits the framework reads from templates, with their Windows values.
namespace style {
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Disabled = 0x08000000;
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t Border = 0x00800000;
inline constexpr std::uint32_t VScroll = 0x00200000;
inline constexpr std::uint32_t HScroll = 0x00100000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t ThickFrame = 0x00040000;
inline constexpr std::uint32_t Group = 0x00020000;
inline constexpr std::uint32_t TabStop = 0x00010000;
inline constexpr std::uint32_t MinimizeBox = 0x00020000;
inline constexpr std::uint32_t MaximizeBox = 0x00010000;
inline constexpr std::uint32_t DsSetFont = 0x40;
inline constexpr std::uint32_t DsModalFrame = 0x80;
inline constexpr std::uint32_t DsCenter = 0x800;

inline constexpr std::uint32_t ExClientEdge = 0x200;
inline constexpr std::uint32_t ExStaticEdge = 0x20000;
inline constexpr std::uint32_t ExAppWindow = 0x40000;

inline constexpr std::uint32_t BsTypeMask = 0xF;
inline constexpr std::uint32_t BsPushButton = 0x0;
inline constexpr std::uint32_t BsDefPushButton = 0x1;
inline constexpr std::uint32_t BsCheckBox = 0x2;
inline constexpr std::uint32_t BsAutoCheckBox = 0x3;
inline constexpr std::uint32_t BsRadioButton = 0x4;
inline constexpr std::uint32_t BsGroupBox = 0x7;
inline constexpr std::uint32_t BsAutoRadioButton = 0x9;
inline constexpr std::uint32_t BsCenter = 0x300;
inline constexpr std::uint32_t BsLeft = 0x100;
inline constexpr std::uint32_t BsRight = 0x200;

inline constexpr std::uint32_t EsCenter = 0x1;
inline constexpr std::uint32_t EsRight = 0x2;
inline constexpr std::uint32_t EsMultiLine = 0x4;
inline constexpr std::uint32_t EsUpperCase = 0x8;
inline constexpr std::uint32_t EsLowerCase = 0x10;
inline constexpr std::uint32_t EsPassword = 0x20;
inline constexpr std::uint32_t EsAutoVScroll = 0x40;
inline constexpr std::uint32_t EsAutoHScroll = 0x80;
inline constexpr std::uint32_t EsReadOnly = 0x800;
inline constexpr std::uint32_t EsWantReturn = 0x1000;
inline constexpr std::uint32_t EsNumber = 0x2000;

inline constexpr std::uint32_t SsTypeMask = 0x1F;
inline constexpr std::uint32_t SsLeft = 0x0;
inline constexpr std::uint32_t SsCenter = 0x1;
inline constexpr std::uint32_t SsRight = 0x2;
inline constexpr std::uint32_t SsIcon = 0x3;
inline constexpr std::uint32_t SsLeftNoWordWrap = 0xC;
inline constexpr std::uint32_t SsNoPrefix = 0x80;
inline constexpr std::uint32_t SsNotify = 0x100;
inline constexpr std::uint32_t SsCenterImage = 0x200;
inline constexpr std::uint32_t SsSunken = 0x1000;

inline constexpr std::uint32_t LvsTypeMask = 0x3;
inline constexpr std::uint32_t LvsReport = 0x1;
inline constexpr std::uint32_t LvsSingleSel = 0x4;
inline constexpr std::uint32_t LvsNoColumnHeader = 0x4000;
}  // namespace style

}  // namespace rc
