// Writers of graphic item records: the *GRAPHIC section, its attribute lines and records, the
// shared vertex-list form and polygons with their voids, fills and fill flashes.
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_write.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/internal/dsn_state.h"
#include "model/poly_params.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

int putKeyInt(DsnOut* out, int keyword, int32_t value) { return Dsn_PutKeyInts(out, keyword, &value, 1, '\n'); }

// The text of a record gathered on the stack and passed to the output a few hundred bytes at a
// time: a line item's record is some thirty bytes in a handful of pieces, and each piece passed on
// by itself costs more than its bytes. The bytes are those the pieces would have made one by one;
// a failed pass stops the output as a failed piece would, and done() answers it.
class RecordText {
public:
    explicit RecordText(DsnOut* out) : out_(out) {}
    RecordText(const RecordText&) = delete;
    RecordText& operator=(const RecordText&) = delete;

    void word(std::string_view text)
    {
        if (text.size() > sizeof buffer_ / 2) {
            pass();
            failed_ = failed_ || Dsn_PutText(out_, text.data(), text.size());
            return;
        }
        room(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // A blank and the value's decimal digits.
    void value(int32_t v)
    {
        room(kValueText);
        *at_++ = ' ';
        at_ = std::to_chars(at_, at_ + kValueText - 1, v).ptr;
    }
    void byte(char c)
    {
        room(1);
        *at_++ = c;
    }
    // 0 when every byte went out, 1 when a pass failed.
    int done()
    {
        pass();
        return failed_ ? 1 : 0;
    }

private:
    static constexpr size_t kValueText = 12; // a blank, a minus and ten digits
    void room(size_t n)
    {
        if (static_cast<size_t>(buffer_ + sizeof buffer_ - at_) < n)
            pass();
    }
    void pass()
    {
        if (at_ != buffer_ && !failed_)
            failed_ = Dsn_PutText(out_, buffer_, static_cast<size_t>(at_ - buffer_)) != 0;
        at_ = buffer_;
    }
    DsnOut* out_;
    bool failed_ = false;
    char* at_ = buffer_;
    char buffer_[384];
};

// The vertices as Dsn_WriteVertices writes them, into a record's text.
void putVertices(RecordText* text, const SList* vertices, int perLine, int withFlags)
{
    int i = 0;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v), ++i) {
        if (i > 0 && i % perLine == 0)
            text->byte('\n');
        text->value(v->x);
        text->value(v->y);
        if (withFlags)
            text->value(v->flag);
    }
}

// The vertex-list record, then `end` unless it is '\0'; a list of fewer than two vertices writes
// only `end`.
int writeVertexRecord(const SList* vertices, int keyword, int step, char end, DsnOut* out)
{
    RecordText text(out);
    const int count = Vtx_ListCount(vertices);
    if (count >= 2) {
        text.word(Dsn_KeywordView(keyword));
        text.value(count);
        putVertices(&text, vertices, 4, 0);
        text.value(step);
    }
    if (end != '\0')
        text.byte(end);
    return text.done();
}

// The width, aperture and fill lines of an item whose values differ from the remembered ones.
int writeDrawLines(DsnOut* out, const Item* item, DsnItemState* s)
{
    if (item->width != s->width) {
        s->width = item->width;
        if (putKeyInt(out, kKwWidth, item->width))
            return 1;
    }
    if (item->aperture != s->aperture) {
        s->aperture = item->aperture;
        if (putKeyInt(out, kKwAperid, item->aperture))
            return 1;
    }
    if (item->fill != s->fill) {
        s->fill = item->fill;
        if (putKeyInt(out, kKwFill, item->fill))
            return 1;
    }
    return 0;
}

// The layer types a design holds one layer of, which a part graphic names by type.
bool isOnceOnlyType(int32_t type)
{
    const int32_t types[] = {0, 3, 6, 7, 8, 11, 12, 16, 17, 19, 20};
    for (int32_t t : types)
        if (t == type)
            return true;
    return false;
}

