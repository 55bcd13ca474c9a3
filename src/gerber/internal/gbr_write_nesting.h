#pragma once
// The nesting of an RS-274-X layer's polygons: with the boxes ordered by area (smallest first),
// the parent of box i is the first box after it whose box overlaps its own (touching counts), or -1.
// Found through a grid over the boxes' extent, so a layer of many polygons side by side costs
// about one look per neighbour instead of one per polygon; the answer is the one a scan of every
// later box would give.
#include <vector>

#include "model/geom_types.h"

std::vector<int> Gbr_NestParents(const std::vector<Box>& boxesByArea);
