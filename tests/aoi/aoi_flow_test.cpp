// The AOI job set-up run headless: the start checks, a new job through its dialogs (answered as
// a user would), the output step announcing the layers to a fake server, the board set-up, the
// exit choices, and the batch operation on a job file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aoi/aoi_batch.h"
#include "aoi/aoi_dlg.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_netdlg.h"
#include "dialogs/dlg_support.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "model/geom_box.h"
#include "model/steprpt.h"
#include "aoi_fake_server.h"
#include "aoi_out_scene.h"
#include "dialogs/dlg_file.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/text_file.h"

namespace {

namespace fs = std::filesystem;

// Texts of the message boxes in the order they came. The list is static because the backend
// captures nothing, and it lives on between tests, so SetUp empties it.
std::vector<std::string>& boxTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

// Paths the flow asked to save the design under. Nothing is written to them, so a board "saved" in
// these tests does not exist on disk until a test creates it.
std::vector<std::string>& saved()
{
    static std::vector<std::string> paths;
    return paths;
}

// Runs the whole set-up without a user. Message boxes are recorded and answered with OK, saving a
// design is only noted, and dialogs take the answers queued beforehand with UiResponder or else
// their defaults. Results are then read from the job file, the log, the flag files and the flow
// itself.
class AoiFlowTest : public AoiOutScene {
protected:
    void SetUp() override
    {
        AoiOutScene::SetUp();
        Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
            boxTexts().push_back(text ? text : "");
            return kIdOk;
        });
        boxTexts().clear();
        saved().clear();
        UiResponder_Clear();
        stationFolders();
        Aoi_Services().saveDesign = [](Workspace*, const char* path) {
            saved().push_back(path);
            return 1;
        };
        AoiCtx_End(&ctx); // the flow makes its own
        Aoi_RegisterOps();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        // Only saveDesign is put back here. A test that sets openDesign or grayMenus has to reset
        // it before it ends, because the services are shared by the tests that follow.
        Aoi_Services().saveDesign = nullptr;
        unlink(AoiIni_DefaultPath().c_str());
        AoiOutScene::TearDown();
    }
    // The dialogs open and close inside this call, so their answers must be queued before it. It
    // returns when the set-up has ended or has handed over to a drawing mode; existing is 0 for a
    // new job and 1 for one on disk.
    void start(int32_t existing = 0) { AoiFlow_SetupLoop(w, 0, 0, kCmdEventStart, existing); }
    // Queues one answer for the next file chooser, so each run that opens it needs its own call. A
    // new job named "board" ends up as board.job.
    static void answerJobFile(const char* name)
    {
        const int a = UiResponder_AnswerDialog("FILE_DLG");
        UiResponder_SetText(a, kFileName, name);
        UiResponder_Press(a, kIdOk);
    }
    std::string jobPath() const { return out.file("camtek_jobsetup_dir/board.job"); }
};

