// Build Part and Quick Part over picked pads and vias: the pin names a row of picks gets, the
// definition made from them, and Quick Part's pattern names.
#include <cstdio>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "shell/app_part_build.h"
#include "shell/app_pin_labels.h"
#include "shell/internal/app_part_build_cmd.h"
#include "shell/internal/app_shell_state.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "core/msg_catalog.h"
#include "support/test_paths.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

struct PinNameCase {
    const char* name;
    const char* build; // Build Part's next name
    const char* quick; // Quick Part's
};

class PinNameTest : public testing::TestWithParam<PinNameCase> {};

TEST_P(PinNameTest, NextPinName)
{
    char build[8];
    char quick[8];
    Str_CopyN(build, GetParam().name, sizeof build);
    Str_CopyN(quick, GetParam().name, sizeof quick);
    BPart_NextPinName(build, sizeof build);
    QPart_NextPinName(quick, sizeof quick);
    EXPECT_STREQ(build, GetParam().build);
    EXPECT_STREQ(quick, GetParam().quick);
}

INSTANTIATE_TEST_SUITE_P(Names, PinNameTest, testing::Values(
    PinNameCase{"1",       "2",       "2"},
    PinNameCase{"9",       "10",      "10"},
    PinNameCase{"9A",      "10A",     "10"},
    PinNameCase{"A9B",     "A10",     "A10"},
    PinNameCase{"A19",     "A20",     "A20"},
    PinNameCase{"AB",      "AB",      "AB"},
    PinNameCase{"",        "",        ""},
    PinNameCase{"9999999", "9999999", "9999999"})); // the next name would not fit: it stays

class PartBuildTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        Undo_PushTag(w_, 0);
        top_ = Layer_GetOrCreateTyped(w_->layers, 0, 0);
        Layer_GetOrCreateTyped(w_->layers, 3, 0);
        lib_ = Dsn_Of(w_)->partLibs[0];
    }
    void TearDown() override
    {
        PinLbl_FreeAll(w_);
        Undo_PopTag(w_);
        ShellWindowTest::TearDown();
    }
    // A row of pads 1000 apart along x from (10000, 5000).
    void padRow(int count)
    {
        for (int i = 0; i < count; ++i)
            Node_AddBare(Dsn_Of(w_)->freeNodes, 10000 + 1000 * i, 5000, top_, 0);
    }
    std::string pins(const PartDef* part)
    {
        std::string s;
        for (const Pin* p = part->pins->first; p; p = p->next)
            s += std::string(p->name) + "@" + std::to_string(p->x) + "," + std::to_string(p->y) + " ";
        return s;
    }
    // Picks as the command does: the first pin, then each later pick names the row before it.
    void pick(std::vector<GeomPoint> points, char* name, bool autoIncrement = true)
    {
        GeomPoint previous{};
        for (size_t i = 0; i < points.size(); ++i) {
            GeomPoint at{};
            if (!BPart_PickPin(w_, points[i].x, points[i].y, 300, nullptr, &at))
                continue;
            if (i > 0 && autoIncrement)
                BPart_NameRow(w_, previous, at, 300, name, 8, BPart_NextPinName);
            BPart_PickPin(w_, points[i].x, points[i].y, 300, name, &at);
            BPart_NextPinName(name, 8);
            previous = at;
        }
    }
    Layer* top_ = nullptr;
    PartLib* lib_ = nullptr;
};

// Pin 1, then a pad five pads along: the four between are 2 to 5 and the picked one 6.
TEST_F(PartBuildTest, RowBetweenTwoPicksIsNumberedInOrder)
{
    padRow(6);
    char name[8] = "1";
    pick({{10000, 5000}, {15100, 5050}}, name);
    SList* outline = Node_NewList();
    DrawAttr attr{top_, 0, 0, 100};
    SList* v = Node_NewList();
    Vtx_Append(v, 9000, 4000, 0);
    Vtx_Append(v, 16000, 4000, 0);
    Item_CreateLine(w_, outline, v, &attr, nullptr, 0);
    PartDef* part = BPart_Build(w_, "  ROW6 ", GeomPoint{10000, 5000}, outline);
    Item_FreeAll(outline);
    Node_FreeListHeader(outline);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->name, "ROW6");
    EXPECT_EQ(pins(part), "1@0,0 2@1000,0 3@2000,0 4@3000,0 5@4000,0 6@5000,0 ");
    const Item* line = Item_First(part->graphics);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Vtx_First(line->line.vertices)->x, -1000) << "the outline moved by the anchor";
    EXPECT_EQ(BPart_Build(w_, "ROW6", GeomPoint{}, nullptr), nullptr) << "a name the library holds";
    EXPECT_EQ(BPart_Build(w_, "  ", GeomPoint{}, nullptr), nullptr);
}

