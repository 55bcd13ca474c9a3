// The question about the project symbol library that the File menu asks in the CAM editor before a
// new design, an open or an exit, and the symbol library file written on Yes.
#include <string>

#include "shell/app_symbol_library.h"
#include "core/pref_settings.h"
#include "app_file_test_support.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

class SymbolLibraryTest : public FileMenuTest {
protected:
    void SetUp() override
    {
        FileMenuTest::SetUp();
        Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", nullptr);
        w_->editorMode = kEditorCam;
        App_ClearAllModified(w_);
    }
    std::string libraryFile() const
    {
        return root_.path() + "/Symbols." + Fext_DesignExtension(kFileTypeSymbolLibrary);
    }
    static const char* caption() { return Msg_GetText(446, 39); }
};

TEST_F(SymbolLibraryTest, SavedLibraryAsksNothing)
{
    EXPECT_EQ(File_AskSave(w_, "New", kFileAskNew), 1);
    EXPECT_TRUE(boxes().empty());
}

struct SymbolAnswerCase {
    int answer;  // 0: none queued (the default)
    int goOn;    // File_AskSave's
    int saved;   // the library's flag afterwards
};
class SymbolAnswerTest : public SymbolLibraryTest, public testing::WithParamInterface<SymbolAnswerCase> {};

// Yes writes the library file into the folder of the settings key and goes on; No goes on without
// it; Cancel, and an unanswered question, stop.
TEST_P(SymbolAnswerTest, AnswersOfTheSymbolLibraryQuestion)
{
    AppPath_SetTypeDirectory(w_, 1008, root_.path().c_str());
    Lib_MarkSymbolsChanged(w_);
    if (GetParam().answer)
        answers().push_back(GetParam().answer);
    EXPECT_EQ(File_AskSave(w_, "Leaving", kFileAskExit), GetParam().goOn);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes()[0].caption, caption());
    EXPECT_EQ(Lib_SymbolsSaved(w_), GetParam().saved);
    const std::string text = read(libraryFile());
    if (GetParam().saved)
        EXPECT_NE(text.find("*SYMBOL_LIBRARY"), std::string::npos) << text.substr(0, 200);
    else
        EXPECT_EQ(text, "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Answers, SymbolAnswerTest, testing::Values(
    SymbolAnswerCase{kIdYes,    1, 1},
    SymbolAnswerCase{kIdNo,     1, 0},
    SymbolAnswerCase{kIdCancel, 0, 0},
    SymbolAnswerCase{0,         0, 0}));

// Yes without a folder for the symbol libraries: the folder question is declined, nothing is
// written, and the unsaved symbols stay guarded.
TEST_F(SymbolLibraryTest, YesWithoutAFolderDoesNotGoOn)
{
    Lib_MarkSymbolsChanged(w_);
    answers().push_back(kIdYes);
    answers().push_back(kIdCancel); // "No folder is set for the symbol libraries. Choose one now?"
    EXPECT_EQ(File_AskSave(w_, "New", kFileAskNew), 0);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, Msg_GetText(389, 71));
    EXPECT_EQ(Lib_SymbolsSaved(w_), 0);
}

// Outside the CAM editor the question is not the File menu's to ask.
TEST_F(SymbolLibraryTest, OtherDesignEditorsDoNotAsk)
{
    Lib_MarkSymbolsChanged(w_);
    w_->editorMode = kEditorNc;
    EXPECT_EQ(File_AskSave(w_, "New", kFileAskNew), 1);
    EXPECT_TRUE(boxes().empty());
}

// Headless, with no test box in between, the responder answers the question by its caption.
TEST_F(SymbolLibraryTest, ResponderAnswersTheQuestionByItsCaption)
{
    Ui_SetMessageBoxBackend(nullptr);
    UiResponder_Clear();
    Lib_MarkSymbolsChanged(w_);
    UiResponder_AnswerBox(caption(), kIdNo);
    EXPECT_EQ(File_AskSave(w_, "New", kFileAskNew), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(File_AskSave(w_, "New", kFileAskNew), 0) << "unanswered: Cancel";
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
    UiResponder_Clear();
}

} // namespace
