// The section's whole-layer operations: lists and scans of a type on a layer, boolean edits,
// picking, deletion, the negative flag and the text dump.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "chekra/chk_section.h"
#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra/sdb/sdb_scanner.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

// The types a layer's dump holds, in order: templates and starved thermals are left out.
constexpr int32_t kSavedTypes[] = {1, 2, 4, 5, 6, 7, 9};

// Clones the list node by node, keeping its order by appending at the tail. A node whose Copy
// returns null is skipped, so the result can be shorter than the source, and an empty list gives
// null.
DBD_GeomHdr* copies(DBD_GeomHdr* list)
{
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        DBD_GeomHdr* c = g->Copy(nullptr);
        if (!c)
            continue;
        // The copy's link is cleared before it joins the new chain, so the last copy ends the list
        // whatever link it came with.
        c->next = 0;
        if (tail)
            tail->next = Db_ToAddr(c);
        else
            head = c;
        tail = c;
    }
    return head;
}

// A negative layer is a composite and goes through the section's DeleteLayType; without a section
// nothing happens. Layer 0 and above go to Chk_DeleteAllOn, where 0 stands for every layer and not
// for the first one alone.
template <class H>
void deleteAllOf(int32_t type, int32_t layer)
{
    if (layer < 0) {
        if (QUARN_Section* section = QUARN_Section::OfDefaultDB())
            section->DeleteLayType(layer, type);
        return;
    }
    Chk_DeleteAllOn<H>(layer);
}

// A database layer gives the record its geometry; a composite layer takes the geometry into its
// input list (mask too: the list serves both) and no record is touched.
void setLayerGeometry(DBI_FixHndBase& handle, DBD_GeomHdr& geometry, int32_t layer)
{
    if (layer >= 0)
        handle.SetGeometry(geometry, layer);
    else if (QUARN_Section* section = QUARN_Section::OfDefaultDB())
        section->WriteObjects(layer, 1, &geometry, 0);
}

} // namespace

// Each lookup also stores its result in CurComLayer, a null included, so even a query on a
// composite layer changes which entry is current.
ComLyr* QUARN_Section::lookUp(int32_t layer)
{
    return CurComLayer = ComLayers.GetByLay(layer);
}

// Returns null for a missing database, a layer outside 0 to count - 1, a type outside 0 to 9 or an
// absent layer object. Callers rely on this check and make none of their own.
SDB_Scanner* QUARN_Section::dbScanner(int32_t layer, int32_t type)
{
    DBS_Database* db = GetDB();
    if (!db || layer < 0 || layer >= db->GetLayerCount() || type < 0 || type >= 10)
        return nullptr;
    DBL_Layer* prime = db->GetLayer(layer);
    return prime ? prime->GetScanner(type) : nullptr;
}

// A composite layer has just two lists: types below 5 share polyList and the others share
// errorList. Copper (1) and mask (2) therefore give the same polygons there. The head returned is
// the live list, not a copy.
DBD_GeomHdr* QUARN_Section::GetFirstGeom(int32_t layer, int32_t type)
{
    if (layer < 0) {
        ComLyr* entry = lookUp(layer);
        return entry ? (type < 5 ? entry->polyList : entry->errorList) : nullptr;
    }
    SDB_Scanner* scanner = dbScanner(layer, type);
    return scanner ? scanner->GetFirst() : nullptr;
}

SAS_Scan* QUARN_Section::GetScanner(int32_t layer, int32_t type, uint32_t)
{
    if (layer < 0) {
        ComLyr* entry = lookUp(layer);
        if (!entry)
            return nullptr;
        // The entry keeps its scan between calls; it is created on the first request even if the
        // list is still empty.
        if (!entry->scan)
            entry->scan = new SAS_Scan;
        // Loading happens only while the scan is empty. Code that changes polyList must also clear
        // the scan, as DeleteLayType does, or later queries run against the old polygons.
        if (entry->polyList && entry->scan->Geoms().empty()) {
            std::vector<SasGeom> geoms;
            // Polygons are loaded in list order because nearPoint uses a scan index as a position
            // in this list.
            for (DBD_GeomHdr* g = entry->polyList; g; g = SGU_ListNext(g))
                geoms.push_back(SasGeomOf(g));
            entry->scan->LoadSim(geoms);
        }
        return entry->scan;
    }
    SDB_Scanner* scanner = dbScanner(layer, type);
    if (!scanner)
        return nullptr;
    if (!scanner->GetScan())
        scanner->InitializeScanner(0); // made on first use, loaded by the update below
    scanner->UpdScanner();
    return scanner->GetScan();
}

