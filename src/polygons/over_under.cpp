// Over/Under Size: the sizing of the template layer's data, the operations and the command with
// its dialog OVER_UNDER_DLG.
#include "polygons/over_under.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_items.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_range.h"
#include "model/comp.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/units.h"
#include "model/workspace.h"
#include "picking/filt_filter.h"
#include "picking/inp_services.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "model/poly_params.h"
#include "polygons/log_files.h"
#include "polygons/pad_index.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_fill.h"
#include "polygons/poly_window.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

// OvUn_Register ties these numbers to their handlers. The dialog sends its result through
// kOpAmount or kOpPercentHundredths instead of storing it itself, so the dialog and a macro set
// the parameters by the same route.
constexpr int32_t kCmdOverUnder = 618;
constexpr int32_t kOpAmount = 10065;
constexpr int32_t kOpAccepted = 10063;
constexpr int32_t kOpSmtOnly = 10608;
constexpr int32_t kOpPercent = 11168;
constexpr int32_t kOpPercentHundredths = 11190;
// Message catalogue modules: 484 holds the texts of the sizing and the status line, 485 those of
// the dialog.
constexpr int kMsgRun = 484;
constexpr int kMsgDlg = 485;
// Tested only for a reduction, and only to decide whether to warn; the sizes themselves are not
// held to it here.
constexpr int32_t kSmallestSize = 12700;
// The chords of a sized polygon's rounded corners stay within this of the true offset (units).
constexpr double kSizedDeviation = 2;

// A negative number stands for no layer and gives null. The callers take null as a reason not to
// run.
Layer* layerOf(Workspace* w, int32_t number)
{
    return number < 0 ? nullptr : Layer_GetOrCreate(Layer_CurrentList(w), number);
}

// The apertures that become a Round one when a draw is sized by an amount: targets, thermals,
// customs, donuts, butterflies and moires.
bool roundOnDraws(int type)
{
    switch (type) {
    case 4: case 5: case 6: case 7: case 13: case 14: case 15: case 21: case 24: case 25: case 26: case 27:
        return true;
    default: return false;
    }
}

// The apertures SMT Only keeps: squares, rectangles (rounded and chamfered too), oblongs, bullets
// and ellipses.
bool rectLike(const Aperture* ap) { return ap && ap->IsRectLike(); }

// The view's pick switches that the tool bar's "Drw" and "Flsh" show.
constexpr int32_t kPickDraws = 0x004;
constexpr int32_t kPickFlashes = 0x008;
// The tool bar's check boxes of those switches and of SMT Only.
constexpr int32_t kTbDrawsBox = 1125;
constexpr int32_t kTbFlashesBox = 1126;
constexpr int32_t kTbSmtOnlyBox = 1129;
// Without a view both switches count as on, so the pick filter then takes draws and flashes alike.
int32_t pickMask(Workspace* w) { return w->view ? w->view->optionMasks[0] : kPickDraws | kPickFlashes; }

// Changes only the given bits and leaves the view's other pick switches as they are; without a
// view nothing happens.
void setPickBits(Workspace* w, int32_t bits, bool on)
{
    if (w->view)
        w->view->optionMasks[0] = on ? w->view->optionMasks[0] | bits : w->view->optionMasks[0] & ~bits;
}

// The state of one sizing run. It holds the parameters by reference, so they must outlive it, and
// it adds the sized copies to the target layer while the picked originals stay as they are. A
// fresh one is made for each run, which also resets the warning flag and the counter.
struct Sizing {
    Workspace* w;
    const OverUnderParams& p;
    Layer* target;
    // Cleared by the first "changed" warning, so that one appears at most once in a run however
    // many objects it concerns.
    bool warnOnce = true;
    int made = 0;

    // The amount is kept without a direction and gets its sign here: 5000 with reduce set gives
    // -5000.
    int32_t signedAmount() const { return p.reduce ? -p.amount : p.amount; }

