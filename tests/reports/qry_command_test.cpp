// The query command driven through the command road as a user's picks: what each query kind
// shows for the object at the point, an empty pick, and the rule violations cycled at one place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_nav.h"
#include "drc/err_panel_services.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/model_services.h"
#include "model/units.h"
#include "picking/filt_filter.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "reports/prt_services.h"
#include "reports/qry_command.h"
#include "reports/qry_window.h"
#include "qry_fixture.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

using Lines = std::vector<std::string>;

class QryCommand : public QryDesignTest {
protected:
    void SetUp() override
    {
        QryDesignTest::SetUp();
        Snap_RegisterServices();
        Cmd_ResetHandlers();
        Qry_RegisterModule();
    }
    void TearDown() override
    {
        if (w_->command && !w_->command->done)
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        ErrPanel_Services().showViolation = nullptr;
        QryDesignTest::TearDown();
        Model_Services().itemExtents = nullptr;
    }
    Lines pick(int32_t command, int32_t x, int32_t y)
    {
        if (!w_->command || w_->command->done || w_->command->commandId != command) {
            EXPECT_EQ(Cmd_Start(w_, command), 1);
        }
        Cmd_SendEvent(w_, x, y, kCmdEventPoint);
        return Qry_VisibleLines(w_, kQryBoxQuery);
    }
};

TEST_F(QryCommand, APickShowsTheObjectTheQueryKindAsksFor)
{
    const struct {
        const char* what;
        int32_t command;
        int32_t x, y;
        const char* title;
        Lines lines;
    } rows[] = {
        {"padstack query on a via", 502, 10000, -10000, "Query Padstack",
         {"Type: Via", "Name: VIA20", "Position: 0.020:-0.020", "Number: 2", "Net Name: GND", "End Point: No"}},
        {"net query on a flash of the net", 501, 0, -10000, "Query Net",
         {"Type: Net", "Net Name: GND", "Pins: 1", "Vias: 1", "----------", "Length", "Total: 0.040 mm",
          "Visible: 0.040 mm", "----------", "No Area", "----------", "Plane Area", "Total: 0.002 sq. mm",
          "Visible: 0.002 sq. mm"}},
        {"all query on a pin of a part without a part type: the pin", 505, 100000, -1100, "Query All",
         {"Type: Part Pin", "Position: 0.200:-0.002", "Pin Name: 1", "Type: Surface Pad", "Dcode: D15", "Device:",
          "Reference: R1", "Net Name: GND", "End Point: Yes"}},
        {"all query beside the pin: the part", 505, 100000, -900, "Query All",
         {"Type: Part", "Position: 0.200:0.000", "Name: R0805", "Device:", "Reference: R1", "Rotation: 90.00",
          "Mirror: 1"}},
        {"empty place", 505, 5000000, 5000000, "Query All", {"Nothing found at this point"}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(pick(r.command, r.x, r.y), r.lines) << r.what;
        EXPECT_EQ(Qry_BoxText(w_, kQryBoxQuery)->title, r.title) << r.what;
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_TRUE(Qry_VisibleLines(w_, kQryBoxQuery).empty()) << "the window closes with the command";
    }
}

TEST_F(QryCommand, RepeatedPicksAtOnePlaceCycleThroughItsViolations)
{
    DrcData_AddPass(w_, "First");
    DrcData_AddPass(w_, "Second");
    for (int32_t pass : {0, 1}) {
        DrcViolation v;
        v.type = 0x1;
        v.passId = pass;
        v.distance = 5000;
        v.point1[0] = -5000;
        v.point2[0] = 5000;
        v.objects[0].layer = v.objects[1].layer = f_.top->number;
        DrcData_AddViolation(w_, v);
    }
    Snap_Enable(w_, 0);
    const std::vector<std::string> first = pick(506, 0, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], "Rule Name: First");
    EXPECT_EQ(pick(506, 0, 0)[0], "Rule Name: Second");
    EXPECT_EQ(pick(506, 0, 0)[0], "Rule Name: First") << "round the list once more";
    EXPECT_TRUE(pick(506, 0, 100000).empty()) << "no violation there";
}

