// Tokens and preprocessing of a resource script, and number expressions.
//
// Every loop here consumes input or ends, nesting is capped, and the evaluation of
// names is memoised and metered, so a reading ends in time linear in the input
// whatever the input holds (the reader is fuzzed).
#include "framework/rc/Preprocessor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <utility>

namespace rc::detail {
namespace {

// The main script counts as one open source, so at most 15 includes can be open inside one
// another.
constexpr int kMaxIncludeDepth = 16;
// The depth limit alone would not bound the work: a file that includes itself twice would double
// the number of sources at each level.
constexpr int kMaxIncludes = 256;
// Bounds the recursion of Binary, Unary, Primary and NameValue, which hand one depth count on to
// each other, also from one name's value into the next.
constexpr int kMaxExpressionDepth = 200;
constexpr long kMaxEvaluationSteps = 2'000'000;

// Headers of the platform that a script includes for the constants it names; those
// constants are built in (WindowsConstant), so these are not read.
constexpr std::string_view kSystemHeaders[] = {
    "afxres.h", "commctrl.h", "dlgs.h", "verrsrc.h", "windows.h",
    "winnt.h",  "winres.h",   "winresrc.h", "winuser.h", "winver.h",
};

// The whole name is compared, without regard to case: "Windows.h" matches, but "sdk/windows.h"
// does not and goes to the include reader.
bool IsSystemHeader(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(std::begin(kSystemHeaders), std::end(kSystemHeaders), lower) !=
         std::end(kSystemHeaders);
}

bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works from the lead byte: it gives the number of continuation bytes and the first bits of the
// code point. 0xC0, 0xC1 and anything above 0xF4 cannot begin a valid sequence and are refused at
// once.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The index of the last continuation byte must lie inside the text. "\xE4\xB8" has size 2 and
    // needs index 2, so it is refused as cut off.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The lead byte does not rule out everything: E0 80 80 would be an overlong zero, ED A0 80 a
    // surrogate, and F4 90 80 80 lies above U+10FFFF. Two-byte forms need no test, as 0xC2 already
    // starts at U+0080.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// A byte outside printable ASCII is named by its value, so that a control character or half a
// UTF-8 sequence never lands in an error message.
std::string Printable(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "byte 0x%02X", u);
  return buffer;
}

std::string Describe(const Token& t) {
  switch (t.kind) {
    case TokenKind::End: return "the end of the file";
    case TokenKind::String: return "a string";
    default: return "'" + t.text + "'";
  }
}

// Arithmetic in unsigned 64 bits, which wraps instead of overflowing.
std::int64_t Wrap(std::uint64_t v) { return static_cast<std::int64_t>(v); }
std::uint64_t U(std::int64_t v) { return static_cast<std::uint64_t>(v); }

}  // namespace

// Sources and tokens hold pointers to elements of m_fileNames. The container must therefore keep
// its elements in place when Include appends a name, and a name must stay there as long as tokens
// may refer to it.
Preprocessor::Preprocessor(std::string_view text, const std::string& fileName,
                           const IncludeReader& includes)
    : m_includes(includes) {
  m_fileNames.push_back(fileName);
  Source main;
  main.text.assign(text);
  main.file = &m_fileNames.back();
  // A UTF-8 byte-order mark is not part of the script.
  if (main.text.compare(0, 3, "\xEF\xBB\xBF") == 0) main.pos = 3;
  m_sources.push_back(std::move(main));
  m_end.kind = TokenKind::End;
  m_end.file = &m_fileNames.front();
}

// Callers count on Fail and FailAt to leave by exception: LexToken and Primary end in such a call
// without returning a value. A token that has no file is reported against the main script.
void Preprocessor::Fail(const Token& at, const std::string& what) const {
  throw ScriptError(at.file != nullptr ? *at.file : m_fileNames.front(), at.line, what);
}

void Preprocessor::FailAt(const Source& s, const std::string& what) const {
  throw ScriptError(*s.file, s.line, what);
}