int writeLayerLine(DsnOut* out, const Item* item, DsnItemState* s)
{
    // A custom aperture's drawing is read onto the first layer whatever its records say, so a
    // layer record there would only make the save of a reopened design differ from the first.
    // A symbol's layer is written as the first layer of its pair, which the reopen gives its items:
    // a twin after it is no change, or the save named the one number again where the reopen has
    // no change of layer, and the next save differed.
    if (out->capGraphic || (item->layer == s->itemLayer && s->layer))
        return 0;
    const bool symbolLayer = out->symbolGraphic && !out->partGraphic;
    const Layer* named = symbolLayer ? Dsn_SymbolLayerNamed(item->layer) : item->layer;
    s->itemLayer = item->layer;
    if (named == s->layer)
        return 0;
    s->layer = named;
    // A part graphic names layers by type or number.
    if (out->partGraphic && isOnceOnlyType(Layer_GetType(item->layer)))
        return putKeyInt(out, kKwFplayertype, Layer_GetType(item->layer));
    // A symbol's layer by the number the read of the symbol layers gives it.
    if (symbolLayer)
        return putKeyInt(out, kKwLayer, Dsn_SymbolLayerNumber(item->layer));
    return putKeyInt(out, out->partGraphic ? kKwFplayerid : kKwLayer, Layer_GetNumber(item->layer));
}

int writeSpanLines(DsnOut* out, const Item* item, DsnItemState* s)
{
    if (writeDrawLines(out, item, s))
        return 1;
    if (item->spanMode != s->spanMode) {
        s->spanMode = item->spanMode;
        if (putKeyInt(out, kKwSymbolLayerDes, item->spanMode))
            return 1;
    }
    int32_t type = item->layer ? Layer_GetType(item->layer) : item->spanType;
    int32_t ordinal = item->layer ? Layer_GetOrdinal(item->layer) : -1;
    if (type == s->spanType && ordinal == s->spanOrdinal)
        return 0;
    s->spanType = type;
    s->spanOrdinal = ordinal;
    const int32_t values[2] = {type, ordinal};
    return Dsn_PutKeyInts(out, kKwSymLayer, values, 2, '\n');
}

int writeTextRecord(Workspace* w, DsnOut* out, const Item* item, bool withStep)
{
    // The older form has no text variables: it takes the text as shown.
    const bool old = Dsn_RecordForm(out) != kDsnFormCurrent;
    int keyword = !old && Item_TextIsAttrRef(item) ? kKwVariableText : kKwText2;
    const ItemTextTail& t = item->text;
    const int32_t values[5] = {Dsn_TextStyleIndex(w, item, out), t.sx, t.sy, t.ex, t.ey};
    if (Dsn_PutKeyInts(out, keyword, values, 5, ' ') || Dsn_PutText(out, "\"", 1))
        return 1;
    const char* shown = old && Item_TextIsAttrRef(item) ? Item_TextGetShown(w, item) : nullptr;
    // Runs without a carriage return, line end or backslash go out as they stand; those three are
    // escaped (a line end as it stood ended the record there: a text an import read from a
    // quoted string over several lines saved to a file the open refused).
    const char* run = shown ? shown : t.string ? t.string : "";
    for (const char* p = run;; ++p) {
        if (*p != '\0' && *p != '\r' && *p != '\n' && *p != '\\')
            continue;
        if (Dsn_PutText(out, run, static_cast<size_t>(p - run)))
            return 1;
        if (*p == '\0')
            break;
        if (Dsn_PutText(out, *p == '\r' ? "\\r" : *p == '\n' ? "\\n" : "\\\\", 2))
            return 1;
        run = p + 1;
    }
    if (Dsn_PutText(out, "\"", 1))
        return 1;
    const int32_t step = Item_GetTag(item);
    return withStep ? Dsn_PutInts(out, &step, 1) : 0;
}

int writePolygonNodes(DsnOut* out, const SList* nodes)
{
    unsigned long live = 0;
    for (const NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        live += n->deleted ? 0 : 1;
    if (live == 0)
        return 0;
    if (Dsn_Put(out, "\n%s %lu\n", Dsn_Keyword(kKwPolydcodes), static_cast<unsigned long>(nodes->count)))
        return 1;
    for (const NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        if (!n->deleted && Dsn_Put(out, "%d %d %d %d\n", n->x, n->y, Layer_GetNumber(n->layer), n->aperture))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kKwEndpolydcodes));
}

int writePolygonFills(DsnOut* out, const SList* fills)
{
    if (!fills || !fills->head)
        return 0;
    if (Dsn_Put(out, "\n%s\n", Dsn_Keyword(kKwPolyfills)))
        return 1;
    DsnItemState* s = Dsn_ItemState(out);
    for (const Item* f = Item_First(fills); f; f = f->next) {
        if (writeLayerLine(out, f, s) || writeDrawLines(out, f, s))
            return 1;
        if (Dsn_WriteVertexRecord(f->line.vertices, kKwLine, Item_GetTag(f), out) || Dsn_Put(out, "\n"))
            return 1;
    }
    return Dsn_Put(out, "%s", Dsn_Keyword(kKwEndpolyfills));
}

} // namespace

