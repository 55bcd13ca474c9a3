// The contour and block description writer (see ctr_write.h).
#include "gerber/ctr_write.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_write_contour.h"
#include "gerber/gbr_write_out.h"
#include "gerber/internal/gbr_layer_data.h"
#include "library/text_layout.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_replace.h"

namespace {

constexpr int kMsgGerberOutput = 413;

// Slots and offset together keep symbol numbers at four digits or fewer: aperture 0 is written as
// A10 and aperture 9989 as A9999. The offset leaves the low numbers to this writer's own symbols:
// A2, a3, A4, A5, A7 and A8.
constexpr int32_t kApertureSlots = 9990;
constexpr int32_t kSymbolOffset = 10;
constexpr int kLineLimit = 60;
// These stand in currentSymbol when something other than an aperture is selected. Being negative,
// they match no slot index, so the next select of an aperture writes its symbol again.
constexpr int32_t kNoSymbol = -11, kDonutSymbol = -7, kContour = -9;
constexpr int kNoMemory = 2;
constexpr double kAngleTolerance = 0.001;
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kBackgroundMargin = 2540000; // 100 mil around the data on each side

// Once c->error is set, further output is dropped, so callers may chain several emits without
// testing between them, and a failed write is reported only once. lineLength counts the bytes
// since the last newLine.
void emit(CtrWriter* c, const std::string& text)
{
    if (c->error)
        return;
    if (std::fwrite(text.data(), 1, text.size(), c->file) != text.size()) {
        Msg_ReportMessage(kSevError, kMsgGerberOutput, 236);
        c->error = 1;
        return;
    }
    c->lineLength += static_cast<int32_t>(text.size());
}

void newLine(CtrWriter* c)
{
    emit(c, "\n");
    // The reset must follow the emit, which has just counted the newline itself as one character.
    c->lineLength = 0;
}

std::string length(const CtrWriter* c, int32_t v) { return Units_FormatValueTrimmed(v, c->unit, c->precision).text; }

// Writes a coordinate pair, leaving out a value that equals the previous one; the comma stays so
// that x and y can be told apart. After (100,200), the point (100,300) gives only ",300" in output
// units, and a repeated point gives a lone ",". Setting pointState to 0 forces the next pair to be
// written in full.
void point(CtrWriter* c, GeomPoint p)
{
    p.x -= c->origin.x;
    p.y -= c->origin.y;
    if (c->pointState != 1) {
        emit(c, length(c, p.x) + "," + length(c, p.y));
        c->last = p;
        c->pointState = 1;
        return;
    }
    if (p.x != c->last.x)
        emit(c, length(c, p.x));
    emit(c, ",");
    if (p.y != c->last.y)
        emit(c, length(c, p.y));
    // The stored point already has the origin taken off, so whoever changes c->origin must also
    // reset pointState, or the next point would be compared across two origins.
    c->last = p;
}

void statement(CtrWriter* c, const char* letter, GeomPoint p)
{
    emit(c, letter);
    point(c, p);
    // The limit is tested after the statement is written, so a line breaks between statements and
    // may run past 60: 58 characters plus a statement of 12 gives a line of 70.
    if (c->lineLength > kLineLimit)
        newLine(c);
}

// The first vertex moves and the later ones draw, so each call starts a separate path. An empty
// list writes nothing.
void polyline(CtrWriter* c, const SList* vertices)
{
    bool first = true;
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        statement(c, first ? "M" : "D", Vtx_GetPoint(v));
        first = false;
    }
}

// The start goes out as an ordinary move and may be shortened, but the end and the centre are both
// written in full because pointState is cleared before each.
void arc(CtrWriter* c, GeomPoint s, GeomPoint e, GeomPoint centre)
{
    statement(c, "M", s);
    emit(c, "C");
    c->pointState = 0;
    point(c, e);
    emit(c, ",");
    c->pointState = 0;
    point(c, centre);
    // c->last now holds the centre, not the place where the arc ended, so the next point must not
    // be shortened against it.
    c->pointState = 0;
    if (c->lineLength > kLineLimit)
        newLine(c);
}

