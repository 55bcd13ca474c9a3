// Find-or-add of padstacks and apertures, their rotation, drill tools and surface pads.
#include "translators/cadcore/cadx_padstack.h"

#include <cmath>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/xf_point.h"
#include "ncdata/nc_tool_table.h"
#include "translators/cadcore/cadx_geom.h"

namespace {

// Lets translators give pins other pads without altering records that other pins share. The wanted
// content is built in a scratch padstack or a cloned aperture, looked up in the workspace's table,
// and stored there only when no equal record exists. Turning a component runs from its pins to
// their padstacks and on to each pad's aperture, and the resulting references are written back to
// the pins. A failed lookup or a full table shows as null or as the unchanged input, depending on
// the function. Two further passes reduce drill-less, one-sided padstacks to single-aperture pins.
constexpr int kMsgCadImportFinish = 225;
constexpr int kMsgCadCommands = 332;

constexpr double kNoAngle = 0.001;
constexpr const char* kDrillTableName = kCadxPadstackDrillTable;
constexpr int32_t kDrillToolType = 3;

// A working padstack outside the table, freed with its pads when it goes.
struct WorkPadstack {
    Padstack p {};
    WorkPadstack() { Pstk_InitEmpty(&p); }
    ~WorkPadstack() { Pstk_Free(&p); }
    // Two copies would point at the same pads and free them twice, so copying is barred.
    WorkPadstack(const WorkPadstack&) = delete;
    WorkPadstack& operator=(const WorkPadstack&) = delete;
};

// The table's record equal to the work, else a free record filled with it; null when none is free.
Padstack* equalOrFree(Workspace* w, const Padstack* work, bool autoName)
{
    PadstackList* table = Pstk_Table(w);
    if (Padstack* equal = Pstk_FindEqual(table, work))
        return equal;
    Padstack* slot = Pstk_FindFreeSlot(table);
    if (!slot)
        return nullptr;
    Pstk_Copy(slot, work);
    // The name comes after the copy, which brings the work's own name; without autoName that name
    // stays.
    if (autoName)
        Pstk_AutoName(w, slot);
    // Until it is marked used, the record still counts as free and a later search could hand it
    // out again.
    Pstk_SetUsed(slot, 1);
    return slot;
}

void surfacePin(Pin* pin)
{
    int32_t top = -1;
    int32_t bottom = -1;
    if (pin->kind != kPinPadstack || !pin->padstack || !Cadx_SurfacePadOfPadstack(pin->padstack, &top, &bottom))
        return;
    // A padstack without any top or bottom pad also counts as a surface pad; converting it would
    // leave the pin with aperture -1 and no padstack.
    if (top == -1 && bottom == -1)
        return;
    pin->kind = kPinSinglePad;
    // With top -1 and bottom 12 the pin gets aperture 12 on side 1; with top 7 it gets 7 on side
    // 0.
    pin->aperture = top != -1 ? top : bottom;
    pin->side = top != -1 ? 0 : 1;
    pin->padstack = nullptr;
}

// The padstack's pads on layers other than copper, as free flashes at the pin.
void padsToFlashes(Workspace* w, const PlacedComp* c, const Pin* pin)
{
    GeomPoint at {pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    const bool mirrored = !Comp_IsUnmirroredCode(Comp_GetMirror(c));
    for (const PadstackPad* pad = pin->padstack->firstPad; pad; pad = pad->next) {
        if (pad->aperture == -1 || !pad->layer || Cadx_IsCopperType(pad->layer->type))
            continue;
        // A mirrored component's pads lie on the opposite side's layers. A layer without a partner
        // keeps its flash, as the creation below falls back to the pad's own layer.
        Layer* layer = mirrored ? Layer_GetPairedLayer(w, pad->layer) : pad->layer;
        Node_Create(w, Node_EditorList(w, nullptr), at.x, at.y, layer ? layer : pad->layer, pad->aperture, nullptr, 1);
    }
}

// Library parts come with a null component: their pins are converted, but no flashes are made,
// since there is no placement to put them at.
void pinsToApertures(PinList* pins, Workspace* w, const PlacedComp* c)
{
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        int32_t top = -1;
        int32_t bottom = -1;
        // The flashes must come before surfacePin, which clears the padstack they are read from.
        // The test matches surfacePin's own, so only pins about to be converted shed flashes; the
        // others still hold those pads in their padstack.
        if (c && pin->kind == kPinPadstack && pin->padstack &&
            Cadx_SurfacePadOfPadstack(pin->padstack, &top, &bottom) && (top != -1 || bottom != -1))
            padsToFlashes(w, c, pin);
        surfacePin(pin);
    }
}

// Compares layer numbers pairwise in list order, a member without a layer counting as -1.
// Positions are not compared, and lists of different length differ.
bool sameMembers(const LayerSet* a, const LayerSet* b)
{
    const LayerSetMember* m = a->first;
    const LayerSetMember* n = b->first;
    for (; m && n; m = m->next, n = n->next)
        if ((m->layer ? m->layer->number : -1) != (n->layer ? n->layer->number : -1))
            return false;
    return !m && !n;
}

} // namespace

