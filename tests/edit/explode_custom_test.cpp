// Exploding flashes of custom apertures on the fixture design: the definition's figures come out at
// the flash, turned with the aperture and mirrored with a mirrored aperture, as flashes of plain
// apertures, round-aperture draws and polygons on the flash's layer, in its net; one undo step
// gives the flash back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "picking/sel_current.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"

namespace explode_custom_test {

constexpr int32_t kAt = 100000; // where the flash is, on both axes

SList* path(std::initializer_list<GeomPoint> points)
{
    SList* v = Node_NewList();
    for (GeomPoint p : points)
        Vtx_Append(v, p.x, p.y, 0);
    return v;
}

// A filled disc right of the origin, a round-ended draw along +x and a square-ended one above it;
// with `rect` also a filled square about the origin (which the item rotation cannot turn).
CapDef* figures(Workspace* w, const char* name, bool rect)
{
    CapDef* def = Obj_AddCapDef(Dsn_Of(w)->capLibs[0], name);
    const DrawAttr disc{nullptr, -1, kFillFilled, 0};
    const DrawAttr round{nullptr, -1, kFillRoundEnds, 200};
    const DrawAttr square{nullptr, -1, 0, 100};
    Item_AddCircle(def->items, 2000, 0, 500, &disc);
    Item_AddLine(def->items, path({{0, 0}, {1000, 0}}), &round);
    Item_AddLine(def->items, path({{0, 1000}, {1000, 1000}, {1000, 2000}}), &square);
    if (rect)
        Item_NewRect(def->items, -500, -400, 500, 400, &disc);
    return def;
}

class ExplodeCustomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sel_RegisterSelectionsService();
        Explode_RegisterOps();
        Fixture_Build(&f_);
        Edit_RegisterUndoKinds();
        Dcode_RegisterUndoKinds(); // the D-code entries the defines record are freed by their kind
        w = f_.w;
        w->settings->explodeCustomsMode = 1;
        if (!Dcode_TableOf(w)) {
            own_ = Dcode_NewTable();
            ASSERT_TRUE(own_->SetCapacity(128));
            Core_SetRecord(w, kWsSlotDcodeTable, own_, nullptr);
        }
    }
    void TearDown() override
    {
        if (own_) {
            Core_TakeRecord(w, kWsSlotDcodeTable);
            Dcode_FreeTable(own_);
        }
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
    }
    int32_t custom(const char* name, bool rect, double rotation)
    {
        figures(w, name, rect);
        return Dcode_Define(Dcode_TableOf(w), kApTypeCustom, 0, 0, rotation, name, Dcode_CustomDefsOf(w));
    }
    NetNode* flash(int32_t index, Net* net = nullptr)
    {
        SList* nodes = net ? net->nodes : Node_DesignList(w);
        NetNode* n = Node_Create(w, nodes, kAt, kAt, f_.top, index, net, 1);
        n->image = 3;
        Undo_EndStep(w);
        return n;
    }
    void explode(NetNode* n)
    {
        SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr));
        Explode_Selection(w, -1);
    }
    // What the lists hold, to tell the records made afterwards.
    static std::vector<const void*> nodesOf(const SList* list)
    {
        std::vector<const void*> out;
        for (const NetNode* n = Node_First(list); n; n = Node_Next(n))
            out.push_back(n);
        return out;
    }
    static std::vector<const void*> itemsOf(const SList* list)
    {
        std::vector<const void*> out;
        for (const Item* it = Item_First(list); it; it = it->next)
            out.push_back(it);
        return out;
    }
    static bool held(const std::vector<const void*>& before, const void* record)
    {
        for (const void* r : before)
            if (r == record)
                return true;
        return false;
    }
    static std::vector<const NetNode*> flashesAfter(const SList* nodes, const std::vector<const void*>& before)
    {
        std::vector<const NetNode*> out;
        for (const NetNode* n = Node_First(nodes); n; n = Node_Next(n))
            if (!held(before, n) && !n->deleted)
                out.push_back(n);
        return out;
    }
    static std::vector<const Item*> itemsAfter(const SList* items, const std::vector<const void*>& before)
    {
        std::vector<const Item*> out;
        for (const Item* it = Item_First(items); it; it = it->next)
            if (!held(before, it))
                out.push_back(it);
        return out;
    }
    // A custom aperture of the named definition, upright.
    int32_t customOf(const char* name)
    {
        return Dcode_Define(Dcode_TableOf(w), kApTypeCustom, 0, 0, 0.0, name, Dcode_CustomDefsOf(w));
    }
    struct Made {
        std::vector<const NetNode*> flashes;
        std::vector<const Item*> items;
    };
    // A free flash of the aperture exploded: what the design's lists gained.
    Made explodeFree(int32_t index)
    {
        SList* nodes = Node_DesignList(w);
        SList* items = Dsn_Items(w);
        const auto nodesBefore = nodesOf(nodes), itemsBefore = itemsOf(items);
        explode(flash(index));
        return {flashesAfter(nodes, nodesBefore), itemsAfter(items, itemsBefore)};
    }
    int32_t sizeOf(int32_t index) const { return Dcode_GetSizeX(Dcode_TableOf(w), index); }
    int typeOf(int32_t index) const { return Dcode_GetType(Dcode_TableOf(w), index); }

    FixtureDesign f_;
    Workspace* w = nullptr;
    DcodeTable* own_ = nullptr;
};

