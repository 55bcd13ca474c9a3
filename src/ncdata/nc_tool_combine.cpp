// Combining tools (operation 11166) and the journal kinds it needs: hits moved between drill paths
// (14) and tools of a table (18).
#include "ncdata/nc_tool_combine.h"

#include <cstdint>

#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_state.h"

namespace {

constexpr int32_t kOpCombine = 11166;

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

// ---- Hits moved to the end of another drill path (kind 14, a change entry) ----
// container: the receiving point list; object: the giving one; first: the receiving list's last
// point before the move (null when it was empty). Replays alternate: a giving list that holds
// points gives them all back to the receiver's end; an empty one takes back what follows `first`.
void exchangeMovedHits(Workspace*, UndoEntry* e)
{
    auto* to = as<SList>(e->container);
    auto* from = as<SList>(e->object);
    auto* after = as<NcPoint>(e->first);
    if (!to || !from)
        return;
    if (from->head) {
        if (after)
            after->next = as<NcPoint>(from->head);
        else
            to->head = from->head;
        to->tail = from->tail;
        to->count += from->count;
        from->head = from->tail = nullptr;
        from->count = 0;
        return;
    }
    auto* moved = after ? after->next : as<NcPoint>(to->head);
    int32_t n = 0;
    for (const NcPoint* p = moved; p; p = p->next)
        ++n;
    from->head = moved;
    from->tail = moved ? to->tail : nullptr;
    from->count = n;
    to->count -= n;
    to->tail = after;
    if (after)
        after->next = nullptr;
    else
        to->head = nullptr;
}

// Appends every point of `from` to `to`, with undo; 1 when any moved.
int moveHits(Workspace* w, SList* from, SList* to)
{
    if (!from || !to || !from->head)
        return 0;
    void* after = to->tail;
    UndoEntry e {kUndoOpChanged, kUndoKindNcMovedHits, to, from, after, nullptr};
    exchangeMovedHits(w, &e);
    Undo_Record(w, kUndoOpChanged, kUndoKindNcMovedHits, to, from, after, nullptr);
    return 1;
}

// ---- A tool of a table (kind 18, a change entry owning a ToolSlot in `first`) ----
// The slot names the tool by table and tool number, so a replay finds it wherever the table's
// chain has been rebuilt since, and does nothing once the table is gone.
struct ToolSlot {
    int32_t table;
    int32_t number;
    int32_t before;   // number of the tool it followed, 0 for the first
    NcTool* saved;    // the tool while it is out of the table (owned), else null
    int32_t plating;  // a plating entry: the other plating; -1 for a presence entry
};

NcToolTable* tableOf(Workspace* w, int32_t number) { return NcTool_FindTable(NcTool_GetTableList(w), number); }

void exchangeTool(Workspace* w, UndoEntry* e)
{
    auto* slot = as<ToolSlot>(e->first);
    NcToolTable* table = slot ? tableOf(w, slot->table) : nullptr;
    if (!table)
        return;
    NcTool* tool = NcTool_FindTool(table, slot->number);
    if (slot->plating >= 0) {
        if (tool) {
            const int32_t was = tool->plating;
            tool->plating = slot->plating;
            slot->plating = was;
        }
        return;
    }
    if (slot->saved && !tool) {
        NcTool* before = NcTool_FindTool(table, slot->before);
        List_ChainLink(table->first, table->last, slot->saved, before, before ? before->next : table->first);
        ++table->toolCount;
        slot->saved = nullptr;
    } else if (!slot->saved && tool) {
        NcTool* before = nullptr;
        List_ChainFind(table->first, tool, &before);
        slot->before = before ? before->number : 0;
        NcTool_UnlinkTool(table, tool);
        slot->saved = tool;
    }
}

void freeToolSlot(Workspace*, const UndoEntry* e)
{
    auto* slot = as<ToolSlot>(e->first);
    if (!slot)
        return;
    NcTool_FreeTool(&slot->saved);
    Mem_Free(slot, sizeof(ToolSlot));
}

// Records the slot and applies it; without a journal the change is made all the same.
int changeTool(Workspace* w, const ToolSlot& values)
{
    auto* slot = static_cast<ToolSlot*>(Mem_TryAlloc(sizeof(ToolSlot)));
    if (!slot)
        return 0;
    *slot = values;
    UndoEntry e {kUndoOpChanged, kUndoKindNcTool, nullptr, nullptr, slot, nullptr};
    exchangeTool(w, &e);
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindNcTool, nullptr, nullptr, slot, nullptr))
        freeToolSlot(w, &e);
    return 1;
}

// ---- The combine ----
bool usesTable(const Layer* layer, int32_t table) { return layer && layer->ncTable && layer->ncTable->number == table; }

