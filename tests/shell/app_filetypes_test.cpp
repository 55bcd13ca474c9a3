// The file types: filters, the extension and folder a chosen file leaves behind, the File
// Extensions set-up; and the Paths set-up with its folder keys.
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "app_file_test_support.h"

namespace {

struct FilterCase {
    int type;
    int mode;
    const char* inEffect; // null: the default
    const char* label;
    const char* extensions;
};

class FilterTest : public FileMenuTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, LabelAndExtensions)
{
    const FilterCase& c = GetParam();
    if (c.inEffect)
        Fext_SetInEffect(c.type, c.inEffect);
    char label[256];
    char extensions[256];
    Fext_Filter(c.type, c.mode, label, sizeof label, extensions, sizeof extensions);
    EXPECT_STREQ(label, c.label);
    EXPECT_STREQ(extensions, c.extensions);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FilterTest,
    testing::Values(
        // An extension that the pattern list holds gives the list alone.
        FilterCase {1001, kFileDlgOpen, "art", "Gerber (*.GBR;*.PHO;*.LGX;*.LGR;*.X;*.274;*.ART)", "gbr;pho;lgx;lgr;x;274;art"},
        // Any other goes first, upper case, then the list.
        FilterCase {1001, kFileDlgOpen, "ger", "Gerber (*.GER;*.GBR;*.PHO;*.LGX;*.LGR;*.X;*.274;*.ART)",
                    "ger;gbr;pho;lgx;lgr;x;274;art"},
        FilterCase {1001, kFileDlgSaveAsk, "Pho", "Gerber (*.PHO)", "Pho"},
        FilterCase {1000, kFileDlgOpen, nullptr, "Design (*.CAM;*.PCB)", "cam;pcb"},
        FilterCase {1005, kFileDlgOpen, nullptr, "Netlist (*.NET)", "net"},
        FilterCase {999, kFileDlgOpen, nullptr, "All files (*.*)", "*"}));

// Chooses a file through the dialog by typing its full path.
std::string choose(Workspace* w, int type, int mode, const std::string& path)
{
    int a = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(a, kFileName, path.c_str());
    UiResponder_Press(a, kIdOk);
    return Ui_FileDialog(w, type, mode);
}

// The filter matches extensions in any case, the chosen path keeps its case, and its extension
// becomes the extension in effect of the type.
TEST_F(FileMenuTest, ChosenGerberFileSetsTheExtensionInEffectAndKeepsItsCase)
{
    std::string folder = file("Import");
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    write(folder + "/Top.PHO", "G04*\n");
    EXPECT_EQ(Ui_FileMatchesExtensions("Top.PHO", "gbr;pho"), 1);
    EXPECT_EQ(choose(w_, 1001, kFileDlgOpen, folder + "/Top.PHO"), folder + "/Top.PHO");
    EXPECT_STREQ(AppPath_TypeExtension(1001), "PHO");
    EXPECT_EQ(std::string(AppPath_TypeDirectory(w_, kPathKindImport)), folder);
    EXPECT_EQ(std::string(Fext_DialogFolder(w_, 1001, kFileDlgOpen)), folder);
}

TEST_F(FileMenuTest, ChosenDesignFileNeverChangesTheDesignExtension)
{
    write(file("old.pcb"), "x");
    EXPECT_EQ(choose(w_, 1000, kFileDlgOpen, file("old.pcb")), file("old.pcb"));
    EXPECT_STREQ(AppPath_TypeExtension(1000), "cam");
}

// Types without a path kind share the last folder.
TEST_F(FileMenuTest, KindlessTypesShareTheLastFolder)
{
    std::string folder = file("reports");
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    EXPECT_EQ(choose(w_, 1005, kFileDlgSaveNoAsk, folder + "/board.net"), folder + "/board.net");
    EXPECT_EQ(std::string(Fext_DialogFolder(w_, 1006, kFileDlgSaveAsk)), folder);
    EXPECT_EQ(std::string(PathDlg_LastDirectory(w_)), folder);
}

