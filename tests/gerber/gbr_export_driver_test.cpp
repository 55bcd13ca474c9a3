// The export operations: the files a layer or a composite goes to in each photoplotter format, the
// log of a composite's further files, a format without a writer, and the step-and-repeat switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/gbr_write_services.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "platform/os/os_replace.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/text_file.h"

namespace export_driver_test {

constexpr const char* kFixture = "export/every_kind.gbr";

bool exists(const std::string& path) { return std::ifstream(path).good(); }

bool reported(const char* words)
{
    for (const auto& box : UiResponder_Boxes())
        if (box.find(words) != std::string::npos)
            return true;
    return false;
}

class GbrExportDriverTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        saved_ = Model_Services().save();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    std::string path(const char* name) const { return dir_.file(name); }
    // The fixture read with its polygons folded, its objects, and the layer exported as a Fire file.
    void exportFixtureAsFire(std::vector<std::string>* before, std::string* text)
    {
        ASSERT_TRUE(setConsolidation(true));
        ASSERT_EQ(readFixture(kFixture), 0);
        *before = objectsOn(layer);
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
        const std::string out = path("fire.gbr");
        ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
        *text = Test_ReadFile(out);
    }

    TempDir dir_;
    SvcTable::Saved saved_;
};

TEST_F(GbrExportDriverTest, LayerExportWritesTheNamedFileThatReadsBackTheSame)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::vector<std::string> before = objectsOn(layer);
    const std::string out = path("top.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    Layer* back = Layer_AppendNew(w->layers);
    w->drawAttr->layer = back;
    ASSERT_EQ(readText(Test_ReadFile(out)), 0);
    EXPECT_EQ(objectsOn(back), before);
}

// An NC layer is written through the photoplot data its elements make, which goes again after
// the write. What the layer held before (drawn on it by hand, read onto it) stayed no longer: the
// clearing took every item of the layer with it.
TEST_F(GbrExportDriverTest, ExportOfAnNcLayerKeepsWhatItHeldBefore)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readFixture(kFixture), 0);
    // A second layer's objects, which the clearing must not reach either.
    Layer* other = Layer_AppendNew(w->layers);
    w->drawAttr->layer = other;
    ASSERT_EQ(readFixture(kFixture), 0);
    w->drawAttr->layer = layer;
    const std::vector<std::string> others = objectsOn(other);
    ASSERT_FALSE(others.empty());
    layer->type = kLayerTypeNc;
    const std::vector<std::string> before = objectsOn(layer);
    ASSERT_FALSE(before.empty());
    const std::string out = path("nc.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    EXPECT_EQ(objectsOn(layer), before) << "the export took the layer's own objects away";
    EXPECT_EQ(objectsOn(other), others) << "the export took another layer's objects away";
    EXPECT_FALSE(Test_ReadFile(out).empty());
}