    // Chooses between two warnings. A missing aperture (text 6) is reported each time. Text 5 is
    // shown once, when growing changed the aperture's type or when a reduction leaves either size
    // below kSmallestSize: 20000 reduced by 10000 leaves 10000, which is under 12700. A deliberate
    // replacement by a Round one does not count as a change of type.
    void warnAperture(int32_t index, const Aperture* old, const Aperture* grown, bool replaced)
    {
        // This test must come first: with -1 the aperture pointers may be null, and the code below
        // reads them.
        if (index < 0) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgRun, 6), Msg_GetText(kMsgRun, 1),
                               kMbOk | kMbIconExclamation | kMbTaskModal);
            return;
        }
        const int32_t d = signedAmount();
        const bool changed = !grown || (!replaced && ApBase_GetType(grown) != ApBase_GetType(old)) ||
                             (d < 0 && (ApBase_GetSizeX(old) + d < kSmallestSize || ApBase_GetSizeY(old) + d < kSmallestSize));
        if (warnOnce && changed) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgRun, 5), Msg_GetText(kMsgRun, 1),
                               kMbOk | kMbIconExclamation | kMbTaskModal);
            warnOnce = false;
        }
    }

    // The index of the sized aperture; -1 when there is none (the object is skipped).
    int32_t newAperture(int32_t old, bool flash)
    {
        DcodeTable* t = Dcode_TableOf(w);
        const Aperture* ap = Dcode_GetAperture(t, old);
        // An index without a real aperture cannot be sized; the user is told and the -1 makes the
        // caller leave the object out.
        if (!ap || ApBase_IsSharedNull(ap)) {
            warnAperture(-1, nullptr, nullptr, false);
            return -1;
        }
        // The table's aperture may serve other objects, so a clone is scaled and the table itself
        // is only searched or added to. This branch returns without the type and smallest-size
        // warnings of the amount mode.
        if (p.percentMode) {
            Aperture* clone = ap->Clone();
            if (!clone)
                return -1;
            Ap_ScaleSizes(w, clone, p.percentage);
            const int32_t index = Dcode_FindOrAdd(t, clone, -1);
            Ap_Delete(clone);
            return index;
        }
        const int32_t d = signedAmount();
        Aperture* grown = nullptr;
        bool replaced = false;
        // Only draws are turned into a Round aperture, from the larger of the two sizes: 30000 by
        // 20000 enlarged by 5000 becomes a Round of 35000. A flash of the same aperture goes
        // through NewGrown instead.
        if (!flash && roundOnDraws(ApBase_GetType(ap))) {
            grown = Dcode_NewAperture(kApTypeRound, std::max(ApBase_GetSizeX(ap), ApBase_GetSizeY(ap)) + d, 0, 0, nullptr,
                                      nullptr);
            replaced = true;
        } else {
            grown = ap->NewGrown(d);
        }
        const int32_t index = grown ? Dcode_FindOrAdd(t, grown, -1) : -1;
        // The warning compares the old aperture with the grown one, so it has to come before the
        // delete.
        warnAperture(index, ap, grown, replaced);
        Ap_Delete(grown);
        return index;
    }

    // Puts a new pad node on the target layer at a world position; callers convert component
    // coordinates first. A pad whose aperture cannot be sized is skipped and not counted.
    void flash(int32_t aperture, int32_t x, int32_t y)
    {
        const int32_t index = newAperture(aperture, true);
        if (index >= 0 && Node_Create(w, Dsn_Of(w)->freeNodes, x, y, target, index, nullptr, 1))
            ++made;
    }

    // A plain polygon: its outline offset by half the amount; percent mode leaves it alone.
    void polygon(const Item* item)
    {
        if (p.percentMode || !Item_IsPlainPolygon(item))
            return;
        // The working copy goes into this scratch list rather than the design's items, so it never
        // becomes part of the design and is freed at the end.
        SList temp{};
        DrawAttr attr{};
        Item_GetDrawAttr(item, &attr);
        attr.layer = target;
        // The pushed tag covers only the scratch copy and the geometry work. It is popped before
        // the results are copied into the design, so those are made under the tag that was in
        // force before.
        Undo_PushTag(w, 0);
        Item* copy = Item_CopyOffset(w, item, &temp, &attr, 0, 0, 0);
        SList* sized = nullptr;
        if (copy) {
            Fab_OpenAnalysisDb(w);
            if (DBD_GeomHdr* g = Fab_ItemGeomSized(w, copy)) {
                // The amount is the change of the whole width, so each edge moves by half of it:
                // an amount of 10000 moves the edges by 5000, and a square 100000 wide becomes
                // 110000 wide. The integer division rounds toward zero, so -5001 moves them by
                // -2500.
                Fab_ExpandGeom(&g, signedAmount() / 2, 0);
                sized = Fab_GeomToItems(g, target, 0, kSizedDeviation);
                Fab_DeleteGeom(g);
            }
            Fab_CloseAnalysisDb(w);
        }
        Undo_PopTag(w);
        // The offset outline can come back as more than one item. Each is copied into the design
        // and counted on its own, so one picked polygon may add more than one to the result.
        for (Item* it = Item_First(sized); it; it = it->next) {
            DrawAttr own{};
            Item_GetDrawAttr(it, &own);
            own.layer = target;
            if (Item_CopyOffset(w, it, Dsn_Items(w), &own, 0, 0, 1))
                ++made;
        }
        Item_FreeList(sized);
        Item_FreeAll(&temp);
    }

    // A filled polygon: a copy with its own aperture sized, its border and row D-codes sized in
    // its fill block, its fill target the target layer; a solid vector fill is made again, any
    // other fill keeps its lines and flashes with the sized apertures.
    void filledPolygon(const Item* item, const PlacedComp* comp)
    {
        DrawAttr attr{};
        Item_GetDrawAttr(item, &attr);
        attr.layer = target;
        // Sized before anything is copied, so a polygon whose own aperture fails leaves nothing
        // behind in the design.
        attr.aperture = newAperture(item->aperture, false);
        if (attr.aperture < 0)
            return;
        // Graphics of a component are stored in its own coordinates and need its placement; other
        // items are copied with a zero offset.
        Item* copy = comp ? Item_CopyTransformed(w, item, comp, Dsn_Items(w), &attr, 0, 0, 1)
                          : Item_CopyOffset(w, item, Dsn_Items(w), &attr, 0, 0, 1);
        if (!copy)
            return;
        ++made;
        std::vector<std::pair<int32_t, int32_t>> map; // old aperture index, new
        // Sizes each old index once per polygon and remembers the answer, including a failed -1. A
        // fill of a thousand lines with one aperture thus asks the table once and warns at most
        // once for it.
        auto sized = [&](int32_t index) {
            for (const auto& [from, to] : map)
                if (from == index)
                    return to;
            const int32_t to = newAperture(index, false);
            map.emplace_back(index, to);
            return to;
        };
        if (PolyFillParams* b = PolyParams_GetParams(copy)) {
            // The block holds D-code numbers while the table works with indexes, hence the
            // conversion both ways. Words of zero or less name no D-code and are left alone; a
            // D-code that cannot be sized keeps its old number.
            for (int word : {int(kPwRowDcode), kPwRowDcode + 1, kPwRowDcode + 2, int(kPwBorderDcode)})
                if (b->word[word] > 0) {
                    const int32_t to = sized(ApBase_DcodeNumberToIndex(b->word[word]));
                    if (to >= 0)
                        b->word[word] = ApBase_DcodeIndexToNumber(to);
                }
            // The copied block still names the layer of the original; this keeps a later fill of
            // the copy on the target layer.
            PolyParams_SetTargetLayer(copy, target->number);
        }
        int32_t kind = -1;
        PolyParams_GetFillKind(copy, &kind);
        // The old fill lines fit the old aperture's width, so a solid vector fill is dropped and
        // built again from the block, whose D-codes were sized above. The kind starts at -1, so a
        // polygon that reports none takes the path below.
        if (kind == 1 && copy->poly.params) {
            // The first line is deleted until none is left; stepping through next would read a
            // deleted item.
            while (Item* line = Item_First(copy->poly.fills))
                Item_Delete(w, copy->poly.fills, line, 1);
            // Taken by value, so the two fill calls read settings that do not lie inside the item
            // they work on.
            const PolyFillParams block = *copy->poly.params;
            PolyFill_VectorSolid(w, copy, block);
            PolyFill_Border(w, copy, block);
            return;
        }
        // Only the copy's lines are changed, each once, so no line is sized twice. A negative
        // index is passed over, and a line whose aperture cannot be sized keeps the old one.
        for (Item* line = Item_First(copy->poly.fills); line; line = line->next)
            if (line->aperture >= 0)
                if (const int32_t to = sized(line->aperture); to >= 0)
                    line->aperture = to;
        for (NetNode* n = Node_First(copy->poly.nodes); n; n = Node_Next(n))
            if (const int32_t to = sized(n->aperture); to >= 0)
                n->aperture = to;
    }

    // Routes one picked item. comp is null for an item of the design itself and the owning
    // component for a refdes, device name or component graphic. A polygon of a component is
    // handled only when it is filled; a plain one adds nothing.
    void item(const Item* item, const PlacedComp* comp)
    {
        if (Item_GetKind(item) == kItemPolygon) {
            if (item->poly.polyType == kPolyFilled)
                filledPolygon(item, comp);
            else if (!comp)
                polygon(item);
            return;
        }
        DrawAttr attr{};
        Item_GetDrawAttr(item, &attr);
        attr.layer = target;
        // An item with a width of zero or more and no aperture index skips the sizing and is
        // copied with its attributes unchanged, except for the layer.
        if (item->width < 0 || attr.aperture >= 0) {
            attr.aperture = newAperture(item->aperture, false);
            if (attr.aperture < 0)
                return;
        }
        const Item* copy = comp ? Item_CopyTransformed(w, item, comp, Dsn_Items(w), &attr, 0, 0, 1)
                                : Item_CopyOffset(w, item, Dsn_Items(w), &attr, 0, 0, 1);
        made += copy != nullptr;
    }
};

} // namespace

