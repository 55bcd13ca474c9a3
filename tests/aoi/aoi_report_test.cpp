// The job report of a real job file: its text equals the golden one, a job with missing layer
// numbers leaves them out, and the dialog saves and prints it headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_report.h"
#include "aoi/aoi_services.h"
#include "aoi_out_scene.h"
#include "dialogs/dlg_file.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/text_file.h"

namespace {

// Laid out as ctime writes it, line break included. A fixed date keeps the report text the same on
// every run.
constexpr char kDate[] = "Sat Jan  2 08:00:00 2027\n";

// Holds what the printing stub received; being static, it can be reached from a lambda without
// captures.
std::vector<std::string>& printed()
{
    static std::vector<std::string> lines;
    return lines;
}

class AoiReportTest : public AoiOutScene {
protected:
    void SetUp() override
    {
        AoiOutScene::SetUp();
        ASSERT_TRUE(AoiIni_Load(Test_DataPath("/aoi/camtek.ini"), &m));
        job = AoiJob_New();
        ASSERT_TRUE(AoiJobFile_ReadText(m, Test_ReadFile(Test_DataPath("/aoi/panel7.job")), "panel7.job", job));
    }
    void TearDown() override
    {
        // The fixture owns whatever job points to at the end, which after the swap in the dialog
        // test is the context's former job.
        delete job;
        UiResponder_Clear();
        AoiOutScene::TearDown();
    }
    AoiMachine m;
    AoiJob* job = nullptr;
};

TEST_F(AoiReportTest, ReportOfTheJobEqualsTheGolden)
{
    const std::string text = AoiRpt_Text(w, m, *job, kDate);
    const std::string path = Test_DataPath("/aoi/panel7_report.txt");
    // With the variable set, the golden file is rewritten from the current text, and the
    // comparison below then only reads it back. The temporary stream closes at the end of its
    // statement, so the file is complete by then.
    if (getenv("AOI_WRITE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, Test_ReadFile(path));
}

TEST_F(AoiReportTest, MissingLayerNumbersAreLeftOutAndAnEmptyLearnListKeepsItsHeader)
{
    // Head and tail must be different layers: one loses its valid number, the other its learn
    // list.
    ASSERT_GE(job->layers.count, 2);
    AoiLayerSetup* first = job->layers.head->data;
    // Moves the first layer above the layer count and leaves number 1 unused, so neither header
    // may appear.
    first->number = job->layerCount + 5;
    AoiList_Clear(&job->layers.tail->data->learn);
    const std::string text = AoiRpt_Text(w, m, *job, kDate);
    EXPECT_EQ(text.find("----------LAYER - 1----------"), std::string::npos);
    EXPECT_EQ(text.find("----------LAYER - " + std::to_string(first->number)), std::string::npos)
        << "only the numbers 1 to the layer count are reported";
    const std::string last = "----------LAYER - " + std::to_string(job->layers.tail->data->number) + "----------";
    const size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos);
    // Searched from the last layer's header on, so that another layer's learn section cannot
    // match. The blank line straight after the header shows that no rows follow.
    EXPECT_NE(text.find("------LEARN TYPE PARAMETERS------\n\n", at), std::string::npos);
}

TEST_F(AoiReportTest, PrintedLinesHaveNoBlankLinesAndTheirOwnLayerPairKey)
{
    const std::vector<std::string> lines = AoiRpt_PrintedLines(w, m, *job);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "----------LAYER - 1----------");
    // rfind with position 0 only tests the start of the line: 0 means that it begins with the
    // prefix.
    EXPECT_EQ(lines[1].rfind("Lay-up: ", 0), 0u) << "no Basic Setup line in the print";
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.rfind("layer pair:", 0), 0u);
    }
}

TEST_F(AoiReportTest, DialogSavesTheTextAndPrintsTheLines)
{
    AoiFlow* f = AoiFlow_Of(w);
    AoiCtx_End(&ctx);
    ASSERT_TRUE(AoiCtx_Begin(&f->ctx, m));
    // Hands the job that was read to the context, which the dialog reports on, and keeps the
    // context's own for TearDown to delete. Each of the two thus keeps exactly one owner.
    std::swap(f->ctx.job, job);
    Aoi_Services().printLines = [](Workspace*, const char*, const std::string& h1, const std::string&,
                                   const std::vector<std::string>& lines) {
        printed() = lines;
        // The first heading goes in front of the lines, hence the one extra entry expected below.
        printed().insert(printed().begin(), h1);
        return 1;
    };
    const std::string path = out.file("report.txt");
    // All presses are queued before the dialog opens and are played in this order; the file dialog
    // answered below is the one that Save brings up.
    const int a = UiResponder_AnswerDialog("report_layer");
    UiResponder_Press(a, kAoiReportPrint);
    UiResponder_Press(a, kAoiReportSave);
    UiResponder_Press(a, kAoiReportClose);
    const int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    EXPECT_EQ(AoiRpt_ShowDialog(w, nullptr), 1);
    const std::string text = Test_ReadFile(path);
    const std::string expected = AoiRpt_Text(w, m, *f->ctx.job, kDate);
    ASSERT_GT(text.size(), 80u);
    // The dialog stamps its own time while the expected text carries kDate, so both are cut at
    // their first line break from offset 60 on and compared from there.
    EXPECT_EQ(text.substr(text.find('\n', 60)), expected.substr(expected.find('\n', 60))) << "all but the date";
    ASSERT_FALSE(printed().empty());
    EXPECT_EQ(printed()[0], std::string("Project file name: ") + f->ctx.job->name);
    EXPECT_EQ(printed().size(), AoiRpt_PrintedLines(w, m, *f->ctx.job).size() + 1);
    Aoi_Services().printLines = nullptr;
    AoiCtx_End(&f->ctx);
}

} // namespace
