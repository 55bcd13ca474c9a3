// The layer stage's rules over small stacks, and the value conversions every stage shares.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/font_rec.h"
#include "model/layer.h"
#include "model/net.h"
#include "pi_design.h"
#include "support/design_fixture.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_fonts.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_texts.h"
#include "tessel/evalpad.h"
#include "tessel/tessel_core_fixture.h"

namespace {

// A converter state over the fixture workspace, with a design opened from text into its reader.
class TesselStage : public testing::Test {
protected:
    void SetUp() override { TesselCore_SetUp(&f_); }
    void TearDown() override {
        int32_t s = 0;
        Pi_Close(frame_.reader, &s);
        TesselCore_TearDown(&f_);
    }
    CvtState& open(const std::string& text) {
        text_ = text;
        EXPECT_EQ(TesselCore_OpenDesign(frame_.reader, text_), 0);
        state_ = std::make_unique<CvtState>(frame_);
        state_->w = f_.w;
        return *state_;
    }
    FixtureDesign f_;
    CvtFrame frame_;
    std::string text_;
    std::unique_ptr<CvtState> state_;
};

class TesselLayers : public TesselStage {
protected:
    // The stack's layers (name, usage, optional plane signal) in a minimal design, mapped.
    std::vector<int32_t> map(const std::vector<std::pair<const char*, const char*>>& layers, int* appended) {
        std::string stack = "(LAYERSTACK";
        int id = 1;
        for (const auto& [usage, extra] : layers)
            stack += "\n (LAYER L" + std::to_string(id) + " (NAME \"layer " + std::to_string(id) + "\") (ID " +
                     std::to_string(id) + ") (LAYERDESC (LAYERUSAGE " + usage + ") (ALLOWS)" + extra + "))", ++id;
        std::string text = Tessel_Replaced(PiTest_Minimal(), "(LAYERSTACK)", stack + ")");
        text = Tessel_Replaced(text, "(SIGNALLIST)", "(SIGNALLIST (SIGNAL GND (NAME \"ground\")))");
        CvtState& c = open(text);
        const int before = Layer_Count(Layer_CurrentList(f_.w));
        EXPECT_EQ(Cvt_MapLayers(c), CVT_STAGE_OK);
        *appended = Layer_Count(Layer_CurrentList(f_.w)) - before;
        std::vector<int32_t> types;
        for (const CadxLayerMapEntry& e : c.layerMap.entries) types.push_back(e.layer->type);
        nets_.clear();
        for (const CadxLayerMapEntry& e : c.layerMap.entries) nets_.push_back(e.net ? e.net->name : "");
        assembly_ = c.assemblyLayer;
        return types;
    }
    std::vector<std::string> nets_;
    int32_t assembly_ = -1;
};

struct StackRow {
    const char* what;
    std::vector<std::pair<const char*, const char*>> layers;
    std::vector<int32_t> types;
};

TEST_F(TesselLayers, UsagesBecomeLayerTypesInStackOrder) {
    const StackRow rows[] = {
        {"one electrical layer", {{"ELECTRICAL", ""}}, {0}},
        {"two", {{"ELECTRICAL", ""}, {"ELECTRICAL", ""}}, {0, 3}},
        {"three", {{"ELECTRICAL", ""}, {"ELECTRICAL", ""}, {"ELECTRICAL", ""}}, {0, 1, 3}},
        {"three silkscreens", {{"SILKSCREEN", ""}, {"SILKSCREEN", ""}, {"SILKSCREEN", ""}}, {7, 4, 8}},
        {"resists, planes, drawings",
         {{"TOP_RESIST", ""}, {"BOTTOM_RESIST", ""}, {"SPLIT_PLANE", ""}, {"ASSY_DWG", ""}, {"DRILL_DWG", ""}},
         {11, 12, 2, 4, 4}},
    };
    for (const StackRow& row : rows) {
        int appended = 0;
        EXPECT_EQ(map(row.layers, &appended), row.types) << row.what;
    }
}

TEST_F(TesselLayers, MissingSilkscreensAreAppendedAndAPlaneNamesItsNet) {
    int appended = 0;
    map({{"ELECTRICAL", ""}, {"POWER_PLANE", " (PPSIGNAL \"ground\")"}, {"ASSY_DWG", ""}}, &appended);
    EXPECT_EQ(appended, 2) << "both sides' silkscreens";
    EXPECT_EQ(nets_, (std::vector<std::string>{"", "ground", ""}));
    EXPECT_EQ(assembly_, 2) << "the assembly drawing's Trazel layer";
    map({{"SILKSCREEN", ""}}, &appended);
    EXPECT_EQ(appended, 1) << "the other side's silkscreen";
}

struct OffsetRow {
    int32_t angle;
    bool mirrored;
    int32_t shapeAngle;
    int32_t x, y;
};

// A finger pad of left extent 20 and right extent 60 has its centre 20 from its origin along its
// direction: the placement's turn plus the shape's, mirrored across by a mirrored placement.
TEST(TesselPadEvaluation, AnOffCentrePadsCentreLiesAlongItsDirection) {
    const OffsetRow rows[] = {{90, false, 0, 0, 20},  {0, true, 0, -20, 0}, {-90, false, 0, 0, -20},
                              {0, false, 0, 20, 0},   {180, false, 0, -20, 0}, {45, false, 0, 14, 14},
                              {30, false, 60, 0, 20}, {350, false, 20, 20, 3}};  // 370: 10 degrees
    // Turns of more than a whole turn together wrap once: 350 + 350 points to 340 degrees.
    const RdPoint wide = EvalPad_ShapeOffset(350, false, 0, 2000, 350);
    EXPECT_EQ(wide.x, 940);
    EXPECT_EQ(wide.y, -342);
    for (const OffsetRow& r : rows) {
        const RdPoint p = EvalPad_ShapeOffset(r.angle, r.mirrored, 20, 60, r.shapeAngle);
        EXPECT_EQ(p.x, r.x) << r.angle << (r.mirrored ? " mirrored" : "");
        EXPECT_EQ(p.y, r.y) << r.angle << (r.mirrored ? " mirrored" : "");
    }
}

class TesselEvalPad : public TesselStage {
protected:
    ObjectRef bondPad(const char* name) {
        const FdsValue net = Tessel_Child(frame_.reader.query.state.design, "NET", "GND");
        const FdsValue pad = Tessel_Child(net, "BONDPAD", name);
        return {0, net, pad, FDSformFindEntity(net, pad)};
    }
};

// board_b's bond pad B2 of the finger pad code (left 300, right 900, turned 90) given the pad list
// of three layers: each layer of the list gets the offset (0, 300); the same pad again keeps its
// table; another object empties it.
TEST_F(TesselEvalPad, EachLayerOfAPadListGetsItsOffsetOnce) {
    CvtState& c = open(Tessel_Replaced(Tessel_FixtureText("board_b.vlx"), "(BONDPAD B2 (POSITION (PT -100 200)) (PADCODEREF PC_SMD) (LAYERRANGE TOP TOP))",
                                       "(BONDPAD B2 (POSITION (PT -100 200)) (PADCODEREF PC_SMD) (LAYERRANGE TOP TOP) (PADLISTREF PL_BOND))"));
    EvalPad_Init(c);
    ASSERT_TRUE(c.padEval.needed) << "the finger pad's extents differ";
    EvalPad_Evaluate(c, bondPad("B2"));
    ASSERT_EQ(EvalPad_HasOffsets(c), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(EvalPad_EntryLayer(c, i), i) << "by layer id";
        EXPECT_EQ(EvalPad_EntryOffset(c, i).x, 0);
        EXPECT_EQ(EvalPad_EntryOffset(c, i).y, 300);
    }
    EXPECT_EQ(EvalPad_EntryLayer(c, 4), -1);
    EXPECT_EQ(EvalPad_PadCentre(c, 1).y, 500);
    EXPECT_EQ(EvalPad_PadCentre(c, 9).y, 200) << "a layer without an entry: the position";
    c.padEval.table.push_back({7, {1, 1}});
    EvalPad_Evaluate(c, bondPad("B2"));
    EXPECT_EQ(EvalPad_HasOffsets(c), 4) << "the same object keeps its table";
    EvalPad_Evaluate(c, bondPad("B1"));
    EXPECT_EQ(EvalPad_FindLayer(c, 7), -1) << "another object starts afresh";
    EvalPad_Free(c);
    EXPECT_EQ(EvalPad_HasOffsets(c), 0);
}

struct ChoiceRow {
    const char* what;
    const char* assigns;  // the finger pad code's assignments
    std::vector<int32_t> offsetsY;  // by layer: top, inner (a power plane), bottom
};

// The shape of a layer: the assignment naming the layer first, then for an electrical or plane layer
// the first of the electrical layers, then the first of all layers; the entries sorted by layer
// whatever the pad list's order.
TEST_F(TesselEvalPad, AssignmentsChooseEachLayersShape) {
    const ChoiceRow rows[] = {
        {"the layer's own first", "(PADASSIGN SQR (LAYERREF TOP)) (PADASSIGN FNG (ALLLAYERS))", {0, 300, 300}},
        {"electrical before all", "(PADASSIGN SQR (ALLLAYERS)) (PADASSIGN FNG (ELECLAYERS))", {300, 300, 300}},
        {"one assignment", "(PADASSIGN FNG (ALLLAYERS))", {300, 300, 300}},
    };
    for (const ChoiceRow& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        std::string text = Tessel_FixtureText("board_b.vlx");
        text = Tessel_Replaced(text, "(BONDPAD B2 (POSITION (PT -100 200)) (PADCODEREF PC_SMD) (LAYERRANGE TOP TOP))",
                               "(BONDPAD B2 (POSITION (PT -100 200)) (PADCODEREF PC_SMD) (LAYERRANGE TOP TOP) (PADLISTREF PL_BOND))");
        text = Tessel_Replaced(text, "(PADLIST PL_BOND (PADINST PD_RND TOP) (PADINST PD_CLR INNER) (PADINST PD_ISO BOTTOM))",
                               "(PADLIST PL_BOND (PADINST PD_ISO BOTTOM) (PADINST PD_CLR INNER) (PADINST PD_RND TOP))");
        const size_t from = text.find("(PADASSIGN FNG (ELECLAYERS))");
        const size_t to = text.find("(PADASSIGN SQR (SPECLAYERS))", from);
        ASSERT_NE(to, std::string::npos);
        text.replace(from, to + strlen("(PADASSIGN SQR (SPECLAYERS))") - from, row.assigns);
        CvtState& c = open(text);
        EvalPad_Init(c);
        EvalPad_Evaluate(c, bondPad("B2"));
        ASSERT_EQ(EvalPad_HasOffsets(c), 3);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(EvalPad_EntryLayer(c, i), i) << "sorted by layer";
            EXPECT_EQ(EvalPad_EntryOffset(c, i).y, row.offsetsY[static_cast<size_t>(i - 1)]) << i;
        }
    }
}

