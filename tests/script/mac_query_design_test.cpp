// The queries of the design's border, blank and border layers, composites, NC layers and tool
// tables and the text style's font, run by macros over a small design built here.
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "core/mem_alloc.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "script/script_services.h"
#include "script/mac_query.h"
#include "script_fixture.h"
#include "dispatch/cmd_registry.h"

namespace {

constexpr int32_t kMil = 12700;

class DesignQueryTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ModelServices& services = Model_Services();
        NcData_AddModelServices();
        services.updateLayerBar = [](Workspace*) { ++layerBarUpdates(); };
        services.redrawAll = [](Workspace*) { ++redraws(); };
        NcData_RegisterServices();
        layerBarUpdates() = 0;
        redraws() = 0;
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        ASSERT_NE(w_, nullptr);
        Ws_CreateDesignData(w_);
        w_->settings->unit = 0; // mil
        w_->settings->precision = 10000;
        list_ = Layer_CurrentList(w_);
        ASSERT_NE(list_, nullptr);
        Mac_ResetCompositeCursor(w_);
    }

    void TearDown() override
    {
        Mac_ResetCompositeCursor(w_);
        Mac_SetQueryTable(w_, 0);
        Mac_SetQueryTool(w_, 0);
        Ws_Destroy(w_);
        Ws_ClearRegistry();
        Model_Services().resetAll();
        ScriptTest::TearDown();
    }

    static int& layerBarUpdates()
    {
        static int count = 0;
        return count;
    }
    static int& redraws()
    {
        static int count = 0;
        return count;
    }

    Layer* layer(int32_t number) { return Layer_GetOrCreate(list_, number); }
    void makeCurrent(Layer* l) { w_->drawAttr->layer = l; }
    // A free flash on the layer: the layer then holds data.
    void flashOn(Layer* l) { ASSERT_NE(Node_Create(w_, Node_DesignList(w_), 0, 0, l, 0, nullptr, 1), nullptr); }

    ScriptRun play(const std::string& source) { return run(source, w_); }

    Workspace* w_ = nullptr;
    LayerList* list_ = nullptr;
};

// The box of the border's vertices in the user unit; without a border the empty box, converted.
TEST_F(DesignQueryTest, BorderExtentsAreTheBoxOfItsVertices)
{
    const char* macro = "PRINT borderminx!; \"/\"; bordermaxx!; \"/\"; borderminy!; \"/\"; bordermaxy!\n";
    EXPECT_EQ(play(macro).out, "56299.212598/-56299.212598/56299.212598/-56299.212598|") << "no border";
    Dsn_Of(w_)->border = Vtx_ListFromBox(Box {-100 * kMil, 500 * kMil, 1000 * kMil, -50 * kMil});
    ScriptRun r = play(macro);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "-100.000000/1000.000000/-50.000000/500.000000|");
    w_->settings->unit = 2;
    EXPECT_EQ(play(macro).out, "-0.100000/1.000000/-0.050000/0.500000|") << "in inches";
}

// layerblank! reads the current layer: blank when it holds no data.
TEST_F(DesignQueryTest, BlankLayersHoldNoData)
{
    Layer* used = layer(0);
    Layer* named = layer(1);
    Layer* blank = layer(2);
    flashOn(used);
    Layer_SetName(named, "Silk");
    struct Case {
        Layer* current;
        const char* expected;
    } cases[] = {
        {used, "0/3|"},    // holds a flash
        {named, "1/3|"},   // blank, but renamed
        {blank, "1/3|"},   // blank with its default name
        {nullptr, "1/3|"}, // no current layer counts as blank
    };
    int updates = layerBarUpdates();
    for (const Case& c : cases) {
        makeCurrent(c.current);
        ScriptRun r = play("PRINT layerblank!; \"/\"; numlayers!\n");
        EXPECT_EQ(r.error, -1);
        EXPECT_EQ(r.out, c.expected) << Layer_GetName(c.current);
    }
    EXPECT_EQ(layerBarUpdates(), updates) << "nothing was added";
}

