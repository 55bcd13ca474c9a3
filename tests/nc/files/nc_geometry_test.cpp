// Generated geometry of NC elements: drilled-text glyphs (golden hit lists), circle and slot
// points, and the drill hit check.
#include "nc_files_fixture.h"

#include <fstream>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"

#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_element_order.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_services.h"
#include "nc/files/drl_txt.h"
#include "nc/files/nc_hit_check.h"
#include "nc/files/nc_writer.h"
#include "platform/os/os_signal.h"
#include "support/settings_base.h"

namespace {

std::vector<std::string> points(const NcElement* e)
{
    std::vector<std::string> out;
    for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        out.push_back(std::to_string(p->kind) + ":" + std::to_string(p->x) + "," + std::to_string(p->y));
    return out;
}

NcElement* textElement(Layer* layer, const char* text, int vertical)
{
    NcElement* e = Nc_AppendElement(layer, Nc_NewElement(kNcDrilledText, 1, 0));
    e->values.body[2] = vertical;
    Nc_SetElementText(e, text);
    return e;
}

TEST_F(NcFilesTest, NarrowFontDashHorizontalAndVertical)
{
    w_->settings->machineType[1] = 5;
    NcElement* h = textElement(layer_, "-", 0);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, h, 0, 0, 127000), 1);
    EXPECT_EQ(points(h), (std::vector<std::string>{"0:76200,457200", "0:228600,457200", "0:381000,457200"}));
    NcElement* v = textElement(layer_, "-", 1);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, v, 0, 0, 127000), 1);
    EXPECT_EQ(points(v), (std::vector<std::string>{"0:-457200,76200", "0:-457200,228600", "0:-457200,381000"}));
}

// Regeneration lays a drilled text out through the glyphs, at the text's position with its
// tool's size: the same hits as laying it out directly (it kept its old hits before).
TEST_F(NcFilesTest, RegenerationLaysADrilledTextOutInItsGlyphs)
{
    DrlTxt_AddDataServices();
    const NcTool* tool = NcTool_GetOrAddToolBySize(table_, 127000, kNcTypeDrill);
    NcElement* text = textElement(layer_, "AB", 0);
    text->tool = tool->number;
    text->values.body[0] = 1000000;
    text->values.body[1] = -500000;
    NcElement* twin = textElement(layer_, "AB", 0);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, twin, 1000000, -500000, 127000), 1);
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, text));
    EXPECT_FALSE(points(text).empty());
    EXPECT_EQ(points(text), points(twin));
    Nc_Services().drilledTextHits = nullptr;
}

TEST_F(NcFilesTest, BlockFontPitchAndCharactersWithoutGlyphs)
{
    w_->settings->machineType[1] = 6;
    NcElement* e = textElement(layer_, "1 1", 0);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, e, 1000, 0, 127000), 1);
    const auto p = points(e);
    ASSERT_EQ(p.size(), 16u);
    // "1" starts with cell 20: two steps of 152,400 right of its cursor; the second "1" two
    // pitches on.
    EXPECT_EQ(p[0], "0:" + std::to_string(1000 + 2 * 152400) + ",0");
    EXPECT_EQ(p[8], "0:" + std::to_string(1000 + 1828800 + 2 * 152400) + ",0");
}

