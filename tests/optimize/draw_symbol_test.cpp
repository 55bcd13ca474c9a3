// Draw To Symbol: without a layer stackup a macro's run ends at once; with one, a picked draw and
// a flash become the contents of the named symbol about the centre of their extents (the draw with
// its layer span, the flash as a pad on the symbol layer of its type), its border the extents
// grown by the spacing; a symbol of the name is emptied and refilled; Cancel drops the picks; the
// recorded operation replayed on a second design gives the same symbol.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "apertures/dcode_ops.h"
#include "conv_fixture.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "optimize/draw_symbol.h"
#include "ncdata/nc_data.h"
#include "picking/pick.h"
#include "optimize/opt_services.h"

namespace d2s_test {

using namespace conv_test;

struct Answer {
    int button = 0;
    const char* name = "FID1";
    int32_t type = 3, spacing = 20 * kMil, treatment = 2;
};
Answer& answer()
{
    static Answer a;
    return a;
}

class DrawToSymbol : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        D2s_RegisterCommands();
        answer() = Answer{};
        Opt_Services().drawToSymbolDialog = [](Workspace*, char* name, int size, int32_t* type, int32_t* spacing,
                                               int32_t* treatment) {
            if (answer().button != 0)
                return answer().button;
            std::snprintf(name, static_cast<size_t>(size), "%s", answer().name);
            *type = answer().type;
            *spacing = answer().spacing;
            *treatment = answer().treatment;
            return 0;
        };
        prepare();
    }
    void TearDown() override
    {
        ConvTest::TearDown();
        Opt_Services().drawToSymbolDialog.reset();
    }
    void prepare()
    {
        Layer_SetType(layer, 1);
        pen = Dcode_Define(table, kApTypeRound, 10 * kMil, 0, 0, nullptr, nullptr);
        pad = Dcode_Define(table, kApTypeRound, 60 * kMil, 0, 0, nullptr, nullptr);
    }
    void stackup()
    {
        LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), 1);
        ASSERT_NE(set, nullptr);
        set->type = kLSetStackup;
        LSet_SetMember(set, 1, layer);
    }
    void data()
    {
        SList* v = Node_NewList();
        Vtx_Append(v, 100 * kMil, 100 * kMil, 0);
        Vtx_Append(v, 300 * kMil, 100 * kMil, 0);
        const DrawAttr attr{layer, pen, 0, -1};
        Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
        Node_Create(w, Dsn_Of(w)->freeNodes, 300 * kMil, 300 * kMil, layer, pad, nullptr, 1);
    }
    const SymbolDef* symbol(const char* name) const { return Sym_Find(Dsn_Of(w)->symbolLibs[0], name); }
    // The dialog path on the pick at (x, y) mil over what `make` builds, recorded; its replay on a
    // second design built the same way gives the same symbol FID1 (as `text` writes it).
    template <class Make, class Text>
    void expectTheReplayGivesTheSame(Make make, Text text, int32_t x, int32_t y)
    {
        stackup();
        make();
        record();
        w->interactive = 1;
        Cmd_Start(w, 620);
        Cmd_SendEvent(w, x * kMil, y * kMil, kCmdEventPoint);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        const std::vector<Recorded> ops = stopRecording();
        ASSERT_NE(symbol("FID1"), nullptr);
        const std::string wanted = text(symbol("FID1"));
        ASSERT_FALSE(wanted.empty());
        beforeSecondDesign();
        secondDesign();
        prepare();
        stackup();
        make();
        replay(620, ops);
        EXPECT_EQ(text(symbol("FID1")), wanted);
    }
    virtual void beforeSecondDesign() {}
    std::string dump(const SymbolDef* s) const
    {
        std::string out = s ? std::to_string(s->type) + " " : "none";
        if (!s)
            return out;
        out += std::to_string(s->outline.xmin) + "," + std::to_string(s->outline.ymax) + "," +
               std::to_string(s->outline.xmax) + "," + std::to_string(s->outline.ymin) + "\n";
        for (const Item* it = Item_First(s->graphics); it; it = it->next) {
            LayerSpan span{};
            Item_GetSpan(&span, it);
            out += itemText(it) + " span " + std::to_string(span.mode) + " " + std::to_string(span.type) + "\n";
        }
        for (const NetNode* n = Node_First(s->pads); n; n = Node_Next(n))
            out += "pad " + std::to_string(n->x) + "," + std::to_string(n->y) + " ap" + std::to_string(n->aperture) +
                   " span " + std::to_string(n->spanKind) + " " + std::to_string(n->spanType) + "\n";
        return out;
    }
    int32_t pen = -1, pad = -1;
};

