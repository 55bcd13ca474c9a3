// RS-274-X parameter blocks, step-and-repeat grids and the export of a layer or a composite into
// one file.
#include "gerber/gbr_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_write_macro.h"
#include "gerber/gbr_write_out.h"
#include "gerber/internal/gbr_layer_data.h"
#include "gerber/internal/gbr_nc_layers.h"
#include "journal/undo_journal.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "model/units.h"
#include "platform/os/os_replace.h"
#include "paneldata/pnl_data.h"
#include "walk/walk_flatten.h"

namespace {

constexpr int kExportModule = 413;
constexpr double kGridAngleTolerance = 0.001; // degrees
constexpr int kNothingToExport = 237;
constexpr int kLeftOutWithoutAperture = 238;

// A step in the file unit, up to seven decimals, trailing zeros and a bare point removed.
// A step between images of the coordinate range is never INT32_MIN; held at INT32_MAX if it were.
int32_t negated(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

std::string stepText(const GbrWriter* g, int32_t step)
{
    return Units_FormatValueTrimmed(step, g->unit == 1 ? kUnitsMm : kUnitsInch, 1).text;
}

// Sorted distinct values; a regular step when every difference equals the first (count -1 else).
int32_t evenStep(std::vector<int32_t> values, int32_t* step)
{
    // The vector is a copy, so sorting and removing duplicates leaves the caller's order alone.
    // gridOf relies on that, because it still reads the first element as the base position
    // afterwards.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    *step = values.size() > 1 ? values[1] - values[0] : values.empty() ? 0 : values[0];
    // From {0, 100, 200, 200} the duplicate goes and the result is 3 with a step of 100, while {0,
    // 100, 250} gives -1 because 150 differs from the first step.
    for (size_t k = 2; k < values.size(); ++k)
        if (int64_t{values[k]} - values[k - 1] != *step)
            return -1;
    // Empty input ends here with 0, which gridOf refuses just as it refuses -1.
    return static_cast<int32_t>(values.size());
}

void markUsed(DcodeTable* table, int32_t index)
{
    // A negative index means that there is no aperture to mark; Gbr_WidthAperture returns -1 for a
    // width of zero or less.
    if (index >= 0)
        table->MarkUsed(index);
}

// An aperture of its own takes precedence over the width. Other kinds of item, such as polygons,
// are not drawn by width even when they name no aperture.
bool drawnByWidth(const Item* it)
{
    const int kind = it->kind & kItemKindMask;
    return it->aperture < 0 && (kind == kItemLine || kind == kItemCircle || kind == kItemArc || kind == kItemText);
}

// Marks what one item needs. For an item drawn by its width this can add a round aperture to the
// table through Gbr_WidthAperture, so it is more than a read of the item.
void markItem(GbrWriter* g, DcodeTable* table, const Item* it)
{
    markUsed(table, drawnByWidth(it) ? Gbr_WidthAperture(g, it->width) : it->aperture);
    // Only filled polygons go on to their fill items and nodes, which carry apertures of their own
    // besides the polygon's.
    if ((it->kind & kItemKindMask) != kItemPolygon || it->poly.polyType != kPolyFilled)
        return;
    for (const Item* fill = Item_First(it->poly.fills); fill; fill = fill->next)
        markUsed(table, fill->aperture);
    for (const NetNode* n = Node_First(it->poly.nodes); n; n = Node_Next(n))
        markUsed(table, n->aperture);
}

// The used marks of the table: the apertures the layers' objects name, and the round apertures of
// the widths of objects drawn by a width, found or added before the definitions are written.
void markUsedApertures(GbrWriter* g, const std::vector<Layer*>& layers)
{
    Workspace* w = g->w;
    DcodeTable* table = Dcode_TableOf(w);
    if (!table)
        return;
    // The marks live in the workspace's table and not in the writer, so those left from earlier
    // use must go before this file's are set.
    table->ClearUsedAll();
    // A repeated panel: the panel's own lists as well as the first image's.
    for (const bool panelPhase : {false, true}) {
        // Without an image grid or fireSteps there is no separate panel pass, and a second round
        // would add nothing.
        if (panelPhase && !g->imageGrid && !g->fireSteps)
            break;
        g->panelPhase = panelPhase;
        for (Layer* layer : layers) {
            Gbr_ForEachLayerItem(g, layer, [&](const Item* it) {
                if (it->layer == layer)
                    markItem(g, table, it);
            });
            Gbr_ForEachLayerFlash(g, layer, [&](int32_t, int32_t, int32_t aperture, int) { markUsed(table, aperture); });
        }
    }
    // Gbr_LayerItems and Gbr_LayerNodes choose their map by this flag, so it must be back to false
    // before the writing starts.
    g->panelPhase = false;
    // Vent objects are kept in ventLists, apart from the lists walked above, so their apertures
    // have to be marked separately.
    for (const auto& [layer, vents] : g->ventLists)
        for (const WalkVentObjects& v : vents)
            for (const Item* it = Item_First(v.items); it; it = it->next)
                markItem(g, table, it);
}

// x min + x max of the layers' objects (their stored boxes and flash positions), in 64 bits.
void extendOffsetRange(const GbrWriter* g, const std::vector<Layer*>& layers, int64_t repeat, int64_t* lo, int64_t* hi)
{
    for (Layer* layer : layers) {
        Gbr_ForEachLayerItem(g, layer, [&](const Item* it) {
            if (it->layer == layer) {
                *lo = std::min<int64_t>(*lo, it->box.xmin);
                *hi = std::max<int64_t>(*hi, it->box.xmax + repeat);
            }
        });
        Gbr_ForEachLayerFlash(g, layer, [&](int32_t x, int32_t, int32_t, int) {
            *lo = std::min<int64_t>(*lo, x);
            *hi = std::max<int64_t>(*hi, x + repeat);
        });
    }
}

// Finds the shift that puts a mirrored image back on its own x range. With objects from 1000 to
// 5000 the offset is 6000: x = 1000 mirrors to -1000 and lands on 5000, and 5000 lands on 1000.
// Returns false and leaves the offset alone when the layers hold nothing to measure.
bool mirrorOffset(GbrWriter* g, const std::vector<Layer*>& layers, int32_t* offset)
{
    // The range starts inside out, so that the first object sets both ends and lo > hi afterwards
    // means that none was found.
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    // A repeated first image reaches as far as its last column.
    extendOffsetRange(g, layers, g->imageGrid ? int64_t{g->gridX - 1} * g->gridI : 0, &lo, &hi);
    // The panel's own lists are measured without a repeat. For the first image the repeat widens
    // only the upper end: with 3 columns at a step of 5000, an object ending at 1000 counts as
    // ending at 11000.
    if (g->imageGrid) {
        g->panelPhase = true;
        extendOffsetRange(g, layers, 0, &lo, &hi);
        g->panelPhase = false;
    }
    if (lo > hi)
        return false;
    *offset = Geom_Narrow(lo + hi);
    return true;
}

// What one file will contain. The vectors run in parallel: polarities[k], 1 or -1, belongs to
// layers[k], so both must grow together. A null composite means a single layer.
struct ExportPlan {
    std::vector<Layer*> layers;
    std::vector<int> polarities;
    const Composite* composite = nullptr;
    int mirrored = 0;
    bool positiveImage = true;
};

// Fills the plan from a composite when its number is 0 or more, and then ignores the layer number;
// otherwise from the single layer. False means that the composite or layer does not exist. A
// composite whose entries name no layer still succeeds with empty vectors.
bool planExport(Workspace* w, int32_t layerNumber, int32_t compositeNumber, ExportPlan* plan)
{
    DesignData* d = Dsn_Of(w);
    if (compositeNumber >= 0) {
        const Composite* c = d ? Cmpst_Find(d->composites, compositeNumber) : nullptr;
        if (!c)
            return false;
        // Inverting the composite flips the polarity of its entries and its background together. A
        // clear entry has -1 in a plain composite and 1 in an inverted one.
        const int invert = (c->flags & kCmpstInverted) ? -1 : 1;
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer) {
                // Entries keep the composite's order, which is also the order in which
                // Gbr_ExportToStream writes the layers. An entry without a layer is passed over.
                plan->layers.push_back(e->layer);
                plan->polarities.push_back(e->polarity == kCmpstClear ? -invert : invert);
            }
        plan->composite = c;
        plan->mirrored = (c->flags & kCmpstMirrored) ? 1 : 0;
        plan->positiveImage = c->background * invert == kCmpstClear;
        return true;
    }
    Layer* layer = w && w->layers ? Layer_Find(w->layers, layerNumber) : nullptr;
    if (!layer)
        return false;
    plan->layers.push_back(layer);
    plan->polarities.push_back(Layer_GetNegative(layer) ? -1 : 1);
    plan->mirrored = Layer_GetMirrored(layer);
    plan->positiveImage = !Layer_GetNegative(layer);
    return true;
}

// Carries the export's arguments through the untyped context pointer of Os_ReplaceFileStream and
// brings the writer's result code back, since the callback itself can only answer true or false.
struct FileJob {
    Workspace* w;
    int32_t layerNumber;
    int32_t compositeNumber;
    bool panelImages;
    int result;
};

bool writeJob(FILE* f, void* context)
{
    FileJob* job = static_cast<FileJob*>(context);
    job->result = Gbr_ExportToStream(job->w, f, job->layerNumber, job->compositeNumber, nullptr, job->panelImages);
    return job->result == 0;
}

// RS-274-X: the patterns that clear vents clear out of their areas, with the panel's objects, as
// clear items that the layer writer writes in the opposite polarity.
void addVentClearing(Workspace* w, SList* items, Layer* layer)
{
    SList* clearing = Walk_FlattenLayerVentClearing(w, layer);
    if (items && clearing)
        Item_SpliceList(clearing, items);
    Item_FreeList(clearing);
}

} // namespace