// Steps and pitch are truncated products of the tool size; the block font's pitch is six truncated
// steps. Sizes 3 and 7 make truncation, rounding and trunc(7.2 x size) all differ.
TEST_F(NcFilesTest, DrilledTextStepsAndPitchTruncate)
{
    const struct {
        int32_t type, size;
        int vertical;
        std::vector<std::string> hits; // of "--"
    } cases[] = {
        // Narrow: column step 1, row step 3, pitch 18.
        {5, 3, 0, {"0:1,9", "0:3,9", "0:5,9", "0:19,9", "0:21,9", "0:23,9"}},
        {5, 3, 1, {"0:-9,1", "0:-9,3", "0:-9,5", "0:-9,19", "0:-9,21", "0:-9,23"}},
        // Narrow: column step 4, row step 8, pitch 42.
        {5, 7, 0, {"0:4,24", "0:12,24", "0:20,24", "0:46,24", "0:54,24", "0:62,24"}},
        // Block: step 3, pitch 18 (not 21).
        {6, 3, 0, {"0:0,9", "0:3,9", "0:6,9", "0:9,9", "0:12,9", "0:18,9", "0:21,9", "0:24,9", "0:27,9", "0:30,9"}},
        // Block: step 8, pitch 48 (not 50).
        {6, 7, 0, {"0:0,24", "0:8,24", "0:16,24", "0:24,24", "0:32,24", "0:48,24", "0:56,24", "0:64,24", "0:72,24",
                   "0:80,24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.type << " size " << c.size << " vertical " << c.vertical);
        w_->settings->machineType[1] = c.type;
        NcElement* e = textElement(layer_, "--", c.vertical);
        ASSERT_EQ(DrlTxt_GenerateHits(w_, e, 0, 0, c.size), 1);
        EXPECT_EQ(points(e), c.hits);
    }
}

TEST_F(NcFilesTest, GlyphGoldenForEveryCharacterOfBothFonts)
{
    // The hit count of each glyph of a sample text in both fonts, and the first and last hit of
    // "A" (a regression guard for the tables).
    const struct {
        int32_t type;
        const char* text;
        size_t hits;
    } cases[] = {{5, "A", 16}, {6, "A", 18}, {5, "0123456789", 128}, {6, "!\"(),-./:=>?", 78}, {5, "*+-/", 27},
                 {5, "abc .,", 0},  {6, "*#$%&';<@", 0}};
    for (const auto& c : cases) {
        w_->settings->machineType[1] = c.type;
        NcElement* e = textElement(layer_, c.text, 0);
        ASSERT_EQ(DrlTxt_GenerateHits(w_, e, 0, 0, 100000), 1);
        EXPECT_EQ(points(e).size(), c.hits) << c.type << " " << c.text;
    }
    w_->settings->machineType[1] = 6;
    NcElement* a = textElement(layer_, "A", 1);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, a, 0, 0, 100000), 1);
    const auto p = points(a);
    EXPECT_EQ(p.front(), "0:0,0");
    EXPECT_EQ(p.back(), "0:0,480000"); // cell 40 turned: (-0 x 120,000, 4 x 120,000)
}

TEST_F(NcFilesTest, GlyphsRegenerateWithoutAccumulatingAndEmptyTextLaysOutNothing)
{
    NcElement* e = textElement(layer_, "AB", 0);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, e, 0, 0, 100000), 1);
    const auto first = points(e);
    ASSERT_EQ(DrlTxt_GenerateHits(w_, e, 0, 0, 100000), 1);
    EXPECT_EQ(points(e), first);
    Nc_SetElementText(e, nullptr);
    EXPECT_EQ(DrlTxt_GenerateHits(w_, e, 0, 0, 100000), 0);
    EXPECT_TRUE(points(e).empty());
}

TEST(NcCirclePoints, HitSpacingOfAHundredMilTool) { EXPECT_EQ(NcEd_DrillHitSpacing(1270000), 179155); }

TEST_F(NcFilesTest, DrillSlotAndCircleHits)
{
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillSlot, 1, 0));
    slot->values.body[2] = NcEd_DrillHitSpacing(1270000);
    ASSERT_TRUE(NcEd_DrillSlotHits(w_, slot, 1270000));
    EXPECT_EQ(points(slot), (std::vector<std::string>{"0:0,0", "0:89577,0", "0:179155,0"}));
    slot->values.body[2] = 0;
    ASSERT_TRUE(NcEd_DrillSlotHits(w_, slot, 1270000));
    EXPECT_EQ(points(slot).size(), 1u);

    NcElement* circle = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillCircle, 1, 0));
    circle->values.body[0] = 1000;
    circle->values.body[1] = 2000;
    ASSERT_TRUE(NcEd_DrillCircleHits(w_, circle, 1270000));
    EXPECT_EQ(points(circle), (std::vector<std::string>{"0:1000,2000"}));
    circle->values.body[2] = 5000000;
    ASSERT_TRUE(NcEd_DrillCircleHits(w_, circle, 1270000));
    const auto hits = points(circle);
    ASSERT_GT(hits.size(), 100u);
    EXPECT_EQ(hits[0], "0:1000," + std::to_string(2000 + 5000000 - 635000));
}

TEST_F(NcFilesTest, MillCircleInsideSmallerThanTheToolIsOnePoint)
{
    NcElement* circle = Nc_AppendElement(layer_, Nc_NewElement(kNcMillCircle, 1, 0));
    circle->values.body[2] = 100000;
    ASSERT_TRUE(NcEd_MillCirclePath(w_, circle, 1270000));
    EXPECT_EQ(points(circle), (std::vector<std::string>{"0:0,0"}));
    circle->values.body[2] = 5000000;
    ASSERT_TRUE(NcEd_MillCirclePath(w_, circle, 1270000));
    const auto p = points(circle);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front().substr(0, 2), "5:");
    EXPECT_EQ(p.back().substr(0, 2), "4:");
    w_->settings->machineType[2] = 5;
    ASSERT_TRUE(NcEd_MillCirclePath(w_, circle, 1270000));
    // Form B enters 10 mil inside the cut circle on the horizontal line through the centre: right
    // of it counter-clockwise, left of it clockwise.
    EXPECT_EQ(points(circle).front(), "5:" + std::to_string(5000000 - 635000 - 127000) + ",0");
    circle->values.body[4] = 1;
    ASSERT_TRUE(NcEd_MillCirclePath(w_, circle, 1270000));
    EXPECT_EQ(points(circle).front(), "5:" + std::to_string(-(5000000 - 635000 - 127000)) + ",0");
}

