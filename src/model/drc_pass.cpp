// The rule passes: the pass list, layer references and fitting a pass to the design's layers.
#include "model/drc_pass.h"

#include <algorithm>
#include <cstring>

#include "core/str_text.h"
#include "model/layer.h"
#include "model/units.h"

namespace {

bool isGroup(int32_t code) { return code >= kDrcGroupFirst && code <= kDrcGroupLast; }


LayerList* currentLayers(Workspace* w) { return w ? Layer_CurrentList(w) : nullptr; }

// Compares the exact type; group codes are not expanded.
bool anyLayerOfType(Workspace* w, int32_t type)
{
    LayerList* list = currentLayers(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == type)
            return true;
    return false;
}

// Restores the rule that a pass's id is its index, which DrcData_FindPass relies on.
void renumber(DrcSettings* s)
{
    for (size_t i = 0; i < s->passes.size(); ++i)
        s->passes[i].id = static_cast<int32_t>(i);
}

// The two defaults are separate choices, not conversions of each other: 0.5 mm is about 19.7 mil,
// against 5 mil.
int32_t defaultValue(Workspace* w)
{
    // Inch and internal-unit designs take the mil value: a 5-inch clearance means nothing.
    return Units_CurrentUnit(w) == kUnitsMm ? Units_FromUser(0.5, kUnitsMm) : Units_FromUser(5, kUnitsMil);
}

// Asking for the first pass can change the design: an empty list gets the default pass. Null is
// left for the case without a record.
DrcPass* firstPass(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return nullptr;
    if (s->passes.empty())
        DrcData_CreateDefaultPass(w);
    return s->passes.empty() ? nullptr : &s->passes.front();
}

// Resolves a slot; a check that needs it is switched off when either of its two slots is empty.
bool fitSlots(Workspace* w, DrcPass* p, int bit, int slotA, int slotB)
{
    bool ok = DrcRef_ResolveOrClear(w, &p->entries[slotA]);
    // The call stands before the && so that the second slot is resolved even when the first one
    // failed.
    ok = DrcRef_ResolveOrClear(w, &p->entries[slotB]) && ok;
    // A slot that was empty all along is no failure in itself; it counts only when the check is on
    // and needs it.
    if (DrcData_CheckOn(p, bit) && (DrcRef_IsEmpty(p->entries[slotA]) || DrcRef_IsEmpty(p->entries[slotB]))) {
        DrcData_SwitchCheck(p, bit, 0);
        ok = false;
    }
    return ok;
}

} // namespace

DrcKindSides DrcData_KindSides(int32_t kind)
{
    constexpr int kReservedOneObject = 13;
    // Accepts exactly one set bit: 8 & 7 is 0 and passes as bit 3, while 12 & 11 is 8 and is
    // refused. Zero and negative values are refused too, so the search below ends at bit 30 at the
    // latest.
    if (kind <= 0 || (kind & (kind - 1)) != 0)
        return DrcKindSides::kNone;
    int bit = 0;
    while ((1 << bit) != kind)
        ++bit;
    switch (bit) {
    case kDrcPadToPad: case kDrcTrackToPad: case kDrcTrackToTrack: case kDrcOutline:
    case kDrcPadMaskTop: case kDrcPadMaskBottom: case kDrcDrillMask: case kDrcDrillPad:
    case kDrcDrillsToCopper: case kDrcUnplatedToCopper:
        return DrcKindSides::kTwo;
    case kDrcMinTrack: case kDrcMinPad: case kDrcRedundantPad: case kReservedOneObject:
        return DrcKindSides::kOne;
    case kDrcDrillsWithoutPads: case kDrcPadsWithoutDrills:
        return DrcKindSides::kOneAndLayer;
    default:
        return DrcKindSides::kNone;
    }
}

// Unlike DrcData_SetCheck this can also clear the bit, and it leaves the distance alone, so a
// check switched on again finds its old value.
void DrcData_SwitchCheck(DrcPass* pass, int bit, int32_t on)
{
    const int word = DrcData_CheckWord(bit);
    if (!pass || word < 0)
        return;
    if (on)
        pass->checks[word] |= 1u << bit;
    else
        pass->checks[word] &= ~(1u << bit);
}