// Returns a pointer into the workspace's polygon state, so what the setters write stays there for
// the later run. Null when that state is absent.
OverUnderParams* OvUn_Params(Workspace* w)
{
    PolyWsState* s = PolyCfg_State(w);
    return s ? &s->overUnder : nullptr;
}

// Only stores the settings; OvUn_Execute does the sizing later. The percentage of an earlier call
// is kept but not used while percentMode is 0.
void OvUn_SetAmount(Workspace* w, int32_t templateLayer, int32_t targetLayer, int32_t amount, int32_t reduce)
{
    if (OverUnderParams* p = OvUn_Params(w)) {
        p->templateLayer = templateLayer;
        p->targetLayer = targetLayer;
        p->amount = amount;
        p->reduce = reduce ? 1 : 0;
        p->percentMode = 0;
    }
}

// The amount and the reduce flag are left as they were; the percentage alone decides the result,
// and the sizing reads neither of them in this mode.
void OvUn_SetPercent(Workspace* w, int32_t templateLayer, int32_t targetLayer, double percentage)
{
    if (OverUnderParams* p = OvUn_Params(w)) {
        p->templateLayer = templateLayer;
        p->targetLayer = targetLayer;
        p->percentage = percentage;
        p->percentMode = 1;
    }
}

// Switching the option on also takes draws out of the picking. Switching it off does not bring
// them back: that needs the "Drw" switch, or the start of the command, which turns both switches
// on first.
void OvUn_SetSmtOnly(Workspace* w, int32_t on)
{
    OverUnderParams* p = OvUn_Params(w);
    if (!p)
        return;
    p->smtOnly = on ? 1 : 0;
    Log_Services().checkToolBarBox(w, kTbSmtOnlyBox, p->smtOnly);
    if (p->smtOnly) { // no draws are picked until "Drw" is on again
        setPickBits(w, kPickDraws, false);
        Log_Services().checkToolBarBox(w, kTbDrawsBox, 0);
    }
}

