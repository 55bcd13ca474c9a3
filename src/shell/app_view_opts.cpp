// The view options and the view mode: their getters and setters, the transparency stack and the
// numbered operations that change them.
#include "shell/app_view_opts.h"

#include <initializer_list>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "shell/app_status.h"
#include "shell/app_view.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"

namespace {

using PerEditor = int32_t (WsSettings::*)[kWsEditors];

enum TestPointSide { kTop = 0, kBottom = 1, kThrough = 2 };


bool usable(const Workspace* w) { return w && w->settings; }

// Stores the value at the current editor, or at every editor; the design is then modified.
template <typename At>
void store(Workspace* w, int32_t value, int all, At at)
{
    if (!usable(w))
        return;
    if (all) {
        for (int e = 0; e < kEditorCount; ++e)
            at(e) = value;
    } else {
        at(app_view::Editor(w)) = value;
    }
    App_SetModified(w);
}

int32_t getOption(const Workspace* w, PerEditor field)
{
    return usable(w) ? (w->settings->*field)[app_view::Editor(w)] : 0;
}

void setOption(Workspace* w, PerEditor field, int32_t value, int all)
{
    store(w, value, all, [w, field](int e) -> int32_t& { return (w->settings->*field)[e]; });
}

int32_t getTestPoints(const Workspace* w, int side)
{
    return usable(w) ? w->settings->viewTestPoints[app_view::Editor(w)][side] : 0;
}

void setTestPoints(Workspace* w, int side, int32_t value, int all)
{
    store(w, value, all, [w, side](int e) -> int32_t& { return w->settings->viewTestPoints[e][side]; });
}

// The operations: the current editor's value, or every editor's when the route's constant is 1
// (the "_all" statements).
template <void (*Set)(Workspace*, int32_t, int)>
uint8_t perEditorOp(Workspace* w, const CmdOpCall& call)
{
    if (!usable(w))
        return 0;
    Set(w, call.a[0], call.constant != 0);
    return 1;
}

template <void (*Set)(Workspace*, int32_t)>
uint8_t plainOp(Workspace* w, const CmdOpCall& call)
{
    if (!usable(w))
        return 0;
    Set(w, call.a[0]);
    return 1;
}

// A refused transparency has shown its message; the operation itself has run.
void setTransparentOp(Workspace* w, int32_t value) { View_SetTransparent(w, value); }

struct OpEntry {
    int32_t op;
    CmdOpFn fn;
};

const OpEntry kOps[] = {
    {10010, plainOp<View_SetFillMode>},
    {10011, plainOp<setTransparentOp>},
    {10203, perEditorOp<View_SetMergedDb>},
    {11099, perEditorOp<View_SetMergedDb>},
    {10204, perEditorOp<View_SetCentroids>},
    {11098, perEditorOp<View_SetCentroids>},
    {10209, perEditorOp<View_SetMinRepaint>},
    {11097, perEditorOp<View_SetMinRepaint>},
    {10305, perEditorOp<View_SetPstkMarkers>},
    {11101, perEditorOp<View_SetPstkMarkers>},
    {10514, plainOp<View_SetTestPts>},
    {10582, perEditorOp<View_SetTopTestPts>},
    {11102, perEditorOp<View_SetTopTestPts>},
    {10583, perEditorOp<View_SetBotTestPts>},
    {11103, perEditorOp<View_SetBotTestPts>},
    {10584, perEditorOp<View_SetThruTestPts>},
    {11104, perEditorOp<View_SetThruTestPts>},
    {10484, perEditorOp<View_SetOutlineTop>},
    {11105, perEditorOp<View_SetOutlineTop>},
    {10485, perEditorOp<View_SetOutlineBot>},
    {11106, perEditorOp<View_SetOutlineBot>},
    {11107, plainOp<View_SetMillAnnotation>},
    {11108, plainOp<View_SetDrillAnnotation>},
};

} // namespace

