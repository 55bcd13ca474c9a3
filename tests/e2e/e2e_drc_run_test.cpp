// A DRC run recorded on the fixture design and its macro played headless on a second copy of it:
// the macro carries the run's operations (the net extraction, one pass after the other, the end
// comment, the nets left alone because the design had its own), and the replay finds the same
// violations as the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "drc/drc_check.h"
#include "e2e/e2e_macro_session.h"
#include "e2e/e2e_program_session.h"
#include "model/drc_pass.h"
#include "model/units.h"
#include "platform/os/os_path.h"
#include "walk/ext_design.h"

namespace {

class DrcRunMacroSession : public E2eMacroSession {
protected:
    // One pass with every built check on the fixture's copper, at a clearance wide enough to meet
    // its objects.
    static void setUpPass(Workspace* w, const FixtureDesign& d)
    {
        DrcData_InitSettings(w);
        DrcPass p = DrcPass_New();
        p.name = "All";
        for (const Layer* l : {d.top, d.inner, d.bottom})
            DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
        for (int bit : {kDrcTrackToTrack, kDrcTrackToPad, kDrcPadToPad, kDrcMinTrack, kDrcMinPad, kDrcRedundantPad})
            DrcData_SwitchCheck(&p, bit, 1);
        for (int bit = 0; bit < 6; ++bit)
            p.values[bit] = Units_FromUser(50, kUnitsMil);
        DrcData_AppendPass(DrcData_Settings(w), p);
    }
    static std::vector<std::string> violations(Workspace* w)
    {
        std::vector<std::string> out;
        for (const DrcViolation& v : DrcData_Settings(w)->violations)
            out.push_back(std::to_string(v.type) + " " + std::to_string(v.objects[0].layer) + " " +
                          std::to_string(v.distance));
        return out;
    }
};

TEST_F(DrcRunMacroSession, RecordedRunReplaysToTheSameViolations)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    setUpPass(first.w, first);
    const std::string macro = dir_.file("run.mac");
    Drc_OpSetErrorFile(first.w, dir_.file("first.drc").c_str());
    Box window{};
    ASSERT_TRUE(Ext_OfDesign(first.w, &window));
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    ASSERT_TRUE(DrcRun_RunRecorded(first.w, window, "first.cam"));
    Mac_CloseRecording(first.w);
    const std::vector<std::string> found = violations(first.w);
    EXPECT_FALSE(found.empty());
    std::string text;
    Os_ReadFile(macro.c_str(), text);
    const size_t extract = text.find("drc_NetlistExtract@");
    const size_t pass = text.find("drc_Run_Pass@");
    EXPECT_NE(extract, std::string::npos) << text;
    EXPECT_NE(pass, std::string::npos) << text;
    EXPECT_LT(extract, pass) << text;
    EXPECT_NE(text.find("explode_allnets@"), std::string::npos) << "as a comment: the design had its nets";

    FixtureDesign& second = newDesign();
    setUpPass(second.w, second);
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_EQ(violations(second.w), found);
    EXPECT_NE(Net_DesignList(second.w)->head, nullptr) << "the design's own nets survive the replay";
}

// The batch job a CAM department scripts: the Gerber read, a pass set up by its statements, the
// DRC command with its two window corners, the run's operations and the end statement, played by
// the headless workstation. The report must reach the error file: it used to be written only by a
// run started from the dialog. (A report that cannot be written fails the run: e2e_batch_exit.)
using DrcBatchRun = ProgramSessionTest;

// The statements of a track-to-track pass at 8 mil over the window (mil), its report to the file.
std::string trackPassStatements(const std::string& errorFile, const std::string& corner)
{
    return "drc_Add_PassName@ \"All\"\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\n"
           "drc_Set_Trk2Trk_Test@ 0,1\ndrc_Set_Trk2Trk_Val@ 0,8.0\n"
           "drc_seterrorfile@ \"" + errorFile + "\"\n"
           "util_drc@\naxy@ -100.0,-100.0\naxy@ " + corner + "\n"
           "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nexplode_allnets@\nend@\n";
}

TEST_F(DrcBatchRun, PlayedDrcCommandWritesItsReport)
{
    // Two 10 mil lines 15 mil apart: one violation at 5 mil.
    const std::string gerber = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                               "X0Y0D02*\nX10000Y0D01*\nX0Y150D02*\nX10000Y150D01*\nM02*\n";
    const std::string gerberPath = dir_.file("close.gbr");
    ASSERT_TRUE(Os_WriteFileAtomic(gerberPath.c_str(), gerber.data(), gerber.size()));
    const std::string errorFile = dir_.file("board.err");
    EXPECT_EQ(play("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerberPath + "\"\n" +
                   trackPassStatements(errorFile, "1100.0,100.0")),
              0);
    const std::string report = readFile(errorFile);
    EXPECT_NE(report.find("Track to Track violation, distance 0.005\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Violations     : 1\n"), std::string::npos) << report;
}

// Without an error file named the report goes to the default one in the working folder, named
// with the DRC data type's extension in effect.
TEST_F(DrcBatchRun, ReportWithoutAFileNamedGoesToTheDefaultErrorFile)
{
    const std::string gerber = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                               "X0Y0D02*\nX10000Y0D01*\nX0Y150D02*\nX10000Y150D01*\nM02*\n";
    const std::string gerberPath = dir_.file("close.gbr");
    ASSERT_TRUE(Os_WriteFileAtomic(gerberPath.c_str(), gerber.data(), gerber.size()));
    std::string statements = trackPassStatements("", "1100.0,100.0");
    statements.erase(statements.find("drc_seterrorfile@"), std::string("drc_seterrorfile@ \"\"\n").size());
    EXPECT_EQ(play("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerberPath + "\"\n" + statements), 0);
    const std::string report = readFile(dir_.file("errors.drc"));
    EXPECT_NE(report.find("Violations     : 1\n"), std::string::npos) << report;
}

