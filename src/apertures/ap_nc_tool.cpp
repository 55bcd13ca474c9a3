// The display aperture of an NC tool.
#include "apertures/ap_nc_tool.h"

#include "apertures/ap_moire.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "ncdata/nc_data.h"

// A custom tool that has no definition to draw is not the target shape either, so it takes the
// round branch. A refused size deletes the new aperture here, because the caller sees only null.
Aperture* Ap_NewOfNcTool(const NcTool* tool)
{
    if (!tool)
        return nullptr;
    if (tool->shape == kNcShapeCustom && tool->displayAperture) {
        Aperture* custom = Ap_NewOfType(kApTypeCustom);
        if (custom)
            custom->SetCustomDef(tool->displayAperture);
        return custom;
    }
    Aperture* ap = Ap_NewOfType(tool->shape == kNcShapeTarget ? kApTypeTarget : kApTypeRound);
    if (ap && !ap->SetSizeX(tool->displaySize > 0 ? tool->displaySize : tool->size)) {
        Ap_Delete(ap);
        return nullptr;
    }
    return ap;
}
