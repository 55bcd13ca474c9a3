// The area-selection mode on the command road: windows of pads collected under the filter, the
// caller's D-codes and layers left out, the results of Back and End, and the prompts.
#include "picking/filt_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// The service functions below are plain function pointers that cannot capture, so what they report
// is kept in these globals. SetUp puts them back before each test.
std::string g_prompt;
std::string g_boxText;
int g_boxes = 0;
int g_highlights = 0;
// -1 means that the service was not called yet, which neither 0 nor 1 could express.
int g_group = -1;
std::string g_dcodeText;

// Takes the place of the shell around the mode: the prompt, group switch and D-code text land in
// globals that the tests read, and the tool bar calls do nothing.
void provideAreaServices()
{
    InpServices& h = Inp_Services();
    // The pointer is valid until g_dcodeText changes next, so a caller has to read it at once.
    h.areaDcodeFilterText = [](Workspace*) { return g_dcodeText.c_str(); };
    h.areaClearDcodeFilterText = [](Workspace*) { g_dcodeText.clear(); };
    h.areaSetGroupSelection = [](Workspace*, int on) { g_group = on; };
    h.areaShowFilterToolBar = [](Workspace*) {};
    h.areaRebuildToolBar = [](Workspace*) {};
    h.areaShowStatusText = [](Workspace*, const char* text) { g_prompt = text; };
    // Counts draws in mode 4 and passes over calls in other modes.
    h.areaDrawSelection = [](Workspace*, SelList*, int mode) { g_highlights += mode == 4; };
}

// The free flashes of the fixture lie at (60000..63000, 0): D18 on the top layer, D19 on the bottom.
constexpr int32_t kTopLayerNumber = 0;

// A fixture design with an empty selection, a message box that answers by itself, and the two
// lists that a caller of the mode would pass.
class AreaSelTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&d_);
        w_ = d_.w;
        // Creates just the selection lists that the fixture design lacks and remembers the address
        // of each slot, so that TearDown can tell them from lists it did not make.
        for (SelList*& list : w_->view->selections)
            if (!list) {
                list = SelList_NewList();
                made_.push_back(&list);
            }
        Snap_RegisterServices();
        provideAreaServices();
        // A box is counted and answered with OK at once, so the test never waits for a user.
        previousBox_ = Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
            ++g_boxes;
            g_boxText = text;
            return kIdOk;
        });
        g_prompt.clear();
        g_boxText.clear();
        g_boxes = g_highlights = 0;
        g_group = -1;
        g_dcodeText.clear();
    }
    void TearDown() override
    {
        Inp_Services().resetAll();
        Ui_SetMessageBoxBackend(previousBox_);
        IntList_Free(dcodes_);
        IntList_Free(layers_);
        // The selection is emptied while its list still exists; the lists made in SetUp are freed
        // after that.
        Sel_EmptyCurrent(w_);
        for (SelList** list : made_) {
            SelList_FreeList(*list);
            *list = nullptr;
        }
        Fixture_Destroy(&d_);
        // The pool goes last, after the lists that draw from it.
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }
    // Sends one event to the mode with the lists as they stand at that moment, so a test can
    // exchange them between two runs.
    int send(int32_t event, int32_t x = 0, int32_t y = 0)
    {
        return Filt_AreaSelect(w_, x, y, event, "Teardrops", dcodes_, layers_);
    }
    // Picks two opposite corners; the result is that of the second, which closes the window and
    // collects.
    int window(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        send(kCmdEventPoint, x1, y1);
        return send(kCmdEventPoint, x2, y2);
    }
    int selected() { return SelList_Count(Sel_CurrentList(w_)); }
    // Expected prompts are built from the message catalogue, so a test checks which texts appear
    // and in what order, not their wording.
    static std::string text(int n) { return Msg_GetText(kAreaSelMsgModule, n); }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
    std::vector<SelList**> made_;
    UiMessageBoxFn previousBox_ = nullptr;
    IntList* dcodes_ = nullptr;
    IntList* layers_ = nullptr;
};

