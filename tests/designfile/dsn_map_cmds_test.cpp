// Setting up the layer maps of a merge from a file: the file's layers are read first, and each
// file layer is sent to a design layer, to a new layer, or to a layer that goes again after the
// merge. A refused file loads nothing; cancelling frees everything.
#include <string>

#include "designfile/dsn_maps.h"
#include "designfile/dsn_merge.h"
#include "designfile/dsn_test_fixture.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/temp_dir.h"

namespace {

// Two named layers and one with a default name.
const std::string kNamedLayers = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                                 "*LAYERSWID4\n0 Copper_A 0  1  2 0 0 0 0\n1 Layer_2 4  2  2 0 0 0 0\n"
                                 "2 Outline 4  3  2 0 0 0 0\n*END_LAYERS\n";

class DsnMapCmdsTest : public DsnTest {
protected:
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir_.file(name);
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }
    int open(const std::string& text) { return Dsn_OpenFileLayers(w_, write("source.cam", text).c_str()); }

    TempDir dir_;
};

TEST_F(DsnMapCmdsTest, OpenReadsTheFilesLayersWithoutTouchingTheDesign)
{
    int before = Layer_Count(w_->layers);
    ASSERT_EQ(open(kNamedLayers), 0);
    ASSERT_NE(Dsn_FileLayers(w_), nullptr);
    EXPECT_EQ(Layer_Count(Dsn_FileLayers(w_)), 3);
    EXPECT_STREQ(Layer_GetName(Layer_Find(Dsn_FileLayers(w_), 0)), "Copper_A");
    EXPECT_EQ(Layer_Count(w_->layers), before);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
}

// A missing file, a file of another kind and a newer design file give 1 and load nothing; a list
// loaded before goes.
TEST_F(DsnMapCmdsTest, RefusedFileGivesOneAndLoadsNothing)
{
    ASSERT_EQ(open(kNamedLayers), 0);
    EXPECT_EQ(Dsn_OpenFileLayers(w_, dir_.file("missing.cam").c_str()), 1);
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
    std::string newer = kNamedLayers;
    newer.replace(newer.find("7.499900"), 8, "99.0");
    for (const std::string& text : {std::string("G04 not a design*\nX0Y0D02*\nM02*\n"), newer}) {
        ASSERT_EQ(open(kNamedLayers), 0);
        EXPECT_EQ(open(text), 1) << text;
        EXPECT_EQ(Dsn_FileLayers(w_), nullptr) << text;
    }
}

TEST_F(DsnMapCmdsTest, TwoEntriesForOneFileLayerTheNewestWins)
{
    ASSERT_EQ(open(kNamedLayers), 0);
    ASSERT_EQ(Dsn_MapFileLayerTo(w_, 0, f_.inner->number), 1);
    ASSERT_EQ(Dsn_MapFileLayerTo(w_, 0, 20), 1);
    ASSERT_NE(Dsn_MappedLayer(w_, 0), nullptr);
    EXPECT_EQ(Dsn_MappedLayer(w_, 0)->number, 20) << "made when missing";
    EXPECT_EQ(Dsn_MappedLayer(w_, 0), Layer_Find(w_->layers, 20));
    EXPECT_EQ(Dsn_MapFileLayerNew(w_, 0, 1), 1);
    EXPECT_EQ(Dsn_MappedLayer(w_, 0), w_->layers->tail);
}

// The requested type, unless the design holds a layer of that type already and takes one only.
TEST_F(DsnMapCmdsTest, NewLayerTakesTheTypeUnlessTheDesignHoldsItOnce)
{
    struct Case {
        int32_t type;
        int32_t expected;
    };
    // The fixture design has top (0), inner (1), bottom (3) and silk (7) layers, and no type 6.
    const Case cases[] = {{0, kLayerTypeNew}, {3, kLayerTypeNew}, {7, kLayerTypeNew}, {1, 1}, {6, 6}};
    ASSERT_EQ(open(kNamedLayers), 0);
    for (const Case& c : cases) {
        int32_t highest = Layer_MaxNumber(w_->layers);
        ASSERT_EQ(Dsn_MapFileLayerNew(w_, 2, c.type), 1) << c.type;
        Layer* made = w_->layers->tail;
        EXPECT_EQ(made->number, highest + 1) << c.type;
        EXPECT_EQ(Layer_GetType(made), c.expected) << c.type;
        EXPECT_EQ(Dsn_MappedLayer(w_, 2), made) << c.type;
    }
}

