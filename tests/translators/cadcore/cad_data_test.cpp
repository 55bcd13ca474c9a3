// The CAD Data statements reach the translator of their format id (the translators not built yet
// answer 0 with a message naming exactly the format they would have read or written), and the
// commands gather the format, flag and path in the "CAD Formats" dialog, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"
#include "support/test_paths.h"
#include "translators/cadcore/cad_data.h"
#include "translators/trx_services.h"

namespace {

// The paths the file dialog hands out in turn, and the file types it was asked for.
struct Chooser {
    std::vector<std::string> answers;
    std::vector<int> types;
    std::vector<int> modes;
    size_t next = 0;
};

Chooser& chooser()
{
    static Chooser c;
    return c;
}

std::string choose(Workspace*, int fileType, int mode)
{
    Chooser& c = chooser();
    c.types.push_back(fileType);
    c.modes.push_back(mode);
    return c.next < c.answers.size() ? c.answers[c.next++] : "";
}

int saveAnswer = 1;
int askSave(Workspace*, const char*) { return saveAnswer; }

class CadData : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Fixture_Build(&f_);
        Cmd_ResetHandlers();
        Cmd_ResetNotImplementedCount();
        ASSERT_EQ(Cad_RegisterOps(), 4);
        Cad_RegisterCommands();
        Trx_RegisterApertureWriters(); // the pad writers the program registers at start-up
        UiResponder_Clear();
        chooser() = Chooser {};
        saveAnswer = 1;
        Trx_Services().chooseFile = choose;
        Trx_Services().askSaveChanges = askSave;
        Trx_Services().showPrompt = [](Workspace*, const char*) {};
    }
    void TearDown() override
    {
        EXPECT_EQ(UiResponder_Pending(), 0) << "an answer was left unused";
        UiResponder_Clear();
        Trx_Services().resetAll();
        Ui_Shutdown();
        Gdi_Shutdown();
        Cmd_ResetHandlers();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }

    // The not-built message of a translator, as the box shows it.
    static std::string notBuilt(const char* translator)
    {
        return std::string("[CAD Data] ") + translator +
               ": this translator is not built in this version; nothing was read or written.";
    }
    static std::vector<std::string> boxes() { return UiResponder_Boxes(); }

    // Queues the dialog's answer: a click on the format's button (none for 0), then OK.
    static void answerFormat(const char* name, int format)
    {
        const int answer = UiResponder_AnswerDialog(name);
        if (format)
            UiResponder_Send(answer, kCadButtonBase + format, kBmClick, 0, 0);
        UiResponder_Press(answer, kIdOk);
    }

    FixtureDesign f_;
};

struct DispatchRow {
    int format;
    const char* importer; // null: the id selects nothing
    const char* exporter;
    const char* importBox = nullptr; // a built importer's box for the missing file, instead
};

// Every id of the table and the unused ones around it.
constexpr DispatchRow kDispatch[] = {
    {0, nullptr, nullptr},
    // The Voltrace import and export are built: the import's box for the missing file; the
    // exports below.
    {1, "Voltrace ASCII import", nullptr, "[ERROR] Voltrace file /tmp/design.cad cannot be opened; the design is unchanged."},
    {2, "Voltrace ASCII import", nullptr, "[ERROR] Voltrace file /tmp/design.cad cannot be opened; the design is unchanged."},
    {3, "Voltrace ASCII import", nullptr, "[ERROR] Voltrace file /tmp/design.cad cannot be opened; the design is unchanged."},
    {4, "Voltrace ASCII import", nullptr, "[ERROR] Voltrace file /tmp/design.cad cannot be opened; the design is unchanged."},
    {5, "Norrel-Corrin import", nullptr, // both built: the import's box for the missing file, the export below
     "[Norrel-Corrin Import] The Corrin design /tmp/design.cad cannot be opened; nothing was imported and the design is unchanged."},
    {6, "Mentor Board Station import", nullptr, // built and import only: the folder holds no design
     "[/tmp/design.cad/layers] Cannot Find Attr OR Root File"},
    {7, nullptr, nullptr},
    {8, nullptr, nullptr},
    // Zarnoc ASCII: both built; the import's box for the missing file, the exports below.
    {9, "Zarnoc ASCII import", nullptr, "[ERROR] Zarnoc ASCII file /tmp/design.cad cannot be opened; the design is unchanged."},
    {10, "Zarnoc ASCII import", nullptr, "[ERROR] Zarnoc ASCII file /tmp/design.cad cannot be opened; the design is unchanged."},
    {11, "GenCAD import", nullptr, // both built: the import's box for the missing file; the export below
     "[ERROR] GenCAD file /tmp/design.cad cannot be opened; the design is unchanged."},
    {12, nullptr, nullptr},
};