class NcHitCheckTest : public NcFilesTest {
protected:
    NcElement* path(int32_t size, std::initializer_list<std::pair<int32_t, int32_t>> hits)
    {
        NcTool* t = NcTool_GetOrAddToolBySize(table_, size, kNcTypeDrill);
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
        for (auto h : hits)
            Nc_AddPoint(e, kNcHit, h.first, h.second);
        return e;
    }
};

TEST_F(NcHitCheckTest, NeighboursThatDoNotTouchAreNoError)
{
    path(Inch(0.004), {{0, 0}, {Inch(0.01), 0}});
    NcHitCheck check;
    check.coincident = check.redundant = 1;
    EXPECT_TRUE(NcHit_Check(w_, layer_, check).errors.empty());
    check.clearance = Inch(0.01);
    EXPECT_EQ(NcHit_Check(w_, layer_, check).errors.size(), 1u); // one finding for the pair, not one per hit
}

TEST_F(NcHitCheckTest, RedundantHitOnTwoPathsIsDeletedOnce)
{
    NcElement* a = path(Inch(0.02), {{Inch(1), Inch(1)}});
    NcElement* b = path(Inch(0.02), {{Inch(1), Inch(1)}, {Inch(2), Inch(1)}});
    NcHitCheck check;
    check.redundant = check.deleteRedundant = 1;
    const NcHitResult r = NcHit_Check(w_, layer_, check);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].fixed, 1);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(Nc_CountPoints(a) + Nc_CountPoints(b), 2);
}

TEST_F(NcHitCheckTest, CoincidentSmallerToolIsDeletedWithTheFlag)
{
    NcElement* small = path(Inch(0.01), {{Inch(1), Inch(1)}});
    NcElement* large = path(Inch(0.04), {{Inch(1), Inch(1)}});
    NcHitCheck check;
    check.coincident = 1;
    EXPECT_EQ(NcHit_Check(w_, layer_, check).errors.size(), 1u) << "one finding for the pair";
    check.deleteSmaller = 1;
    const NcHitResult r = NcHit_Check(w_, layer_, check);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(Nc_CountPoints(small), 0);
    EXPECT_EQ(Nc_CountPoints(large), 1);
}

// The analysis as macro operations: the layer by number, the delete options set beforehand by
// their own operation and kept for the program, the totals added up; a layer without hits is
// left alone.
TEST_F(NcHitCheckTest, AnalysisOperationsUseTheProgramsDeleteOptions)
{
    NcHit_RegisterOps();
    NcHit_ResetTotals();
    NcElement* small = path(Inch(0.01), {{Inch(1), Inch(1)}});
    NcElement* large = path(Inch(0.04), {{Inch(1), Inch(1)}});
    EXPECT_EQ(Cmd_RunOp(w_, 10969, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10884, layer_->number, 0, 1, 1, 0, nullptr), 1);
    EXPECT_EQ(NcHit_Program().errors, 1);
    EXPECT_EQ(NcHit_Program().deleted, 0) << "the smaller tool's hit is kept with its option off";
    EXPECT_EQ(Cmd_RunOp(w_, 10969, 1, 1, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10884, layer_->number, 0, 1, 1, 0, nullptr), 1);
    EXPECT_EQ(NcHit_Program().deleted, 1);
    EXPECT_EQ(Nc_CountPoints(small), 0);
    EXPECT_EQ(Nc_CountPoints(large), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10884, 99, 1, 1, 1, 0, nullptr), 0) << "no such layer";
    Layer* empty = Layer_GetOrCreate(w_->layers, 7);
    empty->type = 21;
    EXPECT_EQ(Cmd_RunOp(w_, 10884, 7, 1, 1, 1, 0, nullptr), 0) << "no drill hits";
    NcHit_ResetTotals();
    NcHit_Program() = NcHitProgram{};
    Cmd_ResetHandlers();
}

