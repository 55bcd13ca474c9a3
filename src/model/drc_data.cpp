// The rule set, violations and analysis results of a workspace.
#include "model/drc_data.h"

#include <algorithm>


#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/workspace.h"

namespace {

// Frees what the violations point into. Callers must drop the violations too, as
// DrcData_ClearViolations does, or delete the whole record.
void freeObjects(Workspace* w, DrcSettings* s)
{
    // The tag covers both list deletions and must be popped on every path, so no return may be put
    // between push and pop.
    Undo_PushTag(w, 0);
    if (s->items) {
        Item_DeleteList(w, s->items, 0);
        s->items = nullptr;
    }
    if (s->nodes) {
        Node_FreeList(w, s->nodes, 0);
        s->nodes = nullptr;
    }
    Undo_PopTag(w);
    s->drills.clear();
}

void clearForNewDesign(Workspace* w)
{
    // Reads the slot directly, since DrcData_Settings would create a record just to empty it.
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s)
        return;
    DrcData_ClearViolations(w);
    Err_ResetAll(w);
    s->passes.clear();
    // Differs from DrcData_ResetRules, which also empties the passes but leaves the design counted
    // as having rules.
    s->hasRules = false;
}

// Nothing to build here: DrcData_Settings makes the record on first use.
void construct(Workspace*) {}

void destroy(Workspace* w)
{
    if (!w)
        return;
    DrcData_FreeSettings(w, w->drcSettings);
    w->drcSettings = nullptr;
}

} // namespace

DrcSettings* DrcData_Settings(Workspace* w)
{
    if (!w)
        return nullptr;
    if (!w->drcSettings) {
        // The records go with the workspace even where no module registered the slot.
        if (!Ws_ServiceRegistered(kWsServiceAnalysis))
            DrcData_RegisterServices();
        w->drcSettings = new DrcSettings();
    }
    return w->drcSettings;
}

void DrcData_FreeSettings(Workspace* w, DrcSettings* s)
{
    if (!s)
        return;
    // The object lists are raw pointers that the destructor would not free. The workspace's own
    // pointer is left alone, so the caller clears it, as destroy does.
    freeObjects(w, s);
    delete s;
}

int DrcData_ResetRules(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return 0;
    s->passes.clear();
    s->hasRules = true;
    return 0;
}

DrcPass* DrcData_AddPass(Workspace* w, const char* name)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return nullptr;
    s->hasRules = true;
    // The returned pointer aims into the vector, so a later append may move the pass. The id
    // equals the position: the third pass gets 2.
    DrcPass& p = s->passes.emplace_back();
    p.id = static_cast<int32_t>(s->passes.size()) - 1;
    p.name = name ? name : "";
    if (p.name.size() > kDrcPassNameSize - 1)
        p.name.resize(kDrcPassNameSize - 1);
    return &p;
}

DrcPass* DrcData_PassByNumber(Workspace* w, int number)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || number < 0 || number >= static_cast<int>(s->passes.size()))
        return nullptr;
    return &s->passes[number];
}

int DrcData_CheckWord(int bit)
{
    if (bit < 0 || bit >= kDrcCheckBits)
        return -1;
    // Only the word is chosen here; the bit keeps its own number inside it. Check 9 is mask 1 << 9
    // of word 1, not bit 2.
    return bit <= 6 ? 0 : bit <= 10 ? 1 : 2;
}

void DrcData_SetCheck(DrcPass* pass, int bit, int32_t on, int32_t value)
{
    int word = DrcData_CheckWord(bit);
    if (!pass || word < 0)
        return;
    if (on)
        pass->checks[word] |= 1u << bit;
    // The distance is stored even when the check is not switched on.
    pass->values[bit] = value;
}

bool DrcData_CheckOn(const DrcPass* pass, int bit)
{
    int word = DrcData_CheckWord(bit);
    return pass && word >= 0 && (pass->checks[word] & (1u << bit)) != 0;
}

DrcViolation* DrcData_AddViolation(Workspace* w, const DrcViolation& v)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return nullptr;
    // The violation is copied, but its item and node pointers still refer to the shared object
    // lists. The returned address holds only until the violation list changes.
    s->violations.push_back(v);
    return &s->violations.back();
}

int32_t DrcData_AddDrillMark(Workspace* w, const DrcDrillMark& mark)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return -1;
    s->drills.push_back(mark);
    return static_cast<int32_t>(s->drills.size() - 1);
}

