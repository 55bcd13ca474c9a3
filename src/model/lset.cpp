// Layer sets: records, ordered lists of sets and members, and their queries.
#include "model/lset.h"

#include <cstdio>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "model/design_data.h"
#include "model/layer.h"

namespace {

// Gives an unlinked member, or null when memory is short; the caller sets next and the set's first
// and last.
LayerSetMember* newMember(int32_t position, Layer* layer)
{
    auto* m = static_cast<LayerSetMember*>(Mem_TryAlloc(sizeof(LayerSetMember)));
    if (m)
        *m = LayerSetMember{nullptr, layer, position};
    return m;
}

void freeMember(LayerSetMember* m) { Mem_Free(m, sizeof(LayerSetMember)); }

// The set with the number, or (found false) the set a new one goes after; the last is tested first.
LayerSet* locateSet(const LayerSetHead* list, int32_t number, bool* found)
{
    *found = false;
    // Covers the empty list, where last is null and so is the answer, and appending past the
    // highest number without a walk.
    if (!list->last || list->last->number < number)
        return list->last;
    LayerSet* before = nullptr;
    // Relies on the sets standing in ascending number order. With sets 1, 3 and 5 and number 4,
    // the walk passes 1 and 3, stops at 5 and returns set 3 with found false. A number below the
    // first set's gives null, meaning insert at the head.
    for (LayerSet* s = list->first; s && s->number <= number; s = s->next) {
        if (s->number == number) {
            *found = true;
            return s;
        }
        before = s;
    }
    return before;
}

// A member may have no layer, so the pointer is tested before its number is asked for.
bool namesLayerNumber(const LayerSetMember* m, int32_t layerNumber)
{
    return m->layer && Layer_GetNumber(m->layer) == layerNumber;
}

} // namespace

LayerSet* LSet_New()
{
    auto* set = static_cast<LayerSet*>(Mem_TryAlloc(sizeof(LayerSet)));
    if (set)
        *set = LayerSet{};
    return set;
}

LayerSet* LSet_Find(const LayerSetHead* list, int32_t number)
{
    // The last set has the highest number, so anything above it is absent without a walk.
    if (!list || !list->last || number > list->last->number)
        return nullptr;
    // Starting at the last set when its number matches makes the loop succeed on its first step;
    // otherwise the whole list is searched from the front.
    for (LayerSet* s = list->last->number == number ? list->last : list->first; s; s = s->next)
        if (s->number == number)
            return s;
    return nullptr;
}

// Returns the existing set as it is, even when it has no members, or links in a new one at its
// place in the number order. Null comes back for a null list, a number below 1 or a failed
// allocation, and the list is then unchanged.
LayerSet* LSet_GetOrCreate(LayerSetHead* list, int32_t number)
{
    if (!list || number < 1)
        return nullptr;
    bool found = false;
    LayerSet* before = locateSet(list, number, &found);
    if (found)
        return before;
    LayerSet* set = LSet_New();
    if (!set)
        return nullptr;
    set->number = number;
    char name[32];
    std::snprintf(name, sizeof name, "LyrSet_%d", number);
    Str_CopyN(set->name, name, kLSetNameSize);
    // before is null when the new set belongs at the head, so both the link read here and the one
    // written next are then the list's first.
    set->next = before ? before->next : list->first;
    (before ? before->next : list->first) = set;
    if (!set->next)
        list->last = set;
    return set;
}

LayerSet* LSet_FindByName(const LayerSetHead* list, const char* name)
{
    // A blank name matches nothing, and unnamed sets are passed over below, so two blank names
    // never count as equal. Letter case is ignored.
    if (!list || Str_IsBlank(name))
        return nullptr;
    for (LayerSet* s = list->first; s; s = s->next)
        if (!Str_IsBlank(s->name) && Str_CompareNoCase(s->name, name) == 0)
            return s;
    return nullptr;
}

void LSet_Remove(LayerSetHead* list, int32_t number)
{
    LayerSet* before = nullptr;
    for (LayerSet* s = list ? list->first : nullptr; s; before = s, s = s->next) {
        if (s->number != number)
            continue;
        (before ? before->next : list->first) = s->next;
        // When the last set goes, last must step back to its predecessor, or to null if the list
        // is now empty; locateSet and LSet_Find read last before anything else.
        if (list->last == s)
            list->last = before;
        LSet_Free(s);
        return;
    }
}

