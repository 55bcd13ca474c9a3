// The spatial bucket index: cells on four levels per index, filing and candidate search.
#include "model/spat_index.h"

#include "core/mem_alloc.h"
#include "model/workspace.h"

namespace {

SpatialCell* g_levels[kSpatLevels] = {};

int sideOf(int level) { return 1 << level; }
int blockSize(int level) { return static_cast<int>(sizeof(SpatialCell)) * kSpatIndexes * sideOf(level) * sideOf(level); }

SpatialCell* cellAt(int index, int level, int column, int row)
{
    int side = sideOf(level);
    return &g_levels[level][(index * side + column) * side + row];
}

const Box& boundsOf(int index) { return cellAt(index, 0, 0, 0)->box; }

bool validIndex(int index) { return index >= 0 && index < kSpatIndexes && g_levels[0]; }

// The cell size of a level on one axis; 0 when the bounds are narrower than 2^level units, and
// then the level has no cells of its own.
int64_t cellSpan(int32_t low, int32_t high, int level) { return (int64_t{high} - low) >> level; }

bool levelUsable(int index, int level)
{
    const Box& b = boundsOf(index);
    return level == 0 || (cellSpan(b.xmin, b.xmax, level) > 0 && cellSpan(b.ymin, b.ymax, level) > 0);
}

int32_t clampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

int slot(int32_t v, int32_t low, int32_t high, int level)
{
    int64_t span = cellSpan(low, high, level);
    int64_t n = span > 0 ? (int64_t{clampTo(v, low, high)} - low) / span : 0;
    int last = sideOf(level) - 1;
    return n > last ? last : static_cast<int>(n);
}

// The column and row of a point at a usable level.
void slotOf(int index, int level, int32_t x, int32_t y, int* column, int* row)
{
    const Box& b = boundsOf(index);
    *column = slot(x, b.xmin, b.xmax, level);
    *row = slot(y, b.ymin, b.ymax, level);
}

SpatialCell* cellOfBox(int index, const Box& box)
{
    const Box& b = boundsOf(index);
    if (box.xmin <= b.xmin && box.xmax >= b.xmax && box.ymin <= b.ymin && box.ymax >= b.ymax)
        return cellAt(index, 0, 0, 0);
    if (box.xmax < b.xmin || box.xmin > b.xmax || box.ymax < b.ymin || box.ymin > b.ymax)
        return nullptr;
    for (int level = kSpatLevels - 1; level >= 1; --level) {
        if (!levelUsable(index, level))
            continue;
        int c0, r0, c1, r1;
        slotOf(index, level, box.xmin, box.ymin, &c0, &r0);
        slotOf(index, level, box.xmax, box.ymax, &c1, &r1);
        // The four corners share a cell exactly when the two opposite ones do.
        if (c0 == c1 && r0 == r1)
            return cellAt(index, level, c0, r0);
    }
    return cellAt(index, 0, 0, 0);
}

void emptyIndex(int index)
{
    for (int level = 0; level < kSpatLevels; ++level)
        for (int c = 0; c < sideOf(level); ++c)
            for (int r = 0; r < sideOf(level); ++r)
                Sel_Clear(&cellAt(index, level, c, r)->objects);
}

// The first cell holding items in the search rectangle of a level, from (column, row) on in row
// order; `after` skips that cell itself.
SpatialCell* scanLevel(int index, int level, const Box& box, int column, int row, bool after)
{
    int c0, r0, c1, r1;
    slotOf(index, level, box.xmin, box.ymin, &c0, &r0);
    slotOf(index, level, box.xmax, box.ymax, &c1, &r1);
    for (int r = row; r <= r1; ++r) {
        int first = r == row ? column + (after ? 1 : 0) : c0;
        for (int c = first; c <= c1; ++c) {
            SpatialCell* cell = cellAt(index, level, c, r);
            if (cell->objects.first)
                return cell;
        }
    }
    return nullptr;
}

// Goes on from the cursor cell (excluded) through its level and then every coarser level.
SelItem* searchFrom(int index, const Box& box, SpatialCell** cursor)
{
    int level = (*cursor)->level;
    SpatialCell* found = scanLevel(index, level, box, (*cursor)->column, (*cursor)->row, true);
    while (!found && --level >= 0) {
        if (!levelUsable(index, level))
            continue;
        int c0, r0;
        slotOf(index, level, box.xmin, box.ymin, &c0, &r0);
        found = scanLevel(index, level, box, c0, r0, false);
    }
    *cursor = found;
    return found ? found->objects.first : nullptr;
}

SpatialCell* startCell(int index, const Box& box)
{
    for (int level = kSpatLevels - 1; level > 0; --level) {
        if (levelUsable(index, level)) {
            int c, r;
            slotOf(index, level, box.xmin, box.ymin, &c, &r);
            return cellAt(index, level, c, r);
        }
    }
    return cellAt(index, 0, 0, 0);
}

void serviceConstruct(Workspace*) { Spat_Init(); }

void serviceClear(Workspace*)
{
    if (g_levels[0])
        for (int i = 0; i < kSpatIndexes; ++i)
            emptyIndex(i);
}

void serviceDestroy(Workspace*) { Spat_Term(); }

} // namespace

