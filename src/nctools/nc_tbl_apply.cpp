// The NC Tool Table dialog's model side: display orders of a working copy, its validation, and
// its commit into the design's table as one recorded operation per difference.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int kMsgNcToolTables = 736;

// kOpSort must equal kOpSortTable in nc_sort_table.cpp, since the sort is reached only through
// that number.
constexpr int32_t kOpSetId = 10722, kOpSetType = 10723, kOpSetSize = 10724, kOpSetPlating = 11109,
                  kOpInfeed = 10725, kOpOutfeed = 10726, kOpFeed = 10727, kOpRpm = 10728, kOpMaxHits = 10729,
                  kOpLink = 10730, kOpExportOrder = 10731, kOpColour = 10732, kOpDisplaySize = 10733,
                  kOpAperture = 10734, kOpShape = 10735, kOpUseSize = 10736, kOpAddTool = 10737,
                  kOpDeleteTool = 10738, kOpTableType = 10746, kOpTableName = 10747, kOpCompValue = 10753,
                  kOpUseComp = 10754, kOpSort = 11110;

// Any key other than 1 or 2 reads the id, so -1 is not rejected here and callers must check for
// it. The mapping has to match keyOf in nc_sort_table.cpp, because the same key number travels
// with the sort operation.
int32_t keyOf(const NcTool* t, int key)
{
    return key == 1 ? t->size : key == 2 ? t->exportOrder : t->id;
}

std::vector<NcTool*> toolsOf(const NcToolTable* table)
{
    std::vector<NcTool*> tools;
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
        tools.push_back(t);
    return tools;
}

// Neighbours with equal keys count as ordered, unlike in NcTools_ToolsInOrder, which is strict.
// Sizes 20, 20, 30 are ascending here but not there. A table with no tool or one tool is in every
// order.
bool inOrder(const NcToolTable* table, const NcTblOrder& order)
{
    const std::vector<NcTool*> tools = toolsOf(table);
    for (size_t i = 1; i < tools.size(); ++i) {
        const int32_t a = keyOf(tools[i - 1], order.key), b = keyOf(tools[i], order.key);
        if (order.ascending ? a > b : a < b)
            return false;
    }
    return true;
}

// Tool types that may share an id: a Drill tool and a Mill tool; Either clashes with both.
bool typesClash(int32_t a, int32_t b) { return a == kNcTypeEither || b == kNcTypeEither || a == b; }

// Each number leaves a trailing comma, as in " 3, 5,", which the caller strips once the list is
// complete. The longest int32_t text needs 14 bytes with its terminator, so 16 are enough.
void appendNumber(std::string& list, int32_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, " %d,", number);
    list += text;
}

// Carries the workspace and table number for a run of operations and remembers in sent whether any
// was issued, which is how NcTblDlg_Apply knows that something changed.
struct Sender {
    Workspace* w;
    int32_t table;
    int sent = 0;
    void run(int32_t op, int32_t a2, int32_t a3, const char* text = nullptr)
    {
        Cmd_RunOp(w, op, table, a2, a3, 0, 0, text);
        sent = 1;
    }
    // Sends a field only when it differs, unless force is set. A new tool forces every field, so a
    // value that happens to be zero is recorded too.
    void field(int32_t op, int32_t tool, int32_t now, int32_t was, bool force)
    {
        if (force || now != was)
            run(op, tool, now);
    }
};

// A null old means a tool that was just added, and all its numeric fields go out. Otherwise old
// must be a snapshot and not the live tool, because the operations sent here alter the live one
// between comparisons.
void sendTool(Sender& s, const NcTool* t, const NcTool* old)
{
    const bool all = old == nullptr;
    const NcTool none {};
    const NcTool& o = old ? *old : none;
    const int32_t n = t->number;
    s.field(kOpSetId, n, t->id, o.id, all);
    s.field(kOpSetType, n, t->type, o.type, all);
    s.field(kOpSetSize, n, t->size, o.size, all);
    s.field(kOpSetPlating, n, t->plating, o.plating, all);
    s.field(kOpInfeed, n, t->inFeed, o.inFeed, all);
    s.field(kOpOutfeed, n, t->outFeed, o.outFeed, all);
    s.field(kOpFeed, n, t->feedRate, o.feedRate, all);
    s.field(kOpRpm, n, t->rpm, o.rpm, all);
    s.field(kOpMaxHits, n, t->maxHits, o.maxHits, all);
    s.field(kOpLink, n, t->linkTool, o.linkTool, all);
    s.field(kOpExportOrder, n, t->exportOrder, o.exportOrder, all);
    s.field(kOpColour, n, t->colour, o.colour, all);
    s.field(kOpDisplaySize, n, t->displaySize, o.displaySize, all);
    s.field(kOpUseSize, n, t->useSize, o.useSize, all);
    s.field(kOpShape, n, t->shape, o.shape, all);
    // The aperture travels as text and is compared by name, with a null name treated as empty. It
    // is sent for a custom shape when the name changed; for any other shape, only when the old
    // tool still holds a display aperture.
    const char* name = NcTool_DisplayApertureName(t);
    const char* oldName = old ? NcTool_DisplayApertureName(old) : "";
    if (t->shape == kNcShapeCustom && std::strcmp(name ? name : "", oldName ? oldName : "") != 0)
        s.run(kOpAperture, n, 0, name ? name : "");
    else if (t->shape != kNcShapeCustom && old && old->displayAperture)
        s.run(kOpAperture, n, 0, "");
}

} // namespace

