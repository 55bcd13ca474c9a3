// The export of a whole design as an ODB++ job, read back with the job reader: the matrix made
// from the design's layers, composites and layer sets, the steps of a board and of a panel, the
// features of every kind of design object, drill and rout layers, the wheel and the symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/aperture_base.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "odb/odb_export.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_export_layers.h"
#include "odb/odb_export_steps.h"
#include "odb/odb_steprepeat.h"
#include "odb/odb_structured.h"
#include "odb/odb_string.h"
#include "odb/odb_symbols.h"
#include "odb_test_support.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "support/design_fixture.h"
#include "support/simple_font.h"
#include "support/text_file.h"
#include "library/library.h"
#include "model/item.h"
#include "model/text_style.h"

namespace odb_export_test {

constexpr int32_t kMil = 12'700;

class OdbExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        NcData_RegisterServices();
        NcData_AddModelServices();
        DcodeTable* table = Dcode_TableOf(f.w);
        ASSERT_NE(table, nullptr);
        // Rounds of 10, 20, ... mils at the indices the fixture's objects name.
        for (int32_t i = 0; i <= 12; ++i)
            ASSERT_EQ(Dcode_DefineAt(table, i, kApTypeRound, (i + 1) * 10 * kMil, 0, 0, nullptr, nullptr), i);
    }
    void TearDown() override { Fixture_Destroy(&f); }

    // Exports into the scratch folder and reads the job back; null when either failed.
    std::unique_ptr<OdbJob> exportAndRead(const std::string& name, OdbExportReport* report = nullptr)
    {
        OdbJob out(odb_test::optionsIn(root.path()));
        std::string path = root.path() + "/" + name;
        if (!out.Init(path, true) || !Odb_ExportDesign(f.w, out, path, report))
            return nullptr;
        auto back = std::make_unique<OdbJob>(odb_test::optionsIn(root.path()));
        if (!back->Init(path, false) || !back->Read())
            return nullptr;
        return back;
    }

    std::vector<std::string> rowNames()
    {
        std::vector<std::string> names;
        for (const OdbExportRow& row : Odb_BuildExportRows(f.w))
            names.push_back(row.name);
        return names;
    }

    static std::string lower(const char* text)
    {
        std::string s = text;
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    static const OdbLayerDir* layerNamed(const OdbJob& job, const std::string& step, const std::string& name)
    {
        OdbStepDir* s = job.FindStep(step);
        if (!s)
            return nullptr;
        for (const auto& layer : s->layers) {
            if (layer->name == name)
                return layer.get();
        }
        return nullptr;
    }

    // Every feature of every step.
    static int featureCount(const OdbJob& job)
    {
        int n = 0;
        for (const auto& step : job.Steps()) {
            for (const auto& layer : step->layers)
                n += static_cast<int>(layer->features.features.size());
        }
        return n;
    }

    static int countKind(const OdbLayerDir* layer, OdbFeatureKind kind)
    {
        return layer ? static_cast<int>(std::count_if(layer->features.features.begin(), layer->features.features.end(),
                                                      [kind](const OdbFeature& x) { return x.kind == kind; }))
                     : -1;
    }

    void addNcData(bool mill)
    {
        NcToolTable* table = NcTool_CreateTable(f.w, NcTool_GetTableList(f.w), 1, 0, "drills");
        NcTool* tool = NcTool_GetOrAddToolByNumber(table, 1);
        tool->size = 40 * kMil;
        f.nc->ncTable = table;
        NcElement* drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
        Nc_AddPoint(drill, kNcHit, 1000 * kMil, 500 * kMil);
        Nc_AddPoint(drill, kNcHit, 1100 * kMil, 500 * kMil);
        Nc_AppendElement(f.nc, drill);
        if (!mill)
            return;
        NcElement* path = Nc_NewElement(kNcMillPath, 1, 0);
        path->values.compSide = 1;
        Nc_AddPoint(path, kNcPlunge, 0, 0);
        Nc_AddArcPoint(path, 100 * kMil, 0, 50 * kMil, 0, 1);
        Nc_AddPoint(path, kNcTab, 50 * kMil, 50 * kMil);
        Nc_AddPoint(path, kNcPoint, 0, 100 * kMil);
        Nc_AppendElement(f.nc, path);
    }

    FixtureDesign f;
    archive_test::ScratchFolder root;
};

// Components first and last, then silk, top copper, the inner and plane layers, bottom copper;
// an NC layer without data and the types never exported give no row.
TEST_F(OdbExportTest, RowsFollowTheTypeClassesWithComponentRowsAround)
{
    Layer* notes = Layer_AppendNew(f.w->layers);
    Layer_SetType(notes, 13);
    // Made first, walked by their classes: a type outside every class last, a positive plane with
    // the inner layers, bottom paste after the bottom copper.
    auto named = [&](int32_t type, const char* name) {
        Layer* l = Layer_AppendNew(f.w->layers);
        Layer_SetType(l, type);
        Layer_SetName(l, name);
    };
    named(5, "Odd");
    named(20, "PasteBot");
    named(14, "Power");
    std::vector<std::string> expected = {"comp_+_top", lower(f.silk->name), lower(f.top->name), lower(f.inner->name),
                                         lower(f.plane->name), "power", lower(f.bottom->name), "pastebot", "odd",
                                         "comp_+_bot"};
    EXPECT_EQ(rowNames(), expected);
}

