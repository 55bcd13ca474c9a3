// The part-to-part spacing check and its operation.
#include "reports/p2p_check.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "drc/err_panel.h"
#include "edit/shape/xf_place.h"
#include "model/comp.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "picking/meas_clear.h"
#include "reports/p2p_rules.h"

namespace {

// Tests pairs of placed components against the design's spacing rules and records an error box
// wherever two shapes come too close. P2p_CheckCommand picks the two layers and calls P2p_Check,
// which walks the component list. For each component the matcher yields one fitting rule after
// another, and later components that fit the rule's other side go on to P2p_CheckPair. That method
// chooses the layer and one of three geometric tests, which work in world coordinates. The counts
// add up on the way back and decide the message and whether the error panel opens.
constexpr const char* kOutlineLayerName = "TopPartOutLine";
// Used for outlines in both the outline and the pad tests, so that the two measure an outline
// alike.
constexpr int32_t kOutlinePen = 2;
constexpr int kMeterFrom = 50; // components; fewer are checked without the meter

// Owns a vertex list for one scope, so the early returns in the checks free it too. A copy would
// free the same list twice, so it is built in place from P2p_PartOutline's result.
struct Outline {
    SList* list = nullptr;
    ~Outline() { Vtx_FreeList(list, 1); }
};

Xf_Placement placementOf(const PlacedComp* c)
{
    Xf_Placement p{};
    Xf_ComponentPlacement(c, &p);
    return p;
}

// Pins and lines of a part are stored relative to the part; two components can be compared only
// after both have gone through their own placement.
GeomPoint placed(const Xf_Placement& p, int32_t x, int32_t y)
{
    GeomPoint at{x, y};
    Xf_ApplyPlacement(&p, &at);
    return at;
}

// May answer null when the design has only one of the two layers; the checks then count 0.
Layer* sideLayer(const PlacedComp* c, Layer* top, Layer* bottom) { return c->mirror ? bottom : top; }

Layer* firstOfType(const LayerList* layers, int32_t type)
{
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

// The aperture is borrowed from the workspace's table and not freed here; the position is in world
// coordinates.
struct Pad {
    const Aperture* aperture;
    GeomPoint at;
};

// A pin without an aperture on this layer (a negative index or a failed lookup) is left out, so
// the result can be shorter than the pin list or empty.
std::vector<Pad> padsOn(Workspace* w, const PlacedComp* c, Layer* layer)
{
    std::vector<Pad> pads;
    const Xf_Placement p = placementOf(c);
    PinList* pins = Comp_GetPins(c);
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        const int32_t index = Pin_PadApertureOnLayerMapped(w, c, pin, layer);
        const Aperture* ap = index >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), index) : nullptr;
        if (ap)
            pads.push_back({ap, placed(p, pin->x, pin->y)});
    }
    return pads;
}

int32_t xSize(const Aperture* ap) { return ap ? ap->GetSizeX() : 0; }

} // namespace

bool P2p_RotationMatches(int32_t angles, double rotation)
{
    if (angles == 0)
        return true;
    // Bit k stands for 90 x k degrees. Mask 5 has bits 0 and 2, so it takes 0 and 180; 179.9995
    // still passes, while 90 fails because bit 1 is clear.
    for (int k = 0; k < 4; ++k)
        if ((angles & (1 << k)) && std::fabs(rotation - 90.0 * k) <= 0.001)
            return true;
    return false;
}

// Definitions are compared by address, not by name. A component without a definition fits only a
// rule side that names no part.
bool P2p_PartMatches(const PartDef* rulePart, const PartDef* part) { return !rulePart || rulePart == part; }

// The three outputs are written only on a match and keep their old values when the answer is null.
const DrcP2PCheck* P2p_FindRule(const DrcP2PCheck* r, const PartDef* part, double rotation, int32_t* type,
                                const PartDef** other, int32_t* otherAngles)
{
    for (; r; r = r->next) {
        if (P2p_PartMatches(r->part1, part) && P2p_RotationMatches(r->angles1, rotation)) {
            *type = r->kind;
            *other = r->part2;
            *otherAngles = r->angles2;
            return r;
        }
        // Seen from the second part, the roles swap. A kind 2 rule tests the first part's outline
        // against the second part's pads, so a component matching the second part brings the pads
        // and gets type 3.
        if (P2p_PartMatches(r->part2, part) && P2p_RotationMatches(r->angles2, rotation)) {
            *type = r->kind == 2 ? 3 : r->kind == 3 ? 2 : r->kind;
            *other = r->part1;
            *otherAngles = r->angles1;
            return r;
        }
    }
    return nullptr;
}

