// The centroid report: rows grouped by device name, the side, insertion point, centre and angle
// of each component as the save writes them, once or once per panel image, and the points in
// the workspace's unit and precision.
#include <gtest/gtest.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "reports/prt_module.h"
#include "reports/rpt_centroid.h"
#include "rpt_design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

// Units to the inch: a coordinate of 127 is 0.00001 inch.
constexpr int32_t kInch = 12700000;

// One two-pin part serves all components, so differences between rows come from place, side and
// angle alone.
class RptCentroid : public RptDesignTest {
protected:
    void SetUp() override
    {
        RptDesignTest::SetUp();
        part_ = Part_Add(library(), "SOT23");
        Pin_Create(w_, Part_Pins(part_), nullptr, 0, 0, kPinSinglePad, 5, 0, "1");
        // With the pins at 0:0 and 2000:1000 the centre is at 1000:500. In inches that is 0.00008
        // and 0.00004, so at 4 decimals the x offset shows as 0.0001 and the y offset disappears.
        Pin_Create(w_, Part_Pins(part_), nullptr, 2000, 1000, kPinSinglePad, 5, 0, "2");
    }
    void place(const char* refdes, const char* device, int32_t x, int32_t y, double rotation, int32_t mirror)
    {
        // The part's pins are handed over with the component, because the centre is worked out
        // from them and differs from the insertion point.
        PlacedComp* c =
            Comp_Create(w_, Comp_DesignList(w_), part_, x, y, rotation, mirror, Part_Pins(part_), nullptr);
        Comp_SetRefdes(c, refdes);
        Comp_SetDevname(c, device);
    }
    std::string saved(int perImage)
    {
        TempDir dir;
        const std::string path = dir.file("place.rpt");
        // The two forms have separate operations, and the form is passed as the first argument
        // too.
        Cmd_RunOp(w_, perImage ? 11083 : 10594, perImage, 0, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    PartDef* part_ = nullptr;
};

// The headings of the form without panel images; the per-image form has an additional image column
// before the side.
const std::string kOneUpHeadings =
    "Device                           Refdes                           Side   Location                Centroid"
    "                Angle\n"
    "======                           ======                           ====   ========                ========"
    "                =====\n";

TEST_F(RptCentroid, OneUpRowsGroupedByDevice)
{
    // The insertion point prints as 0.1000:0.2000, and the centre lies 1000 units further right,
    // at 0.1001.
    place("R1", "RES", kInch / 10, kInch / 5, 0.0, 0);
    // The mirror comes before the turn: 1000:500 becomes -1000:500, and about 90 degrees then give
    // -500:-1000. The centre thus prints as 1.0000:-0.0001.
    place("C1", "CAP", kInch, 0, 89.9, 2);     // the bottom side, x mirrored; 89.9 degrees show as 89
    // The angle is cut towards zero, so -0.5 shows as 0. The row joins the RES group but keeps its
    // own spelling "res".
    place("R2", "res", 2 * kInch, 0, -0.5, 0); // the same device as R1, ignoring case
    place(" ", "", 0, 0, 0.0, 0);              // blank designator and device
    EXPECT_EQ(saved(0),
              "Centroid Report for board.cam\n" + dateLine() + kOneUpHeadings +
                  "RES                              R1                               Top    0.1000:0.2000           "
                  "0.1001:0.2000              0\n"
                  "res                              R2                               Top    2.0000:0.0000           "
                  "2.0001:0.0000              0\n"
                  "CAP                              C1                               Bottom 1.0000:0.0000           "
                  "1.0000:-0.0001            89\n"
                  "NODEVNAME                        NOREFDES                         Top    0.0000:0.0000           "
                  "0.0001:0.0000              0\n");
}

TEST_F(RptCentroid, PerImageRowsFollowThePanelImages)
{
    place("U1", "IC", 0, 0, 0.0, 0);
    EXPECT_EQ(Rpt_SaveCentroids(w_, 1, "/nonexistent/never.rpt"), 0) << "no panel images: no per-image report";
    PanelContext* panel = Pnl_Create(w_);
    // An image is given by its x and y offset and its angle. The second image is turned by 90
    // degrees to show what the turn does to location, centre and angle.
    Pnl_AddImage(panel, 10 * kInch, 0, 0.0);
    Pnl_AddImage(panel, 0, 5 * kInch, 90.0);
    CentroidReport r;
    ASSERT_EQ(Rpt_BuildCentroids(w_, 1, &r), 1);
    // One component on two images gives two rows, numbered from 1 in a field of three characters.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].imageId, "  1");
    EXPECT_EQ(r.rows[0].location, "10.0000:0.0000");
    EXPECT_EQ(r.rows[0].centroid, "10.0001:0.0000");
    EXPECT_EQ(r.rows[1].imageId, "  2");
    EXPECT_EQ(r.rows[1].location, "0.0000:5.0000");
    // The pin centre 1000:500 turns into -500:1000. The x value, about -0.00004 inch, rounds to
    // zero but keeps its minus sign, while y becomes 5.0001.
    EXPECT_EQ(r.rows[1].centroid, "-0.0000:5.0001") << "turned a quarter with its image";
    EXPECT_EQ(r.rows[1].angle, "   0") << "the angle stays the component's";
    const std::string text = saved(1);
    EXPECT_NE(text.find("IC                               U1                                 1    Top    10.0000:0.0000"),
              std::string::npos)
        << text;
}

TEST_F(RptCentroid, PointsInTheWorkspaceUnitAndPrecision)
{
    // The number of decimals is three more than the zeros in the precision: 10 gives 4, 1000 gives
    // 6. The last row has 10 decimals, so two values of 15 characters and the colon would need 31,
    // and the second value is cut after "4294.96".
    struct Row {
        int32_t unit, precision;
        int32_t x, y;
        const char* text;
    } rows[] = {
        {0, 10, kInch, -kInch / 2, "1.0000:-0.5000"},
        {0, 1000, 127, 0, "0.000010:0.000000"},
        {1, 100, 500000, 250000, "1.00000:0.50000"},
        {2, 10, kInch, 0, "25.4000:0.0000"}, // any unit but mils gives millimetres
        {1, 10000000, 2147483647, 2147483647, "4294.9672940000:4294.96"}, // cut to 23 characters
    };
    for (const Row& r : rows) {
        w_->settings->unit = r.unit;
        w_->settings->precision = r.precision;
        EXPECT_EQ(Rpt_CentroidPoint(w_, r.x, r.y), r.text) << r.unit << " " << r.precision;
    }
}

TEST_F(RptCentroid, MenuCommandWithoutComponentsWarns)
{
    w_->command->commandId = 536;
    Cmd_DispatchImmediate(w_, 0, 0);
    // Stopping here when no box was shown keeps the access to the first box in range.
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Report Centroids"), std::string::npos) << UiResponder_Boxes()[0];
}

TEST_F(RptCentroid, PreviewPrintsThroughItsOperation)
{
    place("U1", "IC", 0, 0, 0.0, 0);
    const int preview = UiResponder_AnswerDialog("REPORT_CENTROID_DLG");
    UiResponder_Press(preview, 1001);
    UiResponder_Press(preview, 1003);
    TempDir dir;
    const std::string path = dir.file("c.rpt");
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, 1152, path.c_str());
    UiResponder_Press(chooser, 1);
    // This command id leads to the centroid preview as well; the warning test above uses 536.
    w_->command->commandId = 576;
    Cmd_DispatchImmediate(w_, 0, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_NE(Test_ReadFile(path).find("IC                               U1"), std::string::npos);
}

// The handler is a plain function without access to the fixture, so it reports through this
// variable. The value -1 means that it was not called.
int32_t g_layerFlag = -1; // what the centroid layer operation was given

// Takes the place of the layer operation: it keeps the first argument, which tells the form, and
// reports success without making a layer.
uint8_t captureLayer(Workspace*, const CmdOpCall& c)
{
    g_layerFlag = c.a[0];
    return 1;
}

// The form button turns the per-image form on; the layer button then makes the centroid layer of
// that form, and the save writes it.
TEST_F(RptCentroid, FormButtonAndCentroidLayer)
{
    place("U1", "IC", 0, 0, 0.0, 0);
    PanelContext* panel = Pnl_Create(w_);
    // At least one image is needed, because without panel images the per-image report is not
    // built.
    Pnl_AddImage(panel, 10 * kInch, 0, 0.0);
    // The registration is not tied to the workspace, so the test removes its handler again at the
    // end.
    Cmd_RegisterOp(10623, captureLayer);
    g_layerFlag = -1;
    TempDir dir;
    const std::string path = dir.file("c.rpt");
    const int preview = UiResponder_AnswerDialog("REPORT_CENTROID_DLG");
    // The form has to change before the other presses, since the layer and the save both use the
    // form chosen at that moment.
    UiResponder_Press(preview, 1000); // per image
    UiResponder_Press(preview, 1009);
    UiResponder_Press(preview, 1001);
    UiResponder_Press(preview, 1003);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, 1152, path.c_str());
    UiResponder_Press(chooser, 1);
    // The dialog is called directly, without a menu command, and works through all queued answers
    // before it returns.
    Rpt_CentroidDialog(w_);
    // A 1 shows that the layer was asked for in the per-image form; -1 would mean that the button
    // never reached the operation.
    EXPECT_EQ(g_layerFlag, 1);
    EXPECT_NE(Test_ReadFile(path).find("Image"), std::string::npos) << "the per-image headings";
    Cmd_RegisterOp(10623, nullptr);
}

} // namespace
