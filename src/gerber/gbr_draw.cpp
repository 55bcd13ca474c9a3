// The drawing layer of the Gerber readers (file points converted and handed to the interpreter),
// and the parse context of a read.
#include <cmath>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/plot_interp.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "model/machine_format.h"

namespace {

// A coordinate of a turned point, clamped to the coordinate limit (a turn lengthens no vector, but
// a point near a corner of the range may leave it).
int32_t limited(double v, int* clamped)
{
    if (v > kGeomLimit || v < -kGeomLimit) {
        *clamped = kGbrConvertClamped;
        return v > 0 ? kGeomLimit : -kGeomLimit;
    }
    // llround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and opposite
    // points stay opposite after a turn. The test above has already bounded v, so the narrowing
    // loses nothing.
    return static_cast<int32_t>(std::llround(v));
}

// Kept out of line so that the usual read, which has no rotation, pays only for the comparison in
// turn().
[[gnu::noinline]] void turnBy(double degrees, GeomPoint* p, int* clamped)
{
    const double a = degrees * (3.14159265358979323846 / 180.0);
    const double c = std::cos(a), s = std::sin(a);
    // Both old coordinates are needed for both new ones, so they are copied before *p is written.
    // With 90 degrees, (10, 0) becomes (0, 10): the turn is counter-clockwise about 0,0.
    const double x = p->x, y = p->y;
    *p = {limited(c * x - s * y, clamped), limited(s * x + c * y, clamped)};
}

// The point turned by the run's rotation statement (none: unchanged, told without a call).
void turn(const GbrRun* run, GeomPoint* p, int* clamped)
{
    if (run->turn != 0.0)
        turnBy(run->turn, p, clamped);
}

int convert(GbrRun* run, Workspace* w, GeomPoint p, GeomPoint* out)
{
    // The cached conversion comes first and the turn works on its output only. The cache therefore
    // keeps unturned points, which is what callers that reuse a conversion expect.
    int r = Gbr_ConvertPointCached(&run->lastPoint, &run->rawOffset, w, p.x, p.y, out);
    turn(run, out, &r);
    return r;
}

// Both arguments are worked out before the call, so the plot step still runs when the conversion
// was clamped: the object is made at the limit and the caller learns of it from the result.
int status(int a, int b) { return (a || b) ? kGbrReadOutOfRange : 0; }

} // namespace

int Gbr_MoveTo(GbrRun* run, Workspace* w, GeomPoint p, int32_t dcode, int32_t tag)
{
    GeomPoint q;
    int r = convert(run, w, p, &q);
    return status(r, Plot_Move(&run->plot, w, q.x, q.y, dcode, -1, tag));
}

int Gbr_DrawTo(GbrRun* run, Workspace* w, GeomPoint p, int32_t dcode, int32_t tag)
{
    GeomPoint q;
    const int r = Gbr_ConvertPointCached(&run->lastPoint, &run->rawOffset, w, p.x, p.y, &q);
    // The point goes on unturned, because the function called does the turn; turning it here as
    // well would apply the rotation twice.
    return Gbr_DrawToConverted(run, w, q, r, dcode, tag);
}

// For a caller that already holds the conversion, such as a draw whose end was just checked for
// range. q must be converted but not yet turned, and converted is that conversion's result, 0 when
// it was in range.
int Gbr_DrawToConverted(GbrRun* run, Workspace* w, GeomPoint q, int converted, int32_t dcode, int32_t tag)
{
    turn(run, &q, &converted);
    return status(converted, Plot_Draw(&run->plot, w, q.x, q.y, dcode, -1, tag));
}

int Gbr_FlashAt(GbrRun* run, Workspace* w, GeomPoint p, int32_t dcode, int32_t tag)
{
    GeomPoint q;
    const int r = Gbr_ConvertPointCached(&run->lastPoint, &run->rawOffset, w, p.x, p.y, &q);
    return Gbr_FlashAtConverted(run, w, q, r, dcode, tag);
}

int Gbr_FlashAtConverted(GbrRun* run, Workspace* w, GeomPoint q, int converted, int32_t dcode, int32_t tag)
{
    turn(run, &q, &converted);
    return status(converted, Plot_Flash(&run->plot, w, q.x, q.y, dcode, tag));
}

int Gbr_BeginArea(GbrRun* run, Workspace* w, GeomPoint p, int32_t tag, int polarity)
{
    GeomPoint q;
    int r = convert(run, w, p, &q);
    return status(r, Plot_BeginArea(&run->plot, w, q.x, q.y, tag, polarity));
}

int Gbr_AreaPointAt(GbrRun* run, Workspace* w, GeomPoint p)
{
    GeomPoint q;
    const int r = Gbr_ConvertPointCached(&run->lastPoint, &run->rawOffset, w, p.x, p.y, &q);
    return Gbr_AreaPointAtConverted(run, w, q, r);
}

