// The job-file dialog answered headless: the chosen name and the mode kept for the set-up flow.
#include <gtest/gtest.h>

#include <fstream>

#include "aoi/aoi_jobdlg.h"
#include "aoi/aoi_pref.h"
#include "aoi_env.h"
#include "dialogs/dlg_file.h"
#include "model/workspace.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/temp_dir.h"

namespace {

// The temporary folder is stored as the preferred job folder and the workspace has a design open,
// so the dialog gets both its folder and its proposed name without a user.
class AoiJobDlgTest : public AoiTest {
protected:
    void SetUp() override
    {
        AoiTest::SetUp();
        Pref_WriteString(kAoiPrefSection, "camtek_jobsetup_dir", dir.path().c_str());
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        snprintf(w->fileNames[w->editorMode], sizeof w->fileNames[0], "%s", "/data/board.cam");
    }
    void TearDown() override
    {
        // Dropping the queued answers keeps a leftover one from reaching a later test.
        Ws_Destroy(w);
        UiResponder_Clear();
        AoiTest::TearDown();
    }
    // Queues one answer before the dialog runs, so it must come ahead of the AoiJobDlg_Run it is
    // meant for, once for each run.
    static void answer(const char* name, int button = kIdOk)
    {
        const int a = UiResponder_AnswerDialog("FILE_DLG");
        UiResponder_SetText(a, kFileName, name);
        UiResponder_Press(a, button);
    }
    TempDir dir;
    Workspace* w = nullptr;
};

TEST_F(AoiJobDlgTest, CreatingAddsTheExtensionInTheJobSetUpFolder)
{
    AoiJobDlg d;
    EXPECT_EQ(AoiJobDlg_ProposedName(w), "board");
    // The chooser proposes the design's base name: OK alone takes it.
    UiResponder_Press(UiResponder_AnswerDialog("FILE_DLG"), kIdOk);
    ASSERT_EQ(AoiJobDlg_Run(&d, w, nullptr, kAoiJobCreate), 1);
    // The chosen name is bare, while the path joins it to the folder from the preference.
    EXPECT_STREQ(d.chosen, "board.job");
    EXPECT_EQ(d.path, dir.file("board.job"));
    EXPECT_EQ(d.mode, kAoiJobCreate);
}

TEST_F(AoiJobDlgTest, OpeningWantsAnExistingJobAndTheModeIsKept)
{
    std::ofstream(dir.file("panel7.job")) << "CAMTEK JOB FILE\n";
    // One dialog record serves all three runs, because the mode left by the first is what the
    // later ones must keep.
    AoiJobDlg d;
    answer("panel7.job");
    ASSERT_EQ(AoiJobDlg_Run(&d, w, nullptr, kAoiJobOpen), 1);
    EXPECT_STREQ(d.chosen, "panel7.job");
    answer("panel7.job");
    ASSERT_EQ(AoiJobDlg_Run(&d, w, nullptr, 2), 1); // another choice keeps "Open a job"
    EXPECT_EQ(d.mode, kAoiJobOpen);
    answer("panel7.job", kIdCancel);
    EXPECT_EQ(AoiJobDlg_Run(&d, w, nullptr, 2), 0);
    // Cancelling empties the name that the accepted run before it had left.
    EXPECT_STREQ(d.chosen, "");
}

TEST_F(AoiJobDlgTest, DesignNameWithoutADotProposesNothing)
{
    // The only dot is in the folder's name, which must not count as the start of an extension.
    snprintf(w->fileNames[w->editorMode], sizeof w->fileNames[0], "%s", "/data.d/board");
    EXPECT_EQ(AoiJobDlg_ProposedName(w), "");
}

} // namespace
