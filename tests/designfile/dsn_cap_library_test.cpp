// The custom aperture library as aperture table files carry it: a GAP file written with the
// design's definitions reads back with them, and a broken library section changes nothing.
#include <string>

#include "apertures/ap_services.h"
#include "apertures/aplist_gap.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_test_fixture.h"
#include "model/capdef.h"
#include "model/item_ref.h"
#include "model/vertex.h"
#include "support/custom_shape.h"

namespace {

class DsnCapLibraryTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        Undo_SetTag(w_, 0);
        lib_ = Obj_DesignCapDefs(w_, 0);
        CapDef* tear = Obj_AddCapDef(lib_, "TEARDROP");
        DrawAttr attr{w_->mainLayers->head, 0, 1, 1000};
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, 5000, 2500, 0);
        Item_CreateLine(w_, tear->items, v, &attr, nullptr, 0);
        Item_CreateCircle(w_, tear->items, 0, 0, 3000, &attr, nullptr, 0);
        DcodeTable* t = Dcode_TableOf(w_);
        Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(10), 1, 254000, 0, 0.0, nullptr, lib_);
        Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(70), 6, 0, 0, 0.0, "TEARDROP", lib_);
    }
    // Reads run unrecorded, as the file operations do: the fixture keeps no journal.
    void TearDown() override
    {
        Undo_SetTag(w_, 1);
        DsnTest::TearDown();
    }
    std::string gap()
    {
        std::string text;
        EXPECT_TRUE(Gap_WriteText(w_, &text));
        return text;
    }
    CapDefList* lib_ = nullptr;
};

TEST_F(DsnCapLibraryTest, RegisteringGivesTheGapFilesTheLibraryReaderAndWriter)
{
    EXPECT_EQ(Ap_Services().readCapLibrary.function(), Dsn_ReadCapLibraryText);
    EXPECT_TRUE(Ap_Services().writeCapLibrary.provided());
}

// Without the library the custom D-code's record names a definition that is not there.
TEST_F(DsnCapLibraryTest, CustomAperturesTravelWithTheirDefinitions)
{
    const std::string text = gap();
    EXPECT_NE(text.find("*CAP TEARDROP"), std::string::npos) << text;
    Obj_DeleteAllCapDefs(w_, lib_);
    Dcode_Clear(Dcode_TableOf(w_));
    ASSERT_EQ(Gap_ReadText(w_, text, ""), kGapRead);
    CapDef* tear = Obj_FindCapDef(lib_, "TEARDROP");
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(tear->items->count, 2);
    EXPECT_EQ(Dcode_GetCustomDef(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(70)), tear);
    EXPECT_TRUE(Dcode_IsDefined(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(10)));
}

TEST_F(DsnCapLibraryTest, TheSectionIsReadThroughItsEndLineOnly)
{
    Obj_DeleteAllCapDefs(w_, lib_);
    const std::string section = "*CAP_LIBRARY board\n*CAP SQ\nANCHOR 1 2\n*END_CAP\n*END_CAP_LIBRARY\n";
    size_t used = 0;
    ASSERT_EQ(Dsn_ReadCapLibraryText(w_, section + "*APERTURES2 0\n", &used), 1);
    EXPECT_EQ(section.substr(used), "\n");
    CapDef* sq = Obj_FindCapDef(lib_, "SQ");
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(sq->anchorX, 1);
    EXPECT_EQ(sq->anchorY, 2);
}

// A read that stops inside the section must not leave half of it in the library, nor change the
// D-code table whose records would follow.
TEST_F(DsnCapLibraryTest, ABrokenSectionLeavesLibraryAndTableAsTheyWere)
{
    const std::string text = gap();
    const std::string before = Dump_Design(w_);
    struct Row {
        const char* find;
        const char* replace;
    } rows[] = {
        {"*END_CAP_LIBRARY", "*END_CAP_LIBRARX"}, // the file ends inside the section
        {"*CAP TEARDROP", "*CAP NEW\n*END_CAP\nZORK\n*CAP TEARDROP"}, // a stray record after a new definition
        {"ANCHOR", "ANCHOR x"},
    };
    for (const Row& r : rows) {
        std::string bad = text;
        const size_t at = bad.find(r.find);
        ASSERT_NE(at, std::string::npos) << r.find;
        bad.replace(at, std::string(r.find).size(), r.replace);
        const size_t section = bad.find("*CAP_LIBRARY");
        size_t used = 7;
        EXPECT_EQ(Dsn_ReadCapLibraryText(w_, std::string_view(bad).substr(section), &used), 0) << r.replace;
        EXPECT_EQ(used, 0u);
        EXPECT_EQ(Gap_ReadText(w_, bad, ""), kGapBadFile) << r.replace;
        EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "") << r.replace;
        EXPECT_EQ(Obj_FindCapDef(lib_, "NEW"), nullptr) << r.replace;
    }
}

