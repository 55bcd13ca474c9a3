#pragma once
// The design item: a drawn object (line, rectangle, circle, arc, text or polygon) on a layer,
// drawn with an aperture or a width and a fill byte (its drawing attribute).
//
// Items live in counted item lists (SList {first, last, count}) linked through their previous and
// next fields: the design's own list, each net's object list, part and symbol definitions, the
// panel and temporary lists. An item belongs to at most one item list and to at most one layer's
// item-reference list (its back link, item_ref.h).
//
// Stored box: for a LINE with square ends and a width of 0 or more, the path's extents including
// the width; for every other item the extents of its geometry without width or aperture.
//
// Ownership: an item owns its vertex lists, its text string and, for a polygon, its fill
// parameters and its three sub-lists with their contents. A TEXT item holds one use of a shared
// (interned) text style.
//
// Accessors are null-safe: getters answer the default named beside them for a null item, setters
// do nothing. Kind-specific readers and writers check the kind first: the wrong kind reads as the
// default and writes nothing.
#include <cstddef>
#include <cstdint>

#include "model/draw_attr.h"
#include "model/geom_types.h"
#include "model/list.h"

struct ItemRef;
struct Net;
struct Layer;
struct NetNode;
struct TextStyle;

// Item kinds: the low six bits of the kind byte.
enum ItemKind : uint8_t {
    kItemLine = 1,
    kItemRect = 2,
    kItemCircle = 4,
    kItemArc = 8,
    kItemText = 16,
    kItemPolygon = 32,
};
constexpr uint8_t kItemKindMask = 0x3f;
constexpr uint8_t kItemMark = 0x80;

// What an item's copper is for, as the data it was read from says (a Gerber X2 aperture function):
// a conductor (or not said), or copper that carries no signal, such as a text or a logo.
constexpr uint8_t kItemConductor = 0;
constexpr uint8_t kItemNonConductor = 1;

// Polygon types: 0 plain, 1 filled by fill lines and fill flashes, 2 a third type with voids.
constexpr int32_t kPolyPlain = 0;
constexpr int32_t kPolyFilled = 1;
constexpr int32_t kPolyType2 = 2;

// The fill-parameter block of a polygon: 22 words (model/poly_params.h names them). Design files
// store 21 of them, leaving out the derived word 3.
constexpr int kPolyFillWords = 22;
constexpr int kPolyFillParamCount = 21; // the stored values
struct PolyFillParams {
    int32_t word[kPolyFillWords];
};

struct ItemLineTail {
    SList* vertices; // at least two
};

struct ItemRectTail {
    Box rect;
};

struct ItemCircleTail {
    int32_t cx;
    int32_t cy;
    int32_t radius; // not 0
};

// Counter-clockwise from start to end; start equal to end is the full circle.
struct ItemArcTail {
    int32_t cx;
    int32_t cy;
    int32_t radius;
    int32_t sx;
    int32_t sy;
    int32_t ex;
    int32_t ey;
};

struct ItemTextTail {
    TextStyle* style;  // an interned style; the item holds one use
    int32_t attrRef;   // non-zero: the string names a design text variable whose value is shown
    int32_t sx;        // insertion point
    int32_t sy;
    int32_t ex;        // end of the baseline, for fitted text
    int32_t ey;
    char* string;      // owned, allocated with its length plus one
};

struct ItemPolygonTail {
    SList* outline;          // closed: at least four vertices, the last equal to the first
    PolyFillParams* params;  // null when none
    SList* fills;            // LINE items that fill it
    SList* nodes;            // NetNode flashes that fill it
    SList* voids;            // POLYGON items cut out of it
    int32_t option;          // carried into copies
    int32_t flags;           // Item_PolySetFlag / Item_PolyHasFlag
    int32_t polyType;        // kPolyPlain, kPolyFilled, kPolyType2
};

