// Step and repeat (SR): the grid of offsets a step-and-repeat index of the design's table holds,
// found again when an equal grid was made before, made new otherwise.
#include <vector>

#include "core/app_workspace.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_statements.h"
#include "gerber/internal/gbr_sections.h"
#include "model/steprpt.h"

namespace {

struct Offset {
    int32_t dx;
    int32_t dy;
};

// Offsets (i x step I, j x step J) of the grid except (0, 0), j inner, each placed as the data it
// repeats (turned, mirrored and scaled by the transform in force); sums taken in 64 bits and
// clamped to the coordinate limit.
std::vector<Offset> gridOffsets(const GbrRun* run, int32_t countX, int32_t countY, int32_t stepI, int32_t stepJ)
{
    std::vector<Offset> out;
    for (int32_t i = 0; i < countX; ++i) {
        for (int32_t j = 0; j < countY; ++j) {
            if (!i && !j)
                continue;
            const GeomPoint d = Gbr_TransformStep(run, Geom_Narrow(int64_t{i} * stepI), Geom_Narrow(int64_t{j} * stepJ));
            out.push_back({d.x, d.y});
        }
    }
    return out;
}

// The index holds the grid's offsets, in order.
bool indexHolds(const Workspace* w, int index, const std::vector<Offset>& grid)
{
    if (!StepRpt_IsUsed(w, index) || StepRpt_CountOffsets(w, index) != static_cast<int>(grid.size()))
        return false;
    const StepRptOffset* at = StepRpt_NextOffset(w, index, nullptr, nullptr, nullptr);
    for (const Offset& o : grid) {
        if (!at || at->dx != o.dx || at->dy != o.dy)
            return false;
        at = StepRpt_NextOffset(w, index, nullptr, nullptr, at);
    }
    return true;
}

// The index of the grid: an equal one already in the table, else a new one; 0 for no repetition
// and when the table is full (reported, never merged into another index).
int indexOfGrid(Workspace* w, const std::vector<Offset>& grid)
{
    if (grid.empty())
        return 0;
    for (int k = 1; k < kStepRptIndexes; ++k)
        if (indexHolds(w, k, grid))
            return k;
    int index = StepRpt_FindFree(w);
    if (index == kStepRptFull) {
        Gbr_Notice(w, kGbrOwnModule, 4, nullptr);
        return 0;
    }
    for (const Offset& o : grid)
        if (!StepRpt_AddOffset(w, index, o.dx, o.dy))
            break;
    return index;
}

} // namespace

int Gbr_ParamSR(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    GbrStepRepeatStatement sr;
    Gbr_DecodeStepRepeat(c.p, c.reader, &sr);
    if (sr.closes) {
        ctx->srCountX = ctx->srCountY = 1;
        ctx->srIndex = 0;
        return 0;
    }
    // What the statement leaves out keeps its value from the step and repeat before.
    if (sr.hasCountX)
        ctx->srCountX = sr.countX;
    if (sr.hasCountY)
        ctx->srCountY = sr.countY;
    if (sr.hasStepI)
        ctx->srStepI = sr.stepI;
    if (sr.hasStepJ)
        ctx->srStepJ = sr.stepJ;
    if (int64_t{ctx->srCountX} * ctx->srCountY > kGbrMaxStepImages) {
        Gbr_Notice(w, kGbrOwnModule, 9, nullptr);
        ctx->srCountX = ctx->srCountY = 1;
    }
    std::vector<Offset> grid = gridOffsets(ctx->run, ctx->srCountX, ctx->srCountY, Gbr_FileLength(w, ctx->srStepI),
                                           Gbr_FileLength(w, ctx->srStepJ));
    ctx->srIndex = static_cast<uint8_t>(indexOfGrid(w, grid));
    return 0;
}
