// The chamfer and fillet commands of the CAM editor (Edit > Line Change) and the picking both
// editors' commands share: the line vertices (mill path points in the NC editor) of the current
// drawing layer are picked as the selection sub-mode of the selecting commands picks (a point
// toggles the pick at it; multiple picks gather; in group mode windows, crossing or outside as
// the view says, gather them), and the picks are treated with the run's settings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/net.h"
#include "core/ws_blocks.h"
#include "layers/lyr_commands.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/units.h"
#include "model/vertex.h"
#include "nctools/nc_path_edit.h"
#include "nctools/nc_vertex_edit.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/select/edit_options.h"
#include "optimize/d2f.h"
#include "optimize/line_corner.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kCmdChamfer = 1271;
constexpr int32_t kCmdFillet = 1272;
constexpr int32_t kCmdNcChamfer = 1273;
constexpr int32_t kCmdNcFillet = 1274;
constexpr int kMsg = 795;
constexpr int kPickLineVertex = 15;

struct Pick {
    Item* line = nullptr;
    Net* owner = nullptr;
    int vertex = -1;
};

// The tool bar of the command: the chamfer's set-back or the fillet's radius and the two angle
// lists, each showing the run's setting (the angles stored as the entries shown).
} // namespace

void LineCorner_BuildToolBar(Workspace* w, bool chamfer)
{
    const EditToolBarEntry entries[] = {
        {kEditTbControl, 1104, 0},  {kEditTbSpace, 10, 0},   {kEditTbControl, chamfer ? 1208 : 1210, 0},
        {kEditTbControl, chamfer ? 1209 : 1211, 0}, {kEditTbSpace, 10, 0}, {kEditTbControl, 1212, 0},
        {kEditTbControl, 1213, 0},  {kEditTbSpace, 10, 0},   {kEditTbControl, 1214, 0},
        {kEditTbControl, 1215, 0},  {kEditTbSpace, 10, 0},   {kEditTbControl, 1128, 0},
        {kEditTbControl, 1153, 0},
    };
    EditServices& s = Edit_Services();
    s.buildToolBar(w, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
    if (D2fWsState* st = D2f_State(w)) {
        LineCorner_SetMinAngle(w, st->lineCorners.minAngle);
        LineCorner_SetMaxAngle(w, st->lineCorners.maxAngle);
    }
    for (int32_t id : {chamfer ? 1209 : 1211, 1213, 1215})
        s.refreshToolBarField(w, id);
}

namespace {

// The picks of one act.
struct WindowPick {
    std::vector<Pick> picks;
};

GeomPoint vertexAt(const Item* line, int index)
{
    const Vertex* v = Vtx_First(line->line.vertices);
    for (int i = 0; v && i < index; ++i)
        v = v->next;
    return v ? GeomPoint{v->x, v->y} : GeomPoint{};
}

// A flash of the line's layer within half the line's largest pen size plus half the flash's of
// the vertex.
bool atPad(Workspace* w, const Item* line, GeomPoint at)
{
    const Aperture* pen = Dcode_GetAperture(Dcode_TableOf(w), line->aperture);
    const int64_t own = pen ? pen->GetMaxSize() / 2 : 0;
    for (NodeRef* r = line->layer && line->layer->nodeRefs ? line->layer->nodeRefs->head : nullptr; r; r = r->next) {
        const NetNode* n = r->node;
        if (!n || Node_IsDeleted(n))
            continue;
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), n->aperture);
        const double reach = double(own + (ap ? ap->GetMaxSize() / 2 : 0));
        if (std::hypot(double(n->x) - at.x, double(n->y) - at.y) <= reach)
            return true;
    }
    return false;
}

// Another picked vertex at the point, unless both are the first and last of one line.
bool atJunction(const WindowPick& p, const Pick& q, GeomPoint at)
{
    for (const Pick& o : p.picks) {
        if (o.line == q.line && o.vertex == q.vertex)
            continue;
        const GeomPoint oa = vertexAt(o.line, o.vertex);
        if (oa.x != at.x || oa.y != at.y)
            continue;
        const int last = o.line->line.vertices->count - 1;
        if (o.line == q.line && ((o.vertex == 0 && q.vertex == last) || (o.vertex == last && q.vertex == 0)))
            continue;
        return true;
    }
    return false;
}

