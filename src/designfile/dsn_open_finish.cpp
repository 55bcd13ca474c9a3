// What an open does to the design it has just read, before anyone sees it: old NC layer types
// become NC layers and the NC data is regenerated and checked, unused shared part definitions and
// unused layers go, the D-code usage is recomputed and undefined D-codes are reported, and undo
// recording resumes as the file's set-up says.
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "apertures/dcode_warn.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_state.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr int32_t kOldDrillLayer = 9;
constexpr int32_t kOldMillLayer = 10;
constexpr int32_t kOldDrillLayer2 = 15;

// Custom apertures keep their drawings' items on the first layer; the panel names layers in its
// vent patterns, border and placed symbols. Both sit above the model's own layer check, as does
// the file a layer was read from.
bool namedAboveTheModel(Workspace* w, const Layer* layer)
{
    // A layer a file was read onto stays a layer of the job even when the file drew nothing (an
    // empty paste or glue layer): the design keeps the file's name for it.
    if (layer->fileName[0])
        return true;
    // Circles, slots and drilled texts keep their data in their bodies until the NC editor
    // generates their points: a layer holding any NC element is in use.
    if (Nc_FirstElement(layer->ncElements))
        return true;
    if (const DcodeTable* table = Dcode_TableOf(w)) {
        for (int32_t i = table->FirstCustom(); i >= 0; i = table->NextCustom(i)) {
            const Aperture* ap = table->GetAperture(i);
            if (ap && Item_ListTouchesLayer(ap->GetDrawList(), layer))
                return true;
        }
    }
    const PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return false;
    for (const VentPattern* v = Pnl_GetFirstVentPattern(panel); v; v = v->next)
        if (Vent_HasLayer(v, layer))
            return true;
    if (Pnl_BorderOnLayer(panel, layer))
        return true;
    for (const SymbolInst* s = panel->firstSymbol; s; s = s->next)
        if (PnlData_SymInstanceOnLayer(s, layer))
            return true;
    return false;
}

void finishNc(Workspace* w, bool report)
{
    Dsn_ConvertOldNcLayers(w);
    if (NcState* state = Nc_State(w)) {
        Layer* current = w->drawAttr ? w->drawAttr->layer : nullptr;
        if (current && current->ncTable)
            state->currentTable = current->ncTable;
    }
    Nc_RegenerateAllLayers(w);
    Dsn_WarnNcNumbers(w, report);
}

// A padstack the file leaves unnamed is named after its pads as they are read; a file that gives
// its apertures after its padstacks (as older ones may) left that name empty, while the save,
// which writes the apertures first, reopened it named. Those are named now that the apertures
// are in.
void nameUnnamedPadstacks(Workspace* w)
{
    PadstackList* table = Pstk_Table(w);
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (!p->name[0] && p->firstPad)
            Pstk_AutoName(w, p);
}

// Sections kept as text for their subsystems may name layers by number; while any is kept, no
// layer goes (removing one would break them silently).
void removeUnusedLayers(Workspace* w)
{
    if (Dsn_Kept(w).sections.empty() && Dsn_Kept(w).ownedBlocks.empty())
        Layer_RemoveUnused(w, namedAboveTheModel);
}

} // namespace

// With composite view on, a current composite that is missing or empty gives way to the first
// that is not. Empty as the save sees it: no entry names a layer (entries whose layers went are
// kept, but such a composite is not saved, so the reopened design would not have it).
void Dsn_CheckCurrentComposite(Workspace* w)
{
    WsSettings* s = w->settings;
    const CompositeList* list = Cmpst_DesignList(w);
    if (!s || !s->compositeView || !list)
        return;
    const Composite* current = Cmpst_Find(list, s->compositeId);
    if (current && !Cmpst_IsEmpty(current))
        return;
    const Composite* first = list->first;
    while (first && Cmpst_IsEmpty(first))
        first = first->next;
    s->compositeId = first ? first->number : -1;
}