Token Preprocessor::MakeToken(const Source& s) const {
  Token t;
  t.line = s.line;
  t.file = s.file;
  return t;
}

// Lexing ahead also carries out the directives that stand before the next token, so a #define
// there is in force as soon as the token is peeked at. The reference is good only until Next takes
// the token.
const Token& Preprocessor::Peek() {
  if (m_lookahead.empty()) m_lookahead.push_back(Lex());
  return m_lookahead.front();
}

Token Preprocessor::Next() {
  if (m_lookahead.empty()) return Lex();
  Token t = std::move(m_lookahead.front());
  m_lookahead.pop_front();
  return t;
}

// Skips blanks, line ends and comments; notes whether there were any.
void Preprocessor::SkipSpace(Source& s, bool& sawSpace) {
  const std::string& x = s.text;
  while (s.pos < x.size()) {
    const char c = x[s.pos];
    if (c == '\n') {
      ++s.line;
      s.atLineStart = true;
      ++s.pos;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++s.pos;
    } else if (c == '/' && s.pos + 1 < x.size() && x[s.pos + 1] == '/') {
      // Stops at the line end and not after it, so that the next round counts the line and sets
      // atLineStart.
      const std::size_t end = x.find('\n', s.pos);
      s.pos = end == std::string::npos ? x.size() : end;
    } else if (c == '/' && s.pos + 1 < x.size() && x[s.pos + 1] == '*') {
      const int startLine = s.line;
      const std::size_t end = x.find("*/", s.pos + 2);
      if (end == std::string::npos) {
        s.line = startLine;
        FailAt(s, "a comment opened here is never closed");
      }
      s.line += static_cast<int>(std::count(x.begin() + static_cast<std::ptrdiff_t>(s.pos),
                                            x.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      s.pos = end + 2;
    } else {
      return;
    }
    sawSpace = true;
  }
}

// Reads from the top of the source stack. Each round either returns a token, consumes a directive
// or a left-out line, or pops a source that is used up, after which reading goes on behind the
// #include that opened it.
Token Preprocessor::Lex() {
  while (!m_sources.empty()) {
    Source& s = m_sources.back();
    bool sawSpace = false;
    SkipSpace(s, sawSpace);
    if (s.pos >= s.text.size()) {
      // A file must close the conditionals it opened itself. Those its includer had open lie below
      // conditionalsAtEntry and are not its concern.
      if (m_conditionals.size() > s.conditionalsAtEntry) {
        const Conditional& open = m_conditionals.back();
        throw ScriptError(*s.file, open.line, "this #if has no #endif");
      }
      // The last source to go is the main script. Its final line is kept for the end token, which
      // is returned from then on, however often one is asked for.
      if (m_sources.size() == 1) {
        m_end.line = s.line;
        m_end.file = s.file;
      }
      m_sources.pop_back();
      continue;
    }
    // Directive may push an included file, so the loop starts over with the new top of the stack
    // and does not go on with s.
    if (s.text[s.pos] == '#' && s.atLineStart) {
      Directive(s);
      continue;
    }
    // The rest of the line is passed over without being tokenised, so a left-out group may hold
    // characters that LexToken would refuse. The line end stays for SkipSpace, which makes a '#'
    // on the next line count again.
    if (!Active()) {
      // A line of a group that #if left out: only directives count there.
      const std::size_t end = s.text.find('\n', s.pos);
      s.pos = end == std::string::npos ? s.text.size() : end;
      continue;
    }
    s.atLineStart = false;
    Token t = LexToken(s);
    t.spaceBefore = sawSpace;
    return t;
  }
  return m_end;
}

Token Preprocessor::LexToken(Source& s) {
  const std::string& x = s.text;
  Token t = MakeToken(s);
  const char c = x[s.pos];
  // Must come before the identifier test, which would take the L as a name and leave the string as
  // a token of its own.
  if (c == 'L' && s.pos + 1 < x.size() && x[s.pos + 1] == '"') {
    ++s.pos;  // a wide string reads like any other
    LexString(s, t);
    return t;
  }
  if (IsIdentifierStart(c)) {
    const std::size_t start = s.pos;
    while (s.pos < x.size() && IsIdentifierChar(x[s.pos])) ++s.pos;
    t.kind = TokenKind::Identifier;
    t.text = x.substr(start, s.pos - start);
    return t;
  }
  if (IsDigit(c)) {
    LexNumber(s, t);
    return t;
  }
  if (c == '"') {
    LexString(s, t);
    return t;
  }
  // Tried before the single characters, or "<<" would come out as two "<" tokens. At the last
  // character of the text compare sees one character only, which equals none of these.
  static constexpr std::string_view kTwoChar[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
  for (std::string_view p : kTwoChar) {
    if (x.compare(s.pos, 2, p) == 0) {
      t.kind = TokenKind::Punct;
      t.text = p;
      s.pos += 2;
      return t;
    }
  }
  if (std::string_view(",|&+-*/%~!(){}<>=^?:").find(c) != std::string_view::npos) {
    t.kind = TokenKind::Punct;
    t.text = std::string(1, c);
    ++s.pos;
    return t;
  }
  FailAt(s, "unexpected " + Printable(c));
}

// Takes the whole run of letters, digits and underscores first, so that "12abc" is refused as one
// bad number and not split into 12 and a name.
void Preprocessor::LexNumber(Source& s, Token& t) {
  const std::string& x = s.text;
  const std::size_t start = s.pos;
  while (s.pos < x.size() && IsIdentifierChar(x[s.pos])) ++s.pos;
  t.kind = TokenKind::Number;
  t.text = x.substr(start, s.pos - start);

  // Digits, then at most two of the suffixes U and L (10L, 0x3fL, 1UL).
  std::string_view digits = t.text;
  int suffixes = 0;
  while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' ||
                             digits.back() == 'U' || digits.back() == 'u')) {
    digits.remove_suffix(1);
    ++suffixes;
  }
  int base = 10;
  // More than two characters are required, so a bare "0x" stays decimal and fails at the 'x'. A
  // leading zero alone does not change the base: 010 is ten.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  std::uint64_t value = 0;
  bool ok = !digits.empty() && suffixes <= 2;
  for (char d : digits) {
    const int v = base == 16 ? HexValue(d) : (IsDigit(d) ? d - '0' : -1);
    if (v < 0) {
      ok = false;
      break;
    }
    // Tests before multiplying, since the product itself could wrap. With 1844674407370955161 read
    // so far, a further 5 gives exactly the largest 64-bit value and passes; a further 6 lowers
    // the bound by one and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(v)) /
                    static_cast<unsigned>(base)) {
      FailAt(s, "the number " + t.text + " is too large");
    }
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(v);
  }
  if (!ok) FailAt(s, "'" + t.text + "' is not a number");
  // Values from 2^63 up become negative: 0xFFFFFFFFFFFFFFFF is read as -1.
  t.number = Wrap(value);
}

