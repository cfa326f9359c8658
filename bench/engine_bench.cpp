// The conversions that run on every keystroke, on texts of 1 MiB: ASCII, Chinese, and the
// two mixed. Bytes processed are bytes of input.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/text_buffer.h"

namespace {

constexpr std::size_t kTextSize = 1 << 20;

// A small fixed-seed generator, so every run converts the same texts.
class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 2013;
};

// Prose-like ASCII: words of mixed-case letters, spaces, punctuation, digits and line
// breaks.
std::string AsciiText() {
  static const std::string pieces =
      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "0123456789      ,.;:!?()-\r\n";
  Random random;
  std::string text;
  text.reserve(kTextSize);
  while (text.size() < kTextSize) text += pieces[random.Next(pieces.size())];
  return text;
}

// Double-byte GBK characters from the common range (lead B0-F7, trail A1-FE), with an
// ASCII byte now and then (punctuation, spaces).
std::string GbkText() {
  Random random;
  std::string text;
  text.reserve(kTextSize + 1);
  while (text.size() < kTextSize) {
    if (random.Next(10) == 0) {
      text += ' ';
    } else {
      text += static_cast<char>(0xB0 + random.Next(0xF8 - 0xB0));
      text += static_cast<char>(0xA1 + random.Next(0xFF - 0xA1));
    }
  }
  text.resize(kTextSize);
  return text;
}

// Chinese and Latin words mixed as in real text, about a third of the bytes Chinese:
// words of one to four double-byte characters among words of letters, digits and
// punctuation, lines of about 70 bytes.
std::string MixedText() {
  Random random;
  std::string text;
  text.reserve(kTextSize + 16);
  std::size_t line = 0;
  while (text.size() < kTextSize) {
    const std::size_t start = text.size();
    if (random.Next(5) < 2) {
      for (std::uint32_t k = 1 + random.Next(4); k > 0; --k) {
        text += static_cast<char>(0xB0 + random.Next(0xF8 - 0xB0));
        text += static_cast<char>(0xA1 + random.Next(0xFF - 0xA1));
      }
    } else {
      static const char kLatin[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.;()";
      for (std::uint32_t k = 2 + random.Next(8); k > 0; --k) text += kLatin[random.Next(sizeof kLatin - 1)];
    }
    line += text.size() - start;
    text += line > 64 ? "\r\n" : " ";
    if (line > 64) line = 0;
  }
  // Not cut in the middle of a double-byte character.
  std::size_t i = 0;
  while (i < kTextSize) i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  text.resize(kTextSize);
  if (i > kTextSize) text.back() = 'x';
  return text;
}

enum class Sample { kAscii, kGbk, kMixed };

const std::string& Text(Sample sample) {
  static const std::string ascii = AsciiText();
  static const std::string gbkText = GbkText();
  static const std::string mixed = MixedText();
  return sample == Sample::kAscii ? ascii : sample == Sample::kGbk ? gbkText : mixed;
}

void BM_CharsToCodes(benchmark::State& state, std::uint8_t codeRadix, const char* separator,
                     Sample sample) {
  const std::string& input = Text(sample);
  g_codeRadix = codeRadix;
  g_separator = separator;
  for (auto _ : state) benchmark::DoNotOptimize(CharsToCodes(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The page's form: into a result kept from one conversion to the next.
void BM_CharsToCodesKept(benchmark::State& state, std::uint8_t codeRadix, const char* separator,
                         Sample sample) {
  const std::string& input = Text(sample);
  g_codeRadix = codeRadix;
  g_separator = separator;
  TextBuffer codes;
  for (auto _ : state) {
    CharsToCodes(input, codes);
    benchmark::DoNotOptimize(codes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The size of the codes alone, which the by-value form and a reconversion count before
// they write.
void BM_CodesSize(benchmark::State& state, Sample sample) {
  const std::string& input = Text(sample);
  g_codeRadix = 3;
  g_separator.assign(1, ',');
  for (auto _ : state) benchmark::DoNotOptimize(CodesSize(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

template <std::string (*Convert)(std::string)>
void BM_LetterCase(benchmark::State& state) {
  const std::string& input = Text(Sample::kMixed);
  // The page passes its own text by value: the copy is part of the conversion.
  for (auto _ : state) benchmark::DoNotOptimize(Convert(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The page's form: into a result kept from one conversion to the next.
void BM_LetterCaseKept(benchmark::State& state) {
  const std::string& input = Text(Sample::kMixed);
  std::string result;
  for (auto _ : state) {
    ChangeLetterCase(input, 2, result);
    benchmark::DoNotOptimize(result.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

const bool kRegistered = [] {
  const struct {
    const char* name;
    std::uint8_t setting;
  } radices[] = {{"binary", 0}, {"octal", 1}, {"decimal", 2}, {"hexadecimal", 3}};
  const struct {
    const char* name;
    const char* text;
  } separators[] = {{"comma", ","}, {"dash3", " - "}};

  const struct {
    const char* name;
    Sample sample;
  } samples[] = {{"ascii", Sample::kAscii}, {"gbk", Sample::kGbk}, {"mixed", Sample::kMixed}};

  for (const auto& sample : samples)
    benchmark::RegisterBenchmark(("CodesSize/" + std::string(sample.name) + "/hexadecimal/comma").c_str(),
                                 BM_CodesSize, sample.sample);
  for (const auto& sample : samples)
    for (const auto& separator : separators)
      for (const auto& radix : radices) {
        const std::string name = std::string("CharsToCodes/") + sample.name + "/" + radix.name +
                                 "/" + separator.name;
        benchmark::RegisterBenchmark(name.c_str(), BM_CharsToCodes, radix.setting,
                                     separator.text, sample.sample);
        benchmark::RegisterBenchmark((name + "/kept").c_str(), BM_CharsToCodesKept,
                                     radix.setting, separator.text, sample.sample);
      }
  return true;
}();

}  // namespace

BENCHMARK_TEMPLATE(BM_LetterCase, LowerLetters)->Name("LowerLetters/mixed");
BENCHMARK_TEMPLATE(BM_LetterCase, UpperLetters)->Name("UpperLetters/mixed");
BENCHMARK_TEMPLATE(BM_LetterCase, SwapLetters)->Name("SwapLetters/mixed");
BENCHMARK(BM_LetterCaseKept)->Name("SwapLetters/mixed/kept");
