// The Part To Part Spacing dialog, answered headless: edits stay in its copy until Run or Close
// hand them back through the macro operations; Cancel drops them; Load and Save go through the
// file chooser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "dialogs/dlg_file.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "drc/err_panel_services.h"
#include "model/part_def.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "reports/p2p_dialog.h"
#include "reports/p2p_module.h"
#include "reports/p2p_rules.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

using Lines = std::vector<std::string>;

Lines& journal()
{
    static Lines lines;
    return lines;
}

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t, int32_t, int32_t, const char* text)
{
    std::string line = std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2);
    if (text)
        line += std::string(" ") + text;
    journal().push_back(line);
}

class P2pDialog : public testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        w_->settings->unit = kUnitsMil;
        r0805_ = Part_Add(P2p_DesignParts(w_), "R0805");
        Part_Add(P2p_DesignParts(w_), "SOIC8");
        list_ = P2p_DesignList(w_);
        UiResponder_Clear();
        Cmd_ResetHandlers();
        P2p_RegisterModule();
        journal().clear();
        MacJournal j{};
        j.recordOp = recordOp;
        Cmd_MacSetJournal(&j);
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        UiResponder_Clear();
        Ws_Destroy(w_);
        Msg_CloseCatalog();
    }
    std::vector<int32_t> ids() const
    {
        std::vector<int32_t> out;
        for (const DrcP2PCheck* c = list_->first; c; c = c->next)
            out.push_back(c->id);
        return out;
    }
    int answer() { return UiResponder_AnswerDialog("DRC_FP_DLG"); }
    void chooseFile(const std::string& path)
    {
        const int f = UiResponder_AnswerDialog("FILE_DLG");
        UiResponder_SetText(f, kFileName, path.c_str());
        UiResponder_Press(f, kIdOk);
    }

    Workspace* w_ = nullptr;
    PartDef* r0805_ = nullptr;
    P2pList* list_ = nullptr;
    TempDir dir_;
};

// Delete the first check, edit the second (kind, part 1's angles, part 2, a refused and a good
// clearance), add a third, Close: the operations say exactly what changed, in their order.
TEST_F(P2pDialog, CloseHandsTheChangesBackThroughTheOperations)
{
    P2p_New(list_);
    P2p_New(list_);
    const int a = answer();
    UiResponder_Press(a, kP2pDlgDelete);             // check 1; check 2 is selected next
    UiResponder_Press(a, kP2pDlgKind + 3);           // pad to outline
    UiResponder_SetCheck(a, kP2pDlgPart1 + 2, 1);    // specific angles: all four
    UiResponder_SetCheck(a, kP2pDlgPart1 + 4, 0);    // not 90
    UiResponder_Send(a, kP2pDlgPart2, kWmKeyDown, kVkDown, 0); // the first part after "All Parts"
    UiResponder_SetText(a, kP2pDlgClearance, "0");
    UiResponder_Send(a, kP2pDlgClearance, kWmKillFocus, 0, 0);
    UiResponder_SetText(a, kP2pDlgClearance, "20");
    UiResponder_Send(a, kP2pDlgClearance, kWmKillFocus, 0, 0);
    UiResponder_Press(a, kP2pDlgAdd);
    UiResponder_Press(a, kP2pDlgClose);
    EXPECT_EQ(P2p_Dialog(w_), 0);

    const Lines expected = {"10994 1 0",
                            "10988 2 3",          "10990 2 0 R0805",    "10991 2 13",         "10993 2 254000",
                            "10987 3 0",          "10988 3 0",          "10989 3 0 All",      "10990 3 0 All",
                            "10991 3 0",          "10992 3 0",          "10993 3 127000"};
    EXPECT_EQ(journal(), expected);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 3}));
    const DrcP2PCheck* c = P2p_Find(list_, 2);
    EXPECT_EQ(P2p_RecordLine(c), "2:  All ( 0|180|270 ) <-> R0805 ( ANY )  P2O - 254000");
    EXPECT_EQ(UiResponder_Boxes(), (Lines{"[Part To Part Spacing] The clearance must be greater than 0."}));
}

TEST_F(P2pDialog, CancelLeavesTheDesignsChecksAsTheyWere)
{
    P2p_New(list_);
    const int a = answer();
    UiResponder_Press(a, kP2pDlgKind + 1);
    UiResponder_Press(a, kP2pDlgAdd);
    UiResponder_Press(a, kP2pDlgCancel);
    EXPECT_EQ(P2p_Dialog(w_), kIdCancel);
    EXPECT_TRUE(journal().empty());
    ASSERT_EQ(ids(), std::vector<int32_t>{1});
    EXPECT_EQ(list_->first->kind, 0);
}

