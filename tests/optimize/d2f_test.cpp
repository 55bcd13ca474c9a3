// Draws to flash: painted pads become flashes of D-codes of their size and shape.
//
// The pads are painted here as old photoplot output painted them: a rectangle filled with
// parallel strokes of a square pen, a round pad a small circle stroked with a round pen of nine
// tenths of its diameter, an oblong pad one stroke of a round pen of its smaller size. On real data a KiCad
// board's copper layer (Gerbers written by KiCad's own plotter) has its flashes painted that way;
// the automatic run must give back the same flash positions, shapes and sizes and leave the
// traces alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "apertures/ap_services.h"
#include "core/ws_blocks.h"
#include "display/disp_view.h"
#include "picking/cur_cursor.h"
#include "gerber/gbr_test_env.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "optimize/d2f.h"
#include "optimize/d2f_progress.h"
#include "optimize/opt_services.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "gerber/gbr_export.h"
#include "picking/sel_current.h"
#include "gerber/gbr_write_services.h"
#include "model/model_services.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"

namespace d2f_test {

constexpr int32_t kMil = 12700;

struct Flash {
    int32_t x, y;
    int type; // 1 round, 3 rectangle, 9 oblong (an oblong of equal sides counts as round)
    int32_t sx, sy;
};

class DrawsToFlash : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        D2f_RegisterCommands();
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    }

    void clearLayer()
    {
        std::vector<Item*> items;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            items.push_back(r->item);
        for (Item* i : items)
            Item_Delete(w, Dsn_Of(w)->items, i, 1);
        deleteFlashes();
    }

    void deleteFlashes()
    {
        std::vector<NetNode*> nodes;
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next)
            if (r->node && !Node_IsDeleted(r->node))
                nodes.push_back(r->node);
        for (NetNode* n : nodes)
            Node_Delete(w, n->net ? n->net->nodes : Dsn_Of(w)->freeNodes, n, 1);
    }

    int32_t define(int type, int32_t a, int32_t b = 0) { return Dcode_Define(table, type, a, b, 0, nullptr, nullptr); }

    Item* line(int32_t aperture, std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, aperture, 0, -1};
        return Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }

    // A flash of the aperture at (x, y) painted as strokes.
    void paint(int type, int32_t sx, int32_t sy, int32_t x, int32_t y, bool upright = false)
    {
        if (type == kApTypeRound || (type == kApTypeOblong && sx == sy)) {
            // A small circle stroked with a fat pen (nine tenths of the diameter).
            const int32_t pen = sx - 2 * (sx / 20);
            const DrawAttr attr{layer, define(kApTypeRound, pen), 0, -1};
            Item_CreateCircle(w, Dsn_Of(w)->items, x, y, (sx - pen) / 2, &attr, nullptr, 1);
        } else if (type == kApTypeOblong) {
            const int32_t pen = std::min(sx, sy), run = (std::max(sx, sy) - pen) / 2;
            const int32_t ap = define(kApTypeRound, pen);
            if (sx > sy)
                line(ap, {{x - run, y}, {x + run, y}});
            else
                line(ap, {{x, y - run}, {x, y + run}});
        } else {
            // Horizontal strokes of a square pen a third of the smaller side, the last one on
            // the top edge.
            const int32_t pen = std::max<int32_t>(std::min(sx, sy) / 3, 1);
            const int32_t ap = define(kApTypeSquare, pen);
            const int32_t x0 = x - sx / 2 + pen / 2, x1 = x + sx / 2 - pen / 2;
            const int32_t y0 = y - sy / 2 + pen / 2, y1 = y + sy / 2 - pen / 2;
            // Upright: vertical strokes, as the plotter turned the pad's picture.
            if (upright)
                for (int32_t xx = x0;; xx += pen - pen / 8) {
                    line(ap, {{std::min(xx, x1), y0}, {std::min(xx, x1), y1}});
                    if (xx >= x1)
                        break;
                }
            else
                for (int32_t yy = y0;; yy += pen - pen / 8) {
                    line(ap, {{x0, std::min(yy, y1)}, {x1, std::min(yy, y1)}});
                    if (yy >= y1)
                        break;
                }
        }
    }

    std::vector<Flash> flashes() const
    {
        std::vector<Flash> out;
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next) {
            const NetNode* n = r->node;
            if (!n || Node_IsDeleted(n))
                continue;
            const Aperture* ap = Dcode_GetAperture(table, n->aperture);
            int type = ApBase_GetType(ap);
            int32_t sx = ApBase_GetSizeX(ap), sy = ApBase_GetSizeY(ap);
            if (type == kApTypeSquare)
                type = kApTypeRectangle, sy = sx;
            if (type == kApTypeRound)
                sy = sx;
            if (type == kApTypeOblong && sx == sy)
                type = kApTypeRound;
            if (ap && std::fmod(ap->GetRotation() + 360.0, 180.0) > 45.0 && std::fmod(ap->GetRotation() + 360.0, 180.0) < 135.0)
                std::swap(sx, sy);
            out.push_back({n->x, n->y, type, sx, sy});
        }
        return out;
    }

    int itemCount() const
    {
        int n = 0;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            ++n;
        return n;
    }

    // The automatic run over the whole layer with the sizes given (mil) and the tolerance.
    int runAutomatic(int32_t maxSize, int32_t minWidth, int32_t tolerance = 2 * kMil, int32_t maskTop = 0)
    {
        Cmd_RunOp(w, 10500, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 10501, maxSize, maxSize, minWidth, tolerance, 0, "");
        Cmd_RunOp(w, 10624, maskTop, 0, 0, 0, 0, nullptr);
        return Cmd_RunOp(w, 10634, 0, 0, 0, 0, 0, nullptr);
    }
};

// Each painted pad comes back as one flash at its centre of its shape and size (within 1 unit).
TEST_F(DrawsToFlash, PaintedPadsComeBackAsFlashesOfTheirShapeAndSize)
{
    struct Case {
        const char* what;
        int type;
        int32_t sx, sy;
    };
    const Case cases[] = {
        {"square pad of parallel strokes", kApTypeRectangle, 60 * kMil, 60 * kMil},
        {"rectangle pad of parallel strokes", kApTypeRectangle, 80 * kMil, 50 * kMil},
        {"round pad of one fat circle", kApTypeRound, 62 * kMil, 62 * kMil},
        {"oblong pad of one draw", kApTypeOblong, 100 * kMil, 50 * kMil},
        {"upright oblong pad", kApTypeOblong, 40 * kMil, 90 * kMil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLayer();
        paint(c.type, c.sx, c.sy, 1000 * kMil, 2000 * kMil);
        runAutomatic(200 * kMil, 20 * kMil);
        const std::vector<Flash> got = flashes();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].x, 1000 * kMil, 1);
        EXPECT_NEAR(got[0].y, 2000 * kMil, 1);
        EXPECT_EQ(got[0].type, c.type);
        EXPECT_NEAR(got[0].sx, c.sx, 1);
        EXPECT_NEAR(got[0].sy, c.sy, 1);
        EXPECT_EQ(itemCount(), 0);
    }
}

