// The printing forms over the fixture design, with the PDF writer replaced by one that keeps each
// page's count of dark pixels: the pages each form makes and that every sheet carries its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "platform/ui/headless/ui_responder.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_pdf.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_module.h"
#include "reports/prt_settings.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"

namespace {

struct Document {
    std::string path;
    std::vector<long> darkPixels; // one entry a page
};

std::vector<Document> g_documents; // the fake writer's output (one test at a time)

void* beginDocument(const char* path, int)
{
    g_documents.push_back({path, {}});
    return &g_documents.back();
}

int addPage(void*, const uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    long dark = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            dark += (pixels[size_t(y) * size_t(stride / 4) + size_t(x)] & 0xffffff) != 0xffffff;
    g_documents.back().darkPixels.push_back(dark);
    return 1;
}

int endDocument(void*) { return 1; }

class PrtForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        Pref_WriteString("Plotter", nullptr, nullptr);
        Pref_WriteString("devices", nullptr, nullptr);
        Ui_SetPdfWriter(UiPdfWriter{beginDocument, addPage, endDocument});
        g_documents.clear();
        g_documents.reserve(64);
        Fixture_Build(&d_);
        Prt_RegisterOps();
        Prt_LoadSettings(d_.w);
        Cmd_DispatchOp(d_.w, 10347, 0, 0, 0, 0, 0, "Off");
    }
    void TearDown() override
    {
        Fixture_Destroy(&d_);
        Gdi_Shutdown();
    }
    void plot(const char* scale, int32_t op)
    {
        Cmd_DispatchOp(d_.w, 10337, 0, 0, 0, 0, 0, scale);
        Cmd_DispatchOp(d_.w, 10342, 0, 0, 0, 0, 0, "all");
        ASSERT_NE(Prt_State(d_.w)->macroList.first, nullptr);
        Cmd_DispatchOp(d_.w, op, 0, 0, 0, 0, 0, "fill");
    }
    int usedLayers()
    {
        int n = 0;
        for (Layer* l = Layer_CurrentList(d_.w)->head; l; l = l->next)
            n += !Layer_IsUnused(d_.w, l);
        return n;
    }
    FixtureDesign d_;
};

TEST_F(PrtForms, SeparateSheetsGiveEachLayerAPageWithItsPicture)
{
    plot("fit", 10345);
    ASSERT_EQ(g_documents.size(), 1u);
    ASSERT_EQ(int(g_documents[0].darkPixels.size()), usedLayers());
    // Some of the fixture's layers hold nothing a print pass draws at this size; the layers
    // with drawn items (the top copper first, the silk screen last) carry their pictures.
    EXPECT_GT(g_documents[0].darkPixels.front(), 0);
    EXPECT_GT(g_documents[0].darkPixels.back(), 0);
    EXPECT_EQ(Prt_State(d_.w)->macroList.first, nullptr);
}

TEST_F(PrtForms, SameSheetAndTiledPutEveryLayerOnOnePage)
{
    plot("fit", 10346);
    plot("1", 10344);
    ASSERT_EQ(g_documents.size(), 2u);
    EXPECT_EQ(g_documents[0].darkPixels.size(), 1u);
    EXPECT_EQ(g_documents[1].darkPixels.size(), 1u);
    EXPECT_GT(g_documents[0].darkPixels[0], 0);
    EXPECT_GT(g_documents[1].darkPixels[0], 0);
}

TEST_F(PrtForms, MultipleSheetsCountFromTheDrawnSize)
{
    plot("500", 10349); // the fixture at 500 times its size needs several sheets
    ASSERT_EQ(g_documents.size(), 1u);
    const size_t sheets = g_documents[0].darkPixels.size();
    EXPECT_GT(sheets, 1u);
    plot("500", 10348); // the same sheets for each layer in turn
    ASSERT_EQ(g_documents.size(), 2u);
    EXPECT_EQ(g_documents[1].darkPixels.size(), sheets * size_t(usedLayers()));
}

TEST_F(PrtForms, FilePortWritesOneNumberedFilePerJob)
{
    std::snprintf(Prt_PlotDevice(d_.w)->record.port, kPrtNameSize, "FILE:");
    d_.w->interactive = 0; // a macro's print: no question
    plot("fit", 10345);
    ASSERT_EQ(int(g_documents.size()), usedLayers());
    EXPECT_EQ(g_documents[0].path, Prt_SettingsFilePath("plot.pdf"));
    EXPECT_EQ(g_documents[1].path, Prt_SettingsFilePath("plot-2.pdf"));
}

// On the desktop a print to "FILE:" asks where to write, once for the operation: its later jobs
// are numbered after the file chosen; a cancelled question prints nothing.
TEST_F(PrtForms, DesktopAsksForTheFileOnce)
{
    std::snprintf(Prt_PlotDevice(d_.w)->record.port, kPrtNameSize, "FILE:");
    d_.w->interactive = 1;
    const std::string chosen = Prt_SettingsFilePath("board films.pdf");
    const int answer = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(answer, kFileName, chosen.c_str());
    UiResponder_Press(answer, kIdOk);
    plot("fit", 10345);
    ASSERT_EQ(int(g_documents.size()), usedLayers());
    EXPECT_EQ(g_documents[0].path, chosen);
    EXPECT_EQ(g_documents[1].path, Prt_SettingsFilePath("board films-2.pdf"));
    g_documents.clear();
    plot("fit", 10345); // the question is cancelled (the default answer)
    EXPECT_TRUE(g_documents.empty());
}

} // namespace
