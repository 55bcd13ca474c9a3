// Step-and-repeat flattening of the fixture design: every object of an image becomes a copy at
// each of its offsets besides its own place, the sources lose their index, the table is emptied,
// and the flattening cannot be undone (the journal holds nothing that names the design as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/explode/steprpt_flatten.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "core/mem_alloc.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/item.h"
#include "model/net.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"

namespace {

class StepRptFlattenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sel_RegisterSelectionsService();
        Fixture_Build(&f_);
        Edit_RegisterUndoKinds();
    }
    void TearDown() override
    {
        // The NC layer's elements are the NC module's to free; its model services are not here.
        Nc_FreeElementList(f_.w, f_.nc, &f_.nc->ncElements);
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
    }
    // A 2 x 3 grid: the object's own place and five offsets.
    int addGridImage()
    {
        const int image = StepRpt_FindFree(f_.w);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                if (row || column)
                    StepRpt_AddOffset(f_.w, image, column * 10000, row * 20000);
        return image;
    }
    // A drill hit at (500, 100000) on the NC layer, repeated by the image.
    bool addDrillHit(int image)
    {
        NcElement* hit = Nc_NewElement(2, 1, 0);
        if (!hit)
            return false;
        Nc_AddPoint(hit, 0, 500, 100000);
        hit->values.step = image;
        Nc_AppendElement(f_.nc, hit);
        return true;
    }
    // A line from (0, 100000) to (1000, 100000) on the top layer carrying the image.
    Item* addLineOnTop(SList* list, int image)
    {
        SList* path = Node_NewList();
        Vtx_Append(path, 0, 100000, 0);
        Vtx_Append(path, 1000, 100000, 0);
        const DrawAttr onTop = {f_.top, 1, 0, 0};
        Item* line = Item_CreateLine(f_.w, list, path, &onTop, nullptr, 0);
        if (line)
            line->tag = image;
        return line;
    }
    FixtureDesign f_;
};

// Every line at its grid place, in the order of the offsets after the source.
std::string lineStarts(Workspace* w)
{
    std::string s;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next) {
        const Vertex* v = Vtx_First(Item_GetVertices(i));
        if (Item_GetKind(i) == kItemLine && v && v->y >= 100000)
            s += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + " tag " + std::to_string(i->tag) + ")";
    }
    return s;
}

TEST_F(StepRptFlattenTest, GridOfTwoByThreeGivesSixPlacedCopiesWithoutIndex)
{
    const int image = addGridImage();
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 100000, 0);
    Vtx_Append(path, 1000, 100000, 0);
    Item* line = Item_CreateLine(f_.w, Dsn_Items(f_.w), path, Item_DefaultDrawAttr(), nullptr, 0);
    ASSERT_NE(line, nullptr);
    line->tag = image;
    Undo_EndStep(f_.w);

    EXPECT_EQ(SrFlatten_ExplodeAll(f_.w), 1);
    EXPECT_EQ(lineStarts(f_.w), "(0,100000 tag 0)(10000,100000 tag 0)(0,120000 tag 0)(10000,120000 tag 0)"
                                "(0,140000 tag 0)(10000,140000 tag 0)");
    EXPECT_EQ(StepRpt_CountUsed(f_.w), 0);
}

// The fixture's image 1 (offsets (1000,0) and (2000,0)) on a free flash and a component: each gets
// two copies, the sources lose their index and the table is empty; the journal is cleared, so undo
// changes nothing.
TEST_F(StepRptFlattenTest, FlatteningCopiesEachSortAndCannotBeUndone)
{
    Undo_EndStep(f_.w);
    const std::string before = Dump_Design(f_.w);
    EXPECT_EQ(SrFlatten_ExplodeAll(f_.w), 1);
    const std::string after = Dump_Design(f_.w);
    const std::string diff = Dump_Diff(before, after);
    EXPECT_NE(diff.find("+ nodes[4] (61000,0) ap=8 id=0 L0 flags=0 image=0"), std::string::npos) << diff;
    EXPECT_NE(diff.find("+ nodes[5] (62000,0) ap=8 id=0 L0 flags=0 image=0"), std::string::npos) << diff;
    EXPECT_NE(diff.find("+ comp4 part=BLOCK (161000,0)"), std::string::npos) << diff;
    EXPECT_NE(diff.find("+ comp5 part=BLOCK (162000,0)"), std::string::npos) << diff;
    EXPECT_NE(diff.find("- steprpt[1] (1000,0) (2000,0)"), std::string::npos) << diff;
    EXPECT_EQ(after.find("step=1"), std::string::npos) << "a source kept its index";
    EXPECT_EQ(Undo_JournalInfo(f_.w, f_.w->editorMode).undoEntries, 0);
    Undo_UndoStep(f_.w);
    EXPECT_EQ(Dump_Design(f_.w), after);
}

