// CharsToCodes in hexadecimal with the default separator on a file's bytes: the median
// time of several runs, for bench/compare-python.
//
//   hex_bench INPUT [OUTPUT] [--runs N]
//
// Prints "seconds BYTES_IN BYTES_OUT" and, given OUTPUT, writes the codes there.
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
  std::vector<double> times;
  std::string codes;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    codes = CharsToCodes(input);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%.6f %zu %zu\n", times[times.size() / 2], input.size(), codes.size());
  if (files.size() > 1) {
    std::ofstream out(files[1], std::ios::binary);
    out.write(codes.data(), static_cast<std::streamsize>(codes.size()));
  }
  return 0;
}
