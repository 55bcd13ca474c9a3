// The drill conformance suite's own files: the dialects of real CAD tools, each a small file of
// tests/data/nc/drill_dialects with its expectation in the folder's expectations.txt. Each is read
// by the headless workstation (nc_import_drill_pl@ onto layer 0, after the board's photoplot onto
// layer 1 where one is given), and our picture of layer 0 is held to gerbv's picture of the same
// holes in plain Excellon (the twin), and to gerbv's picture of the file itself where gerbv reads
// it right; what the import must say, or must not, is looked for on its standard error, and a
// file that is no drill program must be refused, the design getting nothing from it. Without
// gerbv the program ends with the skip code CTest knows.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr int kSkipCode = 77;

struct DialectCase {
    std::string file;
    std::map<std::string, std::string> keys; // with, twin, gerbv, says, silent, refused
    std::string key(const char* name) const
    {
        const auto at = keys.find(name);
        return at == keys.end() ? "" : at->second;
    }
};

void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.file; }

std::string folder() { return Test_DataPath("/nc/drill_dialects"); }

std::string trim(const std::string& text)
{
    const size_t a = text.find_first_not_of(" \t\r"), b = text.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

// "[file]" starts a case; "key = value" lines follow; "#" lines are comments.
std::vector<DialectCase> cases()
{
    std::vector<DialectCase> out;
    std::ifstream in(folder() + "/expectations.txt");
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            out.push_back({line.substr(1, line.size() - 2), {}});
        } else if (const size_t eq = line.find('='); eq != std::string::npos && !out.empty()) {
            out.back().keys[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
        }
    }
    return out;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DrillDialects : public testing::TestWithParam<DialectCase> {};

TEST_P(DrillDialects, ReadAsTheirCadToolMeantAndPictured)
{
    const DialectCase& c = GetParam();
    TempDir dir;
    const std::string design = dir.file("board.cam"), path = folder() + "/" + c.file;
    std::ofstream macro(dir.file("import.mac"));
    if (!c.key("with").empty())
        macro << "setup_fmtype@ 0,1\nimportgbrfile@ 1,0,0,\"" << folder() << "/" << c.key("with") << "\"\n";
    macro << "nc_import_drill_pl@ 0,0,\"" << path << "\"\nsetsaveasfile@ \"" << design << "\"\n";
    macro.close();
    const int code = gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("import.mac")}, dir,
                                      dir.file("import.err"));
    const std::string errors = readText(dir.file("import.err"));
    if (!c.key("refused").empty()) {
        EXPECT_EQ(code, 1) << "a refused import fails the batch";
        EXPECT_NE(errors.find(c.key("refused")), std::string::npos) << errors;
        EXPECT_EQ(readText(design).find(c.file), std::string::npos) << "the design got nothing from the file";
        return;
    }
    ASSERT_EQ(code, 0) << errors;
    if (!c.key("says").empty()) {
        EXPECT_NE(errors.find(c.key("says")), std::string::npos) << errors;
    }
    if (!c.key("silent").empty()) {
        EXPECT_EQ(errors.find(c.key("silent")), std::string::npos) << errors;
    }

    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(design, box));
    const gerbv::Window w = gerbv::windowOf(box);
    gerbv::Picture ours, twin;
    std::string why;
    ASSERT_TRUE(gerbv::renderLayerBoth(design, 0, folder() + "/" + c.key("twin"), w, dir, &ours, &twin, &why)) << why;
    const gerbv::Agreement a = gerbv::compare(ours, twin);
    printf("[dialect] %s: %.3f %% of %lld dark pixels agree with gerbv's picture of the twin at %d dpi\n",
           c.file.c_str(), a.share(), static_cast<long long>(a.dark), w.dpi);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << c.file << " against its twin";
    ASSERT_TRUE(gerbv::renderGerbv(path, w, dir, dir.file("theirs.png")));
    gerbv::Picture theirs;
    ASSERT_TRUE(gerbv::readPicture(dir.file("theirs.png"), &theirs));
    const gerbv::Agreement b = gerbv::compare(ours, theirs);
    printf("[dialect] %s: %.3f %% agree with gerbv's picture of the file itself\n", c.file.c_str(), b.share());
    if (c.key("gerbv") == "agrees")
        EXPECT_GE(b.share(), gerbv::kRequiredShare) << c.file << " against gerbv";
    else if (b.share() >= gerbv::kRequiredShare)
        printf("[dialect] %s: gerbv now reads it as we do: its expectation may say \"agrees\"\n", c.file.c_str());
}

std::string testName(const testing::TestParamInfo<DialectCase>& info)
{
    std::string name = info.param.file;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, DrillDialects, testing::ValuesIn(cases()), testName);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[dialect] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
