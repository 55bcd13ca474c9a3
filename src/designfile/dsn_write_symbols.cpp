// Writers of the symbol libraries: the symbol layer list and the symbol blocks with their
// graphics, flashes, drills and drill sequences.
#include "designfile/dsn_symbols.h"

#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include "core/app_workspace.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_symbols.h"

namespace {

// The quoted name field has no escapes: a quote or line break would end it early.
std::string quotable(const char* name)
{
    // A null name becomes an empty string. Each offending character is replaced by one underscore,
    // so the length stays the same: A"B is written as A_B.
    std::string s = name ? name : "";
    for (char& c : s)
        if (c == '"' || c == '\r' || c == '\n')
            c = '_';
    return s;
}

// Returns the first run of non-blank characters and sets *after to the offset just past it, so the
// caller can go on with substr(*after): "  AB cd" gives "AB" and 4. A blank line gives an empty
// word and the line's size, which substr still accepts. A carriage return ends a word, so lines
// with CR LF endings compare equal too.
std::string_view firstWord(std::string_view line, size_t* after)
{
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string_view::npos) {
        *after = line.size();
        return {};
    }
    size_t b = line.find_first_of(" \t\r", a);
    if (b == std::string_view::npos)
        b = line.size();
    *after = b;
    return line.substr(a, b - a);
}

// Whether a panel section kept as text has a "*SYMBOLINST" block naming the symbol.
bool keptPanelNames(Workspace* w, std::string_view name)
{
    const char* keyword = Dsn_Keyword(kSecSymbolinst);
    for (const DsnKeptSection& k : Dsn_Kept(w).sections) {
        if (k.slot != kDsnHookPanel)
            continue;
        std::string_view text = k.text;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            // The last line may lack a line break: substr then takes the rest of the text, and
            // `at` moves to the end so that the loop stops.
            std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
            at = end == std::string_view::npos ? text.size() : end + 1;
            size_t after = 0;
            std::string_view word = firstWord(line, &after);
            // The word is a view into the text with no terminator, so the lengths are compared
            // first and strncasecmp stays within the word. The keyword matches in any case, the
            // symbol name below only exactly.
            if (word.size() != std::strlen(keyword) || strncasecmp(word.data(), keyword, word.size()) != 0)
                continue;
            size_t unused = 0;
            if (firstWord(line.substr(after), &unused) == name)
                return true;
        }
    }
    return false;
}

// The span state of the design's graphics names design layers, the symbols' name symbol layers:
// the reader ends a span at both ends of the library, and so does the writer.
void endSpan(DsnOut* out)
{
    // Only the three span fields take their default values; the other remembered attributes stay
    // as they are.
    DsnItemState* s = Dsn_ItemState(out);
    const DsnItemState reset{};
    s->spanMode = reset.spanMode;
    s->spanType = reset.spanType;
    s->spanOrdinal = reset.spanOrdinal;
}

// Deleted nodes stay linked in the list, so a list that is not empty may still have nothing to
// write.
bool hasLivePad(const SList* pads)
{
    for (const NetNode* n = Node_First(pads); n; n = n->next)
        if (!n->deleted)
            return true;
    return false;
}

} // namespace

// Looks in three places, ending at the first match: the symbol instances, the panel's placement
// records, and the panel sections kept as text. A null workspace or name counts as not placed.
int Dsn_SymbolIsPlaced(Workspace* w, const char* name)
{
    if (!w || !name)
        return 0;
    for (const SymbolInst* s = Pnl_GetFirstSymbolInst(Pnl_Of(w)); s; s = s->next)
        if (s->symbol && s->symbol->name && std::strcmp(s->symbol->name, name) == 0)
            return 1;
    // A placement of the panel's records names its symbol too: a library written without it
    // dropped the placement on the next open.
    const PanelContext* panel = Pnl_Of(w);
    for (const PanelSymbolPlacement* p = panel && panel->symbolPlacements ? panel->symbolPlacements->first : nullptr;
         p; p = p->next)
        if (p->symbol && p->symbol->name && std::strcmp(p->symbol->name, name) == 0)
            return 1;
    // Kept text holds the name as a file spells it, so the search uses the quotable form, while
    // the two loops above compare the name in memory.
    return keptPanelNames(w, quotable(name)) ? 1 : 0;
}