// Writes the symbol only when it changes, which makes currentSymbol a record of what the output
// has selected. Code that emits a symbol by another route must update it, or a later select could
// be skipped wrongly.
void select(CtrWriter* c, int32_t index)
{
    if (index == c->currentSymbol)
        return;
    c->currentSymbol = index;
    newLine(c);
    emit(c, "A" + std::to_string(index + kSymbolOffset) + " ");
    newLine(c);
}

void mark(CtrWriter* c, int32_t index)
{
    // The states in c->used are 0 for not needed, 2 for needed but not yet defined, and 1 for
    // defined. An index outside the table is ignored.
    if (index >= 0 && index < kApertureSlots && c->used[static_cast<size_t>(index)] == 0)
        c->used[static_cast<size_t>(index)] = 2;
}

bool onLayer(const Item* it, const Layer* layer) { return it->layer == layer; }

// Finds which apertures the layer needs and how far its data reaches. It walks the same four
// sources as layerObjects: design nodes, net flashes, design items and net items. A source added
// to one belongs in the other too, or symbols would be selected without a definition. With no data
// the box stays empty, with xmin above xmax, which callers test for.
void gatherUsed(CtrWriter* c, Workspace* w, const Layer* layer, Box* extents)
{
    std::fill(c->used.begin(), c->used.end(), 0);
    *extents = kGeomEmptyBox;
    auto grow = [extents](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        extents->xmin = std::min(extents->xmin, x0);
        extents->ymin = std::min(extents->ymin, y0);
        extents->xmax = std::max(extents->xmax, x1);
        extents->ymax = std::max(extents->ymax, y1);
    };
    const DcodeTable* table = Dcode_TableOf(w);
    auto flash = [&](int32_t x, int32_t y, int32_t aperture, int) {
        mark(c, aperture);
        const Aperture* a = Dcode_GetAperture(table, aperture);
        // A flash reaches half the aperture's size to either side; one whose aperture is not found
        // counts as a bare point.
        const int32_t hx = a ? a->GetSizeX() / 2 : 0, hy = a ? a->GetSizeY() / 2 : 0;
        grow(x - hx, y - hy, x + hx, y + hy);
    };
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        if (n->layer == layer && !n->deleted)
            flash(n->x, n->y, n->aperture, 0);
    Gbr_ForEachNetFlash(w, layer, flash);
    auto object = [&](const Item* it) {
        if (!onLayer(it, layer))
            return;
        mark(c, it->aperture);
        grow(it->box.xmin, it->box.ymin, it->box.xmax, it->box.ymax);
    };
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        object(it);
    Gbr_ForEachNetItem(w, object);
}

void definitions(CtrWriter* c, Workspace* w, int polarity)
{
    const DcodeTable* table = Dcode_TableOf(w);
    for (int32_t i = 0; i < kApertureSlots && !c->error; i++) {
        if (c->used[static_cast<size_t>(i)] != 2)
            continue;
        // Marked as defined, so a second pass over the same table would write nothing; gatherUsed
        // clears the marks for the next layer.
        c->used[static_cast<size_t>(i)] = 1;
        ContourBlock* block = nullptr;
        Ap_WriteContour(Dcode_GetAperture(table, i), &block);
        newLine(c);
        emit(c, "A" + std::to_string(i + kSymbolOffset) + "=" + Contour_Text(block));
        // The block can go now, since its text has been joined into the emitted string.
        Contour_Free(block);
        if (polarity == -1)
            emit(c, ",REVERSE ");
        if (c->lineLength > kLineLimit)
            newLine(c);
    }
}

// Needs contourWord, which Ctr_WriteLayer sets from the layer's polarity. The outline and then the
// outline of each void follow as separate paths under the one contour word.
void contour(CtrWriter* c, const Item* polygon)
{
    newLine(c);
    emit(c, c->contourWord);
    // The contour has replaced the selected aperture, so the next select must write its symbol
    // even if it is the one used before.
    c->currentSymbol = kContour;
    polyline(c, polygon->poly.outline);
    for (Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        polyline(c, v->poly.outline);
}

void circle(CtrWriter* c, Workspace* w, const Item* it, int polarity)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), it->aperture);
    const int32_t s = a ? a->GetSizeX() : 0, r = it->circle.radius;
    // The circle's line is centred on its radius: with radius 500 and an aperture 100 wide, the
    // outer diameter is 1100 and the inner 900.
    const int32_t outer = s + 2 * r, inner = 2 * r - s;
    // A5 is defined afresh for each new size. A run of equal circles in positive polarity shares
    // one definition, and any other symbol selected in between forces it to be written again, as
    // does the reset of currentSymbol at the start of a layer.
    if (polarity != 1 || outer != c->lastDonut[0] || inner != c->lastDonut[1] || c->currentSymbol != kDonutSymbol) {
        newLine(c);
        emit(c, "A5=D," + length(c, outer) + "," + length(c, inner));
        if (polarity == -1)
            emit(c, ",REVERSE ");
        c->lastDonut[0] = outer;
        c->lastDonut[1] = inner;
        c->currentSymbol = kDonutSymbol;
    }
    statement(c, "F", {it->circle.cx, it->circle.cy});
}