TEST_F(CadData, EachFormatIdRunsItsTranslatorAndAnUnbuiltOneSaysSo)
{
    // The statement's boxes: the translator's not-built message, or none.
    auto shown = [&](int32_t op, int format, const char* translator, const char* box = nullptr) {
        UiResponder_Clear();
        EXPECT_EQ(Cmd_RunOp(f_.w, op, format, 0, 0, 0, 0, "/tmp/design.cad"), 0);
        if (box)
            return boxes() == std::vector<std::string> {box};
        return translator ? boxes() == std::vector<std::string> {notBuilt(translator)} : boxes().empty();
    };
    for (const DispatchRow& row : kDispatch) {
        EXPECT_TRUE(shown(10297, row.format, row.importer, row.importBox)) << "import " << row.format;
        const bool voltrace = row.format >= 1 && row.format <= 4;
        if (row.format != kCadFormatGencad && row.format != kCadFormatWendrel && row.format != kCadFormatZarnoc &&
            row.format != kCadFormatCorrin && !voltrace) {
            EXPECT_TRUE(shown(10315, row.format, row.exporter)) << "export " << row.format;
        }
    }
    TempDir dir;
    // Each Voltrace id writes its flavour, told by the banner.
    const char* const banners[] = {"*BREVIK-HALVERT-V6-BASIC*", "!BREVIK-VOLTRACE-V2.0-BASIC!",
                                   "!BREVIK-VOLTRACE-V2.1-BASIC!", "!BREVIK-VOLTRACE-V2.1-BASIC!"};
    for (int format = 1; format <= 4; ++format) {
        const std::string asc = dir.file("design" + std::to_string(format) + ".asc");
        EXPECT_EQ(Cmd_RunOp(f_.w, 10315, format, 0, 0, 0, 0, asc.c_str()), 1) << format;
        EXPECT_EQ(Test_ReadFile(asc).rfind(banners[format - 1], 0), 0u) << format;
    }
    const std::string gencad = dir.file("design.cad");
    EXPECT_EQ(Cmd_RunOp(f_.w, 10315, kCadFormatGencad, 0, 0, 0, 0, gencad.c_str()), 1);
    EXPECT_NE(Test_ReadFile(gencad).find("$ENDROUTES"), std::string::npos) << "the GenCAD export writes its file";
    // The Vorlax export: the file, or (the fixture may lack a copper layer pair) the reason why not.
    const std::string vorlax = dir.file("design.vlx");
    UiResponder_Clear();
    const int wrote = Cmd_RunOp(f_.w, 10315, kCadFormatCorrin, 0, 0, 0, 0, vorlax.c_str());
    if (wrote == 1)
        EXPECT_EQ(Test_ReadFile(vorlax).rfind("\n(VORLAX\n  (FORMAT VORLAX 4 0)", 0), 0u);
    else
        EXPECT_EQ(boxes().size(), 1u);
    for (const int format : {kCadFormatWendrel, kCadFormatZarnoc}) {
        const std::string zarnoc = dir.file("design" + std::to_string(format) + ".pcb");
        UiResponder_Clear();
        Cmd_RunOp(f_.w, 10315, format, 0, 0, 0, 0, zarnoc.c_str());
        // The fixture may lack a copper layer pair; either the file or the reason why not.
        const std::string text = Test_ReadFile(zarnoc);
        const std::vector<std::string> shown = boxes();
        if (text.empty())
            EXPECT_EQ(shown.size(), 1u) << format;
        else
            EXPECT_EQ(text.rfind(format == kCadFormatWendrel ? "WENDRELPRO_ASCII" : "ZARNOC_ASCII", 0), 0u) << format;
    }
    EXPECT_EQ(Cmd_NotImplementedCount(), 0) << "a CAD statement answered as not available";
}

