// ZedeZivi: the grid of cells a film holds in each spacing mode (truncating quotients, the extra
// column of the Offset mode), the grid shrunk to the images, the fit check, the statements'
// refusals, and the placement: images in rows of a column on the 1 mil grid, further films named
// "afilm<n>.gbr" when one is full, the films shown and current afterwards; without a layer copy
// wired the placement places nothing and the start-up check names the missing copy. The dialog:
// the cells its confirmation previews, the target taken from the layer list, the status-line
// prompt of the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "designfile/dsn_film_box.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gbr_op_log.h"
#include "gbr_test_env.h"
#include "gerber/gbr_services.h"
#include "gerber/gbr_zedezivi.h"
#include "model/layer.h"
#include "platform/os/svc_table.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace zedezivi_test {

constexpr int32_t kInch = 12700000;

struct GridCase {
    const char* what;
    int32_t centre, mode;
    int32_t filmX, filmY, borderX, borderY, spaceX, spaceY;
    int32_t imageW, imageH, margin;
    int32_t columns, rows;
};

class ZedeZiviGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(ZedeZiviGridTest, GridOfTheFilm)
{
    const GridCase& c = GetParam();
    ZedeZiviParams p;
    p.centreImages = c.centre;
    p.spacingMode = c.mode;
    p.filmX = c.filmX, p.filmY = c.filmY, p.borderX = c.borderX, p.borderY = c.borderY;
    p.spaceX = c.spaceX, p.spaceY = c.spaceY;
    const ZzGrid g = ZedeZivi_GridSize(p, c.imageW, c.imageH, c.margin);
    EXPECT_EQ(g.columns, c.columns) << c.what;
    EXPECT_EQ(g.rows, c.rows) << c.what;
}

constexpr int32_t I = kInch;
INSTANTIATE_TEST_SUITE_P(
    Modes, ZedeZiviGridTest,
    testing::Values(
        GridCase{"centred: 10 x 8 film, 1 inch borders, 2 inch images", 1, kZzSpaceBetween, 10 * I, 8 * I, I, I, 0, 0, 2 * I, 2 * I, 0, 4, 3},
        GridCase{"centred: a zero image width counts as 1", 1, kZzSpaceBetween, 10, 8, 0, 0, 0, 0, 0, 0, 0, 10, 8},
        GridCase{"centred: borders wider than the film leave no column", 1, kZzSpaceBetween, 4 * I, 4 * I, 3 * I, I, 0, 0, I, I, 0, -2, 2},
        GridCase{"space between: gaps and margins in the pitch", 0, kZzSpaceBetween, 10 * I, 8 * I, I, I, I, I, 2 * I, I, I / 2, 2, 2},
        GridCase{"space between: a zero pitch counts as 1", 0, kZzSpaceBetween, 10, 8, 1, 1, 0, 0, 0, 0, 0, 9, 7},
        GridCase{"offset: 3 inch steps of 2 inch images, the last one fits", 0, kZzOffset, 12 * I, 12 * I, I, I, 3 * I, 3 * I, 2 * I, 2 * I, 0, 4, 4},
        GridCase{"offset: the last one does not fit", 0, kZzOffset, 11 * I, 11 * I, I, I, 3 * I, 3 * I, 2 * I, 2 * I, 0, 3, 3},
        GridCase{"offset: no spacing steps by the image and margin", 0, kZzOffset, 9 * I, 9 * I, I, I, 0, 0, 2 * I, 2 * I, 0, 5, 5}));

TEST(ZedeZiviShrinkTest, GridShrinksToTheImagesColumnsFirst)
{
    EXPECT_EQ(ZedeZivi_ShrinkGrid(ZzGrid{3, 3}, 4).columns, 2);
    EXPECT_EQ(ZedeZivi_ShrinkGrid(ZzGrid{3, 3}, 4).rows, 2);
    EXPECT_EQ(ZedeZivi_ShrinkGrid(ZzGrid{3, 3}, 3).columns, 1);
    EXPECT_EQ(ZedeZivi_ShrinkGrid(ZzGrid{3, 3}, 3).rows, 3);
    // More images than cells: the grid stays and further films take the rest.
    EXPECT_EQ(ZedeZivi_ShrinkGrid(ZzGrid{2, 4}, 9).columns, 2);
    EXPECT_EQ(ZedeZivi_ShrinkGrid(ZzGrid{2, 4}, 9).rows, 4);
}

