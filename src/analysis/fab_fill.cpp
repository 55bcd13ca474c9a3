// Filling the analysis database from design layers, and the operations on filled layers.
#include "analysis/fab_fill.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_items.h"
#include "analysis/fab_results.h"
#include "analysis/fab_section.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "journal/undo_journal.h"
#include "model/cmpst.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

// Copies design layers, or windows of them, into the analysis database and then merges, grows,
// inverts or combines the result. Layer and composite fills share one helper that steps over a
// layer's objects and then its pads, passing each to the converters under the target's database
// layer number. A titled fill counts the same walks beforehand to drive the meter, and a cancel
// ends it with -1. Composites fill each member layer under its own number and then add it to, or
// subtract it from, a separate composite layer. The follow-up operations work on what the database
// layer holds at that moment, so filling comes first.
constexpr int kMsgFabAnalysis = 855;

// The meter of one driver: objects counted before the walk, 100 per object stepped.
struct Progress {
    // While this is off, step() succeeds without touching the meter, so a fill without a title
    // cannot be cancelled.
    bool on = false;
    int64_t count = 0;
    int64_t done = 0;

    bool step()
    {
        // Adding 100 per object makes done / count a percentage at once: 50 objects of 250 give
        // 5000 / 250 = 20. The divisor is at least 1 for an empty count, the result is capped at
        // 100, and false means the meter asked to stop.
        done += 100;
        return !on || Meter_Update(nullptr, int(std::min<int64_t>(done / std::max<int64_t>(count, 1), 100))) != 0;
    }
};

bool titled(const char* title) { return title && !Str_IsBlank(title); }

// Counts the objects and pad flashes the walk will step over.
int64_t countWalk(Workspace* w, Layer* layer, const Box* window)
{
    // These walks and their window must match those of walkLayer, or the meter would reach 100 too
    // early or stop short of it.
    int64_t n = 0;
    ObjWalk* ow = nullptr;
    ObjHit oh{};
    for (int rc = window ? Walk_ObjFirstInWindow(w, layer, &ow, &oh, window->xmin, window->ymax, window->xmax, window->ymin)
                         : Walk_ObjFirst(w, layer, &ow, &oh);
         rc == kWalkFound; rc = window ? Walk_ObjNextInWindow(w, ow, &oh) : Walk_ObjNext(w, ow, &oh))
        ++n;
    PadWalk* pw = nullptr;
    PadHit ph{};
    for (int rc = window ? Walk_PadFirstInWindow(w, layer, &pw, &ph, window->xmin, window->ymax, window->xmax, window->ymin)
                         : Walk_PadFirst(w, layer, &pw, &ph);
         rc == kWalkFound; rc = window ? Walk_PadNextInWindow(w, pw, &ph) : Walk_PadNext(w, pw, &ph))
        ++n;
    return n;
}

// The layer walk of every driver; false when cancelled.
// The pad that a swapping fill draws with another aperture.
struct PadSwap {
    int32_t x, y, from, to;
    int32_t apertureAt(const PadHit& ph) const
    {
        // The tolerance holds on each axis by itself: for a swap at (1000, 2000) a pad at (1001,
        // 1999) is replaced, one at (1002, 2000) is not. A pad with another aperture keeps its own
        // even at the exact spot.
        return ph.aperture == from && std::abs(ph.x - x) <= 1 && std::abs(ph.y - y) <= 1 ? to : ph.aperture;
    }
};

