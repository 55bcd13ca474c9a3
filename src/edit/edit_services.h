#pragma once
// What the editing commands ask of the modules above them. The editing module's one services table
// (see platform/os/svc_table.h for the kinds of entries); every entry's comment says what its
// default does.
#include "platform/os/svc_table.h"

struct Workspace;

struct EditServices : SvcTable {
    EditServices();

    // Zooms the view to the extents of the design (the shell's view command), after the design
    // origin moved the data. Default: the view stays as it is.
    Service<void(Workspace* w)> zoomExtents;
};

// The editing module's table: filled at start-up.
EditServices& Edit_Services();
