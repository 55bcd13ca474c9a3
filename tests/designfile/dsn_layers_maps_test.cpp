// The layer sections and what hangs off them: default tool tables of the old drill and mill
// layers, layer pairs of a merged file's list, the dropped *FUNCTION_KEYS, the anchor's presence,
// escapes of quoted fields, the load-time NC table helpers, and the meter that every record loop
// steps.
#include <cstring>
#include <string>
#include <vector>

#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_services.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/dsn_test_fixture.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/layer.h"
#include "model/list.h"
#include "support/text_file.h"
#include "support/test_paths.h"

namespace {

const char kHead[] = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                     "*SETTINGS\nUNIT 1\n*END_SETTINGS\n";

std::string boardWith(const std::string& sections)
{
    return std::string(kHead) + "*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n3 Bottom 3  5  5 0 0 0 0\n*END_LAYERS\n" +
           sections;
}

NcToolTable* tableNamed(Workspace* w, const char* name)
{
    for (auto* t = static_cast<NcToolTable*>(Dsn_Of(w)->ncToolTables->head); t; t = t->next)
        if (std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

struct DefaultTableCase {
    const char* layers; // a layer section
    const char* table;  // the table layer 0 takes, null for none
    int32_t tableType;
};

class DefaultToolTables : public DsnTest, public testing::WithParamInterface<DefaultTableCase> {};

// The old drill and mill layers of the forms without tool tables take the default tables by type
// and fixture flag; the tools of the old sections reach the layer through them.
TEST_P(DefaultToolTables, OldDrillAndMillLayersTakeTheirTable)
{
    const DefaultTableCase& c = GetParam();
    std::string text = std::string(kHead) + c.layers +
                       "*DRILLTOOLS\n*DRILLTOOL 7 800000 5\n*END_DRILLTOOLS\n"
                       "*MILLTOOLS\n*MILLTOOL 2 6 1270000 0\n*END_MILLTOOLS\n";
    ASSERT_EQ(read(text).result, 1) << c.layers;
    Layer* layer = Layer_Find(w_->layers, 0);
    ASSERT_NE(layer, nullptr);
    if (!c.table) {
        EXPECT_EQ(layer->ncTable, nullptr) << c.layers;
        return;
    }
    ASSERT_NE(layer->ncTable, nullptr) << c.layers;
    EXPECT_STREQ(layer->ncTable->name, c.table);
    EXPECT_EQ(layer->ncTable->type, c.tableType);
    EXPECT_EQ(Layer_GetType(layer), kLayerTypeNc) << "an old drill or mill layer opens as an NC layer";
    EXPECT_EQ(layer->ncTable, tableNamed(w_, c.table)) << "the table the old section filled";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DefaultToolTables,
    testing::Values(DefaultTableCase{"*LAYERSWID2\n0 Drill 9 1 1 0 0\n*END_LAYERS\n", "Drill Tools", 3},
                    DefaultTableCase{"*LAYERSWID2\n0 Drill 15 1 1 0 0\n*END_LAYERS\n", "Drill Tools", 3},
                    DefaultTableCase{"*LAYERSWID2\n0 Fixture 9 1 1 0 1\n*END_LAYERS\n", "Test Fixture Drill Tools", 3},
                    DefaultTableCase{"*LAYERSWID\n0 Mill 10 1 1 0\n*END_LAYERS\n", "Mill Tools", 2},
                    DefaultTableCase{"*LAYERSWID\n0 Top 0 1 1 0\n*END_LAYERS\n", nullptr, 0},
                    // The forms with tool tables keep what the file names, none here.
                    DefaultTableCase{"*LAYERSWID4\n0 Drill 9 1 1 0 0 0 0\n*END_LAYERS\n", nullptr, 0}));

TEST_F(DsnTest, DrillToolsOfTheOldSectionReachTheLayer)
{
    std::string text = std::string(kHead) + "*LAYERSWID2\n0 Drill 9 1 1 0 0\n*END_LAYERS\n"
                                            "*DRILLTOOLS\n*DRILLTOOL 7 800000 5\n*END_DRILLTOOLS\n";
    ASSERT_EQ(read(text).result, 1);
    const Layer* layer = Layer_Find(w_->layers, 0);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->ncTable, nullptr);
    const NcTool* tool = Nc_FindTool(layer->ncTable, 7);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->size, 800000);
    EXPECT_EQ(Nc_GetLayerToolSize(layer, 7), 800000);
}

// The fault: the merged file's pairs made the layers they named, so a pair naming a layer the
// file lacks added a phantom layer to the file layer list.
TEST_F(DsnTest, FileLayerPairsNameExistingLayersOnly)
{
    std::string text = std::string(kHead) +
                       "*LAYERSWID4\n0 Top 0 1 1 0 0 0 0\n1 Inner 1 1 1 0 0 0 0\n2 Bottom 3 1 1 0 0 0 0\n*END_LAYERS\n"
                       "*LAYERMAPS\nFromTo 0 5\nFromTo 7 2\nFromTo 0 2\n*END_LAYERMAPS\n";
    const int designLayers = Layer_Count(w_->layers);
    LayerList* list = Dsn_ReadFileLayerList(w_, text.data(), text.size());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Layer_Count(list), 3);
    EXPECT_EQ(Layer_Find(list, 5), nullptr) << "no phantom layer for a pair's missing layer";
    EXPECT_EQ(Layer_Find(list, 7), nullptr);
    EXPECT_EQ(Layer_Find(list, 0)->paired, Layer_Find(list, 2)) << "a pair of existing layers is kept";
    EXPECT_EQ(Layer_Count(w_->layers), designLayers);
    Layer_FreeAll(w_, list);
    Layer_FreeListHeader(list);
}

