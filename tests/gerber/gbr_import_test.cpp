// The import driver, the pre-scan and its shifted second read, the import operation and its
// replay, the end-of-read tidying of polarity composites, and files as today's CAD tools write them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_usage.h"
#include "dispatch/mac_tokens.h"
#include "gerber/gbr_composite.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_subfile.h"
#include "gerber/imp_cam.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gbr_test_env.h"
#include "model/cmpst.h"
#include "model/units.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/test_paths.h"

namespace {

std::string dataPath(const char* name) { return Test_DataPath("/gerber/") + name; }

struct Counts {
    int flashes = 0, lines = 0, arcs = 0, polygons = 0;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os)
{
    *os << "{flashes " << c.flashes << ", lines " << c.lines << ", arcs " << c.arcs << ", polygons " << c.polygons
        << "}";
}

// Operations journaled while a test runs, as a recorder would write them.
struct RecordedOp {
    int32_t op, a[5];
    std::string text;
};
std::vector<RecordedOp> g_recorded;

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, const char* text)
{
    g_recorded.push_back({op, {a1, a2, a3, a4, a5}, text ? text : ""});
}

} // namespace

class GbrImportTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        GbrDesignTest::TearDown();
    }

    Counts countOn(const Layer* on) const
    {
        Counts c;
        for (const std::string& line : objectsOn(on)) {
            c.flashes += line.rfind("FLASH", 0) == 0;
            c.lines += line.find(" LINE") != std::string::npos;
            c.arcs += line.find(" ARC") != std::string::npos;
            c.polygons += line.find(" POLY") != std::string::npos;
        }
        return c;
    }
    int32_t freshLayerNumber() const { return Layer_MaxNumber(w->layers) + 1; }
    // Whether a box since the responder's last clear said that an object beyond the range was left out.
    static bool saidLeftOut()
    {
        const std::vector<std::string> boxes = UiResponder_Boxes();
        return std::any_of(boxes.begin(), boxes.end(), [](const std::string& b) {
            return b.find("beyond the range of the design; its object is left out") != std::string::npos;
        });
    }
    Composite* compositeHolding(const Layer* l) const
    {
        CompositeList* list = Cmpst_DesignList(w);
        for (Composite* c = list ? list->first : nullptr; c; c = c->next)
            if (Cmpst_IndexOfLayer(c, l) >= 0)
                return c;
        return nullptr;
    }
    void setDFormat()
    {
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
        Fmt_SetZeros(w, kMachinePhotoplotter, kZerosLeadingOmitted);
        Fmt_SetMode(w, kMachinePhotoplotter, 0);
    }
    // Each text in both zero modes of the D format, traced by its number and mode; the check is
    // told whether trailing zeros are left out. A fatal failure ends the walk.
    template <class Check>
    void forEachTextInBothZeroModes(const std::vector<std::string>& texts, Check check)
    {
        for (int32_t zeros : {kZerosLeadingOmitted, kZerosTrailingOmitted}) {
            setDFormat();
            Fmt_SetZeros(w, kMachinePhotoplotter, zeros);
            for (size_t i = 0; i < texts.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "text " << i << ", zeros " << zeros);
                check(texts[i], i, zeros == kZerosTrailingOmitted);
                if (HasFatalFailure())
                    return;
            }
        }
    }
    // The tool list an RS-274-D file comes with, defined from code.
    void defineToolList()
    {
        ASSERT_GE(Dcode_DefineAtOp(w, 10, kApTypeRound, 127000, 127000, 0, nullptr), 0);  // 10 mil
        ASSERT_GE(Dcode_DefineAtOp(w, 11, kApTypeSquare, 254000, 254000, 0, nullptr), 0); // 20 mil
        ASSERT_GE(Dcode_DefineAtOp(w, 12, kApTypeRound, 63500, 63500, 0, nullptr), 0);    // 5 mil
    }
};

// The fit of a 2.4 inch format: the file range is -562,992 to 562,992.
struct FitCase {
    int64_t lo, hi;
    int result;
    int32_t offset;
};

// The fit of X extents alone: its result, and its shift when it fits (Y, without coordinates,
// gets none).
void expectFit(const Workspace* w, const FitCase& c)
{
    GbrScanRecord r;
    Imp_ScanRecordInit(&r);
    r.minX = c.lo;
    r.maxX = c.hi;
    int32_t offset[2] = {-1, -1};
    EXPECT_EQ(Gbr_PreScanFit(w, &r, offset), c.result) << c.lo << ".." << c.hi;
    if (c.result == 0) {
        EXPECT_EQ(offset[0], c.offset) << c.lo << ".." << c.hi;
        EXPECT_EQ(offset[1], 0);
    }
}

TEST_F(GbrImportTest, PreScanFitShiftsToTheMinimumOrTheCentreOrRefuses)
{
    setDFormat();
    EXPECT_EQ(Gbr_InternalToFile(w, kUnitsLimit, kMachinePhotoplotter), 562992);
    EXPECT_EQ(Gbr_InternalToFile(w, -kUnitsLimit, kMachinePhotoplotter), -562992);
    const FitCase cases[] = {
        {10000, 40000, 0, 10000},      // the span fits above 0: shift to the minimum
        {0, 800000, 0, 400000},        // fits only across 0: shift to the centre
        {-700000, 700000, 1, 0},       // wider than the whole range
        {-700001, 700000, 1, 0},       // likewise; the centre rounds toward zero
        {-100000, 400000, 0, -100000}, // a span below the upper limit keeps its minimum
        {-100000, 600000, 0, 250000},  // a wider one is centred
    };
    for (const FitCase& c : cases)
        expectFit(w, c);
}

TEST_F(GbrImportTest, InternalToFileRoundsHalfAwayFromZeroInBothUnits)
{
    setDFormat();
    EXPECT_EQ(Gbr_InternalToFile(w, 12700000, kMachinePhotoplotter), 10000); // one inch
    EXPECT_EQ(Gbr_InternalToFile(w, -635, kMachinePhotoplotter), -1);        // -0.5 file unit
    Fmt_SetUnits(w, kMachinePhotoplotter, 1);
    Fmt_SetDigits(w, kMachinePhotoplotter, 3, 3);
    EXPECT_EQ(Gbr_InternalToFile(w, 500000, kMachinePhotoplotter), 1000); // one millimetre
}

TEST_F(GbrImportTest, ScanPadsTrailingZeroCoordinatesAndSkipsComments)
{
    setDFormat();
    GbrScanRecord r;
    Imp_ScanRecordInit(&r);
    r.trailingZeros = true;
    const std::string block = "X15Y-2D03";
    Gbr_ScanBlockWords(w, block.c_str(), static_cast<int>(block.size()), &r);
    const std::string comment = "G04 X999999Y999999";
    Gbr_ScanBlockWords(w, comment.c_str(), static_cast<int>(comment.size()), &r);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.minX, 150000);
    EXPECT_EQ(r.minY, -200000);
}