// A design file's custom apertures, turned a quarter and less in both aperture forms, have the
// upright sizes, extents and outline of an aperture made anew from the definition read: the
// definition (a thick line four times as long as wide) is not square, so a quarter turn measured
// from another shape swaps them.
TEST_F(DsnCapLibraryTest, TurnedCustomAperturesReadWithTheSizesOfTheirShape)
{
    const std::string head = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                             "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n"
                             "*CAP_LIBRARY read\n*CAP BAR21\nANCHOR 0 0\n*GRAPHIC\nWIDTH 100\nFILL 0\nGR_ID 0\n"
                             "LINE 2 0 0 300 0 0\n*END_GRAPHIC\n*END_CAP\n*END_CAP_LIBRARY\n";
    for (const char* apertures : {"*APERTURES2 2\n71  Custom nm:BAR21 a:90.000000\n72  Custom nm:BAR21 a:30.000000\n"
                                  "*END_APERTURES\n",
                                  "*APERTURES1\n2\n71 BAR21 0:0 0 1 BAR21 0:0 90\n72 BAR21 0:0 0 1 BAR21 0:0 30\n"
                                  "*END_APERTURES\n"}) {
        ASSERT_EQ(read(head + apertures).result, 1) << apertures;
        CapDef* bar = Obj_FindCapDef(Obj_DesignCapDefs(w_, 0), "BAR21");
        ASSERT_NE(bar, nullptr);
        DcodeTable* t = Dcode_TableOf(w_);
        for (int32_t number : {71, 72}) {
            const std::string row = std::to_string(number) + " " + apertures;
            const Aperture* ap = Dcode_GetAperture(t, ApBase_DcodeNumberToIndex(number));
            ASSERT_NE(ap, nullptr) << row;
            ASSERT_EQ(ap->GetCustomDef(), bar) << row;
            EXPECT_EQ(ap->GetRotation(), number == 71 ? 90.0 : 30.0) << row;
            EXPECT_GT(ap->GetSizeX(), ap->GetSizeY()) << row << ": wider than high, upright";
            EXPECT_EQ(CustomShape_DiffersFromFresh(ap), "") << row;
        }
    }
}

TEST_F(DsnCapLibraryTest, TextThatIsNoLibrarySectionIsRefused)
{
    size_t used = 3;
    EXPECT_EQ(Dsn_ReadCapLibraryText(w_, "*APERTURES2 0\n", &used), 0);
    EXPECT_EQ(Dsn_ReadCapLibraryText(w_, "", &used), 0);
    EXPECT_EQ(used, 0u);
}

} // namespace
namespace {

// A definition name from an importer may hold blanks or line ends, which the definition's record
// and the custom D-code's "nm:" text cannot carry: the design saves with one word of a line, reads
// back with the D-code on its definition, and saves again the same.
TEST_F(DsnCapLibraryTest, DefinitionNamesOfBlanksAndLineEndsComeBack)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{"MY PAD", "MY_PAD"}, {" LEAD", "_LEAD"}, {"A\nB", "A_B"}, {"C\rD", "C_D"}, {"E\r\nF\t", "E__F_"}};
    ASSERT_EQ(read(save()).result, 1); // the fixture's own records settle in one round trip
    for (const auto& c : cases) {
        lib_ = Obj_DesignCapDefs(w_, 0);
        CapDef* def = Obj_AddCapDef(lib_, c.given);
        DrawAttr attr{w_->mainLayers->head, 0, 1, 1000};
        Item_CreateCircle(w_, def->items, 0, 0, 3000, &attr, nullptr, 0);
        Dcode_DefineAt(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(71), 6, 0, 0, 0.0, c.given, lib_);
        const std::string first = save();
        EXPECT_NE(first.find(std::string("*CAP ") + c.stored + "\n"), std::string::npos) << c.stored;
        DsnReadResult r = read(first);
        ASSERT_EQ(r.result, 1) << c.stored << ": refused at line " << r.line;
        const CapDef* back = Dcode_GetCustomDef(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(71));
        ASSERT_NE(back, nullptr) << c.stored;
        EXPECT_STREQ(back->name, c.stored);
        EXPECT_TRUE(save() == first) << c.stored << ": the second save differs from the first";
    }
}

} // namespace
