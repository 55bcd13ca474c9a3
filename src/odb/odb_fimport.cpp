// Features of an imported layer into the design: items, flashes, surfaces and drill hits.
#include "odb/odb_fimport.h"

#include <cmath>
#include <cstdio>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "odb/odb_contour.h"
#include "odb/odb_files.h"
#include "odb/odb_font.h"
#include "odb/odb_links.h"
#include "odb/odb_rout.h"
#include "odb/odb_symbols.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kImportFill = 129;

// Which numbers of a standard symbol are no lengths: counts, corner codes and angles.
bool isLength(int code, int position)
{
    // Positions count from 0, as in the numbers array. A rounded rectangle's position 3 is a
    // corner code and must reach the table unscaled, while its positions 0 to 2 are converted like
    // any length.
    switch (code) {
    case kOdbSymMoire: return position != 2 && position != 5;
    case kOdbSymRectChamfer:
    case kOdbSymRectRound: return position != 3;
    case kOdbSymSrThs: case kOdbSymSThs: case kOdbSymSTho: case kOdbSymRcThs: case kOdbSymRcTho:
    case kOdbSymThr: case kOdbSymThs: return position != 2 && position != 3;
    default: return true;
    }
}

// Parses the symbol name into numbers, brings the lengths to the design's user unit and has the
// table define the aperture. The result is a D-code index, or -1 for a null symbol, an unparsed
// name or a missing table.
int32_t defineStandard(Workspace* w, const OdbSymbolName& name, int rotation, bool mirrored, int32_t dcode)
{
    double numbers[6];
    int code = OdbSymbol_ParseStandard(name.name, numbers);
    // Resolve counts a null symbol as standard, so it ends here with -1 and is not looked up as a
    // user symbol.
    if (code == kOdbSymNone || code == kOdbSymNull)
        return -1;
    if (code == kOdbSymHole) // the finished hole: a round of its diameter
        code = kOdbSymRound;
    // The sizes go through design units and are divided by the units of one user unit, so the
    // table gets them in the unit current in the workspace.
    const double perUser = Units_PerUserUnit(Units_CurrentUnit(w));
    ApSymbolValues values{};
    for (int i = 0; i < 6; ++i) {
        values.p[i] = isLength(code, i) ? Odb_SymbolSizeToUnits(numbers[i], name.units) / perUser : numbers[i];
    }
    DcodeTable* table = Dcode_TableOf(w);
    return table ? Dcode_DefineFromSymbol(table, w, code, &values, rotation, mirrored ? 1 : 0, dcode) : -1;
}

// The last field depends on the aperture: 0 for a surface, which passes -1, and -1 for a real
// index, index 0 included.
DrawAttr attrOf(Layer* layer, int32_t aperture)
{
    return DrawAttr{layer, aperture, kImportFill, aperture >= 0 ? -1 : 0};
}

OdbPointUnits units(double x, double y, OdbUnits u)
{
    return {Odb_FeatureToUnits(x, u), Odb_FeatureToUnits(y, u)};
}

struct Targets {
    SList* items;
    SList* nodes;
    int enter; // the objects are entered in their layers
};

Targets targetsOf(const OdbLayerImport& in)
{
    // Both lists have to be given. With one alone, the objects go to the design's own lists and
    // are entered in their layers.
    if (in.intoItems && in.intoNodes)
        return {in.intoItems, in.intoNodes, 0};
    DesignData* d = Dsn_Of(in.w);
    return {Dsn_Items(in.w), d ? d->freeNodes : nullptr, 1};
}

struct FeatureCtx {
    OdbLayerImport& in;
    const OdbFeaturesFile& file;
    Targets to;
    // Null on other layers. The import functions test this pointer to tell a drill layer, where
    // pads become hits and the other kinds make nothing.
    OdbToolHits* hits; // drill layers
};

int32_t symbolOf(FeatureCtx& c, const OdbFeature& f, int rotation, bool mirrored)
{
    // A serial without an entry gives -1, and the callers pass that index on rather than dropping
    // the feature.
    const OdbNameEntry* entry = c.file.SymbolBySerial(f.symbol);
    return entry ? c.in.apertures->Resolve(entry->name, c.file.units, rotation, mirrored, f.dcode) : -1;
}

