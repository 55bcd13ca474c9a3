// "Override Layer Number" of "Inspect layers" answered headless: the output job's numbers and
// pairs changed within their limits, the job's own kept, Cancel dropping every override, and two
// layers chosen under one number refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_outdlg.h"
#include "aoi_out_scene.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"

namespace {

// Drives the layer inspection dialog and the override dialog it opens without a user: a test
// queues the answers first, then AoiDlg_InspectLayers runs and works them off. The fixture makes a
// job of two layers from the board. Overrides land in the output job, f->out.job, and are compared
// with the job's own values in f->ctx.job. Message boxes are answered with OK and their texts
// gathered in one static vector, which outlives a test and is therefore emptied in SetUp.
std::vector<std::string>& shown()
{
    static std::vector<std::string> texts;
    return texts;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class AoiLyrNumTest : public AoiOutScene {
protected:
    void SetUp() override
    {
        AoiOutScene::SetUp();
        shown().clear();
        Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
            shown().push_back(text ? text : "");
            return kIdOk;
        });
        UiResponder_Clear();
        // The second layer gets a line of its own so that the job comes out with two layers; the
        // cases on row 1 and the clash of numbers need both.
        Layer* second = Layer_GetOrCreate(w->layers, 2);
        snprintf(second->name, sizeof second->name, "%s", "bottom");
        line({{5 * kBoardMil, 60 * kBoardMil}, {395 * kBoardMil, 60 * kBoardMil}}, 10 * kBoardMil, kFillRoundEnds, second);
        // The context from the base scene is ended before the flow's own context begins on the
        // same machine description; the tests then work through f->ctx, which TearDown ends before
        // the base class cleans up.
        AoiCtx_End(&ctx);
        f = AoiFlow_Of(w);
        ASSERT_TRUE(AoiCtx_Begin(&f->ctx, machine));
        ASSERT_TRUE(AoiJob_NewFromDesign(&f->ctx, w, "board.job"));
        ASSERT_EQ(f->ctx.job->layers.count, 2);
    }
    void TearDown() override
    {
        AoiCtx_End(&f->ctx);
        UiResponder_Clear();
        AoiOutScene::TearDown();
    }
    // "Inspect layers" with the server left alone; `override` queues the override's answer steps.
    int inspect(const std::function<void(int)>& override, int overrideEnd = kAoiLyrNumOk)
    {
        // Nothing happens yet: both dialogs' steps are queued before either opens. The steps under
        // o are worked off when the Override press of a opens the second dialog.
        const int a = UiResponder_AnswerDialog("sel_layer_inspect");
        UiResponder_Press(a, kAoiInspectNotify);
        const int o = UiResponder_AnswerDialog("change_lyr");
        override(o);
        UiResponder_Press(o, overrideEnd);
        UiResponder_Press(a, kAoiInspectOverride);
        UiResponder_Press(a, kAoiInspectAll);
        UiResponder_Press(a, kAoiInspectOk);
        // A refused OK leaves the dialog open, and this Cancel then gives it a way to end.
        UiResponder_Press(a, kAoiInspectCancel);
        return AoiDlg_InspectLayers(w, nullptr);
    }
    static void type(int a, int id, const char* text)
    {
        UiResponder_SetText(a, id, text);
        // Setting the text does not move the focus, so the message of leaving the field is sent by
        // hand; the dialog checks the entry on it.
        UiResponder_Send(a, id, kWmKillFocus, 0, 0);
    }
    static void pickRow(int a, int row)
    {
        // As with a Win32 list box, selecting a row by message raises no selection notice. The
        // step after it sends kLbnSelChange from inside the open dialog, so that the fields follow
        // the new row. Rows count from 0, whereas outputLayer counts from 1.
        UiResponder_Send(a, kAoiLyrNumList, kLbSetCurSel, static_cast<UiWParam>(row), 0);
        UiResponder_Look(a, [] {
            Ui_SendMessage(Ui_GetActiveWindow(), kWmCommand, Ui_MakeParam(kAoiLyrNumList, kLbnSelChange), 0);
        });
    }
    const AoiLayerSetup* outputLayer(int n) const { return AoiJob_LayerByIndex(f->out.job, n); }

    AoiFlow* f = nullptr;
};

TEST_F(AoiLyrNumTest, OverriddenNumberNamesTheLayersFolderAndTheJobKeepsItsOwn)
{
    ASSERT_EQ(inspect([](int o) {
                  // No row is picked first, so both entries go to the first layer.
                  type(o, kAoiLyrNumNumber, "5");
                  type(o, kAoiLyrNumPair, "6");
              }),
              1);
    ASSERT_NE(f->out.job, nullptr);
    EXPECT_EQ(outputLayer(1)->number, 5);
    EXPECT_EQ(outputLayer(1)->pair, 6);
    EXPECT_EQ(AoiJob_LayerByIndex(f->ctx.job, 1)->number, 1) << "the job's own number stays";
    AoiDlg_OutputSelectedLayers(w);
    EXPECT_TRUE(isFolder(out.file("board/5/2v50")));
    EXPECT_TRUE(isFolder(out.file("board/2/2v50")));
    EXPECT_FALSE(isFolder(out.file("board/1/2v50")));
}

// message matters where taken is false; the accepted rows hold 0 there.
struct LimitCase {
    int control;
    const char* text;
    bool taken;
    int message; // 631
};

