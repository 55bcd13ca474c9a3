// The design header and file information of the query interface: the writing program, the job,
// the time stamp, the design's type, paper and zones, its objects and datasets.
#include <gtest/gtest.h>

#include <string>

#include "pi_design.h"
#include "tessel/rd_design_info.h"
#include "tessel/sem_attr.h"

namespace {

// --- design header and file information ----------------------------------------------------

TEST(PiDesignInfo, FileInformationOfTheMinimalDesign) {
    PiDesign d(PiTest_Minimal());
    // The status starts at -1, so the 0 expected further down shows that a getter wrote it.
    int32_t s = -1;
    EXPECT_STREQ(RdDesign_GetJobFile(d.r, &s), "minimal.vlx");
    EXPECT_STREQ(RdDesign_GetJobName(d.r, &s), "minimal");
    EXPECT_STREQ(RdDesign_GetJobDesc(d.r, &s), "the smallest design the schema allows");
    EXPECT_EQ(s, 0);
    // A missing PROGNAME is not an error: the three texts fall back to "unknown" and the type to
    // 69000.
    EXPECT_STREQ(RdDesign_GetProgName(d.r, &s), "unknown") << "no PROGNAME";
    EXPECT_STREQ(RdDesign_GetProgIssue(d.r, &s), "unknown");
    EXPECT_STREQ(RdDesign_GetProgOwner(d.r, &s), "unknown");
    EXPECT_EQ(RdDesign_GetProgType(d.r, &s), 69000);
    const int32_t stamp[] = {2026, 12, 31, 23, 59, 58};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(RdDesign_GetTimestampField(d.r, f, &s), stamp[f]) << f;
    // The text form is built from five of the six fields; the 58 seconds do not appear in it.
    EXPECT_STREQ(RdDesign_GetTimestampText(d.r, &s), Util_FormatDate(2026, 12, 31, 23, 59).c_str());
    // Seconds since the Unix epoch in UTC: 20819 days of 86400 seconds make 1798761600, and two
    // seconds less is 23:59:58, in step with the fields above.
    EXPECT_EQ(RdDesign_GetCreateTime(d.r, &s), 1798761598);
    EXPECT_EQ(RdDesign_GetElapsedTime(d.r, &s), 0);
    EXPECT_EQ(RdDesign_GetChangeCount(d.r, &s), 0);
}

TEST(PiDesignInfo, DesignInformationPaperAndZones) {
    // The sign of a zone count is not part of the count: with -6 put in, both axes answer 6, and
    // the difference shows in their directions, 66001 and 66002.
    PiDesign d(Tessel_Replaced(PiTest_Minimal(), "(HZONE 8 ZONE_NUM)", "(HZONE -6 ZONE_NUM)"));
    ASSERT_EQ(d.status, 0);
    int32_t s = -1;
    EXPECT_EQ(RdDesign_IsStandalone(d.r, &s), 1) << "no DESIGNINFO";
    EXPECT_EQ(RdDesign_IsSubcircuit(d.r, &s), 0);
    EXPECT_EQ(RdDesign_IsSubassembly(d.r, &s), 0);
    EXPECT_EQ(RdDesign_GetDesignIssue(d.r, &s), 1);
    EXPECT_EQ(RdDesign_GetInterfaceIssue(d.r, &s), 1);
    EXPECT_EQ(RdDesign_IsInterfaceFixed(d.r, &s), 0);
    EXPECT_STREQ(RdDesign_GetPaperName(d.r, &s), "A3 sheet");
    const RdBox box = RdDesign_GetPaperBox(d.r, &s);
    // An A3 sheet is 420 by 297 mm, so the box is in thousandths of a millimetre.
    EXPECT_EQ(box.xmax, 420000);
    EXPECT_EQ(box.ymax, 297000);
    EXPECT_EQ(RdDesign_GetDesignOrigin(d.r, &s).x, 10000);
    EXPECT_FLOAT_EQ(RdDesign_GetPaperScale(d.r, &s), 1.0f);
    EXPECT_EQ(RdDesign_GetZoneCount(d.r, 1, &s), 6);
    EXPECT_EQ(RdDesign_GetZoneDirection(d.r, 1, &s), 66001);
    EXPECT_EQ(RdDesign_GetZoneCount(d.r, 0, &s), 6);
    EXPECT_EQ(RdDesign_GetZoneDirection(d.r, 0, &s), 66002);
    EXPECT_EQ(RdDesign_GetZoneLabel(d.r, 0, &s), 37001);
    EXPECT_EQ(RdDesign_GetZoneLabel(d.r, 1, &s), 37002);
    EXPECT_EQ(RdDesign_GetStyleSize(d.r, &s), 0);
    // The status checked next belongs to this call, because a getter that succeeds writes 0 over
    // an older status.
    EXPECT_EQ(RdDesign_GetErrorHeight(d.r, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
}

TEST(PiDesignInfo, LongTextsAreCutToTheirBuffers) {
    // Both texts are longer than what is kept: 100 characters are cut to 79 and 20 to 14, without
    // an error when the design is read.
    const std::string job(100, 'j'), paper(20, 'p');
    std::string text = Tessel_Replaced(PiTest_Minimal(), "(JOBNAME \"minimal\")", "(JOBNAME \"" + job + "\")");
    text = Tessel_Replaced(text, "(NAME \"A3 sheet\")", "(NAME \"" + paper + "\")");
    PiDesign d(text);
    int32_t s = -1;
    EXPECT_EQ(std::string(RdDesign_GetJobName(d.r, &s)), job.substr(0, 79));
    EXPECT_EQ(std::string(RdDesign_GetPaperName(d.r, &s)), paper.substr(0, 14));
}

TEST(PiDesignInfo, ObjectsDatasetsAndNoDesign) {
    PiDesign d(Tessel_Replaced(PiTest_Minimal(), "(DATASET)", "(DATASET PAD_EVAL)"));
    int32_t s = -1;
    ObjectRef* tech = RdDesign_GetTechnology(d.r, &s);
    EXPECT_EQ(*tech, (ObjectRef{0, d.design(), d.r.query.state.technology, 0}));
    // Absent dimension parameters give a cleared reference, object 0 and ADDR_NO_INDEX, with
    // status 0, so a caller has to test the object and not the status.
    ObjectRef* dim = RdDesign_GetDimParams(d.r, &s);
    EXPECT_EQ(dim->object, 0u);
    EXPECT_EQ(dim->index, ADDR_NO_INDEX);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdDesign_HasDataset(d.r, 23002, &s), 1);
    EXPECT_EQ(RdDesign_HasDataset(d.r, 23001, &s), 0);
    EXPECT_EQ(RdDesign_HasDataset(d.r, 23010, &s), 0);
    EXPECT_EQ(s, 0);
    int32_t closed = 0;
    // The destructor of PiDesign closes the reader a second time, so closing must tolerate a
    // reader that is already closed.
    Pi_Close(d.r, &closed);
    EXPECT_STREQ(RdDesign_GetJobName(d.r, &s), "");
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(RdDesign_HasDataset(d.r, 23002, &s), 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_NE(RdDesign_GetTechnology(d.r, &s), nullptr) << "a cleared slot, never null";
    // Without a design the program type is the same 69000 as for a file that has no PROGNAME.
    EXPECT_EQ(RdDesign_GetProgType(d.r, &s), 69000);
}

} // namespace

namespace {

TEST(PiDesignInfo, TheWritingProgramIsNamedAndCut) {
    const std::string name(300, 'n');
    // The searched text includes the parenthesis that closes the enclosing form; the replacement
    // puts it back after PROGNAME, which keeps the new form inside and the text balanced.
    PiDesign d(Tessel_Replaced(PiTest_Minimal(), "(VORLAXTIME 1798761598))",
                               "(VORLAXTIME 1798761598)\n    (PROGNAME \"" + name + "\" (PROGISSUE \"2.1\") (PROGTYPE BETA)))"));
    ASSERT_EQ(d.status, 0);
    int32_t s = -1;
    EXPECT_EQ(std::string(RdDesign_GetProgName(d.r, &s)), name.substr(0, 255));
    EXPECT_STREQ(RdDesign_GetProgIssue(d.r, &s), "2.1");
    // PROGOWNER is left out while its neighbours are given, so the fallback works per field.
    EXPECT_STREQ(RdDesign_GetProgOwner(d.r, &s), "unknown");
    EXPECT_EQ(RdDesign_GetProgType(d.r, &s), 69001);
    EXPECT_EQ(RdDesign_GetVorlaxTime(d.r, &s), 1798761598);
}

} // namespace