// Guided by the top solder mask, only the copper under a mask opening is recognised: a painted
// pad without an opening stays as it is, while the blind walk converts it too.
TEST_F(DrawsToFlash, TheMaskGuidedWalkTakesOnlyTheCopperUnderTheOpenings)
{
    layer->type = 0;
    Layer* mask = Layer_AppendNew(w->layers);
    Layer_SetType(mask, 11);
    Layer_SetState(mask, kLayerHidden);
    // One opening of two touching mask flashes over the square pad, none over the round one.
    const int32_t opening = define(kApTypeRound, 70 * kMil);
    Node_Create(w, Dsn_Of(w)->freeNodes, -5 * kMil, 0, mask, opening, nullptr, 1);
    Node_Create(w, Dsn_Of(w)->freeNodes, 5 * kMil, 0, mask, opening, nullptr, 1);
    // A mask object as large as the largest draw size is no opening: the round pad under it
    // stays unguided.
    Node_Create(w, Dsn_Of(w)->freeNodes, 500 * kMil, 0, mask, define(kApTypeRound, 200 * kMil), nullptr, 1);
    for (const int32_t guide : {1, 0}) {
        SCOPED_TRACE(guide ? "mask guided" : "without guide");
        clearLayer();
        paint(kApTypeRectangle, 60 * kMil, 60 * kMil, 0, 0);
        paint(kApTypeRound, 50 * kMil, 50 * kMil, 500 * kMil, 0);
        runAutomatic(200 * kMil, 20 * kMil, 2 * kMil, guide);
        const std::vector<Flash> got = flashes();
        ASSERT_EQ(got.size(), guide ? 1u : 2u);
        EXPECT_EQ(got[0].type, kApTypeRectangle);
        EXPECT_NEAR(got[0].x, 0, 1);
        EXPECT_NEAR(got[0].sx, 60 * kMil, 1);
        EXPECT_EQ(itemCount(), guide ? 1 : 0);
    }
}

// A trace narrower than the minimum width is no pad, and a pad painted with a trace of its own
// pen leaving it is part of the trace.
TEST_F(DrawsToFlash, TracesAreLeftAlone)
{
    const int32_t thin = define(kApTypeRound, 10 * kMil);
    line(thin, {{0, 0}, {50 * kMil, 0}});
    line(thin, {{50 * kMil, 0}, {100 * kMil, 0}});
    const int32_t fat = define(kApTypeRound, 40 * kMil);
    line(fat, {{0, 500 * kMil}, {60 * kMil, 500 * kMil}});
    line(fat, {{60 * kMil, 500 * kMil}, {60 * kMil, 900 * kMil}});
    runAutomatic(200 * kMil, 20 * kMil);
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(itemCount(), 4);
}

// Every occurrence of a recognised pattern is converted in the same run, turned ones too; the
// new flashes of a turned rectangle take the turned aperture.
TEST_F(DrawsToFlash, EveryOccurrenceIsConvertedTurnedOnesToo)
{
    for (int i = 0; i < 5; ++i)
        paint(kApTypeRectangle, 80 * kMil, 50 * kMil, i * 300 * kMil, 0);
    for (int i = 0; i < 3; ++i)
        paint(kApTypeRectangle, 50 * kMil, 80 * kMil, i * 300 * kMil, 600 * kMil);
    runAutomatic(200 * kMil, 20 * kMil);
    const std::vector<Flash> got = flashes();
    ASSERT_EQ(got.size(), 8u);
    for (const Flash& f : got) {
        EXPECT_EQ(f.type, kApTypeRectangle);
        EXPECT_NEAR(f.sx, f.y == 0 ? 80 * kMil : 50 * kMil, 1) << f.x << "," << f.y;
        EXPECT_NEAR(f.sy, f.y == 0 ? 50 * kMil : 80 * kMil, 1) << f.x << "," << f.y;
    }
    EXPECT_EQ(itemCount(), 0);
}

// A pad painted across the border of two tiles of the walk (600 mil apart at this size, the first
// at the left edge of the layer's objects) lies inside neither tile and is converted all the same.
TEST_F(DrawsToFlash, APadAcrossTheBorderOfTwoTilesIsConverted)
{
    paint(kApTypeRectangle, 60 * kMil, 60 * kMil, 0, 0);
    const int32_t border = -30 * kMil + 600 * kMil;
    paint(kApTypeRectangle, 80 * kMil, 50 * kMil, border, 0);
    paint(kApTypeRectangle, 70 * kMil, 50 * kMil, 0, 600 * kMil - 30 * kMil);
    runAutomatic(200 * kMil, 20 * kMil);
    const std::vector<Flash> got = flashes();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(itemCount(), 0);
    bool across = false, above = false;
    for (const Flash& f : got) {
        across = across || (std::abs(f.x - border) <= 1 && std::abs(f.y) <= 1 && std::abs(f.sx - 80 * kMil) <= 1);
        above = above || (std::abs(f.x) <= 1 && std::abs(f.y - (600 - 30) * kMil) <= 1 && std::abs(f.sx - 70 * kMil) <= 1);
    }
    EXPECT_TRUE(across);
    EXPECT_TRUE(above);
}

// A shown layer without objects ends nothing: the layers after it are walked.
TEST_F(DrawsToFlash, AnEmptyLayerBeforeDoesNotEndTheRun)
{
    Layer* later = Layer_AppendNew(w->layers);
    Layer_SetState(later, kLayerShown);
    layer = later;
    paint(kApTypeRectangle, 60 * kMil, 60 * kMil, 0, 0);
    runAutomatic(200 * kMil, 20 * kMil);
    EXPECT_EQ(flashes().size(), 1u);
    EXPECT_EQ(itemCount(), 0);
}

// The run's validation: the minimum width must lie below the maximum width; nothing changes
// otherwise.
TEST_F(DrawsToFlash, AMinimumWidthEqualToTheMaximumWidthIsRefused)
{
    paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 0);
    EXPECT_EQ(runAutomatic(60 * kMil, 60 * kMil), 0);
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(itemCount(), 1);
}

