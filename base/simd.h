// Whether the SSE2 and SSSE3 paths of the conversions may run, and how their functions
// are marked. Used by the engine and by the framework's text code alike.
//
// Every x86-64 processor has SSE2, so there the SSE2 paths always run (unless a test
// turns them off). The 32-bit Windows build is compiled for any i686, so there the
// functions that use SSE2 are compiled for it one by one (TARVIK_SSE2) and run only when
// the processor says it has it (cpuid). SSSE3 is checked for the same way on both.
// Elsewhere there are no such paths and the table code does all the work.
#pragma once

namespace simd {

// Whether the SSE2 paths may run where the processor has SSE2, and the SSSE3 path where
// it has SSSE3. The tests turn them off to compare their results with those of the
// table code alone, and of SSE2 alone.
inline bool g_sse2PathsAllowed = true;
inline bool g_ssse3PathAllowed = true;

}  // namespace simd

#if defined(__x86_64__) || defined(__i386__)
#define TARVIK_HAS_SSE2_PATH 1
#include <emmintrin.h>
#include <cpuid.h>
#include <tmmintrin.h>
#define TARVIK_SSE2 __attribute__((target("sse2")))
#define TARVIK_SSSE3 __attribute__((target("ssse3")))

namespace simd {

inline bool HasSse2() {
#if defined(__x86_64__) || defined(__SSE2__)
  return g_sse2PathsAllowed;
#else
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
  }();
  return has && g_sse2PathsAllowed;
#endif
}

// SSSE3 (its byte shuffle) is newer than SSE2, and neither build assumes it: the one
// function that uses it runs only where the processor says it has it.
inline bool HasSsse3() {
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0 &&
           (ecx & bit_SSSE3) != 0;
  }();
  return has && g_ssse3PathAllowed && g_sse2PathsAllowed;
}

}  // namespace simd
#endif
