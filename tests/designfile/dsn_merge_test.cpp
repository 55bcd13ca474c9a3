// Merging a design file as a part: the part gets the design's graphics, net objects and placed
// component graphics, and the flashes of the free pads, nets, vias and component pins; merging
// again with the refresh kind replaces what the part holds; a refused file changes nothing.
#include <string>

#include "apertures/dcode_table.h"
#include "designfile/dsn_merge.h"
#include "designfile/dsn_test_fixture.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

int countItems(const SList* list)
{
    int n = 0;
    for (const Item* i = Item_First(list); i; i = i->next)
        ++n;
    return n;
}

int countLiveNodes(const SList* list)
{
    int n = 0;
    for (const NetNode* node = Node_First(list); node; node = node->next)
        n += Node_IsDeleted(node) ? 0 : 1;
    return n;
}

// The items a merge of the fixture design gives: its own, every net's objects, and every
// component's graphics and texts.
int expectedGraphics(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    int n = countItems(d->items);
    for (const Net* net = d->nets.head; net; net = net->next)
        n += countItems(net->objects);
    for (const PlacedComp* c = d->comps.head; c; c = c->next)
        n += countItems(Comp_GetItems(c)) + countItems(Comp_GetRefdesTexts(c)) + countItems(Comp_GetDevnameTexts(c));
    return n;
}

const NetNode* nodeAt(const SList* nodes, GeomPoint p)
{
    for (const NetNode* n = Node_First(nodes); n; n = n->next)
        if (n->x == p.x && n->y == p.y)
            return n;
    return nullptr;
}

bool hasNodeAt(const SList* nodes, GeomPoint p) { return nodeAt(nodes, p) != nullptr; }

class DsnMergeTest : public DsnTest {
protected:
    PartDef* newPart(const char* name)
    {
        PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], name);
        Part_SetType(part, kPartShared);
        return part;
    }
    int merge(PartDef* part, const std::string& text)
    {
        return Dsn_ReadAsBlock(w_, part, text.data(), text.size(), "block.cam");
    }
};

TEST_F(DsnMergeTest, PartGetsTheItemsPadsAndPinPadsOfTheDesign)
{
    std::string text = save();
    int graphics = expectedGraphics(w_);
    DesignData* d = Dsn_Of(w_);
    int plainPads = countLiveNodes(d->freeNodes);
    for (const Net* net = d->nets.head; net; net = net->next)
        plainPads += countLiveNodes(net->nodes);
    // Where a single-pad pin of a placed component lies in the world.
    const Pin* pin = Comp_GetPins(f_.r1)->first;
    ASSERT_EQ(pin->kind, 1);
    ASSERT_EQ(pin->side, 0);
    ASSERT_FALSE(Comp_IsUnmirroredCode(f_.r1->mirror));
    GeomPoint pinAt{pin->x, pin->y};
    Xf_ComponentPointToWorld(f_.r1, &pinAt);
    GeomPoint viaAt{f_.freeVia->x, f_.freeVia->y};

    Ws_NewDesign(w_);
    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    EXPECT_EQ(countItems(part->graphics), graphics);
    EXPECT_GT(countLiveNodes(part->pads), plainPads) << "pins and vias add flashes";
    const NetNode* pinPad = nodeAt(part->pads, pinAt);
    ASSERT_NE(pinPad, nullptr) << "the pin's pad at its placed position";
    // A top-side pin of a mirrored component: its pad goes on the first layer of type 3.
    EXPECT_EQ(Layer_GetType(pinPad->layer), 3);
    EXPECT_TRUE(hasNodeAt(part->pads, viaAt)) << "the free via's pads";
    // The load-time lists are gone: the design itself holds no component, net or via of the file.
    EXPECT_EQ(Dsn_Of(w_)->comps.head, nullptr);
    EXPECT_EQ(Dsn_Of(w_)->nets.head, nullptr);
    EXPECT_EQ(Dsn_Of(w_)->freeVias->head, nullptr);
    EXPECT_EQ(Dsn_Of(w_)->partLibs[0]->first, part);
    EXPECT_EQ(Part_Next(part), nullptr) << "the file's part library is not merged into the design's";
}