// The automatic dialog's first minimum width is a mil above the layer's most common line width
// below 20 mil, and a mil when there is no such line: OK at once runs with it and converts the pad
// (a minimum of 0 would be refused by the run). The most common width is the most frequent one
// when it also holds the longest line, else the one of the largest summed length.
TEST_F(DrawsToFlash, TheAutomaticDialogsFirstMinimumWidthIsAMilAboveTheCommonLineWidth)
{
    struct Traces {
        int32_t width, length; // mil
        int count;
    };
    struct Case {
        std::vector<Traces> traces;
        int32_t expected;
    } const cases[] = {
        {{}, kMil},
        {{{10, 400, 1}}, 11 * kMil},
        {{{25, 400, 1}}, kMil},                   // 20 mil and over do not count
        {{{10, 400, 3}, {8, 300, 1}}, 11 * kMil},  // the most frequent holds the longest
        {{{10, 100, 3}, {8, 1000, 1}}, 9 * kMil},  // it does not: the largest summed length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        clearLayer();
        D2f_State(w)->dialog.reset();
        D2f_State(w)->autoParams = {};
        paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 0);
        int32_t y = 0;
        for (const Traces& t : c.traces)
            for (int i = 0; i < t.count; ++i, y += 100 * kMil)
                line(define(kApTypeRound, t.width * kMil), {{1000 * kMil, y}, {(1000 + t.length) * kMil, y}});
        UiResponder_Clear();
        UiResponder_Press(UiResponder_AnswerDialog("D2FAUTO_INIT"), 5001);
        Cmd_Start(w, 661);
        EXPECT_EQ(D2f_State(w)->autoParams.minWidth, c.expected);
        const std::vector<Flash> made = flashes();
        EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const Flash& f) { return f.x == 0 && f.y == 0; }), 1)
            << "the run took the dialog's values and converted the pad";
        for (const std::string& box : UiResponder_Boxes())
            ADD_FAILURE() << box;
        UiResponder_Clear();
    }
}

// The options operation keeps 0, makes 1 to 4,999 into 5,000 and keeps 5,000 up.
TEST(DrawsToFlashOptions, ToleranceIsNormalisedAsTheOperationStoresIt)
{
    const struct {
        int32_t given, stored;
    } rows[] = {{0, 0}, {1, 5000}, {4999, 5000}, {5000, 5000}, {25400, 25400}, {-3, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(D2f_NormaliseTolerance(r.given), r.stored) << r.given;
}

// The interactive engine: one painted pad shown as the pattern finds every painted copy of it
// and replaces each by a flash of the chosen size and shape.
TEST_F(DrawsToFlash, AShownPatternReplacesEveryCopyByAFlash)
{
    for (int i = 0; i < 4; ++i)
        paint(kApTypeRectangle, 60 * kMil, 60 * kMil, i * 200 * kMil, 0);
    std::vector<D2fObj> pattern;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        D2fObj o;
        o.item = r->item;
        ASSERT_TRUE(D2f_Extents(w, &o));
        if (o.ext.xmax < 100 * kMil)
            pattern.push_back(o);
    }
    D2fDefinition def;
    def.mode = 1;
    def.xSize = def.ySize = 60 * kMil;
    def.shape = 0;
    D2fSearch search;
    search.area = Box{-100 * kMil, 100 * kMil, 800 * kMil, -100 * kMil};
    EXPECT_EQ(D2f_SearchConvert(w, pattern.data(), static_cast<int>(pattern.size()), def, search), 4);
    const std::vector<Flash> got = flashes();
    ASSERT_EQ(got.size(), 4u);
    for (const Flash& f : got) {
        EXPECT_EQ(f.type, kApTypeRectangle);
        EXPECT_EQ(f.sx, 60 * kMil);
        EXPECT_EQ(f.x % (200 * kMil), 0);
    }
    EXPECT_EQ(itemCount(), 0);
    // One undo step takes the whole conversion back.
    Undo_UndoStep(w);
    EXPECT_TRUE(flashes().empty());
    EXPECT_GT(itemCount(), 4);
}

// ---- Real data -----------------------------------------------------------------------------

std::string kicadJob(const std::string& board, const std::string& out)
{
    const std::string tool = Test_SourcePath("/tools/kicad-job.py");
    const std::string command = "/usr/bin/python3 '" + tool + "' '" + board + "' '" + out + "' --x1 > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? out : std::string();
}

// KiCad's plot of "sonde xilinx" has pads of distinct sizes (the closest two differ by 22 micron,
// more than the tolerance of 0.5 mil used here) and 0.35 mm drill marks flashed on the pads; a
// mark lies under its pad, so it comes back as part of the pad. A trace piece that lies wholly
// under a pad (KiCad ends traces at pad centres) is part of the pad's picture and goes with it.
TEST_F(DrawsToFlash, KicadPadsPaintedAsDrawsComeBackAsTheSameFlashes)
{
    const std::string board = "/usr/share/kicad/demos/sonde xilinx/sonde xilinx.kicad_pcb";
    if (!std::filesystem::exists(board))
        GTEST_SKIP() << "[suite] skipped: kicad-demos is not installed";
    TempDir dir;
    if (kicadJob(board, dir.file("job")).empty())
        GTEST_SKIP() << "[suite] skipped: KiCad's pcbnew module is not installed";
    const std::string copper = dir.file("job/sonde xilinx-top_copper.gbr");
    ASSERT_TRUE(std::filesystem::exists(copper));
    ASSERT_EQ(Gbr_ReadFile(w, copper.c_str(), -1, 0, 0, 0, nullptr), 0);
    const std::vector<Flash> original = flashes();
    ASSERT_GT(original.size(), 100u);
    // The pads that show: a flash not covered by a larger one at the same place.
    std::vector<Flash> pads;
    std::vector<Box> padBoxes;
    for (const Flash& f : original) {
        bool covered = false;
        for (const Flash& g : original)
            covered = covered || (&g != &f && g.x == f.x && g.y == f.y && g.sx >= f.sx && g.sy >= f.sy &&
                                  (g.sx > f.sx || g.sy > f.sy));
        if (!covered)
            pads.push_back(f);
        padBoxes.push_back(Box{f.x - f.sx / 2, f.y + f.sy / 2, f.x + f.sx / 2, f.y - f.sy / 2});
    }
    const int32_t tolerance = kMil / 2;
    std::vector<Item*> traces, underPads;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        D2fObj o;
        o.item = r->item;
        ASSERT_TRUE(D2f_Extents(w, &o));
        bool under = false;
        for (const Box& b : padBoxes)
            under = under || (o.ext.xmin >= b.xmin - tolerance && o.ext.xmax <= b.xmax + tolerance &&
                              o.ext.ymin >= b.ymin - tolerance && o.ext.ymax <= b.ymax + tolerance);
        (under ? underPads : traces).push_back(r->item);
    }
    ASSERT_GT(traces.size(), 100u);

    // Old CAD output: the flashes painted as strokes.
    deleteFlashes();
    for (const Flash& f : original)
        paint(f.type, f.sx, f.sy, f.x, f.y);
    ASSERT_TRUE(flashes().empty());

    const int32_t minWidth = 225000; // 0.45 mm: above every trace
    runAutomatic(320 * kMil, minWidth, tolerance);
    const std::vector<Flash> back = flashes();
    int found = 0;
    std::string missing;
    for (const Flash& f : pads) {
        bool same = false;
        for (const Flash& g : back)
            if (std::abs(g.x - f.x) <= 1 && std::abs(g.y - f.y) <= 1)
                same = same || (g.type == f.type && std::abs(g.sx - f.sx) <= 1 && std::abs(g.sy - f.sy) <= 1);
        found += same ? 1 : 0;
        if (!same)
            missing += " " + std::to_string(f.x) + "," + std::to_string(f.y);
    }
    printf("[suite] sonde xilinx top copper: %d of %zu pads came back; %zu trace pieces under pads\n", found,
           pads.size(), underPads.size());
    EXPECT_EQ(found, static_cast<int>(pads.size())) << missing;
    EXPECT_EQ(back.size(), pads.size());
    // Every trace that is not under a pad is the same item as before, and nothing else is left.
    std::vector<Item*> now;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        now.push_back(r->item);
    for (Item* t : traces)
        EXPECT_NE(std::find(now.begin(), now.end(), t), now.end());
    EXPECT_LE(now.size(), traces.size() + underPads.size());
    EXPECT_GE(now.size(), traces.size());
}