TEST(ZedeZiviFitTest, FitCheckTellsOneFilmMoreFilmsOrNone)
{
    ZedeZiviParams p;
    p.filmX = 10 * I, p.filmY = 8 * I, p.borderX = I, p.borderY = I;
    EXPECT_EQ(ZedeZivi_FitCheck(p, 2 * I, 2 * I, 12), 1);
    EXPECT_EQ(ZedeZivi_FitCheck(p, 2 * I, 2 * I, 13), 2);
    EXPECT_EQ(ZedeZivi_FitCheck(p, 9 * I, 2 * I, 1), 3);
}

struct PreviewCase {
    const char* what;
    int32_t centre, mode, outlineMargin;
    int32_t filmX, filmY, border, space, image;
    int layers;
    int32_t columns, rows;
    size_t cells;
    Box first, last; // xmin, ymax, xmax, ymin of the first and the last cell drawn
};

class ZedeZiviPreviewTest : public testing::TestWithParam<PreviewCase> {};

// The confirmation's cells: where each image of the first film shows, in rows of a column from
// the bottom, with its label a tenth of the cell high at the middle of its left side.
TEST_P(ZedeZiviPreviewTest, PreviewCellsFillTheFirstFilm)
{
    const PreviewCase& c = GetParam();
    ZedeZiviParams p;
    p.centreImages = c.centre, p.spacingMode = c.mode;
    p.outline = c.outlineMargin ? 1 : 0, p.outlineMargin = c.outlineMargin;
    p.filmX = c.filmX, p.filmY = c.filmY, p.borderX = p.borderY = c.border, p.spaceX = p.spaceY = c.space;
    p.extents[0] = 0, p.extents[1] = c.image, p.extents[2] = c.image, p.extents[3] = 0;
    std::vector<int32_t> layers;
    for (int k = 0; k < c.layers; ++k)
        layers.push_back(k + 1);
    const ZzPreview v = ZedeZivi_PreviewLayout(p, layers);
    EXPECT_EQ(v.grid.columns, c.columns) << c.what;
    EXPECT_EQ(v.grid.rows, c.rows) << c.what;
    ASSERT_EQ(v.cells.size(), c.cells) << c.what;
    if (c.cells == 0)
        return;
    const auto text = [](const Box& b) {
        return std::to_string(b.xmin) + "," + std::to_string(b.ymax) + "," + std::to_string(b.xmax) + "," +
               std::to_string(b.ymin);
    };
    EXPECT_EQ(text(v.cells.front().box), text(c.first)) << c.what;
    EXPECT_EQ(text(v.cells.back().box), text(c.last)) << c.what;
    EXPECT_EQ(v.cells.back().layer, static_cast<int32_t>(c.cells)) << c.what;
    const int32_t cellH = c.first.ymax - c.first.ymin;
    EXPECT_EQ(v.labelHeight, cellH / 10) << c.what;
    EXPECT_EQ(v.cells.front().label.x, c.first.xmin) << c.what;
    EXPECT_EQ(v.cells.front().label.y, c.first.ymin + cellH / 2) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layouts, ZedeZiviPreviewTest, testing::Values(
    PreviewCase{"centred: twelve 2 inch images on a 10 by 8 inch film", 1, kZzSpaceBetween, 0, 10 * I, 8 * I, I, 0, 2 * I, 12, 4, 3, 12,
                Box{I, 3 * I, 3 * I, I}, Box{7 * I, 7 * I, 9 * I, 5 * I}},
    PreviewCase{"centred: nine images, only the first film's eight show", 1, kZzSpaceBetween, 0, 6 * I, 10 * I, I, 0, 2 * I, 9, 2, 4, 8,
                Box{I, 3 * I, 3 * I, I}, Box{3 * I, 9 * I, 5 * I, 7 * I}},
    PreviewCase{"offset: 3 inch steps, the block centred", 0, kZzOffset, 0, 10 * I, 8 * I, I, 3 * I, 2 * I, 6, 3, 2, 6,
                Box{I, 7 * I / 2, 3 * I, 3 * I / 2}, Box{7 * I, 13 * I / 2, 9 * I, 9 * I / 2}},
    PreviewCase{"space between: cells grown by the outline margin", 0, kZzSpaceBetween, I / 2, 10 * I, 8 * I, I, I, 2 * I, 2, 2, 1, 2,
                Box{3 * I / 2, 11 * I / 2, 9 * I / 2, 5 * I / 2}, Box{11 * I / 2, 11 * I / 2, 17 * I / 2, 5 * I / 2}},
    PreviewCase{"nothing fits: no cell", 1, kZzSpaceBetween, 0, 2 * I, 2 * I, I, 0, 2 * I, 1, 0, 0, 0, Box{}, Box{}}));
