// Test points and jumper types: a test point goes to its net's list once a place and side, with
// its side and object kind; one on a missing net or of another kind adds nothing; a jumper line of
// seven tokens has one pad stack for both ends, its labels are kept, and a label count past the
// lines does not read on into the next section.
#include <string>
#include <vector>

#include "model/net.h"
#include "model/test_point.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

class VtrTestPoints : public VtrTest {
protected:
    void SetUp() override
    {
        VtrTest::SetUp();
        if (HasFatalFailure())
            return;
        setUpLayers(kVtrV30, 4);
        net_ = Net_Create(f_.w, Net_DesignList(f_.w), "TPN");
    }
    int read(const std::string& section, std::string* log = nullptr)
    {
        VtrReader* r = reader(section + "*END*\n");
        Vtr_NextLine(r);
        testing::internal::CaptureStderr();
        const int code = Vtr_ClassifyCurrent(r);
        const int result = code == kVtrTestpoint ? Vtr_ReadTestPointSection(r) : Vtr_ReadJumperSection(r);
        const std::string text = testing::internal::GetCapturedStderr();
        if (log)
            *log = text;
        EXPECT_TRUE(result || Vtr_ClassifyCurrent(r) == kVtrEnd) << text;
        return result;
    }
    std::vector<std::vector<int32_t>> points()
    {
        std::vector<std::vector<int32_t>> out;
        for (TestPoint* p = Tp_First(Net_GetTestPoints(net_)); p; p = p->next)
            out.push_back({p->id, p->x / kMilUnits, p->y / kMilUnits, p->side, p->objCode, p->probedSide,
                           p->objX / kMilUnits, p->owner == net_});
        return out;
    }
    Net* net_ = nullptr;
};

TEST_F(VtrTestPoints, PinAndViaGoToTheirNetWithSideAndKind)
{
    ASSERT_EQ(read("*TESTPOINT*\nPIN 100 200 0 TPN U1.1\nVIA 300 400 1 TPN V1\nVIA 500 600 -1 TPN V1\n"), 0);
    const std::vector<std::vector<int32_t>> expected = {
        {1, 100, 200, kTpSideBottom, kTpObjThroughPin, kTpSideNone, 100, 1},
        {2, 300, 400, kTpSideTop, kTpObjVia, kTpSideNone, 300, 1},
        {3, 500, 600, kTpSideTop, kTpObjVia, kTpSideNone, 500, 1}};
    EXPECT_EQ(points(), expected);
}

TEST_F(VtrTestPoints, SamePlaceAndSideIsOneTestPointAnotherSideIsTwo)
{
    ASSERT_EQ(read("*TESTPOINT*\nPIN 100 200 1 TPN U1.1\nVIA 100 200 1 TPN V1\nPIN 100 200 0 TPN U1.1\n"), 0);
    EXPECT_EQ(points().size(), 2u);
}

TEST_F(VtrTestPoints, MissingNetAndOtherKindAddNothingAndReportNothing)
{
    std::string log;
    ASSERT_EQ(read("*TESTPOINT*\nPIN 100 200 1 NOSUCH U1.1\nPAD 100 200 1 TPN U1.1\n", &log), 0);
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

TEST_F(VtrTestPoints, RecordWithoutItsPinStopsTheImportNamingTheLine)
{
    std::string log;
    EXPECT_EQ(read("*TESTPOINT*\nPIN 100 200 1 TPN U1.1\nPIN 100 200 1 TPN\n", &log), 1);
    EXPECT_NE(log.find("line 3"), std::string::npos) << log;
    EXPECT_EQ(points().size(), 1u);
}

TEST_F(VtrTestPoints, JumperOfSevenTokensHasOnePadStackForBothEnds)
{
    ASSERT_EQ(read("*JUMPER*\nJ1 VD 100 500 10 0 JPAD\nJ2 W 0 1 1 0 P1 P2\n"), 0);
    const VtrJumperDef* j1 = Vtr_FindJumperDef(&imp_, "J1");
    const VtrJumperDef* j2 = Vtr_FindJumperDef(&imp_, "J2");
    ASSERT_NE(j1, nullptr);
    ASSERT_NE(j2, nullptr);
    EXPECT_EQ(j1->startPad, "JPAD");
    EXPECT_EQ(j1->endPad, "JPAD");
    EXPECT_TRUE(j1->via);
    EXPECT_TRUE(j1->display);
    EXPECT_EQ(j1->minLength, 100 * kMilUnits);
    EXPECT_EQ(j1->maxLength, 500 * kMilUnits);
    EXPECT_EQ(j2->endPad, "P2");
    EXPECT_FALSE(j2->via);
    EXPECT_FALSE(j2->display);
    const VtrJumperEntry* reg = Vtr_JumperRegFind(&imp_.regs, "J1");
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->words[0], 1);
    EXPECT_EQ(reg->via1, "JPAD");
}

TEST_F(VtrTestPoints, JumperLabelsAreKeptAndACountPastTheLinesStopsAtTheSection)
{
    ASSERT_EQ(read("*JUMPER*\nJ1 W 0 1 1 2 P1\nVALUE 10 20 90 1 50 8 N LEFT DOWN\nNAME 0 0 0 26 40 6 N CENTER UP\n"
                   "J2 W 0 1 1 5 P1\nVALUE 1 2 0 1 50 8 N LEFT DOWN\nJ3 W 0 1 1 -4 P1\n"),
              0);
    const VtrJumperDef* j1 = Vtr_FindJumperDef(&imp_, "J1");
    ASSERT_NE(j1, nullptr);
    ASSERT_EQ(j1->labels.size(), 2u);
    EXPECT_EQ(j1->labels[0].x, 10 * kMilUnits);
    EXPECT_EQ(j1->labels[1].layer, 26);
    // J2 asks for five labels; its one label line is read and the next jumper line is not a label.
    const VtrJumperDef* j2 = Vtr_FindJumperDef(&imp_, "J2");
    ASSERT_NE(j2, nullptr);
    EXPECT_EQ(j2->labels.size(), 1u);
    ASSERT_NE(Vtr_FindJumperDef(&imp_, "J3"), nullptr) << "a negative count reads no label";
}

} // namespace
