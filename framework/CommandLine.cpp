// The command line, read the same way on every platform.
#include "framework/CommandLine.h"

#include <string_view>

#include "framework/Text.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace {

std::filesystem::path PathOf(const std::string& argument) {
  // On Windows the bytes are UTF-8 and become the wide name; elsewhere they are the
  // name's own bytes, copied as they are.
  return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
}

// String `id` with each "%1" replaced by `argument` (UTF-8 or the system's bytes).
std::string Complaint(unsigned id, const std::string& argument) {
  std::string text = LoadResourceString(id);
  const std::string shown = GbkFromUtf8(argument);
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + shown.size())) {
    text.replace(at, 2, shown);
  }
  return text;
}

// How many arguments from `at` on are one of `toolkitOptions` (with its value): 0, 1 or 2.
std::size_t ToolkitArguments(const std::vector<std::string>& arguments, std::size_t at,
                             std::span<const CToolkitOption> toolkitOptions) {
  std::string_view a = arguments[at];
  if (a.size() < 2 || a.front() != '-') return 0;
  a.remove_prefix(a.starts_with("--") ? 2 : 1);
  for (const CToolkitOption& option : toolkitOptions) {
    if (a == option.name) return option.takesValue && at + 1 < arguments.size() ? 2 : 1;
    if (option.takesJoinedValue && a.starts_with(option.name) && a.size() > option.name.size() &&
        a[option.name.size()] == '=') {
      return 1;
    }
  }
  return 0;
}

}  // namespace

CCommandLineInfo ParseCommandLineArguments(const std::vector<std::string>& arguments,
                                           std::span<const CToolkitOption> toolkitOptions) {
  CCommandLineInfo info;
  bool options = true;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    if (const std::size_t taken = ToolkitArguments(arguments, at, toolkitOptions)) {
      at += taken - 1;
      continue;
    }
    const std::string& argument = arguments[at];
    const std::string_view a = argument;
    if (options && a == "--") {
      options = false;
      continue;
    }
    if (options && a.size() > 1 && a.front() == '-') {
      if (a == "--help" || a == "-h") {
        info.m_nShellCommand = CCommandLineInfo::AppHelp;
      } else if (a == "--version") {
        info.m_nShellCommand = CCommandLineInfo::AppVersion;
      } else {
        info.m_nShellCommand = CCommandLineInfo::UnknownOption;
        info.m_strBadArgument = argument;
      }
      info.m_strFileName.clear();
      return info;
    }
    // An empty argument names no file; "-" alone is a file of that name.
    if (a.empty()) continue;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
      info.m_nShellCommand = CCommandLineInfo::TooManyFiles;
      info.m_strBadArgument = argument;
      info.m_strFileName.clear();
      return info;
    }
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = PathOf(argument);
  }
  return info;
}

std::optional<int> AfxAnswerCommandLine(const CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileOpen:
      return std::nullopt;
    case CCommandLineInfo::AppHelp:
      AfxWriteConsoleText(LoadResourceString(IDS_COMMAND_LINE_HELP), false);
      return 0;
    case CCommandLineInfo::AppVersion:
      AfxWriteConsoleText(LoadResourceString(IDS_COMMAND_LINE_VERSION), false);
      return 0;
    case CCommandLineInfo::UnknownOption:
      AfxWriteConsoleText(Complaint(IDS_COMMAND_LINE_UNKNOWN_OPTION, info.m_strBadArgument), true);
      return 2;
    case CCommandLineInfo::TooManyFiles:
      AfxWriteConsoleText(Complaint(IDS_COMMAND_LINE_EXTRA_FILE, info.m_strBadArgument), true);
      return 2;
  }
  return std::nullopt;
}
