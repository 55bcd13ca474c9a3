// The rules of the Voltrace import's mixed-plane pass, hatch fills, part rotations, arcs, pour
// outlines, pieces, decal pins, part type names, the MISC section's plane nets and thermal pads,
// row by row.
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "analysis/fab_db.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_build_support.h"

namespace {

// The mixed plane GND (file layer 2) of the V3.0 board: NET1's via at (1000, 800), marked THERMAL,
// that no route meets there loses its pad on it (the plane flags are on); with a pour of NET1 on
// the plane over it, its thermal shape's size becomes a round pad there.
struct MixedRow {
    const char* name;
    bool pour;
    int32_t pad; // mils, 0 none
};

// Joins the import fixture with gtest's parameter support, so the body runs once per row, each
// time on a fresh fixture whose TearDown frees what the import built.
class VtrMixedPlane : public VtrBuildTest, public testing::WithParamInterface<MixedRow> {};

TEST_P(VtrMixedPlane, ViaKeepsAPadOnTheMixedPlaneOnlyWhereSomethingMeetsIt)
{
    // The test edits the board's text in memory and imports the edited copy, so the shared file
    // stays as it is for the other tests.
    std::string board = fileText(Test_DataPath(kBoardV30));
    const std::string via = "STANDARDVIA 35 3\n-2 60 R\n-1 60 R\n0 60 R\n";
    // A board whose via definition is worded differently must end the test here:
    // std::string::replace throws when it is given npos as its position.
    ASSERT_NE(board.find(via), std::string::npos);
    // One stack line is added for file layer 2, so the count after the drill rises with it from 3
    // to 4. That line holds the 80 which the pour row expects back as its pad.
    board.replace(board.find(via), via.size(), "STANDARDVIA 35 4\n-2 60 R\n-1 60 R\n2 80 RT 10 5 5 4\n0 60 R\n");
    if (GetParam().pour) {
        const std::string pour = "MIX POUROUT 0 0 1 0 MIX NET1\nPOLY 4 0 10 2\n900 700\n1100 700\n1100 900\n900 900\n";
        // The heading has 23 characters, so offset 24 is just past its newline: the pour goes
        // directly below the heading and above the blank line. The outline runs from (900, 700) to
        // (1100, 900) and so surrounds the via at (1000, 800).
        board.insert(board.find("*POUR*       POUR ITEMS\n\n") + 24, pour);
    }
    std::string log;
    // importFile answers 1 when the import succeeds, whereas the section readers called directly
    // in later tests answer 0 for success and 1 for failure.
    ASSERT_EQ(importFile(writeTemp(board), &log), 1) << log;
    const Via* v = Via_First(Net_GetVias(Net_FindByName(f_.w, "NET1")));
    ASSERT_NE(v, nullptr);
    // layer() counts from zero and the file from one, so file layer 2 is layer(1). An aperture
    // index of -1 means the padstack has no pad on that layer.
    const int32_t pad = Pstk_PadAperture(v->padstack, layer(1));
    if (!GetParam().pad) {
        EXPECT_EQ(pad, -1);
    } else {
        ASSERT_NE(aperture(pad), nullptr);
        EXPECT_EQ(aperture(pad)->GetType(), 1);
        // In the pour row the pad's width is 80 mils, the size on the added stack line, and not
        // the 60 of the via's other lines.
        EXPECT_EQ(Ap_GetWidth(aperture(pad)), GetParam().pad * kMilUnits);
    }
    EXPECT_GE(Pstk_PadAperture(v->padstack, layer(2)), 0) << "a plane that is not mixed keeps it";
}

INSTANTIATE_TEST_SUITE_P(Rows, VtrMixedPlane,
                         testing::Values(MixedRow {"nothing meets it", false, 0}, MixedRow {"its net's pour", true, 80}),
                         [](const testing::TestParamInfo<MixedRow>& info) {
                             return std::string(info.param.pour ? "Pour" : "Nothing");
                         });

// A hatch outline on a layer the design lacks is reported with its line and left out, its point
// lines read; the outline after it makes its polygon (the one on no layer was saved without a layer
// and opened on the first).
TEST_F(VtrBuildTest, HatchOutlineOnALayerTheDesignLacksIsLeftOut)
{
    // Three outlines share one square: the pour P1, then hatch H1 on layer 99, then hatch H2 on
    // layer 1. H2 has to follow the rejected one, because it can only be read as an outline if the
    // reader has consumed H1's four point lines; otherwise "0 0" would stand where the next header
    // is due.
    std::string board = fileText(Test_DataPath(kBoardV30));
    const std::string square = "0 0\n100 0\n100 100\n0 100\n";
    const std::string pour = "P1 POUROUT 0 0 1 0 P1 NET1\nPOLY 4 0 10 1\n" + square + "H1 HATOUT 0 0 1 0 P1\nPOLY 4 0 10 99\n" +
                             square + "H2 HATOUT 0 0 1 0 P1\nPOLY 4 0 10 1\n" + square;
    const size_t at = board.find("*POUR*       POUR ITEMS\n\n");
    ASSERT_NE(at, std::string::npos);
    board.insert(at + 24, pour);
    std::string log;
    ASSERT_EQ(importFile(writeTemp(board), &log), 1) << log;
    EXPECT_NE(log.find("the hatch outline's layer is not a layer of the design"), std::string::npos) << log;
    // A rejected outline is a message and no more: the import still answers 1 and must not report
    // that it stopped.
    EXPECT_EQ(log.find("the import stopped"), std::string::npos) << log;
    Net* net = Net_FindByName(f_.w, "NET1");
    ASSERT_NE(net, nullptr);
    int polygons = 0;
    // Walks all objects of NET1, not just the new polygon, so an item without a layer is caught
    // whatever its kind. Only polygons are counted, and one is enough, as the outline on layer 1
    // has to give it.
    for (Item* i = Item_First(Net_GetObjects(net)); i; i = i->next) {
        EXPECT_NE(i->layer, nullptr);
        polygons += Item_GetKind(i) == kItemPolygon ? 1 : 0;
    }
    EXPECT_GE(polygons, 1) << "the outline on its layer";
}

// A part type defined again (the sections of a file written twice) is reported and left out with
// its alternates, so that the design holds one part of each name (it held two, and the design
// file kept the first of them on the next open).
TEST_F(VtrBuildTest, PartTypeDefinedAgainIsLeftOut)
{
    std::string board = fileText(Test_DataPath(kBoardV30));
    const std::string type = "RES0805 R0805:R0805W I RES 0 0 0\n";
    const size_t at = board.find(type);
    ASSERT_NE(at, std::string::npos);
    // Inserting the line at its own end puts the same definition twice in a row. It names two
    // decals, so one definition yields two parts, RES0805 and its alternate RES0805/R0805W, and
    // the second definition could duplicate both.
    board.insert(at + type.size(), type);
    std::string log;
    ASSERT_EQ(importFile(writeTemp(board), &log), 1) << log;
    EXPECT_NE(log.find("the part type RES0805 is defined again"), std::string::npos) << log;
    std::map<std::string, int> names;
    for (PartDef* p = Dsn_Of(f_.w)->partLibs[0]->first; p; p = p->next)
        ++names[p->name];
    // operator[] adds a missing name with a count of 0, so these two checks fail for a part that
    // was never made as well as for one made twice. The loop after them extends the rule to the
    // other names in the library.
    EXPECT_EQ(names["RES0805"], 1);
    EXPECT_EQ(names["RES0805/R0805W"], 1);
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name;
}

// The fill of a hatch outline by its width against the grid and the raster switch.
struct HatchRow {
    // Also used as the gtest case name, so it may hold only letters, digits and underscores and
    // must differ from row to row.
    const char* name;
    int32_t width, grid; // mils
    bool raster;
    int32_t pattern, method, step0, step1; // steps in mils
    int32_t grown;                         // mils the polygon reaches past the outline
};

class VtrHatchFill : public VtrBuildTest, public testing::WithParamInterface<HatchRow> {};

TEST_P(VtrHatchFill, WidthBelowTheGridCrossHatchesElseSolid)
{
    // The pour is put together directly in the import's build data instead of being read from
    // text, so width, grid and the raster switch are the only things that differ between rows.
    const HatchRow& row = GetParam();
    setUpLayers(kVtrV30, 4);
    imp_.rasterPour = row.raster;
    VtrPour* pour = Vtr_AddPour(&imp_.build, "P", nullptr);
    VtrHatch h;
    h.name = "H";
    h.width = row.width * kMilUnits;
    h.grid = row.grid * kMilUnits;
    h.angle = 45;
    h.layer = layer(0);
    h.vertices = Node_NewList();
    // The first corner is given again at the end, which closes the ring: four corners, five
    // vertices.
    for (const Pt& p : {Pt {0, 0}, Pt {1000, 0}, Pt {1000, 1000}, Pt {0, 1000}, Pt {0, 0}})
        Vtx_Append(h.vertices, p.first * kMilUnits, p.second * kMilUnits, 0);
    // The pour takes a copy of the hatch that refers to the same vertex list, so the test leaves
    // the list to the pour and does not free it.
    pour->hatches.push_back(h);
    const int before = Dsn_Items(f_.w)->count; // the fixture design has items of its own
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_BuildPours(&imp_, 45), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("pours without hatch outlines"), std::string::npos) << "every pour has its hatch outline\n" << log;
    EXPECT_EQ(Fab_AnalysisDbUsers(f_.w), 0) << "the analysis database the fill used is torn down again";
    ASSERT_EQ(Dsn_Items(f_.w)->count, before + 1);
    // The count has risen by exactly one, so the item at the end of the list is taken to be the
    // new polygon.
    const std::vector<Item*> made = {Item_Last(Dsn_Items(f_.w))};
    ASSERT_EQ(Item_GetKind(made[0]), kItemPolygon);
    const PolyFillParams* p = Item_GetPolyParms(made[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->word[kPwPattern], row.pattern);
    EXPECT_EQ(p->word[kPwMethod], row.method);
    // The vector rows at or above the grid expect a step one mil under the line width: 25 gives 24
    // and 21 gives 20, so neighbouring lines overlap. Cross-hatched rows step by the 20 mil grid
    // in both directions, and solid raster rows hold 0 in both.
    EXPECT_EQ(p->word[kPwRowStep], row.step0 * kMilUnits);
    EXPECT_EQ(p->word[kPwRowStep + 1], row.step1 * kMilUnits);
    // The two angles are a right angle apart, 45 and 135, and both are stored in all rows, even
    // where the second step is 0 and only one direction is drawn.
    EXPECT_EQ(p->word[kPwRowAngle], 45);
    EXPECT_EQ(p->word[kPwRowAngle + 1], 135);
    // The row holds the whole width and the check halves it: a width of 25 must put the left edge
    // 12.5 mils beyond the outline's x of 0. The tolerance of 2 internal units leaves room for
    // rounding.
    EXPECT_NEAR(made[0]->box.xmin, -row.grown * kMilUnits / 2, 2) << "grown by half the width";
}

// The rows sit on both sides of the comparison: 19 against a grid of 20 is cross-hatched, while 20
// against 20 is already solid, so equality counts as not below. The raster switch matters only
// from there on, where raster gives a grown solid polygon and vector gives hatching in one
// direction without growth.
INSTANTIATE_TEST_SUITE_P(
    Rows, VtrHatchFill,
    testing::Values(HatchRow {"ThinCrossHatched", 10, 20, true, kPolyPatternHatched, kPolyMethodVector, 20, 20, 0},
                    HatchRow {"JustBelowTheGrid", 19, 20, true, kPolyPatternHatched, kPolyMethodVector, 20, 20, 0},
                    HatchRow {"AtTheGridSolidRaster", 20, 20, true, kPolyPatternSolid, kPolyMethodRaster, 0, 0, 20},
                    HatchRow {"WideRasterGrown", 25, 20, true, kPolyPatternSolid, kPolyMethodRaster, 0, 0, 25},
                    HatchRow {"WideVectorOneWay", 25, 20, false, kPolyPatternHatched, kPolyMethodVector, 24, 0, 0},
                    HatchRow {"VectorNotBelowTheGrid", 21, 20, false, kPolyPatternHatched, kPolyMethodVector, 20, 0, 0}),
    [](const testing::TestParamInfo<HatchRow>& info) { return std::string(info.param.name); });

// Pours without hatch outlines (every export writes a POUR section, most of them empty) build
// nothing and leave no analysis database behind; a database a caller holds open stays open.
TEST_F(VtrBuildTest, PoursWithoutHatchOutlinesBuildNothing)
{
    // Three builds run over one import: with no pours, with a bare pour, and with that pour while
    // the test holds the database. Only the first must stay silent, since the message is about
    // pours that exist but gave nothing.
    setUpLayers(kVtrV30, 4);
    const int before = Dsn_Items(f_.w)->count;
    const std::string bare = "pours without hatch outlines gave no copper";
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_BuildPours(&imp_, 45), 0) << "no pours at all";
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(bare), std::string::npos) << log;
    Vtr_AddPour(&imp_.build, "P", nullptr);
    // gtest allows one stderr capture at a time, so the first has to be fetched, which also ends
    // it, before this one begins.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_BuildPours(&imp_, 45), 0) << "a pour without a hatch outline";
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(bare), std::string::npos) << log;
    EXPECT_EQ(Dsn_Items(f_.w)->count, before);
    EXPECT_EQ(Fab_AnalysisDbUsers(f_.w), 0);
    // Opening the database here makes the user count 1 before the build. It must still be 1
    // afterwards, which shows that the build gives up no more uses than it took; the test then
    // closes its own.
    Fab_OpenAnalysisDb(f_.w);
    ASSERT_EQ(Vtr_BuildPours(&imp_, 45), 0);
    EXPECT_EQ(Fab_AnalysisDbUsers(f_.w), 1) << "the caller's database";
    Fab_CloseAnalysisDb(f_.w);
    // The pour is freed by hand here, and TearDown later runs Vtr_BuildFree over the same build
    // data, so freeing the groups has to leave that data fit to be freed again.
    Vtr_FreePourGroups(&imp_.build);
}