// Puts the first six words with a blank after each and no line break, because the callers continue
// the same line. The array must hold at least six values.
int Dsn_WriteDrillSpec(const int32_t* drill, DsnOut* out)
{
    return Dsn_Put(out, "%d %d %d %d %d %d ", drill[0], drill[1], drill[2], drill[3], drill[4], drill[5]);
}

// `first` must point to an NcSymbolDrill or be null; an empty chain writes no section at all. The
// first six words go through Dsn_WriteDrillSpec, and the seventh closes the line.
int Dsn_WriteSymbolDrills(const void* first, DsnOut* out)
{
    const auto* d = static_cast<const NcSymbolDrill*>(first);
    if (!d)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecSymbolDrills)))
        return 1;
    for (; d; d = d->next)
        if (Dsn_Put(out, "%s %d %d ", Dsn_Keyword(kKwSymDrill), d->x, d->y) || Dsn_WriteDrillSpec(d->words, out) ||
            Dsn_Put(out, "%d\n", d->words[6]))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbolDrills));
}

// Each record uses 14 words: 0 to 5 follow the first point, 6 to 11 the second, and 12 and 13 end
// the line. As with the drills, an empty chain leaves the section out.
int Dsn_WriteSymbolDrillSeqs(const void* first, DsnOut* out)
{
    const auto* s = static_cast<const NcDrillSequence*>(first);
    if (!s)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecSymbolDrillSeqs)))
        return 1;
    for (; s; s = s->next)
        if (Dsn_Put(out, "%s %d %d ", Dsn_Keyword(kKwSymDrillSeq), s->x1, s->y1) || Dsn_WriteDrillSpec(s->words, out) ||
            Dsn_Put(out, "%d %d ", s->x2, s->y2) || Dsn_WriteDrillSpec(s->words + 6, out) ||
            Dsn_Put(out, "%d %d\n", s->words[12], s->words[13]))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbolDrillSeqs));
}

int Dsn_WriteSymbolPads(const SList* pads, DsnOut* out)
{
    if (!hasLivePad(pads))
        return 0;
    // The section line carries the count, so the list is walked once before any pad is written.
    // Both loops must skip the same nodes: five nodes with two deleted give a count of 3 and three
    // lines.
    unsigned long count = 0;
    for (const NetNode* n = Node_First(pads); n; n = n->next)
        count += n->deleted ? 0 : 1;
    if (Dsn_Put(out, "%s %lu\n", Dsn_Keyword(kSecSymbolPads), count))
        return 1;
    for (const NetNode* n = Node_First(pads); n; n = n->next) {
        if (n->deleted)
            continue;
        // A pad without a layer is written with its own span type and the ordinal -1, which tells
        // it from a pad on a layer.
        int32_t type = n->layer ? Layer_GetType(n->layer) : n->spanType;
        if (Dsn_Put(out, "%d %d %d %d %d %d\n", n->x, n->y, n->aperture, n->spanKind, type,
                    n->layer ? Layer_GetOrdinal(n->layer) : -1))
            return 1;
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbolpads));
}

int Dsn_WriteSymbol(Workspace* w, const SymbolDef* s, DsnOut* out)
{
    if (!s)
        return 0;
    const Box& b = s->outline;
    if (Dsn_Put(out, "%s \"%s\"\n%s %d %d\n%s %d\n%s %d %d %d %d\n", Dsn_Keyword(kSecSymbol), quotable(s->name).c_str(),
                Dsn_Keyword(kKwAnchor), s->anchorX, s->anchorY, Dsn_Keyword(kKwType), s->type,
                Dsn_Keyword(kKwSymbolOutline), b.xmin, b.ymin, b.xmax, b.ymax))
        return 1;
    // Each symbol starts from reset attributes, as the reader resets its own at each symbol;
    // otherwise the graphics could leave out a value that only the symbol before had set.
    Dsn_ResetItemState(out);
    // The flag holds only while this symbol's graphics are written. The result is kept in `failed`
    // instead of returned at once, so that the outer value is put back after a failure too.
    const bool outer = out->symbolGraphic;
    out->symbolGraphic = true;
    const int failed = Dsn_WriteGraphic(w, s->graphics, out);
    out->symbolGraphic = outer;
    // The chain stops at the first failure, so the end keyword is written only after a complete
    // symbol.
    return failed || Dsn_WriteSymbolPads(s->pads, out) ||
           Dsn_WriteSymbolDrills(s->drillFirst, out) || Dsn_WriteSymbolDrillSeqs(s->drillSeqFirst, out) ||
           Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbol));
}

