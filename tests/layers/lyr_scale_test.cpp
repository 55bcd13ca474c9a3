// Scaled layer copies on the fixture design's top layer (a line, a rectangle, a circle, an arc, a
// polygon with a void, a filled polygon with fill lines and fill flashes, flashes): what each copy
// makes is held as a golden dump difference; copies cannot be undone (the journal is emptied) and
// replay from their operation on a fresh design. A result outside the coordinate range is refused
// with its message and leaves the design as it was (no target layer made); unequal factors turn
// circles and arcs into chord lines with the timed warning; a text keeps its character size. The
// flattened copy turns circles, arcs and texts into lines (golden), a text whose font is not
// loaded staying with the font's message.
#include "lyr_ops_fixture.h"

#include <cmath>

#include "picking/sel_current.h"
#include "library/library.h"
#include "model/model_services.h"
#include "model/item_extents.h"
#include "model/text_style.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/simple_font.h"
#include "core/text_style_rec.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/comp.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_msgbox.h"

namespace {

struct ScaleCase {
    const char* name;
    int32_t from;
    int32_t to;
    int32_t x; // percent x 1,000,000
    int32_t y;
};

class LyrScaleTest : public LayerOpsTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(LyrScaleTest, ScaledCopyMakesItsGoldenAndCannotBeUndone)
{
    const ScaleCase& c = GetParam();
    const std::string before = dump();
    EXPECT_EQ(runOp(kOpScaleLayer, c.from, c.to, c.x, c.y), 1);
    const std::string after = dump();
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden(std::string("lyr_scale_") + c.name, diff)) << diff;
    EXPECT_TRUE(journalEmpty());
    EXPECT_EQ(replayOnFreshDesign(), after);
}

