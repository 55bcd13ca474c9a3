// Copper area: the rasterising run, its operations, the dialog COPPER_DLG and copperarea!.
#include "dfm/dfm_copper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dfm/dfm_cmd.h"
#include "dfm/dfm_run.h"
#include "dfm/dfm_state.h"
#include "dfm/internal/dfm_util.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "paneldata/pnl_data.h"
#include "walk/walk_pad.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_centre.h"
#include "raster/ras_draw.h"
#include "raster/ras_mask.h"
#include "reports/rpt_copper.h"
#include "script/bas_value.h"
#include "script/mac_query.h"
#include "model/item.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"

namespace {

// The second argument to Msg_GetText picks a text within the message. Here 3 and 4 caption the
// report in inch or metric units, and 5 and 6 are the board and panel prompts.
constexpr int kMsgCopperArea = 349;
constexpr int kMsgCopperAreaDialog = 350;

// A command id opens the dialog through runCommand. The three op ids of each group carry finished
// parameters and differ only in whether the report is shown, saved or printed.
constexpr int32_t kCmdCopper = 1023;
constexpr int32_t kOpCopper = 10159;
constexpr int32_t kOpCopperSave = 10160;
constexpr int32_t kOpCopperPrint = 10161;
constexpr int32_t kCmdPanelCopper = 1029;
constexpr int32_t kOpPanelCopper = 10377;
constexpr int32_t kOpPanelCopperSave = 10395;
constexpr int32_t kOpPanelCopperPrint = 10396;
// Run results: 0 stands for finished, and any other value stops the layer loops before a report is
// made.
constexpr int kResultNoMemory = 2;
constexpr int kResultCancelled = 9;
constexpr double kPi = 3.141592653589793;
constexpr int kNcLayerType = 21;
constexpr int32_t kPlatedDrillPath = 2;

// Decides between square inches and square millimetres for the values, the report caption and the
// scan box choices. Units 0 and 2 count as inch units and every other unit as metric.
bool english(Workspace* w)
{
    const int u = Units_CurrentUnit(w);
    return u == 0 || u == 2;
}

// The layer types that carry a share of the drill barrels. A null layer counts as not outer.
bool outerType(const Layer* l) { return l && (l->type == 0 || l->type == 3); }

// The grid of bitmap positions that covers a box. across and up stay 0 for an empty box, so
// count() is also the test for having anything to paint.
struct Tiles {
    Box box{};
    int32_t side = 0;
    int64_t across = 0, up = 0;
    int64_t count() const { return across * up; }
};

// Tiles of the side from the box's lower left corner until they cover it; none for a box without
// width or height.
Tiles tilesOver(const Box& box, int32_t side)
{
    Tiles t;
    t.box = box;
    t.side = side;
    if (box.xmin < box.xmax && box.ymin < box.ymax && side > 0) {
        // Rounds up, so a partly used last tile still counts: a width of 2,500 with a side of
        // 1,000 gives (2,500 + 999) / 1,000 = 3 tiles. Widening to 64 bits before the subtraction
        // keeps a box that spans most of the 32-bit range from overflowing.
        t.across = (int64_t{box.xmax} - box.xmin + side - 1) / side;
        t.up = (int64_t{box.ymax} - box.ymin + side - 1) / side;
    }
    return t;
}

// The tile walk over the box; false to stop (cancel or no memory, in *result).
template <class Paint> int eachTile(RasterBitmap* b, const Tiles& t, Paint paint, int64_t* pixels)
{
    int64_t done = 0;
    for (int64_t j = 0; j < t.up; ++j)
        for (int64_t i = 0; i < t.across; ++i) {
            // Tiles are laid edge to edge without overlap, row by row from the lower left. Copper
            // that crosses a tile border is therefore counted once, part in each tile.
            Ras_SetOrigin(b, static_cast<int32_t>(t.box.xmin + i * t.side), static_cast<int32_t>(t.box.ymin + j * t.side));
            Ras_ClearBitmap(b);
            const int r = paint();
            if (r != 0)
                return r;
            *pixels += Ras_CountAndClear(b);
            ++done;
            // Progress is a percentage of tiles, 3 of 8 showing as 37. A false answer is the
            // user's cancel, and it is noticed only between tiles.
            if (!Meter_Update(nullptr, static_cast<int>(done * 100 / t.count())))
                return kResultCancelled;
        }
    return 0;
}

// The plain polygons of a layer (outline and voids, placed), filled by pixel centres like every
// other shape of the layer, so that a shape's pixels add up to its area.
using CopperPoly = RasCentrePolygon;

// Collects a walk's vertices into a ring without repeated neighbours or a closing point. The
// vertices (0,0), (10,0), (10,0), (10,10), (0,0) give three points. The first and next functions
// are parameters so that outlines and voids share this code.
template <class First, class Next> std::vector<GeomPoint> ringOf(ObjWalk* k, First first, Next next)
{
    std::vector<GeomPoint> ring;
    WalkVertex v{};
    for (int r = first(k, &v); r == 0; r = next(k, &v))
        if (ring.empty() || ring.back().x != v.x || ring.back().y != v.y)
            ring.push_back(GeomPoint{v.x, v.y});
    // The closing point is dropped because the ring is held as implicitly closed. The size test
    // keeps a ring of a single point from being emptied.
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    return ring;
}

using ObjStart = int (*)(Workspace*, Layer*, ObjWalk**, ObjHit*);

// The layer's plain polygons as the walk gives them (the board's by default); *objects the count
// of every object walked. False when the walk ran out of memory.
bool collectPolygons(Workspace* w, Layer* layer, std::vector<CopperPoly>* out, int32_t* objects,
                     ObjStart start = Walk_ObjFirst)
{
    ObjWalk* k = nullptr;
    ObjHit hit{};
    int r = start(w, layer, &k, &hit);
    for (; r == kWalkFound; r = Walk_ObjNext(w, k, &hit)) {
        ++*objects;
        // Other kinds of object are left to the painters that walk the layer again for each tile.
        // Only the plain polygons are gathered once, ahead of the tile loop.
        if (hit.kind != kItemPolygon || hit.polyType != kPolyPlain)
            continue;
        CopperPoly p;
        // The outline goes in first and the sub-polygons follow as voids, which the last argument
        // marks. All of them belong to one CopperPoly, so a void cuts only its own polygon.
        Ras_CentreAddRing(&p, ringOf(k, Walk_ObjVertexFirst, Walk_ObjVertexNext), false);
        ObjHit sub{};
        for (int s = Walk_ObjSubPolyFirst(w, k, &sub); s == kWalkFound; s = Walk_ObjSubPolyNext(w, k, &sub))
            Ras_CentreAddRing(&p, ringOf(k, Walk_SubObjVertexFirst, Walk_SubObjVertexNext), true);
        if (!p.edges.empty())
            out->push_back(std::move(p));
    }
    return r != kWalkNoMemory;
}

// Paints one layer over what the bitmap already holds. A value of 1 adds copper and 0 removes it,
// which is how runComposite subtracts a layer. The masks list is passed on from call to call, so
// it must outlive the whole run.
int paintLayer(Workspace* w, RasterBitmap* b, ApertureMask** masks, Layer* l, const std::vector<CopperPoly>& polys,
               int value)
{
    Ras_CentreFillPolygons(b, polys, value);
    return Ras_CentreLayerObjects(w, b, l, masks, value) == kRasOk ? 0 : kResultNoMemory;
}

std::string layerLabel(const Layer* l)
{
    // Layer numbers are stored from 0 and shown from 1, so number 0 reads as L1. A name too long
    // for the buffer is cut off, not overrun.
    char label[200];
    std::snprintf(label, sizeof label, l->negative ? "L%d(Neg):%s" : "L%d:%s", l->number + 1, l->name);
    return label;
}

// One report line in raw counts. Conversion to an area waits until report, where the resolution,
// the thickness and the unit are applied.
struct Row {
    std::string name;
    int64_t pixels = 0;
    int64_t drill = 0; // the barrel's drill sum
};

// Turns the raw rows into areas and hands them to the report in the order begin, rows, totals,
// parameters, output. It also stores the total that copperarea! answers with, so only a run that
// gets this far changes that value.
void report(Workspace* w, const CopAreaParams& p, const std::vector<Row>& rows, bool composite)
{
    const bool en = english(w);
    RptCopper_Begin(w, composite ? 1 : 0, p.drill, Msg_GetText(kMsgCopperArea, en ? 3 : 4));
    double copperTotal = 0, barrelTotal = 0;
    for (const Row& r : rows) {
        const double copper = CopArea_Copper(r.pixels, p.resolution, en);
        const double barrel = p.drill ? CopArea_Barrel(r.drill, p.thickness, en) : 0;
        // Totals add the unrounded values, so the printed total can differ in the last digit from
        // the sum of the printed rows.
        copperTotal += copper;
        barrelTotal += barrel;
        RptCopper_AddRow(w, r.name.c_str(), CopArea_Format(copper).c_str(),
                         p.drill ? CopArea_Format(barrel).c_str() : "",
                         p.drill ? CopArea_Format(copper + barrel).c_str() : "");
    }
    RptCopper_SetTotals(w, CopArea_Format(copperTotal).c_str(), p.drill ? CopArea_Format(barrelTotal).c_str() : "",
                        p.drill ? CopArea_Format(copperTotal + barrelTotal).c_str() : "");
    DfmState* s = Dfm_State(w);
    // Without the drill flag barrelTotal is 0, so this is then the copper alone. The value is in
    // the unit that was current during the run.
    s->lastCopperTotal = copperTotal + barrelTotal;
    const int32_t params[4] = {p.resolution, p.scanBox, p.drill, p.thickness};
    std::copy(params, params + 4, s->lastCopperParams);
    RptCopper_SetParams(w, params);
    if (p.mode == kCopAreaSave)
        RptCopper_Save(w, p.file.c_str());
    else if (p.mode == kCopAreaPrint)
        RptCopper_Print(w);
    else
        RptCopper_Open(w);
}

// The half barrel of the outer-type rows: half the board's drill sum when the drill flag is set
// and a shown layer is of an outer type, else 0.
int64_t halfBarrelOf(Workspace* w, const CopAreaParams& p, int64_t (*sum)(Workspace*))
{
    if (!p.drill)
        return 0;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (outerType(l))
            return sum(w) / 2;
    return 0;
}

// One shown layer of the board painted tile by tile, its holes cleared with the drill flag.
int boardPixels(Workspace* w, const CopAreaParams& p, RasterBitmap* b, ApertureMask** masks, const Tiles& t,
                Layer* l, const std::string& label, int64_t* pixels)
{
    // The polygons are collected once per layer and reused for every tile, which saves walking
    // their vertices again at each position.
    std::vector<CopperPoly> polys;
    int32_t objects = 0;
    if (!collectPolygons(w, l, &polys, &objects))
        return kResultNoMemory;
    // An empty box leaves *pixels as it was. The panel run depends on this when the board has no
    // extent but the panel does.
    if (t.count() == 0)
        return 0;
    Meter_Update(Dfm_Text(349, 2, label.c_str()).c_str(), 0);
    const int r = eachTile(b, t, [&] {
        const int painted = paintLayer(w, b, masks, l, polys, 1);
        // Holes are cleared after all the copper of the layer is down. Clearing them earlier would
        // let a pad or polygon painted later fill them again.
        if (painted == 0 && p.drill && Ras_CentreDrillHoles(w, b, 0) != kRasOk)
            return kResultNoMemory;
        return painted;
    }, pixels);
    // The meter is closed before the result is looked at, so a cancelled or failed walk closes it
    // too.
    Meter_Update(nullptr, -1);
    return r;
}

int runLayers(Workspace* w, const CopAreaParams& p, RasterBitmap* b, ApertureMask** masks, const Tiles& t)
{
    const int64_t halfBarrel = halfBarrelOf(w, p, CopArea_DrillSum);
    std::vector<Row> rows;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l)) {
        Row row{layerLabel(l), 0, outerType(l) ? halfBarrel : 0};
        // One failed or cancelled layer ends the run without a report, and the last stored total
        // stays as it was.
        if (const int r = boardPixels(w, p, b, masks, t, l, row.name, &row.pixels); r != 0)
            return r;
        rows.push_back(row);
    }
    report(w, p, rows, false);
    return 0;
}