namespace {

// A component pin is kept under SMT Only when it is a single pad, not a padstack of its own.
int acceptPick(void* object, void* userData)
{
    // Called by the pick filter for each candidate, with the parameters as user data; 1 accepts.
    // Anything but a pin passes, since the other SMT Only limits are already in the filter's kinds
    // and D-codes.
    const auto* s = static_cast<const SelItem*>(object);
    const auto* p = static_cast<const OverUnderParams*>(userData);
    if (!s || !p || s->kind != kSelPin || !p->smtOnly)
        return 1;
    const auto* pin = static_cast<const Pin*>(s->data[1]);
    return pin && pin->kind == 1 ? 1 : 0;
}

// The flashes of one picked pad object on the template layer: net nodes and vias where they
// stand, pins and component nodes placed by their component.
void sizeFlashes(Workspace* w, Sizing& s, const SelItem* sel, Layer* source)
{
    // The place of the object in data[] depends on the kind: a net node is in data[0], a via in
    // data[1], and for pins and component nodes data[0] is the component and data[1] the object.
    switch (sel->kind) {
    case kSelNode:
        if (const auto* n = static_cast<const NetNode*>(sel->data[0]))
            s.flash(n->aperture, n->x, n->y);
        break;
    case kSelVia:
        // A negative index means the padstack has no pad on the template layer, so the via adds
        // nothing.
        if (const auto* v = static_cast<const Via*>(sel->data[1]))
            if (const int32_t ap = Pstk_PadAperture(v->padstack, source); ap >= 0)
                s.flash(ap, v->x, v->y);
        break;
    case kSelPin: {
        const auto* c = static_cast<const PlacedComp*>(sel->data[0]);
        const auto* pin = static_cast<const Pin*>(sel->data[1]);
        if (!c || !pin)
            break;
        // Pin positions are relative to the component; without this conversion the flash would
        // land at the wrong place.
        GeomPoint at{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &at);
        // A pin picked on one layer of a mirrored component sizes that layer's pad alone.
        for (const int32_t ap : PadIndex_PinApertures(w, c, pin, source, static_cast<const Layer*>(sel->data[2])))
            s.flash(ap, at.x, at.y);
        break;
    }
    case kSelCompNode: {
        const auto* c = static_cast<const PlacedComp*>(sel->data[0]);
        const auto* n = static_cast<const NetNode*>(sel->data[1]);
        // A component node belongs to one layer, and only nodes of the template layer are sized.
        if (!c || !n || n->layer != source)
            break;
        GeomPoint at{n->x, n->y};
        XfPoint_ComponentPointToWorld(c, &at);
        s.flash(n->aperture, at.x, at.y);
        break;
    }
    default: break;
    }
}

// The sizing of the picked objects as one undo step, under a progress meter whose Cancel stops
// after the current object. The number of copies made.
int runSizing(Workspace* w, const OverUnderParams& p, Layer* source, Layer* target, const SelList* picked)
{
    Ui_WaitCursor();
    Meter_ShowNotice(w, "%s", Msg_GetText(kMsgRun, 2));
    const int count = SelList_Count(picked);
    Sizing s{w, p, target};
    // With nothing picked, the design is not marked as modified and no undo step is closed.
    if (count > 0) {
        App_SetModified(w);
        const double share = 100.0 / count;
        bool goOn = Meter_Update(Msg_GetText(kMsgRun, 7), 0) != 0;
        // Closes the step before this run, so that undoing the sizing does not also take back the
        // user's previous edit.
        Undo_EndStep(w);
        Layer_SetState(target, kLayerShown);
        int shown = 0;
        int done = 0;
        // The loop walks the finished pick list and not the design's items. Copies made on the way
        // are therefore not sized again, even when the template and target layers are the same.
        for (const SelItem* sel = picked->first; sel && goOn; sel = sel->next, ++done) {
            switch (sel->kind) {
            case kSelObject: s.item(static_cast<const Item*>(sel->data[1]), nullptr); break;
            case kSelRefdes:
            case kSelDevname:
            case kSelCompGraphic:
                s.item(static_cast<const Item*>(sel->data[1]), static_cast<const PlacedComp*>(sel->data[0]));
                break;
            default: sizeFlashes(w, s, sel, source); break;
            }
            // The meter is called only when the whole percentage changes: with 200 picks each is
            // worth 0.5, so every second object updates it. The return value of that call is how
            // Cancel gets here.
            if (const int percent = int((done + 1) * share); percent != shown) {
                shown = percent;
                goOn = Meter_Update(nullptr, percent) != 0;
            }
        }
        Meter_Update(nullptr, -1);
    }
    // The sizing may have added apertures to the table, so the displayed D-code list is brought up
    // to date.
    Ap_Services().refreshDcodeList(w);
    Meter_HideNotice(w);
    Ui_ArrowCursor();
    return s.made;
}

} // namespace

