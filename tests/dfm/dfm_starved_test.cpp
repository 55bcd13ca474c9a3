// The tie analysis of thermal apertures, their templates, and the starved-thermal check on a
// negative plane driven through its macro operations, with the fix by turning the thermal.
#include <cmath>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_results.h"
#include "analysis/fab_section.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dfm/dfm_module.h"
#include "dfm/dfm_starved.h"
#include "dfm/dfm_state.h"
#include "dispatch/cmd_command.h"
#include "dfm/dfm_fixture.h"
#include "dfm/dfm_thermal.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
#include "model/aperture_base.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "display/disp_view.h"
#include "drc/drc_touch.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

constexpr int32_t kOpLayer2 = 10963, kOpLayer1 = 10960, kOpLayer = 10701;
constexpr int32_t kCmdStarved = 1004;

class DfmStarvedTest : public DfmBoardTest {
protected:
    void SetUp() override
    {
        DfmBoardTest::SetUp();
        showOnly({plane});
    }
    std::vector<AnalysisResult> records() { return liveRecords(kErrKindStarvedThermals); }
    // The thermal at the origin with a clearance flash whose edge cuts its first tie.
    NetNode* plantCutTie()
    {
        NetNode* t = flash("T", plane, 0, 0, thermal);
        cutFirstTieAt(0, 0);
        return t;
    }
    // A clearance flash whose edge cuts the first tie of a thermal at (x, y).
    void cutFirstTieAt(int32_t x, int32_t y)
    {
        ThermalTies ties;
        EXPECT_EQ(Thermal_AnalyzeTies(apertureOf(thermal), &ties), 1);
        const double d = ties.direction * 3.141592653589793 / 180.0;
        flash("C", plane, x + int32_t(std::lround(75.0 * M * std::cos(d))),
              y + int32_t(std::lround(75.0 * M * std::sin(d))), clearance);
    }
    // A ring of clearances round (x, y) over every tie, whatever its angle.
    void blockEveryTie(int32_t x = 0, int32_t y = 0)
    {
        for (int k = 0; k < 16; ++k) {
            const double a = k * 22.5 * 3.141592653589793 / 180.0;
            flash("C", plane, x + int32_t(std::lround(70.0 * M * std::cos(a))),
                  y + int32_t(std::lround(70.0 * M * std::sin(a))), clearance);
        }
    }
    double planeRotation(const Padstack* p) { return apertureOf(Pstk_PadAperture(p, plane))->GetRotation(); }
    const Aperture* apertureOf(int32_t index) { return Dcode_GetAperture(table, index); }
};

TEST_F(DfmStarvedTest, APlainThermalHasFourTiesAlongItsCuts)
{
    ThermalTies ties;
    ASSERT_EQ(Thermal_AnalyzeTies(apertureOf(thermal), &ties), 1);
    EXPECT_EQ(ties.count, 4);
    EXPECT_DOUBLE_EQ(ties.step, 90.0);
    const double spoke = static_cast<const ApThermal*>(apertureOf(thermal))->GetSpokeAngle();
    EXPECT_NEAR(std::fmod(ties.direction - spoke + 360.0, 90.0), 0.0, 0.5) << "the ties run along the cuts";
    EXPECT_NEAR(std::hypot(ties.start.x, ties.start.y), 30.0 * M, 0.5 * M) << "from the inner edge";
    EXPECT_NEAR(ties.width, 10 * M, M) << "as wide as the cuts";
    EXPECT_NEAR(ties.length, 10 * M, M) << "to the outer edge";
}

TEST_F(DfmStarvedTest, ARoundApertureIsNoRingThermal)
{
    ThermalTies ties;
    EXPECT_EQ(Thermal_AnalyzeTies(apertureOf(pad), &ties), 0);
    EXPECT_EQ(Thermal_AnalyzeTies(nullptr, &ties), 0);
}

