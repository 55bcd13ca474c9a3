// The ODB++ menu commands: each asks for its path, keeps its case, remembers the folder and runs
// the import or export statement with it; replacing an existing folder asks first and removes
// the old one, never through a link, only once the new job is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/workspace.h"
#include "odb/odb_commands.h"
#include "odb/odb_ops.h"
#include "odb/odb_services.h"
#include "odb_test_support.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

using archive_test::exists;
using archive_test::readFile;
using archive_test::ScratchFolder;
using archive_test::writeFile;

struct RunOp {
    int32_t op, a1;
    std::string text;
};

// What the fakes saw and answer; one test at a time.
struct CommandWorld {
    std::vector<RunOp> ops;
    std::string file, folder, browsed;
    int save = 1;
    bool exportWrites = true;
    std::vector<std::pair<int, std::string>> remembered;
    std::vector<int> fileRequests;
    int prompts = 0;
} g;

uint8_t recordOp(Workspace*, const CmdOpCall& call)
{
    g.ops.push_back({call.op, call.a[0], call.text ? call.text : ""});
    return 1;
}

// The export statement: writes a job folder at the path when told to.
uint8_t fakeExport(Workspace*, const CmdOpCall& call)
{
    g.ops.push_back({call.op, call.a[0], call.text ? call.text : ""});
    if (!g.exportWrites || !call.text)
        return 0;
    ::mkdir(call.text, 0755);
    return writeFile(std::string(call.text) + "/new-job", "written") ? 1 : 0;
}

class OdbCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        g = CommandWorld{};
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        ASSERT_NE(w, nullptr);
        Cmd_ResetHandlers();
        ASSERT_EQ(Odb_RegisterCommands(), 5);
        Cmd_RegisterOp(kOpOdbImport, recordOp);
        Cmd_RegisterOp(kOpOdbExportInitInfo, fakeExport);
        UiResponder_Clear();
        OdbServices& s = Odb_Services();
        s.chooseFile = [](Workspace*, int type, int mode) {
            g.fileRequests.push_back(type * 10 + mode);
            return g.file;
        };
        s.chooseFolder = [](Workspace*, const char*, const char*, const std::string& start) {
            g.browsed = start;
            return g.folder;
        };
        s.askSaveChanges = [](Workspace*, const char*) { return g.save; };
        s.showPrompt = [](Workspace*, const char* text) { g.prompts += text && *text ? 1 : 0; };
        s.rememberFolder = [](Workspace*, int kind, const std::string& folder) { g.remembered.push_back({kind, folder}); };
        s.rememberedFolder = [](Workspace*, int) { return std::string("/Start/Here"); };
    }
    void TearDown() override
    {
        EXPECT_EQ(UiResponder_Pending(), 0) << "an answer was left unused";
        UiResponder_Clear();
        OdbServices& s = Odb_Services();
        s.chooseFile = nullptr, s.chooseFolder = nullptr, s.askSaveChanges = nullptr, s.showPrompt = nullptr;
        s.rememberFolder = nullptr, s.rememberedFolder = nullptr;
        Cmd_ResetHandlers();
        Ws_Destroy(w);
        Ui_Shutdown();
        Gdi_Shutdown();
    }
    ScratchFolder root;
    Workspace* w = nullptr;
};

TEST_F(OdbCommands, EveryCommandHasItsHandler)
{
    for (int32_t id = kCmdOdbImportArchive; id <= kCmdOdbExportArchive; ++id)
        EXPECT_TRUE(Cmd_CommandImplemented(id)) << id;
}

struct ImportRow {
    const char* name;
    int32_t command;
    bool chosen;
    int save;
    bool runs;
};

const ImportRow kImports[] = {
    {"archive", kCmdOdbImportArchive, true, 1, true},
    {"archive_cancelled", kCmdOdbImportArchive, false, 1, false},
    {"archive_changes_kept", kCmdOdbImportArchive, true, 0, false},
    {"folder", kCmdOdbImportFolder, true, 1, true},
    {"folder_cancelled", kCmdOdbImportFolder, false, 1, false},
    {"folder_changes_kept", kCmdOdbImportFolder, true, 0, false},
};

class OdbImportCommand : public OdbCommands, public ::testing::WithParamInterface<ImportRow> {};