// A layer's ordinal is its rank among the layers of its type in the board's stack-up (the first
// used layer set of type 3): the members of each type count from 0 in set order. The layers of a
// type that the stack-up leaves out, or all of them without a stack-up, follow in list order, so
// no two layers of a type share a rank. Symbol items name their layers by type and rank and the
// file keeps no rank, so the reader ranks as soon as it has the layers and again at the end, and
// a layer an item made with a rank beyond its type's count keeps its items under its true rank.
void Dsn_RankLayers(Workspace* w)
{
    if (!w || !w->layers)
        return;
    const DesignData* d = Dsn_Of(w);
    const LayerSet* stackup = nullptr;
    for (const LayerSet* s = d ? LSet_FirstUsed(&d->layerSets) : nullptr; s && !stackup; s = LSet_NextUsed(s))
        if (LSet_GetType(s) == kLSetStackup)
            stackup = s;
    for (Layer* layer = w->layers->head; layer; layer = layer->next)
        Layer_SetOrdinal(layer, -1);
    constexpr int32_t kTypeCodes = 32; // every code a layer's type can hold
    for (int32_t type = 0; type < kTypeCodes; ++type) {
        int32_t rank = 0;
        for (const LayerSetMember* m = stackup ? LSet_FirstMember(stackup) : nullptr; m; m = LSet_NextMember(m))
            if (Layer_GetType(m->layer) == type && Layer_GetOrdinal(m->layer) < 0)
                Layer_SetOrdinal(m->layer, rank++);
        for (Layer* layer = w->layers->head; layer; layer = layer->next)
            if (Layer_GetType(layer) == type && Layer_GetOrdinal(layer) < 0)
                Layer_SetOrdinal(layer, rank++);
    }
}

void Dsn_ConvertOldNcLayers(Workspace* w)
{
    for (Layer* layer = w && w->layers ? w->layers->head : nullptr; layer; layer = layer->next) {
        int32_t type = Layer_GetType(layer);
        if (type == kOldDrillLayer || type == kOldMillLayer || type == kOldDrillLayer2)
            Layer_SetType(layer, kLayerTypeNc);
    }
}

void Dsn_WarnNcNumbers(Workspace* w, bool report)
{
    if (report && Nc_AnyToolNumberOutOfRange(w))
        Msg_ReportMessage(kSevWarning, kMsgDesignReader, 28);
    DesignData* d = Dsn_Of(w);
    int renumbered = 0;
    for (void* node = d && d->ncToolTables ? d->ncToolTables->head : nullptr; node;) {
        auto* table = static_cast<NcToolTable*>(node);
        renumbered |= NcTool_ValidateExportOrder(table);
        node = table->next;
    }
    if (renumbered && report)
        Msg_ReportMessage(kSevWarning, kMsgDesignReader, 27);
}

void Dsn_DropUnused(Workspace* w)
{
    if (!w || !w->design)
        return;
    Undo_PushTag(w, 0);
    Part_PurgeUnused(w);
    removeUnusedLayers(w);
    // As the open does after the same removal: a current composite left empty gives way, and the
    // layers left are ranked again, or a symbol item names its layer by a rank the open does not
    // give it.
    Dsn_CheckCurrentComposite(w);
    Dsn_RankLayers(w);
    Undo_PopTag(w);
}

void Dsn_FinishOpen(Workspace* w, bool report)
{
    if (!w || !w->design)
        return;
    Undo_PushTag(w, 0);
    finishNc(w, report);
    nameUnnamedPadstacks(w);
    Part_PurgeUnused(w);
    if (Dcode_TableOf(w)) {
        Dcode_RecomputeUsage(w, Dcode_TableOf(w));
        if (report)
            Dcode_WarnUndefined(w, Dcode_TableOf(w), 1);
    }
    removeUnusedLayers(w);
    Dsn_CheckCurrentComposite(w);
    Dsn_RankLayers(w);
    if (PanelContext* panel = Pnl_Of(w))
        Pnl_RefreshImages(panel);
    Model_Services().ncLinkPanelDrills(w);
    Undo_PopTag(w);
    // Recording resumes as the file's set-up says.
    Undo_SetTag(w, Undo_EnabledSetting(w));
}
