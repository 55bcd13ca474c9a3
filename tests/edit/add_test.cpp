// The Add commands driven through the command road on the fixture design: the drawn shapes, point
// undo, polygons that would cross themselves, voids, filled ellipses, pin names and the placement
// of a part over flashes and a via.
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "dispatch/cmd_command.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "edit/add/add_tools.h"
#include "edit/edit_services.h"
#include "edit/select/edit_toolbar.h"
#include "polygons/poly_cfg.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/ui/headless/ui_responder.h"
#include "edit_road_fixture.h"

namespace {

class AddTest : public EditRoadTest {
protected:
    void registerCommands() override { Add_RegisterCommands(); }
    void prepare() override { w_->drawAttr->layer = d_.top; }

    void pt(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    Item* last() { return Item_Last(Dsn_Of(w_)->items); }
    int itemCount() { return Dsn_Of(w_)->items->count; }
    // A round stroke: the circle and arc commands refuse a square one.
    void roundStroke()
    {
        w_->drawAttr->width = 200;
        w_->drawAttr->fill = kFillRoundEnds;
    }
};

std::string points(const Item* item)
{
    std::string s;
    const SList* v = Item_GetVertices(item);
    for (const Vertex* p = Vtx_First(v); p; p = Vtx_Next(p))
        s += "(" + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
    return s;
}

TEST_F(AddTest, LineOfThreePicksWithARepeatedPickIsOneItemOfThreeVertices)
{
    Cmd_Start(w_, kAddCmdLine);
    pt(0, 0);
    pt(1000, 0);
    pt(1000, 0); // the same place again adds no vertex
    pt(1000, 1000);
    back();
    EXPECT_EQ(points(last()), "(0,0)(1000,0)(1000,1000)");
    pt(5000, 5000); // a new line starts
    pt(6000, 5000);
    end();
    EXPECT_EQ(points(last()), "(5000,5000)(6000,5000)");
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(AddTest, PointUndoWalksTheLineBackToItsFirstPointAndThenToNothing)
{
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdLine);
    pt(0, 0);
    pt(1000, 0);
    pt(2000, 0);
    EXPECT_EQ(w_->command->stepUndoOffered, 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo); // the list is freed, step 1 stays
    EXPECT_EQ(w_->command->step, 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    EXPECT_EQ(w_->command->step, 0);
    end();
    EXPECT_EQ(itemCount(), before);
}

TEST_F(AddTest, EachShapeIsOneUndoStep)
{
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdRectangle);
    pt(0, 0);
    pt(4000, 2000);
    pt(10000, 0);
    pt(12000, 2000);
    end();
    EXPECT_EQ(itemCount(), before + 2);
    EXPECT_EQ(points(last()), "(10000,0)(12000,0)(12000,2000)(10000,2000)(10000,0)");
    Undo_UndoStep(w_);
    EXPECT_EQ(itemCount(), before + 1);
    Undo_RedoStep(w_);
    EXPECT_EQ(itemCount(), before + 2);
}

struct ArcCase {
    const char* name;
    int32_t command;
    GeomPoint picks[3];
    int kind;
    // Left out by the rows that make no arc or circle.
    GeomPoint centre {};
    int32_t radius = 0;
    GeomPoint start {};
    GeomPoint end {};
};

class AddArcTest : public AddTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(AddArcTest, MakesTheShape)
{
    const ArcCase& c = GetParam();
    roundStroke();
    Cmd_Start(w_, c.command);
    for (const GeomPoint& p : c.picks)
        if (p.x || p.y)
            pt(p.x, p.y);
    end();
    Item* item = last();
    ASSERT_EQ(Item_GetKind(item), c.kind) << c.name;
    GeomPoint centre{}, start{}, stop{};
    int32_t r = 0;
    if (c.kind == kItemCircle) {
        Item_GetCircle(item, &centre, &r);
    } else if (c.kind == kItemArc) {
        Item_GetArc(item, &centre, &r, &start, &stop);
        EXPECT_EQ(item->fill & kFillFilled, 0) << "arcs are never filled";
    } else {
        EXPECT_EQ(points(item), "(2000,1000)(6000,1000)") << c.name;
        return;
    }
    EXPECT_EQ(centre.x, c.centre.x) << c.name;
    EXPECT_EQ(centre.y, c.centre.y) << c.name;
    EXPECT_EQ(r, c.radius) << c.name;
    if (c.kind == kItemArc) {
        EXPECT_EQ(start.x, c.start.x) << c.name;
        EXPECT_EQ(start.y, c.start.y) << c.name;
        EXPECT_EQ(stop.x, c.end.x) << c.name;
        EXPECT_EQ(stop.y, c.end.y) << c.name;
    }
}

// Picks at (0, 0) are left out of the rows, so no row picks the origin.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AddArcTest,
    ::testing::Values(
        ArcCase{"circle centre radius", kAddCmdCircle, {{3000, 3000}, {3000, 5000}}, kItemCircle, {3000, 3000}, 2000},
        ArcCase{"circle 3 points", kAddCmdCircle3, {{1000, 2000}, {5000, 2000}, {3000, 4000}}, kItemCircle,
                {3000, 2000}, 2000},
        // The end lies on the radius towards the third pick.
        ArcCase{"arc centre angle", kAddCmdArc, {{3000, 3000}, {5000, 3000}, {3000, 9000}}, kItemArc, {3000, 3000},
                2000, {5000, 3000}, {3000, 5000}},
        // Through the third pick below the chord: the picks are swapped to run counter-clockwise.
        ArcCase{"arc 3 points below", kAddCmdArc3, {{1000, 2000}, {5000, 2000}, {3000, 0}}, kItemArc, {3000, 2000},
                2000, {1000, 2000}, {5000, 2000}},
        ArcCase{"arc 3 points above", kAddCmdArc3, {{1000, 2000}, {5000, 2000}, {3000, 4000}}, kItemArc,
                {3000, 2000}, 2000, {5000, 2000}, {1000, 2000}},
        ArcCase{"arc 3 points in line: half circle", kAddCmdArc3, {{1000, 2000}, {5000, 2000}, {7000, 2000}},
                kItemArc, {3000, 2000}, 2000, {1000, 2000}, {5000, 2000}},
        ArcCase{"arc 2 points on a horizontal: a line", kAddCmdArc2, {{2000, 1000}, {6000, 1000}}, kItemLine},
        // Wider than high: the arc leaves the first pick horizontally, its centre above it.
        ArcCase{"arc 2 points", kAddCmdArc2, {{2000, 1000}, {6000, 3000}}, kItemArc, {2000, 6000}, 5000,
                {2000, 1000}, {6000, 3000}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(AddTest, CircleOnASquareStrokeDoesNotStart)
{
    w_->drawAttr->width = 200;
    w_->drawAttr->fill = 0;
    Cmd_Start(w_, kAddCmdCircle);
    EXPECT_EQ(w_->command->commandId, 0);
}

// A polygon whose outline would cross itself is refused with the check's message, never stored.
TEST_F(AddTest, SelfCrossingPolygonIsRefusedAndNotStored)
{
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdPolygon);
    for (GeomPoint p : {GeomPoint{0, 0}, {4000, 4000}, {4000, 0}, {0, 4000}})
        pt(p.x, p.y);
    end();
    EXPECT_EQ(itemCount(), before);
    Cmd_Start(w_, kAddCmdPolygon);
    for (GeomPoint p : {GeomPoint{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}})
        pt(p.x, p.y);
    end();
    ASSERT_EQ(itemCount(), before + 1);
    EXPECT_EQ(Item_GetKind(last()), kItemPolygon);
    EXPECT_EQ(last()->width, 0);
    EXPECT_EQ(last()->aperture, -1);
}

class AddVoidTest : public AddTest {
protected:
    Item* square()
    {
        Cmd_Start(w_, kAddCmdPolygon);
        for (GeomPoint p : {GeomPoint{200000, 200000}, {210000, 200000}, {210000, 210000}, {200000, 210000}})
            pt(p.x, p.y);
        end();
        return last();
    }
    void voidOf(std::initializer_list<GeomPoint> ring)
    {
        Cmd_Start(w_, kAddCmdVoidLine);
        pt(205000, 200000); // the polygon's edge
        for (GeomPoint p : ring)
            pt(p.x, p.y);
        back();
        end();
    }
};

TEST_F(AddVoidTest, VoidInsideIsAddedAndUndone)
{
    Item* polygon = square();
    ASSERT_EQ(Item_GetKind(polygon), kItemPolygon);
    voidOf({{202000, 202000}, {204000, 202000}, {204000, 204000}, {202000, 204000}});
    EXPECT_EQ(Item_GetPolyVoids(polygon, 0)->count, 1);
    Undo_UndoStep(w_);
    EXPECT_EQ(Item_GetPolyVoids(polygon, 0)->count, 0);
    Undo_RedoStep(w_);
    EXPECT_EQ(Item_GetPolyVoids(polygon, 0)->count, 1);
}

TEST_F(AddVoidTest, VoidPartlyOutsideIsRefused)
{
    Item* polygon = square();
    voidOf({{208000, 202000}, {214000, 202000}, {214000, 204000}, {208000, 204000}});
    EXPECT_EQ(Item_GetPolyVoids(polygon, 0)->count, 0);
}

TEST_F(AddVoidTest, OverlappingVoidsMerge)
{
    Item* polygon = square();
    voidOf({{202000, 202000}, {205000, 202000}, {205000, 205000}, {202000, 205000}});
    voidOf({{204000, 204000}, {207000, 204000}, {207000, 207000}, {204000, 207000}});
    EXPECT_EQ(Item_GetPolyVoids(polygon, 0)->count, 1);
}

TEST_F(AddTest, FilledEllipseOfWidth2000Height1000Step90HasFourCorners)
{
    Cmd_RunOp(w_, kOpSetEllipseSize, 2000, 1000, 90, 0, 0, nullptr);
    Cmd_Start(w_, kAddCmdEllipse);
    pt(10000, 10000);
    end();
    ASSERT_EQ(Item_GetKind(last()), kItemPolygon);
    const std::string ring = points(last());
    for (const char* corner : {"(11000,10000)", "(10000,10500)", "(9000,10000)", "(10000,9500)"})
        EXPECT_NE(ring.find(corner), std::string::npos) << ring;
}

TEST_F(AddTest, EllipseStepOutsideTheRangeUnsetsTheSize)
{
    for (int32_t step : {0, 91, -91})
        EXPECT_EQ(Add_SetFilledEllipseSize(w_, 2000, 1000, step), 0) << step;
    EXPECT_EQ(Add_SetFilledEllipseSize(w_, 2000, 1000, -90), 1);
    EXPECT_EQ(Add_SetFilledEllipseSize(w_, 0, 1000, 10), 0);
}

struct NameCase {
    const char* name;
    const char* next;
};

TEST(AddPinNames, AdvancingANameKeepsOrDropsItsSuffix)
{
    // The last: eight characters, cut to the seven the buffer holds.
    for (NameCase c : {NameCase{"12A", "13A"}, {"A1B", "A2"}, {"9", "10"}, {"B0", "B1"}, {"9999999", "1000000"}}) {
        char s[8];
        std::snprintf(s, sizeof s, "%s", c.name);
        EXPECT_EQ(Add_AdvanceName(s, sizeof s), 1);
        EXPECT_STREQ(s, c.next) << c.name;
    }
    char none[8] = "GND";
    EXPECT_EQ(Add_AdvanceName(none, sizeof none), 0);
    EXPECT_STREQ(none, "GND");
}

// A name without a digit used to loop forever when a pin had it: advancing changed nothing.
TEST(AddPinNames, UniqueNameOfANameWithoutDigitTerminates)
{
    PinList* pins = Pin_NewList();
    Pin a{}, b{};
    std::snprintf(a.name, sizeof a.name, "GND");
    std::snprintf(b.name, sizeof b.name, "GND0");
    a.next = &b;
    pins->first = &a;
    char name[8] = "GND";
    Add_UniquePinName(pins, name, sizeof name);
    EXPECT_STREQ(name, "GND1");
    pins->first = nullptr;
    Pin_FreeListHeader(pins);
}

TEST_F(AddTest, PinsOfANewPartAreNumberedFromOne)
{
    PartDef* part = Dsn_Of(w_)->editPart;
    ASSERT_NE(part, nullptr);
    w_->editorMode = kEditorPart;
    Add_SetPinType(w_, 1);
    Cmd_Start(w_, kAddCmdPin);
    pt(0, 0);
    pt(1000, 0);
    end();
    ASSERT_EQ(part->pins->count, 2);
    EXPECT_STREQ(part->pins->first->name, "1");
    EXPECT_STREQ(part->pins->first->next->name, "2");
    EXPECT_STREQ(w_->settings->pinName, "3");
    w_->editorMode = kEditorCam;
}

// A part with a pin numbered 1 or less proposes its first pin's name made unique: after pins "5"
// and "0", "6".
TEST_F(AddTest, PinNamesOfAPartWithLowPinsGoOnFromItsFirstPin)
{
    PartDef* part = Dsn_Of(w_)->editPart;
    ASSERT_NE(part, nullptr);
    ASSERT_NE(Pin_Create(w_, part->pins, nullptr, 0, 0, 1, 5, 0, "5"), nullptr);
    ASSERT_NE(Pin_Create(w_, part->pins, nullptr, 1000, 0, 1, 5, 0, "0"), nullptr);
    w_->editorMode = kEditorPart;
    Cmd_Start(w_, kAddCmdPin);
    EXPECT_STREQ(w_->settings->pinName, "6");
    end();
    w_->editorMode = kEditorCam;
}

// Two flashes of net gnd and a via of net sig under the pins of a new part: the pins take their
// apertures, padstack and nets, and the flashes and the via are gone.
TEST_F(AddTest, PartOverTwoFlashesAndAViaTakesThemOver)
{
    // With a D-code table (once another test registered the apertures) the flashes' D-code must be
    // defined to be taken over.
    if (DcodeTable* table = Dcode_TableOf(w_)) {
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        ASSERT_TRUE(ap->SetSizeX(1000));
        Undo_PushTag(w_, 0); // set up, not an edit
        EXPECT_EQ(Dcode_PutAt(table, 7, &ap), 1);
        Undo_PopTag(w_);
    }
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "TRI");
    Pin_Create(w_, part->pins, nullptr, -1000, 0, 1, 5, 0, "1");
    Pin_Create(w_, part->pins, nullptr, 1000, 0, 1, 5, 0, "2");
    Pin_Create(w_, part->pins, d_.viaPad, 0, 2000, 2, -1, 0, "3");
    NetNode* a = Node_Create(w_, d_.gnd->nodes, 299000, 300000, d_.top, 7, d_.gnd, 1);
    NetNode* b = Node_Create(w_, d_.gnd->nodes, 301000, 300000, d_.top, 7, d_.gnd, 1);
    Via* v = Pstk_AddVia(w_, d_.sig->vias, 300000, 302000, d_.viaPad, d_.sig);
    ASSERT_TRUE(a && b && v);
    const int nodesBefore = d_.gnd->nodes->count, viasBefore = d_.sig->vias->count;
    w_->interactive = 0;
    Cmd_RunOp(w_, kOpOpenLibItem, 2, 0, 0, 0, 0, "TRI");
    Cmd_Start(w_, kAddCmdComp);
    Cmd_RunOp(w_, kOpAddCompDevname, 0, 0, 0, 0, 0, "tri part");
    Cmd_RunOp(w_, kOpAddCompRefdes, 0, 0, 0, 0, 0, "U9");
    pt(300000, 300000);
    Cmd_RunOp(w_, kOpAddCompOk, 0, 0, 0, 0, 0, nullptr);
    end();
    PlacedComp* c = Comp_FindByRefdes(w_, Comp_DesignList(w_), "U9");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(Comp_GetDevname(w_, c), "tri_part");
    EXPECT_EQ(Comp_GetPosition(c).x, 300000);
    EXPECT_EQ(w_->command->commandId, 0);
    const Pin* p1 = Comp_GetPins(c)->first;
    EXPECT_EQ(p1->aperture, 7);
    EXPECT_EQ(p1->net, d_.gnd);
    EXPECT_EQ(p1->next->net, d_.gnd);
    EXPECT_EQ(p1->next->next->net, d_.sig);
    EXPECT_EQ(d_.gnd->nodes->count, nodesBefore - 2);
    EXPECT_EQ(d_.sig->vias->count, viasBefore - 1);
    // The designator is taken now: a second part with it is refused.
    EXPECT_EQ(Cmd_RunOp(w_, kOpAddCompRefdes, 0, 0, 0, 0, 0, "u9"), 0);
}

} // namespace

namespace {

// The pours' tool bar: the line angle for a drawn border, the area fill's settings button for an
// area fill, nothing of the two for a selected border; then the net label and the net list with
// the no-net and new-net entries, showing the pour's net.
struct PourBar {
    std::vector<int32_t> ids;
    int withChoices = -1;
    int fixed = -1;
    std::string name;
};
PourBar g_pourBar;

class AddPourBar : public AddTest {
protected:
    void prepare() override
    {
        AddTest::prepare();
        EditServices& s = Edit_Services();
        s.buildToolBar = [](Workspace*, const EditToolBarEntry* e, int n) {
            g_pourBar.ids.clear();
            for (int i = 0; i < n; ++i)
                g_pourBar.ids.push_back(e[i].kind == 0 ? e[i].id : -e[i].kind);
        };
        s.fillNetList = [](Workspace*, int withChoices, int fixed, const char* name) {
            g_pourBar.withChoices = withChoices;
            g_pourBar.fixed = fixed;
            g_pourBar.name = name ? name : "";
        };
    }
};

TEST_F(AddPourBar, EachPourModeShowsItsButtonThenTheNetList)
{
    const struct {
        const char* mode;
        std::vector<int32_t> ids;
    } rows[] = {
        {"DrawBorder", {-1, 1106, -1, 1123, 1122}},
        {"SelBorder", {-1, 1123, 1122}},
        {"AreaFill", {-1, 1196, -1, 1123, 1122}},
    };
    for (const auto& row : rows)
        for (int32_t command : {951, 952}) {
            g_pourBar = PourBar{};
            ASSERT_EQ(PolyCfg_SetAddType(w_, row.mode), 1);
            ASSERT_NE(Cmd_Start(w_, command), 0);
            EXPECT_EQ(g_pourBar.ids, row.ids) << row.mode << " " << command;
            EXPECT_EQ(g_pourBar.withChoices, 1);
            EXPECT_EQ(g_pourBar.fixed, 0) << "the no-net entry";
            end();
        }
    ASSERT_EQ(AddWire_SetNetText(w_, "GND"), 1);
    g_pourBar = PourBar{};
    ASSERT_NE(Cmd_Start(w_, 952), 0);
    EXPECT_EQ(g_pourBar.name, "GND") << "the net the pour joins";
    end();
}

} // namespace
