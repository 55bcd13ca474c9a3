// The edits the Reorder Layers dialog makes to its order list: dropping a node in front of
// another, giving a node a number of its own, renumbering all.
#include "layers/lyr_order.h"

namespace {

// A node that is not in the list leaves the links and the count as they were.
void unlink(LayerOrderList* list, LayerOrderNode* node)
{
    LayerOrderNode* before = nullptr;
    for (LayerOrderNode* n = list->first; n; before = n, n = n->next) {
        if (n != node)
            continue;
        (before ? before->next : list->first) = n->next;
        // Taking out the sole node leaves both ends null, since `before` is still null here.
        if (list->last == n)
            list->last = before;
        n->next = nullptr;
        --list->count;
        return;
    }
}

// In front of `target`; at the end for none.
void insertBefore(LayerOrderList* list, LayerOrderNode* node, LayerOrderNode* target)
{
    LayerOrderNode* before = nullptr;
    for (LayerOrderNode* n = list->first; n && n != target; n = n->next)
        before = n;
    // Without a target the walk has run to the end, so `before` is the old last node; in an empty
    // list it is null and the node becomes first and last.
    node->next = target;
    (before ? before->next : list->first) = node;
    if (!target)
        list->last = node;
    ++list->count;
}

LayerOrderNode* previousOf(const LayerOrderList* list, const LayerOrderNode* node)
{
    LayerOrderNode* before = nullptr;
    for (LayerOrderNode* n = list->first; n && n != node; n = n->next)
        before = n;
    return before;
}

} // namespace

int LyrOrd_DropNode(LayerOrderList* list, LayerOrderNode* picked, LayerOrderNode* target)
{
    // A drop that would not change the order returns 0 before any number is touched.
    if (!list || !picked || target == picked || (target && picked->next == target) || (!target && !picked->next))
        return 0;
    unlink(list, picked);
    insertBefore(list, picked, target);
    const LayerOrderNode* before = previousOf(list, picked);
    if (!before) {
        picked->newNumber = 0;
    } else {
        const bool between = picked->newNumber > before->newNumber &&
                             (!picked->next || picked->newNumber < picked->next->newNumber);
        if (!between)
            picked->newNumber = before->newNumber + 1;
    }
    // Followers are pushed up only until the numbers rise again, so a gap absorbs the shift. With
    // A0 B1 C5, dropping C before B gives C 1, and B moves to 2.
    for (LayerOrderNode* n = picked; n->next && n->next->newNumber <= n->newNumber; n = n->next)
        n->next->newNumber = n->newNumber + 1;
    return 1;
}

int LyrOrd_ChangeNodeNumber(LayerOrderList* list, LayerOrderNode* node, int32_t number)
{
    if (!list || !node || number < 0)
        return 0;
    // The node itself is compared too, so its present number is also refused.
    for (const LayerOrderNode* n = list->first; n; n = n->next)
        if (n->newNumber == number)
            return 0;
    unlink(list, node);
    node->newNumber = number;
    // The other nodes keep their numbers: giving the first of 0, 2, 5 the number 3 yields 2, 3, 5.
    LayerOrderNode* target = list->first;
    while (target && target->newNumber <= number)
        target = target->next;
    insertBefore(list, node, target);
    return 1;
}

void LyrOrd_RenumberNodes(LayerOrderList* list)
{
    int32_t next = 0;
    for (LayerOrderNode* n = list ? list->first : nullptr; n; n = n->next)
        n->newNumber = next++;
}

LayerOrderNode* LyrOrd_NodeAt(const LayerOrderList* list, int index)
{
    // A negative index gives null, as does one past the end, where the walk runs out of nodes.
    LayerOrderNode* n = list && index >= 0 ? list->first : nullptr;
    for (int i = 0; n && i < index; ++i)
        n = n->next;
    return n;
}

int LyrOrd_IndexOf(const LayerOrderList* list, const LayerOrderNode* node)
{
    int i = 0;
    for (const LayerOrderNode* n = list ? list->first : nullptr; n; n = n->next, ++i)
        if (n == node)
            return i;
    return -1;
}
