// NC tools: making, finding, copying and the field setters.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "model/capdef.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_tool_table.h"

namespace {

// Makes, finds, compares, copies, labels and edits the tools of an NC tool table, a singly linked
// chain that owns its tools. Searches walk the chain in list order and answer the first tool that
// passes a test. The get-or-add calls search first, then build a tool from the process-wide
// defaults, number it and append it. Other records refer to a tool by its number, with 0 standing
// for no tool. The setters keep one rule: while a tool's useSize is set, its displaySize equals
// its size.
constexpr int kMsgNcElements = 735;

// Process-wide: the new-tool defaults are one set for the program, as the NC Tool Table dialog
// keeps them across designs.
struct NewToolDefaults {
    // The rates are in internal units per second, 12,700,000 units to the inch: 100 * 12700000 /
    // 60 = 21166666 with the fraction cut.
    int32_t infeed = 21166666;   // 100 inches per minute
    int32_t outfeed = 211666666; // 1,000 inches per minute
    int32_t feedRate = 0;
    int32_t rpm = 60000;
    int32_t maxHits = 2000;
} g_defaults;

// A null table counts as an empty one, so the finders built on this need no check of their own.
template <class Keep>
NcTool* firstTool(const NcToolTable* table, Keep keep)
{
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (keep(t))
            return t;
    return nullptr;
}

// The search starts from 0, so a null or empty table gives 0 and "highest + 1" numbers the first
// tool 1.
template <class Field>
int32_t maxOf(const NcToolTable* table, Field field)
{
    int32_t highest = 0;
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        highest = field(t) > highest ? field(t) : highest;
    return highest;
}

// The shared body of the plain setters: the result is 1 only when the value really changed, and 0
// for a null tool.
int store(NcTool* tool, int32_t NcTool::*field, int32_t value)
{
    if (!tool || tool->*field == value)
        return 0;
    tool->*field = value;
    return 1;
}

// A new tool numbered after the highest number, id and export order; null when the number would
// leave 1-100.
NcTool* addAfterHighest(NcToolTable* table, int32_t size, int32_t type)
{
    // Gaps are not filled: with tools 1 and 5 the new one is 6, and once number 100 is taken this
    // gives null even when lower numbers are free.
    int32_t number = NcTool_MaxToolNumber(table) + 1;
    if (number > kNcMaxToolNumber)
        return nullptr;
    NcTool* tool = NcTool_NewTool();
    if (!tool)
        return nullptr;
    NcTool_SetNumber(tool, number);
    tool->id = NcTool_MaxToolId(table) + 1;
    // Goes through the setter rather than the field so that displaySize follows the size; a new
    // tool has useSize set.
    NcTool_SetSize(tool, size);
    tool->type = type;
    tool->exportOrder = NcTool_MaxExportOrder(table) + 1;
    // Colours are asked for from 0, so tool 1 takes colour 0.
    tool->colour = NcTool_ColourForNumber(number - 1);
    NcTool_AppendTool(table, tool);
    return tool;
}

// A mill tool whose rate comes in inches per minute, or in millimetres per second in the millimetre
// unit (times perMinute when the mill output format gives metres per minute); null when the rate
// in internal units per second does not fit 32 bits (nothing is changed then).
NcTool* addMillTool(Workspace* w, NcToolTable* table, int32_t number, int32_t id, int32_t size, int32_t rate,
                    double perMinute)
{
    // Without a workspace or settings the rate is read as inches per minute.
    const WsSettings* s = w ? w->settings : nullptr;
    double converted = 0;
    if (s && s->unit == 1) {
        // 500,000 internal units make a millimetre, so 10 mm/s becomes 5,000,000. The largest
        // whole rate that fits without the extra factor is 4294.
        converted = rate * 500000.0;
        if (s->machineType[2] == 6 || s->machineType[2] == 7)
            converted *= perMinute;
    } else {
        // The largest whole rate that fits is 10145 inches per minute, giving 2147358333; 10146 is
        // refused below.
        converted = rate * 12700000.0 / 60.0;
    }
    // Old rates reach 32 bits quickly: a value that does not fit is refused, not wrapped.
    if (!(converted > -2147483649.0 && converted < 2147483648.0))
        return nullptr;
    // Comes after the range check, so a refused rate leaves no half-made tool in the table. A tool
    // that already has this number is reused, and its id, type, size and both rates are
    // overwritten.
    NcTool* tool = NcTool_GetOrAddToolByNumber(table, number);
    if (!tool)
        return nullptr;
    tool->id = id;
    tool->type = kNcTypeMill;
    NcTool_SetSize(tool, size);
    tool->inFeed = tool->outFeed = static_cast<int32_t>(converted);
    return tool;
}

} // namespace