int32_t View_GetFilmBox(const Workspace* w) { return getOption(w, &WsSettings::viewFilmBox); }
void View_SetFilmBox(Workspace* w, int32_t value) { setOption(w, &WsSettings::viewFilmBox, value, 0); }
int32_t View_GetCircuitImages(const Workspace* w) { return getOption(w, &WsSettings::viewDetail); }
void View_SetCircuitImages(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewDetail, value, all); }
void View_SetCircuitImagesCur(Workspace* w, int32_t value) { View_SetCircuitImages(w, value, 0); }
int32_t View_GetMergedDb(const Workspace* w) { return getOption(w, &WsSettings::viewMergedPcb); }
void View_SetMergedDb(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewMergedPcb, value, all); }
int32_t View_GetMinRepaint(const Workspace* w) { return getOption(w, &WsSettings::viewRepaint); }
void View_SetMinRepaint(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewRepaint, value, all); }
int32_t View_GetCentroids(const Workspace* w) { return getOption(w, &WsSettings::viewCentroids); }
void View_SetCentroids(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewCentroids, value, all); }
int32_t View_GetPstkMarkers(const Workspace* w) { return getOption(w, &WsSettings::viewPadstackMarker); }
void View_SetPstkMarkers(Workspace* w, int32_t value, int all)
{
    setOption(w, &WsSettings::viewPadstackMarker, value, all);
}

int32_t View_GetTopTestPts(const Workspace* w) { return getTestPoints(w, kTop); }
int32_t View_GetBotTestPts(const Workspace* w) { return getTestPoints(w, kBottom); }
int32_t View_GetThruTestPts(const Workspace* w) { return getTestPoints(w, kThrough); }
void View_SetTopTestPts(Workspace* w, int32_t value, int all) { setTestPoints(w, kTop, value, all); }
void View_SetBotTestPts(Workspace* w, int32_t value, int all) { setTestPoints(w, kBottom, value, all); }
void View_SetThruTestPts(Workspace* w, int32_t value, int all) { setTestPoints(w, kThrough, value, all); }

void View_SetTestPts(Workspace* w, int32_t value)
{
    for (int side : {kTop, kBottom, kThrough})
        setTestPoints(w, side, value, 0);
}

int32_t View_GetOutlineTop(const Workspace* w) { return getOption(w, &WsSettings::viewPartOutlineTop); }
int32_t View_GetOutlineBot(const Workspace* w) { return getOption(w, &WsSettings::viewPartOutlineBottom); }
void View_SetOutlineTop(Workspace* w, int32_t value, int all)
{
    setOption(w, &WsSettings::viewPartOutlineTop, value, all);
}
void View_SetOutlineBot(Workspace* w, int32_t value, int all)
{
    setOption(w, &WsSettings::viewPartOutlineBottom, value, all);
}

int32_t View_GetMillAnnotation(const Workspace* w) { return Ws_NcMillAnnotate(w); }
int32_t View_GetDrillAnnotation(const Workspace* w) { return Ws_NcDrillAnnotate(w); }

void View_SetMillAnnotation(Workspace* w, int32_t value)
{
    if (!usable(w))
        return;
    Ws_SetNcMillAnnotate(w, value);
    App_SetModified(w);
}

void View_SetDrillAnnotation(Workspace* w, int32_t value)
{
    if (!usable(w))
        return;
    Ws_SetNcDrillAnnotate(w, value);
    App_SetModified(w);
}

void View_SetFillMode(Workspace* w, int32_t value)
{
    if (!usable(w))
        return;
    w->settings->fillMode = value;
    ViewCmd_ReleaseDcodeDisplayObjects(w);
}

void ViewCmd_ReleaseDcodeDisplayObjects(Workspace* w)
{
    if (w && Dcode_TableOf(w))
        Dcode_ReleaseDisplayObjects(Dcode_TableOf(w));
}

int View_SetTransparent(Workspace* w, int32_t value)
{
    if (!usable(w))
        return 0;
    if (value && View_IsNegateActiveLayer(w)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgViewMode, 11), Msg_GetText(kMsgViewMode, 12), kMbOk | kMbIconExclamation);
        return 0;
    }
    w->settings->transparentMode = value;
    Sb_InvalidateItem(w, kSbTransparent);
    App_PumpMessages(w);
    return 1;
}

void View_PushTransparent(Workspace* w)
{
    if (!usable(w))
        return;
    app_shell::TransparentStack& stack = app_shell::Of(w).transparent;
    if (stack.count >= app_shell::kTransparentSlots)
        stack.count = 0;
    stack.slots[++stack.count] = w->settings->transparentMode;
}

void View_PopTransparent(Workspace* w)
{
    if (!usable(w))
        return;
    app_shell::TransparentStack& stack = app_shell::Of(w).transparent;
    int slot = stack.count > 0 ? stack.count : 1;
    if (stack.count > 0)
        --stack.count;
    w->settings->transparentMode = stack.slots[slot];
}

void ViewCmd_RegisterOptionOps()
{
    for (const OpEntry& entry : kOps)
        Cmd_RegisterOp(entry.op, entry.fn);
}
