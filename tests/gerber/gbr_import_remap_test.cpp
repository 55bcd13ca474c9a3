// Imports of several files into one design: each file's D-code definitions go through the table's
// remapping, so a D-code number of one file never changes the objects of another. Equal apertures
// are shared, others land in free entries; a full table stops the import with a notice instead of
// lending another file's aperture; RS-274-D files share the remap of their aperture list.
#include <algorithm>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/aplist_read.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "gerber/imp_cam.h"
#include "gerber/internal/gbr_param_scan.h"

namespace {

constexpr int32_t kOpImport = 10017;
constexpr int32_t kOpReadList = 10028;

// An RS-274-X file in inches, 2.4, whose D10 is the given aperture, flashed once at (x, y) and
// drawn from there one inch to the right.
std::string xFileWithD10(const char* definition, int x, int y)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "%%FSLAX24Y24*%%\n%%MOIN*%%\n%%ADD10%s*%%\n%%ADD11C,0.0100*%%\n"
                  "D10*\nX%dY%dD03*\nD11*\nX%dY%dD02*\nX%dY%dD01*\nM02*\n",
                  definition, x, y, x, y, x + 10000, y);
    return text;
}

// The tests import onto layers 61 and up, which the fixture design leaves empty.
class GbrImportRemapTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
        ApList_RegisterOperations();
        ASSERT_LT(Layer_MaxNumber(w->layers), 61);
    }
    // Imports the text as a file through the macro statement onto the layer number.
    int importText(int32_t number, const char* name, const std::string& text)
    {
        const std::string path = writeTempFile(name, text);
        Cmd_RunOp(w, kOpImport, number, 0, 0, 0, 0, path.c_str());
        return Imp_LastImportStatus(w);
    }
    // The aperture of the first flash on the layer.
    const Aperture* flashAperture(int32_t number) const
    {
        const Layer* on = Layer_Find(w->layers, number);
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == on)
                return Dcode_GetAperture(Dcode_TableOf(w), n->aperture);
        return nullptr;
    }
    // The objects on the layer with their apertures by shape and size instead of table index.
    std::vector<std::string> layerImage(int32_t number) const
    {
        std::vector<std::string> out = objectsOn(Layer_Find(w->layers, number));
        for (std::string& line : out) {
            const size_t at = line.find("ap");
            const size_t end = line.find(' ', at);
            const int32_t index = std::stoi(line.substr(at + 2, end - at - 2));
            const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
            const std::string shape = ap ? std::to_string(ApBase_GetType(ap)) + ":" + std::to_string(ApBase_GetSizeX(ap)) +
                                               "x" + std::to_string(ApBase_GetSizeY(ap))
                                         : "none";
            line.replace(at, end - at, "ap" + shape);
        }
        return out;
    }
    int32_t flashIndex(int32_t number) const
    {
        const Layer* on = Layer_Find(w->layers, number);
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == on)
                return n->aperture;
        return -1;
    }
};

TEST_F(GbrImportRemapTest, ASecondFileDefiningD10OtherwiseLeavesTheFirstFilesObjectsAlone)
{
    ASSERT_EQ(importText(61, "remap_a.gbr", xFileWithD10("C,0.0500", 10000, 10000)), kGbrReadOk);
    EXPECT_NE(std::string(Layer_GetFileName(Layer_Find(w->layers, 61))).find("remap_a.gbr"), std::string::npos)
        << "the layer takes the file's path";
    const std::vector<std::string> before = layerImage(61);
    ASSERT_EQ(importText(62, "remap_b.gbr", xFileWithD10("R,0.2000X0.1000", 30000, 10000)), kGbrReadOk);
    EXPECT_FALSE(Dcode_IsRemapping(Dcode_TableOf(w))) << "the import closes the bracket it opened";
    const Aperture* first = flashAperture(61);
    const Aperture* second = flashAperture(62);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ApBase_GetSizeX(first), 635000) << "the first layer keeps its 0.05 inch round D10";
    EXPECT_EQ(ApBase_GetSizeX(second), 2540000) << "the second flashes its own 0.2 inch rectangle";
    EXPECT_NE(flashIndex(61), flashIndex(62));
    EXPECT_EQ(layerImage(61), before) << "the first layer images what it imaged before";
}

