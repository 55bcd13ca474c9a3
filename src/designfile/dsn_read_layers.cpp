// Reading the layer table in its six forms, the layer pairs, the layer files, the composites with
// their mirror states and the layer sets.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "designfile/dsn_maps.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_keywords.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/lset.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int kMaxLayerValues = 7;

// The values each form carries after the name: type, colour, [second colour], state, [fixture],
// [NC tool table], [NC kind].
const int kValueCount[] = {3, 4, 4, 5, 6, 7};

// Reads the last n numbers of a line (each a run of digits after blanks, read from the end) and
// answers the length of the part before them, or -1 when the line has fewer numbers.
int splitNumbers(std::string_view line, int n, int32_t* values)
{
    size_t end = line.size();
    for (int i = n - 1; i >= 0; --i) {
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
            --end;
        size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(line[start - 1])))
            --start;
        if (start == end || end - start > 9)
            return -1;
        values[i] = std::stoi(std::string(line.substr(start, end - start)));
        end = start;
    }
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return static_cast<int>(end);
}

// A layer line: its name (blanks and control characters dropped) and its last n numbers.
bool splitLayerLine(std::string_view line, int n, std::string* name, int32_t* values)
{
    int end = splitNumbers(line, n, values);
    if (end < 0)
        return false;
    name->clear();
    for (int i = 0; i < end; ++i)
        if (std::isgraph(static_cast<unsigned char>(line[i])))
            name->push_back(line[i]);
    return true;
}

NcToolTable* tableOf(DsnLoad* L, int32_t number) { return Dsn_ToolTableOf(L, number); }

void setLayer(DsnLoad* L, Layer* layer, int form, const std::string& name, const int32_t* v)
{
    Layer_SetName(layer, name.c_str());
    int i = 0;
    int32_t type = v[i++];
    int32_t colour = v[i++];
    int32_t alt = form == 0 ? colour : v[i++];
    int32_t state = v[i++];
    Layer_SetType(layer, Dsn_LayerTypeOfFile(type));
    Layer_SetColor(layer, colour);
    Layer_SetAltColor(layer, alt);
    Layer_SetState(layer, state);
    layer->fixture = static_cast<uint8_t>(form >= 3 ? v[i++] != 0 : 0);
    layer->ncTable = form >= 4 ? tableOf(L, v[i++]) : nullptr;
    Layer_SetNcKind(layer, form >= 5 ? v[i++] : 0);
    Layer_SetSelected(layer, 1);
}

bool readLayerLine(DsnLoad* L, int form, Layer* layer)
{
    int32_t values[kMaxLayerValues];
    std::string name;
    std::string_view line = L->lex->restOfLine();
    if (!splitLayerLine(line, kValueCount[form], &name, values))
        return L->lex->fail(kDsnLexMalformed);
    // A type no layer has: nothing would find the layer by it (a span's layer record, say), and
    // its save would name what the reopen cannot place.
    if (!Layer_IsType(values[0]))
        return L->lex->fail(kDsnLexRange);
    setLayer(L, layer, form, name, values);
    return true;
}

void dropUnnamedLayers(DsnLoad* L)
{
    LayerList* list = L->w->layers;
    for (Layer* l = list->head; l;) {
        // A layer an earlier section made for what it read (design-rule records, padstacks'
        // pads, parts' NC paths, a footprint id's layer the read's layer maps name, ...) stays:
        // those records name it, so dropping it would leave them naming nothing, or a freed layer.
        // So does one the panel's items and flashes lie on, held back until the read succeeds.
        if (!Layer_GetSelected(l) && !Layer_IsHeld(L->w, l) && Dsn_FileLayerOfMapped(L->w, l) < 0 &&
            !Dsn_PendingPanelUsesLayer(L, l)) {
            // The current layer (the one the settings named, or layer 0 of a fresh design) may
            // be one the file does not list: it moves to the first layer left, never dangles.
            for (DrawAttr* attr : {L->w->drawAttr, &L->attr})
                if (attr->layer == l)
                    attr->layer = l == list->head ? l->next : list->head;
            const bool symbolLayer = L->symbolLayer == l;
            // Records of the design from before the read (a defaults file read over it) may
            // still hold the layer: they let it go with it.
            if (!Layer_IsReferenced(l))
                Layer_ForgetInRecords(L->w, list, l);
            Layer* next = Layer_Delete(L->w, list, l);
            if (next != l) {
                // The symbol layer a graphic record named went with it: the next span names none.
                if (symbolLayer)
                    L->symbolLayer = nullptr;
                l = next;
                continue;
            }
        }
        Layer_SetSelected(l, 0);
        l = l->next;
    }
}

