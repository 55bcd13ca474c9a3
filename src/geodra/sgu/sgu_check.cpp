// The fabrication check engine: life cycle, parameters and the set operations on polygon lists.
#include "geodra/sgu/sgu_check.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// 1/1,800,000 degree in radians over pi.
constexpr double kAngleUnit = 3.08641975308642e-9;

// A header without data counts as zero width. The halving drops an odd unit, so a width of 7 gives
// 3.
int32_t halfWidth(DBD_GeomHdr* g) { return g->data ? g->GetWidth() / 2 : 0; }

// The half width an open stroke images at: the engine gives a thinner one its thinnest. A growth
// added to the half width starts from there, as a merge grown afterwards would.
int32_t imagedHalfWidth(DBD_GeomHdr* g)
{
    const int32_t half = halfWidth(g);
    // The data test comes first, so a header without data is never asked for its points. Closed
    // polygons and single points keep their own half width, even 0.
    const bool stroke = g->data && g->node.kind == SGN_POLY && g->GetPointCount() >= 2 && !DB_Poly::Of(g)->IsClosed();
    return stroke && half < kSasThinnestStroke ? kSasThinnestStroke : half;
}

// A group input of a reference form becomes its list; the emptied group headers go.
DBD_GeomHdr* flatten(DBD_GeomHdr* list)
{
    // Null and a plain list pass through unchanged, so the reference forms can call this on every
    // input. Only the head's kind is looked at.
    if (!list || list->node.kind != SGN_GROUP) return list;
    // The list has to be built before the group is deleted, because it is made from that group.
    DBD_GeomHdr* out = CreateGeomList(DB_GeomGroup::Of(list));
    DB_GeomGroup::Of(list)->Delete();
    return out;
}

// An integer value of the parameter file, as sscanf's %d reads it but clamped to 32 bits (an
// out-of-range %d is undefined).
bool readInt(const char* text, int& value)
{
    // Text after the number is ignored, so "12abc" gives 12, while 3000000000 clamps to
    // 2147483647. Without a number, end stays at text and value is left untouched.
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) return false;
    value = int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    return true;
}

// The step applies only past the threshold: 100 stays 100, 101 becomes 1 and -250 becomes -150.
int32_t limitedAngle(int32_t angle)
{
    if (angle > 100) return angle - 100;
    if (angle < -100) return angle + 100;
    return angle;
}

} // namespace

// The sum is two straight parts and one arc. A circle of radius a touches each side a*cot(theta/2)
// from the corner, and the circle of radius b about the same centre meets the side c nearer to it.
// The arc of radius b between those two points spans pi - theta - 2t, where cos t = a/b. For a = b
// = 1 and a right angle, c and t are 0 and the length is 2 + pi/2, about 3.57.
double GetCornerFillLength(double a, double theta, double b)
{
    // This also keeps the division by sin(theta / 2) below away from zero.
    if (theta <= 0 || theta >= kPi) return 0.0;
    const double c = std::sqrt(std::max(b * b - a * a, 0.0));
    double t = std::atan2(c, a);
    if (t < 0) t += 2 * kPi;
    return 2 * (a * std::cos(theta / 2) / std::sin(theta / 2) - c) + b * (kPi - theta - 2 * t);
}

int32_t QUARN_Check::FromDesignUnits(int32_t designUnits)
{
    // The ratio is a whole 3, so 12,700 becomes 38,100 without rounding. The product needs 64
    // bits: 1,000,000,000 would give 3,000,000,000, which does not fit in 32.
    const int64_t db = int64_t(designUnits) * (kDbUnitsPerMil / kDesignUnitsPerMil);
    return int32_t(std::clamp<int64_t>(db, -kSysNoCoord, kSysNoCoord));
}

QUARN_Check::QUARN_Check() { Init(); }

// This writes a process-wide setting, so the order stays in force for whatever sweeps next, not
// just for this object.
void QUARN_Check::SelectCheckOrder() { SAS_Globals::Get().orderTable = OrderTableAlt; }

// The base hooks fill no list, so a check run with the lists still null takes its missing-input
// exit.
int QUARN_Check::SetRegion(int32_t, SYS_Box*) { return 0; }
int QUARN_Check::SetMaskRegion(int32_t, SYS_Box*) { return 0; }
int QUARN_Check::SetThermalRegions(int32_t, SYS_Box*) { return 0; }
int QUARN_Check::WriteErrors() { return 0; }

