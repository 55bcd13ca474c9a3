// AutoImport over the job folders today's CAD tools write: Gerber X2 (attributes in %TF, %TA, %TO
// and %TD statements) and X1 (attributes in comments), layers with nothing drawn that only state
// their format, Excellon in every dialect the NC reader reads, an IPC-D-356 netlist and a Gerber
// job file. The fixtures (tests/data/autoimp) are cut down from a KiCad 6 job; with KiCad's Python
// module installed, whole KiCad jobs are written at test time (tools/kicad-job.py) and imported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "autoimp/autoimp_services.h"
#include "autoimp/autoimp_test_env.h"
#include "autoimp/internal/autoimp_internal.h"
#include "dispatch/cmd_command.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_process.h"
#include "platform/os/svc_table.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

using Points = std::vector<std::pair<int64_t, int64_t>>;

// The Excellon dialects KiCad writes, read here on their own terms as the independent answer.
enum class Dialect { MetricDecimal, MetricKeep, InchLeading, InchTrailing };

int64_t coordinateUnits(const std::string& text, Dialect d)
{
    if (d == Dialect::MetricDecimal)
        return std::llround(std::strtod(text.c_str(), nullptr) * 500000.0);
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = text.substr(negative || (!text.empty() && text[0] == '+') ? 1 : 0);
    if (d == Dialect::InchTrailing)
        digits.resize(6, '0'); // 2.4 with the trailing zeros left out
    const double value = std::strtod(digits.c_str(), nullptr) * (negative ? -1 : 1);
    return d == Dialect::MetricKeep ? std::llround(value / 1000.0 * 500000.0) : std::llround(value / 1e4 * 12700000.0);
}

// The hits of a drill file: every line of the body that starts with X or Y (modal coordinates).
Points holesOf(const std::string& path, Dialect d)
{
    Points holes;
    int64_t x = 0, y = 0;
    std::string text = Test_ReadFile(path);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || (line[0] != 'X' && line[0] != 'Y'))
            continue;
        const size_t yAt = line.find('Y');
        if (line[0] == 'X')
            x = coordinateUnits(line.substr(1, yAt == std::string::npos ? std::string::npos : yAt - 1), d);
        if (yAt != std::string::npos)
            y = coordinateUnits(line.substr(yAt + 1), d);
        holes.emplace_back(x, y);
    }
    std::sort(holes.begin(), holes.end());
    return holes;
}

Points hitsOn(const Layer* layer)
{
    Points hits;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        for (auto* p = e->points ? static_cast<NcPoint*>(e->points->head) : nullptr; p; p = p->next)
            hits.emplace_back(p->x, p->y);
    std::sort(hits.begin(), hits.end());
    return hits;
}

// Every hit at the file's own place, to the unit the file's digits round to.
void expectSameHoles(const Points& hits, const Points& holes, const std::string& what)
{
    ASSERT_EQ(hits.size(), holes.size()) << what;
    for (size_t i = 0; i < hits.size(); i++) {
        EXPECT_LE(std::llabs(hits[i].first - holes[i].first), 1) << what << " hit " << i;
        EXPECT_LE(std::llabs(hits[i].second - holes[i].second), 1) << what << " hit " << i;
    }
}

// A Gerber file that draws or flashes something (a layer with nothing on it only states its format).
bool drawsSomething(const std::string& path)
{
    const std::string text = Test_ReadFile(path);
    return text.find("D01*") != std::string::npos || text.find("D03*") != std::string::npos;
}

