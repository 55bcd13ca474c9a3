// Reading graphic item records: attribute records change the read attributes, item records make
// items with them; polygons take their voids, fill lines and fill flashes from the records that
// follow them.
#include <algorithm>
#include <string>
#include <utility>

#include "core/mem_alloc.h"

#include "designfile/dsn_maps.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_line_boxes.h"
#include "designfile/internal/dsn_read.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/poly_params.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "polygons/poly_shape.h"

namespace {

// Where the records of a *GRAPHIC block go: the item list, or the voids or fill lines of the
// current polygon.
struct GraphicState {
    SList* items;
    Item* polygon = nullptr;     // the current polygon (the outer one inside POLYVOIDS)
    Item* typeTarget = nullptr;  // the polygon that POLYTYPE and POLYPARMS1 records change
    Item* cleanOnType = nullptr; // a polygon read whose clean waits for the POLYTYPE after it
    int inVoids = 0;
    int inFills = 0;
    int32_t polyType = 0;
    uint8_t function = kItemConductor; // of the block's own items; their writer starts each block so
    DrawAttr capAttr{};          // a custom aperture drawing's next item's attributes
    DsnOldMill mill{};           // the mill data made from old mill layers' records
    DsnLineBoxes lineBoxes;      // the boxes of the lines read into `items`
    size_t recordStart = 0;      // the file offset of the current record's keyword
    // Whether the items are journalled for undo: looked up once for the section, which changes
    // nothing of the journal's state (the look is a search of the workspace's records).
    bool journalled = false;
};

// The section's line boxes, known to the open while the section is read; all are set when it
// ends, however it ends.
class BoxesInUse {
public:
    BoxesInUse(DsnLoad* L, DsnLineBoxes* boxes) : open_(L->lex->openState()), outer_(open_.lineBoxes), boxes_(boxes)
    {
        if (outer_)
            outer_->finish();
        open_.lineBoxes = boxes;
    }
    ~BoxesInUse()
    {
        boxes_->finish();
        open_.lineBoxes = outer_;
    }
    BoxesInUse(const BoxesInUse&) = delete;
    BoxesInUse& operator=(const BoxesInUse&) = delete;

private:
    DsnOpenState& open_;
    DsnLineBoxes* outer_;
    DsnLineBoxes* boxes_;
};

// An item of a symbol drawing before the symbol named a layer: the save writes a layer record
// before each symbol's first item, so only a damaged file gets here. The item goes on the first
// symbol layer, which the save names as such, and the open names the line to the user: the line of
// the item's keyword, as the item's numbers (a polygon's vertices) may run on over later lines.
void placeOnFirstSymbolLayer(DsnLoad* L, const GraphicState* g)
{
    L->attr.layer = Layer_GetOrCreate(L->w->layers, 0);
    DsnOpenState& state = L->lex->openState();
    if (L->attr.layer && state.unlayeredSymbolItemLine == 0)
        state.unlayeredSymbolItemLine = L->lex->lineOf(g->recordStart);
}

// The attributes a new item takes: the read ones, but on the first layer of the current list in a
// custom aperture drawing.
const DrawAttr* itemAttr(DsnLoad* L, GraphicState* g)
{
    if (!L->capItems) {
        if (L->symbolDrawing && !L->attr.layer && !L->spanMode)
            placeOnFirstSymbolLayer(L, g);
        return &L->attr;
    }
    g->capAttr = L->attr;
    g->capAttr.layer = L->w->layers ? L->w->layers->head : nullptr;
    return &g->capAttr;
}

// Custom aperture drawings live outside the design's layers: their items are never referenced.
int enterRefs(const DsnLoad* L) { return L->capItems || L->unreferenced ? 0 : 1; }

LayerSpan spanOf(const DsnLoad* L)
{
    return LayerSpan{L->spanMode, Layer_GetType(L->symbolLayer), L->symbolLayer, L->attr.aperture, L->attr.fill,
                     L->attr.width};
}

// Files the item in its list's conventions: image number, current GR_ID, reference entry, and
// for an item of the block's own list the current function (voids and fill lines have none).
Item* finish(DsnLoad* L, const GraphicState* g, Item* item, int32_t image, bool enter)
{
    if (!item)
        return nullptr;
    Item_SetTag(item, Dsn_CheckImageIndex(L, image));
    item->id = L->grId;
    if (enter)
        item->function = g->function;
    if (enter && enterRefs(L) && L->spanMode != 0 && item->layer)
        item->refLink = Item_EnterRef(L->w, item, item->layer, nullptr);
    return item;
}

// The polygon that fill lines and fill flashes go to: the current one when it has a fill. A plain
// polygon's are read and dropped, as its save leaves them out (kept, they would hold their layers
// with nothing in the file to show for it).
Item* fillTarget(const GraphicState* g)
{
    return g->polygon && g->polygon->poly.polyType != kPolyPlain ? g->polygon : nullptr;
}

// The vertices per read of their numbers (Dsn_ReadVertices) and the vertices of a record read
// whole from the numbers found ahead.
constexpr int32_t kVertexChunk = 8;

// A LINE's or POLYGON's values after its keyword: the vertex list as Dsn_ReadVertices reads it
// and the image number after it. A record of up to kVertexChunk vertices whose numbers are all
// quick ones (DsnLexer::peekInts) is read at once; any other is read number by number, and so
// fails where it did. The image number is read when the list was; the lexer has failed when it
// could not be.
SList* readVertexRecord(DsnLoad* L, int32_t* image)
{
    int32_t values[2 * kVertexChunk + 2];
    const int found = L->lex->peekPairRecord(values, 2 * kVertexChunk + 2);
    const int32_t count = found > 0 ? values[0] : 0;
    if (count < 1 || count > kVertexChunk || found < 2 * count + 2) {
        SList* v = Dsn_ReadVertices(L, 0);
        if (v)
            L->lex->readInt(image);
        return v;
    }
    L->lex->takeInts(2 * count + 2);
    SList* list = Node_NewList();
    for (int32_t i = 0; i < count; ++i)
        Vtx_Append(list, values[1 + 2 * i], values[2 + 2 * i], 0);
    *image = values[2 * count + 1];
    return list;
}

bool readLine(DsnLoad* L, GraphicState* g, bool teardrop)
{
    int32_t image = 0;
    SList* v = readVertexRecord(L, &image);
    if (!v)
        return !L->lex->failed();
    // A line without vertices makes no item; the constructor would not take the empty list over.
    if (L->lex->failed() || !v->head) {
        Vtx_FreeList(v, 1);
        return !L->lex->failed();
    }
    if (!teardrop && !g->inFills && Dsn_IsOldMillRecord(L))
        return Dsn_ReadNcPathFromLine(L, &g->mill, g->items, v, image);
    if (teardrop)
        Vtx_SetTeardrop(Vtx_First(v));
    bool enter = !g->inFills;
    SList* list = g->items;
    if (!enter) {
        Item* polygon = fillTarget(g);
        if (!polygon) {
            Vtx_FreeList(v, 1);
            return true;
        }
        list = polygon->poly.fills;
    }
    Item* item = nullptr;
    if (L->spanMode && enter) {
        LayerSpan span = spanOf(L);
        item = Item_CreateLineSpan(L->w, list, v, &span);
    } else if (enter && !g->journalled) {
        // A line of the section's own list, journalled nowhere: its box is set with those of the
        // lines read after it. The section found its items unjournalled once; given no
        // workspace, the append and the reference entry do not ask the journal again for each.
        item = Item_CreateLineBoxLater(nullptr, list, v, itemAttr(L, g), L->owner, enterRefs(L));
        g->lineBoxes.add(item);
    } else {
        item = Item_CreateLine(L->w, list, v, itemAttr(L, g), L->owner, enter ? enterRefs(L) : 0);
    }
    finish(L, g, item, image, enter);
    return true;
}

bool readRect(DsnLoad* L, GraphicState* g)
{
    int32_t v[5];
    if (!L->lex->readInts(v, 5))
        return false;
    LayerSpan span = spanOf(L);
    Item* item = L->spanMode ? Item_CreateLineFromBoxSpan(L->w, g->items, v[0], v[1], v[2], v[3], &span)
                             : Item_CreateLineFromBox(L->w, g->items, v[0], v[1], v[2], v[3], itemAttr(L, g), L->owner,
                                                      enterRefs(L));
    finish(L, g, item, v[4], true);
    return true;
}

bool readCircle(DsnLoad* L, GraphicState* g)
{
    if (Dsn_IsOldMillRecord(L))
        return Dsn_ReadNcCircle(L, &g->mill);
    int32_t v[4];
    if (!L->lex->readInts(v, 4))
        return false;
    LayerSpan span = spanOf(L);
    Item* item = L->spanMode ? Item_CreateCircleSpan(L->w, g->items, v[0], v[1], v[2], &span)
                             : Item_CreateCircle(L->w, g->items, v[0], v[1], v[2], itemAttr(L, g), L->owner,
                                                 enterRefs(L));
    finish(L, g, item, v[3], true);
    return true;
}

bool readArc(DsnLoad* L, GraphicState* g)
{
    if (Dsn_IsOldMillRecord(L))
        return Dsn_ReadNcArc(L, &g->mill, g->items);
    int32_t v[8];
    if (!L->lex->readInts(v, 8))
        return false;
    LayerSpan span = spanOf(L);
    Item* item = L->spanMode
                     ? Item_CreateArcSpan(L->w, g->items, v[0], v[1], v[6], v[2], v[3], v[4], v[5], &span)
                     : Item_CreateArc(L->w, g->items, v[0], v[1], v[6], v[2], v[3], v[4], v[5], itemAttr(L, g), L->owner,
                                      enterRefs(L));
    finish(L, g, item, v[7], true);
    return true;
}

// A custom aperture's shape stays as defined: apertures are found again by equality, and one
// cleaned on open would no longer match the same definition read from a plot file.
// A span polygon is not cleaned; whether it is one is its own (a polygon read before a symbol
// layer record is cleaned as a polygon after it too, as its open reads it).
void cleanRead(DsnLoad* L, Item* polygon)
{
    if (polygon && polygon->spanMode == 0 && !L->capItems)
        PolyShape_CleanItem(L->w, polygon);
}

// Cleans the current polygon. A void the clean drops is no longer there to be typed: a POLYTYPE
// after it would have written to the freed void.
void cleanPolygon(DsnLoad* L, GraphicState* g)
{
    cleanRead(L, g->polygon);
    if (!g->typeTarget || g->typeTarget == g->polygon)
        return;
    for (const Item* v = g->polygon ? Item_First(g->polygon->poly.voids) : nullptr; v; v = v->next)
        if (v == g->typeTarget)
            return;
    g->typeTarget = nullptr;
}

bool readPolygon(DsnLoad* L, GraphicState* g)
{
    int32_t image = 0;
    SList* v = readVertexRecord(L, &image);
    // A polygon without vertices is no record the writer makes (and no constructor takes it over).
    if (!v || L->lex->failed() || !v->head) {
        Vtx_FreeList(v, 1);
        return !L->lex->failed() && L->lex->fail(kDsnLexMalformed);
    }
    // The polygon's sign: 1 for an outline, -1 for a void.
    Item* item = nullptr;
    if (g->inVoids && g->polygon) {
        // A void lies on its polygon's layer whatever layer record came before it: the save writes
        // voids without one, so a void on another layer would move on the next open (and a layer
        // only it named would be dropped).
        DrawAttr voidAttr = *itemAttr(L, g);
        voidAttr.layer = g->polygon->layer;
        item = Item_CreatePolygon(L->w, g->polygon->poly.voids, v, &voidAttr, -1, g->polyType, nullptr, 0);
        finish(L, g, item, image, false);
        g->typeTarget = item;
        return true;
    }
    LayerSpan span = spanOf(L);
    item = L->spanMode ? Item_CreatePolygonSpan(L->w, g->items, v, 1, g->polyType, &span)
                       : Item_CreatePolygon(L->w, g->items, v, itemAttr(L, g), 1, g->polyType, L->owner, enterRefs(L));
    finish(L, g, item, image, true);
    g->polygon = g->typeTarget = item;
    // A read polygon loses its spikes and collinear vertices, as its voids and fill lines do
    // once they are read. What the clean does depends on the polygon's type, which the save
    // writes after it: a POLYTYPE that follows gives the type first, so that an open cleans a
    // polygon as the one before it cleaned it.
    if (Dsn_Is(L->lex->peek(), kKwPolytype))
        g->cleanOnType = item;
    else
        cleanRead(L, item);
    return true;
}

// POLYPARMS1 (21 values) or the older POLYPARMS (19 values, which give way to the defaults of
// the vector fill method).
bool readPolyParams(DsnLoad* L, GraphicState* g, bool old)
{
    constexpr int kOldPolyParamCount = 19;
    int32_t stored[kPolyFillParamCount] = {};
    if (!L->lex->readInts(stored, old ? kOldPolyParamCount : kPolyFillParamCount))
        return false;
    PolyFillParams params{};
    for (int i = 0; i < kPolyFillParamCount; ++i)
        params.word[PolyParams_StoredWord(i)] = stored[i];
    if (old)
        PolyParams_InitFillParams(&params, kPolyMethodVector, 1);
    if (Item* target = g->typeTarget) {
        if (!target->poly.params && !PolyParams_CloneFillParams(&target->poly.params, &params))
            return L->lex->fail(kDsnLexNoMemory);
        *target->poly.params = params;
    }
    return true;
}

bool readPolyNodes(DsnLoad* L, GraphicState* g)
{
    int32_t count = 0;
    if (!L->lex->readInt(&count))
        return false;
    for (int32_t i = 0; i < count && Dsn_NextIsNumber(L->lex); ++i) {
        int32_t v[4];
        if (!L->lex->readInts(v, 4))
            return false;
        // A flash without a layer could be neither drawn nor written again.
        Layer* layer = Dsn_LayerByNumber(L->w, v[2]);
        if (!layer)
            return L->lex->fail(kDsnLexRange);
        Item* target = fillTarget(g);
        if (!target)
            continue;
        if (NetNode* n = Node_CreateBare(L->w, target->poly.nodes, v[0], v[1], layer, v[3]))
            n->flags = 0;
    }
    return true;
}

// The string of a text record: everything after the first double quote, decoded (backslash-r a
// carriage return, backslash-n a line end, a doubled backslash one backslash, a backslash before
// anything else dropped with it), cut at the last double quote; the last run of digits after that
// quote is the image.
bool readTextString(DsnLoad* L, std::string* text, int32_t* image)
{
    std::string_view line = L->lex->restOfLine();
    size_t open = line.find('"');
    if (open == std::string_view::npos)
        return L->lex->fail(kDsnLexMalformed);
    std::string decoded;
    size_t lastQuote = std::string::npos;
    for (size_t i = open + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            char n = i + 1 < line.size() ? line[++i] : '\0';
            if (n == 'r')
                decoded.push_back('\r');
            else if (n == 'n')
                decoded.push_back('\n');
            else if (n == '\\')
                decoded.push_back('\\');
            continue;
        }
        if (c == '"')
            lastQuote = decoded.size();
        decoded.push_back(c);
    }
    if (lastQuote == std::string::npos)
        return L->lex->fail(kDsnLexMalformed);
    *image = 0;
    for (size_t i = lastQuote + 1; i < decoded.size(); ++i) {
        if (decoded[i] >= '0' && decoded[i] <= '9')
            *image = (*image % 10000000) * 10 + (decoded[i] - '0');
        else
            *image = 0;
    }
    decoded.resize(lastQuote);
    *text = std::move(decoded);
    return true;
}