const DrcP2PCheck* P2p_FirstRule(const P2pList* list, const PartDef* part, double rotation, int32_t* type,
                                 const PartDef** other, int32_t* otherAngles)
{
    return P2p_FindRule(list ? list->first : nullptr, part, rotation, type, other, otherAngles);
}

// Resumes behind the given rule, so a rule is returned at most once in a walk. Pass the same part
// and rotation as to P2p_FirstRule.
const DrcP2PCheck* P2p_NextRule(const DrcP2PCheck* rule, const PartDef* part, double rotation, int32_t* type,
                                const PartDef** other, int32_t* otherAngles)
{
    return P2p_FindRule(rule ? rule->next : nullptr, part, rotation, type, other, otherAngles);
}

bool P2p_HasPadstackPins(const PlacedComp* c)
{
    PinList* pins = Comp_GetPins(c);
    for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next)
        if (pin->kind == 2)
            return true;
    return false;
}

bool P2p_SideMatches(const PlacedComp* a, bool aPadstack, const PlacedComp* b, bool bPadstack)
{
    // Both flags are reduced to zero or nonzero first, so two different nonzero mirror values
    // still mean the same side.
    return aPadstack || bPadstack || (a->mirror != 0) == (b->mirror != 0);
}

Layer* P2p_OutlineLayer(const LayerList* layers) { return Layer_FindByName(layers, kOutlineLayerName); }

SList* P2p_PartOutline(Workspace* w, const PlacedComp* c, const Layer* outlineLayer)
{
    SList* out = nullptr;
    const Xf_Placement p = placementOf(c);
    for (Item* i = outlineLayer ? Item_First(Comp_GetItems(c)) : nullptr; i; i = i->next) {
        // Only the low six bits of the kind are compared; higher bits in the field do not hide a
        // line.
        if ((i->kind & 0x3F) != kItemLine || i->layer != outlineLayer)
            continue;
        // Made at the first matching line, so a null list after the loop means that the part has
        // no outline of its own.
        if (!out)
            out = Node_NewList();
        // Lines are chained in item order without a check that they meet. (0,0)-(10,0) followed by
        // (10,0)-(10,10) gives four vertices, the corner twice.
        for (Vertex* v = Vtx_First(i->line.vertices); v; v = Vtx_Next(v)) {
            const GeomPoint at = placed(p, v->x, v->y);
            Vtx_Append(out, at.x, at.y, 0);
        }
    }
    if (out)
        return out;
    // The extents are used as they come, without the placement step, because they already are
    // world coordinates.
    Box extents{};
    Xf_ComponentExtents(&extents, w, c);
    return Vtx_ListFromBox(extents);
}

int P2p_AddError(Workspace* w, const Layer* layer, GeomPoint p1, GeomPoint p2, int32_t margin)
{
    // Summed in 64 bits, because a point near the edge of the range overflows: 2,147,000,000 +
    // 1,270,000 is beyond INT32_MAX and is then clamped to it.
    const int64_t xmin = std::min(p1.x, p2.x) - int64_t{margin}, xmax = std::max(p1.x, p2.x) + int64_t{margin};
    const int64_t ymin = std::min(p1.y, p2.y) - int64_t{margin}, ymax = std::max(p1.y, p2.y) + int64_t{margin};
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Err_AddResult(w, Err_OnLayer(layer), 0, kErrFixNone, 0, clamp(xmin), clamp(ymax), clamp(xmax), clamp(ymin),
                         0, kErrFixObjNone, -1);
}

