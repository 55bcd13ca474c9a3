// The copper pour driven as a session replays it: the settings' operations, add_poly_pouring@ and
// the border's points, Back pouring and a second Back ending the command; the pour keeps its
// clearance from a flash without a net and joins the tool bar's net. Add > Polygon... answered
// in its dialog and given the same points makes the same pour as the macro.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/ana_ap_geom.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_tools.h"
#include "edit/arcs/arcs.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/item_ops.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/covered_data.h"
#include "polygons/log_files.h"
#include "polygons/over_under.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_cut.h"
#include "polygons/poly_dialogs.h"
#include "polygons/poly_fill.h"
#include "shell/app_macro_fixture.h"
#include "support/design_dump.h"

namespace {

constexpr int32_t kPourMil = 12700;

class PourMacro : public MacroDesignTest {
protected:
    void registerCommands() override
    {
        Ap_RegisterModule();
        PolyEng_RegisterApertureServices();
        Ana_RegisterApertureGeometry();
        PolyFill_RegisterServices();
        PolyCfg_RegisterOps();
        Add_RegisterCommands();
        AddTools_RegisterCommands();
        OvUn_Register();
        Cvd_Register();
        // As the program wires it: Remove Covered Data joins lines beyond its window.
        Log_Services().joinLines = [](Workspace* w, SelList* seeds, int32_t tolerance) {
            Join_Segments(w, seeds, tolerance);
        };
        Model_RegisterUndoKinds(); // so that the journal frees what it keeps of a deletion
    }
    void SetUp() override
    {
        MacroDesignTest::SetUp();
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        Layer_SetType(layer_, 1);
        w_->drawAttr->layer = layer_;
        const int32_t ap = Dcode_Define(Dcode_TableOf(w_), 1, 20 * kPourMil, 0, 0, nullptr, nullptr);
        ASSERT_GE(ap, 0);
        Node_Create(w_, Dsn_Of(w_)->freeNodes, 100 * kPourMil, 100 * kPourMil, layer_, ap, nullptr, 1);
    }
    void TearDown() override
    {
        Log_Services().joinLines = nullptr;
        UiResponder_Clear();
        Undo_ResetJournals(w_); // the deletions the journal holds
        MacroDesignTest::TearDown();
    }
    // The polygons of the layer: in the design's items and in the nets' objects.
    std::vector<const Item*> pours() const
    {
        std::vector<const Item*> out;
        auto scan = [&](const SList* list) {
            for (const Item* it = Item_First(list); it; it = it->next)
                if (Item_GetKind(it) == kItemPolygon && Item_GetLayer(it) == layer_)
                    out.push_back(it);
        };
        scan(Dsn_Items(w_));
        for (const Net* n = Dsn_Of(w_)->nets.head; n; n = n->next)
            scan(n->objects);
        return out;
    }
    static double mils2(double a) { return a * 1e6 / (double(kPourMil) * kPourMil); }
    std::string outline(const Item* it) const
    {
        std::string s;
        for (const Vertex* v = Vtx_First(Item_GetVertices(it)); v; v = Vtx_Next(v))
            s += std::to_string(v->x) + "," + std::to_string(v->y) + " ";
        for (const Item* h = Item_First(it->poly.voids); h; h = h->next)
            s += "| " + std::to_string(Vtx_ListCount(Item_GetVertices(h)));
        return s;
    }
    static constexpr const char* kPoints = "axy@ 0.0,0.0\r\naxy@ 0.0,0.2\r\naxy@ 0.2,0.2\r\naxy@ 0.2,0.0\r\n";
    Layer* layer_ = nullptr;
};

TEST_F(PourMacro, DrawBorderPoursAroundAForeignFlash)
{
    play("pour.mac", std::string("setunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\npolyclearance@ 0.0100\r\n"
                                 "polyaddtype@ \"DrawBorder\"\r\nadd_poly_pouring@\r\n") +
                         kPoints + "back@\r\nback@\r\n");
    const std::vector<const Item*> p = pours();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Vtx_ListCount(Item_GetVertices(Item_First(p[0]->poly.voids))) > 8, true) << "a round void";
    EXPECT_NEAR(mils2(PolyEng_NetArea(p[0])), 200.0 * 200 - M_PI * 20 * 20, 4.0);
    EXPECT_EQ(w_->command->done, 1) << "the second Back ends the command";
}

