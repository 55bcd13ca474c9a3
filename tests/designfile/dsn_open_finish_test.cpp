// What an open does after the read: layers nothing names go (and only those), unused shared part
// definitions go, the progress meter runs and can cancel, and a bad image number is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "designfile/dsn_services.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_state.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/lset.h"
#include "model/vertex.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_dialog.h"

namespace {

Layer* addLayer(Workspace* w, const char* name)
{
    Layer* layer = Layer_AppendNew(w->layers);
    Layer_SetName(layer, name);
    return layer;
}

Layer* findByName(Workspace* w, const char* name) { return Layer_FindByName(w->layers, name); }

// Each added layer is held by one thing besides objects (the file it was read from counts): only
// the one held by nothing goes.
TEST_F(DsnTest, OpenRemovesOnlyTheLayersNothingNames)
{
    Dsn_ClearKept(w_);
    addLayer(w_, "Empty");
    Layer* inComposite = addLayer(w_, "InComposite");
    Layer* pairedA = addLayer(w_, "PairedA");
    Layer* pairedB = addLayer(w_, "PairedB");
    Layer* inRule = addLayer(w_, "InRule");
    Layer* inSet = addLayer(w_, "InSet");
    CompositeList* composites = Cmpst_DesignList(w_);
    if (!composites)
        composites = Dsn_Of(w_)->composites = Cmpst_NewList();
    Layer* readFromAFile = addLayer(w_, "FromAFile"); // an empty paste layer of a job
    Layer_SetFileName(readFromAFile, "/jobs/board-F_Paste.gbr");
    Cmpst_AppendEntry(Cmpst_GetOrCreate(composites, 5), inComposite, 1, 0);
    pairedA->paired = pairedB;
    pairedB->paired = pairedA;
    DrcPass* pass = DrcData_AddPass(w_, "pass");
    pass->layers.push_back(DrcLayerEntry{inRule->number, 0, 0});
    LSet_SetMember(LSet_GetOrCreate(&Dsn_Of(w_)->layerSets, 3), 1, inSet);
    const int before = Layer_Count(w_->layers);

    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(findByName(w_, "Empty"), nullptr);
    for (const char* kept : {"InComposite", "PairedA", "PairedB", "InRule", "InSet", "FromAFile"})
        EXPECT_NE(findByName(w_, kept), nullptr) << kept;
    EXPECT_EQ(Layer_Count(w_->layers), before - 1) << "the fixture's own layers all hold data";
    // A second round trip changes nothing more.
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(Layer_Count(w_->layers), before - 1);
}

// A composite whose entries name no layer is not saved, so the open of the save would not find
// it: a current composite like that gives way to the first one that names a layer when the
// unused parts are dropped as on the open, so that the design reopened from its save has the
// current composite that was saved.
TEST_F(DsnTest, CurrentCompositeNamingNoLayerGivesWayToTheFirstThatDoes)
{
    CompositeList* composites = Cmpst_DesignList(w_);
    if (!composites)
        composites = Dsn_Of(w_)->composites = Cmpst_NewList();
    ASSERT_NE(Cmpst_GetOrCreateEntry(Cmpst_GetOrCreate(composites, 7), 0), nullptr); // no layer
    int32_t firstNamingALayer = -1;
    for (const Composite* c = composites->first; c && firstNamingALayer < 0; c = c->next)
        if (Cmpst_IsUsed(c))
            firstNamingALayer = c->number;
    ASSERT_GE(firstNamingALayer, 0) << "the fixture's composites name layers";
    w_->settings->compositeView = 1;
    w_->settings->compositeId = 7;
    Dsn_DropUnused(w_);
    EXPECT_EQ(w_->settings->compositeId, firstNamingALayer);
    const int32_t saved = w_->settings->compositeId;
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(w_->settings->compositeId, saved);
}

// A section kept as text may name layers by number: while one is kept, no layer goes.
TEST_F(DsnTest, OpenKeepsEveryLayerWhileASectionIsKeptAsText)
{
    addLayer(w_, "Empty");
    std::string text = save();
    text += "*SOMETHING_NEW\nLAYER 42\n*END_SOMETHING_NEW\n";
    ASSERT_EQ(read(text).result, 1);
    ASSERT_FALSE(Dsn_KeptOf(w_)->sections.empty());
    EXPECT_NE(findByName(w_, "Empty"), nullptr);
}

TEST_F(DsnTest, OpenDeletesUnusedSharedPartDefinitions)
{
    PartLib* lib = Dsn_Of(w_)->partLibs[0];
    Part_SetType(Part_Add(lib, "SPARE1"), kPartShared);
    Part_SetType(Part_Add(lib, "SPARE0"), kPartOwnLists);
    ASSERT_EQ(read(save()).result, 1);
    lib = Dsn_Of(w_)->partLibs[0];
    EXPECT_EQ(Part_Find(lib, "SPARE1"), nullptr) << "a shared definition no component uses goes";
    EXPECT_NE(Part_Find(lib, "SPARE0"), nullptr) << "a definition of its own lists stays";
    EXPECT_NE(Part_Find(lib, "R0805"), nullptr) << "placed definitions stay";
    for (PartDef* p = lib->first; p; p = p->next) {
        if (!p->next) {
            EXPECT_EQ(lib->last, p) << "the list's end follows a deletion";
        }
    }
}

std::vector<int> g_percents;
int g_cancelAt = -1;

int recordingMeter(const char*, int percent)
{
    g_percents.push_back(percent);
    return percent == g_cancelAt ? 0 : 1;
}

std::string manyLines(int count)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n"
                       "*LAYERSWID4\n0 Top 0 1 1 0 0 0 0\n*END_LAYERS\n*GRAPHIC\nLAYER 0\nWIDTH 10\n";
    for (int i = 0; i < count; ++i)
        text += "LINE 2 0 " + std::to_string(i) + " 100 " + std::to_string(i) + " 0\n";
    return text + "*END_GRAPHIC\n";
}

