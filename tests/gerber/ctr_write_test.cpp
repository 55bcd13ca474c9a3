// The contour output: the statements it writes and a layer written and read back by the Barco
// DPF reader with the same flashes and items.
#include <cstdio>
#include <regex>

#include "gerber/barco_read.h"
#include "gerber/ctr_write.h"
#include "gerber/gbr_test_env.h"
#include "gerber/gbr_write_services.h"
#include "gerber/internal/gbr_workspace.h"
#include "support/simple_font.h"
#include "support/text_file.h"
#include "apertures/dcode_ops.h"
#include "library/library.h"
#include "library/text_layout.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "paneldata/pnl_data.h"
#include "model/text_style.h"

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

// The fault: after a net extraction the layer's flashes and objects live in nets (a flash on a
// drill hole in a via), and the output wrote only what the design's own lists still held.
TEST_F(CtrWriteTest, WhatTheNetsHoldIsWrittenWithTheLayer)
{
    ASSERT_EQ(readText(Test_ReadFile(Test_DataPath("/dpf/roundtrip.dpf"))), 0);
    const std::vector<std::string> written = objectsOn(layer);
    ASSERT_NO_FATAL_FAILURE(moveIntoNets());
    ASSERT_TRUE(objectsOn(layer).empty());
    const std::string path = writeTempFile("nets_out.dpf", "");
    ASSERT_EQ(Ctr_ExportLayer(w, layer, path.c_str()), 0);
    Layer* second = Layer_AppendNew(w->layers);
    EXPECT_EQ(readBack(path, second), written) << Test_ReadFile(path);
}

// A text goes out as the strokes of its font drawn with its aperture (it used to be left out), so
// the file reads back to one path per stroke.
TEST_F(CtrWriteTest, TextIsWrittenAsItsStrokes)
{
    const SvcTable::Saved saved = Model_Services().save();
    Library_RegisterServices();
    FontRec* font = Test_LoadSimpleFont(w);
    ASSERT_NE(font, nullptr);
    const int32_t pen = Dcode_Define(table, kApTypeRound, 8 * 12700, 8 * 12700, 0.0, nullptr, nullptr);
    ASSERT_GE(pen, 0);
    TextStyle style = TextStyle_Default();
    style.font = font;
    style.height = 140 * 12700;
    style.justification = kTextJustLeft | kTextJustBaseline;
    DrawAttr attr {layer, pen, kFillRoundEnds, -1};
    Item* text = Item_CreateText(w, Dsn_Items(w), "T1", 0, 0, 0, 0, &style, &attr, nullptr, 1);
    ASSERT_NE(text, nullptr);
    SList* strokes = TextLayout_ItemToStrokes(w, &attr, text, nullptr, nullptr, kTextAdvance);
    ASSERT_NE(strokes, nullptr);
    const int32_t count = strokes->count;
    TextLayout_FreeStrokes(w, strokes);
    ASSERT_GT(count, 0);
    const std::string path = writeTempFile("text_out.dpf", "");
    ASSERT_EQ(Ctr_ExportLayer(w, layer, path.c_str()), 0);
    const std::string written = Test_ReadFile(path);
    EXPECT_NE(written.find("A" + std::to_string(pen + 10) + " "), std::string::npos) << written;
    Layer* second = Layer_AppendNew(w->layers);
    EXPECT_EQ(readBack(path, second).size(), static_cast<size_t>(count)) << written;
    Model_Services().restore(saved);
}