TEST_F(TesselEvalPad, WithoutEvaluatedPadsNothingIsEvaluated) {
    CvtState& c = open(Tessel_Replaced(Tessel_FixtureText("board_b.vlx"), "(DATASET ARCHIVE PAD_EVAL ROUTE_ISO ROUTE_RULES)",
                                       "(DATASET ARCHIVE ROUTE_ISO ROUTE_RULES)"));
    EvalPad_Init(c);
    EXPECT_FALSE(c.padEval.needed);
    EvalPad_Evaluate(c, bondPad("B1"));
    EXPECT_EQ(EvalPad_HasOffsets(c), 0);
    EXPECT_EQ(EvalPad_LayerOffset(c, 1).y, 0);
}

TEST(TesselValues, StringsKeep511CharactersAndCarriageReturns) {
    CvtFrame f;
    CvtState c{f};
    EXPECT_EQ(Cvt_CopyTextString(c, std::string(511, 'x').c_str()).size(), 511u);
    EXPECT_FALSE(c.textTruncated);
    EXPECT_EQ(Cvt_CopyTextString(c, std::string(600, 'x').c_str()).size(), 511u);
    EXPECT_TRUE(c.textTruncated);
    EXPECT_EQ(Cvt_CopyTextString(c, "two\nlines"), "two\rlines");
    EXPECT_EQ(Cvt_CopyTextString(c, nullptr), "");
}

