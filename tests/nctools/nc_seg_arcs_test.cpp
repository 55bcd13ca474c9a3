// Segments To Arcs on mill paths: a quarter circle drawn as 18 segments becomes one arc point about
// the circle's centre, turning the way the segments turned, for each arc type; an EXTRACT that ends
// the run stays the arc's end; runs of fewer than five entries are left alone and do not mark the
// design modified.
#include "nc_tools_fixture.h"

#include <cmath>
#include <vector>

#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "picking/pick.h"
#include "model/sel_item.h"
#include "nctools/nc_seg_arcs.h"

namespace {

constexpr double kRadius = 5000000;

class NcSegArcsTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 2, kNcTypeMill, 400000); // tolerance 10,000
    }
    // A lead from (-2,000,000, 0) to (0, 0), then a quarter circle about (0, 5,000,000) drawn as
    // 18 segments, counter-clockwise (or clockwise about (0, -5,000,000)), ended by `end`.
    NcElement* quarter(bool clockwise, uint8_t end)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        Nc_AddPoint(e, kNcPlunge, -2000000, 0);
        const double cy = clockwise ? -kRadius : kRadius;
        for (int k = 0; k <= 18; ++k) {
            const double a = (clockwise ? 90.0 - 90.0 * k / 18 : -90.0 + 90.0 * k / 18) * M_PI / 180;
            const int32_t x = int32_t(std::lround(kRadius * std::cos(a))), y = int32_t(std::lround(cy + kRadius * std::sin(a)));
            Nc_AddPoint(e, k == 18 ? end : uint8_t {kNcPoint}, x, y);
        }
        if (end != kNcExtract)
            Nc_AddPoint(e, kNcExtract, 5000000, 8000000);
        Nc_AppendElement(layer_, e);
        return e;
    }
    static std::vector<const NcPoint*> points(const NcElement* e)
    {
        std::vector<const NcPoint*> out;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            out.push_back(p);
        return out;
    }
};

struct TypeCase {
    int type;
    bool clockwise;
};

class NcSegArcsTypes : public NcSegArcsTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(NcSegArcsTypes, AQuarterCircleOfSegmentsBecomesOneArc)
{
    const TypeCase c = GetParam();
    NcElement* e = quarter(c.clockwise, kNcExtract);
    EXPECT_EQ(NcTools_ConvertPathToArcs(w_, layer_, e, c.type), 1);
    const std::vector<const NcPoint*> p = points(e);
    ASSERT_EQ(p.size(), 3u) << "plunge, the arc point, the extract";
    EXPECT_EQ(p[0]->kind, kNcPlunge);
    EXPECT_EQ(p[1]->kind, kNcArc);
    EXPECT_EQ(p[1]->x, 0);
    EXPECT_EQ(p[1]->y, 0);
    EXPECT_EQ(p[1]->clockwise, c.clockwise ? 1 : 0);
    EXPECT_NEAR(p[1]->cx, 0, 20000);
    EXPECT_NEAR(p[1]->cy, c.clockwise ? -kRadius : kRadius, 20000);
    EXPECT_EQ(p[2]->kind, kNcExtract) << "the run's end stays the arc's end";
    EXPECT_EQ(p[2]->x, 5000000);
}

INSTANTIATE_TEST_SUITE_P(ArcTypes, NcSegArcsTypes,
                         testing::Values(TypeCase {0, false}, TypeCase {1, false}, TypeCase {2, false},
                                         TypeCase {0, true}, TypeCase {2, true}));

TEST_F(NcSegArcsTest, AnArcThatStartsAtThePlungeKeepsThePlunge)
{
    NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
    for (int k = 0; k <= 18; ++k) {
        const double a = (-90.0 + 90.0 * k / 18) * M_PI / 180;
        Nc_AddPoint(e, k == 0 ? kNcPlunge : k == 18 ? kNcExtract : kNcPoint, int32_t(std::lround(kRadius * std::cos(a))),
                    int32_t(std::lround(kRadius + kRadius * std::sin(a))));
    }
    Nc_AppendElement(layer_, e);
    EXPECT_EQ(NcTools_ConvertPathToArcs(w_, layer_, e, 0), 1);
    const std::vector<const NcPoint*> p = points(e);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]->kind, kNcPlungeArc);
}

TEST_F(NcSegArcsTest, ShortRunsChangeNothingAndLeaveTheDesignUnmodified)
{
    NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
    Nc_AddPoint(e, kNcPlunge, 0, 0);
    Nc_AddPoint(e, kNcPoint, 1000000, 100000);
    Nc_AddPoint(e, kNcPoint, 2000000, 400000);
    Nc_AddPoint(e, kNcExtract, 3000000, 900000);
    Nc_AppendElement(layer_, e);
    SelList* list = SelList_NewList();
    SelList_Append(list, SelList_NewItem(kSelNcElement, layer_, e, nullptr, nullptr));
    EXPECT_EQ(NcTools_ConvertSelectionToArcs(w_, list, 0), 0);
    EXPECT_EQ(points(e).size(), 4u);
    EXPECT_EQ(App_IsModified(w_, 0), 0);
    // A selection of the quarter circle is converted and marks the design.
    SelList_Clear(list);
    NcElement* q = quarter(false, kNcExtract);
    SelList_Append(list, SelList_NewItem(kSelNcElement, layer_, q, nullptr, nullptr));
    EXPECT_EQ(NcTools_ConvertSelectionToArcs(w_, list, 0), 1);
    EXPECT_NE(App_IsModified(w_, 0), 0);
    SelList_FreeList(list);
    freeSelections();
}

// On a layer that is not an NC layer every event but suspend and resume warns; End still ends.
TEST_F(NcSegArcsTest, TheCommandWarnsOffAnNcLayerAndEndsOnEnd)
{
    Layer* other = Layer_GetOrCreate(w_->layers, 1);
    w_->drawAttr->layer = other;
    Cmd_Start(w_, 1278);
    EXPECT_EQ(w_->command->done, 0);
    UiResponder_Clear();
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_TRUE(UiResponder_Boxes().empty()) << "no warning for suspend and resume";
    Cmd_SendEvent(w_, 10, 10, kCmdEventPoint);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Make an NC layer active"), std::string::npos) << UiResponder_Boxes()[0];
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    w_->drawAttr->layer = layer_;
    freeSelections();
}

} // namespace
