// Voltrace pieces: a header line naming the piece type, width and layer, and one line per corner.
// Lines and arcs, circles, and copper shapes with their cut-outs as polygons.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Zero stands for an unknown word, so a fresh Header counts as not recognised. onePiece picks the
// reader by these codes; the two keepout codes have none, and their corners are passed over.
enum PieceCode {
    kOther = 0, kOpen = 1, kClosed = 2, kCopOpen = 3, kCopClosed = 4, kCopCut = 5, kCircle = 6, kCopCircle = 7,
    kCircleCut = 8, kBoardClosed = 9, kBoardCircle = 10, kKeepout = 11, kKeepoutCircle = 12
};

constexpr double kPi = 3.14159265358979323846;

struct Header {
    int code = kOther;
    int32_t corners = 0, width = 0, layer = 0, pin = -1;
};

// The state of one Vtr_ReadPieces call: the polygon the last copper shape made, for its cut-outs.
struct PieceRun {
    VtrReader* r;
    const VtrPieceArgs& a;
    Item* lastCopper = nullptr;
};

// The token readers return nonzero on failure, so the first bad token ends the chain under the
// caller's message. A missing or unreadable pin is no fault and leaves -1, a piece of no pin.
int readHeader(const VtrReader* r, Header* h, int message)
{
    if (Vtr_TokInt(r, 1, &h->corners) || Vtr_TokCoord(r, 2, &h->width) || Vtr_TokLayer(r, 3, &h->layer) ||
        h->corners < 0 || h->width >= kGeomLimit)
        return Vtr_LineError(r, message);
    if (r->count > 4 && Vtr_TokInt(r, 4, &h->pin))
        h->pin = -1;
    return 0;
}

// Pieces that pass this are created loose and pushed to padPieces instead of entering the target.
// The steps that create items ask here, so that creation and storage agree.
bool padPiece(const PieceRun& s, const Header& h)
{
    if (!s.a.decal || h.pin < 0 || !s.a.padPieces)
        return false;
    return h.code == kCopOpen || h.code == kCopClosed || h.code == kCopCircle || h.code == kBoardClosed ||
           h.code == kBoardCircle;
}

// The piece's attribute; false (the piece passed over) when its layer is none of the design's.
bool pieceAttr(PieceRun& s, const Header& h, DrawAttr* attr)
{
    VtrImport* imp = s.r->imp;
    const bool board = s.a.board || h.code == kBoardClosed || h.code == kBoardCircle;
    const bool pad = padPiece(s, h);
    if (Vtr_TextAttr(imp, attr, h.width, h.layer, pad, pad ? h.pin : -1, board))
        return false;
    if (pad)
        attr->width = h.width;
    return true;
}

// Moves past the corner lines of a piece that is not made; otherwise the next corner would be read
// as a piece header. A count of zero or less reads nothing and succeeds.
bool skipCorners(VtrReader* r, int32_t corners)
{
    for (int32_t i = 0; i < corners; ++i)
        if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord)
            return false;
    return true;
}

// Brings tenths of a degree into -1800 to 1800, both ends included: 2700 becomes -900, while 1800
// stays.
int32_t normalTenths(int32_t a)
{
    while (a > 1800)
        a -= 3600;
    while (a < -1800)
        a += 3600;
    return a;
}

// The arc of a corner line: centre, radius and its computed end point from the angles and the box.
struct CornerArc {
    int32_t cx = 0, cy = 0, radius = 0;
    int32_t start = 0, sweep = 0, end = 0;
    int32_t endX = 0, endY = 0;
};

