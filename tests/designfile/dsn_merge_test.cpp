// Merging a design file as a part: the part gets the design's graphics, net objects and placed
// component graphics, and the flashes of the free pads, nets, vias and component pins; merging
// again with the refresh kind replaces what the part holds; a refused file changes nothing. The
// load-time layer maps send layers elsewhere (mirrored pads over to the mapped pair), NC paths go
// into the part's NC data, and the file's symbols stay out of the design.
#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_merge.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_state.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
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

// Items on the layer by its number (a span item's layer, named by type, is not counted).
int itemsOn(const SList* list, const Layer* layer)
{
    int n = 0;
    for (const Item* i = Item_First(list); i; i = i->next)
        n += i->layer == layer && i->spanMode == 0 ? 1 : 0;
    return n;
}

// The layers of the live flashes at a point.
std::vector<const Layer*> layersAt(const SList* nodes, GeomPoint p)
{
    std::vector<const Layer*> layers;
    for (const NetNode* n = Node_First(nodes); n; n = n->next)
        if (!Node_IsDeleted(n) && n->x == p.x && n->y == p.y)
            layers.push_back(n->layer);
    return layers;
}

// Where the pins of a placed component lie in the world.
std::vector<GeomPoint> pinPoints(const PlacedComp* c)
{
    std::vector<GeomPoint> points;
    for (const Pin* pin = Comp_GetPins(c)->first; pin; pin = pin->next) {
        GeomPoint at{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &at);
        points.push_back(at);
    }
    return points;
}

const std::string kHeader = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                            "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n";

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
    XfPoint_ComponentPointToWorld(f_.r1, &pinAt);
    GeomPoint viaAt{f_.freeVia->x, f_.freeVia->y};
    int32_t bottomNumber = f_.bottom->number;

    Ws_NewDesign(w_);
    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    EXPECT_EQ(countItems(part->graphics), graphics);
    EXPECT_GT(countLiveNodes(part->pads), plainPads) << "pins and vias add flashes";
    const NetNode* pinPad = nodeAt(part->pads, pinAt);
    ASSERT_NE(pinPad, nullptr) << "the pin's pad at its placed position";
    // A top-side pin of a mirrored component: its pad goes on the file's first layer of type 3,
    // which no map entry sends elsewhere: the design layer of its number.
    EXPECT_EQ(pinPad->layer->number, bottomNumber);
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
    const std::string custom = std::to_string(ApBase_DcodeNumberToIndex(70)); // D70 names TEARDROP
    std::string text = kHeader + DsnTest_ReadData("tool_sections_golden.cam") + "*GRAPHIC\nLAYER 0\nWIDTH -1\nAPERID " + custom +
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

// A merged file's current layer and a layer its table lists, neither of which gets anything,
// are not left in the design: an open drops an empty layer, so the merged design saved, opened
// and saved again lost them (a KiCad board's layers imported, saved and merged showed it).
TEST_F(DsnMergeTest, LayersTheMergeMadeThatGotNothingGoAndTheSaveReadsBackWithThem)
{
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                             "*SETTINGS\nUNIT 0\nCURRENT_LAYERID 19\n*END_SETTINGS\n*LAYERSWID4\n"
                             "0 Top 0  1  2 0 0 0 0\n7 Eco 4  3  3 0 0 0 0\n19 Last 4 12 12 0 0 0 0\n*END_LAYERS\n"
                             "*GRAPHIC\nLAYER 0\nWIDTH 100\nFILL 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n*END_GRAPHIC\n";
    Ws_NewDesign(w_);
    PartDef* part = newPart("empty_layers.cam");
    ASSERT_EQ(merge(part, text), 0);
    ASSERT_NE(Item_First(part->graphics), nullptr);
    EXPECT_NE(Layer_Find(w_->layers, 0), nullptr) << "the layer the graphic is on";
    EXPECT_EQ(Layer_Find(w_->layers, 7), nullptr) << "a listed layer that got nothing";
    EXPECT_EQ(Layer_Find(w_->layers, 19), nullptr) << "the file's current layer that got nothing";
    // The layer table of the save, and of the save of the design it opens to.
    const auto layerTable = [](const std::string& design) {
        const size_t from = design.find("*LAYERSWID4"), to = design.find("*END_LAYERS");
        return from == std::string::npos || to == std::string::npos ? design : design.substr(from, to - from);
    };
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(layerTable(save()), layerTable(first));
}

// A symbol item of the file names its layer by type and a rank its type does not reach in the
// design (the only layer of type 3, fifth of its kind): the merged design saves, opens and saves
// to the same text, with no layer made again for the rank.
TEST_F(DsnMergeTest, SymbolItemOnARankBeyondItsTypesLayersSavesAndOpensToTheSameDesign)
{
    const std::string text = "*STATUS\nMODE Cam\nDATABASE\nVERSION 5\nS\n*END_SETTINGS\n*GRAPHIC\n"
                             " SYMBOL_LAYER_DES 1\nSYM_LAYER 3 4\nARC 0 0 5 0 0 5 5 0\n*END_GRAPHIC\n";
    Ws_NewDesign(w_);
    PartDef* part = newPart("symbol_rank.cam");
    ASSERT_EQ(merge(part, text), 0);
    ASSERT_NE(Item_First(part->graphics), nullptr);
    const Layer* made = Item_First(part->graphics)->layer;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Layer_GetType(made), 3);
    EXPECT_EQ(Layer_GetOrdinal(made), 0) << "the rank an open gives the type's only layer";
    // Placed, so that the design keeps the part.
    Comp_Create(w_, &Dsn_Of(w_)->comps, part, 100, 200, 90.0, 1, nullptr, nullptr);
    const std::string first = save();
    ASSERT_NE(first.find("SYM_LAYER 3 0\n"), std::string::npos);
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