// A net name in the tool bar's list: the pour joins that net; the no-net entry leaves it free.
TEST_F(PourMacro, PourJoinsTheNetOfTheToolBar)
{
    play("net.mac", std::string("setunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\npolyclearance@ 0.0100\r\n"
                                "setnetname@ \"GND\"\r\nadd_poly_pouring@\r\n") +
                        kPoints + "back@\r\nback@\r\n");
    const Net* gnd = Net_FindByName(w_, "GND");
    ASSERT_NE(gnd, nullptr);
    EXPECT_NE(Item_First(gnd->objects), nullptr);
    EXPECT_EQ(Item_First(gnd->objects)->layer, layer_);
}

// add_pouring@ deletes islands while it runs and leaves the switch as it found it.
TEST_F(PourMacro, PourWithIslandsKeepsTheSwitch)
{
    PolyCfg_SetDeleteIslands(w_, "No");
    play("islands.mac", std::string("setunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\nadd_pouring@\r\n") + kPoints +
                            "back@\r\nback@\r\n");
    EXPECT_EQ(pours().size(), 1u);
    EXPECT_EQ(PolyCfg_GetDeleteIslands(w_), 0);
}

// A Cancel in the pour's meter pours nothing; the next pour goes through.
TEST_F(PourMacro, CancelledPourMakesNothing)
{
    static Workspace* program;
    program = w_;
    Ui_DialogShell().programWorkspace = [] { return program; };
    const std::string pour = std::string("setunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\n"
                                         "polyaddtype@ \"DrawBorder\"\r\nadd_poly_pouring@\r\n") +
                             kPoints + "back@\r\nback@\r\n";
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    play("cancel.mac", pour);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the meter was shown";
    EXPECT_TRUE(pours().empty());
    EXPECT_EQ(PolyCut_GetState(w_), kPolyCutFailed);
    play("again.mac", pour);
    EXPECT_EQ(pours().size(), 1u);
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
}

// The dialog's OK runs the same operations the macro holds; the points then make the same pour.
TEST_F(PourMacro, DialogPathEqualsTheMacro)
{
    play("settings.mac", std::string("setunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\npolyclearance@ 0.0100\r\n"
                                     "add_poly_pouring@\r\n") +
                             kPoints + "back@\r\nback@\r\n");
    ASSERT_EQ(pours().size(), 1u);
    const double byMacro = PolyEng_NetArea(pours()[0]);
    const std::string voidsByMacro = outline(pours()[0]).substr(outline(pours()[0]).find('|'));
    // The same pour once more a long way to the right, now through Add > Polygon... and its dialog.
    const int32_t dx = 1000 * kPourMil;
    Node_Create(w_, Dsn_Of(w_)->freeNodes, dx + 100 * kPourMil, 100 * kPourMil, layer_,
                Node_First(Dsn_Of(w_)->freeNodes)->aperture, nullptr, 1);
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(answer, kPolyDlgRaster);
    UiResponder_SetText(answer, kPolyDlgClearance, "0.0100");
    UiResponder_Press(answer, kPolyDlgDrawBorder);
    UiResponder_SetCheck(answer, kPolyDlgActiveLayer, 1);
    UiResponder_Press(answer, kPolyDlgOk);
    Cmd_Start(w_, 208);
    ASSERT_EQ(UiResponder_Pending(), 0);
    for (GeomPoint q : {GeomPoint{0, 0}, GeomPoint{0, 200 * kPourMil}, GeomPoint{200 * kPourMil, 200 * kPourMil},
                        GeomPoint{200 * kPourMil, 0}})
        Cmd_DeliverEvent(w_, q.x + dx, q.y, kCmdEventPoint);
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    w_->interactive = 0;
    ASSERT_EQ(pours().size(), 2u);
    EXPECT_NEAR(PolyEng_NetArea(pours()[1]), byMacro, 1e-6);
    EXPECT_EQ(outline(pours()[1]).substr(outline(pours()[1]).find('|')), voidsByMacro);
}