// The panel's own copper on a layer, in one tile: its vent patterns on the layer (their clearance
// items cleared), its polygons, its flashes (with the nodes its polygons hold), its other objects,
// and its drill holes cleared with the drill flag. The board's step images are no part of it.
int paintPanel(Workspace* w, RasterBitmap* b, ApertureMask** masks, Layer* l, const std::vector<CopperPoly>& polys,
               bool drill)
{
    // The vents come first because their clearance items clear pixels. Painted later, they would
    // cut into the panel's polygons, flashes and other objects.
    if (Ras_CentrePanelVents(w, l, b, masks, 1) == kRasNoMemory) // a missing part of the vents reports itself
        return kResultNoMemory;
    Ras_CentreFillPolygons(b, polys, 1);
    // Shared by the pad walk and the polygon node walk below. False means that the flash failed,
    // which both callers treat as lack of memory.
    const auto flash = [&](const PadHit& pad) {
        const Aperture* ap = Model_Services().getAperture(w, pad.aperture);
        return Ras_CentreFlash(w, b, masks, ap, pad.x, pad.y, 1) == kRasOk;
    };
    PadWalk* pads = nullptr;
    PadHit pad{};
    int r = Walk_PadFirstPanel(w, l, &pads, &pad);
    for (; r == kWalkFound; r = Walk_PadNextPanel(w, pads, &pad))
        if (!flash(pad)) {
            // A walk left before its end has to be freed here. The loops that run until the walk
            // stops by itself make no such call.
            Walk_PadFree(pads);
            return kResultNoMemory;
        }
    if (r == kWalkNoMemory)
        return kResultNoMemory;
    ObjWalk* k = nullptr;
    ObjHit hit{};
    // The first of two walks over the same objects. This one takes only the nodes held by polygons
    // and flashes them, and the second paints the objects themselves.
    for (r = Walk_ObjFirstPanelNoVents(w, l, &k, &hit); r == kWalkFound; r = Walk_ObjNextPanel(w, k, &hit)) {
        if (hit.kind != kItemPolygon)
            continue;
        for (int n = Walk_ObjNodeFirst(w, k, &pad); n == kWalkFound; n = Walk_ObjNodeNext(w, k, &pad))
            if (!flash(pad)) {
                Walk_ObjFree(k);
                return kResultNoMemory;
            }
    }
    if (r == kWalkNoMemory)
        return kResultNoMemory;
    for (r = Walk_ObjFirstPanelNoVents(w, l, &k, &hit); r == kWalkFound; r = Walk_ObjNextPanel(w, k, &hit))
        if (Ras_CentreObjHit(w, b, masks, &hit, k, 1) != kRasOk) {
            Walk_ObjFree(k);
            return kResultNoMemory;
        }
    if (r == kWalkNoMemory)
        return kResultNoMemory;
    // The holes come last so that no copper covers them again. The condition groups as (drill and
    // failure), so without the drill flag the result is 0.
    return drill && Ras_CentrePanelDrillHoles(w, b, 0) != kRasOk ? kResultNoMemory : 0;
}

