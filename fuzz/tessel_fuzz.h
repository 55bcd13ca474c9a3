#pragma once
// What Tessel's fuzz targets share: silent message routing and the count of live forms.
#include <cstdint>

#include "tessel/fds_store.h"

inline void TesselFuzz_Quiet(void*, uint16_t, int32_t, int, const char* const*, int) {}

// Live forms of every key of the current pool.
inline int TesselFuzz_LiveForms() {
    int n = 0;
    FdsPool* pool = Fds_CurrentPool();
    for (uint16_t k = 0; k < pool->keys.size(); ++k)
        for (FdsValue f = Fds_KeyLiveForms(k, 0); f; f = Fds_KeyLiveForms(k, FdsFormIndex(f) + 1)) ++n;
    return n;
}