int Spat_Init()
{
    if (g_levels[0])
        return 1;
    for (int level = 0; level < kSpatLevels; ++level) {
        g_levels[level] = static_cast<SpatialCell*>(Mem_AllocSystem(blockSize(level)));
        if (!g_levels[level]) {
            Spat_Term();
            return 0;
        }
    }
    for (int level = 0; level < kSpatLevels; ++level)
        for (int i = 0; i < kSpatIndexes; ++i)
            for (int c = 0; c < sideOf(level); ++c)
                for (int r = 0; r < sideOf(level); ++r)
                    *cellAt(i, level, c, r) = SpatialCell{{nullptr, nullptr}, static_cast<uint8_t>(i),
                                                          static_cast<uint8_t>(level), static_cast<uint8_t>(c),
                                                          static_cast<uint8_t>(r), Box{0, 0, 0, 0}};
    return 1;
}

void Spat_Term()
{
    if (g_levels[0] && g_levels[kSpatLevels - 1])
        for (int i = 0; i < kSpatIndexes; ++i)
            emptyIndex(i);
    for (int level = 0; level < kSpatLevels; ++level) {
        if (g_levels[level])
            Mem_FreeSystem(g_levels[level], blockSize(level));
        g_levels[level] = nullptr;
    }
}

int Spat_IsAvailable() { return g_levels[0] ? 1 : 0; }

void Spat_SetBounds(int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (!validIndex(index))
        return;
    cellAt(index, 0, 0, 0)->box = Box{xmin, ymax, xmax, ymin};
    emptyIndex(index);
}

void Spat_Clear(int index)
{
    if (validIndex(index))
        emptyIndex(index);
}

int Spat_Insert(int index, SelItem* item, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (!validIndex(index) || !item)
        return 0;
    SpatialCell* cell = cellOfBox(index, Box{xmin, ymax, xmax, ymin});
    if (!cell)
        return 0;
    Sel_Append(&cell->objects, item);
    return 1;
}

int Spat_InsertObject(Workspace* w, int index, const SelItem* item)
{
    Box box;
    if (!validIndex(index) || !Sel_ItemExtents(w, item, &box))
        return 0;
    SelItem* copy = Sel_CopyItem(item);
    if (Spat_Insert(index, copy, box.xmin, box.ymax, box.xmax, box.ymin))
        return 1;
    Sel_ReleaseItem(copy);
    return 0;
}

SelItem* Spat_RemoveObject(Workspace* w, int index, const SelItem* item)
{
    Box box;
    if (!validIndex(index) || !Sel_ItemExtents(w, item, &box))
        return nullptr;
    SpatialCell* cell = cellOfBox(index, box);
    for (SelItem* i = cell ? cell->objects.first : nullptr; i; i = i->next) {
        if (Sel_ItemsEqual(i, item)) {
            Sel_Unlink(&cell->objects, i);
            return i;
        }
    }
    return nullptr;
}

SelItem* Spat_FirstInBox(int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, SpatialCell** cursor)
{
    if (!cursor)
        return nullptr;
    *cursor = nullptr;
    if (!validIndex(index))
        return nullptr;
    Box box{xmin, ymax, xmax, ymin};
    SpatialCell* cell = startCell(index, box);
    *cursor = cell;
    if (cell->objects.first)
        return cell->objects.first;
    return searchFrom(index, box, cursor);
}

SelItem* Spat_NextInBox(int index, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, const SelItem* previous,
                        SpatialCell** cursor)
{
    if (!cursor || !*cursor || !validIndex(index))
        return nullptr;
    if (previous && previous->next)
        return previous->next;
    return searchFrom(index, Box{xmin, ymax, xmax, ymin}, cursor);
}

SpatialCell* Spat_Cell(int index, int level, int column, int row)
{
    if (!validIndex(index) || level < 0 || level >= kSpatLevels)
        return nullptr;
    int side = sideOf(level);
    if (column < 0 || column >= side || row < 0 || row >= side)
        return nullptr;
    return cellAt(index, level, column, row);
}

void Spat_RegisterService()
{
    Ws_RegisterService(kWsSlotSpatialIndex, WsService{serviceConstruct, serviceClear, serviceDestroy});
}
