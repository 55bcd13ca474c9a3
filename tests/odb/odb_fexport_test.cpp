/*
 * Builds items, nodes and apertures in code, exports them as ODB++ features and checks the records
 * or the text written from them. The fixture points one OdbFeatureExport at a features file, an
 * aperture source and a symbol index. Each export call appends records to the file and numbers
 * symbols in the index; text() then moves the index into the file's symbol table and formats the
 * whole. The last tests swap in fake model services to try the design-backed aperture source, and
 * parse exported text back to compare it with the records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/units.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "odb/odb_fexport.h"
#include "odb_test_support.h"

namespace odb_fexport_test {

// Design units in one inch, so a mil is 12,700 units and the fourth decimal of a written inch
// value 1,270.
constexpr int32_t kInch = 12'700'000;

// A D-code table of named apertures with rotations; an unrotated copy is added on demand.
class FakeApertures : public OdbApertureSource {
public:
    struct Ap {
        std::string name;
        double rotation = 0;
    };
    // An index outside the table gives an empty name, which is how the flash test below gets an
    // aperture that cannot be exported.
    std::string SymbolName(int32_t index) const override
    {
        auto found = table.find(index);
        return found == table.end() ? std::string() : found->second.name + suffix(found->second.rotation);
    }
    double Rotation(int32_t index) const override
    {
        auto found = table.find(index);
        return found == table.end() ? 0 : found->second.rotation;
    }
    // Looks for an entry of the same name with rotation 0 and otherwise adds one after the highest
    // index. With the fixture's table, index 1 (rect20x10 turned by 90) has no such entry, so the
    // first call makes index 3 and later calls find it. An unknown index throws from at().
    int32_t Unrotated(int32_t index) override
    {
        const Ap ap = table.at(index);
        for (const auto& [i, other] : table) {
            if (other.name == ap.name && other.rotation == 0)
                return i;
        }
        int32_t made = table.rbegin()->first + 1;
        table[made] = Ap{ap.name, 0};
        return made;
    }
    static std::string suffix(double rotation)
    {
        // Quarter turns leave the name bare because the pad's orientation carries them; 45 gives
        // "_45".
        return std::fmod(rotation, 90.0) == 0 ? "" : "_" + std::to_string(static_cast<int>(rotation));
    }
    std::map<int32_t, Ap> table;
};

// The path is not closed here: callers that want a closed outline repeat the first point at the
// end.
SList* path(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    SList* list = Node_NewList();
    for (auto [x, y] : points)
        Vtx_Append(list, x, y, 0);
    return list;
}

class OdbFeatureExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        apertures.table[0] = {"r10", 0};
        apertures.table[1] = {"rect20x10", 90};
        apertures.table[2] = {"rect30x10", 45};
        out.file = &file;
        out.apertures = &apertures;
        out.symbols = &symbols;
    }
    void TearDown() override
    {
        for (Item* item : made)
            Item_Free(item);
    }
    // Hands the item to TearDown to be freed. Tests pass top-level items only; what they append to
    // a polygon's fills or voids is left to the polygon, and items put in a list are freed with
    // the list.
    Item* keep(Item* item)
    {
        made.push_back(item);
        return item;
    }
    DrawAttr attr(int32_t aperture)
    {
        DrawAttr a = *Item_DefaultDrawAttr();
        a.aperture = aperture;
        return a;
    }
    std::string text()
    {
        // The table must be filled before the text is formatted, since the symbol names are
        // written ahead of the features.
        symbols.MoveToTable(file.symbolNames);
        return Odb_FeaturesText(file);
    }
    FakeApertures apertures;
    OdbFeaturesFile file;
    OdbSymbolIndex symbols{&apertures};
    OdbFeatureExport out;
    std::vector<Item*> made;
};

TEST_F(OdbFeatureExportTest, CircleBecomesTwoHalfArcsNotClockwise)
{
    DrawAttr a = attr(0);
    Item* circle = keep(Item_NewCircle(kInch, kInch, kInch / 20, &a));
    EXPECT_EQ(Odb_ExportItem(out, circle, false), 2);
    std::string written = text();
    // The radius of kInch / 20 is 0.05 inch, so the arcs run from x 1.05 to 0.95 and back around
    // the centre 1, 1. After the centre come symbol 0, polarity P, D-code 10 (aperture index 0
    // plus 10) and N for not clockwise.
    EXPECT_NE(written.find("A 1.0500 1.0000 0.9500 1.0000 1.0000 1.0000 0 P 10 N\n"
                           "A 0.9500 1.0000 1.0500 1.0000 1.0000 1.0000 0 P 10 N\n"),
              std::string::npos)
        << written;
}

TEST_F(OdbFeatureExportTest, RectangleBecomesItsFourSides)
{
    DrawAttr a = attr(0);
    Item* rect = keep(Item_NewRect(nullptr, 0, 0, kInch, kInch / 2, &a));
    EXPECT_EQ(Odb_ExportItem(out, rect, true), 4);
    std::string written = text();
    // Each side starts where the last one ended, going up the left side first; the true passed to
    // the export shows as polarity N.
    EXPECT_NE(written.find("L 0.0000 0.0000 0.0000 0.5000 0 N 10\nL 0.0000 0.5000 1.0000 0.5000 0 N 10\n"
                           "L 1.0000 0.5000 1.0000 0.0000 0 N 10\nL 1.0000 0.0000 0.0000 0.0000 0 N 10\n"),
              std::string::npos)
        << written;
}

// A quarter turn moves into the orientation with the unrotated aperture's symbol; 45 degrees
// keeps the rotated aperture's own symbol.
TEST_F(OdbFeatureExportTest, PadOrientationTakesQuarterTurnsOnly)
{
    // Apertures turn counter-clockwise while orient counts clockwise quarters, so 90 gives 3 and
    // 270 gives 1. The aperture's own turn adds up with the extra one: aperture 1 at 90 plus 90 is
    // 180, orient 2. Tiny deviations such as 90.00001 still count as a quarter, whereas 45 on r10
    // is no quarter turn and leaves orient 0.
    struct Row {
        int32_t aperture;
        double extra;
        int orient;
        std::string symbol;
    } rows[] = {{0, 0, 0, "r10"},        {0, 90, 3, "r10"},       {0, 180, 2, "r10"},
                {0, 270, 1, "r10"},       {0, 90.0000005, 3, "r10"}, {0, 90.00001, 3, "r10"},
                {1, 0, 3, "rect20x10"},   {1, 90, 2, "rect20x10"}, {2, 0, 0, "rect30x10_45"},
                {2, 90, 3, "rect30x10_45"}, {0, 45, 0, "r10"},     {0, -90, 1, "r10"},
                {2, -44, 0, "rect30x10_45"}};
    for (const Row& row : rows) {
        OdbPadOrientation o = Odb_PadOrientation(apertures, row.aperture, row.extra);
        EXPECT_EQ(o.orient, row.orient) << row.aperture << " " << row.extra;
        EXPECT_EQ(apertures.SymbolName(o.aperture), row.symbol) << row.aperture << " " << row.extra;
    }
}

TEST_F(OdbFeatureExportTest, FlashesOfOneApertureShareOneSymbolNumberedByFirstUse)
{
    NetNode node{};
    node.x = kInch, node.y = 2 * kInch, node.aperture = 2;
    EXPECT_TRUE(Odb_ExportNodeAsPad(out, &node, 0, false));
    node.aperture = 0;
    EXPECT_TRUE(Odb_ExportNodeAsPad(out, &node, 0, false));
    node.aperture = 2;
    EXPECT_TRUE(Odb_ExportNodeAsPad(out, &node, 0, true));
    node.aperture = 7; // no aperture
    EXPECT_FALSE(Odb_ExportNodeAsPad(out, &node, 0, false));
    // Aperture 2 is used first and becomes $0 although its index is higher; its D-code stays 12.
    // The third flash reuses $0 with polarity N, and the refused aperture 7 leaves neither a
    // symbol nor a record.
    EXPECT_EQ(text(), "#\n#Feature symbol names\n#\n$0 rect30x10_45\n$1 r10\n#\n#Layer features\n#\n"
                      "P 1.0000 2.0000 0 P 12 0\nP 1.0000 2.0000 1 P 10 0\nP 1.0000 2.0000 0 N 12 0\n");
}

TEST_F(OdbFeatureExportTest, PolygonOfTypeTwoAndTextWithoutStrokesExportNothing)
{
    DrawAttr a = attr(0);
    Item* polygon = keep(Item_NewPolygon(path({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), &a, 0, kPolyType2));
    EXPECT_EQ(Odb_ExportItem(out, polygon, false), 0);
    // Zero-initialised, so it has no strokes; it lives on the stack and must not go through
    // keep().
    Item text{};
    text.kind = kItemText;
    EXPECT_EQ(Odb_ExportItem(out, &text, false), 0);
    EXPECT_EQ(out.skippedTexts, 1);
    EXPECT_TRUE(file.features.empty());
}

// A filled polygon exports its fill on its own layer, its flashes there as pads, and its voids
// with the opposite polarity.
TEST_F(OdbFeatureExportTest, FilledPolygonExportsItsFillFlashesAndVoidsOnItsLayer)
{
    static Layer layers[2] {};
    DrawAttr a = attr(0);
    a.layer = &layers[0];
    Item* polygon = keep(Item_NewPolygon(path({{0, 0}, {kInch, 0}, {kInch, kInch}, {0, 0}}), &a, 0, kPolyFilled));
    Item_Append(polygon->poly.fills, Item_NewLine(path({{0, 0}, {kInch, 0}}), &a));
    DrawAttr other = a;
    other.layer = &layers[1];
    Item_Append(polygon->poly.fills, Item_NewLine(path({{0, 0}, {0, kInch}}), &other));
    Node_AddBare(polygon->poly.nodes, 10, 10, &layers[0], 0);
    Node_AddBare(polygon->poly.nodes, 20, 20, &layers[1], 0);
    Item_Append(polygon->poly.voids, Item_NewCircle(kInch / 2, kInch / 2, 1000, &a));
    // One line, one pad and two arcs of the circular void make 4; the line and the node on
    // layers[1] are left out. The order checked below is fills, flashes, voids, and the voids turn
    // negative because the polygon is exported as positive.
    EXPECT_EQ(Odb_ExportItem(out, polygon, false), 4);
    ASSERT_EQ(file.features.size(), 4u);
    EXPECT_EQ(file.features[0].kind, OdbFeatureKind::Line);
    EXPECT_EQ(file.features[1].kind, OdbFeatureKind::Pad);
    EXPECT_EQ(file.features[2].kind, OdbFeatureKind::Arc);
    EXPECT_TRUE(file.features[2].negative && file.features[3].negative);
    EXPECT_FALSE(file.features[0].negative || file.features[1].negative);
}

// Only what lies on the layer is exported; a node flagged deleted is not.
TEST_F(OdbFeatureExportTest, LayerExportTakesOnlyTheLayersLiveObjects)
{
    static Layer layers[2] {};
    DrawAttr on = attr(0), off = attr(0);
    on.layer = &layers[0], off.layer = &layers[1];
    SList* items = Node_NewList();
    Item_Append(items, Item_NewCircle(0, 0, 100, &on));
    Item_Append(items, Item_NewCircle(0, 0, 100, &off));
    Item_Append(items, Item_NewRect(nullptr, 0, 0, 10, 10, &on));
    SList* nodes = Node_NewList();
    Node_AddBare(nodes, 1, 1, &layers[0], 0);
    Node_AddBare(nodes, 2, 2, &layers[1], 0);
    Node_AddBare(nodes, 3, 3, &layers[0], 1)->deleted = 1;
    // Two arcs of the circle and four sides of the rectangle lie on layers[0]; the second circle
    // does not.
    EXPECT_EQ(Odb_ExportItemsOnLayer(out, items, &layers[0], false), 6);
    EXPECT_EQ(Odb_ExportNodesOnLayer(out, nodes, &layers[0], 90, true), 1);
    ASSERT_EQ(file.features.size(), 7u);
    EXPECT_EQ(file.features[6].orient, 3);
    EXPECT_TRUE(file.features[6].negative);
    Item_FreeList(items);
    Node_FreeBareList(nodes);
}

// Apertures of a test D-code table: index 0 a round of 10 mil, 1 the same turned by 90 degrees,
// 2 a rectangle of 20 by 7.87 mil turned by 45 (its name carries the turn).
class TestAperture : public Aperture {
public:
    TestAperture(const char* name, double turn) : name_(name) { rotation = turn; }
    int GetType() const override { return 1; }
    int GetBaseShape() const override { return 1; }
    int32_t GetSizeX() const override { return 0; }
    int32_t GetSizeY() const override { return 0; }
    int ShortName(char* out, int size, int unit, int precision) const override
    {
        // Checks how the caller asks for the name: in mils with precision 1000, which yields the
        // trailing zeros it then has to strip.
        EXPECT_EQ(unit, kUnitsMil);
        EXPECT_EQ(precision, 1000);
        Str_Format(out, size, "%s", name_);
        return 1;
    }

private:
    const char* name_;
};

TestAperture* testAperture(int32_t index)
{
    // Static, so the pointers handed out stay valid after the call; an index outside 0 to 2 gives
    // null, as index 5 does below.
    static TestAperture round("r10.000", 0), turned("r10.000", 90), rect("rect20.000x7.870_45", 45);
    TestAperture* table[] = {&round, &turned, &rect};
    return index >= 0 && index < 3 ? table[index] : nullptr;
}

TEST(OdbDesignApertures, NamesComeFromTheTableInMilsWithoutTrailingZeros)
{
    // The services are shared by the whole test program, so they are put back at the end. Keep the
    // checks in between as EXPECT: a failing ASSERT would return before the restore and leave
    // these stubs to later tests.
    auto saved = Model_Services().save();
    Model_Services().getAperture = [](Workspace*, int32_t index) -> Aperture* { return testAperture(index); };
    // Answers a single question, aperture 1 turned back by its own 90 degrees, with index 0. The
    // lookup of the unrotated aperture therefore has to ask for -90, as any other request gets -1.
    Model_Services().dcodeRotatedIndex = [](Workspace*, int32_t index, int32_t degrees) {
        return index == 1 && degrees == -90 ? 0 : -1;
    };
    OdbDesignApertures apertures(nullptr);
    EXPECT_EQ(apertures.SymbolName(0), "r10");
    EXPECT_EQ(apertures.SymbolName(2), "rect20x7.87_45");
    EXPECT_EQ(apertures.SymbolName(5), "");
    EXPECT_EQ(apertures.Rotation(2), 45);
    EXPECT_EQ(apertures.Unrotated(1), 0);
    OdbPadOrientation o = Odb_PadOrientation(apertures, 1, 0);
    EXPECT_EQ(o.orient, 3);
    EXPECT_EQ(o.aperture, 0);
    Model_Services().restore(saved);
}

// A design built in code exports, writes, reads back as the same records, and every point is
// within the four-decimal grain (1,270 units) of the design's.
TEST_F(OdbFeatureExportTest, ExportedDesignReadsBackTheSame)
{
    DrawAttr a = attr(0);
    Item* line = keep(Item_NewLine(path({{123, 456}, {kInch + 777, 456}, {kInch + 777, 3 * kInch - 1}}), &a));
    Item* arc = keep(Item_NewArc(kInch, kInch, kInch / 4, kInch + kInch / 4, kInch, kInch, kInch + kInch / 4, &a));
    Item* polygon = keep(Item_NewPolygon(path({{0, 0}, {4 * kInch, 0}, {4 * kInch, 3 * kInch}, {0, 0}}), &a, 0, kPolyPlain));
    Item* hole = Item_NewPolygon(path({{kInch, 1000}, {2 * kInch, 1000}, {2 * kInch, kInch + 635}, {kInch, 1000}}), &a,
                                 0, kPolyPlain);
    Item_Append(polygon->poly.voids, hole);
    for (Item* item : {line, arc, polygon})
        Odb_ExportItem(out, item, false);
    std::string written = text();
    OdbFeaturesFile back;
    ASSERT_EQ(Odb_ParseFeaturesText(back, "features", written, nullptr), 0);
    EXPECT_TRUE(back.features == file.features);
    EXPECT_TRUE(back.symbolNames.Entries() == file.symbolNames.Entries());
    // Two records for the three-point line, one for the arc, and one surface for the polygon
    // together with its hole.
    ASSERT_EQ(back.features.size(), 4u);
    // Rounding to four decimals moves a value by at most half of 1,270 units. For example, kInch +
    // 777 is written as 1.0001, which is 493 units off, and kInch + 635 lies exactly on the limit
    // whichever way it rounds.
    auto near = [](double inch, int32_t units) { return std::abs(Odb_FeatureToUnits(inch, OdbUnits::Inch) - units) <= 635; };
    EXPECT_TRUE(near(back.features[0].x, 123) && near(back.features[1].xe, kInch + 777));
    EXPECT_TRUE(near(back.features[1].ye, 3 * kInch - 1));
    EXPECT_TRUE(near(back.features[2].xc, kInch) && near(back.features[2].x, kInch + kInch / 4));
    const OdbFeature& s = back.features[3];
    ASSERT_EQ(s.polygons.size(), 2u);
    EXPECT_FALSE(s.polygons[0].isHole);
    EXPECT_TRUE(s.polygons[1].isHole);
    // The path's first point is the outline's start and each further point an element, so four
    // points with the last closing the triangle give three. Hence elements[1] of the hole is its
    // third point, at kInch + 635.
    EXPECT_EQ(s.polygons[0].elements.size(), 3u);
    EXPECT_TRUE(near(s.polygons[1].elements[1].y, kInch + 635));
    EXPECT_EQ(Odb_SurfaceIslands(s).size(), 1u);
}

} // namespace odb_fexport_test
