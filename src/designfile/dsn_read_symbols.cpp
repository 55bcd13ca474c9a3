// Reading the symbol libraries: "*SYMBOL_LIBRARY" with its "*SYM_LYRS" list and "*SYMBOL"
// blocks.
//
// Symbols belong to the symbol editor, whose layers are the workspace's alternate layer list: for
// the time of the section that list is the current one, so the symbol layers that graphic and
// flash records name are found or made there. Records are held to their form: a stray token, a
// malformed number, a layer type or span kind out of range, or a drill list that does not begin
// with its record word fails the read with the line named, and the open design stays as it was.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nets.h"
#include "designfile/internal/dsn_read_symbols.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int32_t kNoLayerType = 31;
constexpr int32_t kMaxSpanKind = 4;

bool expectToken(DsnLoad* L, int keyword)
{
    std::string_view t = L->lex->next();
    if (t.empty())
        return L->lex->fail(kDsnLexTruncated);
    return Dsn_Is(t, keyword) || L->lex->fail(kDsnLexMalformed);
}

bool validSpan(int32_t kind, int32_t type)
{
    return kind >= 0 && kind <= kMaxSpanKind && ((type >= 0 && type < kLayerTypeCount) || type == kNoLayerType);
}

bool readCount(DsnLoad* L, int32_t* count)
{
    if (!L->lex->readInt(count))
        return false;
    return *count >= 0 || L->lex->fail(kDsnLexRange);
}

NetNode* addPad(DsnLoad* L, SymbolDef* s, const int32_t* xy, Layer* layer, int32_t aperture, int32_t kind,
                int32_t type)
{
    NetNode* n = Node_AddBare(s->pads, xy[0], xy[1], layer, aperture);
    if (n) {
        n->spanKind = static_cast<uint8_t>(kind);
        n->spanType = type;
    }
    return n ? n : (L->lex->fail(kDsnLexRange), nullptr);
}

// "*SYMBOL_PADS" (x, y, D-code, kind, layer type, ordinal; the layer by type and ordinal) or the
// older "*SYMBOLPADS" (x, y, layer number, D-code, kind, layer type).
bool readSymbolPads(DsnLoad* L, SymbolDef* s, bool current)
{
    int32_t count = 0;
    if (!readCount(L, &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        int32_t v[6];
        if (!L->lex->readInts(v, 6))
            return false;
        int32_t kind = current ? v[3] : v[4];
        int32_t type = current ? v[4] : v[5];
        if (!validSpan(kind, type))
            return L->lex->fail(kDsnLexRange);
        Layer* layer = nullptr;
        if (current && type != kNoLayerType) {
            layer = Layer_GetOrCreateTyped(L->w->layers, Dsn_LayerTypeOfFile(type), v[5]);
            if (!layer)
                return L->lex->fail(kDsnLexRange);
        } else if (!current) {
            layer = Dsn_SymbolOrDesignLayer(L, v[2]);
        }
        if (!addPad(L, s, v, layer, current ? v[2] : v[3], kind, type))
            return false;
    }
    return expectToken(L, kSecEndSymbolpads);
}

// Records of a drill list: the first token must be the record word (or the end word of an empty
// list); records follow while the next token is the record word.
template <typename ReadOne>
bool readDrillList(DsnLoad* L, int recordKeyword, int endKeyword, ReadOne readOne)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, endKeyword))
            return true;
        if (!Dsn_IsExact(t, recordKeyword))
            return L->lex->fail(kDsnLexMalformed);
        if (!readOne())
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool readDrills(DsnLoad* L, SymbolDef* s)
{
    return readDrillList(L, kKwSymDrill, kSecEndSymbolDrills, [&] {
        int32_t v[9];
        if (!L->lex->readInts(v, 9))
            return false;
        NcSymbolDrill* d = Nc_AddSymbolDrill(&s->drillFirst, &s->drillLast, v[0], v[1]);
        if (!d)
            return L->lex->fail(kDsnLexRange);
        for (int i = 0; i < 7; ++i)
            d->words[i] = v[2 + i];
        return true;
    });
}

bool readDrillSeqs(DsnLoad* L, SymbolDef* s)
{
    return readDrillList(L, kKwSymDrillSeq, kSecEndSymbolDrillSeqs, [&] {
        int32_t v[18];
        if (!L->lex->readInts(v, 18))
            return false;
        NcDrillSequence* q = Nc_AddDrillSequence(&s->drillSeqFirst, &s->drillSeqLast, v[0], v[1], v[8], v[9]);
        if (!q)
            return L->lex->fail(kDsnLexRange);
        for (int i = 0; i < 6; ++i) {
            q->words[i] = v[2 + i];
            q->words[6 + i] = v[10 + i];
        }
        q->words[12] = v[16];
        q->words[13] = v[17];
        return true;
    });
}

bool readGraphic(DsnLoad* L, SList* items)
{
    int before = L->unreferenced;
    L->unreferenced = 1;
    bool ok = Dsn_ReadGraphic(L, items);
    L->unreferenced = before;
    return ok;
}