// clang-format on

// What the layer copy was asked for: source layer number, target name, offset.
struct Copy {
    int32_t source;
    std::string target;
    int32_t dx, dy;
};
std::vector<Copy>& copies()
{
    static std::vector<Copy> list;
    return list;
}
int recordCopy(Workspace*, Layer* source, Layer* target, int32_t dx, int32_t dy)
{
    copies().push_back({source->number, target->name, dx, dy});
    return 1;
}

class ZedeZiviTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        ASSERT_TRUE(useOwnSettings()); // the spacing statement writes the settings file
        saved_ = Gbr_Services().save();
        ZedeZivi_RegisterOps();
        copies().clear();
        for (Layer* l = w->layers->head; l; l = l->next)
            l->state = 2;
    }
    void TearDown() override
    {
        Pref_WriteString("Panelize Preferences", "Default_Border_Space", nullptr);
        Pref_WriteString("Panelize Preferences", "Default_Image_Space", nullptr);
        Gbr_Services().restore(saved_);
        Cmd_ResetHandlers();
        GbrDesignTest::TearDown();
    }
    // n shown layers, each with two flashes of a 0.01 inch round aperture 2 by 1 inch apart: an
    // image 2.01 by 1.01 inch whose box starts at (-0.005, -0.005) inch; then an empty target.
    Layer* addImages(int n)
    {
        for (int k = 0; k < n; ++k) {
            Layer* l = Layer_AppendNew(w->layers);
            w->drawAttr->layer = l;
            EXPECT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X0Y0D03*X20000Y10000D03*M02*"), 0);
        }
        Layer* target = Layer_AppendNew(w->layers);
        target->state = 0;
        return target;
    }
    uint8_t op(int32_t number, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, int32_t a5 = 0)
    {
        return Cmd_DispatchOp(w, number, a1, a2, a3, a4, a5, nullptr);
    }
    SvcTable::Saved saved_;
};

TEST_F(ZedeZiviTest, StatementsStoreTheirValuesAndRefuseBadOnes)
{
    EXPECT_EQ(op(10114, I, 2 * I, 3 * I, 4 * I, 1), 1);
    ZedeZiviParams* p = ZedeZivi_Params(w);
    EXPECT_EQ(p->spacingMode, kZzOffset);
    EXPECT_EQ(p->spaceY, 4 * I);
    char text[64] = "";
    Pref_ReadString("Panelize Preferences", "Default_Border_Space", "", text, sizeof text);
    EXPECT_STREQ(text, "12700000:25400000");
    EXPECT_EQ(op(10114, 0, 0, 0, 0, 2), 0) << "a spacing mode other than 0 or 1";
    EXPECT_EQ(p->spacingMode, kZzOffset);
    EXPECT_EQ(op(10113, 715000000, I), 0) << "a film dimension out of range";
    EXPECT_EQ(op(10113, 4 * I, 5 * I), 1);
    EXPECT_EQ(p->filmY, 5 * I);
    EXPECT_EQ(op(10115, 0, 7, 8, I), 1);
    EXPECT_EQ(p->outlineMargin, 0) << "the margin is kept only with the outline on";
    EXPECT_EQ(op(10115, 1, 7, 8, I), 1);
    EXPECT_EQ(p->outlineMargin, I);
}