class AutoImpCadJob : public AutoImpFixture {
protected:
    AutoImpJob recogniseFolder(const std::string& dir)
    {
        AutoImpJob job;
        job.workspace = w;
        job.directory = dir;
        job.defaultFormat.units = 1;
        EXPECT_EQ(AutoImp_ListFiles(&job), 1);
        EXPECT_EQ(AutoImp_RecogniseAll(&job), 0);
        return job;
    }
    // Type, Format column and import mark; for NC data also the number format the reader takes.
    static std::map<std::string, std::string> table(const AutoImpJob& job)
    {
        std::map<std::string, std::string> out;
        for (const AutoImpFile& f : job.files) {
            std::string row = std::string(AutoImp_TypeName(f.type)) + " | " + AutoImp_FormatText(job, f) + " | " +
                              std::to_string(f.import);
            if (f.type == kAiNcData)
                row += std::string(" | ") + (f.format.units == 1 ? "mm" : "inch") + " " +
                       (f.format.zeroSuppression == 1 ? "T" : f.format.zeroSuppression == 0 ? "L" : "N") +
                       std::to_string(f.format.integerDigits) + "." + std::to_string(f.format.decimalDigits);
            out[AutoImp_FileName(f.path)] = row;
        }
        return out;
    }
    Layer* layerNamed(const std::string& name) const { return Layer_FindByName(w->layers, name.c_str()); }
    // The layer AutoImport made for the file: named after it without the extension (a name too
    // long without the board's name the job's files share), 15 characters at most, and naming
    // the file.
    Layer* layerOf(const std::string& path) const
    {
        const std::string base = AutoImp_BaseName(path);
        for (Layer* layer = w->layers->head; layer; layer = layer->next) {
            const std::string name = Layer_GetName(layer);
            if (path == Layer_GetFileName(layer) && !name.empty() && base.find(name) != std::string::npos)
                return layer;
        }
        return nullptr;
    }
    int importFolder(const std::string& dir)
    {
        AutoImp_RegisterOps();
        return Cmd_RunOp(w, 10431, 0, 0, 0, 0, 0, dir.c_str());
    }
};

struct FolderCase {
    const char* folder;
    std::map<std::string, std::string> expected;
};

class AutoImpCadFolder : public AutoImpCadJob, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(AutoImpCadFolder, EveryFileRecognisedWithItsTypeAndFormat)
{
    const AutoImpJob job = recogniseFolder(Test_DataPath(std::string("/autoimp/") + GetParam().folder));
    EXPECT_EQ(table(job), GetParam().expected);
}

const char* const kX = "RS-274-X | MLA4.6 | 1";
const char* const kEmpty = "RS-274-X No Apertures | MLA4.6 | 1";

INSTANTIATE_TEST_SUITE_P(Fixtures, AutoImpCadFolder, ::testing::Values(
    FolderCase{"x2", {{"board-B_Adhesive.gbr", kEmpty}, {"board-Edge_Cuts.gbr", kX}, {"board-F_Paste.gbr", kX},
                      {"board-F_Silkscreen.gbr", kX}, {"board-bottom_copper.gbr", kX}, {"board-top_copper.gbr", kX},
                      {"board-NPTH.drl", "NC Data | Excellon - Drill | 1 | mm T3.3"},
                      {"board-PTH.drl", "NC Data | Excellon - Drill | 1 | mm T3.3"},
                      {"board-job.gbrjob", "Document | Gerber job | 0"},
                      {"board.d356", "IPC-D-356 | Netlist | 0"}}},
    FolderCase{"x1", {{"board-Edge_Cuts.gbr", kX}, {"board-F_Adhesive.gbr", kEmpty}, {"board-top_copper.gbr", kX}}},
    FolderCase{"excellon", {{"inch-leading.drl", "NC Data | Excellon - Drill | 1 | inch L2.4"},
                            {"inch-trailing.drl", "NC Data | Excellon - Drill | 1 | inch T2.4"},
                            {"metric-decimal.drl", "NC Data | Excellon - Drill | 1 | mm T3.3"},
                            {"metric-keep.drl", "NC Data | Excellon - Drill | 1 | mm L3.3"},
                            {"no-header.drl", "NC Data | Excellon - Drill | 1 | mm T3.3"},
                            {"rout.rou", "NC Data | Excellon - Mill | 1 | inch L2.4"}}}));

// The NC probe takes what the reader takes from the header: incremental coordinates (ICI,ON),
// and a file without one of its own is not NC data.
TEST(AutoImpNcProbe, HeaderModeAndRefusal)
{
    TempDir dir;
    const std::string incremental = dir.file("inc.drl"), gerber = dir.file("x.gbr");
    std::ofstream(incremental) << "M48\nICI,ON\nINCH,TZ\nT1C0.02\n%\nT1\nX1000Y1000\nX1000\nM30\n";
    std::ofstream(gerber) << "%FSLAX24Y24*%\nX1Y1D03*\nM02*\n";
    AutoImpNcProbe probe;
    ASSERT_EQ(AutoImp_ProbeNc(incremental.c_str(), 1, &probe), 1);
    EXPECT_EQ(probe.incremental, 1);
    EXPECT_EQ(probe.metric, 0);
    EXPECT_EQ(probe.zeros, 0);
    EXPECT_EQ(AutoImp_ProbeNc(gerber.c_str(), 1, &probe), 0);
    EXPECT_EQ(AutoImp_ProbeNc(dir.file("missing.drl").c_str(), 1, &probe), 0);
}