int panelPixels(Workspace* w, const CopAreaParams& p, RasterBitmap* b, ApertureMask** masks, const Tiles& t,
                Layer* l, const std::string& label, int64_t* pixels)
{
    std::vector<CopperPoly> polys;
    int32_t objects = 0;
    if (!collectPolygons(w, l, &polys, &objects, Walk_ObjFirstPanelNoVents))
        return kResultNoMemory;
    Meter_Update(Dfm_Text(349, 2, label.c_str()).c_str(), 0);
    // No test for an empty panel is needed here: with no tiles the walk paints nothing, returns 0
    // and leaves *pixels unchanged.
    const int r = eachTile(b, t, [&] { return paintPanel(w, b, masks, l, polys, p.drill != 0); }, pixels);
    Meter_Update(nullptr, -1);
    return r;
}

// Board values are for a single image and panel values are for the whole panel. They are kept
// apart because only the board part is multiplied by the image count.
struct PanelRow {
    std::string name;
    int64_t boardPixels = 0, boardDrill = 0, panelPixels = 0, panelDrill = 0;
};

// The panel counterpart of report, with the same order of calls and the same stored total and
// parameters. A later copperarea! answers with whichever of the two reported last.
void reportPanel(Workspace* w, const CopAreaParams& p, const std::vector<PanelRow>& rows)
{
    const bool en = english(w);
    RptPanelCopper_Begin(w, p.drill, Msg_GetText(kMsgCopperArea, en ? 3 : 4));
    // Board copper, board barrel, panel copper, panel barrel, total.
    double totals[kRptPanelCopperValues] = {0, 0, 0, 0, 0};
    const auto texts = [&](const double v[kRptPanelCopperValues], std::string out[kRptPanelCopperValues]) {
        // Columns 1 and 3 are the barrel areas. Without the drill flag they are left blank instead
        // of showing a zero that was not measured.
        for (int i = 0; i < kRptPanelCopperValues; ++i)
            out[i] = !p.drill && (i == 1 || i == 3) ? std::string() : CopArea_Format(v[i]);
    };
    for (const PanelRow& r : rows) {
        double v[kRptPanelCopperValues];
        v[0] = CopArea_Copper(r.boardPixels, p.resolution, en);
        v[1] = p.drill ? CopArea_Barrel(r.boardDrill, p.thickness, en) : 0;
        v[2] = CopArea_Copper(r.panelPixels, p.resolution, en);
        v[3] = p.drill ? CopArea_Barrel(r.panelDrill, p.thickness, en) : 0;
        // The total counts every image of the board, while columns 0 and 1 show one. With 6
        // images, board values of 2.0 and 0.1 and panel values of 1.0 and 0.05 give 2.1 * 6 + 1.05
        // = 13.65.
        v[4] = (v[0] + v[1]) * p.images + v[2] + v[3];
        std::string t[kRptPanelCopperValues];
        texts(v, t);
        // These pointers refer into the strings of t, so t has to stay alive and unchanged until
        // the row has been added.
        const char* values[kRptPanelCopperValues] = {t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(),
                                                     t[4].c_str()};
        RptPanelCopper_AddRow(w, r.name.c_str(), values);
        for (int i = 0; i < kRptPanelCopperValues; ++i)
            totals[i] += v[i];
    }
    std::string t[kRptPanelCopperValues];
    texts(totals, t);
    const char* values[kRptPanelCopperValues] = {t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str()};
    RptPanelCopper_SetTotals(w, values);
    DfmState* s = Dfm_State(w);
    s->lastCopperTotal = totals[4];
    const int32_t params[4] = {p.resolution, p.scanBox, p.drill, p.thickness};
    std::copy(params, params + 4, s->lastCopperParams);
    RptPanelCopper_SetParams(w, params);
    if (p.mode == kCopAreaSave)
        RptPanelCopper_Save(w, p.file.c_str());
    else if (p.mode == kCopAreaPrint)
        RptPanelCopper_Print(w);
    else
        RptPanelCopper_Open(w);
}

