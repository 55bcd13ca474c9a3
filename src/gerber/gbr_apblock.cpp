// Aperture blocks (AB): the objects between "%ABD<n>*%" and "%AB*%" become D-code <n>, a custom
// aperture whose definition holds them, dark and clear in the order they were made. While a block
// is open the interpreter draws onto a layer of the block's own; at a polarity change inside the
// block and at its end, that layer's objects become definition items (flashes as their apertures'
// areas, draws and arcs with their apertures' widths, regions with their voids), moved so that
// the point the file's origin is drawn at becomes the definition's origin, and the layer is
// emptied. Blocks nest: an inner block is a D-code flashed inside the outer one.
#include <algorithm>

#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_statements.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "polyengine/poly_items.h"

namespace {

// The width an object of the scratch layer was made with, and whether its ends are round: an
// aperture's smallest size (round ends for a round aperture), else the item's own.
DrawAttr definitionAttr(const DcodeTable* table, const Item* item)
{
    DrawAttr a{nullptr, -1, item->fill & ~kFillClear, item->width};
    if (item->width < 0) {
        const Aperture* ap = Dcode_GetAperture(table, item->aperture);
        a.width = ap ? ap->GetMinSize() : 0;
        if (ap && ap->GetType() == kApTypeRound)
            a.fill |= kFillRoundEnds;
        else
            a.fill &= ~kFillRoundEnds;
    }
    return a;
}

// The area the aperture images flashed at the point, holes and clear parts left out (the placed
// copies an aperture gives for other uses are filled whole).
PEGeom flashedArea(const Aperture* ap, int32_t x, int32_t y)
{
    PEGeom own = ap ? ap->GetGeometry() : nullptr;
    if (!own)
        return ap ? ap->NewGeometryAt(x, y) : nullptr;
    PEGeom placed = KyvexPE_Copy(own);
    if (placed)
        KyvexPE_Move(placed, x, y);
    return placed;
}

// Twice the signed area the closed outline encloses: positive when it runs counter-clockwise.
// Products of coordinates reach 2^60; their sum is taken in 128 bits so the sign is exact.
__int128 doubledArea(const SList* outline)
{
    __int128 sum = 0;
    for (const Vertex* v = Vtx_First(outline); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        sum += static_cast<__int128>(int64_t{v->x} * n->y) - static_cast<__int128>(int64_t{n->x} * v->y);
    }
    return sum;
}

// Outlines run counter-clockwise and voids clockwise, as the definitions the display draws
// directly (those without clear items) expect; the engine hands back either.
void orientPolygon(Item* polygon, bool isVoid)
{
    if (Item_GetKind(polygon) != kItemPolygon)
        return;
    if ((doubledArea(polygon->poly.outline) < 0) != isVoid)
        Vtx_Reverse(polygon->poly.outline);
    for (Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        orientPolygon(v, true);
}

// Whether the area has a curved part (an arc of an outline or a void, a circle, a stroked shape):
// each is cut into chords for the definition, and where the area is thinner than a chord's
// sagitta the chords of its two sides cross.
bool isCurved(PEGeom g)
{
    const int32_t type = KyvexPE_GetGeomType(g);
    if (type == kPEList) {
        for (PEGeom m = KyvexPE_FirstGeom(g); m; m = KyvexPE_NextGeom(m))
            if (isCurved(m))
                return true;
        return false;
    }
    if (type != kPEPolygon && type != kPELine)
        return true;
    bool curved = false;
    PESegScan scan = KyvexPE_StartSegScan(g);
    cs_POINTREC s, e, c;
    int32_t r = 0, cw = 0, kind = 0;
    while (scan && !curved && (kind = KyvexPE_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0)
        curved = kind != 1;
    if (scan)
        KyvexPE_CloseSegScan(scan);
    for (PEGeom v = KyvexPE_FirstVoid(g); v && !curved; v = KyvexPE_NextVoid(v))
        curved = isCurved(v);
    return curved;
}

// Moves what the scratch layer holds into the block's definition items, in the block's polarity,
// and empties the layer. The objects become the area they image together (polygons with their
// voids), so a definition holds one kind of item whatever drew it.
void takeScratch(Workspace* w, GbrApertureBlock& b)
{
    const DcodeTable* table = Dcode_TableOf(w);
    Undo_PushTag(w, 0);
    SList* objects = Node_NewList();
    const DrawAttr solid{nullptr, -1, kFillFilled, 0};
    for (ItemRef* r = Item_FirstRef(b.scratch->itemRefs); r; r = r->next) {
        if (!r->item)
            continue;
        const DrawAttr a = definitionAttr(table, r->item);
        Item_CopyOffset(w, r->item, objects, &a, b.origin.x, b.origin.y, 0);
    }
    for (NodeRef* r = Node_RefFirst(b.scratch->nodeRefs); r; r = Node_RefNext(r)) {
        const NetNode* n = r->node;
        PEGeom g = flashedArea(Dcode_GetAperture(table, n->aperture), Geom_Narrow(int64_t{n->x} - b.origin.x),
                               Geom_Narrow(int64_t{n->y} - b.origin.y));
        PolyEng_GeomToItemsFine(g, &solid, 1, objects);
        KyvexPE_DeleteGeom(g);
    }
    PEGeom area = ApFab_ItemsToGeom(objects);
    b.curvedMade = b.curvedMade || (area && isCurved(area));
    SList* made = ApFab_GeomToItems(area, 0);
    ApFab_DeleteGeom(area);
    for (Item* it = Item_First(made); it; it = it->next) {
        it->fill = static_cast<uint8_t>(b.polarity < 0 ? kFillFilled | kFillClear : kFillFilled);
        orientPolygon(it, false);
        Item_Extents(&it->box, w, it);
        Geom_BoxUnion(&b.madeBox, &it->box);
    }
    if (made && made->count > 0) {
        ++b.groupsMade;
        b.clearMade = b.clearMade || b.polarity < 0;
    }
    if (made) {
        Item_SpliceList(made, b.items);
        Node_FreeListHeader(made);
    }
    Item_FreeList(objects);
    Undo_PopTag(w);
    Gbr_EmptyLayer(w, b.scratch);
}

// The box of the custom aperture's area where the block's items tell it without a second union:
// one dark group's straight area comes back from the engine as outlines that neither cross nor
// overlap, the definition's items are those outlines, and uniting them again gives back that
// area, whose box is theirs. Clear items take from corners, the chords of an area with arcs
// cross where it is thin, and outlines that reach the range's ends come back from the engine
// otherwise: for those the aperture unites its items itself.
const Box* knownAreaBox(const GbrApertureBlock& b)
{
    const Box& m = b.madeBox;
    if (b.groupsMade != 1 || b.clearMade || b.curvedMade || m.xmin > m.xmax)
        return nullptr;
    if (m.xmin <= -kGeomLimit || m.xmax >= kGeomLimit || m.ymin <= -kGeomLimit || m.ymax >= kGeomLimit)
        return nullptr;
    return &m;
}

void openBlock(Workspace* w, GbrParseContext* ctx, int32_t number)
{
    GbrRun* run = ctx->run;
    PlotState* ps = &run->plot;
    Layer* scratch = Layer_AppendNew(w->layers);
    if (!scratch)
        return;
    GbrApertureBlock b;
    b.number = number;
    b.outerLayer = run->attr.layer;
    b.scratch = scratch;
    b.outerPolarity = ctx->layerPolarity;
    b.outerDataMade = ps->dataMade;
    b.outerNamePending = ps->namePending;
    b.origin = Gbr_FileOrigin(run, w);
    b.items = Node_NewList();
    run->blocks.push_back(b);
    ctx->layerPolarity = 1;
    ps->namePending = 0;
    run->attr.layer = scratch;
}

// The innermost block becomes its D-code; the layer and polarity before it are in force again.
void closeBlock(GbrRun* run, Workspace* w, GbrParseContext* ctx)
{
    GbrApertureBlock b = run->blocks.back();
    run->blocks.pop_back();
    takeScratch(w, b);
    Plot_ForgetLastArea(&run->plot);
    run->attr.layer = b.outerLayer;
    Layer_Delete(w, w->layers, b.scratch);
    ctx->layerPolarity = b.outerPolarity;
    run->plot.dataMade = b.outerDataMade;
    run->plot.namePending = b.outerNamePending;
    Gbr_PutCustomAperture(w, ApBase_DcodeNumberToIndex(b.number), b.number, b.items, knownAreaBox(b));
    run->blockDcodes.push_back(b.number);
}

} // namespace

int Gbr_ParamAB(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    if (!w || !w->layers)
        return 0;
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    GbrBlockStatement ab;
    if (!Gbr_DecodeBlockStatement(c.p, c.reader, &ab))
        return 1;
    if (ab.opens) {
        if (!Dcode_IsValidDcode(Dcode_TableOf(w), ab.dcode))
            return kGbrReadBadDcode;
        openBlock(w, ctx, ab.dcode);
        return 0;
    }
    if (ctx->run->blocks.empty()) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeBlockNotOpen, nullptr);
        return 0;
    }
    closeBlock(ctx->run, w, ctx);
    return 0;
}

int Gbr_BlockPolarity(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    const int32_t polarity = Gbr_DecodeLayerPolarity(c.p, c.reader);
    GbrApertureBlock& b = ctx->run->blocks.back();
    if (polarity != b.polarity)
        takeScratch(w, b);
    b.polarity = polarity;
    ctx->layerPolarity = polarity;
    return 0;
}

void Gbr_CloseOpenBlocks(GbrRun* run, Workspace* w, GbrParseContext* ctx)
{
    if (run->blocks.empty())
        return;
    Gbr_Notice(w, kGbrOwnModule, kNoticeBlockUnclosed, nullptr);
    Gbr_Flush(run, w, ctx->srIndex);
    while (!run->blocks.empty())
        closeBlock(run, w, ctx);
}

bool Gbr_IsBlockDcode(const GbrRun* run, int32_t number)
{
    return std::find(run->blockDcodes.begin(), run->blockDcodes.end(), number) != run->blockDcodes.end();
}
