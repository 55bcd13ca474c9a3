// Statements of the shell, the view and the design file played by the headless workstation through
// its own registration: the vent statements change nothing, the field setters keep what they set
// (the design file's field through a save, an open and a save), the bitmap statements write and
// compare their files, and the version 6.0 export writes the older file of a design and a panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace e2e_closed {

// Each of the fifteen statements ends in its own newline, so the block can stand between
// importBoard() and the save without joining a neighbour's line.
const std::string kVents = "ventfillpattern@ \"HATCH\"\nventfilldcode@ 10\nventpatdcode@ 1,10\nventpatangle@ 1,45\n"
                           "ventpatoffset@ 1,0.01\nventpatstep@ 1,0.02\nvent_type@ \"Solid\"\nvent_borderlayer@ 1\n"
                           "vent_layera@ 2\nvent_layerb@ 3\nvent_dcode@ 10\nvent_offset@ 0.1,0.2\n"
                           "vent_borderoffset@ 0.1\nvent_dataoffset@ 0.2\nvent_galvanic@ \"Yes\"\n";

// Each play() is a new run of the program, so nothing set in one macro reaches the next, and every
// macro here therefore starts with importBoard(). All runs of a test use the same session.mac and
// output.txt, so output() has to be read before the next play() to speak about the run just made.
class ClosedStatements : public ProgramSessionTest {
protected:
    // As the session's play, with standard error in output.txt too (the failure lines go there).
    int play(const std::string& macro)
    {
        const std::string path = dir_.file("session.mac");
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), macro.data(), macro.size()));
        // exec puts the program in the shell's place, so the exit code is the program's own. The
        // single quotes keep blanks in the paths together, but a path holding a single quote would
        // end them early.
        const std::string command = "exec '" + Test_BinPath("/trazel32") + "' -headless -M '" + path + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        return Os_RunProgram(argv, dir_.path().c_str(), dir_.file("output.txt").c_str());
    }
    std::string importBoard() const
    {
        return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/rs274x_features.gbr") +
               "\"\nsetlayer@ 0\nsetunit@ 1\n";
    }
    // The design saved after the statements, its own name left out.
    std::string savedAfter(const std::string& statements, const std::string& name)
    {
        // A failed play is only recorded, since a gtest ASSERT cannot be used in a function that
        // returns a value. The caller still gets a text back, but the test has already failed by
        // then.
        const std::string path = dir_.file(name);
        EXPECT_EQ(play(importBoard() + statements + "setsaveasfile@ \"" + path + "\"\n"), 0) << output();
        return withoutName(readFile(path));
    }
    std::string output() { return readFile(dir_.file("output.txt")); }
    static std::string withoutName(std::string text)
    {
        // Only the first DATABASE record is cut, and its newline stays: "DATABASE
        // plain.cam\nVERSION" becomes "\nVERSION". Without a newline after it, the erase runs to
        // the end of the text.
        const size_t at = text.find("DATABASE ");
        if (at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
        return text;
    }
};

TEST_F(ClosedStatements, VentStatementsPlayAndChangeNothingSaved)
{
    const std::string plain = savedAfter("", "plain.cam");
    const std::string vented = savedAfter(kVents, "vented.cam");
    // Comparing inside EXPECT_TRUE keeps two whole design files out of the failure message. The
    // two saves have different file names, which is why savedAfter() drops the name first.
    EXPECT_TRUE(plain == vented) << "a vent statement changed the design";
    EXPECT_EQ(output().find("not available"), std::string::npos) << output();
}

// The Fire export's NEXT= form is kept by the design file: save, open, save gives the same file.
TEST_F(ClosedStatements, NextEqualFormSurvivesSaveOpenSave)
{
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    // One run does all three steps, so second.cam is written from the design opened out of
    // first.cam.
    ASSERT_EQ(play(importBoard() + "export_setnextequalequal@ 0\nsetsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" +
                   first + "\"\nsetsaveasfile@ \"" + second + "\"\n"),
              0)
        << output();
    const std::string a = withoutName(readFile(first)), b = withoutName(readFile(second));
    EXPECT_NE(a.find("EXP_FIRENEXTEQUALEQUAL 0\n"), std::string::npos) << a.substr(0, 2000);
    EXPECT_TRUE(a == b);
    // A design that never had the statement saves 1, so the 0 found above comes from the statement
    // and not from a default.
    EXPECT_NE(savedAfter("", "default.cam").find("EXP_FIRENEXTEQUALEQUAL 1\n"), std::string::npos);
}

