// Layer compare: settings, the run list, the tiled raster comparison and its operations.
#include "drc/lyr_compare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_check.h"
#include "drc/drc_run_lists.h"
#include "display/disp_rubber.h"
#include "drc/err_panel.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "platform/ui/ui_msgbox.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_draw.h"
#include "raster/ras_edge.h"
#include "raster/ras_mask.h"
#include "raster/ras_region.h"
#include "script/mac_query.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgCompare = 709;
constexpr const char* kRunRecord = "LYR_COMPARE_ERROR";
constexpr const char* kRunSection = "*LYR_COMPARE_ERROR";
constexpr const char* kRunEnd = "*LYR_COMPARE_ERROR_END";

// Points into the results store, so a change to the text changes the stored run list. Null without
// a store.
std::string* runText(Workspace* w)
{
    ErrStore* s = Err_Store(w);
    return s ? &s->runLists[kErrKindLayerCompare] : nullptr;
}

Layer* layerOf(Workspace* w, int32_t number) { return w ? Layer_Find(w->layers, number) : nullptr; }

std::string labelOf(const Layer* layer)
{
    char text[96] = {};
    if (layer)
        Layer_FormatLabel(layer, text, sizeof text);
    return text;
}

// The five bitmaps, edge tables and masks of one comparison.
struct CompareRun {
    // LyrCmp_CompareArea fills the first five members by position, so their order matters.
    Workspace* w;
    Layer* first;
    Layer* second;
    int32_t key;
    int32_t errorPixels;
    // a and b receive one tile of each layer; a then holds the differences and b one region of
    // them. The larger g, h and k hold that region, its erosion and the dilated result.
    RasterBitmap* a = nullptr;
    RasterBitmap* b = nullptr;
    RasterBitmap* g = nullptr;
    RasterBitmap* h = nullptr;
    RasterBitmap* k = nullptr;
    EdgeTable* firstTables = nullptr;
    EdgeTable* secondTables = nullptr;
    ApertureMask* masks = nullptr;
    ApertureMask* element = nullptr;

    // Releases the working data on every return from LyrCmp_CompareArea, including the early ones
    // where only part of it was made.
    ~CompareRun()
    {
        Ras_FreeMask(&element);
        Ras_FreeApertureMaskList(&masks);
        Ras_FreeEdgeTableList(&firstTables);
        Ras_FreeEdgeTableList(&secondTables);
        for (RasterBitmap** bm : {&a, &b, &g, &h, &k})
            Ras_FreeBitmap(bm);
    }
};

