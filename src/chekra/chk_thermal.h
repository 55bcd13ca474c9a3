#pragma once
// Thermal templates, the thermals placed from them and the starved-thermal results found on them.
//
// A template describes a thermal relief once: one check region per tie, as a geometry group
// around the template's origin, with an Id and a centre. A thermal is a placed copy of those
// regions (moved to its location and turned by its angle) on a layer; the starved-thermal check
// tests those regions against the copper. Template -> thermals and thermal -> starved thermals are
// both rings of chk_relation.h; deleting an owner deletes its members, deleting a member takes it
// out of its owner's list.
//
// Angles are 1/1,800,000 degree; lengths database units.
#include <cstdint>

#include "chekra/chk_handle.h"
#include "chekra/chk_relation.h"

struct DB_QUARN_Thermal;

struct DB_QUARN_ThermalTemplate : DB_QUARN_Record {
    DbAddr name = 0; // string header; none while the template has no name
    ChkRingHead thermals;

    ~DB_QUARN_ThermalTemplate();
    static int32_t GetType() { return 3; }
    static SYS_String GetTypeTitle() { return SYS_String("QUARN_ThermalTemplate"); }
    void UpdatePointers(DBM_AddressTable* table);
};

struct DB_QUARN_Thermal : DB_QUARN_Record {
    ChkRingHead starved;
    ChkRingLink templateLink;

    DB_QUARN_Thermal() { templateLink.InitAlone(this); }
    ~DB_QUARN_Thermal();
    static int32_t GetType() { return 4; }
    static SYS_String GetTypeTitle() { return SYS_String("QUARN_Thermal"); }
    void UpdatePointers(DBM_AddressTable* table);
};

struct DB_QUARN_StarvedThermal : DB_QUARN_Record {
    ChkRingLink thermalLink;

    DB_QUARN_StarvedThermal() { thermalLink.InitAlone(this); }
    ~DB_QUARN_StarvedThermal();
    static int32_t GetType() { return 8; }
    static SYS_String GetTypeTitle() { return SYS_String("QUARN_StarvedThermal"); }
    void UpdatePointers(DBM_AddressTable* table);
};

static_assert(sizeof(DB_QUARN_ThermalTemplate) == 44 && sizeof(DB_QUARN_Thermal) == 52 &&
              sizeof(DB_QUARN_StarvedThermal) == 44);

struct DB_QUARN_ThermalTemplateData : DB_QUARN_Data {
    int32_t Id;
    SYS_Point center;
};
struct DB_QUARN_ThermalData : DB_QUARN_Data {
    int32_t x, y, angle;
};
struct DB_QUARN_StarvedThermalData : DB_QUARN_Data {
    int32_t tieCount;
};

static_assert(sizeof(DB_QUARN_ThermalTemplateData) == 16 && sizeof(DB_QUARN_ThermalData) == 16 &&
              sizeof(DB_QUARN_StarvedThermalData) == 8);

using ChkThermalRelation =
    ChkRelation<DB_QUARN_ThermalTemplate, DB_QUARN_Thermal, &DB_QUARN_ThermalTemplate::thermals,
                &DB_QUARN_Thermal::templateLink>;
using ChkStarvedRelation =
    ChkRelation<DB_QUARN_Thermal, DB_QUARN_StarvedThermal, &DB_QUARN_Thermal::starved,
                &DB_QUARN_StarvedThermal::thermalLink>;

class ODB_QUARN_Thermal;
class ODB_QUARN_StarvedThermal;

// The transform that turns by the angle about the origin, then moves the origin to the point.
SYS_Transform Chk_PlaceTransform(const SYS_Point& point, int32_t angle);