namespace {

bool samePair(const Layer* a, const Layer* b)
{
    return Layer_GetType(a) == Layer_GetType(b) && Layer_GetOrdinal(a) == Layer_GetOrdinal(b);
}

// Walks back to the head, so callers may pass any layer of the list; null gives null.
const Layer* firstOfList(const Layer* l)
{
    while (l && l->previous)
        l = l->previous;
    return l;
}

// The first layer of the list with the layer's type and ordinal.
const Layer* firstTwin(const Layer* layer)
{
    // With sound links the search meets the layer itself at the latest; the return after the loop
    // also covers a null layer.
    for (const Layer* e = firstOfList(layer); e; e = e->next)
        if (samePair(e, layer))
            return e;
    return layer;
}

} // namespace

const Layer* Dsn_SymbolLayerNamed(const Layer* layer) { return layer ? firstTwin(layer) : nullptr; }

// Counts the distinct pairs before the layer's own, from 0. With the pairs (1,1), (1,2), (1,1),
// (2,1) the third layer gets 0 like the first, and the fourth gets 2, since the repeated pair is
// not counted.
int32_t Dsn_SymbolLayerNumber(const Layer* layer)
{
    const Layer* first = firstTwin(layer);
    int32_t n = 0;
    for (const Layer* e = firstOfList(layer); e && e != first; e = e->next)
        n += firstTwin(e) == e ? 1 : 0;
    return n;
}

// The symbol layers are written by type and ordinal alone, each pair once in list order; a read
// makes one layer per pair, numbered in that order. A layer whose pair an earlier one has is read
// as that one.
int Dsn_WriteSymLayers(Workspace* w, DsnOut* out)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecSymLyrs)))
        return 1;
    DsnItemState* st = Dsn_ItemState(out);
    for (const Layer* l = w && w->altLayers ? w->altLayers->head : nullptr; l; l = l->next) {
        // Skips the same repeats that Dsn_SymbolLayerNumber leaves out of its count; the two must
        // agree, or graphics would name the wrong symbol layer.
        if (firstTwin(l) != l)
            continue;
        int32_t pair[2] = {Layer_GetType(l), Layer_GetOrdinal(l)};
        st->spanType = pair[0];
        st->spanOrdinal = pair[1];
        if (Dsn_PutKeyInts(out, kKwSymLayer, pair, 2, '\n'))
            return 1;
    }
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndLayers));
}

// A library file gets every symbol, preceded by the settings, text styles and apertures; otherwise
// only placed symbols are written. Without a design, or with an index out of range, nothing is
// written and the result is 0.
int Dsn_WriteSymbolLibrary(Workspace* w, int index, int libraryFile, DsnOut* out)
{
    DesignData* d = Dsn_Of(w);
    if (!d || index < 0 || index >= kDsnLibraries)
        return 0;
    if (libraryFile) {
        Dsn_ResetItemState(out);
        if (Dsn_WriteSettings(w, out) || Dsn_WriteTextStyles(w, out) || Dsn_WriteCapLibrary(w, 0, 1, out) ||
            Dsn_WriteApertures(w, out, 3, 0))
            return 1;
    }
    const SymbolLib* lib = d->symbolLibs[index];
    endSpan(out);
    if (Dsn_Put(out, "%s %s\n", Dsn_Keyword(kSecSymbolLibrary), lib ? lib->name : ""))
        return 1;
    // The layer list goes out once, just before the first symbol that is really written. A library
    // whose symbols are all passed over therefore has no layer list, only its opening and closing
    // lines.
    bool layersWritten = false;
    for (const SymbolDef* s = lib ? lib->first : nullptr; s; s = s->next) {
        if (!libraryFile && !Dsn_SymbolIsPlaced(w, s->name))
            continue;
        if (!layersWritten && Dsn_WriteSymLayers(w, out))
            return 1;
        layersWritten = true;
        if (Dsn_WriteSymbol(w, s, out))
            return 1;
    }
    endSpan(out);
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbolLibrary));
}
