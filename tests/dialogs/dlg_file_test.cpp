// The open and save file chooser "FILE_DLG", answered by the responder.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/dlg_file.h"
#include "dlg_fixture.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"

namespace {

struct ExtensionCase {
    const char* name;
    const char* extensions;
    int expected;
};

class FileExtensionTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(FileExtensionTest, FilterComparesExtensionsWithoutCase)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(Ui_FileMatchesExtensions(c.name, c.extensions), c.expected) << c.name << " / " << c.extensions;
}

INSTANTIATE_TEST_SUITE_P(Table, FileExtensionTest,
                         testing::Values(ExtensionCase {"macro.scr",     "scr",     1},
                                         ExtensionCase {"MACRO.SCR",     "scr",     1},  // legacy upper case
                                         ExtensionCase {"macro.Scr",     "bas;SCR", 1},  // second of the list
                                         ExtensionCase {"macro.scrx",    "scr",     0},  // no prefix match
                                         ExtensionCase {"scr",           "scr",     0},  // a name is no extension
                                         ExtensionCase {"macro.tar.scr", "scr",     1},  // the last dot counts
                                         ExtensionCase {"notes.txt",     "scr",     0},
                                         ExtensionCase {"notes",         "",        1},  // no filter
                                         ExtensionCase {"notes.txt",     "*",       1},
                                         ExtensionCase {"notes.txt",     nullptr,   1}));

class FileChooserTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        touch("Upper.SCR");
        touch("lower.scr");
        touch("notes.txt");
        ASSERT_EQ(Path_MakeDirectory(dir_.file("sub").c_str()), 1);
        touch("sub/inner.scr");
    }

    void touch(const std::string& name) { std::ofstream(dir_.file(name)) << "' macro\n"; }

    // Runs the chooser on the folder; the answer for "FILE_DLG" is queued by the caller.
    int choose(int mode, std::string* path, const char* proposed = nullptr)
    {
        UiFileRequest r;
        r.name = proposed;
        r.folder = dir_.path().c_str();
        r.description = "Script (*.scr)";
        r.extensions = "scr";
        r.mode = mode;
        char out[kPathMax] = "";
        int chosen = Ui_ChooseFile(main_, r, out, sizeof out);
        *path = out;
        return chosen;
    }

    static int answer() { return UiResponder_AnswerDialog("FILE_DLG"); }
    static int typed(const char* name)
    {
        int a = answer();
        UiResponder_SetText(a, kFileName, name);
        UiResponder_Press(a, kIdOk);
        return a;
    }

    // The path chosen when the name is typed and OK pressed; "<cancelled>" when none is.
    std::string chosen(int mode, const char* name)
    {
        UiResponder_Press(typed(name), kIdCancel);
        std::string path;
        return choose(mode, &path) ? path : "<cancelled>";
    }

    // OK with the name shows a refusal box and keeps the dialog open; Cancel then answers nothing.
    void expectRefused(int mode, const char* name)
    {
        UiResponder_Press(typed(name), kIdCancel);
        UiResponder_AnswerBox("File", kIdOk);
        std::string path;
        EXPECT_EQ(choose(mode, &path), 0) << name;
        EXPECT_EQ(path, "");
        EXPECT_EQ(UiResponder_Pending(), 0) << "the refusal box was shown for " << name;
    }

    TempDir dir_;
};

TEST_F(FileChooserTest, OpenTakesATypedExistingName)
{
    EXPECT_EQ(chosen(kUiFileOpen, "lower.scr"), dir_.file("lower.scr"));
    EXPECT_EQ(chosen(kUiFileOpen, dir_.file("sub/inner.scr").c_str()), dir_.file("sub/inner.scr")) << "a full path";
}

// A legacy macro named in upper case is found by the name a user types in lower case.
TEST_F(FileChooserTest, OpenFindsANameThatDiffersOnlyInCase)
{
    EXPECT_EQ(chosen(kUiFileOpen, "upper.scr"), dir_.file("Upper.SCR"));
}