// Area Fill: four tracks of net WALL around a square with the foreign flash inside; a click in the
// square pours it less the walls and the flash grown by the clearance. A click outside the walls
// finds the area open and pours nothing.
class AreaFillMacro : public PourMacro {
protected:
    void SetUp() override
    {
        PourMacro::SetUp();
        walls(0);
        const int32_t e = 200 * kPourMil;
        const int m = w_->editorMode & 7;
        w_->view->centre[m] = {e / 2, e / 2};
        w_->view->worldSize[m] = {4 * e, 4 * e};
        w_->view->screenSize[m] = {800, 800};
    }
    void walls(int32_t dx)
    {
        Net* wall = Net_FindOrCreate(w_, "WALL");
        const int32_t e = 200 * kPourMil;
        const GeomPoint corners[5] = {{dx, 0}, {dx, e}, {dx + e, e}, {dx + e, 0}, {dx, 0}};
        for (int i = 0; i < 4; ++i) {
            SList* v = Node_NewList();
            Vtx_Append(v, corners[i].x, corners[i].y, 0);
            Vtx_Append(v, corners[i + 1].x, corners[i + 1].y, 0);
            const DrawAttr a{layer_, -1, 0, 10 * kPourMil};
            Item_CreateLine(w_, wall->objects, v, &a, wall, 1);
        }
    }
    static constexpr const char* kSettings = "setunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\n"
                                             "polyclearance@ 0.0100\r\npolyaddtype@ \"AreaFill\"\r\n";
};

TEST_F(AreaFillMacro, AClickInsideTheWallsPoursTheSquareLessTheClearances)
{
    play("area.mac", std::string(kSettings) + "add_poly_pouring@\r\naxy@ 0.05,0.05\r\nback@\r\n");
    const std::vector<const Item*> p = pours();
    ASSERT_EQ(p.size(), 1u);
    // Inside the walls' edges (5 mils) and their clearance (10 mils): 170 mils a side; the flash's
    // void has the radius 10 + 10 mils.
    EXPECT_NEAR(mils2(PolyEng_NetArea(p[0])), 170.0 * 170 - M_PI * 20 * 20, 8.0);
    Box b{};
    Item_GetBox(&b, p[0]);
    EXPECT_NEAR(b.xmin, 15 * kPourMil, 30);
    EXPECT_NEAR(b.xmax, 185 * kPourMil, 30);
    EXPECT_EQ(Item_First(p[0]->poly.voids) != nullptr, true);
}

TEST_F(AreaFillMacro, AClickOutsideTheWallsOrOnThemWarnsAndPoursNothing)
{
    play("settings.mac", kSettings);
    const int shown = Ui_MessageBoxesShown();
    w_->interactive = 1;
    Cmd_Start(w_, 952);
    Cmd_DeliverEvent(w_, 300 * kPourMil, 100 * kPourMil, kCmdEventPoint); // outside: open
    Cmd_DeliverEvent(w_, 0, 100 * kPourMil, kCmdEventPoint);              // on a wall
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    w_->interactive = 0;
    EXPECT_TRUE(pours().empty());
    EXPECT_EQ(Ui_MessageBoxesShown() - shown, 2) << "one warning a click";
}

// The settings answered in Polygon Settings and the same click pour what the macro pours: the
// second time in a copy of the walls and the flash a long way to the right.
TEST_F(AreaFillMacro, DialogPathEqualsTheMacro)
{
    play("area.mac", std::string(kSettings) + "add_poly_pouring@\r\naxy@ 0.05,0.05\r\nback@\r\n");
    ASSERT_EQ(pours().size(), 1u);
    const double byMacro = PolyEng_NetArea(pours()[0]);
    const int32_t dx = 1000 * kPourMil;
    walls(dx);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, dx + 100 * kPourMil, 100 * kPourMil, layer_,
                Node_First(Dsn_Of(w_)->freeNodes)->aperture, nullptr, 1);
    w_->view->centre[w_->editorMode & 7].x += dx;
    PolyCfg_SetAddType(w_, "DrawBorder");
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(answer, kPolyDlgRaster);
    UiResponder_SetText(answer, kPolyDlgClearance, "0.0100");
    UiResponder_Press(answer, kPolyDlgAreaFill);
    UiResponder_SetCheck(answer, kPolyDlgActiveLayer, 1);
    UiResponder_Press(answer, kPolyDlgOk);
    Cmd_Start(w_, 208);
    ASSERT_EQ(UiResponder_Pending(), 0);
    Cmd_DeliverEvent(w_, dx + 50 * kPourMil, 50 * kPourMil, kCmdEventPoint);
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    w_->interactive = 0;
    ASSERT_EQ(pours().size(), 2u) << Ui_LastMessageBoxText();
    EXPECT_NEAR(PolyEng_NetArea(pours()[1]), byMacro, 1e-6);
}

