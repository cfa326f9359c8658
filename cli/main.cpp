// tarvik-cli: Tarvik's conversions for pipes and scripts.
//
//   tarvik-cli codes   a text to its character codes, in any encoding, radix and style
//   tarvik-cli text    a text of codes back to the text
//   tarvik-cli case    the letter case of a text
//   tarvik-cli base    numbers in binary, octal, hexadecimal and a radix
//   tarvik-cli table   the ASCII table
//
// Every file (none, or "-", is standard input) is read in blocks and converted as it
// comes, so memory stays the same for an input of any size. Exit status: 0 done, 1 bad
// input or a file that cannot be read (one line on standard error says where; what
// came before has been written), 2 a usage error.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_io.h"
#include "engine/codes.h"
#include "engine/encoding.h"
#include "engine/engine.h"

namespace {

// Turns text into character codes and back, changes letter case, converts numbers between bases
// and prints the ASCII table, reading arguments and streams and leaving the conversions to the
// engine. `main` calls `Run`, which picks a command by its first argument. The commands on files
// parse their options and then hand `ForEachBlock` a lambda that converts and writes one block at
// a time; state kept between blocks lives in variables that the lambda captures. Usage errors are
// thrown as `UsageError` before any conversion output is written, and become status 2 in `main`;
// failures on data are reported on the spot and give status 1.
constexpr const char* kUsage =
    "usage: tarvik-cli codes [-r 2|8|10|16] [-s SEP] [-e ENC] [-f|--from ENC] [--style NAME]\n"
    "                        [--per byte|char|unit] [--upper] [--prefix P] [--pad] [FILE...]\n"
    "       tarvik-cli text  [-r 2|8|10|16] [-s SEP] [-e ENC] [-t|--to ENC] [--style NAME]\n"
    "                        [--per byte|char|unit] [--on-error stop|replace|skip] [FILE...]\n"
    "       tarvik-cli case  lower|upper|swap [-f ENC] [FILE...]\n"
    "       tarvik-cli base  [-r RADIX] NUMBER...\n"
    "       tarvik-cli table [CODE]\n"
    "       tarvik-cli --help | --version\n";

// Printed after `kUsage` by --help. The defaults given in parentheses are set elsewhere, by the
// `value_or` calls in `Codes` and `Text` and by `LocaleOr`, so a change there has to be made here
// too.
constexpr const char* kHelp =
    "Tarvik's conversions on the command line (Tarvik 转换器的命令行).\n"
    "\n"
    "  codes   writes the code of every character of the text: its bytes in the\n"
    "          encoding -e read as one number, followed by the separator\n"
    "  text    reads a text of codes as users paste it (0x, \\x, %, U+, \\u, &#x, &#\n"
    "          and braces are dropped) and writes the text\n"
    "  case    turns the ASCII letters of the text to lower or upper case, or swaps them\n"
    "  base    writes each NUMBER in binary, octal, hexadecimal and RADIX (6), a line each\n"
    "  table   writes the ASCII table's rows (or the row of CODE): the character, binary,\n"
    "          octal, decimal and hexadecimal\n"
    "\n"
    "  -r, --radix R        2, 8, 10 or 16 (16)\n"
    "  -s, --separator SEP  after every code (\",\"); read as a separator by text\n"
    "  -e, --encoding ENC   the encoding of the codes (gbk)\n"
    "  -f, --from ENC       the encoding of the text read (the locale's)\n"
    "  -t, --to ENC         the encoding of the text written (the locale's)\n"
    "      --style NAME     plain, c, escape, url, u+, java or html\n"
    "      --per WHAT       one code a char (character), byte, or unit (UTF-16's 16 bits)\n"
    "      --upper          A-F instead of a-f\n"
    "      --prefix P       before every code\n"
    "      --pad            zeros up to the code's full width\n"
    "      --on-error WHAT  at a bad code: stop (exit 1), replace (U+FFFD or \"?\"), skip\n"
    "text takes --upper, --prefix and --pad too, and needs none of them: one set of\n"
    "options serves both ways.\n"
    "\n"
    "Encodings: gbk (code page 936), gb18030, big5 (code page 950), utf-8, utf-16le,\n"
    "utf-16be, unicode (code points; as bytes UTF-32BE). Files are read in turn; none,\n"
    "or -, is standard input. Exit status: 0 done, 1 bad input or an unreadable file,\n"
    "2 a usage error.\n";

// TARVIK_VERSION has to be a macro that expands to a string literal: the compiler joins the three
// adjacent literals into one.
constexpr const char* kVersion = "tarvik-cli " TARVIK_VERSION "\n";

// A usage error: the message and the usage line, status 2.
struct UsageError {
  // Without the "tarvik-cli: " in front, which `Usage` adds. The type does not derive from
  // std::exception, so only a handler that names it, as in `main`, catches it by type.
  std::string message;
};

// Returns the status instead of exiting, so that `main` ends normally and its streams are flushed.
int Usage(const std::string& message) {
  cli::WriteError("tarvik-cli: " + message);
  std::fputs(kUsage, stderr);
  return 2;
}

// ---- The command line ---------------------------------------------------------------

class Arguments {
 public:
  // Skips argv[0], the program's name, so index 0 is the command.
  Arguments(int argc, char** argv) : args_(argv + 1, argv + argc) {}

