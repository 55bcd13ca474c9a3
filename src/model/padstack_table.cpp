// The padstack table: its records by index, usage, automatic names, mirror images, layer spans
// and the operations of the macro language.
#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_undo.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"

namespace {

constexpr int kShortNameWidth = 16;
constexpr int32_t kBlindBuriedSet = 1;

bool isFree(const Padstack* p) { return !p->used && p->tool1 == 0 && !p->firstPad; }

// Leaves out empty for a negative aperture, so a layer without a pad gives no name and
// Pstk_AutoName goes on to the next layer. The buffer must hold kShortNameWidth characters.
void shortName(Workspace* w, int32_t aperture, char* out)
{
    out[0] = '\0';
    if (aperture < 0)
        return;
    Model_Services().dcodeShortName(w, aperture, kShortNameWidth, out);
}

bool validDcodeIndex(Workspace* w, int32_t index)
{
    return Model_Services().dcodeIsValidIndex(w, index) != 0;
}

void markVias(const SList* vias)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        Pstk_SetUsed(v->padstack, 1);
}

bool copperType(int32_t type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

// The span is looked up from the last pad, in the order of the mirror's pad list, whose layer has
// a copper type; pads on other layers do not count. A set number below 1 means no set was found,
// and the mirror then spans every layer.
int32_t mirroredSpan(Workspace* w, const Padstack* mirror)
{
    const Layer* last = nullptr;
    for (const PadstackPad* pad = mirror->firstPad; pad; pad = pad->next)
        if (copperType(Layer_GetType(pad->layer)))
            last = pad->layer;
    int32_t number = LSet_NumberOfTypeWithLayer(w, last, kBlindBuriedSet);
    return number >= 1 ? number : kPadstackAllLayers;
}

// Room in the slot array for at least `count` records, grown by doubling up to the table's size.
bool makeRoom(PadstackList* table, int32_t count)
{
    // Callers ask for made + 1 records and only below the table's size, so the cap never cuts the
    // room under count. The room goes 64, 128, 256 and so on to 8192, and the next doubling,
    // 16384, is cut to 10000.
    if (count <= table->room)
        return true;
    int32_t room = std::max<int32_t>(table->room * 2, 64);
    room = std::min(std::max(room, count), kPadstackTableSize);
    auto* slots = static_cast<Padstack**>(Mem_TryAlloc(room * static_cast<int>(sizeof(Padstack*))));
    // The old array is still in place here, so running short leaves the table as it was.
    if (!slots)
        return false;
    std::copy(table->slots, table->slots + table->made, slots);
    // The size given back is that of the whole array, counted by room and not by made; room must
    // therefore change only after this call.
    Mem_Free(table->slots, table->room * static_cast<int>(sizeof(Padstack*)));
    table->slots = slots;
    table->room = room;
    return true;
}

// Makes the records up to index n; false when memory ran short (the records made stay).
bool makeThrough(PadstackList* table, int32_t n)
{
    // Pstk_Append raises made by one each time it succeeds, so the loop ends with record n as the
    // last one made, or does nothing when n is already there.
    while (table->made <= n)
        if (!Pstk_Append(table))
            return false;
    return true;
}

// The first record not made yet, made, when the table has one; it stands for every record past
// the made ones, which are all alike.
Padstack* makeNext(const PadstackList* table)
{
    // The index asked for equals made, so exactly one record is added. Null stands for a full
    // table, a null table or a lack of memory alike.
    return table && table->made < kPadstackTableSize ? Pstk_GetByIndex(table, table->made) : nullptr;
}

// A record past the made ones, without making one: as Pstk_Clear leaves a record, no attributes.
Padstack newRecord()
{
    // Searches compare against this local record first, so a padstack that matches no unmade
    // record costs no table memory.
    Padstack p{};
    Pstk_Clear(&p);
    return p;
}

} // namespace

PadstackList* Pstk_Table(const Workspace* w) { return w ? w->padstacksA : nullptr; }

PadstackList* Pstk_NewList()
{
    auto* table = static_cast<PadstackList*>(Mem_Alloc(sizeof(PadstackList)));
    *table = PadstackList{};
    return table;
}

Padstack* Pstk_Append(PadstackList* table)
{
    // Room is secured before the record is made, so a failure at either step leaves the list, the
    // slot array and made in agreement. At worst the array has grown and has spare room.
    if (!table || table->made >= kPadstackTableSize || !makeRoom(table, table->made + 1))
        return nullptr;
    Padstack* p = Pstk_New();
    if (!p)
        return nullptr;
    // The index is the count before this record: the first gets 0, and the list position, the slot
    // and the index stay the same number from then on. The searches that count along the list rely
    // on it.
    p->index = table->made;
    if (table->last)
        table->last->next = p;
    else
        table->first = p;
    table->last = p;
    table->slots[table->made++] = p;
    return p;
}

