// What the Barco reader draws in place: flashes, draws and arcs through the photoplot
// interpreter, the contents of blocks and complex symbols at their placement, contour areas as
// filled polygons with holes, texts, and the polarity layers all of it goes to.
#include <algorithm>
#include <cmath>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/text_style_rec.h"
#include "gerber/internal/barco_types.h"
#include "gerber/plot_interp.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_fill.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/vertex.h"

namespace {

constexpr int kAreaFilled = 1;
constexpr int kAreaVoid = 2;
constexpr int kArcCounterClockwise = 4;
constexpr int kArcClockwise = 5;

// The outlines folded into areas with holes: nested outlines alternate, crossing ones give their
// exclusive-or.
PEGeom foldOutlines(const std::vector<BarcoPath>& paths)
{
    PEGeom result = nullptr;
    for (const BarcoPath& path : paths) {
        if (path.size() < 3)
            continue;
        PEGeom g = Barco_PathGeom(path);
        if (!g)
            continue;
        if (!result) {
            result = g;
            continue;
        }
        PEGeom next = Poly_Xor(result, g);
        Poly_DeleteGeom(g);
        Poly_DeleteGeom(result);
        result = next;
    }
    return result;
}

void emitLoop(BarcoReader* r, PEGeom g, int areaKind)
{
    SList* vertices = PolyEng_OutlineVertices(g, PolyEng_ApertureArcDeviation());
    if (!vertices)
        return;
    bool first = true;
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        const GeomPoint p = Vtx_GetPoint(v);
        if (first)
            Plot_BeginArea(r->plot, r->w, p.x, p.y, 0, areaKind);
        else
            Plot_AreaPoint(r->plot, r->w, p.x, p.y);
        first = false;
    }
    Vtx_FreeList(vertices, 1);
    Plot_Flush(r->plot, r->w, 0);
}

void emitPolygon(BarcoReader* r, PEGeom polygon)
{
    emitLoop(r, polygon, kAreaFilled);
    for (PEGeom v = Poly_FirstVoid(polygon); v; v = Poly_NextVoid(v))
        emitLoop(r, v, kAreaVoid);
    Barco_CountElement(r);
}

void emitGeom(BarcoReader* r, PEGeom g)
{
    if (!g)
        return;
    if (Poly_IsList(g)) {
        for (PEGeom m = Poly_FirstGeom(g); m; m = Poly_NextGeom(m))
            emitGeom(r, m);
        return;
    }
    emitPolygon(r, g);
}

// The fill-parameter block of a DPF fill pattern: vector hatch rows at the pattern's angles (HV,
// V, H, L, R, LR), or a grid of dots (B) or of staggered dots with a border (C, C45, C90), all with
// a round pen of the pattern width (at least 1 mil) and the pattern spacing.
PolyFillParams patternBlock(BarcoReader* r, const BarcoSymbol* s)
{
    DcodeTable* table = Dcode_TableOf(r->w);
    const int32_t pen = table ? Dcode_Define(table, 1, std::max(s->patternWidth, kBarcoOneMil), 0, 0, nullptr, nullptr)
                              : -1;
    const int32_t d = pen < 0 ? 0 : ApBase_DcodeIndexToNumber(pen), spacing = s->spacing;
    PolyFillParams b{};
    int32_t* word = b.word;
    word[0] = s->pattern <= 5 ? 1 : 2; // hatched, or flashes of a D-code
    word[1] = Layer_GetNumber(r->plot->attr->layer);
    word[4] = 2; // vector fill
    word[6] = d;
    word[15] = word[16] = spacing;
    word[19] = 127000;
    switch (s->pattern) {
    case 0: word[7] = d; word[9] = 0; word[10] = 90; break;
    case 1: word[9] = 90; break;
    case 2: word[9] = 0; break;
    case 3: word[9] = 45; break;
    case 4: word[9] = 135; break;
    case 5: word[7] = d; word[9] = 45; word[10] = 135; break;
    case 6: word[16] = 0; word[17] = spacing; break;
    case 7:
    case 8: word[2] = word[7] = d; word[13] = spacing / 2; word[17] = spacing; break;
    default: word[2] = word[7] = d; word[17] = spacing; break;
    }
    return b;
}

// The fill lines and flashes of the areas.
int64_t fillItemsOf(const SList* areas)
{
    int64_t n = 0;
    for (const Item* p = Item_First(areas); p; p = p->next)
        n += int64_t{p->poly.fills ? p->poly.fills->count : 0} + (p->poly.nodes ? p->poly.nodes->count : 0);
    return n;
}

