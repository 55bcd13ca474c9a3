// The legacy CAD formats as a user's macro runs them in the headless workstation: a design written
// as IPC-D-350 ("exportipcfile@") and read back ("importipcfile@") keeps its layers and saves; the
// same export again writes the same file, replacing the old one whole. An Ostrel design
// ("import_ostrel@") comes in with its two Gerber layers and its composite, and an Ostrel
// aperture library ("ostrellib_in@") adds its macros to the custom apertures the design saves.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"

namespace {

class LegacyCadSession : public ProgramSessionTest {
protected:
    // The lines of a saved design's section, "*NAME" up to its "*END_..." line.
    static std::vector<std::string> section(const std::string& design, const std::string& name)
    {
        std::vector<std::string> out;
        std::istringstream in(design);
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (inside && line.rfind("*END_", 0) == 0)
                break;
            if (inside)
                out.push_back(line);
            inside = inside || line.rfind("*" + name, 0) == 0;
        }
        return out;
    }
    void copyData(const char* name)
    {
        ASSERT_TRUE(Path_CopyFile((Test_DataPath("/ostrel/") + name).c_str(), dir_.file(name).c_str())) << name;
    }
};

TEST_F(LegacyCadSession, IpcD350ExportReadsBackAndIsWrittenAlike)
{
    const std::string source = dir_.file("board.cam");
    ASSERT_TRUE(Path_CopyFile(Test_DataPath("/designfile/export60_golden.cam").c_str(), source.c_str()));
    const std::string out = dir_.file("board.ipc");
    const std::string stale(200000, 'x');
    ASSERT_TRUE(Os_WriteFileAtomic(out.c_str(), stale.data(), stale.size()));
    const std::string back = dir_.file("back.cam");
    const std::string macro = "setopenfile@ \"" + source + "\"\r\nexportipcfile@ \"" + out + "\"\r\nimportipcfile@ \"" +
                              out + "\"\r\nsetsaveasfile@ \"" + back + "\"\r\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string text = readFile(out);
    EXPECT_EQ(text.find(std::string(21, 'x')), std::string::npos) << "the old file is replaced whole";
    std::istringstream lines(text);
    int records = 0;
    bool end = false;
    for (std::string line; std::getline(lines, line); ++records) {
        EXPECT_LE(line.size(), 80u) << line;
        end = end || line == "999";
    }
    EXPECT_TRUE(end) << text;
    EXPECT_GT(records, 20);
    // The layers with features keep their numbers: Top, Bottom and SilkTop of the fixture; the
    // voids of its polygon come back through two more layers, above the highest, in a composite.
    std::vector<std::string> numbers;
    for (const std::string& layer : section(readFile(back), "LAYERSWID"))
        numbers.push_back(layer.substr(0, layer.find(' ')));
    EXPECT_EQ(numbers, (std::vector<std::string> {"0", "3", "4", "6", "7"})) << readFile(out);
    EXPECT_NE(text.find("P  IMAGE NCON NEG"), std::string::npos) << text;

    ASSERT_EQ(play("setopenfile@ \"" + source + "\"\r\nexportipcfile@ \"" + out + "\"\r\n"), 0);
    EXPECT_EQ(readFile(out), text);
}

TEST_F(LegacyCadSession, OstrelDesignAndLibraryComeIn)
{
    for (const char* name : {"job.dsn", "job.gap", "top.gbr", "bot.gbr", "macros.lib"})
        copyData(name);
    // The design names its second layer "..\ostrel\bot.gbr", which is not there: the file of
    // that name beside the design is read.
    const std::string design = dir_.file("job.cam");
    const std::string macro = "import_ostrel@ \"" + dir_.file("job.dsn") + "\"\r\nostrellib_in@ \"" +
                              dir_.file("macros.lib") + "\"\r\nsetsaveasfile@ \"" + design + "\"\r\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string saved = readFile(design);
    const std::vector<std::string> layers = section(saved, "LAYERSWID");
    ASSERT_EQ(layers.size(), 2u) << saved.substr(0, 4000);
    EXPECT_EQ(layers[0].rfind("0 top.gbr 0 ", 0), 0u) << layers[0];
    EXPECT_EQ(layers[1].rfind("1 bot.gbr 3 ", 0), 0u) << layers[1];
    EXPECT_EQ(section(saved, "COMPOSITES").empty(), false);
    EXPECT_NE(saved.find("*CAP DONUT"), std::string::npos);
    EXPECT_NE(saved.find("*CAP BOX"), std::string::npos);
}

} // namespace