// Finish's import: every Gerber layer and every drill file onto a layer of its own; the netlist
// and the job file are listed, not imported.
TEST_F(AutoImpCadJob, X2FolderImportsEveryLayerAndDrillFile)
{
    const std::string dir = Test_DataPath("/autoimp/x2");
    const int before = Layer_Count(w->layers);
    ASSERT_EQ(importFolder(dir), 1);
    EXPECT_EQ(Layer_Count(w->layers), before + 8);
    for (const char* name : {"board-B_Adhesive.gbr", "board-Edge_Cuts.gbr", "board-F_Paste.gbr",
                             "board-F_Silkscreen.gbr", "board-bottom_copper.gbr", "board-top_copper.gbr"}) {
        Layer* layer = layerOf(dir + "/" + name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(Layer_IsUnused(w, layer) == 0, drawsSomething(dir + "/" + name)) << name;
    }
    Layer* pth = layerOf(dir + "/board-PTH.drl");
    Layer* npth = layerOf(dir + "/board-NPTH.drl");
    ASSERT_NE(pth, nullptr);
    ASSERT_NE(npth, nullptr);
    expectSameHoles(hitsOn(pth), holesOf(dir + "/board-PTH.drl", Dialect::MetricDecimal), "board-PTH.drl");
    EXPECT_TRUE(hitsOn(npth).empty());
    ASSERT_TRUE(pth->ncTable && npth->ncTable);
    EXPECT_NE(pth->ncTable, npth->ncTable) << "each drill file has a tool table of its own";
    EXPECT_STREQ(pth->ncTable->name, "board-PTH.drl");
    EXPECT_EQ(layerNamed("board"), nullptr) << "the netlist is not imported unless ticked";
    EXPECT_EQ(layerNamed("board-job"), nullptr);
}

// The fault: every layer of an X2 job came in typed "Document". Each takes the type its file
// function names, from the X2 statement or the X1 comment; a function that names no layer of the
// board's stack (glue) leaves the new layer's type.
TEST_F(AutoImpCadJob, EachLayerTakesTheTypeItsFileFunctionNames)
{
    const std::pair<const char*, int32_t> expected[] = {
        {"x2/board-top_copper.gbr", kLayerTypeTop}, {"x2/board-bottom_copper.gbr", kLayerTypeBottom},
        {"x2/board-F_Silkscreen.gbr", 7},           {"x2/board-F_Paste.gbr", 16},
        {"x2/board-Edge_Cuts.gbr", kLayerTypeBorder}, {"x2/board-B_Adhesive.gbr", kLayerTypeNew},
        {"x1/board-top_copper.gbr", kLayerTypeTop},   {"x1/board-Edge_Cuts.gbr", kLayerTypeBorder}};
    ASSERT_EQ(importFolder(Test_DataPath("/autoimp/x2")), 1);
    ASSERT_EQ(importFolder(Test_DataPath("/autoimp/x1")), 1);
    for (const auto& [file, type] : expected) {
        const std::string path = Test_DataPath(std::string("/autoimp/") + file);
        const Layer* layer = w->layers->head;
        while (layer && path != Layer_GetFileName(layer))
            layer = layer->next;
        ASSERT_NE(layer, nullptr) << file;
        EXPECT_EQ(Layer_GetType(layer), type) << file;
    }
}

TEST(AutoImpFileFunction, EveryFunctionOfTheStackHasItsLayerType)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"%TF.FileFunction,Copper,L1,Top*%", 0},         {"%TF.FileFunction,Copper,L2,Inr*%", 1},
        {"%TF.FileFunction,Copper,L2,Inr,Plane*%", 2},   {"%TF.FileFunction,Copper,L3,Inr,Mixed*%", 18},
        {"%TF.FileFunction,Copper,L4,Bot,Signal*%", 3},  {"%TF.FileFunction,Soldermask,Top*%", 11},
        {"%TF.FileFunction,Soldermask,Bot*%", 12},       {"%TF.FileFunction,Legend,Bot*%", 8},
        {"%TF.FileFunction,Paste,Bot*%", 17},            {"%TF.FileFunction,AssemblyDrawing,Top*%", 19},
        {"%TF.FileFunction,Profile,NP*%", 6},            {"%TF.FileFunction,Plated,1,2,PTH,Drill*%", 5},
        {"%TF.FileFunction,NonPlated,1,2,NPTH,Route*%", 5}, {"%TF.FileFunction,Drillmap*%", 13},
        {"G04 #@! TF.FileFunction,Soldermask,Bot*", 12}, {"%TF.FileFunction,Other,Comment*%", -1},
        {"%TF.FileFunction,Soldermask*%", -1},           {"%TF.GenerationSoftware,KiCad*%", -1}};
    TempDir dir;
    for (const auto& [line, type] : cases) {
        std::ofstream(dir.file("f.gbr")) << "%FSLAX46Y46*%\n" << line << "\n%MOMM*%\nM02*\n";
        EXPECT_EQ(AutoImp_X2LayerType(dir.file("f.gbr").c_str()), type) << line;
    }
    EXPECT_EQ(AutoImp_X2LayerType(dir.file("missing.gbr").c_str()), -1);
    // The attribute stands in the header: the probe reads the first 400 lines, not a whole file.
    for (const auto& [lines, type] : {std::pair{399, 0}, std::pair{400, -1}}) {
        std::ofstream out(dir.file("late.gbr"));
        for (int k = 0; k < lines; ++k)
            out << "G04 comment*\n";
        out << "%TF.FileFunction,Copper,L1,Top*%\nM02*\n";
        out.close();
        EXPECT_EQ(AutoImp_X2LayerType(dir.file("late.gbr").c_str()), type) << lines << " lines before it";
    }
}