TEST_F(DsnMergeTest, RulesAndDevicesOfTheFileStayOut)
{
    std::string text = DsnTest_ReadData("drc_devices.cam");
    PartDef* part = newPart("drc.cam");
    ASSERT_EQ(merge(part, text), 0);
    EXPECT_EQ(Dev_Count(Dev_DesignList(w_)), 0);
    EXPECT_FALSE(w_->drcSettings && w_->drcSettings->hasRules);
    EXPECT_EQ(Err_AnyResults(w_), 0);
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

// The load-time layer maps send what the file has on a layer to the design layer the merge
// command named; a file layer mapped to none gets a layer for the time of the merge only, and
// what the part got on it goes with it. The maps are used up.
TEST_F(DsnMergeTest, LayerMapSendsItemsToTheMappedLayer)
{
    std::string text = save();
    int onTop = itemsOn(Dsn_Of(w_)->items, f_.top);
    ASSERT_GT(onTop, 0);
    ASSERT_GT(itemsOn(Dsn_Of(w_)->items, f_.silk), 0);
    Layer* mapped = Layer_AppendNew(w_->layers);
    int32_t mappedNumber = mapped->number;
    Layer* passing = Layer_AppendNew(w_->layers);
    int32_t passingNumber = passing->number;
    ASSERT_EQ(Dsn_AddLayerMap(w_, f_.top->number, mapped, 1, 0, 0), 1);
    ASSERT_EQ(Dsn_AddLayerMap(w_, f_.silk->number, passing, 1, 1, 4), 1);

    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    mapped = Layer_Find(w_->layers, mappedNumber);
    ASSERT_NE(mapped, nullptr);
    EXPECT_GE(itemsOn(part->graphics, mapped), onTop);
    EXPECT_EQ(itemsOn(part->graphics, f_.top), 0) << "nothing stays on the file's own number";
    EXPECT_EQ(itemsOn(part->graphics, f_.silk), 0);
    EXPECT_EQ(Layer_Find(w_->layers, passingNumber), nullptr) << "the layer for none went again";
    for (const Item* i = Item_First(part->graphics); i; i = i->next)
        EXPECT_GE(Layer_IndexOf(w_->layers, i->layer), 0) << "every item lies on a layer of the design";
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(Dsn_FileLayers(w_), nullptr);
}

// A mirrored component's own padstack pads go over to the pair of their file layer, taken
// through the map; an unmirrored one's stay on the mapped layer of their own.
TEST_F(DsnMergeTest, MirroredPadstackPinPadsLandOnTheMappedPairedLayers)
{
    Pstk_RemovePad(f_.pinPad, f_.bottom); // the pins then have a top pad only
    f_.u1->mirror = 1;
    ASSERT_TRUE(Comp_IsUnmirroredCode(f_.u2->mirror));
    ASSERT_EQ(Comp_GetPins(f_.u1)->first->kind, 2);
    std::vector<GeomPoint> mirroredPins = pinPoints(f_.u1);
    std::vector<GeomPoint> plainPins = pinPoints(f_.u2);
    std::string text = save();
    Layer* front = Layer_AppendNew(w_->layers);
    Layer* back = Layer_AppendNew(w_->layers);
    ASSERT_EQ(Dsn_AddLayerMap(w_, f_.top->number, front, 1, 0, 0), 1);
    ASSERT_EQ(Dsn_AddLayerMap(w_, f_.bottom->number, back, 1, 0, 3), 1);

    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    for (GeomPoint p : mirroredPins)
        EXPECT_EQ(layersAt(part->pads, p), std::vector<const Layer*>{back}) << p.x << "," << p.y;
    for (GeomPoint p : plainPins)
        EXPECT_EQ(layersAt(part->pads, p), std::vector<const Layer*>{front}) << p.x << "," << p.y;
}

// Without a map the file's own pairs decide: the mirrored pins' top pads lie on the bottom.
TEST_F(DsnMergeTest, MirroredPadstackPinPadsFollowTheFilesPairsWithoutAMap)
{
    Pstk_RemovePad(f_.pinPad, f_.bottom);
    f_.u1->mirror = 1;
    std::vector<GeomPoint> mirroredPins = pinPoints(f_.u1);
    std::string text = save();
    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    for (GeomPoint p : mirroredPins) {
        std::vector<const Layer*> layers = layersAt(part->pads, p);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0]->number, f_.bottom->number);
    }
}

