// What the window benchmarks on both backends print: medians in milliseconds, in
// Markdown tables that bench/README.md takes as they are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline std::string Ms(double ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, ms < 10 ? "%.2f ms" : "%.0f ms", ms);
  return buffer;
}

struct Row {
  std::string what;
  std::vector<std::string> cells;
};

inline void PrintTable(const std::vector<std::string>& heads, const std::vector<Row>& rows) {
  std::printf("| what |");
  for (const std::string& h : heads) std::printf(" %s |", h.c_str());
  std::printf("\n|---|");
  for (std::size_t i = 0; i < heads.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const Row& r : rows) {
    std::printf("| %s |", r.what.c_str());
    for (const std::string& c : r.cells) std::printf(" %s |", c.c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
}

}  // namespace bench