TEST_F(TesselLayers, WithoutAStackToReadBothSilkscreensAreMade) {
    CvtState c{frame_};  // no design opened
    c.w = f_.w;
    const int before = Layer_Count(Layer_CurrentList(f_.w));
    EXPECT_EQ(Cvt_MapLayers(c), CVT_STAGE_OK);
    EXPECT_EQ(Layer_Count(Layer_CurrentList(f_.w)) - before, 2);
}

TEST(TesselValues, CorrinValuesScaleByFiveWithinTheRange) {
    const std::pair<int32_t, int32_t> rows[] = {{0, 0},           {1, 5},          {-7, -35},
                                                {143000000, 715000000}, {143000001, 715000000},
                                                {-143000000, -715000000}, {-143000001, -715000000}};
    for (const auto& [in, out] : rows) EXPECT_EQ(Cvt_ToTrazel(in), out) << in;
    CvtFrame f;
    CvtState c{f};
    c.unitOffsetOn = true;
    c.unitOffsetX = 100;
    c.unitOffsetY = -100;
    const GeomPoint p = Cvt_PointToTrazel(c, 150, 0);
    EXPECT_EQ(p.x, 250);
    EXPECT_EQ(p.y, 500);
    const GeomPoint far = Cvt_PointToTrazel(c, INT32_MIN, INT32_MAX);
    EXPECT_EQ(far.x, -715000000) << "no wrap past the range";
    EXPECT_EQ(far.y, 715000000);
    c.unitOffsetOn = false;
    EXPECT_EQ(Cvt_PointToTrazel(c, 150, 0).x, 750);
}

