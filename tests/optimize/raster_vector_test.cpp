// Raster Poly To Vector Poly: a picked area becomes vector polygons drawn with a round aperture;
// drawn with it they cover the old area (outline shrunk by half the aperture, voids grown by it).
// Areas narrower than the aperture stay; pieces that the shrinking separates become polygons of
// their own; a net's area stays in the net. The macro's operations replayed on a second design
// give the polygons the dialog path gave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apertures/ap_services.h"
#include "platform/kyvexpe/kyvexpe_services.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/item_ref.h"
#include "model/net.h"
#include "model/poly_params.h"
#include "conv_fixture.h"
#include "optimize/raster_vector.h"
#include "polyengine/poly_build.h"

namespace r2v_test {

using namespace conv_test;

// The D-code chooser's answers, in order; an empty list answers the preset as OK does.
std::vector<int32_t>& chooserAnswers()
{
    static std::vector<int32_t> answers;
    return answers;
}
std::vector<int32_t>& chooserPresets()
{
    static std::vector<int32_t> presets;
    return presets;
}

class RasterToVector : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        R2V_RegisterCommands();
        chooserAnswers().clear();
        chooserPresets().clear();
        Ap_Services().chooseDcode = [](Workspace*, UiWindow*, int, int32_t preset) -> int {
            chooserPresets().push_back(preset);
            if (chooserAnswers().empty())
                return ApBase_DcodeIndexToNumber(preset);
            const int32_t number = chooserAnswers().front();
            chooserAnswers().erase(chooserAnswers().begin());
            return number;
        };
    }
    void TearDown() override
    {
        ConvTest::TearDown();
        Ap_Services().chooseDcode.reset();
    }

    int32_t round(int32_t size) { return Dcode_Define(table, kApTypeRound, size, 0, 0, nullptr, nullptr); }

    static SList* ring(std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        Vtx_Append(v, points.begin()->x, points.begin()->y, 0);
        return v;
    }
    static SList* square(int32_t x0, int32_t y0, int32_t side)
    {
        return ring({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
    }

    // A plain polygon of the outline (and holes) in the design's list or in the net.
    Item* area(SList* outline, std::initializer_list<SList*> holes = {}, Net* net = nullptr)
    {
        const DrawAttr attr{layer, -1, 1, 0};
        SList* list = net ? net->objects : Dsn_Of(w)->items;
        Item* p = Item_CreatePolygon(w, list, outline, &attr, 1, kPolyPlain, net, 1);
        for (SList* h : holes)
            Item_AddPolygon(p->poly.voids, h, &attr, -1, kPolyPlain);
        return p;
    }

    std::vector<Item*> polygonsOn(const SList* list) const
    {
        std::vector<Item*> out;
        for (Item* it = Item_First(list); it; it = it->next)
            if (Item_GetKind(it) == kItemPolygon && Item_GetLayer(it) == layer)
                out.push_back(it);
        return out;
    }

    // The command as the user runs it: the pick, Back, the OK box, the chooser left at its
    // preset (the first round D-code).
    void convertAt(int32_t x, int32_t y)
    {
        w->interactive = 1;
        Cmd_Start(w, 664);
        Cmd_SendEvent(w, x, y, kCmdEventPoint);
        UiResponder_AnswerBox(Msg_GetText(701, 2), kIdOk);
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    }
};

TEST_F(RasterToVector, WithoutARoundApertureTheCommandDoesNotStart)
{
    Dcode_Define(table, kApTypeSquare, 20 * kMil, 0, 0, nullptr, nullptr);
    area(square(0, 0, 1000 * kMil));
    w->interactive = 1;
    Cmd_Start(w, 664);
    EXPECT_EQ(w->command->done, 1);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(701, 8)), std::string::npos) << boxes[0];
    EXPECT_EQ(R2V_FirstRoundDcode(w), 0);
}

