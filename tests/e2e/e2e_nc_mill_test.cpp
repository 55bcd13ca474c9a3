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
    EXPECT_EQ(millErrors(readFile(again)), errors) << "the mill errors come back with the design";
}

} // namespace
