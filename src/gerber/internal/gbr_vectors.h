#pragma once
// The byte compares the photoplot scanners classify their bytes with, 64 at a time: 16 bytes a
// vector with SSE2 (every x86-64 processor has it), 32 with AVX2 where the processor has it. The
// AVX2 forms are compiled for AVX2 whatever the build assumes: only a function compiled so may
// call them, and only once Gbr_HasAvx2() says the processor runs them.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

struct GbrSse2 {
    using V = __m128i;
    static V load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static V set1(char c) { return _mm_set1_epi8(c); }
    static V eq(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V gt(V a, V b) { return _mm_cmpgt_epi8(a, b); } // signed
    static V sub(V a, V b) { return _mm_sub_epi8(a, b); }
    static V any(V a, V b) { return _mm_or_si128(a, b); }
    static V maxu(V a, V b) { return _mm_max_epu8(a, b); }
    static uint64_t bits(V m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); }
};
#endif

#if defined(__x86_64__)
#include <immintrin.h>

// An attribute on each function, not GCC's target pragma, which clang does not take.
#define GBR_AVX2 __attribute__((target("avx2")))

struct GbrAvx2 {
    using V = __m256i;
    static GBR_AVX2 V load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static GBR_AVX2 V set1(char c) { return _mm256_set1_epi8(c); }
    static GBR_AVX2 V eq(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    static GBR_AVX2 V gt(V a, V b) { return _mm256_cmpgt_epi8(a, b); } // signed
    static GBR_AVX2 V sub(V a, V b) { return _mm256_sub_epi8(a, b); }
    static GBR_AVX2 V any(V a, V b) { return _mm256_or_si256(a, b); }
    static GBR_AVX2 V maxu(V a, V b) { return _mm256_max_epu8(a, b); }
    static GBR_AVX2 uint64_t bits(V m) { return static_cast<uint32_t>(_mm256_movemask_epi8(m)); }
};

inline bool Gbr_HasAvx2() { return __builtin_cpu_supports("avx2"); }

// AVX2 with the bit operations of BMI1 and BMI2 (shifts by a register without the count register,
// the lowest bit cleared in one step), for the loops that take a window's bits apart word by
// word: only a function compiled so may use them, once Gbr_HasAvx2Bmi() says the processor has them.
#define GBR_AVX2_BMI __attribute__((target("avx2,bmi,bmi2")))
inline bool Gbr_HasAvx2Bmi()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#endif