TEST_F(GbrImportRemapTest, EqualDefinitionsOfTwoFilesShareOneEntry)
{
    ASSERT_EQ(importText(61, "share_a.gbr", xFileWithD10("C,0.0500", 10000, 10000)), kGbrReadOk);
    const int32_t highest = Dcode_TableOf(w)->highestDefined;
    // The second file numbers the same two apertures the other way round.
    const std::string swapped = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n%ADD11C,0.0500*%\n"
                                "D11*\nX50000Y10000D03*\nM02*\n";
    ASSERT_EQ(importText(62, "share_b.gbr", swapped), kGbrReadOk);
    EXPECT_EQ(flashIndex(62), flashIndex(61)) << "the 0.05 inch round of both files is one entry";
    EXPECT_EQ(Dcode_TableOf(w)->highestDefined, highest) << "nothing new was added";
}

TEST_F(GbrImportRemapTest, ARedefinitionOfAD10ThatStandsForAnotherEntryTakesTheNewAperture)
{
    ASSERT_EQ(importText(61, "redef_a.gbr", xFileWithD10("C,0.0500", 10000, 10000)), kGbrReadOk);
    // D10 of this file is first mapped away from the table's D10, then defined again.
    const std::string redefined = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0700*%\nD10*\nX10000Y20000D03*\n"
                                  "%ADD10C,0.0900*%\nD10*\nX10000Y30000D03*\nM02*\n";
    ASSERT_EQ(importText(62, "redef_b.gbr", redefined), kGbrReadOk);
    std::vector<int32_t> sizes;
    const Layer* on = Layer_Find(w->layers, 62);
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        if (n->layer == on)
            sizes.push_back(ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), n->aperture)));
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int32_t>{889000, 1143000}));
    EXPECT_EQ(ApBase_GetSizeX(flashAperture(61)), 635000);
}

TEST_F(GbrImportRemapTest, AFullTableStopsTheImportInsteadOfLendingAnotherFilesAperture)
{
    DcodeTable* t = Dcode_TableOf(w);
    for (int32_t i = 0; i < t->capacity; ++i)
        Dcode_DefineAt(t, i, kApTypeRound, 1000 + i, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(Dcode_FirstFreeIndex(t), -1);
    EXPECT_EQ(importText(61, "full.gbr", xFileWithD10("C,0.0500", 10000, 10000)), kGbrReadBadDcode);
    EXPECT_TRUE(noticed(kGbrOwnModule, 46));
    EXPECT_EQ(flashIndex(61), -1) << "nothing was flashed with the D10 of the table";
    EXPECT_EQ(ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), 0)), 1000) << "the table's D10 is unchanged";
    // A file whose apertures equal ones of the full table still reads: they are shared.
    const std::string equal = "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,0.002*%\nD10*\nX1000Y1000D03*\nM02*\n";
    EXPECT_EQ(importText(62, "full_equal.gbr", equal), kGbrReadOk);
    EXPECT_EQ(flashIndex(62), 0) << "the table's own 0.002 mm round";
}


