// GAP aperture files and aperture records: the versions read, the version 3 file written and read
// back, and the result codes of bad files.
#include <cstdio>
#include <string>

#include "apertures/ap_services.h"
#include "apertures/aplist_gap.h"
#include "apertures/aplist_read.h"
#include "apertures/aplist_test_env.h"
#include "apertures/dcode_ops.h"
#include "apertures/internal/aplist_scan.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "model/capdef.h"

namespace {

TEST_F(ApListTest, Version3ReadsRecordsInTheFileUnitAndReplacesTheTable)
{
    Dcode_DefineAt(table, 30, 1, 12700, 0, 0.0, nullptr, nullptr);
    ASSERT_EQ(Gap_ReadFile(f.w, Data("gap_v3_inches.gap").c_str()), kGapRead) << lastWarning;
    EXPECT_EQ(Row(10), "1 127000 127000");
    EXPECT_EQ(Row(11), "3 254000 381000");
    EXPECT_FALSE(Dcode_IsDefined(table, 30)) << "versions 2 and 3 replace the table";
}

TEST_F(ApListTest, Version1SizesFollowThePhotoplotUnit)
{
    f.w->settings->machineUnit[0] = 0;
    Dcode_DefineAt(table, 30, 1, 12700, 0, 0.0, nullptr, nullptr);
    ASSERT_EQ(Gap_ReadFile(f.w, Data("gap_v1_sizes.gap").c_str()), kGapRead);
    EXPECT_EQ(Row(11), "1 127000 127000") << "a round's Y columns are replaced by X";
    EXPECT_EQ(Row(12), "1 381000 381000") << "a donut with Y 0 is a round";
    EXPECT_EQ(Row(13), "3 254000 508000");
    EXPECT_EQ(Row(14), "-");
    EXPECT_TRUE(Dcode_IsDefined(table, 30)) << "version 1 adds to the table";
    f.w->settings->machineUnit[0] = 1;
    ASSERT_EQ(Gap_ReadFile(f.w, Data("gap_v1_sizes.gap").c_str()), kGapRead);
    EXPECT_EQ(Row(11), "1 250000 250000");
}

// The fault: an unknown shape word was passed on as type code 10 and read as a bullet.
TEST_F(ApListTest, Version1UnknownShapeWordsAreSkippedWithOneWarning)
{
    ASSERT_EQ(Gap_ReadFile(f.w, Data("gap_v1_unknown_shape.gap").c_str()), kGapRead);
    EXPECT_EQ(Row(10), "1 127000 127000");
    EXPECT_EQ(Row(11), "-");
    EXPECT_EQ(Row(12), "2 254000 254000");
    EXPECT_EQ(Row(13), "-");
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(lastWarning.find("BLOB"), std::string::npos) << lastWarning;
}

TEST_F(ApListTest, Version1MissingMacrosWarnOncePerFile)
{
    ASSERT_EQ(Gap_ReadFile(f.w, Data("gap_v1_missing_macro.gap").c_str()), kGapRead);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Row(10), "-");
    EXPECT_EQ(Row(12), "1 127000 127000");
}

TEST_F(ApListTest, BadFilesGiveTheirResultCodes)
{
    EXPECT_EQ(Gap_ReadFile(f.w, Data("gap_v2_bad_dcode.gap").c_str()), kGapBadDcode);
    EXPECT_EQ(Row(10), "1 127000 127000") << "records before the bad D-code stay";
    EXPECT_EQ(Row(11), "2 254000 254000");
    EXPECT_EQ(Row(12), "-");
    EXPECT_EQ(Gap_ReadFile(f.w, Data("gap_not_gap.gap").c_str()), kGapBadFile);
    EXPECT_EQ(Gap_ReadFile(f.w, Data("no_such.gap").c_str()), kGapNoFile);
    EXPECT_EQ(Gap_ReadText(f.w, "GAPFile Version 1\nD5 ROUND 10 0.254 10 0.254\n", ""), kGapBadDcode);
    EXPECT_EQ(Gap_ReadText(f.w, "GAPFile Version 7\n", ""), kGapBadFile);
}