PadstackList* Pstk_NewTable() { return Pstk_NewList(); }

Padstack* Pstk_GetByIndex(const PadstackList* table, int32_t n)
{
    // The index is checked against the full table size, not against made. Asking a new table for
    // index 500 makes records 0 to 500 and leaves room for 512; asking again only reads
    // slots[500]. If memory runs short at record 300, records 0 to 299 stay and the answer is
    // null.
    if (!table || n < 0 || n >= kPadstackTableSize)
        return nullptr;
    // Making a record changes nothing the table's users see (see padstack.h); tables are never
    // defined const, so the cast is sound.
    auto* records = const_cast<PadstackList*>(table);
    return makeThrough(records, n) ? records->slots[n] : nullptr;
}

void Pstk_ClearByIndex(PadstackList* table, int32_t n) { Pstk_Clear(Pstk_GetByIndex(table, n)); }

void Pstk_ClearAll(PadstackList* table)
{
    // The records keep their places and indices, and made does not change. Those not made yet are
    // already in the cleared state and need no visit.
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        Pstk_Clear(p);
}

void Pstk_DestroyList(PadstackList* table)
{
    if (!table)
        return;
    for (Padstack* p = table->first; p;) {
        // The link is read first because Pstk_Destroy takes the record away.
        Padstack* next = p->next;
        Pstk_Destroy(p);
        p = next;
    }
    table->first = table->last = nullptr;
    // Freed by room, the size the array was allocated with. The header is left with no records and
    // no room, as Pstk_NewList makes it, so the table can be filled again.
    Mem_Free(table->slots, table->room * static_cast<int>(sizeof(Padstack*)));
    table->slots = nullptr;
    table->made = table->room = 0;
}

void Pstk_FreeTable(PadstackList* table)
{
    if (!table)
        return;
    Pstk_DestroyList(table);
    Mem_Free(table, sizeof(PadstackList));
}

// The equal record with the lowest index wins. The made records are tried first; when none fits, p
// may still equal a record that has not been made, as an empty padstack does, and then the next
// record is made to give the caller a real one. Null means that no record is equal or that the
// equal one could not be made.
Padstack* Pstk_FindEqual(const PadstackList* table, const Padstack* p)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (Pstk_Equals(r, p))
            return r;
    const Padstack unmade = newRecord();
    return Pstk_Equals(&unmade, p) ? makeNext(table) : nullptr;
}

Padstack* Pstk_FindEqualPads(const PadstackList* table, const Padstack* p)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (Pstk_EqualPads(r, p))
            return r;
    const Padstack unmade = newRecord();
    return Pstk_EqualPads(&unmade, p) ? makeNext(table) : nullptr;
}

// Gaps among the made records are filled before the table grows: with records 0 to 9 made and
// record 4 free, the answer is record 4; with none free it is record 10. The record is not
// reserved, so a second call before the caller fills it gives the same one.
Padstack* Pstk_FindFreeSlot(const PadstackList* table)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (isFree(r))
            return r;
    return makeNext(table);
}

// Counting along the list gives the index, since the list is in index order without gaps. Either
// tool is enough, and -1 means no record has one.
int32_t Pstk_FirstWithTool(const PadstackList* table)
{
    int32_t i = 0;
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next, ++i)
        if (r->tool1 || r->tool2)
            return i;
    return -1;
}

int Pstk_ListHasPads(const PadstackList* table)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (!Pstk_IsEmpty(r))
            return 1;
    return 0;
}

int Pstk_ListUsesLayer(const PadstackList* table, const Layer* layer)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (Pstk_PadAperture(r, layer) != -1)
            return 1;
    return 0;
}

// Reads the flags as they stand; Pstk_MarkUsed brings them up to date. Records not made yet count
// as unused, so only a table with all 10,000 made and flagged gives 0.
int Pstk_AnyUnused(Workspace* w)
{
    PadstackList* table = Pstk_Table(w);
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (!r->used)
            return 1;
    return table && table->made < kPadstackTableSize ? 1 : 0;
}

// Only records flagged used count, so the answer is as current as the last change to the flags. A
// drill in a record that nothing uses is passed over.
int Pstk_AnyPlatedDrill(const PadstackList* table)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (r->used && (r->tool1 || r->tool2) && Pstk_IsPlated(r))
            return 1;
    return 0;
}

int Pstk_AnyNonPlatedDrill(const PadstackList* table)
{
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        if (r->used && (r->tool1 || r->tool2) && Pstk_IsNonPlated(r))
            return 1;
    return 0;
}