void QUARN_Check::Init()
{
    SelectCheckOrder();
    AreaCalc.Clear();
    NegativeLayer = 0;
    // The pointers are overwritten without freeing anything, so lists this object still owns must
    // be released before Init is called again.
    CopperList = MaskList = ErrorList = nullptr;
    TrapAngle = SliverAngle = kPi / 4;
    LenRatio = 0.9;
    for (int32_t& p : Params) p = 0;
    Params[0] = 1;
    TrapSize = SliverSize = 5.0;
    // 19,050 is half a mil in database units. Five mils give 95,250 - 4 = 95,246, and the second
    // offset is 95,266, so the return step goes 20 units further than the first.
    TrapOffset = int32_t(TrapSize * 19050.0 - 4.0);
    SliverOffset = int32_t(SliverSize * 19050.0 - 4.0);
    TrapOffset2 = TrapOffset + 20;
    SliverOffset2 = SliverOffset + 20;
    // The offsets and angles must be set by now, as the limits derive from them. The defaults give
    // roughly 676,560 units.
    TrapLenLimit = GetCornerFillLength(TrapOffset, TrapAngle, TrapOffset2) + 16.0;
    SliverLenLimit = GetCornerFillLength(SliverOffset, SliverAngle, SliverOffset2) + 16.0;
}

void QUARN_Check::SetAngle(int32_t angle)
{
    TrapAngle = SliverAngle = double(limitedAngle(angle)) * kPi * kAngleUnit;
}

int QUARN_Check::GetQuarnParam(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f) return 0;
    static const char kStored[] = "TSBRAVPXO";
    char line[256];
    while (!std::feof(f)) {
        std::memset(line, 0, sizeof line);
        if (!std::fgets(line, sizeof line, f)) break;
        if (char* nl = std::strchr(line, '\n')) *nl = 0;
        const char key = line[0];
        // On an empty line value points at the terminator and key is 0, so no branch matches and
        // the line is skipped.
        const char* value = line[0] ? line + 1 : line;
        double d = 0;
        int n = 0;
        if (key == 'F' && std::sscanf(value, "%lf", &d) == 1) TrapAngle = SliverAngle = d * 0.017453292519943295;
        else if (key == 'D' && std::sscanf(value, "%lf", &d) == 1) TrapSize = SliverSize = d;
        else if (key == 'L' && std::sscanf(value, "%lf", &d) == 1) LenRatio = d;
        else if (key == 'M' && readInt(value, n)) MinTies = n;
        else if (key == 'N' && readInt(value, n)) NegativeLayer = n;
        else if (const char* at = key ? std::strchr(kStored, key) : nullptr; at && readInt(value, n))
            Params[at - kStored] = n;
    }
    std::fclose(f);
    return 1;
}

int32_t QUARN_Check::dropInputs()
{
    CopperList = SGU_ListDelete(CopperList);
    MaskList = SGU_ListDelete(MaskList);
    return 0;
}

// The caller owns the returned list. Whatever was in tempList is gone afterwards, including a list
// a check placed there itself, as FindSolderBridges does with CopperList.
DBD_GeomHdr* QUARN_Check::take()
{
    DBD_GeomHdr* r = AreaCalc.resultList;
    AreaCalc.resultList = nullptr;
    SGU_ListDelete(AreaCalc.tempList);
    AreaCalc.tempList = nullptr;
    return r;
}

void QUARN_Check::addList(DBD_GeomHdr* list, int32_t offset)
{
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) AreaCalc.AddPolygon(g, halfWidth(g) + offset, 0, 0);
}

// Two passes with a net growth of d1. With d1 = 0, d2 = -20 grows by 20 and then shrinks by 20,
// which closes narrow gaps; d2 = 20 shrinks first and so removes narrow parts. The half width is
// added only in the first pass, since the outlines of r1 already include it.
DBD_GeomHdr* QUARN_Check::Expand(DBD_GeomHdr* list, int32_t d1, int32_t d2, int addHalfWidth)
{
    if (!list) return nullptr;
    AreaCalc.SetInput(1, 1, 1);
    AreaCalc.SetInput(0, 0, 1);
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        AreaCalc.AddPolygon(g, (addHalfWidth ? imagedHalfWidth(g) : 0) + d1 - d2, 0, 0);
    AreaCalc.CrossArea();
    DBD_GeomHdr* r1 = take();
    if (d2 == 0) return r1;
    for (DBD_GeomHdr* g = r1; g; g = SGU_ListNext(g)) AreaCalc.AddPolygon(g, d2, 0, 0);
    SGU_ListDelete(r1);
    AreaCalc.CrossArea();
    return take();
}

