// IPC-D-350 feature records: conductors, outlines and mill paths, definitions, lands and drill
// hits, repeats and texts, turned into apertures, items, flashes, nets and NC data.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "model/aperture_base.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "polygons/poly_shape.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "polyengine/poly_chords.h"
#include "polyengine/poly_items.h"
#include "translators/ipc350/ipc350_state.h"

namespace {

// Turns one feature record at a time into design data, working on a read state that the records
// share. Ipc350_FeatureRecord merges the record's code into the kept one, lets readFields update
// the state, defines an aperture when size or shape calls for one, and then branches on the first
// digit of the code. A blank size, shape or layer field keeps its earlier value, so records must
// arrive in file order. While a definition is open, shapes go into it; otherwise they become
// items, flashes or NC elements. The record functions return 0 to go on and 1, after reporting an
// error, to end the read.
constexpr double kPi = 3.14159265358979323846;

// A point in internal units, already scaled and converted; the values straight from the record
// stay in int64_t arrays until point() turns them into this.
struct Pair {
    int32_t x;
    int32_t y;
};

// The decimal of the columns [col, col + width) (1-based): leading blanks, a sign, digits. False
// without a digit.
bool decimal(const char* rec, int col, int width, int64_t* out)
{
    // Columns count from 1 and rec from 0, so column 5 is rec[4]. The end is capped at the
    // record's size, which keeps a field at the right edge from running past the buffer. The
    // number stops at the first character that is no digit: "  -12 7" gives -12.
    int i = col - 1;
    const int end = std::min(kIpc350RecordSize, col - 1 + width);
    while (i < end && rec[i] == ' ')
        ++i;
    int sign = 1;
    if (i < end && (rec[i] == '-' || rec[i] == '+'))
        sign = rec[i++] == '-' ? -1 : 1;
    int64_t v = 0;
    int digits = 0;
    // Twelve digits at most are taken, which int64_t holds with room to spare, so a wide field
    // such as the last pair of a format cannot overflow the sum.
    for (; i < end && std::isdigit(static_cast<unsigned char>(rec[i])) && digits < 12; ++i, ++digits)
        v = v * 10 + (rec[i] - '0');
    // *out is left untouched here; decimalOr relies on the false result and never reads its unset
    // v.
    if (!digits)
        return false;
    *out = sign * v;
    return true;
}

// The decimal of the columns, or the fallback when they hold no digit. A field that reads "0"
// gives 0, not the fallback.
int64_t decimalOr(const char* rec, int col, int width, int64_t fallback)
{
    int64_t v;
    return decimal(rec, col, width, &v) ? v : fallback;
}

// Whether the first blank-delimited word from the column begins with the letter.
bool wordBegins(const char* rec, int col, char letter)
{
    int i = col - 1;
    while (i < kIpc350RecordSize && rec[i] == ' ')
        ++i;
    return i < kIpc350RecordSize && rec[i] == letter;
}

// A double cut to int32_t toward zero. The limit of 2.0e9 lies inside the int32_t range, since
// casting a double outside that range is undefined behaviour; a NaN, which differs from itself,
// becomes 0.
int32_t clampInt(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9));
}

// A file value times the SCALE parameter, still in file units. Sizes in the state (size, holeSize,
// textHeight) are kept in this form, so each use must still pass through toInternal.
int32_t scaled(const Ipc350ReadState* s, int64_t v) { return clampInt(static_cast<double>(v) * s->scale); }
int32_t toInternal(const Ipc350ReadState* s, int32_t n) { return Units_FromScaledCurrent(s->w, n); }

// The columns of a coordinate pair: X letter, x sign, y sign, and where the y digits end.
struct PairColumns {
    int letter, xSign, ySign, end;
};

// The pair layout for the third digit of the code; returns the number of pairs, 0 for an unknown
// format. In format 1 the first pair has its letter in column 31, x sign in 32, x digits in 33-38,
// y sign in 39 and y digits in 40-44. out needs room for three entries.
int pairColumns(char d3, PairColumns* out)
{
    static constexpr PairColumns kFormat1[] = {{31, 32, 39, 44}, {45, 46, 53, 58}, {59, 60, 67, 80}};
    static constexpr PairColumns kFormat2[] = {{31, 32, 42, 50}, {51, 52, 62, 80}};
    static constexpr PairColumns kFormat3[] = {{31, 32, 39, 51}, {52, 53, 60, 80}};
    static constexpr PairColumns kFormat4[] = {{31, 32, 39, 80}};
    const PairColumns* t = nullptr;
    int n = 0;
    switch (d3) {
    case '1': t = kFormat1; n = 3; break;
    case '2': t = kFormat2; n = 2; break;
    case '3': t = kFormat3; n = 2; break;
    case '4': t = kFormat4; n = 1; break;
    default: return 0;
    }
    std::copy(t, t + n, out);
    return n;
}

// The sign comes from its own column and the digits from the columns after it up to lastCol: '-'
// in column 32 and "000125" in 33-38 give -125. A blank field counts as 0. Taking the absolute
// value first lets the sign column alone decide.
int64_t signedValue(const char* rec, int signCol, int lastCol)
{
    const int64_t v = decimalOr(rec, signCol + 1, lastCol - signCol, 0);
    return rec[signCol - 1] == '-' ? -std::llabs(v) : std::llabs(v);
}

// A pair counts as present by its letter alone, so a pair with a letter and blank digits is read
// as (0, 0).
bool pairPresent(const char* rec, int letterCol) { return rec[letterCol - 1] == 'X' || rec[letterCol - 1] == 'Y'; }