// Builds the filter in an order that matters: everything off, then the wanted layer and kinds on,
// then the view's switches and SMT Only take away from that. Returns 0 when the parameters, the
// filter or the template layer are missing; the caller must not pick with the filter then.
int OvUn_SetupFilter(Workspace* w, PickFilter* f, int32_t templateLayer)
{
    OverUnderParams* p = OvUn_Params(w);
    if (!f || !p)
        return 0;
    Filt_SetDcodesFromText(w, f, Log_Services().dcodeFilterText(w));
    Filt_SetAllLayers(w, f, 0);
    if (Layer* source = layerOf(w, templateLayer); !source || !Filt_SetLayer(f, source, 1))
        return 0;
    const int32_t mask = pickMask(w);
    Filt_SetAllKinds(w, f, 0);
    Filt_SetLayerObjectKinds(w, f, 1);
    Filt_SetPadKinds(w, f, 1);
    for (int kind : {5, 27, 28})
        Filt_SetKind(w, f, kind, 1);
    if (!(mask & kPickDraws))
        Filt_SetLayerObjectKinds(w, f, 0);
    if (!(mask & kPickFlashes))
        Filt_SetPadKinds(w, f, 0);
    // Set after the two pick switches have been applied, so neither of them can turn this kind
    // off.
    Filt_SetKind(w, f, 30, 1);
    if (p->smtOnly) {
        for (int kind : {33, 34, 13, 14})
            Filt_SetKind(w, f, kind, 0);
        DcodeTable* t = Dcode_TableOf(w);
        // The limit keeps the loop inside the filter's D-code array when the table reaches further
        // than the filter does.
        const int32_t highest = std::min(Dcode_HighestIndex(t), int32_t(kFiltDcodeCount - 1));
        // Entries are only cleared here and never set, so a restriction from the D-code text stays
        // in force. Indexes without an aperture are cleared as well, because rectLike is false for
        // null.
        for (int32_t index = 0; index <= highest; ++index)
            if (!rectLike(Dcode_GetAperture(t, index)))
                f->dcodes[index] = 0;
    }
    // The filter keeps the parameters' address for acceptPick; it points into the workspace state
    // and not to a local, so it is still valid while the picking runs.
    Filt_SetCallback(f, acceptPick, p, 1);
    return 1;
}

// Picks in the window, sizes the picks and redraws. Returns the number of copies made, 0 when
// nothing was picked, and -1 when the parameters, a layer or the filter are missing.
int OvUn_Execute(Workspace* w, const Box& window)
{
    OverUnderParams* p = OvUn_Params(w);
    if (!p)
        return -1;
    Layer* source = layerOf(w, p->templateLayer);
    Layer* target = layerOf(w, p->targetLayer);
    if (!source || !target)
        return -1;
    PickFilter* f = Filt_New(w);
    if (!f || !OvUn_SetupFilter(w, f, p->templateLayer)) {
        Filt_Free(w, f);
        return -1;
    }
    // The picks go to the current selection (a list of our own where there is none), which is
    // emptied again at the end.
    SelList* current = Sel_CurrentList(w);
    SelList* picked = current ? current : SelList_NewList();
    // The corners are passed as left, top, right, bottom, with ymax as the top.
    Pick_AddInWindow(w, window.xmin, window.ymax, window.xmax, window.ymin, 0, f, picked);
    Filt_Free(w, f);
    int made = runSizing(w, *p, source, target, picked);
    // The picks are let go before the redraw, which would otherwise paint them lit.
    Sel_UnhighlightAll(picked);
    SelList_Clear(picked);
    if (!current)
        SelList_FreeList(picked);
    Ui_PumpWaiting(w); // what came in meanwhile, before the redraw
    App_Redraw(w);
    return made;
}

