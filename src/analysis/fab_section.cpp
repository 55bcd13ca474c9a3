// The analysis section's layer operations on the copper and mask objects of database layers
// (the section's own on composite layers; see the header).
#include "analysis/fab_section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/fab_geom.h"
#include "chekra/chk_handle.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

bool plainLayerType(int32_t layer, int32_t type) { return layer >= 0 && (type == 1 || type == 2); }

DBC_ObjCtlCore* controllerOf(DBS_Database* db, int32_t type)
{
    return db ? static_cast<DBC_ObjCtlCore*>(db->GetCtl(type)) : nullptr;
}

void appendCopy(DBD_GeomHdr* g, DBD_GeomHdr** head, DBD_GeomHdr** tail)
{
    DBD_GeomHdr* copy = Fab_CopyGeom(g);
    if (!copy)
        return;
    copy->next = 0;
    if (*tail)
        (*tail)->next = Db_ToAddr(copy); // the tail is kept: a layer's list is long
    else
        *head = copy;
    *tail = copy;
}

// Appends temporary copies of the polygons of one object's geometry to the chain: a group tree
// gives each outline, then its voids, in item order.
void copyInto(DBD_GeomHdr* geometry, DBD_GeomHdr** head, DBD_GeomHdr** tail)
{
    if (!geometry)
        return;
    if (geometry->node.kind != SGN_GROUP) {
        appendCopy(geometry, head, tail);
        return;
    }
    DB_GeomGroup* group = DB_GeomGroup::Of(geometry);
    if (!group->data)
        return;
    for (int32_t i = 0; i < group->GetItmCount(); ++i) {
        const DBD_GGroupData& item = group->Item(i);
        auto* n = Db_To<SYS_GeomNode>(item.node);
        if (n && n->kind != SGN_OWNER)
            appendCopy(Db_To<DBD_GeomHdr>(item.node - 8), head, tail); // the node sits 8 bytes in
        if (item.group)
            copyInto(Db_To<DBD_GeomHdr>(item.group), head, tail);
    }
}

} // namespace

FabSection::FabSection(DBS_Database* db) : db_(db) {}

FabSection::~FabSection()
{
    for (auto& entry : lists_)
        SGU_ListDelete(entry.second);
}

DBD_GeomHdr* FabSection::copyLayer(int32_t layer, int32_t type) const
{
    DBC_ObjCtlCore* ctl = controllerOf(db_, type);
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    if (!ctl)
        return nullptr;
    for (auto* r = static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader()); r; r = r->GetNext()) {
        DBD_GeomHdr* g = r->geom.GetGeometry();
        if (g && r->geom.GetLayerNumber() == layer)
            copyInto(g, &head, &tail);
    }
    return head;
}

void FabSection::dropCache(int32_t layer, int32_t type)
{
    auto it = lists_.find({layer, type});
    if (it == lists_.end())
        return;
    SGU_ListDelete(it->second);
    lists_.erase(it);
    outlines_.erase({layer, type});
}

DBD_GeomHdr* FabSection::GetFirstGeom(int32_t layer, int32_t type)
{
    if (!plainLayerType(layer, type))
        return QUARN_Section::GetFirstGeom(layer, type);
    auto it = lists_.find({layer, type});
    if (it != lists_.end())
        return it->second;
    DBD_GeomHdr* list = copyLayer(layer, type);
    if (list)
        lists_[{layer, type}] = list;
    return list;
}

void FabSection::DeleteLayType(int32_t layer, int32_t type)
{
    if (layer < 0)
        QUARN_Section::DeleteLayType(layer, type);
    else
        deleteObjects(layer, type, false);
}

void FabSection::deleteObjects(int32_t layer, int32_t type, bool everyLayer)
{
    dropCache(layer, type);
    DBC_ObjCtlCore* ctl = controllerOf(db_, type);
    if (!ctl)
        return;
    auto* r = static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader());
    while (r) {
        auto* next = r->GetNext();
        if (everyLayer || r->geom.GetLayerNumber() == layer)
            ctl->DeleteObject(r);
        r = next;
    }
}

void FabSection::DeleteAll(int32_t layer)
{
    if (layer < 0) {
        QUARN_Section::DeleteAll(layer);
        return;
    }
    // Results before the thermals they belong to, thermals before their templates (on layer 0
    // only: the templates' own layer). Pin holes stay: their records outlive a layer copied in
    // again (DeleteLayType of type 9 takes them).
    for (int32_t type : {1, 2, 5, 6, 7, 8, 4})
        deleteObjects(layer, type, layer == 0);
    if (layer != 0)
        return;
    deleteObjects(0, 3, true);
    for (auto& entry : lists_)
        SGU_ListDelete(entry.second);
    lists_.clear();
    outlines_.clear();
}