// RS-274-D data of an old CAD system that painted its pads: rectangles filled with strokes of a
// square pen (some turned), oblongs drawn with a round pen, traces leaving them. After the
// conversion the layer holds one flash per pad and the traces; gerbv's picture of the layer
// exported before and after agrees to 99.9 %.
TEST_F(DrawsToFlash, PaintedRs274dPadsConvertWithTheSamePicture)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
    Fmt_SetUnits(w, kMachinePhotoplotter, 0);
    ASSERT_GE(Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(10), kApTypeSquare, 15 * kMil, 0, 0, nullptr, nullptr), 0);
    ASSERT_GE(Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(11), kApTypeRound, 50 * kMil, 0, 0, nullptr, nullptr), 0);
    ASSERT_GE(Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(12), kApTypeRound, 10 * kMil, 0, 0, nullptr, nullptr), 0);
    ASSERT_GE(Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(13), kApTypeRound, 8 * kMil, 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(readFixture("../optimize/painted_pads.gbr"), 0);
    ASSERT_TRUE(flashes().empty());
    const int painted = itemCount();
    ASSERT_EQ(painted, 53); // 44 strokes of rectangles, 4 oblong draws, 5 traces

    const SvcTable::Saved saved = Model_Services().save();
    Gbr_RegisterApertureWriters();
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    TempDir dir;
    const std::string before = dir.file("before.gbr"), after = dir.file("after.gbr");
    ASSERT_EQ(Gbr_ExportFile(w, before.c_str(), layer->number, -1), 0);
    runAutomatic(200 * kMil, 20 * kMil);
    ASSERT_EQ(Gbr_ExportFile(w, after.c_str(), layer->number, -1), 0);
    Model_Services().restore(saved);

    const std::vector<Flash> got = flashes();
    EXPECT_EQ(got.size(), 13u); // 4 squares, 5 rectangles (2 turned), 4 oblongs (1 upright)
    int rectangles = 0, oblongs = 0;
    for (const Flash& f : got) {
        rectangles += f.type == kApTypeRectangle ? 1 : 0;
        oblongs += f.type == kApTypeOblong ? 1 : 0;
    }
    EXPECT_EQ(rectangles, 9);
    EXPECT_EQ(oblongs, 4);
    EXPECT_EQ(itemCount(), 5); // the traces

    const int64_t box[4] = {-250 * int64_t{kMil}, -250 * int64_t{kMil}, 900 * int64_t{kMil}, 850 * int64_t{kMil}};
    const gerbv::Window window = gerbv::windowOf(box);
    gerbv::Agreement agreement{};
    ASSERT_TRUE(gerbv::compareGerbvPictures(before, after, window, dir, &agreement));
    printf("[suite] painted pads: %.3f %% of %lld dark pixels agree at %d dpi\n", agreement.share(),
           static_cast<long long>(agreement.dark), window.dpi);
    EXPECT_GT(agreement.dark, 10000);
    EXPECT_GE(agreement.share(), gerbv::kRequiredShare);
}

// Explode of custom-aperture flashes: a definition that is a rectangle or a circle becomes one
// flash of that standard aperture; any other shape becomes its figures (the triangle a polygon),
// so no flash is left there.
TEST_F(DrawsToFlash, ExplodeMakesStandardFlashesOfCustomRectanglesAndCircles)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%\n"
                       "%AMBOX*21,1,0.0800,0.0500,0,0,0*%\n%AMDISC*1,1,0.0620,0,0*%\n"
                       "%AMTRI*4,1,3,0,0,0.0600,0,0,0.0600,0,0,0*%\n"
                       "%ADD10BOX*%\n%ADD11DISC*%\n%ADD12TRI*%\n"
                       "D10*X10000Y10000D03*\nD11*X20000Y10000D03*\nD12*X30000Y10000D03*\nM02*\n"),
              0);
    std::vector<Flash> before = flashes();
    ASSERT_EQ(before.size(), 3u);
    for (const Flash& f : before)
        ASSERT_EQ(f.type, kApTypeCustom);
    w->settings->explodeCustomsMode = 1; // the preference's default
    ASSERT_NE(w->view, nullptr);
    SelList*& current = w->view->selections[w->editorMode & 7];
    const bool own = current == nullptr;
    if (own)
        current = SelList_NewList();
    for (NodeRef* r = layer->nodeRefs->head; r; r = r->next)
        Sel_AddCurrentUnique(w, SelList_NewItem(kSelNode, r->node, nullptr, nullptr, nullptr));
    Explode_Selection(w, -1);
    if (own) {
        SelList_FreeList(current);
        current = nullptr;
    }
    std::map<int32_t, Flash> byX;
    for (const Flash& f : flashes())
        byX[f.x] = f;
    ASSERT_EQ(byX.size(), 2u);
    const int32_t inch = 1000 * kMil;
    EXPECT_EQ(byX[inch].type, kApTypeRectangle);
    EXPECT_NEAR(byX[inch].sx, 80 * kMil, 1);
    EXPECT_NEAR(byX[inch].sy, 50 * kMil, 1);
    EXPECT_NEAR(byX[inch].y, inch, 1);
    EXPECT_EQ(byX[2 * inch].type, kApTypeRound);
    EXPECT_NEAR(byX[2 * inch].sx, 62 * kMil, 1);
    EXPECT_EQ(byX.count(3 * inch), 0u) << "the triangle's flash is exploded into its figures";
}