DBD_GeomHdr* QUARN_Check::Merge(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    if (!a && !b) return nullptr;
    // An empty second operand with base 1 covers everything, so the cross area is simply the union
    // of the first. Operand 0 is selected last because the polygons added next go to the operand
    // selected last.
    AreaCalc.SetInput(1, 1, 1);
    AreaCalc.SetInput(0, 0, 1);
    addList(a, 0);
    addList(b, 0);
    AreaCalc.CrossArea();
    return take();
}

DBD_GeomHdr* QUARN_Check::twoOperands(DBD_GeomHdr* a, DBD_GeomHdr* b, bool subtract)
{
    AreaCalc.SetInput(0, 0, 1);
    addList(a, 0);
    AreaCalc.SetInput(1, 0, 1);
    addList(b, 0);
    if (subtract) AreaCalc.SubtrArea();
    else AreaCalc.CrossArea(); // the intersection: the second base is 0
    DBD_GeomHdr* r = take();
    // The other operations count on this state. If the second base stayed 0, a later union would
    // be crossed with nothing and come out empty.
    AreaCalc.SetInput(1, 1, 1);
    AreaCalc.SetInput(0, 0, 1);
    return r;
}

DBD_GeomHdr* QUARN_Check::Subtract(DBD_GeomHdr* a, DBD_GeomHdr* b) { return a ? twoOperands(a, b, true) : nullptr; }

// A null b means no restriction, so the result can be the input itself; a caller must not then
// free both.
DBD_GeomHdr* QUARN_Check::Cross(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    if (!b) return a;
    return a ? twoOperands(a, b, false) : nullptr;
}

DBD_GeomHdr* QUARN_Check::ExclusiveOr(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    if (!a || !b) return a;
    DBD_GeomHdr* r1 = Subtract(a, b);
    DBD_GeomHdr* r2 = Subtract(b, a);
    // The two differences share no area, so they are chained without another sweep.
    return r2 ? SGU_ListAppend(r2, r1) : r1;
}

DBD_GeomHdr* QUARN_Check::Expand(DBD_GeomHdr** list, int32_t d1, int32_t d2, int addHalfWidth)
{
    *list = flatten(*list);
    // The value form never returns its input, so the old list can be deleted without the identity
    // test that consume needs.
    DBD_GeomHdr* r = Expand(*list, d1, d2, addHalfWidth);
    SGU_ListDelete(*list);
    return *list = r;
}

namespace {

// The reference form of a binary operation: both inputs consumed, except an input that comes
// back as the result itself.
template <class Op>
DBD_GeomHdr* consume(DBD_GeomHdr** a, DBD_GeomHdr** b, Op op)
{
    *a = flatten(*a);
    *b = flatten(*b);
    DBD_GeomHdr* r = op(*a, *b);
    // Cross and ExclusiveOr may return *a itself, and deleting it here would free the result. The
    // two inputs must be separate lists, and an empty operand is passed as a pointer to null.
    if (r != *a) SGU_ListDelete(*a);
    if (r != *b) SGU_ListDelete(*b);
    *b = nullptr;
    return *a = r;
}

} // namespace

DBD_GeomHdr* QUARN_Check::Merge(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return consume(a, b, [this](DBD_GeomHdr* x, DBD_GeomHdr* y) { return Merge(x, y); });
}

DBD_GeomHdr* QUARN_Check::Subtract(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return consume(a, b, [this](DBD_GeomHdr* x, DBD_GeomHdr* y) { return Subtract(x, y); });
}

DBD_GeomHdr* QUARN_Check::Cross(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return consume(a, b, [this](DBD_GeomHdr* x, DBD_GeomHdr* y) { return Cross(x, y); });
}

DBD_GeomHdr* QUARN_Check::ExclusiveOr(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return consume(a, b, [this](DBD_GeomHdr* x, DBD_GeomHdr* y) { return ExclusiveOr(x, y); });
}

DB_GeomGroup* QUARN_Check::MergeToGroup(DBD_GeomHdr** list)
{
    *list = flatten(*list);
    AreaCalc.SetInput(1, 1, 1);
    AreaCalc.SetInput(0, 0, 1);
    addList(*list, 0);
    // CreateTree takes the place of CrossArea and take, so the temporary list has to be deleted by
    // hand. The group returned is also stored in *list: one object, to be freed once.
    DB_GeomGroup* g = AreaCalc.CreateTree();
    SGU_ListDelete(AreaCalc.tempList);
    AreaCalc.tempList = nullptr;
    SGU_ListDelete(*list);
    *list = g;
    return g;
}

