// Every pad of a KiCad board as our CAD imports place it, against the copper outline pcbnew gives
// the pad on each outer side (tools/kicad-padshapes.py): the pin's aperture on that copper layer
// (looked up through the component's mirroring, as the display draws it) flashed at the placed
// pin covers pcbnew's polygon but for a few percent of its area. The boards: one of asymmetric pads
// (a turned rectangle and oval, a trapezoid, one chamfered corner, a custom L) placed at 0, 30,
// 90, 135 and 270 degrees on both sides, and KiCad's custom-pad demo. Written by KiCad as GenCAD
// (tools/kicad-gencad.py) and as Voltrace (tools/kicad-voltrace.py, which carries rectangles,
// ovals and round pads only); the GenCAD import then goes out through our GenCAD, Voltrace and
// Zarnoc exports and is read back, and must still match pcbnew. Skipped without KiCad.
//
// The fault this catches: a bottom component's pins are mirrored about one axis, and its pad
// shapes must be mirrored about the same one before the component's turn; a rectangle at 30
// degrees in the part then lies at the turn less 30 on the bottom, not at the turn plus 30.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "core/pref_settings.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/pin.h"
#include "model/xf_point.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"

namespace pad_outline_kicad {

using kicad::kUnitsPerNm;

// One line of tools/kicad-padshapes.py: a pad's outline on one side, in our units about the pad.
struct KicadPad {
    std::string refdes, name, side, shape;
    double x = 0, y = 0, area = 0;
    std::vector<std::pair<double, double>> corners;
};

std::vector<KicadPad> readPads(const std::string& path)
{
    std::vector<KicadPad> pads;
    std::ifstream in(path);
    std::string line, kind;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        KicadPad p;
        size_t n = 0;
        if (!(s >> kind >> p.refdes >> p.name >> p.side >> p.shape >> p.x >> p.y >> p.area >> n) || kind != "pad")
            continue;
        p.x *= kUnitsPerNm;
        p.y *= kUnitsPerNm;
        p.area *= kUnitsPerNm * kUnitsPerNm;
        for (size_t i = 0; i < n; ++i) {
            double x = 0, y = 0;
            s >> x >> y;
            p.corners.push_back({x * kUnitsPerNm - p.x, y * kUnitsPerNm - p.y});
        }
        pads.push_back(p);
    }
    return pads;
}

bool insideCorners(const std::vector<std::pair<double, double>>& c, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        if ((c[i].second > y) != (c[j].second > y) &&
            x < (c[j].first - c[i].first) * (y - c[i].second) / (c[j].second - c[i].second) + c[i].first)
            in = !in;
    return in;
}

// The areas covered by our outline alone and by pcbnew's alone, sampled on a grid of 160 steps
// over the larger side of both boxes, as shares of pcbnew's area.
struct Difference {
    double oursAlone = 0, kicadAlone = 0;
    double total() const { return oursAlone + kicadAlone; }
};

Difference difference(const KicadPad& k, PEGeom ours)
{
    cs_POINTREC least {}, greatest {};
    KyvexPE_GetBounds(ours, &least, &greatest);
    double x0 = least.x, y0 = least.y, x1 = greatest.x, y1 = greatest.y;
    for (const auto& [x, y] : k.corners) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    const double step = std::max(x1 - x0, y1 - y0) / 160.0;
    int64_t mineAlone = 0, theirsAlone = 0;
    for (double y = y0 + step / 2; y < y1; y += step)
        for (double x = x0 + step / 2; x < x1; x += step) {
            const bool mine = KyvexPE_PtInPolys(ours, static_cast<int32_t>(std::lround(x)),
                                                static_cast<int32_t>(std::lround(y))) != 0;
            const bool theirs = insideCorners(k.corners, x, y);
            mineAlone += mine && !theirs;
            theirsAlone += theirs && !mine;
        }
    const double cell = step * step / k.area;
    return {static_cast<double>(mineAlone) * cell, static_cast<double>(theirsAlone) * cell};
}

const Pin* pinNamed(const PlacedComp* c, const std::string& name)
{
    for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
        if (name == p->name)
            return p;
    return nullptr;
}