// The defaults are read when NcTool_NewTool builds a tool; changing them later leaves existing
// tools as they are.
int32_t NcTool_DefaultInfeed() { return g_defaults.infeed; }
int32_t NcTool_DefaultOutfeed() { return g_defaults.outfeed; }
int32_t NcTool_DefaultFeedRate() { return g_defaults.feedRate; }
int32_t NcTool_DefaultRpm() { return g_defaults.rpm; }
int32_t NcTool_DefaultMaxHits() { return g_defaults.maxHits; }
void NcTool_SetDefaultInfeed(int32_t value) { g_defaults.infeed = value; }
void NcTool_SetDefaultOutfeed(int32_t value) { g_defaults.outfeed = value; }
void NcTool_SetDefaultFeedRate(int32_t value) { g_defaults.feedRate = value; }
void NcTool_SetDefaultRpm(int32_t value) { g_defaults.rpm = value; }
void NcTool_SetDefaultMaxHits(int32_t value) { g_defaults.maxHits = value; }

// One-sided: an Either tool serves a Mill or Drill request, but a request for Either is met only
// by an Either tool. A Mill tool asked for as Either gives 0 here and 1 from NcTool_TypeSuits.
int NcTool_TypeFits(int32_t toolType, int32_t wanted) { return toolType == kNcTypeEither || toolType == wanted; }
// The same one-sided test for a whole table: a Mill table takes no request for Drill or for
// Either.
int NcTool_TableTypeFits(int32_t tableType, int32_t wanted) { return tableType == kNcTypeEither || tableType == wanted; }
// The two-sided test, where Either on one side or the other is enough.
int NcTool_TypeSuits(int32_t toolType, int32_t wanted)
{
    return wanted == kNcTypeEither || toolType == kNcTypeEither || toolType == wanted;
}

// The tool belongs to the caller until it is appended, and its number is 0 until one is set. Null
// when memory runs out.
NcTool* NcTool_NewTool()
{
    auto* tool = static_cast<NcTool*>(Mem_TryAlloc(sizeof(NcTool)));
    if (!tool)
        return nullptr;
    *tool = NcTool{nullptr, 0, kNcNewToolSize};
    tool->inFeed = g_defaults.infeed;
    tool->outFeed = g_defaults.outfeed;
    tool->feedRate = g_defaults.feedRate;
    tool->rpm = g_defaults.rpm;
    tool->maxHits = g_defaults.maxHits;
    tool->shape = kNcShapeRound;
    tool->useSize = 1;
    // Set along with useSize, so that the two sizes agree from the start.
    tool->displaySize = kNcNewToolSize;
    return tool;
}

// Number 0 means no tool, so it is answered without a search.
NcTool* NcTool_FindTool(const NcToolTable* table, int32_t number)
{
    return number == 0 ? nullptr : Nc_FindTool(table, number);
}

NcTool* NcTool_FindToolBySize(const NcToolTable* table, int32_t size, int32_t type)
{
    return firstTool(table, [&](const NcTool* t) { return t->size == size && NcTool_TypeFits(t->type, type); });
}

// Gives the first tool within the tolerance, not the closest: for size 100 and tolerance 10, a
// tool of 109 listed ahead of one of 100 wins. A difference equal to the tolerance still counts.
NcTool* NcTool_FindToolNearSize(const NcToolTable* table, int32_t size, int32_t tolerance, int32_t type)
{
    return firstTool(table, [&](const NcTool* t) {
        // Subtracting in 64 bits keeps sizes far apart from overflowing.
        return std::llabs(int64_t {t->size} - size) <= int64_t {tolerance} && NcTool_TypeFits(t->type, type);
    });
}

// Ids, unlike numbers, may repeat within a table, so the type helps to choose and the first
// suitable tool wins. A request for Either accepts a tool of another type here, because the
// two-sided test is used.
NcTool* NcTool_FindToolById(const NcToolTable* table, int32_t type, int32_t id)
{
    return firstTool(table, [&](const NcTool* t) { return t->id == id && NcTool_TypeSuits(t->type, type); });
}