namespace {

// The dialog OVER_UNDER_DLG.
constexpr int kTemplateField = 1002;
constexpr int kTargetField = 1004;
constexpr int kAmountRadio = 1005;
constexpr int kPercentRadio = 1006;
constexpr int kEnlargeRadio = 1007;
constexpr int kReduceRadio = 1008;
constexpr int kValueField = 1009;
constexpr int kUnitLabel = 1010;
constexpr int kOkButton = 1011;
constexpr int kCancelButton = 1012;
constexpr int kNote = 1013;

using C = UiCtlKind;
// The group flag on "Amount" and on "Enlarge by" starts two independent radio groups. The ids
// within each pair must stay consecutive, because Ui_CheckRadioButton is given the first and last
// of a range.
const UiDlgItem kItems[] = {
    {1001, C::Text, "Template Layer", 10, 10, 110, 18},
    {kTemplateField, C::Edit, "", 124, 8, 180, 20, kUiDlgTabStop | kUiDlgBorder, 40},
    {1003, C::Text, "Target Layer", 10, 36, 110, 18},
    {kTargetField, C::Edit, "", 124, 34, 180, 20, kUiDlgTabStop | kUiDlgBorder, 40},
    {1014, C::Text, "Change size by:", 10, 64, 110, 18},
    {kAmountRadio, C::Radio, "Amount", 124, 62, 80, 18, kUiDlgTabStop | kUiDlgGroup},
    {kPercentRadio, C::Radio, "Percent", 210, 62, 80, 18, kUiDlgTabStop},
    {kEnlargeRadio, C::Radio, "Enlarge by", 10, 90, 100, 18, kUiDlgTabStop | kUiDlgGroup},
    {kReduceRadio, C::Radio, "Reduce by", 10, 110, 100, 18, kUiDlgTabStop},
    {kValueField, C::Edit, "", 124, 98, 90, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kUnitLabel, C::Text, "", 220, 100, 80, 18},
    {kNote, C::Text, "", 10, 134, 300, 18},
    {kOkButton, C::Button, "OK", 60, 160, 80, 26, kUiDlgTabStop},
    {kCancelButton, C::Button, "Cancel", 180, 160, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"OVER_UNDER_DLG", "Over/Under Size", 320, 196, kOkButton, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Layers are numbered from 0 inside and shown from 1: layer 0 named TOP reads "L1:TOP". A long
// name is cut to fit the buffer, which does no harm because layerNumberOf reads only the number.
std::string labelOf(const Layer* l)
{
    char text[64];
    std::snprintf(text, sizeof text, "L%d:%s", l->number + 1, l->name);
    return text;
}

// A label "L<number>:<name>" or a bare number names the layer numbered one less; -1 for none.
int32_t layerNumberOf(Workspace* w, const char* text)
{
    // Both "L3:GND" and "3" give 2; the text after the number is ignored. "0" gives -1, like text
    // without a number or the number of a layer that does not exist.
    int shown = 0;
    if (std::sscanf(text, "L%d", &shown) != 1 && std::sscanf(text, "%d", &shown) != 1)
        return -1;
    return Layer_Find(Layer_CurrentList(w), shown - 1) ? shown - 1 : -1;
}

// Lives on the stack of overUnderCommand, which waits in the modal dialog, so the pointer kept in
// the dialog's user data stays good until it closes.
struct DialogRun {
    Workspace* w;
};

void warn(Workspace* w, int text)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, text), Msg_GetText(kMsgDlg, 4), kMbOk | kMbIconExclamation | kMbTaskModal);
}

// Refills the value field from the stored parameters, so changing the mode replaces whatever was
// typed. Enlarge and Reduce are hidden for percent because the percentage itself says which way
// the size goes.
void showMode(UiWindow* d, Workspace* w, bool percent)
{
    const OverUnderParams* p = OvUn_Params(w);
    Ui_ShowDlgItem(d, kEnlargeRadio, !percent);
    Ui_ShowDlgItem(d, kReduceRadio, !percent);
    if (percent) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2lf", p->percentage);
        Ui_SetDlgItemText(d, kValueField, text);
        Ui_SetDlgItemText(d, kUnitLabel, Msg_GetText(kMsgDlg, 6));
        Ui_SetDlgItemText(d, kNote, Msg_GetText(kMsgDlg, 1));
    } else {
        Ui_SetDlgItemText(d, kValueField, Units_FormatCurrentFixed(w, p->amount).text);
        Ui_SetDlgItemText(d, kUnitLabel, Units_NameCurrent(w));
        Ui_SetDlgItemText(d, kNote, "");
    }
}