int Dsn_WriteVertices(const SList* vertices, int perLine, int withFlags, DsnOut* out)
{
    RecordText text(out);
    putVertices(&text, vertices, perLine, withFlags);
    return text.done();
}

int Dsn_WriteVertexRecord(const SList* vertices, int keyword, int step, DsnOut* out)
{
    return writeVertexRecord(vertices, keyword, step, '\0', out);
}

namespace {

int writePolygonAt(Workspace* w, const Item* item, int depth, DsnOut* out);

// The custom-aperture drawing of the older form: the outline without its voids, then each void as
// a polygon of its own with the clear bit of the fill inverted, drawn over the outline.
int writeCapPolygon(Workspace* w, const Item* item, DsnOut* out)
{
    if (writePolygonAt(w, item, 1, out))
        return 1;
    const SList* voids = item->poly.voids;
    if (!voids || !voids->head)
        return 0;
    DsnItemState* s = Dsn_ItemState(out);
    s->fill = item->fill ^ 2;
    if (Dsn_Put(out, "\n") || putKeyInt(out, kKwFill, s->fill))
        return 1;
    for (const Item* v = Item_First(voids); v; v = v->next)
        if ((v != Item_First(voids) && Dsn_Put(out, "\n")) || writePolygonAt(w, v, 1, out))
            return 1;
    // The next item's fill line must restore the item's own.
    s->fill = -32767;
    return 0;
}

} // namespace

int Dsn_WritePolygon(Workspace* w, const Item* item, DsnOut* out)
{
    if (Dsn_RecordForm(out) == kDsnFormOldCap)
        return writeCapPolygon(w, item, out);
    // The older form writes voids one level deep: a void's own voids are left out.
    return writePolygonAt(w, item, Dsn_RecordForm(out) == kDsnFormOld ? 0 : -1, out);
}

namespace {

// depth: -1 no limit; otherwise the levels of voids still written (0: the voids but not theirs).
int writePolygonAt(Workspace* w, const Item* item, int depth, DsnOut* out)
{
    const ItemPolygonTail& p = item->poly;
    if (Dsn_WriteVertexRecord(p.outline, kKwPolygon, Item_GetTag(item), out))
        return 1;
    if (Dsn_Put(out, "\n%s %d\n", Dsn_Keyword(kKwPolytype), p.polyType))
        return 1;
    if (p.params) {
        if (Dsn_Put(out, "%s", Dsn_Keyword(kKwPolyparms1)))
            return 1;
        for (int i = 0; i < kPolyFillParamCount; ++i)
            if (Dsn_Put(out, " %d", p.params->word[PolyParams_StoredWord(i)]))
                return 1;
        if (Dsn_Put(out, "\n"))
            return 1;
    }
    if (p.voids && p.voids->head && depth != 1) {
        if (Dsn_Put(out, "\n%s\n", Dsn_Keyword(kKwPolyvoids)))
            return 1;
        for (const Item* v = Item_First(p.voids); v; v = v->next)
            if (writePolygonAt(w, v, depth < 0 ? -1 : depth + 1, out))
                return 1;
        if (Dsn_Put(out, "\n%s", Dsn_Keyword(kKwEndpolyvoids)))
            return 1;
    }
    if (p.polyType == kPolyPlain)
        return 0;
    return writePolygonFills(out, p.fills) || writePolygonNodes(out, p.nodes);
}

} // namespace

int Dsn_WriteItemRecord(Workspace* w, const Item* item, DsnOut* out)
{
    int result = 0;
    switch (Item_GetKind(item) & kItemKindMask) {
    case kItemLine:
        // The line end goes out with the record, in the same piece.
        return writeVertexRecord(item->line.vertices,
                                 Item_LineHasTeardrop(item->line.vertices) ? kKwLinetdrop : kKwLine,
                                 Item_GetTag(item), '\n', out);
    case kItemRect: {
        const Box& r = item->rect.rect;
        const int32_t values[5] = {r.xmin, r.ymin, r.xmax, r.ymax, Item_GetTag(item)};
        result = Dsn_PutKeyInts(out, kKwRect, values, 5, '\0');
        break;
    }
    case kItemCircle: {
        const int32_t values[4] = {item->circle.cx, item->circle.cy, item->circle.radius, Item_GetTag(item)};
        result = Dsn_PutKeyInts(out, kKwCirc, values, 4, '\0');
        break;
    }
    case kItemArc: {
        const ItemArcTail& a = item->arc;
        const int32_t values[8] = {a.cx, a.cy, a.sx, a.sy, a.ex, a.ey, a.radius, Item_GetTag(item)};
        result = Dsn_PutKeyInts(out, kKwArc, values, 8, '\0');
        break;
    }
    case kItemText:
        result = writeTextRecord(w, out, item, true);
        break;
    case kItemPolygon:
        result = Dsn_WritePolygon(w, item, out);
        break;
    default:
        break;
    }
    return result || Dsn_PutText(out, "\n", 1);
}