// Excludes Mill instead of asking for Drill, so Either tools are found as well.
NcTool* NcTool_FindNonMillToolBySize(const NcToolTable* table, int32_t size)
{
    return firstTool(table, [&](const NcTool* t) { return t->size == size && t->type != kNcTypeMill; });
}

NcTool* NcTool_FindNonDrillToolBySize(const NcToolTable* table, int32_t size)
{
    return firstTool(table, [&](const NcTool* t) { return t->size == size && t->type != kNcTypeDrill; });
}

NcTool* NcTool_FindEitherToolBySize(const NcToolTable* table, int32_t size)
{
    return firstTool(table, [&](const NcTool* t) { return t->size == size && t->type == kNcTypeEither; });
}

// First in list order, which need not be the lowest number or export order.
NcTool* NcTool_FirstMillTool(const NcToolTable* table)
{
    return firstTool(table, [](const NcTool* t) { return t->type == kNcTypeEither || t->type == kNcTypeMill; });
}

int32_t NcTool_MaxToolNumber(const NcToolTable* table) { return maxOf(table, [](const NcTool* t) { return t->number; }); }
int32_t NcTool_MaxToolId(const NcToolTable* table) { return maxOf(table, [](const NcTool* t) { return t->id; }); }
int32_t NcTool_MaxToolSize(const NcToolTable* table) { return maxOf(table, [](const NcTool* t) { return t->size; }); }
int32_t NcTool_MaxExportOrder(const NcToolTable* table)
{
    return maxOf(table, [](const NcTool* t) { return t->exportOrder; });
}

// Fills gaps, unlike the adding after the highest: tools 1, 2 and 4 give 3. The result is not
// limited to the allowed range; with 1 to 100 all taken it is 101.
int32_t NcTool_NextFreeNumber(const NcToolTable* table)
{
    int32_t n = 1;
    while (NcTool_FindTool(table, n))
        ++n;
    return n;
}

NcTool* NcTool_GetOrAddToolBySize(NcToolTable* table, int32_t size, int32_t type)
{
    // The table's type is checked before the search, so a table of the wrong type gives null even
    // if it holds a tool that would match.
    if (!table || !NcTool_TableTypeFits(table->type, type))
        return nullptr;
    NcTool* tool = NcTool_FindToolBySize(table, size, type);
    return tool ? tool : addAfterHighest(table, size, type);
}

int32_t NcTool_GetToolNumberBySize(NcToolTable* table, int32_t size, int32_t type)
{
    NcTool* tool = NcTool_GetOrAddToolBySize(table, size, type);
    return tool ? tool->number : 0;
}

// Requests by look are turned down for other shapes than these three.
int NcTool_IsDisplayShape(int32_t shape)
{
    return shape == kNcShapeRound || shape == kNcShapeTarget || shape == kNcShapeCustom;
}

// Apertures are compared by pointer, so a null aperture finds only tools that have none.
NcTool* NcTool_FindToolByLook(const NcToolTable* table, int32_t size, int32_t type, int32_t shape,
                              const CapDef* aperture)
{
    return firstTool(table, [&](const NcTool* t) {
        return t->size == size && NcTool_TypeFits(t->type, type) && t->shape == shape && t->displayAperture == aperture;
    });
}

NcTool* NcTool_GetOrAddToolByLook(NcToolTable* table, int32_t size, int32_t type, int32_t shape, CapDef* aperture)
{
    if (!table || !NcTool_TableTypeFits(table->type, type) || !NcTool_IsDisplayShape(shape))
        return nullptr;
    if (NcTool* tool = NcTool_FindToolByLook(table, size, type, shape, aperture))
        return tool;
    NcTool* tool = addAfterHighest(table, size, type);
    if (tool) {
        tool->shape = shape;
        // An aperture that differs from the tool's own also switches useSize off; displaySize
        // keeps the value it got from the size.
        NcTool_SetDisplayAperture(tool, aperture);
    }
    return tool;
}

int32_t NcTool_GetToolNumberByLook(NcToolTable* table, int32_t size, int32_t type, int32_t shape, CapDef* aperture)
{
    NcTool* tool = NcTool_GetOrAddToolByLook(table, size, type, shape, aperture);
    return tool ? tool->number : 0;
}

