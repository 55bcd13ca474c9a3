// The ODB++ export of a real board, checked against the files it was made from: a KiCad demo board
// written as Gerber X2 and Excellon by KiCad's own Python module (tools/kicad-job.py) is read into
// one design by the headless workstation and exported as an ODB++ job, as a folder and as a .tgz;
// our ODB++ reader reads both back. Every Gerber file is a layer of the same name and type, the
// copper layers keep their sides, the features are inches; every flash comes back as a pad at its
// place (within 1,270 units, the grain of four inch decimals) with its aperture's shape and size,
// every draw as a line or arc, the regions as surfaces of the same area, every drill hit as a pad
// of its tool's size (a macro's flash a user symbol of the job); the archive holds the same
// features as the folder. Then the Panel editor lays the board out 2 x 2 and exports the panel:
// its job has the steps "panel" and "pcbdata", one STEP-REPEAT per image of the saved design at
// that image's place, and the same board. Skipped without KiCad or its demos.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "job_suite/kicad_job_files.h"
#include "odb/odb_files.h"
#include "odb/odb_job.h"
#include "odb/odb_steprepeat.h"
#include "odb/odb_symbols.h"
#include "odb_kicad/odb_kicad_gerber.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
constexpr int64_t kGrain = 1'270;
constexpr double kMilsPerMm = 1000.0 / 25.4;

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The layer name the macro gives a file: its stem after the board's name (KiCad's layer names
// hold no dash), 15 characters at most.
std::string layerName(const std::string& path)
{
    std::string stem = fs::path(path).stem().string();
    size_t dash = stem.rfind('-');
    return stem.substr(dash == std::string::npos ? 0 : dash + 1).substr(0, 15);
}

// Paste layers are the design's types 19 and 20; everything else as the job suite types it.
int designType(const kicadjob::JobFile& f)
{
    std::string name = layerName(f.path);
    if (name == "F_Paste" || name == "B_Paste")
        return name[0] == 'F' ? 19 : 20;
    return f.type;
}

int odbType(int designType)
{
    switch (designType) {
    case 0: case 1: case 3: return kOdbTypeSignal;
    case 7: case 8: return kOdbTypeSilkScreen;
    case 11: case 12: return kOdbTypeSolderMask;
    case 19: case 20: return kOdbTypeSolderPaste;
    default: return kOdbTypeDocument;
    }
}

std::string macroFor(const kicadjob::Job& job, const std::string& folderJob, const std::string& archiveJob)
{
    std::string text = "setup_fmtype@ 0,1\n";
    for (size_t k = 0; k < job.files.size(); ++k) {
        if (!job.files[k].drill)
            text += "edit_layer@ " + std::to_string(k) + ",-2,-2," + std::to_string(designType(job.files[k])) +
                    ",-2," + kicadjob::quoted(layerName(job.files[k].path)) + "\n";
    }
    for (size_t k = 0; k < job.files.size(); ++k) {
        text += (job.files[k].drill ? "nc_import_drill_pl@ " + std::to_string(k) + ",0,"
                                    : "importgbrfile@ " + std::to_string(k) + ",0,0,") +
                kicadjob::quoted(job.files[k].path) + "\n";
    }
    for (const std::string& target : {folderJob, archiveJob})
        text += "export_odb_initinfo@ " + kicadjob::quoted(target) + "\nexport_odb@ " + kicadjob::quoted(target) + "\n";
    return text;
}

// Then the Panel editor lays the board out 2 x 2, exports the panel and saves the design with it.
std::string panelMacro(const std::string& panelJob, const std::string& design)
{
    return "setunit@ 1\nutil_paneled@\nset_panel_dimensions@ 400,300\nset_panel_border_spacing@ 10,10,10,10\n"
           "set_minimum_image_spacing@ 8,8\nset_panel_compute_copies@ 0\nset_panel_image_copies@ 2,2\n"
           "do_panel_autocalc@\nexport_odb_initinfo@ " + kicadjob::quoted(panelJob) + "\nexport_odb@ " +
           kicadjob::quoted(panelJob) + "\nsetsaveasfile@ " + kicadjob::quoted(design) + "\n";
}

// IMAGELOC of every step image of a saved design: where the board's origin lands.
std::vector<std::pair<int64_t, int64_t>> savedImageLocations(const std::string& design)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    std::ifstream in(design);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        int64_t x = 0, y = 0;
        if (words >> key && key == "IMAGELOC" && words >> x >> y)
            out.push_back({x, y});
    }
    return out;
}

const OdbLayerDir* layerOf(const OdbJob& job, const std::string& name)
{
    const OdbStepDir* step = job.FindStep("pcbdata");
    if (!step)
        return nullptr;
    for (const auto& layer : step->layers) {
        if (layer->name == name)
            return layer.get();
    }
    return nullptr;
}

double surfaceArea(const OdbFeature& f)
{
    double area = 0;
    for (const OdbPolygon& p : f.polygons) {
        std::vector<std::pair<double, double>> pts{{p.x * 12.7e6, p.y * 12.7e6}};
        for (const OdbContourElem& e : p.elements)
            pts.push_back({e.x * 12.7e6, e.y * 12.7e6});
        double a = odbkicad::shoelace(pts);
        area += p.isHole ? -a : a;
    }
    return area;
}