namespace {

// The attribute lines of an item. A plain item after a span item first ends the span mode: the
// reader keeps a span mode until a record changes it, and would read every later item of the
// file as a span item.
int writeAttrLines(DsnOut* out, const Item* item, DsnItemState* s)
{
    // The older form knows no layer spans: every item names its layer; nor does a part graphic.
    if (Dsn_RecordForm(out) != kDsnFormCurrent || out->partGraphic)
        return writeLayerLine(out, item, s) || writeDrawLines(out, item, s);
    if (item->spanMode != 0)
        return writeSpanLines(out, item, s);
    if (s->spanMode != 0) {
        s->spanMode = 0;
        if (putKeyInt(out, kKwSymbolLayerDes, 0))
            return 1;
    }
    return writeLayerLine(out, item, s) || writeDrawLines(out, item, s);
}

// The function line when the item's differs from the one remembered: a file of conductors alone
// is written as before. The older form has no word for it.
int writeFunctionLine(DsnOut* out, const Item* item, DsnItemState* s)
{
    if (item->function == s->function)
        return 0;
    if (Dsn_RecordForm(out) != kDsnFormCurrent) {
        Dsn_NoteLeftOut(out, "the marks of copper that is no conductor");
        return 0;
    }
    s->function = item->function;
    return Dsn_Put(out, "%.*s %d\n", static_cast<int>(kDsnWordGrFunction.size()), kDsnWordGrFunction.data(),
                   item->function);
}

} // namespace

int Dsn_WriteItem(Workspace* w, const Item* item, DsnOut* out)
{
    DsnItemState* s = Dsn_ItemState(out);
    if (writeAttrLines(out, item, s))
        return 1;
    if (item->id != s->id && !out->partGraphic) {
        s->id = item->id;
        if (putKeyInt(out, kKwGrId, item->id))
            return 1;
    }
    return writeFunctionLine(out, item, s) || Dsn_WriteItemRecord(w, item, out);
}

int Dsn_WriteGraphic(Workspace* w, const SList* items, DsnOut* out)
{
    if (!items || !items->head)
        return 0;
    // A line item with its attributes takes some 30 bytes; more is only address space.
    constexpr size_t kBytesPerItem = 64;
    if (items->count > 0)
        Dsn_ReserveOut(out, static_cast<size_t>(items->count) * kBytesPerItem);
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecGraphic)))
        return 1;
    // The reader starts each block with conductors.
    Dsn_ItemState(out)->function = kItemConductor;
    for (const Item* item = Item_First(items); item; item = item->next)
        if (Dsn_WriteItem(w, item, out))
            return 1;
    return Dsn_Put(out, Dsn_RecordForm(out) == kDsnFormCurrent ? "%s\n\n" : "%s\n", Dsn_Keyword(kSecEndGraphic));
}

int Dsn_WritePartGraphic(Workspace* w, const SList* items, DsnOut* out)
{
    const bool outer = out->partGraphic;
    out->partGraphic = true;
    int failed = Dsn_WriteGraphic(w, items, out);
    out->partGraphic = outer;
    return failed;
}

int Dsn_WriteTextList(Workspace* w, int keyword, const SList* items, DsnOut* out)
{
    if (!items || !items->head)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(keyword)))
        return 1;
    DsnItemState* s = Dsn_ItemState(out);
    for (const Item* item = Item_First(items); item; item = item->next) {
        if (writeAttrLines(out, item, s))
            return 1;
        if ((Item_GetKind(item) & kItemKindMask) == kItemText && writeTextRecord(w, out, item, false))
            return 1;
        if (Dsn_PutText(out, "\n", 1))
            return 1;
    }
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndText));
}

int Dsn_TextStyleIndex(Workspace* w, const Item* item, DsnOut* out)
{
    const TextStyle* wanted = Item_TextGetStyle(item);
    if (!wanted || !Dsn_Of(w) || !out)
        return 0;
    // The numbers the style section gave; a write without that section numbers them once here.
    if (!out->styleNumbers)
        out->styleNumbers = Dsn_TextStyleNumbers(w, out, nullptr);
    const auto found = out->styleNumbers->find(wanted);
    return found != out->styleNumbers->end() ? found->second : 0;
}
