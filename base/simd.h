// Whether the SSE2, SSSE3 and AVX2 paths of the conversions may run, and how their
// functions are marked. Used by the engine and by the framework's text code alike.
//
// Every x86-64 processor has SSE2, so there the SSE2 paths always run (unless a test
// turns them off). The 32-bit Windows build is compiled for any i686, so there the
// functions that use SSE2 are compiled for it one by one (TARVIK_SSE2) and run only when
// the processor says it has it (cpuid). SSSE3 and AVX2 are checked for the same way on
// both. Elsewhere there are no such paths and the table code does all the work.
#pragma once

namespace simd {

// Whether the SSE2 paths may run where the processor has SSE2, the SSSE3 paths where it
// has SSSE3 and the AVX2 paths where it has AVX2. The tests turn them off to compare the
// results of each with those of the table code alone, and to run the paths of a
// processor without the newer ones.
inline bool g_sse2PathsAllowed = true;
inline bool g_ssse3PathAllowed = true;
inline bool g_avx2PathAllowed = true;

}  // namespace simd

#if defined(__x86_64__) || defined(__i386__)
#define TARVIK_HAS_SSE2_PATH 1
#include <emmintrin.h>
#include <cpuid.h>
#include <immintrin.h>
#include <tmmintrin.h>
#define TARVIK_SSE2 __attribute__((target("sse2")))
#define TARVIK_SSSE3 __attribute__((target("ssse3")))
#define TARVIK_AVX2 __attribute__((target("avx2")))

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

// AVX2 needs the processor's word (cpuid leaf 7) and the system's: the upper halves of
// the 256-bit registers are kept across a task switch only where the system has turned
// their saving on (OSXSAVE, then XCR0's SSE and AVX state bits).
inline bool HasAvx2() {
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0)
      return false;
    unsigned xcr0 = 0, xcr0High = 0;
    // xgetbv, by its bytes: the assemblers of both builds know it, but the intrinsic
    // needs the xsave target.
    __asm__(".byte 0x0f, 0x01, 0xd0" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if ((xcr0 & 0x6) != 0x6) return false;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0;
  }();
  return has && g_avx2PathAllowed && HasSsse3();
}

}  // namespace simd
#endif
