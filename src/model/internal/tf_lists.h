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

// Unlinks the record and gives it to `release`; the record that followed it. Null (nothing done)
// when the record is not in the list.
template <typename T, typename Free>
T* TfList_Remove(T** list, T* record, Free release)
{
    while (list && *list && *list != record)
        list = &(*list)->next;
    if (!list || !*list || !record)
        return nullptr;
    T* next = record->next;
    *list = next;
    release(record);
    return next;
}

// The tail link of a list, where a reader appends its next record.
template <typename T>
T** TfList_Tail(T** list)
{
    while (*list)
        list = &(*list)->next;
    return list;
}