LayerSet* Cadx_FindOrAddLayerSet(Workspace* w, LayerSet* set)
{
    DesignData* d = Dsn_Of(w);
    if (!set || !d)
        return nullptr;
    // The given set is passed over in case it is in the design's list itself: it would match
    // itself and be returned after being freed.
    for (LayerSet* s = d->layerSets.first; s; s = s->next)
        if (s != set && s->type == set->type && s->drillLayer == set->drillLayer && sameMembers(s, set)) {
            LSet_Free(set);
            return s;
        }
    LayerSet* made = LSet_GetOrCreate(&d->layerSets, LSet_FirstFreeNumber(&d->layerSets));
    if (made) {
        made->type = set->type;
        made->drillLayer = set->drillLayer;
        for (const LayerSetMember* m = set->first; m; m = m->next)
            LSet_SetMember(made, m->position, m->layer);
    }
    // Freed only now, because the loop above still reads its members.
    LSet_Free(set);
    return made;
}

// Angles are expected between 0 and 360: 359.9995 counts as none, but -360 does not, being 720
// away from 360.
bool Cadx_IsNoAngle(double degrees)
{
    return std::fabs(degrees) <= kNoAngle || std::fabs(degrees - 360.0) <= kNoAngle;
}

// Example: a pad at 30 degrees on a component turned by 90 ends at 120 unmirrored, at -30 + 90 =
// 60 with code 1, and at 150 + 90 = 240 with code 2.
int32_t Cadx_RotateAperture(Workspace* w, int32_t index, double angle, int mirror)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!table || !Dcode_IsValidIndex(table, index))
        return index;
    // Other pads may use this D-code, so the changes are made on a clone that is deleted once the
    // table has been asked.
    Aperture* copy = Ap_Clone(Dcode_GetAperture(table, index));
    if (!copy)
        return index;
    // The pad is mirrored about the axis its pin's offset is (code 1 negates y, 2 negates x), its
    // own turn with it, and then turned with the component: a rectangle at r in the part lies at
    // angle - r on the bottom, and a custom outline flips across the pins' axis, not the other.
    if (mirror)
        Ap_MirrorAcross(copy, w, mirror == 2);
    Ap_SetRotation(copy, XfPoint_NormalizeAngle(Ap_GetRotation(copy) + angle));
    const int32_t found = Dcode_FindOrAdd(table, copy, -1);
    Ap_Delete(copy);
    // A failed add gives the original index, which callers cannot tell from a pad that needed no
    // change.
    return found >= 0 ? found : index;
}

Padstack* Cadx_RotatePadstack(Workspace* w, Padstack* p, double angle, int mirror)
{
    if (!p)
        return nullptr;
    if (Cadx_IsNoAngle(angle) && !mirror)
        return p;
    WorkPadstack work;
    // The work starts empty, so drills and plating are carried over by hand; otherwise the turned
    // padstack would lose its holes.
    work.p.tool1 = p->tool1;
    work.p.tool2 = p->tool2;
    work.p.nonPlated = p->nonPlated;
    bool changed = false;
    const LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        const int32_t aperture = Pstk_PadAperture(p, layer);
        if (aperture == -1)
            continue;
        const int32_t turned = Cadx_RotateAperture(w, aperture, angle, mirror);
        // A pad that looks the same after the turn can come back with its old index. If all do,
        // the padstack itself is returned and no record is spent.
        changed = changed || turned != aperture;
        Pstk_SetPad(&work.p, layer, turned);
    }
    return changed ? equalOrFree(w, &work.p, true) : p;
}

void Cadx_RotatePinPads(Workspace* w, PlacedComp* c, double angle, int mirror, int* warned)
{
    PinList* pins = c ? Comp_GetPins(c) : nullptr;
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        if (pin->kind == kPinSinglePad && pin->aperture != -1) {
            // Cadx_RotatePadstack makes this test itself; single pads need it here, as
            // Cadx_RotateAperture would clone and search even for a turn of 0.
            if (mirror || !Cadx_IsNoAngle(angle))
                pin->aperture = Cadx_RotateAperture(w, pin->aperture, angle, mirror);
        } else if (pin->kind == kPinPadstack && pin->padstack) {
            // A full table leaves the pin its padstack unturned rather than none at all.
            if (Padstack* turned = Cadx_RotatePadstack(w, pin->padstack, angle, mirror))
                pin->padstack = turned;
            else if (warned && !*warned) {
                *warned = 1;
                Ui_WarningBox(w, Msg_GetText(kMsgCadImportFinish, 9), Msg_GetText(kMsgCadCommands, 41));
            }
        }
    }
}