// The board's profile is its border outline, closed when the border is not.
TEST_F(OdbExportTest, ProfileIsTheBorderClosed)
{
    DesignData* d = Dsn_Of(f.w);
    ASSERT_EQ(d->border, nullptr);
    d->border = Node_NewList();
    for (auto [x, y] : {std::pair<int32_t, int32_t>{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}})
        Vtx_Append(d->border, x * kMil, y * kMil, 0);
    std::unique_ptr<OdbJob> job = exportAndRead("border");
    ASSERT_TRUE(job);
    OdbFeaturesFile profile;
    Odb_ParseFeaturesText(profile, "profile", Test_ReadFile(root.path() + "/border/steps/pcbdata/profile"), nullptr);
    ASSERT_EQ(profile.features.size(), 1u);
    ASSERT_EQ(profile.features[0].polygons.size(), 1u);
    const OdbPolygon& p = profile.features[0].polygons[0];
    ASSERT_EQ(p.elements.size(), 4u) << "three sides and the closing one";
    EXPECT_DOUBLE_EQ(p.elements[1].x, 2.0);
    EXPECT_DOUBLE_EQ(p.elements[1].y, 1.0);
    EXPECT_DOUBLE_EQ(p.elements[3].x, 0.0);
    EXPECT_DOUBLE_EQ(p.elements[3].y, 0.0);
    // Closed already, it is not closed twice.
    Vtx_Append(d->border, 0, 0, 0);
    job = exportAndRead("closed");
    ASSERT_TRUE(job);
    Odb_ParseFeaturesText(profile, "profile", Test_ReadFile(root.path() + "/closed/steps/pcbdata/profile"), nullptr);
    EXPECT_EQ(profile.features[0].polygons[0].elements.size(), 4u);
}

// A composite becomes one row at its first member's place, named after it, typed by its first
// entry; its members get no rows of their own. Inverted, it is negative.
TEST_F(OdbExportTest, CompositeIsOneRowAtItsFirstMember)
{
    DesignData* d = Dsn_Of(f.w);
    if (!d->composites)
        d->composites = Cmpst_NewList();
    Composite* c = Cmpst_GetOrCreate(d->composites, 0);
    Cmpst_SetName(c, "Outer Stack");
    Cmpst_AppendEntry(c, f.bottom, kCmpstDark, 0);
    Cmpst_AppendEntry(c, f.inner, kCmpstClear, 0);
    c->flags |= kCmpstInverted;
    std::vector<OdbExportRow> rows = Odb_BuildExportRows(f.w);
    std::vector<std::string> names;
    for (const OdbExportRow& row : rows)
        names.push_back(row.name);
    std::vector<std::string> expected = {"comp_+_top", lower(f.silk->name), lower(f.top->name), "outer_stack",
                                         lower(f.plane->name), "comp_+_bot"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(rows[3].type, kOdbTypeSignal);
    EXPECT_TRUE(rows[3].negative);
    EXPECT_TRUE(rows[4].negative) << "a negative plane stays negative";
}

// With a layer set "ODB++" exactly its members go, in the set's order.
TEST_F(OdbExportTest, LayerSetOdbChoosesTheRows)
{
    DesignData* d = Dsn_Of(f.w);
    LayerSet* set = LSet_GetOrCreate(&d->layerSets, 1);
    std::snprintf(set->name, sizeof set->name, "odb++");
    LSet_SetMember(set, 1, f.bottom);
    LSet_SetMember(set, 2, f.top);
    std::vector<std::string> expected = {"comp_+_top", lower(f.bottom->name), lower(f.top->name), "comp_+_bot"};
    EXPECT_EQ(rowNames(), expected);
}

// Drills and mill paths on one NC layer give two rows; drills alone one row named after the layer.
TEST_F(OdbExportTest, NcLayerSplitsIntoDrillAndMillRows)
{
    addNcData(true);
    std::string nc = lower(f.nc->name);
    int found = 0;
    for (const OdbExportRow& row : Odb_BuildExportRows(f.w)) {
        if (row.name != nc + "_drill" && row.name != nc + "_mill")
            continue;
        ++found;
        EXPECT_EQ(row.type, row.name == nc + "_drill" ? kOdbTypeDrill : kOdbTypeRout);
        EXPECT_FALSE(row.negative) << row.name;
        EXPECT_EQ(row.layer, f.nc);
    }
    EXPECT_EQ(found, 2);
}

// Which NC element kinds make an NC layer a drill row, a rout row, or neither.
struct NcKindRow {
    const char* name;
    int32_t type;
    int rowType; // -1: no row
};
const NcKindRow kNcKinds[] = {
    {"plated", kNcPlatedDrill, kOdbTypeDrill},      {"unplated", kNcUnplatedDrill, kOdbTypeDrill},
    {"drilled_text", kNcDrilledText, kOdbTypeDrill}, {"drill_slot", kNcDrillSlot, kOdbTypeDrill},
    {"drill_circle", kNcDrillCircle, kOdbTypeDrill}, {"mill_path", kNcMillPath, kOdbTypeRout},
    {"mill_slot", kNcMillSlot, kOdbTypeRout},        {"mill_circle", kNcMillCircle, kOdbTypeRout},
    {"optional_stop", kNcOptionalStop, -1},         {"operator_message", kNcOperatorMessage, -1},
};

class OdbExportNcKind : public OdbExportTest, public ::testing::WithParamInterface<NcKindRow> {};

TEST_P(OdbExportNcKind, ElementKindChoosesTheRow)
{
    NcElement* e = Nc_NewElement(GetParam().type, 1, 0);
    Nc_AddPoint(e, kNcHit, 0, 0);
    Nc_AppendElement(f.nc, e);
    std::vector<OdbExportRow> rows = Odb_BuildExportRows(f.w);
    auto nc = std::find_if(rows.begin(), rows.end(), [&](const OdbExportRow& r) { return r.layer == f.nc; });
    if (GetParam().rowType < 0) {
        EXPECT_EQ(nc, rows.end());
        return;
    }
    ASSERT_NE(nc, rows.end());
    EXPECT_EQ(nc->type, GetParam().rowType);
    EXPECT_EQ(nc->name, lower(f.nc->name)) << "one kind of data: the layer's own name";
    // A drill element's hit is a pad of its tool; a mill element of one point draws nothing.
    NcToolTable* table = NcTool_CreateTable(f.w, NcTool_GetTableList(f.w), 1, 0, "tools");
    NcTool_GetOrAddToolByNumber(table, 1)->size = 30 * kMil;
    f.nc->ncTable = table;
    std::unique_ptr<OdbJob> job = exportAndRead(GetParam().name);
    ASSERT_TRUE(job);
    const OdbLayerDir* layer = layerNamed(*job, "pcbdata", nc->name);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(countKind(layer, OdbFeatureKind::Pad), GetParam().rowType == kOdbTypeDrill ? 1 : 0);
}

// A composite without a name is named by its number, as the user sees it.
TEST_F(OdbExportTest, UnnamedCompositeIsNamedByItsNumber)
{
    DesignData* d = Dsn_Of(f.w);
    if (!d->composites)
        d->composites = Cmpst_NewList();
    Composite* c = Cmpst_GetOrCreate(d->composites, 2);
    Cmpst_AppendEntry(c, f.bottom, kCmpstDark, 0);
    Cmpst_SetName(c, "");
    std::vector<std::string> names = rowNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "composite_3"), names.end());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OdbExportNcKind, ::testing::ValuesIn(kNcKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// A design whose layers are none that is exported has no matrix: the export says so and writes
// nothing.
TEST_F(OdbExportTest, NoExportableLayerWritesNothing)
{
    for (Layer* l = f.w->layers->head; l; l = l->next)
        Layer_SetType(l, 13);
    // No component placed for the export (put back for the design's end).
    CompList& comps = Dsn_Of(f.w)->comps;
    PlacedComp* placed = comps.head;
    comps.head = nullptr;
    std::vector<std::string> asked;
    OdbJob out(odb_test::optionsIn(root.path(), &asked));
    std::string path = root.path() + "/none";
    ASSERT_TRUE(out.Init(path, true));
    bool exported = Odb_ExportDesign(f.w, out, path);
    comps.head = placed;
    EXPECT_FALSE(exported);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("no layer to export as the ODB++ job none"), std::string::npos) << asked[0];
    EXPECT_FALSE(archive_test::exists(path));
}

