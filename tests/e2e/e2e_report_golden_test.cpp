// Every report save statement played on one reference design (the fixture design after a DRC run,
// with one result of each analysis kind and a drill file read onto its NC layer) writes its golden
// text in tests/data/reports/, the dates masked; the symbol report writes nothing without a panel,
// the panel report its empty panel. With
// TRAZEL_UPDATE_GOLDEN=1 in the environment the goldens are written instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "drc/drc_check.h"
#include "e2e/e2e_macro_session.h"
#include "model/drc_pass.h"
#include "model/err_store.h"
#include "model/units.h"
#include "platform/os/os_path.h"
#include "support/text_file.h"
#include "walk/ext_design.h"

namespace {

struct SaveStatement {
    const char* token;
    const char* arguments; // before the path
    const char* golden;    // nullptr: nothing is written
};

const SaveStatement kSaves[] = {
    {"report_bom_save@", "", "bom.rpt"},
    {"report_place_save@", "0,", "centroid.rpt"},
    {"report_centroid_save@", "0,", "centroid.rpt"},
    {"report_net_save@", "1,", "netlist_pins.rpt"},
    {"report_net_save@", "2,", "netlist_points.rpt"},
    {"report_dcode_save@", "-1,0,0,", "dcode.rpt"},
    {"report_nctool_save@", "-1,0,", "nctool.rpt"},
    // An alias plays with the arguments of its token's first row, report_nctool_save@'s, and
    // also with its own row's, one number fewer.
    {"report_drill_save@", "-1,0,", "nctool.rpt"},
    {"report_drill_save@", "-1,", "nctool.rpt"},
    {"report_testpt_save@", "", "testpt.rpt"},
    {"report_drc_save@", "0,0,-1,", "drc_track_to_track.rpt"},
    {"report_drc_save_all@", "0,-1,", "drc_all.rpt"},
    {"report_acidtraps_save@", "0,0,", "acidtraps.rpt"},
    {"report_slivers_save@", "0,0,", "slivers.rpt"},
    {"report_solder_bridges_save@", "0,0,", "solder_bridges.rpt"},
    {"report_layer_compare_save@", "0,0,", "layer_compare.rpt"},
    {"report_starved_thermals_save@", "0,0,", "starved_thermals.rpt"},
    {"report_drill_errors_save@", "0,0,", "drill_errors.rpt"},
    {"report_mill_errors_save@", "0,0,", "mill_errors.rpt"},
    {"report_silk_errors_save@", "0,0,", "silk_errors.rpt"},
    {"report_sold_errors_save@", "0,0,", "sold_errors.rpt"},
    {"report_part2part_errors_save@", "0,0,", "part2part_errors.rpt"},
    {"report_pinhole_errors_save@", "0,0,", "pinhole_errors.rpt"},
    {"report_symbol_save@", "", nullptr},
    {"report_panel_save@", "", "panel.rpt"},
};

// The date texts of ctime ("Wed Nov 15 00:00:00 2023") become "<date>".
std::string masked(const std::string& text)
{
    static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    return std::regex_replace(text, date, "<date>");
}

class E2eReportGolden : public E2eMacroSession {
protected:
    // One pass with the copper checks at a clearance wide enough to meet the fixture's objects.
    static void runDrc(Workspace* w, const FixtureDesign& d, const std::string& errorFile)
    {
        DrcData_InitSettings(w);
        DrcPass p = DrcPass_New();
        p.name = "All";
        for (const Layer* l : {d.top, d.inner, d.bottom})
            DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
        for (int bit : {kDrcTrackToTrack, kDrcTrackToPad, kDrcPadToPad, kDrcMinTrack, kDrcMinPad})
            DrcData_SwitchCheck(&p, bit, 1);
        for (int bit = 0; bit < 6; ++bit)
            p.values[bit] = Units_FromUser(50, kUnitsMil);
        DrcData_AppendPass(DrcData_Settings(w), p);
        Drc_OpSetErrorFile(w, errorFile.c_str());
        Box window{};
        ASSERT_TRUE(Ext_OfDesign(w, &window));
        ASSERT_TRUE(DrcRun_RunRecorded(w, window, "reference.cam"));
    }
    // One result of every analysis kind on the top layer, a second sliver on the bottom.
    static void addResults(Workspace* w, const FixtureDesign& d)
    {
        constexpr int32_t inch = 12700000;
        for (int kind = kErrKindAcidTraps; kind <= kErrKindPinHoles; ++kind) {
            AnalysisResult r;
            r.place = ErrPlace{d.top->number, 0};
            r.number = 1;
            r.box = ErrBox{inch, 2 * inch, inch / 2 + kind * inch / 10, inch / 4};
            Err_StoreResultOfKind(w, kind, r);
        }
        AnalysisResult r;
        r.place = ErrPlace{d.bottom->number, 0};
        r.number = 2;
        r.box = ErrBox{3 * inch, 4 * inch, 2 * inch, inch};
        Err_StoreResultOfKind(w, kErrKindSlivers, r);
    }
};

TEST_F(E2eReportGolden, EverySaveStatementWritesItsGolden)
{
    FixtureDesign& d = newDesign();
    std::snprintf(d.w->fileNames[d.w->editorMode], kWsPathSize, "%s", "/reference/reference.cam");
    runDrc(d.w, d, dir_.file("reference.drc"));
    addResults(d.w, d);
    d.w->interactive = 0;
    const std::string drill = dir_.file("board.drl");
    std::ofstream(drill) << "M48\nMETRIC\nT1C0.300\nT2C1.000\n%\nT1\nX1.0Y2.0\nX2.0Y2.0\nX3.0Y2.0\nT2\nX5.0Y5.0\nM30\n";
    std::string macro = "nc_import_drill_pl@ " + std::to_string(d.nc->number) + ",0,\"" + drill + "\"\n";
    std::vector<std::string> outputs;
    for (const SaveStatement& s : kSaves) {
        outputs.push_back(dir_.file("out" + std::to_string(outputs.size()) + ".rpt"));
        macro += std::string(s.token) + " " + s.arguments + "\"" + outputs.back() + "\"\n";
    }
    const std::string path = dir_.file("saves.mac");
    std::ofstream(path) << macro;
    Bas_RunMacro(d.w, path.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(d.w), -1) << Test_ReadFile(dir_.file("basic.err"));
    const bool update = std::getenv("TRAZEL_UPDATE_GOLDEN") != nullptr;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const SaveStatement& s = kSaves[i];
        const std::string text = Test_ReadFile(outputs[i]);
        if (!s.golden) {
            EXPECT_FALSE(Path_Exists(outputs[i].c_str())) << s.token << " wrote\n" << text;
            continue;
        }
        EXPECT_TRUE(Path_Exists(outputs[i].c_str())) << s.token << " wrote nothing";
        const std::string golden = Test_SourcePath(std::string("/tests/data/reports/") + s.golden);
        if (update) {
            std::ofstream(golden, std::ios::binary) << masked(text);
            continue;
        }
        EXPECT_EQ(masked(text), Test_ReadFile(golden)) << s.token << " " << s.arguments << " against " << s.golden;
    }
}

} // namespace