// The fields are ordered so that no padding is left: a large design holds millions of items.
// An item's record is only as long as its kind's tail (Item_RecordSize): a line's ends after its
// vertex list, 80 bytes where a polygon's takes 128, so nothing may read or copy an item whole
// (Item_CopyRecord copies one) nor read the tail of another kind.
struct Item {
    uint8_t kind; // bits 0-5 the kind, bit 7 the mark
    uint8_t fill;
    uint8_t spanMode;
    uint8_t function; // kItemConductor or kItemNonConductor
    int32_t aperture;
    int32_t spanType;
    int32_t width; // negative: the aperture's size
    Box box;
    int32_t id;
    int32_t tag;
    Layer* layer;
    ItemRef* refLink; // the entry before this item's own in its layer's item-reference list
    Item* previous;
    Item* next;
    union {
        ItemLineTail line;
        ItemRectTail rect;
        ItemCircleTail circle;
        ItemArcTail arc;
        ItemTextTail text;
        ItemPolygonTail poly;
    };
};

static_assert(sizeof(Item) <= 128, "an item's fields leave padding again");

// The length of the record of an item of the kind (the mark bit ignored): the common fields and
// the kind's own tail, in whole 8-byte words; the whole item for an unknown kind.
constexpr int Item_RecordSize(int kind)
{
    constexpr int kHead = static_cast<int>(offsetof(Item, line));
    int tail = static_cast<int>(sizeof(Item)) - kHead;
    switch (kind & kItemKindMask) {
    case kItemLine: tail = static_cast<int>(sizeof(ItemLineTail)); break;
    case kItemRect: tail = static_cast<int>(sizeof(ItemRectTail)); break;
    case kItemCircle: tail = static_cast<int>(sizeof(ItemCircleTail)); break;
    case kItemArc: tail = static_cast<int>(sizeof(ItemArcTail)); break;
    case kItemText: tail = static_cast<int>(sizeof(ItemTextTail)); break;
    default: break;
    }
    return (kHead + tail + 7) / 8 * 8;
}
static_assert(Item_RecordSize(kItemLine) == 80, "a line's record grew");
static_assert(Item_RecordSize(kItemPolygon) == static_cast<int>(sizeof(Item)), "a polygon's tail is the longest");

// Copies the record of `source` (as long as its kind's) into `destination`, a whole Item: the
// rest of the destination is zeroed.
void Item_CopyRecord(Item* destination, const Item* source);

inline Item* Item_First(const SList* list) { return list ? static_cast<Item*>(list->head) : nullptr; }
inline Item* Item_Last(const SList* list) { return list ? static_cast<Item*>(list->tail) : nullptr; }

struct Workspace;

// Constructors. New: the item from its geometry and attribute (span mode 0, span type 31), box
// computed, linked nowhere. Add: New, then appended without undo and without a reference entry.
// Create: New, appended with an undo insert and, when `enter` is non-zero, entered in its layer's
// item-reference list with the owner (a Net or null). CreateSpan: Create with the all-zero
// attribute, not entered, then the span record applied. Invalid geometry gives null and links
// nothing: fewer than two vertices (lines), four (polygons), radius 0, equal corners (lines from a
// rectangle). A vertex list passed in is taken over (freed when rejected).
Item* Item_New(int kind, const DrawAttr* attr);
int Item_CheckPath(SList* vertices);
Item* Item_NewLine(SList* vertices, const DrawAttr* attr);
Item* Item_AddLine(SList* list, SList* vertices, const DrawAttr* attr);
Item* Item_CreateLine(Workspace* w, SList* list, SList* vertices, const DrawAttr* attr, Net* owner, int enter);
Item* Item_CreateLineSpan(Workspace* w, SList* list, SList* vertices, const LayerSpan* span);
// Item_CreateLine with the box left empty: Item_SetLineBox (or Item_SetLineBoxes) gives it the
// box the line would have had. An open works out its lines' boxes a batch at a time; nothing may
// read the line's box, nor change its vertices, width or fill, until then. `w` is only the
// journal's: a reader that knows its lines are journalled nowhere passes none, so that neither
// the append nor the reference entry looks the journal up for each line.
Item* Item_CreateLineBoxLater(Workspace* w, SList* list, SList* vertices, const DrawAttr* attr, Net* owner, int enter);
// Item_CreateLine given the box of the vertices' points (Item_VertexBox's), kept by whoever made
// them: a line drawn with an aperture or with round ends takes it as its box without a walk.
Item* Item_CreateLineOfBox(Workspace* w, SList* list, SList* vertices, const DrawAttr* attr, const Box* pointsBox,
                          Net* owner, int enter);
