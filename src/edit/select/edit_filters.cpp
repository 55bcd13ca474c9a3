// The edit and snap filters of the edit commands, per editor and sub-command.
#include "edit/select/edit_filters.h"

#include <initializer_list>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"

namespace {

// Chooses what a pick filter accepts: its kinds, its layers and, for edit filters, its code
// ranges. Edit_SetupFilters branches on the editor and hands both filters to that editor's helper,
// while Edit_SetupSnapFilter rebuilds a single snap filter from the running command. The helpers
// first set all kinds to one value and then switch single kinds, so a later call overrides an
// earlier one and their order matters. Apart from clearing a rejected range text, the choices are
// written only to the filters passed in.
constexpr int kMsgEditOptions = 378;

constexpr int kFixtureKinds[] = {36, 37, 41, 44, 40, 42, 43};

// Bed-of-nails commands and the one kind each may pick.
constexpr int32_t kCmdDeleteProbe = 1128;
constexpr int32_t kCmdDeleteStiffener = 1129;
constexpr int32_t kCmdMoveProbe = 1130;
constexpr int32_t kCmdMoveTestPoint = 1153;
constexpr int32_t kCmdMoveAlignment = 1154;
constexpr int32_t kCmdDeleteTestPoint = 1155;
constexpr int32_t kCmdDeleteAlignment = 1156;
constexpr int32_t kCmdNcMovePoint = 1253;

// Writes the value to the listed kinds only; the others keep what an earlier step gave them.
void kinds(Workspace* w, PickFilter* f, std::initializer_list<int> list, int value)
{
    for (int k : list)
        Filt_SetKind(w, f, k, value);
}

void fixtureKinds(Workspace* w, PickFilter* f, int value)
{
    for (int k : kFixtureKinds)
        Filt_SetKind(w, f, k, value);
}

// Starts from all kinds on, so nothing of an earlier set-up remains. A caller that wants different
// kinds must set them after this call.
void snapDefaults(Workspace* w, PickFilter* f)
{
    if (!f)
        return;
    Filt_SetAllKinds(w, f, 1);
    kinds(w, f, {15, 18, 19, 16, 20, 21, 22, 31, 14, 25, 24}, 0);
    fixtureKinds(w, f, 0);
    kinds(w, f, {69, 70}, 0);
}

// With no command running this gives 0, which matches none of the command ids tested here.
int32_t commandOf(Workspace* w) { return w->command ? w->command->commandId : 0; }

// A range text the filter rejects is cleared, so that every code is accepted and the tool bar
// shows what holds; the user is told which text went.
using RangeSetter = int (*)(Workspace*, PickFilter*, const char*);
void applyRange(Workspace* w, PickFilter* f, RangeSetter set, const char* text, int (*clear)(Workspace*, const char*))
{
    // The setters return 0 for a text they accept.
    if (set(w, f, text) == 0)
        return;
    char message[256];
    // The message must be built before the clear: the text points into the workspace's own buffer,
    // which the clear empties.
    Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgEditOptions, 53), text);
    Ui_Warn(w, message, Msg_GetText(kMsgEditOptions, 50));
    // The stored text and the filter are both reset, so the two still agree afterwards.
    clear(w, "");
    set(w, f, "");
}

// The range texts narrow the edit filter alone; both filters take their layers from the view.
void commonPart(Workspace* w, PickFilter* edit, PickFilter* snap)
{
    if (edit) {
        applyRange(w, edit, Filt_SetDcodesFromText, Edit_DcodeText(w), Edit_SetDcodeText);
        applyRange(w, edit, Filt_SetToolRefsFromText, Edit_ToolRefText(w), Edit_SetToolRefText);
        applyRange(w, edit, Filt_SetTabIdsFromText, Edit_TabIdText(w), Edit_SetTabIdText);
        Filt_LayersFromView(w, edit);
    }
    if (snap)
        Filt_LayersFromView(w, snap);
}

// Relies on the vertex and segment sub-commands having consecutive numbers. A new sub-command
// numbered between these two would be treated as one of them.
bool isVertexSub(int sub) { return sub >= kEditSubMoveVertex && sub <= kEditSubDeleteSegment; }