int P2p_CheckOutlines(Workspace* w, const PlacedComp* a, const PlacedComp* b, int32_t distance, const Layer* layer)
{
    if (!layer)
        return 0;
    Layer* outlineLayer = P2p_OutlineLayer(Layer_CurrentList(w));
    Outline oa{P2p_PartOutline(w, a, outlineLayer)}, ob{P2p_PartOutline(w, b, outlineLayer)};
    if (!oa.list || !ob.list)
        return 0; // no memory for an outline: this pair is left out
    // Overlapping outlines give no closest points: the result then spans the two parts' origins.
    GeomPoint p1{a->x, a->y}, p2{b->x, b->y};
    const int32_t c = Meas_PathPath(oa.list, kOutlinePen, ob.list, kOutlinePen, &p1, &p2);
    return c <= distance ? P2p_AddError(w, layer, p1, p2, kP2pOutlineMargin) : 0;
}

int P2p_CheckPadToPad(Workspace* w, const PlacedComp* a, const PlacedComp* b, int32_t distance, Layer* layer)
{
    if (!layer)
        return 0;
    int count = 0;
    // Gathered once before the loops, since the inner loop runs again for each pad of a.
    const std::vector<Pad> padsB = padsOn(w, b, layer);
    for (const Pad& pa : padsOn(w, a, layer))
        for (const Pad& pb : padsB) {
            // The pad centres are the starting values, so the error box has a place even if the
            // measurement sets no points.
            GeomPoint onA = pa.at, onB = pb.at;
            const int32_t c = Ap_ClearanceTo(pa.aperture, pb.aperture, pa.at.x, pa.at.y, pb.at.x, pb.at.y, &onA, &onB);
            if (c > distance)
                continue;
            const int32_t margin = xSize(pa.aperture) > xSize(pb.aperture) ? xSize(pa.aperture) : xSize(pb.aperture);
            // Counts pad pairs, not components: two parts with three close pad pairs add three
            // results.
            count += P2p_AddError(w, layer, onA, onB, margin);
        }
    return count;
}

int P2p_CheckPadToOutline(Workspace* w, const PlacedComp* c, const PlacedComp* d, int32_t distance, Layer* layer)
{
    if (!layer)
        return 0;
    Outline outline{P2p_PartOutline(w, c, P2p_OutlineLayer(Layer_CurrentList(w)))};
    if (!outline.list)
        return 0;
    const MeasDesc path = Meas_PathDesc(outline.list, kOutlinePen);
    int count = 0;
    for (const Pad& pad : padsOn(w, d, layer)) {
        const MeasDesc flash = Meas_FlashOfAperture(pad.at, pad.aperture);
        GeomPoint onPad = pad.at, onOutline = pad.at;
        // The flash is passed first, so the first point returned belongs to the pad and the second
        // to the outline.
        const int32_t gap = Meas_Clearance(&flash, &path, &onPad, &onOutline);
        if (gap <= distance)
            count += P2p_AddError(w, layer, onPad, onOutline, xSize(pad.aperture));
    }
    return count;
}

// The type is as seen from a: 0 outlines, 1 pads, 2 a's outline to b's pads, 3 a's pads to b's
// outline. An unknown type records nothing.
int P2p_CheckPair(Workspace* w, const PlacedComp* a, bool aPadstack, const PlacedComp* b, bool bPadstack,
                  int32_t type, int32_t distance, Layer* top, Layer* bottom)
{
    switch (type) {
    case 0:
        return P2p_CheckOutlines(w, a, b, distance, sideLayer(a, top, bottom));
    case 1:
        if (aPadstack && bPadstack)
            return P2p_CheckPadToPad(w, a, b, distance, top) + P2p_CheckPadToPad(w, a, b, distance, bottom);
        // With one padstack part the other part's side decides: a padstack a and a mirrored b are
        // tested on the bottom layer.
        return P2p_CheckPadToPad(w, a, b, distance, aPadstack ? sideLayer(b, top, bottom) : sideLayer(a, top, bottom));
    case 2:
        // Only the part that supplies the pads decides between one layer and both; the outline has
        // no layer of its own here.
        if (bPadstack)
            return P2p_CheckPadToOutline(w, a, b, distance, top) + P2p_CheckPadToOutline(w, a, b, distance, bottom);
        return P2p_CheckPadToOutline(w, a, b, distance, sideLayer(b, top, bottom));
    case 3:
        // The same test as type 2 with the components exchanged, since P2p_CheckPadToOutline takes
        // the outline's owner first.
        if (aPadstack)
            return P2p_CheckPadToOutline(w, b, a, distance, top) + P2p_CheckPadToOutline(w, b, a, distance, bottom);
        return P2p_CheckPadToOutline(w, b, a, distance, sideLayer(a, top, bottom));
    default:
        return 0;
    }
}

