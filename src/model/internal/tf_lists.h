#pragma once
// The plain operations of the fixture records' lists, each a head pointer linked through the
// records' next: append at the tail, empty with a release function, count.

template <typename T>
void TfList_Append(T** list, T* record)
{
    if (!list || !record)
        return;
    record->next = nullptr;
    while (*list)
        list = &(*list)->next;
    *list = record;
}

template <typename T, typename Free>
void TfList_Clear(T** list, Free release)
{
    while (list && *list) {
        T* record = *list;
        *list = record->next;
        release(record);
    }
}

template <typename T>
int TfList_Count(const T* list)
{
    int n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

// The tail link of a list, where a reader appends its next record.
template <typename T>
T** TfList_Tail(T** list)
{
    while (*list)
        list = &(*list)->next;
    return list;
}
