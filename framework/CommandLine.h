// The command line: what the program is asked to do when it starts. Every argument
// that does not begin with "-" is a file to open (one at most); "--help" and
// "--version" print a text and end the program; "--" ends the options, so that a
// file whose name begins with "-" can still be named.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CCommandLineInfo {
  enum ShellCommand {
    FileNew,        // no file: the program starts as it always does
    FileOpen,       // m_strFileName is to be opened once the main window shows
    AppHelp,        // --help, -h: print how to use the program
    AppVersion,     // --version: print the program's version
    UnknownOption,  // m_strBadArgument is no option of the program's
    TooManyFiles,   // m_strBadArgument is a second file
  };

  ShellCommand m_nShellCommand = FileNew;
  std::filesystem::path m_strFileName;
  std::string m_strBadArgument;  // as given (UTF-8 on Windows, the system's bytes elsewhere)
};

// An option that the toolkit under the program takes from the command line when it
// starts (Qt's -platform, -style, ...), given without its dash. It may be written with
// one dash or two, as the toolkit reads it.
struct CToolkitOption {
  std::string_view name;
  bool takesValue = false;     // the next argument is its value ("-platform offscreen")
  bool takesJoinedValue = false;  // or it comes after "=" in the same argument ("-style=fusion")
};

// Reads the arguments after the program's name, left to right; the first argument
// that decides (help, version, a bad one) ends the reading. An argument is a string
// of the platform's own bytes: on Linux as the system passes them, on Windows UTF-8
// of the wide command line, so that a file name of any language reaches the file
// system unchanged.
//
// `toolkitOptions` are passed over with their values, wherever they stand (the toolkit
// takes them wherever they stand, "--" or not), so that the command line can be judged
// before the toolkit starts: a command line that needs no window needs no display.
CCommandLineInfo ParseCommandLineArguments(const std::vector<std::string>& arguments,
                                           std::span<const CToolkitOption> toolkitOptions = {});

// What the start-up does with a command line that asks for a text instead of the
// window: prints it (the help and version texts to standard output, the complaint
// about a bad argument to standard error) and returns the program's exit status,
// 0 or 2. Returns nothing when the program is to run.
std::optional<int> AfxAnswerCommandLine(const CCommandLineInfo& info);

// Writes `text` (code-page text) to standard output or standard error in the form
// the platform's terminals read (UTF-8; the console's own characters on Windows).
// Each backend provides it.
void AfxWriteConsoleText(const std::string& text, bool toStandardError);
