// Reading the NC paths of the NC layers, part definitions and symbol instances, the design's
// marker points, and the dispatch of the NC sections (the old tool sections' own readers are in
// dsn_read_old_tools.cpp).
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "dialogs/dlg_msgbox.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "paneldata/pnl_data.h"

namespace {

struct ElementKeyword {
    int keyword;
    int32_t type;
    int form; // 1 the current header with the panel flag, 0 the older one without
};

constexpr ElementKeyword kElementKeywords[] = {
    {kKwMillPath1, kNcMillPath, 1},           {kKwPlatedDrillPath1, kNcPlatedDrill, 1},
    {kKwUnplatedDrillPath1, kNcUnplatedDrill, 1}, {kKwDrillText1, kNcDrilledText, 1},
    {kKwMillSlot1, kNcMillSlot, 1},           {kKwDrillSlot1, kNcDrillSlot, 1},
    {kKwMillCircle1, kNcMillCircle, 1},       {kKwDrillCircle1, kNcDrillCircle, 1},
    {kKwOptionalStop1, kNcOptionalStop, 1},   {kKwOperatorMsg1, kNcOperatorMessage, 1},
    {kKwMillPath, kNcMillPath, 0},            {kKwDrillPath, kNcPlatedDrill, 0},
    {kKwPlatedDrillPath, kNcPlatedDrill, 0},  {kKwUnplatedDrillPath, kNcUnplatedDrill, 0},
    {kKwDrillText, kNcDrilledText, 0},        {kKwMillSlot, kNcMillSlot, 0},
    {kKwDrillSlot, kNcDrillSlot, 0},          {kKwMillCircle, kNcMillCircle, 0},
    {kKwDrillCircle, kNcDrillCircle, 0},      {kKwOptionalStop, kNcOptionalStop, 0},
    {kKwOperatorMsg, kNcOperatorMessage, 0},
};

// Element keywords are compared in exact case.
const ElementKeyword* elementKeyword(std::string_view t)
{
    for (const ElementKeyword& k : kElementKeywords)
        if (Dsn_IsExact(t, k.keyword))
            return &k;
    return nullptr;
}

// Where the elements of one *NC_PATHS go: the layers, a part definition's entries, a symbol
// instance's entries (drill paths only), or nowhere (the block of an instance whose symbol is
// missing).
enum NcSinkKind : int { kSinkLayers, kSinkPart, kSinkInstance, kSinkDrop };
struct NcSink {
    NcSinkKind kind;
    PartDef* part = nullptr;
    SymbolInst* inst = nullptr;
};

bool failAt(DsnLexer* lex, std::string_view t) { return lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed); }

bool takesPilot(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }
bool isDrillPath(int32_t type) { return type == kNcPlatedDrill || type == kNcUnplatedDrill; }

// ARC after a PLUNGE at the same place is the second half of one PLUNGE-then-ARC point.
void addArc(NcElement* e, int32_t x, int32_t y, const int32_t* rest)
{
    auto* last = static_cast<NcPoint*>(e->points->tail);
    if (last && last->kind == kNcPlunge && last->x == x && last->y == y) {
        last->kind = kNcPlungeArc;
        last->cx = rest[0];
        last->cy = rest[1];
        last->clockwise = rest[3] == 1 ? 1 : 0;
        return;
    }
    Nc_AddArcPoint(e, x, y, rest[0], rest[1], rest[3]);
}

// One "NC_LOC kind x y ..." line after its NC_LOC.
bool readPoint(DsnLoad* L, NcElement* e)
{
    std::string_view kind = L->lex->next();
    int32_t xy[2];
    if (kind.empty() || !L->lex->readInts(xy, 2))
        return failAt(L->lex, kind);
    const struct {
        int keyword;
        uint8_t kind;
    } plain[] = {{kKwPoint, kNcPoint}, {kKwHit, kNcHit}, {kKwExtract, kNcExtract}, {kKwPlunge, kNcPlunge},
                 {kKwSymbdrlDef, kNcSymbolDrill}};
    for (const auto& p : plain)
        if (Dsn_IsExact(kind, p.keyword))
            return Nc_AddPoint(e, p.kind, xy[0], xy[1]) != nullptr;
    if (Dsn_IsExact(kind, kKwArc_544)) {
        int32_t rest[4]; // centre x, y, radius (made again from the centre), direction
        if (!L->lex->readInts(rest, 4))
            return false;
        addArc(e, xy[0], xy[1], rest);
        return true;
    }
    if (Dsn_IsExact(kind, kKwTab_545)) {
        int32_t tab = 0;
        if (!L->lex->readInt(&tab))
            return false;
        // The file's tab definitions come before its paths: a number the design's list lacks names
        // no definition.
        Nc_AddPoint(e, kNcTab, xy[0], xy[1])->tab = MillTab_Find(MillTab_List(L->w), tab) ? tab : 0;
        return true;
    }
    return L->lex->fail(kDsnLexMalformed);
}

