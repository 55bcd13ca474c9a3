// Carrying the pads of a part's pins over to its placed components.
#include "edit/change/chg_part_pins.h"

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/sel_item.h"

namespace {

// Pairs pins of two lists by name and kind and hands the source pin's padstack or aperture to its
// partner. The operation takes its source list from the first selected component or from that
// component's part definition; the part-wide copy then walks the placed components and settles for
// each whether padstacks must be mirrored. Where a list holds duplicates, the first match wins.
Pin* findPin(const PinList* pins, const char* name, int kind)
{
    for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (p->kind == kind && Str_CompareNoCase(p->name, name) == 0)
            return p;
    return nullptr;
}

bool isMirrored(const PlacedComp* c) { return !Comp_IsUnmirroredCode(Comp_GetMirror(c)); }

} // namespace

int Chg_CopyPinPads(Workspace* w, PlacedComp* component, const PinList* source, PinList* target, int mirror)
{
    int changed = 0;
    for (const Pin* from = source ? source->first : nullptr; from; from = from->next) {
        Pin* to = findPin(target, from->name, from->kind);
        // Source pins without a partner are passed over, and so is a pin that would be copied onto
        // itself.
        if (!to || to == from)
            continue;
        // Must come before the pad is set, or undo would record the new pad instead of the old
        // one.
        Pin_RecordPadUndo(w, Comp_GetPins(component), to);
        if (from->kind == kPinPadstack) {
            Padstack* p = mirror && from->padstack ? Pstk_FindOrCreateMirrored(w, from->padstack) : from->padstack;
            Pin_SetPadstack(to, p);
        } else {
            Pin_SetSingleAperture(to, from->aperture);
        }
        ++changed;
    }
    return changed;
}

int Chg_CopyPinPadsToPart(Workspace* w, const PartDef* part, const PlacedComp* excluded, const PinList* source,
                           int mirrorFlag)
{
    int changed = 0;
    for (PlacedComp* c = Comp_DesignList(w) ? Comp_DesignList(w)->head : nullptr; c; c = Comp_GetNext(c)) {
        if (c == excluded || Comp_GetPartDef(c) != part)
            continue;
        // With the flag set, a mirrored component gives 1 and an unmirrored one 0; with the flag
        // clear the two swap.
        const int mirror = isMirrored(c) == (mirrorFlag != 0) ? 1 : 0;
        changed += Chg_CopyPinPads(w, c, source, Comp_GetPins(c), mirror);
    }
    return changed;
}

int Chg_CopyPinPadsOp(Workspace* w, int32_t source)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    const SelItem* first = sel ? sel->first : nullptr;
    auto* c = first && first->kind == kSelComponent ? static_cast<PlacedComp*>(first->data[0]) : nullptr;
    const PartDef* part = c ? Comp_GetPartDef(c) : nullptr;
    if ((source != 0 && source != 1) || !part)
        return 0;
    // Closes the step before, so that the pads recorded below don't join an earlier edit.
    Undo_EndStep(w);
    // The definition's pins count as unmirrored, so mirrored components need mirrored padstacks.
    // With a mirrored component as source the flag is 0, and the unmirrored ones need them.
    if (source == 1)
        Chg_CopyPinPadsToPart(w, part, nullptr, Part_Pins(part), 1);
    else
        Chg_CopyPinPadsToPart(w, part, c, Comp_GetPins(c), isMirrored(c) ? 0 : 1);
    App_SetModified(w);
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawNormal, kXfNothing);
    Sel_UnhighlightAll(sel);
    SelList_Clear(sel);
    return 1;
}
