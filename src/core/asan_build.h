#pragma once
// Whether AddressSanitizer instruments this build. gcc says so with __SANITIZE_ADDRESS__; clang 14
// (the fuzzing build's compiler) only through __has_feature, so testing gcc's macro alone left
// the fuzzers with the record pool, where AddressSanitizer sees no freed record and LeakSanitizer
// no pointer kept in a pool page.
#if defined(__SANITIZE_ADDRESS__)
#define TRAZEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAZEL_ADDRESS_SANITIZER 1
#endif
#endif
