/*
 * Builds and looks up the in-memory model of a DXF drawing, which a conversion later reads. Entity
 * constructors fill an object, work out its box and hand it to whichever list `r->current` points
 * at, while blocks go into their own sorted list. Symbol tables are owned by the reader, and the
 * objects refer to their entries by plain pointer, so they must not outlive it. Block lookups walk
 * the list or, while a DxfBlockIndex lives, use its map; a generation counter tells inserts when a
 * remembered block is stale. Coordinates stay in DXF units until the conversion functions apply
 * offset, scale and import unit.
 */
#include "translators/dxf/dxf_model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <strings.h>
#include <unordered_map>
#include <unordered_set>

#include "core/str_text.h"
#include "model/units.h"

namespace {

// Ownership passes to the current list, which may be the top level or another list the reader was
// pointed at. The returned pointer stays good when the vector grows, because only the owning
// pointers move.
DxfObject* link(DxfReader* r, std::unique_ptr<DxfObject> o)
{
    // Taken before the move, which leaves `o` null.
    DxfObject* p = o.get();
    r->current->push_back(std::move(o));
    return p;
}

std::unique_ptr<DxfObject> make(int kind, double width, int paper, DxfLtype* lt, DxfLayer* layer, const char* handle)
{
    auto o = std::make_unique<DxfObject>();
    Dxf_ObjectInit(o.get(), kind, width, paper, lt, layer, handle);
    return o;
}

} // namespace

