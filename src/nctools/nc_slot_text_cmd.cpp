// Add > Drill Slot (1208) and Mill Slot (1212): two clicks give a slot's start and end (the second
// constrained by the ortho mode), each pair one slot in the layer chosen at the first click.
// Add > Drill Text (1209): each click runs "nc_add_drilled_text@" (10907) with the tool bar's text.
//
// A mode's preview element is in no layer's list; the mode's state lives in the NC state's mode
// slot while the mode runs.
#include "nctools/nc_slot_text.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_state.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nc_tools_mode.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int32_t kCmdDrillSlot = 1208;
constexpr int32_t kCmdDrilledText = 1209;
constexpr int32_t kCmdMillSlot = 1212;
constexpr int32_t kSlotMissingTool = 1270000; // 100 mil
constexpr int32_t kTextMissingTool = 635000;  // 50 mil
constexpr int kMsgText = 743;
constexpr int kMsgSlot = 744;
constexpr size_t kToolBarTextMax = 79; // what the tool bar's text edit holds

struct ModeCmd {
    NcElement* preview = nullptr;
    bool placed = false; // slots: the first point is down
    GeomPoint first{};
    int32_t layer = -1; // slots: the layer of the first point; text: the active layer at suspension
    GeomPoint cursor{kGeomLimit, kGeomLimit};
    int32_t savedSnap = 0;
};

ModeCmd* cmdOf(Workspace* w) { return static_cast<ModeCmd*>(NcTools_ModeState(w)); }

void freeCmd(void* running)
{
    auto* c = static_cast<ModeCmd*>(running);
    Nc_FreeElement(c->preview);
    delete c;
}

ModeCmd* newCmd(Workspace* w)
{
    auto* c = new ModeCmd;
    NcTools_SetModeState(w, c, freeCmd);
    return c;
}

int32_t activeNumber(Workspace* w)
{
    const Layer* l = NcTools_ActiveLayer(w);
    return l ? l->number : -1;
}

int32_t toolSizeOn(const Layer* layer, int32_t tool, int32_t missing)
{
    const NcTool* t = layer ? NcTool_FindTool(layer->ncTable, tool) : nullptr;
    return t ? t->size : missing;
}

bool macroPlays(const Workspace* w) { return w->command && w->command->busy; }

GeomPoint constrained(Workspace* w, GeomPoint from, GeomPoint to)
{
    const int32_t mode = w->view ? w->view->orthoMode : kCurFree;
    if (mode == kCurOrtho)
        return Cur_ConstrainOrtho(to, from);
    if (mode == kCur45)
        return Cur_Constrain45(to, from);
    return to;
}

void endMode(Workspace* w, ModeCmd* c)
{
    NcState* s = Nc_State(w);
    Cur_SetCallback(w, nullptr, nullptr);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Nc_EnsureToolSuits(w, s, 1);
    Edit_Services().restoreToolBar(w);
    Snap_SetObjectSnap(w, c->savedSnap);
    NcTools_SetModeState(w, nullptr, nullptr);
    w->command->done = 1;
    App_Redraw(w);
}

// A new element as one undo step: inserted sorted into the layer, its points made, drawn.
void insertNew(Workspace* w, Layer* layer, NcElement* e, void (*regenerate)(Workspace*, Layer*, NcElement*))
{
    Undo_EndStep(w);
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    Nc_InsertElementSorted(w, layer->ncElements, e);
    regenerate(w, layer, e);
    Disp_DrawNcElement(w, layer, e, kModeDraw);
    App_SetModified(w);
}

// ---- slots ----

void setSlotEnds(NcElement* e, GeomPoint a, GeomPoint b)
{
    e->values.body[0] = a.x, e->values.body[1] = a.y;
    e->values.body[2] = b.x, e->values.body[3] = b.y;
}

void slotRubberBand(Workspace* w, void* data, int32_t x, int32_t y)
{
    auto* c = static_cast<ModeCmd*>(data);
    if (!c || !c->preview)
        return;
    const GeomPoint at{x, y};
    if (at.x != c->cursor.x || at.y != c->cursor.y) {
        c->cursor = at;
        setSlotEnds(c->preview, c->placed ? c->first : at, c->placed ? constrained(w, c->first, at) : at);
        NcTools_RegenerateLayerSlot(w, NcTools_ActiveLayer(w), c->preview);
    }
    if (const Layer* l = NcTools_ActiveLayer(w))
        Disp_DrawNcElement(w, l, c->preview, kModeDragUnclipped);
}

void firstSlotPoint(Workspace* w, ModeCmd* c, int kind, GeomPoint at)
{
    const Layer* layer = kind == 2 ? NcTools_MillTargetLayer(w, c->preview->tool) : NcTools_DrillTargetLayer(w, c->preview->tool);
    if (!layer)
        return;
    c->first = at;
    c->layer = layer->number;
    c->placed = true;
    setSlotEnds(c->preview, at, at);
}