// Compares one tile and returns the sum of what the results store answered for its regions; 0 if
// either layer cannot be drawn.
int compareTile(CompareRun* r, Box tile)
{
    LyrCmpState* s = LyrCmp_State(r->w);
    // Added in 64 bits because two large coordinates, say 2000000000 each, overflow 32 bits before
    // the halving.
    const int32_t cx = int32_t((int64_t{tile.xmin} + tile.xmax) / 2);
    const int32_t cy = int32_t((int64_t{tile.ymin} + tile.ymax) / 2);
    for (RasterBitmap* bm : {r->a, r->b, r->g, r->h, r->k})
        Ras_CentreAt(bm, cx, cy);
    if (!Ras_DrawLayer(r->w, r->a, &r->masks, r->firstTables, r->first) ||
        !Ras_DrawLayer(r->w, r->b, &r->masks, r->secondTables, r->second))
        return 0;
    // Afterwards a has a pixel set only where exactly one of the layers has it, and b is free as
    // scratch space.
    Ras_Xor(r->a, r->b);
    int count = 0;
    RasPoint at{};
    const int32_t e = r->errorPixels;
    // Looks for blocks of the error size only, so a thinner difference is not even taken out for
    // opening. Each region found is moved out of a into b, which is what brings the loop to its
    // end.
    while (Ras_FindBlock(r->a, e, e, &at)) {
        RasPoint lo{}, hi{};
        Ras_ClearBitmap(r->b);
        if (!Ras_MoveRegion(r->a, r->b, at.x, at.y, &lo, &hi))
            break;
        Ras_ClearBitmap(r->g);
        Ras_PasteCentred(r->g, r->b);
        // Opening by the round element: parts narrower than the error size vanish.
        if (!Ras_Erode(r->h, r->g, r->element) || !Ras_Dilate(r->k, r->h, r->element))
            break;
        RasPoint seed{};
        // Opening can split one region: two blobs joined by a one-pixel neck come out as two and
        // are recorded separately. Each piece is cleared from k once measured, so the search moves
        // on to the next.
        while (Ras_FindFirstSet(r->k, &seed)) {
            if (!Ras_ClearRegion(r->k, seed.x, seed.y, &lo, &hi))
                break;
            GeomPoint ll = Ras_PixelToWorld(r->k, lo.x, lo.y), ur = Ras_PixelToWorld(r->k, hi.x, hi.y);
            count += Err_AddResultByOverlap(r->w, Err_OnLayer(r->first), r->key, 0, 0, ll.x, ur.y, ur.x, ll.y, 1);
            Disp_InvertRect(r->w, ll.x, ur.y, ur.x, ll.y);
            // The flag falls for every region that survives the opening, even when the store
            // answers 0 for it, so a count of 0 does not by itself mean that the layers are the
            // same.
            if (s)
                s->layersSame = 0;
        }
    }
    return count;
}

void showCount(Workspace* w, int count, const Layer* first, const Layer* second)
{
    // No box while the command is marked busy.
    if (w && w->command && w->command->busy)
        return;
    char text[320];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgCompare, 4), count, labelOf(first).c_str(),
                          labelOf(second).c_str()) < 0)
        return;
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgCompare, 5), kMbOk | kMbIconInformation);
}

// Shared by both operations. The answer is -1 without state or when a layer is missing, and
// otherwise the count, which may be 0.
int compareLayers(Workspace* w, bool window)
{
    LyrCmpState* s = LyrCmp_State(w);
    Layer* first = s ? layerOf(w, s->first) : nullptr;
    Layer* second = s ? layerOf(w, s->second) : nullptr;
    if (!first || !second)
        return -1;
    // Starts as "same"; compareTile clears it at the first surviving difference.
    s->layersSame = 1;
    // Starts inside out, with the minimum at the upper limit and the maximum at the lower, so the
    // first extents replace it. If neither layer adds any, it stays inverted and
    // LyrCmp_CompareArea returns 0.
    Box area{kGeomLimit, -kGeomLimit, -kGeomLimit, kGeomLimit};
    Ext_OfLayer(w, first, &area, nullptr);
    Ext_OfLayer(w, second, &area, nullptr);
    if (window)
        area = LyrCmp_ClipToWindow(area, s->corner1, s->corner2);
    const int count = LyrCmp_CompareArea(w, s->first, s->second, area);
    if (count)
        s->found = 1;
    showCount(w, count, first, second);
    return count;
}

void queryLayersSame(Workspace* w, BasValue* r) { Bas_SetLong(r, LyrCmp_LayersSame(w)); }

// Serves both parameter operations. Only kOpLayerCompareParams1 has a fifth argument; the other
// passes index 0, which means 2 pixels.
uint8_t opParams(Workspace* w, const CmdOpCall& c)
{
    LyrCmp_SetParamsOp(w, c.a[0], c.a[1], c.a[2], c.a[3], c.op == kOpLayerCompareParams1 ? c.a[4] : 0);
    return 1;
}

} // namespace

LyrCmpState* LyrCmp_State(Workspace* w)
{
    DrcRunState* run = DrcRun_State(w);
    return run ? &run->layerCompare : nullptr;
}

void LyrCmp_ResetChecks(Workspace* w)
{
    if (LyrCmpState* s = LyrCmp_State(w)) {
        s->armed = 1;
        s->layersSame = 1;
    }
}

