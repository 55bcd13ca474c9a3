// Scan frames and orientation.
#include "aoi/aoi_frames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/geom_box.h"

namespace {

// One orientation: the origin corner and where the camera axes run.
struct Orientation {
    bool right, top;        // the origin corner
    bool widthAlongX;       // the width axis runs along X (else along Y)
    int widthDir, heightDir; // +1 towards larger coordinates
    bool valid;
};

Orientation orientationOf(const AoiLayerSetup* layer)
{
    int32_t mir = layer->mirror, rot = layer->rotation;
    if (mir == kAoiMirY && rot != kAoiRotNone) { // Y mirror turned is X mirror turned the other way
        mir = kAoiMirX;
        rot = rot == kAoiRotMinus90 ? kAoiRotPlus90 : kAoiRotMinus90;
    }
    static const Orientation table[3][3] = {
        {{true, false, true, -1, 1, true}, {true, true, false, -1, -1, true}, {false, false, false, 1, 1, true}},
        {{true, true, true, -1, -1, true}, {false, true, false, -1, 1, true}, {true, false, false, 1, -1, true}},
        {{false, false, true, 1, 1, true}, {}, {}},
    };
    if (mir < 0 || mir > 2 || rot < 0 || rot > 2)
        return {false, true, true, 1, 1, false};
    return table[mir][rot];
}

int32_t clampCoordinate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kGeomLimit, kGeomLimit));
}

// Mils per pixel of the layer's resolution, as the station's files state it (six decimals).
double milsPerPixel(const AoiMachine& m, const AoiLayerSetup* layer)
{
    const int32_t dpi = AoiLayer_Dpi(m, layer);
    if (dpi <= 0)
        return 0.0;
    char text[64];
    snprintf(text, sizeof text, "%f", 1000.0 / dpi);
    return atof(text);
}

// Frames along one axis and the overlap in pixels (raised to spread the surplus); false when a
// frame is no larger than the overlap.
bool countFrames(int64_t size, int32_t frame, double* overlap, int64_t* count)
{
    if (frame >= size) {
        *count = 1;
        return true;
    }
    const int64_t o = static_cast<int64_t>(*overlap);
    const int64_t step = frame - o;
    if (step <= 0)
        return false;
    int64_t n = (size - o) / step;
    const int64_t r = (size - o) % step;
    if (r != 0) {
        *overlap += static_cast<int64_t>(frame - *overlap - r) / n;
        n++;
    }
    *count = n;
    return true;
}

// Adds frames along one axis until the frames, placed every step mils from 0 and frame mils long,
// reach the size in mils; false when a step does not advance.
bool coverInMils(int64_t* count, int64_t frame, int64_t step, double size)
{
    if (*count > 1 && step <= 0)
        return false;
    while (*count > 0 && static_cast<double>(frame + (*count - 1) * step) < size && *count <= kAoiMaxFramesPerShape)
        ++*count;
    return true;
}

int32_t overlapMils(double pixels, double mpp)
{
    const int32_t v = static_cast<int32_t>(pixels * mpp);
    return v < 80 ? 80 : v - v % 4;
}

// Places the frame from the origin: [far - width, far] on the width axis, [near, near + height]
// on the height axis, lengths in mils.
void placeFrame(const Orientation& o, AoiFrame* f, int64_t widthMils, int64_t heightMils, int64_t far, int64_t near,
                GeomPoint originAxes)
{
    if (!o.valid) {
        f->box = Box{0, 0, 0, 0};
        return;
    }
    const int64_t w1 = originAxes.x + o.widthDir * (far - widthMils) * kAoiUnitsPerMil;
    const int64_t w2 = originAxes.x + o.widthDir * far * kAoiUnitsPerMil;
    const int64_t h1 = originAxes.y + o.heightDir * near * kAoiUnitsPerMil;
    const int64_t h2 = originAxes.y + o.heightDir * (near + heightMils) * kAoiUnitsPerMil;
    const int64_t x1 = o.widthAlongX ? w1 : h1, x2 = o.widthAlongX ? w2 : h2;
    const int64_t y1 = o.widthAlongX ? h1 : w1, y2 = o.widthAlongX ? h2 : w2;
    f->box = Box{clampCoordinate(std::min(x1, x2)), clampCoordinate(std::max(y1, y2)),
                 clampCoordinate(std::max(x1, x2)), clampCoordinate(std::min(y1, y2))};
}

// The box's edges opposite the origin move to the last frame's.
void fitToFrames(const Orientation& o, AoiShape* shape, const Box& last)
{
    if (!o.valid)
        return;
    if (o.right)
        shape->box.xmin = last.xmin;
    else
        shape->box.xmax = last.xmax;
    if (o.top)
        shape->box.ymin = last.ymin;
    else
        shape->box.ymax = last.ymax;
}

} // namespace

void AoiShape_SetOrigin(const AoiLayerSetup* layer, AoiShape* shape, int32_t left, int32_t top, int32_t right,
                        int32_t bottom)
{
    if (!layer || !shape)
        return;
    const Orientation o = orientationOf(layer);
    shape->origin = {o.right ? right : left, o.top ? top : bottom};
    shape->farCorner = {o.right ? left : right, o.top ? bottom : top};
    shape->originAxes = o.widthAlongX ? shape->origin : GeomPoint{shape->origin.y, shape->origin.x};
}

