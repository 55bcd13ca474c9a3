// The generated design of the conversion benchmark: Tessel's structure and semantic checks pass it
// without a message, and the real program converts it with exit 0 into a design file.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/os/os_replace.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/vorlax_generated.h"
#include "tessel_run.h"

namespace {

// The lines of the text that begin with the words.
size_t lines(const std::string& text, const std::string& start) {
    size_t n = 0;
    for (size_t at = text.find("\n" + start); at != std::string::npos; at = text.find("\n" + start, at + 1)) ++n;
    return n;
}

// The text without the core's notes of services the converter does not register.
std::string withoutServiceNotes(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[unregistered] ", 0) != 0) out += line + "\n";
    return out;
}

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
    EXPECT_EQ(withoutServiceNotes(run.err), "");
    const std::string design = Tessel_Slurp(output);
    EXPECT_EQ(design.rfind("*STATUSB\n", 0), 0u);
    EXPECT_EQ(lines(design, "*CMP "), 30u) << "every component";
    EXPECT_EQ(lines(design, "*NET "), static_cast<size_t>(size.nets)) << "every net";
    EXPECT_NE(design.find("\n*VIAS " + std::to_string(size.vias) + "\n"), std::string::npos) << "the vias of the one net";
}

} // namespace
