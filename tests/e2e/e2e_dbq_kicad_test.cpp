// The peer comparison of the database quality figures with KiCad's own: a demo board's copper
// written as Gerber (tools/kicad-job.py) and read by "importgbrfile@", then a macro of
// "analyze_data@" over the copper layers alone; its thinnest trace or line and its closest
// spacing (also read back by "min_spacing_size!") against the least track width and the least
// clearance between two nets that KiCad's Python module reports for the same board
// (tools/kicad-dbq.py: the tracks' GetWidth and KiCad's DRC report).
//
// Gerber carries no nets: the copper is given nets by "netextract4@" (the copper that touches on a
// layer is one net), so that spacing is measured between nets as KiCad's is. The board's texts on
// copper are moved off it first (--strip-text): KiCad counts no gaps within a text, while here
// each stroke of it would be copper of its own. pic_programmer is not asked: its solder jumper's
// custom pads are measured by their extents box, which lies closer to the zone than the pads do.
// Skipped without KiCad and its demos.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "drc/dbq_stats.h"
#include "e2e/e2e_macro_session.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net.h"
#include "model/units.h"
#include "script/bas_run.h"
#include "script/bas_value.h"
#include "script/mac_query.h"
#include "support/gerbv_compare.h"

namespace e2e_dbq_kicad { // named: the unity build shares one anonymous namespace

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kOpNetExtract4 = 10894;
constexpr int32_t kMil = 12700;

struct KicadFigures {
    std::vector<std::string> copper;
    long long trackWidth = -1; // nanometres
    long long gap = -1;
};

KicadFigures readFigures(const std::string& path)
{
    KicadFigures k;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind, name;
        long long value = 0;
        s >> kind;
        if (kind == "copper" && (s >> name))
            k.copper.push_back(name);
        else if (kind == "track_width" && (s >> value))
            k.trackWidth = value;
        else if (kind == "gap" && (s >> value))
            k.gap = value;
    }
    return k;
}

struct Board {
    const char* path;
    const char* stem;
};

class DbqKicadPeer : public E2eMacroSession, public testing::WithParamInterface<Board> {
protected:
    // KiCad's figures and the board's Gerber files in the session folder; the reason when KiCad
    // is not there (a failure when its job fails).
    std::string plot(KicadFigures* k)
    {
        std::error_code ec;
        if (!fs::is_regular_file(GetParam().path, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
            return "KiCad's demo boards are not installed";
        const std::string kicad = dir_.file("kicad");
        if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-dbq.py"), GetParam().path, kicad,
                        "--strip-text"},
                       dir_) != 0)
            return "KiCad's pcbnew module is not installed";
        EXPECT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kicad + "/stripped.kicad_pcb",
                              dir_.file("gbr")},
                             dir_),
                  0);
        *k = readFigures(kicad + "/kicad-dbq.txt");
        return "";
    }
};

TEST_P(DbqKicadPeer, ThinnestLineAndClosestSpacingAreKiCadsTrackWidthAndGap)
{
    KicadFigures k;
    if (const std::string why = plot(&k); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(k.copper.empty());
    ASSERT_GT(k.trackWidth, 0);
    ASSERT_GT(k.gap, 0);

    FixtureDesign& d = newDesign();
    Workspace* w = d.w;
    Net_ExplodeAll(w);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, kLayerHidden);
    int32_t number = 70;
    for (const std::string& name : k.copper) {
        Layer* l = Layer_GetOrCreate(w->layers, number++);
        Layer_SetName(l, name.c_str());
        Layer_SetType(l, 1);
        Layer_SetState(l, kLayerShown);
        std::string file = name;
        for (char& c : file)
            c = c == '.' ? '_' : c;
        ASSERT_EQ(Cmd_RunOp(w, kOpImportGerberFile, l->number, 0, 0, 0, 0,
                            (dir_.file("gbr") + "/stripped-" + file + ".gbr").c_str()),
                  1)
            << name;
    }
    // Gerber has no nets: the copper that touches on a layer becomes one.
    ASSERT_EQ(Cmd_RunOp(w, kOpNetExtract4, 0, 1, 1, 2, 0, nullptr), 1);
    ASSERT_NE(Net_DesignList(w)->head, nullptr);
    const std::string macro = dir_.file("analyze.mac");
    std::ofstream(macro) << "analyze_data@\n";
    w->interactive = 0;
    Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);

    auto figure = [w](const char* name) {
        BasValue v{};
        Mac_CallQuery(w, Mac_FindQuery(name), &v);
        return Units_FromUserCurrent(w, v.d) * 2LL; // nanometres
    };
    ASSERT_EQ(Dbq_Stat(w, kDbqTrace).valid, 1);
    ASSERT_EQ(Dbq_Stat(w, kDbqSpacing).valid, 1);
    const int64_t line = Dbq_Stat(w, kDbqLine).valid ? Dbq_Stat(w, kDbqLine).minimum : INT64_MAX;
    EXPECT_EQ(std::min(Dbq_Stat(w, kDbqTrace).minimum, line) * 2LL, k.trackWidth);
    // The user unit rounds: within a thousandth of a mil.
    EXPECT_NEAR(double(figure("min_spacing_size!")), double(k.gap), kMil * 2 / 1000.0);
    EXPECT_NEAR(double(Dbq_Stat(w, kDbqSpacing).minimum * 2LL), double(k.gap), 2000) << "within 2 um";
    RecordProperty("kicad_track_width_nm", std::to_string(k.trackWidth));
    RecordProperty("kicad_gap_nm", std::to_string(k.gap));
}

INSTANTIATE_TEST_SUITE_P(Demos, DbqKicadPeer,
                         testing::Values(Board{"/usr/share/kicad/demos/ecc83/ecc83-pp.kicad_pcb", "ecc83-pp"},
                                         Board{"/usr/share/kicad/demos/interf_u/interf_u.kicad_pcb", "interf_u"}),
                         [](const testing::TestParamInfo<Board>& i) {
                             std::string s = i.param.stem;
                             for (char& c : s)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return s;
                         });

} // namespace e2e_dbq_kicad
