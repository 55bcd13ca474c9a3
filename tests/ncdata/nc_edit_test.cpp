// NC elements and points under the edit commands: exact results of each transform per element
// type, arcs that keep their curve under a mirror, and undo and redo that give back equal records.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_design_fixture.h"
#include "journal/undo_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_mill_tab.h"
#include "support/undo_round_trip.h"

namespace {

// Writes an element as one line of text, so that two states can be compared as strings and a
// failure shows the whole record. A point starts with its kind number: in the mill path of these
// tests 5 is the plunge, 2 the arc, 0 the vertex and 4 the extract, and a drill hit is 1.
std::string dumpElement(const NcElement* e)
{
    const int32_t* b = e->values.body;
    std::string out = "type " + std::to_string(e->type) + " tool " + std::to_string(e->tool) + " body";
    for (int i = 0; i < 5; ++i)
        out += " " + std::to_string(b[i]);
    int count = 0;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next, ++count) {
        out += " (" + std::to_string(p->kind) + " " + std::to_string(p->x) + "," + std::to_string(p->y);
        // Centre and direction are written for the arc kinds only; for other kinds a change in
        // those fields does not show in the text.
        if (p->kind == kNcArc || p->kind == kNcPlungeArc)
            out += " c " + std::to_string(p->cx) + "," + std::to_string(p->cy) + (p->clockwise ? " cw" : " ccw");
        if (p->tab)
            out += " tab " + std::to_string(p->tab);
        out += ")";
    }
    // The points are counted by walking the links and compared with the list's own count, so an
    // edit that links a point without counting it, or the reverse, changes the text even when all
    // positions are right.
    return count == e->points->count ? out : out + " bad-count";
}

// One line per element in list order, with the same check of the list's count, so a change of
// order or a stale count shows up as well.
std::string dumpList(const SList* list)
{
    std::string out;
    int count = 0;
    for (const NcElement* e = Nc_FirstElement(list); e; e = e->next, ++count)
        out += dumpElement(e) + "\n";
    return count == list->count ? out : out + "bad-count\n";
}

// Holds layer 5 with tool 1 of size 254000 and tool 2 of size 508000. The journal starts after the
// layer and table exist, so they belong to its starting point and what a test adds later is
// recorded on top.
class NcEditTest : public NcJournalTest<> {
protected:
    void SetUp() override
    {
        NcJournalTest::SetUp();
        layer_ = NcTest_AddNcLayer(w_, 5, {254000, 508000});
        startJournal();
    }
    // Puts the transform into the view's edit state, for the edit commands that are given only a
    // command number. NcEd_TransformElementBy takes its transform as an argument and needs no such
    // call.
    void setXform(const NcXform& t)
    {
        WsEditState& s = w_->view->editState;
        s.offsetX = t.offsetX, s.offsetY = t.offsetY, s.centreX = t.centreX, s.centreY = t.centreY;
        s.angle = t.angle, s.mirror = t.mirror;
    }
    // A mill path: plunge, a counter-clockwise quarter arc about (1000, 0), a vertex and the extract.
    NcElement* addMillPath()
    {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 1, 0));
        Nc_AddPoint(e, kNcPlunge, 0, 0);
        // The arc repeats the plunge position as its start and holds the centre; its end is the
        // position of the next point, so moving that vertex changes the arc too.
        Nc_AddArcPoint(e, 0, 0, 1000, 0, 0);
        Nc_AddPoint(e, kNcPoint, 1000, 1000);
        Nc_AddPoint(e, kNcExtract, 2000, 1000);
        return e;
    }
    NcElement* addDrill()
    {
        // The hits lie on opposite sides of x = 0, so a wrong sign in a turn or a mirror shows in
        // the results.
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 2, 0));
        Nc_AddPoint(e, kNcHit, 100, 200);
        Nc_AddPoint(e, kNcHit, -300, 400);
        return e;
    }

    Layer* layer_ = nullptr;
};

// One row of the transform table: the element type to build, the transform to apply and the exact
// text dumpElement must give afterwards.
struct XformCase {
    const char* name;
    int32_t type;
    NcXform t;
    const char* expected;
};

// GoogleTest finds this overload by its name and argument type and prints the row's name in
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const XformCase& c, std::ostream* out) { *out << c.name; }