// RS-274-D has no polarity: a composite goes to one file a layer, the first into the plot file
// with the header comments, every further one into "<plot file>.cNN" (NN its layer number plus
// one) with the same body as that layer alone, and a log beside the first names the further files;
// the layers keep the files they were read from.
TEST_F(GbrExportDriverTest, Rs274dCompositeWritesOneFileALayerAndALogNamingThem)
{
    ASSERT_TRUE(setConsolidation(false));
    ASSERT_EQ(readFixture(kFixture), 0);
    DesignData* d = Dsn_Of(w);
    ASSERT_TRUE(d && d->composites && d->composites->first);
    const Composite* c = d->composites->first;
    std::vector<Layer*> layers;
    std::vector<std::string> imported;
    for (const CompositeEntry* e = c->first; e; e = e->next) {
        layers.push_back(e->layer);
        imported.push_back(e->layer ? e->layer->fileName : "");
    }
    ASSERT_EQ(layers.size(), 3u);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    const std::string plot = path("board.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layers[0]->number, c->number, plot.c_str(), 0), 0);

    const std::string first = Test_ReadFile(plot);
    EXPECT_NE(first.find("G04 "), std::string::npos) << first;
    const std::string log = Test_ReadFile(path("board.err"));
    for (size_t k = 0; k < layers.size(); ++k) {
        const std::string file = k == 0 ? plot : Gbr_CompositeLayerFileName(plot.c_str(), layers[k]);
        ASSERT_TRUE(exists(file)) << file;
        const std::string text = Test_ReadFile(file);
        const std::string alone = path("alone.gbr");
        ASSERT_EQ(Gbr_ExportFile(w, alone.c_str(), layers[k]->number, -1), 0);
        EXPECT_EQ(Test_DropLines(text, "G04"), Test_DropLines(Test_ReadFile(alone), "G04")) << file;
        if (k > 0) {
            EXPECT_EQ(text.find("G04"), std::string::npos) << "header comments in the first file only";
            EXPECT_NE(log.find(file), std::string::npos) << log;
            EXPECT_EQ(std::string(layers[k]->fileName), imported[k]) << "the layer lost the file it came from";
        }
    }
}

// Fire 9XXX (and an RS-274-D composite) write one file a layer through the driver: objects drawn
// by a width (no D-code) take the round apertures of their widths there too, as in an RS-274-X
// file; the driver's own files had left them out.
TEST_F(GbrExportDriverTest, FireLayerFileWritesWidthDrawnObjectsWithTheirRoundApertures)
{
    const DrawAttr narrow {layer, -1, 0, 25400};
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 254000, 0, 0);
    ASSERT_NE(Item_CreateLine(w, Dsn_Items(w), v, &narrow, nullptr, 1), nullptr);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    const std::string plot = path("width.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, plot.c_str(), 0), 0);
    EXPECT_NE(Test_ReadFile(plot).find("D01"), std::string::npos) << Test_ReadFile(plot);
    EXPECT_FALSE(reported("objects drawn with a width"));
}

TEST_F(GbrExportDriverTest, CompositeLayerFileNameTakesTheLayerNumberPlusOne)
{
    Layer second {};
    second.number = 1;
    Layer twelfth {};
    twelfth.number = 11;
    EXPECT_EQ(Gbr_CompositeLayerFileName("/out/plot.gbr", &second), "/out/plot.c02");
    EXPECT_EQ(Gbr_CompositeLayerFileName("/out/plot", &twelfth), "/out/plot.c12");
    EXPECT_EQ(Gbr_CompositeLayerFileName("/out/plot.gbr", nullptr), "-");
}

// The contour output writes layers only: a composite is reported and the previous file stays.
TEST_F(GbrExportDriverTest, ContourOutputOfACompositeReportsAndLeavesThePreviousFile)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::string out = path("kept.gbr");
    std::ofstream(out, std::ios::binary) << "previous";
    Fmt_SetType(w, kMachinePhotoplotter, kPlotBarcoDpf);
    EXPECT_EQ(Gbr_ExportLayerOp(w, layer->number, 0, out.c_str(), 0), kGbrExportNothing);
    EXPECT_TRUE(reported("nothing was written"));
    EXPECT_EQ(Test_ReadFile(out), "previous");
}

TEST_F(GbrExportDriverTest, ContourOutputOfALayerIsWritten)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::string out = path("layer.dpf");
    Fmt_SetType(w, kMachinePhotoplotter, kPlotBarcoDpf);
    EXPECT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    const std::string text = Test_ReadFile(out);
    EXPECT_NE(text.find("U=MIL"), std::string::npos) << text;
    EXPECT_NE(text.find("\nA1"), std::string::npos) << text;
}

// The export statement writes where it says, in every format through a file that replaces the
// target once complete: when the replacement fails, the statement answers failure, the box names
// the file and the previous file is left as it was. The contour output wrote into the target
// itself and answered a file it could not open without a word.
OsReplaceFault failRename(OsReplaceStep step) { return step == kOsReplaceRename ? OsReplaceFault::Fail : OsReplaceFault::None; }

class GbrExportStatementFailureTest : public GbrExportDriverTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GbrExportStatementFailureTest, AFailedReplacementAnswersFailureNamesTheFileAndKeepsIt)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    Gbr_RegisterExportOps();
    Fmt_SetType(w, kMachinePhotoplotter, GetParam());
    const std::string out = path("kept.gbr");
    std::ofstream(out, std::ios::binary) << "previous";
    Os_SetReplaceFaultHookForTests(failRename);
    const uint8_t answer = Cmd_DispatchOp(w, 11072, layer->number, -1, 0, 0, 0, out.c_str());
    Os_SetReplaceFaultHookForTests(nullptr);
    Cmd_ResetHandlers();
    EXPECT_EQ(answer, 0) << "a failed export answered success";
    EXPECT_TRUE(reported(out.c_str())) << ::testing::PrintToString(UiResponder_Boxes());
    EXPECT_EQ(Test_ReadFile(out), "previous");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    EXPECT_NE(Test_ReadFile(out), "previous");
}

