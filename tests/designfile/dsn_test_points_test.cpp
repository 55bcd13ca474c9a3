// The test points of a net in the design file: the TFTESTPTS sub-section against its golden, a
// byte-identical round trip, the older *TEST_POINTS form, and bad sub-sections that must leave the
// open design as it was.
#include <string>

#include "designfile/dsn_test_fixture.h"
#include "model/net.h"
#include "model/test_point.h"

namespace {

class DsnTestPoints : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        // Every field of the record set, with values that tell the fields apart.
        TestPoint t = Tp_New(-127000, 254000);
        t.objX = -127001;
        t.objY = 254002;
        t.probeId = 7;
        t.probedSide = kTpSideBottom;
        t.side = kTpSideThrough;
        t.aperture = 12;
        t.objCode = kTpObjVia;
        t.endPoint = 1;
        t.owner = f_.gnd;
        Tp_AddUnique(w_, f_.gnd->testPoints, t);
    }
    // The GND net's sub-section, from TFTESTPTS to END_TFTESTPTS and its line end.
    static std::string block(const std::string& text)
    {
        const size_t net = text.find("*NET GND");
        const size_t a = text.find("TFTESTPTS", net);
        const size_t b = text.find("END_TFTESTPTS\n", a);
        return a == std::string::npos || b == std::string::npos ? "missing" : text.substr(a, b + 14 - a);
    }
    // The design text with the GND net's sub-section replaced.
    std::string withBlock(const std::string& replacement)
    {
        std::string text = save();
        const std::string old = block(text);
        text.replace(text.find(old, text.find("*NET GND")), old.size(), replacement);
        return text;
    }
};

TEST_F(DsnTestPoints, SubSectionEqualsItsGoldenAndRoundTripsByteIdentical)
{
    // The first save's rectangle reads back as a line (the reader's rule): the second save and the
    // third are the ones to be byte-identical.
    const std::string first = save();
    EXPECT_EQ(block(first), DsnTest_ReadData("test_points_golden.txt"));
    ASSERT_EQ(read(first).result, 1);
    const std::string second = save();
    EXPECT_EQ(block(second), block(first));
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
}

TEST_F(DsnTestPoints, OlderSubSectionGivesUnprobedPointsOfUnknownObjects)
{
    const std::string text = withBlock("*TEST_POINTS\nTEST_POINT 100 -200 9 1 3\nSTRAY 5\n"
                                       "TEST_POINT2 300 400 9 2 -1 8 8\nTEST_POINT 100 -200 9 1 4\n"
                                       "*END_TEST_POINTS\n");
    ASSERT_EQ(read(text).result, 1);
    std::string got;
    for (const TestPoint* p = Tp_First(Net_FindByName(w_, "GND")->testPoints); p; p = p->next)
        got += std::to_string(p->id) + ":" + std::to_string(p->x) + "," + std::to_string(p->y) + " obj " +
               std::to_string(p->objX) + "," + std::to_string(p->objY) + " side " + std::to_string(p->side) + " ap " +
               std::to_string(p->aperture) + " probe " + std::to_string(p->probeId) + "/" +
               std::to_string(p->probedSide) + " code " + std::to_string(p->objCode) + " end " +
               std::to_string(p->endPoint) + "\n";
    EXPECT_EQ(got, "1:100,-200 obj 100,-200 side 1 ap 3 probe 0/3 code 5 end 0\n"
                   "2:300,400 obj 300,400 side 2 ap -1 probe 0/3 code 5 end 0\n")
        << "a second point of the same object and side is dropped";
}

// Hostile sub-sections: the read fails with the line at fault and the open design stays.
struct BadBlock {
    const char* what;
    const char* text;
};

class DsnBadTestPoints : public DsnTestPoints, public testing::WithParamInterface<BadBlock> {};

TEST_P(DsnBadTestPoints, ReadFailsAndLeavesTheDesign)
{
    const std::string text = withBlock(GetParam().text);
    const std::string before = Dump_Design(w_);
    DsnReadResult r = read(text);
    EXPECT_NE(r.result, 1) << GetParam().what;
    EXPECT_GT(r.line, 0) << GetParam().what;
    EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DsnBadTestPoints,
    testing::Values(BadBlock {"a location of one number", "TFTESTPTS\nTFTESTPT\nLOC 5 END_TFTESTPT\nEND_TFTESTPTS\n"},
                    BadBlock {"a number past 32 bits", "TFTESTPTS\nTFTESTPT\nID 4294967296\nEND_TFTESTPT\nEND_TFTESTPTS\n"},
                    BadBlock {"a word for a number", "TFTESTPTS\nTFTESTPT\nSide top\nEND_TFTESTPT\nEND_TFTESTPTS\n"},
                    BadBlock {"an older line cut short", "*TEST_POINTS\nTEST_POINT2 1 2 3 4 5 6\n*END_TEST_POINTS\n"}));

} // namespace