// The interactive command as a macro replays it: the options operation, the pattern's window
// picked by two points, then "setd2fparm@" with a D-code chosen by its number. Every copy of
// the painted pad (the turned ones too) becomes a flash of that D-code or of its turned copy.
TEST_F(DrawsToFlash, TheInteractiveCommandConvertsThePickedPatternAsAMacroReplaysIt)
{
    for (int i = 0; i < 3; ++i)
        paint(kApTypeRectangle, 80 * kMil, 50 * kMil, i * 300 * kMil, 0);
    paint(kApTypeRectangle, 50 * kMil, 80 * kMil, 0, 600 * kMil, true);
    const int32_t chosen = define(kApTypeRectangle, 80 * kMil, 50 * kMil);
    w->interactive = 0;
    Cmd_RunOp(w, 10276, 2 * kMil, 1, 0, 0, 0, "");
    Cmd_Start(w, 619);
    Cmd_SendEvent(w, -60 * kMil, -40 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 60 * kMil, 40 * kMil, kCmdEventPoint);
    Cmd_RunOp(w, 10277, 0, 0, 0, 0, ApBase_DcodeIndexToNumber(chosen), nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    const std::vector<Flash> got = flashes();
    ASSERT_EQ(got.size(), 4u);
    for (const Flash& f : got) {
        EXPECT_EQ(f.type, kApTypeRectangle);
        EXPECT_EQ(f.sx, f.y == 0 ? 80 * kMil : 50 * kMil) << f.x << "," << f.y;
        EXPECT_EQ(f.sy, f.y == 0 ? 50 * kMil : 80 * kMil) << f.x << "," << f.y;
    }
    EXPECT_EQ(itemCount(), 0);
    // The options operation: a tolerance of 1 to 4,999 is stored as 5,000.
    Cmd_RunOp(w, 10275, 3000, 0, 0, 0, 0, "10:20");
    EXPECT_EQ(D2f_State(w)->options.tolerance, 5000);
    EXPECT_EQ(D2f_State(w)->options.rotated, 0);
    EXPECT_EQ(D2f_State(w)->options.viewAll, 1);
    EXPECT_EQ(D2f_State(w)->options.filter, "10:20");
}

// The second chance of a pattern chosen by D-code: an occurrence of an oblong pad with an extra
// dot in a free corner of its window matches once the dot is left out (each object is compared
// alone with the pattern's picture placed on the window the key candidate gives), and the dot
// stays. By size and shape there is no second chance.
TEST_F(DrawsToFlash, ByDcodeAnExtraPieceIsLeftOutOfTheMatch)
{
    const int32_t chosen = define(kApTypeOblong, 100 * kMil, 50 * kMil);
    const int32_t dot = define(kApTypeSquare, 8 * kMil);
    for (int mode = 1; mode >= 0; --mode) {
        SCOPED_TRACE(mode);
        clearLayer();
        paint(kApTypeOblong, 100 * kMil, 50 * kMil, 0, 0);
        std::vector<D2fObj> pattern(1);
        pattern[0].item = Item_FirstRef(layer->itemRefs)->item;
        ASSERT_TRUE(D2f_Extents(w, &pattern[0]));
        paint(kApTypeOblong, 100 * kMil, 50 * kMil, 300 * kMil, 0);
        Item* extra = line(dot, {{255 * kMil, 19 * kMil}, {258 * kMil, 19 * kMil}});
        D2fDefinition def;
        def.mode = mode;
        def.dcode = ApBase_DcodeIndexToNumber(chosen);
        def.xSize = 100 * kMil;
        def.ySize = 50 * kMil;
        def.shape = 2;
        D2fSearch search;
        search.area = Box{-100 * kMil, 100 * kMil, 400 * kMil, -100 * kMil};
        EXPECT_EQ(D2f_SearchConvert(w, pattern.data(), static_cast<int>(pattern.size()), def, search), mode == 0 ? 2 : 1);
        bool extraStays = false;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            extraStays = extraStays || r->item == extra;
        EXPECT_TRUE(extraStays);
        EXPECT_EQ(itemCount(), mode == 0 ? 1 : 2);
    }
}

// The abort request of the progress window given by the services table once the run has asked
// `after` times; what the window showed at each ask is kept.
struct AbortAfter {
    static inline int asks = 0, after = 0;
    static inline std::vector<std::string> seen;
    static int poll(Workspace* w)
    {
        seen.push_back(D2f_ProgressCaption(w) + " | " + D2f_ProgressText(w));
        return ++asks > after ? 1 : 0;
    }
    static void arm(int n)
    {
        asks = 0;
        after = n;
        seen.clear();
        Opt_Services().d2fAbortPoll = poll;
    }
};

class DrawsToFlashAbort : public DrawsToFlash {
protected:
    void TearDown() override
    {
        Opt_Services().d2fAbortPoll.reset();
        DrawsToFlash::TearDown();
    }

    // A main window made the workspace's, for the windows the run puts over it.
    UiWindow* openMainWindow()
    {
        static UiClass mainClass{"D2FTESTMAIN", Ui_DefWindowProc, 0, 0, 0x000000u};
        Ui_RegisterClass(&mainClass);
        UiWindow* main = Ui_CreateWindow("D2FTESTMAIN", "", kWsPopup | kWsVisible, 100, 50, 900, 700, nullptr, 0, nullptr);
        w->window->mainWindow = main;
        return main;
    }

    // Rectangle pads painted at x = 0, step, 2 step, ..., the i-th (sx + grow i) x sy; the strokes
    // of each by pad.
    std::vector<std::vector<Item*>> paintRow(int count, int32_t sx, int32_t sy, int32_t step, int32_t grow = 0)
    {
        std::vector<std::vector<Item*>> pads;
        for (int i = 0; i < count; ++i) {
            std::vector<Item*> before = items();
            paint(kApTypeRectangle, sx + i * grow, sy, i * step, 0);
            std::vector<Item*> mine;
            for (Item* it : items())
                if (std::find(before.begin(), before.end(), it) == before.end())
                    mine.push_back(it);
            pads.push_back(mine);
        }
        return pads;
    }

    // The layer made a top copper layer under a hidden top solder-mask layer with three openings
    // at x = 0, step, 2 step (round, 70, 76 and 82 mil); the mask layer.
    Layer* maskOpenings(int32_t step)
    {
        layer->type = 0;
        Layer* mask = Layer_AppendNew(w->layers);
        Layer_SetType(mask, 11);
        Layer_SetState(mask, kLayerHidden);
        for (int i = 0; i < 3; ++i)
            Node_Create(w, Dsn_Of(w)->freeNodes, i * step, 0, mask, define(kApTypeRound, (70 + 6 * i) * kMil), nullptr, 1);
        return mask;
    }

    std::vector<Item*> items(Layer* on = nullptr) const
    {
        std::vector<Item*> out;
        for (ItemRef* r = Item_FirstRef((on ? on : layer)->itemRefs); r; r = r->next)
            out.push_back(r->item);
        return out;
    }

    // The run once without abort, counting its asks, then with the abort after 0, a tenth, ...,
    // all and more of those asks; `paint` lays the pads anew each time, `run` runs and answers the
    // pads converted (of `count`). None is converted at the first ask, more the later the abort, all without
    // one; the window showed `shown` at the first ask.
    template <class Paint, class Run>
    void abortRows(int count, const std::string& shown, Paint paint, Run run)
    {
        int total = -1, previous = 0;
        for (int row = 0; row <= 12; ++row) {
            const int after = row == 0 ? 1 << 30 : total * (row - 1) / 10;
            SCOPED_TRACE(after);
            const auto pads = paint();
            AbortAfter::arm(after);
            const int converted = run(pads);
            if (row == 0)
                total = AbortAfter::asks;
            EXPECT_EQ(converted == count, AbortAfter::asks <= after);
            if (row == 1) {
                EXPECT_EQ(converted, 0);
            }
            if (row > 1) {
                EXPECT_GE(converted, previous);
            }
            previous = converted;
            ASSERT_FALSE(AbortAfter::seen.empty());
            EXPECT_EQ(AbortAfter::seen.front(), shown);
        }
    }

    // Every pad is either whole (all its strokes there and no flash at its centre) or converted
    // (none of its strokes left and one flash at its centre); the number converted.
    int convertedPads(const std::vector<std::vector<Item*>>& pads, int32_t step)
    {
        const std::vector<Item*> now = items();
        const std::vector<Flash> got = flashes();
        int converted = 0;
        for (size_t i = 0; i < pads.size(); ++i) {
            int left = 0;
            for (Item* it : pads[i])
                left += std::find(now.begin(), now.end(), it) != now.end() ? 1 : 0;
            int at = 0;
            for (const Flash& f : got)
                at += std::abs(f.x - static_cast<int32_t>(i) * step) <= 1 && std::abs(f.y) <= 1 ? 1 : 0;
            EXPECT_TRUE((left == static_cast<int>(pads[i].size()) && at == 0) || (left == 0 && at == 1))
                << "pad " << i << ": " << left << " of " << pads[i].size() << " strokes, " << at << " flashes";
            converted += at;
        }
        EXPECT_EQ(static_cast<int>(got.size()), converted);
        return converted;
    }
};

// Abort during the search of a shown pattern: the search stops before the next cell of its grid,
// the occurrences found so far are converted whole, the others stay as they were, and the
// operation reports that it stopped. The later the abort, the more is converted; while a macro
// plays the request is not taken.
TEST_F(DrawsToFlashAbort, AnAbortedSearchConvertsWhatItFoundAndReportsFailure)
{
    const int32_t step = 200 * kMil;
    int previous = -1;
    for (int after = 0; after <= 8; ++after) {
        SCOPED_TRACE(after);
        clearLayer();
        const auto pads = paintRow(4, 60 * kMil, 60 * kMil, step);
        Cmd_RunOp(w, 10276, 2 * kMil, 1, 0, 0, 0, "");
        w->interactive = 0; // the window's objects are picked as a macro picks them
        Cmd_Start(w, 619);
        Cmd_SendEvent(w, -40 * kMil, -40 * kMil, kCmdEventPoint);
        Cmd_SendEvent(w, 40 * kMil, 40 * kMil, kCmdEventPoint);
        w->interactive = 1;
        AbortAfter::arm(after);
        const int ok = Cmd_RunOp(w, 10277, 1, 60 * kMil, 60 * kMil, 0, 0, nullptr);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        const int converted = convertedPads(pads, step);
        EXPECT_EQ(ok, AbortAfter::asks > after ? 0 : 1);
        EXPECT_GE(converted, previous);
        if (after == 0) {
            EXPECT_EQ(converted, 0);
        }
        if (after == 1) {
            EXPECT_EQ(converted, 1) << "the first cell holds the first pad alone";
        }
        if (after == 8) {
            EXPECT_EQ(converted, 4);
            EXPECT_EQ(ok, 1);
        }
        previous = converted;
        ASSERT_FALSE(AbortAfter::seen.empty());
        EXPECT_EQ(AbortAfter::seen.front(), "Draws->Flash: layer " + std::to_string(layer->number + 1) + " | Searching for the pattern");
    }
    // A macro plays: no abort is taken.
    clearLayer();
    const auto pads = paintRow(4, 60 * kMil, 60 * kMil, step);
    w->interactive = 0;
    Cmd_Start(w, 619);
    Cmd_SendEvent(w, -40 * kMil, -40 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 40 * kMil, 40 * kMil, kCmdEventPoint);
    AbortAfter::arm(0);
    EXPECT_EQ(Cmd_RunOp(w, 10277, 1, 60 * kMil, 60 * kMil, 0, 0, nullptr), 1);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(convertedPads(pads, step), 4);
    EXPECT_EQ(AbortAfter::asks, 0);
    EXPECT_EQ(D2f_ProgressWindow(w), nullptr);
}

// Abort during the automatic tile walk: the run ends at once; the pads converted before stay
// flashes, the others stay painted, and a later layer is not walked at all.
TEST_F(DrawsToFlashAbort, AnAbortedAutomaticRunKeepsItsConversionsAndWalksNoFurtherLayer)
{
    Layer* second = Layer_AppendNew(w->layers);
    Layer_SetState(second, kLayerShown);
    Layer* first = layer;
    const int32_t step = 1000 * kMil; // one tile (600 mil) for each pad
    const std::string number = std::to_string(layer->number + 1);
    abortRows(6, "Automatic Draws to Flash: layer " + number + " | Searching layer " + number,
              [&]() {
                  layer = second;
                  clearLayer();
                  paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 3000 * kMil);
                  layer = first;
                  clearLayer();
                  // Pads of five sizes: each is recognised and converted on its own.
                  return paintRow(5, 60 * kMil, 50 * kMil, step, 10 * kMil);
              },
              [&](const std::vector<std::vector<Item*>>& pads) {
                  runAutomatic(200 * kMil, 20 * kMil);
                  const int converted = convertedPads(pads, step);
                  const bool secondDone = items(second).empty();
                  EXPECT_TRUE(!secondDone || converted == 5) << "the second layer comes after the first";
                  return converted + (secondDone ? 1 : 0);
              });
}

