// Whether the SSE2 paths of the conversions may run, and how their functions are marked.
//
// Every x86-64 processor has SSE2, so there the paths always run (unless a test turns
// them off). The 32-bit Windows
// build is compiled for any i686, so there the functions that use SSE2 are compiled for
// it one by one (TARVIK_SSE2) and run only when the processor says it has it (cpuid).
// Elsewhere there are no such paths and the table code does all the work.
#pragma once

namespace engine_simd {

// Whether the SSE2 paths may run where the processor has SSE2. The tests turn them off
// to compare their results with those of the table code alone.
inline bool g_sse2PathsAllowed = true;

}  // namespace engine_simd

#if defined(__x86_64__) || defined(__i386__)
#define TARVIK_HAS_SSE2_PATH 1
#include <emmintrin.h>
#define TARVIK_SSE2 __attribute__((target("sse2")))
#if !defined(__x86_64__) && !defined(__SSE2__)
#include <cpuid.h>
#endif

namespace engine_simd {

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

}  // namespace engine_simd
#endif
