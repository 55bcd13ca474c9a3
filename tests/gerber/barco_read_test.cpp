// The Barco DPF reader over small fixtures (tests/data/dpf): what each statement, symbol kind,
// corner and thermal style, contour nesting, polarity change and placement makes in the design,
// and the recognition test.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gerber/internal/barco_types.h"
#include "platform/ui/headless/ui_responder.h"
#include "apertures/dcode_plain.h"
#include "gerber/barco_read.h"
#include "gerber/gbr_import.h"
#include "core/ws_blocks.h"
#include "gerber/internal/gbr_workspace.h"
#include "gtest/gtest.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/text_file.h"
#include "core/text_style_rec.h"
#include "gerber/gbr_test_env.h"
#include "polygons/poly_fill.h"

namespace {

constexpr int32_t kMil = 12700;

class BarcoReadTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Fmt_SetType(w, kMachinePhotoplotter, kPlotBarcoDpf);
        Gbr_WorkspaceOf(w)->barcoUnit = 0;
    }
    int readDpf(const char* name)
    {
        const std::string text = Test_ReadFile(Test_DataPath("/dpf/") + name);
        EXPECT_FALSE(text.empty()) << name;
        return readText(text);
    }
    std::vector<std::string> flashes(const Layer* on) const
    {
        std::vector<std::string> out;
        for (const std::string& s : objectsOn(on))
            if (s.rfind("FLASH", 0) == 0)
                out.push_back(s);
        return out;
    }
    std::string apertureText(int32_t index) const
    {
        const Aperture* a = Dcode_GetAperture(table, index);
        if (!a)
            return "none";
        char t[96];
        std::snprintf(t, sizeof t, "shape%d %dx%d", a->GetBaseShape(), a->GetSizeX(), a->GetSizeY());
        return t;
    }
    int32_t flashAperture(const Layer* on, int n) const
    {
        int i = 0;
        for (NetNode* node = Node_First(Node_DesignList(w)); node; node = Node_Next(node))
            if (node->layer == on && i++ == n)
                return node->aperture;
        return -1;
    }
    // The items of the custom aperture definition the n-th flash on the layer flashes; null when it
    // flashes no custom aperture.
    const SList* flashedDefinition(const Layer* on, int n) const
    {
        const Aperture* a = Dcode_GetAperture(table, flashAperture(on, n));
        return a && a->GetCustomDef() ? a->GetCustomDef()->items : nullptr;
    }
    int customDefinitions() const
    {
        int n = 0;
        const CapDefList* list = Obj_DesignCapDefs(w, 0);
        for (const CapDef* d = list ? list->first : nullptr; d; d = d->next)
            n += std::strncmp(d->name, "Barc", 4) == 0 ? 1 : 0;
        return n;
    }
    int testFile(const std::string& text)
    {
        FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        const int r = Barco_TestFile(f);
        std::fclose(f);
        return r;
    }
};

TEST_F(BarcoReadTest, FlashesKeepTheOmittedCoordinate)
{
    ASSERT_EQ(readDpf("flash_units.dpf"), 0);
    const std::vector<std::string> expected = {
        "FLASH ap" + std::to_string(flashAperture(layer, 0)) + " img0 1270000,2540000",
        "FLASH ap" + std::to_string(flashAperture(layer, 0)) + " img0 1270000,3810000"};
    EXPECT_EQ(flashes(layer), expected);
    EXPECT_EQ(apertureText(flashAperture(layer, 0)), "shape1 127000x127000");
}

TEST_F(BarcoReadTest, KeywordsAndUnitsAreCaseInsensitive)
{
    ASSERT_EQ(readDpf("lower_case.dpf"), 0);
    ASSERT_EQ(flashes(layer).size(), 1u);
    EXPECT_EQ(flashes(layer)[0].substr(flashes(layer)[0].rfind(' ') + 1), "500000,500000");
    EXPECT_EQ(apertureText(flashAperture(layer, 0)), "shape1 25000x25000");
}

TEST_F(BarcoReadTest, UnitCarriesIntoTheNextFileButNotFromTheTest)
{
    ASSERT_EQ(readDpf("lower_case.dpf"), 0);
    EXPECT_EQ(Gbr_WorkspaceOf(w)->barcoUnit, 1);
    EXPECT_EQ(testFile("U=INCH\nA1=C,1\nF1,1\n"), 0);
    EXPECT_EQ(Gbr_WorkspaceOf(w)->barcoUnit, 1) << "the recognition test changed the reader's unit";
    Gbr_EmptyLayer(w, layer);
    ASSERT_EQ(readText("A2=C,0.1\nF2,0\n"), 0);
    ASSERT_EQ(flashes(layer).size(), 1u);
    EXPECT_NE(flashes(layer)[0].find(" 1000000,0"), std::string::npos) << flashes(layer)[0];
}

TEST_F(BarcoReadTest, DrawsFollowModalCoordinates)
{
    ASSERT_EQ(readDpf("draw_modal.dpf"), 0);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NE(objects[0].find("LINE 0,0 1270000,0 1270000,1270000"), std::string::npos) << objects[0];
}