bool readPointBlock(DsnLoad* L, NcElement* e)
{
    std::string_view t = L->lex->next();
    if (!Dsn_IsExact(t, kKwNcLocs))
        return failAt(L->lex, t);
    for (t = L->lex->next(); !Dsn_IsExact(t, kKwEndNcLocs); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (!Dsn_IsExact(t, kKwNcLoc))
            return failAt(L->lex, t);
        if (!readPoint(L, e))
            return false;
    }
    return true;
}

// The text up to a NUL, its blanks at both ends dropped there too: a blank before a NUL was kept,
// saved at the line's end and dropped by the next open.
void setText(DsnLoad* L, NcElement* e)
{
    Nc_SetElementText(e, L->lex->restOfLineText(std::numeric_limits<size_t>::max()).c_str());
}

bool readBody(DsnLoad* L, NcElement* e)
{
    int32_t* b = e->values.body;
    switch (e->type) {
    case kNcMillPath:
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        return readPointBlock(L, e);
    case kNcDrilledText:
        if (!L->lex->readInts(b, 3))
            return false;
        setText(L, e);
        return true;
    case kNcMillSlot:
    case kNcDrillSlot:
        return L->lex->readInts(b, 4);
    case kNcMillCircle:
    case kNcDrillCircle:
        return L->lex->readInts(b, 5);
    case kNcOptionalStop:
        return L->lex->readInts(b, 2);
    default:
        if (!L->lex->readInts(b, 2))
            return false;
        setText(L, e);
        return true;
    }
}

SList* entryList(PartNcEntry** first, PartNcEntry** last, Layer* layer)
{
    if (PartNcEntry* e = NcEd_FindLayerEntry(*first, layer))
        return e->elements;
    auto* e = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *e = PartNcEntry{layer, Node_NewList(), nullptr};
    (*last ? (*last)->next : *first) = e;
    *last = e;
    return e->elements;
}

void place(const NcSink& sink, Layer* layer, NcElement* e)
{
    switch (sink.kind) {
    case kSinkLayers:
        Nc_AppendElement(layer, e);
        return;
    case kSinkPart:
        Nc_AppendToList(entryList(&sink.part->ncFirst, &sink.part->ncLast, layer), e);
        return;
    case kSinkInstance:
        if (isDrillPath(e->type)) {
            // The instance places its symbol drills.
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                if (p->kind == kNcSymbolDrill)
                    p->owner = sink.inst;
            PartNcEntry* entry = NcEd_FindLayerEntry(sink.inst->ncFirst, layer);
            Nc_AppendToList((entry ? entry : Pnl_InstAddNcEntry(sink.inst, layer))->elements, e);
            return;
        }
        break; // a symbol instance holds drill paths only: the others are read and dropped
    case kSinkDrop:
        break;
    }
    Nc_FreeElement(e);
}

bool readElement(DsnLoad* L, const NcSink& sink, const ElementKeyword& k)
{
    int32_t h[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (!L->lex->readInts(h, k.form ? 9 : 8))
        return false;
    Layer* layer = Dsn_LayerByNumber(L->w, h[0]);
    if (!layer)
        return L->lex->fail(kDsnLexRange);
    NcElement* e = Nc_NewElement(k.type, Dsn_MapNumber(L->w, h[1], h[0]), h[8]);
    NcElementValues& v = e->values;
    v.feedRate = h[2];
    v.compSide = h[3];
    v.compIndex = std::max(h[4], 0);
    v.step = h[5];
    if (takesPilot(k.type)) {
        v.pilot = h[6];
        v.pilotTool = h[7];
    }
    if (!readBody(L, e)) {
        Nc_FreeElement(e);
        return false;
    }
    place(sink, layer, e);
    return true;
}

bool readNcPathsInto(DsnLoad* L, const NcSink& sink)
{
    for (std::string_view t = L->lex->next(); !Dsn_IsExact(t, kSecEndNcPaths); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        const ElementKeyword* k = elementKeyword(t);
        if (!k)
            return failAt(L->lex, t);
        if (!readElement(L, sink, *k))
            return false;
    }
    return true;
}

bool hasNcFreeing() { return Model_Services().ncFreeElementList.provided(); }

} // namespace

bool Dsn_ReadNcPaths(DsnLoad* L) { return readNcPathsInto(L, NcSink{kSinkLayers}); }

bool Dsn_ReadPartNcPaths(DsnLoad* L, PartDef* part)
{
    if (!hasNcFreeing())
        return Dsn_KeepOwnedBlock(L, kDsnOwnerPart, part->name, kSecEndNcPaths);
    return readNcPathsInto(L, NcSink{kSinkPart, part, nullptr});
}