Padstack* Cadx_FindOrAddPadstack(Workspace* w, const Padstack* p, const char* name)
{
    if (!p)
        return nullptr;
    PadstackList* table = Pstk_Table(w);
    // An equal record comes back under the name it already has; the name passed in is then
    // ignored.
    if (Padstack* equal = Pstk_FindEqual(table, p))
        return equal;
    Padstack* slot = Pstk_FindFreeSlot(table);
    if (!slot)
        return nullptr;
    Pstk_Copy(slot, p);
    if (name)
        Pstk_SetName(slot, std::string(name).substr(0, 15).c_str());
    else
        Pstk_AutoName(w, slot);
    Pstk_SetUsed(slot, 1);
    return slot;
}

Padstack* Cadx_PadstackWithLayerPad(Workspace* w, Padstack* p, Layer* layer, int32_t aperture)
{
    // Answers the unchanged case before any copy is made. An aperture of -1 on a layer without a
    // pad also ends here.
    if (!p || Pstk_PadAperture(p, layer) == aperture)
        return p;
    WorkPadstack work;
    Pstk_Copy(&work.p, p);
    Pstk_SetPad(&work.p, layer, aperture);
    // The work is a full copy, name included, so no automatic name is asked for.
    Padstack* found = equalOrFree(w, &work.p, false);
    return found ? found : p;
}

void Cadx_SetPadstackDrillTool(Workspace* w, int32_t size, Padstack* p)
{
    PadstackList* table = Pstk_Table(w);
    if (size <= 0 || !p || !table)
        return;
    // The drill table is found or created on the first valid size and then remembered in the
    // padstack table. The search by name comes first so that an existing table is reused; a new
    // one is numbered one above the highest, 4 after 3.
    if (!table->drillTable) {
        SList* tables = NcTool_GetTableList(w);
        if (!tables)
            return;
        table->drillTable = NcTool_FindTableByName(tables, kDrillTableName);
        if (!table->drillTable)
            table->drillTable =
                NcTool_CreateTable(w, tables, NcTool_MaxTableNumber(tables) + 1, kDrillToolType, kDrillTableName);
        if (!table->drillTable)
            return;
    }
    // The padstack stores the tool's number, not a pointer; Cadx_PadstackDrillSize finds the size
    // again by that number. When no tool can be had, the old reference stays.
    if (NcTool* tool = NcTool_GetOrAddToolBySize(table->drillTable, size, kDrillToolType))
        p->tool1 = tool->number;
}

int32_t Cadx_PadstackDrillSize(Workspace* w, const Padstack* p)
{
    const PadstackList* table = Pstk_Table(w);
    // A tool number of 0 means no drill.
    if (!p || !p->tool1 || !table || !table->drillTable)
        return 0;
    for (const NcTool* tool = table->drillTable->first; tool; tool = tool->next)
        if (tool->number == p->tool1)
            return tool->size;
    return 0;
}

int Cadx_SurfacePadOfPadstack(const Padstack* p, int32_t* top, int32_t* bottom)
{
    int32_t t = -1;
    int32_t b = -1;
    int surface = 1;
    if (p && (p->tool1 || p->tool2))
        surface = 0;
    // A drilled padstack skips the loop, so both outputs stay -1. The surface flag is tested only
    // at the start: after an inner pad the loop runs on, and the top and bottom apertures are
    // still reported along with the 0.
    for (const PadstackPad* pad = p && surface ? p->firstPad : nullptr; pad; pad = pad->next) {
        if (pad->aperture == -1 || !pad->layer)
            continue;
        if (Cadx_IsInnerCopperType(pad->layer->type))
            surface = 0;
        else if (pad->layer->type == kLayerTypeTop)
            t = pad->aperture;
        else if (pad->layer->type == kLayerTypeBottom)
            b = pad->aperture;
    }
    // Pads on both sides without a drill cannot become one aperture on one side, so the result is
    // 0 though both apertures are given.
    if (t != -1 && b != -1)
        surface = 0;
    if (top)
        *top = t;
    if (bottom)
        *bottom = b;
    return surface;
}

void Cadx_PartPadstackPinsToApertures(PartLib* parts)
{
    for (PartDef* part = parts ? parts->first : nullptr; part; part = Part_Next(part))
        pinsToApertures(part->pins, nullptr, nullptr);
}

void Cadx_ComponentPadstackPinsToApertures(Workspace* w, CompList* comps)
{
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = Comp_GetNext(c))
        pinsToApertures(Comp_GetPins(c), w, c);
}