// Only the file name is answered. The other dialogs run on their defaults, which close the set-up
// and save both the job and the design.
TEST_F(AoiFlowTest, NewJobClosedAndSavedWritesTheJobFileAndEndsTheCommand)
{
    answerJobFile("board");
    start();
    ASSERT_TRUE(AoiJobFile_IsJobFile(jobPath()));
    ASSERT_EQ(saved().size(), 1u);
    AoiFlow* f = AoiFlow_Of(w);
    // The design is saved in the PCB folder under the job's name, so "board" gives board.pcb. The
    // chooser's path can still be read here, while the job itself is already freed.
    EXPECT_EQ(saved()[0], f->jobDlg.path.empty() ? "" : std::string(AoiPref_PcbDir() + "/board.pcb"));
    EXPECT_EQ(f->idle, 1);
    EXPECT_EQ(AoiFlow_State(w), kAoiStateDialogs);
    EXPECT_EQ(f->ctx.job, nullptr) << "the set-up's job is freed at the end";
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(AoiFlowTest, MenuCommandsStartTheSetUpOnTheCommandRoad)
{
    Aoi_RegisterCommands();
    answerJobFile("board");
    Cmd_Start(w, 670);
    EXPECT_TRUE(AoiJobFile_IsJobFile(jobPath())) << "New Machine Job made and saved the job";
    // Older Machine Job opens the job chooser on the job set-up folder in its open mode.
    answerJobFile("board.job");
    // Saving was only noted in the first run, so there is no board file for this job to open. The
    // test therefore looks just at how the chooser was opened and at the existing flag.
    Cmd_Start(w, 680);
    EXPECT_EQ(AoiFlow_Of(w)->jobDlg.mode, kAoiJobOpen);
    EXPECT_EQ(AoiFlow_Of(w)->existing, 1);
}

TEST_F(AoiFlowTest, DescriptionTypedAndNotSavedLeavesNoJobFile)
{
    // The presses are queued for each dialog by its name: Close ends the job dialog, which brings
    // up the exit dialog, where the choice not to save is made before OK. Neither the job nor the
    // design may be saved then.
    answerJobFile("board");
    const int a = UiResponder_AnswerDialog("job_setup");
    UiResponder_SetText(a, kAoiJobDescription, "Top side only");
    UiResponder_Press(a, kAoiJobClose);
    const int e = UiResponder_AnswerDialog("camtek_exit");
    UiResponder_Press(e, kAoiExitNoSave);
    UiResponder_Press(e, kAoiExitOk);
    start();
    EXPECT_FALSE(fs::exists(jobPath()));
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(AoiFlow_Of(w)->idle, 1);
}

TEST_F(AoiFlowTest, OutputStepWritesEveryLayerAndAnnouncesIt)
{
    FakeAoiServer server;
    Pref_WriteString("Camtek", "camtek_ip_address", "127.0.0.1");
    Pref_WriteString("Camtek", "camtek_ip_port", server.port().c_str());
    answerJobFile("board");
    const int a = UiResponder_AnswerDialog("job_setup");
    UiResponder_SetText(a, kAoiJobDescription, "Top side only");
    UiResponder_Press(a, kAoiJobOutput);
    start();
    EXPECT_TRUE(fs::exists(layerFolder() + "/INF.DAT"));
    // The fake server stores a notice before it replies, so once the output step has its answer
    // the notice is certain to be in the list and no waiting is needed.
    ASSERT_EQ(server.received().size(), 1u);
    // The first 5 bytes are left out: one byte and a 4-byte length, high byte first. The path has
    // 26 characters and one closing "0" follows, so the whole notice is 5 + 26 + 1 = 32 bytes,
    // which is the length plus 6 that the server reads up to.
    EXPECT_EQ(server.received()[0].substr(5), "\\\\station\\aoi\\board\\1\\2v50" + std::string("0"));
    EXPECT_NE(Test_ReadFile(AoiLog_Path()).find("Job:board Layer:1 AOI_set:2v50"), std::string::npos);
    EXPECT_NE(Test_ReadFile(AoiLog_Path()).find("Network:Success"), std::string::npos);
    ASSERT_TRUE(AoiJobFile_IsJobFile(jobPath())) << "the exit dialog's default saves the job";
    EXPECT_NE(Test_ReadFile(jobPath()).find("Top side only"), std::string::npos);
    // The server accepted the notice, so no flag file is left for sending later.
    EXPECT_EQ(AoiFlow_CountFlags(), 0);
    EXPECT_EQ(UiResponder_DefaultCount(), 2)
        << "Define job ended with the output: Inspect layers (every layer, the server told) and the exit dialog once each";
}

TEST_F(AoiFlowTest, BoardSetupGivesEveryLayerTheMachineTypeAndLayUp)
{
    answerJobFile("board");
    const int a = UiResponder_AnswerDialog("job_setup");
    // Board opens the second dialog from within the first. Close is queued behind it and ends the
    // job dialog after the board set-up has been confirmed.
    UiResponder_Press(a, kAoiJobBoard);
    UiResponder_Press(a, kAoiJobClose);
    const int b = UiResponder_AnswerDialog("general_job_setup");
    UiResponder_Press(b, kAoiBoardArtwork);
    UiResponder_Press(b, kAoiBoardCore);
    UiResponder_Press(b, kAoiBoardOk);
    start();
    AoiMachine m;
    AoiJob job;
    // The job in memory is freed when the set-up ends, so the values are read back from the file,
    // which also proves that they were written. Artwork is stored as machine 0 and core as lay-up
    // 1.
    ASSERT_TRUE(AoiJobFile_Read(m, jobPath(), &job));
    ASSERT_EQ(job.layers.count, 1);
    EXPECT_EQ(job.layers.head->data->machine, 0);
    EXPECT_EQ(job.layers.head->data->layup, 1);
}

TEST_F(AoiFlowTest, StepAndRepeatHandsOverToItsModeAndComesBack)
{
    answerJobFile("board");
    const int a = UiResponder_AnswerDialog("job_setup");
    UiResponder_Press(a, kAoiJobSr);
    const int s = UiResponder_AnswerDialog("define_SR");
    UiResponder_Press(s, kAoiSrNoPattern);
    UiResponder_Press(s, kAoiSrOk);
    // This call returns with the set-up unfinished: control is with the mode and the job is still
    // in memory.
    start();
    AoiFlow* f = AoiFlow_Of(w);
    EXPECT_EQ(f->mode, 5) << "without pattern automation";
    EXPECT_EQ(AoiFlow_State(w), kAoiStateInteractive);
    // The Back event takes the flow into its dialogs again. No further answer is queued for the
    // job dialog, so it closes by default and the job is saved.
    AoiFlow_SetupLoop(w, 0, 0, kCmdEventBack, 0);
    EXPECT_EQ(f->mode, 0) << "the flow ended after the mode handed back and the dialog was closed";
    EXPECT_TRUE(AoiJobFile_IsJobFile(jobPath()));
}

// Each start meets the first check that fails, shows one message and stops. The test repairs one
// cause at a time, so the number of boxes grows by exactly one with every start.
TEST_F(AoiFlowTest, StartChecksStopTheCommandWithTheirMessage)
{
    unlink(AoiIni_DefaultPath().c_str());
    start();
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("camtek.ini"), std::string::npos);
    std::ofstream(AoiIni_DefaultPath()) << kAoiSceneMachine;
    Pref_WriteString("Camtek", "camtek_pcbfiles_dir", out.file("gone").c_str());
    // Both folders are wrong at once. As "gone" is also the beginning of "gone2", finding the
    // first path is not enough, and the test further down makes sure that "gone2" is not in the
    // message.
    Pref_WriteString("Camtek", "camtek_output_dir", out.file("gone2").c_str());
    start();
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_NE(boxTexts()[1].find(out.file("gone")), std::string::npos) << "the PCB folder is tested before the output folder";
    EXPECT_EQ(boxTexts()[1].find("gone2"), std::string::npos);
    Pref_WriteString("Camtek", "camtek_pcbfiles_dir", out.path().c_str());
    Pref_WriteString("Camtek", "camtek_output_dir", out.path().c_str());
    // Writing a null value removes the key. The folders are valid by now, so the share name is the
    // only thing left to complain about.
    Pref_WriteString("Camtek", "camtek_sharename", nullptr);
    start();
    ASSERT_EQ(boxTexts().size(), 3u);
    EXPECT_NE(boxTexts()[2].find("camtek_sharename"), std::string::npos);
    EXPECT_EQ(AoiFlow_Of(w)->idle, 1);
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no dialog was opened";
}