// blanklayer! and borderlayer! answer what the layer commands find (their searches are the layer
// commands' own and tested there): the number of the layer, -1 for none; borderlayer! asks for
// the border type.
TEST_F(DesignQueryTest, FreeAndBorderLayersAreTheLayerCommandsAnswers)
{
    Layer* third = layer(3);
    static Layer* found = nullptr;
    static int32_t askedType = -1;
    Script_Services().findOrAddFreeLayer = [](Workspace*) { return found; };
    Script_Services().showLayerOfType = [](Workspace*, int32_t type) {
        askedType = type;
        return found ? Layer_GetNumber(found) : -1;
    };
    found = nullptr;
    EXPECT_EQ(play("PRINT blanklayer!; \"/\"; borderlayer!\n").out, "-1/-1|");
    found = third;
    EXPECT_EQ(play("PRINT blanklayer!; \"/\"; borderlayer!\n").out, "3/3|");
    EXPECT_EQ(askedType, kLayerTypeBorder);
    Script_Services().findOrAddFreeLayer = nullptr;
    Script_Services().showLayerOfType = nullptr;
}

class CompositeQueryTest : public DesignQueryTest {
protected:
    void SetUp() override
    {
        DesignQueryTest::SetUp();
        CompositeList* list = Cmpst_DesignList(w_);
        ASSERT_NE(list, nullptr);
        front_ = Cmpst_GetOrCreate(list, 0);
        Cmpst_SetName(front_, "Front");
        front_->background = kCmpstDark;
        Cmpst_SetMirrored(front_, 1);
        Cmpst_AppendEntry(front_, layer(1), kCmpstDark, 0);   // index 0
        Cmpst_GetOrCreateEntry(front_, 1);                    // index 1 names no layer
        Cmpst_AppendEntry(front_, layer(2), kCmpstClear, 0);  // index 2
        Composite* back = Cmpst_GetOrCreate(list, 3);
        Cmpst_SetName(back, "Back");
        Cmpst_SetPlotFile(back, "back.gbr");
    }

    int32_t query(const char* name)
    {
        BasValue v {};
        Mac_CallQuery(w_, Mac_FindQuery(name), &v);
        return v.l;
    }

    Composite* front_ = nullptr;
};