// A text as the strokes its font makes of it: lines and arcs with the text's aperture, filled
// outlines as contours with their holes.
void text(CtrWriter* c, Workspace* w, const Item* it)
{
    DrawAttr attr {};
    Item_GetDrawAttr(it, &attr);
    // The strokes belong to this function and are released below, also when an error ends the loop
    // early.
    SList* strokes = TextLayout_ItemToStrokes(w, &attr, it, nullptr, nullptr, kTextAdvance);
    if (!strokes) {
        // Setting the error silences the rest of the output and carries 2 back through the
        // writer's result, apart from 1 for a failed write and 3 for a file that cannot be made.
        c->error = kNoMemory;
        return;
    }
    for (const Item* s = Item_First(strokes); s && !c->error; s = s->next) {
        switch (s->kind & kItemKindMask) {
        case kItemLine:
            select(c, it->aperture);
            polyline(c, s->line.vertices);
            break;
        case kItemArc:
            select(c, it->aperture);
            arc(c, {s->arc.sx, s->arc.sy}, {s->arc.ex, s->arc.ey}, {s->arc.cx, s->arc.cy});
            break;
        case kItemPolygon: contour(c, s); break;
        default: break;
        }
    }
    TextLayout_FreeStrokes(w, strokes);
}

void item(CtrWriter* c, Workspace* w, const Item* it, int polarity)
{
    switch (it->kind & kItemKindMask) {
    case kItemLine:
        if (it->width < 0 || it->width == 0) {
            select(c, it->aperture);
            polyline(c, it->line.vertices);
        }
        break;
    case kItemRect: {
        const Box& b = it->rect.rect;
        select(c, it->aperture);
        // The outline returns to its first corner to close. From (0,0) to (100,50), starting with
        // a full pair, the five statements read M0,0 D100, D,50 D0, D,0 in output units, without
        // the spaces.
        statement(c, "M", {b.xmin, b.ymin});
        statement(c, "D", {b.xmax, b.ymin});
        statement(c, "D", {b.xmax, b.ymax});
        statement(c, "D", {b.xmin, b.ymax});
        statement(c, "D", {b.xmin, b.ymin});
        break;
    }
    case kItemCircle: circle(c, w, it, polarity); break;
    case kItemArc:
        select(c, it->aperture);
        arc(c, {it->arc.sx, it->arc.sy}, {it->arc.ex, it->arc.ey}, {it->arc.cx, it->arc.cy});
        break;
    case kItemPolygon:
        if (it->poly.polyType == kPolyPlain) {
            contour(c, it);
        } else if (it->poly.polyType == kPolyFilled) {
            // A filled polygon is drawn by its fill lines and then its node flashes, each with its
            // own aperture and not the polygon's.
            for (Item* f = Item_First(it->poly.fills); f; f = f->next) {
                select(c, f->aperture);
                polyline(c, f->line.vertices);
            }
            for (NetNode* n = static_cast<NetNode*>(it->poly.nodes ? it->poly.nodes->head : nullptr); n; n = n->next) {
                select(c, n->aperture);
                statement(c, "F", {n->x, n->y});
            }
        }
        break;
    case kItemText: text(c, w, it); break;
    default: break;
    }
}

} // namespace

// Must come before any other call on the writer, since it sizes the used table that mark and
// definitions index. A precision setting of zero or less falls back to 1000.
int Ctr_Begin(CtrWriter* c, Workspace* w, FILE* file)
{
    *c = CtrWriter{};
    c->file = file;
    c->used.assign(kApertureSlots, 0);
    if (w && w->settings) {
        c->unit = w->settings->unit == 1 ? 1 : 0;
        c->precision = w->settings->precision > 0 ? w->settings->precision : 1000;
    }
    return 0;
}

