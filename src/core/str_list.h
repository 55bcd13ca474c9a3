#pragma once
// Lists of text lines (report builders, list-box fillers), keyword handler lists (the word tables
// of the photoplot readers) and the one shared folder listing.
#include "platform/os/os_path.h"

constexpr int kStrLineSize = 340;

// A line record. The link comes first, so a list head can stand for a record in Str_ListNext.
struct StrLine {
    StrLine* next;
    char text[kStrLineSize + 1];
};

struct StrLineList {
    StrLine* first;
    StrLine* last;
    int count;
};

StrLineList* Str_ListInit(StrLineList* list);
int Str_ListAppend(StrLineList* list, const char* text); // the text is cut to 340 characters
// The record after this one; given the list head, the first record.
StrLine* Str_ListNext(StrLineList* list, StrLine* record);
StrLine* Str_ListNext(StrLineList* list, StrLineList* head);
StrLineList* Str_ListClear(StrLineList* list);

// A handler of a keyword: called with the reader's record and the keyword's id.
using KwHandlerFn = int (*)(void* reader, int id);

struct KeywordHandler {
    KeywordHandler* next;
    char* keyword; // own copy
    int id;
    KwHandlerFn handler;
};

struct KeywordList {
    KeywordHandler* first;
    KeywordHandler* last;
    int count; // entries appended
};

int Kw_Add(KeywordList* list, const char* keyword, int id, KwHandlerFn handler); // 0: out of memory
KeywordHandler* Kw_Find(const char* keyword, const KeywordList* list);           // exact, case-sensitive
void Kw_Clear(KeywordList* list);

// A folder listing owned by its caller: names keep their case. A new first closes the listing the
// record held; the caller closes the last one.
struct DirSearch {
    int number = -1; // the platform's search number, -1 when none is open
};
int Dir_FindFirst(DirSearch* search, const char* pattern, char* name, size_t nameSize = kPathMax); // 0 found, 1 none
int Dir_FindNext(DirSearch* search, char* name, size_t nameSize = kPathMax); // 0 found, 1 at the end, -1 none open
int Dir_FindClose(DirSearch* search); // 1 closed, -1 none open