// Over/Under Size replayed: the amount operation, then the command with the window's corners; the
// dialog answered with the same values and given the same corners makes the same copies.
TEST_F(PourMacro, OverUnderMacroAndDialogAgree)
{
    Layer* target = Layer_AppendNew(Layer_CurrentList(w_));
    const std::string set = "set_over_under@ " + std::to_string(layer_->number) + "," + std::to_string(target->number) +
                            ",0.0050,0,0\r\n";
    play("ou.mac", "setunit@ 2\r\n" + set + "util_over_under@\r\naxy@ -0.5,-0.5\r\naxy@ 0.5,0.5\r\n");
    auto flashes = [&](const Layer* l) {
        std::vector<int32_t> sizes;
        for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
            if (n->layer == l)
                sizes.push_back(ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w_), n->aperture)));
        return sizes;
    };
    ASSERT_EQ(flashes(target), (std::vector<int32_t>{25 * kPourMil}));
    Layer* second = Layer_AppendNew(Layer_CurrentList(w_));
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("OVER_UNDER_DLG");
    UiResponder_SetText(answer, 1002, ("L" + std::to_string(layer_->number + 1)).c_str());
    UiResponder_SetText(answer, 1004, ("L" + std::to_string(second->number + 1)).c_str());
    UiResponder_Press(answer, 1005);
    UiResponder_Press(answer, 1007);
    UiResponder_SetText(answer, 1009, "0.0050");
    UiResponder_Press(answer, 1011);
    Cmd_Start(w_, 618);
    ASSERT_EQ(UiResponder_Pending(), 0);
    Cmd_DeliverEvent(w_, -kInch / 2, -kInch / 2, kCmdEventPoint);
    Cmd_DeliverEvent(w_, kInch / 2, kInch / 2, kCmdEventPoint);
    w_->interactive = 0;
    EXPECT_EQ(flashes(second), flashes(target));
}

// SMT Only set while Over/Under Size waits for its window: only the rectangle-like flash is sized,
// the round one and the draw are not picked.
TEST_F(PourMacro, OverUnderSmtOnlyReplayed)
{
    Layer* target = Layer_AppendNew(Layer_CurrentList(w_));
    const int32_t rect = Dcode_Define(Dcode_TableOf(w_), 3, 10 * kPourMil, 30 * kPourMil, 0, nullptr, nullptr);
    ASSERT_GE(rect, 0);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, -100 * kPourMil, -100 * kPourMil, layer_, rect, nullptr, 1);
    const std::string set = "set_over_under@ " + std::to_string(layer_->number) + "," + std::to_string(target->number) +
                            ",0.0050,0,0\r\n";
    play("smt.mac", "setunit@ 2\r\n" + set +
                        "util_over_under@\r\nset_SMTOnly@ 1\r\naxy@ -0.5,-0.5\r\naxy@ 0.5,0.5\r\n");
    std::vector<std::pair<int32_t, int32_t>> sized;
    for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
        if (n->layer == target) {
            const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w_), n->aperture);
            sized.emplace_back(ApBase_GetSizeX(a), ApBase_GetSizeY(a));
        }
    EXPECT_EQ(sized, (std::vector<std::pair<int32_t, int32_t>>{{15 * kPourMil, 35 * kPourMil}}));
}

// Remove Covered Data replayed over the whole layer, and over a window given by the command's
// points: the duplicate flash goes in the window only when it lies inside it.
TEST_F(PourMacro, RemoveCoveredDataReplays)
{
    for (Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
        if (l != layer_)
            Layer_SetState(l, kLayerHidden);
    const NetNode* first = Node_First(Dsn_Of(w_)->freeNodes);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, first->x, first->y, layer_, first->aperture, nullptr, 1);
    auto count = [&] {
        int n = 0;
        for (const NetNode* f = Node_First(Dsn_Of(w_)->freeNodes); f; f = Node_Next(f))
            n += f->layer == layer_;
        return n;
    };
    play("far.mac", "setunit@ 2\r\nutil_remove_covered_data@\r\naxy@ 1.0,1.0\r\naxy@ 2.0,2.0\r\n"
                    "remove_covered_data_window@ 0.0001,0,0,0\r\nend@\r\n");
    EXPECT_EQ(count(), 2) << "the window holds neither";
    play("layer.mac", "setunit@ 2\r\nremove_covered_data_layer@ 0.0001,0,0,0\r\n");
    EXPECT_EQ(count(), 1);
}

