#pragma once
// What the thermal aperture tests add to the shape-test helpers: their fixture and sampling of a
// flash geometry.
#include <cmath>

#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_thermal.h"

namespace thermal_test {

class ApThermalTest : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// Solid when the point lies inside the fold of the flash geometry at the origin.
inline bool solidAt(const Aperture* ap, int32_t x, int32_t y)
{
    return Poly_PtInPolys(Ap_GetGeometry(ap), x, y) != 0;
}

inline bool solidAtPolar(const Aperture* ap, double radius, double degrees)
{
    double a = degrees * M_PI / 180.0;
    return solidAt(ap, static_cast<int32_t>(std::lround(radius * std::cos(a))),
                   static_cast<int32_t>(std::lround(radius * std::sin(a))));
}

} // namespace thermal_test
