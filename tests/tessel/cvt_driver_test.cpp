// The conversion driver's stage sequence and the console answers that stand in for the user.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "platform/os/svc_table.h"
#include "support/design_fixture.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_console.h"
#include "tessel/cvt_convert.h"
#include "tessel/tessel_core_fixture.h"
#include "translators/trx_services.h"

namespace {

// Runs stub stage lists, the real stage table, the finishing steps and the console helpers, and
// compares their results, stderr and progress text with fixed values. The stubs append their own
// number to this shared log, so its contents show both which stages ran and in what order. The log
// outlives a table row and has to be cleared before each run. The finishing tests work instead on
// a fixture design, built before and torn down after each test.
std::vector<int> g_ran;

int stageOk(CvtState&) { return g_ran.push_back(0), CVT_STAGE_OK; }
// The comma operator logs the call first and then yields the failure helper's own return value, so
// the runner sees exactly what a real stage would hand back.
int stageFails(CvtState&) { return g_ran.push_back(1), Cvt_GeneralFailure(); }
int stageNoMemory(CvtState&) { return g_ran.push_back(2), Cvt_OutOfMemory("add layer map"); }
// Returns OK even after the exit call, so the expected result 1 cannot come from the stage's
// return value.
int stageExits(CvtState& c) { return g_ran.push_back(3), Cvt_CoreExit(c), CVT_STAGE_OK; }

struct StageRow {
    const char* what;
    std::vector<CvtStageRow> stages;
    int result;
    // Stub numbers in call order: {0, 1} for a list of three stages means the third was never
    // reached.
    std::vector<int> ran;
};

TEST(TesselDriver, TheFirstFailingStageEndsTheSequence) {
    const StageRow rows[] = {
        {"all succeed", {{stageOk, nullptr}, {stageOk, nullptr}}, 0, {0, 0}},
        {"general failure", {{stageOk, nullptr}, {stageFails, nullptr}, {stageOk, nullptr}}, 1, {0, 1}},
        {"out of memory", {{stageNoMemory, nullptr}, {stageOk, nullptr}}, 2, {2}},
        // The core's exit would have ended the workstation: the design after it is not trusted.
        {"core exit", {{stageExits, nullptr}, {stageOk, nullptr}}, 1, {3}},
    };
    for (const StageRow& row : rows) {
        // A fresh frame and state for each row, so an exit or failure noted in one row cannot
        // change the next.
        CvtFrame f;
        CvtState c{f};
        g_ran.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Cvt_RunStages(c, row.stages.data(), static_cast<int>(row.stages.size())), row.result) << row.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_ran, row.ran) << row.what;
        if (row.result == 2) {
            EXPECT_EQ(err, "add layer map Program ran out of memory\n");
        } else if (row.result == 1 && row.ran.back() == 1) {
            // Result 1 also belongs to the core exit row, whose last log entry is 3; the message
            // is checked only when stub 1 ended the run.
            EXPECT_EQ(err, "Program processing general failure\n");
        }
    }
}

TEST(TesselDriver, TheStagesRunInTheirOrderWithTheirProgressLines) {
    int count = 0;
    const CvtStageRow* stages = Cvt_Stages(&count);
    ASSERT_EQ(count, 10);
    std::vector<std::string> lines;
    // A stage without a progress line has a null pointer, which must not reach std::string; "-"
    // marks it in the expected list.
    for (int i = 0; i < count; ++i) lines.push_back(stages[i].progress ? stages[i].progress : "-");
    EXPECT_EQ(lines, (std::vector<std::string>{"-", "Getting Fonts\n", "Getting Comps\n", "Getting Nets\n",
                                               "Getting Texts\n", "Getting Copper Shapes\n",
                                               "Getting Copper Hatches\n", "Getting Annotations\n", "-", "-"}));
}