TEST_F(DrawToSymbol, WithoutAStackupAMacroRunEndsAtOnce)
{
    data();
    w->interactive = 0;
    Cmd_Start(w, 620);
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(DrawToSymbol, ThePicksBecomeTheSymbolAboutTheirCentre)
{
    stackup();
    data();
    w->interactive = 1;
    Cmd_Start(w, 620);
    answer().button = 12;
    Cmd_SendEvent(w, 200 * kMil, 100 * kMil, kCmdEventPoint); // the first pick opens the dialog
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w))) << "Cancel drops the picks";
    EXPECT_EQ(symbol("FID1"), nullptr);
    w->interactive = 0;
    Cmd_SendEvent(w, 200 * kMil, 100 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 300 * kMil, 300 * kMil, kCmdEventPoint);
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w)), 2);
    w->interactive = 1;
    answer().button = 0;
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    const SymbolDef* s = symbol("FID1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, 3);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w)));
    // The extents: the line with its 10 mil pen (95..305 x 95..105) and the 60 mil flash at
    // (300, 300): 95..330 x 95..330 mil, centre (212.5, 212.5) truncated.
    const Item* line = Item_First(s->graphics);
    ASSERT_NE(line, nullptr);
    const NetNode* p = Node_First(s->pads);
    ASSERT_NE(p, nullptr);
    const int32_t cx = 300 * kMil - p->x, cy = 300 * kMil - p->y;
    EXPECT_EQ(Vtx_GetPoint(Vtx_First(line->line.vertices)).x, 100 * kMil - cx);
    EXPECT_EQ(Vtx_GetPoint(Vtx_First(line->line.vertices)).y, 100 * kMil - cy);
    LayerSpan span{};
    Item_GetSpan(&span, line);
    EXPECT_EQ(span.mode, 2);
    EXPECT_EQ(span.type, 1);
    ASSERT_NE(span.layer, nullptr);
    EXPECT_EQ(Layer_GetType(span.layer), 1);
    EXPECT_EQ(p->aperture, pad);
    EXPECT_EQ(p->spanKind, 2);
    EXPECT_EQ(p->spanType, 1);
    ASSERT_NE(p->layer, nullptr);
    EXPECT_EQ(Layer_GetType(p->layer), 1);
    // The border: the extents about the centre grown by the 20 mil spacing.
    EXPECT_EQ(s->outline.xmax - s->outline.xmin, (330 - 95 + 40) * kMil);
    bool ncLayer = false;
    for (const Layer* l = w->altLayers ? w->altLayers->head : nullptr; l; l = l->next)
        ncLayer = ncLayer || Layer_GetType(l) == 21;
    EXPECT_TRUE(ncLayer);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

TEST_F(DrawToSymbol, ASymbolOfTheNameIsEmptiedAndRefilled)
{
    stackup();
    data();
    SymbolDef* old = Sym_Add(Dsn_Of(w)->symbolLibs[0], "FID1");
    ASSERT_NE(old, nullptr);
    const DrawAttr attr{layer, pen, 0, -1};
    Item_AddCircle(old->graphics, 0, 0, 5 * kMil, &attr);
    Item_AddCircle(old->graphics, 0, 0, 7 * kMil, &attr);
    w->interactive = 0;
    Cmd_Start(w, 620);
    Cmd_SendEvent(w, 200 * kMil, 100 * kMil, kCmdEventPoint);
    Cmd_RunOp(w, 11111, 1, 0, 2, 0, 0, "FID1");
    EXPECT_EQ(symbol("FID1"), old);
    ASSERT_NE(old->graphics, nullptr);
    EXPECT_EQ(old->graphics->count, 1);
    EXPECT_EQ(Item_GetKind(Item_First(old->graphics)), kItemLine);
    EXPECT_EQ(old->type, 2);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

TEST_F(DrawToSymbol, TheMacroReplayGivesTheSameSymbol)
{
    expectTheReplayGivesTheSame([&] { data(); }, [&](const SymbolDef* d) { return dump(d); }, 200, 100);
}

// Only the stackup's shown layers are picked from: a draw of another shown layer is not.
TEST_F(DrawToSymbol, OnlyTheStackupsLayersArePicked)
{
    stackup();
    Layer* other = Layer_AppendNew(w->layers);
    Layer_SetState(other, kLayerShown);
    SList* v = Node_NewList();
    Vtx_Append(v, 100 * kMil, 100 * kMil, 0);
    Vtx_Append(v, 300 * kMil, 100 * kMil, 0);
    const DrawAttr attr{other, pen, 0, -1};
    Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    w->interactive = 0;
    Cmd_Start(w, 620);
    Cmd_SendEvent(w, 200 * kMil, 100 * kMil, kCmdEventPoint);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w)));
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// The hits of an NC layer become symbol drills about the centre: the drill rule "tool size" with
// the element's tool size, unplated for an unplated drill's hit and plated for a plated one's. A
// picked hit replays to the same drills.
class DrawToSymbolDrills : public DrawToSymbol {
protected:
    void SetUp() override
    {
        saved_ = Model_Services().save();
        NcData_AddModelServices(); // the layers free their NC elements, the symbols their drills
        DrawToSymbol::SetUp();
    }
    void TearDown() override
    {
        Nc_FreeToolTables(w);
        DrawToSymbol::TearDown();
        Model_Services().restore(saved_);
    }
    void beforeSecondDesign() override { Nc_FreeToolTables(w); }
    SvcTable::Saved saved_;
    void drills()
    {
        nc = Layer_AppendNew(w->layers);
        ASSERT_NE(nc, nullptr);
        Layer_SetType(nc, 21);
        Layer_SetState(nc, kLayerShown);
        NcToolTable* tools = NcTool_AddTable(w, NcTool_GetTableList(w), kNcTypeDrill);
        ASSERT_NE(tools, nullptr);
        nc->ncTable = tools;
        NcTool* small = NcTool_GetOrAddToolBySize(tools, 30 * kMil, kNcTypeDrill);
        NcTool* big = NcTool_GetOrAddToolBySize(tools, 125 * kMil, kNcTypeDrill);
        ASSERT_TRUE(small && big);
        plated = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, small->number, 0));
        unplated = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, big->number, 0));
        Nc_AddPoint(plated, kNcHit, 100 * kMil, 100 * kMil);
        Nc_AddPoint(plated, kNcHit, 200 * kMil, 100 * kMil);
        Nc_AddPoint(unplated, kNcHit, 300 * kMil, 300 * kMil);
    }
    // Every hit of the NC layer into the current selection, in element order.
    void pickHits()
    {
        for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next)
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelNcPoint, nc, e, p, nullptr));
    }
    static std::string drillText(const SymbolDef* s)
    {
        std::string out;
        for (auto* d = static_cast<const NcSymbolDrill*>(s ? s->drillFirst : nullptr); d; d = d->next) {
            out += std::to_string(d->x) + "," + std::to_string(d->y);
            for (int32_t word : d->words)
                out += " " + std::to_string(word);
            out += "\n";
        }
        return out;
    }
    Layer* nc = nullptr;
    NcElement* plated = nullptr;
    NcElement* unplated = nullptr;
};

