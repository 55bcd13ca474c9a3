// The File menu from a macro in the headless workstation: open, save as (twice, so the first
// version goes to the backup folder), new, save as again, open the saved file, and the program's
// own close at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

class FileMenuSession : public ProgramSessionTest {};

TEST_F(FileMenuSession, OpenSaveAsNewAndOpenAgainFromAMacro)
{
    std::string source = dir_.file("kept.cam");
    ASSERT_TRUE(Path_CopyFile(Test_DataPath("/designfile/kept_sections.cam").c_str(), source.c_str()));
    std::string out = dir_.file("Out.cam");
    std::string empty = dir_.file("empty.cam");
    std::string macro = "setopenfile@ \"" + source + "\"\r\n" +
                        "setsaveasfile@ \"" + out + "\"\r\n" +
                        "setsaveasfile@ \"" + out + "\"\r\n" +
                        "setnewfile@\r\n" +
                        "setsaveasfile@ \"" + empty + "\"\r\n" +
                        "setopenfile@ \"" + out + "\"\r\n";
    EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    std::string saved = readFile(out);
    EXPECT_NE(saved.find("*MYSTERY\nhello 1 2\n*END_MYSTERY"), std::string::npos) << "the unread section is kept";
    EXPECT_NE(readFile(dir_.file("backup/Out.cam")).find("DATABASE Out.cam"), std::string::npos);
    std::string fresh = readFile(empty);
    EXPECT_NE(fresh.find("*STATUSB"), std::string::npos);
    EXPECT_EQ(fresh.find("*MYSTERY"), std::string::npos) << "New started an empty design";
    std::string settings = readFile(base_ + "/trazel32.ini");
    EXPECT_NE(settings.find("mrupcb1=" + out), std::string::npos) << "the last design opened heads the list";
}

} // namespace
