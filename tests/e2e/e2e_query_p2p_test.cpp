// Macros played headless on the fixture design: a part-to-part rule made by its operations and
// the check run, then queries whose boxes the data log takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designfile/dsn_file.h"
#include "e2e/e2e_macro_session.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/units.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "reports/p2p_dialog.h"
#include "reports/p2p_rules.h"
#include "reports/qry_window.h"

namespace {

class QueryP2pMacroSession : public E2eMacroSession {};

TEST_F(QueryP2pMacroSession, TheMacroMakesARuleRunsTheCheckAndQueriesAVia)
{
    designs_.reserve(2); // the first design is used after the second is made
    FixtureDesign& d = newDesign();
    d.w->interactive = 0;
    d.w->settings->unit = kUnitsMm;
    d.w->settings->precision = 1000;
    const std::string macro = dir_.file("session.mac");
    const std::string saved = dir_.file("checked.cam");
    const std::string text = "analysis_add_part2part_check@ 1\n"
                             "analysis_set_part2part_type@ 1,0\n"
                             "analysis_set_part2part_clear@ 1,200.0\n"
                             "checkpart2part@\n"
                             "query_via@\n"
                             "axy@ 0.020,-0.020\n"
                             "end@\n"
                             "setsaveasfile@ \"" + saved + "\"\n";
    ASSERT_TRUE(Os_WriteFileAtomic(macro.c_str(), text.data(), text.size()));
    Bas_RunMacro(d.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(d.w), -1);
    ASSERT_EQ(P2p_DesignList(d.w)->count, 1);
    EXPECT_EQ(P2p_RecordLine(P2p_DesignList(d.w)->first), "1:  All ( ANY ) <-> All ( ANY )  O2O - 100000000");
    // Outline to outline within 200 mm: the unmirrored parts with each other, and every pair with
    // a part of padstack pins.
    EXPECT_GT(Err_CountResults(d.w, kErrKindPartToPart), 0);
    // The rule goes with the design and comes back with it.
    std::string design;
    ASSERT_TRUE(Os_ReadFile(saved.c_str(), design));
    EXPECT_NE(design.find("*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 1:  All ( ANY ) <-> All ( ANY )  O2O - 100000000\n"
                          "*END_PART2PART_CHECKS\n"),
              std::string::npos);
    FixtureDesign& again = newDesign();
    ASSERT_EQ(Dsn_OpenFile(again.w, saved.c_str()), 1);
    ASSERT_EQ(P2p_DesignList(again.w)->count, 1);
    EXPECT_EQ(P2p_RecordLine(P2p_DesignList(again.w)->first), "1:  All ( ANY ) <-> All ( ANY )  O2O - 100000000");
    EXPECT_EQ(Qry_EchoText(d.w), "Query Padstack\nType: Via\nName: VIA20\nPosition: 0.020:-0.020\nNumber: 2\n"
                                 "Net Name: GND\nEnd Point: Yes\n\n");
}

} // namespace

namespace {

// The Part To Part Spacing dialog answered headless while a macro is recorded: Run records the
// rule's operations and the check; the recording played on a second design makes the same rule
// and finds the same number of violations.
TEST_F(QueryP2pMacroSession, TheDialogsRunIsRecordedAndReplays)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    first.w->settings->unit = kUnitsMm;
    const std::string recorded = dir_.file("dialog.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, recorded.c_str()), 1);
    const int a = UiResponder_AnswerDialog("DRC_FP_DLG");
    UiResponder_Press(a, kP2pDlgAdd);
    UiResponder_Press(a, kP2pDlgKind + 1); // pad to pad
    UiResponder_SetText(a, kP2pDlgClearance, "200");
    UiResponder_Send(a, kP2pDlgClearance, kWmKillFocus, 0, 0);
    UiResponder_Press(a, kP2pDlgRun);
    ASSERT_EQ(P2p_Dialog(first.w), kIdOk);
    Mac_CloseRecording(first.w);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(recorded.c_str(), text));
    EXPECT_NE(text.find("analysis_add_part2part_check@ 1"), std::string::npos) << text;
    EXPECT_NE(text.find("analysis_set_part2part_type@ 1,1"), std::string::npos) << text;
    EXPECT_NE(text.find("checkpart2part@"), std::string::npos) << text;
    const int found = Err_CountResults(first.w, kErrKindPartToPart);
    EXPECT_GT(found, 0) << "pads within 200 mm";

