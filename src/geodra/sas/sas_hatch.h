#pragma once
// Hatching: a family of parallel lines a fixed step apart laid over closed contours, and the points
// where each line crosses them. The contours are turned so that the hatch lines are vertical (grid
// lines at origin x + k step), every grid line is crossed with every segment and arc, and the
// points are turned back. Sorted in the turned frame by x, then y, consecutive points (0-1, 2-3,
// ...) are the pieces of the hatch lines inside the contours.
//
// A piece of a contour counts the grid lines of its half-open X range [smaller x, larger x), each
// once, whichever way it runs; an arc counts them per X-monotone part. So a contour crosses every
// grid line an even number of times, and a corner on a grid line counts once where the contour
// passes it and twice (a hatch piece of no length) where it turns there.
//
// In cut mode the contours are also cut at their hatch points: each becomes the chains between
// consecutive points along it (its first and last chain meet at its first corner), every chain
// tagged with its contour's value. Corners of the contour keep their coordinates; only the cut
// points are turned back.
#include <cstdint>
#include <utility>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

class GEODRA_API Hatch {
public:
    struct Chain {
        SasGeom geom;
        uint32_t value = 0;
    };

    static constexpr int32_t kDefaultStep = 1'905'000;

    // Room for capacity points when positive; step 1,905,000, angle 90 and, until SetHatch, a
    // quarter turn (sine 1, cosine 0).
    explicit Hatch(int capacity = 0);

    // The origin, the step and the angle of the hatch lines in degrees, taken into [0, 180):
    // within 3 degrees of 0 the lines are horizontal (a quarter turn), within 3 of 90 vertical
    // (no turn). Nothing without an origin.
    void SetHatch(const SYS_Point* origin, int32_t step, double angle);
    // The same with the turn's sine and cosine given (a direction (dx, dy) of the hatch lines is
    // sine dx, cosine dy); nearly axis-parallel turns become exact. The angle is left as it was.
    void SetHatch(const SYS_Point* origin, int32_t step, double sine, double cosine);
    // A contour to hatch: its corners with the arcs that leave them (SasGeom), and a caller's tag.
    void AddChain(const SasGeom& chain, uint32_t value = 0);
    void ClearChains() { chains_.clear(), cut_.clear(); }
    // Non-zero: CreateHatch also cuts the chains at their hatch points (CutChains).
    void SetCutMode(int on) { cutMode_ = on; }
    int CutMode() const { return cutMode_; }
    // The chains cut at the hatch points, contour after contour, each in its order along the
    // contour; made anew by every CreateHatch in cut mode.
    const std::vector<Chain>& CutChains() const { return cut_; }

    // The points of the vertical hatch of every chain, turned back; answers their count.
    int CreateHatch();

    // The steps of the vertical hatch, in the turned frame.
    void StartVertHatch();
    void WriteHatchPnt(int32_t x, int32_t y);
    void EndVertHatch(); // sorts by x, then y
    void CreateVertHatch(const SasGeom& chain, const SYS_Point& origin, int32_t step);
    // The points of one piece P -> Q (an arc when P's corner carries one).
    void PieceHatch(const SasCorner& from, const SYS_Point& to);
    void ArcHatch(const SYS_Point& s, const SYS_Point& e, const SYS_Point& centre, int32_t radius);

    int GetCount() const { return int(points_.size()); }
    const std::vector<SYS_Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }
    // Inserts n points (at the origin) before position pos (clamped to the points); answers the
    // first point.
    SYS_Point* InsItem(int pos, int n);
    double Angle() const { return angle_; }
    double Rotation() const { return rotation_; }
    double Sine() const { return sin_; }
    double Cosine() const { return cos_; }
    // The origin turned into the hatch frame.
    SYS_Point Origin() const { return origin_; }
    int32_t Step() const { return step_; }

private:
    // The first grid line at or right of x.
    int64_t firstGrid(int64_t x) const;
    // The point turned by the hatch's cosine and the sine given.
    SYS_Point turn(const SYS_Point& p, double sine) const;
    // Hatches one turned chain and cuts the original at its points.
    void cutChain(const SasGeom& original, const SasGeom& turned, uint32_t value);

    std::vector<SYS_Point> points_;
    std::vector<Chain> chains_;
    std::vector<Chain> cut_;
    int cutMode_ = 0;
    SYS_Point origin_;
    int32_t step_ = kDefaultStep;
    double angle_ = 90.0;
    double rotation_ = 1.5707963267948966;
    double sin_ = 1.0, cos_ = 0.0;
};