// The areas as polygons hatched by the symbol's fill pattern; the polygon's own outline is not
// drawn, its fill is. A pattern too fine to be made leaves the areas solid, with a message. The
// fill's lines and flashes are elements of the read: a pattern flashed in many placements made a
// fill's bound of them in each (blocks placing blocks twice over, millions of flashes), so a fill
// takes at most the room the read has left, and one that needs more stops the read there.
void emitHatched(BarcoReader* r, const BarcoSymbol* s, PEGeom g)
{
    SList* made = Node_NewList();
    if (!made || !r->plot->attr)
        return;
    DrawAttr attr = *r->plot->attr;
    attr.aperture = -1;
    attr.width = 0;
    const int count = PolyEng_GeomToItemsFine(g, &attr, 0, made);
    const PolyFillParams block = patternBlock(r, s);
    const int64_t own = r->maxFillItems > 0 ? std::min(r->maxFillItems, kPolyFillMaxItems) : kPolyFillMaxItems;
    const int64_t room = Barco_MaxPlaced(r) - r->placed;
    const int result = room > 0 ? PolyFill_ApplyForImportWithin(r->w, made, block, std::min(own, room), r->maxFillScans)
                                : kPolyFillTooMany;
    if (result == kPolyFillDone)
        r->placed += fillItemsOf(made);
    if (result != kPolyFillDone) {
        if (result == kPolyFillTooMany && room <= own && fillItemsOf(made) >= room)
            Barco_RoomFor(r, room + 1); // the read's bound, with its message
        else
            Barco_Message(r, kSevError, 58, s->number);
        for (Item* p = Item_First(made); p; p = p->next) {
            Item_ClearPolyFill(p);
            p->poly.polyType = kPolyPlain;
        }
    }
    Item_SpliceListWithRefs(r->w, made, Dsn_Items(r->w));
    Node_FreeListHeader(made);
    for (int i = 0; i < count; ++i)
        Barco_CountElement(r);
}

// A text symbol's style: the settings' font at the symbol's height, turned by the placement's
// orientation and rest and mirrored with it, characters 1.3 wide.
TextStyle textStyleOf(const Workspace* w, const BarcoSymbol* s, const BarcoPlacement* placement)
{
    TextStyle style {};
    if (w->settings)
        style = w->settings->textStyle;
    style.prev = style.next = nullptr;
    style.useCount = 0;
    style.height = s->size[0];
    style.charSpacing = s->size[1] / 10;
    style.lineSpacing = 0;
    style.rotation = (placement ? (placement->composed % 4) * 90 + placement->rest : 0);
    style.slant = 0.0;
    style.xScale = 1.3;
    style.justification = kBarcoTextJustification;
    style.flags = static_cast<uint8_t>(kBarcoTextFlags | (placement && placement->composed >= 4 ? kTextMirrored : 0));
    return style;
}

int placeText(BarcoReader* r, const BarcoSymbol* s, GeomPoint p, const BarcoPlacement* placement)
{
    const GeomPoint q = Barco_TransformPoint(p, placement);
    const TextStyle style = textStyleOf(r->w, s, placement);
    // The strokes are drawn with a round pen of a sixth of the height (at least 1 mil).
    DrawAttr* attr = r->plot->attr;
    DcodeTable* table = Dcode_TableOf(r->w);
    const int32_t pen = table ? Dcode_Define(table, 1, std::max(s->size[0] / 6, kBarcoOneMil), 0, 0, nullptr, nullptr) : -1;
    const int32_t saved = attr ? attr->aperture : -1;
    if (attr && pen >= 0)
        attr->aperture = pen;
    const int failed = Plot_TextStyled(r->plot, r->w, q.x, q.y, s->text.c_str(), 0, &style);
    if (attr)
        attr->aperture = saved;
    if (failed)
        Barco_Message(r, kSevError, 53, s->text.c_str());
    else
        Barco_CountElement(r);
    return 0;
}

// The contents of a box, complex or block symbol at the placement.
int drawSymbol(BarcoReader* r, BarcoSymbol* s, const BarcoPlacement* placement)
{
    if (s->reference)
        return Barco_Flash(r, {0, 0}, s->reference, placement);
    if (!s->nodes.empty())
        return Barco_DrawBlock(r, s, placement, s->scope ? s->scope->enclosing : &r->top);
    if (!s->area.empty() || !s->outline.empty())
        return Barco_DrawArea(r, s, placement);
    Barco_Message(r, kSevError, 46, s->number);
    return 0;
}