// Half away from zero to a whole mil.
int64_t toMil(int64_t v) { return (v >= 0 ? (v + 6350) / 12700 : -((-v + 6350) / 12700)) * 12700; }

// Nine images on a film of 2 x 4 cells: the target becomes afilm1.gbr with eight images in rows of
// a column, the ninth goes to afilm2.gbr at the first cell; each image centred in its cell, the
// first one on the 1 mil grid.
TEST_F(ZedeZiviTest, PlacementFillsColumnsByRowsAndTakesANewFilmWhenFull)
{
    Gbr_Services().copyLayer = recordCopy;
    Layer* target = addImages(9);
    Box image{};
    ASSERT_EQ(Ext_OfVisibleDesign(w, &image), 1);
    const int64_t W = int64_t{image.xmax} - image.xmin, H = int64_t{image.ymax} - image.ymin;
    // A film just over two images wide and four high.
    const int32_t filmX = static_cast<int32_t>(2 * W + W / 4), filmY = static_cast<int32_t>(4 * H + H / 8);
    ASSERT_EQ(Film_SetBoxOp(w, 0, filmY, filmX, 0), 1);
    ASSERT_EQ(op(10113, filmX, filmY), 1);
    ASSERT_EQ(op(10114, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(op(10543, 1), 1);
    ASSERT_EQ(op(10111, 1, target->number), 1);
    ASSERT_EQ(op(10116), 1);
    ASSERT_EQ(copies().size(), 9u);
    const int64_t pitchX = filmX / 2, pitchY = filmY / 4;
    const int64_t x0 = toMil((pitchX - W) / 2 - image.xmin), y0 = toMil((pitchY - H) / 2 - image.ymin);
    EXPECT_EQ(x0 % 12700, 0);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(copies()[k].target, "afilm1.gbr") << k;
        EXPECT_EQ(copies()[k].dx, x0 + (k / 4) * pitchX) << k;
        EXPECT_EQ(copies()[k].dy, y0 + (k % 4) * pitchY) << k;
    }
    EXPECT_EQ(copies()[8].target, "afilm2.gbr");
    EXPECT_EQ(copies()[8].dx, x0);
    EXPECT_EQ(copies()[8].dy, y0);
    EXPECT_EQ(ZedeZivi_NextFilmNumber(w), 3);
    for (Layer* l = w->layers->head; l; l = l->next) {
        const bool isFilm = Layer_IndexOf(w->layers, l) >= Layer_IndexOf(w->layers, target);
        if (isFilm)
            EXPECT_EQ(l->state, 0) << l->name;
        else
            EXPECT_NE(l->state, 0) << l->name;
    }
    EXPECT_EQ(w->drawAttr->layer, target);
}

// A target named by the user keeps its name; the counter is not used for it.
TEST_F(ZedeZiviTest, TargetWithItsOwnNameKeepsIt)
{
    Gbr_Services().copyLayer = recordCopy;
    Layer* target = addImages(2);
    Layer_SetName(target, "mine");
    ASSERT_EQ(Film_SetBoxOp(w, 0, 10 * I, 10 * I, 0), 1);
    op(10113, 10 * I, 10 * I);
    op(10111, 1, target->number);
    ASSERT_EQ(op(10116), 1);
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_EQ(copies()[0].target, "mine");
    EXPECT_EQ(ZedeZivi_NextFilmNumber(w), 1);
}

// Without the editing commands' layer copy the placement places nothing, and the missing copy is
// a wiring fault the start-up check names, never a placement that passes for done.
TEST_F(ZedeZiviTest, MissingLayerCopyIsAWiringFault)
{
    Gbr_Services().copyLayer = nullptr;
    Layer* target = addImages(1);
    Film_SetBoxOp(w, 0, 10 * I, 10 * I, 0);
    op(10113, 10 * I, 10 * I);
    op(10111, 1, target->number);
    op(10116);
    std::vector<std::string> missing = Svc_Unregistered();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "gerber.copyLayer"), missing.end());
}

TEST_F(ZedeZiviTest, SpreadOffOrNoTargetPlacesNothing)
{
    Gbr_Services().copyLayer = recordCopy;
    Layer* target = addImages(2);
    op(10113, 10 * I, 10 * I);
    op(10111, 0, target->number);
    EXPECT_EQ(op(10116), 0);
    op(10111, 1, 9999);
    EXPECT_EQ(op(10116), 0);
    EXPECT_TRUE(copies().empty());
}