// A square with a square hole and a 20 mil pen: the outline shrinks by 10 mil (sharp corners stay
// sharp), the hole grows by 10 mil with round corners; the polygon is a vector solid of the pen.
TEST_F(RasterToVector, AnAreaWithAHoleBecomesAVectorPolygonWithAVoid)
{
    Dcode_Define(table, kApTypeSquare, 30 * kMil, 0, 0, nullptr, nullptr);
    const int32_t pen = round(20 * kMil);
    area(square(0, 0, 1000 * kMil), {square(300 * kMil, 300 * kMil, 400 * kMil)});
    EXPECT_EQ(R2V_FirstRoundDcode(w), ApBase_DcodeIndexToNumber(pen));
    convertAt(100 * kMil, 500 * kMil);
    const std::vector<Item*> made = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(made.size(), 1u);
    const Item* p = made[0];
    EXPECT_EQ(p->aperture, pen);
    EXPECT_EQ(p->width, -1);
    int32_t kind = -1;
    PolyParams_GetFillKind(p, &kind);
    EXPECT_EQ(kind, 1) << "vector solid";
    ASSERT_NE(p->poly.params, nullptr);
    EXPECT_EQ(p->poly.params->word[kPwBorderDcode], ApBase_DcodeIndexToNumber(pen));
    EXPECT_EQ(p->poly.params->word[kPwMethod], kPolyMethodVector);
    EXPECT_EQ(p->poly.params->word[kPwLayer], layer->number);
    Box b{};
    Item_GetBox(&b, p);
    EXPECT_NEAR(b.xmin, 10 * kMil, 2);
    EXPECT_NEAR(b.xmax, 990 * kMil, 2);
    ASSERT_EQ(Item_GetPolyVoids(p, 0) ? Item_GetPolyVoids(p, 0)->count : 0, 1);
    // Mil squared in millions of square units: 0.16129.
    const double mil2 = double(kMil) * kMil / 1e6;
    const double r = 10;
    const double hole = (420 * 420 - (4 - kPi) * r * r) * mil2;
    const double expected = 980.0 * 980.0 * mil2 - hole;
    EXPECT_NEAR(PolyEng_NetArea(p), expected, expected * 1e-4);
    EXPECT_NE(Item_GetPolyFills(p), nullptr);
    EXPECT_GT(Item_GetPolyFills(p)->count, 0) << "the fill lines are made";
}

TEST_F(RasterToVector, AnAreaNarrowerThanTheApertureStaysAsItWas)
{
    round(20 * kMil);
    Item* thin = area(ring({{0, 0}, {500 * kMil, 0}, {500 * kMil, 15 * kMil}, {0, 15 * kMil}}));
    convertAt(250 * kMil, 7 * kMil);
    const std::vector<Item*> left = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], thin);
    EXPECT_TRUE(boxShown(701, 7));
}

// Two squares joined by a neck of 10 mil: shrinking by 10 mil parts them.
TEST_F(RasterToVector, PiecesTheShrinkingPartsBecomeTwoPolygonsOfTheNet)
{
    round(20 * kMil);
    Net* net = Net_FindOrCreate(w, "GND");
    ASSERT_NE(net, nullptr);
    area(ring({{0, 0}, {300 * kMil, 0}, {300 * kMil, 145 * kMil}, {600 * kMil, 145 * kMil}, {600 * kMil, 0},
               {900 * kMil, 0}, {900 * kMil, 300 * kMil}, {600 * kMil, 300 * kMil}, {600 * kMil, 155 * kMil},
               {300 * kMil, 155 * kMil}, {300 * kMil, 300 * kMil}, {0, 300 * kMil}}),
         {}, net);
    convertAt(100 * kMil, 100 * kMil);
    EXPECT_TRUE(polygonsOn(Dsn_Of(w)->items).empty());
    const std::vector<Item*> made = polygonsOn(net->objects);
    ASSERT_EQ(made.size(), 2u);
    for (const Item* p : made) {
        const ItemRef* e = Item_GetRefEntry(p);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->owner, net);
    }
}