// The old function-key section is dropped, not kept as text to be written back.
TEST_F(DsnTest, FunctionKeysAreDropped)
{
    ASSERT_EQ(read(boardWith("*FUNCTION_KEYS\n1 zoom_in\n2 zoom_out\n*NOTES\nNOTENAME \"N\"\n*END_NOTES\n")).result,
              1);
    std::string saved = save();
    EXPECT_EQ(saved.find("FUNCTION_KEYS"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("zoom_in"), std::string::npos) << saved;
    EXPECT_NE(saved.find("NOTENAME \"N\""), std::string::npos) << "the section after it is read";
}

// An anchor the file sets at 0, 0 is an anchor all the same: it comes back; a design without one
// writes none.
TEST_F(DsnTest, AnchorAtTheOriginSurvivesARoundTrip)
{
    ASSERT_EQ(read(boardWith("*DB_SETTINGS\nANCHOR 0 0\n*END_DB_SETTINGS\n")).result, 1);
    EXPECT_EQ(Dsn_Of(w_)->anchorPresent, 1);
    std::string saved = save();
    EXPECT_NE(saved.find("*DB_SETTINGS\nANCHOR 0 0\n"), std::string::npos) << saved;
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);

    ASSERT_EQ(read(boardWith("*DB_SETTINGS\n*END_DB_SETTINGS\n")).result, 1);
    EXPECT_EQ(Dsn_Of(w_)->anchorPresent, 0);
    EXPECT_EQ(save().find("ANCHOR"), std::string::npos);
}

// A board border of one point wrote an empty line where its record would stand, which the reopen
// did not give back (found by fuzzing): such a border is no outline and is not kept.
TEST_F(DsnTest, BorderOfOnePointIsNotKept)
{
    ASSERT_EQ(read(boardWith("*DB_SETTINGS\nANCHOR 500 0\nLINE 1 0 0 0\n*END_DB_SETTINGS\n")).result, 1);
    EXPECT_EQ(Dsn_Of(w_)->border, nullptr);
    const std::string saved = save();
    EXPECT_NE(saved.find("*DB_SETTINGS\nANCHOR 500 0\n*END_DB_SETTINGS"), std::string::npos) << saved;
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
}

// A graphic record's footprint id makes a layer and maps the id to it; a layer table after it
// that does not list the layer dropped it while the map still named it, and the next record of
// that id drew on the freed layer (found by fuzzing). The mapped layer stays, as every layer an
// earlier section made for what it read.
TEST_F(DsnTest, ALayerAFootprintIdMapsSurvivesALaterLayerTable)
{
    const std::string text = std::string(kHead) + "*GRAPHIC\nFPLAYERID 7\n*END_GRAPHIC\n" +
                             "*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n" +
                             "*GRAPHIC\nFPLAYERID 7\nWIDTH 10\nLINE 2 0 0 10 0 0\n*END_GRAPHIC\n";
    ASSERT_EQ(read(text).result, 1);
    const Item* line = Item_First(Dsn_Items(w_));
    ASSERT_NE(line, nullptr);
    bool listed = false;
    for (const Layer* l = w_->layers->head; l; l = l->next)
        listed = listed || l == line->layer;
    EXPECT_TRUE(listed) << "the line lies on a layer of the design";
    const std::string saved = save();
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
}

