// The line corner commands from macros in the headless workstation: two Gerber traces with a right
// angle each, one corner chamfered by a single pick, the other by a window in group mode, the layer
// exported again. Replaying the macro writes the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "support/text_file.h"

namespace {

class LineCornerMacro : public ProgramSessionTest {
protected:
    // A 10 mil trace from (0, 0) to (500, 0) and on to (500, 500) mil, and a second one from
    // (1000, 0) over (1500, 0) to (1500, 500), in inches with six decimals.
    std::string source()
    {
        const std::string path = dir_.file("trace.gbr");
        const std::string text = "%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010000*%\nD10*\n"
                                 "X0Y0D02*\nX500000Y0D01*\nX500000Y500000D01*\n"
                                 "X1000000Y0D02*\nX1500000Y0D01*\nX1500000Y500000D01*\nM02*\n";
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }
    // Imports the trace onto layer 0, runs the statements with it as the drawing layer (mil),
    // exports the layer; the exported file.
    std::string run(const std::string& name, const std::string& statements)
    {
        return playOnGerber(source(), statements, dir_.file(name));
    }
};

TEST_F(LineCornerMacro, APickAndAWindowChamferTheCornersAndReplayTheSame)
{
    const std::string statements = "edit_chamfer@\nchange_backoff@ 50\naxy@ 500.0,0.0\n"
                                   "edit_group@\naxy@ 1400.0,-10.0\naxy@ 1600.0,10.0\nback@\nend@\n";
    const std::string first = run("first.gbr", statements);
    const std::string again = run("again.gbr", statements);
    EXPECT_EQ(again, first);
    // Both corners cut 50 mil back along both segments (the file's coordinates are modal).
    EXPECT_NE(first.find("X0Y0D02*\nG01X450000D01*\nX500000Y50000*\nY500000*\n"), std::string::npos) << first;
    EXPECT_NE(first.find("X1000000Y0D02*\nG01X1450000D01*\nX1500000Y50000*\nY500000*\n"), std::string::npos) << first;
    const std::string plain = run("plain.gbr", "");
    EXPECT_NE(plain.find("X0Y0D02*\nG01X500000D01*\nY500000*\n"), std::string::npos) << plain;
}

} // namespace