TEST_F(BarcoReadTest, RectangleRotations)
{
    ASSERT_EQ(readDpf("rect_rotation.dpf"), 0);
    EXPECT_EQ(apertureText(flashAperture(layer, 0)), "shape3 254000x127000"); // R=90: 20 x 10
    EXPECT_EQ(flashAperture(layer, 1), flashAperture(layer, 2)) << "one custom aperture for R=30";
    EXPECT_EQ(Dcode_GetAperture(table, flashAperture(layer, 1))->GetBaseShape(), 6);
    EXPECT_EQ(apertureText(flashAperture(layer, 3)), "shape3 254000x127000"); // R=-90 is 270
    EXPECT_EQ(customDefinitions(), 1);
}

TEST_F(BarcoReadTest, BoxCornerStylesAreCustomApertures)
{
    ASSERT_EQ(readDpf("box_corners.dpf"), 0);
    ASSERT_EQ(flashes(layer).size(), 4u);
    for (int i = 0; i < 4; i++) {
        const Aperture* a = Dcode_GetAperture(table, flashAperture(layer, i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetBaseShape(), 6) << i;
        EXPECT_EQ(a->GetSizeX(), 40 * kMil) << i;
        EXPECT_EQ(a->GetSizeY(), 20 * kMil) << i;
    }
    EXPECT_EQ(customDefinitions(), 4);
}

TEST_F(BarcoReadTest, EqualThermalsShareOneDefinition)
{
    ASSERT_EQ(readDpf("thermals.dpf"), 0);
    ASSERT_EQ(flashes(layer).size(), 5u);
    EXPECT_EQ(flashAperture(layer, 0), flashAperture(layer, 1));
    EXPECT_EQ(customDefinitions(), 4);
    for (int i = 0; i < 5; i++) // spokes at 0 degrees cut the extremes a little
        EXPECT_NEAR(Dcode_GetAperture(table, flashAperture(layer, i))->GetSizeX(), 60 * kMil, 1.5 * kMil) << i;
}

TEST_F(BarcoReadTest, DonutStyles)
{
    ASSERT_EQ(readDpf("donuts.dpf"), 0);
    EXPECT_EQ(apertureText(flashAperture(layer, 0)), "shape7 635000x635000");
    EXPECT_EQ(Dcode_GetAperture(table, flashAperture(layer, 1))->GetBaseShape(), 6);
    EXPECT_EQ(Dcode_GetAperture(table, flashAperture(layer, 2))->GetBaseShape(), 6);
}

TEST_F(BarcoReadTest, NestedOutlinesAlternateBetweenAreaAndHole)
{
    ASSERT_EQ(readDpf("contour_nested.dpf"), 0);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 2u) << ::testing::PrintToString(objects);
    EXPECT_NE(objects[0].find("voids0"), std::string::npos);
    EXPECT_NE(objects[1].find("voids1"), std::string::npos);
}

TEST_F(BarcoReadTest, CrossingOutlinesGiveTheirExclusiveOr)
{
    ASSERT_EQ(readDpf("contour_crossing.dpf"), 0);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_GE(objects.size(), 1u);
    for (const std::string& o : objects)
        EXPECT_NE(o.find("POLY"), std::string::npos) << o;
    // Exclusive-or of two 60 mil squares overlapping by 30 x 30: two L-shaped areas (or one
    // outline touching itself), never the union's single hexagon of 8 corners.
    bool unionShape = objects.size() == 1 && objects[0].find("POLY n9 voids0") != std::string::npos;
    EXPECT_FALSE(unionShape);
}

TEST_F(BarcoReadTest, PolarityChangesMakeLayersAndAComposite)
{
    const int layersBefore = Layer_Count(w->layers);
    ASSERT_EQ(readDpf("polarity.dpf"), 0);
    EXPECT_EQ(Layer_Count(w->layers), layersBefore + 2);
    const Composite* c = Dsn_Of(w)->composites->first;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 3);
    const CompositeEntry* e = c->first;
    EXPECT_EQ(e->polarity, 1);
    EXPECT_EQ(e->next->polarity, -1);
    EXPECT_EQ(e->next->next->polarity, 1);
    EXPECT_EQ(flashes(e->layer).size(), 1u);
    EXPECT_EQ(flashes(e->next->layer).size(), 1u);
    EXPECT_EQ(flashes(e->next->next->layer).size(), 1u);
    EXPECT_EQ(std::string(Layer_GetName(e->next->layer)).substr(std::string(Layer_GetName(e->next->layer)).size() - 4),
              ".C01");
    EXPECT_EQ(w->settings->compositeView, 1) << "the clear layer shows clear in the composite's view";
    EXPECT_EQ(w->settings->compositeId, c->number);
}

TEST_F(BarcoReadTest, OnePolarityMakesNoComposite)
{
    ASSERT_EQ(readDpf("flash_units.dpf"), 0);
    EXPECT_EQ(Dsn_Of(w)->composites->first, nullptr);
}