Item* Item_NewLineFromBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DrawAttr* attr);
Item* Item_AddLineFromBox(SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DrawAttr* attr);
Item* Item_CreateLineFromBox(Workspace* w, SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             const DrawAttr* attr, Net* owner, int enter);
Item* Item_CreateLineFromBoxSpan(Workspace* w, SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 const LayerSpan* span);
Item* Item_NewRect(SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DrawAttr* attr);
Item* Item_NewCircle(int32_t x, int32_t y, int32_t r, const DrawAttr* attr);
Item* Item_AddCircle(SList* list, int32_t x, int32_t y, int32_t r, const DrawAttr* attr);
Item* Item_CreateCircle(Workspace* w, SList* list, int32_t x, int32_t y, int32_t r, const DrawAttr* attr, Net* owner,
                        int enter);
Item* Item_CreateCircleSpan(Workspace* w, SList* list, int32_t x, int32_t y, int32_t r, const LayerSpan* span);
Item* Item_NewArc(int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey, const DrawAttr* attr);
Item* Item_AddArc(SList* list, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                  const DrawAttr* attr);
Item* Item_CreateArc(Workspace* w, SList* list, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex,
                     int32_t ey, const DrawAttr* attr, Net* owner, int enter);
Item* Item_CreateArcSpan(Workspace* w, SList* list, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy,
                         int32_t ex, int32_t ey, const LayerSpan* span);
// Texts: a trailing run of carriage returns is cut from the string. Item_NewText and
// Item_AddText store the style pointer given (the caller passes a use it owns); Item_CreateText
// takes a new use of the interned equal of the style.
Item* Item_NewText(Workspace* w, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey, TextStyle* style,
                   const DrawAttr* attr);
Item* Item_AddText(Workspace* w, SList* list, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                   TextStyle* style, const DrawAttr* attr);
Item* Item_CreateText(Workspace* w, SList* list, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                      const TextStyle* style, const DrawAttr* attr, Net* owner, int enter);
Item* Item_CreateTextSpan(Workspace* w, SList* list, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                          const TextStyle* style, const LayerSpan* span);
void Item_TrimTrailingCR(char* string);
Item* Item_NewPolygon(SList* outline, const DrawAttr* attr, int32_t option, int32_t polyType);
Item* Item_AddPolygon(SList* list, SList* outline, const DrawAttr* attr, int32_t option, int32_t polyType);
Item* Item_CreatePolygon(Workspace* w, SList* list, SList* outline, const DrawAttr* attr, int32_t option,
                         int32_t polyType, Net* owner, int enter);
Item* Item_CreatePolygonSpan(Workspace* w, SList* list, SList* outline, int32_t option, int32_t polyType,
                             const LayerSpan* span);

// List membership.
Item* Item_AppendRaw(SList* list, Item* item); // returns the old last item
Item* Item_Append(SList* list, Item* item);
Item* Item_AppendUndo(Workspace* w, SList* list, Item* item);
void Item_Unlink(SList* list, Item* item, Item** previous, Item** next);
// Unlinks, clears the mark, removes the reference entry when asked, records an undo delete and
// destroys the item unless the journal took it; returns the next item.
Item* Item_Delete(Workspace* w, SList* list, Item* item, int dropReference);
Item* Item_RemoveNoUndo(SList* list, Item* item);
void Item_Free(Item* item);
void Item_Destroy(Workspace* w, Item* item);
void Item_FreeAll(SList* list);
void Item_FreeList(SList* list);
// A polygon's fill lines and fill flashes go (not journalled; they are never in the layers'
// reference lists); the polygon keeps empty lists.
void Item_ClearPolyFill(Item* item);
void Item_DeleteAll(Workspace* w, SList* list, int dropReference);
void Item_DeleteList(Workspace* w, SList* list, int dropReference);
// Journal replay; neither allocates or frees.
void Item_Link(SList* list, Item* item, Item* previous, Item* next);
void Item_UnlinkBetween(SList* list, Item* item, Item* previous, Item* next);

