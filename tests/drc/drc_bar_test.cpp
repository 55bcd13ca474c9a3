// The DRC results bar: the check types it offers and their order, its counter through First, Next,
// Prev and Del Current, opening only with violations, and the show-DRC switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_bar.h"
#include "drc/drc_nav.h"
#include "drc/drc_ops.h"
#include "drc/err_panel_services.h"
#include "model/layer.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "display/disp_view.h"
#include "platform/gdi/gdi_blit.h"
#include "support/window_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "drc_design_fixture.h"
#include "support/test_paths.h"

namespace {

class DrcBarTest : public DrcDesignTest {
protected:
    void TearDown() override
    {
        DrcBar_Close(w_);
        DrcDesignTest::TearDown();
    }
    void press(int id)
    {
        UiWindow* bar = DrcBar_Window(w_);
        ASSERT_NE(bar, nullptr);
        Ui_SendMessage(bar, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), 0), 0);
    }
    std::string counter()
    {
        char t[128];
        DrcBar_CounterText(w_, t, sizeof t);
        return t;
    }
};

TEST_F(DrcBarTest, TheTypesOfferedAreThoseWithViolationsInTheBarsOrder)
{
    EXPECT_TRUE(DrcBar_OfferedTypes(w_).empty());
    for (int32_t type : {0x8000, 1, 2048, 4, 4096, 2})
        add(type, 0);
    EXPECT_EQ(DrcBar_OfferedTypes(w_), (std::vector<int32_t>{0, 4, 2, 1, 4096, 2048, 0x8000}));
}

TEST_F(DrcBarTest, FindDrcOpensNothingWithoutViolationsAndTheBarBrowsesWithItsCounter)
{
    Cmd_Start(w_, kCmdFindDrc);
    EXPECT_EQ(DrcBar_Window(w_), nullptr);
    for (int i = 0; i < 3; ++i)
        add(4, 1000 * i);
    Cmd_Start(w_, kCmdFindDrc);
    ASSERT_NE(DrcBar_Window(w_), nullptr);
    EXPECT_EQ(Drc_GetShowFlag(w_), 1);
    EXPECT_EQ(counter(), "3 of 3 shown");
    press(2003); // First
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(DrcNav_CurrentIndex(w_), 0);
    press(2006); // Prev from the first goes to the last
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(DrcNav_CurrentIndex(w_), 2);
    press(2005); // Next from the last goes to the first
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(DrcNav_CurrentIndex(w_), 0);
    press(2005);
    EXPECT_EQ(counter(), "2 of 3");
    press(2006); // Prev from the second goes to the first, not round
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(DrcNav_CurrentIndex(w_), 0);
    press(2008); // Del Current
    EXPECT_EQ(s_->violations.size(), 2u);
    press(2011); // Close
    EXPECT_EQ(DrcBar_Window(w_), nullptr);
    EXPECT_EQ(Drc_GetShowFlag(w_), 0);
}

std::vector<int> statesOf(Workspace* w)
{
    std::vector<int> states;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        states.push_back(l->state);
    return states;
}

// Browsing shows only the violations' layers; the bar's Close, or the bar closed with the editor
// left, shows them as they were before (a layer hidden then stays hidden) and closes the Query DRC
// box of the current violation.
TEST_F(DrcBarTest, ClosingTheBarRestoresTheLayersAndClosesTheQueryDrcBox)
{
    const SvcEntry::AnyFn saved = ErrPanel_Services().showViolation.held();
    const bool wasProvided = ErrPanel_Services().showViolation.provided();
    static const DrcViolation* shown = nullptr;
    ErrPanel_Services().showViolation = [](Workspace*, const DrcViolation* v) { shown = v; };
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Close" : "the editor left");
        Layer_SetState(f_.silk, kLayerHidden);
        const std::vector<int> before = statesOf(w_);
        if (byButton)
            add(4, 0, f_.bottom, f_.bottom);
        Cmd_Start(w_, kCmdFindDrc);
        ASSERT_NE(DrcBar_Window(w_), nullptr);
        EXPECT_NE(statesOf(w_), before) << "browsing hid no layer";
        EXPECT_EQ(f_.bottom->state, kLayerShown);
        press(2003); // First
        EXPECT_NE(shown, nullptr) << "the current violation is not queried";
        if (byButton)
            press(2011);
        else
            DrcBar_Close(w_);
        EXPECT_EQ(DrcBar_Window(w_), nullptr);
        EXPECT_EQ(Drc_GetShowFlag(w_), 0) << "the markers stay shown without the bar";
        EXPECT_EQ(shown, nullptr) << "the Query DRC box stayed open";
        EXPECT_EQ(statesOf(w_), before);
    }
    ErrPanel_Services().showViolation.hold(saved, wasProvided);
}