// pcbnew's pads whose shape keep accepts, each against its pin's pad on that side of our design;
// one line a pad that does not match. *bottom counts the bottom pads compared. Places are taken
// relative to the first pad's: an export may move the board's origin.
std::vector<std::string> mismatches(Workspace* w, const std::vector<KicadPad>& pads,
                                    bool (*keep)(const std::string&), int* compared, int* bottom)
{
    std::map<std::string, PlacedComp*> comps;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        comps[c->refdes ? c->refdes : ""] = c;
    Layer* top = Layer_FindType0(Layer_CurrentList(w));
    Layer* back = Layer_FindType3(Layer_CurrentList(w));
    std::vector<std::string> out;
    bool moved = false;
    double dx = 0, dy = 0;
    for (const KicadPad& k : pads) {
        if (!keep(k.shape))
            continue;
        const std::string what = k.refdes + "." + k.name + " " + k.side + " " + k.shape;
        const PlacedComp* c = comps.count(k.refdes) ? comps[k.refdes] : nullptr;
        const Pin* pin = c ? pinNamed(c, k.name) : nullptr;
        if (!pin) {
            out.push_back(what + ": no pin");
            continue;
        }
        GeomPoint at {pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &at);
        const int32_t index = Pin_PadApertureOnLayerMapped(w, c, pin, k.side == "top" ? top : back);
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
        PEGeom shape = index >= 0 ? Ap_GetGeometry(ap) : nullptr;
        if (!shape) {
            out.push_back(what + ": no pad on that side");
            continue;
        }
        ++*compared;
        *bottom += k.side == "bottom";
        if (!moved)
            moved = true, dx = at.x - k.x, dy = at.y - k.y;
        const double off = std::hypot(at.x - k.x - dx, at.y - k.y - dy);
        const Difference d = difference(k, shape);
        // Within 10 um of pcbnew's place, and 5 % of the area: KiCad's GenCAD carries six
        // significant digits of an inch, and arcs come as chords on both sides.
        if (off > 5000 || d.total() > 0.05) {
            std::ostringstream s;
            s << what << ": " << off << " units off; " << d.oursAlone * 100 << " % of the area ours alone, "
              << d.kicadAlone * 100 << " % pcbnew's alone";
            out.push_back(s.str());
        }
    }
    return out;
}

// The pads tools/kicad-voltrace.py writes as they are; others it writes as a rectangle.
bool voltraceShape(const std::string& s) { return s == "rect" || s == "oval" || s == "circle"; }
// The pads of KiCad's GenCAD: outlines of lines and of arcs (the oval's ends), each arc running
// counter-clockwise from its start to its end. All but the chamfered rectangle, a known fault of
// the peer's: KiCad 6 writes that pad's outline as pcbnew places it on one footprint of the board
// (U4, turned 135 degrees: the outline is pcbnew's polygon of U4.4 to the nanometre), while every
// footprint's shape refers to it unturned and turns it by the footprint's own rotation. Each
// chamfered pad, top or flipped, so comes in turned 135 degrees more than pcbnew's, a sixth of its
// area off either way.
bool kicadGencadFault(const std::string& s) { return s == "chamfered"; }
bool gencadShape(const std::string& s)
{
    return !kicadGencadFault(s) &&
           (s == "rect" || s == "trapezoid" || s == "custom" || s == "circle" || s == "oval");
}

struct Row {
    std::string board;
    std::string name;
};

Row padshapes() { return {Test_DataPath("/gencad/padshapes/padshapes.kicad_pcb"), "padshapes"}; }

std::vector<Row> rows()
{
    std::vector<Row> out {padshapes()};
    const std::string demo = "/usr/share/kicad/demos/custom_pads_test/custom_pads_test.kicad_pcb";
    if (std::ifstream(demo))
        out.push_back({demo, "custom_pads_test"});
    return out;
}