TEST_F(VtrBuildTest, PartRotationIsBroughtIntoTheCircleAndMNegatesIt)
{
    struct Row {
        const char* words;
        double rotation;
        int32_t mirror;
    };
    std::string text = "*PARTDECAL*\nD1 I 0 0 0 1 0 0 0\nT0 0\n*PARTTYPE*\nT1 D1 I X 0 0 0\n*PART*\n";
    // Worked out: 90 with M is negated to -90 and brought round to 270; 450 loses a full turn and
    // gives 90; 180 and 0 with M come back to themselves. M sets mirror to 2, while N and X leave
    // it 0 and the angle unnegated, as 359.5 shows.
    const Row rows[] = {{"90.0 U M", 270.0, 2}, {"-90.0 U N", 270.0, 0}, {"450.0 U N", 90.0, 0},
                        {"180.0 U M", 180.0, 2}, {"0.0 U M", 0.0, 2}, {"359.5 U X", 359.5, 0}};
    int n = 0;
    for (const Row& row : rows)
        text += "P" + std::to_string(++n) + " T1 0 0 " + row.words + " 0 -1 0 -1 0\n";
    VtrReader* r = section(kVtrV30, text);
    ASSERT_TRUE(Vtr_LoadStrokeFont(&imp_, "ROMANSIM") == 0);
    testing::internal::CaptureStderr();
    // One reader goes through the three sections, so the calls must follow the order of the text.
    // That order also serves the names: type T1 refers to decal D1, and the parts refer to T1.
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    ASSERT_EQ(Vtr_ReadPartTypeSection(r), 0);
    ASSERT_EQ(Vtr_ReadPartSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    n = 0;
    for (const Row& row : rows) {
        PlacedComp* c = comp(("P" + std::to_string(++n)).c_str());
        ASSERT_NE(c, nullptr) << row.words << "\n" << log;
        EXPECT_EQ(c->rotation, row.rotation) << row.words;
        EXPECT_EQ(c->mirror, row.mirror) << row.words;
    }
}

TEST_F(VtrBuildTest, CopperShapeCrossingItselfBecomesItsSimplePolygons)
{
    // A bow tie: its two triangles, each on the layer, marked as copper until the import ends.
    setUpLayers(kVtrV30, 4);
    // The diagonals (0,0)-(100,100) and (100,0)-(0,100) cross at (50,50). The left triangle spans
    // x 0 to 50 and the right one 50 to 100, both with y from 0 to 100, hence the height of 100
    // and width of 50 checked for each.
    VtrReader* r = reader("COPCLS 4 10 1\n0 0\n100 100\n100 0\n0 100\n*END*\n");
    const int before = Dsn_Items(f_.w)->count;
    VtrPieceArgs a;
    a.target = Dsn_Items(f_.w);
    a.count = 1;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadPieces(r, a), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(Dsn_Items(f_.w)->count, before + 2) << log;
    // Goes back from the last item over the two new ones and stops at the item before them. If the
    // list was empty at the start, the walk ends on null instead.
    for (Item* i = Item_Last(Dsn_Items(f_.w)); i && i != Item_Last(Dsn_Items(f_.w))->previous->previous; i = i->previous) {
        EXPECT_EQ(Item_GetKind(i), kItemPolygon);
        EXPECT_EQ(i->layer, layer(0));
        EXPECT_TRUE(i->kind & kItemMark);
        Box box {};
        Item_GetBox(&box, i);
        EXPECT_EQ(box.ymax - box.ymin, 100 * kMilUnits);
        EXPECT_EQ(box.xmax - box.xmin, 50 * kMilUnits) << "half the tie";
    }
}

TEST_F(VtrBuildTest, ArcChordsKeepWithinTheToleranceAndTheStep)
{
    // Radius one inch, tolerance half a mil: chords of 2 acos(0.9995), about 3.62 degrees.
    SList* list = Node_NewList();
    const int32_t r = 1000 * kMilUnits;
    // The arc's start is put in the list first because Vtr_ArcChords appends only the points after
    // it. The expected counts below are therefore the number of chords plus one.
    Vtx_Append(list, r, 0, 0);
    Vtr_ArcChords(r, 0, 0, r, 0, 0, false, kMilUnits / 2, 450, list);
    const double chord = 2.0 * std::acos(0.9995) * 180.0 / 3.14159265358979323846;
    // A chord of angle t strays r(1 - cos(t/2)) from the arc; half a mil on 1000 gives cos(t/2) =
    // 0.9995. A quarter turn over 3.62 degrees is 24.8, so 25 chords and 26 points. The step limit
    // of 450, in tenths of a degree, is wider than that and has no effect here.
    EXPECT_EQ(Vtx_ListCount(list), static_cast<int>(std::ceil(90.0 / chord)) + 1);
    double widest = 0.0;
    // Measures each chord by the angle between its ends as seen from the centre at the origin. The
    // arc stays in the first quadrant, so atan2 does not jump between neighbours.
    for (const Vertex* v = Vtx_First(list); Vtx_Next(v); v = Vtx_Next(v))
        widest = std::max(widest, std::fabs(std::atan2(double(Vtx_Next(v)->y), double(Vtx_Next(v)->x)) -
                                            std::atan2(double(v->y), double(v->x))) * 180.0 / 3.14159265358979323846);
    EXPECT_LE(widest, chord + 1e-6);
    // The last point must be the exact end given, not one rounded from an angle, so that whatever
    // follows the arc joins it without a gap.
    EXPECT_EQ(Vtx_Last(list)->x, 0);
    EXPECT_EQ(Vtx_Last(list)->y, r);
    Vtx_FreeList(list, 1);
    // The maximum step holds when the tolerance would allow more: a step of 20 degrees.
    list = Node_NewList();
    Vtx_Append(list, r, 0, 0);
    Vtr_ArcChords(r, 0, 0, r, 0, 0, false, 200 * kMilUnits, 200, list);
    // The tolerance of 200 mils alone would allow chords of 2 acos(0.8), about 74 degrees, so the
    // 20 degree limit decides: 90 / 20 = 4.5, rounded up to 5 chords, and with the start 6 points.
    EXPECT_EQ(Vtx_ListCount(list), 6);
    Vtx_FreeList(list, 1);
}

struct PourPieceRow {
    const char* name;
    const char* lines;
    int vertices; // -1 nothing; for an arc or circle the least number
    const char* message;
    bool needsLayer = false; // a hatch outline's: its copper is made on the layer
};

class VtrPourPiece : public VtrBuildTest, public testing::WithParamInterface<PourPieceRow> {};

TEST_P(VtrPourPiece, OutlineIsClosedAndMovedByTheOrigin)
{
    const PourPieceRow& row = GetParam();
    // section() leaves the reader on the first line, and Vtr_ReadPourPiece moves on by itself to
    // the outline's header. The X line takes the place of the line before the header, so that the
    // header is not skipped.
    VtrReader* r = section(kVtrV30, std::string("X\n") + row.lines);
    int32_t width = 0;
    Layer* on = nullptr;
    testing::internal::CaptureStderr();
    SList* list = Vtr_ReadPourPiece(r, 1000 * kMilUnits, 2000 * kMilUnits, &width, &on, row.needsLayer);
    const std::string log = testing::internal::GetCapturedStderr();
    // Rows of -1 expect a null list. Besides faulty headers these are arcs that add only their
    // end: start and end coincide, which leaves no area to outline.
    if (row.vertices < 0) {
        EXPECT_EQ(list, nullptr);
        EXPECT_NE(log.find(row.message), std::string::npos) << log;
        return;
    }
    ASSERT_NE(list, nullptr) << log;
    // Five means a square with its first corner repeated, and is checked exactly. Arcs and circles
    // only have a lower bound, since their number of points depends on the chord tolerance.
    if (row.vertices == 5) {
        EXPECT_EQ(Vtx_ListCount(list), 5);
    } else {
        EXPECT_GE(Vtx_ListCount(list), row.vertices) << "chords within the tolerance";
    }
    EXPECT_EQ(Vtx_First(list)->x, Vtx_Last(list)->x) << "closed";
    EXPECT_EQ(Vtx_First(list)->y, Vtx_Last(list)->y);
    EXPECT_EQ(width, 10 * kMilUnits);
    EXPECT_EQ(on, layer(0));
    // The origin is (1000, 2000) mils. The bound is 50 below 1000 because the circle row reaches x
    // = -50 before it is moved.
    EXPECT_GE(Vtx_First(list)->x, 1000 * kMilUnits - 50 * kMilUnits) << "moved by the origin";
    Vtx_FreeList(list, 1);
}

// The arc rows fix when an arc ending at its start is a full ring. With a gap under half a mil the
// sweep decides: 1800 and 3600 tenths go round, 100 and -1799 add the end only. With a gap of half
// a mil the end counts as a separate point, so even a sweep of 100 goes round to it.
INSTANTIATE_TEST_SUITE_P(
    Rows, VtrPourPiece,
    testing::Values(PourPieceRow {"square", "POLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n", 5, ""},
                    PourPieceRow {"full ring of an arc back to its start", "POLY 1 1 10 1\n100 0\n0 0 0 3600\n100 0\n", 30, ""},
                    PourPieceRow {"short arc to its start adds the end only", "POLY 1 1 10 1\n100 0\n0 0 0 100\n100 0\n", -1,
                                  ""},
                    PourPieceRow {"end half a mil short of its start goes round", "POLY 1 1 10 1\n100 0\n0 0 0 100\n100 -0.5\n",
                                  30, ""},
                    PourPieceRow {"end nearer its start adds the end only", "POLY 1 1 10 1\n100 0\n0 0 0 100\n100 -0.4999\n",
                                  -1, ""},
                    PourPieceRow {"half a turn to its start goes round", "POLY 1 1 10 1\n100 0\n0 0 0 1800\n100 0\n", 30, ""},
                    PourPieceRow {"just under half a turn adds the end only", "POLY 1 1 10 1\n100 0\n0 0 0 -1799\n100 0\n", -1,
                                  ""},
                    PourPieceRow {"circle of two opposite points", "CIRCLE 2 0 10 1\n-50 0\n50 0\n", 20, ""},
                    PourPieceRow {"header without its layer", "POLY 4 0 10\n", -1, "the outline needs its corner"},
                    PourPieceRow {"another word", "LINE 4 0 10 1\n", -1, "a POLY or CIRCLE outline was expected"},
                    PourPieceRow {"arc without its sweep", "POLY 1 1 10 1\n100 0\n0 0 0\n100 0\n", -1,
                                  "the arc of the outline has no angles"},
                    // A hatch outline on a layer the design lacks made polygons on no layer.
                    PourPieceRow {"hatch outline on its layer", "POLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n", 5, "", true},
                    PourPieceRow {"hatch outline on a layer the design lacks", "POLY 4 0 10 99\n0 0\n100 0\n100 100\n0 100\n",
                                  -1, "the hatch outline's layer is not a layer of the design", true},
                    PourPieceRow {"hatch circle on a layer the design lacks", "CIRCLE 2 0 10 99\n-50 0\n50 0\n", -1,
                                  "the hatch outline's layer is not a layer of the design", true}),
    [](const testing::TestParamInfo<PourPieceRow>& info) {
        // gtest accepts only letters, digits and underscores in case names, so the readable row
        // names are converted here. Two rows must not become equal after that.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(VtrBuildTest, LinePieceArcsFollowTheirSweep)
{
    // Basic units: three make one internal unit. A corner at 90 degrees of a box of radius 10.
    struct Row {
        const char* sweep;
        int arcs;
        GeomPoint start, end;
    };
    setUpLayers(kVtrV30, 4);
    imp_.unit = kVtrBasic;
    // The corner is at (0, 30) basic units, the top of a circle of radius 30, which is 10
    // internally. Half a turn either way ends at the bottom. Arcs are stored counterclockwise, so
    // for -1800 start and end change places; a full turn of 3600 leaves no arc item.
    for (const Row& row : {Row {"1800", 1, {0, 10}, {0, -10}}, Row {"-1800", 1, {0, -10}, {0, 10}},
                           Row {"3600", 0, {}, {}}}) {
        // Removes the items of the previous sweep, so that the arc count below belongs to this one
        // alone.
        Item_DeleteAll(f_.w, Dsn_Items(f_.w), 1);
        VtrReader* again = reader(std::string("OPEN 1 3 26\n0 30 900 ") + row.sweep + " -30 -30 30 30\n*END*\n");
        VtrPieceArgs a;
        a.target = Dsn_Items(f_.w);
        a.count = 1;
        ASSERT_EQ(Vtr_ReadPieces(again, a), 0) << row.sweep;
        const std::vector<Item*> arcs = kinds(Dsn_Items(f_.w), kItemArc);
        ASSERT_EQ(static_cast<int>(arcs.size()), row.arcs) << row.sweep;
        if (!row.arcs)
            continue;
        GeomPoint c {}, s {}, e {};
        int32_t radius = 0;
        Item_GetArc(arcs[0], &c, &radius, &s, &e);
        EXPECT_EQ(radius, 10) << row.sweep;
        EXPECT_EQ(s.x, row.start.x) << row.sweep;
        EXPECT_EQ(s.y, row.start.y) << row.sweep;
        EXPECT_EQ(e.x, row.end.x) << row.sweep;
        EXPECT_EQ(e.y, row.end.y) << row.sweep;
    }
}

TEST_F(VtrBuildTest, DecalPinsShareTheGroupOfPinZeroAndOnTopCopperLinesGoToTheSilk)
{
    VtrReader* r = section(kVtrV30, "*PARTDECAL*\nQUAD I 0 0 1 4 1 0 0\nOPEN 2 10 1\n0 0\n10 0\n"
                                    "T0 0\nT100 0\nT200 0\nT300 0\nPAD 0 3\n-2 60 R 30\n-1 60 R\n0 60 R\n");
    // Marks file layer 26 with the type under which the silk is found. It comes after section(),
    // which sets up the layers, and before the decal is read, when the piece on file layer 1 is
    // redirected.
    Layer_SetType(layer(25), 7);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    PartDef* decal = Part_Find(imp_.build.decals, "QUAD");
    ASSERT_NE(decal, nullptr) << log;
    ASSERT_EQ(Part_Pins(decal)->count, 4);
    int n = 1;
    // The file gives the terminals positions but no names, so the pins are numbered from 1 in file
    // order: T0 becomes pin 1 at x 0 and T300 pin 4 at 300 mils. All must share one padstack
    // object, as PAD 0 is the only group.
    for (const Pin* p = Part_Pins(decal)->first; p; p = p->next, ++n) {
        EXPECT_EQ(std::string(p->name), std::to_string(n));
        EXPECT_EQ(p->x, (n - 1) * 100 * kMilUnits);
        EXPECT_EQ(p->padstack, Part_Pins(decal)->first->padstack) << "one padstack for all";
    }
    ASSERT_NE(Part_Pins(decal)->first->padstack, nullptr);
    EXPECT_EQ(kinds(Part_Graphic(decal), kItemLine, layer(25)).size(), 1u) << "top copper moves to the silk";
}

TEST_F(VtrBuildTest, OldDecalWithoutTextsGetsRefAndPadGroupsMustBeginWithPad)
{
    // Before V3.0: name, two words, origin, a real, pieces, terminals, stacks, a word, texts.
    VtrReader* r = section(kVtrV21, "*PARTDECAL*\nOLD X X 10 20 1.0 0 1 0 X 0\nT0 0\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    std::string log = testing::internal::GetCapturedStderr();
    PartDef* decal = Part_Find(imp_.build.decals, "OLD");
    ASSERT_NE(decal, nullptr) << log;
    Item* ref = Item_First(Part_RefdesItems(decal));
    ASSERT_NE(ref, nullptr);
    EXPECT_STREQ(Item_TextGetRaw(ref), "Ref");
    // The text added for a decal that has none starts at the decal's origin, here x = 10 mils.
    EXPECT_EQ(Item_TextGetStart(ref).x, 10 * kMilUnits);
    EXPECT_EQ(Part_Pins(decal)->count, 1);
    r = section(kVtrV30, "*PARTDECAL*\nNOPAD I 0 0 0 1 1 0 0\nT0 0\nSTACK 0 3\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vtr_ReadDecalSection(r), 1);
    log = testing::internal::GetCapturedStderr();
    // The count in the message starts with the section heading as 1, followed by the decal's
    // header and its terminal, which makes the STACK line the fourth.
    EXPECT_NE(log.find("line 4: the part decal's pad stacks must begin with a PAD line"), std::string::npos) << log;
}

// A copper piece of pin number 0 for a pin without any pad: on inner copper a padstack of the
// custom aperture alone; on top copper a single pad; on bottom copper a single pad on side 1.
struct PadPieceRow {
    const char* name;
    int fileLayer;
    int kind, side;
};

class VtrPadPieceOfBarePin : public VtrBuildTest, public testing::WithParamInterface<PadPieceRow> {};

TEST_P(VtrPadPieceOfBarePin, PieceAloneIsThePinsPad)
{
    const PadPieceRow& row = GetParam();
    // The last word of the piece's header is the pin number, counted from zero, so 0 ties the
    // copper to the pin of the only terminal, T0.
    const std::string piece = "COPCLS 4 5 " + std::to_string(row.fileLayer) + " 0\n-10 -10\n10 -10\n10 10\n-10 10\n";
    VtrReader* r = section(kVtrV30, "*PARTDECAL*\nBARE I 0 0 1 1 0 0 0\n" + piece + "T0 0\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    PartDef* decal = Part_Find(imp_.build.decals, "BARE");
    ASSERT_NE(decal, nullptr) << log;
    Pin* p = Part_Pins(decal)->first;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, row.kind);
    // A pin with a padstack keeps its pad per layer, while a single-pad pin holds the aperture
    // index itself. The row's file layer counts from one, hence the subtraction.
    const int32_t pad = row.kind == kPinPadstack ? Pstk_PadAperture(p->padstack, layer(row.fileLayer - 1)) : p->aperture;
    ASSERT_NE(aperture(pad), nullptr);
    EXPECT_EQ(aperture(pad)->GetType(), 6);
    if (row.kind == kPinPadstack) {
        EXPECT_EQ(Pstk_PadAperture(p->padstack, layer(0)), -1) << "the inner layer alone";
    } else {
        EXPECT_EQ(p->side, row.side);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VtrPadPieceOfBarePin,
                         testing::Values(PadPieceRow {"Inner", 2, kPinPadstack, 0}, PadPieceRow {"Top", 1, kPinSinglePad, 0},
                                         PadPieceRow {"Bottom", 4, kPinSinglePad, 1}),
                         [](const testing::TestParamInfo<PadPieceRow>& info) { return std::string(info.param.name); });

// Pin numbers past the decal's, up to the largest a field holds (its pin name, one more, is
// counted past the integers).
class VtrPadPieceOfMissingPin : public VtrBuildTest, public testing::WithParamInterface<const char*> {};

TEST_P(VtrPadPieceOfMissingPin, IsIgnored)
{
    // The decal has one terminal, so only pin number 0 exists. The piece is ignored but its corner
    // lines must still be read, or the terminal line after them would not be found and the pin
    // would be missing.
    VtrReader* r = section(kVtrV30, std::string("*PARTDECAL*\nONE I 0 0 1 1 0 0 0\nCOPCLS 4 5 1 ") + GetParam() +
                                        "\n-10 -10\n10 -10\n10 10\n-10 10\nT0 0\n");
    const CapDefList* caps = Dsn_Of(f_.w)->capLibs[0];
    int before = 0;
    // Counts the entries of the design's first cap library before and after the read; a custom
    // aperture made for the ignored piece would show up as an extra one.
    for (const CapDef* d = caps->first; d; d = d->next)
        ++before;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    PartDef* decal = Part_Find(imp_.build.decals, "ONE");
    ASSERT_NE(decal, nullptr) << log;
    EXPECT_EQ(Part_Pins(decal)->first->aperture, -1) << "the pin has no pad of it";
    int after = 0;
    for (const CapDef* d = caps->first; d; d = d->next)
        ++after;
    EXPECT_EQ(after, before) << "no custom aperture was made";
}

INSTANTIATE_TEST_SUITE_P(Rows, VtrPadPieceOfMissingPin, testing::Values("5", "2147483647"));

TEST_F(VtrBuildTest, PartTypeAlternatesAreNamedAfterTheirDecalOrNumbered)
{
    std::string log;
    // An alternate is named type/decal if that is short enough, as in T1/SHORT.
    // LONGTYPENAME12/ALTERNATEDECAL1 would have 30 characters, so the alternates are numbered
    // instead and the type name is cut to make room: LONGTYPENAME1/1 has 15.
    ASSERT_EQ(decalsAndTypes("*PARTDECAL*\nD1 I 0 0 0 1 0 0 0\nT0 0\nALTERNATEDECAL1 I 0 0 0 1 0 0 0\nT0 0\n"
                             "ALTERNATEDECAL2 I 0 0 0 1 0 0 0\nT0 0\nSHORT I 0 0 0 1 0 0 0\nT0 0\n*PARTTYPE*\n"
                             "LONGTYPENAME12 D1:ALTERNATEDECAL1:ALTERNATEDECAL2 I X 0 0 0\nT1 D1:SHORT I X 0 0 1\nA\n",
                             &log),
              0);
    PartLib* lib = Dsn_Of(f_.w)->partLibs[0];
    for (const char* name : {"LONGTYPENAME12", "LONGTYPENAME1/1", "LONGTYPENAME1/2", "T1", "T1/SHORT"})
        EXPECT_NE(Part_Find(lib, name), nullptr) << name << "\n" << log;
    ASSERT_NE(Vtr_FindPartTypeRec(&imp_.build, "t1", 1), nullptr) << "found without regard to case";
    // The pin name A is given once for the type, and the alternate's pin must carry it too instead
    // of the number 1 it would have from its decal.
    EXPECT_STREQ(Part_Pins(Part_Find(lib, "T1/SHORT"))->first->name, "A") << "the first's pin names";
}

TEST_F(VtrBuildTest, PartTypeNamingMorePinsThanItsDecalHasFails)
{
    std::string log;
    // The type lists two pin names, A and B, for a decal with three terminals. The mismatch fails
    // the part type section with 1, while the decal section before it must still read without
    // error.
    EXPECT_EQ(decalsAndTypes("*PARTDECAL*\nD3 I 0 0 0 3 0 0 0\nT0 0\nT1 0\nT2 0\n*PARTTYPE*\nT3 D3 I X 0 0 2\nA B\n", &log),
              1);
    EXPECT_NE(log.find("more or fewer pins than its decal"), std::string::npos) << log;
}

TEST_F(VtrBuildTest, MiscLayerBlocksNameThePlaneNets)
{
    // Layer 2 tests order and repetition, layer 3 a plane without a net, layer 4 a net under PLANE
    // NONE, and layer 1 a NET with no name. The blocks are deliberately not in layer order: the
    // pairs are expected in the order of the file, 2, 3, 1.
    VtrReader* r = section(kVtrV30, "*MISC*\nLAYER DATA\n{\nLAYER 2\n{\nNET EARLY\nPLANE CAM\nNET GND\nNET GND\n}\n"
                                    "LAYER 3\n{\nPLANE MIXED\n}\nLAYER 4\n{\nPLANE NONE\nNET IGNORED\n}\nLAYER 1\n{\n"
                                    "PLANE CAM\nNET\n}\n}\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadMiscSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    std::vector<std::pair<std::string, int32_t>> pairs;
    for (const VtrPlaneNet& p : imp_.build.planeNets)
        pairs.emplace_back(p.net ? p.net->name : "-", p.fileLayer);
    // A NET before PLANE and one of no plane are not taken; a pair once; a plane without a net
    // makes a pair without one; a NET without a name is reported.
    const std::vector<std::pair<std::string, int32_t>> expected = {{"GND", 2}, {"-", 3}, {"-", 1}};
    EXPECT_EQ(pairs, expected);
    // The unnamed NET is the twenty-third line counted from the *MISC* heading. It is only
    // reported: the section still answers 0 and layer 1 keeps its pair without a net.
    EXPECT_NE(log.find("the plane net of layer 1 at line 23 has no name"), std::string::npos) << log;
    EXPECT_EQ(Net_FindByName(f_.w, "EARLY"), nullptr);
}

TEST_F(VtrBuildTest, ThermalPadstackTakesRoundPadsOnly)
{
    setUpLayers(kVtrV30, 4);
    DcodeTable* t = Dcode_TableOf(f_.w);
    // Builds a padstack with one pad, on layer(1), of the given aperture type: 1 is round at 60
    // mils, 3 a rectangle of 60 by 40. The work copy is freed before returning, so the padstack
    // handed back must be the design's own.
    const auto stack = [&](int type) {
        Padstack work;
        Pstk_Init(&work);
        Pstk_SetPad(&work, layer(1), Dcode_Define(t, type, 60 * kMilUnits, type == 3 ? 40 * kMilUnits : 60 * kMilUnits,
                                                  0.0, nullptr, nullptr));
        Padstack* p = Cadx_FindOrAddPadstack(f_.w, &work, nullptr);
        Pstk_Free(&work);
        return p;
    };
    Padstack* round = stack(1);
    Padstack* thermal = Vtr_ThermalPadstack(f_.w, round, layer(1));
    // A different padstack must come back, since other pins or vias may share the round one; the
    // last check relies on it being unchanged. Getting the same pointer back means that nothing
    // was replaced.
    ASSERT_NE(thermal, round);
    const Aperture* a = aperture(Pstk_PadAperture(thermal, layer(1)));
    EXPECT_EQ(a->GetType(), 5);
    EXPECT_EQ(a->GetSizeX(), 60 * kMilUnits);
    // The 60 mil pad keeps its size as the thermal's first dimension, and the second is 45, three
    // quarters of it.
    EXPECT_EQ(a->GetSizeY(), 45 * kMilUnits);
    Padstack* rect = stack(3);
    EXPECT_EQ(Vtr_ThermalPadstack(f_.w, rect, layer(1)), rect) << "a rectangle keeps its pad";
    EXPECT_EQ(Vtr_ThermalPadstack(f_.w, round, layer(2)), round) << "no pad on the layer";
}

} // namespace