TEST_F(DrawToSymbolDrills, HitsBecomeDrillsOfTheirToolSizeAndPlating)
{
    stackup();
    drills();
    w->interactive = 0;
    Cmd_Start(w, 620);
    pickHits();
    Cmd_RunOp(w, 11111, 1, 0, 4, 0, 0, "PIN1");
    const SymbolDef* s = symbol("PIN1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, 4);
    // The extents of the hits drawn with their tools: 85..362.5 mil both ways (the 30 mil hits at
    // 100 and 200, the 125 mil hit at 300), centre 223.75 mil.
    const int32_t c = (85 * kMil + 3625 * kMil / 10) / 2;
    auto hit = [&](int32_t x, int32_t y, int32_t size, int type) {
        return std::to_string(x * kMil - c) + "," + std::to_string(y * kMil - c) + " 3 " +
               std::to_string(size * kMil / 10) + " 1 0 0 1 " + std::to_string(type) + " 0\n";
    };
    const std::string wanted = hit(100, 100, 300, 2) + hit(200, 100, 300, 2) + hit(300, 300, 1250, 3);
    EXPECT_EQ(drillText(s), wanted);
    EXPECT_EQ(Node_First(s->pads), nullptr) << "a hit makes no pad";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w)));
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// A hit picked at its point (the NC layer shown) gives the drill; refilling the symbol replaces
// the drills it held.
TEST_F(DrawToSymbolDrills, APickedHitRefillsTheSymbolsDrills)
{
    stackup();
    drills();
    w->interactive = 0;
    Cmd_Start(w, 620);
    pickHits();
    Cmd_RunOp(w, 11111, 1, 0, 4, 0, 0, "PIN1");
    Cmd_SendEvent(w, 300 * kMil, 300 * kMil, kCmdEventPoint);
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w)), 1);
    EXPECT_EQ(Sel_CurrentList(w)->first->kind, kSelNcPoint);
    Cmd_RunOp(w, 11111, 1, 0, 4, 0, 0, "PIN1");
    EXPECT_EQ(drillText(symbol("PIN1")), "0,0 3 " + std::to_string(125 * kMil) + " 1 0 0 1 3 0\n");
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// The dialog path on a hit, recorded and replayed on a second design, gives the same drills.
TEST_F(DrawToSymbolDrills, TheMacroReplayGivesTheSameDrills)
{
    expectTheReplayGivesTheSame([&] { drills(); }, drillText, 200, 100);
}

} // namespace d2s_test
