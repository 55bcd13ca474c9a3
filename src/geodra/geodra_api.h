#pragma once
// Geodra is a shared library compiled with hidden visibility: only what carries GEODRA_API is
// exported. The library itself is built with GEODRA_BUILD; on ELF the same default visibility
// serves both the library and its clients (Chekra, the analysis bridge, the tests).
#if defined(GEODRA_BUILD) || defined(__ELF__)
#define GEODRA_API __attribute__((visibility("default")))
#else
#define GEODRA_API
#endif
