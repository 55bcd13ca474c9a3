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
    case 5:
    case 6: return Tdrop_FingerFarEndInPad(job);
    default: return 0;
    }
}

int Tdrop_BuildDraws(TeardropJob* job)
{
    job->drawCount = 0;
    if ((job->style != 2 && job->style != 3) || job->traceWidth <= 0 || job->padSize <= 0 || Tdrop_FarEndInPad(*job))
        return -1;
    // By pad family (round, oval finger, rectangular finger), trace kind and style.
    using Builder = int (*)(TeardropJob*);
    static constexpr Builder kBuilders[3][2][2] = {
        {{Tdrop_RoundLineDraws, Tdrop_RoundCurveDraws}, {Tdrop_RoundArcLineDraws, Tdrop_RoundArcCurveDraws}},
        {{Tdrop_OvalLineDraws, Tdrop_OvalCurveDraws}, {Tdrop_OvalArcLineDraws, Tdrop_OvalArcCurveDraws}},
        {{Tdrop_RectLineDraws, Tdrop_RectCurveDraws}, {Tdrop_RectArcLineDraws, Tdrop_RectArcCurveDraws}}};
    int family = -1;
    switch (job->shape) {
    case 1:
    case 2:
    case 3: family = 0; break;
    case 5: family = 1; break;
    case 6: family = 2; break;
    default: return -1;
    }
    const int made = kBuilders[family][job->arc ? 1 : 0][job->style == 3 ? 1 : 0](job);
    return made > 0 ? 1 : -1;
}
