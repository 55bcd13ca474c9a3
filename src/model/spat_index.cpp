// The spatial bucket index: cells on four levels per index, filing and candidate search.
#include "model/spat_index.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/workspace.h"

namespace {

// Cells per side: 1, 2, 4 and 8 for levels 0 to 3.
int sideOf(int level) { return 1 << level; }
// One block holds a level for both indexes, so level 2 takes 2 x 4 x 4 = 32 cells. Allocation and
// free both take their size from here and must agree.
int blockSize(int level) { return static_cast<int>(sizeof(SpatialCell)) * kSpatIndexes * sideOf(level) * sideOf(level); }

} // namespace

// The level blocks of one workspace's two indexes: level L holds 2^L x 2^L cells per index.
struct SpatialIndex {
    SpatialCell* levels[kSpatLevels];
};

namespace {

// Cells lie by index, then column, then row: index 1, level 2, column 3, row 1 is (1 * 4 + 3) * 4
// + 1 = 29. Arguments are not checked here.
SpatialCell* cellAt(SpatialIndex& s, int index, int level, int column, int row)
{
    int side = sideOf(level);
    return &s.levels[level][(index * side + column) * side + row];
}

// The single level 0 cell doubles as the store of the index's bounds; the boxes of finer cells are
// left at zero.
const Box& boundsOf(SpatialIndex& s, int index) { return cellAt(s, index, 0, 0, 0)->box; }

// The workspace's index when it is there and the index number is valid; null otherwise.
SpatialIndex* indexOf(const Workspace* w, int index)
{
    SpatialIndex* s = w ? w->spatialIndex : nullptr;
    return s && index >= 0 && index < kSpatIndexes ? s : nullptr;
}

// The cell size of a level on one axis; 0 when the bounds are narrower than 2^level units, and
// then the level has no cells of its own.
int64_t cellSpan(int32_t low, int32_t high, int level) { return (int64_t{high} - low) >> level; }

// Guards against cells of zero width. With bounds 6 units wide, level 2 has a span of 1 and is
// usable, while level 3 has a span of 0 and is skipped.
bool levelUsable(SpatialIndex& s, int index, int level)
{
    const Box& b = boundsOf(s, index);
    return level == 0 || (cellSpan(b.xmin, b.xmax, level) > 0 && cellSpan(b.ymin, b.ymax, level) > 0);
}

int32_t clampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// Points outside the bounds land in the edge cells. The span is rounded down, so the quotient can
// pass the last slot: for 0 to 100 at level 3 the span is 12, and 100 / 12 = 8 is brought back to
// 7.
int slot(int32_t v, int32_t low, int32_t high, int level)
{
    int64_t span = cellSpan(low, high, level);
    int64_t n = span > 0 ? (int64_t{clampTo(v, low, high)} - low) / span : 0;
    int last = sideOf(level) - 1;
    return n > last ? last : static_cast<int>(n);
}

// The column and row of a point at a usable level.
void slotOf(SpatialIndex& s, int index, int level, int32_t x, int32_t y, int* column, int* row)
{
    const Box& b = boundsOf(s, index);
    *column = slot(x, b.xmin, b.xmax, level);
    *row = slot(y, b.ymin, b.ymax, level);
}

// Picks the finest cell that contains the whole box, so an item is filed in exactly one cell. With
// bounds 0 to 800 on both axes, a box from 110 to 190 fits column 1 and row 1 of level 3; one from
// 190 to 210 crosses cell edges on levels 3 and 2 and ends up on level 1.
SpatialCell* cellOfBox(SpatialIndex& s, int index, const Box& box)
{
    const Box& b = boundsOf(s, index);
    if (box.xmin <= b.xmin && box.xmax >= b.xmax && box.ymin <= b.ymin && box.ymax >= b.ymax)
        return cellAt(s, index, 0, 0, 0);
    // A box wholly outside the bounds has no cell, whereas one that only partly sticks out is
    // clamped and filed by the part within.
    if (box.xmax < b.xmin || box.xmin > b.xmax || box.ymax < b.ymin || box.ymin > b.ymax)
        return nullptr;
    for (int level = kSpatLevels - 1; level >= 1; --level) {
        if (!levelUsable(s, index, level))
            continue;
        int c0, r0, c1, r1;
        slotOf(s, index, level, box.xmin, box.ymin, &c0, &r0);
        slotOf(s, index, level, box.xmax, box.ymax, &c1, &r1);
        // The four corners share a cell exactly when the two opposite ones do.
        if (c0 == c1 && r0 == r1)
            return cellAt(s, index, level, c0, r0);
    }
    // Reached when the box crosses a dividing line on every usable level, for instance the middle
    // of the bounds.
    return cellAt(s, index, 0, 0, 0);
}

// The items go to the shared free list, so pointers to them must not be used afterwards. Bounds
// and cell blocks stay as they are.
void emptyIndex(SpatialIndex& s, int index)
{
    for (int level = 0; level < kSpatLevels; ++level)
        for (int c = 0; c < sideOf(level); ++c)
            for (int r = 0; r < sideOf(level); ++r)
                SelList_Clear(&cellAt(s, index, level, c, r)->objects);
}

// The first cell holding items in the search rectangle of a level, from (column, row) on in row
// order; `after` skips that cell itself.
SpatialCell* scanLevel(SpatialIndex& s, int index, int level, const Box& box, int column, int row, bool after)
{
    int c0, r0, c1, r1;
    slotOf(s, index, level, box.xmin, box.ymin, &c0, &r0);
    slotOf(s, index, level, box.xmax, box.ymax, &c1, &r1);
    for (int r = row; r <= r1; ++r) {
        // Only the first row resumes at the given column; later rows start at the left edge of the
        // rectangle. From column 2, row 1, with columns 1 to 3 to search, the order is 3 in row 1,
        // then 1, 2, 3 in row 2.
        int first = r == row ? column + (after ? 1 : 0) : c0;
        for (int c = first; c <= c1; ++c) {
            SpatialCell* cell = cellAt(s, index, level, c, r);
            if (cell->objects.first)
                return cell;
        }
    }
    return nullptr;
}

// Goes on from the cursor cell (excluded) through its level and then every coarser level.
SelItem* searchFrom(SpatialIndex& s, int index, const Box& box, SpatialCell** cursor)
{
    // Coarser levels must be searched too, because items that cross cell edges are filed there.
    // The cursor becomes null when nothing is left, which ends the caller's loop.
    int level = (*cursor)->level;
    SpatialCell* found = scanLevel(s, index, level, box, (*cursor)->column, (*cursor)->row, true);
    while (!found && --level >= 0) {
        if (!levelUsable(s, index, level))
            continue;
        int c0, r0;
        slotOf(s, index, level, box.xmin, box.ymin, &c0, &r0);
        found = scanLevel(s, index, level, box, c0, r0, false);
    }
    *cursor = found;
    return found ? found->objects.first : nullptr;
}

// Gives the low corner's cell on the finest usable level, the first one in scan order, so that a
// scan resumed after it covers the rest of the rectangle.
SpatialCell* startCell(SpatialIndex& s, int index, const Box& box)
{
    for (int level = kSpatLevels - 1; level > 0; --level) {
        if (levelUsable(s, index, level)) {
            int c, r;
            slotOf(s, index, level, box.xmin, box.ymin, &c, &r);
            return cellAt(s, index, level, c, r);
        }
    }
    return cellAt(s, index, 0, 0, 0);
}

// Frees the level blocks that exist and the record; the cells' items go to the free list first.
void freeIndex(SpatialIndex* s)
{
    // Blocks are allocated from level 0 upwards and creation stops at the first failure, so a
    // present last level means the cells have been set up. After a partial allocation they hold no
    // valid lists and must not be emptied.
    if (s->levels[0] && s->levels[kSpatLevels - 1])
        for (int i = 0; i < kSpatIndexes; ++i)
            emptyIndex(*s, i);
    for (int level = 0; level < kSpatLevels; ++level)
        if (s->levels[level])
            Mem_FreeSystem(s->levels[level], blockSize(level));
    Mem_FreeSystem(s, static_cast<int>(sizeof(SpatialIndex)));
}

SpatialIndex* newIndex()
{
    auto* s = static_cast<SpatialIndex*>(Mem_AllocSystem(static_cast<int>(sizeof(SpatialIndex))));
    if (!s)
        return nullptr;
    *s = SpatialIndex{};
    for (int level = 0; level < kSpatLevels; ++level) {
        s->levels[level] = static_cast<SpatialCell*>(Mem_AllocSystem(blockSize(level)));
        if (!s->levels[level]) {
            freeIndex(s);
            return nullptr;
        }
    }
    // Each cell records its own level, column and row, since a search resumes from nothing but the
    // cursor cell.
    for (int level = 0; level < kSpatLevels; ++level)
        for (int i = 0; i < kSpatIndexes; ++i)
            for (int c = 0; c < sideOf(level); ++c)
                for (int r = 0; r < sideOf(level); ++r)
                    *cellAt(*s, i, level, c, r) = SpatialCell{{nullptr, nullptr}, static_cast<uint8_t>(i),
                                                              static_cast<uint8_t>(level), static_cast<uint8_t>(c),
                                                              static_cast<uint8_t>(r), Box{0, 0, 0, 0}};
    return s;
}

void serviceConstruct(Workspace* w) { Spat_Init(w); }

// Empties both indexes but keeps their bounds, so items can be filed again without setting them
// anew.
void serviceClear(Workspace* w)
{
    if (SpatialIndex* s = w->spatialIndex)
        for (int i = 0; i < kSpatIndexes; ++i)
            emptyIndex(*s, i);
}

void serviceDestroy(Workspace* w) { Spat_Term(w); }

} // namespace

