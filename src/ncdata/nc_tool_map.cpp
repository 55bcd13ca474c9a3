// The tool-number map of an import and the table-wide tool services.
#include "ncdata/nc_tool_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/mem_alloc.h"
#include "model/list.h"
#include "ncdata/nc_data.h"

namespace {

// The id alone does not identify a tool: tools of unsuited types may share it, and the first
// suited one in chain order wins. A null table gives null.
NcTool* firstServing(const NcToolTable* table, int32_t id, int32_t type)
{
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (t->id == id && NcTool_TypeSuits(t->type, type))
            return t;
    return nullptr;
}

// Either has its own search, Mill accepts what the non-drill search finds, and any other type, 0
// included, goes to the non-mill search.
NcTool* bySize(const NcToolTable* table, int32_t size, int32_t type)
{
    if (type == kNcTypeEither)
        return NcTool_FindEitherToolBySize(table, size);
    return type == kNcTypeMill ? NcTool_FindNonDrillToolBySize(table, size) : NcTool_FindNonMillToolBySize(table, size);
}

// Free means free for this type: with suited tools holding ids 1, 2 and 4 the result is 3, even if
// an unsuited tool has id 3.
int32_t nextFreeId(const NcToolTable* table, int32_t type)
{
    int32_t id = 1;
    while (firstServing(table, id, type))
        ++id;
    return id;
}

// Entries go to the tail, so the chain keeps the order in which file numbers were first mapped. A
// null tool gives 0 and no entry; if the entry cannot be allocated, the tool's number is returned
// but not remembered.
int32_t addEntry(NcToolMap* map, int32_t fileNumber, const NcTool* tool)
{
    if (!tool)
        return 0;
    auto* e = static_cast<NcToolMapEntry*>(Mem_TryAlloc(sizeof(NcToolMapEntry)));
    if (e) {
        *e = NcToolMapEntry {nullptr, fileNumber, tool->number};
        (map->last ? map->last->next : map->first) = e;
        map->last = e;
    }
    return tool->number;
}

// A number already in the table would have its tool overwritten, so callers pass a number they
// know to be free. The mark singles out tools whose type NcToolMap_DeriveTypes works out anew.
NcTool* addTool(NcToolTable* table, int32_t number, int32_t id, int32_t size, int32_t type, int32_t mark)
{
    NcTool* tool = NcTool_GetOrAddToolByNumber(table, number);
    if (!tool)
        return nullptr;
    tool->id = id;
    tool->type = type;
    NcTool_SetSize(tool, size);
    tool->importedMark = mark;
    return tool;
}

// A copy of a file's tool under the lowest free number; its id moves to the lowest free one when
// a tool of the type has it already, and its export order after the highest when taken.
NcTool* addCopy(NcToolTable* table, const NcTool* want, int32_t type)
{
    int32_t number = NcTool_NextFreeNumber(table);
    if (number > kNcMaxToolNumber)
        return nullptr;
    NcTool* copy = NcTool_CopyTool(want);
    if (!copy)
        return nullptr;
    copy->number = number;
    // The copy joins the table only at the end, so neither this test nor the export order test
    // below can find the copy itself.
    if (firstServing(table, want->id, type))
        copy->id = nextFreeId(table, type);
    // Order 0 is never treated as taken. With orders 1, 2 and 3 in the table, a wanted order 2
    // becomes 4; further matches compute the same 4, as the table has not changed.
    for (const NcTool* t = table->first; t; t = t->next)
        if (want->exportOrder && t->exportOrder == want->exportOrder)
            copy->exportOrder = NcTool_MaxExportOrder(table) + 1;
    NcTool_AppendTool(table, copy);
    return copy;
}

// Widens a tool or table type by an element kind: mill kinds make 0 Mill and Drill Either, drill
// kinds make 0 Drill and Mill Either.
int32_t widen(int32_t type, int32_t elementType)
{
    // Starting from 0, a mill path gives Mill and a later drill hit gives Either, which then
    // stays. Other element kinds leave the type alone.
    bool mill = elementType == kNcMillPath || elementType == kNcMillSlot || elementType == kNcMillCircle;
    bool drill = Nc_IsDrillType(elementType);
    if (mill)
        return type == 0 ? kNcTypeMill : type == kNcTypeDrill ? kNcTypeEither : type;
    if (drill)
        return type == 0 ? kNcTypeDrill : type == kNcTypeMill ? kNcTypeEither : type;
    return type;
}

// The file number is compared with the tool's id, not its table number: file tool 5 mapped to tool
// number 12 with id 5 does not count as renumbered.
bool renumbered(const NcToolMap* map, const NcToolMapEntry* e)
{
    const NcTool* tool = Nc_FindTool(map->table, e->toolNumber);
    return tool && tool->id != e->fileNumber;
}

// The tools listed by export order: for each order from 0 to the highest, the first tool of it.
std::vector<NcTool*> byExportOrder(NcToolTable* table)
{
    std::vector<NcTool*> rows;
    int32_t highest = NcTool_MaxExportOrder(table);
    for (int32_t k = 0; k <= highest; ++k)
        for (NcTool* t = table->first; t; t = t->next)
            if (t->exportOrder == k) {
                rows.push_back(t);
                break;
            }
    return rows;
}

} // namespace

