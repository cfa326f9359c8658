// The conversions that run on every keystroke, on texts of 1 MiB: ASCII, Chinese, and the
// two mixes (bench/engine_texts.h). Bytes processed are bytes of input.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/engine_texts.h"
#include "engine/engine.h"
#include "engine/text_buffer.h"

namespace {

constexpr std::size_t kTextSize = 1 << 20;

enum class Sample { kAscii, kGbk, kMixed, kHalf };

const std::string& Text(Sample sample) {
  static const std::string ascii = bench::AsciiText(kTextSize);
  static const std::string gbkText = bench::GbkText(kTextSize);
  static const std::string mixed = bench::MixedText(kTextSize);
  static const std::string half = bench::HalfChineseText(kTextSize);
  switch (sample) {
    case Sample::kAscii: return ascii;
    case Sample::kGbk: return gbkText;
    case Sample::kMixed: return mixed;
    case Sample::kHalf: break;
  }
  return half;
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

// A keystroke in the middle of 10 MB of mixed text, typed and taken back in turn (two
// reconversions an iteration): by ReconvertCodes, which counts the codes before the
// change, by a CodesIndex given the new text, and by one given the old text and the
// inserted bytes. Only the codes are reconverted; the texts are made once.
enum class KeystrokeBy { kReconvertCodes, kIndex, kIndexInPieces };

void BM_Keystroke(benchmark::State& state, KeystrokeBy by) {
  static const std::string before = bench::MixedText(10 << 20);
  static const std::string after = [] {
    std::string text = before;
    std::size_t middle = 0;
    while (middle < text.size() / 2) middle += static_cast<unsigned char>(text[middle]) >= 0x80 ? 2 : 1;
    return text.insert(middle, "\xD6\xD0");
  }();
  g_codeRadix = 3;
  g_separator.assign(1, ',');
  const TextChange typed = ChangeBetween(before, after);
  const TextChange takenBack = ChangeBetween(after, before);
  std::string codes;
  CodesIndex index;
  index.Convert(before, codes);
  const std::size_t codesBefore = codes.size();
  const std::size_t codesAfter = CodesSize(after);
  std::string piece;
  const std::string_view inserted = std::string_view(after).substr(typed.at, typed.inserted);
  for (auto _ : state) {
    switch (by) {
      case KeystrokeBy::kReconvertCodes:
        benchmark::DoNotOptimize(ReconvertCodes(before, after, typed, codesBefore, piece));
        benchmark::DoNotOptimize(ReconvertCodes(after, before, takenBack, codesAfter, piece));
        break;
      case KeystrokeBy::kIndex:
        benchmark::DoNotOptimize(index.Reconvert(before, after, typed, piece));
        benchmark::DoNotOptimize(index.Reconvert(after, before, takenBack, piece));
        break;
      case KeystrokeBy::kIndexInPieces:
        benchmark::DoNotOptimize(index.Reconvert(before, typed, inserted, piece));
        benchmark::DoNotOptimize(index.Reconvert(after, takenBack, "", piece));
        break;
    }
  }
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
  } samples[] = {{"ascii", Sample::kAscii}, {"gbk", Sample::kGbk}, {"mixed", Sample::kMixed},
                 {"half", Sample::kHalf}};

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
BENCHMARK_CAPTURE(BM_Keystroke, counted, KeystrokeBy::kReconvertCodes)
    ->Name("Keystroke/10MB/middle/ReconvertCodes")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, indexed, KeystrokeBy::kIndex)
    ->Name("Keystroke/10MB/middle/CodesIndex")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, inPieces, KeystrokeBy::kIndexInPieces)
    ->Name("Keystroke/10MB/middle/CodesIndexInPieces")->Unit(benchmark::kMicrosecond);