// Frees the members but leaves the layers they point to. The set stays usable as an empty one,
// which LSet_CopyInto needs before refilling it.
void LSet_FreeMembers(LayerSet* set)
{
    if (!set)
        return;
    for (LayerSetMember* m = set->first; m;) {
        // The link is read before the member that holds it is freed.
        LayerSetMember* next = m->next;
        freeMember(m);
        m = next;
    }
    set->first = set->last = nullptr;
}

// Does not unlink the set: LSet_Remove takes it out of its list first, and LSet_FreeList discards
// the whole chain.
void LSet_Free(LayerSet* set)
{
    if (!set)
        return;
    LSet_FreeMembers(set);
    Mem_Free(set, sizeof(LayerSet));
}

void LSet_FreeList(LayerSetHead* list)
{
    if (!list)
        return;
    for (LayerSet* s = list->first; s;) {
        LayerSet* next = s->next;
        LSet_Free(s);
        s = next;
    }
    list->first = list->last = nullptr;
}

int32_t LSet_FirstFreeNumber(const LayerSetHead* list)
{
    if (!list)
        return -1;
    int32_t n = 1;
    // Counts along with the ordered list and stops at the first gap or at a set without layers.
    // Sets 1, 2 and 4 give 3; if set 2 is empty the answer is 2, a number whose record already
    // exists and which LSet_GetOrCreate returns rather than adding another. With no gap the answer
    // is one past the last set, and 1 for an empty list.
    for (const LayerSet* s = list->first; s; s = s->next, ++n)
        if (s->number != n || LSet_IsEmpty(s))
            return n;
    return n;
}

int32_t LSet_FirstUsedNumber(const LayerSetHead* list)
{
    if (!list)
        return 0;
    const LayerSet* s = LSet_FirstUsed(list);
    // -2 says that no set in the list has a layer, apart from the 0 for a null list.
    return s ? s->number : -2;
}

int32_t LSet_FirstFreePosition(const LayerSet* set)
{
    if (!set)
        return -1;
    int32_t position = 1;
    // Works as LSet_FirstFreeNumber does for sets: a position whose member has no layer counts as
    // free. Positions 1, 2 and 4 give 3.
    for (const LayerSetMember* m = set->first; m; m = m->next, ++position)
        if (m->position != position || !m->layer)
            return position;
    return position;
}

// Puts the layer at the position, replacing what was there, or inserts a member so that positions
// stay ascending. False means only that the allocation failed; a null set or a position below 1
// changes nothing and gives true.
bool LSet_SetMember(LayerSet* set, int32_t position, Layer* layer)
{
    if (!set || position < 1)
        return true;
    LayerSetMember* before = nullptr;
    // The loop ends at the first higher position, leaving in before the member to insert after.
    // With positions 1 and 4, position 3 goes in after 1.
    for (LayerSetMember* m = set->first; m && m->position <= position; before = m, m = m->next) {
        if (m->position == position) {
            // A null layer is accepted too: the member then stays in the chain but is skipped by
            // LSet_FirstMember and LSet_NextMember.
            m->layer = layer;
            return true;
        }
    }
    LayerSetMember* m = newMember(position, layer);
    if (!m)
        return false;
    m->next = before ? before->next : set->first;
    (before ? before->next : set->first) = m;
    if (!m->next)
        set->last = m;
    return true;
}

// Matches by layer number, while LSet_RemoveLayer and LSet_PositionOfLayer compare the layer's
// address.
LayerSetMember* LSet_FindMember(const LayerSet* set, int32_t layerNumber)
{
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next)
        if (namesLayerNumber(m, layerNumber))
            return m;
    return nullptr;
}

void LSet_RemoveLayer(LayerSet* set, const Layer* layer)
{
    LayerSetMember* before = nullptr;
    // A null layer ends the loop at once, so members without a layer are not taken for a match.
    // Only the first match is removed, and later members keep their positions, which leaves a gap
    // until LSet_Renumber.
    for (LayerSetMember* m = set && layer ? set->first : nullptr; m; before = m, m = m->next) {
        if (m->layer != layer)
            continue;
        (before ? before->next : set->first) = m->next;
        if (set->last == m)
            set->last = before;
        freeMember(m);
        return;
    }
}

