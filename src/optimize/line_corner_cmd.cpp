// The chamfer and fillet commands of the CAM editor (Edit > Line Change): each point picks the
// line vertex nearest to it and treats that corner with the settings of the run.
#include <cmath>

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
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "optimize/d2f.h"
#include "optimize/line_corner.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kCmdChamfer = 1271;
constexpr int32_t kCmdFillet = 1272;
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
    char text[200];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 14), Msg_GetText(kMsg, chamfer ? 5 : 6)) < 0)
        text[0] = '\0';
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsg, chamfer ? 3 : 4), kMbOk | kMbIconExclamation);
}

// The tool bar of the command: the chamfer's set-back or the fillet's radius and the two angle
// lists, each showing the run's setting (the angles stored as the entries shown).
void buildToolBar(Workspace* w, bool chamfer)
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

void command(Workspace* w, int32_t x, int32_t y, int32_t event, bool chamfer)
{
    if (!w || !w->command)
        return;
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        buildToolBar(w, chamfer);
        // STAND-IN: the window selection with its "chamfer.err" / "fillet.err" log, the joining
        // of selected line ends and the mill-path corners are not built; points pick one corner
        // at a time with the tool bar's settings.
        Svc_StandIn("line corners: the window selection and mill-path corners are not built");
        break;
    case kCmdEventPoint: treatAt(w, x, y, chamfer); break;
    case kCmdEventBack:
    case kCmdEventEnd:
        w->command->done = 1;
        Edit_Services().restoreToolBar(w);
        break;
    default: break;
    }
    if (!w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsg, chamfer ? 1 : 2));
}

} // namespace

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
}