// Eighteen-digit words summed in incremental mode overflowed the pre-scan's 64-bit sums, and the
// span of two such extents overflowed its subtraction (the sanitizer build traps both); a shift
// beyond the 32-bit range was cut to 32 bits and taken as a fit.
TEST_F(GbrImportTest, PreScanOfHugeCoordinatesRefusesInsteadOfOverflowing)
{
    setDFormat();
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Fmt_SetMode(w, kMachinePhotoplotter, mode);
        std::string text = "X999999999999999999Y-999999999999999999D02*X-999999999999999999Y1D01*";
        for (int i = 0; i < 40; ++i)
            text += "X999999999999999999Y999999999999999999D01*";
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        int32_t offset[2] = {0, 0};
        EXPECT_EQ(Gbr_PreScanSource(w, f, offset), kGbrPreScanFails);
        GbrFile_Close(f);
    }
    const FitCase cases[] = {
        {INT64_MIN, INT64_MAX, 1, 0},
        {INT64_MAX - 10, INT64_MAX, 1, 0},      // a small span far beyond any 32-bit shift
        {-5000000000LL, -4999990000LL, 1, 0},   // likewise below
        {2147483000LL, 2147483600LL, 0, 2147483000},
    };
    Fmt_SetMode(w, kMachinePhotoplotter, 0);
    for (const FitCase& c : cases)
        expectFit(w, c);
}

// The pre-scan decides its kept characters and their case itself: lower-case words count as
// upper-case ones, and blanks, control and non-ASCII bytes inside a word are left out of it.
TEST_F(GbrImportTest, PreScanReadsLowerCaseWordsAndSkipsBlanksAndForeignBytes)
{
    setDFormat();
    struct Case {
        std::string text;
        int32_t x, y;
    };
    const Case cases[] = {
        {"X10000Y20000D02*X20000Y30000D01*", 10000, 20000},
        {"x10000y20000d02*x20000y30000d01*", 10000, 20000},
        {"X1 00\t00Y2\r\n0000D02*X20000Y30000D01*", 10000, 20000},
        {"X1\x81" "00\xff" "00Y20\x01" "000D02*X20000Y30000D01*", 10000, 20000},
        {"%FSLAX24Y24*%x-10000Y20000D02*X20000y30000D01*", -10000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GbrFile* f = GbrFile_FromMemory(c.text.data(), c.text.size());
        int32_t offset[2] = {0, 0};
        EXPECT_EQ(Gbr_PreScanSource(w, f, offset), kGbrPreScanFits);
        EXPECT_EQ(offset[0], c.x);
        EXPECT_EQ(offset[1], c.y);
        GbrFile_Close(f);
    }
}

// In incremental mode the extents are those of the running sums of each axis: the shift is the
// least sum, not the least word.
TEST_F(GbrImportTest, PreScanOfIncrementalDataFitsTheRunningSums)
{
    setDFormat();
    const std::string text = "X100Y50000D02*X50Y-100000D01*X-20D01*";
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Fmt_SetMode(w, kMachinePhotoplotter, mode);
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        int32_t offset[2] = {0, 0};
        EXPECT_EQ(Gbr_PreScanSource(w, f, offset), kGbrPreScanFits);
        EXPECT_EQ(offset[0], mode == 1 ? 100 : -20);
        EXPECT_EQ(offset[1], mode == 1 ? -50000 : -100000);
        GbrFile_Close(f);
    }
}

// The pre-scan takes its bytes from the file's buffer a run at a time: a block that straddles the
// buffer's 64 KB refill, with blanks and a line end inside, still counts as its whole words.
TEST_F(GbrImportTest, PreScanReadsBlocksAcrossTheFileBufferWhole)
{
    setDFormat();
    const TempDir dir;
    const std::string path = dir.file("straddle.gbr");
    std::string text;
    for (int k = 1; text.size() < 65530; ++k)
        text += k % 5 ? "X" + std::to_string(k) + "Y-" + std::to_string(k) + "D03*\n" : "x1 y-1\nd03*\n";
    text.resize(65530, '\n');
    text += "X99 9999\nY-999999D03*"; // the refill falls inside the X word
    for (int k = 0; text.size() < 3 * 65536; ++k)
        text += "X1000Y-1000D03*\n";
    std::ofstream(path) << text;
    int32_t offset[2] = {0, 0};
    ASSERT_EQ(Gbr_PreScan(w, path.c_str(), offset), kGbrPreScanFits);
    EXPECT_EQ(offset[0], 500000); // [1, 999999] is centred
    EXPECT_EQ(offset[1], -500000);
}

// The pre-scan's extents the slow way: each block gathered on its own (its kept characters
// upper-cased, a '%' before its first kept one toggling the section state), the words of those
// outside sections read by Gbr_ScanBlockWords.
bool scanByBlocks(const Workspace* w, const std::string& text, bool trailingZeros, GbrScanRecord* r)
{
    Imp_ScanRecordInit(r);
    r->trailingZeros = trailingZeros;
    bool inSection = false;
    std::string block;
    const auto words = [&] {
        if (!inSection)
            Gbr_ScanBlockWords(w, block.data(), static_cast<int>(block.size()), r);
        block.clear();
    };
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '*' || c == '$') {
            words();
        } else if (c == '%' && block.empty()) {
            inSection = !inSection;
        } else if (c >= 0x80 ? std::isgraph(c) : c > ' ' && c < 127) {
            block += static_cast<char>(c >= 0x80 ? std::toupper(c) : c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            if (block.size() > 8191)
                return false;
        }
    }
    words();
    return true;
}

// The absolute extents and the count of a scan without its incremental extents.
void expectSameAbsoluteExtents(const GbrScanRecord& got, const GbrScanRecord& want)
{
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.minX, want.minX);
    EXPECT_EQ(got.maxX, want.maxX);
    EXPECT_EQ(got.minY, want.minY);
    EXPECT_EQ(got.maxY, want.maxY);
}

void expectSameRecord(const GbrScanRecord& got, const GbrScanRecord& want)
{
    expectSameAbsoluteExtents(got, want);
    EXPECT_EQ(got.minIncX, want.minIncX);
    EXPECT_EQ(got.maxIncX, want.maxIncX);
    EXPECT_EQ(got.minIncY, want.minIncY);
    EXPECT_EQ(got.maxIncY, want.maxIncY);
    EXPECT_EQ(got.accX, want.accX);
    EXPECT_EQ(got.accY, want.accY);
}