// Builds the flattened copies that Gbr_LayerItems and Gbr_LayerNodes hand out while this object
// lives. When they are not wanted the maps stay empty and those functions fall back to the
// design's lists. The writer must outlive this object, because the destructor frees the lists
// through it.
GbrImageLists::GbrImageLists(GbrWriter* writer, const std::vector<Layer*>& layers, bool wanted) : g(writer)
{
    if (!wanted)
        return;
    Workspace* w = g->w;
    // The grid is looked for only in RS-274-X with the step-and-repeat setting on. If the images
    // form no full grid, imageGrid stays false and the images are flattened one by one below.
    g->imageGrid = g->formatType == kPlotRs274X && w->settings && w->settings->plotStepRepeatInEffect &&
                   Gx_StepGridOfImages(w, &g->gridI, &g->gridJ, &g->gridX, &g->gridY);
    // Copies for the file's time: nothing of them goes into the journal.
    Undo_PushTag(w, 0);
    for (Layer* layer : layers) {
        // A composite can name the same layer twice. Building its lists again would overwrite the
        // pointers of the first pair and leak them.
        if (g->imageLists.count(layer) || g->panelLists.count(layer))
            continue;
        if (g->fireVents)
            g->ventLists[layer] = Walk_FlattenLayerVents(w, layer);
        // With fireSteps just the panel's own objects are collected here. With an image grid the
        // first image and the panel are kept apart, so that the image can be repeated; otherwise
        // the images go into one list.
        if (g->fireSteps) {
            SList* items = g->fireVents ? Walk_FlattenLayerPanelNoVents(w, layer) : Walk_FlattenLayerPanel(w, layer);
            g->panelLists[layer] = {items, Walk_CollectLayerPadsPanel(w, layer)};
        } else if (g->imageGrid) {
            g->imageLists[layer] = {Walk_FlattenLayerFirstImage(w, layer), Walk_CollectLayerPadsFirstImage(w, layer)};
            g->panelLists[layer] = {Walk_FlattenLayerPanel(w, layer), Walk_CollectLayerPadsPanel(w, layer)};
        } else {
            SList* items = g->fireVents ? Walk_FlattenLayerImagesNoVents(w, layer) : Walk_FlattenLayerImages(w, layer);
            g->imageLists[layer] = {items, Walk_CollectLayerPadsImages(w, layer)};
        }
        if (g->formatType == kPlotRs274X)
            addVentClearing(w, g->imageGrid ? g->panelLists[layer].items : g->imageLists[layer].items, layer);
    }
    // Matches the push before the loop. A return added in between would leave the tag in place for
    // later edits.
    Undo_PopTag(w);
}