std::vector<int> cornersOf(const WindowPick& p, const Item* line)
{
    std::vector<int> out;
    for (const Pick& q : p.picks)
        if (q.line == line)
            out.push_back(q.vertex);
    return out;
}

// A line's vertices: position and flag.
struct Corner {
    int32_t x, y;
    uint8_t flag;
};

std::vector<Corner> cornersAlong(const Item* line)
{
    std::vector<Corner> out;
    const Vertex* v = Vtx_First(line->line.vertices);
    for (int32_t i = 0; v && i < line->line.vertices->count; ++i, v = v->next)
        out.push_back(Corner{v->x, v->y, v->flag});
    return out;
}

// Two lines of one pen and width whose picked ends meet become one line (the joint once), with
// the first one's attribute and owner and its picked vertices held again; false when no two do.
bool joinOnce(Workspace* w, WindowPick& p)
{
    for (const Pick& a : p.picks) {
        const int lastA = a.line->line.vertices->count - 1;
        if (a.vertex != 0 && a.vertex != lastA)
            continue;
        const GeomPoint va = vertexAt(a.line, a.vertex);
        for (const Pick& b : p.picks) {
            if (b.line == a.line || b.owner != a.owner || b.line->aperture != a.line->aperture || b.line->width != a.line->width)
                continue;
            const int lastB = b.line->line.vertices->count - 1;
            if (b.vertex != 0 && b.vertex != lastB)
                continue;
            const GeomPoint vb = vertexAt(b.line, b.vertex);
            if (va.x != vb.x || va.y != vb.y)
                continue;
            // A then B when A ends and B starts at the joint; B then A the other way round; both
            // ending there: A then B reversed; both starting: A reversed then B.
            std::vector<Corner> first = cornersAlong(a.line), second = cornersAlong(b.line);
            std::vector<int> pickedA = cornersOf(p, a.line), pickedB = cornersOf(p, b.line);
            auto flip = [](std::vector<Corner>& c, std::vector<int>& picked) {
                std::reverse(c.begin(), c.end());
                for (int& i : picked)
                    i = static_cast<int>(c.size()) - 1 - i;
            };
            const bool aFirst = a.vertex == 0, bFirst = b.vertex == 0;
            if (aFirst && !bFirst) {
                std::swap(first, second);
                std::swap(pickedA, pickedB);
            } else if (!aFirst && !bFirst) {
                flip(second, pickedB);
            } else if (aFirst && bFirst) {
                flip(first, pickedA);
            }
            std::vector<Corner> joined = first;
            joined.insert(joined.end(), second.begin() + 1, second.end());
            std::vector<int> picked = pickedA;
            for (int i : pickedB)
                picked.push_back(static_cast<int>(first.size()) - 1 + i);
            Item* lineA = a.line;
            Item* lineB = b.line;
            Net* owner = a.owner;
            const DrawAttr attr{lineA->layer, lineA->aperture, lineA->fill, lineA->width};
            const int32_t tag = lineA->tag;
            SList* list = owner ? owner->objects : Dsn_Of(w)->items;
            p.picks.erase(std::remove_if(p.picks.begin(), p.picks.end(), [&](const Pick& q) { return q.line == lineA || q.line == lineB; }),
                          p.picks.end());
            Item_Delete(w, list, lineA, 1);
            Item_Delete(w, list, lineB, 1);
            SList* v = Node_NewList();
            for (const Corner& c : joined)
                Vtx_Append(v, c.x, c.y, c.flag);
            Item* made = Item_CreateLine(w, list, v, &attr, owner, 1);
            if (!made)
                return false;
            Item_SetTag(made, tag);
            std::sort(picked.begin(), picked.end());
            picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
            for (int i : picked)
                p.picks.push_back(Pick{made, owner, i});
            return true;
        }
    }
    return false;
}