bool readFixedForm(DsnLoad* L, int form)
{
    L->lex->skipLine();
    for (int32_t n = 0; n < 32; ++n) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (L->lex->atEnd())
            return L->lex->fail(kDsnLexTruncated);
        if (!readLayerLine(L, form, Layer_GetOrCreate(L->w->layers, n)))
            return false;
    }
    for (Layer* l = L->w->layers->head; l; l = l->next)
        Layer_SetSelected(l, 0);
    Dsn_RankLayers(L->w);
    std::string_view t = L->lex->next();
    return Dsn_Is(t, kSecEndLayers) || L->lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed);
}

} // namespace

int Dsn_LayerForm(std::string_view t)
{
    const int forms[] = {kSecLayers, kSecLayerswdf, kSecLayerswid, kSecLayerswid2, kSecLayerswid3, kSecLayerswid4};
    for (int i = 0; i < 6; ++i)
        if (Dsn_Is(t, forms[i]))
            return i;
    return -1;
}

bool Dsn_ReadLayerTable(DsnLoad* L, int form)
{
    if (form <= 1)
        return readFixedForm(L, form);
    L->lex->skipLine();
    Layer_ClearAllSelected(L->w->layers);
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndLayers)) {
            dropUnnamedLayers(L);
            Dsn_RankLayers(L->w);
            return true;
        }
        int32_t number = 0;
        L->lex->seek(L->lex->tokenStart());
        if (!L->lex->readInt(&number))
            return false;
        Layer* layer = Dsn_LayerByNumber(L->w, number);
        if (!layer)
            return L->lex->fail(kDsnLexRange);
        if (!readLayerLine(L, form, layer))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

namespace {

// *LAYERMAPS records: a leading word, not looked at, and two layer numbers. On the current list
// through the load maps with layers made when missing (list null), else on the list with its
// existing layers only.
bool readLayerPairs(DsnLoad* L, LayerList* list)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_IsExact(t, kSecEndLayermaps))
            return true;
        int32_t pair[2];
        if (!L->lex->readInts(pair, 2))
            return false;
        if (list) {
            Layer* from = Layer_Find(list, pair[0]);
            Layer* to = Layer_Find(list, pair[1]);
            if (from && to)
                Layer_SetPairedLayer(from, to);
            continue;
        }
        Layer* from = Dsn_LayerByNumber(L->w, pair[0]);
        Layer* to = Dsn_LayerByNumber(L->w, pair[1]);
        if (!from || !to)
            return L->lex->fail(kDsnLexRange);
        Layer_SetPairedLayer(from, to);
    }
    return L->lex->fail(kDsnLexTruncated);
}

constexpr int32_t kOldDrillType = 9;
constexpr int32_t kOldMillType = 10;
constexpr int32_t kOldDrillType2 = 15;
constexpr int32_t kMillTable = 2;
constexpr int32_t kDrillTable = 3;

} // namespace

bool Dsn_ReadLayerMaps(DsnLoad* L) { return readLayerPairs(L, nullptr); }

bool Dsn_ReadLayerPairs(DsnLoad* L, LayerList* list)
{
    return list ? readLayerPairs(L, list) : L->lex->fail(kDsnLexMalformed);
}

NcToolTable* Dsn_ToolTableByName(Workspace* w, int32_t type, const char* name)
{
    NcToolTable* table = NcTool_GetOrAddTableByName(w, NcTool_GetTableList(w), name);
    if (table)
        table->type = type;
    return table;
}

void Dsn_AssignDefaultToolTables(Workspace* w)
{
    for (Layer* l = w && w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->ncTable)
            continue;
        int32_t type = Layer_GetType(l);
        if (type == kOldDrillType || type == kOldDrillType2)
            l->ncTable = Dsn_ToolTableByName(w, kDrillTable, l->fixture ? "Test Fixture Drill Tools" : "Drill Tools");
        else if (type == kOldMillType)
            l->ncTable = Dsn_ToolTableByName(w, kMillTable, "Mill Tools");
    }
}

