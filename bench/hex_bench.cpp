// CharsToCodes in hexadecimal with the default separator on a file's bytes, for
// bench/compare-python: the median times of several runs of the conversion by value
// (a fresh result each time), into a result kept from run to run (the page's form),
// and of a memset of as many bytes into a kept buffer, the runs of the three taken in
// turn.
//
//   hex_bench INPUT [OUTPUT] [--runs N]
//
// Prints "BY_VALUE_SECONDS KEPT_SECONDS MEMSET_SECONDS BYTES_IN BYTES_OUT" and, given
// OUTPUT, writes the codes there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> files;
  int runs = 15;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: hex_bench INPUT [OUTPUT] [--runs N]\n");
    return 2;
  }
  std::ifstream in(files[0], std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  g_codeRadix = 3;
  g_separator.assign(1, ',');

  std::string codes;
  TextBuffer kept;
  std::vector<char> filled(CodesSize(input));
  std::vector<double> byValue, intoKept, memsets;
  for (int r = 0; r < runs; ++r) {
    byValue.push_back(Seconds([&] { codes = CharsToCodes(input); }));
    intoKept.push_back(Seconds([&] { CharsToCodes(input, kept); }));
    Touch(kept.data());
    memsets.push_back(Seconds([&] { std::memset(filled.data(), ',', filled.size()); }));
    Touch(filled.data());
  }
  if (kept.View() != codes) {
    std::fprintf(stderr, "hex_bench: the kept result differs from the result by value\n");
    return 1;
  }
  std::printf("%.6f %.6f %.6f %zu %zu\n", Median(byValue), Median(intoKept), Median(memsets),
              input.size(), codes.size());
  if (files.size() > 1) {
    std::ofstream out(files[1], std::ios::binary);
    out.write(codes.data(), static_cast<std::streamsize>(codes.size()));
  }
  return 0;
}
