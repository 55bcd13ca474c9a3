// The drill map: the rows of a tool mapping in the design's unit, the saved text, the printout's
// pages with the units heading on each continuation page, and the dialog the NC import opens.
#include <gtest/gtest.h>

#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "ncdata/nc_services.h"
#include "platform/ui/ui_msgbox.h"
#include "reports/rpt_drillmap.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

class RptDrillMap : public RptDesignTest {
protected:
    // T1 went to tool 1 of 20 mil, T2 to tool 5 of 31.25 mil (its id was taken).
    const std::vector<NcDrillMapRow> rows_ = {{1, 1, 254000}, {2, 5, 396875}};
};

TEST_F(RptDrillMap, SavedTextInTheDesignsUnit)
{
    DrillMapReport r;
    Rpt_BuildDrillMap(w_, rows_, "/boards/top.drl", &r);
    TempDir dir;
    const std::string path = dir.file("map.rpt");
    ASSERT_EQ(Rpt_SaveDrillMap(w_, r, path.c_str()), 1);
    EXPECT_EQ(Test_ReadFile(path), "Drill Map Report\n"
                                   "\n"
                                   "Drill File: /boards/top.drl\n" +
                                       dateLine() +
                                       "\n"
                                       "Tool #    Size (mil)          New Tool #\n"
                                       "T01       20                  T01\n"
                                       "T02       31.25               T05\n");
    w_->settings->unit = 1;
    w_->settings->precision = 1000;
    Rpt_BuildDrillMap(w_, {{4, 4, 400000}, {5, 5, 5000000}}, "/boards/top.drl", &r);
    EXPECT_EQ(r.rows[0].size, "0.8") << "millimetres, trailing zeros trimmed";
    EXPECT_EQ(r.rows[1].size, "10") << "and a bare point";
    // A 0.4 mm drill in mils: rounded to three decimals at the least, not all seven.
    w_->settings->unit = 0;
    w_->settings->precision = 10;
    Rpt_BuildDrillMap(w_, {{1, 1, 200000}, {2, 2, 396875}}, "/boards/top.drl", &r);
    EXPECT_EQ(r.rows[0].size, "15.748");
    EXPECT_EQ(r.rows[1].size, "31.25");
    w_->settings->precision = 100000;
    Rpt_BuildDrillMap(w_, {{1, 1, 200000}}, "/boards/top.drl", &r);
    EXPECT_EQ(r.rows[0].size, "15.74803") << "a finer precision gives more";
    w_->settings->unit = 1;
    w_->settings->precision = 1000;
    EXPECT_EQ(Rpt_DrillMapUnits(w_), "Tool #    Size (mm)           New Tool #");
    Rpt_BuildDrillMap(w_, rows_, "/boards/top.drl", &r);
    EXPECT_EQ(r.window.maxTop, 2) << "the largest top row is the row count";
}

TEST_F(RptDrillMap, PagesRepeatTheUnitsHeading)
{
    std::vector<NcDrillMapRow> many;
    for (int i = 1; i <= 12; ++i)
        many.push_back({i, i, 254000});
    DrillMapReport r;
    Rpt_BuildDrillMap(w_, many, "top.drl", &r);
    const auto pages = Rpt_DrillMapPages(w_, r, 8);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 8u) << "title, file, date, empty line, units and three rows";
    EXPECT_EQ(pages[0][3], "");
    EXPECT_EQ(pages[0][7].substr(0, 3), "T03");
    EXPECT_EQ(pages[1].size(), 8u);
    EXPECT_EQ(pages[1][0], Rpt_DrillMapUnits(w_));
    EXPECT_EQ(pages[1][1].substr(0, 3), "T04");
    EXPECT_EQ(pages[2].size(), 3u) << "the units heading and the last two rows";
    EXPECT_EQ(pages[2][2].substr(0, 3), "T12");
    EXPECT_EQ(Rpt_DrillMapPages(w_, r, 5).size(), 4u) << "a first page filled by its headings sends every row on";
}

// The import's service opens the dialog: Save asks for a file and writes it directly, Enter
// closes the dialog as Close does.
TEST_F(RptDrillMap, ImportOpensTheDialogThatSavesAndClosesOnEnter)
{
    Rpt_RegisterDrillMap();
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    const int preview = UiResponder_AnswerDialog("REPORT_DRILLMAP_DLG");
    UiResponder_Press(preview, 1292);
    UiResponder_Press(preview, kIdOk);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    Nc_Services().showDrillMap(w_, rows_, "/boards/top.drl");
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "Enter ended the dialog: no default button was needed";
    EXPECT_NE(Test_ReadFile(path).find("T02       31.25               T05\n"), std::string::npos);
    const int closed = UiResponder_AnswerDialog("REPORT_DRILLMAP_DLG");
    UiResponder_Press(closed, 1991);
    EXPECT_EQ(RptDrill_Open(w_, rows_, "top.drl"), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "Close ended the dialog";
    EXPECT_EQ(RptDrill_Open(w_, {}, "top.drl"), 0) << "nothing for an empty mapping";
    Nc_Services().showDrillMap = nullptr;
}

} // namespace