void Dsn_FreeFileLayerList(Workspace* w, LayerList* list)
{
    if (!list)
        return;
    // The file's tool tables are the list's own (each layer names at most one, several may share it).
    std::vector<NcToolTable*> tables;
    for (Layer* l = list->head; l; l = l->next) {
        if (l->ncTable && std::find(tables.begin(), tables.end(), l->ncTable) == tables.end())
            tables.push_back(l->ncTable);
        l->ncTable = nullptr;
    }
    for (NcToolTable* t : tables)
        NcTool_FreeTable(&t);
    Layer_FreeAll(w, list);
    Layer_FreeListHeader(list);
}

LayerList* Dsn_ReadFileLayerList(Workspace* w, const char* data, size_t size, bool* memoryShort)
{
    if (memoryShort)
        *memoryShort = false;
    DesignData* d = Dsn_Of(w);
    if (!d || !data)
        return nullptr;
    // The file's layers go into a list of their own: the maps are set aside (a file number means
    // itself here), and the file's tool tables are read into a scratch list; the tables its layers
    // name stay with the list (a layer mapped as a new NC layer gets a copy), the others go.
    DsnHeldMaps held = Dsn_HoldLoadMaps(w);
    LayerList* list = Layer_NewList();
    LayerList* current = w->layers;
    SList scratchTables{nullptr, nullptr, 0};
    SList* tables = d->ncToolTables;
    d->ncToolTables = &scratchTables;
    w->layers = list;
    DsnLexer lex(data, size);
    DsnLoad L = Dsn_NewLoad(w, &lex);
    bool ok = true;
    bool layersRead = false;
    for (std::string_view t = lex.next(); ok && !t.empty(); t = lex.next()) {
        if (!lex.tokenAtLineStart())
            continue;
        if (!layersRead && Dsn_Is(t, kSecNcToolTbls)) {
            ok = Dsn_ReadNcTableSection(w, &lex, &scratchTables, kDsnDesignTableWords);
        } else if (!layersRead && Dsn_LayerForm(t) >= 0) {
            ok = Dsn_ReadLayerTable(&L, Dsn_LayerForm(t));
            layersRead = true;
        } else if (Dsn_Is(t, kSecLayermaps)) {
            ok = Dsn_ReadLayerPairs(&L, list);
        }
    }
    lex.openState().ncToolApertures.clear();
    w->layers = current;
    while (auto* t = static_cast<NcToolTable*>(scratchTables.head)) {
        NcTool_UnlinkTable(&scratchTables, t);
        bool named = false;
        for (Layer* l = list->head; l && !named; l = l->next)
            named = l->ncTable == t;
        if (!named)
            NcTool_FreeTable(&t);
    }
    d->ncToolTables = tables;
    Dsn_ResumeLoadMaps(w, held);
    if (ok && layersRead && !lex.failed())
        return list;
    if (memoryShort)
        *memoryShort = lex.error() == kDsnLexNoMemory;
    Dsn_FreeFileLayerList(w, list);
    return nullptr;
}

bool Dsn_ReadFiles(DsnLoad* L, int form)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_IsExact(t, kSecEndFiles))
            return true;
        int32_t index = 0;
        L->lex->seek(L->lex->tokenStart());
        if (!L->lex->readInt(&index))
            return false;
        std::string rest(L->lex->restOfLine());
        Layer* layer = Layer_GetByIndex(L->w->layers, index - 1);
        // The name is held as its save reads it back: a NUL byte inside it would end it there, and
        // blanks before the NUL then stood at its end, which the next open trims.
        if (form == 0) {
            if (layer)
                Layer_SetFileName(layer, Dsn_TextField(rest, kLayerFileNameSize).c_str());
            continue;
        }
        // The name may hold blanks: the flags are the last one or two numbers of the line.
        int32_t flags[2] = {0, 0};
        int end = splitNumbers(rest, form, flags);
        if (end < 0)
            return L->lex->fail(kDsnLexMalformed);
        const std::string fileName = Dsn_TextField(std::string_view(rest).substr(0, static_cast<size_t>(end)),
                                                   kLayerFileNameSize);
        if (!layer)
            continue;
        Layer_SetFileName(layer, fileName.c_str());
        Layer_SetMirrored(layer, flags[0]);
        if (form == 2)
            Layer_SetNegative(layer, flags[1]);
    }
    return L->lex->fail(kDsnLexTruncated);
}

