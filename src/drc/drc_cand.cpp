// The run's record, the candidates of a check, the geometry of pads and items, and recording.
#include <algorithm>
#include <string>

#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "drc/drc_check.h"
#include "drc/drc_cut.h"
#include "model/drc_data.h"
#include "model/drc_pass.h"
#include "model/drc_viol.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_init.h"
#include "dialogs/dlg_msgbox.h"
#include "model/pin.h"
#include "model/comp.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/os/os_signal.h"
#include "walk/ext_design.h"

// Supplies what the design rule checks share: the run's window and cancel flag, the filtered pick
// of candidates, their reduction to a DrcShape, and the recording of a finding. A check collects a
// selection list, turns its entries into shapes through the geometry functions, has them measured
// elsewhere, and a violating pair ends in Drc_RecordViolation. The window and report live in the
// DrcRunState record; the cancel and asked flags and the lists of copied objects live in the
// workspace's DrcSettings. Recording copies the objects, so a violation does not lean on the
// shapes or lists of the check that found it.
constexpr int kMsgDrcProgress = 362;

DrcRunState* DrcRun_State(Workspace* w)
{
    return WsRecord<DrcRunState>(w, kWsSlotDrcRun);
}

Box DrcRun_Window(Workspace* w)
{
    DrcRunState* s = DrcRun_State(w);
    if (s && s->hasWindow)
        return s->window;
    // When the design yields no extents either, the answer is a box of four zeros, not a failure
    // the caller could notice.
    Box b{};
    if (!Ext_OfDesign(w, &b))
        return Box{0, 0, 0, 0};
    return b;
}

void DrcRun_SetWindow(Workspace* w, Box window)
{
    if (DrcRunState* s = DrcRun_State(w)) {
        s->window = window;
        s->hasWindow = true;
    }
}

// A stop signal cancels the run: the program is ending.
bool Drc_IsCancelled(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    // The stop signal is latched into the settings at the first poll that sees it, so later polls
    // answer true from the flag alone.
    if (s && !s->cancelled && Os_StopSignal())
        s->cancelled = 1;
    return s && s->cancelled != 0;
}

bool Drc_NoteCancel(Workspace* w, bool cancelled)
{
    DrcSettings* s = DrcData_Settings(w);
    // Without settings this answers true, while Drc_IsCancelled answers false in the same state.
    if (!s)
        return true;
    // The flag is only raised here: passing false never clears an earlier cancel.
    if (!s->cancelled && cancelled)
        s->cancelled = 1;
    return s->cancelled != 0;
}

namespace {

// Pick kinds that itemKinds switches off again: this one for tracks, outlines and copper,
// kPickSortPolygon for the minimum track width.
constexpr int kPickSortOutline = 10;
// 30 mil is 0.762 mm, so the internal unit is a nanometre.
constexpr int32_t kDrcMissingToolSize = 762000;
constexpr int kPickSortPolygon = 7;

void padKinds(Workspace* w, PickFilter* f)
{
    Filt_SetPadKinds(w, f, 1);
    // Component pins and vias are not checked as pads.
    for (int k : {kPickVia, kPickPin, kPickNetVia})
        Filt_SetKind(w, f, k, 0);
}

// Clears nothing but the one excluded kind, so callers switch all kinds off first. The exclusion
// comes last and so wins over the two kinds switched on before it.
void itemKinds(Workspace* w, PickFilter* f, int without)
{
    Filt_SetKind(w, f, kPickObject, 1);
    Filt_SetKind(w, f, kPickNetObject, 1);
    Filt_SetKind(w, f, without, 0);
}

// Builds the filter in two steps, the layer and then the object kinds the check looks at. The
// caller owns the result and releases it with Filt_Free; null means no filter could be made.
PickFilter* makeCheckFilter(Workspace* w, int32_t checkKind, int32_t layerNumber, const char* text)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetAllLayers(w, f, 0);
    // A layer number without a layer gets one made here, so collecting can add to the layer list.
    // If that still yields none, the filter takes all layers.
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), layerNumber);
    if (layer)
        Filt_SetLayer(f, layer, 1);
    else
        Filt_SetAllLayers(w, f, 1);
    bool dcodes = true;
    // For these kinds the check kind alone does not settle the filter. On an NC layer the text is
    // read as tool references and the function returns early; on another layer the switch below
    // picks pads or copper and the text means D-codes.
    const bool drills = checkKind == 512 || checkKind == 1024 || checkKind == 2048 || checkKind == 4096 ||
                        checkKind == 0x4000 || checkKind == 0x8000;
    if (drills && layer && Layer_GetType(layer) == kLayerTypeNc) {
        Filt_SetAllKinds(w, f, 0);
        Filt_SetKinds56And66(w, f, 1);
        if (text && *text)
            Filt_SetToolRefsFromText(w, f, text);
        return f;
    }
    // Kind 2, track to pad, has no case: that check collects its two sides with kinds 1 and 4.
    // Passing 2 would reach the default, which leaves the kinds as Filt_New set them and ignores
    // the text.
    switch (checkKind) {
    case 1:
    case 32:
    case 64:
    case 128:
    case 256:
    case 512:
    case 1024:
    case 2048:
    case 4096:
        Filt_SetAllKinds(w, f, 0);
        padKinds(w, f);
        break;
    case 4:
        Filt_SetAllKinds(w, f, 0);
        itemKinds(w, f, kPickSortOutline);
        break;
    case 8:
        Filt_SetAllKinds(w, f, 0);
        itemKinds(w, f, kPickSortOutline);
        padKinds(w, f);
        break;
    case 16:
        Filt_SetAllKinds(w, f, 0);
        itemKinds(w, f, kPickSortPolygon);
        break;
    case 0x4000:
    case 0x8000:
        Filt_SetAllKinds(w, f, 0);
        if (layer && Layer_GetType(layer) == kLayerTypePlane) {
            // A plane's copper is its arcs and outline-only polygons.
            itemKinds(w, f, 1);
            for (int k : {2, 3, 5, 6, 8, 9, 27, 28})
                Filt_SetKind(w, f, k, 0);
            // The filter text is not applied on a plane layer.
            dcodes = false;
        } else {
            itemKinds(w, f, kPickSortOutline);
            padKinds(w, f);
        }
        break;
    default: dcodes = false; break;
    }
    if (dcodes && text && *text)
        Filt_SetDcodesFromText(w, f, text);
    return f;
}

