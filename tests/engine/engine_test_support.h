// Helpers shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "base/simd.h"

// The values of g_codeRadix, by the radio button that sets them.
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kOctal = 1;
inline constexpr std::uint8_t kDecimal = 2;
inline constexpr std::uint8_t kHexadecimal = 3;

// The conversion settings are process-wide; a test that changes them holds one of these,
// which puts the values back when the test ends.
class ScopedSettings {
 public:
  ScopedSettings() = default;
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  ~ScopedSettings() {
    g_sharedText = sharedText_;
    g_separator = separator_;
    g_codeRadix = codeRadix_;
    g_caseMode = caseMode_;
  }

 private:
  std::string sharedText_ = g_sharedText;
  std::string separator_ = g_separator;
  std::uint8_t codeRadix_ = g_codeRadix;
  std::uint8_t caseMode_ = g_caseMode;
};

// The paths a conversion may take, from the table code alone to AVX2: each processor
// runs the newest its features allow.
enum class Path { kTable, kSse2, kSsse3, kAvx2 };

inline const char* NameOf(Path path) {
  switch (path) {
    case Path::kTable: return "table code";
    case Path::kSse2: return "SSE2";
    case Path::kSsse3: return "SSSE3";
    case Path::kAvx2: return "AVX2";
  }
  return "";
}

// While one of these lives, the conversions take at most `newest` of the paths: the
// paths of a processor that has none newer. The table code alone is the reference the
// others are compared with.
class PathsUpTo {
 public:
  explicit PathsUpTo(Path newest) {
    simd::g_sse2PathsAllowed = newest >= Path::kSse2;
    simd::g_ssse3PathAllowed = newest >= Path::kSsse3;
    simd::g_avx2PathAllowed = newest >= Path::kAvx2;
  }
  PathsUpTo(const PathsUpTo&) = delete;
  PathsUpTo& operator=(const PathsUpTo&) = delete;
  ~PathsUpTo() {
    simd::g_sse2PathsAllowed = true;
    simd::g_ssse3PathAllowed = true;
    simd::g_avx2PathAllowed = true;
  }
};

// The paths beyond the table code that this processor has, oldest first.
inline std::vector<Path> SimdPaths() {
  std::vector<Path> paths;
#if defined(TARVIK_HAS_SSE2_PATH)
  if (simd::HasSse2()) paths.push_back(Path::kSse2);
  if (simd::HasSsse3()) paths.push_back(Path::kSsse3);
  if (simd::HasAvx2()) paths.push_back(Path::kAvx2);
#endif
  return paths;
}

// The table code alone, and SSE2 without the newer paths, as above.
class TableCodeOnly : public PathsUpTo {
 public:
  TableCodeOnly() : PathsUpTo(Path::kTable) {}
};

class Sse2Only : public PathsUpTo {
 public:
  Sse2Only() : PathsUpTo(Path::kSse2) {}
};

// The engine's tests are tables: an array of rows, each with a `name` saying what it
// shows. RowName names each instance of a test after its row, and each row type has a
// PrintTo that prints that name, so a failure names its row instead of dumping bytes.
struct RowName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};
