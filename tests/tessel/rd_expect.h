#pragma once
// Expectations on the placed points and boxes the query accessors answer.
#include <gtest/gtest.h>

#include <cstdint>

#include "tessel/rd_xfm_types.h"

inline void RdTest_ExpectPoint(RdPoint p, int32_t x, int32_t y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

inline void RdTest_ExpectBox(const RdBox& b, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    EXPECT_EQ(b.xmin, xmin);
    EXPECT_EQ(b.ymin, ymin);
    EXPECT_EQ(b.xmax, xmax);
    EXPECT_EQ(b.ymax, ymax);
}