// The rotation of nested placements: each placement turns its own points once; the aperture takes
// the sum (a point turned twice by the outer rotation would land at 90 degrees, not 60). The inner
// block is small, so it is a custom aperture flashed at the outer block's point, whose definition
// holds the rectangle at 60 degrees turned by 60.
TEST_F(BarcoReadTest, NestedRotationsTurnPointsOnceAndAperturesByTheSum)
{
    ASSERT_EQ(readDpf("nested_blocks.dpf"), 0);
    ASSERT_EQ(flashes(layer).size(), 1u);
    EXPECT_NE(flashes(layer)[0].find(" 0,0"), std::string::npos) << flashes(layer)[0];
    const SList* items = flashedDefinition(layer, 0);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count, 1);
    const Item* rect = Item_First(items);
    const Box& b = rect->box;
    EXPECT_NEAR((b.xmin + double(b.xmax)) / 2, 100 * kMil * std::cos(M_PI / 3), 3);
    EXPECT_NEAR((b.ymin + double(b.ymax)) / 2, 100 * kMil * std::sin(M_PI / 3), 3);
    // 10 x 20 turned by 60: width 10 cos 60 + 20 sin 60 = 22.32 mil.
    EXPECT_NEAR(b.xmax - b.xmin, 22.32 * kMil, 0.05 * kMil);
}

// Small blocks become custom apertures (one flash at the placement); the others are drawn in
// place. A row: the block's definition and what its one placement makes on the layer.
struct SmallBlockCase {
    const char* name;
    std::string block; // symbols defined first, then "A5=BLOCK,(...)"
    bool aperture;      // one flash of a custom aperture
    size_t objects;     // objects on the layer
};

std::string flashRow(int n)
{
    std::string body;
    for (int i = 0; i < n; ++i)
        body += "F" + std::to_string(i * 20) + ",0\n";
    return body;
}

class SmallBlocks : public BarcoReadTest, public ::testing::WithParamInterface<SmallBlockCase> {};

void PrintTo(const SmallBlockCase& c, std::ostream* os) { *os << c.name; }

TEST_P(SmallBlocks, BecomeCustomAperturesOrAreDrawnInPlace)
{
    const SmallBlockCase& c = GetParam();
    ASSERT_EQ(readText("U=MIL\nA1=C,10\nA2=RECT,10,20\n" + c.block + "\nF1000,1000\n"), 0);
    const std::vector<std::string> objects = objectsOn(layer);
    EXPECT_EQ(objects.size(), c.objects) << ::testing::PrintToString(objects);
    const Aperture* a = objects.empty() ? nullptr : Dcode_GetAperture(table, flashAperture(layer, 0));
    const bool custom = objects.size() == 1 && a && a->GetBaseShape() == 6;
    EXPECT_EQ(custom, c.aperture);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, SmallBlocks,
    ::testing::Values(
        SmallBlockCase{"fifteen flashes", "A5=BLOCK,(A1\n" + flashRow(15) + ")", true, 1},
        SmallBlockCase{"sixteen flashes", "A5=BLOCK,(A1\n" + flashRow(16) + ")", false, 16},
        SmallBlockCase{"draws with a round pen", "A5=BLOCK,(A1\nM0,0\nD100,0\nD100,100)", true, 1},
        SmallBlockCase{"draws with a rectangle", "A5=BLOCK,(A2\nM0,0\nD100,0\nD100,100\nD0,0)", true, 1},
        SmallBlockCase{"an arc", "A5=BLOCK,(A1\nM0,0\nC100,0,50,0)", true, 1},
        SmallBlockCase{"draws wider than half an inch", "A5=BLOCK,(A1\nM0,0\nD600,0)", false, 1},
        SmallBlockCase{"a donut pen", "A3=DONUT,20,10\nA5=BLOCK,(A3\nF0,0)", false, 1},
        // Drawn in place on a clear layer and then a new dark one: nothing stays on the first.
        SmallBlockCase{"a reverse pen", "A3=C,20,RE\nA5=BLOCK,(A3\nF0,0\nA1\nF50,0)", false, 0},
        SmallBlockCase{"a turned pen", "A3=RECT,10,20,R=30\nA5=BLOCK,(A3\nF0,0\nF50,0)", false, 2},
        SmallBlockCase{"a small contour", "A5=BLOCK,(A6=CONTOUR\nM0,0\nD50,0\nD50,50\nD0,0\nA1\nF100,0)", true, 1},
        SmallBlockCase{"a contour wider than half an inch",
                       "A5=BLOCK,(A6=CONTOUR\nM0,0\nD600,0\nD600,50\nD0,0\nA1\nF100,0)", false, 2},
        SmallBlockCase{"a placed block inside", "A5=BLOCK,(A1\nF0,0\nV50,0,VT,(F0,0))", false, 2},
        SmallBlockCase{"a small block inside", "A4=BLOCK,(A1\nF0,0)\nA5=BLOCK,(A4\nF0,0\nF50,0)", false, 2},
        // Large blocks let the blocks defined inside them try, however deep: one flash for the
        // innermost, sixteen flashes for each of the two around it.
        SmallBlockCase{"a small block two levels inside",
                       "A6=BLOCK,(A5=BLOCK,(A4=BLOCK,(A1\nF0,0\nF10,0)\nF0,0\nA1\n" + flashRow(16) + ")\nF0,0\nA1\n" +
                           flashRow(16) + ")\nA6",
                       false, 33}));

