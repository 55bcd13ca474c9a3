/*
 * Turns a design into the text of a DXF drawing, appended group by group to the writer's output
 * string. A group is a code line followed by a value line; small functions build entities from
 * groups, and larger ones build strokes, flashes, arcs, texts and polygons from those entities.
 * The whole-file function resets the writer, then writes header, tables, blocks and entities in
 * that order, because entities refer by name to the layers, styles and aperture blocks defined
 * before them. The writer record carries the shared state: the output, the style names, the last
 * layer name, and the progress count with its cancelled mark. The shape functions can also be
 * reached through the model's service table once they are registered there.
 */
#include "translators/dxf/dxf_write.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "apertures/ap_plain.h"
#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_meter.h"
#include "library/text_layout.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/geom_arc.h"
#include "model/geom_trapezoid.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/poly_params.h"
#include "model/text_style.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "translators/dxf/dxf_nc.h"
#include "translators/dxf/dxf_convert.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

constexpr double kDegPerRad = 57.29577951308232;
// Without settings, arcs flatter than this many degrees of their circle go out as straight segments.
constexpr double kArcApproxDegrees = 10.0;
// Indexed by the low four bits of a layer's colour, so the table needs all sixteen entries.
constexpr int kColours[16] = {7, 7, 2, 6, 1, 4, 3, 5, 10, 14, 9, 12, 11, 13, 8, 15};

// A negative index means "no aperture" and gives null, so callers must allow for a null result.
const Aperture* apertureOf(const DxfWriter* d, int32_t index)
{
    return index >= 0 ? Dcode_GetAperture(Dcode_TableOf(d->workspace), index) : nullptr;
}

// Raises a negative width to 0 when there is no aperture. With an aperture the width passes
// through unchanged, and DxfOut_Rect still compares it with 0 to choose how a rectangle is drawn.
int32_t widthOf(const DxfWriter* d, const DxfOutAttr& a)
{
    (void)d;
    return a.aperture < 0 && a.width < 0 ? 0 : a.width;
}

// An aperture counts as a stroke even when the width is 0. The answer decides between a plain
// CIRCLE or ARC entity and a polyline that can carry a width.
bool hasStroke(const DxfOutAttr& a) { return a.aperture >= 0 || a.width > 0; }

// A progress step; false once the user cancelled.
bool step(DxfWriter* d)
{
    ++d->done;
    // The cancelled mark stays set: later calls return false without asking the meter again. With
    // no meter the step is just counted.
    if (!d->meter || d->cancelled)
        return !d->cancelled;
    // Limits the meter to about a hundred updates. With a total of 2500 it is called once per 25
    // steps; with a total below 200 it is called on every step.
    if (++d->sinceUpdate >= std::max<int64_t>(1, d->total / 100)) {
        d->sinceUpdate = 0;
        // The percentage stops at 99 because the count can pass the total: aperture 0 gets a block
        // even when it is unused, and DxfOut_CountObjects does not count it then. The inner
        // maximum keeps a total of 0 from dividing by zero.
        if (!Meter_Update(nullptr, static_cast<int>(std::min<int64_t>(99, d->done * 100 / std::max<int64_t>(1, d->total)))))
            d->cancelled = true;
    }
    return !d->cancelled;
}

// Leaves the vertex open: width or bulge groups written straight after it belong to this vertex,
// until the next group 0 starts another entity.
void vertexGroups(DxfWriter* d, const Layer* layer, GeomPoint p)
{
    DxfOut_Group(d, 0, "VERTEX");
    DxfOut_Layer(d, layer);
    DxfOut_Point(d, 10, p.x, p.y);
}

// Opens a POLYLINE whose vertices must follow, ended by SEQEND; group 66 announces them. The
// caller writes both. The widths in 40 and 41 are the defaults for vertices without their own, and
// are left out for a width of 0.
void polylineHead(DxfWriter* d, const Layer* layer, int32_t w, bool closed)
{
    DxfOut_Group(d, 0, "POLYLINE");
    DxfOut_Layer(d, layer);
    DxfOut_GroupInt(d, 66, 1);
    DxfOut_Point(d, 10, 0, 0);
    if (closed)
        DxfOut_GroupInt(d, 70, 1);
    if (w > 0) {
        DxfOut_GroupLength(d, 40, w);
        DxfOut_GroupLength(d, 41, w);
    }
}

} // namespace

bool DxfOut_Step(DxfWriter* d) { return step(d); }

// The writer hangs in a slot of the workspace, so code that holds just the workspace can reach the
// export in progress. A null workspace gives null.
DxfWriter* DxfOut_WriterOf(Workspace* w)
{
    return w ? WsRecord<DxfWriter>(w, kWsSlotDxfExport) : nullptr;
}

// Everything in the output passes through here, which keeps code and value lines in pairs. A null
// text still writes an empty value line, since a missing line would shift the meaning of all that
// follows.
void DxfOut_Group(DxfWriter* d, int code, const char* text)
{
    // The code right-aligned in three columns, as "%3d" puts it, without a formatted print for
    // every group of the file.
    char digits[16];
    // to_chars adds no terminating zero, so the digit count is kept and used for both padding and
    // copying. Code 0 goes out as two spaces and "0"; code 10 gets one space.
    const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
    d->out.append(n < 3 ? 3 - n : 0, ' ');
    d->out.append(digits, n);
    d->out += '\n';
    d->out += text ? text : "";
    d->out += '\n';
}

void DxfOut_GroupInt(DxfWriter* d, int code, int32_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    DxfOut_Group(d, code, buf);
}

// Gives a whole number a decimal point and zeros, so that it reads as a real. The precision is a
// power of ten, with one zero per factor of ten: "12" with 1000 becomes "12.000", and with 1 it
// becomes "12.". Text that already has a point is returned as it is, so "12.5" is not filled up to
// three decimals.
std::string DxfOut_PadDecimals(const std::string& text, int32_t precision)
{
    if (text.find('.') != std::string::npos)
        return text;
    std::string s = text + ".";
    for (int32_t p = precision; p > 1; p /= 10)
        s += '0';
    return s;
}