// The raw (unscaled) pairs of a record in the format of the current code.
int rawPairs(const Ipc350ReadState* s, const char* rec, int64_t (*raw)[2], int max)
{
    PairColumns cols[3];
    // max is the room in the caller's array and caps the count of the format.
    const int n = std::min(pairColumns(s->code[2], cols), max);
    int k = 0;
    // Reading stops at the first pair without a letter, so the result is the number of leading
    // pairs and a gap hides what follows it.
    for (; k < n && pairPresent(rec, cols[k].letter); ++k) {
        raw[k][0] = signedValue(rec, cols[k].xSign, cols[k].ySign - 1);
        raw[k][1] = signedValue(rec, cols[k].ySign, cols[k].end);
    }
    return k;
}

// Scale is applied first and the unit conversion second, matching how the sizes are treated.
Pair point(const Ipc350ReadState* s, const int64_t* raw)
{
    return {toInternal(s, scaled(s, raw[0])), toInternal(s, scaled(s, raw[1]))};
}

int pairs(const Ipc350ReadState* s, const char* rec, Pair* out, int max)
{
    int64_t raw[3][2];
    const int n = rawPairs(s, rec, raw, max);
    for (int i = 0; i < n; ++i)
        out[i] = point(s, raw[i]);
    return n;
}

// In format 2 an arc's or a repeat's third pair comes from the next "000" record, which is
// consumed whether it holds one or not.
int thirdPair(Ipc350ReadState* s, int n, int64_t* raw)
{
    // The order of the tests matters: the reader is asked whether a "000" record follows before it
    // is told to read, so a record of another kind stays unread for the main loop.
    if (s->code[2] != '2' || n != 2 || !Ipc350_NextIsContinuation(s->r) || !Ipc350_ReadRecord(s->r))
        return n;
    // From here on s->r->record is the continuation, so a caller must have taken its pairs from
    // the earlier record already. These columns are those of the first pair in format 2.
    const char* rec = s->r->record;
    if (!pairPresent(rec, 31))
        return n;
    raw[0] = signedValue(rec, 32, 41);
    raw[1] = signedValue(rec, 42, 50);
    return 3;
}

// The arc's pairs: the centre scaled, the angles raw, the radius scaled and the direction raw;
// in format 2 the third pair comes from the next "000" record.
int arcPairs(Ipc350ReadState* s, Pair* centre, int64_t* a1, int64_t* a2, int32_t* radius, int64_t* dir)
{
    // Each output is written only when its pair is present, so the caller has to preset all of
    // them and test the returned count before using them.
    int64_t raw[3][2];
    int n = rawPairs(s, s->r->record, raw, 3);
    if (n >= 1)
        *centre = point(s, raw[0]);
    if (n >= 2) {
        *a1 = raw[1][0];
        *a2 = raw[1][1];
    }
    n = thirdPair(s, n, raw[2]);
    if (n >= 3) {
        *radius = toInternal(s, scaled(s, raw[2][0]));
        *dir = raw[2][1];
    }
    return n;
}

// The pending outline, created on first use. A null s->outline therefore means that no point has
// been collected yet.
SList* outlineOf(Ipc350ReadState* s)
{
    if (!s->outline)
        s->outline = Node_NewList();
    return s->outline;
}

void appendPoints(Ipc350ReadState* s, const Pair* p, int n)
{
    for (int i = 0; i < n; ++i)
        Vtx_Append(outlineOf(s), p[i].x, p[i].y, 0);
}

bool outlineClosed(const SList* outline)
{
    // The test a != b keeps an outline of a single vertex from counting as closed with itself.
    const Vertex* a = Vtx_First(outline);
    const Vertex* b = Vtx_Last(outline);
    return a && b && a != b && a->x == b->x && a->y == b->y;
}

// Frees the pending outline and clears the pointer, so a second call does nothing. It must not run
// on a list that an item has taken over; finishConductor sets the pointer to null first in those
// cases.
void dropOutline(Ipc350ReadState* s)
{
    if (s->outline)
        Vtx_FreeList(s->outline, 1);
    s->outline = nullptr;
}

// The net named by the current record, created when it is new; null when the record names none,
// which sends items to the design's own list through objectList.
Net* recordNet(Ipc350ReadState* s) { return s->net.empty() ? nullptr : Net_FindOrCreate(s->w, s->net.c_str()); }

SList* objectList(Ipc350ReadState* s, Net* net) { return net ? Net_GetObjects(net) : Dsn_Items(s->w); }

DrawAttr layerAttr(const Ipc350ReadState* s) { return DrawAttr {s->layer, s->apIndex, 0, -1}; }

// Valid only while a definition is open: callers test s->def before they use it.
SList* definitionItems(const Ipc350ReadState* s) { return Obj_CapDefItems(s->def); }

// --- Layers ----------------------------------------------------------------------------------

NcToolTable* namedTable(Ipc350ReadState* s, const char* name)
{
    return NcTool_GetOrAddTableByName(s->w, NcTool_GetTableList(s->w), name);
}

// Makes a layer an NC layer with the named tool table. One that already is an NC layer keeps the
// table it has, and a null layer is passed through for the caller to deal with.
Layer* ncLayer(Ipc350ReadState* s, Layer* layer, const char* table)
{
    if (layer && layer->type != kLayerTypeNc) {
        Layer_SetType(layer, kLayerTypeNc);
        Layer_SetNcToolTable(s->w, layer, namedTable(s, table));
    }
    return layer;
}

