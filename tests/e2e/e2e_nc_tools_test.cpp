// The mill tab statements the Mill Tab Create dialog records, replayed by the headless
// workstation: the definitions they make are written by "save_tab@" and read back by "load_tab@".
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace e2e_nc_tools {

class NcToolsMacro : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1); }

    int replay(const std::string& statements)
    {
        const std::string macro = dir_.file("tabs.mac");
        std::ofstream(macro, std::ios::binary) << statements;
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", "-M", macro.c_str(), nullptr};
        return Os_RunProgram(argv, dir_.path().c_str(), dir_.file("stdout.txt").c_str());
    }

    TempDir dir_;
    std::string base_ = dir_.file("base");
    ScopedSettingsBase settings_ {base_};
};

TEST_F(NcToolsMacro, MillTabStatementsReplayIntoTheSavedTabFile)
{
    const std::string first = dir_.file("first.mtb"), back = dir_.file("back.mtb");
    ASSERT_EQ(replay("set_tab@ 1,200,100,1,0,\"Edge\"\n"
                     "set_tab_perforation1@ 1,1,4,25\n"
                     "set_tab_perforation2@ 1,1,30,5\n"
                     "set_tab_angle@ 1,0,45,100\n"
                     "set_tab@ 2,150,100,0,0,\"Plain\"\n"
                     "set_tab_perforation1@ 2,0,3,25\n"
                     "save_tab@ \"" + first + "\"\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(first);
    ASSERT_NE(text.find("PerfBreak"), std::string::npos) << text;
    ASSERT_NE(text.find("Right"), std::string::npos) << text;
    ASSERT_NE(text.find("Edge"), std::string::npos) << text;
    ASSERT_NE(text.find("Plain"), std::string::npos) << text;
    // Read back by a macro and written again, the definitions come out the same.
    ASSERT_EQ(replay("load_tab@ \"" + first + "\"\nsave_tab@ \"" + back + "\"\n"), 0);
    EXPECT_EQ(Test_ReadFile(back), text);
}

// A tool table built, combined and sorted by macro statements: the saved table holds the kept tool
// and the third, the combined tool gone, in size order.
TEST_F(NcToolsMacro, CombineAndSortStatementsReplayIntoTheSavedTable)
{
    const std::string saved = dir_.file("combined.tbl");
    ASSERT_EQ(replay("nc_add_table@ 1\n"
                     "nc_add_tool@ 1,1\nnc_set_tool_id@ 1,1,5\nnc_set_tool_size@ 1,1,20\nnc_set_tool_plate@ 1,1,1\n"
                     "nc_add_tool@ 1,2\nnc_set_tool_id@ 1,2,3\nnc_set_tool_size@ 1,2,30\nnc_set_tool_plate@ 1,2,2\n"
                     "nc_add_tool@ 1,3\nnc_set_tool_id@ 1,3,9\nnc_set_tool_size@ 1,3,10\n"
                     "nc_combine_tool@ 1,1,2\n"
                     "nc_sort_table@ 1,1,1\n"
                     "nc_save_table@ 1,\"" + saved + "\"\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(saved);
    const size_t small = text.find("NC_TOOL 3 9 0 127000 "), kept = text.find("NC_TOOL 1 5 0 254000 ");
    ASSERT_NE(small, std::string::npos) << text;
    ASSERT_NE(kept, std::string::npos) << text;
    EXPECT_LT(small, kept) << "10 mil before 20 mil" << text;
    EXPECT_EQ(text.find("NC_TOOL 2 "), std::string::npos) << "the combined tool is gone" << text;
}

} // namespace e2e_nc_tools