// An area (its outer boundary and its holes, each a closed polygon or a circle) hatched by vertical
// grid lines x0 + k step: per grid column its crossings, lowest first, counted as Hatch counts them,
// and after preparation the inside pieces between them. The first column is the first grid line at
// or right of the area's leftmost point (x0 when that lies left of x0); the last lies at or left
// of both the right limit and the area's rightmost point.
class GEODRA_API SAS_HatchVtx {
public:
    // A crossing (kind 0), or after preparation the start (+n) or end (-n) of a piece of vertex n.
    struct Item {
        int32_t y = 0;
        int32_t kind = 0;
    };

    SAS_HatchVtx() = default;
    SAS_HatchVtx(const std::vector<SasGeom>& area, int32_t x0, int32_t step, int32_t x1) { MakeHatchVtx(area, x0, step, x1); }
    // Gives every item back and empties the columns.
    void Clear();
    // The columns of the area; answers their number (0 for a step that is not positive).
    int MakeHatchVtx(const std::vector<SasGeom>& area, int32_t x0, int32_t step, int32_t x1);
    // Pairs a column's crossings into inside pieces, their ends marked +n and -n.
    void PrepareForCrossing(int column, int n);
    void PrepareAllForCrossing(int n);

    int32_t GetX0() const { return firstX_; }
    int32_t Step() const { return step_; }
    int GetCountVert() const { return int(columns_.size()); }
    int32_t GetX(int i) const { return int32_t(int64_t(firstX_) + int64_t(i) * step_); }
    // The column of grid line x; -1 when there is none.
    int ColumnOf(int64_t x) const;
    const std::vector<Item>& GetColumn(int i) const { return columns_[size_t(i)]; }

private:
    int32_t firstX_ = 0;
    int32_t step_ = 0;
    int32_t x1_ = 0;
    std::vector<std::vector<Item>> columns_;
};

// Up to 256 hatched areas laid over one another on one grid: column by column, the vertical pieces
// covered by all of them (pieces that only touch at a y give the piece [y, y]) and the grid points
// in those pieces. The stem map uses it to find where vias can stand.
class GEODRA_API SAS_HatchCrossVtx {
public:
    static constexpr int kMaxVertices = 256;
    static constexpr int32_t kRightLimit = 1'066'800'000;

    // Hatches each area from x0 with the step up to the right limit, prepared with its number
    // (1-based); the common first column is the rightmost of their first columns. 0 (and nothing
    // to walk) for no area, more than 256 or a step that is not positive.
    int SetCrossVtx(const std::vector<const std::vector<SasGeom>*>& areas, int32_t x0, int32_t step);
    // Stands on the common first column (1 with its x) or the next one; 0 when any area has no
    // column there.
    int GetFirstVert(int32_t* x);
    int GetNextVert(int32_t* x);
    // The next piece of the current column covered by all areas; 0 when there is none.
    int GetNextPiece(int32_t* y0, int32_t* y1);
    // Every point (column x, y0 + k step) inside a common piece, column by column, appended; answers
    // how many.
    int32_t GetGridPoints(int32_t y0, int32_t step, std::vector<SYS_Point>& out);
    // The first such point (lowest column, lowest piece); null when none.
    SYS_Point* GetFirstGridPoint(int32_t y0, int32_t step, SYS_Point* out);
    // The such point nearest to the target (the lower grid line where two are equally near in a
    // piece, the first found among equally near points); null when none.
    SYS_Point* GetNearestGridPoint(int32_t y0, int32_t step, const SYS_Point& target, SYS_Point* out);
    int Count() const { return int(used_); }

private:
    // The pieces covered by all areas in the column of x.
    bool commonPieces(int64_t x, std::vector<std::pair<int32_t, int32_t>>& out) const;

    std::vector<SAS_HatchVtx> vertices_; // kept between uses
    size_t used_ = 0;
    int64_t x0_ = 0, x1_ = 0, current_ = 0;
    int32_t step_ = 0;
    std::vector<std::pair<int32_t, int32_t>> pieces_;
    size_t piece_ = 0;
};
