#pragma once
// The area builders' tests: rectangles and lines on a grid with their operand marks, swept by a
// builder, its chains answered as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sas_area_db_support.h"

constexpr uint32_t kF = SasAreaLists::kFirstPos, kFn = SasAreaLists::kFirstNeg;
constexpr uint32_t kS = SasAreaLists::kSecondPos, kSn = SasAreaLists::kSecondNeg;
constexpr uint32_t kT = SasAreaLists::kThirdPos, kTn = SasAreaLists::kThirdNeg;
constexpr uint32_t kX = SasAreaLists::kMarkBit, kC = SasAreaLists::kCentreMark;
constexpr uint32_t kLine = 1; // a test shape's kind: an open line of no operand, not a rectangle
constexpr int32_t kUnit = 100;

// A rectangle (counter-clockwise) or a line, in grid units, with its marks.
struct GridShape {
    int32_t x0, y0, x1, y1;
    uint32_t marks;
};

// A grid unit "x,y,h|v": from the grid point x, y rightward or upward.
inline std::string GridUnitKey(int x, int y, bool vertical)
{
    return std::to_string(x) + "," + std::to_string(y) + (vertical ? "v" : "h");
}

class AreaBuildTest : public AreaDbTest {
protected:
    void TearDown() override
    {
        receiver.ClearLists();
        AreaDbTest::TearDown();
    }

    DB_Poly* Make(const GridShape& s)
    {
        const bool line = s.marks & kLine;
        DB_Poly* p = line ? DbPoly({{{s.x0 * kUnit, s.y0 * kUnit}}, {{s.x1 * kUnit, s.y1 * kUnit}}}, false, false)
                          : DbRect(s.x0 * kUnit, s.y0 * kUnit, s.x1 * kUnit, s.y1 * kUnit);
        p->data->dataFlags = (p->data->dataFlags & SasAreaLists::kMarkMask) | (s.marks & ~kLine);
        return p;
    }
    // Sweeps the shapes with the given bases (the guard's sums: first, second, third); answers the
    // chains as text, sorted: "x,y x,y ... flags" in grid units, arc corners marked "a".
    std::vector<std::string> Build(const std::vector<GridShape>& shapes, int a = 0, int c = 0, int b = 0)
    {
        for (const GridShape& s : shapes) LoadSweepItems(Make(s), 1);
        return Run(a, c, b);
    }
    std::vector<std::string> Run(int a, int c, int b)
    {
        Sweep(a, c, b);
        std::vector<std::string> out;
        for (DBD_GeomHdr* g : receiver.TakeWritten()) out.push_back(Text(g));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs the builder over the loaded shapes; its chains stay with the receiver.
    void Sweep(int a, int c, int b)
    {
        UPD_Proc& proc = *SAS_Globals::Get().proc;
        proc.InitProc(&scan, 0);
        proc.guard.sum1 = int16_t(a), proc.guard.sum2 = int16_t(c), proc.guard.sum3 = int16_t(b);
        proc.receiver = &receiver;
        EXPECT_EQ((proc.*builder)(), 1);
    }
    static std::string Text(DBD_GeomHdr* g)
    {
        std::string t;
        char buf[64];
        const SasGeom s = SasGeomOf(g);
        for (const SasCorner& k : s.corners) {
            std::snprintf(buf, sizeof buf, "%d,%d%s ", k.p.x / kUnit, k.p.y / kUnit, k.radius ? "a" : "");
            t += buf;
        }
        std::snprintf(buf, sizeof buf, "%X", g->data->dataFlags & 0xFFF00003u);
        return t + buf;
    }

    // The written chains by grid unit, each unit with its chain's flags; chains must be straight
    // and run rightward or upward along grid lines, every unit once.
    std::map<std::string, uint32_t> WrittenUnits()
    {
        std::map<std::string, uint32_t> found;
        for (DBD_GeomHdr* g : receiver.TakeWritten()) {
            const SasGeom chain = SasGeomOf(g);
            for (size_t i = 0; i + 1 < chain.corners.size(); ++i) {
                const SYS_Point p = chain.corners[i].p, q = chain.corners[i + 1].p;
                const bool vertical = p.x == q.x;
                if (chain.corners[i].radius != 0 || !((p.y == q.y && q.x > p.x) || (vertical && q.y > p.y))) {
                    ADD_FAILURE() << "not a grid chain: " << Text(g);
                    break;
                }
                for (int32_t t = vertical ? p.y : p.x; t < (vertical ? q.y : q.x); t += kUnit) {
                    const std::string key = vertical ? GridUnitKey(p.x / kUnit, t / kUnit, true) : GridUnitKey(t / kUnit, p.y / kUnit, false);
                    EXPECT_TRUE(found.emplace(key, g->data->dataFlags & 0xFFF00003u).second) << key << " twice";
                }
            }
        }
        return found;
    }

    SAS_Scan scan;
    AreaData receiver;
    int (UPD_Proc::*builder)() = &UPD_Proc::BuildSWAreas; // the builder Run calls
};