// A hit twice at one place is data the file holds: the drill export writes it twice, and deletes
// redundant hits first only when the settings ask for it (DrillParams,
// Delete_Redundant_Drill_Hits). Before, it deleted them whenever the key was missing.
TEST_F(NcHitCheckTest, ExportDeletesRedundantHitsOnlyWhenAsked)
{
    ASSERT_TRUE(Test_UseOwnSettings());
    path(Inch(0.02), {{Inch(1), Inch(1)}, {Inch(1), Inch(1)}});
    layer_->type = 21;
    const std::string out = testing::TempDir() + "nc_redundant.drl";
    auto hits = [&] {
        int n = 0;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            n += Nc_CountPoints(e);
        return n;
    };
    struct Row {
        const char* value; // null: no key
        int hits;
    };
    for (const Row& row : {Row {nullptr, 2}, Row {"No", 2}, Row {"yes", 1}}) {
        ASSERT_EQ(Pref_WriteString("DrillParams", "Delete_Redundant_Drill_Hits", row.value), 1);
        ASSERT_EQ(NcExport_WriteLayer(w_, layer_->number, out.c_str(), 1, 0, 0), 0);
        EXPECT_EQ(hits(), row.hits) << (row.value ? row.value : "no key");
        std::ifstream in(out);
        std::string line;
        int written = 0;
        while (std::getline(in, line))
            written += line.rfind("X01Y01", 0) == 0 || line == "Y01" ? 1 : 0;
        EXPECT_EQ(written, row.hits) << (row.value ? row.value : "no key");
    }
    ASSERT_EQ(Pref_WriteString("DrillParams", "Delete_Redundant_Drill_Hits", nullptr), 1);
    std::remove(out.c_str());
}

// The faults: every removal walked the hit list from its head, and every hit of a pile walked the
// pile's removed hits again (800,000 hits at one place took 906 s). The removals keep the list
// linked in order: a hit removed between others, at the head and at the end.
TEST_F(NcHitCheckTest, RedundantHitsAreRemovedFromAnywhereInTheList)
{
    NcElement* e = path(Inch(0.02), {{0, 0}, {Inch(1), 0}, {0, 0}, {Inch(2), 0}, {0, 0}, {Inch(2), 0}});
    NcHitCheck check;
    check.redundant = check.deleteRedundant = 1;
    const NcHitResult r = NcHit_Check(w_, layer_, check);
    EXPECT_EQ(r.deleted, 3);
    const std::string hit = std::to_string(kNcHit) + ":";
    EXPECT_EQ(points(e), (std::vector<std::string>{hit + std::to_string(Inch(1)) + ",0", hit + "0,0",
                                                    hit + std::to_string(Inch(2)) + ",0"}));
}

TEST_F(NcHitCheckTest, PileOfHitsAtOnePlaceKeepsOne)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.02), kNcTypeDrill);
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
    for (int i = 0; i < 20000; ++i)
        Nc_AddPoint(e, kNcHit, Inch(1) + (i % 2), Inch(1));
    NcHitCheck check;
    check.redundant = check.deleteRedundant = 1;
    const NcHitResult r = NcHit_Check(nullptr, layer_, check);
    EXPECT_EQ(r.deleted, 19999) << "hits 1 unit apart are one place";
    EXPECT_EQ(Nc_CountPoints(e), 1);
}

// A stop signal ends the check as Cancel would: nothing more is removed.
TEST_F(NcHitCheckTest, StopSignalEndsTheCheck)
{
    path(Inch(0.02), {{0, 0}, {0, 0}});
    ASSERT_TRUE(Os_InstallStopSignals());
    raise(SIGTERM);
    NcHitCheck check;
    check.redundant = check.deleteRedundant = 1;
    const NcHitResult r = NcHit_Check(w_, layer_, check);
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
    EXPECT_EQ(r.deleted, 0);
}

} // namespace

namespace {

TEST_F(NcFilesTest, ElementOrderPutsDrillsFirstByExportOrderAndKeepsMessagesWithTheirElement)
{
    NcTool* a = NcTool_GetOrAddToolBySize(table_, Inch(0.02), kNcTypeEither);
    NcTool* b = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeEither);
    NcTool* c = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeEither);
    a->exportOrder = 1;
    b->exportOrder = 3;
    c->exportOrder = 2;
    NcElement* mill = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, a->number, 0));
    NcElement* note = Nc_AppendElement(layer_, Nc_NewElement(kNcOperatorMessage, 0, 0));
    NcElement* plated = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, b->number, 0));
    NcElement* unplated = Nc_AppendElement(layer_, Nc_NewElement(kNcUnplatedDrill, c->number, 0));
    NcEd_SortElementsByTool(w_, table_, layer_->ncElements);
    std::vector<NcElement*> order;
    for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
        order.push_back(e);
    EXPECT_EQ(order, (std::vector<NcElement*>{unplated, plated, mill, note}));
    EXPECT_EQ(layer_->ncElements->tail, note);
}

} // namespace
