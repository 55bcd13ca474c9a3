// NC tool tables: the design's list, naming and numbering, copies and comparison.
#include "ncdata/nc_tool_table.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/padstack.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"

namespace {

// Manages a design's NC tool tables: a linked list with head, tail and count, in which each table
// owns its tools. A new table is named and numbered, then appended. Layers, padstacks and the NC
// state point at tables directly, so deleting a table clears those pointers before its memory
// goes. Replacing a whole list instead moves them to the table of the same number in the design's
// current list.
NcToolTable* firstTable(const SList* list) { return list ? static_cast<NcToolTable*>(list->head) : nullptr; }

// A null name equals an empty one.
bool sameName(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

void unlinkLayers(LayerList* layers, const NcToolTable* table)
{
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (l->ncTable == table)
            l->ncTable = nullptr;
}

// The padstacks' drill references name tools of their table: with the table gone they name none.
void unlinkPadstacks(Workspace* w, const NcToolTable* table)
{
    PadstackList* pads = Pstk_Table(w);
    if (!pads || pads->drillTable != table)
        return;
    for (Padstack* p = pads->first; p; p = p->next)
        p->tool1 = p->tool2 = 0;
    pads->drillTable = nullptr;
}

// Compares addresses only and never reads the table asked about.
bool inList(const SList* list, const NcToolTable* table)
{
    for (NcToolTable* t = firstTable(list); t; t = t->next)
        if (t == table)
            return true;
    return false;
}

// A table of the old list gives the table of its number in the design's current list, or null when
// that number is gone. Tables outside the old list, and null, come back unchanged.
NcToolTable* successor(Workspace* w, const SList* old, NcToolTable* table)
{
    return table && inList(old, table) ? NcTool_FindTable(NcTool_GetTableList(w), table->number) : table;
}

void relinkLayers(Workspace* w, LayerList* layers, const SList* old)
{
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        l->ncTable = successor(w, old, l->ncTable);
}

} // namespace

// Stores the text without outer white space, cut to fit the field. The field must already hold a
// terminated string, since it is compared first; 1 means that it changed.
int Nc_SetText(char* field, size_t size, const char* text)
{
    if (!field || size == 0)
        return 0;
    const char* from = text ? text : "";
    // The cast matters because isspace is undefined for negative char values, which accented
    // letters can have.
    while (*from && std::isspace(static_cast<unsigned char>(*from)))
        ++from;
    size_t n = std::strlen(from);
    while (n > 0 && std::isspace(static_cast<unsigned char>(from[n - 1])))
        --n;
    if (n >= size)
        n = size - 1;
    // The cut can leave a space at the end: "Drill A" in a field of 7 is cut to "Drill " and
    // trimmed here to "Drill". Without this, setting the same text again could store a different
    // form.
    while (n > 0 && std::isspace(static_cast<unsigned char>(from[n - 1])))
        --n;
    if (std::strlen(field) == n && std::strncmp(field, from, n) == 0)
        return 0;
    std::memcpy(field, from, n);
    field[n] = '\0';
    return 1;
}

SList* NcTool_GetTableList(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->ncToolTables : nullptr;
}

NcToolTable* NcTool_NewTable()
{
    auto* table = static_cast<NcToolTable*>(Mem_TryAlloc(sizeof(NcToolTable)));
    if (table)
        *table = NcToolTable{nullptr, 0, nullptr, nullptr};
    return table;
}

// An empty or null list gives 0, so the first table is numbered 1.
int32_t NcTool_MaxTableNumber(const SList* list)
{
    int32_t highest = 0;
    for (NcToolTable* t = firstTable(list); t; t = t->next)
        highest = t->number > highest ? t->number : highest;
    return highest;
}

NcToolTable* NcTool_FindTable(const SList* list, int32_t number)
{
    for (NcToolTable* t = firstTable(list); t; t = t->next)
        if (t->number == number)
            return t;
    return nullptr;
}

// An empty name finds nothing, so unnamed tables are never taken for one another.
NcToolTable* NcTool_FindTableByName(const SList* list, const char* name)
{
    if (!name || !name[0])
        return nullptr;
    for (NcToolTable* t = firstTable(list); t; t = t->next)
        if (t->name[0] && std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

// Takes the lowest free suffix for the type's prefix: with DrillTable_1 and DrillTable_3 present
// the result is DrillTable_2.
int NcTool_MakeTableName(const SList* list, int32_t type, char* buffer, size_t size)
{
    if (!list || !buffer || size == 0)
        return 0;
    const char* prefix = type == kNcTypeMill ? "MillTable_" : type == kNcTypeDrill ? "DrillTable_" : "NCTable_";
    for (int32_t n = 1; n > 0; ++n) {
        std::snprintf(buffer, size, "%s%d", prefix, n);
        if (!NcTool_FindTableByName(list, buffer))
            return 1;
    }
    return 0;
}

// A null name is refused, whereas an empty one clears the name.
int NcTool_SetTableName(NcToolTable* table, const char* name)
{
    return table && name ? Nc_SetText(table->name, sizeof table->name, name) : 0;
}

// The table must not be in another list, since its next pointer is cut here.
void NcTool_AppendTable(SList* list, NcToolTable* table)
{
    if (!list || !table)
        return;
    table->next = nullptr;
    if (list->tail)
        static_cast<NcToolTable*>(list->tail)->next = table;
    else
        list->head = table;
    list->tail = table;
    ++list->count;
}

// The list owns the new table. Neither the number nor the name is checked for being in use; the
// callers see to that.
NcToolTable* NcTool_CreateTable(Workspace*, SList* list, int32_t number, int32_t type, const char* name)
{
    if (!list || !name)
        return nullptr;
    NcToolTable* table = NcTool_NewTable();
    if (!table)
        return nullptr;
    NcTool_SetTableName(table, name);
    table->number = number;
    table->type = type;
    table->useComp = 0;
    NcTool_AppendTable(list, table);
    return table;
}

NcToolTable* NcTool_AddNamedTable(Workspace* w, SList* list, const char* name)
{
    return NcTool_CreateTable(w, list, NcTool_MaxTableNumber(list) + 1, kNcTypeEither, name);
}

NcToolTable* NcTool_AddTable(Workspace* w, SList* list, int32_t type)
{
    char name[kNcTableNameSize];
    if (!NcTool_MakeTableName(list, type, name, sizeof name))
        return nullptr;
    return NcTool_CreateTable(w, list, NcTool_MaxTableNumber(list) + 1, type, name);
}

NcToolTable* NcTool_GetOrAddTableByName(Workspace* w, SList* list, const char* name)
{
    NcToolTable* table = NcTool_FindTableByName(list, name);
    return table ? table : NcTool_AddNamedTable(w, list, name);
}

// A table added here keeps the number asked for, so references by that number resolve; it is of
// type Either and gets a generated name.
NcToolTable* NcTool_FindOrAddTableByNumber(Workspace* w, SList* list, int32_t number)
{
    if (NcToolTable* table = NcTool_FindTable(list, number))
        return table;
    char name[kNcTableNameSize];
    if (!NcTool_MakeTableName(list, kNcTypeEither, name, sizeof name))
        return nullptr;
    NcToolTable* table = NcTool_CreateTable(w, list, number, kNcTypeEither, name);
    return table;
}

int32_t NcTool_CompValue(const NcToolTable* table, int index)
{
    return table && index >= 0 && index < kNcCompValues ? table->comp[index] : 0;
}

int NcTool_SetCompValue(NcToolTable* table, int index, int32_t value)
{
    if (!table || index < 0 || index >= kNcCompValues || table->comp[index] == value)
        return 0;
    table->comp[index] = value;
    return 1;
}

// Only takes the table out of the chain. It is not freed, and pointers to it elsewhere stay, which
// NcTool_DeleteTable deals with.
int NcTool_UnlinkTable(SList* list, NcToolTable* table)
{
    if (!list || !table)
        return 0;
    NcToolTable* before = nullptr;
    for (NcToolTable* t = firstTable(list); t; before = t, t = t->next) {
        if (t != table)
            continue;
        if (before)
            before->next = t->next;
        else
            list->head = t->next;
        if (list->tail == t)
            list->tail = before;
        --list->count;
        t->next = nullptr;
        return 1;
    }
    return 0;
}

void NcTool_FreeTable(NcToolTable** table)
{
    if (!table || !*table)
        return;
    for (NcTool* t = (*table)->first; t;) {
        // Read before the tool is freed, since NcTool_FreeTool also nulls t.
        NcTool* next = t->next;
        NcTool_FreeTool(&t);
        t = next;
    }
    Mem_Free(*table, sizeof(NcToolTable));
    *table = nullptr;
}

int NcTool_DeleteTable(Workspace* w, SList* list, NcToolTable** table)
{
    // Unlinking comes first, so a table that is not in this list gives 0 with no reference
    // touched.
    if (!table || !NcTool_UnlinkTable(list, *table))
        return 0;
    if (w) {
        unlinkLayers(w->mainLayers, *table);
        unlinkLayers(w->altLayers, *table);
        unlinkPadstacks(w, *table);
        // The current tool is a number within the current table, so both are reset together.
        if (NcState* s = Nc_State(w); s && s->currentTable == *table) {
            s->currentTable = nullptr;
            s->currentTool = 0;
        }
    }
    NcTool_FreeTable(table);
    return 1;
}

void NcTool_DeleteAllTables(Workspace* w)
{
    Nc_FreeToolTables(w);
    // The padstack list must not keep pointing at a table that has been freed.
    if (PadstackList* pads = Pstk_Table(w))
        pads->drillTable = nullptr;
}

void NcTool_FreeTableList(Workspace* w, SList** list)
{
    if (!list || !*list)
        return;
    // Each deletion moves the head on, and t is a copy, so the list's own head is not overwritten.
    // The break prevents an endless loop if a table cannot be removed.
    while (NcToolTable* t = firstTable(*list))
        if (!NcTool_DeleteTable(w, *list, &t))
            break;
    Mem_Free(*list, sizeof(SList));
    *list = nullptr;
}

// The design must already hold its new list when this is called, because successors are looked up
// there.
void NcTool_ReplaceTables(Workspace* w, SList* old)
{
    if (!w || !old)
        return;
    // All references move before the loop below frees the old tables, while membership in the old
    // list can still be tested.
    relinkLayers(w, w->mainLayers, old);
    relinkLayers(w, w->altLayers, old);
    if (PadstackList* pads = Pstk_Table(w))
        pads->drillTable = successor(w, old, pads->drillTable);
    if (NcState* s = Nc_State(w); s && inList(old, s->currentTable)) {
        s->currentTable = successor(w, old, s->currentTable);
        // The tool number chosen in the old table need not exist in the new one.
        s->currentTool = 0;
    }
    // Empties the old list; the list record itself stays with the caller.
    while (NcToolTable* t = firstTable(old)) {
        NcTool_UnlinkTable(old, t);
        NcTool_FreeTable(&t);
    }
}

// The copy has the same number and name, is in no list and belongs to the caller. Tools keep their
// order but lose their D-codes and imported marks.
NcToolTable* NcTool_CopyTable(const NcToolTable* table)
{
    if (!table)
        return nullptr;
    NcToolTable* copy = NcTool_NewTable();
    if (!copy)
        return nullptr;
    copy->number = table->number;
    copy->type = table->type;
    copy->useComp = table->useComp;
    std::memcpy(copy->name, table->name, sizeof copy->name);
    std::memcpy(copy->comp, table->comp, sizeof copy->comp);
    for (const NcTool* t = table->first; t; t = t->next) {
        NcTool* tool = NcTool_CopyTool(t);
        if (!tool) {
            // Out of memory midway: the part copied so far is freed, so the caller gets a whole
            // table or null.
            NcTool_FreeTable(&copy);
            return nullptr;
        }
        NcTool_AppendTool(copy, tool);
    }
    return copy;
}

int NcTool_TableHeadersDiffer(const NcToolTable* a, const NcToolTable* b)
{
    if (!a || !b)
        return a != b;
    return a->toolCount != b->toolCount || a->number != b->number || a->type != b->type || !sameName(a->name, b->name);
}

// Tools are paired by number, so their order does not matter. Compensation values are not
// compared.
int NcTool_TablesDiffer(const NcToolTable* a, const NcToolTable* b)
{
    if (!a || !b)
        return a != b;
    if (NcTool_TableHeadersDiffer(a, b))
        return 1;
    // Walking one table is enough: the header check has found equal counts, so with unique numbers
    // an extra tool in b means one of a is missing there.
    for (const NcTool* t = a->first; t; t = t->next) {
        const NcTool* other = Nc_FindTool(b, t->number);
        if (!other || NcTool_ToolsDiffer(t, other))
            return 1;
    }
    return 0;
}

// A missing, unnamed or zero-numbered table reads "0: No Table", which NcTool_ParseTableLabel
// turns back into 0.
void NcTool_FormatTableLabel(const NcToolTable* table, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    if (!table || table->number == 0 || !table->name[0])
        std::snprintf(buffer, size, "0: No Table");
    else
        std::snprintf(buffer, size, "%d: %s", table->number, table->name);
}

// Only the leading number counts: "3: DrillTable_1" gives 3, and text that does not start with a
// number gives 0.
int32_t NcTool_ParseTableLabel(const char* text)
{
    if (!text)
        return 0;
    int number = 0;
    return std::sscanf(text, "%d", &number) == 1 ? number : 0;
}
