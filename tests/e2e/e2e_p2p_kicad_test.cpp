// The peer comparison of the part-to-part check with KiCad's courtyard overlap check: KiCad demo
// boards with a few footprints pushed onto others (KiCad's Python module, tools/kicad-courtyard.py,
// which also writes KiCad's DRC report and every courtyard as a GenCAD shape), brought in by
// "import_cad@" and checked by "checkpart2part@" under one outline-to-outline rule for every part
// at any angle with clearance 0. The agreement pinned: the pairs whose outlines the check finds
// closer than the rule are exactly the pairs KiCad reports as overlapping, and the operation
// records the results of those pairs. The courtyards come back where KiCad has them. Skipped
// without KiCad and its demos.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "e2e/e2e_macro_session.h"
#include "model/comp.h"
#include "model/geom_types.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "reports/p2p_check.h"
#include "reports/p2p_rules.h"
#include "platform/os/os_path.h"
#include "support/gerbv_compare.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kNmPerUnit = 2;
constexpr int32_t kBoxTolerance = 10; // units: the GenCAD file's micrometre decimals

struct Board {
    const char* path;
    int plant;
};
const Board kBoards[] = {
    {"/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb", 4},
    {"/usr/share/kicad/demos/video/video.kicad_pcb", 6},
};

std::set<std::string> readPairs(const std::string& path)
{
    std::set<std::string> pairs;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            pairs.insert(line);
    return pairs;
}

std::string pairName(const PlacedComp* a, const PlacedComp* b)
{
    std::string x = a->refdes ? a->refdes : "", y = b->refdes ? b->refdes : "";
    return x < y ? x + " " + y : y + " " + x;
}

class P2pKicadPeer : public E2eMacroSession {
protected:
    // KiCad's results for the board in the folder; the reason when KiCad is not there.
    std::string kicad(const Board& b, const std::string& out)
    {
        std::error_code ec;
        if (!fs::is_regular_file(b.path, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
            return "KiCad's demo boards are not installed";
        if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-courtyard.py"), b.path, out, "--plant",
                        std::to_string(b.plant)},
                       dir_) != 0)
            return "KiCad's pcbnew module is not installed";
        return "";
    }
};

TEST_F(P2pKicadPeer, OutlinesCloserThanTheRuleAreKiCadsCourtyardOverlaps)
{
    designs_.reserve(std::size(kBoards));
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.path);
        const std::string out = dir_.file(fs::path(b.path).stem().string());
        if (const std::string why = kicad(b, out); !why.empty())
            GTEST_SKIP() << why;
        const std::set<std::string> expected = readPairs(out + "/kicad-overlaps.txt");
        ASSERT_GE(expected.size(), static_cast<size_t>(b.plant)) << "every planted pair overlaps";

        FixtureDesign& d = newDesign();
        Workspace* w = d.w;
        w->interactive = 0;
        const std::string macro = dir_.file("check.mac");
        const std::string text = "import_cad@ 11,0,\"" + out + "/courtyards.cad\"\n"
                                 "analysis_add_part2part_check@ 1\n"
                                 "analysis_set_part2part_type@ 1,0\n"
                                 "analysis_set_part2part_clear@ 1,0.0\n"
                                 "checkpart2part@\n";
        ASSERT_TRUE(Os_WriteFileAtomic(macro.c_str(), text.data(), text.size()));
        Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
        ASSERT_EQ(Bas_LastError(w), -1);
        const int counted = Err_CountResults(w, kErrKindPartToPart);

        // Each courtyard is where KiCad has it.
        const Layer* outline = P2p_OutlineLayer(Layer_CurrentList(w));
        ASSERT_NE(outline, nullptr);
        std::map<std::string, const PlacedComp*> byRef;
        for (const PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
            byRef[c->refdes ? c->refdes : ""] = c;
        std::ifstream boxes(out + "/courtyards.txt");
        int compared = 0;
        for (std::string line; std::getline(boxes, line);) {
            std::istringstream s(line);
            std::string ref, side;
            long long x0, y0, x1, y1;
            s >> ref >> side >> x0 >> y0 >> x1 >> y1;
            auto c = byRef.find(ref);
            ASSERT_NE(c, byRef.end()) << ref;
            EXPECT_EQ(c->second->mirror != 0, side == "BOTTOM") << ref;
            SList* o = P2p_PartOutline(w, c->second, outline);
            ASSERT_NE(o, nullptr) << ref;
            Box got{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
            for (const Vertex* v = Vtx_First(o); v; v = Vtx_Next(v)) {
                got.xmin = std::min(got.xmin, v->x);
                got.xmax = std::max(got.xmax, v->x);
                got.ymin = std::min(got.ymin, v->y);
                got.ymax = std::max(got.ymax, v->y);
            }
            Vtx_FreeList(o, 1);
            EXPECT_NEAR(got.xmin, x0 / kNmPerUnit, kBoxTolerance) << ref;
            EXPECT_NEAR(got.xmax, x1 / kNmPerUnit, kBoxTolerance) << ref;
            EXPECT_NEAR(got.ymin, y0 / kNmPerUnit, kBoxTolerance) << ref;
            EXPECT_NEAR(got.ymax, y1 / kNmPerUnit, kBoxTolerance) << ref;
            ++compared;
        }
        EXPECT_EQ(compared, static_cast<int>(byRef.size()));

        // The pairs, by the check's own pair test in its order (a side's parts with each other),
        // each on an empty result list: a box within one already recorded is not recorded again.
        std::set<std::string> found;
        Layer *top = nullptr, *bottom = nullptr;
        for (Layer* l = Layer_CurrentList(w)->head; l; l = l->next) {
            top = !top && l->type == 0 ? l : top;
            bottom = !bottom && l->type == 3 ? l : bottom;
        }
        auto clear = [&] {
            Err_DeleteLayerResults(w, kErrKindPartToPart, Err_OnLayer(top));
            Err_DeleteLayerResults(w, kErrKindPartToPart, Err_OnLayer(bottom));
        };
        for (const PlacedComp* a = Comp_DesignList(w)->head; a; a = a->next)
            for (const PlacedComp* c = a->next; c; c = c->next)
                if (P2p_SideMatches(a, false, c, false)) {
                    clear();
                    if (P2p_CheckPair(w, a, false, c, false, 0, 0, top, bottom))
                        found.insert(pairName(a, c));
                }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(P2p_Check(w, 1, top, bottom), counted) << "the operation recorded the check's results";
        EXPECT_GT(counted, 0);
    }
}

} // namespace
