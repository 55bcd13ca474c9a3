// The layer set-up dialog answered headless: its resolution, NC-layer and calibration lists filled
// from the machine description and the design and read back, the number edits' checks, the
// learn-type edit with its two dialogs and the range check, and "Change camtek default settings".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_learndlg.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_services.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/model_services.h"
#include "aoi_out_scene.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"

namespace {

// The scene's station with a resolution table for the panel machine (the default type), the
// material calibrations and two typed learn types; the learn types run to the end of the file.
std::string machineText()
{
    std::string text = kAoiSceneMachine;
    // The order of the keys fixes the list rows used below: MAG_10 is row 0 and MAG_12 row 1, and
    // likewise C0 and C1. The sections go in ahead of an existing one; if that heading were
    // absent, insert would throw.
    text.insert(text.find("[Runtime Parameters]"), "[Resolution LUT Panel]\nMAG_10 = 1.0mil\nMAG_12 = 0.5mil\n"
                                                   "[Material-Calibrations]\nC0 = Copper on FR4\nC1 = Copper on polyimide\n");
    // Gain has two allowed values, its default 25 and the range 10..50, while Lone has just one.
    // The tests use the first as an editable typed value and the second as one that cannot be
    // edited.
    return text + "Gain = [D] 25, 10..50\nLone = [F] 5\n";
}

std::vector<std::string>& shown()
{
    // The list is static so that the message box handler, which captures nothing, can reach it. It
    // outlives a test, so SetUp empties it.
    static std::vector<std::string> texts;
    return texts;
}

std::string& statusText()
{
    static std::string text;
    return text;
}

// The tests drive a real dialog from a script: they queue steps with the responder, then open the
// dialog, which works through them before it returns. What has to be seen while it is open is
// copied out by a Look step.
class AoiLayerDlgTest : public AoiOutScene {
protected:
    void SetUp() override
    {
        AoiOutScene::SetUp();
        shown().clear();
        statusText().clear();
        // Message boxes are recorded and answered with OK at once, so a refused edit does not stop
        // the run and its text can be checked afterwards.
        Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
            shown().push_back(text ? text : "");
            return kIdOk;
        });
        // Answers queued earlier are dropped, since a dialog would otherwise play steps meant for
        // another one.
        UiResponder_Clear();
        // The scene's own context is ended because the dialog works with the flow's context, which
        // is begun below with the extended machine description.
        AoiCtx_End(&ctx);
        ASSERT_TRUE(AoiIni_LoadText(machineText(), "camtek.ini", &machine));
        f = AoiFlow_Of(w);
        ASSERT_TRUE(AoiCtx_Begin(&f->ctx, machine));
        ASSERT_TRUE(AoiJob_NewFromDesign(&f->ctx, w, "board.job"));
        // Points into the flow's job and does not own the set-up; it is valid only until the
        // context is ended in TearDown.
        layer1 = f->ctx.job->layers.head->data;
        // Magnification 12 and calibration C1 are both the second entry of their lists. A list
        // that merely showed its first row would therefore fail the tests.
        layer1->mag = 12;
        AoiStr_Copy(layer1->calib, "C1");
        AoiStr_Copy(layer1->drill, "drill");
        Aoi_Services().showStatus = [](Workspace*, const char* text) { statusText() = text ? text : ""; };
    }
    void TearDown() override
    {
        // The status hook is taken out again and the flow's context ended before the scene is torn
        // down, as the flow was obtained from the scene's workspace.
        Aoi_Services().showStatus = nullptr;
        AoiCtx_End(&f->ctx);
        UiResponder_Clear();
        AoiOutScene::TearDown();
    }
    // The layer set-up of layer 1 run with the steps the test queues on `a`, left with Cancel.
    int run(const std::function<void(int)>& steps, int end = kAoiLayerCancel)
    {
        // The steps are queued before the dialog is opened because AoiDlg_LayerSetup returns only
        // when the dialog has ended. The closing button is pressed last, so it follows whatever
        // the test queued. The result is 0 after Cancel and 1 after OK or the scan area button.
        const int a = UiResponder_AnswerDialog("layer_setup");
        steps(a);
        UiResponder_Press(a, end);
        return AoiDlg_LayerSetup(w, nullptr, 1, 0);
    }
    static std::vector<std::string> entries(UiWindow* d, int id)
    {
        std::vector<std::string> out;
        const auto n = Ui_SendDlgItem(d, id, kCbGetCount, 0, 0);
        for (UiResult i = 0; i < n; i++) {
            // The buffer is cleared for each entry, so a row that returned no text would come out
            // empty instead of repeating the previous one.
            char text[200] = {};
            Ui_SendDlgItem(d, id, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Gives -1 when the list has no selection, which is why the tests start their variables at -2:
    // a Look step that never ran cannot pass for an empty selection.
    static int selected(UiWindow* d, int id) { return static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0)); }
    // A list's entry chosen and the focus leaving it, as the user leaves a drop-down list.
    static void choose(int a, int id, int row)
    {
        UiResponder_Send(a, id, kCbSetCurSel, static_cast<UiWParam>(row), 0);
        // The selection alone is not enough for these tests: the dialog is also told that the list
        // has lost the focus, as it would be when a user moves on.
        UiResponder_Send(a, id, kWmKillFocus, 0, 0);
    }
    static void type(int a, int id, const char* text)
    {
        UiResponder_SetText(a, id, text);
        // The number checks answer to the edit losing the focus, so the text is set first and the
        // focus taken away after it.
        UiResponder_Send(a, id, kWmKillFocus, 0, 0);
    }
    // Compares only with the last message shown. The empty list is tested first because back()
    // must not be called on it.
    static bool wasShown(int number) { return !shown().empty() && shown().back() == Msg_GetText(630, number); }

    AoiFlow* f = nullptr;
    AoiLayerSetup* layer1 = nullptr;
};

