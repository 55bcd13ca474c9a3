/*
 * Connects the check engine to the analysis database: polygons of a layer go in as engine input,
 * and the polygons found come back as analysis objects or composite layer lists. A Find call
 * stores the result layer and a writer, then starts the engine, whose hooks gather the input
 * through the SetRegion methods. WriteErrors releases that input and hands the results to the
 * stored writer, while WriteObjects uses the same writers on a caller's list. Layer, writer and
 * lists are shared members, so one run must finish before another starts.
 */
#include "chekra/chk_section.h"

#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

DBC_ObjCtlCore* controllerOf(DBS_Database* db, int32_t type)
{
    return db ? static_cast<DBC_ObjCtlCore*>(db->GetCtl(type)) : nullptr;
}

// A group becomes its polygon list, the emptied group headers deleted.
DBD_GeomHdr* flatten(DBD_GeomHdr* list)
{
    if (!list || list->node.kind != SGN_GROUP)
        return list;
    DBD_GeomHdr* out = CreateGeomList(DB_GeomGroup::Of(list));
    DB_GeomGroup::Of(list)->Delete();
    return out;
}

// Deletes the temporary group that GroupVoids put round polygons of a list, leaving the polygons.
void dissolve(DBD_GeomHdr* shell)
{
    if (!shell || shell->node.kind != SGN_GROUP)
        return;
    DB_GeomGroup* top = DB_GeomGroup::Of(shell);
    // Items are taken out from the last down, so the indexes still to be visited stay valid. A
    // nested group is emptied before it is deleted, which keeps its polygons out of that deletion.
    for (int32_t i = top->GetItmCount() - 1; i >= 0; --i) {
        if (auto* sub = Db_To<DB_GeomGroup>(top->Item(i).group)) {
            while (sub->GetItmCount() > 0)
                sub->ExcludeItm(sub->GetItmCount() - 1);
            top->ExcludeItm(i);
            sub->Delete();
        } else {
            top->ExcludeItm(i);
        }
    }
    top->Delete();
}

SYS_Box extentOf(DBD_GeomHdr* g)
{
    SYS_Box box;
    PolyListIter().GetGeomExtents(box, g);
    return box;
}

SYS_Box listExtent(DBD_GeomHdr* list)
{
    SYS_Box box;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        box.Combine(extentOf(g));
    return box;
}

// Overlap with strict comparisons: boxes that only touch do not overlap.
bool overlaps(const SYS_Box& a, const SYS_Box& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Inclusive comparisons: a box equal to the extent contains it, so such a region takes the whole
// list without a test per polygon.
bool contains(const SYS_Box& outer, const SYS_Box& inner)
{
    return outer.x0 <= inner.x0 && inner.x1 <= outer.x1 && outer.y0 <= inner.y0 && inner.y1 <= outer.y1;
}

// Moves a handle along the type's object list to the next selected record, going no further than
// the selection bound. An empty handle starts at the first record. With A and C selected, B not,
// and C the bound, successive calls give A, then C, then an empty handle and 0.
template <class H>
int nextSelected(DBS_Database* db, H* handle)
{
    DBC_ObjCtlCore* ctl = controllerOf(db, handle->GetType());
    DB_QUARN_Record* result = nullptr;
    if (ctl && ctl->GetSelectedCount(0) && ctl->GetSelectedCount(1)) {
        DB_QUARN_Record* bound = ctl->GetSelectionBound();
        DB_QUARN_Record* at = handle->GetRecord();
        if (at != bound) {
            at = at ? at->GetNext() : static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader());
            for (; at; at = at->GetNext()) {
                if (at->flags & kGraSelected) {
                    result = at;
                    break;
                }
                if (at == bound)
                    break;
            }
        }
    }
    handle->Attach(result);
    return handle->IsValid();
}

} // namespace

// ---- controllers and selection ----

void QUARN_Section::ConstructControllers()
{
    const auto drc = SDB_DRCType(0);
    const auto io = SDB_IOType(0);
    const auto scan = SDB_ScanType(1);
    // The pointers are dropped because the controllers are entered into the database, where
    // DestructControllers finds them by type.
    new DBC_QUARN_CopperCtl(scan, drc, io);
    new DBC_QUARN_MaskCtl(scan, drc, io);
    new DBC_QUARN_ThermalTemplateCtl(SDB_ScanType(0), drc, io);
    new DBC_QUARN_ThermalCtl(scan, drc, io);
    new DBC_QUARN_AcidTrapCtl(scan, drc, io);
    new DBC_QUARN_SliverCtl(scan, drc, io);
    new DBC_QUARN_SolderBridgeCtl(scan, drc, io);
    new DBC_QUARN_StarvedThermalCtl(scan, drc, io);
    new DBC_QUARN_PinHoleCtl(scan, drc, io);
}