Layer* drillLayer(Ipc350ReadState* s)
{
    int32_t number;
    // '0' in the plating column picks the unplated layer and '1' the plated one. Any other
    // character repeats the last choice: '0' and then a blank stay unplated, while a blank before
    // any '0' gives plated. drillLayerState holds that memory as 1 for unplated and 2 for plated.
    if (s->plating == '0' || (s->plating != '1' && s->drillLayerState == 1))
        number = kIpc350UnplatedDrillLayer;
    else
        number = kIpc350PlatedDrillLayer;
    s->drillLayerState = number == kIpc350UnplatedDrillLayer ? 1 : 2;
    LayerList* list = Layer_CurrentList(s->w);
    Layer* layer = Layer_Find(list, number);
    if (!layer)
        layer = ncLayer(s, Layer_GetOrCreate(list, number), "IPC_Drills");
    return layer;
}

// The one layer for mill paths, recognised by its tool table and not by a number, so later mill
// records find the layer that the first one added.
Layer* millLayer(Ipc350ReadState* s)
{
    LayerList* list = Layer_CurrentList(s->w);
    NcToolTable* table = namedTable(s, "IPC_MillTools");
    for (Layer* l = list->head; l; l = l->next)
        if (l->type == kLayerTypeNc && l->ncTable == table)
            return l;
    Layer* layer = Layer_AppendNew(list);
    if (layer) {
        Layer_SetType(layer, kLayerTypeNc);
        Layer_SetNcToolTable(s->w, layer, table);
    }
    return layer;
}

// Remembers polarity and conductivity by layer number for applyLayerStates, which runs after the
// last record. A layer selected again has its entry replaced, so the latest values win and a
// number appears once.
void noteLayer(Ipc350ReadState* s, Layer* layer, int32_t polarity, int32_t conductive)
{
    if (!layer)
        return;
    for (Ipc350LayerState& e : s->layerStates)
        if (e.layer == layer->number) {
            e.polarity = polarity;
            e.conductive = conductive;
            return;
        }
    s->layerStates.push_back({layer->number, polarity, conductive});
}

void selectLayer(Ipc350ReadState* s, int32_t n, char d1, char d2)
{
    LayerList* list = Layer_CurrentList(s->w);
    Layer* layer;
    // Layers count from 1 in the file and from 0 in the design, so L01 becomes layer 0.
    if (n > 0) {
        layer = Layer_GetOrCreate(list, n - 1);
        noteLayer(s, layer, s->polarity, s->conductive);
    } else {
        // Layer 0, or an L without digits, leaves the choice to the feature code: 17 and 18 take
        // the mill layer, 33 the drill layer, and other codes the layer of type 13. These are
        // noted with polarity 1 and as not conductive, whatever the last IMAGE record said.
        if (d1 == '1' && (d2 == '7' || d2 == '8'))
            layer = millLayer(s);
        else if (d1 == '3' && d2 == '3')
            layer = drillLayer(s);
        else
            layer = Layer_FindOrAddType13(s->w, list);
        noteLayer(s, layer, 1, 0);
    }
    if (layer)
        Layer_SetState(layer, kLayerShown);
    // May be null when no layer could be made; the code that draws tests for it and reports the
    // error there.
    s->layer = layer;
}

// --- Apertures and NC ------------------------------------------------------------------------

std::string fieldText(const char* rec, int from, int to)
{
    // Both columns are included, and blanks go from the middle as well as from the ends: "A B  "
    // becomes "AB".
    std::string t(rec + from - 1, static_cast<size_t>(to - from + 1));
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
}

// Sets the current D-code from shape and size. Shape 6 needs a definition already known under the
// name in columns 4-8; size 0 takes D-code 10 as it stands; anything else is defined with the one
// size for both dimensions, provided that the shape is 1 to 9 and the size lies above 0 and within
// kIpc350MaxSize.
int defineAperture(Ipc350ReadState* s)
{
    DcodeTable* t = Dcode_TableOf(s->w);
    int32_t index;
    if (s->shape == 6) {
        const std::string name = fieldText(s->r->record, 4, 8);
        index = !name.empty() && Obj_FindCapDef(Dcode_CustomDefsOf(s->w), name.c_str())
                    ? Dcode_Define(t, 6, 0, 0, 0.0, name.c_str(), Dcode_CustomDefsOf(s->w))
                    : -1;
        if (index < 0)
            return Ipc350_RecordError(s, 26, name.c_str());
    } else if (s->size == 0) {
        index = ApBase_DcodeNumberToIndex(10);
    } else {
        const int32_t size = toInternal(s, s->size);
        index = s->shape >= 1 && s->shape <= 9 && size > 0 && size <= kIpc350MaxSize
                    ? Dcode_Define(t, s->shape, size, size, 0.0, nullptr, nullptr)
                    : -1;
        // One size for both of a shape's sizes makes shapes the design file refuses (a thermal
        // whose hole is its outside): refused here, or the saved design would not open again.
        if (index >= 0 && !Ap_Validate(Dcode_GetAperture(t, index)))
            index = -1;
        if (index < 0)
            return Ipc350_RecordError(s, 23, s->r->record);
    }
    // Remembered only after success, in file units like s->size, so that Ipc350_FeatureRecord can
    // compare them and skip defining the same aperture again.
    s->apShape = s->shape;
    s->apSize = s->size;
    s->apIndex = index;
    return 0;
}

// Null when there is no table; drillHit turns that into the record error, so callers need not test
// it.
NcTool* drillTool(Ipc350ReadState* s, int32_t diameter)
{
    NcToolTable* table = namedTable(s, "IPC_Drills");
    if (!table)
        return nullptr;
    return NcTool_GetOrAddToolBySize(table, diameter, kNcTypeDrill);
}