// For values in design units: they are converted to the writer's output unit. Plain factors,
// bulges and angles go through DxfOut_GroupReal, which applies the precision but no unit.
void DxfOut_GroupLength(DxfWriter* d, int code, int32_t length)
{
    DxfOut_Group(d, code, DxfOut_PadDecimals(Units_FormatValueTrimmed(length, d->unit, d->precision).text, d->precision).c_str());
}

void DxfOut_GroupReal(DxfWriter* d, int code, float value)
{
    DxfOut_Group(d, code, DxfOut_PadDecimals(Units_FormatTrimmed(static_cast<double>(value), d->precision).text, d->precision).c_str());
}

// X, Y and Z take the code, the code plus 10 and the code plus 20, so a point at 11 fills 11, 21
// and 31. Z is 0 because the drawing is flat.
void DxfOut_Point(DxfWriter* d, int code, int32_t x, int32_t y)
{
    DxfOut_GroupLength(d, code, x);
    DxfOut_GroupLength(d, code + 10, y);
    DxfOut_GroupReal(d, code + 20, 0.0f);
}

// Replaces character for character, so the length does not change and a caller may cut the name
// before or after. "Top layer" becomes "TOP_LAYER".
std::string DxfOut_SanitizeName(std::string s)
{
    for (char& c : s) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        const unsigned char u = static_cast<unsigned char>(c);
        c = std::isalnum(u) || c == '$' || c == '-' || c == '_' ? static_cast<char>(std::toupper(u)) : '_';
    }
    return s;
}

// A null layer and a name that is empty or all spaces both give "0". Longer names are cut to 31
// characters. The LAYER table and the entities both take their names from here, so they agree.
std::string DxfOut_MakeLayerName(const Layer* layer)
{
    std::string name = layer ? layer->name : "";
    if (name.find_first_not_of(' ') == std::string::npos)
        name = "0";
    if (name.size() > 31)
        name.resize(31);
    return DxfOut_SanitizeName(name);
}

void DxfOut_Layer(DxfWriter* d, const Layer* layer)
{
    // The name is rebuilt when the layer pointer changes or the stored name is empty. Clearing the
    // name therefore forces a rebuild even when the pointer is the same, which matters for the
    // null layer used inside blocks.
    if (layer != d->cachedLayer || d->layerName.empty()) {
        d->layerName = DxfOut_MakeLayerName(layer);
        d->cachedLayer = layer;
    }
    DxfOut_Group(d, 8, d->layerName.c_str());
}

// The width of a stroke running in direction (dx, dy). An aperture takes precedence over the plain
// width. For types 2 and 3 the width depends on the direction: a horizontal stroke is as wide as
// the aperture is high, and a vertical one as wide as the aperture's X size.
int32_t DxfOut_StrokeWidth(DxfWriter* d, const DxfOutAttr& a, int32_t dx, int32_t dy)
{
    const Aperture* ap = apertureOf(d, a.aperture);
    if (!ap)
        return std::max(a.width, 0);
    const int type = ap->GetType();
    if ((type != 2 && type != 3) || dx == 0)
        return ap->GetSizeX();
    if (dy == 0)
        return ap->GetSizeY();
    const double t = std::atan2(double(dy), double(dx));
    // A slanted stroke blends both sizes by its angle. For an aperture of 1000 by 400 at 45
    // degrees this gives 0.7071 * 400 + 0.7071 * 1000, cut to 989.
    return static_cast<int32_t>(std::fabs(std::cos(t)) * ap->GetSizeY() + std::fabs(std::sin(t)) * ap->GetSizeX());
}

// Block definitions and the INSERTs that place them both call this, so a name must depend on
// nothing but the aperture at that index. The number is one higher than the index: index 4 ends in
// "_5". That number also keeps the names apart when several apertures share a type text.
std::string DxfOut_BlockName(DxfWriter* d, int32_t index)
{
    const Aperture* ap = apertureOf(d, index);
    std::string type = ap ? Ap_GetTypeText(ap) : "";
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "_%d", index + 1);
    std::string name = type + suffix;
    // The long type text is dropped rather than cut, because cutting could remove the number that
    // tells the blocks apart.
    if (name.size() > 30)
        name = std::string("DXF_APBLOCK") + suffix;
    return DxfOut_SanitizeName(name);
}

