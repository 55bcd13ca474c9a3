// Parameter statements read into a design: the coordinate format, include files, the load
// transform and the image statements of older writers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "apertures/dcode_plain.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/steprpt.h"

namespace {

class GbrParamsTest : public GbrDesignTest {
protected:
    // The further places of the step-and-repeat images of the last flash read.
    std::vector<std::pair<int32_t, int32_t>> lastFlashCopies() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        NetNode* n = Node_LastLive(Node_DesignList(w));
        if (!n || Node_GetImage(n) <= 0)
            return out;
        int32_t dx, dy;
        for (const StepRptOffset* o = StepRpt_NextOffset(w, Node_GetImage(n), &dx, &dy, nullptr); o;
             o = StepRpt_NextOffset(w, Node_GetImage(n), &dx, &dy, o))
            out.push_back({dx, dy});
        return out;
    }
};

// "%FSAX24Y24*%" left the zero letter out: its "A" was taken for it, "X" for the mode letter and
// the digit counts were never read, so every coordinate was read in the previous format.
TEST_F(GbrParamsTest, FormatWithoutZeroLetterReadsItsDigitCounts)
{
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4); // the format before the file's own
    ASSERT_EQ(readFixture("fs_without_zero_letter.gbr"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 12700000,6350000"}));
}

struct FormatRow {
    const char* statement;
    const char* coordinates;
    GeomPoint expected; // internal units
};

TEST_F(GbrParamsTest, FormatLettersEachMayBeLeftOut)
{
    const FormatRow rows[] = {
        {"%FSLAX23Y23*%", "X1000Y500", {12700000, 6350000}},
        {"%FSAX23Y23*%", "X1000Y500", {12700000, 6350000}},
        {"%FSX23Y23*%", "X1000Y500", {12700000, 6350000}},
        {"%FSTX23Y23*%", "X01Y005", {12700000, 6350000}},
        {"%FSTAX23Y23*%", "X01Y005", {12700000, 6350000}},
    };
    for (const FormatRow& r : rows) {
        SCOPED_TRACE(r.statement);
        Fmt_SetZeros(w, kMachinePhotoplotter, kZerosTrailingOmitted);
        Fmt_SetDigits(w, kMachinePhotoplotter, 3, 5);
        const int before = static_cast<int>(objectsOn(layer).size());
        ASSERT_EQ(readText(std::string(r.statement) + "%MOIN*%%ADD10C,0.01*%D10*" + r.coordinates + "D03*M02*"),
                  kGbrReadOk);
        NetNode* n = Node_LastLive(Node_DesignList(w));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(static_cast<int>(objectsOn(layer).size()), before + 1);
        EXPECT_EQ(n->x, r.expected.x);
        EXPECT_EQ(n->y, r.expected.y);
    }
}

// An include statement's relative name was looked up in the working folder: the included file
// was not found unless the program happened to run in the folder of the file that named it.
TEST_F(GbrParamsTest, IncludedFileIsFoundInTheFolderOfTheFileThatNamesIt)
{
    ASSERT_EQ(readFixture("include_parent.gbr"), kGbrReadOk);
    EXPECT_FALSE(noticed(442, 1));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0", "FLASH ap1 img0 635000,0"}));
}

// The included file was read from the origin of the read: the image offset before the include
// statement moved the parent's data but not the included file's.
TEST_F(GbrParamsTest, ImageOffsetMovesTheIncludedFileToo)
{
    ASSERT_EQ(readFixture("image_offset_then_include.gbr"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 1397000,0", "FLASH ap1 img0 1905000,0"}));
}

// A folder named in an include statement opened and read as empty, without a word.
TEST_F(GbrParamsTest, IncludeOfAFolderIsReportedAndTheRestRead)
{
    const std::string folder = ::testing::TempDir() + "gbr_include.d";
    ::mkdir(folder.c_str(), 0700);
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%IF" + folder + "*%D10*X100Y0D03*M02*"), kGbrReadOk);
    EXPECT_TRUE(noticed(442, 1));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0"}));
    ::rmdir(folder.c_str());
}

// A pipe named in an include statement was opened for reading and the read waited for a writer
// that never came: the import hung.
TEST_F(GbrParamsTest, IncludeOfAPipeIsReportedWithoutWaiting)
{
    const TempDir dir;
    const std::string pipe = dir.file("pipe.gbr");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%IF" + pipe + "*%D10*X100Y0D03*M02*"), kGbrReadOk);
    EXPECT_TRUE(noticed(442, 1));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0"}));
}

struct IncludeRow {
    const char* name; // as the statement names it; "@" stands for the job folder's path
    bool read;        // read, or refused as lying outside the job folder
};

// An include statement read any file it named: an absolute path anywhere, a name that climbs out
// with "..", or a link pointing out of the folder. Only files in the including file's folder tree
// are read; the others are reported and the including file goes on.
TEST_F(GbrParamsTest, IncludeIsReadOnlyFromTheIncludingFilesFolderTree)
{
    const TempDir base;
    const std::string job = base.file("job");
    ASSERT_EQ(::mkdir(job.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((job + "/sub").c_str(), 0700), 0);
    const std::string flash500 = "%FSLAX24Y24*%%MOIN*%%ADD11C,0.02*%D11*X500Y0D03*M02*";
    for (const std::string& path : {job + "/sub/part.gbr", base.file("outside.gbr")}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(flash500.c_str(), f);
        std::fclose(f);
    }
    ASSERT_EQ(::symlink("../outside.gbr", (job + "/link.gbr").c_str()), 0);
    const IncludeRow rows[] = {
        {"sub/part.gbr", true},
        {"@/sub/part.gbr", true},
        {"sub/../sub/part.gbr", true},
        {"../outside.gbr", false},
        {"@/../outside.gbr", false},
        {"link.gbr", false},
    };
    for (const IncludeRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string name = row.name;
        if (name[0] == '@')
            name = job + name.substr(1);
        const std::string main = job + "/main.gbr";
        FILE* f = std::fopen(main.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%%FSLAX24Y24*%%%%MOIN*%%%%ADD10C,0.01*%%%%IF%s*%%D10*X100Y0D03*M02*", name.c_str());
        std::fclose(f);
        Gbr_EmptyLayer(w, layer);
        ASSERT_EQ(Gbr_ReadFile(w, main.c_str(), -1, 0, 0, 0, nullptr), kGbrReadOk);
        EXPECT_EQ(noticed(kGbrOwnModule, kNoticeIncludeOutside), !row.read);
        EXPECT_EQ(objectsOn(layer).size(), row.read ? 2u : 1u);
    }
}

// The path drawn before a load scale was still pending when the scaled aperture became current,
// so the whole path was drawn with it.
TEST_F(GbrParamsTest, LoadScaleLeavesTheDrawsBeforeItAsTheyWere)
{
    ASSERT_EQ(readFixture("load_scale_after_draw.gbr"), kGbrReadOk);
    std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 2u) << ::testing::PrintToString(objects);
    EXPECT_EQ(objects[0], "ap0 tag0 LINE 0,0 1270000,0");
    int32_t scaled = -1;
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer && Vtx_First(it->line.vertices)->x == 1270000)
            scaled = it->aperture;
    ASSERT_GE(scaled, 0);
    EXPECT_EQ(objects[1], "ap" + std::to_string(scaled) + " tag0 LINE 1270000,0 2540000,0");
    EXPECT_EQ(Dcode_GetSizeX(table, scaled), 2 * Dcode_GetSizeX(table, dcodeIndex(10)));
}

// A statement of the image's A and B axes that gave the B part alone was reported as malformed and
// skipped.
TEST_F(GbrParamsTest, ImageOffsetAndScaleInBAloneApply)
{
    ASSERT_EQ(readFixture("image_offset_b_only.gbr"), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 12));
    // (0.1, 0.1) inch: the offset of 0.5 inch added to y, then y scaled by 2 (as with OF).
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 1270000,15240000"}));
}

// A mirror in A alone was kept as an output mark of the layer that no picture showed: the data
// stayed unmirrored. A later statement without a mirror did not end it either.
TEST_F(GbrParamsTest, MirrorInAMirrorsTheDataUntilAStatementEndsIt)
{
    ASSERT_EQ(readFixture("mirror_a_then_none.gbr"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{
                                    "FLASH ap0 img0 -1270000,0",
                                    "FLASH ap0 img0 2540000,0",
                                    // counter-clockwise from (-0.01, 0) to (0, 0.01) turns clockwise
                                    "ap0 tag0 ARC c0,0 r127000 s0,127000 e-127000,0",
                                }));
}

// A rotation statement was skipped: the data after it stayed where they were and unturned.
TEST_F(GbrParamsTest, RotationStatementTurnsTheDataAndTheAperturesAfterIt)
{
    ASSERT_EQ(readFixture("rotate_statement.gbr"), kGbrReadOk);
    std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 3u) << ::testing::PrintToString(objects);
    // (0.1, 0) inch turned by 30 degrees is (0.0866025, 0.05); (0, 0.1) is (-0.05, 0.0866025).
    EXPECT_EQ(objects[0].substr(0, 10), "FLASH ap0 ");
    EXPECT_EQ(objects[0].substr(objects[0].rfind(' ')), " 1270000,0");
    EXPECT_EQ(objects[1].substr(objects[1].rfind(' ')), " 1099852,635000");
    EXPECT_EQ(objects[2].substr(objects[2].find("LINE")), "LINE 0,0 -635000,1099852");
    NetNode* turned = Node_LastLive(Node_DesignList(w));
    ASSERT_NE(turned, nullptr);
    EXPECT_DOUBLE_EQ(Dcode_GetAperture(table, turned->aperture)->GetRotation(), 30.0);
    EXPECT_EQ(Dcode_GetAperture(table, dcodeIndex(10))->GetRotation(), 0.0);
}

// The steps of a step and repeat were taken as written whatever the image statements said: the
// copies of data turned by a rotation statement, or mirrored in B, lay where the unturned,
// unmirrored data would have repeated.
TEST_F(GbrParamsTest, StepAndRepeatStepsAreTurnedByTheRotationStatement)
{
    ASSERT_EQ(readFixture("sr_under_rotation.gbr"), kGbrReadOk);
    EXPECT_EQ(lastFlashCopies(), (std::vector<std::pair<int32_t, int32_t>>{{0, 12700000}}));
}

struct StepRow {
    const char* statements;
    std::pair<int32_t, int32_t> copy; // the second image's offset, internal units
};

TEST_F(GbrParamsTest, StepAndRepeatStepsFollowTheImageMirrorAndScale)
{
    const StepRow rows[] = {
        {"", {12700000, 6350000}},
        {"%MIA1*%", {-12700000, 6350000}},
        {"%MIA0B1*%", {12700000, -6350000}},
        {"%MIA1B1*%", {-12700000, -6350000}},
        {"%SFA2B1*%", {25400000, 6350000}},
        {"%RO180*%", {-12700000, -6350000}},
    };
    for (const StepRow& r : rows) {
        SCOPED_TRACE(r.statements);
        ASSERT_EQ(readText(std::string("%FSLAX24Y24*%%MOIN*%") + r.statements +
                           "%ADD10C,0.05*%%SRX2Y2I1.0J0.5*%D10*X0Y0D03*%SR*%M02*"),
                  kGbrReadOk);
        std::vector<std::pair<int32_t, int32_t>> copies = lastFlashCopies();
        ASSERT_EQ(copies.size(), 3u);
        EXPECT_EQ(copies[2], r.copy);
    }
}

// An aperture whose size the conversion clamped to the edge of the design's range (252 inches;
// 300 inches of a rectangle's height) was kept with that size, and the design file would not open
// from its own save: such a D-code stays undefined, with a notice, and the others are kept.
TEST_F(GbrParamsTest, ApertureSizeBeyondTheRangeLeavesItsDcodeUndefined)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,252*%%ADD11R,0.1X300*%%ADD12C,0.01*%M02*"), kGbrReadOk);
    EXPECT_FALSE(Dcode_IsDefined(table, dcodeIndex(10)));
    EXPECT_FALSE(Dcode_IsDefined(table, dcodeIndex(11)));
    ASSERT_TRUE(Dcode_IsDefined(table, dcodeIndex(12)));
    EXPECT_EQ(Dcode_GetSizeX(table, dcodeIndex(12)), 127000);
    EXPECT_TRUE(noticed(kGbrOwnModule, 44));
}