// A merge leaves its texts as they are here: their aperture indexes are the file's until the merge
// maps them all at once, and a design index put here would be mapped again. It gives them the
// stroke aperture once the indexes are mapped (Dsn_GiveStrokeTextsApertures).
int strokeAperture(DsnLoad* L, const TextStyle* style, DrawAttr* attr)
{
    return L->merge ? 0 : Dsn_StrokeTextAperture(L->w, style, attr);
}

bool readText(DsnLoad* L, GraphicState* g, int numbered, bool variable)
{
    int32_t style = 0, v[4];
    if ((numbered && !L->lex->readInt(&style)) || !L->lex->readInts(v, 4))
        return false;
    std::string text;
    int32_t image = 0;
    if (!readTextString(L, &text, &image))
        return false;
    // A text without a style of its own takes the load's current style, and, as any stroke text,
    // the stroke aperture: its save names that style, and the reopen would give it the aperture.
    const TextStyle* s = numbered ? Dsn_TextStyleById(L, style) : nullptr;
    if (!s)
        s = &L->textStyle;
    DrawAttr attr = *itemAttr(L, g);
    LayerSpan span = spanOf(L);
    const int given = strokeAperture(L, s, &attr);
    if (given < 0)
        return L->lex->fail(kDsnLexNoMemory);
    if (given == 0 && !L->merge && !s->font)
        L->textsAwaitTheFonts = true;
    if (given > 0) {
        span.aperture = attr.aperture;
        span.width = attr.width;
    }
    Item* item = L->spanMode
                     ? Item_CreateTextSpan(L->w, g->items, text.c_str(), v[0], v[1], v[2], v[3], s, &span)
                     : Item_CreateText(L->w, g->items, text.c_str(), v[0], v[1], v[2], v[3], s, &attr, L->owner,
                                       enterRefs(L));
    if (item && variable)
        Item_TextSetAttrRef(item, 1);
    finish(L, g, item, image, true);
    return true;
}

