// Saving from the File menu: the status line during a save, and how a failed write is reported
// by Save As and by the autosave.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/str_text.h"
#include "app_file_test_support.h"
#include "designfile/dsn_services.h"

namespace {

std::vector<std::string>& promptsShown()
{
    static std::vector<std::string> all;
    return all;
}

int recordPrompt(Workspace*, const char* text)
{
    promptsShown().push_back(text ? text : "");
    return 1;
}

int g_writerErrno = 0;

bool failingWriter(const char*, const char*, size_t)
{
    errno = g_writerErrno;
    return false;
}

class SaveTest : public FileMenuTest {
protected:
    void SetUp() override
    {
        FileMenuTest::SetUp();
        promptsShown().clear();
        App_ShellServices().setPrompt = recordPrompt;
        // As start-up registers it: the save's prompts go to the status line.
        saved_ = Dsn_Services().save();
        Dsn_Services().showPrompt = App_ShowStatusText;
    }
    void TearDown() override
    {
        Dsn_Services().restore(saved_);
        Bak_SetWriterForTests(nullptr);
        FileMenuTest::TearDown();
    }

    const RecordedBox* boxCaptioned(const char* caption) const
    {
        for (const RecordedBox& b : boxes())
            if (b.caption == caption)
                return &b;
        return nullptr;
    }
    SvcTable::Saved saved_;
};

// Save As shows the save's stretches on the status line and ends with the ready prompt.
TEST_F(SaveTest, SaveAsShowsTheSavePromptsInOrder)
{
    ASSERT_EQ(File_Open(w_, copyDesign("kept_sections.cam", "kept.cam").c_str()), 1);
    promptsShown().clear();
    ASSERT_EQ(File_SaveAs(w_, file("board.cam").c_str()), 1);
    std::vector<std::string> expected;
    for (int n : {9, 10, 11, 22, 12, 27, 13, 23, 14, 15, 16, 17, 17})
        expected.push_back(Msg_GetText(532, n));
    expected.push_back(Msg_GetPrompt(2));
    EXPECT_EQ(promptsShown(), expected);
}

struct FailedWrite {
    const char* what;
    bool autosave;
    int error; // the system error the write leaves; 0 none
};

class FailedWriteTest : public SaveTest, public testing::WithParamInterface<FailedWrite> {};

// Save As reports under 389/9; the autosave under its own caption 389/7, with the system error
// when there is one and the target named otherwise. Either way the failure is shown.
TEST_P(FailedWriteTest, IsReportedUnderTheCommandsOwnText)
{
    const FailedWrite& c = GetParam();
    ASSERT_EQ(File_Open(w_, copyDesign("kept_sections.cam", "kept.cam").c_str()), 1);
    std::string target = c.autosave ? file("savetrazel.cam") : file("board.cam");
    g_writerErrno = c.error;
    Bak_SetWriterForTests(failingWriter);
    boxes().clear();
    EXPECT_EQ(c.autosave ? File_AutoSave(w_) : File_SaveAs(w_, target.c_str()), 0);
    ASSERT_EQ(boxes().size(), 1u);
    const RecordedBox& box = boxes().front();
    std::string reason = c.error ? std::strerror(c.error) : Msg_GetText(995, 3);
    EXPECT_NE(box.text.find(reason), std::string::npos) << box.text;
    if (c.autosave) {
        EXPECT_EQ(box.caption, Msg_GetText(389, 7));
        if (!c.error) {
            EXPECT_NE(box.text.find(target), std::string::npos) << box.text;
        }
    } else {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(389, 9), target.c_str(), reason.c_str());
        EXPECT_EQ(box.text, text);
    }
    EXPECT_STREQ(w_->fileNames[kEditorCam], file("kept.cam").c_str()) << "the design keeps its name";
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedWriteTest,
                         testing::Values(FailedWrite {"save_as_full_disk",  false, ENOSPC},
                                         FailedWrite {"autosave_full_disk", true,  ENOSPC},
                                         FailedWrite {"autosave_no_error",  true,  0}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