TEST_F(AreaSelTest, WindowCollectsPadsAndBackAcceptsThenEndEmpties)
{
    // Switched off first, so that both the switching on at the start and the return to 0 at the
    // end can be seen.
    Snap_Enable(w_, 0);
    EXPECT_EQ(send(kCmdEventStart), kAreaSelNothing);
    EXPECT_EQ(w_->command->done, 0);
    EXPECT_EQ(w_->command->step, 1);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1) << "object snap on while the mode runs";
    EXPECT_EQ(g_group, 1);
    EXPECT_EQ(g_prompt, "Teardrops" + text(1) + text(2));

    // The window from (59000, -1000) to (64000, 1000) encloses the free flashes. The first corner
    // moves the mode from step 1 to step 2, where text 3 replaces text 2 in the prompt.
    send(kCmdEventPoint, 59000, -1000);
    EXPECT_EQ(w_->command->step, 2);
    EXPECT_EQ(w_->view->rubberBand, kAreaSelBoxShape);
    EXPECT_EQ(g_prompt, "Teardrops" + text(1) + text(3));
    EXPECT_EQ(send(kCmdEventPoint, 64000, 1000), kAreaSelNothing);
    EXPECT_EQ(w_->view->rubberBand, 0);
    EXPECT_GT(selected(), 0);
    EXPECT_EQ(g_highlights, 1);
    EXPECT_EQ(g_boxes, 0);
    // Back in phase 1 the prompt also gets text 4, now that something is selected.
    EXPECT_EQ(g_prompt, "Teardrops" + text(1) + text(2) + text(4));

    send(kCmdEventPoint, 0, 0);
    EXPECT_EQ(send(kCmdEventBack), kAreaSelNothing) << "Back in phase 2 drops the corner";
    EXPECT_EQ(w_->command->step, 1);
    EXPECT_EQ(w_->view->rubberBand, 0);
    // In phase 1 with pads selected Back accepts, and the selection is still there for the caller
    // until End empties it.
    EXPECT_EQ(send(kCmdEventBack), kAreaSelAccepted);

    EXPECT_EQ(send(kCmdEventEnd), kAreaSelEnded);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 0) << "object snap restored";
    EXPECT_EQ(g_group, 0);
}

TEST_F(AreaSelTest, BackWithNothingSelectedEndsTheMode)
{
    send(kCmdEventStart);
    // The same event in the same phase as the accepting one in the test above; with an empty
    // selection it ends the mode instead.
    EXPECT_EQ(send(kCmdEventBack), kAreaSelEnded);
    EXPECT_EQ(w_->command->done, 1);
}

// The caller's D-codes and layers are left out; an empty window then says why, by the lists given.
TEST_F(AreaSelTest, CallersDcodesAndLayersAreLeftOutAndAnEmptyWindowSaysSo)
{
    // Which lists the caller passes, and how many boxes an empty window must bring up.
    struct Row {
        bool dcodes;
        bool layers;
        int boxes;
        const char* why;
    };
    // If the catalogue had not opened, the texts would be empty and the comparisons below would
    // prove nothing.
    ASSERT_FALSE(text(5).empty());
    const Row rows[] = {
        {false, false, 0, "nothing found, no lists: no box"},
        {true, false, 1, "D-code list only"},
        {true, true, 1, "both lists"},
    };
    for (const Row& r : rows) {
        IntList_Free(dcodes_);
        IntList_Free(layers_);
        dcodes_ = layers_ = nullptr;
        if (r.dcodes) {
            // 18 and 19 are the D-codes of the free flashes, so with both in the list a window
            // around them must select nothing.
            dcodes_ = IntList_Push(nullptr, 18);
            dcodes_ = IntList_Push(dcodes_, 19);
        }
        if (r.layers)
            layers_ = IntList_Push(nullptr, kTopLayerNumber);
        g_boxes = 0;
        g_boxText.clear();
        send(kCmdEventStart);
        window(-900000, -900000, -800000, -800000); // far from everything
        EXPECT_EQ(g_boxes, r.boxes) << r.why;
        // Each list given adds its own text, the D-codes first; with no list the box text stays
        // empty.
        std::string expected = (r.dcodes ? text(5) : "") + (r.layers ? text(6) : "");
        EXPECT_EQ(g_boxText, expected) << r.why;
        if (r.dcodes) {
            window(59000, -1000, 64000, 1000);
            EXPECT_EQ(selected(), 0) << r.why << ": D18 and D19 are left out";
        }
        send(kCmdEventEnd);
    }
}

TEST_F(AreaSelTest, ResumeRestoresTheBoxOfTheFirstCornerAndSuspendDropsIt)
{
    send(kCmdEventStart);
    send(kCmdEventPoint, 1000, 2000);
    g_prompt.clear();
    send(kCmdEventSuspend);
    EXPECT_EQ(w_->view->rubberBand, 0);
    EXPECT_EQ(g_prompt, "") << "no prompt on suspend";
    g_dcodeText = "18"; // edited meanwhile: only D18
    // The corner is kept over the suspension: the box comes back, and the next point counts as the
    // second corner.
    send(kCmdEventResume);
    EXPECT_EQ(w_->view->rubberBand, kAreaSelBoxShape);
    EXPECT_EQ(send(kCmdEventPoint, 64000, 1000), kAreaSelNothing);
    send(kCmdEventEnd);
}

TEST_F(AreaSelTest, IntListPushPrependsAndReportsExhaustion)
{
    IntList* l = IntList_Push(nullptr, 5);
    l = IntList_Push(l, 7);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->number, 7);
    EXPECT_EQ(l->next->number, 5);
    // Makes the next allocation fail. The result is not assigned to l, because the old list still
    // belongs to the caller and would be lost behind the null.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(IntList_Push(l, 9), nullptr);
    // Zero switches the failure off again before other code allocates.
    Mem_FailAllocationAfter(0);
    IntList_Free(l);
}

} // namespace