namespace {

int checkComponent(Workspace* w, const P2pList* rules, PlacedComp* a, Layer* top, Layer* bottom)
{
    int count = 0;
    int32_t type = 0, otherAngles = 0;
    const PartDef* other = nullptr;
    const PartDef* part = Comp_GetPartDef(a);
    const bool aPadstack = P2p_HasPadstackPins(a);
    // Each step overwrites type, other and otherAngles together with the rule, so the body must
    // use them before the loop moves on.
    for (const DrcP2PCheck* r = P2p_FirstRule(rules, part, a->rotation, &type, &other, &otherAngles); r;
         r = P2p_NextRule(r, part, a->rotation, &type, &other, &otherAngles)) {
        bool otherPadstack = false;
        for (const Pin* pin = other && other->pins ? other->pins->first : nullptr; pin; pin = pin->next)
            otherPadstack = otherPadstack || pin->kind == 2;
        // Starting behind a visits each pair once per rule: A, B, C give AB, AC and BC. This is
        // why rules are also matched backwards.
        for (PlacedComp* b = a->next; b; b = b->next) {
            if (!P2p_PartMatches(other, Comp_GetPartDef(b)) || !P2p_SideMatches(a, aPadstack, b, P2p_HasPadstackPins(b)) ||
                !P2p_RotationMatches(otherAngles, b->rotation))
                continue;
            count += P2p_CheckPair(w, a, aPadstack, b, otherPadstack, type, r->clearance, top, bottom);
        }
    }
    return count;
}

} // namespace

int P2p_Check(Workspace* w, int clearOld, Layer* top, Layer* bottom)
{
    Err_SetPanelKind(w, kErrKindPartToPart);
    // Without this the new results are added to those of earlier runs.
    if (clearOld) {
        Err_DeleteLayerResults(w, kErrKindPartToPart, Err_OnLayer(top));
        Err_DeleteLayerResults(w, kErrKindPartToPart, Err_OnLayer(bottom));
    }
    CompList* comps = Comp_DesignList(w);
    const P2pList* rules = P2p_DesignList(w);
    int n = 0;
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next)
        ++n;
    const bool meter = n > kMeterFrom;
    if (meter)
        Meter_Update(Msg_GetText(kP2pCheckMsg, 4), 0);
    int count = 0, k = 0;
    for (PlacedComp* a = comps ? comps->head : nullptr; a; a = a->next, ++k) {
        // Updates where the percentage is an exact multiple of 5: with 60 components at k = 3, 300
        // % 300 is 0 and the meter shows 5. A false answer ends the walk; results recorded so far
        // stay and are counted.
        if (meter && (int64_t{100} * k) % (int64_t{5} * n) == 0 && !Meter_Update(nullptr, 100 * k / n))
            break;
        count += checkComponent(w, rules, a, top, bottom);
    }
    if (meter)
        Meter_Update(nullptr, -1);
    return count;
}

int P2p_CheckCommand(Workspace* w)
{
    LayerList* layers = Layer_CurrentList(w);
    Layer* top = firstOfType(layers, 0);
    Layer* bottom = firstOfType(layers, 3);
    CompList* comps = Comp_DesignList(w);
    const P2pList* rules = P2p_DesignList(w);
    // Leaves before old results are touched and without a message. One of the two layers is
    // enough, as the tests skip a null one.
    if (!comps || !comps->head || !rules || !rules->first || (!top && !bottom))
        return 0;
    Ui_CloseResultPanels(w);
    const int count = P2p_Check(w, 1, top, bottom);
    char text[kMsgBufferSize];
    if (count > 0)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kP2pCheckMsg, 1), count);
    else
        Str_FormatChecked(text, sizeof text, Msg_GetText(kP2pCheckMsg, 2));
    Ui_MessageBoxFlags(w, text, Msg_GetText(kP2pCheckMsg, 3), kMbOk | kMbIconExclamation);
    if (count > 0)
        ErrPanel_OpenWindow(w, kErrKindPartToPart);
    // Means that the check ran, even when it found nothing.
    return 1;
}
