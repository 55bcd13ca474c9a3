// Symbol drills on panel NC layers: tool choice by rule, the instance's hits and their linked
// copies in the panel drill paths.
#include "nc/nc_sym_drill.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_tool_table.h"
#include "paneldata/pnl_data.h"

namespace {

// Caps each sorted tool list, and also ranks an end without a list place in sequence(), so it must
// stay above the highest index, 100.
constexpr int kMaxTools = 101;
constexpr int kMaxLayers = 64;
constexpr int32_t kToolDrill = 3;
constexpr int32_t kToolEither = 1;

// Whether the element type counts for the drill type's tool list.
bool countsFor(int32_t drillType, int32_t type)
{
    // Type 2 accepts only plated drills and type 3 only the unplated kinds; any other drill type
    // accepts every element.
    if (drillType == 2)
        return type == kNcPlatedDrill;
    if (drillType == 3)
        return type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot || type == kNcDrillCircle;
    return true;
}

// A tool counts as used only if one of its matching elements holds at least one point, so an
// element left empty does not make its tool a candidate.
bool hasHits(const Layer* layer, int32_t drillType, int32_t tool)
{
    for (const NcElement* e = Nc_FirstBoardElement(layer->ncElements); e; e = Nc_NextBoardElement(e))
        if (e->tool == tool && countsFor(drillType, e->type) && Nc_CountPoints(e) > 0)
            return true;
    return false;
}

// The point at distance d from `from` towards `to` (coordinates truncated toward zero).
GeomPoint pointAlong(GeomPoint from, GeomPoint to, int64_t d)
{
    double dx = double(to.x) - from.x, dy = double(to.y) - from.y, len = std::hypot(dx, dy);
    // Coinciding points give no direction; returning here avoids dividing by zero.
    if (len <= 0)
        return to;
    return GeomPoint{static_cast<int32_t>(std::trunc(from.x + dx * d / len)),
                     static_cast<int32_t>(std::trunc(from.y + dy * d / len))};
}

// The fraction is dropped, so spacing is worked out in whole units.
int64_t lengthOf(GeomPoint a, GeomPoint b) { return static_cast<int64_t>(std::hypot(double(b.x) - a.x, double(b.y) - a.y)); }

PartNcEntry* findOrAddEntry(SymbolInst* inst, Layer* layer)
{
    PartNcEntry* e = NcEd_FindLayerEntry(inst->ncFirst, layer);
    return e ? e : Pnl_InstAddNcEntry(inst, layer);
}

// Working state for building one instance on one layer. Index 1 of lists and counts is for all
// element types, 2 for plated and 3 for unplated; index 0 is neither filled nor read.
struct Builder {
    Workspace* w;
    Layer* layer;
    SymbolInst* inst;
    NcToolTable* table;
    NcTool* lists[4][kMaxTools];
    int counts[4];

    NcSymPick choose(int32_t drillType, const int32_t* rule)
    {
        int t = drillType == 3 ? 3 : drillType == 2 ? 2 : 1;
        return NcSym_ChooseTool(table, lists[t], counts[t], rule);
    }

    void addHit(int32_t drillType, const NcTool* tool, GeomPoint at)
    {
        // Hits go into the instance's own entry for this layer, not into the layer's elements;
        // NcSym_LinkInstance makes the copies there later.
        PartNcEntry* entry = findOrAddEntry(inst, layer);
        // Every drill type except 3 is stored as plated, including type 1. A pick without a tool
        // is filed under tool number 0.
        int32_t type = drillType == 3 ? kNcUnplatedDrill : kNcPlatedDrill;
        NcElement* e = Nc_FindOrAddElementByTool(w, entry->elements, type, tool ? tool->number : 0, 1);
        NcPoint* p = e ? Nc_InsertPointAfter(w, e->points, static_cast<NcPoint*>(e->points->tail), kNcSymbolDrill,
                                             at.x, at.y)
                       : nullptr;
        if (p)
            p->owner = inst;
    }

    void drill(const NcSymbolDrill* d)
    {
        // The first six words are the tool rule and the seventh is the drill type. Only status 0
        // drills: a fallback tool returned with status 2 is not used here, unlike in sequence().
        NcSymPick pick = choose(d->words[6], d->words);
        if (pick.status == 0)
            addHit(d->words[6], pick.tool, GeomPoint{d->x, d->y});
    }

