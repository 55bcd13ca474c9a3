#pragma once
// What the walkers ask of the modules above them. The walkers' one services table (see
// platform/os/svc_table.h for the kinds of entries); every entry's comment says what its default
// does.
#include "platform/os/svc_table.h"

struct Box;
struct CapDef;
struct PlacedComp;
struct SList;
struct Workspace;

struct WalkServices : SvcTable {
    WalkServices();

    // The item list of a custom aperture definition (the apertures' own records). Default: none,
    // so a definition has no items and no extents.
    Service<const SList*(const CapDef* definition)> customApertureItems;
    // A placed component's world extents: pins with their pads, items, shown texts and NC paths
    // (the editing commands' placement). Default: its pins as points, or its items without pins.
    Service<Box*(Box* out, Workspace* w, const PlacedComp* c)> componentExtents;
};

// The walkers' table: filled at start-up.
WalkServices& Walk_Services();
