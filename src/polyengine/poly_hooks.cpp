// The geometry services of the apertures' shared bodies, and the union of a polygon list, provided
// by this module.
#include "apertures/ap_fab.h"
#include "apertures/ap_services.h"
#include "model/model_services.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"

namespace {

void geomToItems(PEGeom g, const DrawAttr* attr, int polygonFlag, SList* items)
{
    PolyEng_GeomToItemsFine(g, attr, polygonFlag, items);
}

// Outlines of apertures cut their arcs within the aperture deviation.
void arcToChords(SList* vertices, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t r, int32_t cw)
{
    double sector = PolyEng_SectorAngle(r, PolyEng_ApertureArcDeviation());
    PolyEng_ArcToChords(start, end, centre, cw ? -sector : sector, 0, vertices);
}

} // namespace

void PolyEng_RegisterApertureServices()
{
    ModelServices& model = Model_Services();
    model.geomToItemsFine = geomToItems;
    model.arcToChords = arcToChords;
    model.closeVertexList = PolyEng_CloseVertexList;
    model.mergePolygonList = [](Workspace* w, SList* items) { PolyEng_MergeItemList(w, items); };
    Ap_Services().arcDeviation = PolyEng_ApertureArcDeviation;
}
