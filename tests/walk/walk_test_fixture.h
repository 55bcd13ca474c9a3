#pragma once
// The test fixture of the walkers and extents: the panel fixture design, the catalogue, and the
// check that every byte of design memory is given back at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/layer.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"
#include "support/panel_fixture.h"
#include "support/test_paths.h"

class WalkTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        dataBefore_ = Mem_DataTotal();
        PanelFixture_Build(&f_);
        w_ = f_.w;
    }
    void TearDown() override
    {
        PanelFixture_Destroy(&f_);
        Mem_FailAllocationAfter(0);
        Msg_CloseCatalog();
        EXPECT_EQ(Mem_DataTotal(), dataBefore_) << "design memory left allocated or freed twice";
    }

    PanelFixture f_;
    Workspace* w_ = nullptr;
    int dataBefore_ = 0;
};

// "x,y aperture" of every position of a pad walk started by `first`.
template <class First>
std::vector<std::string> padPositions(Workspace* w, Layer* layer, First first)
{
    std::vector<std::string> out;
    PadWalk* k = nullptr;
    PadHit hit{};
    for (int r = first(w, layer, &k, &hit); r == kWalkFound; r = Walk_PadNext(w, k, &hit))
        out.push_back(std::to_string(hit.x) + "," + std::to_string(hit.y) + " " + std::to_string(hit.aperture));
    return out;
}