// Rebuilds the flags from the design: all are cleared first, then set again for padstacks reached
// through the free vias, the vias of the nets and the padstack pins of the placed components. A
// flag set by hand, as Pstk_FindOrRegister does before its caller places anything, is lost here
// unless something already refers to the record.
void Pstk_MarkUsed(Workspace* w)
{
    PadstackList* table = Pstk_Table(w);
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next)
        r->used = 0;
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    markVias(d->freeVias);
    for (const Net* n = d->nets.head; n; n = n->next)
        markVias(n->vias);
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        const PinList* pins = Comp_GetPins(c);
        for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next)
            if (p->kind == kPinPadstack)
                Pstk_SetUsed(p->padstack, 1);
    }
}

// The flags must be refreshed first, because they decide what is cleared. Records are emptied in
// place and never taken out, so the indices of the others hold. Pstk_IsEmpty looks at pads only,
// so an unused record with a tool but no pad is kept. The result is 0 whether or not anything was
// cleared.
int Pstk_PurgeUnused(Workspace* w)
{
    Pstk_MarkUsed(w);
    PadstackList* table = Pstk_Table(w);
    for (Padstack* r = table ? table->first : nullptr; r; r = r->next) {
        if (!r->used && !Pstk_IsEmpty(r)) {
            Pstk_Clear(r);
            App_SetModified(w);
        }
    }
    return 0;
}

int Pstk_ViaListUsesIndex(int32_t index, const SList* vias)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        if (v->padstack && v->padstack->index == index)
            return 1;
    return 0;
}

// Walks the design itself instead of reading the used flag, so it neither depends on Pstk_MarkUsed
// nor disturbs the flags.
int Pstk_IndexInUse(Workspace* w, int32_t index)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return 0;
    if (Pstk_ViaListUsesIndex(index, d->freeVias))
        return 1;
    for (const Net* n = d->nets.head; n; n = n->next)
        if (Pstk_ViaListUsesIndex(index, n->vias))
            return 1;
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        if (Part_Type(c->part) != kPartOwnLists)
            continue;
        for (const Pin* p = c->pins ? c->pins->first : nullptr; p; p = p->next)
            if (p->padstack && p->padstack->index == index)
                return 1;
    }
    return 0;
}

// The short name of the aperture on the type 0 layer is preferred. When that layer has no pad or
// gives no text, the layers are tried in list order until one gives a name. A padstack with pads
// on the third and fifth layers only is named after the third. When no layer gives a name, the
// name ends up empty, and later edits that name unnamed records will try again.
void Pstk_AutoName(Workspace* w, Padstack* p)
{
    if (!p)
        return;
    p->name[0] = '\0';
    char name[kShortNameWidth] = "";
    LayerList* list = Layer_CurrentList(w);
    if (Layer* top = Layer_FindType0(list))
        shortName(w, Pstk_PadAperture(p, top), name);
    for (Layer* layer = list ? list->head : nullptr; layer && !name[0]; layer = layer->next)
        shortName(w, Pstk_PadAperture(p, layer), name);
    Pstk_SetName(p, name);
}

// The mirror is built in a local record and only then looked up, so the table changes only when no
// equal record exists. The name is not carried over; a newly filled record is named from its
// mirrored pads. Unlike Pstk_FindOrRegister, this sets no used flag.
Padstack* Pstk_FindOrCreateMirrored(Workspace* w, const Padstack* p)
{
    if (!p)
        return nullptr;
    Padstack mirror;
    Pstk_Init(&mirror);
    mirror.tool1 = p->tool1;
    mirror.tool2 = p->tool2;
    mirror.nonPlated = p->nonPlated;
    mirror.toolNumber = p->toolNumber;
    mirror.toolFlag = p->toolFlag;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next) {
        Layer* other = Layer_GetPairedLayer(w, pad->layer);
        // A layer without a pair keeps its pad where it is.
        Pstk_SetPad(&mirror, other ? other : pad->layer, pad->aperture);
    }
    // This has to follow the loop, since the span is worked out from the mirror's own pads.
    mirror.layerSpan = mirroredSpan(w, &mirror);
    PadstackList* table = Pstk_Table(w);
    Padstack* found = Pstk_FindEqual(table, &mirror);
    if (!found && (found = Pstk_FindFreeSlot(table)) != nullptr) {
        // The journal copies the record as it is now, so this must come before Pstk_Copy
        // overwrites it.
        ModelUndo_RecordPadstackSlot(w, found);
        Pstk_Copy(found, &mirror);
        Pstk_AutoName(w, found);
    }
    // The working record's pads were allocated by Pstk_SetPad and must be given back on both
    // paths. The record in the table has its own copies.
    Pstk_Free(&mirror);
    return found;
}