// An arc's corner line has eight tokens or more: the point, the start angle, the sweep, and the
// box in the last four. An unreadable sweep counts as 0 without a report.
int readCornerArc(const VtrReader* r, const VtrPieceArgs& a, CornerArc* arc, int angleError, int boxError)
{
    int failed = 0;
    if (Vtr_TokInt(r, 2, &arc->start)) {
        Vtr_LineError(r, angleError);
        failed = 1;
    }
    if (Vtr_TokInt(r, 3, &arc->sweep))
        arc->sweep = 0;
    arc->end = normalTenths(arc->start + arc->sweep);
    arc->start = normalTenths(arc->start);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (r->count < 8 || Vtr_TokPointAt(r, r->count - 4, &x1, &y1, a.ox, a.oy) ||
        Vtr_TokPointAt(r, r->count - 2, &x2, &y2, a.ox, a.oy)) {
        Vtr_LineError(r, boxError);
        // A zero box gives a zero radius, so linePiece, which does not test the result, makes no
        // arc from it.
        x1 = y1 = x2 = y2 = 0;
        failed = 1;
    }
    // A box from (0, 0) to (200, 200) gives the centre (100, 100) and, from its width, the radius
    // 100; an end angle of 900 then puts the end point at (100, 200). The 64-bit sums keep two
    // large coordinates from overflowing.
    arc->cx = static_cast<int32_t>((int64_t {x1} + x2) / 2);
    arc->cy = static_cast<int32_t>((int64_t {y1} + y2) / 2);
    arc->radius = static_cast<int32_t>(std::llabs(int64_t {x2} - x1) / 2);
    const double t = arc->end * kPi / 1800.0;
    arc->endX = arc->cx + static_cast<int32_t>(arc->radius * std::cos(t));
    arc->endY = arc->cy + static_cast<int32_t>(arc->radius * std::sin(t));
    return failed;
}

// A made line or arc: copper is marked; copper of a pin goes to the pad pieces instead.
void keepItem(PieceRun& s, const Header& h, Item* i, bool copper)
{
    if (!i)
        return;
    if (padPiece(s, h)) {
        s.a.padPieces->push_back(VtrPadPiece {i, h.pin});
        return;
    }
    if (copper)
        Vtr_MarkCopper(i);
}

// Hands the points gathered so far to one line item and leaves the caller an empty list to go on
// with. Fewer than two points make no line and are freed.
void flushLine(PieceRun& s, const Header& h, SList** points, const DrawAttr& attr, bool copper)
{
    SList* line = *points;
    *points = Node_NewList();
    if (Vtx_ListCount(line) < 2) {
        Vtx_FreeList(line, 1);
        return;
    }
    if (padPiece(s, h)) {
        keepItem(s, h, Item_NewLine(line, &attr), copper);
        return;
    }
    keepItem(s, h, Item_CreateLine(s.r->imp->w, s.a.target, line, &attr, s.a.net, s.a.enter ? 1 : 0), copper);
}

// Drops a point equal to the one before it, which would make a segment of no length. An outline
// may still return to its first point, since just the neighbours are compared.
void appendPoint(SList* list, int32_t x, int32_t y)
{
    const Vertex* last = Vtx_Last(list);
    if (!last || last->x != x || last->y != y)
        Vtx_Append(list, x, y, 0);
}

// OPEN, CLOSED, COPOPN, BRDCLS and the drawn dimension pieces: lines and arcs.
int linePiece(PieceRun& s, const Header& h)
{
    VtrReader* r = s.r;
    DrawAttr attr {};
    if (!pieceAttr(s, h, &attr))
        return skipCorners(r, h.corners) ? 0 : 1;
    if (s.a.layerCheck && h.pin < 0 && !Vtr_CheckDecalLayer(r->imp, &attr.layer, 1))
        return skipCorners(r, h.corners) ? 0 : 1;
    const bool copper = h.code == kCopOpen;
    SList* points = Node_NewList();
    for (int32_t i = 0; i < h.corners; ++i) {
        if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord) {
            Vtx_FreeList(points, 1);
            return Vtr_LineError(r, 10);
        }
        int32_t x = 0, y = 0;
        if (Vtr_TokPointAt(r, 0, &x, &y, s.a.ox, s.a.oy))
            Vtr_LineError(r, 10);
        appendPoint(points, x, y);
        if (r->count <= 2)
            continue;
        // The corner is where the arc starts, so the line up to it is finished first. After the
        // arc the list begins again at the arc's end point, which ties the next segment to it.
        flushLine(s, h, &points, attr, copper);
        CornerArc arc;
        readCornerArc(r, s.a, &arc, 11, 12);
        int32_t sx = x, sy = y, ex = arc.endX, ey = arc.endY;
        // Arc items take no direction, so a negative sweep is made by exchanging the ends: A to B
        // with a sweep of -900 becomes B to A.
        if (arc.sweep < 0) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        if ((std::abs(sx - ex) >= 4 || std::abs(sy - ey) >= 4) && arc.radius > 0)
            keepItem(s, h,
                     padPiece(s, h) ? Item_NewArc(arc.cx, arc.cy, arc.radius, sx, sy, ex, ey, &attr)
                                    : Item_CreateArc(r->imp->w, s.a.target, arc.cx, arc.cy, arc.radius, sx, sy, ex,
                                                     ey, &attr, s.a.net, s.a.enter ? 1 : 0),
                     copper);
        Vtx_FreeList(points, 1);
        points = Node_NewList();
        Vtx_Append(points, arc.endX, arc.endY, 0);
    }
    flushLine(s, h, &points, attr, copper);
    Vtx_FreeList(points, 1);
    return 0;
}

