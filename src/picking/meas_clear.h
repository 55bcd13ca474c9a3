#pragma once
// Clearance between two picked objects: measure descriptors and the clearance primitives.
//
// Glossary
//   path     a vertex list drawn with a round pen of diameter `width`
//   flash    a round aperture of diameter `width` at `at`
//   box      a rectangle, a text's extents or a part's box, taken by its outline
//   arc      centre, start, end (counter-clockwise; start equal to end: the full circle), drawn
//            with a round pen of `width`
//   polygon  an outline with voids (the filled area lies inside the outline and outside every
//            void), or a polygon filled by its child lines and flashes, measured by its children
//   piece    one bit of centre geometry: a point, a segment or an arc; every descriptor with
//            geometry is a set of pieces grown by a half width
// Result     the gap in internal units between the drawn outlines: 0 when they touch or overlap,
//            negative where one lies inside the other and the primitive says so, kMeasFar when a
//            side has no usable geometry. The two points lie one on each outline; they are left
//            untouched when the result is 0 or kMeasFar.
//
// Every pair of classes is measured: a pair without a closed form of its own is measured exactly
// over the pieces of both (segment-segment, segment-arc and arc-arc distances with 64-bit
// products), never reported as touching. Measuring is symmetric: swapping the operands gives the
// same result with the points exchanged.
#include <cstdint>

#include "model/geom_types.h"

class Aperture;
struct Item;
struct Layer;
struct MeasPrepared;
struct NcDrillSequence;
struct NcElement;
struct NcPoint;
struct NcSymbolDrill;
struct PanelImage;
struct SymbolInst;
struct SelItem;
struct SList;
struct Workspace;

constexpr int32_t kMeasFar = 715000000;

enum MeasClass : int32_t {
    kMeasNone = 100,
    kMeasRect = 101,
    kMeasPartPin = 102,
    kMeasArc = 104,
    kMeasDrillSeq = 105,
    kMeasDrill = 106,
    kMeasImage = 107,
    kMeasSymbolBox = 108,
    kMeasFlash = 109,
    kMeasTextBox = 110,
    kMeasPath = 111,
    kMeasPolygon = 112,
    kMeasPartBox = 113,
    kMeasNcHit = 114,
    kMeasNcElement = 115,
};

// The class a describer stores for a selection kind and, for layer objects, the item kind (the
// plain classes; a describer may refine them: a circle is an arc, a placed pin a flash).
int32_t Meas_ClassOf(int32_t selKind, int32_t itemKind);

struct MeasDesc {
    int32_t cls;        // MeasClass
    Box box;            // extents including the pen (every class that has geometry)
    GeomPoint at;       // flash position or pin point
    int32_t width;      // pen or flash diameter
    const SList* path;  // path vertices, polygon outline
    GeomPoint centre, start, end;
    const Aperture* aperture; // a flash's aperture; null: round of `width`
    const Item* item;         // the polygon (kMeasPolygon), else the item described or null
    int32_t boxFlash;         // 1: a flash whose shape is `box` (a rectangle flashed in the
                              // custom-aperture editor)
    Workspace* w;             // resolves the pens of a polygon's child lines and the placement of
                              // a step image; may be null
    int32_t width2;           // a drill sequence's second drill diameter (`width` the first's)
    const NcElement* element; // the NC element (kMeasNcElement, kMeasNcHit)
    const NcPoint* ncPoint;   // the NC point (kMeasNcHit)
    const PanelImage* image;  // the step image that places `path` (kMeasImage); null: `box` alone
    const MeasPrepared* prepared; // a polygon's pieces made once (Meas_Prepare); null: made per measure
};

// A descriptor for a layer object: lines as paths, arcs and circles as arcs (a circle as the full
// arc), rectangles and texts as boxes, polygons by their area; in the custom-aperture editor a
// rectangle or circle is a flash. kMeasNone and 0 for a pen that cannot be had (a polygon then
// keeps its area) and for an unknown item kind.
int Meas_DescribeItem(Workspace* w, const Item* item, MeasDesc* out);
MeasDesc Meas_FlashDesc(GeomPoint at, int32_t diameter);
// A flash of the aperture of a D-code table index; kMeasNone when the index has no aperture. A
// non-round flash is measured by its true outline (the aperture's area with its straight edges
// and true arcs, as the aperture is turned, mirrored and scaled), an oblong by its end circles,
// and against another aperture flash by the apertures' own clearance, unless either is a custom
// aperture (whose own clearance runs on chords): then over the true outlines too.
MeasDesc Meas_ApertureFlashDesc(Workspace* w, GeomPoint at, int32_t index);
MeasDesc Meas_FlashOfAperture(GeomPoint at, const Aperture* ap); // kMeasNone for no aperture
// A flash whose extents box is its outline: the editor's box flash, or a square or rectangle
// turned by whole quarters (within the aperture angle tolerance).
bool Meas_FlashIsBox(const MeasDesc& d);
// By the selection kind: layer objects (1), pins of the part being edited (2: d[1] the pin), pins
// of placed parts (3: the pad on layer d[2], else on the current drawing layer), placed parts (4),
// net nodes (6), vias (7: on layer d[2], else the current one), items of placed parts (15 to 17:
// d[0] the part, d[1] the item), NC elements (45) and points (46), symbol instances (50), drill
// sequences (51) and drills (52) of the edited symbol, step images (58); 0 (kMeasNone) for the
// other kinds.
int Meas_Describe(Workspace* w, const SelItem* item, MeasDesc* out);