// Puts the decoded content in t.string and leaves t.text empty, so code that compares text does
// not mistake a string for a name or an operator.
void Preprocessor::LexString(Source& s, Token& t) {
  const std::string& x = s.text;
  t.kind = TokenKind::String;
  ++s.pos;  // the opening quote
  std::string out;
  for (;;) {
    if (s.pos >= x.size() || x[s.pos] == '\n') FailAt(s, "a string is not closed on its line");
    const char c = x[s.pos++];
    if (c == '"') {
      if (s.pos < x.size() && x[s.pos] == '"') {  // "" stands for one quote
        out += '"';
        ++s.pos;
        continue;
      }
      break;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (s.pos >= x.size()) FailAt(s, "a string is not closed on its line");
    const char e = x[s.pos++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '\'': out += '\''; break;
      case 'x': {
        int value = 0;
        int count = 0;
        // At most two digits belong to the escape, so "\x41B" is the letter A followed by a B.
        while (count < 2 && s.pos < x.size() && HexValue(x[s.pos]) >= 0) {
          value = value * 16 + HexValue(x[s.pos++]);
          ++count;
        }
        if (count == 0) FailAt(s, "\\x in a string needs hexadecimal digits");
        if (value == 0) FailAt(s, "a string cannot hold a zero character");
        out += static_cast<char>(value);
        break;
      }
      default:
        // Takes up to three octal digits: \101 is 64 + 0 + 1 = 65, the letter A. Three digits can
        // reach 511, hence the upper limit below; \400 is 256 and is refused.
        if (e >= '0' && e <= '7') {
          int value = e - '0';
          int count = 1;
          while (count < 3 && s.pos < x.size() && x[s.pos] >= '0' && x[s.pos] <= '7') {
            value = value * 8 + (x[s.pos++] - '0');
            ++count;
          }
          if (value == 0 || value > 0xFF) FailAt(s, "a string escape must be a byte from 1 to 255");
          out += static_cast<char>(value);
          break;
        }
        FailAt(s, std::string("unknown escape \\") + (e == '\n' ? std::string("(line end)") : std::string(1, e)) +
                      " in a string");
    }
  }
  // Checked after the escapes are decoded, because they can build or break a sequence: "\xC3\xA9"
  // is one valid character, "\xE9" alone is refused.
  if (!IsValidUtf8(out)) FailAt(s, "a string is not valid UTF-8 (the script is read as code page 65001)");
  t.string = std::move(out);
}

// Works in two stages: the raw text up to the end of the directive is first copied into one line,
// then that line is read as a small source of its own. By then s already stands at the line end
// behind the directive, so an early return leaves it in order.
void Preprocessor::Directive(Source& s) {
  const std::string& x = s.text;
  const int line = s.line;
  // The directive's text, with line continuations joined and comments dropped.
  std::string text;
  ++s.pos;  // '#'
  while (s.pos < x.size() && x[s.pos] != '\n') {
    const char c = x[s.pos];
    if (c == '\\' && s.pos + 1 < x.size() &&
        (x[s.pos + 1] == '\n' || (x[s.pos + 1] == '\r' && s.pos + 2 < x.size() && x[s.pos + 2] == '\n'))) {
      s.pos += x[s.pos + 1] == '\n' ? 2 : 3;
      ++s.line;
      text += ' ';
      continue;
    }
    if (c == '"') {  // copied whole, so that "//" inside a string stays
      // An unclosed quote is copied up to the line end, not past it; if the directive is then
      // tokenised, LexString reports it.
      const std::size_t close = x.find_first_of("\"\n", s.pos + 1);
      const std::size_t end = close == std::string::npos || x[close] == '\n' ? close : close + 1;
      const std::size_t stop = end == std::string::npos ? x.size() : end;
      text.append(x, s.pos, stop - s.pos);
      s.pos = stop;
      continue;
    }
    if (c == '/' && s.pos + 1 < x.size() && x[s.pos + 1] == '/') {
      const std::size_t end = x.find('\n', s.pos);
      s.pos = end == std::string::npos ? x.size() : end;
      break;
    }
    if (c == '/' && s.pos + 1 < x.size() && x[s.pos + 1] == '*') {
      const std::size_t end = x.find("*/", s.pos + 2);
      if (end == std::string::npos) FailAt(s, "a comment opened here is never closed");
      s.line += static_cast<int>(std::count(x.begin() + static_cast<std::ptrdiff_t>(s.pos),
                                            x.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      s.pos = end + 2;
      text += ' ';
      continue;
    }
    text += c;
    ++s.pos;
  }
  s.atLineStart = true;

  // Tokenise the directive on its own.
  Source d;
  d.text = std::move(text);
  // The joined text holds no line ends, so each token and error of the directive carries the line
  // of its '#', even when the directive runs over several lines.
  d.line = line;
  d.file = s.file;
  Token at = MakeToken(d);
  std::vector<Token> tokens;
  // A view into d.text, which must therefore stay unchanged while the view is in use.
  std::string_view includeRest;
  std::string name;
  {
    bool sawSpace = false;
    SkipSpace(d, sawSpace);
    if (d.pos >= d.text.size()) return;  // a lone '#'
    if (!IsIdentifierStart(d.text[d.pos])) FailAt(d, "a directive name must follow '#'");
    const std::size_t start = d.pos;
    while (d.pos < d.text.size() && IsIdentifierChar(d.text[d.pos])) ++d.pos;
    name = d.text.substr(start, d.pos - start);
    includeRest = std::string_view(d.text).substr(d.pos);
  }

  const bool active = Active();
  // These count even in a group left out, because a nested #if there must be paired with its own
  // #endif. Otherwise the inner #endif would end the outer group.
  const bool conditional = name == "if" || name == "ifdef" || name == "ifndef" ||
                           name == "elif" || name == "else" || name == "endif";
  if (!active && !conditional) return;  // left out with its group

  // Handled on the raw text, before any tokenising: a file name or a message may hold characters
  // such as '.' or an apostrophe that LexToken refuses.
  if (name == "include") {
    Include(at, includeRest);
    return;
  }
  if (name == "error") {
    std::string_view message = includeRest;
    while (!message.empty() && (message.front() == ' ' || message.front() == '\t')) message.remove_prefix(1);
    Fail(at, "#error " + std::string(message));
  }

  // The rest are lists of tokens, read only where needed: a group left out by #if is
  // not tokenised.
  bool lexed = false;
  auto lexAll = [&] {
    if (lexed) return;
    lexed = true;
    for (;;) {
      bool sawSpace = false;
      SkipSpace(d, sawSpace);
      if (d.pos >= d.text.size()) break;
      Token t = LexToken(d);
      t.spaceBefore = sawSpace;
      tokens.push_back(std::move(t));
    }
  };
  if (active) lexAll();
  // Stands for the end of the directive's tokens and carries its line, so an expression that
  // breaks off is reported there.
  Token end = at;
  end.kind = TokenKind::End;

  auto singleName = [&](const char* directive) -> std::string {
    if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier) {
      Fail(at, std::string("#") + directive + " needs one name");
    }
    return tokens[0].text;
  };
  auto condition = [&]() -> bool {
    // Needed for #elif: it is met while the branch before it is inactive, so the tokens have not
    // been read yet. For an #if in an active group they have, and the call does nothing.
    lexAll();
    if (tokens.empty()) Fail(at, "#" + name + " needs a condition");
    ListSource in(tokens, end);
    const std::int64_t v = Expression(in, true);
    if (!in.AtEnd()) Fail(in.Peek(), "unexpected " + Describe(in.Peek()) + " in the condition");
    return v != 0;
  };

  if (name == "define") {
    if (tokens.empty() || tokens[0].kind != TokenKind::Identifier) Fail(at, "#define needs a name");
    // Only the missing blank tells a parameter list from a value in parentheses: "A(1)" is
    // refused, while "A (1)" defines A as 1.
    if (tokens.size() > 1 && tokens[1].IsPunct("(") && !tokens[1].spaceBefore) {
      Fail(at, "#define " + tokens[0].text + "(...): macros with parameters are not supported");
    }
    Define def;
    def.where = tokens[0];
    // The body is kept as tokens and evaluated when the name is used, so it may refer to names
    // that are defined later.
    def.body.assign(tokens.begin() + 1, tokens.end());
    m_defines[tokens[0].text] = std::move(def);
    // Other values may have been computed through this name. With A defined as B+1 and B as 2, A
    // is 3; once B becomes 5, a remembered 3 would be wrong.
    ClearValues();
  } else if (name == "undef") {
    m_defines.erase(singleName("undef"));
    ClearValues();
  } else if (name == "ifdef" || name == "ifndef") {
    Conditional c;
    c.line = line;
    if (active) {
      const bool defined = m_defines.count(singleName(name.c_str())) != 0;
      c.active = name == "ifdef" ? defined : !defined;
      // Records that some branch of this conditional has been chosen, which shuts out every later
      // #elif and #else.
      c.taken = c.active;
    } else {
      c.taken = true;  // inside a group left out: no branch of it is read
    }
    m_conditionals.push_back(c);
  } else if (name == "if") {
    Conditional c;
    c.line = line;
    if (active) {
      c.active = condition();
      c.taken = c.active;
    } else {
      c.taken = true;
    }
    m_conditionals.push_back(c);
  } else if (name == "elif" || name == "else" || name == "endif") {
    // An included file can neither end nor switch a conditional that its includer opened.
    if (m_conditionals.size() <= s.conditionalsAtEntry) Fail(at, "#" + name + " without #if");
    Conditional& c = m_conditionals.back();
    if (name == "endif") {
      m_conditionals.pop_back();
    } else if (c.elseSeen) {
      Fail(at, "#" + name + " after #else");
    } else if (name == "else") {
      c.elseSeen = true;
      // A conditional inside a left-out group was entered with taken set, so its #else stays
      // inactive too.
      c.active = !c.taken;
      c.taken = true;
    } else if (c.taken) {
      // The condition is not evaluated once a branch was chosen, so an unsupported expression in
      // it does no harm here.
      c.active = false;
    } else {
      // c stays valid across the call, as evaluating a condition neither opens nor closes
      // conditionals.
      c.active = condition();
      c.taken = c.active;
    }
  } else if (name == "pragma") {
    Pragma(at, tokens);
  } else {
    Fail(at, "unsupported directive #" + name);
  }
}

void Preprocessor::Include(const Token& at, std::string_view rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) {
    rest.remove_suffix(1);
  }
  if (rest.size() >= 2 && rest.front() == '<' && rest.back() == '>') return;  // a system header
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
    Fail(at, "#include needs a file name in quotes or angle brackets");
  }
  const std::string name(rest.substr(1, rest.size() - 2));
  // Returns before the limits are counted, so platform headers in quotes use up neither depth nor
  // number.
  if (IsSystemHeader(name)) return;
  if (static_cast<int>(m_sources.size()) >= kMaxIncludeDepth) Fail(at, "#include nested too deeply");
  if (++m_includeCount > kMaxIncludes) Fail(at, "too many #include directives");
  std::optional<std::string> text;
  // Without a reader, or when the reader gives no text, the #include is an error and is not passed
  // over. The name is handed on just as the script spells it.
  if (m_includes) text = m_includes(name);
  if (!text) Fail(at, "cannot open the include file \"" + name + "\"");
  m_fileNames.push_back(name);
  Source s;
  s.text = std::move(*text);
  s.file = &m_fileNames.back();
  // Marks how many conditionals were open before the file's first line; Lex and Directive measure
  // the file's own against it.
  s.conditionalsAtEntry = m_conditionals.size();
  if (s.text.compare(0, 3, "\xEF\xBB\xBF") == 0) s.pos = 3;
  // The new source is now on top, so Lex reads it to its end before it returns to the line after
  // the #include.
  m_sources.push_back(std::move(s));
}

