// The CAD Data statements played by the headless workstation: each reaches the translator of its
// format, and one not built yet fails the run with its own message rather than passing as done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_program_session.h"

namespace {

class CadDataSession : public ProgramSessionTest {
protected:
    // The exit code; the program's standard error goes to *log.
    // The run's standard error is in its output file, with its standard output.
    int playLogged(const std::string& macro, std::string* log)
    {
        const int code = play(macro);
        *log = readFile(dir_.file("output.txt"));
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

namespace {

// A GenCAD board played in by its statement comes in whole, and a later bad file leaves it as it
// was: the design saved after both reads is the design saved after the first.
TEST_F(CadDataSession, GencadImportReplacesTheDesignAndABadFileKeepsIt)
{
    const std::string good = Test_DataPath("/gencad/demo_board.cad");
    std::string text = readFile(good);
    const std::string node = "\nNODE R2 2\n";
    ASSERT_NE(text.find(node), std::string::npos);
    text.replace(text.find(node), node.size(), "\nNODE R2 99\n");
    const std::string bad = dir_.file("bad.cad");
    ASSERT_TRUE(Os_WriteFileAtomic(bad.c_str(), text.data(), text.size()));
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    std::string m = "import_cad@ 11,0,\"" + good + "\"\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    m += "import_cad@ 11,0,\"" + bad + "\"\n";
    m += "setsaveasfile@ \"" + second + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "the bad file's import failed the run";
    const std::string saved = readFile(first);
    for (const char* name : {"U1", "R3", "DEV_555", "A_VERY_LONG_SIG", "GenCAD Drills", "TopPartOutLine"})
        EXPECT_NE(saved.find(name), std::string::npos) << name;
    std::string again = readFile(second);
    const size_t at = again.find("second.cam");
    if (at != std::string::npos)
        again.replace(at, 10, "first.cam");
    EXPECT_TRUE(again == saved) << "the bad file changed the design";
    const std::string output = readFile(dir_.file("output.txt")) + log;
    EXPECT_NE(output.find("GenCAD file " + bad + ", line "), std::string::npos) << output;
}

} // namespace

namespace {

// A Board Station design folder played in by its statement comes in with its parts, nets and
// drill layers; a folder without the design's files leaves the design as it was.
TEST_F(CadDataSession, MentorFolderComesInAndAFolderWithoutADesignKeepsIt)
{
    const std::string folder = dir_.file("mentor_board");
    std::filesystem::create_directories(folder);
    for (const auto& e : std::filesystem::directory_iterator(Test_DataPath("/mentor/board")))
        std::filesystem::copy_file(e.path(), folder + "/" + e.path().filename().string());
    const std::string empty = dir_.file("no_design");
    std::filesystem::create_directories(empty);
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    const std::string name = dir_.file("name.txt");
    std::string m = "import_cad@ 6,0,\"" + folder + "\"\n";
    m += "OPEN \"" + name + "\" FOR OUTPUT AS #1\nPRINT #1, dbname!\nCLOSE #1\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    m += "import_cad@ 6,0,\"" + empty + "\"\n";
    m += "setsaveasfile@ \"" + second + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "the empty folder's import failed the run";
    EXPECT_EQ(readFile(name), "BOARD1.pcb\n") << "the design is named after its board";
    const std::string saved = readFile(first);
    for (const char* part : {"R1", "R2", "C1", "RESVAL", "SIG", "GND", "Plated-ThruHole", "Unplated", "Mentor_Drills",
                             "PINSIG", "PhysLyr_1-2"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    std::string again = readFile(second);
    const size_t at = again.find("second.cam");
    if (at != std::string::npos)
        again.replace(at, 10, "first.cam");
    EXPECT_TRUE(again == saved) << "the folder without a design changed the design";
    const std::string output = readFile(dir_.file("output.txt")) + log;
    EXPECT_NE(output.find("Cannot Find Attr OR Root File"), std::string::npos) << output;
}

} // namespace
