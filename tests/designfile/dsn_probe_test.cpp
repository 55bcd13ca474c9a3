// The look into a design file before a merge: the status header's extents and whether the file
// holds step-and-repeat data or panel images.
#include <gtest/gtest.h>

#include <cstring>

#include "designfile/dsn_probe.h"

namespace {

struct ProbeCase {
    const char* name;
    const char* text;
    int design;
    int panel;
    int extents; // 1: the box below was read
    int32_t box[4];
};

class ProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, ReadsHeaderAndSections)
{
    const ProbeCase& c = GetParam();
    DsnProbe probe;
    EXPECT_EQ(Dsn_ProbeBuffer(c.text, std::strlen(c.text), &probe), c.design);
    EXPECT_EQ(probe.hasPanelData, c.panel);
    EXPECT_EQ(probe.hasExtents, c.extents);
    if (c.extents) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(probe.extents[i], c.box[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProbeTest,
    testing::Values(
        ProbeCase {"plain", "*STATUSB\nDB_EXT -5 -6 100 200\n*END_STATUS\n*GRAPHIC\n", 1, 0, 1, {-5, -6, 100, 200}},
        ProbeCase {"crlf_panel", "*STATUSB\r\nDB_EXT 0 0 1 1\r\n*END_STATUS\r\n*STEP&REPEAT\r\n", 1, 1, 1, {0, 0, 1, 1}},
        ProbeCase {"panel_any_case", "*STATUSB\n*END_STATUS\n*begin_panel\n", 1, 1, 0, {}},
        // An extents line outside the status block, or with a number out of range, is no header.
        ProbeCase {"extents_after_status", "*STATUSB\n*END_STATUS\nDB_EXT 0 0 1 1\n", 1, 0, 0, {}},
        ProbeCase {"out_of_range", "*STATUSB\nDB_EXT 0 0 99999999999 1\n*END_STATUS\n", 1, 0, 0, {}},
        ProbeCase {"short_extents", "*STATUSB\nDB_EXT 0 0 1\n*END_STATUS\n", 1, 0, 0, {}},
        ProbeCase {"not_a_design", "hello\n*STEP&REPEAT\n", 0, 1, 0, {}},
        ProbeCase {"empty", "", 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeFile, MissingFileHasNothing)
{
    DsnProbe probe;
    EXPECT_EQ(Dsn_ProbeFile("/nonexistent/none.cam", &probe), 0);
    EXPECT_EQ(Dsn_HasPanelData("/nonexistent/none.cam"), 0);
    EXPECT_EQ(Dsn_ProbeBuffer(nullptr, 3, &probe), 0);
}

} // namespace
