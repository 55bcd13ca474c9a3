/*
 * Links templates, thermals and starved results into two levels of rings and keeps each thermal's
 * check regions in step with its template. Regions are built around the template's origin in one
 * geometry group, and placing a thermal copies that group through a transform made from the
 * thermal's location. After a template's regions change, its UpdateGeometry has to be called to
 * rebuild the placed copies. Destructors take a record out of its owner's ring and delete its
 * members, and the UpdatePointers methods correct the ring addresses when records move.
 */
#include "chekra/chk_thermal.h"

#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// Null stays null. With a table the new address is looked up there; without one it comes from the
// forwarding left at the old address.
DbAddr relocated(DbAddr addr, DBM_AddressTable* table)
{
    if (!addr)
        return 0;
    return table ? table->GetAddressFromTable(addr) : DBM_ForwardAddr(addr);
}

void relocate(ChkRingLink& link, DBM_AddressTable* table)
{
    link.next = relocated(link.next, table);
    link.prev = relocated(link.prev, table);
    link.owner = relocated(link.owner, table);
}

// Moves a handle onto a record (none for null) keeping its registration state.
template <class H, class R>
int moveOnto(H* handle, R* record)
{
    // A null record leaves the handle empty and the result 0, which is what ends the GetNext and
    // GetPrev loops.
    handle->Attach(record);
    return handle->IsValid();
}

} // namespace

SYS_Transform Chk_PlaceTransform(const SYS_Point& point, int32_t angle)
{
    SYS_Position at;
    at.origin = point;
    // The division turns file units into degrees: 162,000,000 becomes 90.0.
    at.angle = angle / 1800000.0;
    return SYS_Transform(at, 1.0, 1.0, 0);
}

// ---- records ----

DB_QUARN_ThermalTemplate::~DB_QUARN_ThermalTemplate()
{
    ChkThermalRelation::DeleteMembers(this);
    // The name is a separate string object owned by the template, so it has to be deleted with it;
    // address 0 means there is none.
    if (auto* header = Db_To<DBD_StringHdr>(name))
        header->Delete();
    name = 0;
}

void DB_QUARN_ThermalTemplate::UpdatePointers(DBM_AddressTable* table)
{
    DB_QUARN_Record::UpdatePointers(table);
    name = relocated(name, table);
    // Only the head's first address is corrected here; each member corrects its own next, prev and
    // owner in its UpdatePointers.
    thermals.first = relocated(thermals.first, table);
}

DB_QUARN_Thermal::~DB_QUARN_Thermal()
{
    // The owner is null for a thermal that was never included in a template or has been excluded,
    // and then there is no ring to leave.
    if (DB_QUARN_ThermalTemplate* owner = ChkThermalRelation::Owner(this))
        ChkThermalRelation::Exclude(owner, this);
    ChkStarvedRelation::DeleteMembers(this);
}

void DB_QUARN_Thermal::UpdatePointers(DBM_AddressTable* table)
{
    DB_QUARN_Record::UpdatePointers(table);
    starved.first = relocated(starved.first, table);
    relocate(templateLink, table);
}

DB_QUARN_StarvedThermal::~DB_QUARN_StarvedThermal()
{
    if (DB_QUARN_Thermal* owner = ChkStarvedRelation::Owner(this))
        ChkStarvedRelation::Exclude(owner, this);
}

void DB_QUARN_StarvedThermal::UpdatePointers(DBM_AddressTable* table)
{
    DB_QUARN_Record::UpdatePointers(table);
    relocate(thermalLink, table);
}

// ---- thermal template ----

void ODB_QUARN_ThermalTemplate::IncludeQUARN_Thermal(const ODB_QUARN_Thermal& thermal)
{
    ChkThermalRelation::Include(GetRecord(), thermal.GetRecord());
}

void ODB_QUARN_ThermalTemplate::ExcludeQUARN_Thermal(const ODB_QUARN_Thermal& thermal)
{
    ChkThermalRelation::Exclude(GetRecord(), thermal.GetRecord());
}

int ODB_QUARN_ThermalTemplate::GetNextQUARN_Thermal(ODB_QUARN_Thermal* thermal) const
{
    return moveOnto(thermal, ChkThermalRelation::Next(GetRecord(), thermal->GetRecord()));
}