// Whether the user wants the corner at a pad (795/7) or a junction (795/8) treated all the same.
bool askAnyway(Workspace* w, bool pad, bool chamfer)
{
    char text[400];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, pad ? 7 : 8), Msg_GetText(kMsg, chamfer ? 5 : 6)) < 0)
        text[0] = '\0';
    return Ui_MessageBoxFlags(w, text, Msg_GetText(kMsg, chamfer ? 3 : 4), kMbYesNo | kMbIconQuestion) == kIdYes;
}

// Acting on the picks: picked line ends of one pen that meet are joined; a vertex at a pad or at
// a junction that would qualify is, for a window, left and listed in the log, and for a single
// pick asked about (No leaves it); the rest are treated line by line.
void apply(Workspace* w, WindowPick& p, bool chamfer, bool window)
{
    D2fWsState* s = D2f_State(w);
    const char* name = LineCorner_LogName(chamfer);
    std::FILE* log = window ? LineCorner_OpenLog(w, chamfer) : nullptr;
    Undo_EndStep(w);
    while (joinOnce(w, p)) {
    }
    std::vector<Pick> pads, junctions, kept;
    bool declined = false;
    for (const Pick& q : p.picks) {
        const GeomPoint at = vertexAt(q.line, q.vertex);
        const bool pad = atPad(w, q.line, at);
        if (!pad && !atJunction(p, q, at)) {
            kept.push_back(q);
            continue;
        }
        if (!LineCorner_Qualifies(q.line, q.vertex, cornersOf(p, q.line), chamfer, s->lineCorners)) {
            if (!window)
                kept.push_back(q); // refused below with the others that do not qualify
            continue;
        }
        if (!window) {
            if (askAnyway(w, pad, chamfer))
                kept.push_back(q);
            else
                declined = true;
        } else {
            (pad ? pads : junctions).push_back(q);
        }
    }
    int written = 0;
    for (int part = 0; part < 2 && log; ++part) {
        const std::vector<Pick>& listed = part == 0 ? pads : junctions;
        if (listed.empty())
            continue;
        const Layer* layer = LyrCmd_CurrentLayer(w);
        char header[400];
        if (Str_FormatChecked(header, sizeof header, Msg_GetText(kMsg, part == 0 ? 11 : 12), layer ? layer->number + 1 : 0,
                              Msg_GetText(kMsg, chamfer ? 9 : 10)) < 0)
            header[0] = '\0';
        std::fprintf(log, "%s\n", header);
        for (const Pick& q : listed) {
            const GeomPoint at = vertexAt(q.line, q.vertex);
            std::fprintf(log, "%s\n", Units_FormatPairCurrent(w, at.x, at.y).text);
            ++written;
        }
        std::fprintf(log, "\n");
    }
    p.picks = kept;
    int treated = 0;
    while (!p.picks.empty()) {
        const Pick q = p.picks.front();
        const std::vector<int> corners = cornersOf(p, q.line);
        p.picks.erase(std::remove_if(p.picks.begin(), p.picks.end(), [&](const Pick& o) { return o.line == q.line; }), p.picks.end());
        treated += LineCorner_Treat(w, q.line, q.owner, corners, chamfer, s->lineCorners);
    }
    // A corner the user declined is no corner that failed to qualify.
    if (!window && treated == 0 && !declined)
        LineCorner_NotQualified(w, chamfer);
    if (log) {
        std::fclose(log);
        if (written > 0)
            Model_Services().editTextFile(w, name);
        else
            std::remove(name);
    }
}

// The net of a line of the design: the owner its layer's reference names.
Net* ownerOf(const Item* line)
{
    for (ItemRef* r = line->layer && line->layer->itemRefs ? Item_FirstRef(line->layer->itemRefs) : nullptr; r; r = r->next)
        if (r->item == line)
            return r->owner;
    return nullptr;
}