TEST_F(DsnMergeTest, NcPathsOfTheFileGiveThePartNcData)
{
    NcData_AddModelServices();
    if (!f_.nc->ncElements)
        f_.nc->ncElements = Node_NewList();
    NcElement* drill = Nc_AppendToList(f_.nc->ncElements, Nc_NewElement(kNcPlatedDrill, 2, 0));
    Nc_AddPoint(drill, kNcHit, 40, 40);
    Nc_AddPoint(drill, kNcHit, 70, 40);
    std::string text = save();
    ASSERT_NE(text.find("*NC_PATHS"), std::string::npos);
    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    const PartNcEntry* entry = Part_NcPaths(part);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer->number, f_.nc->number);
    const NcElement* e = Nc_FirstElement(entry->elements);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, kNcPlatedDrill);
    EXPECT_EQ(Nc_FirstElement(f_.nc->ncElements), drill);
    EXPECT_EQ(drill->next, nullptr) << "the design's NC layer gets nothing";
}

// The file and the design number their tools alike but give the numbers other sizes. Merged on
// their own layer (no map) or mapped onto another NC layer with a table of its own, every hit
// keeps the size it had in the file: the file's tool goes to the design table's tool of the same
// size and id, or to a tool added for it; and the merged design saves, opens and saves the same.
class DsnToolMergeTest : public DsnMergeTest, public testing::WithParamInterface<bool> {};

TEST_P(DsnToolMergeTest, MergedHitsKeepTheirToolSizes)
{
    NcData_AddModelServices();
    NcToolTable* table = DsnTest_GiveNcLayerTools(&f_, {254000, 1}, {508000, 2});
    NcTool* one = Nc_FindTool(table, 1);
    NcTool* two = Nc_FindTool(table, 2);
    if (!f_.nc->ncElements)
        f_.nc->ncElements = Node_NewList();
    Nc_AddPoint(Nc_AppendToList(f_.nc->ncElements, Nc_NewElement(kNcPlatedDrill, 1, 0)), kNcHit, 10, 10);
    Nc_AddPoint(Nc_AppendToList(f_.nc->ncElements, Nc_NewElement(kNcPlatedDrill, 2, 0)), kNcHit, 20, 20);
    const std::string text = save();
    // Now tool 1 is 30 mil with id 7 and tool 2 is 10 mil with id 1.
    one->size = 762000, one->id = 7;
    two->size = 254000, two->id = 1;
    Layer* target = f_.nc;
    if (GetParam()) {
        target = Layer_AppendNew(w_->layers);
        Layer_SetType(target, kLayerTypeNc);
        target->ncTable = NcTool_CopyTable(table);
        target->ncTable->number = 2;
        NcTool_AppendTable(NcTool_GetTableList(w_), target->ncTable);
        ASSERT_EQ(Dsn_AddLayerMap(w_, f_.nc->number, target, 0, 0, kLayerTypeNc), 1);
    }
    PartDef* part = newPart("block.cam");
    ASSERT_EQ(merge(part, text), 0);
    const PartNcEntry* entry = NcEd_FindLayerEntry(part->ncFirst, target);
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> hits;
    for (const NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next)
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            hits.push_back(std::to_string(p->x) + " tool " + std::to_string(e->tool) + " size " +
                           std::to_string(Nc_GetLayerToolSize(target, e->tool)));
    EXPECT_EQ(hits, (std::vector<std::string>{"10 tool 2 size 254000", "20 tool 3 size 508000"}));
    const NcTool* added = Nc_FindTool(target->ncTable, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, 2) << "the file's id, free in the design";
    EXPECT_EQ(Nc_FindTool(target->ncTable, 1)->size, 762000) << "the design's own tools stay";

    // Placed, the part is saved with the design; the reopened design keeps the hits' tools.
    const int32_t targetNumber = target->number;
    ASSERT_NE(Comp_Create(w_, &Dsn_Of(w_)->comps, part, 0, 0, 0.0, 0, nullptr, nullptr), nullptr);
    ASSERT_EQ(read(save()).result, 1);
    const std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    const PartDef* reread = Part_Find(Dsn_Of(w_)->partLibs[0], "block.cam");
    ASSERT_NE(reread, nullptr);
    const Layer* layer = Layer_Find(w_->layers, targetNumber);
    const PartNcEntry* again = NcEd_FindLayerEntry(reread->ncFirst, layer);
    ASSERT_NE(again, nullptr);
    std::vector<int32_t> sizes;
    for (const NcElement* e = Nc_FirstElement(again->elements); e; e = e->next)
        sizes.push_back(Nc_GetLayerToolSize(layer, e->tool));
    EXPECT_EQ(sizes, (std::vector<int32_t>{254000, 508000}));
}