struct SizeCase {
    int32_t unit;
    const char* text;
    int32_t x, y;
};

class ZedeZiviSizeTest : public ZedeZiviTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(ZedeZiviSizeTest, SizeReadAsTheDialogReadsIt)
{
    const SizeCase& c = GetParam();
    w->settings->unit = c.unit;
    int32_t x = -1, y = -1;
    ZedeZivi_ParseSize(w, c.text, &x, &y);
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ZedeZiviSizeTest,
                         testing::Values(SizeCase{0, "10:8", 10 * I, 8 * I},        // inches in a mil workspace
                                         SizeCase{0, "2.5", 2 * I + I / 2, 2 * I + I / 2}, // one number: a square
                                         SizeCase{0, "-3:-4", 3 * I, 4 * I},        // signs are not read
                                         SizeCase{1, "10 x 20", 5000000, 10000000}, // millimetres
                                         SizeCase{0, "none", -1, -1}));             // nothing read

class ZedeZiviCommandTest : public ZedeZiviTest {
protected:
    void SetUp() override
    {
        ZedeZiviTest::SetUp();
        UiResponder_Clear();
        Gbr_Services().copyLayer = recordCopy;
        w->settings->unit = 0;
        // The dialog takes the first empty layer of default name as the target: none of the
        // fixture's layers is to be it.
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetName(l, ("fixture" + std::to_string(l->number)).c_str());
    }
    void TearDown() override
    {
        UiResponder_Clear();
        ZedeZiviTest::TearDown();
    }
    std::vector<int32_t> opsIssued() const
    {
        std::vector<int32_t> out;
        for (const std::string& line : log_.ops())
            out.push_back(std::stoi(line));
        return out;
    }
    GbrOpLog log_;
};

TEST_F(ZedeZiviCommandTest, NoShownDataWarnsAndDoesNothing)
{
    EXPECT_EQ(ZedeZivi_Run(w), 0);
    EXPECT_FALSE(UiResponder_Boxes().empty());
    EXPECT_TRUE(log_.ops().empty());
}

// OK with a film entered and the confirmation accepted: the statements in their order, the film
// box statement among them, and the placement made.
TEST_F(ZedeZiviCommandTest, ConfirmedRunIssuesTheStatementsAndPlaces)
{
    addImages(2);
    const int a = UiResponder_AnswerDialog("ZEDEZIVI_DLG");
    UiResponder_SetText(a, 1002, "10:10");
    UiResponder_SetText(a, 1014, "0.5:0.5");
    UiResponder_Press(a, 1998);
    UiResponder_AnswerBox("*", kIdOk);
    ASSERT_EQ(ZedeZivi_Run(w), 1);
    EXPECT_EQ(opsIssued(), (std::vector<int32_t>{10111, 10114, 10113, 10115, 10543, 10090, 10116}))
        << ::testing::PrintToString(log_.ops());
    EXPECT_EQ(ZedeZivi_Params(w)->filmX, 10 * I);
    EXPECT_EQ(ZedeZivi_Params(w)->borderY, I / 2);
    EXPECT_EQ(copies().size(), 2u);
}

// A film too small for one image keeps the dialog open with a warning; Cancel then issues nothing
// and deletes the empty target layer the dialog had chosen.
TEST_F(ZedeZiviCommandTest, NothingFitsKeepsTheDialogOpenAndCancelRemovesTheEmptyTarget)
{
    addImages(1);
    const int layersBefore = Layer_Count(w->layers);
    const int a = UiResponder_AnswerDialog("ZEDEZIVI_DLG");
    UiResponder_SetText(a, 1002, "0.1:0.1");
    UiResponder_Press(a, 1998);
    UiResponder_Press(a, 1999);
    EXPECT_EQ(ZedeZivi_Run(w), 0);
    EXPECT_TRUE(log_.ops().empty()) << ::testing::PrintToString(log_.ops());
    EXPECT_FALSE(UiResponder_Boxes().empty()) << "no warning";
    EXPECT_EQ(Layer_Count(w->layers), layersBefore - 1);
}

