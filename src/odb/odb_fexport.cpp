/*
 * Turns design items and net nodes into features appended to the export's file, and returns how
 * many were made. Odb_ExportItem picks the conversion by kind and is entered again for text
 * strokes and for the parts of a filled polygon; nodes go through Odb_ExportNodeAsPad, which
 * settles orientation and aperture first. Aperture indices become symbol serials while the
 * features are made, so MoveToTable belongs after the last feature of a file: it empties the
 * index, and numbering then starts again at 0.
 */
#include "odb/odb_fexport.h"

#include <cctype>
#include <cmath>

#include "model/aperture_base.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "odb/odb_files.h"
#include "odb/odb_string.h"

namespace {

// "10.000" becomes "10", "7.870" "7.87": only zeros after a decimal point go.
std::string trimmedNumbers(const std::string& name)
{
    std::string out;
    size_t at = 0;
    while (at < name.size()) {
        size_t end = at;
        while (end < name.size() && (std::isdigit(static_cast<unsigned char>(name[end])) || name[end] == '.'))
            ++end;
        if (end == at) {
            out += name[at++];
            continue;
        }
        std::string run = name.substr(at, end - at);
        // A run without a point keeps its zeros, so "r100" stays. "10.000" is cut after its last
        // character that is not a zero, giving "10.", and then loses the point.
        if (run.find('.') != std::string::npos) {
            run.erase(run.find_last_not_of('0') + 1);
            if (!run.empty() && run.back() == '.')
                run.pop_back();
        }
        out += run;
        at = end;
    }
    return out;
}

} // namespace

std::string OdbDesignApertures::SymbolName(int32_t index) const
{
    const Aperture* ap = Model_Services().getAperture(w_, index);
    // The empty name is the sign for "no symbol": SymbolNumber answers it with -1 and
    // Odb_ExportNodeAsPad makes no pad.
    if (!ap || ApBase_IsSharedNull(ap))
        return "";
    char name[80] = "";
    ap->ShortName(name, static_cast<int>(sizeof name), kUnitsMil, 1000);
    // A symbol's name is also its folder's: lower case, legal characters only.
    std::string symbol = trimmedNumbers(name);
    for (char& c : symbol)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Odb_MakeLegalName(symbol);
    return symbol;
}

double OdbDesignApertures::Rotation(int32_t index) const
{
    const Aperture* ap = Model_Services().getAperture(w_, index);
    return ap ? ap->GetRotation() : 0;
}

int32_t OdbDesignApertures::Unrotated(int32_t index)
{
    // Asks for the aperture turned back by its own rotation, in whole degrees: one at 90 is
    // requested with -90.
    return Model_Services().dcodeRotatedIndex(w_, index, -static_cast<int32_t>(std::lround(Rotation(index))));
}

// Serials are kept by aperture index, not by name, so two indices with the same name get an entry
// each. A failed lookup is not remembered and is tried again on the next call.
int32_t OdbSymbolIndex::SymbolNumber(int32_t apertureIndex)
{
    auto found = serials_.find(apertureIndex);
    if (found != serials_.end())
        return found->second;
    std::string name = apertures_ ? apertures_->SymbolName(apertureIndex) : std::string();
    if (name.empty())
        return -1;
    if (name.size() > 79)
        name.resize(79);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The serial is the name's position in names_; MoveToTable relies on that when it numbers the
    // entries.
    int32_t serial = static_cast<int32_t>(names_.size());
    names_.push_back(std::move(name));
    serials_.emplace(apertureIndex, serial);
    return serial;
}

void OdbSymbolIndex::MoveToTable(OdbNameTable& table)
{
    table.Clear();
    for (size_t i = 0; i < names_.size(); ++i)
        table.Append(OdbNameEntry{'$', static_cast<int32_t>(i), std::move(names_[i])});
    // The strings were moved out above, so names and serials have to go together; a serial left
    // behind would refer to an entry that is gone.
    names_.clear();
    serials_.clear();
}

double Odb_ExportInch(int64_t units)
{
    // 1,900 units are 0.0001496 inch and become 0.0001. Dividing a whole number by 1e4 gives the
    // double nearest to the four-decimal text, so putNumber's "%.4f" reads back equal.
    return std::round(Odb_UnitsToInch(units) * 1e4) / 1e4;
}