class TesselFonts : public TesselStage {
protected:
    int convert(const std::string& text) { return Cvt_GetFonts(open(text)); }
};

// board_a's one font of one sub-font: its coded character A (two paths) as a glyph five times
// the Corrin size, the range from the blank to A, the blank as wide as A, the extent words the
// glyphs' top and bottom, and a definition with the sub-font's factors; the font without a
// description takes no file number.
TEST_F(TesselFonts, ACorrinFontBecomesAStrokeFontOfItsCodedCharacters) {
    ASSERT_EQ(convert(Tessel_FixtureText("board_a.vlx")), CVT_STAGE_OK);
    FontRec* font = Font_FindByName(f_.w, "Corrin0");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->fileName, "Corrin0.efn");
    EXPECT_EQ(font->firstChar, 32);
    EXPECT_EQ(font->lastChar, 65);
    const Glyph* a = Font_GlyphOf(font, 65);
    ASSERT_NE(a, nullptr);
    int strokes = 0;
    for (const FontStroke* s = a->strokes; s; s = s->next, ++strokes) EXPECT_EQ(s->flags, kStrokeLine);
    EXPECT_EQ(strokes, 2);
    EXPECT_EQ(Font_GlyphOf(font, 32)->advance, 4000) << "the blank is as wide as the widest glyph";
    EXPECT_EQ(font->metrics[1], 5000);
    EXPECT_EQ(font->metrics[2], 0);
    const CvtFontDef* def = Cvt_FindFontDef(*state_, "Corrin0");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->font, font);
    EXPECT_EQ(Cvt_FindFontDef(*state_, "no descriptions"), nullptr);
    EXPECT_EQ(Font_FindByFile(f_.w, "Corrin1.efn"), nullptr);
}