void QUARN_Section::DestructControllers()
{
    for (int32_t type = 1; type <= 9; ++type)
        if (DBS_Database* db = GetDB())
            delete db->GetCtl(type);
}

int QUARN_Section::GetNextSelected(ODB_QUARN_Copper* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_Mask* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_ThermalTemplate* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_Thermal* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_AcidTrap* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_Sliver* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_SolderBridge* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_StarvedThermal* h) { return nextSelected(GetDB(), h); }
int QUARN_Section::GetNextSelected(ODB_QUARN_PinHole* h) { return nextSelected(GetDB(), h); }

QUARN_Section* QUARN_Section::OfDefaultDB()
{
    auto* host = dynamic_cast<ChkSectionHost*>(SDB::default_db);
    return host ? &host->GetSection() : nullptr;
}

// ---- check runs ----

int32_t QUARN_Section::FindAcidTraps(int32_t layer, SYS_Box box, int32_t size, int32_t angle)
{
    // The layer and the writer are set before the engine starts because WriteErrors reads both
    // when the results arrive.
    ResultLayer = layer;
    ErrorWriter = &QUARN_Section::WriteAcidTrapError;
    return QUARN_Check::FindAcidTraps(layer, &box, size, angle);
}

int32_t QUARN_Section::FindSlivers(int32_t layer, SYS_Box box, int32_t size)
{
    ResultLayer = layer;
    ErrorWriter = &QUARN_Section::WriteSliverError;
    return QUARN_Check::FindSlivers(layer, &box, size);
}

int32_t QUARN_Section::FindSolderBridges(int32_t copperLayer, int32_t maskLayer, SYS_Box box, int32_t size)
{
    ResultLayer = copperLayer;
    ErrorWriter = &QUARN_Section::WriteSolderBridgeError;
    return QUARN_Check::FindSolderBridges(copperLayer, maskLayer, &box, size);
}

int32_t QUARN_Section::FindStarvedThermals(int32_t layer, SYS_Box box, int32_t minTies)
{
    ResultLayer = layer;
    ErrorWriter = &QUARN_Section::WriteStarvedThermalError;
    return QUARN_Check::FindStarvedThermals(layer, &box, minTies);
}

int32_t QUARN_Section::FindPinHoles(int32_t layer, SYS_Box box, int32_t size)
{
    ResultLayer = layer;
    ErrorWriter = &QUARN_Section::WritePinHoleError;
    return QUARN_Check::FindPinHoles(layer, &box, size, 0);
}

// ---- hooks ----

DBD_GeomHdr* QUARN_Section::SetRegionInt(int32_t layer, SYS_Box* box, int32_t type, int32_t expansion)
{
    int negative = 0;
    if (layer >= 0)
        negative = IsNegativeLayer(layer);
    NegativeLayer = negative;
    DBD_GeomHdr* list = GetFirstGeom(layer, type);
    if (!list)
        return nullptr;
    SYS_Box extent = listExtent(list);
    // Polygons are tested singly only when the box cuts through the extent; a box that holds it
    // all, or no box, takes every polygon.
    bool some = box && overlaps(*box, extent) && !contains(*box, extent);
    if (box && !overlaps(*box, extent)) {
        NegativeLayer = 0;
        return nullptr;
    }
    AreaCalc.SetInput(1, 1, 1);
    AreaCalc.SetInput(0, 0, 1);
    int added = 0;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        if (some && !overlaps(*box, extentOf(g)))
            continue;
        int32_t half = g->data ? g->GetWidth() / 2 : 0;
        // Half the line width takes the sign of the expansion: with width 10, expansions of 0, 20
        // and -20 give offsets of 5, 25 and -25.
        int32_t offset = expansion == 0 ? half : expansion > 0 ? expansion + half : expansion - half;
        AreaCalc.AddPolygon(g, offset, 0, 0);
        ++added;
    }
    if (!added)
        return nullptr;
    if (negative) {
        InverseArea(AreaCalc.tempList);
        AreaCalc.SetInput(0, 1, 1);
    }
    AreaCalc.CrossArea();
    // The result now belongs to the caller, so the member is nulled to keep the calculator from
    // holding it as well. Freeing tempList and restoring the input setting readies the calculator
    // for the next region.
    DBD_GeomHdr* result = AreaCalc.resultList;
    AreaCalc.resultList = nullptr;
    AreaCalc.tempList = SGU_ListDelete(AreaCalc.tempList);
    AreaCalc.SetInput(0, 0, 1);
    return result;
}