int Dxf_NameCompare(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

std::unique_ptr<DxfReader> Dxf_NewReader(Workspace* w, const char* path)
{
    auto r = std::make_unique<DxfReader>();
    r->workspace = w;
    r->path = path ? path : "";
    const int unit = w ? Units_CurrentUnit(w) : 2;
    // The unit must be settled before the two calls below, since Dxf_ToDxfUnits reads it. The user
    // scale is still 1 here, so the limits come out in plain import units.
    r->importUnit = unit == 0 ? 2 : unit;
    const double lo = Dxf_ToDxfUnits(r.get(), -715000000);
    const double hi = Dxf_ToDxfUnits(r.get(), 715000000);
    r->extMin = {lo, lo};
    r->extMax = {hi, hi};
    Dxf_ObjectInit(&r->drawing, kDxfDrawing, -1.0, 0, nullptr, nullptr, nullptr);
    return r;
}

std::string Dxf_FileName(const DxfReader* r)
{
    const size_t slash = r->path.find_last_of("/\\");
    return slash == std::string::npos ? r->path : r->path.substr(slash + 1);
}

// Sets only the head fields and leaves the others as they are. The four box fields have no initial
// value in the struct, so they must not be read before this has run.
void Dxf_ObjectInit(DxfObject* o, int kind, double width, int paper, DxfLtype* lt, DxfLayer* layer, const char* handle)
{
    o->kind = kind;
    o->width = width;
    o->paper = paper;
    o->linetype = lt;
    o->layer = layer;
    o->handle = handle ? handle : "";
    o->options = 9;
    o->count = 1;
    Dxf_ExtentsEmpty(o);
}

// `pts` must hold at least `count` points. A count of zero gives an object whose box stays empty.
DxfObject* Dxf_NewPointList(DxfReader* r, const DxfPoint* pts, int count, double width, int closing, int paper,
                            DxfLtype* lt, DxfLayer* layer, const char* handle)
{
    auto o = make(kDxfPointList, width, paper, lt, layer, handle);
    o->points.assign(pts, pts + count);
    o->count = count;
    o->closing = closing;
    for (const DxfPoint& p : o->points)
        Dxf_ExtentsAdd(o.get(), p);
    return link(r, std::move(o));
}

DxfObject* Dxf_NewArc(DxfReader* r, DxfPoint centre, DxfPoint start, DxfPoint end, double radius, int paper,
                      DxfLtype* lt, DxfLayer* layer, const char* handle)
{
    auto o = make(kDxfArc, 0.0, paper, lt, layer, handle);
    o->centre = centre;
    o->start = start;
    o->end = end;
    o->radius = radius;
    // The chord's normal points to the arc's middle: the arc runs counter-clockwise from start.
    const DxfPoint n = Dxf_UnitNormal(start, end);
    Dxf_ExtentsAdd(o.get(), start);
    Dxf_ExtentsAdd(o.get(), end);
    // The third point is the middle of the arc. With centre (0,0), radius 1, start (1,0) and end
    // (0,1) the normal is (0.707, 0.707), which is that point; with the ends swapped it turns
    // round and gives the middle of the other arc.
    Dxf_ExtentsAdd(o.get(), {centre.x + radius * n.x, centre.y + radius * n.y});
    return link(r, std::move(o));
}

DxfObject* Dxf_NewCircle(DxfReader* r, DxfPoint centre, double radius, int paper, DxfLtype* lt, DxfLayer* layer,
                         const char* handle)
{
    auto o = make(kDxfCircle, 0.0, paper, lt, layer, handle);
    o->centre = centre;
    o->radius = radius;
    Dxf_ExtentsAdd(o.get(), {centre.x - radius, centre.y - radius});
    Dxf_ExtentsAdd(o.get(), {centre.x + radius, centre.y + radius});
    return link(r, std::move(o));
}

namespace {

void textExtents(const DxfReader* r, DxfObject* o)
{
    Dxf_ExtentsAdd(o, o->insertion);
    // With a second point given, the two points span the box and no width is estimated.
    if (o->alignmentGiven) {
        Dxf_ExtentsAdd(o, o->alignment);
        return;
    }
    // Text that is empty or all spaces draws nothing, so the box is turned inside out again,
    // undoing the insertion point added above; Dxf_ExtentsFound then reports none.
    if (o->text.find_first_not_of(' ') == std::string::npos) {
        o->xmin = o->ymin = Dxf_ToDxfUnits(r, 715000000);
        o->xmax = o->ymax = Dxf_ToDxfUnits(r, -715000000);
        return;
    }
    // One character is taken to be as wide as the text is high, times the width factor. A style
    // without a fixed height uses its last height instead.
    double w = o->style.fixedHeight * o->style.widthFactor;
    if (w == 0.0)
        w = o->style.lastHeight * o->style.widthFactor;
    const double a = o->rotation * M_PI / 180.0;
    const double n = static_cast<double>(o->text.size());
    const DxfPoint d {n * w * std::cos(a), n * w * std::sin(a)};
    const DxfPoint p = o->insertion;
    // The estimated run is laid out from the insertion point by justification. Four characters of
    // height 2 at x = 10, unrotated, give a run of 8: centred it spans 6 to 14, right-justified 2
    // to 10, otherwise 10 to 18.
    if (o->hjust == 1) {
        Dxf_ExtentsAdd(o, {p.x - d.x / 2, p.y - d.y / 2});
        Dxf_ExtentsAdd(o, {p.x + d.x / 2, p.y + d.y / 2});
    } else if (o->hjust == 2) {
        Dxf_ExtentsAdd(o, {p.x - d.x, p.y - d.y});
    } else {
        Dxf_ExtentsAdd(o, {p.x + d.x, p.y + d.y});
    }
}

} // namespace

// The style is copied into the object, so later changes to the table's entry do not reach this
// text; the font record is still shared.
DxfObject* Dxf_NewText(DxfReader* r, const std::string& text, const DxfStyle& style, DxfPoint insertion,
                       DxfPoint alignment, double rotation, double boxWidth, int hjust, int vjust, int alignmentGiven,
                       int paper, DxfLayer* layer)
{
    auto o = make(kDxfText, -1.0, paper, nullptr, layer, nullptr);
    o->text = text;
    o->style = style;
    o->insertion = insertion;
    o->alignment = alignment;
    o->rotation = rotation;
    o->boxWidth = boxWidth;
    o->hjust = hjust;
    o->vjust = vjust;
    o->alignmentGiven = alignmentGiven;
    o->count = 2;
    // Must follow the assignments above, because the estimate reads the text, style, points,
    // rotation and justification from the object.
    textExtents(r, o.get());
    return link(r, std::move(o));
}

DxfObject* Dxf_NewPolyline(DxfReader* r, std::vector<DxfVertex> chain, double startWidth, double endWidth, int flags,
                           int splineFrame, int paper, DxfLtype* lt, DxfLayer* layer, const char* handle)
{
    // A chain of fewer than two vertices adds nothing to the list, so callers must expect null.
    if (chain.size() < 2)
        return nullptr;
    auto o = make(kDxfPolyline, -1.0, paper, lt, layer, handle);
    o->startWidth = startWidth;
    o->endWidth = endWidth;
    o->flags = flags;
    o->splineFrame = splineFrame;
    o->count = static_cast<int>(std::min<size_t>(chain.size(), 1u << 30));
    // The width is constant only if the default end width and both widths of each vertex, the last
    // included, equal the default start width. Otherwise the object's width stays at -1 and the
    // vertices' own widths count.
    bool constant = Dxf_RealsEqual(startWidth, endWidth);
    for (const DxfVertex& v : chain) {
        constant = constant && Dxf_RealsEqual(v.startWidth, startWidth) && Dxf_RealsEqual(v.endWidth, startWidth);
        Dxf_ExtentsAdd(o.get(), {v.x, v.y});
        // The box grows by the whole width on each side, not half of it: a vertex at x = 10 with
        // width 2 reaches from 8 to 12.
        const double w = std::max(v.startWidth, v.endWidth);
        if (w > 0.0) {
            Dxf_ExtentsAdd(o.get(), {v.x - w, v.y - w});
            Dxf_ExtentsAdd(o.get(), {v.x + w, v.y + w});
        }
    }
    o->constantWidth = constant ? 1 : 0;
    if (constant)
        o->width = startWidth;
    // Ends that meet set the closed bit, and the repeated last vertex stays in the chain. Two
    // vertices are not enough, as they would only run out and back along one line.
    if (!(flags & 1) && chain.size() >= 3 &&
        Dxf_PointsNear({chain.front().x, chain.front().y}, {chain.back().x, chain.back().y}))
        o->flags |= 1;
    o->vertices = std::move(chain);
    return link(r, std::move(o));
}

DxfObject* Dxf_NewEllipse(DxfReader* r, DxfPoint centre, DxfPoint major, double ratio, double startParam,
                          double endParam, int paper, DxfLtype* lt, DxfLayer* layer, const char* handle)
{
    auto o = make(kDxfEllipse, 0.0, paper, lt, layer, handle);
    o->centre = centre;
    o->major = major;
    // The box is a square of the semi-major length around the centre, whatever the tilt or the
    // part of the ellipse drawn. A major axis of (3,4) with ratio 0.5 gives a = 5, a semi-minor
    // radius of 2.5 and a box of 5 each way.
    const double a = std::hypot(major.x, major.y);
    o->radius = a * ratio;
    o->startParam = startParam;
    o->endParam = endParam;
    Dxf_ExtentsAdd(o.get(), {centre.x - a, centre.y - a});
    Dxf_ExtentsAdd(o.get(), {centre.x + a, centre.y + a});
    return link(r, std::move(o));
}

DxfObject* Dxf_NewInsert(DxfReader* r, const std::string& block, std::vector<std::unique_ptr<DxfObject>> attribs,
                         DxfPoint at, double xScale, double yScale, double rotation, int paper, DxfLayer* layer,
                         const char* handle)
{
    auto o = make(kDxfInsert, 0.0, paper, nullptr, layer, handle);
    o->name = block;
    o->attribs = std::move(attribs);
    o->insertion = at;
    o->xScale = xScale;
    o->yScale = yScale;
    o->rotation = rotation;
    // Only the insertion point enters the box: the block is named but not looked up here, so it
    // may be defined later.
    Dxf_ExtentsAdd(o.get(), at);
    return link(r, std::move(o));
}

// The copy belongs to the caller and is not linked into a list. Layer, linetype and ATTDEF
// pointers are shared with the source, and fields not assigned here keep their defaults. The box
// has to be copied because `make` empties it.
std::unique_ptr<DxfObject> Dxf_CopyAttrib(const DxfObject& a)
{
    auto o = make(a.kind, a.width, a.paper, a.linetype, a.layer, a.handle.c_str());
    o->xmin = a.xmin;
    o->ymin = a.ymin;
    o->xmax = a.xmax;
    o->ymax = a.ymax;
    o->count = a.count;
    o->text = a.text;
    o->style = a.style;
    o->insertion = a.insertion;
    o->alignment = a.alignment;
    o->rotation = a.rotation;
    o->boxWidth = a.boxWidth;
    o->hjust = a.hjust;
    o->vjust = a.vjust;
    o->alignmentGiven = a.alignmentGiven;
    o->tag = a.tag;
    o->visible = a.visible;
    o->constant = a.constant;
    o->mask = a.mask;
    o->attdef = a.attdef;
    return o;
}

const DxfMlineStyle* Dxf_FindMlineStyle(const DxfReader* r, const std::string& name)
{
    for (const DxfMlineStyle& s : r->mlineStyles)
        if (Dxf_NameCompare(s.name, name) == 0)
            return &s;
    return nullptr;
}

DxfObject* Dxf_NewBlock(DxfReader* r, const std::string& name, DxfPoint base, double width, int paper,
                        DxfLayer* layer, std::vector<std::unique_ptr<DxfObject>> entities)
{
    auto o = make(kDxfBlock, width, paper, nullptr, layer, nullptr);
    o->name = name;
    o->base = base;
    o->entities = std::move(entities);
    auto& list = r->blocks.blocks;
    // Drops a living index and makes the blocks remembered by inserts stale, since the new block
    // may answer a name that was missing before.
    r->blocks.indexed = false;
    ++r->blocks.generation;
    // Placed after blocks of the same name, so the first one added remains the one that lookups
    // find.
    auto at = std::upper_bound(list.begin(), list.end(), name, [](const std::string& n, const auto& b) {
        return Dxf_NameCompare(n, b->name) < 0;
    });
    DxfObject* p = o.get();
    list.insert(at, std::move(o));
    return p;
}

// Does not look for an existing entry; a repeated name adds a second one, which then hides the
// first from Dxf_FindLtype.
DxfLtype* Dxf_AddLtype(DxfReader* r, const std::string& name)
{
    r->linetypes.push_back(std::make_unique<DxfLtype>());
    r->linetypes.back()->name = name;
    return r->linetypes.back().get();
}

DxfLtype* Dxf_FindLtype(DxfReader* r, const std::string& name)
{
    for (auto it = r->linetypes.rbegin(); it != r->linetypes.rend(); ++it)
        if (Dxf_NameCompare((*it)->name, name) == 0)
            return it->get();
    return nullptr;
}

DxfLayer* Dxf_AddLayer(DxfReader* r, const std::string& name)
{
    auto l = std::make_unique<DxfLayer>();
    l->name = name;
    // Sorted insertion loses the order in which layers were named, so the ordinal keeps it.
    l->ordinal = r->layerCounter++;
    auto at = std::upper_bound(r->layers.begin(), r->layers.end(), name, [](const std::string& n, const auto& x) {
        return Dxf_NameCompare(n, x->name) < 0;
    });
    DxfLayer* p = l.get();
    r->layers.insert(at, std::move(l));
    return p;
}

DxfLayer* Dxf_FindLayer(DxfReader* r, const std::string& name)
{
    // The binary search relies on the order Dxf_AddLayer keeps with the same comparison. Changing
    // a layer's name in place would break it.
    auto at = std::lower_bound(r->layers.begin(), r->layers.end(), name, [](const auto& x, const std::string& n) {
        return Dxf_NameCompare(x->name, n) < 0;
    });
    return at != r->layers.end() && Dxf_NameCompare((*at)->name, name) == 0 ? at->get() : nullptr;
}

DxfLayer* Dxf_FindOrAddLayer(DxfReader* r, const std::string& name)
{
    DxfLayer* l = Dxf_FindLayer(r, name);
    return l ? l : Dxf_AddLayer(r, name);
}

void Dxf_StyleInit(DxfStyle* s, const std::string& name)
{
    *s = DxfStyle {};
    s->name = name;
}

DxfStyle* Dxf_AddStyle(DxfReader* r, const std::string& name)
{
    r->styles.push_back(std::make_unique<DxfStyle>());
    Dxf_StyleInit(r->styles.back().get(), name);
    return r->styles.back().get();
}

// Searched from the back, so of several styles with one name the last added wins.
DxfStyle* Dxf_FindStyle(DxfReader* r, const std::string& name)
{
    for (auto it = r->styles.rbegin(); it != r->styles.rend(); ++it)
        if (Dxf_NameCompare((*it)->name, name) == 0)
            return it->get();
    return nullptr;
}

// Each file name gets one record, whatever its case, so styles using the same file share it. A new
// record has no design font yet.
DxfFont* Dxf_FindOrAddFont(DxfReader* r, const std::string& file)
{
    for (const auto& f : r->fonts)
        if (Dxf_NameCompare(f->file, file) == 0)
            return f.get();
    r->fonts.push_back(std::make_unique<DxfFont>());
    r->fonts.back()->file = file;
    return r->fonts.back().get();
}

std::string Dxf_BlockKey(const std::string& name)
{
    std::string key(name.c_str());
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Of several blocks with one name the first is kept, as in the list walk. The raised generation
// makes each insert look its block up afresh. Two indexes on one reader share the map, so the
// first to end sends the lookups of both back to the walk.
DxfBlockIndex::DxfBlockIndex(DxfReader* r) : list_(&r->blocks)
{
    list_->byName.clear();
    for (const auto& b : list_->blocks)
        if (b->kind == kDxfBlock)
            list_->byName.try_emplace(Dxf_BlockKey(b->name), b.get());
    list_->indexed = true;
    ++list_->generation;
}

DxfBlockIndex::~DxfBlockIndex()
{
    list_->indexed = false;
    list_->byName.clear();
    ++list_->generation;
}

DxfObject* Dxf_InsertedBlock(DxfReader* r, const DxfObject* insert)
{
    DxfBlockList& list = r->blocks;
    if (!list.indexed)
        return Dxf_FindBlock(r, insert->name);
    // A remembered result holds only for the same generation and the same name. Null is remembered
    // too, so a missing block is searched for once. Generations under an index start at 1, so an
    // insert's initial 0 does not match.
    if (insert->foundIn != list.generation || insert->foundName != insert->name) {
        insert->foundBlock = Dxf_FindBlock(r, insert->name);
        insert->foundName = insert->name;
        insert->foundIn = list.generation;
    }
    return insert->foundBlock;
}

DxfObject* Dxf_FindBlock(DxfReader* r, const std::string& name)
{
    if (r->blocks.indexed) {
        const auto it = r->blocks.byName.find(Dxf_BlockKey(name));
        return it == r->blocks.byName.end() ? nullptr : it->second;
    }
    for (const auto& b : r->blocks.blocks)
        if (b->kind == kDxfBlock && Dxf_NameCompare(b->name, name) == 0)
            return b.get();
    return nullptr;
}

namespace {

std::string upperName(std::string s)
{
    Str_Upper(s.data());
    return s;
}

} // namespace

// Must not run while a DxfBlockIndex lives, because its keys would still be the old names.
void Dxf_FixBlockNames(DxfReader* r)
{
    // The names in use, and per new name the next number to try: thousands of blocks whose names
    // clash once cleaned each find a free name in one step, not by trying every number again.
    std::unordered_set<std::string> taken;
    // All names are gathered before the first change, so a new name cannot collide with a block
    // further down the list.
    for (const auto& b : r->blocks.blocks)
        taken.insert(upperName(b->name));
    std::unordered_map<std::string, int> nextNumber;
    std::unordered_map<std::string, std::string> renamed; // old name (upper-cased), new name: the first such block
    for (const auto& b : r->blocks.blocks) {
        std::string name = b->name;
        for (char& c : name)
            if (c == '$' || c == '*')
                c = '_';
        if (name == b->name)
            continue;
        std::string free = name;
        const std::string key = upperName(name);
        if (taken.count(key)) {
            // The counter belongs to the cleaned name and carries on between blocks. With "A$B",
            // "A*B" and "A_B" present, the first becomes "A_B1" and the second starts at 2 and
            // becomes "A_B2", while "A_B" keeps its name.
            int& n = nextNumber.try_emplace(key, 1).first->second;
            do
                free = name + std::to_string(n++);
            while (taken.count(upperName(free)));
        }
        taken.insert(upperName(free));
        // For blocks sharing an old name the first one's new name is kept, so inserts still reach
        // the block they found before.
        renamed.try_emplace(upperName(b->name), free);
        b->name = free;
    }
    if (renamed.empty())
        return;
    // The inserts follow their blocks: an old name holds a '$' or '*', which no new name does.
    auto follow = [&](std::vector<std::unique_ptr<DxfObject>>& list) {
        for (auto& o : list)
            if (o->kind == kDxfInsert) {
                const auto it = renamed.find(upperName(o->name));
                if (it != renamed.end())
                    o->name = it->second;
            }
    };
    // Inserts sit both at the top level and inside blocks, so both are walked, after all the new
    // names are known.
    follow(r->objects);
    for (const auto& b : r->blocks.blocks)
        follow(b->entities);
}

// The tolerance is absolute. From a magnitude of 64 upwards neighbouring doubles lie further apart
// than this, so there only identical values are equal.
bool Dxf_RealsEqual(double a, double b) { return std::fabs(a - b) < 1e-14; }

bool Dxf_RealsEqualRel(double a, double b)
{
    // Scaled by the larger magnitude: a plain max(a, b) is zero or negative for values at or
    // below zero, where the quotient is infinite, NaN or negative.
    const double m = std::max(std::fabs(a), std::fabs(b));
    if (m == 0.0)
        return true;
    // 1000 and 1000 + 1e-12 differ by about 1e-15 of their size and are equal here, though not by
    // Dxf_RealsEqual.
    return std::fabs(a - b) / m < 1e-14;
}

bool Dxf_PointsEqual(DxfPoint p, DxfPoint q) { return Dxf_RealsEqual(p.x, q.x) && Dxf_RealsEqual(p.y, q.y); }

// The tolerance applies to each axis separately and is in DXF units, whatever the import unit.
bool Dxf_PointsNear(DxfPoint p, DxfPoint q) { return std::fabs(p.x - q.x) <= 2e-6 && std::fabs(p.y - q.y) <= 2e-6; }

// The normal points to the right of the way from p to q: (0,0) to (2,0) gives (0,-1). For points
// that coincide the near-zero vector is returned undivided, so callers can't count on length 1.
DxfPoint Dxf_UnitNormal(DxfPoint p, DxfPoint q)
{
    DxfPoint n {q.y - p.y, p.x - q.x};
    const double len = std::hypot(n.x, n.y);
    if (len >= 1e-14) {
        n.x /= len;
        n.y /= len;
    }
    return n;
}

// Despite the name this goes down to a whole degree, after cutting to ten-thousandths: 89.99 gives
// 89, and -0.5 becomes -5000, then 3595000 after adding a full turn, so 359.
int Dxf_RoundAngle(double degrees)
{
    const double t = std::trunc(degrees * 10000.0);
    // Out-of-range and NaN angles are taken as 0 rather than converted with undefined result.
    if (!(std::fabs(t) < 9e18))
        return 0;
    int64_t v = static_cast<int64_t>(t) % 3600000;
    // The remainder takes the sign of the dividend, so a negative angle needs one more turn to
    // fall in range.
    if (v < 0)
        v += 3600000;
    return static_cast<int>(v / 10000);
}

// Undoes the unit and the user scale but not the offsets, so it suits lengths rather than
// positions. A scale of practically zero is left out to avoid dividing by it.
double Dxf_ToDxfUnits(const DxfReader* r, int32_t length)
{
    double v = Units_ToUser(length, r->importUnit);
    if (std::fabs(r->userScale) > 1e-14)
        v /= r->userScale;
    return v;
}

namespace {

// A length in the import unit as internal units; one beyond the range is counted.
int32_t toTrazel(const DxfReader* r, double v)
{
    int clamped = 0;
    const int32_t n = Units_FromUser(v, r->importUnit, &clamped);
    // The count can change through a const reader because `beyond` is mutable. Only the first
    // clamped value records its line, taken from `beyond.line`, which must therefore name the
    // object being converted. A point beyond the range on both axes counts twice.
    if (clamped && r->beyond.count++ == 0)
        r->beyond.firstLine = r->beyond.line;
    return n;
}

} // namespace

int32_t Dxf_LengthToTrazel(const DxfReader* r, double length) { return toTrazel(r, length * r->userScale); }

// The offset is in DXF units and comes off before scaling: x = 12 with offset 10 and scale 2 gives
// 4 import units.
void Dxf_PointToTrazel(const DxfReader* r, DxfPoint p, int32_t* x, int32_t* y)
{
    *x = toTrazel(r, r->userScale * (p.x - r->xOffset));
    *y = toTrazel(r, r->userScale * (p.y - r->yOffset));
}

void Dxf_ExtentsEmpty(DxfObject* o)
{
    // Reversed limits let the first added point set both minimum and maximum.
    o->xmin = o->ymin = DBL_MAX;
    o->xmax = o->ymax = -DBL_MAX;
}

// A NaN coordinate leaves the box as it was, because comparisons with it are false and the old
// value stays.
void Dxf_ExtentsAdd(DxfObject* o, DxfPoint p)
{
    o->xmin = std::min(o->xmin, p.x);
    o->ymin = std::min(o->ymin, p.y);
    o->xmax = std::max(o->xmax, p.x);
    o->ymax = std::max(o->ymax, p.y);
}

void Dxf_UniteExtents(DxfObject* a, const DxfObject* b)
{
    // An empty box holds extreme values at its corners, and adding them would stretch `a` over the
    // whole range of doubles.
    if (!Dxf_ExtentsFound(b))
        return;
    Dxf_ExtentsAdd(a, {b->xmin, b->ymin});
    Dxf_ExtentsAdd(a, {b->xmax, b->ymax});
}

// A box of a single point counts as found, since its limits are equal.
bool Dxf_ExtentsFound(const DxfObject* o) { return o->xmin <= o->xmax && o->ymin <= o->ymax; }
