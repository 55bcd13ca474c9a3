// The File menu's design commands and operations: open, save with backups, the unsaved-changes
// question, New, Exit and Merge.
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/ws_settings.h"
#include "dialogs/dlg_file.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "app_file_test_support.h"

namespace {

constexpr int32_t kOpNew = 10018;
constexpr int32_t kOpOpen = 10019;
constexpr int32_t kOpSaveAs = 10021;
constexpr int32_t kOpMerge = 10168;

uint8_t run(Workspace* w, int32_t op, const std::string& path, int32_t x = 0, int32_t y = 0)
{
    return Cmd_RunOp(w, op, x, y, 0, 0, 0, path.c_str());
}

// The kept sections no reader claims come back with every save.
TEST_F(FileMenuTest, SaveAsKeepsTheSectionsNoReaderClaims)
{
    std::string source = copyDesign("kept_sections.cam", "kept.cam");
    ASSERT_EQ(run(w_, kOpOpen, source), 1);
    EXPECT_FALSE(anyModified());
    EXPECT_STREQ(w_->fileNames[kEditorCam], source.c_str());
    EXPECT_STREQ(Mru_Design(w_, 0), source.c_str());
    std::string target = file("Copy Of Kept.CAM");
    ASSERT_EQ(run(w_, kOpSaveAs, target), 1);
    std::string saved = read(target);
    for (const char* kept : {"*MILL_TABS", "*DEVICES", "*MYSTERY\nhello 1 2\n*END_MYSTERY", "Test_Fixture_Component_Side\nTest_Fixture_Drilled 2"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    EXPECT_STREQ(w_->fileNames[kEditorCam], target.c_str()) << "the name keeps its case";
}

// Save As twice to one name: the first version waits in "backup" beside it.
TEST_F(FileMenuTest, SaveAsTwiceLeavesThePreviousFileInTheBackupFolder)
{
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    std::string target = file("board.cam");
    ASSERT_EQ(run(w_, kOpSaveAs, target), 1);
    std::string first = read(target);
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("tiny_golden.cam", "tiny.cam")), 1);
    ASSERT_EQ(run(w_, kOpSaveAs, target), 1);
    EXPECT_EQ(read(file("backup/board.cam")), first);
    EXPECT_EQ(read(target).find("*MYSTERY"), std::string::npos);
}

TEST_F(FileMenuTest, BackupsOffLeaveNoBackupFolder)
{
    Pref_WriteString("Preferences", "BackupFiles", "off");
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    ASSERT_EQ(run(w_, kOpSaveAs, file("b.cam")), 1);
    ASSERT_EQ(run(w_, kOpSaveAs, file("b.cam")), 1);
    EXPECT_FALSE(Path_Exists(file("backup").c_str()));
}

// The fault: a file called "backup" beside the design made the save fail with "Invalid
// argument". The message now says the backup folder cannot be made, and the old file stays.
TEST_F(FileMenuTest, FileInThePlaceOfTheBackupFolderIsNamedAndTheOldFileKept)
{
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    App_SetModified(w_);
    const std::string target = file("board.cam");
    write(target, "previous");
    write(file("backup"), "not a folder");
    boxes().clear();
    EXPECT_EQ(run(w_, kOpSaveAs, target), 0);
    EXPECT_EQ(read(target), "previous");
    EXPECT_EQ(read(file("backup")), "not a folder");
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
    std::string said;
    for (const RecordedBox& box : boxes())
        said += box.text + "\n";
    EXPECT_NE(said.find("The backup folder " + file("backup") + " cannot be made"), std::string::npos) << said;
    EXPECT_EQ(said.find("Invalid argument"), std::string::npos) << said;
    char folder[kPathMax];
    EXPECT_EQ(Bak_BlockedFolder(target.c_str(), folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), file("backup"));
    Bak_SetEnabled(0);
    EXPECT_EQ(Bak_BlockedFolder(target.c_str(), folder, sizeof folder), 0) << "without backups nothing is in the way";
    Bak_SetEnabled(1);
}

struct BadOpen {
    const char* what;
    const char* name;
    const char* text; // null: no such file
};

class FailedOpenTest : public FileMenuTest, public testing::WithParamInterface<BadOpen> {};

// A failed open leaves the design and its modified flags as they were: the unsaved work is still
// guarded by the question at New, Open and Exit.
TEST_P(FailedOpenTest, KeepsTheDesignAndItsModifiedFlags)
{
    std::string source = copyDesign("kept_sections.cam", "kept.cam");
    ASSERT_EQ(run(w_, kOpOpen, source), 1);
    std::string before = file("before.cam");
    ASSERT_EQ(run(w_, kOpSaveAs, before), 1);
    App_SetModified(w_);
    std::string bad = file(GetParam().name);
    if (GetParam().text)
        write(bad, GetParam().text);
    boxes().clear();
    EXPECT_EQ(run(w_, kOpOpen, bad), 0);
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
    EXPECT_STREQ(w_->fileNames[kEditorCam], before.c_str());
    ASSERT_EQ(File_SaveAs(w_, file("before.cam").c_str()), 1);
    EXPECT_EQ(read(file("before.cam")), read(file("backup/before.cam"))) << "the same design saved again";
    EXPECT_EQ(boxWithCaption(Msg_GetText(389, 5)), GetParam().text == nullptr) << "the missing-file warning";
}

INSTANTIATE_TEST_SUITE_P(Files, FailedOpenTest,
                         testing::Values(BadOpen {"missing", "none.cam", nullptr},
                                         BadOpen {"not a design", "text.cam", "hello\n"},
                                         BadOpen {"truncated", "cut.cam", "*STATUSB\nMODE Cam\nDATABASE x\n*SETTINGS\nUNIT"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

bool fullDisk(const char*, const char*, size_t)
{
    errno = ENOSPC;
    return false;
}

// A write that fails after the old file moved aside puts the old file back and keeps the flags.
TEST_F(FileMenuTest, FailedWriteRestoresThePreviousFile)
{
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    App_SetModified(w_);
    std::string target = file("board.cam");
    write(target, "previous");
    Bak_SetWriterForTests(fullDisk);
    EXPECT_EQ(run(w_, kOpSaveAs, target), 0);
    EXPECT_EQ(read(target), "previous");
    EXPECT_FALSE(Path_Exists(file("backup/board.cam").c_str()));
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
    EXPECT_STREQ(w_->fileNames[kEditorCam], file("kept.cam").c_str());
}

// A path too long to keep is refused, never cut short into the name of another file.
TEST_F(FileMenuTest, TooLongPathIsRefusedNotCut)
{
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    std::string target = file(std::string(kPathMax, 'n') + ".cam");
    EXPECT_EQ(run(w_, kOpSaveAs, target), 0);
    EXPECT_EQ(run(w_, kOpOpen, target), 0);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_.path()))
        files += entry.path().filename().string()[0] == 'n' ? 1 : 0;
    EXPECT_EQ(files, 0) << "nothing written under a cut name";
}

// What no section writer saves yet is never dropped silently: the save refuses and says why.
TEST_F(FileMenuTest, SaveRefusesWhileTheDesignHoldsWhatNoWriterSaves)
{
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    // A symbol the panel does not place: a design save leaves it to the symbol library files.
    SymbolLib* loose = Dsn_Of(w_)->symbolLibs[1];
    loose->first = loose->last = Sym_NewNamed("LOOSE", 0, 0);
    EXPECT_EQ(run(w_, kOpSaveAs, file("b.cam")), 0);
    EXPECT_FALSE(Path_Exists(file("b.cam").c_str()));
    // Text variables, nets, components and NC elements made in the program are saved.
    Sym_DeleteAll(w_, loose);
    Layer* drill = Layer_AppendNew(w_->layers);
    Layer_SetType(drill, 21);
    Nc_AddPoint(Nc_AppendElement(drill, Nc_NewElement(kNcPlatedDrill, 1, 0)), kNcHit, 1, 2);
    TextVar_AppendToDesign(w_, TextVar_New("REV"));
    EXPECT_EQ(run(w_, kOpSaveAs, file("c.cam")), 1);
    EXPECT_TRUE(Path_Exists(file("c.cam").c_str()));
    Nc_FreeElementList(w_, drill, &drill->ncElements); // this workspace has no NC freeing service
}

// Save with an untitled design is Save As: the dialog asks for the name.
TEST_F(FileMenuTest, SaveWithAnUntitledDesignAsksForTheName)
{
    ASSERT_EQ(w_->fileNames[kEditorCam][0], '\0');
    int a = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(a, kFileName, file("Named.cam").c_str());
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(Cmd_Start(w_, 102), 1);
    EXPECT_TRUE(Path_Exists(file("Named.cam").c_str()));
    EXPECT_STREQ(w_->fileNames[kEditorCam], file("Named.cam").c_str());
}

struct AskCase {
    int answer;   // the box's answer
    int goOn;     // File_AskSave's
    int saved;    // the design written
};
class AskSaveTest : public FileMenuTest, public testing::WithParamInterface<AskCase> {};

TEST_P(AskSaveTest, AnswersOfTheUnsavedChangesQuestion)
{
    ASSERT_EQ(run(w_, kOpOpen, copyDesign("kept_sections.cam", "kept.cam")), 1);
    std::remove(file("kept.cam").c_str());
    App_SetModified(w_);
    boxes().clear(); // the open warned that D-code 10, which a line uses, has no aperture
    answers().push_back(GetParam().answer);
    EXPECT_EQ(File_AskSave(w_, "Leaving", kFileAskExit), GetParam().goOn);
    EXPECT_EQ(Path_Exists(file("kept.cam").c_str()) ? 1 : 0, GetParam().saved);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().front().text, Msg_GetText(389, 64));
}

INSTANTIATE_TEST_SUITE_P(Answers, AskSaveTest,
                         testing::Values(AskCase {kIdYes, 1, 1}, AskCase {kIdNo, 1, 0}, AskCase {kIdCancel, 0, 0}));

// In the Part editor the question is about the edited part, not the design; the close request's
// design question then leaves the part out, so an unchanged design asks nothing more, and a
// changed one is still asked about.
TEST_F(FileMenuTest, PartEditorAsksAboutItsPartAndTheCloseAboutTheDesign)
{
    w_->editorMode = kEditorPart;
    App_SetModifiedOf(w_, kEditorPart);
    answers().push_back(kIdNo);
    EXPECT_EQ(File_AskSave(w_, "Leaving", kFileAskExit), 1);
    ASSERT_EQ(boxes().size(), 1u);
    char text[256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(446, 19), "Part");
    EXPECT_EQ(boxes().front().text, text);
    boxes().clear();
    EXPECT_EQ(File_AskSaveDesign(w_, "Leaving", kFileAskExit), 1);
    EXPECT_TRUE(boxes().empty()) << "the part was asked about already";
    App_SetModifiedOf(w_, kEditorCam);
    answers().push_back(kIdCancel);
    EXPECT_EQ(File_AskSaveDesign(w_, "Leaving", kFileAskExit), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front().text, Msg_GetText(389, 64));
    w_->editorMode = kEditorCam;
}

TEST_F(FileMenuTest, NothingModifiedAsksNothing)
{
    EXPECT_EQ(File_AskSave(w_, "Leaving", kFileAskNew), 1);
    EXPECT_TRUE(boxes().empty());
}

// New reads the backup and tab preferences again before it starts the design.
TEST_F(FileMenuTest, NewReadsThePreferencesAgain)
{
    ASSERT_EQ(Bak_IsEnabled(), 1);
    Pref_WriteString("Preferences", "BackupFiles", "Off");
    EXPECT_EQ(Cmd_RunOp(w_, kOpNew, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Bak_IsEnabled(), 0);
}

struct ExitCase {
    int mode;
    int previous;
    int modified;
    int32_t target; // the editor command started; 0 none
    bool asked;
};
class ExitTest : public FileMenuTest, public testing::WithParamInterface<ExitCase> {};

std::vector<int32_t> g_started;
int32_t recordStart(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    g_started.push_back(route.id);
    w->command->done = 1;
    return 1;
}
void recordInteractive(Workspace* w, int32_t, int32_t, int32_t, const CmdRoute& route)
{
    g_started.push_back(route.id);
    w->command->done = 1;
}

TEST_P(ExitTest, LeavesTheEditorForItsOrigin)
{
    g_started.clear();
    Cmd_RegisterImmediate(600, recordStart);
    Cmd_RegisterInteractive(607, recordInteractive);
    w_->editorMode = GetParam().mode;
    Ws_SetPrevEditor(w_, GetParam().previous);
    if (GetParam().modified)
        App_SetModified(w_);
    answers().push_back(kIdNo);
    File_ExitCommand(w_);
    std::vector<int32_t> expected;
    if (GetParam().target)
        expected.push_back(GetParam().target);
    EXPECT_EQ(g_started, expected);
    EXPECT_EQ(!boxes().empty(), GetParam().asked);
    w_->editorMode = kEditorCam;
}

INSTANTIATE_TEST_SUITE_P(Editors, ExitTest,
                         testing::Values(ExitCase {kEditorSymbol, kEditorCam, 1, 607, true},
                                         ExitCase {kEditorNc, kEditorCam, 1, 600, false},
                                         ExitCase {kEditorNc, kEditorPanel, 1, 607, false},
                                         ExitCase {kEditorPart, kEditorPanel, 1, 607, true},
                                         ExitCase {kEditorCustomAperture, kEditorCam, 0, 600, false},
                                         ExitCase {kEditorPanel, kEditorCam, 1, 600, false},
                                         ExitCase {kEditorFlyingProbe, kEditorCam, 1, 600, false}));

// A design with step-and-repeat data or panel images is never merged.
TEST_F(FileMenuTest, MergeRefusesPanelDesigns)
{
    std::string panel = file("panel.cam");
    write(panel, "*STATUSB\nMODE Cam\nDB_EXT 0 0 10 10\n*END_STATUS\n*STEP&REPEAT\n*END_STEP&REPEAT\n");
    EXPECT_EQ(run(w_, kOpMerge, panel, 5, 5), 0);
    EXPECT_TRUE(boxWithCaption(Msg_GetText(389, 59)));
    EXPECT_EQ(Dsn_Of(w_)->comps.head, nullptr);
}

// The same file merged twice with the plain kind places two instances of the one part.
TEST_F(FileMenuTest, PlainMergeOfAMergedPartPlacesAnotherInstance)
{
    std::string source = copyDesign("tiny_golden.cam", "module.cam");
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "module.cam");
    ASSERT_NE(part, nullptr);
    part->type = 1;
    EXPECT_EQ(run(w_, kOpMerge, source, 100, 200), 1);
    EXPECT_EQ(run(w_, kOpMerge, source, 300, 400), 1);
    int count = 0;
    for (PlacedComp* c = Dsn_Of(w_)->comps.head; c; c = Comp_GetNext(c))
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
}

// Merging a design reads it into a new part of TYPE 1, named after the file (fifteen
// characters), and places it.
TEST_F(FileMenuTest, MergeReadsTheDesignIntoANewPartAndPlacesIt)
{
    std::string source = copyDesign("tiny_golden.cam", "a_very_long_module_name.cam");
    EXPECT_EQ(run(w_, kOpMerge, source, 10, 20), 1);
    PartDef* part = Dsn_Of(w_)->partLibs[0]->first;
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->name, "a_very_long_mod") << "fifteen characters";
    EXPECT_EQ(part->type, 1);
    EXPECT_NE(part->graphics->head, nullptr);
    ASSERT_NE(Dsn_Of(w_)->comps.head, nullptr);
    EXPECT_EQ(Dsn_Of(w_)->comps.head->part, part);
}

// A malformed file is refused with its line: no part is made and nothing is placed.
TEST_F(FileMenuTest, MergeOfAMalformedDesignChangesNothing)
{
    std::string text = read(copyDesign("tiny_golden.cam", "broken.cam"));
    text.replace(text.find("*END_GRAPHIC"), 12, "LINE x");
    std::string source = file("broken.cam");
    write(source, text);
    EXPECT_EQ(run(w_, kOpMerge, source, 0, 0), 0);
    EXPECT_EQ(Dsn_Of(w_)->partLibs[0]->first, nullptr);
    EXPECT_EQ(Dsn_Of(w_)->comps.head, nullptr);
    EXPECT_TRUE(boxWithCaption(Msg_GetText(389, 59)));
}

TEST_F(FileMenuTest, AutoSaveWritesBesideTheDesignAndKeepsTheFlags)
{
    std::string source = copyDesign("kept_sections.cam", "kept.cam");
    ASSERT_EQ(run(w_, kOpOpen, source), 1);
    App_SetModified(w_);
    EXPECT_EQ(File_AutoSave(w_), 1);
    EXPECT_NE(read(file("savetrazel.cam")).find("*MYSTERY"), std::string::npos);
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
}

} // namespace
