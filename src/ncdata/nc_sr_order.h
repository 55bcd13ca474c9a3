#pragma once
// The order in which the board's NC data runs over the step-and-repeat images of a panel: one of
// eight patterns of columns (by x) or rows (by y), as the Step and Repeat Image Order setting
// chooses. Images less than 1 mil apart share a column or row.
#include <cstdint>
#include <vector>

// One image with its key: its location minus the caller's offset.
struct SrImageNode {
    const void* image;
    int32_t x;
    int32_t y;
};

// Whether two coordinates lie in one column or row (less than 12,700 apart).
bool NcEd_SameBand(int32_t u, int32_t v);
// Whether an image keyed (a, b) goes before a node keyed (c, d) in the pattern (0 to 7); false
// for any other pattern, so that the images keep their list order.
bool NcEd_SrImageBefore(int32_t a, int32_t b, int32_t c, int32_t d, int32_t pattern);
// The nodes in writing order: each node, taken in the given order, goes before the first placed
// node it belongs before, else at the end.
std::vector<SrImageNode> NcEd_OrderSrNodes(const std::vector<SrImageNode>& nodes, int32_t pattern);