INSTANTIATE_TEST_SUITE_P(Merge, DsnToolMergeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Mapped" : "OwnLayer"; });

// Without the NC freeing service NC paths are kept as text for their part: the merged part keeps
// the file's design-level paths, and what a part of the file's library had goes with that part
// instead of attaching itself to the design's part of the same name.
TEST_F(DsnMergeTest, TextKeptForTheFilesPartsGoesWithThem)
{
    NcData_AddModelServices();
    if (!f_.nc->ncElements)
        f_.nc->ncElements = Node_NewList();
    Nc_AddPoint(Nc_AppendToList(f_.nc->ncElements, Nc_NewElement(kNcPlatedDrill, 2, 0)), kNcHit, 40, 40);
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry{f_.nc, Node_NewList(), nullptr};
    f_.block->ncFirst = f_.block->ncLast = entry;
    Nc_AddPoint(Nc_AppendToList(entry->elements, Nc_NewElement(kNcPlatedDrill, 2, 0)), kNcHit, 1, 2);
    std::string text = save();
    ASSERT_FALSE(Dsn_HasOwnedBlocks(w_, kDsnOwnerPart, f_.block->name));

    Model_Services().ncFreeElementList = nullptr; // the merge runs without the NC data
    PartDef* part = newPart("block.cam");
    EXPECT_EQ(merge(part, text), 0);
    NcData_AddModelServices();
    EXPECT_TRUE(Dsn_HasOwnedBlocks(w_, kDsnOwnerPart, "block.cam"));
    EXPECT_FALSE(Dsn_HasOwnedBlocks(w_, kDsnOwnerPart, f_.block->name));
}

// The file's symbols are read and dropped; the design's library stays as it was.
TEST_F(DsnMergeTest, SymbolsOfTheFileStayOutOfTheDesign)
{
    std::string text = kHeader + "*SYMBOL_LIBRARY lib\n*SYMBOL \"FID\"\nANCHOR 0 0\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";
    ASSERT_EQ(Dsn_Of(w_)->symbolLibs[0]->first, nullptr);
    PartDef* part = newPart("sym.cam");
    ASSERT_EQ(merge(part, text), 0);
    EXPECT_EQ(Dsn_Of(w_)->symbolLibs[0]->first, nullptr);
    EXPECT_STRNE(Dsn_Of(w_)->symbolLibs[0]->name, "lib");
}

TEST_F(DsnMergeTest, OldestApertureFormIsMerged)
{
    const std::string d10 = std::to_string(ApBase_DcodeNumberToIndex(10));
    std::string text = kHeader + "*APERTURES\n1\n10 ROUND 254:254 0 0\n*END_APERTURES\n*GRAPHIC\nLAYER 0\n"
                                 "WIDTH -1\nAPERID " + d10 + "\nFILL 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n*END_GRAPHIC\n";
    Ws_NewDesign(w_);
    PartDef* part = newPart("old.cam");
    ASSERT_EQ(merge(part, text), 0);
    const Item* line = Item_First(part->graphics);
    ASSERT_NE(line, nullptr);
    const Aperture* ap = Dcode_TableOf(w_)->GetAperture(line->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetSizeX(), 254);
}

// The merge takes the file's current layer and D-code from its settings block: graphics that name
// no layer or D-code of their own lie where the file had them, not on the design's current
// layer, and a text without a style takes the file's; the file's other settings (its unit) leave
// the design's alone.
TEST_F(DsnMergeTest, FilesCurrentLayerAndDcodeFromItsSettingsBlockReachTheMergedGraphics)
{
    // The text style in each of its three forms; the two older ones convert their heights as an
    // open does.
    const struct {
        const char* style;
        int32_t height;
    } rows[] = {{"TEXTSTYLE 0 777000 0 635000 1 0.000000 0 0", 1130181},
                {"TEXTSTYLE2 0 0 777000 0 635000 1 0.000000 0 0 SIMPLE.EFN", 1130181},
                {"TEXTSTYLE3 0 777000 0 635000 0.000000 0.000000 1.000000 33 4 SIMPLE.EFN", 777000}};
    for (const auto& [style, height] : rows) {
        const std::string text = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                                 "*SETTINGS\nUNIT 1\nCURRENT_LAYERID 1\nCURRENT_APERID 3\n" + std::string(style) +
                                 "\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n1 Bottom 3  1  2 0 0 0 0\n"
                                 "*END_LAYERS\n*GRAPHIC\nWIDTH 100\nFILL 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n"
                                 "TEXT 0 0 0 0 \"T\"\n*END_GRAPHIC\n";
        Ws_NewDesign(w_);
        Layer* bottom = Layer_GetOrCreate(w_->layers, 1);
        w_->drawAttr->layer = Layer_GetOrCreate(w_->layers, 0);
        w_->drawAttr->aperture = 0;
        const int32_t unit = w_->settings->unit;
        PartDef* part = newPart("settings.cam");
        ASSERT_EQ(merge(part, text), 0) << style;
        const Item* line = Item_First(part->graphics);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->layer, bottom) << "the file's current layer";
        EXPECT_EQ(line->aperture, 3) << "the file's current D-code";
        const Item* label = line->next;
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->text.style, nullptr);
        EXPECT_EQ(label->text.style->height, height) << style;
        EXPECT_EQ(w_->settings->unit, unit);
        EXPECT_EQ(w_->drawAttr->layer, Layer_Find(w_->layers, 0)) << "the design's current layer stays";
    }
}

// A refused file uses the maps up too, and the layer made for a file layer mapped to none goes:
// the design is as it was before the merge command began.
TEST_F(DsnMergeTest, RefusedFileChangesNothingAndUsesTheMapsUp)
{
    std::string text = save();
    std::string broken = text;
    broken.replace(broken.find("*END_GRAPHIC"), 12, "LINE 2 0 x");
    PartDef* part = newPart("block.cam");
    std::string before = save();
    Layer* passing = Layer_AppendNew(w_->layers);
    int32_t passingNumber = passing->number;
    ASSERT_EQ(Dsn_AddLayerMap(w_, f_.silk->number, passing, 1, 1, 4), 1);
    EXPECT_EQ(merge(part, broken), 1);
    EXPECT_EQ(Layer_Find(w_->layers, passingNumber), nullptr);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(save(), before);
}