void secondSlotPoint(Workspace* w, ModeCmd* c, GeomPoint at)
{
    c->placed = false;
    Layer* layer = Layer_Find(Layer_CurrentList(w), c->layer);
    NcElement* e = layer ? Nc_NewElement(c->preview->type, c->preview->tool, Nc_IsPanelNcMode(w)) : nullptr;
    if (!e)
        return;
    setSlotEnds(e, c->first, constrained(w, c->first, at));
    insertNew(w, layer, e, [](Workspace* ws, Layer* l, NcElement* slot) { NcTools_RegenerateLayerSlot(ws, l, slot); });
}

void startSlot(Workspace* w, int kind)
{
    static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0}, {1, 10, 0}, {0, 1106, 0}};
    Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
    NcState* s = Nc_State(w);
    const int32_t tool = Nc_EnsureToolSuits(w, s, kind);
    ModeCmd* c = newCmd(w);
    c->savedSnap = Snap_IsObjectSnapOn(w);
    c->preview = Nc_NewElement(kind == 2 ? kNcMillSlot : kNcDrillSlot, tool, Nc_IsPanelNcMode(w));
    if (!c->preview) {
        endMode(w, c);
        return;
    }
    Cur_SetCallback(w, slotRubberBand, c);
    Snap_SetObjectSnap(w, 1);
}

void resumeSlot(Workspace* w, ModeCmd* c)
{
    if (c->placed && activeNumber(w) != c->layer)
        c->placed = false;
    const int32_t tool = Nc_State(w)->currentTool;
    if (tool != c->preview->tool) {
        c->preview->tool = tool;
        NcTools_RegenerateLayerSlot(w, NcTools_ActiveLayer(w), c->preview);
    }
    Cur_SetCallback(w, slotRubberBand, c);
}

void slotCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (!w->command || !Nc_State(w))
        return;
    const int kind = route.id == kCmdMillSlot ? 2 : 3;
    w->command->done = event == kCmdEventStart ? 0 : w->command->done;
    if (event == kCmdEventStart)
        startSlot(w, kind);
    ModeCmd* c = cmdOf(w);
    if (!c)
        return;
    switch (event) {
    case kCmdEventPoint:
        if (c->placed)
            secondSlotPoint(w, c, GeomPoint{x, y});
        else
            firstSlotPoint(w, c, kind, GeomPoint{x, y});
        break;
    case kCmdEventBack:
        if (c->placed) {
            c->placed = false;
        } else {
            endMode(w, c);
            return;
        }
        break;
    case kCmdEventEnd: endMode(w, c); return;
    case kCmdEventSuspend: Cur_SetCallback(w, nullptr, nullptr); return;
    case kCmdEventResume: resumeSlot(w, c); break;
    default: break;
    }
    Edit_Services().showPrompt(w, Msg_GetText(kMsgSlot, c->placed ? 3 : 2));
}

// ---- drilled text ----

// The text's hits by the drilled-text glyphs with its tool's size on the layer.
void regenerateText(Workspace* w, Layer* layer, NcElement* text)
{
    Nc_Services().drilledTextHits(w, text, toolSizeOn(layer, text->tool, kTextMissingTool));
    text->regenerate = 0;
}

// The preview takes the NC state's tool, orientation and text; true when any differed.
bool takeState(Workspace* w, NcElement* e)
{
    const NcState* s = Nc_State(w);
    const char* now = s->drilledText ? s->drilledText : "";
    const bool changed = e->tool != s->currentTool || e->values.body[2] != (s->textOrientation ? 1 : 0) ||
                         std::strcmp(e->text ? e->text : "", now) != 0;
    e->tool = s->currentTool;
    e->values.body[2] = s->textOrientation ? 1 : 0;
    Nc_SetElementText(e, now);
    return changed;
}

void textRubberBand(Workspace* w, void* data, int32_t x, int32_t y)
{
    auto* c = static_cast<ModeCmd*>(data);
    const Layer* l = NcTools_ActiveLayer(w);
    if (!c || !c->preview || !l || !w->view)
        return;
    WsEditState& edit = w->view->editState;
    edit.offsetX = x - c->preview->values.body[0];
    edit.offsetY = y - c->preview->values.body[1];
    Disp_DrawNcElement(w, l, c->preview, kModeDragUnclipped);
    edit.offsetX = edit.offsetY = 0;
}

void startText(Workspace* w)
{
    static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0}, {1, 10, 0}, {0, 1187, 0},
                                            {1, 10, 0}, {0, 1188, 0}, {0, 1189, 0}};
    Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
    NcState* s = Nc_State(w);
    Nc_EnsureToolSuits(w, s, 3);
    ModeCmd* c = newCmd(w);
    c->savedSnap = Snap_IsObjectSnapOn(w);
    c->preview = Nc_NewElement(kNcDrilledText, s->currentTool, Nc_IsPanelNcMode(w));
    if (!c->preview) {
        endMode(w, c);
        return;
    }
    takeState(w, c->preview);
    regenerateText(w, NcTools_ActiveLayer(w), c->preview);
    if (w->view)
        w->view->editState = WsEditState{};
    Snap_SetObjectSnap(w, 1);
    Cur_SetCallback(w, textRubberBand, c);
}