// Two RS-274-D jobs, each read as the Import CAM Data journal replays it (read_gapfile@, then
// importgbrfile@), with an RS-274-X file between them that defines D10 otherwise: every layer
// flashes the D10 of its own list or file.
TEST_F(GbrImportRemapTest, RS274DFilesShareTheRemapOfTheirApertureList)
{
    auto setFormat = [this](int type) {
        Fmt_SetType(w, kMachinePhotoplotter, type);
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
        Fmt_SetZeros(w, kMachinePhotoplotter, kZerosLeadingOmitted);
    };
    const std::string dFile = "G90*\nG70*\nG54D10*\nX1000Y1000D03*\nM02*\n";
    const std::string listA = writeTempFile("list_a.gap", "GAPFile Version 1.0\nD10 ROUND 50 1.27 50 1.27\n");
    const std::string listB = writeTempFile("list_b.gap", "GAPFile Version 1.0\nD10 SQUARE 80 2.032 80 2.032\n");
    setFormat(kPlotRs274D);
    Cmd_RunOp(w, kOpReadList, 0, 0, 0, 0, 0, listA.c_str());
    ASSERT_EQ(importText(61, "job_a.gbr", dFile), kGbrReadOk);
    ASSERT_EQ(importText(62, "job_a2.gbr", dFile), kGbrReadOk);
    setFormat(kPlotRs274X);
    ASSERT_EQ(importText(63, "between.gbr", xFileWithD10("C,0.0300", 10000, 10000)), kGbrReadOk);
    setFormat(kPlotRs274D);
    const std::vector<std::string> first = layerImage(61);
    Cmd_RunOp(w, kOpReadList, 0, 0, 0, 0, 0, listB.c_str());
    ASSERT_EQ(importText(64, "job_b.gbr", dFile), kGbrReadOk);
    EXPECT_FALSE(Dcode_IsRemapping(Dcode_TableOf(w)));
    EXPECT_EQ(ApBase_GetSizeX(flashAperture(61)), 635000) << "list A's 50 mil round";
    EXPECT_EQ(flashIndex(62), flashIndex(61)) << "both files of job A flash its one D10";
    EXPECT_EQ(ApBase_GetSizeX(flashAperture(63)), 381000) << "the RS-274-X file's own 30 mil round";
    ASSERT_NE(flashAperture(64), nullptr);
    EXPECT_EQ(ApBase_GetType(flashAperture(64)), kApTypeSquare) << "list B's square";
    EXPECT_EQ(layerImage(61), first) << "reading list B changed no aperture of job A";
}

// Import CAM Data of two rows on layers that do not exist yet: the clear run of the first file takes
// a layer of its own, never the second row's layer, which the second file then fills alone.
TEST_F(GbrImportRemapTest, APolarityRunOfOneRowNeverTakesTheLayerOfTheNextRow)
{
    const std::string withClearRun = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0500*%\n%LPD*%\nD10*\nX10000Y10000D03*\n"
                                     "%LPC*%\nX10000Y10000D03*\nM02*\n";
    const std::string plain = xFileWithD10("C,0.0300", 30000, 10000);
    const std::vector<ImpCamRow> rows{{61, writeTempFile("rows_first.gbr", withClearRun), -1, ""},
                                      {62, writeTempFile("rows_second.gbr", plain), -1, ""}};
    ASSERT_EQ(Imp_CamImport(w, rows, kImpFresh, 0, 0), kGbrReadOk);
    EXPECT_EQ(layerImage(62).size(), 2u) << "the second file's flash and line, and nothing of the first";
    EXPECT_STREQ(Layer_GetName(Layer_Find(w->layers, 62)), "rows_second.gbr");
    EXPECT_EQ(ApBase_GetSizeX(flashAperture(62)), 381000);
}

// The single-layer import that AutoImport calls opens and closes a load of its own when no load
// is open, and resets the remap for each RS-274-X file inside one.
TEST_F(GbrImportRemapTest, TheSingleLayerImportIsALoadOfItsOwnOrAFileOfTheOpenOne)
{
    const std::string a = writeTempFile("single_a.gbr", xFileWithD10("C,0.0500", 10000, 10000));
    const std::string b = writeTempFile("single_b.gbr", xFileWithD10("R,0.2000X0.1000", 30000, 10000));
    ASSERT_EQ(Gbr_ImportToLayer(w, Layer_GetOrCreate(w->layers, 61), a.c_str()), kGbrReadOk);
    EXPECT_FALSE(Dcode_IsRemapping(Dcode_TableOf(w)));
    Dcode_StartRemap(w);
    ASSERT_EQ(Gbr_ImportToLayer(w, Layer_GetOrCreate(w->layers, 62), b.c_str()), kGbrReadOk);
    ASSERT_EQ(Gbr_ImportToLayer(w, Layer_GetOrCreate(w->layers, 63), a.c_str()), kGbrReadOk);
    EXPECT_TRUE(Dcode_IsRemapping(Dcode_TableOf(w))) << "the load's own bracket stays open";
    Dcode_EndRemap(w);
    EXPECT_EQ(ApBase_GetSizeX(flashAperture(61)), 635000);
    EXPECT_EQ(ApBase_GetSizeX(flashAperture(62)), 2540000);
    EXPECT_EQ(flashIndex(63), flashIndex(61)) << "the third file's D10 maps afresh, to the equal round";
}

} // namespace