// Paints all the composite's layers into one bitmap and reports them as a single row. Copper that
// lies on several layers is thus counted once, unlike in runLayers, where each layer has its own
// count.
int runComposite(Workspace* w, const CopAreaParams& p, RasterBitmap* b, ApertureMask** masks, const Tiles& t)
{
    Composite* c = Dfm_CurrentComposite(w);
    if (!c)
        return 0;
    struct Entry {
        Layer* layer;
        int32_t polarity;
        std::vector<CopperPoly> polys;
    };
    std::vector<Entry> entries;
    int outer = 0;
    for (CompositeEntry* e = c->first; e; e = e->next) {
        if (!e->layer)
            continue;
        // Polarity is reduced to two cases: 1 adds the layer's shapes, and anything else clears
        // them.
        Entry entry{e->layer, Cmpst_EffectivePolarity(c, e) == 1 ? 1 : -1, {}};
        int32_t objects = 0;
        if (!collectPolygons(w, e->layer, &entry.polys, &objects))
            return 0;
        // Counts entries and not distinct layers, so an outer layer that appears twice in the
        // composite counts twice.
        if (p.drill && outerType(e->layer))
            ++outer;
        entries.push_back(entry);
    }
    char label[200] = "";
    Cmpst_FormatLabel(c, label, sizeof label);
    Meter_Update(Dfm_Text(349, 1, label).c_str(), 0);
    const bool dark = Cmpst_EffectiveBackground(c) == 1;
    Row row{c->name, 0, 0};
    const int r = eachTile(b, t, [&] {
        if (dark)
            Ras_SetAll(b);
        // The order of entries matters: a clearing layer removes only what earlier entries or the
        // dark background have set, and a later adding layer can cover the place again.
        for (const Entry& e : entries) {
            const int painted = paintLayer(w, b, masks, e.layer, e.polys, e.polarity == 1 ? 1 : 0);
            if (painted != 0)
                return painted;
        }
        // Holes are cleared once, after the last entry, so that they pass through the combined
        // copper of all layers.
        if (p.drill && Ras_CentreDrillHoles(w, b, 0) != kRasOk)
            return kResultNoMemory;
        return 0;
    }, &row.pixels);
    Meter_Update(nullptr, -1);
    if (r != 0)
        return 0; // a composite run that does not finish reports nothing
    const int64_t sum = p.drill ? CopArea_DrillSum(w) : 0;
    // One outer layer takes half of the barrels and two take them all, so a sum of 1,001 gives 500
    // or 1,001. Any other count gives 0.
    row.drill = outer == 1 ? sum / 2 : outer == 2 ? sum : 0;
    report(w, p, {row}, true);
    return 0;
}

} // namespace