int FabSection::WriteObjects(int32_t layer, int32_t type, DBD_GeomHdr* list)
{
    if (!plainLayerType(layer, type))
        return QUARN_Section::WriteObjects(layer, type, list, 0);
    DBC_ObjCtlCore* ctl = controllerOf(db_, type);
    if (!ctl || !list) {
        SGU_ListDelete(list);
        return 0;
    }
    dropCache(layer, type);
    int written = 0;
    DBD_GeomHdr* p = list;
    while (p) {
        // The outline and the polygons of the other orientation that follow it (its voids) become
        // one object; a clear outline runs clockwise and its voids counter-clockwise.
        DBD_GeomHdr* last = p;
        while (SGU_ListNext(last) && SGU_ListNext(last)->IsClockwise() != p->IsClockwise())
            last = SGU_ListNext(last);
        DBD_GeomHdr* rest = SGU_ListNext(last);
        last->next = 0;
        DBD_GeomHdr* geometry = ListToGroup(p);
        auto* r = static_cast<DB_QUARN_Record*>(ctl->OnCreateObject());
        if (r) {
            DBI_FixHndBase* h = ctl->NewHandle();
            h->Attach(r);
            h->SetGeometry(*geometry, layer);
            delete h;
            ++written;
        } else {
            SGU_ListDelete(geometry);
        }
        p = rest;
    }
    return written ? 1 : 0;
}

void FabSection::replace(int32_t layer, int32_t type, DBD_GeomHdr* list)
{
    DeleteLayType(layer, type);
    WriteObjects(layer, type, list);
}

void FabSection::Merge(int32_t layer, int32_t type)
{
    if (!plainLayerType(layer, type)) {
        QUARN_Section::Merge(layer, type);
        return;
    }
    DBD_GeomHdr* list = copyLayer(layer, type);
    if (!list)
        return;
    QUARN_Check check;
    DBD_GeomHdr* none = nullptr;
    replace(layer, type, check.Merge(&list, &none));
}

void FabSection::Expand(int32_t layer, int32_t type, int32_t d, int32_t d2, int halfWidth)
{
    if (!plainLayerType(layer, type)) {
        QUARN_Section::Expand(layer, type, d, d2, halfWidth);
        return;
    }
    DBD_GeomHdr* list = copyLayer(layer, type);
    if (!list)
        return;
    QUARN_Check check;
    replace(layer, type, check.Expand(&list, d, d2, halfWidth));
}

void FabSection::Create(SYS_Box* box, int32_t layer, int32_t type)
{
    if (!plainLayerType(layer, type)) {
        QUARN_Section::Create(box, layer, type);
        return;
    }
    DBD_GeomHdr* frame = box ? BoxToPoly(*box) : nullptr;
    if (!frame)
        return; // an empty box: the layer keeps its objects
    DBD_GeomHdr* list = copyLayer(layer, type);
    QUARN_Check check;
    replace(layer, type, check.Subtract(&frame, &list));
}

const std::vector<FabSection::Outline>& FabSection::outlinesOf(int32_t layer, int32_t type)
{
    DBD_GeomHdr* list = GetFirstGeom(layer, type);
    auto it = outlines_.find({layer, type});
    if (it != outlines_.end())
        return it->second;
    std::vector<Outline>& out = outlines_[{layer, type}];
    if (!list)
        return out; // no list is kept: the next call looks again
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        if (g->IsClockwise())
            continue;
        SYS_Box box;
        ODB_PolyGeomIter iter;
        iter.SetParent(g);
        iter.GetExtents(&box, 0);
        out.push_back(Outline{box, std::fabs(SGU::PolyArea(g)), g});
    }
    std::sort(out.begin(), out.end(), [](const Outline& a, const Outline& b) { return a.box.x0 < b.box.x0; });
    return out;
}

DBD_GeomHdr* FabSection::GetIdAtPoint(const SYS_Point& point, int32_t layer, int32_t type)
{
    // Of the outlines around the point the smallest: an island inside another's void answers
    // itself, a point in a void with no island in it the outline around the void.
    // The outlines whose extents hold the point are tried smallest first (the earlier of equal
    // ones), so that the first that holds the point answers: a large plane's outline around a
    // pad's island is never walked.
    SYS_Point p = point;
    const std::vector<Outline>& outlines = outlinesOf(layer, type);
    std::vector<const Outline*> around;
    for (const Outline& o : outlines) {
        if (o.box.x0 > p.x)
            break; // sorted by the left edge: none further on reaches the point
        if (p.x <= o.box.x1 && p.y >= o.box.y0 && p.y <= o.box.y1)
            around.push_back(&o);
    }
    std::stable_sort(around.begin(), around.end(), [](const Outline* a, const Outline* b) { return a->area < b->area; });
    const Outline* best = nullptr;
    for (const Outline* o : around)
        if (SGU::PtInPoly(&p, o->g, 0) != 0) {
            best = o;
            break;
        }
    if (!lists_.count({layer, type}))
        outlines_.erase({layer, type});
    return best ? best->g : nullptr;
}

void FabSection::AddLayer(int32_t dest, int32_t src, int32_t type)
{
    QUARN_Section::AddLayer(dest, src, type);
    dropCache(dest, 1);
}

void FabSection::SubtractLayer(int32_t dest, int32_t src, int32_t type)
{
    QUARN_Section::SubtractLayer(dest, src, type);
    dropCache(dest, 1);
}
