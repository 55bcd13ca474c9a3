// The contour output: the statements it writes and a layer written and read back by the Barco
// DPF reader with the same flashes and items.
#include <cstdio>
#include <regex>

#include "gerber/barco_read.h"
#include "gerber/ctr_write.h"
#include "gerber/gbr_test_env.h"
#include "gerber/gbr_write_services.h"
#include "gerber/internal/gbr_workspace.h"
#include "support/text_file.h"

namespace {

class CtrWriteTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterApertureWriters(); // the apertures' definition texts
        Fmt_SetType(w, kMachinePhotoplotter, kPlotBarcoDpf);
        Gbr_WorkspaceOf(w)->barcoUnit = 0;
        w->settings->unit = 0;
        w->settings->precision = 1000;
    }
    std::vector<std::string> readBack(const std::string& path, Layer* into)
    {
        w->drawAttr->layer = into;
        FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(Barco_ReadFile(w, f), 0);
            std::fclose(f);
        }
        return objectsOn(into);
    }
};

TEST_F(CtrWriteTest, LayerReadsBackWithTheSameFlashesAndItems)
{
    ASSERT_EQ(readText(Test_ReadFile(Test_DataPath("/dpf/roundtrip.dpf"))), 0);
    const std::vector<std::string> written = objectsOn(layer);
    ASSERT_EQ(written.size(), 8u);
    const std::string path = writeTempFile("roundtrip_out.dpf", "");
    ASSERT_EQ(Ctr_ExportLayer(w, layer, path.c_str()), 0);
    Layer* second = Layer_AppendNew(w->layers);
    EXPECT_EQ(readBack(path, second), written) << Test_ReadFile(path);
}

TEST_F(CtrWriteTest, ModalPointsAndClearLayer)
{
    ASSERT_EQ(readText("U=MIL\nA10=C,10\nM1,2\nD1,3\nD2,3\n"), 0);
    const std::string path = writeTempFile("modal_out.dpf", "");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    CtrWriter c;
    Ctr_Begin(&c, w, f);
    ASSERT_EQ(Ctr_WriteLayer(&c, w, layer, -1, 0), 0);
    Ctr_End(&c);
    std::fclose(f);
    const std::string text = Test_ReadFile(path);
    EXPECT_NE(text.find("M1.000,2.000D,3.000D2.000,"), std::string::npos) << text;
    EXPECT_NE(text.find("=C,10.000,REVERSE "), std::string::npos) << text;
}

TEST_F(CtrWriteTest, LinesBreakAfterSixtyCharacters)
{
    std::string dpf = "U=MIL\nA10=C,10\n";
    for (int i = 0; i < 40; i++)
        dpf += "F" + std::to_string(1000 + i * 111) + "," + std::to_string(2000 + i * 7) + "\n";
    ASSERT_EQ(readText(dpf), 0);
    const std::string path = writeTempFile("lines_out.dpf", "");
    ASSERT_EQ(Ctr_ExportLayer(w, layer, path.c_str()), 0);
    const std::string text = Test_ReadFile(path);
    size_t start = 0;
    int flashLines = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        if (line.empty() || line[0] != 'F')
            continue;
        flashLines++;
        // Whole statements only, and the line ended by the first one past 60 characters.
        EXPECT_TRUE(std::regex_match(line, std::regex("(F[0-9.]*,[0-9.]*)+"))) << line;
        EXPECT_LE(line.rfind('F'), 60u) << line;
    }
    EXPECT_GT(flashLines, 2);
}

} // namespace
