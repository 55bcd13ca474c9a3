// Writers of the NC paths, the marker points and the panel section.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <strings.h>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "designfile/dsn_panel_records.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

namespace {

// Points of these kinds carry their own position; pairs and copies are made again by the NC
// editor from the points they link to. The older form has no symbol drill point and writes a
// linked copy as a plain hit where it lies.
bool isWrittenKind(uint8_t kind, bool old)
{
    return kind <= kNcPlungeArc || kind == (old ? kNcLinkedCopy : kNcSymbolDrill);
}

bool hasWrittenPoint(const NcElement* e, bool old)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        if (isWrittenKind(p->kind, old))
            return true;
    return false;
}

bool oldForm(const DsnOut* out) { return Dsn_RecordForm(out) != kDsnFormCurrent; }

int32_t arcRadius(GeomPoint at, const NcPoint* p)
{
    double dx = static_cast<double>(p->cx) - at.x, dy = static_cast<double>(p->cy) - at.y;
    double r = std::llround(std::sqrt(dx * dx + dy * dy));
    return r > 2147483647.0 ? 2147483647 : static_cast<int32_t>(r);
}

int putLoc(DsnOut* out, int keyword, GeomPoint at)
{
    return Dsn_Put(out, "%s %s %d %d ", Dsn_Keyword(kKwNcLoc), Dsn_Keyword(keyword), at.x, at.y);
}

int putArcRest(DsnOut* out, GeomPoint at, const NcPoint* p)
{
    return Dsn_Put(out, "%d %d %d %d\n", p->cx, p->cy, arcRadius(at, p), p->clockwise);
}

int writePoint(DsnOut* out, const NcPoint* p)
{
    GeomPoint at = Nc_GetPointPos(p);
    switch (p->kind) {
    case kNcPoint:
        return putLoc(out, kKwPoint, at) || Dsn_Put(out, "\n");
    case kNcHit:
        return putLoc(out, kKwHit, at) || Dsn_Put(out, "\n");
    case kNcArc:
        return putLoc(out, kKwArc_544, at) || putArcRest(out, at, p);
    case kNcTab:
        return putLoc(out, kKwTab_545, at) || Dsn_Put(out, "%d\n", p->tab);
    case kNcExtract:
        return putLoc(out, kKwExtract, at) || Dsn_Put(out, "\n");
    case kNcPlunge:
        return putLoc(out, kKwPlunge, at) || Dsn_Put(out, "\n");
    case kNcPlungeArc:
        return putLoc(out, kKwPlunge, at) || Dsn_Put(out, "\n") || putLoc(out, kKwArc_544, at) ||
               putArcRest(out, at, p);
    case kNcSymbolDrill:
        return oldForm(out) ? 0 : putLoc(out, kKwSymbdrlDef, at) || Dsn_Put(out, "\n");
    case kNcLinkedCopy:
        return oldForm(out) ? putLoc(out, kKwHit, at) || Dsn_Put(out, "\n") : 0;
    default:
        return 0;
    }
}

int writePoints(const NcElement* e, DsnOut* out)
{
    if (Dsn_Put(out, "\n%s\n", Dsn_Keyword(kKwNcLocs)))
        return 1;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        if (writePoint(out, p))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kKwEndNcLocs));
}

int writeBody(const NcElement* e, DsnOut* out)
{
    const int32_t* b = e->values.body;
    switch (e->type) {
    case kNcMillPath:
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        return writePoints(e, out);
    case kNcDrilledText:
        return Dsn_Put(out, "%d %d %d %s\n", b[0], b[1], b[2], Dsn_OneLine(e->text).c_str());
    case kNcMillSlot:
    case kNcDrillSlot:
        return Dsn_Put(out, "%d %d %d %d\n", b[0], b[1], b[2], b[3]);
    case kNcMillCircle:
    case kNcDrillCircle:
        return Dsn_Put(out, "%d %d %d %d %d\n", b[0], b[1], b[2], b[3], b[4]);
    case kNcOptionalStop:
        return Dsn_Put(out, "%d %d\n", b[0], b[1]);
    default:
        return Dsn_Put(out, "%d %d %s\n", b[0], b[1], Dsn_OneLine(e->text).c_str());
    }
}