TEST_F(DrcBarTest, WithOneViolationShownLastAndNextAreDisabled)
{
    add(4, 0);
    Cmd_Start(w_, kCmdFindDrc);
    UiWindow* bar = DrcBar_Window(w_);
    ASSERT_NE(bar, nullptr);
    auto enabled = [&](int id) { return Ui_IsWindowEnabled(Ui_GetDlgItem(bar, id)); };
    EXPECT_TRUE(enabled(2003)) << "First";
    EXPECT_FALSE(enabled(2004)) << "Last";
    press(2003);
    EXPECT_FALSE(enabled(2005)) << "Next";
    EXPECT_FALSE(enabled(2006)) << "Prev";
    EXPECT_TRUE(enabled(2008)) << "Del Current";
    add(4, 1000);
    press(2007); // All
    press(2003);
    EXPECT_TRUE(enabled(2005));
    EXPECT_TRUE(enabled(2006));
}

// Last goes through the recorded First and Prev operations and lands on the last violation shown.
TEST_F(DrcBarTest, LastLandsOnTheLastViolationShown)
{
    add(4, 0);
    add(4, 1000);
    add(4, 2000);
    Cmd_Start(w_, kCmdFindDrc);
    ASSERT_NE(DrcBar_Window(w_), nullptr);
    press(2003); // First
    const int32_t first = DrcNav_CurrentIndex(w_);
    press(2007); // All
    press(2004); // Last
    const int32_t last = DrcNav_CurrentIndex(w_);
    EXPECT_NE(last, first);
    press(2005); // Next wraps to the first
    EXPECT_EQ(DrcNav_CurrentIndex(w_), first);
    press(2006); // Prev goes back to the last
    EXPECT_EQ(DrcNav_CurrentIndex(w_), last);
}

TEST_F(DrcBarTest, ViewDrcTwiceRestoresTheFlag)
{
    EXPECT_EQ(Drc_GetShowFlag(w_), 0);
    Cmd_Start(w_, kCmdViewDrc);
    EXPECT_EQ(Drc_GetShowFlag(w_), 1);
    Cmd_Start(w_, kCmdViewDrc);
    EXPECT_EQ(Drc_GetShowFlag(w_), 0);
}

// A redraw draws the markers of the violations that take part, and only with the switch on: a
// 200 x 150 bitmap as the window, 4 units a pixel over the two rectangles of a violation.
TEST_F(DrcBarTest, ARedrawDrawsTheMarkersOnlyWithTheShowDrcSwitchOn)
{
    TestWindowBitmap window(w_, 200, 150);
    GdiDC* dc = window.dc;
    for (int e = 0; e < kEditorCount; ++e) {
        w_->view->screenSize[e] = WsXY{200, 150};
        w_->view->screenCentre[e] = WsXY{100, 75};
        w_->view->worldSize[e] = WsXY{800, 600};
        w_->view->centre[e] = WsXY{150, 50};
    }
    View_SetVisibleBox(w_);
    auto pixels = [dc] {
        GdiSurfaceInfo s{};
        Gdi_GetSurface(dc, &s);
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < s.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride);
            out.insert(out.end(), row, row + s.width);
        }
        return out;
    };
    add(4, 0);
    Gdi_PatBlt(dc, 0, 0, 200, 150, kGdiRopBlackness);
    const std::vector<uint32_t> blank = pixels();
    Drc_SetShowFlag(w_, 0);
    DrcBar_DrawMarkers(w_);
    EXPECT_EQ(pixels(), blank) << "switch off: nothing drawn";
    Drc_SetShowFlag(w_, 1);
    DrcBar_DrawMarkers(w_);
    const std::vector<uint32_t> normal = pixels();
    EXPECT_NE(normal, blank) << "switch on: the violation's marker";
    DrcNav_FirstOp(w_);
    Gdi_PatBlt(dc, 0, 0, 200, 150, kGdiRopBlackness);
    DrcBar_DrawMarkers(w_);
    EXPECT_NE(pixels(), normal) << "the current one highlighted";
    Layer_SetState(f_.top, kLayerHidden);
    DrcNav_ShowCurrent(w_);
    Gdi_PatBlt(dc, 0, 0, 200, 150, kGdiRopBlackness);
    DrcBar_DrawMarkers(w_);
    EXPECT_EQ(pixels(), blank) << "a violation on a hidden layer takes no part";
    Drc_SetShowFlag(w_, 0);
}

} // namespace