// Writes one open polyline through the points; fewer than two points write nothing. The width in
// the head is that of the first segment.
void DxfOut_Polyline(DxfWriter* d, const std::vector<GeomPoint>& v, const DxfOutAttr& a)
{
    if (v.size() < 2)
        return;
    const int32_t w = DxfOut_StrokeWidth(d, a, v[1].x - v[0].x, v[1].y - v[0].y);
    polylineHead(d, a.layer, w, false);
    bool carried = false;
    for (size_t i = 0; i < v.size(); ++i) {
        vertexGroups(d, a.layer, v[i]);
        if (i == 0)
            continue;
        const int32_t e = DxfOut_StrokeWidth(d, a, v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
        if (e != w || carried) {
            DxfOut_GroupLength(d, 40, e);
            DxfOut_GroupLength(d, 41, e);
            carried = true;
        }
    }
    DxfOut_Group(d, 0, "SEQEND");
}

void DxfOut_Segment(DxfWriter* d, GeomPoint a, GeomPoint b, const DxfOutAttr& at) { DxfOut_Polyline(d, {a, b}, at); }

// A closed polyline of two opposite points. A bulge is the tangent of a quarter of the sweep, so 1
// makes a half circle from each point to the other. The radius is that of the centre line; the
// stroke reaches half its width to either side.
void DxfOut_RingPolyline(DxfWriter* d, const Layer* layer, GeomPoint c, int32_t radius, const DxfOutAttr& a)
{
    polylineHead(d, layer, DxfOut_StrokeWidth(d, a, 1, 0), true);
    vertexGroups(d, layer, {c.x - radius, c.y});
    DxfOut_GroupReal(d, 42, 1.0f);
    vertexGroups(d, layer, {c.x + radius, c.y});
    DxfOut_GroupReal(d, 42, 1.0f);
    DxfOut_Group(d, 0, "SEQEND");
}

// The bulge on the first vertex bends the segment to the second. The last vertex has no segment
// after it in an open polyline, so its bulge is 0.
void DxfOut_BulgeArc(DxfWriter* d, GeomPoint s, GeomPoint e, double bulge, const DxfOutAttr& a)
{
    polylineHead(d, a.layer, DxfOut_StrokeWidth(d, a, 1, 0), false);
    vertexGroups(d, a.layer, s);
    DxfOut_GroupReal(d, 42, static_cast<float>(bulge));
    vertexGroups(d, a.layer, e);
    DxfOut_GroupReal(d, 42, 0.0f);
    DxfOut_Group(d, 0, "SEQEND");
}

void DxfOut_Solid(DxfWriter* d, const Box& b, const DxfOutAttr& a)
{
    DxfOut_Group(d, 0, "SOLID");
    DxfOut_Layer(d, a.layer);
    // SOLID takes its corners in zigzag order: the third point lies across from the first, not
    // next to the second. Going round the box instead would give a crossed, bow-tie shape.
    DxfOut_Point(d, 10, b.xmin, b.ymin);
    DxfOut_Point(d, 11, b.xmin, b.ymax);
    DxfOut_Point(d, 12, b.xmax, b.ymin);
    DxfOut_Point(d, 13, b.xmax, b.ymax);
}

void DxfOut_Solid4(DxfWriter* d, const GeomPoint* c, const Layer* layer)
{
    // DXF corner order: 1, 2, 4, 3 of the outline.
    DxfOut_Group(d, 0, "SOLID");
    DxfOut_Layer(d, layer);
    DxfOut_Point(d, 10, c[0].x, c[0].y);
    DxfOut_Point(d, 11, c[1].x, c[1].y);
    DxfOut_Point(d, 12, c[3].x, c[3].y);
    DxfOut_Point(d, 13, c[2].x, c[2].y);
}

// A CIRCLE entity has no width, so a stroked circle goes out as a ring polyline and just the bare
// one uses CIRCLE.
void DxfOut_Circle(DxfWriter* d, const Layer* layer, GeomPoint c, int32_t radius, const DxfOutAttr& a)
{
    if (hasStroke(a)) {
        DxfOut_RingPolyline(d, layer, c, radius, a);
        return;
    }
    DxfOut_Group(d, 0, "CIRCLE");
    DxfOut_Layer(d, layer);
    DxfOut_Point(d, 10, c.x, c.y);
    DxfOut_GroupLength(d, 40, radius);
}

// The block must have been defined under the same name. Mirroring is done by negating the X scale;
// the rotation is in degrees.
void DxfOut_Insert(DxfWriter* d, const std::string& block, const Layer* layer, GeomPoint p, int mirrored,
                   double xScale, double yScale, double rotation)
{
    DxfOut_Group(d, 0, "INSERT");
    DxfOut_Group(d, 2, block.c_str());
    DxfOut_Layer(d, layer);
    DxfOut_Point(d, 10, p.x, p.y);
    DxfOut_GroupReal(d, 41, static_cast<float>(mirrored ? -xScale : xScale));
    DxfOut_GroupReal(d, 42, static_cast<float>(yScale));
    DxfOut_GroupReal(d, 50, static_cast<float>(rotation));
}

void DxfOut_Flash(DxfWriter* d, GeomPoint p, const DxfOutAttr& a)
{
    if (a.aperture < 0) {
        const int32_t w = std::max(a.width, 0);
        // A disc drawn as a ring that closes over its centre. A width of 100 gives radius 25 and
        // stroke 50, which covers everything from the centre out to 50. The dot has no aperture of
        // its own, so its stroke width is used as given.
        const DxfOutAttr dot {a.layer, -1, a.fill, w / 2};
        DxfOut_RingPolyline(d, a.layer, p, w / 4, dot);
        return;
    }
    DxfOut_Insert(d, DxfOut_BlockName(d, a.aperture), a.layer, p, 0, 1.0, 1.0, 0.0);
}

void DxfOut_Arc(DxfWriter* d, GeomPoint c, int32_t radius, GeomPoint s, GeomPoint e, const DxfOutAttr& a, bool dots)
{
    // Equal end points mean a full circle here, not an empty arc.
    if (s.x == e.x && s.y == e.y) {
        DxfOut_Circle(d, a.layer, c, radius, a);
        return;
    }
    if (hasStroke(a)) {
        const double sector = d->workspace && d->workspace->settings ? d->workspace->settings->sectorAngle : kArcApproxDegrees;
        // An arc that counts as flat for the workspace's sector angle becomes a straight segment
        // from start to end.
        if (Dxf_ArcIsFlat(sector, {double(c.x), double(c.y)}, {double(s.x), double(s.y)}, {double(e.x), double(e.y)})) {
            DxfOut_Segment(d, s, e, a);
        } else {
            const double angle = Geom_AngleAtVertex(&s, &c, &e);
            // The angle at the centre is in degrees, hence the conversion before taking a quarter
            // of it. A quarter circle gives tan(22.5 degrees), about 0.414; a half circle gives 1.
            DxfOut_BulgeArc(d, s, e, std::tan(angle / kDegPerRad / 4), a);
        }
        // The polyline has no round ends of its own, so flashes of the same aperture or width are
        // put on both end points when asked for.
        if (dots) {
            DxfOut_Flash(d, s, a);
            DxfOut_Flash(d, e, a);
        }
        return;
    }
    DxfOut_Group(d, 0, "ARC");
    DxfOut_Layer(d, a.layer);
    DxfOut_Point(d, 10, c.x, c.y);
    DxfOut_GroupLength(d, 40, radius);
    // ARC runs counter-clockwise from the start angle to the end angle. Negative directions are
    // moved up a full turn, so -90 is written as 270.
    double a0 = Geom_DirectionDeg(&c, &s), a1 = Geom_DirectionDeg(&c, &e);
    if (a0 < 0)
        a0 += 360;
    if (a1 < 0)
        a1 += 360;
    DxfOut_GroupReal(d, 50, static_cast<float>(a0));
    DxfOut_GroupReal(d, 51, static_cast<float>(a1));
}

// Draws the box filled, together with the edge its stroke adds. One larger SOLID is enough where
// that edge has square corners; otherwise the box, its four sides and four corner flashes are laid
// over each other.
void DxfOut_Rect(DxfWriter* d, const Box& box, const DxfOutAttr& a)
{
    const Aperture* ap = apertureOf(d, a.aperture);
    const int type = ap ? ap->GetType() : 0;
    if (a.width == 0 || !ap || type == 2 || type == 3) {
        Box grown = box;
        if (ap) {
            // The stroke is centred on the edge, so half the aperture is added on each side. A box
            // from 0 to 1000 with an aperture of 200 by 100 becomes -100 to 1100 in X and -50 to
            // 1050 in Y.
            grown.xmin -= ap->GetSizeX() / 2;
            grown.xmax += ap->GetSizeX() / 2;
            grown.ymin -= ap->GetSizeY() / 2;
            grown.ymax += ap->GetSizeY() / 2;
        }
        DxfOut_Solid(d, grown, a);
        return;
    }
    DxfOut_Solid(d, box, a);
    const GeomPoint ll {box.xmin, box.ymin}, ul {box.xmin, box.ymax}, ur {box.xmax, box.ymax}, lr {box.xmax, box.ymin};
    DxfOutAttr side = a;
    // Without an aperture DxfOut_StrokeWidth takes the width set here: the X size for the upright
    // sides and the Y size for the level ones.
    side.aperture = -1;
    side.width = ap->GetSizeX();
    DxfOut_Segment(d, ll, ul, side);
    DxfOut_Segment(d, lr, ur, side);
    side.width = ap->GetSizeY();
    DxfOut_Segment(d, ul, ur, side);
    DxfOut_Segment(d, ll, lr, side);
    for (GeomPoint p : {ll, ul, ur, lr})
        DxfOut_Flash(d, p, a);
}

namespace {

// Matches by address first and then by content, because a text carries its own copy of the style.
// The pointer returned leads into the writer's name list and holds only while that list is not
// changed. Null means the style was not written to the STYLE table.
const std::string* styleName(const DxfWriter* d, const TextStyle& s)
{
    for (const auto& [style, name] : d->styleNames)
        if (style == &s || TextStyle_Same(style, &s))
            return &name;
    return nullptr;
}

void textSize(DxfWriter* d, const TextStyle& s, int angleCode)
{
    double h = s.height;
    // Scales the design's text height down to the part that DXF counts as height. With metrics 80
    // and 20, a gap of 10 and a height of 1000, this gives 1000 * (80 - 10) / 100 = 700. The test
    // keeps the sum from being zero as divisor; without a usable font the height goes out
    // unchanged.
    if (s.font && s.font->metrics[1] + s.font->metrics[2] > 0)
        h = double(s.height) * (s.font->metrics[1] - s.font->capGap) / (double(s.font->metrics[1]) + s.font->metrics[2]);
    DxfOut_GroupLength(d, 40, static_cast<int32_t>(h));
    DxfOut_GroupReal(d, 41, static_cast<float>(s.xScale));
    // The caller names the slant's code because it differs: 50 in a STYLE entry, but 51 in a TEXT,
    // where 50 is the rotation.
    DxfOut_GroupReal(d, angleCode, static_cast<float>(s.slant));
    DxfOut_GroupInt(d, 71, (s.flags & kTextMirrored) ? 2 : 0);
}

// Writes one TEXT entity. The style must be one that styleName finds, since its result is used
// without a test; DxfOut_TextLines makes sure of that before calling.
void textLine(DxfWriter* d, const std::string& line, const TextStyle& s, GeomPoint start, GeomPoint end,
              const DxfOutAttr& a)
{
    const bool vertical = (s.flags & kTextVertical) != 0, fitted = (s.justification & kTextJustFit) != 0;
    // Vertical text is measured from a direction 270 degrees further on. A rotation of 90 becomes
    // -180 and is then moved up to 180.
    double r = s.rotation;
    if (vertical)
        r -= 270;
    if (r < 0)
        r += 360;
    const uint16_t j = s.justification;
    // These become groups 72 and 73. Fitted text is 5 and 0, and the text is stretched between two
    // points. In vertical text the flags change places: left and right choose v, while top and
    // bottom choose h.
    int h = 0, v = 0;
    if (!vertical || fitted) {
        h = fitted ? 5 : (j & kTextJustLeft) ? 0 : (j & kTextJustRight) ? 2 : 1;
        v = fitted || (j & kTextJustBaseline) ? 0 : (j & kTextJustBottom) ? 1 : (j & kTextJustTop) ? 3 : 2;
    } else {
        v = (j & kTextJustLeft) ? 1 : (j & kTextJustRight) ? 2 : 0;
        h = (j & (kTextJustBottom | kTextJustBaseline)) ? 2 : (j & kTextJustTop) ? 0 : 1;
    }
    DxfOut_Group(d, 0, "TEXT");
    DxfOut_Layer(d, a.layer);
    DxfOut_Point(d, 10, start.x, start.y);
    // The design's text point is the justification point: it is the alignment point too.
    if (fitted)
        DxfOut_Point(d, 11, end.x, end.y);
    else if (h || v)
        DxfOut_Point(d, 11, start.x, start.y);
    textSize(d, s, 51);
    DxfOut_Group(d, 1, line.c_str());
    DxfOut_GroupReal(d, 50, static_cast<float>(r));
    DxfOut_Group(d, 7, styleName(d, s)->c_str());
    // Zero is the default for both groups, so they are written just when they differ from it.
    if (h)
        DxfOut_GroupInt(d, 72, h);
    if (v)
        DxfOut_GroupInt(d, 73, v);
}

} // namespace

// Splits the text at carriage returns and drops line feeds, so "A\r\nB" gives the two lines A and
// B. The last line is written after the loop, even when it is empty; a null text is treated as an
// empty one.
void DxfOut_TextLines(DxfWriter* d, const char* text, const TextStyle& s, GeomPoint start, GeomPoint end,
                      const DxfOutAttr& a)
{
    if (!styleName(d, s))
        return; // a style the STYLE table does not hold
    std::string line;
    auto flush = [&] {
        textLine(d, line, s, start, end, a);
        line.clear();
        // The text module's line step (nothing moves while the style's font is not loaded).
        GeomPoint next = start, pen = start;
        TextLayout_NextLine(&s, &next, &pen);
        // The distance between two 32-bit coordinates may not fit in 32 bits, so it is taken in
        // 64. The end point moves by the same step as the start, held within the coordinate range.
        const int64_t dx = int64_t {next.x} - start.x, dy = int64_t {next.y} - start.y;
        start = next;
        end = {static_cast<int32_t>(std::clamp<int64_t>(end.x + dx, INT32_MIN, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(end.y + dy, INT32_MIN, INT32_MAX))};
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r')
            flush();
        else if (*p != '\n')
            line += *p;
    }
    textLine(d, line, s, start, end, a);
}

namespace {

// A SOLID holds four corners at most, so an outline with holes is first cut into trapezoids and
// each one becomes a SOLID. The outer outline comes first in the list and its holes after it. The
// trapezoid list belongs to this function and is freed here.
void writeTrapezoids(DxfWriter* d, const std::vector<const SList*>& outlines, const Layer* layer)
{
    SList* traps = Geom_TrapezoidsOfOutlines(outlines.data(), static_cast<int>(outlines.size()));
    if (!traps)
        return;
    for (const Trapezoid* t = static_cast<const Trapezoid*>(traps->head); t; t = t->next) {
        GeomPoint c[4];
        Geom_TrapezoidCorners(t, c);
        DxfOut_Solid4(d, c, layer);
    }
    Geom_FreeTrapList(traps);
}

std::vector<GeomPoint> pointsOf(const SList* list)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back({v->x, v->y});
    return out;
}

// In line mode a line with an aperture is split up: four points give four flashes and three
// separate segments. Otherwise it is a single polyline. The flag only sets whether the flashes
// come before or after the segments. Fewer than two points write nothing.
void writeLine(DxfWriter* d, const std::vector<GeomPoint>& v, const DxfOutAttr& a, bool flashesFirst)
{
    if (v.size() < 2)
        return;
    if (d->lineMode && a.aperture >= 0) {
        if (flashesFirst)
            for (GeomPoint p : v)
                DxfOut_Flash(d, p, a);
        for (size_t i = 1; i < v.size(); ++i)
            DxfOut_Segment(d, v[i - 1], v[i], a);
        if (!flashesFirst)
            for (GeomPoint p : v)
                DxfOut_Flash(d, p, a);
        return;
    }
    DxfOut_Polyline(d, v, a);
}

} // namespace

// Writes a list of items and calls itself for the lists inside a polygon. Cancelling is noticed
// between items, and the result is then 0.
int DxfOut_ItemList(DxfWriter* d, const SList* items)
{
    for (const Item* it = Item_First(items); it && !d->cancelled; it = it->next) {
        DxfOutAttr a {it->layer, it->aperture, it->fill, it->width};
        a.width = widthOf(d, a);
        switch (Item_GetKind(it)) {
        case kItemLine: writeLine(d, pointsOf(it->line.vertices), a, false); break;
        case kItemRect: DxfOut_Rect(d, it->rect.rect, a); break;
        case kItemCircle: DxfOut_Circle(d, a.layer, {it->circle.cx, it->circle.cy}, it->circle.radius, a); break;
        case kItemArc:
            DxfOut_Arc(d, {it->arc.cx, it->arc.cy}, it->arc.radius, {it->arc.sx, it->arc.sy}, {it->arc.ex, it->arc.ey}, a, true);
            break;
        case kItemText:
            if (it->text.style)
                DxfOut_TextLines(d, it->text.string, *it->text.style, {it->text.sx, it->text.sy}, {it->text.ex, it->text.ey}, a);
            break;
        case kItemPolygon: {
            int32_t kind = 0;
            // A polygon whose fill kind can't be read, or is 4, is left out.
            if (PolyParams_GetFillKind(it, &kind) != kPolyAccessOk || kind == 4)
                break;
            if (it->poly.polyType == kPolyPlain) {
                std::vector<const SList*> outlines {it->poly.outline};
                for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
                    outlines.push_back(v->poly.outline);
                writeTrapezoids(d, outlines, it->layer);
            } else if (it->poly.polyType == kPolyFilled) {
                // A filled polygon is written as the strokes it was filled with, plus a flash at
                // each node with that node's own aperture; the outline itself is not written.
                DxfOut_ItemList(d, it->poly.fills);
                for (const NetNode* n = static_cast<const NetNode*>(it->poly.nodes ? it->poly.nodes->head : nullptr); n; n = n->next)
                    DxfOut_Flash(d, {n->x, n->y}, {it->layer, n->aperture, 0, 0});
            } else {
                // Other polygon types are drawn as an outline, with the voids written as items of
                // their own.
                writeLine(d, pointsOf(it->poly.outline), a, false);
                DxfOut_ItemList(d, it->poly.voids);
            }
            break;
        }
        default: break;
        }
    }
    return d->cancelled ? 0 : 1;
}

// Aperture shapes.

// A ring polyline of radius (outer - w) / 2 and width w = (outer - inner) / 2. A filled disc
// (inner 0) takes the width the rest of its diameter, so its edge lies exactly on the diameter
// (an odd one too) and the ring still closes over the centre.
int DxfOut_Donut(DxfWriter* d, int32_t outer, int32_t inner)
{
    // An outer diameter of 100 and an inner one of 60 give width 20 and radius 40, so the ring
    // covers 30 to 50 from the centre. A disc of 101 gives radius 25 and width 51, which ends at
    // 50.5.
    int32_t w = (outer - inner) / 2;
    int32_t radius = (outer - w) / 2;
    if (inner == 0) {
        radius = outer / 4;
        w = outer - 2 * radius;
    }
    DxfOut_RingPolyline(d, nullptr, {0, 0}, radius, {nullptr, -1, 0, w});
    return 1;
}

int DxfOut_RoundFlash(DxfWriter* d, int32_t diameter)
{
    if (d->roundAsDonut)
        return DxfOut_Donut(d, diameter, 0);
    DxfOut_Group(d, 0, "CIRCLE");
    // Entities on layer "0" inside a block take on the layer of the INSERT, so one block serves on
    // different layers.
    DxfOut_Group(d, 8, "0");
    DxfOut_Point(d, 10, 0, 0);
    DxfOut_GroupLength(d, 40, diameter / 2);
    return 1;
}

int DxfOut_RectFlash(DxfWriter* d, int32_t x, int32_t y, double rotation)
{
    // Integer division rounds towards zero, so an odd size stays centred: 101 gives 50 and -50.
    // The corners run round the outline, which is why the last two change places when written.
    GeomPoint c[4] = {{x / 2, y / 2}, {x / 2, -y / 2}, {-x / 2, -y / 2}, {-x / 2, y / 2}};
    // A tiny rotation is ignored, so unturned corners keep their exact values.
    if (std::fabs(rotation) > 0.001)
        for (GeomPoint& p : c)
            p = Geom_RotateVector(p.x, p.y, rotation);
    DxfOut_Group(d, 0, "SOLID");
    DxfOut_Group(d, 8, "0");
    DxfOut_Point(d, 10, c[0].x, c[0].y);
    DxfOut_Point(d, 11, c[1].x, c[1].y);
    DxfOut_Point(d, 12, c[3].x, c[3].y);
    DxfOut_Point(d, 13, c[2].x, c[2].y);
    return 1;
}

// A stroke along the longer axis with a dot at each end. For 100 by 40 the ends lie at 30 and -30
// and the width is 40; the dots add 20 on each side, which makes up the full 100. With equal sizes
// both ends fall on the centre and a round shape is left.
int DxfOut_OvalFlash(DxfWriter* d, int32_t x, int32_t y, double rotation)
{
    GeomPoint a, b;
    int32_t w;
    if (x > y) {
        a = {x / 2 - y / 2, 0};
        b = {-(x / 2 - y / 2), 0};
        w = y;
    } else {
        a = {0, y / 2 - x / 2};
        b = {0, x / 2 - y / 2};
        w = x;
    }
    a = Geom_RotateVector(a.x, a.y, rotation);
    b = Geom_RotateVector(b.x, b.y, rotation);
    const DxfOutAttr stroke {nullptr, -1, 0, w};
    DxfOut_Segment(d, a, b, stroke);
    DxfOut_Flash(d, a, stroke);
    DxfOut_Flash(d, b, stroke);
    return 1;
}

int DxfOut_TargetFlash(DxfWriter* d, int32_t size, int32_t lineWidth, int32_t outer, int32_t inner, double rotation)
{
    DxfOut_Donut(d, outer, inner);
    // The round ends reach half a line width further out, so the lines are shortened by that much.
    // Size 100 with line width 10 gives ends at 45, and the dots reach 50.
    const int32_t half = (size - lineWidth) / 2;
    const DxfOutAttr stroke {nullptr, -1, 0, lineWidth};
    for (double turn : {rotation, rotation + 90.0}) {
        const GeomPoint a = Geom_RotateVector(0, half, turn), b = Geom_RotateVector(0, -half, turn);
        DxfOut_Segment(d, a, b, stroke);
        DxfOut_Flash(d, a, stroke);
        DxfOut_Flash(d, b, stroke);
    }
    return 1;
}

int DxfOut_SolidCorners(DxfWriter* d, const GeomPoint* corners)
{
    DxfOut_Solid4(d, corners, nullptr);
    return 1;
}

// Code that calls through the service table depends on this having run. The order of the
// parameters and the result of 1 are part of that contract, so a changed signature must be changed
// there too.
void DxfOut_RegisterShapes()
{
    ModelServices& s = Model_Services();
    s.dxfItems = DxfOut_ItemList;
    s.dxfRoundFlash = DxfOut_RoundFlash;
    s.dxfRectFlash = DxfOut_RectFlash;
    s.dxfOblongFlash = DxfOut_OvalFlash;
    s.dxfDonutFlash = DxfOut_Donut;
    s.dxfTargetFlash = DxfOut_TargetFlash;
    s.dxfSolid = DxfOut_SolidCorners;
}

// The file.

namespace {

// Governs which layers have their entities written. The LAYER table does not ask it and lists the
// other used layers as well.
bool selected(const DxfWriter* d, const Layer* l)
{
    return std::find(d->layers.begin(), d->layers.end(), l->number) != d->layers.end();
}

// Writes a layer's NC data, then its pads, then its other objects. False means the writing must
// stop; a walk left before its end is freed first.
bool writeLayer(DxfWriter* d, Layer* layer)
{
    Workspace* w = d->workspace;
    if (!DxfOut_NcLayer(d, layer))
        return false;
    PadWalk* pads = nullptr;
    PadHit pad {};
    for (int r = Walk_PadFirstImagesByMode(w, layer, &pads, &pad); r == kWalkFound; r = Walk_PadNextImagesByMode(w, pads, &pad)) {
        // A pad without an aperture draws nothing but still counts as a step, just as it does in
        // DxfOut_CountObjects.
        if (pad.aperture >= 0)
            DxfOut_Insert(d, DxfOut_BlockName(d, pad.aperture), layer, {pad.x, pad.y}, 0, 1.0, 1.0, 0.0);
        if (!step(d)) {
            Walk_PadFree(pads);
            return false;
        }
    }
    ObjWalk* objs = nullptr;
    ObjHit hit {};
    for (int r = Walk_ObjFirstImagesByMode(w, layer, &objs, &hit); r == kWalkFound; r = Walk_ObjNextImagesByMode(w, objs, &hit)) {
        DxfOutAttr a {layer, hit.aperture, hit.fill, hit.width};
        a.width = widthOf(d, a);
        switch (hit.kind & kItemKindMask) {
        case kItemLine: {
            std::vector<GeomPoint> v;
            WalkVertex x {};
            for (int s = Walk_ObjVertexFirst(objs, &x); s == 0; s = Walk_ObjVertexNext(objs, &x))
                v.push_back({x.x, x.y});
            writeLine(d, v, a, true);
            break;
        }
        case kItemRect: DxfOut_Rect(d, hit.rect, a); break;
        case kItemCircle: DxfOut_Circle(d, layer, {hit.cx, hit.cy}, hit.radius, a); break;
        case kItemArc: DxfOut_Arc(d, {hit.cx, hit.cy}, hit.radius, {hit.sx, hit.sy}, {hit.ex, hit.ey}, a, d->lineMode != 0); break;
        case kItemText: DxfOut_TextLines(d, hit.text, hit.style, {hit.tsx, hit.tsy}, {hit.tex, hit.tey}, a); break;
        case kItemPolygon: {
            const Item* item = Walk_ObjGetCurrent(objs);
            int32_t kind = -1;
            if (!item || PolyParams_GetFillKind(item, &kind) != kPolyAccessOk)
                break;
            if (kind == 0) {
                // Outline and voids as placed (step images included), cut into trapezoids.
                std::vector<SList*> owned;
                if (SList* outline = Walk_ObjToVertexList(objs))
                    owned.push_back(outline);
                ObjHit sub {};
                // The first list must be the outer outline. Without one the voids are not
                // collected, as the first of them would be taken for the outline.
                for (int s = owned.empty() ? kWalkEnd : Walk_ObjSubPolyFirst(w, objs, &sub); s == kWalkFound;
                     s = Walk_ObjSubPolyNext(w, objs, &sub)) {
                    SList* v = Node_NewList();
                    WalkVertex x {};
                    for (int t = Walk_SubObjVertexFirst(objs, &x); t == 0; t = Walk_SubObjVertexNext(objs, &x))
                        Vtx_Append(v, x.x, x.y, 0);
                    owned.push_back(v);
                }
                // The trapezoid step works on read-only views of the lists; they stay owned here
                // and are freed right after it.
                writeTrapezoids(d, std::vector<const SList*>(owned.begin(), owned.end()), layer);
                for (SList* l : owned)
                    Vtx_FreeList(l, 1);
            } else if (kind == 1 || kind == 2) {
                ObjHit draw {};
                // These kinds are written as their fill strokes, each with its own aperture and
                // width, not as an area.
                for (int s = Walk_ObjDrawFirst(w, objs, &draw); s == kWalkFound; s = Walk_ObjDrawNext(w, objs, &draw)) {
                    std::vector<GeomPoint> v;
                    WalkVertex x {};
                    for (int t = Walk_SubObjVertexFirst(objs, &x); t == 0; t = Walk_SubObjVertexNext(objs, &x))
                        v.push_back({x.x, x.y});
                    DxfOutAttr da {layer, draw.aperture, draw.fill, draw.width};
                    da.width = widthOf(d, da);
                    DxfOut_Polyline(d, v, da);
                }
            }
            break;
        }
        default: break;
        }
        if (!step(d)) {
            Walk_ObjFree(objs);
            return false;
        }
    }
    return true;
}

} // namespace

int64_t DxfOut_CountObjects(DxfWriter* d)
{
    Workspace* w = d->workspace;
    // The three are the steps taken after the line types, the layers and the text styles. The
    // result is used to scale the progress shown.
    int64_t n = 3;
    const DcodeTable* table = Dcode_TableOf(w);
    for (int32_t i = 0; table && i <= Dcode_HighestIndex(table); ++i)
        if (Dcode_IsUsed(table, i) && Dcode_IsDefined(table, i))
            ++n;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        PadWalk* pads = nullptr;
        PadHit pad {};
        for (int r = Walk_PadFirstImagesByMode(w, l, &pads, &pad); r == kWalkFound; r = Walk_PadNextImagesByMode(w, pads, &pad))
            ++n;
        ObjWalk* objs = nullptr;
        ObjHit hit {};
        for (int r = Walk_ObjFirstImagesByMode(w, l, &objs, &hit); r == kWalkFound; r = Walk_ObjNextImagesByMode(w, objs, &hit))
            ++n;
        if (selected(d, l))
            n += DxfOut_CountNcElements(d, l);
    }
    return n;
}