// Every element list the combine works on: the current list's layers of the table, then the NC
// data of the shared part definitions placed components use, on those layers.
template <class Fn>
void forEachList(Workspace* w, int32_t table, Fn fn)
{
    const LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (usesTable(l, table) && l->ncElements)
            fn(l->ncElements);
    const DesignData* d = Dsn_Of(w);
    const PartLib* parts = d ? d->partLibs[0] : nullptr;
    for (PartDef* part = parts ? parts->first : nullptr; part; part = part->next)
        if (part->type == kPartShared && part->useCount > 0)
            for (PartNcEntry* entry = part->ncFirst; entry; entry = entry->next)
                if (usesTable(entry->layer, table) && entry->elements)
                    fn(entry->elements);
}

// The elements of the removed tool (and mill paths piloted by it) take the kept tool.
void retool(Workspace* w, SList* elements, int32_t kept, int32_t removed)
{
    for (NcElement* e = Nc_FirstElement(elements); e; e = e->next) {
        const bool tool = e->tool == removed;
        const bool pilot = e->type == kNcMillPath && e->values.pilotTool == removed;
        if (!tool && !pilot)
            continue;
        NcUndo_RecordNcElement(w, e);
        if (tool)
            e->tool = kept;
        if (pilot)
            e->values.pilotTool = kept;
        e->regenerate = 1;
    }
}

uint8_t combineOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(NcTool_CombineToolsOp(w, c.a[0], c.a[1], c.a[2]));
}

} // namespace

int Nc_MergeToolDrillPaths(Workspace* w, SList* elements, int32_t tool)
{
    // The first plated and unplated path of the tool, for board and for panel elements; one pass.
    NcElement* first[2][2] = {};
    int deleted = 0;
    for (NcElement* e = Nc_FirstElement(elements); e;) {
        NcElement* next = e->next;
        if (e->tool == tool && (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill)) {
            NcElement*& kept = first[e->type == kNcUnplatedDrill ? 1 : 0][e->panel ? 1 : 0];
            if (!kept) {
                kept = e;
            } else {
                moveHits(w, e->points, kept->points);
                Nc_DeleteElement(w, nullptr, elements, &e);
                ++deleted;
            }
        }
        e = next;
    }
    return deleted;
}

int NcTool_DeleteToolUndoable(Workspace* w, int32_t table, int32_t tool)
{
    if (!NcTool_FindTool(tableOf(w, table), tool))
        return 0;
    return changeTool(w, ToolSlot {table, tool, 0, nullptr, -1});
}

int NcTool_SetPlatingUndoable(Workspace* w, int32_t table, int32_t tool, int32_t plating)
{
    const NcTool* t = NcTool_FindTool(tableOf(w, table), tool);
    if (!t || t->plating == plating || plating < 0)
        return 0;
    return changeTool(w, ToolSlot {table, tool, 0, nullptr, plating});
}

int NcTool_CombineToolsOp(Workspace* w, int32_t table, int32_t kept, int32_t removed)
{
    NcToolTable* t = tableOf(w, table);
    const NcTool* keep = NcTool_FindTool(t, kept);
    const NcTool* gone = NcTool_FindTool(t, removed);
    if (!keep || !gone || keep == gone)
        return 0;
    forEachList(w, table, [&](SList* elements) {
        retool(w, elements, kept, removed);
        Nc_MergeToolDrillPaths(w, elements, kept);
    });
    if (keep->plating != 0 && keep->plating != gone->plating)
        NcTool_SetPlatingUndoable(w, table, kept, 0);
    NcState* state = Nc_State(w);
    if (state && state->currentTable == t && state->currentTool == removed)
        Nc_SetCurrentTool(w, state, kept);
    if (!NcTool_DeleteToolUndoable(w, table, removed))
        return 0;
    App_SetModified(w);
    return 1;
}

void NcTool_RegisterCombineOp() { Cmd_RegisterOp(kOpCombine, combineOp); }

void NcTool_RegisterCombineKinds()
{
    UndoKindOps hits = *Undo_KindOps(kUndoKindNcMovedHits);
    hits.exchange = exchangeMovedHits;
    Undo_RegisterKind(kUndoKindNcMovedHits, hits);
    UndoKindOps tools = *Undo_KindOps(kUndoKindNcTool);
    // A tool taken back into its table, or out of it, is listed again on the NC tool bar.
    tools.exchange = [](Workspace* w, UndoEntry* e) {
        exchangeTool(w, e);
        const NcState* state = Nc_State(w);
        Nc_Services().refillToolList(w, state ? state->currentTool : 0);
    };
    tools.freeSaved = freeToolSlot;
    Undo_RegisterKind(kUndoKindNcTool, tools);
}
