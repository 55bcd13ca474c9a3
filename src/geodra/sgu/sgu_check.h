#pragma once
// The fabrication check engine: acid traps, slivers, pin holes and sharp corners of one layer's
// copper, and the boolean operations on polygon lists that composite layers are built with.
//
// Glossary.
//   Group: an outline of the copper list together with the voids that follow it; the checks
//     compute each group on its own, with the area calculator's sweeps kept local.
//   Closing (acid traps): a group grown by half the size and shrunk back slightly further; what
//     that fills in beyond the copper is a trap candidate.
//   Opening (slivers): a group shrunk by half the size and grown back slightly further; the copper
//     that this removes is a sliver candidate.
//   Offset arcs: the arcs of radius about the second offset that the closing or opening draws;
//     the corner filter does not count the corners they round.
//
// Units. Coordinates, sizes and offsets are database units, 38,100 to the mil (kDbUnitsPerMil);
// the design's units (12,700 to the mil) are converted once, where a caller of the design's side
// hands them over (FromDesignUnits). Angle arguments are 1/1,800,000 degree; stored angles are
// radians.
//
// A check run: the caller sets the parameters (or relies on Init's), calls one Find operation;
// the operation asks the hooks for its input, computes ErrorList, calls WriteErrors and answers
// what WriteErrors answers. A Find operation whose input is missing answers 0 without calling
// WriteErrors. The engine is not thread-safe: it uses the shared sweep processor.
#include <cstdint>
#include <string>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_area.h"
#include "platform/kerlib/ker_geom.h"

class ComLayer;
struct DB_GeomGroup;
struct DB_Poly;
struct DBD_GeomHdr;

// The reference length of the corner filters: the boundary length of the piece that a closing
// of radius about a cuts out of a corner of angle theta (radians); 0 outside 0 < theta < pi.
GEODRA_API double GetCornerFillLength(double a, double theta, double b);

// A unit direction with exact values on the axes and diagonals ((1, 0) for a zero vector).
struct GEODRA_API QuarnDir {
    double x = 0, y = 0;
};
GEODRA_API QuarnDir QuarnUnit(double dx, double dy);

class GEODRA_API QUARN_Check {
public:
    static constexpr int32_t kDbUnitsPerMil = 38100;
    static constexpr int32_t kDesignUnitsPerMil = 12700;
    // A length of the design (12,700 to the mil) in database units, clamped to the coordinate range.
    static int32_t FromDesignUnits(int32_t designUnits);
    // Radius of the wedge markers of CheckMinAngle: 10 mils.
    static constexpr int32_t kWedgeRadius = 10 * kDbUnitsPerMil;

    QUARN_Check();
    virtual ~QUARN_Check() = default;
    QUARN_Check(const QUARN_Check&) = delete;
    QUARN_Check& operator=(const QUARN_Check&) = delete;

    // Hooks. SetRegion puts into CopperList a new list of filled temporary polygons (outline then
    // its voids) of the layer's copper inside the box (the whole layer for none) and sets
    // NegativeLayer; SetMaskRegion the same for MaskList. WriteErrors consumes ErrorList, deletes
    // CopperList and MaskList, sets the lists to none and answers the results written; the base
    // versions do nothing and answer 0.
    virtual int SetRegion(int32_t layer, SYS_Box* box);
    virtual int SetMaskRegion(int32_t layer, SYS_Box* box);
    // SetThermalRegions names the tie regions of the layer's thermals inside the box: ThermalArray
    // (the regions that meet the box) or ThermalList (a whole list); both point into the caller's
    // geometry, which the check never frees. Answers 0 when there are none.
    virtual int SetThermalRegions(int32_t layer, SYS_Box* box);
    virtual int WriteErrors();

