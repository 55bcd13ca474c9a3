// The AOI job model: the layer-pair rule, the value texts, learn-type definitions, the resolution
// of a layer and the re-tiling after a change of orientation or resolution.
#include <gtest/gtest.h>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_job.h"
#include "aoi/aoi_pref.h"
#include "aoi_env.h"

namespace {

// Checks the rules of the job's layers on objects built by hand: pairing, value texts, learn
// types, resolution and defaults. Setters of rotation and resolution also tile the layer's shapes
// again, so those tests watch the frames and the message boxes as well. Tests that need message
// boxes or preferences run on the AoiTest fixture, the others stand alone and borrow at most its
// machine function, which turns a text into a description.
struct PairCase {
    int32_t number, total, layup, pair;
};

class AoiPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(AoiPair, LayerPairFollowsLayup)
{
    AoiLayerSetup l;
    l.number = GetParam().number;
    l.totalLayers = GetParam().total;
    l.layup = GetParam().layup;
    AoiLayer_Pair(&l);
    EXPECT_EQ(l.pair, GetParam().pair) << l.number << " of " << l.totalLayers << " layup " << l.layup;
}

// The outer layers pair with each other under any lay-up. Foil (0) joins 2 with 3 and 4 with 5.
// Core (1) joins 3 with 4 in a board of 6; in a board of 4, layer 2 would go with 1 and layer 3
// with 4, but 1 and 4 already have each other, so both get 0, meaning no partner. Lay-up 2 gives
// an inner layer no partner either.
INSTANTIATE_TEST_SUITE_P(Rule, AoiPair,
                         ::testing::Values(PairCase{1, 4, 7, 4}, PairCase{4, 4, 7, 1}, // ends whatever the lay-up
                                           PairCase{2, 4, 0, 3}, PairCase{3, 4, 0, 2}, // foil
                                           PairCase{2, 4, 1, 0}, PairCase{3, 4, 1, 0}, // core: partners taken
                                           PairCase{3, 6, 1, 4}, PairCase{4, 6, 1, 3},
                                           PairCase{2, 6, 0, 3}, PairCase{5, 6, 0, 4},
                                           PairCase{2, 4, 2, 0}));

TEST(AoiModel, RotationAndMirrorTextsCompareExactly)
{
    AoiMachine m;
    AoiLayerSetup l;
    AoiLayer_SetRotationText(m, &l, "-90 Rot");
    EXPECT_EQ(l.rotation, 1);
    AoiLayer_SetRotationText(m, &l, "90 Rot");
    EXPECT_EQ(l.rotation, 2);
    // A text that matches no known value, here by its case alone, leaves the field as it was.
    AoiLayer_SetRotationText(m, &l, "90 rot");
    EXPECT_EQ(l.rotation, 2); // unchanged
    EXPECT_STREQ(AoiLayer_RotationText(&l), "90 Rot");
    AoiLayer_SetMirrorText(m, &l, "Y Mirror");
    EXPECT_EQ(l.mirror, 2);
    EXPECT_STREQ(AoiLayer_MirrorText(&l), "Y Mirror");
    AoiLayer_SetMirrorText(m, &l, "x mirror");
    EXPECT_EQ(l.mirror, 2); // unchanged
    // A null layer is accepted and ignored by both setters.
    AoiLayer_SetMirrorText(m, nullptr, "X Mirror");
    AoiLayer_SetRotationText(m, nullptr, "90 Rot");
    // Values outside the known range still give a text, the one for no turn and no mirror.
    l.rotation = 9;
    l.mirror = 9;
    EXPECT_STREQ(AoiLayer_RotationText(&l), "0 Rot");
    EXPECT_STREQ(AoiLayer_MirrorText(&l), "Normal");
    l.layup = 3;
    l.machine = 0;
    l.polarity = 1;
    EXPECT_STREQ(AoiLayer_LayupText(&l), "CORE");
    EXPECT_STREQ(AoiLayer_MachineText(&l), "ART");
    EXPECT_STREQ(AoiLayer_PolarityText(&l), "Negative");
    EXPECT_STREQ(AoiLayer_PolarityText(nullptr), "");
}

TEST(AoiModel, LearnDefinitionLine)
{
    AoiLearnParam p;
    AoiLearnParam_Parse(&p, "Sens  = [D] 10, 20, 30", 1);
    EXPECT_STREQ(p.name, "Sens");
    EXPECT_STREQ(p.type, "D");
    ASSERT_EQ(p.values.count, 3);
    EXPECT_STREQ(p.values.tail->data->text, "30");
    EXPECT_STREQ(p.value, "10");
    AoiLearnParam q;
    // Without '=' there is no definition to split and the name stays empty.
    AoiLearnParam_Parse(&q, "no equals sign", 1);
    EXPECT_STREQ(q.name, "");
}

TEST(AoiModel, MagnificationMissingFromTheTableIs400Dpi)
{
    const AoiMachine m = AoiTest::machine("[Resolutions-Magnifications]\nMAG_10=1000\n[Resolution LUT Panel]\nR10=2.5um\n");
    AoiLayerSetup l;
    l.mag = 3;
    l.machine = 1;
    std::string mpd;
    // The mpd text is 1000 divided by the dpi: 1000 / 400 = 2.5, and 1000 / 1000 = 1.00 for MAG_10
    // below. A key missing from the resolution table leaves its place empty, hence the two commas
    // in a row.
    EXPECT_EQ(AoiLayer_Dpi(m, &l, &mpd), 400);
    EXPECT_EQ(mpd, "2.500000");
    EXPECT_EQ(AoiLayer_MagText(m, &l), "MAG_3,,400(dpi),2.50(mpd)");
    l.mag = 10;
    EXPECT_EQ(AoiLayer_MagText(m, &l), "MAG_10,2.5um,1000(dpi),1.00(mpd)");
    EXPECT_EQ(AoiLayer_Dpi(m, nullptr), 400);
}

TEST(AoiModel, CopyParamsLeavesTheNameAndCopiesLearnTypesDeep)
{
    AoiLayerSetup a, b;
    AoiStr_Copy(a.name, "top");
    AoiStr_Copy(b.name, "bottom");
    a.mag = 9;
    a.pin = AoiRegPin{1, 2, 3};
    AoiLearnParam* p = new AoiLearnParam;
    AoiStr_Copy(p->name, "Sens");
    ASSERT_TRUE(AoiList_Push(&a.learn, p));
    ASSERT_TRUE(AoiLayer_CopyParams(&b, a));
    EXPECT_STREQ(b.name, "bottom");
    EXPECT_EQ(b.mag, 9);
    EXPECT_EQ(b.pin.method, 3);
    ASSERT_EQ(b.learn.count, 1);
    // The copy must hold a learn type of its own, since both layers keep their lists separately
    // and p belongs to a.
    EXPECT_NE(b.learn.head->data, p);
}

class AoiRetile : public AoiTest {};

TEST_F(AoiRetile, TurningALayerRetilesEveryShapeAndSetsTheFirstAlignFrame)
{
    AoiMachine m;
    AoiLayerSetup l;
    for (int i = 0; i < 2; i++) {
        AoiShape* s = new AoiShape;
        s->box = Box{0, 5000 * kAoiUnitsPerMil, 7500 * kAoiUnitsPerMil, 0};
        // Both shapes start with 2 so that the change shows: tiling again sets the first shape's
        // align frame to 1 and the later one's to 0.
        s->alignColumn = s->alignRow = 2;
        ASSERT_TRUE(AoiList_Push(&l.shapes, s));
    }
    AoiLayer_SetRotationText(m, &l, "90 Rot");
    const AoiShape& first = *l.shapes.head->data;
    EXPECT_EQ(first.xFrames, 2);
    EXPECT_EQ(first.origin.x, 0); // rotation 2: left, bottom
    EXPECT_EQ(first.alignColumn, 1);
    EXPECT_EQ(l.shapes.tail->data->alignColumn, 0);
    EXPECT_EQ(boxes(), 0);
}

TEST_F(AoiRetile, ShapeThatCannotBeTiledIsReportedAndTheChangeStays)
{
    AoiMachine m;
    // Neighbouring frames share the overlap, so one of 99999 against a frame of 1024 by 1280
    // leaves no way to step forward, and tiling has to fail.
    m.overlapXMin = 99999; // wider than any frame
    AoiLayerSetup l;
    AoiShape* s = new AoiShape;
    s->box = Box{0, 5000 * kAoiUnitsPerMil, 7500 * kAoiUnitsPerMil, 0};
    ASSERT_TRUE(AoiList_Push(&l.shapes, s));
    // The new value is stored even though the shapes cannot follow; the user is told once.
    AoiLayer_SetMag(m, &l, 10);
    EXPECT_EQ(l.mag, 10);
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(lastBox(), Msg_GetText(667, 5));
}

} // namespace