// A disk that fills in the middle of the file: the one box names the file and the reason.
TEST_P(GbrExportStatementFailureTest, AFullDiskAnswersFailureNamesTheFileOnceAndKeepsIt)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    Gbr_RegisterExportOps();
    Fmt_SetType(w, kMachinePhotoplotter, GetParam());
    const std::string out = path("kept.gbr");
    std::ofstream(out, std::ios::binary) << "previous";
    UiResponder_Clear();
    Os_SetReplaceDiskRoomForTests(40);
    const uint8_t answer = Cmd_DispatchOp(w, 11072, layer->number, -1, 0, 0, 0, out.c_str());
    Os_SetReplaceDiskRoomForTests(0);
    Cmd_ResetHandlers();
    EXPECT_EQ(answer, 0) << "a failed export answered success";
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find(out + " could not be written (No space left on device)"), std::string::npos) << boxes[0];
    EXPECT_EQ(Test_ReadFile(out), "previous");
}

INSTANTIATE_TEST_SUITE_P(Formats, GbrExportStatementFailureTest,
                         ::testing::Values(kPlotRs274D, kPlotRs274X, kPlotFire9xxx, kPlotBarcoDpf));

// The keys of the file's "G04%" lines in order.
std::vector<std::string> fireKeys(const std::string& text)
{
    std::vector<std::string> keys;
    for (size_t at = text.find("G04%"); at != std::string::npos; at = text.find("G04%", at + 4)) {
        const size_t end = text.find_first_of("=.,:", at + 4);
        keys.push_back(text.substr(at + 4, end - at - 4));
    }
    return keys;
}

TEST_F(GbrExportDriverTest, FireLayerFileHasItsBlocksAndReadsBackThroughTheFireReader)
{
    std::vector<std::string> before;
    std::string text;
    ASSERT_NO_FATAL_FAILURE(exportFixtureAsFire(&before, &text));
    std::vector<std::string> keys = fireKeys(text);
    const std::vector<std::string> parameters = {"FILE", "PAR", "MODE", "UNIT", "ZERO", "FORM", "IMTP",
                                                 "ADRS", "MIRR", "CROS", "EMUL", "XSCL", "YSCL", "POEX",
                                                 "POIN", "MRGE", "NEXT", "NFLG", "EOP", "APR"};
    ASSERT_GT(keys.size(), parameters.size() + 1) << text;
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + parameters.size()), parameters) << text;
    EXPECT_EQ(keys.back(), "EOA") << text;
    EXPECT_NE(text.find("G04%FILE=\"fire.gbr\";%*\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("G04%NEXT==\"-\";%*\r\nG04%NFLG=P;%*"), std::string::npos) << text;
    EXPECT_NE(text.find("G04%MRGE=PAINT;"), std::string::npos) << text;
    EXPECT_NE(text.find("M02*"), std::string::npos) << text;

    Layer* back = Layer_AppendNew(w->layers);
    w->drawAttr->layer = back;
    ASSERT_EQ(readText(text), 0);
    // A Fire file has no step and repeat: the 2 x 3 grid of a flash and a draw comes back copy by
    // copy. Every other flash, draw, arc and circle comes back as it was.
    const std::vector<std::string> after = objectsOn(back);
    for (const std::string& object : before)
        if (object.find("POLY") == std::string::npos && object.find("img2") == std::string::npos &&
            object.find("tag2") == std::string::npos) {
            EXPECT_NE(std::find(after.begin(), after.end(), object), after.end()) << object << "\n" << text;
        }
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& o) { return o.find("FLASH ap1") == 0; }),
              1 + 6);
}