    // Defaults: both sizes 5 mils, both angles 45 degrees, LenRatio 0.9, lists none.
    void Init();
    // Both limit angles from an argument in 1/1,800,000 degree (beyond +-100 moved 100 towards 0).
    void SetAngle(int32_t angle);
    void SetLenRatio(double& ratio) { LenRatio = ratio; }
    // Reads a parameter file of one-letter keys (F angle in degrees, D size in mils, L length
    // ratio, M minimum ties, N negative layer, T S B P R A X O V stored); 0 when it cannot be
    // opened, else 1.
    int GetQuarnParam(const char* path);
    // Where the corner filter appends the pieces it drops (polygon dumps "crn0", "crn1" in the
    // file "eee" of the folder); empty (the default) writes nothing.
    void SetDumpFolder(const std::string& folder) { dumpFolder_ = folder; }

    // Checks; sizes in database units.
    int32_t FindAcidTraps(int32_t layer, SYS_Box* box, int32_t size, int32_t angle);
    int32_t FindSlivers(int32_t layer, SYS_Box* box, int32_t size);
    int32_t FindPinHoles(int32_t layer, SYS_Box* box, int32_t size, int useMask);
    // Tie regions of thermals that copper does not cover wholly, where fewer than minTies ties
    // (0: every bad tie) are good. A region's owner (its node's ring) is the thermal; its group's
    // node tag counts the ties, lowered while the check runs and put back after it. Each result
    // is a copy of the region whose node links to the region's owner.
    int32_t FindStarvedThermals(int32_t layer, SYS_Box* box, int32_t minTies);
    // Gaps narrower than the size between two copper features that share one mask opening.
    int32_t FindSolderBridges(int32_t copperLayer, int32_t maskLayer, SYS_Box* box, int32_t size);
    // Silkscreen (the mask hook's list) within half the size of copper; the box is last here.
    int32_t FindSilkScreenOverPads(int32_t copperLayer, int32_t silkLayer, int32_t size, SYS_Box* box);
    // Keeps the openings that hold two copper pieces or more, and the copper in them; the rest of
    // both lists is deleted.
    void SeparateLines(DBD_GeomHdr** copper, DBD_GeomHdr** mask);
    // Keeps the pieces whose outline crosses the outlines of two different copper polygons, and
    // the copper they cross; the rest of both lists is deleted.
    void CrsFilter(DBD_GeomHdr** copper, DBD_GeomHdr** pieces);
    // Puts a 10-mil wedge on *out for every corner sharper than the angle (radians; > 0 left
    // turns, otherwise right turns); answers the markers made.
    int32_t CheckMinAngle(DBD_GeomHdr* list, double& angle, DBD_GeomHdr** out);

    // The corner filter of a trap or sliver piece: 1 keep, 0 drop.
    int CheckPieceCorners(DBD_GeomHdr* piece, double* cosLimit, int offset2, int positiveLayer);
    int MarkSharpCorners(DBD_GeomHdr* poly, double* cosLimit, int ccw, DBD_GeomHdr** out);
    int MakeCornerWedge(const QuarnDir& in, const QuarnDir& out, double* cosLimit, int ccw, DBD_GeomHdr** list,
                        const SYS_Point& corner);
    // 1 when a void of two arcs is no wider than twice the offset.
    int IsNarrowArcVoid(DBD_GeomHdr* voidPoly, int32_t offset);