class AoiLyrNumLimits : public AoiLyrNumTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AoiLyrNumLimits, NumberAndPairTakeWholeNumbersFromOne)
{
    const LimitCase& c = GetParam();
    std::string after;
    ASSERT_EQ(inspect([&](int o) {
                  pickRow(o, 1);
                  type(o, c.control, c.text);
                  // Reads the field after the entry was checked and before OK closes the dialog.
                  // The step runs inside inspect, so the references to after and c are still good.
                  UiResponder_Look(o, [&] {
                      char text[32] = {};
                      Ui_GetDlgItemText(Ui_GetActiveWindow(), c.control, text, sizeof text);
                      after = text;
                  });
              }),
              1);
    const AoiLayerSetup* second = outputLayer(2);
    const int32_t value = c.control == kAoiLyrNumNumber ? second->number : second->pair;
    if (c.taken) {
        EXPECT_EQ(value, std::stoi(c.text)) << c.text;
        EXPECT_TRUE(shown().empty());
    } else {
        // A refusal has to restore both sides: the field shows the old value again and the output
        // job still holds it.
        EXPECT_EQ(after, std::to_string(value)) << "the value as it was: " << c.text;
        ASSERT_FALSE(shown().empty()) << c.text;
        EXPECT_EQ(shown().front(), Msg_GetText(631, c.message));
    }
}

// The cases edit layer 2, so "2" types its present number again and is no clash with itself. "4x"
// is refused as a whole, although its leading digit would make a valid 4.
INSTANTIATE_TEST_SUITE_P(Rows, AoiLyrNumLimits,
                         ::testing::Values(LimitCase {kAoiLyrNumNumber, "0", false, 13},
                                           LimitCase {kAoiLyrNumNumber, "2", true, 0},
                                           LimitCase {kAoiLyrNumNumber, "3", true, 0},
                                           LimitCase {kAoiLyrNumNumber, "-4", false, 13},
                                           LimitCase {kAoiLyrNumNumber, "4x", false, 13},
                                           LimitCase {kAoiLyrNumPair, "0", false, 11},
                                           LimitCase {kAoiLyrNumPair, "1", true, 0}));

TEST_F(AoiLyrNumTest, RefusedNumberTakesTheFocusBackFromTheNextField)
{
    bool back = false;
    ASSERT_EQ(inspect([&](int o) {
                  // No message of leaving the field is sent here. The number field is given the
                  // focus first, so that moving on to the pair makes it lose the focus as a Tab
                  // would.
                  UiResponder_SetText(o, kAoiLyrNumNumber, "0");
                  UiResponder_Look(o, [&] {
                      UiWindow* d = Ui_GetActiveWindow();
                      Ui_SetFocus(Ui_GetDlgItem(d, kAoiLyrNumNumber));
                      Ui_SetFocus(Ui_GetDlgItem(d, kAoiLyrNumPair)); // Tab to the pair
                      back = Ui_GetFocus() == Ui_GetDlgItem(d, kAoiLyrNumNumber);
                  });
              }),
              1);
    EXPECT_TRUE(back);
    EXPECT_EQ(outputLayer(1)->number, 1);
}

TEST_F(AoiLyrNumTest, CancelDropsEveryOverrideMadeSinceInspectLayersOpened)
{
    const int a = UiResponder_AnswerDialog("sel_layer_inspect");
    const int first = UiResponder_AnswerDialog("change_lyr");
    type(first, kAoiLyrNumNumber, "7");
    UiResponder_Press(first, kAoiLyrNumOk);
    // Two answers for the same dialog are used in turn: this one serves the second press of
    // Override, the one above the first.
    const int second = UiResponder_AnswerDialog("change_lyr");
    type(second, kAoiLyrNumPair, "9");
    UiResponder_Press(second, kAoiLyrNumCancel);
    int32_t between = 0;
    UiResponder_Press(a, kAoiInspectOverride);
    // Reading 7 here shows that the first OK did take effect; without it, the 1 at the end could
    // also come from an override that never arrived.
    UiResponder_Look(a, [&] { between = outputLayer(1)->number; });
    UiResponder_Press(a, kAoiInspectOverride);
    UiResponder_Press(a, kAoiInspectAll);
    UiResponder_Press(a, kAoiInspectOk);
    ASSERT_EQ(AoiDlg_InspectLayers(w, nullptr), 1);
    EXPECT_EQ(between, 7);
    EXPECT_EQ(outputLayer(1)->number, 1) << "also the override of the earlier OK is gone";
    EXPECT_EQ(outputLayer(1)->pair, AoiJob_LayerByIndex(f->ctx.job, 1)->pair);
    EXPECT_EQ(outputLayer(1)->selected, 1);
}

TEST_F(AoiLyrNumTest, TwoLayersChosenUnderOneNumberAreRefusedUntilOneIsLeftOut)
{
    const int a = UiResponder_AnswerDialog("sel_layer_inspect");
    const int o = UiResponder_AnswerDialog("change_lyr");
    type(o, kAoiLyrNumNumber, "2");
    UiResponder_Press(o, kAoiLyrNumOk);
    UiResponder_Press(a, kAoiInspectOverride);
    UiResponder_Press(a, kAoiInspectAll);
    UiResponder_Press(a, kAoiInspectOk); // both layers numbered 2: refused, the dialog stays
    UiResponder_Press(a, kAoiInspectNone);
    // For kLbSetSel the 1 means select and the 0 is the row, as in Win32. The first layer alone
    // stays chosen, so OK passes although both layers still carry the number 2.
    UiResponder_Send(a, kAoiInspectList, kLbSetSel, 1, 0);
    UiResponder_Press(a, kAoiInspectOk);
    ASSERT_EQ(AoiDlg_InspectLayers(w, nullptr), 1);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front(), Msg_GetText(631, 35));
    EXPECT_EQ(outputLayer(1)->selected, 1);
    EXPECT_EQ(outputLayer(2)->selected, 0);
}

} // namespace
