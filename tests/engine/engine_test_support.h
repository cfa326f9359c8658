// Helpers shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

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

// While one of these lives, the conversions run on the table code alone, without their
// SSE2 paths: the reference the SSE2 paths are compared with, and the code that runs on
// a processor without SSE2.
class TableCodeOnly {
 public:
  TableCodeOnly() { simd::g_sse2PathsAllowed = false; }
  TableCodeOnly(const TableCodeOnly&) = delete;
  TableCodeOnly& operator=(const TableCodeOnly&) = delete;
  ~TableCodeOnly() { simd::g_sse2PathsAllowed = true; }
};

// While one of these lives, the SSSE3 path is off and the SSE2 paths do its work: the
// code that runs on a processor with SSE2 but without SSSE3.
class Sse2Only {
 public:
  Sse2Only() { simd::g_ssse3PathAllowed = false; }
  Sse2Only(const Sse2Only&) = delete;
  Sse2Only& operator=(const Sse2Only&) = delete;
  ~Sse2Only() { simd::g_ssse3PathAllowed = true; }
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
