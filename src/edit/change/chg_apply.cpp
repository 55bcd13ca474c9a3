// The Change commands' apply operations over the current selection.
#include "edit/change/chg_apply.h"

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/fixture_rec.h"
#include "model/item.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Gives one new value to the selected objects in a set sequence: look the value up, erase and open
// an undo step with beginApply, record and change each object, then redraw and empty the list with
// endApply. The D-code walk also carries an ApplyRun, so that an Ignore answer or a skipped arc is
// remembered from one object to the next. It may stop early, and endApply runs even then. The
// registered operations are thin wrappers that pass their first argument on where one is needed.
constexpr int kMsgChange = 338;
constexpr int32_t kSelLayerObject = 1;
constexpr int32_t kSelViaAlt = 22;

// The walk over the selection of one apply operation.
struct ApplyRun {
    Workspace* w;
    // The table index, already converted from the D-code number the user gave.
    int32_t aperture;
    int ignore = 0; // Ignore chosen: padstack steps are skipped for the rest of the operation
    // Set when an arc or circle was skipped; reported after the walk.
    bool warn = false;
};

SelList* beginApply(Workspace* w)
{
    SelList* sel = Sel_CurrentList(w);
    // Erasing has to come before any change, while the objects still have the shapes that are on
    // the screen.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawErase, kXfNothing);
    // Closes whatever was recorded earlier, so the records of the coming walk stand alone.
    Undo_EndStep(w);
    return sel;
}

void endApply(Workspace* w, SelList* sel)
{
    // The redraw and the unhighlighting both work from the list, so it is emptied only after them.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawNormal, kXfNothing);
    Sel_UnhighlightAll(sel);
    SelList_Clear(sel);
    App_SetModified(w);
}

Padstack* findOrAddVariant(Workspace* w, const Padstack* work)
{
    PadstackList* table = Pstk_Table(w);
    // Looking for an equal padstack first keeps duplicates out of the table: when ten vias of one
    // padstack change alike, the first may take a slot and the other nine find it there.
    Padstack* found = Pstk_FindEqualPads(table, work);
    if (!found && (found = Pstk_FindFreeSlot(table)) != nullptr)
        Pstk_Copy(found, work);
    if (found) {
        // Found or new, the padstack is flagged as used, the flag that anyUnused tests. Only a
        // nameless one gets a name, so an existing padstack keeps its own.
        Pstk_SetUsed(found, 1);
        if (found->name[0] == '\0')
            Pstk_AutoName(w, found);
    }
    return found;
}