// A turned small block flashes as a copy of its definition turned with it, made once for every
// placement with the same turn.
TEST_F(BarcoReadTest, TurnedSmallBlockFlashesATurnedCopy)
{
    ASSERT_EQ(readText("U=MIL\nA2=RECT,10,20\nA5=BLOCK,(A2\nF100,0),R=90\nF0,0\nF500,0\nA6=BLOCK,(A2\nF100,0)\nF0,500\n"), 0);
    ASSERT_EQ(flashes(layer).size(), 3u);
    EXPECT_EQ(flashAperture(layer, 0), flashAperture(layer, 1)) << "one definition for both placements";
    const Item* rect = Item_First(flashedDefinition(layer, 0));
    ASSERT_NE(rect, nullptr);
    // The rectangle at (100, 0) turned a quarter: at (0, 100), 20 wide and 10 high.
    EXPECT_EQ((rect->box.xmin + rect->box.xmax) / 2, 0);
    EXPECT_EQ((rect->box.ymin + rect->box.ymax) / 2, 100 * kMil);
    const Item* upright = Item_First(flashedDefinition(layer, 2));
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ((upright->box.xmin + upright->box.xmax) / 2, 100 * kMil);
    EXPECT_GT(upright->box.ymax - upright->box.ymin, rect->box.ymax - rect->box.ymin);
}

// A mirrored and turned small block: its definition holds the body where its points would be
// drawn in place (turned by 30, then x negated: (100, 0) goes to (-86.6, 50)), not turned the other
// way as a rest turned after the mirror would put it.
TEST_F(BarcoReadTest, MirroredTurnedBlockKeepsThePointsOfItsBodyDrawnInPlace)
{
    ASSERT_EQ(readText("U=MIL\nA1=C,10\nA5=BLOCK,(A1\nF100,0),R=30,M=X\nF0,0\n"), 0);
    ASSERT_EQ(flashes(layer).size(), 1u);
    const SList* items = flashedDefinition(layer, 0);
    ASSERT_NE(items, nullptr);
    const Item* circle = Item_First(items);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR((circle->box.xmin + double(circle->box.xmax)) / 2, -100 * kMil * std::cos(M_PI / 6), 3);
    EXPECT_NEAR((circle->box.ymin + double(circle->box.ymax)) / 2, 100 * kMil * std::sin(M_PI / 6), 3);
}

// Symbols made into custom apertures carry their own turn, mirror and scale in their definition;
// a placement adds its own. A complex area or a thermal turned a quarter is flashed turned once
// (its turned form used to be an empty definition, so the flash drew nothing).
TEST_F(BarcoReadTest, CustomAperturesAreTurnedOnceByTheirOwnRotation)
{
    ASSERT_EQ(readText("U=MIL\nA1=BOX,10,40,S=2,R=90\nF0,0\nA2=COMPLEX,(M0,0\nD40,0\nD40,10\nD0,10\nD0,0),R=90\nF100,0\n"
                       "A3=THERM,40,20,6,2,0,R,R=90\nF200,0\nA4=BLOCK,(A2\nF0,0),R=90\nF300,0\n"),
              0);
    ASSERT_EQ(flashes(layer).size(), 4u);
    struct Row {
        double width, height; // mils
    } rows[] = {{40, 10}, {10, 40}, {40, 39.4}, {40, 10}}; // the thermal's gaps cut its top and bottom
    for (int i = 0; i < 4; ++i) {
        const SList* items = flashedDefinition(layer, i);
        ASSERT_NE(items, nullptr) << i;
        Box box = kGeomEmptyBox;
        for (const Item* it = Item_First(items); it; it = it->next) {
            box.xmin = std::min(box.xmin, it->box.xmin);
            box.xmax = std::max(box.xmax, it->box.xmax);
            box.ymin = std::min(box.ymin, it->box.ymin);
            box.ymax = std::max(box.ymax, it->box.ymax);
        }
        ASSERT_LE(box.xmin, box.xmax) << i << ": an empty definition";
        EXPECT_NEAR(box.xmax - box.xmin, rows[i].width * kMil, 0.5 * kMil) << i;
        EXPECT_NEAR(box.ymax - box.ymin, rows[i].height * kMil, 0.5 * kMil) << i;
    }
    // The thermal's gaps turned a quarter: straight above and below the centre instead of beside it.
    const SList* thermal = flashedDefinition(layer, 2);
    auto covered = [&](int32_t x, int32_t y) {
        std::vector<PolyFillSpan> spans;
        for (const Item* it = Item_First(thermal); it; it = it->next) {
            PolyFill_ScanSpans(PolyFill_RingsOf(it), {-1000 * kMil, y}, {1000 * kMil, y}, &spans);
            for (const PolyFillSpan& span : spans)
                if (span.a.x <= x && x <= span.b.x)
                    return true;
        }
        return false;
    };
    EXPECT_FALSE(covered(0, 15 * kMil)) << "a gap straight above";
    EXPECT_TRUE(covered(15 * kMil, 0)) << "copper to the right";
}