TEST_F(RasterToVector, InMultipleModeAPickOnASelectedAreaDropsIt)
{
    round(20 * kMil);
    area(square(0, 0, 1000 * kMil));
    w->interactive = 0;
    Cmd_Start(w, 664);
    Cmd_SendEvent(w, 100 * kMil, 500 * kMil, kCmdEventPoint);
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w)), 1);
    w->view->cursorMode |= kEditModeMultiple;
    Cmd_SendEvent(w, 100 * kMil, 500 * kMil, kCmdEventPoint);
    EXPECT_EQ(SelList_Count(Sel_CurrentList(w)), 0);
    w->view->cursorMode &= static_cast<uint8_t>(~kEditModeMultiple);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// The dialog path records the conversion as raster2vect_dcode@ with the D-code number; the same
// picks and operations on a second design, without questions, give the same polygons.
TEST_F(RasterToVector, TheMacroReplayGivesWhatTheDialogPathGave)
{
    round(20 * kMil);
    auto build = [&] { area(square(0, 0, 1000 * kMil), {square(300 * kMil, 300 * kMil, 400 * kMil)}); };
    build();
    record();
    convertAt(100 * kMil, 500 * kMil);
    const std::vector<Recorded> ops = stopRecording();
    int conversions = 0;
    for (const Recorded& r : ops)
        if (r.op == 10611) {
            ++conversions;
            EXPECT_EQ(r.a[0], R2V_FirstRoundDcode(w));
        }
    EXPECT_EQ(conversions, 1);
    auto dump = [&] {
        std::string s;
        for (const Item* p : polygonsOn(Dsn_Of(w)->items))
            s += itemText(p) + " " + pointsText(p->poly.outline) + "\n";
        return s;
    };
    const std::string wanted = dump();
    secondDesign();
    round(20 * kMil);
    build();
    replay(664, ops);
    EXPECT_EQ(dump(), wanted);
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

TEST_F(RasterToVector, CancelDropsTheSelectionAndChangesNothing)
{
    round(20 * kMil);
    Item* a = area(square(0, 0, 1000 * kMil));
    w->interactive = 1;
    Cmd_Start(w, 664);
    Cmd_SendEvent(w, 100 * kMil, 500 * kMil, kCmdEventPoint);
    UiResponder_AnswerBox("*", kIdCancel);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w)));
    const std::vector<Item*> left = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], a);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// A square aperture chosen is refused (the chooser opens again); undo gives the old area back.
TEST_F(RasterToVector, ANonRoundChoiceIsRefusedAndUndoGivesTheAreaBack)
{
    const int32_t pen = round(20 * kMil);
    const int32_t square30 = Dcode_Define(table, kApTypeSquare, 30 * kMil, 0, 0, nullptr, nullptr);
    Item* old = area(square(0, 0, 1000 * kMil));
    Undo_EndStep(w);
    chooserAnswers() = {ApBase_DcodeIndexToNumber(square30), ApBase_DcodeIndexToNumber(pen)};
    convertAt(100 * kMil, 500 * kMil);
    ASSERT_EQ(chooserPresets().size(), 2u);
    EXPECT_EQ(chooserPresets()[0], pen) << "the chooser opens at the first round D-code";
    EXPECT_TRUE(boxShown(701, 9));
    std::vector<Item*> made = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0], old);
    Undo_UndoStep(w);
    made = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->aperture, -1);
    EXPECT_NEAR(PolyEng_NetArea(made[0]), 1000.0 * 1000.0 * kMil * kMil / 1e6, 1);
}

// The conversion under the program's meter: the polygon engine reports its progress to it, and a
// Cancel there (the user's, or the meter's answer to the engine) leaves the area without a message.
struct EngineReport {
    std::string title;
    int32_t percent;
};
std::vector<EngineReport>& engineReports()
{
    static std::vector<EngineReport> reports;
    return reports;
}