    // Places a row of hits between two points. With a count of 2 or more it is an evenly spaced
    // row of one tool; otherwise each end picks its own tool and the listed tools between them in
    // size fill the space.
    void sequence(const NcDrillSequence* q)
    {
        int32_t type = q->words[12], n = q->words[13];
        GeomPoint p{q->x1, q->y1}, e{q->x2, q->y2};
        // Words 0 to 5 are the rule for the first end and 6 to 11 the rule for the second.
        NcSymPick a = choose(type, q->words), b = choose(type, q->words + 6);
        int64_t length = lengthOf(p, e);
        if (n >= 2) {
            if (a.status != 0 || !a.tool || a.tool != b.tool)
                return;
            int64_t s = a.tool->size;
            // The gap is the free space between hole edges. With length 1000, size 100 and 5 hits
            // it is (1000 - 400) / 4 = 150, so centres lie 250 apart. A gap below 1 drops the
            // whole row, ends included.
            int64_t gap = (length - s * (n - 1)) / (n - 1);
            if (gap < 1)
                return;
            addHit(type, a.tool, p);
            GeomPoint at = p;
            for (int32_t i = 0; i < n - 2; ++i) {
                // Each step starts from the previous truncated point and aims at the end again.
                // The last hit is set on the end point itself, so truncation never shifts it.
                at = pointAlong(at, e, gap + s / 2 + s / 2);
                addHit(type, a.tool, at);
            }
            addHit(type, a.tool, e);
            return;
        }
        // A missing tool (status 1) at either end cancels the sequence, but a single status 2 is
        // accepted, with its fallback tool if it has one.
        if (a.status == 1 || b.status == 1 || (a.status != 0 && b.status != 0))
            return;
        // The smaller tool (the earlier place) drills the first point; an end without a place in
        // the list comes after every listed tool.
        auto rank = [](const NcSymPick& k) { return k.place < 0 ? kMaxTools : k.place; };
        if (rank(b) < rank(a)) {
            std::swap(a, b);
            std::swap(p, e);
        }
        addHit(type, a.tool, p);
        // When both ends pick the same tool, only the first point is drilled.
        if (b.tool == a.tool)
            return;
        addHit(type, b.tool, e);
        // After the swap, a negative place here means that neither end is in the list, so there is
        // no range of sizes to fill.
        if (a.place < 0)
            return;
        int t = type == 3 ? 3 : type == 2 ? 2 : 1;
        // If only the second end lacks a place, all larger listed tools are used.
        int stop = b.place < 0 ? counts[t] : b.place;
        int m = stop - a.place - 1;
        if (m <= 0)
            return;
        // The sum is the length covered by holes: half of each end tool plus the full size of
        // those between. Sizes 100, 200 and 300 over length 1000 give 50 + 150 + 200 = 400, a gap
        // of (1000 - 400) / 2 = 300 and a middle hit at 300 + 50 + 100 = 450.
        int64_t sum = int64_t{a.tool->size} / 2 + (b.tool ? int64_t{b.tool->size} / 2 : 0);
        for (int i = a.place + 1; i < stop; ++i)
            sum += lists[t][i]->size;
        int64_t gap = (length - sum) / (m + 1);
        // Too little room leaves out only the tools in between; both ends are already drilled.
        if (gap < 1)
            return;
        GeomPoint at = p;
        const NcTool* previous = a.tool;
        for (int i = a.place + 1; i < stop; ++i) {
            const NcTool* tool = lists[t][i];
            at = pointAlong(at, e, gap + previous->size / 2 + tool->size / 2);
            addHit(type, tool, at);
            previous = tool;
        }
    }
};

} // namespace

// Fills tools with the layer's used tools by insertion sort and returns how many there are. A
// missing layer or tool table gives 0.
int NcSym_ToolList(const Layer* layer, int32_t drillType, NcTool** tools, int size)
{
    int count = 0;
    for (NcTool* t = layer && layer->ncTable ? layer->ncTable->first : nullptr; t && count < size; t = t->next) {
        if (!hasHits(layer, drillType, t->number))
            continue;
        // Ascending by size; an equal size after those already listed.
        int at = count;
        while (at > 0 && tools[at - 1]->size > t->size)
            --at;
        for (int i = count; i > at; --i)
            tools[i] = tools[i - 1];
        tools[at] = t;
        ++count;
    }
    return count;
}