int arcDirection(int counterClockwise, const BarcoPlacement* placement)
{
    const bool ccw = (counterClockwise != 0) != (Barco_ArcReversals(placement) % 2 == 1);
    return ccw ? kArcCounterClockwise : kArcClockwise;
}

} // namespace

Box Barco_PathsBox(const std::vector<BarcoPath>& paths)
{
    Box b = kGeomEmptyBox;
    for (const BarcoPath& path : paths) {
        for (const GeomPoint& p : path) {
            b.xmin = std::min(b.xmin, p.x);
            b.xmax = std::max(b.xmax, p.x);
            b.ymin = std::min(b.ymin, p.y);
            b.ymax = std::max(b.ymax, p.y);
        }
    }
    return b;
}

bool Barco_Place(BarcoReader* r)
{
    if (++r->placed <= Barco_MaxPlaced(r))
        return true;
    if (r->stop == 0) {
        Barco_Message(r, kSevError, 59, r->name, static_cast<int>(Barco_MaxPlaced(r)));
        r->stop = 2;
    }
    return false;
}

bool Barco_RoomFor(BarcoReader* r, int64_t places)
{
    if (r->placed + places <= Barco_MaxPlaced(r))
        return true;
    if (r->stop == 0)
        Barco_Message(r, kSevError, 59, r->name, static_cast<int>(Barco_MaxPlaced(r)));
    r->stop = 2;
    return false;
}

namespace {

int64_t saturatedSum(int64_t a, int64_t b) { return std::min(a + b, kBarcoMaxPlaced + 1); }

// The kinds a flash may take as one aperture: the flash and its element (two places), or, when
// no aperture is had, the flash alone or the referenced symbol's flash after it (at least two).
bool mayFlashAsAperture(const BarcoSymbol* s)
{
    return s->kind != kBarcoBox && s->kind != kBarcoBlock && s->kind != kBarcoInline && s->kind != kBarcoContour &&
           s->kind != kBarcoText && !(s->kind == kBarcoComplex && !s->reference);
}

} // namespace

// Lower bounds of what Barco_Flash and Barco_DrawBlock place: a flash without a current symbol
// counts nothing, an area nothing, a text one. The drawing stops at kBarcoMaxDepth as they do.
int64_t Barco_FlashPlaces(BarcoSymbol* s, int32_t depth)
{
    if (mayFlashAsAperture(s))
        return s->kind == kBarcoComplex ? 2 : 1;
    if (depth >= kBarcoMaxDepth)
        return 1;
    if (s->kind == kBarcoText)
        return 2;
    return saturatedSum(1, s->nodes.empty() ? 0 : Barco_BlockPlaces(s, depth + 1));
}

int64_t Barco_BlockPlaces(BarcoSymbol* block, int32_t depth)
{
    // A count made deeper is a lower bound for any shallower placement: the depth limit cuts less.
    if (block->countedAt >= depth)
        return block->contentPlaces;
    block->countedAt = kBarcoMaxDepth; // a block reached again inside itself counts nothing more
    block->contentPlaces = 0;
    int64_t places = 0;
    BarcoSymbol* current = nullptr;
    for (BarcoNode& n : block->nodes) {
        if (places > kBarcoMaxPlaced)
            break;
        switch (n.type) {
        case kNodeSelect: current = n.symbol; break;
        case kNodeFlash:
            if (current)
                places = saturatedSum(places, Barco_FlashPlaces(current, depth));
            break;
        case kNodeDraw:
        case kNodeArc: places = saturatedSum(places, current ? 1 : 0); break;
        case kNodeInline:
            places = saturatedSum(places, depth >= kBarcoMaxDepth ? 1 : 1 + Barco_BlockPlaces(n.block.get(), depth + 1));
            break;
        default: break;
        }
    }
    block->countedAt = depth;
    block->contentPlaces = places;
    return places;
}

void Barco_CountElement(BarcoReader* r)
{
    Barco_Place(r);
    if (r->currentLayer < r->layers.size())
        r->layers[r->currentLayer].count++;
}