// A rectangle flashed by a block that is mirrored and turned lies as the block's points do:
// turned by 30 and then mirrored, which is turned by -30 (its long side at 60 degrees, not 120).
TEST_F(BarcoReadTest, MirroredTurnedPlacementTurnsARectangleTheOtherWay)
{
    // The inline block keeps the outer one from becoming a custom aperture: it is drawn in place.
    ASSERT_EQ(readText("U=MIL\nA2=RECT,10,40\nA5=BLOCK,(A2\nF0,0\nV0,0,VT,(F500,0)),R=30,M=X\nF0,0\n"), 0);
    ASSERT_EQ(flashes(layer).size(), 2u);
    const SList* items = flashedDefinition(layer, 0);
    ASSERT_NE(items, nullptr);
    GeomPoint top{0, INT32_MIN};
    for (const Item* it = Item_First(items); it; it = it->next)
        for (Vertex* v = Vtx_First(it->poly.outline); v; v = Vtx_Next(v))
            if (Vtx_GetPoint(v).y > top.y)
                top = Vtx_GetPoint(v);
    EXPECT_GT(top.x, 0) << "the top corner leans right";
}

TEST_F(BarcoReadTest, InlineBlockIsDrawnAtItsPoint)
{
    ASSERT_EQ(readDpf("inline_block.dpf"), 0);
    const std::vector<std::string> f = flashes(layer);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NE(f[0].find(" 1270000,1270000"), std::string::npos) << f[0];
    EXPECT_NE(f[1].find(" 1397000,1270000"), std::string::npos) << f[1];
}

TEST_F(BarcoReadTest, ComplexSymbolsAndText)
{
    ASSERT_EQ(readDpf("complex_text.dpf"), 0);
    const std::vector<std::string> f = flashes(layer);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Dcode_GetAperture(table, flashAperture(layer, 0))->GetBaseShape(), 6);
    int texts = 0;
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        texts += it->layer == layer && (it->kind & kItemKindMask) == kItemText ? 1 : 0;
    EXPECT_EQ(texts, 1);
}

// A text symbol's item takes the symbol's height and the placement's turn and mirror, with the
// text style's fixed width factor, justification and flags; its strokes use a round pen of a
// sixth of the height. (The current text style of the settings used to stand in for all of it.)
TEST_F(BarcoReadTest, TextTakesTheSymbolsHeightAndThePlacementsTurn)
{
    ASSERT_EQ(readText("U=MIL\nA7=TEXT,(\"HI\"),60\nF0,0\nA6=COMPLEX,A7,R=90\nF100,0\nA5=COMPLEX,A7,M=X\nF200,0\n"), 0);
    std::vector<const Item*> texts;
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
        if (it->layer == layer && (it->kind & kItemKindMask) == kItemText)
            texts.push_back(it);
    }
    ASSERT_EQ(texts.size(), 3u);
    struct Row {
        double rotation;
        uint8_t flags;
    } rows[] = {{0.0, 4}, {90.0, 4}, {0.0, 5}};
    for (size_t i = 0; i < texts.size(); ++i) {
        const TextStyle* style = Item_TextGetStyle(texts[i]);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->height, 60 * 12700) << i;
        EXPECT_DOUBLE_EQ(style->xScale, 1.3) << i;
        EXPECT_EQ(style->justification, 17) << i;
        EXPECT_DOUBLE_EQ(style->rotation, rows[i].rotation) << i;
        EXPECT_EQ(style->flags, rows[i].flags) << i;
        EXPECT_EQ(apertureText(texts[i]->aperture), "shape1 127000x127000") << "a pen of 10 mil";
    }
}

TEST_F(BarcoReadTest, GroupIsSkippedUpToItsEnd)
{
    ASSERT_EQ(readDpf("group_skip.dpf"), 0);
    ASSERT_EQ(flashes(layer).size(), 1u);
    EXPECT_EQ(apertureText(flashAperture(layer, 0)), "shape1 254000x254000");
}

TEST_F(BarcoReadTest, LargeCircleIsDrawnAsPolygons)
{
    ASSERT_EQ(readDpf("outline_shape.dpf"), 0);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 2u) << ::testing::PrintToString(objects);
    EXPECT_NE(objects[0].find("POLY"), std::string::npos);
}