class ODB_QUARN_ThermalTemplate
    : public ODB_Obj<ODB_QUARN_ThermalTemplate, DB_QUARN_ThermalTemplate, DB_QUARN_ThermalTemplateData> {
public:
    using ODB_Obj::ODB_Obj;
    using ODB_Obj::operator=;

    void IncludeQUARN_Thermal(const ODB_QUARN_Thermal& thermal);
    void ExcludeQUARN_Thermal(const ODB_QUARN_Thermal& thermal);
    int GetNextQUARN_Thermal(ODB_QUARN_Thermal* thermal) const;
    // Layer 0: any layer; otherwise the next thermal whose geometry lies on that layer.
    int GetNextQUARN_Thermal(ODB_QUARN_Thermal* thermal, int32_t layer) const;
    int GetPrevQUARN_Thermal(ODB_QUARN_Thermal* thermal) const;
    int32_t GetQUARN_ThermalCount() const { return GetRecord()->thermals.count; }

    int32_t GetId() const { return GetData()->Id; }
    void SetId(int32_t id);
    SYS_Point GetCenter() const { return GetData()->center; }
    void SetCenter(SYS_Point centre);

    // One tie's check region, a closed rectangle of the tie width less 6 units along the length
    // from the point in the angle's direction; the first makes the template's group on layer 0.
    void AddCheckRegion(int32_t width, int32_t length, int32_t angle, SYS_Point point);
    void DeleteCheckRegions();
    // Steps from the first template to the first with the Id; the handle is unregistered.
    int GetById(int32_t id);
    // Every thermal of the list rebuilds its regions from this template.
    void UpdateGeometry();
    // The template's geometry group (null while it has none).
    DB_GeomGroup* GetGroup() const;
};

class ODB_QUARN_Thermal : public ODB_Obj<ODB_QUARN_Thermal, DB_QUARN_Thermal, DB_QUARN_ThermalData> {
public:
    using ODB_Obj::ODB_Obj;
    using ODB_Obj::operator=;
    using DBI_FixHndBase::Create;

    void IncludeQUARN_StarvedThermal(const ODB_QUARN_StarvedThermal& starved);
    void ExcludeQUARN_StarvedThermal(const ODB_QUARN_StarvedThermal& starved);
    int GetNextQUARN_StarvedThermal(ODB_QUARN_StarvedThermal* starved) const;
    int GetPrevQUARN_StarvedThermal(ODB_QUARN_StarvedThermal* starved) const;
    int32_t GetQUARN_StarvedThermalCount() const { return GetRecord()->starved.count; }
    int GetOwningQUARN_ThermalTemplate(ODB_QUARN_ThermalTemplate* owner) const;

    SYS_Location GetLocation() const;
    void SetLocation(SYS_Location location);

    // A new thermal of the template at the location, its regions placed on the layer.
    void Create(ODB_QUARN_ThermalTemplate& owner, SYS_Location location, int32_t layer);
    void CreateGeometry(const ODB_QUARN_ThermalTemplate& owner, int32_t layer);
    void UpdateGeometry();
    // Every thermal whose geometry lies on the layer (0: every thermal).
    static void DeleteAll(int32_t layer);
};

class ODB_QUARN_StarvedThermal
    : public ODB_Obj<ODB_QUARN_StarvedThermal, DB_QUARN_StarvedThermal, DB_QUARN_StarvedThermalData> {
public:
    using ODB_Obj::ODB_Obj;
    using ODB_Obj::operator=;

    int GetOwningQUARN_Thermal(ODB_QUARN_Thermal* owner) const;
    int GetTieCount() const { return GetData()->tieCount; }
    void SetTieCount(int count);
    static void DeleteAll(int32_t layer);
};

using DBC_QUARN_ThermalTemplateCtl =
    DBC_ObjCtl<ODB_QUARN_ThermalTemplate, DB_QUARN_ThermalTemplate, DB_QUARN_ThermalTemplateData>;
using DBC_QUARN_ThermalCtl = DBC_ObjCtl<ODB_QUARN_Thermal, DB_QUARN_Thermal, DB_QUARN_ThermalData>;
using DBC_QUARN_StarvedThermalCtl =
    DBC_ObjCtl<ODB_QUARN_StarvedThermal, DB_QUARN_StarvedThermal, DB_QUARN_StarvedThermalData>;

// Deletes the objects of a handle type on a layer (0: on every layer) by walking its records.
template <class H>
void Chk_DeleteAllOn(int32_t layer)
{
    H h;
    while (h.GetNext())
        if (layer == 0 || (h.GetRecord()->geom.GetGeometry() && h.GetLayerNumber() == layer))
            h.Delete();
    h.Release();
}