int ODB_QUARN_ThermalTemplate::GetNextQUARN_Thermal(ODB_QUARN_Thermal* thermal, int32_t layer) const
{
    while (GetNextQUARN_Thermal(thermal))
        if (layer == 0 || (thermal->GetRecord()->geom.GetGeometry() && thermal->GetLayerNumber() == layer))
            return 1;
    return 0;
}

int ODB_QUARN_ThermalTemplate::GetPrevQUARN_Thermal(ODB_QUARN_Thermal* thermal) const
{
    return moveOnto(thermal, ChkThermalRelation::Prev(GetRecord(), thermal->GetRecord()));
}

void ODB_QUARN_ThermalTemplate::SetId(int32_t id)
{
    // RecordModifyData runs while the old Id is still in place and NotifyDataChanged once the new
    // one is stored. The other setters keep the same order.
    GetRecord()->RecordModifyData();
    GetData()->Id = id;
    GetController()->NotifyDataChanged(GetRecord());
}

void ODB_QUARN_ThermalTemplate::SetCenter(SYS_Point centre)
{
    GetRecord()->RecordModifyData();
    GetData()->center = centre;
    GetController()->NotifyDataChanged(GetRecord());
}

DB_GeomGroup* ODB_QUARN_ThermalTemplate::GetGroup() const
{
    DBD_GeomHdr* g = GetRecord()->geom.GetGeometry();
    // Geometry of another kind counts as no group, so callers need to test only for null.
    return g && g->node.kind == SGN_GROUP ? DB_GeomGroup::Of(g) : nullptr;
}

void ODB_QUARN_ThermalTemplate::AddCheckRegion(int32_t width, int32_t length, int32_t angle, SYS_Point point)
{
    DB_GeomGroup* group = GetGroup();
    if (!group) {
        group = DB_GeomGroup::Create(0, 0, 0);
        if (!group)
            return;
        RecordModifyObject();
        GetRecord()->geom.SetGeometry(*group, 0, 0);
        // The group is fetched again so that the code below works on the one the record now holds.
        group = GetGroup();
        if (!group)
            return;
    }
    // A tie narrower than 6 units leaves a region of no width, never an inverted one.
    int32_t h = width > 6 ? (width - 6) / 2 : 0;
    SYS_Transform place = Chk_PlaceTransform(point, angle);
    // A width of 26 and a length of 50 give h = 10: a rectangle from (0, -10) to (50, 10), 20
    // units wide, before it is turned and moved. The fifth corner repeats the first to close the
    // outline. Odd widths round down: 9 gives h = 1, a region 2 units wide.
    SYS_Point corners[5] = {{0, -h}, {length, -h}, {length, h}, {0, h}, {0, -h}};
    for (SYS_Point& c : corners)
        c = place.Transform(c);
    DB_Poly* region = DB_Poly::Create(5, group->GetLayerNumber(), corners, 0, 0);
    if (!region)
        return;
    ODB_GeomGroupIter it(group->node);
    it.AddGroupToTail(&region->node, nullptr, nullptr);
    group->RecordObjectChange();
    // The group's tag goes up by one for each region added.
    ++group->node.tag;
    region->node.SetLink(&GetRecord()->geom);
    // The region enters the scan last, when it is already in the group and linked to the record's
    // geometry.
    region->ScanInsert();
}

// Afterwards GetGroup returns null, and the next AddCheckRegion starts a new group. Thermals
// already placed keep their copies until UpdateGeometry runs.
void ODB_QUARN_ThermalTemplate::DeleteCheckRegions()
{
    if (GetRecord()->geom.GetGeometry()) {
        RecordModifyObject();
        GetRecord()->geom.DeleteGeometry();
    }
}

int ODB_QUARN_ThermalTemplate::GetById(int32_t id)
{
    Release();
    // Emptying the handle makes GetNext begin at the first template. If two templates share an Id,
    // the earlier one in the list is found; if none matches, the result is 0.
    Attach(nullptr);
    while (GetNext())
        if (GetId() == id)
            return 1;
    return 0;
}

void ODB_QUARN_ThermalTemplate::UpdateGeometry()
{
    // The fresh handle is empty, so the walk starts at the template's first thermal.
    ODB_QUARN_Thermal thermal;
    while (GetNextQUARN_Thermal(&thermal))
        thermal.UpdateGeometry();
}

// ---- thermal ----

