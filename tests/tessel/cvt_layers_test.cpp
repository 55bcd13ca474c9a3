// The layer stage's rules over small stacks, and the value conversions every stage shares.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/layer.h"
#include "model/net.h"
#include "pi_design.h"
#include "support/design_fixture.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_layers.h"
#include "tessel/tessel_core_fixture.h"

namespace {

class TesselLayers : public testing::Test {
protected:
    void SetUp() override { TesselCore_SetUp(&f_); }
    void TearDown() override {
        int32_t s = 0;
        Pi_Close(frame_.reader, &s);
        TesselCore_TearDown(&f_);
    }
    // The stack's layers (name, usage, optional plane signal) in a minimal design, mapped.
    std::vector<int32_t> map(const std::vector<std::pair<const char*, const char*>>& layers, int* appended) {
        std::string stack = "(LAYERSTACK";
        int id = 1;
        for (const auto& [usage, extra] : layers)
            stack += "\n (LAYER L" + std::to_string(id) + " (NAME \"layer " + std::to_string(id) + "\") (ID " +
                     std::to_string(id) + ") (LAYERDESC (LAYERUSAGE " + usage + ") (ALLOWS)" + extra + "))", ++id;
        text_ = Tessel_Replaced(PiTest_Minimal(), "(LAYERSTACK)", stack + ")");
        text_ = Tessel_Replaced(text_, "(SIGNALLIST)", "(SIGNALLIST (SIGNAL GND (NAME \"ground\")))");
        int32_t s = 0;
        Pi_Init(frame_.reader, &s);
        FILE* in = fmemopen(text_.data(), text_.size(), "rb");
        Pi_SetInput(frame_.reader, in);
        Pi_OpenDesign(frame_.reader, 0, 0, &s);
        fclose(in);
        EXPECT_EQ(s, 0);
        CvtState c{frame_};
        c.w = f_.w;
        const int before = Layer_Count(Layer_CurrentList(f_.w));
        EXPECT_EQ(Cvt_MapLayers(c), CVT_STAGE_OK);
        *appended = Layer_Count(Layer_CurrentList(f_.w)) - before;
        std::vector<int32_t> types;
        for (const CadxLayerMapEntry& e : c.layerMap.entries) types.push_back(e.layer->type);
        nets_.clear();
        for (const CadxLayerMapEntry& e : c.layerMap.entries) nets_.push_back(e.net ? e.net->name : "");
        assembly_ = c.assemblyLayer;
        return types;
    }
    FixtureDesign f_;
    CvtFrame frame_;
    std::string text_;
    std::vector<std::string> nets_;
    int32_t assembly_ = -1;
};

struct StackRow {
    const char* what;
    std::vector<std::pair<const char*, const char*>> layers;
    std::vector<int32_t> types;
};

TEST_F(TesselLayers, UsagesBecomeLayerTypesInStackOrder) {
    const StackRow rows[] = {
        {"one electrical layer", {{"ELECTRICAL", ""}}, {0}},
        {"two", {{"ELECTRICAL", ""}, {"ELECTRICAL", ""}}, {0, 3}},
        {"three", {{"ELECTRICAL", ""}, {"ELECTRICAL", ""}, {"ELECTRICAL", ""}}, {0, 1, 3}},
        {"three silkscreens", {{"SILKSCREEN", ""}, {"SILKSCREEN", ""}, {"SILKSCREEN", ""}}, {7, 4, 8}},
        {"resists, planes, drawings",
         {{"TOP_RESIST", ""}, {"BOTTOM_RESIST", ""}, {"SPLIT_PLANE", ""}, {"ASSY_DWG", ""}, {"DRILL_DWG", ""}},
         {11, 12, 2, 4, 4}},
    };
    for (const StackRow& row : rows) {
        int appended = 0;
        EXPECT_EQ(map(row.layers, &appended), row.types) << row.what;
    }
}

TEST_F(TesselLayers, MissingSilkscreensAreAppendedAndAPlaneNamesItsNet) {
    int appended = 0;
    map({{"ELECTRICAL", ""}, {"POWER_PLANE", " (PPSIGNAL \"ground\")"}, {"ASSY_DWG", ""}}, &appended);
    EXPECT_EQ(appended, 2) << "both sides' silkscreens";
    EXPECT_EQ(nets_, (std::vector<std::string>{"", "ground", ""}));
    EXPECT_EQ(assembly_, 2) << "the assembly drawing's Trazel layer";
    map({{"SILKSCREEN", ""}}, &appended);
    EXPECT_EQ(appended, 1) << "the other side's silkscreen";
}

TEST(TesselValues, CorrinValuesScaleByFiveWithinTheRange) {
    const std::pair<int32_t, int32_t> rows[] = {{0, 0},           {1, 5},          {-7, -35},
                                                {143000000, 715000000}, {143000001, 715000000},
                                                {-143000000, -715000000}, {-143000001, -715000000}};
    for (const auto& [in, out] : rows) EXPECT_EQ(Cvt_ToTrazel(in), out) << in;
    CvtFrame f;
    CvtState c{f};
    c.unitOffsetOn = true;
    c.unitOffsetX = 100;
    c.unitOffsetY = -100;
    const GeomPoint p = Cvt_PointToTrazel(c, 150, 0);
    EXPECT_EQ(p.x, 250);
    EXPECT_EQ(p.y, 500);
    const GeomPoint far = Cvt_PointToTrazel(c, INT32_MIN, INT32_MAX);
    EXPECT_EQ(far.x, -715000000) << "no wrap past the range";
    EXPECT_EQ(far.y, 715000000);
    c.unitOffsetOn = false;
    EXPECT_EQ(Cvt_PointToTrazel(c, 150, 0).x, 750);
}

} // namespace