// Move (offset), quarter turn about the origin, both mirrors about a centre, a half turn about a
// centre; every element type with the parts of it that carry positions.
const NcXform kMove{100, -50, 0, 0, 0.0, 0};
// Takes (x, y) to (-y, x): the hit (100, 200) goes to (-200, 100).
const NcXform kTurn90{0, 0, 0, 0, 90.0, 0};
// Mirror 1 changes y about the centre's y and leaves x alone: y becomes 2 * 500 - y, so 20 goes to
// 980. Mirror 2 below does the same to x.
const NcXform kMirrorY{0, 0, 0, 500, 0.0, 1};
const NcXform kMirrorX{0, 0, 500, 0, 0.0, 2};
// Both coordinates become 2000 minus themselves, so (10, 20) goes to (1990, 1980).
const NcXform kTurn180{0, 0, 1000, 1000, 180.0, 0};

// The five body values depend on the type. A slot has two positions in the first four, and both
// move; a circle, a stop or a message has one position in the first two, and the rest stay.
// Drilled text turned by 90 degrees also gets 1 in its third value. Turned by 45 degrees, (10, 20)
// goes to (-7.07, 21.21), stored as (-7, 21), and the third value stays 0.
const XformCase kCases[] = {
    {"mill_path_move", kNcMillPath, kMove,
     "type 1 tool 1 body 0 0 0 0 0 (5 100,-50) (2 100,-50 c 1100,-50 ccw) (0 1100,950) (4 2100,950)"},
    {"mill_path_turn90", kNcMillPath, kTurn90,
     "type 1 tool 1 body 0 0 0 0 0 (5 0,0) (2 0,0 c 0,1000 ccw) (0 -1000,1000) (4 -1000,2000)"},
    {"mill_path_mirror_y_flips_arc", kNcMillPath, kMirrorY,
     "type 1 tool 1 body 0 0 0 0 0 (5 0,1000) (2 0,1000 c 1000,1000 cw) (0 1000,0) (4 2000,0)"},
    {"mill_path_mirror_x_flips_arc", kNcMillPath, kMirrorX,
     "type 1 tool 1 body 0 0 0 0 0 (5 1000,0) (2 1000,0 c 0,0 cw) (0 0,1000) (4 -1000,1000)"},
    {"mill_path_turn180", kNcMillPath, kTurn180,
     "type 1 tool 1 body 0 0 0 0 0 (5 2000,2000) (2 2000,2000 c 1000,2000 ccw) (0 1000,1000) (4 0,1000)"},
    {"drill_turn90", kNcPlatedDrill, kTurn90, "type 2 tool 2 body 0 0 0 0 0 (1 -200,100) (1 -400,-300)"},
    {"drill_mirror_x", kNcPlatedDrill, kMirrorX, "type 2 tool 2 body 0 0 0 0 0 (1 900,200) (1 1300,400)"},
    {"slot_turn90", kNcDrillSlot, kTurn90, "type 6 tool 2 body -20 10 -40 30 0"},
    {"slot_mirror_y", kNcMillSlot, kMirrorY, "type 5 tool 2 body 10 980 30 960 0"},
    {"circle_move_keeps_radius_and_direction", kNcMillCircle, kMove, "type 7 tool 2 body 110 -30 500 1 1"},
    {"circle_mirror_x_moves_centre", kNcDrillCircle, kMirrorX, "type 8 tool 2 body 990 20 500 1 1"},
    {"optional_stop_turn180", kNcOptionalStop, kTurn180, "type 9 tool 2 body 1990 1980 30 40 0"},
    {"message_mirror_y", kNcOperatorMessage, kMirrorY, "type 10 tool 2 body 10 980 30 40 0"},
    {"drilled_text_move", kNcDrilledText, kMove, "type 4 tool 2 body 110 -30 0 0 0"},
    {"drilled_text_turn90_turns_upright", kNcDrilledText, kTurn90, "type 4 tool 2 body -20 10 1 0 0"},
    {"drilled_text_turn45_moves_position_only", kNcDrilledText, NcXform{0, 0, 0, 0, 45.0, 0},
     "type 4 tool 2 body -7 21 0 0 0"},
    {"drilled_text_mirror_is_not_mirrored", kNcDrilledText, kMirrorY, "type 4 tool 2 body 10 980 0 0 0"},
};

class NcEditTransform : public NcEditTest, public testing::WithParamInterface<XformCase> {};

