// The step-and-repeat image order.
#include "ncdata/nc_sr_order.h"

#include <cstdlib>

bool NcEd_SameBand(int32_t u, int32_t v) { return std::llabs(int64_t {u} - v) < 12700; }

bool NcEd_SrImageBefore(int32_t a, int32_t b, int32_t c, int32_t d, int32_t pattern)
{
    if (pattern < 0 || pattern > 7)
        return false;
    if (pattern <= 3) {
        // Columns by x: left to right (0, 1) or right to left (2, 3); down (0, 2) or up (1, 3).
        if (!NcEd_SameBand(a, c))
            return pattern <= 1 ? a < c : a > c;
        return pattern % 2 == 0 ? b >= d : b < d;
    }
    // Rows by y: top down (4, 5) or bottom up (6, 7); left to right (4, 6) or right to left (5, 7).
    if (!NcEd_SameBand(b, d))
        return pattern <= 5 ? b > d : b < d;
    return pattern % 2 == 0 ? a < c : a >= c;
}

std::vector<SrImageNode> NcEd_OrderSrNodes(const std::vector<SrImageNode>& nodes, int32_t pattern)
{
    std::vector<SrImageNode> out;
    out.reserve(nodes.size());
    for (const SrImageNode& n : nodes) {
        auto at = out.begin();
        while (at != out.end() && !NcEd_SrImageBefore(n.x, n.y, at->x, at->y, pattern))
            ++at;
        out.insert(at, n);
    }
    return out;
}