// Files the check read takes whole and the block read refuses late, after the file's tools, custom
// definitions, apertures, text styles, notes and fonts were read: a status block the check read
// ends at its first end keyword hides the rest from it inside a graphic block, while the block
// read passes the status block over through its own end and reads what follows as sections (a
// fuzzed file showed it).
struct LateRefusal {
    const char* name;
    const char* section;
};

// What the file adds before its late record: a custom definition with its aperture, apertures
// at entries the design has empty (D10 the first), a text style, a note, the design's font again
// with another glyph and a font of its own, and a graphic on a layer the design lacks.
const std::string kLateAdded = "*CAP_LIBRARY more\n*CAP LATECAP\nANCHOR 0 0\n*GRAPHIC\nWIDTH 100\nFILL 0\nGR_ID 0\n"
                               "LINE 2 0 0 50 50 0\n*END_GRAPHIC\n*END_CAP\n*END_CAP_LIBRARY\n"
                               "*APERTURES2 3\n10  Round d:55000\n71  Custom nm:LATECAP a:0.000000\n"
                               "72  Round d:999000\n*END_APERTURES\n"
                               "*TSTYLE\nTEXTSTYLE3 7 4321 0 0 0 0 1 1 0 STROKE.EFN\n*END_TSTYLE\n"
                               "*NOTES\nNOTENAME \"late\"\nNOTELINE \"hello\"\n*END_NOTES\n"
                               "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII STROKE.EFN \"Stroke\"\nFONTCHAR 66 99\n"
                               "FONTHEADER2 24 8 65 65 30 ASCII LATE.EFN \"Late\"\nFONTCHAR 65 9\n*END_FONTS\n"
                               "*GRAPHIC\nLAYER 0\nWIDTH 10\nFILL 0\nGR_ID 0\nTEXT2 7 0 0 1 0 \"L\" 0\nLAYER 17\n"
                               "LINE 2 0 0 10 0 0\n*END_GRAPHIC\n";
// A status block the check read ends at its first end keyword, and the block read at its own.
const std::string kLateHiding = "*STATUSB\n*END_SETTINGS\n*GRAPHIC\n*END_STATUS\n";

class DsnLateRefusalTest : public DsnMergeTest, public testing::WithParamInterface<LateRefusal> {
protected:
    // The refused file: the design as saved, what it adds, and the row's late record.
    std::string refused(const std::string& good)
    {
        return good + kLateHiding + GetParam().section + "*END_GRAPHIC\n";
    }
    // A part that holds two lines, a reference text and a device name text, placed, so that the
    // save shows what it holds.
    PartDef* heldPart()
    {
        PartDef* part = newPart("late.cam");
        EXPECT_EQ(merge(part, kHeader + "*GRAPHIC\nLAYER 0\nWIDTH 100\nFILL 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n"
                                        "LINE 2 0 0 0 100 0\n*END_GRAPHIC\n"),
                  0);
        Item_CopyOffset(w_, Item_First(f_.resistor->refdesTexts), part->refdesTexts, nullptr, 0, 0, 0);
        Item_CopyOffset(w_, Item_First(f_.resistor->refdesTexts), part->devnameTexts, nullptr, 0, 0, 0);
        EXPECT_NE(Comp_Create(w_, &Dsn_Of(w_)->comps, part, 0, 0, 0.0, 0, nullptr, nullptr), nullptr);
        return part;
    }
};

TEST_P(DsnLateRefusalTest, RefusedMergeLeavesTheDesignAndThePartAsTheyWere)
{
    NcData_AddModelServices();
    NcToolTable* table = DsnTest_GiveNcLayerTools(&f_, {254000, 1}, {508000, 2});
    if (!f_.nc->ncElements)
        f_.nc->ncElements = Node_NewList();
    Nc_AddPoint(Nc_AppendToList(f_.nc->ncElements, Nc_NewElement(kNcPlatedDrill, 2, 0)), kNcHit, 20, 20);
    const std::string good = save() + kLateAdded;
    // The file's tool 2 then has a size the design's table lacks: a merge adds a tool for it. The
    // design's own D12 is not in the file.
    Nc_FindTool(table, 2)->size = 381000;
    Undo_PushTag(w_, 0); // nothing for the journal, which the fixture does not free
    const int32_t d12 = Dcode_DefineAt(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(12), kApTypeRound, 123000, 123000,
                                       0.0, nullptr, nullptr);
    Undo_PopTag(w_);
    ASSERT_GE(d12, 0);
    const std::string bad = refused(good);
    ASSERT_EQ(Dsn_ReadBuffer(w_, bad.data(), bad.size(), "late.cam", kDsnCheckOnly).result, 1) << "the check passes it";

    PartDef* part = heldPart();
    const Item* held = Item_First(part->graphics);
    ASSERT_EQ(countItems(part->graphics), 2);
    const Box heldBox = Part_GetBox(part);
    const std::string before = save();
    Layer* passing = Layer_AppendNew(w_->layers);
    const int32_t passingNumber = passing->number;
    ASSERT_EQ(Dsn_AddLayerMap(w_, f_.silk->number, passing, 1, 1, 4), 1);

    const int errors = Msg_ErrorReportCount();
    EXPECT_EQ(merge(part, bad), 1);
    EXPECT_EQ(Msg_ErrorReportCount(), errors + 1) << "the refusal is reported";
    EXPECT_EQ(save(), before);
    EXPECT_EQ(Item_First(part->graphics), held) << "the part keeps its own items";
    EXPECT_EQ(countItems(part->graphics), 2);
    EXPECT_EQ(countItems(part->refdesTexts), 1);
    EXPECT_EQ(countItems(part->devnameTexts), 1);
    EXPECT_EQ(Layer_Find(w_->layers, passingNumber), nullptr) << "the maps are used up";
    EXPECT_EQ(Layer_Find(w_->layers, 17), nullptr) << "the layer the read made goes";
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);

    // Without the late record the same file changes the design: the refusal undid real changes.
    ASSERT_EQ(merge(part, good), 0);
    const std::string merged = save();
    for (const char* made : {"LATECAP", "Custom nm:LATECAP", "10  Round d:55000", "12  Round d:123000", "4321",
                             "\"late\"", "381000"})
        EXPECT_NE(merged.find(made), std::string::npos) << made;
    EXPECT_EQ(countItems(part->refdesTexts), 0) << "the part holds what the file gave it";
    EXPECT_EQ(countItems(part->devnameTexts), 0);
    const Box box = Part_GetBox(part);
    EXPECT_GT(box.xmax - box.xmin, heldBox.xmax - heldBox.xmin) << "the part's box is that of what it holds now";
}