bool anyUnused(Workspace* w)
{
    const PadstackList* table = Pstk_Table(w);
    for (const Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (!Pstk_IsUsed(p))
            return true;
    return false;
}

// The table is full: Abort, Ignore or Retry (Retry only while some padstack is unused).
Padstack* askWhenFull(Workspace* w, Padstack* padstack, const Padstack* work, int* ignore)
{
    // The used flags are brought up to date first, because they decide below whether a Retry has
    // anything to purge.
    Pstk_MarkUsed(w);
    const int answer = Ui_MessageBoxFlags(w, Msg_GetText(kMsgChange, 11), Msg_GetText(kMsgChange, 10),
                                          kMbAbortRetryIgnore | kMbIconExclamation);
    if (answer == kIdIgnore) {
        *ignore = 1;
        // Handing back the unchanged padstack keeps the walk going; null would be taken as Abort.
        return padstack;
    }
    // A Retry with no unused padstack ends the walk just as Abort does.
    if (answer != kIdRetry || !anyUnused(w))
        return nullptr;
    Pstk_PurgeUnused(w);
    return findOrAddVariant(w, work);
}

void changeObject(ApplyRun& run, const SelItem* s)
{
    auto* list = static_cast<SList*>(s->data[0]);
    auto* item = static_cast<Item*>(s->data[1]);
    const int kind = Item_GetKind(item);
    const bool round = Dcode_IsType(Dcode_TableOf(run.w), run.aperture, kApTypeRound);
    // With a non-round aperture a line still changes, but an arc or circle does not. The return
    // comes before the undo record, so a skipped item leaves none.
    if (!round && (kind == kItemArc || kind == kItemCircle)) {
        run.warn = true;
        return;
    }
    ModelUndo_RecordDrawAttr(run.w, list, item);
    item->aperture = run.aperture;
}

// False when the walk must stop (a padstack step aborted).
bool changePin(ApplyRun& run, const SelItem* s)
{
    auto* pin = static_cast<Pin*>(s->data[1]);
    auto* layer = static_cast<Layer*>(s->data[2]);
    // Without a layer there is no telling which pad to change, so the pin is passed over and the
    // walk goes on.
    if (!layer)
        return true;
    // One record serves both branches below, the pin's own aperture and its padstack, so it has to
    // precede them.
    Pin_RecordPadUndo(run.w, Comp_GetPins(static_cast<PlacedComp*>(s->data[0])), pin);
    if (pin->kind == kPinSinglePad) {
        pin->aperture = run.aperture;
        return true;
    }
    if (run.ignore)
        return true;
    // On Ignore this returns the pin's present padstack and sets run.ignore, so later pins with
    // padstacks return just above.
    Padstack* variant = Chg_PadstackVariant(run.w, pin->padstack, layer, run.aperture, &run.ignore);
    if (!variant)
        return false;
    Pin_SetPadstack(pin, variant);
    return true;
}

bool changeVia(ApplyRun& run, const SelItem* s)
{
    auto* via = static_cast<Via*>(s->data[1]);
    auto* layer = static_cast<Layer*>(s->data[2]);
    if (!layer || !via->padstack || run.ignore)
        return true;
    Padstack* variant = Chg_PadstackVariant(run.w, via->padstack, layer, run.aperture, &run.ignore);
    if (!variant)
        return false;
    // Recorded only once a variant is known, so an abort leaves no record for this via, and before
    // the assignment that replaces the old pointer.
    Via_RecordPadstackUndo(run.w, via);
    via->padstack = variant;
    return true;
}

bool changeDcode(ApplyRun& run, const SelItem* s)
{
    switch (s->kind) {
    case kSelLayerObject:
        changeObject(run, s);
        return true;
    case kSelPin:
        return changePin(run, s);
    case kSelNode: {
        auto* node = static_cast<NetNode*>(s->data[0]);
        Node_RecordApertureUndo(run.w, node);
        // A node holds its aperture directly, so no padstack variant is needed.
        node->aperture = run.aperture;
        return true;
    }
    case kSelVia:
    case kSelViaAlt:
        return changeVia(run, s);
    // Kinds that take no D-code are passed over without ending the walk.
    default:
        return true;
    }
}

uint8_t padstackOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_SetPadstackOp(w, call.a[0])); }
uint8_t dcodeOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_SetDcodeOp(w, call.a[0])); }
uint8_t spanOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_SetSpanOp(w, call.a[0])); }
uint8_t clearOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Chg_ClearSelectionOp(w)); }

uint8_t probeDefOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_SetFixtureDefOp(w, 0, call.a[0])); }
uint8_t stiffenerDefOp(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(Chg_SetFixtureDefOp(w, 1, call.a[0]));
}

} // namespace

Padstack* Chg_PadstackVariant(Workspace* w, Padstack* padstack, Layer* layer, int32_t aperture, int* ignore)
{
    if (!w || !padstack || !Pstk_Table(w))
        return nullptr;
    // The pad is changed in a local copy, because other pins and vias may share the original
    // padstack.
    Padstack work;
    Pstk_Init(&work);
    Pstk_Copy(&work, padstack);
    Pstk_SetPad(&work, layer, aperture);
    Padstack* found = findOrAddVariant(w, &work);
    if (!found)
        found = askWhenFull(w, padstack, &work, ignore);
    // The table slot got its own copy through Pstk_Copy. The local one is freed only here, since a
    // Retry searches with it again.
    Pstk_Free(&work);
    return found;
}