// The path goes to import_odb@ exactly as chosen (case kept); its folder is remembered.
TEST_P(OdbImportCommand, RunsTheImportWithThePathAsChosen)
{
    const ImportRow& row = GetParam();
    std::string folder = root / "Mixed_Case";
    ::mkdir(folder.c_str(), 0755);
    std::string path = folder + (row.command == kCmdOdbImportArchive ? "/Job.TGZ" : "/Job_Dir");
    if (row.chosen)
        (row.command == kCmdOdbImportArchive ? g.file : g.folder) = path;
    g.save = row.save;
    int32_t result = row.command == kCmdOdbImportArchive ? OdbCmd_ImportArchive(w) : OdbCmd_ImportDirectory(w);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(g.ops.size(), row.runs ? 1u : 0u);
    if (row.runs) {
        EXPECT_EQ(g.ops[0].op, kOpOdbImport);
        EXPECT_EQ(g.ops[0].a1, 1);
        EXPECT_EQ(g.ops[0].text, path);
    }
    EXPECT_EQ(g.prompts, row.chosen ? 2 : 1) << "what to choose, then that the job is read";
    ASSERT_EQ(g.remembered.size(), row.chosen ? 1u : 0u);
    if (row.chosen) {
        EXPECT_EQ(g.remembered[0], std::make_pair(1003, folder));
    }
    if (row.command == kCmdOdbImportArchive) {
        EXPECT_EQ(g.fileRequests, std::vector<int>{10320});
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OdbImportCommand, ::testing::ValuesIn(kImports),
                         [](const ::testing::TestParamInfo<ImportRow>& info) { return info.param.name; });

// The archive name goes to export_odb_initinfo@ as chosen, from the save dialog that asks before
// replacing a file.
TEST_F(OdbCommands, ExportArchiveRunsTheExportWithTheNameAsChosen)
{
    g.file = root / "Board_Rev.B.TGZ";
    g.exportWrites = false;
    EXPECT_EQ(OdbCmd_ExportArchive(w), 1);
    ASSERT_EQ(g.ops.size(), 1u);
    EXPECT_EQ(g.ops[0].op, kOpOdbExportInitInfo);
    EXPECT_EQ(g.ops[0].text, g.file);
    EXPECT_EQ(g.fileRequests, std::vector<int>{10321});
    EXPECT_EQ(g.prompts, 2);
    ASSERT_EQ(g.remembered.size(), 1u);
    EXPECT_EQ(g.remembered[0], std::make_pair(1004, root.path()));
}

// New Dir: the dialog is preset with the remembered folder; Browse starts there; a new path is
// exported as typed, an existing one is refused with a warning and nothing written.
TEST_F(OdbCommands, ExportNewDirWritesOnlyANewFolder)
{
    std::string path = root / "New_Job";
    int answer = UiResponder_AnswerDialog("IDD_ODB_EXPORT_NEW_DIR");
    UiResponder_Press(answer, kOdbNewDirBrowse);
    UiResponder_SetText(answer, kOdbNewDirEdit, path.c_str());
    UiResponder_Press(answer, kOdbNewDirOk);
    g.folder = "";
    EXPECT_EQ(OdbCmd_ExportNewDir(w), 1);
    EXPECT_EQ(g.browsed, "/Start/Here");
    ASSERT_EQ(g.ops.size(), 1u);
    EXPECT_EQ(g.ops[0].text, path);
    EXPECT_EQ(readFile(path + "/new-job"), "written");

    g.ops.clear();
    ASSERT_TRUE(writeFile(path + "/new-job", "kept"));
    answer = UiResponder_AnswerDialog("ODB++ Export New Directory");
    UiResponder_SetText(answer, kOdbNewDirEdit, path.c_str());
    UiResponder_Press(answer, kOdbNewDirOk);
    UiResponder_AnswerBox("ODB++ Export", kIdOk);
    EXPECT_EQ(OdbCmd_ExportNewDir(w), 0);
    EXPECT_TRUE(g.ops.empty());
    EXPECT_EQ(readFile(path + "/new-job"), "kept");

    UiResponder_Press(UiResponder_AnswerDialog("IDD_ODB_EXPORT_NEW_DIR"), kOdbNewDirCancel);
    EXPECT_EQ(OdbCmd_ExportNewDir(w), 0);
    EXPECT_TRUE(g.ops.empty());
}

struct ReplaceRow {
    const char* name;
    int answer;        // the Yes/No box; 0 when no question is asked
    bool exportWrites;
    bool replaced;     // the old contents are gone and the new job is there
};

const ReplaceRow kReplaces[] = {
    {"yes", kIdYes, true, true},
    {"no", kIdNo, true, false},
    {"export_fails", kIdYes, false, false},
};

class OdbReplaceCommand : public OdbCommands, public ::testing::WithParamInterface<ReplaceRow> {};

// Existing Dir: the question names the folder as chosen; the old contents go only after Yes and
// a written export, and a link inside the old folder is removed, never followed.
TEST_P(OdbReplaceCommand, ReplacesOnlyAfterYesAndAWrittenJob)
{
    const ReplaceRow& row = GetParam();
    ScratchFolder outside;
    ASSERT_TRUE(writeFile(outside / "precious", "keep me"));
    g.folder = root / "Old_JOB";
    ::mkdir(g.folder.c_str(), 0755);
    ASSERT_TRUE(writeFile(g.folder + "/old-file", "old"));
    ASSERT_EQ(::symlink(outside.path().c_str(), (g.folder + "/link").c_str()), 0);
    std::string before = archive_test::dumpTree(g.folder);
    g.exportWrites = row.exportWrites;
    UiResponder_AnswerBox("ODB++ Export", row.answer);
    if (row.answer == kIdYes && !row.exportWrites)
        UiResponder_AnswerBox("ODB++ Export", kIdOk);
    EXPECT_EQ(OdbCmd_ExportExistingDir(w), 1);
    std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find(g.folder), std::string::npos) << boxes[0];
    EXPECT_EQ(g.ops.size(), row.answer == kIdYes ? 1u : 0u);
    if (row.answer == kIdYes) {
        EXPECT_EQ(g.remembered, (std::vector<std::pair<int, std::string>>{{1004, root.path()}}));
    } else {
        EXPECT_TRUE(g.remembered.empty());
    }
    if (row.replaced) {
        EXPECT_EQ(readFile(g.folder + "/new-job"), "written");
        EXPECT_FALSE(exists(g.folder + "/old-file"));
    } else {
        EXPECT_EQ(archive_test::dumpTree(g.folder), before);
    }
    EXPECT_EQ(readFile(outside / "precious"), "keep me");
    EXPECT_EQ(archive_test::namesIn(root.path()), std::vector<std::string>{"Old_JOB"});
}

