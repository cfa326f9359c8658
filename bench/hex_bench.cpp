// CharsToCodes in hexadecimal with the default separator, for bench/compare-python and
// bench/engine-budgets: the median times of several runs of the conversion by value (a
// fresh result each time), into a result kept from run to run (the page's form), of a
// memset of as many bytes into a kept buffer, and of making a fresh std::string of as
// many bytes, the runs of the four taken in turn.
//
//   hex_bench INPUT [OUTPUT] [--runs N]
//   hex_bench --sample ascii|printable|chinese|half|mixed [--mib N] [OUTPUT] [--runs N]
//
// The input is a file's bytes or one of the engine benchmarks' texts (bench/
// engine_texts.h) of N MiB (16 unless told). Prints "BY_VALUE_SECONDS KEPT_SECONDS
// MEMSET_SECONDS BYTES_IN BYTES_OUT FRESH_STRING_SECONDS" and, given OUTPUT, writes the
// codes there. Only the API that every engine since the kept results has is used, so
// that the engine of an older commit builds with this file for a comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/engine_texts.h"
#include "engine/engine.h"
#include "engine/text_buffer.h"

namespace {

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

template <class Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps the compiler from dropping writes that nothing reads.
void Touch(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

bool SampleText(const char* name, std::size_t size, std::string& text) {
  if (std::strcmp(name, "ascii") == 0) {
    text = bench::AsciiText(size);
  } else if (std::strcmp(name, "printable") == 0) {
    text = bench::PrintableAsciiText(size);
  } else if (std::strcmp(name, "chinese") == 0) {
    text = bench::GbkText(size);
  } else if (std::strcmp(name, "half") == 0) {
    text = bench::HalfChineseText(size);
  } else if (std::strcmp(name, "mixed") == 0) {
    text = bench::MixedText(size);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> files;
  const char* sample = nullptr;
  std::size_t mib = 16;
  int runs = 15;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--sample") == 0 && i + 1 < argc) {
      sample = argv[++i];
    } else if (std::strcmp(argv[i], "--mib") == 0 && i + 1 < argc) {
      mib = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
    } else {
      files.push_back(argv[i]);
    }
  }
  std::string input;
  if (sample != nullptr) {
    if (!SampleText(sample, mib << 20, input)) {
      std::fprintf(stderr, "hex_bench: no sample text \"%s\"\n", sample);
      return 2;
    }
    files.insert(files.begin(), nullptr);
  } else if (!files.empty()) {
    std::ifstream in(files[0], std::ios::binary);
    input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    std::fprintf(stderr, "usage: hex_bench INPUT [OUTPUT] [--runs N]\n"
                         "       hex_bench --sample ascii|printable|chinese|half|mixed [--mib N] [OUTPUT] [--runs N]\n");
    return 2;
  }
  g_codeRadix = 3;
  g_separator.assign(1, ',');

  std::string codes;
  std::string fresh;
  TextBuffer kept;
  std::vector<char> filled(CodesSize(input));
  std::vector<double> byValue, intoKept, memsets, freshStrings;
  for (int r = 0; r < runs; ++r) {
    byValue.push_back(Seconds([&] { codes = CharsToCodes(input); }));
    intoKept.push_back(Seconds([&] { CharsToCodes(input, kept); }));
    Touch(kept.data());
    memsets.push_back(Seconds([&] { std::memset(filled.data(), ',', filled.size()); }));
    Touch(filled.data());
    // As the by-value form is used: the previous string lives until the new one is made.
    freshStrings.push_back(Seconds([&] { fresh = std::string(filled.size(), ','); }));
    Touch(fresh.data());
  }
  if (kept.View() != codes) {
    std::fprintf(stderr, "hex_bench: the kept result differs from the result by value\n");
    return 1;
  }
  std::printf("%.6f %.6f %.6f %zu %zu %.6f\n", Median(byValue), Median(intoKept), Median(memsets),
              input.size(), codes.size(), Median(freshStrings));
  if (files.size() > 1) {
    std::ofstream out(files[1], std::ios::binary);
    out.write(codes.data(), static_cast<std::streamsize>(codes.size()));
  }
  return 0;
}