int QUARN_Section::SetRegion(int32_t layer, SYS_Box* box)
{
    // The section owns this list until the next SetRegion or WriteErrors. A region without
    // polygons leaves it null, and the answer is still 1.
    SGU_ListDelete(CopperList);
    CopperList = SetRegionInt(layer, box, 1, 0);
    return 1;
}

int QUARN_Section::SetMaskRegion(int32_t layer, SYS_Box* box)
{
    SGU_ListDelete(MaskList);
    MaskList = SetRegionInt(layer, box, 2, MaskExpansion);
    return 1;
}

int QUARN_Section::SetThermalRegions(int32_t layer, SYS_Box* box)
{
    // Both members only borrow the scanner's polygons, so they are cleared without deleting
    // anything. When the box is null or covers the whole extent, ThermalList takes the chain as it
    // stands; when it covers part, ThermalArray collects the overlapping polygons and the chain's
    // links stay untouched.
    ThermalArray.clear();
    ThermalList = nullptr;
    SDB_Scanner* scanner = layer >= 0 ? dbScanner(layer, 4) : nullptr; // composites hold no thermals
    DBD_GeomHdr* list = scanner ? scanner->GetFirst() : nullptr;
    if (!list)
        return 0;
    SYS_Box extent = listExtent(list);
    if (box && !overlaps(*box, extent))
        return 0;
    if (box && !contains(*box, extent)) {
        for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
            if (overlaps(*box, extentOf(g)))
                ThermalArray.push_back(g);
        return ThermalArray.empty() ? 0 : 1;
    }
    ThermalList = list;
    return 1;
}

int QUARN_Section::WriteErrors()
{
    // The copper and mask input was built for this run and is freed even when nothing was found;
    // the thermal polygons belong to the scanner and are only let go.
    CopperList = SGU_ListDelete(CopperList);
    MaskList = SGU_ListDelete(MaskList);
    ThermalList = nullptr;
    ThermalArray.clear();
    DBD_GeomHdr* results = ErrorList;
    ErrorList = nullptr;
    if (!results)
        return 0;
    int n = 0;
    if (ResultLayer < 0) {
        ComLyr* entry = lookUp(ResultLayer);
        if (!entry) {
            SGU_ListDelete(results);
            return 0;
        }
        // A composite layer keeps the result polygons themselves in place of its earlier ones. On
        // a database layer the writers store copies, so the originals are deleted at the end.
        entry->errorList = SGU_ListDelete(entry->errorList);
        entry->errorList = results;
        for (DBD_GeomHdr* g = results; g; g = SGU_ListNext(g))
            ++n;
        return n;
    }
    // Only the section's own Find operations choose a writer; an engine run called past them
    // writes nothing.
    for (DBD_GeomHdr* g = results; g && ErrorWriter; g = SGU_ListNext(g), ++n)
        (this->*ErrorWriter)(g);
    SGU_ListDelete(results);
    return n;
}

// ---- writers ----

DB_QUARN_Record* QUARN_Section::writeCopy(int32_t type, DBD_GeomHdr* geometry)
{
    DBC_ObjCtlCore* ctl = controllerOf(SDB::default_db, type);
    if (!ctl || !geometry)
        return nullptr;
    auto* record = static_cast<DB_QUARN_Record*>(ctl->OnCreateObject());
    // Undo recording comes before the geometry changes. The polygon is copied in unmoved and stays
    // with the caller.
    record->RecordModifyObject();
    const SYS_Transform identity;
    record->geom.CopyGeometry(*geometry, ResultLayer, &identity, 0);
    return record;
}