class PadOutlineKicad : public CadBoardTest<testing::TestWithParam<Row>> {
protected:
    void SetUp() override
    {
        CadBoardTest::SetUp();
        Pref_InitStartup(Test_BinPath("/test_translators").c_str()); // the Voltrace import's font
    }
    void TearDown() override
    {
        Pref_ResetStartup();
        CadBoardTest::TearDown();
    }
    // pcbnew's outlines of the board; false without pcbnew.
    bool kicadPads(const std::string& folder, std::vector<KicadPad>* pads)
    {
        const std::string txt = folder + "/pads.txt";
        const std::string run = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-padshapes.py") + "' '" +
                                GetParam().board + "' '" + txt + "' 2>/dev/null";
        const int status = std::system(run.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
            return false;
        EXPECT_EQ(WEXITSTATUS(status), 0) << run;
        *pads = readPads(txt);
        return true;
    }
    void expectPadsMatch(const std::vector<KicadPad>& pads, bool (*keep)(const std::string&), const char* through)
    {
        int compared = 0, bottom = 0;
        const std::vector<std::string> wrong = mismatches(f_.w, pads, keep, &compared, &bottom);
        EXPECT_GT(compared, 0) << through;
        std::string text;
        for (const std::string& w : wrong)
            text += "\n  " + w;
        EXPECT_TRUE(wrong.empty()) << through << ": " << wrong.size() << " of " << compared << " pads" << text;
        if (GetParam().name == "padshapes") {
            EXPECT_GT(bottom, 0) << through;
        }
    }
};

TEST_P(PadOutlineKicad, VoltraceImportPlacesPcbnewsPadShapes)
{
    TempDir dir;
    std::vector<KicadPad> pads;
    if (!kicadPads(dir.path(), &pads))
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    const std::string asc = dir.file("board.asc");
    const std::string run = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-voltrace.py") + "' '" +
                            GetParam().board + "' '" + asc + "' '" + dir.file("board.txt") + "' 2>/dev/null";
    const int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run;
    ASSERT_EQ(Vtr_ImportFile(f_.w, 0, 2, asc.c_str()), 1);
    expectPadsMatch(pads, voltraceShape, "Voltrace import");
}

// KiCad's GenCAD of the custom-pad demo loses pads that have nothing to do with a side (a turned
// trapezoid of a drilled pad, the rounded rectangle's corners, custom pads with arcs): the board of
// asymmetric pads alone goes this way.
using PadOutlineKicadGencad = PadOutlineKicad;

TEST_P(PadOutlineKicadGencad, GencadImportAndOurExportsPlacePcbnewsPadShapes)
{
    TempDir dir;
    std::vector<KicadPad> pads;
    if (!kicadPads(dir.path(), &pads))
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    std::string errors;
    const int written = kicad::writeGencad(GetParam().board, dir.path(), &errors);
    if (written == 2)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    ASSERT_EQ(Gencad_ImportFile(f_.w, dir.file("board.cad").c_str()), 1);
    expectPadsMatch(pads, gencadShape, "KiCad's GenCAD");

    const std::string gencad = dir.file("ours.cad");
    ASSERT_EQ(Gencad_ExportFile(f_.w, gencad.c_str()), 1);
    const std::string zarnoc = dir.file("ours.pcb");
    ASSERT_EQ(Zarnoc_ExportFile(f_.w, zarnoc.c_str(), 1), 1);
    const std::string voltrace = dir.file("ours.asc");
    ASSERT_EQ(Vtr_ExportFile(f_.w, 3, voltrace.c_str()), 1);

    ASSERT_EQ(Gencad_ImportFile(f_.w, gencad.c_str()), 1);
    expectPadsMatch(pads, gencadShape, "our GenCAD");
    ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, zarnoc.c_str()), 1);
    expectPadsMatch(pads, gencadShape, "our Zarnoc");
    ASSERT_EQ(Vtr_ImportFile(f_.w, 0, 2, voltrace.c_str()), 1);
    expectPadsMatch(pads, gencadShape, "our Voltrace");
}

std::string rowName(const testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Boards, PadOutlineKicad, testing::ValuesIn(rows()), rowName);
INSTANTIATE_TEST_SUITE_P(Boards, PadOutlineKicadGencad, testing::Values(padshapes()), rowName);

} // namespace pad_outline_kicad
