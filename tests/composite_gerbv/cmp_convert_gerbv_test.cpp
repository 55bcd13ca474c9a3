// Composite To Layer against gerbv: a Gerber file with clear-polarity layers is read by the
// headless workstation (importgbrfile@ makes a composite of its polarity layers), the composite is
// flattened onto one layer (conv_composite2layer@), the design is saved, and our picture of that
// single layer is compared with gerbv's picture of the whole file over the same window and
// resolution (the agreement rule of gerbv_compare.h).
//
// The files: our own fixtures (tests/data/gerber/composite) and the clear-polarity files of the
// public Gerber fixture package when it is installed (tools/install-deps.sh); without gerbv the
// program ends with the skip code.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerber_suite_files.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;

struct Case {
    std::string name;
    std::string file;
    int target; // -1 a new layer
    std::string statement; // the operation with its arguments
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

bool hasClearPolarity(const std::string& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("%LPC") != std::string::npos;
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    std::error_code ec;
    const std::string own = Test_DataPath("/gerber/composite");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(own, ec))
        if (e.path().extension() == ".gbr")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        const std::string stem = fs::path(f).stem().string();
        out.push_back({"own_" + stem + "_new_layer", f, -1, "conv_composite2layer@ 0,-1"});
        out.push_back({"own_" + stem + "_to_layer", f, 40, "conv_composite2layer@ 0,40"});
        out.push_back({"own_" + stem + "_by_analysis", f, -1, "composite2layer@ 0,-1,0"});
    }
    const std::string root = GerberSuite_Root();
    for (const std::string& g : GerberSuite_List(root).gerbers)
        if (hasClearPolarity(root + "/" + g))
            for (const auto& [prefix, way] : {std::pair{"clip_", "conv_composite2layer@ 0,-1"},
                                              std::pair{"analysis_", "composite2layer@ 0,-1,0"}})
                out.push_back({prefix + g, root + "/" + g, -1, way});
    for (Case& c : out)
        for (char& ch : c.name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
    return out;
}

// The import's design file: the highest layer number of its layer table (-1 without one) and
// whether it holds a composite.
struct Imported {
    int highest = -1;
    bool composite = false;
};

Imported readImported(const std::string& path)
{
    Imported out;
    std::ifstream in(path);
    std::string line;
    bool layers = false, composites = false;
    while (std::getline(in, line)) {
        if (line.rfind("*LAYERS", 0) == 0)
            layers = true;
        else if (line.rfind("*END_LAYERS", 0) == 0)
            layers = false;
        else if (line.rfind("*COMPOSITES", 0) == 0)
            composites = true;
        else if (line.rfind("*END_COMPOSITES", 0) == 0)
            composites = false;
        else if (layers && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            out.highest = std::max(out.highest, std::atoi(line.c_str()));
        else if (composites && line.rfind("Composite ", 0) == 0)
            out.composite = true;
    }
    return out;
}

// Files where gerbv's picture is known to be wrong, with our own expected picture of the file:
// the suite's list (tests/data/gerber/suite_expectations.txt) and golden PNGs.
std::string goldenOf(const std::string& file)
{
    const std::string root = GerberSuite_Root() + "/";
    if (file.rfind(root, 0) != 0)
        return "";
    const std::string relative = file.substr(root.size());
    std::ifstream in(Test_DataPath("/gerber/suite_expectations.txt"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(relative + " ", 0) == 0 && line.find("(golden)") != std::string::npos)
            return Test_DataPath("/gerber/suite_golden/" + relative + ".png");
    return "";
}

class CompositeToLayer : public testing::TestWithParam<Case> {};

TEST_P(CompositeToLayer, SingleLayerAgreesWithGerbv)
{
    const Case& c = GetParam();
    TempDir dir;
    const std::string program = Test_BinPath("/trazel32");
    const std::string before = dir.file("before.cam");
    {
        std::ofstream macro(dir.file("import.mac"));
        macro << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << c.file << "\"\nsetsaveasfile@ \"" << before << "\"\n";
    }
    ASSERT_EQ(gerbv::run({program, "-headless", "-M", dir.file("import.mac")}, dir), 0) << "import and save";
    const Imported imported = readImported(before);
    ASSERT_GE(imported.highest, 0) << "no layer table in " << before;
    if (!imported.composite)
        GTEST_SKIP() << "the import folded every clear layer: no composite is left to convert";
    const std::string design = dir.file("board.cam");
    {
        std::ofstream macro(dir.file("convert.mac"));
        macro << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << c.file << "\"\n" << c.statement
              << "\nsetsaveasfile@ \"" << design << "\"\n";
    }
    ASSERT_EQ(gerbv::run({program, "-headless", "-M", dir.file("convert.mac")}, dir), 0) << "import, convert and save";
    // A new layer is appended after the import's last one.
    const int layer = c.target >= 0 ? c.target : imported.highest + 1;
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(design, box));
    const gerbv::Window w = gerbv::windowOf(box);
    gerbv::Picture ours, theirs;
    std::string why;
    ASSERT_TRUE(gerbv::renderLayerBoth(design, layer, c.file, w, dir, &ours, &theirs, &why)) << why;
    const std::string golden = goldenOf(c.file);
    if (!golden.empty()) {
        ASSERT_TRUE(gerbv::readPicture(golden, &theirs)) << golden;
    }
    const gerbv::Agreement a = gerbv::compare(ours, theirs);
    char figure[240];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree with %s at %d dpi", c.name.c_str(),
                  a.share(), static_cast<long long>(a.dark), golden.empty() ? "gerbv" : "our golden", w.dpi);
    printf("[composite] %s\n", figure);
    EXPECT_GT(a.dark, 0) << figure;
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
}

INSTANTIATE_TEST_SUITE_P(Files, CompositeToLayer, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[composite] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