// Resets the passes, run state, error file and histogram rows. The violations, their objects and
// the analysis results stay, as does hasRules.
void DrcData_InitSettings(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    s->passes.clear();
    s->currentPassId = -1;
    s->cancelled = 0;
    s->asked = 0;
    s->errorFile.clear();
    for (int i = 0; i < 4; ++i) {
        s->histo[i].enabled = 0;
        // The small offset starts each row just above the end of the one before: row 1 asks for
        // 5.0001 to 10 mil before conversion. The four rows get colours 2 to 5.
        s->histo[i].minimum = Units_FromUser(5.0 * i + 0.0001, kUnitsMil);
        s->histo[i].maximum = Units_FromUser(5.0 * (i + 1), kUnitsMil);
        s->histo[i].colour = i + 2;
    }
}

// Returns null when passes already exist, so null does not mean that the design has no pass.
DrcPass* DrcData_CreateDefaultPass(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s || !s->passes.empty())
        return nullptr;
    DrcPass p = DrcPass_New();
    p.name = "DEFAULT";
    const int32_t v = defaultValue(w);
    // Only distances are filled in; no check is switched on. Bits 6, 11, 12 and 13 keep the value
    // 0.
    for (int bit = 0; bit < kDrcCheckBits; ++bit)
        if (bit != 6 && bit != 11 && bit != 12 && bit != 13)
            p.values[bit] = v;
    LayerList* list = currentLayers(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        // The "All Copper" types: top, internal, plane, bottom, signal and mixed plane (type 4 is
        // a document layer: courtyards and drawings checked as copper gave false violations).
        const bool copper = l->type == 0 || l->type == 1 || l->type == 2 || l->type == 3 || l->type == 14 ||
                            l->type == 18;
        // DrcPass_AddLayerRef sorts by number, so the order of the design's layer list does not
        // matter.
        if (copper && (l->state == 0 || l->state == 2) && !Layer_IsUnused(w, l))
            DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
    }
    s->hasRules = true;
    return DrcData_AppendPass(s, p);
}

// The id is used directly as an index, so it is good only until a pass is removed.
DrcPass* DrcData_FindPass(DrcSettings* s, int32_t id)
{
    if (!s || id < 0 || id >= static_cast<int32_t>(s->passes.size()))
        return nullptr;
    return &s->passes[id];
}