int Barco_Flash(BarcoReader* r, GeomPoint p, BarcoSymbol* s, const BarcoPlacement* placement)
{
    if (r->stop || !Barco_Place(r))
        return 0;
    const GeomPoint q = Barco_TransformPoint(p, placement);
    const int32_t dcode = Barco_SymbolDcode(r, placement->composed, placement->scale, placement->rest, s);
    if (dcode != kBarcoNoDcode) {
        Plot_Flash(r->plot, r->w, q.x, q.y, dcode, 0);
        Barco_CountElement(r);
        return 0;
    }
    if (r->drawDepth >= kBarcoMaxDepth) {
        Barco_Message(r, kSevError, 56, s->number, kBarcoMaxDepth);
        return 0;
    }
    const BarcoPlacement inner = Barco_NewPlacement(p, s, placement);
    r->drawDepth++;
    int result = 0;
    switch (s->kind) {
    case kBarcoBox:
    case kBarcoComplex:
    case kBarcoBlock:
    case kBarcoInline:
    case kBarcoContour: result = drawSymbol(r, s, &inner); break;
    case kBarcoText: result = placeText(r, s, {0, 0}, &inner); break;
    default: break;
    }
    r->drawDepth--;
    return result;
}

int Barco_Move(BarcoReader* r, GeomPoint p, BarcoSymbol* s, const BarcoPlacement* placement)
{
    if (!s) {
        Barco_Message(r, kSevError, 49);
        return 0;
    }
    const GeomPoint q = Barco_TransformPoint(p, placement);
    const int32_t dcode = Barco_SymbolDcode(r, placement->composed, placement->scale, placement->rest, s);
    Plot_Move(r->plot, r->w, q.x, q.y, dcode, -1, 0);
    return 0;
}

int Barco_Draw(BarcoReader* r, GeomPoint p, BarcoSymbol* s, const BarcoPlacement* placement)
{
    if (!s) {
        Barco_Message(r, kSevError, 50);
        return 0;
    }
    const GeomPoint q = Barco_TransformPoint(p, placement);
    const int32_t dcode = Barco_SymbolDcode(r, placement->composed, placement->scale, placement->rest, s);
    Plot_Draw(r->plot, r->w, q.x, q.y, dcode, -1, 0);
    Barco_CountElement(r);
    return 0;
}

int Barco_Arc(BarcoReader* r, GeomPoint start, GeomPoint end, GeomPoint centre, int counterClockwise,
              BarcoSymbol* s, const BarcoPlacement* placement)
{
    if (!s) {
        Barco_Message(r, kSevError, 51);
        return 0;
    }
    const int32_t dcode = Barco_SymbolDcode(r, placement->composed, placement->scale, placement->rest, s);
    const GeomPoint a = Barco_TransformPoint(start, placement), b = Barco_TransformPoint(end, placement);
    const GeomPoint c = Barco_TransformPoint(centre, placement);
    Plot_Arc(r->plot, r->w, c, a, b, arcDirection(counterClockwise, placement), dcode, -1, 0);
    Plot_Move(r->plot, r->w, b.x, b.y, dcode, -1, 0);
    Barco_CountElement(r);
    return 0;
}

int Barco_PlaceShapeCopy(BarcoReader*, BarcoScope* scope, BarcoSymbol* shape, GeomPoint p)
{
    auto copy = std::make_unique<BarcoSymbol>();
    copy->number = shape->number;
    copy->kind = kBarcoContour;
    copy->pattern = shape->pattern;
    copy->spacing = shape->spacing;
    copy->patternWidth = shape->patternWidth;
    copy->stroke = shape->stroke;
    copy->cornerStyle = shape->cornerStyle;
    copy->style = shape->style;
    copy->reverse = shape->reverse;
    BarcoPath moved = shape->outline;
    for (GeomPoint& q : moved)
        q = {Geom_Narrow(int64_t{q.x} + p.x), Geom_Narrow(int64_t{q.y} + p.y)};
    copy->area.push_back(std::move(moved));
    Barco_OpenScope(copy.get(), scope);
    scope->symbols.push_back(std::move(copy));
    return 0;
}

