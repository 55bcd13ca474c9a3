// The analysis result reports: the results of a kind on layers and composites under each filter
// mode, deleted results left out, the exact saved text, and the first filter entry of the preview.
#include <gtest/gtest.h>

#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "reports/rpt_analysis.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// Coordinates are whole numbers with 12700000 units to the inch, which makes 500000 units a
// millimetre.
constexpr int32_t kErrInch = 12700000;

// The fixture stores three live slivers, one deleted sliver and one acid trap, so a report that
// mixes kinds or counts deleted results shows a wrong total.
class RptAnalysis : public RptDesignTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the layers and composites below are created in
        // its workspace w_.
        RptDesignTest::SetUp();
        LayerList* list = Layer_CurrentList(w_);
        // Layer numbers start at 0 here but at 1 in the report: number 0 prints as "L1:TOP" and
        // composite 0 as "C1: Composite_1".
        top_ = Layer_GetOrCreate(list, 0);
        Layer_SetName(top_, "TOP");
        bottom_ = Layer_GetOrCreate(list, 1);
        Layer_SetName(bottom_, "BOTTOM");
        Cmpst_GetOrCreate(w_->design->composites, 0);
        // The first value of ErrPlace is the number and the second tells a composite from a layer.
        // The results are stored as bottom, composite, top, so the report has to move the
        // composite behind both layers.
        add(kErrKindSlivers, ErrPlace{1, 0}, 1, 0);
        add(kErrKindSlivers, ErrPlace{0, 1}, 1, 0); // on composite C1
        add(kErrKindSlivers, ErrPlace{0, 0}, 1, 0);
        add(kErrKindSlivers, ErrPlace{0, 0}, 2, 1); // deleted
        add(kErrKindAcidTraps, ErrPlace{0, 0}, 1, 0);
    }
    void add(int kind, ErrPlace place, int32_t number, int32_t deleted)
    {
        AnalysisResult r;
        r.place = place, r.number = number, r.deleted = deleted;
        // The box is given as left, top, right, bottom with y growing upwards. It therefore prints
        // as lower left 1.0000:0.5000 and upper right 1.5000:2.0000.
        r.box = ErrBox{kErrInch, 2 * kErrInch, 3 * kErrInch / 2, kErrInch / 2};
        Err_StoreResultOfKind(w_, kind, r);
    }
    std::string saved(int mode, int32_t number)
    {
        TempDir dir;
        const std::string path = dir.file("slivers.rpt");
        // The save goes through the registered operation instead of a direct call, so the passing
        // of mode, number and path is tested as well.
        Cmd_RunOp(w_, 10598, mode, number, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
};

TEST_F(RptAnalysis, SavedTextLayersFirstThenComposites)
{
    EXPECT_EQ(saved(0, 0), "Sliver Report\nProject: board.cam\n" + dateLine() +
                               "\n"
                               "Location                       Id #      Lower Left (X:Y)       Upper Right (X:Y)\n"
                               "========                       ====      ================       =================\n"
                               "L2:BOTTOM                      1         1.0000:0.5000          1.5000:2.0000\n"
                               "L1:TOP                         1         1.0000:0.5000          1.5000:2.0000\n"
                               "C1: Composite_1                1         1.0000:0.5000          1.5000:2.0000\n"
                               "\n3 slivers\n");
    // Unit 1 switches to millimetres: 12700000 units become 25.40 and half of that 12.70. Mode 4
    // with number 0 limits the report to the top layer.
    w_->settings->unit = 1;
    EXPECT_NE(saved(4, 0).find("L1:TOP                         1         25.40:12.70            38.10:50.80\n"),
              std::string::npos)
        << "millimetres with 2 decimals";
}

TEST_F(RptAnalysis, FilterModes)
{
    // The number matters for modes 4 and 5, which pick a single layer or composite by its number
    // from 0. Mode 2 keeps layers that are not hidden and drops composites too; mode 6 selects
    // nothing.
    struct Row {
        int mode;
        int32_t number;
        bool bottomHidden;
        std::vector<std::string> locations;
    } rows[] = {
        {0, 0, false, {"L2:BOTTOM", "L1:TOP", "C1: Composite_1"}},
        {1, 0, false, {"L2:BOTTOM", "L1:TOP"}},
        {2, 0, true, {"L1:TOP"}},
        {3, 0, false, {"C1: Composite_1"}},
        {4, 1, false, {"L2:BOTTOM"}},
        {4, 0, false, {"L1:TOP"}}, // never the composite of the same number
        {5, 0, false, {"C1: Composite_1"}},
        {6, 0, false, {}},
    };
    for (const Row& row : rows) {
        // The state is set for every row, so the layer hidden for mode 2 is shown again for the
        // rows after it. It is set before the build, so both build and selection see it.
        Layer_SetState(bottom_, row.bottomHidden ? kLayerHidden : kLayerShown);
        AnalysisReport r;
        Rpt_BuildAnalysis(w_, kErrKindSlivers, &r);
        std::vector<std::string> got;
        for (const AnalysisReportEntry* e : Rpt_SelectAnalysis(w_, &r, row.mode, row.number))
            got.push_back(e->location);
        EXPECT_EQ(got, row.locations) << row.mode << " " << row.number;
    }
}

TEST_F(RptAnalysis, OtherKindsKeepTheirOwnResults)
{
    TempDir dir;
    const std::string path = dir.file("acid.rpt");
    Cmd_RunOp(w_, 10596, 0, 0, 0, 0, 0, path.c_str());
    const std::string text = Test_ReadFile(path);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the title.
    EXPECT_EQ(text.rfind("Acid Trap Report\n", 0), 0u);
    // The wording stays plural for a count of 1, and the slivers do not enter the count.
    EXPECT_NE(text.find("\n1 acid traps\n"), std::string::npos);
    EXPECT_EQ(Err_PanelKind(w_), kErrKindAcidTraps) << "the report's kind becomes the panel's";
}

// Info > Report > Slivers: with layer and composite results the first filter entry shows all,
// and Save runs the kind's save with it.
TEST_F(RptAnalysis, MenuCommandSavesAllFromThePreview)
{
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    // The answers are queued before the command is dispatched, because the dialogs run inside the
    // dispatch and take them from the queue.
    const int preview = UiResponder_AnswerDialog("REPORT_ATSLIV_DLG");
    UiResponder_Press(preview, 1001);
    UiResponder_Press(preview, 1003);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    w_->command->commandId = 539;
    Cmd_DispatchImmediate(w_, 0, 0);
    // Nothing left in the queue means that both the preview and the file chooser were really
    // shown.
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_NE(Test_ReadFile(path).find("\n3 slivers\n"), std::string::npos);
}

} // namespace