bool anyElement(const SList* list) { return list && list->head; }

int sectionHead(DsnOut* out) { return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecNcPaths)); }
int sectionEnd(DsnOut* out) { return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndNcPaths)); }

int writeList(Workspace* w, DsnOut* out, const Layer* layer, const SList* list)
{
    for (const NcElement* e = Nc_FirstElement(list); e; e = e->next)
        if (Dsn_WriteNcElement(w, out, Layer_GetNumber(layer), e))
            return 1;
    return 0;
}

// The offset in kept panel text where its symbol instances belong: the start of the first line
// that opens a later part of the panel; the text's size when there is none.
size_t instancePlace(std::string_view text)
{
    const int later[] = {kSecPeSymbols, kSecPeImages, kSecPeVents, kSecMarkerPoints, kSecParkPositions, kSecEndPanel};
    // A line's first word as the reader finds it: every byte that parts tokens there parts it here,
    // or a line the reader takes for the end of the panel is passed over and the records go after it.
    const char* const blanks = " \t\r\f\v";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        size_t a = line.find_first_not_of(blanks);
        if (a != std::string_view::npos) {
            size_t b = line.find_first_of(blanks, a);
            std::string_view word = line.substr(a, b == std::string_view::npos ? b : b - a);
            for (int k : later)
                if (word.size() == std::strlen(Dsn_Keyword(k)) &&
                    strncasecmp(word.data(), Dsn_Keyword(k), word.size()) == 0)
                    return at;
        }
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return text.size();
}

} // namespace

int Dsn_WriteNcElement(Workspace*, DsnOut* out, int32_t layerNumber, const NcElement* e)
{
    bool old = oldForm(out);
    if (!e || e->type < kNcMillPath || e->type > kNcOperatorMessage || (old && e->panel))
        return 0;
    if ((e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill) && !hasWrittenPoint(e, old))
        return 0;
    const NcElementValues& v = e->values;
    // The older form has no panel flag; its keywords lack DRILL_PATH's place in the type order.
    int keyword = old ? (e->type == kNcMillPath ? kKwMillPath : kKwPlatedDrillPath + e->type - kNcPlatedDrill)
                      : kKwMillPath1 + e->type - kNcMillPath;
    if (Dsn_Put(out, "%s %d %d %d %d %d %d %d %d ", Dsn_Keyword(keyword), layerNumber, e->tool, v.feedRate, v.compSide,
                v.compIndex, v.step, v.pilot, v.pilotTool) ||
        (!old && Dsn_Put(out, "%d ", e->panel ? 1 : 0)))
        return 1;
    return writeBody(e, out);
}

int Dsn_WriteNcPaths(Workspace* w, DsnOut* out)
{
    const LayerList* layers = w ? w->layers : nullptr;
    bool any = false;
    for (const Layer* l = layers ? layers->head : nullptr; l && !any; l = l->next)
        any = anyElement(l->ncElements);
    if (!any)
        return 0;
    if (sectionHead(out))
        return 1;
    for (const Layer* l = layers->head; l; l = l->next)
        if (writeList(w, out, l, l->ncElements))
            return 1;
    return sectionEnd(out);
}

int Dsn_WritePanelNcPathsOld(Workspace* w, DsnOut* out)
{
    const LayerList* layers = w ? w->layers : nullptr;
    const PanelImage* first = Pnl_GetFirstImage(Pnl_Of(w));
    bool any = false;
    for (const Layer* l = layers ? layers->head : nullptr; l && !any; l = l->next)
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e && !any; e = e->next)
            any = e->panel || first;
    if (!any)
        return 0;
    if (sectionHead(out))
        return 1;
    // A panel element as it is; a board element once for every image, placed by it. The older
    // form has no panel flag, so each goes out as a copy without one.
    auto put = [&](const Layer* l, NcElement* copy) {
        if (!copy)
            return 1;
        copy->panel = 0;
        int failed = Dsn_WriteNcElement(w, out, Layer_GetNumber(l), copy);
        Nc_FreeElement(copy);
        return failed;
    };
    for (const Layer* l = layers->head; l; l = l->next) {
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next) {
            if (e->panel) {
                if (put(l, Nc_CopyElement(w, e, NcCopyTransform{})))
                    return 1;
                continue;
            }
            for (const PanelImage* i = first; i; i = i->next)
                if (put(l, Nc_CopyElementTransformed(w, e, i)))
                    return 1;
        }
    }
    return sectionEnd(out);
}