// The corners of a copper shape, arcs cut into chords; null after a reported fault.
SList* copperCorners(VtrReader* r, const VtrPieceArgs& a, int32_t corners)
{
    SList* list = Node_NewList();
    for (int32_t i = 0; i < corners; ++i) {
        int32_t x = 0, y = 0;
        if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord || Vtr_TokPointAt(r, 0, &x, &y, a.ox, a.oy)) {
            Vtr_LineError(r, 14);
            Vtx_FreeList(list, 1);
            return nullptr;
        }
        appendPoint(list, x, y);
        if (r->count <= 2)
            continue;
        CornerArc arc;
        if (readCornerArc(r, a, &arc, 15, 16)) {
            Vtx_FreeList(list, 1);
            return nullptr;
        }
        // Steps of half the sweep at most: 900 tenths allow 45 degrees, so a quarter circle gets
        // two chords or more however coarse the tolerance.
        const int32_t step = std::abs(arc.sweep) / 2;
        if (arc.sweep >= 0) {
            Vtr_ArcChords(x, y, arc.endX, arc.endY, arc.cx, arc.cy, false, r->imp->tolerance, step, list);
        } else {
            // A clockwise arc is cut counter-clockwise from its end back to the corner and then
            // reversed. The copy starts at the second vertex because the first is the corner,
            // already in the outline.
            SList* back = Node_NewList();
            Vtx_Append(back, arc.endX, arc.endY, 0);
            Vtr_ArcChords(arc.endX, arc.endY, x, y, arc.cx, arc.cy, false, r->imp->tolerance, step, back);
            Vtx_Reverse(back);
            for (const Vertex* v = Vtx_Next(Vtx_First(back)); v; v = Vtx_Next(v))
                appendPoint(list, v->x, v->y);
            Vtx_FreeList(back, 1);
        }
    }
    return list;
}

// The loops of an outline that run the given way round (the union of its polygon), appended to
// the list; 0 when the engine made nothing of it.
int loopsOf(Workspace* w, SList* outline, const DrawAttr& attr, SList* out)
{
    // Takes the outline over either way: a refused one is freed here, an accepted one belongs to
    // the polygon. The caller must not use it afterwards.
    SList work {};
    if (!Item_AddPolygon(&work, outline, &attr, -1, kPolyPlain)) {
        Vtx_FreeList(outline, 1);
        return 0;
    }
    if (!PolyEng_MergeItemList(w, &work)) {
        Item_FreeAll(&work);
        return 0;
    }
    while (Item* i = Item_First(&work))
        Item_MoveToList(i, &work, out);
    return 1;
}

// An outline that crosses itself as the simple polygons it encloses, into the target; the first.
// The union keeps the loops that run counter-clockwise, so the outline goes in both ways round.
Item* simplePolygons(PieceRun& s, SList* outline, const DrawAttr& attr)
{
    Workspace* w = s.r->imp->w;
    // The copy is made first because loopsOf uses the outline up. In a figure of eight one lobe
    // runs counter-clockwise and the other clockwise, so the first pass yields one lobe and the
    // reversed copy the other.
    SList* reverse = Node_NewList();
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        Vtx_Append(reverse, v->x, v->y, 0);
    Vtx_Reverse(reverse);
    SList work {};
    loopsOf(w, outline, attr, &work);
    loopsOf(w, reverse, attr, &work);
    Item* first = Item_First(&work);
    for (Item* i = first; i; i = i->next)
        Vtr_MarkCopper(i);
    if (!s.a.enter) {
        while (Item* i = Item_First(&work))
            Item_MoveToList(i, &work, s.a.target);
    } else if (s.a.net) {
        Item_SpliceListWithRefsTo(w, &work, s.a.net);
    } else {
        Item_SpliceListWithRefs(w, &work, s.a.target);
    }
    return first;
}

