// The numeric helpers and tables of the DXF drawing model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "translators/dxf/dxf_model.h"

namespace {

struct RelRow {
    double a, b;
    bool equal;
};

// Zero and negative values: max(a, b) as the divisor would be 0 or negative.
constexpr RelRow kRel[] = {
    {0.0, 0.0, true},
    {0.0, 1e-300, false},
    {-1.0, -1.0, true},
    {-1.0, -2.0, false},
    {-3.0, 0.0, false},
    {1e20, 1e20 + 1e4, true},
    {1.0, 1.0 + 1e-13, false},
};

TEST(DxfModel, RealsEqualRelative)
{
    for (const RelRow& row : kRel)
        EXPECT_EQ(Dxf_RealsEqualRel(row.a, row.b), row.equal) << row.a << " " << row.b;
}

TEST(DxfModel, RoundAngleGivesWholeDegreesInOneTurn)
{
    struct Row {
        double in;
        int out;
    };
    for (const Row& row : {Row {-0.5, 359}, Row {359.99, 359}, Row {720.3, 0}, Row {45.0, 45}, Row {-360.0, 0},
                           Row {1e300, 0}, Row {NAN, 0}, Row {360.0, 0},
                           Row {-359.00015, 0}})
        EXPECT_EQ(Dxf_RoundAngle(row.in), row.out) << row.in;
}

TEST(DxfModel, PointComparisons)
{
    EXPECT_TRUE(Dxf_PointsEqual({1, 1}, {1 + 5e-15, 1}));
    EXPECT_FALSE(Dxf_PointsEqual({1, 1}, {1, 1 + 2e-14}));
    EXPECT_TRUE(Dxf_PointsNear({0, 0}, {2e-6, -2e-6}));
    EXPECT_FALSE(Dxf_PointsNear({0, 0}, {0, 2.1e-6}));
    const DxfPoint n = Dxf_UnitNormal({0, 0}, {0, 2});
    EXPECT_DOUBLE_EQ(n.x, 1.0);
    EXPECT_DOUBLE_EQ(n.y, 0.0);
    const DxfPoint z = Dxf_UnitNormal({1, 1}, {1, 1});
    EXPECT_EQ(z.x, 0.0);
}

TEST(DxfModel, ReaderDefaultsAndUnits)
{
    auto r = Dxf_NewReader(nullptr, "a.dxf");
    EXPECT_EQ(r->textStyle, "STANDARD");
    EXPECT_EQ(r->version, 12);
    EXPECT_EQ(r->importUnit, 2);
    EXPECT_EQ(r->flashThreshold, 1905000);
    // 715,000,000 internal units in inch.
    EXPECT_NEAR(r->extMax.x, 715000000.0 / 12700000.0, 1e-9);
    EXPECT_NEAR(r->extMin.y, -715000000.0 / 12700000.0, 1e-9);
    EXPECT_EQ(Dxf_LengthToTrazel(r.get(), 1.0), 12700000);
    r->userScale = 0.5;
    r->xOffset = 2.0;
    int32_t x = 0, y = 0;
    Dxf_PointToTrazel(r.get(), {4.0, 1.0}, &x, &y);
    EXPECT_EQ(x, 12700000);
    EXPECT_EQ(y, 6350000);
    EXPECT_DOUBLE_EQ(Dxf_ToDxfUnits(r.get(), 6350000), 1.0);
}

TEST(DxfModel, TablesKeepNameOrderAndFindWithoutCase)
{
    auto r = Dxf_NewReader(nullptr, "");
    Dxf_AddLayer(r.get(), "b");
    Dxf_AddLayer(r.get(), "A");
    Dxf_AddLayer(r.get(), "c");
    ASSERT_EQ(r->layers.size(), 3u);
    EXPECT_EQ(r->layers[0]->name, "A");
    EXPECT_EQ(r->layers[1]->name, "b");
    EXPECT_EQ(r->layers[1]->ordinal, 0);
    EXPECT_EQ(Dxf_FindOrAddLayer(r.get(), "B"), r->layers[1].get());
    EXPECT_EQ(r->layers.size(), 3u);
    EXPECT_EQ(Dxf_FindLayer(r.get(), "d"), nullptr);
    // Of two linetypes with one name the newest is found.
    Dxf_AddLtype(r.get(), "DASHED");
    DxfLtype* second = Dxf_AddLtype(r.get(), "Dashed");
    EXPECT_EQ(Dxf_FindLtype(r.get(), "dashed"), second);
    EXPECT_EQ(Dxf_FindOrAddFont(r.get(), "romans.shx"), Dxf_FindOrAddFont(r.get(), "ROMANS.SHX"));
}

TEST(DxfModel, EmptyTextHasTheEmptyBoxAndBlankTextsGetNoExtent)
{
    auto r = Dxf_NewReader(nullptr, "");
    DxfStyle s;
    Dxf_StyleInit(&s, "STANDARD");
    s.fixedHeight = 1.0;
    DxfObject* t = Dxf_NewText(r.get(), "  ", s, {1, 1}, {}, 0.0, 0.0, 0, 0, 0, 0, nullptr);
    EXPECT_FALSE(Dxf_ExtentsFound(t));
    DxfObject* u = Dxf_NewText(r.get(), "AB", s, {1, 1}, {}, 0.0, 0.0, 1, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(u->xmin, 0.0);
    EXPECT_DOUBLE_EQ(u->xmax, 2.0);
    DxfObject* a = Dxf_NewText(r.get(), "AB", s, {1, 1}, {5, 7}, 0.0, 0.0, 1, 0, 1, 0, nullptr);
    EXPECT_DOUBLE_EQ(a->xmax, 5.0);
    EXPECT_DOUBLE_EQ(a->ymax, 7.0);
}

TEST(DxfModel, BlockNamesLoseDollarsAndStarsWithoutClashing)
{
    auto r = Dxf_NewReader(nullptr, "");
    for (const char* name : {"A_B", "A$B", "*U1", "plain", "A*B"})
        Dxf_NewBlock(r.get(), name, {}, 0.0, 0, nullptr, {});
    // Inserts at top level and inside a block follow their block's new name.
    for (const char* name : {"A_B", "A$B", "*U1", "a*b"})
        Dxf_NewInsert(r.get(), name, {}, {}, 1.0, 1.0, 0.0, 0, nullptr, nullptr);
    r->current = &Dxf_FindBlock(r.get(), "plain")->entities;
    Dxf_NewInsert(r.get(), "A$B", {}, {}, 1.0, 1.0, 0.0, 0, nullptr, nullptr);
    r->current = &r->objects;
    Dxf_FixBlockNames(r.get());
    std::vector<std::string> names;
    for (const auto& b : r->blocks.blocks)
        names.push_back(b->name);
    // In name order: *U1, A$B, A*B, A_B, plain.
    EXPECT_EQ(names, (std::vector<std::string> {"_U1", "A_B1", "A_B2", "A_B", "plain"}));
    std::vector<std::string> inserted;
    for (const auto& o : r->objects)
        inserted.push_back(o->name);
    EXPECT_EQ(inserted, (std::vector<std::string> {"A_B", "A_B1", "_U1", "A_B2"}));
    EXPECT_EQ(Dxf_FindBlock(r.get(), "plain")->entities[0]->name, "A_B1");
}

// The index the conversion looks blocks up by finds what the walk of the list finds: the first
// block of the name in list order, the name compared without case up to its first NUL; a block
// added while the index lives is found too, and the index goes with its scope.
TEST(DxfModel, BlockIndexFindsWhatTheListWalkFinds)
{
    auto r = Dxf_NewReader(nullptr, "");
    const std::string nul("A\0B", 3);
    for (const std::string& name : {std::string("plain"), std::string("PLAIN"), std::string("Mixed"), nul,
                                    std::string("\xc4x"), std::string(""), std::string("b1"), std::string("b2")})
        Dxf_NewBlock(r.get(), name, {}, 0.0, 0, nullptr, {});
    // Renamed after they were added, as the name fixing does: the list is no longer in name order.
    Dxf_FindBlock(r.get(), "b1")->name = "zz_renamed";
    Dxf_FindBlock(r.get(), "b2")->name = "aa_renamed";
    const std::vector<std::string> lookups = {"plain", "Plain", "MIXED", "mixed", "A", std::string("a\0C", 3), "a",
                                              "\xc4X", "\xe4x", "", "ZZ_RENAMED", "AA_renamed", "absent"};
    std::vector<DxfObject*> walked;
    for (const std::string& name : lookups)
        walked.push_back(Dxf_FindBlock(r.get(), name));
    EXPECT_EQ(walked[0], walked[1]);
    EXPECT_EQ(walked[2], walked[3]);
    EXPECT_NE(walked[4], nullptr) << "a NUL ends the name";
    EXPECT_EQ(walked[4], walked[5]);
    EXPECT_NE(walked[7], nullptr);
    EXPECT_NE(walked[9], nullptr);
    EXPECT_NE(walked[10], nullptr);
    EXPECT_NE(walked[11], nullptr);
    EXPECT_EQ(walked[12], nullptr);
    {
        const DxfBlockIndex index(r.get());
        ASSERT_TRUE(r->blocks.indexed);
        for (size_t i = 0; i < lookups.size(); ++i)
            EXPECT_EQ(Dxf_FindBlock(r.get(), lookups[i]), walked[i]) << i;
        DxfObject* added = Dxf_NewBlock(r.get(), "late", {}, 0.0, 0, nullptr, {});
        EXPECT_EQ(Dxf_FindBlock(r.get(), "LATE"), added);
    }
    EXPECT_FALSE(r->blocks.indexed);
    EXPECT_TRUE(r->blocks.byName.empty());
    // An insert keeps the block it found only for the index it found it in, and only under the
    // name it looked up: a copy given another name, a later index over a changed list, and the
    // walk without an index each find afresh.
    DxfObject insert;
    insert.kind = kDxfInsert;
    insert.name = "mixed";
    DxfObject* late = Dxf_FindBlock(r.get(), "late");
    {
        const DxfBlockIndex index(r.get());
        EXPECT_EQ(Dxf_InsertedBlock(r.get(), &insert), walked[2]);
        // What a copy renamed after the lookup holds.
        DxfObject copy;
        copy.kind = kDxfInsert;
        copy.foundBlock = insert.foundBlock;
        copy.foundName = insert.foundName;
        copy.foundIn = insert.foundIn;
        copy.name = "late";
        EXPECT_EQ(Dxf_InsertedBlock(r.get(), &copy), late);
        EXPECT_EQ(Dxf_InsertedBlock(r.get(), &insert), walked[2]);
    }
    Dxf_FindBlock(r.get(), "Mixed")->name = "gone";
    EXPECT_EQ(Dxf_InsertedBlock(r.get(), &insert), nullptr);
    {
        const DxfBlockIndex index(r.get());
        EXPECT_EQ(Dxf_InsertedBlock(r.get(), &insert), nullptr);
    }
}

TEST(DxfModel, ArcBoxReachesTheArcsMiddle)
{
    auto r = Dxf_NewReader(nullptr, "");
    // Counter-clockwise from (1, 0) to (-1, 0) through (0, 1).
    DxfObject* a = Dxf_NewArc(r.get(), {0, 0}, {1, 0}, {-1, 0}, 1.0, 0, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(a->ymax, 1.0);
    EXPECT_DOUBLE_EQ(a->ymin, 0.0);
}

} // namespace
