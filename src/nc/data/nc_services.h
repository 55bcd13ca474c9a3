#pragma once
// What the NC data asks of the NC editor above it: the NC data's one services table (see
// platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default does.
#include "platform/os/svc_table.h"

struct NcToolTable;
struct SList;
struct Workspace;

struct NcServices : SvcTable {
    NcServices();

    // Regenerates the elements of a chain with the tool table in chain order; 1 when every
    // element was regenerated, else 0 (stand-in until the NC editor: the elements keep the points
    // they hold and the answer is 0).
    Service<int(Workspace* w, NcToolTable* table, SList* elements)> regenerateAll;
    // The display colour index (0-15) of the n-th tool: the palette taken by decreasing weight
    // (stand-in until the display offers that order: the palette in index order, |n| mod 16).
    Service<int32_t(int32_t n)> colourForNumber;
};

// The NC data's table: filled at start-up.
NcServices& Nc_Services();
