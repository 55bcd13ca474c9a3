/*
 * Runs the netlist import and export commands without a user and checks their result, the net
 * names and the files they write. Each test first queues the answers to the dialogs and message
 * boxes it expects, then calls the command, which uses them up as it opens them. An answer left in
 * the queue is a failure unless the test has announced it, and that is how a dialog that must not
 * open is proved absent. The fixtures supply a design with five nets and, for the refusal cases, a
 * second workspace that holds design data but no nets or components.
 */
#include "netlist_test_fixture.h"

#include <sys/stat.h>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "translators/netlist/nl_commands.h"
#include "translators/trx_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

using nltest::dataFile;

// Names of $Net0 to $Net4 after a good import, in that order and with the closing space that
// names() adds. The other constant is the state build() leaves, so it shows that no net was
// renamed.
constexpr const char* kImported = "GND MID OUT SENSE VCC ";
constexpr const char* kUntouched = "$Net0 $Net1 $Net2 $Net3 $Net4 ";

bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

class NetlistCommands : public NetlistTest {
protected:
    // The base fixture has to run first, since the workspace it creates is needed for the format
    // file. The handlers are cleared before Nl_RegisterOps so that only those registered here are
    // present.
    void SetUp() override
    {
        NetlistTest::SetUp();
        Cmd_ResetHandlers();
        Cmd_ResetNotImplementedCount();
        Nl_RegisterOps();
        UiResponder_Clear();
        // The format file lists the built-in converters' names beside the test descriptions.
        std::string formats = nltest::readText(dataFile("trazel.nrl"));
        // "Other" picks a converter by its name in the format list, so the built-in ones need an
        // entry there to be selectable.
        for (const char* name : {"brevik", "wendrel", "dolvix"})
            formats += std::string("\n@format ") + name + "\n@netname \"N=@netname\"\n@refdes @pinno\n";
        nltest::writeText(dir_.file("trazel.nrl"), formats);
        Nl_SetFormatFile(w_, dir_.file("trazel.nrl").c_str());
    }
    void TearDown() override
    {
        // Compared before the queue is cleared, or there would be nothing left to count.
        EXPECT_EQ(UiResponder_Pending(), pendingAtEnd_) << "an answer was left unused";
        UiResponder_Clear();
        // The services are shared between tests. A chooser left set would answer in the tests that
        // expect it to be missing.
        Trx_Services().chooseFile = nullptr;
        Ui_Shutdown();
        Gdi_Shutdown();
        Cmd_ResetHandlers();
        // Comes last because it destroys the workspace and then checks that all design memory has
        // been given back.
        NetlistTest::TearDown();
    }

    // Queues the "Netlist Types" answer: the radio button, a format name for "Other", then OK.
    void answerTypes(int radio, const char* name)
    {
        // The returned number stands for the queued answer, and the steps added to it are played
        // in this order when the dialog opens. The radio button therefore comes before the list
        // selection, and OK comes last.
        int answer = UiResponder_AnswerDialog("Netlist Types");
        click(answer, radio);
        // The -1 starts the search at the top of the list. Callers pass string literals, which are
        // still valid when the queued message is finally sent.
        if (name)
            UiResponder_Send(answer, kNlTypesFormatList, kCbSelectString, static_cast<UiWParam>(-1),
                             reinterpret_cast<UiLParam>(name));
        UiResponder_Press(answer, kIdOk);
    }

    // A click on a control, as the user makes it (radio buttons check themselves).
    static void click(int answer, int control) { UiResponder_Send(answer, control, kBmClick, 0, 0); }

    // Number of answers a test leaves in the queue on purpose. It is set to 1 where an unused
    // dialog answer is the proof that the dialog stayed closed.
    int pendingAtEnd_ = 0;
};

TEST_F(NetlistCommands, ChosenFormatImportsTheFileAndNamesEveryNet)
{
    struct Row {
        int radio;
        const char* name;
        const char* file;
        const char* names;
    } rows[] = {
        {kNlTypesRefdesPin, nullptr, "refdes_all.net", kImported},
        {kNlTypesBoard, nullptr, "board_all.net", kImported},
        {kNlTypesOther, "brevik", "brevik.net", kImported},
        {kNlTypesOther, "WENDREL", "wendrel.net", kImported},
        {kNlTypesOther, "dolvix", "ncf_design.v2.net", "GND MID-A OUT SENSE VCC "},
        {kNlTypesOther, "DOTPIN", "user_dotpin.net", kImported},
        {kNlTypesOther, "TwoToken", "user_twotoken.net", kImported},
    };
    for (const Row& r : rows) {
        // All rows work on the same design. Without going back to the $Net names, a row that
        // imported nothing would pass on the names from the row before.
        renameAll();
        answerTypes(r.radio, r.name);
        // The report text is added to a failure so that the import's own messages can be read
        // there.
        EXPECT_EQ(Nl_ImportNetlistCmd(w_, dataFile(r.file).c_str()), 1) << r.file << report();
        EXPECT_EQ(names(), r.names) << r.file;
        EXPECT_EQ(UiResponder_Pending(), 0) << r.file;
    }
    EXPECT_EQ(UiResponder_DefaultCount(), nltest::boxes()) << "every dialog was answered; only message boxes took their default";
}

