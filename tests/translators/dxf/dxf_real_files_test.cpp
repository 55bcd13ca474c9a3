// Real DXF files: drawings of every entity kind the reader reads (R12, R2000 and R2013), written by
// ezdxf at test time (ezdxf_drawings.py), and KiCad's DXF plots of its demo boards
// (tools/kicad-dxf.py), read without a message; the objects per layer and kind equal ezdxf's count
// of the same file. Without ezdxf
// or KiCad the cases are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/msg_catalog.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/dxf/dxf_read.h"

namespace {

namespace fs = std::filesystem;

const char* kindName(int kind)
{
    switch (kind) {
    case kDxfPointList: return "line";
    case kDxfArc: return "arc";
    case kDxfCircle: return "circle";
    case kDxfText:
    case kDxfAttrib: return "text"; // a top-level ATTDEF is drawn as its text
    case kDxfEllipse: return "ellipse";
    case kDxfPolyline: return "polyline";
    case kDxfInsert: return "insert";
    case kDxfViewport: return "viewport";
    case kDxfMline: return "mline";
    case kDxfLeader: return "leader";
    case kDxfHatch: return "hatch";
    default: return "other";
    }
}

// "<LAYER> <kind> <count>" lines, sorted, as the generator writes them.
std::string countsOf(const DxfReader& r)
{
    std::map<std::pair<std::string, std::string>, int> c;
    for (const auto& o : r.objects) {
        std::string layer = o->layer ? o->layer->name : "0";
        for (char& ch : layer)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ++c[{layer, kindName(o->kind)}];
    }
    std::ostringstream s;
    for (const auto& [key, n] : c)
        s << key.first << ' ' << key.second << ' ' << n << '\n';
    return s.str();
}

bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

std::string generator() { return "/usr/bin/python3 '" + Test_SourcePath("/tests/translators/dxf/ezdxf_drawings.py") + "'"; }

class DxfRealFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Msg_CloseCatalog();
    }
    // Reads the file and compares its counts with ezdxf's; no box may have been shown.
    void expectCounts(const std::string& file, const std::string& expected)
    {
        SCOPED_TRACE(file);
        UiResponder_Clear();
        DxfWarnings warnings;
        auto r = Dxf_ReadFile(nullptr, file.c_str(), 1, &warnings);
        ASSERT_TRUE(r);
        EXPECT_EQ(UiResponder_Boxes(), std::vector<std::string> {});
        EXPECT_EQ(countsOf(*r), expected);
    }
    TempDir dir_;
};

TEST_F(DxfRealFiles, EzdxfDrawingsOfEveryKindReadToItsCounts)
{
    if (!run(generator() + " '" + dir_.path() + "'"))
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3";
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
        if (e.path().extension() != ".dxf")
            continue;
        fs::path counts = e.path();
        counts.replace_extension(".counts");
        expectCounts(e.path().string(), kicad::readText(counts.string()));
        ++files;
    }
    EXPECT_EQ(files, 3);
}

class DxfKicadPlots : public DxfRealFiles, public testing::WithParamInterface<fs::path> {};

TEST_P(DxfKicadPlots, EveryLayerPlotReadsToEzdxfsCounts)
{
    const std::string out = dir_.file("plots");
    if (!run("/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-dxf.py") + "' '" + GetParam().string() + "' '" +
             out + "' > /dev/null"))
        GTEST_SKIP() << "KiCad's pcbnew module could not plot the board";
    const bool ezdxf = run("/usr/bin/python3 -c 'import ezdxf'");
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        if (e.path().extension() != ".dxf")
            continue;
        ++files;
        const std::string counts = dir_.file("kicad.counts");
        if (!ezdxf || !run(generator() + " --count '" + e.path().string() + "' > '" + counts + "'")) {
            DxfWarnings warnings;
            EXPECT_TRUE(Dxf_ReadFile(nullptr, e.path().c_str(), 1, &warnings)) << e.path();
            continue;
        }
        expectCounts(e.path().string(), kicad::readText(counts));
    }
    EXPECT_EQ(files, 5);
}

std::string boardName(const testing::TestParamInfo<fs::path>& info) { return kicad::nameOf(info.param.stem().string()); }

INSTANTIATE_TEST_SUITE_P(DemoBoards, DxfKicadPlots, testing::ValuesIn(kicad::demoBoards()), boardName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DxfKicadPlots);

} // namespace
