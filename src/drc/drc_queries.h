#pragma once
// The macro queries the checks answer: "histo1!" to "histo4!" (the last histogram run's counts),
// "drc_CurrentPassId!" and "drilllegend!" / "dbq_drilllegend!".
#include <cstdint>

struct NcTool;
struct Workspace;

// The D-code number of the aperture the tool's hits are drawn with (display shape and size),
// entered in the D-code table when it is not there yet; 0 without a tool or room in the table.
int32_t DrcQry_ToolLegend(Workspace* w, const NcTool* tool);
// Enters the handlers in the query table (start-up).
void DrcQry_Register();