void NcToolMap_Init(NcToolMap* map, NcToolTable* table, int32_t matchBySize)
{
    if (!map)
        return;
    // The old chains are walked and freed first, so the map must already be in a valid state,
    // empty or filled.
    NcToolMap_Free(map);
    // Marks left by an earlier import would make NcToolMap_MapBySize refuse those tools and
    // NcToolMap_DeriveTypes reset their types.
    NcTool_SetImportedMarks(table, 0);
    map->table = table;
    map->matchBySize = matchBySize;
}

// Drops the mappings and the known file tools but keeps the table and the size-matching choice,
// which NcToolMap_Free resets too. Entries hold only tool numbers, so tools of the table are
// untouched; the copies in fileTools belong to the map and go with it.
void NcToolMap_Clear(NcToolMap* map)
{
    if (!map)
        return;
    for (NcToolMapEntry* e = map->first; e;) {
        NcToolMapEntry* next = e->next;
        Mem_Free(e, sizeof(NcToolMapEntry));
        e = next;
    }
    for (NcToolMapFileTool* s = map->fileTools; s;) {
        NcToolMapFileTool* next = s->next;
        NcTool_FreeTool(&s->tool);
        Mem_Free(s, sizeof(NcToolMapFileTool));
        s = next;
    }
    map->first = map->last = nullptr;
    map->fileTools = nullptr;
}

void NcToolMap_Free(NcToolMap* map)
{
    if (!map)
        return;
    NcToolMap_Clear(map);
    *map = NcToolMap {};
}

int NcToolMap_AddFileTool(NcToolMap* map, const NcTool* tool)
{
    if (!map || !tool)
        return 0;
    NcTool* copy = NcTool_CopyTool(tool);
    auto* known = copy ? static_cast<NcToolMapFileTool*>(Mem_TryAlloc(sizeof(NcToolMapFileTool))) : nullptr;
    // This covers a failed copy and a failed node alike; only the copy can be left to release.
    if (!known) {
        NcTool_FreeTool(&copy);
        return 0;
    }
    // The newest word on a number wins: it is put first.
    *known = NcToolMapFileTool {map->fileTools, copy};
    map->fileTools = known;
    return 1;
}

int NcToolMap_AddToolSpec(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t id, int32_t type)
{
    // A tool on the stack is enough, since NcToolMap_AddFileTool stores its own copy.
    NcTool tool {};
    tool.number = fileNumber;
    tool.size = size;
    tool.id = id;
    tool.type = type;
    tool.useSize = 1;
    tool.shape = kNcShapeRound;
    return NcToolMap_AddFileTool(map, &tool);
}

int NcToolMap_AddTool(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t type)
{
    return NcToolMap_AddToolSpec(map, fileNumber, size, fileNumber, type);
}

int32_t NcToolMap_Map(NcToolMap* map, int32_t fileNumber, int32_t type)
{
    if (!map)
        return fileNumber;
    // A lookup result of 0 means not mapped yet. Repeated calls for one file number thus give the
    // same tool and add no second copy.
    if (int32_t n = NcToolMap_Lookup(map, fileNumber))
        return n;
    const NcToolMapFileTool* known = map->fileTools;
    while (known && known->tool->number != fileNumber)
        known = known->next;
    // The number passes through without an entry, so it can still be mapped once its tool is made
    // known.
    if (!known || !map->table)
        return fileNumber;
    const NcTool* want = known->tool;
    // The type stated by the file's tool wins; the caller's type only fills in for 0.
    const int32_t serves = want->type ? want->type : type;
    NcTool* found = nullptr;
    // Full matches are sought through the whole chain before the looser test on size, id and type,
    // so a full match late in the chain beats a loose one near its start.
    for (NcTool* t = map->table->first; t && !found; t = t->next)
        if (NcTool_ToolsMatch(t, want))
            found = t;
    for (NcTool* t = map->table->first; t && !found; t = t->next)
        if (t->size == want->size && t->id == want->id && NcTool_TypeSuits(t->type, serves))
            found = t;
    if (!found)
        found = addCopy(map->table, want, serves);
    return addEntry(map, fileNumber, found);
}