// The meter opens with the file's name, reports rising percentages and closes; a Cancel stops
// the read and leaves the design as it was, without an error message.
TEST_F(DsnTest, OpenStepsItsMeterAndStopsOnCancel)
{
    Dsn_Services().meter = recordingMeter;
    std::string text = manyLines(2000);
    g_percents.clear();
    g_cancelAt = -1;
    ASSERT_EQ(DsnTest_ReadNamed(w_, text, "big.cam", 0).result, 1);
    ASSERT_GE(g_percents.size(), 3u);
    EXPECT_EQ(g_percents.front(), 0);
    EXPECT_EQ(g_percents.back(), -1);
    for (size_t i = 2; i + 1 < g_percents.size(); ++i)
        EXPECT_GT(g_percents[i], g_percents[i - 1]);

    const std::string before = Dump_Design(w_);
    g_percents.clear();
    g_cancelAt = 40;
    const int defaults = UiResponder_DefaultCount();
    DsnReadResult r = DsnTest_ReadNamed(w_, manyLines(3000), "other.cam", 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.number, kDsnLexCancelled);
    EXPECT_EQ(g_percents.back(), -1) << "a cancelled read closes its meter";
    EXPECT_EQ(Dump_Design(w_), before) << "a cancelled open leaves the design as it was";
    EXPECT_EQ(UiResponder_DefaultCount(), defaults) << "no message for a cancel";
    Dsn_Services().meter = nullptr;
}

TEST_F(DsnTest, OpenReportsItemsOfAnImageTheDesignLacks)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n"
                       "*LAYERSWID4\n0 Top 0 1 1 0 0 0 0\n*END_LAYERS\n*GRAPHIC\nLAYER 0\nWIDTH 10\n"
                       "LINE 2 0 0 100 0 0\n";
    char warning[512];
    std::snprintf(warning, sizeof warning, Msg_GetText(524, 26), "a.cam");
    UiResponder_Clear();
    UiResponder_AnswerBox(warning, kIdOk);
    ASSERT_EQ(DsnTest_ReadNamed(w_, text + "*END_GRAPHIC\n", "a.cam", 0).result, 1);
    EXPECT_EQ(UiResponder_Pending(), 1) << "image 0 is no image";
    ASSERT_EQ(DsnTest_ReadNamed(w_, text + "LINE 2 0 5 100 5 7\n*END_GRAPHIC\n", "a.cam", 0).result, 1);
    EXPECT_EQ(UiResponder_Pending(), 0) << "image 7 is not in use: the warning is shown";
    EXPECT_EQ(Dsn_Items(w_)->count, 2) << "the item is kept, without the image";
    UiResponder_Clear();
}