// Each workspace keeps its own folders and dialog result; a new design keeps the folders chosen.
TEST_F(FileMenuTest, TwoWorkspacesKeepTheirOwnDialogFolders)
{
    std::string import = file("Import");
    std::string reports = file("reports");
    ASSERT_EQ(Path_MakeDirectory(import.c_str()), 1);
    ASSERT_EQ(Path_MakeDirectory(reports.c_str()), 1);
    write(import + "/Top.gbr", "G04*\n");
    std::string start = AppPath_TypeDirectory(w_, kPathKindImport);
    Workspace* other = Ws_Create(main_, nullptr, nullptr, 0, 0xFFFFFF);
    ASSERT_NE(other, nullptr);
    Ws_CreateDesignData(other);
    other->interactive = 1;
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind)
        if (kind != kPathKindSymbols) {
            EXPECT_EQ(AppPath_TypeDirectory(other, kind), AppPath_DefaultDirectory(kind)) << "starts at the default " << kind;
        }

    const std::string first = choose(w_, 1001, kFileDlgOpen, import + "/Top.gbr");
    const std::string refused = Ui_FileDialog(w_, 1000, 7); // an unknown mode gives no path
    EXPECT_EQ(first, import + "/Top.gbr");
    EXPECT_EQ(refused, "");
    EXPECT_EQ(choose(other, 1005, kFileDlgSaveNoAsk, reports + "/board.net"), reports + "/board.net");

    EXPECT_EQ(std::string(AppPath_TypeDirectory(w_, kPathKindImport)), import);
    EXPECT_EQ(std::string(AppPath_TypeDirectory(other, kPathKindImport)), start);
    EXPECT_EQ(std::string(Fext_DialogFolder(other, 1001, kFileDlgOpen)), start);
    EXPECT_STREQ(PathDlg_LastDirectory(w_), "");
    EXPECT_EQ(std::string(PathDlg_LastDirectory(other)), reports);

    AppPath_SetTypeDirectory(other, kPathKindExport, "/elsewhere");
    EXPECT_STRNE(AppPath_TypeDirectory(w_, kPathKindExport), "/elsewhere");
    AppPath_ApplyDefaultDirectories(other);
    EXPECT_STREQ(PathDlg_LastDirectory(other), "");
    EXPECT_EQ(std::string(AppPath_TypeDirectory(w_, kPathKindImport)), import) << "the other's reset leaves it";

    w_->editorMode = kEditorCam;
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_EQ(std::string(AppPath_TypeDirectory(w_, kPathKindImport)), import) << "kept across designs";
    Ws_Destroy(other);
}

// A path chosen for a type outside 1000 to 1045 is returned and leaves every folder as it was.
TEST_F(FileMenuTest, UnknownTypeRecordsNoFolder)
{
    write(file("any.txt"), "x");
    EXPECT_EQ(choose(w_, 999, kFileDlgOpen, file("any.txt")), file("any.txt"));
    EXPECT_STREQ(PathDlg_LastDirectory(w_), "");
}

TEST_F(FileMenuTest, SymbolFolderKeyIsStoredWithoutItsTrailingSlash)
{
    AppPath_SetDefaultDirectory(kPathKindSymbols, "/lib/symbols/");
    EXPECT_EQ(AppPath_DefaultDirectory(kPathKindSymbols), "/lib/symbols");
    EXPECT_STREQ(AppPath_TypeDirectory(w_, kPathKindSymbols), "/lib/symbols");
}

TEST_F(FileMenuTest, NoWorkspaceGivesNoFolderAndNoPath)
{
    EXPECT_EQ(Ui_FileDialog(nullptr, 1000, kFileDlgOpen), "");
    EXPECT_STREQ(AppPath_TypeDirectory(nullptr, kPathKindImport), "");
    EXPECT_STREQ(PathDlg_LastDirectory(nullptr), "");
    AppPath_SetTypeDirectory(nullptr, kPathKindImport, "/x"); // nothing to change, no crash
}

TEST_F(FileMenuTest, OtherModesAndCancelGiveNoPath)
{
    EXPECT_EQ(Ui_FileDialog(w_, 1000, 7), "");
    UiResponder_Press(UiResponder_AnswerDialog("FILE_DLG"), kIdCancel);
    EXPECT_EQ(Ui_FileDialog(w_, 1000, kFileDlgOpen), "");
}

// Saving into a folder that does not exist gives no path (the chooser refuses it and says so);
// opening a file of a folder that exists asks nothing and gives its path.
TEST_F(FileMenuTest, SavingIntoAMissingFolderGivesNoPath)
{
    EXPECT_EQ(choose(w_, 1005, kFileDlgSaveNoAsk, file("missing") + "/board.net"), "");
    EXPECT_FALSE(boxes().empty()) << "the refusal is said";
    boxes().clear();
    write(file("board.net"), "x");
    EXPECT_EQ(choose(w_, 1005, kFileDlgOpen, file("board.net")), file("board.net"));
    EXPECT_TRUE(boxes().empty());
}

// OK changes what the fields changed (operation 10171 and the extension in effect) and leaves the
// types without a field alone.
TEST_F(FileMenuTest, FileExtensionsDialogChangesOnlyEditedFields)
{
    Fext_SetInEffect(1020, "xyz");
    int a = UiResponder_AnswerDialog("FEXT_DLG");
    UiResponder_SetText(a, 1001, "art");
    UiResponder_Press(a, 1998);
    EXPECT_EQ(Cmd_Start(w_, 164), 1);
    EXPECT_STREQ(Fext_DesignExtension(1001), "art");
    EXPECT_STREQ(AppPath_TypeExtension(1001), "art");
    EXPECT_STREQ(Fext_DesignExtension(1002), "drl");
    EXPECT_STREQ(Fext_DesignExtension(1020), "pdf");
    EXPECT_STREQ(AppPath_TypeExtension(1020), "xyz");
    Fext_ApplyAll();
    EXPECT_STREQ(AppPath_TypeExtension(1020), "pdf");
}

TEST_F(FileMenuTest, ModelAsksTheGerberExtensionInEffect)
{
    ASSERT_TRUE(Model_Services().fileTypeExtension.provided());
    EXPECT_STREQ(Model_Services().fileTypeExtension(w_, 1001), ".gbr");
    Fext_SetInEffect(1001, "pho");
    EXPECT_STREQ(Model_Services().fileTypeExtension(w_, 1001), ".pho");
}