    // Set operations on polygon lists. Value forms leave the inputs with the caller; reference
    // forms consume them (a group input is flattened first). Each polygon is grown by half its
    // line width.
    DBD_GeomHdr* Expand(DBD_GeomHdr* list, int32_t d1, int32_t d2, int addHalfWidth);
    DBD_GeomHdr* Expand(DBD_GeomHdr** list, int32_t d1, int32_t d2, int addHalfWidth);
    DBD_GeomHdr* Merge(DBD_GeomHdr* a, DBD_GeomHdr* b);
    DBD_GeomHdr* Subtract(DBD_GeomHdr* a, DBD_GeomHdr* b);
    // a itself (not a copy) when b is none.
    DBD_GeomHdr* Cross(DBD_GeomHdr* a, DBD_GeomHdr* b);
    // (b - a) followed by (a - b); a itself when either is none.
    DBD_GeomHdr* ExclusiveOr(DBD_GeomHdr* a, DBD_GeomHdr* b);
    DBD_GeomHdr* Merge(DBD_GeomHdr** a, DBD_GeomHdr** b);
    DBD_GeomHdr* Subtract(DBD_GeomHdr** a, DBD_GeomHdr** b);
    DBD_GeomHdr* Cross(DBD_GeomHdr** a, DBD_GeomHdr** b);
    DBD_GeomHdr* ExclusiveOr(DBD_GeomHdr** a, DBD_GeomHdr** b);
    // The union of the list as a group tree (outlines, each with a sub-group of its voids).
    DB_GeomGroup* MergeToGroup(DBD_GeomHdr** list);
    DBD_GeomHdr* Merge(ComLayer& layer);
    DBD_GeomHdr* Subtract(ComLayer& layer, DBD_GeomHdr* list);
    // Adds a box to the calculator's current operand, grown by offset; 0 for an empty box.
    int AddBox(SYS_Box& box, int32_t offset, int side);
    // The union of what was added to the calculator.
    DBD_GeomHdr* CreateList();
    DBD_GeomHdr* DeletePolyList(DBD_GeomHdr* list);
    void InverseArea(DBD_GeomHdr* list);
    void InverseWindow(DBD_GeomHdr* list);
    void MakeAreaList(DBD_GeomHdr* list, int side, DBD_GeomHdr* stop);
    void MakeWinList(DBD_GeomHdr* list, int side, DBD_GeomHdr* stop);
    // The rectangle of the width centred on the ray from p in the direction (radians), from start
    // to start + length.
    DB_Poly* CreateReg(const SYS_Point* p, double angle, double start, double length, double width);
    DB_Poly* CreateReg(const SYS_Point* p, double angle, double length, double width)
    {
        return CreateReg(p, angle, 0.0, length, width);
    }

    AreaData AreaCalc;
    int32_t NegativeLayer = 0;
    DBD_GeomHdr* CopperList = nullptr; // owned from SetRegion until WriteErrors
    DBD_GeomHdr* MaskList = nullptr;   // owned from SetMaskRegion until WriteErrors
    DBD_GeomHdr* ErrorList = nullptr;  // results for WriteErrors
    DBD_GeomHdr* ThermalList = nullptr; // the hook's, not owned
    std::vector<DBD_GeomHdr*> ThermalArray; // the hook's, not owned
    double TrapLenLimit = 0;
    double SliverLenLimit = 0;
    double LenRatio = 0.9; // factor on the length limits; 0 switches the length filter off
    int32_t TrapOffset = 0, SliverOffset = 0, TrapOffset2 = 0, SliverOffset2 = 0;
    double TrapAngle = 0, SliverAngle = 0; // radians
    int32_t MinTies = 0;
    double TrapSize = 5.0, SliverSize = 5.0; // mils, as last given
    // Keys of the parameter file that nothing reads: T S B R A V P X O, in that order.
    int32_t Params[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};

private:
    // A check that ends early frees the input lists the hooks did fill (no results); answers 0.
    int32_t dropInputs();
    // The sweep's order of overlapping pieces for the checks (left selected).
    static void SelectCheckOrder();
    // The calculator's result list, its temporary list deleted.
    DBD_GeomHdr* take();
    // Adds each polygon of [from, to) filled, with the offset.
    void addGroup(DBD_GeomHdr* from, DBD_GeomHdr* to, int32_t offset);
    void addList(DBD_GeomHdr* list, int32_t offset);
    // a as the first operand, b as the second with base 0: a - b, or a and b.
    DBD_GeomHdr* twoOperands(DBD_GeomHdr* a, DBD_GeomHdr* b, bool subtract);
    void pushError(DBD_GeomHdr* poly);
    void pushCopies(DBD_GeomHdr* from, DBD_GeomHdr* to);
    void dump(DBD_GeomHdr* piece, const char* mode) const;
    // One group's closing (acid traps) or opening (slivers), the kept pieces pushed on ErrorList.
    void trapGroup(DBD_GeomHdr* from, DBD_GeomHdr* to, double cosLimit);
    void sliverGroup(DBD_GeomHdr* from, DBD_GeomHdr* to, double cosLimit, double keepLimit);
    bool pinHole(DBD_GeomHdr* v, int32_t offset);

    std::string dumpFolder_;
};