// The pre-scan reads a source's words in one pass over its bytes, without gathering its blocks:
// it finds what gathering each block and reading its words finds, for words cut by blanks, signs
// without digits, axes one after another, comments in either case and cut short, sections,
// blocks at and over the limit, foreign bytes, and random texts of those characters, read from
// memory and from a file whose buffer is refilled inside blocks.
TEST_F(GbrImportTest, PreScanInOnePassFindsWhatGatheredBlocksGive)
{
    std::vector<std::string> texts = {
        "X10Y-20D02*X+30y40D01*",
        "X1 2\t3Y-\n45*XX7*X-Y8*X--9*X+-3*Y+*XY*x5y-6",
        "G04 X99*g04x-99*G0X5*G4X6*GX7*G04*X1*G0*Y2*",
        "%X99*%X1*%%X2*%% X3*% %X4*X%5*%FSLAX24Y24*%Y-3*",
        "X1\x81" "2\xe9Y\xff" "3*\xc9X4\x7f" "5*",
        "X123456789012345678901234Y-98765432109876543210*X0Y-0*",
        "X1$Y2$G04$X3*$%$X4%*Y5",
        "X" + std::string(8190, '1') + "*Y2*",
        "X" + std::string(8191, '1') + "*Y2*",
        " \n\t" + std::string(9000, ' ') + "X" + std::string(8189, '2') + "Y*",
        "",
        "*****",
        "X7",
    };
    std::string lengths; // words of 1 to 20 digits, signed and not
    for (int k = 1; k <= 20; ++k)
        lengths += "X" + std::string(static_cast<size_t>(k), static_cast<char>('0' + k % 10)) + "Y-" +
                   std::string(static_cast<size_t>(k), '7') + "D01*\n";
    texts.push_back(lengths);
    // Each of them again with room after it: a short block that lies in the buffer with room to
    // spare is read whole, others byte by byte.
    for (size_t i = 0, n = texts.size(); i < n; ++i)
        texts.push_back(texts[i] + "*" + std::string(400, '\n'));
    texts.push_back(std::string(300, 'D') + "X5*" + std::string(400, '\n')); // too long to read whole
    // Long blocks near the end of the source: read byte by byte, none of their bytes read beyond it.
    for (size_t run : {200u, 250u, 255u})
        for (size_t room : {0u, 7u, 40u})
            texts.push_back(std::string(run, 'D') + "X-" + std::to_string(run) + "*" + std::string(room, '\n'));
    std::mt19937 random(71);
    const char alphabet[] = "XYxyGg04+-0123456789D**$%  \n\x81\xe9";
    for (size_t length : {50u, 400u, 3000u, 200000u}) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(text);
    }
    // Random blocks as files hold them, now and then with a blank, a section, a comment, a foreign
    // byte or a sign without digits.
    const char* pieces[] = {"X", "Y", "x", "y", "-", "+", "D01", "D03", "G04 ", "g04", "%", " ", "\n", "\xe9", "G01"};
    std::string blocks;
    while (blocks.size() < 300000) {
        const unsigned pick = random() % 24;
        if (pick < 15)
            blocks += pieces[pick];
        else if (pick < 22)
            blocks += std::to_string(random() % 100000000) + std::string(random() % 3 ? 0 : random() % 12, '3');
        else
            blocks += random() % 2 ? "*\n" : "$";
    }
    texts.push_back(blocks);
    const TempDir dir;
    forEachTextInBothZeroModes(texts, [&](const std::string& text, size_t i, bool trailingOmitted) {
        GbrScanRecord want;
        const bool wanted = scanByBlocks(w, text, trailingOmitted, &want);
        const std::string path = dir.file("scan" + std::to_string(i) + ".gbr");
        std::ofstream(path, std::ios::binary) << text;
        for (bool fromFile : {false, true}) {
            GbrFile* f = fromFile ? GbrFile_Open(path.c_str()) : GbrFile_FromMemory(text.data(), text.size());
            ASSERT_NE(f, nullptr);
            GbrScanRecord got;
            ASSERT_EQ(Gbr_ScanSourceExtents(w, f, &got), wanted);
            if (wanted)
                expectSameRecord(got, want);
            GbrFile_Close(f);
            for (bool narrow : {false, true}) {
                f = fromFile ? GbrFile_Open(path.c_str()) : GbrFile_FromMemory(text.data(), text.size());
                ASSERT_EQ(Gbr_ScanSourceAbsoluteExtents(w, f, &got, narrow), wanted) << (narrow ? "narrow" : "wide");
                if (wanted)
                    expectSameAbsoluteExtents(got, want);
                GbrFile_Close(f);
            }
        }
    });
}

// Runs of short blocks with only line ends between them are read 64 bytes at a time. A byte such a
// run cannot hold (a blank or line end inside a block, a '%', a foreign byte) or a block of another
// kind (a comment in either case, an empty block, a '$' end, a sign without digits, a word of 16
// to 20 digits, lower-case axes) is planted at every offset of a window: the scan finds what
// gathering each block finds, 16 and 32 bytes at a time, and the parts of it what the whole finds.
TEST_F(GbrImportTest, PreScanOfRunsOfShortBlocksFindsWhatGatheredBlocksGive)
{
    std::string run;
    for (int k = 0; k < 12; ++k)
        run += "X" + std::to_string(12345 + 7919 * k) + "Y-" + std::to_string(600 + 31 * k) + (k % 3 ? "D01*\n" : "D02*\r\n");
    const std::string planted[] = {" ", "\t", "\n", "%", "\xe9", "\x7f", "G04 X-99999999*", "g04Y88888888*", "G4X7*", "**",
                             "X5$", "X-Y+3*", "X1234567890123456*", "X12345678901234567890*", "x-77y66d01*",
                             "Y" + std::string(9, '9') + "*", "X0*", "X-12345678Y+87654321*", "x+0y-00000000*",
                             "X123456789Y-123456789*", "XX5YY-6*", "X+-5Y-+6*", "X5G04Y6*", "g04*", "G0*"};
    std::vector<std::string> texts;
    for (const std::string& piece : planted)
        for (size_t at = 0; at <= 72; ++at) {
            std::string text = run;
            text.insert(std::min(at, text.size()), piece);
            text += run + std::string(200, '\n');
            texts.push_back(text);
        }
    const TempDir dir;
    forEachTextInBothZeroModes(texts, [&](const std::string& text, size_t, bool trailingOmitted) {
        GbrScanRecord want;
        ASSERT_TRUE(scanByBlocks(w, text, trailingOmitted, &want));
        for (bool narrow : {false, true}) {
            GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
            GbrScanRecord got;
            ASSERT_TRUE(Gbr_ScanSourceExtents(w, f, &got, narrow)) << (narrow ? "16 bytes at a time" : "");
            expectSameRecord(got, want);
            GbrFile_Close(f);
            f = GbrFile_FromMemory(text.data(), text.size());
            ASSERT_TRUE(Gbr_ScanSourceAbsoluteExtents(w, f, &got, narrow)) << (narrow ? "16 bytes at a time" : "");
            expectSameAbsoluteExtents(got, want);
            GbrFile_Close(f);
        }
        int32_t whole[2] = {0, 0};
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        const int wanted = Gbr_PreScanSource(w, f, whole);
        GbrFile_Close(f);
        const auto open = [&text] { return GbrFile_FromMemory(text.data(), text.size()); };
        for (int64_t part : {int64_t{40}, int64_t{150}}) {
            int32_t got2[2] = {0, 0};
            ASSERT_EQ(Gbr_PreScanParts(w, open, static_cast<int64_t>(text.size()), part, 2, got2), wanted);
            EXPECT_EQ(got2[0], whole[0]);
            EXPECT_EQ(got2[1], whole[1]);
        }
    });
}

