// GAP aperture files and aperture records: the versions read, the version 3 file written and read
// back, and the result codes of bad files.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "apertures/ap_services.h"
#include "apertures/aplist_gap.h"
#include "apertures/aplist_read.h"
#include "apertures/aplist_test_env.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_remap.h"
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

// The fault: a line naming D5 ended the read, and every D-code after it was lost.
TEST_F(ApListTest, LinesOfBadDcodesAreSkippedAndTheRestRead)
{
    GapBadDcodes bad;
    EXPECT_EQ(Gap_ReadFile(f.w, Data("gap_v2_bad_dcode.gap").c_str(), &bad), kGapBadDcode);
    EXPECT_EQ(Row(10), "1 127000 127000");
    EXPECT_EQ(Row(11), "2 254000 254000");
    EXPECT_EQ(Row(12), "1 381000 381000") << "the record after the bad D-code is read";
    EXPECT_EQ(bad.count, 1);
    EXPECT_EQ(bad.firstLine, 9);
    EXPECT_EQ(bad.firstDcode, 5);
    f.w->settings->machineUnit[0] = 0;
    GapBadDcodes v1;
    EXPECT_EQ(Gap_ReadFile(f.w, Data("gap_v1_bad_dcode.gap").c_str(), &v1), kGapBadDcode);
    EXPECT_EQ(Row(10), "1 127000 127000");
    EXPECT_EQ(Row(11), "2 254000 254000");
    EXPECT_EQ(Row(12), "1 381000 381000");
    EXPECT_EQ(v1.count, 2) << "D5 and D-5";
    EXPECT_EQ(v1.firstLine, 4);
    EXPECT_EQ(v1.firstDcode, 5);
}

// The fault: while a macro ran the list's errors were dropped; now they go to the box, which the
// responder answers and logs instead of showing.
TEST_F(ApListTest, ListErrorsAreReportedWhileAMacroRuns)
{
    f.w->command->busy = 1;
    EXPECT_EQ(Cmd_RunOp(f.w, 10192, 0, 0, 0, 0, 0, Data("gap_v1_bad_dcode.gap").c_str()), 0);
    f.w->command->busy = 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(lastWarning.find("(2 of them, the first D5 on line 4)"), std::string::npos) << lastWarning;
    EXPECT_NE(lastWarning.find("gap_v1_bad_dcode.gap"), std::string::npos) << lastWarning;
    EXPECT_EQ(Row(12), "1 381000 381000");
    warnings = 0;
    f.w->command->busy = 1;
    EXPECT_EQ(Cmd_RunOp(f.w, 10028, 0, 0, 0, 0, 0, Data("no_such.gap").c_str()), 0);
    f.w->command->busy = 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(lastWarning.find("no_such.gap"), std::string::npos) << lastWarning;
}

// The fault: a FIFO given as the list blocked the open for ever.
TEST_F(ApListTest, PipeOrDeviceIsAFileThatCannotBeOpened)
{
    const std::string fifo = ::testing::TempDir() + "aplist_fifo.gap";
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Gap_ReadFile(f.w, fifo.c_str()), kGapNoFile);
    EXPECT_EQ(Gap_ReadFile(f.w, "/dev/zero"), kGapNoFile);
    EXPECT_EQ(ApList_Read(f.w, 1, 0, fifo.c_str()), 3);
    std::remove(fifo.c_str());
}

TEST_F(ApListTest, BadFilesGiveTheirResultCodes)
{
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
    const int32_t numbers[7] = {10, 11, 12, 13, ApBase_DcodeIndexToNumber(40), 9999, 14};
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
    // A list that cannot be read fails the statement (it answered success before).
    EXPECT_EQ(Cmd_RunOp(f.w, 10028, 0, 0, 0, 0, 0, path.c_str()), 0);
    EXPECT_EQ(Cmd_RunOp(f.w, 10192, 0, 0, 0, 0, 0, path.c_str()), 0);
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

namespace {

std::string writeList(const char* name, const char* text)
{
    const std::string path = ::testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    std::fputs(text, f);
    std::fclose(f);
    return path;
}

} // namespace

// Read alone, a list is a load of its own: a D10 of the list that differs from the table's D10
// takes another entry, and the layers drawn with the table's D10 keep it.
TEST_F(ApListTest, AListReadAloneLeavesTheAperturesOfTheTableAlone)
{
    Dcode_DefineAt(Dcode_TableOf(f.w), 0, kApTypeRound, 127000, 0, 0.0, nullptr, nullptr);
    const std::string list = writeList("alone.gap", "GAPFile Version 1.0\nD10 SQUARE 80 2.032 80 2.032\n");
    Ap_ReadListFile(f.w, 0, list.c_str());
    const DcodeTable* after = Dcode_TableOf(f.w);
    EXPECT_FALSE(Dcode_IsRemapping(after));
    EXPECT_EQ(Row(10), "1 127000 127000") << "the table's D10 is kept";
    bool squareAdded = false;
    for (int32_t i = 1; i <= after->highestDefined; ++i)
        squareAdded = squareAdded || Dcode_GetType(after, i) == kApTypeSquare;
    EXPECT_TRUE(squareAdded) << "the list's D10 took a free entry";
}

// Inside a load the list's D-codes map afresh; read again for an RS-274-D file, the design's list
// (the one read last) maps each of its D-codes to the entry it took.
TEST_F(ApListTest, TheDesignsListIsReadAgainIntoAResetRemap)
{
    Dcode_DefineAt(Dcode_TableOf(f.w), 0, kApTypeRound, 127000, 0, 0.0, nullptr, nullptr);
    Dcode_StartRemap(f.w);
    EXPECT_EQ(Ap_ReplayListRemap(f.w), 1) << "no list read yet";
    EXPECT_EQ(Dcode_MapIndex(Dcode_TableOf(f.w), 0), 0);
    Dcode_EndRemap(f.w);
    const std::string list = writeList("replay.gap", "GAPFile Version 1.0\nD10 SQUARE 80 2.032 80 2.032\n");
    Ap_ReadListFile(f.w, 0, list.c_str());
    Dcode_StartRemap(f.w);
    auto* loading = static_cast<DcodeRemapTable*>(Dcode_TableOf(f.w));
    loading->remap[0] = 0; // a mapping left from an earlier file of the load
    EXPECT_EQ(Ap_ReplayListRemap(f.w), 0);
    const int32_t square = Dcode_MapIndex(loading, 0);
    EXPECT_NE(square, 0);
    EXPECT_EQ(Dcode_GetType(loading, 0), kApTypeSquare) << "file D10 stands for the list's square";
    Dcode_EndRemap(f.w);
    f.w->remembered[0].kind = -1; // a template list is not read again
    Dcode_StartRemap(f.w);
    EXPECT_EQ(Ap_ReplayListRemap(f.w), 1);
    EXPECT_EQ(Dcode_MapIndex(Dcode_TableOf(f.w), 0), 0);
    Dcode_EndRemap(f.w);
}
