// The Qt backend's text boundary on 10 MB (what Paste and Copy of a long text convert),
// beside Qt's own GBK codec on the same texts in the same run. The texts are the window
// benchmarks' sample (bench/sample_text.h: Chinese words among ASCII) and its
// hexadecimal codes (ASCII only, what Copy takes from the character-code page).
// Bytes processed are bytes of GBK.
#include <benchmark/benchmark.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <string>

#include "bench/sample_text.h"
#include "engine/engine.h"
#include "framework/qt/Backend.h"

namespace {

constexpr std::size_t kTextSize = 10 << 20;
constexpr auto kStateless = QStringConverter::Flag::Stateless;

const std::string& Mixed() {
  static const std::string text = bench::SampleText(kTextSize);
  return text;
}

const std::string& Codes() {
  static const std::string codes = CharsToCodes(Mixed());
  return codes;
}

const std::string& TextOf(int which) { return which == 0 ? Mixed() : Codes(); }

void SetLabel(benchmark::State& state, int which, std::size_t bytes) {
  state.SetLabel(which == 0 ? "mixed text" : "its codes");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void ToGbk(benchmark::State& state) {
  const std::string& gbk = TextOf(static_cast<int>(state.range(0)));
  const QString text = qtbackend::FromGbk(gbk);
  for (auto _ : state) benchmark::DoNotOptimize(qtbackend::ToGbk(text));
  SetLabel(state, static_cast<int>(state.range(0)), gbk.size());
}

void CodecToGbk(benchmark::State& state) {
  const std::string& gbk = TextOf(static_cast<int>(state.range(0)));
  const QString text = qtbackend::FromGbk(gbk);
  QStringEncoder encoder("GBK", kStateless);
  for (auto _ : state) {
    const QByteArray bytes = encoder.encode(text);
    benchmark::DoNotOptimize(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  SetLabel(state, static_cast<int>(state.range(0)), gbk.size());
}

void FromGbk(benchmark::State& state) {
  const std::string& gbk = TextOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qtbackend::FromGbk(gbk));
  SetLabel(state, static_cast<int>(state.range(0)), gbk.size());
}

void CodecFromGbk(benchmark::State& state) {
  const std::string& gbk = TextOf(static_cast<int>(state.range(0)));
  QStringDecoder decoder("GBK", kStateless);
  for (auto _ : state) {
    benchmark::DoNotOptimize(QString(decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())))));
  }
  SetLabel(state, static_cast<int>(state.range(0)), gbk.size());
}

BENCHMARK(ToGbk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CodecToGbk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FromGbk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CodecFromGbk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