TEST_P(NcEditTransform, GivesExactPositions)
{
    const XformCase& c = GetParam();
    NcElement* e = nullptr;
    if (c.type == kNcMillPath) {
        e = addMillPath();
    } else if (c.type == kNcPlatedDrill) {
        e = addDrill();
    } else {
        // These types keep their data in the body and need no points; the values 10 to 40 all
        // differ, so swapped or mixed-up coordinates are noticed.
        e = Nc_AppendElement(layer_, Nc_NewElement(c.type, 2, 0));
        int32_t* b = e->values.body;
        b[0] = 10, b[1] = 20, b[2] = 30, b[3] = 40;
        if (c.type == kNcMillCircle || c.type == kNcDrillCircle)
            b[2] = 500, b[3] = 1, b[4] = 1;
        // The third value must start at 0, because the quarter turn is recognised by its becoming
        // 1.
        if (c.type == kNcDrilledText)
            b[2] = 0, b[3] = 0;
    }
    NcEd_TransformElementBy(w_, layer_, e, c.t);
    EXPECT_EQ(dumpElement(e), c.expected);
}

// The row's name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(NcData, NcEditTransform, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<XformCase>& info) { return std::string(info.param.name); });

// The arc after a mirror is the same curve mirrored: its midpoint lands on the mirrored midpoint.
TEST_F(NcEditTest, MirroredArcKeepsItsCurve)
{
    NcElement* e = addMillPath();
    NcEd_TransformElementBy(w_, layer_, e, kMirrorY);
    GeomPoint start{}, end{}, centre{};
    // The plunge comes first, so the arc is the second point. The ends are reported in
    // counter-clockwise order whatever the stored direction, so for a clockwise arc they come back
    // swapped.
    ASSERT_TRUE(Nc_GetArcGeometry(Nc_GetElementFirstPoint(e)->next, &start, &end, &centre));
    // Mirrored about y = 500 the arc runs clockwise from (0,1000) to (1000,0) about (1000,1000),
    // which read counter-clockwise is from (1000,0) to (0,1000).
    EXPECT_EQ(start.x, 1000);
    EXPECT_EQ(start.y, 0);
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.y, 1000);
}

// Only one tab is made here, so the twin found afterwards was added by the mirror. The point's tab
// number is rewritten to the twin's, while the first tab keeps its own number.
TEST_F(NcEditTest, MirrorGivesTabsTheirOppositeSideTwin)
{
    SList* tabs = MillTab_List(w_);
    MillTab* left = MillTab_New(w_, tabs, 254000, 0, "T");
    ASSERT_NE(left, nullptr);
    NcElement* e = addMillPath();
    NcPoint* tab = Nc_AddPoint(e, kNcTab, 1500, 1000);
    tab->tab = left->number;
    NcEd_TransformElementBy(w_, layer_, e, kMirrorY);
    const MillTab* twin = MillTab_Find(tabs, tab->tab);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->number, left->number);
    EXPECT_EQ(twin->side, 1);
    EXPECT_STREQ(twin->name, "T_OppSide");
}

// One edit to undo and redo. The function gets the layer and finds its element when it runs, since
// the table is filled before any fixture has built one.
struct EditCase {
    const char* name;
    std::function<void(NcEditTest&, Workspace*, Layer*)> run;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// Counts from 0 and gives null when the list is shorter than asked. The rows below rely on the
// order in which the undo test appends: 0 is the mill path, 1 the drill path and 2 the slot.
NcElement* nth(Layer* layer, int n)
{
    NcElement* e = Nc_FirstElement(layer->ncElements);
    while (e && n-- > 0)
        e = e->next;
    return e;
}

class NcEditUndo : public NcEditTest, public testing::WithParamInterface<EditCase> {};

// The last argument is the command number: 2 moves, 3 copies, 4 deletes, 5 rotates and 6 mirrors,
// while the slot row moves with 15. The amounts come from the edit state, which the test has to
// set before the row runs.
const EditCase kEdits[] = {
    {"rotate_mill_path_by_37_degrees", [](NcEditTest&, Workspace* w, Layer* l) { NcEd_EditElement(w, l, nth(l, 0), 5); }},
    {"mirror_mill_path", [](NcEditTest&, Workspace* w, Layer* l) { NcEd_EditElement(w, l, nth(l, 0), 6); }},
    {"move_drill_path", [](NcEditTest&, Workspace* w, Layer* l) { NcEd_EditElement(w, l, nth(l, 1), 2); }},
    {"move_slot", [](NcEditTest&, Workspace* w, Layer* l) { NcEd_EditElement(w, l, nth(l, 2), 15); }},
    {"copy_mill_path", [](NcEditTest&, Workspace* w, Layer* l) { NcEd_EditElement(w, l, nth(l, 0), 3); }},
    {"delete_drill_path", [](NcEditTest&, Workspace* w, Layer* l) { NcEd_EditElement(w, l, nth(l, 1), 4); }},
    {"rotate_one_hit", [](NcEditTest&, Workspace* w, Layer* l) {
         NcEd_EditPoint(w, l, nth(l, 1), Nc_GetElementFirstPoint(nth(l, 1)), 5);
     }},
    {"copy_one_hit", [](NcEditTest&, Workspace* w, Layer* l) {
         NcEd_EditPoint(w, l, nth(l, 1), Nc_GetElementFirstPoint(nth(l, 1)), 3);
     }},
    {"delete_one_hit", [](NcEditTest&, Workspace* w, Layer* l) {
         NcEd_EditPoint(w, l, nth(l, 1), Nc_GetElementFirstPoint(nth(l, 1))->next, 4);
     }},
};

TEST_P(NcEditUndo, UndoAndRedoRestoreEqualRecords)
{
    addMillPath();
    addDrill();
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillSlot, 2, 0));
    // Sets the x of the slot's second position, so the slot has a length.
    slot->values.body[2] = 100000;
    // A turn by 37 degrees rounds to whole units, so turning back by the same angle need not give
    // the old numbers; equal records after an undo call for the old values themselves.
    setXform(NcXform{333, -77, 1234, 567, 37.0, 0});
    // The row's name selects the transform: a mirror row whose name lacks the word would run with
    // the 37 degree turn and no mirror set.
    if (std::string(GetParam().name).find("mirror") != std::string::npos)
        setXform(NcXform{0, 0, 1234, 567, 0.0, 2});
    // The dump is passed as a function so that it can be taken again at each stage. It starts from
    // the layer's list each time, because a deleted or restored element may not be at its old
    // address.
    Undo_ExpectRoundTrip(w_, [&] { return dumpList(layer_->ncElements); }, [&] { GetParam().run(*this, w_, layer_); });
}

