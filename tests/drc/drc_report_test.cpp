// The DRC error report: the entries of each check kind, the newest run first in the error file,
// the error file's path kept as given and the temporary file gone after the close; a report of
// two runs held whole against its golden text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "drc/drc_report.h"
#include "model/drc_pass.h"
#include "model/item.h"
#include "model/net_node.h"
#include "platform/os/os_clock.h"
#include "model/model_services.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// The tests write reports through the same sequence the checks use: DrcRpt_Open, then BeginCheck,
// WriteViolation and EndCheck for a check, and DrcRpt_Close, which brings the run into the error
// file. The run helper does this for one check and returns the whole error file, so text from
// earlier runs shows up in later results. Settings, error file path and found objects all hang on
// the workspace w_. Expected phrases are fetched from the message catalog, so the tests follow its
// wording.
class DrcReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The report and the expectations both read the catalog, so it is opened before anything
        // else and closed last.
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&f_);
        w_ = f_.w;
        DrcData_InitSettings(w_);
        // A file left by an aborted run would be taken as earlier runs and appear behind the new
        // one, so the path is cleared before use.
        errorFile_ = testing::TempDir() + "Errors.Report";
        ::unlink(errorFile_.c_str());
        DrcData_Settings(w_)->errorFile = errorFile_;
    }
    void TearDown() override
    {
        ::unlink(errorFile_.c_str());
        DrcData_ClearViolations(w_);
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Msg_CloseCatalog();
    }
    // One run with the given violations of one check; the error file's text.
    std::string run(int bit, const std::vector<DrcViolation>& found)
    {
        DrcReport r;
        EXPECT_TRUE(DrcRpt_Open(w_, &r, "board.cam"));
        // The path is copied while the report is open, so the check after the close does not
        // depend on what DrcRpt_Close leaves in r.
        const std::string temp = r.path;
        // BeginCheck returns the start time, which has to be handed to EndCheck for the same
        // check.
        const std::time_t t = DrcRpt_BeginCheck(w_, &r, bit, 0, f_.top->number, f_.bottom->number, 127000, "D10", "");
        for (const DrcViolation& v : found)
            DrcRpt_WriteViolation(w_, &r, v);
        DrcRpt_EndCheck(w_, &r, bit, 0, f_.top->number, f_.bottom->number, 127000, t);
        EXPECT_TRUE(DrcRpt_Close(w_, &r));
        EXPECT_NE(::access(temp.c_str(), F_OK), 0) << "the temporary file is deleted";
        std::string text;
        EXPECT_TRUE(Os_ReadFile(errorFile_.c_str(), text));
        return text;
    }
    // No objects are attached, so an entry shows only its two points. 254000 units print as 0.020,
    // which makes 12700000 units an inch.
    DrcViolation pointsOnly(int type, int32_t distance)
    {
        DrcViolation v;
        v.type = type;
        v.distance = distance;
        v.point1[0] = 0;
        v.point2[0] = 254000; // 0.02 in
        return v;
    }

    FixtureDesign f_;
    Workspace* w_ = nullptr;
    std::string errorFile_;
};

TEST_F(DrcReportTest, EntriesOfTheChecks)
{
    // The report names the current rule pass; without one appended here it would print the text
    // for no pass instead.
    DrcPass p = DrcPass_New();
    p.name = "Outer";
    DrcData_AppendPass(DrcData_Settings(w_), p);
    const std::string t2t = run(kDrcTrackToTrack, {pointsOnly(4, 127000)});
    // A track entry breaks the line after the dash, while the pad entry below keeps both points on
    // one line.
    EXPECT_NE(t2t.find("  (0.000:0.000) -\n  (0.020:0.000)\n"), std::string::npos) << t2t;
    EXPECT_NE(t2t.find("Outer"), std::string::npos);
    EXPECT_NE(t2t.find("D10"), std::string::npos) << "the filter is named";
    EXPECT_NE(t2t.find("in."), std::string::npos) << "a mil design reports in inches";
    ::unlink(errorFile_.c_str());
    // The error file was removed just before, so this text holds the pad check alone and cannot
    // match on the track entry.
    const std::string p2p = run(kDrcPadToPad, {pointsOnly(1, 0)});
    EXPECT_NE(p2p.find("  (0.000:0.000) - (0.020:0.000)\n"), std::string::npos) << p2p;
    EXPECT_NE(p2p.find(Msg_GetText(360, 52)), std::string::npos) << "a distance of 0 is told as touching";
}