  // The next argument, or nullopt at the end. An option's value is its next argument
  // or what follows "=" (--radix=16) or the letter (-r16).
  bool Done() const { return at_ >= args_.size(); }
  const std::string& Peek() const { return args_[at_]; }
  // Does not check the end: call it only when `Done()` is false. It returns a copy, which callers
  // may change or keep after moving on.
  std::string Next() { return args_[at_++]; }
  std::string ValueOf(const std::string& option) {
    // Whatever comes next is the value, even when it begins with a dash: "--separator --pad" makes
    // "--pad" the separator.
    if (Done()) throw UsageError{"option " + option + " needs a value"};
    return Next();
  }

 private:
  std::vector<std::string> args_;
  std::size_t at_ = 0;
};

// What the command line said, before any default. An empty optional means the option was not
// given, which lets each command choose its own default and lets a style's setting stand unless it
// was overridden. When an option is repeated, the last one wins.
struct Options {
  std::optional<int> radix;
  std::optional<std::string> separator;
  std::optional<Encoding> encoding;
  std::optional<Encoding> from;
  std::optional<Encoding> to;
  std::optional<CodeStyle> style;
  std::optional<CodeUnit> unit;
  bool upper = false;
  std::optional<std::string> prefix;
  bool pad = false;
  OnBadCode onError = OnBadCode::kStop;
  // The arguments that are not options, in the order given: the files to read, with "-" for
  // standard input.
  std::vector<std::string> operands;
};

// `option` only serves the message, so that a bad value names the option it was given to.
Encoding EncodingValue(const std::string& option, const std::string& value) {
  if (const auto e = FindEncoding(value)) return *e;
  throw UsageError{"unknown encoding '" + value + "' for " + option +
                   " (gbk, gb18030, big5, utf-8, utf-16le, utf-16be, unicode)"};
}

// Reads the options a command takes (`allowed`: their long names) and its operands.
Options ReadOptions(Arguments& args, std::initializer_list<std::string_view> allowed) {
  Options o;
  bool optionsEnd = false;
  while (!args.Done()) {
    std::string arg = args.Next();
    // Options and files may be mixed, as in "a.txt -r 2 b.txt". The size test also sends an empty
    // argument to the operands and makes sure that arg[1] exists for the code below.
    if (optionsEnd || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      o.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // --name=value, -xVALUE
    std::string name = arg;
    // Kept apart from an empty string: "--separator=" gives an empty value inline, while
    // "--separator" alone takes the next argument.
    std::optional<std::string> inlineValue;
    if (arg[1] == '-') {
      // "--radix=16" splits at the first "=" into "--radix" and "16"; a later "=" stays part of
      // the value.
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    } else if (arg.size() > 2) {
      // "-r16" becomes "-r" and "16". An "=" is not dropped in this form: "-r=16" gives the value
      // "=16", which the radix check refuses.
      name = arg.substr(0, 2);
      inlineValue = arg.substr(2);
    }
    static constexpr std::pair<std::string_view, std::string_view> kShort[] = {
        {"-r", "--radix"}, {"-s", "--separator"}, {"-e", "--encoding"}, {"-f", "--from"}, {"-t", "--to"}};
    // From here on only long names are compared, both with `allowed` and in the chain below. A new
    // short form needs just an entry in `kShort`.
    for (const auto& [shortName, longName] : kShort)
      if (name == shortName) name = longName;
    // Checked before a value is taken, so an option that belongs to another command is reported as
    // unknown, not as lacking a value. The message shows the argument as it was typed.
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      throw UsageError{"unknown option '" + arg + "'"};
    // Without an inline value, each call takes one more argument from the command line. Call it
    // once per option and keep the result, as the branches that need it twice do with `v`.
    const auto value = [&] { return inlineValue ? *inlineValue : args.ValueOf(name); };
    const auto flag = [&] {
      // Refuses forms such as "--upper=yes", whose value would otherwise be dropped without a
      // word.
      if (inlineValue) throw UsageError{"option " + name + " takes no value"};
    };
    if (name == "--radix") {
      const std::string v = value();
      // Comparing the text admits exactly four spellings ("016" is refused), so std::stoi below
      // cannot fail.
      if (v != "2" && v != "8" && v != "10" && v != "16") throw UsageError{"radix '" + v + "' is not 2, 8, 10 or 16"};
      o.radix = std::stoi(v);
    } else if (name == "--separator") {
      o.separator = value();
    } else if (name == "--encoding") {
      o.encoding = EncodingValue(name, value());
    } else if (name == "--from") {
      o.from = EncodingValue(name, value());
    } else if (name == "--to") {
      o.to = EncodingValue(name, value());
    } else if (name == "--style") {
      const std::string v = value();
      o.style = FindCodeStyle(v);
      if (!o.style) throw UsageError{"unknown style '" + v + "' (plain, c, escape, url, u+, java, html)"};
    } else if (name == "--per") {
      const std::string v = value();
      if (v == "char") {
        o.unit = CodeUnit::kChar;
      } else if (v == "byte") {
        o.unit = CodeUnit::kByte;
      } else if (v == "unit") {
        o.unit = CodeUnit::kUnit;
      } else {
        throw UsageError{"--per takes byte, char or unit, not '" + v + "'"};
      }
    } else if (name == "--upper") {
      flag();
      o.upper = true;
    } else if (name == "--prefix") {
      o.prefix = value();
    } else if (name == "--pad") {
      flag();
      o.pad = true;
    } else if (name == "--on-error") {
      const std::string v = value();
      if (v == "stop") {
        o.onError = OnBadCode::kStop;
      } else if (v == "replace") {
        o.onError = OnBadCode::kReplace;
      } else if (v == "skip") {
        o.onError = OnBadCode::kSkip;
      } else {
        throw UsageError{"--on-error takes stop, replace or skip, not '" + v + "'"};
      }
    }
  }
  return o;
}

// An encoding given on the command line wins, and the locale is then not asked at all. `option` is
// the name the message tells the user to give when the locale's encoding is not known.
Encoding LocaleOr(const std::optional<Encoding>& given, const char* option) {
  if (given) return *given;
  std::string name;
  if (const auto e = cli::LocaleEncoding(name)) return *e;
  throw UsageError{"the locale's encoding (" + name + ") is none that tarvik-cli knows: give " + option};
}

// ---- Messages -----------------------------------------------------------------------------

std::string Hex(std::uint32_t v, int width = 4) {
  // Room to spare: 32 bits take 8 hexadecimal digits at most. std::to_chars writes no terminating
  // zero, hence the string built from the two ends.
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, v, 16).ptr;
  std::string s(digits, end);
  // std::to_chars writes lower-case letters. The digits sort below 'a' and stay as they are.
  for (char& c : s)
    if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
  // `width` is a minimum: 0xE9 gives "00E9", while 0x1F600 keeps its five digits.
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s;
}

std::string BytesText(std::string_view bytes) {
  std::string s;
  // The bytes have to be unsigned: as a signed char, 0x81 would be negative and index outside
  // `kDigits`. Here b >> 4 is 8 and b & 15 is 1, which gives "81".
  for (unsigned char b : bytes) {
    if (!s.empty()) s += ' ';
    static constexpr char kDigits[] = "0123456789abcdef";
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

std::string Place(const std::string& file, std::uint64_t offset) {
  return file + ": offset " + std::to_string(offset) + ": ";
}

// ---- Reading blocks -------------------------------------------------------------------------

// Each file is read in blocks and given to `convert(block, last)`, which returns how much
// of the block it took (the rest comes again at the front of the next block) or
// nullopt when it stopped on an error it has reported. Returns the exit status.
template <class Convert>
int ForEachBlock(const std::vector<std::string>& files, std::size_t blockSize, Convert convert) {
  // With no file named, the list is a single "-", which `Input` takes as standard input, so the
  // loop needs no special case.
  std::vector<std::string> names = files;
  if (names.empty()) names.push_back("-");
  int status = 0;
  std::string buffer;
  for (const std::string& name : names) {
    cli::Input input(name);
    if (!input.IsOpen()) {
      cli::WriteError("tarvik-cli: " + input.Name() + ": " + input.Error());
      // A file that does not open is reported and passed over: the files after it are still
      // converted, and the status 1 is kept for the end. An error in the middle of a file ends the
      // whole run instead.
      status = 1;
      continue;
    }
    buffer.clear();
    bool stopped = false;
    // With blocks of 64 bytes and all of each block taken, a file of 100 bytes gives a full block
    // with `last` false, then 36 bytes; the second read finds nothing, so that block is the last.
    // A file of exactly 64 bytes gives its 64 bytes and then an empty last block, and an empty
    // file gives just an empty last block, so `convert` has to accept one.
    for (bool last = false; !last;) {
      input.Read(buffer, blockSize);
      if (!input.Error().empty()) {
        cli::WriteError("tarvik-cli: " + input.Name() + ": " + input.Error());
        status = 1;
        stopped = true;
        break;
      }
      // The end is known when a read finds nothing more; a short read is not the end
      // of a pipe.
      last = buffer.size() < blockSize && input.Read(buffer, blockSize - buffer.size()) == 0;
      if (!input.Error().empty()) continue;
      const std::optional<std::size_t> taken = convert(input.Name(), std::string_view(buffer), last);
      if (!taken) {
        stopped = true;
        break;
      }
      // What was not taken, such as the first byte of a character cut by the block's end, moves to
      // the front, and the next read appends behind it. The buffer can thus be longer than
      // `blockSize` by that rest. `convert` gets a view into this buffer and must not keep it past
      // the call.
      buffer.erase(0, *taken);
    }
    // Comes before the test of `stopped`, so that what was converted ahead of an error still gets
    // out. Flushing also brings up failures that buffered writes have not shown yet, such as a
    // full disk.
    if (!cli::FlushOut()) {
      cli::WriteError("tarvik-cli: writing the output failed");
      return 1;
    }
    if (stopped) return 1;
  }
  return status;
}

// Empties `out` whether or not the write succeeded, so a caller that keeps one string across
// blocks starts the next from nothing.
bool Write(std::string& out) {
  const bool ok = cli::WriteOut(out);
  out.clear();
  if (!ok) cli::WriteError("tarvik-cli: writing the output failed");
  return ok;
}

std::string BadTextMessage(const std::string& file, const BadText& bad, std::string_view block,
                           std::uint64_t blockOffset, Encoding from, Encoding to) {
  // `bad.offset` counts from the start of the file, while `block` starts at `blockOffset`: offset
  // 1005 in a block that starts at 1000 is byte 5 of the block. The bad bytes have to lie in the
  // block passed in.
  std::string m = "tarvik-cli: " + Place(file, bad.offset);
  const std::string_view bytes = block.substr(static_cast<std::size_t>(bad.offset - blockOffset), bad.length);
  switch (bad.kind) {
    case BadText::kNotAChar:
      return m + BytesText(bytes) + " is not a " + std::string(EncodingName(from)) + " character";
    case BadText::kIncomplete:
      return m + "the text ends inside a " + std::string(EncodingName(from)) + " character (" + BytesText(bytes) + ")";
    // Leaves the switch for the last return: here the character was read correctly but does not
    // exist in the target encoding, so its code point is shown instead of its bytes.
    case BadText::kCannotHold: break;
  }
  return m + "U+" + Hex(bad.ch) + " has no " + std::string(EncodingName(to)) + " code";
}

// ---- codes ------------------------------------------------------------------------------------

int Codes(Arguments& args) {
  const Options o = ReadOptions(args, {"--radix", "--separator", "--encoding", "--from", "--style", "--per", "--upper",
                                       "--prefix", "--pad"});
  const Encoding from = LocaleOr(o.from, "--from");
  const int radix = o.radix.value_or(16);
  // The style sets the whole format first, and the options given then replace single parts of it,
  // so this order matters. --upper and --pad can only switch something on; no option turns off
  // what a style has set.
  CodeFormat format = StyleFormat(o.style.value_or(CodeStyle::kPlain), o.encoding.value_or(Encoding::kGbk), radix);
  if (o.separator) format.separator = *o.separator;
  if (o.unit) format.unit = *o.unit;
  if (o.upper) format.upper = true;
  if (o.prefix) format.prefix = *o.prefix;
  if (o.pad) format.pad = true;

  // A block's codes stay within a few MB: at most four codes a byte of input.
  const std::size_t longestCode = format.prefix.size() + 32 + format.separator.size();
  // With no prefix and a separator of one byte, `longestCode` is 33 and a block is 4194304 / 132 =
  // 31775 bytes. A very long prefix or separator would bring the quotient down to 0, and the lower
  // bound keeps it at 64. The upper bound is not reached, as a `longestCode` of at least 32 limits
  // the quotient to 32768.
  const std::size_t blockSize = std::clamp<std::size_t>((std::size_t{4} << 20) / (4 * longestCode), 64, 1 << 20);

  // In the character-code page's own form (gbk, a code a character, nothing added)
  // the engine uses the page's writer.
  std::string codes;
  // One converter per file: made at the file's first block and dropped after its last, so nothing
  // carries over from one file to the next. `offset`, the place of the current block in its file,
  // starts again with it.
  std::optional<TextToCodes> converter;
  std::uint64_t offset = 0;
  return ForEachBlock(o.operands, blockSize, [&](const std::string& file, std::string_view block, bool last)
                                                 -> std::optional<std::size_t> {
    if (!converter) {
      converter.emplace(from, format);
      offset = 0;
    }
    const CodesProgress p = converter->Append(block, last, codes);
    // The codes are written before `p.bad` is looked at, so what was converted ahead of the bad
    // text is not lost.
    if (!Write(codes)) return std::nullopt;
    if (p.bad) {
      cli::WriteError(BadTextMessage(file, *p.bad, block, offset, from, format.encoding));
      return std::nullopt;
    }
    // Counts only the bytes taken, since the rest comes again at the front of the next block. It
    // moves on after the error message has used the block's own offset.
    offset += p.read;
    if (last) converter.reset();
    return p.read;
  });
}

// ---- text ---------------------------------------------------------------------------------------

std::string BadCodeMessage(const std::string& file, const BadCode& bad, std::string_view block, std::uint64_t blockOffset,
                           const CodeReading& reading, Encoding to) {
  // `bad.index` is the code's number in the text, and `bad.offset` its place in bytes from the
  // start of the file.
  std::string m = "tarvik-cli: " + file + ": code " + std::to_string(bad.index);
  // The code as it stands, when the block still holds it.
  if (bad.offset >= blockOffset && bad.offset - blockOffset < block.size()) {
    // At most 40 bytes are quoted, with "..." when the code is longer, so input that is one
    // endless run of digits cannot flood the message.
    const std::string_view code =
        block.substr(static_cast<std::size_t>(bad.offset - blockOffset), static_cast<std::size_t>(std::min<std::uint64_t>(bad.length, 40)));
    m += " \"" + std::string(code) + (bad.length > 40 ? "..." : "") + "\"";
  }
  m += " at offset " + std::to_string(bad.offset) + ": ";
  const std::string encoding(EncodingName(reading.encoding));
  switch (bad.kind) {
    case BadCode::kNotAChar: return m + "not a " + encoding + " character";
    case BadCode::kAboveAByte:
      return m + (reading.unit == CodeUnit::kUnit ? "larger than a code unit" : "larger than a byte");
    case BadCode::kOddDigits: return m + "an odd number of hexadecimal digits";
    case BadCode::kIncomplete: return m + "the codes end inside a " + encoding + " character";
    case BadCode::kCannotHold: break;
  }
  return m + "U+" + Hex(bad.ch) + " has no " + std::string(EncodingName(to)) + " code";
}

int Text(Arguments& args) {
  // The options of codes that only say how codes are written are taken too, and do
  // nothing: one set of options serves both ways.
  const Options o = ReadOptions(args, {"--radix", "--separator", "--encoding", "--to", "--style", "--per", "--on-error",
                                       "--upper", "--prefix", "--pad"});
  const Encoding to = LocaleOr(o.to, "--to");
  const int radix = o.radix.value_or(16);
  // A style says how its codes were written: which encoding and unit they stand for.
  const CodeFormat style = StyleFormat(o.style.value_or(CodeStyle::kPlain), o.encoding.value_or(Encoding::kGbk), radix);
  // Only the encoding and the unit are taken from the style. An explicit --per wins over the
  // style's unit, while --encoding has already gone through StyleFormat.
  CodeReading reading{style.encoding, radix, o.separator.value_or(""), o.unit.value_or(style.unit)};

  // Like the converter in `Codes`, made anew for each file, whereas `badCount` and `firstBad` run
  // on over all the files.
  std::optional<CodesToText> reader;
  std::string text;
  std::vector<BadCode> bad;
  std::uint64_t offset = 0;
  std::uint64_t badCount = 0;
  std::string firstBad;
  int status = ForEachBlock(o.operands, 256 << 10, [&](const std::string& file, std::string_view block, bool last)
                                                       -> std::optional<std::size_t> {
    if (!reader) {
      reader.emplace(reading, to, o.onError);
      offset = 0;
    }
    const std::size_t taken = reader->Append(block, last, text, bad);
    if (!Write(text)) return std::nullopt;
    for (const BadCode& b : bad) {
      // The message is built now because it quotes the code from `block`, which is gone after this
      // call. Later bad codes are only counted.
      if (badCount++ == 0) firstBad = BadCodeMessage(file, b, block, offset, reading, to);
    }
    bad.clear();
    // Reached with --on-error stop. The text before the bad code has been written above, and
    // `firstBad` describes the code that stopped the reader.
    if (reader->Stopped()) {
      cli::WriteError(firstBad);
      return std::nullopt;
    }
    offset += taken;
    if (last) reader.reset();
    return taken;
  });
  // `firstBad` is cut at ": code " and the count is put in between: "tarvik-cli: a.txt: code 5
  // ..." becomes "tarvik-cli: a.txt: 3 bad codes replaced; the first: code 5 ...". The status is
  // left alone, so replaced or skipped codes do not make the run fail.
  if (badCount != 0 && o.onError != OnBadCode::kStop) {
    // Replaced or left out, as asked: said once, with the first.
    cli::WriteError(firstBad.substr(0, firstBad.find(": code ")) + ": " + std::to_string(badCount) +
                    (badCount == 1 ? " bad code " : " bad codes ") +
                    (o.onError == OnBadCode::kReplace ? "replaced" : "left out") + "; the first: " +
                    firstBad.substr(firstBad.find(": code ") + 2));
  }
  return status;
}

// ---- case -------------------------------------------------------------------------------------

int Case(Arguments& args) {
  // The mode has to come right after the command, ahead of options and files, because it is taken
  // before `ReadOptions` runs.
  if (args.Done()) throw UsageError{"case needs lower, upper or swap"};
  const std::string mode = args.Next();
  std::uint8_t caseMode;
  if (mode == "lower") {
    caseMode = 0;
  } else if (mode == "upper") {
    caseMode = 1;
  } else if (mode == "swap") {
    caseMode = 2;
  } else {
    throw UsageError{"case takes lower, upper or swap, not '" + mode + "'"};
  }
  const Options o = ReadOptions(args, {"--from"});
  const Encoding from = LocaleOr(o.from, "--from");
  std::string out;
  return ForEachBlock(o.operands, 1 << 20, [&](const std::string&, std::string_view block, bool last)
                                               -> std::optional<std::size_t> {
    // Works on a copy because the block is a read-only view of the buffer in `ForEachBlock`. The
    // bytes not taken are cut from the copy and come again unchanged in the next block; if they
    // were changed in place, swap could turn a letter twice.
    out.assign(block);
    const std::size_t taken = ChangeLetterCaseIn(from, caseMode, out.data(), out.size(), last);
    out.resize(taken);
    if (!Write(out)) return std::nullopt;
    return taken;
  });
}

// ---- base and table ---------------------------------------------------------------------------

int Base(Arguments& args) {
  // `Base` reads its arguments itself instead of using `ReadOptions`, which admits only the
  // radixes 2, 8, 10 and 16. The radix stays text until it has been checked.
  std::string radixText = kDefaultRadixText;
  std::vector<std::string> numbers;
  bool optionsEnd = false;
  while (!args.Done()) {
    std::string arg = args.Next();
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (arg == "-r" || arg == "--radix")) {
      radixText = args.ValueOf(arg);
    } else if (!optionsEnd && arg.rfind("--radix=", 0) == 0) {
      radixText = arg.substr(8);
    } else if (!optionsEnd && arg.size() > 2 && arg.rfind("-r", 0) == 0) {
      // The last test lets an argument like "-5" through to the numbers, so it is judged as a
      // number, not as an unknown option.
      radixText = arg.substr(2);
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
      throw UsageError{"unknown option '" + arg + "'"};
    } else {
      numbers.push_back(arg);
    }
  }
  if (numbers.empty()) throw UsageError{"base needs a NUMBER"};
  // The number-base page's rules: the radix field takes only the digits 2 to 9.
  if (FirstBadRadixByte(radixText) >= 0 || radixText.empty())
    throw UsageError{"radix '" + radixText + "': 请输入一个大于1的正整数! (a whole number of the digits 2 to 9)"};
  const int radix = CustomRadix(radixText);
  std::string out;
  for (const std::string& number : numbers) {
    if (FirstNonDigit(number) >= 0 || number.empty()) {
      // The lines of the numbers before the bad one are written and flushed first, so they appear
      // ahead of the message even when both streams go to one terminal. The numbers after it are
      // not converted.
      if (!Write(out)) return 1;
      cli::FlushOut();
      cli::WriteError("tarvik-cli: '" + number + "': 请输入一个正整数! (not a whole number of digits 0 to 9)");
      return 1;
    }
    const BaseTexts t = BaseOutputs(InputValue(number), radix);
    out += t.binary + '\t' + t.octal + '\t' + t.hexadecimal + '\t' + t.custom + '\n';
  }
  return Write(out) && cli::FlushOut() ? 0 : 1;
}

int Table(Arguments& args) {
  std::vector<std::string> operands;
  while (!args.Done()) {
    std::string arg = args.Next();
    // As in `Base`, a dash followed by a digit is not an option: "-5" goes on to CheckCodeFilter.
    if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) throw UsageError{"unknown option '" + arg + "'"};
    operands.push_back(arg);
  }
  if (operands.size() > 1) throw UsageError{"table takes one CODE at most"};
  int filter = 0;
  if (!operands.empty()) {
    const std::optional<int> accepted = CheckCodeFilter(operands[0]);
    if (!accepted) {
      // A refused CODE counts as bad input and gives status 1; only a wrong option or a second
      // operand is a usage error with status 2.
      cli::WriteError("tarvik-cli: '" + operands[0] + "': 请填入一个0和127之间的整数！ (a code from 0 to 127)");
      return 1;
    }
    filter = *accepted;
  }
  std::string out;
  for (const TableRowTexts& row : TableRows(filter)) {
    // Tabs stand between the cells and a line feed after the last: in a row of five cells, k = 0
    // to 3 add a tab and k = 4 the line feed.
    for (std::size_t k = 0; k < row.size(); ++k) out += row[k] + (k + 1 < row.size() ? '\t' : '\n');
  }
  return Write(out) && cli::FlushOut() ? 0 : 1;
}

int Run(int argc, char** argv) {
  Arguments args(argc, argv);
  // Looks through the arguments before any command parses them, so --help and --version work after
  // a command too, and even next to an option that would be refused. After "--" the words are
  // plain operands.
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs("\n", stdout);
      std::fputs(kHelp, stdout);
      return cli::FlushOut() ? 0 : 1;
    }
    if (a == "--version") {
      std::fputs(kVersion, stdout);
      return cli::FlushOut() ? 0 : 1;
    }
  }
  if (args.Done()) throw UsageError{"a command is needed: codes, text, case, base or table"};
  const std::string command = args.Next();
  if (command == "codes") return Codes(args);
  if (command == "text") return Text(args);
  if (command == "case") return Case(args);
  if (command == "base") return Base(args);
  if (command == "table") return Table(args);
  throw UsageError{"unknown command '" + command + "'"};
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before `Run`, which may read or write any of the three streams.
  cli::UseBinaryStreams();
  try {
    return Run(argc, argv);
  } catch (const UsageError& e) {
    return Usage(e.message);
  } catch (const std::bad_alloc&) {
    cli::WriteError("tarvik-cli: out of memory");
    return 1;
  }
}