// A composite is a set of Fire files: each names the next with NFLG=M, the last names "-", and
// each file's merge follows its layer's polarity.
TEST_F(GbrExportDriverTest, FireCompositeIsAChainOfFilesEachNamingTheNext)
{
    ASSERT_TRUE(setConsolidation(false));
    ASSERT_EQ(readFixture(kFixture), 0);
    DesignData* d = Dsn_Of(w);
    ASSERT_TRUE(d && d->composites && d->composites->first);
    const Composite* c = d->composites->first;
    std::vector<const CompositeEntry*> entries;
    for (const CompositeEntry* e = c->first; e; e = e->next)
        entries.push_back(e);
    ASSERT_EQ(entries.size(), 3u);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    const std::string plot = path("set.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, entries[0]->layer->number, c->number, plot.c_str(), 0), 0);
    std::string file = plot;
    for (size_t k = 0; k < entries.size(); ++k) {
        const std::string text = Test_ReadFile(file);
        ASSERT_FALSE(text.empty()) << file;
        const bool last = k + 1 == entries.size();
        const std::string next = last ? "-" : Gbr_CompositeLayerFileName(plot.c_str(), entries[k + 1]->layer);
        const std::string nextName = next.substr(next.find_last_of('/') + 1);
        EXPECT_NE(text.find("G04%NEXT==\"" + nextName + "\";%*\r\nG04%NFLG=" + (last ? "P" : "M")), std::string::npos)
            << text;
        const bool paint = (c->background == -1) == (entries[k]->polarity == 1);
        EXPECT_NE(text.find(paint ? "MRGE=PAINT" : "MRGE=SCRATCH"), std::string::npos) << k << "\n" << text;
        file = next;
    }
}

TEST_F(GbrExportDriverTest, MissingLayerOrPathReportsAndWritesNothing)
{
    const std::string out = path("none.gbr");
    EXPECT_EQ(Gbr_ExportLayerOp(w, 77, -1, out.c_str(), 0), kGbrExportNothing);
    EXPECT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, "", 0), kGbrExportNothing);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    EXPECT_EQ(Gbr_ExportLayerOp(w, layer->number, 55, out.c_str(), 0), kGbrExportNothing);
    EXPECT_FALSE(exists(out));
}

// The header comments option was read by nobody: the header was written whatever it said.
TEST_F(GbrExportDriverTest, HeaderCommentsFollowTheirOption)
{
    ASSERT_EQ(readFixture(kFixture), 0);
    const std::string out = path("header.gbr");
    for (int32_t on : {0, 1}) {
        w->settings->includeGerberHeader = on;
        ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
        EXPECT_EQ(Test_ReadFile(out).find("G04 ") != std::string::npos, on == 1) << on;
    }
}

// The Fire next-file form of the settings: NEXT= when it is off (NEXT== by default).
TEST_F(GbrExportDriverTest, FireNextFileTakesThePlainFormWhenTheEqualFormIsOff)
{
    ASSERT_TRUE(setConsolidation(false));
    ASSERT_EQ(readFixture(kFixture), 0);
    DesignData* d = Dsn_Of(w);
    ASSERT_TRUE(d && d->composites && d->composites->first && d->composites->first->first);
    const Composite* c = d->composites->first;
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    w->settings->fireNextEqual = 0;
    const std::string plot = path("plain.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, c->first->layer->number, c->number, plot.c_str(), 0), 0);
    EXPECT_NE(Test_ReadFile(plot).find("G04%NEXT=\"plain.c"), std::string::npos) << Test_ReadFile(plot);
}

struct StepRepeatCase {
    int32_t type;
    int32_t value;
    int32_t inEffect;
};

TEST_F(GbrExportDriverTest, StepRepeatTakesEffectOnlyForRs274xAndFire)
{
    const StepRepeatCase cases[] = {{kPlotRs274D, 1, 0}, {kPlotRs274X, 1, 1}, {kPlotFire9xxx, 1, 1},
                                    {kPlotBarcoDpf, 1, 0}, {kPlotRs274X, 0, 0}};
    for (const StepRepeatCase& c : cases) {
        Fmt_SetType(w, kMachinePhotoplotter, c.type);
        ASSERT_EQ(Gbr_SetStepRepeatOp(w, c.value), 1);
        EXPECT_EQ(w->settings->useStepRepeat, c.value) << c.type;
        EXPECT_EQ(w->settings->plotStepRepeatInEffect, c.inEffect) << c.type << " " << c.value;
    }
    EXPECT_EQ(Gbr_SetStepRepeatOp(w, 2), 0);
    EXPECT_EQ(w->settings->useStepRepeat, 0) << "a refused value changes nothing";
}

// The D-code numbers of a Fire parameter line "G04%<key>=a,b;".
std::pair<int, int> fireDcodes(const std::string& text, const char* key)
{
    const size_t at = text.find(std::string("G04%") + key + "=");
    int a = -1, b = -1;
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at + std::strlen(key) + 5, "%d,%d", &a, &b);
    return {a, b};
}