// `into`: the layer whose database layer receives the objects (null: the layer itself).
bool walkLayer(Workspace* w, Layer* layer, const Box* window, bool copper, bool thermals, Progress& progress,
               int64_t* copied, Layer* into = nullptr, const PadSwap* swap = nullptr)
{
    Layer* target = into ? into : layer;
    // The objects are read from `layer`, but their database number and the layer given for
    // thermals follow the target, so a copy into another layer leaves the source's database layer
    // alone.
    const int32_t dbLayer = Fab_LayerNumber(target);
    const DcodeTable* table = Dcode_TableOf(w);
    ObjWalk* ow = nullptr;
    ObjHit oh{};
    int rc = window ? Walk_ObjFirstInWindow(w, layer, &ow, &oh, window->xmin, window->ymax, window->xmax, window->ymin)
                    : Walk_ObjFirst(w, layer, &ow, &oh);
    for (; rc == kWalkFound; rc = window ? Walk_ObjNextInWindow(w, ow, &oh) : Walk_ObjNext(w, ow, &oh)) {
        if (copper)
            Fab_AddWalkObject(w, ow, &oh, dbLayer, 0);
        else
            Fab_AddMaskWalkObject(w, ow, &oh, dbLayer, 0);
        ++*copied;
        if (!progress.step()) {
            // A walk left before its end is freed by hand, here and for the pads below. The object
            // just copied is already counted and stays in the database.
            Walk_ObjFree(ow);
            return false;
        }
    }
    PadWalk* pw = nullptr;
    PadHit ph{};
    rc = window ? Walk_PadFirstInWindow(w, layer, &pw, &ph, window->xmin, window->ymax, window->xmax, window->ymin)
                : Walk_PadFirst(w, layer, &pw, &ph);
    for (; rc == kWalkFound; rc = window ? Walk_PadNextInWindow(w, pw, &ph) : Walk_PadNext(w, pw, &ph)) {
        // The flash and its thermal must use the same aperture, so the swap is resolved once,
        // before both.
        const int32_t aperture = swap ? swap->apertureAt(ph) : ph.aperture;
        Fab_AddFlash(dbLayer, aperture, ph.x, ph.y, table, copper ? 1 : 0);
        if (copper)
            Fab_AddPadThermal(w, target, ph.x, ph.y, aperture, thermals);
        ++*copied;
        if (!progress.step()) {
            Walk_PadFree(pw);
            return false;
        }
    }
    return true;
}

int32_t addLayer(Workspace* w, Layer* layer, const Box* window, bool copper, bool thermals, const char* title,
                 int32_t* count)
{
    Box grown{};
    // A pad centred outside the window can still reach into it, so the walk covers the window
    // widened by the largest aperture size in use on the layer.
    if (window)
        grown = Geom_BoxGrown(*window, Dcode_MaxUsedApertureSize(w, layer));
    Progress progress;
    progress.on = titled(title);
    if (progress.on) {
        // A meter that is still open is closed first, so that this fill starts its own at 0.
        if (Meter_IsOpen())
            Meter_Close();
        Meter_Update(title, 0);
        progress.count = countWalk(w, layer, window ? &grown : nullptr);
    }
    int64_t copied = 0;
    const bool done = walkLayer(w, layer, window ? &grown : nullptr, copper, thermals, progress, &copied);
    if (progress.on)
        Meter_Update(nullptr, -1);
    // The count is written after a cancel too, and then holds the objects copied up to that point.
    if (count)
        *count = int32_t(std::min<int64_t>(copied, INT32_MAX));
    return done ? Fab_LayerNumber(layer) : -1;
}

void noticeOf(Workspace* w, const char* label)
{
    const char* format = Msg_GetText(kMsgFabAnalysis, 6);
    char text[512];
    // A missing or empty catalogue text falls back to the bare label. The finished text is passed
    // on as an argument of "%s", so a percent sign in a label is not taken for a format.
    std::snprintf(text, sizeof text, format && *format ? format : "%s", label ? label : "");
    Meter_ShowNotice(w, "%s", text);
}

int32_t addComposite(Workspace* w, const Composite* c, const Box* window, int32_t margin, const char* title)
{
    Box grown{};
    // The member layers share one window, so it is widened by the largest size in the whole
    // aperture table rather than by that of a single layer.
    if (window)
        grown = Geom_BoxGrown(*window, Dcode_LargestSize(Dcode_TableOf(w)));
    Progress progress;
    progress.on = titled(title);
    if (progress.on) {
        Meter_Update(title, 0);
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer)
                progress.count += countWalk(w, e->layer, window ? &grown : nullptr);
    }
    const int32_t compositeLayer = Fab_CreateCompositeLayer(w, c->number);
    int32_t result = compositeLayer;
    if (compositeLayer != -1) {
        // The background goes in before the members, because a member with negative polarity can
        // only cut away what is already in the composite. The margin applies only when the whole
        // composite is filled.
        Fab_AddCompositeBackground(w, c, window ? 0 : margin);
        int64_t copied = 0;
        for (const CompositeEntry* e = c->first; e; e = e->next) {
            if (!e->layer)
                continue;
            if (!walkLayer(w, e->layer, window ? &grown : nullptr, true, false, progress, &copied)) {
                // The layer being copied at a cancel is not combined into the composite; those
                // before it already are.
                result = -1;
                break;
            }
            Fab_AddLayerToComposite(w, compositeLayer, Fab_LayerNumber(e->layer), Cmpst_EntryGetPolarity(e));
        }
    }
    if (progress.on)
        Meter_Update(nullptr, -1);
    return result;
}