TEST_F(DfmStarvedTest, TheLayerCacheOfAThermalIsItsTemplateWhileTheDatabaseIsOpen)
{
    EXPECT_EQ(Dcode_LayerCache(table, thermal, plane), -1) << "no database: no template";
    Fab_OpenAnalysisDb(w);
    Fab_DefaultSection()->SetThermalClearance(50);
    const int32_t id = Dcode_LayerCache(table, thermal, plane);
    EXPECT_EQ(id, thermal) << "the template is named by the D-code index";
    Box b;
    Fab_ThermalTemplateExtents(&b, id);
    // The ties at 45 degrees: 30 mils out, the tie length and 50 % of the width beyond, and half
    // the region's width across.
    ThermalTies ties;
    ASSERT_EQ(Thermal_AnalyzeTies(apertureOf(thermal), &ties), 1);
    const double reach = 30.0 * M + ties.length + 0.5 * ties.width, across = 0.49 * ties.width;
    const double d = ties.direction * 3.141592653589793 / 180.0;
    EXPECT_NEAR(b.xmax, reach * std::fabs(std::cos(d)) + across * std::fabs(std::sin(d)), 0.5 * M);
    EXPECT_EQ(Dcode_LayerCache(table, pad, plane), -1);
    Dcode_ReleaseLayerCaches(table);
    Fab_CloseAnalysisDb(w);
}

TEST_F(DfmStarvedTest, ACutTieIsFoundOnceFixedByTurningAndARerunFindsNone)
{
    NetNode* t = plantCutTie();
    const int32_t before = t->aperture;
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    ASSERT_EQ(records().size(), 1u) << "one starved thermal";
    EXPECT_EQ(records()[0].fixState, kErrFixPossible);
    EXPECT_EQ(records()[0].fixKind, kErrFixObjFlash);
    EXPECT_EQ(records()[0].extra, before);

    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixDone);
    NetNode* turned = Node_FindByIdInEditor(w, records()[0].fixObject);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned->aperture, before);
    EXPECT_NEAR(apertureOf(turned->aperture)->GetRotation(), apertureOf(before)->GetRotation() + 45.0, 1e-6)
        << "the first trial angle passes";

    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    EXPECT_TRUE(records().empty()) << "the turned thermal is no longer starved";
}

TEST_F(DfmStarvedTest, MinimumTiesTwoFindsNoneOnAGoodThermal)
{
    flash("T", plane, 0, 0, thermal);
    ASSERT_EQ(op(kOpLayer1, 50, 1, 2, 0), 1);
    EXPECT_TRUE(records().empty());
    ASSERT_EQ(op(kOpLayer, 50, 1, 0), 1);
    EXPECT_TRUE(records().empty()) << "no tie is blocked";
}

TEST_F(DfmStarvedTest, OneCutTieIsStarvedOnlyForAMinimumAboveTheClearTies)
{
    plantCutTie();
    struct Row {
        int32_t minTies;
        size_t found;
    };
    for (const Row& row : {Row{0, 1}, Row{2, 0}, Row{3, 0}, Row{4, 1}}) {
        ASSERT_EQ(op(kOpLayer1, 50, 1, row.minTies, 0), 1);
        EXPECT_EQ(records().size(), row.found) << "minimum ties " << row.minTies;
    }
}

TEST_F(DfmStarvedTest, AHiddenPlaneIsCheckedOnlyWithAllPlanes)
{
    plantCutTie();
    Layer_SetState(plane, 1);
    op(kOpLayer1, 50, 1, 0, 0);
    EXPECT_TRUE(records().empty());
    op(kOpLayer1, 50, 1, 0, 1);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(DfmStarvedTest, ClearanceOutsideOneToHundredIsRefused)
{
    plantCutTie();
    EXPECT_EQ(op(kOpLayer1, 0, 1, 0, 0), 0);
    EXPECT_EQ(op(kOpLayer1, 101, 1, 0, 0), 0);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(op(kOpLayer1, 100, 1, 0, 0), 1);
    EXPECT_EQ(op(kOpLayer1, 1, 1, 0, 0), 1);
}

TEST_F(DfmStarvedTest, TheErrorControlPanelFixesARecordByTurningItsFlash)
{
    NetNode* t = plantCutTie();
    const int32_t before = t->aperture;
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    ASSERT_EQ(records().size(), 1u);
    ASSERT_TRUE(ErrPanel_Open(w, kErrKindStarvedThermals));
    ErrPanel_First(w);
    ASSERT_NE(ErrPanel_Current(w), nullptr);
    EXPECT_TRUE(ErrPanel_Fix(w));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixDone);
    NetNode* turned = Node_FindByIdInEditor(w, records()[0].fixObject);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned->aperture, before);
    ErrPanel_Close(w);
}