int32_t QUARN_Section::GetIdAtPoint(SYS_Point& point, int32_t layer, int32_t type)
{
    // The scanner names the polygons that hold or cross the point; of those the innermost
    // outline that holds it wins: a point in a void belongs to the outline around the void, a
    // point on an island inside a void to that island.
    std::vector<DBD_GeomHdr*> near;
    if (!nearPoint(point, layer, type, near))
        return 0;
    // Take an outline of area 10000 with a void, and an island of area 100 inside the void. A
    // point on the island lies in both outlines, and the island wins with the smaller area. With
    // equal areas the one found first stays.
    DBD_GeomHdr* best = nullptr;
    double bestArea = 0;
    for (DBD_GeomHdr* g : near) {
        // Clockwise outlines are passed over, so a void can't be the answer itself. The exact
        // point test is needed because the box query also returns polygons that are merely close.
        if (g->IsClockwise() || !SGU::PtInPoly(&point, g, 0))
            continue;
        double area = std::fabs(SGU::PolyArea(g));
        if (!best || area < bestArea)
            best = g, bestArea = area;
    }
    // The id is the polygon's database address; 0 means that no outline holds the point.
    return best ? int32_t(Db_ToAddr(best)) : 0;
}

// Collects candidates only; GetIdAtPoint does the exact test. The result tells whether a query
// could be made: 1 with an empty out means nothing is near, 0 means there is no scanner or scan.
int QUARN_Section::nearPoint(const SYS_Point& point, int32_t layer, int32_t type, std::vector<DBD_GeomHdr*>& out)
{
    // The point test counts a point within its tolerance of an outline as on it: the query box
    // reaches as far.
    const int32_t reach = std::max<int32_t>(4, SGU::GetEps());
    // The box is computed in 64 bits and then clamped, so a point near the end of the range can't
    // wrap. With x = 2147483646 and a reach of 4, the right edge becomes 2147483647 instead of a
    // negative number.
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const SYS_Box at(clamp(int64_t(point.x) - reach), clamp(int64_t(point.y) - reach), clamp(int64_t(point.x) + reach),
                     clamp(int64_t(point.y) + reach));
    if (layer >= 0) {
        SDB_Scanner* scanner = dbScanner(layer, type);
        // GetScanner is called for its effect: it creates the scan if needed and brings it up to
        // date before ClipAreaCross reads it.
        if (!scanner || !GetScanner(layer, type, kPickLoad))
            return 0;
        CVC_Array items;
        items.Init(sizeof(ODB_PolyCrossIter), 16);
        scanner->ClipAreaCross(at, items, SDB_Scanner::kClipFilledWhole | SDB_Scanner::kClipClosed);
        // Several crossing items may share one parent polygon, so each parent is added once.
        for (int i = 0; i < items.GetCount(); ++i) {
            DBD_GeomHdr* g = static_cast<ODB_PolyCrossIter*>(items.GetSecPtr(i))->GetParent();
            if (g && std::find(out.begin(), out.end(), g) == out.end())
                out.push_back(g);
        }
        return 1;
    }
    SAS_Scan* scan = GetScanner(layer, type, kPickLoad);
    if (!scan)
        return 0;
    // The composite's scan holds its input list in list order.
    std::vector<DBD_GeomHdr*> loaded;
    for (DBD_GeomHdr* g = GetFirstGeom(layer, type); g; g = SGU_ListNext(g))
        loaded.push_back(g);
    if (loaded.size() != scan->Geoms().size()) { // not the list's scan: every polygon is near
        out = loaded;
        return 1;
    }
    std::vector<SasClipRun> runs;
    scan->CrossLoc(at, runs, kSasClipClosed, 1);
    // A run names its polygon by scan index, which is looked up in loaded. Indexes outside the
    // list are dropped, and a polygon with several runs is added once.
    for (const SasClipRun& r : runs) {
        if (r.geom < 0 || size_t(r.geom) >= loaded.size())
            continue;
        DBD_GeomHdr* g = loaded[size_t(r.geom)];
        if (std::find(out.begin(), out.end(), g) == out.end())
            out.push_back(g);
    }
    return 1;
}

void QUARN_Section::Merge(int32_t layer, int32_t type)
{
    WriteObjects(layer, type, QUARN_Check::Merge(GetFirstGeom(layer, type), nullptr), 1);
}

void QUARN_Section::Expand(int32_t layer, int32_t type, int32_t distance, int32_t distance2, int halfWidth)
{
    DBD_GeomHdr* list = GetFirstGeom(layer, type);
    WriteObjects(layer, type, QUARN_Check::Expand(list, distance, distance2, halfWidth), 1);
}

