// Netlist extraction over the four-layer test board.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/ana_board.h"
#include "analysis/fab_regions.h"
#include "analysis/net_extract.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {



class NetExtractTest : public AnaBoardTest {
protected:
    // The rightmost point of the custom aperture's shape at the origin.
    GeomPoint customTip()
    {
        PEGeom g = Dcode_GetAperture(table, custom)->GetGeometry();
        cs_POINTREC lo{}, hi{};
        KyvexPE_GetBounds(g, &lo, &hi);
        cs_POINTREC far = KyvexPE_ExtremePt(g, lo.x - 1000 * M, 0);
        (void)far;
        for (PEGeom p = KyvexPE_FirstGeom(g); p; p = KyvexPE_NextGeom(p))
            for (PEVertex v = KyvexPE_FirstVtx(p); v; v = KyvexPE_NextVtx(v)) {
                cs_POINTREC pt = KyvexPE_PEVertex2Pt(v);
                if (pt.x == hi.x)
                    return GeomPoint{pt.x, pt.y};
            }
        return GeomPoint{hi.x, 0};
    }
};

// Two traces on the top and bottom layers meet only through a via; an arc and an end flash follow
// the bottom trace.
TEST_F(NetExtractTest, ViaJoinsTopAndBottomTraces)
{
    flash("F1", top, 0, 0, pad);
    line("T1", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    via("V1", 1000 * M, 0, clearVia);
    line("B1", bottom, {{1000 * M, 0}, {1000 * M, 1000 * M}}, 10 * M);
    arc("A1", bottom, {1000 * M, 1500 * M}, 500 * M, {1000 * M, 1000 * M}, {1500 * M, 1500 * M}, 10 * M);
    flash("F2", bottom, 1500 * M, 1500 * M, pad);
    line("T2", top, {{0, 500 * M}, {900 * M, 500 * M}}, 10 * M); // touches nothing
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{A1 B1 F1 F2 T1 V1}");
    EXPECT_EQ(freeLabels(), "T2");
}

// Duplicate flashes go before any layer is extracted: the polygons module's removal runs once,
// exactly (tolerance 0) and quietly.
struct DuplicateCall {
    int calls = 0;
    int32_t tolerance = -1;
    int quiet = -1;
    size_t netsThen = 99;
    std::string filter;
};
DuplicateCall g_duplicates;

TEST_F(NetExtractTest, DuplicateFlashesAreRemovedFirst)
{
    g_duplicates = DuplicateCall{};
    Model_Services().removeRedundantPads = [](Workspace* ws, int32_t tolerance, const char* filter, int quiet) {
        g_duplicates.filter = filter ? filter : "(null)";
        g_duplicates = DuplicateCall{g_duplicates.calls + 1, tolerance, quiet, 0, g_duplicates.filter};
        for (Net* n = Net_DesignList(ws)->head; n; n = n->next)
            ++g_duplicates.netsThen;
        return 0;
    };
    flash("F1", top, 0, 0, pad);
    line("T1", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    Model_Services().removeRedundantPads = nullptr;
    EXPECT_EQ(g_duplicates.calls, 1);
    EXPECT_EQ(g_duplicates.filter, "") << "every D-code";
    EXPECT_EQ(g_duplicates.tolerance, 0);
    EXPECT_EQ(g_duplicates.quiet, 1);
    EXPECT_EQ(g_duplicates.netsThen, 0u) << "no layer was extracted yet";
    EXPECT_EQ(netTable(), "{F1 T1}");
}

// A ring drawn on the negative plane (a closed track) cuts an island out of it: the thermal vias
// inside and outside the island end in two nets, each with its plane area; a thermal flash on the
// plane joins the outer area and a clearance flash joins nothing. The plane's areas lie within
// the plane's own extents: the clearance flash above the ring reaches past it, so that the area
// outside the ring runs round it.
TEST_F(NetExtractTest, VoidInPlaneSplitsTheNet)
{
    line("T0", top, {{0, 0}, {6000 * M, 0}}, 10 * M); // gives the design its extents
    line("T9", top, {{0, 2000 * M}, {6000 * M, 2000 * M}}, 10 * M);
    ring(3000 * M, 500 * M, 4000 * M, 1500 * M);
    via("V2", 3500 * M, 1000 * M, thermalVia);
    via("V3", 5000 * M, 1000 * M, thermalVia);
    via("V4", 5500 * M, 1000 * M, thermalVia);
    via("V5", 1000 * M, 1000 * M, clearVia);
    flash("FT", plane, 2000 * M, 1000 * M, thermal);
    flash("FC", plane, 2500 * M, 1800 * M, clearance);
    ASSERT_EQ(NetEx_Extract(w, 0, 1, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{FT V3 V4 plane}{T0}{T9}{V2 plane}");
    EXPECT_EQ(freeLabels(), "FC RING V5");
}

// With the planes taken as one net, the island does not count: every thermal pad joins the one
// area, and splitting the plane afterwards keeps both of its areas in that net.
TEST_F(NetExtractTest, PlaneAsOneNetJoinsEveryThermal)
{
    line("T0", top, {{0, 0}, {6000 * M, 0}}, 10 * M);
    ring(3000 * M, 500 * M, 4000 * M, 1500 * M);
    via("V2", 3500 * M, 1000 * M, thermalVia);
    via("V3", 5000 * M, 1000 * M, thermalVia);
    clearances();
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 1), kExtractDone);
    EXPECT_EQ(netTable(), "{V2 V3 plane plane}");
}

// A turned custom flash whose corner meets the straight edge of a flat-ended track in one point
// joins it; the same flash one unit further away does not.
TEST_F(NetExtractTest, TurnedCustomFlashTouchingAtOnePoint)
{
    GeomPoint tip = customTip();
    ASSERT_NE(tip.x, 0);
    const int32_t half = 5 * M; // the track's half width
    flash("C1", top, 0, 0, custom);
    line("K1", top, {{tip.x + half, tip.y - 200 * M}, {tip.x + half, tip.y + 200 * M}}, 2 * half, false);
    flash("C2", top, 0, 1000 * M, custom);
    line("K2", top, {{tip.x + half + 1, 1000 * M + tip.y - 200 * M}, {tip.x + half + 1, 1000 * M + tip.y + 200 * M}},
         2 * half, false);
    flash("P2", top, tip.x + half + 1, 1000 * M + tip.y + 200 * M, pad); // K2 has a pad of its own
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{C1 K1}{K2 P2}");
    EXPECT_EQ(freeLabels(), "C2");
}

// The round end of a track counts where no other copper covers it: a pad touched only by the end
// of a track that stops short of it joins the track, the same pad one unit beyond the end does
// not; where tracks meet, the end of the widest one holds (of equal ones, one of them), whether the
// narrower one comes first or last. The pad PJ touches only that end, 60 degrees up from the
// track, beside a second track that leaves the joint to the right or downwards.
struct TrackEndCase {
    const char* name;
    int32_t gapFromPad; // track end to pad edge, against the track's half width
    int32_t firstWidth, secondWidth;
    bool secondDown;
    bool narrowFirst;
    const char* nets;
    const char* free;
};

class NetExtractTrackEndTest : public NetExtractTest, public ::testing::WithParamInterface<TrackEndCase> {};

TEST_P(NetExtractTrackEndTest, EndsJoinWhatTheyTouch)
{
    const TrackEndCase& c = GetParam();
    if (c.firstWidth == 0) {
        // One track ending short of pad P1 (radius 30 mil) by the gap, with a pad P2 at its far end.
        const int32_t half = 5 * M;
        flash("P1", top, 0, 0, pad);
        flash("P2", top, 300 * M, 0, pad);
        line("T", top, {{300 * M, 0}, {30 * M + half + c.gapFromPad, 0}}, 2 * half);
    } else {
        const GeomPoint joint{100 * M, 0};
        auto first = [&] { line("TA", top, {{0, 0}, joint}, c.firstWidth); };
        auto second = [&] {
            const GeomPoint to = c.secondDown ? GeomPoint{joint.x, -100 * M} : GeomPoint{300 * M, 0};
            line("TB", top, {joint, to}, c.secondWidth);
        };
        if (c.narrowFirst) {
            second();
            first();
        } else {
            first();
            second();
        }
        // The pad 1 mil into the widest end's disc, 60 degrees up from the joint.
        const double reach = std::max(c.firstWidth, c.secondWidth) / 2.0 + 30 * M - 1 * M;
        flash("PJ", top, joint.x + static_cast<int32_t>(std::lround(reach * 0.5)),
              static_cast<int32_t>(std::lround(reach * std::sqrt(3.0) / 2)), pad);
        flash("PA", top, 0, 0, pad);
    }
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), c.nets);
    EXPECT_EQ(freeLabels(), c.free);
}