namespace {

Box imagesExtents(Workspace* w, const Box& board);

// The comment lines naming the output (a layer or a composite stamp), the unit and the extents.
void header(CtrWriter* c, Workspace* w, const std::string& stamp, Box b)
{
    const char* design = w && w->fileNames[0][0] ? w->fileNames[0] : "(Untitled)";
    for (const std::string& line : {std::string(), std::string("Trazel contour output"),
                                    std::string("Database: ") + design, stamp, std::string()}) {
        emit(c, ";   " + line);
        newLine(c);
    }
    emit(c, c->unit == 1 ? "U=MM" : "U=MIL");
    newLine(c);
    // A layer or composite without data has an empty box, whose limits are out of order; zeros are
    // written in their place.
    if (b.xmin > b.xmax)
        b = Box{0, 0, 0, 0};
    // The line is left open because the parts that can follow begin with newLine.
    emit(c, "X" + length(c, b.xmin) + "," + length(c, b.xmax) + " Y" + length(c, b.ymin) + "," + length(c, b.ymax));
}

// The union of the extents of the composite's layers.
Box compositeExtents(CtrWriter* c, Workspace* w, const Composite* composite)
{
    Box all = kGeomEmptyBox;
    for (const CompositeEntry* e = composite->first; e; e = e->next) {
        if (!e->layer)
            continue;
        Box b;
        // Only the box matters here. The used table is overwritten for each layer in turn, and
        // Ctr_WriteLayer gathers it again before it writes definitions.
        gatherUsed(c, w, e->layer, &b);
        all.xmin = std::min(all.xmin, b.xmin);
        all.ymin = std::min(all.ymin, b.ymin);
        all.xmax = std::max(all.xmax, b.xmax);
        all.ymax = std::max(all.ymax, b.ymax);
    }
    return all;
}

} // namespace

int Ctr_WriteLayerHeader(CtrWriter* c, Workspace* w, Layer* layer, int images)
{
    Box b;
    gatherUsed(c, w, layer, &b);
    if (images)
        b = imagesExtents(w, b);
    // Layer numbers count from zero inside the program and from one in the output, so number 0
    // reads "Layer 1".
    header(c, w, "Layer " + std::to_string(Layer_GetNumber(layer) + 1) + ": " + Layer_GetName(layer), b);
    return c->error;
}

int Ctr_WriteFileHeader(CtrWriter* c, Workspace* w, const Composite* composite)
{
    const Box b = compositeExtents(c, w, composite);
    const char* name = Cmpst_GetName(composite);
    header(c, w, std::string("Composite: ") + (name ? name : ""), b);
    const int invert = (composite->flags & kCmpstInverted) ? -1 : 1;
    // Inverting the composite flips the sign of its background, and the rectangle is drawn only if
    // the result is dark. Without data there is no box to draw it around.
    if (composite->background * invert == kCmpstDark && b.xmin <= b.xmax)
        Ctr_WriteBackground(c, b);
    return c->error;
}

int Ctr_WriteBackground(CtrWriter* c, const Box& b)
{
    newLine(c);
    // The sums are made in 64 bits before narrowing: a box from -1500000000 to 1500000000 is
    // 3000000000 wide, more than 32 bits can hold.
    emit(c, "A4=R," + length(c, Geom_Narrow(int64_t{b.xmax} - b.xmin + kBackgroundMargin)) + "," +
                length(c, Geom_Narrow(int64_t{b.ymax} - b.ymin + kBackgroundMargin)));
    c->pointState = 0;
    statement(c, "F", {Geom_Narrow((int64_t{b.xmin} + b.xmax) / 2), Geom_Narrow((int64_t{b.ymin} + b.ymax) / 2)});
    // A4 is now the selected symbol, so the next aperture has to be selected explicitly.
    c->currentSymbol = kNoSymbol;
    newLine(c);
    return c->error;
}