// The stack-up ranks the layers of each type in set order; those it leaves out follow, so no two
// layers of a type share a rank.
TEST_F(DsnTest, OpenRanksLayersByTheStackup)
{
    Dsn_ClearKept(w_);
    Layer* a = addLayer(w_, "StackA");
    Layer* b = addLayer(w_, "StackB");
    Layer* c = addLayer(w_, "Outside");
    for (Layer* l : {a, b, c})
        Layer_SetType(l, 7);
    // Something on each layer so that the open keeps them.
    for (Layer* l : {a, b, c}) {
        DrawAttr attr{l, 0, 0, 10};
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, 10, 0, 0);
        Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1);
    }
    LSet_FreeList(&Dsn_Of(w_)->layerSets); // the fixture's own stack-up would come first
    LayerSet* set = LSet_GetOrCreate(&Dsn_Of(w_)->layerSets, 1);
    set->type = kLSetStackup;
    LSet_SetMember(set, 1, b);
    LSet_SetMember(set, 2, a);
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(Layer_GetOrdinal(findByName(w_, "StackB")), 0);
    EXPECT_EQ(Layer_GetOrdinal(findByName(w_, "StackA")), 1);
    EXPECT_GE(Layer_GetOrdinal(findByName(w_, "Outside")), 2);
    std::vector<int32_t> ranks;
    for (Layer* l = w_->layers->head; l; l = l->next)
        if (Layer_GetType(l) == 7)
            ranks.push_back(Layer_GetOrdinal(l));
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(std::adjacent_find(ranks.begin(), ranks.end()), ranks.end()) << "two layers of a type share a rank";
}

// Span items name their layer by type and rank, which the file does not keep with the layer:
// without a stack-up the ranks are the list order, so an item on the second layer of a type
// comes back there, and one that named a rank beyond its type's layers keeps the layer it made
// under its true rank. Saving, opening and saving again writes the same file.
TEST_F(DsnTest, OpenRanksLayersWithoutAStackupInListOrder)
{
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n"
                             "*LAYERSWID4\n0 Top 0 1 1 0 0 0 0\n1 InnerA 7 1 1 0 0 0 0\n"
                             "2 InnerB 7 1 1 0 0 0 0\n*END_LAYERS\n*GRAPHIC\nWIDTH 10\n"
                             "LAYER 1\nLINE 2 0 9 100 9 0\n"
                             "SYMBOL_LAYER_DES 1\nSYM_LAYER 7 1\nLINE 2 0 0 100 0 0\n"
                             "SYM_LAYER 3 4\nLINE 2 0 5 100 5 0\n*END_GRAPHIC\n";
    ASSERT_EQ(read(text).result, 1);
    Layer* innerB = findByName(w_, "InnerB");
    ASSERT_NE(innerB, nullptr);
    EXPECT_EQ(Layer_GetOrdinal(findByName(w_, "InnerA")), 0);
    EXPECT_EQ(Layer_GetOrdinal(innerB), 1);
    auto layerOfLineAt = [this](int32_t y) -> const Layer* {
        for (const Item* item = Item_First(Dsn_Items(w_)); item; item = item->next)
            if (Item_GetKind(item) == kItemLine && Vtx_First(item->line.vertices)->y == y)
                return item->layer;
        return nullptr;
    };
    EXPECT_EQ(layerOfLineAt(0), innerB);
    const Layer* made = layerOfLineAt(5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Layer_GetType(made), 3);
    EXPECT_EQ(Layer_GetOrdinal(made), 0) << "the only layer of its type ranks first";

    const std::string first = save();
    const int layers = Layer_Count(w_->layers);
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(layerOfLineAt(0), findByName(w_, "InnerB"));
    EXPECT_EQ(Layer_Count(w_->layers), layers) << "the reopen made no layer";
    EXPECT_EQ(save(), first);
}

// The unused layers dropped before a save as on the open leave the rest ranked as the open ranks
// them: a span item's layer kept the rank it had beside the layer that went, its save named it by
// a rank the open does not give, and the reopen made a layer of its own for it.
TEST_F(DsnTest, DroppingUnusedLayersRanksTheRestAsTheOpenDoes)
{
    // A new design: the fixture keeps sections as text, which keep every layer.
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    Layer* spare = Layer_GetOrCreateTyped(w_->layers, 7, 0);
    Layer* drawn = Layer_GetOrCreateTyped(w_->layers, 7, 1);
    ASSERT_TRUE(spare && drawn && spare != drawn);
    SList* line = Node_NewList();
    Vtx_Append(line, 0, 0, 0);
    Vtx_Append(line, 100, 0, 0);
    const LayerSpan span{2, 7, drawn, 0, 0, 10}; // the copper layers and its own
    ASSERT_NE(Item_CreateLineSpan(w_, Dsn_Items(w_), line, &span), nullptr);
    Dsn_DropUnused(w_);
    ASSERT_EQ(Layer_IndexOf(w_->layers, spare), -1) << "the layer nothing holds goes";
    EXPECT_EQ(Layer_GetOrdinal(drawn), 0) << "the only layer of its type left ranks first";
    const std::string first = save();
    EXPECT_NE(first.find("SYM_LAYER 7 0\n"), std::string::npos);
    const int layers = Layer_Count(w_->layers);
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(Layer_Count(w_->layers), layers) << "the reopen made no layer";
    const Item* item = Item_First(Dsn_Items(w_));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Layer_GetType(item->layer), 7);
    EXPECT_EQ(Layer_GetOrdinal(item->layer), 0);
    const std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_TRUE(save() == second) << "the third save differs from the second";
}