// Four dialects of the same holes: each is read at the holes' places.
TEST_F(AutoImpCadJob, ExcellonDialectsImportAtTheSamePlaces)
{
    const std::string dir = Test_DataPath("/autoimp/excellon");
    ASSERT_EQ(importFolder(dir), 1);
    const std::pair<const char*, Dialect> dialects[] = {{"metric-decimal.drl", Dialect::MetricDecimal},
                                                        {"metric-keep.drl", Dialect::MetricKeep},
                                                        {"inch-leading.drl", Dialect::InchLeading},
                                                        {"inch-trailing.drl", Dialect::InchTrailing}};
    for (const auto& [name, dialect] : dialects) {
        Layer* layer = layerOf(dir + "/" + name);
        ASSERT_NE(layer, nullptr) << name;
        expectSameHoles(hitsOn(layer), holesOf(dir + "/" + name, dialect), name);
    }
    Layer* plain = layerOf(dir + "/no-header.drl");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(hitsOn(plain).size(), holesOf(dir + "/no-header.drl", Dialect::MetricKeep).size());
    Layer* rout = layerOf(dir + "/rout.rou");
    ASSERT_NE(rout, nullptr);
    NcElement* path = Nc_FirstElement(rout->ncElements);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->type, kNcMillPath);
    EXPECT_EQ(Nc_CountPoints(path), 4);
}

// The fault: a file the NC import refused (a placement list taken for a drill file) left the
// empty tool table made for it in the design.
TEST_F(AutoImpCadJob, ARefusedNcFileLeavesNoToolTable)
{
    AutoImp_RegisterOps();
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    ASSERT_NE(layer, nullptr);
    const auto count = [this] { return NcTool_GetTableList(w) ? NcTool_GetTableList(w)->count : 0; };
    const int before = count();
    AutoImp_Services().importNc(w, layer, Test_DataPath("/nc/drill_dialects/placement.pos").c_str(), 0);
    EXPECT_EQ(count(), before);
    AutoImp_Services().importNc(w, layer, Test_DataPath("/autoimp/excellon/metric-keep.drl").c_str(), 0);
    EXPECT_EQ(count(), before + 1) << "a file read keeps its table";
}

// A ticked netlist goes to the netlist import by its path; the other files are imported all the
// same.
std::vector<std::string>& netlistsImported()
{
    static std::vector<std::string> paths;
    return paths;
}

TEST_F(AutoImpCadJob, TickedNetlistGoesToTheNetlistImport)
{
    netlistsImported().clear();
    AutoImp_Services().importNetlist = [](Workspace*, const char* path) {
        netlistsImported().push_back(path);
        return 0;
    };
    AutoImpJob job = recogniseFolder(Test_DataPath("/autoimp/x2"));
    std::vector<std::string> ticked;
    for (AutoImpFile& f : job.files)
        if (f.type == kAiIpc356) {
            f.import = 1;
            ticked.push_back(f.path);
        }
    AutoImp_PairApertureFiles(&job);
    AutoImp_ImportAll(&job);
    AutoImp_Services().importNetlist = nullptr;
    ASSERT_FALSE(ticked.empty());
    EXPECT_EQ(netlistsImported(), ticked);
    EXPECT_NE(layerOf(Test_DataPath("/autoimp/x2/board-top_copper.gbr")), nullptr);
    EXPECT_NE(layerOf(Test_DataPath("/autoimp/x2/board-PTH.drl")), nullptr);
}

