// Item constructors: the New, Add, Create and Create-with-span forms of every kind.
#include "model/item.h"

#include <cstdlib>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/mem_record.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/internal/vertex_ring.h"
#include "model/item_ref.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

Item* appendPlain(SList* list, Item* item)
{
    if (item && list)
        Item_Append(list, item);
    return item;
}

Item* appendAndEnter(Workspace* w, SList* list, Item* item, Net* owner, int enter)
{
    if (!item)
        return nullptr;
    Item_AppendUndo(w, list, item);
    if (enter)
        item->refLink = Item_EnterRef(w, item, item->layer, owner);
    return item;
}

Item* appendWithSpan(Workspace* w, SList* list, Item* item, const LayerSpan* span)
{
    if (!item)
        return nullptr;
    Item_AppendUndo(w, list, item);
    Item_SetSpan(span, item);
    return item;
}

char* copyString(const char* text, size_t length)
{
    auto* copy = static_cast<char*>(Mem_Alloc(static_cast<int>(length + 1)));
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Zeroes an item's record, a word at a time. Left to itself the compiler makes one string store
// of the whole record, whose start-up costs more than the plain stores of a record this size; the
// empty barriers between the words keep it from joining them again. An open of a large design
// makes an item per record, so this is on its hottest path.
void zeroRecord(Item* item, int size)
{
    constexpr int kWord = 8;
    auto* bytes = reinterpret_cast<unsigned char*>(item);
    for (int done = 0; done < size; done += kWord) {
        std::memset(bytes + done, 0, kWord);
        asm volatile("" ::: "memory");
    }
}

// A zeroed item of the kind, without its attribute, in a record of the kind's length.
Item* newBlank(int kind)
{
    const int size = Item_RecordSize(kind);
    auto* item = static_cast<Item*>(Mem_AllocRecord(size));
    zeroRecord(item, size);
    item->kind = static_cast<uint8_t>(kind);
    return item;
}

} // namespace

void Item_CopyRecord(Item* destination, const Item* source)
{
    const int size = Item_RecordSize(source->kind);
    std::memcpy(static_cast<void*>(destination), source, static_cast<size_t>(size));
    std::memset(reinterpret_cast<unsigned char*>(destination) + size, 0, sizeof(Item) - static_cast<size_t>(size));
}

Item* Item_New(int kind, const DrawAttr* attr)
{
    switch (kind) {
    case kItemLine:
    case kItemRect:
    case kItemCircle:
    case kItemArc:
    case kItemText:
    case kItemPolygon:
        break;
    default:
        return nullptr;
    }
    Item* item = newBlank(kind);
    Item_SetDrawAttr(attr ? attr : Item_DefaultDrawAttr(), item);
    return item;
}

int Item_CheckPath(SList* vertices)
{
    if (!vertices)
        return 0;
    if (vertices->count <= 1) {
        Vtx_FreeList(vertices, 1);
        return 0;
    }
    Vertex* first = Vtx_First(vertices);
    if (Vtx_Next(first))
        return 1;
    Vtx_Remove(vertices, first, 0);
    return 0;
}

Item* Item_NewLine(SList* vertices, const DrawAttr* attr)
{
    if (!Item_CheckPath(vertices))
        return nullptr;
    // The vertices go in before the attribute, whose setting works out the box from them: once.
    Item* item = newBlank(kItemLine);
    item->line.vertices = vertices;
    Item_SetDrawAttr(attr ? attr : Item_DefaultDrawAttr(), item);
    return item;
}

Item* Item_AddLine(SList* list, SList* vertices, const DrawAttr* attr)
{
    return appendPlain(list, Item_NewLine(vertices, attr));
}

Item* Item_CreateLine(Workspace* w, SList* list, SList* vertices, const DrawAttr* attr, Net* owner, int enter)
{
    return appendAndEnter(w, list, Item_NewLine(vertices, attr), owner, enter);
}

Item* Item_CreateLineSpan(Workspace* w, SList* list, SList* vertices, const LayerSpan* span)
{
    return appendWithSpan(w, list, Item_NewLine(vertices, Item_DefaultDrawAttr()), span);
}

Item* Item_CreateLineBoxLater(Workspace* w, SList* list, SList* vertices, const DrawAttr* attr, Net* owner, int enter)
{
    if (!Item_CheckPath(vertices))
        return nullptr;
    // The attribute goes in before the vertices: without them its setting leaves the box empty.
    Item* item = newBlank(kItemLine);
    Item_SetDrawAttr(attr ? attr : Item_DefaultDrawAttr(), item);
    item->line.vertices = vertices;
    return appendAndEnter(w, list, item, owner, enter);
}

