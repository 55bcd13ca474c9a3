#pragma once
// The driver of the fabrication checks inside one analysis database.
//
// The section fills the check engine's inputs from the analysis objects of a layer (copper, mask,
// thermal tie regions), records every result polygon as an analysis object, keeps the composite
// layers (negative layer numbers, chk_composite.h), creates and destroys the controllers of the
// nine analysis types and offers the layer operations the application prepares a check with.
//
// The application derives its own section (answering GetDB with its analysis database) and its
// analysis database answers the section through ChkSectionHost, so that the objects' static
// operations find the section of the default database. Layer numbers 0 and up are database layers
// (their prime layer); negative numbers are composite layers. Object types 1 to 9: copper, mask,
// thermal template, thermal, acid trap, sliver, solder bridge, starved thermal, pin hole; on a
// composite layer types below 5 share the input list and 5 and up the result list.
#include <cstdint>
#include <vector>

#include "chekra/chk_composite.h"
#include "chekra/chk_thermal.h"
#include "geodra/sgu/sgu_check.h"

class SAS_Scan;

class QUARN_Section : public QUARN_Check {
public:
    using Writer = void (QUARN_Section::*)(DBD_GeomHdr*);

    QUARN_Section() = default;
    ~QUARN_Section() override = default;
    // Nothing copies a section: two would share their composite layers and lists.
    QUARN_Section(const QUARN_Section&) = delete;
    QUARN_Section& operator=(const QUARN_Section&) = delete;

    // The application's analysis database.
    virtual DBS_Database* GetDB() = 0;

    int32_t GetMaskExpansion() const { return MaskExpansion; }
    void SetMaskExpansion(int32_t expansion) { MaskExpansion = expansion; }
    static int IsCompositeLayer(int32_t layer) { return layer < 0 ? 1 : 0; }

    // The nine controllers, entered into the database made last (before it becomes the default).
    void ConstructControllers();
    void DestructControllers();

    // The next wholly selected object of the handle's type; 1 when the handle addresses one.
    int GetNextSelected(ODB_QUARN_Copper* handle);
    int GetNextSelected(ODB_QUARN_Mask* handle);
    int GetNextSelected(ODB_QUARN_ThermalTemplate* handle);
    int GetNextSelected(ODB_QUARN_Thermal* handle);
    int GetNextSelected(ODB_QUARN_AcidTrap* handle);
    int GetNextSelected(ODB_QUARN_Sliver* handle);
    int GetNextSelected(ODB_QUARN_SolderBridge* handle);
    int GetNextSelected(ODB_QUARN_StarvedThermal* handle);
    int GetNextSelected(ODB_QUARN_PinHole* handle);

    // Check runs: the results are written on the layer (the copper layer for bridges); answer the
    // number written.
    int32_t FindAcidTraps(int32_t layer, SYS_Box box, int32_t size, int32_t angle);
    int32_t FindSlivers(int32_t layer, SYS_Box box, int32_t size);
    int32_t FindSolderBridges(int32_t copperLayer, int32_t maskLayer, SYS_Box box, int32_t size);
    int32_t FindStarvedThermals(int32_t layer, SYS_Box box, int32_t minTies);
    int32_t FindPinHoles(int32_t layer, SYS_Box box, int32_t size);

    // A polygon list (taken over) written as objects of a type: 1 when objects were written.
    int WriteObjects(int32_t layer, int32_t type, DBD_GeomHdr* list, int replace);

    // Layer operations.
    DBD_GeomHdr* GetFirstGeom(int32_t layer, int32_t type);
    SAS_Scan* GetScanner(int32_t layer, int32_t type, uint32_t flags);
    // The polygon of the type whose outline holds the point (a void passes on to its outline),
    // as its address; 0 when none.
    int32_t GetIdAtPoint(SYS_Point& point, int32_t layer, int32_t type);
    void Merge(int32_t layer, int32_t type);
    void Expand(int32_t layer, int32_t type, int32_t distance, int32_t distance2, int halfWidth);
    void ExpandAll(int32_t type, int32_t distance, int32_t distance2, int halfWidth);
    void SubtractLayer(int32_t layer, int32_t source, int32_t type);
    void AddLayer(int32_t layer, int32_t source, int32_t type);
    void Create(SYS_Box* box, int32_t layer, int32_t type);
    void AssignIdx(int32_t, int32_t) {}
    void DeleteAll(int32_t layer);
    void DeleteLayType(int32_t layer, int32_t type);
    int32_t CreateCompositeLayer(int32_t id) { return ComLayers.LayById(id); }
    int32_t GetCompositeLayer(int32_t id) { return ComLayers.LayById(id); }
    void SetNegativeLayer(int32_t layer, int on);
    int IsNegativeLayer(int32_t layer);
    // Polygon text dumps of every layer's objects and every used composite layer.
    void Save(const char* path);

    // The section of the default database (null when it holds none).
    static QUARN_Section* OfDefaultDB();

    ComDB ComLayers;
    ComLyr* CurComLayer = nullptr;
    Writer ObjectWriter = nullptr;
    Writer ErrorWriter = nullptr;
    int32_t MaskExpansion = 0;
    int32_t ResultLayer = 0;

protected:
    int SetRegion(int32_t layer, SYS_Box* box) override;
    int SetMaskRegion(int32_t layer, SYS_Box* box) override;
    int SetThermalRegions(int32_t layer, SYS_Box* box) override;
    int WriteErrors() override;
    DBD_GeomHdr* SetRegionInt(int32_t layer, SYS_Box* box, int32_t type, int32_t expansion);

    void WriteAcidTrapError(DBD_GeomHdr* poly);
    void WriteSliverError(DBD_GeomHdr* poly);
    void WriteSolderBridgeError(DBD_GeomHdr* poly);
    void WriteStarvedThermalError(DBD_GeomHdr* poly);
    void WritePinHoleError(DBD_GeomHdr* poly);
    void WriteOneQUARNCopper(DBD_GeomHdr* poly);
    void WriteOneQUARNMask(DBD_GeomHdr* poly);

private:
    // The composite entry of a negative layer number (the current entry from then on).
    ComLyr* lookUp(int32_t layer);
    // The prime layer's scanner of the type on a database layer; null outside the database.
    SDB_Scanner* dbScanner(int32_t layer, int32_t type);
    // A new object of the type with a copy of the geometry on the result layer.
    DB_QUARN_Record* writeCopy(int32_t type, DBD_GeomHdr* geometry);
    void writeError(int32_t type, DBD_GeomHdr* poly) { writeCopy(type, poly); }
    // The layer's list of the type, copied into temporary polygons (a group flattened).
    DBD_GeomHdr* copyList(int32_t layer, int32_t type);
    // The polygons of the type on the layer that hold or cross the point, as its scanner finds
    // them; 0 when the layer has no scanner.
    int nearPoint(const SYS_Point& point, int32_t layer, int32_t type, std::vector<DBD_GeomHdr*>& out);
    // The load that picking asks of a scanner: full, with update mode, sliders and chained list.
    static constexpr uint32_t kPickLoad = 59;
};

// The analysis database of the application answers its section.
class ChkSectionHost {
public:
    virtual QUARN_Section& GetSection() = 0;

protected:
    ~ChkSectionHost() = default;
};

// The free snap of a coordinate to a grid line within 5 units: 1 and *out snapped, else 0 and
// *out the remainder. The step must be positive.
int SnapToGrid(int32_t origin, int32_t step, int32_t value, int32_t* out);
