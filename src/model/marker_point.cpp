// Marker lists: appending and freeing their records.
#include "model/marker_point.h"

#include "core/mem_alloc.h"

MarkerPoint* Mark_Add(WsMarkerList* list, int32_t kind, int32_t group, int32_t sequence, int32_t x, int32_t y)
{
    if (!list)
        return nullptr;
    auto* m = static_cast<MarkerPoint*>(Mem_Alloc(sizeof(MarkerPoint)));
    *m = MarkerPoint{kind, group, sequence, x, y, nullptr};
    if (list->tail)
        static_cast<MarkerPoint*>(list->tail)->next = m;
    else
        list->head = m;
    list->tail = m;
    return m;
}

void Mark_FreeList(WsMarkerList* list)
{
    if (!list)
        return;
    for (MarkerPoint* m = Mark_First(*list); m;) {
        MarkerPoint* next = m->next;
        Mem_Free(m, sizeof(MarkerPoint));
        m = next;
    }
    list->head = list->tail = nullptr;
}
