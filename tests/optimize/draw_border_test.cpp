// Draw To One-Up Border: one picked line of an outline drawn with lines and an arc collects the
// whole outline when its pieces meet within a mil; the chain becomes the design's border as it
// is (offset 0) or grown by the offset (area A + P d + pi d^2 for a convex outline); the arc's
// chords stay within the arc deviation; Cancel keeps the offset the dialog opened with; the
// recorded operations replayed on a second design give the same border.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/fab_items.h"
#include "model/design_data.h"
#include "model/units.h"
#include "conv_fixture.h"
#include "optimize/draw_border.h"
#include "display/disp_view.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "polyengine/poly_build.h"

namespace d2b_test {

using namespace conv_test;

class DrawToBorder : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        D2b_RegisterCommands();
        pen = Dcode_Define(table, kApTypeRound, 8 * kMil, 0, 0, nullptr, nullptr);
    }

    void line(std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, pen, 0, -1};
        Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }
    // A 1000 mil square whose top right corner is rounded (radius 100 mil), drawn as four lines and
    // an arc; the left side stops 300 units short of the start.
    void outline()
    {
        line({{0, 0}, {1000 * kMil, 0}});
        line({{1000 * kMil, 0}, {1000 * kMil, 900 * kMil}});
        const DrawAttr attr{layer, pen, 0, -1};
        Item_CreateArc(w, Dsn_Of(w)->items, 900 * kMil, 900 * kMil, 100 * kMil, 1000 * kMil, 900 * kMil, 900 * kMil,
                       1000 * kMil, &attr, nullptr, 1);
        line({{900 * kMil, 1000 * kMil}, {0, 1000 * kMil}});
        line({{0, 1000 * kMil}, {0, 300}});
    }
    static double outlineArea()
    {
        return (1000.0 * 1000.0 - 100.0 * 100.0 + kPi * 100.0 * 100.0 / 4) * kMil * kMil;
    }
    static double outlinePerimeter() { return (3800.0 + kPi * 100.0 / 2) * kMil; }

    double borderArea() const { return std::fabs(PolyEng_SignedArea(Dsn_Of(w)->border)); }

    // Picks the bottom side and answers the dialog with the offset text and the button.
    void pickAndAnswer(const char* offsetText, int button)
    {
        w->interactive = 1;
        Cmd_Start(w, 621);
        Cmd_SendEvent(w, 500 * kMil, 0, kCmdEventPoint);
        const int answer = UiResponder_AnswerDialog("D2BDLG");
        if (offsetText)
            UiResponder_SetText(answer, 1003, offsetText);
        UiResponder_Press(answer, button);
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    }
    std::vector<GeomPoint> borderPoints() const
    {
        std::vector<GeomPoint> out;
        for (const Vertex* v = Vtx_First(Dsn_Of(w)->border); v; v = Vtx_Next(v))
            out.push_back(Vtx_GetPoint(v));
        return out;
    }
    int32_t pen = -1;
};

std::string text(const std::vector<GeomPoint>& points)
{
    std::string s;
    for (const GeomPoint& p : points)
        s += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    return s;
}

