// The NC tool tables of the design file: every field of a table and its tools written and read
// back, the display aperture found after the custom apertures, the records a file may cut short,
// the defaults' tables replacing the design's, and the table a new NC layer of a merge takes.
#include <string>

#include "designfile/dsn_defaults.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_test_fixture.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_mill_tab.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

const char kHead[] = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                     "*SETTINGS\nUNIT 1\n*END_SETTINGS\n";

// A Drill table with compensation values and two tools (one shown with a custom aperture), a Mill
// table without a name, and the NC layer linked to the first.
class DsnNcTablesTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        DsnTest_AddNcServices();
        Undo_SetTag(w_, 0);
        CapDef* star = Obj_AddCapDef(Obj_DesignCapDefs(w_, 0), "STAR");
        DrawAttr attr {w_->mainLayers->head, 0, 1, 1000};
        Item_CreateCircle(w_, star->items, 0, 0, 3000, &attr, nullptr, 0);
        SList* list = NcTool_GetTableList(w_);
        drills_ = NcTool_CreateTable(w_, list, 4, kNcTypeDrill, "Board Drills");
        drills_->useComp = 1;
        for (int i = 0; i < kNcCompValues; ++i)
            drills_->comp[i] = i * 10 - 50;
        NcTool* a = NcTool_GetOrAddToolBySize(drills_, 254000, kNcTypeDrill);
        a->plating = 1;
        a->linkTool = 2;
        a->maxHits = 1500;
        NcTool* b = NcTool_GetOrAddToolBySize(drills_, 500000, kNcTypeDrill);
        b->shape = kNcShapeCustom;
        NcTool_SetDisplayAperture(b, star);
        NcTool_SetDisplaySize(b, 700000);
        mill_ = NcTool_CreateTable(w_, list, 9, kNcTypeMill, "");
        NcTool_GetOrAddToolBySize(mill_, 1000000, kNcTypeMill)->feedRate = 333;
        f_.nc->ncTable = drills_;
        Undo_SetTag(w_, 1);
    }

    NcToolTable* drills_ = nullptr;
    NcToolTable* mill_ = nullptr;
};