// A design NC layer without a table takes a copy of the file layer's: the refusal drops the copy.
TEST_P(DsnLateRefusalTest, RefusedMergeDropsTheToolTableItAdded)
{
    NcData_AddModelServices();
    DsnTest_GiveNcLayerTools(&f_, {254000, 1}, {508000, 2});
    const std::string good = save();
    const std::string bad = refused(good);
    SList* tables = NcTool_GetTableList(w_);
    NcToolTable* own = f_.nc->ncTable;
    NcTool_UnlinkTable(tables, own);
    NcTool_FreeTable(&own);
    f_.nc->ncTable = nullptr;
    const int32_t count = tables->count;
    PartDef* part = heldPart();
    const std::string before = save();
    EXPECT_EQ(merge(part, bad), 1);
    EXPECT_EQ(f_.nc->ncTable, nullptr);
    EXPECT_EQ(tables->count, count);
    EXPECT_EQ(save(), before);
    ASSERT_EQ(merge(part, good), 0);
    EXPECT_NE(f_.nc->ncTable, nullptr) << "without the late record the layer takes a copy";
}

INSTANTIATE_TEST_SUITE_P(
    Merge, DsnLateRefusalTest,
    testing::Values(LateRefusal{"ApertureLine", "*APERTURES2 1\n20  Bogus x\n*END_APERTURES\n"},
                    LateRefusal{"CustomDefinition", "*CAP_LIBRARY more\n*CAP LATE\nANCHOR q q\n*END_CAP\n*END_CAP_LIBRARY\n"},
                    LateRefusal{"TextStyle", "*TSTYLE\nTEXTSTYLE3 2 x\n*END_TSTYLE\n"},
                    LateRefusal{"NoteLineWithoutNote", "*NOTES\nNOTELINE \"orphan\"\n*END_NOTES\n"},
                    LateRefusal{"FontCut", "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII STROKE.EFN \"Stroke\"\nFONTCHAR 65 7\n"}),
    [](const testing::TestParamInfo<LateRefusal>& info) { return info.param.name; });

// Memory short for the fresh design's D-code table or its entries, the first allocations of a
// read: the open and the merge are refused as out of memory, not read into a design without
// apertures (which dropped every D-code of the file and answered success), and the design is as it
// was.
TEST_F(DsnMergeTest, ShortMemoryForTheFreshDcodeTableRefusesTheRead)
{
    const std::string good = save() + kLateAdded;
    PartDef* part = newPart("short.cam");
    const std::string before = save();
    for (int n : {1, 2}) {
        for (bool merging : {false, true}) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << (merging ? ", merge" : ", open"));
            const int errors = Msg_ErrorReportCount();
            Mem_FailTryAllocationAfter(n);
            const int result = merging ? merge(part, good)
                                       : Dsn_ReadBuffer(w_, good.data(), good.size(), "block.cam", 0).result;
            const int left = Mem_TryAllocationsLeft();
            Mem_FailTryAllocationAfter(0);
            EXPECT_EQ(left, 0) << "the failure came";
            EXPECT_EQ(result, merging ? 1 : 0) << "refused";
            EXPECT_EQ(Msg_ErrorReportCount(), errors + 1) << "and reported";
            EXPECT_TRUE(save() == before) << "the design changed";
        }
    }
    ASSERT_EQ(merge(part, good), 0) << "with memory the same merge goes through";
    EXPECT_NE(save().find("LATECAP"), std::string::npos);
}