// Whole KiCad 6 jobs written at test time, Gerber X2 and X1 and each Excellon dialect.
struct KicadCase {
    const char* name;
    bool x1;
    const char* excellon;
    Dialect dialect;
};

class AutoImpKicadJob : public AutoImpCadJob, public ::testing::WithParamInterface<KicadCase> {
protected:
    // Writes the job into the folder; false (and the test skipped) without KiCad.
    bool writeJob(const std::string& out)
    {
        const std::string board = "/usr/share/kicad/demos/video/video.kicad_pcb";
        const char* probe[] = {"/usr/bin/python3", "-c", "import pcbnew", nullptr};
        if (!std::filesystem::exists(board) || Os_RunProgram(probe, nullptr, log_.file("probe.txt").c_str()) != 0)
            return false;
        const std::string tool = Test_DataPath("/../../tools/kicad-job.py");
        std::vector<const char*> argv = {"/usr/bin/python3", tool.c_str(), board.c_str(), out.c_str(), "--excellon",
                                         GetParam().excellon, "--job-file"};
        if (GetParam().x1)
            argv.push_back("--x1");
        argv.push_back(nullptr);
        EXPECT_EQ(Os_RunProgram(argv.data(), nullptr, log_.file("job.txt").c_str()), 0) << Test_ReadFile(log_.file("job.txt"));
        return true;
    }
    TempDir log_;
};

TEST_P(AutoImpKicadJob, EveryGerberAndDrillFileOnALayerOfItsOwn)
{
    TempDir dir;
    if (!writeJob(dir.path()))
        GTEST_SKIP() << "KiCad's pcbnew module is not installed for /usr/bin/python3";
    std::vector<std::string> gerbers, drills;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".gbr")
            gerbers.push_back(entry.path().string());
        else if (entry.path().extension() == ".drl")
            drills.push_back(entry.path().string());
    }
    ASSERT_GE(gerbers.size(), 20u);
    ASSERT_EQ(drills.size(), 2u);
    const AutoImpJob job = recogniseFolder(dir.path());
    for (const AutoImpFile& f : job.files) {
        const std::string ext = AutoImp_Extension(f.path);
        if (ext == "gbr") {
            EXPECT_TRUE(f.type == kAiRs274x || f.type == kAiRs274xNoApertures) << f.path;
            EXPECT_EQ(AutoImp_FormatText(job, f), "MLA4.6") << f.path;
        } else if (ext == "drl") {
            EXPECT_EQ(f.type, kAiNcData) << f.path;
        } else if (ext == "d356") {
            EXPECT_EQ(f.type, kAiIpc356);
        } else if (ext == "gbrjob") {
            EXPECT_EQ(f.type, kAiDocument);
        }
        EXPECT_EQ(f.import, ext == "gbr" || ext == "drl" ? 1 : 0) << f.path;
    }
    const int before = Layer_Count(w->layers);
    ASSERT_EQ(importFolder(dir.path()), 1);
    EXPECT_EQ(Layer_Count(w->layers), before + static_cast<int>(gerbers.size() + drills.size()));
    for (const std::string& path : gerbers) {
        Layer* layer = layerOf(path);
        ASSERT_NE(layer, nullptr) << path;
        EXPECT_EQ(Layer_IsUnused(w, layer) == 0, drawsSomething(path)) << path;
    }
    for (const std::string& path : drills) {
        Layer* layer = layerOf(path);
        ASSERT_NE(layer, nullptr) << path;
        expectSameHoles(hitsOn(layer), holesOf(path, GetParam().dialect), path);
    }
}

INSTANTIATE_TEST_SUITE_P(Kicad, AutoImpKicadJob, ::testing::Values(
    KicadCase{"X2MetricDecimal", false, "metric-decimal", Dialect::MetricDecimal},
    KicadCase{"X1MetricDecimal", true, "metric-decimal", Dialect::MetricDecimal},
    KicadCase{"X2MetricKeep", false, "metric-keep", Dialect::MetricKeep},
    KicadCase{"X2InchLeading", false, "inch-leading", Dialect::InchLeading},
    KicadCase{"X2InchTrailing", false, "inch-trailing", Dialect::InchTrailing}),
    [](const ::testing::TestParamInfo<KicadCase>& info) { return std::string(info.param.name); });

} // namespace