void ODB_QUARN_Thermal::IncludeQUARN_StarvedThermal(const ODB_QUARN_StarvedThermal& starved)
{
    ChkStarvedRelation::Include(GetRecord(), starved.GetRecord());
}

void ODB_QUARN_Thermal::ExcludeQUARN_StarvedThermal(const ODB_QUARN_StarvedThermal& starved)
{
    ChkStarvedRelation::Exclude(GetRecord(), starved.GetRecord());
}

int ODB_QUARN_Thermal::GetNextQUARN_StarvedThermal(ODB_QUARN_StarvedThermal* starved) const
{
    return moveOnto(starved, ChkStarvedRelation::Next(GetRecord(), starved->GetRecord()));
}

int ODB_QUARN_Thermal::GetPrevQUARN_StarvedThermal(ODB_QUARN_StarvedThermal* starved) const
{
    return moveOnto(starved, ChkStarvedRelation::Prev(GetRecord(), starved->GetRecord()));
}

int ODB_QUARN_Thermal::GetOwningQUARN_ThermalTemplate(ODB_QUARN_ThermalTemplate* owner) const
{
    return moveOnto(owner, ChkThermalRelation::Owner(GetRecord()));
}

SYS_Location ODB_QUARN_Thermal::GetLocation() const
{
    const DB_QUARN_ThermalData* d = GetData();
    SYS_Location at;
    at.x = d->x, at.y = d->y, at.angle = d->angle;
    return at;
}

void ODB_QUARN_Thermal::SetLocation(SYS_Location location)
{
    GetRecord()->RecordModifyData();
    DB_QUARN_ThermalData* d = GetData();
    d->x = location.x, d->y = location.y, d->angle = location.angle;
    GetController()->NotifyDataChanged(GetRecord());
}

void ODB_QUARN_Thermal::Create(ODB_QUARN_ThermalTemplate& owner, SYS_Location location, int32_t layer)
{
    Create();
    // If no record could be made, the template is left unchanged; the caller can tell by IsValid.
    if (!IsValid())
        return;
    owner.IncludeQUARN_Thermal(*this);
    // The location must be stored before CreateGeometry, which reads it back from the data block
    // to place the regions.
    SetLocation(location);
    CreateGeometry(owner, layer);
}

void ODB_QUARN_Thermal::CreateGeometry(const ODB_QUARN_ThermalTemplate& owner, int32_t layer)
{
    // Without regions in the template the thermal still exists, with its location but no geometry.
    DB_GeomGroup* group = owner.GetGroup();
    if (!group)
        return;
    SYS_Location at = GetLocation();
    SYS_Transform place = Chk_PlaceTransform(SYS_Point(at.x, at.y), at.angle);
    RecordModifyObject();
    GetRecord()->geom.CopyGeometry(*group, layer, &place, 0);
}

void ODB_QUARN_Thermal::UpdateGeometry()
{
    DBD_GeomHdr* g = GetRecord()->geom.GetGeometry();
    // A thermal without a group is left alone, since its layer is known only from its geometry.
    // One created while its template had no regions is therefore not filled in here.
    if (!g || g->node.kind != SGN_GROUP)
        return;
    // The layer is read before the geometry is deleted, as it can't be found afterwards.
    int32_t layer = g->GetLayerNumber();
    RecordModifyObject();
    GetRecord()->geom.DeleteGeometry();
    ODB_QUARN_ThermalTemplate owner;
    // A thermal without a template loses its old regions and gets no new ones.
    if (GetOwningQUARN_ThermalTemplate(&owner))
        CreateGeometry(owner, layer);
}

void ODB_QUARN_Thermal::DeleteAll(int32_t layer)
{
    Chk_DeleteAllOn<ODB_QUARN_Thermal>(layer);
}

// ---- starved thermal ----

int ODB_QUARN_StarvedThermal::GetOwningQUARN_Thermal(ODB_QUARN_Thermal* owner) const
{
    // Returns 0 and empties the handle when the result belongs to no thermal.
    return moveOnto(owner, ChkStarvedRelation::Owner(GetRecord()));
}

void ODB_QUARN_StarvedThermal::SetTieCount(int count)
{
    GetRecord()->RecordModifyData();
    GetData()->tieCount = count;
    GetController()->NotifyDataChanged(GetRecord());
}