namespace {

// Quarter turns counter-clockwise as the clockwise orientation codes.
int quarterCode(int degrees)
{
    // A quarter turn counter-clockwise is three clockwise, hence 90 gives 3 and 270 gives 1.
    // Angles that are no quarter turn give 0.
    switch (degrees) {
    case 90: return 3;
    case 180: return 2;
    case 270: return 1;
    default: return 0;
    }
}

double normalized(double degrees)
{
    // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 by the addition, while
    // 450 gives 90.
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

OdbFeature feature(OdbFeatureKind kind, int32_t x, int32_t y, bool negative)
{
    OdbFeature f;
    f.kind = kind;
    f.x = Odb_ExportInch(x), f.y = Odb_ExportInch(y);
    f.negative = negative;
    return f;
}

// Without a symbol index the symbol is -1. The writer still puts out a line or arc with that
// number, but leaves out a pad. A negative aperture index has no D-code number and gives 0.
void symbolOf(OdbFeatureExport& out, OdbFeature* f, int32_t aperture)
{
    f->symbol = out.symbols ? out.symbols->SymbolNumber(aperture) : -1;
    f->dcode = aperture >= 0 ? ApBase_DcodeIndexToNumber(aperture) : 0;
}

void addLine(OdbFeatureExport& out, const Item* item, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool negative)
{
    OdbFeature f = feature(OdbFeatureKind::Line, x1, y1, negative);
    f.xe = Odb_ExportInch(x2), f.ye = Odb_ExportInch(y2);
    symbolOf(out, &f, item->aperture);
    out.file->features.push_back(std::move(f));
}

void addArc(OdbFeatureExport& out, const Item* item, GeomPoint s, GeomPoint e, GeomPoint c, bool negative)
{
    OdbFeature f = feature(OdbFeatureKind::Arc, s.x, s.y, negative);
    f.xe = Odb_ExportInch(e.x), f.ye = Odb_ExportInch(e.y);
    f.xc = Odb_ExportInch(c.x), f.yc = Odb_ExportInch(c.y);
    symbolOf(out, &f, item->aperture);
    out.file->features.push_back(std::move(f));
}

int exportVertices(OdbFeatureExport& out, const Item* item, bool negative)
{
    int made = 0;
    const Vertex* v = Vtx_First(item->line.vertices);
    // v moves to n before n advances, so each line starts where the last one ended. Three vertices
    // give two lines; an empty list or a single vertex gives none.
    for (const Vertex* n = v ? Vtx_Next(v) : nullptr; n; v = n, n = Vtx_Next(n), ++made)
        addLine(out, item, v->x, v->y, n->x, n->y, negative);
    return made;
}

// The sides run round the rectangle from (xmin, ymin), each starting at the corner where the one
// before ended.
int exportRect(OdbFeatureExport& out, const Item* item, bool negative)
{
    const Box& r = item->rect.rect;
    addLine(out, item, r.xmin, r.ymin, r.xmin, r.ymax, negative);
    addLine(out, item, r.xmin, r.ymax, r.xmax, r.ymax, negative);
    addLine(out, item, r.xmax, r.ymax, r.xmax, r.ymin, negative);
    addLine(out, item, r.xmax, r.ymin, r.xmin, r.ymin, negative);
    return 4;
}

int exportCircle(OdbFeatureExport& out, const Item* item, bool negative)
{
    const ItemCircleTail& c = item->circle;
    GeomPoint centre{c.cx, c.cy};
    // The sum is made in 64 bits and clamped before it is narrowed, so a large radius near the
    // limit cannot overflow.
    GeomPoint right{static_cast<int32_t>(std::min<int64_t>(int64_t{c.cx} + c.radius, kOdbCoordLimit)), c.cy};
    GeomPoint left{static_cast<int32_t>(std::max<int64_t>(int64_t{c.cx} - c.radius, -kOdbCoordLimit)), c.cy};
    // Two halves give each arc a start apart from its end. Both keep the same default direction,
    // so the second covers the half the first leaves open.
    addArc(out, item, right, left, centre, negative);
    addArc(out, item, left, right, centre, negative);
    return 2;
}

// The contour of a vertex list: the first vertex, then a segment to every following one.
OdbPolygon contour(const SList* vertices, bool hole)
{
    OdbPolygon polygon;
    polygon.isHole = hole;
    const Vertex* v = Vtx_First(vertices);
    // An empty list still gives a polygon, with no elements; exportPolygon adds it like any other.
    if (!v)
        return polygon;
    polygon.x = Odb_ExportInch(v->x), polygon.y = Odb_ExportInch(v->y);
    for (v = Vtx_Next(v); v; v = Vtx_Next(v))
        polygon.elements.push_back(OdbContourElem{false, Odb_ExportInch(v->x), Odb_ExportInch(v->y), 0, 0, false});
    return polygon;
}

int exportItems(OdbFeatureExport& out, const SList* items, bool negative)
{
    int made = 0;
    for (const Item* item = Item_First(items); item; item = item->next)
        made += Odb_ExportItem(out, item, negative);
    return made;
}

int exportPolygon(OdbFeatureExport& out, const Item* item, bool negative)
{
    const ItemPolygonTail& p = item->poly;
    // The outline goes in first and the voids after it, because Odb_SurfaceIslands gives a hole to
    // the island before it. Voids of another kind than polygon are passed over, and the surface
    // counts as one feature however many holes it has.
    if (p.polyType == kPolyPlain) {
        OdbFeature f;
        f.kind = OdbFeatureKind::Surface;
        f.negative = negative;
        f.polygons.push_back(contour(p.outline, false));
        for (const Item* v = Item_First(p.voids); v; v = v->next) {
            if ((v->kind & kItemKindMask) == kItemPolygon)
                f.polygons.push_back(contour(v->poly.outline, true));
        }
        out.file->features.push_back(std::move(f));
        return 1;
    }
    if (p.polyType != kPolyFilled)
        return 0;
    int made = 0;
    // Only fill items and nodes on the polygon's own layer count; the voids below are taken
    // without a layer test.
    for (const Item* fill = Item_First(p.fills); fill; fill = fill->next)
        made += fill->layer == item->layer ? Odb_ExportItem(out, fill, negative) : 0;
    for (const NetNode* node = Node_First(p.nodes); node; node = node->next)
        made += node->layer == item->layer && Odb_ExportNodeAsPad(out, node, 0, negative) ? 1 : 0;
    // Voids have the opposite polarity and come last, since a negative feature only clears what
    // was drawn before it. In a negative polygon they become positive.
    return made + exportItems(out, p.voids, !negative);
}

int exportText(OdbFeatureExport& out, const Item* item, bool negative)
{
    if (!out.textStrokes) {
        ++out.skippedTexts;
        return 0;
    }
    // The list belongs to this function once returned. The features hold copied values, so it can
    // be freed as soon as they are made.
    SList* strokes = out.textStrokes(item);
    int made = exportItems(out, strokes, negative);
    Item_FreeList(strokes);
    return made;
}

} // namespace

OdbPadOrientation Odb_PadOrientation(OdbApertureSource& apertures, int32_t aperture, double extraRotation)
{
    OdbPadOrientation out{0, aperture};
    double angle = normalized(apertures.Rotation(aperture) + extraRotation);
    double whole = std::round(angle);
    // An aperture at 90 with no extra rotation gives code 3 and the unrotated aperture, so pads
    // that differ by quarter turns can share a symbol.
    if (std::fabs(angle - whole) <= 0.000001 && (whole == 0 || whole == 90 || whole == 180 || whole == 270)) {
        out.orient = quarterCode(static_cast<int>(whole));
        if (whole != 0) {
            int32_t unrotated = apertures.Unrotated(aperture);
            // Unrotated may add an aperture and may fail. On failure the aperture stays, with its
            // rotation in its own symbol, and the code goes back to 0 so that the turn is not
            // applied twice.
            out.aperture = unrotated >= 0 ? unrotated : aperture;
            out.orient = unrotated >= 0 ? out.orient : 0;
        }
        return out;
    }
    // An aperture at 45 with an extra 90 adds up to 135: its symbol keeps the 45 and the code is
    // 3. An extra 30 gives code 0.
    out.orient = quarterCode(static_cast<int>(normalized(extraRotation)));
    return out;
}

bool Odb_ExportNodeAsPad(OdbFeatureExport& out, const NetNode* node, double extraRotation, bool negative)
{
    // Tested before Odb_PadOrientation, which may add an aperture to the design; a node without a
    // symbol leaves both design and file as they were.
    if (!out.apertures || out.apertures->SymbolName(node->aperture).empty())
        return false;
    OdbPadOrientation o = Odb_PadOrientation(*out.apertures, node->aperture, extraRotation);
    OdbFeature f = feature(OdbFeatureKind::Pad, node->x, node->y, negative);
    // The symbol is that of the aperture chosen with the orientation, while the D-code number
    // stays that of the node's own aperture.
    f.symbol = out.symbols ? out.symbols->SymbolNumber(o.aperture) : -1;
    f.dcode = ApBase_DcodeIndexToNumber(node->aperture);
    f.orient = o.orient;
    out.file->features.push_back(std::move(f));
    return true;
}

int Odb_ExportItem(OdbFeatureExport& out, const Item* item, bool negative)
{
    // The kind field carries other bits besides the kind, so it is masked before the comparison.
    // Unknown kinds give no features.
    switch (item->kind & kItemKindMask) {
    case kItemLine: return exportVertices(out, item, negative);
    case kItemRect: return exportRect(out, item, negative);
    case kItemCircle: return exportCircle(out, item, negative);
    case kItemArc:
        addArc(out, item, {item->arc.sx, item->arc.sy}, {item->arc.ex, item->arc.ey}, {item->arc.cx, item->arc.cy},
               negative);
        return 1;
    case kItemText: return exportText(out, item, negative);
    case kItemPolygon: return exportPolygon(out, item, negative);
    default: return 0;
    }
}

int Odb_ExportItemsOnLayer(OdbFeatureExport& out, const SList* items, const Layer* layer, bool negative)
{
    int made = 0;
    for (const Item* item = Item_First(items); item; item = item->next)
        made += item->layer == layer ? Odb_ExportItem(out, item, negative) : 0;
    return made;
}

int Odb_ExportNodesOnLayer(OdbFeatureExport& out, const SList* nodes, const Layer* layer, double extraRotation,
                           bool negative)
{
    int made = 0;
    for (const NetNode* node = Node_First(nodes); node; node = node->next) {
        // Deleted nodes stay in the list and have to be passed over here. A node without a symbol
        // is not counted.
        if (!node->deleted && node->layer == layer)
            made += Odb_ExportNodeAsPad(out, node, extraRotation, negative) ? 1 : 0;
    }
    return made;
}
