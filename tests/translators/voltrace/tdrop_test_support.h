// What the teardrop builders' tests share.
#pragma once

#include "translators/voltrace/vtr_import.h"

// Twice the signed area of the triangle o a b: positive when b lies left of o to a.
inline double TdropTest_Turn(VtrPoint o, VtrPoint a, VtrPoint b)
{
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}
