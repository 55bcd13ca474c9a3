#pragma once
// A value-like handle on an area calculator (AreaData): forwarding members, and set operations and
// operators that are placeholders computing nothing.
//
// Ownership. A handle refers to a calculator, or to none. It counts a reference (the calculator's
// refCount) when it creates a calculator of its own, takes the shared one to add geometry, or is
// assigned; the default constructor and the operators refer without counting. A counted reference
// is given back when the handle is destroyed or assigned again, and a calculator that a handle
// created is deleted with its last counted reference; the shared calculator (SAS_Globals::area)
// is never deleted by a handle.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_area_lists.h"

class AreaData;
class BarHdrs;
struct DB_GeomGroup;
struct DBD_GeomHdr;

class GEODRA_API SAS_Area {
public:
    // Refers to the shared calculator of this moment (none before the engine made it).
    SAS_Area();
    SAS_Area(const SAS_Area& other);
    ~SAS_Area();
    // Takes the other's calculator and counts a reference on it.
    SAS_Area& operator=(const SAS_Area& other);
    SAS_Area& operator=(const SAS_Area* other);

    // Placeholders: a handle on the right operand's calculator (uncounted); nothing is computed.
    SAS_Area operator+(const SAS_Area& right) const { return SAS_Area(right.calc_, false); }
    SAS_Area operator-(const SAS_Area& right) const { return SAS_Area(right.calc_, false); }
    SAS_Area operator*(const SAS_Area& right) const { return SAS_Area(right.calc_, false); }
    int16_t operator==(const SAS_Area&) const { return 0; }
    int16_t operator!=(const SAS_Area&) const { return 0; }
    int UniteArea(const SAS_Area&) { return 0; }
    int SubtrArea(const SAS_Area&) { return 0; }
    int CrossArea(const SAS_Area&) { return 0; }

    // Geometry. AddPolygon and AddGeomCent create a calculator of the handle's own when it has
    // none; AddGeom with a mark takes the shared one (0 for a geometry of fewer than 2 points).
    // 0 when no calculator can be had.
    int AddPolygon(DBD_GeomHdr* geometry, int32_t offset, int16_t sign, int16_t orientation);
    int AddGeomCent(DBD_GeomHdr* geometry, int16_t mark);
    int AddGeom(DBD_GeomHdr* geometry, int16_t first, int16_t second, int16_t mark);
    int AddGeom(DBD_GeomHdr*, int16_t, int16_t) { return 0; }

    // Forwarded to the calculator; nothing (or 0, null) without one. Clear is the reset over
    // database geometry (AreaData::ClearLists).
    void Clear();
    void SetDecMode(int32_t mode);
    void SetBars(BarHdrs* bars, uint32_t flags);
    void SetStaticSl(int step);
    void SetChkFunc(SasAreaLists::VisibilityFunc callback);
    int CalculateAreas();
    int MultiAreas();
    DB_GeomGroup* CreateTree();

    AreaData* GetCalculator() const { return calc_; }

private:
    SAS_Area(AreaData* calc, bool counted);
    void release();
    // A calculator of the handle's own when it has none; false when none can be had.
    bool own();

    AreaData* calc_ = nullptr;
    bool counted_ = false; // calc_ holds a reference this handle counted
    bool created_ = false; // some handle created calc_ (deleted with its last reference)
};