// A pixel is a square with a side of resolution, in units of 12,700 to the mil or 500,000 to the
// millimetre. At 63,500 a pixel is 5 by 5 mils, or 0.000025 square inches. The product is formed
// in double because it can exceed 64 bits.
double CopArea_Copper(int64_t pixels, int32_t resolution, bool inches)
{
    const double area = double(resolution) * double(resolution) * double(pixels);
    return inches ? area / (12700.0 * 12700.0) * 1e-6 : area / (500000.0 * 500000.0);
}

// The wall area of the holes: pi times the sum of diameters times the thickness. The sum is in
// thousands of units, hence the factor 1,000. One 30 mil drill is 381 in the sum; through a 62 mil
// board it gives pi * 30 * 62, about 5,843 square mils or 0.0058 square inches.
double CopArea_Barrel(int64_t drillSum, int32_t thickness, bool inches)
{
    if (drillSum <= 0)
        return 0;
    return CopArea_Copper(drillSum, 1, inches) * 1000.0 * double(thickness) * kPi;
}

std::string CopArea_Format(double value)
{
    // Sized to the value: a large area keeps every digit.
    const int n = std::snprintf(nullptr, 0, "%7.4f", value);
    if (n <= 0)
        return std::string();
    // The extra character makes room for the terminator that snprintf writes, and the resize below
    // takes it off again. For 12.5 the text is 12.5000, so n is 7 and the buffer 8.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%7.4f", value);
    text.resize(static_cast<size_t>(n));
    return text;
}

namespace {

// The plated drill paths of the NC layers, board or panel elements, in units of 1,000.
int64_t ncDrillSum(Workspace* w, bool panel)
{
    int64_t sum = 0;
    for (Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next) {
        if (l->type != kNcLayerType || !l->ncElements)
            continue;
        for (auto* e = static_cast<NcElement*>(l->ncElements->head); e; e = e->next)
            if ((e->panel != 0) == panel && e->type == kPlatedDrillPath && e->points)
                sum += (int64_t{Nc_GetElementToolSize(l, e)} + 500) / 1000 * e->points->count;
    }
    return sum;
}

// The plated drilled padstack uses of the board: the larger of each one's two drill tools.
int64_t padstackDrillSum(Workspace* w)
{
    const PadstackList* table = Pstk_Table(w);
    if (!table)
        return 0;
    int64_t sum = 0;
    PstkWalk* k = nullptr;
    PstkHit hit{};
    // The walk visits uses and not table entries, so a padstack placed ten times adds its drill
    // ten times.
    for (int r = Walk_PstkFirst(w, &k, &hit); r == kWalkFound; r = Walk_PstkNext(w, k, &hit)) {
        const Padstack* ps = hit.padstack;
        if (!ps || ps->tool1 <= 0 || Pstk_IsNonPlated(ps))
            continue;
        const NcTool* t1 = Nc_FindTool(table->drillTable, ps->tool1);
        const NcTool* t2 = ps->tool2 ? Nc_FindTool(table->drillTable, ps->tool2) : nullptr;
        // A tool number missing from the drill table counts as size 0. With both tools missing,
        // the use adds nothing. Sizes of 381,000 and 508,000 add 508.
        const int32_t size = std::max(t1 ? t1->size : 0, t2 ? t2->size : 0);
        if (size > 0)
            sum += (int64_t{size} + 500) / 1000;
    }
    return sum;
}

} // namespace