// A script walks the composites and the layers of each; past the end the cursor is empty.
TEST_F(CompositeQueryTest, ScriptWalksTheCompositesAndTheirLayers)
{
    ScriptRun r = play("c = first_composite!\n"
                       "DO WHILE c <> -1\n"
                       "  PRINT c; \"/\"; composite_name!; \"/\"; composite_plot_name!; \"/\"; composite_background!; "
                       "\"/\"; composite_mirrored!\n"
                       "  x = first_composite_layer!\n"
                       "  DO WHILE x <> -1\n"
                       "    PRINT \"L\"; x; \":\"; composite_layer_polarity!\n"
                       "    x = next_composite_layer!\n"
                       "  LOOP\n"
                       "  c = next_composite!\n"
                       "LOOP\n"
                       "PRINT composite_name!; \"/\"; composite_background!; \"/\"; composite_mirrored!; \"/\"; "
                       "first_composite_layer!; \"/\"; composite_layer_polarity!\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "0/Front//1/1|L1:1|L2:-1|3/Back/back.gbr/-1/0|/0/-1/-1/0|")
        << "the entry without a layer is skipped, not read as the end";
}

TEST_F(CompositeQueryTest, NextBeforeFirstStartsAtTheFirst)
{
    EXPECT_EQ(play("PRINT next_composite!; \"/\"; next_composite!; \"/\"; next_composite!; \"/\"; next_composite!\n").out,
              "0/3/-1/0|")
        << "past the end the walk starts again";
    EXPECT_EQ(play("PRINT next_composite_layer!\n").out, "1|") << "the first entry when none is current";
}

// The cursor holds numbers: deleting the current composite or entry between two queries leaves
// no dangling record; the walk goes on after the deleted one.
TEST_F(CompositeQueryTest, DeletedCurrentRecordsLeaveTheCursorSound)
{
    EXPECT_EQ(query("first_composite!"), 0);
    EXPECT_EQ(query("first_composite_layer!"), 1);
    EXPECT_EQ(Cmpst_SetEntryLayer(front_, 0, nullptr), 1) << "entry 0 removed";
    EXPECT_EQ(query("composite_layer_polarity!"), 0) << "the current entry is gone";
    EXPECT_EQ(query("next_composite_layer!"), 2);
    Cmpst_DeleteOp(w_, 0);
    EXPECT_EQ(query("composite_background!"), 0) << "the current composite is gone";
    EXPECT_EQ(query("composite_mirrored!"), -1);
    EXPECT_EQ(query("next_composite!"), 3);
}

// The first layers holding drill and mill elements; mill paths before slots before circles.
TEST_F(DesignQueryTest, DrillAndMillLayersByElementType)
{
    Layer* unplated = layer(1);
    Layer* plated = layer(2);
    Layer* circles = layer(3);
    const char* macro = "PRINT drilllayer!; \"/\"; drilllayer_unplated!; \"/\"; milllayer!\n";
    EXPECT_EQ(play(macro).out, "-1/-1/-1|");
    Nc_AppendElement(circles, Nc_NewElement(7, 1, 0));
    Nc_AppendElement(unplated, Nc_NewElement(kNcUnplatedDrill, 1, 0));
    Nc_AppendElement(plated, Nc_NewElement(kNcPlatedDrill, 1, 0));
    EXPECT_EQ(play(macro).out, "2/1/3|") << "mill circles only";
    Nc_AppendElement(plated, Nc_NewElement(5, 1, 0));
    EXPECT_EQ(play(macro).out, "2/1/2|") << "a mill slot wins over circles";
    Nc_AppendElement(circles, Nc_NewElement(kNcMillPath, 1, 0));
    EXPECT_EQ(play(macro).out, "2/1/3|") << "a mill path wins over slots";
}

// The NC editor's table and the query context's table and tool; missing ones answer 0.
TEST_F(DesignQueryTest, ToolTablesOfTheEditorAndTheQueryContext)
{
    NcToolTable* drills = Nc_NewToolTable(w_, 4);
    Nc_AddTool(drills, 7, 25 * kMil);
    Nc_AddTool(drills, 3, 10 * kMil);
    Nc_NewToolTable(w_, 5);
    const char* macro = "PRINT tooltable!; \"/\"; highesttoolref!; \"/\"; dbq_tooltable!; \"/\"; dbq_toolreference!; "
                        "\"/\"; dbq_highesttoolref!; \"/\"; dbq_toolsize!\n";
    struct Case {
        NcToolTable* editor;
        int32_t table;
        int32_t tool;
        const char* expected;
    } cases[] = {
        {nullptr, 0, 0, "0/0/0/0/0/0.000000|"},
        {drills, 4, 7, "4/7/4/7/7/25.000000|"},
        {drills, 4, 3, "4/7/4/3/7/10.000000|"},
        {drills, 4, 9, "4/7/4/9/7/0.000000|"},  // no tool 9
        {drills, 5, 7, "4/7/5/7/0/0.000000|"},  // an empty table
        {nullptr, 6, 7, "0/0/6/7/0/0.000000|"}, // no table 6
    };
    ASSERT_NE(Nc_State(w_), nullptr);
    for (const Case& c : cases) {
        Nc_State(w_)->currentTable = c.editor;
        Mac_SetQueryTable(w_, c.table);
        Mac_SetQueryTool(w_, c.tool);
        ScriptRun r = play(macro);
        EXPECT_EQ(r.error, -1);
        EXPECT_EQ(r.out, c.expected) << c.table << "/" << c.tool;
    }
}

// A drill table: tool 7 (id 70, drill, used on layer 2), tool 3 (id 90, mill, unused) and tool 5
// (id 20, either, used). Every tool query that answers now has its row; the plain form reads the
// NC editor's tool 7, the "dbq_" form the query context's tool 3.
TEST_F(DesignQueryTest, ToolQueriesAnswerFromTheToolRecords)
{
    NcToolTable* drills = Nc_NewToolTable(w_, 4);
    NcTool* t7 = Nc_AddTool(drills, 7, 25 * kMil);
    NcTool* t3 = Nc_AddTool(drills, 3, 10 * kMil);
    NcTool* t5 = Nc_AddTool(drills, 5, 40 * kMil);
    t7->id = 70;
    t7->type = kNcTypeDrill;
    t7->inFeed = 127000;   // 0.6 inch per minute
    t7->outFeed = 254000;  // 1.2
    t7->feedRate = 635000; // 3.0
    t7->rpm = 30000;
    t7->linkTool = 3;
    t7->exportOrder = 2;
    t7->shape = kNcShapeTarget;
    t7->useSize = 0;
    t7->displaySize = 30 * kMil;
    t3->id = 90;
    t3->type = kNcTypeMill;
    t3->shape = kNcShapeRound;
    t3->useSize = 1;
    t5->id = 20;
    t5->type = kNcTypeEither;
    Layer* nc = layer(2);
    nc->ncTable = drills;
    for (NcTool* used : {t7, t5}) {
        NcElement* e = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, used->number, 0));
        Nc_AddPoint(e, kNcHit, 0, 0);
    }
    Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 0)); // an element of tool 3 without a point
    Nc_State(w_)->currentTable = drills;
    Nc_State(w_)->currentTool = 7;
    Mac_SetQueryTable(w_, 4);
    Mac_SetQueryTool(w_, 3);
    struct Row {
        const char* query;
        const char* answer;
    } rows[] = {
        {"toolreference!",           "7"},
        {"toolnum!",                 "70"},         {"dbq_toolnum!",             "90"},
        {"toolsize!",                "25.000000"},  {"drillsize!",               "25.000000"},
        {"tooltype!",                "3"},          {"dbq_tooltype!",            "2"},
        {"toolinfeed!",              "0.600000"},   {"dbq_toolinfeed!",          "0.000000"},
        {"tooloutfeed!",             "1.200000"},   {"dbq_tooloutfeed!",         "0.000000"},
        {"toolfeedrate!",            "3.000000"},   {"dbq_toolfeedrate!",        "0.000000"},
        {"toolrpms!",                "30000"},      {"dbq_toolrpms!",            "0"},
        {"toollinktool!",            "3"},          {"dbq_toollinktool!",        "0"},
        {"toolexportorder!",         "2"},          {"dbq_toolexportorder!",     "0"},
        {"toolshape!",               "4"},          {"dbq_toolshape!",           "1"},
        {"toolusesize!",             "0"},          {"dbq_toolusesize!",         "1"},
        {"tooldisplaysize!",         "30.000000"},  {"dbq_tooldisplaysize!",     "10.000000"},
        {"toolcapname!",             ""},           {"dbq_toolcapname!",         ""},
        {"toolused!",                "1"},          {"dbq_toolused!",            "0"},
        {"highestdrill!",            "7"},          {"dbq_highestdrill!",        "7"},
        {"highestmill!",             "5"},          {"dbq_highestmill!",         "5"},
        {"highesttool!",             "7"},          {"dbq_highesttool!",         "7"},
        {"highestdefdrill!",         "7"},          {"dbq_highestdefdrill!",     "7"},
        {"highestdefmill!",          "3"},          {"dbq_highestdefmill!",      "3"},
        {"highestdeftool!",          "3"},          {"dbq_highestdeftool!",      "3"},
        {"highestuseddrillnum!",     "70"},         {"dbq_highestuseddrillnum!", "70"},
        {"highestusedmillnum!",      "20"},         {"dbq_highestusedmillnum!",  "20"},
        {"highestusedtoolnum!",      "70"},         {"dbq_highestusedtoolnum!",  "70"},
        {"highestdefdrillnum!",      "70"},         {"dbq_highestdefdrillnum!",  "70"},
        {"highestdefmillnum!",       "90"},         {"dbq_highestdefmillnum!",   "90"},
        {"highestdeftoolnum!",       "90"},         {"dbq_highestdeftoolnum!",   "90"},
    };
    for (const Row& row : rows) {
        ScriptRun r = play(std::string("PRINT ") + row.query + "\n");
        EXPECT_EQ(r.error, -1) << row.query;
        EXPECT_EQ(r.out, std::string(row.answer) + "|") << row.query;
    }
    // Millimetre units show rates in millimetres per second.
    w_->settings->unit = 1;
    EXPECT_EQ(play("PRINT toolinfeed!\n").out, "0.254000|");
    // Without an NC editor tool and a query tool every tool answers its empty value.
    Nc_State(w_)->currentTool = 0;
    Mac_SetQueryTool(w_, 0);
    EXPECT_EQ(play("PRINT toolnum!; toolshape!; dbq_toolusesize!; toolused!; tooldisplaysize!\n").out,
              "01100.000000|");
}

