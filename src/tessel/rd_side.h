#pragma once
// The side codes the accessors answer and take (a pad stack's, a component's, a test point's).
#include <cstdint>

enum RdSide : int32_t { RD_SIDE_NONE = 12000, RD_SIDE_BOTTOM, RD_SIDE_TOP };