int drillHit(Ipc350ReadState* s, Layer* layer, NcTool* tool, Pair p)
{
    if (!layer || !tool)
        return Ipc350_RecordError(s, 27, s->r->record);
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    // The layer decides the plating here, not the record: hits on the unplated drill layer are
    // unplated, and hits on any other layer are plated.
    const int32_t type = layer->number == kIpc350UnplatedDrillLayer ? kNcUnplatedDrill : kNcPlatedDrill;
    // Hits of one tool on one layer are gathered in one element that is looked up by type and tool
    // number, so each hit adds a point to it.
    NcElement* e = Nc_FindOrAddElementByTool(s->w, layer->ncElements, type, tool->number, 0);
    if (!e || !Nc_AddPoint(e, kNcHit, p.x, p.y))
        return Ipc350_RecordError(s, 27, s->r->record);
    return 0;
}

// The current D-code turned by the degrees: found or added; the D-code itself at 0.
int32_t rotatedIndex(Ipc350ReadState* s, double degrees)
{
    // Close to 0 there is nothing to turn, and the current D-code serves without a second table
    // entry being defined.
    if (std::fabs(degrees) < 1e-9)
        return s->apIndex;
    DcodeTable* t = Dcode_TableOf(s->w);
    const Aperture* ap = Dcode_GetAperture(t, s->apIndex);
    if (!ap)
        return -1;
    // A record of no size flashes the first D-code as it stands, undefined or not: turned, it was
    // defined as a shape of size 0, which the design file refuses to open.
    if (Dcode_IsUndefined(t, s->apIndex))
        return s->apIndex;
    const std::string name = s->apShape == 6 ? fieldText(s->r->record, 4, 8) : std::string();
    const int32_t index = Dcode_Define(t, s->apShape, ApBase_GetSizeX(ap), ApBase_GetSizeY(ap), degrees,
                                       name.empty() ? nullptr : name.c_str(), Dcode_CustomDefsOf(s->w));
    // Minus one stands for an aperture that could not be defined or does not validate; flash
    // reports it as error 23.
    return index >= 0 && Ap_Validate(Dcode_GetAperture(t, index)) ? index : -1;
}

// Places the aperture as a node at the point, in the net's node list when the record names a net
// and in the design's list otherwise. A negative index is how callers pass on a failed aperture.
int flash(Ipc350ReadState* s, Pair p, int32_t index)
{
    if (index < 0 || !s->layer)
        return Ipc350_RecordError(s, 23, s->r->record);
    Net* net = recordNet(s);
    SList* list = net ? Net_GetNodes(net) : Node_DesignList(s->w);
    if (!Node_Create(s->w, list, p.x, p.y, s->layer, index, net, 1))
        return Ipc350_RecordError(s, 27, s->r->record);
    return 0;
}

// Copies of the current D-code's definition items at the point, turned by the degrees, into the
// definition being filled.
void copyDefinition(Ipc350ReadState* s, Pair p, double degrees)
{
    const std::string name = fieldText(s->r->record, 4, 8);
    const CapDef* from = Obj_FindCapDef(Dcode_CustomDefsOf(s->w), name.c_str());
    // An unknown name adds nothing and is not reported. A definition is not copied into itself,
    // since the loop below would then walk a list that grows as it goes.
    if (!from || from == s->def)
        return;
    for (const Item* i = Item_First(from->items); i; i = i->next) {
        DrawAttr attr;
        Item_GetDrawAttr(i, &attr);
        Item* copy = Item_CopyOffset(s->w, i, definitionItems(s), &attr, p.x, p.y, 0);
        // The copy is moved to the point first and turned about that point afterwards, which
        // amounts to turning the definition about its own origin.
        if (copy && degrees != 0.0)
            Item_Rotate(copy, p.x, p.y, degrees);
    }
}

// --- Conductors ------------------------------------------------------------------------------

void continuations(Ipc350ReadState* s, bool untilClosed)
{
    // The outline is tested before the next record is looked at, so with untilClosed set a "000"
    // record after the closing point stays unread. Without it, all the continuations that follow
    // are taken.
    while ((!untilClosed || !outlineClosed(s->outline)) && Ipc350_NextIsContinuation(s->r) && Ipc350_ReadRecord(s->r)) {
        Pair p[3];
        appendPoints(s, p, pairs(s, s->r->record, p, 3));
    }
}

// The point at an angle given in ten-thousandths of a degree: 900000 is 90 degrees, so with centre
// (0, 0) and radius 100 it gives (0, 100). The offset is cut toward zero.
GeomPoint onCircle(Pair c, int32_t r, int64_t tenThousandths)
{
    const double a = static_cast<double>(tenThousandths) / 10000.0 * kPi / 180.0;
    return {clampInt(c.x + std::trunc(r * std::cos(a))), clampInt(c.y + std::trunc(r * std::sin(a)))};
}

