// Reading the panel section as kept text with its records (settings, items, flashes, symbol
// instances, images, vents, markers) taken out, and the records a read holds back until it has
// succeeded.
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nc.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "designfile/internal/dsn_read_nets.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "designfile/dsn_panel_records.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

struct DsnPending {
    Workspace* w = nullptr;
    WsMarkerList markers{};
    WsMarkerList panelMarkers{};
    PanelContext panel{}; // holds the items, nodes, symbol instances, step images and vent patterns only
    PanelSettings settings;
    PanelSymbolList placements;
    bool panelRecords = false; // the section held the panel's settings or parameters
    bool anyPanelRecord = false;
};

void DsnPendingDeleter::operator()(DsnPending* p) const
{
    if (!p)
        return;
    Mark_FreeList(&p->markers);
    Mark_FreeList(&p->panelMarkers);
    Item_FreeList(p->panel.items);
    Node_FreeBareList(p->panel.nodes);
    Pnl_FreeSymbolInsts(p->w, &p->panel);
    Pnl_ClearImages(&p->panel);
    Pnl_ClearVentPatterns(&p->panel);
    delete p;
}

bool Dsn_PendingPanelUsesLayer(const DsnLoad* L, const Layer* layer)
{
    const DsnPending* p = L->pending.get();
    if (!p)
        return false;
    if (Item_ListTouchesLayer(p->panel.items, layer) || Node_ListTouchesLayer(p->panel.nodes, layer))
        return true;
    // A vent pattern's layers too: the pattern is installed with the panel after the read.
    for (const VentPattern* v = p->panel.firstVent; v; v = v->next)
        for (const PanelLayerCell* c = v->layers; c; c = c->next)
            if (c->layer == layer)
                return true;
    return false;
}

SList* Dsn_PendingPanelItems(DsnLoad* L) { return L->pending ? L->pending->panel.items : nullptr; }

namespace {

DsnPending* pendingOf(DsnLoad* L)
{
    if (!L->pending) {
        L->pending.reset(new DsnPending());
        L->pending->w = L->w;
        L->pending->panel.images.nextId = 1;
        L->pending->panel.items = Node_NewList();
        L->pending->panel.nodes = Node_NewList();
    }
    return L->pending.get();
}

// The writer writes a symbol name as a bare token with blanks as underscores.
bool sameBareName(std::string_view token, const char* name)
{
    size_t n = name ? std::strlen(name) : 0;
    if (n != token.size())
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = Dsn_IsTokenBlank(name[i]) ? '_' : name[i];
        if (c != token[i])
            return false;
    }
    return true;
}

SymbolDef* findSymbol(Workspace* w, std::string_view name)
{
    DesignData* d = Dsn_Of(w);
    for (SymbolDef* s = d && d->symbolLibs[0] ? d->symbolLibs[0]->first : nullptr; s; s = s->next)
        if (sameBareName(name, s->name))
            return s;
    return nullptr;
}