// The whole job: matrix, one step, header defaults, profile, header-only netlist, the wheel of
// standard D-codes; the top layer holds the fixture's pads, lines, arcs and its surface.
TEST_F(OdbExportTest, BoardJobReadsBackWithItsLayersAndFeatures)
{
    addNcData(false);
    OdbExportReport report;
    std::unique_ptr<OdbJob> job = exportAndRead("board", &report);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->Steps().size(), 1u);
    EXPECT_EQ(job->Log().ErrorCount(), 0) << job->Log().FormatText();
    EXPECT_EQ(job->Steps()[0]->name, "pcbdata");
    std::vector<OdbExportRow> rows = Odb_BuildExportRows(f.w);
    ASSERT_EQ(job->Matrix().Layers().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(job->Matrix().Layers()[i]->row, static_cast<int>(i + 1)) << "rows are numbered from 1";
        EXPECT_EQ(job->Matrix().Layers()[i]->name, rows[i].name);
        EXPECT_EQ(job->Matrix().Layers()[i]->type, rows[i].type);
    }
    const OdbLayerDir* top = layerNamed(*job, "pcbdata", lower(f.top->name));
    ASSERT_NE(top, nullptr);
    EXPECT_GT(countKind(top, OdbFeatureKind::Pad), 0);
    EXPECT_GT(countKind(top, OdbFeatureKind::Line), 0);
    EXPECT_GE(countKind(top, OdbFeatureKind::Arc), 3) << "a circle's two halves and the arc";
    EXPECT_GE(countKind(top, OdbFeatureKind::Surface), 1);
    const OdbLayerDir* drill = layerNamed(*job, "pcbdata", lower(f.nc->name));
    ASSERT_NE(drill, nullptr);
    ASSERT_EQ(countKind(drill, OdbFeatureKind::Pad), 2);
    const OdbFeature& hit = drill->features.features[0];
    EXPECT_DOUBLE_EQ(hit.x, 1.0);
    EXPECT_DOUBLE_EQ(hit.y, 0.5);
    ASSERT_NE(drill->features.SymbolBySerial(hit.symbol), nullptr);
    EXPECT_EQ(drill->features.SymbolBySerial(hit.symbol)->name, "r40");
    EXPECT_EQ(job->Wheels().size(), 1u);
    EXPECT_GT(report.wheelDcodes, 0);
    EXPECT_EQ(report.features, featureCount(*job));
    std::string netlist = Test_ReadFile(root.path() + "/board/steps/pcbdata/netlists/cadnet/netlist");
    EXPECT_EQ(netlist, Odb_NetlistHeaderText());
    std::string header = Test_ReadFile(root.path() + "/board/steps/pcbdata/stephdr");
    EXPECT_EQ(header, Odb_StepHeaderText({})) << "the board's header at its defaults";
    EXPECT_NE(header.find("ONLINE_DRC_MODE=DISABLED"), std::string::npos) << header;
    EXPECT_NE(header.find("ONLINE_NET_STAT=GREEN"), std::string::npos) << header;
    std::string eda = Test_ReadFile(root.path() + "/board/steps/pcbdata/eda/data");
    std::string lyr = "LYR";
    for (const OdbExportRow& row : rows)
        lyr += " " + row.name;
    EXPECT_EQ(eda.rfind("# ", 0), 0u) << eda;
    EXPECT_NE(eda.find("\n#\nHDR Trazel\n" + lyr + "\n#\n"), std::string::npos) << eda;
    std::string profile = Test_ReadFile(root.path() + "/board/steps/pcbdata/profile");
    EXPECT_NE(profile.find("S P 0"), std::string::npos) << profile;
}