Item* Item_CreateLineOfBox(Workspace* w, SList* list, SList* vertices, const DrawAttr* attr, const Box* pointsBox,
                          Net* owner, int enter)
{
    const DrawAttr* a = attr ? attr : Item_DefaultDrawAttr();
    // Only a line whose box is its points' box (aperture or round ends) can take the one given.
    if (!pointsBox || !(a->width < 0 || (a->fill & kFillRoundEnds)))
        return Item_CreateLine(w, list, vertices, attr, owner, enter);
    if (!Item_CheckPath(vertices))
        return nullptr;
    Item* item = newBlank(kItemLine);
    Item_SetDrawAttr(a, item);
    item->line.vertices = vertices;
    item->box = *pointsBox;
    return appendAndEnter(w, list, item, owner, enter);
}

Item* Item_NewLineFromBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DrawAttr* attr)
{
    if (x1 == x2 && y1 == y2)
        return nullptr;
    DrawAttr own = attr ? *attr : *Item_DefaultDrawAttr();
    own.fill &= ~kFillRoundEnds;
    int64_t dx = std::llabs(int64_t{x1} - x2);
    int64_t dy = std::llabs(int64_t{y1} - y2);
    SList* path = Node_NewList();
    if (dy < dx) {
        auto y = static_cast<int32_t>((int64_t{y1} + y2) / 2);
        own.width = static_cast<int32_t>(dy);
        Vtx_Append(path, x1, y, 0);
        Vtx_Append(path, x2, y, 0);
    } else {
        auto x = static_cast<int32_t>((int64_t{x1} + x2) / 2);
        own.width = static_cast<int32_t>(dx);
        Vtx_Append(path, x, y1, 0);
        Vtx_Append(path, x, y2, 0);
    }
    return Item_NewLine(path, &own);
}

Item* Item_AddLineFromBox(SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DrawAttr* attr)
{
    return appendPlain(list, Item_NewLineFromBox(x1, y1, x2, y2, attr));
}

Item* Item_CreateLineFromBox(Workspace* w, SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             const DrawAttr* attr, Net* owner, int enter)
{
    return appendAndEnter(w, list, Item_NewLineFromBox(x1, y1, x2, y2, attr), owner, enter);
}

Item* Item_CreateLineFromBoxSpan(Workspace* w, SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 const LayerSpan* span)
{
    Item* item = Item_NewLineFromBox(x1, y1, x2, y2, Item_DefaultDrawAttr());
    if (!item || !span)
        return appendWithSpan(w, list, item, span);
    // The width of a line made from a rectangle is the rectangle's shorter side, not the span's.
    LayerSpan own = *span;
    own.width = item->width;
    own.fill = span->fill & ~kFillRoundEnds;
    return appendWithSpan(w, list, item, &own);
}

Item* Item_NewRect(SList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DrawAttr* attr)
{
    Item* item = Item_New(kItemRect, attr);
    GeomPoint lowerLeft, upperRight;
    Geom_SortCorners(x1, y1, x2, y2, &lowerLeft, &upperRight);
    item->rect.rect = Box{lowerLeft.x, upperRight.y, upperRight.x, lowerLeft.y};
    item->box = item->rect.rect;
    return appendPlain(list, item);
}

Item* Item_NewCircle(int32_t x, int32_t y, int32_t r, const DrawAttr* attr)
{
    if (r == 0)
        return nullptr;
    Item* item = Item_New(kItemCircle, attr);
    Item_SetCircle(item, x, y, r);
    return item;
}

Item* Item_AddCircle(SList* list, int32_t x, int32_t y, int32_t r, const DrawAttr* attr)
{
    return appendPlain(list, Item_NewCircle(x, y, r, attr));
}

Item* Item_CreateCircle(Workspace* w, SList* list, int32_t x, int32_t y, int32_t r, const DrawAttr* attr, Net* owner,
                        int enter)
{
    return appendAndEnter(w, list, Item_NewCircle(x, y, r, attr), owner, enter);
}

Item* Item_CreateCircleSpan(Workspace* w, SList* list, int32_t x, int32_t y, int32_t r, const LayerSpan* span)
{
    return appendWithSpan(w, list, Item_NewCircle(x, y, r, Item_DefaultDrawAttr()), span);
}

Item* Item_NewArc(int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey, const DrawAttr* attr)
{
    // A radius is a length: a negative one (a file's, no writer's) counts by its size. Kept
    // signed, the fit moved the ends through the centre, and the fit of its save moved them back.
    if (r == 0 || r == INT32_MIN)
        return nullptr;
    r = r < 0 ? -r : r;
    GeomPoint centre{cx, cy}, start{sx, sy}, end{ex, ey};
    Item_FitArcPoints(&centre, &r, &start, &end);
    // Ends on the centre fit no circle: the arc is nothing, as its save would read back.
    if (r == 0)
        return nullptr;
    Item* item = Item_New(kItemArc, attr);
    item->arc = ItemArcTail{centre.x, centre.y, r, start.x, start.y, end.x, end.y};
    Geom_ArcBox(&item->box, centre.x, centre.y, r, start, end);
    return item;
}

