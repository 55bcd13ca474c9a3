// The Gerber export: a design read from a file that holds every kind of object is written as
// RS-274-X and RS-274-D and read back onto a layer of its own: the objects must come back the same.
// The coordinate blocks, the file's parameter blocks against golden files, and a failed write
// that must leave the previous file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gbr_test_env.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "core/pref_settings.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_write_services.h"
#include "journal/undo_journal.h"
#include "model/cmpst.h"
#include "model/model_services.h"
#include "model/steprpt.h"
#include "platform/os/os_replace.h"
#include "dialogs/dlg_choice.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// tests/data/gerber/export/every_kind.gbr holds every aperture shape the reader makes from a file
// (standard, macro-defined with outline, circle, vector-line and thermal primitives), draws,
// arcs both ways, a full circle, a region with a void and an island in it (folded into one polygon
// with a void and one polygon), and a 2 x 3 step-and-repeat grid of a flash and a draw.
constexpr const char* kFixture = "export/every_kind.gbr";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GbrExportTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        saved_ = Model_Services().save();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
        ASSERT_TRUE(setConsolidation(true));
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }

    // The layer's (or composite's) file as the export writes it.
    std::string exported(int32_t layerNumber, int32_t composite = -1)
    {
        const std::string path = ::testing::TempDir() + "gbr_export_test.gbr";
        EXPECT_EQ(Gbr_ExportFile(w, path.c_str(), layerNumber, composite), 0);
        return readFile(path);
    }
    // Reads the text onto a new layer and answers it.
    Layer* readBack(const std::string& text)
    {
        Layer* back = Layer_AppendNew(w->layers);
        w->drawAttr->layer = back;
        EXPECT_EQ(readText(text), 0) << text;
        return back;
    }

    // Each object's geometry and the diameter it is drawn with: its width, or its aperture's size
    // when that aperture is round ("not round" otherwise).
    std::vector<std::string> drawnGeometry(const Layer* on) const
    {
        std::vector<std::string> out;
        for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
            if (it->layer != on)
                continue;
            std::string text = itemText(it);
            text.erase(0, text.find(' ', text.find("tag")) + 1);
            const Aperture* ap = it->aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), it->aperture) : nullptr;
            const bool round = ap && ap->GetType() == kApTypeRound;
            text += it->aperture < 0 ? " d" + std::to_string(it->width)
                    : round            ? " d" + std::to_string(ap->GetSizeX())
                                       : " not round";
            out.push_back(text);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    SvcTable::Saved saved_;
};

TEST_F(GbrExportTest, Rs274xRoundTripKeepsEveryObjectApertureAndVoid)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::vector<std::string> before = objectsOn(layer);
    ASSERT_FALSE(before.empty());
    const std::string text = exported(layer->number);
    EXPECT_EQ(objectsOn(readBack(text)), before) << text;
}

// A layer name with '*' or '%' would end the header comment and the %LN statement early, and the
// rest of the name would be read as data or parameters.
TEST_F(GbrExportTest, LayerNameWithBlockCharactersReadsBackTheSame)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    std::snprintf(layer->name, sizeof layer->name, "%s", "T*P%1");
    const std::vector<std::string> before = objectsOn(layer);
    const std::string text = exported(layer->number);
    EXPECT_NE(text.find("G04 Layer 7: T_P_1 *"), std::string::npos) << text;
    EXPECT_NE(text.find("%LNT_P_1*%"), std::string::npos) << text;
    EXPECT_EQ(objectsOn(readBack(text)), before);
}

TEST_F(GbrExportTest, Rs274dRoundTripWithTheApertureTableKeepsDrawsFlashesAndArcs)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::vector<std::string> before = objectsOn(layer);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    const std::string text = exported(layer->number);
    EXPECT_EQ(text.find('%'), std::string::npos) << "no parameter block in RS-274-D";
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    // Without parameters the file is read in slot 0's format with the table's apertures; step
    // and repeat is written out copy by copy, so the copies come back as objects of their own.
    const std::vector<std::string> after = objectsOn(readBack(text));
    for (const std::string& object : before) {
        const bool single = object.find("img0") != std::string::npos ||
                            (object.find("tag0") != std::string::npos && object.find("POLY") == std::string::npos);
        if (single) {
            EXPECT_NE(std::find(after.begin(), after.end(), object), after.end()) << object << "\n" << text;
        }
    }
    // The 2 x 3 grid of a flash and a draw comes back as six of each.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& o) { return o.find("FLASH ap1") == 0; }),
              1 + 6);
}