// A turned aperture equal to one the table already holds is used, and the table keeps it.
TEST_F(DfmStarvedTest, AnEqualTurnedApertureInTheTableIsReusedAndKept)
{
    NetNode* t = plantCutTie();
    Aperture* turned = apertureOf(t->aperture)->Clone();
    ASSERT_NE(turned, nullptr);
    turned->SetRotation(turned->GetRotation() + 45.0);
    const int32_t existing = Dcode_Add(table, turned);
    Ap_Delete(turned);
    ASSERT_GE(existing, 0);
    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(Node_FindByIdInEditor(w, records()[0].fixObject)->aperture, existing);
    EXPECT_NE(apertureOf(existing), nullptr);
    EXPECT_EQ(apertureOf(existing)->GetType(), apertureOf(thermal)->GetType()) << "still in the table";
}

// A thermal that no trial angle frees stays as it was, with state 0, and the trial apertures
// leave the table again.
TEST_F(DfmStarvedTest, AThermalNoTurnFreesIsLeftWithStateZeroAndItsTrialsRemoved)
{
    NetNode* t = flash("T", plane, 0, 0, thermal);
    const int32_t before = t->aperture;
    blockEveryTie();
    const int32_t highest = Dcode_HighestIndex(table);
    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixNone);
    EXPECT_EQ(records()[0].fixObject, 0);
    EXPECT_EQ(t->aperture, before) << "the flash is left as it was";
    EXPECT_EQ(Dcode_HighestIndex(table), highest) << "the trial apertures were removed";
}

// One thermal no turn frees, then another with one cut tie, fixed in the same run: the second's
// trial apertures take the table places the first one's trials left, and are checked against
// their own ties, not the templates the first one's trials had.
TEST_F(DfmStarvedTest, TrialsLeftBehindByOneThermalDoNotStandInForTheNextOnes)
{
    flash("T", plane, -500 * M, 0, thermal);
    blockEveryTie(-500 * M, 0);
    const ApThermalRound upright(80 * M, 60 * M, 0, 4, 10 * M, 1);
    const int32_t index = Dcode_Add(table, &upright);
    flash("T2", plane, 0, 0, index);
    flash("C", plane, 75 * M, 0, clearance); // over its tie at 0 degrees
    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 2u);
    const std::vector<AnalysisResult> found = records();
    const AnalysisResult& r = found[0].box.xmin > -100 * M ? found[0] : found[1];
    ASSERT_EQ(r.fixState, kErrFixDone);
    NetNode* turned = Node_FindByIdInEditor(w, r.fixObject);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(apertureOf(turned->aperture)->GetRotation(), 45.0, 1e-6) << "the first trial angle frees it";
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    EXPECT_EQ(records().size(), 1u) << "only the thermal no turn frees";
}

// A window of 200 by 150 pixels, a pixel a mil, centred on the origin and filled grey, that the
// workspace draws into while it lives.
class StarvedWindow {
public:
    static constexpr int32_t kWidth = 200, kHeight = 150;
    static constexpr GdiColor kUntouched = 0x808080, kBackground = 0x000000;