// The describers of NC data, symbol records and step images; 0 (kMeasNone) for a null record.
// An NC point is a flash of the element's tool at its position (a linked pair point at its
// partner's); an NC element keeps its points, measured with its tool: optional stops, operator
// messages and drilled text as a flash at their first point, drill paths and circles by their
// hits, mill paths by their segments and arcs, slots from their first point to their last.
int Meas_DescribeNcPoint(Workspace* w, const Layer* layer, const NcElement* element, const NcPoint* point,
                         MeasDesc* out);
int Meas_DescribeNcElement(Workspace* w, const Layer* layer, const NcElement* element, MeasDesc* out);
// A drill of the edited symbol: its position with the drill's own size when it gives one (kind 3),
// else the symbol-drill display size of the settings. A drill sequence: its two ends, each drill
// sized so.
int Meas_DescribeDrill(Workspace* w, const NcSymbolDrill* drill, MeasDesc* out);
// The diameter of a drill block of a symbol record (kind word, own size, ...): its own size for
// kind 3, else the symbol-drill display size. A drill sequence's second block starts at word 6.
constexpr int kMeasSecondDrillBlock = 6;
int32_t Meas_SymbolDrillSize(Workspace* w, const int32_t* block);
int Meas_DescribeDrillSeq(Workspace* w, const NcDrillSequence* record, MeasDesc* out);
// A step image: the board outline placed through the image (its placed box without an outline).
int Meas_DescribeImage(Workspace* w, const PanelImage* image, MeasDesc* out);
// A symbol instance: its placed box.
int Meas_DescribeSymbolInst(Workspace* w, const SymbolInst* inst, MeasDesc* out);
MeasDesc Meas_BoxDesc(Box box, int32_t cls);
MeasDesc Meas_PathDesc(const SList* vertices, int32_t width);
// An arc (start equal to end: the full circle) drawn with a round pen of `width`.
MeasDesc Meas_ArcDesc(GeomPoint centre, GeomPoint start, GeomPoint end, int32_t width);
// A POLYGON item drawn with a pen of `width` (0: the filled area alone); kMeasNone for another kind.
MeasDesc Meas_PolygonDesc(Workspace* w, const Item* polygon, int32_t width);

// The point at distance r from `from` towards `to` (`from` itself for r <= 0 or equal points): a
// nearest point on a centre geometry moved out to its drawn outline.
GeomPoint Meas_Towards(GeomPoint from, GeomPoint to, int32_t r);

// The primitives; p1 on the first object, p2 on the second.
int32_t Meas_FlashFlash(GeomPoint c1, int32_t d1, GeomPoint c2, int32_t d2, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_FlashPath(GeomPoint c, int32_t d, const SList* path, int32_t width, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_PathPath(const SList* a, int32_t wa, const SList* b, int32_t wb, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_BoxBox(Box a, Box b, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_BoxFlash(Box a, GeomPoint c, int32_t d, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_BoxPath(Box a, const SList* path, int32_t width, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_ArcFlash(const MeasDesc& arc, GeomPoint c, int32_t d, GeomPoint* p1, GeomPoint* p2);

// The exact measure over the pieces of both descriptors: the least piece distance less the two
// half widths; 0 when the drawn outlines touch or overlap; negative (the depth) when one lies
// wholly inside the other's filled area (a box, or a polygon's area outside its voids).
int32_t Meas_ShapeClearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2);

// A large polygon measured many times (a check's pour against every pad near it): its pieces,
// their boxes, a grid of them and its rings banded, made once. Set it as the descriptor's
// `prepared` and every measure gives the same answer, faster. Null for a descriptor that gains
// nothing (not an outline polygon, or few pieces). It answers for that item as it is now; the
// caller frees it (Meas_FreePrepared) before the item changes.
MeasPrepared* Meas_Prepare(const MeasDesc& d);
void Meas_FreePrepared(MeasPrepared* p);

// The dispatcher over two descriptors; p1 lies on a's outline, p2 on b's.
int32_t Meas_Clearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2);
