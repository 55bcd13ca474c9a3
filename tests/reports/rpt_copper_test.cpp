// The copper area reports: the CAM store's text with and without the extra columns (rows always
// in four columns), the panel store's, both emptied by a save, and an empty store's warning.
#include <gtest/gtest.h>

#include "reports/rpt_copper.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// The copper reports do not measure anything here: a caller begins a store, adds rows and totals
// as finished text, and then saves or opens it.
class RptCopper : public RptDesignTest {
protected:
    // Saves the CAM store and returns the text. The save empties the store, so a test has to fill
    // it again before calling this a second time.
    std::string savedCam()
    {
        TempDir dir;
        const std::string path = dir.file("copper.rpt");
        RptCopper_Save(w_, path.c_str());
        return Test_ReadFile(path);
    }
};

TEST_F(RptCopper, CamStoreWithoutTheExtraColumns)
{
    // Begin starts the store with its column choice and the unit text, which is printed as given
    // on the "Units:" line.
    RptCopper_Begin(w_, 0, 0, "square inches");
    // Adding a row and setting the totals report success with 0, unlike the saves of the bill and
    // the centroids, which return 1.
    ASSERT_EQ(RptCopper_AddRow(w_, "L1:TOP", "1.25", "0.10", "1.35"), 0);
    ASSERT_EQ(RptCopper_SetTotals(w_, "1.25", "0.10", "1.35"), 0);
    // The headings shrink to two columns, but the rows and the totals still print all three
    // values.
    EXPECT_EQ(savedCam(), "Project: board.cam\n" + dateLine() +
                              "Units: square inches\n"
                              "Layer                      Copper\n"
                              "Layer                     on Layer\n"
                              "---------------------  -----------\n"
                              "L1:TOP                        1.25         0.10          1.35\n"
                              "---------------------  -----------\n"
                              "Totals:                       1.25         0.10          1.35\n");
    EXPECT_TRUE(RptCopper_Store(w_, false)->rows.empty()) << "a save empties the store";
}

TEST_F(RptCopper, CamStoreWithTheExtraColumnsPerComposite)
{
    RptCopper_Begin(w_, 1, 1, "sq in");
    // The caller supplies the complete name, prefix included; the flags given to Begin change the
    // headings to "Composite" and "Layer Name".
    RptCopper_AddRow(w_, "C1: Outer", "2.00", "0.50", "2.50");
    RptCopper_SetTotals(w_, "2.00", "0.50", "2.50");
    const std::string text = savedCam();
    EXPECT_NE(text.find("Composite                  Copper      Copper\n"
                        "Layer Name                on Layer     in Holes  Total Copper\n"
                        "---------------------  -----------  -----------  ------------\n"
                        "C1: Outer                     2.00         0.50          2.50\n"),
              std::string::npos)
        << text;
}

TEST_F(RptCopper, PanelStore)
{
    RptPanelCopper_Begin(w_, 1, "sq in");
    // Five texts, printed from left to right in this order. The same array serves the row and the
    // totals, so both lines must show equal columns.
    const char* values[5] = {"1.00", "0.20", "3.00", "0.40", "4.60"};
    ASSERT_EQ(RptPanelCopper_AddRow(w_, "L1:TOP", values), 0);
    ASSERT_EQ(RptPanelCopper_SetTotals(w_, values), 0);
    TempDir dir;
    const std::string path = dir.file("panel.rpt");
    RptPanelCopper_Save(w_, path.c_str());
    const std::string text = Test_ReadFile(path);
    EXPECT_NE(text.find("L1:TOP                       1.00         0.20         3.00         0.40         4.60\n"),
              std::string::npos)
        << text;
    // The panel report writes "Totals" without a colon, where the CAM report has "Totals:".
    EXPECT_NE(text.find("Totals                       1.00         0.20         3.00         0.40         4.60\n"),
              std::string::npos)
        << text;
}

TEST_F(RptCopper, EmptyStoreWarnsAndShowsNothing)
{
    RptCopper_Begin(w_, 0, 0, "sq in");
    // Begin alone leaves the store without rows, so Open returns 0 after a single warning. With
    // rows it returns 1 once the preview has closed.
    EXPECT_EQ(RptCopper_Open(w_), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no copper areas"), std::string::npos);
}

// The preview's Close empties the store; with 15 rows its largest top row is 1.
TEST_F(RptCopper, PreviewEmptiesTheStoreOnClose)
{
    RptCopper_Begin(w_, 0, 1, "sq in");
    // Fifteen rows are one more than the 14 that fit in the window, so the preview can scroll by
    // one row.
    for (int i = 0; i < 15; ++i)
        RptCopper_AddRow(w_, ("L" + std::to_string(i + 1)).c_str(), "1", "2", "3");
    const int preview = UiResponder_AnswerDialog("REPORT_COPAREA_DLG");
    UiResponder_Press(preview, 1007);
    EXPECT_EQ(RptCopper_Open(w_), 1);
    // The store is looked at after Open has returned, when the preview is already closed.
    EXPECT_TRUE(RptCopper_Store(w_, false)->rows.empty());
}

} // namespace