TEST_F(AoiLayerDlgTest, ListsShowTheMachineTablesAndTheDesignsNcLayersWithTheSetUpsChoice)
{
    std::vector<std::string> resolutions, ncLayers, calibrations, aligns;
    int resolution = -2, nc = -2, calib = -2, align = -2, rotation = -2, mirror = -2;
    // These values are set before the dialog opens, since it fills its lists from the set-up at
    // that point.
    layer1->pin.method = 4;
    layer1->rotation = kAoiRotMinus90;
    layer1->mirror = kAoiMirY;
    EXPECT_EQ(run([&](int a) {
                  // The lists exist only while the dialog is open, so they are copied into the
                  // test's variables here and checked after it has closed.
                  UiResponder_Look(a, [&] {
                      UiWindow* d = Ui_GetActiveWindow();
                      resolutions = entries(d, kAoiLayerResolution);
                      ncLayers = entries(d, kAoiLayerNcLayer);
                      calibrations = entries(d, kAoiLayerCalib);
                      aligns = entries(d, kAoiLayerAlign);
                      resolution = selected(d, kAoiLayerResolution);
                      nc = selected(d, kAoiLayerNcLayer);
                      calib = selected(d, kAoiLayerCalib);
                      align = selected(d, kAoiLayerAlign);
                      rotation = selected(d, kAoiLayerRotation);
                      mirror = selected(d, kAoiLayerMirror);
                  });
              }),
              0);
    EXPECT_EQ(align, 4) << "the registration pin's alignment method";
    EXPECT_EQ(rotation, 2) << "-90 Rot";
    EXPECT_EQ(mirror, 2) << "Y Mirror";
    EXPECT_EQ(resolutions, (std::vector<std::string> {"1.0mil", "0.5mil"}));
    EXPECT_EQ(resolution, 1) << "the entry whose key is the magnification 12";
    // The entry for no drill layer follows the design's NC layers, so its row depends on their
    // number; with one layer it is row 1.
    EXPECT_EQ(ncLayers, (std::vector<std::string> {"drill", "Not selected"}));
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(calibrations, (std::vector<std::string> {"Copper on FR4", "Copper on polyimide"}));
    EXPECT_EQ(calib, 1);
    // The eleven entries are the numbers 0 to 10, so a row and its alignment method are the same
    // number.
    ASSERT_EQ(aligns.size(), 11u);
    EXPECT_EQ(aligns.front(), "0");
    EXPECT_EQ(aligns.back(), "10");
    EXPECT_EQ(statusText(), Msg_GetText(630, 29)) << "the status line says what the dialog is for";
}

// One row sets the three keys and gives the list row expected for each; -1 stands for no
// selection.
struct NoMatchCase {
    const char* what;
    int32_t mag;
    const char* calib;
    const char* drill;
    int resolution, calibration, nc;
};