    explicit StarvedWindow(Workspace* w) : w_(w)
    {
        w->window->deviceContext = dc_;
        w->window->background = kBackground;
        for (int e = 0; e < kEditorCount; ++e) {
            w->view->screenSize[e] = WsXY{kWidth, kHeight};
            w->view->screenCentre[e] = WsXY{kWidth / 2, kHeight / 2};
            w->view->worldSize[e] = WsXY{kWidth * M, kHeight * M};
            w->view->centre[e] = WsXY{0, 0};
        }
        View_SetVisibleBox(w);
        GdiBrush* brush = Gdi_CreateSolidBrush(kUntouched);
        GdiRect all{0, 0, kWidth, kHeight};
        Gdi_FillRect(dc_, &all, brush);
        Gdi_DeleteBrush(brush);
    }
    ~StarvedWindow()
    {
        w_->window->deviceContext = nullptr;
        Gdi_SelectBitmap(dc_, held_);
        Gdi_DeleteDC(dc_);
        Gdi_DeleteBitmap(bitmap_);
    }
    // On the middle of the plain thermal's ring (35 mils out) at a direction in degrees.
    GdiColor ring(double degrees) const
    {
        const double a = degrees * 3.141592653589793 / 180.0;
        return Gdi_GetPixel(dc_, kWidth / 2 + int32_t(std::lround(35 * std::cos(a))),
                            kHeight / 2 - int32_t(std::lround(35 * std::sin(a))));
    }
    GdiColor corner() const { return Gdi_GetPixel(dc_, 5, 5); }
    // At (x, y) mils from the origin, y up.
    GdiColor at(int32_t x, int32_t y) const { return Gdi_GetPixel(dc_, kWidth / 2 + x, kHeight / 2 - y); }

private:
    Workspace* w_;
    GdiBitmap* bitmap_ = Gdi_CreateBitmap(kWidth, kHeight, 32);
    GdiDC* dc_ = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* held_ = Gdi_SelectBitmap(dc_, bitmap_);
};

// The Error Control Panel's fix erases the old thermal from the window and draws the turned one,
// of a flash, a via and a component's pin alike: on the ring, where the old thermal had a cut and
// the new one has none the window shows the new one's colour; where the old one had ring and the
// new one a cut, the background; far from the thermal nothing is touched. (A flash's drawing
// paints its ring alone, so there the background shows the erasing; a padstack's paints its cuts
// too.) Without drawing as it goes the window is left alone.
TEST_F(DfmStarvedTest, AFixErasesTheOldThermalAndDrawsTheTurnedOne)
{
    for (const int kind : {kErrFixObjFlash, kErrFixObjVia, kErrFixObjPinPadstack}) {
        if (kind == kErrFixObjFlash)
            flash("T", plane, 0, 0, thermal);
        else if (kind == kErrFixObjVia)
            via("V", 0, 0, thermalVia);
        else
            Pin_Create(w, Comp_Create(w, Comp_DesignList(w), Part_Add(Dsn_Of(w)->partLibs[0], "U1"), 0, 0, 0.0, 0,
                                      nullptr, nullptr)->pins,
                       thermalVia, 0, 0, kPinPadstack, -1, 0, "1");
        cutFirstTieAt(0, 0);
        const StarvedWindow window(w);
        const double spoke = static_cast<const ApThermal*>(apertureOf(thermal))->GetSpokeAngle();
        const Box box = Drc_FlashExtents(w, 0, 0, thermal);
        int32_t id = 0;
        const int32_t extra = kind == kErrFixObjFlash ? thermal : thermalVia->index;
        ASSERT_EQ(Starved_FixResult(w, plane, 50, 0, kind, extra, box, &id), 1) << kind;
        const GdiColor oldCut = window.ring(spoke), newCut = window.ring(spoke + 45);
        EXPECT_EQ(newCut, StarvedWindow::kBackground) << "the old ring is gone; kind " << kind;
        EXPECT_NE(oldCut, StarvedWindow::kUntouched) << "drawn; kind " << kind;
        EXPECT_NE(oldCut, StarvedWindow::kBackground) << kind;
        EXPECT_EQ(window.ring(spoke + 22.5), oldCut) << "erased and drawn again; kind " << kind;
        EXPECT_EQ(window.corner(), StarvedWindow::kUntouched) << kind;
        if (kind == kErrFixObjVia) {
            Via* turned = Pstk_FindViaById(w, id);
            ASSERT_NE(turned, nullptr);
            Pstk_DeleteVia(w, Via_DesignList(w), turned);
        } else if (kind == kErrFixObjFlash) {
            NetNode* turned = Node_FindByIdInEditor(w, id);
            ASSERT_NE(turned, nullptr);
            Node_Delete(w, Node_EditorList(w, nullptr), turned, 1);
        }
    }
    flash("T", plane, 0, 0, thermal);
    w->drawAsYouGo = 0;
    const StarvedWindow window(w);
    int32_t id = 0;
    ASSERT_EQ(Starved_FixResult(w, plane, 50, 0, kErrFixObjFlash, thermal, Drc_FlashExtents(w, 0, 0, thermal), &id), 1);
    for (const double degrees : {0.0, 22.5, 45.0})
        EXPECT_EQ(window.ring(degrees), StarvedWindow::kUntouched) << degrees;
}