// The vertex picks of the selection (kind 9: list, line, vertex), each once.
WindowPick picksOf(const SelList* selection)
{
    WindowPick p;
    for (const SelItem* i = selection ? selection->first : nullptr; i; i = i->next) {
        auto* line = static_cast<Item*>(i->data[1]);
        if (i->kind != kSelVertex || !line || Item_GetKind(line) != kItemLine)
            continue;
        int index = 0;
        const Vertex* v = Vtx_First(line->line.vertices);
        for (; v && v != i->data[2] && index < line->line.vertices->count; v = v->next)
            ++index;
        if (!v || v != i->data[2])
            continue;
        const bool held = std::any_of(p.picks.begin(), p.picks.end(), [&](const Pick& q) { return q.line == line && q.vertex == index; });
        if (!held)
            p.picks.push_back(Pick{line, ownerOf(line), index});
    }
    return p;
}

void actOnSelection(Workspace* w, bool chamfer, bool window)
{
    WindowPick p = picksOf(Sel_CurrentList(w));
    NcTools_DropSelection(w);
    apply(w, p, chamfer, window);
}

} // namespace

// The run of a line corner command: the selection sub-mode's state, the pick filter (owned from
// the start to the end of the command) and the drawing layer at the last suspension.
struct LineCornerRun {
    NcSelectState select;
    PickFilter* filter = nullptr;
    Layer* layerAtSuspend = nullptr;
};

void LineCorner_SetUpFilter(Workspace* w, PickFilter* f, bool nc)
{
    Filt_SetAllLayers(w, f, 0);
    Filt_SetLayer(f, LyrCmd_CurrentLayer(w), 1);
    Filt_SetAllKinds(w, f, 0);
    if (nc) {
        Filt_SetKinds56To64(w, f, 1);
        for (int kind : {58, 59, 60, 62, 63, 64, 66})
            Filt_SetKind(w, f, kind, 0);
        Filt_SetToolRefsFromText(w, f, Edit_ToolRefText(w));
    } else {
        Filt_SetKind(w, f, kPickLineVertex, 1);
        Filt_SetDcodesFromText(w, f, Edit_DcodeText(w));
    }
    Filt_ResetIterator(w, f);
}

void LineCorner_Interact(Workspace* w, int32_t x, int32_t y, int32_t event, bool nc, bool chamfer,
                         void (*act)(Workspace* w, bool chamfer, bool window))
{
    D2fWsState* s = D2f_State(w);
    if (!w || !w->command || !w->view || !s)
        return;
    LineCornerRun& r = D2f_Record<LineCornerRun>(nc ? s->ncCornerPick : s->cornerPick);
    const char* prompt = Msg_GetText(kMsg, chamfer ? 1 : 2);
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        Filt_Free(w, r.filter);
        r.filter = Filt_New(w);
        if (!r.filter) {
            w->command->done = 1;
            return;
        }
        LineCorner_SetUpFilter(w, r.filter, nc);
        LineCorner_BuildToolBar(w, chamfer);
        if (nc)
            NcTools_EnterNominalView(w, Msg_GetText(kMsg, chamfer ? 3 : 4));
        NcTools_SelectElements(w, &r.select, x, y, event, r.filter, prompt, nullptr);
        r.select.everyInBox = true;
        // A mode chosen before the command holds from its start.
        r.select.sub = r.select.group ? 2 : r.select.multiple ? 1 : 0;
        return;
    case kCmdEventSuspend:
        r.layerAtSuspend = LyrCmd_CurrentLayer(w);
        NcTools_SelectElements(w, &r.select, x, y, event, r.filter, prompt, nullptr);
        return;
    case kCmdEventResume:
        if (LyrCmd_CurrentLayer(w) != r.layerAtSuspend) {
            NcTools_DropSelection(w);
            LineCorner_SetUpFilter(w, r.filter, nc);
        }
        break;
    default: break;
    }
    bool ended = false;
    const int complete = NcTools_SelectElements(w, &r.select, x, y, event, r.filter, prompt, &ended);
    if (complete && !SelList_IsEmpty(Sel_CurrentList(w))) {
        act(w, chamfer, r.select.sub != 0);
        if (!w->command->done)
            Edit_Services().showPrompt(w, prompt);
    }
    if (!ended)
        return;
    NcTools_EndSelecting(w, &r.select);
    Filt_Free(w, r.filter);
    r.filter = nullptr;
    Edit_Services().restoreToolBar(w);
    if (nc)
        NcTools_LeaveNominalView(w);
    w->command->done = 1;
}

