// The D-code report: flashes with their step-and-repeat places, draws by kind (a line its
// segments, a rectangle 4), the layer filters, "Undefined Only", and the exact saved text.
#include <gtest/gtest.h>

#include "apertures/ap_plain.h"
#include "apertures/ap_module.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "reports/rpt_dcode.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// Units to the mil, a thousandth of an inch: an aperture of 10 * 12700 is reported with size 10.0.
constexpr int32_t kDcMil = 12700;

// Formats a count as the report's rows hold it, right-aligned in seven characters: 5 becomes six
// blanks and a 5.
std::string number(int64_t v)
{
    char text[16];
    // The cast makes the argument match %lld on platforms where int64_t is a long.
    std::snprintf(text, sizeof text, "%7lld", static_cast<long long>(v));
    return text;
}

// The fixture draws with two D-codes on two layers. D10 on TOP has 5 flashes and 2 draws, D11 on
// the inner layer has 1 of each, and the tests derive their totals from these numbers.
class RptDcode : public RptDesignTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule(); // before the workspace, so that it gets its D-code table
        RptDesignTest::SetUp();
        d10_ = addAperture(10 * kDcMil);
        d11_ = addAperture(20 * kDcMil);
        LayerList* list = Layer_CurrentList(w_);
        top_ = Layer_GetOrCreate(list, 0);
        Layer_SetName(top_, "TOP");
        inner_ = Layer_GetOrCreate(list, 1);
        SList* nodes = Node_DesignList(w_);
        Node_Create(w_, nodes, 0, 0, top_, d10_, nullptr, 1);
        NetNode* repeated = Node_Create(w_, nodes, 200 * kDcMil, 0, top_, d10_, nullptr, 1);
        const int index = StepRpt_FindFree(w_);
        // A fatal failure in SetUp makes gtest skip the test body, so no test counts flashes
        // without the step-and-repeat.
        ASSERT_GT(index, 0);
        // The three offsets come on top of the node's own place, so this one node counts as 4
        // flashes. With the plain node before it D10 reaches 5.
        for (int i = 1; i <= 3; ++i)
            StepRpt_AddOffset(w_, index, i * 1000 * kDcMil, 0);
        // The node refers to its step-and-repeat by index, which is stored in a single byte.
        repeated->image = static_cast<uint8_t>(index);
        DrawAttr attr{top_, d10_, 0, -1};
        SList* path = Node_NewList();
        Vtx_Append(path, 0, 0, 0);
        Vtx_Append(path, 50 * kDcMil, 0, 0);
        // Three points make two segments, and a line counts one draw for each segment.
        Vtx_Append(path, 50 * kDcMil, 50 * kDcMil, 0);
        ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), path, &attr, nullptr, 1), nullptr);
        attr = DrawAttr{inner_, d11_, 0, -1};
        // A circle counts as one draw.
        ASSERT_NE(Item_CreateCircle(w_, Dsn_Items(w_), 0, 0, 30 * kDcMil, &attr, nullptr, 1), nullptr);
        Node_Create(w_, nodes, 0, 0, inner_, d11_, nullptr, 1);
    }
    void TearDown() override
    {
        // The base takes the workspace down first, while the aperture services are still
        // registered; they are reset afterwards for the next test.
        RptDesignTest::TearDown();
        Ap_Services().resetAll();
    }
    int32_t addAperture(int32_t size)
    {
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        // EXPECT is used because the function returns a value, and gtest's ASSERT macros work only
        // in functions returning void.
        EXPECT_TRUE(ap->SetSizeX(size));
        // The index returned by the table is what nodes and draw attributes use to name the
        // aperture.
        const int32_t index = Dcode_Add(Dcode_TableOf(w_), ap);
        Ap_Delete(ap);
        return index;
    }
    std::string saved(int32_t layer, int filter, int undefinedOnly)
    {
        TempDir dir;
        const std::string path = dir.file("dcode.rpt");
        // Layer -1 stands for all layers; otherwise it is the layer's number from 0. Filter and
        // the undefined switch follow in the order the operation expects.
        Cmd_RunOp(w_, 10586, layer, filter, undefinedOnly, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    int32_t d10_ = -1, d11_ = -1;
    Layer* top_ = nullptr;
    Layer* inner_ = nullptr;
};

TEST_F(RptDcode, SavedTextOfAllLayers)
{
    EXPECT_EQ(saved(-1, 0, 0),
              "D-code Report for board.cam\n" + dateLine() +
                  "All layers\n"
                  "Dcode  Type             Size                             Angle   Flashes    Draws\n"
                  "=====  ====             ====                             =====   =======    =====\n"
                  "  10   Round            10.0                             0.0           5        2\n"
                  "  11   Round            20.0                             0.0           1        1\n"
                  "                                                                 -------  -------\n"
                  "Totals:                                                               6        3\n");
    // The header names the chosen layer where the full report says "All layers". Looking at the
    // first 100 characters makes sure the name is found in the header.
    EXPECT_EQ(saved(0, 0, 0).substr(0, 100).find("Layer: TOP\n") != std::string::npos, true);
}

TEST_F(RptDcode, CountsByLayerAndFilter)
{
    // Filter 1 leaves out hidden layers, but only when no single layer is given. A D-code without
    // a flash or draw on the counted layers gets no row, hence 1 row when the inner layer is left
    // out.
    struct Row {
        int32_t layer;
        int filter;
        bool innerHidden;
        int64_t flashes, draws;
        size_t rows;
    } rows[] = {
        {-1, 0, false, 6, 3, 2}, // 1 + 4 flashes of D10, 1 of D11; 2 line segments and a circle
        {-1, 1, true, 5, 2, 1},  // the hidden layer is left out
        {-1, 0, true, 6, 3, 2},  // all layers: hidden ones too
        {0, 0, false, 5, 2, 1},
        {1, 1, true, 1, 1, 1},   // a given layer counts whatever its state
    };
    for (const Row& r : rows) {
        // The state is set for every row, so a hidden layer does not carry over to the next one.
        Layer_SetState(inner_, r.innerHidden ? kLayerHidden : kLayerShown);
        DcodeReport report;
        ASSERT_EQ(Rpt_BuildDcodes(w_, r.layer, r.filter, 0, &report), 1);
        EXPECT_EQ(report.totalFlashes, r.flashes) << r.layer << " " << r.filter;
        EXPECT_EQ(report.totalDraws, r.draws) << r.layer << " " << r.filter;
        EXPECT_EQ(report.rows.size(), r.rows) << r.layer << " " << r.filter;
    }
}

TEST_F(RptDcode, UndefinedOnlyLeavesDefinedCodesOut)
{
    DcodeReport report;
    ASSERT_EQ(Rpt_BuildDcodes(w_, -1, 0, 1, &report), 1);
    // Both D-codes in use are defined in the table, so no row is left, and the totals cover just
    // the rows listed.
    EXPECT_TRUE(report.rows.empty());
    EXPECT_EQ(report.totalFlashes, 0);
    EXPECT_EQ(report.totalDraws, 0);
}

// In the Panel editor the board counts once for every step image (with its step-and-repeat places)
// and the panel's own line once: the report was empty there.
TEST_F(RptDcode, PanelEditorCountsTheBoardOnceAnImageAndThePanelsOwnItemsOnce)
{
    PanelContext* panel = Pnl_Create(w_);
    // The panel's own line uses D11 and has two points, so it adds one draw, however many images
    // there are.
    DrawAttr attr{top_, d11_, 0, -1};
    SList* path = Node_NewList();
    Vtx_Append(path, 0, -100 * kDcMil, 0);
    Vtx_Append(path, 900 * kDcMil, -100 * kDcMil, 0);
    ASSERT_NE(Item_AddLine(panel->items, path, &attr), nullptr);
    // With three images D10 has 3 * 5 = 15 flashes and 3 * 2 = 6 draws. D11 has 3 flashes and 3 *
    // 1 + 1 = 4 draws, the last being the panel's line.
    struct Row {
        int mode, images;
        int64_t flashes10, draws10, flashes11, draws11;
    } rows[] = {
        {kEditorCam, 3, 5, 2, 1, 1},   // the board alone, whatever the panel holds
        {kEditorPanel, 1, 5, 2, 1, 2},
        {kEditorPanel, 3, 15, 6, 3, 4},
    };
    for (const Row& r : rows) {
        // The panel is kept between rows, so its images are removed before the row's own number is
        // added.
        Pnl_ClearImages(panel);
        for (int i = 0; i < r.images; ++i)
            Pnl_AddImage(panel, i * 5000 * kDcMil, 0, 0.0);
        w_->editorMode = r.mode;
        DcodeReport report;
        ASSERT_EQ(Rpt_BuildDcodes(w_, -1, 0, 0, &report), 1);
        // The mode is put back before the checks, so a failed assertion cannot leave the workspace
        // in the Panel editor for TearDown.
        w_->editorMode = kEditorCam;
        ASSERT_EQ(report.rows.size(), 2u) << r.mode << " " << r.images;
        // Rows hold their counts as padded text and are compared through number(), while the
        // totals are plain integers.
        EXPECT_EQ(report.rows[0].flashes, number(r.flashes10)) << r.mode << " " << r.images;
        EXPECT_EQ(report.rows[0].draws, number(r.draws10)) << r.mode << " " << r.images;
        EXPECT_EQ(report.rows[1].flashes, number(r.flashes11)) << r.mode << " " << r.images;
        EXPECT_EQ(report.rows[1].draws, number(r.draws11)) << r.mode << " " << r.images;
        EXPECT_EQ(report.totalFlashes, r.flashes10 + r.flashes11);
        EXPECT_EQ(report.totalDraws, r.draws10 + r.draws11);
    }
}

// Info > Report > Dcode: "Undefined Only" recounts, and Save passes the preview's choices on.
TEST_F(RptDcode, PreviewSavesWithItsChoices)
{
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    const int preview = UiResponder_AnswerDialog("REPORT_DCODE_DLG");
    // Selecting entry 1 of the list makes the preview show visible layers; the saved header proves
    // that the choice was passed on.
    UiResponder_Send(preview, 1004, kCbSetCurSel, 1, 0);
    UiResponder_Press(preview, 1005);
    UiResponder_Press(preview, 1008);
    UiResponder_Press(preview, 1010);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    w_->command->commandId = 533;
    Cmd_DispatchImmediate(w_, 0, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    const std::string text = Test_ReadFile(path);
    EXPECT_NE(text.find("Visible layers\n"), std::string::npos) << text;
    // The fixture's D-codes are all defined, so a D10 row in the file would mean that the save
    // ignored "Undefined Only".
    EXPECT_EQ(text.find("  10   Round"), std::string::npos) << "defined D-codes are left out";
}

} // namespace