// A mill path's points become a line to the next point, an arc about its centre to the next
// point that is not a tab, each with the compensation option and the chain number; a tab starts
// nothing and the last point ends the path.
TEST_F(OdbExportTest, MillPathBecomesLinesAndArcsOfOneChain)
{
    addNcData(true);
    OdbExportReport report;
    std::unique_ptr<OdbJob> job = exportAndRead("rout", &report);
    ASSERT_TRUE(job);
    EXPECT_EQ(report.features, featureCount(*job)) << "every feature made is counted";
    const OdbLayerDir* rout = layerNamed(*job, "pcbdata", lower(f.nc->name) + "_mill");
    ASSERT_NE(rout, nullptr);
    const std::vector<OdbFeature>& all = rout->features.features;
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, OdbFeatureKind::Line);
    EXPECT_DOUBLE_EQ(all[0].xe, 0.1);
    EXPECT_EQ(all[1].kind, OdbFeatureKind::Arc);
    EXPECT_DOUBLE_EQ(all[1].x, 0.1);
    EXPECT_DOUBLE_EQ(all[1].xe, 0.0);
    EXPECT_DOUBLE_EQ(all[1].ye, 0.1) << "the arc ends past the tab";
    EXPECT_DOUBLE_EQ(all[1].xc, 0.05);
    EXPECT_TRUE(all[1].clockwise);
    for (const OdbFeature& x : all)
        EXPECT_EQ(x.attrs, (std::vector<OdbAttrAssign>{{"0", "2", true}, {"1", "1", true}})) << "left is option 2";
    ASSERT_EQ(rout->features.attributeNames.Size(), 2);
    EXPECT_EQ(rout->features.attributeNames.EntryAt(0)->name, ".comp");
    EXPECT_EQ(rout->features.attributeNames.EntryAt(1)->name, ".rout_chain");
    const OdbLayerDir* drill = layerNamed(*job, "pcbdata", lower(f.nc->name) + "_drill");
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(countKind(drill, OdbFeatureKind::Pad), 2);
}

// Each mill element is a chain of its own, numbered from 1; no side is option 0, left 2, right 1.
TEST_F(OdbExportTest, MillElementsNumberTheirChainsAndTakeTheirSide)
{
    NcToolTable* table = NcTool_CreateTable(f.w, NcTool_GetTableList(f.w), 1, 0, "mills");
    NcTool_GetOrAddToolByNumber(table, 1)->size = 20 * kMil;
    f.nc->ncTable = table;
    for (int side : {0, 1, 2}) {
        NcElement* slot = Nc_NewElement(kNcMillSlot, 1, 0);
        slot->values.compSide = side;
        Nc_AddPoint(slot, kNcPoint, side * 100 * kMil, 0);
        Nc_AddPoint(slot, kNcPoint, side * 100 * kMil, 50 * kMil);
        Nc_AppendElement(f.nc, slot);
    }
    std::unique_ptr<OdbJob> job = exportAndRead("chains");
    ASSERT_TRUE(job);
    const OdbLayerDir* rout = layerNamed(*job, "pcbdata", lower(f.nc->name));
    ASSERT_NE(rout, nullptr);
    ASSERT_EQ(rout->features.features.size(), 3u);
    const char* options[] = {"0", "2", "1"};
    for (int i = 0; i < 3; ++i) {
        const OdbFeature& x = rout->features.features[i];
        EXPECT_EQ(x.attrs, (std::vector<OdbAttrAssign>{{"0", options[i], true}, {"1", std::to_string(i + 1), true}})) << i;
        EXPECT_EQ(rout->features.SymbolBySerial(x.symbol)->name, "r20");
    }
}