class AoiLayerDlgNoMatch : public AoiLayerDlgTest, public ::testing::WithParamInterface<NoMatchCase> {};

TEST_P(AoiLayerDlgNoMatch, AKeyMissingFromItsTableLeavesTheListWithoutSelection)
{
    const NoMatchCase& c = GetParam();
    // The keys replace those from SetUp before the dialog opens, and each list must look up its
    // own: one failing key leaves the other two selections alone.
    layer1->mag = c.mag;
    AoiStr_Copy(layer1->calib, c.calib);
    AoiStr_Copy(layer1->drill, c.drill);
    int resolution = -2, calib = -2, nc = -2;
    run([&](int a) {
        UiResponder_Look(a, [&] {
            UiWindow* d = Ui_GetActiveWindow();
            resolution = selected(d, kAoiLayerResolution);
            calib = selected(d, kAoiLayerCalib);
            nc = selected(d, kAoiLayerNcLayer);
        });
    });
    EXPECT_EQ(resolution, c.resolution) << c.what;
    EXPECT_EQ(calib, c.calibration) << c.what;
    EXPECT_EQ(nc, c.nc) << c.what;
}

// The first row is the control in which all keys are found. The others each break one key: 11 lies
// between two existing magnifications and is not rounded to either, c0 differs from C0 only in
// case, and holes does not fall back to "Not selected".
INSTANTIATE_TEST_SUITE_P(Rows, AoiLayerDlgNoMatch,
                         ::testing::Values(NoMatchCase {"all found", 10, "C0", "Not selected", 0, 0, 1},
                                           NoMatchCase {"magnification 11 has no entry", 11, "C0", "drill", -1, 0, 0},
                                           NoMatchCase {"calibration keys compare exactly", 10, "c0", "drill", 0, -1, 0},
                                           NoMatchCase {"a drill layer not in the design", 10, "C1", "holes", 0, 1, -1}));

TEST_F(AoiLayerDlgTest, DesignWithoutNcLayersOffersNoneWhateverTheDrillText)
{
    // The drill text of the set-up still says "drill", but with its layer no longer NC the list
    // has just the entry "None", and that one is selected.
    drill->type = 0;
    std::vector<std::string> ncLayers;
    int nc = -2;
    run([&](int a) {
        UiResponder_Look(a, [&] {
            ncLayers = entries(Ui_GetActiveWindow(), kAoiLayerNcLayer);
            nc = selected(Ui_GetActiveWindow(), kAoiLayerNcLayer);
        });
    });
    // The scene's layer gets its type back before the checks.
    drill->type = kLayerTypeNc;
    EXPECT_EQ(ncLayers, (std::vector<std::string> {"None"}));
    EXPECT_EQ(nc, 0);
}

TEST_F(AoiLayerDlgTest, ChosenListEntriesReachTheJobOnOkAsKeysAndTexts)
{
    EXPECT_EQ(run(
                  [&](int a) {
                      // The rows differ from what SetUp chose, so each value must change: row 0
                      // turns magnification 12 into 10 and C1 into C0, and row 1 turns "drill"
                      // into "Not selected".
                      choose(a, kAoiLayerResolution, 0);
                      choose(a, kAoiLayerCalib, 0);
                      choose(a, kAoiLayerNcLayer, 1);
                      choose(a, kAoiLayerAlign, 7);
                  },
                  kAoiLayerOk),
              1);
    EXPECT_EQ(layer1->mag, 10) << "the key of 1.0mil";
    EXPECT_STREQ(layer1->calib, "C0");
    EXPECT_STREQ(layer1->drill, "Not selected");
    EXPECT_EQ(layer1->pin.method, 7);
    // OK also marks the set-up as confirmed, which later keeps changed defaults from being applied
    // to it.
    EXPECT_EQ(layer1->confirmed, 1);
}

TEST_F(AoiLayerDlgTest, CancelKeepsTheJobsSetUpAsItWas)
{
    // The same choice reaches the job when the dialog ends with OK; here it is dropped, so edits
    // are held back until then.
    run([&](int a) { choose(a, kAoiLayerResolution, 0); });
    EXPECT_EQ(layer1->mag, 12);
    EXPECT_EQ(layer1->confirmed, 0);
}

struct NumberCase {
    int control;
    const char* text;
    int message; // 0 accepted
};