int Gbr_AreaPointAtConverted(GbrRun* run, Workspace* w, GeomPoint q, int converted)
{
    turn(run, &q, &converted);
    return status(converted, Plot_AreaPoint(&run->plot, w, q.x, q.y));
}

int Gbr_ArcTo(GbrRun* run, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction,
              int32_t dcode, int32_t tag)
{
    GeomPoint c, s, e;
    // The single | makes all three conversions run. With || a clamped centre would leave s and e
    // without values. The operands may run in any order, so nothing may depend on which point the
    // cache holds afterwards.
    int r = convert(run, w, centre, &c) | convert(run, w, start, &s) | convert(run, w, end, &e);
    return status(r, Plot_Arc(&run->plot, w, c, s, e, direction, dcode, -1, tag));
}

int Gbr_AreaArcTo(GbrRun* run, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction)
{
    GeomPoint c, s, e;
    int r = convert(run, w, centre, &c) | convert(run, w, start, &s) | convert(run, w, end, &e);
    return status(r, Plot_AreaArc(&run->plot, w, c, s, e, direction));
}

int Gbr_Flush(GbrRun* run, Workspace* w, int32_t tag) { return Plot_Flush(&run->plot, w, tag); }

GeomPoint Gbr_FileOrigin(const GbrRun* run, Workspace* w)
{
    GeomPoint p;
    // The clamped result is dropped: the caller gets a point in every case, at the limit if need
    // be.
    int clamped = Gbr_ConvertPoint(&run->rawOffset, w, 0, 0, &p);
    turn(run, &p, &clamped);
    Plot_TransformPoint(&run->plot, &p);
    return p;
}

// Turns a step-and-repeat distance, not a position, into plot units. The plot transform may also
// shift, so 0,0 goes through it too and is subtracted: with a shift of (100, 50), a step of (10,
// 0) gives (110, 50) - (100, 50) = (10, 0).
GeomPoint Gbr_TransformStep(const GbrRun* run, int32_t dx, int32_t dy)
{
    int clamped = 0;
    GeomPoint step{dx, dy};
    turn(run, &step, &clamped);
    GeomPoint origin{0, 0};
    Plot_TransformPoint(&run->plot, &step);
    Plot_TransformPoint(&run->plot, &origin);
    return {Geom_Narrow(int64_t{step.x} - origin.x), Geom_Narrow(int64_t{step.y} - origin.y)};
}

GbrParseContext* Gbr_NewParseContext(Workspace* w, Layer* layer, int32_t composite)
{
    // The braces set every field to zero, so only values other than zero need a line below. The
    // caller owns the context and releases it with Gbr_FreeParseContext; w and layer may both be
    // null.
    auto* c = new GbrParseContext{};
    const WsSettings* s = w ? w->settings : nullptr;
    if (s) {
        c->zeros = s->machineZeros[kMachinePhotoplotter];
        c->coordMode = s->machineMode[kMachinePhotoplotter];
        c->formatType = s->machineType[kMachinePhotoplotter];
        c->units = s->machineUnit[kMachinePhotoplotter];
        c->xIntDigits = c->yIntDigits = s->machineIntDigits[kMachinePhotoplotter];
        c->xDecDigits = c->yDecDigits = s->machineDecDigits[kMachinePhotoplotter];
        c->imagePolarity = s->defaultImportPolarity == 1 ? 1 : -1;
        c->endOfBlock = s->importEob[kMachinePhotoplotter] ? s->importEob[kMachinePhotoplotter] : '*';
    } else {
        c->imagePolarity = -1;
        c->endOfBlock = '*';
    }
    // The layer polarity starts as the opposite of the image polarity: image 1 gives -1, image -1
    // gives 1.
    c->initialPolarity = c->layerPolarity = c->imagePolarity == -1 ? 1 : -1;
    c->srCountX = c->srCountY = 1;
    c->axisA = 0;
    c->axisB = 1;
    c->scaleA = c->scaleB = 1.0;
    c->composite = composite;
    c->compositeEntry = -1;
    c->layer = layer;
    // Taken once, when the context is made; objects that the read adds later do not change it.
    c->layerHeldData = layer && w && !Layer_IsUnused(w, layer) ? 1 : 0;
    // At most size - 1 characters are copied, and the last byte is still zero from the creation
    // above, so a long name is cut but stays terminated.
    if (layer)
        std::strncpy(c->layerName, Layer_GetName(layer), sizeof c->layerName - 1);
    c->loadScale = 1.0;
    return c;
}

void Gbr_FreeParseContext(GbrParseContext* ctx) { delete ctx; }