// Frees the items and nodes of both maps and the vent objects, then clears the maps, so that later
// calls of Gbr_LayerItems do not find freed lists. Pointers obtained from it or from
// Gbr_LayerNodes end here.
GbrImageLists::~GbrImageLists()
{
    for (auto* lists : {&g->imageLists, &g->panelLists}) {
        for (auto& [layer, pair] : *lists) {
            Item_FreeList(pair.items);
            Node_FreeBareList(pair.nodes);
        }
        lists->clear();
    }
    for (auto& [layer, vents] : g->ventLists)
        Walk_FreeVentObjects(&vents);
    g->ventLists.clear();
    g->imageGrid = false;
}

// Gives a borrowed list; the caller must not free it. Which map is used depends on panelPhase.
// Without an entry the result is the design's whole item list, so callers still have to compare
// the item's layer.
SList* Gbr_LayerItems(const GbrWriter* g, const Layer* layer)
{
    const auto& lists = g->panelPhase ? g->panelLists : g->imageLists;
    const auto found = lists.find(layer);
    return found != lists.end() ? found->second.items : Dsn_Items(g->w);
}

// Tells a flattened list of the current phase from the fallback to the design's own list, which
// the pointer returned by Gbr_LayerItems does not reveal.
bool Gbr_HasFlattenedLists(const GbrWriter* g, const Layer* layer)
{
    return (g->panelPhase ? g->panelLists : g->imageLists).count(layer) != 0;
}