// The symbol's size in millimetres as the Gerber aperture gives it: r<d>, s<d>, rect<w>x<h>,
// oval<w>x<h> (thousandths of an inch).
::testing::AssertionResult sameAperture(const odbkicad::Aperture& ap, const std::string& symbol)
{
    double n[6];
    int id = OdbSymbol_ParseStandard(symbol, n);
    auto near = [](double mils, double mm) { return std::fabs(mils - mm * kMilsPerMm) < 0.001; };
    bool ok = false;
    switch (ap.shape) {
    case 'C': ok = id == kOdbSymRound && near(n[0], ap.a); break;
    case 'R':
        ok = (id == kOdbSymRect && near(n[0], ap.a) && near(n[1], ap.b)) ||
             (id == kOdbSymSquare && ap.a == ap.b && near(n[0], ap.a));
        break;
    case 'O':
        ok = (id == kOdbSymOval && near(n[0], ap.a) && near(n[1], ap.b)) ||
             (id == kOdbSymRound && ap.a == ap.b && near(n[0], ap.a));
        break;
    default: ok = false;
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ap.shape << " " << ap.a << "x" << ap.b << " became " << symbol;
}

// Every point of `want` has a pad of the layer within the grain; the pads are used once each.
template <class Point, class Check>
int unmatched(const std::vector<Point>& want, const OdbLayerDir& layer, Check check)
{
    std::multimap<int64_t, const OdbFeature*> byX;
    for (const OdbFeature& f : layer.features.features) {
        if (f.kind == OdbFeatureKind::Pad)
            byX.emplace(Odb_FeatureToUnits(f.x, OdbUnits::Inch), &f);
    }
    int missing = 0;
    for (const Point& p : want) {
        auto hit = byX.end();
        for (auto it = byX.lower_bound(p.x - kGrain); it != byX.end() && it->first <= p.x + kGrain; ++it) {
            if (std::llabs(Odb_FeatureToUnits(it->second->y, OdbUnits::Inch) - p.y) <= kGrain) {
                hit = it;
                break;
            }
        }
        if (hit == byX.end()) {
            ++missing;
            continue;
        }
        const OdbNameEntry* symbol = layer.features.SymbolBySerial(hit->second->symbol);
        EXPECT_TRUE(symbol && check(p, symbol->name)) << "at " << p.x << ", " << p.y;
        byX.erase(hit);
    }
    return missing;
}

class OdbKicadExport : public ::testing::TestWithParam<const char*> {};

TEST_P(OdbKicadExport, ReadsBackAsTheBoardsOwnFiles)
{
    const std::string board = GetParam();
    TempDir dir;
    kicadjob::Job job;
    if (!kicadjob::writeJob(board, dir, &job))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    const std::string folderJob = dir.file("exported"), archiveJob = dir.file("exported.tgz");
    const std::string macro = dir.file("export.mac");
    {
        std::ofstream out(macro);
        out << macroFor(job, folderJob, archiveJob) << panelMacro(dir.file("panel.tgz"), dir.file("panel.cam"));
    }
    ASSERT_EQ(gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", macro}, dir, dir.file("err.txt")), 0)
        << Test_ReadFile(dir.file("err.txt"));
    OdbJobOptions options;
    options.programDir = Test_SourcePath("/resources/odb");
    options.tempRoot = dir.path();
    options.ask = [](const std::string&, const std::string&) { return true; };
    OdbJob folder(options), archive(options);
    ASSERT_TRUE(folder.Init(folderJob, false) && folder.Read());
    ASSERT_TRUE(archive.Init(archiveJob, false) && archive.Read());
    ASSERT_EQ(folder.Steps().size(), 1u);
    EXPECT_EQ(folder.Log().ErrorCount(), 0) << "our reader finds nothing amiss: " << folder.Log().FormatText();

    std::vector<const OdbMatrixLayer*> rows = folder.Matrix().Layers();
    int copperRows = 0, flashes = 0;
    double regions = 0;
    for (const kicadjob::JobFile& f : job.files) {
        if (f.drill)
            continue;
        const std::string name = lower(layerName(f.path));
        SCOPED_TRACE(name);
        auto row = std::find_if(rows.begin(), rows.end(), [&](const OdbMatrixLayer* r) { return r->name == name; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ((*row)->type, odbType(designType(f)));
        const OdbLayerDir* layer = layerOf(folder, name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->features.units, OdbUnits::Inch);
        const odbkicad::GerberLayer gerber = odbkicad::readGerber(f.path);
        flashes += static_cast<int>(gerber.flashes.size());
        regions += gerber.regionArea;
        int pads = 0, draws = 0;
        double area = 0;
        for (const OdbFeature& x : layer->features.features) {
            pads += x.kind == OdbFeatureKind::Pad;
            draws += x.kind == OdbFeatureKind::Line || x.kind == OdbFeatureKind::Arc;
            area += x.kind == OdbFeatureKind::Surface ? (x.negative ? -surfaceArea(x) : surfaceArea(x)) : 0;
        }
        EXPECT_EQ(pads, static_cast<int>(gerber.flashes.size()));
        // A macro's flash names a user symbol of the job, made from the aperture's outline.
        auto sameSymbol = [&folder](const odbkicad::Flash& fl, const std::string& s) {
            const OdbEntryDir* user = folder.FindSymbol(s);
            if (fl.ap.shape != 'M')
                return sameAperture(fl.ap, s);
            if (user && !user->features.features.empty())
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "no user symbol " << s;
        };
        EXPECT_EQ(unmatched(gerber.flashes, *layer, sameSymbol), 0);
        EXPECT_EQ(draws, gerber.draws);
        // Every vertex within half the grain of its place: the area within the perimeter times it.
        EXPECT_NEAR(area, gerber.regionArea, gerber.regionPerimeter * kGrain / 2 + 1e6);
        const OdbLayerDir* packed = layerOf(archive, name);
        ASSERT_NE(packed, nullptr);
        EXPECT_TRUE(packed->features.features == layer->features.features) << "the archive holds the same features";
        if ((*row)->type == kOdbTypeSignal)
            ++copperRows;
    }
    // The board has pads and a zone: the comparison above compared something.
    EXPECT_GT(flashes, 200);
    EXPECT_GT(regions, 0);
    // Sides: the top copper comes first among the copper rows, the bottom last.
    EXPECT_GE(copperRows, 2);
    OdbMatrixFile matrix = folder.Matrix();
    std::vector<OdbRowAssignment> sides = Odb_AssignTopBottom(matrix);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->name == "f_cu" || rows[i]->name == "top_layer") {
            EXPECT_EQ(sides[i].designType, 0) << rows[i]->name;
        }
        if (rows[i]->name == "b_cu" || rows[i]->name == "bottom_layer") {
            EXPECT_EQ(sides[i].designType, 3) << rows[i]->name;
        }
    }
    // The plated drill file: a DRILL row of every hit at its tool's size.
    for (const kicadjob::JobFile& f : job.files) {
        if (!f.drill || f.path.find("-PTH") == std::string::npos)
            continue;
        std::vector<odbkicad::Hit> hits = odbkicad::readExcellon(f.path);
        const OdbLayerDir* drill = nullptr;
        for (const OdbMatrixLayer* r : rows) {
            if (r->type == kOdbTypeDrill && !drill) {
                const OdbLayerDir* candidate = layerOf(folder, r->name);
                if (candidate && candidate->features.features.size() == hits.size())
                    drill = candidate;
            }
        }
        ASSERT_NE(drill, nullptr) << "a drill row of " << hits.size() << " hits";
        EXPECT_EQ(unmatched(hits, *drill,
                            [](const odbkicad::Hit& h, const std::string& s) {
                                return sameAperture(odbkicad::Aperture{'C', h.diameter, h.diameter}, s);
                            }),
                  0);
    }

    // The panel: steps "panel" and "pcbdata", one STEP-REPEAT per image of the saved design, each
    // placing the board's origin where the design's image does.
    OdbJob panel(options);
    ASSERT_TRUE(panel.Init(dir.file("panel.tgz"), false) && panel.Read());
    ASSERT_EQ(panel.Steps().size(), 2u);
    EXPECT_EQ(panel.Steps()[0]->name, "panel");
    EXPECT_EQ(panel.Steps()[1]->name, "pcbdata");
    std::vector<std::pair<int64_t, int64_t>> saved = savedImageLocations(dir.file("panel.cam"));
    ASSERT_EQ(saved.size(), 4u);
    std::vector<OdbStepRepeat> repeats = Odb_StepRepeats(panel.Steps()[0]->header, nullptr, "stephdr");
    std::vector<OdbStepImage> images = Odb_StepImages(repeats, "pcbdata", 0, 0, nullptr);
    ASSERT_EQ(repeats.size(), saved.size());
    ASSERT_EQ(images.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(repeats[i].nx, 1);
        EXPECT_EQ(repeats[i].ny, 1);
        EXPECT_LE(std::llabs(Odb_InchToUnits(images[i].x) - saved[i].first), kGrain) << i;
        EXPECT_LE(std::llabs(Odb_InchToUnits(images[i].y) - saved[i].second), kGrain) << i;
    }
    const OdbStepDir* placed = panel.FindStep("pcbdata");
    const OdbStepDir* single = folder.FindStep("pcbdata");
    ASSERT_TRUE(placed && single);
    ASSERT_EQ(placed->layers.size(), single->layers.size());
    for (size_t i = 0; i < placed->layers.size(); ++i)
        EXPECT_TRUE(placed->layers[i]->features.features == single->layers[i]->features.features)
            << "the panel places the same board: " << placed->layers[i]->name;
}

INSTANTIATE_TEST_SUITE_P(Boards, OdbKicadExport,
                         ::testing::Values("/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb",
                                           "/usr/share/kicad/demos/ecc83/ecc83-pp.kicad_pcb"));

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Process-wide: the workstation this test starts keeps its settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    if (!Msg_IsOpen())
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
    return RUN_ALL_TESTS();
}