int32_t LyrCmp_ErrorPixels(int32_t errorIndex)
{
    constexpr int32_t kSizes[] = {2, 4, 8, 16};
    return errorIndex >= 0 && errorIndex < 4 ? kSizes[errorIndex] : 2;
}

void LyrCmp_SetParamsOp(Workspace* w, int32_t first, int32_t second, int32_t accuracy, int32_t deleteOld,
                        int32_t errorIndex)
{
    LyrCmpState* s = LyrCmp_State(w);
    if (!s)
        return;
    s->first = first;
    s->second = second;
    // Integer halving: accuracy 5 gives 2, and accuracy 1 gives 0, with which LyrCmp_CompareArea
    // does nothing.
    s->pixelSize = accuracy / 2;
    s->deleteOld = deleteOld;
    s->errorPixels = LyrCmp_ErrorPixels(errorIndex);
}

int32_t LyrCmp_RunKey(Workspace* w, int32_t secondLayer, int32_t pixelSize)
{
    return DrcRuns_KeyFor(runText(w), DrcRunKeywords{kRunSection, kRunRecord, kRunEnd}, secondLayer, pixelSize);
}

int32_t LyrCmp_SecondLayer(Workspace* w, int32_t key) { return Err_RunListLayer(w, kErrKindLayerCompare, key); }

void LyrCmp_FreeRuns(Workspace* w)
{
    if (std::string* text = runText(w))
        text->clear();
}

// Without an overlap the box comes out inverted: extents 0 to 100 and a window from 200 to 300
// give xmin 200 and xmax 100, which LyrCmp_CompareArea rejects.
Box LyrCmp_ClipToWindow(Box extents, GeomPoint a, GeomPoint b)
{
    return Box{std::max(extents.xmin, std::min(a.x, b.x)), std::min(extents.ymax, std::max(a.y, b.y)),
               std::min(extents.xmax, std::max(a.x, b.x)), std::max(extents.ymin, std::min(a.y, b.y))};
}