NcTool* NcTool_GetOrAddToolByNumber(NcToolTable* table, int32_t number)
{
    if (!table)
        return nullptr;
    if (NcTool* tool = NcTool_FindTool(table, number))
        return tool;
    // The range is checked after the search, so it limits only what may be added. Number 0 also
    // ends here, as the search never finds it.
    if (number < 1 || number > kNcMaxToolNumber)
        return nullptr;
    NcTool* tool = NcTool_NewTool();
    if (!tool)
        return nullptr;
    NcTool_SetNumber(tool, number);
    tool->exportOrder = NcTool_MaxExportOrder(table) + 1;
    tool->colour = NcTool_ColourForNumber(number - 1);
    NcTool_AppendTool(table, tool);
    return tool;
}

// In a full table the next free number lies above the limit, so the call below refuses it and the
// result is null.
NcTool* NcTool_AddToolNextNumber(NcToolTable* table)
{
    return NcTool_GetOrAddToolByNumber(table, NcTool_NextFreeNumber(table));
}

// The link is a tool number within the same table, looked up on each call; 0 links to nothing.
NcTool* NcTool_LinkedTool(const NcToolTable* table, const NcTool* tool)
{
    return tool ? NcTool_FindTool(table, tool->linkTool) : nullptr;
}

NcTool* NcTool_FindToolIn(const SList* list, int32_t tableNumber, int32_t toolNumber)
{
    return NcTool_FindTool(NcTool_FindTable(list, tableNumber), toolNumber);
}

// A missing table or tool gives 0, the same as a tool whose plating is 0.
int32_t NcTool_GetToolPlating(const SList* list, int32_t tableNumber, int32_t toolNumber)
{
    const NcTool* tool = NcTool_FindToolIn(list, tableNumber, toolNumber);
    return tool ? tool->plating : 0;
}

// The table owns the tool from here on. The tool must not be in a table already, since its next
// pointer is cut, and its number is not checked against those in use.
void NcTool_AppendTool(NcToolTable* table, NcTool* tool)
{
    if (!table || !tool)
        return;
    tool->next = nullptr;
    if (table->last)
        table->last->next = tool;
    else
        table->first = tool;
    table->last = tool;
    ++table->toolCount;
}

// Matches by pointer, not by number. A tool taken out belongs to the caller again; 0 means it was
// not in this table and nothing changed.
int NcTool_UnlinkTool(NcToolTable* table, NcTool* tool)
{
    if (!table || !tool)
        return 0;
    NcTool* before = nullptr;
    for (NcTool* t = table->first; t; before = t, t = t->next) {
        if (t != tool)
            continue;
        (before ? before->next : table->first) = t->next;
        // Removing the last tool moves last back, to null when the table becomes empty; otherwise
        // the next append would write through a stale pointer.
        if (table->last == t)
            table->last = before;
        --table->toolCount;
        t->next = nullptr;
        return 1;
    }
    return 0;
}

// Does not touch any table, so a listed tool has to be unlinked first.
void NcTool_FreeTool(NcTool** tool)
{
    if (!tool || !*tool)
        return;
    Mem_Free(*tool, sizeof(NcTool));
    *tool = nullptr;
}

// Pass a pointer variable of your own, not the table's first or a tool's next: unlinking rewrites
// those before the tool is freed through this pointer.
int NcTool_DeleteTool(NcToolTable* table, NcTool** tool)
{
    if (!tool || !NcTool_UnlinkTool(table, *tool))
        return 0;
    NcTool_FreeTool(tool);
    return 1;
}

NcTool* NcTool_CopyTool(const NcTool* tool)
{
    if (!tool)
        return nullptr;
    auto* copy = static_cast<NcTool*>(Mem_TryAlloc(sizeof(NcTool)));
    if (!copy)
        return nullptr;
    *copy = *tool;
    // The copy belongs to no chain yet, and the D-code and imported mark are not carried over. The
    // display aperture is shared with the source, not duplicated.
    copy->next = nullptr;
    copy->displayDcode = -1;
    copy->importedMark = 0;
    return copy;
}

// Number and plating are left out on purpose of the comparison, as are the D-code and the imported
// mark, so equal tools can be recognised under different numbers.
int NcTool_ToolsMatch(const NcTool* a, const NcTool* b)
{
    if (!a || !b)
        return 0;
    return a->id == b->id && a->type == b->type && a->size == b->size && a->inFeed == b->inFeed &&
           a->outFeed == b->outFeed && a->feedRate == b->feedRate && a->rpm == b->rpm && a->maxHits == b->maxHits &&
           a->linkTool == b->linkTool && a->exportOrder == b->exportOrder && a->colour == b->colour &&
           a->shape == b->shape && a->useSize == b->useSize && a->displaySize == b->displaySize &&
           a->displayAperture == b->displayAperture;
}