// The first hit of a run without its tool asks once whether to go on with a 30-mil tool
// (not while a macro runs); Cancel cancels the run.
void warnMissingTool(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s || s->asked)
        return;
    // Set before the tests below, so a busy macro or a text that cannot be formatted also uses up
    // the run's one question.
    s->asked = 1;
    if (w->command && w->command->busy)
        return;
    char text[512];
    const UnitsText size = Units_FormatCurrent(w, kDrcMissingToolSize);
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDrcProgress, 22), size.text, Units_NameCurrent(w)) < 0)
        return;
    if (Ui_AskOkCancel(w, text, Msg_GetText(kMsgDrcProgress, 21)) != 0)
        Drc_NoteCancel(w, true);
}

} // namespace

// The caller owns the list and frees it with SelList_FreeList. An empty list is freed here and
// answered as null, so a list that comes back has at least one entry.
SelList* Drc_CollectCandidates(Workspace* w, Box window, int32_t layer, int32_t checkKind, int crossing,
                               const char* filterText)
{
    PickFilter* f = makeCheckFilter(w, checkKind, layer, filterText);
    if (!f)
        return nullptr;
    SelList* list = Pick_CollectInWindow(w, window.xmin, window.ymin, window.xmax, window.ymax, crossing, f);
    Filt_Free(w, f);
    if (list && SelList_IsEmpty(list)) {
        SelList_FreeList(list);
        return nullptr;
    }
    return list;
}