namespace {

// Carries the typed writer through the untyped context pointer of Os_ReplaceFileStream and brings
// its result back, which the bool returned by writeJob could not.
template <class Write>
struct FileJob {
    Workspace* w;
    Write* write;
    int result;
};

template <class Write>
bool writeJob(FILE* file, void* context)
{
    auto* job = static_cast<FileJob<Write>*>(context);
    CtrWriter c;
    Ctr_Begin(&c, job->w, file);
    job->result = (*job->write)(&c);
    Ctr_End(&c);
    return job->result == 0;
}

// Runs the writer into a file that replaces the path once complete, so that a failure leaves the
// previous file as it was: 3 (reported with the path) when the file cannot be made or put in
// place, else the writer's answer (a failed write reported by the writer).
template <class Write>
int writeFile(Workspace* w, const char* path, Write write)
{
    if (!path || !path[0])
        return 3;
    FileJob<Write> job{w, &write, 0};
    if (Os_ReplaceFileStream(path, writeJob<Write>, &job))
        return 0;
    // A nonzero result means that the writer itself failed. If it is still 0, the trouble lay in
    // making or placing the file, and that is what gets reported with the path.
    if (job.result)
        return job.result;
    Gbr_FileError(path);
    return 3;
}

// Each layer of the composite that names one, in stack order, in its drawing polarity.
int writeComposite(CtrWriter* c, Workspace* w, const Composite* composite)
{
    const int invert = (composite->flags & kCmpstInverted) ? -1 : 1;
    const int mirror = (composite->flags & kCmpstMirrored) ? 1 : 0;
    int r = Ctr_WriteFileHeader(c, w, composite);
    for (const CompositeEntry* e = composite->first; e && !r; e = e->next) {
        // Two reversals cancel: in an inverted composite invert is -1, so a clear entry is drawn
        // with polarity 1 and the others with -1. The loop stops at the first layer that fails.
        if (e->layer)
            r = Ctr_WriteLayer(c, w, e->layer, e->polarity == kCmpstClear ? -invert : invert, mirror);
    }
    return r;
}

} // namespace

int Ctr_ExportComposite(Workspace* w, const Composite* composite, const char* path)
{
    if (!composite)
        return 3;
    return writeFile(w, path, [&](CtrWriter* c) { return writeComposite(c, w, composite); });
}

namespace {

// The layer's flashes and objects.
void layerObjects(CtrWriter* c, Workspace* w, const Layer* layer, int polarity)
{
    // After a net extraction the copper lives in nets: their flashes, vias and objects too.
    auto flash = [&](int32_t x, int32_t y, int32_t aperture, int) {
        // The net walkers take callbacks that return nothing and so cannot be told to stop; after
        // an error the remaining calls simply do no work.
        if (c->error)
            return;
        select(c, aperture);
        statement(c, "F", {x, y});
    };
    for (NetNode* n = Node_First(Node_DesignList(w)); n && !c->error; n = Node_Next(n))
        if (n->layer == layer && !n->deleted)
            flash(n->x, n->y, n->aperture, 0);
    Gbr_ForEachNetFlash(w, layer, flash);
    auto object = [&](const Item* it) {
        if (!c->error && onLayer(it, layer))
            item(c, w, it, polarity);
    };
    for (Item* it = Item_First(Dsn_Items(w)); it && !c->error; it = it->next)
        object(it);
    Gbr_ForEachNetItem(w, object);
}

// The extents of the board's box placed by every image: turned about the board origin by the
// image's angle and moved to its location.
Box imagesExtents(Workspace* w, const Box& board)
{
    const PanelContext* panel = Pnl_Of(w);
    const DesignData* d = Dsn_Of(w);
    const GeomPoint origin = d ? GeomPoint {d->originX, d->originY} : GeomPoint {0, 0};
    Box all = kGeomEmptyBox;
    // An empty board box skips the loop and stays empty, as does a panel without images.
    for (const PanelImage* image = Pnl_GetFirstImage(panel); image && board.xmin <= board.xmax; image = image->next) {
        const double a = image->angle * kPi / 180.0;
        for (GeomPoint p : {GeomPoint {board.xmin, board.ymin}, GeomPoint {board.xmax, board.ymin},
                            GeomPoint {board.xmax, board.ymax}, GeomPoint {board.xmin, board.ymax}}) {
            const double x = p.x - origin.x, y = p.y - origin.y;
            // A corner 100 to the right of the origin, in an image at (1000,1000) turned by 90
            // degrees, lands at (1000,1100). All four corners are needed because turning can make
            // any of them the outermost.
            const int32_t px = Geom_Narrow(std::llround(image->x + x * std::cos(a) - y * std::sin(a)));
            const int32_t py = Geom_Narrow(std::llround(image->y + x * std::sin(a) + y * std::cos(a)));
            all.xmin = std::min(all.xmin, px);
            all.xmax = std::max(all.xmax, px);
            all.ymin = std::min(all.ymin, py);
            all.ymax = std::max(all.ymax, py);
        }
    }
    return all;
}

// The step-and-repeat form: the layer's objects once as block 2, relative to the design's origin,
// then block 2 flashed at every image of the panel, turned by the image's angle.
void stepAndRepeat(CtrWriter* c, Workspace* w, const Layer* layer, int polarity)
{
    const DesignData* d = Dsn_Of(w);
    c->currentSymbol = kNoSymbol;
    c->pointState = 0;
    // Points inside the block are written relative to the design's origin, so that flashing the
    // block at an image's location puts that origin there.
    if (d)
        c->origin = GeomPoint {d->originX, d->originY};
    newLine(c); // where the panel's own data would end
    emit(c, "A2=Block,(");
    layerObjects(c, w, layer, polarity);
    emit(c, ")");
    // Image locations are absolute, so the origin must be cleared before they are written, and
    // pointState with it.
    c->origin = GeomPoint {0, 0};
    c->pointState = 0;
    for (const PanelImage* image = Pnl_GetFirstImage(Pnl_Of(w)); image && !c->error; image = image->next) {
        newLine(c);
        emit(c, "A7=B,A2");
        // An angle within the tolerance of 0 or 360 counts as unturned and gets no R.
        if (std::fabs(image->angle) > kAngleTolerance && std::fabs(image->angle - 360.0) > kAngleTolerance) {
            char turn[32];
            std::snprintf(turn, sizeof turn, "%.1f", image->angle);
            *std::strchr(turn, '.') = '\0'; // one decimal, then cut at the point: 89.96 is 90
            emit(c, std::string(",R=") + turn + " ");
        }
        statement(c, "F", {image->x, image->y});
    }
}

} // namespace

