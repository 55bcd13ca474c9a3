#pragma once
// The spatial scanner of one record type on one layer: the doubly linked list of the layer's
// geometry of that type (through the headers' fifth and sixth words), the colour and visibility
// of the type on the layer, and, when the type's controller asks for one, the area engine's
// X-sorted index of that geometry (SAS_Scan). The database reuses two scanners, without an index,
// as its sketch lists.
//
// With an index the box and nearest queries look only at the geometry whose X interval and Y range
// come near; their answers are those of a walk over the whole list, in list order. Every change to
// the list or to indexed geometry marks the index out of date, and the next query rebuilds it.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/cvc_array.h"
#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_records.h"

class SAS_Scan;
class DBL_Layer;
class ODB_GeomIter;
class ODB_PolyCrossIter;

class GEODRA_API SDB_Scanner {
public:
    SDB_Scanner();
    SDB_Scanner(const SDB_Scanner&) = delete;
    SDB_Scanner& operator=(const SDB_Scanner&) = delete;
    ~SDB_Scanner();

    // Binds the scanner to its type, layer and the database's slot of that type (may be null).
    void Setup(int32_t type, DBL_Layer* layer, DBC_Ctl** ctlRef);
    int32_t GetType() const { return type_; }
    DBL_Layer* GetLayer() const { return layer_; }
    DBS_Database* GetDB() const;
    DBC_Ctl* GetCtl() const { return ctlRef_ ? *ctlRef_ : nullptr; }
    SDB_ScanType GetScanType() const;
    SYS_String GetTypeTitle() const;
    SAS_Scan* GetScan() const { return scan_; }

    DBD_GeomHdr* GetFirst() const { return first_; }
    DBD_GeomHdr* GetLast() const { return last_; }
    // The list's two ends as a database file gives them (checked by the reader).
    void SetEnds(DBD_GeomHdr* first, DBD_GeomHdr* last) { first_ = first, last_ = last; }
    // The list operations: a header is on one list at a time (its own two links).
    void AddHeadGeom(DBD_GeomHdr* header);
    void AddTailGeom(DBD_GeomHdr* header);
    void RemoveGeom(DBD_GeomHdr* header);
    void DeleteData(DBD_GeomData* data);

    void SetUpdateFlag();
    int GetUpdateFlag() const { return update_; }
    // Brings the index in step with the list when it is out of date; 1 when there is an index.
    int UpdScanner();
    void SetBuiltFlag(int on) { built_ = on; }
    int GetBuiltFlag() const { return built_; }
    void RemoveUnusedGeom() {}
    // Scan type 0 builds nothing; any other type gets the index of the list's X intervals (the
    // area engine's simple scan), built on the first query.
    void InitializeScanner(int drcOnly);
    void TerminateScanner(int drcOnly);
    // After a load the two ends go through the table; after a garbage pass (null) an end whose
    // header moved takes the forward address.
    void UpdatePointers(DBM_AddressTable* table);
    // "\nScanner %d\n" and one line per geometry; nothing for an empty list. The running index of
    // each geometry is stored into its node's tag, as the dump's first column shows next time.
    void Dump(SFM_File* file);

    // Box queries over the list, or over the index when there is one. Each result item
    // is an ODB_PolyCrossIter: a run of consecutive segments of a polygon that meet the box, a
    // whole filled polygon, or a whole circle. Erased geometry takes no part; a geometry of
    // another kind ends the walk. The box is widened by half of each geometry's line width.
    //
    // The crossing query takes a clip flag: 0x1 answers a filled polygon whole, 0x2 every polygon
    // whole, 0x4 tests a closed polygon for enclosing the box as a filled one is, 0x8 takes erased
    // geometry too. A filled polygon (or with 0x4 a closed one) that meets no edge of the box but
    // holds its centre is answered whole. The window query is the crossing query with flag 0x1 and
    // no enclosure test.
    int32_t ClipAreaCross(const SYS_Box& box, CVC_Array& items, int32_t clipFlag = kClipDefault);
    int32_t ClipAreaWindow(const SYS_Box& box, CVC_Array& items);
    int ClipSegment(const SYS_Box& box, ODB_PolyCrossIter* it);
    int ClipCorner(const SYS_Box& box, ODB_PolyCrossIter* it);
    static int32_t ClipPoly(const ODB_GeomIter& geometry, const SYS_Box& box, CVC_Array& items,
                            int32_t clipFlag = kClipDefault, int enclosure = 0);
    enum : int32_t { kClipFilledWhole = 0x1, kClipAllWhole = 0x2, kClipClosed = 0x4, kClipErased = 0x8, kClipDefault = 0x1 };
    // The nearest polygon or circle outline closer than *distance (which then becomes the
    // distance found), its nearest point; null when none. With the index, geometry whose extent
    // lies farther than the best so far is not measured.
    DBD_GeomHdr* GetNearPoly(const SYS_Point& point, SYS_Point* nearest, int32_t* distance);

    int32_t GetColor() const { return color_; }
    void SetColor(int32_t color) { color_ = color; }
    int32_t* GetColorWord() { return &color_; }
    int32_t GetSpecialColor() const { return special_; }
    void SetSpecialColor(int32_t color) { special_ = color; }
    int IsVisible() const { return visible_; }
    void SetVisible(int visible) { visible_ = visible; }
    int32_t* GetVisibleWord() { return &visible_; }
    CVC_Array& GetWorkArray() { return work_; }

private:
    // The list's polygons and circles in list order, up to the first geometry of another kind
    // (where the queries stop), as the index numbers them.
    template <class F>
    void forListGeometry(F visit) const;
    // The indexed geometry whose interval and Y range, widened by the widest half line width,
    // meet the box, in list order; then every geometry the index cannot hold (single points).
    void candidates(const SYS_Box& box, std::vector<DBD_GeomHdr*>& out);
    // The box query of the index (the scan's crossing query), answered in list order.
    int32_t clipIndexed(const SYS_Box& box, CVC_Array& items, int32_t clipFlag, int enclosure);

    SAS_Scan* scan_ = nullptr; // owned
    std::vector<DBD_GeomHdr*> indexed_;  // by the scan's geometry index
    std::vector<DBD_GeomHdr*> unindexed_; // geometry without extent, in list order
    std::vector<int32_t> listOrder_;      // list position of each indexed geometry
    int32_t widest_ = 0;                  // the widest half line width of the indexed geometry
    DBD_GeomHdr* first_ = nullptr;
    DBD_GeomHdr* last_ = nullptr;
    int32_t update_ = 0;
    int32_t built_ = 0;
    int32_t color_ = 0;
    int32_t special_ = 0;
    int32_t visible_ = 1;
    int32_t type_ = 10000;
    DBC_Ctl** ctlRef_ = nullptr;
    DBL_Layer* layer_ = nullptr;
    CVC_Array work_;
};
