// The database's queries over all layers and record types, and its two sketch lists.
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_intnode.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_layer.h"

namespace {

// The distance at which GetNearPoly takes a figure as near enough and ends its search.
constexpr int32_t kOneMil = 38'100;

// Visits every (layer number, covering layer, type) the filter lets through, until visit answers
// false. The cells point at the walk's own counters while it runs.
template <class F>
void walkScanners(const DBS_Database& db, SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, F visit)
{
    // The filter is passed no position; it can follow the walk only through the two cells. Both
    // counters are locals of this call, so nothing may read through the cells once the walk is
    // over.
    int32_t number = 0, type = 0;
    if (layerCell)
        *layerCell = &number;
    if (typeCell)
        *typeCell = &type;
    for (number = 0; number < db.GetLayerCount(); ++number) {
        DBL_MultiLayer* stack = db.GetLayerStackTable(number);
        if (!stack)
            continue;
        for (DBL_Layer* layer : stack->GetCoveringLayers())
            for (type = 0; type < db.GetCtlCount(); ++type) {
                // Asked in the innermost loop, after number and type are set, so that the answer
                // belongs to exactly this layer and type.
                if (filter && !filter->IsTrue(0))
                    continue;
                SDB_Scanner* scanner = layer->GetScanner(type);
                // The return leaves all three loops at once: one false answer ends the whole walk,
                // not just this layer. A type without a scanner is passed over.
                if (scanner && !visit(scanner, number, type))
                    return;
            }
    }
}

} // namespace

int32_t DBS_Database::ClipAreaCross(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                                    CVC_Array& items, int clipFlag)
{
    // The clip flag is the query's own: no other query sees it.
    items.Init(sizeof(ODB_PolyCrossIter), 4096);
    walkScanners(*this, filter, layerCell, typeCell, [&](SDB_Scanner* scanner, int32_t, int32_t) {
        scanner->ClipAreaCross(box, items, clipFlag);
        // Always true, so no scanner is left out and the hits of all of them gather in one array.
        return true;
    });
    return items.GetCount();
}

int32_t DBS_Database::ClipAreaWindow(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                                     CVC_Array& items)
{
    // Sets the element size before a scanner adds its hits; the answer is the array's count after
    // the walk.
    items.Init(sizeof(ODB_PolyCrossIter), 4096);
    walkScanners(*this, filter, layerCell, typeCell, [&](SDB_Scanner* scanner, int32_t, int32_t) {
        scanner->ClipAreaWindow(box, items);
        return true;
    });
    return items.GetCount();
}

int DBS_Database::ClipSegment(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                              ODB_PolyCrossIter* it)
{
    int found = 0;
    walkScanners(*this, filter, layerCell, typeCell, [&](SDB_Scanner* scanner, int32_t, int32_t) {
        found = scanner->ClipSegment(box, it);
        // A hit answers false and stops the walk, so the iterator keeps the first hit in order of
        // layer number, covering layer and type.
        return !found;
    });
    return found;
}

int DBS_Database::ClipCorner(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                             ODB_PolyCrossIter* it)
{
    int found = 0;
    walkScanners(*this, filter, layerCell, typeCell, [&](SDB_Scanner* scanner, int32_t, int32_t) {
        found = scanner->ClipCorner(box, it);
        return !found;
    });
    return found;
}

int DBS_Database::GetNearPoly(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Point& point,
                              int32_t distance, ODB_PolyCrossIter* it, int32_t* layer, int32_t* type,
                              SYS_Point* nearest, int32_t* found)
{
    // working goes into each scanner as the search distance and is read back as the distance of
    // the figure found. It is not reset between scanners, so each starts from what the one before
    // left there.
    int32_t best = kSysNoCoord, working = distance, bestLayer = 0, bestType = 0;
    DBD_GeomHdr* bestGeometry = nullptr;
    SYS_Point bestPoint;
    walkScanners(*this, filter, layerCell, typeCell, [&](SDB_Scanner* scanner, int32_t number, int32_t t) {
        // A figure within kOneMil ends the search, so the answer need not be the nearest of all: a
        // hit at 30,000 on an early layer is kept though a later layer may hold one at 10,000.
        if (bestGeometry && best <= kOneMil)
            return false;
        SYS_Point near;
        // The comparison is strict, so of two figures at the same distance the one visited first
        // stays.
        if (DBD_GeomHdr* h = scanner->GetNearPoly(point, &near, &working); h && working < best) {
            bestGeometry = h, best = working, bestLayer = number, bestType = t, bestPoint = near;
        }
        return true;
    });
    // The outputs are written only past this point, and each may be null. After an answer of 0 the
    // caller's variables are as they were.
    if (!bestGeometry)
        return 0;
    if (it)
        *it = ODB_PolyGeomIter(bestGeometry->node);
    if (layer)
        *layer = bestLayer;
    if (type)
        *type = bestType;
    if (nearest)
        *nearest = bestPoint;
    if (found)
        *found = best;
    return 1;
}

