/*
 * Builds and walks singly linked lists of text lines and of keyword handlers, and steps through a
 * folder listing. Both lists keep a pointer to their last node, so an append needs no walk and the
 * order of adding is kept. Nodes come from Mem_TryAlloc and go back to Mem_Free with their size. A
 * listing runs from Dir_FindFirst through Dir_FindNext to Dir_FindClose, tied together by the
 * number in the caller's DirSearch.
 */
#include "core/str_list.h"

#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"

// Overwrites the head without freeing anything, so a list that still holds lines has to go through
// Str_ListClear.
StrLineList* Str_ListInit(StrLineList* list)
{
    if (list)
        *list = StrLineList{};
    return list;
}

int Str_ListAppend(StrLineList* list, const char* text)
{
    if (!list)
        return 0;
    auto* line = static_cast<StrLine*>(Mem_TryAlloc(sizeof(StrLine)));
    if (!line)
        return 0;
    std::memset(line, 0, sizeof *line);
    // The array has 341 bytes: a text of 400 characters is stored as its first 340 and the
    // terminator.
    std::snprintf(line->text, sizeof line->text, "%s", text ? text : "");
    if (list->last)
        list->last->next = line;
    else
        list->first = line;
    list->last = line;
    ++list->count;
    return 1;
}

StrLine* Str_ListNext(StrLineList* list, StrLine* record)
{
    return list && record ? record->next : nullptr;
}

StrLine* Str_ListNext(StrLineList* list, StrLineList* head)
{
    return list && head ? head->first : nullptr;
}

StrLineList* Str_ListClear(StrLineList* list)
{
    if (!list)
        return list;
    for (StrLine* line = list->first; line;) {
        StrLine* next = line->next;
        Mem_Free(line, sizeof(StrLine));
        line = next;
    }
    return Str_ListInit(list);
}

int Kw_Add(KeywordList* list, const char* keyword, int id, KwHandlerFn handler)
{
    if (!list || !keyword)
        return 0;
    int length = static_cast<int>(std::strlen(keyword)) + 1;
    auto* entry = static_cast<KeywordHandler*>(Mem_TryAlloc(sizeof(KeywordHandler)));
    char* copy = static_cast<char*>(Mem_TryAlloc(length));
    // Either allocation can fail alone, so the one that succeeded is given back; the list has not
    // been touched yet.
    if (!entry || !copy) {
        Mem_Free(entry, entry ? sizeof(KeywordHandler) : 0);
        Mem_Free(copy, copy ? length : 0);
        return 0;
    }
    std::memcpy(copy, keyword, static_cast<size_t>(length));
    *entry = KeywordHandler{nullptr, copy, id, handler};
    if (list->last)
        list->last->next = entry;
    else
        list->first = entry;
    list->last = entry;
    ++list->count;
    return 1;
}

KeywordHandler* Kw_Find(const char* keyword, const KeywordList* list)
{
    if (!keyword || !list)
        return nullptr;
    // Kw_Add does not look for duplicates; of two equal keywords the one added first is found.
    for (KeywordHandler* entry = list->first; entry; entry = entry->next)
        if (std::strcmp(entry->keyword, keyword) == 0)
            return entry;
    return nullptr;
}

void Kw_Clear(KeywordList* list)
{
    if (!list)
        return;
    for (KeywordHandler* entry = list->first; entry;) {
        KeywordHandler* next = entry->next;
        // The block size is measured from the text again, so a stored keyword must keep the length
        // it had in Kw_Add.
        Mem_Free(entry->keyword, static_cast<int>(std::strlen(entry->keyword)) + 1);
        Mem_Free(entry, sizeof(KeywordHandler));
        entry = next;
    }
    *list = KeywordList{};
}

int Dir_FindFirst(DirSearch* search, const char* pattern, char* name, size_t nameSize)
{
    if (!search)
        return 1;
    // Closing first also sets the number to -1, so a search that finds nothing leaves the record
    // closed.
    Dir_FindClose(search);
    PathFindData found;
    int number = Path_FindFirst(pattern, &found);
    if (number < 0)
        return 1;
    search->number = number;
    std::snprintf(name, nameSize, "%s", found.name);
    return 0;
}

int Dir_FindNext(DirSearch* search, char* name, size_t nameSize)
{
    if (!search || search->number < 0)
        return -1;
    PathFindData found;
    // Reaching the end keeps the listing open; the number stays set until Dir_FindClose or another
    // Dir_FindFirst.
    if (!Path_FindNext(search->number, &found))
        return 1;
    std::snprintf(name, nameSize, "%s", found.name);
    return 0;
}

int Dir_FindClose(DirSearch* search)
{
    if (!search || search->number < 0)
        return -1;
    Path_FindClose(search->number);
    search->number = -1;
    return 1;
}