TEST_F(NetlistCommands, RefdesPinIsChosenWhenOnlyOkIsPressed)
{
    // Finds the same dialog as the title "Netlist Types" used elsewhere. No radio button is
    // clicked, so the import runs with the dialog's first choice.
    UiResponder_Press(UiResponder_AnswerDialog("NETLIST_TYPES"), kIdOk);
    EXPECT_EQ(Nl_ImportNetlistCmd(w_, dataFile("refdes_all.net").c_str()), 1);
    EXPECT_EQ(names(), kImported);
}

TEST_F(NetlistCommands, CancelledFormatDialogImportsNothing)
{
    UiResponder_Press(UiResponder_AnswerDialog("Netlist Types"), kIdCancel);
    EXPECT_EQ(Nl_ImportNetlistCmd(w_, dataFile("refdes_all.net").c_str()), 0);
    EXPECT_EQ(names(), kUntouched);
    EXPECT_FALSE(exists(dir_.file("netlist.err"))) << "no import may have started";
}

// Without the file chooser a command given no file must say so, never report success.
TEST_F(NetlistCommands, ImportWithoutAFileReportsTheMissingChooser)
{
    // The format dialog is answered first because the command gets to the file only after it. The
    // box answer must be used up as well, which the check in TearDown turns into proof that the
    // box was shown.
    answerTypes(kNlTypesRefdesPin, nullptr);
    UiResponder_AnswerBox("Netlist Import", kIdOk);
    EXPECT_EQ(Nl_ImportNetlistCmd(w_, nullptr), 0);
    EXPECT_EQ(names(), kUntouched);
    EXPECT_FALSE(exists(dir_.file("netlist.err")));
}

// The chooser below captures nothing, so the file it returns and the mode it was given pass
// through these two variables. Changing g_chosenFile between calls is enough to change its answer.
std::string g_chosenFile;
int g_chooserMode = -1;

// With the shell's file dialog the commands ask for the file after the format dialog: the chosen
// file is imported or written; a cancelled choice ends the command without a box.
TEST_F(NetlistCommands, CommandsAskForTheFileAfterTheirDialog)
{
    Trx_Services().chooseFile = [](Workspace*, int fileType, int mode) -> std::string {
        // The mode is kept only for the expected file type. Any other type leaves -1, which fails
        // both mode checks: 0 for the import and 1 for the export.
        g_chooserMode = fileType == 1005 ? mode : -1;
        return g_chosenFile;
    };
    g_chosenFile = "";
    answerTypes(kNlTypesRefdesPin, nullptr);
    EXPECT_EQ(Nl_ImportNetlistCmd(w_, nullptr), 0);
    EXPECT_EQ(names(), kUntouched);
    g_chosenFile = dataFile("refdes_all.net");
    answerTypes(kNlTypesRefdesPin, nullptr);
    EXPECT_EQ(Nl_ImportNetlistCmd(w_, nullptr), 1);
    EXPECT_EQ(g_chooserMode, 0);
    EXPECT_EQ(names(), kImported);

    g_chosenFile = dir_.file("chosen.net");
    UiResponder_Press(UiResponder_AnswerDialog("Export Netlist Options"), kIdOk);
    EXPECT_EQ(Nl_ExportNetlistCmd(w_, nullptr), 1);
    EXPECT_EQ(g_chooserMode, 1) << "a save dialog that asks before replacing a file";
    EXPECT_TRUE(exists(g_chosenFile));
}

TEST_F(NetlistCommands, MissingCompanionAsksAndNoLeavesTheNetsAlone)
{
    // The file is copied into the test's own folder so that it stands there without a companion.
    // The dolvix format then has to ask whether to go on.
    nltest::writeText(dir_.file("plain.net"), nltest::readText(dataFile("refdes_all.net")));
    struct Row {
        int button;
        int result;
        const char* names;
    } rows[] = {{kIdNo, 0, kUntouched}, {kIdYes, 1, kImported}};
    // No comes first and must leave the names alone; Yes imports the same file without the
    // companion.
    for (const Row& r : rows) {
        renameAll();
        answerTypes(kNlTypesOther, "dolvix");
        UiResponder_AnswerBox("Companion File", r.button);
        EXPECT_EQ(Nl_ImportNetlistCmd(w_, dir_.file("plain.net").c_str()), r.result) << r.button;
        EXPECT_EQ(names(), r.names) << r.button;
        EXPECT_EQ(UiResponder_Pending(), 0) << r.button;
    }
}