// Accessors.
int Item_GetKind(const Item* item); // 0
int Item_GetKindAndAttr(const Item* item, DrawAttr* attr);
void Item_GetDrawAttr(const Item* item, DrawAttr* attr);
DrawAttr* Item_DrawAttrOf(DrawAttr* out, const Item* item);
// Writes layer, aperture, fill and width and resets the span (mode 0, type 31).
void Item_SetDrawAttr(const DrawAttr* attr, Item* item);
void Item_CopyDrawAttr(DrawAttr* destination, const DrawAttr* source);
const DrawAttr* Item_DefaultDrawAttr();
int Item_DrawAttrLooksEqual(const Item* a, const Item* b); // fill and width; layer and aperture not compared
Layer* Item_GetLayer(const Item* item);
void Item_SetLayer(Item* item, Layer* layer);
void Item_SetSpan(const LayerSpan* span, Item* item);
void Item_SpanOf(const Item* item, LayerSpan* span);
LayerSpan* Item_GetSpan(LayerSpan* out, const Item* item);
void Item_SetSpanMode(Item* item, int mode);
int Item_HasSpan(const Item* item);
void Item_SpanSetLayer(LayerSpan* span, Layer* layer);
void Item_CopySpan(LayerSpan* destination, const LayerSpan* source);
int Item_LiesOnLayer(const Item* item, const Layer* layer);
Item* Item_FindOnLayer(const SList* list, const Layer* layer);
Item* Item_NextOnLayer(const Item* item, const Layer* layer);
Box* Item_GetBox(Box* out, const Item* item); // zero box
void Item_SetBox(Item* item, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
// A line's stored box from its vertices, width and round-ends bit, as every change of them sets it;
// other kinds are left as they are.
void Item_SetLineBox(Item* item);
Box* Item_RectBox(Box* out, const Item* item);
void* Item_GetGeometry(const Item* item); // the vertex list of a LINE or POLYGON, else null
SList* Item_GetVertices(const Item* item);
// Replaces the vertex list pointer of a LINE or POLYGON (the old list is not freed) and
// recomputes the box by the kind's rule.
void Item_SetVertices(Item* item, SList* vertices);
void Item_GetRect(const Item* item, GeomPoint* lowerLeft, GeomPoint* upperRight);
void Item_SetRect(Item* item, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Item_GetCircle(const Item* item, GeomPoint* centre, int32_t* radius);
void Item_SetCircle(Item* item, int32_t x, int32_t y, int32_t r);
void Item_GetArc(const Item* item, GeomPoint* centre, int32_t* radius, GeomPoint* start, GeomPoint* end);
void Item_SetArc(Item* item, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
const char* Item_TextGetRaw(const Item* item); // ""
const char* Item_TextGetShown(Workspace* w, const Item* item); // null
int Item_TextIsAttrRef(const Item* item);
void Item_TextSetAttrRef(Item* item, int value);
GeomPoint Item_TextGetStart(const Item* item);
GeomPoint Item_TextGetEnd(const Item* item);
TextStyle* Item_TextGetStyle(const Item* item);
void Item_GetText(Workspace* w, const Item* item, const char** string, GeomPoint* start, GeomPoint* end,
                  TextStyle* style);
void Item_TextCopyAll(Workspace* w, const Item* item, char* buffer, int size, GeomPoint* start, GeomPoint* end,
                      TextStyle* style);
// Frees the old string, stores a copy (a null text stores the empty text) and recomputes the box.
void Item_TextSetString(Item* item, const char* text);
int32_t Item_GetPolyType(const Item* item); // -1 for anything but a polygon
int Item_IsPolyType(const Item* item, int32_t type);
int Item_IsPlainPolygon(const Item* item);
int Item_IsFilledPolygon(const Item* item);
int Item_IsPolyType2(const Item* item);
SList* Item_GetPolyFills(const Item* item);
SList* Item_GetPolyNodes(const Item* item);
SList* Item_GetPolyVoids(const Item* item, int check);
SList* Item_GetPolyVoidsChecked(const Item* item);
PolyFillParams* Item_GetPolyParms(const Item* item);
int32_t Item_GetPolyOption(const Item* item);
// Work only when the whole kind byte equals 32: a marked polygon reads 0 and is left unchanged.
int32_t Item_PolyFlags(const Item* item);
int Item_PolyHasFlag(const Item* item, int32_t bits);
void Item_PolySetFlag(Item* item, int32_t bits);
GeomPoint Item_Position(Workspace* w, const Item* item);
SList* Item_EditorItemList(Workspace* w, int* isDesign);