// Database layers are expanded for whichever type is given, composite layers for type 1 only.
void QUARN_Section::ExpandAll(int32_t type, int32_t distance, int32_t distance2, int halfWidth)
{
    DBS_Database* db = GetDB();
    for (int32_t layer = 0; db && layer < db->GetLayerCount(); ++layer)
        Expand(layer, type, distance, distance2, halfWidth);
    if (type != 1 || ComLayers.GetCount() < 2)
        return;
    // Entry 0 is skipped and entry n is addressed as layer -n: a count of 3 expands layers -1 and
    // -2. Composites without polygons are left out.
    for (int32_t n = 1; n < ComLayers.GetCount(); ++n)
        if (ComLayers.GetByLay(n)->polyList)
            Expand(-n, 1, distance, distance2, halfWidth);
}

// The type applies to the source layer only; the list being cut and rewritten is always the
// target's type 1.
void QUARN_Section::SubtractLayer(int32_t layer, int32_t source, int32_t type)
{
    DBD_GeomHdr* cut = GetFirstGeom(source, type);
    DBD_GeomHdr* copper = GetFirstGeom(layer, 1);
    WriteObjects(layer, 1, QUARN_Check::Subtract(copper, cut), 1);
}

// The source is cloned first, since a node has a single next link and can't sit in the lists of
// two layers. As in SubtractLayer, the target is always type 1.
void QUARN_Section::AddLayer(int32_t layer, int32_t source, int32_t type)
{
    WriteObjects(layer, 1, copyList(source, type), 0);
}

DBD_GeomHdr* QUARN_Section::copyList(int32_t layer, int32_t type)
{
    return copies(GetFirstGeom(layer, type));
}

// Leaves the part of the box that the existing geometry does not cover. A box from 0 to 100 over a
// layer holding one square from 20 to 40 gives the box with a square opening.
void QUARN_Section::Create(SYS_Box* box, int32_t layer, int32_t type)
{
    DBD_GeomHdr* result = nullptr;
    if (box)
        if (DB_Poly* area = BoxToPoly(*box)) {
            result = QUARN_Check::Subtract(area, GetFirstGeom(layer, type));
            // The box polygon is only an operand and is deleted once the result has been built.
            SGU_ListDelete(area);
        }
    // This runs for a null box too, and then writes a null list.
    WriteObjects(layer, type, result, 1);
}

void QUARN_Section::DeleteLayType(int32_t layer, int32_t type)
{
    if (layer < 0) {
        ComLyr* entry = lookUp(layer);
        if (!entry)
            return;
        // On a composite, deleting a type below 5 removes the errors along with the polygons and
        // clears the scan loaded from them. A type of 5 or more removes the errors and keeps the
        // polygons.
        if (type < 5) {
            entry->polyList = SGU_ListDelete(entry->polyList);
            entry->errorList = SGU_ListDelete(entry->errorList);
            entry->ClearScan();
        } else {
            entry->ClearComErrors();
        }
        return;
    }
    // Layer 0 reaches Chk_DeleteAllOn as "every layer", so type 1 on layer 0 deletes the copper of
    // the whole database.
    switch (type) {
    case 1: Chk_DeleteAllOn<ODB_QUARN_Copper>(layer); break;
    case 2: Chk_DeleteAllOn<ODB_QUARN_Mask>(layer); break;
    case 5: Chk_DeleteAllOn<ODB_QUARN_AcidTrap>(layer); break;
    case 6: Chk_DeleteAllOn<ODB_QUARN_Sliver>(layer); break;
    case 7: Chk_DeleteAllOn<ODB_QUARN_SolderBridge>(layer); break;
    case 8: Chk_DeleteAllOn<ODB_QUARN_StarvedThermal>(layer); break;
    case 9: Chk_DeleteAllOn<ODB_QUARN_PinHole>(layer); break;
    default: break; // templates and thermals are not layer geometry of their own
    }
}

void QUARN_Section::DeleteAll(int32_t layer)
{
    if (layer < 0) {
        if (ComLyr* entry = lookUp(layer))
            entry->DelAll(); // the id stays: the layer number remains valid
        return;
    }
    Chk_DeleteAllOn<ODB_QUARN_Copper>(layer);
    Chk_DeleteAllOn<ODB_QUARN_Mask>(layer);
    Chk_DeleteAllOn<ODB_QUARN_Thermal>(layer);
    Chk_DeleteAllOn<ODB_QUARN_AcidTrap>(layer);
    Chk_DeleteAllOn<ODB_QUARN_Sliver>(layer);
    Chk_DeleteAllOn<ODB_QUARN_SolderBridge>(layer);
    Chk_DeleteAllOn<ODB_QUARN_StarvedThermal>(layer);
    // Templates build their regions on layer 0 and belong to no single layer, so they go only when
    // everything is deleted.
    if (layer == 0)
        Chk_DeleteAllOn<ODB_QUARN_ThermalTemplate>(0);
}