// Calling it again keeps the existing index and its items. After a failed allocation the pointer
// stays null and the other calls find no index.
int Spat_Init(Workspace* w)
{
    if (!w)
        return 0;
    if (!w->spatialIndex)
        w->spatialIndex = newIndex();
    return w->spatialIndex ? 1 : 0;
}

void Spat_Term(Workspace* w)
{
    if (!w || !w->spatialIndex)
        return;
    freeIndex(w->spatialIndex);
    w->spatialIndex = nullptr;
}

int Spat_IsAvailable(const Workspace* w) { return w && w->spatialIndex ? 1 : 0; }

// The corners come as xmin, ymax, xmax, ymin, the order of Box; all calls here that take a box
// share it.
void Spat_SetBounds(Workspace* w, int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    SpatialIndex* s = indexOf(w, index);
    if (!s)
        return;
    cellAt(*s, index, 0, 0, 0)->box = Box{xmin, ymax, xmax, ymin};
    // A cell is derived from the bounds, so items filed under the old ones could no longer be
    // found. They are dropped, and the caller has to insert its objects again.
    emptyIndex(*s, index);
}

void Spat_Clear(Workspace* w, int index)
{
    if (SpatialIndex* s = indexOf(w, index))
        emptyIndex(*s, index);
}

// On 1 the item belongs to the index and must not sit in another list. On 0 it stays with the
// caller, who has to release it.
int Spat_Insert(Workspace* w, int index, SelItem* item, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    SpatialIndex* s = indexOf(w, index);
    if (!s || !item)
        return 0;
    SpatialCell* cell = cellOfBox(*s, index, Box{xmin, ymax, xmax, ymin});
    if (!cell)
        return 0;
    SelList_Append(&cell->objects, item);
    return 1;
}

