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

// The values are the second subscript of viewTestPoints, so they must stay 0 to 2 in the order the
// settings block uses.
enum TestPointSide { kTop = 0, kBottom = 1, kThrough = 2 };


// Asks for less than the function of the same name in app_view.cpp: the options need the settings
// block, not the command or view block.
bool usable(const Workspace* w) { return w && w->settings; }

// Stores the value at the current editor, or at every editor; the design is then modified.
template <typename At>
void store(Workspace* w, int32_t value, int all, At at)
{
    if (!usable(w))
        return;
    if (all) {
        // The callback returns a reference to the element of editor e, so one loop serves both
        // array shapes. For the plain fields kEditorCount must not exceed kWsEditors, their array
        // length.
        for (int e = 0; e < kEditorCount; ++e)
            at(e) = value;
    } else {
        at(app_view::Editor(w)) = value;
    }
    // Reached for an unchanged value too, so storing the same value again also marks the design
    // modified.
    App_SetModified(w);
}

// The member pointer picks the array and the current editor picks the element; without settings
// the answer is 0, the same as an option that is off.
int32_t getOption(const Workspace* w, PerEditor field)
{
    return usable(w) ? (w->settings->*field)[app_view::Editor(w)] : 0;
}

void setOption(Workspace* w, PerEditor field, int32_t value, int all)
{
    // The explicit reference return type is required: a lambda returning int32_t by value would
    // give store nothing to assign to.
    store(w, value, all, [w, field](int e) -> int32_t& { return (w->settings->*field)[e]; });
}

// Test points have a second subscript for the side, so they do not fit the PerEditor member
// pointer and need their own pair of helpers.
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
    // The same function stands behind 10203 and 11099; call.constant alone tells them apart. Any
    // nonzero constant becomes 1 and reaches every editor.
    Set(w, call.a[0], call.constant != 0);
    return 1;
}

// For setters without an all-editors form. Taking the setter as a template argument gives each one
// a plain function that fits CmdOpFn.
template <void (*Set)(Workspace*, int32_t)>
uint8_t plainOp(Workspace* w, const CmdOpCall& call)
{
    if (!usable(w))
        return 0;
    Set(w, call.a[0]);
    return 1;
}

// A refused transparency has shown its message; the operation itself has run.
void setTransparentOp(Workspace* w, int32_t value) { ViewCmd_SetTransparent(w, value); }

struct OpEntry {
    int32_t op;
    CmdOpFn fn;
};

// A current-editor operation and its all-editors partner share one handler. The circuit-image
// operations 10201 and 11100 are registered in app_view_cmds.cpp instead, where the handler also
// repaints.
const OpEntry kOps[] = {
    {10010, plainOp<ViewCmd_SetFillMode>},
    {10011, plainOp<setTransparentOp>},
    {10203, perEditorOp<ViewCmd_SetMergedDb>},
    {11099, perEditorOp<ViewCmd_SetMergedDb>},
    {10204, perEditorOp<ViewCmd_SetCentroids>},
    {11098, perEditorOp<ViewCmd_SetCentroids>},
    {10209, perEditorOp<ViewCmd_SetMinRepaint>},
    {11097, perEditorOp<ViewCmd_SetMinRepaint>},
    {10305, perEditorOp<ViewCmd_SetPstkMarkers>},
    {11101, perEditorOp<ViewCmd_SetPstkMarkers>},
    {10514, plainOp<ViewCmd_SetTestPts>},
    {10582, perEditorOp<ViewCmd_SetTopTestPts>},
    {11102, perEditorOp<ViewCmd_SetTopTestPts>},
    {10583, perEditorOp<ViewCmd_SetBotTestPts>},
    {11103, perEditorOp<ViewCmd_SetBotTestPts>},
    {10584, perEditorOp<ViewCmd_SetThruTestPts>},
    {11104, perEditorOp<ViewCmd_SetThruTestPts>},
    {10484, perEditorOp<ViewCmd_SetOutlineTop>},
    {11105, perEditorOp<ViewCmd_SetOutlineTop>},
    {10485, perEditorOp<ViewCmd_SetOutlineBot>},
    {11106, perEditorOp<ViewCmd_SetOutlineBot>},
    {11107, plainOp<ViewCmd_SetMillAnnotation>},
    {11108, plainOp<ViewCmd_SetDrillAnnotation>},
};

} // namespace

int32_t ViewCmd_GetFilmBox(const Workspace* w) { return getOption(w, &WsSettings::viewFilmBox); }
// Has no all-editors form: the film box is switched for the current editor alone.
void ViewCmd_SetFilmBox(Workspace* w, int32_t value) { setOption(w, &WsSettings::viewFilmBox, value, 0); }
// Circuit images are kept in viewDetail, the setting that detailOp changes.
int32_t ViewCmd_GetCircuitImages(const Workspace* w) { return getOption(w, &WsSettings::viewDetail); }
void ViewCmd_SetCircuitImages(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewDetail, value, all); }
void ViewCmd_SetCircuitImagesCur(Workspace* w, int32_t value) { ViewCmd_SetCircuitImages(w, value, 0); }
int32_t ViewCmd_GetMergedDb(const Workspace* w) { return getOption(w, &WsSettings::viewMergedPcb); }
void ViewCmd_SetMergedDb(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewMergedPcb, value, all); }
int32_t ViewCmd_GetMinRepaint(const Workspace* w) { return getOption(w, &WsSettings::viewRepaint); }
void ViewCmd_SetMinRepaint(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewRepaint, value, all); }
int32_t ViewCmd_GetCentroids(const Workspace* w) { return getOption(w, &WsSettings::viewCentroids); }
void ViewCmd_SetCentroids(Workspace* w, int32_t value, int all) { setOption(w, &WsSettings::viewCentroids, value, all); }
int32_t ViewCmd_GetPstkMarkers(const Workspace* w) { return getOption(w, &WsSettings::viewPadstackMarker); }
void ViewCmd_SetPstkMarkers(Workspace* w, int32_t value, int all)
{
    setOption(w, &WsSettings::viewPadstackMarker, value, all);
}

