// The placement of a step image as a matrix, for drawing the board through a view transform.
#include "model/design_data.h"
#include "model/geom_matrix.h"
#include "paneldata/pnl_data.h"

XfMatrix Pnl_ImageMatrix(const Workspace* w, const PanelImage* image)
{
    XfMatrix m = XfMatrix_Identity();
    if (!image)
        return m;
    const DesignData* d = Dsn_Of(w);
    XfMatrix_Translate(&m, d ? -static_cast<double>(d->originX) : 0.0, d ? -static_cast<double>(d->originY) : 0.0);
    XfMatrix_RotateDegrees(&m, image->angle);
    XfMatrix_Translate(&m, image->x, image->y);
    return m;
}