// A large file is pre-scanned in parts on several threads. Parts start anywhere: inside a word, a
// comment, a parameter section (whose words do not count), a run of blanks or on an end
// character. Every part size and thread count answers what the scan of the file as one does, the
// extents of both axes included (spans wider than the range are centred, so both ends matter).
TEST_F(GbrImportTest, PreScanInPartsAnswersAsTheWholeScan)
{
    struct Case {
        const char* name;
        std::string text;
        int32_t zeros, mode;
    };
    std::string blanks = "X-300000Y10D02*";
    blanks.append(300, ' ');
    blanks += "\n\nX900000Y-20D01*";
    const std::string overlong = "X1Y1D02*X" + std::string(8200, '1') + "D01*X2Y2D01*";
    // Blocks short enough to be read whole, the extremes of both axes in the middle of the text.
    std::string manyBlocks = "%FSLAX24Y24*%%MOIN*%";
    for (int k = 0; k < 200; ++k) {
        manyBlocks += "X" + std::to_string(1000 + 37 * k) + "Y" + std::to_string(2000 + 91 * k) + "D01*\n";
        if (k == 90)
            manyBlocks += "X-3000000Y9000000D02*\n%LPC*%G04 X99999999*\nx8000000y-4000000d01*\n";
    }
    const Case cases[] = {
        {"header and body", "%FSLAX24Y24*%%MOIN*%X-300000Y-400000D02*X900000Y800000D01*X5Y5D03*M02*",
         kZerosLeadingOmitted, 0},
        {"words in sections", "%SRX9999999Y-9999999I1J1*%X-300000Y10D02*%LPC*%X900000Y-20D01*%LPD*%"
                              "%ABX-9999999*%X10Y10D03*", kZerosLeadingOmitted, 0},
        {"toggles in one block", "X1Y1D02*%%SRX9999999*%%LPC*%X-700000Y2D01*%%X9999999*%%Y3D01*",
         kZerosLeadingOmitted, 0},
        {"comments and dollar ends", "G04 X9999999Y9999999*X-300000Y-300000D02$g04 x-9999999*x900000y900000d01*",
         kZerosLeadingOmitted, 0},
        {"blanks between blocks", blanks, kZerosLeadingOmitted, 0},
        {"one axis only", "Y-300000D02*Y1D01*Y2D01*Y3D01*Y900000D01*", kZerosLeadingOmitted, 0},
        {"trailing zeros", "X-3Y-3D02*X9Y9D01*X45Y-1D01*", kZerosTrailingOmitted, 0},
        {"no end at the end", "X-300000Y1D02*X900000Y2D01*X5", kZerosLeadingOmitted, 0},
        {"incremental", "X-300000Y-300000D02*X600000Y600000D01*X600000Y1D01*", kZerosLeadingOmitted, 1},
        {"a block over the limit", overlong, kZerosLeadingOmitted, 0},
        {"nothing beyond the range", "X10Y20D02*X30Y40D01*", kZerosLeadingOmitted, 0},
        {"many short blocks", manyBlocks, kZerosLeadingOmitted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDFormat();
        Fmt_SetZeros(w, kMachinePhotoplotter, c.zeros);
        Fmt_SetMode(w, kMachinePhotoplotter, c.mode);
        GbrFile* whole = GbrFile_FromMemory(c.text.data(), c.text.size());
        int32_t want[2] = {0, 0};
        const int wanted = Gbr_PreScanSource(w, whole, want);
        GbrFile_Close(whole);
        const auto open = [&c] { return GbrFile_FromMemory(c.text.data(), c.text.size()); };
        const int64_t size = static_cast<int64_t>(c.text.size());
        const int64_t step = size > 400 ? 97 : 1;
        for (int64_t part = 1; part <= size + 1; part += step) {
            for (unsigned threads : {1u, 3u}) {
                SCOPED_TRACE(testing::Message() << "part " << part << ", threads " << threads);
                int32_t got[2] = {0, 0};
                ASSERT_EQ(Gbr_PreScanParts(w, open, size, part, threads, got), wanted);
                if (wanted == kGbrPreScanFits) {
                    ASSERT_EQ(got[0], want[0]);
                    ASSERT_EQ(got[1], want[1]);
                }
            }
        }
    }
}

// The parts of a scan pass over the words that lie within the extents found so far by their
// digits alone, against bounds kept for each length and sign. Runs of short blocks whose extents
// widen now and then, words on and beside the bounds, leading zeros, signs, up to ten digits, a
// comment, a section or a blank now and then (read by the other paths of the scan), in both zero
// modes and mirrored: parts of every size answer the fit of the extents that gathering each block
// finds (an offset is the lowest value when the span fits, so a text and its mirror tell both ends).
TEST_F(GbrImportTest, PreScanInPartsFindsTheExtentsOfGatheredBlocks)
{
    std::mt19937 random(119);
    std::vector<std::string> texts;
    for (int t = 0; t < 12; ++t) {
        std::string text, mirror;
        int64_t reach = 3;
        const int64_t base = t % 3 == 0 ? 0 : t % 3 == 1 ? 150000 : 400000; // extents beside zero too
        const auto word = [&](char axis, int64_t v, int digits) {
            std::string d = std::to_string(v < 0 ? -v : v);
            if (static_cast<int>(d.size()) < digits)
                d.insert(0, static_cast<size_t>(digits) - d.size(), '0');
            const char* sign = v < 0 ? "-" : (random() % 4 == 0 ? "+" : "");
            text += std::string(1, axis) + sign + d;
            mirror += std::string(1, axis) + (v > 0 || (v == 0 && random() % 2) ? "-" : "") + d;
        };
        while (text.size() < 20000) {
            const unsigned pick = random() % 40;
            const std::string extra = pick == 0 ? "G04 X-999999*\n" : pick == 1 ? "%LPC*%\n" : pick == 2 ? "X1 2Y3*\n" : "";
            text += extra;
            mirror += extra;
            if (random() % 50 == 0)
                reach = std::min<int64_t>(reach * 3, 280000);
            // Most words lie within the extents, some on them or one beyond.
            const auto value = [&] {
                const unsigned kind = random() % 8;
                const int64_t v = kind == 0 ? reach : kind == 1 ? -reach : kind == 2 ? reach + 1
                                                                   : static_cast<int64_t>(random() % (2 * reach + 1)) - reach;
                return base + v;
            };
            const auto digits = [&](int64_t v) {
                const int least = static_cast<int>(std::to_string(v < 0 ? -v : v).size());
                const unsigned kind = random() % 10;
                return kind < 6 ? std::max(least, 6) : kind < 9 ? least : least + 1 + static_cast<int>(random() % 4);
            };
            const int64_t x = value(), y = value();
            word('X', x, digits(x));
            if (random() % 5)
                word(random() % 8 ? 'Y' : 'y', y, digits(y));
            text += "D01*\n";
            mirror += "D01*\n";
        }
        texts.push_back(text);
        texts.push_back(mirror);
    }
    // Words of fewer digits than the format's beside extents away from zero: with trailing zeros
    // left out, the first of a length sets its bounds and the next lies just beyond the extents.
    std::string around = "X900000Y-900000D01*\n";
    for (int k = 0; k < 200; ++k)
        around += "X400000Y-400000D01*\n";
    texts.push_back(around + "X41Y-41D01*\nX39Y-39D01*\n" + around);
    forEachTextInBothZeroModes(texts, [&](const std::string& text, size_t, bool trailingOmitted) {
        GbrScanRecord want;
        ASSERT_TRUE(scanByBlocks(w, text, trailingOmitted, &want));
        for (bool narrow : {false, true}) {
            GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
            GbrScanRecord got;
            ASSERT_TRUE(Gbr_ScanSourceAbsoluteExtents(w, f, &got, narrow));
            expectSameAbsoluteExtents(got, want);
            GbrFile_Close(f);
        }
        int32_t wantOffset[2] = {0, 0};
        const int wanted = Gbr_PreScanFit(w, &want, wantOffset) ? kGbrPreScanFails : kGbrPreScanFits;
        const auto open = [&text] { return GbrFile_FromMemory(text.data(), text.size()); };
        const auto size = static_cast<int64_t>(text.size());
        for (int64_t part : {int64_t{300}, int64_t{4096}, size - 1}) {
            for (unsigned threads : {1u, 3u}) {
                SCOPED_TRACE(testing::Message() << "part " << part << ", threads " << threads);
                int32_t got[2] = {0, 0};
                ASSERT_EQ(Gbr_PreScanParts(w, open, size, part, threads, got), wanted);
                if (wanted == kGbrPreScanFits) {
                    EXPECT_EQ(got[0], wantOffset[0]);
                    EXPECT_EQ(got[1], wantOffset[1]);
                }
            }
        }
    });
}

// A source that cannot be opened again for a part fails the pre-scan as the whole source would.
TEST_F(GbrImportTest, PreScanInPartsOfASourceThatCannotBeOpenedFails)
{
    setDFormat();
    int32_t offset[2] = {0, 0};
    EXPECT_EQ(Gbr_PreScanParts(w, [] { return static_cast<GbrFile*>(nullptr); }, 100, 10, 2, offset),
              kGbrPreScanFails);
    EXPECT_EQ(Gbr_PreScan(w, dataPath("no_such_file.gbr").c_str(), offset), kGbrPreScanFails);
}

TEST_F(GbrImportTest, FileBeyondTheRangeIsReadAgainShiftedByThePreScan)
{
    setDFormat();
    defineToolList();
    int32_t offset[2] = {0, 0};
    ASSERT_EQ(Gbr_PreScan(w, dataPath("beyond_range.gbr").c_str(), offset), kGbrPreScanFits);
    EXPECT_EQ(offset[0], 600000);
    EXPECT_EQ(offset[1], 600000);

    const int32_t number = freshLayerNumber();
    const std::string path = dataPath("beyond_range.gbr");
    EXPECT_EQ(Cmd_DispatchOp(w, 10017, number, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(Imp_LastImportStatus(w), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 22));
    Layer* target = Layer_Find(w->layers, number);
    ASSERT_NE(target, nullptr);
    // The clamped first read left nothing behind: two flashes and one line, shifted to the origin.
    EXPECT_EQ(countOn(target), (Counts{2, 1, 0, 0}));
    const std::vector<std::string> objects = objectsOn(target);
    EXPECT_NE(std::find(objects.begin(), objects.end(), "FLASH ap" + std::to_string(dcodeIndex(10)) + " img0 0,0"),
              objects.end());
}

// The first read into an empty layer stops at the first coordinate beyond the range; the layer
// still ends as a full read leaves it where no shift helps (what lies within the range, including
// what follows the stop) and where the read fails on an undefined D-code past the stop (the
// unshifted objects before it, not retried). An object is said to be left out only by a read that
// leaves it out: the stopped first read of a file that fits once shifted says nothing of it.
TEST_F(GbrImportTest, ReadStoppedBeyondTheRangeEndsAsAFullRead)
{
    struct Case {
        const char* file;
        int status;
        int flashes;
        int notice;    // the retry's notice expected, 0 none
        bool leftOut;  // an object beyond the range said to be left out
    };
    const Case cases[] = {
        {"beyond_range.gbr", kGbrReadOk, 2, 22, false},
        {"beyond_range_no_fit.gbr", kGbrReadOutOfRange, 3, 21, true},
        {"beyond_range_bad_dcode.gbr", kGbrReadBadDcode, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setDFormat();
        defineToolList();
        const int32_t number = freshLayerNumber();
        const std::string path = dataPath(c.file);
        UiResponder_Clear();
        Cmd_DispatchOp(w, 10017, number, 0, 0, 0, 0, path.c_str());
        EXPECT_EQ(Imp_LastImportStatus(w), c.status);
        Layer* target = Layer_Find(w->layers, number);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(countOn(target).flashes, c.flashes);
        EXPECT_EQ(noticed(kGbrOwnModule, 22), c.notice == 22);
        EXPECT_EQ(noticed(kGbrOwnModule, 21), c.notice == 21);
        EXPECT_EQ(saidLeftOut(), c.leftOut);
    }
}

TEST_F(GbrImportTest, BeyondTheRangeIntoALayerWithDataIsNotShifted)
{
    setDFormat();
    defineToolList();
    ASSERT_EQ(readFixture("rs274d_tool_list.gbr"), kGbrReadOk);
    const std::string path = dataPath("beyond_range.gbr");
    UiResponder_Clear();
    EXPECT_EQ(Cmd_DispatchOp(w, 10017, layer->number, 0, 0, 0, 0, path.c_str()), 0);
    EXPECT_EQ(Imp_LastImportStatus(w), kGbrReadOutOfRange);
    EXPECT_FALSE(noticed(kGbrOwnModule, 22));
    EXPECT_TRUE(saidLeftOut());
}

TEST_F(GbrImportTest, RS274DFileWithToolListDefinedFromCodeImports)
{
    setDFormat();
    defineToolList();
    const int32_t number = freshLayerNumber();
    std::vector<ImpCamRow> rows{{number, dataPath("rs274d_tool_list.gbr"), -1, ""}};
    EXPECT_EQ(Imp_AskLayerMerge(w, rows), kImpFresh);
    EXPECT_EQ(Imp_CamImport(w, rows, kImpFresh, 0, 0), kGbrReadOk);
    Layer* target = Layer_Find(w->layers, number);
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(Layer_GetName(target), "rs274d_tool_lis"); // named after its file, cut to the name field
    EXPECT_EQ(std::string(Layer_GetFileName(target)).find("rs274d_tool_list.gbr") != std::string::npos, true);
    EXPECT_EQ(countOn(target), (Counts{3, 2, 0, 0}));
}

TEST_F(GbrImportTest, RS274DFileWithItsGapListImports)
{
    if (!Cmd_OpImplemented(10028))
        GTEST_SKIP() << "the aperture list reader is not registered";
    setDFormat();
    const int32_t number = freshLayerNumber();
    const std::string gap = Test_DataPath("/apertures/gap_v1_sizes.gap");
    EXPECT_EQ(Imp_CamImport(w, {{number, dataPath("rs274d_tool_list.gbr"), -1, ""}}, kImpFresh, 0, 0, gap.c_str()),
              kGbrReadOk);
    EXPECT_FALSE(Dcode_IsUndefined(Dcode_TableOf(w), dcodeIndex(11))); // from the list
    EXPECT_EQ(countOn(Layer_Find(w->layers, number)), (Counts{3, 2, 0, 0}));
}

// Files as current CAD tools write them: attributes, macros, regions with arcs, knock-outs.
struct CadCase {
    const char* file;
    Counts first;  // the layer read into (the first dark entry)
    Counts second; // the clear entry of the composite, when there is one (knock-outs inside the
                   // pour have become its voids; a clear flash keeps the layer)
    int entries;   // composite entries after the read (0: no composite)
};

class GbrCadFixtureTest : public GbrImportTest, public ::testing::WithParamInterface<CadCase> {};

TEST_P(GbrCadFixtureTest, ImportsWithTheExpectedObjects)
{
    const CadCase& c = GetParam();
    ASSERT_EQ(readFixture(c.file), kGbrReadOk);
    EXPECT_EQ(countOn(layer), c.first);
    Composite* comp = compositeHolding(layer);
    if (c.entries == 0) {
        EXPECT_EQ(comp, nullptr);
        return;
    }
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_NE(comp, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(comp), c.entries);
    EXPECT_EQ(Cmpst_EntryAt(comp, 0)->polarity, kCmpstDark);
    EXPECT_EQ(Cmpst_EntryAt(comp, 1)->polarity, kCmpstClear);
    EXPECT_EQ(countOn(Cmpst_EntryAt(comp, 1)->layer), c.second);
}

INSTANTIATE_TEST_SUITE_P(CadOutput, GbrCadFixtureTest,
                         ::testing::Values(
                             //       file                       first         second        entries
                             CadCase{"cad_kicad_copper.gbr",    {6, 1, 1, 1}, {0, 0, 0, 0}, 0},
                             CadCase{"cad_altium_knockout.gbr", {2, 0, 0, 1}, {1, 0, 0, 0}, 2}));

TEST_F(GbrImportTest, ClearRunWithNothingDrawnLeavesNoLayerAndNoComposite)
{
    const int layersBefore = Layer_Count(w->layers);
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*%LPC*%M02*"), kGbrReadOk);
    EXPECT_EQ(Layer_Count(w->layers), layersBefore); // the empty clear layer is gone
    EXPECT_EQ(compositeHolding(layer), nullptr);     // one dark entry over clear needs no composite
    EXPECT_EQ(countOn(layer), (Counts{1, 0, 0, 0}));
}

TEST_F(GbrImportTest, LeadingDarkEntriesMergeIntoTheFirstLayer)
{
    CompositeList* list = Cmpst_DesignList(w);
    if (!list)
        GTEST_SKIP() << "the fixture design has no composite list";
    Layer* second = Layer_AppendNew(w->layers);
    Layer* third = Layer_AppendNew(w->layers);
    const char* flash = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M02*";
    for (Layer* l : {layer, second, third}) {
        w->drawAttr->layer = l;
        ASSERT_EQ(readText(flash), kGbrReadOk);
    }
    w->drawAttr->layer = layer;
    Composite* c = Cmpst_GetOrCreate(list, Cmpst_FirstFreeNumber(list));
    ASSERT_NE(c, nullptr);
    Cmpst_AppendEntry(c, layer, kCmpstDark, 0);
    Cmpst_AppendEntry(c, second, kCmpstDark, 0);
    Cmpst_AppendEntry(c, third, kCmpstClear, 0);
    const int layersBefore = Layer_Count(w->layers);
    Gbr_MergeLeadingEntries(w, c->number, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(Cmpst_EntryAt(c, 0)->layer, layer);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->layer, third); // the clear entry ends the leading run
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->index, 1);
    EXPECT_EQ(Layer_Count(w->layers), layersBefore - 1);
    EXPECT_EQ(countOn(layer).flashes, 2);
    EXPECT_EQ(countOn(third).flashes, 1);
}

TEST_F(GbrImportTest, IncludeCycleIsCutWhereItComesBack)
{
    const std::string a = ::testing::TempDir() + "gbr_cycle_a.gbr";
    const std::string b = ::testing::TempDir() + "gbr_cycle_b.gbr";
    for (const auto& [path, other, x] : {std::tuple{a, b, 100}, std::tuple{b, a, 200}}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%%FSLAX24Y24*%%%%MOIN*%%%%ADD10C,0.01*%%D10*X%dY0D03*%%IF%s*%%M02*", x, other.c_str());
        std::fclose(f);
    }
    EXPECT_EQ(Gbr_ReadFile(w, a.c_str(), -1, 0, 0, 0, nullptr), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 20));
    EXPECT_EQ(countOn(layer).flashes, 2); // a once and b once, not sixteen levels of each
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST_F(GbrImportTest, SubFilePlacedTwiceIsReadOnceWithAnOffset)
{
    const std::string sub = writeTempFile("gbr_sub.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M02*");
    ASSERT_FALSE(sub.empty());
    GbrRun run;
    ASSERT_EQ(Gbr_RegisterFileAperture(&run, 50, sub.c_str(), 0), 1);
    EXPECT_EQ(Gbr_RegisterFileAperture(&run, 51, sub.c_str(), 0), 1); // same path and orientation: D-code moves
    EXPECT_EQ(Gbr_CountFileApertures(&run), 1);
    EXPECT_EQ(Gbr_FindFileApertureByDcode(&run, 50), nullptr);
    bool first = false;
    int32_t p[2] = {0, 0};
    const int index = Gbr_PlaceFileApertureFlash(&run, w, 51, p, &first);
    ASSERT_GT(index, 0);
    EXPECT_TRUE(first);
    int32_t q[2] = {1270000, 0};
    EXPECT_EQ(Gbr_PlaceFileApertureFlash(&run, w, 51, q, &first), index);
    EXPECT_FALSE(first);
    EXPECT_EQ(q[0], 1270000); // the offset from the first placement
    int32_t none[2] = {0, 0};
    EXPECT_EQ(Gbr_PlaceFileApertureFlash(&run, w, 99, none, &first), 0);
    Gbr_PlaceFileApertures(&run, w);
    EXPECT_EQ(countOn(layer).flashes, 1); // one copy, tagged with the index
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NE(objects[0].find("img" + std::to_string(index)), std::string::npos);
    std::remove(sub.c_str());
}

TEST_F(GbrImportTest, RecordedImportStatementsReplayToTheSameDesign)
{
    MacJournal journal{};
    journal.recordOp = recordOp;
    g_recorded.clear();
    Cmd_MacSetJournal(&journal);
    // Merged at (0, 0) into empty layers: the layers keep their names, so the statements alone
    // make the whole change (the layer set-up of a fresh import has no registered statement yet).
    const int32_t base = freshLayerNumber();
    for (const auto& [number, name] : {std::pair{base, "cad_kicad_copper.gbr"}, {base + 1, "cad_altium_knockout.gbr"}})
        ASSERT_EQ(Imp_CamImport(w, {{number, dataPath(name), -1, ""}}, kImpMerge, 0, 0), kGbrReadOk);
    setDFormat();
    defineToolList();
    ASSERT_EQ(Imp_CamImport(w, {{base + 5, dataPath("beyond_range.gbr"), -1, ""}}, kImpMerge, 0, 0), kGbrReadOk);
    Cmd_MacSetJournal(nullptr);
    const std::string imported = Dump_Design(w);
    int imports = 0;
    for (const RecordedOp& op : g_recorded)
        imports += op.op == 10017;
    ASSERT_EQ(imports, 3);
    EXPECT_STREQ(Mac_TokenName(Mac_TokenOfOp(10017)), "importgbrfile@");

    // A new design of the same start, the same settings and tool list, and only the statements.
    GbrDesignTest::TearDown();
    GbrDesignTest::SetUp();
    for (const RecordedOp& op : g_recorded) {
        if (op.op == 10017 && op.a[0] == base + 5) {
            setDFormat();
            defineToolList();
        }
        Dcode_StartRemap(w);
        Cmd_DispatchOp(w, op.op, op.a[0], op.a[1], op.a[2], op.a[3], op.a[4], op.text.empty() ? nullptr : op.text.c_str());
        Dcode_EndRemap(w);
    }
    Dcode_RecomputeUsage(w, Dcode_TableOf(w)); // as the import command does after its files
    const std::string replayed = Dump_Design(w);
    EXPECT_EQ(imported, replayed) << Dump_Diff(imported, replayed);
}

// Every import starts from nothing another left behind: after a file that ends rotated, mirrored,
// in a step and repeat, in clear polarity, with a knockout border and an unused layer name, the
// same file reads onto its layer exactly as it did before that file.
TEST_F(GbrImportTest, AnImportAfterAnotherReadsAsItDidFirst)
{
    struct Result {
        std::string name;
        std::vector<std::string> objects;
        std::vector<std::pair<int, int>> notices;
    };
    auto importOnto = [&](const char* file) {
        Layer* target = Layer_AppendNew(w->layers);
        Layer_SetName(target, "target");
        w->drawAttr->layer = target;
        EXPECT_EQ(Gbr_ImportFile(w, Test_DataPath(std::string("/gerber/") + file).c_str(), 0, 0), kGbrReadOk);
        Result r{Layer_GetName(target), objectsOn(target), {}};
        for (const GbrNotice& n : Gbr_Notices(w))
            r.notices.emplace_back(n.module, n.number);
        return r;
    };
    const Result first = importOnto("cad_kicad_copper.gbr");
    ASSERT_FALSE(first.objects.empty());
    importOnto("ends_mid_state.gbr");
    const Result again = importOnto("cad_kicad_copper.gbr");
    EXPECT_EQ(again.name, first.name);
    EXPECT_EQ(again.objects, first.objects);
    EXPECT_EQ(again.notices, first.notices);
}

TEST_F(GbrImportTest, KnockoutBoxIsAClearPolygonOnAClearLayer)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*%KOCX0.1Y0.2I0.3J0.4*%X500Y0D03*M02*"),
              kGbrReadOk);
    Composite* c = compositeHolding(layer);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 3); // dark, the clear box, dark again
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstClear);
    EXPECT_EQ(objectsOn(Cmpst_EntryAt(c, 1)->layer), (std::vector<std::string>{"ap0 tag0 POLY n5 voids0"}));
    EXPECT_EQ(Cmpst_EntryAt(c, 2)->polarity, kCmpstDark);
    EXPECT_EQ(countOn(Cmpst_EntryAt(c, 2)->layer).flashes, 1);
    EXPECT_FALSE(noticed(kGbrOwnModule, 6));
}

