// The bill of materials: groups by device and footprint, designators in order, the exact text the
// save writes, the long group broken over lines, and the operation the statement runs.
#include <gtest/gtest.h>

#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "platform/ui/headless/ui_responder.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "reports/prt_module.h"
#include "reports/rpt_bom.h"
#include "rpt_design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

// The two footprints are added to the library up front; a test then places components on them, and
// their order of placing decides the order of the groups.
class RptBom : public RptDesignTest {
protected:
    void SetUp() override
    {
        RptDesignTest::SetUp();
        r0805_ = Part_Add(library(), "R0805");
        c0603_ = Part_Add(library(), "C0603");
    }
    void place(PartDef* part, const char* refdes, const char* device)
    {
        // Position, rotation and pins stay at zero or null, as the bill reads only the footprint,
        // the designator and the device name.
        PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), part, 0, 0, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(c, refdes);
        Comp_SetDevname(c, device);
    }
    // The text before the first item row, with the same design name and the fixture's date line,
    // so a test can compare the whole file.
    std::string heading() const
    {
        return "Bill of Materials for board.cam\n" + dateLine() +
               "Item   Qty  Device Name                      Footprint        Reference Designators\n"
               "====   ===  ===========                      =========        =====================\n";
    }
    PartDef* r0805_ = nullptr;
    PartDef* c0603_ = nullptr;
};

TEST(RptRefdes, LettersThenNumbers)
{
    // The letters are compared without regard to case and the digits as a number: R2 comes before
    // R10, although '1' sorts before '2' as a character. A pair that is equal, such as R1 and r1,
    // gives false, as a strict ordering demands. A name without digits comes before the same
    // letters with digits.
    struct Row {
        const char *a, *b;
        bool before;
    } rows[] = {
        {"R2", "R10", true}, {"R10", "R2", false}, {"r1", "R2", true}, {"C9", "R1", true},
        {"R1", "r1", false}, {"U1", "U", false},   {"U", "U1", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Rpt_RefdesBefore(r.a, r.b), r.before) << r.a << " " << r.b;
}

TEST_F(RptBom, SavedTextGroupsByDeviceAndFootprint)
{
    // R10 comes first, so its group gets item 1 and prints the spelling "RES", though r1 was
    // placed with "res". Inside the group the order is by designator: r1, R2, R10.
    place(r0805_, "R10", "RES");
    place(c0603_, "C1", "CAP");
    place(r0805_, "R2", "RES");
    place(r0805_, "r1", "res"); // the same device, ignoring case
    place(r0805_, "X1", "");    // no device name
    place(r0805_, "C2", "CAP"); // the same device on another footprint: a group of its own
    TempDir dir;
    const std::string path = dir.file("bom.rpt");
    Cmd_RunOp(w_, 10590, 0, 0, 0, 0, 0, path.c_str());
    EXPECT_EQ(Test_ReadFile(path),
              heading() + "   1     3  RES                              R0805            r1, R2, R10\n"
                          "   2     1  CAP                              C0603            C1\n"
                          "   3     1  nodevname                        R0805            X1\n"
                          "   4     1  CAP                              R0805            C2\n");
    // Building the report marks components, so the design's own list is walked to see that no mark
    // outlives the save.
    for (PlacedComp* c = Comp_DesignList(w_)->head; c; c = c->next)
        EXPECT_FALSE(Comp_IsMarked(c)) << "the marks are cleared again";
}

TEST_F(RptBom, LongGroupContinuesOnLinesOfItsOwn)
{
    for (int i = 1; i <= 9; ++i) {
        char refdes[8];
        // The designators run down from R9 to R1, so the ascending order in the file can come only
        // from sorting.
        std::snprintf(refdes, sizeof refdes, "R%d", 10 - i);
        place(r0805_, refdes, "RES");
    }
    TempDir dir;
    const std::string path = dir.file("bom.rpt");
    ASSERT_EQ(Rpt_SaveBom(w_, path.c_str()), 1);
    // The columns before the designators take 7 + 5 + 33 + 17 = 62 characters, so continued lines
    // start under the first designator.
    const std::string pad(62, ' ');
    // Four designators go on a line, so nine make 4 + 4 + 1. A line that continues ends with its
    // comma; the last one has none.
    EXPECT_EQ(Test_ReadFile(path), heading() + "   1     9  RES                              R0805            R1, R2, R3, R4,\n" +
                                       pad + "R5, R6, R7, R8,\n" + pad + "R9\n");
}

TEST_F(RptBom, RowsOfTheGroupsAndTheirWindow)
{
    for (const char* r : {"R3", "R1", "R2"})
        place(r0805_, r, "RES");
    BomReport report;
    ASSERT_EQ(Rpt_BuildBom(w_, &report), 1);
    // The preview has one row for each component, while the saved text joins up to four
    // designators on a line.
    ASSERT_EQ(report.rows.size(), 3u);
    EXPECT_EQ(report.rows[0].itemText, "   1");
    EXPECT_EQ(report.rows[0].quantityText, "    3");
    // A continuation row still knows its item number, so it can be matched to its group even
    // though its text columns are blank.
    EXPECT_EQ(report.rows[1].item, 1);
    EXPECT_EQ(report.rows[1].itemText, "") << "continuation rows hold the item number only";
    EXPECT_EQ(report.rows[2].refdes, "R3");
    EXPECT_EQ(report.window.last, 2);
    // The window shows 14 rows. Three rows would give 3 - 14 = -11, but the largest top row is
    // held at -1.
    EXPECT_EQ(report.window.maxTop, -1) << "3 - 14 rows: an empty range";
}

TEST_F(RptBom, NothingPlacedWritesNothing)
{
    TempDir dir;
    const std::string path = dir.file("bom.rpt");
    EXPECT_EQ(Rpt_SaveBom(w_, path.c_str()), 0);
    // The save returns 0 before creating anything, so opening the path for reading fails.
    EXPECT_FALSE(std::ifstream(path).good());
}

// Info > Report > BOM: the preview's Save asks for a file and runs the save operation with it.
TEST_F(RptBom, MenuCommandSavesFromThePreview)
{
    place(c0603_, "C1", "CAP");
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    // The preview and the chooser are answered in the order in which they will appear, before the
    // command starts them.
    const int preview = UiResponder_AnswerDialog("REPORT_BOM_DLG");
    UiResponder_Press(preview, 1292);
    UiResponder_Press(preview, 1991);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    w_->command->commandId = 534;
    Cmd_DispatchImmediate(w_, 0, 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the preview and the chooser were shown";
    EXPECT_EQ(w_->command->done, 1);
    // The whole text is compared, which shows that saving from the preview writes the same report
    // as the operation run directly.
    EXPECT_EQ(Test_ReadFile(path), heading() + "   1     1  CAP                              C0603            C1\n");
}

TEST_F(RptBom, EmptyDesignWarnsAndShowsNoPreview)
{
    w_->command->commandId = 534;
    Cmd_DispatchImmediate(w_, 0, 0);
    // The assertion stops the test when no box was shown, so that reading the first one below
    // stays in range. No dialog answer is queued, as no preview may open.
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no placed components"), std::string::npos) << UiResponder_Boxes()[0];
}

} // namespace