void LineCorner_NotQualified(Workspace* w, bool chamfer)
{
    char text[200];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 14), Msg_GetText(kMsg, chamfer ? 5 : 6)) < 0)
        text[0] = '\0';
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsg, chamfer ? 3 : 4), kMbOk | kMbIconExclamation);
}

const char* LineCorner_LogName(bool chamfer) { return chamfer ? "chamfer.err" : "fillet.err"; }

std::FILE* LineCorner_OpenLog(Workspace* w, bool chamfer)
{
    const char* name = LineCorner_LogName(chamfer);
    std::FILE* log = std::fopen(name, "wt");
    if (!log) {
        char text[400];
        if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 13), name) < 0)
            text[0] = '\0';
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsg, chamfer ? 3 : 4), kMbOk | kMbIconExclamation);
    }
    return log;
}

int32_t LineCorner_MinAngleEntry(int32_t a) { return a >= 83 ? 90 : a >= 68 ? 75 : a >= 53 ? 60 : 45; }

int32_t LineCorner_MaxAngleEntry(int32_t a) { return a <= 97 ? 90 : a <= 112 ? 105 : a <= 127 ? 120 : 135; }

bool LineCorner_SetChamferDistance(Workspace* w, int32_t value)
{
    D2fWsState* s = D2f_State(w);
    if (!s || value <= 0)
        return false;
    s->lineCorners.chamferDistance = value;
    Edit_Services().refreshToolBarField(w, 1209);
    return true;
}

bool LineCorner_SetFilletRadius(Workspace* w, int32_t value)
{
    D2fWsState* s = D2f_State(w);
    if (!s || value <= 0)
        return false;
    s->lineCorners.filletRadius = value;
    Edit_Services().refreshToolBarField(w, 1211);
    return true;
}

void LineCorner_SetMinAngle(Workspace* w, int32_t value)
{
    if (D2fWsState* s = D2f_State(w))
        s->lineCorners.minAngle = LineCorner_MinAngleEntry(value);
}

void LineCorner_SetMaxAngle(Workspace* w, int32_t value)
{
    if (D2fWsState* s = D2f_State(w))
        s->lineCorners.maxAngle = LineCorner_MaxAngleEntry(value);
}

void LineCorner_RegisterCommands()
{
    Cmd_RegisterOp(10895, [](Workspace* w, const CmdOpCall& c) -> uint8_t { return LineCorner_SetChamferDistance(w, c.a[0]) ? 1 : 0; });
    Cmd_RegisterOp(10896, [](Workspace* w, const CmdOpCall& c) -> uint8_t { return LineCorner_SetFilletRadius(w, c.a[0]) ? 1 : 0; });
    Cmd_RegisterOp(10897, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        LineCorner_SetMinAngle(w, c.a[0]);
        return 1;
    });
    Cmd_RegisterOp(10898, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        LineCorner_SetMaxAngle(w, c.a[0]);
        return 1;
    });
    Cmd_RegisterInteractive(kCmdChamfer, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LineCorner_Interact(w, x, y, event, false, true, actOnSelection);
    });
    Cmd_RegisterInteractive(kCmdFillet, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LineCorner_Interact(w, x, y, event, false, false, actOnSelection);
    });
    Cmd_RegisterInteractive(kCmdNcChamfer, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LineCorner_NcCommand(w, x, y, event, true);
    });
    Cmd_RegisterInteractive(kCmdNcFillet, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LineCorner_NcCommand(w, x, y, event, false);
    });
}