// The drill layer's tools file: one TOOLS record per tool, PLATED for the tool a plated path with
// hits uses, NON_PLATED for the others, sizes in thousandths of an inch; it reads back.
TEST_F(OdbExportTest, DrillLayerHasItsToolsFile)
{
    addNcData(false);
    NcTool* spare = NcTool_GetOrAddToolByNumber(f.nc->ncTable, 2);
    spare->size = 127 * 100;
    std::unique_ptr<OdbJob> job = exportAndRead("tools");
    ASSERT_TRUE(job);
    const OdbLayerDir* drill = layerNamed(*job, "pcbdata", lower(f.nc->name));
    ASSERT_NE(drill, nullptr);
    EXPECT_TRUE(drill->hasTools);
    EXPECT_EQ(job->Log().ErrorCount(), 0) << job->Log().FormatText();
    std::string text = Test_ReadFile(root.path() + "/tools/steps/pcbdata/layers/" + drill->name + "/tools");
    EXPECT_NE(text.find("TOOLS {\n    NUM=1\n    TYPE=PLATED\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FINISH_SIZE=40\n    DRILL_SIZE=40\n"), std::string::npos) << "a bare tool finishes at its size";
    EXPECT_NE(text.find("NUM=2\n    TYPE=NON_PLATED\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DRILL_SIZE=1\n"), std::string::npos) << text;
    EXPECT_EQ(Odb_FormatMils(12'700 * 31 + 6'299), "31.496");
    const std::vector<const OdbToolRecord*> read = drill->tools.Tools();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->num, 1);
    EXPECT_EQ(read[0]->kind, kOdbToolPlated);
    EXPECT_EQ(read[0]->drillSize, 40);
    EXPECT_EQ(read[0]->finishSize, 40);
    EXPECT_EQ(read[1]->num, 2);
    EXPECT_EQ(read[1]->kind, kOdbToolNonPlated);
    EXPECT_EQ(read[1]->drillSize, 1);
    EXPECT_EQ(drill->tools.thickness, 0);
    EXPECT_EQ(drill->tools.userParams, "");
}

// A composite's clear entry gives negative features, its dark entry positive ones.
TEST_F(OdbExportTest, CompositeEntriesKeepTheirPolarity)
{
    DesignData* d = Dsn_Of(f.w);
    if (!d->composites)
        d->composites = Cmpst_NewList();
    Composite* c = Cmpst_GetOrCreate(d->composites, 0);
    Cmpst_SetName(c, "stack");
    Cmpst_AppendEntry(c, f.top, kCmpstDark, 0);
    Cmpst_AppendEntry(c, f.bottom, kCmpstClear, 0);
    std::unique_ptr<OdbJob> job = exportAndRead("stack");
    ASSERT_TRUE(job);
    const OdbLayerDir* stack = layerNamed(*job, "pcbdata", "stack");
    ASSERT_NE(stack, nullptr);
    int dark = 0, clear = 0;
    for (const OdbFeature& x : stack->features.features)
        (x.negative ? clear : dark) += 1;
    EXPECT_GT(dark, 0);
    EXPECT_GT(clear, 0) << "the bottom's objects go clear";
    EXPECT_EQ(layerNamed(*job, "pcbdata", lower(f.top->name)), nullptr) << "members get no rows of their own";
}

// A via gives a pad on every layer its padstack names, with that pad's aperture, and none elsewhere.
TEST_F(OdbExportTest, ViaPadsGoToTheirPadstackLayers)
{
    std::unique_ptr<OdbJob> job = exportAndRead("vias");
    ASSERT_TRUE(job);
    auto symbolAt = [&](Layer* layer, const Via* via) {
        const OdbLayerDir* dir = layerNamed(*job, "pcbdata", lower(layer->name));
        std::vector<std::string> names;
        for (const OdbFeature& x : dir ? dir->features.features : std::vector<OdbFeature>()) {
            if (x.kind == OdbFeatureKind::Pad && std::abs(Odb_FeatureToUnits(x.x, OdbUnits::Inch) - via->x) <= 635 &&
                std::abs(Odb_FeatureToUnits(x.y, OdbUnits::Inch) - via->y) <= 635)
                names.push_back(dir->features.SymbolBySerial(x.symbol)->name);
        }
        return names;
    };
    for (const Via* via : {f.freeVia, f.gndVia}) {
        EXPECT_EQ(symbolAt(f.top, via), (std::vector<std::string>{"r110"}));
        EXPECT_EQ(symbolAt(f.inner, via), (std::vector<std::string>{"r120"}));
        EXPECT_TRUE(symbolAt(f.silk, via).empty());
    }
}

// Standard apertures go into the wheel, one D-code line each, and make no user symbol.
TEST_F(OdbExportTest, WheelListsTheStandardDcodesAndNoSymbolIsMade)
{
    std::unique_ptr<OdbJob> job = exportAndRead("wheel");
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->Symbols().empty());
    ASSERT_EQ(job->Wheels().size(), 1u);
    const OdbEntryDir& wheel = *job->Wheels()[0];
    EXPECT_EQ(wheel.name, "wheel");
    ASSERT_EQ(wheel.kept.size(), 1u);
    OdbWheelFile dcodes;
    Odb_ParseWheelText(dcodes, "dcodes", wheel.kept[0].text, nullptr);
    ASSERT_FALSE(dcodes.dcodes.empty());
    for (const OdbWheelDcode& d : dcodes.dcodes) {
        int32_t index = ApBase_DcodeNumberToIndex(d.dcode);
        EXPECT_EQ(d.symbol, "r" + std::to_string((index + 1) * 10)) << d.dcode;
    }
    EXPECT_NE(std::find(dcodes.dcodes.begin(), dcodes.dcodes.end(), OdbWheelDcode{ApBase_DcodeIndexToNumber(10), "r110"}),
              dcodes.dcodes.end())
        << "the via's pad";
}