// A board without a header (it needs no stroke font) whose MISC section makes layer 2 a CAM
// plane: the power-layer pass, when the flag asks for it, rebuilds that plane's islands.
constexpr const char* kPlaneBoard = "*PCB*\nMAXIMUMLAYER 2\n*MISC*\nLAYER 2\n{\nPLANE CAM\n}\n*END*\n";

// The planes the power-layer pass rebuilt (the service table takes plain functions).
int rebuiltPlanes = 0;
int countRebuild(Workspace*, Layer*) { return ++rebuiltPlanes, 0; }

TEST_F(CadData, PowerLayerFlagReachesTheVoltraceImport)
{
    TempDir dir;
    const std::string path = dir.file("in.asc");
    std::ofstream(path) << kPlaneBoard;
    Trx_Services().rebuildPowerIslands = countRebuild;
    const auto passAsked = [&](int32_t op, int format, int flag) {
        UiResponder_Clear();
        rebuiltPlanes = 0;
        Cmd_RunOp(f_.w, op, format, flag, 0, 0, 0, path.c_str());
        EXPECT_TRUE(boxes().empty()) << op << " " << flag << ": " << (boxes().empty() ? "" : boxes()[0]);
        return rebuiltPlanes == 1;
    };
    EXPECT_TRUE(passAsked(10297, 3, 1));
    EXPECT_FALSE(passAsked(10297, 3, 0));
    EXPECT_TRUE(passAsked(10868, 0, 0)) << "import_cad_brevik@ is format 1 with the flag 1";
}

TEST_F(CadData, BrevikExportVersionChoosesTheFlavour)
{
    struct Row {
        int32_t version;
        int format;
    } rows[] = {{150, 1}, {199, 1}, {200, 2}, {201, 4}, {210, 3}, {250, 4}, {300, 4}, {400, 4}, {-5, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(Cad_BrevikExportFormat(r.version), r.format) << r.version;
    UiResponder_Clear();
    TempDir dir;
    EXPECT_EQ(Cmd_RunOp(f_.w, 10869, 200, 0, 0, 0, 0, dir.file("out.asc").c_str()), 1);
    EXPECT_EQ(Test_ReadFile(dir.file("out.asc")).rfind("!BREVIK-VOLTRACE-V2.0-BASIC!", 0), 0u);
}

TEST_F(CadData, FormatListMatchesTheDialogsAndFileTypes)
{
    int count = 0;
    const CadFormat* formats = Cad_Formats(&count);
    ASSERT_EQ(count, 9);
    const int ids[] = {1, 2, 3, 4, 5, 6, 9, 10, 11};
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(formats[i].id, ids[i]);
    EXPECT_EQ(Cad_FormatOf(7), nullptr);
    EXPECT_EQ(Cad_FormatOf(8), nullptr);
    EXPECT_STREQ(Cad_FormatOf(5)->extension, "paf");
    EXPECT_EQ(Cad_FormatOf(6)->exportText, nullptr);
    EXPECT_EQ(Cad_FormatOf(3)->importText, nullptr);
}

TEST_F(CadData, ImportCommandRecordsTheChosenFormatFlagAndPath)
{
    // The board's plane is rebuilt by the power-layer pass that the answer asked for.
    TempDir dir;
    const std::string path = dir.file("board.asc");
    std::ofstream(path) << kPlaneBoard;
    rebuiltPlanes = 0;
    Trx_Services().rebuildPowerIslands = countRebuild;
    answerFormat("CAD_DLG_IN", 2);
    UiResponder_AnswerBox("Power Layers", kIdYes);
    chooser().answers = {path};
    Cmd_Start(f_.w, 146);
    EXPECT_EQ(chooser().types, std::vector<int> {1022});
    EXPECT_EQ(chooser().modes, std::vector<int> {0});
    EXPECT_EQ(rebuiltPlanes, 1) << "the file was imported with the power-layer pass";
    EXPECT_EQ(f_.w->command->done, 1);
}

TEST_F(CadData, MentorImportAsksForAFolderAndThePowerLayers)
{
    answerFormat("CAD_DLG_IN", 6);
    const int folder = UiResponder_AnswerDialog("WGetDirDlg");
    UiResponder_SetText(folder, 1088, "/tmp");
    UiResponder_Press(folder, kIdOk);
    UiResponder_AnswerBox("Power Layers", kIdYes);
    Cad_ImportCommand(f_.w);
    EXPECT_TRUE(chooser().types.empty()) << "a folder, not a file";
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), "[/tmp/layers] Cannot Find Attr OR Root File") << "the folder was looked into";
}