class RasterToVectorMeter : public RasterToVector {
protected:
    void SetUp() override
    {
        RasterToVector::SetUp();
        window_.attach(w);
        saved_ = KyvexPE_Services().save();
        engineReports().clear();
        cancelAt() = -1;
        // What the program registers (the open meter), watched: the title shown with each report.
        KyvexPE_Services().meter = [](int32_t percent) -> int32_t {
            engineReports().push_back({Meter_TitleText(), percent});
            if (cancelAt() >= 0 && percent >= cancelAt())
                return 0;
            return Meter_Report(percent);
        };
    }
    void TearDown() override
    {
        KyvexPE_Services().restore(saved_);
        window_.detach();
        RasterToVector::TearDown();
    }
    // The engine's meter answers Cancel from this percentage on; -1 never.
    static int32_t& cancelAt()
    {
        static int32_t at = -1;
        return at;
    }
    // A plane with a grid of holes: enough work for the sizing to report progress.
    Item* holedPlane()
    {
        std::vector<SList*> holes;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                holes.push_back(square((100 + 100 * i) * kMil, (100 + 100 * j) * kMil, 40 * kMil));
        Item* p = area(square(0, 0, 1000 * kMil));
        const DrawAttr attr{layer, -1, 1, 0};
        for (SList* h : holes)
            Item_AddPolygon(p->poly.voids, h, &attr, -1, kPolyPlain);
        return p;
    }
    MeterWindow window_;
    SvcTable::Saved saved_;
};

TEST_F(RasterToVectorMeter, TheEngineReportsTheShrinkingUnderItsText)
{
    round(20 * kMil);
    holedPlane();
    convertAt(50 * kMil, 50 * kMil);
    ASSERT_EQ(polygonsOn(Dsn_Of(w)->items).size(), 1u);
    EXPECT_EQ(polygonsOn(Dsn_Of(w)->items)[0]->aperture, ApBase_DcodeNumberToIndex(R2V_FirstRoundDcode(w)));
    int shrinking = 0;
    for (const EngineReport& r : engineReports())
        shrinking += r.title.find(Msg_GetText(701, 11)) != std::string::npos;
    EXPECT_GT(shrinking, 0) << "the sizing's percentages reach the meter under its text";
    EXPECT_EQ(shrinking, int(engineReports().size())) << "taking the shape runs no boolean";
    EXPECT_FALSE(Meter_IsOpen()) << "the meter is closed after the object";
    EXPECT_FALSE(boxShown(701, 7));
}

// The meter answers the engine's report with Cancel: the area stays as it was, nothing is said.
TEST_F(RasterToVectorMeter, ACancelHandedToTheEngineLeavesTheArea)
{
    round(20 * kMil);
    Item* plane = holedPlane();
    Undo_EndStep(w);
    cancelAt() = 1;
    convertAt(50 * kMil, 50 * kMil);
    const std::vector<Item*> left = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], plane);
    EXPECT_EQ(Vtx_ListCount(plane->poly.outline), 5);
    EXPECT_FALSE(boxShown(701, 7)) << "a cancel tells nothing";
    EXPECT_FALSE(engineReports().empty());
    EXPECT_FALSE(Meter_IsOpen());
}

// The user presses Cancel in the meter while the shape is taken: the next selected area is still
// converted.
TEST_F(RasterToVectorMeter, TheUsersCancelSkipsOnlyThatArea)
{
    round(20 * kMil);
    Item* first = area(square(0, 0, 400 * kMil));
    area(square(1000 * kMil, 0, 400 * kMil));
    w->interactive = 1;
    Cmd_Start(w, 664);
    Cmd_SendEvent(w, 50 * kMil, 50 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 1050 * kMil, 50 * kMil, kCmdEventPoint);
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w)), 2);
    UiResponder_AnswerBox(Msg_GetText(701, 2), kIdOk);
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    const std::vector<Item*> left = polygonsOn(Dsn_Of(w)->items);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], first) << "the cancelled area stays";
    EXPECT_EQ(left[1]->aperture, ApBase_DcodeNumberToIndex(R2V_FirstRoundDcode(w))) << "the next one is converted";
    EXPECT_FALSE(boxShown(701, 7));
}

} // namespace r2v_test