TEST_F(StepRptFlattenTest, DesignWithoutRepeatsFlattensToItself)
{
    StepRpt_FreeAll(f_.w);
    const std::string before = Dump_Design(f_.w);
    EXPECT_EQ(SrFlatten_ExplodeAll(f_.w), 0);
    EXPECT_EQ(Dump_Design(f_.w), before);
}

// A drill hit of the grid's image on the NC layer (merged NC data): six placed hits, none with an
// index, each with its own point.
TEST_F(StepRptFlattenTest, GridOfTwoByThreeWithNcDataGivesSixPlacedHits)
{
    const int image = addGridImage();
    ASSERT_TRUE(addDrillHit(image));

    EXPECT_EQ(SrFlatten_ExplodeAll(f_.w), 1);
    std::string hits;
    for (const NcElement* e = Nc_FirstElement(f_.nc->ncElements); e; e = e->next) {
        const GeomPoint p = Nc_GetPointPos(Nc_GetElementFirstPoint(e));
        hits += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + " step " + std::to_string(e->values.step) + ")";
    }
    EXPECT_EQ(hits, "(500,100000 step 0)(10500,100000 step 0)(500,120000 step 0)(10500,120000 step 0)"
                    "(500,140000 step 0)(10500,140000 step 0)");
}