namespace {

using AoiDefaults = AoiTest;

TEST_F(AoiDefaults, ApplyingTheDefaultsPassesConfirmedLayers)
{
    Pref_WriteString(kAoiPrefSection, "camtek_def_etch", "0.75");
    Pref_WriteString(kAoiPrefSection, "camtek_def_rotation", "-90");
    Pref_WriteString(kAoiPrefSection, "camtek_def_calib", "C7");
    Pref_WriteString(kAoiPrefSection, "camtek_def_alignmethod", "6");
    Pref_WriteString(kAoiPrefSection, "camtek_def_resolution_art", "3");
    AoiJob* job = AoiJob_New();
    AoiLayerSetup* open = AoiLayer_New();
    AoiLayerSetup* kept = AoiLayer_New();
    // Machine 0 is the artwork, so the resolution comes from the preference ending in "_art".
    open->machine = 0;
    kept->confirmed = 1;
    kept->etch = 9.0f;
    AoiList_Push(&job->layers, open);
    AoiList_Push(&job->layers, kept);
    AoiJob_ApplyDefaults(AoiMachine{}, job);
    EXPECT_FLOAT_EQ(open->etch, 0.75f);
    EXPECT_EQ(open->rotation, kAoiRotMinus90);
    EXPECT_STREQ(open->calib, "C7");
    EXPECT_EQ(open->pin.method, 6);
    EXPECT_EQ(open->mag, 3);
    EXPECT_STREQ(open->view, "top");
    EXPECT_FLOAT_EQ(kept->etch, 9.0f);
    EXPECT_EQ(kept->rotation, 0);
    // Unlike the defaults, the lay-up is set on confirmed layers too.
    AoiJob_SetLayup(job, 1);
    EXPECT_EQ(kept->layup, 1);
    delete job;
}

} // namespace