int arcRecord(Ipc350ReadState* s, char d2)
{
    Pair c {};
    int64_t a1 = 0, a2 = 0, dir = 0;
    int32_t r = 0;
    // An arc without its three pairs or with a radius of 0 or less adds nothing and is no error;
    // the file goes on.
    if (arcPairs(s, &c, &a1, &a2, &r, &dir) < 3 || r <= 0)
        return 0;
    GeomPoint start = onCircle(c, r, a1), end = onCircle(c, r, a2);
    const bool clockwise = dir < 0;
    if (d2 == '5' || d2 == '8') {
        // A polygon outline's or a mill path's arc: chords appended to the pending outline.
        const double step = s->def ? 10.0 : std::max(1.0, s->w->settings->sectorAngle);
        SList* o = outlineOf(s);
        PolyEng_ArcToChords(start.x, start.y, end.x, end.y, c.x, c.y, clockwise ? -step : step, Vtx_Last(o) != nullptr, o, 0);
        // The exact end point is added separately, so that the next point or the closing test
        // starts from it.
        Vtx_Append(o, end.x, end.y, 0);
        // Only a polygon outline goes on into "000" records here; a mill path's arc is complete
        // with its own pairs.
        if (d2 == '5')
            continuations(s, true);
        return 0;
    }
    // The calls below take no direction, so a clockwise arc is given with its ends swapped and
    // runs the other way round.
    if (clockwise)
        std::swap(start, end);
    if (s->def) {
        Obj_AddArcOnActive(s->w, definitionItems(s), s->clear, s->cap1, toInternal(s, s->size), r, c.x, c.y, start.x,
                           start.y, end.x, end.y);
        return 0;
    }
    Net* net = recordNet(s);
    const DrawAttr attr = layerAttr(s);
    // Ends that coincide mean a whole circle, for instance angles 0 and 3600000, which both give
    // the point (r, 0) from the centre.
    const bool full = start.x == end.x && start.y == end.y;
    Item* item = full ? Item_CreateCircle(s->w, objectList(s, net), c.x, c.y, r, &attr, net, 1)
                      : Item_CreateArc(s->w, objectList(s, net), c.x, c.y, r, start.x, start.y, end.x, end.y, &attr,
                                       net, 1);
    return item ? 0 : Ipc350_RecordError(s, 27, s->r->record);
}

// The definition line's end points moved along their end segments by code x half the width.
// A line whose vertices all lie on one point: the design file does not keep it.
bool pointLine(SList* line)
{
    // An empty list has no first vertex; it skips the loop and yields false.
    const Vertex* first = Vtx_First(line);
    for (const Vertex* v = first; v; v = Vtx_Next(v))
        if (v->x != first->x || v->y != first->y)
            return false;
    return first != nullptr;
}

// Code 1 shortens the line at both ends and -1 lengthens it; 0 leaves it alone. For (0,0)-(100,0)
// and width 20 the distance is 10: code 1 gives (10,0)-(90,0), code -1 gives (-10,0)-(110,0).
// Inner vertices do not move.
void pullEnds(SList* line, int code, int32_t width)
{
    if (!code || Vtx_ListCount(line) < 2)
        return;
    const double d = code * width / 2.0;
    auto pull = [d](Vertex* end, const Vertex* toward) {
        // An end segment of no length has no direction, and the division by len below must not run
        // for it.
        const double dx = toward->x - end->x, dy = toward->y - end->y, len = std::hypot(dx, dy);
        if (len > 0)
            Vtx_SetPoint(end, clampInt(end->x + dx / len * d), clampInt(end->y + dy / len * d));
    };
    Vertex* first = Vtx_First(line);
    Vertex* last = Vtx_Last(line);
    pull(first, Vtx_Next(first));
    // The last end is pulled after the first has moved. On a line of two vertices as long as it is
    // wide, such as (0,0)-(20,0) with width 20, both arrive at (10,0); finishConductor looks for
    // that case.
    pull(last, Vtx_Prev(last));
}

// Turns the outline into one mill path element with a tool of the current size from the layer's
// table. Fewer than two points or no layer add nothing and are no error. The points are copied, so
// the outline still belongs to the state and finishConductor frees it.
int millPath(Ipc350ReadState* s)
{
    SList* o = s->outline;
    if (Vtx_ListCount(o) < 2 || !s->layer)
        return 0;
    NcToolTable* table = s->layer->ncTable;
    const int32_t size = toInternal(s, s->size);
    NcTool* tool = table ? NcTool_GetOrAddToolBySize(table, size, kNcTypeMill) : nullptr;
    NcElement* e = tool ? Nc_NewElement(kNcMillPath, tool->number, 0) : nullptr;
    if (!e)
        return Ipc350_RecordError(s, 27, s->r->record);
    // The first point becomes the plunge and the last one the extract; since there are at least
    // two points, no point has to be both.
    for (const Vertex* v = Vtx_First(o); v; v = Vtx_Next(v))
        Nc_AddPoint(e, v == Vtx_First(o) ? kNcPlunge : v == Vtx_Last(o) ? kNcExtract : kNcPoint, v->x, v->y);
    if (!s->layer->ncElements)
        s->layer->ncElements = Node_NewList();
    Nc_InsertElementSorted(s->w, s->layer->ncElements, e);
    return 0;
}