struct Turn {
    const char* name;
    double rotation;
    bool mirrored;         // the aperture mirrored in x (its rotation turns the other way)
    GeomPoint disc;        // the disc's centre from the flash
    GeomPoint roundEnd;    // the round draw's far end from the flash
};

class ExplodeCustomTurnTest : public ExplodeCustomTest, public ::testing::WithParamInterface<Turn> {};

// Every figure lands at the flash, turned and mirrored as the flash shows it, on its layer with
// its image: the disc a round flash of its diameter, the round-ended draw a draw with a round
// aperture of its width, the square-ended draw one polygon per segment; undo gives the flash back.
TEST_P(ExplodeCustomTurnTest, FiguresComeOutWhereTheFlashShowsThem)
{
    const Turn& t = GetParam();
    int32_t index = custom("FIG", false, t.rotation);
    ASSERT_GE(index, 0);
    if (t.mirrored) {
        Aperture* mirrored = Ap_Clone(Dcode_GetAperture(Dcode_TableOf(w), index));
        mirrored->Mirror(w, 0);
        index = Dcode_Define(Dcode_TableOf(w), kApTypeCustom, 0, 0, mirrored->GetRotation(),
                             Obj_CapDefName(mirrored->GetCustomDef()), Dcode_CustomDefsOf(w));
        Ap_Delete(mirrored);
    }
    SList* nodes = Node_DesignList(w);
    SList* items = Dsn_Items(w);
    const auto nodesBefore = nodesOf(nodes), itemsBefore = itemsOf(items);
    NetNode* n = flash(index);
    const std::string before = Dump_Design(w);
    explode(n);
    const std::string after = Dump_Design(w);
    EXPECT_NE(after, before);
    const std::vector<const NetNode*> made = flashesAfter(nodes, nodesBefore);
    const std::vector<const Item*> drawn = itemsAfter(items, itemsBefore);
    ASSERT_EQ(made.size(), 1u) << "the flash gives way to the disc's flash";
    EXPECT_EQ(made[0]->x, kAt + t.disc.x);
    EXPECT_EQ(made[0]->y, kAt + t.disc.y);
    EXPECT_EQ(typeOf(made[0]->aperture), kApTypeRound);
    EXPECT_EQ(sizeOf(made[0]->aperture), 1000);
    EXPECT_EQ(made[0]->layer, f_.top);
    EXPECT_EQ(made[0]->image, 3);
    ASSERT_EQ(drawn.size(), 3u) << "one round draw and a polygon for each of two segments";
    const Item* draw = drawn[0];
    ASSERT_EQ(Item_GetKind(draw), kItemLine);
    EXPECT_EQ(typeOf(draw->aperture), kApTypeRound);
    EXPECT_EQ(sizeOf(draw->aperture), 200);
    const Vertex* v = Vtx_First(draw->line.vertices);
    EXPECT_EQ(v->x, kAt);
    EXPECT_EQ(v->y, kAt);
    EXPECT_EQ(Vtx_Next(v)->x, kAt + t.roundEnd.x);
    EXPECT_EQ(Vtx_Next(v)->y, kAt + t.roundEnd.y);
    for (const Item* it : drawn) {
        EXPECT_EQ(it->layer, f_.top);
        EXPECT_EQ(Item_GetTag(it), 3);
        EXPECT_NE(it->refLink, nullptr) << "entered in its layer";
    }
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_EQ(Item_GetKind(drawn[i]), kItemPolygon);
        const Box& b = drawn[i]->box;
        const int64_t area = (int64_t{b.xmax} - b.xmin) * (int64_t{b.ymax} - b.ymin);
        EXPECT_EQ(area, 1000 * 100) << "a square-ended segment is its width wide, its length long";
    }
    Undo_UndoStep(w);
    EXPECT_EQ(Dump_Design(w), before) << "one undo gives the flash back and takes its figures";
    Undo_RedoStep(w);
    EXPECT_EQ(Dump_Design(w), after);
}