// Follows the same choice as Gbr_LayerItems, so items and nodes come from the same phase.
SList* Gbr_LayerNodes(const GbrWriter* g, const Layer* layer)
{
    const auto& lists = g->panelPhase ? g->panelLists : g->imageLists;
    const auto found = lists.find(layer);
    return found != lists.end() ? found->second.nodes : Node_DesignList(g->w);
}

void Gbr_MarkUsedApertures(GbrWriter* g, const std::vector<Layer*>& layers) { markUsedApertures(g, layers); }

// Writes the parameter blocks in front of the layers and then the aperture definitions. The
// apertures must have been marked before this call. Returns the writer's error, 0 when there is
// none.
int Gx_WriteParameters(GbrWriter* g, int mirrored, int32_t offset, bool hasOffset, bool positiveImage)
{
    static const char kZeroLetters[] = {'L', 'T', 'D'};
    char text[160];
    // The zeros setting indexes the letters and must be 0 to 2. With zeros 0, absolute
    // coordinates, 2.4 digits and '*' as block end the line reads %FSLAX24Y24*%.
    std::snprintf(text, sizeof text, "%%FS%c%cX%d%dY%d%d%c%%\n", kZeroLetters[g->zeros], g->incremental ? 'I' : 'A',
                  g->intDigits, g->decDigits, g->intDigits, g->decDigits, g->eob);
    Gbr_WriteWord(g, text);
    std::snprintf(text, sizeof text, "%%MO%s%c%%\n", g->unit == 1 ? "MM" : "IN", g->eob);
    Gbr_WriteWord(g, text);
    std::snprintf(text, sizeof text, "%%SFA%.3fB%.3f%c%%\n\n", 1.0, 1.0, g->eob);
    Gbr_WriteWord(g, text);
    std::snprintf(text, sizeof text, "%%MIA%dB0%c%%\n", mirrored ? 1 : 0, g->eob);
    Gbr_WriteWord(g, text);
    Gx_SetMivatecMirror(g, mirrored);
    // Without mirroring the image is already in place, and without objects there is no range to
    // shift back to.
    if (mirrored && hasOffset) {
        std::snprintf(text, sizeof text, "%%OFA%0.3fB0%c%%\n", Gbr_ToPlotUnit(g->w, offset), g->eob);
        Gbr_WriteWord(g, text);
    }
    std::snprintf(text, sizeof text, "%%IP%s%c%%\n", positiveImage ? "POS" : "NEG", g->eob);
    Gbr_WriteWord(g, text);
    // The definitions go straight to the file and not through the writer. The flush puts the
    // blocks written so far ahead of them; if it fails, the definitions are not written at all.
    if (!Gbr_FlushWriter(g))
        g->error = Gx_WriteApertures(g->w, g->f);
    return g->error;
}