bool readTextAttr(DsnLoad* L, std::string_view t)
{
    TextStyle& s = L->textStyle;
    int32_t v = 0;
    double d = 0;
    if (t == Dsn_Keyword(kKwTextAngle)) {
        if (!L->lex->readDouble(&d))
            return false;
        s.rotation = d;
        return true;
    }
    if (!L->lex->readInt(&v))
        return false;
    // After an old stroke-font style the sizes are those of the old fonts.
    const int old = L->oldStrokeText;
    if (t == Dsn_Keyword(kKwTextJust))
        s.justification = static_cast<uint16_t>(v);
    else if (t == Dsn_Keyword(kKwTextHeight))
        s.height = v;
    else if (t == Dsn_Keyword(kKwTextCspace))
        s.charSpacing = v;
    else if (t == Dsn_Keyword(kKwTextLspace))
        s.lineSpacing = old && v < 0 ? 0 : v;
    else if (t == Dsn_Keyword(kKwTextVis))
        s.flags = static_cast<uint8_t>(v ? s.flags | 0x04 : s.flags & ~0x04);
    else if (t == Dsn_Keyword(kKwTextMirror))
        s.flags = static_cast<uint8_t>(v ? s.flags | kTextMirrored : s.flags & ~kTextMirrored);
    else if (t == Dsn_Keyword(kKwTextFit))
        s.justification = static_cast<uint16_t>(v ? s.justification | kTextJustFit : s.justification & ~kTextJustFit);
    if (old && t == Dsn_Keyword(kKwTextJust))
        Dsn_ScaleOldStrokeText(nullptr, &s.justification, nullptr, kDsnScaleJustification);
    if (old && t == Dsn_Keyword(kKwTextHeight) &&
        !Dsn_ScaleOldStrokeText(&s.height, nullptr, nullptr, kDsnScaleHeight))
        return L->lex->fail(kDsnLexRange);
    return true;
}

