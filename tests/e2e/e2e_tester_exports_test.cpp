// The tester exports through the program's own registration: the export commands refuse a
// design without test points and undrilled fixtures with their messages in the message log, and
// a macro of the init and export statements replays every export headless.
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_macro_session.h"
#include "fixture/tp_create.h"
#include "model/fixture_pin.h"
#include "model/net.h"
#include "model/test_point.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "platform/os/os_path.h"
#include "support/text_file.h"

namespace {

// The boxes shown, as "[caption] text".
std::vector<std::string> g_log;

// Both cases read one file-level log: SetUp empties it and installs a message box backend that
// appends to it, the commands or the macro then run, and the checks search the collected lines.
class E2eTesterExports : public E2eMacroSession {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so a backend it may install cannot replace the recording one
        // set below.
        E2eMacroSession::SetUp();
        // The log outlives the test object; without this, a line left by an earlier case could
        // satisfy logged().
        g_log.clear();
        Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char* caption, uint32_t type) {
            g_log.push_back(std::string("[") + caption + "] " + text);
            return Ui_MessageBoxDefaultAnswer(type);
        });
    }
    // Matches any part of a line, so a caption with the start of a text is enough.
    bool logged(const std::string& text) const
    {
        for (const std::string& line : g_log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(E2eTesterExports, RefusalsOfTheExportCheckAreInTheMessageLog)
{
    FixtureDesign& d = newDesign();
    Tp_ClearAll(d.w);
    Cmd_Start(d.w, 1161); // Flying Probe File > Export > ATG
    EXPECT_TRUE(logged("[Tester Export] The design has no test points to export."));
    // One point on the net gets the design past the first refusal, so the next export reaches the
    // drilling check.
    TestPoint* t = Tp_Add(d.w, d.gnd->testPoints, 0, 0);
    TestFixture* top = Tf_FixtureOfSide(d.w, 1);
    TfPin* p = Tf_PinNew();
    p->id = 1;
    p->side = 1;
    Tf_PinAppend(d.w, &top->probes, p);
    // The point names its probe by id and side; both must agree with the pin appended above (id 1,
    // side 1).
    t->probeId = 1;
    t->probedSide = 1;
    Cmd_Start(d.w, 1109); // Bed of Nails File > Export > Circuit-Line
    EXPECT_TRUE(logged("[Tester Export] The fixtures are not drilled: drill the plates before exporting."));
    EXPECT_EQ(Path_Exists(dir_.file("cl.CL").c_str()), 0);
}

TEST_F(E2eTesterExports, MacroOfInitAndExportStatementsReplaysEveryExport)
{
    FixtureDesign& d = newDesign();
    d.w->interactive = 0;
    // The closing slash lets the same string serve as a prefix for file names and, alone, as the
    // folder argument.
    const std::string out = dir_.path() + "/";
    // The name given is not always the name written: "mania.txt" gives mania, "atg" gives atg.les,
    // "zoz" gives zoz.net, and the job name "board" gives board.CL and board.APF.
    const std::string macro = "bn_mania_init@\nbn_export_mania@ \"" + out + "mania.txt\"\n" +
                              "flyprobe_atg_init@\nflyprobe_export_atg@ \"" + out + "atg\"\n" +
                              "flyprobe_integritest_init@\nflyprobe_export_integritest@ \"" + out + "zoz\"\n" +
                              "flyprobe_probotech_init@\nflyprobe_export_probotech@ 3,2,\"" + out + "\"\n" +
                              "flyprobe_kyvex_init@\nflyprobe_export_kyvex@ \"" + out + "kyvex.tst\"\n" +
                              "bn_export_tti@ \"" + out + "t.ttu\"\n" + "bn_circuitline_init@\n" +
                              "bn_exportcl_jobname@ \"board\"\nbn_export_circuitline@ \"" + out + "\"\n";
    const std::string path = dir_.file("exports.mac");
    // The temporary stream closes at the end of this statement, so the macro is fully on disk
    // before it is run.
    std::ofstream(path) << macro;
    Bas_RunMacro(d.w, path.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(d.w), -1) << Test_ReadFile(dir_.file("basic.err"));
    for (const char* name : {"mania", "atg.les", "zoz.net", "BOT.OPN", "BOT.SHT", "kyvex.tst", "t.ttu", "board.CL",
                             "board.APF", "UP.MAP", "DW.MAP", "TOPPLOT.GBR", "BOTPLOT.GBR"})
        EXPECT_TRUE(Path_Exists(dir_.file(name).c_str())) << name;
    // rfind from position 0 can match only at the start, so this tests how the file begins.
    EXPECT_EQ(Test_ReadFile(dir_.file("mania")).rfind("U   40\nX", 0), 0u) << "the design's test point";
    EXPECT_NE(Test_ReadFile(dir_.file("atg.les")).find("\n@!\n"), std::string::npos);
    // Other boxes may appear during the replay; only a "could not" text fails the case.
    for (const std::string& line : g_log)
        EXPECT_EQ(line.find("could not"), std::string::npos) << line;
}

} // namespace
