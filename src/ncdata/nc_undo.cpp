// The NC data's journal: deleting and inserting elements with undo, the change entries of
// elements and mill tabs, and the replay operations of the three kinds.
//
// Element entries (kind 45) hold the element list and the element's predecessor, which is all a
// replay needs: the journal replays in reverse order, so the list is in the state the entry saw.
// Point entries (kind 46) hold the point list and both neighbours. A change entry of an element
// holds a copy made with Nc_NewElement; a mill-tab entry holds the tab number itself.
#include <cstdint>
#include <utility>

#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "core/mem_alloc.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_order.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_query.h"
#include "ncdata/nc_tool_combine.h"

namespace {

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

bool isChange(const UndoEntry* e) { return e->operation == kUndoOpChanged; }

void exchangeElement(Workspace*, UndoEntry* e)
{
    auto* element = as<NcElement>(e->object);
    auto* saved = as<NcElement>(e->first);
    if (!element || !saved)
        return;
    std::swap(element->type, saved->type);
    std::swap(element->tool, saved->tool);
    std::swap(element->values, saved->values);
    std::swap(element->text, saved->text);
    // A tool, type or compensation taken back leaves the derived paths and hits stale: the step's
    // end builds them again.
    element->regenerate = 1;
}

// The tab number travels in the entry's first word: a change entry owns nothing to free.
void exchangeTab(Workspace*, UndoEntry* e)
{
    auto* point = as<NcPoint>(e->object);
    if (!point)
        return;
    auto saved = static_cast<int32_t>(reinterpret_cast<intptr_t>(e->first));
    e->first = reinterpret_cast<void*>(static_cast<intptr_t>(point->tab));
    point->tab = saved;
    if (auto* path = as<NcElement>(e->container))
        path->regenerate = 1;
}

void registerElementKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindNcElement);
    // The linked points of an element out of the design are held: their sources name none.
    ops.link = [](Workspace*, const UndoEntry* e) {
        Nc_LinkElementAfter(as<SList>(e->container), as<NcElement>(e->first), as<NcElement>(e->object));
        Nc_SetElementPartnersHeld(as<NcElement>(e->object), 0);
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        Nc_UnlinkElementAfter(as<SList>(e->container), as<NcElement>(e->first), as<NcElement>(e->object));
        Nc_SetElementPartnersHeld(as<NcElement>(e->object), 1);
    };
    ops.exchange = exchangeElement;
    ops.freeObject = [](Workspace*, const UndoEntry* e) { Nc_FreeElement(as<NcElement>(e->object)); };
    ops.freeSaved = [](Workspace*, const UndoEntry* e) {
        if (isChange(e))
            Nc_FreeElement(as<NcElement>(e->first));
    };
    Undo_RegisterKind(kUndoKindNcElement, ops);
}

// The element whose point list changed builds its derived lists again after the step.
void markOwnerStale(Workspace* w, const UndoEntry* e)
{
    if (NcElement* owner = NcEd_FindPointListElement(w, as<SList>(e->container)))
        owner->regenerate = 1;
}

void registerPointKinds()
{
    UndoKindOps point = *Undo_KindOps(kUndoKindNcPoint);
    // Checked against the list as it stands: a point never ends up linked twice or lost. A linked
    // point out of the design is held: its source names it only while it is back.
    point.link = [](Workspace* w, const UndoEntry* e) {
        auto* p = as<NcPoint>(e->object);
        if (Nc_RelinkPoint(as<SList>(e->container), as<NcPoint>(e->first), p, as<NcPoint>(e->second)) >= 0)
            Nc_SetPartnerHeld(p, 0);
        markOwnerStale(w, e);
    };
    point.unlink = [](Workspace* w, const UndoEntry* e) {
        auto* p = as<NcPoint>(e->object);
        if (Nc_UnlinkInsertedPoint(as<SList>(e->container), as<NcPoint>(e->first), p))
            Nc_SetPartnerHeld(p, 1);
        markOwnerStale(w, e);
    };
    point.freeObject = [](Workspace*, const UndoEntry* e) { Nc_FreePoint(as<NcPoint>(e->object)); };
    Undo_RegisterKind(kUndoKindNcPoint, point);
    UndoKindOps tab = *Undo_KindOps(kUndoKindNcTab);
    tab.exchange = exchangeTab;
    Undo_RegisterKind(kUndoKindNcTab, tab);
}

// A change entry of a drill sequence or drill hit holds a copy of the record's points and words.
template <class T>
void exchangeDrillRecord(Workspace*, UndoEntry* e)
{
    auto* record = as<T>(e->object);
    auto* saved = as<T>(e->first);
    if (!record || !saved)
        return;
    T* next = record->next;
    const uint8_t flags = record->flags;
    std::swap(*record, *saved);
    record->next = next;
    record->flags = flags;
}

template <class T>
void freeDrillRecordCopy(Workspace*, const UndoEntry* e)
{
    if (isChange(e))
        Mem_Free(e->first, sizeof(T));
}

// Drill sequences (kind 51) of a symbol: the container is the symbol, first the record before.
void registerDrillSeqKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindDrillSeq);
    ops.link = [](Workspace*, const UndoEntry* e) {
        auto* s = as<SymbolDef>(e->container);
        auto* before = as<NcDrillSequence>(e->first);
        auto* record = as<NcDrillSequence>(e->object);
        List_ChainLink(s->drillSeqFirst, s->drillSeqLast, record, before,
                       before ? before->next : as<NcDrillSequence>(s->drillSeqFirst));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        auto* s = as<SymbolDef>(e->container);
        auto* before = as<NcDrillSequence>(e->first);
        List_ChainUnlink(s->drillSeqFirst, s->drillSeqLast, before, as<NcDrillSequence>(e->object)->next);
    };
    ops.freeObject = [](Workspace*, const UndoEntry* e) { Mem_Free(e->object, sizeof(NcDrillSequence)); };
    ops.exchange = exchangeDrillRecord<NcDrillSequence>;
    ops.freeSaved = freeDrillRecordCopy<NcDrillSequence>;
    Undo_RegisterKind(kUndoKindDrillSeq, ops);
}

