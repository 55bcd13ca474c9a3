/*
 * Dumps the fixture's design twice: the text must report no broken link, contain a polygon and
 * stay the same.
 */
#include "design_test_fixture.h"

#include "model/design_data.h"

namespace {

TEST_F(DesignTest, FixtureHoldsConsistentRecordsAndFreesThemAll)
{
    std::string text = dump();
    EXPECT_EQ(text.find("bad"), std::string::npos) << text;
    EXPECT_NE(text.find("POLYGON"), std::string::npos);
    EXPECT_EQ(dump(), text) << "the dump reads the design without changing it";
}

} // namespace
