// Marker lists: appending, deleting with undo and freeing their records.
#include "model/marker_point.h"

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/workspace.h"

// Keeps singly linked marker lists with head and tail, and ties their lifetime to the workspace.
// Deletion unlinks a marker and offers it to the undo journal, which decides whether the record is
// freed at once. Linking and unlinking take the neighbours from the caller and neither allocate
// nor free.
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
        // Read before the free, as the record is gone afterwards.
        MarkerPoint* next = m->next;
        Mark_Free(m);
        m = next;
    }
    list->head = list->tail = nullptr;
}

void Mark_Free(MarkerPoint* marker)
{
    if (marker)
        Mem_Free(marker, sizeof(MarkerPoint));
}

// Returns the marker that followed: deleting B from A, B, C gives C. Null means either that the
// last marker was deleted or that nothing was found.
MarkerPoint* Mark_Delete(Workspace* w, WsMarkerList* list, MarkerPoint* marker)
{
    MarkerPoint* before = nullptr;
    // Confirms the marker is on this list and finds its predecessor, which the single links cannot
    // give directly.
    if (!list || !marker || !List_ChainFind(Mark_First(*list), marker, &before))
        return nullptr;
    MarkerPoint* after = marker->next;
    Mark_Unlink(list, marker, before, after);
    // Once recorded, the marker must stay allocated for the journal; it is freed here only when no
    // record was made.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindMarker, list, marker, before, after))
        Mark_Free(marker);
    return after;
}

void Mark_Link(WsMarkerList* list, MarkerPoint* marker, MarkerPoint* before, MarkerPoint* after)
{
    if (list && marker)
        List_ChainLink(list->head, list->tail, marker, before, after);
}

void Mark_Unlink(WsMarkerList* list, MarkerPoint* marker, MarkerPoint* before, MarkerPoint* after)
{
    if (list && marker)
        List_ChainUnlink(list->head, list->tail, before, after);
}

void Mark_RegisterService()
{
    // A new design drops the design's markers (the CAM editor's list); the other editors' lists
    // live as long as the workspace.
    auto clearDesign = [](Workspace* w) { Mark_FreeList(&w->markers[kEditorCam]); };
    auto destroy = [](Workspace* w) {
        for (WsMarkerList& list : w->markers)
            Mark_FreeList(&list);
    };
    Ws_RegisterService(kWsServiceEditNames, WsService{[](Workspace*) {}, clearDesign, destroy});
}
