// The DXF export of real boards: KiCad's DXF plots of its demo boards (tools/kicad-dxf.py) are
// imported, one design layer each, and exported again. ezdxf (the second opinion) audits the
// export without errors, its recovering reader fixes nothing, and it reads the flashes (round ones
// as filled discs of their diameter) and lines of the design at their coordinates; the
// export imported once more gives the same flash apertures and line geometry. Skipped without
// KiCad's pcbnew module, the ezdxf part without ezdxf.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/layer.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "translators/dxf/dxf_export.h"
#include "translators/dxf/dxf_import.h"
#include "translators/dxf/dxf_resolve.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

namespace fs = std::filesystem;

constexpr double kUnitsPerMm = 500000.0;

std::string mm(int32_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v / kUnitsPerMm);
    return buf;
}

// What a layer draws, as text keys: flashes "x y <aperture>", lines "<width> <n> x1 y1 ...".
struct LayerPicture {
    std::multiset<std::string> flashes;   // with the aperture's type and sizes
    std::multiset<std::string> positions; // "x y d": d the diameter of a round aperture, else "-"
    std::multiset<std::string> lines;
    int strokedArcs = 0;
    int strokedCircles = 0;
};

using Picture = std::map<std::string, LayerPicture>; // by DXF layer name

bool runQuietly(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

class DxfExportKicad : public DxfDesignTest, public testing::WithParamInterface<fs::path> {
protected:
    void SetUp() override
    {
        DxfDesignTest::SetUp();
        Dxf_RegisterOps();
        DxfExport_RegisterOps();
        Trx_RegisterApertureWriters();
        f_.w->interactive = 0; // as a macro: no dialogs
    }
    void TearDown() override
    {
        Dxf_WsState(f_.w)->pending.reset();
        DxfDesignTest::TearDown();
    }

    std::vector<Layer*> usedLayers()
    {
        std::vector<Layer*> out;
        for (Layer* l = Layer_CurrentList(f_.w)->head; l; l = l->next)
            if (!Layer_IsUnused(f_.w, l))
                out.push_back(l);
        return out;
    }

    // Appends the drawing in the unit given, its fit worked out for that unit as the import dialog
    // does; the layers it drew on.
    std::vector<Layer*> import(const std::string& path, int unit)
    {
        const std::vector<Layer*> before = usedLayers();
        EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 1), 1) << path;
        EXPECT_EQ(Cmd_RunOp(f_.w, kDxfOpImportUnit, unit, 0, 0, 0, 0, nullptr), 1);
        if (DxfReader* r = Dxf_PendingReader(f_.w))
            Dxf_ComputeFitScale(r);
        EXPECT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
        std::vector<Layer*> made;
        for (Layer* l : usedLayers())
            if (std::find(before.begin(), before.end(), l) == before.end())
                made.push_back(l);
        return made;
    }

    Picture pictureOf(const std::vector<Layer*>& layers)
    {
        Picture p;
        const DcodeTable* table = Dcode_TableOf(f_.w);
        for (Layer* l : layers) {
            LayerPicture& lp = p[DxfOut_MakeLayerName(l)];
            PadWalk* pads = nullptr;
            PadHit pad {};
            for (int r = Walk_PadFirstImagesByMode(f_.w, l, &pads, &pad); r == kWalkFound;
                 r = Walk_PadNextImagesByMode(f_.w, pads, &pad)) {
                const Aperture* ap = pad.aperture >= 0 ? Dcode_GetAperture(table, pad.aperture) : nullptr;
                if (!ap)
                    continue;
                const std::string at = mm(pad.x) + " " + mm(pad.y);
                lp.flashes.insert(at + " " + std::to_string(ap->GetType()) + " " + mm(ap->GetSizeX()) + " " +
                                  mm(ap->GetSizeY()));
                lp.positions.insert(at + " " + (ap->GetType() == kApTypeRound ? mm(ap->GetSizeX()) : "-"));
            }
            ObjWalk* objs = nullptr;
            ObjHit hit {};
            for (int r = Walk_ObjFirstImagesByMode(f_.w, l, &objs, &hit); r == kWalkFound;
                 r = Walk_ObjNextImagesByMode(f_.w, objs, &hit)) {
                const Aperture* ap = hit.aperture >= 0 ? Dcode_GetAperture(table, hit.aperture) : nullptr;
                const bool stroked = ap || hit.width > 0;
                switch (hit.kind & kItemKindMask) {
                case kItemLine: {
                    std::vector<std::string> v;
                    WalkVertex x {};
                    for (int s = Walk_ObjVertexFirst(objs, &x); s == 0; s = Walk_ObjVertexNext(objs, &x))
                        v.push_back(mm(x.x) + " " + mm(x.y));
                    if (v.size() < 2)
                        break;
                    const int32_t width = ap ? (ap->GetType() == kApTypeRound ? ap->GetSizeX() : -1) : std::max(hit.width, 0);
                    std::string key = (width < 0 ? std::string("*") : mm(width)) + " " + std::to_string(v.size());
                    for (const std::string& s : v)
                        key += " " + s;
                    lp.lines.insert(key);
                    break;
                }
                case kItemArc: lp.strokedArcs += stroked && (hit.sx != hit.ex || hit.sy != hit.ey); break;
                case kItemCircle: lp.strokedCircles += stroked; break;
                default: break;
                }
            }
        }
        return p;
    }

    // Exports the layers in mm with six decimals: every internal unit is written exactly.
    void exportLayers(const std::vector<Layer*>& layers, const std::string& path)
    {
        DxfOp_InitInfo(f_.w, path.c_str());
        DxfWriter* d = DxfOut_WriterOf(f_.w);
        ASSERT_NE(d, nullptr);
        d->unit = 1;
        d->precision = 1000000;
        for (Layer* l : layers)
            d->layers.push_back(l->number);
        ASSERT_EQ(DxfOp_Export(f_.w), 1);
    }

    TempDir dir_;
};