// Run applies the copy and then checks the design (nothing placed: no message).
TEST_F(P2pDialog, RunAppliesAndChecks)
{
    const int a = answer();
    UiResponder_Press(a, kP2pDlgAdd);
    UiResponder_Press(a, kP2pDlgKind + 2);
    UiResponder_Press(a, kP2pDlgRun);
    EXPECT_EQ(P2p_Dialog(w_), kIdOk);
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().front(), "10987 1 0");
    EXPECT_EQ(journal().back(), "10997 0 0");
    ASSERT_EQ(ids(), std::vector<int32_t>{1});
    EXPECT_EQ(list_->first->kind, 2);
}

// With no check the controls show the defaults and are disabled; the command runs the dialog.
TEST_F(P2pDialog, AnEmptyListDisablesTheControlsAndTheCommandOpensIt)
{
    const int a = answer();
    UiResponder_Press(a, kP2pDlgKind + 3); // disabled: changes nothing
    UiResponder_Press(a, kP2pDlgClose);
    Cmd_Start(w_, kP2pDlgCommand);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the command showed the dialog";
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(list_->count, 0);
}

// Save writes the copy to a ".p2p" file; Load replaces the copy's checks from it, so after a
// Delete and a Load nothing has changed.
TEST_F(P2pDialog, SaveAndLoadGoThroughTheFileChooser)
{
    DrcP2PCheck* c = P2p_New(list_);
    c->kind = 1;
    c->part1 = r0805_;
    const std::string path = dir_.file("rules");
    const int a = answer();
    UiResponder_Press(a, kP2pDlgSave);
    chooseFile(path);
    UiResponder_Press(a, kP2pDlgDelete);
    UiResponder_Press(a, kP2pDlgLoad);
    chooseFile(path + ".p2p");
    UiResponder_Press(a, kP2pDlgClose);
    EXPECT_EQ(P2p_Dialog(w_), 0);
    EXPECT_TRUE(Path_Exists((path + ".p2p").c_str())) << "the extension was added";
    EXPECT_TRUE(journal().empty()) << "the loaded check equals the design's";
    ASSERT_EQ(ids(), std::vector<int32_t>{1});
    EXPECT_EQ(P2p_RecordLine(list_->first), "1:  R0805 ( ANY ) <-> All ( ANY )  P2P - 127000");
}

// With the file types, Save and Load ask the part-to-part type's dialog (1044) over the box, save
// asking before a file is replaced; a cancelled load changes nothing.
TEST_F(P2pDialog, SaveAndLoadAskThePartToPartFileType)
{
    static std::vector<std::pair<int, int>> asked;
    static std::string chosen;
    asked.clear();
    const SvcEntry::AnyFn saved = ErrPanel_Services().fileDialog.held();
    const bool wasProvided = ErrPanel_Services().fileDialog.provided();
    ErrPanel_Services().fileDialog = [](Workspace*, UiWindow* owner, int fileType, int mode) -> std::string {
        asked.emplace_back(owner ? fileType : -1, mode);
        return chosen;
    };
    DrcP2PCheck* c = P2p_New(list_);
    c->kind = 1;
    c->part1 = r0805_;
    chosen = dir_.file("typed.p2p");
    int a = answer();
    UiResponder_Press(a, kP2pDlgSave);
    UiResponder_Press(a, kP2pDlgDelete);
    UiResponder_Press(a, kP2pDlgLoad);
    UiResponder_Press(a, kP2pDlgClose);
    EXPECT_EQ(P2p_Dialog(w_), 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1044, kUiFileSave}, {1044, kUiFileOpen}}));
    EXPECT_TRUE(Path_Exists(chosen.c_str()));
    EXPECT_EQ(ids(), std::vector<int32_t>{1}) << "the saved check came back";
    chosen.clear();
    a = answer();
    UiResponder_Press(a, kP2pDlgDelete);
    UiResponder_Press(a, kP2pDlgLoad);
    UiResponder_Press(a, kP2pDlgClose);
    EXPECT_EQ(P2p_Dialog(w_), 0);
    EXPECT_TRUE(ids().empty()) << "nothing loaded after a cancel";
    ErrPanel_Services().fileDialog.hold(saved, wasProvided); // later cases see no dialog again
}

} // namespace