int Barco_DrawBlock(BarcoReader* r, BarcoSymbol* block, const BarcoPlacement* placement, BarcoScope* enclosing)
{
    BarcoSymbol* current = enclosing ? enclosing->flashable : nullptr;
    BarcoScope* scope = block->scope.get();
    GeomPoint last{0, 0};
    for (BarcoNode& n : block->nodes) {
        if (r->stop)
            break;
        switch (n.type) {
        case kNodeSelect:
            current = n.symbol;
            if (Barco_SelectPolarityLayer(r, scope, current) != 0)
                return 2;
            if (current && current->kind == kBarcoContour)
                Barco_DrawArea(r, current, placement);
            break;
        case kNodeFlash:
            if (current)
                Barco_Flash(r, n.point, current, placement);
            else
                Barco_Message(r, kSevError, 55);
            break;
        case kNodeMove: Barco_Move(r, n.point, current, placement); break;
        case kNodeDraw: Barco_Draw(r, n.point, current, placement); break;
        case kNodeArc: Barco_Arc(r, last, n.point, n.centre, n.counterClockwise, current, placement); break;
        case kNodeInline: {
            if (!Barco_Place(r))
                break;
            if (r->drawDepth >= kBarcoMaxDepth) {
                Barco_Message(r, kSevError, 56, n.block->number, kBarcoMaxDepth);
                break;
            }
            const BarcoPlacement inner = Barco_NewPlacement(n.point, n.block.get(), placement);
            r->drawDepth++;
            Barco_DrawBlock(r, n.block.get(), &inner, scope);
            r->drawDepth--;
            break;
        }
        default: break;
        }
        last = n.point;
    }
    Plot_Flush(r->plot, r->w, 0);
    return 0;
}

int Barco_DrawArea(BarcoReader* r, BarcoSymbol* s, const BarcoPlacement* placement)
{
    std::vector<BarcoPath> paths = s->area;
    if (paths.empty())
        paths.push_back(s->outline);
    for (BarcoPath& path : paths)
        for (GeomPoint& p : path)
            p = Barco_TransformPoint(p, placement);
    PEGeom g = foldOutlines(paths);
    if (g && s->pattern != kBarcoNoPattern && !r->test) {
        Plot_Flush(r->plot, r->w, 0);
        emitHatched(r, s, g);
    } else {
        emitGeom(r, g);
    }
    Poly_DeleteGeom(g);
    return 0;
}

int Barco_DrawContours(BarcoReader* r, BarcoScope* scope)
{
    BarcoSymbol* before = scope->currentSymbol;
    const size_t layerBefore = r->currentLayer;
    bool currentDrawn = false;
    for (auto& s : scope->symbols) {
        if (s->kind != kBarcoContour || r->stop)
            continue;
        if (Barco_SelectPolarityLayer(r, scope, s.get()) != 0) {
            r->stop = 2;
            break;
        }
        Barco_DrawArea(r, s.get(), &r->topPlacement);
        currentDrawn = currentDrawn || s.get() == before;
    }
    std::erase_if(scope->symbols, [](const std::unique_ptr<BarcoSymbol>& s) { return s->kind == kBarcoContour; });
    scope->currentSymbol = currentDrawn ? nullptr : before;
    if (layerBefore < r->layers.size() && r->plot->attr) {
        r->currentLayer = layerBefore;
        r->plot->attr->layer = r->layers[layerBefore].layer;
    }
    return 0;
}

int Barco_SelectPolarityLayer(BarcoReader* r, BarcoScope* scope, BarcoSymbol* current)
{
    if (r->test || !r->w || !r->plot->attr)
        return 0;
    Plot_Flush(r->plot, r->w, 0);
    int reverses = 0;
    for (BarcoScope* sc = scope; sc; sc = sc->enclosing)
        reverses += sc->owner && sc->owner->reverse ? 1 : 0;
    for (BarcoSymbol* s = current; s; s = s->reference)
        reverses += s->reverse ? 1 : 0;
    const int32_t want = reverses % 2 ? -1 : 1;
    size_t chosen = r->layers.size();
    for (size_t i = 0; i + 1 < r->layers.size(); i++)
        if (r->layers[i].polarity == want && r->layers[i + 1].count == 0) {
            chosen = i;
            break;
        }
    if (chosen == r->layers.size()) {
        if (r->layers.back().polarity == want) {
            chosen = r->layers.size() - 1;
        } else {
            Layer* layer = Layer_AppendNew(r->w->layers);
            if (!layer) {
                Barco_Message(r, kSevError, 54);
                return 2;
            }
            r->layers.push_back({layer, want, 0});
            chosen = r->layers.size() - 1;
        }
    }
    r->currentLayer = chosen;
    r->plot->attr->layer = r->layers[chosen].layer;
    return 0;
}
