// Test points of nets: the counted list the model keeps, with undo.
#include "model/test_point.h"

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/model_undo.h"

namespace {

// The list is singly linked, so the predecessor needed for unlinking is found by walking. It is
// null for the first point; when the answer is false, `before` holds the last point and must not
// be used.
bool findBefore(const SList* list, const TestPoint* point, TestPoint** before)
{
    *before = nullptr;
    for (TestPoint* p = Tp_First(list); p; p = p->next) {
        if (p == point)
            return true;
        *before = p;
    }
    return false;
}

} // namespace

namespace {

TestPoint* append(Workspace* w, SList* list, const TestPoint& fields)
{
    auto* before = static_cast<TestPoint*>(list->tail);
    auto* point = static_cast<TestPoint*>(Mem_Alloc(sizeof(TestPoint)));
    *point = fields;
    point->next = nullptr;
    // An id above 0 in the fields is kept. Otherwise the number follows the tail's: after a tail
    // with id 7 comes 8, and an empty list starts at 1.
    if (point->id <= 0)
        point->id = before && before->id > 0 ? before->id + 1 : 1;
    Tp_Link(list, point, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kUndoKindTestPoint, list, point, before, nullptr);
    return point;
}

} // namespace

TestPoint* Tp_Add(Workspace* w, SList* list, int32_t x, int32_t y)
{
    if (!list)
        return nullptr;
    TestPoint fields{x, y, nullptr};
    fields.objX = x;
    fields.objY = y;
    return append(w, list, fields);
}

TestPoint* Tp_AddUnique(Workspace* w, SList* list, const TestPoint& fields)
{
    if (!list)
        return nullptr;
    // The probe location x, y plays no part in the match; only the object location and the side
    // do.
    for (TestPoint* p = Tp_First(list); p; p = p->next)
        if (p->objX == fields.objX && p->objY == fields.objY && p->side == fields.side)
            return p;
    return append(w, list, fields);
}

TestPoint* Tp_Delete(Workspace* w, SList* list, TestPoint* point)
{
    TestPoint* before = nullptr;
    if (!point || !findBefore(list, point, &before))
        return nullptr;
    TestPoint* after = point->next;
    Tp_Unlink(list, point, before, after);
    // A nonzero answer means the journal now holds the point for undo, so it is freed only on
    // zero.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindTestPoint, list, point, before, after))
        Tp_Free(point);
    return after;
}

void Tp_DeleteAll(Workspace* w, SList* list)
{
    while (TestPoint* point = Tp_First(list))
        Tp_Delete(w, list, point);
}

void Tp_Free(TestPoint* point)
{
    if (point)
        Mem_Free(point, sizeof(TestPoint));
}

// `before` and `after` must be neighbours in the list; null stands for its start or end. Given the
// same pair, Tp_Unlink reverses this exactly, count included.
void Tp_Link(SList* list, TestPoint* point, TestPoint* before, TestPoint* after)
{
    if (!list || !point)
        return;
    if (before)
        before->next = point;
    else
        list->head = point;
    point->next = after;
    if (!after)
        list->tail = point;
    ++list->count;
}

void Tp_Unlink(SList* list, TestPoint* point, TestPoint* before, TestPoint* after)
{
    if (!list || !point)
        return;
    if (before)
        before->next = after;
    else
        list->head = after;
    if (!after)
        list->tail = before;
    --list->count;
}