TEST_F(ApListTest, RecordsThatFailAreReportedAndKeepTheEntry)
{
    Dcode_DefineAt(table, 1, 2, 12700, 0, 0.0, nullptr, nullptr);
    ApLineReader lines("10  Round d:5\n11  Round dd:3\n12  Round d:-4\n*END_APERTURES\n");
    EXPECT_EQ(Ap_ReadRecords(f.w, &lines, 0), 1);
    EXPECT_EQ(Row(10), "1 63500 63500");
    EXPECT_EQ(Row(11), "2 12700 12700") << "a record that fails keeps the entry's aperture";
    EXPECT_EQ(warnings, 2);
    std::string end;
    ASSERT_TRUE(lines.Next(&end, 100));
    EXPECT_EQ(end, "*END_APERTURES") << "the end keyword is left for the section reader";
}

TEST_F(ApListTest, VersionAndUnitsAreDetected)
{
    EXPECT_EQ(Gap_ReadVersion("! x\nGAPFile Version 3.0 notice\n"), 3);
    EXPECT_EQ(Gap_ReadVersion("GAPConv 2.7 Version 2.7"), 2);
    EXPECT_EQ(Gap_ReadVersion("Version 3.0 only"), -1);
    EXPECT_EQ(Gap_ReadVersion("gapfile version 1"), 1);
    const char* units[] = {"Units: Mills", "Units: Millimeters", "Units: Inches", "Units: DataBase", "Units: mills",
                           "no unit line"};
    const int expected[] = {0, 1, 2, 3, 3, 3};
    for (int i = 0; i < 6; ++i) {
        ApLineReader lines(units[i]);
        EXPECT_EQ(Gap_ReadUnits(&lines), expected[i]) << units[i];
    }
}

class GapRoundTripTest : public ApListTest, public ::testing::WithParamInterface<int> {};

// Written in the workspace unit, read back: the same entries, the same sizes.
TEST_P(GapRoundTripTest, WriteThenReadGivesTheSameTable)
{
    f.w->settings->unit = GetParam();
    f.w->settings->precision = 10000; // every size below is a whole number of 1/10,000 of each unit
    Dcode_DefineAt(table, 0, 1, 127000, 0, 0.0, nullptr, nullptr);
    Dcode_DefineAt(table, 1, 3, 254000, 381000, 0.0, nullptr, nullptr);
    Dcode_DefineAt(table, 2, 7, 508000, 254000, 0.0, nullptr, nullptr);
    Dcode_DefineAt(table, 3, 5, 635000, 381000, 0.0, nullptr, nullptr);
    Dcode_DefineAt(table, 40, 9, 254000, 127000, 90.0, nullptr, nullptr);
    Dcode_DefineAt(table, 9989, 8, 762000, 0, 0.0, nullptr, nullptr);
    std::string before[7];
    const int32_t numbers[7] = {10, 11, 12, 13, Dcode_IndexToNumber(40), 9999, 14};
    for (int i = 0; i < 7; ++i)
        before[i] = Row(numbers[i]);
    const std::string path = ::testing::TempDir() + "aplist_round_trip.gap";
    ASSERT_TRUE(Gap_WriteFile(f.w, path.c_str()));
    Dcode_Clear(table);
    ASSERT_EQ(Gap_ReadFile(f.w, path.c_str()), kGapRead);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Row(numbers[i]), before[i]) << "D" << numbers[i];
    EXPECT_EQ(Dcode_GetAperture(table, 40)->GetRotation(), 90.0);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Units, GapRoundTripTest, ::testing::Values(0, 1, 2, 3));

TEST_F(ApListTest, SaveAndReadOperationsRunFromMacros)
{
    Dcode_DefineAt(table, 2, 2, 254000, 0, 0.0, nullptr, nullptr);
    const std::string path = ::testing::TempDir() + "aplist_op.gap";
    EXPECT_EQ(Cmd_RunOp(f.w, 10054, 0, 0, 0, 0, 0, path.c_str()), 1);
    Dcode_Clear(table);
    EXPECT_EQ(Cmd_RunOp(f.w, 10028, 0, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(Row(12), "2 254000 254000");
    EXPECT_EQ(f.w->remembered[0].kind, 0);
    std::remove(path.c_str());
}

TEST_F(ApListTest, WriteRefusesToDropCustomDefinitionsWithoutTheLibraryWriter)
{
    ASSERT_FALSE(Ap_Services().writeCapLibrary.provided());
    Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), "PAD");
    std::string out;
    EXPECT_FALSE(Gap_WriteText(f.w, &out));
    EXPECT_EQ(warnings, 1);
}

} // namespace