void Preprocessor::Pragma(const Token& at, const std::vector<Token>& args) {
  if (args.size() == 4 && args[0].Is(TokenKind::Identifier, "code_page") && args[1].IsPunct("(") &&
      args[3].IsPunct(")")) {
    if (args[2].kind == TokenKind::Number && args[2].number == 65001) return;
    Fail(at, "#pragma code_page(" + args[2].text +
                 "): only code page 65001 is supported (the script must be UTF-8)");
  }
  Fail(at, "unsupported #pragma");
}

// ---- expressions ------------------------------------------------------------------

int Preprocessor::Precedence(const Token& t) {
  // 0 means that the token is no binary operator, which is where Binary stops.
  if (t.kind != TokenKind::Punct) return 0;
  static const std::map<std::string, int, std::less<>> kPrecedence = {
      {"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},  {"==", 6}, {"!=", 6},
      {"<", 7},  {"<=", 7}, {">", 7},  {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9},
      {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10},
  };
  const auto it = kPrecedence.find(t.text);
  return it == kPrecedence.end() ? 0 : it->second;
}

void Preprocessor::CountStep(const Token& at) {
  // Memoising alone does not bound the work, since each #define and #undef drops the remembered
  // values and long chains of names may have to be evaluated again.
  if (++m_steps > kMaxEvaluationSteps) Fail(at, "the script's expressions are too complex to evaluate");
}

std::int64_t Preprocessor::Expression(TokenSource& in, bool preprocessing, int minPrecedence) {
  // Raised to at least 1, the lowest operator. A caller that passes 4 gets an expression that
  // stops before a "|" and leaves it in the source, so it can split a list of terms there.
  return Binary(in, preprocessing, std::max(minPrecedence, 1), 0);
}

// Precedence climbing: the right operand takes only operators that bind tighter than the current
// one. In 1+2*3 the operand of "+" is 2*3, giving 7; in 10-4-3 the operand of the first "-" is
// just 4, so the loop goes on with 6-3.
std::int64_t Preprocessor::Binary(TokenSource& in, bool preprocessing, int minPrecedence, int depth) {
  std::int64_t lhs = Unary(in, preprocessing, depth);
  for (;;) {
    const Token& op = in.Peek();
    const int precedence = Precedence(op);
    if (precedence == 0 || precedence < minPrecedence) return lhs;
    // Copied, because the reference from Peek need not outlive Next and the operator is still
    // needed for its text and for error messages.
    const Token opToken = in.Next();
    CountStep(opToken);
    const std::int64_t rhs = Binary(in, preprocessing, precedence + 1, depth + 1);
    const std::string& o = opToken.text;
    if (o == "||") lhs = (lhs != 0 || rhs != 0) ? 1 : 0;
    else if (o == "&&") lhs = (lhs != 0 && rhs != 0) ? 1 : 0;
    else if (o == "|") lhs = Wrap(U(lhs) | U(rhs));
    else if (o == "^") lhs = Wrap(U(lhs) ^ U(rhs));
    else if (o == "&") lhs = Wrap(U(lhs) & U(rhs));
    else if (o == "==") lhs = lhs == rhs;
    else if (o == "!=") lhs = lhs != rhs;
    else if (o == "<") lhs = lhs < rhs;
    else if (o == "<=") lhs = lhs <= rhs;
    else if (o == ">") lhs = lhs > rhs;
    else if (o == ">=") lhs = lhs >= rhs;
    else if (o == "<<") lhs = Wrap(U(lhs) << (U(rhs) & 63));
    else if (o == ">>") lhs = Wrap(U(lhs) >> (U(rhs) & 63));
    else if (o == "+") lhs = Wrap(U(lhs) + U(rhs));
    else if (o == "-") lhs = Wrap(U(lhs) - U(rhs));
    else if (o == "*") lhs = Wrap(U(lhs) * U(rhs));
    else {  // "/" and "%"
      if (rhs == 0) Fail(opToken, "division by zero");
      if (rhs == -1) {
        lhs = o == "/" ? Wrap(0 - U(lhs)) : 0;  // no overflow for the smallest value
      } else {
        lhs = o == "/" ? lhs / rhs : lhs % rhs;
      }
    }
  }
}

std::int64_t Preprocessor::Unary(TokenSource& in, bool preprocessing, int depth) {
  // Each sign, parenthesis, right operand and name goes one level deeper, so a long run of "-" or
  // a long chain of defines ends here and not in a stack overflow.
  if (depth > kMaxExpressionDepth) Fail(in.Peek(), "an expression is nested too deeply");
  const Token& t = in.Peek();
  CountStep(t);
  if (t.IsPunct("-")) {
    in.Next();
    // Negating in unsigned arithmetic leaves the smallest value as it is, where a signed negation
    // would overflow.
    return Wrap(0 - U(Unary(in, preprocessing, depth + 1)));
  }
  if (t.IsPunct("+")) {
    in.Next();
    return Unary(in, preprocessing, depth + 1);
  }
  if (t.IsPunct("~")) {
    in.Next();
    return Wrap(~U(Unary(in, preprocessing, depth + 1)));
  }
  if (t.IsPunct("!")) {
    in.Next();
    return Unary(in, preprocessing, depth + 1) == 0 ? 1 : 0;
  }
  return Primary(in, preprocessing, depth);
}

std::int64_t Preprocessor::Primary(TokenSource& in, bool preprocessing, int depth) {
  const Token t = in.Next();
  switch (t.kind) {
    case TokenKind::Number: return t.number;
    case TokenKind::Identifier:
      // The name is taken straight from the source and only looked up, never evaluated, so it may
      // be undefined or have no value. Outside conditions "defined" is a name like any other.
      if (preprocessing && t.text == "defined") {
        const bool parenthesised = in.Peek().IsPunct("(");
        if (parenthesised) in.Next();
        const Token name = in.Next();
        if (name.kind != TokenKind::Identifier) Fail(name, "defined needs a name");
        if (parenthesised && !in.Next().IsPunct(")")) Fail(name, "')' expected after defined(" + name.text);
        return m_defines.count(name.text) != 0 ? 1 : 0;
      }
      return NameValue(t, preprocessing, depth);
    case TokenKind::Punct:
      if (t.text == "(") {
        // Starts again at precedence 1, so any operator may stand inside the parentheses, whatever
        // surrounds them.
        const std::int64_t v = Binary(in, preprocessing, 1, depth + 1);
        const Token close = in.Next();
        if (!close.IsPunct(")")) Fail(close, "')' expected, found " + Describe(close));
        return v;
      }
      break;
    default: break;
  }
  Fail(t, "a number was expected, found " + Describe(t));
}

// The script's own defines go before the built-in constants. In a condition a name without a
// define is 0 and the built-in constants are not consulted.
std::int64_t Preprocessor::NameValue(const Token& name, bool preprocessing, int depth) {
  const auto def = m_defines.find(name.text);
  if (def == m_defines.end()) {
    if (preprocessing) return 0;
    if (const auto builtin = WindowsConstant(name.text)) return *builtin;
    if (name.text == "NOT") Fail(name, "NOT may only begin a term of a style");
    Fail(name, "unknown name '" + name.text + "'");
  }
  // One set of values for conditions and one for the rest, because the same name can differ:
  // defined as a built-in constant, it is 0 in an #if and has the constant's value elsewhere.
  auto& values = m_values[preprocessing ? 1 : 0];
  if (const auto known = values.find(name.text); known != values.end()) return known->second;
  // m_evaluating lists the names whose values are being worked out, so a loop through other names
  // (A to B and back to A) is found as well, and named as such before the depth limit is reached.
  if (std::find(m_evaluating.begin(), m_evaluating.end(), name.text) != m_evaluating.end()) {
    Fail(name, "'" + name.text + "' is defined in terms of itself");
  }
  const Define& d = def->second;
  if (d.body.empty()) Fail(name, "'" + name.text + "' is defined without a value");
  m_evaluating.push_back(name.text);
  // Placed at the define, so a body that breaks off, such as "1 +", is reported where it is
  // written and not where the name is used.
  Token end = d.where;
  end.kind = TokenKind::End;
  ListSource in(d.body, end);
  // The body is evaluated as a closed expression of its own: if A is defined as 1+2, then A*3 is
  // 9.
  const std::int64_t v = Binary(in, preprocessing, 1, depth + 1);
  if (!in.AtEnd()) Fail(in.Peek(), "the value of '" + name.text + "' is not a number expression");
  m_evaluating.pop_back();
  values[name.text] = v;
  return v;
}

}  // namespace rc::detail