// Without folding, the clear region makes a composite of three layers (dark, clear, dark); the
// composite is written as one file with its polarity runs and read back into a composite of its
// own whose layers hold the same objects.
TEST_F(GbrExportTest, ClearPolarityCompositeRoundTripKeepsEveryLayerAndPolarity)
{
    ASSERT_TRUE(setConsolidation(false));
    ASSERT_EQ(readFixture(kFixture), 0);
    DesignData* d = Dsn_Of(w);
    ASSERT_TRUE(d && d->composites && d->composites->first);
    const Composite* c = d->composites->first;
    std::vector<std::vector<std::string>> before;
    std::vector<int32_t> polarities;
    for (const CompositeEntry* e = c->first; e; e = e->next) {
        before.push_back(objectsOn(e->layer));
        polarities.push_back(e->polarity);
    }
    ASSERT_GE(before.size(), 3u);
    const std::string text = exported(-1, c->number);
    readBack(text);
    const Composite* back = c->next;
    ASSERT_NE(back, nullptr) << text;
    size_t k = 0;
    for (const CompositeEntry* e = back->first; e; e = e->next, ++k) {
        ASSERT_LT(k, before.size());
        EXPECT_EQ(objectsOn(e->layer), before[k]) << "entry " << k << "\n" << text;
        EXPECT_EQ(e->polarity, polarities[k]) << "entry " << k;
    }
    EXPECT_EQ(k, before.size());
}

// The fault: once a net extraction had moved the copper into nets, the export wrote only what
// was left in the design's own lists (a board's copper layers came out almost empty). Every
// object and flash of the layer goes into one of two nets, one flash becomes a via of a padstack
// with a pad on the layer, and the layer written and read back holds what it held before.
TEST_F(GbrExportTest, WhatTheNetsHoldIsWrittenWithTheLayer)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::vector<std::string> before = objectsOn(layer);
    ASSERT_NO_FATAL_FAILURE(moveIntoNets());
    ASSERT_TRUE(objectsOn(layer).empty()) << "the design's own lists hold nothing of the layer";
    const std::string text = exported(layer->number);
    EXPECT_EQ(objectsOn(readBack(text)), before) << text;
}

TEST_F(GbrExportTest, EveryLineEndIsCrLf)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::string text = exported(layer->number);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at " << at;
}

TEST_F(GbrExportTest, MissingLayerReportsAndWritesNothing)
{
    const std::string path = ::testing::TempDir() + "gbr_export_missing.gbr";
    std::remove(path.c_str());
    EXPECT_EQ(Gbr_ExportFile(w, path.c_str(), 77, -1), 2);
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

// Objects drawn by a width (no D-code), as DXF import and drawn commands make them: two widths,
// a draw of three vertices, a draw, an arc and a full circle. Coordinates and widths are whole
// file units (0.000001 inch), so the file holds them exactly.
void addWidthDrawnObjects(Workspace* w, Layer* layer)
{
    const DrawAttr narrow {layer, -1, 0, 25400}, wide {layer, -1, 0, 50800};
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 254000, 0, 0);
    Vtx_Append(v, 254000, 127000, 0);
    ASSERT_NE(Item_CreateLine(w, Dsn_Items(w), v, &narrow, nullptr, 1), nullptr);
    v = Node_NewList();
    Vtx_Append(v, 0, 508000, 0);
    Vtx_Append(v, 381000, 508000, 0);
    ASSERT_NE(Item_CreateLine(w, Dsn_Items(w), v, &wide, nullptr, 1), nullptr);
    ASSERT_NE(Item_CreateArc(w, Dsn_Items(w), 635000, 0, 127000, 762000, 0, 635000, 127000, &narrow, nullptr, 1),
              nullptr);
    ASSERT_NE(Item_CreateCircle(w, Dsn_Items(w), 1016000, 254000, 63500, &wide, nullptr, 1), nullptr);
}