SList* Dsn_PartNcList(PartDef* part, Layer* layer) { return entryList(&part->ncFirst, &part->ncLast, layer); }

bool Dsn_ReadInstanceNcPaths(DsnLoad* L, SymbolInst* inst)
{
    return readNcPathsInto(L, inst ? NcSink{kSinkInstance, nullptr, inst} : NcSink{kSinkDrop});
}

bool Dsn_ReadDrillHoles(DsnLoad* L, PartDef* part, bool withId, int owner, const char* ownerName)
{
    constexpr int32_t kOldPlatedLayer = 9, kOldUnplatedLayer = 15;
    // Without the NC data's freeing nothing could free the hits: the block stays text.
    if (!hasNcFreeing())
        return Dsn_KeepOwnedBlock(L, owner, ownerName, kSecEndPaddrillholes);
    for (;;) {
        std::string_view t = L->lex->peek();
        if (t.empty())
            return L->lex->fail(kDsnLexTruncated);
        if (Dsn_Is(t, kSecEndPaddrillholes))
            return L->lex->next(), L->lex->skipLine(), true;
        int32_t v[6] = {0, 0, 0, 0, 0, 0}; // x, y, layer, tool, image, id
        if (!L->lex->readInts(v, withId ? 6 : 5))
            return false;
        if (withId)
            Node_RaiseIdCounter(L->w, v[5]);
        Layer* layer = Dsn_LayerByNumber(L->w, v[2]);
        int32_t type = layer ? Layer_GetType(layer) : -1;
        // A merge has made its old drill layers NC layers already: their holes are plated.
        if (type == kLayerTypeNc)
            type = kOldPlatedLayer;
        if (type != kOldPlatedLayer && type != kOldUnplatedLayer) {
            // Once per layer: the holes of a layer that drills nothing cannot be kept.
            std::vector<int32_t>& warned = L->holeLayersWarned;
            if (std::find(warned.begin(), warned.end(), v[2]) == warned.end()) {
                warned.push_back(v[2]);
                char text[256];
                std::snprintf(text, sizeof text, Msg_GetText(kMsgDesignReader, 3), v[2] + 1);
                Ui_WarningBox(L->w, text, Msg_GetText(kMsgDesignReader, 4));
            }
            continue;
        }
        SList* list = part ? Dsn_PartNcList(part, layer) : nullptr;
        if (!part) {
            if (!layer->ncElements)
                layer->ncElements = Node_NewList();
            list = layer->ncElements;
        }
        NcElementKey key{type == kOldPlatedLayer ? kNcPlatedDrill : kNcUnplatedDrill, Dsn_MapNumber(L->w, v[3], v[2], kNcTypeDrill), 0, 0,
                         0, v[4], 0};
        NcElement* e = Nc_FindOrAddElement(L->w, list, key);
        if (e)
            Nc_AddPoint(e, kNcHit, v[0], v[1]);
    }
}

bool Dsn_ReadMarkerPoints(DsnLoad* L, WsMarkerList* list)
{
    for (std::string_view t = L->lex->next(); !Dsn_Is(t, kSecEndMarkerPoints); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        int32_t v[5];
        if (!Dsn_IsExact(t, kKwMarkerPoint))
            return failAt(L->lex, t);
        if (!L->lex->readInts(v, 5))
            return false;
        Mark_Add(list, v[0], v[1], v[2], v[3], v[4]);
    }
    return true;
}

bool Dsn_IsNcSection(std::string_view t)
{
    return Dsn_Is(t, kSecNcPaths) || Dsn_IsExact(t, kSecMarkerPoints) || Dsn_OldToolForm(t) >= 0;
}

int Dsn_ReadNcSection(DsnLoad* L, std::string_view t)
{
    bool ok = true;
    if (Dsn_Is(t, kSecNcPaths)) {
        if (Dsn_ReadHookOf(kDsnHookNcPaths) || !hasNcFreeing())
            return 0;
        ok = Dsn_ReadNcPaths(L);
    } else if (Dsn_IsExact(t, kSecMarkerPoints)) {
        if (Dsn_ReadHookOf(kDsnHookMarkers))
            return 0;
        ok = Dsn_ReadMarkerPoints(L, Dsn_PendingMarkers(L));
    } else if (Dsn_OldToolForm(t) >= 0) {
        // The tools join the design's tables, which the save writes as tables.
        ok = Dsn_ReadOldTools(L, Dsn_OldToolForm(t));
    } else if (Dsn_Is(t, kSecBeginPanel)) {
        if (Dsn_ReadHookOf(kDsnHookPanel) || !Pnl_Of(L->w))
            return 0;
        ok = Dsn_KeepPanel(L);
    } else {
        return 0;
    }
    return ok ? 1 : -1;
}
