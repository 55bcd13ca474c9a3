// The compensation as the mill path checks see it.
#include "nc/tools/internal/nc_mill_comp.h"

#include "nc/data/nc_data.h"
#include "nc/data/nc_tool_table.h"
#include "platform/os/svc_table.h"

int32_t NcAnaComp_Offset(Workspace*, Layer* layer, NcElement* path)
{
    if (!path || path->values.compSide == 0)
        return 0;
    // STAND-IN: the compensation table is not read: the radius is half the tool size.
    const int32_t r = Nc_GetElementToolSize(layer, path) / 2;
    return path->values.compSide == 1 ? r : -r;
}

bool NcAnaComp_Compensate(Workspace*, Layer*, NcElement*, SList*, int32_t)
{
    // STAND-IN: the mill compensation is not built: the imploded-path and tab checks find nothing.
    Svc_StandIn("the mill compensation is not built: the imploded-path and tab checks find nothing");
    return false;
}
