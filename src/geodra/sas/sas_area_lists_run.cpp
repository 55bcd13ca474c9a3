// The boolean calculations of the area calculator over its lists: the lists' sweep events go to
// the shared processor's input, the swept geometry with its marks, senses and bases goes to the
// boolean engine, and the engine's contours come back as temporary polygons or a group tree.
#include <unordered_set>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_feed.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

SYS_Point cornerOf(DBD_GeomHdr* g, int32_t i) { return SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y); }

// -1, 0 or +1: the sign of b - a.
int sign(int64_t a, int64_t b) { return b > a ? 1 : (b < a ? -1 : 0); }

// The step from p to q in sweep order: +1 when x grows, or x is equal and y grows.
int stepDirection(const SYS_Point& p, const SYS_Point& q)
{
    if (q.x != p.x) return q.x > p.x ? 1 : -1;
    return q.y > p.y ? 1 : (q.y < p.y ? -1 : 0);
}

void append(UPD_Proc& proc, DBD_GeomData* data, uint32_t word)
{
    XItem e;
    e.node = data;
    e.word = word;
    e.ord = 0;
    proc.input.push_back(e);
}

// The events of one polygon: one at the leftmost corner of every X-monotone chain.
int polygonEvents(UPD_Proc& proc, DBD_GeomHdr* g)
{
    DropRunCorners(g);
    ODB_PolyGeomIter walk(g->node);
    walk.MakeAllMonoArcs();
    const int32_t n = g->GetPointCount();
    int events = 0, previous = 0;
    for (int32_t k = 0; k + 1 < n; ++k) {
        const int d = stepDirection(cornerOf(g, k), cornerOf(g, k + 1));
        if (d == 0 || d == previous) continue;
        if (d > 0) append(proc, g->data.get(), 0x80000000u | uint32_t(k)), ++events;
        if (previous < 0) append(proc, g->data.get(), uint32_t(k)), ++events;
        previous = d;
    }
    if (previous < 0) append(proc, g->data.get(), uint32_t(n - 1)), ++events;
    return events;
}

} // namespace

int DropRunCorners(DBD_GeomHdr* g)
{
    if (!g || !g->data || g->node.kind != SGN_POLY || g->GetPointCount() <= 3) return 0;
    int removed = 0;
    for (int32_t i = g->GetPointCount() - 2; i >= 1; --i) {
        if (g->GetArc(i - 1) || g->GetArc(i)) continue;
        const SYS_Point a = cornerOf(g, i - 1), b = cornerOf(g, i), c = cornerOf(g, i + 1);
        const bool vertical = a.x == b.x && b.x == c.x && sign(a.y, b.y) != 0 && sign(a.y, b.y) == sign(b.y, c.y);
        const bool horizontal = a.y == b.y && b.y == c.y && sign(a.x, b.x) != 0 && sign(a.x, b.x) == sign(b.x, c.x);
        if (!vertical && !horizontal) continue;
        g->Delete(i, 1);
        ++removed;
    }
    return removed;
}

int LoadSweepItems(DBD_GeomHdr* list, int onlyFirst)
{
    UPD_Proc* proc = SAS_Globals::Get().proc;
    if (!proc) return 0;
    int events = 0;
    std::unordered_set<DBD_GeomHdr*> seen; // a list that runs back into itself ends there
    for (DBD_GeomHdr* g = list; g && seen.insert(g).second; g = onlyFirst ? nullptr : SasNextInList(g)) {
        if (!g->data) continue;
        if (g->node.kind == SGN_CIRCLE && g->GetPointCount() > 0) {
            append(*proc, g->data.get(), 0x80000000u);
            append(*proc, g->data.get(), 2u);
            events += 2;
        } else if (g->node.kind == SGN_POLY && g->GetPointCount() > 1) {
            events += polygonEvents(*proc, g);
        }
    }
    return events;
}

using sasfeed::BooleanRun;

sasfeed::BooleanRun SasSweepLists(const SasAreaLists& a, UPD_Proc& proc, int operation, bool temporaryOnly)
{
    if (temporaryOnly)
        LoadSweepItems(a.tempList, 0);
    else
        for (DBD_GeomHdr* list : {a.secondMarked, a.secondList, a.firstMarked, a.firstList, a.tempList})
            LoadSweepItems(list, 0);
    BooleanRun run;
    std::vector<SasGeom> geoms;
    std::vector<int> operands, sides;
    bool present[2] = {false, false};
    for (DBD_GeomHdr* h : sasfeed::TakeInput(proc)) {
        int operand = 0, side = 0;
        if (!sasfeed::OperandOfMarks(h->data->dataFlags, false, operand, side)) continue;
        if ((operand == 0 ? a.firstSense : a.secondSense) <= 0) side = -side;
        geoms.push_back(sasfeed::EngineGeom(h, side));
        operands.push_back(operand), sides.push_back(side);
        present[operand] = true;
    }
    // Intersecting with an empty second operand: everything when its base covers, else nothing.
    if (operation == 0 && !present[1] && a.secondBase <= 0) return run;
    run.frame = sasfeed::FrameBox(geoms);
    AreaData engine;
    for (size_t i = 0; i < geoms.size(); ++i) {
        engine.SetInput(operands[i]);
        if (!engine.AddPolygon(geoms[i], sides[i])) run.ok = 0;
    }
    sasfeed::AddBase(engine, 0, a.firstBase, run.frame);
    if (operation != 0 || present[1]) sasfeed::AddBase(engine, 1, a.secondBase, run.frame);
    const int done = operation == 1 ? engine.SubtrArea() : operation == 2 ? engine.CalculateAreas() : engine.CrossArea();
    if (!done) run.ok = 0;
    run.result = engine.TakeResult();
    return run;
}

int SasAreaLists::RunOnLists(int operation)
{
    TouchDatabase();
    UPD_Proc* proc = SAS_Globals::Get().proc;
    if (!mainScan || !proc) return 0;
    passMode = operation;
    BooleanRun run = SasSweepLists(*this, *proc, operation, false);
    resultList = sasfeed::LinkGroups(sasfeed::ToPolygonGroups(run.result, run.frame));
    if (operation == 1) passMode = 0;
    takenCount = 0, writtenCount = 0;
    return run.ok;
}

DB_GeomGroup* SasAreaLists::CreateTree()
{
    TouchDatabase();
    UPD_Proc* proc = SAS_Globals::Get().proc;
    if (!mainScan || !proc) return nullptr;
    BooleanRun run = SasSweepLists(*this, *proc, passMode, false);
    const sasfeed::PolygonGroups groups = sasfeed::ToPolygonGroups(run.result, run.frame);
    takenCount = 0, writtenCount = 0;
    DB_GeomGroup* top = DB_GeomGroup::CreateTemp(0, int32_t(groups.size()));
    if (!top) {
        SasDeleteList(sasfeed::LinkGroups(groups));
        return nullptr;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        DB_GeomGroup* sub = group.size() > 1 ? DB_GeomGroup::CreateTemp(0, int32_t(group.size() - 1)) : nullptr;
        if (group.size() > 1 && !sub) {
            // No room for the voids' group: no tree rather than outlines without their voids.
            top->Delete();
            for (size_t rest = g; rest < groups.size(); ++rest)
                for (DBD_GeomHdr* p : groups[rest]) p->Delete();
            return nullptr;
        }
        for (size_t k = 1; k < group.size(); ++k) sub->AddItm({Db_ToAddr(&group[k]->node), 0, 0});
        top->AddItm({Db_ToAddr(&group[0]->node), Db_ToAddr(sub), 0});
    }
    return top;
}