int32_t NcToolMap_Lookup(const NcToolMap* map, int32_t fileNumber)
{
    for (const NcToolMapEntry* e = map ? map->first : nullptr; e; e = e->next)
        if (e->fileNumber == fileNumber)
            return e->toolNumber;
    return 0;
}

bool NcToolMap_IsFileToolId(int64_t fileNumber) { return fileNumber >= 0 && fileNumber <= kNcMaxFileToolId; }

int32_t NcToolMap_MapById(NcToolMap* map, int32_t fileNumber, int32_t type)
{
    if (!map)
        return fileNumber;
    if (int32_t n = NcToolMap_Lookup(map, fileNumber))
        return n;
    const bool fileId = NcToolMap_IsFileToolId(fileNumber);
    // A number outside the file id range is not looked up as an id, and its new tool takes the
    // lowest free id instead. New tools get size 0, which NcTool_FixZeroSizes can later replace.
    NcTool* tool = fileId ? firstServing(map->table, fileNumber, type) : nullptr;
    if (!tool)
        tool = addTool(map->table, NcTool_NextFreeNumber(map->table), fileId ? fileNumber : nextFreeId(map->table, type),
                       0, type, 0);
    return addEntry(map, fileNumber, tool);
}

int32_t NcToolMap_MapBySize(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t type)
{
    if (!map)
        return 0;
    if (int32_t n = NcToolMap_Lookup(map, fileNumber))
        return n;
    const bool fileId = NcToolMap_IsFileToolId(fileNumber);
    NcTool* tool = fileId ? firstServing(map->table, fileNumber, type) : nullptr;
    // The id is no use when it is out of range or its tool has another size. File tool 3 of size
    // 40 against a table tool with id 3 and size 30 leads to a search for size 40, then to a new
    // tool under a free id.
    const bool idTaken = !fileId || (tool && tool->size != size);
    if (idTaken || (!tool && map->matchBySize)) {
        tool = bySize(map->table, size, type);
        // A marked tool was made here for another file number. Refusing it keeps two file tools of
        // equal size apart.
        if (tool && tool->importedMark)
            tool = nullptr;
    }
    if (!tool) {
        int32_t id = idTaken ? nextFreeId(map->table, type) : fileNumber;
        tool = addTool(map->table, NcTool_NextFreeNumber(map->table), id, size, type, 1);
    }
    return addEntry(map, fileNumber, tool);
}

int32_t NcToolMap_MapByNumber(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t toolId, int32_t type)
{
    if (!map)
        return 0;
    if (int32_t n = NcToolMap_Lookup(map, fileNumber))
        return n;
    NcTool* numbered = NcTool_FindTool(map->table, fileNumber);
    // Type must be equal here, not merely suitable; a tool differing in any of these fields falls
    // through to the search by size.
    if (numbered && numbered->size == size && numbered->id == toolId && numbered->type == type)
        return addEntry(map, fileNumber, numbered);
    NcTool* tool = bySize(map->table, size, type);
    if (!tool) {
        // The file's number is kept when the table has no such tool, and its id when no suited
        // tool holds it; the two are decided separately.
        int32_t number = numbered ? NcTool_NextFreeNumber(map->table) : fileNumber;
        int32_t id = firstServing(map->table, toolId, type) ? nextFreeId(map->table, type) : toolId;
        tool = addTool(map->table, number, id, size, type, 0);
    }
    return addEntry(map, fileNumber, tool);
}

const NcToolMapEntry* NcToolMap_FirstRenumbered(const NcToolMap* map)
{
    const NcToolMapEntry* e = map ? map->first : nullptr;
    while (e && !renumbered(map, e))
        e = e->next;
    return e;
}