// Fill patterns: each area becomes a polygon whose drawing is its fill, made once: hatch lines at
// the pattern's angles with a round pen of the pattern width, clipped to the area and its hole;
// dots in rows (B) or staggered rows (C) of flashes.
TEST_F(BarcoReadTest, FillPatternsHatchTheirAreas)
{
    ASSERT_EQ(readDpf("fill_patterns.dpf"), 0);
    std::vector<const Item*> polygons;
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer && Item_GetKind(it) == kItemPolygon)
            polygons.push_back(it);
    ASSERT_EQ(polygons.size(), 4u);
    for (const Item* p : polygons) {
        EXPECT_EQ(p->poly.polyType, kPolyFilled);
        ASSERT_NE(p->poly.params, nullptr);
    }
    auto direction = [](const Item* line) {
        const GeomPoint a = Vtx_GetPoint(Vtx_First(line->line.vertices)), b = Vtx_GetPoint(Vtx_Last(line->line.vertices));
        return std::atan2(double(b.y) - a.y, double(b.x) - a.x) * 180 / M_PI;
    };
    // 45 degrees, 20 mils apart along y, a 5 mil pen; nothing inside the hole (60..140 mils).
    int lines = 0;
    for (const Item* l = Item_First(polygons[0]->poly.fills); l; l = l->next, ++lines) {
        EXPECT_NEAR(direction(l), 45.0, 0.01);
        EXPECT_EQ(apertureText(l->aperture), "shape1 63500x63500");
        const GeomPoint a = Vtx_GetPoint(Vtx_First(l->line.vertices)), b = Vtx_GetPoint(Vtx_Last(l->line.vertices));
        const double mx = (a.x + b.x) / 2.0 / kMil, my = (a.y + b.y) / 2.0 / kMil;
        EXPECT_FALSE(mx > 60.01 && mx < 139.99 && my > 60.01 && my < 139.99) << mx << "," << my;
        EXPECT_TRUE(mx >= -0.01 && mx <= 200.01 && my >= -0.01 && my <= 200.01) << mx << "," << my;
    }
    EXPECT_GT(lines, 20); // a line each 20 mils across 400 mils of diagonal, most cut by the hole
    // HV: rows of both directions, a line each 25 mils over 150.
    int flat = 0, steep = 0;
    for (const Item* l = Item_First(polygons[1]->poly.fills); l; l = l->next)
        (std::fabs(direction(l)) < 0.01 ? flat : steep)++;
    EXPECT_EQ(flat, 6);
    EXPECT_EQ(flat, steep);
    // Dots: flashes only.
    EXPECT_EQ(Item_First(polygons[2]->poly.fills), nullptr);
    EXPECT_GT(polygons[2]->poly.nodes->count, 5);
    // Staggered dots: successive rows half a spacing apart in x.
    std::vector<GeomPoint> dots;
    for (const NetNode* n = Node_First(polygons[3]->poly.nodes); n; n = Node_Next(n))
        dots.push_back({n->x, n->y});
    ASSERT_GT(dots.size(), 10u);
    auto it = std::find_if(dots.begin(), dots.end(), [&](GeomPoint d) { return d.y != dots[0].y; });
    ASSERT_NE(it, dots.end());
    EXPECT_EQ(it->y - dots[0].y, 30 * kMil);
    EXPECT_EQ(std::abs(it->x - dots[0].x) % (30 * kMil), 15 * kMil);
}

// A pattern whose spacing is not above 0 cannot be made: the area is drawn solid (it was left to
// run the fill over a line for every unit).
TEST_F(BarcoReadTest, FillPatternWithoutSpacingLeavesTheAreaSolid)
{
    ASSERT_EQ(readText("U=MIL\nA1=CONTOUR,P=H:0\nM0,0\nD100,0\nD100,100\nD0,100\nD0,0\nA2=C,10\n"), 0);
    int polygons = 0;
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
        if (it->layer != layer || Item_GetKind(it) != kItemPolygon)
            continue;
        ++polygons;
        EXPECT_EQ(it->poly.polyType, kPolyPlain);
        EXPECT_EQ(Item_First(it->poly.fills), nullptr);
    }
    EXPECT_EQ(polygons, 1);
}

// A run may bound a fill pattern's lines and flashes lower than the fill does, and its scan lines:
// a pattern past either of the run's bounds leaves its area solid, as a pattern too fine, one
// within them is made whole: the hatch's ten lines and the grid's fifty flashes come from eleven
// scan lines each (the last on the outline's top edge).
TEST_F(BarcoReadTest, ARunsFillBoundLeavesAPatternPastItSolid)
{
    const std::string hatch = "U=MIL\nA1=CONTOUR,P=H:10:5\nM0,0\nD100,0\nD100,100\nD0,100\nD0,0\nA2=C,10\n";
    const std::string grid = "U=MIL\nA1=CONTOUR,P=B:10:5\nM0,0\nD100,0\nD100,100\nD0,100\nD0,0\nA2=C,10\n";
    struct Row {
        const std::string* text;
        int64_t bound, scans;
        int32_t type;
        size_t lines;
    };
    for (const Row& r : {Row{&hatch, 0, 0, kPolyFilled, 10}, Row{&hatch, 10, 0, kPolyFilled, 10},
                         Row{&hatch, 9, 0, kPolyPlain, 0}, Row{&hatch, 1, 0, kPolyPlain, 0},
                         Row{&hatch, 0, 11, kPolyFilled, 10}, Row{&hatch, 0, 10, kPolyPlain, 0},
                         Row{&grid, 0, 0, kPolyFilled, 0}, Row{&grid, 0, 11, kPolyFilled, 0},
                         Row{&grid, 0, 10, kPolyPlain, 0}}) {
        Item_FreeAll(Dsn_Items(w));
        GbrRun run;
        run.barcoMaxFillItems = r.bound;
        run.barcoMaxFillScans = r.scans;
        ASSERT_EQ(readTextIn(&run, *r.text), 0);
        int polygons = 0;
        for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
            if (it->layer != layer || Item_GetKind(it) != kItemPolygon)
                continue;
            ++polygons;
            EXPECT_EQ(it->poly.polyType, r.type) << r.bound << " " << r.scans;
            size_t lines = 0;
            for (const Item* l = Item_First(it->poly.fills); l; l = l->next)
                ++lines;
            EXPECT_EQ(lines, r.lines) << r.bound << " " << r.scans;
            if (r.text == &grid && r.type == kPolyFilled) {
                EXPECT_EQ(it->poly.nodes ? it->poly.nodes->count : 0, 50) << r.scans;
            }
        }
        EXPECT_EQ(polygons, 1) << r.bound << " " << r.scans;
    }
}