DBD_GeomHdr* QUARN_Check::Merge(ComLayer& layer)
{
    // The layer's polygons are replaced below, so pointers into its old list are dead after the
    // call.
    layer.ClearScan();
    DBD_GeomHdr* r = Merge(layer.polyList, nullptr);
    SGU_ListDelete(layer.polyList);
    return layer.polyList = r;
}

DBD_GeomHdr* QUARN_Check::Subtract(ComLayer& layer, DBD_GeomHdr* list)
{
    layer.ClearScan();
    // Only the layer's own list is consumed; the subtracted one stays with the caller.
    DBD_GeomHdr* r = Subtract(layer.polyList, list);
    SGU_ListDelete(layer.polyList);
    return layer.polyList = r;
}

int QUARN_Check::AddBox(SYS_Box& box, int32_t offset, int side)
{
    DB_Poly* p = BoxToPoly(box);
    if (!p) return 0;
    if (offset != 0) {
        AreaCalc.AddPolygon(p, offset, int16_t(side), 1);
        p->Delete();
    } else {
        // Without an offset the polygon itself is handed to the calculator, so it is not deleted
        // here as in the other branch.
        AreaCalc.AddGeomInt(p, int16_t(side));
    }
    return 1;
}

DBD_GeomHdr* QUARN_Check::CreateList()
{
    AreaCalc.CrossArea();
    return take();
}

DBD_GeomHdr* QUARN_Check::DeletePolyList(DBD_GeomHdr* list) { return SGU_ListDelete(list); }

void QUARN_Check::InverseArea(DBD_GeomHdr* list)
{
    // Flipping both bits swaps the sign when one is set. Polygons with neither are skipped, as
    // they would otherwise gain both.
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        if (g->data && (g->data->dataFlags & (SasAreaLists::kFirstNeg | SasAreaLists::kFirstPos)))
            g->data->dataFlags ^= SasAreaLists::kFirstNeg | SasAreaLists::kFirstPos;
}

void QUARN_Check::InverseWindow(DBD_GeomHdr* list)
{
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        if (g->data && (g->data->dataFlags & (SasAreaLists::kSecondNeg | SasAreaLists::kSecondPos)))
            g->data->dataFlags ^= SasAreaLists::kSecondNeg | SasAreaLists::kSecondPos;
}

void QUARN_Check::MakeAreaList(DBD_GeomHdr* list, int side, DBD_GeomHdr* stop)
{
    // The stop polygon is excluded, and null runs to the end. Bits outside kMarkMask are replaced,
    // so a polygon marked for the second operand moves to the first. A side of 0 counts as
    // negative.
    for (DBD_GeomHdr* g = list; g && g != stop; g = SGU_ListNext(g))
        if (g->data)
            g->data->dataFlags = (g->data->dataFlags & SasAreaLists::kMarkMask) |
                                 (side > 0 ? SasAreaLists::kFirstPos : SasAreaLists::kFirstNeg);
}

void QUARN_Check::MakeWinList(DBD_GeomHdr* list, int side, DBD_GeomHdr* stop)
{
    for (DBD_GeomHdr* g = list; g && g != stop; g = SGU_ListNext(g))
        if (g->data)
            g->data->dataFlags = (g->data->dataFlags & SasAreaLists::kMarkMask) |
                                 (side > 0 ? SasAreaLists::kSecondPos : SasAreaLists::kSecondNeg);
}

DB_Poly* QUARN_Check::CreateReg(const SYS_Point* p, double angle, double start, double length, double width)
{
    DB_Poly* poly = p ? DB_Poly::CreateTemp(0, 5) : nullptr;
    if (!poly) return nullptr;
    const double s = std::sin(angle), c = std::cos(angle);
    // The corners run left of the start, right of it, right of the end, left of the end, then the
    // first again to close the outline. From (0, 0) with angle 0, start 0, length 100 and width 20
    // they are (0, 10), (0, -10), (100, -10) and (100, 10). The casts cut towards zero, and each
    // corner builds on the one before.
    const SYS_Point p0(int32_t(p->x + c * start - s * width / 2), int32_t(p->y + s * start + c * width / 2));
    const SYS_Point p1(int32_t(p0.x + s * width), int32_t(p0.y - c * width));
    const SYS_Point p2(int32_t(p1.x + c * length), int32_t(p1.y + s * length));
    const SYS_Point p3(int32_t(p2.x - s * width), int32_t(p2.y + c * width));
    for (const SYS_Point& q : {p0, p1, p2, p3, p0}) poly->AddCorner(q);
    return poly;
}