INSTANTIATE_TEST_SUITE_P(NcData, NcEditUndo, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(NcEditTest, PointsOtherThanHitsAndTabsAreNotEdited)
{
    NcElement* e = addMillPath();
    // The first point is the plunge. A refused edit returns null, for a point of the wrong kind as
    // well as for command number 1 on a whole element.
    EXPECT_EQ(NcEd_EditPoint(w_, layer_, e, Nc_GetElementFirstPoint(e), 2), nullptr);
    EXPECT_EQ(NcEd_EditElement(w_, layer_, e, 1), nullptr);
}

// Copying onto another NC layer with its own table: the hit keeps its size through a tool of the
// target table (added there); an element whose tool the source table lacks is not copied.
TEST_F(NcEditTest, CopyToAnotherLayerKeepsTheToolSize)
{
    Layer* target = Layer_GetOrCreate(w_->layers, 6);
    Layer_SetType(target, kLayerTypeNc);
    target->ncTable = Nc_NewToolTable(w_, 2);
    target->ncTable->type = kNcTypeEither;
    Nc_AddTool(target->ncTable, 1, 508000); // the target's tool 1 has the size of the source's tool 2
    // With the same type on all the tools, only their sizes are left to tell them apart.
    Nc_FindTool(layer_->ncTable, 1)->type = kNcTypeDrill;
    Nc_FindTool(layer_->ncTable, 2)->type = kNcTypeDrill;
    Nc_FindTool(target->ncTable, 1)->type = kNcTypeDrill;
    NcElement* drill = addDrill(); // tool 2, 508000
    NcElement* small = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(small, kNcHit, 5, 5);
    // Tool 2 of the source arrives as tool 1, so the number follows the size: keeping 2 would name
    // a tool the target's table does not have.
    NcElement* copy = NcEd_CopyElementToLayer(w_, layer_, drill, target, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tool, 1);
    NcElement* into = nullptr;
    // The 1 asks for a move where the 0 above asks for a copy. Size 254000 is not in the target's
    // table yet, so a tool is added, and the element that received the hit comes back through the
    // last argument.
    NcPoint* hit = NcEd_CopyPointToLayer(w_, layer_, small, Nc_GetElementFirstPoint(small), target, 1, &into);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(Nc_GetLayerToolSize(target, into->tool), 254000);
    EXPECT_EQ(Nc_GetElementFirstPoint(small), nullptr) << "the move took the hit away";
    // Tool 9 is not in the source's table, so there is no size to look for in the target, and the
    // result is null.
    NcElement* orphan = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 9, 0));
    EXPECT_EQ(NcEd_CopyElementToLayer(w_, layer_, orphan, target, 0), nullptr);
}

} // namespace
