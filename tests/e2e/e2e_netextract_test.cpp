// Netlist extraction and the net check's switches recorded as macro statements on the fixture
// design and played headless on a fresh one: the same nets result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/ana_module.h"
#include "analysis/net_check.h"
#include "picking/snap_obj.h"
#include "edit/change/chg_attributes.h"
#include "model/comp.h"
#include "model/pin.h"
#include "dispatch/cmd_command.h"
#include "e2e/e2e_macro_session.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "platform/os/os_path.h"
#include "polygons/pad_remove.h"
#include "support/design_dump.h"

namespace {

constexpr int32_t kOpNetExtract4 = 10894;
constexpr int32_t kOpSetNetCheckParms = 10579;

class NetExtractMacroSession : public E2eMacroSession {};

std::string netNames(Workspace* w)
{
    std::string names;
    for (const Net* n = Net_DesignList(w)->head; n; n = n->next)
        names += std::string(n->name) + " ";
    return names;
}

TEST_F(NetExtractMacroSession, RecordedExtractionReplaysHeadless)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    const std::string macro = dir_.file("extract.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    Cmd_RunOp(first.w, kOpSetNetCheckParms, 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(first.w, kOpNetExtract4, 0, 1, 0, 2, 0, nullptr);
    Mac_CloseRecording(first.w);
    std::string text;
    Os_ReadFile(macro.c_str(), text);
    EXPECT_NE(text.find("netextract4@"), std::string::npos) << text;
    EXPECT_NE(text.find("setnetcheckparms@"), std::string::npos) << text;
    const std::string dump = Dump_Design(first.w);
    const std::string nets = netNames(first.w);
    EXPECT_NE(nets, "");

    FixtureDesign& second = newDesign();
    NetCheck_Params(second.w).antennas = 1;
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_EQ(NetCheck_Params(second.w).antennas, 0);
    EXPECT_EQ(netNames(second.w), nets);
    EXPECT_TRUE(Dump_Design(second.w) == dump) << Dump_Diff(dump, Dump_Design(second.w));
}

// Flashes of one aperture stacked on one place count once: the extraction removes the duplicate
// first (through the polygons module's service), and the recorded extraction replays to the same
// design.
int flashesLike(Workspace* w, const NetNode* like)
{
    int n = 0;
    auto count = [&](const SList* list) {
        for (const NetNode* f = Node_First(list); f; f = Node_Next(f))
            n += f->layer == like->layer && f->x == like->x && f->y == like->y && f->aperture == like->aperture;
    };
    count(Dsn_Of(w)->freeNodes);
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next)
        count(net->nodes);
    return n;
}

TEST_F(NetExtractMacroSession, DuplicateFlashesGoBeforeExtraction)
{
    designs_.reserve(2);
    auto duplicate = [](FixtureDesign& d) {
        const NetNode* f = d.freeNode;
        return Node_Create(d.w, Dsn_Of(d.w)->freeNodes, f->x, f->y, f->layer, f->aperture, nullptr, 1);
    };
    FixtureDesign& first = newDesign();
    duplicate(first);
    const NetNode like = *first.freeNode; // its values: the flash itself may be the one removed
    ASSERT_EQ(flashesLike(first.w, &like), 2);
    const std::string macro = dir_.file("extract_dup.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    Cmd_RunOp(first.w, kOpNetExtract4, 0, 1, 1, 2, 0, nullptr);
    Mac_CloseRecording(first.w);
    EXPECT_EQ(flashesLike(first.w, &like), 1);
    const std::string dump = Dump_Design(first.w);

    FixtureDesign& second = newDesign();
    duplicate(second);
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_TRUE(Dump_Design(second.w) == dump) << Dump_Diff(dump, Dump_Design(second.w));
    Model_Services().removeRedundantPads = nullptr;
}

// Net Check of a picked net: a pick on a pin of GND checks that net alone and reports what the
// check of every net reports for it; a pick on nothing ends the command. The check
// with the pick is recorded and replayed headless to the same report.
std::vector<std::string> reportLines(const std::string& path, const std::string& net)
{
    std::vector<std::string> lines;
    std::string text;
    Os_ReadFile(path.c_str(), text);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind(net + ":", 0) == 0)
            lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST_F(NetExtractMacroSession, PickedNetIsCheckedAlone)
{
    const std::string report = dir_.file("netcheck.err");
    designs_.reserve(3);
    FixtureDesign& whole = newDesign();
    NetCheck_SetReportFolder(whole.w, dir_.path().c_str());
    ASSERT_GE(NetCheck_Run(whole.w, 0, 1, 0), 0);
    const std::vector<std::string> expected = reportLines(report, "GND");
    ASSERT_FALSE(expected.empty()) << "the fixture's GND falls apart";

    FixtureDesign& picked = newDesign();
    NetCheck_SetReportFolder(picked.w, dir_.path().c_str());
    Snap_SetPixelRange(picked.w, 4);
    GeomPoint at{picked.r1->pins->first->x, picked.r1->pins->first->y};
    XfPoint_ComponentPointToWorld(picked.r1, &at);
    const std::string macro = dir_.file("pick.mac");
    ASSERT_EQ(Mac_OpenRecording(picked.w, macro.c_str()), 1);
    const int a = UiResponder_AnswerDialog("NET_CHECK_DLG");
    UiResponder_SetCheck(a, 3023, 0);
    UiResponder_SetCheck(a, 3024, 1); // Selected Net
    UiResponder_SetCheck(a, 3026, 1); // antennas too
    UiResponder_Press(a, 1998);
    Cmd_Start(picked.w, 1022);
    std::remove(report.c_str());
    Cmd_SendEvent(picked.w, at.x, at.y, kCmdEventPoint);
    EXPECT_EQ(reportLines(report, "GND"), expected);
    EXPECT_EQ(picked.w->command->commandId, 1022) << "the command waits for the next pick";
    Cmd_SendEvent(picked.w, 90000000, 90000000, kCmdEventPoint);
    EXPECT_EQ(picked.w->command->commandId, 0) << "a pick on no net ends the command";
    Mac_CloseRecording(picked.w);

    std::remove(report.c_str());
    FixtureDesign& replay = newDesign();
    NetCheck_SetReportFolder(replay.w, dir_.path().c_str());
    replay.w->interactive = 0;
    Bas_RunMacro(replay.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(replay.w), -1);
    EXPECT_EQ(reportLines(report, "GND"), expected);
}

} // namespace
