// TrueType outline fonts: DejaVu Sans (fonts-dejavu-core) read through the graphics layer, its
// contours sorted into polygons and voids, curves flattened within the tolerance, the tolerance
// setting, the full font name of a file and the listing of installed faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/text_style_rec.h"
#include "font_test_support.h"
#include "library/font_load.h"
#include "library/font_ttf.h"
#include "library/text_layout.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/list.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr const char* kDejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

SList* ring(std::initializer_list<std::pair<int, int>> points)
{
    SList* list = Node_NewList();
    for (const auto& p : points)
        Vtx_Append(list, p.first, p.second, 0);
    return list;
}

double area(const SList* list)
{
    double sum = 0;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v) ? Vtx_Next(v) : Vtx_First(list);
        sum += double(v->x) * n->y - double(n->x) * v->y;
    }
    return sum / 2;
}

class TrueType : public FontWorkspaceTest {
protected:
    FontRec* dejaVu()
    {
        FontRec* font = LibFont_GetByName(w, "DejaVu Sans");
        Font_TestGiveSystemName(w, font);
        return font;
    }
};

TEST_F(TrueType, FaceLoadsAtTheCharacterHeightWithItsMetrics)
{
    FontRec* font = dejaVu();
    ASSERT_EQ(LibFont_Load(w, font), 1);
    EXPECT_EQ(font->flags & (kFontLoaded | kFontUsual), kFontLoaded | kFontUsual);
    // DejaVu Sans: 2048 units to the em, ascender 1901, descender -483.
    EXPECT_EQ(font->metrics[1], 9282);
    EXPECT_EQ(font->metrics[2], 2358);
    EXPECT_EQ(font->capGap, 9282 + 2358 - kTtfHeight);
    EXPECT_EQ(font->firstChar, 32);
    EXPECT_EQ(font->lastChar, 255);
    const Glyph* space = Font_GlyphOf(font, ' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->strokes, nullptr);
    EXPECT_EQ(space->advance, 3179); // 651 units
}

// The letter O: the outer contour (smaller x) a polygon turned clockwise, the inner one its void.
TEST_F(TrueType, LetterOIsAPolygonWithAVoid)
{
    FontRec* font = dejaVu();
    ASSERT_EQ(LibFont_Load(w, font), 1);
    const Glyph* o = Font_GlyphOf(font, 'O');
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->strokes, nullptr);
    ASSERT_NE(o->strokes->next, nullptr);
    EXPECT_EQ(o->strokes->flags, kStrokePolygon);
    EXPECT_EQ(o->strokes->next->flags, kStrokeVoid);
    EXPECT_EQ(o->strokes->next->next, nullptr);
    EXPECT_LT(area(o->strokes->vertices), 0);
    EXPECT_GT(area(o->strokes->next->vertices), 0);
    EXPECT_TRUE(Font_GlyphHasCurves(o));
    // Every contour is closed: its last vertex repeats its first.
    for (const FontStroke* s = o->strokes; s; s = s->next) {
        EXPECT_EQ(Vtx_First(s->vertices)->x, Vtx_Last(s->vertices)->x);
        EXPECT_EQ(Vtx_First(s->vertices)->y, Vtx_Last(s->vertices)->y);
    }
}

TEST_F(TrueType, FaceThatIsNotInstalledFails)
{
    FontRec* font = LibFont_GetByName(w, "No Such Face 123");
    Font_TestGiveSystemName(w, font);
    EXPECT_EQ(LibFont_Load(w, font), 0);
    EXPECT_TRUE(font->flags & kFontSystemFailed);
    EXPECT_EQ(font->pages, nullptr);
}

TEST(TrueTypeContours, OneContourBecomesAPolygonTurnedClockwise)
{
    LooseFont font;
    ASSERT_TRUE(Font_SetRange(&font.rec, 65, 65));
    Glyph* g = Font_InitGlyph(&font.rec, 65, 10);
    Font_GlyphAddStroke(g, ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), kStrokePolygon);
    Ttf_ClassifyContours(g);
    EXPECT_EQ(g->strokes->flags, kStrokePolygon);
    EXPECT_LT(area(g->strokes->vertices), 0);
}

// Two squares side by side, each with a hole; a counter-clockwise contour outside every polygon
// becomes a polygon of its own.
TEST(TrueTypeContours, VoidsGoBehindThePolygonThatHoldsThem)
{
    LooseFont font;
    ASSERT_TRUE(Font_SetRange(&font.rec, 65, 65));
    Glyph* g = Font_InitGlyph(&font.rec, 65, 10);
    auto cw = [](int x0) { return ring({{x0, 0}, {x0, 100}, {x0 + 100, 100}, {x0 + 100, 0}, {x0, 0}}); };
    auto ccw = [](int x0) { return ring({{x0, 0}, {x0 + 50, 0}, {x0 + 50, 50}, {x0, 50}, {x0, 0}}); };
    Font_GlyphAddStroke(g, ccw(225), kStrokePolygon); // hole of the second square
    Font_GlyphAddStroke(g, cw(200), kStrokePolygon);
    Font_GlyphAddStroke(g, ccw(25), kStrokePolygon); // hole of the first
    Font_GlyphAddStroke(g, cw(0), kStrokePolygon);
    Font_GlyphAddStroke(g, ccw(400), kStrokePolygon); // alone
    Ttf_ClassifyContours(g);
    std::string order;
    for (const FontStroke* s = g->strokes; s; s = s->next)
        order += std::to_string(s->flags) + "@" + std::to_string(Vtx_First(s->vertices)->x) + " ";
    EXPECT_EQ(order, "2@0 4@25 2@200 4@225 2@400 ");
}

