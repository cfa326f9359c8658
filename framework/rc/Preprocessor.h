// Inside the script reader: tokens, the preprocessor (includes, defines, conditionals)
// and the evaluation of number expressions. Not for use outside framework/rc.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/rc/ResourceScript.h"

namespace rc::detail {

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;         // an identifier's name, a punctuator, a number as written
  std::int64_t number = 0;  // a number's value
  std::string string;       // a string's content, escapes resolved (UTF-8)
  bool spaceBefore = false;
  int line = 0;
  const std::string* file = nullptr;

  bool Is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
  bool IsPunct(std::string_view p) const { return Is(TokenKind::Punct, p); }
};

// Where tokens come from: the script itself, or a list (a directive, a #define's value).
class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual const Token& Peek() = 0;
  virtual Token Next() = 0;
};

class ListSource final : public TokenSource {
 public:
  ListSource(const std::vector<Token>& tokens, Token end) : m_tokens(tokens), m_end(std::move(end)) {}
  const Token& Peek() override { return m_pos < m_tokens.size() ? m_tokens[m_pos] : m_end; }
  Token Next() override { return m_pos < m_tokens.size() ? m_tokens[m_pos++] : m_end; }
  bool AtEnd() const { return m_pos >= m_tokens.size(); }

 private:
  const std::vector<Token>& m_tokens;
  Token m_end;
  std::size_t m_pos = 0;
};

// The script's tokens after preprocessing, and the values of names.
class Preprocessor final : public TokenSource {
 public:
  Preprocessor(std::string_view text, const std::string& fileName, const IncludeReader& includes);

  const Token& Peek() override;
  Token Next() override;

  [[noreturn]] void Fail(const Token& at, const std::string& what) const;

  // A number expression at the front of `in`. `preprocessing` gives the rules of #if
  // (defined(...), unknown names are 0); otherwise an unknown name is an error.
  // Stops before the first token that cannot continue the expression; operators
  // binding less tightly than `minPrecedence` also end it.
  std::int64_t Expression(TokenSource& in, bool preprocessing, int minPrecedence = 0);

  // The precedence of a binary operator, or 0 for a token that is none.
  static int Precedence(const Token& token);

 private:
  struct Source {
    std::string text;
    std::size_t pos = 0;
    int line = 1;
    const std::string* file = nullptr;
    std::size_t conditionalsAtEntry = 0;
    bool atLineStart = true;
  };
  struct Conditional {
    bool active = false;
    bool taken = false;
    bool elseSeen = false;
    int line = 0;
  };
  struct Define {
    std::vector<Token> body;
    Token where;
  };

  Token Lex();
  void SkipSpace(Source& s, bool& sawSpace);
  Token LexToken(Source& s);
  void LexNumber(Source& s, Token& t);
  void LexString(Source& s, Token& t);
  void Directive(Source& s);
  void Include(const Token& at, std::string_view rest);
  void Pragma(const Token& at, const std::vector<Token>& args);
  void ClearValues() {
    m_values[0].clear();
    m_values[1].clear();
  }
  bool Active() const { return m_conditionals.empty() || m_conditionals.back().active; }
  Token MakeToken(const Source& s) const;
  [[noreturn]] void FailAt(const Source& s, const std::string& what) const;

  std::int64_t Unary(TokenSource& in, bool preprocessing, int depth);
  std::int64_t Primary(TokenSource& in, bool preprocessing, int depth);
  std::int64_t NameValue(const Token& name, bool preprocessing, int depth);
  std::int64_t Binary(TokenSource& in, bool preprocessing, int minPrecedence, int depth);
  void CountStep(const Token& at);

  const IncludeReader& m_includes;
  std::deque<std::string> m_fileNames;
  std::vector<Source> m_sources;
  std::vector<Conditional> m_conditionals;
  std::map<std::string, Define> m_defines;
  // Evaluated defines (by the rules of the script, and of #if), until one changes.
  std::map<std::string, std::int64_t> m_values[2];
  std::vector<std::string> m_evaluating;          // defines being evaluated now
  std::deque<Token> m_lookahead;
  Token m_end;
  int m_includeCount = 0;
  long m_steps = 0;
};

}  // namespace rc::detail