// A placed component's graphics go to the silk layer placed by the component: moved, mirrored
// and turned as the component is.
TEST_F(OdbExportTest, ComponentGraphicsArePlacedOnTheirLayer)
{
    std::unique_ptr<OdbJob> job = exportAndRead("graphics");
    ASSERT_TRUE(job);
    const OdbLayerDir* silk = layerNamed(*job, "pcbdata", lower(f.silk->name));
    ASSERT_NE(silk, nullptr);
    for (const PlacedComp* c : {f.r1, f.r2}) {
        const Item* line = Item_First(Comp_GetItems(c));
        ASSERT_NE(line, nullptr);
        const Vertex* a = Vtx_First(line->line.vertices);
        const Vertex* b = a ? Vtx_Next(a) : nullptr;
        ASSERT_NE(b, nullptr);
        GeomPoint from{a->x, a->y}, to{b->x, b->y};
        XfPoint_ComponentPointToWorld(c, &from);
        XfPoint_ComponentPointToWorld(c, &to);
        auto near = [](double inch, int32_t units) { return std::abs(Odb_FeatureToUnits(inch, OdbUnits::Inch) - units) <= 635; };
        bool found = false;
        for (const OdbFeature& x : silk->features.features)
            found = found || (x.kind == OdbFeatureKind::Line && near(x.x, from.x) && near(x.y, from.y) &&
                              near(x.xe, to.x) && near(x.ye, to.y));
        EXPECT_TRUE(found) << "the line of " << c->refdes << " placed at " << from.x << "," << from.y;
    }
}

// The export only reads the design: the copies it places (component graphics) are not journalled,
// so the journal stays as it was and an undo afterwards has nothing of the export to take back.
TEST_F(OdbExportTest, ExportLeavesTheJournalAlone)
{
    ASSERT_NE(Undo_CurrentTag(f.w), 0) << "the fixture records";
    UndoJournalInfo before = Undo_JournalInfo(f.w, kEditorCam);
    std::unique_ptr<OdbJob> job = exportAndRead("journal");
    ASSERT_TRUE(job);
    UndoJournalInfo after = Undo_JournalInfo(f.w, kEditorCam);
    EXPECT_EQ(after.undoEntries, before.undoEntries);
    EXPECT_EQ(after.steps, before.steps);
    EXPECT_NE(Undo_CurrentTag(f.w), 0) << "recording is back on";
}

// An aperture without a standard symbol name (a rectangle turned 45 degrees) becomes a user
// symbol of the job, made from its outline; the pad names it and the wheel leaves it out.
TEST_F(OdbExportTest, ApertureWithoutStandardNameBecomesAUserSymbol)
{
    DcodeTable* table = Dcode_TableOf(f.w);
    ASSERT_EQ(Dcode_DefineAt(table, 13, kApTypeRectangle, 40 * kMil, 20 * kMil, 45.0, nullptr, nullptr), 13);
    ASSERT_NE(Node_Create(f.w, Dsn_Of(f.w)->freeNodes, 3000 * kMil, 3000 * kMil, f.top, 13, nullptr, 1), nullptr);
    std::unique_ptr<OdbJob> job = exportAndRead("turned");
    ASSERT_TRUE(job);
    ASSERT_EQ(job->Symbols().size(), 1u);
    const OdbEntryDir& symbol = *job->Symbols()[0];
    EXPECT_TRUE(Odb_IsLegalName(symbol.name)) << symbol.name;
    double numbers[6];
    EXPECT_EQ(OdbSymbol_ParseStandard(symbol.name, numbers), kOdbSymNone) << symbol.name;
    ASSERT_EQ(symbol.features.features.size(), 1u);
    EXPECT_EQ(symbol.features.features[0].kind, OdbFeatureKind::Surface) << "the turned outline";
    const OdbLayerDir* top = layerNamed(*job, "pcbdata", lower(f.top->name));
    ASSERT_NE(top, nullptr);
    bool named = false;
    for (const OdbNameEntry& e : top->features.symbolNames.Entries())
        named = named || e.name == symbol.name;
    EXPECT_TRUE(named) << "the pad's symbol is the user symbol";
    OdbWheelFile dcodes;
    Odb_ParseWheelText(dcodes, "dcodes", job->Wheels()[0]->kept[0].text, nullptr);
    for (const OdbWheelDcode& d : dcodes.dcodes)
        EXPECT_NE(d.symbol, symbol.name);
}

// A pad's position and symbol survive to the unit grain of four inch decimals.
TEST_F(OdbExportTest, PadOfANodeKeepsPositionAndSize)
{
    std::unique_ptr<OdbJob> job = exportAndRead("pads");
    ASSERT_TRUE(job);
    const OdbLayerDir* top = layerNamed(*job, "pcbdata", lower(f.top->name));
    ASSERT_NE(top, nullptr);
    const NetNode* node = f.freeNode;
    ASSERT_NE(node, nullptr);
    bool found = false;
    for (const OdbFeature& pad : top->features.features) {
        if (pad.kind != OdbFeatureKind::Pad)
            continue;
        int64_t dx = Odb_FeatureToUnits(pad.x, OdbUnits::Inch) - node->x;
        int64_t dy = Odb_FeatureToUnits(pad.y, OdbUnits::Inch) - node->y;
        if (std::llabs(dx) > 635 || std::llabs(dy) > 635)
            continue;
        const OdbNameEntry* symbol = top->features.SymbolBySerial(pad.symbol);
        ASSERT_NE(symbol, nullptr);
        double numbers[6];
        EXPECT_EQ(OdbSymbol_ParseStandard(symbol->name, numbers), kOdbSymRound) << symbol->name;
        EXPECT_DOUBLE_EQ(numbers[0], (node->aperture + 1) * 10.0) << symbol->name;
        found = true;
    }
    EXPECT_TRUE(found);
}

