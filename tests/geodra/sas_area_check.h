#pragma once
// Checks of a boolean result's form, independent of the calculator: every polygon closed, outlines
// counter-clockwise, voids clockwise right after their outline and inside it, and no two edges of
// the whole result crossing (touching corners are allowed). "" when sound, else what is wrong.
#include <string>
#include <vector>

#include "geodra/sas/sas_seg.h"

std::string SasCheckResult(const std::vector<SasGeom>& result);
