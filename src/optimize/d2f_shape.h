#pragma once
// Pad shape recognition of a group of touching small objects (the automatic mode).
//
// Results  kLeave the group stays as it is; kGoOn it is a pad (after the fit the definition holds
//          its size and shape); kStop a bitmap could not be made (the layer and the run end).
// Chain    classify; profile and fit; classify again on what is left of the group.
// Classify a single object is a pad when it is a zigzag line, or a draw at least the minimum
//          width that no touching object of an equal or wider pen continues (a trace); several
//          objects are a pad unless they are a straight trace in pieces or, drawn with one pen,
//          are joined to the data around them (more than 0.12 of a band of 8 pixels covered).
// Fit      the group's centre (widest row and column of its picture), its symmetry about both
//          axes redrawn about that centre, stubs stripped when it is symmetric about neither,
//          then the rectangle, round, oblong or rounded rectangle of the group's bounds whose
//          outline lies within the tolerance of the group's united outline (d2f_fit.h); a group
//          that fits one as it stands is taken without the symmetry pictures.
#include <vector>

#include "optimize/d2f_internal.h"

namespace d2f {

constexpr int kLeave = 6;
constexpr int kGoOn = 7;
constexpr int kStop = 8;
constexpr int kSymmetric = 9;
constexpr int kStrip = 10;
constexpr int kCleanEdges = 11;

// Whether two objects touch: extents within the tolerance and a gap below it.
bool touches(Workspace* w, const D2fObj& a, const D2fObj& b, int32_t tolerance);

class Shape {
public:
    // `all` holds every object of the layer (all kinds, all D-codes): the neighbours of a group.
    Shape(Workspace* w, const D2fAutoParams& p, const Box& workWindow, const LayerObjects* all);
    int classify(const std::vector<D2fObj>& group);
    int profileAndFit(std::vector<D2fObj>* group, D2fDefinition* def);
    int recognise(std::vector<D2fObj>* group, D2fDefinition* def);

private:
    bool joined(const std::vector<D2fObj>& group, const Box& u);
    bool centreOf(const std::vector<D2fObj>& group, const Box& u, GeomPoint* centre);
    int symmetry(const std::vector<D2fObj>& group, const Box& u, GeomPoint centre, Bitmap* difference);
    bool strip(std::vector<D2fObj>* group, const RasterBitmap* difference);
    int fit(const std::vector<D2fObj>& group, D2fDefinition* def);

    Workspace* w_;
    const D2fAutoParams& p_;
    Box window_;
    const LayerObjects* all_;
    Masks masks_;
};

// The edge cleaning of a picture without a plain symmetry, top row first: a row narrower than
// the reference by more than 10 pixels starts a stub that is cleared with the rows after it; a
// row wider by more than 10 clears the rows before it; after more than 10 rows of one width that
// width is held as the reference. Pixels are only cleared.
void cleanEdges(RasterBitmap* b);
// The edge-symmetric cut of a picture without a centre, from the first row (downwards) or the
// last: from row to row both edges move in by the larger inward step, or out by the smaller
// outward one.
void edgeSymmetric(RasterBitmap* b, bool downwards);

// Rings at drill hits. ringCentred: the hit lies inside the group's extents and nearer than the
// tolerance to their centre ((min + max + 1) / 2), so the group is tried as a donut. measureDonut:
// the ring's outer and inner diameters measured across the middle row and column of its picture
// (1,587-unit pixels), both centres within 3,175 units, and the picture of a donut of those sizes
// differing by no block of outer / 100; kGoOn, kLeave or kStop. defineDonut: the Donut D-code of
// the sizes rounded to whole mils as the conversion definition; kStop (after the message) when
// none can be defined.
bool ringCentred(const Box& u, GeomPoint hit, int32_t tolerance);
int measureDonut(Workspace* w, const std::vector<D2fObj>& group, int32_t* outer, int32_t* inner);
int defineDonut(Workspace* w, int32_t outer, int32_t inner, D2fDefinition* def);
// A thermal relief at a hit: the objects collected around the hit within reach of the group
// join it; united, two, three or four pieces whose spoke gaps are alike and lie symmetric about
// the hit, and whose picture turned about the hit matches the drawing, make a custom aperture of
// the drawing (an equal definition and its D-code are shared) as the conversion definition.
// kGoOn, or kLeave.
int recogniseThermal(Workspace* w, const D2fAutoParams& p, std::vector<D2fObj>* group, const std::vector<D2fObj>& around,
                     GeomPoint hit, D2fDefinition* def);
// The edges across one axis (outer low, inner low, inner high, outer high): centres and sums of
// the outer and inner pairs within 3,175 units.
bool ringEdgesCentred(const int32_t e[4]);
// A size rounded to whole mils: (v + 6,350) / 12,700 x 12,700.
int32_t toWholeMils(int32_t v);

} // namespace d2f
