#pragma once
// The NC export option dialogs of drill (index 0) and mill (index 1) output: Header Options
// (DRLHDR_DLG), Tools Options (DRLTOOLS_DLG) and Data Options (DRLDATA_DLG: data mode, T00, the
// origin offset written as G93, which a tooling-origin marker overrides). Every option that OK changes runs as its
// operation, so a macro replays it; after OK the user may save the options as the design
// defaults. `format` is the output's machine format: 5 Excellon shows the Excellon-only controls.
#include <cstdint>

struct Workspace;

// 1 when closed with OK, 0 otherwise.
int NcExport_HeaderOptionsDialog(Workspace* w, int index, int format);
int NcExport_ToolsOptionsDialog(Workspace* w, int index, int format);
int NcExport_DataOptionsDialog(Workspace* w, int index, int format);
// The header, tool description and trailer file name operations (10210/10211, 10456/10457,
// 10454/10455), the origin offset operations (10473-10476) and the mill command operations
// (10469-10472, 10477-10479).
void NcExport_RegisterFileOps();