// Apertures that name custom definitions need those definitions: the merge brings them into the
// design's library, and every aperture the part's items use is defined.
TEST_F(DsnMergeTest, CustomAperturesComeWithTheirDefinitions)
{
    const std::string custom = std::to_string(Dcode_NumberToIndex(70)); // D70 names TEARDROP
    std::string text = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                       "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n" +
                       DsnTest_ReadData("tool_sections_golden.cam") + "*GRAPHIC\nLAYER 0\nWIDTH -1\nAPERID " + custom +
                       "\nFILL 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n*END_GRAPHIC\n";
    Ws_NewDesign(w_);
    PartDef* part = newPart("tools.cam");
    ASSERT_EQ(merge(part, text), 0);
    EXPECT_NE(Obj_DesignCapDefs(w_, 0)->first, nullptr);
    int withAperture = 0;
    for (const Item* item = Item_First(part->graphics); item; item = item->next) {
        if (item->aperture < 0)
            continue;
        ++withAperture;
        EXPECT_NE(Dcode_TableOf(w_)->GetAperture(item->aperture), nullptr) << item->aperture;
    }
    EXPECT_GT(withAperture, 0);
}

TEST_F(DsnMergeTest, RulesAndDevicesOfTheFileStayOut)
{
    std::string text = DsnTest_ReadData("drc_devices.cam");
    PartDef* part = newPart("drc.cam");
    ASSERT_EQ(merge(part, text), 0);
    EXPECT_EQ(Dev_Count(Dev_DesignList(w_)), 0);
    EXPECT_FALSE(w_->drcSettings && w_->drcSettings->hasRules);
    EXPECT_FALSE(Err_HasResults(w_));
}

TEST_F(DsnMergeTest, RefusedFileLeavesThePartAsItWas)
{
    std::string text = save();
    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    int items = countItems(part->graphics);
    std::string broken = text;
    broken.replace(broken.find("*END_GRAPHIC"), 12, "LINE 2 0 x");
    std::string before = save();
    EXPECT_EQ(merge(part, broken), 1);
    EXPECT_EQ(countItems(part->graphics), items);
    EXPECT_EQ(save(), before);
    // A file of another editor is no design to merge.
    std::string partFile = text;
    partFile.replace(partFile.find("MODE Cam"), 8, "MODE Fp");
    EXPECT_EQ(merge(part, partFile), 1);
    EXPECT_EQ(countItems(part->graphics), items);
}

TEST_F(DsnMergeTest, MergeFileMakesRefreshesOrReusesThePart)
{
    TempDir dir;
    std::string path = dir.file("block.cam");
    std::string full = save();
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), full.data(), full.size()));
    PartDef* part = nullptr;
    ASSERT_EQ(Dsn_MergeFile(w_, path.c_str(), "block.cam", 0, &part), 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->type, kPartShared);
    int fullItems = countItems(part->graphics);
    ASSERT_GT(fullItems, 1);
    PlacedComp* placed = Comp_Create(w_, &Dsn_Of(w_)->comps, part, 0, 0, 0.0, 0, nullptr, nullptr);
    ASSERT_NE(placed, nullptr);

    // The file now holds a single line; the plain kind reuses the part as it is.
    std::string one = DsnTest_ReadData("kept_sections.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), one.data(), one.size()));
    PartDef* again = nullptr;
    ASSERT_EQ(Dsn_MergeFile(w_, path.c_str(), "block.cam", 0, &again), 1);
    EXPECT_EQ(again, part);
    EXPECT_EQ(countItems(part->graphics), fullItems);

    // The refresh kind reads the part again.
    ASSERT_EQ(Dsn_MergeFile(w_, path.c_str(), "block.cam", 1, &again), 1);
    EXPECT_EQ(again, part);
    EXPECT_EQ(countItems(part->graphics), 1);
    EXPECT_EQ(placed->part, part);

    // A missing file makes no part.
    EXPECT_EQ(Dsn_MergeFile(w_, dir.file("none.cam").c_str(), "none.cam", 0, &again), 0);
    EXPECT_EQ(Part_Find(Dsn_Of(w_)->partLibs[0], "none.cam"), nullptr);
    // A malformed file makes no part either.
    std::string bad = one;
    bad.replace(bad.find("LINE 2"), 6, "LINE q");
    std::string badPath = dir.file("bad.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(badPath.c_str(), bad.data(), bad.size()));
    EXPECT_EQ(Dsn_MergeFile(w_, badPath.c_str(), "bad.cam", 0, &again), 0);
    EXPECT_EQ(Part_Find(Dsn_Of(w_)->partLibs[0], "bad.cam"), nullptr);
}

} // namespace