// clang-format off
const Turn kTurns[] = {
    {"upright",               0.0,  false, {2000, 0},  {1000, 0}},
    {"quarter_turn",          90.0, false, {0, 2000},  {0, 1000}},
    {"mirrored",              0.0,  true,  {-2000, 0}, {-1000, 0}},
    {"mirrored_quarter_turn", 90.0, true,  {0, 2000},  {0, 1000}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ExplodeCustom, ExplodeCustomTurnTest, testing::ValuesIn(kTurns),
                         [](const testing::TestParamInfo<Turn>& i) { return std::string(i.param.name); });

// A filled rectangle becomes a flash of a rectangular aperture of its size at its centre; in a
// turned aperture (which the rectangle cannot follow as an item) the figures become the polygons
// of the turned area instead, where the flash stayed as it was.
TEST_F(ExplodeCustomTest, RectangleFlashesUprightAndTurnsAsArea)
{
    SList* nodes = Node_DesignList(w);
    SList* items = Dsn_Items(w);
    const int32_t upright = custom("BOX", true, 0.0);
    ASSERT_GE(upright, 0);
    auto nodesBefore = nodesOf(nodes);
    auto itemsBefore = itemsOf(items);
    explode(flash(upright));
    std::vector<const NetNode*> made = flashesAfter(nodes, nodesBefore);
    ASSERT_EQ(made.size(), 2u) << "the disc and the rectangle";
    const NetNode* box = typeOf(made[0]->aperture) == kApTypeRectangle ? made[0] : made[1];
    EXPECT_EQ(typeOf(box->aperture), kApTypeRectangle);
    EXPECT_EQ(Dcode_GetSizeX(Dcode_TableOf(w), box->aperture), 1000);
    EXPECT_EQ(Dcode_GetSizeY(Dcode_TableOf(w), box->aperture), 800);
    EXPECT_EQ(box->x, kAt);
    EXPECT_EQ(box->y, kAt);

    const int32_t turned = Dcode_Define(Dcode_TableOf(w), kApTypeCustom, 0, 0, 30.0, "BOX", Dcode_CustomDefsOf(w));
    nodesBefore = nodesOf(nodes);
    itemsBefore = itemsOf(items);
    explode(flash(turned));
    EXPECT_TRUE(flashesAfter(nodes, nodesBefore).empty()) << "no flash made, and the custom flash is gone";
    std::vector<const Item*> drawn = itemsAfter(items, itemsBefore);
    ASSERT_FALSE(drawn.empty());
    for (const Item* it : drawn)
        EXPECT_EQ(Item_GetKind(it), kItemPolygon);
}

// A definition that is a standard shape becomes one flash of that shape at the shape's centre, and
// nothing else is made of the flash.
TEST_F(ExplodeCustomTest, StandardShapeBecomesOneFlashAndNothingElse)
{
    Edit_Services().matchStandardShape = [](Workspace*, const Aperture*, int32_t* x, int32_t* y, GeomPoint* offset) {
        *x = 1500;
        *y = 1500;
        *offset = GeomPoint{50, -25};
        return kApTypeRound;
    };
    const Made exploded = explodeFree(custom("FIG", false, 0.0));
    Edit_Services().matchStandardShape.reset();
    const std::vector<const NetNode*>& made = exploded.flashes;
    ASSERT_EQ(made.size(), 1u) << "the custom flash gave way to the round one";
    EXPECT_EQ(typeOf(made[0]->aperture), kApTypeRound);
    EXPECT_EQ(sizeOf(made[0]->aperture), 1500);
    EXPECT_EQ(made[0]->x, kAt + 50);
    EXPECT_EQ(made[0]->y, kAt - 25);
    EXPECT_EQ(made[0]->image, 3);
    EXPECT_TRUE(exploded.items.empty());
}

// Figures of no width or size show nothing in the flash and make nothing when it is exploded: a
// zero-width draw of either end style, a filled rectangle of no width.
TEST_F(ExplodeCustomTest, FiguresOfNoSizeMakeNothing)
{
    CapDef* def = Obj_AddCapDef(Dsn_Of(w)->capLibs[0], "NONE");
    const DrawAttr square{nullptr, -1, 0, 0}, round{nullptr, -1, kFillRoundEnds, 0}, filled{nullptr, -1, kFillFilled, 0};
    Item_AddLine(def->items, path({{0, 0}, {1000, 0}}), &square);
    Item_AddLine(def->items, path({{0, 500}, {1000, 500}}), &round);
    Item_NewRect(def->items, 200, -300, 200, 300, &filled);
    ASSERT_EQ(def->items->count, 3);
    const int32_t index = customOf("NONE");
    ASSERT_GE(index, 0);
    const Made made = explodeFree(index);
    EXPECT_TRUE(made.flashes.empty());
    EXPECT_TRUE(made.items.empty());
}

// An outlined circle or rectangle is a ring drawn with its width, no disc or block: it becomes the
// polygon of the ring (with the hole as its void) at the flash, not a flash that would fill it.
TEST_F(ExplodeCustomTest, OutlinedFiguresBecomeTheirRingsAsPolygons)
{
    CapDef* def = Obj_AddCapDef(Dsn_Of(w)->capLibs[0], "RINGS");
    const DrawAttr outlined{nullptr, -1, 0, 200};
    Item_AddCircle(def->items, 0, 0, 1000, &outlined);
    Item_NewRect(def->items, 3000, -500, 4000, 500, &outlined);
    const int32_t index = customOf("RINGS");
    ASSERT_GE(index, 0);
    const Made made = explodeFree(index);
    EXPECT_TRUE(made.flashes.empty());
    const std::vector<const Item*>& drawn = made.items;
    ASSERT_EQ(drawn.size(), 2u);
    const Item* ring = drawn[0];
    ASSERT_EQ(Item_GetKind(ring), kItemPolygon);
    EXPECT_NEAR(ring->box.xmax - kAt, 1100, 2) << "the ring reaches half its width beyond the radius";
    EXPECT_NEAR(ring->box.xmin - kAt, -1100, 2);
    EXPECT_EQ(Item_First(ring->poly.voids) != nullptr, true) << "the hole stays open";
    EXPECT_EQ(Item_GetKind(drawn[1]), kItemPolygon);
    EXPECT_EQ(Item_First(drawn[1]->poly.voids) != nullptr, true);
}

// With the preference off the flash becomes the polygons of its area; the figures of one aperture
// are converted once however many of its flashes are exploded.
TEST_F(ExplodeCustomTest, PreferenceOffGivesTheAreaConvertedOncePerAperture)
{
    w->settings->explodeCustomsMode = 0;
    const int32_t index = custom("FIG", false, 0.0);
    ASSERT_GE(index, 0);
    ExplodeCustomCache cache;
    const SList* first = Explode_CustomFigures(w, Dcode_GetAperture(Dcode_TableOf(w), index), &cache);
    EXPECT_EQ(Explode_CustomFigures(w, Dcode_GetAperture(Dcode_TableOf(w), index), &cache), first);
    EXPECT_EQ(cache.converted.size(), 1u);
    ASSERT_NE(first, nullptr);
    for (const Item* it = Item_First(first); it; it = it->next)
        EXPECT_EQ(Item_GetKind(it), kItemPolygon);

    const Made made = explodeFree(index);
    EXPECT_TRUE(made.flashes.empty());
    EXPECT_EQ(static_cast<int>(made.items.size()), first->count);
}

// A flash of a net leaves its figures to the net: its items and flashes are the net's.
TEST_F(ExplodeCustomTest, FlashOfANetLeavesItsFiguresToTheNet)
{
    const int32_t index = custom("FIG", false, 0.0);
    const auto nodesBefore = nodesOf(f_.gnd->nodes), itemsBefore = itemsOf(f_.gnd->objects);
    const int designItems = Dsn_Items(w)->count;
    explode(flash(index, f_.gnd));
    std::vector<const NetNode*> made = flashesAfter(f_.gnd->nodes, nodesBefore);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->net, f_.gnd);
    EXPECT_EQ(itemsAfter(f_.gnd->objects, itemsBefore).size(), 3u);
    EXPECT_EQ(Dsn_Items(w)->count, designItems);
}

} // namespace explode_custom_test
