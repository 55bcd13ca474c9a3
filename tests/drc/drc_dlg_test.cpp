// The DRC setup dialog: "Run" writes the working copy back through exactly the rule operations a
// hand-written macro holds, and those lines replayed on the design as it was give the same pass;
// the copy's differences go out in the fixed order; "Cancel" writes nothing; a changed pass asks
// before another is chosen; the error file's path keeps its case.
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
#include "dispatch/mac_journal.h"
#include "drc/drc_dlg.h"
#include "drc/drc_ops.h"
#include "drc/drc_rules_file.h"
#include "drc/err_panel_services.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/drc_pass.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "drc_design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// One recorded operation. The hasText flag keeps a null text apart from an empty one, which the
// string alone cannot do, so that replay can pass null again.
struct DlgOp {
    int32_t op, a[5];
    std::string text;
    bool hasText;
};

// A static list lets the recorder, a plain function without a context argument, reach it. It is
// shared by all the cases and therefore cleared in SetUp.
std::vector<DlgOp>& dlgRecorded()
{
    static std::vector<DlgOp> ops;
    return ops;
}

// The text is copied into the record instead of keeping the pointer. A null is stored as an empty
// string, because building a std::string from a null pointer is undefined.
void dlgRecordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, const char* text)
{
    dlgRecorded().push_back(DlgOp{op, {a1, a2, a3, a4, a5}, text ? text : "", text != nullptr});
}

// Writes the operation number, its five arguments and, if it had a text, that text in quotes, as
// in 11141 0 0 0 0 0 "Renamed".
std::string dlgLine(const DlgOp& o)
{
    std::string s = std::to_string(o.op);
    for (int32_t a : o.a)
        s += " " + std::to_string(a);
    return o.hasText ? s + " \"" + o.text + "\"" : s;
}

// Comparing this whole list with an expected one checks the order too, and that nothing extra went
// out.
std::vector<std::string> dlgLines()
{
    std::vector<std::string> out;
    for (const DlgOp& o : dlgRecorded())
        out.push_back(dlgLine(o));
    return out;
}

// Units in one mil. The dialog's boxes take mils, so a typed 8 becomes 8 * 12700 = 101600 in the
// operation and in the pass.
constexpr int32_t kMilUnits = 12700;

// Records every operation that goes out through the journal while a case runs, so the cases can
// compare the lines as well as the resulting pass.
class DrcDlgTest : public DrcDesignTest {
protected:
    // The base class comes first because the workspace it prepares is used right after. The list
    // is emptied before the recorder is set, so a case sees only its own operations.
    void SetUp() override
    {
        DrcDesignTest::SetUp();
        DrcData_InitSettings(w_);
        dlgRecorded().clear();
        MacJournal journal{};
        journal.recordOp = dlgRecordOp;
        Cmd_MacSetJournal(&journal);
    }
    // The recorder is taken out before the base class tears down the design, so nothing done
    // during that is recorded.
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        DrcDesignTest::TearDown();
    }
    // Gives the design's own pass, so writing through it changes the design. The pointer is not
    // checked, so the id must exist.
    DrcPass& pass(int32_t id) { return *DrcData_FindPass(DrcData_Settings(w_), id); }
    // Runs recorded lines again with interactive switched off, then sets it to 1 whatever it was
    // before. Give it a copy of the recorded list, not the list itself: the recorder is still in
    // place, and an entry added during the loop would invalidate its iterators.
    void replay(const std::vector<DlgOp>& ops)
    {
        w_->interactive = 0;
        for (const DlgOp& o : ops)
            Cmd_RunOp(w_, o.op, o.a[0], o.a[1], o.a[2], o.a[3], o.a[4], o.hasText ? o.text.c_str() : nullptr);
        w_->interactive = 1;
    }
};

