// The NC editor's mill paths from macros in the headless workstation: the mill analysis of an
// imported rout file records its findings as mill errors, and they come back with the design.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "support/test_paths.h"

namespace {

class NcMillSession : public ProgramSessionTest {
protected:
    // The lines of the saved design's mill error section.
    static std::string millErrors(const std::string& design)
    {
        const size_t from = design.find("*MILL_ERRORS1\n");
        const size_t to = design.find("*END_MILL_ERRORS", from);
        return from == std::string::npos || to == std::string::npos ? "<none>" : design.substr(from, to - from);
    }
};

TEST_F(NcMillSession, CheckMillRecordsMillErrorsThatSurviveSaveAndReopen)
{
    const std::string rout = Test_DataPath("/nc/mill_checks.rout");
    const std::string first = dir_.file("first.cam"), again = dir_.file("again.cam");
    ASSERT_EQ(play("nc_import_mill@ 5,0,\"" + rout + "\"\n"
                   "nc_analysis_mill_errors@ 5,1,1,1\n"
                   "setsaveasfile@ \"" + first + "\"\n"
                   "setnewfile@\n"
                   "setopenfile@ \"" + first + "\"\n"
                   "setsaveasfile@ \"" + again + "\"\n"),
              0)
        << readFile(dir_.file("output.txt"));
    const std::string errors = millErrors(readFile(first));
    // The imploded arc: type 0, fixable, group 1, the 2 mm tool's box about the middle of the
    // 0.5 mm arc at (10.5, 0.5) mm.
    EXPECT_NE(errors.find("MILL_ERROR 5 0 1 0 1 1 4250000 1250000 6250000 -750000\n"), std::string::npos) << errors;
    // The loop's compensated path crosses itself a tool radius left of both ways, at (111, 41) mm:
    // type 1, the second path's group.
    EXPECT_NE(errors.find("MILL_ERROR 5 0 2 1 1 2 54500000 21500000 56500000 19500000\n"), std::string::npos) << errors;
    EXPECT_EQ(millErrors(readFile(again)), errors) << "the mill errors come back with the design";
}

// Add Mill Path replayed from its recorded events: a line path of three clicks finished by Back,
// then in arc mode an arc from two clicks and its through-point; both are saved on the layer with
// the layer's mill tool, and an unfinished path ended by End leaves nothing.
TEST_F(NcMillSession, AddMillPathEventsReplayIntoSavedMillPaths)
{
    const std::string rout = Test_DataPath("/nc/mill_checks.rout");
    const std::string saved = dir_.file("drawn.cam");
    ASSERT_EQ(play("nc_import_mill@ 5,0,\"" + rout + "\"\n"
                   "setlayer@ 5\nutil_nced@\nset_current_toolref@ 1\nsetunit@ 1\n"
                   "nc_add_mill_path@\naxy@ 0.0,40.0\naxy@ 10.0,40.0\naxy@ 10.0,50.0\nback@\n"
                   "axy@ 60.0,60.0\naxy@ 70.0,60.0\nend@\n"
                   "nc_set_mill_path_seg_type@ 1\n"
                   "nc_add_mill_path@\naxy@ 30.0,40.0\naxy@ 20.0,40.0\naxy@ 25.0,45.0\nback@\nend@\n"
                   "setsaveasfile@ \"" + saved + "\"\n"),
              0)
        << readFile(dir_.file("output.txt"));
    const std::string design = readFile(saved);
    EXPECT_NE(design.find("MILL_PATH1 5 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC PLUNGE 0 20000000 \n"
                          "NC_LOC POINT 5000000 20000000 \nNC_LOC EXTRACT 5000000 25000000 \nEND_NC_LOCS\n"),
              std::string::npos)
        << design;
    // Counter-clockwise through the top: centre (25, 40) mm, radius 5 mm.
    EXPECT_NE(design.find("NC_LOC PLUNGE 15000000 20000000 \nNC_LOC ARC 15000000 20000000 12500000 20000000 2500000 0\n"
                          "NC_LOC EXTRACT 10000000 20000000 \nEND_NC_LOCS\n"),
              std::string::npos)
        << design;
    EXPECT_EQ(design.find("30000000 30000000"), std::string::npos) << "the path ended by End was dropped";
}

} // namespace