namespace {

// The styles of the texts as drawn (step images turn and mirror them) held in the design's style
// list for the time of the writing: found there, else added; one use each, given back at the end.
struct HeldStyles {
    Workspace* w;
    std::vector<TextStyle*> held;
    // Has to run before the STYLE table is built, because the styles it adds must be in the
    // design's list by then. A style that can't be added is not kept, so nothing is released for
    // it later.
    explicit HeldStyles(Workspace* ws) : w(ws)
    {
        LayerList* list = Layer_CurrentList(w);
        for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
            ObjWalk* objs = nullptr;
            ObjHit hit {};
            for (int r = Walk_ObjFirstImagesByMode(w, l, &objs, &hit); r == kWalkFound; r = Walk_ObjNextImagesByMode(w, objs, &hit))
                if ((hit.kind & kItemKindMask) == kItemText)
                    if (TextStyle* s = TextStyle_Intern(w, &hit.style))
                        held.push_back(s);
        }
    }
    ~HeldStyles()
    {
        for (TextStyle* s : held)
            TextStyle_Release(w, s);
    }
    // A copy would give back the same uses a second time.
    HeldStyles(const HeldStyles&) = delete;
    HeldStyles& operator=(const HeldStyles&) = delete;
};

} // namespace

// Builds the whole file in the writer's output string. When it returns false the writing was
// cancelled and the string holds just part of a file. The writer's fields from an earlier run are
// reset first.
bool DxfOut_WriteFile(DxfWriter* d)
{
    Workspace* w = d->workspace;
    // Stays alive to the end of the function, so the styles are given back on the early returns
    // too.
    const HeldStyles heldStyles(w);
    d->out.clear();
    d->styleNames.clear();
    d->cancelled = false;
    d->layerName = "0";
    d->cachedLayer = nullptr;
    Box box {};
    // When no extents are available, a fixed box reaching 12700000 to each side of the origin is
    // written instead.
    if (!Ext_OfDesign(w, &box))
        box = {-12700000, 12700000, 12700000, -12700000};
    DxfOut_Group(d, 0, "SECTION");
    DxfOut_Group(d, 2, "HEADER");
    DxfOut_Group(d, 9, "$EXTMIN");
    DxfOut_Point(d, 10, box.xmin, box.ymin);
    DxfOut_Group(d, 9, "$EXTMAX");
    DxfOut_Point(d, 10, box.xmax, box.ymax);
    DxfOut_Group(d, 0, "ENDSEC");

    DxfOut_Group(d, 0, "SECTION");
    DxfOut_Group(d, 2, "TABLES");
    DxfOut_Group(d, 0, "TABLE");
    DxfOut_Group(d, 2, "LTYPE");
    DxfOut_GroupInt(d, 70, 3);
    for (const auto& [name, text] : {std::pair<const char*, const char*> {"BYBLOCK", ""}, {"BYLAYER", ""}, {"CONTINUOUS", "Solid line"}}) {
        DxfOut_Group(d, 0, "LTYPE");
        DxfOut_Group(d, 2, name);
        DxfOut_GroupInt(d, 70, 0);
        DxfOut_Group(d, 3, text);
        DxfOut_GroupInt(d, 72, 65);
        DxfOut_GroupInt(d, 73, 0);
        DxfOut_GroupReal(d, 40, 0.0f);
    }
    DxfOut_Group(d, 0, "ENDTAB");
    // The result can be ignored here and after the next two tables: the cancelled mark stays set,
    // so the next step that is checked ends the writing.
    step(d);
    LayerList* list = Layer_CurrentList(w);
    int count = 0;
    bool has0 = false;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        ++count;
        // Tells whether a used layer already ends up with the name "0". If none does, an entry is
        // added below, since the shapes inside the blocks refer to that layer.
        if (!Layer_IsUnused(w, l) && DxfOut_MakeLayerName(l) == "0")
            has0 = true;
    }
    DxfOut_Group(d, 0, "TABLE");
    DxfOut_Group(d, 2, "LAYER");
    DxfOut_GroupInt(d, 70, count);
    auto layerEntry = [&](const std::string& name, int colour) {
        DxfOut_Group(d, 0, "LAYER");
        DxfOut_Group(d, 2, name.c_str());
        DxfOut_GroupInt(d, 70, 0);
        DxfOut_GroupInt(d, 62, colour);
        DxfOut_Group(d, 6, "CONTINUOUS");
    };
    if (!has0)
        layerEntry("0", 7);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (!Layer_IsUnused(w, l))
            layerEntry(DxfOut_MakeLayerName(l), kColours[l->colour & 15]);
    DxfOut_Group(d, 0, "ENDTAB");
    step(d);
    // One text style per design text style.
    DesignData* dsn = Dsn_Of(w);
    std::vector<const TextStyle*> styles;
    // The styles form a ring that starts and ends at the head stored in the design data, so the
    // loop stops on coming back to the head, or at a null link.
    if (dsn)
        for (const TextStyle* s = dsn->styles.next; s && s != &dsn->styles; s = s->next)
            styles.push_back(s);
    DxfOut_Group(d, 0, "TABLE");
    DxfOut_Group(d, 2, "STYLE");
    DxfOut_GroupInt(d, 70, static_cast<int32_t>(styles.size()));
    for (size_t i = 0; i < styles.size(); ++i) {
        const TextStyle& s = *styles[i];
        char name[32];
        std::snprintf(name, sizeof name, "STYLE_%zu", i);
        // Texts find their style's name through these pairs, so they must be stored before any
        // text is written.
        d->styleNames.push_back({&s, name});
        DxfOut_Group(d, 0, "STYLE");
        DxfOut_Group(d, 2, name);
        DxfOut_GroupInt(d, 70, (s.flags & kTextVertical) ? 4 : 0);
        textSize(d, s, 50);
        DxfOut_GroupLength(d, 42, s.height);
        const int type = s.font ? Font_TypeFromExtension(s.font->fileName) : 0;
        // Only SHP and SHX fonts are passed on by file name; other fonts and a missing one go out
        // as "TXT".
        DxfOut_Group(d, 3, type == kFontKindShp || type == kFontKindShx ? s.font->fileName : "TXT");
    }
    DxfOut_Group(d, 0, "ENDTAB");
    DxfOut_Group(d, 0, "ENDSEC");
    step(d);

    DxfOut_Group(d, 0, "SECTION");
    DxfOut_Group(d, 2, "BLOCKS");
    const DcodeTable* table = Dcode_TableOf(w);
    for (int32_t i = 0; table && i <= Dcode_HighestIndex(table); ++i) {
        // Aperture 0 gets a block even when it is unused; the others must be both defined and
        // used.
        if (!Dcode_IsDefined(table, i) || (i != 0 && !Dcode_IsUsed(table, i)))
            continue;
        const std::string name = DxfOut_BlockName(d, i);
        DxfOut_Group(d, 0, "BLOCK");
        DxfOut_Group(d, 2, name.c_str());
        DxfOut_Group(d, 3, name.c_str());
        DxfOut_GroupInt(d, 70, 64);
        DxfOut_Point(d, 10, 0, 0);
        // Emptying the stored name makes the first entity of the block work out its layer name
        // afresh instead of repeating the last one written.
        d->cachedLayer = nullptr;
        d->layerName.clear();
        Ap_WriteDxf(Dcode_GetAperture(table, i), d);
        DxfOut_Group(d, 0, "ENDBLK");
        if (!step(d))
            return false;
    }
    DxfOut_Group(d, 0, "ENDSEC");

    DxfOut_Group(d, 0, "SECTION");
    DxfOut_Group(d, 2, "ENTITIES");
    // Only selected layers are written, in the order of the design's layer list.
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (selected(d, l) && !writeLayer(d, l))
            return false;
    DxfOut_Group(d, 0, "ENDSEC");
    DxfOut_Group(d, 0, "EOF");
    return true;
}