void LSet_Renumber(LayerSet* set)
{
    int32_t position = 1;
    // Keeps the order and closes the gaps between members that have a layer: positions 2, 5 and 9
    // become 1, 2 and 3.
    for (LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
        m->position = position++;
}

int32_t LSet_PositionOfLayer(const LayerSet* set, const Layer* layer)
{
    for (const LayerSetMember* m = set && layer ? set->first : nullptr; m; m = m->next)
        if (m->layer == layer)
            return m->position;
    return -1;
}

int LSet_CountMembers(const LayerSet* set)
{
    int n = 0;
    for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
        ++n;
    return n;
}

// A set counts as used when at least one member has a layer; one holding only layerless members is
// empty.
int LSet_IsUsed(const LayerSet* set) { return LSet_FirstMember(set) ? 1 : 0; }
int LSet_IsEmpty(const LayerSet* set) { return LSet_IsUsed(set) ? 0 : 1; }

int32_t LSet_NumberOfSetWithLayer(const LayerSetHead* list, int32_t layerNumber)
{
    // -1 is also the answer for not found, so it is not looked up as a layer number.
    if (layerNumber == -1)
        return -1;
    for (const LayerSet* s = LSet_FirstUsed(list); s; s = LSet_NextUsed(s))
        if (LSet_FindMember(s, layerNumber))
            return s->number;
    return -1;
}

LayerSet* LSet_FindOfType(const LayerSetHead* list, int32_t type)
{
    for (LayerSet* s = LSet_FirstUsed(list); s; s = LSet_NextUsed(s))
        if (s->type == type)
            return s;
    return nullptr;
}

LayerSet* LSet_FindOfTypeWithLayer(const LayerSetHead* list, int32_t type, int32_t layerNumber)
{
    for (LayerSet* s = LSet_FirstUsed(list); s; s = LSet_NextUsed(s))
        if (s->type == type && LSet_FindMember(s, layerNumber))
            return s;
    return nullptr;
}

LayerSet* LSet_FindSame(const LayerSetHead* list, const LayerSet* set)
{
    for (LayerSet* s = list && set ? list->first : nullptr; s; s = s->next) {
        // Type and drill layer must agree before members are compared; the set's name and number
        // play no part.
        if (s->type != set->type || s->drillLayer != set->drillLayer)
            continue;
        const LayerSetMember* a = LSet_FirstMember(s);
        const LayerSetMember* b = LSet_FirstMember(set);
        // Compares layer numbers in step, ignoring positions and layerless members, so layers 1, 2
        // at positions 1, 2 match the same layers at 1, 5. Order matters.
        while (a && b && Layer_GetNumber(a->layer) == Layer_GetNumber(b->layer)) {
            a = LSet_NextMember(a);
            b = LSet_NextMember(b);
        }
        // Both chains must have run out; a set that is only the beginning of the other is no
        // match. Two sets without layers do match.
        if (!a && !b)
            return s;
    }
    return nullptr;
}

void LSet_CopyInto(const LayerSet* source, LayerSet* target)
{
    // Copying a set onto itself must stop here, since freeing the target's members would destroy
    // the source's.
    if (!source || !target || source == target)
        return;
    LSet_FreeMembers(target);
    target->type = source->type;
    Str_CopyN(target->name, source->name, kLSetNameSize);
    target->drillLayer = source->drillLayer;
    // Positions are carried over, so gaps remain, while layerless members are left out. The target
    // keeps its own number and its place in the list.
    for (const LayerSetMember* m = LSet_FirstMember(source); m; m = LSet_NextMember(m))
        LSet_SetMember(target, m->position, m->layer);
}

LayerSet* LSet_FirstUsed(const LayerSetHead* list)
{
    LayerSet* s = list ? list->first : nullptr;
    // LSet_NextUsed starts after the set it is given, so the first one has to be tested here.
    return s && !LSet_IsUsed(s) ? LSet_NextUsed(s) : s;
}

LayerSet* LSet_NextUsed(const LayerSet* set)
{
    for (LayerSet* s = set ? set->next : nullptr; s; s = s->next)
        if (LSet_IsUsed(s))
            return s;
    return nullptr;
}

LayerSetMember* LSet_FirstMember(const LayerSet* set)
{
    LayerSetMember* m = set ? set->first : nullptr;
    // The same split as in LSet_FirstUsed: the head member is tested here, the rest by
    // LSet_NextMember.
    return m && !m->layer ? LSet_NextMember(m) : m;
}

LayerSetMember* LSet_NextMember(const LayerSetMember* member)
{
    for (LayerSetMember* m = member ? member->next : nullptr; m; m = m->next)
        if (m->layer)
            return m;
    return nullptr;
}

LayerSetMember* LSet_LastMember(const LayerSet* set)
{
    // Walks the members instead of taking set->last, which may have no layer.
    LayerSetMember* last = nullptr;
    for (LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
        last = m;
    return last;
}