// Writes one layer in a fixed order: gather the apertures, define them, then draw, since a symbol
// is defined before it is selected. The state left by the previous layer is reset first, so layers
// can follow one another in the same file.
int Ctr_WriteLayer(CtrWriter* c, Workspace* w, Layer* layer, int polarity, int mirror, int images)
{
    if (c->precision < 1000)
        c->precision *= 10;
    c->pointState = 0;
    c->currentSymbol = kNoSymbol;
    c->contourWord = polarity == 1 ? "a3=contour " : "a3=contour,reverse ";
    c->reverseContourWord = polarity == 1 ? "a3=contour,reverse " : "a3=contour ";
    if (mirror) {
        newLine(c);
        // The block opens before the definitions, so these and the layer's objects all lie inside
        // it until it is closed below.
        emit(c, "A8=Block,(");
    }
    Box b;
    gatherUsed(c, w, layer, &b);
    if (images)
        b = imagesExtents(w, b);
    definitions(c, w, polarity);
    if (images)
        stepAndRepeat(c, w, layer, polarity);
    else
        layerObjects(c, w, layer, polarity);
    if (mirror) {
        emit(c, "),M=X  ");
        c->pointState = 0;
        // Mirroring turns x into -x, and this offset brings the data back over its own extents:
        // with x from 100 to 500 the offset is 600, so 100 goes to 500 and 500 to 100.
        statement(c, "F", {b.xmin + b.xmax, 0});
    }
    newLine(c);
    return c->error;
}

// The file is left open for whoever supplied it. With the table emptied, the writer needs
// Ctr_Begin again before further use, because mark checks against kApertureSlots and not the
// table's size.
void Ctr_End(CtrWriter* c) { c->used.clear(); }

int Ctr_ExportLayer(Workspace* w, Layer* layer, const char* path, int images)
{
    return writeFile(w, path, [&](CtrWriter* c) {
        int r = Ctr_WriteLayerHeader(c, w, layer, images);
        // A header that fails ends the job with its own code; otherwise the layer is written in
        // the polarity and mirroring stored with it.
        return r ? r
                 : Ctr_WriteLayer(c, w, layer, layer && layer->negative ? -1 : 1, layer && layer->mirrored, images);
    });
}