TEST_F(DrcDlgTest, RunEmitsTheOperationsOfAHandWrittenMacroAndTheirReplayGivesTheSamePass)
{
    DrcData_CreateDefaultPass(w_);
    // The pass is fitted on a copy and written back before its state is saved. Otherwise changes
    // made by the fitting would show up as extra differences, and the replay would start from
    // another pass.
    DrcPass opened = pass(0);
    DrcData_ValidatePass(w_, &opened);
    pass(0) = opened; // the pass as the dialog finds it, fitted
    const DrcPass before = pass(0);
    // The answers are prepared before the dialog runs and are then played into it. Box 1202 with
    // 1203 and 1204 is the track-to-track check with its value and filter, 1216 with 1217 the
    // minimum pad, 1219 the redundant pads; 1901 is Run.
    const int a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1202, 1);
    UiResponder_SetText(a, 1203, "8");
    UiResponder_SetText(a, 1204, "10 - 20");
    UiResponder_SetCheck(a, 1216, 1);
    UiResponder_SetText(a, 1217, "12.5");
    UiResponder_SetCheck(a, 1219, 1);
    UiResponder_SetText(a, 1103, "/tmp/Drc/Errors.DRC");
    UiResponder_Press(a, 1901);
    ASSERT_EQ(DrcDlg_Run(w_), 1);

    const std::string path = "\"/tmp/Drc/Errors.DRC\"";
    // The lines come in groups, whatever order the boxes were filled in: error file, switches,
    // values, filters, layer slots. The typed 12.5 mil is built in whole numbers, 152400 + 6350 =
    // 158750, and the filter has lost its blanks.
    std::vector<std::string> macro = {
        "10466 0 0 0 0 0 " + path, // drc_seterrorfile@, the path as typed
        "11116 0 1 0 0 0",         // track-track on
        "11121 0 1 0 0 0",         // min pad on
        "11122 0 1 0 0 0",         // redundant pads on
        "11130 0 " + std::to_string(8 * kMilUnits) + " 0 0 0",
        "11135 0 " + std::to_string(12 * kMilUnits + kMilUnits / 2) + " 0 0 0",
        "11142 0 0 0 0 0 \"10-20\"",
        // the pad and copper slots named no layer: the first shown copper layer fills them
        "11152 0 " + std::to_string(f_.top->number) + " -1 0 0",
        "11154 0 " + std::to_string(f_.top->number) + " -1 0 0",
    };
    EXPECT_EQ(dlgLines(), macro);
    EXPECT_EQ(DrcData_Settings(w_)->errorFile, "/tmp/Drc/Errors.DRC") << "the path keeps its case";

    // Both the finished pass and the recorded lines are copied before the old pass is put back,
    // since the replay has to rebuild the one from the other. The two checks after the comparison
    // show that the pass really changed, so equality is not won by doing nothing.
    const DrcPass after = pass(0);
    const std::vector<DlgOp> ops = dlgRecorded();
    pass(0) = before;
    replay(ops);
    EXPECT_TRUE(DrcPass_Equal(pass(0), after)) << "the macro's lines make the dialog's pass";
    EXPECT_TRUE(DrcData_CheckOn(&after, kDrcTrackToTrack));
    EXPECT_EQ(after.filters[kDrcFilterT2T], "10-20");
}

TEST_F(DrcDlgTest, CancelWritesNothingAndSaveWritesWithoutRunning)
{
    DrcData_CreateDefaultPass(w_);
    int a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1202, 1);
    UiResponder_Press(a, 1903);
    EXPECT_EQ(DrcDlg_Run(w_), 0);
    EXPECT_FALSE(DrcData_CheckOn(&pass(0), kDrcTrackToTrack));
    // Other operations may have been recorded, so the list need not be empty; what must not appear
    // is the switch for the box that was ticked.
    for (const DlgOp& o : dlgRecorded())
        EXPECT_NE(o.op, 11116) << dlgLine(o);
    dlgRecorded().clear();
    a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1202, 1);
    // Saving returns 0 just as cancelling does. The result only says whether a run was asked for,
    // so the test looks at the pass to tell the two apart.
    UiResponder_Press(a, 1902);
    EXPECT_EQ(DrcDlg_Run(w_), 0);
    EXPECT_TRUE(DrcData_CheckOn(&pass(0), kDrcTrackToTrack));
}

