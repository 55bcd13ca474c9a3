// The generated design of the conversion benchmark: Tessel's structure and semantic checks pass it
// without a message, and the real program converts it with exit 0 into a design file.
#include <gtest/gtest.h>

#include "platform/os/os_replace.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/vorlax_generated.h"
#include "tessel_run.h"

namespace {

TEST(TesselGeneratedDesign, PassesTheChecksSilentlyAndConverts) {
    TempDir dir;
    VorlaxGenSize size;
    const std::string text = VorlaxGen_Design(30, 150, &size);
    EXPECT_EQ(size.components, 30);
    EXPECT_EQ(size.pins, 10 * 2 + 10 * 8 + 10 * 4);
    EXPECT_EQ(size.nets, size.pins / 4);
    EXPECT_EQ(size.routes, 150) << "one or two routes a connection make up the routes asked for";
    EXPECT_GT(size.vias, 0);
    const std::string input = dir.file("generated.vlx"), output = dir.file("generated.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(input.c_str(), text.data(), text.size()));
    const ProgramRun check = Tessel_RunProgram(Test_BinPath("/tessel"), {"-d", "1", input}, dir.file("check.out"),
                                               dir.file("check.err"));
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err, "");
    const ProgramRun run = Tessel_RunProgram(Test_BinPath("/tessel"), {"-r", input, "-w", output}, dir.file("run.out"),
                                             dir.file("run.err"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Tessel_Slurp(output).rfind("*STATUSB\n", 0), 0u);
}

} // namespace