// Files a copy, so the caller keeps its own item. It fails when the object has no extents or lies
// outside the bounds.
int Spat_InsertObject(Workspace* w, int index, const SelItem* item)
{
    Box box;
    if (!indexOf(w, index) || !SelList_ItemExtents(w, item, &box))
        return 0;
    SelItem* copy = SelList_CopyItem(item);
    if (Spat_Insert(w, index, copy, box.xmin, box.ymax, box.xmax, box.ymin))
        return 1;
    SelList_ReleaseItem(copy);
    return 0;
}

// Finds the cell from the object's present extents, so call it before the object is moved or
// resized; afterwards the search may look in another cell and return null. The item returned is
// unlinked and is the caller's to release.
SelItem* Spat_RemoveObject(Workspace* w, int index, const SelItem* item)
{
    Box box;
    SpatialIndex* s = indexOf(w, index);
    if (!s || !SelList_ItemExtents(w, item, &box))
        return nullptr;
    SpatialCell* cell = cellOfBox(*s, index, box);
    for (SelItem* i = cell ? cell->objects.first : nullptr; i; i = i->next) {
        if (SelList_ItemsEqual(i, item)) {
            SelList_Unlink(&cell->objects, i);
            return i;
        }
    }
    return nullptr;
}

// Returns candidates only: whole cells are handed out and their items are not tested against the
// box, so the caller has to check each one. Even a box outside the bounds can yield items, as it
// is clamped to the edge cells.
SelItem* Spat_FirstInBox(Workspace* w, int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin,
                         SpatialCell** cursor)
{
    if (!cursor)
        return nullptr;
    *cursor = nullptr;
    SpatialIndex* s = indexOf(w, index);
    if (!s)
        return nullptr;
    Box box{xmin, ymax, xmax, ymin};
    SpatialCell* cell = startCell(*s, index, box);
    *cursor = cell;
    if (cell->objects.first)
        return cell->objects.first;
    return searchFrom(*s, index, box, cursor);
}

// Pass the same index and box as in the first call, because the cells to visit are recomputed each
// time.
SelItem* Spat_NextInBox(Workspace* w, int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin,
                        const SelItem* previous, SpatialCell** cursor)
{
    SpatialIndex* s = indexOf(w, index);
    if (!cursor || !*cursor || !s)
        return nullptr;
    // The previous item must still be linked in the cursor cell. Once unlinked its next is null,
    // and the rest of that cell would be passed over.
    if (previous && previous->next)
        return previous->next;
    return searchFrom(*s, index, Box{xmin, ymax, xmax, ymin}, cursor);
}

SpatialCell* Spat_Cell(Workspace* w, int index, int level, int column, int row)
{
    SpatialIndex* s = indexOf(w, index);
    if (!s || level < 0 || level >= kSpatLevels)
        return nullptr;
    int side = sideOf(level);
    if (column < 0 || column >= side || row < 0 || row >= side)
        return nullptr;
    return cellAt(*s, index, level, column, row);
}

// Ties the index to the workspace's life: built on construct, emptied on clear, freed on destroy.
void Spat_RegisterService()
{
    Ws_RegisterService(kWsServiceSpatialIndex, WsService{serviceConstruct, serviceClear, serviceDestroy});
}