class BareDesignCommands : public NetlistCommands {
protected:
    void SetUp() override
    {
        NetlistCommands::SetUp();
        // Only empty design data is created and build() is not run for it, so this workspace has
        // no nets and no placed components, unlike w_ beside it.
        bare_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(bare_);
    }
    void TearDown() override
    {
        // Has to come before the base TearDown, whose memory check would otherwise count this
        // workspace as left over.
        Ws_Destroy(bare_);
        NetlistCommands::TearDown();
    }
    Workspace* bare_ = nullptr;
};

TEST_F(BareDesignCommands, EmptyDesignIsRefusedBeforeTheDialog)
{
    UiResponder_AnswerBox("Netlist Import", kIdOk);
    // Queued only to stay unused: if the dialog did open, it would take this answer and the
    // pending count would drop to 0.
    UiResponder_AnswerDialog("Netlist Types");
    pendingAtEnd_ = 1; // the dialog answer stays: no dialog opened
    EXPECT_EQ(Nl_ImportNetlistCmd(bare_, dataFile("refdes_all.net").c_str()), 0);
    EXPECT_EQ(UiResponder_Pending(), 1);
}

// A design with data but no nets offers extraction: OK opens the Netlist Extract dialog, whose
// choices reach netextract2@ (a1 0, allow nets without pads, single point nets); Cancel at either
// step runs nothing. Extraction that leaves no nets ends the import.
struct ExtractCase {
    int box;        // answer to the offer
    int dialog;     // answer to the Netlist Extract dialog; 0 not opened
    int allow;
    int single;
    int runs;       // netextract2@ statements run
};

CmdOpCall g_extractCall{};
int g_extractRuns = 0;

// Stands in for the extraction and only records its call. It creates no nets, so the import must
// return 0 even in the cases where extraction has run.
uint8_t recordExtract(Workspace*, const CmdOpCall& call)
{
    g_extractCall = call;
    ++g_extractRuns;
    return 1;
}

TEST_F(NetlistCommands, DesignWithoutNetsEndsUnlessExtractionMakesNets)
{
    // The last two rows set the check boxes the opposite way round, so two options passed on in
    // the wrong order would show up.
    const ExtractCase cases[] = {
        //  box        dialog     allow single runs
        {kIdCancel, 0,         0,    0,     0},
        {kIdOk,     kIdCancel, 1,    1,     0},
        {kIdOk,     kIdOk,     1,    0,     1},
        {kIdOk,     kIdOk,     0,    1,     1},
    };
    Cmd_RegisterOp(10538, recordExtract);
    // Copies just the list itself and then empties the design's list; the nets stay allocated. The
    // copy is put back after the loop so that the workspace owns its nets again when it is
    // destroyed.
    NetList kept = *Net_DesignList(w_);
    *Net_DesignList(w_) = NetList {};
    // Queued once for all four cases. It must still be there after each import, hence the pending
    // count of 1 inside the loop.
    UiResponder_AnswerDialog("Netlist Types");
    pendingAtEnd_ = 1;
    for (const ExtractCase& c : cases) {
        g_extractRuns = 0;
        g_extractCall = CmdOpCall{};
        UiResponder_AnswerBox("Netlist Import", c.box);
        if (c.dialog) {
            int answer = UiResponder_AnswerDialog("Netlist Extract");
            // Both boxes are set in either direction, including off, so the result does not depend
            // on how the dialog opens.
            UiResponder_SetCheck(answer, 3010, c.allow);
            UiResponder_SetCheck(answer, 3011, c.single);
            UiResponder_Press(answer, c.dialog);
        }
        EXPECT_EQ(Nl_ImportNetlistCmd(w_, dataFile("refdes_all.net").c_str()), 0) << c.box << c.dialog;
        EXPECT_EQ(UiResponder_Pending(), 1) << "the types dialog never opened";
        ASSERT_EQ(g_extractRuns, c.runs);
        if (c.runs) {
            EXPECT_EQ(g_extractCall.a[0], 0);
            EXPECT_EQ(g_extractCall.a[1], c.allow);
            EXPECT_EQ(g_extractCall.a[2], c.single);
        }
    }
    *Net_DesignList(w_) = kept;
    EXPECT_EQ(names(), kUntouched);
}

