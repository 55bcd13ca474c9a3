// The conversion driver's stage sequence and the console answers that stand in for the user.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tessel/cvt_console.h"
#include "tessel/cvt_convert.h"

namespace {

std::vector<int> g_ran;

int stageOk(CvtState&) { return g_ran.push_back(0), CVT_STAGE_OK; }
int stageFails(CvtState&) { return g_ran.push_back(1), Cvt_GeneralFailure(); }
int stageNoMemory(CvtState&) { return g_ran.push_back(2), Cvt_OutOfMemory("add layer map"); }
int stageExits(CvtState& c) { return g_ran.push_back(3), Cvt_CoreExit(c), CVT_STAGE_OK; }

struct StageRow {
    const char* what;
    std::vector<CvtStageRow> stages;
    int result;
    std::vector<int> ran;
};

TEST(TesselDriver, TheFirstFailingStageEndsTheSequence) {
    const StageRow rows[] = {
        {"all succeed", {{stageOk, nullptr}, {stageOk, nullptr}}, 0, {0, 0}},
        {"general failure", {{stageOk, nullptr}, {stageFails, nullptr}, {stageOk, nullptr}}, 1, {0, 1}},
        {"out of memory", {{stageNoMemory, nullptr}, {stageOk, nullptr}}, 2, {2}},
        // The core's exit would have ended the workstation: the design after it is not trusted.
        {"core exit", {{stageExits, nullptr}, {stageOk, nullptr}}, 1, {3}},
    };
    for (const StageRow& row : rows) {
        CvtFrame f;
        CvtState c{f};
        g_ran.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Cvt_RunStages(c, row.stages.data(), static_cast<int>(row.stages.size())), row.result) << row.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_ran, row.ran) << row.what;
        if (row.result == 2) {
            EXPECT_EQ(err, "add layer map Program ran out of memory\n");
        } else if (row.result == 1 && row.ran.back() == 1) {
            EXPECT_EQ(err, "Program processing general failure\n");
        }
    }
}

TEST(TesselDriver, TheStagesRunInTheirOrderWithTheirProgressLines) {
    int count = 0;
    const CvtStageRow* stages = Cvt_Stages(&count);
    ASSERT_EQ(count, 10);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(stages[i].progress ? stages[i].progress : "-");
    EXPECT_EQ(lines, (std::vector<std::string>{"-", "Getting Fonts\n", "Getting Comps\n", "Getting Nets\n",
                                               "Getting Texts\n", "Getting Copper Shapes\n",
                                               "Getting Copper Hatches\n", "Getting Annotations\n", "-", "-"}));
}

TEST(TesselConsole, QuestionsGetFixedAnswers) {
    EXPECT_EQ(Cvt_AskYesNo(), 0) << "neither Yes nor No";
    EXPECT_NE(Cvt_AskOkCancel(), 0) << "0 would read as OK";
    EXPECT_EQ(Cvt_StartupDefault(0), 10);
    EXPECT_EQ(Cvt_StartupDefault(3), 100);
}

TEST(TesselConsole, ShapeNamesAndTheirCodes) {
    const struct {
        const char* name;
        int code;
    } rows[] = {{"ROUND", 1}, {"round", 1}, {"[None]", 0}, {"Undefined", 10}, {"Oblong", 9},
                {"Roundish", 6}, {"", 6}, {nullptr, 6}};
    for (const auto& row : rows) EXPECT_EQ(Cvt_BaseShapeByName(row.name), row.code) << (row.name ? row.name : "null");
    EXPECT_STREQ(Cvt_ShapeName(0), "[None]");
    EXPECT_STREQ(Cvt_ShapeName(10), "Undefined");
    EXPECT_STREQ(Cvt_ShapeName(11), "");
    EXPECT_STREQ(Cvt_ShapeName(-1), "");
    EXPECT_STREQ(Cvt_ShapeCatalogueText(11), "");
}

TEST(TesselConsole, TheViewStaysInsideTheWorld) {
    const struct {
        int32_t halfWidth, x, stored;
    } rows[] = {
        {1000, 714999500, 714999000}, {1000, 714998999, 714998999}, {1000, 714999000, 714999000},
        {1000, -714999500, -714999000}, {1000, -714999001, -714999000}, {0, 715000000, 715000000},
    };
    for (const auto& row : rows) {
        CvtView v;
        Cvt_ViewSetWorldSize(v, 2.0 * row.halfWidth, 2.0 * row.halfWidth);
        Cvt_ViewSetCentre(v, row.x, 0);
        EXPECT_EQ(v.centreX, row.stored) << row.x;
    }
    CvtView v;
    Cvt_ViewSetWorldSize(v, -10.5, 3.49);
    EXPECT_EQ(v.width, 11);
    EXPECT_EQ(v.height, 3);
    Cvt_ViewSetWorldSize(v, 1.43e9, 5);
    EXPECT_EQ(v.width, 11) << "too large: the size stays";
    Cvt_ViewSetWorldSize(v, 1.42e9, 5);
    EXPECT_EQ(v.width, 1420000000);
}

TEST(TesselConsole, PercentLinesOnlyAboveZero) {
    CvtFrame f;
    char* bytes = nullptr;
    size_t length = 0;
    f.progress = open_memstream(&bytes, &length);
    EXPECT_EQ(Cvt_ShowPercent(f, 0), 1);
    EXPECT_EQ(Cvt_ShowPercent(f, -5), 1);
    fflush(f.progress);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Cvt_ShowPercent(f, 100), 1);
    fclose(f.progress);
    const std::string text(bytes, length);
    free(bytes);
    EXPECT_NE(text.find(" >>                            \r"), std::string::npos) << text;
    EXPECT_NE(text.find(" >> process 100 percent done\r"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

} // namespace