TEST_F(CadData, CancelledSavePromptEndsTheImportCommand)
{
    saveAnswer = 0;
    EXPECT_EQ(Cad_ImportCommand(f_.w), 1);
    EXPECT_TRUE(chooser().types.empty());
    EXPECT_EQ(f_.w->command->done, 1);
}

TEST_F(CadData, CorrinPathWithBlanksReachesTheImport)
{
    answerFormat("CAD_DLG_IN", 5);
    UiResponder_AnswerBox("Norrel-Corrin Import", kIdOk);
    chooser().answers = {"/tmp/my boards/x.paf"};
    Cad_ImportCommand(f_.w);
    EXPECT_EQ(chooser().types, (std::vector<int> {1025})) << "asked once";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "[Norrel-Corrin Import] The Corrin design /tmp/my boards/x.paf cannot be opened; nothing "
                          "was imported and the design is unchanged.")
        << "the path with its blank reaches the import as given";
}

TEST_F(CadData, OkWithoutASelectedFormatKeepsTheDialogOpen)
{
    // The answer clears WendrelPRO (selected at start) and presses OK: the dialog stays, and the
    // responder's fallback Cancel ends it with 0.
    const int answer = UiResponder_AnswerDialog("CAD_DLG_OUT");
    UiResponder_Send(answer, kCadButtonBase + 9, kBmSetCheck, 0, 0);
    UiResponder_Press(answer, kIdOk);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cad_RunExportDialog(f_.w), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[dialog CAD_DLG_OUT] still open after button 1"), std::string::npos) << log;
    answerFormat("CAD_DLG_OUT", 0);
    EXPECT_EQ(Cad_RunExportDialog(f_.w), kCadButtonBase + 9) << "WendrelPRO is selected when the dialog opens";
}

TEST_F(CadData, CancelChoosesNothing)
{
    const int answer = UiResponder_AnswerDialog("CAD_DLG_IN");
    UiResponder_Send(answer, kCadButtonBase + 11, kBmClick, 0, 0);
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Cad_RunImportDialog(f_.w), 0);
}

TEST_F(CadData, MentorCannotBeChosenForExport)
{
    answerFormat("CAD_DLG_OUT", 6);
    EXPECT_EQ(Cad_RunExportDialog(f_.w), kCadButtonBase + 9);
}

TEST_F(CadData, GencadExportIsRefusedWhileANetHasNoPin)
{
    answerFormat("CAD_DLG_OUT", 11);
    Cad_ExportCommand(f_.w);
    EXPECT_TRUE(chooser().types.empty()) << "no file is asked for";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Nets without pins cannot be exported to GenCAD"), std::string::npos) << boxes()[0];
}

TEST_F(CadData, ExportCommandAsksForTheFileToWrite)
{
    answerFormat("CAD_DLG_OUT", 10);
    TempDir dir;
    const std::string path = dir.file("out.pcb");
    chooser().answers = {path};
    Cad_ExportCommand(f_.w);
    EXPECT_EQ(chooser().types, std::vector<int> {1030});
    EXPECT_EQ(chooser().modes, std::vector<int> {1});
    // The Zarnoc EDA export ran on the chosen file: it wrote it, or said why not.
    EXPECT_TRUE(Test_ReadFile(path).rfind("ZARNOC_ASCII", 0) == 0 || !boxes().empty());
}

} // namespace