int Chg_SetPadstackOp(Workspace* w, int32_t number)
{
    // Numbers count from 1 and the table from 0, so number 3 reads index 2.
    Padstack* padstack = w ? Pstk_GetByIndex(Pstk_Table(w), number - 1) : nullptr;
    if (!padstack)
        return 0;
    SelList* sel = beginApply(w);
    for (const SelItem* s = sel->first; s; s = s->next) {
        if (s->kind == kSelPin) {
            auto* pin = static_cast<Pin*>(s->data[1]);
            // Pins of other kinds have no padstack to replace and stay as they are.
            if (pin->kind != kPinPadstack)
                continue;
            Pin_RecordPadUndo(w, Comp_GetPins(static_cast<PlacedComp*>(s->data[0])), pin);
            // The selected pins and vias end up sharing this one table entry; nothing is copied.
            Pin_SetPadstack(pin, padstack);
        } else if (s->kind == kSelVia || s->kind == kSelViaAlt) {
            auto* via = static_cast<Via*>(s->data[1]);
            Via_RecordPadstackUndo(w, via);
            via->padstack = padstack;
        }
    }
    endApply(w, sel);
    return 1;
}

int Chg_SetDcodeOp(Workspace* w, int32_t number)
{
    if (!w)
        return 0;
    ApplyRun run{w, ApBase_DcodeNumberToIndex(number)};
    SelList* sel = beginApply(w);
    // The change itself sits in the loop condition: a false result stops at that object, and those
    // before it keep their new aperture.
    for (const SelItem* s = sel->first; s && changeDcode(run, s); s = s->next) {
    }
    endApply(w, sel);
    if (run.warn && w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgChange, 15), Msg_GetText(kMsgChange, 10));
    return 1;
}

int Chg_SetSpanOp(Workspace* w, int32_t kind)
{
    if (!w)
        return 0;
    SelList* sel = beginApply(w);
    for (const SelItem* s = sel->first; s; s = s->next) {
        if (s->kind == kSelLayerObject) {
            auto* item = static_cast<Item*>(s->data[1]);
            ModelUndo_RecordItemSpan(w, item);
            Item_SetSpanMode(item, kind);
        } else if (s->kind == kSelNode) {
            auto* node = static_cast<NetNode*>(s->data[0]);
            ModelUndo_RecordNodeSpan(w, node);
            // The kind is kept in one byte here, so only 0 to 255 survive the cast.
            node->spanKind = static_cast<uint8_t>(kind);
        }
    }
    endApply(w, sel);
    return 1;
}

int Chg_SetFixtureDefOp(Workspace* w, int stiffeners, int32_t number)
{
    const FixtureConfig* config = w && w->design ? w->design->fixtureConfig : nullptr;
    if (!config)
        return 0;
    // The number is matched against the definitions' ids, not used as a position.
    const TfPinDef* def = Tf_FindById(stiffeners ? config->toolDefs : config->probeDefs, number);
    SelList* sel = beginApply(w);
    // With an unknown number the walk is skipped, but the selection is still redrawn and emptied.
    for (const SelItem* s = sel->first; def && s; s = s->next) {
        if (s->kind != kSelProbe && s->kind != kSelToolPin)
            continue;
        auto* pin = static_cast<TfPin*>(s->data[0]);
        auto* fixture = static_cast<TestFixture*>(s->data[1]);
        if (!pin || !fixture)
            continue;
        // The record needs the list that holds the pin, and a fixture keeps tool pins and probes
        // in separate ones.
        Tf_RecordPinDef(w, s->kind == kSelToolPin ? &fixture->toolPins : &fixture->probes, pin);
        pin->pinDefId = number;
        // The rebuild follows the new id, so that it works from the new definition.
        Tf_PinRebuild(w, pin);
        Tf_MarkForRedrill(fixture);
    }
    endApply(w, sel);
    return def ? 1 : 0;
}

int Chg_ClearSelectionOp(Workspace* w)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (!sel)
        return 0;
    // No undo step is opened and the design is not marked modified, because only the highlighting
    // and the list change.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawNormal, kXfNothing);
    Sel_UnhighlightAll(sel);
    SelList_Clear(sel);
    return 1;
}

void Chg_RegisterApplyOps()
{
    Cmd_RegisterOp(kOpChgPadstack, padstackOp);
    Cmd_RegisterOp(kOpChgDcode, dcodeOp);
    Cmd_RegisterOp(kOpChgSpan, spanOp);
    Cmd_RegisterOp(kOpChgProbeDef, probeDefOp);
    Cmd_RegisterOp(kOpChgStiffenerDef, stiffenerDefOp);
    // Five operation numbers share one handler, which ignores its arguments.
    for (int32_t op : {10289, 10290, 10641, 10643, 11115})
        Cmd_RegisterOp(op, clearOp);
}