namespace {

int32_t polarityOf(std::string_view word, bool anyCase)
{
    bool dark = anyCase ? Dsn_Is(word, kKwDark) : Dsn_IsExact(word, kKwDark);
    return dark ? kCmpstDark : kCmpstClear;
}

// The entries of one composite up to the next "Composite" or the end keyword (left unread).
bool readCompositeEntries(DsnLoad* L, Composite* c)
{
    for (int32_t index = 0;; ++index) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        std::string_view t = L->lex->peek();
        if (t.empty())
            return L->lex->fail(kDsnLexTruncated);
        if (Dsn_IsExact(t, kKwComposite) || Dsn_Is(t, kSecEndComposites))
            return true;
        int32_t number = 0;
        if (!L->lex->readInt(&number))
            return false;
        std::string_view word = L->lex->next();
        if (word.empty())
            return L->lex->fail(kDsnLexTruncated);
        if (number == -1)
            continue;
        Layer* layer = Dsn_LayerByNumber(L->w, number);
        if (!layer)
            return L->lex->fail(kDsnLexRange);
        Cmpst_SetEntryLayer(c, index, layer);
        CompositeEntry* e = Cmpst_FindEntry(c, index);
        if (!e)
            return L->lex->fail(kDsnLexNoMemory);
        e->polarity = polarityOf(word, true);
    }
}

} // namespace

bool Dsn_ReadComposites(DsnLoad* L)
{
    CompositeList* list = Cmpst_DesignList(L->w);
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndComposites))
            return true;
        if (!Dsn_IsExact(t, kKwComposite))
            return L->lex->fail(kDsnLexMalformed);
        int32_t number = 0;
        if (!L->lex->readInt(&number))
            return false;
        std::string_view background = L->lex->next();
        std::string name(L->lex->restOfLine());
        Composite* c = Cmpst_GetOrCreate(list, number);
        if (background.empty() || !c)
            return L->lex->fail(background.empty() ? kDsnLexTruncated : kDsnLexRange);
        c->background = polarityOf(background, false);
        Cmpst_SetName(c, name.c_str());
        if (!readCompositeEntries(L, c))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool Dsn_ReadCompositeStates(DsnLoad* L)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_IsExact(t, kSecEndCompositeStates))
            return true;
        int32_t number = 0;
        if (Dsn_IsExact(t, kKwCompoMirror)) {
            if (!L->lex->readInt(&number))
                return false;
            Cmpst_SetMirrored(Cmpst_GetOrCreate(Cmpst_DesignList(L->w), number), 1);
        }
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool Dsn_ReadLayerSets(DsnLoad* L)
{
    LayerSetHead* head = LSet_DesignList(L->w);
    LayerSet* set = nullptr;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndLayerSets)) {
            Dsn_RankLayers(L->w);
            return true;
        }
        int32_t v[3];
        if (Dsn_IsExact(t, kKwLayerSetThruHole)) {
            if (!L->lex->readInt(&v[0]))
                return false;
            head->thruDrill = Layer_Find(L->w->layers, v[0]);
        } else if (Dsn_IsExact(t, kKwLayerSet)) {
            if (!L->lex->readInts(v, 3))
                return false;
            std::string name = L->lex->restOfLineText(kLSetNameSize);
            LSet_Remove(head, v[0]);
            set = LSet_GetOrCreate(head, v[0]);
            if (!set)
                return L->lex->fail(kDsnLexRange);
            set->type = v[1];
            set->drillLayer = Layer_Find(L->w->layers, v[2]);
            LSet_SetName(set, name.c_str());
        } else if (Dsn_IsExact(t, kKwLayerOfLset)) {
            if (!L->lex->readInts(v, 2))
                return false;
            Layer* layer = Dsn_LayerByNumber(L->w, v[1]);
            if (set && layer && !LSet_SetMember(set, v[0], layer))
                return L->lex->fail(kDsnLexNoMemory);
        } else if (Dsn_IsExact(t, kKwEndLayerSet)) {
            set = nullptr;
        }
    }
    return L->lex->fail(kDsnLexTruncated);
}