int Gx_WriteLayerName(GbrWriter* g, const char* name)
{
    const std::string text = "%LN" + Gbr_BlockSafeText(name) + g->eob + "%\n";
    return Gbr_WriteWord(g, text.c_str());
}

int Gx_WriteStepRepeat(GbrWriter* g, int32_t iStep, int32_t jStep, int32_t xCount, int32_t yCount)
{
    const std::string text = "%SRX" + std::to_string(xCount) + "Y" + std::to_string(yCount) + "I" +
                             stepText(g, g->stepMirror ? negated(iStep) : iStep) + "J" + stepText(g, jStep) + g->eob + "%\n";
    g->bothCoords = true;
    return Gbr_WriteWord(g, text.c_str());
}

int32_t Gbr_WidthAperture(GbrWriter* g, int32_t width)
{
    // Returned without a cache entry; markUsed ignores the -1.
    if (width <= 0)
        return -1;
    // Each width is defined once per writer. Marking and later calls for the same width therefore
    // get the same index.
    const auto known = g->widthApertures.find(width);
    if (known != g->widthApertures.end())
        return known->second;
    const int32_t index =
        Dcode_Define(Dcode_TableOf(g->w), kApTypeRound, width, width, 0.0, nullptr, Dcode_CustomDefsOf(g->w));
    g->widthApertures.emplace(width, index);
    return index;
}

namespace {

// Whether the positions (the base first) form a full grid: as many positions as the distinct x
// values times the distinct y values, each on one step; only a grid that starts at the base and
// grows to the upper right is a step and repeat.
bool gridOf(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, int32_t* iStep, int32_t* jStep,
            int32_t* xCount, int32_t* yCount)
{
    // The steps go to locals first, so that a refused grid leaves the caller's values from noGrid
    // untouched.
    int32_t si = 0, sj = 0;
    const int32_t nx = evenStep(xs, &si), ny = evenStep(ys, &sj);
    // Positions (0,0), (100,0) and (0,100) have 2 x values and 2 y values, but 3 is not 4, so the
    // corner is missing and there is no grid. The base must also hold the smallest x and y, since
    // the repeat grows from it to the right and up.
    if (nx < 1 || ny < 1 || int64_t{nx} * ny != static_cast<int64_t>(xs.size()) || si < 0 || sj < 0 ||
        *std::min_element(xs.begin(), xs.end()) != xs.front() || *std::min_element(ys.begin(), ys.end()) != ys.front())
        return false;
    *iStep = si;
    *jStep = sj;
    *xCount = nx;
    *yCount = ny;
    return true;
}

// The answer for "no grid": one image and no step. It is set before the tests, so a caller has
// defined values even after false.
void noGrid(int32_t* iStep, int32_t* jStep, int32_t* xCount, int32_t* yCount)
{
    *iStep = *jStep = 0;
    *xCount = *yCount = 1;
}

} // namespace