bool readPolygonRecords(DsnLoad* L, GraphicState* g, std::string_view t, bool* handled)
{
    *handled = true;
    if (Dsn_Is(t, kKwPolygon))
        return readPolygon(L, g);
    if (Dsn_Is(t, kKwPolytype)) {
        if (!L->lex->readInt(&g->polyType))
            return false;
        if (Item* target = g->typeTarget) {
            const bool retyped = target->poly.polyType != g->polyType;
            target->poly.polyType = g->polyType;
            // A plain polygon has no fill: fill lines read while it was typed otherwise would
            // stay unsaved, holding their layers in use until the file is opened again.
            if (g->polyType == kPolyPlain)
                Item_ClearPolyFill(target);
            // A polygon typed anew after its voids ended (and were cleaned) is cleaned again as its
            // new type, as the open of its save will clean it: a void a plain polygon's clean drops
            // was saved and lost on the next open.
            if (g->cleanOnType == target || (retyped && !g->inVoids))
                cleanRead(L, target);
        }
        g->cleanOnType = nullptr;
        return true;
    }
    if (Dsn_Is(t, kKwPolyparms1) || Dsn_Is(t, kKwPolyparms))
        return readPolyParams(L, g, Dsn_Is(t, kKwPolyparms));
    if (Dsn_Is(t, kKwPolydcodes))
        return readPolyNodes(L, g);
    if (Dsn_Is(t, kKwPolyvoids)) {
        g->inVoids = 1;
    } else if (Dsn_Is(t, kKwEndpolyvoids)) {
        g->inVoids = 0, g->typeTarget = g->polygon;
        cleanPolygon(L, g);
    } else if (Dsn_Is(t, kKwPolyfills)) {
        g->inFills = 1;
    } else if (Dsn_Is(t, kKwEndpolyfills)) {
        g->inFills = 0;
        cleanPolygon(L, g);
    } else if (!Dsn_Is(t, kKwEndpolydcodes)) {
        *handled = false;
    }
    return true;
}