Padstack* Pstk_FindOrRegister(Workspace* w, const Padstack* work, int padsOnly)
{
    PadstackList* table = Pstk_Table(w);
    if (!work || !table)
        return nullptr;
    Padstack* found = padsOnly ? Pstk_FindEqualPads(table, work) : Pstk_FindEqual(table, work);
    if (found) {
        // Journalled only when one of the two steps below will change the record, so reusing a
        // used and named padstack leaves no journal entry. The test has to come before the flag is
        // set.
        if (!found->used || !found->name[0])
            ModelUndo_RecordPadstackSlot(w, found);
        Pstk_SetUsed(found, 1);
        if (!found->name[0])
            Pstk_AutoName(w, found);
    } else if ((found = Pstk_FindFreeSlot(table)) != nullptr) {
        ModelUndo_RecordPadstackSlot(w, found);
        Pstk_Copy(found, work);
        Pstk_SetUsed(found, 1);
        Pstk_AutoName(w, found);
    }
    return found;
}

Padstack* Pstk_PlatedVariant(Workspace* w, const Padstack* p)
{
    if (!p)
        return nullptr;
    // This is the caller's own record, which need not be in the table and gets no used flag here.
    // The other path answers with a table record.
    if (Pstk_IsPlated(p))
        return const_cast<Padstack*>(p);
    Padstack work;
    Pstk_Init(&work);
    Pstk_Copy(&work, p);
    Pstk_SetPlated(&work);
    Padstack* found = Pstk_FindOrRegister(w, &work, 0);
    Pstk_Free(&work);
    return found;
}

// A span of -1 accepts whatever layer is given, without asking the layer sets; any other span is
// the number of a set that must contain the layer.
int Pstk_SpansLayer(Workspace* w, const Padstack* p, const Layer* layer)
{
    int32_t span = Pstk_GetLayerSpan(p);
    if (span == kPadstackAllLayers)
        return 1;
    return LSet_Contains(w, span, layer);
}

int Pstk_SpansTopLayer(Workspace* w, const Padstack* p) { return Pstk_SpansLayer(w, p, Layer_FindType0(Layer_CurrentList(w))); }

int Pstk_SpansBottomLayer(Workspace* w, const Padstack* p)
{
    return Pstk_SpansLayer(w, p, Layer_FindType3(Layer_CurrentList(w)));
}

void Pstk_SelectCurrentOp(Workspace* w, int32_t index)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w), index);
    if (p && w && w->view)
        w->view->currentPadstack = p;
}

void Pstk_SetPadByIndex(Workspace* w, int32_t index, int32_t layerNumber, int32_t aperture)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w), index);
    if (!p)
        return;
    // Layer_GetOrCreate can add the layer to the current list, so it runs only after the index has
    // been accepted.
    App_SetModified(w);
    Pstk_SetPad(p, Layer_GetOrCreate(Layer_CurrentList(w), layerNumber), aperture);
    // Only an unnamed record is named, so a name given through Pstk_SetNameOp outlives later pad
    // changes.
    if (!p->name[0])
        Pstk_AutoName(w, p);
}

// The macro language gives a D-code number while pads hold the D-code index, so the number is
// converted first. One that leads to no valid index changes nothing.
void Pstk_SetPadByDcodeOp(Workspace* w, int32_t index, int32_t layerNumber, int32_t dcodeNumber)
{
    int32_t aperture = ApBase_DcodeNumberToIndex(dcodeNumber);
    if (validDcodeIndex(w, aperture))
        Pstk_SetPadByIndex(w, index, layerNumber, aperture);
}

void Pstk_SetNameOp(Workspace* w, int32_t index, const char* text)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w), index);
    if (!p)
        return;
    App_SetModified(w);
    Pstk_SetName(p, text);
}

void Pstk_SetDrillPlated(Workspace* w, int32_t index, int32_t tool1, int32_t tool2)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w), index);
    if (!p)
        return;
    // Both tools are replaced together with the plating, so a caller changing one tool must pass
    // the other again. A 0 takes that tool away.
    p->tool1 = tool1;
    p->tool2 = tool2;
    p->nonPlated = 0;
    App_SetModified(w);
}

void Pstk_SetToolsNonPlated(Workspace* w, int32_t index, int32_t tool1, int32_t tool2)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w), index);
    if (!p)
        return;
    p->tool1 = tool1;
    p->tool2 = tool2;
    p->nonPlated = 1;
    App_SetModified(w);
}