// Older files wrote the new layer's type as 5, which a layer line reads as 4: a footprint layer
// or a span named by type 5 is made as type 4 too, so the save that writes it reopens the same.
TEST_F(DsnTest, OpenReadsTheOldNewLayerTypeAsTheNewOneEverywhere)
{
    for (const char* record : {"FPLAYERTYPE 5", "SYMBOL_LAYER_DES 1\nSYM_LAYER 5 0"}) {
        const std::string text = std::string("*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n"
                                             "*LAYERSWID4\n0 Top 0 1 1 0 0 0 0\n*END_LAYERS\n*GRAPHIC\nWIDTH 10\n") +
                                 record + "\nLINE 2 0 0 100 0 0\n*END_GRAPHIC\n";
        ASSERT_EQ(read(text).result, 1) << record;
        const Item* line = Item_First(Dsn_Items(w_));
        ASSERT_NE(line, nullptr) << record;
        EXPECT_EQ(Layer_GetType(line->layer), kLayerTypeNew) << record;
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1) << record;
        EXPECT_EQ(save(), first) << record;
    }
}

// An unnamed padstack is named after its pads; a file that gives its apertures after its
// padstacks names it too (it stayed unnamed, and its save reopened it named).
TEST_F(DsnTest, OpenNamesAPadstackWhoseAperturesComeLater)
{
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n"
                             "*LAYERSWID4\n0 Top 0 1 1 0 0 0 0\n*END_LAYERS\n"
                             "*PADSTKS\n*PADSTACK 2 1\n0 0\n*END_PADSTKS\n"
                             "*APERTURES\n1\n10 ROUND 254:254 0 0\n*END_APERTURES\n";
    ASSERT_EQ(read(text).result, 1);
    const Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), 2);
    ASSERT_NE(p, nullptr);
    EXPECT_STRNE(Pstk_GetName(p), "");
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

SList* square(int32_t x, int32_t y, int32_t side)
{
    SList* v = Node_NewList();
    for (GeomPoint p : {GeomPoint{x, y}, GeomPoint{x + side, y}, GeomPoint{x + side, y + side}, GeomPoint{x, y + side},
                        GeomPoint{x, y}})
        Vtx_Append(v, p.x, p.y, 0);
    return v;
}

// A fill line of a part's polygon may lie on a layer nothing else uses; that layer is named all
// the same (the fill line holds it) and stays.
TEST_F(DsnTest, OpenKeepsALayerOnlyAPartsPolygonFillIsOn)
{
    Dsn_ClearKept(w_);
    Layer* fillOnly = addLayer(w_, "FillOnly");
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "PFILL");
    Part_SetType(part, kPartOwnLists);
    DrawAttr outer{w_->layers->head, 0, 0, 0};
    Item* polygon = Item_AddPolygon(part->graphics, square(0, 0, 100000), &outer, 0, kPolyFilled);
    ASSERT_NE(polygon, nullptr);
    DrawAttr fill{fillOnly, 0, 0, 254};
    SList* v = Node_NewList();
    Vtx_Append(v, 1000, 5000, 0);
    Vtx_Append(v, 99000, 5000, 0);
    ASSERT_NE(Item_AddLine(polygon->poly.fills, v, &fill), nullptr);
    ASSERT_EQ(read(save()).result, 1);
    Layer* kept = findByName(w_, "FillOnly");
    ASSERT_NE(kept, nullptr);
    const Item* readPolygon = Item_First(Part_Find(Dsn_Of(w_)->partLibs[0], "PFILL")->graphics);
    ASSERT_NE(readPolygon, nullptr);
    EXPECT_EQ(Item_First(readPolygon->poly.fills)->layer, kept);
}

} // namespace