TEST_F(GbrImportTest, KnockoutBorderIsDrawnAroundTheDesignAtTheEnd)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%KOC*K0.1*%D10*X100Y0D03*M02*"), kGbrReadOk);
    Composite* c = compositeHolding(layer);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(Cmpst_EntryAt(c, 0)->polarity, kCmpstClear);
    EXPECT_EQ(countOn(Cmpst_EntryAt(c, 0)->layer).polygons, 1); // the border, added at the end
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstDark);
    EXPECT_EQ(countOn(Cmpst_EntryAt(c, 1)->layer).flashes, 1);
}

// A named image: dark pour, clear squares inside it (one straddling its edge), dark pads after.
constexpr const char* kNamedKnockouts =
    "%FSLAX24Y24*%%MOIN*%%LNPLANE*%%ADD10C,0.01*%"
    "G36*X0Y0D02*X10000Y0D01*X10000Y10000D01*X0Y10000D01*X0Y0D01*G37*"
    "%LPC*%G36*X1000Y1000D02*X2000Y1000D01*X2000Y2000D01*X1000Y2000D01*X1000Y1000D01*G37*"
    "G36*X9000Y9000D02*X11000Y9000D01*X11000Y11000D01*X9000Y11000D01*X9000Y9000D01*G37*"
    "%LPD*%D10*X5000Y5000D03*M02*";

