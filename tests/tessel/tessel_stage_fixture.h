#pragma once
// A converter state over the fixture workspace with a design opened from text, its layers mapped
// and paired as the driver pairs them and its pad evaluation prepared: the ground of the tests of
// the stages that come after the layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layers/lmap.h"
#include "ncdata/nc_tool_table.h"
#include "support/design_fixture.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_layers.h"
#include "tessel/evalpad.h"
#include "tessel/tessel_core_fixture.h"

class TesselStageFixture : public testing::Test {
protected:
    void SetUp() override { TesselCore_SetUp(&f_); }
    void TearDown() override {
        if (c_) EvalPad_Free(*c_);
        NcTool_DeleteAllTables(f_.w);  // the drill tools' table; the workstation frees it with the design
        int32_t s = 0;
        Pi_Close(frame_.reader, &s);
        TesselCore_TearDown(&f_);
    }
    CvtState& openMapped(const std::string& text) {
        text_ = text;
        EXPECT_EQ(TesselCore_OpenDesign(frame_.reader, text_), 0);
        c_ = std::make_unique<CvtState>(frame_);
        c_->w = f_.w;
        EXPECT_EQ(Cvt_MapLayers(*c_), CVT_STAGE_OK);
        LMap_DefaultPairs(f_.w, 1);
        EvalPad_Init(*c_);
        return *c_;
    }
    // The Trazel layer made for the stack's layer of the id.
    Layer* layer(int32_t id) {
        const CadxLayerMapEntry* e = Cadx_LayerMapFind(&c_->layerMap, id);
        return e ? e->layer : nullptr;
    }
    FixtureDesign f_;
    CvtFrame frame_;
    std::string text_;
    std::unique_ptr<CvtState> c_;
};