// The tool bar's text edit runs the state's text operation on every change, so the state holds
// what the edit shows.
std::string toolBarText(Workspace* w)
{
    const char* t = Nc_State(w)->drilledText;
    std::string s = t ? t : "";
    return s.substr(0, kToolBarTextMax);
}

void textCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w->command || !Nc_State(w))
        return;
    if (event == kCmdEventStart) {
        w->command->done = 0;
        startText(w);
    }
    ModeCmd* c = cmdOf(w);
    if (!c)
        return;
    switch (event) {
    case kCmdEventPoint:
        Cmd_RunOp(w, kNcOpAddDrilledText, x, y, activeNumber(w), c->preview->tool, c->preview->values.body[2],
                  toolBarText(w).c_str());
        break;
    case kCmdEventBack:
    case kCmdEventEnd: endMode(w, c); return;
    case kCmdEventSuspend:
        c->layer = activeNumber(w);
        Cur_SetCallback(w, nullptr, nullptr);
        return;
    case kCmdEventResume:
        if (takeState(w, c->preview) || activeNumber(w) != c->layer)
            regenerateText(w, NcTools_ActiveLayer(w), c->preview);
        Cur_SetCallback(w, textRubberBand, c);
        break;
    default: break;
    }
    Edit_Services().showPrompt(w, Msg_GetText(kMsgText, 2));
}

// ---- operation 10907 ----

bool usableCharacter(unsigned char ch, bool block)
{
    if (ch == ' ' || ch == '+' || ch == '-' || ch == '/' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'))
        return true;
    return block && ch != 0 && std::strchr("!\"().:=>?,", ch) != nullptr;
}

// Whether the text may be added, after the user's answer when it holds bad characters.
bool textAccepted(Workspace* w, std::string* text)
{
    std::string bad;
    const int check = NcTools_CheckDrilledText(w, text, &bad);
    if (check == kNcTextEmpty) {
        if (!macroPlays(w))
            Ui_WarningBox(w, Msg_GetText(kMsgText, 4), Msg_GetText(kMsgText, 1));
        return false;
    }
    if (check == kNcTextBadChars && !macroPlays(w))
        return Ui_AskOkCancel(w, nct::format(kMsgText, 3, bad.c_str()).c_str(), Msg_GetText(kMsgText, 1)) == kUiOk;
    return true;
}

int addText(Workspace* w, Layer* layer, int32_t x, int32_t y, int32_t tool, int32_t orientation, const char* given)
{
    if (!NcTools_DrillTargetOn(w, layer, tool))
        return 0;
    std::string text = given ? given : "";
    if (!textAccepted(w, &text))
        return 0;
    NcElement* e = Nc_NewElement(kNcDrilledText, tool, Nc_IsPanelNcMode(w));
    if (!e)
        return 0;
    e->values.body[0] = x, e->values.body[1] = y, e->values.body[2] = orientation ? 1 : 0;
    Nc_SetElementText(e, text.c_str());
    insertNew(w, layer, e, regenerateText);
    return 1;
}

uint8_t addTextOp(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(NcTools_AddDrilledText(w, call.a[0], call.a[1], call.a[2], call.a[3], call.a[4], call.text));
}

} // namespace

int NcTools_CheckDrilledText(Workspace* w, std::string* text, std::string* bad)
{
    if (!text)
        return kNcTextEmpty;
    const bool narrow = w && w->settings && w->settings->machineType[1] == 5;
    int result = kNcTextDrillable;
    bool usable = false;
    for (char& ch : *text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (narrow && ch == ',')
            ch = ' ';
        if (usableCharacter(static_cast<unsigned char>(ch), !narrow)) {
            usable = true;
            continue;
        }
        if (bad)
            *bad += std::string("'") + ch + "', ";
        result = kNcTextBadChars;
    }
    return usable ? result : kNcTextEmpty;
}

int NcTools_AddDrilledText(Workspace* w, int32_t x, int32_t y, int32_t layerNumber, int32_t tool, int32_t orientation,
                        const char* text)
{
    Layer* layer = w ? Layer_Find(Layer_CurrentList(w), layerNumber) : nullptr;
    if (!layer)
        return 0;
    return addText(w, layer, x, y, tool, orientation, text);
}

bool NcTools_RegenerateLayerSlot(Workspace* w, Layer* layer, NcElement* slot)
{
    return slot && NcEd_RegenerateCircleOrSlot(w, slot, toolSizeOn(layer, slot->tool, kSlotMissingTool));
}

void NcTools_RegisterSlotTextCommands()
{
    Cmd_RegisterInteractive(kCmdDrillSlot, slotCommand);
    Cmd_RegisterInteractive(kCmdMillSlot, slotCommand);
    Cmd_RegisterInteractive(kCmdDrilledText, textCommand);
    Cmd_RegisterOp(kNcOpAddDrilledText, addTextOp);
}