int NcTool_ToolsDiffer(const NcTool* a, const NcTool* b)
{
    // Two nulls do not differ, while one null against a tool does.
    if (!a || !b)
        return a != b;
    return a->number != b->number || a->plating != b->plating || !NcTool_ToolsMatch(a, b);
}

// The tool found may have another number or plating than the one given.
NcTool* NcTool_FindMatchingTool(const NcToolTable* table, const NcTool* tool)
{
    return tool ? firstTool(table, [&](const NcTool* t) { return NcTool_ToolsMatch(t, tool); }) : nullptr;
}

void NcTool_SetImportedMarks(NcToolTable* table, int32_t value)
{
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
        t->importedMark = value;
}

// Goes through all tables of the design, so that no tool keeps a pointer to the aperture. A null
// aperture changes nothing. The tools affected end with useSize off and their last displaySize.
void NcTool_ClearDisplayAperture(Workspace* w, const CapDef* aperture)
{
    SList* list = NcTool_GetTableList(w);
    for (auto* table = list ? static_cast<NcToolTable*>(list->head) : nullptr; table; table = table->next)
        for (NcTool* t = table->first; t; t = t->next)
            if (aperture && t->displayAperture == aperture)
                NcTool_SetDisplayAperture(t, nullptr);
}

int32_t NcTool_ColourForNumber(int32_t n) { return Nc_Services().colourForNumber(n); }

// Writes "3:T12:" and the size in the current unit for tool 3 with id 12. For a number with no
// tool, the number and a catalogue text follow each other; number 0 gives a text alone.
void NcTool_FormatToolLabel(Workspace* w, const NcToolTable* table, int32_t number, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    const NcTool* tool = NcTool_FindTool(table, number);
    if (number == 0)
        std::snprintf(buffer, size, "%s", Msg_GetText(kMsgNcElements, 21));
    else if (!tool)
        std::snprintf(buffer, size, "%d:%s", number, Msg_GetText(kMsgNcElements, 22));
    else
        std::snprintf(buffer, size, "%d:T%d:%s", tool->number, tool->id, Units_FormatCurrent(w, tool->size).text);
}

// Reads back the number from a full label: "3:T12:0.5" gives 3. All three parts must be present,
// so a label without the id and size gives 0.
int32_t NcTool_ParseToolLabel(const char* text)
{
    int number = 0, id = 0;
    // Room for the one character that "%1s" reads and its terminator; it only proves that a size
    // follows.
    char size[2];
    return text && std::sscanf(text, "%d:T%d:%1s", &number, &id, size) == 3 ? number : 0;
}

int32_t NcTool_GetDisplaySize(const NcTool* tool) { return tool ? tool->displaySize : 0; }
CapDef* NcTool_GetDisplayAperture(const NcTool* tool) { return tool ? tool->displayAperture : nullptr; }
int32_t NcTool_GetShape(const NcTool* tool) { return tool ? tool->shape : kNcShapeRound; }
int32_t NcTool_GetUseSize(const NcTool* tool) { return tool ? tool->useSize : 1; }
int32_t NcTool_GetDisplayDcode(const NcTool* tool) { return tool ? tool->displayDcode : -1; }
int32_t NcTool_GetImportedMark(const NcTool* tool) { return tool ? tool->importedMark : 0; }

// Null says there is no tool, an empty string that the tool has no aperture.
const char* NcTool_DisplayApertureName(const NcTool* tool)
{
    if (!tool)
        return nullptr;
    return tool->displayAperture ? Obj_CapDefName(tool->displayAperture) : "";
}

// Whether another tool has the number is for the caller to check. An accepted number gives 1 even
// when it was already set.
int NcTool_SetNumber(NcTool* tool, int32_t number)
{
    if (!tool || number < 1 || number > kNcMaxToolNumber)
        return 0;
    tool->number = number;
    return 1;
}

int NcTool_SetId(NcTool* tool, int32_t id) { return store(tool, &NcTool::id, id); }
int NcTool_SetType(NcTool* tool, int32_t type) { return store(tool, &NcTool::type, type); }
int NcTool_SetPlating(NcTool* tool, int32_t plating) { return store(tool, &NcTool::plating, plating); }