// Memory short for the undo record's copies of the design's tool tables (the table, then each
// tool), and then for the file's own tool table as its layers are read first (which the merge
// used to pass over, giving the pin pads the design's sides): the merge is refused with a report,
// nothing of the copies is kept, and the design is as it was. The check read before them makes the same
// allocations each time: they are counted once and passed.
TEST_F(DsnMergeTest, ShortMemoryForTheUndoRecordLeavesTheDesignAsItWas)
{
    NcData_AddModelServices();
    DsnTest_GiveNcLayerTools(&f_, {254000, 1}, {508000, 2});
    const std::string good = save() + kLateAdded;
    PartDef* part = newPart("short.cam");
    const std::string before = save();
    constexpr int kMany = 1 << 30;
    Mem_FailTryAllocationAfter(kMany);
    DsnHeldMaps held = Dsn_HoldLoadMaps(w_);
    ASSERT_EQ(Dsn_ReadBuffer(w_, good.data(), good.size(), "block.cam", kDsnCheckOnly).result, 1);
    Dsn_ResumeLoadMaps(w_, held);
    const int checkRead = kMany - Mem_TryAllocationsLeft();
    Mem_FailTryAllocationAfter(0);
    int copies = 0;
    for (const void* node = Dsn_Of(w_)->ncToolTables->head; node;) {
        const auto* table = static_cast<const NcToolTable*>(node);
        copies += 1;
        for (const NcTool* t = table->first; t; t = t->next)
            ++copies;
        node = table->next;
    }
    ASSERT_EQ(copies, 3) << "the layer's table and its two tools";
    for (int k = 1; k <= copies + 1; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " after the check read");
        Mem_FailTryAllocationAfter(checkRead + k);
        const int errors = Msg_ErrorReportCount();
        const int result = merge(part, good);
        const int left = Mem_TryAllocationsLeft();
        Mem_FailTryAllocationAfter(0);
        ASSERT_EQ(left, 0) << "the failure came";
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Msg_ErrorReportCount(), errors + 1) << "the refusal is reported";
        EXPECT_TRUE(save() == before) << "the design changed";
        EXPECT_EQ(Item_First(part->graphics), nullptr);
    }
    ASSERT_EQ(merge(part, good), 0) << "with memory the same merge goes through";
    EXPECT_NE(save().find("LATECAP"), std::string::npos);
}

// Every allocation of an open and of a merge whose failure the reader handles fails in turn, in a
// fresh design each time: the read is either refused as out of memory with one report and the
// design as it was, or it goes through with the same design as with memory (the allocation only
// spared work). Nothing may be dropped while the read answers success, and every byte of design
// memory comes back (the fixture's tear-down counts it).
class DsnShortMemoryWalk : public DsnMergeTest, public testing::WithParamInterface<bool> {
protected:
    // The design holds a D10 of its own: the file's D10 must be mapped elsewhere, not read into it.
    // It is defined as a read defines it, without an undo record.
    void holdD10()
    {
        Undo_PushTag(w_, 0);
        const int32_t index = Dcode_DefineAt(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(10), 1, 4321, 0, 0.0,
                                             nullptr, Dcode_CustomDefsOf(w_));
        Undo_PopTag(w_);
        ASSERT_GE(index, 0);
    }
    int read(PartDef* part, const std::string& text)
    {
        if (GetParam())
            return merge(part, text) == 0 ? 1 : 0;
        return Dsn_ReadBuffer(w_, text.data(), text.size(), "block.cam", 0).result;
    }
};

// Where two saves part: the first line that differs, and the line number.
std::string firstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    int line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        line += a[at++] == '\n' ? 1 : 0;
    if (at == a.size() && at == b.size())
        return "";
    const size_t from = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    return "line " + std::to_string(line) + ": \"" + a.substr(start, a.find('\n', start) - start) + "\" against \"" +
           b.substr(start, b.find('\n', start) - start) + "\"";
}