bool Gx_StepGridOfImages(const Workspace* w, int32_t* iStep, int32_t* jStep, int32_t* xCount, int32_t* yCount)
{
    noGrid(iStep, jStep, xCount, yCount);
    const PanelContext* panel = Pnl_Of(w);
    if (!panel || !panel->images.first)
        return false;
    std::vector<int32_t> xs, ys;
    for (const PanelImage* i = panel->images.first; i; i = i->next) {
        // A repeat only shifts the image and cannot turn it, so one rotated image rules out the
        // grid. Angles within 0.001 degrees of 0 or 360 count as unrotated: 359.9995 passes, 90
        // does not.
        if (std::fabs(i->angle) > kGridAngleTolerance && std::fabs(i->angle - 360.0) > kGridAngleTolerance)
            return false;
        xs.push_back(i->x);
        ys.push_back(i->y);
    }
    return gridOf(xs, ys, iStep, jStep, xCount, yCount);
}

bool Gx_StepGridOfTable(const Workspace* w, int index, int32_t* iStep, int32_t* jStep, int32_t* xCount,
                        int32_t* yCount)
{
    noGrid(iStep, jStep, xCount, yCount);
    if (!StepRpt_IsUsed(w, index))
        return false;
    // The offsets are relative to the original, which the table does not return itself. It goes in
    // first as (0,0) because gridOf takes the front element as the base.
    std::vector<int32_t> xs{0}, ys{0};
    int32_t dx = 0, dy = 0;
    for (const StepRptOffset* at = StepRpt_NextOffset(w, index, &dx, &dy, nullptr); at;
         at = StepRpt_NextOffset(w, index, &dx, &dy, at)) {
        xs.push_back(dx);
        ys.push_back(dy);
    }
    return gridOf(xs, ys, iStep, jStep, xCount, yCount);
}

// Counts the decimals needed for the file's smallest step to be no coarser than the design's. Unit
// 0 with precision 10 gives a step of 1270 internal units; in an inch file 12700000 / 10^4 is
// 1270, so 4 decimals are enough, provided kGbrMaxFineDecimals allows them.
int32_t Gbr_DecimalsForPrecision(const Workspace* w)
{
    const WsSettings* s = w ? w->settings : nullptr;
    // With 0 the caller's maximum keeps the decimals already set.
    if (!s || s->precision <= 0)
        return 0;
    // The design's step in internal units, and the file unit's.
    const double perUnit[] = {12700.0, 500000.0, 12700000.0, 1.0};
    // The clamp keeps an out-of-range unit from reading past the four entries.
    const double step = perUnit[std::clamp(s->unit, 0, 3)] / s->precision;
    const double fileUnit = s->machineUnit[kMachinePhotoplotter] == 1 ? 500000.0 : 12700000.0;
    int32_t decimals = 0;
    // The small tolerance stops rounding error from adding a decimal when the two steps are equal.
    while (decimals < kGbrMaxFineDecimals && fileUnit / std::pow(10.0, decimals) > step * (1 + 1e-9))
        ++decimals;
    return decimals;
}

namespace {

// For the life of one RS-274-X file the number format of slot 0 has at least the decimals of the
// design's precision: a format that holds the file it was read from (0.1 inch, %FSLAX11Y11) would
// put the chords of the design's arcs and every edited point on its coarse grid. The file states
// its format, so a reader takes the finer one; the setting is put back after the file.
class FineEnoughFormat {
public:
    explicit FineEnoughFormat(Workspace* w) : s_(w ? w->settings : nullptr)
    {
        if (!s_ || s_->machineType[kMachinePhotoplotter] != kPlotRs274X)
            return;
        // Remembered before the change. A setting of 1 with 4 needed becomes 4, while a setting of
        // 6 stays 6.
        kept_ = s_->machineDecDigits[kMachinePhotoplotter];
        s_->machineDecDigits[kMachinePhotoplotter] = std::max(kept_, Gbr_DecimalsForPrecision(w));
    }
    ~FineEnoughFormat()
    {
        // A kept_ of -1 means that the constructor changed nothing, so there is nothing to put
        // back.
        if (kept_ >= 0)
            s_->machineDecDigits[kMachinePhotoplotter] = kept_;
    }
    // A copy would restore the setting a second time, possibly while the original still needs the
    // finer format.
    FineEnoughFormat(const FineEnoughFormat&) = delete;
    FineEnoughFormat& operator=(const FineEnoughFormat&) = delete;

private:
    WsSettings* s_;
    int32_t kept_ = -1;
};

} // namespace

