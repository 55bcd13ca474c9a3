#pragma once
// What the Gerber reader lets the modules above it replace: the Gerber module's one services table
// (see platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default
// does.
#include <cstdint>

#include "platform/os/svc_table.h"

struct SList;
struct Workspace;

struct GbrServices : SvcTable {
    GbrServices();

    // A custom aperture read from a file (a named definition of dark and clear items, "D<number>")
    // for the D-code at the table index; takes the items over; 1 when the D-code was defined, else
    // the reader reports the shape as unavailable. Default (the reader's own): the items become a
    // definition of the design's own list and the D-code a custom aperture of their extents.
    Service<int(Workspace* w, int32_t index, const char* name, SList* items)> customAperture;
};

// The Gerber module's table: filled at start-up.
GbrServices& Gbr_Services();
