// The element order of NC layers.
#include "ncdata/nc_element_order.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"

namespace {

bool isMarker(const NcElement* e) { return e->type == kNcOptionalStop || e->type == kNcOperatorMessage; }

// An element and the stops and messages that follow it.
struct Unit {
    std::vector<NcElement*> elements;
    int group; // 0 drill, 1 mill, -1 a leading marker run (kept first)
    int64_t order;
};

} // namespace

// Only the next links and the list's head and tail change; no element is copied or freed. Leading
// message A, mill B, stop C, drill D becomes A, D, B, C.
void NcEd_SortElementsByTool(Workspace* w, const NcToolTable* table, SList* elements)
{
    if (!elements || !elements->head)
        return;
    if (w)
        Undo_BeginNonUndoable(w);
    std::vector<Unit> units;
    for (NcElement* e = Nc_FirstElement(elements); e; e = e->next) {
        // A marker opens a unit only when there is none yet, so at most one unit has group -1, and
        // it gathers the whole leading run.
        if (isMarker(e) && !units.empty()) {
            units.back().elements.push_back(e);
            continue;
        }
        Unit u;
        u.elements.push_back(e);
        if (isMarker(e)) {
            u.group = -1;
            u.order = 0;
        } else {
            const bool mill = e->type == kNcMillPath || e->type == kNcMillSlot || e->type == kNcMillCircle;
            u.group = mill ? 1 : 0;
            const NcTool* t = NcTool_FindTool(table, e->tool);
            // A missing tool ranks last within its own group only: a drill without a tool still
            // precedes every mill.
            u.order = t ? t->exportOrder : INT64_MAX;
        }
        units.push_back(std::move(u));
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.group != b.group ? a.group < b.group : a.order < b.order;
    });
    NcElement* previous = nullptr;
    for (const Unit& u : units)
        for (NcElement* e : u.elements) {
            if (previous)
                previous->next = e;
            else
                elements->head = e;
            previous = e;
        }
    // The empty list returned early, so previous is set. The new last element may still point at
    // its old follower; left uncut, that link could make the list loop.
    previous->next = nullptr;
    elements->tail = previous;
    if (w)
        Undo_PopTag(w);
}

void NcEd_SortAllLayers(Workspace* w)
{
    if (!w || !w->layers)
        return;
    for (Layer* l = w->layers->head; l; l = l->next)
        if (l->type == 21 && l->ncElements)
            NcEd_SortElementsByTool(w, l->ncTable, l->ncElements);
}