    FixtureDesign& second = newDesign();
    second.w->settings->unit = kUnitsMm;
    second.w->interactive = 0;
    Bas_RunMacro(second.w, recorded.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    ASSERT_EQ(P2p_DesignList(second.w)->count, 1);
    EXPECT_EQ(P2p_RecordLine(P2p_DesignList(second.w)->first), "1:  All ( ANY ) <-> All ( ANY )  P2P - 100000000");
    EXPECT_EQ(Err_CountResults(second.w, kErrKindPartToPart), found);
}

} // namespace

namespace {

// A macro with the data log on: the Padstack query on a via, the All query on a flash of a net
// and on a pin of it (the fixture's D-codes are not defined), and the rule check's browsing on a
// pad-to-track violation. Each box shows its exact lines, and the data log holds each box as one
// record in the macro's order. The flash comes first: the All query's next pick goes on from the
// kind of object it found last.
TEST_F(QueryP2pMacroSession, TheDataLogHoldsEveryBoxTheMacroFilled)
{
    FixtureDesign& d = newDesign();
    d.w->interactive = 0;
    d.w->settings->unit = kUnitsMm;
    d.w->settings->precision = 1000;
    DrcData_AddPass(d.w, "Signal");
    DrcViolation v;
    v.type = 4;
    v.passId = 0;
    v.distance = 6350;
    v.tolerance = 12700;
    v.point1[0] = 0;
    v.point2[0] = 6350;
    v.objects[0].layer = v.objects[1].layer = d.top->number;
    DrcData_AddViolation(d.w, v);

    const std::string log = dir_.file("inspect.log");
    const std::string macro = dir_.file("session.mac");
    const std::string text = "datalogging_on@ \"" + log + "\"\n"
                             "query_via@\n"
                             "axy@ 0.020,-0.020\n"
                             "end@\n"
                             "query_all@\n"
                             "axy@ 0.000,-0.020\n"
                             "axy@ 0.200,-0.0022\n"
                             "end@\n"
                             "find_drctype@ 4\n"
                             "find_drctype@ 4\n"
                             "write_datalog@ \"end of the session\"\n"
                             "datalogging_off@\n";
    ASSERT_TRUE(Os_WriteFileAtomic(macro.c_str(), text.data(), text.size()));
    Bas_RunMacro(d.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(d.w), -1);
    const std::vector<std::string> violation = {"Rule Name: Signal", "Layer: L1:Top", "Layer Type: Top",
                                                "Type: Pad to Track", "Actual: 0.0127", "Rule: 0.0254",
                                                "First Point: 0.000:0.000", "Second Point: 0.013:0.000"};
    EXPECT_EQ(Qry_VisibleLines(d.w, kQryBoxDrc), violation);
    std::string logged;
    ASSERT_TRUE(Os_ReadFile(log.c_str(), logged));
    EXPECT_EQ(logged, "' Tolvane Technologies Data Log File Version: 1.0\n"
                      "' Trazel  V7.5 (Build 195) Date:  Tue Nov 14 22:13:20 2023\n"
                      "Query Padstack\nType: Via\nName: VIA20\nPosition: 0.020:-0.020\nNumber: 2\n"
                      "Net Name: GND\nEnd Point: Yes\n\n"
                      "Query All\nType: Net Pad\nPosition: 0.000:-0.020\nType: Through Pad\nNet Name: GND\n"
                      "End Point: Yes\nLayer: L1:Top\nLayer Type: Top\nDcode: D18\nAperture: Undefined\nSize: null\n\n"
                      "Query All\nType: Part Pin\nPosition: 0.200:-0.002\nPin Name: 1\nType: Surface Pad\n"
                      "Dcode: D15\nDevice: \nReference: R1\nNet Name: GND\nEnd Point: Yes\n\n"
                      "Query DRC\nRule Name: Signal\nLayer: L1:Top\nLayer Type: Top\nType: Pad to Track\n"
                      "Actual: 0.0127\nRule: 0.0254\nFirst Point: 0.000:0.000\nSecond Point: 0.013:0.000\n\n"
                      "end of the session\n");
}

} // namespace
