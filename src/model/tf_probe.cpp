// What placing probes and stiffeners asks of a fixture.
#include "model/tf_probe.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "model/tf_fixture.h"
#include "model/tf_parts.h"

// Answers the questions that come before a probe is placed, from the state of the fixture to the
// choice of definition and grid point. Readiness builds on the plate stack: a complete stack leads
// to the grid plate, and that plate to the grid points, which are created on first demand. The
// later steps only read: a definition is chosen by pad size, a free grid point is sought near a
// position, and the slant between tip and head is held against the definition's limit.
int Tf_PlateStackComplete(const TestFixture* fixture)
{
    const int n = fixture ? Tf_PlateCount(fixture->plates) : 0;
    // Stacks of 4, 6 or 8 plates pass; 2 and 5 do not.
    return n > 3 && n % 2 == 0 ? 1 : 0;
}

const TfPlate* Tf_GridPlate(const TestFixture* fixture)
{
    const TfPlate* last = nullptr;
    // The step stores the current plate before moving on, so after the loop last is the final
    // plate of the stack, or null for an empty one.
    for (const TfPlate* p = fixture ? fixture->plates : nullptr; p; last = p, p = p->next)
        if (p->type == kTfPlateGrid)
            return p;
    // A stack without a grid plate that ends in a board plate takes its grid from that plate.
    return last && last->type == kTfPlateBoard ? last : nullptr;
}

int Tf_GridPointsReady(TestFixture* fixture)
{
    TfGrid* first = fixture ? fixture->grids : nullptr;
    if (!first)
        return 0;
    // Existing points are kept as they are, without looking at the plates again.
    if (first->points)
        return 1;
    const TfPlate* plate = Tf_GridPlate(fixture);
    if (!plate)
        return 0;
    Tf_GridBuildPoints(first, plate);
    return first->points ? 1 : 0;
}

int Tf_CanAddProbes(TestFixture* fixture, const FixtureConfig* config)
{
    // The order matters: grid points are built only for a complete stack. They may be built even
    // when the answer is 0 because no probe definition exists.
    return Tf_PlateStackComplete(fixture) && Tf_GridPointsReady(fixture) && config && config->probeDefs ? 1 : 0;
}

int Tf_CanAddStiffeners(const TestFixture* fixture, const FixtureConfig* config)
{
    return Tf_PlateStackComplete(fixture) && config && config->toolDefs ? 1 : 0;
}

int64_t Tf_PlateDepth(const TestFixture* fixture)
{
    int64_t depth = 0;
    for (const TfPlate* p = fixture ? fixture->plates : nullptr; p; p = p->next)
        depth += p->thick;
    return depth;
}

const TfPinDef* Tf_ChooseProbeDef(const TfPinDef* defs, int32_t objectCode, int32_t padSize)
{
    const TfPinDef* best = nullptr;
    for (const TfPinDef* d = defs; d; d = d->next) {
        if (!Tf_PinDefAccepts(objectCode, d->type))
            continue;
        if (padSize <= 0)
            return d;
        if (padSize < d->padMin || padSize > d->padMax)
            continue;
        // For a pad of 50000, a largest pad of 60000 (excess 10000) beats one of 200000 (excess
        // 150000). The strict comparison keeps the earlier definition on a tie.
        if (!best || int64_t{d->padMax} - padSize < int64_t{best->padMax} - padSize)
            best = d;
    }
    return best;
}

int Tf_ProbeReaches(const TfPinDef* def, int32_t useDefAngle, GeomPoint tip, GeomPoint head, int64_t depth)
{
    if (!def)
        return 0;
    // Widened to 64 bits first, since the difference of two 32-bit coordinates may not fit in 32.
    const double offset = std::hypot(double(int64_t{head.x} - tip.x), double(int64_t{head.y} - tip.y));
    // At 5 degrees, a depth of 9042400 allows an offset of about 791,100 units. With useDefAngle 2
    // the depth plays no part.
    const double limit = useDefAngle == 2 ? double(def->maxDeflectionDist)
                                          : double(depth) * std::tan(def->maxDeflection * std::numbers::pi / 180.0);
    return offset <= limit ? 1 : 0;
}

int Tf_GridPointTaken(const TestFixture* fixture, int32_t x, int32_t y)
{
    for (const TfPin* p = fixture ? fixture->probes : nullptr; p; p = p->next)
        if (p->targetX == x && p->targetY == y)
            return 1;
    return 0;
}

TfGridPoint* Tf_GridPointNear(const TestFixture* fixture, int32_t x, int32_t y, int32_t range)
{
    TfGridPoint* best = nullptr;
    int64_t bestDistance = 0;
    for (const TfGrid* g = fixture ? fixture->grids : nullptr; g; g = g->next)
        for (TfGridPoint* p = g->points; p; p = p->next) {
            const int64_t dx = std::llabs(int64_t{p->x} - x), dy = std::llabs(int64_t{p->y} - y);
            // The range is a square, so with range 10 a point 10 off on both axes still counts.
            // The walk over all probes comes last, as it costs the most.
            if (dx > range || dy > range || p->used || Tf_GridPointTaken(fixture, p->x, p->y))
                continue;
            // Squared distances suffice for comparing, and the range check above keeps the sum
            // within 64 bits.
            const int64_t d = dx * dx + dy * dy;
            if (!best || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
    return best;
}