// The polygon of a closed outline into the target (or the pad pieces), marked as copper.
Item* copperPolygon(PieceRun& s, const Header& h, SList* outline, const DrawAttr& attr)
{
    VtrImport* imp = s.r->imp;
    // A closed triangle has four vertices, its first point repeated at the end, so fewer than four
    // enclose nothing.
    if (!Item_CloseVertexList(outline) || Vtx_ListCount(outline) < 4) {
        Vtx_FreeList(outline, 1);
        return nullptr;
    }
    DrawAttr polyAttr {attr.layer, -1, attr.fill | 1, 0};
    if (padPiece(s, h)) {
        // The engine adds to a list, while a pad piece has to stand alone, so it is made in a
        // holder and unlinked. It is still returned, and later cut-outs go into it.
        SList holder {};
        Item* i = PolyEng_AddPolygonFromVerticesNoUndo(&holder, outline, &polyAttr, -1);
        if (i) {
            Item* before = nullptr;
            Item* after = nullptr;
            Item_Unlink(&holder, i, &before, &after);
            s.a.padPieces->push_back(VtrPadPiece {i, h.pin});
        }
        return i;
    }
    // Repeats go before the test for crossings, and the vertices are counted again because too few
    // may be left. Orientation 0 is refused, as there is no direction to set.
    Vtx_DropRepeats(outline);
    if (Vtx_ListCount(outline) >= 4 && !PolyEng_IsSimple(outline))
        return simplePolygons(s, outline, polyAttr);
    if (Vtx_ListCount(outline) < 4 || PolyEng_GetOrientation(outline) == 0) {
        Vtx_FreeList(outline, 1);
        return nullptr;
    }
    // Outlines are kept at orientation -1, while addCutOut passes 1 for the holes.
    if (PolyEng_GetOrientation(outline) != -1)
        Vtx_Reverse(outline);
    Item* i = Item_CreatePolygon(imp->w, s.a.target, outline, &polyAttr, -1, kPolyPlain, s.a.net, s.a.enter ? 1 : 0);
    if (!i)
        Vtx_FreeList(outline, 1);
    Vtr_MarkCopper(i);
    return i;
}

void addCutOut(PieceRun& s, SList* outline, const DrawAttr& attr)
{
    if (!Item_CloseVertexList(outline) || Vtx_ListCount(outline) < 4) {
        Vtx_FreeList(outline, 1);
        return;
    }
    DrawAttr polyAttr {attr.layer, -1, attr.fill | 1, 0};
    SList* voids = s.lastCopper->poly.voids;
    if (!voids) {
        Vtx_FreeList(outline, 1);
        return;
    }
    if (PolyEng_AddPolygonFromVerticesNoUndo(voids, outline, &polyAttr, 1))
        s.lastCopper->poly.polyType = kPolyType2;
}

void hatchWarning(PieceRun& s, const Header& h)
{
    if (h.width < s.a.hatchGrid)
        Vtr_WarnOnce(s.r->imp, 4);
}

int copperShape(PieceRun& s, const Header& h)
{
    VtrReader* r = s.r;
    DrawAttr attr {};
    if (!pieceAttr(s, h, &attr))
        return skipCorners(r, h.corners) ? 0 : 1;
    const bool cut = h.code == kCopCut;
    // A cut-out with no polygon to cut, or ruled out by the caller, is no error; its corners are
    // read past.
    if (cut && (!s.lastCopper || s.a.noCutOut))
        return skipCorners(r, h.corners) ? 0 : 1;
    SList* outline = copperCorners(r, s.a, h.corners);
    if (!outline)
        return 1;
    if (cut) {
        addCutOut(s, outline, attr);
        return 0;
    }
    hatchWarning(s, h);
    s.lastCopper = copperPolygon(s, h, outline, attr);
    return s.lastCopper ? 0 : Vtr_LineError(r, 65);
}