// The thermal argument of a fill is the clearance percent of the templates it makes.
void setThermalClearance(int thermals)
{
    // Zero leaves the section's present clearance unchanged. The value is set before the walk
    // because the walk makes the thermals.
    if (FabSection* s = thermals ? Fab_DefaultSection() : nullptr)
        s->SetThermalClearance(thermals);
}

} // namespace

int32_t Fab_AddLayerWindow(Workspace* w, Layer* layer, const Box& window, int thermals, const char* title)
{
    setThermalClearance(thermals);
    return addLayer(w, layer, &window, true, thermals != 0, title, nullptr);
}

int32_t Fab_AddLayerWindowSwapPad(Workspace* w, Layer* layer, Layer* into, const Box& window, int32_t x, int32_t y,
                                  int32_t from, int32_t to, int thermals)
{
    if (!into)
        return -1;
    setThermalClearance(thermals);
    // This meter is never switched on, so the walk always runs to its end.
    Progress progress;
    int64_t copied = 0;
    const PadSwap swap{x, y, from, to};
    const Box grown = Geom_BoxGrown(window, Dcode_MaxUsedApertureSize(w, layer));
    return walkLayer(w, layer, &grown, true, thermals != 0, progress, &copied, into, &swap) ? Fab_LayerNumber(into)
                                                                                               : -1;
}

int32_t Fab_AddLayer(Workspace* w, Layer* layer, int thermals, const char* title, int32_t* count)
{
    setThermalClearance(thermals);
    return addLayer(w, layer, nullptr, true, thermals != 0, title, count);
}

int32_t Fab_AddMaskLayerWindow(Workspace* w, Layer* layer, const Box& window, const char* title)
{
    return addLayer(w, layer, &window, false, false, title, nullptr);
}

int32_t Fab_AddMaskLayer(Workspace* w, Layer* layer, const char* title)
{
    return addLayer(w, layer, nullptr, false, false, title, nullptr);
}

int Fab_AddPadThermal(Workspace* w, Layer* layer, int32_t x, int32_t y, int32_t aperture, int thermals)
{
    if (!thermals)
        return 1;
    // The template is looked up by aperture and layer together, so the same aperture can have one
    // on this layer and none on another.
    const int32_t id = Dcode_LayerCache(Dcode_TableOf(w), aperture, layer);
    if (id == -1)
        return 0;
    Fab_AddThermal(id, layer, x, y);
    return 1;
}

int Fab_AddNcDrills(Workspace* w, Layer* target, Layer* nc, int panel)
{
    (void)w;
    if (!target || !nc || !nc->ncElements)
        return 0;
    int added = 0;
    const int32_t dbLayer = Fab_LayerNumber(target);
    for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next) {
        if (e->type != kNcPlatedDrill || int(e->panel) != panel)
            continue;
        const NcTool* tool = Nc_FindTool(nc->ncTable, e->tool);
        // A tool that is not found, or has no positive size, gives radius 0, and its hits still
        // count as added. The halving drops an odd unit: size 101 gives radius 50.
        const int32_t size = tool && tool->size > 0 ? tool->size : 0;
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
            const GeomPoint at = Nc_GetPointPos(p);
            Fab_AddCircleFlash(dbLayer, at.x, at.y, size / 2, 1);
            added = 1;
        }
    }
    return added;
}

// The offset keeps composites clear of the design layers: with 12 as the highest layer number,
// composite 3 becomes 3 + 12 + 100 = 115. The id shifts when the highest number changes, so it
// should not be kept across a change of the layer list.
int32_t Fab_CompositeId(Workspace* w, int32_t number) { return number + Layer_MaxNumber(w->layers) + 100; }

int32_t Fab_CreateCompositeLayer(Workspace* w, int32_t number)
{
    FabSection* s = Fab_DefaultSection();
    return s ? s->CreateCompositeLayer(Fab_CompositeId(w, number)) : -1;
}

void Fab_AddCompositeBackground(Workspace* w, const Composite* composite, int32_t margin)
{
    FabSection* s = Fab_DefaultSection();
    Box box{};
    if (!s || Cmpst_GetBackground(composite) != 1 || !Ext_OfLayerList(w, composite, &box))
        return;
    // The margin is in design units, so the box is grown before it is converted.
    SYS_Box db = Fab_BoxToDb(Geom_BoxGrown(box, margin));
    s->Create(&db, Fab_CreateCompositeLayer(w, composite->number), 1);
}