// Drill hits (kind 52) of a symbol: the container is the symbol, first the record before.
void registerSymbolDrillKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindSymbolDrill);
    ops.link = [](Workspace*, const UndoEntry* e) {
        auto* s = as<SymbolDef>(e->container);
        auto* before = as<NcSymbolDrill>(e->first);
        List_ChainLink(s->drillFirst, s->drillLast, as<NcSymbolDrill>(e->object), before,
                       before ? before->next : as<NcSymbolDrill>(s->drillFirst));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        auto* s = as<SymbolDef>(e->container);
        List_ChainUnlink(s->drillFirst, s->drillLast, as<NcSymbolDrill>(e->first), as<NcSymbolDrill>(e->object)->next);
    };
    ops.freeObject = [](Workspace*, const UndoEntry* e) { Mem_Free(e->object, sizeof(NcSymbolDrill)); };
    ops.exchange = exchangeDrillRecord<NcSymbolDrill>;
    ops.freeSaved = freeDrillRecordCopy<NcSymbolDrill>;
    Undo_RegisterKind(kUndoKindSymbolDrill, ops);
}

} // namespace

NcSymbolDrill* DrillSym_New(Workspace* w, SymbolDef* symbol, int32_t x, int32_t y, const int32_t words[8])
{
    if (!symbol)
        return nullptr;
    auto* before = static_cast<NcSymbolDrill*>(symbol->drillLast);
    NcSymbolDrill* record = Nc_AddSymbolDrill(&symbol->drillFirst, &symbol->drillLast, x, y);
    if (record && words)
        for (int i = 0; i < 8; ++i)
            record->words[i] = words[i];
    if (record)
        Undo_Record(w, kUndoOpInserted, kUndoKindSymbolDrill, symbol, record, before, nullptr);
    return record;
}

NcDrillSequence* DrillSeq_New(Workspace* w, SymbolDef* symbol, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              const int32_t words[15])
{
    if (!symbol)
        return nullptr;
    auto* before = static_cast<NcDrillSequence*>(symbol->drillSeqLast);
    NcDrillSequence* record = Nc_AddDrillSequence(&symbol->drillSeqFirst, &symbol->drillSeqLast, x1, y1, x2, y2);
    if (record && words)
        for (int i = 0; i < 15; ++i)
            record->words[i] = words[i];
    if (record)
        Undo_Record(w, kUndoOpInserted, kUndoKindDrillSeq, symbol, record, before, nullptr);
    return record;
}

void Nc_DeleteElement(Workspace* w, Layer*, SList* list, NcElement** element)
{
    NcElement* before = nullptr;
    if (!list || !element || !*element || !List_ChainFind(Nc_FirstElement(list), *element, &before))
        return;
    NcElement* e = *element;
    Nc_UnlinkElementAfter(list, before, e);
    e->highlight = 0;
    if (Undo_Record(w, kUndoOpRemoved, kUndoKindNcElement, list, e, before, nullptr))
        Nc_SetElementPartnersHeld(e, 1);
    else
        Nc_FreeElement(e);
    *element = nullptr;
}

void Nc_InsertElement(Workspace* w, SList* list, NcElement* after, NcElement* element)
{
    if (!list || !element)
        return;
    Nc_LinkElementAfter(list, after, element);
    Undo_Record(w, kUndoOpInserted, kUndoKindNcElement, list, element, after, nullptr);
}

void NcUndo_RecordNcElement(Workspace* w, NcElement* element)
{
    if (!element || !Undo_CurrentTag(w))
        return;
    NcElement* copy = Nc_NewElement(element->type, element->tool, element->panel);
    copy->values = element->values;
    Nc_SetElementText(copy, element->text);
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindNcElement, nullptr, element, copy, nullptr))
        Nc_FreeElement(copy);
}

void NcUndo_RecordNcField(Workspace* w, NcElement* path, NcPoint* point, int32_t oldTab)
{
    if (!point)
        return;
    void* saved = reinterpret_cast<void*>(static_cast<intptr_t>(oldTab));
    Undo_Record(w, kUndoOpChanged, kUndoKindNcTab, path, point, saved, nullptr);
}

void Nc_LinkElementAfter(SList* list, NcElement* after, NcElement* element)
{
    if (!list || !element)
        return;
    NcElement* next = after ? after->next : Nc_FirstElement(list);
    List_ChainLink(list->head, list->tail, element, after, next);
    ++list->count;
}

void Nc_UnlinkElementAfter(SList* list, NcElement* before, NcElement* element)
{
    if (!list || !element)
        return;
    List_ChainUnlink(list->head, list->tail, before, element->next);
    element->next = nullptr;
    --list->count;
}

void Nc_LinkPointRaw(SList* list, NcPoint* point, NcPoint* before, NcPoint* after)
{
    if (!list || !point)
        return;
    List_ChainLink(list->head, list->tail, point, before, after);
    ++list->count;
}

void Nc_UnlinkPointRaw(SList* list, NcPoint* point, NcPoint* before, NcPoint* after)
{
    if (!list || !point)
        return;
    List_ChainUnlink(list->head, list->tail, before, after);
    --list->count;
}

void NcData_RegisterUndoKinds()
{
    registerElementKind();
    registerPointKinds();
    registerDrillSeqKind();
    registerSymbolDrillKind();
    NcTool_RegisterCombineKinds();
    NcEd_RegisterOrderUndoKind();
}