// Copper text strokes read from Gerber X2 (an aperture whose function is NonConductor) are never
// measured against each other; the mark was lost on save, so a design saved and opened again in
// another run reported the gaps between the strokes of one text as faults.
TEST_F(DrcBatchRun, TextStrokesStayOnePieceAfterASaveAndAnOpenInAnotherRun)
{
    // Text strokes 15 mil apart, two lines and an arc, of a 10 mil NonConductor aperture; two
    // 10 mil tracks 15 mil apart, which are one violation at 5 mil.
    const std::string gerber = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n"
                               "%TA.AperFunction,NonConductor*%\n%ADD11C,0.0100*%\n%TD*%\n"
                               "D11*\nX0Y0D02*\nX1000Y0D01*\nX0Y150D02*\nX1000Y150D01*\n"
                               "G75*\nG03*\nX1000Y450I0J150D01*\nG01*\n"
                               "D10*\nX5000Y0D02*\nX6000Y0D01*\nX5000Y150D02*\nX6000Y150D01*\nM02*\n";
    const std::string gerberPath = dir_.file("text.gbr");
    ASSERT_TRUE(Os_WriteFileAtomic(gerberPath.c_str(), gerber.data(), gerber.size()));
    const std::string design = dir_.file("board.cam");
    ASSERT_EQ(play("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerberPath + "\"\nsetsaveasfile@ \"" + design +
                   "\"\nend@\n"),
              0)
        << readFile(dir_.file("output.txt"));
    EXPECT_NE(readFile(design).find("GR_FUNCTION 1\n"), std::string::npos);
    const std::string errorFile = dir_.file("board.err");
    EXPECT_EQ(play("setopenfile@ \"" + design + "\"\n" + trackPassStatements(errorFile, "700.0,100.0")), 0)
        << readFile(dir_.file("output.txt"));
    const std::string report = readFile(errorFile);
    EXPECT_NE(report.find("Track to Track violation, distance 0.005\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Violations     : 1\n"), std::string::npos) << report;
}

// KiCad's rounded pads come as a macro (a body, four corner discs and four edge strokes): three
// 0.6 x 0.4 mm pads with corners of 0.05 mm, each with a 0.15 mm track whose end lies along
// (3, 4) off the upper right corner's disc, 149.95, 150.00 and 150.05 um off the pad. At
// 0.15 mm only the first is a violation, reported at its exact gap; measured to the chords of the
// corners, every gap came out 0.57 um wider and the violation passed.
TEST_F(DrcBatchRun, TrackNearAMacroPadsRoundedCornerIsMeasuredToTheArc)
{
    std::string gerber = "%FSLAX46Y46*%\n%MOMM*%\n%AMRoundRect*\n4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*\n"
                         "1,1,$1+$1,$2,$3*\n1,1,$1+$1,$4,$5*\n1,1,$1+$1,$6,$7*\n1,1,$1+$1,$8,$9*\n"
                         "20,1,$1+$1,$2,$3,$4,$5,0*\n20,1,$1+$1,$4,$5,$6,$7,0*\n20,1,$1+$1,$6,$7,$8,$9,0*\n"
                         "20,1,$1+$1,$8,$9,$2,$3,0*%\n"
                         "%ADD10RoundRect,0.050000X-0.250000X0.150000X-0.250000X-0.150000X0.250000X-0.150000X"
                         "0.250000X0.150000X0*%\n%ADD11C,0.150000*%\nD10*\n";
    const int32_t gaps[] = {149950, 150000, 150050}; // nanometres
    for (int k = 0; k < 3; ++k)
        gerber += "X" + std::to_string(10000000 + 2000000 * k) + "Y10000000D03*\n";
    gerber += "D11*\n";
    for (int k = 0; k < 3; ++k) {
        const int32_t d = 50000 + 75000 + gaps[k]; // the track end from the corner's centre
        const int32_t x = 10000000 + 2000000 * k + 250000 + d / 5 * 3, y = 10150000 + d / 5 * 4;
        gerber += "X" + std::to_string(x) + "Y" + std::to_string(y) + "D02*\nX" + std::to_string(x) + "Y" +
                  std::to_string(y + 500000) + "D01*\n";
    }
    gerber += "M02*\n";
    const std::string gerberPath = dir_.file("rounded.gbr");
    ASSERT_TRUE(Os_WriteFileAtomic(gerberPath.c_str(), gerber.data(), gerber.size()));
    const std::string errorFile = dir_.file("board.err");
    EXPECT_EQ(play("setunit@ 1\nsetup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerberPath + "\"\n" +
                   "drc_Add_PassName@ \"Pads\"\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\n"
                   "drc_Set_Trk2Pad_Test@ 0,1\ndrc_Set_Trk2Pad_Val@ 0,0.15\n"
                   "drc_seterrorfile@ \"" + errorFile + "\"\nutil_drc@\naxy@ -100.0,-100.0\naxy@ 100.0,100.0\n"
                   "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nend@\n"),
              0)
        << readFile(dir_.file("output.txt"));
    const std::string report = readFile(errorFile);
    EXPECT_NE(report.find("Track to Pad violation, distance 0.14995\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Violations     : 1\n"), std::string::npos) << report;
}

} // namespace
