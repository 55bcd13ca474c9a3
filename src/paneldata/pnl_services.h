#pragma once
// What the panel data asks of the panel editor above it: the panel data's one services table (see
// platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default does.
#include "platform/os/svc_table.h"

struct PanelContext;
struct SList;
struct VentPattern;
struct Workspace;

struct PnlServices : SvcTable {
    PnlServices();

    // The second item list of a vent pattern, made by the panel editor's vent generation for one
    // call: a new list (possibly empty) owned by the caller; null when memory ran out.
    Service<SList*(Workspace* w, PanelContext* panel, VentPattern* pattern)> ventExtraItems;
};

// The panel data's table: filled at start-up.
PnlServices& Pnl_Services();