TEST_F(DrcReportTest, NoPassIsNamedAsSuch)
{
    const std::string text = run(kDrcTrackToPad, {});
    EXPECT_NE(text.find(Msg_GetText(360, 14)), std::string::npos);
}

TEST_F(DrcReportTest, NewestRunFirstThenTheEarlierOnes)
{
    const std::string first = run(kDrcMinTrack, {pointsOnly(16, 100)});
    const std::string second = run(kDrcOutline, {pointsOnly(8, 100)});
    // This message separates the newest run from the older ones. All that follows it must equal
    // the earlier file byte for byte, so a new run may not reformat what was there.
    const size_t marker = second.find(Msg_GetText(360, 13));
    ASSERT_NE(marker, std::string::npos);
    EXPECT_EQ(second.substr(marker + std::string(Msg_GetText(360, 13)).size()), first);
    // A missing heading also fails here, because find then returns npos, the largest value.
    EXPECT_LT(second.find(Msg_GetText(360, 22)), marker) << "the outline run comes first";
}

TEST_F(DrcReportTest, ErrorFilePathKeepsItsCase)
{
    // The held function is kept and put back at the end, since the service table is shared by the
    // whole program.
    const SvcEntry::AnyFn saved = Model_Services().fileTypeExtension.held();
    Model_Services().fileTypeExtension = [](Workspace*, int type) { return type == 1004 ? ".drc" : ".gbr"; };
    EXPECT_EQ(DrcRpt_ErrorFilePath(w_), errorFile_);
    // A path that is set is returned untouched, capitals included. Once it is cleared, the name is
    // built as errors plus the extension for type 1004.
    DrcData_Settings(w_)->errorFile.clear();
    EXPECT_EQ(DrcRpt_ErrorFilePath(w_), "errors.drc");
    Model_Services().fileTypeExtension.hold(saved, true);
}

// The default error file takes the DRC data type's extension in effect, which the user may
// change; with none in effect it stays "drc".
TEST_F(DrcReportTest, DefaultErrorFileFollowsTheDrcDataExtension)
{
    const SvcEntry::AnyFn saved = Model_Services().fileTypeExtension.held();
    DrcData_Settings(w_)->errorFile.clear();
    const struct {
        const char* inEffect;
        const char* path;
    } rows[] = {{".chk", "errors.chk"}, {"chk", "errors.chk"}, {".", "errors.drc"}, {"", "errors.drc"},
                {nullptr, "errors.drc"}};
    for (const auto& row : rows) {
        // The lambda captures nothing, yet it can read a static local. The value is assigned on a
        // separate line because a static initializer runs only once and would keep the first row's
        // extension.
        static const char* inEffect;
        inEffect = row.inEffect;
        Model_Services().fileTypeExtension = [](Workspace*, int type) { return type == 1004 ? inEffect : ".gbr"; };
        EXPECT_EQ(DrcRpt_ErrorFilePath(w_), row.path) << (row.inEffect ? row.inEffect : "null");
    }
    Model_Services().fileTypeExtension.hold(saved, true);
}