TEST_F(DsnNcTablesTest, SectionAsWritten)
{
    std::string text = save();
    size_t at = text.find("*NC_TOOL_TBLS\nNC_TOOL_TBL 4 3 1 Board Drills\nNC_COMP_VALS -50 -40 ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("30 40 \n50 60 ", at), std::string::npos) << "ten values a line, each line ending in a blank";
    EXPECT_NE(text.find("NC_TOOL 1 1 3 254000 21166666 211666666 0 60000 1500 2 1 0 1 1 254000 \n", at),
              std::string::npos)
        << "no aperture: a blank before the line end; plating is not written";
    EXPECT_NE(text.find("NC_TOOL 2 2 3 500000 21166666 211666666 0 60000 2000 0 2 1 6 0 700000 STAR\n", at),
              std::string::npos);
    EXPECT_NE(text.find("END_NC_TOOL_TBL\nNC_TOOL_TBL 9 2 0 MillTable_1\nNC_TOOL 1 1 2 1000000 ", at),
              std::string::npos)
        << "a table without a name is written with a made one";
    EXPECT_NE(text.find("END_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n", at), std::string::npos);
    EXPECT_LT(at, text.find("*CAP_LIBRARY")) << "the tables come before the custom apertures";
}

TEST_F(DsnNcTablesTest, RoundTripIsByteIdenticalAndKeepsEveryField)
{
    const int32_t ncLayer = f_.nc->number;
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    std::string second = save();
    EXPECT_NE(second.find("NC_TOOL_TBL 9 2 0 MillTable_1\n"), std::string::npos);
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    SList* list = NcTool_GetTableList(w_);
    ASSERT_EQ(list->count, 2);
    NcToolTable* drills = NcTool_FindTable(list, 4);
    ASSERT_NE(drills, nullptr);
    EXPECT_STREQ(drills->name, "Board Drills");
    EXPECT_EQ(drills->type, kNcTypeDrill);
    EXPECT_EQ(drills->comp[99], 940);
    EXPECT_EQ(drills->toolCount, 2);
    EXPECT_EQ(Layer_Find(w_->layers, ncLayer)->ncTable, drills) << "the layer finds its table by number";
    const NcTool* b = Nc_FindTool(drills, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(NcTool_DisplayApertureName(b), "STAR") << "found after the custom apertures were read";
    EXPECT_EQ(b->displaySize, 700000);
    EXPECT_EQ(Nc_FindTool(drills, 1)->plating, 0) << "plating is not saved";
    EXPECT_EQ(Nc_FindTool(drills, 1)->linkTool, 2);
    EXPECT_STREQ(NcTool_FindTable(list, 9)->name, "MillTable_1");
}

TEST_F(DsnNcTablesTest, NoTablesNoSection)
{
    NcTool_DeleteAllTables(w_);
    f_.nc->ncTable = nullptr;
    EXPECT_EQ(save().find("*NC_TOOL_TBLS"), std::string::npos);
}

struct BadTableCase {
    const char* section; // after "*NC_TOOL_TBLS\n"
    int line;            // where the read stops, counted from the section's keyword line
};

class DsnNcTablesBad : public DsnTest, public testing::WithParamInterface<BadTableCase> {};

// A record short of its values, or the file ending inside the section, is refused at its line and
// the design stays as it was (the reader used to run on past the end).
TEST_P(DsnNcTablesBad, RefusedWithTheLine)
{
    const BadTableCase& c = GetParam();
    DsnTest_AddNcServices();
    std::string before = save();
    std::string text = std::string(kHead) + "*NC_TOOL_TBLS\n" + c.section;
    DsnReadResult r = read(text);
    EXPECT_EQ(r.result, 0) << c.section;
    EXPECT_EQ(r.line, 9 + c.line) << c.section;
    EXPECT_EQ(save(), before) << "the design is unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Records, DsnNcTablesBad,
    testing::Values(
        BadTableCase {"NC_TOOL_TBL 1 3\n", 3},                                            // header cut short by the end
        BadTableCase {"NC_TOOL_TBL 1 3 0 D\nNC_TOOL 1 1 3 100\nEND_NC_TOOL_TBL\n", 4},      // tool line short
        BadTableCase {"NC_TOOL_TBL 1 3 0 D\nNC_TOOL 1 1 3 100 1 1 0 1 1 0 1 0 1 1 100 \n", 4}, // no table end
        BadTableCase {"NC_TOOL_TBL 1 3 1 D\nNC_COMP_VALS 1 2 3\nEND_NC_TOOL_TBL\n", 4},      // values short
        BadTableCase {"NC_TOOL_TBL 1 3 0 D\nNC_TOOL 101 1 3 100 1 1 0 1 1 0 1 0 1 1 100 \n", 3}, // tool number
        BadTableCase {"NC_TOOL_TBL 1 3 0 D\nNC_TOOL 1 1 3 -5 1 1 0 1 1 0 1 0 1 1 100 \n", 3},  // negative size
        BadTableCase {"NC_TOOL_TBL 1 3 0 D\nGARBAGE\n", 3}));

// Tables of a file whose numbers the design uses are renumbered; a tool number a table repeats
// is the later tool; a header without a name keeps none of its numbers.
TEST_F(DsnTest, TableNumbersAndRepeatedTools)
{
    DsnTest_AddNcServices();
    std::string text = std::string(kHead) +
                       "*NC_TOOL_TBLS\nNC_TOOL_TBL 2 3 0 A\nNC_TOOL 5 1 3 100 1 1 0 1 1 0 1 0 1 1 100 \n"
                       "NC_TOOL 5 1 3 200 1 1 0 1 1 0 1 0 1 1 200 \nEND_NC_TOOL_TBL\n"
                       "NC_TOOL_TBL 2 2 0 B\nEND_NC_TOOL_TBL\nNC_TOOL_TBL 7 2 0 \nEND_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n";
    ASSERT_EQ(read(text).result, 1);
    SList* list = NcTool_GetTableList(w_);
    ASSERT_EQ(list->count, 3);
    NcToolTable* a = NcTool_FindTableByName(list, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->toolCount, 1);
    EXPECT_EQ(Nc_FindTool(a, 5)->size, 200);
    EXPECT_EQ(NcTool_FindTableByName(list, "B")->number, 3) << "renumbered after the highest";
    EXPECT_EQ(NcTool_FindTable(list, 7), nullptr) << "a header without a name keeps no number";
}

// A defaults file's tables replace the design's; a layer keeps the table of the same number.
TEST_F(DsnNcTablesTest, DefaultsTablesReplaceTheDesigns)
{
    const int32_t ncLayer = f_.nc->number;
    TempDir dir;
    std::string path = dir.file("defaults.cam");
    std::string text = std::string(kHead) + "*NC_TOOL_TBLS\nNC_TOOL_TBL 4 3 0 Shop\nEND_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n";
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
    ASSERT_EQ(Dsn_LoadDefaults(w_, path.c_str()), 1);
    SList* list = NcTool_GetTableList(w_);
    ASSERT_EQ(list->count, 1);
    EXPECT_STREQ(static_cast<NcToolTable*>(list->head)->name, "Shop");
    EXPECT_EQ(Layer_Find(w_->layers, ncLayer)->ncTable, list->head) << "relinked by number";
}

// The fault: a file layer mapped as a new NC layer got no tool table; it now gets a copy of the
// file's table, shared by the new layers of one file table.
TEST_F(DsnTest, NewNcLayerOfAMergeGetsTheFilesTable)
{
    DsnTest_AddNcServices();
    TempDir dir;
    std::string path = dir.file("source.cam");
    std::string text = std::string(kHead) +
                       "*NC_TOOL_TBLS\nNC_TOOL_TBL 1 3 0 Src\nNC_TOOL 3 3 3 400 1 1 0 1 1 0 1 0 1 1 400 \n"
                       "END_NC_TOOL_TBL\nNC_TOOL_TBL 2 2 0 Unused\nEND_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n"
                       "*LAYERSWID4\n0 Drill 21 1 1 0 0 1 0\n1 Drill2 21 1 1 0 0 1 0\n2 Top 0 1 1 0 0 0 0\n*END_LAYERS\n";
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
    ASSERT_EQ(Dsn_OpenFileLayers(w_, path.c_str()), 0);
    int tablesBefore = NcTool_GetTableList(w_)->count;
    ASSERT_EQ(Dsn_MapFileLayerNew(w_, 0, kLayerTypeNc), 1);
    ASSERT_EQ(Dsn_MapFileLayerNew(w_, 1, kLayerTypeNc), 1);
    ASSERT_EQ(Dsn_MapFileLayerNew(w_, 2, 0), 1);
    Layer* a = Dsn_MappedLayer(w_, 0);
    Layer* b = Dsn_MappedLayer(w_, 1);
    ASSERT_NE(a->ncTable, nullptr);
    EXPECT_STREQ(a->ncTable->name, "Src");
    EXPECT_EQ(Nc_FindTool(a->ncTable, 3)->size, 400);
    EXPECT_EQ(b->ncTable, a->ncTable) << "one copy for one file table";
    EXPECT_EQ(Dsn_MappedLayer(w_, 2)->ncTable, nullptr);
    EXPECT_EQ(NcTool_GetTableList(w_)->count, tablesBefore + 1);
    Dsn_SetFileLayers(w_, nullptr);
}

// The mill tab definitions are records: written in list order with their numbers as they are,
// read back into the design's list; a short record is refused at its line.
TEST_F(DsnTest, MillTabsAsRecords)
{
    DsnTest_AddNcServices();
    SList* tabs = MillTab_List(w_);
    MillTab* edge = MillTab_New(w_, tabs, 1016000, 1, "Edge tab");
    edge->number = 12;
    MillTab_New(w_, tabs, 508000, 0, "");
    ASSERT_EQ(read(save()).result, 1);
    std::string first = save();
    EXPECT_NE(first.find("*MILL_TABS\nMILL_TAB 12 4 1 1663700 1016000 3 254000 254000 63500 125 1016000 Edge tab\n"
                         "MILL_TAB 13 4 0 "),
              std::string::npos)
        << first;
    ASSERT_EQ(read(first).result, 1);
    ASSERT_EQ(MillTab_List(w_)->count, 2);
    EXPECT_STREQ(MillTab_Find(MillTab_List(w_), 13)->name, "Tab_13");
    EXPECT_EQ(save(), first);
    std::string cut = std::string(kHead) + "*MILL_TABS\nMILL_TAB 1 4 0 100 200\n*END_MILL_TABS\n";
    DsnReadResult r = read(cut);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.line, 12) << "refused where the record runs short";
    EXPECT_EQ(MillTab_List(w_)->count, 2) << "the design is unchanged";
    // A TAB point names its definition by number: one the file does not define names none.
    std::string paths = std::string(kHead) +
                        "*MILL_TABS\nMILL_TAB 3 1 0 254000 508000 0 0 0 0 0 0 Three\n*END_MILL_TABS\n"
                        "*LAYERSWID4\n5 Mill 21 1 1 0 0 0 0\n*END_LAYERS\n*NC_PATHS\n"
                        "MILL_PATH1 5 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC POINT 0 0 \nNC_LOC TAB 5 0 3\n"
                        "NC_LOC TAB 6 0 7\nNC_LOC POINT 10 0 \nEND_NC_LOCS\n*END_NC_PATHS\n";
    ASSERT_EQ(read(paths).result, 1);
    const NcElement* mill = Nc_FirstElement(Layer_Find(w_->layers, 5)->ncElements);
    ASSERT_NE(mill, nullptr);
    const NcPoint* tab = Nc_GetElementFirstPoint(mill)->next;
    EXPECT_EQ(tab->tab, 3);
    EXPECT_EQ(tab->next->tab, 0) << "tab 7 is not defined";
}

} // namespace