TEST_F(DrcDlgTest, DeletingTheOldErrorFileRunsItsOperationWithThePath)
{
    DrcData_CreateDefaultPass(w_);
    const int a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1102, 1);
    UiResponder_SetCheck(a, 1101, 1);
    UiResponder_SetText(a, 1103, "/tmp/drc_dlg_none/Old.drc");
    UiResponder_Press(a, 1901);
    DrcDlg_Run(w_);
    const std::vector<std::string> got = dlgLines();
    // Stops the case before the first two entries are read. The order matters: the path is set
    // first, and the deletion then names the same path.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "10466 0 0 0 0 0 \"/tmp/drc_dlg_none/Old.drc\"");
    EXPECT_EQ(got[1], "10467 0 0 0 0 0 \"/tmp/drc_dlg_none/Old.drc\"");
    EXPECT_EQ(DrcData_Settings(w_)->deleteAll, 1);
    EXPECT_EQ(DrcData_Settings(w_)->deleteFile, 1);
}

TEST_F(DrcDlgTest, OpeningWithoutAPassMakesDefault)
{
    // No button is prepared and no pass was created beforehand, so the pass found afterwards comes
    // from opening the dialog.
    UiResponder_AnswerDialog("DRC_DLG");
    DrcDlg_Run(w_);
    ASSERT_EQ(DrcData_Settings(w_)->passes.size(), 1u);
    EXPECT_EQ(pass(0).name, "DEFAULT");
}

TEST_F(DrcDlgTest, ApplyWritesEachDifferenceInTheFixedOrder)
{
    DrcData_CreateDefaultPass(w_);
    // A reference to the design's own pass. Its layer list is replaced by two known entries, so
    // that below one can be removed, one kept and one added.
    DrcPass& real = pass(0);
    real.layers.clear();
    DrcPass_AddLayerRef(&real, DrcRef_Layer(f_.top->number));
    DrcPass_AddLayerRef(&real, DrcRef_Type(0, 0));
    DrcPass copy = real;
    // The fields are changed in a mixed order to show that the order of the output does not depend
    // on it.
    DrcData_SwitchCheck(&copy, kDrcPadsWithoutDrills, 1);
    DrcData_SwitchCheck(&copy, kDrcDrillsWithoutPads, 1);
    DrcData_SwitchCheck(&copy, kDrcUnplatedToCopper, 1);
    copy.values[kDrcUnplatedToCopper] = 77;
    copy.values[kDrcTrackToTrack] = 55;
    copy.name = "Renamed";
    copy.filters[kDrcFilterArDrill] = "1-3";
    copy.entries[kDrcSpacingCopper] = DrcRef_Layer(f_.bottom->number);
    copy.entries[kDrcDrill2MaskDrill] = DrcRef_Type(21, 1);
    DrcPass_RemoveLayerRef(&copy, DrcRef_Layer(f_.top->number));
    DrcPass_AddLayerRef(&copy, DrcRef_Layer(f_.inner->number));
    const DrcPass wanted = copy;
    EXPECT_EQ(DrcDlg_ApplyCopy(w_, nullptr, copy, false), 1);
    const std::string b = std::to_string(f_.bottom->number), t = std::to_string(f_.top->number),
                      i = std::to_string(f_.inner->number);
    // Switches come first, with 11128 before 11127, then values, name, filters, the two slots and
    // the layer list, where the removal precedes the addition. The entry that was kept gives no
    // line. The values 55 and 77 are already in model units and go out unchanged.
    EXPECT_EQ(dlgLines(), (std::vector<std::string>{
                           "11128 0 1 0 0 0", "11127 0 1 0 0 0", "11173 0 1 0 0 0", "11130 0 55 0 0 0",
                           "11174 0 77 0 0 0", "11141 0 0 0 0 0 \"Renamed\"", "11148 0 0 0 0 0 \"1-3\"",
                           "11149 0 -1 21 1 0", "11154 0 " + b + " -1 0 0", "11155 0 " + t + " -1 0 0",
                           "11156 0 " + i + " -1 0 0"}));
    EXPECT_TRUE(DrcPass_Equal(pass(0), wanted));
    dlgRecorded().clear();
    EXPECT_EQ(DrcDlg_ApplyCopy(w_, nullptr, copy, false), 0) << "nothing differs now";
    EXPECT_TRUE(dlgRecorded().empty());
    // The pass to compare with is found by the copy's id, so an unknown id writes nothing and
    // returns 0.
    copy.id = 5;
    EXPECT_EQ(DrcDlg_ApplyCopy(w_, nullptr, copy, false), 0) << "no pass with that id";
}

