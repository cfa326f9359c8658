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

#include "framework/WindowsNumbers.h"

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

// Window style bits the framework reads from templates: Windows' own numbers
// (framework/WindowsNumbers.h), by names of the framework's.
namespace style {
inline constexpr std::uint32_t Popup = WS_POPUP;
inline constexpr std::uint32_t Child = WS_CHILD;
inline constexpr std::uint32_t Visible = WS_VISIBLE;
inline constexpr std::uint32_t Disabled = WS_DISABLED;
inline constexpr std::uint32_t Caption = WS_CAPTION;
inline constexpr std::uint32_t Border = WS_BORDER;
inline constexpr std::uint32_t VScroll = WS_VSCROLL;
inline constexpr std::uint32_t HScroll = WS_HSCROLL;
inline constexpr std::uint32_t SysMenu = WS_SYSMENU;
inline constexpr std::uint32_t ThickFrame = WS_THICKFRAME;
inline constexpr std::uint32_t Group = WS_GROUP;
inline constexpr std::uint32_t TabStop = WS_TABSTOP;
inline constexpr std::uint32_t MinimizeBox = WS_MINIMIZEBOX;
inline constexpr std::uint32_t MaximizeBox = WS_MAXIMIZEBOX;
inline constexpr std::uint32_t DsSetFont = DS_SETFONT;
inline constexpr std::uint32_t DsModalFrame = DS_MODALFRAME;
inline constexpr std::uint32_t DsCenter = DS_CENTER;

inline constexpr std::uint32_t ExClientEdge = WS_EX_CLIENTEDGE;
inline constexpr std::uint32_t ExStaticEdge = WS_EX_STATICEDGE;
inline constexpr std::uint32_t ExAppWindow = WS_EX_APPWINDOW;

inline constexpr std::uint32_t BsTypeMask = BS_TYPEMASK;
inline constexpr std::uint32_t BsPushButton = BS_PUSHBUTTON;
inline constexpr std::uint32_t BsDefPushButton = BS_DEFPUSHBUTTON;
inline constexpr std::uint32_t BsCheckBox = BS_CHECKBOX;
inline constexpr std::uint32_t BsAutoCheckBox = BS_AUTOCHECKBOX;
inline constexpr std::uint32_t BsRadioButton = BS_RADIOBUTTON;
inline constexpr std::uint32_t BsGroupBox = BS_GROUPBOX;
inline constexpr std::uint32_t BsAutoRadioButton = BS_AUTORADIOBUTTON;
inline constexpr std::uint32_t BsCenter = BS_CENTER;
inline constexpr std::uint32_t BsLeft = BS_LEFT;
inline constexpr std::uint32_t BsRight = BS_RIGHT;

inline constexpr std::uint32_t EsCenter = ES_CENTER;
inline constexpr std::uint32_t EsRight = ES_RIGHT;
inline constexpr std::uint32_t EsMultiLine = ES_MULTILINE;
inline constexpr std::uint32_t EsUpperCase = ES_UPPERCASE;
inline constexpr std::uint32_t EsLowerCase = ES_LOWERCASE;
inline constexpr std::uint32_t EsPassword = ES_PASSWORD;
inline constexpr std::uint32_t EsAutoVScroll = ES_AUTOVSCROLL;
inline constexpr std::uint32_t EsAutoHScroll = ES_AUTOHSCROLL;
inline constexpr std::uint32_t EsNoHideSel = ES_NOHIDESEL;
inline constexpr std::uint32_t EsReadOnly = ES_READONLY;
inline constexpr std::uint32_t EsWantReturn = ES_WANTRETURN;
inline constexpr std::uint32_t EsNumber = ES_NUMBER;

inline constexpr std::uint32_t SsTypeMask = SS_TYPEMASK;
inline constexpr std::uint32_t SsLeft = SS_LEFT;
inline constexpr std::uint32_t SsCenter = SS_CENTER;
inline constexpr std::uint32_t SsRight = SS_RIGHT;
inline constexpr std::uint32_t SsIcon = SS_ICON;
inline constexpr std::uint32_t SsSimple = SS_SIMPLE;
inline constexpr std::uint32_t SsLeftNoWordWrap = SS_LEFTNOWORDWRAP;
inline constexpr std::uint32_t SsNoPrefix = SS_NOPREFIX;
inline constexpr std::uint32_t SsNotify = SS_NOTIFY;
inline constexpr std::uint32_t SsCenterImage = SS_CENTERIMAGE;
inline constexpr std::uint32_t SsSunken = SS_SUNKEN;

inline constexpr std::uint32_t LvsTypeMask = LVS_TYPEMASK;
inline constexpr std::uint32_t LvsReport = LVS_REPORT;
inline constexpr std::uint32_t LvsSingleSel = LVS_SINGLESEL;
inline constexpr std::uint32_t LvsNoColumnHeader = LVS_NOCOLUMNHEADER;
}  // namespace style

}  // namespace rc