// Status 0 is a valid pick, 1 means no tool with the asked id, and 2 means the list ran out, with
// the nearest end of the list as fallback if any tool met the limit. Place is the index in tools,
// or -1 if the pick did not come from there.
NcSymPick NcSym_ChooseTool(NcToolTable* table, NcTool* const* tools, int count, const int32_t rule[6])
{
    const int32_t mode = rule[0], size = rule[1], number = rule[2], rank = rule[3], limit = rule[4];
    // A limit outside this range is ignored.
    bool limited = limit > 0 && limit < 715000000;
    switch (mode) {
    // Counts upward from the smallest tool not below the limit. With sizes 200, 300, 500, 800,
    // limit 250 and rank 1, the start is 300 and the pick 500; rank 5 runs past the end and gives
    // 800 with status 2.
    case 1: {
        int start = 0;
        if (limited)
            while (start < count && tools[start]->size < limit)
                ++start;
        if (start >= count)
            return NcSymPick{2, nullptr, -1};
        int at = start + (rank > 0 ? rank : 0);
        if (at >= count)
            return NcSymPick{2, tools[count - 1], count - 1};
        return NcSymPick{0, tools[at], at};
    }
    // The mirror case counts downward from the largest tool not above the limit: with the same
    // sizes, limit 600 and rank 1, it starts at 500 and picks 300.
    case 2: {
        int start = count - 1;
        if (limited)
            while (start >= 0 && tools[start]->size > limit)
                --start;
        if (start < 0)
            return NcSymPick{2, nullptr, -1};
        int at = start - (rank > 0 ? rank : 0);
        if (at < 0)
            return NcSymPick{2, tools[0], 0};
        return NcSymPick{0, tools[at], at};
    }
    case 3:
        // This can add a tool to the table, so choosing is not purely a lookup.
        return NcSymPick{0, NcTool_GetOrAddToolBySize(table, size, kToolDrill), -1};
    case 4:
        // Matches the tool's id, not the number that hits are filed under; the first match in
        // table order wins.
        for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
            if (t->id == number && (t->type == kToolDrill || t->type == kToolEither))
                return NcSymPick{0, t, -1};
        return NcSymPick{1, nullptr, -1};
    default:
        return NcSymPick{0, nullptr, -1};
    }
}

// Adds hits without removing earlier ones, so an instance already built on this layer must be
// cleared first. The copies in the layer need a separate NcSym_LinkInstance call.
void NcSym_BuildDrills(Workspace* w, Layer* layer, SymbolInst* inst)
{
    if (!layer || !layer->ncTable || !inst || !inst->symbol)
        return;
    auto* b = static_cast<Builder*>(Mem_Alloc(sizeof(Builder)));
    b->w = w, b->layer = layer, b->inst = inst, b->table = layer->ncTable;
    // The lists are taken once, before any hit is added, so all drills of the symbol choose from
    // the same tools.
    for (int t = 1; t <= 3; ++t)
        b->counts[t] = NcSym_ToolList(layer, t, b->lists[t], kMaxTools);
    // The hits belong to the instance and come and go with it: nothing of them is journalled, and
    // the journal keeps what it holds (the instance's own placement among it).
    Undo_PushTag(w, 0);
    for (auto* d = static_cast<const NcSymbolDrill*>(inst->symbol->drillFirst); d; d = d->next)
        b->drill(d);
    for (auto* q = static_cast<const NcDrillSequence*>(inst->symbol->drillSeqFirst); q; q = q->next)
        b->sequence(q);
    Undo_PopTag(w);
    Mem_Free(b, sizeof(Builder));
}