// The joining rule: an exact meeting wins in the order last-first, first-last, first-first,
// last-last; otherwise the smallest end distance, ties to the earlier of first-first,
// first-last, last-first, last-last.
TEST(DrawToBorderJoin, EndsMeetByTheRuleAndTheMeetingVertexStaysOnce)
{
    struct Case {
        const char* name;
        std::vector<GeomPoint> path;
        std::vector<GeomPoint> wanted;
    } cases[] = {
        {"appended", {{10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"put in front", {{0, 10}, {0, 0}}, {{0, 10}, {0, 0}, {10, 0}}},
        {"reversed in front", {{0, 0}, {0, 10}}, {{0, 10}, {0, 0}, {10, 0}}},
        {"reversed and appended", {{10, 10}, {10, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"nearest: last to first", {{12, 0}, {12, 10}}, {{0, 0}, {10, 0}, {12, 0}, {12, 10}}},
        {"nearest: first to first reversed", {{-2, 0}, {-2, 10}}, {{-2, 10}, {-2, 0}, {0, 0}, {10, 0}}},
        {"tie goes to first-first", {{5, 3}, {5, 100}}, {{5, 100}, {5, 3}, {0, 0}, {10, 0}}},
        {"both ends meet: last to first wins", {{10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<GeomPoint> chain{{0, 0}, {10, 0}};
        D2b_JoinPath(&chain, c.path);
        EXPECT_EQ(text(chain), text(c.wanted)) << c.name;
    }
}

TEST(DrawToBorderJoin, PiecesChainByTheNearestEnd)
{
    const std::vector<GeomPoint> got =
        D2b_ChainPaths({{{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {{10, 0}, {10, 10}}, {{0, 10}, {0, 1}}});
    EXPECT_EQ(text(got), text({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}));
}

TEST_F(DrawToBorder, OnePickCollectsTheOutlineAndOffsetZeroMakesTheChainTheBorder)
{
    outline();
    pickAndAnswer("0", 1005);
    ASSERT_NE(Dsn_Of(w)->border, nullptr);
    const std::vector<GeomPoint> b = borderPoints();
    ASSERT_GT(b.size(), 8u);
    EXPECT_EQ(b.front().x, b.back().x);
    EXPECT_EQ(b.front().y, b.back().y);
    // The arc's chords: every inner point on the circle, every chord's middle within the deviation.
    const double deviation = Fab_PrefArcDeviation();
    int onArc = 0;
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        const GeomPoint p = b[i], q = b[i + 1];
        if (p.x < 900 * kMil || p.y < 900 * kMil || q.x < 900 * kMil || q.y < 900 * kMil)
            continue;
        ++onArc;
        const double mx = (p.x + q.x) / 2.0 - 900.0 * kMil, my = (p.y + q.y) / 2.0 - 900.0 * kMil;
        EXPECT_LE(100.0 * kMil - std::hypot(mx, my), deviation + 1);
    }
    EXPECT_GT(onArc, 2);
    EXPECT_NEAR(borderArea(), outlineArea(), outlineArea() * 1e-4);
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(DrawToBorder, TheOffsetGrowsTheBorderAndTheProgramKeepsIt)
{
    outline();
    const std::string tenMil = Units_FormatCurrent(w, 10 * kMil).text;
    pickAndAnswer(tenMil.c_str(), 1005);
    const double d = 10.0 * kMil;
    const double wanted = outlineArea() + outlinePerimeter() * d + kPi * d * d;
    EXPECT_NEAR(borderArea(), wanted, wanted * 1e-3);
    EXPECT_EQ(D2b_Offset(w), 10 * kMil);
}

TEST_F(DrawToBorder, CancelChangesNothingAndKeepsTheEarlierOffset)
{
    outline();
    Cmd_RunOp(w, 11176, 0, 0, 0, 0, 0, nullptr);
    const std::string twenty = Units_FormatCurrent(w, 20 * kMil).text;
    pickAndAnswer(twenty.c_str(), 1007);
    EXPECT_EQ(Dsn_Of(w)->border, nullptr);
    EXPECT_EQ(D2b_Offset(w), 0);
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(DrawToBorder, AnOffsetOutsideTheRangeBecomesZero)
{
    outline();
    pickAndAnswer("99999999999", 1005);
    EXPECT_TRUE(boxShown(876, 7));
    EXPECT_NEAR(borderArea(), outlineArea(), outlineArea() * 1e-4);
}

TEST_F(DrawToBorder, TheMacroReplayGivesTheBorderTheDialogGave)
{
    outline();
    record();
    const std::string tenMil = Units_FormatCurrent(w, 10 * kMil).text;
    pickAndAnswer(tenMil.c_str(), 1005);
    const std::vector<Recorded> ops = stopRecording();
    const std::string wanted = text(borderPoints());
    int setBorder = 0;
    for (const Recorded& r : ops)
        setBorder += r.op == 11175;
    EXPECT_EQ(setBorder, 1);
    // A second design with the same outline.
    secondDesign();
    pen = Dcode_Define(table, kApTypeRound, 8 * kMil, 0, 0, nullptr, nullptr);
    outline();
    replay(621, ops);
    EXPECT_EQ(text(borderPoints()), wanted);
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

// The walk keeps to the layer of the first piece: a line of another shown layer that meets the
// outline's end is left out. The prompt tells whether pieces are picked.
TEST_F(DrawToBorder, TheWalkKeepsToTheLayerOfTheFirstPiece)
{
    outline();
    Layer* other = Layer_AppendNew(w->layers);
    Layer_SetState(other, kLayerShown);
    SList* v = Node_NewList();
    Vtx_Append(v, 1000 * kMil, 0, 0);
    Vtx_Append(v, 2000 * kMil, 0, 0);
    const DrawAttr attr{other, pen, 0, -1};
    Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    w->interactive = 1;
    Cmd_Start(w, 621);
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(876, 2));
    Cmd_SendEvent(w, 500 * kMil, 0, kCmdEventPoint);
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(876, 3));
    const int answer = UiResponder_AnswerDialog("D2BDLG");
    UiResponder_SetText(answer, 1003, "0");
    UiResponder_Press(answer, 1005);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_NEAR(borderArea(), outlineArea(), outlineArea() * 1e-4);
}

// The view drawn into a 200 by 150 pixel picture: the chain highlighted after a pick and the
// dialog's preview of the offset border with the view zoomed to it.
class DrawToBorderPicture : public DrawToBorder {
protected:
    static constexpr int32_t kWide = 200, kHigh = 150;
    void SetUp() override
    {
        DrawToBorder::SetUp();
        bitmap_ = Gdi_CreateBitmap(kWide, kHigh, 32);
        dc_ = Gdi_CreateMemoryDC(nullptr);
        held_ = Gdi_SelectBitmap(dc_, bitmap_);
        savedDc_ = static_cast<GdiDC*>(w->window->deviceContext);
        w->window->deviceContext = dc_;
        w->window->background = 0;
        for (int e = 0; e < kEditorCount; ++e) {
            w->view->screenSize[e] = WsXY{kWide, kHigh};
            w->view->screenCentre[e] = WsXY{kWide / 2, kHigh / 2};
            w->view->worldSize[e] = WsXY{2000 * kMil, 1500 * kMil};
            w->view->centre[e] = WsXY{500 * kMil, 500 * kMil};
        }
        View_SetVisibleBox(w);
    }
    void TearDown() override
    {
        w->window->deviceContext = savedDc_;
        Gdi_SelectBitmap(dc_, held_);
        Gdi_DeleteDC(dc_);
        Gdi_DeleteBitmap(bitmap_);
        DrawToBorder::TearDown();
    }
    void clear()
    {
        GdiBrush* black = Gdi_CreateSolidBrush(0);
        GdiBrush* before = Gdi_SelectBrush(dc_, black);
        GdiPen* pen = Gdi_SelectPen(dc_, Gdi_GetStockPen(kGdiNullPen));
        Gdi_Rectangle(dc_, 0, 0, kWide + 1, kHigh + 1);
        Gdi_SelectPen(dc_, pen);
        Gdi_SelectBrush(dc_, before);
        Gdi_DeleteBrush(black);
    }
    // Whether a pixel within one of the world point's screen place is drawn.
    bool drawnAt(int32_t x, int32_t y)
    {
        int32_t sx = 0, sy = 0;
        View_PointToScreen(w, x, y, &sx, &sy);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Gdi_GetPixel(dc_, sx + dx, sy + dy) != 0)
                    return true;
        return false;
    }
    GdiBitmap* bitmap_ = nullptr;
    GdiBitmap* held_ = nullptr;
    GdiDC* dc_ = nullptr;
    GdiDC* savedDc_ = nullptr;
};

// One pick of the bottom side draws the whole chain highlighted: the far sides and the arc too,
// nothing inside; a macro's pick draws nothing.
TEST_F(DrawToBorderPicture, ThePickedChainIsDrawnHighlighted)
{
    outline();
    clear();
    w->interactive = 1;
    Cmd_Start(w, 621);
    Cmd_SendEvent(w, 500 * kMil, 0, kCmdEventPoint);
    EXPECT_TRUE(drawnAt(500 * kMil, 0));
    EXPECT_TRUE(drawnAt(1000 * kMil, 500 * kMil));
    EXPECT_TRUE(drawnAt(500 * kMil, 1000 * kMil));
    EXPECT_TRUE(drawnAt(0, 500 * kMil));
    const double m = 900 + 100 / std::sqrt(2.0);
    EXPECT_TRUE(drawnAt(int32_t(m * kMil), int32_t(m * kMil))) << "the arc's chords";
    EXPECT_FALSE(drawnAt(500 * kMil, 500 * kMil));
    Cmd_RunOp(w, 11176, 0, 0, 0, 0, 0, nullptr);

    clear();
    w->interactive = 0;
    Cmd_Start(w, 621);
    Cmd_SendEvent(w, 500 * kMil, 0, kCmdEventPoint);
    EXPECT_FALSE(drawnAt(500 * kMil, 0)) << "not while a macro plays";
    Cmd_RunOp(w, 11176, 0, 0, 0, 0, 0, nullptr);
}

// The preview's view: the border's extents grown on every side by 5% of their larger side.
TEST_F(DrawToBorderPicture, ThePreviewZoomsToTheBorderAndDrawsIt)
{
    SList* border = Vtx_ListFromBox(Box{0, 1000 * kMil, 2000 * kMil, 0});
    const Box b = D2b_PreviewBox(border);
    EXPECT_EQ(b.xmin, -100 * kMil);
    EXPECT_EQ(b.xmax, 2100 * kMil);
    EXPECT_EQ(b.ymin, -100 * kMil);
    EXPECT_EQ(b.ymax, 1100 * kMil);
    clear();
    const DrawAttr attr{layer, pen, 0, -1};
    D2b_ShowPreview(w, border, &attr);
    const int e = w->editorMode;
    EXPECT_EQ(w->view->centre[e].x, 1000 * kMil);
    EXPECT_EQ(w->view->centre[e].y, 500 * kMil);
    EXPECT_GE(w->view->worldSize[e].x, 2200 * kMil);
    EXPECT_GE(w->view->worldSize[e].y, 1200 * kMil);
    for (const GeomPoint p : {GeomPoint{1000 * kMil, 0}, GeomPoint{2000 * kMil, 500 * kMil},
                              GeomPoint{1000 * kMil, 1000 * kMil}, GeomPoint{0, 500 * kMil}})
        EXPECT_TRUE(drawnAt(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_FALSE(drawnAt(1000 * kMil, 500 * kMil));
    Vtx_FreeList(border, 1);
}

// The dialog shows the preview of the offset border, zoomed to it; No draws the chain again and
// lets more pieces be picked.
TEST_F(DrawToBorderPicture, TheDialogPreviewsTheOffsetBorderAndNoShowsTheChain)
{
    outline();
    w->interactive = 1;
    Cmd_Start(w, 621);
    Cmd_SendEvent(w, 500 * kMil, 0, kCmdEventPoint);
    const int answer = UiResponder_AnswerDialog("D2BDLG");
    UiResponder_SetText(answer, 1003, Units_FormatCurrent(w, 100 * kMil).text);
    UiResponder_Send(answer, 1003, kWmKillFocus, 0, 0); // the field left: the preview follows
    UiResponder_Press(answer, 1006);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    const int e = w->editorMode;
    // The outline grown by 100 mils spans -100..1100 mils: grown again by 60 mils each side.
    EXPECT_NEAR(w->view->centre[e].x, 500 * kMil, kMil);
    EXPECT_NEAR(w->view->centre[e].y, 500 * kMil, kMil);
    EXPECT_GE(w->view->worldSize[e].y, 1320 * kMil - kMil);
    EXPECT_LE(w->view->worldSize[e].y, 1320 * kMil + 300 * kMil);
    EXPECT_EQ(Dsn_Of(w)->border, nullptr) << "No makes no border";
    EXPECT_NE(w->command->done, 1) << "the command goes on";
    EXPECT_TRUE(drawnAt(0, 500 * kMil)) << "the chain drawn again";
    Cmd_RunOp(w, 11176, 0, 0, 0, 0, 0, nullptr);
}

} // namespace d2b_test