TEST_F(BarcoReadTest, UnknownKindWordStopsTheRead)
{
    ASSERT_EQ(readDpf("stop_kind.dpf"), 0);
    EXPECT_EQ(flashes(layer).size(), 1u) << "what was read before the stop stays; nothing after it is read";
}

// Nesting deep enough to run the reader's recursion off the stack is refused with a message:
// inline blocks inside each other end the read, a chain of blocks placing blocks is not drawn.
TEST_F(BarcoReadTest, DeepNestingIsRefused)
{
    std::string inlineBlocks = "U=MIL\nA1=C,10\n";
    for (int i = 0; i < 200; i++)
        inlineBlocks += "V0,0,VT,(";
    inlineBlocks += "F0,0" + std::string(200, ')') + "\n";
    ASSERT_EQ(readText(inlineBlocks), 0);
    EXPECT_TRUE(flashes(layer).empty());
    std::string chain = "U=MIL\nA1=C,10\n";
    for (int i = 1; i <= 150; i++)
        chain += "A" + std::to_string(i + 1) + "=BLOCK,(A" + std::to_string(i) + "\nF1,0)\n";
    chain += "F0,0\nA1\nF5,5\n";
    ASSERT_EQ(readText(chain), 0);
    EXPECT_EQ(flashes(layer).size(), 1u) << "the read goes on after the refused placement";
}

// The fault: 60 nested blocks, each flashing the one before twice, asked for 2^60 flashes and grew
// to 4 GB; bounded, the read still drew two million elements before it stopped. The placement is
// counted first and refused whole, with a message naming the file; what came before it stays.
TEST_F(BarcoReadTest, BlocksDoublingPastTheBoundAreRefusedBeforeTheyDraw)
{
    const std::string doubling = Test_ReadFile(Test_DataPath("/dpf/blocks_doubling.dpf"));
    ASSERT_FALSE(doubling.empty());
    UiResponder_Clear();
    ASSERT_EQ(readText("U=MIL\nA1=C,10\nF3,3\n" + doubling), 0);
    EXPECT_EQ(objectsOn(layer).size(), 1u) << "only the flash before the refused placement";
    bool said = false;
    for (const std::string& box : UiResponder_Boxes())
        said = said || (box.find("memory: the blocks would place more than 2000000") != std::string::npos);
    EXPECT_TRUE(said);
}

// The same for a block placed inline at the top level (V ... VT).
TEST_F(BarcoReadTest, InlineBlockPassingTheBoundIsRefusedBeforeItDraws)
{
    std::string doubling = Test_ReadFile(Test_DataPath("/dpf/blocks_doubling.dpf"));
    const size_t last = doubling.rfind("F0,0");
    ASSERT_NE(last, std::string::npos);
    doubling.resize(last); // the chain's blocks without the flash of the last
    UiResponder_Clear();
    ASSERT_EQ(readText("U=MIL\nA1=C,10\nF3,3\n" + doubling + "V0,0,VT,(A61\nF0,0)\n"), 0);
    EXPECT_EQ(objectsOn(layer).size(), 1u) << "only the flash before the refused placement";
    bool said = false;
    for (const std::string& box : UiResponder_Boxes())
        said = said || (box.find("memory: the blocks would place more than 2000000") != std::string::npos);
    EXPECT_TRUE(said);
}

// Ten blocks each flashing the one before twice, the first two flashes of a circle, every flash
// at a point of its own, and a flash of the last.
std::string tenDoublings()
{
    std::string text = "U=MIL\nA1=C,10\n";
    for (int i = 2; i <= 11; i++) {
        const std::string step = std::to_string(600 << ((i - 2) / 2));
        text += "A" + std::to_string(i) + "=BLOCK,(A" + std::to_string(i - 1) + "\nF0,0\nF" +
                (i % 2 ? "0," + step : step + ",0") + ")\n";
    }
    return text + "F0,0\n";
}

// The fill flashes of a dotted area count against the read's bound with the placements: sixteen
// flashes of a dotted disc are drawn whole with room, and under a bound below their dots the read
// stops at it with its message (each fill took up to its own bound before, at every placement:
// blocks placing such a disc twice over made millions of dots from a small file).
TEST_F(BarcoReadTest, FillFlashesOfPlacedAreasCountAgainstTheBound)
{
    const std::string disc = "U=MIL\nA1=C,100,P=B:10:5\n";
    std::string text = disc;
    for (int i = 0; i < 16; i++)
        text += "F" + std::to_string(200 * i) + ",0\n";
    const auto readUnder = [&](int64_t bound, bool* said, const std::string& text) {
        Item_FreeAll(Dsn_Items(w));
        UiResponder_Clear();
        GbrRun run;
        run.barcoMaxPlaced = bound;
        EXPECT_EQ(readTextIn(&run, text), 0);
        *said = false;
        for (const std::string& box : UiResponder_Boxes())
            *said = *said || box.find("would place more than " + std::to_string(bound)) != std::string::npos;
        int64_t dots = 0;
        for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
            if (Item_GetKind(it) == kItemPolygon && it->poly.nodes)
                dots += it->poly.nodes->count;
        return dots;
    };
    bool said = false;
    const int64_t one = readUnder(100000, &said, disc + "F0,0\n");
    ASSERT_GT(one, 20);
    EXPECT_EQ(readUnder(100000, &said, text), 16 * one);
    EXPECT_FALSE(said);
    EXPECT_LE(readUnder(8 * one, &said, text), 8 * one);
    EXPECT_TRUE(said) << "stopped at the bound with its message";
}