// The vertex and segment sub-commands; `voids` adds the void vertices and segments.
void vertexSetup(Workspace* w, PickFilter* f, int sub, bool voids)
{
    if (!f)
        return;
    // All kinds go off first, so only the few switched on below can be picked.
    Filt_SetAllKinds(w, f, 0);
    switch (sub) {
    case kEditSubMoveVertex:
        kinds(w, f, {15, 16, 18, 20}, 1);
        if (voids)
            kinds(w, f, {19, 21}, 1);
        break;
    case kEditSubAddVertex:
        kinds(w, f, {16, 20}, 1);
        if (voids)
            Filt_SetKind(w, f, 21, 1);
        break;
    case kEditSubDeleteVertex:
        kinds(w, f, {15, 18}, 1);
        if (voids)
            Filt_SetKind(w, f, 19, 1);
        break;
    // The remaining sub-commands pick kind 16 alone, whatever `voids` says.
    default:
        Filt_SetKind(w, f, 16, 1);
        break;
    }
}

// The kinds of the mask bits with one pick kind each, and the NC sorts 46 to 55.
void maskedKinds(Workspace* w, PickFilter* f, int32_t mask, int32_t ncMask)
{
    // These steps only switch kinds off. A kind whose bit is set keeps its value, so the caller
    // must have switched it on before.
    const int rows[][2] = {{8, kEditRasterPolygons}, {9, kEditVectorPolygons}, {10, kEditOutlinePolygons},
                           {5, kEditStrokedText},    {6, kEditTrueTypeText}};
    for (const auto& row : rows)
        if (!(mask & row[1]))
            Filt_SetKind(w, f, row[0], 0);
    // Bit n stands for kind 46 + n. With an NC mask of 5 (bits 0 and 2), kinds 46 and 48 are left
    // alone, while 47 and 49 to 55 go off.
    for (int bit = 0; bit < 10; ++bit)
        if (!(ncMask & (1 << bit)))
            Filt_SetKind(w, f, 46 + bit, 0);
}

bool movesOrTurns(int sub)
{
    return sub == kEditSubMove || sub == kEditSubRotate || sub == kEditSubMirrorX || sub == kEditSubMirrorY;
}

// Also only takes kinds away, so it has to run after the kinds were switched on.
void bySubCommand(Workspace* w, PickFilter* f, int sub, bool panel)
{
    if (movesOrTurns(sub)) {
        kinds(w, f, {29, 30, 23, 24, 25}, 0);
        if (sub != kEditSubMove)
            kinds(w, f, {39, 38, 36}, 0);
        if (w->view->cursorMode & kEditModeGroup)
            kinds(w, f, {27, 28}, 0);
        // Of the four moving and turning sub-commands, only a move keeps kind 67 in the panel
        // editor, and only a rotation gets past the next test with kind 68.
        if (panel && sub != kEditSubMove)
            Filt_SetKind(w, f, 67, 0);
        if (panel && sub != kEditSubRotate)
            kinds(w, f, {68, 69, 70}, 0);
    } else if (sub == kEditSubDelete) {
        // Differs from the last branch in leaving kinds 38 and 39 alone, so a delete can still
        // pick them.
        kinds(w, f, {23, 25, 24, 29, 27, 28, 30}, 0);
    } else {
        kinds(w, f, {30, 29, 27, 28, 23, 24, 25, 39, 38}, 0);
    }
}