bool readSymbolRecord(DsnLoad* L, SymbolDef* s, std::string_view t)
{
    if (Dsn_Is(t, kKwAnchor)) {
        int32_t xy[2] = {};
        bool ok = L->lex->readInts(xy, 2);
        s->anchorX = xy[0];
        s->anchorY = xy[1];
        return ok;
    }
    if (Dsn_Is(t, kKwType))
        return L->lex->readInt(&s->type);
    if (Dsn_Is(t, kKwSymbolOutline)) {
        int32_t v[4] = {};
        bool ok = L->lex->readInts(v, 4);
        s->outline = Box{v[0], v[3], v[2], v[1]};
        return ok;
    }
    if (Dsn_Is(t, kSecGraphic))
        return readGraphic(L, s->graphics);
    if (Dsn_Is(t, kSecSymbolPads) || Dsn_Is(t, kSecSymbolpads))
        return readSymbolPads(L, s, Dsn_Is(t, kSecSymbolPads));
    if (Dsn_Is(t, kSecPads1)) {
        int before = L->unreferenced;
        L->unreferenced = 1;
        bool ok = Dsn_ReadPadSection(L, s->pads, nullptr, t);
        L->unreferenced = before;
        return ok;
    }
    if (Dsn_Is(t, kSecSymbolDrills))
        return readDrills(L, s);
    if (Dsn_Is(t, kSecSymbolDrillSeqs))
        return readDrillSeqs(L, s);
    return L->lex->fail(kDsnLexMalformed);
}

bool readSymbolRecords(DsnLoad* L, SymbolDef* s)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndSymbol))
            return true;
        if (!readSymbolRecord(L, s, t) || L->lex->failed())
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool skipSymbol(DsnLoad* L)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndSymbol))
            return true;
    }
    return L->lex->fail(kDsnLexTruncated);
}

SymbolDef* findSymbol(const SymbolLib* lib, const std::string& name)
{
    for (SymbolDef* s = lib ? lib->first : nullptr; s; s = s->next)
        if (s->name && name == s->name)
            return s;
    return nullptr;
}

SymbolDef* appendSymbol(SymbolLib* lib, const std::string& name)
{
    SymbolDef* s = Sym_NewNamed(name.c_str(), 0, 0);
    if (!s)
        return nullptr;
    if (lib->last)
        lib->last->next = s;
    else
        lib->first = s;
    lib->last = s;
    return s;
}

bool readSymLayers(DsnLoad* L)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndLayers))
            return true;
        int32_t pair[2];
        if (!Dsn_Is(t, kKwSymLayer))
            return L->lex->fail(kDsnLexMalformed);
        if (!L->lex->readInts(pair, 2))
            return false;
        L->symbolLayer = Layer_GetOrCreateTyped(L->w->layers, Dsn_LayerTypeOfFile(pair[0]), pair[1]);
        if (!L->symbolLayer)
            return L->lex->fail(kDsnLexRange);
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool readLibraryBody(DsnLoad* L, SymbolLib* lib, int replace)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndSymbolLibrary)) {
            Dsn_ResetReadItemState(L);
            return true;
        }
        if (Dsn_Is(t, kSecSymLyrs)) {
            if (!readSymLayers(L))
                return false;
            continue;
        }
        if (!Dsn_Is(t, kSecSymbol))
            return L->lex->fail(kDsnLexMalformed);
        std::string name;
        if (!L->lex->readQuoted(&name, kDsnQuotePlain))
            return false;
        // The name fields of the library dialogs and the window title hold at most this much.
        if (name.size() >= static_cast<size_t>(kLibNameSize))
            return L->lex->fail(kDsnLexRange);
        SymbolDef* s = findSymbol(lib, name);
        if (s && !replace) {
            if (!skipSymbol(L))
                return false;
            continue;
        }
        if (s) {
            Sym_Clear(L->w, s);
            Sym_SetName(s, name.c_str());
        } else if (!(s = appendSymbol(lib, name))) {
            return L->lex->fail(kDsnLexRange);
        }
        // The item writers begin each symbol afresh, and its drawing names its own layer.
        Dsn_ResetReadItemState(L);
        L->attr.layer = nullptr;
        if (!readSymbolRecords(L, s))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

} // namespace

bool Dsn_ReadSymbolLibrary(DsnLoad* L, int index, int replace)
{
    DesignData* d = Dsn_Of(L->w);
    if (!d || index < 0 || index >= kDsnLibraries || !d->symbolLibs[index])
        return L->lex->fail(kDsnLexMalformed);
    SymbolLib* lib = d->symbolLibs[index];
    std::string name = L->lex->restOfLineText(sizeof lib->name);
    snprintf(lib->name, sizeof lib->name, "%s", name.c_str());
    LayerList* current = L->w->layers;
    L->w->layers = L->w->altLayers;
    // The span state of the design's graphics names design layers: it ends where the symbol
    // layers begin, and the writers start the library afresh as well.
    Dsn_ResetReadItemState(L);
    // So does the read layer: a symbol's names a symbol layer, on which a later graphic of the
    // design without a layer record of its own put its items, outside the design's layers.
    Layer* const designLayer = L->attr.layer;
    const bool outerDrawing = L->symbolDrawing;
    L->symbolDrawing = true;
    bool ok = readLibraryBody(L, lib, replace);
    L->symbolDrawing = outerDrawing;
    L->w->layers = current;
    L->attr.layer = designLayer;
    return ok;
}