// Composite layers and numbers out of range are ignored without a message.
void QUARN_Section::SetNegativeLayer(int32_t layer, int on)
{
    DBS_Database* db = GetDB();
    if (db && layer >= 0 && layer < db->GetLayerCount())
        if (DBL_Layer* prime = db->GetLayer(layer))
            prime->SetLayerNegative(on);
}

// Anything but an existing database layer counts as positive, and the answer is always exactly 0
// or 1.
int QUARN_Section::IsNegativeLayer(int32_t layer)
{
    DBS_Database* db = GetDB();
    if (!db || layer < 0 || layer >= db->GetLayerCount())
        return 0;
    DBL_Layer* prime = db->GetLayer(layer);
    return prime && prime->IsLayerNegative() ? 1 : 0;
}

void QUARN_Section::Save(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "w") : nullptr;
    if (!f)
        return;
    // The file is opened just to create or empty it, and closed again because F_Poly is given the
    // path and not the stream. If it can't be opened, nothing is dumped.
    std::fclose(f);
    DBS_Database* db = GetDB();
    for (int32_t layer = 0; db && layer < db->GetLayerCount(); ++layer)
        for (int32_t type : kSavedTypes) {
            DBD_GeomHdr* head = GetFirstGeom(layer, type);
            DBC_Ctl* ctl = db->GetCtl(type);
            if (!head || !ctl)
                continue;
            // The label joins layer and type title: layer 2 with the title QUARN_Thermal gives
            // "l2QUARN_Thermal".
            std::string mode = "l" + std::to_string(layer) + ctl->GetTypeTitle().GetText();
            F_Poly(head, path, mode.c_str());
        }
    for (int32_t n = 1; n < ComLayers.GetCount(); ++n) {
        ComLyr* entry = ComLayers.GetByLay(n);
        // Composite labels use the entry's id less one, so id 3 is written as "l2Composite" and
        // its errors as "l2CompError".
        std::string id = std::to_string(entry->id - 1);
        if (entry->polyList)
            F_Poly(entry->polyList, path, ("l" + id + "Composite").c_str());
        if (entry->errorList)
            F_Poly(entry->errorList, path, ("l" + id + "CompError").c_str());
    }
}

// ---- per-type statics ----

void ODB_QUARN_Copper::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_Copper>(1, layer); }
// For a negative layer the number passed here and below decides what DeleteLayType clears: 2 takes
// a composite's polygons and errors, 5 to 9 its errors only.
void ODB_QUARN_Mask::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_Mask>(2, layer); }
void ODB_QUARN_AcidTrap::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_AcidTrap>(5, layer); }
void ODB_QUARN_Sliver::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_Sliver>(6, layer); }
void ODB_QUARN_SolderBridge::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_SolderBridge>(7, layer); }
void ODB_QUARN_StarvedThermal::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_StarvedThermal>(8, layer); }
void ODB_QUARN_PinHole::DeleteAll(int32_t layer) { deleteAllOf<ODB_QUARN_PinHole>(9, layer); }

void ODB_QUARN_Copper::SetGeometry(DBD_GeomHdr& geometry, int32_t layer) { setLayerGeometry(*this, geometry, layer); }
void ODB_QUARN_Mask::SetGeometry(DBD_GeomHdr& geometry, int32_t layer) { setLayerGeometry(*this, geometry, layer); }

// Returns 1 with the grid coordinate in out when the value lies within 5 units of a grid line.
// Otherwise it returns 0 and out holds the distance past the last line on the origin's side, not a
// coordinate. With origin 0 and step 100, 103 and 97 both give 100, while 150 returns 0 with out =
// 50.
int SnapToGrid(int32_t origin, int32_t step, int32_t value, int32_t* out)
{
    constexpr int64_t kTolerance = 5;
    if (step <= 0) { // no grid
        *out = 0;
        return 0;
    }
    int64_t s = step;
    // The distance is measured away from the origin on either side, so the remainder is never
    // negative; 64 bits keep the difference of two far-apart values from overflowing.
    int64_t r = value > origin ? (int64_t(value) - origin) % s : (int64_t(origin) - value) % s;
    int64_t v = value;
    if (r <= kTolerance) {
        *out = int32_t(value > origin ? v - r : v + r);
        return 1;
    }
    // Here the next line away from the origin is the near one: -97 with step 100 has r = 97 and
    // becomes -97 + 97 - 100 = -100. With a step of 11 or less, one of the two tests always
    // succeeds.
    if (s - r <= kTolerance) {
        *out = int32_t(value > origin ? v + (s - r) : v + r - s);
        return 1;
    }
    *out = int32_t(r);
    return 0;
}
