#pragma once
// The geometry parent: the member of an application object through which it owns one polygon,
// circle or group tree on a layer.
//
// It is a geometry node of kind 4 (tag 32,767) whose link points to itself while the object has
// no geometry, else to the geometry header's node, whose link leads back here (a group's members
// link here too). Attaching copies temporary geometry into the database, makes a closed polygon
// counter-clockwise and indexes the geometry in its layer's scanner; every change of the owner's
// link is recorded for undo as a plain value, as the application's own words are.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_records.h"

class DBL_Layer;

struct GEODRA_API DBD_GeomParent : SYS_GeomNode {
    DBD_GeomParent() { Init(); }
    DBD_GeomParent(const DBD_GeomParent&) = delete;
    DBD_GeomParent& operator=(const DBD_GeomParent&) = delete;
    // Deletes the geometry with the object.
    ~DBD_GeomParent() { DeleteGeometry(); }

    void Init() { link = Db_ToAddr(this), kind = SGN_OWNER, tag = kSgnTagUnset; }
    DBD_GeomHdr* GetGeometry() const;
    void DeleteGeometry();

    void GetGeomIter(ODB_GeomIter* it) const;
    void GetGeomGroupIter(ODB_GeomGroupIter* it) const;
    void GetPolyGeomIter(ODB_PolyGeomIter* it) const;
    uint32_t GetGraFlagGeom() const;
    int SetGraFlagGeom(uint32_t flags, int on);
    DBL_Layer* GetLayer() const;
    int32_t GetLayerDepth() const;
    int32_t GetLayerNumber() const;
    double GetLength() const;
    int32_t GetSize() const;
    int32_t GetUsed() const;
    int GetNextSelectedSeg(ODB_GeomIter* it) const { return nextMarked(it, 0x01); }
    int GetNextSelectedCrn(ODB_GeomIter* it) const { return nextMarked(it, 0x02); }
    int GetNextSelectedSeg(ODB_GeomGroupIter* it) const { return nextMarked(it, 0x01); }
    int GetNextSelectedCrn(ODB_GeomGroupIter* it) const { return nextMarked(it, 0x02); }

    void SetGeometry(DBD_GeomHdr& geometry, int32_t layer, int32_t depth);
    // A transformed copy; the transform is required.
    void CopyGeometry(DBD_GeomHdr& source, const int32_t& layer, const SYS_Transform* transform, int32_t depth);
    void SetLayerNumber(int32_t layer);
    void DrawGeom(const SYS_Transform* transform);
    void UpdatePointers(DBM_AddressTable* table);

private:
    void linkAfter(DBD_GeomHdr* header);
    void setLink(DbAddr value);
    int nextMarked(ODB_GeomIter* it, uint32_t mark) const;
    int nextMarked(ODB_GeomGroupIter* it, uint32_t mark) const;
};

static_assert(sizeof(DBD_GeomParent) == 8);