namespace {

TEST(AoiModel, LastSelectedLayerAndClearing)
{
    AoiList<AoiLayerSetup> list;
    for (int i = 0; i < 3; i++)
        AoiList_Push(&list, AoiLayer_New());
    // The node asked about is compared with the last selected one; with no selection that is null,
    // so null itself answers true.
    EXPECT_TRUE(AoiLayer_IsLastSelected(&list, nullptr)); // none selected
    EXPECT_FALSE(AoiLayer_IsLastSelected(&list, list.tail));
    list.head->data->selected = 1;
    list.head->next->data->selected = 1;
    EXPECT_TRUE(AoiLayer_IsLastSelected(&list, list.head->next));
    EXPECT_FALSE(AoiLayer_IsLastSelected(&list, list.head));
    // Clearing resets the marks and leaves the nodes in the list, so the question about null is
    // true again.
    AoiLayer_ClearSelection(&list);
    EXPECT_TRUE(AoiLayer_IsLastSelected(&list, nullptr));
    AoiList_Clear(&list);
}

TEST(AoiModel, LearnChoicesAndTablesLookedUpBothWays)
{
    const AoiMachine m = AoiTest::machine("[Material-Calibrations]\nC0=Copper\nC1=Gold\n[Runtime Parameters]\n"
                                          "Sens=[D]10,20\nSens=[L]a,b\nMode=[F]1,2\n");
    AoiJob job;
    ASSERT_TRUE(AoiIni_ReadRuntimeParams(m, &job.learn, 1));
    EXPECT_STREQ(AoiLearnParam_FindInJob(&job, "Sens")->type, "L"); // the last of two
    // The later definition of "Sens" is the one found, and its type L is not among the typed ones,
    // whereas F is. An unknown name counts as not typed.
    EXPECT_FALSE(AoiLearnParam_IsTyped(&job, "Sens"));
    EXPECT_TRUE(AoiLearnParam_IsTyped(&job, "Mode"));
    EXPECT_FALSE(AoiLearnParam_IsTyped(&job, "None"));
    EXPECT_EQ(AoiLearnParam_LastValue(job.learn.head->data), "20");
    // An array and not a literal, because the split cuts the line in place. It cuts at the first
    // colon, so a later one stays in the value.
    char line[] = "Sens:High:er";
    std::string value = "kept";
    AoiLearnParam_SplitChoice(line, &value);
    EXPECT_STREQ(line, "Sens");
    EXPECT_EQ(value, "High:er");
    char whole[] = "Sens";
    AoiLearnParam_SplitChoice(whole, &value);
    // Without a colon both the line and the value stay as they were, so the result of the split
    // before is still there.
    EXPECT_EQ(value, "High:er");
    AoiLayerSetup l;
    AoiStr_Copy(l.calib, "C1");
    EXPECT_EQ(AoiLayer_CalibText(m, &l), "Gold");
    AoiStr_Copy(l.calib, "C9");
    EXPECT_EQ(AoiLayer_CalibText(m, &l), "");
    AoiList<AoiIniEntry> table;
    ASSERT_TRUE(AoiIni_ReadCalibrations(m, &table));
    std::string key;
    // The opposite way to the lookup above: from the text to its key. The text must match in case
    // as well.
    ASSERT_TRUE(AoiIni_ReverseLookup(table, "Gold", &key));
    EXPECT_EQ(key, "C1");
    EXPECT_FALSE(AoiIni_ReverseLookup(table, "gold", &key));
    AoiList_Clear(&table);
}

} // namespace