int DBS_Database::GetQueryInfo(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Point& point,
                               int32_t distance, int, SYS_String* text)
{
    ODB_PolyCrossIter it;
    if (!GetNearPoly(filter, layerCell, typeCell, point, distance, &it, nullptr, nullptr, nullptr, nullptr))
        return 0;
    ODB_Container container;
    // A figure that belongs to no valid container has nothing to tell, so the query answers 0 even
    // though a figure was near.
    if (!it.GetParent()->GetParentContainer(&container) || !container.IsValid())
        return 0;
    if (!container->GetQueryInfo(text))
        return 0;
    // A container that carries the bit already is left alone: the text is filled, and nothing is
    // unlit or redrawn. Otherwise the others are unlit first, since doing it after ProcessGraFlag
    // could take the new mark away again.
    if (container->ProcessGetGraFlag(-3) & 0x8000)
        return 1;
    UnlightAll(1);
    container->ProcessGraFlag(0x8000, 1, -3);
    container->ProcessRedraw(-3, nullptr);
    return 1;
}

int DBS_Database::GetContainerByName(const SYS_String& title, const SYS_String& name, ODB_Container* container)
{
    // The first controller whose title matches decides. Its answer is returned even when it is 0,
    // and no later controller is asked.
    for (int32_t type = 0; type < GetCtlCount(); ++type)
        if (DBC_Ctl* ctl = GetCtl(type); ctl && ctl->GetTypeTitle() == title)
            return ctl->GetContainer(name, container);
    return 0;
}

void DBS_Database::AddSketch(DBD_GeomHdr* header)
{
    if (!header)
        return;
    // Both sketch lists link through the header's own prev and next, so it can be on one of them
    // at a time. A header alone on its list has neither link, which is why IsSketch() is asked
    // too.
    if (header->prev || header->next || header->IsSketch())
        RemoveSketch(header);
    sketch_.AddHeadGeom(header);
    // The flag records which list holds the header; RemoveSketch goes by it.
    header->flags |= DBD_GeomHdr::kSketch;
}

void DBS_Database::AddXORSketch(DBD_GeomHdr* header)
{
    if (!header)
        return;
    if (header->prev || header->next || header->IsSketch())
        RemoveSketch(header);
    xorSketch_.AddHeadGeom(header);
    header->flags |= DBD_GeomHdr::kXorSketch;
}

void DBS_Database::RemoveSketch(DBD_GeomHdr* header)
{
    if (!header)
        return;
    // Only the flags choose the list. A header with neither flag is not unlinked from anything, so
    // the flags and the lists must change together.
    if (header->flags & DBD_GeomHdr::kSketch)
        sketch_.RemoveGeom(header);
    else if (header->flags & DBD_GeomHdr::kXorSketch)
        xorSketch_.RemoveGeom(header);
    header->flags &= ~(DBD_GeomHdr::kSketch | DBD_GeomHdr::kXorSketch);
}

DBD_GeomHdr* DBS_Database::GetNextSketch(DBD_GeomHdr* header) const
{
    // A null header starts the walk at the list's first entry.
    return header ? Db_To<DBD_GeomHdr>(header->next) : sketch_.GetFirst();
}

DBD_GeomHdr* DBS_Database::GetNextXORSketch(DBD_GeomHdr* header) const
{
    return header ? Db_To<DBD_GeomHdr>(header->next) : xorSketch_.GetFirst();
}