// The guided walks honour the request too: under the mask openings before each opening.
TEST_F(DrawsToFlashAbort, TheMaskGuidedWalkStopsAtAnAbort)
{
    const int32_t step = 300 * kMil;
    Layer* mask = maskOpenings(step);
    // A later layer is walked only when the guided walk was not stopped.
    Layer* copper = layer;
    Layer* second = Layer_AppendNew(w->layers);
    Layer_SetState(second, kLayerShown);
    abortRows(4,
              "Automatic Draws to Flash: layer " + std::to_string(mask->number + 1) + " | Mask layer " +
                  std::to_string(mask->number + 1) + " guides layer " + std::to_string(layer->number + 1),
              [&]() {
                  layer = second;
                  clearLayer();
                  paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 3000 * kMil);
                  layer = copper;
                  clearLayer();
                  return paintRow(3, 60 * kMil, 50 * kMil, step, 10 * kMil);
              },
              [&](const std::vector<std::vector<Item*>>& pads) {
                  runAutomatic(200 * kMil, 20 * kMil, 2 * kMil, 1);
                  const int converted = convertedPads(pads, step);
                  const bool secondDone = items(second).empty();
                  EXPECT_TRUE(!secondDone || converted == 3) << "the second layer comes after the first";
                  return converted + (secondDone ? 1 : 0);
              });
}

