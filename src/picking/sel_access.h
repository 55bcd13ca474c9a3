#pragma once
// The per-kind accessors of selection items: each answers the data word the kind keeps for the
// thing asked for, or null for a null item and for a kind that keeps no such word. The derived
// accessors read through to the object (its net, its layer, its position, its highlight).
//
// Words by kind (d0 to d3): 1 list, Item, -, layer; 2 part, Pin; 3 component, Pin, layer; 4
// component; 5 Net, Item, node or via; 6 node, -, layer; 7 and 22 via list, via, layer; 9 and 30
// list, Item, vertex; 10 and 31 list, Item, vertex, end vertex; 15 to 17 component, Item; 32 list,
// polygon, void, vertex; 33 list, polygon, void, start vertex; 34 list, polygon, void; 35
// component, node; 36 marker; 37 test point, Net; 39 probe, fixture; 40 grid point, fixture; 41
// tool pin, fixture; 45 NC layer, element; 46 NC layer, element, point; 50, 51, 52, 58 list, record.
#include <cstdint>

#include "model/sel_item.h"
#include "model/geom_types.h"

struct Workspace;

void* Sel_ItemComponent(const SelItem* item);
void* Sel_ItemPartDef(const SelItem* item);
void* Sel_ItemObject(const SelItem* item);
int Sel_SetItemObject(SelItem* item, void* object); // 1 when the kind keeps an object word
void* Sel_ItemVoid(const SelItem* item);
void* Sel_ItemList(const SelItem* item);
void* Sel_ItemLayer(const SelItem* item); // the layer as the item stores it
void* Sel_ItemMarker(const SelItem* item);
void* Sel_ItemNode(const SelItem* item);
int Sel_SetItemNode(SelItem* item, void* node); // 1 when the kind keeps a node word
void* Sel_ItemPin(const SelItem* item);
void* Sel_ItemFixture(const SelItem* item);
void* Sel_ItemTestPoint(const SelItem* item);
void* Sel_ItemToolPin(const SelItem* item);
void* Sel_ItemFixtureItem(const SelItem* item);
void* Sel_ItemGridPoint(const SelItem* item);
void* Sel_ItemVia(const SelItem* item);
void* Sel_ItemViaList(const SelItem* item);
void* Sel_ItemVertex(const SelItem* item);
void* Sel_ItemEndVertex(const SelItem* item); // for a void segment the vertex after its start
void* Sel_ItemNcElement(const SelItem* item);
void* Sel_ItemNcPoint(const SelItem* item);
void* Sel_ItemSymbolList(const SelItem* item);
void* Sel_ItemSymbolInstance(const SelItem* item);
void* Sel_ItemDrillSeqList(const SelItem* item);
void* Sel_ItemDrillSeq(const SelItem* item);
void* Sel_ItemDrillList(const SelItem* item);
void* Sel_ItemDrill(const SelItem* item);
void* Sel_ItemImageList(const SelItem* item);
void* Sel_ItemImage(const SelItem* item);

// The net the selected thing belongs to: layer objects, vertices and voids by their item's owning
// net, pins, nodes and vias by their net, nets and test points by their word; null otherwise (a
// probe records no net name here).
struct Net* Sel_ItemNet(const SelItem* item);
// The layer the thing lies on, read from the object (items, nodes) or the stored layer word.
struct Layer* Sel_ItemObjectLayer(const SelItem* item);
// Placed pins, nodes, component pads and vias; (0, 0) for other kinds.
GeomPoint Sel_ItemPosition(const SelItem* item);
// The highlight of the object behind the item; 0 for kinds that keep none.
int Sel_IsItemHighlighted(const SelItem* item);