// The padstacks are used only when the NC layers give 0. The two sums are never added together,
// since a hole present in both would then count twice.
int64_t CopArea_DrillSum(Workspace* w)
{
    const int64_t nc = ncDrillSum(w, false);
    return nc != 0 ? nc : padstackDrillSum(w);
}

// There is no fallback to padstacks here, so without plated panel paths on the NC layers the
// panel's barrel area is 0.
int64_t CopArea_PanelDrillSum(Workspace* w) { return ncDrillSum(w, true); }

double CopArea_LastTotal(Workspace* w)
{
    DfmState* s = Dfm_State(w);
    return s ? s->lastCopperTotal : 0;
}

// Returns 0 when finished or when there is nothing to measure, else a result code. The bitmap is
// created once and moved over the tiles, so its memory depends on the scan box and the resolution
// and not on the board size.
int CopArea_Run(Workspace* w, const CopAreaParams& p)
{
    if (!w || p.resolution <= 0 || p.scanBox <= 0)
        return 0;
    Box box = kGeomEmptyBox;
    Ext_OfAllLayers(w, &box);
    RasterBitmap* b = nullptr;
    if (Ras_NewSquareBitmap(&b, p.resolution, p.scanBox) != kRasOk || !b)
        return kResultNoMemory;
    // The step is the width the bitmap really covers, not the requested scan box. If the two
    // differed, stepping by the scan box would leave gaps or count strips twice.
    const Tiles t = tilesOver(box, b->worldWidth);
    int result = 0;
    if (t.count() > 0) {
        // One mask list serves all layers and tiles of the run and is freed once at the end,
        // whatever the result.
        ApertureMask* masks = nullptr;
        result = Cmpst_ModeActive(w) ? runComposite(w, p, b, &masks, t) : runLayers(w, p, b, &masks, t);
        Ras_FreeApertureMaskList(&masks);
    }
    Ras_FreeBitmap(&b);
    return result;
}

int CopArea_PanelRun(Workspace* w, const CopAreaParams& given)
{
    if (!w || given.resolution <= 0 || given.scanBox <= 0)
        return 0;
    CopAreaParams p = given;
    // The image count is filled in here on a copy, so a value set by the caller has no effect.
    p.images = Pnl_ImageCount(Pnl_Of(w));
    Box panelBox = kGeomEmptyBox, boardBox = kGeomEmptyBox;
    Ext_OfPanelLayers(w, &panelBox);
    Ext_OfAllLayers(w, &boardBox);
    RasterBitmap* b = nullptr;
    if (Ras_NewSquareBitmap(&b, p.resolution, p.scanBox) != kRasOk || !b)
        return kResultNoMemory;
    const Tiles panelTiles = tilesOver(panelBox, b->worldWidth);
    const Tiles boardTiles = tilesOver(boardBox, b->worldWidth);
    int result = 0;
    // A panel without copper of its own or images with a box (a board without an outline) still
    // reports its images' copper.
    if (panelTiles.count() > 0 || boardTiles.count() > 0) {
        ApertureMask* masks = nullptr;
        const int64_t halfBoard = halfBarrelOf(w, p, CopArea_DrillSum);
        const int64_t halfPanel = halfBarrelOf(w, p, CopArea_PanelDrillSum);
        std::vector<PanelRow> rows;
        // The loop stops at the first failure. The row being worked on is still appended, but
        // reportPanel is called only when result is 0, so a partial row is not reported.
        for (Layer* l = Layer_FirstShown(w); l && result == 0; l = Layer_NextShown(l)) {
            PanelRow row{layerLabel(l), 0, outerType(l) ? halfBoard : 0, 0, outerType(l) ? halfPanel : 0};
            // Panel and board are measured in separate passes over their own tiles. The board is
            // thus rasterised once and multiplied in the report, instead of once for each image.
            result = panelPixels(w, p, b, &masks, panelTiles, l, row.name, &row.panelPixels);
            if (result == 0)
                result = boardPixels(w, p, b, &masks, boardTiles, l, row.name, &row.boardPixels);
            rows.push_back(row);
        }
        if (result == 0)
            reportPanel(w, p, rows);
        Ras_FreeApertureMaskList(&masks);
    }
    Ras_FreeBitmap(&b);
    return result;
}