int32_t ViewCmd_GetTopTestPts(const Workspace* w) { return getTestPoints(w, kTop); }
int32_t ViewCmd_GetBotTestPts(const Workspace* w) { return getTestPoints(w, kBottom); }
int32_t ViewCmd_GetThruTestPts(const Workspace* w) { return getTestPoints(w, kThrough); }
void ViewCmd_SetTopTestPts(Workspace* w, int32_t value, int all) { setTestPoints(w, kTop, value, all); }
void ViewCmd_SetBotTestPts(Workspace* w, int32_t value, int all) { setTestPoints(w, kBottom, value, all); }
void ViewCmd_SetThruTestPts(Workspace* w, int32_t value, int all) { setTestPoints(w, kThrough, value, all); }

void ViewCmd_SetTestPts(Workspace* w, int32_t value)
{
    // Sets the three sides alike for the current editor, as operation 10514 does.
    for (int side : {kTop, kBottom, kThrough})
        setTestPoints(w, side, value, 0);
}

int32_t ViewCmd_GetOutlineTop(const Workspace* w) { return getOption(w, &WsSettings::viewPartOutlineTop); }
int32_t ViewCmd_GetOutlineBot(const Workspace* w) { return getOption(w, &WsSettings::viewPartOutlineBottom); }
void ViewCmd_SetOutlineTop(Workspace* w, int32_t value, int all)
{
    setOption(w, &WsSettings::viewPartOutlineTop, value, all);
}
void ViewCmd_SetOutlineBot(Workspace* w, int32_t value, int all)
{
    setOption(w, &WsSettings::viewPartOutlineBottom, value, all);
}

// The two annotation switches are read without an editor index, which is why their rows in the
// options dialog carry no all-editors operation.
int32_t ViewCmd_GetMillAnnotation(const Workspace* w) { return Ws_NcMillAnnotate(w); }
int32_t ViewCmd_GetDrillAnnotation(const Workspace* w) { return Ws_NcDrillAnnotate(w); }

void ViewCmd_SetMillAnnotation(Workspace* w, int32_t value)
{
    if (!usable(w))
        return;
    Ws_SetNcMillAnnotate(w, value);
    App_SetModified(w);
}

void ViewCmd_SetDrillAnnotation(Workspace* w, int32_t value)
{
    if (!usable(w))
        return;
    Ws_SetNcDrillAnnotate(w, value);
    App_SetModified(w);
}

void ViewCmd_SetFillMode(Workspace* w, int32_t value)
{
    if (!usable(w))
        return;
    w->settings->fillMode = value;
    // Released after the new mode is stored, as ViewCmd_SetBackSide does for its switch.
    // Repainting is left to the caller; modeDialog does it once for both switches.
    ViewCmd_ReleaseDcodeDisplayObjects(w);
}

void ViewCmd_ReleaseDcodeDisplayObjects(Workspace* w)
{
    // A workspace without a D-code table has nothing to release.
    if (w && Dcode_TableOf(w))
        Dcode_ReleaseDisplayObjects(Dcode_TableOf(w));
}

int ViewCmd_SetTransparent(Workspace* w, int32_t value)
{
    if (!usable(w))
        return 0;
    // Transparency and a negated active layer exclude each other, and ViewCmd_SetNegateActiveLayer
    // holds the other half of the rule. Only switching on is refused; a value of 0 passes whatever
    // the layer state.
    if (value && ViewCmd_IsNegateActiveLayer(w)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgViewMode, 11), Msg_GetText(kMsgViewMode, 12), kMbOk | kMbIconExclamation);
        return 0;
    }
    w->settings->transparentMode = value;
    // The mode is stored first, so that the status item and whatever the message pump runs see the
    // new value.
    Sb_InvalidateItem(w, kSbTransparent);
    App_PumpMessages(w);
    return 1;
}

void ViewCmd_PushTransparent(Workspace* w)
{
    if (!usable(w))
        return;
    app_shell::TransparentStack& stack = app_shell::Of(w).transparent;
    // A push onto a full stack starts again at slot 1 and gives up the older entries, which keeps
    // the index within kTransparentSlots.
    if (stack.count >= app_shell::kTransparentSlots)
        stack.count = 0;
    // The count is raised before the write, so entries occupy slots 1 to kTransparentSlots and
    // slot 0 is never written here. The array therefore needs one element more than that constant.
    stack.slots[++stack.count] = w->settings->transparentMode;
}

void ViewCmd_PopTransparent(Workspace* w)
{
    if (!usable(w))
        return;
    app_shell::TransparentStack& stack = app_shell::Of(w).transparent;
    // An empty stack reads slot 1 again and leaves the count at 0. After one push of 1, the first
    // pop gives 1 and lowers the count to 0; a second pop gives 1 once more.
    int slot = stack.count > 0 ? stack.count : 1;
    if (stack.count > 0)
        --stack.count;
    // Written straight to the field, without the negate test, the message or the status update of
    // ViewCmd_SetTransparent.
    w->settings->transparentMode = stack.slots[slot];
}

void ViewCmd_RegisterOptionOps()
{
    for (const OpEntry& entry : kOps)
        Cmd_RegisterOp(entry.op, entry.fn);
}