// A merged-database part with two NC paths used by two components leaves four placed paths, each
// where its component puts it, and none in the definition.
TEST_F(StepRptFlattenTest, MergedPartsNcPathsArePlacedOncePerComponentAndLeaveTheDefinition)
{
    Model_Services().ncFreeElementList = Nc_FreeElementList; // the definitions' paths are freed
    PartDef* part = f_.u1->part;
    part->type = kPartShared;
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry{f_.nc, Node_NewList(), nullptr};
    part->ncFirst = part->ncLast = entry;
    for (int32_t x : {100, 200})
        Nc_AddPoint(Nc_AppendToList(entry->elements, Nc_NewElement(kNcPlatedDrill, 1, 0)), kNcHit, part->anchorX + x,
                    part->anchorY + 50);
    std::vector<std::string> expected;
    for (const PlacedComp* c = Dsn_Of(f_.w)->comps.head; c; c = c->next)
        if (c->part == part)
            for (int32_t x : {100, 200}) {
                GeomPoint p{part->anchorX + x, part->anchorY + 50};
                XfPoint_ComponentPointToWorld(c, &p);
                expected.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
            }
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(Explode_NcMergedParts(f_.w), 1);
    std::vector<std::string> placed;
    for (const NcElement* e = Nc_FirstElement(f_.nc->ncElements); e; e = e->next) {
        const GeomPoint p = Nc_GetPointPos(Nc_GetElementFirstPoint(e));
        placed.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::sort(expected.begin(), expected.end());
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(part->ncFirst, nullptr);
    Model_Services().ncFreeElementList = nullptr;
}

// One layer of the design flattened for the aperture code: only its flashes and objects of the
// images other than the kept one are copied, and the table stays.
TEST_F(StepRptFlattenTest, LayerFlatteningCopiesOnlyThatLayerAndSkipsTheKeptImage)
{
    const int grid = addGridImage();
    Item* line = addLineOnTop(Dsn_Items(f_.w), grid);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(SrFlatten_FlattenLayer(f_.w, f_.bottom, 0), 1);
    EXPECT_EQ(lineStarts(f_.w), "(0,100000 tag " + std::to_string(grid) + ")") << "another layer's line stays";
    EXPECT_EQ(SrFlatten_FlattenLayer(f_.w, line->layer, grid), 1);
    EXPECT_EQ(lineStarts(f_.w), "(0,100000 tag " + std::to_string(grid) + ")") << "the kept image stays";
    EXPECT_EQ(SrFlatten_FlattenLayer(f_.w, line->layer, 0), 1);
    EXPECT_EQ(lineStarts(f_.w), "(0,100000 tag 0)(10000,100000 tag 0)(0,120000 tag 0)(10000,120000 tag 0)"
                                "(0,140000 tag 0)(10000,140000 tag 0)");
    EXPECT_GT(StepRpt_CountUsed(f_.w), 0) << "the table stays for the other layers";
}

// The panel editor's flatten: a net holding an object of an image is exploded first, so its
// object repeats as a free one; components of an image are exploded; the kept image stays.
TEST_F(StepRptFlattenTest, PanelFlatteningExplodesNetsAndComponentsOfTheImagesButTheKeptOne)
{
    const int grid = addGridImage();
    ASSERT_NE(addLineOnTop(f_.gnd->objects, grid), nullptr);
    Undo_EndStep(f_.w);
    auto hasNet = [&](const char* name) {
        for (const Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
            if (std::string(n->name) == name)
                return true;
        return false;
    };
    auto repeatedComps = [&] {
        int count = 0;
        for (const PlacedComp* c = Dsn_Of(f_.w)->comps.head; c; c = c->next)
            count += c->stepRepeat != 0;
        return count;
    };
    ASSERT_GT(repeatedComps(), 0);
    EXPECT_EQ(SrFlatten_FlattenPanel(f_.w, grid), 1);
    EXPECT_TRUE(hasNet("GND") == false) << "every net holds something of image 0, which is not kept";
    EXPECT_EQ(repeatedComps(), 0);
    EXPECT_EQ(lineStarts(f_.w), "(0,100000 tag " + std::to_string(grid) + ")") << "the kept image stays";
    EXPECT_EQ(SrFlatten_FlattenPanel(f_.w, 0), 1);
    EXPECT_EQ(lineStarts(f_.w), "(0,100000 tag 0)(10000,100000 tag 0)(0,120000 tag 0)(10000,120000 tag 0)"
                                "(0,140000 tag 0)(10000,140000 tag 0)");
    EXPECT_EQ(Undo_JournalInfo(f_.w, f_.w->editorMode).undoEntries, 0);
}

TEST_F(StepRptFlattenTest, PanelFlatteningWithoutRepeatsChangesNothing)
{
    StepRpt_FreeAll(f_.w);
    const std::string before = Dump_Design(f_.w);
    EXPECT_EQ(SrFlatten_FlattenPanel(f_.w, 0), 0);
    EXPECT_EQ(Dump_Design(f_.w), before);
}

// The NC command played from a macro asks nothing and flattens the NC data only.
TEST_F(StepRptFlattenTest, NcCommandPlayedFromAMacroFlattensTheNcDataWithoutAsking)
{
    Explode_RegisterFlattenCommand();
    const int image = addGridImage();
    ASSERT_TRUE(addDrillHit(image));
    f_.w->interactive = 0;
    f_.w->command->commandId = kCmdExplodeNcStepRepeat;
    Cmd_DispatchImmediate(f_.w, 0, 0);
    int count = 0;
    for (const NcElement* e = Nc_FirstElement(f_.nc->ncElements); e; e = e->next)
        ++count;
    EXPECT_EQ(count, 6);
    EXPECT_GT(StepRpt_CountUsed(f_.w), 0) << "the NC command leaves the table";
    Cmd_ResetHandlers();
}

// The command replays from its macro statement: while a macro plays it asks nothing.
TEST_F(StepRptFlattenTest, CommandPlayedFromAMacroFlattensWithoutAsking)
{
    Explode_RegisterFlattenCommand();
    f_.w->interactive = 0;
    f_.w->command->commandId = kCmdExplodePanel;
    Cmd_DispatchImmediate(f_.w, 0, 0);
    EXPECT_EQ(StepRpt_CountUsed(f_.w), 0);
    Cmd_ResetHandlers();
}

} // namespace