int flash(FeatureCtx& c, Layer* layer, int32_t ap, OdbPointUnits at, int extraAngle)
{
    int made = 0;
    for (const OdbPlacement& p : *c.in.placements) {
        OdbPointUnits q = p.Map(at);
        // The sum is brought back under a full turn: a placement at 270 with 180 extra gives 450,
        // so the aperture is turned by 90.
        int32_t rotated = c.in.apertures->Rotated(ap, (p.angle + extraAngle) % 360);
        made += Node_Create(c.in.w, c.to.nodes, q.x, q.y, layer, rotated, nullptr, c.to.enter) ? 1 : 0;
    }
    c.in.nodes += made;
    return made;
}

int importLine(FeatureCtx& c, const OdbFeature& f, Layer* layer)
{
    const int32_t ap = symbolOf(c, f, 0, false);
    const OdbPointUnits a = units(f.x, f.y, c.file.units), b = units(f.xe, f.ye, c.file.units);
    // The ends are compared in design units, so two ends that differ in the file but convert to
    // the same point also make a flash.
    if (a.x == b.x && a.y == b.y)
        return flash(c, layer, ap, a, 0);
    int made = 0;
    for (const OdbPlacement& p : *c.in.placements) {
        OdbPointUnits s = p.Map(a), e = p.Map(b);
        // Each placement maps the ends differently and so builds a vertex list of its own, handed
        // to its item.
        SList* vertices = Node_NewList();
        Vtx_Append(vertices, s.x, s.y, 0);
        Vtx_Append(vertices, e.x, e.y, 0);
        DrawAttr attr = attrOf(layer, c.in.apertures->Rotated(ap, p.angle));
        made += Item_CreateLine(c.in.w, c.to.items, vertices, &attr, nullptr, c.to.enter) ? 1 : 0;
    }
    c.in.items += made;
    return made;
}

int importArc(FeatureCtx& c, const OdbFeature& f, Layer* layer)
{
    const int32_t ap = symbolOf(c, f, 0, false);
    OdbPointUnits centre = units(f.xc, f.yc, c.file.units);
    OdbPointUnits start = units(f.x, f.y, c.file.units), end = units(f.xe, f.ye, c.file.units);
    int made = 0;
    for (const OdbPlacement& p : *c.in.placements) {
        OdbPointUnits m = p.Map(centre), s = p.Map(start), e = p.Map(end);
        // Design arcs run counter-clockwise; a mirror turns the record's direction round.
        if (f.clockwise != p.mirror)
            std::swap(s, e);
        // The radius is measured after mapping, from the end point, and rounded to the nearest
        // unit: an offset of (2, 3) gives 3.606, hence 4. The casts make the subtraction run in
        // double, where two far apart coordinates cannot overflow.
        const int32_t r = static_cast<int32_t>(std::hypot(double(e.x) - m.x, double(e.y) - m.y) + 0.5);
        DrawAttr attr = attrOf(layer, c.in.apertures->Rotated(ap, p.angle));
        // Coinciding ends mean a full circle, since an arc between equal points would not tell a
        // whole turn from none.
        Item* item = s.x == e.x && s.y == e.y
                         ? Item_CreateCircle(c.in.w, c.to.items, m.x, m.y, r, &attr, nullptr, c.to.enter)
                         : Item_CreateArc(c.in.w, c.to.items, m.x, m.y, r, s.x, s.y, e.x, e.y, &attr, nullptr, c.to.enter);
        made += item ? 1 : 0;
    }
    c.in.items += made;
    return made;
}

int importPad(FeatureCtx& c, const OdbFeature& f, Layer* layer)
{
    const OdbPointUnits at = units(f.x, f.y, c.file.units);
    // On a drill layer the symbol name is the tool and no aperture is resolved, so the pad's
    // orientation plays no part. A serial without an entry adds no hit.
    if (c.hits) {
        const OdbNameEntry* entry = c.file.SymbolBySerial(f.symbol);
        int made = entry ? c.hits->Add(Odb_SplitSymbolName(entry->name, c.file.units), at, *c.in.placements) : 0;
        c.in.hits += made;
        return made;
    }
    // The pad's own angle and mirror are built into the aperture by Resolve, so flash adds the
    // placement's angle and gets 0 as the extra one.
    const OdbOrientation o = Odb_OrientationAngle(f.orient, f.angle);
    return flash(c, layer, symbolOf(c, f, o.angle, o.mirrored), at, 0);
}