bool readInstanceRecords(DsnLoad* L, SymbolInst* inst)
{
    SymbolInst scratch{};
    SymbolInst* into = inst ? inst : &scratch;
    for (std::string_view t = L->lex->next(); !Dsn_Is(t, kSecEndSymbolinst); t = L->lex->next()) {
        bool ok = false;
        if (Dsn_Is(t, kKwSymbolinstLoc)) {
            int32_t xy[2];
            ok = L->lex->readInts(xy, 2);
            into->x = xy[0];
            into->y = xy[1];
        } else if (Dsn_Is(t, kKwSymbolinstAngle)) {
            ok = L->lex->readDouble(&into->rotation);
        } else if (Dsn_Is(t, kKwSymbolinstContext)) {
            ok = L->lex->readInt(&into->context);
        } else if (Dsn_Is(t, kSecNcPaths)) {
            ok = Dsn_ReadInstanceNcPaths(L, inst);
        } else {
            ok = L->lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool isPanelRecord(std::string_view t)
{
    return Dsn_Is(t, kSecPeSettings) || Dsn_Is(t, kSecPeParameters) || Dsn_Is(t, kSecPeSymbols) ||
           Dsn_Is(t, kSecPeImages) || Dsn_Is(t, kSecPeVents);
}

// The panel's own records are read into the pending ones and written from them by the save.
bool readPanelRecord(DsnLoad* L, std::string_view t)
{
    DsnPending* p = pendingOf(L);
    p->anyPanelRecord = true;
    if (Dsn_Is(t, kSecPeSettings) || Dsn_Is(t, kSecPeParameters))
        p->panelRecords = true;
    if (Dsn_Is(t, kSecPeSettings))
        return Dsn_ReadPanelSettings(L->lex, &p->settings);
    if (Dsn_Is(t, kSecPeParameters))
        return Dsn_ReadPanelParameters(L->lex, &p->settings);
    if (Dsn_Is(t, kSecPeSymbols))
        return Dsn_ReadPanelSymbols(L->w, L->lex, &p->placements);
    if (Dsn_Is(t, kSecPeImages))
        return Dsn_ReadPanelImages(L->lex, &p->panel);
    return Dsn_ReadPanelVents(L->w, L->lex, &p->panel);
}

bool isPanelDrawing(std::string_view t)
{
    return Dsn_Is(t, kSecGraphic) || Dsn_IsPadSection(t) || Dsn_IsExact(t, kSecMarkerPoints);
}

// The panel's items, flashes and markers, in the board's forms, into the pending ones. The items
// and flashes are in no layer's references; the item attributes start afresh, as the writer's do.
bool readPanelDrawing(DsnLoad* L, std::string_view t)
{
    DsnPending* p = pendingOf(L);
    if (Dsn_IsExact(t, kSecMarkerPoints))
        return Dsn_ReadMarkerPoints(L, &p->panelMarkers);
    const int before = L->unreferenced;
    L->unreferenced = 1;
    bool ok = Dsn_Is(t, kSecGraphic) ? (Dsn_ResetReadItemState(L), Dsn_ReadGraphic(L, p->panel.items))
                                     : Dsn_ReadPadSection(L, p->panel.nodes, nullptr, t);
    L->unreferenced = before;
    return ok;
}

// The items and flashes read join the panel's; its markers are those of the design read, as the
// board's are. Without a panel the section was kept as text, markers and all.
void installPanelDrawing(Workspace* w, DsnPending* p, PanelContext* panel)
{
    if (!panel)
        return;
    Mark_FreeList(&w->markers[kEditorPanel]);
    w->currentMarker[kEditorPanel] = nullptr;
    w->markers[kEditorPanel] = p->panelMarkers;
    p->panelMarkers = WsMarkerList{};
    for (Item* i = Item_First(p->panel.items); i;) {
        Item* next = i->next;
        Item_AppendRaw(panel->items, i);
        i = next;
    }
    *p->panel.items = SList{};
    Node_MoveList(p->panel.nodes, panel->nodes, nullptr);
}

// The pending panel records replace those of the panel: settings, placements, images and vents.
void installPanelRecords(DsnPending* p, PanelContext* panel)
{
    if (p->panelRecords)
        *panel->settings = p->settings;
    panel->settingsRead = p->panelRecords;
    panel->symbolPlacements->Clear();
    panel->currentSymbol = nullptr;
    for (PanelSymbolPlacement* s = p->placements.first; s;) {
        PanelSymbolPlacement* next = s->next;
        panel->symbolPlacements->Append(s);
        s = next;
    }
    p->placements.first = p->placements.last = nullptr;
    p->placements.count = 0;
    Pnl_ClearImages(panel);
    panel->images.first = p->panel.images.first;
    panel->images.last = p->panel.images.last;
    panel->images.count = p->panel.images.count;
    panel->images.nextId = p->panel.images.nextId;
    p->panel.images = PanelImageList{nullptr, nullptr, nullptr, 0, 1};
    Pnl_ClearVentPatterns(panel);
    panel->firstVent = p->panel.firstVent;
    panel->lastVent = p->panel.lastVent;
    p->panel.firstVent = p->panel.lastVent = nullptr;
    panel->imagesChanged = 1;
    panel->symbolPlacements->MatchInstances(panel->firstSymbol);
}

// The kept lines from `from` (a line's start) to the line of the token just read. The blanks
// before that token go with its line, which the reader takes out or keeps whole: left in the kept
// text they would run into the line kept after them, where the save no longer finds the panel's
// end line and writes what belongs inside the panel after it.
void keepLinesBefore(DsnLexer* lex, std::string* text, size_t from)
{
    std::string lines = lex->slice(from, lex->tokenStart());
    const size_t end = lines.rfind('\n');
    lines.resize(end == std::string::npos ? 0 : end + 1);
    *text += lines;
}

} // namespace

WsMarkerList* Dsn_PendingMarkers(DsnLoad* L) { return &pendingOf(L)->markers; }

bool Dsn_ReadSymbolInstances(DsnLoad* L, PanelContext* panel)
{
    for (std::string_view t = L->lex->next(); !Dsn_Is(t, kSecEndSymbolinsts); t = L->lex->next()) {
        if (!Dsn_Is(t, kSecSymbolinst))
            return L->lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed);
        std::string_view name = L->lex->next();
        if (name.empty())
            return L->lex->fail(kDsnLexTruncated);
        SymbolDef* symbol = findSymbol(L->w, name);
        SymbolInst* inst = symbol ? Pnl_AddSymbolInst(panel, symbol, 0, 0, 0.0) : nullptr;
        if (!readInstanceRecords(L, inst))
            return false;
    }
    return true;
}

bool Dsn_KeepPanel(DsnLoad* L)
{
    DsnLexer* lex = L->lex;
    size_t from = lex->tokenStart();
    lex->skipLine();
    // The empty lines after the first line go as those after a section taken out do: the save
    // writes its records there, each closed by an empty line of its own, and kept they doubled.
    std::string text = lex->slice(from, lex->position());
    from = lex->skipEmptyLines();
    for (std::string_view t = lex->next(); !t.empty(); t = lex->next()) {
        if (Dsn_Is(t, kSecEndPanel)) {
            keepLinesBefore(lex, &text, from);
            from = lex->tokenStart();
            lex->skipLine();
            text += lex->slice(from, lex->position());
            if (text.back() != '\n')
                text += '\n';
            Dsn_KeptOf(L->w)->sections.push_back(DsnKeptSection{kDsnHookPanel, std::move(text)});
            return true;
        }
        // The panel's park positions go straight to the design's panel set, as the board's do.
        if (Dsn_Is(t, kSecParkPositions)) {
            keepLinesBefore(lex, &text, from);
            DesignData* d = Dsn_Of(L->w);
            GeomPoint scratch[4] = {};
            if (!Dsn_ReadParkPositions(lex, d ? d->park[1] : scratch))
                return false;
            from = lex->skipEmptyLines();
            continue;
        }
        if (Dsn_Is(t, kSecSymbolinsts) || isPanelRecord(t) || isPanelDrawing(t)) {
            keepLinesBefore(lex, &text, from);
            bool ok = Dsn_Is(t, kSecSymbolinsts) ? Dsn_ReadSymbolInstances(L, &pendingOf(L)->panel)
                      : isPanelDrawing(t)        ? readPanelDrawing(L, t)
                                                 : readPanelRecord(L, t);
            if (!ok)
                return false;
            lex->skipLine();
            from = lex->skipEmptyLines();
            continue;
        }
        lex->skipLine();
    }
    return lex->fail(kDsnLexTruncated);
}

void Dsn_FinishPending(Workspace* w, DsnLoad* L, bool ok)
{
    if (!ok || !w) {
        L->pending.reset();
        return;
    }
    // The markers of the design just read replace those of the design it replaced.
    Mark_FreeList(&w->markers[kEditorCam]);
    w->currentMarker[kEditorCam] = nullptr;
    DsnPending* p = pendingOf(L);
    w->markers[kEditorCam] = p->markers;
    p->markers = WsMarkerList{};
    PanelContext* panel = Pnl_Of(w);
    installPanelDrawing(w, p, panel);
    if (panel && p->panel.firstSymbol) {
        (panel->lastSymbol ? panel->lastSymbol->next : panel->firstSymbol) = p->panel.firstSymbol;
        panel->lastSymbol = p->panel.lastSymbol;
        p->panel.firstSymbol = p->panel.lastSymbol = nullptr;
    }
    if (panel && p->anyPanelRecord)
        installPanelRecords(p, panel);
    L->pending.reset();
}