namespace {

// COPPER_DLG.
constexpr int kResolution = 1000, kResolutionUnit = 1001, kDrill = 1002, kScanBox = 1003, kScanUnit = 1004,
              kThickness = 1005, kThicknessUnit = 1006, kThicknessLabel = 1007, kOk = 1998, kCancel = 1999;

// The unit texts are empty here and are filled in when the dialog opens. The thickness label has
// an id constant of its own because followDrill enables and disables it together with its field.
const UiDlgItem kItems[] = {
    {1100, UiCtlKind::Text, "Resolution", 8, 10, 120, 18},
    {kResolution, UiCtlKind::Edit, "", 130, 8, 90, 20, kUiDlgGroup | kUiDlgTabStop},
    {kResolutionUnit, UiCtlKind::Text, "", 226, 10, 60, 18},
    {1101, UiCtlKind::Text, "Scan Box Size", 8, 38, 120, 18},
    {1102, UiCtlKind::Text, "sq ", 130, 38, 24, 18},
    {kScanBox, UiCtlKind::ComboList, "", 156, 36, 64, 100, kUiDlgTabStop},
    {kScanUnit, UiCtlKind::Text, "", 226, 38, 60, 18},
    {kDrill, UiCtlKind::Check, "Compute With Drill Information", 8, 66, 280, 18, kUiDlgTabStop},
    {kThicknessLabel, UiCtlKind::Text, "Board Thickness", 8, 94, 120, 18},
    {kThickness, UiCtlKind::Edit, "", 130, 92, 90, 20, kUiDlgTabStop},
    {kThicknessUnit, UiCtlKind::Text, "", 226, 94, 60, 18},
    {kOk, UiCtlKind::Button, "OK", 40, 126, 90, 26, kUiDlgGroup | kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 160, 126, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"COPPER_DLG", "Copper Area", 296, 160, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct ScanChoice {
    int32_t mils;
    const char* english;
    const char* metric;
};
// The order is fixed by the dialog memory, which stores the index. Entry 0 is also what OK falls
// back to when nothing is selected.
const ScanChoice kChoices[3] = {{1000, "1.00", "645"}, {500, "0.25", "161"}, {2000, "4.00", "2581"}};

// The largest scan box in pixels a side.
constexpr int32_t kMaxPixels = 2000;

// Tests only that drill data exists, not that it is plated or placed. The drill flag can therefore
// be offered and the barrel sum still come out as 0.
bool hasDrillData(Workspace* w)
{
    for (Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next)
        if (l->ncElements && l->ncElements->count > 0)
            return true;
    const PadstackList* table = Pstk_Table(w);
    for (const Padstack* ps = table ? table->first : nullptr; ps; ps = ps->next)
        if (ps->tool1 > 0)
            return true;
    return false;
}

void followDrill(UiWindow* d, bool on)
{
    for (int id : {kThickness, kThicknessUnit, kThicknessLabel})
        Ui_EnableDlgItem(d, id, on);
}

void writeLength(Workspace* w, UiWindow* d, int id, int32_t value)
{
    Ui_SetDlgItemText(d, id, Units_FormatCurrent(w, value).text);
}

// What the dialog asks for: the CAM or the panel run.
struct CopperAsk {
    Workspace* w;
    bool panel;
    const char* caption() const { return Msg_GetText(kMsgCopperAreaDialog, panel ? 2 : 1); }
};

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        const auto* ask = reinterpret_cast<const CopperAsk*>(lParam);
        Workspace* w = ask->w;
        DfmCopperMemory& m = Dfm_State(w)->copper;
        // The value -127 marks a field not set yet. The defaults are 5 mils for the resolution and
        // 62 mils for the thickness.
        if (m.resolution == -127)
            m.resolution = 63500;
        if (m.thickness == -127)
            m.thickness = 787400;
        Ui_SetWindowText(d, ask->caption());
        Ui_SetDlgItemText(d, kResolutionUnit, Units_NameCurrent(w));
        Ui_SetDlgItemText(d, kThicknessUnit, Units_NameCurrent(w));
        const bool en = english(w);
        // Entries are added in the order of kChoices, so the list index can serve directly as
        // m.choice.
        for (const ScanChoice& c : kChoices)
            Ui_SendDlgItem(d, kScanBox, kCbAddString, 0, reinterpret_cast<UiLParam>(en ? c.english : c.metric));
        Ui_SendDlgItem(d, kScanBox, kCbSetCurSel, static_cast<UiWParam>(m.choice), 0);
        Ui_SetDlgItemText(d, kScanUnit, en ? "in" : "mm");
        const bool drills = hasDrillData(w);
        // Clears a remembered flag as well. Otherwise the disabled box would stay checked and its
        // value would go into the next run.
        if (!drills)
            m.drill = 0;
        Ui_EnableDlgItem(d, kDrill, drills);
        Ui_CheckDlgButton(d, kDrill, m.drill);
        followDrill(d, m.drill != 0);
        writeLength(w, d, kResolution, m.resolution);
        writeLength(w, d, kThickness, m.thickness);
        return 1;
    }
    // Messages that arrive before the initialisation has stored the user data are left unhandled,
    // because the pointer read below would be null.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const auto* ask = reinterpret_cast<const CopperAsk*>(Ui_GetUserData(d));
    Workspace* w = ask->w;
    DfmCopperMemory& m = Dfm_State(w)->copper;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kDrill) {
        // The flag is stored at the click and not at OK, so it survives a cancel.
        m.drill = Ui_IsDlgButtonChecked(d, kDrill) ? 1 : 0;
        followDrill(d, m.drill != 0);
    } else if (id == kOk) {
        int32_t resolution = 0, thickness = 0;
        if (!Dfm_ReadLength(w, d, kResolution, &resolution) || resolution <= 0) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgCopperAreaDialog, 3), ask->caption(), kMbOk | kMbIconExclamation);
            writeLength(w, d, kResolution, m.resolution);
            return 1;
        }
        m.resolution = resolution;
        // The thickness is checked even when the drill flag is off and the field is disabled.
        if (!Dfm_ReadLength(w, d, kThickness, &thickness) || thickness <= 0) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgCopperAreaDialog, 4), ask->caption(), kMbOk | kMbIconExclamation);
            writeLength(w, d, kThickness, m.thickness);
            return 1;
        }
        m.thickness = thickness;
        const int choice = static_cast<int>(Ui_SendDlgItem(d, kScanBox, kCbGetCurSel, 0, 0));
        m.choice = choice >= 0 && choice < 3 ? choice : 0;
        m.scanBox = kChoices[m.choice].mils * 12700;
        // The resolution was found positive above, so the division is defined. It drops the
        // fraction: for 12,700,000 a resolution of 6,347 gives 2,000 and passes, while 6,346 gives
        // 2,001 and is refused.
        if (m.scanBox / m.resolution > kMaxPixels) {
            const std::string text = Dfm_Text(350, 5, Units_FormatCurrent(w, m.scanBox / kMaxPixels).text);
            Ui_MessageBoxFlags(w, text.c_str(), ask->caption(), kMbOk | kMbIconExclamation);
            writeLength(w, d, kResolution, m.resolution);
            return 1;
        }
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Copper Area in the CAM editor (prompt 349/5, operation copper@) or the panel editor (prompt
// 349/6, operation panelcopper@).
int32_t runCommand(Workspace* w, bool panel)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    Edit_Services().showPrompt(w, Msg_GetText(kMsgCopperArea, panel ? 6 : 5));
    CopperAsk ask{w, panel};
    // While a macro plays, no dialog opens and no operation starts from here.
    if (!Dfm_MacroPlays(w) &&
        Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, dialogProc,
                          reinterpret_cast<UiLParam>(&ask)) == 1) {
        const DfmCopperMemory& m = Dfm_State(w)->copper;
        // The four values must stay in the order in which paramsOf reads them from c.a:
        // resolution, scan box, drill flag, thickness.
        Cmd_RunOp(w, panel ? kOpPanelCopper : kOpCopper, m.resolution, m.scanBox, m.drill, m.thickness, 0, nullptr);
    }
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
    return 0;
}