template <class T>
bool contains(const std::multiset<T>& big, const std::multiset<T>& small)
{
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

TEST_P(DxfExportKicad, EzdxfReadsTheExportAndItImportsAgainToTheSameFlashesAndLines)
{
    const std::string plots = dir_.file("plots");
    if (!runQuietly("/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-dxf.py") + "' '" + GetParam().string() + "' '" +
             plots + "' > /dev/null"))
        GTEST_SKIP() << "KiCad's pcbnew module could not plot the board";
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(plots))
        if (e.path().extension() == ".dxf")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<Layer*> layers;
    // KiCad draws every layer on its DXF layer BLACK: each design layer is named after its plot.
    for (const std::string& f : files)
        for (Layer* l : import(f, 2)) {
            const std::string stem = fs::path(f).stem().string();
            std::snprintf(l->name, sizeof l->name, "%s", stem.substr(stem.rfind('-') + 1).c_str());
            layers.push_back(l);
        }
    ASSERT_FALSE(layers.empty());
    const Picture original = pictureOf(layers);
    size_t flashes = 0, lines = 0;
    for (const auto& [name, lp] : original) {
        flashes += lp.flashes.size();
        lines += lp.lines.size();
    }
    EXPECT_GT(flashes + lines, 0u);

    const std::string out = dir_.file("export.dxf");
    exportLayers(layers, out);

    // The second opinion.
    const std::string dump = dir_.file("export.dump");
    if (runQuietly("/usr/bin/python3 '" + Test_SourcePath("/tests/translators/dxf/ezdxf_drawings.py") + "' --dump '" + out +
            "' > '" + dump + "'")) {
        std::istringstream in(kicad::readText(dump));
        int errors = -1, fixes = -1;
        in >> errors >> fixes;
        EXPECT_EQ(errors, 0) << "ezdxf's audit";
        EXPECT_EQ(fixes, 0) << "ezdxf's recovering reader";
        std::map<std::string, std::multiset<std::string>> inserts, open;
        std::map<std::string, int> openCount;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string kind, layer;
            s >> kind >> layer;
            std::string rest;
            std::getline(s, rest);
            rest = rest.substr(rest.find_first_not_of(' '));
            if (kind == "I") {
                inserts[layer].insert(rest);
            } else if (kind == "P") {
                int closed = 0, bulged = 0;
                std::istringstream r(rest);
                r >> closed >> bulged;
                if (closed)
                    continue;
                ++openCount[layer];
                std::string geometry;
                std::getline(r, geometry);
                if (!bulged)
                    open[layer].insert(geometry.substr(geometry.find_first_not_of(' ')));
            }
        }
        for (const auto& [name, lp] : original) {
            SCOPED_TRACE(name);
            // A round flash is a filled disc of its diameter, as in the photoplot, not a ring.
            EXPECT_EQ(inserts[name], lp.positions) << "every flash an INSERT of its aperture's block";
            std::multiset<std::string> known;
            for (const std::string& l : lp.lines)
                if (l[0] != '*')
                    known.insert(l);
            EXPECT_TRUE(contains(open[name], known)) << "every line a POLYLINE through its vertices";
            EXPECT_EQ(openCount[name], static_cast<int>(lp.lines.size()) + lp.strokedArcs);
        }
    }

    // Imported again, beside the first import.
    const std::vector<Layer*> again = import(out, 1);
    const Picture back = pictureOf(again);
    for (const auto& [name, lp] : original) {
        SCOPED_TRACE(name);
        const auto found = back.find(name);
        if (lp.flashes.empty() && lp.lines.empty())
            continue;
        ASSERT_NE(found, back.end());
        // A stroked circle is written as a ring, which reads back as a flash of its own.
        if (lp.strokedCircles == 0)
            EXPECT_EQ(found->second.flashes, lp.flashes);
        else
            EXPECT_TRUE(contains(found->second.flashes, lp.flashes));
        // Arcs drawn with a width come back as lines through their chords.
        if (lp.strokedArcs == 0)
            EXPECT_EQ(found->second.lines, lp.lines);
        else
            EXPECT_TRUE(contains(found->second.lines, lp.lines));
    }
}

std::string exportBoardName(const testing::TestParamInfo<fs::path>& info) { return kicad::nameOf(info.param.stem().string()); }

// Boards of every size but the largest (the benchmark's).
std::vector<fs::path> exportBoards()
{
    std::vector<fs::path> out;
    for (const fs::path& b : kicad::demoBoards())
        for (const char* name : {"ecc83-pp", "custom_pads_test", "interf_u"})
            if (b.stem() == name)
                out.push_back(b);
    return out;
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, DxfExportKicad, testing::ValuesIn(exportBoards()), exportBoardName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DxfExportKicad);

} // namespace