// The analyses' result counts and the rule checks' violations, as the records hold them.
TEST_F(DesignQueryTest, AnalysisCountsReadTheResultLists)
{
    DrcSettings* s = DrcData_Settings(w_);
    ASSERT_NE(s, nullptr);
    struct Row {
        const char* query;
        int kind; // -1: the violations
        int count;
    } rows[] = {
        {"number_acid_traps!",         0,  1}, {"number_slivers!",            1,  2},
        {"number_solder_bridges!",     2,  3}, {"number_layer_compares!",     3,  4},
        {"number_starved_thermals!",   4,  5}, {"number_drill_errors!",       5,  6},
        {"number_mill_errors!",        6,  7}, {"number_SilkScreen_errors!",  7,  8},
        {"number_ElecSolder_errors!",  8,  9}, {"number_Part2Part_errors!",   9,  10},
        {"number_pin_holes!",          10, 11}, {"number_drc_errors!",        -1, 12},
    };
    for (const Row& row : rows) {
        if (row.kind >= 0)
            for (int n = 0; n < row.count; ++n)
                Err_StoreResultOfKind(w_, row.kind, AnalysisResult{});
        else
            s->violations.resize(static_cast<size_t>(row.count));
    }
    for (const Row& row : rows) {
        ScriptRun r = play(std::string("PRINT ") + row.query + "\n");
        EXPECT_EQ(r.error, -1) << row.query;
        EXPECT_EQ(r.out, std::to_string(row.count) + "|") << row.query;
    }
}

