#pragma once
// What the NC tool dialogs keep of the workspace between their openings, as the user left it.
#include <cstdint>

#include "nctools/nc_tools.h"

struct SList;
struct Workspace;

struct NcToolsKept {
    int32_t drillCreateFirstShown = 1; // the Create Drill dialog's first padstack row shown
    DrillSortOptions drillSort;        // the sort dialog's options
    // The working list of the Mill Tab Create dialog while it is open (one at a time), which
    // load_tab@ and save_tab@ use outside macros; null otherwise.
    SList* millTabWorkingList = nullptr;
};

// The workspace's record; w not null.
NcToolsKept& NcTools_Kept(Workspace* w);