// A Fire file has no areas: a polygon's outline is drawn with an exterior polygon D-code (the two
// in turn) and a void's with an interior one, which the plotter fills; the Fire reader builds the
// same polygons from them.
TEST_F(GbrExportDriverTest, FirePolygonsAreOutlinesOfThePolygonDcodesAndReadBack)
{
    std::vector<std::string> before;
    std::string text;
    ASSERT_NO_FATAL_FAILURE(exportFixtureAsFire(&before, &text));
    EXPECT_EQ(text.find("G36"), std::string::npos) << text;
    const auto [exterior1, exterior2] = fireDcodes(text, "POEX");
    const auto [interior1, interior2] = fireDcodes(text, "POIN");
    ASSERT_GT(exterior1, 0);
    const size_t body = text.find("G04%EOA.");
    const size_t first = text.find("G54D" + std::to_string(exterior1) + "*", body);
    const size_t hole = text.find("G54D" + std::to_string(interior1) + "*", body);
    const size_t second = text.find("G54D" + std::to_string(exterior2) + "*", body);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(hole, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << "the second polygon takes the second exterior D-code\n" << text;
    EXPECT_EQ(text.find("G54D" + std::to_string(interior2) + "*", body), std::string::npos) << "one void only";

    Layer* back = Layer_AppendNew(w->layers);
    w->drawAttr->layer = back;
    ASSERT_EQ(readText(text), 0);
    const std::vector<std::string> after = objectsOn(back);
    const auto polygons = [](const std::vector<std::string>& objects) {
        std::vector<std::string> out;
        for (const std::string& o : objects)
            if (o.find("POLY") != std::string::npos)
                out.push_back(o.substr(o.find("POLY")));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(polygons(after), polygons(before)) << text;
}

// The film size line gives the film box in whole inches, the height first with the axes swapped;
// swapped axes write CROS=Y, MIRR=Y and the offsets instead of MIRR=N and CROS=X. The options are
// statements a macro replays; values other than 0 and 1 are refused.
TEST_F(GbrExportDriverTest, FireFilmSizeAndSwappedAxesFollowTheirStatements)
{
    Gbr_RegisterExportOps();
    ASSERT_EQ(readFixture(kFixture), 0);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    const std::string out = path("fire.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    std::string text = Test_ReadFile(out);
    EXPECT_EQ(text.find("FSZE"), std::string::npos);
    EXPECT_NE(text.find("G04%MIRR=N;%*\r\nG04%CROS=X;"), std::string::npos) << text;

    w->settings->filmBox[0] = 0, w->settings->filmBox[1] = 20 * 12700000;
    w->settings->filmBox[2] = 24 * 12700000, w->settings->filmBox[3] = 0;
    EXPECT_EQ(Cmd_DispatchOp(w, 10489, 1, 0, 0, 0, 0, nullptr), 1);
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    text = Test_ReadFile(out);
    EXPECT_NE(text.find("G04%IMTP=POSITIVE;%*\r\nG04%FSZE=24,20;%*\r\nG04%ADRS=Q;"), std::string::npos) << text;

    EXPECT_EQ(Cmd_DispatchOp(w, 10382, 1, 0, 0, 0, 0, nullptr), 1);
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 0), 0);
    text = Test_ReadFile(out);
    EXPECT_NE(text.find("G04%FSZE=20,24;"), std::string::npos) << text;
    EXPECT_NE(text.find("G04%CROS=Y;%*\r\nG04%MIRR=Y;%*\r\nG04%XOFS=0.000000;%*\r\nG04%YOFS="), std::string::npos)
        << text;
    EXPECT_EQ(text.find("MIRR=N"), std::string::npos);
    for (int32_t op : {10382, 10489})
        EXPECT_EQ(Cmd_DispatchOp(w, op, 2, 0, 0, 0, 0, nullptr), 0) << op;
    EXPECT_EQ(Gbr_GetSwapAxes(w), 1);
    EXPECT_EQ(Gbr_GetFilmSizeFlag(w), 1);
    Cmd_ResetHandlers();
}

} // namespace export_driver_test