TEST_F(GbrImportTest, ClearPolygonInsideOneDarkPolygonBecomesItsVoid)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readText(kNamedKnockouts), kGbrReadOk);
    Composite* c = compositeHolding(layer);
    ASSERT_NE(c, nullptr);
    // The square inside became a void; the straddling one keeps its clear layer, which then keeps
    // the dark pads above it on their own layer.
    ASSERT_EQ(Cmpst_CountEntries(c), 3);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids1"}));
    EXPECT_EQ(countOn(Cmpst_EntryAt(c, 1)->layer).polygons, 1);
    EXPECT_EQ(countOn(Cmpst_EntryAt(c, 2)->layer).flashes, 1);
}

// Overlapping dark regions are united before the fold, so a clear region inside both is inside one
// polygon and becomes its void like the one inside A alone; the emptied clear layer and then the
// composite go.
TEST_F(GbrImportTest, ClearPolygonInsideTwoOverlappingDarkPolygonsBecomesAVoidOfTheirUnion)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readFixture("clear_inside_two_dark_stays_clear.gbr"), kGbrReadOk);
    EXPECT_EQ(compositeHolding(layer), nullptr);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids2"}));
}

// An empty dark run before a clear one left the clear data on a dark entry: only the first clear
// square became a void and the others were drawn dark over the pour.
TEST_F(GbrImportTest, ClearRunAfterAnEmptyDarkRunStaysClear)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readFixture("empty_dark_run_before_clear.gbr"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids3"}));
    const Composite* c = compositeHolding(layer);
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        EXPECT_TRUE(e->layer == layer || countOn(e->layer) == Counts{}) << Layer_GetName(e->layer);
}