// From the Panel editor the job has "panel" and "pcbdata"; one STEP-REPEAT per image that reads
// back to the same places, angles and mirrors.
TEST_F(OdbExportTest, PanelJobPlacesTheBoardOncePerImage)
{
    PanelContext* panel = Pnl_Create(f.w);
    ASSERT_NE(panel, nullptr);
    Pnl_AddImage(panel, 0, 0, 0);
    Pnl_AddImage(panel, 2000 * kMil, 0, 90);
    PanelImage* third = Pnl_AddImage(panel, 0, 3000 * kMil, 180);
    third->mirror = 1;
    // A clear vent on the top layer: its line goes to the panel step, negative.
    VentPattern* vent = Pnl_AddVentPattern(panel);
    Vent_AddLayer(vent, f.top);
    vent->polarity = 1;
    DrawAttr thin{f.top, 1, 0, -1};
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 100 * kMil, 0);
    Vtx_Append(path, 4000 * kMil, 100 * kMil, 0);
    ASSERT_NE(Item_CreateLine(f.w, Pnl_VentItems(panel, vent), path, &thin, nullptr, 0), nullptr);
    // A symbol with its anchor at (100, 0) mils, a line and a pad, placed at (1000, 2000) turned a
    // quarter.
    SymbolDef* mark = Sym_NewNamed("mark", 100 * kMil, 0);
    ASSERT_TRUE(mark->graphics && mark->pads);
    SList* stroke = Node_NewList();
    Vtx_Append(stroke, 100 * kMil, 0, 0);
    Vtx_Append(stroke, 300 * kMil, 0, 0);
    ASSERT_NE(Item_CreateLine(f.w, mark->graphics, stroke, &thin, nullptr, 0), nullptr);
    ASSERT_NE(Node_CreateBare(f.w, mark->pads, 200 * kMil, 0, f.top, 2), nullptr);
    ASSERT_NE(Node_CreateBare(f.w, mark->pads, 250 * kMil, 0, f.bottom, 2), nullptr); // not on top
    Pnl_AddSymbolInst(panel, mark, 1000 * kMil, 2000 * kMil, 90);
    panel->settings->width = 6000 * kMil;
    panel->settings->height = 5000 * kMil;
    const Box outline = panel->settings->Outline();
    f.w->editorMode = kEditorPanel;
    OdbExportReport report;
    std::unique_ptr<OdbJob> job = exportAndRead("panel.tgz", &report);
    f.w->editorMode = kEditorCam;
    Pnl_Destroy(f.w);
    Sym_Destroy(f.w, mark);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->Steps().size(), 2u);
    EXPECT_EQ(job->Steps()[0]->name, "panel");
    EXPECT_EQ(job->Steps()[1]->name, "pcbdata");
    EXPECT_EQ(report.features, featureCount(*job)) << "every feature of both steps is counted";
    std::vector<OdbStepRepeat> repeats = Odb_StepRepeats(job->Steps()[0]->header, nullptr, "stephdr");
    ASSERT_EQ(repeats.size(), 3u);
    std::vector<OdbStepImage> images = Odb_StepImages(repeats, "pcbdata", 0, 0, nullptr);
    ASSERT_EQ(images.size(), 3u);
    const double expected[3][3] = {{0, 0, 0}, {2, 0, 90}, {0, 3, 180}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(repeats[i].nx, 1);
        EXPECT_EQ(repeats[i].ny, 1);
        EXPECT_NEAR(images[i].x, expected[i][0], 1e-9);
        EXPECT_NEAR(images[i].y, expected[i][1], 1e-9);
        EXPECT_NEAR(std::fmod(images[i].angle + 360.0, 360.0), expected[i][2], 1e-9) << i;
    }
    EXPECT_TRUE(images[2].mirror);
    EXPECT_FALSE(images[1].mirror);
    const OdbLayerDir* top = layerNamed(*job, "panel", lower(f.top->name));
    ASSERT_NE(top, nullptr);
    const std::vector<OdbFeature>& own = top->features.features;
    ASSERT_EQ(own.size(), 3u) << "the panel step holds the panel's own data only";
    EXPECT_EQ(own[0].kind, OdbFeatureKind::Line);
    EXPECT_TRUE(own[0].negative) << "the clear vent";
    EXPECT_DOUBLE_EQ(own[0].xe, 4.0);
    EXPECT_EQ(own[1].kind, OdbFeatureKind::Pad);
    EXPECT_DOUBLE_EQ(own[1].x, 1.0);
    EXPECT_DOUBLE_EQ(own[1].y, 2.1) << "the pad 100 mils from the anchor, turned a quarter";
    EXPECT_EQ(own[1].orient, 3);
    EXPECT_FALSE(own[1].negative);
    EXPECT_EQ(own[2].kind, OdbFeatureKind::Line);
    EXPECT_DOUBLE_EQ(own[2].x, 1.0);
    EXPECT_DOUBLE_EQ(own[2].y, 2.0);
    EXPECT_DOUBLE_EQ(own[2].xe, 1.0);
    EXPECT_DOUBLE_EQ(own[2].ye, 2.2);
    EXPECT_GT(countKind(layerNamed(*job, "pcbdata", lower(f.top->name)), OdbFeatureKind::Pad), 0);
    // The panel's profile is its outline (nothing of it lies outside).
    const OdbStepDir& panelStep = *job->Steps()[0];
    auto kept = std::find_if(panelStep.kept.begin(), panelStep.kept.end(),
                             [](const OdbKeptFile& k) { return k.name == "profile"; });
    ASSERT_NE(kept, panelStep.kept.end());
    OdbFeaturesFile profile;
    Odb_ParseFeaturesText(profile, "profile", kept->text, nullptr);
    ASSERT_EQ(profile.features.size(), 1u);
    ASSERT_EQ(profile.features[0].polygons.size(), 1u);
    const OdbPolygon& p = profile.features[0].polygons[0];
    double xmin = p.x, xmax = p.x, ymin = p.y, ymax = p.y;
    for (const OdbContourElem& e : p.elements)
        xmin = std::min(xmin, e.x), xmax = std::max(xmax, e.x), ymin = std::min(ymin, e.y), ymax = std::max(ymax, e.y);
    EXPECT_DOUBLE_EQ(xmin, Odb_ExportInch(outline.xmin));
    EXPECT_DOUBLE_EQ(xmax, Odb_ExportInch(outline.xmax));
    EXPECT_DOUBLE_EQ(ymin, Odb_ExportInch(outline.ymin));
    EXPECT_DOUBLE_EQ(ymax, Odb_ExportInch(outline.ymax));
}