int importSurface(FeatureCtx& c, const OdbFeature& f, Layer* layer)
{
    int made = 0;
    for (const OdbPlacement& p : *c.in.placements) {
        OdbTransform t = p.transform;
        // The transform carries the angle and mirror, and its origin has to be set to the
        // placement's offset before the geometry is made.
        t.originX = p.offset.x, t.originY = p.offset.y;
        PEGeom g = Odb_SurfaceToGeom(f, c.file.units, &t);
        // A placement whose geometry fails is skipped and the others still go on.
        if (!g)
            continue;
        // One surface may give several items, so they are collected in a list of their own and
        // then spliced into the target. After that just the empty header is left to free.
        SList* list = Node_NewList();
        DrawAttr attr = attrOf(layer, -1);
        made += PolyEng_GeomToItemsFine(g, &attr, 1, list);
        if (c.to.enter)
            Item_SpliceListWithRefs(c.in.w, list, c.to.items);
        else
            Item_SpliceListUndo(c.in.w, list, c.to.items);
        Node_FreeListHeader(list);
        Poly_DeleteGeom(g);
    }
    c.in.items += made;
    return made;
}

// A stroke is a line of a round symbol as wide as the text's width factor says (1: 12 mils).
int importText(FeatureCtx& c, const OdbFeature& f, Layer* layer)
{
    // The text is counted once as dropped, whatever the number of placements, and the comma
    // expression then returns 0 objects made.
    if (!c.in.font || c.in.font->chars.empty())
        return ++c.in.dropped, 0;
    const double toInch = c.file.units == OdbUnits::Mm ? 1 / 25.4 : 1;
    // The place is given to the expansion in inches, whatever the unit of the file.
    const std::string text = c.in.expand ? c.in.expand(f.text, f.x * toInch, f.y * toInch) : f.text;
    char symbol[32];
    // A factor of 1 gives "r12" and 0.5 gives "r6". The sign is dropped, as a size cannot be
    // negative.
    std::snprintf(symbol, sizeof symbol, "r%.4g", std::fabs(f.widthFactor) * 12);
    // The name was built in mils, so it is resolved as an inch symbol even in a metric file. A
    // round looks the same at every angle, so the strokes below use this index without turning it.
    const int32_t ap = c.in.apertures->Resolve(symbol, OdbUnits::Inch, 0, false, 0);
    int made = 0;
    for (const OdbTextStroke& s : Odb_TextStrokes(*c.in.font, f, text, toInch)) {
        const OdbPointUnits a{Odb_InchToUnits(s.x1), Odb_InchToUnits(s.y1)}, b{Odb_InchToUnits(s.x2), Odb_InchToUnits(s.y2)};
        for (const OdbPlacement& p : *c.in.placements) {
            OdbPointUnits from = p.Map(a), to = p.Map(b);
            SList* vertices = Node_NewList();
            Vtx_Append(vertices, from.x, from.y, 0);
            Vtx_Append(vertices, to.x, to.y, 0);
            DrawAttr attr = attrOf(layer, ap);
            made += Item_CreateLine(c.in.w, c.to.items, vertices, &attr, nullptr, c.to.enter) ? 1 : 0;
        }
    }
    c.in.items += made;
    return made;
}

int importFeature(FeatureCtx& c, const OdbFeature& f)
{
    // The layer is asked for per feature because positive and negative ones may belong on
    // different layers.
    Layer* layer = c.in.links->LayerForPolarity(*c.in.link, f.negative);
    if (!layer)
        return 0;
    switch (f.kind) {
    case OdbFeatureKind::Line: return c.hits ? 0 : importLine(c, f, layer);
    case OdbFeatureKind::Arc: return c.hits ? 0 : importArc(c, f, layer);
    case OdbFeatureKind::Pad: return importPad(c, f, layer);
    case OdbFeatureKind::Surface: return c.hits ? 0 : importSurface(c, f, layer);
    case OdbFeatureKind::Text: return c.hits ? 0 : importText(c, f, layer);
    case OdbFeatureKind::Barcode: return 0;
    }
    return 0;
}

} // namespace