class AoiLayerDlgNumbers : public AoiLayerDlgTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(AoiLayerDlgNumbers, AnEditRefusesWhatIsNoNumberOfItsKindAndShowsTheOldValue)
{
    const NumberCase& c = GetParam();
    // Known valid values are set first, because a refused edit has to fall back to something that
    // differs from the typed text.
    layer1->thick = 20;
    layer1->etch = 0.5f;
    layer1->xStretch = layer1->yStretch = 1.0f;
    std::string after;
    run([&](int a) {
        type(a, c.control, c.text);
        // This step is queued after the edit, so it reads what the dialog made of the text once
        // its check had run.
        UiResponder_Look(a, [&] {
            char text[64] = {};
            Ui_GetDlgItemText(Ui_GetActiveWindow(), c.control, text, sizeof text);
            after = text;
        });
    });
    if (c.message) {
        EXPECT_TRUE(wasShown(c.message)) << c.text;
        EXPECT_NE(after, c.text);
    } else {
        EXPECT_TRUE(shown().empty()) << c.text;
        // Accepted texts are compared as numbers, since the dialog may write the same value with
        // other digits.
        EXPECT_EQ(AoiText_ToReal(after.c_str()), AoiText_ToReal(c.text)) << c.text;
    }
}

// Etch may be negative but does not take an exponent. The stretches may be zero but not negative,
// with a message of their own for each axis. Thickness is zero or more, and a unit after the
// digits is refused.
INSTANTIATE_TEST_SUITE_P(Rows, AoiLayerDlgNumbers,
                         ::testing::Values(NumberCase {kAoiLayerEtch, "-0.25", 0}, NumberCase {kAoiLayerEtch, "1e3", 8},
                                           NumberCase {kAoiLayerXStretch, "0", 0},
                                           NumberCase {kAoiLayerXStretch, "-0.001", 9},
                                           NumberCase {kAoiLayerYStretch, "-1", 10},
                                           NumberCase {kAoiLayerThick, "0", 0}, NumberCase {kAoiLayerThick, "-1", 11},
                                           NumberCase {kAoiLayerThick, "12mil", 11}));

struct RangeCase {
    const char* range;
    const char* value;
    bool valid;
};

// The range check is a plain function on two texts, so these rows need neither a workspace nor a
// dialog.
class AoiLearnRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AoiLearnRange, ValueChecksAgainstTheRangesBoundsBothIncluded)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(AoiLearnParam_ValueInRange(c.range, c.value), c.valid) << c.range << " / " << c.value;
}

// The bounds act on whole numbers: 50.9 passes an upper bound of 50, while 51 does not. Spaces
// around the dots are accepted, but both bounds must be there. NORANGE accepts any number but not
// an empty value, and only in capitals.
INSTANTIATE_TEST_SUITE_P(Rows, AoiLearnRange,
                         ::testing::Values(RangeCase {"10..50", "9", false}, RangeCase {"10..50", "10", true},
                                           RangeCase {"10..50", "50", true}, RangeCase {"10..50", "51", false},
                                           RangeCase {"10..50", "50.9", true}, RangeCase {"10 .. 50", "30", true},
                                           RangeCase {"10-50", "30", false}, RangeCase {"10..50", "", false},
                                           RangeCase {"10..50", "thirty", false}, RangeCase {"", "30", false},
                                           RangeCase {"NORANGE", "123456", true}, RangeCase {"NORANGE", "", false},
                                           RangeCase {"norange", "1", false}, RangeCase {"-5..5", "-3", true},
                                           RangeCase {"-5..5", "-6", false}, RangeCase {"0..9", "+7", true},
                                           RangeCase {"10..", "10", false}, RangeCase {"..50", "10", false}));

// Double click on a learn line, as the user edits it.
void editLearnRow(int a, int row)
{
    UiResponder_Look(a, [row] {
        UiWindow* d = Ui_GetActiveWindow();
        // The row is selected before the double click is sent, because the notification itself
        // does not say which row was meant.
        Ui_SendDlgItem(d, kAoiLayerLearn, kLbSetCurSel, static_cast<UiWParam>(row), 0);
        // The value dialog opens inside this call and the call returns after it has closed, so a
        // test must queue that dialog's answer before it starts the run.
        Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kAoiLayerLearn, kLbnDblClk), 0);
    });
}

