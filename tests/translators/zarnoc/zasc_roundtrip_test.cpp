// The Zarnoc ASCII export in both flavours, read back: the layers, pad and via styles, parts,
// components, nets, planes and pours come back as they were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_roundtrip.h"

namespace {

class ZascRoundTrip : public CadBoardTest<testing::Test> {
protected:
    void TearDown() override
    {
        for (const std::string& p : written_)
            std::remove(p.c_str());
        CadBoardTest::TearDown();
    }
    std::string temp(const std::string& name)
    {
        written_.push_back(testing::TempDir() + name);
        return written_.back();
    }
    std::vector<std::string> written_;
};

std::string roundTripText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ZascRoundTrip, BothFlavoursReadBackTheSameBoard)
{
    for (int flavour : {1, 0}) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, Test_DataPath("/zarnoc/demo_board.pcb").c_str()), 1);
        testing::internal::GetCapturedStderr();
        const std::string before = ZascTest_Summary(f_.w, flavour == 1);
        const std::string path = temp("zasc_rt_" + std::to_string(flavour) + ".pcb");
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), flavour), 1) << testing::internal::GetCapturedStderr();
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        const std::string text = roundTripText(path);
        EXPECT_EQ(text.rfind(flavour ? "ZARNOC_ASCII\n" : "WENDRELPRO_ASCII\n", 0), 0u);
        EXPECT_EQ(text.find("(PLANEOBJ") != std::string::npos, flavour == 1);
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, path.c_str()), 1) << testing::internal::GetCapturedStderr();
        log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(ZascTest_Summary(f_.w, flavour == 1), before) << "flavour " << flavour;
        // What was read back is written and read back to the same board again: a component
        // that took a part of its own on the way (a mirrored one) does not stop a second export.
        // (WendrelPRO writes no plane polygons, so a second trip loses the plane layer's net.)
        if (flavour == 0)
            continue;
        const std::string again = temp("zasc_rt_again_" + std::to_string(flavour) + ".pcb");
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, again.c_str(), flavour), 1) << testing::internal::GetCapturedStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, again.c_str()), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ZascTest_Summary(f_.w, flavour == 1), before) << "flavour " << flavour << ", second time";
    }
}

} // namespace