// An empty clear run at the start of the file, then the dark data: the layer read into takes the
// dark polarity and the background clear, so no composite is left and nothing is inverted.
TEST_F(GbrImportTest, EmptyClearRunAtTheStartLeavesTheLayerDark)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%LPC*%%LPD*%%ADD10C,0.01*%D10*X100Y0D03*M02*"), kGbrReadOk);
    EXPECT_EQ(compositeHolding(layer), nullptr);
    EXPECT_EQ(countOn(layer), (Counts{1, 0, 0, 0}));
}

// On a layer without a name the runs' layers are named by polarity: the empty dark run's layer,
// taken over by the clear run after it, is named as a clear one.
TEST_F(GbrImportTest, EmptyRunsLayerTakenOverIsNamedForItsNewPolarity)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    Layer_SetName(layer, "");
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*%LPC*%X200Y0D03*%LPD*%%LPC*%X300Y0D03*M02*"),
              kGbrReadOk);
    Composite* c = compositeHolding(layer);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 3);
    EXPECT_EQ(Cmpst_EntryAt(c, 2)->polarity, kCmpstClear);
    EXPECT_STREQ(Layer_GetName(Cmpst_EntryAt(c, 2)->layer), ("Neg" + std::to_string(c->number + 1) + "_3").c_str());
}