struct SetterRow {
    const char* name;
    const char* statements;
    int exitCode;
    // Searching for "" succeeds at position 0, so such a row passes this check whatever the output
    // is.
    const char* says; // a piece of the output, "" when none is looked for
};

class SetterStatements : public ClosedStatements, public testing::WithParamInterface<SetterRow> {};

TEST_P(SetterStatements, ExitCodeAndWhatItSays)
{
    const SetterRow& row = GetParam();
    EXPECT_EQ(play(importBoard() + row.statements), row.exitCode) << output();
    EXPECT_NE(output().find(row.says), std::string::npos) << output();
    // A statement the program does not offer could also end in a failing exit code; this keeps the
    // rows that expect 1 from passing for that reason.
    EXPECT_EQ(output().find("not available"), std::string::npos) << output();
}

// The ortho rows sit on both sides of the limits: 0 and 2 are accepted, -1 and 3 are refused. The
// name of each row becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetterStatements,
    testing::Values(SetterRow{"OrthoFree", "setortho@ 2\n", 0, ""}, SetterRow{"OrthoOff", "setortho@ 0\n", 0, ""},
                    // The fault: a mode above 2 showed "free" and drew at 45 degrees.
                    SetterRow{"OrthoAboveTwoIsRefused", "setortho@ 3\n", 1, "The ortho mode must be 0"},
                    SetterRow{"OrthoBelowZeroIsRefused", "setortho@ -1\n", 1, "-1 was not applied"},
                    SetterRow{"NextEqualOfTwoIsRefused", "export_setnextequalequal@ 2\n", 1, "export_setnextequalequal@"},
                    SetterRow{"StepImage", "change_stepImageId@ 3\n", 0, ""},
                    SetterRow{"SymbolInstanceName", "change_symbInstName@ \"FIDUCIAL\"\n", 0, ""},
                    SetterRow{"FindSymbolWithoutPanelFindsNothing", "findsymbol@ \"FIDUCIAL\"\n", 1, "findsymbol@"}),
    [](const testing::TestParamInfo<SetterRow>& info) { return std::string(info.param.name); });