// Checks the fields in turn; a refused entry shows its warning and returns without ending the
// dialog, so the user can correct it. The settings are stored only when all checks have passed.
void accept(UiWindow* d, Workspace* w)
{
    char text[64] = "";
    Ui_GetDlgItemText(d, kTemplateField, text, sizeof text);
    const int32_t source = layerNumberOf(w, text);
    if (source < 0)
        return warn(w, 10);
    Ui_GetDlgItemText(d, kTargetField, text, sizeof text);
    int32_t target = -1;
    // The new-layer entry is compared without regard to case. The layer has to exist at this point
    // because the operation below carries the target as a layer number.
    if (Str_CompareNoCase(text, Msg_GetText(kMsgDlg, 14)) == 0) {
        Layer* made = Layer_AppendNew(Layer_CurrentList(w));
        if (!made)
            return warn(w, 9);
        target = made->number;
    } else if ((target = layerNumberOf(w, text)) < 0) {
        return warn(w, 11);
    }
    if (Layer_GetType(Layer_Find(Layer_CurrentList(w), source)) == 21)
        return warn(w, 3);
    // Using one layer for both is allowed, but only after a Yes; any other answer goes back to the
    // dialog.
    if (source == target && Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, 5), Msg_GetText(kMsgDlg, 4),
                                               kMbYesNo | kMbIconQuestion | kMbTaskModal) != kIdYes)
        return;
    const bool percent = Ui_IsDlgButtonChecked(d, kPercentRadio) != 0;
    Ui_GetDlgItemText(d, kValueField, text, sizeof text);
    if (!text[0])
        return warn(w, percent ? 13 : 12);
    if (!percent) {
        // Read in the user's current units. Zero and negative entries are refused because the
        // direction comes from the Reduce button and not from a sign.
        const int32_t amount = Units_ParseValueCurrent(w, text);
        if (amount <= 0)
            return warn(w, 2);
        Cmd_RunOp(w, kOpAmount, source, target, amount, Ui_IsDlgButtonChecked(d, kReduceRadio) ? 1 : 0, 0, nullptr);
    } else {
        double value = 0;
        if (std::sscanf(text, "%lf", &value) != 1)
            return warn(w, 13);
        // The operation takes whole numbers, so the percentage travels in hundredths: 110.5
        // becomes 11050, which the handler turns back into 110.5. Further decimals are cut off, so
        // 100.004 becomes 10000 and is refused like 100, and 0.009 becomes 0 and is refused as
        // well.
        const int32_t hundredths = int32_t(value * 100);
        if (hundredths == 10000)
            return warn(w, 8);
        if (hundredths <= 0)
            return warn(w, 7);
        Cmd_RunOp(w, kOpPercentHundredths, source, target, hundredths, 0, 0, nullptr);
    }
    // The command goes on to the window only for this 1; Cancel ends the dialog with 0.
    Ui_EndDialog(d, 1);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Must be stored before any control is used: the command branch below takes the workspace
        // from here and ignores messages while it is not set.
        Ui_SetUserData(d, lParam);
        Workspace* w = reinterpret_cast<DialogRun*>(lParam)->w;
        const OverUnderParams* p = OvUn_Params(w);
        // Proposes the layer of the current draw attributes as the template; the layer numbers of
        // the previous run are not used.
        if (w->drawAttr && w->drawAttr->layer)
            Ui_SetDlgItemText(d, kTemplateField, labelOf(w->drawAttr->layer).c_str());
        Ui_SetDlgItemText(d, kTargetField, Msg_GetText(kMsgDlg, 14));
        Ui_CheckRadioButton(d, kAmountRadio, kPercentRadio, p->percentMode ? kPercentRadio : kAmountRadio);
        Ui_CheckRadioButton(d, kEnlargeRadio, kReduceRadio, p->reduce ? kReduceRadio : kEnlargeRadio);
        showMode(d, w, p->percentMode != 0);
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    Workspace* w = reinterpret_cast<DialogRun*>(Ui_GetUserData(d))->w;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOkButton || id == kIdOk)
        accept(d, w);
    else if (id == kCancelButton || id == kIdCancel)
        Ui_EndDialog(d, 0);
    else if (id == kAmountRadio || id == kPercentRadio)
        showMode(d, w, id == kPercentRadio);
    return 1;
}

// The command's tool bar: the pick switches "Drw" and "Flsh" as the view holds them, "SMT Only"
// as the command holds it, the selection filter and select-all.
constexpr int32_t kTbFilter = 1128;
constexpr int32_t kTbSelectAll = 1153;
constexpr double kTbIndent = 0.5833;