// The finishing steps over the fixture design, with what each step leaves to see.
class TesselFinish : public testing::Test {
protected:
    void SetUp() override {
        TesselCore_SetUp(&f_);
        Aperture* round = Ap_NewOfType(kApTypeRound);
        round->SetSizeX(20000);
        // The returned index is kept because pins refer to an aperture by its number, as the later
        // check of partPin->aperture does.
        round_ = Dcode_Add(Dcode_TableOf(f_.w), round);
        Ap_Delete(round);
        progress_ = open_memstream(&bytes_, &length_);
        frame_.progress = progress_;
    }
    void TearDown() override {
        TesselCore_TearDown(&f_);
        // The stream is closed before its buffer is freed, since fclose still flushes into that
        // buffer. The buffer belongs to the caller, so both steps are needed.
        if (progress_) fclose(progress_);
        free(bytes_);
    }
    std::string progressText() {
        // open_memstream brings the pointer and length up to date only on a flush or close;
        // without this the text could be stale.
        fflush(progress_);
        return std::string(bytes_, length_);
    }
    // A used padstack record with a pad on top only and no drill: a surface pad.
    Padstack* surfacePad(int32_t index) {
        Padstack* p = Pstk_GetByIndex(Pstk_Table(f_.w), index);
        Pstk_SetPad(p, f_.top, round_);
        Pstk_SetUsed(p, 1);
        return p;
    }
    Item* line(Net* net, std::initializer_list<GeomPoint> ps) {
        SList* list = Node_NewList();
        for (GeomPoint p : ps) Vtx_Append(list, p.x, p.y, 0);
        DrawAttr attr{f_.top, 0, 0, 100};
        return Item_CreateLine(f_.w, net->objects, list, &attr, net, 1);
    }
    // The items on a layer: how many, and how many of them are merged plane polygons.
    static std::pair<int, int> itemsOn(const Layer* layer) {
        int all = 0, planes = 0;
        // The loop header counts every reference, while the body adds to planes only for a polygon
        // with the round-ends fill bit. The kind is masked first because it can hold other bits
        // beside the item kind.
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next, ++all)
            planes += (r->item->kind & kItemKindMask) == kItemPolygon && (r->item->fill & kFillRoundEnds);
        return {all, planes};
    }
    FixtureDesign f_;
    CvtFrame frame_;
    FILE* progress_ = nullptr;
    char* bytes_ = nullptr;
    size_t length_ = 0;
    int32_t round_ = -1;
};

TEST_F(TesselFinish, TheTranslationCoreFinishesTheConvertedDesign) {
    CvtState c{frame_};
    c.w = f_.w;
    Obj_AddCapDef(Obj_DesignCapDefs(f_.w, 0), "CadxCAP1");
    // A custom pad: its definition is flashed through the table and belongs to the design.
    CapDef* pad = Obj_AddCapDef(Obj_DesignCapDefs(f_.w, 0), "CadxCAP2");
    // Only CadxCAP2 gets an aperture; CadxCAP1 has none, and that difference decides which
    // definition survives.
    const int32_t padIndex = Ap_FindOrAdd(f_.w, CVT_AP_CUSTOM, 0, 0, "CadxCAP2");
    ASSERT_GE(padIndex, 0);
    Pin* partPin = Part_Pins(f_.resistor)->first;
    partPin->kind = kPinPadstack;
    // The two pins use separate padstack records, 30 and 31, so converting one cannot affect the
    // other.
    partPin->padstack = surfacePad(30);
    Pin* compPin = Comp_GetPins(f_.u2)->first;
    compPin->kind = kPinPadstack;
    compPin->padstack = surfacePad(31);
    f_.top->state = kLayerHidden;
    Layer* emptyHidden = Layer_GetOrCreate(f_.w->layers, 9);
    emptyHidden->state = kLayerHidden;
    Net* cross = Net_Create(f_.w, Net_DesignList(f_.w), "CROSS");
    // The diagonals cross at (10000, 10000), away from their ends, so the split must add a vertex:
    // two points become three.
    Item* a = line(cross, {{0, 0}, {20000, 20000}});
    line(cross, {{0, 20000}, {20000, 0}});
    const int topItems = itemsOn(f_.top).first;

    Cvt_FinishDesign(c);

    CapDefList* defs = Obj_DesignCapDefs(f_.w, 0);
    EXPECT_EQ(Obj_FindCapDef(defs, "CadxCAP1"), nullptr) << "a working definition nothing flashes is dropped";
    EXPECT_EQ(Obj_FindCapDef(defs, "CadxCAP2"), pad) << "a flashed custom pad stays";
    EXPECT_EQ(Cvt_ApGetCustomDef(f_.w, padIndex), pad) << "and so does its aperture";
    EXPECT_EQ(partPin->kind, kPinSinglePad) << "a part's one-sided surface pin";
    EXPECT_EQ(partPin->aperture, round_);
    EXPECT_EQ(compPin->kind, kPinSinglePad) << "a component's one-sided surface pin";
    EXPECT_EQ(f_.top->state, kLayerShown) << "a hidden layer with data";
    EXPECT_EQ(emptyHidden->state, kLayerHidden) << "a hidden layer without data";
    int vertices = 0;
    for (const Vertex* v = Vtx_First(a->line.vertices); v; v = Vtx_Next(v)) ++vertices;
    EXPECT_EQ(vertices, 3) << "net lines are split where they cross";
    const auto [planeItems, planePolygons] = itemsOn(f_.plane);
    EXPECT_GT(planePolygons, 0) << "the plane layer's data is merged into polygons";
    // Equal counts mean that nothing but merged polygons is left on the plane layer.
    EXPECT_EQ(planeItems, planePolygons);
    EXPECT_EQ(itemsOn(f_.top).second, 0) << "only the plane layer is built";
    EXPECT_GE(itemsOn(f_.top).first, topItems);
    const std::string text = progressText();
    const size_t creating = text.find(" >> Creating Planes\n");
    ASSERT_NE(creating, std::string::npos) << text;
}