// The CAM, Part and custom-aperture editors, and the panel editor with its differences.
void layerEditorSetup(Workspace* w, PickFilter* edit, PickFilter* snap, int sub, bool panel)
{
    // For custom apertures neither the range texts nor the view's layers are applied.
    if (w->editorMode != kEditorCustomAperture)
        commonPart(w, edit, snap);
    snapDefaults(w, snap);
    // The snap filter is complete at this point. The vertex sub-commands return before the option
    // masks are read, so the edit options do not limit them.
    if (isVertexSub(sub)) {
        vertexSetup(w, edit, sub, panel || w->editorMode == kEditorCam);
        return;
    }
    const int32_t mask = Edit_KindMask(w);
    if (edit) {
        // The edit filter starts with everything on, and the steps below narrow it.
        Filt_SetAllKinds(w, edit, 1);
        Filt_SetKinds56To64(w, edit, 0);
        maskedKinds(w, edit, mask, Edit_NcMask(w));
        kinds(w, edit, {31, 15, 16, 18, 20, 19, 21}, 0);
        fixtureKinds(w, edit, 0);
        kinds(w, edit, {69, 70}, 0);
        if (!panel)
            kinds(w, edit, {67, 68}, 0);
        bySubCommand(w, edit, sub, panel);
        if (!(mask & kEditDraws))
            Filt_SetLayerObjectKinds(w, edit, 0);
        if (!(mask & kEditFlashes))
            kinds(w, edit, {12, 13, 14, 23, 24, 25, 26, 32, 33, 34}, 0);
        // Has to follow the flash step: in a delete, kinds 13 and 33 follow the via bit alone.
        // With flashes off and vias on they come back on.
        if (sub == kEditSubDelete)
            kinds(w, edit, {13, 33}, (mask & kEditVias) ? 1 : 0);
        if (!(mask & kEditComponents))
            Filt_SetKind(w, edit, 22, 0);
    }
    // The snap filter gets this pair whatever the drill bit says; the edit filter gets it only
    // with the bit set.
    if (snap)
        Filt_SetKinds56And66(w, snap, 1);
    if (edit) {
        if (mask & kEditNcDrill) {
            kinds(w, edit, {49, 50}, 0);
            Filt_SetKinds56And66(w, edit, 1);
        } else {
            Filt_SetDrillKinds(w, edit, 0);
        }
        if (!(mask & kEditNcMill))
            Filt_SetMillKinds(w, edit, 0);
        // Comes last, so that no step above can switch these kinds on again in the panel editor.
        if (panel)
            kinds(w, edit, {69, 70, 63, 65}, 0);
    }
}

void bedOfNailsSetup(Workspace* w, PickFilter* edit, PickFilter* snap)
{
    commonPart(w, edit, snap);
    // Both filters end up with no kinds. The snap filter stays that way here, and the edit filter
    // gets at most one kind from the command.
    for (PickFilter* f : {edit, snap})
        if (f)
            Filt_SetAllKinds(w, f, 0);
    if (!edit)
        return;
    switch (commandOf(w)) {
    case kCmdDeleteProbe:
    case kCmdMoveProbe:
        Filt_SetKind(w, edit, 41, 1);
        break;
    case kCmdDeleteStiffener:
        Filt_SetKind(w, edit, 44, 1);
        break;
    case kCmdMoveTestPoint:
    case kCmdDeleteTestPoint:
        Filt_SetKind(w, edit, 37, 1);
        break;
    case kCmdMoveAlignment:
    case kCmdDeleteAlignment:
        Filt_SetKind(w, edit, 40, 1);
        break;
    // For any other command the edit filter accepts no kind.
    default:
        break;
    }
}

void ncLayers(Workspace* w, PickFilter* f)
{
    // Layers left on by an earlier set-up go off before the view's layers are applied.
    Filt_SetAllLayers(w, f, 0);
    Filt_LayersFromView(w, f);
}

void ncEditorSetup(Workspace* w, PickFilter* edit, PickFilter* snap, int sub)
{
    const int32_t mask = Edit_KindMask(w);
    const bool moveOrDelete = sub == kEditSubMove || sub == kEditSubDelete;
    if (edit) {
        ncLayers(w, edit);
        Filt_SetAllKinds(w, edit, 0);
        // Only tool references and tab ids limit the edit filter here; the D-code text is not
        // applied.
        kinds(w, edit, {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55}, 1);
        applyRange(w, edit, Filt_SetToolRefsFromText, Edit_ToolRefText(w), Edit_SetToolRefText);
        applyRange(w, edit, Filt_SetTabIdsFromText, Edit_TabIdText(w), Edit_SetTabIdText);
    }
    if (snap) {
        ncLayers(w, snap);
        snapDefaults(w, snap);
    }
    // Here the drill and mill bits limit the snap filter as well, unlike in the layer editors.
    for (PickFilter* f : {edit, snap}) {
        if (!f)
            continue;
        if (mask & kEditNcDrill) {
            kinds(w, f, {49, 50}, 0);
            Filt_SetKinds56And66(w, f, 1);
        } else {
            Filt_SetDrillKinds(w, f, 0);
        }
        if (!(mask & kEditNcMill))
            Filt_SetMillKinds(w, f, 0);
    }
    if (!edit)
        return;
    // All kinds were switched off above, so 39 and 38 must be switched on explicitly, each only
    // with its own option bit.
    if ((mask & kEditNcDrill) && moveOrDelete)
        Filt_SetKind(w, edit, 39, 1);
    if ((mask & kEditNcMill) && moveOrDelete)
        Filt_SetKind(w, edit, 38, 1);
    // A mask of ~0 has every bit set, so the polygon and text rows change nothing and only the NC
    // sorts take effect.
    maskedKinds(w, edit, ~0, Edit_NcMask(w));
}

} // namespace

