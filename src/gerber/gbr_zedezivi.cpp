// ZedeZivi's statements, its grid and the placement of the images on film layers.
#include "gerber/gbr_zedezivi.h"

#include <cstdio>
#include <memory>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "designfile/dsn_film_box.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_services.h"
#include "gerber/internal/gbr_workspace.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/units.h"
#include "walk/ext_design.h"

namespace {

constexpr int32_t kOpSpread = 10111, kOpDimension = 10113, kOpSpacing = 10114, kOpOutline = 10115;
constexpr int32_t kOpPanelize = 10116, kOpCopies = 10372, kOpMode = 10373, kOpCentre = 10543;
constexpr int32_t kFilmLimit = 714999999; // a film dimension must stay below the coordinate range
constexpr const char* kPrefSection = "Panelize Preferences";
constexpr int kLayerShown = 0, kLayerHidden = 1, kLayerOff = 2;

// a / b truncated toward zero, a zero divisor counting as 1.
int64_t quotient(int64_t a, int64_t b) { return a / (b ? b : 1); }

// Values are worked out in 64 bits and brought back here, so one that is too large stops at the
// limit instead of wrapping round to the other sign.
int32_t clampToRange(int64_t v) { return static_cast<int32_t>(v < -kUnitsLimit ? -kUnitsLimit : v > kUnitsLimit ? kUnitsLimit : v); }

// Half away from zero to a multiple of step.
int64_t roundToStep(int64_t v, int64_t step)
{
    // Negative values are negated around the division, which truncates toward zero. With step
    // 12700, 19050 gives 25400 and -19050 gives -25400.
    const int64_t half = step / 2;
    return (v >= 0 ? (v + half) / step : -((-v + half) / step)) * step;
}

// Counts of zero or less pass through unchanged; callers test for less than 1 to learn that no
// image fits.
ZzGrid gridOf(int64_t columns, int64_t rows)
{
    ZzGrid g;
    g.columns = clampToRange(columns);
    g.rows = clampToRange(rows);
    return g;
}

void writeSpacingDefaults(const ZedeZiviParams& p)
{
    char text[48];
    std::snprintf(text, sizeof text, "%ld:%ld", static_cast<long>(p.borderX), static_cast<long>(p.borderY));
    Pref_WriteString(kPrefSection, "Default_Border_Space", text);
    std::snprintf(text, sizeof text, "%ld:%ld", static_cast<long>(p.spaceX), static_cast<long>(p.spaceY));
    Pref_WriteString(kPrefSection, "Default_Image_Space", text);
}

bool shownInUse(Workspace* w, const Layer* layer) { return layer->state == kLayerShown && !Layer_IsUnused(w, layer); }

int32_t countShownInUse(Workspace* w)
{
    int32_t n = 0;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        n += shownInUse(w, l) ? 1 : 0;
    return n;
}

// A film layer that still has its default name is named "afilm<n>.gbr" and shown.
void nameFilm(Workspace* w, Layer* film)
{
    if (Layer_HasCustomName(film))
        return;
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    char name[kLayerNameSize];
    // The counter moves on only when a layer is really named, so a film that keeps its custom name
    // uses up no number.
    std::snprintf(name, sizeof name, "afilm%d.gbr", static_cast<int>(g->filmCounter++));
    Layer_SetName(film, name);
    film->state = kLayerShown;
}

// The next unused layer of default name after the film, else a new layer above the highest.
Layer* nextFilm(Workspace* w, Layer* film)
{
    for (Layer* l = film->next; l; l = l->next)
        if (!Layer_HasCustomName(l) && Layer_IsUnused(w, l))
            return l;
    // May give null, on which copyImages stops with the remaining layers not copied.
    return Layer_AppendNew(w->layers);
}

// x0 and y0 are displacements, not positions: the image's own minimum is already subtracted, so
// adding them to its coordinates puts it in the first cell.
struct Placement {
    ZzGrid grid;
    int64_t x0 = 0, y0 = 0;
    int64_t pitchX = 0, pitchY = 0;
};

// Where the first cell's image goes and the pitches, from the film box placed on its origin.
Placement layout(Workspace* w, const ZedeZiviParams& p, const Box& image, int32_t margin, ZzGrid grid)
{
    // The origin is applied before the box is read, since the edges below must be those of the
    // placed film.
    Film_ApplyOrigin(w);
    const int32_t* f = w->settings->filmBox;
    const int64_t left = f[0], top = f[1], right = f[2], bottom = f[3];
    const int64_t W = int64_t{image.xmax} - image.xmin, H = int64_t{image.ymax} - image.ymin;
    Placement at;
    at.grid = grid;
    if (p.centreImages) {
        // The film inside both borders is divided evenly and the image is centred in its share. A
        // film 100 wide with border 10 and 2 columns has pitch 40, so an image 30 wide starts 5
        // into its cell. The grid has at least one column and one row here, so neither division is
        // by zero.
        at.pitchX = (right - left - 2 * int64_t{p.borderX}) / grid.columns;
        at.pitchY = (top - bottom - 2 * int64_t{p.borderY}) / grid.rows;
        at.x0 = (at.pitchX - W) / 2 - image.xmin + left + p.borderX + margin;
        at.y0 = (at.pitchY - H) / 2 - image.ymin + bottom + p.borderY + margin;
    } else {
        const bool between = p.spacingMode == kZzSpaceBetween;
        // With space between images, the pitch is the image, its margins and the space; in offset
        // mode the space is itself the distance from one image's start to the next. The block of
        // images is then centred: film 100, 2 columns, pitch 40 and image 30 fill 70 and leave 15
        // on each side.
        at.pitchX = 2 * int64_t{margin} + p.spaceX + (between ? W : 0);
        at.pitchY = 2 * int64_t{margin} + p.spaceY + (between ? H : 0);
        at.x0 = (right - left - (grid.columns - 1) * at.pitchX - 2 * int64_t{margin} - W) / 2 - image.xmin + left + margin;
        at.y0 = (top - bottom - (grid.rows - 1) * at.pitchY - 2 * int64_t{margin} - H) / 2 - image.ymin + bottom + margin;
    }
    // The first image lies on a 1 mil grid (0.01 mm in a millimetre workspace).
    const int64_t step = w->settings->unit == kUnitsMm ? 5000 : 12700;
    // Only the first image is rounded; the others keep their exact pitch from it.
    at.x0 = roundToStep(at.x0, step);
    at.y0 = roundToStep(at.y0, step);
    return at;
}

// Copies the shown layers in use before the first film onto the films, rows of a column first.
void copyImages(Workspace* w, Layer* first, const Placement& at)
{
    Layer* film = first;
    int32_t column = 0, row = 0;
    // The walk ends at the first film, so films that already hold copies are not copied again.
    for (Layer* l = w->layers->head; l && l != first; l = l->next) {
        if (!shownInUse(w, l))
            continue;
        // A new film is taken only when another image needs a place, so a last film that is
        // exactly full is not followed by an empty one. With 2 columns and 3 rows the seventh
        // image opens the second film.
        if (column >= at.grid.columns) {
            film = nextFilm(w, film);
            if (!film)
                return;
            nameFilm(w, film);
            column = row = 0;
        }
        Gbr_Services().copyLayer(w, l, film, clampToRange(at.x0 + column * at.pitchX),
                                 clampToRange(at.y0 + row * at.pitchY));
        if (++row >= at.grid.rows) {
            row = 0;
            ++column;
        }
    }
}

int place(Workspace* w, const ZedeZiviParams& p, int32_t margin)
{
    Layer* first = w->layers ? Layer_Find(w->layers, p.targetLayer) : nullptr;
    if (!first)
        return 0;
    App_SetModified(w);
    WsSettings* s = w->settings;
    // An editor mode outside the array falls back to entry 0.
    s->viewDetail[w->editorMode >= 0 && w->editorMode < kWsEditors ? w->editorMode : 0] = 1;
    s->compositeView = 0;
    nameFilm(w, first);
    // One box serves all layers, so every layer is moved by the same rule and keeps its place
    // relative to the design.
    Box image{};
    if (!Ext_OfVisibleDesign(w, &image))
        return 0;
    const ZzGrid grid = ZedeZivi_GridSize(p, image.xmax - image.xmin, image.ymax - image.ymin, margin);
    if (grid.columns < 1 || grid.rows < 1)
        return 0;
    // The grid is cut to the number of images before the layout, because the pitches and the
    // centring depend on the columns and rows really used.
    copyImages(w, first, layout(w, p, image, margin, ZedeZivi_ShrinkGrid(grid, countShownInUse(w))));
    // Hiding has to follow the copying, which picks its layers by their shown state. Layers that
    // are off stay off here, but the next loop shows everything from the first film onward.
    for (Layer* l = w->layers->head; l; l = l->next)
        if (l->state != kLayerOff)
            l->state = kLayerHidden;
    for (Layer* l = first; l; l = l->next)
        l->state = kLayerShown;
    if (w->drawAttr)
        w->drawAttr->layer = first;
    Model_Services().updateLayerBar(w);
    Gbr_Services().zoomExtents(w);
    return 1;
}

uint8_t spreadOp(Workspace* w, const CmdOpCall& c)
{
    ZedeZiviParams* p = ZedeZivi_Params(w);
    if (!p)
        return 0;
    p->spread = c.a[0];
    p->targetLayer = c.a[1];
    return 1;
}

// Both dimensions are checked before either is stored, so a refused call changes nothing. Zero and
// the limit itself are accepted.
uint8_t dimensionOp(Workspace* w, const CmdOpCall& c)
{
    ZedeZiviParams* p = ZedeZivi_Params(w);
    if (!p || c.a[0] < 0 || c.a[1] < 0 || c.a[0] > kFilmLimit || c.a[1] > kFilmLimit)
        return 0;
    p->filmX = c.a[0];
    p->filmY = c.a[1];
    return 1;
}

uint8_t spacingOp(Workspace* w, const CmdOpCall& c)
{
    ZedeZiviParams* p = ZedeZivi_Params(w);
    if (!p || (c.a[4] != 0 && c.a[4] != 1))
        return 0;
    p->borderX = c.a[0], p->borderY = c.a[1], p->spaceX = c.a[2], p->spaceY = c.a[3];
    p->spacingMode = c.a[4] ? kZzOffset : kZzSpaceBetween;
    // The parameters live in this record, so it exists once p is not null.
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    g->borderDefault[0] = p->borderX, g->borderDefault[1] = p->borderY;
    g->spaceDefault[0] = p->spaceX, g->spaceDefault[1] = p->spaceY;
    writeSpacingDefaults(*p);
    return 1;
}

uint8_t outlineOp(Workspace* w, const CmdOpCall& c)
{
    ZedeZiviParams* p = ZedeZivi_Params(w);
    if (!p)
        return 0;
    p->outline = c.a[0];
    p->outlineValue1 = c.a[1];
    p->outlineValue2 = c.a[2];
    // Without an outline the margin is stored as 0, which ZedeZivi_FitCheck depends on, as it
    // passes the margin on without looking at the outline.
    p->outlineMargin = c.a[0] ? c.a[3] : 0;
    return 1;
}

// Serves three operations that only store values, told apart by the operation number; one
// registered for it without a case here answers 0.
uint8_t keptOp(Workspace* w, const CmdOpCall& c)
{
    ZedeZiviParams* p = ZedeZivi_Params(w);
    if (!p)
        return 0;
    switch (c.op) {
    case kOpCentre: p->centreImages = c.a[0]; break;
    case kOpMode: p->panelMode = c.a[0]; break;
    case kOpCopies: p->copiesX = c.a[0], p->copiesY = c.a[1]; break;
    default: return 0;
    }
    return 1;
}

uint8_t panelizeOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(ZedeZivi_PanelizationOp(w)); }

} // namespace