const NcToolMapEntry* NcToolMap_NextRenumbered(const NcToolMap* map, const NcToolMapEntry* entry)
{
    const NcToolMapEntry* e = entry ? entry->next : nullptr;
    while (e && !renumbered(map, e))
        e = e->next;
    return e;
}

int NcToolMap_DeriveTypes(NcToolMap* map, const SList* elements, bool drillFile)
{
    NcToolTable* table = map ? map->table : nullptr;
    if (!table)
        return 0;
    const int32_t before = table->type;
    // Imported tools start from 0 so that their types come only from the elements that use them;
    // other tools keep theirs.
    for (NcTool* t = table->first; t; t = t->next)
        if (t->importedMark)
            t->type = 0;
    int32_t running = before;
    for (const NcElement* e = Nc_FirstElement(elements); e; e = e->next) {
        NcTool* tool = Nc_FindTool(table, e->tool);
        if (!tool)
            continue;
        // A routed slot in a drill file counts as drilling, otherwise it would widen its tool
        // towards Mill.
        const int32_t use = drillFile && Nc_IsRoutedSlot(e) ? kNcDrillSlot : e->type;
        int32_t widened = widen(tool->type, use);
        // The table type widens with elements of unmarked tools as well. For a Drill table, a mill
        // path on an imported tool makes that tool Mill and the table Either, and the result is 1.
        running = widen(running, use);
        if (tool->importedMark && widened != tool->type)
            tool->type = widened;
    }
    // Imported tools that no element gave a type fall back to the table's type from before the
    // widening.
    for (NcTool* t = table->first; t; t = t->next)
        if (t->importedMark && t->type == 0)
            t->type = before;
    if (running == before)
        return 0;
    table->type = running;
    return 1;
}

bool NcTool_FixZeroSizes(NcToolTable* table, char* text, size_t textSize, int32_t defaultSize)
{
    if (!table || !text || textSize == 0)
        return false;
    text[0] = '\0';
    size_t used = 0;
    bool listing = true, changed = false;
    for (NcTool* t = table->first; t; t = t->next) {
        if (t->size != 0)
            continue;
        NcTool_SetSize(t, defaultSize);
        char piece[32];
        // The separator depends on whether a tool was changed before, so the flag is set only
        // after formatting.
        int n = std::snprintf(piece, sizeof piece, changed ? ", %d" : "%d", t->id);
        changed = true;
        // Once a piece does not fit no later one is listed, so the list never skips a tool.
        listing = listing && used + n < textSize;
        if (listing) {
            // The strict comparison above leaves room for the terminator copied here. With 8 bytes
            // and ids 3, 12 and 105 the text ends as "3, 12", yet the third tool still gets its
            // size.
            std::memcpy(text + used, piece, n + 1);
            used += n;
        }
    }
    return changed;
}

int NcTool_CheckExportOrders(NcToolTable* table) { return NcTool_ValidateExportOrder(table) ? 0 : 1; }

void NcTool_ExportOrderById(NcToolTable* table)
{
    // Gaps in the ids use up no order: ids 2, 5 and 9 get orders 1, 2 and 3.
    int32_t counter = 1;
    int32_t highest = NcTool_MaxToolId(table);
    for (int32_t id = 1; id <= highest; ++id)
        for (NcTool* t = table->first; t; t = t->next)
            if (t->id == id) {
                t->exportOrder = counter++;
                break;
            }
}

void NcTool_ExportOrderBySize(NcToolTable* table)
{
    if (!table)
        return;
    std::vector<NcTool*> rows = byExportOrder(table);
    // Tools of equal size keep their former export order, which is why the rows are listed by that
    // order first and the sort must be stable.
    std::stable_sort(rows.begin(), rows.end(), [](const NcTool* a, const NcTool* b) { return a->size < b->size; });
    int32_t order = 1;
    for (NcTool* t : rows)
        t->exportOrder = order++;
}

void NcTool_ExportOrderReverse(NcToolTable* table)
{
    // The highest order is read before the loop starts changing orders: 1, 2 and 3 become 3, 2 and
    // 1.
    int32_t highest = NcTool_MaxExportOrder(table);
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
        t->exportOrder = highest - t->exportOrder + 1;
}

const char* NcTool_TypeName(int32_t type)
{
    switch (type) {
    case kNcTypeEither: return "Either";
    case kNcTypeMill: return "Mill";
    case kNcTypeDrill: return "Drill";
    default: return "None";
    }
}
