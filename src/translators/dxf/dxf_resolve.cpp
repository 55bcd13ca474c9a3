#include "translators/dxf/dxf_resolve.h"

#include <algorithm>
#include <cmath>

#include "translators/dxf/dxf_blocks.h"

namespace {

constexpr double kLimit = 715000000.0;

// An insert's box: the inserted block's corners placed by the insert.
void insertBox(DxfReader* r, DxfObject* insert)
{
    const DxfObject* b = Dxf_InsertedBlock(r, insert);
    Dxf_ExtentsEmpty(insert);
    const DxfMatrix m = Dxf_ObjectMatrix(insert);
    auto place = [&](DxfPoint p) {
        p = {p.x - (b ? b->base.x : 0.0), p.y - (b ? b->base.y : 0.0)};
        Dxf_ExtentsAdd(insert, {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2], m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2]});
    };
    if (b && Dxf_ExtentsFound(b)) {
        place({b->xmin, b->ymin});
        place({b->xmax, b->ymax});
    } else {
        place(b ? b->base : DxfPoint {});
    }
}

// The box of the entities; whether any gave one.
bool boxOf(DxfObject* box, const std::vector<std::unique_ptr<DxfObject>>& entities)
{
    Dxf_ExtentsEmpty(box);
    for (const auto& e : entities)
        Dxf_UniteExtents(box, e.get());
    return Dxf_ExtentsFound(box);
}

} // namespace

void Dxf_ComputeExtents(DxfReader* r)
{
    // Leaf blocks first: an insert's box needs the box of the block it places.
    for (DxfObject* b : r->blocks.ordered) {
        for (const auto& e : b->entities)
            if (e->kind == kDxfInsert)
                insertBox(r, e.get());
        boxOf(b, b->entities);
    }
    for (const auto& o : r->objects)
        if (o->kind == kDxfInsert)
            insertBox(r, o.get());
    // A block that holds a text, or inserts a block that cannot flash, cannot flash: in block
    // order every inserted block is decided before the blocks that insert it.
    for (DxfObject* b : r->blocks.ordered) {
        b->cannotFlash = 0;
        for (const auto& e : b->entities) {
            const DxfObject* inserted = e->kind == kDxfInsert ? Dxf_InsertedBlock(r, e.get()) : nullptr;
            if (e->kind == kDxfText || (inserted && inserted->cannotFlash))
                b->cannotFlash = 1;
        }
    }
    DxfObject& d = r->drawing;
    const bool found = boxOf(&d, r->objects);
    const double hw = r->extMax.x - r->extMin.x, hh = r->extMax.y - r->extMin.y;
    const bool inside = found && r->extMin.x >= d.xmin && r->extMin.y >= d.ymin && r->extMax.x <= d.xmax &&
                        r->extMax.y <= d.ymax;
    const bool larger = found && d.xmax - d.xmin >= hw && d.ymax - d.ymin >= hh;
    if (!found || inside || larger) {
        d.xmin = r->extMin.x;
        d.ymin = r->extMin.y;
        d.xmax = r->extMax.x;
        d.ymax = r->extMax.y;
    }
}

namespace {

// Counts grow by what they insert, at most to one past the limit: 40 blocks each inserting the
// one before twice count 2^40, far beyond an int.
int saturatedSum(const DxfReader* r, int64_t a, int64_t b)
{
    const int64_t limit = std::clamp<int64_t>(r->maxExpanded, 0, kDxfMaxExpanded);
    return static_cast<int>(std::min<int64_t>(a + b, limit + 1));
}

// What an object converts into, inserts with their blocks and a viewport with the model space.
int expandedCount(DxfReader* r, DxfObject* o)
{
    const DxfObject* inserted = nullptr;
    if (o->kind == kDxfInsert)
        inserted = Dxf_FindBlock(r, o->name);
    else if (o->kind == kDxfViewport && o->id == 1 && !(inserted = Dxf_FindBlock(r, "*MODEL_SPACE")))
        inserted = Dxf_FindBlock(r, "_MODEL_SPACE");
    if (inserted)
        o->count = saturatedSum(r, o->count, inserted->count);
    return o->count;
}

} // namespace

bool Dxf_CountEntities(DxfReader* r)
{
    if (r->beyondExpansion) {
        r->itemTotal = saturatedSum(r, 0, kDxfMaxExpanded + int64_t {1});
        return false;
    }
    for (DxfObject* b : r->blocks.ordered)
        for (const auto& e : b->entities)
            b->count = saturatedSum(r, b->count, expandedCount(r, e.get()));
    r->itemTotal = 0;
    for (const auto& o : r->objects)
        r->itemTotal = saturatedSum(r, r->itemTotal, expandedCount(r, o.get()));
    return r->itemTotal <= std::clamp<int64_t>(r->maxExpanded, 0, kDxfMaxExpanded);
}

void Dxf_ComputeFitScale(DxfReader* r)
{
    r->userScale = 1.0;
    r->xOffset = r->yOffset = 0.0;
    r->fitUnit = r->importUnit;
    const double u = Dxf_LengthToTrazel(r, 1.0);
    if (u <= 0.0)
        return;
    const DxfObject& d = r->drawing;
    double factor[2] = {1.0, 1.0};
    double* offset[2] = {&r->xOffset, &r->yOffset};
    const double mins[2] = {d.xmin, d.ymin}, maxs[2] = {d.xmax, d.ymax};
    for (int i = 0; i < 2; ++i) {
        const double lo = u * mins[i], hi = u * maxs[i];
        if (std::fabs(lo) >= kLimit || std::fabs(hi) >= kLimit) {
            *offset[i] = (lo + hi) / (2.0 * u);
            if (hi - lo >= kLimit)
                factor[i] = kLimit / (2.0 * (hi - lo));
        }
    }
    r->userScale = std::min(factor[0], factor[1]);
}

void Dxf_RefitForUnit(DxfReader* r)
{
    if (r->fitUnit < 0 || r->fitUnit == r->importUnit)
        return; // never fitted, or fitted for this unit
    const double given = r->userScale;
    Dxf_ComputeFitScale(r);
    if (r->scaleGiven)
        r->userScale = given;
}