// The match is exact and the first pass wins among equal names. A blank name finds nothing,
// whatever the passes are called.
DrcPass* DrcData_FindPassByName(DrcSettings* s, const char* name)
{
    if (!s || !name || Str_IsBlank(name))
        return nullptr;
    for (DrcPass& p : s->passes)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Has no blank test, unlike the exact search: an empty name is compared like any other.
DrcPass* DrcData_FindPassByNameNoCase(DrcSettings* s, const char* name)
{
    if (!s || !name)
        return nullptr;
    for (DrcPass& p : s->passes)
        if (Str_CompareNoCase(p.name.c_str(), name) == 0)
            return &p;
    return nullptr;
}

// Stores a copy and overwrites its id with the new position, whatever id the caller's pass
// carried. The returned pointer may go stale at the next append.
DrcPass* DrcData_AppendPass(DrcSettings* s, const DrcPass& pass)
{
    if (!s)
        return nullptr;
    s->hasRules = true;
    s->passes.push_back(pass);
    s->passes.back().id = static_cast<int32_t>(s->passes.size()) - 1;
    return &s->passes.back();
}

void DrcData_RemovePass(DrcSettings* s, int32_t id)
{
    if (!DrcData_FindPass(s, id))
        return;
    // Later passes move up: after removing 1 from 0, 1, 2 the old pass 2 has id 1. An id kept from
    // before may then name another pass.
    s->passes.erase(s->passes.begin() + id);
    renumber(s);
}

// Leaves hasRules as it was, unlike DrcData_ResetRules, and never creates a record.
void DrcData_FreePasses(DrcSettings* s)
{
    if (s)
        s->passes.clear();
}

// This and the two getters below read the first pass's distance whether or not its check is on,
// and may create the default pass through firstPass. They give 0 when there is no record.
int32_t DrcData_DefaultTrackToTrack(Workspace* w)
{
    DrcPass* p = firstPass(w);
    return p ? p->values[kDrcTrackToTrack] : 0;
}

int32_t DrcData_DefaultTrackToPad(Workspace* w)
{
    DrcPass* p = firstPass(w);
    return p ? p->values[kDrcTrackToPad] : 0;
}

int32_t DrcData_DefaultPadToPad(Workspace* w)
{
    DrcPass* p = firstPass(w);
    return p ? p->values[kDrcPadToPad] : 0;
}

DrcPass DrcPass_New() { return DrcPass{}; }

// The id takes part, so passes with the same content at different positions are not equal.
bool DrcPass_Equal(const DrcPass& a, const DrcPass& b)
{
    if (a.id != b.id || a.name != b.name)
        return false;
    for (int i = 0; i < 3; ++i)
        if (a.checks[i] != b.checks[i])
            return false;
    for (int i = 0; i < kDrcCheckBits; ++i)
        if (a.values[i] != b.values[i])
            return false;
    for (int i = 0; i < kDrcFilterCount; ++i)
        if (a.filters[i] != b.filters[i])
            return false;
    for (int i = 0; i < kDrcEntryCount; ++i)
        if (!(a.entries[i] == b.entries[i]))
            return false;
    // The layer lists are compared as sets, ignoring order and repeats. Both directions are
    // needed: {1} is covered by {1, 2}, but not the other way round.
    auto covered = [](const DrcPass& x, const DrcPass& y) {
        return std::all_of(x.layers.begin(), x.layers.end(),
                           [&](const DrcLayerRef& r) { return DrcPass_FindLayerRef(&y, r) != nullptr; });
    };
    return covered(a, b) && covered(b, a);
}

// Sorts groups ahead of single types, groups by code and types by their layer position, then by
// kind. The layer number is ignored, so this is meant for references without one.
bool DrcRef_TypeLess(const DrcLayerRef& a, const DrcLayerRef& b)
{
    const bool ga = isGroup(a.type), gb = isGroup(b.type);
    if (ga != gb)
        return ga;
    if (ga)
        return a.type < b.type;
    const int pa = Layer_TypePosition(a.type), pb = Layer_TypePosition(b.type);
    if (pa != pb)
        return pa < pb;
    return a.kind < b.kind;
}

// Keeps the list in two runs: concrete layers by rising number, then the references without a
// layer in DrcRef_TypeLess order. Adding 3 to 1, 4 gives 1, 3, 4. Repeats are not filtered out.
void DrcPass_AddLayerRef(DrcPass* pass, const DrcLayerRef& ref)
{
    if (!pass)
        return;
    std::vector<DrcLayerRef>& l = pass->layers;
    auto at = l.begin();
    if (ref.layer >= 0) {
        // In front of the first concrete reference whose number is not smaller, else after the
        // last concrete one.
        while (at != l.end() && at->layer >= 0 && at->layer < ref.layer)
            ++at;
    } else {
        while (at != l.end() && at->layer >= 0)
            ++at;
        // Stops at the first reference that must follow the new one, so an equal one stays in
        // front of it.
        while (at != l.end() && !DrcRef_TypeLess(ref, *at))
            ++at;
    }
    l.insert(at, ref);
}

// All three fields must match, so a type reference does not find a concrete layer of that type.
// The pointer holds until the pass's layer list changes.
const DrcLayerRef* DrcPass_FindLayerRef(const DrcPass* pass, const DrcLayerRef& ref)
{
    if (!pass)
        return nullptr;
    for (const DrcLayerRef& r : pass->layers)
        if (r == ref)
            return &r;
    return nullptr;
}

void DrcPass_RemoveLayerRef(DrcPass* pass, const DrcLayerRef& ref)
{
    if (!pass)
        return;
    // Removes the first match only; a repeated reference needs another call.
    auto it = std::find(pass->layers.begin(), pass->layers.end(), ref);
    if (it != pass->layers.end())
        pass->layers.erase(it);
}

// Together with DrcRef_IsType this splits references into three cases: a layer number of 0 or more
// is concrete, otherwise a type of 0 or more is a type or group, and the rest are empty.
bool DrcRef_IsEmpty(const DrcLayerRef& ref) { return ref.layer < 0 && ref.type < 0; }

bool DrcRef_IsType(const DrcLayerRef& ref) { return ref.layer < 0 && ref.type >= 0; }

// The fixed type and kind matter: references are compared field by field, so two for the same
// layer must agree in these as well.
DrcLayerRef DrcRef_Layer(int32_t number) { return DrcLayerRef{number, -1, 0}; }

DrcLayerRef DrcRef_Type(int32_t type, int32_t kind) { return DrcLayerRef{-1, type, kind}; }

bool DrcRef_MatchesLayer(const DrcLayerRef& ref, const Layer* layer)
{
    if (!layer || !DrcRef_IsType(ref) || !Layer_TypeInGroup(layer->type, ref.type))
        return false;
    // The kind counts only for layers of type 21; for others it is 0. A reference {-1, 21, 2}
    // matches just the type 21 layers whose ncKind is 2.
    const int32_t kind = layer->type == 21 ? layer->ncKind : 0;
    return kind == ref.kind;
}

bool DrcRef_Resolves(Workspace* w, const DrcLayerRef& ref)
{
    // An empty reference names nothing that could be missing, so it counts as resolved.
    if (DrcRef_IsEmpty(ref))
        return true;
    LayerList* list = currentLayers(w);
    if (ref.layer >= 0)
        return list && Layer_Find(list, ref.layer) != nullptr;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (DrcRef_MatchesLayer(ref, l))
            return true;
    return false;
}

// False means that the reference was cleared by this call; a second call on it returns true.
bool DrcRef_ResolveOrClear(Workspace* w, DrcLayerRef* ref)
{
    if (!ref || DrcRef_Resolves(w, *ref))
        return true;
    *ref = DrcLayerRef{};
    return false;
}

std::vector<DrcLayerRef> DrcData_ExpandLayerRefs(Workspace* w, const std::vector<DrcLayerRef>& refs)
{
    std::vector<int32_t> numbers;
    LayerList* list = currentLayers(w);
    for (const DrcLayerRef& r : refs) {
        if (r.layer >= 0) {
            // A reference keeps a number, not the layer: one whose layer has gone names nothing.
            if (list && Layer_Find(list, r.layer))
                numbers.push_back(r.layer);
            continue;
        }
        for (Layer* l = list ? list->head : nullptr; l; l = l->next)
            if (DrcRef_MatchesLayer(r, l))
                numbers.push_back(l->number);
    }
    // Sorting comes first because unique drops only neighbouring repeats. Layer 3 plus a type that
    // matches 1 and 3 collects 3, 1, 3 and yields 1, 3.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<DrcLayerRef> out;
    out.reserve(numbers.size());
    for (int32_t n : numbers)
        out.push_back(DrcRef_Layer(n));
    return out;
}

std::vector<DrcLayerRef> DrcData_ExpandLayerSlot(Workspace* w, const DrcLayerRef& slot)
{
    return DrcData_ExpandLayerRefs(w, {slot});
}

// Fits the pass to the current layers by dropping dead references and switching off checks that
// lack their layers. False reports such a loss, though an emptied first check word or a dropped
// outline check does not by itself give false.
bool DrcData_ValidatePass(Workspace* w, DrcPass* p)
{
    if (!p)
        return true;
    bool ok = true;
    const size_t before = p->layers.size();
    std::erase_if(p->layers, [&](const DrcLayerRef& r) { return !DrcRef_Resolves(w, r); });
    if (p->layers.size() != before)
        ok = false;
    // The checks of the first word, bits 0 to 6, work on the pass's own layers, so none can stay
    // on without them.
    if (p->layers.empty())
        p->checks[0] = 0;
    if (DrcData_CheckOn(p, kDrcOutline) && !anyLayerOfType(w, 6))
        DrcData_SwitchCheck(p, kDrcOutline, 0);
    // Either layer type is enough to keep the check; it goes off only when both are absent. The
    // bottom check below works the same way with types 3 and 12.
    if (DrcData_CheckOn(p, kDrcPadMaskTop) && !anyLayerOfType(w, 0) && !anyLayerOfType(w, 11)) {
        DrcData_SwitchCheck(p, kDrcPadMaskTop, 0);
        ok = false;
    }
    if (DrcData_CheckOn(p, kDrcPadMaskBottom) && !anyLayerOfType(w, 3) && !anyLayerOfType(w, 12)) {
        DrcData_SwitchCheck(p, kDrcPadMaskBottom, 0);
        ok = false;
    }
    // The call comes before ok, so the slots are cleaned even when an earlier step already failed.
    ok = fitSlots(w, p, kDrcDrillMask, kDrcDrill2MaskDrill, kDrcDrill2MaskMask) && ok;
    ok = fitSlots(w, p, kDrcDrillPad, kDrcDrill2PadDrill, kDrcDrill2PadPad) && ok;
    // Both slots are resolved before the test, so a reference cleared here counts as empty there.
    const bool drillOk = DrcRef_ResolveOrClear(w, &p->entries[kDrcSpacingDrill]);
    const bool copperOk = DrcRef_ResolveOrClear(w, &p->entries[kDrcSpacingCopper]);
    if (p->checks[2] &&
        (DrcRef_IsEmpty(p->entries[kDrcSpacingDrill]) || DrcRef_IsEmpty(p->entries[kDrcSpacingCopper]))) {
        // All checks of the third word, bits 11 to 15, share these two slots, so one empty slot
        // switches off the whole word.
        p->checks[2] = 0;
        return false;
    }
    return ok && drillOk && copperOk;
}