// The header in its file's order, the records between the origin and the active margins; a
// place beyond 100 inches keeps its fourth decimal.
TEST(OdbStepHeaderText, RecordsStandBetweenOriginAndMargins)
{
    OdbStepRepeat r;
    r.name = "pcbdata", r.x = 123.4567, r.y = 0.5, r.nx = r.ny = 1, r.angle = -90;
    std::string text = Odb_StepHeaderText({r});
    EXPECT_EQ(text.rfind("X_DATUM=0\nY_DATUM=0\nX_ORIGIN=0\nY_ORIGIN=0\n\nSTEP-REPEAT {\n    NAME=pcbdata\n"
                         "    X=123.4567\n    Y=0.5\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("    ANGLE=270\n    MIRROR=NO\n}\n\n\nTOP_ACTIVE=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ONLINE_NET_BEEP_TONE=0\n"), std::string::npos) << text;
    OdbStepHeader header;
    Odb_FillStepHeader(header, {r});
    EXPECT_EQ(Odb_StructuredText(header), text) << "written back as made";
    std::vector<OdbStepRepeat> back = Odb_StepRepeats(header, nullptr, "stephdr");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_DOUBLE_EQ(back[0].x, 123.4567);
    ASSERT_EQ(header.Repeats().size(), 1u);
    EXPECT_EQ(header.Repeats()[0]->repeat.x, 123.4567);
    EXPECT_EQ(header.Repeats()[0]->repeat.angle, 270);
    EXPECT_EQ(header.drc.mode, 0);
    EXPECT_EQ(header.net.stat, 2);
}

// A text goes out as the line features of its font's strokes, none as a T record.
TEST_F(OdbExportTest, TextBecomesStrokesOfTheDesignFont)
{
    std::unique_ptr<OdbJob> before = exportAndRead("before");
    ASSERT_TRUE(before);
    int lines = countKind(layerNamed(*before, "pcbdata", lower(f.silk->name)), OdbFeatureKind::Line);
    Library_RegisterServices();
    FontRec* font = Test_LoadSimpleFont(f.w);
    ASSERT_NE(font, nullptr);
    TextStyle style = TextStyle_Default();
    style.font = font;
    style.height = 100 * kMil;
    DrawAttr attr{f.silk, 1, 0, -1};
    ASSERT_NE(Item_CreateText(f.w, Dsn_Items(f.w), "T1", 0, 0, 0, 0, &style, &attr, nullptr, 1), nullptr);
    std::unique_ptr<OdbJob> job = exportAndRead("texts");
    ASSERT_TRUE(job);
    const OdbLayerDir* silk = layerNamed(*job, "pcbdata", lower(f.silk->name));
    EXPECT_GT(countKind(silk, OdbFeatureKind::Line), lines + 1) << "T1 in strokes";
    EXPECT_EQ(countKind(silk, OdbFeatureKind::Text), 0);
    // The strokes are drawn with the text's own aperture (index 1, a round of 20 mils).
    int strokes = 0;
    for (const OdbFeature& x : silk->features.features) {
        const OdbNameEntry* symbol = silk->features.SymbolBySerial(x.symbol);
        strokes += x.kind == OdbFeatureKind::Line && std::abs(x.y) < 0.2 && x.x >= -0.01 && symbol &&
                   symbol->name == "r20";
    }
    EXPECT_GT(strokes, 1);
}

// A folder name that cannot be an ODB++ name is refused before anything is written.
TEST_F(OdbExportTest, IllegalJobNameWritesNothing)
{
    OdbJob out(odb_test::optionsIn(root.path()));
    std::string path = root.path() + "/my board";
    ASSERT_TRUE(out.Init(path, true));
    EXPECT_FALSE(Odb_ExportDesign(f.w, out, path));
    EXPECT_FALSE(archive_test::exists(path));
}

} // namespace odb_export_test