// Blocks placing blocks within the bound are drawn whole: ten doublings, the first of which (two
// flashes of a circle) becomes one custom aperture.
TEST_F(BarcoReadTest, BlocksWithinTheBoundAreDrawnWhole)
{
    const std::string text = tenDoublings();
    UiResponder_Clear();
    ASSERT_EQ(readText(text), 0);
    EXPECT_EQ(flashes(layer).size(), 512u);
    for (const std::string& box : UiResponder_Boxes())
        EXPECT_EQ(box.find("would place more than"), std::string::npos) << box;
}

// A run may bound the placements lower than the reader does (a fuzzer reaches the bound quickly):
// the same doublings are refused under the run's bound and drawn whole with room.
TEST_F(BarcoReadTest, ARunsLowerBoundRefusesPlacementsPastIt)
{
    const std::string text = tenDoublings();
    // Reads the doublings under the bound: whether they were drawn whole, and refused with the
    // message naming the bound.
    const auto readUnder = [&](int64_t bound, bool* said) {
        const size_t before = flashes(layer).size();
        UiResponder_Clear();
        GbrRun run;
        run.barcoMaxPlaced = bound;
        EXPECT_EQ(readTextIn(&run, text), 0);
        *said = false;
        for (const std::string& box : UiResponder_Boxes())
            *said = *said || box.find("would place more than " + std::to_string(bound)) != std::string::npos;
        return flashes(layer).size() - before;
    };
    // Far below what they place, they are refused before any is drawn; with room, drawn whole.
    bool said = false;
    EXPECT_EQ(readUnder(100, &said), 0u);
    EXPECT_TRUE(said);
    EXPECT_EQ(readUnder(4096, &said), 512u);
    EXPECT_FALSE(said);
    // Just below the smallest bound that draws them whole, the counted placement fits and the
    // drawing stops at the bound itself, one flash short, with the same message.
    int64_t low = 101, high = 4096;
    while (low < high) {
        const int64_t mid = (low + high) / 2;
        if (readUnder(mid, &said) == 512u)
            high = mid;
        else
            low = mid + 1;
    }
    EXPECT_EQ(readUnder(high - 1, &said), 511u);
    EXPECT_TRUE(said);
}

struct RecognitionCase {
    const char* text;
    int expected;
    const char* why;
};

class BarcoRecognition : public BarcoReadTest, public ::testing::WithParamInterface<RecognitionCase> {};

TEST_P(BarcoRecognition, TestFile)
{
    EXPECT_EQ(testFile(GetParam().text), GetParam().expected) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(Dpf, BarcoRecognition, ::testing::Values(
    RecognitionCase{"U=MIL\nA1=C,10\nF0,0\n", 0, "a symbol and a flash"},
    RecognitionCase{"; only definitions\nU=MIL\nA1=C,10\nA2=R,10,20\n", 1, "no coordinate pair"},
    RecognitionCase{"%FSLAX24Y24*%\nX0Y0D02*\n", 1, "Gerber"},
    RecognitionCase{"U=MIL\nA1=C,10\nVT,(F0,0)\n", 1, "VT outside a V statement"},
    RecognitionCase{"U=FURLONG\nA1=C,10\nF0,0\n", 1, "a unit word not in the table"},
    RecognitionCase{"U=MIL\nA1=R,10\nF0,0\n", 0, "a missing rectangle size does not fail"},
    RecognitionCase{"U=MIL\nA1=C\nF0,0\n", 1, "a missing circle size fails"},
    RecognitionCase{"U=MIL\nA1=C,10\nF0,0\nA2=B,(F0,0 X5)\n", 1, "X in a block body"},
    RecognitionCase{"M48\nT1C0.8\n%\nT1\nX1000Y1000\nM30\n", 1, "Excellon"}));

} // namespace

namespace {

// A number of 30 digits was put at the edge of the range without a word; the photoplot reader
// says so for the same input, and now this reader does too, once per read.
TEST_F(BarcoReadTest, NumberBeyondTheRangeIsSaid)
{
    UiResponder_Clear();
    ASSERT_EQ(readDpf("coordinate_thirty_digits.dpf"), 0);
    int said = 0;
    for (const std::string& box : UiResponder_Boxes())
        said += box.find("123456789012345678901234567890") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(flashes(layer).size(), 3u);

    // The edge itself (1,430 mm) is in the range.
    UiResponder_Clear();
    Gbr_EmptyLayer(w, layer);
    ASSERT_EQ(readText("U=MM\nA10=CIRCLE,0.1\nF1430,-1430\n"), 0);
    EXPECT_TRUE(UiResponder_Boxes().empty()) << UiResponder_Boxes()[0];
}

} // namespace
