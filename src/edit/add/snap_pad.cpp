// Pad snap: the run over one slave layer and the saved tolerance. Each moved object is moved by
// the generic move (edit operation 2) with the edit state recorded around it, so undo and redo
// replay exactly what the editor's Move would.
#include "edit/add/snap_pad.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "edit/edit_services.h"
#include "edit/xform/xf_edit.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "walk/walk_pad.h"

namespace {

constexpr int32_t kOpPadSnap = 10635;
constexpr int kMsgProgress = 712;
constexpr int32_t kUnitsPerMil = 12700;
constexpr int kSelNcPointKind = 46;

bool isNc(const Layer* layer) { return layer->type == kLayerTypeNc; }

bool drillElement(const NcElement* e) { return e->type == 2 || e->type == 3; }

// Master points: the pads of a layer in walk order, or the drill hits of an NC layer.
std::vector<GeomPoint> masterPoints(Workspace* w, Layer* master)
{
    std::vector<GeomPoint> out;
    if (isNc(master)) {
        for (NcElement* e = Nc_FirstElement(master->ncElements); e; e = e->next)
            if (drillElement(e))
                for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    out.push_back(Nc_GetPointPos(p));
        return out;
    }
    PadWalk* walk = nullptr;
    PadHit hit{};
    // The walker frees itself at its end.
    for (int r = Walk_PadFirst(w, master, &walk, &hit); r == kWalkFound; r = Walk_PadNext(w, walk, &hit))
        out.push_back(GeomPoint{hit.x, hit.y});
    return out;
}

// A slave object and where it lies now.
struct Slave {
    int kind; // kSelNode or 46
    void* words[3];
    GeomPoint at() const
    {
        if (kind == kSelNode) {
            const auto* n = static_cast<const NetNode*>(words[0]);
            return GeomPoint{n->x, n->y};
        }
        return Nc_GetPointPos(static_cast<const NcPoint*>(words[2]));
    }
};

std::vector<Slave> slaveObjects(Layer* slave)
{
    std::vector<Slave> out;
    if (isNc(slave)) {
        for (NcElement* e = Nc_FirstElement(slave->ncElements); e; e = e->next)
            if (drillElement(e))
                for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    out.push_back(Slave{kSelNcPointKind, {slave, e, p}});
        return out;
    }
    for (NodeRef* r = Node_RefFirst(slave->nodeRefs); r; r = Node_RefNext(r))
        out.push_back(Slave{kSelNode, {r->node, nullptr, slave}});
    return out;
}

void moveBy(Workspace* w, const Slave& s, int32_t dx, int32_t dy)
{
    WsEditState& e = w->view->editState;
    const WsEditState saved = e;
    e = WsEditState{dx, dy, 0, 0, 0.0, 0, saved.mirrorAxis, {0, 0, 0, 0}};
    SelList* one = SelList_NewList();
    SelList_Append(one, s.kind == kSelNode ? SelList_NewItem(kSelNode, s.words[0], nullptr, s.words[2], nullptr)
                                       : SelList_NewItem(kSelNcPointKind, s.words[0], s.words[1], s.words[2], nullptr));
    Undo_RecordEditState(w);
    Xf_EditListQuiet(w, one, Edit_CurrentTransform(w), w->drawAsYouGo ? kXfDrawNormal : kXfDrawNone, 2);
    Undo_RecordEditState(w);
    SelList_FreeList(one);
    e = saved;
}

uint8_t padSnapOp(Workspace* w, const CmdOpCall& call) { return SnapPad_Run(w, call.a[0], call.a[1], call.a[2]) > 0; }

} // namespace

int SnapPad_Run(Workspace* w, int32_t master, int32_t slave, int32_t tolerance)
{
    Layer* m = w ? Layer_Find(w->layers, master) : nullptr;
    Layer* s = w ? Layer_Find(w->layers, slave) : nullptr;
    if (!m || !s || !w->view || m == s)
        return 0;
    const std::vector<GeomPoint> points = masterPoints(w, m);
    if (points.empty())
        return 0;
    Layer_SetState(m, 0);
    Layer_SetState(s, 0);
    // The slave's objects are fixed before any move: moving changes positions, not membership.
    const std::vector<Slave> slaves = slaveObjects(s);
    char slaveLabel[kLayerLabelSize];
    char masterLabel[kLayerLabelSize];
    char title[2 * kLayerLabelSize + 40];
    Str_FormatChecked(title, sizeof title, Msg_GetText(kMsgProgress, 1), Layer_FormatLabel(s, slaveLabel, sizeof slaveLabel),
                      Layer_FormatLabel(m, masterLabel, sizeof masterLabel));
    Meter_Update(title, 0);
    if (w->interactive)
        Edit_Services().showPrompt(w, title);
    int moved = 0;
    bool cancelled = false;
    const size_t total = points.size();
    for (size_t i = 0; i < total && !cancelled; ++i) {
        const GeomPoint p = points[i];
        const int before = moved;
        for (const Slave& o : slaves) {
            const GeomPoint at = o.at();
            if (std::abs(int64_t(at.x) - p.x) > tolerance || std::abs(int64_t(at.y) - p.y) > tolerance)
                continue;
            const int32_t d = Geom_Distance(at.x, at.y, p.x, p.y);
            if (d <= 0 || d > tolerance)
                continue;
            if (moved == 0)
                Undo_EndStep(w); // the whole run is one undo step
            moveBy(w, o, p.x - at.x, p.y - at.y);
            ++moved;
            if (!Meter_Poll()) {
                cancelled = true;
                break;
            }
        }
        if (moved != before) {
            char detail[64];
            Str_FormatChecked(detail, sizeof detail, Msg_GetText(kMsgProgress, 2), moved);
            Meter_SetText(detail);
        }
        const int percent = int(int64_t(100) * int64_t(i + 1) / int64_t(total));
        if (!cancelled && !Meter_Update(nullptr, percent < 1 ? 1 : percent))
            cancelled = true;
    }
    // The meter keeps a Cancel until the next one opens: the dialog's series asks after it.
    Meter_Update(nullptr, -1);
    if (moved)
        App_SetModified(w);
    return moved;
}

int32_t SnapPad_SavedTolerance(Workspace*)
{
    char text[32] = {};
    Pref_ReadString("Preferences", "SnapPadTolerance", "2", text, int(sizeof text));
    return SnapPad_ParseTolerance(text);
}

int32_t SnapPad_ParseTolerance(const char* text)
{
    char* end = nullptr;
    const double mils = text ? std::strtod(text, &end) : 0;
    // A text that is not a number, a negative one or a length beyond the coordinate range gives
    // the default.
    if (!text || end == text || !std::isfinite(mils) || mils < 0 || mils * kUnitsPerMil > kGeomLimit)
        return 2 * kUnitsPerMil;
    return int32_t(std::lround(mils * kUnitsPerMil));
}

void SnapPad_SaveTolerance(Workspace*, int32_t tolerance)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(tolerance) / kUnitsPerMil);
    char* end = text + std::char_traits<char>::length(text);
    while (end > text && end[-1] == '0')
        *--end = '\0';
    if (end > text && end[-1] == '.')
        *--end = '\0';
    Pref_WriteString("Preferences", "SnapPadTolerance", text);
}

void SnapPad_RegisterCommands()
{
    Cmd_RegisterOp(kOpPadSnap, padSnapOp);
    SnapPad_RegisterDialogCommands();
}