// A quadratic part whose control point lies within the tolerance of its chord becomes the chord;
// a deeper one is split into points within the tolerance of the curve.
TEST(TrueTypeFit, CurvesAreFlattenedWithinTheTolerance)
{
    LooseFont font;
    ASSERT_TRUE(Font_SetRange(&font.rec, 65, 65));
    Glyph* g = Font_InitGlyph(&font.rec, 65, 10);
    SList* shallow = Node_NewList();
    Vtx_Append(shallow, 0, 0, 0);
    Vtx_Append(shallow, 500, 4, kFontVtxControl);
    Vtx_Append(shallow, 1000, 0, 0);
    Font_GlyphAddStroke(g, shallow, kStrokePolygon);
    SList* deep = Node_NewList();
    Vtx_Append(deep, 0, 0, 0);
    Vtx_Append(deep, 500, 1000, kFontVtxControl);
    Vtx_Append(deep, 1000, 0, 0);
    Font_GlyphAddStroke(g, deep, kStrokePolygon);
    Ttf_FitGlyph(g, 5.0);
    ASSERT_NE(g->fitted, nullptr);
    EXPECT_EQ(Vtx_ListCount(g->fitted->vertices), 2);
    const SList* flat = g->fitted->next->vertices;
    EXPECT_GT(Vtx_ListCount(flat), 8);
    for (const Vertex* v = Vtx_First(flat); v; v = Vtx_Next(v)) {
        EXPECT_EQ(v->flag, 0);
        // The curve: x = 1000 t, y = 2000 t (1 - t).
        const double t = v->x / 1000.0;
        EXPECT_NEAR(v->y, 2000 * t * (1 - t), 6.0) << v->x;
    }
    FontStroke* first = g->fitted;
    Ttf_FitGlyph(g, 5.0);
    EXPECT_EQ(g->fitted, first) << "made once";
}

// A text in DejaVu Sans is laid out as filled outlines without a pen.
TEST_F(TrueType, TextIsLaidOutAsPolygonsWithVoids)
{
    FontRec* font = dejaVu();
    ASSERT_EQ(LibFont_Load(w, font), 1);
    TextStyle s = TextStyle_Default();
    s.font = font;
    s.height = 1000000;
    s.justification = 0x01 | 0x20;
    DrawAttr attr{nullptr, 3, kFillRoundEnds, 100};
    SList* items = TextLayout_ToStrokes(w, &attr, "Ob", &s, 0, 0, 0, 0, nullptr, nullptr, 1);
    ASSERT_NE(items, nullptr);
    int polygons = 0, voids = 0;
    for (Item* it = static_cast<Item*>(items->head); it; it = it->next) {
        ASSERT_EQ(it->kind & 0x3F, kItemPolygon);
        EXPECT_EQ(it->aperture, -1);
        EXPECT_EQ(it->width, 0);
        ++polygons;
        voids += it->poly.voids ? static_cast<int>(it->poly.voids->count) : 0;
    }
    EXPECT_EQ(polygons, 2);
    EXPECT_EQ(voids, 2);
    TextLayout_FreeStrokes(w, items);
}

TEST(TrueTypeName, FullNameIsReadFromTheFile)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    char name[128];
    ASSERT_EQ(Ttf_ReadFontName(kDejaVuFile, name, sizeof name), 1);
    EXPECT_STREQ(name, "DejaVu Sans");
    ASSERT_EQ(Ttf_ReadFontName(Test_SourcePath("/resources/fonts/SIMPLE.EFN").c_str(), name, sizeof name), 0);
    UiResponder_Clear();
    EXPECT_EQ(Ttf_ReadFontName("/no/such/file.ttf", name, sizeof name), 0);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("/no/such/file.ttf"), std::string::npos) << boxes[0];
    UiResponder_Clear();
    Msg_CloseCatalog();
}

TEST_F(TrueType, InstalledFacesAreRegisteredWithSystemFileNames)
{
    Ttf_Enumerate(w);
    FontRec* font = Font_FindByName(w, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Font_TypeFromExtension(font->fileName), kFontKindTrueType);
    EXPECT_EQ(std::string(font->fileName).substr(0, 4), "_SYS");
}

TEST(TrueTypeTolerance, SettingIsHeldInItsRangeAndWrittenBack)
{
    TempDir dir;
    ScopedSettingsBase base(dir.path());
    Pref_InitStartup(dir.file("trazel32").c_str());
    struct Case {
        const char* stored; // null: no key
        double value;
        const char* written;
    } cases[] = {{nullptr, 0.001, "0.0010"}, {"0.5", 0.1, "0.1000"}, {"abc", 0.001, "0.0010"},
                 {"0.00001", 0.0001, "0.0001"}, {"0.02", 0.02, "0.02"}};
    for (const Case& c : cases) {
        Pref_WriteString("Preferences", "TTFontCurveFitTolerance", c.stored);
        EXPECT_DOUBLE_EQ(Ttf_ReadTolerance(), c.value) << (c.stored ? c.stored : "none");
        EXPECT_DOUBLE_EQ(Ttf_Tolerance(), c.value);
        char text[32] = {};
        Pref_ReadString("Preferences", "TTFontCurveFitTolerance", "", text, sizeof text);
        EXPECT_STREQ(text, c.written);
    }
    Pref_WriteString("Preferences", "TTFontCurveFitTolerance", nullptr);
    Ttf_ReadTolerance();
    Pref_ResetStartup();
}

// The font engine holds fontconfig's caches until it shuts down: once, after every test.
class FontEngineEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Gdi_Shutdown(); }
};
const auto* const kFontEngine = ::testing::AddGlobalTestEnvironment(new FontEngineEnvironment);

} // namespace