// The model keeps one type's extension while it asks for another; a shared buffer would turn the
// Gerber extension into the drill extension.
TEST_F(FileMenuTest, ModelExtensionKeptWhileAnotherTypeIsAsked)
{
    const char* gerber = Model_Services().fileTypeExtension(w_, 1001);
    const char* drill = Model_Services().fileTypeExtension(w_, 1002);
    EXPECT_STREQ(gerber, ".gbr");
    EXPECT_STREQ(drill, ".drl");
}

TEST_F(FileMenuTest, SetupOperationsChangeDesignExtensionsAndDefaultFolders)
{
    EXPECT_EQ(Cmd_RunOp(w_, 10171, 1013, 0, 0, 0, 0, "apl"), 1);
    EXPECT_STREQ(Fext_DesignExtension(1013), "apl");
    EXPECT_EQ(Cmd_RunOp(w_, 10172, 1004, 0, 0, 0, 0, "/out/Gerbers/"), 1);
    EXPECT_EQ(AppPath_DefaultDirectory(1004), "/out/Gerbers");
    EXPECT_EQ(Cmd_RunOp(w_, 10171, 999, 0, 0, 0, 0, "x"), 0);
}

// With no folder key in the settings, the first start writes all nine ("." for an empty one).
TEST_F(FileMenuTest, FirstStartWritesEveryFolderKey)
{
    ASSERT_EQ(AppPath_AnyFolderKeySet(), 0);
    App_ShellServices().loadDesignDefaults(w_);
    char working[kPathMax];
    Path_GetCurrentDir(working, sizeof working);
    Path_StripSlash(working);
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind) {
        std::string expected = kind == kPathKindSymbols ? "." : kind == 1002 ? "" : working;
        if (kind == 1002)
            continue; // the program folder
        EXPECT_EQ(setting("Preferences", PathDlg_FolderKey(kind)), expected) << kind;
    }
    EXPECT_EQ(AppPath_AnyFolderKeySet(), 1);
}

TEST_F(FileMenuTest, FolderKeysBecomeTheDefaults)
{
    std::string folder = file("Gerber In");
    Pref_WriteString("Preferences", "Import_Path", folder.c_str());
    App_ShellServices().loadDesignDefaults(w_);
    EXPECT_EQ(std::string(AppPath_DefaultDirectory(kPathKindImport)), folder);
    EXPECT_EQ(std::string(AppPath_TypeDirectory(w_, kPathKindImport)), folder);
    EXPECT_EQ(setting("Preferences", "Export_Path"), "<none>") << "keys set: nothing is written";
}

// A folder typed into a field that does not exist gives way to the kind's default when the field
// loses the focus.
TEST_F(FileMenuTest, PathsDialogPutsTheDefaultBackForAMissingFolder)
{
    std::string import = file("import");
    ASSERT_EQ(Path_MakeDirectory(import.c_str()), 1);
    AppPath_SetDefaultDirectory(kPathKindImport, import.c_str());
    int a = UiResponder_AnswerDialog("PATH_DLG");
    UiResponder_SetText(a, kPathKindImport, file("no such folder/").c_str());
    UiResponder_Send(a, kPathKindImport, kWmKillFocus, 0, 0);
    UiResponder_SetText(a, kPathKindExport, (import + "/").c_str());
    UiResponder_Send(a, kPathKindExport, kWmKillFocus, 0, 0);
    UiResponder_Press(a, kPathOk);
    EXPECT_EQ(Cmd_Start(w_, 163), 1);
    EXPECT_EQ(std::string(AppPath_DefaultDirectory(kPathKindImport)), import);
    EXPECT_EQ(std::string(AppPath_DefaultDirectory(kPathKindExport)), import) << "without its trailing slash";
    EXPECT_EQ(std::string(AppPath_TypeDirectory(w_, kPathKindExport)), import);
    EXPECT_EQ(setting("Preferences", "Export_Path"), import);
}

// Apply copies the stored defaults into the current folders, not the fields' texts.
TEST_F(FileMenuTest, PathsApplyUsesTheStoredDefaults)
{
    AppPath_SetDefaultDirectory(kPathKindExport, file("").c_str());
    AppPath_SetTypeDirectory(w_, kPathKindExport, "/elsewhere");
    int a = UiResponder_AnswerDialog("PATH_DLG");
    UiResponder_SetText(a, kPathKindExport, "/tmp");
    UiResponder_Press(a, kPathApply);
    UiResponder_Press(a, kPathCancel);
    EXPECT_EQ(Cmd_Start(w_, 163), 1);
    EXPECT_EQ(AppPath_TypeDirectory(w_, kPathKindExport), AppPath_DefaultDirectory(kPathKindExport));
    EXPECT_EQ(std::string(AppPath_DefaultDirectory(kPathKindExport)), root_.path());
    EXPECT_TRUE(boxWithCaption(Msg_GetText(496, 2)));
}

} // namespace