// The two corner lines are the ends of a diameter: (0, 0) and (200, 0) give the centre (100, 0)
// and the radius 100. Plain and board circles become circle items, except on pads; copper circles
// and cut-outs become rings of chords.
int circlePiece(PieceRun& s, const Header& h)
{
    VtrReader* r = s.r;
    VtrImport* imp = r->imp;
    DrawAttr attr {};
    if (!pieceAttr(s, h, &attr))
        return skipCorners(r, h.corners) ? 0 : 1;
    int32_t x[2] {}, y[2] {};
    for (int i = 0; i < 2; ++i)
        if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord || Vtr_TokPointAt(r, 0, &x[i], &y[i], s.a.ox, s.a.oy))
            return Vtr_LineError(r, 25);
    if (!skipCorners(r, h.corners - 2))
        return 0;
    const int32_t cx = static_cast<int32_t>((int64_t {x[0]} + x[1]) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t {y[0]} + y[1]) / 2);
    const int32_t radius = static_cast<int32_t>(std::hypot(double(x[1]) - x[0], double(y[1]) - y[0]) / 2);
    if (h.code == kCircle || h.code == kBoardCircle) {
        if (padPiece(s, h)) {
            SList* ring = Vtr_CircleChords(cx, cy, radius, imp->tolerance);
            if (ring)
                copperPolygon(s, h, ring, attr);
            return 0;
        }
        if (radius > 0 && (!s.a.decal || Vtr_CheckDecalLayer(imp, &attr.layer, s.a.layerCheck ? 1 : 0)))
            Item_CreateCircle(imp->w, s.a.target, cx, cy, radius, &attr, s.a.net, s.a.enter ? 1 : 0);
        return 0;
    }
    SList* ring = radius > 0 ? Vtr_CircleChords(cx, cy, radius, imp->tolerance) : nullptr;
    if (!ring)
        return 0;
    if (h.code == kCircleCut) {
        if (s.lastCopper && !s.a.noCutOut)
            addCutOut(s, ring, attr);
        else
            Vtx_FreeList(ring, 1);
        return 0;
    }
    hatchWarning(s, h);
    s.lastCopper = copperPolygon(s, h, ring, attr);
    return 0;
}

// An unknown word is a warning: the piece is passed over by its corner count, and the run fails
// just when that cannot be done. The word is reported before the reader moves on.
int onePiece(PieceRun& s)
{
    VtrReader* r = s.r;
    if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord)
        return Vtr_LineError(r, 32);
    const char* word = nullptr;
    if (Vtr_TokName(r, 0, &word))
        return Vtr_LineError(r, 32);
    Header h;
    h.code = Vtr_PieceType(word);
    if (h.code == kOther) {
        Msg_ReportMessage(kSevWarning, kVtrModule, 33, r->imp->path.c_str(), static_cast<int>(r->line), word);
        int32_t corners = 0;
        return Vtr_TokInt(r, 1, &corners) == 0 && skipCorners(r, corners) ? 0 : 1;
    }
    const bool shape = h.code == kCopClosed || h.code == kCopCut;
    if (readHeader(r, &h, shape ? 13 : 9))
        return 1;
    switch (h.code) {
    case kKeepout: case kKeepoutCircle: return skipCorners(r, h.corners) ? 0 : 1;
    case kCopClosed: case kCopCut: return copperShape(s, h);
    case kCircle: case kBoardCircle: case kCopCircle: case kCircleCut: return circlePiece(s, h);
    default: return linePiece(s, h);
    }
}

} // namespace

// Returns 1 so that a reader can report and fail in one statement. It takes the line number and
// text from the reader, so call it while the faulty line is current.
int Vtr_LineError(const VtrReader* r, int message)
{
    Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(r->line),
                      Vtr_LineText(r));
    return 1;
}

// The match is exact and case matters; null gives kOther. Dimension words share kOpen, so
// linePiece draws them without the copper mark.
int Vtr_PieceType(const char* word)
{
    struct Entry {
        const char* word;
        int code;
    };
    static constexpr Entry kTypes[] = {
        {"OPEN", kOpen},         {"CLOSED", kClosed},     {"COPOPN", kCopOpen},       {"COPCLS", kCopClosed},
        {"COPCUT", kCopCut},     {"CIRCLE", kCircle},     {"COPCIR", kCopCircle},     {"CIRCUT", kCircleCut},
        {"BRDCLS", kBoardClosed}, {"BRDCIR", kBoardCircle}, {"KPTCLS", kKeepout},     {"KPTCIR", kKeepoutCircle},
        {"ARWLN1", kOpen},       {"ARWLN2", kOpen},       {"ARWHD1", kOpen},          {"ARWHD2", kOpen},
        {"EXTLN1", kOpen},       {"EXTLN2", kOpen},       {"BASPNT", kOpen}};
    for (const Entry& e : kTypes)
        if (word && std::strcmp(word, e.word) == 0)
            return e.code;
    return kOther;
}