// Resolves a pin, part pin, net node or via to a position, an aperture index and a net. The shape
// is reset first and may be partly filled when the answer is false, so it must not be used then.
bool Drc_PadGeometry(Workspace* w, const SelItem* sel, const Layer* layer, DrcShape* out)
{
    if (!sel || !out)
        return false;
    *out = DrcShape{};
    out->selKind = sel->kind;
    out->layer = layer;
    if (sel->kind == kSelPin || sel->kind == kSelPartPin) {
        const auto* comp = static_cast<const PlacedComp*>(sel->data[0]);
        const auto* pin = static_cast<const Pin*>(sel->data[1]);
        if (!pin)
            return false;
        // A placed pin may carry a layer of its own, which then takes precedence over the layer
        // asked for. A single-pad pin without one keeps aperture -1 and is turned down at the end;
        // a padstack pin without one is looked up on the asked layer, through the component when
        // there is one.
        auto* named = sel->kind == kSelPin ? static_cast<Layer*>(sel->data[2]) : nullptr;
        out->aperture = -1;
        if (Pin_GetKind(pin) == kPinSinglePad)
            out->aperture = named || sel->kind == kSelPartPin ? Pin_GetAperture(pin) : -1;
        else if (Pin_GetKind(pin) == kPinPadstack && named)
            out->aperture = Pin_PadApertureOnLayer(pin, named);
        else if (Pin_GetKind(pin) == kPinPadstack)
            out->aperture = comp ? Pin_PadApertureOnLayerMapped(w, comp, pin, const_cast<Layer*>(layer))
                                 : Pin_PadApertureOnLayer(pin, layer);
        out->at = GeomPoint{pin->x, pin->y};
        // Pin coordinates are relative to the component, so they are moved to world coordinates; a
        // pin without a component keeps its own.
        if (comp)
            XfPoint_ComponentPointToWorld(comp, &out->at);
        out->net = Pin_GetNet(pin);
    } else if (sel->kind == kSelNode) {
        const auto* n = static_cast<const NetNode*>(sel->data[0]);
        if (!n)
            return false;
        out->at = GeomPoint{n->x, n->y};
        out->aperture = n->aperture;
        out->net = n->net;
    } else if (sel->kind == kSelVia) {
        const auto* v = static_cast<const Via*>(sel->data[1]);
        if (!v || !layer)
            return false;
        out->at = GeomPoint{v->x, v->y};
        out->aperture = Pstk_PadAperture(v->padstack, layer);
        out->net = v->net;
    } else {
        return false;
    }
    // Every accepted kind passes this test, so a true answer guarantees an index that the D-code
    // table knows.
    if (out->aperture < 0 || !Dcode_GetAperture(Dcode_TableOf(w), out->aperture))
        return false;
    // The box starts as the bare point and is then widened by the aperture's extents.
    out->box = Box{out->at.x, out->at.y, out->at.x, out->at.y};
    Item_AddApertureExtentsAt(w, out->aperture, &out->box);
    return true;
}

bool Drc_ItemGeometry(Workspace* w, const SelItem* sel, DrcShape* out)
{
    if (!sel || !out || sel->kind != kSelObject || !sel->data[1])
        return false;
    *out = DrcShape{};
    out->selKind = kSelObject;
    // The shape borrows the design's item, so it is valid only while that item lives.
    out->item = static_cast<const Item*>(sel->data[1]);
    out->net = Item_GetOwner(out->item);
    out->layer = out->item->layer;
    Item_Extents(&out->box, w, out->item);
    if ((out->item->kind & kItemKindMask) == kItemPolygon)
        out->prepared = std::make_shared<DrcPrepared>();
    return true;
}

bool Drc_DrillHitGeometry(Workspace* w, const SelItem* sel, DrcShape* out)
{
    if (!sel || !out || sel->kind != kSelNcPoint || !sel->data[0] || !sel->data[1] || !sel->data[2])
        return false;
    const auto* layer = static_cast<const Layer*>(sel->data[0]);
    const auto* e = static_cast<const NcElement*>(sel->data[1]);
    *out = DrcShape{};
    out->selKind = kSelNcPoint;
    out->layer = layer;
    out->at = Nc_GetPointPos(static_cast<const NcPoint*>(sel->data[2]));
    out->ncType = e->type;
    const int32_t size = Nc_GetElementToolSize(layer, e);
    // A size of zero or less counts as a missing tool.
    if (size <= 0)
        warnMissingTool(w);
    out->holeSize = size > 0 ? size : kDrcMissingToolSize;
    out->hole = Ap_TempRound(TempAp_Of(w), out->holeSize);
    // At least 1, so a hole of size 1, whose half rounds to 0, still gets a box with an area. The
    // 30-mil hole of 762000 gets 381000 on each side.
    const int32_t half = out->holeSize / 2 > 0 ? out->holeSize / 2 : 1;
    out->box = Box{out->at.x - half, out->at.y + half, out->at.x + half, out->at.y - half};
    return out->hole != nullptr;
}

// The layer matters for pads only; a drawn item brings its own.
bool Drc_ObjectGeometry(Workspace* w, const SelItem* sel, const Layer* layer, DrcShape* out)
{
    return sel && sel->kind == kSelObject ? Drc_ItemGeometry(w, sel, out) : Drc_PadGeometry(w, sel, layer, out);
}

// The two differ for objects without nets: null against null may conflict here but does not differ
// in Drc_NetsDiffer. A net against null gives true in both.
bool Drc_NetsMayConflict(const Net* a, const Net* b) { return !(a && a == b); }
bool Drc_NetsDiffer(const Net* a, const Net* b) { return a != b; }