TEST_F(TesselFinish, TheLayerStagePairsTheLayersOfTheTwoSides) {
    CvtState c{frame_};
    c.w = f_.w;
    // Each layer starts paired with itself, so the cross pairing checked below can only come from
    // the stage.
    Layer_SetPairedLayer(f_.top, f_.top);
    Layer_SetPairedLayer(f_.bottom, f_.bottom);
    int count = 0;
    const CvtStageRow* stages = Cvt_Stages(&count);
    ASSERT_GT(count, 0);
    EXPECT_EQ(stages[0].run(c), CVT_STAGE_OK);
    EXPECT_EQ(f_.top->paired, f_.bottom);
    EXPECT_EQ(f_.bottom->paired, f_.top);
}

TEST(TesselConsole, QuestionsGetFixedAnswers) {
    EXPECT_EQ(Cvt_AskYesNo(), 0) << "neither Yes nor No";
    EXPECT_NE(Cvt_AskOkCancel(), 0) << "0 would read as OK";
    EXPECT_EQ(Cvt_StartupDefault(0), 10);
    EXPECT_EQ(Cvt_StartupDefault(3), 100);
}

TEST(TesselConsole, ShapeNamesAndTheirCodes) {
    const struct {
        const char* name;
        int code;
    } rows[] = {{"ROUND", 1}, {"round", 1}, {"[None]", 0}, {"Undefined", 10}, {"Oblong", 9},
                {"Roundish", 6}, {"", 6}, {nullptr, 6}};
    // Streaming a null char pointer is undefined, so the message substitutes a word for the null
    // row.
    for (const auto& row : rows) EXPECT_EQ(Cvt_BaseShapeByName(row.name), row.code) << (row.name ? row.name : "null");
    EXPECT_STREQ(Cvt_ShapeName(0), "[None]");
    EXPECT_STREQ(Cvt_ShapeName(10), "Undefined");
    EXPECT_STREQ(Cvt_ShapeName(11), "");
    EXPECT_STREQ(Cvt_ShapeName(-1), "");
    EXPECT_STREQ(Cvt_ShapeCatalogueText(11), "");
}

TEST(TesselConsole, TheViewStaysInsideTheWorld) {
    const struct {
        int32_t halfWidth, x, stored;
    } rows[] = {
        {1000, 714999500, 714999000}, {1000, 714998999, 714998999}, {1000, 714999000, 714999000},
        {1000, -714999500, -714999000}, {1000, -714999001, -714999000}, {0, 715000000, 715000000},
    };
    for (const auto& row : rows) {
        CvtView v;
        // The size is set before the centre because half the width limits it: with 1000, a centre
        // of 714999500 is pulled back to 715000000 - 1000 = 714999000.
        Cvt_ViewSetWorldSize(v, 2.0 * row.halfWidth, 2.0 * row.halfWidth);
        Cvt_ViewSetCentre(v, row.x, 0);
        EXPECT_EQ(v.centreX, row.stored) << row.x;
    }
    CvtView v;
    // The sign is dropped and the value rounded: -10.5 gives 11 and 3.49 gives 3.
    Cvt_ViewSetWorldSize(v, -10.5, 3.49);
    EXPECT_EQ(v.width, 11);
    EXPECT_EQ(v.height, 3);
    Cvt_ViewSetWorldSize(v, 1.43e9, 5);
    EXPECT_EQ(v.width, 11) << "too large: the size stays";
    Cvt_ViewSetWorldSize(v, 1.42e9, 5);
    EXPECT_EQ(v.width, 1420000000);
}

TEST(TesselConsole, PercentLinesOnlyAboveZero) {
    CvtFrame f;
    char* bytes = nullptr;
    size_t length = 0;
    f.progress = open_memstream(&bytes, &length);
    EXPECT_EQ(Cvt_ShowPercent(f, 0), 1);
    EXPECT_EQ(Cvt_ShowPercent(f, -5), 1);
    fflush(f.progress);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Cvt_ShowPercent(f, 100), 1);
    // Closing completes the buffer and length, so the string is built only afterwards; the buffer
    // itself still has to be freed.
    fclose(f.progress);
    const std::string text(bytes, length);
    free(bytes);
    EXPECT_NE(text.find(" >>                            \r"), std::string::npos) << text;
    EXPECT_NE(text.find(" >> process 100 percent done\r"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

} // namespace