void NcSym_LinkInstance(Workspace* w, SymbolInst* inst)
{
    if (!inst)
        return;
    // Recorded as the caller records: a placement's undo takes the copies (and the panel drill
    // paths made for them) out again, its redo puts them back.
    for (PartNcEntry* entry = inst->ncFirst; entry; entry = entry->next) {
        if (!entry->layer)
            continue;
        if (!entry->layer->ncElements)
            entry->layer->ncElements = Node_NewList();
        for (NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next) {
            if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
                continue;
            NcElement* panel = Nc_FindOrAddElementByTool(w, entry->layer->ncElements, e->type, e->tool, 1);
            // Points that already hold a link are skipped, so a repeated call does not copy them
            // again.
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p && panel; p = p->next)
                if (p->kind == kNcSymbolDrill && !p->link)
                    Nc_AppendLinkedPoint(w, panel->points, kNcLinkedCopy, p);
        }
    }
}

void NcSym_UnlinkInstance(Workspace* w, SymbolInst* inst)
{
    if (!inst)
        return;
    for (PartNcEntry* entry = inst->ncFirst; entry; entry = entry->next) {
        SList* elements = entry->layer ? entry->layer->ncElements : nullptr;
        for (NcElement* e = Nc_FirstElement(elements); e; e = e->next) {
            if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
                continue;
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p;) {
                // The successor is read first because the deletion can take p away.
                NcPoint* next = p->next;
                if (p->kind == kNcLinkedCopy && p->owner == inst)
                    Nc_DeletePoint(w, elements, e->points, &p);
                p = next;
            }
        }
    }
}

// Removes the instance's hits, copies and layer entries, and returns how many layers it noted in
// layers, at most size. With null layers it only clears.
int NcSym_ClearInstance(Workspace* w, SymbolInst* inst, Layer** layers, int size)
{
    if (!inst)
        return 0;
    int noted = 0;
    Undo_BeginNonUndoable(w);
    // The copies in the layers first: the hits' own deletion finds them only in their own list.
    NcSym_UnlinkInstance(w, inst);
    for (PartNcEntry* entry = inst->ncFirst; entry;) {
        PartNcEntry* next = entry->next;
        for (NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next)
            if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill)
                Nc_DeleteAllPoints(w, entry->elements, e->points);
        if (layers && noted < size)
            layers[noted++] = entry->layer;
        Nc_FreeElementList(w, entry->layer, &entry->elements);
        Mem_Free(entry, sizeof(PartNcEntry));
        entry = next;
    }
    // The entries are freed, so the list ends must be reset before NcEd_FindLayerEntry searches
    // them again.
    inst->ncFirst = inst->ncLast = nullptr;
    Undo_PopTag(w);
    return noted;
}

// Only layers that had an entry before the clear are built again; an instance without entries gets
// no hits here.
void NcSym_RebuildInstance(Workspace* w, SymbolInst* inst)
{
    Layer* layers[kMaxLayers];
    int count = NcSym_ClearInstance(w, inst, layers, kMaxLayers);
    // A rebuild cannot be undone (the clear emptied the journal): the new copies are not recorded.
    Undo_PushTag(w, 0);
    for (int i = 0; i < count; ++i)
        NcSym_BuildDrills(w, layers[i], inst);
    NcSym_LinkInstance(w, inst);
    Undo_PopTag(w);
}

namespace {

template <class Fn>
void eachInstance(Workspace* w, Fn fn)
{
    PanelContext* panel = Pnl_Of(w);
    // The next pointer is read after the call, so fn must not free the instance.
    for (SymbolInst* i = panel ? panel->firstSymbol : nullptr; i; i = i->next)
        fn(i);
}

} // namespace

void NcSym_RebuildAll(Workspace* w)
{
    // Each instance is cleared, built and linked before the next, so later ones choose tools from
    // layers that already hold the earlier ones' new copies.
    eachInstance(w, [w](SymbolInst* i) { NcSym_RebuildInstance(w, i); });
}

void NcSym_ClearAll(Workspace* w)
{
    eachInstance(w, [w](SymbolInst* i) { NcSym_ClearInstance(w, i, nullptr, 0); });
}

void NcSym_LinkAll(Workspace* w)
{
    Undo_PushTag(w, 0);
    eachInstance(w, [w](SymbolInst* i) { NcSym_LinkInstance(w, i); });
    Undo_PopTag(w);
}

// Registers the two panel-wide passes as model service hooks, replacing whatever the slots held.
void NcSym_AddModelServices()
{
    Model_Services().ncLinkPanelDrills = NcSym_LinkAll;
    Model_Services().ncClearPanelDrills = NcSym_ClearAll;
}