// Starts with no last copper, so a cut-out cannot reach a polygon of an earlier call. The first
// failing piece ends the run.
int Vtr_ReadPieces(VtrReader* r, const VtrPieceArgs& a)
{
    PieceRun s {r, a};
    for (int32_t i = 0; i < a.count; ++i)
        if (onePiece(s))
            return 1;
    return 0;
}

int Vtr_SkipPieces(VtrReader* r, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        int32_t corners = 0;
        if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord || Vtr_TokInt(r, 1, &corners))
            return 1;
        if (!skipCorners(r, corners))
            return 1;
    }
    return 0;
}

// 0 means that the item is to be left out, as for types 1, 2 and 14. Type 0 moves to a layer of
// type 7 and type 3 to one of type 8; if the design has none, the layer stays and the result is
// still 1.
int Vtr_CheckDecalLayer(VtrImport* imp, Layer** layer, int check)
{
    if (!check || !*layer)
        return 1;
    const int32_t type = Layer_GetType(*layer);
    if (type == 1 || type == 2 || type == 14)
        return 0;
    if (type == 0 || type == 3) {
        Vtr_WarnOnce(imp, 5);
        if (Layer* silk = Layer_FindOfType(Layer_CurrentList(imp->w), type == 0 ? 7 : 8))
            *layer = silk;
    }
    return 1;
}

// Appends the points after the start up to the exact end, so the start has to be in the list
// already.
void Vtr_ArcChords(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, bool clockwise,
                   int32_t tolerance, int32_t maxStepTenths, SList* list)
{
    const double radius = std::hypot(double(sx) - cx, double(sy) - cy);
    if (radius <= 1e-6) {
        appendPoint(list, ex, ey);
        return;
    }
    // A chord over the angle 2 acos((r - t) / r) strays from the arc by t. Radius 1000 and
    // tolerance 100 give 0.9 and about 51.7 degrees, which a step of 450 limits to 45. The clamp
    // keeps acos defined when the tolerance exceeds the diameter.
    const double ratio = std::clamp((radius - tolerance) / radius, -1.0, 1.0);
    double angle = 2.0 * std::acos(ratio) * 180.0 / kPi;
    angle = std::min(angle, maxStepTenths * 0.1);
    // A tolerance or a step of nothing would never end the arc: a tenth of a degree at least.
    angle = std::max(angle, 0.1);
    SList* chords = Node_NewList();
    PolyEng_ArcToChords(GeomPoint {sx, sy}, GeomPoint {ex, ey}, GeomPoint {cx, cy}, clockwise ? -angle : angle, 0,
                        chords);
    for (const Vertex* v = Vtx_Next(Vtx_First(chords)); v; v = Vtx_Next(v))
        appendPoint(list, v->x, v->y);
    Vtx_FreeList(chords, 1);
    appendPoint(list, ex, ey);
}

SList* Vtr_CircleChords(int32_t cx, int32_t cy, int32_t radius, int32_t tolerance)
{
    if (radius <= 0)
        return nullptr;
    SList* ring = Node_NewList();
    const int32_t sx = static_cast<int32_t>(std::min<int64_t>(int64_t {cx} + radius, kGeomLimit));
    Vtx_Append(ring, sx, cy, 0);
    // Equal start and end ask for a full turn. The limit of 450 keeps steps to 45 degrees, so a
    // small circle has eight sides or more.
    Vtr_ArcChords(sx, cy, sx, cy, cx, cy, false, tolerance, 450, ring);
    Item_CloseVertexList(ring);
    return ring;
}

// Null is accepted, so a creator's result can be passed straight in. The other bits of kind are
// kept.
void Vtr_MarkCopper(Item* item)
{
    if (item)
        item->kind |= kItemMark;
}