// Two overlapping clear squares are united before the fold: one void where they overlap (two voids
// there would draw the overlap dark again, even-odd), the square apart from them another.
TEST_F(GbrImportTest, OverlappingClearPolygonsBecomeOneVoid)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_EQ(readFixture("clear_over_a_void.gbr"), kGbrReadOk);
    EXPECT_EQ(compositeHolding(layer), nullptr);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids2"}));
}

// Two dark squares 13 units apart and a clear square across the slit: the union, grown and shrunk
// by SmoothCompositePolygons (sharp corners kept), bridges the slit from 7 units on, and the clear
// square then lies in one polygon and folds; at 0 and 6 it spans two and stays clear.
struct SmoothRow {
    const char* distance;
    bool folds;
};
class GbrImportSmoothing : public GbrImportTest, public testing::WithParamInterface<SmoothRow> {
protected:
    void TearDown() override
    {
        Pref_WriteString("Photoplotter", "SmoothCompositePolygons", nullptr);
        GbrImportTest::TearDown();
    }
};

TEST_P(GbrImportSmoothing, ASlitBetweenDarkSquaresIsBridgedOnlyByTheSmoothing)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_TRUE(useOwnSettings());
    ASSERT_EQ(Pref_WriteString("Photoplotter", "SmoothCompositePolygons", GetParam().distance), 1);
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOIN*%"
                       "G36*X0Y0D02*X1000000Y0D01*X1000000Y1000000D01*X0Y1000000D01*X0Y0D01*G37*"
                       "G36*X1000001Y0D02*X2000000Y0D01*X2000000Y1000000D01*X1000001Y1000000D01*X1000001Y0D01*G37*"
                       "%LPC*%G36*X900000Y400000D02*X1100000Y400000D01*X1100000Y600000D01*X900000Y600000D01*"
                       "X900000Y400000D01*G37*M02*"),
              kGbrReadOk);
    if (GetParam().folds) {
        EXPECT_EQ(compositeHolding(layer), nullptr);
        EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids1"}));
    } else {
        const Composite* c = compositeHolding(layer);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(Cmpst_CountEntries(c), 2);
        EXPECT_EQ(countOn(Cmpst_EntryAt(c, 1)->layer).polygons, 1) << "the clear square stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, GbrImportSmoothing,
                         testing::Values(SmoothRow{"0", false}, SmoothRow{"6", false}, SmoothRow{"7", true}),
                         [](const testing::TestParamInfo<SmoothRow>& info) {
                             return std::string("Distance") + info.param.distance;
                         });

// Four clear bars of a frame unite into one clear ring; folded, its hole is the dark island inside
// it, which comes back as a polygon of the dark layer (a void's void would not be drawn).
TEST_F(GbrImportTest, TheIslandInsideAFoldedClearRingStaysDark)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    std::string bars;
    for (const char* bar : {"X1000Y1000D02*X9000Y1000D01*X9000Y2000D01*X1000Y2000D01*X1000Y1000D01*",
                            "X1000Y8000D02*X9000Y8000D01*X9000Y9000D01*X1000Y9000D01*X1000Y8000D01*",
                            "X1000Y1000D02*X2000Y1000D01*X2000Y9000D01*X1000Y9000D01*X1000Y1000D01*",
                            "X8000Y1000D02*X9000Y1000D01*X9000Y9000D01*X8000Y9000D01*X8000Y1000D01*"})
        bars += std::string("G36*") + bar + "G37*";
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%G36*X0Y0D02*X10000Y0D01*X10000Y10000D01*X0Y10000D01*X0Y0D01*G37*"
                       "%LPC*%" + bars + "M02*"),
              kGbrReadOk);
    EXPECT_EQ(compositeHolding(layer), nullptr);
    std::vector<std::string> got = objectsOn(layer);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"ap-1 tag0 POLY n5 voids0", "ap-1 tag0 POLY n5 voids1"}))
        << "the pour with the ring as its void, and the island";
}

TEST_F(GbrImportTest, ConsolidationOffKeepsTheClearLayer)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    ASSERT_TRUE(setConsolidation(false));
    ASSERT_EQ(readText(kNamedKnockouts), kGbrReadOk);
    Composite* c = compositeHolding(layer);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids0"}));
    EXPECT_EQ(countOn(Cmpst_EntryAt(c, 1)->layer).polygons, 2);
}
