// The shell's side of the design file's settings block: an open shows and hides the real bars as
// the file says, a save writes what is shown, and the file extensions are the File Extensions
// settings.
#include <string>

#include "designfile/dsn_services.h"
#include "shell/app_dsn_shell.h"
#include "shell/app_filetypes.h"
#include "shell/app_status.h"
#include "app_test_support.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_shell.h"
#include "model/workspace.h"

namespace {

std::string designWith(const std::string& body)
{
    return "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\n*END_STATUS\n*SETTINGS\n" + body + "*END_SETTINGS\n";
}

class DsnShellHooksTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        Fext_ResetForTests();
        Fext_InitTypes();
        saved_ = Dsn_Services().save();
        App_RegisterDesignFileShell();
        // As at start-up: the design file's workspace services free what a read keeps.
        Dsn_RegisterServices();
    }
    void TearDown() override
    {
        Dsn_Services().restore(saved_);
        Fext_ResetForTests();
        ShellWindowTest::TearDown();
        Ws_ClearRegistry();
    }
    int read(const std::string& text) { return Dsn_ReadBuffer(w_, text.data(), text.size(), "t.cam", 1).result; }
    std::string save()
    {
        DsnOut out;
        EXPECT_EQ(Dsn_Write(w_, &out, "t.cam"), 0);
        return out.text;
    }
    SvcTable::Saved saved_;
};

TEST_F(DsnShellHooksTest, OpenShowsTheStatusBarTheFileNamesAndSaveWritesWhatIsShown)
{
    ASSERT_EQ(Sb_IsShown(w_), 0);
    ASSERT_EQ(read(designWith("STATUSBAR 1\n")), 1);
    EXPECT_EQ(Sb_IsShown(w_), 1);
    ASSERT_EQ(read(designWith("STATUSBAR 0\n")), 1);
    EXPECT_EQ(Sb_IsShown(w_), 0);
    Sb_Toggle(w_, 0);
    EXPECT_NE(save().find("STATUSBAR 1\n"), std::string::npos) << "the bar as shown, not as the file said";
}

TEST_F(DsnShellHooksTest, ExtensionsAreTheFileExtensionsSettings)
{
    ASSERT_EQ(read(designWith("FEXT GBR gbx \n")), 1);
    EXPECT_STREQ(Fext_DesignExtension(kFileTypeGerber), "gbx");
    Fext_SetDesignExtension(kFileTypeDesign, "brd");
    std::string text = save();
    EXPECT_NE(text.find("FEXT PCB brd \nFEXT GBR gbx \n"), std::string::npos) << "a new design writes the real ones";
}

} // namespace