TEST_F(DrcDlgTest, EachFieldGoesOutByItsOwnOperation)
{
    DrcData_CreateDefaultPass(w_);
    const struct {
        int bit;
        int32_t switchOp, valueOp; // 0: the check has no value
    } rows[] = {
        {kDrcTrackToTrack, 11116, 11130}, {kDrcTrackToPad, 11117, 11131},     {kDrcPadToPad, 11118, 11132},
        {kDrcOutline, 11119, 11133},      {kDrcMinTrack, 11120, 11134},       {kDrcMinPad, 11121, 11135},
        {kDrcRedundantPad, 11122, 0},     {kDrcPadMaskTop, 11123, 11136},     {kDrcPadMaskBottom, 11124, 11137},
        {kDrcDrillMask, 11125, 11138},    {kDrcDrillPad, 11126, 11139},       {kDrcDrillsWithoutPads, 11128, 0},
        {kDrcPadsWithoutDrills, 11127, 0}, {kDrcDrillsToCopper, 11129, 11140}, {kDrcUnplatedToCopper, 11173, 11174},
    };
    for (const auto& r : rows) {
        // Each round starts from the pass as the earlier rows left it, so just the field of this
        // row differs. This relies on the check being off beforehand: one that was already on
        // would give no switch line.
        DrcPass copy = pass(0);
        DrcData_SwitchCheck(&copy, r.bit, 1);
        if (r.valueOp)
            copy.values[r.bit] = 4321;
        dlgRecorded().clear();
        DrcDlg_ApplyCopy(w_, nullptr, copy, false);
        std::vector<std::string> want = {std::to_string(r.switchOp) + " 0 1 0 0 0"};
        if (r.valueOp)
            want.push_back(std::to_string(r.valueOp) + " 0 4321 0 0 0");
        EXPECT_EQ(dlgLines(), want) << r.bit;
    }
    const int filters[] = {kDrcFilterT2T,    kDrcFilterT2P,     kDrcFilterP2P,    kDrcFilterMinTrk,
                           kDrcFilterMinPad, kDrcFilterArDcode, kDrcFilterArDrill};
    // The filter operations are numbered in a row from 11142, so the array above must keep that
    // order: entry 6, the drill filter, has to go out as 11148.
    for (int i = 0; i < 7; ++i) {
        DrcPass copy = pass(0);
        copy.filters[filters[i]] = "7";
        dlgRecorded().clear();
        DrcDlg_ApplyCopy(w_, nullptr, copy, false);
        EXPECT_EQ(dlgLines(), std::vector<std::string>{std::to_string(11142 + i) + " 0 0 0 0 0 \"7\""}) << i;
    }
}