// A composite goes out as one file (it used to be refused): its stamp, the union of its layers'
// extents, the dark background 100 mil larger on each side flashed at the centre, then its layers
// in stack order, the CLEAR entry reversed. An inverted composite has a clear background.
TEST_F(CtrWriteTest, CompositeWithDarkBackground)
{
    ASSERT_EQ(readText("U=MIL\nA10=C,10\nF0,0\nF100,100\n"), 0);
    Composite* film = Cmpst_GetOrCreate(Dsn_Of(w)->composites, 0);
    ASSERT_NE(film, nullptr);
    Cmpst_SetName(film, "film");
    film->background = kCmpstDark;
    Cmpst_AppendEntry(film, layer, kCmpstDark, 0);
    Cmpst_AppendEntry(film, layer, kCmpstClear, 0);
    const std::string path = writeTempFile("composite_out.dpf", "");
    ASSERT_EQ(Ctr_ExportComposite(w, film, path.c_str()), 0);
    const std::string text = Test_ReadFile(path);
    const size_t background = text.find("A4=R,310.000,310.000F50.000,50.000\n");
    EXPECT_NE(text.find(";   Composite: film"), std::string::npos) << text;
    EXPECT_NE(text.find("X-5.000,105.000 Y-5.000,105.000"), std::string::npos) << text;
    ASSERT_NE(background, std::string::npos) << text;
    const size_t dark = text.find("=C,10.000\n");
    const size_t clear = text.find("=C,10.000,REVERSE ");
    ASSERT_NE(dark, std::string::npos) << text;
    ASSERT_NE(clear, std::string::npos) << text;
    EXPECT_LT(background, dark);
    EXPECT_LT(dark, clear);
    Layer* second = Layer_AppendNew(w->layers);
    readBack(path, second);

    film->flags |= kCmpstInverted;
    ASSERT_EQ(Ctr_ExportComposite(w, film, path.c_str()), 0);
    EXPECT_EQ(Test_ReadFile(path).find("A4="), std::string::npos) << "inverted: a clear background";
    EXPECT_EQ(Ctr_ExportComposite(w, nullptr, path.c_str()), 3);
}

// With the images flag the layer is block 2, relative to the design's origin, flashed at every
// image of the panel: an angle of 89.96 is written 90, one of 0.0005 none. The board is small, so
// its block reads back as a custom aperture flashed once at every image (turned with the image)
// whose definition holds the board's two flashes.
TEST_F(CtrWriteTest, StepAndRepeatFlashesTheBoardAtEveryImage)
{
    PnlData_RegisterServices();
    ASSERT_EQ(readText("U=MIL\nA10=C,10\nF10,0\nF20,0\n"), 0);
    Dsn_Of(w)->originX = 10 * 12700;
    PanelContext* panel = Pnl_Create(w);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Pnl_AddImage(panel, 1000 * 12700, 0, 0.0005), nullptr);
    ASSERT_NE(Pnl_AddImage(panel, 3000 * 12700, 500 * 12700, 89.96), nullptr);
    const std::string path = writeTempFile("images_out.dpf", "");
    ASSERT_EQ(Ctr_ExportLayer(w, layer, path.c_str(), 1), 0);
    const std::string text = Test_ReadFile(path);
    EXPECT_NE(text.find("A2=Block,("), std::string::npos) << text;
    EXPECT_NE(text.find("F0.000,0.000F10.000,"), std::string::npos) << "relative to the origin\n" << text;
    EXPECT_NE(text.find("A7=B,A2F1000.000,0.000"), std::string::npos) << text;
    EXPECT_NE(text.find("A7=B,A2,R=90 F3000.000,500.000"), std::string::npos) << text;
    EXPECT_NE(text.find("\nX994.99"), std::string::npos) << "the images' extents\n" << text;
    EXPECT_NE(text.find(",3005.01"), std::string::npos) << "the images' extents\n" << text;
    EXPECT_NE(text.find(" Y-5.00"), std::string::npos) << "the images' extents\n" << text;
    EXPECT_NE(text.find(",515.00"), std::string::npos) << "the images' extents\n" << text;
    EXPECT_NE(text.find("\nA2=Block,("), std::string::npos) << text;
    Layer* second = Layer_AppendNew(w->layers);
    const std::vector<std::string> images = readBack(path, second);
    ASSERT_EQ(images.size(), 2u) << text;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n)) {
        if (n->layer != second)
            continue;
        const Aperture* a = Dcode_GetAperture(table, n->aperture);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetBaseShape(), kApTypeCustom);
        const CapDef* def = a->GetCustomDef();
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->items->count, 2) << "the board's two flashes";
    }
}

// An octagon goes out as the octagon symbol (it used to be a chamfered box, which reads back as a
// custom aperture), so it reads back as the same octagon aperture.
TEST_F(CtrWriteTest, OctagonReadsBackAsAnOctagon)
{
    ASSERT_EQ(readText("U=MIL\nA10=O,40\nF0,0\nF100,0\n"), 0);
    const std::vector<std::string> written = objectsOn(layer);
    ASSERT_EQ(written.size(), 2u);
    const std::string path = writeTempFile("octagon_out.dpf", "");
    ASSERT_EQ(Ctr_ExportLayer(w, layer, path.c_str()), 0);
    const std::string text = Test_ReadFile(path);
    EXPECT_NE(text.find("=O,40.000"), std::string::npos) << text;
    Layer* second = Layer_AppendNew(w->layers);
    EXPECT_EQ(readBack(path, second), written) << text;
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