// Centred images ignore spaces and margin and need only fit side by side inside both borders: film
// 1000, border 50 and image 200 give 900 / 200 = 4 columns. The other modes take off one border
// and divide by the pitch: with space 100 and no margin, 950 / 300 = 3.
ZzGrid ZedeZivi_GridSize(const ZedeZiviParams& p, int32_t imageW, int32_t imageH, int32_t margin)
{
    const int64_t W = imageW, H = imageH, m = margin;
    const int64_t dx = int64_t{p.filmX} - p.borderX, dy = int64_t{p.filmY} - p.borderY;
    if (p.centreImages)
        return gridOf((int64_t{p.filmX} - 2 * int64_t{p.borderX}) / (W ? W : 1),
                      (int64_t{p.filmY} - 2 * int64_t{p.borderY}) / (H ? H : 1));
    if (p.spacingMode != kZzOffset)
        return gridOf(quotient(dx, W + 2 * m + p.spaceX), quotient(dy, H + 2 * m + p.spaceY));
    // In offset mode a space of zero or less cannot serve as a distance between starts, so the
    // pitch is then built from the image size and margins.
    const int64_t pitchX = p.spaceX > 0 ? p.spaceX : W + 2 * m + p.spaceX;
    const int64_t pitchY = p.spaceY > 0 ? p.spaceY : H + 2 * m + p.spaceY;
    // The division counts whole pitches, though the last image needs only its own width. With dx
    // 1100, pitch 300 and image 200 it gives 3, and the 200 left over takes a fourth.
    int64_t columns = quotient(dx, pitchX), rows = quotient(dy, pitchY);
    // One more image fits when the last one still reaches no farther than the film less its border.
    if (W <= dx - columns * p.spaceX)
        ++columns;
    if (H <= dy - rows * p.spaceY)
        ++rows;
    return gridOf(columns, rows);
}

