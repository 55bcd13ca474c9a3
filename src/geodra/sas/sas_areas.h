#pragma once
// A named area over database geometry: a list of polygons (through the headers' next links) or a
// slice of an array of geometry, and whether the area is the inside of that geometry or everything
// outside it (the complement). Its operations combine two areas or grow one through an area
// calculator (AreaData over database geometry, sas_area_lists.h): the geometry is marked as the
// calculator's first or second operand by its orientation, loaded into the shared processor's
// input, swept by the calculator's intersection pass, and the result list becomes the area's.
//
// The calculator's operand senses are the caller's: with both at -1 (SetInput(0, base, -1) and
// SetInput(1, base, -1)) the inside of a plain area counts 1, so intersection and subtraction of
// any two areas, and union with a plain first area, give the region the result's complement flag
// names. The outside values (the calculator's bases) are set by the operations.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

class AreaData;
class SAS_Scan;
struct DBD_GeomHdr;
struct DB_GeomGroup;

class GEODRA_API SAS_Areas {
public:
    // Marks of SetFlags: first operand positive / negative, second positive / negative.
    static constexpr uint32_t kFirstPos = 0x400000, kFirstNeg = 0x200000;
    static constexpr uint32_t kSecondPos = 0x8000000, kSecondNeg = 0x4000000;

    AreaData* calculator = nullptr; // borrowed
    DBD_GeomHdr* list = nullptr;    // the source when set
    int32_t complement = 0;         // non-zero: the area is everything outside its geometry
    std::vector<DBD_GeomHdr*>* array = nullptr; // else the slice [first, first + count) of this
    int32_t first = 0;
    int32_t count = 0;

    // Forgets the source; the calculator and the complement flag stay.
    void Clear();
    // Deletes the list's geometry when the area made it (a result or an expansion), then Clear.
    void Delete();
    // The list the area made itself (it deletes it); a caller's list is only forgotten.
    bool OwnsList() const { return owns_; }

    // The part of the scan (loaded from database geometry: its geomHeaders) that the box touches:
    // 0 for a null box or scan or a box that does not overlap the scan's range (touching an edge is
    // no overlap). A box holding the whole range gives the scan's whole geometry as the list.
    // Otherwise the geometry the box query finds (each once) is appended to the array and the
    // area becomes that slice (no source when it is empty); without an array nothing changes. 1.
    int GetArea(const SAS_Scan* scan, const SYS_Box* box, std::vector<DBD_GeomHdr*>* out);

    // Marks each geometry as operand 0 (first) or else second: sign > 0 gives a counter-clockwise
    // geometry the positive mark and a clockwise one the negative mark, sign <= 0 the reverse;
    // other marks below 0x9FFFFF are kept. 0 for a null array or list.
    static int SetFlags(std::vector<DBD_GeomHdr*>* geometry, int first, int count, int operand, int sign);
    static int SetFlags(DBD_GeomHdr* list, int operand, int sign);
    // The calculator the area feeds; the list (with its complement flag) as the area's source in
    // place of any slice; the source's sweep events into the shared processor's input (0 without
    // a source); the operand marks on the source (0 without one).
    void SetProc(AreaData* calc) { calculator = calc; }
    void LoadPolyList(DBD_GeomHdr* source, int complementFlag);
    int InProc();
    int SetFlags(int operand, int sign);
    // The sweep events of the slice's geometry appended to the shared processor's input; answers
    // how many (0 without a processor, array or count).
    static int AddArrayToX(std::vector<DBD_GeomHdr*>* geometry, int first, int count);

    // The combinations (a and b default to nothing; the calculator is the first found among the
    // area, a and b). 0 and nothing changed without a calculator; SubtrArea and CrossArea also
    // without a or b. UniteArea with an argument missing merges the area's own geometry and
    // answers 0.
    int UniteArea(SAS_Areas* a, SAS_Areas* b);
    int SubtrArea(SAS_Areas* a, SAS_Areas* b);
    int CrossArea(SAS_Areas* a, SAS_Areas* b);
    // Grows the source's geometry (the area itself when null) by offset through the calculator's
    // AddPolygon; with merge the grown geometry is united. ExpandByWidth adds half of each
    // geometry's line width to the offset's magnitude (offset 0: half the width). 0 without a
    // calculator, else 1.
    int ExpandArea(SAS_Areas* source, int32_t offset, int merge);
    int ExpandByWidth(SAS_Areas* source, int32_t offset, int merge);
    // The offset ExpandByWidth gives a geometry of that line width.
    static int32_t WidthOffset(int32_t offset, int32_t width);

    // Loads the area's list into a scan: bit 1 the full load (sweep) with, bit 4, positioning
    // snapshots; otherwise the simple load. Bit 2 links the voids to their outlines first
    // (LinkVoids; the caller unlinks them) and, with the full load, the area's list becomes the
    // scan's geometry in X order (CreateScanList). 0 for a null scan or no list.
    int InitScan(SAS_Scan* scan, uint32_t mode);
    // The scan's loaded geometry relinked in the order of the scan's first insert events (each
    // once; hidden, deleted and marked geometry left out); null for a null or empty scan.
    static DBD_GeomHdr* CreateScanList(SAS_Scan* scan);

    // Ties each outline of the list (null: the area's own) to the voids that follow it: every
    // outline followed by a clockwise geometry gets a temporary group holding those voids in list
    // order, spliced into the outline's owner ring after it, and each void's owner link names the
    // group. Voids before the first outline belong to none. Answers the first group (the others
    // follow through the headers' next links), null when no outline has voids.
    DB_GeomGroup* LinkVoids(DBD_GeomHdr* from = nullptr);
    // Undoes LinkVoids: the voids' owner links are cleared, each outline takes its ring back from
    // its group and the group (its entries unhooked first) is deleted. Answers 0.
    int UnLinkVoids(DBD_GeomHdr* from = nullptr);

private:
    AreaData* pick(SAS_Areas* a, SAS_Areas* b);
    // Marks and loads one area's geometry; answers the events.
    static int load(const SAS_Areas& area, int operand, int sign);
    // Runs the intersection pass and takes its result list as the area's.
    void takeResult(AreaData& calc, bool nullResult);
    int expand(SAS_Areas* source, int32_t offset, int merge, bool byWidth);

    bool owns_ = false;
};