// The walk's progress meter: its Cancel after the first tile ends the run there; the pad of that
// tile is converted, the others stay painted.
TEST_F(DrawsToFlashAbort, CancelOnTheWalksMeterEndsTheRun)
{
    static Workspace* program;
    program = w;
    ASSERT_NE(w->window, nullptr);
    Ui_DialogShell().programWorkspace = [] { return program; };
    const int32_t step = 1000 * kMil;
    const auto pads = paintRow(5, 60 * kMil, 50 * kMil, step, 10 * kMil);
    UiResponder_Clear();
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    runAutomatic(200 * kMil, 20 * kMil);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the meter was shown";
    EXPECT_EQ(convertedPads(pads, step), 1);
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
    UiResponder_Clear();
}

// The mask-guided walk names its stages on the status line and the meter: first the mask layer
// while its openings are collected, then the mask and the copper layer. The meter's Cancel while
// the openings are collected ends the run before any opening: nothing is converted and no later
// layer is walked. While a macro plays there is no prompt and no Cancel.
TEST_F(DrawsToFlashAbort, TheMaskGuidedWalkNamesItsStagesAndItsCollectingMeterCancels)
{
    static Workspace* program;
    program = w;
    ASSERT_NE(w->window, nullptr);
    Ui_DialogShell().programWorkspace = [] { return program; };
    static std::vector<std::string> prompts, meters; // each prompt and what headed the meter then
    Edit_Services().showPrompt = [](Workspace*, const char* text) {
        prompts.push_back(text);
        meters.push_back(Meter_TitleText());
    };
    const int32_t step = 300 * kMil;
    Layer* mask = maskOpenings(step);
    Layer* copper = layer;
    Layer* second = Layer_AppendNew(w->layers);
    Layer_SetState(second, kLayerShown);
    char m[96], c[96];
    Layer_FormatLabel(mask, m, sizeof m);
    Layer_FormatLabel(copper, c, sizeof c);
    const std::string searching = std::string("Searching the openings of mask layer ") + m;
    const std::string guiding = std::string("Mask layer ") + m + " guides layer " + c;
    const struct {
        int32_t interactive;
        bool cancel;
        int converted;     // of the three pads under the openings
        bool secondWalked; // the later layer's pad converted
    } rows[] = {
        {1, false, 3, true},
        {1, true, 0, false},
        {0, true, 3, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.interactive) + (r.cancel ? " cancel" : ""));
        layer = second;
        clearLayer();
        paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 3000 * kMil);
        layer = copper;
        clearLayer();
        const auto pads = paintRow(3, 60 * kMil, 50 * kMil, step, 10 * kMil);
        prompts.clear();
        meters.clear();
        UiResponder_Clear();
        if (r.cancel)
            UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
        w->interactive = r.interactive;
        runAutomatic(200 * kMil, 20 * kMil, 2 * kMil, 1);
        w->interactive = 1;
        EXPECT_EQ(convertedPads(pads, step), r.converted);
        EXPECT_EQ(items(second).empty(), r.secondWalked);
        const auto at = [&](const std::string& t) { return std::find(prompts.begin(), prompts.end(), t) - prompts.begin(); };
        const long none = static_cast<long>(prompts.size());
        if (!r.interactive) {
            EXPECT_EQ(at(searching), none);
            EXPECT_EQ(at(guiding), none);
        } else {
            EXPECT_LT(at(searching), none);
            if (r.cancel) {
                EXPECT_EQ(at(guiding), none);
                EXPECT_NE(std::string(Meter_TitleText()).find(searching), std::string::npos) << Meter_TitleText();
            } else {
                ASSERT_LT(at(guiding), none);
                EXPECT_LT(at(searching), at(guiding));
                EXPECT_NE(meters[at(guiding)].find(guiding), std::string::npos) << meters[at(guiding)];
            }
        }
        Meter_Close();
        Meter_Reset();
    }
    Edit_Services().showPrompt.reset();
    Ui_DialogShell().resetAll();
    UiResponder_Clear();
}

// The progress window over a main window: it shows the run's caption and text, and its Abort
// button, pressed before the first cell is searched, stops the search with nothing converted; the
// window is gone when the run ends, and the next search starts without the request.
TEST_F(DrawsToFlashAbort, TheWindowsAbortButtonStopsTheSearch)
{
    UiWindow* main = openMainWindow();
    ASSERT_NE(main, nullptr);
    static std::vector<std::string> shown;
    shown.clear();
    // The window's own answer, with what it shows at each ask.
    Opt_Services().d2fAbortPoll = [](Workspace* ws) {
        char caption[120] = "", text[200] = "";
        UiWindow* d = D2f_ProgressWindow(ws);
        if (d) {
            Ui_GetWindowText(d, caption, sizeof caption);
            Ui_GetDlgItemText(d, kD2fProgressText, text, sizeof text);
        }
        shown.push_back(d ? std::string(caption) + " | " + text : "no window");
        return D2f_PollProgressWindow(ws);
    };
    const int32_t step = 200 * kMil;
    const auto pads = paintRow(4, 60 * kMil, 60 * kMil, step);
    Cmd_RunOp(w, 10276, 2 * kMil, 1, 0, 0, 0, "");
    w->interactive = 0;
    Cmd_Start(w, 619);
    Cmd_SendEvent(w, -40 * kMil, -40 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 40 * kMil, 40 * kMil, kCmdEventPoint);
    w->interactive = 1;
    UiResponder_Clear();
    UiResponder_Press(UiResponder_AnswerDialog("D2F_ABORT"), kD2fAbortButton);
    EXPECT_EQ(Cmd_RunOp(w, 10277, 1, 60 * kMil, 60 * kMil, 0, 0, nullptr), 0);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(convertedPads(pads, step), 0) << "the button was pressed at the first ask";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Draws->Flash: layer " + std::to_string(layer->number + 1) + " | Searching for the pattern");
    EXPECT_EQ(D2f_ProgressWindow(w), nullptr);
    EXPECT_EQ(UiResponder_Pending(), 0);
    // The next search starts without the request.
    w->interactive = 0;
    Cmd_Start(w, 619);
    Cmd_SendEvent(w, -40 * kMil, -40 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 40 * kMil, 40 * kMil, kCmdEventPoint);
    w->interactive = 1;
    EXPECT_EQ(Cmd_RunOp(w, 10277, 1, 60 * kMil, 60 * kMil, 0, 0, nullptr), 1);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(convertedPads(pads, step), 4);
    w->window->mainWindow = nullptr;
    Ui_DestroyWindow(main);
    UiResponder_Clear();
}

// The whole run is one undo step of its own: pads of two sizes (two conversions) all come back
// with one undo, and the pads painted before the run stay.
TEST_F(DrawsToFlashAbort, OneUndoTakesTheWholeRunBack)
{
    const int32_t step = 200 * kMil;
    const auto pads = paintRow(4, 60 * kMil, 50 * kMil, step, 20 * kMil);
    const int before = itemCount();
    runAutomatic(200 * kMil, 20 * kMil);
    ASSERT_EQ(convertedPads(pads, step), 4);
    Undo_UndoStep(w);
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(itemCount(), before);
    EXPECT_EQ(convertedPads(pads, step), 0);
}