// The list shows the files of the type (any case of the extension), in name order; a click on a
// row puts its name into the field.
TEST_F(FileChooserTest, ListShowsOnlyTheTypeAndAClickChoosesTheName)
{
    int a = answer();
    UiResponder_Send(a, kFileList, kWmLButtonDown, 0, Ui_MakeParam(4, 16 + 2)); // the second row
    UiResponder_Press(a, kIdOk);
    std::string path;
    ASSERT_EQ(choose(kUiFileOpen, &path), 1);
    EXPECT_EQ(path, dir_.file("lower.scr")) << "rows: Upper.SCR, lower.scr; notes.txt is filtered out";
}

TEST_F(FileChooserTest, OpenOfAMissingFileIsRefusedAndCancelAnswersNothing)
{
    expectRefused(kUiFileOpen, "missing.scr");
}

TEST_F(FileChooserTest, TypingAFolderEntersItThenANameIsTakenThere)
{
    int a = typed("sub");
    UiResponder_SetText(a, kFileName, "inner.scr");
    UiResponder_Press(a, kIdOk);
    std::string path;
    ASSERT_EQ(choose(kUiFileOpen, &path), 1);
    EXPECT_EQ(path, dir_.file("sub/inner.scr"));
}

TEST_F(FileChooserTest, SaveAddsTheTypeExtensionToABareName)
{
    EXPECT_EQ(chosen(kUiFileSave, "new"), dir_.file("new.scr"));
    EXPECT_EQ(chosen(kUiFileSave, "new.txt"), dir_.file("new.txt")) << "an extension of its own is kept";
    EXPECT_FALSE(Path_Exists(dir_.file("new.scr").c_str())) << "choosing creates nothing";
}

// A proposed name stands in the field: OK alone takes it, a typed name replaces it.
TEST_F(FileChooserTest, SaveOffersTheProposedName)
{
    UiResponder_Press(answer(), kIdOk);
    std::string path;
    ASSERT_EQ(choose(kUiFileSave, &path, "board"), 1);
    EXPECT_EQ(path, dir_.file("board.scr"));
    UiResponder_Press(typed("other"), kIdCancel);
    ASSERT_EQ(choose(kUiFileSave, &path, "board"), 1);
    EXPECT_EQ(path, dir_.file("other.scr"));
    UiResponder_Press(answer(), kIdOk);
    EXPECT_EQ(choose(kUiFileSave, &path, ""), 0) << "no proposal: OK alone chooses nothing";
    UiResponder_Clear();
}

TEST_F(FileChooserTest, SaveOverAnExistingFileAsksFirst)
{
    int a = typed("lower.scr");
    UiResponder_Press(a, kIdCancel);
    UiResponder_AnswerBox("File", kIdNo);
    std::string path;
    EXPECT_EQ(choose(kUiFileSave, &path), 0) << "No keeps the dialog open";

    typed("lower.scr");
    UiResponder_AnswerBox("File", kIdYes);
    ASSERT_EQ(choose(kUiFileSave, &path), 1);
    EXPECT_EQ(path, dir_.file("lower.scr"));
}

// A typed name is a file name and nothing else: shell syntax in it is never run.
TEST_F(FileChooserTest, ShellSyntaxInATypedNameStaysPartOfTheName)
{
    EXPECT_EQ(chosen(kUiFileSave, "run $(touch pwned); `touch pwned2`"),
              dir_.file("run $(touch pwned); `touch pwned2`.scr"));
    EXPECT_FALSE(Path_Exists(dir_.file("pwned").c_str()));
    EXPECT_FALSE(Path_Exists("pwned"));
}

TEST_F(FileChooserTest, SaveIntoAMissingFolderIsRefused)
{
    expectRefused(kUiFileSave, "nowhere/new.scr");
}

// Opening several files: the answer is a selection, the one path or the folder and then the names,
// each ended by a zero and the whole by an empty text.
class SeveralFilesTest : public FileChooserTest {
protected:
    void SetUp() override
    {
        FileChooserTest::SetUp();
        touch("third.scr"); // rows: Upper.SCR, lower.scr, third.scr
    }