TEST_F(QryCommand, BrowsingTheRuleCheckShowsTheCurrentViolationInItsOwnBox)
{
    DrcData_AddPass(w_, "Outer");
    DrcViolation v;
    v.type = 0x1;
    v.distance = 5000;
    v.objects[0].layer = v.objects[1].layer = f_.top->number;
    DrcData_AddViolation(w_, v);
    DrcData_Settings(w_)->current = 0;
    DrcNav_ShowCurrent(w_);
    const Lines shown = Qry_VisibleLines(w_, kQryBoxDrc);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "Rule Name: Outer");
    EXPECT_EQ(Qry_BoxText(w_, kQryBoxDrc)->title, "Query DRC");
    EXPECT_TRUE(Qry_VisibleLines(w_, kQryBoxQuery).empty()) << "the query box is another";
    DrcData_Settings(w_)->current = -1;
    DrcNav_ShowCurrent(w_);
    EXPECT_TRUE(Qry_VisibleLines(w_, kQryBoxDrc).empty()) << "no current violation closes the box";
}

TEST_F(QryCommand, EachKindPicksItsOwnObjects)
{
    const struct {
        int32_t kind;
        std::vector<int> on;
        std::vector<int> off;
    } rows[] = {
        // All objects in the CAM editor: no fixture, panel or symbol records, no grid points.
        {0, {1, 11, 13, 22, 23, 31}, {15, 16, 18, 41, 42, 43, 44, 67, 68, 69, 70}},
        {1, {11, 12, 13, 23, 27, 28, 29, 32, 33, 35}, {7, 22, 26, 31}},
        {4, {22}, {11, 13, 23}},
        {5, {23, 31, 32, 33}, {11, 13, 22}},
        {7, {13, 23, 33}, {11, 22, 32}},
        {39, {41}, {44, 22}},
        // The NC editor's: all its data, the mill paths, the drill paths, the tabs.
        {45, {45, 46, 50, 55, 56, 60, 64}, {11, 13, 22, 23}},
        {47, {45, 46, 48}, {49, 53, 56}},
        {48, {45, 49, 53}, {46, 48, 56}},
        {49, {56}, {45, 57, 58, 60, 64}},
    };
    for (const auto& r : rows) {
        PickFilter* f = Filt_New(w_);
        Qry_SetupFilter(w_, f, r.kind);
        for (int k : r.on)
            EXPECT_EQ(Filt_GetKind(w_, f, k), 1) << "kind " << r.kind << " picks " << k;
        for (int k : r.off)
            EXPECT_EQ(Filt_GetKind(w_, f, k), 0) << "kind " << r.kind << " leaves " << k;
        Filt_Free(w_, f);
    }
}

TEST_F(QryCommand, ThePromptFollowsEveryEventUntilTheEnd)
{
    static std::vector<std::string> prompts;
    prompts.clear();
    Prt_Services().showPrompt = [](Workspace*, const char* text) { prompts.emplace_back(text); };
    pick(500, 5000000, 5000000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    Prt_Services().showPrompt = nullptr;
    EXPECT_EQ(prompts, (std::vector<std::string>{"Pick a part (Back ends)", "Pick a part (Back ends)"}))
        << "after the start and the pick, none after the end";
}

TEST_F(QryCommand, TheNcEditorsEntriesRunTheQueryWithTheirOwnPrompts)
{
    static std::vector<std::string> prompts;
    Prt_Services().showPrompt = [](Workspace*, const char* text) { prompts.emplace_back(text); };
    const struct {
        int32_t command;
        const char* prompt;
    } rows[] = {{1220, "Pick an NC element (Back ends)"},
                {1221, "Pick a mill path (Back ends)"},
                {1222, "Pick a drill path (Back ends)"},
                {1223, "Pick a tab (Back ends)"}};
    for (const auto& r : rows) {
        prompts.clear();
        EXPECT_EQ(pick(r.command, -90000000, -90000000), (Lines{"Nothing found at this point"})) << r.command;
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(prompts, (std::vector<std::string>{r.prompt, r.prompt})) << r.command;
    }
    Prt_Services().showPrompt = nullptr;
}

TEST_F(QryCommand, EndingWithoutACurrentDcodeMakesTheFirstCurrent)
{
    Dcode_SetCurrent(w_, -1);
    pick(505, 5000000, 5000000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Dcode_Current(w_), 0);
}

} // namespace