// clang-format off
const ScaleCase kScaleCases[] = {
    {"top_half",         0, 9, 50000000,  50000000},
    {"top_double",       0, 9, 200000000, 200000000},
    {"top_x1_y2_chords", 0, 9, 100000000, 200000000},
    {"silk_150_percent", 4, 6, 150000000, 150000000},
    {"negative_is_abs",  4, 9, -50000000, 50000000},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Scale, LyrScaleTest, testing::ValuesIn(kScaleCases),
                         [](const testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

TEST_F(LayerOpsTest, ScaleOverflowIsRefusedWithItsMessageAndChangesNothing)
{
    Undo_EndStep(w_);
    DrawAttr attr{d_.top, 1, 0, 100};
    SList* far = Node_NewList();
    Vtx_Append(far, 0, 0, 0);
    Vtx_Append(far, 200000000, -200000000, 0);
    Item_CreateLine(w_, Dsn_Items(w_), far, &attr, nullptr, 1);
    const std::string before = dump();
    const int layers = Layer_Count(Layer_CurrentList(w_));
    EXPECT_EQ(runOp(kOpScaleLayer, 0, 9, 2000000000, 2000000000), 0);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(Layer_Count(Layer_CurrentList(w_)), layers) << "the target layer is not made";
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(UiResponder_Boxes()[0], std::string("[Scale Layer Data] ") + Msg_GetText(340, 30));
    EXPECT_FALSE(journalEmpty()) << "a refused copy keeps the journal";
    EXPECT_EQ(Lyr_CopyLayerScaled(w_, 0, 9, 1e300, 1.0, 0, 0), 0);
    EXPECT_EQ(Lyr_CopyLayerScaled(w_, 0, 9, NAN, 1.0, 0, 0), 0);
}

TEST_F(LayerOpsTest, TemplateEqualToTargetIsRefused)
{
    const std::string before = dump();
    EXPECT_EQ(Lyr_CopyLayer(w_, 0, 0, 0, 0), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(LayerOpsTest, UnequalFactorsTurnCirclesIntoChordLinesWithTheTimedWarning)
{
    const int defaults = UiResponder_DefaultCount();
    ASSERT_EQ(Lyr_CopyLayerScaled(w_, 0, 9, 1.0, 2.0, 0, 0), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), defaults + 1) << "the timed warning was shown";
    Layer* target = Layer_Find(Layer_CurrentList(w_), 9);
    int circles = 0;
    for (Item* i = Item_First(Dsn_Items(w_)); i; i = i->next)
        if (i->layer == target && (Item_GetKind(i) == kItemCircle || Item_GetKind(i) == kItemArc))
            ++circles;
    EXPECT_EQ(circles, 0);
}

TEST_F(LayerOpsTest, EqualFactorsKeepCirclesWithARoundedRadiusAndTextsTheirSize)
{
    ASSERT_EQ(Lyr_CopyLayerScaled(w_, 0, 9, 0.3333, 0.3333, 0, 0), 1);
    ASSERT_EQ(Lyr_CopyLayerScaled(w_, 4, 8, 2.0, 2.0, 0, 0), 1);
    Layer* circles = Layer_Find(Layer_CurrentList(w_), 9);
    Layer* texts = Layer_Find(Layer_CurrentList(w_), 8);
    bool sawCircle = false;
    bool sawText = false;
    for (Item* i = Item_First(Dsn_Items(w_)); i; i = i->next) {
        if (i->layer == circles && Item_GetKind(i) == kItemCircle && i->circle.cy == 0) {
            EXPECT_EQ(i->circle.radius, 1000) << "3000 x 0.3333 = 999.9 rounds to 1000";
            EXPECT_EQ(i->circle.cx, 13332);
            sawCircle = true;
        }
        if (i->layer == texts && Item_GetKind(i) == kItemText && std::string(i->text.string) == "REV A") {
            EXPECT_EQ(i->text.style->height, d_.text->text.style->height);
            EXPECT_EQ(i->text.ex, 20000);
            EXPECT_EQ(i->text.sy, 40000);
            sawText = true;
        }
    }
    EXPECT_TRUE(sawCircle);
    EXPECT_TRUE(sawText);
}

TEST_F(LayerOpsTest, FlattenedCopyTurnsCirclesAndArcsIntoChordLinesOnTheTargetOnly)
{
    w_->settings->sectorAngle = 90.0;
    ASSERT_EQ(Lyr_CopyLayerFlattened(w_, 0, 9), 1);
    Layer* target = Layer_Find(Layer_CurrentList(w_), 9);
    int curves = 0;
    int quarterLines = 0;
    for (ItemRef* r = Item_FirstRef(target->itemRefs); r; r = r->next) {
        const int kind = Item_GetKind(r->item);
        curves += kind == kItemCircle || kind == kItemArc;
        quarterLines += kind == kItemLine && r->item->line.vertices->count == 5;
    }
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(quarterLines, 2) << "the two circles as four quarter chords, closed";
    EXPECT_EQ(Item_GetKind(d_.circle), kItemCircle) << "the template keeps its circle";
}

// The flattened copy kept its texts as texts (a stand-in), so the checks that read it met texts.
TEST_F(LayerOpsTest, FlattenedCopyTurnsTextsIntoTheirStrokesAndKeepsATextWhoseFontIsNotLoaded)
{
    SvcTable::Saved saved = Model_Services().save();
    Library_RegisterServices();
    FontRec* simple = Test_LoadSimpleFont(w_);
    ASSERT_NE(simple, nullptr);
    FontRec* missing = Font_Add(w_, "MISSING.EFN", "Missing", 0, 0);
    ASSERT_NE(missing, nullptr);
    TextStyle style = TextStyle_Default();
    style.height = 5000;
    style.font = simple;
    Item_TextSetGeometry(w_, d_.text, 0, 20000, 0, 20000, &style);
    style.font = missing;
    Item_TextSetGeometry(w_, d_.varText, 0, 25000, 0, 25000, &style);
    UiResponder_Clear();
    UiResponder_AnswerBox("*", kIdOk);
    const std::string template_ = dump();
    ASSERT_EQ(Lyr_CopyLayerFlattened(w_, d_.silk->number, 9), 1);
    const std::string diff = Dump_Diff(template_, dump());
    EXPECT_EQ(diff, golden("lyr_flatten_silk_texts", diff)) << diff;
    int texts = 0;
    int strokes = 0;
    for (ItemRef* r = Item_FirstRef(Layer_Find(Layer_CurrentList(w_), 9)->itemRefs); r; r = r->next) {
        texts += Item_GetKind(r->item) == kItemText;
        strokes += Item_GetKind(r->item) == kItemLine && r->item->width == d_.text->width;
    }
    EXPECT_EQ(texts, 1) << "the text of the font not loaded stays";
    EXPECT_GT(strokes, 5) << "REV A drawn in strokes with the text's attribute";
    ASSERT_EQ(UiResponder_Boxes().size(), 1u) << "the font's message names the text left as it was";
    EXPECT_NE(UiResponder_Boxes()[0].find(Msg_GetText(426, 1)), std::string::npos);
    EXPECT_EQ(Item_GetKind(d_.text), kItemText) << "the template keeps its text";
    Model_Services().restore(saved);
}

TEST_F(LayerOpsTest, CopyToListNamesEveryNewFlashAndObject)
{
    SelList* made = SelList_NewList();
    ASSERT_EQ(Lyr_CopyLayerToList(w_, 3, 9, made), 1);
    int flashes = 0;
    int objects = 0;
    for (SelItem* s = made->first; s; s = s->next)
        (s->kind == kSelNode ? flashes : objects)++;
    EXPECT_EQ(flashes, 2) << "the bottom layer's live flashes: a free one and SIG's";
    EXPECT_EQ(objects, 0);
    SelList_FreeList(made);
}

} // namespace

// The NC data of an NC template goes along scaled: the board elements and the NC paths that a
// placed shared part has on the template layer, placed by its component; the target becomes an
// NC layer with the template's table.
TEST_F(LayerOpsTest, ScaledCopyTakesTheBoardNcDataAndThePlacedPartsNcPaths)
{
    Layer* nc = Layer_GetOrCreate(Layer_CurrentList(w_), 30);
    Layer_SetType(nc, kLayerTypeNc);
    Layer_SetNcToolTable(w_, nc, Nc_NewToolTable(w_, 1));
    Nc_AddTool(nc->ncTable, 1, 254000);
    NcElement* board = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(board, kNcHit, 1000, 2000);
    Nc_AddPoint(board, kNcHit, -3000, 500);
    PartDef* part = d_.u1->part;
    part->type = kPartShared;
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry{nc, Node_NewList(), nullptr};
    part->ncFirst = part->ncLast = entry;
    NcElement* inPart = Nc_AppendToList(entry->elements, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(inPart, kNcHit, part->anchorX + 100, part->anchorY + 300);
    ASSERT_EQ(Lyr_CopyLayerScaled(w_, 30, 31, 2.0, 0.5, 7, -9), 1);
    Layer* target = Layer_Find(Layer_CurrentList(w_), 31);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Layer_GetType(target), kLayerTypeNc);
    EXPECT_EQ(target->ncTable, nc->ncTable);
    std::vector<GeomPoint> expected = {{2007, 991}, {-5993, 241}};
    for (const PlacedComp* c = Dsn_Of(w_)->comps.head; c; c = c->next) {
        if (c->part != part)
            continue;
        GeomPoint placed{part->anchorX + 100, part->anchorY + 300};
        XfPoint_ComponentPointToWorld(c, &placed);
        expected.push_back({int32_t(std::llround(placed.x * 2.0) + 7), int32_t(std::llround(placed.y * 0.5) - 9)});
    }
    ASSERT_GT(expected.size(), 2u);
    std::vector<GeomPoint> got;
    for (const NcElement* e = Nc_FirstElement(target->ncElements); e; e = e->next)
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            got.push_back({p->x, p->y});
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_EQ(got[i].y, expected[i].y) << i;
    }
    Nc_FreeElementList(w_, nullptr, &entry->elements);
    Mem_Free(entry, sizeof(PartNcEntry));
    part->ncFirst = part->ncLast = nullptr;
    for (Layer* l : {nc, target})
        Nc_FreeElementList(w_, l, &l->ncElements);
    NcTool_DeleteAllTables(w_);
}

namespace {

// Every flash copied onto the target is entered in the target's flash references, which the
// picture, the export and the pick walk through.
TEST_F(LayerOpsTest, CopiedFlashesAreEnteredInTheTargetsReferences)
{
    Layer* top = d_.top;
    int source = 0;
    for (NodeRef* r = Node_RefFirst(top->nodeRefs); r; r = Node_RefNext(r))
        ++source;
    ASSERT_GT(source, 0);
    EXPECT_EQ(runOp(kOpScaleLayer, 0, 9, 100000000, 100000000), 1);
    Layer* target = Layer_Find(Layer_CurrentList(w_), 9);
    ASSERT_NE(target, nullptr);
    int copied = 0;
    for (NodeRef* r = Node_RefFirst(target->nodeRefs); r; r = Node_RefNext(r))
        ++copied;
    EXPECT_EQ(copied, source);
}

} // namespace