// Adds the tool first, then sends only the fields in which the source differs from what the add
// operation produced. The caller picks number and id, which replace the source's own; source must
// not be null.
void NcTblDlg_CopyToolByOps(Workspace* w, int32_t table, const NcTool* source, int32_t number, int32_t id)
{
    Sender s {w, table};
    s.run(kOpAddTool, number, 0);
    const NcTool* added = NcTool_FindTool(NcTool_FindTable(NcTool_GetTableList(w), table), number);
    // Copied by value before any field is sent; if the tool can't be found after the add, an
    // all-zero tool stands in for the comparison.
    const NcTool before = added ? *added : NcTool {};
    NcTool copy = *source;
    copy.number = number;
    copy.id = id;
    sendTool(s, &copy, &before);
}

// Reorders the given table directly and records no operation; NcTblDlg_Apply sends the sort for
// the design's table.
void NcTblDlg_SortTools(NcToolTable* table, const NcTblOrder& order) { NcTools_SortTools(table, order); }

// The first match wins: id, then size, then export order, ascending before descending. Ids 3, 1, 2
// with sizes 10, 20, 20 give key 1 ascending. An empty table gives key 0 ascending, and key -1
// means no order fits.
NcTblOrder NcTblDlg_FindOrder(const NcToolTable* table)
{
    for (int key = 0; key < 3; ++key)
        for (const int ascending : {1, 0})
            if (inOrder(table, NcTblOrder {key, ascending}))
                return NcTblOrder {key, ascending};
    return NcTblOrder {-1, 1};
}

std::string NcTblDlg_Validate(Workspace*, const NcToolTable* copy, int32_t* firstTool)
{
    std::string duplicates, negatives;
    int32_t first = 0;
    for (const NcTool* t = copy ? copy->first : nullptr; t; t = t->next) {
        bool duplicate = false;
        // Both tools of a clashing pair get listed, since each is checked against the whole chain;
        // the test on u != t keeps a tool from matching itself.
        for (const NcTool* u = copy->first; u && !duplicate; u = u->next)
            duplicate = u != t && u->id == t->id && typesClash(u->type, t->type);
        const bool negative = t->size < 0 || t->inFeed < 0 || t->outFeed < 0 || t->rpm < 0 || t->feedRate < 0 ||
                              t->maxHits < 0 || t->displaySize < 0;
        if (duplicate)
            appendNumber(duplicates, t->number);
        if (negative)
            appendNumber(negatives, t->number);
        // Keeps the lowest faulty tool number, not the first in display order; 0 means none found
        // yet.
        if ((duplicate || negative) && (first == 0 || t->number < first))
            first = t->number;
    }
    if (firstTool)
        *firstTool = first;
    if (duplicates.empty() && negatives.empty())
        return {};
    std::string out;
    if (!negatives.empty()) {
        negatives.pop_back();
        out += Msg_GetText(kMsgNcToolTables, 32) ? Msg_GetText(kMsgNcToolTables, 32) : "";
        out += negatives;
    }
    if (!duplicates.empty()) {
        duplicates.pop_back();
        out += out.empty() ? "" : " ";
        out += Msg_GetText(kMsgNcToolTables, 18) ? Msg_GetText(kMsgNcToolTables, 18) : "";
        out += duplicates;
    }
    return out;
}

// Returns 1 if any operation was sent, and 0 if nothing differed or a table is unavailable.
int NcTblDlg_Apply(Workspace* w, const NcToolTable* copy, const NcTblOrder& order)
{
    SList* list = NcTool_GetTableList(w);
    if (!copy || !list)
        return 0;
    NcToolTable* design = NcTool_FindTable(list, copy->number);
    if (!design)
        design = NcTool_CreateTable(w, list, copy->number, copy->type, copy->name);
    if (!design)
        return 0;
    Sender s {w, copy->number};
    if (copy->type != design->type)
        s.run(kOpTableType, copy->type, 0);
    if (copy->useComp != design->useComp)
        s.run(kOpUseComp, copy->useComp, 0);
    if (std::strcmp(copy->name, design->name) != 0)
        s.run(kOpTableName, 0, 0, copy->name);
    // The numbers are gathered before deleting, because each delete operation changes the chain
    // this loop walks.
    std::vector<int32_t> gone;
    for (const NcTool* t = design->first; t; t = t->next)
        if (!NcTool_FindTool(copy, t->number))
            gone.push_back(t->number);
    for (const int32_t n : gone)
        s.run(kOpDeleteTool, n, 0);
    for (const NcTool* t = copy->first; t; t = t->next) {
        // The operations change the design's tool: compare with a copy of it taken first.
        const NcTool* found = NcTool_FindTool(design, t->number);
        NcTool before = found ? *found : NcTool {};
        if (!found) {
            s.run(kOpAddTool, t->number, 0);
            sendTool(s, t, nullptr);
        } else if (NcTool_ToolsDiffer(t, found)) {
            sendTool(s, t, &before);
        }
    }
    for (int i = 0; i < kNcCompValues; ++i)
        if (copy->comp[i] != NcTool_CompValue(design, i))
            s.run(kOpCompValue, i, copy->comp[i]);
    // The sort comes last because added tools and changed keys can disturb the order. The design's
    // table is tested, not the copy, and key -1 leaves its order alone.
    if (order.key >= 0 && !inOrder(NcTool_FindTable(list, copy->number), order))
        s.run(kOpSort, order.key, order.ascending ? 1 : 0);
    if (s.sent) {
        if (w->interactive)
            Nc_RegenerateAllLayers(w);
        // The current tool of the current layer's table must still name a tool of it.
        NcState* state = Nc_State(w);
        const NcToolTable* now = NcTool_FindTable(list, copy->number);
        const Layer* active = w->drawAttr ? w->drawAttr->layer : nullptr;
        if (state && now && active && active->ncTable == now && !NcTool_FindTool(now, state->currentTool))
            state->currentTool = now->first ? now->first->number : 0;
        App_SetModified(w);
    }
    return s.sent;
}