// Copper texts: KiCad writes their strokes with an aperture whose aperture function is
// NonConductor, the same size as the tracks' own, and the attributes were passed over, so the
// checks could not tell a text from tracks. The lines and arcs of such an aperture are marked.
class GbrApertureFunctionTest : public GbrParamsTest {
protected:
    // The function of each item on the layer, in reading order: 'C' conductor, 'N' non-conductor.
    std::string functions() const
    {
        std::string out;
        for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
            if (i->layer == layer)
                out += i->function == kItemNonConductor ? 'N' : 'C';
        return out;
    }
};

struct FunctionRow {
    const char* between; // statements between the definitions of D11 and D12
    const char* expected; // the functions of the lines drawn with D10, D11, D12
};

TEST_F(GbrApertureFunctionTest, NonConductorApertureMarksItsLinesUntilTheAttributeEnds)
{
    const FunctionRow rows[] = {
        {"%TD*%", "CNC"},
        {"%TD.AperFunction*%", "CNC"},
        {"%TA.AperFunction,Conductor*%", "CNC"},
        {"%TD.N*%", "CNN"},
        {"%TO.N,GND*%", "CNN"},
        {"%TA.AperFunction,NonConductorX*%", "CNC"},
        {"%TA.AperFunctionX,Conductor*%", "CNN"},
    };
    for (const FunctionRow& r : rows) {
        SCOPED_TRACE(r.between);
        ASSERT_EQ(readText(std::string("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%TA.AperFunction,NonConductor*%"
                                       "%ADD11C,0.01*%") +
                           r.between +
                           "%ADD12C,0.01*%D10*X0Y0D02*X100Y0D01*D11*X0Y100D02*X100Y100D01*D12*X0Y200D02*X100Y200D01*"
                           "M02*"),
                  kGbrReadOk);
        const std::string all = functions(); // the rows read one after the other
        ASSERT_GE(all.size(), 3u);
        EXPECT_EQ(all.substr(all.size() - 3), r.expected);
    }
}

TEST_F(GbrApertureFunctionTest, ArcsAreMarkedAndARedefinitionEndsTheMarkAlsoWhenReadAhead)
{
    for (const GbrReadAheadUse use : {kGbrReadAheadNever, kGbrReadAheadAlways}) {
        SCOPED_TRACE(use);
        GbrRun run;
        run.readAhead = use;
        ASSERT_EQ(readTextIn(&run, "%FSLAX24Y24*%%MOIN*%%TA.AperFunction,NonConductor*%%ADD11C,0.01*%%TD*%"
                                   "D11*G75*X100Y0D02*G03*X0Y100I-100J0D01*G01*X0Y0D02*X100Y0D01*"
                                   "%ADD11C,0.01*%X0Y200D02*X100Y200D01*M02*"),
                  kGbrReadOk);
        const std::string all = functions(); // the reads one after the other
        ASSERT_GE(all.size(), 3u);
        EXPECT_EQ(all.substr(all.size() - 3), "NNC");
    }
}

} // namespace