TEST_F(DrcDlgTest, FilterBoxesLoseTheirBlanksAndKeepSeventyNineCharacters)
{
    DrcData_CreateDefaultPass(w_);
    // Longer than a filter may be: of the 100 characters the first 79 are kept. In the other box
    // the blanks go from the middle as well as from the ends.
    const std::string longFilter(100, '9');
    const int a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1213, 1);
    UiResponder_SetText(a, 1215, " 1 - 4 ");
    UiResponder_SetCheck(a, 1216, 1);
    UiResponder_SetText(a, 1218, longFilter.c_str());
    UiResponder_Press(a, 1902);
    DrcDlg_Run(w_);
    EXPECT_EQ(pass(0).filters[kDrcFilterMinTrk], "1-4");
    EXPECT_EQ(pass(0).filters[kDrcFilterMinPad], longFilter.substr(0, 79));
}

TEST_F(DrcDlgTest, AskingFirstKeepsTheRealPassUnlessYes)
{
    DrcData_CreateDefaultPass(w_);
    DrcPass copy = pass(0);
    copy.values[kDrcPadToPad] = 99;
    // With the last argument true, a message box is asked first. No returns 0 and leaves the pass
    // alone; Yes, given for the same unchanged copy, writes it and returns 1.
    UiResponder_AnswerBox("*", kIdNo);
    EXPECT_EQ(DrcDlg_ApplyCopy(w_, nullptr, copy, true), 0);
    EXPECT_NE(pass(0).values[kDrcPadToPad], 99);
    UiResponder_AnswerBox("*", kIdYes);
    EXPECT_EQ(DrcDlg_ApplyCopy(w_, nullptr, copy, true), 1);
    EXPECT_EQ(pass(0).values[kDrcPadToPad], 99);
}

TEST_F(DrcDlgTest, AddingAPassRunsTheNamedOperationAndSwitchesToIt)
{
    DrcData_CreateDefaultPass(w_);
    const int a = UiResponder_AnswerDialog("DRC_DLG");
    // The answers for the inner dialog must be ready before the outer one runs, because button
    // 1004 opens it from within. The steps on the outer dialog are played in order, so the box
    // ticked after 1004 belongs to the new pass, which has id 1.
    const int name = UiResponder_AnswerDialog("DRC_ADDPASS_DLG");
    UiResponder_SetText(name, 2001, "Fine");
    UiResponder_Press(name, 2002);
    UiResponder_Press(a, 1004);
    UiResponder_SetCheck(a, 1208, 1);
    UiResponder_Press(a, 1902);
    DrcDlg_Run(w_);
    ASSERT_EQ(DrcData_Settings(w_)->passes.size(), 2u);
    EXPECT_EQ(pass(1).name, "Fine");
    EXPECT_TRUE(DrcData_CheckOn(&pass(1), kDrcPadToPad)) << "the copy is the new pass";
    EXPECT_FALSE(DrcData_CheckOn(&pass(0), kDrcPadToPad));
    ASSERT_FALSE(dlgRecorded().empty());
    EXPECT_EQ(dlgLine(dlgRecorded()[0]), "11159 0 0 0 0 0 \"Fine\"");
}

TEST_F(DrcDlgTest, LayerTextsReadBack)
{
    // A reference turned into text and back must be the same one. The opening bracket sets a layer
    // type apart from a layer's text, and an empty text gives an empty reference.
    char t[128];
    DrcDlg_RefText(w_, DrcRef_Layer(f_.top->number), t, sizeof t);
    EXPECT_EQ(DrcDlg_RefOfText(w_, t), DrcRef_Layer(f_.top->number)) << t;
    DrcDlg_RefText(w_, DrcRef_Type(0, 0), t, sizeof t);
    EXPECT_EQ(t[0], '[') << t;
    EXPECT_EQ(DrcDlg_RefOfText(w_, t), DrcRef_Type(0, 0));
    EXPECT_TRUE(DrcRef_IsEmpty(DrcDlg_RefOfText(w_, "")));
    DrcDlg_RefText(w_, DrcRef_Layer(999), t, sizeof t);
    EXPECT_STREQ(t, "") << "a layer that is gone";
}