// Export: what the dialog's controls choose is what the writer is given, so the command's file
// equals the file the writer makes directly with the same parameters.
TEST_F(NetlistCommands, ExportOptionsReachTheWriter)
{
    // Each row pairs the controls to click with the values the writer should get from them. The
    // sides are 0 for both, 1 for top and 2 for bottom.
    struct Row {
        int format;
        int formatRadio;
        int endsOnly;
        int sideRadio;
        int side;
        int assign;
    } rows[] = {
        {kNlExportRefdesPin, kNlExportRefdesPinRadio, 0, kNlExportBothSides, 0, 0},
        {kNlExportBoard, kNlExportBoardRadio, 0, kNlExportTopOnly, 1, 0},
        {kNlExportBoard, kNlExportBoardRadio, 0, kNlExportBottomOnly, 2, 1},
        {kNlExportRefdesPinXY, kNlExportRefdesPinXYRadio, 1, kNlExportBothSides, 0, 1},
    };
    for (const Row& r : rows) {
        int answer = UiResponder_AnswerDialog("Export Netlist Options");
        click(answer, r.formatRadio);
        click(answer, r.endsOnly ? kNlExportEndsOnly : kNlExportAllPoints);
        click(answer, r.sideRadio);
        UiResponder_SetCheck(answer, kNlExportAssignUnused, r.assign);
        UiResponder_Press(answer, kIdOk);
        std::string viaCommand = dir_.file("command.net");
        ASSERT_EQ(Nl_ExportNetlistCmd(w_, viaCommand.c_str()), 1) << r.formatRadio;
        // Set only after the command has written its file, so these values cannot reach that file
        // and it must come from the dialog's choices alone. The direct write below then uses them.
        Nl_ExportNetlistParams(w_, r.format, r.endsOnly, r.assign, r.side, "");
        std::string direct = dir_.file("direct.net");
        ASSERT_EQ(Nl_ExportNetlistWrite(w_, direct.c_str()), 1);
        EXPECT_EQ(nltest::readText(viaCommand), nltest::readText(direct)) << r.formatRadio << " side " << r.side;
        // readText gives an empty string for a file it cannot open, so two missing files would
        // compare equal. Finding the end mark rules that out.
        EXPECT_NE(nltest::readText(viaCommand).find("% END"), std::string::npos);
    }
}

TEST_F(NetlistCommands, CancelledExportWritesNothing)
{
    UiResponder_Press(UiResponder_AnswerDialog("Export Netlist Options"), kIdCancel);
    EXPECT_EQ(Nl_ExportNetlistCmd(w_, dir_.file("out.net").c_str()), 0);
    EXPECT_FALSE(exists(dir_.file("out.net")));
}

TEST_F(NetlistCommands, ExportWithoutAFileReportsTheMissingChooser)
{
    UiResponder_Press(UiResponder_AnswerDialog("Export Netlist Options"), kIdOk);
    UiResponder_AnswerBox("Netlist Export", kIdOk);
    EXPECT_EQ(Nl_ExportNetlistCmd(w_, nullptr), 0);
}

TEST_F(NetlistCommands, ExportDoesNothingWhileAMacroPlays)
{
    UiResponder_AnswerDialog("Export Netlist Options");
    pendingAtEnd_ = 1;
    // The command must return before it opens its dialog, which leaves the queued answer in place.
    // The flag is put back before the workspace is torn down.
    w_->command->busy = 1;
    EXPECT_EQ(Nl_ExportNetlistCmd(w_, dir_.file("out.net").c_str()), 0);
    w_->command->busy = 0;
    EXPECT_FALSE(exists(dir_.file("out.net")));
}

// Without placed components the refdes/pin formats cannot be written: the dialog opens on the
// board format, and the design without nets is only exported when the user agrees.
TEST_F(BareDesignCommands, DesignWithoutComponentsExportsTheBoardFormat)
{
    struct Row {
        int button;
        int result;
    } rows[] = {{kIdNo, 0}, {kIdYes, 1}};
    for (const Row& r : rows) {
        // The question comes before the dialog. After No the command ends there, so a dialog
        // answer is queued only for Yes; otherwise it would be left pending.
        UiResponder_AnswerBox("Netlist Export", r.button);
        if (r.button == kIdYes)
            UiResponder_Press(UiResponder_AnswerDialog("Export Netlist Options"), kIdOk);
        EXPECT_EQ(Nl_ExportNetlistCmd(bare_, dir_.file("bare.net").c_str()), r.result) << r.button;
        EXPECT_EQ(UiResponder_Pending(), 0);
    }
    // With a start position of 0, rfind can match only at the very beginning, so this tests how
    // the file starts. No format button was clicked, which makes the board format the dialog's own
    // choice for this design.
    EXPECT_EQ(nltest::readText(dir_.file("bare.net")).rfind("% COORDINATES", 0), 0u);
}

} // namespace
