#pragma once
// The drill sizes fixture drilling may use, and the drill a probe hole takes from them.
#include <cstdint>

struct TfSize {
    int32_t size; // units
    TfSize* next;
};

struct TfSizeList {
    TfSize* first = nullptr;
    TfSize* last = nullptr;
};

TfSize* Tf_SizeListAppend(TfSizeList* list, int32_t size); // the new entry; null for a null list
TfSize* Tf_SizeListFind(const TfSizeList* list, int32_t size); // null for a size of 0 or less
int Tf_SizeListContains(const TfSizeList* list, int32_t size);
int Tf_SizeListCount(const TfSizeList* list);
// Unlinks and frees the entry; the one after it (null when it is not in the list).
TfSize* Tf_SizeListRemove(TfSizeList* list, TfSize* entry);
void Tf_SizeListFree(TfSizeList* list);
// The drill for a hole: of the sizes at least hole + minOversize, the one nearest above (the first
// on ties), when it is at most maxOversize beyond hole + minOversize; else 0.
int32_t Tf_SizeListNearestAbove(const TfSizeList* list, int32_t hole, int32_t minOversize, int32_t maxOversize);