int Dsn_LayersHoldNcElements(Workspace* w)
{
    for (LayerList* list : {w ? w->mainLayers : nullptr, w ? w->altLayers : nullptr})
        for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
            if (anyElement(l->ncElements))
                return 1;
    return 0;
}

int Dsn_WritePartNcPaths(Workspace* w, const PartNcEntry* entries, DsnOut* out)
{
    bool any = false;
    for (const PartNcEntry* e = entries; e && !any; e = e->next)
        any = anyElement(e->elements);
    if (!any)
        return 0;
    if (sectionHead(out))
        return 1;
    for (const PartNcEntry* e = entries; e; e = e->next)
        if (writeList(w, out, e->layer, e->elements))
            return 1;
    return sectionEnd(out);
}

int Dsn_WriteMarkerPoints(DsnOut* out, const WsMarkerList* list)
{
    if (!list || !list->head)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecMarkerPoints)))
        return 1;
    for (const MarkerPoint* m = Mark_First(*list); m; m = m->next) {
        const int32_t values[5] = {m->kind, m->group, m->sequence, m->x, m->y};
        if (Dsn_PutKeyInts(out, kKwMarkerPoint, values, 5, '\n'))
            return 1;
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndMarkerPoints));
}

int Dsn_WriteSymbolInst(Workspace* w, DsnOut* out, const SymbolInst* inst)
{
    if (!inst || !inst->symbol)
        return 0;
    // The name is a bare token: blanks would cut it, so they are written as underscores.
    const std::string name = Dsn_OneToken(inst->symbol->name);
    return Dsn_Put(out, "%s %s\n%s %d %d\n%s %lf\n%s %d\n", Dsn_Keyword(kSecSymbolinst), name.c_str(),
                   Dsn_Keyword(kKwSymbolinstLoc), inst->x, inst->y, Dsn_Keyword(kKwSymbolinstAngle), inst->rotation,
                   Dsn_Keyword(kKwSymbolinstContext), inst->context) ||
           Dsn_WritePartNcPaths(w, inst->ncFirst, out) || Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbolinst));
}

int Dsn_WriteSymbolInsts(Workspace* w, DsnOut* out, const SymbolInst* first)
{
    if (!first)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecSymbolinsts)))
        return 1;
    for (const SymbolInst* s = first; s; s = s->next)
        if (Dsn_WriteSymbolInst(w, out, s))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSymbolinsts));
}

int Dsn_WriteNcPathsSlot(Workspace* w, DsnOut* out)
{
    if (Dsn_WriteHookOf(kDsnHookNcPaths))
        return Dsn_WriteSlot(w, out, kDsnHookNcPaths);
    return Dsn_WriteSlot(w, out, kDsnHookNcPaths) || Dsn_WriteNcPaths(w, out);
}

int Dsn_WriteMarkersSlot(Workspace* w, DsnOut* out)
{
    if (Dsn_WriteHookOf(kDsnHookMarkers))
        return Dsn_WriteSlot(w, out, kDsnHookMarkers);
    return Dsn_WriteSlot(w, out, kDsnHookMarkers) || (w && Dsn_WriteMarkerPoints(out, &w->markers[kEditorCam]));
}