TEST_F(AoiFlowTest, NewJobWithoutADesignNameEndsWithItsMessage)
{
    // The first character of the current design's name is cleared, which makes the design unnamed.
    // The start checks pass, and the new job then fails for want of a name.
    w->fileNames[w->editorMode][0] = '\0';
    start();
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("Open or save a design first"), std::string::npos);
    EXPECT_EQ(AoiFlow_Of(w)->idle, 1);
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(AoiFlowTest, ActionsAndHistoryRequestsKeepTheirRanges)
{
    AoiFlow* f = AoiFlow_Of(w);
    struct Row {
        // The rows run in order on one flow and history carries over. Values 0 to 2 are actions
        // and leave history alone; 3 and 4 are history requests with action 0. 5 and -1 are out of
        // range: they give action 0 and keep the 4 from the row before.
        int32_t value, action, history;
    } rows[] = {{2, 2, 0}, {0, 0, 0}, {3, 0, 3}, {4, 0, 4}, {5, 0, 4}, {-1, 0, 4}, {1, 1, 4}};
    for (const Row& r : rows) {
        AoiFlow_SetAction(w, r.value);
        EXPECT_EQ(f->action, r.action) << r.value;
        EXPECT_EQ(f->history, r.history) << r.value;
    }
    AoiFlow_SetMode(w, 4);
    // The operation reports 1 although nothing changes: action is still the 1 left by the last row
    // of the table. In mode 1 the same request sets it to 2.
    EXPECT_EQ(Cmd_RunOp(w, 10552, 2, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(f->action, 1) << "the step-and-repeat modes take no edit action";
    AoiFlow_SetMode(w, 1);
    Cmd_RunOp(w, 10552, 2, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(f->action, 2);
    AoiFlow_SetState(w, kAoiStateInteractive);
    EXPECT_EQ(f->waiting, 0);
}

// An existing job whose board is missing, does not open, or opens: each step's message, or the
// job bound to the design and its dialog shown.
TEST_F(AoiFlowTest, ExistingJobNeedsItsBoardOpenedUnderItsOwnName)
{
    // The first run makes the job file that the three later runs open. The chooser is answered
    // anew before each of them, since an answer serves one dialog only.
    answerJobFile("board");
    start();
    ASSERT_TRUE(AoiJobFile_IsJobFile(jobPath()));
    AoiMachine m;
    AoiJob job;
    ASSERT_TRUE(AoiJobFile_Read(m, jobPath(), &job));
    const std::string pcb = job.pcbPath;
    boxTexts().clear();
    answerJobFile("board.job");
    start(1);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("does not exist"), std::string::npos) << boxTexts()[0];
    // Any file at the job's path gets past the existence check. No openDesign service is set yet,
    // so the run now stops at the next step.
    std::ofstream(pcb) << "design";
    answerJobFile("board.job");
    start(1);
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_NE(boxTexts()[1].find("could not be opened"), std::string::npos) << boxTexts()[1];
    // Opening is played by putting the path into the design's name. The flow then finds the design
    // under the name the job gives for its board and goes on to the dialog.
    Aoi_Services().openDesign = [](Workspace* target, const char* path) {
        snprintf(target->fileNames[target->editorMode], sizeof target->fileNames[0], "%s", path);
        return 1;
    };
    answerJobFile("board.job");
    const int a = UiResponder_AnswerDialog("job_setup");
    // The job has to be looked at while the dialog is up, because it is freed before start()
    // returns.
    UiResponder_Look(a, [this] {
        EXPECT_EQ(AoiFlow_Of(w)->ctx.job->layers.count, 1) << "bound to the design's one layer";
        EXPECT_EQ(w->command->done, 0) << "the command runs while the dialog is up";
    });
    start(1);
    Aoi_Services().openDesign = nullptr;
    EXPECT_EQ(boxTexts().size(), 2u) << (boxTexts().empty() ? "" : boxTexts().back());
    // No answer is left over, so the dialog did open and the checks queued for it were run.
    EXPECT_EQ(UiResponder_Pending(), 0);
}

TEST_F(AoiFlowTest, AfterTheServerFailedTheLaterLayersAreOnlyFlagged)
{
    Layer* second = Layer_GetOrCreate(w->layers, 2);
    snprintf(second->name, sizeof second->name, "%s", "bottom");
    // The centre line runs from 5 to 395 and is 10 wide with round ends, so the copper reaches
    // from 0 to 400.
    line({{5 * kBoardMil, 60 * kBoardMil}, {395 * kBoardMil, 60 * kBoardMil}}, 10 * kBoardMil, kFillRoundEnds, second);
    // The server does answer, but with status 5, which counts as a failure just as no answer
    // would. The first layer then gets a flag file after one attempt, and the second gets its flag
    // file at once.
    FakeAoiServer server(FakeReply::Status, 5);
    Pref_WriteString("Camtek", "camtek_ip_address", "127.0.0.1");
    Pref_WriteString("Camtek", "camtek_ip_port", server.port().c_str());
    AoiMachine m;
    ASSERT_TRUE(AoiIni_LoadText(kAoiSceneMachine, "camtek.ini", &m));
    ASSERT_TRUE(AoiCtx_Begin(&ctx, m));
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "board.job"));
    ASSERT_EQ(ctx.job->layers.count, 2);
    // The call still returns true: the layers were written, and a failed notice only leaves its
    // flag file and a log line without success.
    EXPECT_TRUE(AoiNet_WriteJobLayers(&ctx, w, true, "2v50", AoiNetDeadlines {500, 500, 500}));
    EXPECT_EQ(server.received().size(), 1u) << "the second layer is not tried";
    EXPECT_EQ(AoiFlow_CountFlags(), 2);
    const std::string log = Test_ReadFile(AoiLog_Path());
    EXPECT_NE(log.find("Layer:1 AOI_set:2v50 Time:"), std::string::npos);
    EXPECT_NE(log.find("Layer:2 AOI_set:2v50 Time:"), std::string::npos);
    EXPECT_EQ(log.find("Network:Success"), std::string::npos);
}