TEST_P(DsnShortMemoryWalk, EveryHandledFailureIsRefusedOrHarmless)
{
    const std::string good = save() + kLateAdded;
    holdD10();
    PartDef* first = newPart("short.cam");
    const std::string before = save();
    constexpr int kMany = 1 << 30;
    Mem_FailTryAllocationAfter(kMany);
    ASSERT_EQ(read(first, good), 1);
    const int count = kMany - Mem_TryAllocationsLeft();
    Mem_FailTryAllocationAfter(0);
    const std::string after = save();
    ASSERT_GT(count, 10) << "the walk reaches the read's allocations";
    int refusals = 0;
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << count);
        TearDown();
        SetUp();
        holdD10();
        PartDef* part = newPart("short.cam");
        ASSERT_EQ(firstDifference(save(), before), "") << "the fresh design is the same";
        const int errors = Msg_ErrorReportCount();
        UiResponder_Clear();
        Mem_FailTryAllocationAfter(k);
        const int result = read(part, good);
        const int left = Mem_TryAllocationsLeft();
        Mem_FailTryAllocationAfter(0);
        ASSERT_EQ(left, 0) << "the failure came";
        if (result == 1) {
            EXPECT_EQ(Msg_ErrorReportCount(), errors) << "a success that reported a failure";
            EXPECT_EQ(firstDifference(save(), after), "") << "the read answered success with another design";
        } else {
            ++refusals;
            EXPECT_EQ(Msg_ErrorReportCount(), errors + 1) << "the refusal is reported";
            const std::vector<std::string> boxes = UiResponder_Boxes();
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().find("not enough memory"), std::string::npos) << boxes.back();
            EXPECT_EQ(firstDifference(save(), before), "") << "the refused read changed the design";
        }
    }
    EXPECT_GT(refusals, 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, DsnShortMemoryWalk, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Merge" : "Open"; });

// The file's D10 and D11 land elsewhere in the design's table.
const std::string kApertureHead =
    kHeader + "*APERTURES\n2\n10 ROUND 111:111 0 0\n11 ROUND 4321:4321 0 0\n*END_APERTURES\n";

// The D-codes of a polygon's fill lines, voids and fill flashes are mapped like the polygon's own.
TEST_F(DsnMergeTest, MergeMapsTheAperturesOfPolygonSubLists)
{
    const std::string d11 = std::to_string(ApBase_DcodeNumberToIndex(11));
    std::string text = kApertureHead + "*GRAPHIC\nLAYER 0\nWIDTH -1\nAPERID " + d11 +
                       "\nFILL 0\nPOLYGON 5 0 0 1000 0 1000 1000 0 1000\n0 0 0\nPOLYTYPE 1\n\nPOLYVOIDS\n"
                       "POLYGON 5 200 200 400 200 400 400 200 400\n200 200 0\nPOLYTYPE 0\n\nENDPOLYVOIDS\n\n"
                       "POLYFILLS\nLINE 2 0 10 1000 10 0\n\nENDPOLYFILLS\nPOLYDCODES 1\n100 100 0 " +
                       d11 + "\nENDPOLYDCODES\n*END_GRAPHIC\n";
    PartDef* part = newPart("poly.cam");
    ASSERT_EQ(merge(part, text), 0);
    const Item* polygon = Item_First(part->graphics);
    ASSERT_NE(polygon, nullptr);
    const DcodeTable* table = Dcode_TableOf(w_);
    auto sizeOf = [&](int32_t index) {
        const Aperture* ap = table->GetAperture(index);
        return ap ? ap->GetSizeX() : -1;
    };
    EXPECT_EQ(sizeOf(polygon->aperture), 4321);
    ASSERT_NE(Item_First(polygon->poly.voids), nullptr);
    EXPECT_EQ(sizeOf(Item_First(polygon->poly.voids)->aperture), 4321);
    ASSERT_NE(Item_First(polygon->poly.fills), nullptr);
    EXPECT_EQ(sizeOf(Item_First(polygon->poly.fills)->aperture), 4321);
    ASSERT_NE(Node_First(polygon->poly.nodes), nullptr);
    EXPECT_EQ(sizeOf(Node_First(polygon->poly.nodes)->aperture), 4321);
}

// A merged file's GR_ID records give no ids and leave the design's counter alone.
TEST_F(DsnMergeTest, MergeIgnoresGraphicIds)
{
    const int32_t counter = Dsn_Of(w_)->itemIds;
    std::string text = kApertureHead + "*GRAPHIC\nLAYER 0\nWIDTH 10\nGR_ID 900000\nLINE 2 0 0 100 0 0\n*END_GRAPHIC\n";
    PartDef* part = newPart("ids.cam");
    ASSERT_EQ(merge(part, text), 0);
    const Item* line = Item_First(part->graphics);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->id, 900000);
    EXPECT_EQ(Dsn_Of(w_)->itemIds, counter);
}

// A text of a stroke font gets the stroke aperture once the file's apertures are mapped; a span
// text of a span that names no layer became a plain text on no layer, which its save named
// nowhere and the reopen put on the current layer (a second save differing from the first).
TEST_F(DsnMergeTest, StrokeTextsKeepTheirSpanOrTheirLayer)
{
    const struct {
        const char* records;
        int32_t spanMode;
        bool onLayer;
    } rows[] = {{"LAYER 0\n", 0, true}, {"SYMBOL_LAYER_DES 1\n", 1, false},
                {"SYMBOL_LAYER_DES 1\nSYM_LAYER 0 0\n", 1, true}};
    for (const auto& [records, spanMode, onLayer] : rows) {
        Ws_NewDesign(w_);
        const std::string text = kHeader + "*TSTYLE\nTEXTSTYLE3 7 4321 0 0 0 0 1 1 0 STROKE.EFN\n*END_TSTYLE\n"
                                 "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII STROKE.EFN \"Stroke\"\nFONTCHAR 66 99\n"
                                 "*END_FONTS\n*GRAPHIC\nWIDTH 100\nFILL 0\nGR_ID 0\n" + records +
                                 "TEXT2 7 0 0 1 0 \"B\" 0\n*END_GRAPHIC\n";
        PartDef* part = newPart("stroke.cam");
        ASSERT_EQ(merge(part, text), 0) << records;
        const Item* label = Item_First(part->graphics);
        ASSERT_NE(label, nullptr) << records;
        EXPECT_EQ(label->spanMode, spanMode) << records;
        EXPECT_EQ(label->layer != nullptr, onLayer) << records;
        EXPECT_EQ(label->width, -1) << "the stroke aperture's width: " << records;
        Comp_Create(w_, &Dsn_Of(w_)->comps, part, 100, 200, 90.0, 1, nullptr, nullptr);
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1) << records;
        EXPECT_TRUE(save() == first) << "the second save differs from the first: " << records;
    }
}

} // namespace