// Works only inside a Look step, while the layer dialog is the active window.
int currentLearnRow() { return static_cast<int>(Ui_SendDlgItem(Ui_GetActiveWindow(), kAoiLayerLearn, kLbGetCurSel, 0, 0)); }

TEST_F(AoiLayerDlgTest, ChoosingALearnValueFromItsListStoresItAndTheLastRowMovesToTheFirst)
{
    // The later row numbers rest on this order: Sens 0, Size 1, Gain 2 and Lone 3.
    ASSERT_EQ(layer1->learn.count, 4) << "Sens, Size, Gain and Lone";
    int after = -2;
    // A type with a list of values opens a different dialog from a typed one, so the answer is
    // queued under this name.
    const int type = UiResponder_AnswerDialog("change_learn_type");
    UiResponder_Send(type, kAoiLearnList, kLbSetCurSel, 1, 0);
    UiResponder_Press(type, kAoiLearnOk);
    run(
        [&](int a) {
            editLearnRow(a, 1); // Size: a listed type
            // A separate step, so the row is read after the value dialog has closed and the
            // selection has moved on.
            UiResponder_Look(a, [&] { after = currentLearnRow(); });
        },
        kAoiLayerOk);
    // Row 1 of the value list is its second entry, Medium; the first is Small, which an unanswered
    // dialog would take.
    EXPECT_STREQ(AoiLayer_FindLearn(layer1, "Size")->value, "Medium");
    EXPECT_EQ(after, 2) << "the row after the edited one";
    // The last row (Lone, typed with one value) cannot be edited; Gain's value is typed in range.
    const int value = UiResponder_AnswerDialog("change_learn_type_edit");
    UiResponder_SetText(value, kAoiLearnValue, "40");
    UiResponder_Press(value, kAoiLearnValueOk);
    run(
        [&](int a) {
            editLearnRow(a, 2);
            UiResponder_Look(a, [&] { after = currentLearnRow(); });
        },
        kAoiLayerOk);
    EXPECT_STREQ(AoiLayer_FindLearn(layer1, "Gain")->value, "40");
    EXPECT_EQ(after, 3);
}

TEST_F(AoiLayerDlgTest, FirstLearnRowOpensItsValueDialogWithTheLastAllowedValueAsRange)
{
    std::string range;
    const int value = UiResponder_AnswerDialog("change_learn_type_edit");
    // The range is read before Cancel is pressed, because the text goes with the dialog.
    UiResponder_Look(value, [&] {
        char text[80] = {};
        Ui_GetDlgItemText(Ui_GetActiveWindow(), kAoiLearnRange, text, sizeof text);
        range = text;
    });
    UiResponder_Press(value, kAoiLearnValueCancel);
    run([&](int a) { editLearnRow(a, 0); });
    EXPECT_EQ(range, "30") << "Sens: a typed learn type of three values";
    EXPECT_STREQ(AoiLayer_FindLearn(layer1, "Sens")->value, "10") << "Cancel keeps the value";
}

TEST_F(AoiLayerDlgTest, TypedLearnTypeWithOneValueIsNotEditedAndAValueOutOfRangeIsRefused)
{
    // No answer for a value dialog is queued here, as the edit must end with the message alone.
    run([&](int a) { editLearnRow(a, 3); });
    EXPECT_TRUE(wasShown(20)) << "Lone has fewer than two allowed values";
    EXPECT_EQ(UiResponder_Pending(), 0);
    const int value = UiResponder_AnswerDialog("change_learn_type_edit");
    std::string range, restored;
    UiResponder_Look(value, [&] {
        char text[80] = {};
        Ui_GetDlgItemText(Ui_GetActiveWindow(), kAoiLearnRange, text, sizeof text);
        range = text;
    });
    UiResponder_SetText(value, kAoiLearnValue, "51");
    // The refused OK leaves the dialog open, so the next step can still read its field and a
    // Cancel is needed to close it.
    UiResponder_Press(value, kAoiLearnValueOk);
    UiResponder_Look(value, [&] {
        char text[80] = {};
        Ui_GetDlgItemText(Ui_GetActiveWindow(), kAoiLearnValue, text, sizeof text);
        restored = text;
    });
    UiResponder_Press(value, kAoiLearnValueCancel);
    run([&](int a) { editLearnRow(a, 2); }, kAoiLayerOk);
    EXPECT_EQ(range, "10..50") << "the definition's last allowed value";
    // The whole list is searched, so the check holds whether or not another message came after the
    // refusal.
    EXPECT_TRUE(std::find(shown().begin(), shown().end(), Msg_GetText(630, 13)) != shown().end());
    EXPECT_EQ(restored, "25") << "the current value back";
    // The layer dialog itself ended with OK, so the unchanged 25 comes from the refused value and
    // not from a dropped set-up.
    EXPECT_STREQ(AoiLayer_FindLearn(layer1, "Gain")->value, "25");
}