// A design-rule error object's block that holds several texts made them all, kept the last as
// the object and left the others in the objects' list, where they kept a count on their style:
// the save listed a style no record names and the reopen dropped it (found by fuzzing).
TEST_F(DsnTest, StylesOfTextsThatAreGoneAreNotSaved)
{
    ASSERT_EQ(read(Test_ReadFile(Test_DataPath("/designfile/drc-error-object-of-several-texts.cam"))).result, 1);
    Dsn_DropUnused(w_);
    const std::string saved = save();
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
}

struct QuoteCase {
    const char* field;
    int mode;
    const char* text; // null: refused
};

class QuotedField : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedField, Escapes)
{
    const QuoteCase& c = GetParam();
    DsnLexer lex(c.field, std::strlen(c.field));
    std::string text;
    bool ok = lex.readQuoted(&text, c.mode);
    if (!c.text) {
        EXPECT_FALSE(ok) << c.field;
        return;
    }
    ASSERT_TRUE(ok) << c.field;
    EXPECT_EQ(text, c.text) << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, QuotedField,
    testing::Values(QuoteCase{R"( "a\\b" )", kDsnQuoteNote, R"(a\b)"},   // a doubled backslash gives one
                    QuoteCase{R"("say \"hi\"")", kDsnQuoteNote, R"(say "hi")"},
                    QuoteCase{R"("C:\temp")", kDsnQuoteNote, "C:temp"},    // a lone backslash is dropped
                    QuoteCase{R"("end\\")", kDsnQuoteNote, R"(end\)"},
                    QuoteCase{"\"open\\\n\"", kDsnQuoteNote, nullptr},    // a backslash does not join lines
                    QuoteCase{R"("C:\temp")", kDsnQuotePlain, R"(C:\temp)"}, // no escapes
                    QuoteCase{R"("a\"b")", kDsnQuotePlain, R"(a\)"}));

struct VersionCase {
    const char* text;
    double version;
};

class PeekDbVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(PeekDbVersion, ReadsTheFirstOneAndLeavesTheLexerAlone)
{
    const VersionCase& c = GetParam();
    DsnLexer lex(c.text, std::strlen(c.text));
    lex.next();
    const size_t at = lex.position();
    EXPECT_DOUBLE_EQ(Dsn_PeekDbVersion(&lex), c.version) << c.text;
    EXPECT_EQ(lex.position(), at);
    EXPECT_FALSE(lex.failed());
}

INSTANTIATE_TEST_SUITE_P(Headers, PeekDbVersion,
                         testing::Values(VersionCase{"*STATUSB\nVERSION 7.5\nDBVERSION 7.499900\n", 7.4999},
                                         VersionCase{"*STATUSB\nDBVERSION 5.4\n*LAYERS\nDBVERSION 7.0\n", 5.4},
                                         VersionCase{"*STATUSB\nVERSION 7.5\n", 0.0},
                                         VersionCase{"*STATUSB\nDBVERSION seven\n", 0.0},
                                         VersionCase{"*STATUSB\nDBVERSION", 0.0}));

TEST_F(DsnTest, TableCopyTakesTheNextNumberAndEveryTool)
{
    NcToolTable* drill = Dsn_ToolTableByName(w_, 3, "Drill Tools");
    ASSERT_NE(drill, nullptr);
    Nc_AddTool(drill, 1, 254000)->exportOrder = 4;
    Nc_AddTool(drill, 9, 800000);
    Nc_NewToolTable(w_, drill->number + 5);

    NcToolTable* copy = nullptr;
    Layer* a = Layer_AppendNew(w_->layers);
    Layer* b = Layer_AppendNew(w_->layers);
    ASSERT_TRUE(a && b);
    NcToolTable* made = Dsn_EnsureTableForLayer(w_, a, drill, &copy);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Dsn_EnsureTableForLayer(w_, b, drill, &copy), made) << "one copy a source table";
    EXPECT_EQ(a->ncTable, made);
    EXPECT_EQ(b->ncTable, made);
    EXPECT_EQ(made->number, drill->number + 6) << "one above the highest number";
    EXPECT_STREQ(made->name, "Drill Tools");
    EXPECT_EQ(made->type, 3);
    ASSERT_NE(Nc_FindTool(made, 1), nullptr);
    EXPECT_NE(Nc_FindTool(made, 1), Nc_FindTool(drill, 1));
    EXPECT_EQ(Nc_FindTool(made, 1)->exportOrder, 4);
    EXPECT_EQ(Nc_FindTool(made, 9)->size, 800000);
    EXPECT_EQ(made->last, Nc_FindTool(made, 9));
    EXPECT_EQ(Dsn_NumberMapOfKey(w_, 0), nullptr);
    EXPECT_EQ(Dsn_NumberMapOfLayer(w_, a), nullptr);
}

std::vector<int> g_percents;
int g_cancelAt = -1;

int cancellingMeter(const char*, int percent)
{
    g_percents.push_back(percent);
    return percent >= g_cancelAt && percent > 0 ? 0 : 1;
}

std::string manyPads(int count)
{
    std::string text = "*PADS1 " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + " 0 0 8 0 " + std::to_string(i + 1) + "\n";
    return text + "*END_PADS\n";
}

std::string manyNets(int count)
{
    std::string text = "*NETS\n";
    for (int i = 0; i < count; ++i)
        text += "*NET N" + std::to_string(i) + "\n*PADS1 1\n" + std::to_string(i) + " 0 0 8 0 0\n*END_PADS\n*END_NET\n";
    return text + "*END_NETS\n";
}

std::string manyLayerSets(int count)
{
    std::string text = "*LAYER_SETS\n";
    for (int i = 0; i < count; ++i)
        text += "LAYER_SET " + std::to_string(i + 1) + " 1 -1 S\nLAYER_OF_LSET 0 0\nEND_LAYER_SET\n";
    return text + "*END_LAYER_SETS\n";
}

// Read by a load state of its own (the result lists' reader), which steps the open's meter.
std::string manyResults(int count)
{
    std::string text = "*ACID_TRAPS2\n";
    for (int i = 0; i < count; ++i)
        text += "ACID_TRAP 0 0 1 2 3 4 " + std::to_string(i) + " 0 10 10\n";
    return text + "*END_ACID_TRAPS\n";
}

struct BigSection {
    const char* name;
    std::string (*make)(int count);
};

class CancelInsideASection : public DsnTest, public testing::WithParamInterface<BigSection> {};

// The fault: only the section loop stepped the meter, so a file whose bulk is one section could
// not be cancelled before that section was read through.
TEST_P(CancelInsideASection, StopsTheReadAndLeavesTheDesign)
{
    Dsn_Services().meter = cancellingMeter;
    const std::string before = Dump_Design(w_);
    g_percents.clear();
    g_cancelAt = 40;
    DsnReadResult r = DsnTest_ReadNamed(w_, boardWith(GetParam().make(4000)), "big.cam", 0);
    Dsn_Services().meter = nullptr;
    EXPECT_EQ(r.result, 0) << GetParam().name;
    EXPECT_EQ(r.number, kDsnLexCancelled);
    ASSERT_GE(g_percents.size(), 3u);
    EXPECT_EQ(g_percents.back(), -1) << "the meter is closed";
    EXPECT_GE(g_percents[g_percents.size() - 2], 40);
    EXPECT_LT(g_percents[g_percents.size() - 2], 100) << "the cancel came inside the section";
    EXPECT_EQ(Dump_Design(w_), before) << "a cancelled open leaves the design as it was";
}

INSTANTIATE_TEST_SUITE_P(Sections, CancelInsideASection,
                         testing::Values(BigSection{"pads", manyPads}, BigSection{"nets", manyNets},
                                         BigSection{"layer sets", manyLayerSets},
                                         BigSection{"result list", manyResults}),
                         [](const testing::TestParamInfo<BigSection>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace

// A symbol's pads of the older form name their layer by number in the symbol layers: a design
// graphic's footprint id of that number mapped it to a design layer, outside the symbol layers.
TEST_F(DsnTest, OlderSymbolPadsNameASymbolLayerWhateverTheDesignMapped)
{
    const std::string text = std::string(kHead) + "*GRAPHIC\nFPLAYERID 7\n*END_GRAPHIC\n" +
                             "*SYMBOL_LIBRARY fid\n*SYMBOL \"FID\"\nANCHOR 10 20\n*SYMBOLPADS 1\n5 6 7 3 1 0\n"
                             "*END_SYMBOLPADS\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";
    ASSERT_EQ(read(text).result, 1);
    const SymbolDef* symbol = Dsn_Of(w_)->symbolLibs[0]->first;
    ASSERT_NE(symbol, nullptr);
    const NetNode* pad = static_cast<const NetNode*>(symbol->pads->head);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->layer, nullptr);
    bool design = false;
    for (const Layer* l = w_->layers->head; l; l = l->next)
        design = design || l == pad->layer;
    EXPECT_FALSE(design) << "the pad lies on a layer of the design";
    EXPECT_EQ(pad->layer, Layer_GetOrCreate(w_->altLayers, 7));
}