// Violations and their objects go together, because a violation kept past this point would hold
// freed items and nodes. Does nothing, and creates no record, when there is none.
void DrcData_ClearViolations(Workspace* w)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s)
        return;
    s->violations.clear();
    s->current = -1;
    freeObjects(w, s);
}

namespace {

bool objectNames(const DrcErrObject& o, const Layer* layer)
{
    return o.layer == layer->number || (o.item && o.item->layer == layer) || (o.node && o.node->layer == layer);
}

} // namespace

void DrcData_DropLayerResults(DrcSettings* s, const Layer* layer)
{
    if (!s || !layer)
        return;
    // One matching object is enough to drop the whole violation.
    auto goes = [&](const DrcViolation& v) {
        return objectNames(v.objects[0], layer) || objectNames(v.objects[1], layer);
    };
    // The browsed violation follows its place in the list, or is none when it goes.
    if (s->current >= 0 && static_cast<size_t>(s->current) < s->violations.size()) {
        const auto at = s->violations.begin() + s->current;
        // Must run before the erase, while the index still fits the old list. With violation 5
        // browsed and two dropped ahead of it, the index becomes 3.
        s->current = goes(*at) ? -1 : static_cast<int32_t>(at - s->violations.begin() - std::count_if(s->violations.begin(), at, goes));
    }
    std::erase_if(s->violations, goes);
    for (ResultList& list : s->store.lists) {
        // Compared before the erase, since the current record may be among those removed.
        if (list.current && list.current->place == Err_OnLayer(layer))
            list.current = nullptr;
        std::erase_if(list.records, [&](const AnalysisResult& r) { return r.place == Err_OnLayer(layer); });
    }
}

void DrcData_ForgetLayerNumber(DrcSettings* s, int32_t number)
{
    // Negative numbers are refused because -1 marks entries without a layer: letting it through
    // would erase every type reference from the passes.
    if (!s || number < 0)
        return;
    for (DrcPass& pass : s->passes) {
        std::erase_if(pass.layers, [&](const DrcLayerEntry& e) { return e.layer == number; });
        for (DrcLayerEntry& e : pass.entries)
            if (e.layer == number)
                e.layer = -1;
    }
}

void DrcData_RenumberLayers(DrcSettings* s, const std::vector<std::pair<int32_t, int32_t>>& changes)
{
    if (!s || changes.empty())
        return;
    // Stops at the first matching pair, so pairs do not chain. With 2 to 3 and 3 to 2, number 2
    // becomes 3 and stays there; without the return it would turn back into 2.
    auto follow = [&](int32_t& number) {
        for (const auto& [from, to] : changes)
            if (number == from) {
                number = to;
                return;
            }
    };
    for (DrcPass& pass : s->passes) {
        for (DrcLayerEntry& e : pass.layers)
            follow(e.layer);
        for (DrcLayerEntry& e : pass.entries)
            follow(e.layer);
    }
    for (DrcViolation& v : s->violations)
        for (DrcErrObject& o : v.objects)
            follow(o.layer);
    for (ResultList& list : s->store.lists) {
        ++list.version; // places move: the add index files them by place
        for (AnalysisResult& r : list.records)
            if (!r.place.composite)
                follow(r.place.number);
        if (!list.currentPlace.composite)
            follow(list.currentPlace.number);
    }
}

void DrcData_RegisterServices()
{
    Ws_RegisterService(kWsServiceAnalysis, WsService{construct, clearForNewDesign, destroy});
}

bool DrcData_NamesLayer(const DrcSettings* s, const Layer* layer)
{
    if (!s || !layer)
        return false;
    // Only concrete numbers count: a reference to a layer type holds -1 and does not name the
    // layer.
    const int32_t number = layer->number;
    for (const DrcPass& pass : s->passes) {
        for (const DrcLayerEntry& e : pass.layers)
            if (e.layer == number)
                return true;
        for (const DrcLayerEntry& e : pass.entries)
            if (e.layer == number)
                return true;
    }
    for (const DrcViolation& v : s->violations)
        for (const DrcErrObject& o : v.objects)
            if (o.layer == number)
                return true;
    for (const ResultList& list : s->store.lists)
        for (const AnalysisResult& r : list.records)
            if (r.place == Err_OnLayer(layer))
                return true;
    // The object lists are searched on their own because DrcData_DropLayerResults removes
    // violations but leaves their object records here.
    return Item_ListTouchesLayer(s->items, layer) || Node_ListTouchesLayer(s->nodes, layer);
}