int NcTool_SetSize(NcTool* tool, int32_t size)
{
    if (!tool || tool->size == size)
        return 0;
    tool->size = size;
    // With useSize off, the display size was chosen separately and stays.
    if (tool->useSize)
        tool->displaySize = size;
    return 1;
}

int NcTool_SetInfeed(NcTool* tool, int32_t rate) { return store(tool, &NcTool::inFeed, rate); }
int NcTool_SetOutfeed(NcTool* tool, int32_t rate) { return store(tool, &NcTool::outFeed, rate); }
int NcTool_SetFeedRate(NcTool* tool, int32_t rate) { return store(tool, &NcTool::feedRate, rate); }
int NcTool_SetRpm(NcTool* tool, int32_t rpm) { return store(tool, &NcTool::rpm, rpm); }
int NcTool_SetMaxHits(NcTool* tool, int32_t hits) { return store(tool, &NcTool::maxHits, hits); }
int NcTool_SetLinkTool(NcTool* tool, int32_t number) { return store(tool, &NcTool::linkTool, number); }
int NcTool_SetExportOrder(NcTool* tool, int32_t order) { return store(tool, &NcTool::exportOrder, order); }
int NcTool_SetColour(NcTool* tool, int32_t colour) { return store(tool, &NcTool::colour, colour); }
int NcTool_SetShape(NcTool* tool, int32_t shape) { return store(tool, &NcTool::shape, shape); }

int NcTool_SetUseSize(NcTool* tool, int32_t use)
{
    int changed = store(tool, &NcTool::useSize, use);
    // Switching on pulls displaySize back to the size at once; switching off leaves it where it
    // is. The result is 1 if either field changed.
    if (tool && use)
        changed |= store(tool, &NcTool::displaySize, tool->size);
    return changed;
}

int NcTool_SetDisplaySize(NcTool* tool, int32_t size)
{
    if (!tool)
        return 0;
    // While useSize is set the requested size is ignored: a tool of size 300 asked for 500 stays
    // at 300, and the result is 1.
    if (tool->useSize) {
        tool->displaySize = tool->size;
        return 1;
    }
    return store(tool, &NcTool::displaySize, size);
}

int NcTool_SetDisplayAperture(NcTool* tool, CapDef* aperture)
{
    if (!tool || tool->displayAperture == aperture)
        return 0;
    tool->displayAperture = aperture;
    // The tool is now shown by its aperture setting, so later size changes no longer move
    // displaySize. This happens when the aperture is removed, too.
    tool->useSize = 0;
    return 1;
}

// An empty or null name removes the aperture, as does a name for which no definition is found.
int NcTool_SetDisplayApertureByName(Workspace* w, NcTool* tool, const char* name)
{
    CapDef* def = name && name[0] ? Obj_FindCapDef(Obj_DesignCapDefs(w, 0), name) : nullptr;
    return NcTool_SetDisplayAperture(tool, def);
}

// Gives 1 for any tool, changed or not, unlike the setters built on store.
int NcTool_SetDisplayDcode(NcTool* tool, int32_t dcode)
{
    if (!tool)
        return 0;
    tool->displayDcode = dcode;
    return 1;
}

int NcTool_SetImportedMark(NcTool* tool, int32_t mark)
{
    if (!tool)
        return 0;
    tool->importedMark = mark;
    return 1;
}

// An element holds only a tool number, so the layer is needed to find the size.
int32_t Nc_GetElementToolSize(const Layer* layer, const NcElement* element)
{
    return element ? Nc_GetLayerToolSize(layer, element->tool) : 0;
}

// A metre per minute is 1000 / 60 mm/s, so a rate of 1 becomes 8333333 internal units per second.
NcTool* NcTool_AddMillToolWithRate(Workspace* w, NcToolTable* table, int32_t number, int32_t id, int32_t size,
                                   int32_t rate)
{
    return addMillTool(w, table, number, id, size, rate, 1000.0 / 60.0);
}

// Takes the id before the number, the reverse of NcTool_AddMillToolWithRate. With the rounded
// factor a rate of 1 metre per minute becomes 8333350 rather than 8333333, which keeps old values
// as they were.
NcTool* NcTool_AddOldMillTool(Workspace* w, NcToolTable* table, int32_t id, int32_t number, int32_t size, int32_t feed)
{
    // The old tool sections were written with the metres-per-minute factor rounded to 16.6667.
    return addMillTool(w, table, number, id, size, feed, 16.6667);
}