int LyrCmp_CompareArea(Workspace* w, int32_t firstNumber, int32_t secondNumber, Box area)
{
    LyrCmpState* s = LyrCmp_State(w);
    CompareRun r{w, layerOf(w, firstNumber), layerOf(w, secondNumber), 0, s ? s->errorPixels : 2};
    if (!s || !r.first || !r.second || s->pixelSize <= 0 || area.xmax < area.xmin || area.ymax < area.ymin)
        return 0;
    const int32_t p = s->pixelSize;
    const int64_t width = int64_t{area.xmax} - area.xmin, height = int64_t{area.ymax} - area.ymin;
    const int64_t side = int64_t{p} * kLyrCmpTilePixels;
    // The added 1 keeps each tile below the pixel limit. With pixel size 10 a side is 20480; a
    // width of 50000 gives 50000 / 20480 + 1 = 3 columns of 16666, and a width of exactly 20480
    // gives 2 of 10240.
    const int64_t rows = height / side + 1, columns = width / side + 1;
    const int32_t tileH = int32_t(height / rows), tileW = int32_t(width / columns);
    // Room around the tile for eroding and dilating regions that touch its edge.
    const int32_t margin = 2 * r.errorPixels * p;
    Box inner{};
    // Drawn by exclusive-or, so the same call again erases the frame; any return added after this
    // line has to repeat it.
    Disp_XorRect(w, area.xmin, area.ymax, area.xmax, area.ymin);
    const bool made = Ras_NewBitmap(&r.a, p, tileW, tileH) == kRasOk && Ras_NewLike(&r.b, r.a) == kRasOk &&
                      Ras_NewWithMargin(&r.g, r.a, margin, &inner) == kRasOk && Ras_NewLike(&r.h, r.g) == kRasOk &&
                      Ras_NewLike(&r.k, r.g) == kRasOk;
    if (!made) {
        Disp_XorRect(w, area.xmin, area.ymax, area.xmax, area.ymin);
        return 0;
    }
    // Old results go only once the bitmaps exist, so running out of memory leaves them in place,
    // and before any new result is added.
    if (s->deleteOld)
        Err_DeleteCurrentKindOnLayer(w, Err_OnLayer(r.first));
    // Needed before the first tile, because each result is stored with this key.
    r.key = LyrCmp_RunKey(w, secondNumber, p);
    char title[240];
    if (Str_FormatChecked(title, sizeof title, Msg_GetText(kMsgCompare, 3), labelOf(r.first).c_str(),
                          labelOf(r.second).c_str()) < 0)
        title[0] = '\0';
    Meter_Update(title, 0);
    int count = 0;
    if (Ras_BuildEdgeTables(w, r.first, p, r.a->adjust, &r.firstTables, nullptr) == kRasOk &&
        Ras_BuildEdgeTables(w, r.second, p, r.b->adjust, &r.secondTables, nullptr) == kRasOk &&
        (r.element = Ras_MaskForTempAperture(w, r.g, r.errorPixels * p, kRasTempRound)) != nullptr) {
        // A tile size is 0 only when the area has no width or height; the count is then taken as 1
        // to avoid dividing by zero.
        const int64_t across = tileW > 0 ? width / tileW : 1, down = tileH > 0 ? height / tileH : 1;
        const int64_t total = std::max<int64_t>(1, across * down);
        int64_t done = 0;
        bool go = true;
        // The positions are 64-bit so that adding a tile near the coordinate limit cannot
        // overflow. With a zero tile size the step of at least 1 and the breaks below give a
        // single pass.
        for (int64_t bottom = area.ymin; go && bottom + tileH <= area.ymax; bottom += std::max(tileH, 1)) {
            for (int64_t left = area.xmin; go && left + tileW <= area.xmax; left += std::max(tileW, 1)) {
                // The meter shows the tiles already done, 3 of 12 being 25 percent. An answer of 0
                // stops the run, but only after the current tile has been compared.
                go = Meter_Update(nullptr, int(std::min<int64_t>(100, 100 * done / total))) != 0;
                count += compareTile(&r, Box{int32_t(left), int32_t(bottom + tileH), int32_t(left + tileW),
                                             int32_t(bottom)});
                ++done;
                if (tileW <= 0)
                    break;
            }
            if (tileH <= 0)
                break;
        }
    }
    // Reached after a full run, a stopped one and failed edge tables alike.
    Meter_Update(nullptr, -1);
    Disp_XorRect(w, area.xmin, area.ymax, area.xmax, area.ymin);
    return count;
}

int LyrCmp_CompareLayerOp(Workspace* w) { return compareLayers(w, false); }

// Uses corner1 and corner2 from the state, which must be set beforehand; LyrCmp_SetParamsOp does
// not touch them.
int LyrCmp_CompareWindowOp(Workspace* w) { return compareLayers(w, true); }

int LyrCmp_LayersSame(Workspace* w)
{
    LyrCmpState* s = LyrCmp_State(w);
    return s ? s->layersSame : 1;
}

// The compare operations report success for any count from 0 up, so finding no difference is not a
// failure; only -1 is. The new-design hook makes each new design start with the flag at "same".
void LyrCmp_Register()
{
    Cmd_RegisterOp(kOpLayerCompareParams, opParams);
    Cmd_RegisterOp(kOpLayerCompareParams1, opParams);
    Cmd_RegisterOp(kOpLayerCompareLayer, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        return LyrCmp_CompareLayerOp(w) >= 0 ? 1 : 0;
    });
    Cmd_RegisterOp(kOpLayerCompareWindow, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        return LyrCmp_CompareWindowOp(w) >= 0 ? 1 : 0;
    });
    Mac_SetQueryHandler("comparelayersame!", queryLayersSame);
    Ws_AddNewDesignHook(LyrCmp_ResetChecks);
    LyrCmp_RegisterCommand();
}