TEST_F(AoiFlowTest, MeshAndEraseTheWorkingShapesZones)
{
    AoiFlow* f = AoiFlow_Of(w);
    AoiMachine m;
    ASSERT_TRUE(AoiIni_LoadText(kAoiSceneMachine, "camtek.ini", &m));
    ASSERT_TRUE(AoiCtx_Begin(&f->ctx, m));
    ASSERT_TRUE(AoiJob_NewFromDesign(&f->ctx, w, "board.job"));
    // The working shape is a copy, as in a drawing mode, so zones added to it do not touch the
    // shape in the job.
    AoiShape* working = AoiShape_Clone(*f->ctx.job->layers.head->data->shapes.head->data);
    ASSERT_TRUE(AoiList_Push(&f->ctx.shapes, working));
    EXPECT_FALSE(AoiFlow_MeshZones(w)) << "no step-and-repeat";
    EXPECT_EQ(f->zonesChanged, 0);
    // The board's lower half repeated above: the master and its image leave a strip outside.
    ASSERT_NE(StepRpt_AddOffset(w, 1, 0, 150 * kBoardMil), nullptr);
    // The master is 100 high. With its reference at 0,0 the image moved up by 150 lies from 150 to
    // 250, which leaves the strip from 100 to 150 uncovered and gives the mesh something to fill.
    f->ctx.job->sr->master = Box {0, 100 * kBoardMil, 400 * kBoardMil, 0};
    ASSERT_NE(AoiSr_AddImage(f->ctx.job->sr, 0, 150 * kBoardMil, 0.0), nullptr);
    EXPECT_TRUE(AoiFlow_MeshZones(w));
    EXPECT_EQ(f->zonesChanged, 1);
    ASSERT_GT(working->zones.count, 0);
    boxTexts().clear();
    Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
        boxTexts().push_back(text ? text : "");
        return kIdCancel;
    });
    EXPECT_FALSE(AoiFlow_EraseZones(w));
    EXPECT_GT(working->zones.count, 0) << "Cancel keeps them";
    // This backend answers OK but records nothing, so the count of one box at the end belongs to
    // the question that was cancelled.
    Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t) { return kIdOk; });
    // The operation checks the running mode before it does anything: it returns 0 here and leaves
    // the zones, and works only after state and mode are set below.
    EXPECT_EQ(Cmd_RunOp(w, 10559, 1, 0, 0, 0, 0, nullptr), 0) << "only in the active zone mode";
    AoiFlow_SetState(w, kAoiStateInteractive);
    AoiFlow_SetMode(w, 6);
    EXPECT_EQ(Cmd_RunOp(w, 10559, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(working->zones.count, 0);
    EXPECT_EQ(boxTexts().size(), 1u);
    StepRpt_FreeAll(w);
    AoiCtx_End(&f->ctx);
}

// Leaves each message unhandled; the dialog exists only so that its server list can be filled and
// read.
UiResult plainProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

TEST_F(AoiFlowTest, NetworkSetUpListsTheStationsServersAndTheStoredOne)
{
    std::ofstream(AoiIni_DefaultPath()) << kAoiSceneMachine << "[Network Parameters]\nAOI_Server_IP = 10.0.0.5, 10.0.0.6\n";
    // The station file names two servers. The first row's stored server is not among them and is
    // added, giving 3 entries; the second row's is already there and must not appear twice, so 2
    // remain. In both cases the stored one is shown.
    struct Row {
        const char* stored;
        int entries;
    } rows[] = {{"10.0.0.9", 3}, {"10.0.0.6", 2}};
    for (const Row& r : rows) {
        Pref_WriteString("Camtek", "camtek_ip_address", r.stored);
        UiWindow* d = Ui_CreateDialogFrom(AoiNet_SetupTemplate(), nullptr, plainProc, 0);
        ASSERT_NE(d, nullptr);
        AoiNet_FillAddresses(d, kAoiNetAddress);
        EXPECT_EQ(static_cast<int>(Ui_SendDlgItem(d, kAoiNetAddress, kCbGetCount, 0, 0)), r.entries) << r.stored;
        char shown[kAoiTextSize] = {};
        Ui_GetDlgItemText(d, kAoiNetAddress, shown, sizeof shown);
        EXPECT_STREQ(shown, r.stored);
        Ui_DestroyWindow(d);
    }
}

TEST_F(AoiFlowTest, BatchOperationWritesTheJobFilesLayers)
{
    answerJobFile("board");
    start();
    ASSERT_TRUE(AoiJobFile_IsJobFile(jobPath()));
    // The job's board is this design, saved where the job says.
    AoiMachine m;
    AoiJob job;
    ASSERT_TRUE(AoiJobFile_Read(m, jobPath(), &job));
    std::ofstream(job.pcbPath) << "design";
    // The copy below includes the closing zero, so the path must be strictly shorter than the name
    // field.
    ASSERT_LT(strlen(job.pcbPath), sizeof w->fileNames[0]);
    memcpy(w->fileNames[w->editorMode], job.pcbPath, strlen(job.pcbPath) + 1);
    // Opening only reports success and leaves the design's name alone, which is why the job's
    // board path was put there by hand.
    Aoi_Services().openDesign = [](Workspace*, const char*) { return 1; };
    EXPECT_EQ(Cmd_RunOp(w, 10481, 0, 1, 0, 0, 0, jobPath().c_str()), 1);
    Aoi_Services().openDesign = nullptr;
    EXPECT_TRUE(fs::exists(layerFolder() + "/INF.DAT"));
    EXPECT_EQ(AoiFlow_CountFlags(), 1) << "without send the notice is kept";
    EXPECT_EQ(Cmd_RunOp(w, 10481, 0, 0, 0, 0, 0, out.file("board.cam").c_str()), 0) << "not a job file";
}

// Goes up by one for each graying and down by one for each enabling, so a call too many on either
// side shows as a number other than 0.
int& grayedMenus()
{
    static int grayed;
    return grayed;
}

// New Machine Job on the command road as a user runs it: the layer set-up's Scan Area, two
// corners on the design, Back and OK, then Output with every layer and the exit dialog saving.
TEST_F(AoiFlowTest, ScanAreaDrawnOnTheDesignReachesTheJobFileAndEveryLayerIsAnnounced)
{
    Layer* second = Layer_GetOrCreate(w->layers, 2);
    snprintf(second->name, sizeof second->name, "%s", "bottom");
    line({{5 * kBoardMil, 60 * kBoardMil}, {395 * kBoardMil, 60 * kBoardMil}}, 10 * kBoardMil, kFillRoundEnds, second);
    FakeAoiServer server;
    Pref_WriteString("Camtek", "camtek_ip_address", "127.0.0.1");
    Pref_WriteString("Camtek", "camtek_ip_port", server.port().c_str());
    grayedMenus() = 0;
    Aoi_Services().grayMenus = [](Workspace*, int gray) { grayedMenus() += gray ? 1 : -1; };
    Aoi_RegisterCommands();
    answerJobFile("board");
    // Layers is pressed in the job dialog and Scan Area in the layer dialog it opens. This ends
    // the dialogs, so Cmd_Start returns with the drawing mode running.
    UiResponder_Press(UiResponder_AnswerDialog("job_setup"), kAoiJobLayers);
    UiResponder_Press(UiResponder_AnswerDialog("layer_setup"), kAoiLayerScanArea);
    Cmd_Start(w, 670);
    ASSERT_EQ(AoiFlow_State(w), kAoiStateInteractive);
    EXPECT_EQ(AoiFlow_Mode(w), 1);
    EXPECT_EQ(grayedMenus(), 1) << "the menus are grayed while the mode draws";
    // The scan area replaces the default one: it is not defined yet, so the layer starts empty.
    Cmd_SendEvent(w, 20 * kBoardMil, 20 * kBoardMil, kCmdEventPoint);
    Cmd_SendEvent(w, 120 * kBoardMil, 90 * kBoardMil, kCmdEventPoint);
    ASSERT_EQ(AoiFlow_Of(w)->ctx.shapes.count, 1);
    // The job dialog comes up a second time during the Back event, so its new answer has to be
    // queued just before that event is sent.
    UiResponder_Press(UiResponder_AnswerDialog("job_setup"), kAoiJobOutput);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_EQ(grayedMenus(), 0) << "the menus are enabled again";
    EXPECT_EQ(AoiFlow_Of(w)->idle, 1) << "the set-up ended after the output";
    ASSERT_EQ(server.received().size(), 2u) << "one notice per layer";
    AoiMachine m;
    ASSERT_TRUE(AoiIni_LoadText(kAoiSceneMachine, "camtek.ini", &m));
    AoiJob* job = AoiJob_New();
    ASSERT_TRUE(AoiJobFile_Read(m, jobPath(), job));
    const AoiLayerSetup* first = AoiJob_LayerByNumber(job, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->shapes.count, 1);
    EXPECT_EQ(first->scanAreaDefined, 1);
    const Box drawn {20 * kBoardMil, 90 * kBoardMil, 120 * kBoardMil, 20 * kBoardMil};
    const Box kept = first->shapes.head->data->box;
    // The frames may widen the area beyond the two corners, so the kept box is tested between
    // limits: it must contain 20 to 120 by 20 to 90 and stay narrower than 390 on a design that is
    // 400 wide.
    EXPECT_TRUE(Geom_BoxContains(kept, drawn)) << "the frames cover the drawn rectangle";
    EXPECT_LT(Geom_BoxWidth(kept), 390 * kBoardMil) << "and not the whole design";
    EXPECT_EQ(AoiJob_LayerByNumber(job, 2)->scanAreaDefined, 0) << "the other layer kept its default";
    delete job;
    Aoi_Services().grayMenus = nullptr;
}

TEST_F(AoiFlowTest, CopySetupGivesTheOtherLayersTheSourcesParametersAndShapesButNotItsIdentity)
{
    Layer* second = Layer_GetOrCreate(w->layers, 2);
    snprintf(second->name, sizeof second->name, "%s", "bottom");
    line({{5 * kBoardMil, 60 * kBoardMil}, {395 * kBoardMil, 60 * kBoardMil}}, 10 * kBoardMil, kFillRoundEnds, second);
    answerJobFile("board");
    const int a = UiResponder_AnswerDialog("job_setup");
    // The steps queued for one dialog run in order: the first look changes layer 1, the press
    // copies it, and the second look reads layer 2. The job is fetched inside each look because it
    // exists only while start() runs.
    UiResponder_Look(a, [this] {
        AoiJob* job = AoiFlow_Of(w)->ctx.job;
        AoiLayerSetup* first = AoiJob_LayerByNumber(job, 1);
        first->etch = 0.75f;
        first->thick = 31;
        AoiList_Clear(&first->shapes);
        AoiShape* s = new AoiShape;
        s->box = Box {0, 50 * kBoardMil, 50 * kBoardMil, 0};
        ASSERT_TRUE(AoiList_Push(&first->shapes, s));
    });
    UiResponder_Press(a, kAoiJobCopy);
    UiResponder_Look(a, [this] {
        const AoiJob* job = AoiFlow_Of(w)->ctx.job;
        const AoiLayerSetup* target = AoiJob_LayerByNumber(job, 2);
        // A failed ASSERT leaves only this lambda and not the test, but it does keep the lines
        // below from using a null layer.
        ASSERT_NE(target, nullptr);
        EXPECT_FLOAT_EQ(target->etch, 0.75f);
        EXPECT_EQ(target->thick, 31);
        ASSERT_EQ(target->shapes.count, 1);
        EXPECT_EQ(target->shapes.head->data->box.xmax, 50 * kBoardMil);
        // Name and design layer stay those of the target; copied along with the rest, they would
        // make layer 2 a second set-up of layer 1.
        EXPECT_STREQ(target->name, "bottom") << "the target keeps its own layer";
        EXPECT_EQ(target->designLayer, 2);
        EXPECT_EQ(AoiFlow_Of(w)->ctx.visits.copy, 1);
    });
    start();
}

TEST_F(AoiFlowTest, ResendSendsEveryFlagFileOfTheOutputFolderAndTheServerTakesThem)
{
    FakeAoiServer server;
    Pref_WriteString("Camtek", "camtek_ip_address", "127.0.0.1");
    Pref_WriteString("Camtek", "camtek_ip_port", server.port().c_str());
    AoiNetStatus status;
    // These two calls only leave flag files. The server's total of 2 after the resend shows that
    // neither notice reached it before.
    for (int32_t layer : {1, 2})
        ASSERT_TRUE(AoiNet_Notify(w, AoiNet_LoadServer(), true, "board", "board\\" + std::to_string(layer) + "\\2v50",
                                  layer, false, &status));
    ASSERT_EQ(AoiFlow_CountFlags(), 2);
    Aoi_RegisterCommands();
    Cmd_Start(w, 683);
    EXPECT_EQ(server.received().size(), 2u) << "Resend's default sends every file listed";
    // A file is removed only after its notice was accepted, so an empty folder means that both
    // were taken.
    EXPECT_EQ(AoiFlow_CountFlags(), 0) << "each file goes once the server took it";
}

} // namespace