namespace {

// The window round a finding that a large polygon of it is cut to: the two points grown by
// twice the rule, at least a millimetre.
Box findingWindow(GeomPoint p1, GeomPoint p2, int32_t rule)
{
    // A rule of 0.2 mm gives the 1 mm floor, one of 0.8 mm gives 1.6 mm. A negative rule counts as
    // 0, and the 64-bit sum keeps large rules from overflowing.
    const int64_t margin = std::max<int64_t>(2 * int64_t(std::max(rule, 0)), kWsMm);
    // Clamps to the coordinate limit before narrowing, so a finding near the edge of the range
    // cannot wrap.
    auto at = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kGeomLimit, kGeomLimit)); };
    return Box{at(std::min(p1.x, p2.x) - margin), at(std::max(p1.y, p2.y) + margin),
               at(std::max(p1.x, p2.x) + margin), at(std::min(p1.y, p2.y) - margin)};
}

// A copy of the side's object owned by the violation (of a large polygon, its piece round the
// finding); an empty side when it cannot be made.
DrcErrObject copySide(Workspace* w, DrcSettings* s, int32_t layerNumber, const DrcShape& shape, const Box& near,
                      GeomPoint at)
{
    // The type stays 0, the mark of an empty side, unless the copy below succeeds.
    DrcErrObject o;
    o.layer = layerNumber;
    Layer* layer = Layer_Find(Layer_CurrentList(w), layerNumber);
    if (shape.selKind == kSelNcPoint) {
        o.drill = DrcData_AddDrillMark(w, DrcDrillMark{shape.at.x, shape.at.y, {shape.holeSize, shape.holeSize}});
        o.type = o.drill >= 0 ? kDrcObjDrill : 0;
    } else if (shape.item) {
        // The item and node lists are made on first use and belong to the settings.
        if (!s->items)
            s->items = Node_NewList();
        o.item = DrcCut_IsLarge(shape.item) ? DrcCut_PieceNear(w, shape.item, near, at, s->items) : nullptr;
        if (!o.item) // small, or no piece could be cut: the whole object, never none
            o.item = Item_CopyOffset(w, shape.item, s->items, nullptr, 0, 0, 0);
        o.type = o.item ? kDrcObjItem : 0;
    } else if (shape.aperture >= 0) {
        if (!s->nodes)
            s->nodes = Node_NewList();
        o.node = Node_AddBare(s->nodes, shape.at.x, shape.at.y, layer, shape.aperture);
        o.type = o.node ? kDrcObjNode : 0;
    }
    if (o.type && shape.net)
        o.text = shape.net->name;
    return o;
}

} // namespace

void Drc_RecordViolation(Workspace* w, int32_t checkKind, int32_t passId, int32_t layer1, int32_t layer2,
                         int32_t rule, int32_t measured, GeomPoint p1, GeomPoint p2, const DrcShape* a,
                         const DrcShape* b)
{
    DrcSettings* s = DrcData_Settings(w);
    // Test-only mode leaves before anything is copied, so it changes no list.
    if (!s || !a || passId == kDrcPassTestOnly)
        return;
    const DrcKindSides sides = DrcData_KindSides(checkKind);
    if (sides == DrcKindSides::kNone)
        return;
    // Overlapping shapes can measure below zero; they are recorded as 0.
    if (measured < 0)
        measured = 0;
    const Box near = findingWindow(p1, p2, rule);
    DrcErrObject side1 = copySide(w, s, layer1, *a, near, p1);
    DrcErrObject side2;
    if (sides == DrcKindSides::kTwo && b)
        side2 = copySide(w, s, layer2, *b, near, p2);
    if (sides == DrcKindSides::kOneAndLayer) {
        // A drill without its pad (or a pad without its drill) names the layer it was sought on;
        // such a finding has no pass, rule or measure of its own.
        side2.layer = layer2;
        passId = passId == kDrcPassHistogram ? passId : 0;
        rule = 0;
        measured = 0;
    }
    // The copies must exist by now, since the histogram either moves both to a result layer or
    // deletes them.
    if (passId == kDrcPassHistogram) {
        DrcHisto_Record(w, measured, &side1, &side2);
        return;
    }
    DrcViolation* v = DrcViol_Create(w, checkKind, passId, rule, measured, p1.x, p1.y, p2.x, p2.y, side1, side2);
    if (v)
        DrcRpt_WriteViolation(w, &DrcRun_State(w)->report, *v);
}
