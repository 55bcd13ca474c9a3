// The plate stack of a fixture.
#include "model/tf_stack.h"

#include <algorithm>
#include <cstdlib>

#include "model/geom_box.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"

namespace {

// Builds and measures the plate stack and places plates on the fixture's grid. Plates are added in
// pairs, after which the whole stack is laid out anew: position decides the id and type, and type
// then decides the thickness, so layout must come before thickness. Centring a plate keeps its
// size and snaps its lower left corner to the first grid.
constexpr int32_t kSpacingThick = 2540000; // 200 mil
constexpr int32_t kBoardThick = 1587500;   // 125 mil
constexpr int32_t kGridThick = 2374900;    // 187 mil
constexpr int32_t kGuideThick = 1270000;   // 100 mil

// Rounds to the nearest multiple of s, halves away from zero: for s = 10, 14 gives 10, 15 gives 20
// and -15 gives -20. The step takes the sign of v because integer division cuts toward zero. s
// must not be 0, which Tf_SnapToGrid checks.
int64_t snap(int64_t v, int64_t s)
{
    const int64_t step = v >= 0 ? s : -s;
    return step * ((v + step / 2) / step);
}

} // namespace

int64_t Tf_PlateStackHeight(const TfPlate* plates)
{
    int64_t h = 0;
    for (const TfPlate* p = plates; p; p = p->next)
        h += p->thick;
    return h;
}

int32_t Tf_PlateMaxBreakout(const TfPlate* plates)
{
    int32_t most = 0;
    for (const TfPlate* p = plates; p; p = p->next)
        most = std::max(most, p->breakout);
    return most;
}

// Both output pointers are written unchecked and must be valid; a null plate gives 0 by 0.
void Tf_PlateSize(const TfPlate* plate, int32_t* width, int32_t* height)
{
    const Box b = plate ? plate->rect : Box{0, 0, 0, 0};
    *width = Geom_Narrow(std::llabs(int64_t{b.xmax} - b.xmin));
    *height = Geom_Narrow(std::llabs(int64_t{b.ymax} - b.ymin));
}

// Six plates become Spacing, Board, Spacing, Guide, Spacing, Grid. The second place is tested
// before the last one, so a stack of two ends in its board plate.
void Tf_PlateStackLayout(TfPlate* plates)
{
    int32_t id = 0;
    for (TfPlate* p = plates; p; p = p->next) {
        p->id = ++id;
        int32_t type = id % 2 == 0 ? kTfPlateGuide : kTfPlateSpacing;
        if (id == 2)
            type = kTfPlateBoard;
        else if (id >= 3 && !p->next)
            type = kTfPlateGrid;
        else if (id == 1)
            type = kTfPlateSpacing;
        Tf_PlateSetType(p, type);
        if (type == kTfPlateSpacing)
            p->breakout = 0;
    }
}

void Tf_PlateStackThickness(TfPlate* plates)
{
    for (TfPlate* p = plates; p; p = p->next)
        switch (p->type) {
        case kTfPlateBoard: p->thick = kBoardThick; break;
        case kTfPlateGrid: p->thick = kGridThick; break;
        case kTfPlateGuide: p->thick = kGuideThick; break;
        // Covers Spacing and any type not named above.
        default: p->thick = kSpacingThick; break;
        }
}

// Existing plates are laid out again too, and lose thicknesses set by hand. Adding one pair to
// four plates turns the fourth from Grid into Guide and makes the new sixth the Grid.
int Tf_PlateStackAdd(TfPlate** plates, int count)
{
    if (!plates || count <= 0)
        return 0;
    for (int i = 0; i < 2 * count; ++i)
        Tf_PlateAppend(plates, Tf_PlateNew());
    Tf_PlateStackLayout(*plates);
    Tf_PlateStackThickness(*plates);
    return 2 * count;
}

void Tf_SnapToGrid(const TestFixture* fixture, GeomPoint* point)
{
    const TfGrid* g = fixture ? fixture->grids : nullptr;
    if (!g || !point)
        return;
    if (g->sx > 0)
        point->x = Geom_Narrow(snap(point->x, g->sx));
    if (g->sy > 0)
        point->y = Geom_Narrow(snap(point->y, g->sy));
}

void Tf_PlateCentre(const TestFixture* fixture, TfPlate* plate, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (!plate)
        return;
    int32_t w = 0, h = 0;
    Tf_PlateSize(plate, &w, &h);
    // The corner is snapped, not the centre, so the plate may sit off centre by up to half a grid
    // step. In an area from 0 to 1000, a width of 300 starts at 500 - 150 = 350, which a step of
    // 100 moves to 400.
    GeomPoint corner{Geom_Narrow((int64_t{xmin} + xmax) / 2 - w / 2), Geom_Narrow((int64_t{ymax} + ymin) / 2 - h / 2)};
    Tf_SnapToGrid(fixture, &corner);
    plate->rect = Box{corner.x, Geom_Narrow(int64_t{corner.y} + h), Geom_Narrow(int64_t{corner.x} + w), corner.y};
}
