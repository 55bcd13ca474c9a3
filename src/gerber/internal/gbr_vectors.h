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
    static V loadAligned(const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const V*>(p)); }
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
#include <cpuid.h>
#include <immintrin.h>

// An attribute on each function, not GCC's target pragma, which clang does not take.
#define GBR_AVX2 __attribute__((target("avx2")))

struct GbrAvx2 {
    using V = __m256i;
    static GBR_AVX2 V load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static GBR_AVX2 V loadAligned(const unsigned char* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
    static GBR_AVX2 V set1(char c) { return _mm256_set1_epi8(c); }
    static GBR_AVX2 V eq(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    static GBR_AVX2 V gt(V a, V b) { return _mm256_cmpgt_epi8(a, b); } // signed
    static GBR_AVX2 V sub(V a, V b) { return _mm256_sub_epi8(a, b); }
    static GBR_AVX2 V any(V a, V b) { return _mm256_or_si256(a, b); }
    static GBR_AVX2 V maxu(V a, V b) { return _mm256_max_epu8(a, b); }
    static GBR_AVX2 uint64_t bits(V m) { return static_cast<uint32_t>(_mm256_movemask_epi8(m)); }
};

// What the compiler's __builtin_cpu_supports("avx2") answers: the processor has AVX2 and the
// system saves the 256-bit registers. Asked once, at the first vector read: the builtin links a
// constructor that asks the processor for every feature at every start, and each question traps
// to the hypervisor on a virtual machine (a fiftieth of a headless start).
inline bool Gbr_ProbeAvx2()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 7 || !__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE))
        return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & bit_AVX2) != 0;
}

// The processor's answer is the same for the whole process.
inline bool Gbr_HasAvx2()
{
    static const bool has = Gbr_ProbeAvx2();
    return has;
}

// The bit operations of BMI1 and BMI2 (shifts by a register without the count register, the lowest
// bit cleared in one step), as the compiler's check answers them.
inline bool Gbr_ProbeBmi()
{
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & bit_BMI) != 0 && (b & bit_BMI2) != 0;
}

// AVX2 with BMI1 and BMI2, for the loops that take a window's bits apart word by word: only a
// function compiled so may use them, once Gbr_HasAvx2Bmi() says the processor has them.
#define GBR_AVX2_BMI __attribute__((target("avx2,bmi,bmi2")))
inline bool Gbr_HasAvx2Bmi()
{
    static const bool has = Gbr_HasAvx2() && Gbr_ProbeBmi();
    return has;
}
#endif