INSTANTIATE_TEST_SUITE_P(Rows, OdbReplaceCommand, ::testing::ValuesIn(kReplaces),
                         [](const ::testing::TestParamInfo<ReplaceRow>& info) { return info.param.name; });

// A remembered folder too long for the dialog's field is not preset (nor overrun): the field
// starts empty, and OK on an empty field exports nothing.
TEST_F(OdbCommands, NewDirIgnoresARememberedFolderTooLongForItsField)
{
    g.exportWrites = false;
    for (size_t length : {260u, 261u, 262u}) {
        static std::string remembered;
        remembered = "/" + std::string(length - 1, 'a');
        Odb_Services().rememberedFolder = [](Workspace*, int) { return remembered; };
        int answer = UiResponder_AnswerDialog("IDD_ODB_EXPORT_NEW_DIR");
        UiResponder_Press(answer, kOdbNewDirOk);
        int32_t result = OdbCmd_ExportNewDir(w);
        EXPECT_EQ(result, length == 260u ? 1 : 0) << length;
        EXPECT_EQ(g.ops.size(), length == 260u ? 1u : 0u) << length;
        g.ops.clear();
    }
}

// A link to a folder, the home folder and the root are never offered for replacing.
TEST_F(OdbCommands, ExistingDirRefusesLinksHomeAndRoot)
{
    ScratchFolder target;
    ASSERT_TRUE(writeFile(target / "precious", "keep me"));
    std::string link = root / "Link_To_Job";
    ASSERT_EQ(::symlink(target.path().c_str(), link.c_str()), 0);
    const char* home = std::getenv("HOME");
    for (std::string folder : {link, std::string("/"), std::string(home ? home : "/")}) {
        g.folder = folder;
        if (folder != link)
            UiResponder_AnswerBox("ODB++ Export", kIdOk);
        EXPECT_EQ(OdbCmd_ExportExistingDir(w), 1);
        EXPECT_TRUE(g.ops.empty()) << folder;
    }
    EXPECT_EQ(readFile(target / "precious"), "keep me");
    EXPECT_FALSE(Odb_ReplaceFolder(link, [](void*) { return true; }, nullptr));
    EXPECT_FALSE(Odb_ReplaceFolder("relative/path", [](void*) { return true; }, nullptr));
}

} // namespace