// A function word's value: a function this reader does not know is read as a conductor, which
// every check measures.
bool readFunction(DsnLoad* L, GraphicState* g)
{
    int32_t v = 0;
    if (!L->lex->readInt(&v))
        return false;
    g->function = v == kItemNonConductor ? kItemNonConductor : kItemConductor;
    return true;
}

bool readRecord(DsnLoad* L, GraphicState* g, std::string_view t)
{
    if (t.substr(0, 5) == "TEXT_")
        return readTextAttr(L, t);
    if (Dsn_Is(t, kKwLine))
        return readLine(L, g, false);
    if (Dsn_Is(t, kKwLinetdrop))
        return readLine(L, g, true);
    if (Dsn_Is(t, kKwRect))
        return readRect(L, g);
    if (Dsn_Is(t, kKwCirc))
        return readCircle(L, g);
    if (Dsn_Is(t, kKwArc))
        return readArc(L, g);
    if (Dsn_Is(t, kKwText2) || Dsn_Is(t, kKwVariableText) || Dsn_Is(t, kKwText))
        return readText(L, g, !Dsn_Is(t, kKwText), Dsn_Is(t, kKwVariableText));
    if (Dsn_IsWord(t, kDsnWordGrFunction))
        return readFunction(L, g);
    bool handled = false;
    return readPolygonRecords(L, g, t, &handled);
}

} // namespace