// Two runs, each with checks of every layout of the report (spacing, outline, minimum size,
// redundant pads, mask and drill pairs, drills and pads alone, drill to copper), with items,
// flashes and drill marks as sides and a net name, written at a set time in UTC: the error file
// is held whole against tests/data/drc/report_two_runs.txt. With TRAZEL_UPDATE_GOLDENS set the
// file is written anew (read it before committing).
TEST_F(DrcReportTest, ReportOfTwoRunsAsAWhole)
{
    const char* oldTz = std::getenv("TZ");
    // The text is copied at once, because setenv may invalidate the pointer from getenv.
    // Afterwards oldTz only tells whether the variable was set at all.
    const std::string keptTz = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The fixed time and zone make the times printed in the report the same on every machine,
    // which a comparison of the whole text needs.
    Clock_SetTest(1766000000, 0);
    DrcSettings* s = DrcData_Settings(w_);
    // The sides built below are stored in these lists, so both must exist before the first one is
    // made.
    if (!s->items)
        s->items = Node_NewList();
    if (!s->nodes)
        s->nodes = Node_NewList();
    DrcPass p = DrcPass_New();
    p.name = "Outer";
    DrcData_AppendPass(s, p);
    DrawAttr attr{f_.top, 3, 0, 254};
    auto itemSide = [&](int32_t x, const char* net) {
        DrcErrObject o;
        o.type = kDrcObjItem;
        o.layer = f_.top->number;
        o.item = Item_NewRect(s->items, x, 0, x + 2540, 1270, &attr);
        o.text = net;
        return o;
    };
    auto nodeSide = [&](int32_t x, const char* net) {
        DrcErrObject o;
        o.type = kDrcObjNode;
        o.layer = f_.top->number;
        o.node = Node_CreateBare(w_, s->nodes, x, 25400, f_.top, 2);
        o.text = net;
        return o;
    };
    auto drillSide = [&](int32_t x) {
        DrcErrObject o;
        o.type = kDrcObjDrill;
        o.layer = f_.nc->number;
        o.drill = DrcData_AddDrillMark(w_, DrcDrillMark{x, 50800, {3810, 3810}});
        return o;
    };
    // The points are the same in every violation, at 0.001 and 0.003 in. across, so entries differ
    // only by check, distance and sides.
    auto violation = [](int type, int32_t distance, DrcErrObject a, DrcErrObject b) {
        DrcViolation v;
        v.type = type;
        v.distance = distance;
        v.point1[0] = 12700;
        v.point1[1] = 25400;
        v.point2[0] = 38100;
        v.point2[1] = 25400;
        v.objects[0] = a;
        v.objects[1] = b;
        return v;
    };
    struct Check {
        int bit;
        std::vector<DrcViolation> found;
    };
    // The lambda returns nothing because ASSERT_TRUE needs a void function. A failure leaves only
    // the lambda, so the restoring code below still runs.
    auto runOf = [&](const std::vector<Check>& checks) {
        DrcReport r;
        ASSERT_TRUE(DrcRpt_Open(w_, &r, "board.cam"));
        for (const Check& c : checks) {
            // The clock moves 61 s before a check and 2 s during it, so start times differ even to
            // the minute and a duration is never zero. The first run's checks start 61, 124 and
            // 187 s after the set time, and the second run goes on from there at 250 s.
            Clock_AdvanceMs(61000);
            const std::time_t t = DrcRpt_BeginCheck(w_, &r, c.bit, 0, f_.top->number, f_.bottom->number, 127000,
                                                    "D10", "D11");
            for (const DrcViolation& v : c.found)
                DrcRpt_WriteViolation(w_, &r, v);
            Clock_AdvanceMs(2000);
            DrcRpt_EndCheck(w_, &r, c.bit, 0, f_.top->number, f_.bottom->number, 127000, t);
        }
        ASSERT_TRUE(DrcRpt_Close(w_, &r));
    };
    runOf({{kDrcTrackToTrack, {violation(4, 1270, itemSide(0, "GND"), itemSide(5080, "VCC"))}},
           {kDrcPadToPad, {violation(1, 0, nodeSide(0, "GND"), nodeSide(2540, ""))}},
           {kDrcMinTrack, {violation(16, 2540, itemSide(0, ""), DrcErrObject{})}}});
    runOf({{kDrcOutline, {violation(8, 635, itemSide(0, "SIG"), itemSide(7620, ""))}},
           {kDrcRedundantPad, {violation(64, 0, nodeSide(100, "GND"), DrcErrObject{})}},
           {kDrcPadMaskTop, {}},
           {kDrcDrillPad, {violation(1024, 1270, drillSide(0), nodeSide(0, "GND"))}},
           {kDrcDrillsWithoutPads, {violation(2048, 0, drillSide(25400), DrcErrObject{})}},
           {kDrcPadsWithoutDrills, {violation(4096, 0, nodeSide(50800, ""), DrcErrObject{})}},
           {kDrcDrillsToCopper, {violation(0x4000, 254, drillSide(0), itemSide(0, "GND"))}}});
    // Clock and zone are restored before the first assertion that can leave the test, so a failure
    // does not pass the fixed time on to later tests.
    Clock_UseSystem();
    if (oldTz)
        ::setenv("TZ", keptTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    std::string text;
    ASSERT_TRUE(Os_ReadFile(errorFile_.c_str(), text));
    const std::string goldenPath = Test_DataPath("/drc/report_two_runs.txt");
    // The temporary stream closes at the end of the statement, so the new text is on disk before
    // it is read back. Binary mode on both sides keeps line ends as written.
    if (std::getenv("TRAZEL_UPDATE_GOLDENS"))
        std::ofstream(goldenPath, std::ios::binary) << text;
    std::ifstream in(goldenPath, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str());
}

// Closing tells the user what the run found only when somebody is there: a played macro gets no
// question and no box; an error file that cannot be written is an error box in both cases, the
// one line a batch run must not lose.
TEST_F(DrcReportTest, ClosingAsksOnlyTheUserAndAlwaysSaysALostReport)
{
    struct Row {
        const char* what;
        int32_t interactive;
        bool violation;
        bool writable;
        int boxes, errorBoxes;
        bool closed;
    };
    const Row rows[] = {
        {"user, violations: look at it?", 1, true, true, 1, 0, true},
        {"user, none: the warning", 1, false, true, 1, 0, true},
        {"macro, violations: nothing asked", 0, true, true, 0, 0, true},
        {"macro, none: nothing shown", 0, false, true, 0, 0, true},
        {"user, file lost: the error", 1, true, false, 1, 1, false},
        {"macro, file lost: the error", 0, true, false, 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        w_->interactive = row.interactive;
        // The directory named absent does not exist, so the file cannot be created. The temporary
        // file can, which is why DrcRpt_Open succeeds in these rows and only DrcRpt_Close reports
        // the loss.
        DrcData_Settings(w_)->errorFile = row.writable ? errorFile_ : testing::TempDir() + "absent/Errors.Report";
        DrcReport r;
        ASSERT_TRUE(DrcRpt_Open(w_, &r, "board.cam"));
        if (row.violation)
            DrcRpt_WriteViolation(w_, &r, pointsOnly(4, 1));
        // The counters keep running across rows, so only the difference over the close is
        // compared. An error box counts in both, hence 1 and 1 in the lost rows.
        const int boxes = Ui_MessageBoxesShown(), errors = Ui_ErrorBoxesShown();
        EXPECT_EQ(DrcRpt_Close(w_, &r), row.closed);
        EXPECT_EQ(Ui_MessageBoxesShown() - boxes, row.boxes);
        EXPECT_EQ(Ui_ErrorBoxesShown() - errors, row.errorBoxes);
    }
    w_->interactive = 1;
    DrcData_Settings(w_)->errorFile = errorFile_;
}

TEST_F(DrcReportTest, ClosedReportDoesNothing)
{
    // This report was never opened. Writing to it must be harmless and leave its count at 0, and
    // closing it returns false.
    DrcReport r;
    DrcRpt_WriteViolation(w_, &r, pointsOnly(4, 1));
    EXPECT_EQ(r.runCount, 0);
    EXPECT_FALSE(DrcRpt_Close(w_, &r));
}

} // namespace