// A Cancel in the meter fails the layer: its split lines and removed flashes come back.
TEST_F(PourMacro, RemoveCoveredDataCancelledGivesTheLayerBack)
{
    for (Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
        if (l != layer_)
            Layer_SetState(l, kLayerHidden);
    const NetNode* first = Node_First(Dsn_Of(w_)->freeNodes);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, first->x, first->y, layer_, first->aperture, nullptr, 1);
    SList* v = Node_NewList();
    for (int i = 0; i < 5; ++i)
        Vtx_Append(v, i * 25 * kPourMil, 500 * kPourMil, 0);
    const DrawAttr a{layer_, first->aperture, 0, -1};
    Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    Undo_EndStep(w_);
    auto layerData = [&] {
        std::string s;
        for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
            if (n->layer == layer_)
                s += "flash " + std::to_string(n->x) + "," + std::to_string(n->y) + "\n";
        for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next)
            if (Item_GetLayer(it) == layer_)
                s += "line of " + std::to_string(Vtx_ListCount(Item_GetVertices(it))) + "\n";
        return s;
    };
    const std::string before = layerData();
    static Workspace* program;
    program = w_;
    Ui_DialogShell().programWorkspace = [] { return program; };
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    play("cancel.mac", "setunit@ 2\r\nremove_covered_data_layer@ 0.0001,0,0,0\r\n");
    EXPECT_EQ(UiResponder_Pending(), 0) << "the meter was shown";
    EXPECT_EQ(layerData(), before);
    play("again.mac", "setunit@ 2\r\nremove_covered_data_layer@ 0.0001,0,0,0\r\n");
    EXPECT_EQ(layerData(), "flash 1270000,1270000\nline of 2\n") << "without the Cancel";
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
}

// A window run over lines: a corner line reaching beyond the window is split and joined again by
// the line join into the one polyline it was; a corner line inside the window stays split. The
// dialog path ("Window Area to Process", the two points) gives what the macro gives.
TEST_F(PourMacro, RemoveCoveredDataJoinsTheLinesBeyondItsWindow)
{
    for (Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
        if (l != layer_)
            Layer_SetState(l, kLayerHidden);
    const int32_t pen = Node_First(Dsn_Of(w_)->freeNodes)->aperture;
    auto polyline = [&](std::initializer_list<GeomPoint> mils) {
        SList* v = Node_NewList();
        for (const GeomPoint& p : mils)
            Vtx_Append(v, p.x * kPourMil, p.y * kPourMil, 0);
        const DrawAttr a{layer_, pen, 0, -1};
        Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    };
    polyline({{0, 500}, {300, 500}, {300, 800}});
    polyline({{0, 900}, {50, 900}, {50, 950}});
    Undo_EndStep(w_);
    auto lines = [&] {
        std::string s;
        for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next) {
            if (Item_GetLayer(it) != layer_)
                continue;
            for (const Vertex* v = Vtx_First(Item_GetVertices(it)); v; v = Vtx_Next(v))
                s += std::to_string(v->x / kPourMil) + "," + std::to_string(v->y / kPourMil) + " ";
            s += "\n";
        }
        return s;
    };
    const std::string before = lines();
    play("join.mac", "setunit@ 2\r\nutil_remove_covered_data@\r\naxy@ -0.1,-0.1\r\naxy@ 0.2,1.0\r\n"
                     "remove_covered_data_window@ 0.0001,0,0,0\r\nend@\r\n");
    const std::string joined = lines();
    EXPECT_NE(joined.find("0,500 300,500 300,800 \n"), std::string::npos) << joined;
    EXPECT_NE(joined.find("0,900 50,900 \n"), std::string::npos) << joined;
    EXPECT_NE(joined.find("50,900 50,950 \n"), std::string::npos) << joined;
    EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), 3);
    Undo_UndoStep(w_);
    ASSERT_EQ(lines(), before) << "one undo step gives the layer back";
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("CVD_DATA_REMOVAL_INIT");
    UiResponder_SetText(answer, 5001, "0.0001");
    UiResponder_SetCheck(answer, 5005, 0);
    UiResponder_SetCheck(answer, 5006, 1); // "Window Area to Process"
    UiResponder_Press(answer, 5009);
    Cmd_Start(w_, 608);
    ASSERT_EQ(UiResponder_Pending(), 0);
    UiResponder_AnswerBox("*", kIdOk); // the count of what was removed
    Cmd_DeliverEvent(w_, -kInch / 10, -kInch / 10, kCmdEventPoint);
    Cmd_DeliverEvent(w_, kInch / 5, kInch, kCmdEventPoint);
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventEnd);
    w_->interactive = 0;
    EXPECT_EQ(lines(), joined) << "the dialog path gives what the macro gave";
}

} // namespace