TEST_F(ClosedStatements, BitmapsWrittenAndComparedByTheirStatements)
{
    const std::string a = dir_.file("a"), b = dir_.file("b"), same = dir_.file("same"), diff = dir_.file("diff");
    // write_bitmap@ gets names without an extension and the compare statements read them with
    // ".bmp". The first compare sets a against itself and must pass; the second sets it against b,
    // drawn after the change to layer 1, and must fail.
    const std::string macro = importBoard() + "write_bitmap@ 0,0,20,20,0.05,\"" + a + "\"\nsetlayer@ 1\n" +
                              "write_bitmap@ 0,0,20,20,0.05,\"" + b + "\"\nset_bitmap1_forcompare@ \"" + a +
                              ".bmp\"\nset_bitmap2_forcompare@ \"" + a + ".bmp\"\ncompare_bitmaps@ 1,1,1,\"" + same +
                              "\"\nset_bitmap1_forcompare@ \"" + a + ".bmp\"\nset_bitmap2_forcompare@ \"" + b +
                              ".bmp\"\ncompare_bitmaps@ 1,1,1,\"" + diff + "\"\n";
    // The run ends with 0 although the second compare finds differences: a mismatch is a result in
    // the report, not a failed statement.
    ASSERT_EQ(play(macro), 0) << output();
    const std::string bitmap = readFile(a + ".bmp");
    ASSERT_GT(bitmap.size(), 118u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    const std::string passed = readFile(same + ".rpt");
    EXPECT_EQ(passed.rfind("' Tolvane Technologies Bitmap Comparison Log File Version: 1.0\n' ", 0), 0u) << passed;
    EXPECT_NE(passed.find(" V7.5 (Build 195) Date:  "), std::string::npos) << passed;
    EXPECT_NE(passed.find("' Compare PASSED"), std::string::npos) << passed;
    // readFile gives "<missing>" for an absent file, so "" means the image file exists with no
    // bytes in it.
    EXPECT_EQ(readFile(same + ".bmp"), "") << "a compare that passed leaves its image empty";
    const std::string failed = readFile(diff + ".rpt");
    EXPECT_NE(failed.find("' Compare failed at ("), std::string::npos) << failed;
    EXPECT_NE(failed.find("' Compare FAILED"), std::string::npos) << failed;
    EXPECT_GT(readFile(diff + ".bmp").size(), 118u);
}

TEST_F(ClosedStatements, ACompareWithoutItsFilesFails)
{
    EXPECT_EQ(play(importBoard() + "compare_bitmaps@ 1,1,0,\"" + dir_.file("none") + "\"\n"), 1) << output();
    // The same window and step succeed with the name "a" in the test above, so it is the name with
    // a dot that is refused.
    EXPECT_EQ(play(importBoard() + "write_bitmap@ 0,0,20,20,0.05,\"" + dir_.file("a.b") + "\"\n"), 1) << output();
}

TEST_F(ClosedStatements, VersionSixExportOfTheDesign)
{
    const std::string path = dir_.file("old.cam");
    ASSERT_EQ(play(importBoard() + "export_60_database@ \"" + path + "\"\n"), 0) << output();
    const std::string text = readFile(path);
    // The DATABASE record holds the bare file name, without the folder given in the statement.
    EXPECT_EQ(text.rfind("*STATUSB\nMODE Cam\nDATABASE old.cam\nVERSION 6.0\nDBVERSION 5.499900\n", 0), 0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find("*LAYERSWID3"), std::string::npos);
    EXPECT_NE(text.find("*APERTURES1"), std::string::npos);
    EXPECT_EQ(text.find("*APERTURES2"), std::string::npos);
    // The folder "absent" does not exist, and the export fails rather than creating it.
    EXPECT_EQ(play(importBoard() + "export_60_database@ \"" + dir_.file("absent/old.cam") + "\"\n"), 1) << output();
}

TEST_F(ClosedStatements, VersionSixExportOfAPanelHoldsEveryImage)
{
    const std::string path = dir_.file("panel60.cam");
    // Two by three copies give the six images counted below. The panel's size, borders, spacing
    // and copies are all set before do_panel_autocalc@ runs, and the export comes last.
    const std::string macro = importBoard() + "set_panel_dimensions@ 300,250\nset_panel_border_spacing@ 10,10,10,10\n"
                              "set_minimum_image_spacing@ 2,2\nset_panel_compute_copies@ 0\n"
                              "set_panel_image_copies@ 2,3\ndo_panel_autocalc@\nexport_60_paneldb@ \"" + path + "\"\n";
    ASSERT_EQ(play(macro), 0) << output();
    const std::string board = dir_.file("board60.cam");
    ASSERT_EQ(play(importBoard() + "export_60_database@ \"" + board + "\"\n"), 0) << output();
    // The newline in front of the searched word limits the count to records that begin a line, so
    // a longer word ending in LINE is not counted.
    auto count = [](const std::string& text, const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    const std::string panel = readFile(path), one = readFile(board);
    // With no lines on the board, the comparison below would be 0 against 6 * 0 and would pass for
    // an empty panel.
    ASSERT_GT(count(one, "\nLINE "), 0u) << one.substr(0, 400);
    // A board with 5 LINE records needs exactly 30 in the panel, so a LINE record added by the
    // panel itself would fail this too.
    EXPECT_EQ(count(panel, "\nLINE "), 6 * count(one, "\nLINE ")) << "six images of the board's lines";
    EXPECT_NE(panel.find("VERSION 6.0\n"), std::string::npos);
}

} // namespace e2e_closed