// Queries whose subsystems are not built still say so instead of answering a made-up 0.
TEST_F(DesignQueryTest, QueriesOfMissingSubsystemsStillRefuse)
{
    for (const char* query : {"copperarea!", "histo1!", "min_trace_valid!", "drilllegend!"})
        EXPECT_EQ(play(std::string("PRINT ") + query + "\n").error, kBasErrQueryUnavailable) << query;
}

TEST_F(DesignQueryTest, TextFontNameIsTheCurrentStyleFont)
{
    w_->settings->textStyle.font = nullptr;
    EXPECT_EQ(play("PRINT \"[\"; text_fontname!; \"]\"\n").out, "[]|");
    FontRec* font = Font_Add(w_, "simplex.efn", "Simplex", 32, 126);
    ASSERT_NE(font, nullptr);
    w_->settings->textStyle.font = font;
    EXPECT_EQ(play("PRINT \"[\"; text_fontname!; \"]\"\n").out, "[Simplex]|");
    w_->settings->textStyle.font = nullptr;
    Font_FreeAll(w_);
}

TEST_F(DesignQueryTest, QueryFoundReadsTheWorkspaceFlag)
{
    w_->settings->queryFound = 0;
    EXPECT_EQ(play("PRINT queryfound!\n").out, "0|");
    w_->settings->queryFound = 1;
    EXPECT_EQ(play("PRINT queryfound!\n").out, "1|");
    w_->settings->queryFound = 0;
}