void Dsn_SettleLineBoxes(DsnLoad* L)
{
    if (DsnLineBoxes* boxes = L && L->lex ? L->lex->openState().lineBoxes : nullptr)
        boxes->finish();
}

int32_t Dsn_CheckImageIndex(const DsnLoad* L, int32_t number)
{
    if (number >= 1 && number <= 255 && StepRpt_IsUsed(L->w, number))
        return number;
    if (number != 0 && L->lex)
        L->lex->openState().badImageIndex = true;
    return 0;
}

SList* Dsn_ReadVertices(DsnLoad* L, int mark)
{
    int32_t count = 0;
    if (!L->lex->readInt(&count))
        return nullptr;
    if (count < 0)
        return L->lex->fail(kDsnLexRange), nullptr;
    SList* list = Node_NewList();
    // The numbers of a few vertices at a time: a read of several takes those found ahead at once.
    constexpr int32_t kChunk = kVertexChunk;
    for (int32_t done = 0; done < count;) {
        int32_t xy[2 * kChunk];
        const int32_t n = std::min(kChunk, count - done);
        if (!L->lex->readInts(xy, 2 * n)) {
            Vtx_FreeList(list, 1);
            return nullptr;
        }
        for (int32_t i = 0; i < n; ++i)
            Vtx_Append(list, xy[2 * i], xy[2 * i + 1], static_cast<uint8_t>(mark));
        done += n;
    }
    return list;
}

bool Dsn_ReadGraphic(DsnLoad* L, SList* items) { return Dsn_ReadGraphicUntil(L, items, kSecEndGraphic); }

bool Dsn_ReadGraphicUntil(DsnLoad* L, SList* items, int endKeyword)
{
    GraphicState g{items};
    g.journalled = Undo_CurrentTag(L->w) != 0;
    const BoxesInUse boxes(L, &g.lineBoxes);
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        g.recordStart = L->lex->tokenStart();
        if (!Dsn_ReadProgressStep(L))
            return false;
        // Most records of a large design are lines: they skip the other keywords' comparisons.
        if (Dsn_IsExact(t, kKwLine) || Dsn_Is(t, kKwLine)) {
            if (!readLine(L, &g, false))
                return false;
            continue;
        }
        if (Dsn_Is(t, endKeyword)) {
            // Voids the section leaves open end with it, cleaned as the save, which ends them,
            // is cleaned when it opens.
            if (g.inVoids)
                cleanPolygon(L, &g);
            g.lineBoxes.finish();
            return Dsn_EndOldMillBlock(L, &g.mill);
        }
        if (Dsn_ReadAttrRecord(L, t))
            continue;
        if (L->lex->failed() || !readRecord(L, &g, t))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}
