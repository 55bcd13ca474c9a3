// The tests of the modules whose shapes are built from items (custom apertures, thermals, copper
// shapes) find the analysis module's geometry in the apertures' services table, as the program
// does after its start-up. It is filled again before every test, since some tests put the whole
// table back to its defaults.
#include <gtest/gtest.h>

#include "analysis/ana_ap_geom.h"

namespace {

class ApGeometryListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { Ana_RegisterApertureGeometry(); }
};

[[maybe_unused]] const bool g_listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApGeometryListener);
    return true;
}();

} // namespace
