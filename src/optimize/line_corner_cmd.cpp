// The chamfer and fillet commands of the CAM editor (Edit > Line Change): each point picks the
// line vertex nearest to it and treats that corner with the settings of the run.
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
constexpr int64_t kPickRange = 127000; // 10 mil beyond the pen's half width

struct Pick {
    Item* line = nullptr;
    Net* owner = nullptr;
    int vertex = -1;
};

// The LINE vertex of a shown layer nearest to the point, within the range and the pen.
Pick nearestVertex(Workspace* w, int32_t x, int32_t y)
{
    Pick best;
    double bestDistance = 0;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        for (ItemRef* r = l->itemRefs ? Item_FirstRef(l->itemRefs) : nullptr; r; r = r->next) {
            Item* it = r->item;
            if (Item_GetKind(it) != kItemLine)
                continue;
            const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), it->aperture);
            const double reach = kPickRange + (ap ? ap->GetMaxSize() / 2 : 0);
            const Vertex* v = Vtx_First(it->line.vertices);
            for (int32_t i = 0; v && i < it->line.vertices->count; ++i, v = v->next) {
                const double d = std::hypot(double(v->x) - x, double(v->y) - y);
                if (d <= reach && (!best.line || d < bestDistance)) {
                    best = Pick{it, r->owner, i};
                    bestDistance = d;
                }
            }
        }
    return best;
}

void treatAt(Workspace* w, int32_t x, int32_t y, bool chamfer)
{
    const Pick pick = nearestVertex(w, x, y);
    D2fWsState* s = D2f_State(w);
    if (!pick.line || !s)
        return;
    Undo_EndStep(w);
    if (LineCorner_Treat(w, pick.line, pick.owner, {pick.vertex}, chamfer, s->lineCorners) > 0)
        return;
    LineCorner_NotQualified(w, chamfer);
}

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

// The window mode's picks between its events: the state (0 single pick, 2 waiting for a window,
// 3 its first corner held), the first corner and the vertices picked so far.
struct WindowPick {
    LineCornerPicking picking;
    std::vector<Pick> picks;
};

WindowPick& windowOf(Workspace* w)
{
    D2fWsState* s = D2f_State(w);
    if (!s->cornerPick)
        s->cornerPick = std::make_shared<WindowPick>();
    return *std::static_pointer_cast<WindowPick>(s->cornerPick);
}

constexpr uint8_t kGroupMode = 0x80;

// Every LINE vertex of the shown layers inside the window joins the picks (once).
void pickWindow(Workspace* w, WindowPick& p, GeomPoint a, GeomPoint b)
{
    const int32_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        for (ItemRef* r = l->itemRefs ? Item_FirstRef(l->itemRefs) : nullptr; r; r = r->next) {
            if (Item_GetKind(r->item) != kItemLine)
                continue;
            const Vertex* v = Vtx_First(r->item->line.vertices);
            for (int32_t i = 0; v && i < r->item->line.vertices->count; ++i, v = v->next) {
                if (v->x < x0 || v->x > x1 || v->y < y0 || v->y > y1)
                    continue;
                const bool held = std::any_of(p.picks.begin(), p.picks.end(), [&](const Pick& q) { return q.line == r->item && q.vertex == i; });
                if (!held)
                    p.picks.push_back(Pick{r->item, r->owner, i});
            }
        }
}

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

// Acting on a window's picks: vertices at pads and at junctions are left and listed in the log
// (those that would qualify; the others go silently), the rest treated line by line.
void actOnWindow(Workspace* w, WindowPick& p, bool chamfer)
{
    D2fWsState* s = D2f_State(w);
    const char* name = LineCorner_LogName(chamfer);
    std::FILE* log = LineCorner_OpenLog(w, chamfer);
    Undo_EndStep(w);
    while (joinOnce(w, p)) {
    }
    std::vector<Pick> pads, junctions, kept;
    for (const Pick& q : p.picks) {
        const GeomPoint at = vertexAt(q.line, q.vertex);
        const bool pad = atPad(w, q.line, at);
        if (!pad && !atJunction(p, q, at)) {
            kept.push_back(q);
            continue;
        }
        if (LineCorner_Qualifies(q.line, q.vertex, cornersOf(p, q.line), chamfer, s->lineCorners))
            (pad ? pads : junctions).push_back(q);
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
    while (!p.picks.empty()) {
        const Pick q = p.picks.front();
        const std::vector<int> corners = cornersOf(p, q.line);
        p.picks.erase(std::remove_if(p.picks.begin(), p.picks.end(), [&](const Pick& o) { return o.line == q.line; }), p.picks.end());
        LineCorner_Treat(w, q.line, q.owner, corners, chamfer, s->lineCorners);
    }
    if (log) {
        std::fclose(log);
        if (written > 0)
            Model_Services().editTextFile(w, name);
        else
            std::remove(name);
    }
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, bool chamfer)
{
    if (!w || !w->command)
        return;
    WindowPick& p = windowOf(w);
    const bool group = w->view && (w->view->cursorMode & kGroupMode);
    GeomPoint a{}, b{};
    switch (LineCorner_Step(p.picking, x, y, event, group, !p.picks.empty(), &a, &b)) {
    case kLineCornerNothing:
        if (event == kCmdEventStart) {
            w->command->done = 0;
            p.picks.clear();
            LineCorner_BuildToolBar(w, chamfer);
        }
        break;
    case kLineCornerTreatAt: treatAt(w, x, y, chamfer); break;
    case kLineCornerWindow: pickWindow(w, p, a, b); break;
    case kLineCornerAct: actOnWindow(w, p, chamfer); break;
    case kLineCornerEnd:
        w->command->done = 1;
        p = WindowPick{};
        Edit_Services().restoreToolBar(w);
        break;
    }
    if (!w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsg, chamfer ? 1 : 2));
}

} // namespace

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

LineCornerStep LineCorner_Step(LineCornerPicking& p, int32_t x, int32_t y, int32_t event, bool group, bool picked,
                               GeomPoint* a, GeomPoint* b)
{
    switch (event) {
    case kCmdEventStart:
        p = LineCornerPicking{};
        p.state = group ? 2 : 0;
        return kLineCornerNothing;
    case kCmdEventPoint:
        if (p.state == 2) {
            p.first = GeomPoint{x, y};
            p.state = 3;
            return kLineCornerNothing;
        }
        if (p.state == 3) {
            *a = p.first;
            *b = GeomPoint{x, y};
            p.state = 2;
            return kLineCornerWindow;
        }
        return kLineCornerTreatAt;
    case kCmdEventBack:
        if (p.state == 3) {
            p.state = 2;
            return kLineCornerNothing;
        }
        return p.state == 2 && picked ? kLineCornerAct : kLineCornerEnd;
    case kCmdEventEnd: return kLineCornerEnd;
    default: return kLineCornerNothing;
    }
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
        command(w, x, y, event, true);
    });
    Cmd_RegisterInteractive(kCmdFillet, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        command(w, x, y, event, false);
    });
    Cmd_RegisterInteractive(kCmdNcChamfer, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LineCorner_NcCommand(w, x, y, event, true);
    });
    Cmd_RegisterInteractive(kCmdNcFillet, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LineCorner_NcCommand(w, x, y, event, false);
    });
}
