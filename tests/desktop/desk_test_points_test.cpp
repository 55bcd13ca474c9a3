// Test points of a KiCad demo board's job made by a macro played in the desktop workstation and by
// the same macro in a batch run (`trazel32 -headless -M`): both save the same design file. The
// macro reads the job (every Gerber layer typed, the drills, the nets extracted and named by the
// IPC-D-356 netlist), sets the selection filter, creates the test points and saves. Skipped
// without KiCad or its demos.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "desktop/desk_job_steps.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "job_suite/kicad_job_files.h"
#include "model/net.h"
#include "model/test_point.h"
#include "script/bas_run.h"
#include "shell/app_main.h"
#include "support/temp_dir.h"
#include "support/design_dump.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace desk_test_points {

// Every pad of a net (not only its end points), nets of one pad included, the masks applied, then
// the creation run.
const char kCreate[] = "testpt_genfil@ 0,1\ntestpt_genfil@ 1,1\ntestpt_genfil@ 2,0\ntestpt_genfil@ 5,1\n"
                       "testpt_startcreatefil@\ntestpt_create@\ntestpt_endcreatefil@\n";

int testPointLines(const std::string& body)
{
    int n = 0;
    for (size_t at = body.find("\nTFTESTPT\n"); at != std::string::npos; at = body.find("\nTFTESTPT\n", at + 1))
        ++n;
    return n;
}

class DesktopTestPoints : public ::testing::TestWithParam<const char*> {};

TEST_P(DesktopTestPoints, TheMacroSavesTheDesignTheBatchRunSaves)
{
    TempDir dir;
    if (!Desk_WriteKicadJob(std::string(kDeskDemos) + GetParam(), dir.file("job"), true))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    kicadjob::Job job;
    kicadjob::listJob(dir.file("job"), &job);
    ASSERT_FALSE(job.netlist.empty());
    const std::string macro = dir.file("tp.mac"), saved = dir.file("tp.cam");
    std::ofstream(macro) << kicadjob::importMacro(job) << kCreate << "setsaveasfile@ " << kicadjob::quoted(saved)
                         << "\n";
    int played = -1, made = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("the macro played", [&] {
            Workspace* w = App_CurrentWorkspace();
            played = Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
            for (const Net* n = Net_DesignList(w)->head; n; n = n->next)
                made += Tp_CountOfNet(n);
        })
        .waitFor("settled", [] { return Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_NE(played, -1);
    const std::string desktop = Desk_DesignBody(saved);
    ASSERT_FALSE(desktop.empty()) << "the desktop saved no design";
    EXPECT_GT(made, 10) << "the desktop made too few test points";
    EXPECT_EQ(testPointLines(desktop), made) << "every test point is saved";
    std::filesystem::rename(saved, dir.file("desktop.cam"));
    // The batch run keeps its settings in a folder of its own, as a new machine would.
    std::filesystem::create_directory(dir.file("prefs"));
    const std::string command = std::string(kPrefEnvironment) + "=\"" + dir.file("prefs") + "\" " +
                                Test_BinPath("/trazel32") + " -headless -M \"" + macro + "\" > \"" +
                                dir.file("batch.txt") + "\" 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Test_ReadFile(dir.file("batch.txt"));
    const std::string batch = Desk_DesignBody(saved);
    EXPECT_EQ(testPointLines(batch), made);
    EXPECT_TRUE(batch == desktop) << "the batch run saved another design\n"
                                  << Dump_Diff(desktop, batch) << Test_ReadFile(dir.file("batch.txt"));
}

INSTANTIATE_TEST_SUITE_P(KicadDemos, DesktopTestPoints, ::testing::Values("pic_programmer/pic_programmer.kicad_pcb"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

} // namespace desk_test_points