// The op id reaches this function only as the two flags, and with neither set the report is shown.
// A missing file text becomes an empty string, because a std::string must not be built from null.
CopAreaParams paramsOf(const CmdOpCall& c, bool save, bool print)
{
    CopAreaParams p;
    p.resolution = c.a[0];
    p.scanBox = c.a[1];
    p.drill = c.a[2] != 0;
    p.thickness = c.a[3];
    p.mode = save ? kCopAreaSave : print ? kCopAreaPrint : kCopAreaShow;
    if (save)
        p.file = c.text ? c.text : "";
    return p;
}

// A resolution or scan box of no length, or a board thickness of none with the drill flag, is
// refused with the dialog's text (a run of them would measure nothing and pass for done).
bool paramsValid(const CopAreaParams& p)
{
    if (p.resolution <= 0 || p.scanBox <= 0) {
        Msg_ReportMessage(kSevError, kMsgCopperAreaDialog, 3);
        return false;
    }
    if (p.drill && p.thickness <= 0) {
        Msg_ReportMessage(kSevError, kMsgCopperAreaDialog, 4);
        return false;
    }
    return true;
}

// Turns the run's 0 for success into the 1 that the dispatcher gets. Parameters are checked first
// because CopArea_Run answers 0 for a zero resolution or scan box, which would look like success.
uint8_t copperOp(Workspace* w, const CmdOpCall& c)
{
    const CopAreaParams p = paramsOf(c, c.op == kOpCopperSave, c.op == kOpCopperPrint);
    return paramsValid(p) && CopArea_Run(w, p) == 0 ? 1 : 0;
}

uint8_t panelCopperOp(Workspace* w, const CmdOpCall& c)
{
    const CopAreaParams p = paramsOf(c, c.op == kOpPanelCopperSave, c.op == kOpPanelCopperPrint);
    return paramsValid(p) && CopArea_PanelRun(w, p) == 0 ? 1 : 0;
}

} // namespace

void Dfm_RegisterCopperArea()
{
    // One handler serves all three ops of a group and tells them apart by c.op, so a new id needs
    // both a registration and a case in the handler.
    Cmd_RegisterOp(kOpCopper, copperOp);
    Cmd_RegisterOp(kOpCopperSave, copperOp);
    Cmd_RegisterOp(kOpCopperPrint, copperOp);
    Cmd_RegisterOp(kOpPanelCopper, panelCopperOp);
    Cmd_RegisterOp(kOpPanelCopperSave, panelCopperOp);
    Cmd_RegisterOp(kOpPanelCopperPrint, panelCopperOp);
    Cmd_RegisterImmediate(kCmdCopper, [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return runCommand(w, false); });
    Cmd_RegisterImmediate(kCmdPanelCopper,
                          [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return runCommand(w, true); });
    // The query only reads the stored total and starts no measurement, so a script has to run one
    // of the operations first.
    Mac_SetQueryHandler("copperarea!", [](Workspace* w, BasValue* v) { Bas_SetDouble(v, CopArea_LastTotal(w)); });
}