int32_t OdbApertureCache::Resolve(const std::string& entry, OdbUnits fileUnits, int rotation, bool mirrored,
                                  int32_t dcode)
{
    const OdbSymbolName name = Odb_SplitSymbolName(entry, fileUnits);
    // The wanted D-code number is not in the key: a later use of the same name, rotation and
    // mirror gets the aperture already made, whatever number it asks for.
    auto key = std::make_tuple(entry, rotation, mirrored);
    if (auto it = entries_.find(key); it != entries_.end())
        return it->second;
    double numbers[6];
    const bool standard = OdbSymbol_ParseStandard(name.name, numbers) != kOdbSymNone;
    const int32_t index = standard ? defineStandard(w_, name, rotation, mirrored, dcode) : DefineUser(name.name, rotation, mirrored);
    // Failures are not remembered, so the next use of the name tries again.
    if (index >= 0)
        entries_.emplace(key, index);
    return index;
}

int32_t OdbApertureCache::Rotated(int32_t index, int degrees)
{
    DcodeTable* table = Dcode_TableOf(w_);
    if (index < 0 || degrees % 360 == 0 || !table)
        return index;
    int32_t rotated = table->RotatedIndex(index, degrees % 360);
    // When the table has no turned aperture to give, the unturned one is used, so the object still
    // gets a valid index.
    return rotated >= 0 ? rotated : index;
}

OdbOrientation Odb_OrientationAngle(int orient, double clockwiseAngle)
{
    // Orientations 0 to 3 are clockwise quarter turns: 1 becomes 270 counter-clockwise, and the
    // modulo turns the 360 of orientation 0 into 0.
    if (orient >= 0 && orient <= 3)
        return {(360 - 90 * orient) % 360, false};
    if (orient >= 4 && orient <= 7)
        return {90 * (orient - 4), true};
    // fmod keeps the sign, so -30 is lifted to 330. The modulo after rounding is needed because
    // 359.7 rounds to 360 and has to become 0.
    double a = std::fmod(clockwiseAngle, 360.0);
    int degrees = static_cast<int>(std::lround(a < 0 ? a + 360 : a)) % 360;
    // Turning clockwise and then mirroring equals mirroring first and then turning
    // counter-clockwise by the same angle, so the angle stays as it is here. Without a mirror, 30
    // clockwise becomes 330.
    if (orient == kOdbOrientMirrorAngle)
        return {degrees, true};
    return {(360 - degrees) % 360, false};
}

int Odb_ImportLayerFeatures(OdbLayerImport& in, const OdbFeaturesFile& file)
{
    if (!in.link || !in.placements)
        return 0;
    if (in.link->rout)
        return Odb_ImportRout(in, file);
    OdbToolHits hits(in.w, in.link->base, in.tools, in.log);
    FeatureCtx c{in, file, targetsOf(in), in.link->drill ? &hits : nullptr};
    // One entry per feature, empty ones included, keeps the index equal to the feature's position
    // in the file.
    if (in.made)
        in.made->assign(file.features.size(), OdbMadeObjects{});
    int made = 0;
    for (size_t i = 0; i < file.features.size(); ++i) {
        // The tails are noted before each feature. New objects are appended, so whatever follows
        // the old tail afterwards was made by this feature; an insertion elsewhere in the list
        // would be missed.
        Item* lastItem = c.to.items ? static_cast<Item*>(c.to.items->tail) : nullptr;
        NetNode* lastNode = c.to.nodes ? static_cast<NetNode*>(c.to.nodes->tail) : nullptr;
        made += importFeature(c, file.features[i]);
        if (!in.made)
            continue;
        // A null tail means the list was empty before, so everything from its head on is new.
        for (Item* it = lastItem ? lastItem->next : Item_First(c.to.items); it; it = it->next)
            (*in.made)[i].items.push_back(it);
        for (NetNode* n = lastNode ? lastNode->next : (c.to.nodes ? static_cast<NetNode*>(c.to.nodes->head) : nullptr); n;
             n = n->next)
            (*in.made)[i].nodes.push_back(n);
    }
    return made;
}