const TrackEndCase kTrackEndCases[] = {
    {"EndOverlapsPadEdge", -1 * M, 0, 0, false, false, "{P1 P2 T}", ""},
    {"EndOneUnitShortOfPad", 1, 0, 0, false, false, "{P2 T}", "P1"},
    {"WideFirstNarrowRight", 0, 40 * M, 10 * M, false, false, "{PA PJ TA TB}", ""},
    {"NarrowFirstWideLeft", 0, 40 * M, 10 * M, false, true, "{PA PJ TA TB}", ""},
    {"EqualWidthsDown", 0, 40 * M, 40 * M, true, false, "{PA PJ TA TB}", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetExtractTrackEndTest, ::testing::ValuesIn(kTrackEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A track whose end lies inside a pad but whose end disc reaches out of it keeps its round end: a
// small flash beyond the end, clear of the pad and of the track's sides, touches only that end.
// The end lies on a line through the pad's centre (away from the origin), on the round pad at 45
// degrees and at 225 (its disc's extents inside the pad's), on the turned custom rectangle along
// its long axis and across it, each way.
struct PokingEndCase {
    const char* name;
    bool custom;
    double turn;           // degrees added to the line's angle
    int32_t endFromCentre; // along the line, mils
};

class NetExtractPokingEndTest : public NetExtractTest, public ::testing::WithParamInterface<PokingEndCase> {};

TEST_P(NetExtractPokingEndTest, EndReachingOutOfItsPadKeepsItsRoundEnd)
{
    const PokingEndCase& c = GetParam();
    const double degrees = (c.custom ? (customTip().y > 0 ? 30.0 : -30.0) : 45.0) + c.turn;
    const double ux = std::cos(degrees * M_PI / 180), uy = std::sin(degrees * M_PI / 180);
    const GeomPoint centre{300 * M, 200 * M};
    auto along = [&](double mils) {
        return GeomPoint{centre.x + static_cast<int32_t>(std::lround(mils * M * ux)),
                         centre.y + static_cast<int32_t>(std::lround(mils * M * uy))};
    };
    const int32_t half = 8 * M;
    flash("P", top, centre.x, centre.y, c.custom ? custom : pad);
    line("T", top, {along(-200), along(c.endFromCentre)}, 2 * half);
    // The pen's flash (radius 5 mil) one mil into the end's disc.
    const GeomPoint small = along(c.endFromCentre + 8 + 5 - 1);
    flash("PS", top, small.x, small.y, pen);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{P PS T}");
    EXPECT_EQ(freeLabels(), "");
}

const PokingEndCase kPokingEndCases[] = {
    {"RoundPad", false, 0, 25}, // 25 + 8 reaches past the pad's radius 30; the flash stays 2 mil clear
    {"RoundPadOtherHalf", false, 180, 25},
    {"TurnedRectangle", true, 0, 14}, // 14 + 8 reaches past the half length 20; the flash 1 mil clear
    {"TurnedRectangleOtherEnd", true, 180, 14},
    {"TurnedRectangleSide", true, 90, 6}, // 6 + 8 reaches past the half width 10; the flash 3 mil clear
    {"TurnedRectangleOtherSide", true, 270, 6},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetExtractPokingEndTest, ::testing::ValuesIn(kPokingEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the extraction leaves out part of a round end (a bend's end keeps only its sector outside
// both tracks, a track's end on a pad of its radius or more, an end inside a straight run through
// its point) or outlines a stroke itself (an arc, a polyline's pieces), the copper stays the same:
// a small flash (radius 5 mil) 1 mil into the copper that would be left out joins, the same flash
// 1 mil clear of it does not (half a mil at a bend, less than a 45 degree sector's chord leaves
// out, and as near to the tracks' square ends). Tracks of 20 mil unless the row says; pad PA (radius 30) at the origin.
struct ReachCase {
    const char* name;
    int kind;
    double wideMils;  // the width of the track that must keep its end (kinds 1 and 2)
    double probeMils; // the flash's centre from the point the kind measures from
    bool joins;
};

enum ReachKind {
    kBend45,
    kBend45FromTheBend,
    kBend45FromTheBendFarEnd,
    kBendShortPiece,
    kWideEndOnPad,
    kThroughTee,
    kArcOuter,
    kArcInner,
    kArcEnd,
    kPolylineBend,
    kBendWideOntoNarrow,
    kArcsOnOneChord
};

class NetExtractReachTest : public NetExtractTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(NetExtractReachTest, LeftOutCopperWasCoveredAndOutlinesKeepTheirEdges)
{
    const ReachCase& c = GetParam();
    auto at = [](double x, double y) {
        return GeomPoint{static_cast<int32_t>(std::lround(x * M)), static_cast<int32_t>(std::lround(y * M))};
    };
    const double d45 = std::sqrt(0.5);
    // A direction in degrees, from a point, so many mils.
    auto toward = [&](double x, double y, double degrees, double mils) {
        return at(x + mils * std::cos(degrees * M_PI / 180), y + mils * std::sin(degrees * M_PI / 180));
    };
    const int32_t w20 = 20 * M;
    GeomPoint probe{};
    std::string tracks;
    flash("PA", top, 0, 0, pad);
    switch (c.kind) {
    case kBend45: // the outer side of a left turn of 45 degrees, halfway round its sector
        line("TA", top, {at(0, 0), at(100, 0)}, w20);
        line("TB", top, {at(100, 0), at(100 + 100 * d45, 100 * d45)}, w20);
        probe = toward(100, 0, -67.5, c.probeMils), tracks = "TA TB";
        break;
    case kBend45FromTheBend: // the same turn, both tracks drawn from the bend (their first ends meet);
    case kBend45FromTheBendFarEnd: // beyond the second track's free last end, along it
        line("TA", top, {at(100, 0), at(0, 0)}, w20);
        line("TB", top, {at(100, 0), at(100 + 100 * d45, 100 * d45)}, w20);
        // wideMils here: the far end's probe's angle off the track's direction.
        probe = c.kind == kBend45FromTheBend ? toward(100, 0, -67.5, c.probeMils)
                                             : toward(100 + 100 * d45, 100 * d45, 45 + c.wideMils, c.probeMils);
        tracks = "TA TB";
        break;
    case kBendShortPiece: // the same turn onto a piece shorter than the half width, then north
        line("TA", top, {at(0, 0), at(100, 0)}, w20);
        line("TB", top, {at(100, 0), at(100 + 4 * d45, 4 * d45)}, w20);
        line("TC", top, {at(100 + 4 * d45, 4 * d45), at(100 + 4 * d45, 100)}, w20);
        probe = toward(100, 0, -67.5, c.probeMils), tracks = "TA TB TC";
        break;
    case kWideEndOnPad: // a track ending on the pad's centre, beyond the pad on the far side
        line("TA", top, {at(200, 0), at(0, 0)}, static_cast<int32_t>(std::lround(c.wideMils * M)));
        probe = toward(0, 0, 180, c.probeMils), tracks = "TA";
        break;
    case kThroughTee: // a track from above ending on a straight run, below the run
        line("TA", top, {at(0, 0), at(100, 0)}, w20);
        line("TB", top, {at(100, 0), at(200, 0)}, w20);
        line("TC", top, {at(100, 100), at(100, 0)}, static_cast<int32_t>(std::lround(c.wideMils * M)));
        probe = toward(100, 0, -90, c.probeMils), tracks = "TA TB TC";
        break;
    case kArcOuter: // an arc leaving the track along its tangent, a quarter round (100, 100)
    case kArcInner:
    case kArcEnd:
        line("TA", top, {at(0, 0), at(100, 0)}, w20);
        arc("TB", top, at(100, 100), 100 * M, at(100, 0), at(200, 100), w20);
        probe = c.kind == kArcEnd ? toward(200, 100, 90, c.probeMils) : toward(100, 100, -45, c.probeMils);
        tracks = "TA TB";
        break;
    case kBendWideOntoNarrow: // the turn from a 30 mil track onto a 20 mil one: beside the narrow one,
        // clear of its body and of the sector a bend of one width would keep, inside the wide end
        line("TA", top, {at(0, 0), at(100, 0)}, 30 * M);
        line("TB", top, {at(100, 0), at(100 + 100 * d45, 100 * d45)}, w20);
        probe = at(100 + c.probeMils * d45 + 8 * d45, -c.probeMils * d45 + 8 * d45), tracks = "TA TB";
        break;
    case kArcsOnOneChord: // two arcs on the same ends, the second bulging farther, under its bottom
        arc("TA", top, at(50, 50), static_cast<int32_t>(std::lround(std::hypot(50.0, 50.0) * M)), at(0, 0), at(100, 0), w20);
        arc("TB", top, at(50, 20), static_cast<int32_t>(std::lround(std::hypot(50.0, 20.0) * M)), at(0, 0), at(100, 0), w20);
        probe = at(50, 20 - std::hypot(50.0, 20.0) - c.probeMils), tracks = "TA TB";
        break;
    case kPolylineBend: // the 45 degree turn as one track of three points
        line("TA", top, {at(0, 0), at(100, 0), at(100 + 100 * d45, 100 * d45)}, w20);
        probe = toward(100, 0, -67.5, c.probeMils), tracks = "TA";
        break;
    }
    flash("PS", top, probe.x, probe.y, pen);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    if (c.joins) {
        EXPECT_EQ(netTable(), "{PA PS " + tracks + "}");
        EXPECT_EQ(freeLabels(), "");
    } else {
        EXPECT_EQ(netTable(), "{PA " + tracks + "}");
        EXPECT_EQ(freeLabels(), "PS");
    }
}

const ReachCase kReachCases[] = {
    {"BendSectorTouched", kBend45, 0, 10 + 5 - 0.5, true},
    {"BendSectorMissed", kBend45, 0, 10 + 5 + 0.5, false},
    {"BendFromTheBendSectorTouched", kBend45FromTheBend, 0, 10 + 5 - 0.5, true},
    {"BendFromTheBendSectorMissed", kBend45FromTheBend, 0, 10 + 5 + 0.5, false},
    {"BendFromTheBendFarEndTouched", kBend45FromTheBendFarEnd, 0, 10 + 5 - 1, true},
    {"BendFromTheBendFarEndMissed", kBend45FromTheBendFarEnd, 0, 10 + 5 + 1, false},
    {"BendFromTheBendFarEndLeftTouched", kBend45FromTheBendFarEnd, 60, 10 + 5 - 1, true},
    {"BendFromTheBendFarEndRightTouched", kBend45FromTheBendFarEnd, -60, 10 + 5 - 1, true},
    {"BendOntoShortPieceSectorTouched", kBendShortPiece, 0, 10 + 5 - 0.5, true},
    {"BendOntoShortPieceSectorMissed", kBendShortPiece, 0, 10 + 5 + 0.5, false},
    // Half a mil past the pad's edge on the track's 31 mil end, half a mil past a 30 mil end.
    {"EndWiderThanThePadKeepsItsRim", kWideEndOnPad, 62, 31 + 5 - 0.5, true},
    {"EndAsWideAsThePadLeavesNothing", kWideEndOnPad, 60, 30 + 5 + 0.5, false},
    {"EndWiderThanTheRunKeepsItsEnd", kThroughTee, 30, 15 + 5 - 1, true},
    {"EndAsWideAsTheRunLeavesNothing", kThroughTee, 20, 15 + 5 - 1, false},
    {"ArcOuterEdgeTouched", kArcOuter, 0, 110 + 5 - 1, true},
    {"ArcOuterEdgeMissed", kArcOuter, 0, 110 + 5 + 1, false},
    {"ArcInnerEdgeTouched", kArcInner, 0, 90 - 5 + 1, true},
    {"ArcInnerEdgeMissed", kArcInner, 0, 90 - 5 - 1, false},
    {"ArcFreeEndTouched", kArcEnd, 0, 10 + 5 - 1, true},
    {"ArcFreeEndMissed", kArcEnd, 0, 10 + 5 + 1, false},
    // 15.5 mil out from the narrow track's axis and 8 along it: 17.4 from the joint, inside the
    // wide end's 15 with its radius of 5; the two arcs' outer edges 10 below their bottoms.
    {"BendWideOntoNarrowKeepsTheWideEnd", kBendWideOntoNarrow, 0, 15.5, true},
    {"BendWideOntoNarrowBeyondTheWideEnd", kBendWideOntoNarrow, 0, 22, false},
    {"ArcsOnOneChordBothCount", kArcsOnOneChord, 0, 10 + 5 - 1, true},
    {"ArcsOnOneChordMissed", kArcsOnOneChord, 0, 10 + 5 + 1, false},
    {"PolylineBendSectorTouched", kPolylineBend, 0, 10 + 5 - 0.5, true},
    {"PolylineBendSectorMissed", kPolylineBend, 0, 10 + 5 + 0.5, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetExtractReachTest, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two pads drawn on one point, and a small pad on a big one's centre: neither is lost from the net
// though the union leaves the repeated and the covered copper out.
TEST_F(NetExtractTest, RepeatedAndCoveredPadsKeepTheirNet)
{
    flash("P1", top, 0, 0, pad);
    flash("P2", top, 0, 0, pad);
    flash("PS", top, 300 * M, 0, pen);
    flash("PB", top, 300 * M, 0, pad);
    line("T", top, {{0, 0}, {300 * M, 0}}, 10 * M);
    flash("PF", top, 0, 300 * M, pad);
    flash("PG", top, 0, 300 * M, pad);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{P1 P2 PB PS T}{PF PG}");
    EXPECT_EQ(freeLabels(), "");
}

// Beside the turned custom rectangle, within its extents but clear of it, a track's end keeps its
// round end, which alone touches a small flash beyond it; the rectangle stays apart. In the
// rectangle's own axes (long axis u, half sizes 20 and 10 mil) the track runs at v = 17 from
// u = -200 to u = -10.
TEST_F(NetExtractTest, EndBesideATurnedPadKeepsItsRoundEnd)
{
    const double degrees = customTip().y > 0 ? 30.0 : -30.0;
    const double ux = std::cos(degrees * M_PI / 180), uy = std::sin(degrees * M_PI / 180);
    const GeomPoint centre{300 * M, 200 * M};
    auto local = [&](double u, double v) {
        return GeomPoint{centre.x + static_cast<int32_t>(std::lround((u * ux - v * uy) * M)),
                         centre.y + static_cast<int32_t>(std::lround((u * uy + v * ux) * M))};
    };
    flash("P", top, centre.x, centre.y, custom);
    line("T", top, {local(-200, 17), local(-10, 17)}, 4 * M);
    const GeomPoint small = local(-10 + 2 + 5 - 1, 17);
    flash("PS", top, small.x, small.y, pen);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{PS T}");
    EXPECT_EQ(freeLabels(), "P");
}

// A track from pad to pad, both ends inside the pads and so left square, keeps its whole width: a
// small flash touching its side near the end joins it.
TEST_F(NetExtractTest, TrackBetweenPadsKeepsItsSides)
{
    flash("A", top, 0, 0, pad);
    flash("B", top, 300 * M, 0, pad);
    line("T", top, {{0, 0}, {300 * M, 0}}, 10 * M);
    flash("PL", top, 260 * M, 9 * M, pen);  // 1 mil into the left side
    flash("PR", top, 40 * M, -9 * M, pen);  // and the right side at the other end
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{A B PL PR T}");
}

// A track inside the void of a copper polygon stays apart from it; a via in the copper joins it.
TEST_F(NetExtractTest, PolygonVoidKeepsInnerTrackApart)
{
    polygon("POLY", inner, Box{0, 1000 * M, 1000 * M, 0}, Box{300 * M, 700 * M, 700 * M, 300 * M});
    line("IN", inner, {{400 * M, 500 * M}, {600 * M, 500 * M}}, 10 * M);
    flash("PIN", inner, 600 * M, 500 * M, pad);
    via("V8", 100 * M, 100 * M, clearVia);
    flash("F8", bottom, 100 * M, 100 * M, pad);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{F8 POLY V8}{IN PIN}");
}

// Without "allow nets without pads" a lone trace is given back; with it, it keeps a net.
TEST_F(NetExtractTest, DanglingWiresFollowTheSwitch)
{
    line("W1", top, {{0, 0}, {100 * M, 0}}, 10 * M);
    line("W2", top, {{100 * M, 0}, {200 * M, 0}}, 10 * M);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "");
    ASSERT_EQ(NetEx_Extract(w, 0, 1, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{W1 W2}");
    EXPECT_STREQ(Net_DesignList(w)->head->name, "$Net0");
}

// Single point nets: every unconnected via and flash ends with a net of its own.
TEST_F(NetExtractTest, SinglePointNets)
{
    flash("S1", top, 0, 0, pad);
    via("S2", 1000 * M, 0, clearVia);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 1, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{S1}{S2}");
}

// A clear line cuts a trace in two: the halves end in different nets.
TEST_F(NetExtractTest, ClearLineCutsATrace)
{
    flash("L", top, 0, 0, pad);
    line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    flash("R", top, 1000 * M, 0, pad);
    DrawAttr attr{top, pen, kFillRoundEnds | kFillClear, 20 * M};
    SList* v = Node_NewList();
    Vtx_Append(v, 500 * M, -100 * M, 0);
    Vtx_Append(v, 500 * M, 100 * M, 0);
    Item* cut = Item_CreateLine(w, Dsn_Items(w), v, &attr, nullptr, 1);
    labels[cut] = "CUT";
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    // The trace's snap point lies in the left half.
    EXPECT_EQ(netTable(), "{L T}");
    EXPECT_EQ(freeLabels(), "CUT R");
}

// A file with polarity runs on the top layer: the trace from L to R, a clear run cutting it at
// 500 mil, then a dark run with a pad J over the cut and a trace from P to Q; the runs' layers
// carry no type. The top layer's copper is the stack in its order: J joins the halves again, the
// second trace is copper of the top. A typed entry of the composite (a legend line from R to P)
// keeps to itself.
TEST_F(NetExtractTest, CompositeOfTheTopLayerIsItsCopperInStackOrder)
{
    Layer* clear = Layer_AppendNew(w->layers);
    Layer* dark = Layer_AppendNew(w->layers);
    Layer* legend = Layer_AppendNew(w->layers);
    ASSERT_TRUE(clear && dark && legend);
    ASSERT_EQ(Layer_GetType(clear), kLayerTypeNew);
    Layer_SetType(legend, 7);
    Composite* c = Cmpst_GetOrCreate(Dsn_Of(w)->composites, Cmpst_FirstFreeNumber(Dsn_Of(w)->composites));
    ASSERT_NE(c, nullptr);
    for (const auto& [layer, polarity] : {std::pair{top, kCmpstDark}, std::pair{clear, kCmpstClear},
                                          std::pair{dark, kCmpstDark}, std::pair{legend, kCmpstDark}})
        Cmpst_AppendEntry(c, layer, polarity, 0);
    flash("L", top, 0, 0, pad);
    line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    flash("R", top, 1000 * M, 0, pad);
    line("CUT", clear, {{500 * M, -100 * M}, {500 * M, 100 * M}}, 20 * M);
    flash("J", dark, 500 * M, 0, pad);
    flash("P", dark, 2000 * M, 0, pad);
    line("U", dark, {{2000 * M, 0}, {3000 * M, 0}}, 10 * M);
    flash("Q", dark, 3000 * M, 0, pad);
    line("SILK", legend, {{1000 * M, 0}, {2000 * M, 0}}, 10 * M);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{J L R T}{P Q U}");
    EXPECT_EQ(freeLabels(), "CUT SILK");
}

// The same stack without the pad over the cut: the clear run cuts the trace as a clear line does.
TEST_F(NetExtractTest, ClearRunOfTheTopLayerCutsItsTrace)
{
    Layer* clear = Layer_AppendNew(w->layers);
    ASSERT_NE(clear, nullptr);
    Composite* c = Cmpst_GetOrCreate(Dsn_Of(w)->composites, Cmpst_FirstFreeNumber(Dsn_Of(w)->composites));
    ASSERT_NE(c, nullptr);
    Cmpst_AppendEntry(c, top, kCmpstDark, 0);
    Cmpst_AppendEntry(c, clear, kCmpstClear, 0);
    flash("L", top, 0, 0, pad);
    line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    flash("R", top, 1000 * M, 0, pad);
    line("CUT", clear, {{500 * M, -100 * M}, {500 * M, 100 * M}}, 20 * M);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{L T}");
    EXPECT_EQ(freeLabels(), "CUT R");
}

// The extraction cannot be undone: it leaves no journal entry behind.
TEST_F(NetExtractTest, ExtractionClearsTheJournal)
{
    Undo_SetTag(w, 1);
    Undo_EndStep(w); // opens the step
    flash("F1", top, 0, 0, pad);
    line("T1", top, {{0, 0}, {100 * M, 0}}, 10 * M);
    EXPECT_TRUE(Undo_CanUndo(w));
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_FALSE(Undo_CanUndo(w));
    EXPECT_EQ(netTable(), "{F1 T1}");
}

// Augmenting keeps a named net's name when an extracted net meets it.
TEST_F(NetExtractTest, AugmentKeepsNamedNets)
{
    Net* gnd = Net_Create(w, Net_DesignList(w), "GND");
    Node_Create(w, gnd->nodes, 0, 0, top, pad, gnd, 1);
    labels[Node_First(gnd->nodes)] = "G";
    line("T1", top, {{0, 0}, {100 * M, 0}}, 10 * M);
    flash("F1", top, 100 * M, 0, pad);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractAugment, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{F1 G T1}");
    EXPECT_STREQ(Net_DesignList(w)->head->name, "GND");
}

// A dot (a track whose points all coincide, as a draw that never moved leaves it) is the copper its
// pen images standing still, as the same flash would be: the round aperture's disc (radius 30 mil)
// or the square aperture's square (60 mil a side), or a disc or square of a drawn width (the model
// keeps no arc of no radius). Each case is drawn twice, as the dot and as the flash in its
// place (the round or the square pad), and both must give the same nets: the dot alone 1 unit
// clear of a track's end, touching it exactly, on a track's end, between two tracks joining them,
// and touching a pad edge to edge.
struct DotCase {
    const char* name;
    int pen;     // 0 round aperture, 1 square aperture, 2 drawn width round ends, 3 drawn width flat
    int layout;  // 0 beside a track's end, 1 on a track's end, 2 between two tracks, 3 touching a pad
    int32_t gap; // from the dot's edge to the copper beside it, design units
    const char* nets;
    const char* free;
};

class NetExtractDotTest : public NetExtractTest, public ::testing::WithParamInterface<DotCase> {
protected:
    // The dot at the point labelled D, of the case's pen, reaching 30 mil to the right.
    void dotOf(int kind, GeomPoint at)
    {
        const int32_t ap = kind == 0 ? pad : kind == 1 ? square : pen;
        ASSERT_NE(dot("D", top, at, ap, kind == 2 ? kFillRoundEnds : 0, kind >= 2 ? 60 * M : -1), nullptr);
    }
    int32_t square = -1;
};

TEST_P(NetExtractDotTest, DotJoinsWhatItsFlashWould)
{
    const DotCase& c = GetParam();
    square = Dcode_Define(table, kApTypeSquare, 60 * M, 60 * M, 0.0, nullptr, nullptr);
    ASSERT_GE(square, 0);
    // The dot's drawing in capitals, and 1000 mil above it the same with the flash in lower case.
    for (int asFlash = 0; asFlash < 2; ++asFlash) {
        auto name = [&](const char* label) {
            std::string n = label;
            if (asFlash)
                std::transform(n.begin(), n.end(), n.begin(), [](char ch) { return char(std::tolower(ch)); });
            return n;
        };
        const int32_t y = asFlash * 1000 * M;
        const GeomPoint at{200 * M, y};
        const int32_t half = 5 * M; // the tracks' half width
        if (asFlash)
            flash(name("D").c_str(), top, at.x, at.y, c.pen == 1 || c.pen == 3 ? square : pad);
        else
            dotOf(c.pen, at);
        flash(name("P").c_str(), top, 0, y, pad);
        switch (c.layout) {
        case 0: // a track from P ending short of the dot by the gap
            line(name("TA").c_str(), top, {{0, y}, {at.x - 30 * M - half - c.gap, y}}, 2 * half);
            break;
        case 1: // a track from P ending on the dot's point
            line(name("TA").c_str(), top, {{0, y}, at}, 2 * half);
            break;
        case 2: // tracks from P to the dot and from the gap beyond the dot's far edge on to Q
            line(name("TA").c_str(), top, {{0, y}, at}, 2 * half);
            line(name("TB").c_str(), top, {{at.x + 30 * M + half + c.gap, y}, {at.x + 300 * M, y}}, 2 * half);
            flash(name("Q").c_str(), top, at.x + 300 * M, y, pad);
            break;
        default: // P's track leaves upwards; the pad Q lies the gap beyond the dot's far edge
            line(name("TA").c_str(), top, {{0, y}, {0, y + 200 * M}}, 2 * half);
            flash(name("Q").c_str(), top, at.x + 60 * M + c.gap, y, pad);
            break;
        }
    }
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](char ch) { return char(std::tolower(ch)); });
        return s;
    };
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    // Capitals sort before lower case: the dot's nets, then the flash's, which must be the same.
    EXPECT_EQ(netTable(), std::string(c.nets) + lower(c.nets));
    EXPECT_EQ(freeLabels(), *c.free ? std::string(c.free) + " " + lower(c.free) : std::string());
}

const DotCase kDotCases[] = {
    {"RoundAloneOneUnitClear", 0, 0, 1, "{P TA}", "D"},
    {"RoundTouchingTrackEnd", 0, 0, 0, "{D P TA}", ""},
    {"SquareAloneOneUnitClear", 1, 0, 1, "{P TA}", "D"},
    {"SquareTouchingTrackEnd", 1, 0, 0, "{D P TA}", ""},
    {"RoundOnTrackEnd", 0, 1, 0, "{D P TA}", ""},
    {"SquareOnTrackEnd", 1, 1, 0, "{D P TA}", ""},
    {"RoundJoinsTwoTracks", 0, 2, 0, "{D P Q TA TB}", ""},
    {"SquareJoinsTwoTracks", 1, 2, 0, "{D P Q TA TB}", ""},
    {"RoundOneUnitShortOfSecondTrack", 0, 2, 1, "{D P TA}{Q TB}", ""},
    {"SquareOneUnitShortOfSecondTrack", 1, 2, 1, "{D P TA}{Q TB}", ""},
    {"DrawnRoundJoinsTwoTracks", 2, 2, 0, "{D P Q TA TB}", ""},
    {"DrawnSquareJoinsTwoTracks", 3, 2, 0, "{D P Q TA TB}", ""},
    {"RoundTouchingPad", 0, 3, 0, "{D Q}{P TA}", ""},
    {"SquareTouchingPad", 1, 3, 0, "{D Q}{P TA}", ""},
    {"RoundOneUnitFromPad", 0, 3, 1, "{P TA}", "D Q"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetExtractDotTest, ::testing::ValuesIn(kDotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A clear dot cuts as its flash would: the round aperture's disc (or a disc of a drawn width) over
// the trace from L to R cuts it in two; the disc 1 unit clear of the trace's side leaves it whole.
struct ClearDotCase {
    const char* name;
    bool drawnWidth;
    int32_t above; // the dot's centre above the trace's centre line
    const char* nets;
    const char* free;
};

class NetExtractClearDotTest : public NetExtractTest, public ::testing::WithParamInterface<ClearDotCase> {};

TEST_P(NetExtractClearDotTest, ClearDotCutsAsItsFlash)
{
    const ClearDotCase& c = GetParam();
    flash("L", top, 0, 0, pad);
    line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    flash("R", top, 1000 * M, 0, pad);
    const int fill = kFillClear | (c.drawnWidth ? kFillRoundEnds : 0);
    ASSERT_NE(dot("C", top, {500 * M, c.above}, c.drawnWidth ? pen : pad, fill, c.drawnWidth ? 60 * M : -1), nullptr);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), c.nets);
    EXPECT_EQ(freeLabels(), c.free);
}

const ClearDotCase kClearDotCases[] = {
    {"ApertureDotCuts", false, 0, "{L T}", "C R"},
    {"DrawnDotCuts", true, 0, "{L T}", "C R"},
    {"ApertureDotOneUnitClear", false, 30 * M + 5 * M + 1, "{L R T}", "C"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetExtractClearDotTest, ::testing::ValuesIn(kClearDotCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class PlaneResplitTest : public AnaBoardTest {
protected:
    int planeAreas() const
    {
        int n = 0;
        for (ItemRef* ref = Item_FirstRef(plane->itemRefs); ref; ref = ref->next)
            n += Net_IsPlaneArea(ref->item) ? 1 : 0;
        return n;
    }
};

// Splitting a plane again journals both the new areas and the deletion of the old ones: undo
// brings the old areas back and takes the new ones out, redo the reverse, and no entry is left
// pointing at an area that was freed (the sanitizer build sees any).
TEST_F(PlaneResplitTest, UndoAndRedoOfAResplit)
{
    line("T0", top, {{0, 0}, {6000 * kMil, 0}}, 10 * kMil);
    via("V2", 3500 * kMil, 1000 * kMil, thermalVia);
    via("V3", 5000 * kMil, 1000 * kMil, thermalVia);
    clearances();
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    ASSERT_EQ(netTable(), "{V2 V3 plane}");
    Undo_SetTag(w, 1);
    Undo_EndStep(w); // opens the step
    ring(3000 * kMil, 500 * kMil, 4000 * kMil, 1500 * kMil);
    ASSERT_EQ(Plane_ResplitLayerCmd(w, plane), kExtractDone);
    // Both new areas (the island inside the ring and the rest) overlap the old area, so both go
    // to its net.
    EXPECT_EQ(planeAreas(), 2);
    EXPECT_EQ(netTable(), "{V2 V3 plane plane}");
    ASSERT_TRUE(Undo_CanUndo(w));
    Undo_UndoStep(w);
    EXPECT_EQ(planeAreas(), 1);
    EXPECT_EQ(netTable(), "{V2 V3 plane}");
    EXPECT_EQ(freeLabels(), "FC FC2 T0");
    Undo_RedoStep(w);
    EXPECT_EQ(planeAreas(), 2);
    Undo_UndoStep(w);
    EXPECT_EQ(planeAreas(), 1);
}

} // namespace