// The bar is laid out before its boxes are checked, since the boxes have to be there first. It is
// used at the start and after a suspension, and reads the switches anew each time.
void showToolBar(Workspace* w)
{
    static constexpr int32_t kIds[] = {kTbDrawsBox, kTbSmtOnlyBox, kTbFlashesBox, kTbFilter, kTbSelectAll};
    LogServices& s = Log_Services();
    s.commandToolBar(w, kTbIndent, kIds, int(sizeof kIds / sizeof kIds[0]));
    const int32_t mask = pickMask(w);
    s.checkToolBarBox(w, kTbDrawsBox, (mask & kPickDraws) ? 1 : 0);
    s.checkToolBarBox(w, kTbFlashesBox, (mask & kPickFlashes) ? 1 : 0);
    const OverUnderParams* p = OvUn_Params(w);
    s.checkToolBarBox(w, kTbSmtOnlyBox, p && p->smtOnly ? 1 : 0);
}

GeomPoint firstCorner(const WsCommandState* c) { return GeomPoint{c->point1.x, c->point1.y}; }

void rubberFrom(Workspace* w, const WsCommandState* c)
{
    const GeomPoint anchor = firstCorner(c);
    Log_Services().rubberBox(w, &anchor);
}

void rubberOff(Workspace* w) { Log_Services().rubberBox(w, nullptr); }

// Undoes what the start event set up: group selection off, no rubber band, and the empty control
// list brings back the editor's own bar.
void endCommand(Workspace* w)
{
    Inp_Services().areaSetGroupSelection(w, 0);
    rubberOff(w);
    w->command->step = 0;
    w->command->done = 1;
    Log_Services().commandToolBar(w, 0, nullptr, 0);
}

// The command: the dialog (not while a macro plays: the recorded operation came before), then
// the window's two corners.
void overUnderCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command)
        return;
    WsCommandState* c = w->command;
    switch (event) {
    case kCmdEventStart:
        Inp_Services().areaSetGroupSelection(w, 1);
        c->done = 0;
        c->step = 0;
        // Each start clears the D-code text, turns draws and flashes on and SMT Only off, so no
        // pick limit from an earlier run carries over.
        Log_Services().clearDcodeFilterText(w);
        setPickBits(w, kPickDraws | kPickFlashes, true);
        OvUn_SetSmtOnly(w, 0);
        // While a macro plays, the dialog is left out and the parameters are those set by the
        // macro's own operation.
        if (w->interactive) {
            DialogRun run{w};
            UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
            // When the dialog is cancelled the tool bar and the rubber band are not up yet, so
            // only the group selection has to be taken back.
            if (Ui_DialogBoxParam(&kTemplate, owner, dialogProc, reinterpret_cast<UiLParam>(&run)) != 1) {
                Inp_Services().areaSetGroupSelection(w, 0);
                c->done = 1;
                return;
            }
        }
        showToolBar(w);
        break;
    case kCmdEventPoint: {
        Box window{};
        // True once the second corner completes the window. Until then the first corner is held in
        // the command state and the band is drawn from it.
        if (PolyWin_Event(c, x, y, event, &window)) {
            rubberOff(w);
            OvUn_Execute(w, window);
            endCommand(w);
        } else {
            rubberFrom(w, c);
        }
        break;
    }
    case kCmdEventBack:
        rubberOff(w);
        // Back before the first corner ends the command; after it, only the corner is given up and
        // the user is asked for it again.
        if (c->step == 0) {
            endCommand(w);
            return;
        }
        c->step = 0;
        break;
    case kCmdEventEnd: endCommand(w); return;
    case kCmdEventSuspend: rubberOff(w); return;
    case kCmdEventResume:
        showToolBar(w);
        // The suspension removed the band, so it is drawn again if a first corner was already set.
        if (c->step == 1)
            rubberFrom(w, c);
        break;
    default: break;
    }
    // Text 3 asks for the first corner and text 4 for the second. A command that has just ended
    // gets no prompt.
    if (!c->done)
        Log_Services().showStatus(w, Msg_GetText(kMsgRun, c->step == 0 ? 3 : 4));
}

} // namespace

void OvUn_Register()
{
    Cmd_RegisterInteractive(kCmdOverUnder, overUnderCommand);
    Cmd_RegisterOp(kOpAmount, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        OvUn_SetAmount(w, c.a[0], c.a[1], c.a[2], c.a[3]);
        return 1;
    });
    Cmd_RegisterOp(kOpPercent, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        // This operation takes whole percent, so 150 means 150 percent; the one below takes
        // hundredths, where the same size is 15000.
        OvUn_SetPercent(w, c.a[0], c.a[1], double(c.a[2]));
        return 1;
    });
    Cmd_RegisterOp(kOpPercentHundredths, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        OvUn_SetPercent(w, c.a[0], c.a[1], c.a[2] * 0.01);
        return 1;
    });
    Cmd_RegisterOp(kOpSmtOnly, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        OvUn_SetSmtOnly(w, c.a[0]);
        return 1;
    });
    // Accepted without any effect, so a macro that contains this operation runs on past it.
    Cmd_RegisterOp(kOpAccepted, [](Workspace*, const CmdOpCall&) -> uint8_t { return 1; });
}