// Rejecting the confirmation opens the dialog again; Cancel there ends the run with nothing issued.
// The arrangement is drawn before the question and taken away again with the rejection.
TEST_F(ZedeZiviCommandTest, RejectedConfirmationReopensTheDialog)
{
    addImages(1);
    static std::vector<size_t> previews; // cells of each preview shown; SIZE_MAX for the view put back
    previews.clear();
    Gbr_Services().showFilmPreview = [](Workspace*, const ZzPreview* v) {
        previews.push_back(v ? v->cells.size() : SIZE_MAX);
    };
    int a = UiResponder_AnswerDialog("ZEDEZIVI_DLG");
    UiResponder_SetText(a, 1002, "10:10");
    UiResponder_Press(a, 1998);
    UiResponder_AnswerBox("*", kIdCancel);
    a = UiResponder_AnswerDialog("ZEDEZIVI_DLG");
    UiResponder_Press(a, 1999);
    EXPECT_EQ(ZedeZivi_Run(w), 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_TRUE(log_.ops().empty()) << ::testing::PrintToString(log_.ops());
    EXPECT_EQ(previews, (std::vector<size_t>{1, SIZE_MAX}));
}

// The Target Layer button's list: a chosen layer, or a new one, becomes the target that the
// statements keep; Cancel of the list leaves the target the dialog chose.
struct TargetCase {
    const char* what;
    int choice; // 0: the first image layer; 1: the new layer; 2: Cancel
};

class ZedeZiviTargetTest : public ZedeZiviCommandTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(ZedeZiviTargetTest, TargetLayerButtonTakesTheLayerChosenInTheList)
{
    const TargetCase& c = GetParam();
    Layer* target = addImages(2);
    int index = 0, firstImageIndex = -1;
    Layer* firstImage = nullptr;
    for (Layer* l = w->layers->head; l; l = l->next, ++index)
        if (l->state == 0 && l != target && !firstImage)
            firstImage = l, firstImageIndex = index;
    ASSERT_NE(firstImage, nullptr);
    const int layersBefore = Layer_Count(w->layers);
    const int a = UiResponder_AnswerDialog("ZEDEZIVI_DLG");
    UiResponder_Press(a, 1018);
    UiResponder_SetText(a, 1002, "10:10");
    UiResponder_Press(a, 1998);
    const int list = UiResponder_AnswerDialog("ZEDEZIVI_LAYERS_DLG");
    if (c.choice == 2) {
        UiResponder_Press(list, 2);
    } else {
        UiResponder_Send(list, 1001, kLbSetCurSel, c.choice == 0 ? firstImageIndex : layersBefore, 0);
        UiResponder_Press(list, 1);
    }
    UiResponder_AnswerBox("*", kIdOk);
    ASSERT_EQ(ZedeZivi_Run(w), 1) << c.what;
    EXPECT_EQ(UiResponder_Pending(), 0) << c.what;
    int32_t want = target->number;
    if (c.choice == 0)
        want = firstImage->number;
    if (c.choice == 1) {
        EXPECT_EQ(Layer_Count(w->layers), layersBefore + 1) << c.what;
        want = w->layers->tail->number;
    }
    EXPECT_EQ(ZedeZivi_Params(w)->targetLayer, want) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Choices, ZedeZiviTargetTest,
                         testing::Values(TargetCase{"an existing layer", 0}, TargetCase{"a new layer", 1},
                                         TargetCase{"Cancel keeps the target", 2}));

std::vector<std::string>& shownTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

// Command 613 tells the user on the status line what it asks for before its dialog opens.
TEST_F(ZedeZiviCommandTest, CommandShowsItsPromptOnTheStatusLine)
{
    ZedeZivi_RegisterCommand();
    shownTexts().clear();
    Gbr_Services().showStatusText = [](Workspace*, const char* text) { shownTexts().push_back(text ? text : ""); };
    Cmd_Start(w, 613);
    ASSERT_EQ(shownTexts().size(), 1u);
    EXPECT_NE(shownTexts()[0].find("Zedezivi"), std::string::npos) << shownTexts()[0];
}

} // namespace zedezivi_test