// Around the walk: View All zooms to the design first (never while a macro plays), the prompt
// names the run, "Maintain View" repaints the window, the view found after the zoom comes back at
// the end (moved meanwhile by the run's prompt here), and the tool bar's D-code list is refilled
// also after a macro's run.
TEST_F(DrawsToFlashAbort, TheRunZoomsPromptsRepaintsAndRestoresTheView)
{
    UiWindow* main = openMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(w->view, nullptr);
    const int e = std::max(0, int(w->editorMode));
    static std::vector<std::string> calls;
    static WsXY* centre;
    centre = &w->view->centre[e];
    const SvcTable::Saved edit = Edit_Services().save(), cmd = Cmd_Services().save(), ap = Ap_Services().save();
    Edit_Services().zoomExtents = [](Workspace*) {
        calls.push_back("zoom");
        *centre = WsXY{1000 * kMil, 2000 * kMil};
    };
    Edit_Services().showPrompt = [](Workspace*, const char* text) {
        calls.push_back(std::string("prompt ") + text);
        *centre = WsXY{-5000 * kMil, 7000 * kMil};
    };
    Cmd_Services().recomputeViewSize = [](Workspace*) { calls.push_back("repaint"); };
    // The cursor is off the view while the run works, the last call of the run included.
    Ap_Services().refreshDcodeList = [](Workspace* ws) {
        calls.push_back(Cur_State(ws)->shown ? "dcodes, cursor shown" : "dcodes");
    };
    CursorState* cursor = Cur_State(w);
    ASSERT_NE(cursor, nullptr);
    const struct {
        int32_t interactive, viewAll;
        std::vector<std::string> calls;
        WsXY centre; // at the end
    } rows[] = {
        {1, 1, {"zoom", "prompt Automatic Draws to Flash", "repaint", "dcodes"}, {1000 * kMil, 2000 * kMil}},
        {1, 0, {"prompt Automatic Draws to Flash", "repaint", "repaint", "dcodes"}, {300 * kMil, 400 * kMil}},
        {0, 1, {"dcodes"}, {300 * kMil, 400 * kMil}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.interactive) + " " + std::to_string(r.viewAll));
        clearLayer();
        paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 0);
        *centre = WsXY{300 * kMil, 400 * kMil};
        cursor->enabled = 1;
        cursor->shown = 1;
        calls.clear();
        w->interactive = r.interactive;
        Cmd_RunOp(w, 10500, 0, 1, 0, r.viewAll, 0, nullptr);
        Cmd_RunOp(w, 10501, 200 * kMil, 200 * kMil, 20 * kMil, 2 * kMil, 0, "");
        Cmd_RunOp(w, 10624, 0, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(Cmd_RunOp(w, 10634, 0, 0, 0, 0, 0, nullptr), 1);
        w->interactive = 1;
        EXPECT_EQ(flashes().size(), 1u);
        // Only the run's own calls: the walk's prompts come between the first prompt and the end.
        std::vector<std::string> own;
        for (const std::string& c : calls)
            if (c == "zoom" || c == "repaint" || c.rfind("dcodes", 0) == 0 || c == "prompt Automatic Draws to Flash")
                own.push_back(c);
        EXPECT_EQ(own, r.calls);
        EXPECT_EQ(centre->x, r.centre.x);
        EXPECT_EQ(centre->y, r.centre.y);
        // What is drawn is the view put back.
        const Box visible = Disp_ViewState(w)->visible;
        if (r.interactive) {
            EXPECT_EQ((int64_t{visible.xmin} + visible.xmax) / 2, centre->x);
            EXPECT_EQ((int64_t{visible.ymin} + visible.ymax) / 2, centre->y);
        }
        EXPECT_EQ(cursor->shown, 1);
    }
    Edit_Services().restore(edit);
    Cmd_Services().restore(cmd);
    Ap_Services().restore(ap);
    w->window->mainWindow = nullptr;
    Ui_DestroyWindow(main);
    UiResponder_Clear();
}

// While the run works its work window and current tile are outlined on the screen, and a Resume
// of the command then only puts its prompt and the outlines back (no window picking set up
// again); when the run ends the outlines are off.
TEST_F(DrawsToFlashAbort, TheRunOutlinesItsWindowAndTileAndAResumeOnlyRedrawsThem)
{
    static Workspace* ws;
    ws = w;
    static int bits;
    static Box window, tile;
    static uint8_t cursorAfterResume;
    static std::vector<std::string> prompts;
    bits = 0;
    prompts.clear();
    Opt_Services().d2fAbortPoll = [](Workspace*) {
        if (!bits) {
            bits = D2f_AutoOutlines(ws, &window, &tile);
            Cmd_SendEvent(ws, 0, 0, kCmdEventResume);
            cursorAfterResume = ws->view->cursorMode;
        }
        return 0;
    };
    Edit_Services().showPrompt = [](Workspace*, const char* text) { prompts.push_back(text); };
    paint(kApTypeRound, 60 * kMil, 60 * kMil, 0, 0);
    paint(kApTypeRound, 60 * kMil, 60 * kMil, 2000 * kMil, 1000 * kMil);
    w->interactive = 0;
    Cmd_Start(w, 661);
    w->interactive = 1;
    // Before the run a Resume sets window picking again.
    EXPECT_FALSE(D2f_AutoRunBusy(w));
    w->view->cursorMode = 1;
    Cmd_SendEvent(w, 0, 0, kCmdEventResume);
    EXPECT_EQ(w->view->cursorMode, 128);
    w->view->cursorMode = 1;
    prompts.clear();
    runAutomatic(200 * kMil, 20 * kMil);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    Edit_Services().showPrompt.reset();
    EXPECT_EQ(flashes().size(), 2u);
    ASSERT_EQ(bits, 3);
    // The layer's extents: the two pads.
    EXPECT_EQ(window.xmin, -30 * kMil);
    EXPECT_EQ(window.ymin, -30 * kMil);
    EXPECT_EQ(window.xmax, 2030 * kMil);
    EXPECT_EQ(window.ymax, 1030 * kMil);
    // The first tile: three maximum sizes from the window's corner.
    EXPECT_EQ(tile.xmin, window.xmin);
    EXPECT_EQ(tile.ymin, window.ymin);
    EXPECT_EQ(tile.xmax, window.xmin + 600 * kMil - 1);
    EXPECT_EQ(tile.ymax, window.ymin + 600 * kMil - 1);
    EXPECT_EQ(cursorAfterResume, 1) << "the run's Resume sets no window picking";
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Automatic Draws to Flash: first corner of the window"), prompts.end());
    EXPECT_EQ(D2f_AutoOutlines(w, nullptr, nullptr), 0);
    EXPECT_FALSE(D2f_AutoRunBusy(w));
}

} // namespace d2f_test