TEST_F(PartBuildTest, PickingTheSamePadTwiceRenamesItAndYieldsOnePin)
{
    padRow(2);
    char name[8] = "1";
    pick({{10000, 5000}, {10000, 5000}}, name, false);
    EXPECT_EQ(PinLbl_Count(w_), 1);
    EXPECT_STREQ(PinLbl_First(w_)->text, "2");
    EXPECT_EQ(BPart_PickPin(w_, 50000, 50000, 300, "9", nullptr), 0) << "nothing in range";
}

TEST_F(PartBuildTest, QuickPartPatternNamesCountUp)
{
    Via vias[14];
    for (int i = 0; i < 14; ++i) {
        vias[i] = Via{1000 * i, 0, 0, 0, 0, nullptr, nullptr, nullptr};
        char pin[12];
        std::snprintf(pin, sizeof pin, "%d", i + 1);
        PinLbl_Set(w_, kPinLblVia, &vias[i], nullptr, pin);
    }
    char name[kPartNameSize];
    QPart_DefaultPatternName(w_, 1, name, sizeof name);
    EXPECT_STREQ(name, "14thru.1");
    PartDef* first = QPart_NewPattern(w_, name, GeomPoint{0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pins->count, 14);
    EXPECT_EQ(first->pins->first->kind, 2);
    EXPECT_EQ(PinLbl_Count(w_), 0) << "the labels are used up";
    for (int i = 0; i < 14; ++i)
        PinLbl_Set(w_, kPinLblVia, &vias[i], nullptr, "x");
    QPart_DefaultPatternName(w_, 1, name, sizeof name);
    EXPECT_STREQ(name, "14thru.2");
    PinLbl_FreeAll(w_);
    QPart_DefaultPatternName(w_, 0, name, sizeof name);
    EXPECT_STREQ(name, "0smt.1");
}

// The interactive commands on the road: Build Part's pin step and dialogs, Quick Part's placement
// and turn. Pads are 1000 units apart, rows 100000; the snap range is the 2 mil least (no sized
// view).
class PartCommandTest : public PartBuildTest {
protected:
    void SetUp() override
    {
        PartBuildTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        BPart_Register();
        QPart_Register();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Cmd_Start(w_, 0);
        Cmd_ResetHandlers();
        PartBuildTest::TearDown();
    }
    void pt(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    bool boxSays(const std::string& text)
    {
        for (const std::string& box : UiResponder_Boxes())
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// Pads on the bottom layer: the naming dialog opens with Bottom Side checked, a taken name keeps it
// open, and the part is stored mirrored with every pin on side 0.
TEST_F(PartCommandTest, BuildPartDialogsNameABottomPart)
{
    Layer* bottom = Layer_FindByType(w_->layers, 3);
    for (int i = 0; i < 3; ++i)
        Node_AddBare(Dsn_Of(w_)->freeNodes, 10000 + 1000 * i, 5000, bottom, 0);
    Part_Add(lib_, "TAKEN");
    w_->interactive = 0;
    Cmd_Start(w_, 655);
    ASSERT_TRUE(BPart_IsRunning(w_));
    Cmd_RunOp(w_, 10062, 3, 0, 0, 0, 0, nullptr); // straight to the pin step
    pt(10000, 5000);
    pt(12000, 5000);
    EXPECT_EQ(PinLbl_Count(w_), 3);
    w_->interactive = 1;
    UiResponder_Press(UiResponder_AnswerDialog("CREATE_PART1"), 1100);
    const int create = UiResponder_AnswerDialog("CREATE_PART_DLG");
    UiResponder_SetText(create, 1000, "TAKEN");
    UiResponder_Press(create, 1998);
    UiResponder_SetText(create, 1000, "  BOT ");
    UiResponder_Press(create, 1998);
    back();
    w_->interactive = 0;
    EXPECT_TRUE(boxSays("holds a part of this name already"));
    const PartDef* part = Part_Find(lib_, "BOT");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(pins(part), "1@0,0 2@-1000,0 3@-2000,0 ") << "mirrored about the y axis";
    for (const Pin* p = part->pins->first; p; p = p->next)
        EXPECT_EQ(p->side, 0);
    EXPECT_FALSE(BPart_IsRunning(w_)) << "the build ends the command";
    EXPECT_EQ(PinLbl_Count(w_), 0);
}

// "part_build@" with a name the library holds makes nothing and still ends the command; Cancel
// in the control dialog ends it without a part.
TEST_F(PartCommandTest, BuildWithATakenNameMakesNothing)
{
    padRow(2);
    Part_Add(lib_, "ROW");
    w_->interactive = 0;
    for (const char* op : {"build", "cancel"}) {
        Cmd_Start(w_, 655);
        Cmd_RunOp(w_, 10062, 3, 0, 0, 0, 0, nullptr);
        pt(10000, 5000);
        pt(11000, 5000);
        Cmd_RunOp(w_, 10117, 0, 0, 0, 0, 0, "ROW");
        Cmd_RunOp(w_, std::string(op) == "build" ? 10120 : 10121, 0, 0, 0, 0, 0, nullptr);
        EXPECT_FALSE(BPart_IsRunning(w_)) << op;
        int parts = 0;
        for (const PartDef* p = lib_->first; p; p = p->next)
            parts += std::string(p->name) == "ROW";
        EXPECT_EQ(parts, 1) << op;
        EXPECT_EQ(lib_->first->pins->count, 0) << op;
    }
}

TEST_F(PartCommandTest, CommandsRefuseADesignWithoutATopPadLayer)
{
    Layer_SetType(Layer_FindByType(w_->layers, 0), 5);
    for (int32_t id : {655, 660}) {
        Cmd_Start(w_, id);
        EXPECT_TRUE(boxSays("no top pad layer")) << id;
        UiResponder_Clear();
    }
    EXPECT_FALSE(BPart_IsRunning(w_));
}

// Quick Part: a pattern of three pads, placed where a pad lies under its first pin; a pick beside
// every pad places nothing and says so; four turns of 90 degrees come back to 0.
TEST_F(PartCommandTest, QuickPartPlacesThePatternOnlyOnPads)
{
    padRow(3);
    for (int i = 0; i < 3; ++i)
        Node_AddBare(Dsn_Of(w_)->freeNodes, 10000 + 1000 * i, 105000, top_, 0);
    w_->interactive = 0;
    Cmd_Start(w_, 660);
    pt(10000, 5000);
    pt(12000, 5000);
    EXPECT_EQ(PinLbl_Count(w_), 3);
    Cmd_RunOp(w_, 10442, 0, 0, 0, 0, 0, "3smt.1");
    Cmd_RunOp(w_, 10443, 0, 0, 0, 0, 0, "3smt.1");
    EXPECT_EQ(pins(Part_Find(lib_, "3smt.1")), "1@0,0 2@1000,0 3@2000,0 ");
    EXPECT_EQ(Cmd_RunOp(w_, 10445, 90000, 90000, 0, 0, 0, "U1"), 0) << "nothing under the pick";
    EXPECT_TRUE(boxSays("No pad or via"));
    EXPECT_EQ(Comp_DesignList(w_)->head, nullptr);
    EXPECT_EQ(Cmd_RunOp(w_, 10445, 10010, 105010, 0, 0, 0, "U1"), 1);
    ASSERT_NE(Comp_DesignList(w_)->head, nullptr);
    EXPECT_EQ(Comp_DesignList(w_)->head->x, 10000);
    EXPECT_EQ(Comp_DesignList(w_)->head->y, 105000);
    // Rename Pin Pattern: Enter renames the selected (current) entry, OK renames the part.
    const int rename = UiResponder_AnswerDialog("QPART_RENAME_PATTERN_DLG");
    UiResponder_SetText(rename, 2001, "TRIO");
    UiResponder_Press(rename, 1);
    UiResponder_Press(rename, 1998);
    w_->interactive = 1;
    QPart_RenamePatternDialog(w_);
    w_->interactive = 0;
    EXPECT_EQ(Part_Find(lib_, "3smt.1"), nullptr);
    EXPECT_NE(Part_Find(lib_, "TRIO"), nullptr);
    EXPECT_STREQ(app_shell::Of(w_).quickPart.pattern, "TRIO");
    w_->view->angles[1] = 90;
    for (int i = 0; i < 4; ++i)
        Cmd_RunOp(w_, 10448, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(app_shell::Of(w_).quickPart.rotation, 0);
    Cmd_RunOp(w_, 10448, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(app_shell::Of(w_).quickPart.rotation, 90);
}

// Quick Part patterns as a user picks them: whole rows at a time, a later pick naming the pads on
// the row from the previous one. The pins come out in the order and with the names the rows give;
// placed on a copy of the pads 400 mil higher, every pin of the component lies on a pad.
constexpr int32_t kPitch = 127000; // 10 mil, well beyond the 2 mil row tolerance

struct PatternStep {
    const char* pinName; // set the next pin name first; null: keep it
    int32_t x, y;        // then pick, in pitches
};

struct PatternCase {
    const char* name;
    std::vector<GeomPoint> pads; // in pitches
    std::vector<PatternStep> picks;
    const char* pins; // "name@x,y " in pitches, relative to the first pick
};

class QuickPartPatternTest : public PartCommandTest, public testing::WithParamInterface<PatternCase> {
protected:
    void padsAt(const std::vector<GeomPoint>& pads, int32_t dy)
    {
        for (const GeomPoint& p : pads)
            Node_AddBare(Dsn_Of(w_)->freeNodes, p.x * kPitch, p.y * kPitch + dy, top_, 0);
    }
    bool padAt(const GeomPoint& p)
    {
        for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
            if (n->x == p.x && n->y == p.y)
                return true;
        return false;
    }
    std::string pitchPins(const PartDef* part)
    {
        std::string s;
        for (const Pin* p = part->pins->first; p; p = p->next)
            s += std::string(p->name) + "@" + std::to_string(p->x / kPitch) + "," + std::to_string(p->y / kPitch) + " ";
        return s;
    }
};

TEST_P(QuickPartPatternTest, RowsOfPicksNumberThePatternAndItPlacesOnMatchingPads)
{
    const PatternCase& c = GetParam();
    constexpr int32_t kCopy = 40 * kPitch;
    padsAt(c.pads, 0);
    padsAt(c.pads, kCopy);
    w_->interactive = 0;
    Cmd_Start(w_, 660);
    for (const PatternStep& step : c.picks) {
        if (step.pinName)
            Cmd_RunOp(w_, 10446, 0, 0, 0, 0, 0, step.pinName);
        pt(step.x * kPitch, step.y * kPitch);
    }
    Cmd_RunOp(w_, 10442, 0, 0, 0, 0, 0, c.name);
    Cmd_RunOp(w_, 10443, 0, 0, 0, 0, 0, c.name);
    const PartDef* part = Part_Find(lib_, c.name);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(pitchPins(part), c.pins);
    const GeomPoint first{c.picks[0].x * kPitch, c.picks[0].y * kPitch + kCopy};
    ASSERT_EQ(Cmd_RunOp(w_, 10445, first.x, first.y, 0, 0, 0, "U7"), 1);
    const PlacedComp* placed = Comp_DesignList(w_)->head;
    ASSERT_NE(placed, nullptr);
    EXPECT_STREQ(Comp_GetRefdes(w_, placed), "U7");
    EXPECT_EQ(placed->x, first.x);
    EXPECT_EQ(placed->y, first.y);
    int onPads = 0;
    for (const Pin* pin = Comp_GetPins(placed)->first; pin; pin = pin->next) {
        GeomPoint at{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(placed, &at);
        onPads += padAt(at) ? 1 : 0;
    }
    EXPECT_EQ(onPads, int(c.pads.size()));
}

INSTANTIATE_TEST_SUITE_P(Patterns, QuickPartPatternTest,
    testing::Values(
        // Dual row: pin 1 to 4 along the bottom, 5 to 8 back along the top.
        PatternCase{"DIP8",
                    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 3}, {1, 3}, {2, 3}, {3, 3}},
                    {{nullptr, 0, 0}, {nullptr, 3, 0}, {nullptr, 3, 3}, {nullptr, 0, 3}},
                    "1@0,0 2@1,0 3@2,0 4@3,0 5@3,3 6@2,3 7@1,3 8@0,3 "},
        // Quad: three pads a side, counter-clockwise from the bottom left.
        PatternCase{"QUAD12",
                    {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {4, 2}, {4, 3}, {3, 4}, {2, 4}, {1, 4}, {0, 3}, {0, 2}, {0, 1}},
                    {{nullptr, 1, 0}, {nullptr, 3, 0}, {nullptr, 4, 1}, {nullptr, 4, 3},
                     {nullptr, 3, 4}, {nullptr, 1, 4}, {nullptr, 0, 3}, {nullptr, 0, 1}},
                    "1@0,0 2@1,0 3@2,0 4@3,1 5@3,2 6@3,3 7@2,4 8@1,4 9@0,4 10@-1,3 11@-1,2 12@-1,1 "},
        // Grid: each row named by its letter, its columns counted.
        PatternCase{"GRID9",
                    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                    {{"A1", 0, 0}, {nullptr, 2, 0}, {"B1", 0, 1}, {nullptr, 2, 1}, {"C1", 0, 2}, {nullptr, 2, 2}},
                    "A1@0,0 A2@1,0 A3@2,0 B1@0,1 B2@1,1 B3@2,1 C1@0,2 C2@1,2 C3@2,2 "}),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

} // namespace