// Drill counts and hits of a tool: two layers of query table 4 and one of table 5; layer 1 holds a
// plated path of three points (the third a pair point), a drill slot of two, an element of another
// tool, and a shared part placed by two components adds one plated hit per component; layer 2 a
// path of two board points and a panel element. Counts take board and panel elements alike and the
// panel's images; the hit counts and the hits take the mode's elements (board here) without them.
TEST_F(DesignQueryTest, DrillCountsAndHitsOfATool)
{
    PnlData_RegisterServices();
    PnlData_AddModelServices();
    NcToolTable* drills = Nc_NewToolTable(w_, 4);
    Nc_AddTool(drills, 1, 10 * kMil);
    Nc_AddTool(drills, 2, 20 * kMil);
    Layer* one = layer(1);
    Layer* two = layer(2);
    Layer* other = layer(3);
    one->ncTable = two->ncTable = drills;
    other->ncTable = Nc_NewToolTable(w_, 5);
    NcElement* path = Nc_AppendElement(one, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(path, kNcHit, 10 * kMil, 10 * kMil);
    Nc_AddPoint(path, kNcHit, 20 * kMil, 10 * kMil);
    Nc_AddPoint(path, kNcPairA, 30 * kMil, 10 * kMil);
    NcElement* slot = Nc_AppendElement(one, Nc_NewElement(kNcDrillSlot, 1, 0));
    Nc_AddPoint(slot, kNcHit, 40 * kMil, 0);
    Nc_AddPoint(slot, kNcHit, 50 * kMil, 0);
    NcElement* tool2 = Nc_AppendElement(one, Nc_NewElement(kNcPlatedDrill, 2, 0));
    for (int i = 0; i < 4; ++i)
        Nc_AddPoint(tool2, kNcHit, i * kMil, 0);
    NcElement* second = Nc_AppendElement(two, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(second, kNcHit, 60 * kMil, 0);
    Nc_AddPoint(second, kNcHit, 70 * kMil, 0);
    NcElement* panel = Nc_AppendElement(two, Nc_NewElement(kNcPlatedDrill, 1, 1));
    for (int i = 0; i < 5; ++i)
        Nc_AddPoint(panel, kNcHit, i * kMil, 0);
    NcElement* elsewhere = Nc_AppendElement(other, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(elsewhere, kNcHit, 0, 0);

    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "P1");
    ASSERT_NE(part, nullptr);
    part->type = kPartShared;
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(Comp_Create(w_, Comp_DesignList(w_), part, i * kMil, 0, 0.0, 0, nullptr, nullptr), nullptr);
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry {one, Node_NewList(), nullptr};
    part->ncFirst = part->ncLast = entry;
    NcElement* partPath = Nc_AppendToList(entry->elements, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(partPath, kNcHit, 5 * kMil, 5 * kMil);

    makeCurrent(one);
    Nc_State(w_)->currentTool = 1;
    Mac_SetQueryTable(w_, 4);
    Mac_SetQueryTool(w_, 1);
    const char* counts = "PRINT lyrdrillcount!; \"/\"; lyrdrillcount_plated!; \"/\"; lyrdrillcount_unplated!; \"/\"; "
                         "drillcount!; \"/\"; dbq_drillcount!; \"/\"; dbq_drillcount_plated!; \"/\"; "
                         "dbq_drillcount_unplated!; \"/\"; drillhitcount!; \"/\"; dbq_drillhitcount!\n";
    EXPECT_EQ(play(counts).out, "7/5/2/14/14/12/2/7/9|");
    PanelContext* pnl = Pnl_Create(w_);
    ASSERT_NE(pnl, nullptr);
    for (int i = 0; i < 4; ++i)
        Pnl_AddImage(pnl, i * 1000 * kMil, 0, 0.0);
    EXPECT_EQ(play(counts).out, "28/20/8/56/56/48/8/7/9|") << "four images: counts four times, hits once";

    struct Row {
        int32_t hit;
        const char* plain;  // valid / x / plated / type
        const char* query;  // valid / x / plated / type / layer
    } rows[] = {
        {1,  "1/10.000000/1/0",  "1/10.000000/1/0/1"},
        {3,  "1/30.000000/1/5",  "1/30.000000/1/5/1"},   // a pair point
        {4,  "1/40.000000/0/1",  "1/40.000000/0/1/1"},   // a drill slot's hit
        {7,  "1/5.000000/1/0",   "1/5.000000/1/0/1"},    // the second placed component's
        // Past layer 1's hits but within its count (28): layer 2 is asked with 8 and has 2 board hits.
        {8,  "0/0.000000/0/-1",  "0/0.000000/0/-1/-1"},
        {30, "0/0.000000/0/-1",  "1/70.000000/1/0/2"},   // 30 - 28: layer 2's second hit
        {0,  "1/10.000000/1/0",  "1/10.000000/1/0/1"},   // 0 answers the first hit
    };
    for (const Row& row : rows) {
        Mac_SetQueryHit(w_, row.hit);
        EXPECT_EQ(play("PRINT drillhitvalid!; \"/\"; drillhitx!; \"/\"; drillhitplated!; \"/\"; drillhittype!\n").out,
                  std::string(row.plain) + "|")
            << row.hit;
        EXPECT_EQ(play("PRINT dbq_drillhitvalid!; \"/\"; dbq_drillhitx!; \"/\"; dbq_drillhitplated!; \"/\"; "
                       "dbq_drillhittype!; \"/\"; dbq_drillhitlayer!\n")
                      .out,
                  std::string(row.query) + "|")
            << row.hit;
    }
    Mac_SetQueryHit(w_, 4);
    EXPECT_EQ(play("PRINT drillhity!; \"/\"; dbq_drillhity!\n").out, "0.000000/0.000000|") << "the slot's hit at y 0";
    Mac_SetQueryHit(w_, 1);
    EXPECT_EQ(play("PRINT drillhity!; \"/\"; dbq_drillhity!\n").out, "10.000000/10.000000|");
    Mac_SetQueryHit(w_, 0);
}

// A macro sets the query context with its three statements; each keeps only its own value, and a
// later statement replaces the earlier one.
TEST_F(DesignQueryTest, QueryContextStatementsSetTableToolAndHit)
{
    Mac_RegisterQueryContextOps();
    const char* show = "PRINT dbq_tooltable!; \"/\"; dbq_toolreference!\n";
    EXPECT_EQ(play(std::string("set_nc_table@ 4\nset_nc_toolref@ 3\nset_nc_drillhitnum@ 2\n") + show).out, "4/3|");
    EXPECT_EQ(Mac_QueryHit(w_), 2);
    EXPECT_EQ(play(std::string("set_nc_toolref@ 9\n") + show).out, "4/9|");
    EXPECT_EQ(play(std::string("set_nc_table@ 0\nset_nc_drillhitnum@ 7\n") + show).out, "0/9|");
    EXPECT_EQ(Mac_QueryHit(w_), 7);
    EXPECT_EQ(Mac_QueryTool(w_), 9);
    Mac_SetQueryHit(w_, 0);
    Cmd_ResetHandlers();
}

} // namespace