// Ends a conductor by making the pending outline into a line (d2 of 1), a polygon (4, 5) or a mill
// path (7, 8). Whatever happens, s->outline is null on return: the calls that make a line or
// polygon take the list over, and dropOutline frees what is left, such as an outline with too few
// points.
int finishConductor(Ipc350ReadState* s, char d2)
{
    int result = 0;
    if (d2 == '1') {
        if (Vtx_ListCount(s->outline) >= 2) {
            if (s->def) {
                // Equal caps need no change. With cap1 alone set the code is 1, as after G2, which
                // sets cap1 to 1 and cap2 to 0; with cap2 alone it is -1.
                const int code = s->cap1 == s->cap2 ? 0 : s->cap1 ? 1 : -1;
                const int32_t width = toInternal(s, s->size);
                pullEnds(s->outline, code, width);
                if (pointLine(s->outline)) {
                    // Its ends pulled together (it was as long as it is wide): the dot it draws.
                    const Vertex* p = Vtx_First(s->outline);
                    // The dot has the shape of the line's end: round with radius width / 2 when
                    // cap1 is set, otherwise a square of side width. A width of 0 leaves nothing
                    // to draw.
                    if (width > 0 && s->cap1)
                        Obj_AddCircleOnActive(s->w, definitionItems(s), s->clear, width / 2, p->x, p->y);
                    else if (width > 0)
                        Obj_AddRectLineOnActive(s->w, definitionItems(s), s->clear, width, width, p->x, p->y);
                    dropOutline(s);
                } else {
                    Obj_AddLineOnActive(s->w, definitionItems(s), s->clear, s->outline, width, s->cap1);
                }
            } else {
                Net* net = recordNet(s);
                const DrawAttr attr = layerAttr(s);
                if (!Item_CreateLine(s->w, objectList(s, net), s->outline, &attr, net, 1))
                    result = Ipc350_RecordError(s, 27, s->r->record);
            }
            s->outline = nullptr; // taken over
        }
    } else if (d2 == '4' || d2 == '5') {
        // Below three points there is no area; such an outline falls through to dropOutline.
        if (Vtx_ListCount(s->outline) >= 3) {
            PolyEng_CloseVertexList(s->outline);
            if (s->def) {
                Obj_AddPolygonOnActive(s->w, definitionItems(s), s->clear, s->outline);
            } else {
                Net* net = recordNet(s);
                DrawAttr attr = layerAttr(s);
                Item* polygon = Item_CreatePolygon(s->w, objectList(s, net), s->outline, &attr, 0, kPolyPlain, net, 1);
                if (!polygon)
                    result = Ipc350_RecordError(s, 27, s->r->record);
                // Cleaned as the design file cleans a polygon it opens (and as the Gerber import
                // does): a collinear vertex kept here was gone after the design was saved and opened.
                PolyShape_CleanItem(s->w, polygon);
            }
            s->outline = nullptr;
        }
    } else if (d2 == '7' || d2 == '8') {
        // Inside a definition a mill path is left out, and its points are freed below.
        if (!s->def)
            result = millPath(s);
    }
    dropOutline(s);
    return result;
}

int conductorRecord(Ipc350ReadState* s)
{
    const char d2 = s->code[1];
    // A line, outline or arc drawn on no layer would be saved as an item the design file puts
    // on a layer when it opens it (mill paths take a layer of their own).
    if (!s->def && !s->layer && d2 != '7' && d2 != '8')
        return Ipc350_RecordError(s, 31, s->r->record);
    if (d2 == '1' || d2 == '4' || d2 == '7') {
        Pair p[3];
        appendPoints(s, p, pairs(s, s->r->record, p, 3));
        // A polygon that its own record already closes takes no continuation. Lines and mill paths
        // take all of them, closed or not.
        if (d2 != '4' || !outlineClosed(s->outline))
            continuations(s, d2 == '4');
    } else if (d2 == '2' || d2 == '5' || d2 == '8') {
        if (const int r = arcRecord(s, d2))
            return r;
        // Code 12 has made its arc as a finished item, so there is no outline to end.
        if (d2 == '2')
            return 0;
    }
    return finishConductor(s, d2);
}

// --- Lands, repeats, texts -------------------------------------------------------------------

int landAt(Ipc350ReadState* s, Pair p)
{
    const char d2 = s->code[1];
    // Inside a definition only shapes 1 (circle), 2 (square) and 6 (another definition) leave
    // anything; the other shapes are passed over without an error. Layer, net and D-code play no
    // part here.
    if (s->def) {
        const int32_t size = toInternal(s, s->size);
        if (s->shape == 1)
            Obj_AddCircleOnActive(s->w, definitionItems(s), s->clear, size / 2, p.x, p.y);
        else if (s->shape == 2)
            Obj_AddRectLineOnActive(s->w, definitionItems(s), s->clear, size, size, p.x, p.y);
        else if (s->shape == 6)
            copyDefinition(s, p, 0.0);
        return 0;
    }
    if (d2 == '3')
        return drillHit(s, s->layer, s->drillTool, p);
    if (d2 == '1') {
        // A hole size of 0 makes the record an ordinary land, which is flashed with the current
        // D-code at the end.
        const int32_t diameter = toInternal(s, s->holeSize);
        if (diameter > 0) {
            // A hole on a copper layer is drilled; elsewhere it is flashed as a round land.
            if (s->layer && s->layer->number <= 2) {
                Layer* back = s->layer;
                const int r = drillHit(s, drillLayer(s), drillTool(s, diameter), p);
                s->layer = back;
                return r;
            }
            return flash(s, p, diameter <= kIpc350MaxSize
                                   ? Dcode_Define(Dcode_TableOf(s->w), 1, diameter, diameter, 0.0, nullptr, nullptr)
                                   : -1);
        }
    }
    // With radians the field holds hundredths: 157 is 1.57 radians, about 89.95 degrees. Otherwise
    // it holds whole degrees.
    const double degrees = s->radians ? s->rotation / 100.0 * 180.0 / kPi : s->rotation;
    return flash(s, p, rotatedIndex(s, degrees));
}

// Each pair in the record is a land of its own, up to three by format; the first error ends the
// loop and the read.
int landRecord(Ipc350ReadState* s)
{
    Pair p[3];
    const int n = pairs(s, s->r->record, p, 3);
    for (int i = 0; i < n; ++i)
        if (const int r = landAt(s, p[i]))
            return r;
    return 0;
}

