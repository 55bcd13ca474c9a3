// Build Part and Quick Part over picked pads and vias: the pin names a row of picks gets, the
// definition made from them, and Quick Part's pattern names.
#include <cstdio>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "shell/app_part_build.h"
#include "shell/app_pin_labels.h"

namespace {

struct PinNameCase {
    const char* name;
    const char* build; // Build Part's next name
    const char* quick; // Quick Part's
};

class PinNameTest : public testing::TestWithParam<PinNameCase> {};

TEST_P(PinNameTest, NextPinName)
{
    char build[8];
    char quick[8];
    Str_CopyN(build, GetParam().name, sizeof build);
    Str_CopyN(quick, GetParam().name, sizeof quick);
    BPart_NextPinName(build, sizeof build);
    QPart_NextPinName(quick, sizeof quick);
    EXPECT_STREQ(build, GetParam().build);
    EXPECT_STREQ(quick, GetParam().quick);
}

INSTANTIATE_TEST_SUITE_P(Names, PinNameTest, testing::Values(
    PinNameCase{"1",       "2",       "2"},
    PinNameCase{"9",       "10",      "10"},
    PinNameCase{"9A",      "10A",     "10"},
    PinNameCase{"A9B",     "A10",     "A10"},
    PinNameCase{"A19",     "A20",     "A20"},
    PinNameCase{"AB",      "AB",      "AB"},
    PinNameCase{"",        "",        ""},
    PinNameCase{"9999999", "9999999", "9999999"})); // the next name would not fit: it stays

class PartBuildTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        Undo_PushTag(0);
        top_ = Layer_GetOrCreateTyped(w_->layers, 0, 0);
        Layer_GetOrCreateTyped(w_->layers, 3, 0);
        lib_ = Dsn_Of(w_)->partLibs[0];
    }
    void TearDown() override
    {
        PinLbl_FreeAll(w_);
        Undo_PopTag();
        ShellWindowTest::TearDown();
    }
    // A row of pads 1000 apart along x from (10000, 5000).
    void padRow(int count)
    {
        for (int i = 0; i < count; ++i)
            Node_AddBare(Dsn_Of(w_)->freeNodes, 10000 + 1000 * i, 5000, top_, 0);
    }
    std::string pins(const PartDef* part)
    {
        std::string s;
        for (const Pin* p = part->pins->first; p; p = p->next)
            s += std::string(p->name) + "@" + std::to_string(p->x) + "," + std::to_string(p->y) + " ";
        return s;
    }
    // Picks as the command does: the first pin, then each later pick names the row before it.
    void pick(std::vector<GeomPoint> points, char* name, bool autoIncrement = true)
    {
        GeomPoint previous{};
        for (size_t i = 0; i < points.size(); ++i) {
            GeomPoint at{};
            if (!BPart_PickPin(w_, points[i].x, points[i].y, 300, nullptr, &at))
                continue;
            if (i > 0 && autoIncrement)
                BPart_NameRow(w_, previous, at, 300, name, 8, BPart_NextPinName);
            BPart_PickPin(w_, points[i].x, points[i].y, 300, name, &at);
            BPart_NextPinName(name, 8);
            previous = at;
        }
    }
    Layer* top_ = nullptr;
    PartLib* lib_ = nullptr;
};

// Pin 1, then a pad five pads along: the four between are 2 to 5 and the picked one 6.
TEST_F(PartBuildTest, RowBetweenTwoPicksIsNumberedInOrder)
{
    padRow(6);
    char name[8] = "1";
    pick({{10000, 5000}, {15100, 5050}}, name);
    SList* outline = Node_NewList();
    DrawAttr attr{top_, 0, 0, 100};
    SList* v = Node_NewList();
    Vtx_Append(v, 9000, 4000, 0);
    Vtx_Append(v, 16000, 4000, 0);
    Item_CreateLine(w_, outline, v, &attr, nullptr, 0);
    PartDef* part = BPart_Build(w_, "  ROW6 ", GeomPoint{10000, 5000}, outline);
    Item_FreeAll(outline);
    Node_FreeListHeader(outline);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->name, "ROW6");
    EXPECT_EQ(pins(part), "1@0,0 2@1000,0 3@2000,0 4@3000,0 5@4000,0 6@5000,0 ");
    const Item* line = Item_First(part->graphics);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Vtx_First(line->line.vertices)->x, -1000) << "the outline moved by the anchor";
    EXPECT_EQ(BPart_Build(w_, "ROW6", GeomPoint{}, nullptr), nullptr) << "a name the library holds";
    EXPECT_EQ(BPart_Build(w_, "  ", GeomPoint{}, nullptr), nullptr);
}

TEST_F(PartBuildTest, PickingTheSamePadTwiceRenamesItAndYieldsOnePin)
{
    padRow(2);
    char name[8] = "1";
    pick({{10000, 5000}, {10000, 5000}}, name, false);
    EXPECT_EQ(PinLbl_Count(w_), 1);
    EXPECT_STREQ(PinLbl_First(w_)->text, "2");
    EXPECT_EQ(BPart_PickPin(w_, 50000, 50000, 300, "9", nullptr), 0) << "nothing in range";
}

TEST_F(PartBuildTest, QuickPartPatternNamesCountUp)
{
    Via vias[14];
    for (int i = 0; i < 14; ++i) {
        vias[i] = Via{1000 * i, 0, 0, 0, 0, nullptr, nullptr, nullptr};
        char pin[8];
        std::snprintf(pin, sizeof pin, "%d", i + 1);
        PinLbl_Set(w_, kPinLblVia, &vias[i], nullptr, pin);
    }
    char name[kPartNameSize];
    QPart_DefaultPatternName(w_, 1, name, sizeof name);
    EXPECT_STREQ(name, "14thru.1");
    PartDef* first = QPart_NewPattern(w_, name, GeomPoint{0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pins->count, 14);
    EXPECT_EQ(first->pins->first->kind, 2);
    EXPECT_EQ(PinLbl_Count(w_), 0) << "the labels are used up";
    for (int i = 0; i < 14; ++i)
        PinLbl_Set(w_, kPinLblVia, &vias[i], nullptr, "x");
    QPart_DefaultPatternName(w_, 1, name, sizeof name);
    EXPECT_STREQ(name, "14thru.2");
    PinLbl_FreeAll(w_);
    QPart_DefaultPatternName(w_, 0, name, sizeof name);
    EXPECT_STREQ(name, "0smt.1");
}

} // namespace
