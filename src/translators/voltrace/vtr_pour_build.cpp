// Voltrace pours: the records kept by net while the POUR section is read, and the building of
// their hatch outlines into filled copper polygons at the section's end.
#include <algorithm>

#include "analysis/fab_db.h"
#include "analysis/fab_items.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "dialogs/dlg_meter.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_fill.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// The fill of one hatch outline: cross-hatched when its width is below the grid, else solid.
PolyFillParams hatchParams(const VtrImport* imp, const VtrHatch& h, int32_t aperture)
{
    PolyFillParams block {};
    int32_t* word = block.word;
    const int32_t pen = aperture >= 0 ? ApBase_DcodeIndexToNumber(aperture) : 0;
    word[kPwLayer] = h.layer ? Layer_GetNumber(h.layer) : -1;
    word[kPwRowAngle] = h.angle;
    word[kPwRowAngle + 1] = h.angle + 90;
    if (h.width < h.grid) {
        word[kPwPattern] = kPolyPatternHatched;
        word[kPwMethod] = kPolyMethodVector;
        word[kPwBorderDcode] = word[kPwRowDcode] = word[kPwRowDcode + 1] = pen;
        word[kPwRowStep] = word[kPwRowStep + 1] = h.grid;
    } else if (imp->rasterPour) {
        word[kPwPattern] = kPolyPatternSolid;
        word[kPwMethod] = kPolyMethodRaster;
    } else {
        word[kPwPattern] = kPolyPatternHatched;
        word[kPwMethod] = kPolyMethodVector;
        word[kPwBorderDcode] = word[kPwRowDcode] = pen;
        word[kPwRowStep] = std::max(h.grid, h.width - 12700);
    }
    return block;
}

// A polygon of the vertex list (taken over) in the orientation asked for; null for an area of a
// square unit or less.
Item* polygonFrom(SList* list, SList* vertices, const DrawAttr& attr, int orientation)
{
    const int o = PolyEng_GetOrientation(vertices);
    if (o == 0 || Vtx_ListCount(vertices) < 4) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    return PolyEng_AddPolygonFromVerticesNoUndo(list, vertices, &attr, orientation);
}

// The work list's polygons grown by the distance, in its place.
void growPolygons(Workspace* w, SList* work, int32_t distance)
{
    SList grown {};
    const Item* first = Item_First(work);
    DrawAttr attr {};
    Item_GetDrawAttr(first, &attr);
    for (Item* i = Item_First(work); i; i = i->next) {
        SList* g = Fab_ExpandItemGroup(w, i, distance, 0);
        if (!g)
            continue;
        while (Item* part = Item_First(g)) {
            Item* before = nullptr;
            Item* after = nullptr;
            Item_Unlink(g, part, &before, &after);
            Item_SetDrawAttr(&attr, part);
            Vtr_MarkCopper(part);
            Item_AppendRaw(&grown, part);
        }
        Node_FreeListHeader(g);
    }
    if (!Item_First(&grown))
        return; // nothing came of it: the polygons stay as they were
    Item_FreeAll(work);
    *work = grown;
}

// One hatch outline into the net's copper; 9 when the fill was cancelled.
int buildHatch(VtrImport* imp, Net* net, VtrHatch* h)
{
    Workspace* w = imp->w;
    const int32_t aperture = Vtr_RoundAperture(imp, h->width);
    const PolyFillParams block = hatchParams(imp, *h, aperture);
    SList work {};
    const DrawAttr attr {h->layer, -1, 1, 0};
    Item* polygon = polygonFrom(&work, h->vertices, attr, -1);
    h->vertices = nullptr;
    for (VtrVoid& v : h->voids) {
        if (polygon && v.vertices && polygonFrom(polygon->poly.voids, v.vertices, attr, 1))
            polygon->poly.polyType = kPolyType2;
        else if (!polygon && v.vertices)
            Vtx_FreeList(v.vertices, 1);
        v.vertices = nullptr;
    }
    if (!polygon)
        return 0;
    Vtr_MarkCopper(polygon);
    if (imp->rasterPour && block.word[kPwPattern] == kPolyPatternSolid)
        growPolygons(w, &work, h->width / 2);
    const int filled = PolyFill_ApplyForImport(w, &work, block);
    if (filled == kPolyFillCancelled) {
        Item_FreeAll(&work);
        return 9;
    }
    if (net)
        Item_SpliceListWithRefsTo(w, &work, net);
    else
        Item_SpliceListWithRefs(w, &work, Dsn_Items(w));
    return 0;
}

} // namespace

VtrPour* Vtr_FindPourByName(VtrBuild* b, const std::string& name, Net** net)
{
    for (VtrPourGroup& g : b->pourGroups)
        for (VtrPour& p : g.pours)
            if (p.name == name) {
                if (net)
                    *net = g.net;
                return &p;
            }
    return nullptr;
}

VtrHatch* Vtr_FindHatchByName(VtrBuild* b, const std::string& name)
{
    for (VtrPourGroup& g : b->pourGroups)
        for (VtrPour& p : g.pours)
            for (VtrHatch& h : p.hatches)
                if (h.name == name)
                    return &h;
    return nullptr;
}

VtrPour* Vtr_AddPour(VtrBuild* b, const std::string& name, Net* net)
{
    auto g = std::find_if(b->pourGroups.begin(), b->pourGroups.end(), [net](const VtrPourGroup& x) { return x.net == net; });
    if (g == b->pourGroups.end()) {
        b->pourGroups.push_back(VtrPourGroup {net, {}});
        g = b->pourGroups.end() - 1;
    }
    g->pours.push_back(VtrPour {});
    g->pours.back().name = name;
    return &g->pours.back();
}

int Vtr_BuildPours(VtrImport* imp, int32_t hatchAngle)
{
    (void)hatchAngle; // each hatch outline carries its own angle
    bool bare = false, hatched = false;
    for (const VtrPourGroup& g : imp->build.pourGroups)
        for (const VtrPour& p : g.pours) {
            bare = bare || p.hatches.empty();
            hatched = hatched || !p.hatches.empty();
        }
    int result = 0;
    // The analysis database (a few hundred allocations for its layers and sections) only for
    // hatch outlines to fill: a section of none, as every export writes one, needs none.
    if (hatched) {
        Fab_OpenAnalysisDb(imp->w);
        for (VtrPourGroup& g : imp->build.pourGroups)
            for (VtrPour& p : g.pours)
                for (VtrHatch& h : p.hatches) {
                    if (result)
                        break;
                    result = buildHatch(imp, g.net, &h);
                }
        Fab_CloseAnalysisDb(imp->w);
    }
    if (bare)
        Msg_ReportMessage(kSevWarning, kVtrModule, 64, imp->path.c_str());
    return result;
}

void Vtr_FreePourGroups(VtrBuild* b)
{
    for (VtrPourGroup& g : b->pourGroups)
        for (VtrPour& p : g.pours) {
            Vtx_FreeList(p.outline, 1);
            for (VtrHatch& h : p.hatches) {
                Vtx_FreeList(h.vertices, 1);
                for (VtrVoid& v : h.voids)
                    Vtx_FreeList(v.vertices, 1);
            }
        }
    b->pourGroups.clear();
}