// A text whose font the fonts stage did not convert (board_a's copper text names a font the design
// lacks) fails the stage with the general failure.
TEST_F(TesselFonts, ATextInAFontNotConvertedFailsTheTextsStage) {
    ASSERT_EQ(convert(Tessel_FixtureText("board_a.vlx")), CVT_STAGE_OK);
    ASSERT_EQ(Cvt_MapLayers(*state_), CVT_STAGE_OK);  // a text on no layer would make nothing
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cvt_GetTexts(*state_), CVT_STAGE_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Program processing general failure\n");
}

struct HeightRow {
    int32_t height;
    int32_t blank;  // the blank's advance: the widest glyph, 4,000 unscaled
};

// A reference height above 1,000 is divided by ten (and the glyphs scaled by a tenth) until it is
// not: 1,000 stays, 1,001 once, 10,500 twice.
TEST_F(TesselFonts, GreatReferenceHeightsScaleTheGlyphsDownByTenths) {
    const HeightRow rows[] = {{1000, 4000}, {1001, 400}, {10000, 400}, {10500, 40}};
    for (const HeightRow& row : rows) {
        TearDown();
        SetUp();
        const std::string text = Tessel_Replaced(Tessel_FixtureText("board_a.vlx"), "(FONTSYMBOLREF FS0) (REFHEIGHT 1000)",
                                                 "(FONTSYMBOLREF FS0) (REFHEIGHT " + std::to_string(row.height) + ")");
        ASSERT_EQ(convert(text), CVT_STAGE_OK);
        FontRec* font = Font_FindByName(f_.w, "Corrin0");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(Font_GlyphOf(font, 32)->advance, row.blank) << row.height;
    }
}

// A character's figure without points is a failure of the stage, not a glyph without it.
TEST_F(TesselFonts, ACharactersFigureWithoutPointsFailsTheStage) {
    const std::string text = Tessel_Replaced(Tessel_FixtureText("board_a.vlx"), "(CHARACTER 65 (PATHFIGURE (PATH (PT 0 0) (PT 400 1000) (PT 800 0)))",
                                             "(CHARACTER 65 (PATHFIGURE (PATH))");
    testing::internal::CaptureStderr();
    EXPECT_EQ(convert(text), CVT_STAGE_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to process Border\n");
}

TEST_F(TesselFonts, AFontOfTwoSubFontsIsSkippedAndAGreatHeightIsScaledDown) {
    std::string text = Tessel_FixtureText("board_a.vlx");
    const size_t at = text.find("(FONTDESC (FONTSYMBOLREF FS0)");
    const std::string tail = "(STROKEWIDTH (E 1 -1)))";
    const size_t end = text.find(tail, at);
    ASSERT_NE(end, std::string::npos);
    const std::string desc = text.substr(at, end + tail.size() - at);
    text.insert(end + tail.size(), " " + desc);  // F0 gets a second sub-font
    // F1 gets the one sub-font, at 25,400 (scaled down twice, to 254).
    text = Tessel_Replaced(text, "(FONT F1 (NAME \"no descriptions\"))",
                           "(FONT F1 (NAME \"tall\") " + Tessel_Replaced(desc, "(REFHEIGHT 1000)", "(REFHEIGHT 25400)") + ")");
    ASSERT_EQ(convert(text), CVT_STAGE_OK);
    EXPECT_EQ(Font_FindByName(f_.w, "Corrin0"), nullptr) << "two sub-fonts";
    FontRec* tall = Font_FindByName(f_.w, "tall");
    ASSERT_NE(tall, nullptr);
    EXPECT_STREQ(tall->fileName, "Corrin0.efn") << "the skipped font took no number";
    EXPECT_EQ(Font_GlyphOf(tall, 32)->advance, 40) << "glyphs scaled by 0.01";
}

} // namespace