// Each record found is marked on the window: its box grown by 5 mils is inverted.
TEST_F(DfmStarvedTest, AStarvedThermalFoundIsMarkedByInvertingItsBoxGrownByFiveMils)
{
    plantCutTie();
    const StarvedWindow window(w);
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    ASSERT_EQ(records().size(), 1u);
    // The 80 mil thermal's box reaches 40 mils out on every side, the mark 45.
    struct Row {
        int32_t x, y;
        GdiColor shown;
    };
    for (const Row& r : {Row{43, 0, 0x7F7F7F}, Row{-43, 0, 0x7F7F7F}, Row{0, 43, 0x7F7F7F}, Row{0, -43, 0x7F7F7F},
                         Row{48, 0, StarvedWindow::kUntouched}, Row{-48, 0, StarvedWindow::kUntouched},
                         Row{0, 48, StarvedWindow::kUntouched}, Row{0, -48, StarvedWindow::kUntouched}})
        EXPECT_EQ(window.at(r.x, r.y), r.shown) << r.x << ", " << r.y;
}

// The command's dialog: the clearance must be a whole percent from 1 to 100; OK with "Process
// Entire Layer" runs the whole-range fixing run with the five values.
TEST_F(DfmStarvedTest, TheDialogRefusesBadClearancesAndRunsTheWholeLayerWithItsValues)
{
    NetNode* t = plantCutTie();
    const int32_t before = t->aperture;
    for (const char* bad : {"0", "101", "x"}) {
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("STARVED_THERMALS_INIT");
        UiResponder_SetText(a, 5001, bad);
        UiResponder_Press(a, 5010);
        UiResponder_Press(a, 5011);
        Cmd_Start(w, kCmdStarved);
        ASSERT_FALSE(UiResponder_Boxes().empty()) << bad;
        EXPECT_NE(UiResponder_Boxes()[0].find("1 to 100"), std::string::npos) << UiResponder_Boxes()[0];
        EXPECT_TRUE(records().empty()) << bad;
    }
    UiResponder_Clear();
    const int a = UiResponder_AnswerDialog("STARVED_THERMALS_INIT");
    UiResponder_SetText(a, 5001, "50");
    UiResponder_Press(a, 5010);
    Cmd_Start(w, kCmdStarved);
    const DfmStarvedParams& p = Dfm_State(w)->starved;
    EXPECT_EQ(p.clearance, 50);
    EXPECT_EQ(p.minTies, 0) << "the first-use choice: every blocked tie";
    EXPECT_EQ(p.fix, 1) << "the first-use value";
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixDone);
    EXPECT_NE(Node_FindByIdInEditor(w, records()[0].fixObject)->aperture, before);
}

