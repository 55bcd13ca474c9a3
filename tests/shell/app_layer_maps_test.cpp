// The layer-map macro operations: the file's layers read before a merge, a file layer sent to a
// design layer, and the merge that follows putting the file's items there.
#include "designfile/dsn_maps.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/part_def.h"
#include "app_file_test_support.h"

namespace {

constexpr int32_t kOpMapStart = 10544;
// Takes the file's layer number first and the design's layer number second; kOpMapToNone takes the
// file's number alone.
constexpr int32_t kOpMapToLayer = 10545;
constexpr int32_t kOpMapToNone = 10636;
constexpr int32_t kOpMapCancel = 10547;
constexpr int32_t kOpMerge = 10168;

class LayerMapsTest : public FileMenuTest {
protected:
    void SetUp() override
    {
        FileMenuTest::SetUp();
        Dsn_RegisterLayerMapOps();
    }
    uint8_t run(int32_t op, const char* text, int32_t a = 0, int32_t b = 0)
    {
        return Cmd_RunOp(w_, op, a, b, 0, 0, 0, text);
    }
};

// Layers are compared by pointer, so a null layer counts the items that have no layer rather than
// failing.
int itemsOn(const SList* list, const Layer* layer)
{
    int n = 0;
    for (const Item* i = Item_First(list); i; i = i->next)
        n += i->layer == layer ? 1 : 0;
    return n;
}

TEST_F(LayerMapsTest, MappedFileLayerTakesTheMergedItems)
{
    std::string source = copyDesign("tiny_golden.cam", "module.cam");
    constexpr int32_t kTarget = 12;
    ASSERT_EQ(run(kOpMapStart, source.c_str()), 1);
    ASSERT_NE(Dsn_FileLayers(w_), nullptr);
    // The file's layer 0 goes to design layer 12, so an item left on 0 after the merge would show
    // that the map was ignored.
    ASSERT_EQ(run(kOpMapToLayer, nullptr, 0, kTarget), 1);
    ASSERT_EQ(run(kOpMerge, source.c_str(), 10, 20), 1);
    PartDef* part = Dsn_Of(w_)->partLibs[0]->first;
    ASSERT_NE(part, nullptr);
    // The test never makes layer 12 itself, so the lookup has to wait until the merge has run.
    const Layer* target = Layer_Find(w_->layers, kTarget);
    ASSERT_NE(target, nullptr);
    EXPECT_GT(itemsOn(part->graphics, target), 0);
    EXPECT_EQ(itemsOn(part->graphics, Layer_Find(w_->layers, 0)), 0) << "nothing stays on the file's number";
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0) << "the merge used the maps up";
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
}

TEST_F(LayerMapsTest, RefusedFileIsShownAndLoadsNothing)
{
    std::string gerber = file("board.gbr");
    // A Gerber comment and an end-of-program code: readable text, but no design.
    write(gerber, "G04 not a design*\nM02*\n");
    EXPECT_EQ(run(kOpMapStart, gerber.c_str()), 0);
    EXPECT_TRUE(boxWithCaption(Msg_GetText(524, 25)));
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
    EXPECT_EQ(run(kOpMapToNone, nullptr, 0), 0) << "no file layers to map";
}

TEST_F(LayerMapsTest, CancelFreesTheMapsAndTheFileLayers)
{
    std::string source = copyDesign("tiny_golden.cam", "module.cam");
    ASSERT_EQ(run(kOpMapStart, source.c_str()), 1);
    ASSERT_EQ(run(kOpMapToNone, nullptr, 0), 1);
    ASSERT_EQ(run(kOpMapToLayer, nullptr, 0, 3), 1);
    // Both calls name file layer 0, yet the count is 2: a second mapping of the same layer adds an
    // entry and does not replace the first.
    EXPECT_EQ(Dsn_LoadMapCount(w_), 2);
    EXPECT_EQ(run(kOpMapCancel, nullptr), 1);
    // Cancel must leave the same state as a finished merge, with no maps and no file layers, but
    // without loading any items.
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
}

} // namespace