void Fab_AddLayerToComposite(Workspace*, int32_t compositeLayer, int32_t dbLayer, int32_t polarity)
{
    FabSection* s = Fab_DefaultSection();
    if (!s)
        return;
    // Only -1 subtracts; every other polarity value adds.
    if (polarity == -1)
        s->SubtractLayer(compositeLayer, dbLayer, 1);
    else
        s->AddLayer(compositeLayer, dbLayer, 1);
}

int32_t Fab_AddCompositeWindow(Workspace* w, const Composite* composite, const Box& window, const char* title)
{
    return composite ? addComposite(w, composite, &window, 0, title) : -1;
}

int32_t Fab_AddComposite(Workspace* w, const Composite* composite, int32_t margin, const char* title)
{
    return composite ? addComposite(w, composite, nullptr, margin, title) : -1;
}

void Fab_NoticeLayer(Workspace* w, const Layer* layer)
{
    char label[128] = "";
    Layer_FormatLabel(layer, label, sizeof label);
    noticeOf(w, label);
}

void Fab_HideNotice(Workspace* w) { Meter_HideNotice(w); }

void Fab_MergeLayer(Workspace* w, Layer* layer)
{
    Fab_NoticeLayer(w, layer);
    if (FabSection* s = Fab_DefaultSection())
        s->Merge(Fab_LayerNumber(layer), 1);
    Fab_HideNotice(w);
}

void Fab_ExpandLayer(Layer* layer, int32_t d1, int32_t d2)
{
    FabSection* s = Fab_DefaultSection();
    if (layer && s)
        s->Expand(Fab_LayerNumber(layer), 1, Fab_ToDb(d1), Fab_ToDb(d2), 0);
}

SList* Fab_LayerAreaWithDrills(Workspace* w, Layer* layer, Layer* ncA, Layer* ncB, const char* title, int panel)
{
    FabSection* s = Fab_DefaultSection();
    if (!s || !layer)
        return nullptr;
    // The tag is popped at the single exit below. The early return stands before the push, so the
    // two stay paired.
    Undo_PushTag(w, 0);
    SList* items = Node_NewList();
    const bool meter = titled(title);
    if (meter)
        Meter_Update(title, 0);
    // The minima start above the maxima, so the box stays inverted if no layer gives it an extent,
    // and the test below then skips the inversion.
    Box box{715000000, -715000000, -715000000, 715000000}; // the empty box
    Ext_OfLayer(w, layer, &box, nullptr);
    for (Layer* nc : {ncA, ncB})
        if (nc)
            Ext_OfLayer(w, nc, &box, nullptr);
    const int32_t dbLayer = Fab_LayerNumber(layer);
    if (box.xmin < box.xmax && box.ymin < box.ymax) {
        SYS_Box db = Fab_BoxToDb(box);
        s->Create(&db, dbLayer, 1);
    }
    int drilled = 0;
    // The drill discs go in after the inversion; added earlier, they would be inverted with the
    // rest of the copper. The |= lets both NC layers be processed even when the first has already
    // added hits.
    for (Layer* nc : {ncA, ncB})
        if (nc)
            drilled |= Fab_AddNcDrills(w, layer, nc, panel);
    if (drilled)
        s->Merge(dbLayer, 1);
    // A conversion that stops early gives up the whole list, so a caller never receives part of an
    // area.
    if (items && !Fab_DbLayerToItems(layer, dbLayer, items, kPolyType2, meter ? title : nullptr, Fab_PrefArcDeviation())) {
        Item_FreeList(items);
        items = nullptr;
    }
    if (meter)
        Meter_Update(nullptr, -1);
    Undo_PopTag(w);
    if (items && items->count == 0) {
        Item_FreeList(items);
        items = nullptr;
    }
    return items;
}

SList* Fab_NetLayerArea(Workspace* w, Layer* layer, Layer* ncA, Layer* ncB, const char* title, int panel)
{
    if (Fab_AddLayer(w, layer, 0, title, nullptr) == -1)
        return nullptr;
    Fab_MergeLayer(w, layer);
    // The copper is grown before it is inverted, by 3 design units, which are 9 database units.
    // Merging comes first, so that the growth works on united shapes and not on single strokes and
    // pads.
    Fab_ExpandLayer(layer, 3, 0);
    return Fab_LayerAreaWithDrills(w, layer, ncA, ncB, title, panel);
}
