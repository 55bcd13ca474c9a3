// The NC tool usage report: drill hits by plating with step-and-repeat places, an Either tool in
// both tables, slots and circles as unplated hits, mill plunges and length, the scopes, and the
// exact saved text; on the panel the board once an image.
#include <gtest/gtest.h>

#include <fstream>

#include "core/mem_alloc.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/steprpt.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "reports/rpt_nctool.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// As 12700 units make a mil, 1000 * kNcMil is an inch, the unit of the report's cut length.
constexpr int32_t kNcMil = 12700;

// All tests start from one table with a drill, a mill and an Either tool, and one layer that uses
// it. Together the layer's elements give 40 plated hits, 2 unplated hits, 1 plunge and 1 inch of
// cut.
class RptNcTool : public RptDesignTest {
protected:
    void SetUp() override
    {
        RptDesignTest::SetUp();
        NcData_AddModelServices(); // the layers free their NC data
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeEither, "Board");
        ASSERT_NE(table_, nullptr);
        // The first number is printed as Tool Ref and the second as Tool Num. Elements name their
        // tool by the first.
        tool(1, 101, kNcTypeDrill, 20 * kNcMil);
        tool(2, 102, kNcTypeMill, 62 * kNcMil);
        tool(3, 103, kNcTypeEither, 125 * kNcMil);
        layer_ = Layer_GetOrCreate(Layer_CurrentList(w_), 4);
        Layer_SetName(layer_, "DRILL");
        // The elements carry only tool numbers, so the layer's table is what ties them to the
        // tools above.
        Layer_SetNcTableQuiet(layer_, table_);
        // The arguments are the element's kind, the tool number and whose data it is: 0 for the
        // board, 1 for the panel.
        NcElement* hits = Nc_NewElement(2, 1, 0); // plated, 10 hits stepped 3 times
        for (int i = 0; i < 10; ++i)
            Nc_AddPoint(hits, 1, i * 100 * kNcMil, 0);
        const int index = StepRpt_FindFree(w_);
        // The hits count at their own place as well as at each offset, so three offsets make 10 x
        // (1 + 3) = 40.
        for (int i = 1; i <= 3; ++i)
            StepRpt_AddOffset(w_, index, i * 2000 * kNcMil, 0);
        hits->values.step = index;
        Nc_AppendElement(layer_, hits);
        // Kind 3 holds unplated hits. They use the Either tool, so its drill row shows 0 plated
        // and 2 unplated.
        NcElement* unplated = Nc_NewElement(3, 3, 0);
        Nc_AddPoint(unplated, 1, 0, 500 * kNcMil);
        Nc_AddPoint(unplated, 1, 100 * kNcMil, 500 * kNcMil);
        Nc_AppendElement(layer_, unplated);
        NcElement* slot = Nc_NewElement(5, 2, 0); // a mill slot of 1 inch
        // The body holds the slot's two ends, (0, 0) and (1000 mil, 0). Its length gives the 1.000
        // inch and the slot itself the one plunge.
        slot->values.body[0] = 0, slot->values.body[1] = 0;
        slot->values.body[2] = 1000 * kNcMil, slot->values.body[3] = 0;
        Nc_AppendElement(layer_, slot);
        // This element is plated like the first, so if it were counted the total would be 41
        // instead of 40.
        NcElement* stray = Nc_NewElement(2, 9, 0); // a tool the table lacks: skipped
        Nc_AddPoint(stray, 1, 0, 0);
        Nc_AppendElement(layer_, stray);
    }
    // The tables are deleted while w_ still exists. The services are reset last, because the
    // layers need them to free their NC data when the workspace is destroyed.
    void TearDown() override
    {
        NcTool_DeleteAllTables(w_);
        RptDesignTest::TearDown();
        Model_Services().resetAll();
    }
    // Finds or adds the tool by number in table_, which must exist by then. The number also serves
    // as the export order.
    void tool(int32_t number, int32_t id, int32_t type, int32_t size)
    {
        NcTool* t = NcTool_GetOrAddToolByNumber(table_, number);
        t->id = id, t->type = type, t->size = size, t->exportOrder = number;
    }
    // Layer -1 stands for all layers and table 0 for all tables.
    std::string saved(int32_t layer, int32_t table)
    {
        TempDir dir;
        const std::string path = dir.file("nc.rpt");
        Cmd_RunOp(w_, 10588, layer, table, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    NcToolTable* table_ = nullptr;
    Layer* layer_ = nullptr;
};

TEST_F(RptNcTool, SavedTextOfAllTables)
{
    // The Either tool is listed in both parts, even with nothing milled: its mill row shows 0
    // plunges and 0.000 inches.
    EXPECT_EQ(saved(-1, 0),
              "NC Tool Usage Report for board.cam\n" + dateLine() +
                  "All tables\n"
                  "Drill Tool Usage\n"
                  "Table  Tool Ref  Tool Num  Size        Export Order  Plated  Unplated  Total\n"
                  "=====  ========  ========  ====        ============  ======  ========  =====\n"
                  "    1         1       101  20                     1      40         0     40\n"
                  "    1         3       103  125                    3       0         2      2\n"
                  "                                                 ------  --------  -----\n"
                  "Totals:                                              40         2     42\n"
                  "Mill Tool Usage\n"
                  "Table  Tool Ref  Tool Num  Size        Export Order  # Plunges  Inches Cut\n"
                  "=====  ========  ========  ====        ============  =========  ==========\n"
                  "    1         2       102  62                     2          1  1.000\n"
                  "    1         3       103  125                    3          0  0.000\n"
                  "                                                          ---------  ----------\n"
                  "Totals:                                                           1  1.000\n");
    // The scope line follows the arguments: a layer adds its name after its table's, and a table
    // alone is named without a layer.
    EXPECT_NE(saved(4, 0).find("Table: Board  Layer: DRILL\n"), std::string::npos);
    EXPECT_NE(saved(-1, 1).find("Table: Board\n"), std::string::npos);
}

TEST_F(RptNcTool, CountsAndScopes)
{
    NcToolReport r;
    ASSERT_EQ(Rpt_BuildNcTools(w_, -1, 0, &r), 1);
    ASSERT_EQ(r.drills.size(), 2u) << "the drill tool and the Either tool";
    ASSERT_EQ(r.mills.size(), 2u) << "the mill tool and the Either tool";
    EXPECT_EQ(r.drills[0].plated, 40);
    EXPECT_EQ(r.drills[1].unplated, 2);
    EXPECT_EQ(r.hits, 42);
    EXPECT_EQ(r.mills[0].total, 1);
    EXPECT_EQ(r.plunges, 1);
    // The same report object is filled again and still says 42, not 84, so a build starts its
    // totals afresh.
    ASSERT_EQ(Rpt_BuildNcTools(w_, 4, 0, &r), 1);
    EXPECT_EQ(r.hits, 42) << "the layer alone";
    EXPECT_EQ(Rpt_BuildNcTools(w_, -1, 7, &r), 0) << "no such table";
    ASSERT_EQ(Rpt_BuildNcTools(w_, 5, 0, &r), 0) << "a layer without a table";
}

// On the panel the board's NC data is drilled once for every step image and the panel's own hits
// once; the report counted the board once there.
TEST_F(RptNcTool, PanelCountsTheBoardOnceAnImageAndThePanelsOwnHitsOnce)
{
    // Not destroyed here: the base TearDown calls Pnl_Destroy before the workspace goes.
    PanelContext* panel = Pnl_Create(w_);
    // The panel's hits lie on the same layer as the board's, so only the last argument, 1, tells
    // them apart.
    NcElement* own = Nc_NewElement(2, 1, 1); // the panel's: two plated tooling holes
    Nc_AddPoint(own, 1, -500 * kNcMil, 0);
    Nc_AddPoint(own, 1, -400 * kNcMil, 0);
    Nc_AppendElement(layer_, own);
    // A placed part whose shared definition holds three plated hits on the layer: the board's too.
    PartDef* part = Part_Add(library(), "MOUNT");
    part->type = 1;
    // The assignment below sets every field, so nothing rests on what the allocated memory held.
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry{layer_, Node_NewList(), nullptr};
    // First and last both point to the entry because it is the only one in the part's list.
    part->ncFirst = part->ncLast = entry;
    // These hits go into the definition's own list and not onto the layer, so they reach the
    // report only through the component placed below.
    NcElement* mounting = Nc_AppendToList(entry->elements, Nc_NewElement(2, 1, 0));
    for (int i = 0; i < 3; ++i)
        Nc_AddPoint(mounting, 1, i * 100 * kNcMil, 900 * kNcMil);
    ASSERT_NE(Comp_Create(w_, Comp_DesignList(w_), part, 0, 0, 0.0, 0, Part_Pins(part), nullptr), nullptr);
    // In CAM mode the images do not matter: 40 + 3 + 2 = 45 plated hits even with six of them. On
    // the panel the board's unplated hits, plunges and inches grow with the images, so six give
    // 12, 6 and 6.0, while the panel's two holes stay two.
    struct Row {
        int mode, images;
        int64_t plated, unplated, plunges;
        double inches;
    } rows[] = {
        {kEditorCam, 6, 45, 2, 1, 1.0},   // every element once, as before
        {kEditorPanel, 0, 2, 0, 0, 0.0},  // no image: the panel's own hits
        {kEditorPanel, 1, 45, 2, 1, 1.0},
        {kEditorPanel, 6, 260, 12, 6, 6.0}, // 6 x (40 + 3) + 2
    };
    for (const Row& r : rows) {
        // Images from the previous row are removed first, so each row counts exactly its own.
        Pnl_ClearImages(panel);
        for (int i = 0; i < r.images; ++i)
            Pnl_AddImage(panel, i * 5000 * kNcMil, 0, 0.0);
        // Panel mode is set only around the build, so the panel calls of the next row and TearDown
        // run in CAM mode.
        w_->editorMode = r.mode;
        NcToolReport report;
        ASSERT_EQ(Rpt_BuildNcTools(w_, -1, 0, &report), 1);
        w_->editorMode = kEditorCam;
        EXPECT_EQ(report.plated, r.plated) << r.mode << " " << r.images;
        EXPECT_EQ(report.unplated, r.unplated) << r.mode << " " << r.images;
        EXPECT_EQ(report.hits, r.plated + r.unplated) << r.mode << " " << r.images;
        EXPECT_EQ(report.plunges, r.plunges) << r.mode << " " << r.images;
        EXPECT_NEAR(report.length / (1000.0 * kNcMil), r.inches, 1e-9) << r.mode << " " << r.images;
    }
}

TEST_F(RptNcTool, NoTableWritesNothing)
{
    // TearDown deletes the tables once more, so deleting must also work when there are none left.
    NcTool_DeleteAllTables(w_);
    TempDir dir;
    const std::string path = dir.file("nc.rpt");
    EXPECT_EQ(Rpt_SaveNcTools(w_, -1, 0, path.c_str()), 0);
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(Rpt_NcToolDialog(w_), 0);
    // The save says why it wrote nothing, as the preview does.
    ASSERT_EQ(UiResponder_Boxes().size(), 2u);
    for (const std::string& box : UiResponder_Boxes())
        EXPECT_NE(box.find("no NC tool table"), std::string::npos);
}

// Info > Report > NC Tool: with one table its report is shown at once and Save passes it on.
TEST_F(RptNcTool, PreviewOfTheOnlyTableSaves)
{
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    // The answers for the preview and the chooser are queued first, because both dialogs run
    // inside the dispatch below.
    const int preview = UiResponder_AnswerDialog("REPORT_NCTOOL_DLG");
    UiResponder_Press(preview, 1033);
    UiResponder_Press(preview, 1035);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    w_->command->commandId = 1226;
    Cmd_DispatchImmediate(w_, 0, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    // The line names the table with no layer after it, so the preview passed on the table it
    // showed rather than saving all tables.
    EXPECT_NE(Test_ReadFile(path).find("Table: Board\n"), std::string::npos);
}

} // namespace
