// The CAD Data statements played by the headless workstation: each reaches the translator of its
// format, and one not built yet fails the run with its own message rather than passing as done.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"

namespace {

class CadDataSession : public ProgramSessionTest {
protected:
    // The exit code; the program's standard error goes to *log.
    int playLogged(const std::string& macro, std::string* log)
    {
        testing::internal::CaptureStderr();
        const int code = play(macro);
        *log = testing::internal::GetCapturedStderr();
        return code;
    }
};

TEST_F(CadDataSession, UnbuiltTranslatorsFailTheRunNamingTheirFormat)
{
    const std::string in = dir_.file("board.cad");
    std::string m = "import_cad@ 11,0,\"" + in + "\"\n";
    m += "import_cad_brevik@ \"" + dir_.file("board.asc") + "\"\n";
    m += "export_cad@ 9,\"" + dir_.file("out.pcb") + "\"\n";
    m += "export_cad_brevik@ 150,\"" + dir_.file("out.asc") + "\"\n";
    m += "export_cad@ 6,\"" + dir_.file("mentor.out") + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "a run whose imports were not done must not pass";
    for (const char* translator : {"Voltrace ASCII import with the power-layer pass", "WendrelPRO export",
                                   "Brevik export"}) {
        const std::string text = std::string(translator) + ": this translator is not built in this version";
        EXPECT_NE(log.find("[not built] " + text), std::string::npos) << translator << "\n" << log;
    }
    EXPECT_NE(log.find("line 5: export_cad@ 6,"), std::string::npos) << "Mentor has no export: nothing runs\n" << log;
    EXPECT_EQ(readFile(dir_.file("out.pcb")), "<missing>") << "nothing is written";
}

} // namespace
