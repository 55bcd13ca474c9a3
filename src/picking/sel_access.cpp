// The per-kind accessors of selection items and the derived ones that read through to the
// objects.
#include "picking/sel_access.h"

#include <initializer_list>

#include "picking/pick.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"

namespace {

// Reads a selection item as a kind tag plus an array of untyped words, where the kind alone
// decides what each word points to. Plain accessors go through one guarded lookup that checks the
// kind before touching a word; the derived ones for net, layer, position and highlight switch on
// the kind, cast the word and read the object behind it. The casts have no runtime check, so the
// kind lists here must agree with the word layout used where items are built. Apart from the two
// setters, nothing here changes an item, and the pointers handed out stay owned elsewhere.
constexpr uint8_t kMark = 0x80;

bool among(int32_t kind, std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The word `index` of an item of one of the kinds, else null.
void* word(const SelItem* item, int index, std::initializer_list<int32_t> kinds)
{
    // The index is not range-checked, so the kinds listed must all keep the wanted thing in that
    // same word. A null result may mean a null item, another kind or a word that is itself null.
    return item && among(item->kind, kinds) ? item->data[index] : nullptr;
}

bool isObjectKind(int32_t k)
{
    // The range test relies on the polygon and void kinds being numbered without a gap, 30 to 34.
    // A new kind placed between them would at once count as keeping an Item in word 1.
    return among(k, {kSelObject, kSelNet, kSelVertex, kSelSegment, kSelRefdes, kSelDevname, kSelCompGraphic}) ||
           (k >= kSelPolyVertex && k <= kSelVoid);
}

// Looks at the top bit alone, so other flags in the byte do not matter: 0x81 is lit, 0x7F is not.
bool lit(uint8_t flags) { return (flags & kMark) != 0; }

bool vertexLit(const void* v) { return v && lit(static_cast<const Vertex*>(v)->flag); }

GeomPoint placed(const void* comp, int32_t x, int32_t y)
{
    // The point is transformed in place. With no component the coordinates come back as they were
    // given.
    GeomPoint p{x, y};
    if (comp)
        XfPoint_ComponentPointToWorld(static_cast<const PlacedComp*>(comp), &p);
    return p;
}

} // namespace

void* Sel_ItemComponent(const SelItem* item)
{
    return word(item, 0, {kSelPin, kSelComponent, kSelRefdes, kSelDevname, kSelCompGraphic, kSelCompNode});
}
void* Sel_ItemPartDef(const SelItem* item) { return word(item, 0, {kSelPartPin}); }
void* Sel_ItemObject(const SelItem* item) { return item && isObjectKind(item->kind) ? item->data[1] : nullptr; }

int Sel_SetItemObject(SelItem* item, void* object)
{
    // The same kind test guards reading and writing, so a word holding a Pin or a Net is never
    // overwritten with an Item. The old pointer is simply replaced, and storing null also returns
    // 1.
    if (!item || !isObjectKind(item->kind))
        return 0;
    item->data[1] = object;
    return 1;
}

void* Sel_ItemVoid(const SelItem* item) { return word(item, 2, {kSelVoidVertex, kSelVoidSegment, kSelVoid}); }

void* Sel_ItemList(const SelItem* item)
{
    // Narrower than the object kinds: reference, device name and component graphic items keep an
    // Item too, but their word 0 is the component, not a list.
    return item && (among(item->kind, {kSelObject, kSelVertex, kSelSegment}) ||
                    (item->kind >= kSelPolyVertex && item->kind <= kSelVoid))
               ? item->data[0]
               : nullptr;
}

void* Sel_ItemLayer(const SelItem* item)
{
    if (!item)
        return nullptr;
    if (item->kind == kSelObject)
        return item->data[3];
    if (among(item->kind, {kSelPin, kSelVia, 22}))
        return item->data[2];
    return word(item, 0, {kSelNcElement, kSelNcPoint});
}

void* Sel_ItemMarker(const SelItem* item) { return word(item, 0, {kSelMarker}); }

void* Sel_ItemNode(const SelItem* item)
{
    if (!item)
        return nullptr;
    if (item->kind == kSelNet)
        return item->data[2];
    return item->kind == kSelNode ? item->data[0] : word(item, 1, {kSelCompNode});
}

int Sel_SetItemNode(SelItem* item, void* node)
{
    // An index of -1 stands for a null item as well as for a kind without a node word. A component
    // node gives index 1, because its word 0 is the component.
    int index = -1;
    if (item)
        index = item->kind == kSelNet ? 2 : item->kind == kSelNode ? 0 : item->kind == kSelCompNode ? 1 : -1;
    if (index < 0)
        return 0;
    item->data[index] = node;
    return 1;
}

void* Sel_ItemPin(const SelItem* item) { return word(item, 1, {kSelPartPin, kSelPin}); }
void* Sel_ItemFixture(const SelItem* item) { return word(item, 1, {kSelProbe, kSelToolPin}); }
void* Sel_ItemTestPoint(const SelItem* item) { return word(item, 0, {kSelTestPoint}); }
void* Sel_ItemToolPin(const SelItem* item) { return word(item, 0, {kSelToolPin}); }
void* Sel_ItemFixtureItem(const SelItem* item) { return word(item, 0, {kSelProbe, kSelToolPin}); }
void* Sel_ItemGridPoint(const SelItem* item) { return word(item, 0, {kSelGridPoint}); }

void* Sel_ItemVia(const SelItem* item)
{
    // For a net this is the same word Sel_ItemNode returns, so a non-null answer does not by
    // itself tell a via from a node.
    return item && item->kind == kSelNet ? item->data[2] : word(item, 1, {kSelVia});
}

void* Sel_ItemViaList(const SelItem* item) { return word(item, 0, {kSelVia}); }

void* Sel_ItemVertex(const SelItem* item)
{
    // Void items hold both the polygon and the void ahead of the vertex, which moves it from word
    // 2 to word 3.
    if (item && among(item->kind, {kSelVoidVertex, kSelVoidSegment}))
        return item->data[3];
    return word(item, 2, {kSelVertex, kSelSegment, kSelPolyVertex, kSelPolySegment});
}

void* Sel_ItemEndVertex(const SelItem* item)
{
    // All four words of a void segment are taken by list, polygon, void and start vertex, so the
    // end is looked up in the vertex chain. It is null when the start has no successor.
    if (item && item->kind == kSelVoidSegment)
        return item->data[3] ? Vtx_Next(static_cast<Vertex*>(item->data[3])) : nullptr;
    return word(item, 3, {kSelSegment, kSelPolySegment});
}

void* Sel_ItemNcElement(const SelItem* item) { return word(item, 1, {kSelNcElement, kSelNcPoint}); }
void* Sel_ItemNcPoint(const SelItem* item) { return word(item, 2, {kSelNcPoint}); }
void* Sel_ItemSymbolList(const SelItem* item) { return word(item, 0, {kSelSymbolInst}); }
void* Sel_ItemSymbolInstance(const SelItem* item) { return word(item, 1, {kSelSymbolInst}); }
void* Sel_ItemDrillSeqList(const SelItem* item) { return word(item, 0, {kSelDrillSeq}); }
void* Sel_ItemDrillSeq(const SelItem* item) { return word(item, 1, {kSelDrillSeq}); }
void* Sel_ItemDrillList(const SelItem* item) { return word(item, 0, {kSelDrill}); }
void* Sel_ItemDrill(const SelItem* item) { return word(item, 1, {kSelDrill}); }
void* Sel_ItemImageList(const SelItem* item) { return word(item, 0, {kSelImage}); }
void* Sel_ItemImage(const SelItem* item) { return word(item, 1, {kSelImage}); }

Net* Sel_ItemNet(const SelItem* item)
{
    if (!item)
        return nullptr;
    void* const* d = item->data;
    switch (item->kind) {
    case kSelObject:
    case kSelVertex:
        return d[1] ? Item_GetOwner(static_cast<const Item*>(d[1])) : nullptr;
    case kSelPin:
        return d[1] ? Pin_GetNet(static_cast<const Pin*>(d[1])) : nullptr;
    case kSelNet:
        return static_cast<Net*>(d[0]);
    case kSelNode:
        return d[0] ? static_cast<const NetNode*>(d[0])->net : nullptr;
    case kSelVia:
        return d[1] ? static_cast<const Via*>(d[1])->net : nullptr;
    case kSelTestPoint:
        return static_cast<Net*>(d[1]);
    default:
        // Word 1 is the polygon for void kinds as well, so a void reports the net of the polygon
        // around it.
        if (item->kind >= kSelPolyVertex && item->kind <= kSelVoid && d[1])
            return Item_GetOwner(static_cast<const Item*>(d[1]));
        return nullptr;
    }
}

Layer* Sel_ItemObjectLayer(const SelItem* item)
{
    if (!item)
        return nullptr;
    void* const* d = item->data;
    int32_t k = item->kind;
    if (among(k, {kSelObject, kSelVertex, kSelSegment, kSelRefdes, kSelDevname, kSelCompGraphic}) ||
        (k >= kSelPolyVertex && k <= kSelVoidSegment))
        return d[1] ? static_cast<const Item*>(d[1])->layer : nullptr;
    if (among(k, {kSelPin, kSelVia, 22, kSelNcElement, kSelNcPoint}))
        return static_cast<Layer*>(Sel_ItemLayer(item));
    // The layer is read from the node itself. Going through Sel_ItemNode hides that the two kinds
    // keep the node in different words.
    if (k == kSelNode || k == kSelCompNode) {
        auto* n = static_cast<const NetNode*>(Sel_ItemNode(item));
        return n ? n->layer : nullptr;
    }
    return nullptr;
}

GeomPoint Sel_ItemPosition(const SelItem* item)
{
    void* const* d = item ? item->data : nullptr;
    // The words are an array inside the item, so this pointer is null only when the item is.
    if (!d)
        return GeomPoint{0, 0};
    switch (item->kind) {
    case kSelPin: {
        auto* p = static_cast<const Pin*>(d[1]);
        // Pin coordinates are relative to the component and need its placement applied. A missing
        // pin gives (0, 0), which a caller cannot tell from a real position at the origin.
        return p ? placed(d[0], p->x, p->y) : GeomPoint{0, 0};
    }
    case kSelNode: {
        auto* n = static_cast<const NetNode*>(d[0]);
        // Unlike a component node, this one is used without any transform.
        return n ? GeomPoint{n->x, n->y} : GeomPoint{0, 0};
    }
    case kSelVia: {
        auto* v = static_cast<const Via*>(d[1]);
        return v ? GeomPoint{v->x, v->y} : GeomPoint{0, 0};
    }
    case kSelCompNode: {
        auto* n = static_cast<const NetNode*>(d[1]);
        return n ? placed(d[0], n->x, n->y) : GeomPoint{0, 0};
    }
    default:
        return GeomPoint{0, 0};
    }
}

int Sel_IsItemHighlighted(const SelItem* item)
{
    void* const* d = item ? item->data : nullptr;
    if (!d)
        return 0;
    switch (item->kind) {
    case kSelObject:
    case kSelRefdes:
    case kSelDevname:
    case kSelCompGraphic:
        return d[1] && Item_IsMarked(static_cast<const Item*>(d[1])) ? 1 : 0;
    case kSelPartPin:
    case kSelPin:
        return d[1] && lit(static_cast<const Pin*>(d[1])->flags) ? 1 : 0;
    case kSelComponent:
        return d[0] && lit(static_cast<const PlacedComp*>(d[0])->mark) ? 1 : 0;
    case kSelNet:
        return d[0] && lit(static_cast<const Net*>(d[0])->flags) ? 1 : 0;
    case kSelNode:
    case kSelCompNode: {
        // One cast serves both kinds, since Sel_ItemNode picks word 0 or word 1 as the kind
        // requires.
        auto* n = static_cast<const NetNode*>(Sel_ItemNode(item));
        return n && lit(n->flags) ? 1 : 0;
    }
    case kSelVia:
        return d[1] && lit(static_cast<const Via*>(d[1])->flags) ? 1 : 0;
    case kSelVertex:
    case kSelSegment:
    case kSelPolyVertex:
    case kSelPolySegment:
        return vertexLit(d[2]) ? 1 : 0;
    case kSelVoidVertex:
        return vertexLit(d[3]) ? 1 : 0;
    case kSelVoidSegment:
        return vertexLit(Sel_ItemEndVertex(item)) ? 1 : 0;
    case kSelNcElement:
        // NC elements and points are tested for any nonzero value, not for the 0x80 bit the drill
        // records below use.
        return d[1] && static_cast<const NcElement*>(d[1])->highlight ? 1 : 0;
    case kSelNcPoint:
        return d[2] && static_cast<const NcPoint*>(d[2])->flag ? 1 : 0;
    case kSelDrillSeq:
        return d[1] && lit(static_cast<const NcDrillSequence*>(d[1])->flags) ? 1 : 0;
    case kSelDrill:
        return d[1] && lit(static_cast<const NcSymbolDrill*>(d[1])->flags) ? 1 : 0;
    default:
        return 0;
    }
}