int repeatRecord(Ipc350ReadState* s)
{
    int64_t raw[3][2];
    int n = rawPairs(s, s->r->record, raw, 3);
    n = thirdPair(s, n, raw[2]);
    if (n < 1)
        return 0;
    const Pair origin = point(s, raw[0]);
    // One copy of the current aperture or definition: items inside an open definition, a flash
    // otherwise. Both kinds of repeat below go through it.
    auto place = [s](Pair p, double degrees) {
        if (s->def) {
            copyDefinition(s, p, degrees);
            return 0;
        }
        return flash(s, p, rotatedIndex(s, degrees));
    };
    if (s->code[1] == '1') {
        // A single pair places one copy. Two pairs give a step but no counts, so nothing is
        // placed.
        if (n == 1)
            return place(origin, 0.0);
        if (n < 3)
            return 0;
        // Counts are written in ten-thousandths: 30000 and 20000 mean 3 columns and 2 rows, six
        // copies in all, laid row by row from the origin. A count below 10000 becomes 0 and places
        // nothing.
        const int64_t columns = raw[2][0] / 10000, rows = raw[2][1] / 10000;
        if (columns * rows > kIpc350RepeatLimit || columns < 0 || rows < 0)
            return Ipc350_RecordError(s, 22, s->r->record);
        const Pair step = {toInternal(s, clampInt(static_cast<double>(raw[1][0]))),
                           toInternal(s, clampInt(static_cast<double>(raw[1][1])))};
        // Positions are worked out in double and clamped, because column times step can leave the
        // int32_t range.
        for (int64_t row = 0; row < rows; ++row)
            for (int64_t col = 0; col < columns; ++col)
                if (const int r = place({clampInt(origin.x + col * static_cast<double>(step.x)),
                                         clampInt(origin.y + row * static_cast<double>(step.y))},
                                        0.0))
                    return r;
        return 0;
    }
    if (n < 3)
        return 0;
    // The polar repeat keeps the origin and changes only the angle. The second pair holds the
    // first angle, the third the increment and the count: 0, then 900000 and 40000, give four
    // copies at 0, 90, 180 and 270 degrees.
    const int64_t count = raw[2][1] / 10000;
    if (count > kIpc350RepeatLimit || count < 0)
        return Ipc350_RecordError(s, 22, s->r->record);
    for (int64_t k = 0; k < count; ++k)
        if (const int r = place(origin, raw[1][0] / 10000.0 + k * (raw[2][0] / 10000.0)))
            return r;
    return 0;
}