void Edit_SetupFilters(Workspace* w, PickFilter* edit, PickFilter* snap, int sub)
{
    // Without a view both filters are left untouched, as they are for an editor not listed below.
    if (!w || !w->view)
        return;
    switch (w->editorMode) {
    case kEditorCam:
    case kEditorPart:
    case kEditorCustomAperture:
        layerEditorSetup(w, edit, snap, sub, false);
        return;
    case kEditorPanel:
        layerEditorSetup(w, edit, snap, sub, true);
        return;
    case kEditorFlyingProbe:
        commonPart(w, edit, snap);
        snapDefaults(w, snap);
        if (edit) {
            Filt_SetAllKinds(w, edit, 0);
            kinds(w, edit, {37, 40}, 1);
        }
        return;
    case kEditorBedOfNails:
        bedOfNailsSetup(w, edit, snap);
        return;
    case kEditorNc:
        ncEditorSetup(w, edit, snap, sub);
        return;
    case kEditorSymbol:
        commonPart(w, edit, snap);
        snapDefaults(w, snap);
        if (isVertexSub(sub)) {
            vertexSetup(w, edit, sub, false);
        } else if (edit) {
            Filt_SetAllKinds(w, edit, 0);
            kinds(w, edit, {70, 69, 11, 12}, 1);
        }
        return;
    default:
        return;
    }
}

namespace {

// The probe of the current selection's last item, when it is one.
const void* lastSelectedProbe(Workspace* w)
{
    // Looks only at the last item: a probe earlier in the selection is not found when something
    // else follows it.
    const SelList* list = Sel_CurrentList(w);
    const SelItem* last = list ? list->last : nullptr;
    return last && last->kind == kSelProbe ? last->data[0] : nullptr;
}

} // namespace

void Edit_SetupSnapFilter(Workspace* w, PickFilter* f)
{
    if (!w || !f)
        return;
    const int32_t command = commandOf(w);
    switch (w->editorMode) {
    case kEditorCam:
    case kEditorPart:
    case kEditorCustomAperture:
    case kEditorPanel:
        // Unlike the snap defaults, this leaves kinds 15 and 18 to 21 on, so a moved or added
        // vertex can snap to them. For commands other than these and the move, the filter keeps
        // its present state.
        if (command == kEditCmdMoveVertex || command == kEditCmdAddVertex) {
            Filt_SetAllKinds(w, f, 1);
            kinds(w, f, {1, 16, 7, 22, 31, 14, 25, 24}, 0);
            fixtureKinds(w, f, 0);
            kinds(w, f, {67, 68, 69, 70}, 0);
        } else if (command == kEditCmdMove) {
            snapDefaults(w, f);
        }
        return;
    case kEditorFlyingProbe:
        snapDefaults(w, f);
        return;
    case kEditorBedOfNails:
        snapDefaults(w, f);
        // A moved probe snaps to one kind only: 42 for side 1, 43 for side 2. Without a selected
        // probe, or with another side, nothing can be snapped to.
        if (command == kCmdMoveProbe) {
            Filt_SetAllKinds(w, f, 0);
            if (const void* probe = lastSelectedProbe(w)) {
                const int side = Edit_Services().probeSide(w, probe);
                if (side == 1 || side == 2)
                    Filt_SetKind(w, f, side == 1 ? 42 : 43, 1);
            }
        }
        return;
    case kEditorNc:
        snapDefaults(w, f);
        if (command == kCmdNcMovePoint) {
            Filt_SetKind(w, f, 45, 0);
            for (int k = 56; k <= 63; ++k)
                Filt_SetKind(w, f, k, 1);
            Filt_SetKind(w, f, 66, 1);
        }
        return;
    default:
        return;
    }
}