// Takes the fewest columns that can hold n images, then the fewest rows: in a grid of 4 by 3, five
// images get 2 by 3 and two get 1 by 2. For n of 0 the answer is 1 by 1; when n exceeds the grid
// it stays whole.
ZzGrid ZedeZivi_ShrinkGrid(ZzGrid grid, int32_t n)
{
    for (int32_t i = 1; i <= grid.columns; ++i)
        for (int32_t j = 1; j <= grid.rows; ++j)
            if (int64_t{i} * j >= n)
                return ZzGrid{i, j};
    return grid;
}

// Answers 3 when not even one image fits, 2 when n images need more than one film and 1 when one
// film holds them all. A grid of 2 by 3 gives 1 for six images and 2 for seven.
int ZedeZivi_FitCheck(const ZedeZiviParams& p, int32_t imageW, int32_t imageH, int32_t n)
{
    const ZzGrid g = ZedeZivi_GridSize(p, imageW, imageH, p.outlineMargin);
    if (g.columns < 1 || g.rows < 1)
        return 3;
    return n > int64_t{g.columns} * g.rows ? 2 : 1;
}

// Follows the same rules as layout, but with the film's lower left corner at zero and without
// rounding to the step, so positions can differ slightly from the placed ones.
ZzPreview ZedeZivi_PreviewLayout(const ZedeZiviParams& p, const std::vector<int32_t>& layers)
{
    ZzPreview out;
    out.filmX = p.filmX, out.filmY = p.filmY;
    // The extents are ordered left, top, right, bottom, so the height is entry 1 less entry 3.
    const int64_t W = int64_t{p.extents[2]} - p.extents[0], H = int64_t{p.extents[1]} - p.extents[3];
    const int64_t m = !p.centreImages && p.spacingMode == kZzSpaceBetween && p.outline ? p.outlineMargin : 0;
    const ZzGrid grid = ZedeZivi_GridSize(p, clampToRange(W), clampToRange(H), static_cast<int32_t>(m));
    // A preview without cells, but with the film size set, tells the caller that nothing fits.
    if (grid.columns < 1 || grid.rows < 1)
        return out;
    out.grid = ZedeZivi_ShrinkGrid(grid, static_cast<int32_t>(layers.size()));
    const int64_t columns = out.grid.columns, rows = out.grid.rows;
    int64_t pitchX, pitchY, x0, y0;
    if (p.centreImages) {
        pitchX = (int64_t{p.filmX} - 2 * int64_t{p.borderX}) / columns;
        pitchY = (int64_t{p.filmY} - 2 * int64_t{p.borderY}) / rows;
        x0 = p.borderX + (pitchX - W) / 2;
        y0 = p.borderY + (pitchY - H) / 2;
    } else {
        const bool between = p.spacingMode == kZzSpaceBetween;
        pitchX = between ? 2 * m + p.spaceX + W : p.spaceX;
        pitchY = between ? 2 * m + p.spaceY + H : p.spaceY;
        x0 = (p.filmX - (columns - 1) * pitchX - 2 * m - W) / 2;
        y0 = (p.filmY - (rows - 1) * pitchY - 2 * m - H) / 2;
    }
    const int64_t cellW = 2 * m + W, cellH = 2 * m + H;
    out.labelHeight = clampToRange(cellH / 10);
    for (size_t k = 0; k < layers.size() && static_cast<int64_t>(k) < columns * rows; ++k) {
        // k / rows must be divided before it is multiplied by the pitch, as it is the column
        // number. With 3 rows, k = 4 lies in column 1, row 1, the order copyImages uses. Layers
        // beyond the first film get no cell.
        const int64_t x = x0 + static_cast<int64_t>(k) / rows * pitchX, y = y0 + static_cast<int64_t>(k) % rows * pitchY;
        ZzPreviewCell cell;
        cell.layer = layers[k];
        cell.box = Box{clampToRange(x), clampToRange(y + cellH), clampToRange(x + cellW), clampToRange(y)};
        cell.label = GeomPoint{clampToRange(x), clampToRange(y + cellH / 2)};
        out.cells.push_back(cell);
    }
    return out;
}