void QUARN_Section::WriteAcidTrapError(DBD_GeomHdr* poly) { writeError(5, poly); }
void QUARN_Section::WriteSliverError(DBD_GeomHdr* poly) { writeError(6, poly); }
void QUARN_Section::WriteSolderBridgeError(DBD_GeomHdr* poly) { writeError(7, poly); }
void QUARN_Section::WritePinHoleError(DBD_GeomHdr* poly) { writeError(9, poly); }

void QUARN_Section::WriteStarvedThermalError(DBD_GeomHdr* poly)
{
    // The result keeps the node link of the tie region it copies: its ring leads to the thermal.
    DB_QUARN_Thermal* thermal = nullptr;
    if (poly && poly->node.link != Db_ToAddr(&poly->node))
        if (SYS_GeomNode* owner = poly->node.GetNextRoot(SGN_OWNER)) {
            // The owner node is the geometry part inside a record, so stepping back
            // kChkGeomOffset, 20 bytes, gives the record. Its controller's type is checked because
            // an owner need not be a thermal.
            auto* record = reinterpret_cast<DB_QUARN_Record*>(reinterpret_cast<unsigned char*>(owner) - kChkGeomOffset);
            if (record->GetObjCtl() && record->GetObjCtl()->GetType() == DB_QUARN_Thermal::GetType())
                thermal = static_cast<DB_QUARN_Thermal*>(record);
        }
    DB_QUARN_Record* starved = writeCopy(DB_QUARN_StarvedThermal::GetType(), poly);
    if (starved && thermal)
        ChkStarvedRelation::Include(thermal, static_cast<DB_QUARN_StarvedThermal*>(starved));
}

void QUARN_Section::WriteOneQUARNCopper(DBD_GeomHdr* poly)
{
    DBD_GeomHdr* grouped = GroupVoids(poly);
    writeCopy(1, grouped);
    // Once the copy is made, only the temporary group is removed, because the polygon is still
    // part of the list that WriteObjects walks and deletes.
    if (grouped != poly)
        dissolve(grouped);
}

void QUARN_Section::WriteOneQUARNMask(DBD_GeomHdr* poly)
{
    DBD_GeomHdr* grouped = GroupVoids(poly);
    writeCopy(2, grouped);
    if (grouped != poly)
        dissolve(grouped);
}

int QUARN_Section::WriteObjects(int32_t layer, int32_t type, DBD_GeomHdr* list, int replace)
{
    if (layer < 0) {
        ComLyr* entry = lookUp(layer);
        list = flatten(list);
        if (!entry) {
            SGU_ListDelete(list);
            return 0;
        }
        if (type < 5) {
            // Replacing the input also drops the results found on the old polygons and clears the
            // scan before the new list goes in. Types 5 and up touch the result list alone.
            if (replace) {
                entry->polyList = SGU_ListDelete(entry->polyList);
                entry->errorList = SGU_ListDelete(entry->errorList);
                entry->ClearScan();
                entry->polyList = list;
            } else {
                entry->AddList(list);
            }
        } else {
            if (replace)
                entry->errorList = SGU_ListDelete(entry->errorList);
            entry->errorList = SGU_ListAppend(list, entry->errorList);
        }
        return 0;
    }
    if (!list)
        return 0;
    // The writers put their objects on ResultLayer, so it must be set before they run.
    ResultLayer = layer;
    // Old objects go before the new ones are written, since deleting by layer and type afterwards
    // would take both.
    if (replace)
        DeleteLayType(layer, type);
    switch (type) {
    case 1: ObjectWriter = &QUARN_Section::WriteOneQUARNCopper; break;
    case 2: ObjectWriter = &QUARN_Section::WriteOneQUARNMask; break;
    case 5: ObjectWriter = &QUARN_Section::WriteAcidTrapError; break;
    case 6: ObjectWriter = &QUARN_Section::WriteSliverError; break;
    case 7: ObjectWriter = &QUARN_Section::WriteSolderBridgeError; break;
    case 8: ObjectWriter = &QUARN_Section::WriteStarvedThermalError; break;
    case 9: ObjectWriter = &QUARN_Section::WritePinHoleError; break;
    default:
        // Types 3 and 4 have no writer: the list is still consumed and the answer is 0.
        SGU_ListDelete(flatten(list));
        return 0;
    }
    list = flatten(list);
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        if (!g->IsClockwise())
            (this->*ObjectWriter)(g);
    SGU_ListDelete(list);
    return 1;
}