Item* Item_AddArc(SList* list, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                  const DrawAttr* attr)
{
    return appendPlain(list, Item_NewArc(cx, cy, r, sx, sy, ex, ey, attr));
}

Item* Item_CreateArc(Workspace* w, SList* list, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex,
                     int32_t ey, const DrawAttr* attr, Net* owner, int enter)
{
    return appendAndEnter(w, list, Item_NewArc(cx, cy, r, sx, sy, ex, ey, attr), owner, enter);
}

Item* Item_CreateArcSpan(Workspace* w, SList* list, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy,
                         int32_t ex, int32_t ey, const LayerSpan* span)
{
    return appendWithSpan(w, list, Item_NewArc(cx, cy, r, sx, sy, ex, ey, Item_DefaultDrawAttr()), span);
}

void Item_TrimTrailingCR(char* string)
{
    if (!string)
        return;
    size_t n = std::strlen(string);
    while (n > 0 && string[n - 1] == '\r')
        --n;
    string[n] = '\0';
}

Item* Item_NewText(Workspace*, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey, TextStyle* style,
                   const DrawAttr* attr)
{
    Item* item = Item_New(kItemText, attr);
    // The trailing run of carriage returns is cut before the copy is made, so the string's block
    // is always its length plus one.
    size_t length = string ? std::strlen(string) : 0;
    while (length > 0 && string[length - 1] == '\r')
        --length;
    item->text.string = copyString(string, length);
    item->text.sx = sx;
    item->text.sy = sy;
    item->text.ex = ex;
    item->text.ey = ey;
    item->text.style = style;
    item->box = Text_Extents(sx, sy, ex, ey, style, item->text.string);
    return item;
}

Item* Item_AddText(Workspace* w, SList* list, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                   TextStyle* style, const DrawAttr* attr)
{
    return appendPlain(list, Item_NewText(w, string, sx, sy, ex, ey, style, attr));
}

Item* Item_CreateText(Workspace* w, SList* list, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                      const TextStyle* style, const DrawAttr* attr, Net* owner, int enter)
{
    TextStyle* use = style ? TextStyle_Intern(w, style) : nullptr;
    return appendAndEnter(w, list, Item_NewText(w, string, sx, sy, ex, ey, use, attr), owner, enter);
}

Item* Item_CreateTextSpan(Workspace* w, SList* list, const char* string, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                          const TextStyle* style, const LayerSpan* span)
{
    TextStyle* use = style ? TextStyle_Intern(w, style) : nullptr;
    return appendWithSpan(w, list, Item_NewText(w, string, sx, sy, ex, ey, use, Item_DefaultDrawAttr()), span);
}

Item* Item_NewPolygon(SList* outline, const DrawAttr* attr, int32_t option, int32_t polyType)
{
    if (!Item_CheckPath(outline))
        return nullptr;
    // A plain vertex on its predecessor is an edge of no length; the design file's reader drops it
    // (as every append does), so a polygon that kept it here would not open from its own save.
    Box box;
    Vtx_DropRepeats(outline, &box);
    if (outline->count <= 3) {
        Vtx_FreeList(outline, 1);
        return nullptr;
    }
    Item* item = Item_New(kItemPolygon, attr);
    item->poly.outline = outline;
    item->poly.option = option;
    item->poly.polyType = polyType;
    item->poly.fills = Node_NewList();
    item->poly.nodes = Node_NewList();
    item->poly.voids = Node_NewList();
    item->box = box;
    return item;
}

Item* Item_AddPolygon(SList* list, SList* outline, const DrawAttr* attr, int32_t option, int32_t polyType)
{
    return appendPlain(list, Item_NewPolygon(outline, attr, option, polyType));
}

Item* Item_CreatePolygon(Workspace* w, SList* list, SList* outline, const DrawAttr* attr, int32_t option,
                         int32_t polyType, Net* owner, int enter)
{
    return appendAndEnter(w, list, Item_NewPolygon(outline, attr, option, polyType), owner, enter);
}

Item* Item_CreatePolygonSpan(Workspace* w, SList* list, SList* outline, int32_t option, int32_t polyType,
                             const LayerSpan* span)
{
    return appendWithSpan(w, list, Item_NewPolygon(outline, Item_DefaultDrawAttr(), option, polyType), span);
}