    // The texts of the selection; empty when nothing was chosen.
    std::vector<std::string> chooseSeveral(int size = 4096)
    {
        UiFileRequest r;
        r.folder = dir_.path().c_str();
        r.extensions = "scr";
        r.mode = kUiFileOpenSeveral;
        std::vector<char> out(static_cast<size_t>(size), 'x');
        std::vector<std::string> texts;
        if (!Ui_ChooseFile(main_, r, out.data(), size))
            return texts;
        for (const char* p = out.data(); *p; p += std::strlen(p) + 1)
            texts.emplace_back(p);
        return texts;
    }

    static void clickRow(int answer, int row) { UiResponder_Send(answer, kFileList, kWmLButtonDown, 0, Ui_MakeParam(4, 4 + 16 * row)); }

    std::vector<std::string> inFolder(std::vector<std::string> names) const
    {
        names.insert(names.begin(), dir_.path());
        return names;
    }
};

TEST_F(SeveralFilesTest, ClickedRowsGiveTheFolderAndTheirNamesInListOrder)
{
    int a = answer();
    for (int row : {2, 0, 1})
        clickRow(a, row);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(chooseSeveral(), inFolder({"Upper.SCR", "lower.scr", "third.scr"}));
}

TEST_F(SeveralFilesTest, SecondClickTakesARowBackOut)
{
    int a = answer();
    for (int row : {0, 1, 2, 1})
        clickRow(a, row);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(chooseSeveral(), inFolder({"Upper.SCR", "third.scr"}));
}

TEST_F(SeveralFilesTest, RowsSelectedWithAnEmptyFieldAreTaken)
{
    int a = answer();
    UiResponder_Send(a, kFileList, kLbSetSel, 1, 0);
    UiResponder_Send(a, kFileList, kLbSetSel, 1, 2);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(chooseSeveral(), inFolder({"Upper.SCR", "third.scr"}));
}

TEST_F(SeveralFilesTest, QuotedNamesAreTakenInTheOrderTypedAndFoundWithoutCase)
{
    typed("\"third.scr\" \"upper.scr\"");
    EXPECT_EQ(chooseSeveral(), inFolder({"third.scr", "Upper.SCR"}));
    touch("a");
    typed("\"a\"\"lower.scr\"");
    EXPECT_EQ(chooseSeveral(), inFolder({"a", "lower.scr"})) << "a one-letter name, no blank between";
}

TEST_F(SeveralFilesTest, OneFileIsItsPathAlone)
{
    typed("lower.scr");
    EXPECT_EQ(chooseSeveral(), std::vector<std::string> {dir_.file("lower.scr")});
    int a = answer();
    clickRow(a, 2);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(chooseSeveral(), std::vector<std::string> {dir_.file("third.scr")}) << "one clicked row";
}

TEST_F(SeveralFilesTest, SelectionThatDoesNotFitAnswersNothing)
{
    const std::string folder = dir_.path();
    const int exact = static_cast<int>(folder.size() + 1 + 10 + 10 + 1); // lower.scr, third.scr, the end
    typed("\"lower.scr\" \"third.scr\"");
    EXPECT_EQ(chooseSeveral(exact), inFolder({"lower.scr", "third.scr"})) << "just fits";
    typed("\"lower.scr\" \"third.scr\"");
    EXPECT_TRUE(chooseSeveral(exact - 1).empty()) << "one byte short";
}

struct RefusedCase {
    const char* typed;
    const char* why;
};

TEST_F(SeveralFilesTest, NamesThatAreNoFilesOfOneFolderAreRefused)
{
    const RefusedCase cases[] = {
        {"\"lower.scr\" \"missing.scr\"", "a missing file"},
        {"\"lower.scr\" \"sub\"", "a folder"},
        {"\"lower.scr\" \"sub/inner.scr\"", "a file of another folder"},
    };
    for (const RefusedCase& c : cases) {
        // The refusal keeps the chooser open: the name typed next is taken.
        int a = typed(c.typed);
        UiResponder_SetText(a, kFileName, "lower.scr");
        UiResponder_Press(a, kIdOk);
        UiResponder_AnswerBox("File", kIdOk);
        EXPECT_EQ(chooseSeveral(), std::vector<std::string> {dir_.file("lower.scr")}) << c.why;
        EXPECT_EQ(UiResponder_Pending(), 0) << "the refusal box was shown for " << c.why;
    }
}

} // namespace