// Objects drawn by a width were left out of the file; each width is now written with a round
// aperture of that diameter, and the file reads back to the same draws, arc and circle.
TEST_F(GbrExportTest, WidthDrawnObjectsReadBackWithRoundAperturesOfTheirWidths)
{
    addWidthDrawnObjects(w, layer);
    const std::vector<std::string> before = drawnGeometry(layer);
    ASSERT_EQ(before.size(), 4u);
    UiResponder_Clear();
    const std::string text = exported(layer->number);
    EXPECT_NE(text.find("C,0.00200*"), std::string::npos) << text;
    EXPECT_NE(text.find("C,0.00400*"), std::string::npos) << text;
    for (const auto& box : UiResponder_Boxes())
        EXPECT_EQ(box.find("objects drawn with a width"), std::string::npos) << box;
    EXPECT_EQ(drawnGeometry(readBack(text)), before) << text;
}

// The round apertures an export adds to the design's D-code table are journalled: undo takes them
// out of the table again.
TEST_F(GbrExportTest, RoundAperturesAddedForWidthsAreUndone)
{
    addWidthDrawnObjects(w, layer);
    Undo_EndStep(w);
    exported(layer->number);
    ASSERT_GE(Dcode_FindDefined(table, kApTypeRound, 25400, 25400, 0.0, nullptr, nullptr), 0);
    ASSERT_GE(Dcode_FindDefined(table, kApTypeRound, 50800, 50800, 0.0, nullptr, nullptr), 0);
    Undo_UndoStep(w);
    EXPECT_EQ(Dcode_FindDefined(table, kApTypeRound, 25400, 25400, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(Dcode_FindDefined(table, kApTypeRound, 50800, 50800, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(drawnGeometry(layer).size(), 4u);
}

// When the D-code table has no room for a width's round aperture the object is left out and the
// export says how many were; a width whose round aperture the table holds is still written.
TEST_F(GbrExportTest, WidthDrawnObjectsLeftOutAndReportedWhenTheTableIsFull)
{
    ASSERT_TRUE(Dcode_SetCapacity(table, 2));
    ASSERT_EQ(Dcode_Define(table, kApTypeRound, 5080, 5080, 0.0, nullptr, nullptr), 0);
    ASSERT_EQ(Dcode_Define(table, kApTypeRound, 25400, 25400, 0.0, nullptr, nullptr), 1);
    addWidthDrawnObjects(w, layer);
    UiResponder_Clear();
    const std::string text = exported(layer->number);
    EXPECT_NE(text.find("G54D11*"), std::string::npos) << "the narrow objects, with D11\n" << text;
    EXPECT_NE(text.find("G01X20000D01*"), std::string::npos) << "the narrow draw\n" << text;
    EXPECT_EQ(text.find("Y40000"), std::string::npos) << "the wide draw is left out\n" << text;
    EXPECT_EQ(Dcode_FindDefined(table, kApTypeRound, 50800, 50800, 0.0, nullptr, nullptr), -1);
    bool reported = false;
    for (const auto& box : UiResponder_Boxes())
        reported = reported || box.find("2 objects drawn with a width") != std::string::npos;
    EXPECT_TRUE(reported);
}

OsReplaceFault failAtRename(OsReplaceStep step)
{
    return step == kOsReplaceRename ? OsReplaceFault::Fail : OsReplaceFault::None;
}

TEST_F(GbrExportTest, FailedWriteLeavesThePreviousFileAndReports)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::string path = ::testing::TempDir() + "gbr_export_previous.gbr";
    ASSERT_FALSE(writeTempFile("gbr_export_previous.gbr", "previous").empty());
    Os_SetReplaceFaultHookForTests(failAtRename);
    const int r = Gbr_ExportFile(w, path.c_str(), layer->number, -1);
    Os_SetReplaceFaultHookForTests(nullptr);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(readFile(path), "previous");
}

// The disk fills at any point of the file: before the first flush of the writer's text, inside
// it, just after it, and a byte before the end. The export answers failure and says so once,
// naming the file and the reason, and the previous file stays. A full disk crashed the export in
// its flush.
TEST_F(GbrExportTest, FullDiskAnywhereInTheFileFailsAndKeepsThePreviousFile)
{
    std::string flashes = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n";
    for (int k = 0; k < 12000; ++k)
        flashes += "X" + std::to_string((k % 200) * 500) + "Y" + std::to_string((k / 200) * 500) + "D03*\n";
    ASSERT_EQ(readText(flashes + "M02*\n"), 0);
    const size_t whole = exported(layer->number).size();
    ASSERT_GT(whole, size_t{2 * 64 * 1024}) << "the file takes several flushes";
    const std::string path = ::testing::TempDir() + "gbr_export_full.gbr";
    for (size_t room : {size_t{1}, size_t{4096}, size_t{64 * 1024 - 1}, size_t{64 * 1024 + 1}, whole - 1}) {
        ASSERT_FALSE(writeTempFile("gbr_export_full.gbr", "previous").empty());
        UiResponder_Clear();
        Os_SetReplaceDiskRoomForTests(room);
        const int r = Gbr_ExportFile(w, path.c_str(), layer->number, -1);
        Os_SetReplaceDiskRoomForTests(0);
        EXPECT_EQ(r, 1) << "room " << room;
        EXPECT_EQ(readFile(path), "previous") << "room " << room;
        const std::vector<std::string> boxes = UiResponder_Boxes();
        ASSERT_EQ(boxes.size(), 1u) << "room " << room;
        EXPECT_NE(boxes[0].find(path + " could not be written (No space left on device)"), std::string::npos)
            << "room " << room << ": " << boxes[0];
    }
    Os_SetReplaceDiskRoomForTests(whole);
    EXPECT_EQ(Gbr_ExportFile(w, path.c_str(), layer->number, -1), 0) << "exactly room enough";
    Os_SetReplaceDiskRoomForTests(0);
    EXPECT_EQ(readFile(path).size(), whole);
}

// A small design for the golden files: standard apertures and a macro, a polygon whose void holds
// an island, a clear run and a step-and-repeat grid. The names "MY-PAD" and "PAD$1" are not valid
// macro names and must come out rewritten the same way in %AM and %ADD.
const char kGoldenFixture[] =
    "%FSLAX24Y24*%\n%MOIN*%\n"
    "%AMMY-PAD*1,1,0.04,0,0*21,0,0.01,0.06,0,0,0*%\n"
    "%ADD10C,0.0100*%\n%ADD11R,0.0200X0.0300*%\n%ADD12MY-PAD*%\n"
    "D10*X0Y0D02*G01X10000Y0D01*D11*X20000Y0D03*D12*X30000Y0D03*\n"
    "G36*X0Y10000D02*X10000Y10000D01*X10000Y20000D01*X0Y20000D01*X0Y10000D01*G37*\n"
    "%LPC*%\nG36*X2000Y12000D02*X8000Y12000D01*X8000Y18000D01*X2000Y18000D01*X2000Y12000D01*G37*\n"
    "%LPD*%\nG36*X4000Y14000D02*X6000Y14000D01*X6000Y16000D01*X4000Y16000D01*X4000Y14000D01*G37*\n"
    "%SRX3Y2I0.5J0.25*%\nD11*X50000Y0D03*\n%SRX1Y1I0J0*%\nM02*\n";

TEST_F(GbrExportTest, FileMatchesGoldenHeaderFormatMacrosDefinitionsPolarityNestingAndStepRepeat)
{
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
    ASSERT_EQ(readText(kGoldenFixture), 0);
    std::snprintf(layer->name, sizeof layer->name, "%s", "TOP");
    const std::string path = ::testing::TempDir() + "gbr_export_golden.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Gbr_ExportToStream(w, f, layer->number, -1, "Trazel V7.5 (Build 195) Date:  fixed"), 0);
    std::fclose(f);
    const std::string golden = Test_DataPath("/gerber/export/nested_macro_sr.gbr");
    EXPECT_EQ(readFile(path), readFile(golden)) << "compare " << path << " with " << golden;
}

struct StepMirrorCase {
    const char* setting; // [Photoplotter] Mivatec_Compatible_MI; null: no key
    int mirrored;
    const char* stepBlock;
};

class GbrExportStepMirrorTest : public GbrExportTest, public ::testing::WithParamInterface<StepMirrorCase> {
protected:
    void TearDown() override
    {
        Pref_WriteString("Photoplotter", "Mivatec_Compatible_MI", nullptr);
        GbrExportTest::TearDown();
    }
};

// The I step of a mirrored image's %SR is negated only when the setting says "No" outright; the
// default and "Yes" keep the design's sign, and an unmirrored image never negates.
TEST_P(GbrExportStepMirrorTest, StepSignOfAMirroredImageFollowsTheSetting)
{
    const StepMirrorCase& c = GetParam();
    Pref_WriteString("Photoplotter", "Mivatec_Compatible_MI", c.setting);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.0100*%%SRX3Y2I0.5J0.25*%D10*X0Y0D03*%SR*%M02*"), 0);
    Layer_SetMirrored(layer, c.mirrored);
    const std::string text = exported(layer->number);
    EXPECT_NE(text.find(c.stepBlock), std::string::npos) << text;
    EXPECT_NE(text.find("%SRX1Y1I0J0*%"), std::string::npos) << "the closing block took a sign: " << text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, GbrExportStepMirrorTest, ::testing::Values(
    StepMirrorCase{nullptr, 1, "%SRX3Y2I0.5J0.25*%"},  // the default keeps the sign
    StepMirrorCase{"Yes",   1, "%SRX3Y2I0.5J0.25*%"},
    StepMirrorCase{"No",    1, "%SRX3Y2I-0.5J0.25*%"},
    StepMirrorCase{"no",    1, "%SRX3Y2I-0.5J0.25*%"},  // read without regard to case
    StepMirrorCase{"No",    0, "%SRX3Y2I0.5J0.25*%"})); // an unmirrored image
// clang-format on

struct CoordCase {
    int32_t zeros, intDigits, decDigits, units;
    int32_t value;
    const char* text;
};

class GbrExportCoordTest : public GbrExportTest, public ::testing::WithParamInterface<CoordCase> {};

TEST_P(GbrExportCoordTest, CoordinateDigitsFollowTheZeroSuppression)
{
    const CoordCase& c = GetParam();
    Fmt_SetZeros(w, kMachinePhotoplotter, c.zeros);
    Fmt_SetDigits(w, kMachinePhotoplotter, c.intDigits, c.decDigits);
    Fmt_SetUnits(w, kMachinePhotoplotter, c.units);
    GbrWriter g;
    Gbr_StartWriter(&g, w, nullptr);
    char text[kGbrCoordTextMax];
    Gbr_FormatCoord(&g, c.value, text);
    EXPECT_STREQ(text, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, GbrExportCoordTest, ::testing::Values(
    CoordCase{2, 2, 4, 0,     12700, "000010"},   // one mil, nothing omitted
    CoordCase{1, 2, 4, 0,     12700, "00001"},    // trailing zeros omitted
    CoordCase{0, 2, 4, 0,     12700, "10"},       // leading zeros omitted
    CoordCase{2, 2, 4, 0,    -12700, "-000010"},  // the sign takes a place of its own
    CoordCase{1, 2, 3, 0,  12700000, "01"},       // one inch in 2.3
    CoordCase{1, 2, 3, 0,  -6350000, "-005"},     // half an inch below
    CoordCase{1, 2, 3, 0,         0, "0"},        // zero keeps one digit
    CoordCase{2, 9, 9, 1,   1000000, "000000002000000000"}, // 2 mm at the widest format
    CoordCase{1, 1, 3, 0, 127000000, "10000"}     // more digits than the format: whole, zeros kept
));
// clang-format on

TEST_F(GbrExportTest, ModalPairOfTheSamePointWritesY)
{
    const std::string path = ::testing::TempDir() + "gbr_export_modal.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    GbrWriter g;
    Gbr_StartWriter(&g, w, f);
    Gbr_WriteXY(&g, 12700, 25400);
    Gbr_WriteEob(&g);
    Gbr_WriteXY(&g, 12700, 25400);
    Gbr_WriteEob(&g);
    Gbr_FlushWriter(&g);
    std::fclose(f);
    EXPECT_EQ(readFile(path), "X1000Y2000*\r\nY2000*\r\n");
}

TEST_F(GbrExportTest, IncrementalPairsAreDifferencesOfRoundedPositions)
{
    Fmt_SetMode(w, kMachinePhotoplotter, 1);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 3);
    const std::string path = ::testing::TempDir() + "gbr_export_incremental.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    GbrWriter g;
    Gbr_StartWriter(&g, w, f);
    // 0.6 mil steps round to 1, 1, 2 mils absolute: differences 1, 0, 1 (modal: the unchanged X
    // left out), where differences of the exact steps would round to 1, 1, 1.
    for (int32_t x : {7620, 15240, 22860}) {
        Gbr_WriteXY(&g, x, 0);
        Gbr_WriteEob(&g);
    }
    Gbr_FlushWriter(&g);
    std::fclose(f);
    EXPECT_EQ(readFile(path), "X1Y0*\r\nY0*\r\nX1*\r\n");
}

} // namespace
