// The checks before a draw-filled teardrop and the choice of its builder by pad shape, trace kind
// and style.
#include "translators/voltrace/tdrop_draws.h"

#include "translators/voltrace/tdrop_geom.h"

int Tdrop_FarEndInPad(const TeardropJob& job)
{
    const int32_t t = job.traceWidth;
    switch (job.shape) {
    case 1:
    case 2:
    case 3: return Tdrop_Distance(job.padEnd, job.farEnd) <= job.padSize / 2 - t / 2 ? 1 : 0;
    default: return 0;
    }
}

int Tdrop_BuildDraws(TeardropJob* job)
{
    job->drawCount = 0;
    if ((job->style != 2 && job->style != 3) || job->traceWidth <= 0 || job->padSize <= 0 || Tdrop_FarEndInPad(*job))
        return -1;
    const bool curved = job->style == 3;
    int made = -1;
    switch (job->shape) {
    case 1:
    case 2:
    case 3:
        if (job->arc)
            made = curved ? Tdrop_RoundArcCurveDraws(job) : Tdrop_RoundArcLineDraws(job);
        else
            made = curved ? Tdrop_RoundCurveDraws(job) : Tdrop_RoundLineDraws(job);
        break;
    case 5:
    case 6: return -2; // STAND-IN: the finger pad builders are not built yet; the import counts these
    default: break;
    }
    return made > 0 ? 1 : -1;
}