TEST_F(DfmStarvedTest, TheCommandEndsWithAMessageWithoutAPlaneLayer)
{
    Layer_SetType(plane, 0);
    UiResponder_Clear();
    Cmd_Start(w, kCmdStarved);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("plane"), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// A via whose padstack carries the thermal: the fix puts a new via in its place whose padstack has
// the turned thermal on the plane and the same pads elsewhere; the via's old padstack stays.
TEST_F(DfmStarvedTest, AStarvedViaIsReplacedByOneWithTheTurnedThermal)
{
    via("V", 0, 0, thermalVia);
    cutFirstTieAt(0, 0);
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixKind, kErrFixObjVia);
    EXPECT_EQ(records()[0].extra, thermalVia->index) << "the padstack before the fix";

    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixDone);
    EXPECT_EQ(records()[0].extra, thermalVia->index);
    Via* turned = Pstk_FindViaById(w, records()[0].fixObject);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->x, 0);
    EXPECT_EQ(Via_DesignList(w)->count, 1) << "the old via is gone";
    ASSERT_NE(turned->padstack, thermalVia);
    EXPECT_NEAR(planeRotation(turned->padstack), planeRotation(thermalVia) + 45.0, 1e-6);
    EXPECT_EQ(Pstk_PadAperture(turned->padstack, top), pad);
    EXPECT_EQ(Pstk_PadAperture(thermalVia, plane), thermal) << "the old padstack is left as it was";

    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    EXPECT_TRUE(records().empty());
}

// A padstack pin of a turned component is found at its place on the board and given the padstack
// with the turned thermal and a new pin id.
TEST_F(DfmStarvedTest, AStarvedPinOfAPlacedComponentGetsTheTurnedPadstack)
{
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "U1");
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, 2000 * M, 500 * M, 90.0, 0, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    Pin* pin = Pin_Create(w, c->pins, thermalVia, 300 * M, 0, kPinPadstack, -1, 0, "1");
    ASSERT_NE(pin, nullptr);
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    ASSERT_EQ(at.x, 2000 * M);
    ASSERT_EQ(at.y, 800 * M);
    cutFirstTieAt(at.x, at.y);
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixKind, kErrFixObjPinPadstack);
    EXPECT_EQ(records()[0].extra, thermalVia->index);

    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixDone);
    EXPECT_EQ(Pin_FindById(w, records()[0].fixObject), pin);
    ASSERT_NE(pin->padstack, thermalVia);
    EXPECT_NEAR(planeRotation(pin->padstack), planeRotation(thermalVia) + 45.0, 1e-6);
    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    EXPECT_TRUE(records().empty());
}

// The Error Control Panel's fix of a via record turns the via the same way.
TEST_F(DfmStarvedTest, TheErrorControlPanelFixesAViaRecord)
{
    via("V", 0, 0, thermalVia);
    cutFirstTieAt(0, 0);
    ASSERT_EQ(op(kOpLayer1, 50, 1, 0, 0), 1);
    ASSERT_EQ(records().size(), 1u);
    ASSERT_TRUE(ErrPanel_Open(w, kErrKindStarvedThermals));
    ErrPanel_First(w);
    EXPECT_TRUE(ErrPanel_Fix(w));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixDone);
    Via* turned = Pstk_FindViaById(w, records()[0].fixObject);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(planeRotation(turned->padstack), planeRotation(thermalVia) + 45.0, 1e-6);
    ErrPanel_Close(w);
}

// A via no turn frees keeps its padstack; the record gets state 0.
TEST_F(DfmStarvedTest, AViaNoTurnFreesKeepsItsPadstack)
{
    Via* v = via("V", 0, 0, thermalVia);
    blockEveryTie();
    const int32_t highest = Dcode_HighestIndex(table);
    ASSERT_EQ(op(kOpLayer2, 50, 1, 0, 0, 1), 1);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].fixState, kErrFixNone);
    EXPECT_EQ(v->padstack, thermalVia);
    EXPECT_EQ(Dcode_HighestIndex(table), highest);
}

} // namespace
