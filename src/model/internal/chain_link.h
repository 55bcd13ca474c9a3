#pragma once
// Putting a record back between its remembered neighbours in a singly linked list with head and
// tail, and taking it out again: the undo journal's replay of components, nets and list entries.
// A null neighbour stands for the list's end on that side.
template <class ListT, class Rec>
void Chain_LinkBetween(ListT* list, Rec* rec, Rec* before, Rec* after)
{
    if (before)
        before->next = rec;
    else
        list->head = rec;
    rec->next = after;
    if (!after)
        list->tail = rec;
}

template <class ListT, class Rec>
void Chain_UnlinkBetween(ListT* list, Rec* before, Rec* after)
{
    if (before)
        before->next = after;
    else
        list->head = after;
    if (!after)
        list->tail = before;
}