std::string textLine(const char* rec)
{
    std::string t(rec + 3, 69); // columns 4-72
    // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased and the result is empty.
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

int textRecord(Ipc350ReadState* s)
{
    int64_t raw[3][2];
    const int n = rawPairs(s, s->r->record, raw, 3);
    // A text needs exactly two pairs: its position, then its length and angle.
    if (n != 2)
        return Ipc350_RecordError(s, 21, s->r->record);
    const Pair pos = point(s, raw[0]);
    const int32_t length = toInternal(s, scaled(s, raw[1][0]));
    double angle = s->textAngle;
    // G8 and G9 take the angle from the second pair in hundredths of a degree, so 4500 is 45;
    // other codes use the quarter turn that gField kept.
    if (s->gcode == 8 || s->gcode == 9)
        angle = raw[1][1] * 0.01;
    const int32_t h = toInternal(s, s->textHeight);
    // The start lies half the text height from the position, at right angles to the text, and the
    // end lies the length further along it. With position (0,0), height 100, length 400 and angle
    // 0 they are (0,50) and (400,50).
    const GeomPoint start = Geom_RotatePointAbout(pos.x, pos.y, pos.x, clampInt(pos.y + h / 2), angle);
    const GeomPoint end = Geom_RotatePointAbout(start.x, start.y, clampInt(start.x + static_cast<double>(length)),
                                                start.y, angle);
    TextStyle style = s->w->settings->textStyle;
    // The style is a copy of the settings' entry, so its links to that list's neighbours are
    // cleared.
    style.prev = style.next = nullptr;
    style.height = h;
    style.rotation = angle;
    style.justification = static_cast<uint16_t>(style.justification | kTextJustFit);
    style.flags = static_cast<uint8_t>(s->textMirror ? style.flags | kTextMirrored : style.flags & ~kTextMirrored);
    const DrawAttr attr = layerAttr(s);
    while (Ipc350_NextIsContinuation(s->r) && Ipc350_ReadRecord(s->r)) {
        // Each continuation that is not blank makes a text item. Blank ones are still consumed, or
        // the main loop would meet them as feature records.
        const std::string line = textLine(s->r->record);
        if (line.empty() || s->def)
            continue;
        if (!s->layer)
            return Ipc350_RecordError(s, 31, s->r->record);
        if (!Item_CreateText(s->w, Dsn_Items(s->w), line.c_str(), start.x, start.y, end.x, end.y, &style, &attr,
                             nullptr, 1))
            return Ipc350_RecordError(s, 27, s->r->record);
    }
    return 0;
}

// --- Fields ----------------------------------------------------------------------------------

void gField(Ipc350ReadState* s, char d1)
{
    const char* rec = s->r->record;
    // Without a G field the shape and caps of the earlier records stay in force.
    if (!wordBegins(rec, 26, 'G'))
        return;
    const int code = static_cast<int>(decimalOr(rec, 27, 1, 1));
    s->gcode = code;
    if (d1 == '4') {
        s->shape = 6;
        return;
    }
    if (d1 == '5') {
        s->shape = 1;
        // For texts, G0 to G3 are quarter turns and G4 to G7 the same turns mirrored, so G6 is 180
        // degrees mirrored. G8 and G9 leave the angle to textRecord, and G9 mirrors as well.
        static constexpr double kAngles[] = {0, 90, 180, 270, 0, 90, 180, 270};
        if (code < 8)
            s->textAngle = kAngles[code];
        s->textMirror = (code >= 4 && code <= 7) || code == 9;
        return;
    }
    switch (code) {
    case 0: s->shape = 1; s->cap1 = 1; s->cap2 = 1; break;
    case 1: s->shape = 2; s->cap2 = 1; break;
    case 2: s->shape = 1; s->cap1 = 1; s->cap2 = 0; break;
    case 3: s->shape = 2; s->cap1 = 0; s->cap2 = 0; break;
    case 4: s->shape = 6; s->cap1 = 1; break;
    // Digits 5 to 9 are taken directly as the shape number; the caps stay as they were.
    default: s->shape = code; break;
    }
}

void readFields(Ipc350ReadState* s)
{
    const char* rec = s->r->record;
    const char d1 = s->code[0], d2 = s->code[1];
    if (wordBegins(rec, 4, 'D')) {
        // The size is replaced only when a D field is present; a D without digits sets it to 0.
        // Outlines (14, 15) and mill paths (17, 18) get the fixed size 10 in place of the one
        // written.
        s->size = scaled(s, decimalOr(rec, 5, 4, 0));
        if ((d1 == '1' && (d2 == '7' || d2 == '8' || d2 == '4' || d2 == '5')))
            s->size = 10;
        if (rec[26] == '4' && d1 != '5')
            s->size = 0;
    }
    // Must be set before selectLayer, since drillLayer chooses between plated and unplated by it.
    s->plating = rec[24];
    if (wordBegins(rec, 9, 'L'))
        selectLayer(s, static_cast<int32_t>(decimalOr(rec, 10, 2, 0)), d1, d2);
    // The net does not carry over: each record sets it anew, and a blank field or "NULL" means no
    // net.
    const std::string net = fieldText(rec, 13, 18);
    s->net = net == "NULL" ? std::string() : net;
    if (d1 == '5' && wordBegins(rec, 19, 'H'))
        s->textHeight = scaled(s, decimalOr(rec, 20, 4, 0));
    // The same columns hold the text height in text records and the hole size in codes 31 and 33.
    // A blank field gives 0, so a hole does not carry over from the record before.
    if (d1 == '3' && (d2 == '3' || d2 == '1'))
        s->holeSize = scaled(s, decimalOr(rec, 20, 4, 0));
    s->rotation = static_cast<int32_t>(decimalOr(rec, 21, 3, 0));
    s->gcode = -1;
    if (d1 != '5' || wordBegins(rec, 26, 'G'))
        gField(s, d1);
}

} // namespace

// Does nothing unless a definition is open and points are pending. The IMAGE parameter calls it
// before it changes the polarity, so such points are drawn with the old s->clear.
void Ipc350_FinishDefinitionOutline(Ipc350ReadState* s)
{
    if (s->def && s->outline)
        finishConductor(s, s->code[1]);
}

int Ipc350_FeatureRecord(Ipc350ReadState* s)
{
    const char* rec = s->r->record;
    // 299 closes the open definition. It returns before the code is merged, so the kept code is
    // still that of the last feature.
    if (std::strncmp(rec, "299", 3) == 0) {
        dropOutline(s);
        s->def = nullptr;
        return 0;
    }
    // A 0 in the code means unchanged: after 111, a record that begins with 002 is handled as 112.
    for (int i = 0; i < 3; ++i)
        if (rec[i] != '0')
            s->code[i] = rec[i];
    const char d1 = s->code[0], d2 = s->code[1];
    readFields(s);
    if (d1 == '3' && d2 == '3') {
        // A drill of a negative size would be saved as a tool the design file refuses to open.
        if (s->holeSize < 0)
            return Ipc350_RecordError(s, 32, rec);
        // Drills use a tool instead of a D-code, so no aperture is defined for them; the next
        // record that flashes or draws compares its shape and size with the last defined ones
        // again.
        s->shape = 4;
        s->size = s->holeSize;
        s->drillTool = drillTool(s, toInternal(s, s->holeSize));
    } else if (d1 != '2' && d1 <= '5' && (s->size != s->apSize || s->shape != s->apShape || s->shape == 6)) {
        if (const int r = defineAperture(s))
            return r;
    }
    switch (d1) {
    case '1':
        return conductorRecord(s);
    case '2': {
        const std::string name = fieldText(rec, 4, 8);
        // A definition needs a name: without one the design file could not name it again.
        if (name.empty())
            return Ipc350_RecordError(s, 28, rec);
        CapDefList* defs = Obj_DesignCapDefs(s->w, 0);
        // A name that is already known reopens its definition, and the records that follow add to
        // it.
        s->def = Obj_FindCapDef(defs, name.c_str());
        if (!s->def)
            s->def = Obj_AddCapDef(defs, name.c_str());
        return s->def ? 0 : Ipc350_RecordError(s, 27, rec);
    }
    case '3':
        return landRecord(s);
    case '4':
        return repeatRecord(s);
    case '5':
        // Texts inside a definition are passed over without an error.
        return s->def ? 0 : textRecord(s);
    default:
        return 0;
    }
}