namespace {

// What was drawn on the panel itself: its items, live flashes or marker points.
bool panelHasDrawing(Workspace* w, const PanelContext* panel)
{
    return panel && ((panel->items && panel->items->head) || Node_LastLive(panel->nodes) ||
                     w->markers[kEditorPanel].head);
}

// A panel whose settings a file gave or that was set up, or that has images, vents, placements or
// a drawing of its own; a panel of symbol instances only is written as it was read.
bool panelInUse(Workspace* w, const PanelContext* panel)
{
    return panel && (panel->settingsRead || panel->settings->setupDone || panel->images.first || panel->firstVent ||
                     panel->symbolPlacements->first || panelHasDrawing(w, panel));
}

// The settings, then the panel's items and flashes in the board's forms. The item attributes
// start afresh, as for the board's graphic, so the panel's read does not hang on what came before.
int writeHeadRecords(Workspace* w, DsnOut* out, PanelContext* panel)
{
    if (Dsn_WritePanelSettings(out, panel->settings) || Dsn_WritePanelParameters(out, panel->settings))
        return 1;
    if (panel->items && panel->items->head)
        Dsn_ResetItemState(out);
    return Dsn_WriteGraphic(w, panel->items, out) || Dsn_WritePads(panel->nodes, out);
}

// What follows the symbol instances: placements, images, vents, marker points.
int writeLaterRecords(Workspace* w, DsnOut* out, const PanelContext* panel)
{
    return Dsn_WritePanelSymbols(out, panel->symbolPlacements, true) || Dsn_WritePanelImages(out, panel) ||
           Dsn_WritePanelVents(out, panel) || Dsn_WriteMarkerPoints(out, &w->markers[kEditorPanel]);
}

// The panel's park positions (the NC editor's set in panel mode); null without a design.
const GeomPoint* panelPark(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return d ? d->park[1] : nullptr;
}

bool parkSet(const GeomPoint* park)
{
    for (int i = 0; park && i < 4; ++i)
        if (park[i].x != 0 || park[i].y != 0)
            return true;
    return false;
}

int writeLaterRecordsAndPark(Workspace* w, DsnOut* out, const PanelContext* panel, bool records,
                             const GeomPoint* park)
{
    // Unlike the board's, the panel's positions go only when set: most designs have no panel.
    return (records && writeLaterRecords(w, out, panel)) || (parkSet(park) && Dsn_WriteParkPositions(out, park));
}

} // namespace

int Dsn_WritePanelSlot(Workspace* w, DsnOut* out)
{
    PanelContext* panel = Pnl_Of(w);
    const SymbolInst* insts = Pnl_GetFirstSymbolInst(panel);
    const bool records = panelInUse(w, panel);
    // Without a panel the reader passes over the panel's section: its positions go only with one.
    const GeomPoint* park = panel ? panelPark(w) : nullptr;
    if (Dsn_WriteHookOf(kDsnHookPanel) || (!insts && !records && !parkSet(park)))
        return Dsn_WriteSlot(w, out, kDsnHookPanel);
    bool written = false;
    for (const DsnKeptSection& k : Dsn_Kept(w).sections) {
        if (k.slot != kDsnHookPanel)
            continue;
        if (written) {
            if (Dsn_PutText(out, k.text.data(), k.text.size()))
                return 1;
            continue;
        }
        // The kept text holds the section's own lines; the records go after its first line and
        // where the symbol instances belong.
        size_t head = std::min(k.text.find('\n') + 1, k.text.size());
        size_t at = std::max(head, instancePlace(k.text));
        if (Dsn_PutText(out, k.text.data(), head) || (records && writeHeadRecords(w, out, panel)) ||
            Dsn_PutText(out, k.text.data() + head, at - head) || Dsn_WriteSymbolInsts(w, out, insts) ||
            writeLaterRecordsAndPark(w, out, panel, records, park) ||
            Dsn_PutText(out, k.text.data() + at, k.text.size() - at))
            return 1;
        // The kept text ends with the end line; a panel written from its records closes with an
        // empty line, as when it is written afresh.
        if (records && Dsn_Put(out, "\n"))
            return 1;
        written = true;
    }
    if (written)
        return 0;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecBeginPanel)) || (records && writeHeadRecords(w, out, panel)) ||
           Dsn_WriteSymbolInsts(w, out, insts) || writeLaterRecordsAndPark(w, out, panel, records, park) ||
           Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndPanel));
}