TEST_F(AoiLayerDlgTest, SaveDefaultStoresTheTickedValuesAndAppliesThemToUnconfirmedLayers)
{
    AoiLayerSetup* jobLayer = layer1; // the job's own set-up, which Cancel leaves unconfirmed
    layer1->confirmed = 0;
    const int defaults = UiResponder_AnswerDialog("change_default");
    // All boxes are unticked first, and the next two presses tick thickness and calibration, so
    // the etch value typed below must not be stored.
    UiResponder_Press(defaults, kAoiDefNone);
    UiResponder_Press(defaults, kAoiDefThick);
    UiResponder_Press(defaults, kAoiDefCalib);
    UiResponder_Press(defaults, kAoiDefOk);
    run([&](int a) {
        type(a, kAoiLayerThick, "33");
        type(a, kAoiLayerEtch, "0.75");
        choose(a, kAoiLayerCalib, 0);
        // Pressed after the edits, since the defaults are taken from what the dialog holds at that
        // moment.
        UiResponder_Press(a, kAoiLayerSaveDefault);
    });
    EXPECT_EQ(AoiPref_DefThick(), 33);
    EXPECT_EQ(AoiPref_DefCalib(), "C0");
    EXPECT_NE(AoiPref_DefEtch(), 0.75) << "an unticked value is not stored";
    // The layer dialog ended with Cancel, so 33 did not come from its edits: it reached the job
    // through the stored default.
    EXPECT_EQ(jobLayer->thick, 33) << "the unconfirmed set-up takes the defaults";
    EXPECT_STREQ(jobLayer->calib, "C0");
    // Restore removes every key: the built-in defaults apply again, but not to a confirmed layer.
    jobLayer->confirmed = 1;
    const int restore = UiResponder_AnswerDialog("change_default");
    // Restore is followed by OK, so the stored value of 33 is gone afterwards while the confirmed
    // set-up still has it.
    UiResponder_Press(restore, kAoiDefRestore);
    UiResponder_Press(restore, kAoiDefOk);
    run([&](int a) { UiResponder_Press(a, kAoiLayerSaveDefault); });
    EXPECT_NE(AoiPref_DefThick(), 33);
    EXPECT_EQ(jobLayer->thick, 33) << "a confirmed set-up keeps its values";
    // Cancel stores nothing.
    const int cancel = UiResponder_AnswerDialog("change_default");
    UiResponder_Press(cancel, kAoiDefCancel);
    run([&](int a) {
        type(a, kAoiLayerThick, "44");
        UiResponder_Press(a, kAoiLayerSaveDefault);
    });
    EXPECT_NE(AoiPref_DefThick(), 44);
}

TEST_F(AoiLayerDlgTest, ClickOnATickedDefaultBoxLeavesThatValueOut)
{
    const int defaults = UiResponder_AnswerDialog("change_default");
    // One press on a ticked box unticks it, so etch is left out and thickness, which was not
    // touched, is stored.
    UiResponder_Press(defaults, kAoiDefEtch); // every box starts ticked
    UiResponder_Press(defaults, kAoiDefOk);
    run([&](int a) {
        type(a, kAoiLayerThick, "36");
        type(a, kAoiLayerEtch, "0.75");
        UiResponder_Press(a, kAoiLayerSaveDefault);
    });
    EXPECT_EQ(AoiPref_DefThick(), 36);
    EXPECT_NE(AoiPref_DefEtch(), 0.75);
}