// A new layer of a type that is none of the layer types ("external_map_layer2new@" from a macro)
// is refused with a message: no layer is made and the file layer stays unmapped. It had been made
// a layer of the new type without a word.
TEST_F(DsnMapCmdsTest, NewLayerOfATypeOutsideTheTypesIsRefusedWithAMessage)
{
    ASSERT_EQ(open(kNamedLayers), 0);
    const std::string before = Dump_Design(w_);
    UiResponder_Clear();
    for (int32_t type : {kLayerTypeCount, -1, 99}) {
        EXPECT_EQ(Dsn_MapFileLayerNew(w_, 2, type), 0) << type;
        EXPECT_EQ(Dsn_MappedLayer(w_, 2), nullptr) << type;
    }
    EXPECT_EQ(Dump_Design(w_), before);
    ASSERT_EQ(UiResponder_Boxes().size(), 3u);
    EXPECT_EQ(UiResponder_Boxes()[1],
              "[Map Layers of the Merged Design] Layer type -1 cannot be given: layer types run from 0 to 22.");
    EXPECT_EQ(Dsn_MapFileLayerNew(w_, 2, kLayerTypeCount - 1), 1);
}

TEST_F(DsnMapCmdsTest, NewLayerTakesTheFilesNameUnlessItIsADefaultOne)
{
    ASSERT_EQ(open(kNamedLayers), 0);
    ASSERT_EQ(Dsn_MapFileLayerNew(w_, 0, 1), 1);
    EXPECT_STREQ(Layer_GetName(Dsn_MappedLayer(w_, 0)), "Copper_A");
    ASSERT_EQ(Dsn_MapFileLayerNew(w_, 1, 1), 1);
    Layer* made = Dsn_MappedLayer(w_, 1);
    EXPECT_STRNE(Layer_GetName(made), "Layer_2");
    EXPECT_STREQ(Layer_GetName(made), Layer_DefaultName(made->number).text);
}

// A file layer the file does not have: nothing is made.
TEST_F(DsnMapCmdsTest, FileLayerTheFileLacksMakesNothing)
{
    int before = Layer_Count(w_->layers);
    EXPECT_EQ(Dsn_MapFileLayerNew(w_, 0, 1), 0) << "no file layers loaded";
    ASSERT_EQ(open(kNamedLayers), 0);
    EXPECT_EQ(Dsn_MapFileLayerNew(w_, 9, 1), 0);
    EXPECT_EQ(Dsn_MapFileLayerDefault(w_, 9), 0);
    EXPECT_EQ(Layer_Count(w_->layers), before);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
}

// A file layer mapped to none gets a layer for the merge only: the merge puts the file's items of
// that layer on it and removes it with them; the file layer list loaded for the maps is used.
TEST_F(DsnMapCmdsTest, LayerForNoneGoesAgainAfterTheMerge)
{
    std::string text = save();
    ASSERT_EQ(open(text), 0);
    ASSERT_EQ(Dsn_MapFileLayerDefault(w_, f_.silk->number), 1);
    int32_t passing = Dsn_MappedLayer(w_, f_.silk->number)->number;
    EXPECT_EQ(Layer_GetType(Dsn_MappedLayer(w_, f_.silk->number)), kLayerTypeNew);
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "block.cam");
    ASSERT_EQ(Dsn_ReadAsBlock(w_, part, text.data(), text.size(), "block.cam"), 0);
    EXPECT_EQ(Layer_Find(w_->layers, passing), nullptr);
    for (const Item* i = Item_First(part->graphics); i; i = i->next)
        EXPECT_NE(i->layer, f_.silk);
    EXPECT_NE(Item_First(part->graphics), nullptr);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
}

TEST_F(DsnMapCmdsTest, CancelFreesEverything)
{
    ASSERT_EQ(open(kNamedLayers), 0);
    ASSERT_EQ(Dsn_MapFileLayerTo(w_, 0, 1), 1);
    ASSERT_EQ(Dsn_MapFileLayerDefault(w_, 2), 1);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 2);
    Dsn_FreeLoadMaps(w_);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
    EXPECT_EQ(Dsn_MappedLayer(w_, 0), nullptr);
}

// The maps and the file's layers belong to the workspace that set them up: another workspace in
// the same program reads its files without them, and its shut-down leaves them alone.
TEST_F(DsnMapCmdsTest, MapsOfOneWorkspaceAreNotAnothers)
{
    Workspace* other = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(other);
    ASSERT_EQ(open(kNamedLayers), 0);
    ASSERT_EQ(Dsn_MapFileLayerTo(w_, 0, 20), 1);
    EXPECT_EQ(Dsn_LoadMapCount(other), 0);
    EXPECT_EQ(Dsn_FileLayers(other), nullptr);
    EXPECT_EQ(Dsn_MappedLayer(other, 0), nullptr);
    EXPECT_EQ(Dsn_LayerByNumber(other, 0), Layer_Find(other->layers, 0)) << "a file number means itself";
    Undo_SetTag(w_, 0);
    Ws_Destroy(other);
    Undo_SetTag(w_, 1);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 1);
    EXPECT_NE(Dsn_FileLayers(w_), nullptr);
}

} // namespace
