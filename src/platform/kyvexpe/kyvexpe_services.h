#pragma once
// What the polygon engine asks of the modules above it: the polygon engine's one services table
// (see platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its
// default does.
#include <cstdint>

#include "platform/os/svc_table.h"

struct KyvexPEServices : SvcTable {
    KyvexPEServices();

    // The progress meter of long operations (required: the dialogs' meter): called with 0..100
    // while a boolean or sizing runs; answering 0 cancels the operation, whose result is then
    // null (KyvexPE_WasCancelled tells it apart from an empty result). Default: nothing is shown
    // and the operation goes on.
    Service<int32_t(int32_t percent)> meter;
};

// The polygon engine's table: filled at start-up.
KyvexPEServices& KyvexPE_Services();