// The three file buttons ask through the DRC data file type's dialog, with their modes: "Save DRC
// File" asks before replacing (1), "Browse" does not (2), "Load DRC File" opens (0); the saved
// file goes to the chosen path, the browsed path into the error file box, and the loaded rules
// into the pass.
TEST_F(DrcDlgTest, FileButtonsAskThroughTheDrcDataFileType)
{
    struct Asked {
        int fileType, mode;
        bool owned;
    };
    // Static because the function set below has no captures and can reach only such variables.
    // They outlive the case, so the list is cleared first.
    static std::vector<Asked> asked;
    static std::string answer;
    asked.clear();
    // The earlier entry is kept together with whether it counted as provided, as both are needed
    // to put the service back at the end.
    const SvcEntry::AnyFn saved = ErrPanel_Services().fileDialog.held();
    const bool wasProvided = ErrPanel_Services().fileDialog.provided();
    ErrPanel_Services().fileDialog = [](Workspace*, UiWindow* owner, int fileType, int mode) -> std::string {
        asked.push_back(Asked{fileType, mode, owner != nullptr});
        return answer;
    };
    DrcData_CreateDefaultPass(w_);
    TempDir dir;
    const std::string rules = dir.file("Board Rules.chk");
    answer = rules;
    int a = UiResponder_AnswerDialog("DRC_DLG");
    UiResponder_SetCheck(a, 1202, 1);
    UiResponder_SetText(a, 1203, "9");
    // The rules file is written while the dialog is open and from its working copy. Cancelling
    // afterwards leaves the design without the 9 mil rule, but the file has it.
    UiResponder_Press(a, 1002);
    UiResponder_Press(a, 1104);
    UiResponder_Press(a, 1903);
    EXPECT_EQ(DrcDlg_Run(w_), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].fileType, 1004);
    EXPECT_EQ(asked[0].mode, 1) << "save asks before a file is replaced";
    EXPECT_EQ(asked[1].mode, 2) << "browse does not";
    EXPECT_TRUE(asked[0].owned && asked[1].owned) << "over the dialog";
    DrcPass read = DrcPass_New();
    ASSERT_EQ(DrcRules_Read(w_, rules.c_str(), &read), kDrcRulesOk);
    EXPECT_TRUE(DrcData_CheckOn(&read, kDrcTrackToTrack));
    EXPECT_EQ(read.values[kDrcTrackToTrack], 9 * kMilUnits);

    // Cancelled: nothing is loaded; chosen: the file's rules fill the copy, which Save keeps.
    DrcData_SwitchCheck(&pass(0), kDrcTrackToTrack, 0);
    // The empty answer, a cancelled file dialog, has to come first: the second round turns the
    // check on in the design, and the first expects it still off.
    for (const std::string& chosen : {std::string(), rules}) {
        answer = chosen;
        // Drops what the round before left in the responder, so each round plays only its own
        // presses.
        UiResponder_Clear();
        a = UiResponder_AnswerDialog("DRC_DLG");
        UiResponder_Press(a, 1001);
        UiResponder_Press(a, 1902);
        EXPECT_EQ(DrcDlg_Run(w_), 0);
        EXPECT_EQ(asked.back().mode, 0);
        EXPECT_EQ(DrcData_CheckOn(&pass(0), kDrcTrackToTrack), !chosen.empty());
        const std::string unread = Msg_GetText(359, 9), format = Msg_GetText(359, 10);
        for (const std::string& box : UiResponder_Boxes()) {
            // The catalogue text has a place to be filled in, so only the part before its percent
            // sign can be looked for in a box.
            EXPECT_EQ(box.find(unread.substr(0, unread.find('%'))), std::string::npos) << "no file was read: " << box;
            EXPECT_EQ(box.find(format), std::string::npos) << "no file was read: " << box;
        }
    }
    EXPECT_TRUE(DrcData_CheckOn(&pass(0), kDrcTrackToTrack));
    EXPECT_EQ(pass(0).values[kDrcTrackToTrack], 9 * kMilUnits);
    ErrPanel_Services().fileDialog.hold(saved, wasProvided); // later cases see no dialog again
}

} // namespace