TEST_F(AoiLayerDlgTest, HeadlessDefaultsOfTheSmallDialogsStoreTheFirstValueAndEveryDefault)
{
    // Unanswered, "Change Learn Type" takes the first allowed value and "Change camtek default
    // settings" stores every value of the set-up.
    run(
        [&](int a) {
            // Nothing is queued for the two inner dialogs, so the headless defaults close them.
            editLearnRow(a, 1);
            type(a, kAoiLayerThick, "27");
            choose(a, kAoiLayerAlign, 7);
            UiResponder_Press(a, kAoiLayerSaveDefault);
        },
        kAoiLayerOk);
    EXPECT_STREQ(AoiLayer_FindLearn(layer1, "Size")->value, "Small");
    EXPECT_EQ(AoiPref_DefThick(), 27);
    // The default resolution is read for the set-up's machine type and gives the magnification 12
    // from SetUp, which this run did not edit.
    EXPECT_EQ(AoiPref_DefResolution(layer1->machine), 12);
    EXPECT_EQ(AoiPref_DefAlignMethod(), 7) << "the last box is ticked too";
}

// Layers and their states, as the layer bar would show them.
struct ShownCase {
    std::vector<int> states; // of top, drill, spare
    Layer* active;
};

// Adds a third layer and a mixed start: drill shown and active, spare hidden. Restoring must bring
// back each layer's own state, since showing everything would wrongly reveal the spare one.
class AoiLayerDlgShown : public AoiLayerDlgTest {
protected:
    void SetUp() override
    {
        AoiLayerDlgTest::SetUp();
        spare = Layer_GetOrCreate(w->layers, 2);
        Layer_SetState(spare, kLayerHidden);
        Layer_SetState(drill, kLayerShown);
        w->drawAttr->layer = drill;
        // The hook only changes the active layer of the drawing attributes, which is what now()
        // reports.
        Model_Services().activateLayer = [](Workspace* ws, Layer* l) { ws->drawAttr->layer = l; };
    }
    // Returns a snapshot by value, so a state taken while the dialog was open can still be
    // compared after it has closed.
    ShownCase now() const
    {
        return ShownCase {{Layer_GetState(layer), Layer_GetState(drill), Layer_GetState(spare)}, w->drawAttr->layer};
    }
    Layer* spare = nullptr;
};

TEST_F(AoiLayerDlgShown, SetUpsLayerIsShownAloneAndEveryStateComesBackOnCancelAndOk)
{
    // Both ways out run on the same workspace, so the second round also starts from the states
    // that the first one restored.
    for (int end : {kAoiLayerCancel, kAoiLayerOk}) {
        ShownCase during {};
        // The states are taken while the dialog is open, because its end puts them back.
        run([&](int a) { UiResponder_Look(a, [&] { during = now(); }); }, end);
        EXPECT_EQ(during.states, (std::vector<int> {kLayerShown, kLayerHidden, kLayerHidden})) << end;
        EXPECT_EQ(during.active, layer) << "the set-up's layer is made active";
        const ShownCase after = now();
        EXPECT_EQ(after.states, (std::vector<int> {kLayerShown, kLayerShown, kLayerHidden}))
            << "a layer hidden before stays hidden: " << end;
        EXPECT_EQ(after.active, drill);
    }
}

TEST_F(AoiLayerDlgShown, LayerStaysAloneWhileItsScanAreaIsDrawnAndTheSetUpsEndShowsTheOthers)
{
    stationFolders();
    Aoi_RegisterCommands();
    // The flow is marked busy and a command as running, so that the later change of idle to 1
    // shows that the command's end reached the flow.
    f->idle = 0;
    w->command->commandId = 670;
    w->command->done = 0;
    // Leaving through the scan area button ends the dialog but not the set-up: the flow goes on to
    // an interactive state, and the other layers must stay hidden while the area is drawn.
    ASSERT_EQ(run([](int) {}, kAoiLayerScanArea), 1);
    ASSERT_EQ(AoiFlow_State(w), kAoiStateInteractive);
    EXPECT_EQ(now().states, (std::vector<int> {kLayerShown, kLayerHidden, kLayerHidden}));
    // The command is started and ended without any drawing in between, which gives up the set-up
    // and has to restore the layers without the dialog.
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd); // the command ends: the set-up is abandoned
    EXPECT_EQ(f->idle, 1);
    EXPECT_EQ(now().states, (std::vector<int> {kLayerShown, kLayerShown, kLayerHidden}));
    EXPECT_EQ(now().active, drill);
    // The restore must work once and then do nothing, so that a second call cannot disturb the
    // states and the active layer already put back.
    AoiDlg_RestoreLayers(w); // again: nothing
    EXPECT_EQ(now().states, (std::vector<int> {kLayerShown, kLayerShown, kLayerHidden}));
}

} // namespace