bool AoiLayer_ScanOrder(const AoiLayerSetup* layer, AoiScanOrder* out)
{
    if (!layer)
        return false;
    const Orientation o = orientationOf(layer);
    out->linesAreColumns = !o.widthAlongX;
    out->linesFromEnd = o.widthAlongX ? o.top : o.right;
    out->pixelsFromEnd = o.widthAlongX ? !o.right : !o.top;
    return o.valid;
}

GeomPoint AoiLayer_RelPoint(const AoiLayerSetup* layer, int32_t x, int32_t y, int32_t ox, int32_t oy)
{
    if (!layer || layer->mirror < 0 || layer->mirror > 2 || layer->rotation < 0 || layer->rotation > 2)
        return {0, 0};
    const int32_t dx = static_cast<int32_t>(std::llabs(static_cast<int64_t>(x) - ox));
    const int32_t dy = static_cast<int32_t>(std::llabs(static_cast<int64_t>(y) - oy));
    return layer->rotation == kAoiRotNone ? GeomPoint{dx, dy} : GeomPoint{dy, dx};
}

void AoiShape_PixelSize(const AoiLayerSetup* layer, const Box& box, double pixelsPerMil, int64_t* width,
                        int64_t* height)
{
    const double w = (static_cast<double>(box.xmax) - box.xmin) / kAoiUnitsPerMil * pixelsPerMil;
    const double h = (static_cast<double>(box.ymax) - box.ymin) / kAoiUnitsPerMil * pixelsPerMil;
    *width = static_cast<int64_t>(w);
    *height = static_cast<int64_t>(h);
    if (!layer || layer->rotation < 0 || layer->rotation > 2)
        *width = *height = 0;
    else if (layer->rotation != kAoiRotNone)
        std::swap(*width, *height);
}

bool AoiShape_TileFrames(const AoiMachine& m, const AoiLayerSetup* layer, AoiShape* shape, bool fit)
{
    if (!layer || !shape)
        return false;
    AoiList_Clear(&shape->frames);
    const double mpp = milsPerPixel(m, layer);
    const double ppm = mpp > 0 ? 1.0 / mpp : 0.0;
    int64_t w = 0, h = 0, columns = 0, rows = 0;
    AoiShape_PixelSize(layer, shape->box, ppm, &w, &h);
    double ox = m.overlapXMin * ppm, oy = m.overlapYMin * ppm;
    if (!countFrames(w, m.frameWidth, &ox, &columns) || !countFrames(h, m.frameHeight, &oy, &rows) ||
        columns * rows > kAoiMaxFramesPerShape)
        return false;
    const int64_t fw = static_cast<int64_t>(m.frameWidth * mpp), fh = static_cast<int64_t>(m.frameHeight * mpp);
    shape->xOverlap = overlapMils(ox, mpp);
    shape->yOverlap = overlapMils(oy, mpp);
    const int64_t stepX = fw - shape->xOverlap, stepY = fh - shape->yOverlap;
    // The frames are placed in whole mils, each a fraction of a mil shorter than the camera's: over
    // many columns the last fell short of the scan area (27 mils at 2,540 dpi), and the board's
    // edge lay outside every frame. Frames are added until they reach it.
    if (!coverInMils(&columns, fw, stepX, static_cast<double>(w) * mpp) ||
        !coverInMils(&rows, fh, stepY, static_cast<double>(h) * mpp) || columns * rows > kAoiMaxFramesPerShape)
        return false;
    shape->xFrames = static_cast<int32_t>(columns);
    shape->yFrames = static_cast<int32_t>(rows);
    const Orientation o = orientationOf(layer);
    for (int64_t i = 1; i <= columns; i++)
        for (int64_t j = 1; j <= rows; j++) {
            AoiFrame* f = new (std::nothrow) AoiFrame;
            if (!f || !AoiList_Push(&shape->frames, f)) {
                delete f;
                AoiList_Clear(&shape->frames);
                return false;
            }
            f->column = static_cast<int32_t>(i);
            f->row = static_cast<int32_t>(j);
            f->shape = shape->number;
            f->sequence = static_cast<int32_t>((i - 1) * rows + j);
            placeFrame(o, f, fw, fh, fw + (i - 1) * stepX, (j - 1) * stepY, shape->originAxes);
        }
    if (fit)
        fitToFrames(o, shape, shape->frames.tail->data->box);
    return true;
}

AoiFrame* AoiShape_FrameAt(const AoiShape* shape, int32_t column, int32_t row)
{
    for (AoiNode<AoiFrame>* n = shape ? shape->frames.head : nullptr; n; n = n->next)
        if (n->data->column == column && n->data->row == row)
            return n->data;
    return nullptr;
}

AoiFrame* AoiShape_FrameAtPoint(const AoiShape* shape, int32_t x, int32_t y)
{
    AoiFrame* found = nullptr;
    for (AoiNode<AoiFrame>* n = shape ? shape->frames.head : nullptr; n; n = n->next)
        if (Geom_PointInBox(x, y, n->data->box)) {
            if (found)
                return nullptr;
            found = n->data;
        }
    return found;
}

void AoiShape_ClearAlign(AoiList<AoiShape>* list)
{
    for (AoiNode<AoiShape>* n = list ? list->head : nullptr; n; n = n->next)
        n->data->alignColumn = n->data->alignRow = 0;
}

void AoiShape_AlignFirst(AoiList<AoiShape>* list)
{
    if (!list || !list->head)
        return;
    for (AoiNode<AoiShape>* n = list->head; n; n = n->next)
        if (n->data->alignColumn && n->data->alignRow)
            return;
    list->head->data->alignColumn = list->head->data->alignRow = 1;
}