// The parameters are made on first request and belong to the workspace's Gerber record; callers
// must not free them.
ZedeZiviParams* ZedeZivi_Params(Workspace* w)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!g)
        return nullptr;
    if (!g->zedeZivi)
        g->zedeZivi = std::make_unique<ZedeZiviParams>();
    return g->zedeZivi.get();
}

// Looks only at a record already made, so asking for the number creates none; before that the
// answer is 1.
int32_t ZedeZivi_NextFilmNumber(const Workspace* w) { return Gbr_RecordIfMade(w) ? Gbr_RecordIfMade(w)->filmCounter : 1; }

int ZedeZivi_PanelizationOp(Workspace* w)
{
    const ZedeZiviParams* p = ZedeZivi_Params(w);
    if (!p || !w->settings)
        return 0;
    const int32_t margin = p->spacingMode == kZzSpaceBetween && p->outline ? p->outlineMargin : 0;
    Undo_BeginNonUndoable(w);
    // The result is kept until the undo tag is popped, so each way out of place still closes what
    // Undo_BeginNonUndoable opened.
    const int placed = p->spread ? place(w, *p, margin) : 0;
    Undo_PopTag(w);
    return placed;
}

void ZedeZivi_RegisterOps()
{
    Gbr_RegisterWorkspaceSlot();
    Cmd_RegisterOp(kOpSpread, spreadOp);
    Cmd_RegisterOp(kOpDimension, dimensionOp);
    Cmd_RegisterOp(kOpSpacing, spacingOp);
    Cmd_RegisterOp(kOpOutline, outlineOp);
    Cmd_RegisterOp(kOpPanelize, panelizeOp);
    Cmd_RegisterOp(kOpCopies, keptOp);
    Cmd_RegisterOp(kOpMode, keptOp);
    Cmd_RegisterOp(kOpCentre, keptOp);
}