// Plans the layers, builds their flattened lists, marks the apertures, then writes header
// comments, parameters, layer bodies and the end block. The order is fixed: marking needs the
// lists, and the definitions need the marks. Returns 0 on success, 2 for a refusal already
// reported, otherwise the writer's error.
int Gbr_ExportToStream(Workspace* w, FILE* f, int32_t layerNumber, int32_t compositeNumber, const char* stamp,
                       bool panelImages)
{
    // Declared ahead of the writer, so that the finer format is in force when Gbr_StartWriter runs
    // and is put back on every return.
    const FineEnoughFormat fine(w);
    GbrWriter g;
    Gbr_StartWriter(&g, w, f);
    if (stamp)
        g.stamp = stamp;
    ExportPlan plan;
    if (g.formatType != kPlotRs274D && g.formatType != kPlotRs274X) {
        Msg_ReportMessage(kSevError, kExportModule, kNothingToExport);
        return 2;
    }
    if (!planExport(w, layerNumber, compositeNumber, &plan)) {
        Msg_ReportMessage(kSevError, kExportModule, kNothingToExport);
        return 2;
    }
    const GbrNcLayers nc(w, plan.layers);
    const GbrImageLists images(&g, plan.layers, panelImages);
    markUsedApertures(&g, plan.layers);
    // Taking the front layer is valid here because a plan without a composite holds exactly one
    // layer.
    Gbr_WriteHeaderComments(&g, plan.composite ? nullptr : plan.layers.front(),
                            plan.composite ? plan.composite->name : nullptr);
    if (g.formatType == kPlotRs274X) {
        int32_t offset = 0;
        const bool hasOffset = mirrorOffset(&g, plan.layers, &offset);
        Gx_WriteParameters(&g, plan.mirrored, offset, hasOffset, plan.positiveImage);
    }
    // The first error ends the loop, so no further layer is written to a failed file.
    for (size_t k = 0; k < plan.layers.size() && !g.error; ++k) {
        Gbr_WriteLayerBody(&g, plan.layers[k], plan.polarities[k]);
        // The first layer is always written whole; the later layers of a composite as the option says.
        g.trapezoids = Gbr_TrapezoidsAllowed();
    }
    Gbr_WriteBlock(&g, "M02");
    // Objects left out for want of an aperture lead to a warning with their number; the export
    // still counts as successful.
    if (g.withoutAperture)
        Msg_ReportMessage(kSevWarning, kExportModule, kLeftOutWithoutAperture, g.withoutAperture);
    Gbr_AddReportFlags(w, g.reportFlags);
    return Gbr_FlushWriter(&g);
}

// Any value other than "No", in upper or lower case, allows trapezoids, and so does a missing
// entry.
bool Gbr_TrapezoidsAllowed()
{
    char value[16] = "";
    Pref_ReadString("Photoplotter", "Allow_Export_Of_Polygons_As_Trapazoids", "Yes", value, static_cast<int>(sizeof value));
    return Str_CompareNoCase(value, "No") != 0;
}

void Gx_SetMivatecMirror(GbrWriter* g, int mirrored)
{
    char value[16] = "";
    Pref_ReadString("Photoplotter", "Mivatec_Compatible_MI", "", value, static_cast<int>(sizeof value));
    g->stepMirror = mirrored != 0 && Str_CompareNoCase(value, "No") == 0;
}

// Writes through Os_ReplaceFileStream and sorts out the failures. A refusal has had its message,
// so its code is passed on. A write failure, or a replacement that failed although the writer
// returned 0, goes to Gbr_FileError with the path.
int Gbr_ExportFile(Workspace* w, const char* path, int32_t layerNumber, int32_t compositeNumber, bool panelImages)
{
    FileJob job{w, layerNumber, compositeNumber, panelImages, 0};
    if (Os_ReplaceFileStream(path, writeJob, &job))
        return 0;
    if (job.result && job.result != kGbrWriteFailed)
        return job.result; // reported by the writer
    return Gbr_FileError(path);
}
