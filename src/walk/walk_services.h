#pragma once
// What the walkers ask of the modules above them. The walkers' one services table (see
// platform/os/svc_table.h for the kinds of entries); every entry's comment says what its default
// does.
#include "platform/os/svc_table.h"

struct CapDef;
struct SList;

struct WalkServices : SvcTable {
    WalkServices();

    // The item list of a custom aperture definition (the apertures' own records). Default: none,
    // so a definition has no items and no extents.
    Service<const SList*(const CapDef* definition)> customApertureItems;
};

// The walkers' table: filled at start-up.
WalkServices& Walk_Services();
